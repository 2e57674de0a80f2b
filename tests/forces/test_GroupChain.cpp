// The chain of command: GHQ stacks and the HQ stacks attached to them, their
// range and slots, forming and dissolving, the command points a GHQ gives,
// synchronised waits and posture passing.
#include "forces/LineMapTest.h"

#include "core/UGameRecords.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GroupChainTest : public LineMapTest {
protected:
    enum ChainModels { Marshal20 = 8, Marshal2 = 9, Marshal5 = 10, Colonel = 11, Major = 12, Marshal0 = 13,
                       Hussars = 14, Rider = 15, Chief = 16, Foot = 17 };

    void SetUp() override {
        LineMapTest::SetUp();
        // Theater modifiers in the slot and value pairs: slot 4 +10, slot 39
        // -2, slot 40 (none) +7.
        Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Theater Chief\r\nKind = 23\r\nAppliance = LEADER\r\n"
                                      "Param0 = 4\r\nParam1 = 10\r\nParam2 = 39\r\nParam3 = -2\r\nParam4 = 40\r\n"
                                      "Param5 = 7\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        const std::string leader = "Family = 0\r\nLandLeader = 1\r\nHits = 1\r\nNationTag = AAA\r\n";
        Model(Marshal20, "Name = Marshal Ost\r\nLeaderRank = 3\r\nStrategic = 20\r\nSeniority = 5\r\n" + leader);
        Model(Marshal2, "Name = Marshal Pell\r\nLeaderRank = 3\r\nStrategic = 2\r\nSeniority = 6\r\n" + leader);
        Model(Marshal5, "Name = Marshal Brand\r\nLeaderRank = 3\r\nStrategic = 5\r\nSeniority = 1\r\n" + leader);
        Model(Colonel, "Name = Colonel Ash\r\nLeaderRank = 2\r\nStrategic = 3\r\nSeniority = 20\r\n" + leader);
        Model(Major, "Name = Major Inge\r\nLeaderRank = 1\r\nStrategic = 2\r\nSeniority = 30\r\n" + leader);
        Model(Marshal0, "Name = Marshal Grey\r\nLeaderRank = 3\r\nStrategic = 0\r\nSeniority = 7\r\n" + leader);
        // Troops at full pace: light horse 1 day a step, foot 3.
        const std::string troops = "IsSupport = 0\r\nHits = 8\r\nCohesion = 100\r\nMove Ratio = 200\r\n";
        Model(Hussars, "Name = Hussars\r\nFamily = 24\r\nMove Type = 11\r\n" + troops);
        Model(Foot, "Name = Fusiliers\r\nFamily = 23\r\n" + troops);
        Model(Rider, "Name = Marshal Dash\r\nLeaderRank = 3\r\nStrategic = 3\r\nSeniority = 21\r\nMove Type = 11\r\n" +
                         leader);
        Model(Chief, "Name = Marshal Keel\r\nLeaderRank = 3\r\nStrategic = 4\r\nAbility0 = 3 |1\r\n" + leader);
        LoadModels();
        // Foot pays 3 days a step on land, light horse 1.
        for (int32_t mt = 0; mt < 14; ++mt)
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = mt == Ships ? 3000 : mt == 11 ? 1 : 3;
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Aster\r\nFactionTag = AAA\r\nNativeTag = AAA\r\n"
                                     "GHQInfos = AAA|First Army|I|3|AAA|Second Army|II|5|BBB|Third Army|III|1\r\n"
                                     "HQStackBadge = Corps " +
                                         ULocalize::LocPlaceholder + "\r\nHQStackBadNb = 4\r\n");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        Human->DefIndex = 0;
        // No command penalty slows the stacks that lack command points.
        USettings::ldrMaxStackCmdPenalty = 0;
        ClearLog();
    }
    void TearDown() override {
        UFactionDef::FactionDefs = nullptr;
        USettings::rulCommandChain = SavedCommandChain;
        USettings::rulOpReserve = SavedOpReserve;
        USettings::ldrOutOfChainCmdCoeff = SavedOutOfChain;
        USettings::ldrGHQCommandModifier = SavedGHQModifier;
        USettings::ldrMaxStackCmdPenalty = SavedPenalty;
        LineMapTest::TearDown();
    }

    TGroup* NewStack(int32_t region) {
        TGroup* group = Human->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        EXPECT_NE(group, nullptr);
        return group;
    }
    // A GHQ stack: a staff with the marshal, carrying the designation.
    TGroup* Ghq(int32_t region, int32_t marshal, const std::string& designation = "First Army") {
        TGroup* group = NewStack(region);
        UnitOf(group, ArmyHQ, "Staff", {{Staff, 1}, {marshal, 1}})->GHQName = designation;
        group->Update(3);
        return group;
    }
    // A brigade under the leader; attached to the GHQ stack when given.
    TGroup* Brigade(int32_t region, TGroup* ghq, int32_t leader = Colonel, int32_t troops = LineInf) {
        TGroup* group = NewStack(region);
        UnitOf(group, ForcesTest::Brigade, "Brigade", {{leader, 1}, {troops, 2}})->HQName =
            ghq ? ghq->GetGHQDesignation() : std::string();
        group->Update(3);
        if (ghq) ghq->Update(3);
        return group;
    }

    std::unique_ptr<TFactionDefs> FactionDefs;

