// The full-size game on a module written by tools/gen_module.py, the world
// the benchmarks play and that tools/make_full_scenario.cpp saves as the
// module's "FullSize" scenario: every faction of the module, a record of
// every region for the faction that holds it (region n held by faction n mod
// the faction count, full control) with one structure (a city in every fifth
// region, a depot in the others), stacks of a leader and two units spread
// over the map, every region common with stocks, and the weather of a winter
// turn. Factions fight the neighbour of the next UID (relation -50) through
// the relations of diplomacy mode 1.
#pragma once

#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace UFullSizeGame {

// The stacks placed unless the module's "Cached/Stacks.ini" (written by
// tools/gen_module.py) names another count.
constexpr int32_t StackCount = 3000;

inline int32_t StacksOf(const std::string& module) {
    std::string text;
    if (!UPlatFiles::ReadFile(module + "/Cached/Stacks.ini", text)) return StackCount;
    const size_t equals = text.find('=');
    const int32_t stacks = equals == std::string::npos ? 0 : std::atoi(text.c_str() + equals + 1);
    return stacks > 0 ? stacks : StackCount;
}

// Builds the game in the empty world root over the module's definitions
// (its factions from `defs`, `regions` region definitions).
inline void Build(TGameSim& game, const TFactionDefs& defs, int32_t regions, int32_t stackCount) {
    USettings::rulDiplomacyMode = 1;
    game.GameFileMode = 2;
    game.ScenarioName = "Full size";
    game.CurrentTurn = game.FirstTurn = 1;
    game.LastTurn = 240;
    game.MapBounds = TGameSim::DefaultMapBounds();
    for (int32_t i = 0; i < defs.Count(); ++i) game.CreateFactionFromTag(defs.Item(i)->FactionTag);
    const int32_t factions = game.Factions()->Count();
    for (int32_t i = 0; i < factions; ++i)
        for (int32_t j = 0; j < factions; ++j)
            if (i != j)
                game.RelationMatrix.SetValueByUID(i + j == 1 ? -50 : 10, game.Factions()->Get(i)->UID,
                                                  game.Factions()->Get(j)->UID);
    for (int32_t r = 0; r < regions; ++r) {
        TFaction* faction = game.Factions()->Get(r % factions);
        TRegion* record = faction->GetRegions().Fetch(r, true);
        record->SetControl(100);
        TStructureStruc rec;
        UStructures::InitStructureStruc(r % 5 == 0 ? 0 : 2, faction->UID, rec);
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        if (structure) record->AddStructure(structure);
        TRegionCmn* common = game.RegionCmns()->Get(r);
        common->SetSupplyStock(20 + r % 50);
        common->SetAmmoStock(r % 30);
        common->TransportLvl = r % 5;
        if (r % 7 == 0) game.Weather()->SetWeather(r, 1 + r % 4);
    }
    for (int32_t g = 0, placed = 0; placed < stackCount && g < stackCount * 4; ++g) {
        const int32_t region = (g * 7) % regions;
        TFaction* faction = game.Factions()->Get(g % factions);
        faction->GetRegions().Fetch(region, true);
        TGroup* group = faction->CreateGroup(region, -2, "_genName", 0, 0, false, 1);
        if (!group) continue;
        for (int32_t type : {0, 5, 9})
            if (TUnit* unit = group->CreateUnit(type, -2, 0, "_genName")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        group->Update(4);
        ++placed;
    }
    for (int32_t i = 0; i < factions; ++i) {
        game.Factions()->Get(i)->SetMoney(500 + i);
        game.Factions()->Get(i)->SetResource(4, 300);
    }
    game.CurrentFaction = game.Factions()->Get(0);
}

// The stacks of every faction of the game.
inline int32_t StacksIn(const TGameSim& game) {
    int32_t count = 0;
    for (int32_t i = 0; i < game.Factions()->Count(); ++i) count += game.Factions()->Get(i)->Count();
    return count;
}

} // namespace UFullSizeGame
