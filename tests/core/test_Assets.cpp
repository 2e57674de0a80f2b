// Asset records, the orderings of pairs and the small rule helpers.
#include "LogLines.h"
#include "core/UGlobProc.h"
#include "core/URuleHelpers.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using LogLines::Expected;
using namespace UGlobProc;

namespace {

// Entries that are not listed keep the value of a new record. The comparisons of whole records
// rely on that value being zero.
TAssetRec Rec(std::initializer_list<std::pair<int32_t, int32_t>> amounts) {
    TAssetRec rec;
    for (const auto& [index, value] : amounts)
        rec[index] = value;
    return rec;
}

TEST(AssetRec, AddScaleAndMaximum) {
    TAssetRec rec = Rec({{astMoney, 3}, {astSteel, -4}, {astDays, 7}, {astSpare4, INT32_MAX}});
    // The INT32_MAX entry doubles to 4294967294, which is 2 short of 2^32 and so reads as -2.
    AddAssetRec(rec, rec); // a record added to itself doubles
    EXPECT_EQ(rec,
              Rec({{astMoney, 6}, {astSteel, -8}, {astDays, 14}, {astSpare4, -2}})); // sums wrap at 32 bits

    TAssetRec halves = Rec({{astMoney, 3}, {astCapital, 5}, {astSteel, -3}, {astDays, 5}});
    // Halves round to the even neighbour: 1.5 becomes 2, 2.5 becomes 2 and -1.5 becomes -2. With
    // false, astDays is left out of the scaling and stays 5.
    ScaleAssetRec(halves, false, 0.5);
    EXPECT_EQ(halves, Rec({{astMoney, 2}, {astCapital, 2}, {astSteel, -2}, {astDays, 5}}));
    // With true the days are scaled too, 5 * 3 = 15.
    ScaleAssetRec(halves, true, 3.0);
    EXPECT_EQ(halves, Rec({{astMoney, 6}, {astCapital, 6}, {astSteel, -6}, {astDays, 15}}));
    TAssetRec huge = Rec({{astMoney, INT32_MAX}});
    // Scaling stops at INT32_MAX instead of wrapping, unlike the addition above.
    ScaleAssetRec(huge, false, 4.0);
    EXPECT_EQ(huge[astMoney], INT32_MAX);

    const TAssetRec a = Rec({{astMoney, 5}, {astCoal, -1}, {astDays, 3}});
    TAssetRec b = Rec({{astMoney, 2}, {astCoal, -7}, {astOil, 1}, {astDays, 9}});
    TAssetRec larger;
    // With false, astDays is not compared at all and ends as 0, not as 3 or 9. The others are
    // compared as signed numbers, so -1 beats -7, and an unset entry counts as 0.
    MaxAssetRec(a, b, false, larger);
    EXPECT_EQ(larger, Rec({{astMoney, 5}, {astCoal, -1}, {astOil, 1}}));
    MaxAssetRec(a, b, true, b); // the result may be an operand
    EXPECT_EQ(b, Rec({{astMoney, 5}, {astCoal, -1}, {astOil, 1}, {astDays, 9}}));
}

TEST(AssetRec, EmptinessAndClearing) {
    TAssetRec rec = Rec({{astMoney, 1}, {astSpare4, 2}});
    EXPECT_FALSE(IsAssetRecEmpty(rec));
    ClearAssetRec(rec);
    EXPECT_TRUE(IsAssetRecEmpty(rec));
    // The days count for emptiness, although scaling and maximum can leave them out.
    EXPECT_FALSE(IsAssetRecEmpty(Rec({{astDays, 1}})));

    TActorPoolRec pool;
    pool.Cost[astMoney] = 10;
    pool.MaxUse = 3;
    pool.MaxChoices = 4;
    pool.ResetFreq = 2;
    pool.Title = "Volunteers";
    pool.SubType = "VOL";
    pool.Param2 = 7;
    pool.SParam3 = "x";
    pool.ToolChoice4 = "y";
    // Not every field is cleared to zero or to empty text: MaxChoices goes back to 1 and SubType
    // to the text "NULL".
    ClearActorPool(pool);
    EXPECT_TRUE(IsAssetRecEmpty(pool.Cost));
    EXPECT_EQ(pool.MaxUse, 0);
    EXPECT_EQ(pool.MaxChoices, 1);
    EXPECT_EQ(pool.ResetFreq, 0);
    EXPECT_EQ(pool.Title, "");
    EXPECT_EQ(pool.SubType, "NULL");
    EXPECT_EQ(pool.Param2, 0);
    EXPECT_EQ(pool.SParam3, "");
    EXPECT_EQ(pool.ToolChoice4, "");

    // All the values given are non-zero or non-empty, so a field that was not cleared would show
    // in the checks.
    TComplexActor actor{"AAA", "3", 2, 1, "a", "b", "c", 1, 2, 3, 4, 5, 6};
    ClearComplexActor(actor);
    EXPECT_EQ(actor.Key1, "");
    EXPECT_EQ(actor.Text3, "");
    EXPECT_EQ(actor.Count, 0);
    EXPECT_EQ(actor.Value6, 0);
}

TEST(Orderings, SortPairsAndSortKeys) {
    const std::vector<TIntPair> pairs = {{2, 1}, {1, 5}, {2, 0}, {1, 7}, {3, 0}};
    auto sorted = [&](int32_t (*compare)(const TIntPair&, const TIntPair&)) {
        std::vector<TIntPair> v = pairs;
        // A stable sort keeps the input order of pairs that compare equal. As {2, 1} stands before
        // {2, 0} in the input but after it in the first result, the comparison itself must break
        // ties by the value.
        std::stable_sort(v.begin(), v.end(),
                         [&](const TIntPair& a, const TIntPair& b) { return compare(a, b) < 0; });
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& p : v)
            out.emplace_back(p.Key, p.Value);
        return out;
    };
    using P = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(sorted(ComparePairKeyAsc), P({{1, 5}, {1, 7}, {2, 0}, {2, 1}, {3, 0}}));
    EXPECT_EQ(sorted(ComparePairKeyDesc), P({{3, 0}, {2, 1}, {2, 0}, {1, 7}, {1, 5}}));
    EXPECT_EQ(sorted(ComparePairValueAsc), P({{2, 0}, {3, 0}, {2, 1}, {1, 5}, {1, 7}}));
    // Ties follow the direction of the sort: here {3, 0} precedes {2, 0}, the reverse of the
    // ascending result.
    EXPECT_EQ(sorted(ComparePairValueDesc), P({{1, 7}, {1, 5}, {2, 1}, {3, 0}, {2, 0}}));
    EXPECT_EQ(ComparePairKeyAsc({1, 1}, {1, 1}), 0);

