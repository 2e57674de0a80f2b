// A region's stocks and what its structures want of them: spoilage of the
// excess, whether the region can send or wants supply; the supply a region
// sustains for a faction and the decay of the faction's supplies there; the
// enemy harbour level of a region without common. Over the whole world of
// the stack tests (with weather), simple loyalty deciding who is hostile.
#include "turn/GameWorldTest.h"

#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "forces/USubUnit.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t StoreDef = 0, MillDef = 1, PostDef = 2, GranaryDef = 3, HarbourDef = 4, TownDef = 5;

class RegionStocksTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = Store\r\nKind = 1\r\nSupplyWant = 10\r\nAmmoWant = 10\r\nPowerWant = 10\r\nMinLevelSend = 5\r\n",
            "Name = Mill\r\nKind = 4\r\nIsExclusive = 0\r\nSupplyWant = 10\r\nAmmoWant = 10\r\nPowerWant = 10\r\n",
            "Name = Post\r\nKind = 1\r\nMinLevelSend = 0\r\n",
            "Name = Granary\r\nKind = 1\r\nSupplyWant = 4\r\nMinLevelSend = 5\r\n",
            "Name = Harbour\r\nKind = 0\r\n",
            "Name = Town\r\nKind = 2\r\n",
        });
        Commons = Game->RegionCmns();
        Human = Game->Factions()->Get(0);
        Computer = Game->Factions()->Get(1);
        USettings::rulSimpleLoyalty = true;
        USettings::rulSocialMode = 0; // the population is the stored value
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        for (int32_t region = 0; region < 8; ++region) Commons->Get(region)->SetDevelopment(0);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::supSSLLandBase = Saved.LandBase;
        USettings::supSSLMinimum = Saved.Minimum;
        USettings::rulSocialMode = Saved.SocialMode;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        UStrucDef::StrucDefs = nullptr;
        GameWorldTest::TearDown();
    }
    void Rebuild() const { EXPECT_TRUE(Commons->BaseUpdates()); }
    // A stack of one brigade whose elements hold the supply between them.
    TGroup* SuppliedStack(TFaction* faction, int32_t region, int32_t supply) {
        TGroup* group = StackOf(faction, region, {Brigade});
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList) element->Supply = 0;
        group->SubUnitList.front()->Supply = supply;
        return group;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    TRegionCmns* Commons = nullptr;
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t LandBase = USettings::supSSLLandBase;
        int32_t Minimum = USettings::supSSLMinimum;
        int32_t SocialMode = USettings::rulSocialMode;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
    } Saved;
};

TEST_F(RegionStocksTest, StocksAboveTwelveTimesTheWantsSpoil) {
    PlaceStructure(Human, 3, StoreDef, 1);
    PlaceStructure(Human, 4, MillDef, 1); // no exclusive structure: no structure owner
    EXPECT_EQ(Commons->GetStructureWants(3, 0), 10);
    EXPECT_EQ(Commons->GetStructureWants(3, 2), 10);
    EXPECT_EQ(Commons->GetStructureWants(3, 3), 0);
    EXPECT_EQ(Commons->GetStructureWants(5, 0), 0);
    struct Case {
        int32_t Region, Kind, Stock, After;
    } const cases[] = {
        {3, 0, 150, 142}, // 30 x 25 % = 7.5, rounded to 8
        {3, 0, 120, 120},
        {3, 1, 150, 147},
        {3, 2, 150, 147},
        {4, 0, 150, 150},
    };
    for (const Case& c : cases) {
        TRegionCmn* common = Commons->Get(c.Region);
        common->SetSupplyStock(c.Kind == 0 ? c.Stock : 0);
        common->SetAmmoStock(c.Kind == 1 ? c.Stock : 0);
        common->SetPowerStock(c.Kind == 2 ? c.Stock : 0);
        EXPECT_EQ(Commons->ApplyStockSpoilage(c.Region), 0);
        EXPECT_EQ(Commons->GetTotalStock(c.Region), c.After) << c.Region << " " << c.Kind << " " << c.Stock;
    }
}

