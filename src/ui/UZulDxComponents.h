// The widget base and the one list of every widget.
//
// Every window, panel and menu is a set of widgets read at start-up from the
// layout files (".dfm", the textual form-file syntax) of the front-end
// folder. Widgets are plain objects: each frame the draw pass turns every
// widget whose game state is displayed into elements of the frame's display
// list, and each widget compares the element under the mouse and the held
// buttons with its own state while it draws, raising its events from there.
// Window code finds widgets by name ("Form.widget", case ignored) and binds
// handlers to their events.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFrontEnd;
class TGameSim;
class TListThings;
class TThing;
class TZulMainForm;
class TZulDxComponent;
class TZulEditBox;
class TZulTrackBar;

using TZulNotifyEvent = std::function<void(TZulDxComponent*)>;
// The point where the press began and the pointer's position.
using TZulDragEvent = std::function<void(TZulDxComponent*, int32_t startX, int32_t startY, int32_t x, int32_t y)>;
// Raised with the world root.
using TZulScrollEvent = std::function<void(TGameSim*)>;

namespace UZulDxComponents {

// The picture that shows nothing, and the facing every widget element has.
inline const std::string NothingPicture = "NothingBitmap.bmp";
constexpr int32_t WidgetFacing = 225;
// The text with ASCII capitals lowered.
std::string LowerAscii(std::string text);

// The layout file's lines with the cursor on the line being read.
struct TLayoutCursor {
    const std::vector<std::string>& Lines;
    int32_t& Line;
};

// The text before the first separator, trimmed; the whole text (trimmed)
// when there is none.
std::string GetKeyPart(const std::string& text, char separator);
// The text after the first separator read as a value: a leading double
// quote removes every double quote, then a leading single quote every
// single quote, then it is trimmed; empty when there is no separator.
std::string GetValuePart(const std::string& text, char separator);
// The anchor code 0..8 of a "zulanchors" text (compared with case); 0 for
// any other text.
uint8_t StrToAnchor(const std::string& text);
// 1 for "edtPassword", 2 for "edtEmail", 0 otherwise.
int32_t StrToEditBoxType(const std::string& text);
// A value made only of digits and minus signs as an integer, anything else 0.
int32_t LenientInt(const std::string& value);
// "True" with that case.
bool LayoutBool(const std::string& value);
// The line is an object line: it holds ":" and its first six characters,
// trimmed and lower-cased, are "object".
bool IsObjectLine(const std::string& line);

// The view's size from the renderer's view state (0 without one).
int32_t ViewWidth();
int32_t ViewHeight();
// The element under the mouse (-1 without a world root) and whether the
// left or the right mouse button is held.
int32_t HoverUID();
bool LeftOrRightHeld();
// The pointer of the frame in window pixels (0, 0 without a world root) and
// the left mouse button held.
int32_t PointerX();
int32_t PointerY();
bool LeftHeld();
// The renderer's frame count and the Control key of the last key event.
int32_t FrameNumber();
bool CtrlHeld();
// The form's place of this frame (0, 0 without a form).
int32_t FormX(const TZulDxComponent& widget);
int32_t FormY(const TZulDxComponent& widget);
// The world root the widgets export through; throws without one (the
// draw pass logs it with the widget).
TGameSim& ExportWorld();
// Where, inside a knob placed on its form, a drag that began at (x, y)
// took hold.
void GrabPoint(const TZulDxComponent& knob, int32_t x, int32_t y, int32_t& grabX, int32_t& grabY);

} // namespace UZulDxComponents

class TZulDxComponent : public TObject {
public:
    TZulDxComponent();
    ~TZulDxComponent() override;

    TZulMainForm* Form = nullptr;
    int32_t DataSetIdx = 0;
    int32_t HoverTag = -1;
    std::string Hint;
    std::string SubHint;
    TZulNotifyEvent OnClick;
    TZulNotifyEvent OnMouseEnter;
    TZulNotifyEvent OnMouseLeave;
    TZulDragEvent OnDrag;
    TZulNotifyEvent OnDragOut;
    TZulNotifyEvent OnRelease;
    TZulScrollEvent OnScrollUp;
    TZulScrollEvent OnScrollDown;
    TZulNotifyEvent OnScroll;
    bool MouseOver = false;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t WindowIndex = 0;
    int32_t OffsetX = 0, OffsetY = 0;
    std::string Name;
    int32_t FormIndex = 0;
    int32_t UID = -1;
    int32_t Top = 0, Left = 0;
    uint8_t Anchor = 0;
    bool Visible = true;
    bool HintEnabled = false;
    int32_t Layer = 100;
    TThing* Thing = nullptr; // the element of this frame (not owned)
    uint8_t GameState = 0;
    int32_t X = 0, Y = 0;
    int32_t LevelOffset = 0;

