// Nations brought into play, units upgraded, moved and fixed, automatic
// raising switched and attack rules kept through a save, by script lines.
#include "script/ScriptActionTest.h"

#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

namespace {

// Runs single script lines through Act and checks three things: the error result, the last report
// line from Last, and the game objects the line should have changed. Some refusals count as an
// error (1) and others are just reported (0), so each test pins both number and text. Most
// commands work on the engine's current selection, so a test selects a unit or faction first,
// often after showing what happens without one. Model links, move ratios and the loyalty setting
// are changed in place to reach the rarer branches.
class ScriptUnitActionsTest : public ScriptActionTest {
protected:
    void TearDown() override {
        // The setting is static and outlives the fixture, so the false set by the NotEnemy test
        // would otherwise carry over into later tests.
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        ScriptActionTest::TearDown();
    }
    // A unit of the type in a new stack of Borea in the region, selected
    // with its stack, faction and region.
    TUnit* SelectNewUnit(int32_t region, int32_t type) {
        TGroup* stack = StackOf(Borea, region, {type});
        Engine->SelectUnitWithContext(stack->GetUnit(0));
        return stack->GetUnit(0);
    }
    // The stack heads for region 3.
    static void PlanMove(TGroup& stack) {
        stack.SetPosGuard(true);
        stack.SetEndSubSpace(3);
        stack.SetPosGuard(false);
        // A failed ASSERT leaves this helper but not the calling test, and it compiles here
        // because the helper returns void.
        ASSERT_TRUE(stack.HasMoveOrder());
    }
    // Lists the elements' models in order, so one comparison checks both their number and each
    // model.
    static std::vector<int32_t> ModelsOf(TUnit& unit) {
        std::vector<int32_t> models;
        for (int32_t e = 0; e < unit.Count(); ++e) models.push_back(unit.GetSubUnit(e)->ModelUID);
        return models;
    }

    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // value from before any change.
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
};

} // namespace

TEST_F(ScriptUnitActionsTest, CreateFactionWarnsForATagInPlayAndRefusesAnUnknownOne) {
    EXPECT_EQ(Act("CreateFaction = BBB"), 0);
    EXPECT_EQ(Last(), "[WARNING] CreateFaction command, this faction already exists, exiting silently BBB");
    EXPECT_EQ(Act("CreateFaction = ZZZ"), 1);
    EXPECT_EQ(Last(), "=> CreateFaction command, parameter ZZZ is not a known Faction Tag or the Faction tag was "
                      "already existing.");
    EXPECT_EQ(Act("CreateFaction = AAA;BBB"), 1);
    EXPECT_EQ(Last(), "=> CreateFaction command, erroneous number of params 2");
    // A definition not yet in play becomes a faction.
    Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Cadmea\r\nFactionTag = CCC\r\nFactionFileID = CCC\r\n");
    // Assigning Defs destroys any list it held, so the static pointer has to be set again straight
    // after. The file must already be written, as the definitions come from the folder.
    Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    UFactionDef::FactionDefs = Defs.get();
    EXPECT_EQ(Act("CreateFaction = CCC"), 0);
    EXPECT_EQ(Last(), "Faction CCC created.");
    EXPECT_NE(Game->GetFactionByTag("CCC"), nullptr);
    // Two factions were in play and CCC is the third, so the refused lines and the warned one
    // above added none.
    EXPECT_EQ(Game->Factions()->Count(), 3);
}

TEST_F(ScriptUnitActionsTest, UpgradeUnitForcesAModelOrFollowsTheUpgradeLinks) {
    EXPECT_EQ(Act("UpgradeUnit = 0"), 0); // no unit: reported, not counted
    EXPECT_EQ(Last(), "=> UpgradeUnit command, no unit selected");
    TUnit* unit = SelectNewUnit(7, Brigade);
    // Fixes the starting point: without three LineInf here, the change to Wagons below would prove
    // nothing.
    ASSERT_EQ(ModelsOf(*unit), (std::vector<int32_t>{LineInf, LineInf, LineInf}));
    EXPECT_EQ(Act("UpgradeUnit = 0;ForceTo 2"), 0);
    EXPECT_EQ(ModelsOf(*unit), (std::vector<int32_t>{Wagons, Wagons, Wagons}));
    EXPECT_EQ(Last(), "Unit upgraded " + unit->GetName());
    // Without ForceTo: the training upgrade; "1" first the technology one.
    UModels::Models->Get(Wagons)->TrainUpg = Staff;
    // The two links lead to different models, so the result shows which one was followed.
    UModels::Models->Get(Wagons)->TechUpg = DivStaff;
    EXPECT_EQ(Act("UpgradeUnit = 0"), 0);
    EXPECT_EQ(ModelsOf(*unit), (std::vector<int32_t>{Staff, Staff, Staff}));
    EXPECT_EQ(Act("UpgradeUnit = 0"), 0); // Staff has no upgrade: kept
    EXPECT_EQ(ModelsOf(*unit), (std::vector<int32_t>{Staff, Staff, Staff}));
    // Staff has no link to follow, so the unit is forced back to Wagons before the technology
    // upgrade is tried.
    EXPECT_EQ(Act("UpgradeUnit = 0;ForceTo 2"), 0);
    EXPECT_EQ(Act("UpgradeUnit = 1"), 0);
    EXPECT_EQ(ModelsOf(*unit), (std::vector<int32_t>{DivStaff, DivStaff, DivStaff}));
    EXPECT_EQ(Act("UpgradeUnit = 0;ForceTo 2;3"), 1);
}

