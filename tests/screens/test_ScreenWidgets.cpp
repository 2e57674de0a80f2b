// The widget kinds in the real program on the bundled module with the
// fixture window "GUIWidgets" (tests/fixtures/Widgets): the edit box takes
// the focus from a click and the characters of the main window's key
// events, the pie chart's sectors are drawn where its hover test finds
// them, the radio group, track bar, scroll bar and combo box answer the
// mouse. Once off screen through the main window's form events, once in a
// real X11 window with the pointer and keys of xdotool.
#include "support/ScreenTest.h"

#include "platform/UPlatWindow.h"
#include "shell/UMain.h"
#include "turn/UGameSim.h"
#include "ui/UDataSet.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulButton.h"
#include "ui/UZulChart.h"
#include "ui/UZulComboBox.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulEditBox.h"
#include "ui/UZulMainForm.h"
#include "ui/UZulRadioGroup.h"
#include "ui/UZulScrollBar.h"
#include "ui/UZulTrackBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Places of the fixture's widgets on the 1024 x 768 view (the window at 0, 0).
constexpr int32_t EditX = 20, EditY = 20;          // edPlain, 160 x 24
constexpr int32_t TrackX = 200, TrackY = 20;       // tbValue0, 210 x 20, cursor 10 x 20
constexpr int32_t ScrollX = 440, ScrollY = 20;     // sbList, 16 x 200
constexpr int32_t RadioX = 200, RadioY = 240;      // rgChoice0, 200 x 100, 2 columns
constexpr int32_t ComboX = 20, ComboY = 170;       // cmbKind, rows of 20
constexpr int32_t ChartX = 800, ChartY = 200;      // chShares' centre, radius 50
const char* const RadioOnColour = "220,120,40";   // tools/make_pictures.py: WRadioOn.png
const char* const TrackCursorColour = "220,200,120"; // WTrackCursor.png
const char* const ScrollCursorColour = "170,170,190"; // WScrollCursor.png

class ScreenWidgetsTest : public TScreenTest {
protected:
    template <class T> T* Widget(const std::string& name) {
        TFrontEnd* frontEnd = UFrontEnd::FrontEnd;
        return frontEnd && frontEnd->Widgets
                   ? dynamic_cast<T*>(frontEnd->Widgets->GetComponentByName("GUIWidgets." + name, false))
                   : nullptr;
    }
    // The window shown with the data its controller would give it: the
    // chart's shares, the scroll model and the combo box's textures and items.
    void ShowWindow() {
        UDataSet::DataSet[1502] =
            "50*255|0|0|255*strChartInfantry\r\n30*0|255|0|255*strChartCavalry\r\n20";
        TZulMainForm* form = UFrontEnd::FrontEnd->Widgets->GetFormByUID(50580);
        form->RowCount = 30;
        form->VisibleRows = 10;
        form->ScrollPos = 0;
        TZulComboBox* combo = Widget<TZulComboBox>("cmbKind");
        combo->SetBgTopTexture("WComboTop.png");
        combo->SetBgDropDownTexture("WComboRow.png");
        combo->SetDownArrowTexture("WComboDown.png");
        combo->SetGrayedDownArrowTexture("WComboGrey.png");
        combo->SetUpArrowTexture("WComboUp.png");
        combo->SetSelectionTexture("WComboSel.png");
        combo->Items = {"Infantry", "Cavalry", "Artillery"};
        combo->ItemIndex = 0;
        UGameStatesHandler::GameStates().ToState(stTutorWin);
        Frames(2);
    }
    // A click: pressed and released where the pointer rests, a frame each.
    void ClickAt(int32_t x, int32_t y) {
        Move(x, y);
        Frames(1);
        Press(x, y);
        Frames(1);
        Release(x, y);
        Frames(1);
    }
    // What both runs leave: the values and the pixels that show them.
    void ExpectFinalState() {
        EXPECT_EQ(Widget<TZulEditBox>("edPlain")->GetText(), "Ab:cdxyz");
        EXPECT_EQ(Widget<TZulTrackBar>("tbValue0")->Position, 55);
        EXPECT_EQ(Widget<TZulRadioGroup>("rgChoice0")->ItemIndex, 2);
        EXPECT_EQ(UFrontEnd::FrontEnd->Widgets->GetFormByUID(50580)->ScrollPos, 17);
        EXPECT_EQ(Widget<TZulComboBox>("cmbKind")->ItemIndex, 1);
        Move(700, 650);
        Frames(2);
        EXPECT_EQ(ScreenTest::Rgb(Pixel(RadioX + 8, RadioY + 33 + (33 - 16) / 2 + 8)), RadioOnColour);
        EXPECT_EQ(ScreenTest::Rgb(Pixel(TrackX + 110 + 5, TrackY + 10)), TrackCursorColour);
        EXPECT_EQ(ScreenTest::Rgb(Pixel(ChartX - 20, ChartY - 15)), "255,255,255");
        EXPECT_EQ(ScreenTest::Rgb(Pixel(ChartX + 15, ChartY - 20)), "0,255,0");
        EXPECT_EQ(ScreenTest::Rgb(Pixel(ChartX, ChartY + 25)), "255,0,0");
        EXPECT_EQ(ScreenTest::Rgb(Pixel(ScrollX + 8, ScrollY + 16 + 126 + 10)), ScrollCursorColour);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            char key = c;
            UMain::Main->Window->Events.OnKeyPress(key);
        }
    }
};

