// The faction's structure pool, its built counts and the build tests that
// read them (pool, treaty, economic control, free resource, local people),
// over the eight-region line of the stack tests.
#include "forces/LineMapTest.h"

#include "affairs/URulers.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

enum Defs { MillDef = 0, ForgeDef, ChapelDef, HiddenDef, MineDef, FarmDef, TownDef, ShedDef };

class FactionStrucPoolTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        StrucDefs = LoadStructureDefs(Dir, {
            "Name = Mill\r\nKind = 4\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\nFamily = 4\r\n",
            "Name = Forge\r\nKind = 4\r\nIsExclusive = 0\r\nCanDuplicate = 1\r\nFamily = 4\r\nIsProdSite = 1\r\n"
            "Out_Goods0 = 0|5\r\nMoneyCost = 100\r\nCapitalFunds = 50\r\nDayCost = 20\r\n",
            "Name = Chapel\r\nKind = 5\r\nIsExclusive = 0\r\nFamily = 7\r\nDestroyedNoFP = 1\r\n",
            "Name = Hidden\r\nKind = 5\r\nIsExclusive = 0\r\nFamily = 8\r\nAttributes = *HideGUI*\r\n",
            "Name = Mine\r\nKind = 4\r\nIsExclusive = 0\r\nFamily = 9\r\nResourceNeed = 2\r\n",
            "Name = Farm\r\nKind = 4\r\nIsExclusive = 0\r\nFamily = 10\r\nPeasants = 5\r\n",
            "Name = Town\r\nKind = 2\r\nMaxLevel = 8\r\nFamily = 11\r\n",
            "Name = Shed\r\nKind = 5\r\nIsExclusive = 0\r\nFamily = 7\r\n",
        });
        for (int32_t r = 0; r < 8; ++r) World.RegionCmns()->Get(r)->SetDevelopment(50);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulUIExtStrucPool = Saved.ExtPool;
        USettings::rulerNoChangeValue = Saved.NoChange;
        USettings::rulerChangeStrucsFP = Saved.ChangeFP;
        USettings::rulerChangeStrucCosts = Saved.ChangeCosts;
        USettings::rulerMinValue = Saved.MinValue;
        USettings::rulerMaxValue = Saved.MaxValue;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }
    int32_t Full(int32_t region, int32_t def, bool existingFlag = false) {
        return Human->CanBuildStructure(region, nullptr, StrucDefs->Item(def), true, existingFlag);
    }
    int32_t Partial(int32_t region, int32_t def) {
        return Human->CanBuildStructure(region, nullptr, StrucDefs->Item(def), false, false);
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    struct {
        int32_t EconomyMode = USettings::rulEconomyMode, DiplomacyMode = USettings::rulDiplomacyMode,
                ExtPool = USettings::rulUIExtStrucPool, NoChange = USettings::rulerNoChangeValue,
                ChangeFP = USettings::rulerChangeStrucsFP, ChangeCosts = USettings::rulerChangeStrucCosts, MinValue = USettings::rulerMinValue,
                MaxValue = USettings::rulerMaxValue;
    } Saved;
};

TEST_F(FactionStrucPoolTest, PoolScaledByExtensionAndRulers) {
    USettings::rulerNoChangeValue = 5;
    USettings::rulerChangeStrucsFP = 5;
    USettings::rulerMinValue = 0;
    USettings::rulerMaxValue = 10;
    auto ruler = std::make_unique<TRulerItem>(Human->Rulers.get());
    ruler->Administration = 7;
    Human->Rulers->Add(std::move(ruler));
    struct Case {
        int32_t Entry, Extension, Diplomacy, Pool;
    } const cases[] = {
        {0, 0, 0, 0},      // no entry
        {10, 0, 0, 10},    // rulers count only under diplomacy mode 2
        {10, 1, 0, 15},
        {10, 2, 0, 20},
        {10, 3, 0, 30},
        {5, 1, 0, 8},      // 7.5: halves to the even neighbour
        {3, 1, 0, 4},      // 4.5
        {500, 3, 0, 999},  // kept within 999
        {10, 0, 2, 11},    // administration 7 against 5: +10 %
    };
    for (const Case& c : cases) {
        USettings::rulUIExtStrucPool = c.Extension;
        USettings::rulDiplomacyMode = c.Diplomacy;
        Human->StructurePool.Clear();
        if (c.Entry > 0) Human->StructurePool.Add(MillDef, c.Entry);
        EXPECT_EQ(Human->GetStrucPool(MillDef), c.Pool) << c.Entry << " " << c.Extension << " " << c.Diplomacy;
    }
}

