// The end-of-turn conversion of loyalties (TRegionCmns::ConvertLoyalties) on
// the full-size game (bench/BenchSupport.h: 2,500 regions, 20 factions,
// 3,000 stacks) with the loyalty rule on and per-faction loyalty: the holder
// of each region is loyal 50 there and another faction 30, every element
// model polices 40 so that martial law strikes often, and the hosted turn's
// default settings otherwise. One conversion per hosted turn; the loyalties
// drift from one iteration to the next as they would from turn to turn.
#include "BenchSupport.h"

#include "core/UGlobProc.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ConvertLoyalties(benchmark::State& state) {
    const bool savedSimple = USettings::rulSimpleLoyalty;
    USettings::rulSimpleLoyalty = false;
    TBenchGame game;
    TGameSim& world = game.Game();
    world.LoyaltyRule = true;
    for (int32_t i = 0; i < UModels::Models->Count(); ++i) UModels::Models->Item(i)->Police = 40;
    TFactions& factions = *world.Factions();
    const int32_t count = factions.Count();
    TRegionCmns& commons = *world.RegionCmns();
    for (int32_t r = 0; r < commons.Count(); ++r) {
        factions.Get(r % count)->GetRegions().Fetch(r, true)->SetLoyalty(50);
        factions.Get((r + 7) % count)->GetRegions().Fetch(r, true)->SetLoyalty(30);
    }
    commons.BaseUpdates();
    UGlobProc::RandSeed(7);
    for (auto _ : state) benchmark::DoNotOptimize(commons.ConvertLoyalties());
    state.counters["regions"] = double(commons.Count());
    state.counters["stacks"] = double(game.Stacks());
    USettings::rulSimpleLoyalty = savedSimple;
}
BENCHMARK(BM_ConvertLoyalties)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
