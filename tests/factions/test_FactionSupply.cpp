// What the supply distribution asks of a faction: its supply-network asset,
// the stocks of its regions, the land passes rail and river carry, its
// naval pools' areas, the regions of its supply network and the names its
// units bear. Over the whole world of the stack tests, the regions in a line.
#include "turn/GameWorldTest.h"

#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FactionSupplyTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        StrucDefs = LoadStructureDefs(Dir, {"Name = Depot\r\nKind = 3\r\n"});
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        Five = Game->Factions()->Get(0);
        Six = Game->Factions()->Get(1);
        Five->LoyaltySide = 0;
        Six->LoyaltySide = 1;
        USettings::rulSimpleLoyalty = true;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::supNbIter = Saved.NbIter;
        USettings::rulRiverFreeTrpstSup = Saved.RiverFree;
        USettings::rulEconomyMode = Saved.EconomyMode;
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TFaction* Five = nullptr;
    TFaction* Six = nullptr;

private:
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t NbIter = USettings::supNbIter;
        bool RiverFree = USettings::rulRiverFreeTrpstSup;
        int32_t EconomyMode = USettings::rulEconomyMode;
    } Saved;
};

TEST_F(FactionSupplyTest, TransportAssetsAreFourFieldsEachTestedForItsCount) {
    Five->TransportAssets = "12|13|14|15";
    EXPECT_EQ(Five->GetRailAssetUnitUID(), 12);
    EXPECT_EQ(Five->GetRiverAssetUnitUID(), 13);
    EXPECT_EQ(Five->GetSupplyNetworkUnitUID(), 14);
    EXPECT_EQ(Five->GetNavalUnitUID(), 15);
    EXPECT_TRUE(Log().empty());
    // Three fields hold the first three assets, not the naval one.
    Five->TransportAssets = "12|13|14";
    EXPECT_EQ(Five->GetSupplyNetworkUnitUID(), 14);
    EXPECT_EQ(Five->GetNavalUnitUID(), -1);
    ClearLog();
    Five->TransportAssets = "4|5";
    EXPECT_EQ(Five->GetRailAssetUnitUID(), -1);
    EXPECT_EQ(Five->GetRiverAssetUnitUID(), -1);
    EXPECT_EQ(Five->GetSupplyNetworkUnitUID(), -1);
    EXPECT_EQ(Five->GetNavalUnitUID(), -1);
    std::vector<std::string> expected;
    for (const char* getter : {"TFaction.GetRailAssetUnitUID", "TFaction.GetRiverAssetUnitUID",
                               "TFaction.GetSupplyNetworkUnitUID", "TFaction.GetNavalUnitUID"})
        expected.push_back(Line(2, {getter, "Incomplete informations:", "4|5", "for faction", Five->GetName()}));
    EXPECT_EQ(Log(), expected);
}

TEST_F(FactionSupplyTest, StacksOfAKindInARegionListLeaveOutFixedOnes) {
    TGroup* first = Five->CreateGroupWithUnit(1, Brigade, false, false);
    TGroup* fixed = Five->CreateGroupWithUnit(2, Brigade, false, false);
    Five->CreateGroupWithUnit(4, Brigade, false, false); // outside the list
    ASSERT_TRUE(first && fixed);
    fixed->SetFixedTurns(2);
    TIntList regions;
    for (int32_t region : {1, 2, 3}) regions.AddValue(region);
    EXPECT_EQ(Five->CountGroupsInRegionList(regions, first->GetKind()), 1);
    EXPECT_EQ(Five->CountGroupsInRegionList(regions, first->GetKind() + 1), 0);
    TStringList texts;
    Five->ListGroupsInRegionList(regions, texts, first->GetKind());
    ASSERT_EQ(texts.Count(), 1);
    EXPECT_EQ(texts.Get(0), std::to_string(first->UID) + " " + first->GetName() + " (Pow." +
                                std::to_string(first->GetPower()) + ")");
}

TEST_F(FactionSupplyTest, TransportAssetsAreWrittenWithASupplyTypeAsNetwork) {
    ClearLog();
    Five->SetTransportAssetsUnitDef(Brigade, -1, Train, Brigade);
    EXPECT_EQ(Five->TransportAssets, "1|-1|2|1");
    EXPECT_TRUE(Log().empty());
    // A network asset of another sub-type is logged, and written all the same.
    Five->SetTransportAssetsUnitDef(Train, Train, Brigade, -1);
    EXPECT_EQ(Five->TransportAssets, "2|2|1|-1");
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(2, {"TFaction.SetTransportAssetsUnitDef", "UnitDef must be of supply subtype"})});
    // No river asset: nothing to pay.
    Five->TransportAssets = "2|-1|2|1";
    int32_t money = -1, supplies = -1;
    Five->GetRiverAssetCost(money, supplies);
    EXPECT_EQ(std::make_pair(money, supplies), std::make_pair(0, 0));
}

