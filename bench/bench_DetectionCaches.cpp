// The land and naval detection caches of every presence record filled once
// (TRegionInfos::GetLandDetection, GetNavalDetection) over the world of
// RegionBenchWorld.h: 2,500 regions, 20 factions each with a record of
// every region (50,000 presence records), 3,000 stacks. Every faction shares
// its view with the two factions after it, so each value also reads two
// other factions' records.
#include "RegionBenchWorld.h"

#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using RegionBenchWorld::TBenchWorld;

void BM_DetectionCaches(benchmark::State& state) {
    TBenchWorld world;
    TFactions* factions = world.World->Factions();
    for (int32_t f = 0; f < factions->Count(); ++f)
        for (int32_t k = 1; k <= 2; ++k)
            factions->Get(f)->IntelFromList.Add(factions->Get((f + k) % factions->Count()));
    TRegionCmns* commons = world.World->RegionCmns();
    int64_t records = 0, total = 0;
    for (auto _ : state) {
        records = total = 0;
        for (int32_t r = 0; r < commons->Count(); ++r) {
            TRegionCmn* common = commons->Get(r);
            for (int32_t i = 0; i < common->Presence.Count(); ++i) {
                TRegionInfos* infos = common->Presence.Get(i);
                infos->LandDetection = infos->NavalDetection = -1;
                total += infos->GetLandDetection() + infos->GetNavalDetection();
                ++records;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["records"] = double(records);
    state.counters["detection"] = double(total);
}
BENCHMARK(BM_DetectionCaches)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
