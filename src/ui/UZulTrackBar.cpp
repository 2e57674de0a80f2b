/*
 * Keeps a value within a range and shows it as a cursor on a track. DrawClass drives each frame:
 * it measures the track, updates the place, lets CheckOver read the pointer, then draws the track,
 * the ticks and the cursor. Presses, drags and the wheel all change the value through SetPosition,
 * which limits it and raises OnChange, and then raise the form's OnScroll. ValueAt and OffsetOf
 * convert between pixels and values using the TrackStart and TrackEnd set by the latest draw.
 */
#include "ui/UZulTrackBar.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UZulButton.h"
#include "ui/UZulMainForm.h"
#include "world/UPictureSizes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

using namespace UZulDxComponents;

// The cursor is created here because the layout constructor, which runs this one first, passes its
// picture keys straight to it.
TZulTrackBar::TZulTrackBar() : Cursor(std::make_unique<TZulGraphicButton>()) { Cursor->Name = "TrackCursor"; }

// Min and Max are stored unchecked while reading, so their order does not matter; Position is
// limited once at the end, without OnChange. A range of 10 to 50 starts at 10.
TZulTrackBar::TZulTrackBar(TLayoutCursor cursor) : TZulTrackBar() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "trackbarimage") TrackImage = value;
        else if (key == "cursordefaultimage") Cursor->SetDefaultImage(value);
        else if (key == "cursoroverimage") Cursor->SetOverImage(value);
        else if (key == "cursordownimage") Cursor->SetDownImage(value);
        else if (key == "cursordisaimage") Cursor->SetDisabledImage(value);
        else if (key == "linecolor") LineColor = UGlobProc::StrToColor(value);
        else if (key == "linesize") SetLineSize(LenientInt(value));
        else if (key == "min") Min = LenientInt(value);
        else if (key == "max") Max = LenientInt(value);
        else if (key == "frequency") Frequency = LenientInt(value);
        else if (key == "pagesize") PageSize = LenientInt(value);
        else if (key == "orientation") Orientation = value == "trVertical" ? 1 : 0;
        else if (key == "tickmarks") TickMarks = value == "tmBottomRight" ? 0 : value == "tmTopLeft" ? 1 : 2;
    });
    // A range that starts above 0 starts at its first value.
    Position = std::clamp(Position, std::min(Min, Max), std::max(Min, Max));
}

TZulTrackBar::~TZulTrackBar() = default;

void TZulTrackBar::SetPosition(int32_t value) {
    // Compared once limited: asking again for a value beyond the range
    // changes nothing.
    const int32_t limited = std::clamp(value, std::min(Min, Max), std::max(Min, Max));
    // Keeps OnChange quiet while a held button asks for the same value frame after frame.
    if (limited == Position) return;
    Position = limited;
    if (Hint.empty()) Cursor->SetHint(std::to_string(Position));
    // Raised after Position is stored, so a handler reads the new value.
    if (OnChange) OnChange(this);
}

// With Max 100, a value of 120 gives Min 99 and lowers a Frequency of 10 to 1. Position is not
// touched here; the next SetPosition limits it to the new range.
void TZulTrackBar::SetMin(int32_t value) {
    Min = value < Max ? value : Max - 1;
    if (Frequency > Max - Min) Frequency = Max - Min;
}

void TZulTrackBar::SetMax(int32_t value) {
    Max = value > Min ? value : Min + 1;
    if (Frequency > Max - Min) Frequency = Max - Min;
}

void TZulTrackBar::SetLineSize(int32_t value) {
    LineSize = value > 0 ? value : 0;
    ShowTicks = value > 0;
}

// With a level of its own the bar's X includes the form's place, which is taken off here: X 300 on
// a form at 200 gives 100. At level 0 X is returned as it is.
int32_t TZulTrackBar::BarX() const { return X - (LevelOffset != 0 ? FormX(*this) : 0); }

int32_t TZulTrackBar::BarY() const { return Y - (LevelOffset != 0 ? FormY(*this) : 0); }

// Measures the default picture whatever state the cursor is in, so the track keeps its length
// while the cursor is hovered or pressed.
int32_t TZulTrackBar::CursorWidth() const {
    return UPictureSizes::Pictures ? UPictureSizes::Pictures->GetTileWidth(Cursor->DefaultImage) : 0;
}

int32_t TZulTrackBar::CursorHeight() const {
    return UPictureSizes::Pictures ? UPictureSizes::Pictures->GetTileHeight(Cursor->DefaultImage) : 0;
}

