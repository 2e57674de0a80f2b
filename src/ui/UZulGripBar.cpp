/*
 * Tracks the pointer on each draw and turns a held left button over the bar into movement of the
 * owning form. While the button is down the movement gathers in the form's OffsetX and OffsetY; on
 * release it is added to Left and Top. Dragging and the last pointer position carry the drag from
 * one frame to the next.
 */
#include "ui/UZulGripBar.h"

#include "core/UProfiler.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UZulMainForm.h"

using namespace UZulDxComponents;

TZulGripBar::TZulGripBar(TLayoutCursor cursor) {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value)) return;
        if (key == "zulanchors") Anchor = StrToAnchor(value);
    });
}

void TZulGripBar::CheckMoves() {
    // 1: only a window form moves.
    TZulMainForm* form = Form;
    if (!form) {
        UProfiler::WriteLog({"TZulGripBar.CheckMoves", "Incorrect Classe Name"}, 2);
        return;
    }
    // 2: over the bar's element and strictly inside its rectangle.
    const int32_t px = PointerX(), py = PointerY();
    const int32_t left = form->X + X, top = form->Y + Y;
    // The edges do not count: with left at 100 and Width 50, the pointer must be from 101 to 149.
    const bool hovered =
        HoverUID() == UID && px > left && px < left + Width && py > top && py < top + Height;
    if (hovered) {
        if (LeftHeld()) {
            // 3: the form follows the pointer.
            if (!Dragging) {
                // Starting from a zero offset and the current pointer makes the first step zero,
                // so the form does not jump when grabbed.
                form->SetOffset(0, 0);
                LastMouseX = px;
                LastMouseY = py;
            }
            // Only the change since the last frame is added: offset 5, last x 200 and pointer 207
            // give 12.
            form->SetOffset(form->OffsetX + px - LastMouseX, form->OffsetY + py - LastMouseY);
            LastMouseX = px;
            LastMouseY = py;
            Dragging = true;
        } else {
            // 4: the move made permanent, for the linked forms too.
            if (Dragging) {
                // The offset must be added before SetOffset clears it below, or the move would be
                // lost.
                form->Left += form->OffsetX;
                form->Top += form->OffsetY;
                const TZulDxComponentList* widgets = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->Widgets.get() : nullptr;
                for (int32_t uid : form->LinkedForms)
                    if (TZulMainForm* linked = widgets ? widgets->GetFormByUID(uid) : nullptr) {
                        // Linked forms take the same Left and Top as this form, not the same
                        // shift. A UID that finds no form is skipped.
                        linked->Left = form->Left;
                        linked->Top = form->Top;
                    }
                form->SetOffset(0, 0);
            }
            Dragging = false;
        }
    }
    // 5: enter and leave.
    if (hovered && !MouseOver) {
        MouseOver = true;
        if (OnMouseEnter) OnMouseEnter(this);
    } else if (!hovered && MouseOver) {
        MouseOver = false;
        if (OnMouseLeave) OnMouseLeave(this);
    }
}

void TZulGripBar::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    UpdatePosition();
    CheckMoves();
    // MouseOver was brought up to date by CheckMoves just above, so the hint follows this frame's
    // pointer.
    if (MouseOver && !Hint.empty()) ShowHint(list, Hint);
}
