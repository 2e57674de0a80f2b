// Who colonises a region and whether it is a colony of nobody, read from the
// presence records of its common, and what a colony costs to cross; over
// the eight-region map of the stack tests (region 6 is water).
#include "world/StackWorldTest.h"

#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

class RegionColonialTest : public StackWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        SavedMode = USettings::rulColonialMode;
        SavedCohesion = USettings::rulCohesion;
    }
    void TearDown() override {
        USettings::rulColonialMode = SavedMode;
        USettings::rulCohesion = SavedCohesion;
        StackWorldTest::TearDown();
    }
    // A presence record of the faction in the region with the standing.
    void Presence(int32_t region, TFaction* faction, int32_t status, int32_t penetration) const {
        TRegionCmn* common = World.RegionCmns()->Get(region);
        auto infos = std::make_unique<TRegionInfos>(common);
        infos->Faction = faction;
        infos->ColonialStatus = status;
        infos->ColonialPenetration = penetration;
        common->Presence.Add(std::move(infos));
    }
    void OwnStatus(TFaction* faction, int32_t region, int32_t status) const {
        faction->GetRegions().Fetch(region, true)->ColonialStatus = status;
    }
    TRegionCmns& Cmns() const { return *World.RegionCmns(); }

    int32_t SavedMode = 0;
    bool SavedCohesion = false;
};

TEST_F(RegionColonialTest, TheMainColonizerHasTheHighestStatusThenPenetration) {
    EXPECT_EQ(Cmns().GetMainColonizer(2), nullptr); // nobody present
    Presence(2, Computer, -2, 90);
    EXPECT_EQ(Cmns().GetMainColonizer(2), nullptr); // below the starting status -1
    Presence(2, Human, 3, 10);
    Presence(2, Computer, 3, 20);
    EXPECT_EQ(Cmns().GetMainColonizer(2), Computer);
    Presence(2, Human, 4, 0);
    EXPECT_EQ(Cmns().GetMainColonizer(2), Human);
    Presence(2, Computer, 4, 0); // equal: the first keeps it
    EXPECT_EQ(Cmns().GetMainColonizer(2), Human);
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionColonialTest, TheTopRivalColonizerHasTheHighestPenetrationOfTheOthers) {
    EXPECT_EQ(Cmns().GetTopRivalColonizer(2, Human), nullptr); // nobody present
    Presence(2, Human, 4, 90);
    EXPECT_EQ(Cmns().GetTopRivalColonizer(2, Human), nullptr); // only the faction itself
    Presence(2, Computer, 1, 0);
    EXPECT_EQ(Cmns().GetTopRivalColonizer(2, Human), Computer);
    EXPECT_EQ(Cmns().GetTopRivalColonizer(2, Computer), Human);
    EXPECT_EQ(Cmns().GetTopRivalColonizer(2, nullptr), Human);
}

TEST_F(RegionColonialTest, ALandRegionIsAColonyOfNobodyUntilItsColonizerStandsAboveStatusFour) {
    Presence(2, Human, 4, 50);
    Presence(6, Human, 4, 50);
    Cmns().Get(2)->Owner = Computer;
    USettings::rulColonialMode = 0;
    EXPECT_EQ(Cmns().GetColonialOwner(2), Computer); // the controller
    EXPECT_FALSE(Cmns().IsColonialRegion(2));
    USettings::rulColonialMode = 1;
    struct Case {
        int32_t OwnStatus;
        bool Colonial;
    } const cases[] = {{4, true}, {5, false}, {-1, true}};
    for (const Case& c : cases) {
        OwnStatus(Human, 2, c.OwnStatus);
        EXPECT_EQ(Cmns().GetColonialOwner(2), c.Colonial ? nullptr : Human) << c.OwnStatus;
        EXPECT_EQ(Cmns().IsColonialRegion(2), c.Colonial) << c.OwnStatus;
    }
    EXPECT_FALSE(Cmns().IsColonialRegion(6)); // water
    EXPECT_TRUE(Cmns().IsColonialRegion(3));  // nobody at all
    EXPECT_TRUE(Log().empty());
}

TEST_F(RegionColonialTest, CrossingAColonyCostsMoreTheLessItIsDeveloped) {
    for (auto& row : Terrains->Item(0)->DayCost) row.fill(4);
    USettings::rulCohesion = false;
    TSubUnit* soldier = InStack(FilledUnit(ForcesTest::Brigade, "First"))->GetSubUnit(0);
    Cmns().Get(3)->SetDevelopment(40);
    USettings::rulColonialMode = 2;
    EXPECT_EQ(soldier->GetDayCost(3, 0, true, 2), 6); // round(160 % of 4 = 6.4)
    Presence(3, Human, 5, 50);
    OwnStatus(Human, 3, 5);
    EXPECT_EQ(soldier->GetDayCost(3, 0, true, 2), 4); // a colony of the faction
    USettings::rulColonialMode = 1;
    Cmns().Get(3)->Presence.Clear();
    EXPECT_EQ(soldier->GetDayCost(3, 0, true, 2), 4); // only from mode 2 on
    EXPECT_TRUE(Log().empty());
}

} // namespace
