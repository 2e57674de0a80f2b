// A faction's battle summary: counting models, the one-text form and
// reading it back, with leaders taken out of the element lists.
#include "database/ModelTest.h"

#include "affairs/UBattleSummary.h"
#include "core/ZUProcUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text with every 0xA4 shown as "~".
std::string Shown(std::string text) {
    for (char& c : text)
        if (c == TBattleSummary::Separator) c = '~';
    return text;
}

// The shown text back with its separators.
std::string Real(std::string text) {
    for (char& c : text)
        if (c == '~') c = TBattleSummary::Separator;
    return text;
}

// Fields 7 to 82 of a fresh summary, each preceded by "~".
const std::string FreshIntegers =
    "~0~0~0~0~0~0~-1~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~2~2~0~0~0~0~0~0"
    "~0~0~0~0~0~0~-1~-1~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~0~-1~-1~-1"
    "~0~0~0";
const std::string FreshTail = "~NoLeader~NoLeader~BL~PH1~PH2~PH3~PH4~PH5~PH6~PH7~PH8~PH9~PH10";
const std::string FreshText = " | |~ | |~ | |~ | |~ | |~ | |" + FreshIntegers + FreshTail;

std::string Pairs(const TDoubleList& list) {
    return list.GetCount() == 0 ? "-" : list.Serialize();
}

class BattleSummaryTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Model 0 foot, models 1 and 2 leaders: both carry ability 0 (kind
        // 0), the first also abilities 1 (kind 10) and 2 (kind 4).
        Model(0, "Name = Foot\r\nFamily = 23\r\nHits = 10\r\n");
        Model(1, "Name = Marshal\r\nFamily = 0\r\nLeaderRank = 3\r\nLandLeader = 1\r\nHits = 1\r\n"
                 "Ability0 = 0\r\nAbility1 = 1\r\nAbility2 = 2\r\n");
        Model(2, "Name = Colonel\r\nFamily = 0\r\nLeaderRank = 1\r\nLandLeader = 1\r\nHits = 1\r\nAbility0 = "
                 "0\r\n");
        LoadModels();
        ClearLog();
    }
};

} // namespace

TEST_F(BattleSummaryTest, AFreshSummaryWritesItsFillersAndReadsBack) {
    TBattleSummary summary;
    EXPECT_EQ(Shown(summary.Serialize()), FreshText);
    EXPECT_EQ(summary.OwnLeaders, "NoLeader");
    EXPECT_EQ(Shown(summary.Serialize()), FreshText);

    TBattleSummary read;
    read.OwnPower = 55;
    ASSERT_TRUE(read.UnSerialize(Real(FreshText)));
    // Empty loss lists come back empty; the engaged lists hold model 0, count 0.
    EXPECT_EQ(Pairs(read.OwnElements), "0|0|");
    EXPECT_EQ(Pairs(read.OppElements), "0|0|");
    for (const TDoubleList* list :
         {&read.OppLossesFire, &read.OppLossesAssault, &read.OwnLossesFire, &read.OwnLossesAssault})
        EXPECT_EQ(Pairs(*list), "-");
    EXPECT_EQ(read.OwnPower, 0);
    EXPECT_EQ(read.OwnCommander, -1);
    EXPECT_EQ(read.RegionUID, -1);
    EXPECT_EQ(read.Spares[9], "PH10");
    EXPECT_TRUE(Log().empty());
}

TEST_F(BattleSummaryTest, ListsAreSortedAndLuckIsWrittenAsTheAveragePerRoll) {
    TBattleSummary summary;
    summary.OwnElements.Add(12, 3);
    summary.OwnElements.Add(40, 1);
    summary.OwnElements.Add(12, 5);
    summary.CountSideAModel(7, true); // an opposing element lost at range
    summary.CountSideAModel(7, true);
    summary.CountSideAModel(9, false); // and one in assault
    summary.CountSideBModel(4, false); // an own element lost in assault
    summary.OwnLuck = 7;               // 3.5: to the even 4
    summary.OwnLuckCount = 2;
    summary.OppLuck = 5; // 2.5: to the even 2
    summary.OppLuckCount = 2;
    summary.OwnLeaders = "1|5|4|3|3|2|";
    const std::string text = Shown(summary.Serialize());
    EXPECT_EQ(text.substr(0, text.find("~0~")), "40|1|12|5|12|3|~ | |~7|2|~9|1|~ | |~4|1|");
    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(text, fields, '~', true);
    ASSERT_EQ(fields.size(), 95u);
    EXPECT_EQ(fields[31], "4");
    EXPECT_EQ(fields[32], "2");
    EXPECT_EQ(fields[82], "1|5|4|3|3|2|");
    EXPECT_EQ(summary.OwnLuck, 7);
    EXPECT_EQ(summary.OppLuck, 5);
}

