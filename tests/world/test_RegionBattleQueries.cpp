// What the region commons answer about sieges and battles: the structures
// still building and the region's main structure, the defence of a
// structure and the siege ratio against it, the siege status and the
// garrison, the top battle stack, the routed share, the weak postures given
// up before a battle, the power held over regions and the control of
// hostile factions. Over the eight-region map of the stack tests, with
// simple loyalty: factions 5 (human, side 0) and 6 (AI, side 1) are hostile.
#include "world/StackWorldTest.h"

#include "affairs/UGameEvent.h"
#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These are positions in the list given to LoadStructureDefs below and must keep its order.
constexpr int32_t FortDef = 0, CityDef = 1, KeepDef = 2, WorksDef = 3, HarbourDef = 4, QuarterDef = 5;
// The unit texts in SetUp refer to these models by number: "7|1" is one element of Warships, "8|2"
// two of Fusiliers.
constexpr int32_t Warships = 7, Fusiliers = 8;
constexpr int32_t Squadron = 5, Battalion = 6;

// The fixture adds its own models, units and structures to the stack world and makes the factions
// hostile. Tests place structures and stacks, call Rebuild so that the commons take them in, and
// then query a region; fields changed later are often read without another rebuild.
class RegionBattleTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        // An ammunition store of 20 makes the 2 rounds left in the posture test exactly 10
        // percent.
        Model(Warships, "Name = Frigates\r\nFamily = 93\r\nIsSupport = 0\r\nHits = 4\r\nCohesion = 50\r\n"
                        "AmmoStore = 20\r\nMove Type = 7\r\n");
        // With a cohesion of 1000 each percent spans several points, so SetCohesion can hit
        // neighbouring values such as 15 and 16 exactly.
        Model(Fusiliers, "Name = Fusiliers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nCohesion = 1000\r\n");
        LoadModels();
        Unit(Squadron, "Name = Frigate Squadron\r\nModelType0 = 7|1\r\n");
        Unit(Battalion, "Name = Fusilier Battalion\r\nModelType0 = 8|2\r\n");
        // The unit list is read again because the two new unit files were written after the base
        // SetUp. The assignment destroys any earlier list, so the global pointer must be set to
        // the new one right after.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // Keep and Works sit on either side of a garrison of 100, which is what separates their
        // defence values. Only Keep has SubKind 2 and only Quarter is a city-scape.
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n",
            "Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n",
            "Name = Keep\r\nKind = 4\r\nIsExclusive = 0\r\nGarrison = 100\r\nSubKind = 2\r\n",
            "Name = Works\r\nKind = 4\r\nIsExclusive = 0\r\nGarrison = 99\r\n",
            "Name = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\n",
            "Name = Quarter\r\nKind = 4\r\nIsExclusive = 0\r\nIsCityScape = 1\r\n",
        });
        Commons = World.RegionCmns();
        // Under simple loyalty the sides alone decide who is hostile, so a test can turn an enemy
        // into an ally by changing LoyaltySide.
        USettings::rulSimpleLoyalty = true;
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::rulROE = Saved.ROE;
        // The definitions die with the fixture, so the global pointer is cleared to keep it from
        // dangling into the next test.
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }
    // Stacks placed by a test have to be taken in by the commons before a query can count them. A
    // failed update is reported here instead of surfacing later as a wrong answer.
    void Rebuild() const { EXPECT_TRUE(Commons->BaseUpdates()); }
    // Every element at the least cohesion that gives the percentage.
    static void SetCohesion(TGroup& group, int32_t percent) {
        group.CollectSubUnits();
        for (TSubUnit* element : group.SubUnitList) {
            const int32_t max = element->MaxCohesion();
            // Counts up because the percentage is truncated: the first match is the least cohesion
            // that gives it. For a maximum of 1000 and 16 percent this stops at 160.
            int32_t cohesion = 0;
            while (cohesion * 100 / max < percent) ++cohesion;
            element->SetCohesion(cohesion);
        }
        // A small maximum may skip over some percentages. This check reports that, so that a case
        // does not run with a value other than the one it names.
        ASSERT_EQ(group.GetCohesionPercent(), percent);
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TRegionCmns* Commons = nullptr;
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        bool Cohesion = USettings::rulCohesion;
        bool ROE = USettings::rulROE;
    } Saved;
};

