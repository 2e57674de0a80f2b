// What the battle tests share: the eight-region map of the stack tests with
// factions 5 and 6 at war (simple loyalty, sides 0 and 1), a commander of
// ratings 2 / 4 / 3 (strategic, offensive, defensive), unit types of
// command cost 2 (line brigade) and 3 (heavy brigade) and a commanded
// brigade; the battle log (channel 2) written to a file of the test folder.
#pragma once

#include "world/StackWorldTest.h"

#include "affairs/UGameEvent.h"
#include "core/LogLines.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class BattleWorldTest : public StackWorldTest {
protected:
    enum BattleModels { Colonel = 7 };
    enum BattleTypes { HeavyBrigade = 5, CommandedBrigade = 6 };

    void SetUp() override {
        StackWorldTest::SetUp();
        Model(Colonel, "Name = Colonel Marsh\r\nShortName = Marsh\r\nFamily = 0\r\nLeaderRank = 2\r\n"
                       "LandLeader = 1\r\nStrategic = 2\r\nOffensive = 4\r\nDefensive = 3\r\nHits = 1\r\n");
        LoadModels();
        Unit(HeavyBrigade, "Name = Heavy Brigade\r\nModelType0 = 1|3\r\nCmdCost = 3\r\n");
        Unit(CommandedBrigade, "Name = Commanded Brigade\r\nModelType0 = 7|1\r\nModelType1 = 1|3\r\nCmdCost = 2\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Commons = World.RegionCmns();
        USettings::rulSimpleLoyalty = true;
        Human->LoyaltySide = 0;
        Computer->LoyaltySide = 1;
        UProfiler::LogFileNames[2] = Dir.File("battle.txt");
        UGlobProc::RandSeed(7);
        ClearLog();
    }
    void TearDown() override {
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = Saved.Cursor;
        UProfiler::LogFileNames[2].clear();
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulROE = Saved.ROE;
        USettings::DelayedCommit = Saved.DelayedCommit;
        USettings::cbtNbRoundsPerDay = Saved.Rounds;
        StackWorldTest::TearDown();
    }
    void Rebuild() const { ASSERT_TRUE(Commons->BaseUpdates()); }
    // Every percentage roll gives the value (until the test ends).
    static void FixRolls(int32_t value) {
        UGlobVar::PreRolledDice.assign(200, value);
        UGlobVar::PreRolledCursor = 0;
    }
    // The battle log's line bodies.
    std::vector<std::string> BattleLog() const {
        UProfiler::FlushLog(2);
        if (TestSupport::ReadFile(Dir.File("battle.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("battle.txt"));
    }
    // A line as the battle log writes it: its first value not padded.
    static std::string Narration(int severity, const std::vector<std::string>& values) {
        std::string body = std::string(UProfiler::SeverityTags[severity]) + "  " + values[0];
        for (size_t i = 1; i < values.size(); ++i) body += " " + values[i];
        return body;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The messages of the faction's list, as sub-type and Value2.
    static std::vector<std::pair<int32_t, int32_t>> Messages(TFaction* faction) {
        std::vector<std::pair<int32_t, int32_t>> list;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) list.emplace_back(events.Get(i)->SubType, events.Get(i)->Value2);
        return list;
    }

    TRegionCmns* Commons = nullptr;

private:
    struct {
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        bool ROE = USettings::rulROE;
        int32_t DelayedCommit = USettings::DelayedCommit;
        int32_t Rounds = USettings::cbtNbRoundsPerDay;
        int32_t Cursor = UGlobVar::PreRolledCursor;
    } Saved;
};
