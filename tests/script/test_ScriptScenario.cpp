// Scenario setting keywords: file and display names, turns and dates, the
// calendar with its period names, the scenario's end, map bounds, map
// offsets and posture; their gates and their count errors.
#include "script/ScriptRunTest.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Runs script lines through the engine and checks three results: the error count that Run returns,
// the game and calendar state the keywords leave behind, and the lines in the report. Much of that
// state is static and outlives a test, so the fixture copies it before a test can change it and
// TearDown writes it back. Within a test state carries over from one Run to the next, so many
// checks depend on what the earlier lines set.
class ScriptScenarioTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        // The other saved values come from member initialisers; the names are an array and are
        // copied here, before a test can load new ones.
        std::copy(std::begin(ULocalize::TurnNames), std::end(ULocalize::TurnNames), SavedNames.begin());
        UGlobVar::ScensFolder = Dir.File("Scens");
        USettings::YearFirstTurn = 1850;
    }
    void TearDown() override {
        // Everything is put back before the base class tears down, whether the test passed or
        // failed.
        ULocalize::TurnsPerYear = SavedTurns;
        UGlobProc::DaysPerTurn = SavedDays;
        ULocalize::CurrentLocalFile = SavedLocal;
        std::copy(SavedNames.begin(), SavedNames.end(), std::begin(ULocalize::TurnNames));
        UGlobVar::ScensFolder = SavedScens;
        USettings::YearFirstTurn = SavedYear;
        USettings::sysScriptForceTurn = SavedForce;
        USettings::EditorMode = SavedEditor;
        ScriptRunTest::TearDown();
    }
    // The lines inside one event's Actions block.
    int32_t RunActions(const std::vector<std::string>& actions) {
        // A test gives just the keyword lines; the event around them is needed because most of
        // these keywords act only in an Actions block.
        std::vector<std::string> lines = {StartLine("Setup", 999), "Actions"};
        lines.insert(lines.end(), actions.begin(), actions.end());
        lines.push_back("EndEvent");
        return Run(lines);
    }

private:
    // These initialisers run when the fixture is constructed, before SetUp overwrites
    // YearFirstTurn and ScensFolder, so they hold the values from before the test.
    int32_t SavedTurns = ULocalize::TurnsPerYear, SavedDays = UGlobProc::DaysPerTurn,
            SavedYear = USettings::YearFirstTurn;
    std::string SavedLocal = ULocalize::CurrentLocalFile, SavedScens = UGlobVar::ScensFolder,
                SavedForce = USettings::sysScriptForceTurn;
    bool SavedEditor = USettings::EditorMode;
    // Must be at least as long as TurnNames, since SetUp copies the whole of that array without a
    // bounds check.
    std::array<std::string, ULocalize::MaxTurnNames> SavedNames;
};

} // namespace

// A bare name gets the Scens folder and a slash in front, while one starting with a backslash is
// stored as written.
TEST_F(ScriptScenarioTest, ScenNameStoresUnderScensAndTheScenarioIsOnlyWrittenThere) {
    EXPECT_EQ(Run({"ScenName = Winter.scn"}), 0);
    EXPECT_EQ(Game->GameFileName, Dir.File("Scens") + "/Winter.scn");
    EXPECT_TRUE(Reported("Creating scenario, path & name: " + Dir.File("Scens") + "/Winter.scn"));
    EXPECT_EQ(Run({"ScenName = \\Custom\\Test.scn"}), 0);
    EXPECT_EQ(Game->GameFileName, "\\Custom\\Test.scn");
    // The semicolon separates parameters, so this is two names: one error, and the earlier name
    // stays.
    EXPECT_EQ(Run({"ScenName = a.scn;b.scn"}), 1);
    EXPECT_TRUE(Reported("=> ScenName command, erroneous number of params 2 you need to enter the scenario name"));
    EXPECT_EQ(Game->GameFileName, "\\Custom\\Test.scn");
    EXPECT_EQ(Run({"ScenDispName = Winter Campaign"}), 0);
    EXPECT_EQ(Game->ScenarioDisplayName, "Winter Campaign");

    // A creation run's name reaches nothing outside the Scens folder.
    EXPECT_EQ(Run({"ScenName = ..\\..\\evil.scn"}), 0);
    USettings::EditorMode = true;
    Game->GameLoaded = true;
    // SetUp only sets the folder's path; it is made on disk here, before the save writes into it.
    UPlatFiles::CreateDirs(Dir.File("Scens"));
    const std::string savedExt = UGlobVar::ExtScenario;
    UGlobVar::ExtScenario = "scn";
    const bool saved = Game->SaveGame(false);
    // Restored before the assertion, because a failing ASSERT_TRUE leaves the test at once and the
    // fixture does not save this extension.
    UGlobVar::ExtScenario = savedExt;
    ASSERT_TRUE(saved);
    // The upward steps in the name do not reach the disk: the file lands in Scens, not beside it.
    EXPECT_TRUE(UPlatFiles::FileExists(Dir.File("Scens/evil.scn")));
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("evil.scn")));
}

