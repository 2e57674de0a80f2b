// How a stack stands after it entered a region: the approach it came by, the
// daily posture correction of a landing, a fleet in port, entering the city
// at once, and a changed river move re-pricing the planned path, over the
// line map of the stack tests.
#include "forces/LineMapTest.h"

#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

namespace {

// Puts stacks straight into the state in which a move would leave them, by writing the previous
// region, control and structures, and then calls the arrival rules. On the line map regions 4 and
// 5 are land and 6 is sea, so the previous region decides between a landing and an overland march.
// Control and structures are set through helpers that end with BaseUpdates, which has to run
// before the rules are asked.
constexpr int32_t CityDef = 0, HarbourDef = 1;

class GroupArrivalTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\nMaxLevel = 10\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        SavedContested = USettings::ctlContested;
        SavedBeachHead = USettings::ctlNoBeachHead;
        // Fixed thresholds, so that the control values in the tests fall on known sides: 10
        // reaches the beachhead level, 8 and 9 miss it but lie above the contested level of 5.
        USettings::ctlContested = 5;
        USettings::ctlNoBeachHead = 10;
        // Drops messages from the setup, as the tests end by expecting an empty log.
        ClearLog();
    }
    void TearDown() override {
        USettings::ctlContested = SavedContested;
        USettings::ctlNoBeachHead = SavedBeachHead;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
        // The definitions go last, after the pointer to them is cleared and the base teardown is
        // done.
        StrucDefs.reset();
    }
    void SetControl(TFaction* faction, int32_t region, int32_t control) {
        faction->GetRegions().Fetch(region, true)->SetControl(control);
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    }
    // Adds a structure of the given definition, owned by the faction, and refreshes the region
    // data so that the next query takes it into account.
    void Build(TFaction* faction, int32_t region, int32_t def) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, faction->UID, rec);
        rec.Name = "Works";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        ASSERT_TRUE(record->AddStructure(structure));
        ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    }

    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    int32_t SavedContested = 0, SavedBeachHead = 0;
};

