// The phases of the advanced economy over the trade tests' world: the
// structure phase, the market between the factions, the transport fees and
// the population taxes.
#include "turn/TradeWorldTest.h"

#include "database/UStrucDef.h"
#include "platform/UPlatDialogs.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TradePhasesTest : public TradeWorldTest {
protected:
    // Avalon sells, Borea buys, both members of the trade area (state 3).
    void SetUp() override {
        TradeWorldTest::SetUp();
        Trader(Avalon, 0, 3);
        Trader(Borea, 2, 3);
        Borea->SetCapitalStock(1000);
        Avalon->SetCapitalStock(1000);
    }
    void TearDown() override {
        UStrucDef::StrucDefs = nullptr;
        TradeWorldTest::TearDown();
    }
    // Avalon offers and produced the quantity of grain at price 4.
    TEcoResourceInfos* Offer(int32_t quantity) {
        Entry(Avalon->ProductionList, Avalon, Grain, quantity, 4);
        return Entry(Avalon->SellOffers, Avalon, Grain, quantity, 4);
    }
    std::vector<std::string> Bought(TFaction* faction) {
        std::vector<std::string> out;
        for (const std::string& m : Messages(faction))
            if (m.rfind("165|", 0) == 0) out.push_back(m);
        return out;
    }
};

} // namespace

// ---- Gates ---------------------------------------------------------------------------------------

TEST_F(TradePhasesTest, PhasesRunOnlyUnderTheirModes) {
    Offer(30);
    Entry(Borea->BuyRequests, Borea, Grain, 30, 4);
    for (auto [economy, commerce] : {std::pair{1, 2}, std::pair{2, 1}}) {
        USettings::rulEconomyMode = economy;
        USettings::rulCommerceMode = commerce;
        ClearHostLog();
        EXPECT_TRUE(Game->Host()->CheckResourcesTransactions());
        EXPECT_TRUE(HostLog().empty()) << economy << commerce;
        EXPECT_EQ(Borea->GetCapitalStock(), 1000);
        EXPECT_EQ(Avalon->SellOffers.Count(), 1);
        EXPECT_TRUE(Game->Host()->CheckOthersTaxes()); // needs the commerce and social modes
        EXPECT_EQ(HostLogHas("CheckOthersTaxes"), commerce == 2) << economy << commerce;
    }
    // The structure phase asks for the economy mode only.
    USettings::rulEconomyMode = 2;
    USettings::rulCommerceMode = 1;
    ClearHostLog();
    EXPECT_TRUE(Game->Host()->CheckStructureProductions());
    EXPECT_TRUE(HostLogHas("Starting CheckStructureProductions"));
    EXPECT_TRUE(HostLogHas("Ending CheckStructureProductions"));
    USettings::rulEconomyMode = 1;
    ClearHostLog();
    EXPECT_TRUE(Game->Host()->CheckStructureProductions());
    EXPECT_TRUE(Game->Host()->CheckTransportFees());
    EXPECT_TRUE(HostLog().empty());
}

// ---- The market ----------------------------------------------------------------------------------

TEST_F(TradePhasesTest, OfferWeightsByPriceQuantityAndSellerOpenness) {
    TEcoResourceInfos* offer = Offer(30);
    struct Case {
        int32_t Price, Modifier80, Weight;
    } const cases[] = {
        {4, 0, 106},  // 100 + min(100, 6)
        {8, 0, 31},   // 25 + min(25, 6)
        {4, 60, 212}, // openness 160: [1.6] = 2
        {4, -50, 1},  // openness 50: [0.5] = 0, at least 1
    };
    for (const Case& c : cases) {
        Modifiers(Avalon, {{80, c.Modifier80}});
        offer->Price = c.Price;
        EXPECT_EQ(TEcoModule::GetOfferWeight(*offer, 4), c.Weight) << c.Price << " " << c.Modifier80;
    }
}

