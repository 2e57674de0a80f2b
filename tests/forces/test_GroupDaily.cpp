// One day of a stack's movement: units of different paces arriving
// together, a carrier that never moves by itself, a cut link, and the
// interception of a stack of the own faction and of an enemy. Over the
// eight-region line of the stack tests, every region linked to its
// neighbours.
#include "forces/LineMapTest.h"

#include "affairs/UGameEvent.h"
#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives single calls of a stack's daily movement and of its interception update, then checks the
// returned flag, the units' progress, the faction's events and the log. A test places its stacks,
// builds the links its route needs, gives the order and then calls the day's method by hand, as no
// turn host runs here. Two rule settings are switched off for each test and put back afterwards.
class GroupDailyTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Terrains->Item(1)->Kind = 1;
        Regions->Get(5)->SetTerrainType(1);
        // USettings outlives the test, so the value found here is kept for TearDown; otherwise
        // later tests would run with the changed rules.
        SavedCohesion = USettings::rulCohesion;
        USettings::rulCohesion = false;
        SavedFoW = USettings::FoWActivated;
        USettings::FoWActivated = false;
        // Comes last so that a test's log checks see nothing written during set-up.
        ClearLog();
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        USettings::FoWActivated = SavedFoW;
        LineMapTest::TearDown();
    }
    // Nodes come before links for both factions. The cut-link test skips this helper and builds
    // nodes alone.
    void Links() {
        for (TFaction* faction : {Human, Computer}) {
            faction->BuildPathNodes();
            faction->BuildPFLinks();
        }
    }
    // Plants the days of one step in the unit's cost cache, so a test sets the pace itself. The
    // key is directed: from 3 to 4 says nothing about 4 to 3.
    static void SetCost(TUnit* unit, int32_t from, int32_t to, int32_t days) {
        unit->MoveCostCache[TUnit::MoveCostKeyValue(from, to)] = days;
    }

    bool SavedCohesion = false;
    bool SavedFoW = false;
};

TEST_F(GroupDailyTest, UnitsOfDifferentPacesArriveTogether) {
    TGroup* group = StackOf(Human, 3, {Brigade, Train});
    Links();
    SetCost(group->GetUnit(0), 3, 4, 4);
    SetCost(group->GetUnit(1), 3, 4, 2);
    Order(group, {3, 4, 5});
    // The slower unit sets the pace: after three days the brigade has spent 3 of its 4 days and
    // the train all of its 2, yet the stack has not arrived.
    for (int32_t day = 1; day <= 3; ++day) EXPECT_FALSE(group->MoveTowardDestination(day)) << day;
    EXPECT_EQ(group->GetUnit(0)->DaysSpent, 3);
    EXPECT_EQ(group->GetUnit(1)->DaysSpent, 2);
    EXPECT_EQ(group->GetUnit(0)->Busy, 1);
    // True marks the end of the step into region 4, not of the order, which runs on to 5.
    EXPECT_TRUE(group->MoveTowardDestination(4));
    EXPECT_EQ(group->GetUnit(0)->DaysSpent, 0); // progress reset on arrival
    EXPECT_EQ(group->GetUnit(0)->MoveTarget, -1);
    EXPECT_EQ(group->StartSubSpace, 3); // the turn host moves the stack in
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupDailyTest, ACarrierNeverAdvancesByItself) {
    TGroup* fleet = StackOf(Human, 6, {Squadron});
    TGroup* army = StackOf(Human, 7, {Brigade});
    Links();
    // The link gives the fleet its transport role; either of the two role values checked below
    // will do.
    army->MakeLinking(fleet);
    Order(fleet, {6, 5});
    const int32_t role = fleet->GetTransportRole();
    EXPECT_TRUE(role == 3 || role == 4) << role;
    EXPECT_FALSE(fleet->MoveTowardDestination(1));
    EXPECT_EQ(fleet->GetUnit(0)->DaysSpent, 0);
    EXPECT_EQ(fleet->GetUnit(0)->MoveTarget, -1);
    // The order survives the refused day, unlike after a cut link, where it is dropped.
    EXPECT_TRUE(fleet->HasMoveOrder());
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupDailyTest, ACutLinkStopsTheStackWithAMessage) {
    TGroup* group = StackOf(Human, 3, {Brigade});
    Order(group, {3, 4});
    Human->BuildPathNodes(); // no links
    // The old count is also the index of the event added next.
    const int32_t before = Human->GetGameEvents().Count();
    EXPECT_FALSE(group->MoveTowardDestination(1));
    EXPECT_FALSE(group->HasMoveOrder());
    ASSERT_EQ(Human->GetGameEvents().Count(), before + 1);
    // The event names the region that could not be entered, not region 3 where the stack stands.
    EXPECT_EQ(Human->GetGameEvents().Get(before)->RegionUID, 4);
}

