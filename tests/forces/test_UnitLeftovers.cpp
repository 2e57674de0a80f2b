// Units: battle disruption, models the faction has replaced, the stack's unit
// order keys, the whole-shortfall spreading of a unit's stock, and the count
// of supply-using units of a faction in a region.
#include "world/StackWorldTest.h"

#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

class UnitLeftoversTest : public StackWorldTest {
protected:
    enum ExtraModels {
        BigEater = 7, SmallEater = 8, Frigate = 9, Sloop = 10, Gunboat = 11, Grenadiers = 12, Fusiliers = 13,
        OldMusket = 14, NewMusket = 15, Rifle = 16, LoopA = 17, LoopB = 18
    };
    enum ExtraTypes { FrigateSqn = 5, SloopSqn = 6, GunboatFlotilla = 7, GrenadierBn = 8, FusilierBn = 9, Baggage = 10,
                      Eaters = 11 };

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(BigEater, "Name = Big Eater\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nSupplyUsage = 5\r\n"
                        "SupplyStore = 5\r\n");
        Model(SmallEater, "Name = Small Eater\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 10\r\nSupplyUsage = 2\r\n"
                          "SupplyStore = 2\r\n");
        Model(Frigate, "Name = Frigate\r\nFamily = 92\r\nIsSupport = 0\r\nProtection = 2\r\nHits = 14\r\n");
        Model(Sloop, "Name = Sloop\r\nFamily = 92\r\nIsSupport = 0\r\nProtection = 1\r\nHits = 40\r\n");
        Model(Gunboat, "Name = Gunboat\r\nFamily = 96\r\nIsSupport = 0\r\nProtection = 3\r\nHits = 10\r\n");
        Model(Grenadiers, "Name = Grenadiers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 25\r\n");
        Model(Fusiliers, "Name = Fusiliers\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 40\r\n");
        Model(OldMusket, "Name = Old Musket\r\nFamily = 23\r\nGeneration = G1\r\nTechUpg = 15\r\n");
        Model(NewMusket, "Name = New Musket\r\nFamily = 23\r\nGeneration = G2\r\nTechUpg = 16\r\n");
        Model(Rifle, "Name = Rifle\r\nFamily = 23\r\nGeneration = G3\r\n");
        Model(LoopA, "Name = Loop A\r\nFamily = 23\r\nGeneration = G1\r\nTechUpg = 18\r\n");
        Model(LoopB, "Name = Loop B\r\nFamily = 23\r\nGeneration = G2\r\nTechUpg = 17\r\n");
        LoadModels();
        Unit(FrigateSqn, "Name = Frigates\r\nModelType0 = 9|1\r\n");
        Unit(SloopSqn, "Name = Sloops\r\nModelType0 = 10|1\r\n");
        Unit(GunboatFlotilla, "Name = Gunboats\r\nModelType0 = 11|1\r\n");
        Unit(GrenadierBn, "Name = Grenadiers\r\nModelType0 = 12|1\r\nCmdCost = 2\r\n");
        Unit(FusilierBn, "Name = Fusiliers\r\nModelType0 = 13|1\r\nCmdCost = 1\r\n");
        Unit(Baggage, "Name = Baggage\r\nModelType0 = 2|1\r\nCmdCost = 3\r\n");
        Unit(Eaters, "Name = Eaters\r\nModelType0 = 7|2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
    }

    // A unit of the elements' models in the fixture's stack.
    TUnit* UnitOfModels(const std::vector<int32_t>& models) {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(Train, "Mixed"));
        EXPECT_TRUE(unit);
        for (int32_t model : models) unit->CreateSubUnits(model, 1, "", -1, -1);
        return InStack(std::move(unit));
    }
};

TEST_F(UnitLeftoversTest, MostlyDisruptedFromHalfTheElements) {
    struct Case {
        int32_t elements, marked;
        bool mostly;
    };
    for (const Case& c : std::vector<Case>{{4, 1, false}, {4, 2, true}, {3, 1, false}, {3, 2, true}, {1, 1, true}}) {
        TUnit* unit = UnitOfModels(std::vector<int32_t>(size_t(c.elements), LineInf));
        for (int32_t i = 0; i < c.marked; ++i) unit->GetSubUnit(i)->DisruptedMark = true;
        EXPECT_EQ(unit->IsMostlyDisrupted(), c.mostly) << c.elements << " " << c.marked;
    }
}

