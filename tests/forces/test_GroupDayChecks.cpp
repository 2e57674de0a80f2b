// What the daily movement asks of a stack: whether it is held in place (a
// fixed unit, or the lowest Move Ratio against a value, a unit being raised
// counting 0) and the power its elements spend on a move.
#include "forces/ForcesTest.h"

#include "database/UModel.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

using GroupDayChecksTest = ForcesTest;

TEST_F(GroupDayChecksTest, AStackIsFixedByAHeldUnitOrByItsLowestMoveRatio) {
    EXPECT_FALSE(Stack.IsFixed(true, 99)); // empty: Move Ratio 100
    EXPECT_TRUE(Stack.IsFixed(true, 100));
    TUnit* unit = InStack(FilledUnit(Brigade));
    TModel& model = *unit->GetSubUnit(0)->GetModel();
    struct Case {
        int32_t MoveRatio;
        int32_t Fixed;
        int32_t Raising;
        bool Test;
        int32_t Value;
        bool Result;
    };
    const Case cases[] = {
        {100, 0, 0, true, 0, false}, {0, 0, 0, true, 0, true},   {0, 0, 0, false, 0, false},
        {50, 0, 0, true, 49, false}, {50, 0, 0, true, 50, true},  {100, 1, 0, false, 0, true},
        {100, -2, 0, false, 0, true}, {100, 0, 1, true, 0, true}, {100, 0, 1, false, 0, false},
    };
    for (const Case& c : cases) {
        model.MoveRatio = c.MoveRatio;
        unit->Fixed = c.Fixed;
        unit->GetSubUnit(0)->Raising = c.Raising;
        EXPECT_EQ(Stack.IsFixed(c.Test, c.Value), c.Result)
            << c.MoveRatio << " " << c.Fixed << " " << c.Raising << " " << c.Test << " " << c.Value;
    }
}

TEST_F(GroupDayChecksTest, AStackOfSeveralUnitsIsFixedAsItsUnitsAndLowestMoveRatioSay) {
    // The answer against the plain one (a held unit, else value >= the
    // stack's lowest Move Ratio), over a brigade and a wagon train: a unit
    // being raised makes the lowest 0 even where another unit's ratio is
    // below 0, and a later held unit holds the stack whatever the ratios.
    TUnit* brigade = InStack(FilledUnit(Brigade));
    TUnit* train = InStack(FilledUnit(Train));
    TModel& line = *brigade->GetSubUnit(0)->GetModel();
    TModel& wagons = *train->GetSubUnit(0)->GetModel();
    struct Case {
        int32_t LineRatio, WagonRatio;
        int32_t TrainFixed;
        int32_t RaisedElement; // of the train; -1 for none
    };
    const Case cases[] = {
        {60, 40, 0, -1}, {40, 60, 0, -1}, {-5, 40, 0, -1}, {-5, 40, 0, 1},  {60, 40, 0, 0},
        {60, 0, 0, -1},  {60, 40, 3, -1}, {-5, 40, 3, 1},  {120, 110, 0, -1}, {0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        line.MoveRatio = c.LineRatio;
        wagons.MoveRatio = c.WagonRatio;
        train->Fixed = c.TrainFixed;
        for (int32_t e = 0; e < train->Count(); ++e)
            train->GetSubUnit(e)->Raising = e == c.RaisedElement ? 1 : 0;
        const bool held = brigade->Fixed != 0 || train->Fixed != 0;
        for (const bool test : {false, true})
            for (const int32_t value : {-10, -5, -1, 0, 39, 40, 60, 100, 120})
                EXPECT_EQ(Stack.IsFixed(test, value), held || (test && value >= Stack.GetLowestMoveRatio()))
                    << c.LineRatio << " " << c.WagonRatio << " " << c.TrainFixed << " " << c.RaisedElement
                    << " " << test << " " << value;
    }
}

TEST_F(GroupDayChecksTest, AMoveSpendsThePowerOfElementsWithAPowerStoreNotBelowZero) {
    TUnit* unit = InStack(FilledUnit(Brigade));
    TModel& model = *unit->GetSubUnit(0)->GetModel();
    struct Case {
        int32_t Store, Usage, Power, After;
    };
    const Case cases[] = {{10, 4, 9, 5}, {10, 4, 3, 0}, {0, 4, 9, 9}};
    for (const Case& c : cases) {
        model.PowerStore = c.Store;
        model.PowerUsage = c.Usage;
        for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->Power = c.Power;
        Stack.ConsumePower();
        for (int32_t e = 0; e < unit->Count(); ++e)
            EXPECT_EQ(unit->GetSubUnit(e)->Power, c.After) << c.Store << " " << c.Usage << " " << c.Power;
    }
}

} // namespace
