// A test world on the bundled module that loads its scenarios, with the
// settings the scenarios change saved and restored around each test.
#pragma once

#include "database/BundledMapTest.h"
#include "database/DbTest.h"

#include "../../tools/ModuleWorld.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatApp.h"
#include "settings/USettings.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class BundledScenarioTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::rulDiplomacyMode = 2; // the module's rules
        // The module's research, read when the world is made, by its calendar.
        USettings::rulResearches = true;
        USettings::YearFirstTurn = 1850;
        USettings::rulSimpleLoyalty = false;
        USettings::rulReadFromScen = false;
        World = std::make_unique<TModuleWorld>(BundledModule);
        SavedRules = World->Game->SerializeRules();
        // The tests read no settings file; a scenario's rules line turns the
        // rules of engagement on, so their tables come from the module as
        // the program reads them.
        Saved.ROETables = {USettings::roeRetreatWill, USettings::roeRetreatChance, USettings::roeCombatCoeffOwn,
                           USettings::roeCombatCoeffOpp};
        LoadModuleROETables();
    }
    void TearDown() override {
        // A scenario read with its rules line sets every rule of the line:
        // all go back, so that no later test plays by them.
        if (World && World->Game) {
            USettings::rulReadFromScen = true;
            World->Game->UnSerializeRules(SavedRules);
        }
        World.reset();
        USettings::rulDiplomacyMode = Saved.DiplomacyMode;
        USettings::rulResearches = Saved.Researches;
        USettings::YearFirstTurn = Saved.YearFirstTurn;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulReadFromScen = Saved.ReadFromScen;
        USettings::rulROE = Saved.ROE;
        USettings::roeRetreatWill = Saved.ROETables[0];
        USettings::roeRetreatChance = Saved.ROETables[1];
        USettings::roeCombatCoeffOwn = Saved.ROETables[2];
        USettings::roeCombatCoeffOpp = Saved.ROETables[3];
        // A scenario read with its rules line sets the economy modes and
        // the unit maintenance.
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::rulCommerceMode = Saved.CommerceMode;
        USettings::rulSocialMode = Saved.SocialMode;
        USettings::rulUnitMaintainance = Saved.UnitMaintenance;
        // 1855 moves by rail under the module's strategic redeployment.
        USettings::rulRailMove = Saved.RailMove;
        USettings::rulStratRedeploy = Saved.StratRedeploy;
        ULocalize::TurnsPerYear = Saved.TurnsPerYear;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        DbTest::TearDown();
    }
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        for (const std::string& line : Log())
            if (line.find("[Error") != std::string::npos || line.find("[Critical") != std::string::npos)
                faults.push_back(line);
        return faults;
    }

    // The scenario of that name, loaded with no error or critical line.
    TGameSim& Load(const std::string& name) {
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(BundledModule + "/Scens/" + name + ".scn", lines);
        ClearLog();
        TGameSim& game = *World->Game;
        EXPECT_TRUE(game.UnSerialize(&lines));
        // The module plays with its research (its rules file), which the
        // scenarios' rules lines leave off: its events set discoveries.
        USettings::rulResearches = true;
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_FALSE(UPlatApp::TerminateRequested());
        return game;
    }
    // One turn of the scenario hosted as it stands, written anew in the
    // test's folder as "<name>.scn".
    void HostScenarioTurn(TGameSim& game, const std::string& name) {
        game.GameFileName = Dir.File(name + ".scn");
        game.GameFileMode = 0;
        game.GameLoaded = true;
        THost& host = *game.Host();
        ASSERT_TRUE(host.StartProcess());
        for (int32_t days = 0; host.Processing && days <= UGlobProc::DaysPerTurn; ++days)
            ASSERT_TRUE(host.MakeStep()) << days;
        EXPECT_FALSE(host.Processing);
    }
    // The host log (kept in the test folder's "host.txt" by fixtures that
    // point the second log there) from the mark on; ClearHostLog moves the
    // mark to its end.
    void ClearHostLog() { HostMark = AllHostLog().size(); }
    std::vector<std::string> HostLog() {
        std::vector<std::string> lines = AllHostLog();
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(HostMark, lines.size())));
        return lines;
    }
    std::vector<std::string> AllHostLog() {
        UProfiler::FlushLog(1);
        if (TestSupport::ReadFile(Dir.File("host.txt")).empty()) return {};
        return LogLines::Bodies(Dir.File("host.txt"));
    }
    size_t HostMark = 0;

    // The first texts of the faction's messages of the key (category 1).
    static std::vector<std::string> Keyed(TFaction* faction, const std::string& key) {
        std::vector<std::string> found;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Category == 1 && events.Get(i)->Title == key) found.push_back(events.Get(i)->Sub1);
        return found;
    }
    static TGroup* Stack(TFaction* faction, const std::string& name) {
        for (int32_t g = 0; g < faction->Count(); ++g)
            if (faction->GetGroup(g)->GetName() == name) return faction->GetGroup(g);
        ADD_FAILURE() << "no stack " << name;
        return nullptr;
    }

    // Rows 0 to 7 of the module's four rules-of-engagement tables.
    static void LoadModuleROETables() {
        const std::string file = BundledModule + "/Settings/Rules.opt";
        const std::pair<const char*, std::array<std::vector<int32_t>, 8>*> tables[] = {
            {"roeRetreatWill", &USettings::roeRetreatWill},
            {"roeRetreatChance", &USettings::roeRetreatChance},
            {"roeCombatCoeffOwn", &USettings::roeCombatCoeffOwn},
            {"roeCombatCoeffOpp", &USettings::roeCombatCoeffOpp}};
        for (const auto& [stem, table] : tables)
            for (size_t row = 0; row < 8; ++row) {
                std::string value;
                TFileParser::GetValue(file, stem + std::to_string(row), "", true, value);
                (*table)[row].clear();
                std::stringstream fields(value);
                for (std::string field; std::getline(fields, field, '|');)
                    if (!field.empty()) (*table)[row].push_back(std::stoi(field));
            }
    }

    std::unique_ptr<TModuleWorld> World;
    const std::vector<std::string> Scenarios{"1850", "1855"};

private:
    std::string SavedRules;
    struct {
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool Researches = USettings::rulResearches;
        int32_t YearFirstTurn = USettings::YearFirstTurn;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        bool ReadFromScen = USettings::rulReadFromScen;
        bool ROE = USettings::rulROE;
        std::array<std::array<std::vector<int32_t>, 8>, 4> ROETables;
        int32_t EconomyMode = USettings::rulEconomyMode, CommerceMode = USettings::rulCommerceMode,
                SocialMode = USettings::rulSocialMode, UnitMaintenance = USettings::rulUnitMaintainance;
        bool RailMove = USettings::rulRailMove;
        int32_t StratRedeploy = USettings::rulStratRedeploy;
        int32_t TurnsPerYear = ULocalize::TurnsPerYear;
        int32_t DaysPerTurn = UGlobProc::DaysPerTurn;
    } Saved;
};
