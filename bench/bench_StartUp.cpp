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
// (with --benchmark_repetitions=N, of the least time of each benchmark).
//
// The module is the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set, else one written by tools/gen_module.py
// into a temporary folder (its region cache lies outside GameData, so the
// starts read the region files). The caches and logs that the starts write
// into it are removed at the end (every ".Cached" file of its GameData
// folder: name only a module that the generator wrote).
#include "BenchSupport.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "shell/UMain.h"

#include <benchmark/benchmark.h>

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

    void Start() const {
        UPlatApp::SetCommandLine({"MODPATH", FRoot});
        if (UMain::RunStartup() != 0) {
            std::fprintf(stderr, "The module did not start clean: see %s/Logs\n", FRoot.c_str());
            std::abort();
        }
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

void BM_StartUpWithoutCaches(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Module().RemoveCaches();
        state.ResumeTiming();
        Module().Start();
    }
}
BENCHMARK(BM_StartUpWithoutCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StartUpWithCaches(benchmark::State& state) {
    Module().Start(); // writes the caches when they are missing
    for (auto _ : state)
        Module().Start();
}
BENCHMARK(BM_StartUpWithCaches)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps the real time per iteration of each benchmark as it is reported;
// with repetitions (--benchmark_repetitions=N), the least of them, which
// other work on the machine disturbs least.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const auto kept = Times.find(run.run_name.function_name);
            if (kept == Times.end() || run.GetAdjustedRealTime() < kept->second)
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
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
    }
    return 0;
}