TEST_F(ScreenWidgetsTest, TheWidgetWindowTakesTypingClicksDragsAndDrawsItsChart) {
    Start("Widgets");
    const std::string log = StartLog();
    EXPECT_EQ(log.find("[Error"), std::string::npos) << log;
    ShowWindow();

    // The pie: sectors 20 (white), 30 (green), 50 (red) from the left, going
    // clockwise; half the radius from the centre.
    EXPECT_EQ(ScreenTest::Rgb(Pixel(ChartX - 20, ChartY - 15)), "255,255,255");
    EXPECT_EQ(ScreenTest::Rgb(Pixel(ChartX + 15, ChartY - 20)), "0,255,0");
    EXPECT_EQ(ScreenTest::Rgb(Pixel(ChartX, ChartY + 25)), "255,0,0");
    // The renderer finds the chart under the pointer, inside its disc only.
    TZulChart* chart = Widget<TZulChart>("chShares");
    ASSERT_TRUE(chart);
    Move(ChartX + 32, ChartY - 24);
    Frames(1);
    EXPECT_EQ(UGameSim::GameSim->HoverUID, chart->ChartUID);
    Move(ChartX + 45, ChartY - 45);
    Frames(1);
    EXPECT_NE(UGameSim::GameSim->HoverUID, chart->ChartUID);

    // A click on the box's picture, then typing through the window's keys.
    TZulEditBox* box = Widget<TZulEditBox>("edPlain");
    ASSERT_TRUE(box);
    ClickAt(EditX + 10, EditY + 10);
    EXPECT_TRUE(box->Focused);
    Type("Ab:c d");
    EXPECT_EQ(box->GetText(), "Ab:cd");
    EXPECT_EQ(UDataSet::DataSet[1500], "Ab:cd");
    // Ctrl+V: the Control key's press, then the character it makes.
    UPlatWindow::SetClipboardText("xy z");
    int32_t control = 17;
    UMain::Main->Window->Events.OnKeyDown(control, UPlatWindow::ssCtrl);
    Type("\x16");
    int32_t released = 17;
    UMain::Main->Window->Events.OnKeyUp(released, 0);
    EXPECT_EQ(box->GetText(), "Ab:cdxyz");
    // A release elsewhere ends the entry: the keys go on to the shortcuts.
    ClickAt(700, 650);
    EXPECT_FALSE(box->Focused);
    EXPECT_FALSE(UGameStatesHandler::GameStates().KeyPress('x'));

    // The radio group's item 2 (row 1, column 0), its button checked.
    TZulRadioGroup* radio = Widget<TZulRadioGroup>("rgChoice0");
    ASSERT_TRUE(radio);
    ClickAt(RadioX + 4, RadioY + 33 + 10);
    EXPECT_EQ(radio->ItemIndex, 2);
    Frames(1);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(RadioX + 8, RadioY + 33 + (33 - 16) / 2 + 8)), RadioOnColour);

    // The track bar's cursor taken at its left edge and dragged 100 pixels
    // right, then the wheel over the bar.
    TZulTrackBar* track = Widget<TZulTrackBar>("tbValue0");
    ASSERT_TRUE(track);
    Move(TrackX + 1, TrackY + 10);
    Frames(1);
    Press(TrackX + 1, TrackY + 10);
    for (int32_t x = TrackX + 1; x <= TrackX + 101; x += 5) {
        Move(x, TrackY + 10);
        Frames(1);
    }
    Release(TrackX + 101, TrackY + 10);
    Frames(1);
    EXPECT_EQ(track->Position, 50);
    bool handled = false;
    UMain::Main->Window->Events.OnMouseWheel(0, UPlatWindow::WheelNotch, TrackX + 150, TrackY + 5, handled);
    Frames(1);
    EXPECT_EQ(track->Position, 55);

    // A press on the scroll bar's track: the cursor's centre to the pointer.
    TZulScrollBar* scroll = Widget<TZulScrollBar>("sbList");
    ASSERT_TRUE(scroll);
    Move(ScrollX + 8, ScrollY + 150);
    Frames(1);
    Press(ScrollX + 8, ScrollY + 150);
    Frames(1);
    Release(ScrollX + 8, ScrollY + 150);
    Frames(1);
    EXPECT_EQ(UFrontEnd::FrontEnd->Widgets->GetFormByUID(50580)->ScrollPos, 17);

    // The combo box opened, its second row chosen.
    TZulComboBox* combo = Widget<TZulComboBox>("cmbKind");
    ClickAt(ComboX + 10, ComboY + 10);
    EXPECT_TRUE(combo->DroppedDown);
    ClickAt(ComboX + 10, ComboY + 2 * 20 + 10);
    EXPECT_FALSE(combo->DroppedDown);
    EXPECT_EQ(combo->ItemIndex, 1);
    ExpectFinalState();
}

