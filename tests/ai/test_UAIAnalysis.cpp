// The computer's picture of the world on hand-made records and theaters: the
// theaters' prevalence, land values, pick values, needs, the fog-of-war floor
// of the threat, path costs with their memo and cache, the travel discount
// and the pickers; then, on the same map with its regions linked as a chain,
// the neighbour terms of the land values, the threat's spread and the
// dangers that close the computer's paths.
#include "ai/AIProcessTest.h"

#include "ai/UAIAgenda.h"
#include "ai/UAIFactionGuide.h"
#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

namespace {

class AIAnalysisTest : public AIProcessTest {
protected:
    void SetUp() override {
        AIProcessTest::SetUp();
        Six()->AILevel = 2;
        UGlobProc::DaysPerTurn = 30;
        USettings::rulSimpleLoyalty = false;
    }
    void TearDown() override {
        UGlobProc::DaysPerTurn = SavedDays;
        USettings::rulDiplomacyMode = SavedMode;
        USettings::FullDebug = SavedDebug;
        AIProcessTest::TearDown();
    }
    // A land theater of the faction whose own regions are those listed.
    TArea& Theater(int32_t uid, std::initializer_list<int32_t> core) {
        auto theater = std::make_unique<TArea>();
        for (const int32_t r : core) {
            theater->AddValue(r);
            theater->ExtraRegions.AddValue(r);
        }
        theater->UID = uid;
        theater->Name = theater->InternalName = "T" + std::to_string(uid);
        theater->Kind = 0;
        TArea& made = *theater;
        Six()->Theaters.Add(std::move(theater));
        return made;
    }
    TRegion& Record(int32_t region) { return *Six()->GetRegions().Fetch(region, true); }
    // The region's controller for the region values and pick values.
    void Control(int32_t region, TFaction* faction) { Game->RegionCmns()->Get(region)->Owner = faction; }