private:
    int32_t SavedCommandChain = USettings::rulCommandChain;
    int32_t SavedOpReserve = USettings::rulOpReserve;
    int32_t SavedOutOfChain = USettings::ldrOutOfChainCmdCoeff;
    int32_t SavedGHQModifier = USettings::ldrGHQCommandModifier;
    int32_t SavedPenalty = USettings::ldrMaxStackCmdPenalty;
};

TEST_F(GroupChainTest, UpdateFindsTheGHQTheParentAndTheChildren) {
    TGroup* ghq = Ghq(3, Marshal5);
    TGroup* hq = Brigade(4, ghq);
    TGroup* plain = Brigade(4, nullptr);
    EXPECT_TRUE(ghq->IsGHQStack());
    EXPECT_EQ(ghq->GetGHQIndex(), 0);
    EXPECT_EQ(ghq->GetGHQDesignation(), "First Army");
    EXPECT_EQ(ghq->GetGHQLabel(), "I");
    EXPECT_EQ(ghq->GetGHQLeader()->GetName(), "Marshal Brand");
    EXPECT_TRUE(hq->IsHQStack());
    EXPECT_EQ(hq->GetParentGHQStack(), ghq);
    EXPECT_EQ(hq->GetHQUnit(), hq->GetUnit(0));
    EXPECT_TRUE(plain->IsPlainStack());
    EXPECT_EQ(ghq->GetChildHQList(), std::vector<TGroup*>{hq});
    EXPECT_TRUE(hq->HasCommandLinkInRegion(3)); // its parent stands there
    // The GHQ has no parent either: the same parent, none.
    EXPECT_TRUE(plain->HasCommandLinkInRegion(3));
    EXPECT_FALSE(plain->HasCommandLinkInRegion(1));

    // Clearing the GHQ designation detaches the stacks attached to it.
    ghq->GetUnit(0)->ClearGHQ();
    EXPECT_TRUE(hq->GetUnit(0)->HQName.empty());
    EXPECT_FALSE(hq->IsHQStack());
    ghq->Update(3);
    EXPECT_FALSE(ghq->IsGHQStack());
}

TEST_F(GroupChainTest, AGHQUnitThatIsNoLongerValidLosesItsDesignation) {
    // A staff under a rank-2 leader is no valid GHQ: Update clears it.
    TGroup* ghq = Ghq(3, Colonel);
    EXPECT_FALSE(ghq->IsGHQStack());
    EXPECT_TRUE(ghq->GetUnit(0)->GHQName.empty());
}