// Run by CTest under xvfb-run with ENGINE_SCREEN_DRIVER=x11: the same steps
// with the pointer and the keys of xdotool.
TEST_F(ScreenWidgetsTest, XvfbTheWidgetWindowTakesARealPointerAndKeyboard) {
    const char* driver = std::getenv("ENGINE_SCREEN_DRIVER");
    if (!driver || std::string(driver) != "x11" || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a real X11 display (ENGINE_SCREEN_DRIVER=x11 under xvfb-run)";
    Start("Widgets");
    ShowWindow();
    // Without a window manager xdotool places the pointer from the screen's
    // corner: the window goes there.
    UMain::Main->Window->SetPosition(0, 0);
    UMain::Main->ProcessMessages();
    // Each command, then the events pumped and a few frames drawn.
    auto xdotool = [&](const std::string& actions, int32_t frames = 3) {
        std::ostringstream command;
        command << "xdotool search --sync --onlyvisible --pid " << ::getpid() << " \"\" " << actions;
        ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
        for (int32_t i = 0; i < frames; ++i) {
            for (int32_t k = 0; k < 5; ++k) {
                UMain::Main->ProcessMessages();
                ::usleep(4000);
            }
            Frames(1);
        }
    };
    auto at = [](int32_t x, int32_t y) {
        return "mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y);
    };
    // The widgets see the button in the frames they draw: a click held
    // for a few frames, as a hand holds it.
    auto click = [&](int32_t x, int32_t y) {
        xdotool(at(x, y));
        xdotool("mousedown 1");
        xdotool("mouseup 1");
    };

    click(EditX + 10, EditY + 10);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Widget<TZulEditBox>("edPlain")->Focused);
    xdotool("type --delay 20 \"Ab:c d\"");
    EXPECT_EQ(Widget<TZulEditBox>("edPlain")->GetText(), "Ab:cd");
    UPlatWindow::SetClipboardText("xy z");
    // Ctrl+V through the X server's test extension: the keys go to the window
    // under the pointer, with the modifier's state.
    ASSERT_EQ(std::system("xdotool key ctrl+v"), 0);
    xdotool(at(EditX + 20, EditY + 10));
    EXPECT_EQ(Widget<TZulEditBox>("edPlain")->GetText(), "Ab:cdxyz");

    xdotool(at(TrackX + 1, TrackY + 10));
    xdotool("mousedown 1");
    for (int32_t x = TrackX + 6; x <= TrackX + 101; x += 5) xdotool(at(x, TrackY + 10), 1);
    xdotool("mouseup 1");
    EXPECT_EQ(Widget<TZulTrackBar>("tbValue0")->Position, 50);
    xdotool(at(TrackX + 150, TrackY + 5) + " click 4");
    EXPECT_EQ(Widget<TZulTrackBar>("tbValue0")->Position, 55);

    click(RadioX + 4, RadioY + 33 + 10);
    click(ScrollX + 8, ScrollY + 150);
    click(ComboX + 10, ComboY + 10);
    EXPECT_TRUE(Widget<TZulComboBox>("cmbKind")->DroppedDown);
    click(ComboX + 10, ComboY + 2 * 20 + 10);
    ExpectFinalState();
}

} // namespace
