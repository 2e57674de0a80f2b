// A faction's costs: asset records and value lists checked and paid from its
// stocks or its projected balance, percentages by merchandise and the values
// derived from the stocks.
#include "database/DbTest.h"

#include "affairs/DiploTest.h"

#include "core/UGlobVar.h"
#include "database/UFactionDef.h"
#include "database/UMerchandise.h"
#include "factions/UEcoModule.h"
#include "factions/UEconomy.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace UMerchandise;

// Merchandises by index: 0 money, 1 capital, 2 inflation, 3 VP, 4 foreign
// entry, 5 steel (tradeable, base 10), 6 days, 7 coal (tradeable, base 4,
// converts up to 25 %), 8 engagement points, 9 diplomats. Factions: Aster (kind 0) and
// Borea (kind 0).
class PaymentTest : public DbTest {
protected:
    // Order matters here: the data files are written first, then the folders are set, then the
    // faction definitions are loaded and published, and only then are the world and its factions
    // created from them. The log is cleared last so that tests can compare its whole content with
    // what they caused themselves.
    void SetUp() override {
        DbTest::SetUp();
        // The position in this array becomes the merchandise's UID, so it must stay in step with
        // the Money to EP constants below. The Attributes text ties a merchandise to the asset
        // field used in cost records.
        const char* const mercs[] = {
            "Name = Money\r\nAttributes = *MoneyAsset*\r\n",
            "Name = Capital\r\nAttributes = *CapitalAsset*\r\n",
            "Name = Inflation\r\nAttributes = *InflationAsset*\r\n",
            "Name = VP\r\nAttributes = *VPAsset*\r\n",
            "Name = Entry\r\nAttributes = *FEAsset*\r\n",
            "Name = Steel\r\nAttributes = *SteelAsset*\r\nCanTrade = 1\r\nPrice = 10\r\n",
            "Name = Day\r\nAttributes = *DayAsset*\r\n",
            "Name = Coal\r\nAttributes = *CoalAsset*\r\nCanTrade = 1\r\nPrice = 4\r\nMaxConversionPerc = "
            "25\r\n",
            "Name = EP\r\nAttributes = *EPAsset*\r\n",
            "Name = Diplomat\r\nAttributes = *DiplomatAsset*\r\n",
        };
        // The bound must equal the number of entries in mercs.
        for (int uid = 0; uid < 10; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\n" + mercs[uid]);
        Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Aster\r\nFactionTag = AST\r\nKind = 0\r\n");
        Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Borea\r\nFactionTag = BOR\r\nKind = 0\r\n");
        UGlobVar::MerchandisesFolder = Dir.File("Merchandises");
        UGlobVar::ModelsFolder = Dir.File("Models");
        UGlobVar::UnitsFolder = Dir.File("Units");
        UGlobVar::EconomyDataFolder = Dir.Path();
        FactionDefs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = FactionDefs.get();
        World = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = World.get();
        for (int32_t def = 0; def < 2; ++def)
            World->Factions()->Add(TFaction::Create(World->Factions(), def));
        Nation = World->Factions()->Get(0);
        ClearLog();
    }
    // Global pointers are cleared around the objects they point to: GameSim before the world is
    // destroyed, and the definitions only after the world that was built from them.
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        World.reset();
        UFactionDef::FactionDefs = nullptr;
        FactionDefs.reset();
        UGlobVar::MerchandisesFolder.clear();
        UGlobVar::ModelsFolder.clear();
        UGlobVar::UnitsFolder.clear();
        UGlobVar::EconomyDataFolder = SavedEconomyFolder;
        // The asset to merchandise index is global and would otherwise still point at this
        // fixture's merchandises in later tests.
        AssetMercIndex.fill(-1);
        DbTest::TearDown();
    }
    // Keeps list order and shows exactly which keys are present, so a stock that has left the list
    // can be told from one that is held at 0.
    static std::vector<std::pair<int32_t, int32_t>> Pairs(const TDoubleList& list) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            pairs.emplace_back(list.Keys.GetValue(i), list.Values.GetValue(i));
        return pairs;
    }

    static constexpr int32_t Money = 0, Capital = 1, Inflation = 2, VP = 3, Entry = 4, Steel = 5, Day = 6,
                             Coal = 7, EP = 8;
    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;
    TFaction* Nation = nullptr;

private:
    // Initialised when the fixture is constructed, so it holds the value from before SetUp changes
    // the folder.
    std::string SavedEconomyFolder = UGlobVar::EconomyDataFolder;
};

} // namespace