    // The class's name, as the draw pass's reports give it.
    virtual const char* ClassName() const { return "TZulDxComponent"; }

    bool IsInGameState() const;
    // The class's draw unless the widget is hidden; an exception is logged
    // ("TZulDxComponent.Draw" ... "Class:" ... "Component:") and swallowed.
    void Draw(TListThings* list);
    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    // A "$" text is localised first; two or more "|" fields give the first
    // to Hint and the second to SubHint, else the whole text is the hint and
    // SubHint is emptied.
    void SetHint(const std::string& text);
    void SetSubHint(const std::string& text);
    // Sets Form and, unless the name holds the form's name already, puts the
    // form's name and a point before it. Nil changes nothing.
    void SetForm(TZulMainForm* form);
    void SetWidth(int32_t width) { Width = width; }
    void SetOffset(int32_t x, int32_t y) {
        OffsetX = x;
        OffsetY = y;
    }
    // The text's lines as the world root's tooltip.
    void ShowHint(TListThings* list, const std::string& text);
    // X and Y from the anchor, the parent's size and the offsets.
    void UpdatePosition();

protected:
    // The class's own draw; the base draws nothing.
    virtual void DrawClass(TListThings* list) { (void)list; }
    // Reads the object line under the cursor (its name into Name) and the
    // object's key lines, handing each key (lower-cased) and value to
    // readKey; leaves the cursor on the line that ended the object (an
    // object line, a line holding ":" or the end).
    void ReadObject(UZulDxComponents::TLayoutCursor cursor,
                    const std::function<void(const std::string& key, const std::string& value)>& readKey);
    // The keys every class reads ("top", "left", "width", "height"); true
    // when the key was one of them.
    bool ReadPlacementKey(const std::string& key, const std::string& value);
    // The other keys most classes share ("datasetidx", "leveloffset",
    // "hint", "zulanchors"); true when the key was one of them.
    bool ReadSharedKey(const std::string& key, const std::string& value);
    // A part drawn by this widget takes its form, UID, game state, layer
    // and level.
    void ShareOwner(TZulDxComponent& part) const;
    // The text of the followed data-set slot when it differs from the given
    // one; true when the text changed.
    bool FollowSlot(std::string& text) const;
};

class TZulDxComponentList : public TObjectList<TZulDxComponent> {
public:
    // An empty list, for window code and tests that add widgets themselves.
    TZulDxComponentList() = default;
    // Loads every layout file of the folder (name order, case ignored)
    // that is no width variant, each through its variant for the view
    // width; reports "TZulDxComponentList.Create " loaded " frontend
    // definitions loaded, from" found " frontend files.".
    TZulDxComponentList(TFrontEnd* frontEnd, int32_t viewWidth, const std::string& folder);

    TFrontEnd* FrontEnd = nullptr;
    int32_t CurrentLine = -1;
    std::vector<std::string>* Lines = nullptr; // while a file is read
    int32_t CurrentForm = -1;                  // not reset between files

    // One file (or its variant for the view width); false for an empty file
    // ("Incorrect File:") or a failure.
    bool dfmLoadFrontEnd(const std::string& file, int32_t viewWidth);
    // The widget of the object line under the cursor; false when an error
    // was caught (logged with the file, the object line and the class tag).
    bool ParseObject(const std::string& fileName);
    // The first widget whose name equals the given one, case ignored; a miss
    // with report is logged as an error ("Could not Find:").
    TZulDxComponent* GetComponentByName(const std::string& name, bool report) const;
    TZulMainForm* GetFormByUID(int32_t uid) const;
    // The first shown track bar the pointer is over, or nothing; the world
    // root's export gives it the mouse wheel.
    TZulTrackBar* GetOverTrackBar() const;
    // The edit box with the keyboard focus, or nothing; typed characters go
    // to it.
    TZulEditBox* GetFocusedEditBox() const;
    // No box has the focus (every mouse release, before it is handled).
    void ClearEditFocus();
    // The draw pass: every widget whose game state is displayed, in list
    // order.
    void DrawAll(TListThings* list);
    // Takes the widget out of the list and frees it; false when it is not
    // in the list.
    bool Remove(TZulDxComponent* widget);

private:
    // Appends a widget read from a layout file, on the current form.
    void AddWidget(std::unique_ptr<TZulDxComponent> widget);
};
