// The script engine's memory: the registry keywords with their report lines
// and errors, the exposed variable names and the bindings of script names;
// the registry lines in script runs, and the bundled event scripts.
#include "script/ScriptRunTest.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using TParams = std::vector<std::string>;

// The world root's engine of the script tests' game (turn 3).
class ScriptRegistryTest : public ScriptRunTest {
protected:
    // Hands out a reference, so a test writes a registry through it as well as reads it. The index
    // goes straight into Registries with no bounds check, so it must be a number the array really
    // holds.
    int32_t& Reg(int32_t n) { return Engine->Registries[size_t(n)]; }
    // An empty report gives an empty string, so a missing line fails the comparison instead of
    // calling back() on an empty vector.
    std::string LastLine() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    // The registries 2, 3 and 4 at 9, 4 and 1, registry 6 active at 0.
    void SetUpSums() {
        Reg(2) = 9;
        Reg(3) = 4;
        Reg(4) = 1;
        // RegInit both zeroes registry 6 and makes it the active one, so a repeated call wipes
        // what an earlier case summed there. A failed ASSERT in this helper leaves only the
        // helper; the test that called it goes on.
        ASSERT_EQ(Engine->RegInit({"6"}), 0);
    }
};

} // namespace

// Calls the handler directly, without a script run. RegSum returns its number of errors and adds
// its result to the active registry, here number 6, which starts each case at 0.
TEST_F(ScriptRegistryTest, RegSumAddsAllTheBestOrTheWorstOfTheListedRegistries) {
    struct TCase {
        TParams Params;
        // The amount RegSum must add; as registry 6 starts at 0, it is also the end value.
        int32_t Added;
        // The expected report line; an empty string means the line is not compared.
        std::string Line;
    };
    // With 9, 4 and 1 listed, Best 2 adds 9 + 4 = 13 and Worst 1 adds 1. A count above the list's
    // length takes the whole list, so Best 9 gives 14, while Best 0 and Best x take nothing.
    // Option words match in either case and with blanks around them, and their order among the
    // parameters does not matter. "Registry 3 x 2" adds registry 3's 4 and stops at x, so registry
    // 2's 9 is left out.
    const TCase cases[] = {
        {{"Registry 2 3 4"}, 14, "Line 0:  RegSum All   Into Registry 6 end value 14"},
        {{"Registry 2 3 4", "Best 2"}, 13, "Line 0:  RegSum  Best 2  Into Registry 6 end value 13"},
        {{"Registry 2 3 4", " worst 1 "}, 1, "Line 0:  RegSum   Worst 1 Into Registry 6 end value 1"},
        // Worst's count replaces Best's, and Best picks the largest.
        {{"Best 2", "Worst 1", "Registry 2 3 4"}, 9, "Line 0:  RegSum  Best 1 Worst 1 Into Registry 6 end value 9"},
        {{"Registry 2 3 4", "Best 9"}, 14, ""},
        {{"Registry 2 3 4", "Best 0"}, 0, ""},
        {{"Registry 2 3 4", "Best x"}, 0, ""},
        // The list ends at the first 0 (a word that is no number reads 0).
        {{"Registry 3 x 2"}, 4, ""},
        {{"Registry"}, 0, ""},
        {{}, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params.empty() ? "none" : c.Params[0] + (c.Params.size() > 1 ? ";" + c.Params[1] : ""));
        // Needed for each case, since RegSum adds to what the active registry already holds.
        SetUpSums();
        ASSERT_EQ(Engine->RegSum(c.Params), 0) << LastLine();
        EXPECT_EQ(Reg(6), c.Added);
        if (!c.Line.empty()) {
            EXPECT_EQ(LastLine(), c.Line);
        }
        // Packs the three source registries into one number, 9 * 100 + 4 * 10 + 1 = 941, to show
        // that summing leaves them as they were.
        EXPECT_EQ(Reg(2) * 100 + Reg(3) * 10 + Reg(4), 941);
    }

    // The sums accumulate, and the registry arithmetic wraps at 32 bits.
    Engine->Report.clear();
    ASSERT_EQ(Engine->RegInit({"5"}), 0);
    ASSERT_EQ(Engine->RegSumNum({"5", "7"}), 0);
    // Registry 6 was left at 0 by the last case, so it now holds 3.
    ASSERT_EQ(Engine->RegSumNum({"6", "3"}), 0);
    ASSERT_EQ(Engine->RegActivate({"8"}), 0);
    for (const TParams& params : {TParams{"Registry 5 6"}, TParams{"Registry 5 6", "Best 1"},
                                  TParams{"Registry 5 6", "Worst 1"}})
        ASSERT_EQ(Engine->RegSum(params), 0);
    // Registry 5 holds 7 and registry 6 holds 3: the plain sum adds 10, Best 1 adds 7 and Worst 1
    // adds 3, so registry 8 ends at 20.
    EXPECT_EQ(Reg(8), 10 + 7 + 3);
    ASSERT_EQ(Engine->RegSumNum({"8", "2147483647"}), 0);
    // 20 + 2147483647 is 20 past the highest value; the first step past it lands on INT32_MIN, the
    // other 19 count up from there.
    EXPECT_EQ(Reg(8), INT32_MIN + 19);
    EXPECT_EQ(Engine->Report.front(), "Line 0:  RegInit 5");
    EXPECT_EQ(Engine->Report[1], "Line 0:  RegSumNum Into Registry 5 adding 7 to it, end value 7");
    EXPECT_EQ(Engine->Report[3], "Line 0:  RegActivate 8 Value 0");
}

