// A stack's movement type, its planned path and the day costs of its
// steps: the choice of the type, the days spent held back to the slowest
// unit, the path cost and its start check, the next region and the removal
// of the last waypoint. Over the eight-region line of the stack tests
// (every region linked to its neighbours, land costs 4 days for every land
// movement type).
#include "world/StackWorldTest.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include "database/UAbiDef.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

constexpr int32_t HeavyFoot = 7, Carts = 8, Rangers = 9, Horseman = 10;
constexpr int32_t OceanShips = 11, ShallowShips = 12;
constexpr int32_t HeavyBrigade = 5, CartTrain = 6, RangerCompany = 7, MountedGeneral = 8;
constexpr int32_t OceanSquadron = 9, GunboatFlotilla = 10;

class GroupPathsTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        Model(HeavyFoot, "Name = Grenadiers\r\nFamily = 23\r\nHits = 10\r\nMove Type = 3\r\n");
        Model(Carts, "Name = Carts\r\nFamily = 72\r\nHits = 4\r\nMove Type = 6\r\n");
        Model(Rangers, "Name = Rangers\r\nFamily = 23\r\nHits = 8\r\nMove Type = 0\r\n");
        Model(Horseman, "Name = General Reed\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n"
                        "Move Type = 4\r\n");
        LoadModels();
        Unit(HeavyBrigade, "Name = Grenadier Brigade\r\nModelType0 = 7|2\r\n");
        Unit(CartTrain, "Name = Cart Train\r\nModelType0 = 8|2\r\n");
        Unit(RangerCompany, "Name = Ranger Company\r\nModelType0 = 9|2\r\n");
        Unit(MountedGeneral, "Name = Mounted General\r\nModelType0 = 10|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        for (int32_t mt = 0; mt < 14; ++mt)
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = 4;
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        ClearLog();
    }
    // The unit's cost of the step, as kept for the turn.
    static void SetCost(TUnit* unit, int32_t from, int32_t to, int32_t days) {
        unit->MoveCostCache[TUnit::MoveCostKeyValue(from, to)] = days;
    }
    static void SetDestination(TGroup* group, int32_t region) {
        group->SetPosGuard(true);
        group->SetEndSubSpace(region);
        group->SetPosGuard(false);
    }
    static std::vector<int32_t> Days(const TGroup* group) {
        std::vector<int32_t> days;
        for (int32_t u = 0; u < group->Count(); ++u) days.push_back(group->GetUnit(u)->DaysSpent);
        return days;
    }
    static std::vector<int32_t> Path(TGroup* group) {
        std::vector<int32_t> path;
        for (int32_t i = 0; i < group->GetPathList().Count(); ++i) path.push_back(group->GetPathList().GetValue(i));
        return path;
    }
    static void SetPath(TGroup* group, const std::vector<int32_t>& regions) {
        group->GetPathList().Clear();
        for (int32_t r : regions) group->GetPathList().AddValue(r);
    }
    std::string Id(const TGroup* group) const { return std::to_string(group->UID); }
    // Along the path, the stack's path cost of every number of steps, with
    // the move-block reason it leaves, is what its steps asked one by one
    // (outside any path costing) sum to; nothing is logged.
    void ExpectPathCostsOfItsSteps(TGroup* group, const std::vector<int32_t>& path) {
        SetPath(group, path);
        const int32_t count = int32_t(path.size());
        std::vector<int32_t> sums{0};
        std::vector<int32_t> reasons;
        for (int32_t i = 1; i < count; ++i) {
            sums.push_back(sums.back() + group->GetMoveCost(UGameSim::MAINMAP, path[size_t(i - 1)], path[size_t(i)]));
            reasons.push_back(group->ImpossibleMoveReason);
        }
        EXPECT_TRUE(Log().empty()) << Id(group);
        for (int32_t steps = 1; steps < count; ++steps) {
            SCOPED_TRACE(Id(group) + " steps " + std::to_string(steps));
            EXPECT_EQ(group->GetPathCost(false, steps, nullptr), std::max(1, sums[size_t(steps)]));
            EXPECT_EQ(group->ImpossibleMoveReason, reasons[size_t(steps - 1)]);
        }
        EXPECT_EQ(group->GetPathCost(true, 0, nullptr), sums.back());
        EXPECT_TRUE(Log().empty()) << Id(group);
    }
    // Region 4 made water that land movers cross in 4 days as on land,
    // rangers in 5, and ability 1 a stack-wide movement ability of 20 points
    // on land only (held by the line infantry).
    TAbiDef& WaterCrossingAndLandMarch() {
        Regions->Get(4)->SetTerrainType(1);
        for (auto& row : Terrains->Item(1)->DayCost) {
            row.fill(4);
            row[size_t(0)] = 5;
        }
        TAbiDef& march = *UAbiDef::AbiDefs->Get(1);
        march.Kind = 1;
        march.Appliance = 2;
        march.Params[0] = 20;
        march.ListParams[0].AddValue(0);
        return march;
    }
    // Along a path whose steps log, the path costing logs the same lines as
    // its steps asked one by one, and costs their sum.
    void ExpectPathCostLogsAsItsSteps(TGroup* group, const std::vector<int32_t>& path) {
        ClearLog();
        SetPath(group, path);
        int32_t steps = 0;
        for (size_t i = 1; i < path.size(); ++i) steps += group->GetMoveCost(UGameSim::MAINMAP, path[i - 1], path[i]);
        const std::vector<std::string> stepLines = Log();
        ClearLog();
        EXPECT_EQ(group->GetPathCost(true, 0, nullptr), steps);
        EXPECT_EQ(Log(), stepLines);
        EXPECT_FALSE(stepLines.empty());
        ClearLog();
    }
};

