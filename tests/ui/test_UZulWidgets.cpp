// The widgets of the layouts read from a layout file and drawn into the
// frame's display list, with the mouse through the main window's events:
// the edit box, the scroll and grip bars, the string grid, the radio group,
// the check box, the track bar, the combo box and the pie chart.
#include "ui/WidgetTest.h"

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
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The form's place on the screen: its widgets' positions are relative to it.
constexpr int32_t FormLeft = 100, FormTop = 50, FormUID = 50580;

// One widget object of the class word with its key lines.
std::string Object(const std::string& name, const std::string& word, const std::vector<std::string>& keys) {
    std::string text = "  object " + name + ": " + word + "\r\n";
    for (const std::string& key : keys) text += "    " + key + "\r\n";
    return text + "  end\r\n";
}

class ZulWidgetKindsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Pictures.Sizes = {{"Back.png", {500, 400}},   {"Edit.png", {120, 20}},   {"Arrow.png", {16, 16}},
                          {"Thumb.png", {16, 20}},    {"Cell.png", {80, 30}},    {"Head.png", {64, 24}},
                          {"Pic.png", {20, 10}},      {"Rb.png", {16, 16}},      {"RbOn.png", {16, 16}},
                          {"Cb.png", {16, 16}},       {"CbOn.png", {16, 16}},    {"Track.png", {210, 20}},
                          {"Knob.png", {10, 20}},     {"CbTop.png", {100, 20}},  {"CbRow.png", {100, 20}},
                          {"CbDown.png", {16, 20}},   {"CbGrey.png", {16, 20}},  {"CbUp.png", {16, 20}},
                          {"CbSel.png", {100, 20}}};
        States.ToState(stYesNoDialog);
    }
    void TearDown() override {
        FrontEnd.Widgets.reset();
        UPlatWindow::SetClipboardText("");
        WidgetTest::TearDown();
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
        World->MouseX = Infos.MouseX = x;
        World->MouseY = Infos.MouseY = y;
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
        return LinesSaying(Log(), text);
    }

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

// ---- String grid ------------------------------------------------------------------------

TEST_F(ZulWidgetKindsTest, AGridFillsItsCellsRowByRowFromItsSlotAndRebuildsOnlyOnANewText) {
    Load(Object("sgTable", "TZulStringGridD",
                {"Left = 10", "Top = 20", "Width = 240", "Height = 60", "ColCount = 3", "RowCount = 2",
                 "DataSetIdx = 12", "FontColor = '255|0|0|255'", "BgTexture = 'Cell.png'",
                 "BgHeadTexture = 'Head.png'"}));
    TZulStringGrid* grid = Widget<TZulStringGrid>("sgTable");
    ASSERT_TRUE(grid);
    // The first picture fixes the cells' size; the header picture of
    // another size is logged and used anyway.
    EXPECT_EQ(grid->DefaultColWidth, 80);
    EXPECT_EQ(grid->DefaultRowHeight, 30);
    EXPECT_EQ(grid->BgHeadTexture, "Head.png");
    EXPECT_TRUE(grid->Textured);
    EXPECT_EQ(LogSays("TZulStringGrid.SetBgHeadTexture Incorrect Image Size !").size(), 1u) << LogText();

    UDataSet::DataSet[12] = "a\r\nb\r\nc\r\nd\r\n@Pic.png|A picture\r\n@@Pic.png";
    Draw();
    ASSERT_EQ(grid->Cells.size(), 2u);
    ASSERT_TRUE(grid->Cells[1][0].Label);
    EXPECT_EQ(grid->Cells[1][0].Label->Caption, "d");
    EXPECT_EQ(grid->Cells[0][2].Label->Caption, "c");
    for (int32_t column : {1, 2}) {
        const TZulSGCellule& cell = grid->Cells[1][size_t(column)];
        ASSERT_TRUE(cell.Image) << column;
        EXPECT_EQ(cell.Image->Image, "Pic.png") << column;
    }
    EXPECT_EQ(grid->Cells[1][1].Hint, "A picture");
    EXPECT_EQ(grid->Cells[1][1].Image->Hint, "A picture");

    // The vertical lines at each column's start, in the font's colour.
    for (int32_t x : {10, 90, 170, 250})
        EXPECT_EQ(Lines("&LineTo& (0,0) p=" + std::to_string(x) + ",20," + std::to_string(x) +
                        ",80,255,0,0,255,1").size(),
                  1u)
            << x << ::testing::PrintToString(Dump());
    // The header cells (row 0, column 0) on the header picture.
    EXPECT_EQ(Lines("Head.png (10,20)").size(), 1u);
    EXPECT_EQ(Lines("Cell.png (90,50)").size(), 1u);
    EXPECT_EQ(Lines("Head.png (10,50)").size(), 1u);

    // The same text again builds nothing; a text short of a line a cell
    // leaves the content, new UIDs aside.
    const int32_t uid = grid->Cells[0][0].UID;
    Draw();
    EXPECT_EQ(grid->Cells[0][0].UID, uid);
    UDataSet::DataSet[12] = "1\r\n2\r\n3\r\n4\r\n5";
    Draw();
    EXPECT_NE(grid->Cells[0][0].UID, uid);
    EXPECT_EQ(grid->Cells[1][0].Label->Caption, "d");
    const int32_t rebuilt = grid->Cells[0][0].UID;
    Draw();
    EXPECT_EQ(grid->Cells[0][0].UID, rebuilt);

    // Without grid lines none is drawn.
    grid->GridLineWidth = 0;
    Draw();
    EXPECT_TRUE(Lines("&LineTo&").empty());
}

