// A faction's structure step, trade lists, reach of trade areas, blockade
// percentage and tax yields, over the trade tests' world: Avalon holds a
// capital city (level 3, a collection point) in region 0.
#include "turn/TradeWorldTest.h"

#include "database/UStrucDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t CityDef = 0, FarmDef = 1, MineDef = 2, MillDef = 3;
constexpr int32_t Ore = 5;

class FactionTradeEconomyTest : public TradeWorldTest {
protected:
    void SetUp() override {
        TradeWorldTest::SetUp();
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = City\r\nKind = 2\r\nz = 1\r\n",
            "Name = Farm\r\nKind = 4\r\nz = 1\r\nIsExclusive = 0\r\nOut_Goods0 = 22|1000\r\n",
            "Name = Mine\r\nKind = 4\r\nz = 1\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\nResourceNeed = 5\r\nOut_Goods0 = 23|100\r\n",
            "Name = Mill\r\nKind = 4\r\nz = 1\r\nIsExclusive = 0\r\nInp_Capital = 50\r\nOut_Goods0 = 22|1000\r\n",
        });
        for (int32_t r = 0; r < 6; ++r) Avalon->GetRegions().Fetch(r, true)->SetControl(100);
        PlaceStructure(Avalon, 0, CityDef, 3);
        Avalon->Capitals.Add(0, 1);
        Avalon->NationalRgns.AddValue(0);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        ASSERT_TRUE(Avalon->CalcAllTradeAlgorithms());
        ClearLog();
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        USettings::rulDiplomacyMode = SavedDiplomacy;
        TradeWorldTest::TearDown();
    }
    TStructure* Working(int32_t region, int32_t def) {
        TStructure* structure = PlaceStructure(Avalon, region, def, 1);
        structure->Active = 1;
        return structure;
    }
    TEcoResources Production;
    std::unique_ptr<TStrucDefs> StrucDefs;
    int32_t SavedDiplomacy = USettings::rulDiplomacyMode;
};

} // namespace

// ---- Structure step ------------------------------------------------------------------------------

TEST_F(FactionTradeEconomyTest, ABesiegedRegionNeitherPaysNorProduces) {
    TStructure* farm = Working(0, FarmDef);
    farm->Working = 1;
    Avalon->GetRegions().Fetch(0, false)->Besieged = true;
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(Production.Count(), 0);
    EXPECT_EQ(farm->Working, 0);
    EXPECT_TRUE(HostLogHas("besieged, no structure upkeep&production."));

    Avalon->GetRegions().Fetch(0, false)->Besieged = false;
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(farm->Working, 1);
    ASSERT_EQ(Production.Count(), 1);
    EXPECT_EQ(Production.Get(0)->Quantity, farm->GetOutputList().GetValue(Grain));
    EXPECT_EQ(Production.Get(0)->FactionUID, Avalon->UID);
    EXPECT_EQ(Production.Get(0)->Price, 4);
}

TEST_F(FactionTradeEconomyTest, CapitalIsInjectedOnceForAStructureShortOfInputs) {
    TStructure* mill = Working(0, MillDef);
    const int32_t input = mill->GetInputList().GetValue(Capital);
    const int32_t injection = Avalon->GetStockLimitBase();
    ASSERT_GT(input, 0);
    ASSERT_LT(input, injection);
    Avalon->SetInflation(2);
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(Avalon->GetCapitalStock(), injection - input);
    EXPECT_EQ(Avalon->GetInflation(), 3);
    EXPECT_TRUE(HasMessage(Avalon, "strInflationForCapital|" + std::to_string(injection) + "|"));
    EXPECT_EQ(mill->Working, 1);
    ASSERT_EQ(Production.Count(), 1);
    EXPECT_EQ(Production.Get(0)->Quantity, mill->GetOutputList().GetValue(Grain));

    // When the injection does not cover it, nothing is kept and nothing told.
    Avalon->GetGameEvents().Clear();
    StrucDefs->Get(MillDef)->Production[astCapital] = 50 * injection;
    Avalon->SetCapitalStock(0);
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(Avalon->GetCapitalStock(), 0);
    EXPECT_EQ(Avalon->GetInflation(), 3);
    EXPECT_EQ(mill->Working, 0);
    EXPECT_EQ(Production.Count(), 0);
    EXPECT_TRUE(Messages(Avalon).empty());
}

