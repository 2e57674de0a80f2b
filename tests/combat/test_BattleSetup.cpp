// The battle set-up of a region: the commit chance of a stack, who a stack
// aims at in an enemy faction (stacks not yet saturated first), the
// engagement of a round with its messages and flavour records, the
// evasion of a passive mover, the battle values of a day and the rules of
// engagement read from the bundled module.
#include "combat/BattleWorldTest.h"

#include "turn/UGameSim.h"

#include <cmath>
#include <set>

namespace {

class BattleSetupTest : public BattleWorldTest {
protected:
    // The evasion messages of the faction (sub-types 87 to 90).
    static std::vector<std::pair<int32_t, int32_t>> Evasions(TFaction* faction) {
        std::vector<std::pair<int32_t, int32_t>> list;
        for (const auto& message : Messages(faction))
            if (message.first >= 87 && message.first <= 90) list.push_back(message);
        return list;
    }
};

TEST_F(BattleSetupTest, TheCommitChanceFollowsTheRulesSettingTheRoundAndTheCommander) {
    TGroup* group = StackOf(Human, 7, {CommandedBrigade});
    TGroup* engagedStack = StackOf(Human, 7, {Brigade});
    TGroup* wagons = StackOf(Human, 7, {Train});
    Rebuild();
    TSubUnit* leader = group->GetLeader();
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->GetDefensive(), 3);
    leader->GetUnit()->Activated = 1;
    engagedStack->TargetFactionUID = Computer->UID;

    USettings::DelayedCommit = 2;
    EXPECT_EQ(Commons->GetCommitChance(group, 1), 20 + 10 + 15); // engaged, defensive: rating 3
    leader->GetUnit()->Activated = 0;
    EXPECT_EQ(Commons->GetCommitChance(group, 1), 40); // not activated: -5
    USettings::DelayedCommit = 3;
    EXPECT_EQ(Commons->GetCommitChance(group, 1), 10 + 10 + 15 - 10);
    USettings::DelayedCommit = 0;
    EXPECT_EQ(Commons->GetCommitChance(group, 1), 100);
    USettings::DelayedCommit = 2;
    EXPECT_EQ(Commons->GetCommitChance(wagons, 3), 0); // support elements, no artillery

    // Nobody of the faction engaged, an uncommanded stack: 30 - 15 raised to
    // the base on round 0, 30 - 15 + 20 on round 2.
    engagedStack->TargetFactionUID = -1;
    USettings::DelayedCommit = 1;
    EXPECT_EQ(Commons->GetCommitChance(engagedStack, 0), 30);
    EXPECT_EQ(Commons->GetCommitChance(engagedStack, 2), 35);
}

TEST_F(BattleSetupTest, AStackAimsAtEnemiesThatAreNotYetSaturated) {
    TGroup* seeker = StackOf(Human, 7, {Brigade});
    TGroup* pressed = StackOf(Computer, 7, {Brigade, Brigade});
    TGroup* free = StackOf(Computer, 7, {Brigade, Brigade});
    pressed->Posture = free->Posture = 0;
    TGroup* light = StackOf(Human, 7, {Brigade});      // 2 weighted combat units
    TGroup* heavy = StackOf(Human, 7, {HeavyBrigade}); // 3
    Rebuild();
    ASSERT_EQ(pressed->CountCombatUnits(true), 4);
    const auto drawn = [&] {
        std::set<TGroup*> targets;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            UGlobProc::RandSeed(seed);
            targets.insert(Commons->GetTargetForGroup(seeker, 7, Computer->UID));
        }
        return targets;
    };
    light->TargetFactionUID = Computer->UID;
    light->TargetGroupUID = pressed->UID;
    EXPECT_EQ(Commons->GetTargetingPower(pressed, 7), 3); // round(2 x 1.5)
    EXPECT_EQ(drawn(), (std::set<TGroup*>{pressed, free}));
    light->ClearTarget();
    heavy->TargetFactionUID = Computer->UID;
    heavy->TargetGroupUID = pressed->UID;
    EXPECT_EQ(Commons->GetTargetingPower(pressed, 7), 4); // round(4.5), half to even
    EXPECT_EQ(drawn(), (std::set<TGroup*>{free}));

    // A stack leaving the battle gets no target.
    seeker->Retreating = true;
    EXPECT_EQ(Commons->GetTargetForGroup(seeker, 7, Computer->UID), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TRegionCmns.GetTargetForGroup", "The group",
                                                        std::to_string(seeker->UID), "Stack",
                                                        "is not staying into battle"})}));
}

TEST_F(BattleSetupTest, AnOffensiveStackStartsTheFightAndItsTargetAnswers) {
    USettings::DelayedCommit = 0;
    TGroup* attacker = StackOf(Human, 7, {Brigade});
    attacker->Posture = 0;
    TGroup* defender = StackOf(Computer, 7, {Brigade});
    TGroup* bystander = StackOf(Computer, 7, {Brigade});
    bystander->InCity = 1; // inside: only an assault reaches it
    Rebuild();
    World.BattleFlavours.Clear();
    // The attacker's target, the defender's answer, and the defender
    // turning again to its attacker in the defensive pass.
    EXPECT_EQ(Commons->GiveGroupsTargets(7, 0, true, 0, 4), 3);
    EXPECT_EQ(attacker->TargetGroupUID, defender->UID);
    EXPECT_EQ(defender->TargetGroupUID, attacker->UID);
    EXPECT_EQ(bystander->TargetFactionUID, -1);
    // The defender's faction is told the fight starts (sub-type 19, day 4).
    ASSERT_EQ(Computer->GetGameEvents().Count(), 1);
    const TGameEvent* started = Computer->GetGameEvents().Get(0);
    EXPECT_EQ(started->SubType, 19);
    EXPECT_EQ(started->Value2, 4);
    ASSERT_EQ(World.BattleFlavours.GetCount(), 1);
    EXPECT_EQ(World.BattleFlavours.Keys.GetValue(0), 2);
    EXPECT_EQ(World.BattleFlavours.Texts.Get(0), "0|" + Human->GetName() + "|Stack|Stack");
    EXPECT_TRUE(Has(BattleLog(), Narration(0, {"GiveGroupsTargets", std::to_string(attacker->UID), "Stack",
                                               "initiating fight against faction", "6", "engaging:",
                                               std::to_string(defender->UID), "Stack"})));
    std::vector<TFaction*> engaged;
    Commons->GetFactionsWithGroups(7, engaged);
    EXPECT_EQ(engaged, (std::vector<TFaction*>{Human, Computer}));
}

