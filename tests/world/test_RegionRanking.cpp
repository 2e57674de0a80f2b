// Stacks of a region measured against each other: the power ranking of
// hostile and own stacks, the strongest friendly stack and faction, friendly
// power, random hostile picks, patrols, the clearing of targets, the
// factions with stacks; and, in one faction's record, the stack that
// bombards farthest and the power and weight of the stacks of a kind.
#include "world/StackWorldTest.h"

#include "core/UGlobProc.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture for ranking stacks of a Human and a Computer faction, both made by the base class. Each
// test places stacks with StackOf, then calls Relate or Rebuild so that the region commons know
// them, and only then asks its questions. In the calls below, a kind of 0 selects the land stacks
// placed here, 2 a kind that none of them has, and -1 any kind.
class RegionRankingTest : public StackWorldTest {
protected:
    // Unit type numbers for the two gun units written in SetUp; StackOf takes them just like
    // Brigade or LoneGeneral.
    enum ExtraTypes { Battery = 5, SiegeTrain = 6 };

    // The order matters: the base class prepares the directory and the factions, the gun models
    // are written and loaded, and only then come the unit types that name models 7 and 8. The unit
    // definitions are read again from the directory and the global pointer is moved to the new
    // list, so that StackOf can build a Battery or a SiegeTrain. The log is cleared last, because
    // tests compare its whole content.
    void SetUp() override {
        StackWorldTest::SetUp();
        // Two guns of range 4 and 8 (every other model has range 1).
        Model(7, "Name = Field Gun\r\nFamily = 30\r\nHits = 4\r\nRange = 4\r\n");
        Model(8, "Name = Siege Gun\r\nFamily = 30\r\nHits = 4\r\nRange = 8\r\n");
        LoadModels();
        Unit(Battery, "Name = Battery\r\nModelType0 = 7|1\r\n");
        Unit(SiegeTrain, "Name = Siege Train\r\nModelType0 = 8|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        USettings::ldrMaxStackCmdPenalty = 0;
        for (const TFaction* faction : {Human, Computer}) World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        ClearLog();
    }
    // The rule settings are static and outlive a test, so the values saved at construction are put
    // back before the base class tears down its world.
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimple;
        USettings::rulDiplomacyMode = SavedMode;
        USettings::ldrMaxStackCmdPenalty = SavedCmdPenalty;
        StackWorldTest::TearDown();
    }

    TRegionCmns& Cmns() { return *World.RegionCmns(); }
    // The relationship of the two factions (both ways) and a rebuild of the region commons.
    void Relate(int32_t value) {
        Human->AlterRelationship(Computer, value, false);
        Rebuild();
    }
    // Needed after placing stacks when no Relate follows. It returns void because ASSERT_TRUE can
    // only be used in a function without a result.
    void Rebuild() { ASSERT_TRUE(Cmns().BaseUpdates()); }
    // Builds a list of any UIDs, not just regions: the test of factions with stacks fills it with
    // faction UIDs.
    static TIntList Regions(std::initializer_list<int32_t> uids) {
        TIntList list;
        for (int32_t uid : uids) list.AddValue(uid);
        return list;
    }
    // Keeps the order of the stacks, so a comparison checks the ranking itself, and a failure
    // prints numbers instead of pointers.
    static std::vector<int32_t> UIDs(const std::vector<TGroup*>& groups) {
        std::vector<int32_t> uids;
        for (const TGroup* group : groups) uids.push_back(group->UID);
        return uids;
    }

private:
    // These initializers run when the fixture is constructed, before SetUp changes the settings,
    // and gtest constructs a new fixture for each test.
    bool SavedSimple = USettings::rulSimpleLoyalty;
    int32_t SavedMode = USettings::rulDiplomacyMode;
    int32_t SavedCmdPenalty = USettings::ldrMaxStackCmdPenalty;
};