TEST_F(FactionTradeEconomyTest, StructuresSharingTooFewResourcePlacesStop) {
    for (int32_t places : {1, 2}) {
        TRegion* record = Avalon->GetRegions().Fetch(1, false);
        while (record->GetStructures().Count() > 0) record->RemoveStructure(record->GetStructures().Get(0));
        TStructure* first = Working(1, MineDef);
        TStructure* second = Working(1, MineDef);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        Game->RegionCmns()->Get(1)->DiscoveredResources.Clear();
        Game->RegionCmns()->Get(1)->DiscoveredResources.Add(Ore, places);
        Avalon->GetGameEvents().Clear();
        Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
        int32_t stops = 0;
        for (const std::string& m : Messages(Avalon)) stops += m == "strStrucNoNaturalResource|Mine|R1|";
        EXPECT_EQ(stops, places == 1 ? 2 : 0) << places;
        EXPECT_EQ(first->IsActive(), places == 2) << places;
        EXPECT_EQ(second->IsActive(), places == 2) << places;
    }
}

TEST_F(FactionTradeEconomyTest, ACityNeverStopsWhereAProductionSiteWould) {
    // Region 5 lies far from any collection point and, with no state
    // computed, outside any linked trade area.
    Avalon->TradeAreaStates.Clear();
    TStructure* city = Working(5, CityDef);
    TStructure* mill = Working(5, MillDef);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    Avalon->CalcStructuresUpkeepAndProduction(Production, -1, true);
    EXPECT_TRUE(city->IsActive());
    EXPECT_EQ(city->Working, 1);
    EXPECT_FALSE(mill->IsActive());
    EXPECT_TRUE(HostLogHas("is isolated Trade area deactivated."));
    // Restored and asked again with a state, the mill misses its collection point.
    mill->Active = 1;
    Avalon->TradeAreaStates.UpdateValue(AreaUID, 3, false, false);
    Avalon->CalcStructuresUpkeepAndProduction(Production, -1, true);
    EXPECT_FALSE(mill->IsActive());
    EXPECT_TRUE(HostLogHas("not nearby a CP, deactivated."));
    EXPECT_EQ(city->Working, 1);
}

// ---- Trade areas and lists -----------------------------------------------------------------------

TEST_F(FactionTradeEconomyTest, TradeAreaStatesAndReach) {
    EXPECT_EQ(Avalon->GetTradeAreaState(AreaUID), 3); // national, a collection point
    EXPECT_EQ(Borea->GetTradeAreaState(AreaUID), -1);
    EXPECT_TRUE(Trade->IsReachableBy(*Avalon));
    EXPECT_FALSE(Trade->IsReachableBy(*Borea)); // no capital
    std::vector<TFaction*> members;
    Trade->GetMemberFactions(members, true);
    EXPECT_EQ(members, (std::vector<TFaction*>{Avalon}));
    // Commerce ships in the MTB region make the area reachable.
    Ships(Borea, SeaRegion, 1);
    EXPECT_TRUE(Trade->IsReachableBy(*Borea));
    EXPECT_FALSE(Borea->ChangeResourceBought(99, Grain, 10, -1, false)); // no such trade area
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("Erroneous logic for faction"), std::string::npos);
    EXPECT_TRUE(Borea->ChangeResourceBought(AreaUID, Grain, 10, -1, false));
    ASSERT_EQ(Borea->BuyRequests.Count(), 1);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Price, 4);
}