TEST_F(BattleSetupTest, APassiveMoverEvadesOnARollAboveTheCatchOncePerRegion) {
    TGroup* patrol = StackOf(Computer, 7, {Brigade, Brigade});
    patrol->Posture = 0;
    Rebuild();
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TGroup* mover = StackOf(Human, 7, {Brigade});
        mover->Posture = 2;
        mover->EndSubSpace = 5;
        Rebuild();
        Human->GetGameEvents().Clear();
        Computer->GetGameEvents().Clear();
        const int32_t caught = int32_t(
            std::nearbyint(double(Commons->GetEnemyPatrolValue(Human->UID, 7)) * 5 / std::max(1, mover->GetEvasion())));
        UGlobProc::RandSeed(seed);
        const int32_t roll = UGlobProc::Dice(100);
        UGlobProc::RandSeed(seed);
        Commons->GiveGroupsTargets(7, 0, true, 0, 1);
        EXPECT_EQ(mover->LastEvasionRegion, 7);
        EXPECT_EQ(mover->Retreating, roll > caught);
        if (roll > caught) {
            EXPECT_EQ(mover->GetRetreatState(), 3);
            EXPECT_EQ(mover->TargetFactionUID, -1);
            EXPECT_EQ(Evasions(Human), (std::vector<std::pair<int32_t, int32_t>>{{87, 100 - caught}}));
            EXPECT_EQ(Evasions(Computer), (std::vector<std::pair<int32_t, int32_t>>{{88, caught}}));
        } else {
            EXPECT_TRUE(Evasions(Human).empty());
        }
        // No second test in the region.
        mover->Retreating = false;
        Human->GetGameEvents().Clear();
        Commons->GiveGroupsTargets(7, 0, true, 0, 1);
        EXPECT_FALSE(mover->Retreating);
        EXPECT_TRUE(Evasions(Human).empty());
        TGroup* gone = mover;
        Human->KillGroup(gone, false);
    }
}

TEST_F(BattleSetupTest, TheBattleValuesOfADayAndTheEndOfTheSurprise) {
    TGroup* group = StackOf(Human, 7, {CommandedBrigade});
    TGroup* plain = StackOf(Computer, 7, {Brigade});
    Rebuild();
    group->Awareness = plain->Awareness = 0;
    Commons->ResetGroupsBattleVals(7, 0);
    const int32_t alert = group->GetHideValue(0) + group->GetDetectLand();
    EXPECT_EQ(group->Awareness,
              std::max(1, 10 * alert - group->GetCommandCost() + 1 + 3 * group->GetLeader()->GetStrategic()));
    EXPECT_EQ(plain->Awareness, std::max(1, 10 * (plain->GetHideValue(0) + plain->GetDetectLand()) -
                                                plain->GetCommandCost() + 1));
    for (const TGroup* g : {group, plain}) {
        EXPECT_GE(g->WindGauge, 1);
        EXPECT_LE(g->WindGauge, 10);
    }
    EXPECT_EQ(Commons->GetWindGaugeHolder(7), group->WindGauge >= plain->WindGauge ? group : plain);
    group->AmbushRating = 40;
    Commons->ResetGroupsBattleVals(7, 0);
    EXPECT_EQ(group->AmbushRating, 40); // kept for the day
    Commons->ResetSurprise(7);
    EXPECT_EQ(group->AmbushRating, 0);
}

TEST_F(BattleSetupTest, TheBundledRulesOfEngagementByLevelPostureAndRound) {
    USettings::LoadSettings(TestSupport::SourceDir() + "/modules/MOX/Settings");
    TGroup* group = StackOf(Human, 7, {Brigade});
    Rebuild();
    ClearLog();
    USettings::rulROE = true;
    group->Posture = 1;
    group->ROE = 2;
    EXPECT_EQ(Commons->ROE_GetCombatCoeffOwn(group, 3), 95); // row 6
    group->Posture = 0;
    group->ROE = 0;
    EXPECT_EQ(Commons->ROE_GetCombatCoeffOwn(group, 4), 110); // row 0
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Commons->ROE_GetCombatCoeffOwn(group, 6), 100);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TRegionCmns.ROE_GetCombatCoeffOwn", "Round number not defined", "6"})}));
    ClearLog();
    USettings::rulROE = false;
    for (int32_t round = 0; round < 8; ++round) {
        EXPECT_EQ(Commons->ROE_GetRetreatWill(group, round), 100);
        EXPECT_EQ(Commons->ROE_GetCombatCoeffOpp(group, round), 100);
    }
    EXPECT_TRUE(Log().empty());
    USettings::ResetToDefaults();
}

} // namespace
