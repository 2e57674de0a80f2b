/*
 * Ties a track with two arrows and a movable cursor to the scroll position of its form. The
 * position lives in the form's ScrollPos: ArrangeParts turns it into the cursor's place, and
 * OnCursorDrag turns the pointer's place back into a row and raises the form's OnScroll. Each draw
 * updates the place, handles the mouse, then arranges and draws the parts. While Dragging is set,
 * the pointer and not ScrollPos decides where the cursor stands.
 */
#include "ui/UZulScrollBar.h"

#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UZulButton.h"
#include "ui/UZulImage.h"
#include "ui/UZulMainForm.h"

#include <cmath>
#include <stdexcept>

using namespace UZulDxComponents;

namespace {


// round(offset x rows / track), halves to even; 0 without rows to scroll or
// without a track.
int32_t ScrollScaled(int64_t offset, int64_t rows, int64_t track) {
    // The product is formed in double, so large values do not overflow an integer. An offset of 50
    // on a track of 200 with 20 rows gives row 5; a result of 2.5 gives 2.
    if (rows <= 0 || track <= 0) return 0;
    return int32_t(std::nearbyint(double(offset) * double(rows) / double(track)));
}

} // namespace

TZulScrollBar::TZulScrollBar()
    : Background(std::make_unique<TZulImage>()), UpArrow(std::make_unique<TZulGraphicButton>()),
      DownArrow(std::make_unique<TZulGraphicButton>()), Cursor(std::make_unique<TZulGraphicButton>()) {
    Background->Name = "ScrollBarBg";
    UpArrow->Name = "UpArrowButton";
    DownArrow->Name = "DownArrowButton";
    Cursor->Name = "ScrollBarCursor";
}

TZulScrollBar::TZulScrollBar(TLayoutCursor cursor) : TZulScrollBar() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "kind") Kind = value == "sbHorizontal" ? 0 : 1;
        else if (key == "scrollbarbgimage") Background->SetImage(value);
        else if (key == "max") Max = LenientInt(value);
        else if (key == "min") Min = LenientInt(value);
        else if (key == "position") Position = LenientInt(value);
        else {
            // The four pictures of each button.
            const std::pair<const char*, TZulGraphicButton*> buttons[] = {
                {"uparrow", UpArrow.get()}, {"downarrow", DownArrow.get()}, {"cursor", Cursor.get()}};
            // A key is a button's prefix and a picture's suffix joined: "cursor" and "overimage"
            // make "cursoroverimage".
            for (const auto& [prefix, button] : buttons) {
                const std::string p = prefix;
                if (key == p + "defaultimage") button->SetDefaultImage(value);
                else if (key == p + "overimage") button->SetOverImage(value);
                else if (key == p + "downimage") button->SetDownImage(value);
                else if (key == p + "disaimage") button->SetDisabledImage(value);
            }
        }
    });
    // Handed on after the whole object is read, so the hint key may stand anywhere among the
    // others.
    Background->SetHint(Hint);
    UpArrow->SetHint(Hint);
    DownArrow->SetHint(Hint);
    Cursor->SetHint(Hint);
}

TZulScrollBar::~TZulScrollBar() = default;

int32_t TZulScrollBar::BarX() const { return X - (LevelOffset != 0 ? FormX(*this) : 0); }

int32_t TZulScrollBar::BarY() const { return Y - (LevelOffset != 0 ? FormY(*this) : 0); }

// Runs before ArrangeParts in a draw, so it tests the parts where the last draw left them, and a
// row changed here already shows in this draw.
void TZulScrollBar::CheckMouse() {
    // A drag ends with the button's release wherever the pointer is.
    if (Dragging && !LeftHeld()) Dragging = false;
    // 1: over the bar but none of its buttons, or over its picture.
    const int32_t hover = HoverUID();
    bool hovered;
    if (Background->Image == NothingPicture || Background->Image.empty()) {
        // Without a picture the bar's rectangle is tested by itself. The edges do not count: with
        // left 10 and Width 20 the pointer must be at 11 to 29. The three buttons are left out
        // because they handle their own presses.
        const int32_t left = FormX(*this) + BarX(), top = FormY(*this) + BarY();
        const int32_t px = PointerX(), py = PointerY();
        hovered = px > left && px < left + Width && py > top && py < top + Height && hover != UpArrow->ButtonUID &&
                  hover != DownArrow->ButtonUID && hover != Cursor->ButtonUID;
    } else {
        hovered = hover == Background->ImageUID;
    }
    if (hovered) {
        // 2: a press on the track takes the cursor's centre to the pointer.
        if (!MouseOver) {
            MouseOver = true;
            if (OnMouseEnter) OnMouseEnter(this);
        }
        if (LeftHeld()) {
            if (OnClick) OnClick(this);
            // Cursor->Left is relative to the form and the pointer is not, so the form's place is
            // added before the two are passed on together.
            const int32_t cx = FormX(*this) + Cursor->Left + Cursor->Width / 2;
            const int32_t cy = FormY(*this) + Cursor->Top + Cursor->Height / 2;
            OnCursorDrag(cx, cy, PointerX(), PointerY());
        }
    } else if (MouseOver) {
        // 3: the pointer left.
        MouseOver = false;
        if (OnMouseLeave) OnMouseLeave(this);
    }
}