TEST_F(UnitLeftoversTest, OutdatedModelsFollowTheObsoleteGenerations) {
    struct Case {
        std::string obsolete;
        int32_t model;
        int32_t current;
        bool outdated;
    };
    const TModels& models = *UModels::Models;
    for (const Case& c : std::vector<Case>{
             {"", OldMusket, OldMusket, false},
             {"G1", OldMusket, NewMusket, true},
             {"G1|G2", OldMusket, Rifle, true},
             {"G2", OldMusket, OldMusket, false},     // its own generation is still fielded
             {"G1|G2|G3", NewMusket, Rifle, true},    // the chain ends at the last link
             {"G1|G2", LoopA, LoopB, true},           // a loop ends where it would come back
             {"G1|G2", LineInf, LineInf, false},      // no generation: never obsolete
         }) {
        Human->ObsoleteModelGens = c.obsolete;
        EXPECT_EQ(Human->GetCurrentModel(models.Get(c.model)), models.Get(c.current)) << c.obsolete << " " << c.model;
        const TUnit* unit = UnitOfModels({LineInf, c.model});
        EXPECT_EQ(unit->UsesOutdatedModels(), c.outdated) << c.obsolete << " " << c.model;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitLeftoversTest, StackOrderKeys) {
    // Keys: naval 80000000 by family 92 + 1000 x protection + power, family
    // 96 70000000; land 1000000 with a combat element, else 500000, +
    // 10000 x command cost + power.
    TGroup* group = StackOf(Human, 3, {Baggage, FusilierBn, GrenadierBn, GunboatFlotilla, SloopSqn, FrigateSqn});
    ASSERT_EQ(group->Count(), 6);
    auto find = [&](int32_t type) {
        for (int32_t u = 0; u < group->Count(); ++u)
            if (group->GetUnit(u)->UnitType == type) return group->GetUnit(u);
        return static_cast<TUnit*>(nullptr);
    };
    // The two examples: 80002005 and 1020007.
    TUnit* frigates = find(FrigateSqn);
    ASSERT_NE(frigates, nullptr);
    EXPECT_EQ(frigates->GetMainFamily(), 92);
    EXPECT_EQ(frigates->GetSubUnit(0)->GetProtection(), 2);
    EXPECT_EQ(frigates->CalcPower(), 5);
    TUnit* grenadiers = find(GrenadierBn);
    ASSERT_NE(grenadiers, nullptr);
    EXPECT_TRUE(grenadiers->HasCombatElement());
    EXPECT_EQ(grenadiers->GetCmdCost(), 2);
    EXPECT_EQ(grenadiers->CalcPower(), 7);
    // Their neighbours: a stronger sloop of protection 1 (8000100x), a
    // stronger battalion of command cost 1 (10100xx), baggage of cost 3
    // without combat element (530000).
    EXPECT_GT(find(SloopSqn)->CalcPower(), 5);
    EXPECT_GT(find(FusilierBn)->CalcPower(), 7);
    group->SortUnits();
    std::vector<int32_t> order;
    for (int32_t u = 0; u < group->Count(); ++u) order.push_back(group->GetUnit(u)->UnitType);
    EXPECT_EQ(order, (std::vector<int32_t>{FrigateSqn, SloopSqn, GunboatFlotilla, GrenadierBn, FusilierBn, Baggage}));
}

TEST_F(UnitLeftoversTest, APoolFillsOnlyTheUsageShortfallsItCovers) {
    // Shortfalls of 5 then 2 against a pool of 3: only the second is filled,
    // the one point left goes to the last element.
    TUnit* unit = UnitOfModels({BigEater, SmallEater, LineInf});
    const std::vector<int32_t> before{0, 0, 3};
    for (int32_t i = 0; i < 3; ++i) unit->GetSubUnit(i)->Supply = before[size_t(i)];
    ASSERT_EQ(unit->GetSubUnit(0)->GetSupplyUsage(), 5);
    ASSERT_EQ(unit->GetSubUnit(1)->GetSupplyUsage(), 2);
    unit->RebalanceSupplies();
    std::vector<int32_t> after;
    for (int32_t i = 0; i < 3; ++i) after.push_back(unit->GetSubUnit(i)->Supply);
    EXPECT_EQ(after, (std::vector<int32_t>{0, 2, 1}));
}

TEST_F(UnitLeftoversTest, SupplyUsingUnitsOfAFactionInARegion) {
    // Eaters use general supply; wagons and a lone general do not.
    TGroup* first = StackOf(Human, 3, {Eaters, Train, LoneGeneral});
    StackOf(Human, 3, {Eaters});
    StackOf(Computer, 3, {Eaters});
    StackOf(Computer, 4, {Train});
    TRegionCmns& commons = *World.RegionCmns();
    ASSERT_TRUE(commons.BaseUpdates());
    EXPECT_EQ(commons.Get(3)->CountSupplyUsingUnits(Human->UID), 2);
    EXPECT_EQ(commons.GetSupplyUnitsCount(3, Human), 2);
    EXPECT_EQ(commons.GetSupplyUnitsCount(3, Computer), 1);
    EXPECT_EQ(commons.GetSupplyUnitsCount(4, Computer), 0);
    EXPECT_EQ(commons.GetSupplyUnitsCount(4, Human), 0); // no presence record
    // The presence record keeps its count until the commons are rebuilt.
    TUnit* more = first->CreateUnit(Eaters, -2, 0, "_genName");
    ASSERT_TRUE(more && more->CreateSubUnitsFromDef(-1, -1, 0, -1));
    EXPECT_EQ(commons.GetSupplyUnitsCount(3, Human), 2);
    ASSERT_TRUE(commons.BaseUpdates());
    EXPECT_EQ(commons.GetSupplyUnitsCount(3, Human), 3);
}

} // namespace
