// A faction's force pool over the stack tests' world: what is left of each
// unit type's pool, the reason a unit may not be raised, the edits of the
// pool, a general demobilisation, and the replacement numbers kept within
// their bounds.
#include "world/StackWorldTest.h"

#include <gtest/gtest.h>

namespace {

class FactionForcePoolTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        // The ruler's imperialism plays no part here.
        USettings::rulerChangeUnitToForcePool = 0;
        USettings::rulUIExtForcePool = 0;
    }
    void TearDown() override {
        USettings::rulerChangeUnitToForcePool = Saved.RulerChange;
        USettings::rulUIExtForcePool = Saved.Ext;
        StackWorldTest::TearDown();
    }
    void InService(int32_t type, int32_t count) {
        TGroup* group = Human->CreateGroup(2, -2, "Depot", 0, 0, false, 1);
        for (int32_t i = 0; i < count; ++i) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
    }

    struct {
        int32_t RulerChange = USettings::rulerChangeUnitToForcePool, Ext = USettings::rulUIExtForcePool;
    } Saved;
};

TEST_F(FactionForcePoolTest, WhatIsLeftOfEachPool) {
    InService(Brigade, 5);
    InService(Train, 3);
    InService(ArmyHQ, 1);
    Human->SetUnitPool(Brigade, 999);
    Human->SetUnitPool(Train, 3);
    Human->SetUnitPool(ArmyHQ, 4);
    Human->RecountUnitDefs();
    EXPECT_EQ(Human->GetUnitDefCount(Brigade, false), 5);
    TDoubleList left;
    Human->GetUnitsCurrentForcePool(left, false);
    // 999 is unlimited; 3 of 3 in service is not listed.
    EXPECT_EQ(left.Serialize(), "1|999|4|3|");
    EXPECT_EQ(Human->CanBuildUnitInRegion(2, Train), 1);
    EXPECT_EQ(Human->CanBuildUnitInRegion(6, ArmyHQ), 2); // a water region
    // Rules and the extension setting scale the pool; 999 is the most.
    USettings::rulUIExtForcePool = 2;
    EXPECT_EQ(Human->GetForcePoolSize(ArmyHQ, false), 8);
    EXPECT_EQ(Human->GetForcePoolSize(Brigade, false), 999);
    EXPECT_EQ(Human->GetForcePoolSize(Corps, false), 0); // no entry
}

TEST_F(FactionForcePoolTest, PoolEditsMergeTransferAndDropEmptyEntries) {
    Human->SetUnitPool(Brigade, 2);
    Human->ChangeUnitPool(Train, 3);
    Human->ChangeUnitPool(Train, -3); // below 1: removed
    EXPECT_FALSE(Human->ForcePool.HasKey(Train));
    Human->ForcePool.Add(Brigade, 4); // a duplicate merges when compacted
    Human->ForcePool.Add(Corps, 0);
    Human->CompactForcePool();
    EXPECT_EQ(Human->ForcePool.Serialize(), "1|6|");
    Human->ForcePoolRatios.UpdateValue(Brigade, 40, false, false);
    EXPECT_TRUE(Human->TransferPool(Brigade, Corps, 2));
    EXPECT_EQ(Human->ForcePool.Serialize(), "1|4|3|2|");
    EXPECT_EQ(Human->ForcePoolRatios.GetValue(Corps), 40);
    EXPECT_TRUE(Human->TransferPool(Brigade, Corps, 50)); // more than held: all of it
    EXPECT_EQ(Human->ForcePool.Serialize(), "3|6|");
    EXPECT_FALSE(Human->TransferPool(Brigade, Corps, 1));
    // Nothing to move: the new type still takes the percentage, 100 for one of 0.
    Human->ForcePoolRatios.UpdateValue(Train, 0, false, false);
    EXPECT_FALSE(Human->TransferPool(Train, ArmyHQ, -1));
    EXPECT_EQ(Human->ForcePoolRatios.GetValue(ArmyHQ), 100);
}

TEST_F(FactionForcePoolTest, DemobilisationDismissesItsShareAndGivesTheCostBack) {
    InService(Brigade, 4);
    const int32_t stacks = Human->Count();
    EXPECT_EQ(Human->Demobilize(100, ""), 4);
    EXPECT_EQ(Human->GetAllUnits().size(), 0u);
    EXPECT_EQ(Human->Count(), stacks - 1);
    EXPECT_EQ(Human->GetGameEvents().Count(), 4);
    EXPECT_EQ(Human->Demobilize(50, ""), 0);
}

TEST_F(FactionForcePoolTest, ReplacementNumbersStayWithinTheirBounds) {
    struct Case {
        int32_t Value, Stored;
    } const cases[] = {{-5, 0}, {0, 0}, {12, 12}, {999, 999}, {1500, 999}};
    for (const Case& c : cases) {
        Human->SetRemplNumber("AAA", 23, c.Value, true);
        EXPECT_EQ(Human->GetRemplNumber("AAA", 23, true), c.Stored) << c.Value;
    }
    EXPECT_EQ(Human->GetRemplNumber("BBB", 23, true), 0);
    EXPECT_EQ(Human->GetRemplNumber("AAA", 23, false), 0);
    std::string nations;
    Human->SetRemplNumber("BBB", 4, 1, false);
    Human->GetMaxRemplNations(nations);
    EXPECT_EQ(nations, "BBB|");
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionForcePoolTest, MissingHitsAreSummedByNationAndFamily) {
    InService(Brigade, 2);
    std::vector<TSubUnit*> elements;
    for (TUnit* unit : Human->GetAllUnits())
        for (int32_t e = 0; e < unit->Count(); ++e) elements.push_back(unit->GetSubUnit(e));
    ASSERT_GE(elements.size(), 2u);
    for (TSubUnit* element : elements) element->Raising = 0;
    elements[0]->SetHits(elements[0]->MaxHits() - 3);
    elements[1]->SetHits(elements[1]->MaxHits() - 2);
    const std::string tag = elements[0]->GetNationTag();
    const auto missing = Human->GetMissingHitsByNation(tag + "|");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].first, tag);
    EXPECT_EQ(missing[0].second.GetValue(23), 5);
    EXPECT_TRUE(Human->GetMissingHitsByNation("none").empty() || tag.empty());
}

} // namespace
