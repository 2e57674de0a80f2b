// What elements pay to step into a region: roads and tracks, rail-bound
// models, pure leaders and probes, the simple-cost switch and the impassable
// cost 3000. Over the eight-region map of the stack tests, with a third
// terrain (2, forest) given to region 1.
#include "world/StackWorldTest.h"

#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

class MoveCostTest : public StackWorldTest {
protected:
    int32_t SavedCmdPenalty = 0;
    void SetUp() override {
        StackWorldTest::SetUp();
        // The brigade's command cost without a commander: no command penalty here.
        SavedCmdPenalty = USettings::ldrMaxStackCmdPenalty;
        USettings::ldrMaxStackCmdPenalty = 0;
        auto forest = std::make_unique<TTerrainDef>();
        forest->UID = 2;
        forest->Name = "Forest";
        Terrains->Add(std::move(forest));
        Regions->Get(1)->SetTerrainType(2);
        // Every move type: 4 days in the clear, 9 in the forest, none at sea.
        for (int32_t mt = 0; mt < 14; ++mt) {
            SetCost(0, mt, 4);
            SetCost(1, mt, 3000);
            SetCost(2, mt, 9);
        }
        Saved = {USettings::rulCohesion, USettings::sysSimplePFCost, USettings::terPercCostClearRoad,
                 USettings::terNewRoadCalc, USettings::rulDirectionalLinkON};
        USettings::rulCohesion = false;
        USettings::terNewRoadCalc = 0;
        USettings::rulDirectionalLinkON = false;
        Brigade = InStack(FilledUnit(ForcesTest::Brigade, "First"));
        Element = Brigade->GetSubUnit(0);
    }
    void TearDown() override {
        USettings::ldrMaxStackCmdPenalty = SavedCmdPenalty;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::sysSimplePFCost = Saved.Simple;
        USettings::terPercCostClearRoad = Saved.ClearRoad;
        USettings::terNewRoadCalc = Saved.NewRoad;
        USettings::rulDirectionalLinkON = Saved.Directional;
        StackWorldTest::TearDown();
    }
    void SetCost(int32_t terrain, int32_t moveType, int32_t days) const {
        for (auto& row : Terrains->Item(terrain)->DayCost) row[size_t(moveType)] = days;
    }
    TRegionCmn& Common(int32_t region) const { return *World.RegionCmns()->Get(region); }
    TModel& ModelOf(TSubUnit* element) const { return *element->GetModel(); }

    struct {
        bool Cohesion, Simple;
        int32_t ClearRoad, NewRoad;
        bool Directional;
    } Saved{};
    TUnit* Brigade = nullptr;
    TSubUnit* Element = nullptr;
};

