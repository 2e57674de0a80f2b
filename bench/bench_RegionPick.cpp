// The script engine's region placement on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks, a city
// in every fifth region): 1,000 calls of SelectRegInArea with both floors,
// the factions and the module's areas in turn, the faction's records at
// full loyalty and control.
#include "BenchSupport.h"

#include "database/UArea.h"
#include "factions/UFaction.h"
#include "script/UScriptEngine.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t Calls = 1000;

void BM_RegionPick(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulSimpleLoyalty = false;
    const int32_t count = game.Factions()->Count();
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = game.Factions()->Get(f);
        for (int32_t r = 0; r < faction->GetRegions().Count(); ++r) faction->GetRegions().Get(r)->SetLoyalty(100);
    }
    TScriptEngine& engine = *game.ScriptEngine();
    const int32_t areas = UArea::Areas ? UArea::Areas->Count() : 1;
    int64_t selected = 0;
    for (auto _ : state) {
        engine.Report.clear();
        for (int32_t n = 0; n < Calls; ++n) {
            engine.SelectedFaction = game.Factions()->Get(n % count);
            engine.SetSelectedRegion(nullptr);
            engine.SelectedRegions.Clear();
            engine.SelectRegInArea({std::to_string(n % areas), "OwnedCities;NotEnemy;Squared"}, true, true);
            if (engine.SelectedRegion) ++selected;
        }
    }
    state.counters["areas"] = double(areas);
    state.counters["selected_per_run"] = double(selected) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_RegionPick)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
