// The start-up's database stages on a full-size module against the plain
// reading of the module's files, in one run:
//
//   BM_PlainReadAndSplit           every file of the module opened, read
//                                  whole and split into lines with plain
//                                  system calls
//   BM_DatabaseStagesWithoutCaches the stages of a start from the terrains to
//                                  the world root and its databases, with
//                                  the definition text caches removed before
//                                  each start
//   BM_DatabaseStagesWithCaches    the same stages with the caches in place
//
// Times are CPU time of the process (the plain read's CPU time includes its
// system calls), which other work on a shared machine disturbs less than the
// wall clock. Each stage benchmark has a counter per stage (its CPU
// milliseconds). At the end the two ratios, database stages over plain read,
// are printed, and each stage's share (with --benchmark_repetitions=N, of the
// least figures). The module and the starts are those of ModuleStarts.h.
#include "ModuleStarts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using UModuleStarts::Module;
using UModuleStarts::TFullModule;

// The stages timed here: from the stage after the fonts to the world root.
// Their counters, in the order of the stages.
struct TStageCounter {
    const char* Label;
    const char* Counter;
};
const std::vector<TStageCounter>& DatabaseStages() {
    static const std::vector<TStageCounter> stages{
        {"Terrains Definitions", "terrains"}, {"Areas", "areas"},           {"Theaters", "theaters"},
        {"Units Abilities", "abilities"},     {"Structures", "structures"}, {"Factions", "factions"},
        {"Doodads", "doodads"},               {"Regions & the Map", "map"}, {"Game World & attached DBs", "world"}};
    return stages;
}

void BM_PlainReadAndSplit(benchmark::State& state) {
    UModuleStarts::PlainReadAndSplitModule(state);
}
BENCHMARK(BM_PlainReadAndSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One start; the CPU seconds of its database stages become the iteration's
// time and are added to the stage counters.
void TimedStages(benchmark::State& state, std::vector<double>& stageSums) {
    const TFullModule::TTimes times = Module().Start();
    double total = 0;
    for (size_t i = 0; i < DatabaseStages().size(); ++i)
        for (const auto& stage : times.Stages)
            if (stage.Label == DatabaseStages()[i].Label) {
                stageSums[i] += stage.Cpu;
                total += stage.Cpu;
            }
    state.SetIterationTime(total);
}

void ReportStages(benchmark::State& state, const std::vector<double>& stageSums) {
    if (state.iterations() <= 0) return;
    for (size_t i = 0; i < stageSums.size(); ++i)
        state.counters[DatabaseStages()[i].Counter] = stageSums[i] * 1000 / double(state.iterations());
}

void BM_DatabaseStagesWithoutCaches(benchmark::State& state) {
    std::vector<double> sums(DatabaseStages().size());
    for (auto _ : state) {
        Module().RemoveCaches();
        TimedStages(state, sums);
    }
    ReportStages(state, sums);
}
BENCHMARK(BM_DatabaseStagesWithoutCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

void BM_DatabaseStagesWithCaches(benchmark::State& state) {
    Module().Start(); // writes the caches when they are missing
    std::vector<double> sums(DatabaseStages().size());
    for (auto _ : state)
        TimedStages(state, sums);
    ReportStages(state, sums);
}
BENCHMARK(BM_DatabaseStagesWithCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    UModuleStarts::TLeastTimes reporter;
    if (!UModuleStarts::RunBenchmarks(argc, argv, reporter)) return 1;
    const auto plain = reporter.CpuTimes.find("BM_PlainReadAndSplit");
    if (plain == reporter.CpuTimes.end() || plain->second <= 0) return 0;
    for (const char* name : {"BM_DatabaseStagesWithoutCaches", "BM_DatabaseStagesWithCaches"}) {
        // A manual time is the CPU time that the start measured.
        const auto stages = reporter.Times.find(name);
        if (stages == reporter.Times.end()) continue;
        std::printf("%s / BM_PlainReadAndSplit (CPU time): %.2f\n", name, stages->second / plain->second);
        for (const auto& stage : DatabaseStages()) {
            const auto found = reporter.Counters[name].find(stage.Counter);
            if (found != reporter.Counters[name].end())
                std::printf("    %-26s %7.1f ms  %.2f of the plain read\n", stage.Label, found->second,
                            found->second / plain->second);
        }
    }
    return 0;
}
