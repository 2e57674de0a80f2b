// The forces' phases of one turn on the full-size game (bench/BenchSupport.h:
// 2,500 regions, 20 factions, 3,000 stacks) with 60 sieges: the six pre-turn
// rows of sieges, weather wear, hit recovery (simple and advanced rows),
// hardened attrition and replacements, then one day (the third, when the
// commerce war acts) of fleets in enemy ports, naval bombardment and the
// commerce war over the world's waters. Every faction holds replacement
// points; the stacks are worn down before each turn, outside the timing.
#include "BenchSupport.h"

#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int32_t Sieges = 60;

// Every element loses a third of its hits, and the stacks are supplied: the
// recovery and the replacements have work.
void WearDown(TGameSim& game) {
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->Get(g);
            for (int32_t u = 0; u < group->Count(); ++u) {
                TUnit* unit = group->GetUnit(u);
                unit->Supplied = 1;
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    TSubUnit* element = unit->GetSubUnit(e);
                    element->SetHits(std::max(1, element->MaxHits() * 2 / 3));
                }
            }
        }
    }
}

// The sieges: in regions of faction 0 one of its stacks holds the structure
// while a stack of faction 1, its enemy, stands before it.
int32_t PlaceSieges(TGameSim& game) {
    TFaction* defender = game.Factions()->Get(0);
    TFaction* besieger = game.Factions()->Get(1);
    const int32_t factions = game.Factions()->Count();
    int32_t placed = 0;
    for (int32_t r = 0; r < game.RegionCmns()->Count() && placed < Sieges; r += factions) {
        TRegion* record = defender->GetRegions().Fetch(r, false);
        if (!record || !record->HasStructures()) continue;
        besieger->GetRegions().Fetch(r, true);
        TGroup* inside = defender->CreateGroup(r, -2, "_genName", 0, 0, false, 1);
        TGroup* outside = besieger->CreateGroup(r, -2, "_genName", 0, 0, false, 1);
        if (!inside || !outside) continue;
        for (TGroup* group : {inside, outside}) {
            for (int32_t type : {0, 5, 5})
                if (TUnit* unit = group->CreateUnit(type, -2, 0, "_genName")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
            group->Update(4);
        }
        inside->SetInCity(1);
        ++placed;
    }
    return placed;
}

void BM_ForcesPreTurn(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    const int32_t sieges = PlaceSieges(game);
    TFactions& factions = *game.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f)
        for (int32_t family = 0; family < 200; family += 5)
            factions.Get(f)->ChangeRemplNumber(factions.Get(f)->GetFactionTag(), family, 50, true);
    game.RegionCmns()->BaseUpdates();
    THost& host = *game.Host();
    if (const TRegionDefs* defs = URegionDefs::RegionDefs)
        for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r)
            if (defs->IsWaterRegion(r)) host.NavalPoolRegions.AddValue(r);
    host.Day = 3;
    bool ok = true;
    // The share of each phase, in milliseconds per turn.
    TPhaseClock<9> clock;
    for (auto _ : state) {
        state.PauseTiming();
        WearDown(game);
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, host.CheckSiege()) && ok;
        ok = clock.Phase(1, host.CheckHarshnessDamage()) && ok;
        ok = clock.Phase(2, host.SimpleRecoverHits()) && ok;
        ok = clock.Phase(3, host.AdvancedRecoverHits()) && ok;
        ok = clock.Phase(4, host.ApplyHardenedAttrition()) && ok;
        ok = clock.Phase(5, host.CheckReplacements()) && ok;
        ok = clock.Phase(6, host.CheckBombardment()) && ok;
        ok = clock.Phase(7, host.CheckOMBWarfare()) && ok;
        ok = clock.Phase(8, host.CheckFleets()) && ok;
    }
    clock.Report(state, {"siege_ms", "harshness_ms", "simple_recovery_ms", "advanced_recovery_ms",
                         "hardened_attrition_ms", "replacements_ms", "bombardment_ms", "omb_ms", "fleets_ms"});
    state.counters["ok"] = ok ? 1 : 0;
    state.counters["sieges"] = double(sieges);
    state.counters["stacks"] = double(bench.Stacks());
}
BENCHMARK(BM_ForcesPreTurn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
