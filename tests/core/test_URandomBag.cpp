/*
 * Checks three bags that draw values at random: TRandomBag and TRandomPntBag, which hold one item
 * per copy, and TRandomRunBag, which must behave like TRandomBag. Add turns a weight into a number
 * of copies, and Draw picks one copy with the generator shared through UGlobProc. Tests of draws
 * therefore seed that generator, note the numbers it gives, then seed it again before drawing from
 * the bag. The log goes to a file in a temporary folder, so the reports of excess weights can be
 * compared too.
 */
#include "LogLines.h"

#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// TearDown resets the logger before Dir, a member, is destroyed. gtest builds a new fixture for
// each test, so no log lines carry over.
class RandomBagTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    void TearDown() override {
        ResetLogger();
        USettings::FullDebug = SavedFullDebug;
    }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
    // Read while the fixture is constructed, before a test body can change the global setting,
    // which TearDown then puts back.
    bool SavedFullDebug = USettings::FullDebug;
};

} // namespace

TEST_F(RandomBagTest, WeightsBecomeCopiesWithinTheCaps) {
    USettings::FullDebug = false;
    struct TCase {
        double Weight;
        bool Unlimited;
        int32_t Copies, PntCopies;
    };
    // Halves go to the even neighbour: 2.5 gives 2 copies but 3.5 gives 4. A negative weight gives
    // none. Without Unlimited both bags stop at 256; with it, 5000 stays 5000 in the value bag but
    // ends at 4096 in the pointer bag.
    const std::vector<TCase> cases{
        {0.4, false, 0, 0},    {0.6, false, 1, 1},       {2.5, false, 2, 2},     {3.5, false, 4, 4},
        {-3, false, 0, 0},     {256, false, 256, 256},   {257, false, 256, 256}, {300, false, 256, 256},
        {300, true, 300, 300}, {5000, true, 5000, 4096},
    };
    TObject object;
    for (const TCase& c : cases) {
        TRandomBag bag;
        bag.Add(7, c.Weight, c.Unlimited);
        EXPECT_EQ(bag.Count(), c.Copies) << c.Weight;
        EXPECT_EQ(bag.CountOf(7), c.Copies) << c.Weight;
        TRandomPntBag pointers;
        pointers.Add(&object, c.Weight, c.Unlimited);
        EXPECT_EQ(pointers.Count(), c.PntCopies) << c.Weight;
    }
    // The weights 257 and 300 were cut to 256 above, yet with FullDebug off nothing is logged.
    EXPECT_TRUE(Log().empty());
}

TEST_F(RandomBagTest, ExcessIsReportedOnlyWithFullDebug) {
    USettings::FullDebug = true;
    TRandomBag bag;
    bag.Add(1, 300, false);
    // The same weight with the cap lifted adds no line, so the log holds just two entries.
    bag.Add(1, 300, true);
    TObject object;
    TRandomPntBag pointers;
    pointers.Add(&object, 257, false);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  LogLines::Expected(2, {"TRandomBag.Add", "TRandomBag.Add: Too much occurences:", "300",
                                         "max allowed:", "256"}),
                  LogLines::Expected(2, {"TRandomPntBag.Add", "TRandomPntBag.Add: Too much occurences:",
                                         "257", "max allowed:", "256"})}));
}

TEST_F(RandomBagTest, EmptyBagsGiveTheMarkerWithoutDrawing) {
    TRandomBag bag;
    TRandomPntBag pointers;
    UGlobProc::RandSeed(99);
    const int32_t expected = UGlobProc::Random(1000);
    UGlobProc::RandSeed(99);
    EXPECT_EQ(bag.Draw(true, true), ZUProcUtils::NoValue);
    EXPECT_EQ(pointers.Draw(true, false), nullptr);
    // Had either empty bag used up a number, this would be the second one after the seed, not the
    // first.
    EXPECT_EQ(UGlobProc::Random(1000), expected);
}