TEST_F(ZulWidgetKindsTest, AHeldPressOnATextCellClicksOnceAndPressesEveryFrame) {
    Load(Object("sgPlain", "TZulStringGridD",
                {"Headers = False", "ColCount = 2", "RowCount = 1", "BgTexture = 'Cell.png'", "Text = 'one'"}));
    TZulStringGrid* grid = Widget<TZulStringGrid>("sgPlain");
    ASSERT_TRUE(grid && grid->Textured);
    grid->Text = "one\r\ntwo";
    grid->BuildCells();
    TZulSGCellule& cell = grid->Cells[0][1];
    int clicks = 0, presses = 0, idles = 0;
    cell.OnClick = [&](TZulDxComponent* sender) {
        EXPECT_EQ(sender, grid);
        ++clicks;
    };
    cell.OnPress = [&](TZulDxComponent*) { ++presses; };
    cell.OnIdle = [&](TZulDxComponent*) { ++idles; };
    Point(cell.UID, FormLeft + 100, FormTop + 5);
    Press();
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 3);
    Release();
    Draw();
    EXPECT_EQ(idles, 1);
    Press();
    Draw();
    EXPECT_EQ(clicks, 2);
}

// ---- Radio group, check box, track bar ---------------------------------------------------

TEST_F(ZulWidgetKindsTest, ARadioGroupLaysItsItemsOutInColumnsAndChecksTheClickedOne) {
    Load(Object("rgChoice", "TZulRadioGroupD",
                {"Left = 20", "Top = 30", "Width = 200", "Height = 100", "Columns = 2", "RbDefaultImg = 'Rb.png'",
                 "RbCheckedImg = 'RbOn.png'", "Items.Strings = (", "  'First: one'", "  'Second'", "  'Third'",
                 "  'Fourth = 4'", "  'Fifth')"}) +
         Object("rgLines", "TZulRadioGroupD",
                {"Items.Strings = (", "  'Alpha'", "  'Beta'", "  'Gamma')"}));
    TZulRadioGroup* group = Widget<TZulRadioGroup>("rgChoice");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Items, (std::vector<std::string>{"First: one", "Second", "Third", "Fourth = 4", "Fifth"}));
    EXPECT_EQ(Widget<TZulRadioGroup>("rgLines")->Items, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    Widget<TZulRadioGroup>("rgLines")->Hide();
    Draw();
    ASSERT_EQ(group->ItemButtons.size(), 5u);
    // 3 rows of 33: item 4 alone in row 2, its button centred in the row.
    TZulGraphicButton* fifth = group->GetItemButton(4);
    EXPECT_EQ(fifth->Top, 30 + (33 - 16) / 2 + 66);
    EXPECT_EQ(fifth->Left, 20);
    EXPECT_EQ(group->GetItemButton(1)->Left, 20 + 100);
    EXPECT_EQ(group->GetItemButton(5), nullptr);
    EXPECT_EQ(group->ItemLabels[1]->Left, 20 + 100 + 16 + 2);

    int clicks = 0;
    group->OnClick = [&](TZulDxComponent* sender) {
        EXPECT_EQ(sender, group);
        ++clicks;
    };
    EXPECT_EQ(group->ItemIndex, 0);
    Click(group->GetItemButton(2)->ButtonUID, FormLeft + 25, FormTop + 70);
    EXPECT_EQ(group->ItemIndex, 2);
    EXPECT_EQ(clicks, 1);
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    // Only item 2 shows its checked picture.
    EXPECT_EQ(Lines("RbOn.png").size(), 1u) << ::testing::PrintToString(Dump());
    EXPECT_EQ(Lines("RbOn.png (20,").size(), 1u);
    EXPECT_EQ(Lines("Rb.png").size(), 4u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(group->GetItemButton(i)->Checked, i == 2) << i;
    group->SetItemIndex(7);
    EXPECT_EQ(group->ItemIndex, 2);
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex, -1);
}