// The margin applies to money and capital only: 199 - 100 = 99 is under 100 and refused, 199 - 99
// = 100 passes, and capital fails at 500 - 401 = 99. Steel ignores the margin and may fall to
// exactly 0.
TEST_F(PaymentTest, WhatCanChangeAssetsAccepts) {
    Nation->SetResource(Money, 199);
    Nation->SetResource(Capital, 500);
    Nation->SetResource(Steel, 5);
    struct Case {
        const char* What;
        int32_t Field, Cost, Margin;
        bool Accepted;
    };
    const Case cases[] = {
        {"money left below the margin", astMoney, 100, 100, false},
        {"money left at the margin", astMoney, 99, 100, true},
        {"capital against the margin too", astCapital, 401, 100, false},
        {"steel down to 0", astSteel, 5, 100, true},
        {"steel below 0", astSteel, 6, 0, false},
        {"engagement points below 0", astEngagementPts, 1, 0, false},
        {"a spare stock below 0", astSpare2, 1, 0, false},
        {"price variation is not checked", astPriceVar, 500, 0, true},
        {"nor victory points", astVP, 500, 0, true},
        {"nor foreign entry", astForeignEntry, 500, 0, true},
        {"nor days", astDays, 500, 0, true},
        {"nor supply", astSupply, 500, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TAssetRec cost;
        cost[c.Field] = c.Cost;
        EXPECT_EQ(Nation->CanChangeAssets(cost, c.Margin), c.Accepted);
    }
}

TEST_F(PaymentTest, PayingTakesEveryStockUnderItsKeepingRules) {
    Nation->SetResource(Money, 100);
    Nation->SetResource(Steel, 5);
    Nation->SetResource(VP, 2);
    Nation->SetResource(Entry, 3);
    Nation->SetResource(EP, 4);
    Nation->AssetTotal1 = 1;
    TAssetRec cost;
    cost[astMoney] = 40;
    cost[astSteel] = 5; // exactly the stock: the merchandise goes
    Nation->PayAssets(cost, 0, false);
    EXPECT_EQ(Pairs(Nation->GetResources()),
              (std::vector<std::pair<int32_t, int32_t>>{{Money, 60}, {VP, 2}, {Entry, 3}, {EP, 4}}));

    // Forced: victory points, foreign entry and the spare stocks run
    // negative, the others leave the list.
    TAssetRec forced;
    // Worked through: victory points 2 - 5 = -3 and foreign entry 3 - 4 = -1 stay listed as
    // negatives. Engagement points 4 - 6 would be -2, so that key disappears instead. The spare
    // stock is kept outside the resource list, in AssetTotal1: 1 - 3 = -2.
    forced[astVP] = 5;
    forced[astForeignEntry] = 4;
    forced[astEngagementPts] = 6;
    forced[astSpare1] = 3;
    forced[astPriceVar] = 7;
    Nation->PayAssets(forced, 0, true);
    EXPECT_EQ(Pairs(Nation->GetResources()),
              (std::vector<std::pair<int32_t, int32_t>>{{Money, 60}, {VP, -3}, {Entry, -1}}));
    EXPECT_EQ(Nation->AssetTotal1, -2);
    // A price variation goes to PendingInflation and leaves the resource list alone.
    EXPECT_EQ(Nation->PendingInflation, 7);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PaymentTest, APriceVariationAloneAlwaysPassesAndRaisesThePendingInflation) {
    TAssetRec cost;
    cost[astPriceVar] = 3;
    ASSERT_TRUE(Nation->CanChangeAssets(cost, 0));
    Nation->PayAssets(cost, 0, false);
    EXPECT_EQ(Nation->PendingInflation, 3);
    EXPECT_EQ(Nation->GetInflation(), 0); // the stock takes it when the phase ends

    TAssetRec gain;
    gain[astPriceVar] = -200;
    gain[astMoney] = 30;
    gain[astSpare4] = 2;
    Nation->AddAssets(gain);
    // 3 - 200 would be -197, but the pending value stops at -90.
    EXPECT_EQ(Nation->PendingInflation, -90);
    EXPECT_EQ(Nation->GetMoney(), 30);
    EXPECT_EQ(Nation->AssetTotal4, 2);
}

// Payment is all or nothing: with 10 in stock and 11 asked, the money stays at 10. FullDebug
// changes only the level of the log line, 2 instead of 0, not the refusal.
TEST_F(PaymentTest, AnUncoveredPaymentIsLoggedAndNotMade) {
    Nation->SetResource(Money, 10);
    TAssetRec cost;
    cost[astMoney] = 11;
    for (const bool fullDebug : {false, true}) {
        SCOPED_TRACE(fullDebug);
        ClearLog();
        USettings::FullDebug = fullDebug;
        Nation->PayAssets(cost, 0, false);
        EXPECT_EQ(Nation->GetMoney(), 10);
        EXPECT_EQ(Log(),
                  (std::vector<std::string>{Line(
                      fullDebug ? 2 : 0,
                      {"TFaction.PayAssets", "The faction (UID/Name)", std::to_string(Nation->UID), "Aster",
                       "can't have the requested cost substracted to its assets, CanChangeAssets was not "
                       "called - Error level only in FullDebug mode."})}));
    }
}

TEST_F(PaymentTest, ListsAgainstTheStocksAndAgainstTheBalance) {
    Nation->SetResource(Money, 50);
    Nation->SetResource(Coal, 8);
    TDoubleList cost;
    cost.Add(Money, 20);
    cost.Add(VP, 99);       // never short
    cost.Add(Day, 30);      // never short
    cost.Add(Inflation, 2); // paid by raising inflation
    cost.Add(Steel, 0);     // nothing asked
    // Steel passes although the faction holds none, because an amount of 0 asks for nothing.
    // Inflation works the other way round from a stock: its cost of 2 is added, not taken. Victory
    // points go from 0 to -99.
    EXPECT_TRUE(Nation->PayList(cost));
    EXPECT_EQ(Nation->LastMissingMerc, -1);
    EXPECT_EQ(Nation->GetMoney(), 30);
    EXPECT_EQ(Nation->GetInflation(), 2);
    EXPECT_EQ(Nation->GetVP(), -99);

    // The list still asks for 20 money, which the remaining 30 would cover. Coal is one short, 9
    // against 8, and since money stays at 30 a failed list takes nothing, not even its affordable
    // entries. LastMissingMerc names the merchandise that fell short.
    cost.Add(Coal, 9);
    EXPECT_FALSE(Nation->PayList(cost));
    EXPECT_EQ(Nation->LastMissingMerc, Coal);
    EXPECT_EQ(Nation->GetMoney(), 30);

    // The balance is separate from the stocks: 100 money is affordable here although only 30 is in
    // stock. Days are not held against the balance, but capital is, so 6 against 5 fails.
    Nation->OverallBalance.Add(Money, 100);
    Nation->OverallBalance.Add(Capital, 5);
    TAssetRec record;
    record[astMoney] = 100;
    record[astDays] = 40;
    EXPECT_TRUE(Nation->CanAffordFromBalance(record));
    record[astCapital] = 6;
    EXPECT_FALSE(Nation->CanAffordFromBalance(record));
    TAssetRec balance;
    Nation->GetBalanceAssets(balance);
    EXPECT_EQ(balance[astMoney], 100);
    EXPECT_EQ(balance[astCapital], 5);
}

TEST_F(PaymentTest, BusinessCapitalUse) {
    // Use rises in steps, and the pairs sit on the edges: 2000 still gives 75 while 2001 gives
    // 100. Above 15000 it becomes a tenth of the capital with any part hundred dropped, so 15099
    // gives 1500 and 15100 gives 1510.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 0},      {1499, 0},   {1500, 75},   {2000, 75},    {2001, 100},   {2750, 150},  {3500, 200},
        {4250, 300}, {5000, 500}, {10000, 750}, {15000, 1000}, {15099, 1500}, {15100, 1510}};
    for (const auto& [capital, use] : cases) {
        Nation->SetCapitalStock(capital);
        EXPECT_EQ(Nation->GetBusinessCapitalUse(), use) << capital;
    }
}