TEST_F(GroupChainTest, RangeIsCappedAndHasAMinimum) {
    // Model ratings stop at 7: Strategic 20 is 7 and a bonus of 13.
    struct Case {
        int32_t marshal, bonus;
        int32_t range;
    };
    for (const Case c : {Case{Marshal20, 13, 12}, Case{Marshal2, 0, 3}, Case{Marshal5, 0, 5}}) {
        TGroup* ghq = Ghq(3, c.marshal);
        ghq->GetGHQLeader()->StrategicBonus = c.bonus;
        ASSERT_EQ(ghq->GetGHQLeader()->GetStrategic(), c.marshal == Marshal20 ? 20 : c.marshal == Marshal2 ? 2 : 5);
        EXPECT_EQ(ghq->GetGHQRange(true), c.range) << c.marshal;
        EXPECT_EQ(ghq->GetGHQRange(false), c.range) << c.marshal;
        Human->KillGroup(ghq, false);
    }
    // A plain stack has no range and lists no region.
    TGroup* plain = Brigade(3, nullptr);
    EXPECT_EQ(plain->GetGHQRange(true), 0);
    EXPECT_EQ(plain->GetGHQRangeRegions().Count(), 0);
    TGroup* ghq = Ghq(3, Marshal2);
    TIntList regions;
    regions.CopyFrom(ghq->GetGHQRangeRegions());
    regions.SortValues(false);
    EXPECT_EQ(regions.ToFieldText(), "0|1|2|3|4|5|6|");
}

TEST_F(GroupChainTest, SlotsByStrategicAndSeniority) {
    TGroup* ghq = Ghq(3, Marshal5);
    for (int32_t i = 0; i < 4; ++i) Brigade(3, ghq);
    EXPECT_EQ(ghq->GetMaxHQSlots(), 15); // 3 + 5 x 2 + 2 for seniority 1
    EXPECT_EQ(ghq->GetChildHQCount(), 4);
    EXPECT_EQ(ghq->GetFreeHQSlots(), 11);
    TGroup* junior = Ghq(5, Marshal2, "Second Army"); // 3 + 4, seniority 6
    EXPECT_EQ(junior->GetMaxHQSlots(), 7);
    EXPECT_EQ(Brigade(5, nullptr)->GetMaxHQSlots(), 0);
}

TEST_F(GroupChainTest, AttachingAnswersByEligibilityAndFreeSlots) {
    // No GHQ at all, then one whose three slots are taken, then one with room.
    TGroup* major = Brigade(4, nullptr, Major);
    EXPECT_EQ(major->CreateHQStack(nullptr, false, false), 1);
    TGroup* colonel = Brigade(4, nullptr);
    EXPECT_EQ(colonel->CreateHQStack(nullptr, false, false), 2);
    TGroup* full = Ghq(3, Marshal0);
    for (int32_t i = 0; i < 3; ++i) Brigade(3, full);
    ASSERT_EQ(full->GetFreeHQSlots(), 0);
    EXPECT_EQ(colonel->CreateHQStack(nullptr, false, false), 2);
    TGroup* roomy = Ghq(0, Marshal5, "Second Army");
    EXPECT_EQ(colonel->CreateHQStack(nullptr, false, false), 0);
    EXPECT_EQ(colonel->GetLeaderUnit()->HQName, "Second Army");
    EXPECT_EQ(colonel->GetParentGHQStack(), roomy);
    roomy->Update(3);
    EXPECT_EQ(roomy->GetChildHQCount(), 1);
    // An HQ stack does not attach again; a merged commander's unit only with the flag.
    EXPECT_EQ(colonel->CreateHQStack(roomy, false, false), 1);
    TGroup* merged = Brigade(4, nullptr);
    merged->GetLeaderUnit()->MergeHistory = "12|Old Brigade";
    EXPECT_FALSE(merged->CanAttachToHQ(false));
    EXPECT_TRUE(merged->CanAttachToHQ(true));
    // With the range flag the GHQ in region 0 (range 5) reaches region 4, not region 7.
    EXPECT_EQ(Human->FindNearestHQGroup(4, "AAA|", true), roomy);
    EXPECT_EQ(Human->FindNearestHQGroup(7, "AAA|", true), nullptr);
    EXPECT_EQ(Human->FindNearestHQGroup(7, "BBB|", false), nullptr);

    colonel->DetachFromGHQ();
    EXPECT_FALSE(colonel->IsHQStack());
    EXPECT_EQ(roomy->GetChildHQCount(), 0);
}

