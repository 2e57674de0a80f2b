// A faction's region records stay in UID order whatever order they are
// created or added in, so that a search by UID finds every one of them.
#include "database/URegionDefs.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int32_t> UIDs(const TListRegions& list) {
    std::vector<int32_t> uids;
    for (int32_t i = 0; i < list.Count(); ++i) uids.push_back(list.Get(i)->UID);
    return uids;
}

// Records made without a map: no definition is asked for.
class RegionRecordOrder : public ::testing::Test {
protected:
    void SetUp() override { URegionDefs::RegionDefs = nullptr; }
    void TearDown() override { URegionDefs::RegionDefs = Saved; }
    TRegionDefs* Saved = URegionDefs::RegionDefs;
};

} // namespace

TEST_F(RegionRecordOrder, RecordsComeInUIDOrderAndEachIsFoundAgain) {
    TListRegions list(nullptr);
    for (const int32_t uid : {7, 2, 9, 0, 5, 8})
        ASSERT_NE(list.Fetch(uid, true), nullptr) << uid;
    EXPECT_EQ(UIDs(list), (std::vector<int32_t>{0, 2, 5, 7, 8, 9}));
    // A record asked for again is the one already there.
    const TRegion* five = list.Fetch(5, false);
    EXPECT_EQ(list.Fetch(5, true), five);
    EXPECT_EQ(list.Count(), 6);
    list.AddRegion(std::make_unique<TRegion>(1, &list));
    list.AddRegion(std::make_unique<TRegion>(12, &list));
    EXPECT_EQ(UIDs(list), (std::vector<int32_t>{0, 1, 2, 5, 7, 8, 9, 12}));
    for (const int32_t uid : {0, 1, 2, 5, 7, 8, 9, 12}) EXPECT_NE(list.Fetch(uid, false), nullptr) << uid;
    EXPECT_EQ(list.Fetch(3, false), nullptr);
}

TEST_F(RegionRecordOrder, ARecordWithAUIDAlreadyListedGoesAfterTheOthersOfThatUID) {
    TListRegions list(nullptr);
    list.AddRegion(std::make_unique<TRegion>(4, &list));
    list.AddRegion(std::make_unique<TRegion>(2, &list));
    TRegion* first = list.Fetch(4, false);
    auto second = std::make_unique<TRegion>(4, &list);
    TRegion* added = second.get();
    list.AddRegion(std::move(second));
    list.AddRegion(std::make_unique<TRegion>(3, &list));
    ASSERT_EQ(UIDs(list), (std::vector<int32_t>{2, 3, 4, 4}));
    EXPECT_EQ(list.Get(2), first);
    EXPECT_EQ(list.Get(3), added);
}