TEST_F(PaymentTest, PercentagesByMerchandise) {
    EXPECT_EQ(Nation->GetCurrentConversionPercentage(Coal), 12); // 25 / 2 to the even 12
    Nation->SetCurrentConversionPercentage(Coal, 20);
    EXPECT_EQ(Nation->GetCurrentConversionPercentage(Coal), 20);
    Nation->ChangeResDiscoveryPerc(Coal, 5);
    Nation->ChangeResDiscoveryPerc(Coal, -5); // below 1: gone
    EXPECT_EQ(Nation->DiscoveryPercs.GetCount(), 0);
    Nation->ChangeIntrinsicProdCoeff(Steel, 3);
    EXPECT_EQ(Nation->GetIntrinsicProdCoeff(Steel), 3);
    EXPECT_TRUE(Log().empty());
    // 42 is no merchandise of this fixture. The log was checked to be empty just before, so the
    // error line can come only from this call.
    Nation->ChangeIntrinsicProdCoeff(42, 3);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TFaction.ChangeIntrinsicProdCoeff", "Erroneous UID:", "42"})}));
}

TEST_F(PaymentTest, StockValueAtCurrentPricesAndTextsOfLists) {
    Nation->SetResource(Money, 1000); // not tradeable
    Nation->SetResource(Steel, 3);
    Nation->SetResource(Coal, 5);
    // Sets the current price apart from the base price of 4, so the sum shows which one counts: 3
    // x 10 + 5 x 6 = 60. With base prices it would be 50.
    World->EcoModule()->SetPrice(Coal, 6);
    EXPECT_EQ(Nation->GetStockValue(), 3 * 10 + 5 * 6);

    TDoubleList list;
    list.Add(Steel, 3);
    list.Add(Coal, 0); // no amount
    list.Add(42, 1);   // no merchandise
    list.Add(Money, -5);
    // Entries keep list order; a zero amount or an unknown UID is skipped without leaving a stray
    // separator, while a negative amount is kept. With both flags set, each entry gets its own
    // opening and closing mark, and the comma stays outside them.
    EXPECT_EQ(UEconomy::ListToText(list, false, false), "3 Steel, -5 Money");
    EXPECT_EQ(UEconomy::ListToText(list, true, true), "@3 Steel\xA7, @-5 Money\xA7");
}

