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