TEST_F(GroupChainTest, CreatingAGHQStripsTheFirstDesignationBeforeItsTests) {
    // No free entry (the free list is only rebuilt off the default
    // out-of-chain coefficient): the call fails, the first designated unit
    // has lost its designation, the second keeps its own.
    // Under the lax chain the marshal's unit is a valid GHQ without staff.
    USettings::rulCommandChain = 1;
    for (const bool reuse : {false, true}) {
        TGroup* group = NewStack(3);
        TUnit* first = UnitOf(group, ArmyHQ, "Old Staff", {{Wagons, 1}});
        TUnit* second = UnitOf(group, ArmyHQ, "Older Staff", {{Staff, 1}, {Marshal2, 1}});
        TUnit* marshal = UnitOf(group, LoneGeneral, "Marshal", {{Marshal5, 1}});
        first->GHQName = "Lost Army";
        second->GHQName = "Second Army";
        EXPECT_EQ(group->CreateGHQStack(-1, reuse), reuse);
        EXPECT_EQ(first->GHQName, "") << reuse;
        EXPECT_EQ(second->GHQName, "Second Army") << reuse;
        // With the reuse flag and no staff candidate, the second unit's
        // designation is given again, to the marshal's unit.
        EXPECT_EQ(marshal->GHQName, reuse ? "Second Army" : "");
        EXPECT_EQ(group->GetName() == "Second Army", reuse);
        EXPECT_TRUE(group->IsGHQStack()); // the second unit's designation stands
    }
}

TEST_F(GroupChainTest, CreatingAGHQTakesTheNearestFreeEntryOfTheNation) {
    // The marshal's unit takes the designation: valid without staff
    // element only under the lax chain.
    USettings::rulCommandChain = 1;
    USettings::ldrOutOfChainCmdCoeff = 50;
    TGroup* group = NewStack(5);
    UnitOf(group, ArmyHQ, "Staff", {{Staff, 1}});
    TUnit* marshal = UnitOf(group, LoneGeneral, "Marshal", {{Marshal5, 1}});
    EXPECT_FALSE(group->CanBecomeGHQ(false)); // the free list is not built yet
    Human->CalcOutOfChainCommands();
    EXPECT_EQ(Human->FreeGHQs.ToFieldText(), "0|1|2|");
    EXPECT_EQ(Human->FindNearestFreeGHQ(5, "AAA"), 1);
    EXPECT_EQ(Human->FindNearestFreeGHQ(4, "AAA"), 0); // equally near: the first
    EXPECT_EQ(Human->FindNearestFreeGHQ(4, "BBB"), 2);
    EXPECT_EQ(Human->FindNearestFreeGHQ(4, "CCC"), -1);
    EXPECT_TRUE(group->CanBecomeGHQ(false));
    EXPECT_TRUE(group->CreateGHQStack(-1, false));
    EXPECT_EQ(marshal->GHQName, "Second Army");
    EXPECT_TRUE(group->IsGHQStack());
    EXPECT_FALSE(Human->FreeGHQs.Contains(group->GetGHQIndex(), false));
    EXPECT_FALSE(group->CanBecomeGHQ(false)); // it is one already
}

TEST_F(GroupChainTest, UnderTheStrictChainAStaffWithALeaderIsNoCandidate) {
    USettings::rulCommandChain = 2;
    USettings::ldrOutOfChainCmdCoeff = 50;
    USettings::FullDebug = true;
    TGroup* group = NewStack(3);
    UnitOf(group, ArmyHQ, "Staff", {{Staff, 1}, {Colonel, 1}});
    UnitOf(group, LoneGeneral, "Marshal", {{Marshal5, 1}});
    Human->CalcOutOfChainCommands();
    ClearLog();
    EXPECT_FALSE(group->CreateGHQStack(-1, false));
    std::vector<std::string> lines = Log();
    std::erase_if(lines, [](const std::string& line) { return line.find("CheckConsistency") != std::string::npos; });
    EXPECT_EQ(lines, std::vector<std::string>{Line(2, {"TGroup.CreateGHQStack",
                                                       "Erroneous logic while creating the GHQ in group (1)",
                                                       std::to_string(group->UID), group->GetName()})});
    EXPECT_FALSE(group->IsGHQStack());
}

