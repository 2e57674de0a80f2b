// The widgets of the layouts read from a layout file and drawn into the
// frame's display list, with the mouse through the main window's events:
// the edit box, the scroll and grip bars, the string grid, the radio group,
// the check box, the track bar, the combo box and the pie chart.
#include "presentation/ExportTestSupport.h"

#include "core/ULocalize.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "shell/UMain.h"
#include "ui/UDataSet.h"
#include "ui/UZulButton.h"
#include "ui/UZulChart.h"
#include "ui/UZulCheckBox.h"
#include "ui/UZulComboBox.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulEditBox.h"
#include "ui/UZulGripBar.h"
#include "ui/UZulImage.h"
#include "ui/UZulLabel.h"
#include "ui/UZulMainForm.h"
#include "ui/UZulRadioGroup.h"
#include "ui/UZulScrollBar.h"
#include "ui/UZulStringGrid.h"
#include "ui/UZulTrackBar.h"
#include "world/UPictureSizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class TWidgetPictures : public TPictureSizes {
public:
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes;
    int32_t GetTileWidth(const std::string& name) override {
        const auto found = Sizes.find(name);
        return found == Sizes.end() ? 0 : found->second.first;
    }
    int32_t GetTileHeight(const std::string& name) override {
        const auto found = Sizes.find(name);
        return found == Sizes.end() ? 0 : found->second.second;
    }
};

// The form's place on the screen: its widgets' positions are relative to it.
constexpr int32_t FormLeft = 100, FormTop = 50, FormUID = 50580;

// One widget object of the class word with its key lines.
std::string Object(const std::string& name, const std::string& word, const std::vector<std::string>& keys) {
    std::string text = "  object " + name + ": " + word + "\r\n";
    for (const std::string& key : keys) text += "    " + key + "\r\n";
    return text + "  end\r\n";
}

class ZulWidgetKindsTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        USettings::FullDebug = true;
        UPictureSizes::Pictures = &Pictures;
        Pictures.Sizes = {{"Back.png", {500, 400}},   {"Edit.png", {120, 20}},   {"Arrow.png", {16, 16}},
                          {"Thumb.png", {16, 20}},    {"Cell.png", {80, 30}},    {"Head.png", {64, 24}},
                          {"Pic.png", {20, 10}},      {"Rb.png", {16, 16}},      {"RbOn.png", {16, 16}},
                          {"Cb.png", {16, 16}},       {"CbOn.png", {16, 16}},    {"Track.png", {210, 20}},
                          {"Knob.png", {10, 20}},     {"CbTop.png", {100, 20}},  {"CbRow.png", {100, 20}},
                          {"CbDown.png", {16, 20}},   {"CbGrey.png", {16, 20}},  {"CbUp.png", {16, 20}},
                          {"CbSel.png", {100, 20}}};
        UMain::Main = &Main;
        States.ToState(stYesNoDialog);
    }
    void TearDown() override {
        UMain::Main = nullptr;
        FrontEnd.Widgets.reset();
        UDataSet::Clear();
        UPictureSizes::Pictures = nullptr;
        UPlatWindow::SetClipboardText("");
        ExportTest::TearDown();
    }
    // The form "GUIWidgets" at (100, 50) holding the widget objects, read
    // into the front end's widget list.
    TZulDxComponentList& Load(const std::string& widgets, const std::string& data = "",
                              const std::string& after = "") {
        const std::string file = "object GUIWidgets: TMainForm\r\n  Left = " + std::to_string(FormLeft) +
                                 "\r\n  Top = " + std::to_string(FormTop) +
                                 "\r\n  Caption = 'GUIWidgets'\r\n  ClientHeight = 400\r\n  ClientWidth = 500\r\n" +
                                 widgets +
                                 "  object FormData: TZulDxFormDataD\r\n    UID = " + std::to_string(FormUID) +
                                 "\r\n    GameState = 'stYesNoDialog'\r\n    BackImage = 'Back.png'\r\n"
                                 "    Layer = 120\r\n" + data + "  end\r\nend\r\n" + after;
        const std::string folder = "FrontEnd" + std::to_string(++Folders);
        Dir.Write(folder + "/Widgets.dfm", file);
        FrontEnd.Widgets = std::make_unique<TZulDxComponentList>(&FrontEnd, 1024, Dir.File(folder));
        return *FrontEnd.Widgets;
    }
    template <class T> T* Widget(const std::string& name) {
        return dynamic_cast<T*>(FrontEnd.Widgets->GetComponentByName("GUIWidgets." + name, false));
    }
    TZulMainForm* Form() { return FrontEnd.Widgets->GetFormByUID(FormUID); }
    // One frame of the draw pass, with the pointer at (x, y) over the
    // element uid.
    void Draw() {
        List.Clear();
        FrontEnd.Widgets->DrawAll(&List);
        ++Infos.FrameNumber;
    }
    void Point(int32_t uid, int32_t x, int32_t y) {
        World->HoverUID = uid;
        World->MouseX = x;
        World->MouseY = y;
    }
    void Press() { Main.FormMouseDown(UPlatWindow::mbLeft, 0, World->MouseX, World->MouseY); }
    void Release() { Main.FormMouseUp(UPlatWindow::mbLeft, 0, World->MouseX, World->MouseY); }
    // A press and a release over the element, one frame each.
    void Click(int32_t uid, int32_t x = 0, int32_t y = 0) {
        Point(uid, x, y);
        Press();
        Draw();
        Release();
        Draw();
    }
    // The dump's lines holding the text.
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : Dump())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    std::vector<std::string> LogSays(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& line : Log()) {
            std::string squeezed;
            for (char c : line)
                if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
            if (squeezed.find(text) != std::string::npos) found.push_back(squeezed);
        }
        return found;
    }

    TWidgetPictures Pictures;
    TMain Main;
    int32_t Folders = 0;
};

