/*
 * Takes typed characters into a short text and draws that text through two owned parts, a
 * background button and a label. KeyChar filters a character by the box's kind and changes the
 * text through InsertChar or DeleteLastChar. It then copies the result to the data set and raises
 * the events. DrawClass places both parts again on each draw and gives the label the bullets or
 * caret to show, so Text holds the real value and the label's caption may differ from it.
 */
#include "ui/UZulEditBox.h"

#include "core/UGlobProc.h"
#include "platform/UPlatWindow.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UZulButton.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"

#include <stdexcept>

using namespace UZulDxComponents;

namespace {

constexpr char EditCtrlV = 22, EditBackspace = 8;

bool EditEmailChar(unsigned char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z') || c == '_' ||
           (c >= 'a' && c <= 'z');
}

} // namespace

TZulEditBox::TZulEditBox()
    : Label(std::make_unique<TZulLabel>()), Background(std::make_unique<TZulGraphicButton>()) {}

TZulEditBox::TZulEditBox(TLayoutCursor cursor) : TZulEditBox() {
    ReadObject(cursor, [this](const std::string& key, const std::string& value) {
        if (ReadPlacementKey(key, value) || ReadSharedKey(key, value)) return;
        if (key == "image") SetImage(value);
        else if (key == "text") SetText(value);
        else if (key == "fontid") SetFontId(value);
        else if (key == "fontcolor") SetFontColor(UGlobProc::StrToColor(value));
        else if (key == "editboxtype") EditBoxType = uint8_t(StrToEditBoxType(value));
        else if (key == "maxlength") MaxLength = LenientInt(value);
        // An empty value counts as no key: the bullet stays.
        else if (key == "passwordchar") PasswordChar = value.empty() ? DefaultPasswordChar : value[0];
    });
    Background->SetHint(Hint);
}

TZulEditBox::~TZulEditBox() = default;

void TZulEditBox::SetText(const std::string& text) {
    Text = text;
    Label->SetCaption(text);
}

void TZulEditBox::SetImage(const std::string& picture) { Background->SetDefaultImage(picture); }

void TZulEditBox::SetFontId(const std::string& font) {
    if (!font.empty()) Label->FontID = font;
}

void TZulEditBox::SetFontColor(uint32_t color) { Label->FontColor = color; }

// An accepted character updates Text first, then the data set slot, then OnKeyChar and OnChange,
// so handlers already see the new text in both places.
bool TZulEditBox::KeyChar(char ch, bool fromPaste) {
    // 1: Ctrl+V types the clipboard's characters one by one.
    if (!fromPaste && CtrlHeld() && ch == EditCtrlV) {
        // Each clipboard character passes the same filter and length check and raises its own
        // events. With fromPaste set, a code 22 inside the clipboard text cannot start another
        // paste.
        for (char c : UPlatWindow::ClipboardText()) KeyChar(c, true);
        return false;
    }
    // 2: by the box's kind.
    const unsigned char code = static_cast<unsigned char>(ch);
    // The unsigned code keeps characters from 128 up above the limit of 48, where a signed char
    // would be negative. Kinds 0 and 1 refuse codes below 48, such as a space (32). Backspace (8)
    // fails every filter and so reaches the last branch.
    bool changed = false;
    if (EditBoxType == 2 && EditEmailChar(code)) changed = InsertChar(ch);
    else if (EditBoxType == 1 && code >= 48) changed = InsertChar(ch);
    else if (EditBoxType == 0 && code >= 48) changed = InsertChar(ch);
    else if (ch == EditBackspace) changed = DeleteLastChar();
    // 3: the data set and the events.
    if (!changed) return false;
    // Slot 0 is never written, and an index outside the data set is passed over.
    if (DataSetIdx > 0 && DataSetIdx < UDataSet::SlotCount) UDataSet::DataSet[size_t(DataSetIdx)] = Text;
    if (OnKeyChar) OnKeyChar(this, ch);
    if (OnChange) OnChange(this);
    return true;
}

bool TZulEditBox::InsertChar(char ch) {
    if (int32_t(Text.size()) >= MaxLength) return false;
    // The character joins a copy, and for e-mail the whole copy is lower-cased, including text set
    // earlier by SetText: 'A' (65) becomes 'a' (97).
    std::string text = Text + ch;
    if (EditBoxType == 2)
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
    SetText(text);
    return true;
}

bool TZulEditBox::DeleteLastChar() {
    if (Text.empty()) return false;
    SetText(Text.substr(0, Text.size() - 1));
    return true;
}

void TZulEditBox::DrawClass(TListThings* list) {
    if (!IsInGameState()) return;
    TGameSim* world = &ExportWorld();
    // 2: the form's element, or an element of the box's own.
    Thing = Form && Form->Thing ? Form->Thing : nullptr;
    UpdatePosition();
    if (!Thing)
        Thing = world->ExportEltEx(list, UID, UID, 0, Layer, X, Y, NothingPicture, "{None}", -1, -1, 225, -1, false,
                                   255, 255, 255, 255);
    // 3: the parts.
    TZulGraphicButton& back = *Background;
    ShareOwner(back);
    back.Left = X - (LevelOffset != 0 ? FormX(*this) : 0);
    back.Top = Y - (LevelOffset != 0 ? FormY(*this) : 0);
    back.SetHint(Hint);
    back.EditBox = this;
    TZulLabel& label = *Label;
    ShareOwner(label);
    // The label sits two pixels inside the picture on each side, so a button 100 wide gives a
    // label 96 wide. The size is set on each draw because wrapping can change the label's own
    // Width.
    label.Left = back.Left + 2;
    label.Top = back.Top + 2;
    label.Width = back.Width - 4;
    label.Height = back.Height - 4;
    label.Layout = 1;
    // Without this the label would take the "@" of an e-mail address for a number mark and leave
    // it out.
    label.NoNumberMarks = true;
    // 4: the shown text with the caret.
    std::string shown = EditBoxType == 1 ? std::string(Text.size(), PasswordChar) : Text;
    // The caret flips on frame numbers divisible by ten, so it turns on at frame 10 and off at 20.
    if (Focused && FrameNumber() % 10 == 0) CaretOn = !CaretOn;
    if (Focused && CaretOn) shown += '|';
    if (shown != label.Caption) label.SetCaption(shown);
    // 5: the picture, then the text.
    back.Draw(list);
    label.Draw(list);
}
