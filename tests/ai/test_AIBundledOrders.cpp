// The first hosted turn of a new game of the bundled 1855 scenario, made the
// way the new-game tool makes it (AAA the human player, every other faction
// the computer's at level 2): the player saves its orders, the host runs the
// AI, which writes Borovia's order file in the player's name and form, and
// the order intake takes it like a player's.
#include "ai/AIBundledTest.h"

#include "ai/UAIEngine.h"
#include "core/UGlobVar.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using AIBundledOrdersTest = AIBundledTest;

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

// The computer's picture of the world in the same hosted turn: Borovia's
// theaters, their prevalence and special regions on the AI log, and its data
// dump, which the analysis run again on the same world writes alike.
TEST_F(AIBundledOrdersTest, TheComputersDataAnalysisLogsItsTheatersAndDumpsEveryRegion) {
    {
        UGlobProc::RandSeed(1855);
        TGameSim& game = Load("1855");
        std::filesystem::remove_all(UGlobVar::SavesFolder + "/1855");
        std::filesystem::remove_all(UGlobVar::AILogsFolder);
        std::filesystem::remove(Dir.File("ai.txt"));
        NewGame(game);
        TFaction* borovia = game.Factions()->GetFactionByFactionTag("BBB", false);
        ASSERT_NE(borovia, nullptr);
        const std::string name = borovia->GetName();
        const int32_t turn = game.CurrentTurn;
        ASSERT_TRUE(game.SaveGame(false));
        THost& host = *game.Host();
        ASSERT_TRUE(host.StartProcess());
        host.Processing = false;
        UProfiler::FlushLog(3);
        // Borovia's own part of the log.
        const std::string all = TestSupport::ReadFile(Dir.File("ai.txt"));
        const size_t opening = all.find(" " + name + " AILevel");
        ASSERT_NE(opening, std::string::npos);
        const size_t begin = all.rfind("*** Starting Process on", opening);
        ASSERT_NE(begin, std::string::npos);
        const std::string log = all.substr(begin, all.find("AI Process done in", begin) - begin);
        for (const char* part : {"Entering InitAndDumpData (_IAD_)", "Entering Faction.AIInitTheaters (_FIT",
                                 "_FIT_ Ended AIInitTheaters", "Theater Prevalences", "Ordered Value:",
                                 "*** Land Theaters Special Regions ***", "HQReg:", "Naval Gathering:"})
            EXPECT_NE(log.find(part), std::string::npos) << part;
        EXPECT_NE(log.find("Ended InitAndDumpData " + name), std::string::npos);
        EXPECT_EQ(log.find("Exception caught:"), std::string::npos);
        // The prevalence lines stand in descending value.
        std::vector<int64_t> values;
        for (size_t at = log.find("Ordered Value:"); at != std::string::npos; at = log.find("Ordered Value:", at + 1))
            values.push_back(std::stoll(log.substr(at + 14)));
        ASSERT_FALSE(values.empty());
        EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));

        const std::string file = UGlobVar::AILogsFolder + "!BBB" + std::to_string(turn) + "_DataDump.txt";
        ASSERT_TRUE(UPlatFiles::FileExists(file)) << file;
        const std::string dump = TestSupport::ReadFile(file);
        std::istringstream in(dump);
        std::string header;
        std::getline(in, header);
        EXPECT_EQ(header, "RgnUID - RegionName                     AISelfVal  - AIOwnVal  - AISelfNav - AIThreat  - "
                          "AIOwnPower-AIOppPower - AINeed    -AIOwnHarbor-AIOppHarbor-LocalRatio-AIRgnAggro");
        // One line per region in play, in UID order; Sturmfeld is threatened.
        int32_t previous = -1, rows = 0;
        bool sturmfeld = false;
        for (std::string line; std::getline(in, line);) {
            ++rows;
            ASSERT_GE(line.size(), 40u + 11 * 12) << line;
            const int32_t uid = std::stoi(line);
            EXPECT_GT(uid, previous);
            previous = uid;
            const TRegionCmn* cmn = game.RegionCmns()->Get(uid);
            ASSERT_NE(cmn, nullptr);
            EXPECT_EQ(cmn->BlockState, 0);
            EXPECT_EQ(line.substr(40 + 9 * 12 + 1, 1), ".") << line; // LocalRatio "0.00"
            if (uid == 20) {
                sturmfeld = true;
                EXPECT_NE(line.find("Sturmfeld"), std::string::npos) << line;
                EXPECT_GT(std::stoi(line.substr(40 + 3 * 12, 12)), 0) << line;
            }
        }
        EXPECT_TRUE(sturmfeld);
        EXPECT_GT(rows, 20);
        // Once more on the world as the turn left it (read again by the
        // host): twice the same dump.
        borovia = game.Factions()->GetFactionByFactionTag("BBB", false);
        ASSERT_NE(borovia, nullptr);
        TAIEngine& ai = *host.AIEngine;
        std::string again[2];
        ai.AtPeace = borovia->IsAtPeace();
        ai.FullyAtPeace = borovia->IsAtPeaceWithAll();
        ai.Dormant = false;
        for (std::string& text : again) {
            ai.Busy = true;
            EXPECT_TRUE(ai.InitAndDumpData(*borovia));
            ai.Busy = false;
            text = TestSupport::ReadFile(file);
        }
        EXPECT_EQ(again[0], again[1]);
    }
}

} // namespace