TEST_F(GroupChainTest, HQStacksInTheGHQsRangeGainItsStrategicRating) {
    USettings::ldrGHQCommandModifier = 1;
    TGroup* ghq = Ghq(0, Marshal5); // range 5: regions 0 to 5
    TGroup* near = Brigade(5, ghq);
    TGroup* far = Brigade(7, ghq);
    TGroup* plain = Brigade(5, nullptr);
    near->Update(3);
    far->Update(3);
    // Colonel Ash commands 0 (no command rating) in every case; the chief of
    // staff is missing, the GHQ leader's Strategic 5 + 1 only within range.
    EXPECT_EQ(near->GetCommandSurplus() - far->GetCommandSurplus(), 6);
    EXPECT_EQ(far->GetCommandSurplus(), plain->GetCommandSurplus());
}

TEST_F(GroupChainTest, SynchronisedWaitsForTheSlowestMember) {
    // The GHQ (light horse, 1 day a step) leads; its HQ brigade on foot
    // needs 3 days: the GHQ waits 2 days with order 11.
    TGroup* ghq = NewStack(3);
    UnitOf(ghq, ArmyHQ, "Staff", {{Rider, 1}, {Hussars, 1}})->GHQName = "First Army";
    USettings::rulCommandChain = 1; // a GHQ without staff element
    ghq->Update(3);
    ASSERT_TRUE(ghq->IsGHQStack());
    TGroup* hq = Brigade(3, ghq, Colonel, Foot);
    ASSERT_TRUE(hq->IsHQStack());
    Order(ghq, {3, 4, 5});
    Order(hq, {3, 4, 5});
    ASSERT_EQ(ghq->GetPathCost(false, 1, nullptr), 1);
    ASSERT_EQ(hq->GetPathCost(false, 1, nullptr), 3);
    ghq->SpecOrders.AddValue(13);
    ghq->MoveGroups();
    EXPECT_TRUE(ghq->HasSpecOrder(11));
    EXPECT_EQ(ghq->SpecOrderDays, 2);
    EXPECT_FALSE(hq->HasSpecOrder(11));
    EXPECT_EQ(hq->SpecOrderDays, 0);
}

TEST_F(GroupChainTest, UnderOperationalReserveOnlySynchronisedSeniorsJoinTheGroup) {
    USettings::rulOpReserve = 1;
    struct Case {
        bool seniorSynchronised;
        int32_t wait;
    };
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        TGroup* fast = Brigade(3, nullptr, Rider, Hussars);
        TGroup* senior = Brigade(3, nullptr, Marshal5, Foot);
        Order(fast, {3, 4});
        Order(senior, {3, 4});
        ASSERT_EQ(fast->GetPathCost(false, 1, nullptr), 1);
        ASSERT_EQ(senior->GetPathCost(false, 1, nullptr), 3);
        fast->SpecOrders.AddValue(13);
        if (c.seniorSynchronised) senior->SpecOrders.AddValue(13);
        fast->MoveGroups();
        EXPECT_EQ(fast->SpecOrderDays, c.wait) << c.seniorSynchronised;
        EXPECT_EQ(fast->HasSpecOrder(11), c.wait > 0) << c.seniorSynchronised;
        Human->KillGroup(fast, false);
        Human->KillGroup(senior, false);
    }
}

TEST_F(GroupChainTest, InHeadquartersModeAnHQStackCommandedIntoTheBattleJoinsOnItsChance) {
    USettings::rulOpReserve = 2;
    // The battle in region 3, where the GHQ stands; its HQ stack beside it
    // in region 4 on the offensive, planning a march of one day.
    TGroup* ghq = Ghq(3, Marshal5);
    TGroup* hq = Brigade(4, ghq, Rider, Hussars);
    TGroup* plain = Brigade(4, nullptr, Rider, Hussars);
    for (TGroup* group : {hq, plain}) {
        group->Posture = 0;
        Order(group, {4, 5});
        ASSERT_EQ(group->GetPathCost(true, 0, nullptr), 1);
    }
    Human->GetRegions().Fetch(4, true)->SetControl(0);
    Human->GetRegions().Fetch(3, true)->SetControl(100);
    ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
    // 100 - 10 x 1 + 10 (its GHQ in the battle) + 5 x 3 - 100 / 5 - 0 = 95.
    for (const int32_t roll : {96, 95}) {
        UGlobVar::PreRolledDice.assign(200, roll);
        UGlobVar::PreRolledCursor = 0;
        World.BattleFlavours.Clear();
        World.RegionCmns()->CheckOperationnalReserve(1, 0, 3);
        EXPECT_EQ(hq->StartSubSpace, roll == 95 ? 3 : 4) << roll;
        EXPECT_EQ(plain->StartSubSpace, 4) << roll; // no headquarters stack
    }
    EXPECT_EQ(hq->ReserveOrigin, 4);
    ASSERT_EQ(World.BattleFlavours.GetCount(), 1);
    EXPECT_EQ(World.BattleFlavours.Keys.GetValue(0), 3);
    UGlobVar::PreRolledDice.clear();
    World.RegionCmns()->ReturnOperationalReserves(3);
    EXPECT_EQ(hq->StartSubSpace, 4);
    EXPECT_EQ(hq->ReserveOrigin, -1);
    EXPECT_EQ(hq->GetPathList().ToFieldText(), "4|5|");
}