TEST_F(FactionStrucPoolTest, FamilyPoolLeftCountsTheFamilyAfterARecount) {
    Human->StructurePool.Add(MillDef, 3);
    Human->StructurePool.Add(ForgeDef, 2);
    Human->StructurePool.Add(ChapelDef, 4); // another family
    Human->StructurePool.Add(HiddenDef, 2);
    PlaceStructure(Human, 1, MillDef, 1);
    PlaceStructure(Human, 2, MillDef, 1);
    PlaceStructure(Human, 2, ForgeDef, 1);
    PlaceStructure(Human, 3, ChapelDef, 1);
    EXPECT_EQ(Human->GetStrucFamilyPool(ForgeDef), 5);
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(ForgeDef, false), 5); // nothing counted yet
    EXPECT_EQ(Human->CountBuiltStructures(MillDef, false, true), 2);
    EXPECT_EQ(Human->CountBuiltStructures(MillDef, true, false), 3);
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(ForgeDef, false), 2);
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(ChapelDef, false), 3);
    PlaceStructure(Human, 4, MillDef, 1);
    PlaceStructure(Human, 5, MillDef, 1);
    PlaceStructure(Human, 7, MillDef, 1);
    Human->RecountStructures();
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(MillDef, false), 0); // never below 0
    Human->StructurePool.UpdateValue(MillDef, 999, false, false);
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(MillDef, false), 999); // no limit
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(HiddenDef, false), 2);
    EXPECT_EQ(Human->GetStrucFamilyPoolLeft(HiddenDef, true), 0);
}

TEST_F(FactionStrucPoolTest, PoolTestsUnderEconomyMode2) {
    USettings::rulEconomyMode = 2;
    EXPECT_EQ(Full(3, MillDef), 1);    // no pool entry
    EXPECT_EQ(Partial(3, MillDef), 0); // the partial test asks only of DestroyedNoFP definitions
    EXPECT_EQ(Partial(3, ChapelDef), 1);
    Human->StructurePool.Add(MillDef, 2);
    Human->StructurePool.Add(ChapelDef, 1);
    EXPECT_EQ(Full(3, MillDef), 0);
    EXPECT_EQ(Partial(3, ChapelDef), 0);
    PlaceStructure(Human, 1, MillDef, 1);
    PlaceStructure(Human, 2, MillDef, 1);
    Human->RecountStructures();
    EXPECT_EQ(Full(3, MillDef), 1);        // the family's pool is used up
    EXPECT_EQ(Full(3, MillDef, true), 0);  // but an existing structure keeps its place
    // Outside economy mode 2 the pool never refuses a full build.
    USettings::rulEconomyMode = 0;
    EXPECT_EQ(Full(3, MillDef), 0);
}

TEST_F(FactionStrucPoolTest, TreatyEconomicControlResourceAndPeople) {
    USettings::rulEconomyMode = 2;
    for (int32_t def = MillDef; def <= ShedDef; ++def) Human->StructurePool.Add(def, 50);
    TRegionCmn* common = World.RegionCmns()->Get(3);
    // A production site in a region another faction legitimately owns, with
    // no investment right there under diplomacy mode 2; the economic control
    // comes from a level-3 town of the faction in the neighbouring region.
    PlaceStructure(Human, 4, TownDef, 3);
    common->LegitOwner = Computer;
    USettings::rulDiplomacyMode = 2;
    EXPECT_EQ(Full(3, ForgeDef), 22);
    USettings::rulDiplomacyMode = 0;
    EXPECT_EQ(Full(3, ForgeDef), 0);
    common->LegitOwner = nullptr;
    // Outputs need an economic-control region here or next door.
    EXPECT_EQ(Full(1, ForgeDef), 35);
    EXPECT_EQ(Partial(1, ForgeDef), 0);
    EXPECT_EQ(Full(1, MillDef), 0); // no outputs
    // A needed resource with no free unit; an existing structure passes.
    EXPECT_EQ(Full(3, MineDef), 19);
    EXPECT_EQ(Full(3, MineDef, true), 0);
    common->DiscoveredResources.Add(2, 1);
    EXPECT_EQ(Full(3, MineDef), 0);
    // Peasants or workers needed where there are none.
    EXPECT_EQ(Full(3, FarmDef), 18);
    common->SetPopWorkers(4);
    EXPECT_EQ(Full(3, FarmDef), 0);
}

} // namespace

