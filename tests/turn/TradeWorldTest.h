// The hosting tests' small game under the advanced economy: the eight
// regions in a line, each linked to its neighbours; one trade area (area 1)
// over the land regions 0 to 5 and 7, carrying its sea trade through the sea
// region 6. Merchandises: money 0, VP 1, capital 2, inflation 3, fillers up
// to Grain 22 (price 4) and Cloth 23 (price 8), both tradeable. A merchant
// ship model worth one commerce ship per element.
#pragma once

#include "turn/HostingTest.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "database/UFactionMod.h"
#include "factions/UEcoModule.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TradeWorldTest : public HostingTest {
protected:
    static constexpr int32_t VP = 1, Capital = 2, Inflation = 3, Grain = 22, Cloth = 23;
    static constexpr int32_t AreaUID = 1, SeaRegion = 6;
    static constexpr int32_t ShipModel = 7, MerchantFlotilla = 5;

    void SetUp() override {
        HostingTest::SetUp();
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Capital\r\nAttributes = *CapitalAsset*\r\n");
        Dir.Write("Merchandises/m3.mer", "UID = 3\r\nName = Inflation\r\nAttributes = *InflationAsset*\r\n");
        for (int32_t uid = 4; uid < Grain; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\nName = Goods" + std::to_string(uid) + "\r\nPrice = 1\r\n");
        Dir.Write("Merchandises/m22.mer", "UID = 22\r\nName = Grain\r\nPrice = 4\r\nCanTrade = 1\r\n");
        Dir.Write("Merchandises/m23.mer", "UID = 23\r\nName = Cloth\r\nPrice = 8\r\nCanTrade = 1\r\n");
        for (int32_t r : {0, 1, 2, 3, 4, 5}) Areas.Get(AreaUID)->AddValue(r);
        Areas.Get(AreaUID)->Name = "Midland";
        Dir.Write("TradeAreas.ini", "1|6\r\n");
        UGlobVar::EconomyDataFolder = Dir.Path();
        Model(ShipModel, "Name = Merchantmen\r\nFamily = 96\r\nHits = 4\r\nAttributes = *CommerceShip*\r\n");
        LoadModels();
        Unit(MerchantFlotilla, "Name = Merchant Flotilla\r\nModelType0 = 7|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        NewGame();
        Eco = Game->EcoModule();
        ASSERT_EQ(Eco->Count(), 1);
        Trade = Eco->Get(0);
        Borea = Game->Factions()->Get(0);
        Avalon = Game->Factions()->Get(1);
        Borea->SetKind(0);
        Avalon->SetKind(0);
        USettings::rulEconomyMode = 2;
        USettings::rulCommerceMode = 2;
        USettings::rulSocialMode = 2;
        Game->Host()->Processing = true;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulEconomyMode = Saved.Economy;
        USettings::rulCommerceMode = Saved.Commerce;
        USettings::rulSocialMode = Saved.Social;
        USettings::rulBlockade = Saved.Blockade;
        USettings::popTaxesContFrequency = Saved.TaxFrequency;
        USettings::comTransportFeeValueH = Saved.FeeValue;
        USettings::Verbosity_Econ = Saved.VerbosityEcon;
        UGlobVar::EconomyDataFolder = Saved.EconomyFolder;
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = Saved.Cursor;
        HostingTest::TearDown();
    }

    // The game made anew after a test wrote more definitions: its two
    // factions of kind 0, the host processing.
    void RenewGame() {
        NewGame();
        Borea = Game->Factions()->Get(0);
        Avalon = Game->Factions()->Get(1);
        Borea->SetKind(0);
        Avalon->SetKind(0);
        Game->Host()->Processing = true;
    }
    // The faction trades from its capital region, a member of the trade
    // area whose state for it is given.
    void Trader(TFaction* faction, int32_t capitalRegion, int32_t state) {
        faction->TradeCapitalRgn = faction->GetRegions().Fetch(capitalRegion, true);
        faction->NationalTradeAreas.Add(Trade->Area);
        faction->TradeAreaStates.UpdateValue(AreaUID, state, false, false);
    }
    // A new entry of the faction in the trade area.
    TEcoResourceInfos* Entry(TEcoResources& list, TFaction* faction, int32_t merc, int32_t quantity,
                             int32_t price) {
        auto entry = std::make_unique<TEcoResourceInfos>();
        entry->Merc = merc;
        entry->Quantity = quantity;
        entry->Price = price;
        entry->AreaUID = AreaUID;
        entry->Area = Trade->Area;
        entry->FactionUID = faction->UID;
        entry->Faction = faction;
        TEcoResourceInfos* held = entry.get();
        list.Add(std::move(entry));
        return held;
    }
    // A naval stack of the faction in the region with that many ships.
    TGroup* Ships(TFaction* faction, int32_t region, int32_t count) {
        TGroup* group = faction->CreateGroup(region, -2, "Fleet", 0, 0, false, 1);
        for (int32_t i = 0; i < count; ++i) {
            TUnit* unit = group->CreateUnit(MerchantFlotilla, -2, 0, "_genName");
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        return group;
    }
    // The faction's messages: "key|text1|text2|text3" for keyed ones,
    // "subtype|value2|value3|value4" for the others.
    static std::vector<std::string> Messages(TFaction* faction) {
        std::vector<std::string> out;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* e = events.Get(i);
            out.push_back(e->Category == 1 ? e->Title + "|" + e->Sub1 + "|" + e->Sub2 + "|" + e->Sub3
                                           : std::to_string(e->SubType) + "|" + std::to_string(e->Value2) + "|" +
                                                 std::to_string(e->Value3) + "|" + std::to_string(e->Value4));
        }
        return out;
    }
    static bool HasMessage(TFaction* faction, const std::string& prefix) {
        for (const std::string& m : Messages(faction))
            if (m.rfind(prefix, 0) == 0) return true;
        return false;
    }
    int32_t HistoryOf(TFaction* faction, int32_t dataUID) const {
        return faction->History->GetOverTurnsData(dataUID, Game->CurrentTurn);
    }
    void ClearHostLog() {
        UProfiler::FlushLog(1);
        Dir.Write("host.txt", "");
    }
    bool HostLogHas(const std::string& text) {
        for (const std::string& line : HostLog())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The modifiers of the whole faction, in place of any it had.
    static void Modifiers(TFaction* faction, std::initializer_list<std::pair<int32_t, int32_t>> values) {
        faction->FM_RecalcFactionModifiers();
        TFactionMod group;
        for (const auto& [kind, value] : values) group.Modifiers.Add(kind, value);
        faction->CalcFactionModifiers(group);
    }

    TEcoModule* Eco = nullptr;
    TTradeAreaInfo* Trade = nullptr;
    TFaction* Borea = nullptr;  // index 0, UID 5
    TFaction* Avalon = nullptr; // index 1, UID 6

private:
    struct {
        int32_t Economy = USettings::rulEconomyMode, Commerce = USettings::rulCommerceMode,
                Social = USettings::rulSocialMode;
        bool Blockade = USettings::rulBlockade;
        int32_t TaxFrequency = USettings::popTaxesContFrequency, FeeValue = USettings::comTransportFeeValueH;
        bool VerbosityEcon = USettings::Verbosity_Econ;
        std::string EconomyFolder = UGlobVar::EconomyDataFolder;
        int32_t Cursor = UGlobVar::PreRolledCursor;
    } Saved;
};
