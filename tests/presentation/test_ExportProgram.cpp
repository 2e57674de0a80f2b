// The world's export in the real program: a windowed start off-screen on a
// copy of the bundled module, the 1850 game played as Aster ("AAA") with its
// turn ended; the frames drive the host's daily step, and a tooltip drawn
// through the export shows in the frame read back.
#include "core/UFontHandler.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "presentation/ExportTestSupport.h"
#include "settings/USettings.h"
#include "shell/AudioTest.h"
#include "shell/ShellPictures.h"
#include "shell/UDisplayOptions.h"
#include "shell/UMain.h"
#include "shell/URenderer.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ExportProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AudioTest::UseNullDevice();
        TestSupport::ResetLogger(Dir.File("main log.txt"));
        SavedSettings = UGlobVar::SettingsFolder;
        UGlobVar::SettingsFolder = Dir.Path();
        UDisplayOptions::ResetDefaults();
        UMain::ExceptionCount = 0;
        fs::create_directories(Root());
        fs::copy(TestSupport::SourceDir() + "/modules/MOX", Root() + "/MOX", fs::copy_options::recursive);
        SavedExe = UPlatSystem::ExecutablePath();
        UPlatSystem::SetExecutablePath(Root() + "/zul");
        UPlatApp::SetCommandLine({});
    }
    void TearDown() override {
        UMain::CloseApplication();
        UPlatSystem::SetExecutablePath(SavedExe);
        TFileParser::Release();
        UGlobVar::SettingsFolder = SavedSettings;
        UDisplayOptions::ResetDefaults();
        UMain::ExceptionCount = 0;
        TestSupport::ResetLogger();
    }
    std::string Root() const { return Dir.File("program"); }
    std::string StartLog() const { return TestSupport::ReadFile(Root() + "/MOX/Logs/!Main log.txt"); }

    // The 1850 game made for Aster's player (the other factions played by
    // the computer), loaded from its turn file, and its turn ended.
    void PlayAsterAndEndTheTurn() {
        TGameSim& game = *UGameSim::GameSim;
        const std::string scenario = UGlobVar::ScensFolder + "/1850.scn";
        std::vector<std::string> lines;
        UPlatFiles::ReadLines(scenario, lines);
        ASSERT_TRUE(game.UnSerialize(&lines));
        game.GameFileMode = 0;
        game.GameFileName = scenario;
        TFaction* aster = game.Factions()->GetFactionByFactionTag("AAA", true);
        ASSERT_TRUE(aster);
        for (int32_t i = 0; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = USettings::AIDiffLevel;
        aster->AILevel = 0;
        aster->SetLocalPlayer(true);
        game.CurrentFaction = aster;
        std::string folder;
        ASSERT_TRUE(game.Host()->CreateGameFiles(scenario, "", folder));
        game.OnLoadGame_FilePicked(folder + "/" + THost::GetTurnFileName("1850", aster->GetFactionFileID()));
        ASSERT_TRUE(game.CurrentFaction);
        ASSERT_EQ(game.CurrentFaction->GetFactionTag(), "AAA");
        game.EndTurn();
        ASSERT_TRUE(game.Host()->Processing) << StartLog();
    }

    TestSupport::TTempDir Dir;
    std::string SavedSettings, SavedExe;
};

bool Bright(uint32_t pixel) {
    return std::max({pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF}) > 128;
}

} // namespace

TEST_F(ExportProgramTest, TheFramesDriveTheHostAndDrawTheTooltipBesideThePointer) {
    ASSERT_EQ(UMain::RunStartup(), 0) << StartLog();
    TMain* main = UMain::Main;
    ASSERT_TRUE(main && main->Renderer && UGameSim::GameSim);
    PlayAsterAndEndTheTurn();
    if (HasFatalFailure()) return;
    THost& host = *UGameSim::GameSim->Host();
    TRenderInfos& view = *main->Renderer->Infos;

    // A day on every frame whose number is a multiple of 3, and on no other.
    // A day's step may draw frames of its own (the host repaints while it
    // works, with its busy count raised, so those frames step nothing): the
    // loop goes on until ten days have passed.
    std::vector<int32_t> stepped;
    const int32_t firstDay = host.Day;
    for (int32_t i = 0; i < 60 && stepped.size() < 10; ++i) {
        const int32_t frame = view.FrameNumber, day = host.Day;
        main->RenderFrame();
        EXPECT_EQ(host.Day != day, frame % 3 == 0) << frame;
        if (host.Day != day) {
            EXPECT_EQ(host.Day, day + 1);
            stepped.push_back(frame);
        }
    }
    ASSERT_EQ(stepped.size(), 10u) << StartLog();
    const std::string log = StartLog();
    for (int32_t d = firstDay + 1; d <= firstDay + 10; ++d)
        EXPECT_NE(log.find("Processing day: " + std::to_string(d) + "/30"), std::string::npos) << d;
    EXPECT_EQ(log.find("[Critical ]"), std::string::npos) << log;
    // The program's first frame named the engine, once.
    const size_t version = log.find("Game Engine version:");
    EXPECT_NE(version, std::string::npos);
    EXPECT_EQ(log.find("Game Engine version:", version + 1), std::string::npos);

    // The same frame without and with a tooltip beside the pointer at (200, 200).
    host.BusyCount = 1; // no more days: the frames stay alike
    main->Renderer->MouseX = main->Renderer->MouseY = 200;
    main->RenderFrame();
    main->RenderFrame();
    ASSERT_EQ(UGameSim::GameSim->MouseX, 200);
    const std::vector<uint32_t> before = main->OmegaScreen.ReadBack();
    std::vector<uint32_t> after;
    {
        ExportTestSupport::TScopedStep tip(41, [](TGameSim& world, TListThings* list) {
            world.ExportToolTip(list, {"Highmoor"}, false);
        });
        main->RenderFrame();
        after = main->OmegaScreen.ReadBack();
    }
    host.BusyCount = 0;
    const int32_t width = main->OmegaScreen.FrameWidth(), height = main->OmegaScreen.FrameHeight();
    ASSERT_EQ(after.size(), size_t(width) * size_t(height));
    const int32_t w = UGlobProc::GetTextWidth("Highmoor", "0");
    ASSERT_GT(w, 0);
    const auto at = [&](const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
        return frame[size_t(y) * size_t(width) + size_t(x)];
    };
    // Text inside (235, 220)-(235 + w, 231): the anchor at (200 + 35, 200 +
    // 20), one line of 11; the box is w + 15 wide and 15 high; nothing
    // changed right of it.
    int32_t text = 0, outside = 0;
    for (int32_t y = 220; y < 231; ++y)
        for (int32_t x = 235; x < 235 + w; ++x) text += Bright(at(after, x, y)) ? 1 : 0;
    for (int32_t y = 215; y < 240; ++y)
        for (int32_t x = 235 + w + 15; x < std::min(width, 235 + w + 200); ++x)
            outside += at(after, x, y) != at(before, x, y) ? 1 : 0;
    EXPECT_GT(text, 0);
    EXPECT_EQ(outside, 0);
    // The frame as a PNG when it is wrong (or asked for by ZUL_SAVE_FRAME).
    if (text == 0 || outside != 0 || std::getenv("ZUL_SAVE_FRAME")) {
        const std::string path = ::testing::TempDir() + "/export_tooltip.png";
        ShellPictures::Save(path, width, height, after);
        std::cerr << "the frame: " << path << "\n";
    }
}
