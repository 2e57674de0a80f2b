// A unit's leadership and raising: lone leaders and leaders with troops,
// the leader's activation roll, the privileged-formation order test, GHQ
// validity and the end of raising of naval elements.
#include "forces/ForcesTest.h"

#include "database/UModels.h"
#include "settings/USettings.h"

#include <gtest/gtest.h>

namespace {

// Beside the shared models: Marshal Dunn (land leader of rank 3,
// strategic 6, 1 hit) and a frigate (naval, cohesion 100, 10 hits).
class UnitLeadersTest : public ForcesTest {
protected:
    // The numbers continue after the shared models and are the ones used by Model and UnitOf.
    enum MoreModels { Marshal = 7, Frigate = 8 };

    void SetUp() override {
        ForcesTest::SetUp();
        Model(Marshal, "Name = Marshal Dunn\r\nShortName = Dunn\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\n"
                       "Strategic = 6\r\nHits = 1\r\n");
        Model(Frigate, "Name = Frigate\r\nFamily = 92\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n"
                       "Move Type = 7\r\n");
        LoadModels();
        // The kind is set on the loaded model, so this has to follow LoadModels, which creates it.
        UModels::Models->Get(Frigate)->ModelKind = 2;
        SavedCohesion = USettings::rulCohesion;
        SavedChain = USettings::rulCommandChain;
        // Raising of naval elements is judged by cohesion in the last test, so the rule is
        // switched on whatever its earlier value, which is saved above.
        USettings::rulCohesion = true;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        USettings::rulCommandChain = SavedChain;
        ForcesTest::TearDown();
    }

    // Each listed model adds one element, in the given order, whatever the unit type would
    // normally hold. The checks are EXPECTs because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    std::unique_ptr<TUnit> UnitOf(int32_t type, std::initializer_list<int32_t> models) {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(type, "Unit"));
        EXPECT_NE(unit, nullptr);
        for (int32_t model : models) EXPECT_NE(unit->CreateSubUnits(model, 1, "", -1, -1), nullptr);
        return unit;
    }

    bool SavedCohesion = false;
    int32_t SavedChain = 0;
};

TEST_F(UnitLeadersTest, LoneLeadersAndLeadersWithTroops) {
    struct Case {
        std::initializer_list<int32_t> Models;
        bool Lone, WithTroops;
    } const cases[] = {
        {{General}, true, false},
        {{General, LineInf}, false, true},
        {{Brigadier}, false, true}, // a leader with 6 hits commands troops of its own
        {{LineInf}, false, false},
    };
    // The two queries exclude each other in these cases, and both are false for troops without a
    // leader.
    for (const Case& c : cases) {
        std::unique_ptr<TUnit> unit = UnitOf(Brigade, c.Models);
        SCOPED_TRACE(::testing::PrintToString(std::vector<int32_t>(c.Models)));
        EXPECT_EQ(unit->IsLoneLeader(), c.Lone);
        EXPECT_EQ(unit->HasLeaderWithTroops(), c.WithTroops);
    }
}

TEST_F(UnitLeadersTest, ARatingOfSixFailsOnlyOnTheDoubleSix) {
    std::unique_ptr<TUnit> unit = UnitOf(LoneGeneral, {Marshal});
    bool sawDoubleSix = false, sawOther = false;
    // The search stops as soon as both outcomes have been seen. A double six comes up once in 36
    // on average, so the limit of 1999 seeds leaves ample room.
    for (uint32_t seed = 1; seed < 2000 && !(sawDoubleSix && sawOther); ++seed) {
        UGlobProc::RandSeed(seed);
        // The dice are first thrown here to learn what the seed will bring, then the generator is
        // seeded again so that RollActivation meets the same throws. The second die is thrown only
        // after a 6: a first throw of 4 activates at once, 6 then 3 activates too, and 6 then 6
        // fails.
        const int32_t first = UGlobProc::Dice(6);
        const bool doubleSix = first == 6 && UGlobProc::Dice(6) == 6;
        UGlobProc::RandSeed(seed);
        // Cleared for each seed, or an activation from an earlier round could pass for a success.
        unit->Activated = 0;
        unit->RollActivation(false);
        EXPECT_EQ(unit->Activated, doubleSix ? 0 : 1) << "seed " << seed;
        (doubleSix ? sawDoubleSix : sawOther) = true;
    }
    EXPECT_TRUE(sawDoubleSix);
    // keepActive leaves an active leader alone; a unit without leader is never rolled.
    unit->Activated = 1;
    unit->RollActivation(true);
    EXPECT_EQ(unit->Activated, 1);
    std::unique_ptr<TUnit> troops = UnitOf(Brigade, {LineInf});
    troops->Activated = 1;
    troops->RollActivation(false);
    EXPECT_EQ(troops->Activated, 1);
}