TEST_F(RegionStocksTest, SendingAndWantingSupply) {
    EXPECT_FALSE(Commons->CanSendSupply(5)); // no structures
    EXPECT_FALSE(Commons->WantsSupply(5));
    PlaceStructure(Human, 2, PostDef, 1); // sends from level 0
    EXPECT_TRUE(Commons->CanSendSupply(2));
    EXPECT_FALSE(Commons->HasStocks(2));
    PlaceStructure(Human, 3, StoreDef, 1); // wants 10 of each, sends from level 5
    TStructure* granary = PlaceStructure(Human, 4, GranaryDef, 1); // wants 4 supply
    struct Case {
        int32_t Region, Supply, Ammo;
        bool Sends, Wants;
    } const cases[] = {
        {3, 50, 0, false, false}, // 50 = 10 x 500 %: not above
        {3, 51, 0, true, false},
        {3, 0, 51, true, true},   // ammunition enough to send, supply wanted
        {3, 49, 0, false, true},
        {4, 19, 0, false, true},  // below 4 x 500 %
        {4, 20, 0, false, false},
    };
    for (const Case& c : cases) {
        TRegionCmn* common = Commons->Get(c.Region);
        common->SetSupplyStock(c.Supply);
        common->SetAmmoStock(c.Ammo);
        EXPECT_EQ(Commons->CanSendSupply(c.Region), c.Sends) << c.Region << " " << c.Supply << " " << c.Ammo;
        EXPECT_EQ(Commons->WantsSupply(c.Region), c.Wants) << c.Region << " " << c.Supply << " " << c.Ammo;
    }
    granary->Level = 0; // below its wanting level
    Commons->Get(4)->SetSupplyStock(0);
    EXPECT_FALSE(Commons->WantsSupply(4));
}

TEST_F(RegionStocksTest, SustainValueOfARegionForAFaction) {
    Game->Weather()->SetWeather(2, 4);
    Terrains->Item(0)->Harshness[4] = 2; // very harsh
    Commons->Get(2)->SetDevelopment(10);
    Commons->Get(6)->Forage = 1; // pillaged water
    Commons->Get(1)->SetDevelopment(40);
    Human->GetRegions().Fetch(1, true)->SetControl(50);
    Commons->Get(0)->SetDevelopment(40);
    Commons->Get(0)->SetPopulation(1000);
    PlaceStructure(Human, 0, TownDef, 1);
    PlaceStructure(Human, 0, StoreDef, 2);
    Rebuild();
    struct Case {
        int32_t Region;
        const TFaction* Faction;
        int32_t SSL;
    } const cases[] = {
        {6, Human, 4960},    // 5000 - 40
        {2, Human, 5},       // 5 + 10 x 3 - 40 = -5, raised to the minimum
        {1, Human, 5125},    // 5 + 40 x 3 + its own region 5000
        {1, Computer, 125},  // a hostile owner gives nothing
        {0, Human, 5625},    // + the town's 1000 x 100 % x 40 % + the store's 10 x 2 x 500 %
        {0, Computer, 125},  // hostile structures give nothing either
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commons->CalcSSL(c.Region, 0, c.Faction), c.SSL) << c.Region << " " << c.Faction->UID;
    Computer->LoyaltySide = 0; // an ally's own region
    EXPECT_EQ(Commons->CalcSSL(1, 0, Computer), 625);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionStocksTest, SuppliesDecayWithTheShortfallOfTheSustainValue) {
    USettings::supSSLLandBase = 100;
    Computer->LoyaltySide = 0; // allied: its supplies count as friendly
    SuppliedStack(Human, 3, 100);
    TGroup* ally = SuppliedStack(Computer, 3, 150);
    Rebuild();
    ASSERT_EQ(Commons->CalcSSL(3, 0, Human), 100);
    EXPECT_EQ(Commons->GetFriendlySupplyTotal(3, 0, Human), 250);
    EXPECT_EQ(Commons->GetOwnSupplyTotal(3, 0, Human), 100);
    EXPECT_EQ(Commons->CalcSupplyDecayPerc(3, 0, Human), 10); // 20 + 5 for the shortfall of 150
    Human->AILevel = 4;
    EXPECT_EQ(Commons->CalcSupplyDecayPerc(3, 0, Human), 8); // the base rate only
    Human->AILevel = 0;
    ally->SubUnitList.front()->Supply = 0; // the sustain value covers everything
    EXPECT_EQ(Commons->CalcSupplyDecayPerc(3, 0, Human), 0);
    // With no least sustain value a sustain value of 0 still ends the steps,
    // and no total at all decays nothing.
    USettings::supSSLLandBase = 0;
    USettings::supSSLMinimum = 0;
    ally->SubUnitList.front()->Supply = 150;
    EXPECT_EQ(Commons->CalcSupplyDecayPerc(3, 0, Human), 50);
    EXPECT_EQ(Commons->CalcSupplyDecayPerc(5, 0, Human), 0);
}