TEST_F(ZulWidgetKindsTest, AGroupWithoutColumnsOrItemsLaysOutAsOneColumn) {
    Load(Object("rgBare", "TZulRadioGroupD", {"Height = 90", "RbDefaultImg = 'Rb.png'"}) +
         Object("rgOne", "TZulRadioGroupD",
                {"Height = 90", "RbDefaultImg = 'Rb.png'", "Items.Strings = (", "'A'", "'B'", "'C')"}));
    Draw();
    TZulRadioGroup* one = Widget<TZulRadioGroup>("rgOne");
    ASSERT_EQ(one->ItemButtons.size(), 3u);
    EXPECT_EQ(one->GetItemButton(2)->Top, (30 - 16) / 2 + 60);
    EXPECT_TRUE(Widget<TZulRadioGroup>("rgBare")->ItemButtons.empty());
}

TEST_F(ZulWidgetKindsTest, ACheckBoxStartsUncheckedAndEveryClickFlipsIt) {
    Load(Object("cbRemember", "TZulCheckBoxD",
                {"Left = 40", "Top = 60", "Width = 150", "CbDefaultImg = 'Cb.png'", "CbCheckedImg = 'CbOn.png'",
                 "Caption = 'Remember me'"}));
    TZulCheckBox* box = Widget<TZulCheckBox>("cbRemember");
    ASSERT_TRUE(box);
    int clicks = 0;
    box->OnClick = [&](TZulDxComponent*) { ++clicks; };
    EXPECT_FALSE(box->Checked);
    Draw();
    EXPECT_EQ(box->CaptionLabel->Left, 40 + 16 + 2);
    Click(box->Box->ButtonUID, FormLeft + 45, FormTop + 65);
    EXPECT_TRUE(box->Checked);
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    EXPECT_EQ(Lines("CbOn.png (40,60)").size(), 1u) << ::testing::PrintToString(Dump());
    Click(box->Box->ButtonUID, FormLeft + 45, FormTop + 65);
    EXPECT_FALSE(box->Checked);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ZulWidgetKindsTest, TrackBarTicksPositionsDragsAndTheWheel) {
    const std::vector<std::string> common = {"Top = 100", "Width = 210", "Height = 20", "TrackBarImage = 'Track.png'",
                                             "CursorDefaultImage = 'Knob.png'", "TickMarks = tmBottomRight",
                                             "PageSize = 5"};
    auto bar = [&](const std::string& name, std::vector<std::string> keys) {
        keys.insert(keys.end(), common.begin(), common.end());
        return Object(name, "TZulTrackBarD", keys);
    };
    Load(bar("tbValue", {"Left = 20", "Frequency = 10"}) + bar("tbRange", {"Left = 250", "Min = 10", "Max = 20"}));
    TZulTrackBar* value = Widget<TZulTrackBar>("tbValue");
    TZulTrackBar* range = Widget<TZulTrackBar>("tbRange");
    ASSERT_TRUE(value && range);
    range->Hide();
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    // Ticks every (210 - 10) div (100 div 10) = 20 pixels from x 5 to 205,
    // 6 pixels high at the bottom.
    auto ticks = [&] {
        std::vector<int32_t> xs;
        for (const std::string& line : Lines("&LineTo&")) xs.push_back(std::stoi(line.substr(line.find("p=") + 2)) - 20);
        return xs;
    };
    std::vector<int32_t> expected;
    for (int32_t x = 5; x <= 205; x += 20) expected.push_back(x);
    EXPECT_EQ(ticks(), expected);
    EXPECT_EQ(Lines("&LineTo& (0,0) p=25,114,25,120,0,0,0,255,1").size(), 1u);
    // Frequency 1 would space them 2 pixels: 5 at least.
    value->Frequency = 1;
    Draw();
    EXPECT_EQ(ticks().size(), 41u);
    EXPECT_EQ(ticks()[1], 10);
    value->Frequency = 0;
    Draw();
    EXPECT_EQ(ticks(), (std::vector<int32_t>{5, 205})); // one tick step over the range
    value->Frequency = 10;

    // SetPosition limits the value; the same value again changes nothing.
    int changes = 0, scrolls = 0;
    value->OnChange = [&](TZulDxComponent*) { ++changes; };
    Form()->OnScroll = [&](TZulDxComponent*) { ++scrolls; };
    value->SetPosition(150);
    EXPECT_EQ(value->Position, 100);
    value->SetPosition(150);
    EXPECT_EQ(changes, 1);
    value->SetPosition(0);
    Draw();
    EXPECT_EQ(value->Cursor->Left, 20);

    // The cursor taken at its left edge (a press on the bar sets the value
    // under the pointer first) and dragged 100 pixels right:
    // round(100 x 100 / 200).
    auto drag = [&](TZulTrackBar& bar, int32_t from, int32_t by) {
        Point(bar.Cursor->ButtonUID, from, FormTop + 110);
        Press();
        Draw();
        Point(bar.Cursor->ButtonUID, from + by, FormTop + 110);
        Draw();
        Release();
        Draw();
    };
    drag(*value, FormLeft + 20, 100);
    EXPECT_EQ(value->Position, 50);
    EXPECT_FALSE(value->Dragging);
    Draw();
    EXPECT_EQ(value->Cursor->Left, 20 + 100);

    // The wheel over the bar moves it by PageSize, elsewhere not at all; the
    // form hears of it either way.
    auto wheel = [&](int32_t x) {
        Point(FormUID, x, FormTop + 110);
        Infos.WheelDelta = 120;
        List.Clear();
        World->PreExport(&List);
    };
    scrolls = 0;
    wheel(FormLeft + 60);
    EXPECT_EQ(value->Position, 55);
    EXPECT_EQ(scrolls, 1);
    wheel(FormLeft + 400);
    EXPECT_EQ(value->Position, 55);
    EXPECT_EQ(Infos.WheelDelta, 0);

    // SetMax lowers a frequency above the range.
    value->Frequency = 25;
    value->SetMax(20);
    EXPECT_EQ(value->Max, 20);
    EXPECT_EQ(value->Frequency, 20);
    EXPECT_EQ(value->Position, 55); // kept until set again

    // A range from 10: the middle of the track is 15.
    value->Hide();
    range->Show();
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    EXPECT_EQ(range->Cursor->Left, 250);
    drag(*range, FormLeft + 250, 100);
    EXPECT_EQ(range->Position, 15);
}