TEST_F(GroupChainTest, FollowersTakeTheLeadersSynchronisedMove) {
    TGroup* lead = Brigade(3, nullptr, Marshal5, Foot);
    TGroup* follower = Brigade(3, nullptr, Colonel, Foot);
    TGroup* fixed = Brigade(3, nullptr, Colonel, Foot);
    fixed->GetUnit(0)->Fixed = 1;
    Order(lead, {3, 4, 5});
    lead->SetPosture(2);
    lead->ApplySynchMoveToFollowers(); // without order 13: nothing
    EXPECT_EQ(follower->EndSubSpace, 3);
    lead->SpecOrders.AddValue(13);
    lead->ApplySynchMoveToFollowers();
    EXPECT_EQ(follower->EndSubSpace, 5);
    EXPECT_EQ(follower->GetPathList().ToFieldText(), "3|4|5|");
    EXPECT_EQ(follower->Posture, 2);
    EXPECT_TRUE(follower->HasSpecOrder(13));
    EXPECT_EQ(fixed->EndSubSpace, 3);
    // Under operational reserve 1 only juniors follow.
    USettings::rulOpReserve = 1;
    TGroup* senior = Brigade(3, nullptr, Marshal2, Foot);
    lead->ApplySynchMoveToFollowers();
    EXPECT_EQ(senior->EndSubSpace, 3);
}

TEST_F(GroupChainTest, PosturePassesToActiveHQStacksOrWhenNotOffensive) {
    TGroup* ghq = Ghq(3, Marshal5);
    TGroup* hq = Brigade(4, ghq);
    TGroup* distant = Brigade(7, ghq);
    hq->GetLeaderUnit()->Activated = 0;
    hq->SetPosture(1);
    distant->SetPosture(1);
    ghq->SetPosture(0);
    ghq->PropagatePosture(1, false); // offensive, inactive HQ: unchanged
    EXPECT_EQ(hq->Posture, 1);
    ghq->PropagatePosture(1, true);
    EXPECT_EQ(hq->Posture, 0);
    ghq->SetPosture(2);
    ghq->PropagatePosture(1, false);
    EXPECT_EQ(hq->Posture, 2);
    EXPECT_EQ(distant->Posture, 1); // out of the radius all along
    EXPECT_EQ(ghq->GetPowerWithChildHQs(1), ghq->GetPower() + hq->GetPower());
}

TEST_F(GroupChainTest, HQNameNumbersFromTheParentWithinTheDefinitionsCount) {
    TGroup* ghq = Ghq(3, Marshal5);
    TGroup* first = Brigade(3, ghq);
    TGroup* second = Brigade(3, ghq);
    first->CustomName = "Reserve";
    second->CustomName = "Flank";
    const std::string prefix = "Corps ";
    EXPECT_EQ(first->GetHQName(), prefix + std::to_string((ghq->UID + 0) % 4 + 1));
    EXPECT_EQ(second->GetHQName(), prefix + std::to_string((ghq->UID + 1) % 4 + 1));
    EXPECT_EQ(Brigade(3, nullptr)->GetHQName(), "");
    second->CustomName = "III Corps"; // a number within the count stays
    EXPECT_EQ(second->GetHQName(), "Corps 3");
    // A definition without HQ count numbers every HQ stack 1.
    FactionDefs->GetByTag("AAA")->HQStackBadNb = 0;
    EXPECT_EQ(second->GetHQName(), "Corps 1");
}