TEST_F(BattleSummaryTest, EveryIntegerFieldKeepsItsPlace) {
    // Fields 7 to 82 holding their own field numbers.
    std::string text = "0|1|~0|1|~ | |~ | |~ | |~ | |";
    for (int field = 7; field <= 82; ++field)
        text += "~" + std::to_string(field);
    text += "~a|~b|~BL~s1~s2~s3~s4~s5~s6~s7~s8~s9~s10";
    TBattleSummary summary;
    ASSERT_TRUE(summary.UnSerialize(Real(text)));
    const struct {
        int32_t value, field;
    } named[] = {{summary.OwnSupplied, 7},     {summary.OwnEntrenchment, 12},
                 {summary.OwnCommander, 13},   {summary.AutoRetreats, 14},
                 {summary.RetreatsCaused, 15}, {summary.OwnLuck, 32},
                 {summary.OwnPosture, 36},     {summary.AssaultHitsInflicted, 43},
                 {summary.OppSupplied, 44},    {summary.OppCommander, 50},
                 {summary.Weather, 51},        {summary.OwnWSULost, 54},
                 {summary.OppRouted, 58},      {summary.OwnRouted, 59},
                 {summary.OwnMen, 64},         {summary.OppMen, 70},
                 {summary.OppGunsLost, 75},    {summary.Result, 76},
                 {summary.RegionUID, 77},      {summary.OppFactionDef, 79},
                 {summary.RegionY, 82}};
    for (const auto& n : named)
        EXPECT_EQ(n.value, n.field);
    EXPECT_EQ(summary.OppLeaders, "b|");
    EXPECT_EQ(summary.Spares[0], "s1");
    EXPECT_EQ(summary.Spares[9], "s10");
    // Written back unchanged (the luck sums divide by at least one roll).
    EXPECT_EQ(Shown(summary.Serialize()), text);
}

TEST_F(BattleSummaryTest, APairListOfAnOddWordCountEndsTheRead) {
    const struct {
        const char* lists;
        const char* ordinal;
        const char* ownElements;
    } cases[] = {
        {"5|1|6|~ | |~ | |~ | |~ | |~ | |", "First", "-"},
        {"5|1|~ | |~ | |~ | |~ | |~3|", "Sixth", "5|1|"},
        {"5|1|~ | |~ | |~2|9|4|~ | |~ | |", "Fourth", "5|1|"},
    };
    for (const auto& c : cases) {
        ClearLog();
        TBattleSummary summary;
        summary.OwnPower = 9;
        EXPECT_TRUE(summary.UnSerialize(Real(std::string(c.lists) + FreshIntegers + FreshTail))) << c.ordinal;
        EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                             2, {"TBattleSummary.UnSerialize",
                                 std::string(c.ordinal) + " double-list don't have even number of words"})}));
        EXPECT_EQ(Pairs(summary.OwnElements), c.ownElements);
        EXPECT_EQ(summary.OwnPower, 0); // back at its start value
        EXPECT_EQ(summary.OwnPosture, 2);
    }
}

TEST_F(BattleSummaryTest, LeadersLeaveTheElementListsWithTheirAbilities) {
    const std::string lists = "0|40|1|1|2|1|~1|1|0|9|~2|1|~ | |~2|1|0|3|~1|1|";
    TBattleSummary summary;
    ASSERT_TRUE(summary.UnSerialize(Real(lists + FreshIntegers + FreshTail)));
    EXPECT_EQ(Pairs(summary.OwnElements), "0|40|");
    EXPECT_EQ(summary.OwnLeaderModels.ToFieldText(), "2|1|"); // walked from the last pair
    EXPECT_EQ(summary.OwnLeadersLost.ToFieldText(), "2|1|");  // fire losses, then assault losses
    EXPECT_EQ(Pairs(summary.OwnLossesFire), "0|3|");
    EXPECT_EQ(Pairs(summary.OwnLossesAssault), "-");
    // Kinds 0 and 9 to 11 only; ability 0 once per leader.
    EXPECT_EQ(summary.OwnLeaderAbilities.ToFieldText(), "0|0|1|");
    EXPECT_EQ(Pairs(summary.OppElements), "0|9|");
    EXPECT_EQ(summary.OppLeaderModels.ToFieldText(), "1|");
    EXPECT_EQ(summary.OppLeadersLost.ToFieldText(), "2|");
    EXPECT_EQ(summary.OppLeaderAbilities.ToFieldText(), "0|1|");
    // Clear empties the derived lists too.
    summary.Clear();
    EXPECT_EQ(summary.OwnLeaderModels.Count() + summary.OppLeaderAbilities.Count(), 0);
    EXPECT_TRUE(Log().empty());
}