TEST_F(ScriptRegistryTest, EachRefusedRegistryLineCountsOneErrorChangesNothingAndIsSavedAtOnce) {
    // A new engine: registry 0 is active and cannot take a sum; the error
    // line is in the turn's report file before any run ends.
    Engine->LineIndex = 4;
    EXPECT_EQ(Engine->ActiveRegistry, 0);
    EXPECT_EQ(Engine->RegSum({"Registry 2"}), 1);
    EXPECT_EQ(LastLine(), "Line 4:  => RegSum, No Active registry to hold the result.");
    // No run has been started, so the file can only come from the error line itself.
    EXPECT_EQ(TestSupport::ReadLines(Dir.File("Scripts/ScriptReport3.txt")), Engine->Report);

    struct TCase {
        const char* Keyword;
        // A pointer to the handler member, so one loop can drive all the keywords through
        // std::invoke.
        int32_t (TScriptEngine::*Handler)(const TParams&);
        TParams Params;
        std::string Error;
    };
    // Shared tail of the range errors. RegActivate and RegInit use it only for negative numbers
    // and have their own text above 999; the other handlers in the table use it on both sides of
    // the range.
    const std::string outside = " command, registry number outside 0..999";
    // Each row must fail for one reason alone. "Registry 2 6" is refused because 6 is the active
    // registry, and "Registry 2 1000" is refused as a whole although registry 2 is valid: nothing
    // may be added before the complete list has passed.
    const TCase cases[] = {
        {"RegActivate", &TScriptEngine::RegActivate, {}, "=> RegActivate command, need to have the registry number]"},
        {"RegActivate", &TScriptEngine::RegActivate, {"1", "2"},
         "=> RegActivate command, need to have the registry number]"},
        {"RegActivate", &TScriptEngine::RegActivate, {"1000"},
         "=> RegActivate command, Too high registry number, maximum is 999"},
        {"RegActivate", &TScriptEngine::RegActivate, {"-1"}, "=> RegActivate" + outside},
        {"RegInit", &TScriptEngine::RegInit, {}, "=> RegInit command, need to have the registry number]"},
        {"RegInit", &TScriptEngine::RegInit, {"5000"}, "=> RegInit command, Too high registry number, maximum is 999"},
        {"RegInit", &TScriptEngine::RegInit, {"-7"}, "=> RegInit" + outside},
        {"RegDeActivate", &TScriptEngine::RegDeActivate, {}, "=> RegDeActivate command, No parameter needed."},
        {"RegSum", &TScriptEngine::RegSum, {"Registry 2 6"}, "=> RegSum, Can't sum Active registry with self."},
        {"RegSum", &TScriptEngine::RegSum, {"Registry 2 1000"}, "=> RegSum" + outside},
        {"RegSum", &TScriptEngine::RegSum, {"Registry -2"}, "=> RegSum" + outside},
        {"RegSum", &TScriptEngine::RegSum, {"Registry 2", "Best"}, "=> RegSum, Best specified but now how many."},
        {"RegSum", &TScriptEngine::RegSum, {"Registry 2", "Worst  "}, "=> RegSum, Worst specified but now how many."},
        {"RegRem", &TScriptEngine::RegRem, {"2", "3"},
         "=> Registry Remove Command, syntax is: RegRem = <RegistryIdx1> ; <Minus> <RegistryIdx2> or RegRem = "
         "<RegistryIdx>"},
        {"RegRem", &TScriptEngine::RegRem, {"2", "-", "1000"}, "=> RegRem" + outside},
        {"RegRem", &TScriptEngine::RegRem, {"-1", "-", "2"}, "=> RegRem" + outside},
        {"RegSumNum", &TScriptEngine::RegSumNum, {"3"},
         "=> Registry Sum Numeric Command, syntax is: RegSumNum = <Registry> ; <Value>"},
        {"RegSumNum", &TScriptEngine::RegSumNum, {"1000", "3"}, "=> RegSumNum" + outside},
        {"RegEval", &TScriptEngine::RegEval, {"2", "<"},
         "=> Registry Evaluate Command, syntax is: RegEval = <Registry1> ; <Operator (one of: < <= = >= >) >; "
         "<Registry2>"},
        {"RegEval", &TScriptEngine::RegEval, {"2", "<", "-3"}, "=> RegEval" + outside},
        {"RegEvalNum", &TScriptEngine::RegEvalNum, {"2", "<", "3", "4"},
         "=> Registry Evaluate Numeric Command, syntax is: RegEvalNum = <Registry1 Idx> ; <Operator (one of: < <= "
         "= >= >) >; <Value>"},
        {"RegEvalNum", &TScriptEngine::RegEvalNum, {"999999", ">", "3"}, "=> RegEvalNum" + outside},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Keyword) + " " + std::to_string(c.Params.size()));
        SetUpSums();
        // A value other than 0 in the active registry, so that a handler which clears it or adds
        // part of a sum before refusing is noticed.
        Reg(6) = 5;
        // A refused RegEval or RegEvalNum must not turn into a skip, so the block starts in the
        // state that a failed comparison would change.
        Engine->EventBlockState = bsConditionsMet;
        // This is a copy of all the registries, not a reference, so the comparison after the call
        // can see a change in any of them.
        const auto before = Engine->Registries;
        Engine->Report.clear();
        // The return value is the number of errors the line adds to the run's count.
        EXPECT_EQ(std::invoke(c.Handler, *Engine, c.Params), 1);
        EXPECT_EQ(Engine->Report, std::vector<std::string>{"Line 4:  " + c.Error});
        EXPECT_EQ(Engine->Registries, before);
        EXPECT_EQ(Engine->ActiveRegistry, 6);
        EXPECT_EQ(Engine->EventBlockState, bsConditionsMet);
        // The file equals the one-line report although the case before wrote another line to it,
        // so each save rewrites the file from Report and does not append.
        EXPECT_EQ(TestSupport::ReadLines(Dir.File("Scripts/ScriptReport3.txt")), Engine->Report);
    }

    // With no active registry RegRem of one value has nowhere to take from.
    ASSERT_EQ(Engine->RegDeActivate({"1"}), 0);
    EXPECT_EQ(LastLine(), "Line 4:  RegDeactivate");
    // After RegDeActivate no registry is active and the index is -1. RegSum refuses this as well
    // as the 0 a new engine starts with.
    EXPECT_EQ(Engine->ActiveRegistry, -1);
    EXPECT_EQ(Engine->RegRem({"5"}), 1);
    EXPECT_EQ(LastLine(), "Line 4:  => RegRem command, no active registry");
    EXPECT_EQ(Engine->RegSum({"Registry 2"}), 1);
    // A registry number that is no number is registry 0.
    EXPECT_EQ(Engine->RegActivate({"abc"}), 0);
    EXPECT_EQ(Engine->ActiveRegistry, 0);
}

