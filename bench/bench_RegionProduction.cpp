// What the asset slots and the supply phases ask of every region record each
// turn: the assets production (with the turn-period test), the supply
// production, the local supply and the supply level of every region record
// of the 20 factions of the full-size generated game (TBenchGame). The
// cached local supply and supply level are cleared first, as at the start
// of a turn, so that each pass computes them.
#include "BenchSupport.h"

#include "core/UGlobTypes.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RegionProduction(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    // Every region common yields something, and a region in ten is an
    // objective of its holder.
    const int32_t regions = game.RegionCmns()->Count();
    for (int32_t r = 0; r < regions; ++r) {
        TRegionCmn* common = game.RegionCmns()->Get(r);
        common->SetMoneyProd(10 + r % 7);
        common->SetWSUProd(r % 5);
        common->SetConsProd(r % 3);
        common->SupplyProd = 5 + r % 4;
        if (r % 10 == 0) game.Factions()->Get(r % game.Factions()->Count())->Objectives.Add(r, 1 + r % 6);
    }
    game.RegionCmns()->BaseUpdates();
    int64_t records = 0, total = 0;
    for (auto _ : state) {
        records = 0;
        total = 0;
        TAssetRec assets, supply;
        for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
            TListRegions& list = game.Factions()->Get(f)->GetRegions();
            for (int32_t i = 0; i < list.Count(); ++i) {
                TRegion* record = list.Get(i);
                record->LocalSupply = -1;
                record->SupplyLevel = -1;
                record->GetAssetsProduction(true, assets);
                record->GetSupplyProduction(supply);
                total += assets[astMoney] + supply[astSupply] + record->GetLocalSupply() +
                         record->GetCachedSupplyLevel();
                ++records;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["records"] = double(records);
    state.counters["total"] = double(total);
}
BENCHMARK(BM_RegionProduction)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
