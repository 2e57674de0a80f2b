// What scripts and the host read of a faction's forces over the stack tests'
// world: the price of a replacement element, the upgrade test of obsolete
// elements, the one-turn modifiers with the forced march read from them, and
// the relationship asked by a faction tag.
#include "world/StackWorldTest.h"

#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <gtest/gtest.h>

namespace {

class FactionScriptListsTest : public StackWorldTest {
protected:
    // A second line infantry of the same nation and family, dearer.
    static constexpr int32_t Guards = 7, GuardsPair = 5, OldLine = 6, NewLine = 7, AltLine = 8;

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(LineInf, "Name = Line Infantry\r\nFamily = 23\r\nHits = 12\r\nNationTag = AAA\r\nMoney = 12\r\n"
                       "Supply = 3\r\nGeneration = G1\r\nTechUpg = 7\r\n");
        Model(Guards, "Name = Guards\r\nFamily = 23\r\nHits = 12\r\nNationTag = AAA\r\nMoney = 30\r\n");
        LoadModels();
        Unit(GuardsPair, "Name = Guards Pair\r\nModelType0 = 7|2\r\n");
        Unit(OldLine, "Name = Old Line\r\nModelType0 = 1|1\r\nPoolGeneration = Gen1\r\nTechAutoUpg = 7\r\n"
                      "TechUpgAlt = 8\r\nAttributes = *Levy*\r\n");
        Unit(NewLine, "Name = New Line\r\nModelType0 = 7|1\r\n");
        Unit(AltLine, "Name = Alternative Line\r\nModelType0 = 7|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
    }
};

TEST_F(FactionScriptListsTest, AReplacementCostsTheMeanOfThePresentAndTheMissingElements) {
    // One brigade at full strength: one-sided, the mean of its three line
    // infantry; their supply is summed, not averaged.
    StackOf(Human, 2, {Brigade});
    TAssetRec cost;
    Human->CalcRemplCost("AAA", 23, true, cost);
    EXPECT_EQ(cost[astMoney], 12);
    EXPECT_EQ(cost[astSupply], 9);
    Human->RemplCostCache.Clear();
    // A pair of guards holding one of its two: present (3 x 12 + 30) / 4 =
    // 16.5, 16; missing 30; the mean of the two means 23.
    TGroup* guards = StackOf(Human, 3, {GuardsPair});
    TUnit* pair = guards->GetUnit(0);
    pair->GetSubUnit(1)->SetHits(0);
    pair->RemoveDestroyed(true);
    ASSERT_EQ(pair->Count(), 1);
    Human->CalcRemplCost("AAA", 23, true, cost);
    EXPECT_EQ(cost[astMoney], 23);
    EXPECT_EQ(cost[astSupply], 0); // not averaged over two means
    // Nothing of another nation: the empty record.
    Human->CalcRemplCost("BBB", 23, true, cost);
    EXPECT_EQ(cost[astMoney], 0);
}

TEST_F(FactionScriptListsTest, APoolGenerationMovesToItsUpgradeWithItsRatio) {
    Human->SetUnitPool(OldLine, 4);
    Human->SetUnitPool(Train, 2);
    Human->ForcePoolRatios.UpdateValue(OldLine, 60, false, false);
    // Drawn only among the types that carry the attribute.
    for (int32_t n = 0; n < 5; ++n) {
        const TUnitDef* drawn = Human->PickPoolUnitDef("*Levy*");
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->UID, OldLine);
    }
    EXPECT_EQ(Human->PickPoolUnitDef("*Guard*"), nullptr);
    EXPECT_FALSE(Human->UpgradePoolGeneration("Gen0", true));
    // By technology to its automatic upgrade, merged with a pool already there.
    Human->SetUnitPool(NewLine, 1);
    EXPECT_TRUE(Human->UpgradePoolGeneration("Gen1", true));
    EXPECT_FALSE(Human->ForcePool.HasKey(OldLine));
    EXPECT_EQ(Human->ForcePool.GetValue(NewLine), 5);
    EXPECT_EQ(Human->ForcePoolRatios.GetValue(NewLine), 60);
    // Otherwise to its alternative.
    Human->SetUnitPool(NewLine, 0);
    Human->SetUnitPool(OldLine, 3);
    EXPECT_TRUE(Human->UpgradePoolGeneration("Gen1", false));
    EXPECT_EQ(Human->ForcePool.GetValue(AltLine), 3);
    EXPECT_EQ(Human->ForcePool.GetValue(Train), 2);
}