// RegRem has two forms: one parameter is an amount taken from the active registry, three
// parameters take the third's registry value from the first's registry.
TEST_F(ScriptRegistryTest, RegRemTakesAnAmountFromTheActiveRegistryOrOneRegistryFromAnother) {
    SetUpSums();
    Reg(6) = 20;
    ASSERT_EQ(Engine->RegRem({"5"}), 0);
    EXPECT_EQ(Reg(6), 15);
    EXPECT_EQ(LastLine(), "Line 0:  RegRem Removing from Registry 6 the value 5 end value 15");
    // The middle value is not read.
    ASSERT_EQ(Engine->RegRem({"3 ", " anything", " 2"}), 0);
    // 4 - 9 = -5: a registry may go below zero. The blanks in "3 " and " 2" do not disturb the
    // reading of the numbers.
    EXPECT_EQ(Reg(3), -5);
    EXPECT_EQ(LastLine(), "Line 0:  RegRem Removing from Registry 3 the value 9 end value -5");
    EXPECT_EQ(Reg(2), 9);
    // The same registry on both sides is allowed and gives 9 - 9 = 0.
    ASSERT_EQ(Engine->RegRem({"2", "-", "2"}), 0);
    EXPECT_EQ(Reg(2), 0);
    Reg(4) = INT32_MIN;
    // Registry 3 still holds -5 from above, so taking it away adds 5 to the lowest value.
    ASSERT_EQ(Engine->RegRem({"4", "-", "3"}), 0);
    EXPECT_EQ(Reg(4), INT32_MIN + 5);
}

