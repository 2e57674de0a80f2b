// The condition keywords on dates, chance, the selected faction's numbers
// and the selected region: their tests, report lines and errors.
#include "script/ScriptRunTest.h"

#include "core/ULocalize.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TParams = std::vector<std::string>;

// Hands condition methods to Eval with a parameter list, then reads the outcome through Holds and
// the report text through Last. SetUp selects Borea and fixes a calendar of 30 days per turn and
// twelve turns per year, so that dates give repeatable numbers. The tests overwrite static rule
// switches, which TearDown writes back from Saved. A test that places structures or sets control
// calls Rebuild before it asks about the regions. The last test sends a whole script through the
// dispatcher instead.
class ScriptConditionsTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        Avalon = Game->Factions()->Get(1);
        // With 30 days per turn a STEP of 90 days is three whole turns and a STEP of 20 is none.
        UGlobProc::DaysPerTurn = 30;
        // At twelve turns per year the turn index repeats: turns 4 and 16 both have index 3, turn
        // 10 has index 9.
        ULocalize::TurnsPerYear = 12;
        Engine->SelectedFaction = Borea;
    }
    void TearDown() override {
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        USettings::rulForeignEntry = Saved.ForeignEntry;
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::rulResearches = Saved.Researches;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        // This static pointer would outlive the fixture, whose Defs2 is destroyed after TearDown,
        // so it is cleared before the next test starts.
        UStrucDef::StrucDefs = nullptr;
        ScriptRunTest::TearDown();
    }
    // Keeps the script's turn and the game's turn equal. A test that wants them apart changes one
    // of them afterwards.
    void AtTurn(int32_t turn) { Game->CurrentTurn = Engine->ScriptTurn = turn; }
    // The assertion leaves only this helper when it fails. The calling test is marked failed but
    // goes on.
    void Rebuild() { ASSERT_TRUE(Game->RegionCmns()->BaseUpdates()); }

    TFaction* Avalon = nullptr;
    // Owns the structure definitions a test loads. They must live as long as regions and
    // structures can refer to them, so they are held here and not in the test body.
    std::unique_ptr<TStrucDefs> Defs2;

private:
    // The initialisers run when the fixture is constructed, before SetUp and the test body, so
    // they capture the values as they were before a test changed them. A test that touches another
    // static rule needs it added here and in TearDown.
    struct {
        int32_t TurnsPerYear = ULocalize::TurnsPerYear, ForeignEntry = USettings::rulForeignEntry,
                EconomyMode = USettings::rulEconomyMode;
        bool Researches = USettings::rulResearches, SimpleLoyalty = USettings::rulSimpleLoyalty;
    } Saved;
};

} // namespace

