// The image widget: a picture on a form, optionally clickable, tinted,
// taken from the data set, or fixed against its form's offsets.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <string>

class TZulImage : public TZulDxComponent {
public:
    TZulImage();
    explicit TZulImage(UZulDxComponents::TLayoutCursor cursor);
    ~TZulImage() override = default;

    const char* ClassName() const override { return "TZulImage"; }

    std::string Image = "NothingBitmap.bmp";
    bool PressLatch = false;
    int32_t ImageUID = -1; // a new system UID
    uint32_t Tint = 0;     // all bytes 0: no tint
    int32_t FrameIndex = -1;
    bool CannotMove = false;
    int32_t Tag = -1;

    // A "$" name is localised; the size becomes the picture's tile size. An
    // empty name changes nothing.
    void SetImage(const std::string& name);
    // No picture, no tag, no click handler.
    void Reset();
    // The press, hover and leave events of this frame.
    void CheckMouse();

protected:
    void DrawClass(TListThings* list) override;
};
