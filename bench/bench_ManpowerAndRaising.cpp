// The manpower, power, merchandise, raising and spawning phases of the
// post-turn sequence on the full-size game (bench/BenchSupport.h: 2,500
// regions, 20 factions, 3,000 stacks) under unit maintenance, the advanced
// economy and power usage 1, set in memory. Every faction has its raising
// switched on for the first 10 unit types (raising kinds 0 to 5 in turn,
// unlimited pools, 2 each, each type homed in an area of the module), its
// records at full loyalty; the stacks raised by a run are taken away again
// outside the timing, so that every run raises into the same world.
#include "BenchSupport.h"

#include "core/ULocalize.h"
#include "database/UArea.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t RaisedTypes = 10;

void BM_ManpowerAndRaising(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulSimpleLoyalty = false;
    USettings::rulUnitMaintainance = 1;
    USettings::rulEconomyMode = 2;
    USettings::rulPowerUsage = 1;
    ULocalize::TurnsPerYear = 12;
    game.CurrentTurn = 13;
    TListUnitDefs& defs = *UUnitDef::ListUnitDefs;
    const int32_t areas = UArea::Areas ? UArea::Areas->Count() : 1;
    for (int32_t t = 0; t < RaisedTypes && t < defs.Count(); ++t) {
        TUnitDef* def = defs.Get(t);
        def->AutoRaise = t % 6;
        def->ForcePool = -1;
        def->Area = def->AltArea = (t * 7) % areas;
    }
    const int32_t count = game.Factions()->Count();
    std::vector<int32_t> stacks(size_t(count), 0);
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = game.Factions()->Get(f);
        faction->AutoRaise = 1;
        for (int32_t t = 0; t < RaisedTypes; ++t) faction->SetAutoRaise(t, 2, 0);
        for (int32_t r = 0; r < faction->GetRegions().Count(); ++r) faction->GetRegions().Get(r)->SetLoyalty(100);
        faction->SetConscripts(5000);
        faction->SetOfficers(500);
        stacks[size_t(f)] = faction->Count();
    }
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = true;
    int64_t raised = 0;
    TPhaseClock<6> clock;
    for (auto _ : state) {
        clock.Start();
        ok = clock.Phase(0, host.CheckConscriptsOfficersVariation()) && ok;
        ok = clock.Phase(1, host.CheckPowerConsumption()) && ok;
        ok = clock.Phase(2, host.CheckMerchandisesConversion() && host.CheckMerchandisesWastage()) && ok;
        ok = clock.Phase(3, host.CheckAutoRaise()) && ok;
        ok = clock.Phase(4, host.DoUnitsSpawningFromAbi()) && ok;
        clock.Phase(5, true);
        state.PauseTiming();
        for (int32_t f = 0; f < count; ++f) {
            TFaction* faction = game.Factions()->Get(f);
            while (faction->Count() > stacks[size_t(f)]) {
                TGroup* group = faction->Get(faction->Count() - 1);
                raised += group->Count();
                faction->KillGroup(group, false);
            }
        }
        state.ResumeTiming();
    }
    clock.Report(state, {"manpower_ms", "power_ms", "merchandise_ms", "raising_ms", "spawning_ms", "rest_ms"});
    state.counters["units_raised_per_run"] = double(raised) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["stacks"] = double(bench.Stacks());
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_ManpowerAndRaising)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