TEST_F(ScriptUnitActionsTest, AutoRaiseOnIsOnlyForOne) {
    EXPECT_EQ(Act("AutoRaiseOn = 1"), 1);
    EXPECT_EQ(Last(), "=> AutoRaiseOn command, no faction selected");
    Engine->SelectedFaction = Borea;
    // Each other value comes right after a "1", so its 0 is a real switch from on to off and not a
    // leftover: 1, 0, 1, 0, 1, 0.
    for (const char* value : {"1", "yes", "1", "2", "1", "0"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Act(std::string("AutoRaiseOn = ") + value), 0);
        EXPECT_EQ(Borea->AutoRaise, std::string(value) == "1" ? 1 : 0);
    }
    // The loop ended with "0", which is the value this line reports.
    EXPECT_EQ(Last(), "AutoRaiseOn " + Borea->GetName() + " set to:  0");
    EXPECT_EQ(Act("AutoRaiseOn = 1;1"), 1);
    EXPECT_EQ(Last(), "=> AutoRaiseOn command, erroneous number of params 2");
}

TEST_F(ScriptUnitActionsTest, MoveUnitPutsTheUnitIntoANewStackOfItsName) {
    EXPECT_EQ(Act("MoveUnit = 3"), 0);
    EXPECT_EQ(Last(), "[WARNING] MoveUnit command, no unit selected");
    TUnit* unit = SelectNewUnit(7, Brigade);
    TGroup* former = unit->GetParentGroup();
    // Too many parameters, none, and a region that does not exist all end in the same message,
    // each counted as one error and leaving the unit in its stack.
    for (const char* line : {"MoveUnit = 3;NotEnemy;x", "MoveUnit", "MoveUnit = 99"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Act(line), 1);
        EXPECT_EQ(Last(), "=> MoveUnit command, no region selected");
        EXPECT_EQ(unit->GetParentGroup(), former);
    }
    // Selected again: the unit's faction stays selected, no other is needed.
    Engine->SelectUnitWithContext(unit);
    // With no faction selected the command has to take it from the unit; the check further down
    // finds Borea selected again.
    Engine->SelectedFaction = nullptr;
    const std::string name = unit->GetName();
    // Counted before the move, because the move itself adds a stack.
    const int32_t stacks = Borea->Count();
    EXPECT_EQ(Act("MoveUnit = 3"), 0);
    EXPECT_EQ(Last(), "MoveUnit: " + name + " is now in region R3");
    ASSERT_NE(unit->GetParentGroup(), former);
    EXPECT_EQ(unit->GetParentGroup()->StartSubSpace, 3);
    EXPECT_EQ(unit->GetParentGroup()->GetName(), name);
    EXPECT_EQ(unit->GetParentGroup()->Posture, 1);
    // Exactly one more: the former stack still counts although its single unit has left.
    EXPECT_EQ(Borea->Count(), stacks + 1);
    EXPECT_EQ(Engine->SelectedFaction, Borea);
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(3));
    // Where it already stands nothing moves.
    EXPECT_EQ(Act("MoveUnit = 3"), 0);
    EXPECT_EQ(Borea->Count(), stacks + 1);
}

TEST_F(ScriptUnitActionsTest, MoveUnitNotEnemyWithoutSafeNeighbourMovesNothing) {
    // Region 2 is threatened: Borea's loyalty there is low under the loyalty
    // rule, and a stack stands there; the map has no links.
    USettings::rulSimpleLoyalty = false;
    Game->LoyaltyRule = true;
    Borea->GetRegions().Fetch(2, true)->SetLoyalty(0);
    // The stack belongs to the other faction, the second in the list.
    StackOf(Game->Factions()->Get(1), 2, {Brigade});
    TUnit* unit = SelectNewUnit(7, Brigade);
    TGroup* former = unit->GetParentGroup();
    // Region 2 is refused and there is no linked region to fall back on. That is reported but not
    // counted as an error, and the region selection is cleared.
    EXPECT_EQ(Act("MoveUnit = 2;NotEnemy"), 0);
    EXPECT_TRUE(Reported("MoveUnit R2 is enemy controlled"));
    EXPECT_EQ(Last(), "MoveUnit, no region can be selected");
    EXPECT_EQ(Engine->SelectedRegion, nullptr);
    EXPECT_EQ(unit->GetParentGroup(), former);
    // Without NotEnemy it goes.
    EXPECT_EQ(Act("MoveUnit = 2"), 0);
    EXPECT_EQ(unit->GetParentGroup()->StartSubSpace, 2);
}

