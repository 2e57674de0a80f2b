/*
 * Turns layout files into one flat list of widgets and draws that list each frame. The list's
 * constructor hands each file to dfmLoadFrontEnd, which walks its lines with CurrentLine and calls
 * ParseObject on each object line; the widget classes then read their own keys through a cursor
 * that moves the same CurrentLine. A form comes first, its widgets follow, and its form data
 * object then gives them their UID, game state, layer and Form. DrawAll later calls Draw on the
 * widgets whose game state is displayed. The free helpers at the top parse text and read the
 * mouse, view and form state, mostly answering with a neutral value when the world root is absent.
 */
#include "ui/UZulDxComponents.h"

#include "core/UGameRecords.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMediaCatalog.h"
#include "platform/UPlatFiles.h"
#include "shell/UMain.h"
#include "shell/UThing.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulButton.h"
#include "ui/UZulChart.h"
#include "ui/UZulCheckBox.h"
#include "ui/UZulComboBox.h"
#include "ui/UZulEditBox.h"
#include "ui/UZulGripBar.h"
#include "ui/UZulImage.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"
#include "ui/UZulRadioGroup.h"
#include "ui/UZulScrollBar.h"
#include "ui/UZulStringGrid.h"
#include "ui/UZulTrackBar.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace UZulDxComponents {

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

std::string GetKeyPart(const std::string& text, char separator) {
    const size_t at = text.find(separator);
    return ZUProcUtils::Trim(at == std::string::npos ? std::string_view(text) : std::string_view(text).substr(0, at));
}

// Only the first separator counts, so "a=b=c" gives "b=c". Quotes are removed throughout the value
// and not just at its ends: 'it''s' in single quotes comes out as its.
std::string GetValuePart(const std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return std::string();
    std::string value = ZUProcUtils::Trim(std::string_view(text).substr(at + 1));
    if (!value.empty() && value[0] == '"') value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    if (!value.empty() && value[0] == '\'') value.erase(std::remove(value.begin(), value.end(), '\''), value.end());
    // The second trim is needed because removing the quotes can expose blanks that stood inside
    // them.
    return ZUProcUtils::Trim(value);
}

// The order of the names is the code itself: row times 3 plus column, which UpdatePosition takes
// apart again. "aaCenterRight" is entry 4, so it gives 5, that is row 1, column 2. Top left has no
// entry and shares 0 with unknown texts.
uint8_t StrToAnchor(const std::string& text) {
    static const char* const names[] = {"aaTopCenter",    "aaTopRight",  "aaCenterLeft",  "aaCenterCenter",
                                        "aaCenterRight", "aaDownLeft",  "aaDownCenter", "aaDownRight"};
    for (uint8_t i = 0; i < 8; ++i)
        if (text == names[i]) return uint8_t(i + 1);
    return 0;
}

int32_t StrToEditBoxType(const std::string& text) {
    if (text == "edtPassword") return 1;
    if (text == "edtEmail") return 2;
    return 0;
}

