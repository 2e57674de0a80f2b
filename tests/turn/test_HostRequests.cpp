// What hosting shows through the interface link (status texts, the battle
// report closed, the main menu after an abort) and what the pre-turn
// sequence applies once before the rows: the per-turn marks of the region
// commons cleared, a faction switch asked for at the console (also for a
// faction that no longer exists) and a forced turn.
#include "turn/HostingTest.h"

#include "core/ULocalTexts.h"
#include "ui/UGameStatesHandler.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

namespace {

using HostRequestsTest = HostingTest;

// The interface requests of the main log, in order.
std::vector<std::string> Requests(const std::vector<std::string>& log) {
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.find("TGameStatesHandler.") != std::string::npos) found.push_back(line);
    return found;
}

TEST_F(HostRequestsTest, HostingShowsItsStatusTextsAndAnAbortReturnsToTheMainMenu) {
    const std::string loading = ULocalTexts::strLoadingHostFile, ai = ULocalTexts::strGenAIFiles,
                      notATurn = ULocalTexts::strNotATurn;
    ULocalTexts::strLoadingHostFile = "Loading";
    ULocalTexts::strGenAIFiles = "AI";
    ULocalTexts::strNotATurn = "Not a turn";
    WriteHostFile();
    ASSERT_TRUE(Host().StartProcess());
    const std::vector<std::string> turn = Requests(Log());

    ClearLog();
    Game->GameFileMode = 0;
    ASSERT_TRUE(Host().StartProcess());
    const std::vector<std::string> scenario = Requests(Log());

    ClearLog();
    Host().AbortProcess("Test");
    const std::vector<std::string> abort = Requests(Log());
    ULocalTexts::strLoadingHostFile = loading;
    ULocalTexts::strGenAIFiles = ai;
    ULocalTexts::strNotATurn = notATurn;

    EXPECT_EQ(turn, (std::vector<std::string>{
                        Line(0, {"TGameStatesHandler.ShowBattleReport", "False"}),
                        Line(0, {"TGameStatesHandler.ShowStatusText", "Loading", "0", "0"}),
                        Line(0, {"TGameStatesHandler.ShowStatusText", "AI", "0", "0"}),
                        Line(0, {"TGameStatesHandler.ShowStatusText", "Loading", "0", "0"}),
                        Line(0, {"TGameStatesHandler.ShowStatusText", "", "0", "0"}),
                    }));
    EXPECT_EQ(scenario, (std::vector<std::string>{
                            Line(0, {"TGameStatesHandler.ShowStatusText", "Not a turn", "1000", "0"}),
                            Line(0, {"TGameStatesHandler.ShowStatusText", "", "0", "0"}),
                        }));
    EXPECT_EQ(abort, (std::vector<std::string>{Line(0, {"TGameStatesHandler.ToState", "1"})}));
    EXPECT_TRUE(UGameStatesHandler::GameStates().IsState(stMainMenu));
}

TEST_F(HostRequestsTest, TheTurnMarksOfTheRegionCommonsAreClearedBeforeTheRows) {
    WriteHostFile();
    // The host file is read over the world: mark the commons once it is.
    Host().PreTurnRows[0].Run = [](THost& host) {
        for (int32_t i = 0; i < host.GameSim->RegionCmns()->Count(); ++i)
            EXPECT_EQ(host.GameSim->RegionCmns()->Get(i)->SupplyMark, 0) << i;
        return true;
    };
    Game->RegionCmns()->Get(2)->SupplyMark = 1;
    ASSERT_TRUE(Host().PreHostProcess());
}

TEST_F(HostRequestsTest, AFactionSwitchMakesThatFactionThePlayersOnce) {
    struct Case {
        int32_t SwitchTo;
        int32_t Player; // the player's faction afterwards
    };
    for (const Case c : {Case{6, 6}, Case{42, 5}}) {
        SCOPED_TRACE(c.SwitchTo);
        NewGame();
        Game->Factions()->Get(1)->Passive = 1;
        WriteHostFile();
        Host().ConsoleSwitchFactionUID = c.SwitchTo;
        ASSERT_TRUE(Host().StartProcess());
        ASSERT_NE(Game->CurrentFaction, nullptr);
        EXPECT_EQ(Game->CurrentFaction->UID, c.Player);
        EXPECT_EQ(Game->CurrentFaction->AILevel, 0);
        EXPECT_EQ(Game->CurrentFaction->Passive, 0);
        EXPECT_EQ(Host().ConsoleSwitchFactionUID, -1);
    }
}

TEST_F(HostRequestsTest, AForcedTurnBecomesTheCurrentTurnWhileTheHostedTurnKeepsTheFormer) {
    WriteHostFile();
    Host().ConsoleForcedTurn = 9;
    ASSERT_TRUE(Host().StartProcess());
    EXPECT_EQ(Game->CurrentTurn, 9);
    EXPECT_EQ(Host().HostedTurn, 3);
    EXPECT_EQ(Host().ConsoleForcedTurn, 0);
}

} // namespace