TEST_F(MoveCostTest, RoadsAndTracksCapTheDayCostAtAShareOfTheClearTerrain) {
    struct Case {
        int32_t TransportLvl, ClearRoadPerc, Expected;
    } const cases[] = {
        {0, 100, 9},  // forest, no road
        {2, 100, 4},  // a road: at most the clear cost
        {1, 100, 6},  // a track: at most 150 % of it
        {2, 10, 1},   // 0.4 days rounds to 0: never below 1
    };
    for (const Case& c : cases) {
        Common(1).TransportLvl = c.TransportLvl;
        USettings::terPercCostClearRoad = c.ClearRoadPerc;
        EXPECT_EQ(Element->GetDayCost(1, 2, true, 0), c.Expected) << c.TransportLvl << " " << c.ClearRoadPerc;
        EXPECT_EQ(Element->GetMoveCost(0, 1), c.Expected) << c.TransportLvl << " " << c.ClearRoadPerc;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(MoveCostTest, ImpassableStepsCostThreeThousandAndTheSimpleSwitchMakesEveryOtherOne) {
    EXPECT_EQ(Element->GetMoveCost(5, 6), 3000); // the sea
    EXPECT_EQ(Element->GetMoveCost(0, 1), 9);
    USettings::sysSimplePFCost = true;
    EXPECT_EQ(Element->GetMoveCost(0, 1), 1);
    EXPECT_EQ(Element->GetMoveCost(5, 6), 3000);
    USettings::sysSimplePFCost = false;
    ModelOf(Element).MoveRatio = 0;
    for (int32_t region = 0; region < 8; ++region) EXPECT_EQ(Element->GetMoveCost(7, region), 3000) << region;
    // Half the move ratio doubles the cost.
    ModelOf(Element).MoveRatio = 50;
    EXPECT_EQ(Element->GetMoveCost(0, 1), 18);
    EXPECT_TRUE(Log().empty());
}

TEST_F(MoveCostTest, ARailBoundModelMovesOnlyAlongRailAndPaysTenfoldOnSlowLines) {
    ModelOf(Element).MoveType = 12;
    struct Case {
        int32_t From, To, Expected;
    } const cases[] = {
        {0, 0, 3000}, // neither region has rail
        {3, 3, 4},    // main lines at both ends
        {3, 131, 40}, // a slow line at the far end
        {132, 4, 40}, // or at the near end
        {3, 0, 3000}, // rail at one end only
    };
    for (const Case& c : cases) {
        Common(2).TransportLvl = c.From;
        Common(3).TransportLvl = c.To;
        EXPECT_EQ(Element->GetMoveCost(2, 3), c.Expected) << c.From << " " << c.To;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(MoveCostTest, APureLeaderIsCappedByDevelopmentOnlyWhenUnsupplied) {
    TUnit* general = InStack(FilledUnit(LoneGeneral, "Staff"));
    TSubUnit* leader = general->GetSubUnit(0);
    ModelOf(leader).SupMovePen = 75;
    SetCost(0, ModelOf(leader).MoveType, 7);
    Common(2).SetDevelopmentLevel(0); // wild
    Common(3).SetDevelopmentLevel(2); // developed
    struct Case {
        int32_t Supplied, Region, Expected;
    } const cases[] = {
        {1, 2, 2}, {1, 3, 2}, // capped at terLeaderCostOther by the terrain cost
        {0, 2, 3},            // 2 raised to 4 by the penalty, capped at terLeaderCostWild
        {0, 3, 2},            // and at terLeaderCostOther in a developed region
    };
    for (const Case& c : cases) {
        general->Supplied = c.Supplied;
        EXPECT_EQ(leader->GetDayCost(c.Region, 0, true, 4), c.Expected) << c.Supplied << " " << c.Region;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(MoveCostTest, AUnitWideMovementAbilityRaisesTheMoveRatioOnItsTerrainsOnce) {
    // The line infantry's ability 1 (level 2) made a unit-wide movement
    // ability of 10 points for the forest only; all three elements hold it.
    TAbiDef& ability = *UAbiDef::AbiDefs->Get(1);
    ability.Kind = 1;
    ability.Appliance = 1;
    ability.Params[0] = 10;
    ability.ListParams[0].AddValue(2);
    EXPECT_EQ(Element->GetFinalMoveRatio(1), 115); // 100 + 10 + (2 - 1) x 5
    EXPECT_EQ(Element->GetFinalMoveRatio(2), 100);
    EXPECT_EQ(Element->GetMoveCost(0, 1), 8);      // round(9 x 100 / 115)
    EXPECT_TRUE(Log().empty());
}

TEST_F(MoveCostTest, AProbeIgnoresHomeAreaAndCohesionInItsMoveRatio) {
    USettings::rulCohesion = true;
    Element->TurnStartCohesion = 0;
    Brigade->SubSpace = 0; // outside the home area (area 1 holds region 7 only)
    // 100 x 66 % = 66, then half of the cohesion penalty: 50 % of 66 = 33.
    EXPECT_EQ(Element->GetFinalMoveRatio(1), 33);
    Element->ProbeMark = true;
    EXPECT_EQ(Element->GetFinalMoveRatio(1), 100);
    // A computer faction's additions apply to probes as well.
    Stack.FactionUID = 6;
    EXPECT_EQ(Element->GetFinalMoveRatio(1), 120);
    EXPECT_TRUE(Log().empty());
}

} // namespace
