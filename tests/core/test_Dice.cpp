#include "LogLines.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace TestSupport;

namespace {

class DiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogger(Dir.File("main.txt"));
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = -1;
        USettings::FullDebug = false;
    }
    void TearDown() override {
        ResetLogger();
        UGlobVar::PreRolledDice = SavedDice;
        UGlobVar::PreRolledCursor = SavedCursor;
        USettings::FullDebug = SavedFullDebug;
    }
    // A loaded table, as the path set-up leaves it.
    void LoadTable(std::vector<int32_t> entries) {
        UGlobVar::PreRolledDice = std::move(entries);
        UGlobVar::PreRolledCursor = 0;
    }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
    std::vector<int32_t> SavedDice = UGlobVar::PreRolledDice;
    int32_t SavedCursor = UGlobVar::PreRolledCursor;
    bool SavedFullDebug = USettings::FullDebug;
};

// Entries that name their own index: entry i holds 1000 + i.
std::vector<int32_t> IndexedTable(int32_t size) {
    std::vector<int32_t> table;
    for (int32_t i = 0; i < size; ++i)
        table.push_back(1000 + i);
    return table;
}

} // namespace

TEST_F(DiceTest, RollsComeFromTheSeedableGenerator) {
    for (int32_t n : {6, 100}) {
        UGlobProc::RandSeed(77);
        std::vector<int32_t> expected;
        for (int i = 0; i < 50; ++i)
            expected.push_back(UGlobProc::Random(n) + 1);
        UGlobProc::RandSeed(77);
        for (int i = 0; i < 50; ++i) {
            const int32_t roll = UGlobProc::Dice(n);
            EXPECT_EQ(roll, expected[size_t(i)]) << n;
            EXPECT_GE(roll, 1);
            EXPECT_LE(roll, n);
        }
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(UGlobProc::Dice(1), 1);
}

// The rolls are the standard uniform distribution over the standard
// Mersenne twister, draw for draw: the same values and the same number of
// generator outputs used (ranges whose uneven low part is large redraw
// often), so that a saved game's seed gives the same turn as before.
TEST_F(DiceTest, RollsAreTheStandardUniformDistributionDrawForDraw) {
    const int32_t ranges[] = {1, 2, 3, 6, 7, 100, 1000, 65537, 0x40000001, 0x55555556, 0x7FFFFFFF};
    for (const uint32_t seed : {1u, 77u, 5489u}) {
        UGlobProc::RandSeed(seed);
        std::mt19937 reference(seed);
        for (int round = 0; round < 300; ++round)
            for (const int32_t n : ranges) {
                std::uniform_int_distribution<int32_t> dist(0, n - 1);
                ASSERT_EQ(UGlobProc::Random(n), dist(reference)) << n << " seed " << seed << " round " << round;
            }
        // Percentage rolls and the roll of a random rounding take one draw each.
        std::uniform_int_distribution<int32_t> percent(1, 100);
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(UGlobProc::Dice(100), percent(reference)) << i;
            ASSERT_EQ(UGlobProc::RandomRound(7.5), percent(reference) <= 50 ? 8 : 7) << i;
            ASSERT_EQ(UGlobProc::Dice(6), std::uniform_int_distribution<int32_t>(1, 6)(reference)) << i;
        }
        EXPECT_EQ(UGlobProc::Random(0), 0);
        EXPECT_EQ(UGlobProc::Random(-5), 0);
        EXPECT_EQ(UGlobProc::Random(0x7FFFFFFF), std::uniform_int_distribution<int32_t>(0, 0x7FFFFFFE)(reference));
    }
}

TEST_F(DiceTest, OnlyPercentageRollsReadThePreRolledTable) {
    LoadTable(IndexedTable(50));
    UGlobProc::RandSeed(5);
    std::vector<int32_t> expected;
    for (int i = 0; i < 30; ++i)
        expected.push_back(UGlobProc::Random(6) + 1);
    UGlobProc::RandSeed(5);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(UGlobProc::Dice(6), expected[size_t(i)]);
    EXPECT_EQ(UGlobVar::PreRolledCursor, 0);
    EXPECT_EQ(UGlobProc::Dice(1), 1);
    EXPECT_GE(UGlobProc::Dice(100), 1000);
    EXPECT_GT(UGlobVar::PreRolledCursor, 0);
}

TEST_F(DiceTest, TheTableCursorStaysInsideTablesOfEveryLength) {
    for (int32_t size : {1, 2, 3, 10, 11, 12, 50}) {
        LoadTable(IndexedTable(size));
        std::set<int32_t> seen;
        for (int i = 0; i < 400; ++i) {
            const int32_t roll = UGlobProc::Dice(100);
            ASSERT_GE(roll, 1000) << size;
            ASSERT_LT(roll, 1000 + size) << size;
            EXPECT_EQ(roll - 1000, UGlobVar::PreRolledCursor);
            seen.insert(roll - 1000);
        }
        // A table longer than the largest jump never gives its first entry.
        if (size > 10) {
            EXPECT_EQ(seen.count(0), 0u) << size;
        }
    }
    // A cursor left outside the table by someone else is brought back in.
    LoadTable(IndexedTable(50));
    UGlobVar::PreRolledCursor = -20;
    EXPECT_LE(UGlobProc::Dice(100), 1010);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiceTest, AnEmptyTableFallsBackToTheGenerator) {
    LoadTable({});
    for (int i = 0; i < 20; ++i) {
        const int32_t roll = UGlobProc::Dice(100);
        EXPECT_GE(roll, 1);
        EXPECT_LE(roll, 100);
    }
}

