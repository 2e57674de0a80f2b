// The script tests' small game: the hosting tests' two factions (Borea, tag
// BBB with the native tags BBB|KLD, and Avalon, AAA) on turn 3, with the
// Events, Includes and Scripts folders of the script engine in the test's
// folder.
#pragma once

#include "turn/HostingTest.h"

#include "core/UGlobVar.h"
#include "script/ScriptLines.h"
#include "script/UEventStates.h"
#include "script/UScriptEngine.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

class ScriptRunTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        Dir.Write("Factions/f0.fac",
                  "UID = 0\r\nName = Borea\r\nFactionTag = BBB\r\nFactionFileID = BOR\r\nNativeTag = BBB|KLD\r\n");
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
        UGlobVar::EventsFolder = Dir.File("Events");
        UGlobVar::IncludesFolder = Dir.File("Includes");
        UGlobVar::ScriptReportsFolder = Dir.File("Scripts");
        UGlobVar::ScriptReportFile = UGlobVar::ScriptReportsFolder + "/ScriptReport";
        UGlobVar::ScriptPreParseFile = UGlobVar::ScriptReportsFolder + "/ScriptPreParse.txt";
        UGlobVar::ScriptPostParseFile = UGlobVar::ScriptReportsFolder + "/ScriptPostParse.txt";
        UGlobVar::ResSctReportFile = UGlobVar::ScriptReportsFolder + "/ResSctReport";
        UPlatFiles::CreateDirs(UGlobVar::EventsFolder);
        UPlatFiles::CreateDirs(UGlobVar::IncludesFolder);
        Engine = Game->ScriptEngine();
        Borea = Game->Factions()->Get(0);
        UScriptEngine::ForcedEvents.clear();
        ClearLog();
    }
    void TearDown() override {
        UScriptEngine::ForcedEvents.clear();
        UGlobVar::EventsFolder = Saved.Events;
        UGlobVar::IncludesFolder = Saved.Includes;
        UGlobVar::ScriptReportsFolder = Saved.Reports;
        UGlobVar::ScriptReportFile = Saved.ReportFile;
        UGlobVar::ScriptPreParseFile = Saved.PreParse;
        UGlobVar::ScriptPostParseFile = Saved.PostParse;
        UGlobVar::ResSctReportFile = Saved.ResSct;
        USettings::FullDebug = Saved.FullDebug;
        HostingTest::TearDown();
    }
    // Runs the lines on the world root's engine with the report base name.
    int32_t Run(const std::vector<std::string>& lines) {
        Engine->ScriptLines = lines;
        return Engine->Parse(UGlobVar::ScriptReportFile);
    }
    // The report lines between the frame's start and its closing lines.
    std::vector<std::string> Body() const {
        const std::vector<std::string>& r = Engine->Report;
        if (r.size() < 6) return {};
        return {r.begin() + 2, r.end() - 4};
    }
    static std::string StartLine(const std::string& name, int32_t occurs) {
        return "StartEvent = " + name + "|" + std::to_string(occurs) + "|0|NULL|NULL|NULL|NULL";
    }
    TEventState* State(const std::string& name) const { return Game->EventStates()->FindByName(name); }
    // Runs the handler as a condition of line 0: the error count; Holds and
    // Last tell the block state and the last report line.
    using THandler = int32_t (TScriptEngine::*)(const std::vector<std::string>&);
    int32_t Eval(THandler handler, const std::vector<std::string>& params) {
        Engine->Report.clear();
        Engine->LineIndex = 0;
        Engine->EventBlockState = bsConditionsMet;
        return (Engine->*handler)(params);
    }
    bool Holds() const { return Engine->EventBlockState == bsConditionsMet; }
    std::string Last() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    // Runs one "keyword = values" line as a script gives it; its error count.
    int32_t Act(const std::string& line) { return ScriptLineRun::Act(*Engine, line); }
    // Opens an event's Actions block on the engine.
    void OpenActions() {
        Engine->ScriptLines.clear();
        ASSERT_EQ(Act(StartLine("Setup", 5)), 0);
        ASSERT_EQ(Act("Actions"), 0);
    }
    // The report lines holding the text; whether there is one.
    std::vector<std::string> LinesWith(const std::string& text) const {
        return ScriptLineRun::LinesWith(*Engine, text);
    }
    bool Reported(const std::string& text) const { return !LinesWith(text).empty(); }

    TScriptEngine* Engine = nullptr;
    TFaction* Borea = nullptr;

private:
    struct {
        std::string Events = UGlobVar::EventsFolder, Includes = UGlobVar::IncludesFolder,
                    Reports = UGlobVar::ScriptReportsFolder, ReportFile = UGlobVar::ScriptReportFile,
                    PreParse = UGlobVar::ScriptPreParseFile, PostParse = UGlobVar::ScriptPostParseFile,
                    ResSct = UGlobVar::ResSctReportFile;
        bool FullDebug = USettings::FullDebug;
    } Saved;
};