// With 12 turns a year counted from 1850, July 1850 is turn 7.
TEST_F(ScriptScenarioTest, DatesSetTheTurnsAndOnlyInsideActions) {
    ULocalize::TurnsPerYear = 12;
    UGlobProc::DaysPerTurn = 30;
    ASSERT_EQ(RunActions({"ScenStart = 1850.07.01"}), 0);
    const int32_t dotted = Game->CurrentTurn;
    EXPECT_EQ(dotted, 7);
    EXPECT_EQ(Engine->ScriptTurn, 7);
    // The forced date moves only the engine's ScriptTurn; ScenStart still sets CurrentTurn to 7.
    USettings::sysScriptForceTurn = "1850/02/01";
    // Day first here, so this is 1 July again and must give the same turn as the dotted form.
    ASSERT_EQ(RunActions({"ScenStart = 01/07/1850"}), 0);
    EXPECT_EQ(Game->CurrentTurn, dotted);
    EXPECT_EQ(Engine->ScriptTurn, UGlobProc::DateToTurn("1850/02/01"));
    USettings::sysScriptForceTurn.clear();
    // A date of the wrong length gives turn 1.
    ASSERT_EQ(RunActions({"ScenStart = 1850/7/1", "ScenEnd = 1859/12/01"}), 0);
    EXPECT_EQ(Game->CurrentTurn, 1);
    // December 1859 closes the tenth year: 9 * 12 + 12 = 120.
    EXPECT_EQ(Game->LastTurn, 120);
    // Outside an Actions block these keywords do nothing.
    EXPECT_EQ(Run({"ScenTurns = 5;50", "ScenStart = 1851/01/01", "Posture = 1", StartLine("E", 1), "Conditions",
                   "ScenTurns = 5;50", "EndEvent"}),
              0);
    EXPECT_EQ(Game->CurrentTurn, 1);
    EXPECT_EQ(Game->LastTurn, 120);
    EXPECT_EQ(RunActions({"ScenTurns = 12;40", "Posture = 1"}), 0);
    EXPECT_EQ(Game->CurrentTurn, 12);
    EXPECT_EQ(Game->LastTurn, 40);
    EXPECT_EQ(Engine->ObjectPosture, 1);
    // Each line has a wrong parameter count and adds one error, so a bad line does not stop those
    // after it.
    EXPECT_EQ(RunActions({"ScenTurns = 12", "ScenStart", "ScenEnd = a;b", "Posture = 1;2"}), 4);
    EXPECT_TRUE(Reported("=> SetScenStart command, erroneous number of params 0 you need the start date of the "
                         "scenario"));
}

// 40 - 35 = 5 is raised to the current turn 12, and 40 + 6 gives 46. A game already on its last
// turn is not extended: the third case stays at 40.
TEST_F(ScriptScenarioTest, ChgScenEndNeverEndsBeforeTheCurrentTurn) {
    struct Case { int32_t Current, Last; const char* Change; int32_t Expected; };
    for (const Case& c : {Case{12, 40, "-35", 12}, Case{12, 40, "6", 46}, Case{40, 40, "6", 40}}) {
        SCOPED_TRACE(c.Change);
        Game->LastTurn = c.Last;
        Engine->ScriptLines = {StartLine("End", 9), "Actions", std::string("ChgScenEnd = ") + c.Change, "EndEvent"};
        Game->CurrentTurn = c.Current;
        // Parse sets the script turn from the current turn; the keyword reads the world root.
        EXPECT_EQ(Engine->Parse(UGlobVar::ScriptReportFile), 0);
        EXPECT_EQ(Game->LastTurn, c.Expected);
        EXPECT_TRUE(Reported("End scenario Turn: " + std::to_string(c.Expected)));
    }
}

