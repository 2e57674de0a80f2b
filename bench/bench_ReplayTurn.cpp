// The replays of one turn of the full-size game (bench/BenchSupport.h: 2,500
// regions, 20 factions, 3,000 stacks), every faction played by a human: the
// initial snapshot and 30 daily ones of each of the 20 replays, the 20
// replay files saved in a temporary game folder, then one faction's replay
// loaded again. Counters give the shares of recording, saving and loading
// and the size of one file.
#include "BenchSupport.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "platform/UPlatFiles.h"
#include "turn/UReplay.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct TReplayBench {
    TBenchGame Game;
    std::string Folder = UPlatFiles::CreateTempDir();
    TReplayBench() {
        TGameSim& game = Game.Game();
        game.CalcRegionCommons(16);
        for (int32_t i = 0; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = 0;
        game.GameFileName = Folder + "/Full size~" + game.Factions()->Get(0)->GetFactionFileID() + ".trn";
        if (UGlobVar::ExtReplay.empty()) UGlobVar::ExtReplay = "rpl";
    }
    ~TReplayBench() { UPlatFiles::RemoveTree(Folder); }
    TReplayBench(const TReplayBench&) = delete;
    TReplayBench& operator=(const TReplayBench&) = delete;
};

TReplayBench& Bench() {
    static TReplayBench bench;
    return bench;
}

void BM_ReplayTurn(benchmark::State& state) {
    TReplayBench& bench = Bench();
    TGameSim& game = bench.Game.Game();
    const int32_t savedDays = UGlobProc::DaysPerTurn;
    UGlobProc::DaysPerTurn = 30;
    const std::string file =
        UPlatFiles::NormalizePath(bench.Folder) + "/" +
        UReplay::ReplayFileName(game.Factions()->Get(0)->GetFactionFileID());
    using TClock = std::chrono::steady_clock;
    double record = 0, save = 0, load = 0;
    int32_t snapshots = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        UReplay::StartTurnReplays(game, -1);
        for (int32_t day = 1; day <= UGlobProc::DaysPerTurn; ++day) UReplay::TakeDailyShots(game, day);
        snapshots = UReplay::Replays.Get(0)->Count() + 1;
        const auto recorded = TClock::now();
        UReplay::SaveTurnReplays(game);
        const auto saved = TClock::now();
        TReplay replay(game.Weather());
        if (!replay.Load(file)) state.SkipWithError("the replay did not load");
        const auto loaded = TClock::now();
        record += std::chrono::duration<double, std::milli>(recorded - start).count();
        save += std::chrono::duration<double, std::milli>(saved - recorded).count();
        load += std::chrono::duration<double, std::milli>(loaded - saved).count();
    }
    const double runs = double(state.iterations());
    state.counters["record_ms"] = record / runs;
    state.counters["save_ms"] = save / runs;
    state.counters["load_ms"] = load / runs;
    state.counters["snapshots"] = snapshots;
    state.counters["file_kb"] = double(UPlatFiles::FileSize(file)) / 1024.0;
    UGlobProc::DaysPerTurn = savedDays;
}
BENCHMARK(BM_ReplayTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
