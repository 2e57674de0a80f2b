// Clicks through the real program on the bundled module, off screen at
// 1024 x 768, on the 1850 game made by make_game: "ContinueGame" enters the
// map, "ToMainMenu" goes back, "EndTurn" saves the orders and hosts the
// turn; closing the window asks through the yes/no dialog's form, whose
// cancel button closes it and whose OK button leaves the program.
#include "screens/BundledLayout.h"
#include "support/ScreenTest.h"
#include "support/TestSupport.h"

#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "shell/UMain.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace BundledLayout;

// MAINMENU.fte: the first slot ("ContinueGame") of the centred panel.
constexpr int32_t ContinueX = 512 - 120 + 30 + 5, ContinueY = 384 - 170 + 40 + 5;
// MAINBAR.fte along the bottom (MainBar.png, 40 high): "EndTurn" in its
// first slot, "ToMainMenu" in its second.
constexpr int32_t BarY = 768 - 40;
constexpr int32_t EndTurnX = 12 + 5, ToMainMenuX = 124 + 5, BarButtonY = BarY + 6 + 5;
inline const char* const MainBarColour = "60,60,70";
// YesNoDialog.dfm: its OK and cancel buttons.
constexpr int32_t OkX = DialogX + 60 + 5, CancelX = DialogX + 220 + 5, DialogButtonY = DialogY + 140 + 5;

class ScreenClicksTest : public TScreenTest {
protected:
    void Click(int32_t x, int32_t y) {
        Move(x, y);
        Frames(1);
        Press(x, y);
        Frames(1);
        Release(x, y);
        Frames(2);
    }
    // The 1850 game, made by make_game beside the running program.
    std::string MakeGame() {
        const fs::path root = fs::path(ModuleFolder()).parent_path();
        const fs::path tool = root / "make_game";
        std::error_code linked;
        if (!fs::exists(tool)) fs::create_hard_link(TestSupport::ProgramDir() + "/make_game", tool, linked);
        if (linked) fs::copy_file(TestSupport::ProgramDir() + "/make_game", tool);
        FILE* out = ::popen(("\"" + tool.string() + "\" 1850 AAA 2>/dev/null").c_str(), "r");
        EXPECT_TRUE(out);
        std::string printed;
        char buffer[512];
        while (out && std::fgets(buffer, sizeof buffer, out)) printed += buffer;
        EXPECT_EQ(out ? ::pclose(out) : -1, 0) << printed;
        while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) printed.pop_back();
        return ModuleFolder() + "/Saves/" + printed;
    }
    // The program on its main menu, the 1850 game its last game played.
    void StartOnTheMenu() {
        Start();
        UGameStatesHandler::GameStates().ToState(stMainMenu);
        const std::string game = MakeGame();
        ASSERT_TRUE(UPlatFiles::FileExists(game)) << game;
        USettings::LastPlayedGame = game;
    }
};

TEST_F(ScreenClicksTest, TheMenuAndTheMainBarDriveTheGameAndClosingAsksFirst) {
    StartOnTheMenu();
    if (HasFatalFailure()) return;
    TGameStatesHandler& states = UGameStatesHandler::GameStates();

    // "ContinueGame": the last game played, on its map.
    Frames(2);
    Click(ContinueX, ContinueY);
    TGameSim& world = *UGameSim::GameSim;
    ASSERT_TRUE(world.CurrentFaction);
    EXPECT_EQ(world.CurrentFaction->GetFactionTag(), "AAA");
    EXPECT_TRUE(states.IsInState(stMilitary));
    EXPECT_FALSE(states.IsInState(stMainMenu));
    EXPECT_EQ(ScreenTest::Rgb(Pixel(700, BarY + 20)), MainBarColour);

    // "ToMainMenu", then back to the map.
    Click(ToMainMenuX, BarButtonY);
    EXPECT_TRUE(states.IsPlainMainMenu());
    EXPECT_EQ(ScreenTest::Rgb(Pixel(2, 2)), MenuBackColour);
    Click(ContinueX, ContinueY);
    EXPECT_TRUE(states.IsInState(stMilitary));

    // "EndTurn": the orders written, the turn hosted over the next frames.
    Click(EndTurnX, BarButtonY);
    EXPECT_TRUE(UPlatFiles::FileExists(world.OrdersFileOf(*world.CurrentFaction)));
    EXPECT_TRUE(world.Host()->Processing);
    for (int32_t frame = 0; frame < 600 && world.Host()->Processing; ++frame) Frames(1);
    EXPECT_FALSE(world.Host()->Processing);

    // Closing the window asks; cancel closes the dialog, OK leaves.
    int32_t action = 0;
    UMain::Main->FormClose(action);
    Frames(2);
    EXPECT_TRUE(states.IsInState(stYesNoDialog));
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), DialogColour);
    Click(CancelX, DialogButtonY);
    EXPECT_FALSE(states.IsInState(stYesNoDialog));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
    UMain::Main->FormClose(action);
    Frames(2);
    Click(OkX, DialogButtonY);
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    EXPECT_TRUE(states.QuitChosen);
    states.QuitChosen = false;
    UPlatApp::ClearTerminateRequest();
    states.ShowYesNoDialog(false);
    states.ToState(stMainMenu);
}

// Run by CTest under xvfb-run with ENGINE_SCREEN_DRIVER=x11: the same
// clicks through a real pointer.
TEST_F(ScreenClicksTest, XvfbARealPointerContinuesTheGameAndEndsTheTurn) {
    const char* driver = std::getenv("ENGINE_SCREEN_DRIVER");
    if (!driver || std::string(driver) != "x11" || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a real X11 display (ENGINE_SCREEN_DRIVER=x11 under xvfb-run)";
    StartOnTheMenu();
    if (HasFatalFailure()) return;
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    // Without a window manager xdotool places the pointer from the screen's
    // corner: the window goes there.
    UMain::Main->Window->SetPosition(0, 0);
    UMain::Main->ProcessMessages();
    Frames(2);
    auto click = [&](int32_t x, int32_t y) {
        std::ostringstream command;
        command << "xdotool search --sync --onlyvisible --pid " << ::getpid() << " \"\" mousemove --window %1 " << x
                << " " << y << " sleep 0.1 click 1";
        ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
        for (int i = 0; i < 20; ++i) {
            UMain::Main->ProcessMessages();
            Frames(1);
            ::usleep(10000);
        }
    };
    click(ContinueX, ContinueY);
    if (HasFatalFailure()) return;
    TGameSim& world = *UGameSim::GameSim;
    ASSERT_TRUE(world.CurrentFaction);
    EXPECT_TRUE(states.IsInState(stMilitary));
    EXPECT_EQ(ScreenTest::Rgb(Pixel(700, BarY + 20)), MainBarColour);
    click(EndTurnX, BarButtonY);
    EXPECT_TRUE(UPlatFiles::FileExists(world.OrdersFileOf(*world.CurrentFaction)));
    EXPECT_TRUE(world.Host()->Processing || world.CurrentTurn > world.FirstTurn);
    for (int32_t frame = 0; frame < 600 && world.Host()->Processing; ++frame) Frames(1);
    states.ToState(stMainMenu);
}

} // namespace
