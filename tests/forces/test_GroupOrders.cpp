// A stack's move order and the switching of its special orders.
#include "forces/ForcesTest.h"

#include <gtest/gtest.h>

namespace {

using GroupOrdersTest = ForcesTest;

TEST_F(GroupOrdersTest, MoveOrderFromDestinationOrPath) {
    struct Case {
        int32_t endSpace, endRegion;
        std::vector<int32_t> path;
        bool moving;
    };
    const int32_t m = UGameSim::MAINMAP;
    const Case cases[] = {
        {m, 7, {}, false},
        {m, 7, {7}, false},      // a one-region path at the destination
        {m, 8, {}, true},        // another destination
        {m + 1, 7, {}, true},    // another game space
        {m, 7, {7, 8, 7}, true}, // a round trip
    };
    Stack.StartGameSpace = m;
    for (const Case& c : cases) {
        Stack.EndGameSpace = c.endSpace;
        Stack.EndSubSpace = c.endRegion;
        Stack.GetPathList().Clear();
        for (const int32_t region : c.path) Stack.GetPathList().AddValue(region);
        EXPECT_EQ(Stack.HasMoveOrder(), c.moving) << c.endRegion << " " << c.path.size();
    }
}

TEST_F(GroupOrdersTest, SwitchingOrdersAndTheTimeTakingOnes) {
    Stack.SpecOrderDays = 4;
    EXPECT_FALSE(Stack.SetSpecOrder(21, true, false)); // river move takes no time
    EXPECT_EQ(Stack.SpecOrderDays, 0);
    EXPECT_TRUE(Stack.SetSpecOrder(21, true, false)); // already on: nothing changes
    EXPECT_EQ(Stack.SpecOrders.ToFieldText(), "21|");
    EXPECT_TRUE(Stack.SetSpecOrder(2, true, false)); // entrench takes time
    Stack.SpecOrderDays = 3;
    EXPECT_TRUE(Stack.SetSpecOrder(21, false, false));
    EXPECT_EQ(Stack.SpecOrderDays, 3);
    EXPECT_FALSE(Stack.SetSpecOrder(21, false, false)); // already off: nothing changes
    EXPECT_EQ(Stack.SpecOrders.ToFieldText(), "2|");
    EXPECT_TRUE(Stack.HasTimeTakingOrder());
    EXPECT_FALSE(Stack.SetSpecOrder(2, false, false));
    EXPECT_EQ(Stack.SpecOrderDays, 0);
    EXPECT_EQ(Stack.SpecOrders.Count(), 0);
}

} // namespace
