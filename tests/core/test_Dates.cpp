// Dates and turns: the turn of a calendar date and the day-first date forms.
#include "LogLines.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using LogLines::Expected;
using Lines = std::vector<std::string>;

namespace {

class DatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        USettings::ResetToDefaults();
        TestSupport::ResetLogger(Log);
    }
    void TearDown() override {
        USettings::ResetToDefaults();
        ULocalize::TurnsPerYear = 0;
        UGlobProc::DaysPerTurn = 0;
        TestSupport::ResetLogger();
    }
    Lines TakeLog() {
        Lines bodies = UPlatFiles::FileExists(Log) ? LogLines::Bodies(Log) : Lines();
        UPlatFiles::DeleteFile(Log);
        return bodies;
    }

    TestSupport::TTempDir Dir;
    std::string Log = Dir.File("main.log");
};

TEST_F(DatesTest, TurnOfADate) {
    struct Case {
        int32_t turnsPerYear;
        int32_t daysPerTurn;
        int32_t yearFirstTurn;
        std::string date;
        int32_t turn;
    };
    const Case cases[] = {
        {12, 30, 1750, "1750/01/01", 1},  {12, 30, 1750, "1751/01/01", 13},
        {12, 30, 1850, "1850/01/16", 1},                                   // 0.5 rounds to the even 0
        {12, 30, 1850, "1850/01/17", 2},  {12, 30, 1850, "1850/02/16", 3}, // 1.5 rounds to 2
        {12, 30, 1850, "1850/03/16", 3},                                   // 2.5 rounds to 2
        {12, 30, 1850, "1850-12-01", 12},                                  // separators are not checked
        {12, 30, 1850, "1849/12/01", 0},                                   // before the first year
        {24, 15, 1850, "1850/01/16", 2},  {4, 90, 1850, "1851/07/01", 7},
        {48, 7, 1850, "1850/03/21", 11}, // weekly turns: four a month
        {48, 7, 1850, "1850/03/22", 12},  {48, 7, 1850, "1850/03/31", 12},
        {48, 7, 1850, "1851/01/01", 49},  {0, 0, 1850, "1851/01/01", 13}, // no game yet: twelve turns a year
        {12, 30, 1850, "1850/1/1", 1},                                    // wrong length
        {12, 30, 0, "yyyy/mm/dd", 0}, // characters that are no number count as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date + " with " + std::to_string(c.turnsPerYear) + " turns a year");
        ULocalize::TurnsPerYear = c.turnsPerYear;
        UGlobProc::DaysPerTurn = c.daysPerTurn;
        USettings::YearFirstTurn = c.yearFirstTurn;
        EXPECT_EQ(UGlobProc::DateToTurn(c.date), c.turn);
    }
}

TEST_F(DatesTest, DayFirstDates) {
    struct Case {
        std::string date;
        bool french;
        std::string normalized;
    };
    const Case cases[] = {
        {"15/01/1805", true, "1805/01/15"},  {"15.01.1805", false, "1805/01/15"},
        {"1805.01.15", false, "1805.01.15"}, {"1805/01/15", false, "1805/01/15"},
        {"5.1.1805", false, "5.1.1805"},     {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UGlobProc::IsFrenchDate(c.date), c.french) << c.date;
        EXPECT_EQ(UGlobProc::NormalizeDate(c.date), c.normalized) << c.date;
    }
    // The separators stay where they were.
    EXPECT_EQ(UGlobProc::ReorderFrenchDate("15-01.1805"), "1805-01.15");
    EXPECT_EQ(UGlobProc::ReorderFrenchDate("1/2/1805"), "1/2/1805");
    EXPECT_EQ(TakeLog(), Lines());
}

TEST_F(DatesTest, WrongLengthsAreLoggedInDebugMode) {
    USettings::FullDebug = true;
    EXPECT_EQ(UGlobProc::DateToTurn("1805/1/1"), 1);
    EXPECT_FALSE(UGlobProc::IsFrenchDate("1/1/1805"));
    EXPECT_EQ(UGlobProc::ReorderFrenchDate("1.1.1805"), "1.1.1805");
    EXPECT_EQ(TakeLog(),
              Lines({Expected(2, {"UGlobProc.DateToTurn", "wrong date length (expected 10)", "1805/1/1"}),
                     Expected(2, {"UGlobProc.IsFrenchDate", "wrong date length (expected 10)", "1/1/1805"}),
                     Expected(2, {"UGlobProc.DateToTurn", "wrong date length (expected 10)", "1.1.1805"})}));
}

} // namespace