// RegEvalNum compares registry 5 with a literal and RegEval compares it with registry 9. Both
// sides of the comparison are 7 on the right, so each row must give the same state and nearly the
// same line for both handlers.
TEST_F(ScriptRegistryTest, RegEvalConditionsSkipTheEventOnlyWhenTheComparisonFails) {
    struct TCase {
        int32_t Value;
        std::string Op;
        // True where the comparison fails and the block must go to bsSkip.
        bool Skips;
    };
    const TCase cases[] = {
        {7, ">=", false}, {6, ">=", true},  {6, "<", false},  {7, "<", true}, {7, "<=", false}, {8, "<=", true},
        {8, ">", false},  {7, ">", true},   {7, "=", false},  {6, "=", true},
        // Blanks kept by the split make no operator: no test.
        {6, " >= ", false}, {6, "=>", false}, {6, "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Value) + " '" + c.Op + "'");
        Reg(5) = c.Value;
        Reg(9) = 7;
        for (const bool numeric : {true, false}) {
            // Set again before each call, because a skip from the previous one would otherwise
            // remain and hide the result.
            Engine->EventBlockState = bsConditionsMet;
            const int32_t errors =
                numeric ? Engine->RegEvalNum({"5", c.Op, "7"}) : Engine->RegEval({"5", c.Op, "9"});
            ASSERT_EQ(errors, 0);
            EXPECT_EQ(Engine->EventBlockState, c.Skips ? bsSkip : bsConditionsMet);
            const std::string right = numeric ? " Value: 7" : " Registry 9 Value: 7";
            // The operator is echoed as it was given, blanks included, and an operator that is not
            // recognised leaves the state alone and reads True in the line.
            EXPECT_EQ(LastLine(), "Line 0:  RegEval: Registry 5 Value: " + std::to_string(c.Value) + " " + c.Op +
                                      right + " : " + (c.Skips ? "False" : "True"));
        }
    }
    // In the actions a holding comparison keeps the block running; its line says False.
    Engine->EventBlockState = bsRun;
    // Registry 5 still holds 6 from the last row of the table, so this comparison holds.
    ASSERT_EQ(Engine->RegEvalNum({"5", "=", "6"}), 0);
    EXPECT_EQ(Engine->EventBlockState, bsRun);
    EXPECT_EQ(LastLine(), "Line 0:  RegEval: Registry 5 Value: 6 = Value: 6 : False");
    ASSERT_EQ(Engine->RegEvalNum({"5", "=", "5"}), 0);
    // 6 = 5 fails, and a failed comparison moves a running block to bsSkip just as it does in the
    // conditions.
    EXPECT_EQ(Engine->EventBlockState, bsSkip);
}

TEST_F(ScriptRegistryTest, ExposedVariablesAreNamedEsvIntVar0To99) {
    // The prefix must stand at the start in exactly this case, and the number is read after it: a
    // leading zero or blank is accepted and trailing letters are ignored, so esvIntVar12abc is 12.
    // A missing number or one above 99 gives -1.
    const std::pair<const char*, int32_t> names[] = {
        {"esvIntVar7", 7},    {"esvIntVar07", 7},    {"esvIntVar0", 0},      {"esvIntVar99", 99},
        {"esvIntVar100", -1}, {"xesvIntVar3", -1},   {"EsvIntVar7", -1},     {"MyesvIntVar7", -1},
        {"esvIntVar", -1},    {"esvIntVar12abc", 12}, {"", -1},              {"esvIntVar 4", 4},
    };
    for (const auto& [name, index] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TScriptEngine::ExposedVarIndex(name), index);
        EXPECT_EQ(TScriptEngine::IsExposedVar(name), index != -1);
        // Names with index -1 are written too, with 39. The write must be dropped, and reading
        // such a name back gives NoValue.
        Engine->SetExposedVar(name, 40 + index);
        EXPECT_EQ(Engine->GetExposedVar(name), index == -1 ? ZUProcUtils::NoValue : 40 + index);
    }
    EXPECT_EQ(Engine->ExposedVars[7], 47);
    EXPECT_EQ(Engine->ExposedVars[99], 139);
    int32_t set = 0;
    // Counts the slots that were written. The values stored are 40 + index, so slot 0 holds 40 and
    // is counted too. The valid names reach the indexes 7 (twice), 0, 99, 12 and 4, which makes
    // five slots, and a stray write would make six.
    for (const int32_t value : Engine->ExposedVars) set += value != 0;
    EXPECT_EQ(set, 5);
}

