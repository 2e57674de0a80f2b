// How hosting starts and aborts: the host file read and the AI step with
// their log lines, a missing host file and a world not loaded aborting
// twice, a scenario hosted as it stands, and the phase frame, the repaint
// interval and the busy counter every phase shares.
#include "turn/HostingTest.h"

#include "core/ULocalize.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "affairs/UFactionHistory.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TurnProcessTest = HostingTest;

TEST_F(TurnProcessTest, HostingATurnFileReadsTheHostFileRunsTheAIAndEndsReadyForTheFirstDay) {
    Game->Factions()->Get(1)->GetGameEvents().MakeFleetCapturedEvent(5, 6);
    WriteHostFile();
    std::vector<std::string> hostLines;
    UGlobProc::LoadTextFile(Folder() + "/Campaign.hst", hostLines);
    EXPECT_TRUE(std::any_of(hostLines.begin(), hostLines.end(),
                            [](const std::string& l) { return l.find("{Event}") != std::string::npos; }));
    Game->CurrentFaction->AILevel = 2; // the player's program stays human
    ASSERT_TRUE(Host().StartProcess());

    EXPECT_TRUE(Host().Processing);
    EXPECT_EQ(Host().Day, 0);
    EXPECT_EQ(Host().BusyCount, 0);
    EXPECT_TRUE(Host().WriteTurnFiles);
    EXPECT_EQ(Game->GameFileMode, 1);
    EXPECT_EQ(Game->GameFileName, Folder() + "/Campaign.hst");
    ASSERT_NE(Game->CurrentFaction, nullptr);
    EXPECT_EQ(Game->CurrentFaction->UID, 5);
    EXPECT_EQ(Game->CurrentFaction->AILevel, 0);
    EXPECT_EQ(Host().OrderFactions->Count(), 2);
    EXPECT_TRUE(Aborts().empty());
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(Game->Factions()->Get(i)->GetGameEvents().Count(), 0);

    const std::vector<std::string> log = Log();
    EXPECT_TRUE(Has(log, Line(0, {"Starting Hosting Phase", "Turn", "2"})));
    EXPECT_TRUE(Has(log, Line(0, {"Host: Starting AIs."})));
    EXPECT_TRUE(Has(log, Line(0, {"THost.ProcessTurn", "Host file loaded, # of entries:",
                                  std::to_string(hostLines.size())})));
    EXPECT_TRUE(Has(log, Line(0, {"THost.ProcessTurn", "Starting hosting of turn", "3", "-",
                                  ULocalize::TurnToDateText(3, true)})));
    const std::string done = Line(0, {"Host: AI files done."}) + " ";
    const auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(done, 0) == 0; });
    ASSERT_NE(it, log.end());
    EXPECT_EQ(it->substr(it->size() - 3), " ms") << *it;

    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine("Starting Hosting Phase Turn 2")));
    EXPECT_TRUE(Has(host, HostLine("Host: Starting AIs.")));
    EXPECT_TRUE(Has(host, HostLine("Starting UpdatesBeforeGameLogic")));
}

// With the AI on, the host file is read again after the AI step, which
// drops what was done to the world meanwhile: the VP records of the turn
// too. Whether the first reading stands in for the second or the file is
// read again (a reading that draws a new seed), the world holds the history
// the file holds, and the log both readings' closing lines.
TEST_F(TurnProcessTest, TheHostFileReadAgainAfterTheAIStepHoldsTheHistoryTheFileHolds) {
    const bool savedAI = USettings::AIActivated, savedSeed = USettings::RenewSeed;
    USettings::AIActivated = true;
    const int32_t vp = UMerchandise::AssetMercIndex[UMerchandise::mercVP];
    ASSERT_GE(vp, 0);
    for (const bool renewSeed : {false, true}) {
        SCOPED_TRACE(renewSeed ? "read again" : "first reading standing in");
        NewGame();
        Game->Factions()->Get(0)->SetResource(vp, 42);
        WriteHostFile();
        ClearLog();
        USettings::RenewSeed = renewSeed;
        ASSERT_TRUE(Host().StartProcess());
        const TFactionHistory& history = *Game->Factions()->Get(0)->History;
        EXPECT_EQ(history.GetOverTurnsData(1050, Game->CurrentTurn), 0) << history.Serialize();
        const std::string loaded = Line(0, {"All gamesim data loaded in:"}).substr(0, 40);
        const std::vector<std::string> log = Log();
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(loaded, 0) == 0; }),
                  2);
    }
    USettings::AIActivated = savedAI;
    USettings::RenewSeed = savedSeed;
}