// ---- Edit box ----------------------------------------------------------------------------

TEST_F(ZulWidgetKindsTest, EditBoxesFilterTypingByKindPasteAndFollowTheirSlot) {
    Load(Object("edMail", "TZulEditBoxD", {"Image = 'Edit.png'", "EditBoxType = edtEmail", "MaxLength = 20"}) +
         Object("edPlain", "TZulEditBoxD", {"Image = 'Edit.png'", "MaxLength = 5", "DataSetIdx = 428"}) +
         Object("edNone", "TZulEditBoxD", {"Image = 'Edit.png'"}));
    TZulEditBox* mail = Widget<TZulEditBox>("edMail");
    TZulEditBox* plain = Widget<TZulEditBox>("edPlain");
    TZulEditBox* none = Widget<TZulEditBox>("edNone");
    ASSERT_TRUE(mail && plain && none);

    struct TKey {
        TZulEditBox* Box;
        char Ch;
        bool Taken;
        const char* Text;
    };
    const std::vector<TKey> keys = {
        {mail, 'A', true, "a"},      {mail, '@', true, "a@"},       {mail, 'b', true, "a@b"},
        {mail, '.', true, "a@b."},   {mail, '-', true, "a@b.-"},    {mail, '_', true, "a@b.-_"},
        {mail, ' ', false, "a@b.-_"}, {mail, '#', false, "a@b.-_"}, {plain, ':', true, ":"},
        {plain, '?', true, ":?"},    {plain, '\xE9', true, ":?\xE9"}, {plain, ' ', false, ":?\xE9"},
        {plain, '!', false, ":?\xE9"}, {plain, ',', false, ":?\xE9"}, {plain, '/', false, ":?\xE9"},
        {plain, '\b', true, ":?"},   {none, 'a', false, ""},        {none, '\b', false, ""},
    };
    for (const TKey& k : keys) {
        EXPECT_EQ(k.Box->KeyChar(k.Ch, false), k.Taken) << k.Box->Name << " " << int(k.Ch);
        EXPECT_EQ(k.Box->GetText(), k.Text) << k.Box->Name << " " << int(k.Ch);
        // The plain box's slot follows every accepted key.
        EXPECT_EQ(UDataSet::DataSet[428], plain->GetText());
    }

    // Ctrl+V types the clipboard character by character; the key itself
    // answers false.
    plain->SetText("");
    UDataSet::DataSet[428].clear();
    int changes = 0, typed = 0;
    plain->OnChange = [&](TZulDxComponent*) { ++changes; };
    plain->OnKeyChar = [&](TZulEditBox*, char) { ++typed; };
    UPlatWindow::SetClipboardText("ab cd");
    EXPECT_FALSE(plain->KeyChar(22, false)); // Control not held: nothing
    EXPECT_EQ(plain->GetText(), "");
    Infos.CtrlDown = true;
    EXPECT_FALSE(plain->KeyChar(22, false));
    EXPECT_EQ(plain->GetText(), "abcd");
    EXPECT_EQ(UDataSet::DataSet[428], "abcd");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(typed, 4);
    // A full box takes nothing more.
    plain->SetText("abcde");
    EXPECT_FALSE(plain->KeyChar(22, false));
    EXPECT_EQ(plain->GetText(), "abcde");
    EXPECT_EQ(changes, 4);
}