TEST_F(FactionScriptListsTest, ObsoleteElementsUpgradeOnlyWhileTheirFamilysPoolCoversThem) {
    TGroup* stack = StackOf(Human, 2, {Brigade, Train});
    const TUnit& brigade = *stack->GetUnit(0);
    // Nothing obsolete: no upgrade to make.
    EXPECT_FALSE(Human->CanUpgradeUnitElements(brigade));
    Human->AddObsoleteModelGen("G1");
    Human->AddObsoleteModelGen("G1");
    EXPECT_EQ(Human->ObsoleteModelGens, "G1");
    EXPECT_TRUE(Human->IsObsoleteModelGen("G1"));
    EXPECT_EQ(Human->GetLatestModel(brigade.GetSubUnit(0)->GetModel())->UID, Guards);
    // Three elements of family 23 to upgrade against the pool of AAA.
    struct Case {
        int32_t Pool;
        bool Upgrades;
    } const cases[] = {{0, false}, {3, false}, {4, true}};
    for (const Case& c : cases) {
        Human->SetRemplNumber("AAA", 23, c.Pool, true);
        EXPECT_EQ(Human->CanUpgradeUnitElements(brigade), c.Upgrades) << c.Pool;
    }
    // The wagons have nothing newer, whatever the pools.
    EXPECT_FALSE(Human->CanUpgradeUnitElements(*stack->GetUnit(1)));
}

TEST_F(FactionScriptListsTest, OneTurnModifiersAddReplaceAndDropTheirEntries) {
    const std::string id = "*ForcedMarchMod*";
    Human->ResetOneTurnModCache();
    Human->ChangeOneTurnMod(id, "AAA BBB", 3, 10);
    EXPECT_EQ(Human->OneTurnModifiers, "*ForcedMarchMod*&AAA BBB&3&10");
    struct Probe {
        const char* Tag;
        int32_t Area, Mod;
    };
    const auto probe = [&](std::initializer_list<Probe> probes, const std::string& what) {
        for (const Probe& p : probes) EXPECT_EQ(Human->GetForcedMarchMod(p.Tag, p.Area), p.Mod) << what << p.Tag;
    };
    probe({{"AAA", 3, 10}, {"BBB", 3, 10}, {"AAA", 4, 0}, {"CCC", 3, 0}}, "first ");
    // The same tags and area: the amount grows.
    Human->ChangeOneTurnMod(id, "AAA BBB", 3, 5);
    EXPECT_EQ(Human->OneTurnModifiers, "*ForcedMarchMod*&AAA BBB&3&15|");
    probe({{"AAA", 3, 15}}, "grown ");
    // Another area: the entry is replaced, any area now.
    Human->ChangeOneTurnMod(id, "AAA", -1, 7);
    EXPECT_EQ(Human->OneTurnModifiers, "*ForcedMarchMod*&AAA&-1&7|");
    probe({{"AAA", 4, 7}, {"BBB", 4, 0}}, "replaced ");
    // A reset of the same entry drops it; a reset of a missing one adds nothing.
    Human->ChangeOneTurnMod(id, "AAA", -1, -9999);
    EXPECT_EQ(Human->OneTurnModifiers, "");
    Human->ChangeOneTurnMod("*Other*", "AAA", -1, -9999);
    EXPECT_EQ(Human->OneTurnModifiers, "");
}

TEST_F(FactionScriptListsTest, ScriptSettingsOfRevoltersAndTheRelationshipByTag) {
    int32_t revolter = 0, city = 1, dismiss = 1, convert = 1;
    Human->GetRevoltersInfos(revolter, city, dismiss, convert);
    EXPECT_EQ(revolter, -1);
    EXPECT_EQ(city + dismiss + convert, 0);
    Human->SetRevoltersInfos(12, 30, 40, 50);
    EXPECT_EQ(Human->RevoltersInfos, "12|30|40|50");
    Human->GetRevoltersInfos(revolter, city, dismiss, convert);
    EXPECT_EQ(revolter, 12);
    EXPECT_EQ(convert, 50);
    Human->SetUprisingInfos(1, 2, 3, 4, 500);
    EXPECT_EQ(Human->UprisingInfos, "1|2|3|3|3|3|3|3|4|500|PH1|PH2|PH3|PH4|PH5|PH6");
    EXPECT_EQ(Human->GetRelationshipByTag("NOBODY", false), TFaction::RelUnset);
}

} // namespace