    struct TAgent {
        int32_t SortKey;
    };
    // The result is only the sign, 1 and not the difference of 3. A local type with nothing but a
    // SortKey is enough for the call.
    EXPECT_EQ(CompareSortKey(TAgent{5}, TAgent{2}), 1);
    EXPECT_EQ(CompareSortKey(TAgent{-5}, TAgent{2}), -1);
    EXPECT_EQ(CompareSortKey(TAgent{2}, TAgent{2}), 0);
}

// The first groupSize items cost 1 each, the next groupSize cost 2 each, and so on; the result is
// how many the budget covers. Budget 10 in groups of 2 pays 1 + 1 + 2 + 2 + 3 = 9, and a sixth
// item at 3 would exceed it. A budget or group size of zero or less gives 0.
TEST(RuleHelpers, StepCostCount) {
    struct Case {
        int32_t budget, groupSize, count;
    };
    // The last case lies at the edge of 32 bits: 65535 * 65536 / 2 = 2147450880 still fits the
    // budget, while adding 65536 more would pass INT32_MAX.
    const Case cases[] = {
        {10, 2, 5}, // 1, 1, 2, 2, 3
        {10, 1, 4}, // 1, 2, 3, 4
        {1, 1, 1},
        {4, 3, 3},
        {5, 3, 4},
        {0, 3, 0},
        {-1, 1, 0},
        {5, 0, 0},
        {5, -2, 0},
        {INT32_MAX, INT32_MAX, INT32_MAX}, // every item costs 1
        {INT32_MAX, 1, 65535},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepCostCount(c.budget, c.groupSize), c.count) << c.budget << " " << c.groupSize;
}

TEST(RuleHelpers, FirstMissingNumber) {
    struct Case {
        std::string values;
        int32_t missing;
    };
    // The search starts at 1, so zero and negative values are ignored. Neither the order nor
    // duplicates matter: "2|2|1|" holds 1 and 2 and gives 3.
    const Case cases[] = {{"1|2|4|", 3}, {"", 1},        {"1|2|3|", 4},
                          {"3|1|2|", 4}, {"-1|0|2|", 1}, {"2|2|1|", 3}};
    for (const auto& c : cases) {
        TIntList list;
        list.ReadFrmStr(c.values, true);
        EXPECT_EQ(FirstMissingNumber(list), c.missing) << c.values;
    }
}