TEST_F(GroupPathsTest, TheMoveTypeIsTheHeaviestOfTheUnitsAndOfTheLoneLeadersOnlyWhenNoneCounts) {
    struct Case {
        std::initializer_list<int32_t> Types;
        int32_t MoveType;
    } const cases[] = {
        {{HeavyBrigade, CartTrain}, 6},      // rank 85 against 90
        {{CartTrain, HeavyBrigade}, 6},
        {{RangerCompany, MountedGeneral}, 4}, // Ranger ranks 0: the leader's horse
        {{HeavyBrigade, MountedGeneral}, 3},  // lone leaders only when nothing else counts
        {{}, 0},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 3, c.Types);
        EXPECT_EQ(group->GetMoveType(), c.MoveType) << group->Count();
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, AnEmptyStackCostsNothingAndAStackSentToItsOwnRegionIsStopped) {
    TGroup* empty = StackOf(Human, 3, {});
    EXPECT_EQ(empty->GetMoveCost(3, 4, true), 0);
    EXPECT_TRUE(empty->PathExists(5, true, false, true));
    EXPECT_TRUE(empty->GetPathList().Count() == 0);

    TGroup* army = StackOf(Human, 3, {HeavyBrigade});
    Human->BuildPathNodes();
    Human->BuildPFLinks();
    SetDestination(army, 5);
    SetPath(army, {3, 4, 5});
    EXPECT_TRUE(army->PathExists(3, true, false, true));
    EXPECT_FALSE(army->HasMoveOrder());
    EXPECT_EQ(army->EndSubSpace, 3);
    // With the force flag the search runs: a plan from region 3 to region 5.
    EXPECT_TRUE(army->PathExists(5, true, true, true));
    EXPECT_EQ(Path(army), (std::vector<int32_t>{3, 4, 5}));
    const int32_t step = army->GetUnit(0)->GetMoveCost(3, 4, true);
    EXPECT_LT(step, 3000);
    EXPECT_EQ(army->GetMoveCost(3, 4, true), step);
    EXPECT_EQ(army->GetPathCost(true, 0, nullptr), 2 * step);
    // Appending a leg to the planned path.
    EXPECT_TRUE(army->PathExists(7, false, true, true));
    EXPECT_EQ(Path(army), (std::vector<int32_t>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, APlanThatFailsOrStaysInPlaceLeavesNoPartialRoute) {
    // Region 7 lies beyond the closed region 6: no route reaches it, and
    // the route to the closest region the search reached is not kept.
    struct Case {
        const char* Name;
        int32_t Target;
        bool Replace;
        std::vector<int32_t> Before;
        bool Found;
        std::vector<int32_t> After;
    };
    const Case cases[] = {
        {"new plan, no route", 7, true, {3, 4, 5}, false, {}},
        {"first plan, no route", 7, false, {}, false, {}},
        {"new plan to its own region", 3, true, {3, 4, 5}, true, {}},
        {"first plan", 5, false, {}, true, {3, 4, 5}},
        {"leg appended, no route", 7, false, {3, 4}, false, {3, 4}},
    };
    TGroup* army = StackOf(Human, 3, {HeavyBrigade});
    Human->BuildPathNodes();
    Human->BuildPFLinks();
    World.RegionCmns()->Get(6)->BlockState = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetDestination(army, 5);
        SetPath(army, c.Before);
        EXPECT_EQ(army->PathExists(c.Target, c.Replace, true, true), c.Found);
        EXPECT_EQ(Path(army), c.After);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, DaysSpentAreHeldBackToTheShareOfTheSlowestUnit) {
    TGroup* group = StackOf(Human, 3, {HeavyBrigade, CartTrain});
    SetCost(group->GetUnit(0), 3, 4, 4);
    SetCost(group->GetUnit(1), 3, 4, 2);
    const std::vector<std::vector<int32_t>> expected{{1, 1}, {2, 1}, {3, 2}, {4, 2}};
    for (const auto& days : expected) {
        group->GetMaxDaysSpent(4, 1);
        EXPECT_EQ(Days(group), days);
    }
    // Costs 3 and 6 with 1 and 3 days: the share 1/3 is taken upward, so
    // 6 x share rounds up to 3 and the second unit keeps its 3 days.
    TGroup* other = StackOf(Human, 3, {HeavyBrigade, CartTrain});
    SetCost(other->GetUnit(0), 3, 4, 3);
    SetCost(other->GetUnit(1), 3, 4, 6);
    for (int32_t u = 0; u < 2; ++u) other->GetUnit(u)->MoveTarget = 4;
    other->GetUnit(0)->DaysSpent = 1;
    other->GetUnit(1)->DaysSpent = 3;
    other->GetMaxDaysSpent(4, 0);
    EXPECT_EQ(Days(other), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, AUnitTurningBackResumesItsProgress) {
    TGroup* group = StackOf(Human, 3, {HeavyBrigade});
    TUnit* unit = group->GetUnit(0);
    SetCost(unit, 3, 4, 4);
    SetCost(unit, 3, 2, 4);
    for (int32_t day = 0; day < 3; ++day) group->GetMaxDaysSpent(4, 1);
    EXPECT_EQ(unit->DaysSpent, 3);
    group->GetMaxDaysSpent(2, 1);
    EXPECT_EQ(unit->DaysSpent, 1);
    EXPECT_EQ(unit->MoveTarget, 2);
    group->GetMaxDaysSpent(4, 1);
    EXPECT_EQ(unit->DaysSpent, 3);
    EXPECT_EQ(unit->MoveTarget, 4);
    group->SaveMoveProgress();
    group->ResetMoveProgress();
    EXPECT_EQ(unit->DaysSpent, 0);
    EXPECT_EQ(unit->PrevTarget, -1);
    group->RestoreMoveProgress();
    EXPECT_EQ(unit->DaysSpent, 3);
    EXPECT_EQ(unit->MoveTarget, 4);
}

TEST_F(GroupPathsTest, AUnitOfNoCostIsLoggedEndsTheShareScanAndHoldsNoDays) {
    TGroup* group = StackOf(Human, 3, {CartTrain, HeavyBrigade, HeavyBrigade});
    SetCost(group->GetUnit(0), 3, 4, 0);
    SetCost(group->GetUnit(1), 3, 4, 4);
    SetCost(group->GetUnit(2), 3, 4, 8);
    for (int32_t u = 0; u < 3; ++u) {
        group->GetUnit(u)->MoveTarget = 4;
        group->GetUnit(u)->DaysSpent = 2;
    }
    group->GetMaxDaysSpent(4, 0);
    // The scan stops at the first unit: the share stays 100, nobody is held back.
    EXPECT_EQ(Days(group), (std::vector<int32_t>{0, 2, 2}));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.GetMaxDaysSpent", "Group (UID, Name):", Id(group),
                                                         group->GetName(), "has a unit with a 0 move cost",
                                                         group->GetUnit(0)->GetName()})}));
}