// Never fails: bad text gives 0. A number too large for 32 bits is clamped, so "3000000000" gives
// 2147483647, but one too large even for 64 bits is a parse error and gives 0.
int32_t LenientInt(const std::string& value) {
    if (value.empty()) return 0;
    for (char c : value)
        if (!(c >= '0' && c <= '9') && c != '-') return 0;
    // "-", "1-2" and the like are no integers.
    int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use, so "1-2" reads 1 and ends early;
    // comparing the end pointer is what rejects it.
    if (error != std::errc() || end != value.data() + value.size()) return 0;
    return int32_t(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

bool LayoutBool(const std::string& value) { return value == "True"; }

// The six characters are taken before trimming, so an indented line must be trimmed by the caller,
// or its blanks use up part of the six.
bool IsObjectLine(const std::string& line) {
    if (line.find(':') == std::string::npos) return false;
    return LowerAscii(ZUProcUtils::Trim(std::string_view(line).substr(0, 6))) == "object";
}

int32_t ViewWidth() {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->ViewWidth : 0;
}

int32_t ViewHeight() {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->ViewHeight : 0;
}

int32_t HoverUID() { return UGameSim::GameSim ? UGameSim::GameSim->HoverUID : -1; }

bool LeftOrRightHeld() { return UMain::Main && (UMain::Main->HeldButtons & 0x3u) != 0; }

int32_t PointerX() { return UGameSim::GameSim ? UGameSim::GameSim->MouseX : 0; }

int32_t PointerY() { return UGameSim::GameSim ? UGameSim::GameSim->MouseY : 0; }

bool LeftHeld() { return UMain::Main && (UMain::Main->HeldButtons & 0x1u) != 0; }

int32_t FrameNumber() {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos ? world->RenderInfos->FrameNumber : 0;
}

bool CtrlHeld() {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->RenderInfos && world->RenderInfos->CtrlDown;
}

int32_t FormX(const TZulDxComponent& widget) { return widget.Form ? widget.Form->X : 0; }

int32_t FormY(const TZulDxComponent& widget) { return widget.Form ? widget.Form->Y : 0; }

// Unlike the helpers above, this has no neutral answer to give, so it throws and relies on the
// guard in TZulDxComponent::Draw to end that one widget's draw.
TGameSim& ExportWorld() {
    if (!UGameSim::GameSim) throw std::runtime_error("No world root to export the widget");
    return *UGameSim::GameSim;
}

// With the form at X 100 and the knob at Left 20, a press at x 125 gives grabX 5. Left and Top are
// used as they stand, so the anchor and the run-time offset play no part here.
void GrabPoint(const TZulDxComponent& knob, int32_t x, int32_t y, int32_t& grabX, int32_t& grabY) {
    grabX = x - (FormX(knob) + knob.Left);
    grabY = y - (FormY(knob) + knob.Top);
}

} // namespace UZulDxComponents

using namespace UZulDxComponents;

namespace {

// A widget of the class read from the object under the cursor.
template <class T> std::unique_ptr<TZulDxComponent> MakeWidget(TLayoutCursor cursor) {
    // Gives every widget class the same plain function signature, so that ParseObject can keep the
    // makers in one table.
    return std::make_unique<T>(cursor);
}

} // namespace

// ---- TZulDxComponent -------------------------------------------------------------------------

TZulDxComponent::TZulDxComponent() = default;
TZulDxComponent::~TZulDxComponent() = default;

bool TZulDxComponent::IsInGameState() const { return UGameStatesHandler::GameStates().IsInState(GameState); }

// A hidden widget returns before DrawClass, so whatever its class does while drawing, events
// included, does not happen either. The guard is per widget: one that throws does not stop the
// rest of the draw pass.
void TZulDxComponent::Draw(TListThings* list) {
    if (!Visible) return;
    UProfiler::GuardedCall(
        "TZulDxComponent.Draw", [&] { DrawClass(list); }, 2,
        [&]() -> TLogValues { return {"Class:", ClassName(), "Component:", Name}; });
}

void TZulDxComponent::SetHint(const std::string& text) {
    // Localising comes before the split, so a single "$" text can supply both parts. "Save|Writes
    // the game" gives Hint "Save" and SubHint "Writes the game"; a third field would be dropped.
    const std::string hint = !text.empty() && text[0] == '$' ? ULocalize::Localize(text) : text;
    if (ZUProcUtils::CountFields(hint, '|') >= 2) {
        Hint = ZUProcUtils::GetField(hint, 1, '|', 0);
        SubHint = ZUProcUtils::GetField(hint, 2, '|', 0);
    } else {
        Hint = hint;
        SubHint.clear();
    }
}

void TZulDxComponent::SetSubHint(const std::string& text) {
    SubHint = !text.empty() && text[0] == '$' ? ULocalize::Localize(text) : text;
}

void TZulDxComponent::SetForm(TZulMainForm* form) {
    if (!form) return;
    Form = form;
    // The form's name is searched for anywhere in the widget's name, which makes a repeated call
    // harmless. "Ok" on the form "Menu" becomes "Menu.Ok", while "MenuTitle" stays as it is.
    if (Name.find(form->Name) == std::string::npos) Name = form->Name + "." + Name;
}

void TZulDxComponent::ShowHint(TListThings* list, const std::string& text) {
    if (!UGameSim::GameSim) return;
    std::vector<std::string> lines = UPlatFiles::SplitLines(text);
    UGameSim::GameSim->ExportToolTip(list, lines, true);
}

// Left and Top are distances from the anchor point, not final positions. Without a form the whole
// view is the parent.
void TZulDxComponent::UpdatePosition() {
    // 1: the parent's size.
    const int32_t pw = Form ? Form->Width : ViewWidth();
    const int32_t ph = Form ? Form->Height : ViewHeight();
    // 2: by the anchor's column and row.
    const int32_t column = Anchor % 3, row = Anchor / 3;
    // In a parent 800 wide, a widget with Left 10 and Width 100 gets X 10 in column 0, 400 + 10 -
    // 50 = 360 in column 1 and 800 + 10 - 100 = 710 in column 2; a right-anchored widget therefore
    // needs a negative Left to keep a margin.
    if (column == 0) X = Left;
    else if (column == 1) X = pw / 2 + Left - Width / 2;
    else X = pw + Left - Width;
    if (row == 0) Y = Top;
    else if (row == 1) Y = ph / 2 + Top - Height / 2;
    else Y = ph + Top - Height;
    // 3: the run-time offset; the form's place for a widget at its own depth.
    X += OffsetX;
    Y += OffsetY;
    // With LevelOffset 0 the result stays relative to the form. Otherwise the form's X and Y are
    // added, so they must already be up to date when this runs.
    if (Form && LevelOffset != 0) {
        X += Form->X;
        Y += Form->Y;
    }
}

void TZulDxComponent::ReadObject(TLayoutCursor cursor,
                                 const std::function<void(const std::string&, const std::string&)>& readKey) {
    const std::vector<std::string>& lines = cursor.Lines;
    // A reference into the caller's counter: moving it here moves the list's CurrentLine too,
    // which is how ParseObject learns where the object ended.
    int32_t& at = cursor.Line;
    if (at < 0 || at >= int32_t(lines.size())) return;
    const std::string head = ZUProcUtils::Trim(lines[size_t(at)]);
    const size_t blank = head.find(' ');
    const size_t colon = head.find(':');
    // "object OkBtn: TZulButtonD" gives the name "OkBtn". When no blank stands before the colon,
    // the name is left unchanged.
    if (blank != std::string::npos && blank < colon) Name = ZUProcUtils::Trim(head.substr(blank + 1, colon - blank - 1));
    for (++at; at < int32_t(lines.size()); ++at) {
        const std::string line = ZUProcUtils::Trim(lines[size_t(at)]);
        // The cursor stays on this line without using it up, because it is usually the next
        // object's head and the caller still has to read it.
        if (line.find(':') != std::string::npos) return;
        const size_t equal = line.find('=');
        // Lines without "=", such as a closing "end", are passed over and do not end the object.
        if (equal == std::string::npos) continue;
        // Only the key is lowered; the value keeps its case, which StrToAnchor and LayoutBool
        // depend on.
        readKey(LowerAscii(GetKeyPart(line, '=')), GetValuePart(line, '='));
    }
}

// Returning false lets a class try the shared keys or its own next. A value that is no number
// still counts as read and sets the field to 0.
bool TZulDxComponent::ReadPlacementKey(const std::string& key, const std::string& value) {
    if (key == "top") Top = LenientInt(value);
    else if (key == "left") Left = LenientInt(value);
    else if (key == "width") Width = LenientInt(value);
    else if (key == "height") Height = LenientInt(value);
    else return false;
    return true;
}

bool TZulDxComponent::ReadSharedKey(const std::string& key, const std::string& value) {
    if (key == "datasetidx") DataSetIdx = LenientInt(value);
    else if (key == "leveloffset") LevelOffset = LenientInt(value);
    else if (key == "hint") SetHint(value);
    else if (key == "zulanchors") Anchor = StrToAnchor(value);
    else return false;
    return true;
}

// These are plain copies, so a later change to the owner does not reach the part until this is
// called again.
void TZulDxComponent::ShareOwner(TZulDxComponent& part) const {
    part.Form = Form;
    part.UID = UID;
    part.GameState = GameState;
    part.Layer = Layer;
    part.LevelOffset = LevelOffset;
}

// Slot 0, the default, means that no slot is followed, so valid numbers run from 1 to SlotCount -
// 1. The text is written only when it differs, so a caller can redo dependent work on true alone.
bool TZulDxComponent::FollowSlot(std::string& text) const {
    if (DataSetIdx <= 0 || DataSetIdx >= UDataSet::SlotCount || text == UDataSet::DataSet[size_t(DataSetIdx)])
        return false;
    text = UDataSet::DataSet[size_t(DataSetIdx)];
    return true;
}

// ---- TZulDxComponentList ---------------------------------------------------------------------

TZulDxComponentList::TZulDxComponentList(TFrontEnd* frontEnd, int32_t viewWidth, const std::string& folder)
    : FrontEnd(frontEnd) {
    std::string base = folder;
    ZUProcUtils::IncludeTrailingBackslash(base);
    const std::vector<std::string> files = UPlatFiles::SplitLines(ZUProcUtils::ListFiles(base + "*.dfm", false));
    int32_t loaded = 0;
    for (const std::string& file : files) {
        // Width variants carry "@" in their names. dfmLoadFrontEnd picks the right one in place of
        // its base file, so loading them here as well would make the same widgets twice.
        if (file.find('@') != std::string::npos) continue;
        if (dfmLoadFrontEnd(file, viewWidth)) ++loaded;
    }
    // The second number counts the variants too: two base files and one variant report 2 loaded
    // from 3.
    UProfiler::WriteLog({"TZulDxComponentList.Create ", loaded, " frontend definitions loaded, from",
                         int32_t(files.size()), " frontend files."},
                        0);
}

// The result turns true only after the last line, so an empty file or a fault on the way leaves it
// false. An object that fails inside ParseObject is caught there, and the file still counts as
// loaded.
bool TZulDxComponentList::dfmLoadFrontEnd(const std::string& file, int32_t viewWidth) {
    bool read = false;
    std::vector<std::string> lines;
    UProfiler::GuardedCall(
        "TZulDxComponentList.dfmLoadFrontEnd",
        [&] {
            const size_t slash = file.find_last_of('/');
            const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
            const std::string variant = dir + ZUProcUtils::ExtractFileTitle(file) + "@" +
                                        std::to_string(UMediaCatalog::LayoutWidth(viewWidth)) + ".dfm";
            const std::string path = UPlatFiles::FileExists(variant) ? variant : file;
            CurrentLine = -1;
            UPlatFiles::ReadLines(path, lines);
            if (lines.empty()) {
                UProfiler::WriteLog({"TZulDxComponentList.dfmLoadFrontEnd", "Incorrect File:", file}, 2);
                return;
            }
            Lines = &lines;
            while (CurrentLine + 1 < int32_t(lines.size())) {
                ++CurrentLine;
                if (IsObjectLine(ZUProcUtils::Trim(lines[size_t(CurrentLine)]))) ParseObject(path);
            }
            read = true;
        },
        2);
    // Lines points at a local vector, so it must be cleared before returning. Standing outside the
    // guarded call, this also runs after a fault.
    Lines = nullptr;
    return read;
}

bool TZulDxComponentList::ParseObject(const std::string& fileName) {
    if (!Lines || CurrentLine < 0 || CurrentLine >= int32_t(Lines->size())) return false;
    const std::vector<std::string>& lines = *Lines;
    const std::string objectLine = ZUProcUtils::Trim(lines[size_t(CurrentLine)]);
    const std::string word = LowerAscii(GetValuePart(objectLine, ':'));
    const char* tag = "";
    bool made = false;
    const bool ok = UProfiler::GuardedCall(
        "TZulDxComponentList.ParseObject",
        [&] {
            TLayoutCursor cursor{lines, CurrentLine};
            // Only the first nine characters are compared, so any class word starting with
            // "tmainform" makes a form, whereas the other classes must match in full.
            if (word.compare(0, 9, "tmainform") == 0) {
                tag = "ZUL MAIN FORM";
                auto form = std::make_unique<TZulMainForm>(cursor);
                // Widgets read from here on take this index as their FormIndex through AddWidget,
                // until the next form replaces it.
                CurrentForm = Add(std::move(form));
                made = true;
            } else if (word == "tzuldxformdatad") {
                tag = "ZUL DX FORM DATA";
                auto* form = CurrentForm >= 0 && CurrentForm < Count() ? dynamic_cast<TZulMainForm*>(Get(CurrentForm))
                                                                       : nullptr;
                // Form data without a current form is ignored. The cursor has not moved, so made
                // has to stay false.
                if (!form) return;
                // Has to come before the loop below, which copies the values read here to the
                // form's widgets.
                form->ReadFormData(cursor);
                made = true;
                UFrontEnd::BindFrontEndKind(ZUProcUtils::UpperAsciiText(form->Name), form->UID);
                // Reaches only widgets already in the list, so the form data object must stand
                // after the form's widgets in the file. Until this has run, they have no Form and
                // their names lack the form's prefix.
                for (const auto& widget : FItems) {
                    if (widget->FormIndex != CurrentForm) continue;
                    widget->UID = form->UID;
                    widget->GameState = form->GameState;
                    widget->Layer = form->Layer;
                    widget->Thing = form->Thing;
                    // The form can match its own index, and it must not become its own parent.
                    if (widget.get() != form) widget->SetForm(form);
                }
            } else {
                // The widget classes read from their own object lines.
                using TMaker = std::unique_ptr<TZulDxComponent> (*)(TLayoutCursor);
                struct TFactoryRow {
                    const char* Word;
                    const char* Tag;
                    TMaker Make;
                };
                // The words are in lower case because the class word was lowered before the
                // comparison; a new widget class needs a row here to be read from a layout file.
                static const TFactoryRow rows[] = {
                    {"tzulimaged", "ZUL IMAGE", &MakeWidget<TZulImage>},
                    {"tzullabeld", "ZUL LABEL", &MakeWidget<TZulLabel>},
                    {"tzulbuttond", "ZUL BUTTON", &MakeWidget<TZulGraphicButton>},
                    {"tzuleditboxd", "ZUL EDIT BOX", &MakeWidget<TZulEditBox>},
                    {"tzulscrollbard", "ZUL SCROLL BAR", &MakeWidget<TZulScrollBar>},
                    {"tzulgripbard", "ZUL GRIP BAR", &MakeWidget<TZulGripBar>},
                    {"tzulstringgridd", "ZUL STRING GRID", &MakeWidget<TZulStringGrid>},
                    {"tzulradiogroupd", "ZUL RADIO GROUP", &MakeWidget<TZulRadioGroup>},
                    {"tzulcheckboxd", "ZUL CHECKBOX", &MakeWidget<TZulCheckBox>},
                    {"tzultrackbard", "ZUL TRACK BAR", &MakeWidget<TZulTrackBar>},
                    {"tzulcomboboxd", "ZUL COMBOBOX", &MakeWidget<TZulComboBox>},
                    {"tzulchartd", "ZUL CHART", &MakeWidget<TZulChart>},
                };
                // A class word found in no row makes nothing and is no error: made stays false,
                // and the file loop skips the object's key lines because they are not object
                // lines.
                for (const TFactoryRow& row : rows) {
                    if (word != row.Word) continue;
                    // Set before the maker runs, so that the log names the class if reading it
                    // throws.
                    tag = row.Tag;
                    AddWidget(row.Make(cursor));
                    made = true;
                    break;
                }
            }
        },
        2, [&]() -> TLogValues { return {fileName + " " + objectLine + " " + tag}; });
    // Only a reader that finished has left the cursor on the line after its object. Stepping back
    // after an unknown class, where the cursor never moved, would make the file loop read the same
    // object line forever.
    if (made) --CurrentLine;
    return ok;
}

TZulDxComponent* TZulDxComponentList::GetComponentByName(const std::string& name, bool report) const {
    const std::string wanted = LowerAscii(name);
    for (const auto& widget : FItems)
        if (LowerAscii(widget->Name) == wanted) return widget.get();
    if (report) UProfiler::WriteLog({"TZulDxComponentList.GetComponentByName", "Could not Find:", name}, 2);
    return nullptr;
}

TZulMainForm* TZulDxComponentList::GetFormByUID(int32_t uid) const {
    for (const auto& widget : FItems)
        if (auto* form = dynamic_cast<TZulMainForm*>(widget.get()); form && form->UID == uid) return form;
    return nullptr;
}

void TZulDxComponentList::DrawAll(TListThings* list) {
    // Last frame's elements are gone with last frame's list.
    for (const auto& widget : FItems) widget->Thing = nullptr;
    // This is a separate pass after the clearing one, so a widget skipped below ends up with a
    // null Thing and not a pointer from the last frame. The loop walks FItems itself, so nothing
    // called from Draw may add or remove widgets.
    for (const auto& widget : FItems) {
        if (!widget->IsInGameState()) continue;
        if (widget->Visible)
            if (auto* button = dynamic_cast<TZulGraphicButton*>(widget.get())) button->StoreHoverTag();
        widget->Draw(list);
    }
}

void TZulDxComponentList::AddWidget(std::unique_ptr<TZulDxComponent> widget) {
    // Without a current form the widget keeps the FormIndex it was made with.
    if (CurrentForm >= 0) widget->FormIndex = CurrentForm;
    Add(std::move(widget));
}

TZulTrackBar* TZulDxComponentList::GetOverTrackBar() const {
    // Only a bar that is drawn can be under the pointer.
    for (const auto& widget : FItems)
        if (auto* bar = dynamic_cast<TZulTrackBar*>(widget.get());
            bar && bar->Visible && bar->IsInGameState() && bar->PointerTest())
            return bar;
    return nullptr;
}

TZulEditBox* TZulDxComponentList::GetFocusedEditBox() const {
    for (const auto& widget : FItems)
        if (auto* box = dynamic_cast<TZulEditBox*>(widget.get()); box && box->Focused) return box;
    return nullptr;
}

void TZulDxComponentList::ClearEditFocus() {
    // At most one box has the focus; every one is cleared all the same.
    for (const auto& widget : FItems)
        if (auto* box = dynamic_cast<TZulEditBox*>(widget.get())) box->Focused = false;
}

// FormIndex and CurrentForm are positions in this list, so taking a widget out shifts those behind
// it. Removing entry 3 turns a FormIndex of 5 into 4, while 2 stays. The widget is matched by
// address alone and is not looked into.
bool TZulDxComponentList::Remove(TZulDxComponent* widget) {
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == widget) {
            // Widgets read after it keep pointing at their forms' indices.
            for (const auto& other : FItems)
                if (other->FormIndex > i) --other->FormIndex;
            // When the current form itself goes, no form is current, so widgets read later are not
            // attached to whatever moved into its place.
            if (CurrentForm > i) --CurrentForm;
            else if (CurrentForm == i) CurrentForm = -1;
            // Comes last because it frees the widget; the caller's pointer must not be used after
            // this returns true.
            Delete(i);
            return true;
        }
    return false;
}
