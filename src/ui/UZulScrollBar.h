// The scroll bar: shows and changes the scroll position of the list its
// form displays (the form's ScrollPos, RowCount and VisibleRows). Its arrows
// raise the form's OnScrollUp and OnScrollDown, its cursor can be dragged
// along the track, and pressing the track moves the cursor's centre to the
// pointer; a drag that changes the position raises the form's OnScroll.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <memory>

class TZulGraphicButton;
class TZulImage;

class TZulScrollBar : public TZulDxComponent {
public:
    TZulScrollBar();
    explicit TZulScrollBar(UZulDxComponents::TLayoutCursor cursor);
    ~TZulScrollBar() override;

    const char* ClassName() const override { return "TZulScrollBar"; }

    int32_t Max = 100;
    int32_t Min = 0;
    int32_t Position = 0;
    std::unique_ptr<TZulImage> Background;
    std::unique_ptr<TZulGraphicButton> UpArrow;
    std::unique_ptr<TZulGraphicButton> DownArrow;
    std::unique_ptr<TZulGraphicButton> Cursor;
    uint8_t Kind = 0; // 0 horizontal, 1 vertical
    int32_t TrackEnd = 0;
    int32_t TrackStart = 0;
    bool Dragging = false;
    int32_t GrabX = 0, GrabY = 0;

    // The hover and the track press of this frame.
    void CheckMouse();
    // The parts' places, and the cursor's from the form's scroll position.
    void ArrangeParts();
    // A drag of the cursor (or a press on the track) from the press point to
    // the pointer; positions beyond the track's ends change nothing.
    void OnCursorDrag(int32_t startX, int32_t startY, int32_t x, int32_t y);
    void OnCursorDragEnd();

protected:
    void DrawClass(TListThings* list) override;

private:
    // The bar's place relative to its form.
    int32_t BarX() const;
    int32_t BarY() const;
};