TEST_F(GroupPathsTest, APathNotStartingHereCostsNothingAndABegunStepCostsAtLeastADay) {
    USettings::FullDebug = true;
    TGroup* group = StackOf(Human, 3, {HeavyBrigade});
    TUnit* unit = group->GetUnit(0);
    TIntList path;
    for (int32_t r : {2, 3, 4}) path.AddValue(r);
    EXPECT_EQ(group->GetPathCost(true, 0, &path), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         3, {"TGroup.GetPathCost",
                             "The start region is not listed as the first region in the path, for group (UID/Name)",
                             Id(group), group->GetName()})}));
    ClearLog();
    SetCost(unit, 3, 4, 4);
    SetCost(unit, 4, 5, 4);
    SetPath(group, {3, 4, 5});
    unit->MoveTarget = 4;
    unit->DaysSpent = 3;
    EXPECT_EQ(group->GetPathCost(false, 1, nullptr), 1);
    EXPECT_EQ(group->GetPathCost(true, 0, nullptr), 5);
    unit->DaysSpent = 4;
    EXPECT_EQ(group->GetPathCost(false, 1, nullptr), 1);
    group->CalcPathDays();
    EXPECT_EQ(group->PathDays.ToFieldText(), "0|1|5|");
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, TheNextRegionOfAStackNotMovingIsItsOwnAfterALog) {
    TGroup* group = StackOf(Human, 3, {HeavyBrigade});
    SetPath(group, {3});
    EXPECT_EQ(group->GetNextSubSpaceUID(), 3);
    EXPECT_EQ(group->GetPathList().Count(), 0);
    EXPECT_EQ(group->EndSubSpace, 3);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TGroup.GetNextSubSpaceUID", "Call while the group is not moving"})}));
    ClearLog();
    SetDestination(group, 5);
    SetPath(group, {3, 4, 5});
    EXPECT_EQ(group->GetNextSubSpaceUID(), 4);
    // A path that no longer fits is planned again.
    Human->BuildPathNodes();
    Human->BuildPFLinks();
    SetPath(group, {2, 3, 4, 5});
    EXPECT_EQ(group->GetNextSubSpaceUID(), 4);
    EXPECT_EQ(Path(group), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, RemovingTheLastWaypointShortensTheRouteOrStopsTheStack) {
    TGroup* group = StackOf(Human, 3, {HeavyBrigade});
    SetDestination(group, 6);
    SetPath(group, {3, 4, 5, 6});
    group->InterceptFactionUID = 5;
    EXPECT_TRUE(group->RemoveLastWaypoint());
    EXPECT_EQ(group->EndSubSpace, 5);
    EXPECT_EQ(Path(group), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_FALSE(group->IsIntercepting());
    EXPECT_TRUE(group->RemoveLastWaypoint());
    EXPECT_EQ(Path(group), (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(group->RemoveLastWaypoint());
    EXPECT_FALSE(group->HasMoveOrder());
    EXPECT_EQ(group->EndSubSpace, 3);
    EXPECT_FALSE(group->RemoveLastWaypoint());
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, AFleetFollowsThePathOfItsMostRestrictedShips) {
    // Regions 0 to 4 are water: 4 open sea, the others coast. Region 0 also
    // touches region 4. Ocean ships: 1 day on open sea, 5 on the coast;
    // shallow-water ships: 1 day on the coast, none on open sea.
    Dir.Write("Terrains/t2.ter", "UID = 2\r\nName = Coast\r\nKind = 2\r\n");
    Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
    UTerrainDef::TerrainDefs = Terrains.get();
    for (int32_t r = 0; r < 5; ++r) Regions->Get(r)->SetTerrainType(r == 4 ? 1 : 2);
    Regions->Get(0)->Links.AddLink(4);
    Regions->Get(4)->Links.AddLink(0);
    for (int32_t mt = 0; mt < 14; ++mt) {
        for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = mt == 7 ? 1 : 3000;
        for (auto& row : Terrains->Item(2)->DayCost) row[size_t(mt)] = mt == 7 ? 5 : mt == 8 ? 1 : 3000;
    }
    Model(OceanShips, "Name = Ships of the Line\r\nFamily = 92\r\nHits = 4\r\nMove Type = 7\r\n");
    Model(ShallowShips, "Name = Gunboats\r\nFamily = 92\r\nHits = 4\r\nMove Type = 8\r\n");
    LoadModels();
    Unit(OceanSquadron, "Name = Line Squadron\r\nModelType0 = 11|2\r\n");
    Unit(GunboatFlotilla, "Name = Gunboat Flotilla\r\nModelType0 = 12|2\r\n");
    UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
    UUnitDef::ListUnitDefs = UnitDefs.get();
    ClearLog(); // the reloads' reports
    TGroup* ocean = StackOf(Human, 0, {OceanSquadron});
    TGroup* fleet = StackOf(Human, 0, {OceanSquadron, GunboatFlotilla});
    Human->BuildPathNodes();
    Human->BuildPFLinks();
    EXPECT_EQ(fleet->GetKind(), 2);
    EXPECT_TRUE(ocean->PathExists(3, true, false, true));
    EXPECT_EQ(Path(ocean), (std::vector<int32_t>{0, 4, 3}));
    EXPECT_TRUE(fleet->PathExists(3, true, false, true));
    EXPECT_EQ(Path(fleet), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(fleet->HasShallowShip());
    EXPECT_FALSE(fleet->HasOnlyDeepWaterShips());
    EXPECT_TRUE(ocean->HasOnlyDeepWaterShips());
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupPathsTest, AStepIntoNoRegionIsImpossibleAndLoggedAsCritical) {
    USettings::FullDebug = true;
    TGroup* group = StackOf(Human, 3, {HeavyBrigade});
    const std::string id = Id(group), name = group->GetName();
    EXPECT_EQ(group->GetMoveCost(3, 99, true), 3000);
    EXPECT_EQ(group->GetMoveCost(UGameSim::MAINMAP, 99, 4), 3000);
    EXPECT_EQ(group->GetMoveCost(UGameSim::MAINMAP + 1, 3, 4), 3000);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGroup.GetMoveCost", "Group (UID, Name):", id, name,
                                  "Target region not found, check is really a region", "99"}),
                         Line(3, {"TGroup.GetMoveCost", "Group (UID, Name):", id, name,
                                  "Source region not found, check is really a region", "99"}),
                         Line(3, {"TGroup.GetMoveCost", "Group (UID, Name):", id, name,
                                  "Can only handle main map as of now, GameSpace UID:",
                                  std::to_string(UGameSim::MAINMAP + 1)})}));
}

} // namespace

