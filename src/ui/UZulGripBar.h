// The grip bar: an invisible handle; dragging it with the left button moves
// its form, and the forms linked to the form, on the screen. The move is
// shown as the form's displacement while the button is held and made
// permanent the first frame the pointer rests over the bar with the button
// up.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>

class TZulGripBar : public TZulDxComponent {
public:
    TZulGripBar() = default;
    explicit TZulGripBar(UZulDxComponents::TLayoutCursor cursor);
    ~TZulGripBar() override = default;

    const char* ClassName() const override { return "TZulGripBar"; }

    bool Dragging = false;
    int32_t LastMouseX = 0, LastMouseY = 0;

    // The hover, drag and drop of this frame.
    void CheckMoves();

protected:
    void DrawClass(TListThings* list) override;
};
