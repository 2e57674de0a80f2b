// A faction's replacement pool and maximum list: slots changed within their
// bounds, nation tags told apart by case, bad family slots refused, and the
// non-zero slots counted and walked as numbered entries.
#include "forces/ForcesTest.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

class FactionRemplsTest : public ForcesTest {
protected:
    void SetUp() override {
        ForcesTest::SetUp();
        Nation = World.Factions()->Get(0);
    }
    // The entry's tag, slot and value.
    std::tuple<std::string, int32_t, int32_t> Entry(int32_t n, bool pool = true) const {
        std::string tag = "untouched";
        int32_t slot = -5, value = -5;
        Nation->GetRemplEntry(n, tag, slot, value, pool);
        return {tag, slot, value};
    }
    using TEntry = std::tuple<std::string, int32_t, int32_t>;

    TFaction* Nation = nullptr;
};

TEST_F(FactionRemplsTest, AChangeStaysWithinZeroAnd999PerSlotAndTagsCountCase) {
    struct Case {
        const char* Tag;
        int32_t Amount;
        int32_t Expected;
    } const cases[] = {{"AAA", 5, 5}, {"AAA", -10, 0}, {"AAA", 2000, 999}, {"AAA", -1, 998}, {"aaa", 3, 3}};
    for (const Case& c : cases) {
        Nation->ChangeRemplNumber(c.Tag, 23, c.Amount, true);
        const TRempls* record = Nation->FindRempls(c.Tag, true);
        ASSERT_NE(record, nullptr) << c.Tag;
        EXPECT_EQ(record->Slots[23], c.Expected) << c.Tag << " " << c.Amount;
    }
    EXPECT_EQ(Nation->FindRempls("AAA", true)->Slots[23], 998); // the lower-case tag is a record of its own
    EXPECT_EQ(Nation->Rempls.Count(), 2);
    EXPECT_EQ(Nation->FindRempls("AAA", false), nullptr); // the maximum list is another list
    EXPECT_EQ(Nation->MaxRempls.Count(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionRemplsTest, AFamilySlotOutsideTheRecordIsRefusedAsCritical) {
    USettings::FullDebug = true;
    for (int32_t slot : {-1, 200}) {
        ClearLog();
        Nation->ChangeRemplNumber("AAA", slot, 4, true);
        EXPECT_EQ(Log(), std::vector<std::string>{
                             Line(3, {"TFaction.ChangeRemplNumber", "Erroneous family:", std::to_string(slot),
                                      "while retrieving remplacements for faction", Nation->GetName()})});
    }
    EXPECT_EQ(Nation->Rempls.Count(), 0);
}

TEST_F(FactionRemplsTest, EntriesWalkTheNonZeroSlotsInTagAndSlotOrder) {
    EXPECT_EQ(Nation->CountRempls(true), 0);
    EXPECT_FALSE(Nation->HasAnyRemplEntry(true));
    EXPECT_EQ(Entry(0), TEntry("", 0, 0)); // no entry: the outputs cleared
    EXPECT_EQ(Entry(-1), TEntry("untouched", -5, -5));

    Nation->ChangeRemplNumber("AAA", 150, 2, true);
    Nation->ChangeRemplNumber("AAA", 3, 4, true);
    Nation->ChangeRemplNumber("BBB", 7, 0, true); // a tag of zero slots only counts for nothing
    Nation->ChangeRemplNumber("CCC", 0, 7, true);
    Nation->ChangeRemplNumber("DDD", 9, 1, false);
    EXPECT_EQ(Nation->CountRempls(true), 3);
    EXPECT_EQ(Nation->CountRempls(false), 1);
    EXPECT_TRUE(Nation->HasAnyRemplEntry(true));
    EXPECT_TRUE(Nation->HasAnyRemplEntry(false));

    struct Case {
        int32_t N;
        TEntry Expected;
    } const cases[] = {
        {0, {"AAA", 3, 4}},          {1, {"AAA", 150, 2}},
        {2, {"CCC", 0, 7}},          {9, {"CCC", 0, 7}}, // past the end: the last
        {-1, {"untouched", -5, -5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entry(c.N), c.Expected) << c.N;
    EXPECT_EQ(Entry(0, false), TEntry("DDD", 9, 1));
    Nation->ChangeRemplNumber("DDD", 9, -1, false); // the tag stays, its slots all 0
    EXPECT_FALSE(Nation->HasAnyRemplEntry(false));
}

} // namespace