TEST_F(GroupPathsTest, APathCostsTheSumOfItsStepsAskedOneByOne) {
    // The path costing reads the movers and factions once; the steps asked
    // alone read them each time.
    // Carts pay 6 days where the others pay 4; region 5 is impassable.
    for (auto& row : Terrains->Item(0)->DayCost) row[size_t(6)] = 6;
    Regions->Get(5)->SetTerrainType(1);
    for (auto& row : Terrains->Item(1)->DayCost) row.fill(3000);
    TGroup* const stacks[] = {StackOf(Human, 2, {HeavyBrigade}), StackOf(Human, 2, {MountedGeneral}),
                              StackOf(Human, 2, {HeavyBrigade, CartTrain, MountedGeneral}),
                              StackOf(Human, 2, {RangerCompany, CartTrain})};
    for (TGroup* group : stacks) ExpectPathCostsOfItsSteps(group, {2, 3, 4, 5, 6});
}

TEST_F(GroupPathsTest, KeptStepReadsAnswerAsTheStepsAskedOneByOne) {
    // The path costing keeps, per element, the move ratio by terrain and the
    // day cost by terrain and weather, and per stack its orders and command
    // penalty; the steps asked alone work them out each time. Region 4 is
    // water that land movers cross in 4 days as on land, rangers in 5; the
    // line infantry's ability 1 is made a stack-wide movement ability of 20
    // points on land only. A forced march, a unit being raised and a lone
    // commander (who pays by the region's development) change what is kept;
    // the corps' brigadier commands the infantry who set its pace.
    WaterCrossingAndLandMarch();
    TGroup* marching = StackOf(Human, 1, {HeavyBrigade, CartTrain, MountedGeneral});
    marching->SetSpecOrder(7, true, false);
    TGroup* raising = StackOf(Human, 1, {RangerCompany, CartTrain});
    raising->GetUnit(1)->GetSubUnit(0)->Raising = 1;
    TGroup* corps = StackOf(Human, 1, {Corps});
    for (TGroup* group : {StackOf(Human, 1, {RangerCompany}), StackOf(Human, 1, {MountedGeneral}),
                          StackOf(Human, 1, {HeavyBrigade, RangerCompany}), marching, raising, corps})
        ExpectPathCostsOfItsSteps(group, {1, 2, 3, 4, 5, 4, 3});
    // The ability shortens the corps' land steps only.
    EXPECT_LT(corps->GetMoveCost(UGameSim::MAINMAP, 1, 2), corps->GetMoveCost(UGameSim::MAINMAP, 3, 4));
}