TEST_F(RegionBattleTest, StructureKindsStillBuildingAndTheMainStructure) {
    TRegionCmn* common = Commons->Get(3);
    EXPECT_FALSE(Commons->HasStructures(3));
    EXPECT_TRUE(common->IsWithoutMainStructure());
    // The last argument is the days still to build. The harbour starts with 5, so it counts as
    // building until DaysLeft is set to 0.
    TStructure* harbour = PlaceStructure(Human, 3, HarbourDef, 1, 5);
    TStructure* quarter = PlaceStructure(Human, 3, QuarterDef, 1, 3);
    PlaceStructure(Computer, 3, WorksDef, 1);
    EXPECT_TRUE(Commons->HasStructures(3));
    EXPECT_EQ(Commons->CountCityScapes(3), 1);
    EXPECT_TRUE(common->IsWithoutMainStructure()); // an exclusive harbour is no main structure
    EXPECT_TRUE(Commons->IsHarborBuilding(3));
    EXPECT_TRUE(Commons->IsCityScapeBuilding(3));
    EXPECT_FALSE(Commons->IsSubKind2Building(3));
    harbour->DaysLeft = 0;
    quarter->DaysLeft = 0;
    EXPECT_FALSE(Commons->IsHarborBuilding(3));
    EXPECT_FALSE(Commons->IsCityScapeBuilding(3));
    TStructure* keep = PlaceStructure(Computer, 3, KeepDef, 1, 2); // SubKind 2
    EXPECT_TRUE(Commons->IsSubKind2Building(3));
    // The keep counts as the main structure while it still has days left. Works, also of kind 4,
    // did not count.
    EXPECT_FALSE(common->IsWithoutMainStructure());
    keep->DaysLeft = 0;
    EXPECT_FALSE(Commons->IsSubKind2Building(3));
    // No definition in this fixture has that SubKind, so the query must answer null although the
    // region has structures.
    EXPECT_EQ(Commons->GetSubKind7Structure(3), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionBattleTest, DefenceAndSiegeRatioOfAStructure) {
    const TStructure* city = PlaceStructure(Human, 3, CityDef, 2);
    const TStructure* fort = PlaceStructure(Human, 4, FortDef, 2);
    const TStructure* keep = PlaceStructure(Human, 5, KeepDef, 2);  // Garrison 100
    const TStructure* works = PlaceStructure(Human, 5, WorksDef, 2); // Garrison 99
    // At level 2 a city gives 20 and a fort 50. A garrison of 100 lifts the keep to the fort's
    // value, while 99 leaves the works at the city's.
    EXPECT_EQ(TRegionCmns::GetStructureDefence(city), 20);
    EXPECT_EQ(TRegionCmns::GetStructureDefence(fort), 50);
    EXPECT_EQ(TRegionCmns::GetStructureDefence(keep), 50);
    EXPECT_EQ(TRegionCmns::GetStructureDefence(works), 20);
    EXPECT_EQ(TRegionCmns::GetStructureDefence(nullptr), 0);
    struct Case {
        int32_t Force;
        const TStructure* Target;
        bool Defending, Strong;
        // The factor is Force / defence - 1: for 30 against 20 it is 0.5, for 200 it is 9. The
        // attacker adds it times 20; the defender subtracts it times 10, or times 20 when Strong.
        // The result stays within 35 and 300, and 100 means no effect.
        double Mod;
    } const cases[] = {
        {30, city, false, false, 110.0}, // 100 + 0.5 x 20
        {30, city, true, false, 95.0},   // 100 - 0.5 x 10
        {200, city, true, true, 35.0},   // 100 - 9 x 20 = -80, raised
        {1000, city, false, true, 300.0},
        {20, city, false, false, 100.0}, // the defence is not below the force
        {0, city, false, false, 100.0},
        {30, nullptr, false, false, 100.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TRegionCmns::CalcSiegeRatioMod(c.Force, c.Target, c.Defending, c.Strong), c.Mod)
            << c.Force << " " << c.Defending << c.Strong;
}

TEST_F(RegionBattleTest, SiegeStatusFollowsTheBreachesOfTheBesiegedMainStructure) {
    TStructure* fort = PlaceStructure(Human, 3, FortDef, 3);
    TStructure* city = PlaceStructure(Human, 4, CityDef, 2);
    TGroup* inside = StackOf(Human, 3, {Brigade});
    // A siege needs the owner's troops inside and the enemy outside, so the stack enters before
    // the rebuild.
    inside->SetInCity(1);
    StackOf(Human, 4, {Brigade})->SetInCity(1);
    StackOf(Computer, 3, {Brigade});
    StackOf(Computer, 4, {Brigade});
    Rebuild();
    // For this level 3 fort, one or two breaches are an intermediate status and only the third
    // gives status 3.
    struct Case {
        int32_t Breaches, Status;
    } const cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        fort->Breaches = c.Breaches;
        EXPECT_EQ(Commons->GetSiegeStatus(3), c.Status) << c.Breaches;
    }
    city->Breaches = 1; // one breach breaches a structure that is not a fort
    EXPECT_EQ(Commons->GetSiegeStatus(4), 3);
    // No rebuild follows: the status is worked out from where the stacks stand at the time of the
    // query.
    inside->SetInCity(0); // the owner's troops hold the field: no siege
    EXPECT_EQ(Commons->GetSiegeStatus(3), 0);
    EXPECT_EQ(Commons->GetSiegeStatus(5), 0); // no structures
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionBattleTest, TheGarrisonCountsTheElementsInsideLessTheirLoneLeadersOnly) {
    PlaceStructure(Human, 3, FortDef, 1);
    TGroup* field = StackOf(Human, 3, {LoneGeneral});
    Rebuild();
    // Only a leader in the field and nobody inside: taking that leader off an empty garrison must
    // not give -1.
    EXPECT_EQ(Commons->GetGarrisonSize(3, false), 0); // never below 0
    TGroup* garrison = StackOf(Human, 3, {Brigade, LoneGeneral});
    garrison->SetInCity(1);
    Rebuild();
    // True counts lone leaders: 3 infantry elements and the general inside make 4. False leaves
    // the general out.
    EXPECT_EQ(Commons->GetGarrisonSize(3, true), 4);
    EXPECT_EQ(Commons->GetGarrisonSize(3, false), 3); // the leader in the field takes nothing off
    field->SetInCity(1);
    EXPECT_EQ(Commons->GetGarrisonSize(3, false), 3);
    // Both generals are inside now, so 3 + 1 + 1 = 5, while the count without leaders stays at 3.
    EXPECT_EQ(Commons->GetGarrisonSize(3, true), 5);
    // Without a city-scape piece the garrisons leave the structure.
    EXPECT_FALSE(Commons->ReleaseGarrisons(3));
    // The sum is 0 only if both stacks have left.
    EXPECT_EQ(garrison->InCity + field->InCity, 0);
    PlaceStructure(Human, 3, QuarterDef, 1);
    garrison->SetInCity(1);
    // The quarter supplies the city-scape piece that was absent before, so the same call now
    // leaves the garrison where it is.
    Commons->ReleaseGarrisons(3);
    EXPECT_EQ(garrison->InCity, 1);
}

TEST_F(RegionBattleTest, TopBattleStackAndRoutedShare) {
    EXPECT_EQ(Commons->GetTopBattleGroup(3), nullptr);
    TGroup* own = StackOf(Human, 3, {Brigade});
    TGroup* routed = StackOf(Human, 3, {Brigade, Train}); // support units weigh one more
    TGroup* idle = StackOf(Human, 3, {Brigade});
    TGroup* enemy = StackOf(Computer, 3, {Brigade});
    Rebuild();
    // The battle values are set after the rebuild, so that the test's own numbers decide the
    // ranking.
    own->BattleValue = 5;
    routed->BattleValue = 9;
    idle->BattleValue = 9;
    EXPECT_EQ(Commons->GetTopBattleGroup(3), routed); // the first on ties
    // A target marks a stack as taking part in the battle. Only then does its withdrawal count,
    // which is why the idle stack changes nothing.
    own->TargetGroupUID = routed->TargetGroupUID = enemy->UID;
    enemy->TargetGroupUID = own->UID;
    routed->Withdrawing = true;
    idle->Withdrawing = true; // no target: not counted
    USettings::rulCohesion = true;
    // Relation 0 selects the faction's own side, 3 the hostile one, 2 the neutrals and 9
    // everybody. Over all, the weights are 2 + 3 + 2 = 7, and 3 of 7 is 42.9, rounded to 43.
    struct Case {
        const TFaction* Faction;
        int32_t Relation, Percent;
    } const cases[] = {
        {Human, 0, 60},    // weights 2 and 2 + 1: 3 of 5
        {Computer, 3, 60}, // the same stacks seen as hostile
        {Computer, 0, 0},
        {Human, 2, 0},     // nobody neutral: 0 of max(1, 0)
        {Human, 9, 43},    // all: 3 of 7
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commons->GetRoutedPercent(c.Faction, 3, c.Relation), c.Percent) << c.Faction->UID << " " << c.Relation;
    USettings::rulCohesion = false;
    // The routed stack is still withdrawing, but without the cohesion rule nothing counts as
    // routed.
    EXPECT_EQ(Commons->GetRoutedPercent(Human, 3, 0), 0);
}

TEST_F(RegionBattleTest, WeakStacksGiveUpTheOffensiveBeforeABattle) {
    USettings::rulCohesion = true;
    USettings::rulROE = true;
    TGroup* fleet = StackOf(Human, 6, {Squadron});
    TGroup* army = StackOf(Human, 5, {Battalion});
    Rebuild();
    TGameEvents& events = Human->GetGameEvents();
    // Gives -1 for an empty list, so that "no message" can be compared like any sub-type.
    const auto lastEvent = [&events] { return events.Count() ? events.Get(events.Count() - 1)->SubType : -1; };

    fleet->CollectSubUnits();
    for (TSubUnit* element : fleet->SubUnitList) element->Ammo = 2; // 10 percent
    // Posture 0 and ROE 0 are the offensive settings. Giving them up raises both to 1.
    fleet->SetPosture(0);
    fleet->SetROE(0);
    Commons->AbortWeakPostures(6);
    EXPECT_EQ(fleet->Posture, 1);
    EXPECT_EQ(fleet->ROE, 1);
    EXPECT_EQ(lastEvent(), 169); // naval ammunition
    events.Clear();
    Commons->AbortWeakPostures(6); // nothing left to give up: no message
    EXPECT_EQ(events.Count(), 0);

    // The limit lies between the rows: 16 percent still attacks, 15 gives up. The 15 row has to
    // come last, because the check after the loop needs the army as it leaves it: low cohesion and
    // posture 1.
    struct Case {
        int32_t Cohesion;
        bool GivesUp;
    } const cases[] = {{16, false}, {15, true}};
    for (const Case& c : cases) {
        SetCohesion(*army, c.Cohesion);
        // Posture and order are set again for each row, since a row that gives up removes both.
        army->SetPosture(0);
        army->SetSpecOrder(6, true, false);
        events.Clear();
        Commons->AbortWeakPostures(5);
        EXPECT_EQ(army->Posture, c.GivesUp ? 1 : 0) << c.Cohesion;
        EXPECT_EQ(army->HasSpecOrder(6), !c.GivesUp) << c.Cohesion;
        EXPECT_EQ(lastEvent(), c.GivesUp ? 171 : -1) << c.Cohesion; // land cohesion
    }
    // A defensive stack with the order loses only the order, and is told.
    army->SetSpecOrder(6, true, false);
    events.Clear();
    Commons->AbortWeakPostures(5);
    EXPECT_FALSE(army->HasSpecOrder(6));
    EXPECT_EQ(lastEvent(), 171);
}

TEST_F(RegionBattleTest, PowerSumsCountHeldUnitsByTheirCounter) {
    TGroup* own = StackOf(Human, 3, {Brigade});
    TGroup* enemy = StackOf(Computer, 4, {Brigade});
    Rebuild();
    TUnit* unit = own->GetUnit(0);
    const int32_t power = unit->CalcPower();
    // The expected shares use whole-number division. With a power of 10 or less the 10 percent
    // share would be at most 1 and could hardly be told from the others.
    ASSERT_GT(power, 10);
    TIntList regions;
    regions.AddValue(3);
    regions.AddValue(4);
    // The five weights apply to units with a Fixed counter: 1 takes the 90, -2 the 75 as if it
    // were 2, 4 the 25, and 999 the final 10. A counter of 0 counts in full.
    const auto owned = [&] { return Commons->GetOwnedPowerInArea(regions, Human->UID, 0, 90, 75, 50, 25, 10); };
    struct Case {
        int32_t Fixed, Power;
    } const cases[] = {
        {0, power}, {1, power * 90 / 100}, {-2, power * 75 / 100}, {4, power * 25 / 100}, {999, power * 10 / 100},
    };
    for (const Case& c : cases) {
        unit->Fixed = c.Fixed;
        EXPECT_EQ(owned(), c.Power) << c.Fixed;
    }
    unit->Fixed = 0;
    EXPECT_EQ(Commons->GetFriendlyPowerInArea(regions, Human->UID, 0, 100, 75, 50, 25, 10), power);
    EXPECT_EQ(Commons->GetEnemyPowerInArea(regions, Human->UID, 0, 100, 75, 50, 25, 10),
              enemy->GetUnit(0)->CalcPower());
    // Asking for naval power gives 0 although the brigade is there, so the kind filter works
    // before any sum is made.
    EXPECT_EQ(Commons->GetOwnedPowerInArea(regions, Human->UID, 2, 100, 75, 50, 25, 10), 0); // no naval units
    // The block state is read at query time without a rebuild. It must go back to 0, or the ratios
    // below would not see this region.
    Commons->Get(3)->BlockState = 2; // out of play
    EXPECT_EQ(owned(), 0);
    Commons->Get(3)->BlockState = 0;

    // The ratio around a region, within 0.2 .. 10.
    EXPECT_DOUBLE_EQ(Commons->GetPowerRatioAround(Human, 3, 0), 10.0);  // friendly against none
    EXPECT_DOUBLE_EQ(Commons->GetPowerRatioAround(Human, 5, 0), 0.2);   // nothing friendly
    StackOf(Computer, 3, {Brigade});
    Rebuild();
    // One brigade on each side has equal power, so the ratio is exactly 1 and neither limit
    // applies.
    EXPECT_DOUBLE_EQ(Commons->GetPowerRatioAround(Human, 3, 0), 1.0);
}

TEST_F(RegionBattleTest, HostileAndAlliedControl) {
    Human->GetRegions().Fetch(3, true)->SetControl(30);
    Computer->GetRegions().Fetch(3, true)->SetControl(20);
    Rebuild();
    EXPECT_EQ(Commons->GetHostileControl(Human, 3), 20);
    EXPECT_EQ(Commons->GetAlliedControl(Human, 3), 30);
    // Changing the side moves the 20 points from hostile to allied control at once, without a
    // rebuild: 30 + 20 = 50.
    Computer->LoyaltySide = 0; // now an ally
    EXPECT_EQ(Commons->GetHostileControl(Human, 3), 0);
    EXPECT_EQ(Commons->GetAlliedControl(Human, 3), 50);
}

} // namespace
