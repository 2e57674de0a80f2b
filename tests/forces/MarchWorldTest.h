// What the tests of marching stacks share: the whole world of the stack
// tests with factions 5 and 6 on opposite sides, fog of war off, percentage
// rolls that can be fixed, abilities made for a test, and the messages of a
// faction written as one line each.
#pragma once

#include "turn/GameWorldTest.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

class MarchWorldTest : public GameWorldTest {
protected:
    void SetUp() override {
        StackWorldTest::SetUp();
        AddData();
        SetUpFolders();
        MakeGame();
        Five = Game->Factions()->Get(0);
        Six = Game->Factions()->Get(1);
        Five->LoyaltySide = 0;
        Six->LoyaltySide = 1;
        USettings::FoWActivated = false;
        USettings::ldrMaxStackCmdPenalty = 0;
        ClearLog();
    }
    void TearDown() override {
        for (int32_t uid : ChangedModels) UModels::Models->Item(uid)->Abilities.Clear();
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = Saved.Cursor;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        USettings::FoWActivated = Saved.FoW;
        USettings::ldrMaxStackCmdPenalty = Saved.CmdPenalty;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::rulStraitBlockOn = Saved.StraitBlockOn;
        USettings::sieValueForSiegeBonus = Saved.SiegeDivisor;
        USettings::cbtMaxEntrenchNotArt = Saved.EntrenchNotArt;
        GameWorldTest::TearDown();
    }

    // Model and unit files of the test, written before the world is made.
    virtual void AddData() {}
    // Every percentage roll gives the value.
    static void FixRolls(int32_t value) {
        UGlobVar::PreRolledDice.assign(200, value);
        UGlobVar::PreRolledCursor = 0;
    }
    // An ability of the kind and appliance (2 stack, 3 leader) with the
    // parameters, carried at the level by the model's future elements.
    TAbiDef* GiveAbility(int32_t model, int32_t kind, int32_t appliance, int32_t level,
                         const std::vector<std::pair<int32_t, int32_t>>& params) {
        TAbiDef& def = Defs.emplace_back();
        def.UID = 100 + int32_t(Defs.size());
        def.Kind = kind;
        def.Appliance = appliance;
        def.Family = int32_t(Defs.size());
        def.Params[TAbiDef::AreaSlot] = -1;
        for (const auto& [slot, value] : params) def.Params[size_t(slot)] = value;
        auto entry = std::make_unique<TAbiModel>();
        entry->AbilityUID = def.UID;
        entry->Def = &def;
        entry->Level = level;
        UModels::Models->Item(model)->Abilities.Add(std::move(entry));
        ChangedModels.push_back(model);
        return &def;
    }
    // The faction's messages: "sub-type|name|name2|value2|value3|region" for
    // rule reports, "title|sub1|sub2|sub3|region" for text messages.
    static std::vector<std::string> Messages(TFaction* faction) {
        std::vector<std::string> lines;
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i) {
            const TGameEvent* e = events.Get(i);
            if (e->Category == 1)
                lines.push_back(e->Title + "|" + e->Sub1 + "|" + e->Sub2 + "|" + e->Sub3 + "|" +
                                std::to_string(e->RegionUID));
            else
                lines.push_back(std::to_string(e->SubType) + "|" + e->Name + "|" + e->Name2 + "|" +
                                std::to_string(e->Value2) + "|" + std::to_string(e->Value3) + "|" +
                                std::to_string(e->RegionUID));
        }
        return lines;
    }
    void SetControl(TFaction* faction, int32_t region, int32_t control) {
        faction->GetRegions().Fetch(region, true)->SetControl(control);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    }
    static int32_t TotalHits(const TGroup& group) { return group.GetTotalHits(false); }

    TFaction* Five = nullptr;
    TFaction* Six = nullptr;

private:
    std::list<TAbiDef> Defs;
    std::vector<int32_t> ChangedModels;
    struct {
        int32_t Cursor = UGlobVar::PreRolledCursor;
        int32_t DaysPerTurn = UGlobProc::DaysPerTurn;
        bool FoW = USettings::FoWActivated;
        int32_t CmdPenalty = USettings::ldrMaxStackCmdPenalty;
        bool Cohesion = USettings::rulCohesion;
        bool StraitBlockOn = USettings::rulStraitBlockOn;
        int32_t SiegeDivisor = USettings::sieValueForSiegeBonus;
        int32_t EntrenchNotArt = USettings::cbtMaxEntrenchNotArt;
    } Saved;
};