TEST_F(GroupPathsTest, MoveRatiosKeptForAPathAreReadAgainByTheNextCosting) {
    // The path costing keeps, per element, what the terrain bonuses, the
    // forced march and the command make of the move ratio by terrain, and
    // the day costs by terrain and weather; a later costing reads them again. Region 4 is water, the infantry's
    // ability a stack-wide march on land. Between two costings the stacks
    // take up a forced march, then the ability stops being one of movement
    // and its bonuses go, then it moves them again. With cohesion out of the
    // rules every part of the ratio is kept.
    struct TCohesionRule {
        bool Saved = USettings::rulCohesion;
        ~TCohesionRule() { USettings::rulCohesion = Saved; }
    } const rule;
    USettings::rulCohesion = false;
    TAbiDef& march = WaterCrossingAndLandMarch();
    TGroup* const stacks[] = {StackOf(Human, 1, {HeavyBrigade, CartTrain, MountedGeneral}),
                              StackOf(Human, 1, {RangerCompany, HeavyBrigade}), StackOf(Human, 1, {Corps})};
    const std::vector<int32_t> path{1, 2, 3, 4, 5, 4, 3};
    // Costed before any step is asked alone, a path works the bonuses out.
    SetPath(stacks[2], path);
    const int32_t pressed = stacks[2]->GetPathCost(true, 0, nullptr);
    for (TGroup* group : stacks) ExpectPathCostsOfItsSteps(group, path);
    for (TGroup* group : stacks) {
        group->SetSpecOrder(7, true, false);
        ExpectPathCostsOfItsSteps(group, path);
    }
    const int32_t marching = stacks[2]->GetPathCost(true, 0, nullptr);
    EXPECT_LT(marching, pressed);
    const auto forgetBonuses = [&] {
        for (TGroup* group : stacks) {
            group->ResetMoveBonusCaches();
            for (int32_t u = 0; u < group->Count(); ++u) group->GetUnit(u)->ResetMoveCaches();
        }
    };
    march.Kind = 0;
    forgetBonuses();
    EXPECT_GT(stacks[2]->GetPathCost(true, 0, nullptr), marching);
    for (TGroup* group : stacks) ExpectPathCostsOfItsSteps(group, path);
    march.Kind = 1;
    forgetBonuses();
    EXPECT_EQ(stacks[2]->GetPathCost(true, 0, nullptr), marching);
}

