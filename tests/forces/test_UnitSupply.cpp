// The unit's supply stocks: taking, spreading and the percentage, and the
// line an unknown supply type gives.
#include "forces/ForcesTest.h"

#include "database/UFactionMod.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class UnitSupplyTest : public ForcesTest {
protected:
    // A unit of count line infantry elements (supply storage 30 each) in the stack.
    TUnit* Infantry(int32_t count) {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(Train, "Supply Test"));
        EXPECT_TRUE(unit);
        unit->CreateSubUnits(LineInf, count, "", -1, -1);
        EXPECT_EQ(unit->Count(), count);
        return InStack(std::move(unit));
    }
    static std::vector<int32_t> Stocks(const TUnit& unit) {
        std::vector<int32_t> stocks;
        for (int32_t i = 0; i < unit.Count(); ++i) stocks.push_back(unit.GetSubUnit(i)->Supply);
        return stocks;
    }
    static void SetStocks(TUnit& unit, const std::vector<int32_t>& stocks) {
        for (int32_t i = 0; i < unit.Count(); ++i) unit.GetSubUnit(i)->Supply = stocks[size_t(i)];
    }
};

TEST_F(UnitSupplyTest, TakingOnePointFromFiveElementsRemovesExactlyOne) {
    TUnit* unit = Infantry(5);
    SetStocks(*unit, {3, 3, 3, 3, 3});
    EXPECT_TRUE(unit->TakeSupply(0, 1));
    EXPECT_EQ(unit->GetTotalCurrentSupplies(0), 14);
    EXPECT_FALSE(unit->TakeSupply(0, 15)); // more than it holds: nothing taken
    EXPECT_EQ(unit->GetTotalCurrentSupplies(0), 14);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitSupplyTest, RebalancingFillsWholeShortfallsAndLeavesTheRestOnTheLastElement) {
    struct Case {
        std::vector<int32_t> before, after;
    };
    for (const Case& c : std::vector<Case>{
             {{40, 0, 5}, {30, 0, 15}},   // 15 left cannot fill a 30 shortfall: it goes to the last
             {{100, 0, 0}, {30, 30, 40}}, // the rest goes beyond the last element's storage
             {{0, 10, 0}, {0, 0, 10}},    // too little for any shortfall: all to the last
         }) {
        TUnit* unit = Infantry(3);
        SetStocks(*unit, c.before);
        unit->RebalanceSupplies();
        EXPECT_EQ(Stocks(*unit), c.after);
    }
}

TEST_F(UnitSupplyTest, PercentFreeStorageAndFullSupply) {
    TUnit* unit = Infantry(2);
    SetStocks(*unit, {30, 15});
    EXPECT_EQ(unit->GetSupplyPercent(0), 75);
    EXPECT_EQ(unit->GetSupFreeStorage(0), 15);
    EXPECT_FALSE(unit->IsFullySupplied(0, false));
    EXPECT_TRUE(unit->NeedsSupply());
    unit->AddSupply(0, 100);
    EXPECT_EQ(Stocks(*unit), (std::vector<int32_t>{30, 30})); // never beyond storage
    EXPECT_TRUE(unit->IsFullySupplied(0, false));
    unit->RemoveSupply(0, 59);
    EXPECT_EQ(unit->GetTotalCurrentSupplies(0), 1);
    // Wagons have no storage at all.
    TUnit* train = InStack(FilledUnit(Train, "Wagons"));
    EXPECT_EQ(train->GetSupplyPercent(0), 99);
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitSupplyTest, AnUnknownSupplyTypeIsLoggedAndChangesNothing) {
    TUnit* unit = Infantry(2);
    SetStocks(*unit, {5, 5});
    EXPECT_EQ(unit->GetTotalCurrentSupplies(3), 0);
    EXPECT_EQ(unit->GetTotalSuppliesStorage(-1), 0);
    EXPECT_EQ(unit->GetTotalSupUsage(7), 0.0);
    EXPECT_EQ(unit->GetSupExcess(3, false), 0);
    EXPECT_EQ(unit->GetSupFreeStorage(3), 0);
    EXPECT_TRUE(unit->IsFullySupplied(3, false));
    unit->AddSupply(3, 4);
    unit->RemoveSupply(3, 4);
    EXPECT_TRUE(unit->ConsumeSupply(3));
    EXPECT_EQ(Stocks(*unit), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TUnit.GetTotalCurrentSupplies", "Unknown supply type", "3"}),
                         Line(2, {"TUnit.GetTotalSuppliesStorage", "Unknown supply type", "-1"}),
                         Line(2, {"TUnit.GetTotalSupUsage", "Unknown supply type", "7"}),
                         Line(2, {"TUnit.GetSupExcess", "Unknown supply type", "3"}),
                         Line(2, {"TUnit.GetSupFreeStorage", "Unknown supply type", "3"}),
                         Line(2, {"TUnit.IsFullySupplied", "Unknown supply type", "3"}),
                     }));
}

TEST_F(UnitSupplyTest, TheStackPercentCountsTheStorageOfEveryElement) {
    // Two units of three line infantry (supply storage 30, ammunition 20),
    // each element holding half; one element made to differ by its model
    // (wagons store nothing) or by its faction (the other faction doubles
    // the line infantry's storage of both), at the head, in the middle or at
    // the end of a row of alike elements; with and without FullDebug.
    TFactionMod larger;
    larger.Scope.AddValue(23); // the line infantry's family
    larger.Modifiers.Add(75, 100);
    larger.Modifiers.Add(76, 100);
    World.Factions()->Get(1)->CalcFactionModifiers(larger);
    const std::array<TUnit*, 2> units{Infantry(3), Infantry(3)};
    struct Case {
        int32_t Unit, Element;
        int32_t Model, Faction;
        int32_t Percent; // of supply and of ammunition alike
    };
    for (const Case& c : {Case{0, 0, LineInf, 5, 50}, Case{0, 0, Wagons, 5, 60}, Case{0, 1, Wagons, 5, 60},
                          Case{1, 2, Wagons, 5, 60}, Case{0, 0, LineInf, 6, 43}, Case{0, 1, LineInf, 6, 43},
                          Case{1, 2, LineInf, 6, 43}}) {
        for (const bool debug : {false, true}) {
            SCOPED_TRACE("unit " + std::to_string(c.Unit) + " element " + std::to_string(c.Element) + " model " +
                         std::to_string(c.Model) + " faction " + std::to_string(c.Faction) +
                         (debug ? " FullDebug" : ""));
            for (TUnit* unit : units)
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    TSubUnit* element = unit->GetSubUnit(e);
                    element->SetModelUID(LineInf);
                    element->SetFactionUID(5);
                    element->Supply = 15;
                    element->Ammo = 10;
                }
            TSubUnit* odd = units[size_t(c.Unit)]->GetSubUnit(c.Element);
            odd->SetModelUID(c.Model);
            odd->SetFactionUID(c.Faction);
            USettings::FullDebug = debug;
            EXPECT_EQ(Stack.GetSupplyPercent(0), c.Percent);
            EXPECT_EQ(Stack.GetSupplyPercent(1), c.Percent);
            USettings::FullDebug = false;
        }
    }
    EXPECT_TRUE(Log().empty());
}

} // namespace
