// What the special orders ask of the region commons and the faction: the
// parties of a siege, the hostile unit counts of a surrender, the rail and
// river transport in use, the power used by ships and strategic
// redeployment.
#include "forces/SpecOrdersTest.h"

#include <gtest/gtest.h>

namespace {

using SiegeAndTransportTest = SpecOrdersTest;

TEST_F(SiegeAndTransportTest, SiegePartiesAreTheGarrisonInsideAndTheStandingEnemy) {
    const TRegionCmns* cmns = World.RegionCmns();
    std::vector<TGroup*> besiegers{nullptr}, defenders{nullptr};
    TGroup* garrison = StackOf(Human, 3, {Grenadiers});
    garrison->SetInCity(1);
    TGroup* enemy = StackOf(Computer, 3, {Grenadiers});
    Rebuild();
    EXPECT_FALSE(cmns->GetSiegeParties(3, besiegers, defenders)); // nothing to besiege
    EXPECT_TRUE(besiegers.empty() && defenders.empty());
    FortOf(Human, 3, 1);
    TGroup* leaders = StackOf(Computer, 3, {Dane});   // lone leaders do not count
    TGroup* passing = StackOf(Computer, 3, {Grenadiers});
    passing->SetPosGuard(true);
    passing->SetEndSubSpace(4); // moving on
    passing->SetPosGuard(false);
    Rebuild();
    ASSERT_TRUE(cmns->GetSiegeParties(3, besiegers, defenders));
    EXPECT_EQ(besiegers, std::vector<TGroup*>{enemy});
    EXPECT_EQ(defenders, std::vector<TGroup*>{garrison});
    // A friendly stack in the field means there is no siege.
    StackOf(Human, 3, {Grenadiers});
    Rebuild();
    EXPECT_FALSE(cmns->GetSiegeParties(3, besiegers, defenders));
    EXPECT_TRUE(besiegers.empty() && defenders.empty());
    EXPECT_NE(leaders, nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndTransportTest, HostileUnitCountsLeaveOutSupplyUnitsAndPillagers) {
    TGroup* enemy = StackOf(Computer, 3, {Grenadiers, Raiders, Train, Dane, Pillager});
    (void)enemy;
    Rebuild();
    const TRegionCmns* cmns = World.RegionCmns();
    struct Case {
        int32_t mask;
        bool elements;
        int32_t count;
    } const cases[] = {
        {0, false, 5},
        {0x10, false, 3},         // lone leaders out
        {0x40, false, 4},         // the wagon train out
        {0x80, false, 1},         // only the grenadiers capture and do not pillage
        {0x10 | 0x80, false, 1},
        {0x40 | 0x80, false, 1},
        {0x40, true, 4 + 2 + 1 + 1}, // elements: the wagons out
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmns->GetEnemyGroupsNb(0, Human->UID, 3, c.mask, c.elements), c.count) << c.mask << c.elements;
    EXPECT_EQ(cmns->GetEnemyGroupsNb(0, Computer->UID, 3, 0, false), 0); // never its own units
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndTransportTest, RailMovesWithoutCapacityAreDropped) {
    USettings::rulRailMove = true;
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    group->SpecOrders.AddValue(20);
    Human->CalcTransportUsage();
    EXPECT_FALSE(group->HasSpecOrder(20));
    EXPECT_EQ(Human->GetRailInUse(), 0);
    EXPECT_EQ(Human->GetRailCapacityLeft(false), 0);
    USettings::rulRailMove = false;
    EXPECT_EQ(Human->GetRailCapacity(), -1);
    EXPECT_EQ(Human->GetRailCapacityLeft(true), -1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SiegeAndTransportTest, StrategicRedeploymentByModeAndAllowance) {
    TGroup* group = StackOf(Human, 2, {Grenadiers});
    TGroup* fleet = StackOf(Computer, 6, {Frigates});
    struct Allowance {
        int32_t setting, human, computer;
    } const allowances[] = {{0, 0, 3}, {1, 1, 3}, {2, 3, 3}, {3, 3, 6}, {7, 0, 3}};
    for (const Allowance& a : allowances) {
        USettings::Redeployment = a.setting;
        EXPECT_EQ(Human->GetStratRedeployMax(), a.human) << a.setting;
        EXPECT_EQ(Computer->GetStratRedeployMax(), a.computer) << a.setting;
    }
    USettings::Redeployment = 1;
    USettings::rulStratRedeploy = 0;
    EXPECT_FALSE(Human->CanRedeployGroup(*group));
    // Mode 1: a land stack in a region the faction controls at 25 or more,
    // while the turn's allowance lasts.
    USettings::rulStratRedeploy = 1;
    TRegion* record = Human->GetRegions().Fetch(2, true);
    record->SetControl(24);
    EXPECT_FALSE(Human->CanRedeployGroup(*group));
    record->SetControl(25);
    EXPECT_TRUE(Human->CanRedeployGroup(*group));
    group->InvalidateSpecOrders();
    EXPECT_TRUE(group->CanUseSpecOrder(31));
    Human->StratRedeployUsed = 1;
    EXPECT_FALSE(Human->CanRedeployGroup(*group));
    Human->StratRedeployUsed = 0;
    group->GetUnit(0)->Fixed = 1;
    EXPECT_FALSE(Human->CanRedeployGroup(*group));
    group->GetUnit(0)->Fixed = 0;
    // Mode 2: a computer faction passes on the control of its allies; a
    // human faction's land stack needs a railway and rail capacity.
    USettings::rulStratRedeploy = 2;
    EXPECT_FALSE(Computer->CanRedeployGroup(*fleet)); // no control in region 6
    Computer->GetRegions().Fetch(6, true)->SetControl(30);
    Rebuild();
    EXPECT_TRUE(Computer->CanRedeployGroup(*fleet));
    Rebuild();
    EXPECT_FALSE(Human->CanRedeployGroup(*group)); // no railway
    EXPECT_TRUE(Log().empty());
}

} // namespace