TEST_F(ZulWidgetKindsTest, APasswordBoxShowsBulletsAndAFocusedBoxABlinkingCaret) {
    Load(Object("edPass", "TZulEditBoxD",
                {"Left = 10", "Top = 20", "Image = 'Edit.png'", "EditBoxType = edtPassword", "MaxLength = 8",
                 "PasswordChar = ''"}));
    TZulEditBox* box = Widget<TZulEditBox>("edPass");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->PasswordChar, '\x95'); // an empty key keeps the bullet
    for (char c : std::string("secret")) EXPECT_TRUE(box->KeyChar(c, false));
    EXPECT_EQ(box->GetText(), "secret");
    Infos.FrameNumber = 1;
    Draw();
    EXPECT_EQ(box->Label->Caption, std::string(6, '\x95'));
    // The background is the box's picture on the form's element.
    EXPECT_EQ(Lines("Edit.png (10,20)").size(), 1u);

    // The caret shows and hides every 10 frames while focused.
    box->Focused = true;
    std::string shown;
    for (int32_t frame = 1; frame <= 40; ++frame) {
        Infos.FrameNumber = frame;
        List.Clear();
        FrontEnd.Widgets->DrawAll(&List);
        shown += box->Label->Caption.back() == '|' ? '|' : '.';
    }
    EXPECT_EQ(shown, std::string(9, '.') + std::string(10, '|') + std::string(10, '.') + std::string(10, '|') + ".");
}

TEST_F(ZulWidgetKindsTest, AClickOnTheBoxFocusesItAndTheKeysGoToItUntilAReleaseElsewhere) {
    Load(Object("edName", "TZulEditBoxD", {"Image = 'Edit.png'", "MaxLength = 10"}));
    TZulEditBox* box = Widget<TZulEditBox>("edName");
    ASSERT_TRUE(box);
    Draw();
    EXPECT_FALSE(States.KeyPress('a'));
    Click(box->Background->ButtonUID, FormLeft + 5, FormTop + 5);
    EXPECT_TRUE(box->Focused);
    EXPECT_EQ(FrontEnd.Widgets->GetFocusedEditBox(), box);
    char key = 'H';
    Main.FormKeyPress(key);
    EXPECT_TRUE(States.KeyPress('i'));
    EXPECT_EQ(box->GetText(), "Hi");
    // A refused key goes on to the shortcuts.
    EXPECT_FALSE(States.KeyPress(' '));
    // A release elsewhere ends the entry.
    Click(FormUID, FormLeft + 300, FormTop + 300);
    EXPECT_FALSE(box->Focused);
    EXPECT_FALSE(States.KeyPress('x'));
    EXPECT_EQ(box->GetText(), "Hi");
}

// ---- Scroll bar and grip bar -------------------------------------------------------------

