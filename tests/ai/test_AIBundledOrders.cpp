// The first hosted turn of a new game of the bundled 1855 scenario, made the
// way the new-game tool makes it (AAA the human player, every other faction
// the computer's at level 2): the player saves its orders, the host runs the
// AI, which writes Borovia's order file in the player's name and form, and
// the order intake takes it like a player's.
#include "turn/BundledScenarioTest.h"

#include "ai/UAIEngine.h"
#include "core/UGlobVar.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AIBundledOrdersTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        USettings::AIActivated = true;
        USettings::AIDoTakeOver = true;
        USettings::AIDiffLevel = 2;
        USettings::Verbosity_AIAssets = true;
        USettings::FoWActivated = true;
        USettings::EditorMode = false;
        UGlobVar::SavesFolder = Dir.File("Saves");
        UGlobVar::LogsFolder = Dir.File("Logs");
        UGlobVar::AILogsFolder = UGlobVar::LogsFolder + "/AI/";
        UPlatFiles::CreateDirs(UGlobVar::SavesFolder);
        UPlatFiles::CreateDirs(UGlobVar::LogsFolder);
        UProfiler::LogFileNames[3] = Dir.File("ai.txt");
        UGlobVar::ExtHost = "hst";
        UGlobVar::ExtTurn = "trn";
        UGlobVar::ExtOrders = "ord";
        UGlobProc::RandSeed(1855);
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = -1;
    }
    void TearDown() override {
        UProfiler::FlushLog(3);
        UProfiler::LogFileNames[3].clear();
        USettings::AIActivated = Saved.AIActivated;
        USettings::AIDoTakeOver = Saved.TakeOver;
        USettings::AIDiffLevel = Saved.DiffLevel;
        USettings::Verbosity_AIAssets = Saved.Assets;
        USettings::FoWActivated = Saved.FoW;
        USettings::EditorMode = Saved.EditorMode;
        USettings::UseZip = Saved.UseZip;
        UGlobVar::SavesFolder = Saved.Saves;
        UGlobVar::LogsFolder = Saved.Logs;
        UGlobVar::AILogsFolder = Saved.AILogs;
        UGlobVar::ExtHost = Saved.Host;
        UGlobVar::ExtTurn = Saved.Turn;
        UGlobVar::ExtOrders = Saved.Orders;
        UGlobVar::GameFolder.clear();
        BundledScenarioTest::TearDown();
    }

    // A new game of the scenario with AAA the human player, its first files
    // written and its turn file the game in hand; the folder back.
    std::string NewGame(TGameSim& game) {
        const std::string scenario = BundledModule + "/Scens/1855.scn";
        for (int32_t i = 0; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = 2;
        TFaction* player = game.Factions()->GetFactionByFactionTag("AAA", false);
        EXPECT_NE(player, nullptr);
        player->AILevel = 0;
        game.CurrentFaction = player;
        player->SetLocalPlayer(true);
        game.GameFileMode = 0;
        game.GameFileName = scenario;
        std::string folder;
        EXPECT_TRUE(game.Host()->CreateGameFiles(scenario, "", folder));
        game.GameFileName = folder + "/1855~" + player->GetFactionFileID() + ".trn";
        game.GameFileMode = 2;
        game.GameLoaded = true;
        return folder;
    }

private:
    struct {
        bool AIActivated = USettings::AIActivated, TakeOver = USettings::AIDoTakeOver;
        int32_t DiffLevel = USettings::AIDiffLevel;
        bool Assets = USettings::Verbosity_AIAssets, FoW = USettings::FoWActivated;
        bool EditorMode = USettings::EditorMode, UseZip = USettings::UseZip;
        std::string Saves = UGlobVar::SavesFolder, Logs = UGlobVar::LogsFolder, AILogs = UGlobVar::AILogsFolder;
        std::string Host = UGlobVar::ExtHost, Turn = UGlobVar::ExtTurn, Orders = UGlobVar::ExtOrders;
    } Saved;
};

TEST_F(AIBundledOrdersTest, TheComputersOrderFileOfTheFirstTurnIsReadBackLikeAPlayers) {
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zipped" : "plain");
        USettings::UseZip = zip;
        TGameSim& game = Load("1855");
        std::filesystem::remove_all(UGlobVar::SavesFolder + "/1855");
        const std::string folder = NewGame(game);
        TFaction* borovia = game.Factions()->GetFactionByFactionTag("BBB", false);
        ASSERT_NE(borovia, nullptr);
        ASSERT_EQ(borovia->GetFactionFileID(), "BOR");
        const int32_t boroviaUID = borovia->UID;
        const std::string boroviaName = borovia->GetName();
        const int32_t turn = game.CurrentTurn;
        // The player's orders, saved as the end of a turn saves them.
        ASSERT_TRUE(game.SaveGame(false));
        const std::string aaa = folder + "/1855~AAA.ord";
        ASSERT_TRUE(UPlatFiles::FileExists(aaa));
        std::vector<std::string> before;
        THost::LoadGameFile(aaa, before);
        ClearLog();

        THost& host = *game.Host();
        ASSERT_TRUE(host.StartProcess());
        const std::string bor = folder + "/1855~BOR.ord";
        ASSERT_TRUE(UPlatFiles::FileExists(bor));
        EXPECT_EQ(TestSupport::ReadFile(bor).substr(0, 2) == "PK", zip);
        std::vector<std::string> lines;
        THost::LoadGameFile(bor, lines);
        ASSERT_GT(lines.size(), 16u);
        EXPECT_EQ(lines[1], std::to_string(boroviaUID));
        EXPECT_EQ(lines[6], "2");
        EXPECT_EQ(lines[16], std::to_string(turn));
        for (const char* left : {"/1855~BOR.tmp", "/1855~BOR.zip"})
            EXPECT_FALSE(UPlatFiles::FileExists(folder + left)) << left;
        // The player's own file is the player's, read as it was written.
        std::vector<std::string> after;
        THost::LoadGameFile(aaa, after);
        EXPECT_EQ(after, before);
        for (const std::string& line : Log()) EXPECT_EQ(line.find("Order file refused"), std::string::npos) << line;
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_GE(host.AIFactionCount, 1);
        EXPECT_EQ(game.Factions()->GetFactionByUID(boroviaUID, false)->AILevel, 2);
        EXPECT_EQ(game.CurrentFaction->AILevel, 0);
        const std::string csv = TestSupport::ReadFile(UGlobVar::LogsFolder + "/T" + std::to_string(turn) +
                                                      "-Resources.csv");
        EXPECT_NE(csv.find(boroviaName + " (after AI spending)"), std::string::npos);
        host.Processing = false;
    }
}

} // namespace