void TZulScrollBar::ArrangeParts() {
    // 1, 2: the parts belong to the bar's form and raise its events.
    TZulDxComponent* parts[] = {Background.get(), UpArrow.get(), DownArrow.get(), Cursor.get()};
    for (TZulDxComponent* part : parts) {
        part->Form = Form;
        part->UID = UID;
        part->GameState = GameState;
    }
    UpArrow->LevelOffset = DownArrow->LevelOffset = Cursor->LevelOffset = 1;
    // The handlers look up Form when the event comes, not when they are set, so each tests it
    // again.
    DownArrow->OnClick = [this](TZulDxComponent*) {
        if (Form && Form->OnScrollDown) Form->OnScrollDown(UGameSim::GameSim);
    };
    UpArrow->OnClick = [this](TZulDxComponent*) {
        if (Form && Form->OnScrollUp) Form->OnScrollUp(UGameSim::GameSim);
    };
    Cursor->OnDrag = [this](TZulDxComponent*, int32_t sx, int32_t sy, int32_t x, int32_t y) {
        OnCursorDrag(sx, sy, x, y);
    };
    // A release and a drag out of the cursor end the drag in the same way.
    Cursor->OnDragOut = Cursor->OnRelease = [this](TZulDxComponent*) { OnCursorDragEnd(); };
    // 3: the background and the arrows (both the down arrow's size).
    const int32_t bx = BarX(), by = BarY();
    Background->Left = UpArrow->Left = bx;
    Background->Top = UpArrow->Top = by;
    if (Kind == 0) {
        DownArrow->Left = bx + Width - DownArrow->Width;
        DownArrow->Top = by;
    } else {
        DownArrow->Left = bx;
        DownArrow->Top = by + Height - DownArrow->Height;
    }
    // 4: the cursor from the form's scroll position.
    if (Dragging || !Form) return;
    // Reached only when no drag is on: placing the cursor from whole rows during a drag would make
    // it jump between row positions instead of following the pointer.
    const int32_t p = Form->ScrollPos, rows = Form->RowCount - Form->VisibleRows;
    if (Kind == 0) {
        TrackStart = bx + DownArrow->Width;
        // The last place the cursor's left edge may take, so its own width comes off as well. With
        // bx 0, Width 200, arrows of 16 and a cursor of 20, the track runs from 16 to 164, a
        // length of 148.
        TrackEnd = bx + Width - DownArrow->Width - Cursor->Width;
        // The last two arguments change places here to turn a row into a distance: row 10 of 37 on
        // a track of 148 gives 40, so Left is 56. If all rows fit, the result is 0 and the cursor
        // rests at the start.
        Cursor->Left = TrackStart + ScrollScaled(p, TrackEnd - TrackStart, rows);
        Cursor->Top = by;
    } else {
        TrackStart = by + DownArrow->Height;
        TrackEnd = by + Height - DownArrow->Height - Cursor->Height;
        Cursor->Top = TrackStart + ScrollScaled(p, TrackEnd - TrackStart, rows);
        Cursor->Left = bx;
    }
}

void TZulScrollBar::OnCursorDrag(int32_t startX, int32_t startY, int32_t x, int32_t y) {
    // 1: only on a window form.
    TZulMainForm* form = Form;
    if (!form) return;
    // 2: where the drag took hold of the cursor.
    if (!Dragging) {
        // Taken once a drag and kept until it ends, so the cursor does not shift under the pointer
        // as it moves.
        GrabPoint(*Cursor, startX, startY, GrabX, GrabY);
        Dragging = true;
    }
    // 3: along the track only.
    const int32_t rows = form->RowCount - form->VisibleRows;
    const int32_t track = TrackEnd - TrackStart;
    // The distance of the cursor's leading edge from the track's start, with the form's place
    // removed from the pointer's. For x 150, TrackStart 16, GrabX 10 and a form at 40 it is 84;
    // with 37 rows and a track of 148 that is row 21.
    const int32_t d = Kind == 0 ? x - TrackStart - GrabX - form->X : y - TrackStart - GrabY - form->Y;
    // Past either end the move is ignored, so the cursor and ScrollPos keep their last values.
    if (d < 0 || d > track) return;
    if (Kind == 0) Cursor->Left = x - GrabX - form->X;
    else Cursor->Top = y - GrabY - form->Y;
    // Stored before OnScroll is raised, so the handler reads the new row.
    form->ScrollPos = ScrollScaled(d, rows, track);
    // 4: the form's rows follow.
    if (form->OnScroll) form->OnScroll(this);
}

// With Dragging cleared, the next ArrangeParts moves the cursor to the exact place of its row. The
// form hears OnScroll once more, even if the row did not change.
void TZulScrollBar::OnCursorDragEnd() {
    Dragging = false;
    if (Form && Form->OnScroll) Form->OnScroll(this);
}

void TZulScrollBar::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    // 1: the element, the place and the mouse.
    Thing = Form && Form->Thing ? Form->Thing : nullptr;
    // Comes before CheckMouse, which tests the pointer against the bar's current place.
    UpdatePosition();
    CheckMouse();
    if (!Thing)
        Thing = world->ExportEltEx(list, UID, UID, 0, Layer, X, Y, NothingPicture, "{None}", -1, -1, 225, -1, false,
                                   255, 255, 255, 255);
    // 2, 3: the parts, in the bar's layer.
    ArrangeParts();
    TZulDxComponent* parts[] = {Background.get(), UpArrow.get(), DownArrow.get(), Cursor.get()};
    for (TZulDxComponent* part : parts) {
        part->Layer = Layer;
        part->Draw(list);
    }
}
