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
    enum { Scouts = 8, Watchmen = 9, Couriers = 10 };
    enum { ScoutColumn = 7, Pickets = 8, CourierTroop = 9 };
    void SetUp() override {
        BattleWorldTest::SetUp();
        Model(Scouts, "Name = Scouts\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n"
                      "HideValue = 1\r\nDetectLand = 3\r\n");
        Model(Watchmen, "Name = Watchmen\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n"
                        "Patrol = 6\r\n");
        Model(Couriers, "Name = Couriers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 100\r\n"
                        "Evasion = 1\r\n");
        LoadModels();
        // The colonel leads three scouts; the column costs 4 command points.
        Unit(ScoutColumn, "Name = Scout Column\r\nModelType0 = 7|1\r\nModelType1 = 8|3\r\nCmdCost = 4\r\n");
        Unit(Pickets, "Name = Pickets\r\nModelType0 = 9|3\r\n");
        Unit(CourierTroop, "Name = Courier Troop\r\nModelType0 = 10|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
    }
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

    // A stack come over a river ford (approach 7) commits at once.
    for (int32_t uid = 2; uid <= 17; ++uid)
        Dir.Write("Terrains/t" + std::to_string(uid) + ".ter",
                  "UID = " + std::to_string(uid) + "\r\nName = T" + std::to_string(uid) + "\r\nKind = 0\r\n" +
                      (uid == 17 ? "IsCrossing = 1\r\n" : ""));
    Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
    UTerrainDef::TerrainDefs = Terrains.get();
    TRegionLinks& links = Regions->Get(5)->Links;
    links.Get(links.AddLink(7))->LinkTerrain = 17;
    const int32_t savedBeachHead = USettings::ctlNoBeachHead;
    USettings::ctlNoBeachHead = 101;
    TGroup* fording = StackOf(Human, 7, {Brigade});
    fording->PrevSubSpace = 5;
    ASSERT_EQ(fording->GetAttackApproach(), 7);
    EXPECT_EQ(Commons->GetCommitChance(fording, 1), 100);
    USettings::ctlNoBeachHead = savedBeachHead;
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
    TGroup* patrol = StackOf(Computer, 7, {Pickets});
    patrol->Posture = 0;
    Rebuild();
    ASSERT_EQ(Commons->GetEnemyPatrolValue(Human->UID, 7), 18);
    // Patrol 18 against evasion 4: caught on round(18 x 5 / 4 = 22.5) = 22 or less.
    std::set<bool> outcomes;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TGroup* mover = StackOf(Human, 7, {CourierTroop});
        mover->Posture = 2;
        mover->EndSubSpace = 5;
        Rebuild();
        ASSERT_EQ(mover->GetEvasion(), 4);
        Human->GetGameEvents().Clear();
        Computer->GetGameEvents().Clear();
        UGlobProc::RandSeed(seed);
        const int32_t roll = UGlobProc::Dice(100);
        UGlobProc::RandSeed(seed);
        Commons->GiveGroupsTargets(7, 0, true, 0, 1);
        EXPECT_EQ(mover->LastEvasionRegion, 7);
        const bool evades = roll >= 23;
        outcomes.insert(evades);
        EXPECT_EQ(mover->Retreating, evades) << roll;
        if (evades) {
            EXPECT_EQ(mover->GetRetreatState(), 3);
            EXPECT_EQ(mover->TargetFactionUID, -1);
            EXPECT_EQ(Evasions(Human), (std::vector<std::pair<int32_t, int32_t>>{{87, 78}}));
            EXPECT_EQ(Evasions(Computer), (std::vector<std::pair<int32_t, int32_t>>{{88, 22}}));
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
    EXPECT_EQ(outcomes, (std::set<bool>{false, true}));
}

TEST_F(BattleSetupTest, TheBattleValuesOfADayAndTheEndOfTheSurprise) {
    TGroup* group = StackOf(Human, 7, {ScoutColumn});
    TGroup* plain = StackOf(Computer, 7, {Brigade});
    Rebuild();
    ASSERT_EQ(group->GetHideValue(0), 2);
    ASSERT_EQ(group->GetDetectLand(), 3);
    ASSERT_EQ(group->GetCommandCost(), 4);
    ASSERT_EQ(group->GetLeader()->GetStrategic(), 2);
    group->Awareness = plain->Awareness = 0;
    Commons->ResetGroupsBattleVals(7, 0);
    EXPECT_EQ(group->Awareness, 53); // 10 x (2 + 3) - 4 + 1 + 3 x 2
    // Without a commander: 10 x (hide 2 + land detection 2) - 2 + 1.
    ASSERT_EQ(plain->GetHideValue(0) + plain->GetDetectLand(), 4);
    ASSERT_EQ(plain->GetCommandCost(), 2);
    EXPECT_EQ(plain->Awareness, 39);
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

// The commander's leader abilities in the battle values: a kind-0 ability
// adds its Param2 and its value less one to a naval commander's wind gauge
// (its Param1, the defensive-fire percent, is no part of it); a kind-10
// ability whose Param1 is 1 gives 10 per point of value as ambush rating.
TEST_F(BattleSetupTest, LeaderAbilitiesGiveTheWindGaugeAndTheAmbushRating) {
    Dir.Write("Abilities/a3.abi", "UID = 3\r\nName = Weather Gauge\r\nKind = 0\r\nAppliance = LEADER\r\n"
                                  "Param1 = 110\r\nParam2 = 3\r\n");
    Dir.Write("Abilities/a4.abi", "UID = 4\r\nName = Ambuscade\r\nKind = 10\r\nAppliance = LEADER\r\n"
                                  "Param0 = 0\r\nParam1 = 1\r\n");
    Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
    UAbiDef::AbiDefs = Abilities.get();
    enum { Seaman = 11, Ambusher = 12, Frigate = 13 };
    Model(Seaman, "Name = Commodore Reef\r\nShortName = Reef\r\nFamily = 0\r\nLeaderRank = 1\r\nNavalLeader = 1\r\n"
                  "Strategic = 2\r\nHits = 1\r\nAbility0 = 3 |2\r\n");
    Model(Ambusher, "Name = Major Thorn\r\nShortName = Thorn\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\n"
                    "Strategic = 1\r\nHits = 1\r\nAbility0 = 4 |1\r\n");
    Model(Frigate, "Name = Frigate\r\nFamily = 92\r\nMove Type = 7\r\nIsSupport = 0\r\nHits = 10\r\n");
    LoadModels();
    enum { Squadron = 10, Raiders = 11 };
    Unit(Squadron, "Name = Reef's Squadron\r\nModelType0 = 13|2\r\nModelType1 = 11|1\r\n");
    Unit(Raiders, "Name = Thorn's Raiders\r\nModelType0 = 12|1\r\nModelType1 = 1|2\r\n");
    UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
    UUnitDef::ListUnitDefs = UnitDefs.get();

    TGroup* squadron = Human->CreateGroup(6, -2, "Squadron", 2, 0, false, 1);
    ASSERT_NE(squadron, nullptr);
    TUnit* ships = squadron->CreateUnit(Squadron, -2, 0, "_genName");
    ASSERT_TRUE(ships && ships->CreateSubUnitsFromDef(-1, -1, 0, -1));
    TGroup* raiders = StackOf(Computer, 4, {Raiders});
    Rebuild();
    ASSERT_TRUE(squadron->GetLeader() && squadron->GetLeader()->IsLeaderForDomain(2));
    ASSERT_EQ(squadron->GetLeader()->GetModel()->Strategic, 2);
    // The die of the gauge is the first draw of the region's values.
    UGlobProc::RandSeed(11);
    const int32_t die = UGlobProc::Dice(10);
    UGlobProc::RandSeed(11);
    Commons->ResetGroupsBattleVals(6, 0);
    EXPECT_EQ(squadron->WindGauge, die + 2 + 3 + 2 - 1);
    Commons->ResetGroupsBattleVals(4, 0);
    EXPECT_EQ(raiders->AmbushRating, 10);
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
