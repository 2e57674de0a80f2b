// The program's start-up on a full-size module against plain reading of the
// module's files, in one run:
//
//   BM_PlainReadAndSplit      every file of the module opened, read whole and
//                             split into lines with plain system calls
//   BM_StartUpWithoutCaches   the start-up (settings, fonts, the definition
//                             databases, the map, the world root) with the
//                             definition text caches removed before each start
//   BM_StartUpWithCaches      the same start-up with the caches in place
//
// and the two ratios, start-up time over plain read time, printed at the end
// (with --benchmark_repetitions=N, of the least time of each benchmark). A
// start is timed up to the end of its start-up, the main log's "Global Load
// Time:" line; the whole run, which then frees every database again, is the
// counter whole_ms and has ratios of its own; the CPU time of the start-up,
// which other work on a shared machine disturbs less, is the counter cpu_ms,
// set against the plain read's CPU time (its system calls included).
//
// The module and the starts are those of ModuleStarts.h.
#include "ModuleStarts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using UModuleStarts::Module;
using UModuleStarts::TFullModule;

void BM_PlainReadAndSplit(benchmark::State& state) {
    UModuleStarts::PlainReadAndSplitModule(state);
}
BENCHMARK(BM_PlainReadAndSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The time of a start is that of its start-up; the whole run, with the
// freeing of the world at its end, is the counter "whole_ms", the CPU time of
// the start-up the counter "cpu_ms".
struct TSums {
    double Whole = 0, Cpu = 0;
};

void TimedStart(benchmark::State& state, TSums& sums) {
    const TFullModule::TTimes times = Module().Start();
    state.SetIterationTime(times.StartUp);
    sums.Whole += times.Whole;
    sums.Cpu += times.StartUpCpu;
}

void ReportSums(benchmark::State& state, const TSums& sums) {
    if (state.iterations() <= 0) return;
    state.counters["whole_ms"] = sums.Whole * 1000 / double(state.iterations());
    state.counters["cpu_ms"] = sums.Cpu * 1000 / double(state.iterations());
}

void BM_StartUpWithoutCaches(benchmark::State& state) {
    TSums sums;
    for (auto _ : state) {
        Module().RemoveCaches();
        TimedStart(state, sums);
    }
    ReportSums(state, sums);
}
BENCHMARK(BM_StartUpWithoutCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

void BM_StartUpWithCaches(benchmark::State& state) {
    Module().Start(); // writes the caches when they are missing
    TSums sums;
    for (auto _ : state)
        TimedStart(state, sums);
    ReportSums(state, sums);
}
BENCHMARK(BM_StartUpWithCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    UModuleStarts::TLeastTimes reporter;
    if (!UModuleStarts::RunBenchmarks(argc, argv, reporter)) return 1;
    const auto plain = reporter.Times.find("BM_PlainReadAndSplit");
    if (plain == reporter.Times.end() || plain->second <= 0) return 0;
    for (const char* name : {"BM_StartUpWithoutCaches", "BM_StartUpWithCaches"}) {
        const auto start = reporter.Times.find(name);
        if (start != reporter.Times.end())
            std::printf("%s / BM_PlainReadAndSplit: %.2f\n", name, start->second / plain->second);
        const auto whole = reporter.Counters[name].find("whole_ms");
        if (whole != reporter.Counters[name].end())
            std::printf("%s whole run (world freed again) / BM_PlainReadAndSplit: %.2f\n", name,
                        whole->second / plain->second);
        const auto cpu = reporter.Counters[name].find("cpu_ms");
        const auto plainCpu = reporter.CpuTimes.find("BM_PlainReadAndSplit");
        if (cpu != reporter.Counters[name].end() && plainCpu->second > 0)
            std::printf("%s / BM_PlainReadAndSplit in CPU time: %.2f\n", name, cpu->second / plainCpu->second);
    }
    return 0;
}
