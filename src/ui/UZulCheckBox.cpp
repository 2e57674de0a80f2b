/*
 * Combines a button and a label, both owned here, into one control. The button's pointer events
 * are passed on with the check box as the sender, and its click flips Checked before OnClick is
 * raised. Checked and Caption of the check box are the master values: each draw copies them, with
 * the place and the label's size, into the two parts and then draws both.
 */
#include "ui/UZulCheckBox.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UZulButton.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"

#include <stdexcept>

using namespace UZulDxComponents;

TZulCheckBox::TZulCheckBox() : Box(std::make_unique<TZulGraphicButton>()), CaptionLabel(std::make_unique<TZulLabel>()) {
    // The outer handlers are looked up when the event comes, so they may be assigned after
    // construction.
    Box->OnClick = [this](TZulDxComponent* sender) { OnBoxClick(sender); };
    Box->OnMouseEnter = [this](TZulDxComponent*) {
        if (OnMouseEnter) OnMouseEnter(this);
    };
    Box->OnMouseLeave = [this](TZulDxComponent*) {
        if (OnMouseLeave) OnMouseLeave(this);
    };
}

TZulCheckBox::TZulCheckBox(TLayoutCursor cursor) : TZulCheckBox() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "cbdefaultimg") Box->SetDefaultImage(value);
        else if (key == "cbcheckedimg") Box->SetDownImage(value);
        else if (key == "cbdisableimg") Box->SetDisabledImage(value);
        else if (key == "caption") {
            // A value starting with '$' is a localisation key; other text is shown as written.
            const std::string caption = !value.empty() && value[0] == '$' ? ULocalize::Localize(value) : value;
            if (!caption.empty() || caption != CaptionLabel->Caption) {
                Caption = caption;
                CaptionLabel->SetCaption(caption);
            }
        } else if (key == "fontid") CaptionLabel->FontID = value;
        else if (key == "fontcolor") CaptionLabel->FontColor = UGlobProc::StrToColor(value);
    });
    // The hint is read into the check box, but the pointer rests on the button, so the button gets
    // a copy once all keys are read.
    Box->SetHint(Hint);
}

TZulCheckBox::~TZulCheckBox() = default;

void TZulCheckBox::OnBoxClick(TZulDxComponent*) {
    Checked = !Checked;
    // Both flags change before OnClick, so a handler sees the new state in either object.
    Box->Checked = Checked;
    if (OnClick) OnClick(this);
}

void TZulCheckBox::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    Thing = Form && Form->Thing ? Form->Thing : nullptr;
    UpdatePosition();
    if (!Thing)
        Thing = world->ExportEltEx(list, UID, UID, 0, Layer, X, Y, "NothingBitmap.bmp", "{None}", -1, -1, 225, -1,
                                   true, 255, 255, 255, 255);
    // With a LevelOffset the form's place is taken off again: X 150 in a form at 100 places the
    // parts at 50.
    const int32_t x = X - (LevelOffset != 0 ? FormX(*this) : 0), y = Y - (LevelOffset != 0 ? FormY(*this) : 0);
    TZulGraphicButton& box = *Box;
    TZulLabel& label = *CaptionLabel;
    ShareOwner(box);
    ShareOwner(label);
    box.ToggleByCode = true;
    // SetChecked reaches the button here, at the next draw.
    box.Checked = Checked;
    box.Left = x;
    box.Top = y;
    // A gap of 2 separates the parts: a box 16 wide in a check box 120 wide puts the label at x +
    // 18 with a width of 102.
    label.Left = x + box.Width + 2;
    label.Top = y;
    label.Width = Width - box.Width - 2;
    label.Height = box.Height;
    if (label.Caption != Caption) label.SetCaption(Caption);
    label.Layout = 1;
    box.Draw(list);
    label.Draw(list);
}