TEST_F(ScriptUnitActionsTest, OnAttackEntriesComeBackFromASaveAsAreaAndEvent) {
    EXPECT_EQ(Act("OnAttack = 12;Revolt"), 1);
    EXPECT_EQ(Last(), "=> OnAttack command, no faction selected");
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Act("OnAttack = 12"), 1);
    EXPECT_EQ(Act("OnAttack = 12;Revolt"), 0);
    EXPECT_EQ(Last(), "OnAttack " + Borea->GetName() + " AreaUID: 12 EventName: Revolt");
    ASSERT_EQ(Borea->AttackRules.Count(), 1);
    // Area and event are joined by a bar into a single entry.
    EXPECT_EQ(Borea->AttackRules.Get(0), "12|Revolt");
    std::vector<std::string> lines;
    ASSERT_TRUE(Borea->Serialize(&lines));
    // Keeps the old faction alive until the test ends and frees index 0 for the one to be loaded.
    std::unique_ptr<TFaction> former = Game->Factions()->Extract(0);
    Game->Factions()->Insert(0, TFaction::CreateForLoad(Game->Factions(), -1));
    TFaction* read = Game->Factions()->Get(0);
    ASSERT_TRUE(read->UnSerialize(&lines));
    ASSERT_EQ(read->AttackRules.Count(), 2);
    // The single entry 12|Revolt is read back as two, so after a load the area and its event stand
    // in neighbouring entries.
    EXPECT_EQ(read->AttackRules.Get(0), "12");
    EXPECT_EQ(read->AttackRules.Get(1), "Revolt");
}

TEST_F(ScriptUnitActionsTest, FixationHoldsUnitsAndCancelsTheStacksMove) {
    EXPECT_EQ(Act("ChgGroupFixing = 999"), 0);
    EXPECT_EQ(Last(), "[Warning] ChangeGroupFixing: No Selected Group.");
    EXPECT_EQ(Act("SetFixing = 3"), 0);
    EXPECT_EQ(Last(), "[Warning] SetFixing: No Selected Unit.");
    TGroup* stack = StackOf(Borea, 7, {Brigade, Train});
    for (int32_t u = 0; u < stack->Count(); ++u) // raised: a raising unit holds its stack
        for (int32_t e = 0; e < stack->GetUnit(u)->Count(); ++e) stack->GetUnit(u)->GetSubUnit(e)->Raising = 0;
    Engine->SelectUnitWithContext(stack->GetUnit(0));
    EXPECT_EQ(Act("ChgGroupFixing"), 1);
    EXPECT_EQ(Act("SetFixing = 1;2"), 1);

    // Gives the stack an order first, so that its absence after the fixation means it was
    // cancelled.
    PlanMove(*stack);
    EXPECT_EQ(Act("ChgGroupFixing = 999"), 0);
    EXPECT_EQ(Last(), "Group " + stack->GetName() + " has now this fixation value:  999 in region R7");
    EXPECT_EQ(stack->GetUnit(0)->Fixed, 999);
    EXPECT_EQ(stack->GetUnit(1)->Fixed, 999);
    EXPECT_FALSE(stack->HasMoveOrder());
    // Freed: the move stays unless an element cannot move at all.
    PlanMove(*stack);
    // Text that is no number counts as 0 and frees both units.
    EXPECT_EQ(Act("ChgGroupFixing = abc"), 0);
    EXPECT_EQ(stack->GetUnit(1)->Fixed, 0);
    EXPECT_TRUE(stack->HasMoveOrder());
    // Wagons can no longer move, so even the value 0 cancels the order.
    UModels::Models->Get(Wagons)->MoveRatio = 0;
    EXPECT_EQ(Act("ChgGroupFixing = 0"), 0);
    EXPECT_FALSE(stack->HasMoveOrder());
    // The models are shared, and the next part needs a stack that keeps its order when the value
    // is 0.
    UModels::Models->Get(Wagons)->MoveRatio = 100;

    // One unit: any value but 0 cancels the move; ChangeFixing is the same.
    TUnit* unit = stack->GetUnit(0);
    PlanMove(*stack);
    EXPECT_EQ(Act("SetFixing = 0"), 0);
    EXPECT_TRUE(stack->HasMoveOrder());
    EXPECT_EQ(Act("ChangeFixing = 3"), 0);
    EXPECT_EQ(unit->Fixed, 3);
    // SetFixing touches the selected unit alone, whereas ChgGroupFixing reached both; the stack
    // loses its order all the same.
    EXPECT_EQ(stack->GetUnit(1)->Fixed, 0);
    EXPECT_FALSE(stack->HasMoveOrder());
    EXPECT_EQ(Last(), "Unit " + unit->GetName() + " has now this fixation value:  3 in region R7");
}
