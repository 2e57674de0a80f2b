// The edit box: a one-line text entry drawn as a background button with a
// label inside. A click on its picture gives it the keyboard focus (any
// mouse release takes it away first); typed characters reach it through the
// game-state handler's KeyPress, filtered by the box's kind (plain,
// password, e-mail), with Backspace and Ctrl+V (the clipboard's text,
// character by character). A focused box shows a blinking caret. After
// every change the text is copied into the box's slot of the data set,
// where window code reads it.
#pragma once

#include "ui/UZulDxComponents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TZulEditBox;
class TZulGraphicButton;
class TZulLabel;

// Raised with the box and the character after every change a character made.
using TZulKeyCharEvent = std::function<void(TZulEditBox*, char)>;

class TZulEditBox : public TZulDxComponent {
public:
    // The bullet of Windows-1252, shown for each character of a password.
    static constexpr char DefaultPasswordChar = '\x95';

    TZulEditBox();
    explicit TZulEditBox(UZulDxComponents::TLayoutCursor cursor);
    ~TZulEditBox() override;

    const char* ClassName() const override { return "TZulEditBox"; }

    std::unique_ptr<TZulLabel> Label;
    std::unique_ptr<TZulGraphicButton> Background;
    std::string Text;
    bool Focused = false;
    TZulKeyCharEvent OnKeyChar;
    TZulNotifyEvent OnChange;
    uint8_t EditBoxType = 0; // 0 plain, 1 password, 2 e-mail address
    int32_t MaxLength = 0;   // 0: no character is accepted
    char PasswordChar = DefaultPasswordChar;
    bool CaretOn = false;

    const std::string& GetText() const { return Text; }
    // The text and the label's caption.
    void SetText(const std::string& text);
    void SetImage(const std::string& picture);
    void SetFontId(const std::string& font);
    void SetFontColor(uint32_t color);
    // A typed character (or, from a paste, one of the clipboard's); true
    // when the text changed. Ctrl+V (22 with Control held) pastes and
    // answers false.
    bool KeyChar(char ch, bool fromPaste);
    // True when the text changed.
    bool InsertChar(char ch);
    bool DeleteLastChar();

protected:
    void DrawClass(TListThings* list) override;
};
