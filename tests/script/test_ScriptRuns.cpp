// Script runs: the framed report, ignored and unknown lines, includes and
// their dumps, the exception frame, triggered events with their tags and
// native tags, and the turn host's event run.
#include "script/ScriptRunTest.h"

#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Adds nothing to the base; it gives these tests a suite of their own.
class ScriptRunsTest : public ScriptRunTest {};

// The whole report of a script that writes nothing. Lines of a run go in at index 2, between the
// start mark and the dashes, so the last of them is always fifth from the end. Other tests here
// index reports by this layout.
const std::vector<std::string> EmptyFrame = {
    "No error in this script",   "--------------START OF SCRIPT----------------",
    "------------------------------", "Error(s) found: 0",
    "Warning(s) found: 0",       "--------------END OF SCRIPT----------------"};

} // namespace

TEST_F(ScriptRunsTest, CommentsAndBlockTagsGiveTheBareFrameAlsoInTheTurnFile) {
    EXPECT_EQ(Run({"# note", "(x)"}), 0);
    EXPECT_EQ(Engine->Report, EmptyFrame);
    EXPECT_EQ(TestSupport::ReadLines(Dir.File("Scripts/ScriptReport3.txt")), EmptyFrame);
    // A script without lines is still framed like any other.
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(Engine->Report, EmptyFrame);
    EXPECT_FALSE(Engine->Parsing);
}

TEST_F(ScriptRunsTest, IgnoredLinesWriteNothingAndUnknownKeysAreReportedWithoutAnError) {
    EXPECT_EQ(Run({"NULL", "scriptname = x", "// c", "{Group}", "", "Nul = 1", "Null", "  GenName = a", "SCRIPTNAME"}),
              0);
    EXPECT_EQ(Body(), (std::vector<std::string>{"=> Unknown keyword at line 5 Nul",
                                                "=> Unknown keyword at line 6 Null"}));
    EXPECT_EQ(Engine->Report.front(), "No error in this script");
    // Lines of any length and bytes.
    std::string bytes(70000, '|');
    // Every third byte is overwritten. As 3 and 256 share no factor, all 256 byte values occur,
    // zero and line breaks among them, between the separators.
    for (size_t i = 0; i < bytes.size(); i += 3) bytes[i] = char(i % 256);
    // StartEvent's count of values, RegSum with no active registry, EndEvent outside an event.
    EXPECT_EQ(Run({"StartEvent = " + bytes, "RegSum = " + bytes, bytes, "EndEvent = ;;;|||"}), 3);
}

TEST_F(ScriptRunsTest, TheTableHoldsTheKeywordsOnceAndMatchesThemInAnyCase) {
    const std::vector<std::string>& names = UScriptEngine::ScriptKeywords;
    // Together with the check on the upper-case set, this shows that no two keywords differ only
    // in case. Both counts must change when a keyword is added or removed.
    EXPECT_EQ(names.size(), 397u);
    std::set<std::string> upper;
    for (const std::string& name : names) {
        upper.insert(ZUProcUtils::UpperAsciiText(name));
        EXPECT_TRUE(TScriptEngine::IsKnownKeyword(name)) << name;
    }
    EXPECT_EQ(upper.size(), 397u);
    // Blanks around the name are trimmed before the lookup.
    for (const char* name : {" regsum ", "STARTEVENT", "ai.setaggro", "GenName", "SelRegFromArea", "Entranch"})
        EXPECT_TRUE(TScriptEngine::IsKnownKeyword(name)) << name;
    // Scriptname is not in the table, although a run ignores such a line: that rule lies outside
    // the keywords.
    for (const char* name : {"Nul", "", "Scriptname", "RegSum2"}) EXPECT_FALSE(TScriptEngine::IsKnownKeyword(name));
    // Built handlers, a synonym's share, and keywords that run nothing.
    for (const char* name :
         {"StartEvent", "endevent", "Conditions", "Actions", "ResetSelUnit", "RegSumNum", "SelRegFromArea"})
        EXPECT_TRUE(TScriptEngine::HasHandler(name)) << name;
    // GenName is known to the table yet has no handler, so the two queries must not be used for
    // one another.
    for (const char* name : {"GenName", "EvalDiploItem", "Nul"}) EXPECT_FALSE(TScriptEngine::HasHandler(name)) << name;
}

