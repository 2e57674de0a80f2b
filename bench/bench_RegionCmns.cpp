// The turn rebuild of the region commons (TRegionCmns::BaseUpdates) over the
// world of RegionBenchWorld.h: 2,500 regions, 20 factions, 3,000 stacks.
#include "RegionBenchWorld.h"

#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

namespace {

using RegionBenchWorld::TBenchWorld;

void BM_BaseUpdates(benchmark::State& state) {
    TBenchWorld world;
    TRegionCmns* commons = world.World->RegionCmns();
    for (auto _ : state)
        benchmark::DoNotOptimize(commons->BaseUpdates());
    state.counters["presence"] = double(commons->Get(0)->Presence.Count());
    int32_t stacks = 0;
    for (int32_t f = 0; f < world.World->Factions()->Count(); ++f)
        stacks += world.World->Factions()->Get(f)->Count();
    state.counters["stacks"] = double(stacks);
}
BENCHMARK(BM_BaseUpdates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