// AddBinding returns the index of the new entry. A second "Guard" gets an entry of its own and
// replaces nothing, and lookups by name find the first one.
TEST_F(ScriptRegistryTest, BindingsResolveByExactNameThroughTheBindingsTheirValuesName) {
    EXPECT_EQ(Engine->AddBinding("Guard", {"1000123"}), 0);
    EXPECT_EQ(Engine->AddBinding("Guard", {"1000999"}), 1);
    EXPECT_EQ(Engine->AddBinding("Army", {"Guard", "17", "Navy", "Lost"}), 2);
    EXPECT_EQ(Engine->AddBinding("Navy", {"5", "Fleet"}), 3);
    EXPECT_EQ(Engine->AddBinding("Fleet", {"6"}), 4);
    // Circles: a name that names itself, two names naming each other.
    Engine->AddBinding("Self", {"Self", "1"});
    Engine->AddBinding("Ping", {"Pong"});
    Engine->AddBinding("Pong", {"Ping", "2"});
    Engine->AddBinding("Empty", {});
    Engine->AddBinding("Word", {"abc"});
    ASSERT_EQ(Engine->Bindings.Count(), 10);
    EXPECT_EQ(Engine->Bindings.Get(2)->Name, "Army");
    // The values are stored as given; other bindings are followed only when a name is resolved.
    EXPECT_EQ(Engine->Bindings.Get(2)->Count(), 4);

    struct TCase {
        const char* Name;
        std::vector<std::string> Values;
        int32_t UID;
    };
    // A binding's own values come first, then those of the bindings they name, level by level:
    // Army gives its four values, then Guard's 1000123, Navy's 5 and Fleet, and last Fleet's 6.
    // Names without a binding, such as Lost, stay in the list. Each binding is opened once, which
    // ends the circles. The UID is the first own value read as a number, 0 for a word, and -1 for
    // an empty or unknown binding.
    const TCase cases[] = {
        {"Guard", {"1000123"}, 1000123},
        {"Army", {"Guard", "17", "Navy", "Lost", "1000123", "5", "Fleet", "6"}, 0},
        {"Navy", {"5", "Fleet", "6"}, 5},
        {"Self", {"Self", "1"}, 0},
        {"Ping", {"Pong", "Ping", "2"}, 0},
        {"Pong", {"Ping", "2", "Pong"}, 0},
        {"Word", {"abc"}, 0},
        {"Empty", {}, -1},
        {"guard", {"kept"}, -1},
        {"Nobody", {"kept"}, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts with a marker value: a name that is found replaces the list, even with nothing as
        // Empty does, while an unknown name or one in another case leaves it untouched.
        std::vector<std::string> values{"kept"};
        Engine->ResolveBinding(c.Name, values);
        EXPECT_EQ(values, c.Values);
        EXPECT_EQ(Engine->GetBindingUID(c.Name), c.UID);
    }
}

TEST_F(ScriptRegistryTest, RegistryLinesActInEveryStateOfAnEventAndTheirErrorsCount) {
    const std::vector<std::string> script = {
        "RegSumNum = 2;6",
        StartLine("Dry Summer", 2),
        "regsumnum = 3;4",
        "Conditions",
        "RegEvalNum = 2;>=;7",
        "RegSumNum = 4;1",
        "Actions",
        "REGSUM = Registry 2",
        "RegActivate = 5",
        "RegSum = Registry 2 3;Worst 1",
        "EndEvent",
    };
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          "Line 0:  RegSumNum Into Registry 2 adding 6 to it, end value 6",
                          "Line 1:  Started processing event: Dry Summer",
                          "Line 1:  This event is not yet referenced, base number of allowed occurences 2",
                          "Line 2:  RegSumNum Into Registry 3 adding 4 to it, end value 4",
                          "Line 4:  RegEval: Registry 2 Value: 6 >= Value: 7 : False",
                          "Line 5:  RegSumNum Into Registry 4 adding 1 to it, end value 1",
                          "Line 7:  => RegSum, No Active registry to hold the result.",
                          "Line 8:  RegActivate 5 Value 0",
                          "Line 9:  RegSum   Worst 1 Into Registry 5 end value 4",
                          "Line 10:  Finished processing event: Dry Summer",
                          "Line 10:  ------------------------------",
                      }));
    EXPECT_EQ(Engine->Report.front(), "Error(s) found: 1");
    // The condition failed, so the event does not count as having occurred, although its registry
    // lines acted.
    EXPECT_EQ(State("Dry Summer")->Occurences, 0);
    // The registries outlive the run; the next run goes on from them.
    EXPECT_EQ(Run({"RegSum = Registry 2"}), 0);
    // Registry 5 is still active with its 4, and registry 2 still holds 6.
    EXPECT_EQ(Reg(5), 10);
}

