// A faction's structure step, trade lists, reach of trade areas, blockade
// percentage and tax yields, over the trade tests' world: Avalon holds a
// capital city (level 3, a collection point) in region 0.
#include "turn/TradeWorldTest.h"

#include "database/UModel.h"
#include "database/UStrucDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

namespace {

// Builds a small economy around Avalon and runs a faction's turn steps and queries on it one at a
// time, checking the figures, flags, messages and log lines they leave. The fixture places the
// capital, then runs the region updates and the trade calculation, because the tests read the
// trade area state and region records these leave behind. Each test then changes some input, such
// as a structure, a list entry, a rule or a relationship, and calls the step again. Where
// structures are placed after the setup and the result hangs on region data, the test runs the
// region updates once more first. Rules and definitions are static and outlive a test, so the
// fixture puts back those it changes.
constexpr int32_t CityDef = 0, FarmDef = 1, MineDef = 2, MillDef = 3;
// Has to equal the ResourceNeed of the Mine text below, or the places granted in region 1 would be
// for a resource the mines do not use.
constexpr int32_t Ore = 5;

class FactionTradeEconomyTest : public TradeWorldTest {
protected:
    void SetUp() override {
        TradeWorldTest::SetUp();
        // The position of a text in this list is the index its constant stands for, so a new
        // definition goes at the end. Farm and Mill have the same output line and differ in the
        // mill's capital input, which lets one test feed a structure that can run short and
        // another one that cannot.
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = City\r\nKind = 2\r\nz = 1\r\n",
            "Name = Farm\r\nKind = 4\r\nz = 1\r\nIsExclusive = 0\r\nOut_Goods0 = 22|1000\r\n",
            "Name = Mine\r\nKind = 4\r\nz = 1\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\nResourceNeed = 5\r\nOut_Goods0 = 23|100\r\n",
            "Name = Mill\r\nKind = 4\r\nz = 1\r\nIsExclusive = 0\r\nInp_Capital = 50\r\nOut_Goods0 = 22|1000\r\n",
        });
        // Tests later fetch these records with false and use the result unchecked, so the records
        // of regions 0 to 5 must exist from here on.
        for (int32_t r = 0; r < 6; ++r) Avalon->GetRegions().Fetch(r, true)->SetControl(100);
        PlaceStructure(Avalon, 0, CityDef, 3);
        Avalon->Capitals.Add(0, 1);
        Avalon->NationalRgns.AddValue(0);
        // Runs after the city, the capital and the national region are in place, since the trade
        // calculation that follows works from them; the state of 3 checked for Avalon further down
        // comes from this.
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        ASSERT_TRUE(Avalon->CalcAllTradeAlgorithms());
        // Some tests count log lines exactly, so whatever the setup logged has to go.
        ClearLog();
    }
    void TearDown() override {
        // The definitions belong to a member that is destroyed after TearDown, so the static
        // pointer is cleared while they still exist and never dangles.
        UStrucDef::StrucDefs = nullptr;
        USettings::rulDiplomacyMode = SavedDiplomacy;
        USettings::rulSimpleLoyalty = SavedSimpleLoyalty;
        TradeWorldTest::TearDown();
    }
    // Sets Active by hand but leaves Working alone: Active says the structure may run, Working is
    // what the structure step decides.
    TStructure* Working(int32_t region, int32_t def) {
        TStructure* structure = PlaceStructure(Avalon, region, def, 1);
        structure->Active = 1;
        return structure;
    }
    // Reused for several calls within a test. The step starts the list afresh: the capital test
    // passes it in with one entry and gets it back empty.
    TEcoResources Production;
    std::unique_ptr<TStrucDefs> StrucDefs;
    // Avalon and Borea hold the relationship both ways (war below 0).
    void Relation(int32_t value) {
        // In mode 1 no treaty objects count, so hostility between the two rests on the matrix
        // values written below.
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 1;
        TIntSymMatrix& matrix = Game->RelationMatrix;
        // INT32_MIN is the answer for a UID without a column. Adding one just in that case lets a
        // test call this in a loop without doubling columns.
        for (int32_t uid : {int32_t(Avalon->UID), int32_t(Borea->UID)})
            if (matrix.GetValueByUID(uid, uid, INT32_MIN) == INT32_MIN) matrix.AddColumn(uid, 0);
        matrix.SetValueByUID(value, Avalon->UID, Borea->UID);
        matrix.SetValueByUID(value, Borea->UID, Avalon->UID);
    }
    // Read when the fixture object is constructed, before SetUp or a test can change the setting;
    // googletest constructs a new object for each test.
    int32_t SavedDiplomacy = USettings::rulDiplomacyMode;
    bool SavedSimpleLoyalty = USettings::rulSimpleLoyalty;
};

} // namespace

