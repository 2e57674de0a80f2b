// What a faction records as a battle starts in a region: its forces and
// the forces it faces, in its battle summary.
#include "combat/BattleWorldTest.h"

#include "affairs/UBattleSummary.h"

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

} // namespace