TEST_F(RegionRankingTest, HostileStacksRankByPowerThenByHigherUID) {
    TGroup* weakA = StackOf(Computer, 3, {Brigade});
    TGroup* weakB = StackOf(Computer, 3, {Brigade});
    TGroup* strong = StackOf(Computer, 4, {Brigade, Brigade});
    StackOf(Human, 3, {Brigade, Brigade, Brigade}); // its own stack is never ranked
    StackOf(Computer, 6, {Brigade});                // a land stack at sea is never ranked
    Relate(-50);
    ASSERT_EQ(weakA->GetPower(), weakB->GetPower());
    ASSERT_GT(strong->GetPower(), weakA->GetPower());
    ASSERT_LT(weakA->UID, weakB->UID);
    const TIntList regions = Regions({3, 4, 6});

    // The list starts with weakA to show that the call replaces its content: weakA comes out once,
    // in last place. The limit of 5 exceeds the three stacks that qualify, so all are listed:
    // strong with two Brigades, then weakB before weakA, equal in power but higher in UID.
    std::vector<TGroup*> out{weakA};
    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(&out, 5, regions, Human, 0, false, nullptr), strong);
    EXPECT_EQ(UIDs(out), (std::vector<int32_t>{strong->UID, weakB->UID, weakA->UID}));

    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(&out, 0, regions, Human, 0, false, nullptr), strong);
    EXPECT_TRUE(out.empty()); // N 0: nothing listed, the strongest still returned

    // With strong excluded the two equal stacks lead; the higher UID wins and the limit of 1 cuts
    // off weakA.
    const std::vector<TGroup*> excluded{strong};
    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(&out, 1, regions, Human, 0, false, &excluded), weakB);
    EXPECT_EQ(UIDs(out), std::vector<int32_t>{weakB->UID});

    // The list may be null when only the strongest stack is wanted. Region 6 holds nothing but the
    // misplaced land stack, and in the next call no stack is of kind 2, so both answers are null.
    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(nullptr, 3, Regions({6}), Human, 0, false, nullptr), nullptr);
    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(nullptr, 3, regions, Human, 2, false, nullptr), nullptr);
    Relate(0); // neutral stacks are not ranked
    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(&out, 3, regions, Human, 0, false, nullptr), nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionRankingTest, AnUnknownRegionEndsTheRankingEmpty) {
    TGroup* hostile = StackOf(Computer, 3, {Brigade});
    Relate(-50);
    USettings::FullDebug = true;
    std::vector<TGroup*> out{hostile};
    // Region 99 stands between two known ones. The hostile stack in region 3, listed before it, is
    // not returned either: one unknown UID voids the whole ranking, empties the list and logs a
    // single line with that UID.
    EXPECT_EQ(Cmns().GetMostPowEnemyGroupSeen(&out, 3, Regions({3, 99, 4}), Human, 0, false, nullptr), nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TRegionCmns.GetMostPowEnemyGroupSeen", "Unknown region", "99"})});
}

TEST_F(RegionRankingTest, OwnStacksRankFromTheFactionsRecords) {
    TGroup* held = StackOf(Human, 3, {Brigade, Brigade, Brigade});
    // One fixed unit out of three is enough: with the sixth argument true the whole stack drops
    // out of the ranking, although it is the strongest.
    held->GetUnit(0)->Fixed = 1;
    TGroup* pair = StackOf(Human, 4, {Brigade, Brigade});
    TGroup* single = StackOf(Human, 4, {Brigade});
    // The strongest stack of region 4, but it belongs to Computer and so must not appear among
    // Human's own.
    StackOf(Computer, 4, {Brigade, Brigade, Brigade, Brigade});
    Rebuild();
    const TIntList regions = Regions({5, 3, 4}); // no record of region 5: passed over
    std::vector<TGroup*> out;
    EXPECT_EQ(Cmns().GetMostPowOwnedGroup(&out, 9, regions, Human, 0, false, nullptr), held);
    EXPECT_EQ(UIDs(out), (std::vector<int32_t>{held->UID, pair->UID, single->UID}));
    EXPECT_EQ(Cmns().GetMostPowOwnedGroup(&out, 9, regions, Human, 0, true, nullptr), pair);
    EXPECT_EQ(UIDs(out), (std::vector<int32_t>{pair->UID, single->UID}));
    // With no record at all the result is null and the list is emptied, but nothing is logged,
    // unlike the unknown region in the hostile ranking.
    EXPECT_EQ(Cmns().GetMostPowOwnedGroup(&out, 9, Regions({5}), Human, 0, false, nullptr), nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionRankingTest, FriendlyStackAndPower) {
    TGroup* own = StackOf(Human, 3, {Brigade});
    TGroup* ally = StackOf(Computer, 3, {Brigade, Brigade});
    Relate(50);
    // At relationship 50 Computer is an ally, so its two Brigades beat Human's one and both stacks
    // add to the friendly power. At -50 only Human's own stack is left.
    EXPECT_EQ(Cmns().GetMostPowFriendlyGroup(Human, 3, -1), ally);
    EXPECT_EQ(Cmns().GetMostPowFriendlyGroup(Human, 3, 2), nullptr);
    EXPECT_EQ(Cmns().GetFriendlyPowerInRegion(Human, 3, -1), own->GetPower() + ally->GetPower());
    EXPECT_EQ(Cmns().GetFriendlyPowerInRegion(Human, 3, 2), 0);
    Relate(-50);
    EXPECT_EQ(Cmns().GetMostPowFriendlyGroup(Human, 3, 0), own);
    EXPECT_EQ(Cmns().GetFriendlyPowerInRegion(Human, 3, 0), own->GetPower());
    TGroup* twin = StackOf(Human, 3, {Brigade}); // equal power: the first stays
    Rebuild();
    ASSERT_EQ(twin->GetPower(), own->GetPower());
    EXPECT_EQ(Cmns().GetMostPowFriendlyGroup(Human, 3, 0), own);
}

// Human has UID 5 and Computer 6. The third faction has UID 4 but is added to the list after them,
// so a tie settled by list position would give a different winner than one settled by UID.
TEST_F(RegionRankingTest, StrongestFactionLowerUIDOnEqualPower) {
    // A third faction of a lower UID, later in the faction list.
    World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 4));
    TFaction* third = World.Factions()->GetFactionByUID(4, false);
    ASSERT_NE(third, nullptr);
    // SetUp adds matrix columns for Human and Computer only.
    World.RelationMatrix.AddColumn(4, TFaction::RelUnset);
    StackOf(Human, 3, {Brigade});
    TGroup* computer = StackOf(Computer, 3, {Brigade});
    StackOf(third, 3, {Brigade});
    Human->AlterRelationship(third, -50, false);
    Relate(-50);
    // One Brigade each, so UIDs 4, 5 and 6 tie and 4 wins. Among Human's enemies 4 and 6 tie, with
    // the same winner.
    EXPECT_EQ(Cmns().GetStrongestFaction(0, 3, false, nullptr), third);
    EXPECT_EQ(Cmns().GetStrongestFaction(0, 3, false, Human), third); // among its enemies
    TGroup* second = StackOf(Computer, 3, {Brigade}); // its stacks' powers add up
    Rebuild();
    EXPECT_EQ(Cmns().GetStrongestFaction(0, 3, false, nullptr), Computer);
    // With both Computer stacks passive and the third argument true, its two Brigades no longer
    // count, and the tie of UIDs 4 and 5 goes to 4. No rebuild is needed for the posture to take
    // effect.
    computer->SetPosture(2);
    second->SetPosture(2);
    EXPECT_EQ(Cmns().GetStrongestFaction(0, 3, true, nullptr), third);
    // Passive stacks count again here, so Computer would be the strongest; it is passed over
    // because only Human was made hostile to the third faction.
    EXPECT_EQ(Cmns().GetStrongestFaction(0, 3, false, third), Human); // Computer is not its enemy
    EXPECT_EQ(Cmns().GetStrongestFaction(2, 3, false, nullptr), nullptr);
}