TEST_F(PaymentTest, InternalMarketPenaltyAndStockLimitBase) {
    // Borea's openness 100; the tariff allocation 0; minus half our own.
    EXPECT_EQ(Nation->GetInternalMarketPenalty(), std::min(50, USettings::comInternalMarketMaxPen));
    EXPECT_EQ(Nation->GetStockLimitBase(), 100); // kind 0, no structure
}

TEST_F(PaymentTest, NationalWealthAndTheShareOfMoneyAPaymentMayTake) {
    Nation->SetMoney(3000);
    EXPECT_EQ(Nation->GetNationalWealth(), 3); // round(60) x 5 / 100
    Nation->SetMoney(1000);
    EXPECT_EQ(Nation->GetNationalWealth(), 1);
    Nation->SetResource(Steel, 1000); // 10,000 at its price
    // Tradeable stocks count at their price along with money: 1000 + 10,000 = 11,000, and 11,000 /
    // 50 = 220, x 5 / 100 = 11.
    EXPECT_EQ(Nation->GetNationalWealth(), 11);
    // The cap is 80 % of the money in hand, 800 of 1000; the steel does not raise it. Amounts
    // under the cap come back unchanged.
    EXPECT_EQ(Nation->CapToMoneyShare(900), 800);
    EXPECT_EQ(Nation->CapToMoneyShare(300), 300);
}

// Diplomatic options cost victory points and diplomats: a faction affords
// them only with both, and pays them without going below 0.
TEST_F(PaymentTest, DiplomaticCostsAreAffordedWithBothStocksAndPaidDownToZero) {
    const bool savedSimple = USettings::rulSimpleLoyalty;
    const int32_t savedMode = USettings::rulDiplomacyMode;
    USettings::rulDiplomacyMode = 2;
    // The option files must exist before NewDiplomacy reads the folder.
    DiploOptions::Write(Dir);
    World->NewDiplomacy(Dir.File("Diplomacy"));
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = Nation->UID;
    struc.ReceiverUID = World->Factions()->Get(1)->UID;
    struc.DefUID = DiploOptions::OptRoll; // PrestigeCost 50, DiplomatCost 2
    struc.State = TDiploObject::StateNew;
    // The proposal is made from the same option that def refers to, so both must give the same
    // answer on affordability below.
    TDiploObject* gamble = Nation->DiploProposals->AddFromStruc(struc);
    const TDiplomacyDef& def = *World->DiplomacyDefs()->Item(DiploOptions::OptRoll);

    struct Case {
        int32_t VP, Diplomats;
        bool Affords;
    } const cases[] = {{50, 2, true}, {49, 2, false}, {50, 1, false}, {200, 9, true}};
    for (const Case& c : cases) {
        Nation->SetVP(c.VP);
        Nation->SetDiplomats(c.Diplomats);
        EXPECT_EQ(def.CanAfford(*Nation), c.Affords) << c.VP << " VP, " << c.Diplomats << " diplomats";
        EXPECT_EQ(gamble->CanAfford(*Nation), c.Affords) << c.VP << " VP, " << c.Diplomats << " diplomats";
    }
    // PayCost does not refuse an uncovered cost: 30 - 50 stops at 0 and it still returns true,
    // while diplomats go 5 - 2 = 3. A caller that needs the full price paid has to ask CanAfford
    // first.
    Nation->SetVP(30);
    Nation->SetDiplomats(5);
    EXPECT_TRUE(gamble->PayCost(*Nation));
    EXPECT_EQ(Nation->GetVP(), 0);
    EXPECT_EQ(Nation->GetDiplomats(), 3);
    Nation->SetVP(80);
    Nation->SetDiplomats(1);
    // Paying again with the same proposal charges again. This time the diplomats are short: 1 - 2
    // stops at 0, while victory points go 80 - 50 = 30.
    gamble->PayCost(*Nation);
    EXPECT_EQ(Nation->GetVP(), 30);
    EXPECT_EQ(Nation->GetDiplomats(), 0);
    USettings::rulDiplomacyMode = savedMode;
    USettings::rulSimpleLoyalty = savedSimple;
}
