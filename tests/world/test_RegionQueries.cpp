// The friendly control of a faction's region record, hostile stacks facing
// each other in a region (under diplomacy mode 1), the daily posture
// correction, a unit's lowest move ratio and the commander's move bonus in
// the elements' move ratio.
#include "world/StackWorldTest.h"

#include <gtest/gtest.h>

namespace {

class RegionQueriesTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        for (const TFaction* faction : {Human, Computer}) World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimple;
        USettings::rulDiplomacyMode = SavedMode;
        USettings::rulCohesion = SavedCohesion;
        USettings::ldrMaxStackCmdPenalty = SavedCmdPenalty;
        StackWorldTest::TearDown();
    }
    // The relationship of the two factions (both ways) and a rebuild of the region commons.
    void Relate(int32_t value) {
        Human->AlterRelationship(Computer, value, false);
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    }

private:
    bool SavedSimple = USettings::rulSimpleLoyalty;
    int32_t SavedMode = USettings::rulDiplomacyMode;
    bool SavedCohesion = USettings::rulCohesion;
    int32_t SavedCmdPenalty = USettings::ldrMaxStackCmdPenalty;
};

TEST_F(RegionQueriesTest, FriendlyControlSumsTheAllies) {
    TRegion* own = Human->GetRegions().Fetch(3, true);
    Computer->GetRegions().Fetch(3, true)->SetControl(20);
    own->SetControl(30);
    const std::pair<int32_t, int32_t> cases[] = {{50, 50}, {0, 30}, {-50, 30}};
    for (const auto& [relation, control] : cases) {
        Relate(relation);
        EXPECT_EQ(own->GetFriendlyControl(), control) << relation;
    }
}

// The allies counted on the simple loyalty scale (the sides, whatever the
// relationship) and under diplomacy mode 0 (nobody but the faction itself):
// each answer also agrees with IsAllyOf towards the other faction.
TEST_F(RegionQueriesTest, FriendlyControlFollowsTheAllianceRules) {
    TRegion* own = Human->GetRegions().Fetch(3, true);
    Computer->GetRegions().Fetch(3, true)->SetControl(20);
    own->SetControl(30);
    Relate(50);
    struct Case {
        bool simple;
        int32_t mode, humanSide, computerSide, control;
    };
    const Case cases[] = {{true, 1, 0, 0, 50},  {true, 1, 0, 1, 30},  {true, 1, 1, -1, 30},
                          {true, 1, -1, -1, 50}, {false, 0, 0, 0, 30}, {false, 1, 0, 1, 50}};
    for (const Case& c : cases) {
        USettings::rulSimpleLoyalty = c.simple;
        USettings::rulDiplomacyMode = c.mode;
        Human->LoyaltySide = c.humanSide;
        Computer->LoyaltySide = c.computerSide;
        const std::string label = std::to_string(c.simple) + " " + std::to_string(c.mode) + " " +
                                  std::to_string(c.humanSide) + " " + std::to_string(c.computerSide);
        EXPECT_EQ(own->GetFriendlyControl(), c.control) << label;
        EXPECT_EQ(own->GetFriendlyControl() == 50, Human->IsAllyOf(Computer)) << label;
    }
}

TEST_F(RegionQueriesTest, HostileStacksFacingEachOther) {
    TGroup* human = StackOf(Human, 3, {Brigade});
    Relate(-50);
    EXPECT_FALSE(World.RegionCmns()->HasHostileGroups(3, false)); // one stack
    TGroup* computer = StackOf(Computer, 3, {Brigade});
    Relate(-50);
    EXPECT_TRUE(World.RegionCmns()->HasHostileGroups(3, false));
    Relate(0);
    EXPECT_FALSE(World.RegionCmns()->HasHostileGroups(3, false)); // neutral
    Relate(-50);
    computer->SetPosture(2);
    EXPECT_TRUE(World.RegionCmns()->HasHostileGroups(3, false)); // the passive stack is faced
    EXPECT_FALSE(World.RegionCmns()->HasHostileGroups(3, true));
    computer->SetPosture(1);
    human->DeleteUnit(human->GetUnit(0), false);
    TUnit* leader = human->CreateUnit(LoneGeneral, -2, 0, "_genName");
    ASSERT_TRUE(leader && leader->CreateSubUnitsFromDef(-1, -1, 0, -1));
    EXPECT_FALSE(World.RegionCmns()->HasHostileGroups(3, false)); // a lone leader faces nobody
}

} // namespace