TEST_F(UnitLeadersTest, OnlyThePrivilegedFormationOrderIsAnswered) {
    std::unique_ptr<TUnit> unit = UnitOf(LoneGeneral, {General});
    EXPECT_FALSE(unit->CanUseSpecOrder(12));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TUnit.CanUseSpecOrder", "The order", "12",
                                                       "is not handled by the function."})});
    ClearLog();
    // A fixed unit is refused before the order is looked at, so the same unknown order 12 now
    // leaves no log line.
    unit->Fixed = 2;
    EXPECT_FALSE(unit->CanUseSpecOrder(12));
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitLeadersTest, AGHQWithoutGHQElementNeedsTheCommandChainRule) {
    std::unique_ptr<TUnit> unit = UnitOf(Brigade, {General, LineInf});
    EXPECT_FALSE(unit->IsValidGHQ()); // no designation
    unit->GHQName = "First Army";
    // Without a GHQ element the designation alone is not enough: the same unit is refused with the
    // rule at 0 and accepted with it at 1.
    USettings::rulCommandChain = 0;
    EXPECT_FALSE(unit->IsValidGHQ());
    USettings::rulCommandChain = 1;
    EXPECT_TRUE(unit->IsValidGHQ());
    // With a GHQ element the rule does not matter; a rank-1 leader never does.
    USettings::rulCommandChain = 0;
    std::unique_ptr<TUnit> staff = UnitOf(ArmyHQ, {General, Staff});
    staff->GHQName = "First Army";
    EXPECT_TRUE(staff->IsValidGHQ());
    // The staff element and the designation are the same as in the valid case above, so the
    // leader's rank alone causes the refusal.
    std::unique_ptr<TUnit> brigadier = UnitOf(ArmyHQ, {Brigadier, Staff});
    brigadier->GHQName = "First Army";
    EXPECT_FALSE(brigadier->IsValidGHQ());
    // Clearing the designation.
    staff->MergedUnitType = 4;
    staff->ClearGHQ();
    EXPECT_FALSE(staff->IsGHQ());
    EXPECT_EQ(staff->MergedUnitType, -1);
}

TEST_F(UnitLeadersTest, ANavalElementEndsRaisingAtThreeQuartersOfItsCohesion) {
    std::unique_ptr<TUnit> unit = UnitOf(Brigade, {Frigate});
    TSubUnit* frigate = unit->GetSubUnit(0);
    unit->SetRaising(true);
    frigate->SetHits(3);
    // Three quarters of the model's cohesion of 100 is 75, so 74 is the highest value that must
    // still fail. The 3 hits play no part in the decision and stay as they are.
    frigate->SetCohesion(74);
    EXPECT_FALSE(unit->CheckRaisingDone());
    EXPECT_EQ(frigate->Raising, 1);
    EXPECT_EQ(frigate->Hits, 3);
    // A unit still raising cannot move, which shows as a ratio of 0.
    EXPECT_EQ(unit->GetMinMoveRatio(), 0);
    frigate->SetCohesion(75);
    EXPECT_TRUE(unit->CheckRaisingDone());
    EXPECT_EQ(frigate->Raising, 0);
    // Ending the raising also fills the hits, from 3 to the full 10.
    EXPECT_EQ(frigate->Hits, 10);
    EXPECT_FALSE(unit->IsRaising());
    EXPECT_FALSE(unit->CheckRaisingDone()); // nothing left to end
}

} // namespace