TEST_F(ScriptConditionsTest, DatesMatchTheirTurnInEitherFormAndShowTheGamesTurn) {
    const int32_t t = UGlobProc::DateToTurn("1850/03/01");
    AtTurn(t);
    Game->CurrentTurn = t + 5; // a forced script turn: the tests use it, the lines show the game's turn
    // One form puts the year first with dots, the other the day first with slashes. Both mean the
    // first of March, and the report shows both as 1850/03/01.
    for (const char* date : {"1850.03.01", "01/03/1850"}) {
        SCOPED_TRACE(date);
        EXPECT_EQ(Eval(&TScriptEngine::FixedDate, {date}), 0);
        EXPECT_TRUE(Holds());
        EXPECT_EQ(Last(), "Line 0:  Fixed date evaluated: 1850/03/01 converted to turn  " + std::to_string(t) +
                              " current turn " + std::to_string(t + 5) + " True");
    }
    // The text has nine characters because the month lacks its zero. The error is counted, yet the
    // condition still holds: a malformed line does not close the event.
    EXPECT_EQ(Eval(&TScriptEngine::FixedDate, {"1850/3/01"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CheckFixedDate command, Erroneous format for date, the format must have 10 chars.");
    EXPECT_TRUE(Holds());
    // A well-formed date one month later maps to a later turn than t, so equality fails without an
    // error.
    EXPECT_EQ(Eval(&TScriptEngine::FixedDate, {"1850/04/01"}), 0);
    EXPECT_FALSE(Holds());
    // MaxDate: the date of the turn before fails, that of the turn holds.
    EXPECT_EQ(Eval(&TScriptEngine::MaxDate, {"1850/02/01"}), 0);
    EXPECT_FALSE(Holds());
    // The bound is inclusive: the script turn t equals the turn of the date and still passes.
    EXPECT_EQ(Eval(&TScriptEngine::MaxDate, {"1850/03/01"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::MaxDate, {"1850/03/1"}), 1);
    EXPECT_TRUE(Holds());
    // An empty line has no date: the engine's failure, never a bad read.
    EXPECT_THROW(Eval(&TScriptEngine::MaxDate, {}), EScriptError);
}

TEST_F(ScriptConditionsTest, MinDateStepsInWholeTurnsFromTheDate) {
    const int32_t t = UGlobProc::DateToTurn("1850/03/01");
    const struct {
        int32_t Turn;
        // The offset is 90 / 30 = 3 turns, so the condition holds at distance 0, 3 and 6 from the
        // date but not at 1 or 2. Distance -3 is also a multiple of 3 and fails, because the date
        // has not been reached.
        bool Holds;
    } cases[] = {{t - 3, false}, {t, true}, {t + 1, false}, {t + 2, false}, {t + 3, true}, {t + 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Turn - t);
        AtTurn(c.Turn);
        EXPECT_EQ(Eval(&TScriptEngine::MinDate, {"1850/03/01", "STEP 90"}), 0);
        EXPECT_EQ(Holds(), c.Holds);
        EXPECT_NE(Last().find(" OffSet : 3 "), std::string::npos) << Last();
    }
    // Without STEP only the date; a STEP of no whole turn is an error and the
    // date test stands.
    AtTurn(t + 1);
    EXPECT_EQ(Eval(&TScriptEngine::MinDate, {"01/03/1850"}), 0);
    EXPECT_TRUE(Holds());
    // None of these gives a whole turn: x is no number, 20 days are less than one turn of 30, and
    // the bare word has no value. The date test still passes at t + 1, so the condition holds in
    // spite of the error.
    for (const char* step : {"STEP x", "STEP 20", "STEP"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Eval(&TScriptEngine::MinDate, {"01/03/1850", step}), 1);
        EXPECT_EQ(Engine->Report.front(), "Line 0:  => CheckMinDate command, STEP gives no whole turn");
        EXPECT_TRUE(Holds());
    }
    EXPECT_EQ(Eval(&TScriptEngine::MinDate, {"01/03/1850", "90"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CheckMinDate command, The second parameter must be STEP x, where x is an offset "
                      "in days");
    // A surplus third parameter costs one error, and the condition still holds.
    EXPECT_EQ(Eval(&TScriptEngine::MinDate, {"01/03/1850", "STEP 90", "x"}), 1);
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptConditionsTest, TurnIndexMatchesThePeriodOfTheYear) {
    // The parameters are alternatives, and one match is enough. Turns 4 and 16 match the 3, turn
    // 10 matches the 9.
    for (int32_t turn : {4, 10, 16}) {
        AtTurn(turn);
        EXPECT_EQ(Eval(&TScriptEngine::TurnIndex, {"3", "9"}), 0);
        EXPECT_TRUE(Holds()) << turn;
    }
    // The loop ended at turn 16, whose index is 3 again. The report names the parameter that
    // matched, not the whole list.
    EXPECT_EQ(Last(), "Line 0:  TurnIndex: Testing 3  vs current turn index: 3 True");
    AtTurn(10);
    Eval(&TScriptEngine::TurnIndex, {"3", "9"});
    EXPECT_EQ(Last(), "Line 0:  TurnIndex: Testing 9  vs current turn index: 9 True");
    AtTurn(5);
    EXPECT_EQ(Eval(&TScriptEngine::TurnIndex, {"3", "9"}), 0);
    EXPECT_FALSE(Holds());
    // When nothing matches, the tested value is left blank in the report and only the current
    // index is shown.
    EXPECT_EQ(Last(), "Line 0:  TurnIndex: Testing  vs current turn index: 4 False");
}

TEST_F(ScriptConditionsTest, ProbabilityAddsTheWeightedExposedVariable) {
    // The roll is random, so the chance is read out of the report line and the outcome is checked
    // against the roll found there. A line without both markers comes back as text starting with
    // "none: ", which makes the comparison fail and prints the line.
    const auto chanceOf = [this](const TParams& params) {
        Eval(&TScriptEngine::Probability, params);
        const std::string line = Last();
        // The search starts at position 20 so that it passes over the opening of the line. The
        // offsets used below are the marker lengths: 13 characters for " Probability " and 8 for "
        // rolled ".
        const size_t at = line.find(" Probability ", 20), end = line.find(" rolled ");
        if (at == std::string::npos || end == std::string::npos) return std::string("none: ") + line;
        const int32_t chance = std::stoi(line.substr(at + 13, end - at - 13));
        const int32_t roll = std::stoi(line.substr(end + 8));
        // The rule holds for whatever was rolled: a chance equal to the roll is enough.
        EXPECT_EQ(Holds(), chance >= roll) << line;
        return std::to_string(chance);
    };
    Engine->SetExposedVar("esvIntVar5", 4);
    // The variable is multiplied by the coefficient and added to the base: 20 + 4 * 15 = 80.
    EXPECT_EQ(chanceOf({"20", "esvIntVar5", "15"}), "80");
    Engine->SetExposedVar("esvIntVar5", -2);
    // 20 - 2 * 15 = -10. The sum is not raised to zero, and no roll is low enough for it to hold.
    EXPECT_EQ(chanceOf({"20", "esvIntVar5", "15"}), "-10");
    EXPECT_FALSE(Holds());
    // A number with a percent sign attached is read as 0, so the condition cannot hold. This check
    // and the one for 100 depend on rolls staying within 1 to 100.
    EXPECT_EQ(chanceOf({"50%"}), "0");
    EXPECT_FALSE(Holds());
    EXPECT_EQ(chanceOf({"100"}), "100");
    EXPECT_TRUE(Holds());
    // A wrong count still rolls against the first value.
    EXPECT_EQ(chanceOf({"60", "7"}), "60");
    EXPECT_EQ(Engine->Report.front(), "Line 0:  => Probability command, need to have a % as argument: Probability "
                                      "[;esvIntVar(x)] [;VarCoeff]");
    // An unknown variable stops the command before the roll: the error is the only report line and
    // the condition is left holding.
    EXPECT_EQ(Eval(&TScriptEngine::Probability, {"40", "esvVar4", "10"}), 1);
    EXPECT_EQ(Engine->Report, TParams{"Line 0:  => Probability command, unknown exposed var esvVar4"});
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptConditionsTest, FactionValuesCompareWithANumberOrAnotherFactionsValue) {
    Borea->SetMoney(300);
    // 300 against 300 passes and 299 does not, which pins the inclusive edge of the operator.
    EXPECT_EQ(Eval(&TScriptEngine::EvalMoney, {">=", "300"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalMoney: Borea Money: 300 against 300  - Operator: >= Result: True");
    Borea->SetMoney(299);
    Eval(&TScriptEngine::EvalMoney, {">=", "300"});
    EXPECT_FALSE(Holds());
    // DICE rolls 1..V: a number at V always reaches it.
    Borea->SetMoney(50);
    // The roll differs on each call, so one pass would prove little. Money of 50 must reach every
    // result from 1 to 50.
    for (int32_t k = 0; k < 20; ++k) {
        Eval(&TScriptEngine::EvalMoney, {"dice", "50"});
        ASSERT_TRUE(Holds());
    }
    // An unknown operator tests nothing and shows itself.
    EXPECT_EQ(Eval(&TScriptEngine::EvalMoney, {"=>", "999"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_NE(Last().find("Operator: => Result: True"), std::string::npos);

    // Against another faction's tag; a short or unknown tag reads 0.
    Borea->SetVP(5);
    Avalon->SetVP(7);
    // The selected faction is the left side of the comparison, so this reads 7 > 5.
    Engine->SelectedFaction = Avalon;
    EXPECT_EQ(Eval(&TScriptEngine::EvalVP, {">", "BBB"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Engine->Report.front(), "Line 0:  EvalVP: Evaluating against Borea VPs.");
    // Text that names no faction counts as the number 0 and is not an error. The single report
    // line shows that no other faction was looked up.
    for (const char* value : {"BB", "Xyz", "ab1"}) {
        Eval(&TScriptEngine::EvalVP, {"=", value});
        EXPECT_NE(Last().find("against 0 "), std::string::npos) << value;
        EXPECT_EQ(Engine->Report.size(), 1u);
    }

    // Research: an item not held measures -999.
    USettings::rulResearches = true;
    // -999 is less than 1, so a test with "<" also passes for an item the faction does not hold at
    // all.
    EXPECT_EQ(Eval(&TScriptEngine::EvalTechKnown, {"12", "<", "1"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_NE(Last().find("RI UID 12 Discovery Percentage: -999 against 1"), std::string::npos) << Last();
    // The identifier must be numeric by the time it gets here. A name in its place is reported as
    // a likely wrong alias.
    EXPECT_EQ(Eval(&TScriptEngine::EvalTechKnown, {"Gun", "<", "1"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => EvalTechKnown: Parameter 1 is not a number. Check if correct Alias used.");
    USettings::rulResearches = false;
    EXPECT_EQ(Eval(&TScriptEngine::EvalTechKnown, {"12", "<", "1"}), 1);

    // Rule switches off and missing selections: errors, no test.
    USettings::rulEconomyMode = 1;
    // The refusal counts as an error but leaves the condition holding, so the rest of the event is
    // not blocked by a rule that is switched off.
    EXPECT_EQ(Eval(&TScriptEngine::EvalResource, {"0", "<", "1"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => Evaluate Resource command, game rule must be Advanced Economy, command ignored");
    EXPECT_TRUE(Holds());
    Engine->SelectedFaction = nullptr;
    // The parameter count and the selection are checked independently, so one bad line can return
    // 2 and report both problems in this order.
    EXPECT_EQ(Eval(&TScriptEngine::EvalMoney, {">="}), 2);
    EXPECT_EQ(Engine->Report,
              (TParams{"Line 0:  => Evaluate Money command, syntax is: EvalMoney = <Operator>;<Value_or_Faction_tag>",
                       "Line 0:  => EvalMoney: No faction selected"}));
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptConditionsTest, ForeignEntryReadsTheMaximumOrTheCounterersEnemy) {
    // ForeignEntryKind 2 makes Avalon the counterer in this test, and Borea has kind 1.
    Dir.Write("Factions/f1.fac", "UID = 1\r\nName = Avalon\r\nFactionTag = AAA\r\nForeignEntryKind = 2\r\n");
    Dir.Write("Factions/f0.fac", "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nForeignEntryKind = 1\r\n");
    Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    // The assignment above destroys whatever set Defs held before, so the static pointer must move
    // to the new one at once.
    UFactionDef::FactionDefs = Defs.get();
    USettings::rulForeignEntry = 2;
    // MAX is resolved to a number before the comparison, here 125, and only that number is
    // checked.
    EXPECT_EQ(Eval(&TScriptEngine::EvalForeignEntry, {">=", "MAX"}), 0);
    EXPECT_NE(Last().find("against 125 "), std::string::npos) << Last();
    // A counterer without enemy: a warning, no test.
    Engine->SelectedFaction = Avalon;
    Avalon->StrongestEnemy = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::EvalForeignEntry, {">=", "MAX"}), 0);
    EXPECT_EQ(Last(), "Line 0:  [WARNING] EvalForeignEntry: (not an error) You evaluate a Counterer faction which has "
                      "no current enemy, exiting evaluation.");
    // With Borea as its strongest enemy, Avalon's measure equals the one read from Borea's tag, so
    // "=" holds.
    Avalon->StrongestEnemy = Borea;
    EXPECT_EQ(Eval(&TScriptEngine::EvalForeignEntry, {"=", "BBB"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Engine->Report.front(), "Line 0:  EvalForeignEntry: Evaluating against Borea ForeignEntry.");
    // Against a counterer's tag: an error.
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Eval(&TScriptEngine::EvalForeignEntry, {"=", "AAA"}), 1);
}

TEST_F(ScriptConditionsTest, BattlesCountTheChangesThatPassTheSecondOperator) {
    // The last two parameters pick which morale changes count, the first two test that count. For
    // -5 and 2 with "<= -3" only -5 passes, so 1 >= 1 holds. For 2 alone the count is 0 and 0 >= 1
    // fails. With no battles at all, 0 < 1 holds.
    const struct {
        std::vector<int32_t> Battles;
        TParams Params;
        bool Holds;
    } cases[] = {
        {{-5, 2}, {">=", "1", "<=", "-3"}, true},
        {{2}, {">=", "1", "<=", "-3"}, false},
        {{-5, 2}, {">=", "1", "=<", "-3"}, false}, // an unknown second operator counts none
        {{2}, {"?", "1", "<=", "-3"}, true},       // an unknown first operator tests nothing
        {{}, {"<", "1", "<", "-5"}, true},
    };
    for (const auto& c : cases) {
        Borea->BattleMoraleChanges = c.Battles;
        EXPECT_EQ(Eval(&TScriptEngine::EvalBattles, c.Params), 0);
        EXPECT_EQ(Holds(), c.Holds) << Last();
    }
    // The loop left the list empty, so it is filled again for the report check.
    Borea->BattleMoraleChanges = {-5, 2};
    Eval(&TScriptEngine::EvalBattles, {">=", "1", "<=", "-3"});
    EXPECT_EQ(Last(), "Line 0:  EvalBattles: Borea >= 1 Battles with an NM change of  <= -3 Result: True");
    // Both operator and number pairs are required. Leaving out the second pair is an error, not a
    // count of all battles.
    EXPECT_EQ(Eval(&TScriptEngine::EvalBattles, {">=", "1"}), 1);
}

TEST_F(ScriptConditionsTest, RegionValuesOfTheSelectedRecord) {
    USettings::rulSimpleLoyalty = false;
    // This is definition 0, the number PlaceStructure is given below. Its attribute is what raises
    // the transport level.
    Defs2 = LoadStructureDefs(Dir, {"Name = Station\r\nKind = 5\r\nIsExclusive = 0\r\nAttributes = *Railroad2*\r\n"});
    TRegion* record = Borea->GetRegions().Fetch(2, true);
    record->SetLoyalty(39);
    // Missing region first.
    EXPECT_EQ(Eval(&TScriptEngine::EvalLoyalty, {"<", "40"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => EvalLoyalty: No region selected");
    Engine->SetSelectedRegion(record);
    EXPECT_EQ(Eval(&TScriptEngine::EvalLoyalty, {"<", "40"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalLoyalty: " + record->GetName() + " for Borea Test done: 39 < 40 : True");
    record->SetLoyalty(40);
    // 40 < 40 is false, so the comparison is strict at its edge.
    Eval(&TScriptEngine::EvalLoyalty, {"<", "40"});
    EXPECT_FALSE(Holds());

    // Railways: the level of the region, raised by a railway structure.
    TRegionCmn* common = Game->RegionCmns()->Get(2);
    // The level is written straight to the region, with no structure involved. In these rows 132
    // reaches 4 under Both and under OnlyDestRR, while 131, 130 and 2 fall short under the options
    // beside them.
    const struct {
        int32_t Transport;
        const char* Option;
        bool Holds;
    } rails[] = {{132, "Both", true}, {131, "Both", false}, {131, "OnlyFuncRR", false}, {130, "OnlyDestRR", false},
                 {132, "OnlyDestRR", true}, {2, "Both", false}};
    for (const auto& c : rails) {
        common->TransportLvl = c.Transport;
        EXPECT_EQ(Eval(&TScriptEngine::EvalTransportLvl, {">=", "4", c.Option}), 0);
        EXPECT_EQ(Holds(), c.Holds) << c.Transport << " " << c.Option;
    }
    // The last row left the stored level at 2, which misses 4 on its own, so the pass below comes
    // from the placed station.
    PlaceStructure(Borea, 2, 0, 1);
    Rebuild();
    // The record is looked up and selected again, so the checks do not depend on the old pointer
    // surviving the placement and the rebuild.
    record = Borea->GetRegions().Find(2);
    Engine->SetSelectedRegion(record);
    ASSERT_EQ(common->Structures.Count(), 1);
    // Checked first, so that a wrong level below cannot be blamed on a missing definition or a
    // stale region.
    ASSERT_TRUE(Game->RegionCmns()->HasStructureWithAttribute(2, "*Railroad2*"));
    EXPECT_EQ(Eval(&TScriptEngine::EvalTransportLvl, {">=", "4", "Both"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalTransportLvl: " + record->GetName() + " for Borea Test done: 4 >= 4 : True");
    // It fails even against 0, so with this option the region measures below zero although the
    // station is there.
    Eval(&TScriptEngine::EvalTransportLvl, {">=", "0", "OnlyFuncRR"});
    EXPECT_FALSE(Holds());

    // Moods: NOT reverses, ALL needs no region.
    common->Contentment = 49;
    // 49 >= 50 is false and NOT turns it to true. The report shows the result after the reversal.
    EXPECT_EQ(Eval(&TScriptEngine::EvalContentment, {">=", "50", "NOT"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalContentment: Borea Test done in  " + record->GetName() +
                          " :  49 >= 50 : True (Result was Reversed)");
    // An unknown operator passes by itself, so NOT reverses that pass into a failure.
    Eval(&TScriptEngine::EvalContentment, {"=>", "50", "NOT"});
    EXPECT_FALSE(Holds());
    Engine->SetSelectedRegion(nullptr);
    EXPECT_EQ(Eval(&TScriptEngine::EvalMilitancy, {">", "60", "ALL"}), 0);
    EXPECT_NE(Last().find("Test done in  All Nat. region : "), std::string::npos) << Last();
    // Without ALL the cleared selection is an error.
    EXPECT_EQ(Eval(&TScriptEngine::EvalEducation, {">", "60"}), 1);
    // A missing number is not counted as an error: reading past the end of the parameters throws.
    EXPECT_THROW(Eval(&TScriptEngine::EvalEducation, {">"}), EScriptError);

    // Weather: a region whose weather is not set measures -1.
    Game->Weather()->SetWeather(3, -1);
    // The region comes from the first parameter, so this works while no region is selected.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnWeather, {"3", "<", "0"}), 0);
    EXPECT_TRUE(Holds()) << Last();
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnWeather, {"99", "<", "0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => EvalRgnWeather: Param0 is not a known region 99");
}

TEST_F(ScriptConditionsTest, RegionStatesOwnerSiegeAndBlockade) {
    USettings::rulSimpleLoyalty = true; // both factions on the same side: allies
    Borea->LoyaltySide = Avalon->LoyaltySide = 0;
    Avalon->GetRegions().Fetch(3, true)->SetControl(100);
    Borea->GetRegions().Fetch(2, true)->SetControl(100);
    // Control was set on the factions' own records. The controller of a region is read from the
    // shared region data, which has to be rebuilt first.
    Rebuild();
    ASSERT_EQ(Game->RegionCmns()->GetController(3), Avalon);
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwned, {"3"}), 0);
    EXPECT_FALSE(Holds());
    // Borea does not own region 3, but its ally Avalon does. FriendToo accepts that.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwned, {"3", "FriendToo"}), 0);
    EXPECT_TRUE(Holds());
    // NOT and UpdateSel on an own region: fails and selects the own record.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwned, {"2", "NOT", "UpdateSel"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(2));
    EXPECT_EQ(Last(), "Line 0:  EvalRgnOwned: Checking 2 " + Game->RegionCmns()->Get(2)->Name + " is not owned False");
    // A negative number, a number beyond the map and text that is no number all end in the same
    // error.
    for (const char* region : {"-1", "99", "R2"}) {
        EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwned, {region}), 1);
        EXPECT_EQ(Last(), std::string("Line 0:  => EvalRgnOwned: Param0 is not a known region (check if the alias is "
                                      "valid): ") + region);
    }
    // No enemy stands in an own quiet region; objectives need the region.
    EXPECT_EQ(Eval(&TScriptEngine::NotEnemy, {"2"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  NotEnemy: Checking 2 " + Game->RegionCmns()->Get(2)->Name +
                          " Not Enemy to  Borea: result is True");
    // NotEnemy takes no NOT, so the extra word is an error and not a reversal.
    EXPECT_EQ(Eval(&TScriptEngine::NotEnemy, {"2", "NOT"}), 1);
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnObj, {"2"}), 0);
    EXPECT_FALSE(Holds());
    // A region without VP.
    Eval(&TScriptEngine::EvalRgnVP, {"2"});
    EXPECT_FALSE(Holds());
    Eval(&TScriptEngine::EvalRgnVP, {"2", "NOT"});
    EXPECT_TRUE(Holds());

    // Sieges and blockades of the selected record.
    Eval(&TScriptEngine::EvalBesieged, {"ALL"});
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalBesieged: Checking 2 " + Game->RegionCmns()->Get(2)->Name +
                          " no faction owns a structure here False");
    Eval(&TScriptEngine::EvalBesieged, {"ALL", "NOT"});
    EXPECT_TRUE(Holds());
    Eval(&TScriptEngine::EvalBlockaded, {});
    EXPECT_TRUE(Holds());
    Eval(&TScriptEngine::EvalBlockaded, {"ALL"});
    EXPECT_NE(Last().find("if this faction is under blockade -1  False"), std::string::npos) << Last();
    Borea->GetRegions().Find(2)->Besieged = true;
    // Without ALL the flag of the selected record itself decides, so setting it on Borea's record
    // is enough.
    Eval(&TScriptEngine::EvalBesieged, {});
    EXPECT_TRUE(Holds());
    Engine->SelectedRegion = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::EvalBesieged, {}), 1);
    EXPECT_EQ(Last(), "Line 0:  => EvalBesieged: No region selected");
}

TEST_F(ScriptConditionsTest, RegionStructuresSearchedByKindAndTheFindingSelects) {
    // The two definitions differ in kind and the two placed structures differ in owner, so each
    // search below can tell by the selection which structure it found.
    Defs2 = LoadStructureDefs(Dir, {"Name = Harbour\r\nKind = 0\r\n", "Name = Fort\r\nKind = 1\r\n"});
    PlaceStructure(Avalon, 4, 0, 1);
    PlaceStructure(Borea, 4, 1, 1);
    Rebuild();
    const TStructures& list = Game->RegionCmns()->Get(4)->Structures;
    ASSERT_EQ(list.Count(), 2);
    // Read from the list instead of assumed, because the order of the structures after the rebuild
    // decides who is last.
    TFaction* lastOwner = list.Get(1)->Faction;
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"4", "FACALL", "STRUCKIND 0"}), 0);
    EXPECT_TRUE(Holds());
    // The search started with Borea selected. Finding Avalon's harbour switches both the faction
    // and the region record, and later lines of a script would act on those.
    EXPECT_EQ(Engine->SelectedFaction, Avalon);
    EXPECT_EQ(Engine->SelectedRegion, Avalon->GetRegions().Find(4));
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"4", "FACALL", ""}), 0);
    // When several structures match, the selection ends on the owner of the last one in the list.
    EXPECT_EQ(Engine->SelectedFaction, lastOwner);
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"4", "FACALL", "STRUCKIND 2"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalRgnStruc: Checking 4 " + Game->RegionCmns()->Get(4)->Name +
                          " for the presence of a particular structure False");
    Eval(&TScriptEngine::EvalRgnStruc, {"4", "FACALL", "STRUCKIND 2", "NOT"});
    EXPECT_TRUE(Holds());
    // A faction's own structures, the last search option winning.
    Eval(&TScriptEngine::EvalRgnStruc, {"4", "BBB", "STRUCKIND 0", "STRUCDEF 1"});
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Engine->SelectedFaction, Borea);
    Eval(&TScriptEngine::EvalRgnStruc, {"4", "BBB", "STRUCKIND 0"});
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"4", "ZZZ", "STRUCKIND 0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => EvalRgnStruc: unknown faction tag ZZZ");
    // The failed search leaves the earlier selection alone.
    EXPECT_EQ(Engine->SelectedFaction, Borea);
    // Region -1 without a selected region: a warning, the condition holds.
    Engine->SetSelectedRegion(nullptr);
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"-1", "FACALL", "STRUCKIND 0"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  [Warning] EvalRgnStruc The region is still at -1, exiting silently.");
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"x", "FACALL", "STRUCKIND 0"}), 1);
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnStruc, {"4", "FACALL"}), 1);
}

TEST_F(ScriptConditionsTest, ConditionsRunThroughTheDispatcherInAnEvent) {
    const std::vector<std::string> script = {StartLine("Muster", 5), "Conditions", "TurnIndex = 3", "Actions",
                                             "EndEvent"};
    for (const int32_t turn : {4, 5}) {
        AtTurn(turn);
        // A condition that fails is no error, so both turns return 0. Turn 4 has index 3 and
        // enters the actions, turn 5 has index 4 and does not.
        EXPECT_EQ(Run(script), 0);
        const std::string entered = "Line 3:  Entering triggered actions for event Muster";
        EXPECT_EQ(std::find(Engine->Report.begin(), Engine->Report.end(), entered) != Engine->Report.end(),
                  turn == 4);
    }
}
