// Replacements, alliances, automatic raising, garrison entries and the
// one-turn forced-march modifier set by script lines.
#include "script/ScriptActionTest.h"

#include "core/UGlobProc.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs script lines through Act against Borea and checks the error count it returns, the last
// report line and the faction's state. The base SetUp must run first, because it provides the
// engine on which Borea is selected. The two settings are globals, so TearDown puts them back;
// otherwise a test that changes them would affect later ones.
class ScriptRaisingActionsTest : public ScriptActionTest {
protected:
    void SetUp() override {
        ScriptActionTest::SetUp();
        Engine->SelectedFaction = Borea;
    }
    void TearDown() override {
        USettings::rulAutoGarrison = Saved.AutoGarrison;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        ScriptActionTest::TearDown();
    }
    int32_t Family5() const { return Borea->GetRemplNumber("AAA", 5, true); }

    // Filled by the member initialisers when the fixture is constructed, before SetUp or a test
    // body can change the settings.
    struct {
        int32_t AutoGarrison = USettings::rulAutoGarrison;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
    } Saved;
};

} // namespace

// A script amount of 10 adds 10 at AI level 0, 14 at level 3 and 18 at level 4. A non-numeric
// amount counts as 0 and is still reported as a change, not as an error.
TEST_F(ScriptRaisingActionsTest, ReplacementsAreScaledForTheHigherAILevelsAndKeptBelow1000) {
    const struct { int32_t AILevel; const char* Line; int32_t Added; } cases[] = {
        {0, "Remplacement = AAA;5;10", 10},
        {3, "Remplacement = AAA;5;10", 14},
        {4, "Replacement = AAA;5;10", 18},
        {0, "Remplacement = AAA;5;x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Borea->AILevel = c.AILevel;
        // The action adds to the counter, so it starts from zero in each case and Family5 then
        // equals the amount added.
        Borea->SetRemplNumber("AAA", 5, 0, true);
        EXPECT_EQ(Act(c.Line), 0);
        EXPECT_EQ(Family5(), c.Added);
        EXPECT_EQ(Last(), "Change Remplacements " + Borea->GetName() + " FactionTag: AAA Rpl type: 5 changed by: " +
                              std::to_string(c.Added));
    }
    // Level 0 leaves the amount unscaled, so 999 comes from the cap alone.
    Borea->AILevel = 0;
    EXPECT_EQ(Act("Remplacement = AAA;5;2000"), 0);
    EXPECT_EQ(Family5(), 999);
    EXPECT_EQ(Borea->GetRemplNumber("AAA", 5, false), 0); // the first list only
    // An exposed variable, then scaled: 7 x 180 % = 12.6.
    Engine->ExposedVars[3] = 7;
    Borea->AILevel = 4;
    // The fraction is settled by a random draw: across the seeds both 12 and 13 must turn up, and
    // nothing else. The counter is zeroed inside the lambda, or the amounts would pile up from
    // seed to seed.
    const std::set<int32_t> added = OverSeeds([&] {
        Borea->SetRemplNumber("AAA", 5, 0, true);
        EXPECT_EQ(Act("Remplacement = AAA;5;esvIntVar3"), 0);
        return Family5();
    });
    EXPECT_EQ(added, (std::set<int32_t>{12, 13}));
    // A family the counters lack is refused before the faction is asked.
    EXPECT_EQ(Act("Remplacement = AAA;200;5"), 1);
    EXPECT_EQ(Last(), "=> Change Remplacements command, invalid family: 200");
    EXPECT_EQ(Act("Remplacement = AAA;5"), 1);
    Engine->SelectedFaction = nullptr;
    // The wrong parameter count and the missing faction are counted separately, so one line can
    // return more than one error.
    EXPECT_EQ(Act("Remplacement = AAA;5;1;2"), 2);
}

// The result of the comparison goes into EventBlockState, not the return value, which counts only
// errors. A false test therefore returns 0 and sets bsSkip, while a malformed call returns 1 and
// leaves the state as it was.
TEST_F(ScriptRaisingActionsTest, EvalReplacementTestsTheCounterAndReportsTheOutcome) {
    Borea->SetRemplNumber("AAA", 5, 9, true);
    Engine->EventBlockState = bsConditionsMet;
    EXPECT_EQ(Engine->EvalReplacement({"AAA", "5", ">=", "9"}), 0);
    EXPECT_EQ(Engine->EventBlockState, bsConditionsMet);
    EXPECT_TRUE(Last().rfind("EvalReplacement: " + Borea->GetName() + " RPL: AAA ", 0) == 0);
    EXPECT_TRUE(Last().find("Current Number 9 against 9  - Operator: >= Result: True") != std::string::npos);
    // An unknown operator compares nothing. As 9 is not 3, a real equality test would have set
    // bsSkip here.
    EXPECT_EQ(Engine->EvalReplacement({"AAA", "5", "equals", "3"}), 0); // no test
    EXPECT_EQ(Engine->EventBlockState, bsConditionsMet);
    EXPECT_EQ(Engine->EvalReplacement({"AAA", "-1", ">=", "3"}), 1);
    EXPECT_EQ(Last(), "=> EvalReplacement: invalid family: -1");
    EXPECT_EQ(Engine->EventBlockState, bsConditionsMet);
    EXPECT_EQ(Engine->EvalReplacement({"AAA", "5", ">=", "10"}), 0);
    EXPECT_EQ(Engine->EventBlockState, bsSkip);
    EXPECT_TRUE(Last().find("Result: False") != std::string::npos);
    EXPECT_EQ(Engine->EvalReplacement({"AAA", "5", ">="}), 1);
}

TEST_F(ScriptRaisingActionsTest, AllianceOnlyUnderTheSimpleLoyaltyRule) {
    USettings::rulSimpleLoyalty = false;
    // With the rule off the line is ignored without an error or a report, so the unchanged report
    // size is what shows it.
    const size_t lines = Engine->Report.size();
    EXPECT_EQ(Act("Alliance = 2"), 0);
    EXPECT_EQ(Engine->Report.size(), lines);
    USettings::rulSimpleLoyalty = true;
    EXPECT_EQ(Act("Alliance = 2"), 0);
    EXPECT_EQ(Borea->LoyaltySide, 2);
    EXPECT_EQ(Last(), "SetAlliance " + Borea->GetName() + " set to alliance:  2");
    EXPECT_EQ(Act("Alliance = 2;3"), 1);
}

TEST_F(ScriptRaisingActionsTest, AutoRaiseSetsTheEntryAndSetAutoRaiseAddsToIt) {
    EXPECT_EQ(Act("AutoRaise = 120;3;20"), 0);
    EXPECT_EQ(Borea->GetAutoRaiseMax(120), 3);
    EXPECT_EQ(Borea->GetAutoRaiseDismiss(120), 20);
    EXPECT_EQ(Last(), "SetAutoRaise " + Borea->GetName() + " Unit type: 120 Max Number: 3 Dismiss perc: 20");
    // Both numbers are added to the existing entry: 3 + 1 = 4 units and 20 + 5 = 25 percent.
    EXPECT_EQ(Act("SetAutoRaise = 120;1;5"), 0);
    EXPECT_EQ(Last(), "ChgAutoRaise " + Borea->GetName() + " Unit type: 120 Max Number: 4 Dismiss perc: 25");
    // 4 - 4 brings the maximum to exactly 0. That is reported as the end of raising, yet the key
    // stays in the map; the next change takes it below zero and removes the key.
    EXPECT_EQ(Act("SetAutoRaise = 120;-4;0"), 0);
    EXPECT_EQ(Last(), "ChgAutoRaise " + Borea->GetName() + " Unit type: 120 No more autoraise.");
    EXPECT_TRUE(Borea->AutoRaiseMax.HasKey(120));
    EXPECT_EQ(Act("SetAutoRaise = 120;-1;0"), 0);
    EXPECT_FALSE(Borea->AutoRaiseMax.HasKey(120));
    // ChgAutoRaise and SetAutoRaise reach the same action, so the error names SetAutoRaise
    // whichever word the script used.
    EXPECT_EQ(Act("ChgAutoRaise = 120;1"), 1);
    EXPECT_EQ(Last(), "=> SetAutoRaise command, erroneous number of params, syntax is SetAutoRaise = "
                      "UnitAlias|MaxNb|DismissPerc");
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("SetAutoRaise = 120;1"), 2);
    EXPECT_EQ(Last(), "=> ChgAutoRaise command, no faction selected");
}

