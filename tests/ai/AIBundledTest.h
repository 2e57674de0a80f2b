// The bundled 1855 scenario made a new game the way the new-game tool makes
// it (AAA the human player, every other faction the computer's at level 2),
// with the AI switched on, its log and dump folder in the test folder, the
// dice seeded and the pre-rolled table emptied; the settings go back after
// each test.
#pragma once

#include "turn/BundledScenarioTest.h"

#include "ai/UAIEngine.h"
#include "core/UGlobVar.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <string>

class AIBundledTest : public BundledScenarioTest {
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