// ---- Combo box and chart -----------------------------------------------------------------

TEST_F(ZulWidgetKindsTest, AComboBoxOpensOnAClickChoosesARowAndClosesWhenLeft) {
    Load(Object("cmbKind", "TZulComboBoxD", {"Left = 30", "Top = 40", "FontColor = '0|0|0|255'"}));
    TZulComboBox* combo = Widget<TZulComboBox>("cmbKind");
    ASSERT_TRUE(combo);
    // Without its textures it says so every frame and draws nothing.
    ClearLog();
    Draw();
    Draw();
    EXPECT_EQ(LogSays("TZulComboBox.Draw Missing Texture definition").size(), 2u) << LogText();
    EXPECT_TRUE(Lines("CbTop").empty());
    combo->SetBgTopTexture("CbTop.png");
    combo->SetBgDropDownTexture("CbRow.png");
    combo->SetDownArrowTexture("CbDown.png");
    combo->SetGrayedDownArrowTexture("CbGrey.png");
    combo->SetUpArrowTexture("CbUp.png");
    combo->SetSelectionTexture("");
    EXPECT_FALSE(combo->Textured);
    combo->SetSelectionTexture("CbSel.png");
    ASSERT_TRUE(combo->Textured);
    EXPECT_EQ(combo->Width, 116);
    EXPECT_EQ(combo->Height, 20);

    auto slave = [&](const std::string& picture) -> const TSlaveThing* {
        for (int32_t i = 0; i < List.Count(); ++i)
            for (int32_t k = 0; k < List.Get(i)->Slaves.Count(); ++k)
                if (List.Get(i)->Slaves.Get(k)->Bitmap == picture) return List.Get(i)->Slaves.Get(k);
        return nullptr;
    };
    // One item: the grey arrow and a top that cannot be clicked; a text
    // wider than the area is cut and ends with ".".
    combo->Items = {"A very long item name here"};
    Draw();
    ASSERT_TRUE(slave("CbGrey.png"));
    ASSERT_TRUE(slave("CbTop.png"));
    EXPECT_FALSE(slave("CbTop.png")->EventHandler);
    const std::vector<std::string> texts = Lines("&Text&");
    ASSERT_EQ(texts.size(), 1u);
    const std::string shown = texts[0].substr(texts[0].find("t0=") + 3, texts[0].find(" t1=") - texts[0].find("t0=") - 3);
    EXPECT_EQ(shown.back(), '.') << shown;
    EXPECT_LT(int32_t(shown.size()) * CharWidth, 100) << shown;
    EXPECT_EQ(shown.substr(0, 6), "A very");

    // Two items: the arrow that opens; a click opens the list.
    combo->Items = {"North", "South"};
    int drops = 0, selects = 0, closes = 0;
    combo->OnDropDown = [&](TZulDxComponent*) { ++drops; };
    combo->OnSelect = [&](TZulDxComponent*) { ++selects; };
    combo->OnCloseUp = [&](TZulDxComponent*) { ++closes; };
    Draw();
    ASSERT_TRUE(slave("CbDown.png"));
    EXPECT_EQ(slave("CbTop.png")->StaticUID, combo->ElementUIDs[0]);
    Click(combo->ElementUIDs[0], FormLeft + 35, FormTop + 45);
    EXPECT_TRUE(combo->DroppedDown);
    EXPECT_EQ(drops, 1);
    ASSERT_TRUE(slave("CbUp.png"));
    EXPECT_EQ(Lines("CbRow.png").size(), 2u);
    // A click on row 2 chooses it and closes the list.
    Click(combo->ElementUIDs[2], FormLeft + 35, FormTop + 85);
    EXPECT_EQ(combo->ItemIndex, 1);
    EXPECT_FALSE(combo->DroppedDown);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(closes, 1);

    // The pointer leaving the open list closes it once.
    Click(combo->ElementUIDs[0], FormLeft + 35, FormTop + 45);
    ASSERT_TRUE(combo->DroppedDown);
    Point(UGameSim::MAINMAP, 900, 700);
    Draw();
    Draw();
    EXPECT_FALSE(combo->DroppedDown);
    EXPECT_EQ(closes, 2);

    // Twenty items, twenty rows of their own UIDs; the one under the
    // pointer highlighted.
    combo->Items.clear();
    for (int32_t i = 0; i < 20; ++i) combo->Items.push_back("Item " + std::to_string(i));
    Click(combo->ElementUIDs[0], FormLeft + 35, FormTop + 45);
    Point(combo->ElementUIDs[20], FormLeft + 35, FormTop + 45 + 20 * 20);
    Draw();
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < List.Count(); ++i)
        for (int32_t k = 0; k < List.Get(i)->Slaves.Count(); ++k)
            if (List.Get(i)->Slaves.Get(k)->Bitmap == "CbRow.png") rows.push_back(List.Get(i)->Slaves.Get(k)->StaticUID);
    EXPECT_EQ(rows, std::vector<int32_t>(combo->ElementUIDs.begin() + 1, combo->ElementUIDs.end()));
    ASSERT_TRUE(slave("CbSel.png"));
    EXPECT_EQ(slave("CbSel.png")->StaticUID, combo->ElementUIDs[20]);
    EXPECT_EQ(slave("CbSel.png")->Y, 40 + 20 * 20);
}

