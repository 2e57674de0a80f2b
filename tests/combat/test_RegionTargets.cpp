// The battle lookups of the region commons: who aims at a stack (one drawn
// at random, GHQ stacks last) and the rules-of-engagement retreat chance by
// round, with the bundled module's tables.
#include "world/StackWorldTest.h"

#include "database/UFactionDef.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Asks the region commons which stacks in region 7 aim at a given one, and which retreat chance
// applies to a stack in a given round. The target tests place stacks with Aiming, call Rebuild and
// then run the lookups. Log lines are compared exactly, so ClearLog separates the setup and the
// phases of a test. TearDown restores the global rule and its table.
class RegionTargetsTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nGHQInfos = BBB|First Army HQ|Army HQ|1\r\n");
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        Computer->DefIndex = 0;
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        Commons = World.RegionCmns();
        ClearLog();
    }
    void TearDown() override {
        USettings::rulROE = SavedROE;
        USettings::roeRetreatChance = SavedTable;
        UFactionDef::FactionDefs = nullptr;
        StackWorldTest::TearDown();
        // Freed only after the world is torn down, with the global pointer already cleared above.
        FactionDefs.reset();
    }

    // A stack of the faction in region 7 aiming at the target stack.
    TGroup* Aiming(TFaction* faction, const TGroup* target) {
        TGroup* group = StackOf(faction, 7, {Brigade});
        // Faction and group must both fit the target; a mismatch is treated as bad data and
        // cleared by the lookup.
        group->TargetFactionUID = target->FactionUID;
        group->TargetGroupUID = target->UID;
        return group;
    }
    // A failed ASSERT leaves just this helper; the calling test goes on with the failure recorded.
    void Rebuild() { ASSERT_TRUE(Commons->BaseUpdates()); }

    std::unique_ptr<TFactionDefs> FactionDefs;
    TRegionCmns* Commons = nullptr;

private:
    bool SavedROE = USettings::rulROE;
    // Eight rows: the offensive ones come first and the others follow four later, so level 0 reads
    // row 0 or row 4.
    std::array<std::vector<int32_t>, 8> SavedTable = USettings::roeRetreatChance;
};

TEST_F(RegionTargetsTest, AGHQStackIsDrawnOnlyWhenNoOtherStackAimsAtTheTarget) {
    TGroup* target = StackOf(Human, 7, {Brigade});
    TGroup* ghq = Aiming(Computer, target);
    ghq->GetUnit(0)->GHQName = "First Army HQ";
    ASSERT_EQ(ghq->CalcGHQStackIndex(), 0);
    TGroup* line = Aiming(Computer, target);
    StackOf(Computer, 7, {Brigade}); // aims at nothing
    Rebuild();
    // Starts with an entry that must vanish: the lookup empties the list before filling it.
    std::vector<TGroup*> list{target};
    Commons->GetTargetingGroups(target, list, 7);
    EXPECT_EQ(list, (std::vector<TGroup*>{ghq, line}));
    // An even draw between the two would pick the line stack 25 times running about once in 33
    // million, so a pass shows that the GHQ stack was left out.
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        UGlobProc::RandSeed(seed);
        EXPECT_EQ(Commons->GetTargetingGroup(target, 7), line) << seed;
    }
    // Alone, the GHQ stack is drawn.
    line->ClearTarget();
    // No rebuild follows ClearTarget, so the lookup has to read the target fields at call time.
    EXPECT_EQ(Commons->GetTargetingGroup(target, 7), ghq);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(RegionTargetsTest, AStackAimingUnderAnotherTargetFactionIsLoggedAndLosesItsTarget) {
    TGroup* target = StackOf(Human, 7, {Brigade});
    TGroup* astray = Aiming(Computer, target);
    // The group number still fits and the faction does not, so the stack is found as an aimer and
    // then rejected.
    astray->TargetFactionUID = 9;
    Rebuild();
    EXPECT_EQ(Commons->GetTargetingGroup(target, 7), nullptr);
    EXPECT_EQ(astray->TargetGroupUID, -1);
    EXPECT_EQ(astray->TargetFactionUID, -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TRegionCmns.GetTargetingGroup", "Data discrepancies for group",
                                                        astray->GetName(), std::to_string(astray->UID)})}));
    // The list form logs under its own name.
    ClearLog();
    // The first lookup set both fields to -1, so both are filled again to recreate the mismatch.
    astray->TargetFactionUID = 9;
    astray->TargetGroupUID = target->UID;
    std::vector<TGroup*> list;
    Commons->GetTargetingGroups(target, list, 7);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TRegionCmns.GetTargetingGroups", "Data discrepancies for group",
                                                        astray->GetName(), std::to_string(astray->UID)})}));
}

TEST_F(RegionTargetsTest, TheRetreatChanceIsTheRowOfLevelAndPostureAtTheRound) {
    TGroup* group = StackOf(Human, 7, {Brigade});
    USettings::roeRetreatChance = {};
    USettings::roeRetreatChance[0] = {50};
    USettings::roeRetreatChance[4] = {100, 90, 80};
    USettings::rulROE = false;
    group->ROE = 0;
    EXPECT_EQ(Commons->ROE_GetRetreatChance(group, 5), 100); // the rule is off: no table read
    EXPECT_EQ(Log(), std::vector<std::string>{});

    USettings::rulROE = true;
    struct Case {
        int32_t Posture, Round, Chance;
    } const cases[] = {
        {1, 0, 100}, {1, 1, 90}, {1, 2, 80}, // defensive at level 0: row 4
        {2, 1, 90},                          // passive reads the defensive rows
        {0, 0, 50},                          // offensive: row 0
    };
    for (const Case& c : cases) {
        group->Posture = c.Posture;
        EXPECT_EQ(Commons->ROE_GetRetreatChance(group, c.Round), c.Chance) << c.Posture << " " << c.Round;
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
    group->Posture = 1;
    // Row 4 holds rounds 0 to 2; round 3 falls past its end and yields 100 with a log line instead
    // of a read out of bounds.
    EXPECT_EQ(Commons->ROE_GetRetreatChance(group, 3), 100);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TRegionCmns.ROE_GetRetreatChance", "Round number not defined", "3"})}));
}

class BundledRulesOfEngagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetLogger(Dir.File("main.txt"));
        USettings::ResetToDefaults();
    }
    void TearDown() override {
        USettings::ResetToDefaults();
        // The log file lies in Dir, which is destroyed after TearDown, so the logger is reset
        // first.
        TestSupport::ResetLogger();
    }
    TestSupport::TTempDir Dir;
};

TEST_F(BundledRulesOfEngagementTest, EveryRowCoversTheRoundsOfABattleDay) {
    USettings::LoadSettings(TestSupport::SourceDir() + "/modules/MOX/Settings");
    ASSERT_EQ(USettings::cbtNbRoundsPerDay, 6);
    // In the retreat chance table a row shorter than the day would make late rounds fall back to
    // 100 and log, as round 3 does in the test above.
    for (const auto* table : {&USettings::roeRetreatWill, &USettings::roeRetreatChance, &USettings::roeCombatCoeffOwn,
                              &USettings::roeCombatCoeffOpp})
        for (const auto& row : *table) EXPECT_EQ(int32_t(row.size()), USettings::cbtNbRoundsPerDay);
    // The aggressive level, the default of every stack, changes nothing.
    EXPECT_EQ(USettings::roeRetreatChance[1], std::vector<int32_t>(6, 100));
    // The same level 1 for a stack not on the offensive: row 1 + 4 = 5.
    EXPECT_EQ(USettings::roeRetreatChance[5], std::vector<int32_t>(6, 100));
}

} // namespace
