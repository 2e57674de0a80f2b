// Loyalty of the regions: changes under the simple and the per-faction
// model, the loyalty won with a captured city, the loyal factions of a
// region, the victory-point regions, a faction's loyalty factor, and the
// bad input of these operations. Over the eight-region line of the stack
// tests (region 6 is water), every region in grand area 2 ("Heartland",
// which lists regions 2, 3 and 4), with the game's loyalty rule on.
#include "forces/LineMapTest.h"

#include "core/UGlobProc.h"
#include "database/UStrucDef.h"
#include "world/PlaceStructure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t CityDef = 0;
constexpr int32_t GrandArea = 2;

class RegionLoyaltyTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Town\r\nKind = 2\r\nMaxLevel = 5\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        TArea* heartland = Areas.Get(GrandArea);
        heartland->Name = "Heartland";
        for (int32_t r : {2, 3, 4}) heartland->AddValue(r);
        for (int32_t r = 0; r < 8; ++r) Regions->Get(r)->GrandArea = GrandArea;
        World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
        Third = World.Factions()->Get(2);
        World.LoyaltyRule = true;
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 0;
        USettings::popDefaultTagLoyalty = "REB";
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = SavedSimple;
        USettings::rulDiplomacyMode = SavedMode;
        USettings::popDefaultTagLoyalty = SavedRebelTag;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }

    TRegionCmns& Cmns() const { return *World.RegionCmns(); }
    TRegion* Record(TFaction* faction, int32_t region) const { return faction->GetRegions().Fetch(region, true); }
    int32_t Loyalty(TFaction* faction, int32_t region) const { return Record(faction, region)->GetLoyalty(); }
    void SetLoyalty(TFaction* faction, int32_t region, int32_t loyalty) const {
        Record(faction, region)->SetLoyalty(loyalty);
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TFaction* Third = nullptr;

private:
    bool SavedSimple = USettings::rulSimpleLoyalty;
    int32_t SavedMode = USettings::rulDiplomacyMode;
    std::string SavedRebelTag = USettings::popDefaultTagLoyalty;
};

