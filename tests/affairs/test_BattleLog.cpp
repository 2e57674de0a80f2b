// The battle log of a battle summary: one line per unit and round and side,
// combat counters turned into flags, its text form inside the summary, and
// the switch that keeps it off in the game.
#include "forces/ForcesTest.h"

#include "affairs/UBattleLog.h"
#include "affairs/UBattleSummary.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a unit in a named stack and an empty log of its own, while the logging switch is
// global, so it is turned on before each test and off again after it.
class BattleLogTest : public ForcesTest {
protected:
    void SetUp() override {
        ForcesTest::SetUp();
        Unit = InStack(FilledUnit(Brigade, "First Foot"));
        Stack.CustomName = "Left Wing";
        UBattleLog::BattleLogEnabled = true;
    }
    void TearDown() override {
        UBattleLog::BattleLogEnabled = false;
        ForcesTest::TearDown();
    }
    TUnit* Unit = nullptr;
    TBattleLog BattleLog;
};

// The unit, the round and the side together make the key: only a second add with all three equal
// is refused, and a refused add leaves the count at 1.
TEST_F(BattleLogTest, OneLinePerUnitRoundAndSide) {
    EXPECT_TRUE(BattleLog.AddUnit(Unit, 0, true));
    EXPECT_FALSE(BattleLog.AddUnit(Unit, 0, true));
    EXPECT_TRUE(BattleLog.AddUnit(Unit, 1, true));
    EXPECT_TRUE(BattleLog.AddUnit(Unit, 0, false));
    EXPECT_EQ(BattleLog.CountUnitLines(0, true), 1);
    EXPECT_EQ(BattleLog.CountUnitLines(1, true), 1);
    EXPECT_EQ(BattleLog.CountUnitLines(0, false), 1);
    const TBattleLogUnitInfo* line = BattleLog.GetUnitLine(0, 0, true);
    ASSERT_NE(line, nullptr);
    // The index counts within one round and side, so index 1 finds nothing here although the log
    // holds three lines.
    EXPECT_EQ(BattleLog.GetUnitLine(1, 0, true), nullptr);
    EXPECT_EQ(line->UnitName, Unit->GetName());
    EXPECT_EQ(line->StackName, "Left Wing");
    EXPECT_EQ(line->StackLeaderName, "NULL");
    EXPECT_EQ(line->StartHits, 36); // three elements of 12 hits
    EXPECT_EQ(line->EndHits, 36);
    EXPECT_EQ(line->LeaderModelUID, -1);

    // The last argument but one picks what is updated. Kind 6 adds up (5 + 4 = 9 hits suffered),
    // whereas kind 1 replaces the end hits, 36 becoming 30.
    BattleLog.UpdateUnitValue(Unit, 0, 5, 6, true);
    BattleLog.UpdateUnitValue(Unit, 0, 4, 6, true);
    BattleLog.UpdateUnitValue(Unit, 0, 30, 1, true);
    // Kind 8 takes a bit mask. Flags count from 1, so flag n is bit n - 1 and 0x20000000, bit 29,
    // reads back as flag 30.
    BattleLog.UpdateUnitValue(Unit, 0, 0x20000000, 8, true);
    EXPECT_EQ(BattleLog.UpdateUnitValue(Unit, 0, 99, 10, true), line); // an unknown kind changes nothing
    EXPECT_EQ(line->HitsSuffered, 9);
    EXPECT_EQ(line->EndHits, 30);
    EXPECT_TRUE(line->HasFlag(30));
}

