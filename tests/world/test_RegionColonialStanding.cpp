// The colonial penetration and status setters of a faction's region record,
// which keep the two in step (integrated statuses, the floors after leaving
// them, a colonial area's capital) and refresh the region commons; and the
// factions colonising a region.
#include "world/ColonialWorldTest.h"

#include "settings/USettings.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RegionColonialStandingTest : public ColonialWorldTest {
protected:
    void SetUp() override {
        ColonialWorldTest::SetUp();
        LoadModule("2|3\r\n"); // regions 2, 3 (capital) and 4
        Human->NationalRgns.AddValue(5);
    }
    void TearDown() override {
        World.Host()->Processing = false;
        ColonialWorldTest::TearDown();
    }
    TRegion* Record(int32_t region, int32_t status, int32_t penetration) const {
        TRegion* record = Human->GetRegions().Fetch(region, true);
        record->ColonialStatus = status;
        record->ColonialPenetration = penetration;
        return record;
    }
};

TEST_F(RegionColonialStandingTest, FullPenetrationIntegratesTheRegion) {
    struct Case {
        int32_t Region, Value;
        bool Loading;
        int32_t Penetration, Status;
    } const cases[] = {
        {5, 150, false, 101, 6}, // a national region
        {7, 101, false, 101, 5},
        {5, 150, true, 101, 0}, // read from a game: the status stays
        {7, -4, false, 0, 0},
        {7, 100, false, 100, 0},
    };
    for (const Case& c : cases) {
        TRegion* record = Record(c.Region, 0, 20);
        Human->IsLoading = c.Loading;
        record->SetColonialPenetration(c.Value);
        Human->IsLoading = false;
        EXPECT_EQ(record->ColonialPenetration, c.Penetration) << c.Region << " " << c.Value;
        EXPECT_EQ(record->ColonialStatus, c.Status) << c.Region << " " << c.Value;
    }
}

TEST_F(RegionColonialStandingTest, StatusKeepsThePenetrationInStep) {
    struct Case {
        int32_t Region, Before, After, Penetration, ExpectedStatus, ExpectedPenetration;
    } const cases[] = {
        {2, 6, 2, 101, 2, 40},  // out of an integrated status
        {3, 6, 2, 101, 2, 75},  // the same in the area's capital
        {2, 5, 1, 101, 1, 24},
        {3, 6, 4, 101, 4, 95},
        {2, 6, 3, 101, 3, 101}, // no floor for status 3
        {2, 0, 2, 10, 2, 10},   // not from an integrated status
        {3, 0, 1, 10, 1, 50},   // the capital's floor
        {3, 0, 1, 60, 1, 60},
        {2, 1, 5, 30, 5, 101},
        {2, 1, 9, 30, 6, 101},  // clamped
        {2, 1, -7, 30, -3, 30},
    };
    for (const Case& c : cases) {
        TRegion* record = Record(c.Region, c.Before, c.Penetration);
        record->SetColonialStatus(c.After);
        EXPECT_EQ(record->ColonialStatus, c.ExpectedStatus) << c.Region << ": " << c.Before << " to " << c.After;
        EXPECT_EQ(record->ColonialPenetration, c.ExpectedPenetration)
            << c.Region << ": " << c.Before << " to " << c.After;
    }
}

TEST_F(RegionColonialStandingTest, NationalStatusJoinsTheNationalRegionsDuringATurn) {
    Record(2, 2, 50)->SetColonialStatus(6);
    EXPECT_FALSE(Human->NationalRgns.Contains(2, false));
    World.Host()->Processing = true;
    Record(4, 2, 50)->SetColonialStatus(6);
    Record(5, 2, 50)->SetColonialStatus(6);
    EXPECT_EQ(Human->NationalRgns.ToFieldText(), "5|4|");
}

TEST_F(RegionColonialStandingTest, ChangesReachThePresenceRecords) {
    TRegionCmns& commons = *World.RegionCmns();
    TRegion* record = Record(2, -1, 0);
    commons.Update(2, 16);
    record->SetColonialPenetration(30); // status -1: no refresh
    EXPECT_EQ(commons.GetRegionInfos(2, Human)->ColonialPenetration, 0);
    record->SetColonialStatus(0); // status 0 or more: refreshed
    EXPECT_EQ(commons.GetRegionInfos(2, Human)->ColonialPenetration, 30);
    EXPECT_EQ(commons.GetRegionInfos(2, Human)->ColonialStatus, 0);
    record->SetColonialStatus(1);
    record->SetColonialPenetration(35); // status above 0: refreshed
    EXPECT_EQ(commons.GetRegionInfos(2, Human)->ColonialPenetration, 35);
}

TEST_F(RegionColonialStandingTest, FactionsWithPenetration) {
    TRegionCmns& commons = *World.RegionCmns();
    std::vector<TFaction*> list{Human};
    EXPECT_EQ(commons.GetColPenList(2, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(commons.GetBestColonialStatus(2), -2);
    Presence(2, Human, -3, 0);
    EXPECT_EQ(commons.GetBestColonialStatus(2), -2);
    Presence(2, Computer, 2, 30);
    Presence(2, Human, 5, 101);
    EXPECT_EQ(commons.GetColPenList(2, list), 131);
    EXPECT_EQ(list, (std::vector<TFaction*>{Computer, Human}));
    EXPECT_EQ(commons.GetBestColonialStatus(2), 5);
}

} // namespace
