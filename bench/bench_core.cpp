// Speed of the routines every loader calls for each value it reads.
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"

#include <benchmark/benchmark.h>

static void BM_GetIntFieldOfAColourList(benchmark::State& state) {
    const std::string text = "200|10|30|255|17|-4|99|1000|";
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t n = 1; n <= 8; ++n) sum += ZUProcUtils::GetIntField(text, n, '|', 0, 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetIntFieldOfAColourList);

static void BM_WriteLogBufferedReport(benchmark::State& state) {
    // No file name: lines stay in the buffer, so only formatting is measured.
    UProfiler::LogBatch = 1 << 30;
    for (auto _ : state) {
        UProfiler::WriteLog({"TBench.Report:", "value", 42, 2.5}, 0);
        if (UProfiler::PendingLines(0) > 10000) UProfiler::CloseLogs();
    }
    UProfiler::CloseLogs();
}
BENCHMARK(BM_WriteLogBufferedReport);

BENCHMARK_MAIN();