TEST_F(TradePhasesTest, OneOfferSoldInBatchesWithPaymentsMessagesAndHistory) {
    Offer(70);
    Entry(Borea->BuyRequests, Borea, Grain, 100, 4);
    ASSERT_TRUE(Game->Host()->CheckResourcesTransactions());

    EXPECT_EQ(Bought(Borea), (std::vector<std::string>{"165|25|22|100", "165|25|22|100", "165|20|22|80"}));
    EXPECT_EQ(Borea->GetCapitalStock(), 1000 - 280);
    EXPECT_EQ(Avalon->GetCapitalStock(), 1000 + 280);
    EXPECT_EQ(Borea->GetResource(Grain), 70);
    EXPECT_EQ(HistoryOf(Borea, 172), 70);
    EXPECT_EQ(HistoryOf(Avalon, 172), -70);
    EXPECT_TRUE(HasMessage(Borea, "strAllTransactionsBuy|70|280|"));
    EXPECT_TRUE(HasMessage(Avalon, "strAllTransactionsSell|70|280|"));
    EXPECT_EQ(HistoryOf(Borea, 1022), 70);
    EXPECT_EQ(HistoryOf(Borea, 1023), 280);
    EXPECT_EQ(HistoryOf(Avalon, 1024), 70);
    EXPECT_EQ(HistoryOf(Avalon, 1025), 280);
    EXPECT_FALSE(HasMessage(Avalon, "strAllTransactionsBuy"));
    // The standing request stands again, a turn shorter, held to the 70
    // still offered.
    ASSERT_EQ(Borea->BuyRequests.Count(), 1);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->Quantity, 70);
    EXPECT_EQ(Borea->BuyRequests.Get(0)->TurnsLeft, 9998);
    EXPECT_TRUE(Avalon->ProductionList.Count() == 0);
    EXPECT_TRUE(HostLogHas("Transaction Area"));
    EXPECT_TRUE(HostLogHas("Ending CheckResourcesTransactions"));
    EXPECT_FALSE(HostLogHas("Starting CheckResourcesTransactions"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(TradePhasesTest, BuyersThatCannotTakeTheBatch) {
    // A faction never buys its own offer; nobody else asks: the offer is
    // dropped for the turn.
    Offer(30);
    Entry(Avalon->BuyRequests, Avalon, Grain, 30, 4);
    ASSERT_TRUE(Game->Host()->CheckResourcesTransactions());
    EXPECT_TRUE(Bought(Avalon).empty());
    EXPECT_EQ(Avalon->GetCapitalStock(), 1000);

    // A buyer with 99 capital cannot pay 25 at 4.
    Avalon->BuyRequests.Clear();
    Avalon->SellOffers.Clear();
    Offer(30);
    Entry(Borea->BuyRequests, Borea, Grain, 30, 4);
    Borea->SetCapitalStock(99);
    ASSERT_TRUE(Game->Host()->CheckResourcesTransactions());
    EXPECT_TRUE(Bought(Borea).empty());
    EXPECT_EQ(Borea->GetCapitalStock(), 99);
    EXPECT_EQ(Borea->GetResource(Grain), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TradePhasesTest, APremiumRequestPaysAQuarterMore) {
    Offer(10);
    Entry(Borea->BuyRequests, Borea, Grain, 10, 3)->Premium = true;
    ASSERT_TRUE(Game->Host()->CheckResourcesTransactions());
    EXPECT_EQ(Bought(Borea), (std::vector<std::string>{"165|10|22|40"})); // [3.75] = 4 a unit
    EXPECT_EQ(Borea->GetCapitalStock(), 960);
}

TEST_F(TradePhasesTest, DeliveryComesOutOfTheSellersProductionAndTheRestReturnsToStock) {
    // Offered 20 of which 50 were produced: 20 sold, 30 back in stock; the
    // victory points produced are counted as this production's.
    Entry(Avalon->ProductionList, Avalon, Grain, 50, 4);
    Entry(Avalon->SellOffers, Avalon, Grain, 20, 4);
    Entry(Avalon->ProductionList, Avalon, VP, 7, 0);
    Entry(Borea->BuyRequests, Borea, Grain, 20, 4);
    ASSERT_TRUE(Game->Host()->CheckResourcesTransactions());
    EXPECT_EQ(Borea->GetResource(Grain), 20);
    EXPECT_EQ(Avalon->ProductionList.Count(), 0);
    EXPECT_EQ(Avalon->GetResource(Grain), 30);
    EXPECT_EQ(HistoryOf(Avalon, 1051), 7);
    EXPECT_TRUE(Log().empty());

    // An offer without the seller's production entry is paid for but not
    // delivered: the fault is logged and the market goes on. (Without a
    // capital a faction does not trade, so the offer is made by script here
    // and the production taken away after the cap.)
    ClearLog();
    Avalon->SellOffers.Clear();
    Avalon->ProductionList.Clear();
    Entry(Avalon->SellOffers, Avalon, Cloth, 5, 8);
    Entry(Avalon->ProductionList, Avalon, Cloth, 5, 8)->FactionUID = Borea->UID; // the entry of another faction
    Entry(Borea->BuyRequests, Borea, Cloth, 5, 8);
    ASSERT_TRUE(Game->Host()->CheckResourcesTransactions());
    EXPECT_EQ(Borea->GetResource(Cloth), 0);
    ASSERT_FALSE(Log().empty());
    EXPECT_NE(Log()[0].find("Erroneous logic while fetching a resource in the production list, Seller:"),
              std::string::npos)
       ;
}

// ---- Transport fees ------------------------------------------------------------------------------

TEST_F(TradePhasesTest, CarriersShareTheFeesOfTheVolumeProducedInTheArea) {
    Avalon->TradeAreaStates.UpdateValue(AreaUID, 2, false, false);
    Borea->TradeAreaStates.UpdateValue(AreaUID, 1, false, false);
    Entry(Avalon->ProductionAllAreas, Avalon, Grain, 30, 4);
    Entry(Borea->ProductionAllAreas, Borea, Grain, 31, 4); // half: 15
    Ships(Avalon, 4, 3);
    Ships(Borea, 5, 1);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    USettings::comTransportFeeValueH = 100;
    ASSERT_TRUE(Game->Host()->CheckTransportFees());
    // Volume 45: 200 x 3/4 x 45 / 200 = 33.75 and 11.25, rounded at random.
    const int32_t avalonFee = Avalon->GetCapitalStock() - 1000, boreaFee = Borea->GetCapitalStock() - 1000;
    EXPECT_TRUE(avalonFee == 33 || avalonFee == 34) << avalonFee;
    EXPECT_TRUE(boreaFee == 11 || boreaFee == 12) << boreaFee;
    EXPECT_TRUE(HasMessage(Avalon, "strTransportFees|" + std::to_string(avalonFee) + "|"));
    EXPECT_EQ(HistoryOf(Avalon, 1000), avalonFee);
    EXPECT_EQ(HistoryOf(Borea, 1000), boreaFee);
    EXPECT_TRUE(HostLogHas("Ended CheckTransportFees"));

    // Without carriers nobody is paid.
    for (TFaction* f : {Avalon, Borea})
        while (f->Count() > 0) {
            TGroup* group = f->Get(0);
            f->KillGroup(group, false);
        }
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    ASSERT_TRUE(Game->Host()->CheckTransportFees());
    EXPECT_EQ(Avalon->GetCapitalStock() - 1000, avalonFee);
    EXPECT_EQ(Borea->GetCapitalStock() - 1000, boreaFee);
}

// ---- Taxes ---------------------------------------------------------------------------------------

TEST_F(TradePhasesTest, TaxesAreLeviedInTaxTurnsOnly) {
    USettings::popTaxesContFrequency = 4;
    TRegion* record = Borea->GetRegions().Fetch(3, true);
    record->SetControl(100);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    record->ColonialStatus = 5;
    ASSERT_EQ(Game->RegionCmns()->GetController(3), Borea);
    Game->RegionCmns()->Get(3)->Peasants = 10000;
    Borea->SetMinistryAlloc0(20);
    Modifiers(Borea, {{178, 5}});
    const int32_t money = Borea->GetMoney();
    struct Case {
        int32_t Turn, Taxed;
    } const cases[] = {{5, 10}, {6, 0}, {1, 10}};
    for (const Case& c : cases) {
        Game->CurrentTurn = c.Turn;
        Borea->TaxAccumulators = {7, 7, 7, 7};
        const int32_t before = Borea->GetMoney();
        ASSERT_TRUE(Game->Host()->CheckOthersTaxes());
        EXPECT_EQ(Borea->GetMoney() - before, c.Taxed) << c.Turn;
        EXPECT_EQ(Borea->TaxAccumulators[0], c.Taxed) << c.Turn; // reset every run
        EXPECT_EQ(HistoryOf(Borea, 1017), c.Taxed) << c.Turn;
    }
    EXPECT_EQ(Borea->GetMoney(), money + 20);
    EXPECT_TRUE(HasMessage(Borea, "strPopulationTaxOnCensus|10|"));

    // A frequency of 0 switches the taxes off.
    USettings::popTaxesContFrequency = 0;
    Game->CurrentTurn = 5;
    ASSERT_TRUE(Game->Host()->CheckOthersTaxes());
    EXPECT_EQ(Borea->GetMoney(), money + 20);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TradePhasesTest, MaritimeTaxFromTheCommerceFleet) {
    Game->CurrentTurn = 5;
    Borea->SetMinistryAlloc5(50);
    Ships(Borea, SeaRegion, 10);
    const int32_t money = Borea->GetMoney();
    ASSERT_TRUE(Game->Host()->CheckOthersTaxes());
    EXPECT_EQ(Borea->GetMoney() - money, 4); // [10^0.9] = 8, half of it
    EXPECT_TRUE(HasMessage(Borea, "strTaxMaritime|4|"));
    EXPECT_EQ(HistoryOf(Borea, 1021), 4);
    // No fleet: history 0, no message.
    EXPECT_EQ(HistoryOf(Avalon, 1021), 0);
    EXPECT_FALSE(HasMessage(Avalon, "strTaxMaritime"));
}

TEST_F(TradePhasesTest, TaxLevelsChangeTheContentmentOfNationalRegions) {
    Game->CurrentTurn = 5;
    TRegion* record = Borea->GetRegions().Fetch(3, true);
    record->SetControl(100);
    Borea->NationalRgns.AddValue(3);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    TRegionCmn* common = Game->RegionCmns()->Get(3);
    ASSERT_EQ(common->Owner, Borea);
    common->Peasants = 1000;
    // Census at level 0 costs every class this much contentment, in 1/100 %.
    struct Case {
        int32_t Effect, After;
        bool Told;
    } const cases[] = {{400, 19, true}, {200, 21, false}};
    for (const Case& c : cases) {
        for (auto& row : USettings::PopContentTaxMatrix) row[0][0] = c.Effect;
        common->Contentment = 23;
        Borea->GetGameEvents().Clear();
        ASSERT_TRUE(Game->Host()->CheckOthersTaxes());
        EXPECT_EQ(common->Contentment, c.After) << c.Effect;
        EXPECT_EQ(HasMessage(Borea, "strPopulationContentTaxLose|R3|23|" + std::to_string(c.After)), c.Told)
            << c.Effect;
    }
    for (auto& row : USettings::PopContentTaxMatrix) row[0][0] = 0;
    EXPECT_TRUE(HostLogHas("Content Change from taxes - Peasants"));
}

// ---- Structure phase -----------------------------------------------------------------------------

TEST_F(TradePhasesTest, StructurePhaseProducesPerAreaAndOffersTheHomeStock) {
    auto defs = LoadStructureDefs(Dir, {
        "Name = City\r\nKind = 2\r\nz = 1\r\n",
        "Name = Farm\r\nKind = 4\r\nz = 1\r\nOut_Goods0 = 22|1000\r\n",
    });
    ClearLog(); // the definitions' missing pictures
    Avalon->TradeCapitalRgn = nullptr;
    Avalon->TradeAreaStates.Clear();
    Avalon->NationalTradeAreas.Clear();
    for (int32_t r : {0, 1}) Avalon->GetRegions().Fetch(r, true)->SetControl(100);
    PlaceStructure(Avalon, 0, 0, 3);
    PlaceStructure(Avalon, 0, 1, 1)->Active = 1;
    Avalon->Capitals.Add(0, 1);
    Avalon->NationalRgns.AddValue(0);
    Avalon->NationalRgns.AddValue(1);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    Avalon->SetResource(Grain, 40);
    Entry(Avalon->SellOffers, Avalon, Grain, 500, 4);

    ASSERT_TRUE(Game->Host()->CheckStructureProductions());
    ASSERT_EQ(Avalon->TradeCapitalRgn, Avalon->GetRegions().Fetch(0, false));
    EXPECT_EQ(Avalon->HomeTradeArea, Trade);
    EXPECT_EQ(Avalon->GetTradeAreaState(AreaUID), 3);
    const int32_t produced = Avalon->GetProducedInArea(Grain, AreaUID) - 40;
    ASSERT_GT(produced, 0);
    // The saved list holds the production once, never the stock.
    ASSERT_EQ(Avalon->ProductionAllAreas.Count(), 1);
    EXPECT_EQ(Avalon->ProductionAllAreas.Get(0)->Quantity, produced);
    EXPECT_EQ(Avalon->GetResource(Grain), 0);
    // The offer is capped at production and stock.
    ASSERT_EQ(Avalon->SellOffers.Count(), 1);
    EXPECT_EQ(Avalon->SellOffers.Get(0)->Quantity, produced + 40);
    EXPECT_TRUE(HostLogHas("Adding all factions stocks to Area"));
    EXPECT_TRUE(HostLogHas("Capital for "));

    // Without a capital with a city the faction still produces, but puts
    // nothing on offer.
    Avalon->Capitals.Clear();
    Avalon->SetResource(Grain, 40);
    ASSERT_TRUE(Game->Host()->CheckStructureProductions());
    EXPECT_EQ(Avalon->TradeCapitalRgn, nullptr);
    EXPECT_EQ(Avalon->GetResource(Grain), 40);
    EXPECT_EQ(Avalon->GetProducedInArea(Grain, AreaUID), produced);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TradePhasesTest, StructurePhaseLogsAnAreaWithoutCollectionPointOnly) {
    auto defs = LoadStructureDefs(Dir, {"Name = Farm\r\nKind = 4\r\nz = 1\r\nOut_Goods0 = 22|10\r\n"});
    Avalon->GetRegions().Fetch(4, true)->SetControl(100);
    PlaceStructure(Avalon, 4, 0, 1); // no collection point anywhere: state 0
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    ASSERT_TRUE(Game->Host()->CheckStructureProductions());
    EXPECT_EQ(Avalon->GetTradeAreaState(AreaUID), 0);
    EXPECT_TRUE(HostLogHas("without any CP, ignored."));
    EXPECT_EQ(Avalon->ProductionList.Count(), 0);
    // Borea has nothing in the area: state -1, no line.
    EXPECT_EQ(Borea->GetTradeAreaState(AreaUID), -1);
    int32_t lines = 0;
    for (const std::string& line : HostLog()) lines += line.find("Trade Area") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TradePhasesTest, AFactionWhoseTradeAreasCannotBeRecomputedStopsThePhase) {
    // Borea, first in the list, holds a national region beyond the map: the
    // look-up fails (the dialog layer raises it here) while its trade areas
    // are recomputed. Avalon, after it, is not reached.
    Borea->NationalRgns.AddValue(999);
    Avalon->TradeCapitalRgn = nullptr;
    Avalon->Capitals.Add(0, 1);
    const int32_t savedMode = UProfiler::LogMessageMode;
    UProfiler::LogMessageMode = 1;
    bool raised = false;
    UPlatDialogs::SetPresenter([&raised](const UPlatDialogs::TDialogRequest&) -> int {
        if (!raised) {
            raised = true;
            throw std::runtime_error("region 999");
        }
        return UPlatDialogs::mrOk;
    });
    ClearLog();
    const bool done = Game->Host()->CheckStructureProductions();
    UPlatDialogs::SetPresenter(nullptr);
    UProfiler::LogMessageMode = savedMode;
    EXPECT_FALSE(done);
    const std::string who = std::to_string(int32_t(Borea->UID)) + " " + Borea->GetName();
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    for (const char* text : {"TFaction.UnSerialize", "Exception caught:", "region 999", "LogStep:"})
        EXPECT_NE(log[0].find(text), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(who + " CalcNationalTradeAreasMembership"), std::string::npos) << log[0];
    for (const char* text : {"THost.CheckStructureProductions", "Exception caught:"})
        EXPECT_NE(log[1].find(text), std::string::npos) << log[1];
    EXPECT_NE(log[1].find(who + " CalcAllTradeAlgorithms"), std::string::npos) << log[1];
    EXPECT_EQ(Avalon->TradeCapitalRgn, nullptr);
    EXPECT_FALSE(HostLogHas("Ending CheckStructureProductions"));
}
