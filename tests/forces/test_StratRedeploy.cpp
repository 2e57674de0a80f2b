// Strategic redeployment carried out at the end of a turn, the units that
// may take part, and a unit sent alone to another region.
#include "forces/SpecOrdersTest.h"

#include "affairs/UGameEvent.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UHost.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using StratRedeployTest = SpecOrdersTest;

// Runs the end-of-turn redeployment step through the host's table of post-turn rows and checks
// what becomes of stacks that carry special order 31. A stack gets the order and a target region,
// the step is found by its trace name and run, and positions, orders and game events are read
// afterwards. Other tests call the faction directly, for the units that may take part and for a
// unit moved out of its stack. The mode is a global setting, so the tests that depend on it set it
// first.
bool RunRedeployRow(THost& host) {
    const std::vector<THost::TPostTurnRow> rows = THost::DefaultPostTurnRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [](const THost::TPostTurnRow& r) {
        return r.TraceName == "PerformStratRedeployments";
    });
    // A failed EXPECT does not leave the function, so the iterator is tested again before it is
    // dereferenced; a missing row answers false.
    EXPECT_NE(row, rows.end());
    return row != rows.end() && row->Run(host);
}

// The order and its target belong together: the step reads both and resets both. The stack is
// handed back so that it can be built and ordered in one expression.
TGroup* Ordered(TGroup* group, int32_t target) {
    group->SpecOrders.AddValue(31);
    group->RedeployTarget = target;
    return group;
}

TEST_F(StratRedeployTest, OrdersAreCarriedOutOrCancelledAtTheEndOfTheTurn) {
    THost host(&World);
    TGroup* moving = Ordered(StackOf(Computer, 2, {Grenadiers}), 4);
    TGroup* refused = Ordered(StackOf(Computer, 2, {Grenadiers}), 5);
    TGroup* untargeted = Ordered(StackOf(Computer, 2, {Grenadiers}), 0);
    Computer->GetRegions().Fetch(2, true)->SetControl(60);
    // 25 lets the stack in and the 24 of region 5 does not, which fixes the bound from both sides.
    Computer->GetRegions().Fetch(4, true)->SetControl(25);
    Computer->GetRegions().Fetch(5, true)->SetControl(24); // below the least control
    Rebuild();
    // Mode 1: the orders stay as they are and nothing is logged.
    USettings::rulStratRedeploy = 1;
    EXPECT_TRUE(RunRedeployRow(host));
    EXPECT_TRUE(moving->HasSpecOrder(31) && untargeted->HasSpecOrder(31));
    EXPECT_TRUE(Log().empty());
    USettings::rulStratRedeploy = 2;
    EXPECT_TRUE(RunRedeployRow(host));
    EXPECT_EQ(moving->StartSubSpace, 4);
    EXPECT_EQ(refused->StartSubSpace, 2);
    EXPECT_EQ(untargeted->StartSubSpace, 2);
    for (TGroup* group : {moving, refused, untargeted}) {
        EXPECT_FALSE(group->HasSpecOrder(31));
        EXPECT_EQ(group->RedeployTarget, -1);
    }
    // One message each for the two targeted stacks; the untargeted one
    // loses its order silently.
    ASSERT_EQ(Computer->GetGameEvents().Count(), 2);
    // The indexes rely on the stacks being worked through in the order in which they were made,
    // moving before refused.
    const TGameEvent* done = Computer->GetGameEvents().Get(0);
    const TGameEvent* cancelled = Computer->GetGameEvents().Get(1);
    EXPECT_EQ(done->RegionUID, 4);
    EXPECT_EQ(done->Sub1, moving->GetName());
    EXPECT_EQ(done->Sub2, "R2");
    EXPECT_EQ(done->Sub3, "R4");
    // A cancelled move is reported at the region the stack stays in, a completed one at its
    // destination.
    EXPECT_EQ(cancelled->RegionUID, 2);
    EXPECT_EQ(cancelled->Sub3, "R5");
    EXPECT_NE(done->Title + done->Body, cancelled->Title + cancelled->Body);
    // No test transport is left behind.
    for (int32_t g = 0; g < Computer->Count(); ++g)
        for (int32_t u = 0; u < Computer->Get(g)->Count(); ++u)
            EXPECT_NE(Computer->Get(g)->GetUnit(u)->Name, "StratRedeployUnit");
    EXPECT_EQ(Computer->RedeployTransport, nullptr);
}

TEST_F(StratRedeployTest, FactionsOfKindTwoOrThreeKeepTheirOrders) {
    THost host(&World);
    USettings::rulStratRedeploy = 2;
    Computer->SetKind(2);
    TGroup* group = Ordered(StackOf(Computer, 2, {Grenadiers}), 0);
    EXPECT_TRUE(RunRedeployRow(host));
    EXPECT_TRUE(group->HasSpecOrder(31));
    // Under the other kinds a target of 0 ends as -1, so the unchanged 0 shows that the stack was
    // passed over.
    EXPECT_EQ(group->RedeployTarget, 0);
}

TEST_F(StratRedeployTest, UnitsThatMayTakePartByMode) {
    TGroup* troops = StackOf(Human, 2, {Grenadiers});
    TGroup* leader = StackOf(Human, 2, {Dane});
    struct Case {
        int32_t mode;
        // Mode 0 admits neither, mode 1 the leader only, mode 2 both.
        bool troops, leader;
    } const cases[] = {{0, false, false}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        USettings::rulStratRedeploy = c.mode;
        EXPECT_EQ(Human->CanStratRedeployUnit(*troops->GetUnit(0)), c.troops) << c.mode;
        EXPECT_EQ(Human->CanStratRedeployUnit(*leader->GetUnit(0)), c.leader) << c.mode;
    }
}

TEST_F(StratRedeployTest, AUnitTransferredAloneLosesCohesionWithinBounds) {
    USettings::rulCohesion = true;
    TGroup* group = StackOf(Human, 2, {Grenadiers, Grenadiers});
    TUnit* unit = group->GetUnit(1);
    TSubUnit* element = unit->GetSubUnit(0);
    const int32_t maximum = element->MaxCohesion();
    ASSERT_GT(maximum, 10);
    element->SetCohesion(maximum);
    Human->TransferUnitToRegion(unit, 4, 30);
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(group->StartSubSpace, 2);
    TGroup* alone = unit->GetParentGroup();
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(alone, group);
    EXPECT_EQ(alone->StartSubSpace, 4);
    // The third argument is a percentage of the maximum: with a maximum of 80, 30 would take 24
    // and leave 56.
    EXPECT_EQ(element->GetCohesion(), maximum - int32_t(std::nearbyint(maximum * 0.3)));
    // A loss beyond the maximum leaves 1.
    Human->TransferUnitToRegion(unit, 5, 150);
    // The unit was already alone, so its stack moves on and no second one is made for it.
    EXPECT_EQ(alone->StartSubSpace, 5);
    EXPECT_EQ(element->GetCohesion(), 1);
}

} // namespace