namespace {

TEST_F(RegionQueriesTest, DailyPostureCorrection) {
    TGroup* group = StackOf(Human, 3, {Brigade});
    TRegion* record = Human->GetRegions().Fetch(3, true);
    record->SetControl(50);
    ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    // Inside its city without a move order: an offensive stack turns defensive and drops the assault.
    group->SetInCity(1);
    group->SetPosture(0);
    group->SetSpecOrder(6, true, false);
    group->CheckPosture();
    EXPECT_EQ(group->Posture, 1);
    EXPECT_FALSE(group->HasSpecOrder(6));
    // The assault order outside the city makes it offensive with rules of engagement 1.
    group->SetInCity(0);
    group->SetROE(3);
    group->SetSpecOrder(6, true, false);
    group->CheckPosture();
    EXPECT_EQ(group->Posture, 0);
    EXPECT_EQ(group->ROE, 1);
    // A unit besieged in its region.
    group->SetSpecOrder(6, false, false);
    group->SetPosture(1);
    group->GetUnit(0)->BesiegedIn = 3;
    group->CheckPosture();
    EXPECT_EQ(group->Posture, 0);
    // A contested region (friendly control at most ctlContested) for a
    // stack of line troops; not once the control is held.
    group->GetUnit(0)->BesiegedIn = -1;
    for (const auto& [control, posture] : std::vector<std::pair<int32_t, int32_t>>{{50, 1}, {5, 0}}) {
        record->SetControl(control);
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
        group->SetPosture(1);
        group->CheckPosture();
        EXPECT_EQ(group->Posture, posture) << control;
    }
}

TEST_F(RegionQueriesTest, MinimalMoveRatioOfAUnit) {
    TGroup* group = StackOf(Human, 3, {Corps});
    TUnit* corps = group->GetUnit(0);
    EXPECT_EQ(corps->GetMinMoveRatio(), 100); // no model slower than 100
    ModelTest::Models->Get(LineInf)->MoveRatio = 80;
    ModelTest::Models->Get(Brigadier)->MoveRatio = 120;
    EXPECT_EQ(corps->GetMinMoveRatio(), 80);
    corps->GetSubUnit(1)->Raising = 1;
    EXPECT_EQ(corps->GetMinMoveRatio(), 0);
}

} // namespace

namespace {

// The commander's movement ability joins the move ratio of every element of
// its stack on the terrains it lists.
TEST_F(RegionQueriesTest, CommanderMoveBonusJoinsTheMoveRatio) {
    USettings::rulCohesion = false; // the turn-start cohesion would halve the sum
    USettings::ldrMaxStackCmdPenalty = 0; // the leaderless stack's command penalty is not measured here
    Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Pathfinder\r\nKind = 1\r\nAppliance = LEADER\r\n"
                                  "Param0 = 20\r\nListParams0 = 0\r\n");
    Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
    UAbiDef::AbiDefs = Abilities.get();
    Model(General, "Name = General Harrow\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\nHits = 1\r\n"
                   "Cohesion = 100\r\nAbility0 = 3\r\n");
    LoadModels();
    TGroup* group = StackOf(Human, 3, {Brigade});
    TSubUnit* element = group->GetUnit(0)->GetSubUnit(0);
    const int32_t without = element->GetFinalMoveRatio(3);
    TUnit* general = group->CreateUnit(LoneGeneral, -2, 0, "_genName");
    ASSERT_TRUE(general && general->CreateSubUnitsFromDef(-1, -1, 0, -1));
    group->Update(1);
    EXPECT_EQ(element->GetFinalMoveRatio(3), without + 20);
    EXPECT_EQ(group->GetLeaderTerrainMoveBonus(1), 0); // the sea is not listed
}

} // namespace