TEST_F(ZulWidgetKindsTest, AChartSortsItsSectorsAndNamesTheOneUnderThePointer) {
    Load(Object("chShares", "TZulChartD",
                {"Left = 10", "Top = 20", "Width = 100", "Height = 100", "DataSetIdx = 30", "EdgeWidth = 0"}));
    TZulChart* chart = Widget<TZulChart>("chShares");
    ASSERT_TRUE(chart);
    UDataSet::DataSet[30] = "50*255|0|0|255*k1\r\n30*0|255|0|255*k2\r\n20\r\n0*0|0|255|255*k3\r\nmany*1|1|1|1*k4";
    Point(UGameSim::MAINMAP, 0, 0);
    Draw();
    ASSERT_EQ(chart->ChartItems.Count(), 3);
    EXPECT_EQ(chart->Radius, 50);
    const std::vector<std::pair<int32_t, std::string>> sectors = {{20, ""}, {30, "k2"}, {50, "k1"}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(chart->ChartItems.Get(i)->Percent, sectors[size_t(i)].first);
        EXPECT_EQ(chart->ChartItems.Get(i)->Hint, sectors[size_t(i)].second);
    }
    EXPECT_EQ(chart->ChartItems.Get(0)->Color, 0xFFFFFFFFu);
    EXPECT_EQ(chart->Sections[1].first, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(chart->Sections[2].second, 0.5f);
    // The pie on the chart's own element at the form's place: radius,
    // triangles, edge width, centre.
    const std::string uid = std::to_string(chart->ChartUID);
    EXPECT_EQ(Lines("U" + uid + " (110,70) NothingBitmap.bmp").size(), 1u) << ::testing::PrintToString(Dump());
    EXPECT_EQ(Lines("&PieChart& (0,0) p=50,32,255,255,255,255,0,50,50").size(), 1u) << ::testing::PrintToString(Dump());

    // atan2(0.48, -0.64) / 2 pi = 0.398: the 30 sector (sums 0.2, 0.5).
    const int32_t cx = FormLeft + 10 + 50, cy = FormTop + 20 + 50;
    Point(chart->ChartUID, cx + 32, cy - 24);
    Draw();
    EXPECT_EQ(Lines("t0=k2").size(), 1u) << ::testing::PrintToString(Dump());
    Point(chart->ChartUID, cx - 20, cy - 15); // f 0.1
    Draw();
    EXPECT_TRUE(Lines("t0=k").empty());
    Point(chart->ChartUID, cx, cy + 25); // f 0.75
    Draw();
    EXPECT_EQ(Lines("t0=k1").size(), 1u);

    // Nothing but zero percents: no element at all.
    UDataSet::DataSet[30] = "0*255|0|0|255*k1\r\n0";
    Draw();
    EXPECT_TRUE(Lines("U" + uid).empty());
}

// ---- Faults --------------------------------------------------------------------------------

TEST_F(ZulWidgetKindsTest, BarsWithoutAWindowFormSaySoAndTakeNoInput) {
    Load("");
    auto grip = std::make_unique<TZulGripBar>();
    auto track = std::make_unique<TZulTrackBar>();
    for (TZulDxComponent* widget : {static_cast<TZulDxComponent*>(grip.get()), static_cast<TZulDxComponent*>(track.get())}) {
        widget->GameState = stYesNoDialog;
        widget->UID = 50590;
        widget->Width = 200;
        widget->Height = 20;
    }
    TZulGripBar* g = grip.get();
    TZulTrackBar* t = track.get();
    FrontEnd.Widgets->Add(std::move(grip));
    FrontEnd.Widgets->Add(std::move(track));
    Point(50590, 50, 10);
    Press();
    ClearLog();
    Draw();
    EXPECT_EQ(LogSays("TZulGripBar.CheckMoves Incorrect Classe Name").size(), 1u) << LogText();
    EXPECT_EQ(LogSays("TZulTrackBar.CheckOver Incorrect Classe Name").size(), 1u) << LogText();
    EXPECT_FALSE(g->Dragging);
    EXPECT_EQ(t->Position, 0);
    Release();

    // A form whose scroll handler fails: the bar logs it and goes on.
    Load(Object("tbFail", "TZulTrackBarD",
                {"Width = 210", "Height = 20", "TrackBarImage = 'Track.png'", "CursorDefaultImage = 'Knob.png'"}));
    Form()->OnScroll = [](TZulDxComponent*) { throw std::runtime_error("no handler"); };
    Draw();
    Point(FormUID, FormLeft + 100, FormTop + 10);
    Press();
    ClearLog();
    Draw();
    EXPECT_EQ(Widget<TZulTrackBar>("tbFail")->Position, 50);
    EXPECT_EQ(LogSays("TZulTrackBar.CheckOver Main Form has no update event? no handler").size(), 1u) << LogText();
}

} // namespace