// The sections of the bundled event scripts that select the module's own
// regions, areas, stacks and research need its map and run in the smoke
// test: here, on the small test map, they are taken out (up to the next
// section).
namespace {
// Edits the loaded script in place, so it has to run after LoadScript and before Parse.
void DropSectionsOnTheModulesMap(std::vector<std::string>& lines) {
    // Compares the whole line. A header reworded in a bundled script no longer matches, and its
    // section would then run on the small map.
    const auto mapSection = [](const std::string& line) {
        return line == "// ---- Forces raised by the events ----" || line == "// ---- Frontier watch ----" ||
               line == "// ---- The fall of the capitals ----" || line == "// ---- Works ----" ||
               line == "// ---- Works and research ----" || line == "// ---- Invasion and the winter stores ----" ||
               line == "// ---- Measures of the turn ----" || line == "// ---- The state of the nation ----" ||
               line == "// ---- The Kaldu prospects ----" || line == "// ---- The harvest fair ----" ||
               line == "// ---- Officers and leaders ----" || line == "// ---- Colonies and the war chest ----";
    };
    std::vector<std::string> kept;
    // Lines before the first header are kept.
    bool dropping = false;
    for (const std::string& line : lines) {
        // Each header decides anew, so an unlisted one ends the dropping. The flag is set before
        // the line is stored, so a dropped section loses its header as well.
        if (line.rfind("// ---- ", 0) == 0) dropping = mapSection(line);
        if (!dropping) kept.push_back(line);
    }
    lines = kept;
}
} // namespace

