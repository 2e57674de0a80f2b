// The research phase (THost::CheckResearch) on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks) with 60
// research definitions written for it, each with relation, structure (the
// cities' "*Academy*") and element-family modifiers. Before each turn, out
// of the timing, every faction knows every research: a quarter of them
// mastered (the relations count those), the rest at 0 with a cap of 90, so
// that every turn computes the same 900 progressions.
#include "BenchSupport.h"

#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "core/UFileParser.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t BenchResearchCount = 60;

void WriteBenchResearch(const std::string& folder) {
    const int32_t families[] = {23, 42, 92};
    for (int32_t d = 0; d < BenchResearchCount; ++d) {
        const std::string u = std::to_string(d);
        std::string text = "UID = " + u + "\r\nKind = 1\r\nName = Bench Research " + u +
                           "\r\nProgressive = 1\r\nBaseProg = 100\r\nMinProg = 100\r\nMaxPerc = 90\r\n"
                           "ModByFriendlyFaction = 100|300\r\nModByCooperativeFaction = 0|0\r\n"
                           "ModByFriendlyMonopol = 200|0\r\nModByHostileFactionOnly = 50|100\r\n"
                           "ModByHostileMonopol = 100|0\r\nModByNeutralMonopol = 100|0\r\n"
                           "ModByNeutralFaction = 50|200\r\nModByStrucLevel1 = *Academy*|20|500|1\r\n"
                           "ModByMaxStruc1 = *Academy*|30\r\nModBySUFamilyNb1 = " +
                           std::to_string(families[d % 3]) + "|5\r\nModBySUFamilyNb2 = 22|3\r\n";
        UPlatFiles::WriteFile(folder + "/r" + u + ".res", text);
    }
}

void ResetBenchResearch(TGameSim& game) {
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TResearchList& research = *game.Factions()->Get(f)->Research;
        research.Clear();
        for (int32_t d = 0; d < BenchResearchCount; ++d) {
            TResearchItem* item = research.AddNewItem();
            item->UID = d;
            item->Kind = 1;
            item->Name = "Bench Research " + std::to_string(d);
            item->TurnKnown = 0;
            if ((d + f) % 4 == 0) {
                item->Progress = 100;
                item->TurnMastered = 0;
            }
        }
    }
}

void BM_ResearchPhase(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::Verbosity_Tech = false;
    USettings::rulResearches = true;
    const std::string folder = UPlatFiles::CreateTempDir();
    WriteBenchResearch(folder);
    TFileParser::Release();
    game.NewResearchDefs(folder);
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = game.ResearchDefs()->Count() == BenchResearchCount;
    for (auto _ : state) {
        state.PauseTiming();
        ResetBenchResearch(game);
        state.ResumeTiming();
        ok = host.CheckResearch() && ok;
    }
    int64_t progress = 0;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        const TResearchList& research = *game.Factions()->Get(f)->Research;
        for (int32_t i = 0; i < research.Count(); ++i)
            if (!research.Get(i)->IsMastered()) progress += research.Get(i)->Progress;
    }
    // The progress of the last turn summed over the items that progress.
    state.counters["progress"] = double(progress);
    state.counters["ok"] = ok ? 1 : 0;
    UPlatFiles::RemoveTree(folder);
}
BENCHMARK(BM_ResearchPhase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
