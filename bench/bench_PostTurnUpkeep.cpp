// The four end-of-turn upkeep rows of the host on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks) in a
// dismissal turn (turn 12 of 12 a year): the yearly dismissal, the regional
// data brought back to a whole, the loyalty effects and the housekeeping
// (every 50th region's railroad damaged, exploration shared, the resources
// dumped into the logs folder); counters give each row's share.
#include "BenchSupport.h"

#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int32_t DamagedEvery = 50, DamagedRailroad = 131;

void BM_PostTurnUpkeep(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulExploration = 1;
    USettings::Verbosity_AIAssets = true;
    ULocalize::TurnsPerYear = 12;
    game.CurrentTurn = 12;
    const std::string logs = UPlatFiles::CreateTempDir();
    UGlobVar::LogsFolder = logs;
    TRegionCmns& commons = *game.RegionCmns();
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = true;
    double seconds[4] = {};
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t r = 0; r < commons.Count(); r += DamagedEvery) commons.Get(r)->TransportLvl = DamagedRailroad;
        UPlatFiles::DeleteFile(logs + "/T11-Resources.csv");
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        ok = host.CheckAutoDismiss() && ok;
        const Clock::time_point dismissed = Clock::now();
        ok = host.NormalizeRegionalData() && ok;
        const Clock::time_point normalised = Clock::now();
        ok = host.CheckLoyaltyEffects() && ok;
        const Clock::time_point loyal = Clock::now();
        ok = host.UpdateVariousGameObjects() && ok;
        const Clock::time_point done = Clock::now();
        seconds[0] += std::chrono::duration<double>(dismissed - start).count();
        seconds[1] += std::chrono::duration<double>(normalised - dismissed).count();
        seconds[2] += std::chrono::duration<double>(loyal - normalised).count();
        seconds[3] += std::chrono::duration<double>(done - loyal).count();
    }
    const double total = seconds[0] + seconds[1] + seconds[2] + seconds[3];
    const char* names[] = {"dismissal", "normalise", "loyalty", "housekeeping"};
    for (int i = 0; i < 4; ++i) state.counters[names[i]] = total > 0 ? seconds[i] / total : 0;
    state.counters["stacks"] = double(bench.Stacks());
    state.counters["ok"] = ok ? 1 : 0;
    UGlobVar::LogsFolder.clear();
    UPlatFiles::RemoveTree(logs);
}
BENCHMARK(BM_PostTurnUpkeep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
