// What a faction records as a battle starts in a region (its forces and
// the forces it faces, in its battle summary) and how an attack on a region
// raises the events of the faction's attack rules.
#include "combat/BattleWorldTest.h"

#include "affairs/UBattleSummary.h"
#include "combat/UBattleEngine.h"
#include "script/UEventStates.h"
#include "turn/UHost.h"

namespace {

class FactionCombatTest : public BattleWorldTest {};

TEST_F(FactionCombatTest, TheStartRecordCountsTheSidesElements) {
    TGroup* defenders = StackOf(Human, 7, {Brigade, LoneGeneral});
    defenders->Posture = 1;
    defenders->EntrenchLevel = 2;
    defenders->GetUnit(0)->Supplied = 1;
    defenders->GetUnit(1)->Supplied = 0;
    TGroup* attackers = StackOf(Computer, 7, {Brigade, Brigade});
    attackers->Posture = 0;
    Rebuild();
    Human->BattleSummary->Clear();
    Computer->BattleSummary->Clear();
    Human->StoreInitialCombatInfos(7);
    const TBattleSummary& own = *Human->BattleSummary;
    EXPECT_EQ(own.OwnSupplied, 75);       // 300 div 4
    EXPECT_EQ(own.OwnEntrenchment, 200);  // 8 x 100 div 4
    EXPECT_EQ(own.OwnInCity, 0);
    EXPECT_EQ(own.OwnPosture, 1);
    EXPECT_EQ(own.OwnPower, defenders->GetPower());
    EXPECT_EQ(own.OwnElementCount, 3); // the lone leader is not engaged
    EXPECT_EQ(own.OwnTerrain, 3);      // defending from their terrain
    EXPECT_EQ(own.OwnLeaders.rfind("0|", 0), 0u); // the lone general's model first
    EXPECT_EQ(own.OppEntrenchment, 0);
    // The opposing side: every element of the attacker's record.
    EXPECT_EQ(own.OppElements.GetCount(), 1);
    EXPECT_EQ(own.OppElements.Values.GetValue(0), 6);
    // The opponent's summary learns the defenders' power and posture.
    EXPECT_EQ(Computer->BattleSummary->OppPower, defenders->GetPower());
    EXPECT_EQ(Computer->BattleSummary->OppPosture, 1);
    EXPECT_EQ(Computer->BattleSummary->OppElementCount, 3);
    EXPECT_TRUE(Log().empty());

    Human->StoreInitialCombatInfos(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(1, {"TFaction.StoreInitialCombatInfos", "Missing region data"})}));
}

TEST_F(FactionCombatTest, AnAttackOnAnAreaOfARuleAllowsItsEventOnceMore) {
    USettings::DelayedCommit = 0;
    USettings::cbtNbRoundsPerDay = 1;
    World.Host()->Processing = true;
    Human->AttackRules.Add("1"); // area 1 holds region 7
    Human->AttackRules.Add("Raid");
    Human->AttackRules.Add("2"); // an area without region 7
    Human->AttackRules.Add("Far");
    Human->AttackRules.Add("1"); // no event name: the walk ends
    World.NewEventStates();
    auto raid = std::make_unique<TEventState>();
    raid->Name = "Raid";
    raid->MaxOccurs = 1;
    TEventState* state = raid.get();
    World.EventStates()->Add(std::move(raid));

    TGroup* defender = StackOf(Human, 7, {Brigade});
    TGroup* attacker = StackOf(Computer, 7, {Brigade});
    attacker->Posture = 0;
    Rebuild();
    std::vector<TFaction*> fought;
    ASSERT_TRUE(World.Host()->BattleEngine->CheckBattles(7, 1, fought));
    EXPECT_EQ(state->MaxOccurs, 3); // the summaries are prepared twice in round 0
    EXPECT_EQ(World.EventStates()->FindByName("Far"), nullptr);

    // With an offensive stack of its own there, the attack raises nothing.
    defender->Posture = 0;
    ASSERT_TRUE(World.Host()->BattleEngine->CheckBattles(7, 2, fought));
    EXPECT_EQ(state->MaxOccurs, 3);

    // An event that has no state yet gets one allowing one occurrence.
    World.EventStates()->Clear();
    Human->TriggerRulesOnAttack(7);
    ASSERT_NE(World.EventStates()->FindByName("Raid"), nullptr);
    EXPECT_EQ(World.EventStates()->FindByName("Raid")->MaxOccurs, 1);

    // Only while hosting.
    World.Host()->Processing = false;
    Human->TriggerRulesOnAttack(7);
    EXPECT_EQ(World.EventStates()->FindByName("Raid")->MaxOccurs, 1);
    EXPECT_TRUE(Has(BattleLog(), Narration(1, {"TFaction.TriggerRulesOnAttack",
                                               "This function must only be called while hosting."})));
}

} // namespace