// The days follow 360 / turns in whole numbers: 24 gives 15, 48 gives 7 and 36 gives 10. The order
// of the cases matters, since the refused values "10" and "" must leave the 48 and 7 of the case
// before them.
TEST_F(ScriptScenarioTest, TurnsPerYearSetsTheCalendarAndItsPeriodNames) {
    std::string local;
    // Only names for 24 and 12 periods are written; the 36-turn calendar has to build its names
    // from the twelve months.
    for (int32_t i = 0; i < 24; ++i) local += "strTurn24_" + std::to_string(i) + ";P24-" + std::to_string(i) + "\r\n";
    for (int32_t i = 0; i < 12; ++i) local += "strTurn12_" + std::to_string(i) + ";M" + std::to_string(i) + "\r\n";
    Dir.Write("Local.csv", local);
    ULocalize::CurrentLocalFile = Dir.File("Local.csv");
    ULocalize::TurnsPerYear = 12;
    UGlobProc::DaysPerTurn = 30;
    struct Case { const char* Value; int32_t Errors, Turns, Days; };
    for (const Case& c : {Case{"24", 0, 24, 15}, Case{"48", 0, 48, 7}, Case{"10", 1, 48, 7}, Case{"", 1, 48, 7},
                          Case{"36", 0, 36, 10}}) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(RunActions({std::string("TurnsPerYear = ") + c.Value}), c.Errors);
        EXPECT_EQ(ULocalize::TurnsPerYear, c.Turns);
        EXPECT_EQ(UGlobProc::DaysPerTurn, c.Days);
        // Checked inside the loop because the later 36-turn case overwrites these names.
        if (std::string(c.Value) == "24") {
            EXPECT_EQ(ULocalize::TurnNames[0], "P24-0");
            EXPECT_EQ(ULocalize::TurnNames[23], "P24-23");
        }
    }
    // 36 turns: each month's name names three periods in a row, and the
    // calendar counts 36.
    EXPECT_EQ(ULocalize::TurnNames[0], "M0");
    // 36 / 12 = 3 periods a month, so the month is the index divided by 3: 2 gives M0, 3 gives M1,
    // 35 gives M11.
    EXPECT_EQ(ULocalize::TurnNames[2], "M0");
    EXPECT_EQ(ULocalize::TurnNames[3], "M1");
    EXPECT_EQ(ULocalize::TurnNames[35], "M11");
    // Turns count from 1, so turn 37 opens the second year and its period index is back at 0.
    EXPECT_EQ(ULocalize::GetTurnPeriodIndex(37), 0);
    EXPECT_EQ(UGlobProc::DateToTurn("1851/01/01"), 37);
    EXPECT_EQ(RunActions({"TurnsPerYear = 10"}), 1);
    EXPECT_TRUE(Reported("=> TurnsPerYear command, the accepted value is 4, 12, 24, 36, 48"));
}

// Offsets are stored as zero or less whatever sign the script gives: 15 becomes -15 and -8 stays
// -8.
TEST_F(ScriptScenarioTest, MapOffsetsOfTheSelectedFactionAndMapBounds) {
    EXPECT_EQ(RunActions({"MapOffSets = 15;-8"}), 1);
    EXPECT_TRUE(Reported("=> MapOffsets command, no faction selected"));
    // Set directly on the engine; the selection lasts into the following runs.
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(RunActions({"MapOffSets = 15;-8"}), 0);
    EXPECT_EQ(Borea->MapOffsetX, -15);
    EXPECT_EQ(Borea->MapOffsetY, -8);
    // The lowest 32-bit value has no positive counterpart and must come through unchanged. The
    // single error belongs to the second line, which lacks a parameter.
    EXPECT_EQ(RunActions({"MapOffSets = -2147483648;3", "MapOffSets = 1"}), 1);
    EXPECT_EQ(Borea->MapOffsetX, INT32_MIN);
    EXPECT_EQ(Borea->MapOffsetY, -3);
    EXPECT_EQ(RunActions({"MapBounds = 10;20;900;700"}), 0);
    EXPECT_EQ(Game->MapBounds, (TGameSim::TMapBounds{10, 20, 900, 700}));
    EXPECT_TRUE(Reported("Map boundaries set to 10 20 900 700"));
    // Four values are needed; a refused line leaves the earlier bounds whole.
    EXPECT_EQ(RunActions({"MapBounds = 1;2;3"}), 1);
    EXPECT_TRUE(Reported("=> MapBounds command, erroneous number of params 3"));
    EXPECT_EQ(Game->MapBounds, (TGameSim::TMapBounds{10, 20, 900, 700}));
}
