// The show routines of the game-state handler: the windows each one closes,
// its front end, its flags and sounds, and the pickers.
#include "database/DbTest.h"

#include "core/UGameRecords.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "turn/UReplay.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a game-state handler through its show routines and compares the open states, flags, sounds
// and status texts with what is expected. The recorder stands in for the real handler, so texts
// and sounds end in lists that a test can read. The fixture hangs that handler, a world and its
// render infos into the global pointers before each test and takes them out again afterwards.
// Within a test the calls build on each other: the windows left open by one step are the starting
// point of the next.
class TShowRecorder : public TGameStatesHandler {
public:
    std::vector<std::string> Statuses, Sounds;
    void ShowStatusText(const std::string& text, int32_t, int32_t) override { Statuses.push_back(text); }
    void PlaySound(const std::string& alias) override { Sounds.push_back(alias); }
};

class GameStatesShowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::FullDebug = true;
        UGameStatesHandler::SetGameStates(&States);
        UGameSim::GameSim = &World;
        World.RenderInfos = &View;
    }
    // The globals point at members of this fixture and, for the front ends, at a local of the
    // picker test that is gone by now, so they are cleared before the base is torn down. The two
    // kinds that test binds go back to -1.
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        UGameStatesHandler::SetGameStates(nullptr);
        UFrontEnd::FrontEnd = nullptr;
        UFrontEnd::BindFrontEndKind("FILEPICK", -1);
        UFrontEnd::BindFrontEndKind("MAINMENU", -1);
        USettings::inoArmyOutlinerDefined = false;
        USettings::inoArmyOutlinerStatus = SavedOutlinerStatus;
        USettings::inoReplay = false;
        USettings::inoUseNewWindowsCW = false;
        DbTest::TearDown();
    }
    // The numbers come out ascending, so an expected list must follow the order of the state
    // constants, not the order in which the windows were opened.
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> shown;
        for (int32_t s = 0; s < 88; ++s)
            if (States.IsInState(s)) shown.push_back(s);
        return shown;
    }

    TShowRecorder States;
    TGameSim World;
    TRenderInfos View;
    // Read when the fixture is constructed, before a test body can change the setting; TearDown
    // writes it back.
    int32_t SavedOutlinerStatus = USettings::inoArmyOutlinerStatus;
};

TEST_F(GameStatesShowTest, ExclusiveWindowsCloseEachOtherButNotTheirGuests) {
    States.ShowLedger(true);
    // Set directly in the state set, so no show routine gets a chance to close the ledger.
    States.States.set(stForcesList);
    // Already open: nothing at all, the forces list stays.
    States.ShowLedger(true);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stLedger, stForcesList}));
    // Military production closes both.
    States.ShowMilitaryProd(true);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stMilitaryProd}));
    // The battle log closes it, but stays when the war map opens.
    States.ShowBattleLog(true);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stBattleLog}));
    States.ShowWarmap(true);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stBattleLog, stWarmap}));
    // The research window closes the research tree with it, and the ledger.
    States.ShowResearchTreeWin(true);
    States.ShowResearchWin(true);
    States.ShowResearchWin(false);
    // The war map is gone as well, while the battle log has stayed open through all three calls.
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stBattleLog}));
}

TEST_F(GameStatesShowTest, TheModelDetailTakesTheArmyOutlinersPlaceAndGivesItBack) {
    USettings::inoArmyOutlinerDefined = true;
    USettings::inoArmyOutlinerStatus = 1;
    States.ShowArmyOutliner(true);
    States.ShowTutorWin(true);
    EXPECT_TRUE(States.IsArmyOutliner());
    States.ShowModelDetail(true);
    EXPECT_FALSE(States.IsArmyOutliner());
    EXPECT_TRUE(States.IsModelDetail());
    // The list is not cleared in between, so this is the one tick of all three opening calls
    // together.
    EXPECT_EQ(States.Sounds, (std::vector<std::string>{"$sndTick"}));
    States.ShowModelDetail(false);
    EXPECT_TRUE(States.IsArmyOutliner());
    // Undefined, it never opens.
    USettings::inoArmyOutlinerDefined = false;
    // The outliner is open again at this point; without closing it first, the last check would see
    // the old window and not a refused opening.
    States.ShowArmyOutliner(false);
    States.ShowArmyOutliner(true);
    EXPECT_FALSE(States.IsArmyOutliner());
}