// GarrisonInfos is one string: each entry ends with "&" and its fields are split by "|", in the
// order area, kind or family, unit type, chance and four names. Area and kind together act as the
// key.
TEST_F(ScriptRaisingActionsTest, GarrisonEntriesAreOnePerAreaAndKind) {
    USettings::rulAutoGarrison = 1;
    EXPECT_EQ(Act("AddGarrison = 2;2;3;30"), 0);
    // Same area and kind as the line before, so unit type 4 at 50 replaces 3 at 30 instead of
    // adding a second entry.
    EXPECT_EQ(Act("AddGarrison = 2;2;4;50"), 0);
    EXPECT_EQ(Borea->GarrisonInfos, "2|2|4|50|Gar1|Gar2|Gar3|Gar4&");
    EXPECT_EQ(Last(), "Add Garrison , Added this garrison: AreaUID: 2 StrucType (Kind or Family): 2 UnitDefUID: 4 "
                      "Chance PerRPL or LVL: 50");
    // Area -1 is accepted, and its different key appends an entry. The names given as x are not
    // kept; the entry carries Gar1 to Gar4.
    EXPECT_EQ(Act("AddGarrison = -1;1;3;30;x;x;x;x"), 0);
    EXPECT_EQ(Borea->GarrisonInfos, "2|2|4|50|Gar1|Gar2|Gar3|Gar4&-1|1|3|30|Gar1|Gar2|Gar3|Gar4&");
    // Each bad field counts as its own error, and a line with any error must leave the string
    // untouched. The value 17 is refused as a kind under rule 1 but accepted as a family under
    // rule 2 below.
    const struct { int32_t Rule; const char* Line; int32_t Errors; } refused[] = {
        {1, "AddGarrison = 2;17;3;0", 2},  // kind and chance
        {1, "AddGarrison = 4;1;5;10", 2},  // area and unit type
        {1, "AddGarrison = 2;1;3", 1},
    };
    const std::string before = Borea->GarrisonInfos;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Line);
        USettings::rulAutoGarrison = c.Rule;
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(Borea->GarrisonInfos, before);
    }
    USettings::rulAutoGarrison = 2; // families, and no chance is the full chance
    EXPECT_EQ(Act("AddGarrison = 2;17;3;0"), 0);
    EXPECT_TRUE(Borea->GarrisonInfos.find("2|17|3|100|Gar1") != std::string::npos);
    // Cleared, with a warning for the value.
    EXPECT_EQ(Act("ClearGarrisons = x"), 0);
    EXPECT_TRUE(Reported("=> [Warning] Clear Garrisons Garrison , syntax is: ClearGarrisons, no parameter are needed."));
    EXPECT_EQ(Borea->GarrisonInfos, "");
    EXPECT_EQ(Last(), "Clear Garrisons , All Garrisons cleared for faction 5 " + Borea->GetName());
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Act("ClearGarrisons"), 1);
    EXPECT_EQ(Act("AddGarrison = 2;2;3;30"), 1);
}

