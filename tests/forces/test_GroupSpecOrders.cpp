// Which special orders a stack may use, how the cached flags are kept and
// revalidated, what the order intake carries over, and the failure of a
// flag computation.
#include "forces/SpecOrdersTest.h"

#include <gtest/gtest.h>

namespace {

using GroupSpecOrdersTest = SpecOrdersTest;
using Codes = std::vector<int32_t>;

TEST_F(GroupSpecOrdersTest, AFixedStackMayOnlyEnterItsCity) {
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    // Enter the city, assault, force the march, destroy the fort or a
    // structure, move in step, evade, intercept and self-destruct.
    EXPECT_EQ(Usable(*group), (Codes{1, 6, 7, 9, 10, 13, 29, 32, 33}));
    group->GetUnit(0)->Fixed = 3;
    group->InvalidateSpecOrders();
    EXPECT_EQ(Usable(*group), Codes{1});
    EXPECT_EQ(group->GetMaxFixedTurns(), 3);
    EXPECT_TRUE(group->IsAllFixed());
    group->ReleaseFixedUnits();
    EXPECT_FALSE(group->IsFixed(false, 0));
    for (const std::string& line : Log()) ADD_FAILURE() << line;
}

TEST_F(GroupSpecOrdersTest, AnInactiveStackKeepsItsCityAndStepOrdersOnly) {
    TGroup* group = StackOf(Human, 2, {Dane, Grenadiers});
    ASSERT_NE(group->GetLeader(), nullptr);
    group->GetLeaderUnit()->Activated = 0;
    group->InvalidateSpecOrders();
    EXPECT_EQ(Usable(*group), (Codes{1, 13}));
    group->GetLeaderUnit()->Activated = 1;
    group->InvalidateSpecOrders();
    EXPECT_EQ(Usable(*group), (Codes{1, 6, 7, 9, 10, 13, 29, 32, 33}));
    // Without rail capacity no stack may move by rail.
    USettings::rulRailMove = true;
    group->InvalidateSpecOrders();
    EXPECT_FALSE(group->CanUseSpecOrder(20));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSpecOrdersTest, SurrenderOnlyUnderSiegeAndSelfDestructNeverThen) {
    FortOf(Human, 3, 2);
    TGroup* garrison = StackOf(Human, 3, {Grenadiers});
    garrison->SetInCity(1);
    TGroup* mixed = StackOf(Human, 3, {Grenadiers, Frigates});
    mixed->SetInCity(1);
    Rebuild();
    EXPECT_FALSE(garrison->IsBesieged());
    EXPECT_TRUE(garrison->CanUseSpecOrder(33));
    EXPECT_FALSE(garrison->CanUseSpecOrder(34));

    // Besiegers without a commander: surrender only to an enemy that is
    // mostly pillagers (2 x capturing units below all units).
    TGroup* besiegers = StackOf(Computer, 3, {Grenadiers});
    struct Case {
        int32_t added; // a unit type joining the besiegers, -1 none
        bool surrender;
    } const cases[] = {
        {-1, false},     // 1 capturing unit of 1
        {Raiders, false}, // 1 of 2
        {Raiders, true},  // 1 of 3
    };
    for (const Case& c : cases) {
        if (c.added != -1) {
            TUnit* unit = besiegers->CreateUnit(c.added, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        Rebuild();
        ASSERT_TRUE(garrison->IsBesieged());
        garrison->InvalidateSpecOrders();
        EXPECT_EQ(garrison->CanUseSpecOrder(34), c.surrender) << besiegers->Count();
        EXPECT_FALSE(garrison->CanUseSpecOrder(33)) << besiegers->Count();
    }
    // A besieging commander decides: one who pillages refuses, another
    // accepts.
    TGroup* rook = StackOf(Computer, 3, {Pillager, Grenadiers});
    Rebuild();
    garrison->InvalidateSpecOrders();
    EXPECT_FALSE(garrison->CanUseSpecOrder(34));
    rook->SetPosture(2); // passive stacks do not besiege
    StackOf(Computer, 3, {Dane, Grenadiers, Grenadiers, Grenadiers});
    Rebuild();
    garrison->InvalidateSpecOrders();
    EXPECT_TRUE(garrison->CanUseSpecOrder(34));
    // A stack of land and naval units may do neither.
    mixed->InvalidateSpecOrders();
    EXPECT_FALSE(mixed->CanUseSpecOrder(33));
    EXPECT_FALSE(mixed->CanUseSpecOrder(34));
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSpecOrdersTest, OfferedOrdersByKindWithoutHiddenCodes) {
    USettings::SpecOrder.assign(35, 0);
    const Codes land = TGroup::GetOfferedSpecOrders(0);
    EXPECT_EQ(land.size(), 28u);
    EXPECT_EQ(TGroup::GetOfferedSpecOrders(2),
              (Codes{4, 12, 14, 15, 23, 24, 26, 28, 29, 31, 32, 33, 34}));
    EXPECT_TRUE(TGroup::GetOfferedSpecOrders(1).empty());
    USettings::SpecOrder[12] = -1;
    USettings::SpecOrder[14] = 3; // a panel page
    EXPECT_EQ(TGroup::GetOfferedSpecOrders(2), (Codes{4, 14, 15, 23, 24, 26, 28, 29, 31, 32, 33, 34}));
    EXPECT_EQ(TGroup::GetOfferedSpecOrders(0).size(), 27u);
    // Codes outside 0..34 are never usable.
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    EXPECT_FALSE(group->CanUseSpecOrder(35));
    EXPECT_FALSE(group->CanUseSpecOrder(-1));
}

TEST_F(GroupSpecOrdersTest, KeepingOrdersAndSwitchingOneTwice) {
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    group->SetSpecOrder(21, true, false);
    group->SetSpecOrder(21, true, false);
    EXPECT_EQ(group->SpecOrders.ToFieldText(), "21|");
    group->SetSpecOrder(2, true, false);
    group->SetSpecOrder(6, true, false);
    group->SpecOrderDays = 4;
    EXPECT_TRUE(group->KeepSpecOrders({2, 21}));
    EXPECT_EQ(group->SpecOrders.ToFieldText(), "21|2|");
    EXPECT_EQ(group->SpecOrderDays, 4);
    EXPECT_FALSE(group->KeepSpecOrders({6, 21}));
    EXPECT_EQ(group->SpecOrders.ToFieldText(), "21|");
    EXPECT_EQ(group->SpecOrderDays, 0);
    EXPECT_FALSE(group->KeepSpecOrders({}));
    EXPECT_FALSE(group->HasAnySpecOrder());
}

TEST_F(GroupSpecOrdersTest, RecalculationDropsOrdersNoLongerAllowed) {
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    group->SetPosture(0); // assault needs the offensive
    group->SetSpecOrder(6, true, false);
    group->SetSpecOrder(29, true, false);
    group->Update(3);
    EXPECT_EQ(group->SpecOrders.ToFieldText(), "6|29|");
    group->SetFixedTurns(2);
    group->Update(3);
    EXPECT_EQ(group->SpecOrders.ToFieldText(), "29|"); // evasion is not re-checked
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSpecOrdersTest, TheIntakeCarriesOnlyUsableOrders) {
    TGroup* world = StackOf(Human, 2, {Grenadiers});
    TGroup* order = StackOf(Human, 2, {Grenadiers});
    for (const int32_t code : {7, 21, 6, 29, 2}) order->SpecOrders.AddValue(code);
    world->CopyOrdersFrom(*order);
    // River move waits for its rule; entrench is not carried at all.
    EXPECT_EQ(world->SpecOrders.ToFieldText(), "7|6|29|");
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupSpecOrdersTest, AFailedComputationIsLoggedAndLeavesTheCacheStale) {
    USettings::rulRailMove = true;
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    group->SpecOrders.Add("x"); // a damaged order list
    EXPECT_FALSE(group->CanUseSpecOrder(1));
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], Line(2, {"TGroup.CanUseSpecOrder", "Exception caught:", "'x' is not a valid integer value",
                               std::to_string(group->UID), group->GetName(), "DebugStep:", "200"}));
    ClearLog();
    group->SpecOrders.Clear();
    EXPECT_TRUE(group->CanUseSpecOrder(1)); // computed anew
    EXPECT_TRUE(Log().empty());
}

} // namespace