TEST_F(GameStatesShowTest, WindowsThatRefuseToOpen) {
    // The land trade box without a region under view: the map in its trade
    // mode, a status text, no window.
    World.MapDisplayMode = 3;
    States.ShowLandTradeBox(true);
    EXPECT_FALSE(States.IsLandTradeBox());
    EXPECT_EQ(World.MapDisplayMode, 11);
    EXPECT_EQ(States.Statuses, (std::vector<std::string>{"strNotOverLandArea"}));
    // The mode from before the switch to 11 is kept although no window opened.
    EXPECT_EQ(States.SavedMapMode, 3);

    // The battle report before the host's first day.
    World.Host()->Processing = true;
    World.Host()->Day = 0;
    States.ShowBattleReport(true);
    EXPECT_FALSE(States.IsBattleReport());
    EXPECT_EQ(States.Sounds, (std::vector<std::string>{"$sndTick"}));
    // Only the day differs from the refused call above; the host is still processing.
    World.Host()->Day = 1;
    States.ShowBattleReport(true);
    EXPECT_TRUE(States.IsBattleReport());
    EXPECT_TRUE(States.BattleReportFresh);
    World.Host()->Processing = false;

    // The corner panels live only with the new windows.
    States.ShowGUITopLeft(true);
    States.ShowGUITooltip(true);
    EXPECT_FALSE(States.IsGUITopLeft());
    EXPECT_FALSE(States.IsInState(stGUITooltip));
    USettings::inoUseNewWindowsCW = true;
    States.ShowGUIStackPanel(true);
    EXPECT_TRUE(States.IsGUIStackPanel());
    // No call here opens the inspector itself; it comes with the stack panel.
    EXPECT_TRUE(States.IsGUIInspector());
}

TEST_F(GameStatesShowTest, ClosingTheReplayReturnsToTheMainMenu) {
    USettings::inoReplay = true;
    States.ToMilitary();
    States.ShowReplay(true);
    EXPECT_TRUE(States.IsReplay());
    EXPECT_FALSE(States.IsInSubState());
    // Added after the window is open, so that closing it has a list to empty.
    World.ReplayList.push_back(std::make_unique<TReplay>(nullptr));
    States.ShowReplay(false);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu}));
    EXPECT_TRUE(World.ReplayList.empty());
}

TEST_F(GameStatesShowTest, PickersComeBackToTheMainMenu) {
    TFrontEnd frontEnds;
    auto def = std::make_unique<TFrontEndDef>();
    def->UID = 50009;
    def->GameState = "stFilePick";
    def->ScrollPos = 4;
    // Taken before the move, which leaves def empty; the object itself stays where it is in
    // memory.
    TFrontEndDef* picker = def.get();
    frontEnds.Add(std::move(def));
    UFrontEnd::FrontEnd = &frontEnds;
    UFrontEnd::BindFrontEndKind("FILEPICK", 50009);
    // No definition has the UID 50003 here; the bound number alone is what OpenedFrom receives.
    UFrontEnd::BindFrontEndKind("MAINMENU", 50003);
    // A real pick, so that the change to NoPick on opening can be seen. The scroll position of 4
    // above serves the same end for the reset on closing.
    World.PickedElement = 7;
    States.FilePick.Action = "LoadGame";
    States.ToState(stFilePick);
    EXPECT_TRUE(States.IsInState(stFilePick));
    EXPECT_TRUE(picker->Shown);
    EXPECT_EQ(picker->OpenedFrom, 50003);
    EXPECT_EQ(picker->Action, "LoadGame");
    EXPECT_EQ(World.ModalFrontEnd, 50009);
    EXPECT_EQ(World.PickedElement, TGameSim::NoPick);
    States.OutState(stFilePick);
    EXPECT_FALSE(States.IsInState(stFilePick));
    EXPECT_FALSE(picker->Shown);
    EXPECT_EQ(picker->ScrollPos, 0);
    EXPECT_EQ(picker->OpenedFrom, -1);
    EXPECT_EQ(World.ModalFrontEnd, -1);
}

} // namespace