TEST_F(ScriptRunsTest, IncludesExpandBeforeTheDumpsAndLinesAreNumberedAfterThem) {
    // The line break at the end of the file yields one more, empty line when it is included, so
    // this file expands to three lines.
    Dir.Write("Includes/Calendar.inc", "# calendar\r\n# more\r\n");
    // Lies in a subfolder of Events, yet the script includes it by its bare name.
    Dir.Write("Events/Common/Registers.sct", "# registers\r\n");
    EXPECT_EQ(Run({"Calendar.inc", "Registers.sct", "EndEvent"}), 1);
    EXPECT_EQ(Engine->ScriptLines,
              (std::vector<std::string>{"# calendar", "# more", "", "# registers", "", "EndEvent"}));
    // A 3-line script whose first line includes two lines runs 5 lines.
    EXPECT_EQ(Run({"Calendar.inc", "", "EndEvent"}), 1);
    // Calendar.inc becomes three lines, and the other two stay.
    EXPECT_EQ(Engine->ScriptLines.size(), 5u);
    // EndEvent was written at index 2 but is reported at 4, its place after the expansion.
    EXPECT_EQ(Body(), std::vector<std::string>{"Line 4:  => End event command, no event was being parsed."});
    // The dump before expansion still shows the include's name, and it holds the last run only.
    EXPECT_EQ(TestSupport::ReadLines(Dir.File("Scripts/ScriptPreParse.txt")),
              (std::vector<std::string>{"000000 Calendar.inc", "000001 ", "000002 EndEvent"}));
    const std::vector<std::string> post = TestSupport::ReadLines(Dir.File("Scripts/ScriptPostParse.txt"));
    ASSERT_EQ(post.size(), 5u);
    EXPECT_EQ(post[4], "000004 EndEvent");
}

// A loaded script that includes itself, directly or through another file,
// is refused before any of it is expanded again: its event runs once.
TEST_F(ScriptRunsTest, AScriptThatIncludesItselfIsNotExpandedAgain) {
    // The script's own name stands at index 4, after the complete event, so a second expansion
    // would start the event again.
    Dir.Write("Events/Self.sct", StartLine("Tally", 9) + "\r\nActions\r\n# act\r\nEndEvent\r\nSelf.sct\r\n");
    Dir.Write("Events/Ring.sct", StartLine("Ring", 9) + "\r\nActions\r\n# act\r\nEndEvent\r\nHop.sct\r\n");
    // In Ring.sct the include of Hop.sct stands at index 4 and becomes "# hop", "Ring.sct" and an
    // empty line, which puts the refused name at 5.
    Dir.Write("Events/Hop.sct", "# hop\r\nRing.sct\r\n");
    for (const char* name : {"Self", "Ring"}) {
        SCOPED_TRACE(name);
        // Loads from the file instead of passing lines, so that the engine knows which file the
        // lines came from and can refuse its name.
        ASSERT_TRUE(Engine->LoadScript(UGlobVar::EventsFolder + "/" + name + ".sct"));
        EXPECT_EQ(Engine->Parse(UGlobVar::ScriptReportFile), 1); // the refusal
        int32_t starts = 0;
        // Counts the copies of the event in the expanded lines; a second expansion would give two.
        for (const std::string& line : Engine->ScriptLines) starts += line.rfind("StartEvent", 0) == 0;
        EXPECT_EQ(starts, 1);
        const std::vector<std::string> body = Body();
        EXPECT_EQ(std::count(body.begin(), body.end(), "Line " + std::to_string(name[0] == 'S' ? 4 : 5) +
                                                           ":  => Include limit reached"),
                  1);
    }
}

TEST_F(ScriptRunsTest, IncludesInTheirOwnExpansionAndOutsideTheirFolderAreRefused) {
    Dir.Write("Includes/Loop.inc", "# loop\r\nLoop.inc\r\n");
    Dir.Write("Includes/Twice.inc", "# twice\r\n");
    Dir.Write("secret.inc", "EndEvent\r\n");
    // Only Loop.inc is an error. Twice.inc may come twice because its first expansion has ended
    // before the second begins. The path with ".." is not taken as an include; it stays in the
    // script and is reported as an unknown keyword, which does not count.
    EXPECT_EQ(Run({"Loop.inc", "Twice.inc", "Twice.inc", "../secret.inc"}), 1);
    EXPECT_EQ(Engine->ScriptLines, (std::vector<std::string>{"# loop", "Loop.inc", "", "# twice", "", "# twice", "",
                                                             "../secret.inc"}));
    // The refusal comes first because all includes are expanded before any line runs. The refused
    // name stays in the script and is then met as a keyword.
    EXPECT_EQ(Body(), (std::vector<std::string>{"Line 1:  => Include limit reached",
                                                "=> Unknown keyword at line 1 Loop.inc",
                                                "=> Unknown keyword at line 7 ../secret.inc"}));
    // Includes end at a bound of the run.
    Dir.Write("Includes/Two.inc", "# x\r\n# y\r\n");
    // Each include becomes three lines. After 1024 of them the next one stands at index 3072 and
    // is refused; it and the five after it stay unexpanded, with one error for them all.
    EXPECT_EQ(Run(std::vector<std::string>(1030, "Two.inc")), 1);
    EXPECT_EQ(Body().front(), "Line 3072:  => Include limit reached");
    EXPECT_EQ(Engine->ScriptLines.size(), 1024u * 3 + 6);
}