TEST_F(RandomBagTest, DrawsFollowTheSharedGeneratorAndRemoveWhenAsked) {
    TRandomBag bag;
    bag.Add(7, 3, false);
    bag.Add(9, 1, false);
    EXPECT_EQ(bag.Count(), 4);
    EXPECT_EQ(bag.CountOf(7), 3);

    // The draw is the copy at Random(Count) of the seeded generator.
    UGlobProc::RandSeed(1234);
    std::vector<int32_t> picks;
    for (int i = 0; i < 20; ++i)
        picks.push_back(UGlobProc::Random(4));
    UGlobProc::RandSeed(1234);
    // The copies stand as 7, 7, 7, 9, so picks 0 to 2 mean 7 and pick 3 means 9. Nothing is
    // removed, so Count stays 4 and matches the Random(4) calls above.
    for (int32_t pick : picks)
        EXPECT_EQ(bag.Draw(false, false), pick < 3 ? 7 : 9);
    EXPECT_EQ(bag.Count(), 4);

    // With remove and all, every copy of the drawn value goes.
    UGlobProc::RandSeed(1234);
    const int32_t drawn = bag.Draw(true, true);
    EXPECT_EQ(drawn, picks[0] < 3 ? 7 : 9);
    EXPECT_EQ(bag.CountOf(drawn), 0);
    EXPECT_EQ(bag.Count(), drawn == 7 ? 1 : 3);
    // Without all, one copy.
    bag.Add(drawn, 2, false);
    // Either value may come next, so the check holds for both: the count of 7 drops by one or
    // stays.
    const int32_t before = bag.CountOf(7);
    const int32_t next = bag.Draw(true, false);
    EXPECT_EQ(bag.CountOf(7), next == 7 ? before - 1 : before);
}

TEST_F(RandomBagTest, RemoveTakesOneOrEveryCopy) {
    TRandomBag bag;
    for (int32_t v : {1, 2, 1, 3, 1})
        bag.Add(v, 1, false);
    // The first copy goes and the rest keep their order: 1, 2, 1, 3, 1 becomes 2, 1, 3, 1.
    bag.Remove(1, false);
    EXPECT_EQ(bag.Items, (std::vector<int32_t>{2, 1, 3, 1}));
    bag.Remove(5, true); // not in the bag
    EXPECT_EQ(bag.Items, (std::vector<int32_t>{2, 1, 3, 1}));
    bag.Remove(1, true);
    EXPECT_EQ(bag.Items, (std::vector<int32_t>{2, 3}));

    TObject a, b;
    TRandomPntBag pointers;
    pointers.Add(&a, 2, false);
    pointers.Add(&b, 1, false);
    pointers.Remove(&a, false);
    EXPECT_EQ(pointers.Items, (std::vector<TObject*>{&a, &b}));
    pointers.Add(&a, 1, false);
    pointers.Remove(&a, true);
    EXPECT_EQ(pointers.Items, (std::vector<TObject*>{&b}));
    pointers.Clear();
    EXPECT_EQ(pointers.Count(), 0);
}

TEST_F(RandomBagTest, DumpFileAndListFollowTheContent) {
    TRandomBag bag;
    bag.DumpFile = Dir.File("bag.txt");
    bag.Add(5, 2, false);
    bag.Add(-1, 1, false);
    EXPECT_EQ(ReadFile(bag.DumpFile), "5\r\n5\r\n-1\r\n");
    // The file is written anew at each change, not appended to: two lines remain, not five.
    bag.Remove(5, false);
    EXPECT_EQ(ReadFile(bag.DumpFile), "5\r\n-1\r\n");
    TStringList list;
    list.Add("old");
    bag.DumpToList(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), "5");
    EXPECT_EQ(list.Get(1), "-1");
    bag.Clear();
    EXPECT_EQ(bag.Count(), 0);
}

TEST_F(RandomBagTest, ARunBagDrawsAsTheCopiesBagWould) {
    // The same additions, draws and removals in both bags from the same
    // seed give the same values and counts, weights capped alike.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        TRandomBag copies;
        TRandomRunBag runs;
        for (int32_t value = 0; value < 12; ++value) {
            // Value 3 goes over the cap and value 0 weighs 0.5, which rounds to no copy. Odd
            // values such as 1, at 7.5, test the rounding of halves.
            const double weight = value == 3 ? 400 : value * 7.5 + (value % 3 == 0 ? 0.5 : 0);
            copies.Add(value, weight, false);
            runs.Add(value, weight, false);
        }
        copies.Add(4, 3, false); // a second run of one value
        runs.Add(4, 3, false);
        ASSERT_EQ(runs.Count(), copies.Count());
        UGlobProc::RandSeed(seed);
        std::vector<int32_t> fromCopies;
        // Draws 0, 3, 6 and so on remove one copy, the others every copy of the value, including
        // both runs of 4. Each draw shrinks the bag, so the loop ends.
        for (int32_t i = 0; copies.Count() > 0; ++i) fromCopies.push_back(copies.Draw(true, i % 3 != 0));
        UGlobProc::RandSeed(seed);
        std::vector<int32_t> fromRuns;
        for (int32_t i = 0; runs.Count() > 0; ++i) fromRuns.push_back(runs.Draw(true, i % 3 != 0));
        EXPECT_EQ(fromRuns, fromCopies) << seed;
    }
    TRandomRunBag empty;
    const uint64_t draws = UGlobProc::RandomDraws();
    EXPECT_EQ(empty.Draw(true, true), ZUProcUtils::NoValue);
    EXPECT_EQ(UGlobProc::RandomDraws(), draws);
}
