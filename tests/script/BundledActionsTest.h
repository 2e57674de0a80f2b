// Action keywords run one line at a time on the bundled module's 1855
// world, inside the Actions block of an open event of the world root's
// engine (with the module's research, as the bundled scenario tests play),
// the script reports in the test's folder, and the rules the tests switch
// put back afterwards.
#pragma once

#include "turn/BundledScenarioTest.h"

#include "core/UGlobVar.h"
#include "script/ScriptLines.h"
#include "script/UScriptEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class BundledActionsTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UGlobVar::ScriptReportFile = Dir.File("ScriptReport");
        Game = &Load("1855");
        Engine = Game->ScriptEngine();
        Aster = Game->GetFactionByTag("AAA");
        Borovia = Game->GetFactionByTag("BBB");
        Engine->ScriptLines.clear();
        ASSERT_EQ(Act("StartEvent = Test|9|0|NULL|NULL|NULL|NULL"), 0);
        ASSERT_EQ(Act("Actions"), 0);
        Engine->Report.clear();
    }
    void TearDown() override {
        // No line logs an error or a critical entry.
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        BundledScenarioTest::TearDown();
        UGlobVar::ScriptReportFile = Saved.ReportFile;
        USettings::rulExploration = Saved.Exploration;
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
    }
    // One line "Keyword = values" through the dispatcher; its error count.
    int32_t Act(const std::string& line) { return ScriptLineRun::Act(*Engine, line); }
    // The report lines written since the last call, without their "Line n: " heads.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const std::string& line : Engine->Report) lines.push_back(line.substr(line.find(": ") + 2));
        Engine->Report.clear();
        return lines;
    }
    // One line, its error count and its report lines (those written since
    // the last Lines).
    struct TCase {
        std::string Line;
        int32_t Errors;
        std::vector<std::string> Report;
    };
    void Run(const TCase& c) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(Lines(), c.Report);
    }
    // A report line of the values as the report writes them.
    static std::string Values(const std::vector<std::string>& values) {
        std::string line;
        for (const std::string& value : values) line += " " + value;
        return line;
    }

    TGameSim* Game = nullptr;
    TScriptEngine* Engine = nullptr;
    TFaction* Aster = nullptr;
    TFaction* Borovia = nullptr;

private:
    struct {
        std::string ReportFile = UGlobVar::ScriptReportFile;
        int32_t Exploration = USettings::rulExploration;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
    } Saved;
};