// ---- Structure step ------------------------------------------------------------------------------

TEST_F(FactionTradeEconomyTest, ABesiegedRegionNeitherPaysNorProduces) {
    TStructure* farm = Working(0, FarmDef);
    // Set beforehand so that the 0 expected below proves that the step clears the flag, not that
    // it was never set.
    farm->Working = 1;
    Avalon->GetRegions().Fetch(0, false)->Besieged = true;
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(Production.Count(), 0);
    EXPECT_EQ(farm->Working, 0);
    EXPECT_TRUE(HostLogHas("besieged, no structure upkeep&production."));

    // Lifting the flag is enough: the same farm produces at the next step without new region
    // updates.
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
    // The amount the step adds to the stock when a structure lacks capital. The stock starts at 0,
    // so injection - input is what must remain once the mill has taken its share.
    const int32_t injection = Avalon->GetStockLimitBase();
    ASSERT_GT(input, 0);
    // Keeps the first half on the path where one injection is enough; with a larger input the mill
    // would stop and the figures below would mean nothing.
    ASSERT_LT(input, injection);
    Avalon->SetInflation(2);
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(Avalon->GetCapitalStock(), injection - input);
    // One injection costs one point of inflation, from 2 to 3.
    EXPECT_EQ(Avalon->GetInflation(), 3);
    EXPECT_TRUE(HasMessage(Avalon, "strInflationForCapital|" + std::to_string(injection) + "|"));
    EXPECT_EQ(mill->Working, 1);
    ASSERT_EQ(Production.Count(), 1);
    EXPECT_EQ(Production.Get(0)->Quantity, mill->GetOutputList().GetValue(Grain));

    // When the injection does not cover it, nothing is kept and nothing told.
    Avalon->GetGameEvents().Clear();
    // Raises the need of the mill already standing, since its input is read from the shared
    // definition. The definitions are loaded anew for the next test.
    StrucDefs->Get(MillDef)->Production[astCapital] = 50 * injection;
    // Removes what was left of the first injection, so the second step again starts from nothing.
    Avalon->SetCapitalStock(0);
    Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
    EXPECT_EQ(Avalon->GetCapitalStock(), 0);
    // Still the 3 of the first half: a failed injection takes back its inflation along with its
    // capital.
    EXPECT_EQ(Avalon->GetInflation(), 3);
    EXPECT_EQ(mill->Working, 0);
    EXPECT_EQ(Production.Count(), 0);
    EXPECT_TRUE(Messages(Avalon).empty());
}

TEST_F(FactionTradeEconomyTest, StructuresSharingTooFewResourcePlacesStop) {
    for (int32_t places : {1, 2}) {
        // Each pass starts with an empty region, otherwise the second would have four mines
        // sharing two places.
        TRegion* record = Avalon->GetRegions().Fetch(1, false);
        while (record->GetStructures().Count() > 0) record->RemoveStructure(record->GetStructures().Get(0));
        TStructure* first = Working(1, MineDef);
        TStructure* second = Working(1, MineDef);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
        Game->RegionCmns()->Get(1)->DiscoveredResources.Clear();
        // Set after the region updates, so that the step sees exactly this number of places.
        Game->RegionCmns()->Get(1)->DiscoveredResources.Add(Ore, places);
        Avalon->GetGameEvents().Clear();
        Avalon->CalcStructuresUpkeepAndProduction(Production, AreaUID, true);
        int32_t stops = 0;
        // Each match adds 1. With one place for two mines both report a stop, and neither keeps
        // the place; with two places neither does.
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
    // City and mill stand in the same region under the same conditions, so the different outcome
    // comes from the kind of structure alone.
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
    // State 3 gets the mill past the isolation check, so this time it is stopped by the next one,
    // the distance to a collection point. Active had to be set again because the first step
    // cleared it.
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
    // Exactly one line: the reach queries above must log nothing, and the refused purchase logs
    // once.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_NE(Log()[0].find("Erroneous logic for faction"), std::string::npos);
    EXPECT_TRUE(Borea->ChangeResourceBought(AreaUID, Grain, 10, -1, false));
    ASSERT_EQ(Borea->BuyRequests.Count(), 1);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Price, 4);
}

