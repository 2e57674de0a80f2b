// One whole hosted turn of the full-size game (bench/BenchSupport.h: 2,500
// regions, 20 factions, 3,000 stacks, a third of them ordered to distant
// regions; "--size=F" makes the world F times as large): from THost::StartProcess on the loaded turn file of the first
// faction (the host file read, the AI step, the pre-turn rows) through one
// THost::MakeStep per day to the last day's post-turn sequence, which
// writes the backup, the host file and every faction's turn file and reads
// the player's new turn file back. Before each turn the game folder is
// emptied and the host file of the starting world and the order file of
// every faction written again (not timed): each order file is the faction's
// block written by the engine's writer, stored plain as the engine stores
// it with zip off, so that the intake merges every faction's orders. The
// counters give the shares of the pre-turn sequence, the first day (with
// its path planning), the other days, and the last call (its day, the
// post-turn sequence and the files).
#include "BenchSupport.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// FNV-1a over the text, folded to 32 bits so that a counter holds it exactly.
double TextHash(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return double(uint32_t(hash ^ (hash >> 32)));
}

struct THostTurnBench {
    THostTurnBench() {
        TGameSim& game = Game.Game();
        USettings::FocusDelay = 0;
        BenchHostedGameFiles();
        // Every third stack marches to a region half the full-size map away
        // (1,250 regions on, 25 rows of the generated grid: the same reach
        // on a larger map; half the map on a smaller one), ordered as a
        // player orders it: the destination set and its path planned at
        // once. A stack that finds no route there (its target lies across
        // water or in the mountains) takes the next region that it reaches.
        const int32_t regions = game.RegionCmns()->Count();
        const int32_t reach = std::min(FullSizeRegions / 2, regions / 2);
        int32_t n = 0;
        for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
            TFaction* faction = game.Factions()->Get(f);
            for (int32_t g = 0; g < faction->Count(); ++g, ++n) {
                if (n % 3 != 0) continue;
                TGroup* group = faction->GetGroup(g);
                const int32_t start = group->StartSubSpace;
                bool ordered = false;
                for (int32_t step = 0; step < MaxTargetTries && !ordered; ++step) {
                    const int32_t target = (start + reach + step) % regions;
                    if (target == start) continue;
                    group->SetPosGuard(true);
                    group->SetEndSubSpace(target);
                    group->SetPosGuard(false);
                    ordered = group->PathExists(target, true, false, true) && group->GetPathList().Count() > 1;
                }
                if (ordered) {
                    ++Ordered;
                } else {
                    group->SetPosGuard(true);
                    group->SetEndSubSpace(start);
                    group->SetPosGuard(false);
                    group->GetPathList().Clear();
                }
            }
        }
        game.GameLoaded = true;
        StartTurn = game.CurrentTurn;
        game.Serialize(&HostLines, nullptr);
        HostText = ZUProcUtils::JoinCRLF(HostLines);
        const std::string hostFile = Folder + "/Full size." + UGlobVar::ExtHost;
        std::vector<std::string> lines;
        for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
            TFaction* faction = game.Factions()->Get(f);
            faction->Serialize(&lines);
            Orders.push_back({Folder + "/" + THost::GetOrdersFileName(hostFile, faction->GetFactionFileID()),
                              ZUProcUtils::JoinCRLF(lines)});
        }
        PlayerFile = Folder + "/Full size~" + game.CurrentFaction->GetFactionFileID() + ".trn";
    }
    ~THostTurnBench() { UPlatFiles::RemoveTree(Temp); }

    // The game folder as a player's program leaves it before the turn.
    void Prepare() {
        UPlatFiles::RemoveTree(Folder);
        UPlatFiles::CreateDirs(Folder);
        UPlatFiles::WriteFile(Folder + "/Full size.hst", HostText);
        for (const auto& [file, text] : Orders) UPlatFiles::WriteFile(file, text);
        TGameSim& game = Game.Game();
        game.GameFileName = PlayerFile;
        game.GameFileMode = 2;
        game.GameLoaded = true;
        // The player's turn file of the starting turn, as the host file:
        // the host hosts no host file of another turn.
        game.CurrentTurn = StartTurn;
    }

    static constexpr int32_t MaxTargetTries = 64;
    static constexpr int32_t FullSizeRegions = 2500;
    TBenchGame Game;
    // The stacks ordered to march.
    int32_t Ordered = 0;
    // The folder made for the run, removed with everything in it.
    std::string Temp = UPlatFiles::CreateTempDir();
    std::string Folder = Temp + "/Full size";
    std::vector<std::string> HostLines;
    std::string HostText, PlayerFile;
    int32_t StartTurn = 0;
    // Every faction's order file and its text.
    std::vector<std::pair<std::string, std::string>> Orders;
};