TEST_F(RegionRankingTest, FactionsWithStacksAscendWithoutDuplicates) {
    StackOf(Computer, 3, {Brigade});
    StackOf(Human, 3, {Brigade});
    StackOf(Computer, 3, {Brigade})->SetPosture(2);
    Rebuild();
    // UID 9 has no stack here and 6 is Computer's. The first call, with the third argument false,
    // adds to the list: 9 stays, 5 joins, 6 is not doubled and the result is in ascending order.
    // With true the list is emptied first, so 9 disappears.
    TIntList list = Regions({9, 6});
    Cmns().GetFactionWithUnitsList(0, 3, false, false, list);
    EXPECT_EQ(list.ToFieldText(), "5|6|9|");
    Cmns().GetFactionWithUnitsList(-1, 3, true, false, list);
    EXPECT_EQ(list.ToFieldText(), "5|6|");
    // The fourth argument leaves out passive stacks. Human's only stack is passive now, so 5 goes;
    // Computer stays because one of its two stacks is still active.
    Human->Get(0)->SetPosture(2);
    Cmns().GetFactionWithUnitsList(0, 3, true, true, list);
    EXPECT_EQ(list.ToFieldText(), "6|");
    Cmns().GetFactionWithUnitsList(2, 3, true, false, list);
    EXPECT_EQ(list.ToFieldText(), "");
    EXPECT_TRUE(Log().empty());

    USettings::FullDebug = true;
    // The 7 survives even though the call asks for an emptied list: an unknown region is logged
    // and the list is left untouched.
    list.AddValue(7);
    Cmns().GetFactionWithUnitsList(0, 99, true, false, list);
    EXPECT_EQ(list.ToFieldText(), "7|");
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TRegionCmns.GetFactionWithUnitsList",
                                                         "Region common infos not found for region UID:", "99"})});
}