TEST_F(TurnProcessTest, AMissingHostFileOrAWorldNotLoadedAbortsTwiceAndEmptiesTheWorld) {
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "host file missing" : "world not loaded");
        ClearLog();
        LoadTurnFile();
        Game->GameLoaded = loaded;
        UPlatFiles::DeleteFile(Folder() + "/Campaign.hst");
        EXPECT_FALSE(Host().StartProcess());
        EXPECT_EQ(Aborts(), (std::vector<std::string>{Abort("LoadHostFile"), Abort("PreHostProcess")}));
        EXPECT_EQ(Has(Log(), Line(2, {"THost.ProcessTurn", "GameSim has yet to be loaded."})), !loaded);
        EXPECT_FALSE(Host().Processing);
        EXPECT_FALSE(Game->GameLoaded);
        EXPECT_EQ(Game->Factions()->Count(), 0);
        EXPECT_EQ(Host().OrderFactions->Count(), 0);
    }
}

// The host file must stand at the turn of the turn file the player ended:
// an older one would host its turn again, a newer one a turn nobody saw.
// Once the files agree, the turn is hosted.
TEST_F(TurnProcessTest, AHostFileOfAnotherTurnThanTheTurnFileIsRefused) {
    for (const int32_t turnFileTurn : {4, 2, 3}) {
        SCOPED_TRACE(turnFileTurn);
        NewGame();
        ClearLog();
        WriteHostFile(); // at turn 3
        Game->CurrentTurn = turnFileTurn;
        const bool same = turnFileTurn == 3;
        EXPECT_EQ(Host().StartProcess(), same);
        EXPECT_EQ(Has(Log(), Line(2, {"THost.ProcessTurn", "The host file is at turn", "3",
                                      "while the turn file is at turn", std::to_string(turnFileTurn)})),
                  !same);
        const std::vector<std::string> aborts =
            same ? std::vector<std::string>{} : std::vector<std::string>{Abort("LoadHostFile"), Abort("PreHostProcess")};
        EXPECT_EQ(Aborts(), aborts);
    }
}

TEST_F(TurnProcessTest, AScenarioIsHostedAsItStandsWithoutTurnFiles) {
    Game->GameFileName = Folder() + "/Campaign.scn";
    Game->GameFileMode = 0;
    Game->GameLoaded = true;
    ASSERT_TRUE(Host().StartProcess());
    EXPECT_FALSE(Host().WriteTurnFiles);
    EXPECT_EQ(Game->GameFileMode, 0);
    EXPECT_EQ(Host().Day, 0);
    EXPECT_FALSE(Has(Log(), Line(0, {"Host: Starting AIs."})));
    EXPECT_EQ(Game->Factions()->Count(), 2);
}

TEST_F(TurnProcessTest, APhaseFrameOpensAndClosesOnTheHostLogAndLogsOneErrorWhenItsBodyRaises) {
    int32_t pumped = 0;
    THost::MessagePump = [&] { ++pumped; };
    EXPECT_TRUE(Host().PhaseFrame("CheckRegions", [] {}));
    EXPECT_EQ(pumped, 1);
    EXPECT_FALSE(Host().PhaseFrame("CheckSiege", [] { throw std::runtime_error("no siege"); },
                                   [] { return TLogValues{"DebugStep:", 4}; }));
    EXPECT_EQ(pumped, 1);
    EXPECT_EQ(HostLog(), (std::vector<std::string>{HostLine("Starting CheckRegions"), HostLine("Ending CheckRegions"),
                                                   HostLine("Starting CheckSiege")}));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"THost.CheckSiege", "Exception caught:", "no siege", "DebugStep:", "4"})}));
}

TEST_F(TurnProcessTest, ARepaintWaitsForItsIntervalAndLeavesTheBusyCounterAsItWas) {
    THost& host = Host();
    host.SetBusyCount(2);
    EXPECT_TRUE(host.Repaint(40));
    EXPECT_FALSE(host.Repaint(40));
    EXPECT_TRUE(host.Repaint(-1));
    EXPECT_EQ(host.BusyCount, 2);
    host.SetBusyCount(0);
    EXPECT_EQ(host.BusyCount, 0);
}

} // namespace
