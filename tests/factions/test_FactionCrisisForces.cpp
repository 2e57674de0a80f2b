// The troops a crisis move asks for: the land elements of a faction's free
// stacks around a region, against the ten the stake region needs.
#include "world/StackWorldTest.h"

#include "affairs/UDiplomacy.h"

#include <gtest/gtest.h>

namespace {

using FactionCrisisForcesTest = StackWorldTest;

} // namespace

TEST_F(FactionCrisisForcesTest, NineLandElementsAtTheStakeAreNotEnough) {
    StackOf(Human, 2, {Brigade, Brigade, Brigade}); // nine line infantry
    TDiploObject crisis(nullptr);
    crisis.StakeKind = 0;
    crisis.StakeValue = 2;
    EXPECT_EQ(Human->CountElementsNear(2, 0), 9);
    EXPECT_EQ(Human->CountElementsNear(2, 2), 0);
    EXPECT_FALSE(Human->HasCrisisForcesNear(Computer, crisis, 0));
    // A stack held in place does not count; a free one does.
    TGroup* fixed = StackOf(Human, 2, {Brigade});
    fixed->Get(0)->Fixed = 1;
    EXPECT_EQ(Human->CountElementsNear(2, 0), 9);
    StackOf(Human, 2, {Brigade});
    EXPECT_EQ(Human->CountElementsNear(2, 0), 12);
    EXPECT_TRUE(Human->HasCrisisForcesNear(Computer, crisis, 0));
    EXPECT_FALSE(Human->HasCrisisForcesNear(Computer, crisis, 2));
}
