// The bundled module's advanced economy: the 1855 scenario plays the
// economy, commerce and social modes 2 with a market in the western trade
// area: the first hosted turn trades Aster's grain and cloth to Borovia and
// levies the taxes of the tax turn, the second pays transport fees; no error
// line.
#include "turn/BundledScenarioTest.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "settings/USettings.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class BundledEconomyTest : public BundledScenarioTest {
protected:
    static constexpr int32_t Coal = 3, Grain = 22, Livestock = 23, Cloth = 24, WestTradeArea = 0;

    void SetUp() override {
        BundledScenarioTest::SetUp();
        std::memcpy(SavedTaxMatrix, USettings::PopContentTaxMatrix, sizeof SavedTaxMatrix);
        std::memcpy(SavedNeedsMatrix, USettings::PopNeedsGoodsMatrix, sizeof SavedNeedsMatrix);
    }
    void TearDown() override {
        std::memcpy(USettings::PopContentTaxMatrix, SavedTaxMatrix, sizeof SavedTaxMatrix);
        std::memcpy(USettings::PopNeedsGoodsMatrix, SavedNeedsMatrix, sizeof SavedNeedsMatrix);
        USettings::rulSupply = SavedSupply;
        USettings::stcPopDynamicFreq = SavedPopDynamicFreq;
        USettings::stcPopMiliContFreq = SavedPopMiliContFreq;
        BundledScenarioTest::TearDown();
    }
    static int32_t HistoryOf(TFaction* faction, int32_t dataUID, int32_t turn) {
        return faction->History->GetOverTurnsData(dataUID, turn);
    }
    static std::vector<std::string> Keyed(TFaction* faction, const std::string& key) {
        std::vector<std::string> found;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Category == 1 && events.Get(i)->Title == key)
                found.push_back(events.Get(i)->Sub1 + "|" + events.Get(i)->Sub2);
        return found;
    }

private:
    int32_t SavedTaxMatrix[6][3][6]{};
    int32_t SavedNeedsMatrix[6][3][6]{};
    int32_t SavedSupply = USettings::rulSupply;
    int32_t SavedPopDynamicFreq = USettings::stcPopDynamicFreq;
    int32_t SavedPopMiliContFreq = USettings::stcPopMiliContFreq;
};

TEST_F(BundledEconomyTest, The1855ScenarioCarriesTheAdvancedEconomyAndItsMarket) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        // The module's settings read the scenario's rules line (Settings/Rules.opt);
        // tests/smoke/test_MadeGames.cpp hosts 1855 from make_game through zul host.
        USettings::rulReadFromScen = true;
        TGameSim& game = Load(name);
        USettings::rulReadFromScen = false;
        const bool late = name == "1855";
        // 1850 keeps the simple economy.
        EXPECT_EQ(USettings::rulEconomyMode == 2, late);
        EXPECT_EQ(USettings::rulCommerceMode == 2, late);
        EXPECT_EQ(USettings::rulSocialMode == 2, late);

        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        // Aster offers grain and cloth in the western trade area, Borovia
        // asks for them there.
        const TEcoResourceInfos* grain = aaa->FindSellOffer(WestTradeArea, Grain);
        const TEcoResourceInfos* cloth = aaa->FindSellOffer(WestTradeArea, Cloth);
        const TEcoResourceInfos* wanted = bbb->FindBuyRequest(WestTradeArea, Grain);
        ASSERT_EQ(grain != nullptr, late);
        ASSERT_EQ(cloth != nullptr, late);
        ASSERT_EQ(wanted != nullptr, late);
        ASSERT_EQ(bbb->FindBuyRequest(WestTradeArea, Cloth) != nullptr, late);
        if (!late) continue;
        EXPECT_EQ(grain->Quantity, 80);
        EXPECT_EQ(cloth->Quantity, 40);
        EXPECT_EQ(wanted->Quantity, 60);
        EXPECT_EQ(bbb->FindBuyRequest(WestTradeArea, Cloth)->Quantity, 30);
        EXPECT_EQ(aaa->GetResource(Grain), 100);
        EXPECT_EQ(aaa->GetResource(Coal), 20);
        EXPECT_EQ(bbb->GetCapitalStock(), 500);
        // The allocations of the census and the maritime tax.
        EXPECT_EQ(aaa->GetMinistryAlloc0(), 10);
        EXPECT_EQ(aaa->GetMinistryAlloc5(), 40);
        EXPECT_EQ(bbb->GetMinistryAlloc0(), 15);
        // Aster's transport flotillas sail merchantmen (off Saltmouth, in the
        // Western Approaches and with the coast squadron); so do Borovia's
        // two in the Western Approaches, one of its commerce regions.
        EXPECT_EQ(aaa->GetCommerceCapacity(), 9);
        EXPECT_EQ(bbb->GetCommerceCapacity(), 6);
    }

    // The farm works up livestock into grain and more livestock, the
    // ironworks coal and money into steel.
    const TStrucDef& ironworks = *World->Structures->Get(4);
    const TStrucDef& farm = *World->Structures->Get(5);
    TDoubleList inputs, outputs;
    ironworks.GetProductionList(inputs);
    ironworks.GetWantList(outputs);
    EXPECT_EQ(inputs.Serialize(), "0|1|3|2|");
    EXPECT_EQ(outputs.Serialize(), "2|2|");
    farm.GetProductionList(inputs);
    farm.GetWantList(outputs);
    EXPECT_EQ(inputs.Serialize(), "23|2|");
    EXPECT_EQ(outputs.Serialize(), "22|6|23|3|");

    // The contentment the taxes cost, one row per class.
    ASSERT_GT(USettings::ReadKeys(BundledModule + "/Settings/Economy.opt", USettings::KeyTable()), -1);
    EXPECT_EQ(USettings::PopContentTaxMatrix[0][1][0], 10);
    EXPECT_EQ(USettings::PopContentTaxMatrix[1][2][0], 25);
    EXPECT_EQ(USettings::PopContentTaxMatrix[5][2][4], 50);
    EXPECT_EQ(USettings::PopContentTaxMatrix[3][0][5], 0);
}