TEST_F(FactionTradeEconomyTest, TurnUpkeepOfOffersAndRequests) {
    // Both need a trade capital, or the check would empty their lists as it does to Borea at the
    // end.
    Avalon->TradeCapitalRgn = Avalon->GetRegions().Fetch(0, false);
    Borea->TradeCapitalRgn = Borea->GetRegions().Fetch(2, true);
    Entry(Avalon->ProductionList, Avalon, Grain, 30, 4);
    Entry(Avalon->SellOffers, Avalon, Grain, 40, 4);  // held to the 30 produced
    Entry(Avalon->SellOffers, Avalon, Cloth, 10, 8);  // nothing produced: removed
    Entry(Borea->BuyRequests, Borea, Grain, 50, 3);   // lowered to 30
    Entry(Borea->BuyRequests, Borea, Cloth, 5, 8);    // nobody offers: dropped
    // Avalon goes first so that its offer is already cut from 40 to 30 when Borea's request for 50
    // is measured against it.
    Avalon->CheckTradeLists(true, true, false);
    Borea->CheckTradeLists(false, true, false);
    ASSERT_EQ(Avalon->SellOffers.Count(), 1);
    EXPECT_EQ(Avalon->SellOffers.Get(0)->Quantity, 30);
    ASSERT_EQ(Borea->BuyRequests.Count(), 1);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Quantity, 30);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Price, 4); // refreshed
    // Two requests were touched, the grain lowered and the cloth dropped, and Borea is told twice.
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
        // Back to 0 in each pass; otherwise the 12 returned under state 3 would still be there
        // when state 1 is checked.
        Avalon->SetResource(Grain, 0);
        Entry(Avalon->ProductionList, Avalon, Grain, 12, 4);
        Avalon->ReturnProductionToStock();
        EXPECT_EQ(Avalon->GetResource(Grain), stock) << state;
        // The list is emptied in both cases, so under state 1 the 12 units are gone and not kept
        // for a later turn.
        EXPECT_EQ(Avalon->ProductionList.Count(), 0);
    }
}

// ---- Blockade and taxes --------------------------------------------------------------------------