// The bundled module's two event scripts, with its aliases, includes and
// calendar, on a new engine each: no error and no warning (but the 1855
// levies' empty selection on this map); the once-only
// event runs in the first run and sleeps in the second, the three-times
// event runs in both, and the registries count on.
TEST_F(ScriptRegistryTest, TheBundledEventScriptsRunWithoutErrorAndTheirOnceOnlyEventSleeps) {
    const std::string module = TestSupport::SourceDir() + "/modules/MOX";
    TFileParser::MakeAliases(module + "/Aliases", UFileParser::AliasMarker);
    UGlobVar::EventsFolder = module + "/Events";
    UGlobVar::IncludesFolder = module + "/Includes";
    UGlobProc::DaysPerTurn = 30; // the bundled calendar: 12 turns a year
    // For each script the once-only event first, then the one allowed three times.
    const std::pair<const char*, std::pair<const char*, const char*>> scripts[] = {
        {"1850", {"Quiet Winter On The Border", "Harvest Fairs"}},
        {"1855", {"Envoys Of The Crisis", "Winter Levies"}},
    };
    for (const auto& [title, events] : scripts) {
        SCOPED_TRACE(title);
        // The occurrence counts are not kept in the engine below, so each script also needs new
        // event states to start from zero.
        Game->NewEventStates();
        // One engine serves both runs, which lets registry 20 count on from 3 to 6.
        TScriptEngine engine(Game.get());
        for (int32_t run = 1; run <= 2; ++run) {
            // Loaded again for each run, as the dropping and Parse both change ScriptLines.
            ASSERT_TRUE(engine.LoadScript(UGlobVar::EventsFolder + "/" + title + ".sct"));
            DropSectionsOnTheModulesMap(engine.ScriptLines);
            EXPECT_EQ(engine.Parse(UGlobVar::ScriptReportFile), 0);
            const std::vector<std::string>& report = engine.Report;
            // Six lines are the bare frame; fewer would make the index from the end below invalid.
            ASSERT_GE(report.size(), 6u);
            EXPECT_EQ(report.front(), "No error in this script");
            // On the small map Aster has no elements in Fennick: the 1855
            // levies find an empty selection.
            EXPECT_EQ(report[report.size() - 2],
                      std::string("Warning(s) found: ") + (std::string(title) == "1855" ? "1" : "0"));
            // Unknown keywords also write a "=>" line but are not counted as errors, so a result
            // of 0 from Parse alone would not reveal them. On failure the lambda prints the first
            // such line.
            EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                    [](const std::string& line) { return line.find("=>") != std::string::npos; }),
                      0)
                << [&] {
                       for (const std::string& line : report)
                           if (line.find("=>") != std::string::npos) return line;
                       return std::string();
                   }();
            const auto holds = [&](const std::string& text) {
                return std::any_of(report.begin(), report.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
            };
            EXPECT_EQ(holds(std::string("Entering triggered actions for event ") + events.first), run == 1);
            // The second run finds the event at its limit of one and puts it to sleep.
            EXPECT_EQ(holds("Max allowed: 1   >>Sleeping<<"), run == 2);
            EXPECT_TRUE(holds(std::string("Entering triggered actions for event ") + events.second));
            // The tally: turns run and the turns both events were met.
            EXPECT_TRUE(holds("Into Registry 20 end value " + std::to_string(3 * run)));
            // The scripts must leave no registry active at their end.
            EXPECT_EQ(engine.ActiveRegistry, -1);
        }
        EXPECT_EQ(State(events.first)->Occurences, 1);
        EXPECT_EQ(State(events.second)->Occurences, 2);
        EXPECT_EQ(State(events.second)->MaxOccurs, 3);
    }
    // Drops the aliases made at the top of the test, which are held outside this test's objects.
    TFileParser::Release();
}
