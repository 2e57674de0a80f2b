// The player's selection held by the world root and its clearing.
#include "forces/UGroup.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Gives the fields set here values other than their cleared ones, so that the checks after the
// call prove a reset. Cleared means -1 for the cycle, the drag and the target, but 0 for the order
// kind.
TEST(GameSimSelection, UnSelectClearsTheSelectionAndTheDrag) {
    TestSupport::ResetLogger();
    TGameSim world;
    TGroup group;
    world.SelGroup = &group;
    // Null entries suffice, since only the list's length matters.
    world.SelUnits.assign(2, nullptr);
    world.SubUnitCycle = 3;
    world.DragUID = 900;
    world.PendingTarget = 12;
    world.PendingOrderKind = 31;
    world.UnSelectGameElt();
    EXPECT_EQ(world.SelGroup, nullptr);
    EXPECT_EQ(world.SelUnit, nullptr);
    EXPECT_EQ(world.SelSubUnit, nullptr);
    EXPECT_TRUE(world.SelUnits.empty());
    EXPECT_EQ(world.SubUnitCycle, -1);
    EXPECT_EQ(world.DragUID, -1);
    EXPECT_EQ(world.PendingTarget, -1);
    EXPECT_EQ(world.PendingOrderKind, 0);
    EXPECT_FALSE(UGameSim::BackgroundHosting);
}

} // namespace