TEST_F(RegionRankingTest, RandomHostileStacksAndUnits) {
    TGroup* leaders1 = StackOf(Computer, 3, {LoneGeneral});
    TGroup* leaders2 = StackOf(Computer, 3, {LoneGeneral, LoneGeneral});
    StackOf(Human, 3, {Brigade, Brigade});
    Relate(-50);
    std::set<const TGroup*> drawn;
    // Forty fixed seeds make the draws repeatable and let both stacks turn up. A null result or
    // Human's stack would enter the set too and break the comparison.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        UGlobProc::RandSeed(seed);
        drawn.insert(Cmns().PickRandomEnemyGroup(Human->UID, 3, 0));
    }
    EXPECT_EQ(drawn, (std::set<const TGroup*>{leaders1, leaders2})); // lone leaders still weigh 1
    EXPECT_EQ(Cmns().PickRandomEnemyGroup(Human->UID, 3, 2), nullptr);
    EXPECT_EQ(Cmns().PickRandomEnemyGroup(Human->UID, 4, 0), nullptr);

    // Units: only hostile ones; with skip no lone leader; passive stacks out with skipPassive.
    TGroup* troops = StackOf(Computer, 3, {Brigade});
    Rebuild();
    std::set<const TUnit*> units;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        UGlobProc::RandSeed(seed);
        // Of all Computer units in the region only the Brigade qualifies, as the others are lone
        // generals, so every seed must give the same unit.
        const TUnit* unit = Cmns().PickRandomEnemyUnit(0, 3, true, false, Human->UID);
        ASSERT_NE(unit, nullptr);
        units.insert(unit);
    }
    EXPECT_EQ(units, std::set<const TUnit*>{troops->GetUnit(0)});
    const TUnit* any = Cmns().PickRandomEnemyUnit(0, 3, false, false, Human->UID);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->FactionUID, Computer->UID);
    // The passive Brigade and the skipped generals leave nobody to draw.
    troops->SetPosture(2);
    EXPECT_EQ(Cmns().PickRandomEnemyUnit(0, 3, true, true, Human->UID), nullptr);
    const TUnit* humans = Cmns().PickRandomEnemyUnit(0, 3, true, false, Computer->UID);
    ASSERT_NE(humans, nullptr);
    EXPECT_EQ(humans->FactionUID, Human->UID);
}

