// Stacks that carry and are carried: transport capacity against cargo
// weight, entering a region with a partner fleet, the transport roles and
// the day costs of carried, landing and boarding steps, the stack-wide
// movement abilities and raising units. Over the eight-region map of the
// stack tests with regions 5 and 6 made open sea (terrain 1), a model of
// transport ships (two per unit, 10 weight each of stack-wide transport)
// and 30 days a turn.
#include "world/StackWorldTest.h"

#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "forces/USubUnit.h"
#include "support/TestSupport.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdint>

namespace {

constexpr int32_t TransportShips = 7;
constexpr int32_t Squadron = 5;

class TransportTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        Dir.Write("Abilities/a2.abi", "UID = 2\r\nName = Hold\r\nKind = 2\r\nParam0 = 10\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(TransportShips, "Name = Transports\r\nFamily = 92\r\nHits = 4\r\nCohesion = 50\r\nMove Type = 7\r\n"
                              "Ability0 = 2\r\n");
        LoadModels();
        Unit(Squadron, "Name = Transport Squadron\r\nModelType0 = 7|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Terrains->Item(1)->Kind = 1;
        Regions->Get(5)->SetTerrainType(1);
        // Land: 4 days for land movers; sea: 3 days for ships; each
        // impassable to the other.
        for (int32_t mt = 0; mt < 14; ++mt) {
            const bool ship = mt == 7;
            for (auto& row : Terrains->Item(0)->DayCost) row[size_t(mt)] = ship ? 3000 : 4;
            for (auto& row : Terrains->Item(1)->DayCost) row[size_t(mt)] = ship ? 3 : 3000;
        }
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        SavedCohesion = USettings::rulCohesion;
        USettings::rulCohesion = false;
        SavedDays = UGlobProc::DaysPerTurn;
        UGlobProc::DaysPerTurn = 30;
        UModels::Models->Get(LineInf)->Weight = 3; // a brigade of three weighs 9
        Fleet = StackOf(Human, 6, {Squadron});
        Army = StackOf(Human, 7, {Brigade}); // in its home area
        ClearLog();
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        UGlobProc::DaysPerTurn = SavedDays;
        StackWorldTest::TearDown();
    }
    static void SetDestination(TGroup* group, int32_t region) {
        group->SetPosGuard(true);
        group->SetEndSubSpace(region);
        group->SetPosGuard(false);
    }
    static void MoveTo(TGroup* group, int32_t region) {
        group->SetPosGuard(true);
        group->SetStartSubSpace(region);
        group->SetEndSubSpace(region);
        group->SetPosGuard(false);
    }

    bool SavedCohesion = false;
    int32_t SavedDays = 0;
    TGroup* Fleet = nullptr;
    TGroup* Army = nullptr;
};