// From sea region 6, control 10 gives approach 1 and control 9 gives 8. Coming from region 4, even
// control 0 gives 1, so low control matters only after a landing.
TEST_F(GroupArrivalTest, TheApproachTellsHowALandStackCameIn) {
    struct Case {
        const char* Name;
        int32_t Type, Previous, Control, Approach;
    } const cases[] = {
        {"no previous region", Brigade, -1, 0, 0},
        {"a fleet", Squadron, 4, 0, 0},
        {"friendly ground", Brigade, 6, 10, 1},
        {"from the sea", Brigade, 6, 9, 8},
        {"over land without crossing", Brigade, 4, 0, 1},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 5, {c.Type});
        group->PrevSubSpace = c.Previous;
        SetControl(Human, 5, c.Control);
        EXPECT_EQ(group->GetAttackApproach(), c.Approach) << c.Name;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupArrivalTest, AStackLandedOnGroundOfLowControlAttacksOnArrival) {
    TGroup* group = StackOf(Human, 5, {Brigade});
    group->PrevSubSpace = 6;
    // Control 8: below the beachhead level, above the contested one.
    for (const auto& [control, posture] : std::vector<std::pair<int32_t, int32_t>>{{8, 0}, {10, 1}}) {
        // Everything the rules may change is set afresh, since the same stack serves both rounds.
        // At control 8 posture goes from 1 to 0 and ROE from 3 to 1; at 10 both stay. Retreating
        // is cleared either way.
        SetControl(Human, 5, control);
        group->SetPosture(1);
        group->SetROE(3);
        group->Retreating = true;
        EXPECT_FALSE(group->TriggerGameRulesOnArrival());
        EXPECT_EQ(group->Posture, posture) << control;
        EXPECT_EQ(group->ROE, posture == 0 ? 1 : 3) << control;
        EXPECT_FALSE(group->Retreating);
    }
    // Arriving overland at the same control changes nothing.
    group->PrevSubSpace = 4;
    SetControl(Human, 5, 8);
    group->SetPosture(1);
    group->CheckPosture();
    EXPECT_EQ(group->Posture, 1);
    // A stack of a lone leader does not storm the beach.
    TGroup* leader = StackOf(Human, 5, {LoneGeneral});
    // Control is still 8 here, the level at which the brigade's posture changed after a landing;
    // the leader differs from it in having no troops.
    leader->PrevSubSpace = 6;
    leader->SetPosture(1);
    leader->CheckPosture();
    EXPECT_EQ(leader->Posture, 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupArrivalTest, AFleetIsInPortOnlyInALandRegionWithAHarbourItMayUse) {
    TGroup* fleet = StackOf(Human, 5, {Squadron});
    TGroup* army = StackOf(Human, 5, {Brigade});
    TGroup* atSea = StackOf(Human, 6, {Squadron});
    EXPECT_FALSE(fleet->IsNavalInPort()); // no harbour yet
    // The fleet is asked before and after, so the harbour is the one difference between the two
    // answers.
    Build(Human, 5, HarbourDef);
    EXPECT_TRUE(fleet->IsNavalInPort());
    EXPECT_FALSE(army->IsNavalInPort());
    EXPECT_FALSE(atSea->IsNavalInPort());
    TGroup* foreign = StackOf(Computer, 5, {Squadron});
    EXPECT_FALSE(foreign->IsNavalInPort()); // another faction's harbour, no passage
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupArrivalTest, EnteringTheCityAtOnceKeepsOnlyTheWaitOrder) {
    TGroup* outside = StackOf(Human, 4, {Brigade});
    outside->EnterCityAtOnce();
    EXPECT_EQ(outside->InCity, 0); // no city here

    Build(Human, 5, CityDef);
    struct Case {
        bool WasInCity;
        int32_t Entrenchment;
    } const cases[] = {{true, 3}, {false, 0}};
    // The entrenchment of 1 held on entering is lost in both cases. A stack that was in the city
    // before gets its previous level 3 back, one that was not starts at 0. Of the orders 7, 11 and
    // 13, only 11 remains.
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 5, {Brigade});
        group->PrevEntrenchLevel = 3;
        group->PrevInCity = c.WasInCity;
        group->SetEntrenchLevel(1);
        for (int32_t order : {7, 11, 13}) group->SetSpecOrder(order, true, false);
        group->EnterCityAtOnce();
        EXPECT_EQ(group->InCity, 1);
        EXPECT_EQ(group->EntrenchLevel, c.Entrenchment) << c.WasInCity;
        EXPECT_EQ(group->SpecOrders.ToFieldText(), "11|");
    }
    EXPECT_TRUE(Log().empty());
}

// The path from 5 to 7 leads a land brigade through the sea region 6. Order 21 with replanning
// drops it and the destination falls back to region 5; without replanning, or with order 7, the
// path stays.
TEST_F(GroupArrivalTest, ARiverMoveSwitchedWithReplanningGivesUpAPathItCannotAfford) {
    struct Case {
        int32_t Order;
        bool Replan, Kept;
    } const cases[] = {{21, true, false}, {21, false, true}, {7, true, true}};
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 5, {Brigade});
        group->GetPathList().Clear();
        for (int32_t r : {5, 6, 7}) group->GetPathList().AddValue(r);
        group->SetPosGuard(true);
        group->SetEndSubSpace(7);
        group->SetPosGuard(false);
        // An invented cost is put into the cache so that its clearing can be seen; an empty cache
        // would pass the check without proving anything.
        group->GetUnit(0)->MoveCostCache[TUnit::MoveCostKeyValue(5, 6)] = 4;
        group->SetSpecOrder(c.Order, true, c.Replan);
        EXPECT_TRUE(group->GetUnit(0)->MoveCostCache.empty()) << c.Order; // the orders change the costs
        EXPECT_EQ(group->HasMoveOrder(), c.Kept) << c.Order << c.Replan;
        EXPECT_EQ(group->EndSubSpace, c.Kept ? 7 : 5) << c.Order << c.Replan;
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
