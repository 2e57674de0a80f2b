// One day of the daily phases of regions and orders on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks), a
// control day and no battle: the building of structures, the orders that
// take days, control, structure capture, pillage, daily cohesion, the
// orders that act at once and the air reconnaissance; then the entrenchment
// phase of the end of the turn under rulNewTrench. Every region is held by
// one faction (control 100). Counters give each phase's share.
#include "BenchSupport.h"

#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DailyPhases(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulNewTrench = true;
    USettings::rulCohesion = true;
    const int32_t regions = game.RegionCmns()->Count();
    const int32_t count = game.Factions()->Count();
    for (int32_t r = 0; r < regions; ++r)
        game.Factions()->Get(r % count)->GetRegions().Fetch(r, true)->SetControl(100);
    game.RegionCmns()->BaseUpdates();
    THost& host = *game.Host();
    host.Processing = true;
    host.Day = 3; // a control day
    host.AirReconDay = 3;
    bool ok = true;
    TPhaseClock<9> clock;
    for (auto _ : state) {
        clock.Start();
        ok = clock.Phase(0, host.BuildStructures()) && ok;
        ok = clock.Phase(1, host.CheckTimeUsingSpecOrders()) && ok;
        ok = clock.Phase(2, host.ChangeControl()) && ok;
        ok = clock.Phase(3, host.ChangeStrucOwner()) && ok;
        ok = clock.Phase(4, host.CheckPillagers()) && ok;
        ok = clock.Phase(5, host.UpdateDailyCohesion()) && ok;
        ok = clock.Phase(6, host.CheckSpecOrdersByStep()) && ok;
        ok = clock.Phase(7, host.CheckAirRecons()) && ok;
        ok = clock.Phase(8, host.UpdateEntrenchments()) && ok;
    }
    clock.Report(state, {"build_ms", "time_orders_ms", "control_ms", "owner_ms", "pillage_ms", "cohesion_ms",
                         "instant_orders_ms", "recon_ms", "entrench_ms"});
    int64_t stacks = 0;
    for (int32_t f = 0; f < count; ++f) stacks += game.Factions()->Get(f)->Count();
    state.counters["stacks"] = double(stacks);
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_DailyPhases)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