    int32_t SavedDays = UGlobProc::DaysPerTurn, SavedMode = USettings::rulDiplomacyMode;
    bool SavedDebug = USettings::FullDebug;
};

TEST_F(AIAnalysisTest, TheatersAreOrderedByPrevalenceAndTheGuidesPercentageRaisesOne) {
    struct Case {
        int32_t GuideA;
        std::vector<int32_t> Order, Values;
    };
    for (const Case& c : {Case{0, {1, 0}, {40000, 30000}}, Case{150, {0, 1}, {45000, 40000}}}) {
        SCOPED_TRACE(c.GuideA);
        Six()->Theaters.Clear();
        TArea& a = Theater(10, {0});
        a.LandRatio = 2.0;
        a.StratValAll = 600;
        a.StratValOwn = 400;
        TArea& b = Theater(11, {1});
        b.LandRatio = 0.5;
        b.StratValAll = 600;
        b.StratValOwn = 200;
        Six()->AIGuide->TheaterPrev.Clear();
        Six()->AIGuide->TheaterPrev.Add(10, c.GuideA);
        ClearAILog();
        AI().OrderTheatersByPrevalence(*Six());
        ASSERT_EQ(AI().TheaterOrder.GetCount(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(AI().TheaterOrder.Keys.GetValue(i), c.Order[size_t(i)]);
            EXPECT_EQ(AI().TheaterOrder.Values.GetValue(i), c.Values[size_t(i)]);
        }
        if (c.GuideA == 0) {
            // p = 300: round(300 / 400) x 600 and 300.
            EXPECT_EQ(a.StratValAll, 600);
            EXPECT_EQ(a.StratValOwn, 300);
            EXPECT_TRUE(Holds(AILog(), Line(0, {"Theater Prevalences", "T11", "Ordered Value:", "40000"})));
        }
    }
}

TEST_F(AIAnalysisTest, LandValuesOfAnOwnRegionByRoadControlAndRatios) {
    // Own region 0 on a road, fully controlled, no structure, production or
    // population, no controlled neighbour (no links on this map: 66 %).
    TArea& theater = Theater(10, {0});
    TRegion& region = Record(0);
    region.SetControl(100);
    Control(0, Six());
    Game->RegionCmns()->Update(0, 16);
    Control(0, Six());
    Game->RegionCmns()->Get(0)->TransportLvl = 2;
    struct Case {
        double Local, Core;
        int32_t Self;
    };
    // (1 + 11) x (100 + 50 + 5 + 5) / 100 x 66 / 100 = 12.672; m = 4: 3.168.
    for (const Case& c : {Case{1.0, 1.0, 13}, Case{5.0, 3.0, 3}}) {
        region.LocalRatio = c.Local;
        theater.LandCoreRatio = c.Core;
        double owner = 0, self = 0;
        ASSERT_TRUE(AI().CalcLandRegionValues(theater, *Six(), owner, self, region));
        EXPECT_EQ(self, c.Self);
        EXPECT_EQ(owner, self);
    }
    // Out of play: nothing for anyone.
    Game->RegionCmns()->Get(0)->BlockState = 1;
    double owner = 5, self = 5;
    ASSERT_TRUE(AI().CalcLandRegionValues(theater, *Six(), owner, self, region));
    EXPECT_EQ(self, 0);
    EXPECT_EQ(owner, 0);
}

TEST_F(AIAnalysisTest, PickValuesScaleTheBestToAHundredCappedByTheValue) {
    USettings::rulDiplomacyMode = 0; // every pair at war
    TArea& theater = Theater(10, {0, 1, 2, 3});
    AI().LandPassable.assign(8, true);
    const int32_t values[] = {150, 120, 500, 300};
    for (int32_t r = 0; r < 4; ++r) {
        TRegion& region = Record(r);
        region.AIValue = values[r];
        region.AIThreat = r == 0 ? 64 : 10;
        region.AINeed = r == 2 ? 0 : 5;
        Control(r, r < 2 ? Five() : Six());
    }
    // Region 3 is own and in need but unthreatened: a small pick.
    Record(3).AIValue = 1;
    ASSERT_TRUE(AI().CalcLandPickValues(*Six(), theater, false));
    EXPECT_EQ(Record(0).AITargetValue, 100);
    EXPECT_EQ(Record(1).AITargetValue, 74);
    EXPECT_EQ(Record(2).AITargetValue, 0); // own, no need
    EXPECT_EQ(Record(3).AITargetValue, 0); // a scaled pick of 1 or less
}

TEST_F(AIAnalysisTest, TheNeedOfARegionFollowsItsOwnersShareAndItsThreat) {
    USettings::rulDiplomacyMode = 0;
    TArea& theater = Theater(10, {0});
    theater.CoreOppPowLand = 900;
    TRegion& region = Record(0);
    region.AIOwnVal = 100;
    Control(0, Five());
    // 900 / 300 x 100 = 300, then at least 135 % of the threat.
    EXPECT_EQ(AI().CalcRegionNeed(*Six(), theater, 300, region), 300);
    region.AIThreat = 300;
    EXPECT_EQ(AI().CalcRegionNeed(*Six(), theater, 300, region), 405);
    // A region whose controller is not at war with the faction: 60.
    Control(0, Six());
    region.AIThreat = 0;
    EXPECT_EQ(AI().CalcRegionNeed(*Six(), theater, 300, region), 60);
}

TEST_F(AIAnalysisTest, TheFogOfWarFloorsTheThreatOfUnseenOwnRegions) {
    USettings::rulDiplomacyMode = 0;
    TArea& theater = Theater(10, {0, 1});
    theater.LandRatio = 0.8;
    const int32_t saved = USettings::aiCTM_ThreatValInFow;
    USettings::aiCTM_ThreatValInFow = 200;
    AI().TheaterOrder.Clear();
    AI().TheaterOrder.Add(0, 100);
    AI().FullyAtPeace = false;
    Record(0);
    Record(1);
    Record(7).AIBaseThreat = 10;
    Record(6).AIBaseThreat = 33; // water keeps its own
    AI().SpreadThreat(*Six(), AI().TheaterOrder);
    // Nothing seen in the theater's regions: round(200 / 0.8).
    EXPECT_EQ(Record(0).AIThreat, 250);
    EXPECT_EQ(Record(1).AIThreat, 250);
    EXPECT_EQ(Record(7).AIThreat, 10);
    EXPECT_EQ(Record(6).AIThreat, 33);
    USettings::aiCTM_ThreatValInFow = saved;
}

TEST_F(AIAnalysisTest, PathCostsAreMemoisedPerStackAndSharedByWeakerStacksOfTheSameKind) {
    TGroup* strong = StackOf(Six(), 0, {Brigade, Brigade});
    TGroup* weak = StackOf(Six(), 0, {Brigade});
    TGroup* back = StackOf(Six(), 3, {Brigade});
    ASSERT_GT(strong->GetPower(), weak->GetPower());
    TAIEngine& ai = AI();
    ai.Busy = true;
    const int64_t start = ai.PathSearches;
    EXPECT_EQ(ai.GetPathCost(*strong, 0, false, false, true), 0); // its own region
    EXPECT_EQ(ai.PathSearches, start);
    const int32_t cost = ai.GetPathCost(*strong, 3, false, false, true);
    EXPECT_EQ(ai.PathSearches, start + 1);
    EXPECT_EQ(ai.GetPathCost(*strong, 3, false, false, true), cost); // the memo
    EXPECT_EQ(ai.PathSearches, start + 1);
    EXPECT_EQ(ai.GetPathCost(*weak, 3, false, false, true), cost); // the stronger one's answer
    EXPECT_EQ(ai.PathSearches, start + 1);
    EXPECT_EQ(ai.GetPathCost(*back, 0, false, false, true), cost); // the entry read backwards
    EXPECT_EQ(ai.PathSearches, start + 1);
    // A stronger stack does not take a weaker one's answer; refresh searches again.
    ai.PathCache.Clear();
    ai.GetPathCost(*weak, 4, false, false, true);
    ai.GetPathCost(*strong, 4, false, false, true);
    EXPECT_EQ(ai.PathSearches, start + 3);
    ai.GetPathCost(*strong, 4, true, false, false);
    EXPECT_EQ(ai.PathSearches, start + 4);
    ai.Busy = false;
}

TEST_F(AIAnalysisTest, TheTravelDiscountKeepsAShareOfTheValuePerTurn) {
    double value = 1000;
    AI().ApplyDecay(75, 40, value);
    EXPECT_DOUBLE_EQ(value, 288); // 600, 360, then 360 x 80 / 100
    value = 1000;
    AI().ApplyDecay(45, 40, value);
    EXPECT_DOUBLE_EQ(value, 480); // 1.5 turns: 60 % x 80 %
    value = 1000;
    AI().ApplyDecay(0, 40, value);
    EXPECT_DOUBLE_EQ(value, 1000);
}

TEST_F(AIAnalysisTest, PickRegionRefusesBadCriteriaAndWeighsByThreat) {
    const TIntList none;
    TIntList regions;
    for (const int32_t r : {0, 1, 2}) regions.AddValue(r);
    const int32_t threats[] = {0, 49, 100};
    for (int32_t r = 0; r < 3; ++r) Record(r).AIThreat = threats[r];
    ClearAILog();
    EXPECT_EQ(AI().PickRegion(*Six(), regions, nullptr, rpcAddAllLand | rpcSupply, nullptr), nullptr);
    EXPECT_EQ(AI().PickRegion(*Six(), regions, nullptr, rpcThreat, nullptr), nullptr);
    EXPECT_TRUE(Holds(AILog(), "Pick Region, can't combine rpcAddAl"));
    EXPECT_TRUE(Holds(AILog(), "Pick Region, Need a selection crite"));
    EXPECT_EQ(AI().PickRegion(*Six(), regions, nullptr, rpcAddAllLand | rpcThreat, nullptr), &Record(2));
    EXPECT_EQ(AI().PickRegion(*Six(), regions, nullptr, rpcAddAllLand | rpcLowThreat, nullptr), &Record(0));
    TIntList excluded;
    excluded.AddValue(2);
    EXPECT_EQ(AI().PickRegion(*Six(), regions, nullptr, rpcAddAllLand | rpcThreat, &excluded), &Record(1));
    // Only water regions asked among land ones: nothing.
    EXPECT_EQ(AI().PickRegion(*Six(), regions, nullptr, rpcAddAllWater, nullptr), nullptr);
}

TEST_F(AIAnalysisTest, PickGroupNeedsAWeightAndKeepsToTheLockAndKinds) {
    TGroup* stack = StackOf(Six(), 2, {Brigade});
    StackOf(Six(), 2, {Brigade})->Agendas.Add(std::make_unique<TAIAgenda>(0));
    TGroup* locked = Six()->Get(Six()->Count() - 1);
    locked->Agendas.Get(0)->Lock = 500;
    locked->Agendas.Get(0)->Kind = 16;
    const TAgendaKinds any;
    ClearLog();
    EXPECT_EQ(AI().PickGroup(*Six(), nullptr, 2, 0, 0, 1000, any, gpcNearCenter, nullptr), nullptr);
    EXPECT_TRUE(Has(Log(), Line(0, {"TAIEngine.PickGroup: Group", std::to_string(stack->UID), stack->GetName(),
                                    "no weighting criteria"})));
    // The locked stack is the stronger one only with the lock allowed.
    locked->CreateUnit(Brigade, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
    EXPECT_EQ(AI().PickGroup(*Six(), nullptr, 2, 0, 0, 1000, any, gpcPower, nullptr), locked);
    EXPECT_EQ(AI().PickGroup(*Six(), nullptr, 2, 0, 0, 100, any, gpcPower, nullptr), stack);
    // Only stacks holding an agenda of a kind of the set; {15} alone filters nothing.
    EXPECT_EQ(AI().PickGroup(*Six(), nullptr, 2, 0, 0, 1000, TAgendaKinds{16}, gpcPower, nullptr), locked);
    EXPECT_EQ(AI().PickGroup(*Six(), nullptr, 2, 0, 0, 1000, TAgendaKinds{7}, gpcPower, nullptr), nullptr);
    EXPECT_EQ(AI().PickGroup(*Six(), nullptr, 2, 0, 0, 100, TAgendaKinds{15}, gpcPower, nullptr), stack);
    EXPECT_FALSE(TAgendaKinds{300}.Has(300));
}

// The map of the stack tests linked as a chain 0-1-2-3-4-5-6-7 (region 6 is
// sea, which land stacks do not enter), four days a land step.
class AILinkedMapTest : public AIAnalysisTest {
protected:
    void SetUp() override {
        AIAnalysisTest::SetUp();
        LinkAsChain();
        SavedCohesion = USettings::rulCohesion;
        USettings::rulCohesion = false;
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        AIAnalysisTest::TearDown();
    }
    // The faction holds the region: its own full control and the controller.
    void Hold(int32_t region, TFaction* faction) {
        faction->GetRegions().Fetch(region, true)->SetControl(100);
        Game->RegionCmns()->Update(region, 16);
        Control(region, faction);
    }
    // The cost of the stack's search toward the region, memo and cache left out.
    int32_t Searched(TGroup& stack, int32_t region) { return AI().GetPathCost(stack, region, true, false, false); }

    bool SavedCohesion = false;
};

TEST_F(AILinkedMapTest, LandValuesWeighTheNeighboursTheFactionAndTheControllerHold) {
    // Own region 3 on a road, fully held, between 2 and 4:
    // (1 + 11) x 160 / 100 = 19.2 before its neighbours.
    TArea& theater = Theater(10, {3});
    Hold(3, Six());
    Game->RegionCmns()->Get(3)->TransportLvl = 2;
    TRegion& region = Record(3);
    struct Case {
        const char* Name;
        TFaction* Neighbours;
        double Local, Core;
        bool Capital;
        int32_t Self;
    };
    const Case cases[] = {
        // Dominant in both neighbours and holding them: x 104 / 100 = 19.968.
        {"both held", Six(), 1.0, 1.0, false, 20},
        // m = 4: 19.968 / 4 = 4.992, but a capital keeps half of 19.968.
        {"ratios", Six(), 5.0, 3.0, false, 5},
        {"ratios, capital", Six(), 5.0, 3.0, true, 10},
        // The neighbours another's: no bonus, and 66 % for holding none of
        // them: 19.2 x 66 / 100 = 12.672.
        {"neighbours lost", Five(), 1.0, 1.0, false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const int32_t n : {2, 4}) {
            Six()->GetRegions().Fetch(n, true)->SetControl(c.Neighbours == Six() ? 100 : 0);
            Hold(n, c.Neighbours);
        }
        Six()->Capitals.Clear();
        if (c.Capital) Six()->Capitals.Add(3, 1);
        region.LocalRatio = c.Local;
        theater.LandCoreRatio = c.Core;
        double owner = 0, self = 0;
        ASSERT_TRUE(AI().CalcLandRegionValues(theater, *Six(), owner, self, region));
        EXPECT_EQ(self, c.Self);
        EXPECT_EQ(owner, self);
    }
}

TEST_F(AILinkedMapTest, AnEnemyRegionsOwnerValueWeighsTheOwnersNeighbours) {
    // Region 3 held by the other faction on a road; it holds 2, the faction 4.
    USettings::rulDiplomacyMode = 0;
    TArea& theater = Theater(10, {3});
    Hold(3, Five());
    Hold(2, Five());
    Hold(4, Six());
    Game->RegionCmns()->Get(3)->TransportLvl = 2;
    double owner = 0, self = 0;
    ASSERT_TRUE(AI().CalcLandRegionValues(theater, *Six(), owner, self, Record(3)));
    // The owner: (1 + 11) x 160 / 100 x 102 / 100 = 19.584 (one neighbour,
    // held). The faction: 12 x 100 / 100 x 102 / 100 = 12.24 before the ratio
    // (m = 1), kept.
    EXPECT_DOUBLE_EQ(owner, 12.0 * 160 / 100 * 102 / 100);
    EXPECT_EQ(self, 12);
}

TEST_F(AILinkedMapTest, ThreatSpreadsOverLandLinksFourRoundsAndStopsAtTheSea) {
    USettings::rulDiplomacyMode = 0;
    for (int32_t r = 0; r < 8; ++r) Record(r);
    Record(3).AIBaseThreat = 1000;
    Record(5).AIBaseThreat = 50;
    Record(6).AIBaseThreat = 33;
    AI().FullyAtPeace = false;
    AI().SpreadThreat(*Six(), TDoubleList{});
    // Rounds of 40, 16, 6.4 and 2.56 % of the values at each round's start:
    // 400 | 1000 | 420 | 50 after the first, 64 | 560 | 1131 | 588 | 117
    // after the second. Sea records keep their own value and pass nothing
    // on, so region 7 beyond it gets nothing.
    const int32_t expected[] = {7, 116, 670, 1238, 702, 172, 33, 0};
    for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(Record(r).AIThreat, expected[r]) << r;
    // At peace with everyone nothing spreads.
    AI().FullyAtPeace = true;
    AI().SpreadThreat(*Six(), TDoubleList{});
    EXPECT_EQ(Record(2).AIThreat, 0);
    EXPECT_EQ(Record(3).AIThreat, 1000);
}

TEST_F(AILinkedMapTest, AThreatBeyondTheStacksPowerClosesALandRegionToTheComputersPaths) {
    TGroup* stack = StackOf(Six(), 2, {Brigade});
    const int32_t power = stack->GetPower();
    ASSERT_GT(power, 0);
    for (int32_t r = 0; r < 8; ++r) Record(r);
    TAIEngine& ai = AI();
    ai.Busy = true;
    const int32_t open = Searched(*stack, 4); // 2 - 3 - 4
    ASSERT_GT(open, 0);
    ASSERT_LT(open, TAIEngine::NoPathCost);
    // Region 3 on the way: blocked when its threat less the own power there
    // is above the stack's power.
    TRegion& middle = Record(3);
    middle.AIOwnPower = 100;
    struct Case {
        int32_t Threat;
        int32_t Cost;
    };
    for (const Case& c : {Case{100 + power + 1, TAIEngine::NoPathCost}, Case{100 + power, open}}) {
        middle.AIThreat = c.Threat;
        EXPECT_EQ(Searched(*stack, 4), c.Cost) << c.Threat;
    }
    // The region searched for and the stack's own region are never dangers.
    middle.AIThreat = 0;
    Record(2).AIThreat = Record(4).AIThreat = 100000;
    EXPECT_EQ(Searched(*stack, 4), open);
    // Nor is anything outside the computer's turn: the player's own query.
    middle.AIThreat = 100000;
    EXPECT_EQ(Searched(*stack, 4), TAIEngine::NoPathCost);
    ai.Busy = false;
    EXPECT_TRUE(stack->PathExists(4, true, false, false));
    EXPECT_EQ(stack->GetPathCost(true, 0, nullptr), open);
}

TEST_F(AILinkedMapTest, HostilePowerClosesRegionsToAStackOnARiverMoveUnlessNavalDangerIsIgnored) {
    TGroup* stack = StackOf(Six(), 2, {Brigade});
    const int32_t power = stack->GetPower();
    ASSERT_GT(power, 0);
    for (int32_t r = 0; r < 8; ++r) Record(r);
    Record(3).AIOppPower = power + 1; // no threat: the land danger stays out of it
    TAIEngine& ai = AI();
    ai.Busy = true;
    // Without the river move the hostile power there is no danger.
    const int32_t open = Searched(*stack, 4);
    ASSERT_LT(open, TAIEngine::NoPathCost);
    stack->SpecOrders.AddValue(UGroup::OrderRiverMove);
    ASSERT_TRUE(stack->HasSpecOrder(UGroup::OrderRiverMove));
    EXPECT_EQ(Searched(*stack, 4), TAIEngine::NoPathCost);
    ai.IgnoreNavalDanger = true;
    EXPECT_EQ(Searched(*stack, 4), open);
    ai.IgnoreNavalDanger = false;
    // As strong as the stack: open; the target itself is never a danger.
    Record(3).AIOppPower = power;
    Record(4).AIOppPower = 100000;
    EXPECT_EQ(Searched(*stack, 4), open);
    ai.Busy = false;
}

} // namespace
