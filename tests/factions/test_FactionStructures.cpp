// The faction's ordered structure build test and its reason codes, over the
// eight-region line of the stack tests (region 6 is water; without weather
// no region counts as coastal).
#include "forces/LineMapTest.h"

#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum Defs {
    FortDef = 0,
    HarbourDef,
    MillDef,
    WorksDef,
    ChapelDef,
    TavernDef,
    StationDef,
    MarketDef,
    OutpostDef,
    TownDef,
    ShrineDef,
};

class FactionStructuresTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        const char* const files[] = {
            "Name = Fort\r\nKind = 1\r\nMaxLevel = 3\r\n",
            "Name = Harbour\r\nKind = 0\r\n",
            "Name = Mill\r\nKind = 5\r\nIsExclusive = 0\r\nMinDev = 30\r\nMaxDev = 70\r\n",
            "Name = Works\r\nKind = 4\r\nIsExclusive = 0\r\nSubKind = 3\r\nCanDuplicate = 1\r\n",
            "Name = Chapel\r\nKind = 5\r\nIsExclusive = 0\r\nRequireOtherAttribs = Relic|Holy\r\n",
            "Name = Tavern\r\nKind = 5\r\nIsExclusive = 0\r\nExcludeOtherAttribs = Holy\r\n",
            "Name = Station\r\nKind = 5\r\nIsExclusive = 0\r\nAttributes = *Railroad2*\r\n",
            "Name = Market\r\nKind = 5\r\nIsExclusive = 0\r\nMinCityLvl = 2\r\n",
            "Name = Outpost\r\nKind = 5\r\nIsExclusive = 0\r\nMinCP = 20\r\nMaxCP = 60\r\n",
            "Name = Town\r\nKind = 2\r\nMaxLevel = 8\r\n",
            "Name = Shrine\r\nKind = 5\r\nIsExclusive = 0\r\nAttributes = Holy\r\n",
        };
        for (int32_t uid = 0; uid <= ShrineDef; ++uid)
            Dir.Write("Structures/s" + std::to_string(uid) + ".str",
                      "UID = " + std::to_string(uid) + "\r\nz = 1\r\n" + files[uid]);
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        for (int32_t r = 0; r < 8; ++r) World.RegionCmns()->Get(r)->SetDevelopment(50);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulColonialMode = SavedColonialMode;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }
    // The full and the partial test of the definition for the human faction.
    int32_t Full(int32_t region, int32_t def) { return Human->CanBuildStructure(region, nullptr, Def(def), true, false); }
    int32_t Partial(int32_t region, int32_t def) {
        return Human->CanBuildStructure(region, nullptr, Def(def), false, false);
    }
    const TStrucDef* Def(int32_t uid) const { return StrucDefs->Item(uid); }
    TRegionCmn* Common(int32_t region) const { return World.RegionCmns()->Get(region); }

    std::unique_ptr<TStrucDefs> StrucDefs;
    int32_t SavedColonialMode = USettings::rulColonialMode;
};

TEST_F(FactionStructuresTest, PlaceTestsWaterCoastBlockadeAndOwner) {
    EXPECT_EQ(Full(3, FortDef), 0);
    EXPECT_EQ(Full(6, FortDef), 2);       // water
    EXPECT_EQ(Partial(6, FortDef), 2);
    EXPECT_EQ(Full(3, HarbourDef), 20);   // inland
    EXPECT_EQ(Partial(3, HarbourDef), 0); // the coast is tested only in full
    Common(4)->BlockState = 2;
    EXPECT_EQ(Full(4, FortDef), 3);
    EXPECT_EQ(Partial(4, FortDef), 0);
    PlaceStructure(Computer, 2, TownDef, 1);         // another faction owns the region
    EXPECT_EQ(Full(2, FortDef), 4);
    EXPECT_EQ(Partial(2, FortDef), 4);
    EXPECT_EQ(Full(2, MillDef), 0);         // not exclusive
    Human->IsLoading = true;                // a faction reading its block: no test at all
    EXPECT_EQ(Full(6, FortDef), 0);
    Human->IsLoading = false;
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionStructuresTest, CityLevelAndDuplicates) {
    EXPECT_EQ(Full(3, MarketDef), 4); // no city
    TStructure* town = PlaceStructure(Human, 3, TownDef, 1);
    EXPECT_EQ(Full(3, MarketDef), 4); // a city below level 2
    town->Level = 2;
    EXPECT_EQ(Full(3, MarketDef), 0);
    // Exclusive: any other structure of the same kind stands in the way,
    // but never the structure being tested itself.
    TStructure* fort = PlaceStructure(Human, 4, FortDef, 1);
    EXPECT_EQ(Full(4, FortDef), 21);
    EXPECT_EQ(Human->CanBuildStructure(4, fort, nullptr, true, true), 0);
    // Not exclusive: the same definition.
    PlaceStructure(Human, 5, MillDef, 1);
    EXPECT_EQ(Full(5, MillDef), 21);
    EXPECT_EQ(Full(5, ChapelDef), 28); // a different definition passes the duplicate test
}

TEST_F(FactionStructuresTest, DevelopmentIndustryTransportAndAttributes) {
    struct Case {
        int32_t Development, Full, Partial;
    } const mills[] = {{20, 24, 0}, {30, 0, 0}, {70, 0, 0}, {80, 23, 23}};
    for (const Case& c : mills) {
        Common(3)->SetDevelopment(c.Development);
        EXPECT_EQ(Full(3, MillDef), c.Full) << c.Development;
        EXPECT_EQ(Partial(3, MillDef), c.Partial) << c.Development;
    }
    EXPECT_EQ(Full(4, WorksDef), 26); // no city
    PlaceStructure(Human, 4, TownDef, 1);
    EXPECT_EQ(Full(4, WorksDef), 0);
    for (int32_t i = 0; i < 9; ++i) PlaceStructure(Human, 4, WorksDef, 1);
    EXPECT_EQ(Full(4, WorksDef), 26); // nine of them already
    EXPECT_EQ(Full(2, StationDef), 27);
    Common(2)->TransportLvl = 3;
    EXPECT_EQ(Full(2, StationDef), 0);
    // Required and excluded attributes count finished structures only.
    EXPECT_EQ(Full(5, ChapelDef), 28);
    EXPECT_EQ(Partial(5, ChapelDef), 0);
    EXPECT_EQ(Full(5, TavernDef), 0);
    TStructure* shrine = PlaceStructure(Human, 5, ShrineDef, 1, 10);
    EXPECT_EQ(Full(5, ChapelDef), 28);
    EXPECT_EQ(Full(5, TavernDef), 0);
    shrine->DaysLeft = 0;
    EXPECT_EQ(Full(5, ChapelDef), 0);
    EXPECT_EQ(Full(5, TavernDef), 29);
    EXPECT_EQ(Partial(5, TavernDef), 29);
}

TEST_F(FactionStructuresTest, ColonialPointsBoundTheBuildOnlyInColonialMode) {
    TRegion* record = Human->GetRegions().Fetch(3, true);
    struct Case {
        int32_t Mode, Points, Expected;
    } const cases[] = {{0, 10, 0}, {1, 10, 25}, {1, 20, 0}, {1, 60, 0}, {1, 61, 25}};
    for (const Case& c : cases) {
        USettings::rulColonialMode = c.Mode;
        record->ColonialPenetration = c.Points;
        EXPECT_EQ(Full(3, OutpostDef), c.Expected) << c.Mode << " " << c.Points;
    }
}

} // namespace