TEST_F(FactionTradeEconomyTest, BlockadePercentageFromHarbourClosures) {
    Avalon->TradeBoxes.Add(SeaRegion, 1);
    struct Case {
        bool Rule;
        // A closure below 100 is taken as it is, even 99, while 100 and 140 both give 95. A
        // negative one gives 0, and with the rule off the closure does not count.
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
    // The income ceiling stays 0 in spite of the modifiers, since no total war is on.
    EXPECT_EQ(Avalon->GetIncomeTaxMax(), 0);
    // The rates sit on both sides of each step: a level ends on a full ten and the next begins one
    // above. In whole numbers (rate - 1) / 10 gives all four, for instance 20 gives 1 and 21 gives
    // 2.
    for (auto [rate, level] : {std::pair{10, 0}, std::pair{11, 1}, std::pair{20, 1}, std::pair{21, 2}}) {
        Avalon->SetMinistryAlloc0(rate);
        EXPECT_EQ(Avalon->GetTaxLevel(0), level) << rate;
    }
    Ships(Avalon, SeaRegion, 10);
    Avalon->SetMinistryAlloc5(20);
    // The inner bracket is rounded, not cut: 8 x 20 / 100 = 1.6 becomes 2, and the factor 200 /
    // 200 leaves it there.
    EXPECT_EQ(Avalon->GetMaritimeTax(), 2); // [[8 x 20 / 100] x 200 / 200]
}

// ---- Reach through another nation's capital, blockade strength, yields --------------------------

TEST_F(FactionTradeEconomyTest, AnAreaIsReachedThroughTheShipsOfTheNationWhoseCapitalLiesThere) {
    // Borea has no national trade area; its capital city lies in region 2,
    // in Avalon's trade area, where Avalon keeps its capital.
    struct Case {
        const char* Name;
        bool BoreaCapital;
        int32_t AvalonShips, AvalonKind;
        bool Reachable;
    } const cases[] = {
        {"no capital of its own", false, 2, 0, false},
        {"the capital nation sails no ship", true, 0, 0, false},
        {"the capital nation's merchantmen carry the trade", true, 2, 0, true},
        {"a capital nation of another kind", true, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Borea->Capitals.Clear();
        if (c.BoreaCapital) {
            // The city stays in region 2 from one case to the next, while the capital entry is
            // cleared and added again, so it is placed once.
            if (!Borea->GetRegions().Fetch(2, true)->GetCity()) PlaceStructure(Borea, 2, CityDef, 1);
            Borea->Capitals.Add(2, 1);
        }
        TGroup* fleet = c.AvalonShips > 0 ? Ships(Avalon, SeaRegion, c.AvalonShips) : nullptr;
        Avalon->SetKind(c.AvalonKind);
        EXPECT_EQ(Trade->IsReachableBy(*Borea), c.Reachable);
        // A faction's own reach never depends on itself as capital nation.
        EXPECT_TRUE(Trade->IsReachableBy(*Avalon));
        // The fleet must not reach the next case, where its ships would be added to that case's
        // own number.
        if (fleet) Avalon->KillGroup(fleet, false);
    }
}

TEST_F(FactionTradeEconomyTest, EnemyWarshipsInTheTradeBoxesMakeTheBlockade) {
    // Put back by hand on the last line. The checks in between are EXPECTs, which do not leave the
    // test early, so that line is reached even when one fails.
    const int32_t savedHandling = USettings::OMBHandling;
    USettings::rulBlockade = true;
    // Each merchantman of the fixture counts 30 of blockade strength here.
    const_cast<TModel*>(UModels::Models->Get(ShipModel))->Blockade = 30;
    struct Case {
        const char* Name;
        std::vector<int32_t> Boxes;
        int32_t Relation, Handling, Percent;
    } const cases[] = {
        // 90 ^ 0.6 = 14.9
        {"one box", {SeaRegion}, -50, 0, 15},
        // (90 / 1 + 2 x 0) / 3 = 30, 30 ^ 0.6 = 7.7
        {"two boxes, one empty", {SeaRegion, 7}, -50, 0, 8},
        // 45 ^ 0.6 = 9.8
        {"half strength under OMB handling 3", {SeaRegion}, -50, 3, 10},
        {"no enemy", {SeaRegion}, 10, 0, 0},
    };
    // Three ships at 30 each make the 90 the cases start from; handling 3 halves it to 45. The
    // fleet stays for all cases, and the relationship decides whether it counts as an enemy.
    TGroup* fleet = Ships(Borea, SeaRegion, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Avalon->TradeBoxes.Clear();
        for (int32_t box : c.Boxes) Avalon->TradeBoxes.Add(box, 1);
        Relation(c.Relation);
        USettings::OMBHandling = c.Handling;
        Avalon->CalcBlockadePerc();
        EXPECT_EQ(Avalon->BlockadePerc, c.Percent);
    }
    Borea->KillGroup(fleet, false);
    USettings::OMBHandling = savedHandling;
}

TEST_F(FactionTradeEconomyTest, PopulationTaxesAndForeignInvestments) {
    // Avalon's capital region: 10,000 peasants and 2,000 workers, 60 % held;
    // region 1 a colony of 5,000 peasants, fully held.
    TRegionCmns& commons = *Game->RegionCmns();
    commons.Get(0)->SetPopPeasants(10000);
    commons.Get(0)->SetPopWorkers(2000);
    commons.Get(1)->SetPopPeasants(5000);
    // Lowers the 100 given in the setup. Only the part held is taxed: 10,000 x 60 % = 6 thousand
    // peasants and 2,000 x 60 % = 1.2 thousand workers, the 6 and 1.2 of the sum below.
    Avalon->GetRegions().Fetch(0, false)->SetControl(60);
    Avalon->GetRegions().Fetch(0, false)->SetColonialStatus(6);
    Avalon->GetRegions().Fetch(1, false)->SetColonialStatus(2);
    Modifiers(Avalon, {{175, 5}, {176, 10}, {181, 3}});
    // Started at -1 so that the zeros expected before a rate is set show that the call writes all
    // four values.
    int32_t censusN = -1, censusC = -1, incomeN = -1, incomeC = -1;
    Avalon->GetPopulationTaxes(censusN, censusC, incomeN, incomeC);
    EXPECT_EQ(std::vector<int32_t>({censusN, censusC, incomeN, incomeC}), std::vector<int32_t>({0, 0, 0, 0}));
    Avalon->SetMinistryAlloc0(20);
    Avalon->GetPopulationTaxes(censusN, censusC, incomeN, incomeC);
    // National: [5 x 0.2 x 6] + [10 x 0.2 x 1.2] = 6 + 2; colonial: [3 x 0.2 x 5] = 3.
    EXPECT_EQ(std::vector<int32_t>({censusN, censusC, incomeN, incomeC}), std::vector<int32_t>({8, 3, 0, 0}));

    // A farm of Borea in Avalon's capital region: its output at the market
    // price is a foreign investment while Borea is not hostile.
    Relation(0);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    // Starts as a real faction so that the null expected below proves the call resets it when
    // there is no investor.
    TFaction* investor = Avalon;
    EXPECT_EQ(Avalon->GetForeignInvestments(investor), 0);
    EXPECT_EQ(investor, nullptr);
    TStructure* farm = PlaceStructure(Borea, 0, FarmDef, 1);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    // Borea's farm must not change who owns the region, or its output would no longer be an
    // investment in Avalon's land.
    ASSERT_EQ(commons.Get(0)->Owner, Avalon);
    const int32_t value = Eco->GetListValue(farm->GetOutputList());
    ASSERT_GT(value, 0);
    // A relationship of 0 is still enough for the full value; at -1 both the value and the
    // investor are gone.
    for (auto [relation, expected] : {std::pair{0, value}, std::pair{-1, 0}}) {
        Relation(relation);
        EXPECT_EQ(Avalon->GetForeignInvestments(investor), expected) << relation;
        EXPECT_EQ(investor, expected > 0 ? Borea : nullptr) << relation;
    }
}

TEST_F(FactionTradeEconomyTest, ProductionSitesEconomicsAreOutputsLessInputsWithTheStock) {
    // Neither structure has been through the structure step: being active is enough to enter these
    // figures.
    TStructure* farm = Working(0, FarmDef);
    TStructure* mill = Working(0, MillDef);
    Avalon->SetCapitalStock(500);
    Avalon->SetResource(Grain, 40);
    TDoubleList inputs, outputs, net;
    Avalon->GetProdSitesEconomics(inputs, outputs, net, false);
    const int32_t milled = mill->GetOutputList().GetValue(Grain);
    const int32_t farmed = farm->GetOutputList().GetValue(Grain);
    ASSERT_GT(milled + farmed, 0);
    EXPECT_EQ(inputs.GetValue(Capital), mill->GetInputList().GetValue(Capital));
    EXPECT_EQ(outputs.GetValue(Grain), milled + farmed);
    EXPECT_EQ(net.GetValue(Grain), milled + farmed);
    // Capital is used but not produced here, so its net is the mill's input with the sign turned.
    EXPECT_EQ(net.GetValue(Capital), -inputs.GetValue(Capital));
    // The same lists go in again, and the net grain rises by the stock of 40 alone, so the earlier
    // figures are not added up.
    Avalon->GetProdSitesEconomics(inputs, outputs, net, true);
    EXPECT_EQ(net.GetValue(Grain), milled + farmed + 40);
    EXPECT_EQ(net.GetValue(Capital), 500 - inputs.GetValue(Capital));
}