TEST_F(GroupChainTest, CommandCapacityFromTheFactionsTwoFields) {
    struct Case {
        std::string text;
        int32_t hq, ghq;
    };
    for (const Case& c : {Case{"", 9999, 9999}, Case{"4|2", 4, 2}, Case{"4|2|1", 9999, 9999}, Case{"4", 9999, 9999}}) {
        Human->CommandCapacity = c.text;
        EXPECT_EQ(Human->GetCommandCapacity(true), c.hq) << c.text;
        EXPECT_EQ(Human->GetCommandCapacity(false), c.ghq) << c.text;
    }
    // Each level's capacity is used by the units of its stacks.
    Human->CommandCapacity = "4|1";
    TGroup* ghq = Ghq(3, Marshal5);
    Brigade(3, ghq);
    EXPECT_EQ(Human->GetCommandCapacityLeft(false), 0);
    EXPECT_EQ(Human->GetCommandCapacityLeft(true), 3);
    TGroup* other = NewStack(5);
    UnitOf(other, ArmyHQ, "Staff", {{Staff, 1}});
    UnitOf(other, LoneGeneral, "Marshal", {{Marshal2, 1}});
    USettings::ldrOutOfChainCmdCoeff = 50;
    Human->CalcOutOfChainCommands();
    EXPECT_FALSE(other->CanBecomeGHQ(false)); // no GHQ capacity left
    Human->CommandCapacity = "4|2";
    EXPECT_TRUE(other->CanBecomeGHQ(false));
}

TEST_F(GroupChainTest, OutOfChainCommandsKeepOneDesignationPerGHQStack) {
    TGroup* ghq = Ghq(3, Marshal5);
    TUnit* extra = UnitOf(ghq, ArmyHQ, "Spare Staff", {{Staff, 1}, {Marshal2, 1}});
    extra->GHQName = "Second Army";
    Human->CalcOutOfChainCommands(); // the default coefficient: nothing done
    EXPECT_EQ(extra->GHQName, "Second Army");
    EXPECT_EQ(Human->FreeGHQs.Count(), 0);
    USettings::ldrOutOfChainCmdCoeff = 50;
    Human->CalcOutOfChainCommands();
    EXPECT_EQ(extra->GHQName, "");
    EXPECT_EQ(Human->FreeGHQs.ToFieldText(), "1|2|");
    EXPECT_TRUE(Human->HasFreeGHQ("BBB"));
    EXPECT_FALSE(Human->HasFreeGHQ("CCC"));
}

TEST_F(GroupChainTest, TheaterCommandersFillTheModifierSlots) {
    TTheaters theaters;
    theaters.Add(Areas.Get(1)); // region 7
    theaters.Add(Areas.Get(2)); // no region: no commander
    UArea::Theaters = &theaters;
    Brigade(7, nullptr, Chief);
    Human->CICAbiMods.Add(std::make_unique<TCICAbiMods>()); // last turn's, dropped
    Human->RebuildCICAbiMods();
    UArea::Theaters = nullptr;
    ASSERT_EQ(Human->CICAbiMods.Count(), 1);
    EXPECT_EQ(Human->GetCICAbiMod(1, 4), 10);
    EXPECT_EQ(Human->GetCICAbiMod(1, 39), -2);
    EXPECT_EQ(Human->GetCICAbiMod(1, 0), 0);
    EXPECT_EQ(Human->GetCICAbiMod(2, 4), 0);
}

} // namespace

namespace {

TEST_F(GroupChainTest, TheChainStepRunsTwiceSoItsSecondPassSeesTheClearedGHQ) {
    // The marshal loses his rank after the stack became a GHQ: the first
    // pass still finds the designation (index 0, range regions, a child),
    // then clears it; only the second pass finds the stack no GHQ any more.
    TGroup* ghq = Ghq(3, Marshal5);
    TGroup* hq = Brigade(4, ghq);
    ASSERT_EQ(ghq->GetGHQIndex(), 0);
    ASSERT_GT(ghq->GetGHQRangeRegions().Count(), 0);
    ASSERT_EQ(ghq->GetChildHQCount(), 1);
    UModels::Models->Get(Marshal5)->LeaderRank = 2;
    int32_t step = 0;
    ghq->UpdateChainOfCommand(step);
    EXPECT_EQ(step, 560);
    EXPECT_TRUE(ghq->GetUnit(0)->GHQName.empty());
    EXPECT_EQ(ghq->GetGHQIndex(), -1);
    EXPECT_EQ(ghq->GetGHQRangeRegions().Count(), 0);
    EXPECT_EQ(ghq->GetChildHQCount(), 0);
    EXPECT_FALSE(hq->IsHQStack());
}

} // namespace

