// What a unit answers from its elements: hits, power index, weight, combat
// signature and hide value.
#include "forces/ForcesTest.h"

#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

class UnitStatsTest : public ForcesTest {
protected:
    TUnit* Infantry(int32_t count, const std::string& name = "Stats Test") {
        std::unique_ptr<TUnit> unit = TUnit::Create(UnitRec(Train, name));
        EXPECT_TRUE(unit);
        unit->CreateSubUnits(LineInf, count, "", -1, -1);
        EXPECT_EQ(unit->Count(), count);
        return InStack(std::move(unit));
    }
};

TEST_F(UnitStatsTest, HitsAreCappedAt256OnRequest) {
    TUnit* unit = Infantry(25); // 25 x 12 hits
    EXPECT_EQ(unit->GetTotalHits(false), 300);
    EXPECT_EQ(unit->GetTotalHits(true), 256);
    unit->SetHits(6);
    EXPECT_EQ(unit->GetTotalHits(false), 150);
    EXPECT_EQ(unit->GetHitsPercent(false), 50);
}

TEST_F(UnitStatsTest, PowerIndexStopsAt30) {
    UModels::Models->Get(LineInf)->Hits = 400; // 40 of power from the hits alone
    TUnit* strong = Infantry(1);
    EXPECT_GE(strong->CalcPower(), 40);
    EXPECT_EQ(strong->GetPowerIndex(), 30);
    TUnit* wagons = InStack(FilledUnit(Train, "Wagons")); // supply wagons have no power
    EXPECT_EQ(wagons->CalcPower(), 0);
    EXPECT_EQ(wagons->GetPowerIndex(), 1);
}

TEST_F(UnitStatsTest, OneUnweighableElementMakesTheUnitUnweighable) {
    TUnit* unit = InStack(FilledUnit(Corps, "Corps")); // a brigadier and two line infantry
    UModels::Models->Get(LineInf)->Weight = 3;
    UModels::Models->Get(Brigadier)->Weight = 1;
    EXPECT_EQ(unit->GetWeight(), 7);
    UModels::Models->Get(LineInf)->MoveType = 12;
    EXPECT_EQ(unit->GetCargoWeight(), 1);
    UModels::Models->Get(Brigadier)->Weight = -999;
    EXPECT_EQ(unit->GetWeight(), -999);
}

TEST_F(UnitStatsTest, CombatSignatureIsAtLeastOne) {
    UModels::Models->Get(LineInf)->CbtSignature = 50;
    TUnit* unit = Infantry(3);
    EXPECT_EQ(unit->GetCombatSignature(nullptr, false), 18); // 3 x 12 x 50 %
    unit->SetHits(0);
    EXPECT_EQ(unit->GetCombatSignature(nullptr, false), 1);
}

TEST_F(UnitStatsTest, HideValueInsideTheCityAndOutside) {
    TUnit* troops = Infantry(1);
    TUnit* general = InStack(FilledUnit(LoneGeneral, "General"));
    general->HideOverride = 7;
    Stack.InCity = 1;
    EXPECT_EQ(troops->GetHideValue(), 1);   // no leader: hidden in the city
    EXPECT_EQ(general->GetHideValue(), 7);  // a leader alone: its override
    general->HideOverride = 0;
    EXPECT_EQ(general->GetHideValue(), general->GetSubUnit(0)->HideValue());
    Stack.InCity = 0;
    troops->HideOverride = 4;
    EXPECT_EQ(troops->GetHideValue(), 4);
}

TEST_F(UnitStatsTest, SavingWritesTheCurrentPowerText) {
    UModels::Models->Get(LineInf)->Hits = 400;
    TUnit* unit = Infantry(1);
    unit->PowerText = "#CbtPower#0#CbtPower#";
    std::vector<std::string> lines;
    ASSERT_TRUE(unit->Serialize(&lines));
    EXPECT_EQ(lines[33], "#CbtPower#" + std::to_string(unit->CalcPower()) + "#CbtPower#");
    EXPECT_NE(lines[33], "#CbtPower#0#CbtPower#");
}

} // namespace
