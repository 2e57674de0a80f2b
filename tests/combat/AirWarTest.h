// The fixture of the air-warfare tests: over the battle map, fighters
// ("Kite", specialists, air combat 6), hunters ("Hawk", air combat 6 beside
// a reconnaissance value of 15: fair fighters with three missions), bombers
// ("Lark", land-bomber specialists) and a ground target model ("Redoubt
// Foot", 50 hits); planes hold 60 hits so that no duel shoots one down,
// unless a test says otherwise. The host log and the main log are watched;
// an air-warfare module of its own works on the world root. Settings that a
// test changes through Set are put back.
#pragma once

#include "combat/BattleWorldTest.h"

#include "combat/UAirModule.h"
#include "database/UModels.h"
#include "settings/USettings.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class AirWarTest : public BattleWorldTest {
protected:
    enum AirModels { Kite = 8, Hawk = 9, Lark = 10, Foot = 11 };

    void SetUp() override {
        BattleWorldTest::SetUp();
        const std::string plane = "Family = 112\r\nHits = 60\r\nCohesion = 50\r\nProgRate = 1000\r\n"
                                  "AirMissionNb = 3\r\nAirTacRange = 2\r\n";
        Model(Kite, "Name = Kite\r\nAirCombat = 6\r\nAttributes = *AirFighter*\r\n" + plane);
        Model(Hawk, "Name = Hawk\r\nAirCombat = 6\r\nAirRecon = 15\r\n" + plane);
        Model(Lark, "Name = Lark\r\nAirCombat = 3\r\nAirBombing = 3\r\nAttributes = *AirLandBomber*\r\n" + plane);
        Model(Foot, "Name = Redoubt Foot\r\nFamily = 23\r\nProtection = 0\r\nHits = 50\r\nCohesion = 80\r\nCbtSignature = 100\r\n");
        LoadModels();
        USettings::FullDebug = true; // a critical line does not end the run
        Set(USettings::rulNationalMorale, -1); // cohesion maxima as the models give them
        UGlobVar::PreRolledDice.clear();
        Air = std::make_unique<TAirModule>(&World);
        World.BattleFlavours.Clear();
        UProfiler::SetLogWatcher([this](int32_t severity, int32_t channel, const std::string& line) {
            Lines.push_back({severity, channel, line.size() > 10 ? line.substr(10) : line});
        });
        ClearLog();
    }
    void TearDown() override {
        UProfiler::SetLogWatcher(nullptr);
        for (auto it = SavedSettings.rbegin(); it != SavedSettings.rend(); ++it) *it->first = it->second;
        Air.reset();
        BattleWorldTest::TearDown();
    }
    void Set(int32_t& setting, int32_t value) {
        SavedSettings.emplace_back(&setting, setting);
        setting = value;
    }
    TModel& ModelOf(int32_t uid) const { return *UModels::Models->Item(uid); }

    // One stack of the faction in the region holding one unit per entry
    // (model, count); every plane with the missions given.
    TGroup* Wing(TFaction* faction, int32_t region, std::initializer_list<std::pair<int32_t, int32_t>> planes,
                 int32_t missions = 2) {
        TGroup* group = faction->CreateGroup(region, -2, "Wing", 0, 0, false, 1);
        for (const auto& [model, count] : planes) {
            TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
            EXPECT_NE(unit->CreateSubUnits(model, count, "", -1, -1), nullptr);
        }
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList) {
            element->AirMissions = missions;
            element->Hits = element->GetModel()->Hits;
        }
        return group;
    }
    static std::vector<TSubUnit*> Planes(TGroup* group) {
        group->CollectSubUnits();
        return group->SubUnitList;
    }

    // The watched lines of the channel (0 main log, 1 host log) holding the text.
    std::vector<std::string> Logged(int32_t channel, const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : Lines)
            if (line.Channel == channel && line.Text.find(text) != std::string::npos) found.push_back(line.Text);
        return found;
    }
    bool LoggedAt(int32_t severity, const std::string& text) const {
        for (const auto& line : Lines)
            if (line.Channel == 0 && line.Severity == severity && line.Text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The value logged after the label in the line.
    static std::string After(const std::string& line, const std::string& label) {
        const size_t at = line.find(label);
        if (at == std::string::npos) return "";
        const size_t start = at + label.size() + 1;
        return line.substr(start, line.find(' ', start) - start);
    }
    bool Flavoured(int32_t key) const { return World.BattleFlavours.HasKey(key); }

    // Seeds the generator with the first seed whose run passes the check;
    // reset puts the world back before every try.
    uint32_t SeedWhere(const std::function<void()>& reset, const std::function<void()>& run,
                       const std::function<bool()>& check) {
        for (uint32_t seed = 1; seed < 3000; ++seed) {
            reset();
            Lines.clear();
            World.BattleFlavours.Clear();
            UGlobProc::RandSeed(seed);
            run();
            if (check()) return seed;
        }
        ADD_FAILURE() << "no seed passes the check";
        return 0;
    }

    struct TLine {
        int32_t Severity;
        int32_t Channel;
        std::string Text;
    };
    std::vector<TLine> Lines;
    std::unique_ptr<TAirModule> Air;

private:
    std::vector<std::pair<int32_t*, int32_t>> SavedSettings;
};
