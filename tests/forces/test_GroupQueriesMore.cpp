// A stack's log description, conscript value, battle terrain inside its
// structure, the faction's record of its grand area, and the browsing from
// stack to stack through the faction's list. Over the eight-region line of
// the stack tests (region 6 is water).
#include "forces/LineMapTest.h"

#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "support/TestSupport.h"
#include "world/PlaceStructure.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t Levies = 8, Pikes = 9;
constexpr int32_t LevyCompany = 6;
constexpr int32_t FortDef = 0, CityDef = 1;
constexpr int32_t Land = 0, Naval = 2;

class GroupQueriesMoreTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Model(Levies, "Name = Levies\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nConscript = 4\r\n");
        Model(Pikes, "Name = Pikes\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nConscript = 7\r\n");
        LoadModels();
        Unit(LevyCompany, "Name = Levy Company\r\nModelType0 = 8|3\r\nModelType1 = 9|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }
    // Fort and city definitions, and the fort and city battleground terrains.
    void LoadStructuresAndBattlegrounds() {
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 5\r\nDayCost = 30\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = City\r\nKind = 2\r\nMaxLevel = 5\r\nDayCost = 90\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        Dir.Write("Terrains/t2.ter", "UID = 2\r\nName = Fortress\r\nKind = 0\r\nIsFort = 1\r\n");
        Dir.Write("Terrains/t3.ter", "UID = 3\r\nName = Streets\r\nKind = 0\r\n");
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        Terrains->CityTerrain = Terrains->Item(3);
        ClearLog();
    }
    TStructure* Build(TFaction* owner, int32_t region, int32_t def, int32_t level, int32_t daysLeft) const {
        return PlaceStructure(owner, region, def, level, daysLeft);
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
};

TEST_F(GroupQueriesMoreTest, TheDescriptionGivesPlaceAndPowerAndTheUnitClasses) {
    TGroup* group = StackOf(Human, 3, {LoneGeneral, Brigade, Train, Corps});
    group->CustomName = "Iron Column";
    // Leaders: the lone general and the corps' brigadier; combat units: the
    // brigade and the corps; support: the wagons (the lone general is not).
    const std::string expected = std::to_string(group->UID) + " Iron Column, 3 R3, Pow:" +
                                 std::to_string(group->GetPower()) + ", Count: 4(l 2/L 2/S 1)";
    EXPECT_EQ(group->GetDescription(), expected);
    TGroup* empty = StackOf(Human, 6, {});
    empty->CustomName = "Nobody";
    EXPECT_EQ(empty->GetDescription(), std::to_string(empty->UID) + " Nobody, 6 R6, Pow:0, Count: 0(l 0/L 0/S 0)");
}

TEST_F(GroupQueriesMoreTest, TheConscriptValueSumsTheElementsModels) {
    TGroup* group = StackOf(Human, 3, {LevyCompany, Brigade});
    EXPECT_EQ(group->GetConscriptValue(), 3 * 4 + 7); // line infantry carry none
    group->GetUnit(0)->Delete(3); // the pikes
    EXPECT_EQ(group->GetConscriptValue(), 3 * 4);
    EXPECT_EQ(StackOf(Human, 3, {})->GetConscriptValue(), 0);
}

TEST_F(GroupQueriesMoreTest, InsideItsStructureAStackFightsOnTheFinishedFortElseTheFinishedCity) {
    LoadStructuresAndBattlegrounds();
    TGroup* group = StackOf(Human, 3, {Brigade});
    TStructure* fort = Build(Human, 3, FortDef, 3, 0);
    TStructure* city = Build(Human, 3, CityDef, 2, 0);
    struct Case {
        int32_t InCity, FortDays, CityDays;
        int32_t Terrain, Level;
    } const cases[] = {
        {0, 0, 0, 0, 1},   // outside: the region's terrain
        {1, 0, 0, 2, 3},   // a finished fort: its level
        {1, 12, 0, 3, 2},  // the fort still building: the city and its level
        {1, 12, 40, 0, 1}, // neither finished
    };
    for (const Case& c : cases) {
        group->SetInCity(c.InCity);
        fort->DaysLeft = c.FortDays;
        city->DaysLeft = c.CityDays;
        int32_t level = -5;
        const TTerrainDef* terrain = group->GetBattleTerrain(level);
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->UID, c.Terrain) << c.InCity << " " << c.FortDays << " " << c.CityDays;
        EXPECT_EQ(level, c.Level) << c.InCity << " " << c.FortDays << " " << c.CityDays;
    }
    // Inside a region without structure: its own terrain.
    TGroup* other = StackOf(Human, 4, {Brigade});
    other->SetInCity(1);
    int32_t level = 0;
    EXPECT_EQ(other->GetBattleTerrain(level)->UID, 0);
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupQueriesMoreTest, TheFactionAreaIsTheFactionsOwnRecordOfTheGrandArea) {
    Regions->Get(7)->GrandArea = 1;
    for (int32_t uid : {2, 1}) {
        auto copy = std::make_unique<TArea>();
        copy->UID = uid;
        copy->AddValue(uid == 1 ? 5 : 7); // the record's own list decides membership
        Human->Theaters.Add(std::move(copy));
    }
    TGroup* group = StackOf(Human, 7, {Brigade});
    TArea* record = group->GetFactionArea();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, Human->Theaters.GetByUID(1));
    EXPECT_FALSE(group->IsInAreaRecord(record));
    EXPECT_TRUE(group->IsInAreaRecord(Human->Theaters.GetByUID(2)));
    EXPECT_FALSE(group->IsInAreaRecord(nullptr));
    EXPECT_EQ(StackOf(Computer, 7, {Brigade})->GetFactionArea(), nullptr); // no record of its own
    EXPECT_EQ(StackOf(Human, 3, {Brigade})->GetFactionArea(), nullptr);    // no grand area
}

