// The interface buttons and the widget buttons and labels in the real
// program on the bundled module, off screen at 1024 x 768: the main menu's
// tiled background, its panel and its six buttons with their hover and
// pressed looks; the yes/no dialog's question and its cancel button, which
// closes the dialog; the map screen of the 1850 game that make_game made,
// continued from the main menu: the regions' pictures and the main bar.
#include "screens/BundledLayout.h"
#include "support/ScreenTest.h"
#include "support/TestSupport.h"

#include "core/UGameRecords.h"
#include "settings/USettings.h"

#include "shell/UMain.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"
#include "ui/UZulButton.h"
#include "ui/UZulDxComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// tools/make_pictures.py: the colours of the pictures; a button's over look
// is its colour 40 % of the way to white, its down look 60 % of it.
const char* const PanelColour = "90,70,50";
struct TMenuButton {
    const char* Action;
    const char* Colour;
};
const TMenuButton MenuButtons[] = {{"ContinueGame", "150,60,40"}, {"LoadGame", "60,120,60"},
                                   {"NewGame", "50,90,150"},      {"GeneralOptions", "130,110,40"},
                                   {"Credits", "110,60,130"},     {"QuitGame", "120,40,40"}};
// MAINMENU.fte: the 240 x 340 panel centred, its slots 50 pixels apart from
// (30, 40).
constexpr int32_t PanelX = 512 - 120, PanelY = 384 - 170;
constexpr int32_t SlotX = PanelX + 30, SlotY = PanelY + 40;
// YesNoDialog.dfm: the dialog's question at (70, 30) 300 x 60, its cancel
// button at (220, 140).
using namespace BundledLayout;

class ScreenButtonsTest : public TScreenTest {};

TEST_F(ScreenButtonsTest, TheMainMenuShowsItsBackgroundPanelAndButtonsWithTheirLooks) {
    Start();
    UGameStatesHandler::GameStates().ToState(stMainMenu);
    Frames(2);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(2, 2)), MenuBackColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(1000, 740)), MenuBackColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(PanelX + 10, PanelY + 10)), PanelColour);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(ScreenTest::Rgb(Pixel(SlotX + 5, SlotY + 50 * i + 5)), MenuButtons[i].Colour)
            << MenuButtons[i].Action;
    // Each button's caption is drawn inside it.
    bool captionDrawn = false;
    for (int32_t x = SlotX + 40; x < SlotX + 140; ++x)
        captionDrawn = captionDrawn || ScreenTest::Rgb(Pixel(x, SlotY + 20)) != MenuButtons[0].Colour;
    EXPECT_TRUE(captionDrawn);

    // The pointer on "ContinueGame": its over look; pressed: its down look.
    Move(SlotX + 5, SlotY + 5);
    Frames(2);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(SlotX + 5, SlotY + 5)), "192,138,126");
    Press(SlotX + 5, SlotY + 5);
    Frames(1);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(SlotX + 5, SlotY + 5)), "90,36,24");
    Release(SlotX + 500, SlotY + 400);
    Frames(1);
    UGameStatesHandler::GameStates().OutState(stMainMenu);
}

TEST_F(ScreenButtonsTest, TheDialogShowsItsQuestionAndItsCancelButtonClosesIt) {
    Start();
    UGameStatesHandler::GameStates().ToState(stYesNoDialog);
    Frames(2);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), DialogColour);
    int32_t textPixels = 0;
    for (int32_t y = DialogY + 30; y < DialogY + 90; ++y)
        for (int32_t x = DialogX + 70; x < DialogX + 370; ++x)
            if (ScreenTest::Rgb(Pixel(x, y)) != DialogColour) ++textPixels;
    EXPECT_GT(textPixels, 50);

    const int32_t cancelX = DialogX + 220 + 5, cancelY = DialogY + 140 + 5;
    EXPECT_EQ(ScreenTest::Rgb(Pixel(cancelX, cancelY)), "120,50,50");
    Move(cancelX, cancelY);
    Frames(1);
    Press(cancelX, cancelY);
    Frames(2);
    Release(cancelX, cancelY);
    Frames(1);
    EXPECT_FALSE(UGameStatesHandler::GameStates().IsInState(stYesNoDialog));
    // What lay under it shows again: the menu's background, and its fourth
    // button under the cancel button.
    Frames(1);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(DialogX + 5, DialogY + 5)), MenuBackColour);
    EXPECT_EQ(ScreenTest::Rgb(Pixel(cancelX, cancelY)), MenuButtons[3].Colour);
}

TEST_F(ScreenButtonsTest, TheContinuedGameShowsTheMapGroundAndTheMainBar) {
    namespace fs = std::filesystem;
    Start();
    // The 1850 game of the bundled module, made by the program folder's tool.
    const fs::path root = fs::path(ModuleFolder()).parent_path();
    fs::copy_file(TestSupport::ProgramDir() + "/make_game", root / "make_game", fs::copy_options::overwrite_existing);
    const std::string out = root.string() + "/made.txt";
    const std::string command = "cd '" + root.string() + "' && SDL_VIDEODRIVER=no-such-driver ./make_game 1850 AAA BBB >'" +
                                out + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string saved = TestSupport::ReadFile(out);
    while (!saved.empty() && (saved.back() == '\n' || saved.back() == '\r')) saved.pop_back();
    ASSERT_FALSE(saved.empty());
    USettings::LastPlayedGame = fs::path(saved).is_absolute() ? saved : (fs::path(ModuleFolder()) / "Saves" / saved).string();
    ASSERT_TRUE(fs::exists(USettings::LastPlayedGame)) << USettings::LastPlayedGame;
    TGameSim* world = UGameSim::GameSim;
    world->ContinueGame();
    ASSERT_TRUE(UGameStatesHandler::GameStates().IsInSubState());
    // The view on the map's top, region 0 right of the message panel.
    world->RenderInfos->ScrollX = 300;
    world->RenderInfos->ScrollY = 0;
    world->RenderInfos->ViewChanged = true;
    Frames(2);
    // Region 0 (Westhaven, terrain 22) at its centre: the colour
    // tools/make_pictures.py gave its picture; the view at zoom 100.
    const TRenderInfos& view = *world->RenderInfos;
    ASSERT_EQ(view.Zoom, 100);
    const int32_t x = 112 + view.ScrollX, y = 119 + view.ScrollY;
    ASSERT_TRUE(x >= 0 && y >= 0 && x < 1024 && y < 700) << "region 0 out of view at " << x << "," << y;
    // Its picture, or its winter picture (55 % towards white) under snow.
    const std::string ground = ScreenTest::Rgb(Pixel(x, y));
    EXPECT_TRUE(ground == "190,200,110" || ground == "226,230,190") << ground;
    // The main bar (MainBar.png) along the bottom rows.
    EXPECT_EQ(ScreenTest::Rgb(Pixel(700, 768 - 4)), "60,60,70");
    // The yes/no dialog's question over the map.
    UGameStatesHandler::GameStates().ToState(stYesNoDialog);
    Frames(1);
    int32_t textPixels = 0;
    for (int32_t py = DialogY + 30; py < DialogY + 90; ++py)
        for (int32_t px = DialogX + 70; px < DialogX + 370; ++px)
            if (ScreenTest::Rgb(Pixel(px, py)) != DialogColour) ++textPixels;
    EXPECT_GT(textPixels, 50);
    // The dialog closed again: no modal front end stays for the next case.
    UGameStatesHandler::GameStates().OutState(stYesNoDialog);
    EXPECT_EQ(world->ModalFrontEnd, -1);
}

} // namespace