TEST_F(TransportTest, AFleetCarriesTheWeightOfWhatCannotMoveOnTheTerrain) {
    EXPECT_EQ(Fleet->GetTransportCapacity(), 20);
    EXPECT_EQ(Army->GetTransportCapacity(), 0);
    TUnit* cargo = Army->GetUnit(0);
    ASSERT_TRUE(Fleet->BorrowUnit(cargo, false, false));
    Fleet->Update(1);
    EXPECT_EQ(Fleet->GetKind(), 2);
    EXPECT_EQ(Fleet->GetCargoWeightForTerrain(1), 9); // the brigade cannot swim
    EXPECT_EQ(Fleet->GetCargoWeightForTerrain(0), INT32_MAX); // ships cannot be carried ashore
    EXPECT_TRUE(Fleet->CanCarryFor(1));
    EXPECT_FALSE(Fleet->CanCarryFor(0));
    // A smaller stack weighed after it counts only its own elements.
    TGroup* empty = StackOf(Human, 6, {Squadron});
    empty->Update(1);
    EXPECT_EQ(empty->GetCargoWeightForTerrain(1), 0);
    EXPECT_EQ(empty->GetCargoWeightForTerrain(0), INT32_MAX);
    UModels::Models->Get(LineInf)->Weight = 7; // 21 > 20
    EXPECT_TRUE(Fleet->CanCarryFor(1)); // cached until the stack is recalculated
    Fleet->Update(1);
    EXPECT_FALSE(Fleet->CanCarryFor(1));
    EXPECT_FALSE(StackOf(Human, 4, {Brigade})->CanCarryFor(1)); // only fleets carry
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, EachElementCarriesByTheFirstOfItsHighestTransportAbilities) {
    // The first element of the fleet also holds two transport abilities of
    // level 3 beside its hold of level 1: the first of those counts, as
    // TSubUnit::GetBestAbility picks it; the second element keeps its hold.
    TAbiDef deck, barge;
    for (TAbiDef* def : {&deck, &barge}) {
        def->Kind = 2;
        def->Appliance = 2;
    }
    deck.Params[0] = 25;
    barge.Params[0] = 40;
    TSubUnit* first = Fleet->GetUnit(0)->GetSubUnit(0);
    first->Abilities.Reserve(first->Abilities.Count() + 2);
    for (TAbiDef* def : {&deck, &barge}) {
        TAbiSubU ability;
        ability.Def = def;
        ability.Level = 3;
        first->Abilities.Add(std::move(ability));
    }
    Fleet->Update(1);
    EXPECT_EQ(Fleet->GetTransportCapacity(), 25 + 10);
    // A stack weighed next finds only its own elements' abilities.
    TGroup* plain = StackOf(Human, 6, {Squadron});
    plain->Update(1);
    EXPECT_EQ(plain->GetTransportCapacity(), 20);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, CargoWeightsSummedByMoveClassAreThoseOfTheElementByElementWalk) {
    // The weight a terrain closes to the stack, worked out element by
    // element in stack order: a weightless element closed out ends the sum.
    const auto walked = [](TGroup* group, int32_t terrain) {
        const int32_t weather = UGameSim::GameSim->Weather() ? UGameSim::GameSim->Weather()->GetWeather(group->StartSubSpace) : 0;
        int64_t weight = 0;
        for (int32_t u = 0; u < group->Count(); ++u)
            for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) {
                TSubUnit* element = group->GetUnit(u)->GetSubUnit(e);
                if (element->GetTerrainDayCost(terrain, weather) < TSubUnit::ImpossibleCost) continue;
                if (element->GetModel()->Weight == -999) return int64_t(INT32_MAX);
                weight = std::min<int64_t>(weight + element->GetModel()->Weight, INT32_MAX - 1);
            }
        return weight;
    };
    ASSERT_TRUE(Fleet->BorrowUnit(Army->GetUnit(0), false, false));
    TModel* infantry = UModels::Models->Get(LineInf);
    TModel* ships = UModels::Models->Get(TransportShips);
    // The sea can be waded by a river mark: elements of one model side by
    // side in a unit, marked or not, fall on both sides of it.
    for (auto& row : Terrains->Item(1)->DayCost) row[8] = 5;
    TUnit* brigade = Fleet->GetUnit(1);
    ASSERT_GE(brigade->Count(), 3);
    struct Case {
        int32_t Infantry, Ships;
    };
    // Plain weights, capped sums, weightless elements, and negative weights
    // (summed element by element).
    for (const Case c : {Case{3, 0}, Case{INT32_MAX / 2, 5}, Case{-999, 2}, Case{4, -999}, Case{-2, 7}, Case{5, -3}})
        for (const int32_t marked : {-1, 0, 1, brigade->Count() - 1}) {
            for (int32_t e = 0; e < brigade->Count(); ++e) brigade->GetSubUnit(e)->RiverMark = e == marked;
            infantry->Weight = c.Infantry;
            ships->Weight = c.Ships;
            Fleet->Update(1);
            for (int32_t terrain = 0; terrain < Terrains->Count(); ++terrain)
                EXPECT_EQ(Fleet->GetCargoWeightForTerrain(terrain), walked(Fleet, terrain))
                    << c.Infantry << " and " << c.Ships << " on terrain " << terrain << " element " << marked
                    << " marked";
        }
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, ACityAndTheRiverMarkOpenTerrainsTheirDayCostsClose) {
    for (auto& row : Terrains->Item(1)->DayCost) row[8] = 5; // shallow crossings of the sea
    // The plain is closed to the brigade in fair weather and open in harsh
    // weather, the row a city scape opens it by.
    TSubUnit* soldier = Army->GetUnit(0)->GetSubUnit(0);
    TSubUnit* ship = Fleet->GetUnit(0)->GetSubUnit(0);
    const size_t foot = size_t(soldier->GetModel()->MoveType);
    Terrains->Item(0)->DayCost[0][foot] = 3000;
    Terrains->Item(0)->DayCost[3][foot] = 6;
    Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\nIsCityScape = 1\r\nMaxLevel = 10\r\n");
    TStrucDefs strucDefs(Dir.File("Structures"));
    UStrucDef::StrucDefs = &strucDefs;
    struct TForget {
        ~TForget() { UStrucDef::StrucDefs = nullptr; }
    } forget;
    // Without and with a city in the brigade's region.
    for (const bool city : {false, true}) {
        if (city) {
            TRegion* record = Human->GetRegions().Fetch(Army->StartSubSpace, true);
            TStructureStruc rec;
            UStructures::InitStructureStruc(0, Human->UID, rec);
            std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
            ASSERT_TRUE(record->AddStructure(structure));
            ASSERT_TRUE(World.RegionCmns()->BaseUpdates());
            ASSERT_TRUE(World.RegionCmns()->HasCityScape(Army->StartSubSpace));
            ClearLog(); // the definitions' summary
        }
        // The city opens the plain to the brigade in fair weather.
        soldier->RiverMark = false;
        EXPECT_EQ(soldier->GetTerrainDayCost(0, 0), city ? 6 : TSubUnit::ImpossibleCost);
    }
    // The river mark lets the brigade wade the sea: nothing left to carry there.
    soldier->RiverMark = true;
    EXPECT_EQ(soldier->GetTerrainDayCost(1, 0), 5);
    soldier->RiverMark = false;
    ship->RiverMark = false;
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, OverloadedFleetsPayDoubleOnOpenSea) {
    TUnit* ships = Fleet->GetUnit(0);
    EXPECT_EQ(ships->GetMoveCost(6, 5, true), 3);
    ASSERT_TRUE(Fleet->BorrowUnit(Army->GetUnit(0), false, false));
    UModels::Models->Get(LineInf)->Weight = 7;
    Fleet->Update(1);
    EXPECT_EQ(ships->GetMoveCost(6, 5, true), 6);
    EXPECT_EQ(Fleet->GetUnit(1)->GetMoveCost(6, 5, true), 1); // the carried brigade
    Terrains->Item(1)->Kind = 2; // not open sea: no penalty
    EXPECT_EQ(ships->GetMoveCost(6, 5, true), 3);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, ALandStackEntersTheSeaOnlyWithALinkedFleetThatHasRoomForIt) {
    EXPECT_FALSE(Army->CanEnterRegion(5, true)); // no partner
    EXPECT_EQ(Army->ImpossibleMoveReason, 4);
    Army->MakeLinking(Fleet);
    EXPECT_FALSE(Army->CanEnterRegion(5, false));
    EXPECT_TRUE(Army->CanEnterRegion(5, true));
    EXPECT_TRUE(Army->CanEnterRegion(3, false));
    EXPECT_TRUE(Army->HasTransportCapacity(5, nullptr, Fleet));
    UModels::Models->Get(LineInf)->Weight = 7;
    EXPECT_FALSE(Army->HasTransportCapacity(5, nullptr, Fleet));
    EXPECT_TRUE(Army->HasTransportCapacity(5, Army->GetUnit(0), Fleet)); // left out: nothing to carry
    EXPECT_FALSE(Army->CanEnterRegion(5, true));
    // A stack holding ships cannot be carried: they have no weight.
    EXPECT_FALSE(Fleet->HasTransportCapacity(4, nullptr, nullptr));
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, TransportRolesFollowTheLinkAndWhetherTheCargoCanLandItself) {
    EXPECT_EQ(Army->GetTransportRole(), 1);
    SetDestination(Army, 3);
    EXPECT_EQ(Army->GetTransportRole(), 2);
    Army->MakeLinking(Fleet);
    MoveTo(Army, 6);
    struct Case {
        int32_t ArmyDestination, FleetRole, ArmyRole;
    } const cases[] = {
        {7, 3, 5}, // the army may land in region 7 by itself
        {5, 4, 6}, // at sea it stays aboard
    };
    for (const Case& c : cases) {
        SetDestination(Army, c.ArmyDestination);
        EXPECT_EQ(Fleet->GetTransportRole(), c.FleetRole) << c.ArmyDestination;
        EXPECT_EQ(Army->GetTransportRole(), c.ArmyRole) << c.ArmyDestination;
    }
    TGroup* other = StackOf(Human, 6, {Squadron});
    Fleet->ClearBothLinking(false);
    Fleet->MakeLinking(other);
    EXPECT_EQ(Fleet->GetTransportRole(), 1); // two fleets
    Army->LinkGroupUID = 99999;              // a partner that is gone
    EXPECT_EQ(Army->GetTransportRole(), 0);
    EXPECT_EQ(Army->LinkGroupUID, -1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, CarriedLandingAndBoardingStepsTakeTheFixedDays) {
    Army->MakeLinking(Fleet);
    MoveTo(Army, 6);
    TUnit* brigade = Army->GetUnit(0);
    TSubUnit* soldier = brigade->GetSubUnit(0);
    const int32_t fixedDays = 5; // min(days per turn - 1, 5)
    SetDestination(Army, 7); // role 5: it lands
    EXPECT_EQ(soldier->GetDayCost(7, 0, true, 6), fixedDays);
    EXPECT_EQ(soldier->GetDayCost(7, 0, false, 6), 4);
    EXPECT_EQ(brigade->GetMoveCost(6, 7, true), fixedDays);
    SetDestination(Army, 5); // role 6: it stays aboard
    EXPECT_EQ(soldier->GetDayCost(5, 1, true, 6), fixedDays);
    EXPECT_EQ(soldier->GetDayCost(4, 1, true, 6), 3000); // at sea, but not its destination
    EXPECT_EQ(brigade->GetMoveCost(6, 5, true), fixedDays);
    Army->ClearBothLinking(false);
    EXPECT_EQ(soldier->GetDayCost(5, 1, true, 6), 3000); // nobody to carry it
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, APathCostingAsksALinkedStackAtEveryStepWhereItLandsOrBoards) {
    // A landing stack costing a path other than its planned one (which has
    // no step yet) is told at every step that its planned path is not
    // complete; a stack linked to no other is asked nothing; a stack whose
    // partner is gone loses the link at the first step and is asked nothing
    // after it.
    struct Case {
        const char* Name;
        int32_t Partner; // the partner's UID, -1 none
        size_t Lines;
        int32_t Cost;
    };
    MoveTo(Army, 6);
    SetDestination(Army, 7); // with its carrier, it lands there
    const int32_t fixedDays = 5;
    const Case cases[] = {
        {"landing with its carrier", Fleet->UID, 2, 2 * fixedDays},
        {"linked to no other", -1, 0, Army->GetMoveCost(UGameSim::MAINMAP, 6, 7) + Army->GetMoveCost(UGameSim::MAINMAP, 7, 6)},
        {"its partner gone", 99999, 0, Army->GetMoveCost(UGameSim::MAINMAP, 6, 7) + Army->GetMoveCost(UGameSim::MAINMAP, 7, 6)},
    };
    TIntList path;
    for (const int32_t r : {6, 7, 6}) path.AddValue(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Army->ClearBothLinking(false);
        if (c.Partner == Fleet->UID) Army->MakeLinking(Fleet);
        Army->LinkGroupUID = c.Partner;
        Army->GetPathList().Clear();
        ClearLog();
        EXPECT_EQ(Army->GetPathCost(true, 0, &path), c.Cost);
        const std::vector<std::string> lines = Log();
        EXPECT_EQ(lines.size(), c.Lines);
        for (const std::string& line : lines) EXPECT_NE(line.find("The path is not complete"), std::string::npos) << line;
        EXPECT_EQ(Army->LinkGroupUID, c.Partner == 99999 ? -1 : c.Partner);
    }
    Army->ClearBothLinking(false);
    ClearLog();
}

TEST_F(TransportTest, OnlyAStackBoardingItsCarrierMayHaveNothingThatMustBeCarried) {
    USettings::FullDebug = true;
    Army->MakeLinking(Fleet);
    MoveTo(Army, 6);
    SetDestination(Army, 5); // role 6
    EXPECT_EQ(Army->GetMoveRatioByTransportation(), 100);
    EXPECT_TRUE(Log().empty());
    SetDestination(Army, 7); // role 5
    EXPECT_EQ(Army->GetMoveRatioByTransportation(), 100);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGroup.GetMoveRatioByTransportation", "No non-transportable subunit found"})}));
}

TEST_F(TransportTest, AStackWideMovementAbilityCountsOncePerFamilyForTheWholeStack) {
    // The line infantry's ability 1 (level 2) made a stack-wide movement
    // ability of 10 points on land; two brigades of three elements hold it.
    TAbiDef& ability = *UAbiDef::AbiDefs->Get(1);
    ability.Kind = 1;
    ability.Appliance = 2;
    ability.Params[0] = 10;
    ability.ListParams[0].AddValue(0);
    Army->CreateUnit(Brigade, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
    // The brigade's command cost without a commander: no penalty here.
    const int32_t savedPenalty = USettings::ldrMaxStackCmdPenalty;
    USettings::ldrMaxStackCmdPenalty = 0;
    TSubUnit* soldier = Army->GetUnit(0)->GetSubUnit(0);
    EXPECT_EQ(Army->GetGroupTerrainMoveBonus(0), 15); // 10 + (2 - 1) x 5
    EXPECT_EQ(Army->GetGroupTerrainMoveBonus(1), 0);
    EXPECT_EQ(soldier->GetFinalMoveRatio(3), 115);
    EXPECT_EQ(soldier->GetMoveCost(4, 3), 3); // round(4 x 100 / 115)
    // Cached until the stack is recalculated.
    ability.Params[0] = 30;
    EXPECT_EQ(Army->GetGroupTerrainMoveBonus(0), 15);
    Army->Update(1);
    EXPECT_EQ(Army->GetGroupTerrainMoveBonus(0), 35);
    USettings::ldrMaxStackCmdPenalty = savedPenalty;
    EXPECT_TRUE(Log().empty());
}

namespace {

// The line infantry's ability 1 (level 2) made a movement ability of 10
// points on land (terrain 0) of the appliance (1 unit-wide, 2 stack-wide).
void MakeMovementAbilityOnLand(int32_t appliance) {
    TAbiDef& ability = *UAbiDef::AbiDefs->Get(1);
    ability.Kind = 1;
    ability.Appliance = appliance;
    ability.Params[0] = 10;
    ability.ListParams[0].AddValue(0);
}

} // namespace

TEST_F(TransportTest, TheStacksKeptTerrainBonusesAreEachTerrainsOwnAnswerWithOrWithoutAStackWideAbility) {
    // Kept for every terrain at once, the stack's bonuses are what asking
    // for each terrain alone gives: none anywhere without a stack-wide
    // movement ability, the ability's points on its terrain with one.
    const int32_t terrains = UTerrainDef::TerrainDefs->Count();
    ASSERT_GT(terrains, 1);
    for (const bool stackWide : {false, true}) {
        SCOPED_TRACE(stackWide ? "stack-wide ability" : "no stack-wide ability");
        if (stackWide) MakeMovementAbilityOnLand(2);
        std::vector<int32_t> own;
        for (int32_t t = 0; t < terrains; ++t) {
            Army->ResetMoveBonusCaches();
            own.push_back(Army->GetGroupTerrainMoveBonus(t));
        }
        EXPECT_EQ(own[0], stackWide ? 15 : 0);
        Army->ResetMoveBonusCaches();
        Army->KeepGroupTerrainMoveBonuses(terrains);
        for (int32_t t = 0; t < terrains; ++t) EXPECT_EQ(Army->GetGroupTerrainMoveBonus(t), own[size_t(t)]) << t;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, AUnitsTerrainBonusesWorkedOutTogetherAreEachTerrainsOwnAnswer) {
    // The first terrain asked works out every terrain's unit-wide bonus;
    // each is what the unit's abilities that list that terrain give, the
    // best per family once (the brigade's three elements hold the same
    // ability): none without a unit-wide movement ability, its points on
    // its terrain with one.
    TUnit* brigade = Army->GetUnit(0);
    ASSERT_GT(brigade->Count(), 1);
    const int32_t terrains = UTerrainDef::TerrainDefs->Count();
    ASSERT_GT(terrains, 1);
    const auto own = [&](int32_t terrain) {
        std::map<int32_t, const TAbiSubU*> best;
        brigade->CollectMoveAbilities(1, terrain, best);
        return TUnit::SumMoveAbilities(best);
    };
    for (const bool unitWide : {false, true}) {
        SCOPED_TRACE(unitWide ? "unit-wide ability" : "no unit-wide ability");
        if (unitWide) MakeMovementAbilityOnLand(1);
        EXPECT_EQ(own(0), unitWide ? 15 : 0); // 10 + (2 - 1) x 5
        for (const int32_t first : {terrains - 1, 0}) {
            SCOPED_TRACE(first);
            brigade->ResetMoveCaches();
            EXPECT_EQ(brigade->GetTerrainAbilityBonus(first), own(first));
            for (int32_t t = 0; t < terrains; ++t) EXPECT_EQ(brigade->GetTerrainAbilityBonus(t), own(t)) << t;
        }
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, ARaisingUnitCannotMove) {
    TUnit* brigade = Army->GetUnit(0);
    EXPECT_FALSE(brigade->IsRaising());
    brigade->GetSubUnit(2)->Raising = 1;
    EXPECT_TRUE(brigade->IsRaising());
    EXPECT_EQ(brigade->GetSubUnit(0)->GetFinalMoveRatio(3), 0);
    EXPECT_EQ(brigade->GetMoveCost(4, 3, true), 3000);
    EXPECT_EQ(Army->ImpossibleMoveReason, 4);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, CombatUnitsAndUnitsBesiegedHere) {
    TGroup* mixed = StackOf(Human, 3, {Brigade, Train, Brigade, LoneGeneral});
    EXPECT_EQ(mixed->CountCombatUnits(false), 2); // wagons and the general are support
    EXPECT_EQ(mixed->CountCombatUnits(true), 4);  // command cost 2 each
    mixed->GetUnit(2)->GetUnitDef()->CmdCost = 0;
    EXPECT_EQ(mixed->CountCombatUnits(true), 2); // at least 1 each
    for (int32_t e = 0; e < 3; ++e) mixed->GetUnit(0)->GetSubUnit(e)->SetHits(0);
    EXPECT_EQ(mixed->CountCombatUnits(false), 1); // no hits left
    EXPECT_FALSE(mixed->HasUnitBesiegedHere(3));
    mixed->GetUnit(3)->BesiegedIn = 3; // a lone leader does not count
    EXPECT_FALSE(mixed->HasUnitBesiegedHere(3));
    mixed->GetUnit(1)->BesiegedIn = 3;
    EXPECT_TRUE(mixed->HasUnitBesiegedHere(3));
    EXPECT_FALSE(mixed->HasUnitBesiegedHere(2));
    EXPECT_TRUE(Log().empty());
}

} // namespace

namespace {

TEST_F(TransportTest, CancellingALinkedMoveMergesTheArmyAtSeaIntoItsCarrier) {
    // The army stands aboard in region 6 and lands in region 7 by itself:
    // the army is in role 5, its carrier in role 3. Either side merging
    // leaves the fleet holding both units and the army stack gone.
    struct Case {
        const char* Name;
        bool ArmyAsks;
        bool Answer;
    } const cases[] = {
        {"the army (role 5) asks", true, true},
        {"the carrier (role 3) asks", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGroup* fleet = StackOf(Human, 6, {Squadron});
        TGroup* army = StackOf(Human, 6, {Brigade});
        army->MakeLinking(fleet);
        SetDestination(army, 7);
        ASSERT_EQ(army->GetTransportRole(), 5);
        ASSERT_EQ(fleet->GetTransportRole(), 3);
        const int32_t armyUID = army->UID;
        const TUnit* brigade = army->GetUnit(0);
        EXPECT_EQ((c.ArmyAsks ? army : fleet)->ClearBothLinking(true), c.Answer);
        EXPECT_EQ(fleet->Count(), 2);
        EXPECT_GE(fleet->IndexOf(brigade), 0);
        EXPECT_EQ(brigade->ParentGroupUID, fleet->UID);
        EXPECT_EQ(Human->GetGroupByUID(armyUID, true), nullptr);
        EXPECT_EQ(fleet->LinkGroupUID, -1);
        Human->FreeRetiredGroups();
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, TheDaysAnElementTakesOverATerrain) {
    TSubUnit* element = Army->GetUnit(0)->GetSubUnit(0);
    EXPECT_EQ(element->GetTerrainDays(0, 0), 4); // the plain's cost for foot
    // A unit besieged here, the stack outside the city: round(4 x 1.33) = 5.
    Army->GetUnit(0)->BesiegedIn = 7;
    EXPECT_EQ(element->GetTerrainDays(0, 0), 5);
    Army->InCity = 1;
    EXPECT_EQ(element->GetTerrainDays(0, 0), 4);
    // Never more than the days of a turn.
    for (auto& row : Terrains->Item(0)->DayCost) row.fill(40);
    EXPECT_EQ(element->GetTerrainDays(0, 0), 30);
    // An element outside any stack: the days of a turn.
    std::unique_ptr<TUnit> loose = FilledUnit(Brigade);
    EXPECT_EQ(loose->GetSubUnit(0)->GetTerrainDays(0, 0), 30);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, ARegionHasSeaTransportToWhereAnArmyAboardLandsByItself) {
    TGroup* fleet = StackOf(Human, 6, {Squadron});
    TGroup* army = StackOf(Human, 6, {Brigade});
    army->MakeLinking(fleet);
    TRegion* sea = Human->GetRegions().Fetch(6, false);
    ASSERT_NE(sea, nullptr);
    EXPECT_FALSE(sea->HasSeaTransportTo(7)); // nobody moves
    struct Case {
        int32_t Destination, Role;
        bool Transport;
    } const cases[] = {
        {7, 5, true},  // the army lands in region 7 by itself
        {5, 6, false}, // at sea it stays aboard
    };
    for (const Case& c : cases) {
        army->GetPathList().Clear();
        army->GetPathList().AddValue(6);
        army->GetPathList().AddValue(c.Destination);
        SetDestination(army, c.Destination);
        ASSERT_EQ(army->GetTransportRole(), c.Role);
        EXPECT_EQ(sea->HasSeaTransportTo(c.Destination), c.Transport) << c.Destination;
        EXPECT_FALSE(sea->HasSeaTransportTo(c.Destination == 7 ? 5 : 7)) << c.Destination;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(TransportTest, UnlinkingAStackLinkedToNoneIsLoggedAndAnswersFalse) {
    EXPECT_FALSE(Army->ClearBothLinking(true));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.ClearBothLinking", "The group", std::to_string(Army->UID),
                                                        Army->GetName(), "is not linked to any group, nothing to do"})}));
    // Two fleets (role 1) only unlink.
    ClearLog();
    TGroup* other = StackOf(Human, 6, {Squadron});
    Fleet->MakeLinking(other);
    EXPECT_FALSE(Fleet->ClearBothLinking(true));
    EXPECT_EQ(Fleet->LinkGroupUID, -1);
    EXPECT_EQ(other->LinkGroupUID, -1);
    EXPECT_EQ(Fleet->Count(), 1);
    EXPECT_EQ(other->Count(), 1);
    EXPECT_TRUE(Log().empty());
}

} // namespace

namespace {

TEST_F(TransportTest, TheRegionNamesOfTheStartAndTheDestination) {
    SetDestination(Army, 6);
    EXPECT_EQ(Army->GetStartRegionName(), "R7");
    EXPECT_EQ(Army->GetEndRegionName(), "R6");
    Army->SetName("Rearguard");
    EXPECT_TRUE(Army->NamingRecord.empty()); // no script runs
    EXPECT_TRUE(Log().empty());
    // Without a faction there is no region record: an empty name, logged.
    Army->FactionUID = 99;
    EXPECT_EQ(Army->GetStartRegionName(), "");
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TGroup.GetStartRegionName", "Exception caught:",
                                                        "no region record", std::to_string(Army->UID), "Rearguard",
                                                        std::to_string(UGameSim::MAINMAP), "7"})}));
    Army->FactionUID = Human->UID;
}

} // namespace
