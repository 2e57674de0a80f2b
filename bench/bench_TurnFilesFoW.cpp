// The faction blocks of one turn file of the full-size game (bench/
// BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks): the 20 blocks
// written for the first faction while the game is hosted, with fog of war
// on (another faction's stack only where the reader sees it, or in a
// trade-area region) and off (every stack). The difference is the cost of
// the visibility test. The counter text_kb is the size of the text written.
#include "BenchSupport.h"

#include "core/ULineWriter.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

namespace {

struct TTurnFileBench {
    TBenchGame Game;
    TTurnFileBench() { Game.Game().CalcRegionCommons(16); }
};

TTurnFileBench& Bench() {
    static TTurnFileBench bench;
    return bench;
}

void WriteBlocks(benchmark::State& state, bool fog) {
    TGameSim& game = Bench().Game.Game();
    const bool savedFoW = USettings::FoWActivated;
    USettings::FoWActivated = fog;
    THost& host = *game.Host();
    TFactions& factions = *game.Factions();
    size_t lines = 0;
    {
        // The first faction's turn file, as the host writes it.
        const THost::TTurnFileView view(host, factions.Get(0));
        for (auto _ : state) {
            TLineWriter out;
            for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->Serialize(out);
            lines = out.TakeText().size();
        }
    }
    USettings::FoWActivated = savedFoW;
    state.counters["text_kb"] = double(lines) / 1024.0;
}

void BM_TurnFileBlocksFoWOn(benchmark::State& state) { WriteBlocks(state, true); }
BENCHMARK(BM_TurnFileBlocksFoWOn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_TurnFileBlocksFoWOff(benchmark::State& state) { WriteBlocks(state, false); }
BENCHMARK(BM_TurnFileBlocksFoWOff)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