TEST_F(ScriptRunsTest, AnExceptionEndsTheRunAtItsLineAndTheReportIsStillFramedAndSaved) {
    USettings::FullDebug = true;
    // The turn file cannot be written: the first error line raises.
    Dir.Write("Blocked", "");
    // Blocked is a plain file, so no file can be created below it. The turn number and ".txt" are
    // added to this name.
    UGlobVar::ScriptReportFile = Dir.File("Blocked/ScriptReport");
    // Two failing lines: the run must end at the first, index 3, and never reach the second.
    Engine->ScriptLines = {"# a", "# b", "", "EndEvent", "EndEvent"};
    // A path other than the turn file's, so the save at the end of the run can succeed.
    const std::string report = Dir.File("Scripts/Other.txt");
    // The count reached: the failing line's own count is lost with it.
    EXPECT_EQ(Engine->Parse(report), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         3, {"TScriptEngine.Parse", "Exception caught:",
                             "Unable to write the script report " + Dir.File("Blocked/ScriptReport3.txt"),
                             "while parsing line", "3", ":", "EndEvent"})});
    EXPECT_EQ(TestSupport::ReadLines(report).front(), "No error in this script");
    // The error line was already in the report when saving it to the turn file failed.
    EXPECT_EQ(TestSupport::ReadLines(report)[2], "Line 3:  => End event command, no event was being parsed.");
    EXPECT_FALSE(Engine->Parsing);
}

TEST_F(ScriptRunsTest, TriggeredEventsReplaceTheirTagsCopyNativeTagLinesAndReportUnderTheirName) {
    // Two events in one file: only the lines from the named StartEvent to its EndEvent may be
    // taken, so neither Other nor "# after" appears in the engine's lines.
    Dir.Write("Events/Decisions.sct", "StartEvent = Other|1|0|NULL|NULL|NULL|NULL\r\n"
                                      "EndEvent\r\n"
                                      "StartEvent = Harbour Works|1|0|NULL|NULL|NULL|NULL\r\n"
                                      "Conditions\r\n"
                                      "EvalVP = *FacTag*;XXX\r\n"
                                      "EvalVP = _BBB_;_BBB_\r\n"
                                      "EndEvent\r\n"
                                      "# after\r\n");
    // Parallel lists: the tag at one index is replaced by the value at the same index.
    TStringList values, tags;
    for (const char* tag : {"*FacTag*", "XXX"}) {
        tags.Add(tag);
        values.Add("BBB");
    }
    TScriptEngine engine(Game.get());
    engine.SelectedFaction = Borea;
    engine.TriggeredRun = true;
    // The folder and the extension of the file name are dropped and Decisions.sct is read from
    // Events. The blanks around the event name are trimmed.
    engine.TriggerEvent("Folder/Decisions.ini", " Harbour Works ", UGlobVar::ResSctReportFile + "/BBB_Works", values,
                        tags);
    // The line with _BBB_ is kept and followed by two copies, one for each occurrence, replaced
    // with _KLD_ from left to right, each copy building on the one before.
    EXPECT_EQ(engine.ScriptLines,
              (std::vector<std::string>{"StartEvent = Harbour Works|1|0|NULL|NULL|NULL|NULL", "Conditions",
                                        "EvalVP = BBB;BBB", "EvalVP = _BBB_;_BBB_", "EvalVP = _KLD_;_BBB_",
                                        "EvalVP = _KLD_;_KLD_",
                                        "EndEvent"}));
    const std::vector<std::string> report = TestSupport::ReadLines(Dir.File("Scripts/ResSctReport/BBB_Works.txt"));
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[2], "Line 0:  Started processing event: Harbour Works");
    // Triggered runs write no dumps.
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("Scripts/ScriptPreParse.txt")));
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(ScriptRunsTest, TriggeredEventsThatCannotBeFoundRunNothing) {
    // The blank after EndEvent keeps the line from being taken as the event's end.
    Dir.Write("Events/Broken.sct", "StartEvent = Open|1|0|NULL|NULL|NULL|NULL\r\nEndEvent \r\n");
    // The file exists and its event is complete, so it is the path leading out of Events that is
    // refused.
    Dir.Write("Outside.sct", "StartEvent = Open|1|0|NULL|NULL|NULL|NULL\r\nEndEvent\r\n");
    TStringList none;
    TScriptEngine engine(Game.get());
    engine.TriggeredRun = true;
    engine.TriggerEvent("Missing", "Open", UGlobVar::ResSctReportFile + "/x", none, none);
    engine.TriggerEvent("../Outside", "Open", UGlobVar::ResSctReportFile + "/x", none, none);
    engine.TriggerEvent("Broken", "Open", UGlobVar::ResSctReportFile + "/x", none, none);
    const std::string broken = Dir.File("Events/Broken.sct");
    // Broken gives two entries, one from the loader and then one from TriggerEvent, which finds no
    // event to run.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TScriptEngine.TriggerEvent", "Cannot find event file:", "Missing"}),
                         Line(0, {"TScriptEngine.TriggerEvent", "Cannot find event file:", "../Outside"}),
                         Line(1, {"TScriptEngine.LoadEventFromFile: \"StartEvent\" was found but no \"EndEvent\"",
                                  "File:", broken, "Event:", "Open"}),
                         Line(0, {"TScriptEngine.TriggerEvent", "This event not found while triggering a specific script",
                                  broken, "Open"})}));
    EXPECT_TRUE(engine.ScriptLines.empty());
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("Scripts/ResSctReport/x.txt")));
}