int32_t TZulTrackBar::ValueAt(int32_t offset) const {
    const int32_t track = TrackEnd - TrackStart;
    if (track <= 0) return Min;
    // On a track of 200 pixels for 0 to 100, offset 51 gives 25.5, rounded to 26. Halves go to the
    // even number, so offset 49 (24.5) gives 24.
    return Min + int32_t(std::nearbyint(double(offset) * (double(Max) - Min) / track));
}

int32_t TZulTrackBar::OffsetOf(int32_t value) const {
    const int32_t span = Max - Min;
    // An empty or reversed range puts the cursor at the start and avoids a division by zero.
    if (span <= 0) return 0;
    return int32_t(std::nearbyint(double(TrackEnd - TrackStart) * (double(value) - Min) / span));
}

bool TZulTrackBar::PointerTest() {
    if (!Form) {
        UProfiler::WriteLog({"TZulTrackBar.CheckOver", "Incorrect Classe Name"}, 2);
        return false;
    }
    if (HoverUID() == UID) {
        const int32_t left = Form->X + BarX(), top = Form->Y + BarY();
        const int32_t px = PointerX(), py = PointerY();
        // The edges do not count: a bar at 100 with a width of 50 is hit from 101 to 149.
        return px > left && px < left + Width && py > top && py < top + Height;
    }
    return HoverUID() == Cursor->ButtonUID;
}

void TZulTrackBar::RaiseScroll() {
    if (Form && Form->OnScroll) Form->OnScroll(this);
}

void TZulTrackBar::CheckOver() {
    // During a drag the cursor may lag behind the pointer, so the pointer must not set the value
    // or raise enter and leave events here.
    if (Dragging) return;
    if (PointerTest()) {
        // 1: the value under the pointer; beyond the track nothing.
        const int32_t c = Orientation == 0 ? PointerX() - TrackStart - Form->X - BarX()
                                           : PointerY() - TrackStart - Form->Y - BarY();
        // The track is shorter than the bar by one cursor, so the pointer can be over the bar yet
        // past the track; Hovered then stays as it was.
        if (c < 0 || c > TrackEnd - TrackStart) return;
        HoverValue = std::clamp(ValueAt(c), std::min(Min, Max), std::max(Min, Max));
        if (!Hovered) {
            Hovered = true;
            if (OnMouseEnter) OnMouseEnter(this);
        }
        if (LeftHeld()) {
            SetPosition(HoverValue);
            try {
                // Raised in each frame the button is held, even when the value stays the same. An
                // exception from the form's handler is logged here so that the drawing goes on.
                RaiseScroll();
            } catch (const std::exception& e) {
                UProfiler::WriteLog({"TZulTrackBar.CheckOver", "Main Form has no update event?", e.what()}, 2);
            }
        }
    } else if (Hovered) {
        // 2: the pointer left.
        Hovered = false;
        if (OnMouseLeave) OnMouseLeave(this);
    }
}

void TZulTrackBar::OnWheel(int32_t delta) {
    // A delta of 0 counts as down. SetPosition limits the step: from 98 with a PageSize of 5 and a
    // Max of 100, the bar stops at 100.
    if (PointerTest()) SetPosition(delta <= 0 ? Position - PageSize : Position + PageSize);
    RaiseScroll();
}

void TZulTrackBar::OnCursorDrag(int32_t startX, int32_t startY, int32_t x, int32_t y) {
    TZulMainForm* form = Form;
    if (!form) return;
    if (!Dragging) {
        // Taken only at the first call of a drag, so that the cursor keeps the same point under
        // the pointer as it moves.
        GrabPoint(*Cursor, startX, startY, GrabX, GrabY);
        Dragging = true;
    }
    const int32_t d = Orientation == 0 ? x - TrackStart - GrabX - form->X - BarX()
                                       : y - TrackStart - GrabY - form->Y - BarY();
    // A pointer that jumps past an end keeps the last value instead of going to Min or Max.
    if (d < 0 || d > TrackEnd - TrackStart) return;
    // Follows the pointer exactly until the next DrawClass puts the cursor back at the offset of
    // its rounded value.
    if (Orientation == 0) Cursor->Left = x - GrabX - form->X;
    else Cursor->Top = y - GrabY - form->Y;
    SetPosition(ValueAt(d));
    RaiseScroll();
}

void TZulTrackBar::OnCursorDragEnd() { Dragging = false; }