TEST_F(GroupQueriesMoreTest, BrowsingWrapsRoundAndFiltersSentriedMovingFixedAndOtherKinds) {
    TGroup* a = StackOf(Human, 1, {Brigade});
    TGroup* sentried = StackOf(Human, 2, {Brigade});
    TGroup* moving = StackOf(Human, 2, {Brigade});
    TGroup* fixed = StackOf(Human, 3, {Brigade});
    TGroup* fleet = StackOf(Human, 6, {Squadron});
    TGroup* f = StackOf(Human, 4, {Brigade});
    sentried->SetSentry(1);
    Order(moving, {2, 3});
    fixed->GetUnit(0)->Fixed = 2;
    ASSERT_EQ(fleet->GetKind(), Naval);
    ASSERT_TRUE(moving->HasMoveOrder());
    struct Case {
        TGroup* From;
        bool Next, SkipMoving, SkipFixed;
        int32_t Filter;
        TGroup* Found;
    } const cases[] = {
        {a, true, false, false, 2, moving},
        {a, true, true, false, 2, fixed},
        {a, true, true, false, 0, f},     // only stacks not fixed
        {a, true, true, false, 1, fixed}, // only fixed ones
        {a, true, true, true, 2, fixed},  // a fixed stack after this one still counts
        {f, true, true, false, 2, a},     // wraps round to the front
        {f, false, true, false, 2, fixed},
        {f, false, true, true, 2, a},     // a fixed stack before this one is skipped
        {a, false, true, false, 2, f},    // wraps round to the back
        {a, false, true, true, 2, f},
        {f, true, true, false, 1, fixed}, // wraps round to a fixed one before
        {f, true, true, true, 1, f},      // ... unless skipped: the stack itself
    };
    for (const Case& c : cases) {
        TGroup* found = c.Next ? c.From->FindNextStack(Land, c.SkipMoving, c.SkipFixed, c.Filter)
                               : c.From->FindPreviousStack(Land, c.SkipMoving, c.SkipFixed, c.Filter);
        EXPECT_EQ(found, c.Found) << Human->IndexOf(c.From) << " " << c.Next << " " << c.SkipMoving << " "
                                  << c.SkipFixed << " " << c.Filter << " -> " << Human->IndexOf(found);
    }
    // The map centre takes the found stack's icon; a lone fleet finds itself
    // and leaves it.
    fixed->PosX = 333;
    fixed->PosY = 44;
    World.MapViewX = World.MapViewY = -1;
    EXPECT_EQ(a->FindNextStack(Land, true, false, 1), fixed);
    EXPECT_EQ(World.MapViewX, 333);
    EXPECT_EQ(World.MapViewY, 44);
    World.MapViewX = World.MapViewY = -1;
    EXPECT_EQ(fleet->FindNextStack(Naval, false, false, 2), fleet);
    EXPECT_EQ(fleet->FindPreviousStack(Naval, false, false, 2), fleet);
    EXPECT_EQ(World.MapViewX, -1);
}

} // namespace