TEST_F(BattleLogTest, TheCountersAveragesSetTheFlags) {
    BattleLog.AddUnit(Unit, 2, true);
    // Values reported under one counter are averaged when the round is finalized, and the average
    // decides which flag is set: 130 under counter 14 gives flag 15, 35 under 27 stays 27, and 7.5
    // under 1 gives flag 3.
    for (const double value : {120.0, 140.0}) BattleLog.UpdateUnitCbtFlag(Unit, 2, value, 14, true);
    for (const double value : {30.0, 40.0}) BattleLog.UpdateUnitCbtFlag(Unit, 2, value, 27, true);
    BattleLog.UpdateUnitCbtFlag(Unit, 2, 5, 1, true);
    BattleLog.UpdateUnitCbtFlag(Unit, 2, 10, 1, true);
    BattleLog.UpdateUnitCbtFlag(Unit, 2, -4, 20, true);
    BattleLog.FinalizeRound(2);
    const TBattleLogUnitInfo* line = BattleLog.FindUnitLine(Unit, 2, true);
    ASSERT_NE(line, nullptr);
    std::vector<int32_t> flags;
    for (int32_t flag = 1; flag <= 32; ++flag)
        if (line->HasFlag(flag)) flags.push_back(flag);
    EXPECT_EQ(flags, (std::vector<int32_t>{3, 15, 20, 27}));
    EXPECT_TRUE(Log().empty());

    // Flags run from 1 to 32, so 33 and 0 lie just outside; each returns null and logs one line.
    EXPECT_EQ(BattleLog.UpdateUnitCbtFlag(Unit, 2, 7, 33, true), nullptr);
    EXPECT_EQ(BattleLog.UpdateUnitCbtFlag(Unit, 2, 7, 0, true), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TBattleLog.UpdateUnitCbtFlag", "Erroneous CbtFlag", "33", "value", "7"}),
                                               Line(2, {"TBattleLog.UpdateUnitCbtFlag", "Erroneous CbtFlag", "0", "value", "7"})}));
}

TEST_F(BattleLogTest, TheTextFormReadsBack) {
    // The text has four sections between "#BtlLog#" marks, with "NULL" for an empty one. Opposing
    // unit lines go into the fourth.
    EXPECT_EQ(BattleLog.Serialize(), "#BtlLog#NULL#BtlLog#NULL#BtlLog#NULL#BtlLog#NULL#BtlLog#");
    BattleLog.AddUnit(Unit, 1, false);
    BattleLog.UpdateUnitValue(Unit, 1, 7, 4, false);
    BattleLog.UpdateUnitValue(Unit, 1, 2, 9, false);
    const std::string text = BattleLog.Serialize();
    // Hits and cohesion appear twice, as start and end values, still equal because neither update
    // touched them. The 7 and the 2 are the values given under kinds 4 and 9.
    EXPECT_EQ(text, "#BtlLog#NULL#BtlLog#NULL#BtlLog#NULL#BtlLog#" + std::to_string(Unit->UID) + "|1|" +
                        Unit->GetName() + "|Left Wing|NULL|1|36|" + std::to_string(3 * Unit->GetSubUnit(0)->GetCohesion()) +
                        "|0|36|" + std::to_string(3 * Unit->GetSubUnit(0)->GetCohesion()) +
                        "|0|7|0|0|0|-1|0|0|0|0|2|PH1|PH2|PH3|PH4|PH5|PH6|PH7|PH8|#BtlLog#");
    TBattleLog read;
    read.UnSerialize(text);
    ASSERT_EQ(read.OppUnitLines.size(), 1u);
    EXPECT_TRUE(read.OwnUnitLines.empty());
    EXPECT_EQ(read.Serialize(), text);

    // In a summary the log is field 85.
    TBattleSummary summary;
    summary.BattleLog.AddUnit(Unit, 0, true);
    const std::string summaryText = summary.Serialize();
    TBattleSummary back;
    ASSERT_TRUE(back.UnSerialize(summaryText));
    EXPECT_EQ(back.BattleLog.CountUnitLines(0, true), 1);
    UBattleLog::BattleLogEnabled = false;
    // With the switch off the summary writes the filler "BL" even though its log holds a line. The
    // literal is split because B is a hex digit and would otherwise be read as part of the \xA4
    // escape.
    EXPECT_NE(summary.Serialize().find("\xA4" "BL" "\xA4"), std::string::npos);
}

TEST_F(BattleLogTest, SwitchedOffNothingIsLogged) {
    UBattleLog::BattleLogEnabled = false;
    EXPECT_FALSE(BattleLog.AddUnit(Unit, 0, true));
    EXPECT_EQ(BattleLog.CountUnitLines(0, true), 0);
    // Flag 40 is out of range, yet nothing is logged: the switch is tested before the range.
    EXPECT_EQ(BattleLog.UpdateUnitCbtFlag(Unit, 0, 1, 40, true), nullptr);
    EXPECT_TRUE(Log().empty());
}

} // namespace