TEST_F(ZulWidgetKindsTest, TheScrollBarFollowsItsFormAndTheTrackAndArrowsMoveIt) {
    const std::vector<std::string> pictures = {"UpArrowDefaultImage = 'Arrow.png'", "DownArrowDefaultImage = 'Arrow.png'",
                                               "CursorDefaultImage = 'Thumb.png'"};
    auto bar = [&](const std::string& name, const std::string& kind, int32_t left) {
        std::vector<std::string> keys = pictures;
        keys.insert(keys.end(), {"Left = " + std::to_string(left), "Top = 10", "Width = 16", "Height = 200"});
        if (!kind.empty()) keys.push_back("Kind = " + kind);
        return Object(name, "TZulScrollBarD", keys);
    };
    Load(bar("sbList", "sbVertical", 400) + bar("sbTypo", "sbVertcal", 430) + bar("sbFlat", "", 460) +
         bar("sbWide", "sbHorizontal", 480));
    TZulScrollBar* list = Widget<TZulScrollBar>("sbList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Kind, 1);
    EXPECT_EQ(Widget<TZulScrollBar>("sbTypo")->Kind, 1);
    EXPECT_EQ(Widget<TZulScrollBar>("sbFlat")->Kind, 0);
    EXPECT_EQ(Widget<TZulScrollBar>("sbWide")->Kind, 0);
    for (const char* other : {"sbTypo", "sbFlat", "sbWide"}) Widget<TZulScrollBar>(other)->Hide();

    TZulMainForm* form = Form();
    form->RowCount = 30;
    form->VisibleRows = 10;
    form->ScrollPos = 10;
    int scrolls = 0, downs = 0, ups = 0;
    form->OnScroll = [&](TZulDxComponent*) { ++scrolls; };
    form->OnScrollDown = [&](TGameSim*) { ++downs; };
    form->OnScrollUp = [&](TGameSim*) { ++ups; };
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    // The cursor's top: Y + 16 + round(148 x 10 / 20).
    const std::string cursor = "U" + std::to_string(list->Cursor->ButtonUID) + " ";
    EXPECT_EQ(Lines(cursor + "(500,150) Thumb.png").size(), 1u) << ::testing::PrintToString(Dump());
    EXPECT_EQ(Lines("U" + std::to_string(list->DownArrow->ButtonUID) + " (500,244) Arrow.png").size(), 1u);

    // A press on the track: the cursor's centre jumps to the pointer.
    Point(FormUID, FormLeft + 405, FormTop + 10 + 150);
    Press();
    Draw();
    EXPECT_EQ(form->ScrollPos, 17); // round((150 - 16 - 10) x 20 / 148)
    EXPECT_EQ(list->Cursor->Top, 10 + 150 - 10);
    EXPECT_EQ(scrolls, 1);
    // Beyond the track's end nothing moves.
    Point(FormUID, FormLeft + 405, FormTop + 10 + 195);
    Draw();
    EXPECT_EQ(form->ScrollPos, 17);
    EXPECT_EQ(list->Cursor->Top, 150);
    Release();
    Draw();
    EXPECT_FALSE(list->Dragging);

    // The arrows raise the form's events once a click.
    Draw();
    Click(list->DownArrow->ButtonUID, FormLeft + 405, FormTop + 200);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    Click(list->UpArrow->ButtonUID, FormLeft + 405, FormTop + 15);
    EXPECT_EQ(ups, 1);

    // A list that fits its page keeps the cursor at the track's start.
    form->RowCount = 8;
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    EXPECT_EQ(list->Cursor->Top, 10 + 16);
}

TEST_F(ZulWidgetKindsTest, AGripBarMovesItsFormAndTheLinkedFormsForGoodWhenReleasedOverIt) {
    const std::string linked = "object GUILinked: TMainForm\r\n  Left = 5\r\n  Top = 6\r\n  Caption = 'GUILinked'\r\n"
                               "  object FormData: TZulDxFormDataD\r\n    UID = 50581\r\n  end\r\nend\r\n";
    Load(Object("gbTitle", "TZulGripBarD", {"Left = 0", "Top = 0", "Width = 500", "Height = 20"}),
         "    LinkedForms = '50581'\r\n", linked);
    TZulMainForm* form = Form();
    TZulMainForm* other = FrontEnd.Widgets->GetFormByUID(50581);
    ASSERT_TRUE(other && Widget<TZulGripBar>("gbTitle"));
    // Dragged 50 right and 20 down in five steps (the form follows one
    // frame behind), released over the bar.
    auto drag = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
        Point(FormUID, x, y);
        Press();
        Draw();
        for (int32_t step = 1; step <= 5; ++step) {
            Point(FormUID, x + dx * step / 5, y + dy * step / 5);
            Draw();
        }
    };
    drag(FormLeft + 50, FormTop + 10, 50, 20);
    EXPECT_EQ(form->OffsetX, 50);
    EXPECT_EQ(form->OffsetY, 20);
    EXPECT_EQ(form->Left, FormLeft);
    Release();
    Draw();
    EXPECT_EQ(form->Left, FormLeft + 50);
    EXPECT_EQ(form->Top, FormTop + 20);
    EXPECT_EQ(form->OffsetX, 0);
    EXPECT_EQ(other->Left, FormLeft + 50);
    EXPECT_EQ(other->Top, FormTop + 20);

    // Released off the bar: displaced until the pointer rests on it.
    drag(FormLeft + 60, FormTop + 30, 10, 5);
    Point(UGameSim::MAINMAP, 900, 700);
    Release();
    Draw();
    EXPECT_EQ(form->OffsetX, 10);
    EXPECT_EQ(form->Left, FormLeft + 50);
    Point(FormUID, FormLeft + 75, FormTop + 35);
    Draw();
    EXPECT_EQ(form->Left, FormLeft + 60);
    EXPECT_EQ(form->Top, FormTop + 25);
    EXPECT_EQ(form->OffsetX, 0);
    EXPECT_EQ(other->Left, FormLeft + 60);
}

} // namespace
