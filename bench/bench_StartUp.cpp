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
// counter whole_ms and has ratios of its own.
//
// The module is the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set, else one written by tools/gen_module.py
// into a temporary folder (its region cache lies outside GameData, so the
// starts read the region files). The caches and logs that the starts write
// into it are removed at the end (every ".Cached" file of its GameData
// folder: name only a module that the generator wrote).
#include "BenchSupport.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "shell/UMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every file under the folder, with plain system calls; the logs folder of
// the module root, which the starts write, is left out.
void PlainFiles(const std::string& folder, bool root, std::vector<std::string>& files) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        if (e->d_type == DT_DIR) {
            if (!(root && name == "Logs")) PlainFiles(path, false, files);
        } else if (e->d_type == DT_REG) {
            files.push_back(path);
        }
    }
    ::closedir(dir);
}

class TFullModule {
public:
    TFullModule() : FRoot(FFolder.Root()) {
        RemoveCaches();
    }
    ~TFullModule() {
        RemoveCaches();
        UPlatFiles::RemoveTree(FRoot + "/Logs");
    }
    TFullModule(const TFullModule&) = delete;
    TFullModule& operator=(const TFullModule&) = delete;

    const std::string& Root() const { return FRoot; }

    // The definition text caches: the ".Cached" files of the game data, which
    // the generator writes none of.
    void RemoveCaches() const {
        std::vector<std::string> files;
        PlainFiles(FRoot + "/GameData", false, files);
        for (const auto& file : files)
            if (file.size() > 7 && file.compare(file.size() - 7, 7, ".Cached") == 0) UPlatFiles::DeleteFile(file);
    }

    // The seconds of one start: up to the end of the start-up (the main
    // log's "Global Load Time:" line, the start-up time the program reports
    // itself) and of the whole run, which then frees the world again.
    struct TTimes {
        double StartUp = 0;
        double Whole = 0;
    };
    TTimes Start() const {
        using TClock = std::chrono::steady_clock;
        UPlatApp::SetCommandLine({"MODPATH", FRoot});
        const TClock::time_point begin = TClock::now();
        TClock::time_point loaded{};
        UProfiler::SetLogWatcher([&loaded](int32_t, int32_t channel, const std::string& line) {
            if (channel == 0 && line.find("Global Load Time:") != std::string::npos) loaded = TClock::now();
        });
        const int code = UMain::RunStartup();
        const TClock::time_point end = TClock::now();
        UProfiler::SetLogWatcher(nullptr);
        if (code != 0 || loaded == TClock::time_point{}) {
            std::fprintf(stderr, "The module did not start clean: see %s/Logs\n", FRoot.c_str());
            std::abort();
        }
        return {std::chrono::duration<double>(loaded - begin).count(),
                std::chrono::duration<double>(end - begin).count()};
    }

private:
    TGeneratedFolder FFolder;
    std::string FRoot;
};

const TFullModule& Module() {
    static TFullModule module;
    return module;
}

void BM_PlainReadAndSplit(benchmark::State& state) {
    const std::string& root = Module().Root();
    std::string buffer;
    std::vector<std::string_view> lines;
    int64_t bytes = 0, files = 0;
    for (auto _ : state) {
        std::vector<std::string> paths;
        PlainFiles(root, true, paths);
        size_t count = 0;
        for (const auto& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat st {};
            ::fstat(fd, &st);
            buffer.resize(size_t(st.st_size));
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            ::close(fd);
            buffer.resize(got > 0 ? size_t(got) : 0);
            lines.clear();
            size_t start = 0;
            for (size_t i = 0; i < buffer.size(); ++i) {
                if (buffer[i] != '\r' && buffer[i] != '\n') continue;
                lines.emplace_back(buffer.data() + start, i - start);
                if (buffer[i] == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n') ++i;
                start = i + 1;
            }
            if (start < buffer.size()) lines.emplace_back(buffer.data() + start, buffer.size() - start);
            count += lines.size();
            bytes += int64_t(buffer.size());
        }
        files = int64_t(paths.size());
        benchmark::DoNotOptimize(count);
    }
    state.counters["files"] = double(files);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PlainReadAndSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The time of a start is that of its start-up; the whole run, with the
// freeing of the world at its end, is the counter "whole_ms".
void TimedStart(benchmark::State& state, double& whole) {
    const TFullModule::TTimes times = Module().Start();
    state.SetIterationTime(times.StartUp);
    whole += times.Whole;
}

void ReportWhole(benchmark::State& state, double whole) {
    if (state.iterations() > 0) state.counters["whole_ms"] = whole * 1000 / double(state.iterations());
}

void BM_StartUpWithoutCaches(benchmark::State& state) {
    double whole = 0;
    for (auto _ : state) {
        Module().RemoveCaches();
        TimedStart(state, whole);
    }
    ReportWhole(state, whole);
}
BENCHMARK(BM_StartUpWithoutCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

void BM_StartUpWithCaches(benchmark::State& state) {
    Module().Start(); // writes the caches when they are missing
    double whole = 0;
    for (auto _ : state)
        TimedStart(state, whole);
    ReportWhole(state, whole);
}
BENCHMARK(BM_StartUpWithCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

// Keeps the real time per iteration of each benchmark as it is reported;
// with repetitions (--benchmark_repetitions=N), the least of them, which
// other work on the machine disturbs least.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const std::string& name = run.run_name.function_name;
            const auto kept = Times.find(name);
            if (kept == Times.end() || run.GetAdjustedRealTime() < kept->second)
                Times[name] = run.GetAdjustedRealTime();
            const auto whole = run.counters.find("whole_ms");
            if (whole == run.counters.end()) continue;
            const auto keptWhole = WholeTimes.find(name);
            if (keptWhole == WholeTimes.end() || whole->second.value < keptWhole->second)
                WholeTimes[name] = whole->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;      // milliseconds
    std::map<std::string, double> WholeTimes; // milliseconds of the whole run
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto plain = reporter.Times.find("BM_PlainReadAndSplit");
    if (plain == reporter.Times.end() || plain->second <= 0) return 0;
    for (const char* name : {"BM_StartUpWithoutCaches", "BM_StartUpWithCaches"}) {
        const auto start = reporter.Times.find(name);
        if (start != reporter.Times.end())
            std::printf("%s / BM_PlainReadAndSplit: %.2f\n", name, start->second / plain->second);
        const auto whole = reporter.WholeTimes.find(name);
        if (whole != reporter.WholeTimes.end())
            std::printf("%s whole run (world freed again) / BM_PlainReadAndSplit: %.2f\n", name,
                        whole->second / plain->second);
    }
    return 0;
}