TEST_F(FactionSupplyTest, StocksOfStructureRegionsOutsideBlockadeAndThePassesTheyAllow) {
    PlaceStructure(Five, 1, 0, 1);
    PlaceStructure(Five, 2, 0, 1);
    Five->GetRegions().Fetch(3, true); // no structure: its stock does not count
    Game->RegionCmns()->Get(1)->SetSupplyStock(60);
    Game->RegionCmns()->Get(1)->SetAmmoStock(30);
    Game->RegionCmns()->Get(2)->SetPowerStock(10);
    Game->RegionCmns()->Get(3)->SetSupplyStock(500);
    Five->CalcSupplyStocks();
    EXPECT_EQ(Five->SupplyStockTotal, 60);
    EXPECT_EQ(Five->AmmoStockTotal, 30);
    EXPECT_EQ(Five->PowerStockTotal, 10);
    Game->RegionCmns()->Get(1)->BlockState = 2;
    Five->CalcSupplyStocks();
    EXPECT_EQ(Five->SupplyStockTotal, 0);
    EXPECT_EQ(Five->PowerStockTotal, 10);

    // Without rail or river moves no capacity is left: no pass with stocks,
    // every pass without; a free river carries them all.
    USettings::supNbIter = 3;
    USettings::rulEconomyMode = 0;
    USettings::rulRiverFreeTrpstSup = false;
    EXPECT_EQ(Five->GetRailSupplyPasses(), 0);
    EXPECT_EQ(Five->GetRiverSupplyPasses(), 0);
    USettings::rulRiverFreeTrpstSup = true;
    EXPECT_EQ(Five->GetRiverSupplyPasses(), 3);
    Six->CalcSupplyStocks();
    EXPECT_EQ(Six->GetRailSupplyPasses(), 3);
    // The advanced economy: all passes unless less than half the rail
    // capacity is left (no capacity at all here).
    USettings::rulEconomyMode = 2;
    EXPECT_EQ(Five->GetRailSupplyPasses(), 3);
}

TEST_F(FactionSupplyTest, NavalPoolsAreTheCommerceRegions) {
    EXPECT_EQ(Five->GetCommerceRgnArea(0), -1);
    EXPECT_EQ(Five->GetNavalPoolArea(0), -1);
    EXPECT_EQ(Five->GetNavalPoolCapacity(0), 0);
    Regions->Get(6)->GrandArea = 2;
    Five->CommerceRegions.Add(6, 1);
    Five->CommerceRegions.Add(3, 1);
    EXPECT_EQ(Five->GetCommerceRgnArea(0), 2);
    EXPECT_EQ(Five->GetNavalPoolArea(0), 2);
    EXPECT_EQ(Five->GetNavalPoolArea(2), -1);
    EXPECT_EQ(Five->GetNavalPoolCapacity(0), 0); // no record of the sea region
    EXPECT_EQ(Five->GetNavalPoolCapacity(1), 0); // a land region
}

TEST_F(FactionSupplyTest, NetworkHoldsControlledLandAndSafeWater) {
    struct Case {
        int32_t Region, Control;
        bool Member;
    } const cases[] = {{1, 25, true}, {2, 24, false}, {3, 100, true}, {6, 0, true}};
    for (const Case& c : cases) Five->GetRegions().Fetch(c.Region, true)->SetControl(c.Control);
    EXPECT_TRUE(Game->RegionCmns()->BaseUpdates());
    Five->BuildSupplyNetwork();
    for (const Case& c : cases) EXPECT_EQ(Five->IsInSupplyNetwork(c.Region), c.Member) << c.Region;
    EXPECT_FALSE(Five->IsInSupplyNetwork(4)); // no record
    EXPECT_FALSE(Five->IsInSupplyNetwork(-1));
    // An enemy stack next to the sea region cuts it off.
    StackOf(Six, 7, {Brigade});
    EXPECT_TRUE(Game->RegionCmns()->BaseUpdates());
    Five->BuildSupplyNetwork();
    EXPECT_FALSE(Five->IsInSupplyNetwork(6));
    EXPECT_TRUE(Five->IsInSupplyNetwork(3));
}

TEST_F(FactionSupplyTest, UnitNamesInUse) {
    TGroup* group = StackOf(Five, 3, {Brigade});
    const std::string name = group->GetUnit(0)->GetStoredName();
    EXPECT_TRUE(Five->IsUnitNameInUse(name));
    EXPECT_FALSE(Five->IsUnitNameInUse(name + "x"));
    EXPECT_FALSE(Six->IsUnitNameInUse(name));
}

} // namespace
