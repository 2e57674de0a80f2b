// The form: the window of a widget screen. Its own object gives its place
// and size, its form-data object (after its widgets) the game state that
// shows it, its layer, its UID and its background pictures by view width;
// it hands UID, state and layer to its widgets.
#pragma once

#include "ui/UZulDxComponents.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TZulMainForm : public TZulDxComponent {
public:
    TZulMainForm() = default;
    // From the layout file: "top", "left", "clientwidth", "clientheight"
    // and "caption" (its name).
    explicit TZulMainForm(UZulDxComponents::TLayoutCursor cursor);
    ~TZulMainForm() override = default;

    const char* ClassName() const override { return "TZulMainForm"; }

    int32_t ScrollPos = 0;
    std::string CurrentBackground;
    std::string BackImage = "NothingBitmap.bmp";
    int32_t OffsetXKey = 0, OffsetYKey = 0;
    std::string Bg1024, Bg1280, Bg1440, Bg1600, Bg1920;
    std::vector<int32_t> LinkedForms;
    std::array<std::string, 16> StorageValues;
    int32_t RowCount = 0;
    int32_t VisibleRows = 0;
    bool PlainRect = false;
    uint32_t RectOutline = 0;
    uint32_t RectFill = 0;
    int32_t RectAlpha = 0;

    // The form-data object under the cursor.
    void ReadFormData(UZulDxComponents::TLayoutCursor cursor);
    void SetScrollPos(int32_t row) { ScrollPos = row; }

protected:
    void DrawClass(TListThings* list) override;
};