TEST_F(RegionRankingTest, PatrolOfOwnOrHostileLandStacks) {
    TGroup* own = StackOf(Human, 3, {Brigade});
    StackOf(Computer, 3, {Brigade});
    StackOf(Computer, 3, {Brigade});
    StackOf(Computer, 3, {Brigade})->SetPosture(2);
    Relate(-50);
    const int32_t one = Cmns().GetPatrolValue(3, Human->UID, false);
    ASSERT_GT(one, 0);
    // The last argument selects hostile stacks instead of the faction's own. Of Computer's three
    // equal stacks two are active, hence twice the value of Human's one.
    EXPECT_EQ(Cmns().GetPatrolValue(3, Human->UID, true), 2 * one); // the passive stack does not patrol
    EXPECT_EQ(Cmns().GetPatrolValue(3, Computer->UID, false), 2 * one);
    own->SetPosture(2);
    EXPECT_EQ(Cmns().GetPatrolValue(3, Human->UID, false), 0);
    Relate(0);
    EXPECT_EQ(Cmns().GetPatrolValue(3, Human->UID, true), 0);
}

TEST_F(RegionRankingTest, NonOffensiveStacksLoseTheirTargets) {
    TGroup* attacking = StackOf(Human, 3, {Brigade});
    TGroup* holding = StackOf(Computer, 4, {Brigade});
    TGroup* resting = StackOf(Computer, 5, {Brigade});
    Rebuild();
    attacking->SetPosture(0);
    holding->SetPosture(1);
    resting->SetPosture(2);
    for (TGroup* group : {attacking, holding, resting}) {
        group->TargetFactionUID = 6;
        group->TargetGroupUID = 77;
    }
    // Postures 1 and 2 both lose their target, reset to -1, while posture 0 keeps it. The faction
    // aimed at is not forgotten: 6 moves to PrevTargetFactionUID.
    Cmns().ClearTargetsOfNonOffensive();
    EXPECT_EQ(attacking->TargetGroupUID, 77);
    for (TGroup* group : {holding, resting}) {
        EXPECT_EQ(group->TargetFactionUID, -1);
        EXPECT_EQ(group->TargetGroupUID, -1);
        EXPECT_EQ(group->PrevTargetFactionUID, 6);
    }
}

TEST_F(RegionRankingTest, LongestBombardmentFirstOnTies) {
    TGroup* line = StackOf(Human, 3, {Brigade});
    TGroup* first = StackOf(Human, 3, {Battery});
    TGroup* second = StackOf(Human, 3, {Battery});
    const TRegion* record = Human->GetRegions().Fetch(3, false);
    ASSERT_NE(record, nullptr);
    ASSERT_LT(line->GetBombardRange(), first->GetBombardRange());
    // Both batteries reach 4, and the one placed first wins. The argument true restricts the
    // search to stacks in the city, where none stands yet.
    EXPECT_EQ(record->GetLongestBombardGroup(false), first);
    EXPECT_EQ(record->GetLongestBombardGroup(true), nullptr);
    second->SetInCity(1);
    line->SetInCity(1);
    // Inside the city the second battery, with range 4, beats the line stack. The siege train
    // added next reaches 8 and wins overall, but being outside it does not change the answer for
    // the city. The faction's record sees new stacks without a rebuild.
    EXPECT_EQ(record->GetLongestBombardGroup(true), second);
    TGroup* siege = StackOf(Human, 3, {SiegeTrain});
    ASSERT_GT(siege->GetBombardRange(), first->GetBombardRange());
    EXPECT_EQ(record->GetLongestBombardGroup(false), siege);
    EXPECT_EQ(record->GetLongestBombardGroup(true), second);
}

TEST_F(RegionRankingTest, PowerAndWeightOfAKind) {
    TGroup* held = StackOf(Human, 3, {Brigade});
    TGroup* free = StackOf(Human, 3, {Brigade, Battery});
    held->GetUnit(0)->Fixed = 1;
    const TRegion* record = Human->GetRegions().Fetch(3, false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPowerOfKind(0), held->GetPower() + free->GetPower()); // held in place still counts
    // Two equal Brigades could not give an odd number of line elements, so the three come from the
    // free stack alone: 3 + 1 = 4. The held stack adds to the power but not to the weight.
    EXPECT_EQ(record->GetWeightOfKind(0), 4);                                   // three line elements and a gun
    EXPECT_EQ(record->GetPowerOfKind(2), 0);
    EXPECT_EQ(record->GetWeightOfKind(2), 0);
}

} // namespace