THostTurnBench& Bench() {
    static THostTurnBench bench;
    return bench;
}

// With ENGINE_BENCH_KEEP_FILES set to a folder, the game folder as each turn
// left it is copied to "<folder>/turn<n>" (not timed), so that the files two
// builds write can be compared byte for byte.
void KeepGameFiles(const std::string& folder, int32_t turn) {
    const char* keep = std::getenv("ENGINE_BENCH_KEEP_FILES");
    if (!keep || !*keep) return;
    namespace fs = std::filesystem;
    const fs::path to = fs::path(keep) / ("turn" + std::to_string(turn));
    std::error_code error;
    fs::remove_all(to, error);
    fs::create_directories(to.parent_path(), error);
    fs::copy(folder, to, fs::copy_options::recursive, error);
    if (error) std::fprintf(stderr, "Could not copy %s to %s: %s\n", folder.c_str(), to.c_str(), error.message().c_str());
}

// The error lines of the run, shown when a turn fails.
std::vector<std::string> Faults;

void BM_HostTurn(benchmark::State& state) {
    THostTurnBench& bench = Bench();
    UProfiler::SetLogWatcher([](int32_t severity, int32_t, const std::string& line) {
        if (severity >= 2 && Faults.size() < 20) Faults.push_back(line);
    });
    THost& host = *bench.Game.Game().Host();
    double pre = 0, first = 0, others = 0, last = 0;
    // The first turn of the run apart from the later ones: it alone maps the
    // memory that the later turns reuse.
    double firstTurn = 0, laterTurns = 0;
    int32_t days = 0, turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare();
        state.ResumeTiming();
        const TClock::time_point start = TClock::now();
        if (!host.StartProcess()) {
            for (const std::string& line : Faults) std::fprintf(stderr, "%s\n", line.c_str());
            state.SkipWithError("the turn did not start");
            break;
        }
        TClock::time_point mark = TClock::now();
        pre += Seconds(start, mark);
        days = 0;
        bool ok = true;
        while (ok && host.Processing) {
            const bool lastDay = host.Day + 1 == UGlobProc::DaysPerTurn;
            ok = host.MakeStep();
            const TClock::time_point now = TClock::now();
            ++days;
            (days == 1 ? first : lastDay ? last : others) += Seconds(mark, now);
            mark = now;
        }
        if (!ok || bench.Game.Game().GameFileName != bench.PlayerFile) {
            for (const std::string& line : Faults) std::fprintf(stderr, "%s\n", line.c_str());
            state.SkipWithError("the turn did not complete");
            break;
        }
        (turns++ == 0 ? firstTurn : laterTurns) += Seconds(start, mark);
        state.PauseTiming();
        KeepGameFiles(bench.Folder, turns);
        state.ResumeTiming();
    }
    state.counters["first_turn_ms"] = 1000.0 * firstTurn;
    if (turns > 1) state.counters["later_turn_ms"] = 1000.0 * laterTurns / double(turns - 1);
    const double total = pre + first + others + last;
    if (total > 0) {
        state.counters["pre_turn_pct"] = 100.0 * pre / total;
        state.counters["first_day_pct"] = 100.0 * first / total;
        state.counters["other_days_pct"] = 100.0 * others / total;
        state.counters["last_day_and_files_pct"] = 100.0 * last / total;
    }
    UProfiler::SetLogWatcher(nullptr);
    // What the last turn wrote, for comparing builds: the host file and the
    // player's new turn file.
    std::string written;
    if (UPlatFiles::ReadFile(bench.Folder + "/Full size." + UGlobVar::ExtHost, written)) {
        state.counters["host_hash"] = TextHash(written);
        state.counters["host_kb"] = double(written.size()) / 1024;
    }
    if (UPlatFiles::ReadFile(bench.PlayerFile, written)) state.counters["turn_hash"] = TextHash(written);
    state.counters["days"] = days;
    state.counters["stacks"] = double(bench.Game.Stacks());
    state.counters["ordered"] = bench.Ordered;
}
BENCHMARK(BM_HostTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// "--size=F" hosts the turn of a world F times the full size (regions and
// stacks; 0.5, 1, 2 and 4 are the sizes measured); the other arguments are
// the benchmark library's.
int main(int argc, char** argv) {
    return RunSizedBenchmarks(argc, argv);
}