TEST_F(GroupDailyTest, InterceptingAStackOfTheOwnFactionHereMergesIntoIt) {
    TGroup* hunter = StackOf(Human, 3, {Brigade});
    TGroup* target = StackOf(Human, 3, {Train});
    // Copied before the merge empties the hunter, for comparison with the event's two names.
    const std::string hunterName = hunter->GetName(), targetName = target->GetName();
    Order(hunter, {3, 4});
    hunter->InterceptFactionUID = 5;
    // The target is identified by one of its units, together with the faction's UID.
    hunter->InterceptUnitUID = target->GetUnit(0)->UID;
    const int32_t before = Human->GetGameEvents().Count();
    // True reports that the hunter has merged away: its one brigade joins the train, leaving 0 and
    // 2 units.
    EXPECT_TRUE(hunter->UpdateInterceptTarget(2));
    EXPECT_EQ(hunter->Count(), 0);
    EXPECT_EQ(target->Count(), 2);
    ASSERT_EQ(Human->GetGameEvents().Count(), before + 1);
    const TGameEvent* message = Human->GetGameEvents().Get(before);
    EXPECT_EQ(message->Name, hunterName);
    EXPECT_EQ(message->Name2, targetName);
    EXPECT_EQ(message->RegionUID, 3);
}

TEST_F(GroupDailyTest, InterceptingAnEnemyHereOnlyStopsAndElsewhereHeadsForIt) {
    TGroup* hunter = StackOf(Human, 3, {Brigade});
    TGroup* enemy = StackOf(Computer, 3, {Train});
    Links();
    Order(hunter, {3, 4});
    hunter->InterceptFactionUID = 6;
    hunter->InterceptUnitUID = enemy->GetUnit(0)->UID;
    EXPECT_FALSE(hunter->UpdateInterceptTarget(1));
    EXPECT_EQ(hunter->Count(), 1);
    EXPECT_EQ(enemy->Count(), 1);
    EXPECT_FALSE(hunter->HasMoveOrder());
    EXPECT_FALSE(hunter->IsIntercepting()); // stopping clears the interception

    TGroup* far = StackOf(Computer, 1, {Train});
    // Both UIDs are set again because the stop above cleared the interception.
    hunter->InterceptFactionUID = 6;
    hunter->InterceptUnitUID = far->GetUnit(0)->UID;
    EXPECT_FALSE(hunter->UpdateInterceptTarget(1));
    EXPECT_EQ(hunter->EndSubSpace, 1);
    // The old route to 4 is replaced by one from the hunter's region to the target's, found over
    // the links built above.
    EXPECT_EQ(hunter->GetPathList().ToFieldText(), "3|2|1|");
    EXPECT_TRUE(hunter->IsIntercepting());

    hunter->InterceptFactionUID = 9;
    EXPECT_FALSE(hunter->UpdateInterceptTarget(1));
    // The log is compared whole, so this also shows that the two earlier interceptions logged
    // nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.UpdateInterceptTarget", "9", "Unknown faction"})}));
}

} // namespace
