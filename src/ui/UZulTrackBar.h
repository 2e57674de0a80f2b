// The track bar: a slider from Min to Max with tick marks, a draggable
// cursor, a press on the bar that sets the value under the pointer, and the
// mouse wheel (PageSize a notch) while the pointer is over it. A vertical bar
// (Orientation 1) mirrors the horizontal one with y, Top and heights.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <memory>
#include <string>

class TZulGraphicButton;

class TZulTrackBar : public TZulDxComponent {
public:
    TZulTrackBar();
    explicit TZulTrackBar(UZulDxComponents::TLayoutCursor cursor);
    ~TZulTrackBar() override;

    const char* ClassName() const override { return "TZulTrackBar"; }

    std::unique_ptr<TZulGraphicButton> Cursor;
    std::string TrackImage;
    uint32_t LineColor = 0xFF000000u;
    int32_t LineSize = 1;
    int32_t Min = 0, Max = 100;
    uint8_t Orientation = 0; // 0 horizontal, 1 vertical
    int32_t PageSize = 1;
    int32_t Frequency = 10;
    int32_t Position = 0;
    int32_t HoverValue = 0;
    uint8_t TickMarks = 0; // 0 below, 1 above, 2 both
    TZulNotifyEvent OnChange;
    TZulNotifyEvent OnHover;
    bool Hovered = false;
    bool ShowTicks = true;
    bool Dragging = false;
    int32_t TrackStart = 0, TrackEnd = 0;
    int32_t GrabX = 0, GrabY = 0;

    // Limited to Min..Max; OnChange when the value changed.
    void SetPosition(int32_t value);
    // Below Max (else Max - 1) / above Min (else Min + 1); Frequency is then
    // lowered to Max - Min when larger.
    void SetMin(int32_t value);
    void SetMax(int32_t value);
    // Above 0 switches the ticks on, else off.
    void SetLineSize(int32_t value);
    // The pointer is over the bar (its rectangle on its form's element) or
    // over its cursor; false, logged, for a bar without a window form.
    bool PointerTest();
    // The hover value, and the press that sets it, of this frame.
    void CheckOver();
    // One turn of the wheel over the bar: PageSize up (delta above 0) or
    // down; the form's OnScroll is raised in any case.
    void OnWheel(int32_t delta);
    void OnCursorDrag(int32_t startX, int32_t startY, int32_t x, int32_t y);
    void OnCursorDragEnd();

protected:
    void DrawClass(TListThings* list) override;

private:
    // The value at an offset along the track, and the offset of a value.
    int32_t ValueAt(int32_t offset) const;
    int32_t OffsetOf(int32_t value) const;
    // The bar's place relative to its form.
    int32_t BarX() const;
    int32_t BarY() const;
    // The size of the cursor's picture.
    int32_t CursorWidth() const;
    int32_t CursorHeight() const;
    void RaiseScroll();
};
