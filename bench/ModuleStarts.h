// Shared by the benchmarks that set the program's start-up against the plain
// reading of its module: the module's files read and split with plain system
// calls, and timed starts of the program on it.
//
// The module is the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set, else one written by tools/gen_module.py
// into a temporary folder (its region cache lies outside GameData, so the
// starts read the region files). The caches and logs that the starts write
// into it are removed at the end (every ".Cached" file of its GameData
// folder: name only a module that the generator wrote).
#pragma once

#include "BenchSupport.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "shell/UMain.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace UModuleStarts {

// Every file under the folder, with plain system calls; in the module root
// (root true) the logs folder, which the starts write, is left out.
inline void PlainFiles(const std::string& folder, bool root, std::vector<std::string>& files) {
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

// What a plain read of files gave.
struct TPlainRead {
    int64_t Bytes = 0;
    int64_t Lines = 0;
};

// Opens each file, takes its size from the handle, reads it whole into the
// one buffer and splits it into line views at CR LF, CR or LF: the least any
// loader of these files has to do.
inline TPlainRead PlainReadAndSplit(const std::vector<std::string>& paths) {
    TPlainRead result;
    std::string buffer;
    std::vector<std::string_view> lines;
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
        result.Lines += int64_t(lines.size());
        result.Bytes += int64_t(buffer.size());
    }
    return result;
}

// The generated full-size module and timed starts of the program on it.
class TFullModule {
public:
    TFullModule() : FRoot(FFolder.Root()) { RemoveCaches(); }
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

    // The seconds of one start, wall clock and CPU time of the process (the
    // steadier figure on a machine that other work loads): up to the end of
    // the start-up (the main log's "Global Load Time:" line, the start-up
    // time the program reports itself), of the whole run, which then frees
    // the world again, and of each timed stage of the start-up, from the line
    // of the stage before (or the start) to its own line, in their order.
    struct TStage {
        std::string Label;
        double Real = 0, Cpu = 0;
    };
    struct TTimes {
        double StartUp = 0, StartUpCpu = 0;
        double Whole = 0;
        std::vector<TStage> Stages;
    };
    TTimes Start() const {
        UPlatApp::SetCommandLine({"MODPATH", FRoot});
        TTimes times;
        const TClock::time_point begin = TClock::now();
        const double beginCpu = CpuSeconds();
        TClock::time_point loaded{}, last = begin;
        double loadedCpu = 0, lastCpu = beginCpu;
        UProfiler::SetLogWatcher([&](int32_t, int32_t channel, const std::string& line) {
            if (channel != 0) return;
            const TClock::time_point now = TClock::now();
            const double nowCpu = CpuSeconds();
            if (line.find("Global Load Time:") != std::string::npos) {
                loaded = now;
                loadedCpu = nowCpu;
                return;
            }
            std::string label;
            if (!StageLabel(line, label)) return;
            times.Stages.push_back({label, Seconds(now - last), nowCpu - lastCpu});
            last = now;
            lastCpu = nowCpu;
        });
        // The start opens the program's window off-screen unless a video
        // driver is named; the window is closed again at once.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const int code = UMain::RunStartup();
        UMain::CloseApplication();
        const TClock::time_point end = TClock::now();
        UProfiler::SetLogWatcher(nullptr);
        if (code != 0 || loaded == TClock::time_point{}) {
            std::fprintf(stderr, "The module did not start clean: see %s/Logs\n", FRoot.c_str());
            std::abort();
        }
        times.StartUp = Seconds(loaded - begin);
        times.StartUpCpu = loadedCpu - beginCpu;
        times.Whole = Seconds(end - begin);
        return times;
    }

    // The timed stages of the start-up, as their log lines name them.
    static const std::vector<std::string>& StageLabels() {
        static const std::vector<std::string> labels{
            "LocalStrings & Settings", "Cursors", "DirectX Initializations", "Fonts", "Terrains Definitions",
            "Areas", "Theaters", "Units Abilities", "Structures", "Factions", "Media Librarian", "Doodads",
            "Regions & the Map", "Frontends Initializations", "Game World & attached DBs"};
        return labels;
    }

    // True when the log line is that of a timed stage ("<label> <ms> ms" at
    // its end), with the stage's label.
    static bool StageLabel(std::string_view line, std::string& label) {
        if (line.size() < 4 || line.substr(line.size() - 3) != " ms") return false;
        std::string_view rest = line.substr(0, line.size() - 3);
        while (!rest.empty() && (std::isdigit(static_cast<unsigned char>(rest.back())) || rest.back() == '.'))
            rest.remove_suffix(1);
        if (rest.empty() || rest.back() != ' ') return false;
        rest.remove_suffix(1);
        for (const auto& known : StageLabels()) {
            if (rest.size() < known.size() || rest.substr(rest.size() - known.size()) != known) continue;
            const size_t before = rest.size() - known.size();
            if (before > 0 && rest[before - 1] != ' ') continue;
            label = known;
            return true;
        }
        return false;
    }

private:
    using TClock = std::chrono::steady_clock;
    static double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }
    static double CpuSeconds() {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    TGeneratedFolder FFolder;
    std::string FRoot;
};

// Keeps, for each benchmark, the real and the CPU time per iteration and the
// value of each counter as they are reported; with repetitions
// (--benchmark_repetitions=N), the least of each, which other work on the
// machine disturbs least.
class TLeastTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const std::string& name = run.run_name.function_name;
            KeepLeast(Times, name, run.GetAdjustedRealTime());
            KeepLeast(CpuTimes, name, run.GetAdjustedCPUTime());
            for (const auto& [counter, value] : run.counters)
                KeepLeast(Counters[name], counter, value.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;    // milliseconds (in the benchmarks' unit)
    std::map<std::string, double> CpuTimes; // milliseconds
    std::map<std::string, std::map<std::string, double>> Counters;

private:
    static void KeepLeast(std::map<std::string, double>& kept, const std::string& name, double value) {
        const auto found = kept.find(name);
        if (found == kept.end() || value < found->second) kept[name] = value;
    }
};

inline const TFullModule& Module() {
    static TFullModule module;
    return module;
}

// The body of the plain read benchmark: every file of the module (its logs
// left out) read and split, per iteration.
inline void PlainReadAndSplitModule(benchmark::State& state) {
    const std::string& root = Module().Root();
    int64_t bytes = 0, files = 0;
    for (auto _ : state) {
        std::vector<std::string> paths;
        PlainFiles(root, true, paths);
        const TPlainRead read = PlainReadAndSplit(paths);
        benchmark::DoNotOptimize(read.Lines);
        bytes += read.Bytes;
        files = int64_t(paths.size());
    }
    state.counters["files"] = double(files);
    state.SetBytesProcessed(bytes);
}

// Runs the benchmarks that the command line selects into the reporter; false
// when the command line holds an argument that is not the benchmark
// library's.
inline bool RunBenchmarks(int argc, char** argv, TLeastTimes& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace UModuleStarts