TEST_F(GroupPathsTest, RegionReadsKeptForAStepAnswerAsTheStepsAskedOneByOne) {
    // The path costing reads once per step, for every unit of the stack,
    // whether the region entered is out of play or a land region, whether the
    // faction may enter it and the crossing of the link taken; the steps
    // asked alone read them for each unit. Region 2 is out of play, region 4
    // belongs to the computer's faction, which grants no passage, and the
    // link from 5 into 6 crosses a ford (the sea terrain made a crossing).
    World.RegionCmns()->Get(2)->BlockState = 2;
    World.RegionCmns()->Get(4)->Owner = Computer;
    Terrains->Item(1)->IsCrossing = true;
    for (auto& row : Terrains->Item(1)->DayCost) row.fill(2);
    Regions->Get(5)->Links.FindLink(6)->LinkTerrain = 1;
    TGroup* const stacks[] = {StackOf(Human, 1, {HeavyBrigade, CartTrain, MountedGeneral}),
                              StackOf(Human, 1, {MountedGeneral, RangerCompany})};
    for (TGroup* group : stacks) {
        ExpectPathCostsOfItsSteps(group, {1, 2, 3, 4, 5, 6, 7});
        ExpectPathCostsOfItsSteps(group, {1, 0, 1});
    }
    // A faction whose definition lies out of range is logged at each look-up
    // of the relationship: the path costing logs the same lines as its steps.
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Aster\r\nFactionTag = AAA\r\nNativeTag = AAA\r\n");
    const auto factionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    UFactionDef::FactionDefs = factionDefs.get();
    const int32_t savedHuman = Human->DefIndex, savedComputer = Computer->DefIndex;
    Human->DefIndex = 0;
    Computer->DefIndex = 5;
    ExpectPathCostLogsAsItsSteps(stacks[0], {1, 4, 5});
    UFactionDef::FactionDefs = nullptr;
    Human->DefIndex = savedHuman;
    Computer->DefIndex = savedComputer;
}