TEST_F(RegionStocksTest, WhoMayUseTheStructuresOfARegion) {
    PlaceStructure(Human, 3, StoreDef, 2); // a fort: Human owns the region's structures
    PlaceStructure(Computer, 3, MillDef, 1);
    Rebuild();
    struct Case {
        const TFaction* Faction;
        bool AlliedOwner, AlliedAny;
        int32_t EnemyFort;
    } const cases[] = {{Human, true, true, 0}, {Computer, false, true, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Commons->IsStructureAllied(c.Faction->UID, 3, true), c.AlliedOwner) << c.Faction->UID;
        EXPECT_EQ(Commons->IsStructureAllied(c.Faction->UID, 3, false), c.AlliedAny) << c.Faction->UID;
        EXPECT_EQ(Commons->GetEnemyFortLevel(c.Faction->UID, 3), c.EnemyFort) << c.Faction->UID;
    }
    EXPECT_FALSE(Commons->IsStructureAllied(Human->UID, 5, false)); // no structures
    EXPECT_TRUE(Commons->HasPassageThroughStructure(Human, 3));
    EXPECT_FALSE(Commons->HasPassageThroughStructure(Computer, 3));
    EXPECT_FALSE(Commons->CanGetSupplyFromStructure(Computer, 3));
    EXPECT_FALSE(Commons->CanGetSupplyFromStructure(Human, 4)); // no structure owner
    // Allies under the relationship mode give each other passage and supply.
    USettings::rulDiplomacyMode = 1;
    Computer->LoyaltySide = 0;
    Computer->UpdatePassageList();
    EXPECT_TRUE(Commons->HasPassageThroughStructure(Computer, 3));
    EXPECT_TRUE(Commons->CanGetSupplyFromStructure(Computer, 3));
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionStocksTest, EnemyHarbourLevel) {
    PlaceStructure(Computer, 3, HarbourDef, 2);
    Rebuild();
    EXPECT_EQ(Commons->GetEnemyHarborLevel(Human->UID, 3), 2);
    EXPECT_EQ(Commons->GetEnemyHarborLevel(Computer->UID, 3), 0);
    EXPECT_TRUE(Log().empty());
    USettings::FullDebug = true;
    EXPECT_EQ(Commons->GetEnemyHarborLevel(Human->UID, 99), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(3, {"TRegionCmns.GetEnemyHarborLevel",
                                                        "Region common infos not found for region UID:", "99"})}));
}

TEST_F(RegionStocksTest, StockDumpAndStacksAround) {
    PlaceStructure(Human, 3, StoreDef, 1);
    Rebuild();
    Commons->Get(3)->SetSupplyStock(12);
    Commons->Get(3)->SetPowerStock(2);
    Commons->Get(5)->SetAmmoStock(4); // no structure, no owner
    std::vector<std::string> lines{"old"};
    Commons->DumpStocks(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"3 R3 (Store - " + Human->GetName() + "): 12 / 0 / 2",
                                                "5 R5 ( - ): 0 / 4 / 0"}));

    for (int32_t r = 0; r < 8; ++r) {
        if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
        if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
    }
    TGroup* here = StackOf(Human, 3, {Brigade});
    TGroup* next = StackOf(Computer, 4, {Brigade});
    StackOf(Human, 5, {Brigade}); // two steps away
    Rebuild();
    std::vector<TGroup*> around{nullptr};
    Commons->GetGroupsAround(around, 3, true, -1, 1);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0], here);
    EXPECT_EQ(around[1], next);
    Commons->GetGroupsAround(around, 3, false, 2, 1); // naval stacks only, appended
    EXPECT_EQ(around.size(), 2u);
}

} // namespace