TEST_F(DiceTest, AShortTableIsReportedOnlyUnderFullDebug) {
    LoadTable(IndexedTable(10));
    UGlobProc::Dice(100);
    EXPECT_TRUE(Log().empty());
    USettings::FullDebug = true;
    UGlobProc::Dice(100);
    EXPECT_EQ(Log(), std::vector<std::string>{LogLines::Expected(
                         3, {"UGlobProc.Dice", "Dice & sysPreRolledDices: too short array of dices"})});
    LoadTable(IndexedTable(11));
    UGlobProc::Dice(100);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(DiceTest, RandomRoundRoundsAwayFromZeroWithTheFractionAsChance) {
    // With every pre-rolled entry the same, the roll is known. The values
    // near 2^31 are either side of the largest that can still round up.
    const struct {
        double X;
        int32_t Roll, Expected;
    } cases[] = {{2.5, 50, 3},
                 {2.5, 51, 2},
                 {-2.5, 50, -3},
                 {-2.5, 51, -2},
                 {2.0, 1, 2},
                 {-3.0, 1, -3},
                 {0.0, 1, 0},
                 {0.25, 25, 1},
                 {0.25, 26, 0},
                 {-0.75, 75, -1},
                 {1e12, 1, 2147483647},
                 {2147483646.5, 50, 2147483647},
                 {2147483646.5, 51, 2147483646},
                 {2147483647.0, 1, 2147483647},
                 {-0.0, 1, 0}};
    for (const auto& c : cases) {
        LoadTable(std::vector<int32_t>(50, c.Roll));
        EXPECT_EQ(UGlobProc::RandomRound(c.X), c.Expected) << c.X << " roll " << c.Roll;
    }
}

TEST_F(DiceTest, RandomSignGivesBothSigns) {
    UGlobProc::RandSeed(3);
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(UGlobProc::RandomSign());
    EXPECT_EQ(seen, (std::set<int32_t>{-1, 1}));
}

TEST_F(DiceTest, SeededRandomIsReproducibleFromItsSeed) {
    UGlobProc::SeededRandomSeed = 0;
    EXPECT_EQ(UGlobProc::SeededRandom(1000), 470);
    EXPECT_EQ(UGlobProc::SeededRandomSeed, 1013904223);
    EXPECT_EQ(UGlobProc::SeededRandom(1000), 256);
    EXPECT_EQ(UGlobProc::SeededRandom(100000), 53708);
    EXPECT_EQ(UGlobProc::SeededRandomSeed, -775096599); // kept as a signed 32-bit value
    // The same seed gives the same value; small ranges are not all 0.
    std::set<int32_t> values;
    for (int32_t turn = 1; turn <= 20; ++turn) {
        UGlobProc::SeededRandomSeed = turn * 10;
        const int32_t first = UGlobProc::SeededRandom(60);
        UGlobProc::SeededRandomSeed = turn * 10;
        EXPECT_EQ(UGlobProc::SeededRandom(60), first);
        EXPECT_LT(first, 60);
        values.insert(first);
    }
    EXPECT_GT(values.size(), 5u);
    EXPECT_EQ(UGlobProc::SeededRandom(1), 0);
    EXPECT_EQ(UGlobProc::SeededRandom(0), 0);
}

TEST(PercentHelpers, ApplyPercent) {
    const struct {
        int32_t Value, Percent, Expected;
    } cases[] = {{10, 25, 12},
                 {10, -50, 5},
                 {10, 35, 14},
                 {-10, 25, -12},
                 {200, 0, 200},
                 {7, -100, 0},
                 {3, 50, 4},
                 {5, 50, 8},                 // 4.5 and 7.5 to the even neighbour
                 {30000000, 100, 17050327}}; // the product wraps in 32 bits
    for (const auto& c : cases)
        EXPECT_EQ(UGlobProc::ApplyPercent(c.Value, c.Percent), c.Expected) << c.Value << " " << c.Percent;
}

TEST(PercentHelpers, ScalePenalty) {
    const struct {
        int32_t Value, Percent, Expected;
    } cases[] = {{60, 50, 80}, {100, -50, 100}, {100, 0, 100}, {100, 37, 100}, {100, 250, 100},
                 {0, 100, 0},  {0, 0, 100},     {30, 33, 77},  {150, 33, 116}}; // -16.5 truncated to -16
    for (const auto& c : cases)
        EXPECT_EQ(UGlobProc::ScalePenalty(c.Value, c.Percent), c.Expected) << c.Value << " " << c.Percent;
}

TEST(PercentHelpers, CompoundPercent) {
    const struct {
        int32_t Percent, Times, Expected;
    } cases[] = {{90, 2, 81},   {90, 0, 100},  {90, -3, 100}, {50, 1, 50},
                 {110, 2, 121}, {150, 3, 338}, {0, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UGlobProc::CompoundPercent(c.Percent, c.Times), c.Expected) << c.Percent << " " << c.Times;
}
