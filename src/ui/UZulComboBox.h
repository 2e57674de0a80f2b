// The combo box: a closed box showing the selected item in its top picture
// with an arrow beside it and, while dropped down, the list of items below
// it with a highlight under the pointer. It is made of six textures; without
// all of them it draws nothing and says so. A click on the closed box opens
// the list, a click on a row chooses that item and closes it; the pointer
// leaving the box closes it too.
#pragma once

#include "ui/UZulDxComponents.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TZulComboBox : public TZulDxComponent {
public:
    // Rows of the open list, each with its own UID besides the box's.
    static constexpr int32_t MaxRows = 20;

    TZulComboBox();
    explicit TZulComboBox(UZulDxComponents::TLayoutCursor cursor);
    ~TZulComboBox() override = default;

    const char* ClassName() const override { return "TZulComboBox"; }

    int32_t ItemIndex = 0;
    std::vector<std::string> Items;
    int32_t DropDownCount = 1;
    TZulNotifyEvent OnCloseUp;
    TZulNotifyEvent OnDropDown;
    TZulNotifyEvent OnSelect;
    std::string BgTopTexture = "NothingBitmap.bmp";
    std::string BgDropDownTexture = "NothingBitmap.bmp";
    std::string DownArrowTexture = "NothingBitmap.bmp";
    std::string GrayedDownArrowTexture = "NothingBitmap.bmp";
    std::string UpArrowTexture = "NothingBitmap.bmp";
    std::string SelectionTexture = "NothingBitmap.bmp";
    bool DroppedDown = false;
    bool Textured = false;
    // The first identifies the closed box, the others the rows.
    std::array<int32_t, MaxRows + 1> ElementUIDs{};
    uint8_t Style = 1;
    uint8_t CharCase = 0;
    uint8_t ArrowSide = 0;
    std::string FontId = "0";
    uint32_t FontColor = 0xFFFFFFFFu;
    int32_t FontSize = 0;

    // At most MaxRows.
    void SetDropDownCount(int32_t count);
    // Raised to the font's size + 2.
    void SetHeight(int32_t height);
    void SetFontId(const std::string& font);
    // Each stores "NothingBitmap.bmp" for an empty name, then CheckTextures.
    void SetBgTopTexture(const std::string& name);
    void SetBgDropDownTexture(const std::string& name);
    void SetDownArrowTexture(const std::string& name);
    void SetGrayedDownArrowTexture(const std::string& name);
    void SetUpArrowTexture(const std::string& name);
    void SetSelectionTexture(const std::string& name);
    // Textured when all six are set; the size then follows the top picture
    // and the arrow.
    void CheckTextures();

protected:
    void DrawClass(TListThings* list) override;

private:
    void SetTexture(std::string& field, const std::string& name);
    // The text of the item as it is shown: cased, and fitted to the width.
    std::string ShownText(const std::string& item, int32_t width) const;
    // The element pressed with the left button and not yet released, -1 none.
    int32_t FPressedUID = -1;
};