TEST_F(RegionLoyaltyTest, SimpleLoyaltyMovesTowardTheFactionsSideAndStopsAtTheEnds) {
    USettings::rulSimpleLoyalty = true;
    Human->LoyaltySide = 0;
    Computer->LoyaltySide = 1;
    Third->LoyaltySide = -1;
    Human->LoyaltyFactors.Add(GrandArea, 50);
    struct Case {
        bool Rule;
        TFaction* Faction;
        int32_t Region, Start, Amount, Expected;
    } const cases[] = {
        {false, Computer, 3, 60, 10, 60}, // the loyalty rule is off
        {true, Computer, 3, 60, 10, 50},  // side 1 pulls toward 0
        {true, Human, 3, 60, 50, 85},     // side 0 pushes toward 100 by half (factor 50)
        {true, Human, 3, 60, 100, 100},   // stops at 100
        {true, Computer, 3, 20, 30, 0},   // stops at 0
        {true, Third, 3, 60, 10, 60},     // a faction of neither side
        {true, Computer, 3, -1, 10, -1},  // a region without loyalty
        {true, Computer, 6, 60, 10, 60},  // water
        {true, Computer, 3, 60, 0, 60},   // nothing to change
    };
    for (const Case& c : cases) {
        World.LoyaltyRule = c.Rule;
        TRegionCmn* common = Cmns().Get(c.Region);
        common->SetLoyalty(c.Start);
        Cmns().ChangeLoyalty(c.Faction, c.Region, c.Amount, true);
        EXPECT_EQ(common->GetLoyalty(), c.Expected) << c.Start << " " << c.Amount;
    }
    EXPECT_EQ(Human->GetLoyaltyFactor(3), 50);
    EXPECT_EQ(Computer->GetLoyaltyFactor(3), 100); // no factor for the area
    Regions->Get(3)->GrandArea = -1;
    EXPECT_EQ(Human->GetLoyaltyFactor(3), 100); // no grand area
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionLoyaltyTest, PerFactionLoyaltyIsTakenFromAFactionLoyalThere) {
    SetLoyalty(Human, 3, 30);
    SetLoyalty(Computer, 3, 20);
    SetLoyalty(Third, 3, 0);
    Cmns().BaseUpdates();
    // Only the loyal one can be drawn.
    EXPECT_EQ(Cmns().PickRandomFactionByLoyalty(3, Human->UID), Computer);
    Cmns().ChangeLoyalty(Human, 3, 10, false);
    EXPECT_EQ(Loyalty(Human, 3), 40);
    EXPECT_EQ(Loyalty(Computer, 3), 10);
    EXPECT_EQ(Loyalty(Third, 3), 0);
    EXPECT_EQ(Cmns().GetRegionInfos(3, Human)->Loyalty, 40); // the region was refreshed
    // A gain that stops at 100 takes only what was gained.
    Cmns().ChangeLoyalty(Human, 3, 70, false);
    EXPECT_EQ(Loyalty(Human, 3), 100);
    EXPECT_EQ(Loyalty(Computer, 3), 0);
    // Nobody loyal left: nobody to draw.
    EXPECT_EQ(Cmns().PickRandomFactionByLoyalty(3, Human->UID), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionLoyaltyTest, OnlyWhenLoyalLeavesARecordAtZeroButRefreshesTheRegion) {
    SetLoyalty(Human, 3, 0);
    SetLoyalty(Computer, 3, 20);
    Cmns().BaseUpdates();
    SetLoyalty(Computer, 3, 25); // not yet in the presence record
    Cmns().ChangeLoyalty(Human, 3, 10, true);
    EXPECT_EQ(Loyalty(Human, 3), 0);
    EXPECT_EQ(Cmns().GetRegionInfos(3, Computer)->Loyalty, 25);
    SetLoyalty(Human, 4, -1); // a record without loyalty never changes
    Cmns().ChangeLoyalty(Human, 4, 10, false);
    EXPECT_EQ(Loyalty(Human, 4), -1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionLoyaltyTest, AChangeWithoutFactionIsLoggedOnlyWithFullDebug) {
    for (bool simple : {true, false}) {
        USettings::rulSimpleLoyalty = simple;
        Cmns().Get(3)->SetLoyalty(60);
        USettings::FullDebug = false;
        Cmns().ChangeLoyalty(nullptr, 3, 10, false);
        EXPECT_TRUE(Log().empty());
        USettings::FullDebug = true;
        Cmns().ChangeLoyalty(nullptr, 3, 10, false);
        EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TRegionCmns.ChangeLoyalty", "Unknown faction"})});
        EXPECT_EQ(Cmns().Get(3)->GetLoyalty(), 60);
        ClearLog();
    }
}

// Capture of the city of region 3 (grand area regions 2, 3 and 4; VP
// regions besides it: 5 where the faction is loyal, 0 where it is not).
TEST_F(RegionLoyaltyTest, CapturingACityWinsLoyaltyThereAroundAndPerVictoryPoint) {
    struct Case {
        bool City;
        int32_t VP;
        // Regions 0, 2, 3, 4, 5.
        std::vector<int32_t> Expected;
    } const cases[] = {
        {true, 0, {0, 11, 12, 11, 10}},  // 2 in the city's region, 1 in each neighbour
        {false, 0, {0, 10, 10, 10, 10}}, // no city: nothing
        {false, 2, {0, 12, 16, 12, 14}}, // per point: 2 there, 1 in the area, 2 in the loyal VP regions
        {true, 2, {0, 13, 18, 13, 14}},
    };
    for (const Case& c : cases) {
        for (int32_t r : {2, 3, 4, 5}) SetLoyalty(Human, r, 10);
        SetLoyalty(Human, 0, 0);
        if (TStructure* city = Record(Human, 3)->GetCity()) Record(Human, 3)->RemoveStructure(city);
        if (c.City) PlaceStructure(Human, 3, CityDef, 1);
        Cmns().Get(3)->VP = c.VP;
        Cmns().Get(5)->VP = 1;
        Cmns().Get(0)->VP = 1;
        Cmns().BaseUpdates();
        ClearLog();
        Cmns().LoyaltyOnCaptureCity(Human, 3);
        std::vector<int32_t> loyalties;
        for (int32_t r : {0, 2, 3, 4, 5}) loyalties.push_back(Loyalty(Human, r));
        EXPECT_EQ(loyalties, c.Expected) << c.City << " " << c.VP;
        std::vector<std::string> expectedLog;
        if (c.VP > 0) expectedLog.push_back(Line(0, {"LoyaltyOnCaptureCity", "Region", "R3", "belong to GrandArea", "Heartland"}));
        EXPECT_EQ(Log(), expectedLog);
    }
}

TEST_F(RegionLoyaltyTest, CaptureWithoutRecordOrGrandAreaIsLoggedAndStops) {
    PlaceStructure(Computer, 3, CityDef, 1);
    SetLoyalty(Computer, 3, 10);
    Cmns().LoyaltyOnCaptureCity(Human, 3); // Human has no record of region 3
    Regions->Get(3)->GrandArea = -1;
    Cmns().LoyaltyOnCaptureCity(Computer, 3);
    EXPECT_EQ(Loyalty(Computer, 3), 10);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TRegionCmns.LoyaltyOnCaptureCity", "Unknown region", "3"}),
                         Line(2, {"TAreas.Get", "Out of bounds Area UID", "-1"}),
                         Line(2, {"TRegionCmns.LoyaltyOnCaptureCity", "Unknown GrandArea", "-1"}),
                     }));
    World.LoyaltyRule = false; // nothing at all without the loyalty rule
    ClearLog();
    Cmns().LoyaltyOnCaptureCity(Human, 3);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionLoyaltyTest, LoyalFactionsAndVictoryPointRegionsWithTheirSums) {
    SetLoyalty(Human, 3, 30);
    SetLoyalty(Computer, 3, 0);
    SetLoyalty(Third, 3, 20);
    Cmns().Get(1)->VP = 2;
    Cmns().Get(5)->VP = 3;
    Cmns().BaseUpdates();
    std::vector<TFaction*> loyal{Computer};
    EXPECT_EQ(Cmns().GetLoyaltyList(3, &loyal), 50);
    EXPECT_EQ(loyal, (std::vector<TFaction*>{Human, Third}));
    TIntList vpRegions;
    vpRegions.AddValue(7);
    EXPECT_EQ(Cmns().GetVPRegionsOnMap(&vpRegions), 5);
    EXPECT_EQ(vpRegions.ToFieldText(), "1|5|");
    EXPECT_TRUE(Log().empty());
    // Without a list: logged as critical, 0.
    USettings::FullDebug = true;
    EXPECT_EQ(Cmns().GetLoyaltyList(3, nullptr), 0);
    EXPECT_EQ(Cmns().GetVPRegionsOnMap(nullptr), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TRegionCmns.GetLoyaltyList", "List is not initialized"}),
                         Line(3, {"TRegionCmns.GetVPRegionsOnMap", "uninitialized List"}),
                     }));
}

TEST_F(RegionLoyaltyTest, TheStateEthnicGroupComesFromTheCapitalWithoutADefinitionsOne) {
    EXPECT_EQ(Human->GetStateEthnic(), -1); // no capital
    Human->Capitals.Add(2, 1);
    Human->Capitals.Add(4, 3);
    Human->Capitals.Add(5, 3);
    EXPECT_EQ(Human->GetCapitalRgn(false, false)->UID, 4); // the first of the highest value
    EXPECT_EQ(Human->GetCapitalRgn(true, false), nullptr);  // none has a city
    PlaceStructure(Human, 2, CityDef, 1);
    EXPECT_EQ(Human->GetCapitalRgn(true, false)->UID, 2);
    EXPECT_EQ(Human->GetStateEthnic(), 0); // the capital has no people
    Cmns().Get(4)->Ethnics.Add(9, 70);
    Cmns().Get(4)->Ethnics.Add(8, 30);
    EXPECT_EQ(Human->GetStateEthnic(), 9);
}

} // namespace