TEST_F(ScriptRunsTest, UnequalTagListsAreLoggedAndThePairsBothHoldAreReplaced) {
    USettings::FullDebug = true;
    Dir.Write("Events/E.sct", "StartEvent = E|1|0|NULL|NULL|NULL|NULL\r\nX = XXX;YYY\r\nEndEvent\r\n");
    TStringList values, tags;
    tags.Add("XXX");
    tags.Add("YYY");
    values.Add("XXX-2"); // a value holding its own tag
    TScriptEngine engine(Game.get());
    engine.TriggeredRun = true;
    engine.TriggerEvent("E", "E", UGlobVar::ResSctReportFile + "/e", values, tags);
    // The inserted XXX-2 is not searched again for its own tag, and YYY stays because no value
    // stands at its index.
    EXPECT_EQ(engine.ScriptLines[1], "X = XXX-2;YYY");
    EXPECT_EQ(Log().front(), Line(3, {"TScriptEngine.TriggerEvent",
                                      "The TagList has a different length than the replace list!", "E"}));
}

TEST_F(ScriptRunsTest, RunTriggeredEventSelectsTheFactionAndItsRegionForTheBlock) {
    Dir.Write("Events/Works.sct", "StartEvent = Works|1|0|NULL|NULL|NULL|NULL\r\nActions\r\nEndEvent\r\n");
    TRegion* record = Borea->GetRegions().Fetch(2, true);
    UScriptEngine::RunTriggeredEvent("TRgnDecisionDef.TriggerScript", Game.get(), *Borea, record, "Works",
                                     "Works", UGlobVar::ResSctReportFile + "/BBB_Works");
    const std::vector<std::string> report = TestSupport::ReadLines(Dir.File("Scripts/ResSctReport/BBB_Works.txt"));
    ASSERT_GE(report.size(), 5u);
    EXPECT_EQ(report[4], "Line 1:  Entering triggered actions for event Works");
    // Asserted before the pointer is used, since State gives null for an event it does not find.
    ASSERT_NE(State("Works"), nullptr);
    EXPECT_EQ(State("Works")->Occurences, 1);
    // Dots, slashes, backslashes and colons are removed, so the name can hold no path.
    EXPECT_EQ(UScriptEngine::SafeReportName("BBB_../a:b\\c/d...."), "BBB_abcd");
}

TEST_F(ScriptRunsTest, TheHostRunsTheTurnsScriptAndEmptiesTheForcedEvents) {
    // The turn file's base name picks the script: Campaign~BOR.trn runs Campaign~BOR.sct from
    // Events.
    Game->GameFileName = Folder() + "/Campaign~BOR.trn";
    Dir.Write("Events/Campaign~BOR.sct", StartLine("Harvest Fair", 2) + "\r\nActions\r\nEndEvent\r\nNul\r\n");
    UScriptEngine::ForcedEvents = {"HARVEST FAIR"};
    ASSERT_TRUE(Host().CheckEvents());
    // The forced events serve one turn's run and must not carry over to the next.
    EXPECT_TRUE(UScriptEngine::ForcedEvents.empty());
    ASSERT_NE(State("Harvest Fair"), nullptr);
    EXPECT_EQ(State("Harvest Fair")->Occurences, 1);
    const std::vector<std::string> report = TestSupport::ReadLines(Dir.File("Scripts/ScriptReport3.txt"));
    ASSERT_GE(report.size(), 2u);
    // Fifth from the end is the last line before the closing frame. Nul stands at index 3, after
    // the event's three lines.
    EXPECT_EQ(report[report.size() - 5], "=> Unknown keyword at line 3 Nul");
}