TEST_F(FactionTradeEconomyTest, TurnUpkeepOfOffersAndRequests) {
    Avalon->TradeCapitalRgn = Avalon->GetRegions().Fetch(0, false);
    Borea->TradeCapitalRgn = Borea->GetRegions().Fetch(2, true);
    Entry(Avalon->ProductionList, Avalon, Grain, 30, 4);
    Entry(Avalon->SellOffers, Avalon, Grain, 40, 4);  // held to the 30 produced
    Entry(Avalon->SellOffers, Avalon, Cloth, 10, 8);  // nothing produced: removed
    Entry(Borea->BuyRequests, Borea, Grain, 50, 3);   // lowered to 30
    Entry(Borea->BuyRequests, Borea, Cloth, 5, 8);    // nobody offers: dropped
    Avalon->CheckTradeLists(true, true, false);
    Borea->CheckTradeLists(false, true, false);
    ASSERT_EQ(Avalon->SellOffers.Count(), 1);
    EXPECT_EQ(Avalon->SellOffers.Get(0)->Quantity, 30);
    ASSERT_EQ(Borea->BuyRequests.Count(), 1);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Quantity, 30);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Price, 4); // refreshed
    EXPECT_EQ(Messages(Borea).size(), 2u);
    // A negative change of an absent offer adds nothing; a faction without
    // capital loses its lists.
    EXPECT_TRUE(Avalon->ChangeResourceSold(AreaUID, Cloth, -5, -1, false));
    EXPECT_EQ(Avalon->SellOffers.Count(), 1);
    Borea->TradeCapitalRgn = nullptr;
    Borea->CheckTradeLists(false, false, false);
    EXPECT_EQ(Borea->BuyRequests.Count(), 0);
}

TEST_F(FactionTradeEconomyTest, UnsoldProductionReturnsToStockOnlyFromLinkedAreas) {
    for (auto [state, stock] : {std::pair{3, 12}, std::pair{1, 0}}) {
        Avalon->TradeAreaStates.UpdateValue(AreaUID, state, false, false);
        Avalon->SetResource(Grain, 0);
        Entry(Avalon->ProductionList, Avalon, Grain, 12, 4);
        Avalon->ReturnProductionToStock();
        EXPECT_EQ(Avalon->GetResource(Grain), stock) << state;
        EXPECT_EQ(Avalon->ProductionList.Count(), 0);
    }
}

// ---- Blockade and taxes --------------------------------------------------------------------------

TEST_F(FactionTradeEconomyTest, BlockadePercentageFromHarbourClosures) {
    Avalon->TradeBoxes.Add(SeaRegion, 1);
    struct Case {
        bool Rule;
        int32_t Closure, Percent;
    } const cases[] = {{false, 50, 0}, {true, 50, 50}, {true, 99, 99}, {true, 100, 95}, {true, 140, 95},
                       {true, -20, 0}};
    for (const Case& c : cases) {
        USettings::rulBlockade = c.Rule;
        Avalon->HarborClosures.Clear();
        Avalon->HarborClosures.Add(1, c.Closure); // region 1 has no harbour
        Avalon->CalcBlockadePerc();
        EXPECT_EQ(Avalon->BlockadePerc, c.Percent) << c.Rule << " " << c.Closure;
    }
}

TEST_F(FactionTradeEconomyTest, TaxCeilingsLevelsAndMaritimeYield) {
    Modifiers(Avalon, {{186, 30}, {187, 60}});
    USettings::rulDiplomacyMode = 1; // total war only with a negative relationship
    EXPECT_EQ(Avalon->GetCensusTaxMax(), 30);
    EXPECT_EQ(Avalon->GetIncomeTaxMax(), 0);
    for (auto [rate, level] : {std::pair{10, 0}, std::pair{11, 1}, std::pair{20, 1}, std::pair{21, 2}}) {
        Avalon->SetMinistryAlloc0(rate);
        EXPECT_EQ(Avalon->GetTaxLevel(0), level) << rate;
    }
    Ships(Avalon, SeaRegion, 10);
    Avalon->SetMinistryAlloc5(20);
    EXPECT_EQ(Avalon->GetMaritimeTax(), 2); // [[8 x 20 / 100] x 200 / 200]
}