TEST_F(FactionStrucPoolTest, CostPercentageFlooredAt25AndTheSixthSiteOfAFamilyCostsMore) {
    // Administration 10 against 5 at 20 % a point: 100 - 100 = 0, raised to
    // 25 for the cost; the build time has no floor.
    USettings::rulDiplomacyMode = 2;
    USettings::rulerNoChangeValue = 5;
    USettings::rulerChangeStrucCosts = 20;
    USettings::rulerMinValue = 0;
    USettings::rulerMaxValue = 10;
    auto ruler = std::make_unique<TRulerItem>(Human->Rulers.get());
    ruler->Administration = 10;
    Human->Rulers->Add(std::move(ruler));
    TAssetRec cost;
    Human->GetStrucCost(ForgeDef, 3, false, cost);
    EXPECT_EQ(cost[astMoney], 25);
    EXPECT_EQ(cost[astCapital], 12); // 12.5 to the even neighbour
    EXPECT_EQ(cost[astDays], 0);
    Human->Rulers->Clear();

    // Production sites of the family: money and capital + 20 % per site
    // beyond five, the site about to be built counted with oneMore.
    USettings::rulDiplomacyMode = 0;
    for (int32_t r : {0, 1, 2, 3, 4}) PlaceStructure(Human, r, ForgeDef, 1);
    Human->RecountStructures();
    struct Case {
        bool OneMore;
        int32_t Money, Capital;
    } const cases[] = {{false, 100, 50}, {true, 120, 60}};
    for (const Case& c : cases) {
        Human->GetStrucCost(ForgeDef, -1, c.OneMore, cost);
        EXPECT_EQ(cost[astMoney], c.Money) << c.OneMore;
        EXPECT_EQ(cost[astCapital], c.Capital) << c.OneMore;
        EXPECT_EQ(cost[astDays], 20);
    }
    PlaceStructure(Human, 5, MillDef, 1); // same family, no production site
    Human->RecountStructures();
    Human->GetStrucCost(ForgeDef, -1, true, cost);
    EXPECT_EQ(cost[astMoney], 140);
}

TEST_F(FactionStrucPoolTest, EveryTestAnswers0WhileTheFactionIsRead) {
    USettings::rulEconomyMode = 2;
    ASSERT_NE(Full(6, MillDef), 0); // water, and no pool entry
    Human->IsLoading = true;
    EXPECT_EQ(Full(6, MillDef), 0);
    EXPECT_EQ(Partial(6, ChapelDef), 0);
    Human->IsLoading = false;
}

TEST_F(FactionStrucPoolTest, PoolMovesAndAnUpgradeWithoutTarget) {
    Human->ChangeStrucPool(MillDef, 3);
    Human->ChangeStrucPool(MillDef, -3);
    EXPECT_FALSE(Human->StructurePool.HasKey(MillDef)); // dropped below 1
    Human->StructurePool.Add(MillDef, 4);
    EXPECT_TRUE(Human->ChangeStrucType(MillDef, ForgeDef, 1));
    EXPECT_EQ(Human->StructurePool.GetValue(MillDef), 3);
    EXPECT_TRUE(Human->ChangeStrucType(MillDef, ForgeDef, -1));
    EXPECT_FALSE(Human->StructurePool.HasKey(MillDef));
    EXPECT_EQ(Human->StructurePool.GetValue(ForgeDef), 4);
    EXPECT_FALSE(Human->ChangeStrucType(MillDef, ForgeDef, 2));
    TDoubleList list;
    list.Add(0, 1);
    Human->GetUpgradeCostList1(ForgeDef, list);
    EXPECT_EQ(list.GetCount(), 0); // no target
}