TEST_F(GroupPathsTest, ACanalReadOnceForAStepAnswersAsTheStepsAskedOneByOne) {
    // Lone commanders entering a land region ask whether it has a canal
    // (then only a siege stops them): the path costing asks that once per
    // step, the steps asked alone ask it for each commander. Region 4
    // belongs to the computer's faction and holds a canal.
    const auto strucDefs = LoadStructureDefs(Dir, {"Name = Canal\r\nKind = 4\r\nIsExclusive = 0\r\n"
                                                   "Attributes = *Is_Canal*\r\n"});
    World.RegionCmns()->Get(4)->Owner = Computer;
    TStructure* const canal = PlaceStructure(Computer, 4, 0, 1);
    ASSERT_TRUE(World.RegionCmns()->HasStructureWithAttribute(4, "*Is_Canal*"));
    TGroup* const commanders = StackOf(Human, 1, {MountedGeneral, MountedGeneral});
    TGroup* const mixed = StackOf(Human, 1, {MountedGeneral, RangerCompany});
    ClearLog();
    for (TGroup* group : {commanders, mixed}) ExpectPathCostsOfItsSteps(group, {1, 2, 3, 4, 5, 6, 7});
    EXPECT_LT(commanders->GetMoveCost(UGameSim::MAINMAP, 3, 4), TSubUnit::ImpossibleCost);
    // A structure whose definition lies out of range is logged at each
    // look-up: the path costing logs the same lines as its steps.
    canal->DefUID = 5;
    ExpectPathCostLogsAsItsSteps(commanders, {1, 2, 3, 4, 5});
    UStrucDef::StrucDefs = nullptr;
}

TEST_F(GroupPathsTest, ARegionEnteredOverSeveralLinksOfOneSearchLeavesTheReasonOfEachEntry) {
    // Links 1-3 and 3-5 join the line, so that the search from 3 enters
    // regions 2 and 4 from two sides, and the step from 1 into the
    // impassable region 0 leaves its reason between the two entries. A
    // closed region leaves its reason again at its second entry; a region
    // the faction may not enter leaves none, at either entry.
    struct Case {
        const char* Name;
        int32_t Closed;  // BlockState set, -1 none
        int32_t Foreign; // owned by the computer's faction, which grants no passage; -1 none
        int32_t Reason;  // left by the search's last step that left one
    } const cases[] = {
        {"closed region entered twice", 2, -1, 0},
        {"foreign region entered twice", -1, 4, 4},
    };
    for (const int32_t r : {1, 5}) {
        Regions->Get(3)->Links.AddLink(r);
        Regions->Get(r)->Links.AddLink(3);
    }
    // Region 0 made of the sea terrain, closed to every mover; region 6
    // made plain.
    Regions->Get(0)->SetTerrainType(1);
    Regions->Get(6)->SetTerrainType(0);
    for (auto& row : Terrains->Item(1)->DayCost)
        row.fill(TSubUnit::ImpossibleCost);
    TGroup* army = StackOf(Human, 3, {HeavyBrigade});
    Human->BuildPathNodes();
    Human->BuildPFLinks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Closed >= 0) World.RegionCmns()->Get(c.Closed)->BlockState = 2;
        TFaction* const owner = c.Foreign >= 0 ? World.RegionCmns()->Get(c.Foreign)->Owner : nullptr;
        if (c.Foreign >= 0) World.RegionCmns()->Get(c.Foreign)->Owner = Computer;
        army->ImpossibleMoveReason = -1;
        EXPECT_TRUE(army->PathExists(6, true, true, true));
        EXPECT_EQ(Path(army), (std::vector<int32_t>{3, 5, 6}));
        EXPECT_EQ(army->ImpossibleMoveReason, c.Reason);
        if (c.Closed >= 0) World.RegionCmns()->Get(c.Closed)->BlockState = 0;
        if (c.Foreign >= 0) World.RegionCmns()->Get(c.Foreign)->Owner = owner;
    }
    EXPECT_TRUE(Log().empty());
}