void TZulTrackBar::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    const int32_t cw = CursorWidth(), ch = CursorHeight();
    // The track, from the cursor's picture (before the pointer is read).
    TrackStart = 0;
    // Shortened by the cursor so that it stays inside the bar: a width of 200 and a cursor of 20
    // give a track of 180.
    TrackEnd = Orientation == 0 ? Width - cw : Height - ch;
    // 1: the element, the place, the pointer and the hints.
    Thing = Form && Form->Thing ? Form->Thing : nullptr;
    // Must come before CheckOver, which measures the pointer from the place set here.
    UpdatePosition();
    CheckOver();
    if (Hovered) {
        if (OnHover) OnHover(this);
        if (!SubHint.empty() && HoverUID() != Cursor->ButtonUID) ShowHint(list, SubHint);
    }
    // 2: an element of its own at its level, or the track on the form's.
    const std::string track = TrackImage.empty() ? NothingPicture : TrackImage;
    const int32_t bx = BarX(), by = BarY();
    int32_t ox = bx, oy = by;
    if (LevelOffset != 0 || !Thing) {
        const int32_t x = bx + FormX(*this), y = by + FormY(*this);
        Thing = world->ExportEltEx(list, UID, UID, 0, Layer + LevelOffset, x, y, track, "{None}", -1, -1,
                                   WidgetFacing, -1, true, 255, 255, 255, 255);
        ox = oy = 0;
    } else if (track != NothingPicture) {
        Thing->AddImageEx(track, bx, by, true, UID, false, 100, -1);
    }
    // 4: the ticks, every Frequency values, at least 5 pixels apart.
    if (ShowTicks) {
        const bool horizontal = Orientation == 0;
        const int32_t along = horizontal ? Width : Height, knob = horizontal ? cw : ch;
        const int32_t t = (horizontal ? ch : cw) / 3;
        const int32_t across = horizontal ? Height : Width;
        const int32_t divisor = std::max(Frequency != 0 ? (Max - Min) / Frequency : 1, 1);
        // For 0 to 100 with Frequency 10, a width of 200 and a cursor of 20, the step is 180 / 10
        // = 18, and 11 ticks run from 10 to 190, under the cursor's centre at each tenth value.
        // The minimum of 5 also keeps the loop moving.
        const int32_t s = std::max((along - 2 * (knob / 2)) / divisor, 5);
        for (int32_t p = knob / 2; p - knob / 2 < along - knob / 2; p += s) {
            auto line = [&](int32_t a1, int32_t a2) {
                if (horizontal) Thing->AddLine(ox + p, oy + a1, ox + p, oy + a2, LineColor, 1, "", 1);
                else Thing->AddLine(ox + a1, oy + p, ox + a2, oy + p, LineColor, 1, "", 1);
            };
            if (TickMarks == 0 || TickMarks == 2) line(across - t, across);
            if (TickMarks == 1 || TickMarks == 2) line(0, t);
        }
    }
    // 5: the cursor at the position.
    TZulGraphicButton& cursor = *Cursor;
    cursor.Form = Form;
    cursor.UID = UID;
    cursor.GameState = GameState;
    cursor.Layer = Form ? Form->Layer : Layer;
    cursor.LevelOffset = 2;
    const int32_t offset = OffsetOf(Position);
    if (Orientation == 0) {
        cursor.Left = bx + offset;
        // The cursor sits on the side away from the ticks; with ticks on both sides it is centred,
        // so a height of 30 and a cursor of 20 put it 5 below the top.
        cursor.Top = TickMarks == 0 ? by : TickMarks == 1 ? by + Height - ch : by + Height / 2 - ch / 2;
    } else {
        cursor.Top = by + offset;
        cursor.Left = TickMarks == 0 ? bx : TickMarks == 1 ? bx + Width - cw : bx + Width / 2 - cw / 2;
    }
    // A hint of the bar's own replaces the value that SetPosition shows on the cursor.
    if (!Hint.empty()) cursor.SetHint(Hint);
    cursor.OnDrag = [this](TZulDxComponent*, int32_t sx, int32_t sy, int32_t x, int32_t y) {
        OnCursorDrag(sx, sy, x, y);
    };
    // Leaving the drag and releasing the button both end it, so that CheckOver works again and the
    // next drag takes a new grab point.
    cursor.OnDragOut = cursor.OnRelease = [this](TZulDxComponent*) { OnCursorDragEnd(); };
    cursor.Draw(list);
}