TEST(RuleHelpers, ParseIntListAndByteSets) {
    TIntList list;
    // An entry that is no number takes the default, here 7, and the call still succeeds.
    EXPECT_TRUE(ParseIntList("1|x|3", list, 7, '|'));
    EXPECT_EQ(list.ToFieldText(), "1|7|3|");
    list.Clear();
    // With NoValue as the default the same bad entry makes the call return false, yet the list
    // still receives all three entries. "$10" is read as hexadecimal, giving 16.
    EXPECT_FALSE(ParseIntList("4,x,$10", list, ZUProcUtils::NoValue, ','));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetValue(0), 4);
    EXPECT_EQ(list.GetValue(1), ZUProcUtils::NoValue);
    EXPECT_EQ(list.GetValue(2), 16);

    std::bitset<256> set;
    // Bit 100 is set beforehand to show that the call adds to the set without clearing it. Of the
    // fields only 0, 255 and 7 count; 256 and -1 are out of range, and "x" and the empty field are
    // skipped.
    set.set(100);
    FieldsToByteSet("0|255|256|-1|x||7", set);
    std::bitset<256> expected;
    for (size_t bit : {0, 7, 100, 255})
        expected.set(bit);
    EXPECT_EQ(set, expected);
}

TEST(RuleHelpers, StringArrays) {
    TestSupport::TTempDir dir;
    const std::string log = dir.File("main.log");
    TestSupport::ResetLogger(log);
    std::vector<std::string> array;
    // An empty array has no last element to write to, so the text is dropped and a line of
    // severity 2 is logged.
    WriteLast(array, "lost", false);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(LogLines::Bodies(log),
              std::vector<std::string>({Expected(
                  2, {"UGlobProc.WriteLast", "Not enough memory allocated while trying to write", "lost"})}));
    // The logger is taken off the file before the temporary folder goes out of scope.
    TestSupport::ResetLogger();

    AddLast(array, "a");
    // With true the text is appended to the last element, making "ab"; with false, as for "d"
    // below, it replaces the element. Growing by 2 adds two empty strings, and AddLast puts "c"
    // after them instead of filling them.
    WriteLast(array, "b", true);
    GrowStringArray(array, 2);
    AddLast(array, "c");
    WriteLast(array, "d", false);
    EXPECT_EQ(array, std::vector<std::string>({"ab", "", "", "d"}));
    // A blank goes before every value, the first included.
    EXPECT_EQ(JoinValues({"x", 3, true}), " x 3 True");
}

TEST(RuleHelpers, OMBHandlingPercent) {
    // Options outside 1 to 3, such as 4 and -1, give the same 100 percent as option 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 100}, {1, 75}, {2, 66}, {3, 50}, {4, 100}, {-1, 100}};
    for (const auto& [option, percent] : cases) {
        USettings::OMBHandling = option;
        EXPECT_EQ(URuleHelpers::GetOMBHandlingPercent(), percent) << option;
    }
    // The setting is global, so it is put back to 0 for the tests that run later.
    USettings::OMBHandling = 0;
}

TEST(RuleHelpers, ListedFamilies) {
    for (int32_t code : {0, 11, 57, 95, 98, 121})
        EXPECT_TRUE(URuleHelpers::IsListedFamily(code)) << code;
    // The listed codes are no continuous range: 1 lies between the listed 0 and 11, and 122
    // directly follows the listed 121.
    for (int32_t code : {1, 13, 101, 110, 122, 198, -1})
        EXPECT_FALSE(URuleHelpers::IsListedFamily(code)) << code;
}

TEST(RuleHelpers, MatchesAttribute) {
    struct Case {
        std::string item, list;
        bool matches;
    };
    // Names are compared without regard to case, and the value in the list must be at least that
    // of the item: 3 covers 2, but 1 does not. Empty entries and extra blanks are ignored.
    const Case cases[] = {
        {"ELITE 2", "Elite 3|Guard 1", true},
        {"ELITE 2", "Elite 1", false},
        {"ELITE 2", "Guard 5", false},
        {"Guard 1", "Elite 3|Guard 1", true},
        {"Elite 2", "Elite 1|Elite 5", false}, // the first entry of the name decides
        {"Elite", "Elite", true},              // missing values count as 1
        {"Elite 2", "Elite x", false},
        {"elite 0", "ELITE", true},
        {"Elite 2", "", false},
        {"Elite 2", "||Elite   3||", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URuleHelpers::MatchesAttribute(c.item, c.list), c.matches) << c.item << " in " << c.list;

    EXPECT_TRUE(URuleHelpers::MatchesAttributeList("Line 1|Guard 1", "Elite 3|Guard 1"));
    EXPECT_FALSE(URuleHelpers::MatchesAttributeList("Line 1|Guard 2", "Elite 3|Guard 1"));
    EXPECT_FALSE(URuleHelpers::MatchesAttributeList("", "Elite 3|Guard 1"));
}

} // namespace