namespace {

TEST_F(GroupChainTest, MergingKeepsOneGHQPerStackAndRenamesTheMergedStack) {
    // Under the plain chain rule a GHQ unit needs no staff element to stand.
    USettings::rulCommandChain = 1;
    struct Case {
        const char* Name;
        bool IncomingIsGHQ; // else an HQ stack of the receiving GHQ
    } const cases[] = {{"a GHQ stack joins a GHQ stack", true}, {"an HQ stack joins a GHQ stack", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* ghq = Ghq(3, Marshal5);
        TGroup* other = c.IncomingIsGHQ ? Ghq(3, Marshal20, "Second Army") : Brigade(3, ghq);
        ASSERT_TRUE(c.IncomingIsGHQ ? other->IsGHQStack() : other->IsHQStack());
        TUnit* incoming = other->GetUnit(0);
        const int32_t otherUID = other->UID;
        ghq->AutoName = "Stale";
        EXPECT_TRUE(ghq->AddGroup(other, true, false));
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(Human->GetGroupByUID(otherUID, true), nullptr);
        EXPECT_GE(ghq->IndexOf(incoming), 0);
        EXPECT_TRUE(incoming->GHQName.empty());
        EXPECT_TRUE(incoming->HQName.empty());
        EXPECT_TRUE(ghq->IsGHQStack());
        EXPECT_EQ(ghq->GetGHQDesignation(), "First Army");
        EXPECT_EQ(ghq->GetChildHQCount(), 0);
        EXPECT_EQ(ghq->AutoName, "First Army");
    }
}

TEST_F(GroupChainTest, AStackTakesTheOrdersOfItsCopyFromAnOrderFileUnlessFixed) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        TGroup* group = StackOf(Human, 3, {ForcesTest::Brigade});
        group->Posture = 1;
        if (fixed) group->SetFixedTurns(2);
        const int32_t pathBefore = group->GetPathList().Count();
        // The same stack as an order file holds it.
        TGroup copy;
        copy.UID = group->UID;
        copy.FactionUID = group->FactionUID;
        copy.StartSubSpace = 3;
        copy.CustomName = "Vanguard";
        copy.CreationText = "raised at R3";
        copy.Posture = 0;
        copy.ROE = 2;
        copy.InCity = 1; // no structure in region 3: not taken
        copy.EntrenchLevel = 1;
        copy.Sentry = 1;
        copy.AINote = "hold the ford";
        copy.SpecOrders.AddValue(7);
        for (const int32_t r : {3, 4, 5}) copy.GetPathList().AddValue(r);
        copy.SetPosGuard(true);
        copy.SetEndSubSpace(5);
        copy.SetPosGuard(false);
        group->SyncFrom(copy);
        EXPECT_EQ(group->CustomName, "Vanguard");
        EXPECT_EQ(group->GetName(), "Vanguard");
        EXPECT_EQ(group->CreationText, "raised at R3");
        EXPECT_EQ(group->Posture, fixed ? 1 : 0);
        EXPECT_EQ(group->ROE, fixed ? 1 : 2);
        EXPECT_EQ(group->EntrenchLevel, fixed ? 0 : 1);
        EXPECT_EQ(group->InCity, 0);
        EXPECT_EQ(group->Sentry, fixed ? 0 : 1);
        EXPECT_EQ(group->AINote, fixed ? "" : "hold the ford");
        EXPECT_EQ(group->HasSpecOrder(7), !fixed);
        EXPECT_EQ(group->EndSubSpace, fixed ? 3 : 5);
        EXPECT_EQ(group->GetPathList().Count(), fixed ? pathBefore : 3);
        TGroup* gone = group;
        Human->KillGroup(gone, false);
    }
}

} // namespace
