// What a faction's region offers its stacks: the countryside supply level,
// the local supply of its structures with the besieged-city rule, consuming
// them, the net stocks and the nearest region to draw supply from; over
// the eight-region map of the stack tests (region 6 is water).
#include "world/StackWorldTest.h"

#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The numbers match the UID lines of the three files SetUp writes to the Structures folder, and
// PlaceStructure is given them to choose the definition, so both places have to change together.
constexpr int32_t CityDef = 0, DepotDef = 1, MillDef = 2;
// The unit type's text in SetUp spells this UID out again in 7|2, model and count, so a new value
// has to go there too.
constexpr int32_t Rations = 7;   // model using 5 supply a day
constexpr int32_t RationsColumn = 5; // unit type of two such elements

class RegionSupplyTest : public StackWorldTest {
protected:
    // Each definition list is built from the folder it is given, so its files are written first.
    // The unit types are loaded again at the end because the ration column refers to the model
    // loaded just before.
    void SetUp() override {
        StackWorldTest::SetUp();
        std::string weathers;
        // All five weather sections give the same supply of 4, so the expected numbers of the
        // tests do not hang on the weather in force.
        for (const char* tag : {"Fair", "Mud", "Snow", "HarshWeather", "VHarshWeather"})
            weathers += std::string("{") + tag + "}\r\nSupply = 4\r\n{/" + tag + "}\r\n";
        Dir.Write("Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n" + weathers);
        Terrains = std::make_unique<TTerrainDefs>(Dir.File("Terrains"));
        UTerrainDef::TerrainDefs = Terrains.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = City\r\nKind = 2\r\nIsCityScape = 1\r\nSupply = 3\r\nz = 1\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Depot\r\nKind = 3\r\nSupply = 2\r\nFillAmmo = 1\r\nz = 1\r\n");
        Dir.Write("Structures/s2.str",
                  "UID = 2\r\nName = Mill\r\nKind = 4\r\nIsExclusive = 0\r\nSupplyWant = 4\r\nz = 1\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        Model(Rations, "Name = Rations\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nSupplyUsage = 5\r\n");
        LoadModels();
        Unit(RationsColumn, "Name = Ration Column\r\nModelType0 = 7|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Commons = World.RegionCmns();
        ClearLog();
    }
    // The settings are static and outlive the fixture, so a value left changed would reach the
    // next test. The global pointer to the structure definitions is cleared here because the list
    // it points to dies with the fixture.
    void TearDown() override {
        USettings::rulSupply = Saved.Supply;
        USettings::CountrySideSupply = Saved.CountrySide;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        World.LoyaltyRule = false;
        UStrucDef::StrucDefs = nullptr;
        StackWorldTest::TearDown();
    }

    // The human faction's record of the region with its control, the
    // commons brought up to date.
    TRegion* Record(int32_t region, int32_t control = 100) {
        TRegion* record = Human->GetRegions().Fetch(region, true);
        record->SetControl(control);
        Commons->Update(region, 16);
        return record;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TRegionCmns* Commons = nullptr;
    // The initialisers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the values from before this test touched them.
    struct {
        int32_t Supply = USettings::rulSupply;
        bool CountrySide = USettings::CountrySideSupply;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
    } Saved;
};

// Terrain supply plus the transport bonus is scaled by control, then by development, pillage,
// faction kind and loyalty, and rounded at the end. Transport 5 at full control and level 3 gives
// (4 + 3) x 3 = 21. Pillage cuts (4 + 1) x 0.5 x 1 or its double: the table's 1.65 is 33 % of 5
// and rounds to 2. A half goes to the even neighbour, so 2.5 becomes 2, not 3.
TEST_F(RegionSupplyTest, SupplyLevelScalesTheTerrainSupply) {
    struct Case {
        const char* Label;
        bool CountrySide;
        int32_t Transport, Control, Development, Forage, Kind, Loyalty; // Loyalty -1: no loyalty rule
        int32_t Expected;
    } const cases[] = {
        {"no countryside supply", false, 2, 50, 2, 0, 0, -1, 0},
        {"(4 + 1) x 0.5 x 2", true, 2, 50, 2, 0, 0, -1, 5},
        {"level 0 halves", true, 1, 100, 0, 0, 0, -1, 2},
        {"transport 5 adds 3, level 3 triples", true, 5, 100, 3, 0, 0, -1, 21},
        {"pillaged keeps 33 %: 1.65", true, 2, 50, 2, 1, 0, -1, 2},
        {"tribes 120 %: 4.8", true, 0, 100, 1, 0, 3, -1, 5},
        {"kind 4 150 %", true, 0, 100, 1, 0, 4, -1, 6},
        {"low loyalty halves: 2.5 to even", true, 2, 50, 2, 0, 0, 49, 2},
        {"loyalty above the threshold", true, 2, 50, 2, 0, 0, 50, 5},
    };
    USettings::rulSimpleLoyalty = false;
    for (const Case& c : cases) {
        USettings::CountrySideSupply = c.CountrySide;
        TRegionCmn* common = Commons->Get(3);
        common->TransportLvl = c.Transport;
        common->SetDevelopmentLevel(c.Development);
        common->Forage = c.Forage;
        Human->SetKind(c.Kind);
        // Rows with loyalty -1 switch the rule off, so the -1 stored in the record below leaves
        // their result unhalved.
        World.LoyaltyRule = c.Loyalty >= 0;
        TRegion* record = Record(3, c.Control);
        record->SetLoyalty(c.Loyalty);
        // The record is the same one for every row and still holds the former row's result.
        // Setting -1 makes the getter compute the level anew, and the two checks show that it both
        // returns and stores it.
        record->SupplyLevel = -1;
        EXPECT_EQ(record->GetCachedSupplyLevel(), c.Expected) << c.Label;
        EXPECT_EQ(record->SupplyLevel, c.Expected) << c.Label;
    }
    Human->SetKind(0);
    EXPECT_TRUE(Log().empty());
}

// A besieged city returns its cached value instead of computing one, and an unset cache of -1
// counts as 0. Forcing computes 12 x 50 % = 6 but still marks the region as besieged, whereas a
// harbour under rule 2 gives the same 6 and clears the mark. Without the city the depot's 2 and
// the production of 4 make 6, halved to 3. The cached 7 equals none of the computed results, so a
// returned 7 can only be the cache.
TEST_F(RegionSupplyTest, LocalSupplyOfStructuresAndTheBesiegedCity) {
    // City level 2 (3 each) and depot level 1 (2) and SupplyProd 4: 12;
    // besieged, 50 % of it.
    struct Case {
        const char* Label;
        bool City, Besieged, Harbour;
        int32_t Supply, Cached;
        bool Force;
        int32_t Expected, WasBesieged;
    } const cases[] = {
        {"free city", true, false, false, 1, -1, false, 12, 0},
        {"cut off, never computed", true, true, false, 1, -1, false, 0, 1},
        {"cut off keeps its cache", true, true, false, 1, 7, false, 7, 1},
        {"cut off, forced", true, true, false, 1, 7, true, 6, 1},
        {"harbour, but no sea access under rule 1", true, true, true, 1, 7, false, 7, 1},
        {"harbour supplies it under rule 2", true, true, true, 2, 7, false, 6, 0},
        {"no city: besieged cut only", false, true, false, 1, 7, false, 3, 0},
    };
    for (const Case& c : cases) {
        TRegion* record = Record(3);
        // Every row works on the same record, so structures left from the former row would add
        // their supply to this one.
        record->GetStructures().Clear();
        if (c.City) PlaceStructure(Human, 3, CityDef, 2);
        PlaceStructure(Human, 3, DepotDef, 1);
        Commons->Get(3)->SupplyProd = 4;
        record->Besieged = c.Besieged;
        record->HarborOperating = c.Harbour;
        USettings::rulSupply = c.Supply;
        record->LocalSupply = c.Cached;
        // The mark starts as the opposite of what is expected, so the check passes only if the
        // call itself wrote it.
        record->WasBesieged = 1 - c.WasBesieged;
        EXPECT_EQ(record->CalcLocalSupply(c.Force), c.Expected) << c.Label;
        EXPECT_EQ(record->WasBesieged, c.WasBesieged) << c.Label;
    }
    // A structure still building gives nothing; tribes get 120 %.
    TRegion* record = Record(3);
    record->GetStructures().Clear();
    record->Besieged = false;
    // The production of 4 set by the last row is still there. A finished depot would raise it to 6
    // and the result to 7, so the 4 expected below shows that the depot was left out.
    PlaceStructure(Human, 3, DepotDef, 1, 5)->DaysLeft = 5;
    Human->SetKind(3);
    EXPECT_EQ(record->CalcLocalSupply(false), 4); // 4 x 120 / 100, truncated
    Human->SetKind(0);
}

// Under rule 1 the two pools are added; under rule 2 the region's stock counts, provided the
// record holds a structure; under rule 0 nothing does. Consuming tries the local supply alone,
// then the supply level alone, and draws on both only when neither suffices. An amount of 4 from 3
// and 2 empties the level first and takes the other 2 from the local supply, leaving 1.
TEST_F(RegionSupplyTest, AvailableSupplyAndConsumingIt) {
    USettings::rulSupply = 1;
    TRegion* record = Record(3);
    struct Case {
        int32_t Local, Level, Amount;
        // True only when the local supply alone covered the amount. The row with 4 is false
        // although 3 and 2 together suffice.
        bool Result;
        int32_t LocalAfter, LevelAfter;
    } const cases[] = {
        {3, 2, 3, true, 0, 2},  // the local supply covers it
        {1, 2, 2, false, 1, 0}, // the supply level covers it
        {3, 2, 4, false, 1, 0}, // neither: both drawn down
        {3, 2, 9, false, 0, 0},
    };
    for (const Case& c : cases) {
        record->LocalSupply = c.Local;
        record->SupplyLevel = c.Level;
        EXPECT_EQ(record->GetAvailableSupply(), c.Local + c.Level);
        EXPECT_EQ(record->ConsumeLocalSupply(c.Amount), c.Result) << c.Amount;
        EXPECT_EQ(record->LocalSupply, c.LocalAfter) << c.Amount;
        EXPECT_EQ(record->SupplyLevel, c.LevelAfter) << c.Amount;
    }
    Commons->Get(3)->SetSupplyStock(40);
    USettings::rulSupply = 2;
    EXPECT_EQ(record->GetAvailableSupply(), 0); // no structure
    PlaceStructure(Human, 3, DepotDef, 1);
    EXPECT_EQ(record->GetAvailableSupply(), 40);
    USettings::rulSupply = 0;
    EXPECT_EQ(record->GetAvailableSupply(), 0);
}

// The stacks' need of 10 counts twice and three quarters of the structures' want of 8 are held
// back, so supply comes to 40 - 20 - 6 = 14. Ammunition adds 5 and power 0, which makes the total
// of 19.
TEST_F(RegionSupplyTest, NetStockWeighsStacksTwiceAndWantsThreeQuarters) {
    TRegion* record = Record(3);
    TRegionCmn* common = Commons->Get(3);
    common->SetSupplyStock(40);
    common->SetAmmoStock(5);
    StackOf(Human, 3, {RationsColumn}); // uses 10 supply
    EXPECT_EQ(record->GetGroupsSupplyNeed(0), 10);
    EXPECT_EQ(record->GetNetStock(0), -20); // no structure of the record: no stock
    EXPECT_TRUE(record->HasNoNetStock());
    // The mill is not exclusive, yet holding it is enough for the record to count the region's
    // stock of 40.
    PlaceStructure(Human, 3, MillDef, 2); // wants 4 x 2
    EXPECT_EQ(record->GetNetStock(0), 40 - 20 - 6);
    EXPECT_EQ(record->GetNetStock(1), 5);
    EXPECT_EQ(record->GetNetStock(2), 0);
    EXPECT_EQ(record->GetTotalNetStock(), 19);
    EXPECT_FALSE(record->HasNoNetStock());
}

TEST_F(RegionSupplyTest, StocksTheRecordMayDrawOn) {
    TRegion* own = Record(3);
    // Both records share the stocks of one region common, so the differing answers below come from
    // who holds the depot.
    TRegion* other = Computer->GetRegions().Fetch(3, true);
    TRegionCmn* common = Commons->Get(3);
    PlaceStructure(Human, 3, DepotDef, 1);
    EXPECT_FALSE(own->HasAnyStock(false)); // no stock yet
    common->SetPowerStock(1);
    EXPECT_TRUE(own->HasAnyStock(false));
    EXPECT_FALSE(own->HasSupplyStock(false));
    common->SetSupplyStock(3);
    EXPECT_TRUE(own->HasSupplyStock(true));   // its own depot
    EXPECT_FALSE(other->HasAnyStock(false));  // holds no structure
    EXPECT_FALSE(other->HasSupplyStock(true)); // the depot's owner gives it no supply
    EXPECT_TRUE(own->HasAmmoResupplyStructure());
    EXPECT_FALSE(other->HasAmmoResupplyStructure());
    EXPECT_TRUE(own->IsSupplyDistributor()); // the depot reaches its sending level
    EXPECT_FALSE(Record(4)->IsSupplyDistributor()); // no structure there
}

// Each step keeps the exclusions made before it. Once region 4 is besieged, region 2 is the one
// left at 100; once that is blocked, regions 1 and 5 tie at 200 and the later one, 5, is returned.
// Reordering the steps changes the expected UIDs.
TEST_F(RegionSupplyTest, NearestSupplyRegion) {
    // Centres 100 map units apart: from region 3, regions 2 and 4 lie at
    // 100, regions 1 and 5 at 200.
    TRegion* here = Record(3);
    for (int32_t region : {1, 2, 4, 5}) Record(region);
    // A null result is turned into -1, which is no region's UID here, so one comparison covers
    // both outcomes.
    const auto nearest = [here](int32_t mode, const std::vector<int32_t>& uids) {
        TIntList list;
        for (int32_t uid : uids) list.AddValue(uid);
        const TRegion* found = here->GetNearestSupplyRegion(mode, list);
        return found ? found->UID : -1;
    };
    EXPECT_EQ(nearest(1, {}), -1);
    EXPECT_EQ(nearest(1, {0, 7}), -1); // no record there
    EXPECT_EQ(nearest(1, {1, 2, 4, 5}), 4); // the later of two at equal distance
    Human->GetRegions().Fetch(4, false)->Besieged = true;
    EXPECT_EQ(nearest(1, {1, 2, 4, 5}), 2);
    Commons->Get(2)->BlockState = 2;
    EXPECT_EQ(nearest(1, {1, 2, 4, 5}), 5);
    // By sea: region 3 has no sea access, so no harbour counts.
    Human->GetRegions().Fetch(5, false)->HarborOperating = true;
    EXPECT_EQ(nearest(2, {1, 2, 4, 5}), -1);
}

} // namespace