TEST_F(BundledEconomyTest, HostedTurnsOf1855TradeTaxAndPayTransportFees) {
    USettings::ReadKeys(BundledModule + "/Settings/Economy.opt", USettings::KeyTable());
    USettings::rulSupply = 2;
    // The population holds still (its growth and moods draw at random and
    // change who works the structures): the figures below are the economy's.
    USettings::stcPopDynamicFreq = 0;
    USettings::stcPopMiliContFreq = 0;
    // The module's settings read the scenario's rules line (Settings/Rules.opt);
    // tests/smoke/test_MadeGames.cpp hosts 1855 from make_game through zul host.
    USettings::rulReadFromScen = true;
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    const int32_t turn = game.CurrentTurn;
    const int32_t capitalA = aaa->GetCapitalStock(), capitalB = bbb->GetCapitalStock();
    ClearLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(game.CurrentTurn, turn + 1);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(UPlatApp::TerminateRequested());

    // Borovia bought what it asked for from Aster and paid for it.
    EXPECT_EQ(HistoryOf(bbb, 150 + Grain, turn), 60);
    EXPECT_EQ(HistoryOf(aaa, 150 + Grain, turn), -60);
    EXPECT_EQ(HistoryOf(bbb, 150 + Cloth, turn), 30);
    EXPECT_EQ(HistoryOf(aaa, 150 + Cloth, turn), -30);
    const int32_t value = HistoryOf(bbb, 1023, turn);
    EXPECT_GT(value, 0);
    EXPECT_EQ(HistoryOf(bbb, 1022, turn), 90);
    EXPECT_EQ(HistoryOf(aaa, 1024, turn), 90);
    EXPECT_EQ(HistoryOf(aaa, 1025, turn), value);
    EXPECT_EQ(Keyed(bbb, "strAllTransactionsBuy"), std::vector<std::string>{"90|" + std::to_string(value)});
    EXPECT_EQ(Keyed(aaa, "strAllTransactionsSell"), std::vector<std::string>{"90|" + std::to_string(value)});
    // Borovia paid that capital; its producers earned on its home markets;
    // both nations paid the capital of their power shortfall at the end of
    // the turn.
    const auto powerCapital = [](TFaction* faction) {
        int32_t paid = 0;
        for (const std::string& entry : Keyed(faction, "strEcoPowerCapitalConsumption"))
            paid += std::stoi(entry.substr(0, entry.find('|')));
        return paid;
    };
    EXPECT_EQ(bbb->GetCapitalStock() - capitalB,
              -value + HistoryOf(bbb, 1010, turn) + HistoryOf(bbb, 1014, turn) - powerCapital(bbb));
    EXPECT_GE(aaa->GetCapitalStock() - capitalA + powerCapital(aaa), value);
    // The farm and the ironworks of Aster worked: their production of the
    // turn, saved once for the transport fees, without the stock that went
    // on offer; Borovia's farm worked in the eastern trade area.
    const auto saved = [](TFaction* faction) {
        std::vector<std::string> entries;
        for (int32_t i = 0; i < faction->ProductionAllAreas.Count(); ++i) {
            const TEcoResourceInfos* entry = faction->ProductionAllAreas.Get(i);
            entries.push_back(std::to_string(entry->AreaUID) + ":" + std::to_string(entry->Merc) + "=" +
                              std::to_string(entry->Quantity));
        }
        // Which structure's entry comes first follows the turn's events
        // (weather wear, the commerce war); the entries are what counts.
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    EXPECT_EQ(saved(aaa), (std::vector<std::string>{"0:22=3", "0:23=2", "0:2=1"}));
    EXPECT_EQ(saved(bbb), (std::vector<std::string>{"1:22=5", "1:23=3", "1:2=1"}));
    // Aster's unsold stock came back from the market, less what its
    // population bought and what turned into supply at the end of the turn
    // (grain converts at 10 %, half its largest share).
    EXPECT_GE(aaa->GetResource(Grain) + aaa->GetPopPurchases(Grain, -1, true, true), 100 - 60 - 10);
    EXPECT_GE(aaa->GetResource(Cloth) + aaa->GetPopPurchases(Cloth, -1, true, true), 50 - 30);

    // The first turn of the year is a tax turn: Aster's merchantmen pay the
    // maritime tax.
    EXPECT_GT(HistoryOf(aaa, 1021, turn), 0);
    EXPECT_FALSE(Keyed(aaa, "strTaxMaritime").empty());

    // The transports have made Saltmouth harbour, in the western trade
    // area: the next turn pays Aster, the area's only carrier, the fee on
    // its own production there, counted at half (state 4, not 2). The first
    // turn's "Saltmouth Rail Link" event gave the collection centre a road
    // (transport level 2, production coefficient 30 instead of 15), so the
    // production doubles: [6 / 2] grain, [3 / 2] livestock and [1 / 2]
    // steel make a volume of 4, and (100 + 100) x 4 / 200 = 4. Borovia
    // carries nothing.
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_EQ(saved(aaa), (std::vector<std::string>{"0:22=6", "0:23=3", "0:2=1"}));
    EXPECT_EQ(HistoryOf(aaa, 1000, turn + 1), 4);
    EXPECT_EQ(HistoryOf(bbb, 1000, turn + 1), 0);
    EXPECT_EQ(Keyed(aaa, "strTransportFees"), std::vector<std::string>{"4|"});
}

} // namespace
