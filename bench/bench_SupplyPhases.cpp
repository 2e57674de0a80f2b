// The supply phases of one turn on the full-size game (bench/BenchSupport.h:
// 2,500 regions, 20 factions, 3,000 stacks) under the advanced supply rules
// (rulSupply 2, two land passes, decay on): production into the stocks, the
// distribution over land and sea with the spoilage, the decay, and the
// resupply of every unit. Every owned region holds a depot. The stocks and
// the units' supplies are set back before each turn, outside the timing.
#include "BenchSupport.h"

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

constexpr int32_t DepotDef = 2;
constexpr int32_t SupplyColumnType = 12;

void ResetStocks(TGameSim& game) {
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r) {
        TRegionCmn* common = game.RegionCmns()->Get(r);
        common->SetSupplyStock(20 + r % 50);
        common->SetAmmoStock(r % 30);
        common->Forage = 0;
    }
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->Get(g);
            for (int32_t u = 0; u < group->Count(); ++u)
                for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) group->GetUnit(u)->GetSubUnit(e)->Supply = 2;
        }
    }
}

void BM_SupplyPhases(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulSupply = 2;
    USettings::rulSupplyFrequency = 1;
    USettings::rulSupplyDecay = true;
    USettings::supNbIter = 2;
    game.CurrentTurn = game.FirstTurn + 4; // past the shorter first turns
    const int32_t regions = game.RegionCmns()->Count();
    for (int32_t r = 0; r < regions; ++r) {
        TFaction* faction = game.Factions()->Get(r % game.Factions()->Count());
        TRegion* record = faction->GetRegions().Fetch(r, true);
        if (record->GetDepot()) continue;
        TStructureStruc rec;
        UStructures::InitStructureStruc(DepotDef, faction->UID, rec);
        std::unique_ptr<TStructure> depot = TStructure::Create(&record->GetStructures(), rec);
        if (depot) record->AddStructure(depot);
    }
    for (int32_t f = 0; f < game.Factions()->Count(); ++f)
        game.Factions()->Get(f)->TransportAssets = "0|0|" + std::to_string(SupplyColumnType) + "|0";
    game.RegionCmns()->BaseUpdates();
    THost& host = *game.Host();
    bool ok = true;
    // The share of each phase, in milliseconds per turn.
    TPhaseClock<4> clock;
    for (auto _ : state) {
        state.PauseTiming();
        ResetStocks(game);
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, host.CheckSupplyProduction()) && ok;
        ok = clock.Phase(1, host.MakeSupplyDistribution(game.CurrentTurn + 1)) && ok;
        ok = clock.Phase(2, host.CheckSupplyDecay()) && ok;
        ok = clock.Phase(3, host.CheckAdvResupplyUnits()) && ok;
    }
    clock.Report(state, {"production_ms", "distribution_ms", "decay_ms", "resupply_ms"});
    int64_t moved = 0;
    for (int32_t r = 0; r < regions; ++r) moved += game.RegionCmns()->Get(r)->SupplyFlow[1];
    state.counters["ok"] = ok ? 1 : 0;
    state.counters["moved"] = double(moved);
    state.counters["stacks"] = double(bench.Stacks());
}
BENCHMARK(BM_SupplyPhases)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
