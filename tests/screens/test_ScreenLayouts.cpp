// The screen layouts in the real program on the bundled module: the
// start-up reads every layout and definition file, and the yes/no dialog's
// form and icon are drawn while its state is displayed; the icon takes the
// mouse. Once off screen through the main window's events, once in a real
// X11 window with the pointer moved by xdotool.
#include "screens/BundledLayout.h"
#include "support/ScreenTest.h"

#include "platform/UPlatWindow.h"
#include "shell/UMain.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace BundledLayout;

// The dialog's icon at (20, 20).
constexpr int32_t IconX = DialogX + 20 + 5, IconY = DialogY + 20 + 5;
const char* const IconColour = "230,190,40";  // YesNoIcon.png

std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

class ScreenLayoutsTest : public TScreenTest {
protected:
    TZulImage* Icon() {
        TFrontEnd* frontEnd = UFrontEnd::FrontEnd;
        return frontEnd && frontEnd->Widgets
                   ? dynamic_cast<TZulImage*>(frontEnd->Widgets->GetComponentByName("YesNoDialog.imgIcon", false))
                   : nullptr;
    }
};

TEST_F(ScreenLayoutsTest, TheBundledLayoutsLoadAndTheYesNoDialogDrawsAndTakesTheMouse) {
    Start();
    const std::string log = Squeezed(StartLog());
    EXPECT_NE(log.find("TZulDxComponentList.Create 1 frontend definitions loaded, from 1 frontend files."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("TFrontEnd.Create 10 frontend definitions loaded, from 11 frontend files."), std::string::npos)
        << log;
    EXPECT_EQ(log.find("[Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Critical"), std::string::npos) << log;
    // The pictures of the doodad definitions exist.
    EXPECT_EQ(log.find("Unable to find MediaInfo for image: doodad"), std::string::npos) << log;

    // Without its state the dialog is not drawn: the main menu's background
    // shows there.
    Frames(2);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), MenuBackColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(IconX, IconY)), MenuBackColour);

    TZulImage* icon = Icon();
    ASSERT_TRUE(icon);
    int clicks = 0;
    icon->OnClick = [&](TZulDxComponent*) { ++clicks; };
    UGameStatesHandler::GameStates().ToState(stYesNoDialog);
    Frames(2);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), DialogColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(IconX, IconY)), IconColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX - 3, DialogY + 5)), MenuBackColour);

    // Pressed and held three frames, then released: one click.
    Move(IconX, IconY);
    Frames(1);
    ASSERT_EQ(UGameSim::GameSim->HoverUID, icon->ImageUID);
    Press(IconX, IconY);
    Frames(3);
    EXPECT_TRUE(icon->MouseOver);
    EXPECT_EQ(clicks, 1);
    Release(IconX, IconY);
    Frames(1);
    EXPECT_FALSE(icon->MouseOver);
    EXPECT_EQ(clicks, 1);
    icon->OnClick = nullptr;
}

// Run by CTest under xvfb-run with ENGINE_SCREEN_DRIVER=x11.
TEST_F(ScreenLayoutsTest, XvfbTheDialogInARealWindowTakesARealPointer) {
    const char* driver = std::getenv("ENGINE_SCREEN_DRIVER");
    if (!driver || std::string(driver) != "x11" || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a real X11 display (ENGINE_SCREEN_DRIVER=x11 under xvfb-run)";
    Start();
    TZulImage* icon = Icon();
    ASSERT_TRUE(icon);
    int clicks = 0;
    bool heldOver = false;
    icon->OnClick = [&](TZulDxComponent*) { ++clicks; };
    UGameStatesHandler::GameStates().ToState(stYesNoDialog);
    Frames(2);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), DialogColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(IconX, IconY)), IconColour);
    const std::vector<uint32_t> shown = Frame;

    // Without a window manager xdotool places the pointer from the screen's
    // corner: the window goes there.
    UMain::Main->Window->SetPosition(0, 0);
    UMain::Main->ProcessMessages();
    auto xdotool = [&](const std::string& action) {
        std::ostringstream command;
        command << "xdotool search --sync --onlyvisible --pid " << ::getpid() << " \"\" mousemove --window %1 " << IconX << " "
                << IconY << " " << action;
        ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
        // The events reach the window through its message pump.
        for (int i = 0; i < 20; ++i) {
            UMain::Main->ProcessMessages();
            ::usleep(10000);
        }
    };
    xdotool("mousedown 1");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        heldOver = heldOver || icon->MouseOver;
    }
    EXPECT_TRUE(heldOver);
    EXPECT_EQ(clicks, 1);
    xdotool("mouseup 1");
    Frames(2);
    EXPECT_FALSE(icon->MouseOver);
    EXPECT_EQ(clicks, 1);
    icon->OnClick = nullptr;
    // The dialog's pixels are those of the off-screen frame.
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), DialogColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(IconX, IconY)), IconColour);
    EXPECT_EQ(shown.size(), Frame.size());
}

} // namespace