TEST_F(ScriptRaisingActionsTest, OneTurnForcedMarchModifierGrowsAndIsReset) {
    // The modifier name is stored in lower case while the tags keep theirs, so later lines match
    // the entry whatever the case of the name.
    EXPECT_EQ(Act("ChgOneTurnMod = *ForcedMarchMod*;AAA BBB;-1;10"), 0);
    EXPECT_EQ(Borea->OneTurnModifiers, "*forcedmarchmod*&AAA BBB&-1&10");
    EXPECT_EQ(Last(), "Change One Turn Modifier, Forced March, *forcedmarchmod* Faction Tags AAA BBB AreaUID: -1 "
                      "value is: 10");
    EXPECT_EQ(Act("ChgOneTurnMod = *ForcedMarchMod*;AAA BBB;-1;10"), 0);
    EXPECT_TRUE(Last().find("value is: 20") != std::string::npos);
    // 20 - 9999 would be negative; the stored value stops at 0.
    EXPECT_EQ(Act("ChgOneTurnMod = *forcedmarchmod*;AAA BBB;-1;-9999"), 0);
    EXPECT_TRUE(Last().find("value is: 0") != std::string::npos);
    EXPECT_EQ(Act("ChgOneTurnMod = *supplymod*;AAA;-1;5"), 1);
    EXPECT_EQ(Last(), "=> Change One Turn Modifier: Unknown Modifier, found: *supplymod*");
    // The space before the semicolon becomes part of the name, which then matches no known
    // modifier.
    EXPECT_EQ(Act("ChgOneTurnMod = *forcedmarchmod* ;AAA;-1;5"), 1);
    EXPECT_EQ(Act("ChgOneTurnMod = *forcedmarchmod*;AAA;-1"), 1);
    Engine->SelectedFaction = nullptr;
    // Unknown modifier, missing value and no faction: three separate errors from one line.
    EXPECT_EQ(Act("ChgOneTurnMod = *supplymod*;AAA;-1"), 3);
}
