// The whole AI turn of the full-size game (bench/BenchSupport.h: 2,500
// regions, 20 factions, 3,000 stacks; "--size=F" makes the world F times as
// large): TAIEngine::Execute with two camps at war (the factions of even
// index against those of odd index), the player's faction with its order
// file and the 19 others played by the computer at level 2, FullDebug and
// UseZip off, the resource dump on, the logs in a temporary folder. Before
// each turn the world is read afresh from its host file and the computer's
// order files of the turn before are removed (not timed); the time is the
// hosting thread's CPU time. Every tenth stack of the computer's factions
// holds a saved Attack agenda for a land region 3 to 6 steps away, which the
// agenda application turns into a march (a path search each) before the
// stacks standing together merge. The counters give the shares of the steps
// (the factions' processes, their data analyses, their order files, the
// agenda application) in milliseconds per turn, the path searches of a turn
// and the stacks with a region agenda, and the wall-clock time.
#include "BenchSupport.h"

#include "ai/UAIAgenda.h"
#include "ai/UAIEngine.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct TAITurnBench {
    TAITurnBench() {
        TGameSim& game = Game.Game();
        BenchHostedGameFiles();
        USettings::FullDebug = false;
        USettings::Verbosity_AIAssets = true;
        USettings::AIActivated = true;
        USettings::AIDoTakeOver = true;
        USettings::AllAI = false;
        USettings::AIDiffLevel = 2;
        USettings::sysDeleteAILogs = false;
        USettings::rulNoOrderFileForAI = false;
        // Two camps at war.
        TFactions& factions = *game.Factions();
        for (int32_t i = 0; i < factions.Count(); ++i) {
            factions.Get(i)->AILevel = i == 0 ? 0 : 2;
            for (int32_t j = 0; j < factions.Count(); ++j)
                if (i != j)
                    game.RelationMatrix.SetValueByUID((i + j) % 2 == 1 ? -50 : 10, factions.Get(i)->UID,
                                                      factions.Get(j)->UID);
        }
        UPlatFiles::CreateDirs(Folder);
        UPlatFiles::CreateDirs(Logs);
        UGlobVar::LogsFolder = Logs;
        UGlobVar::AILogsFolder = Logs + "/AI/";
        UProfiler::LogFileNames[3] = Logs + "/!AILog.txt";
        game.GameFileName = Folder + "/Full size.hst";
        game.CurrentTurn = game.FirstTurn + 4;
        game.GameLoaded = true;
        GiveAttackAgendas(game);
        game.Serialize(&HostLines, nullptr);
        // The player's orders, as the player's save writes them.
        TFaction* player = factions.Get(0);
        game.CurrentFaction = player;
        std::vector<std::string> lines;
        player->OrdersMode = true;
        player->Serialize(&lines);
        player->OrdersMode = false;
        UPlatFiles::WriteFile(game.OrdersFileOf(*player), ZUProcUtils::JoinCRLF(lines));
        for (int32_t i = 1; i < factions.Count(); ++i) ComputerFiles.push_back(game.OrdersFileOf(*factions.Get(i)));
    }
    ~TAITurnBench() {
        UProfiler::FlushLog(3);
        UProfiler::LogFileNames[3].clear();
        UGlobVar::LogsFolder.clear();
        UGlobVar::AILogsFolder.clear();
        UPlatFiles::RemoveTree(Temp);
    }

    // Every tenth stack of the computer's factions: an Attack agenda for the
    // first land region 3 to 6 steps away (by the stack's place in the
    // list), valid for this turn and two more.
    void GiveAttackAgendas(TGameSim& game) {
        const TRegionDefs& defs = *URegionDefs::RegionDefs;
        TFactions& factions = *game.Factions();
        int32_t n = 0;
        for (int32_t f = 1; f < factions.Count(); ++f)
            for (int32_t g = 0; g < factions.Get(f)->Count(); ++g) {
                TGroup& stack = *factions.Get(f)->Get(g);
                if (n++ % 10 != 0) continue;
                const int32_t steps = 3 + (n / 10) % 4;
                TIntList inner, outer;
                defs.GetRegionsList(stack.StartSubSpace, inner, steps - 1, true, nullptr);
                defs.GetRegionsList(stack.StartSubSpace, outer, steps, true, nullptr);
                int32_t target = -1;
                for (int32_t r = 0; r < outer.Count() && target == -1; ++r)
                    if (defs.IsLandRegion(outer.GetValue(r)) && !inner.Contains(outer.GetValue(r), false))
                        target = outer.GetValue(r);
                if (target == -1) continue;
                TAIADesc desc;
                ClearAIADesc(desc);
                desc.OwnerUID = stack.UID;
                desc.Kind = 1;
                desc.Value = 300;
                desc.RegionUID = target;
                desc.Fitness = 80;
                desc.Lock = 100;
                desc.StartTurn = game.CurrentTurn;
                desc.EndTurn = game.CurrentTurn + 2;
                stack.Agendas.AddFromDesc(desc);
                ++AgendaStacks;
            }
    }

    // The world as the host file holds it, without the computer's files of
    // the turn before.
    bool Prepare() {
        for (const std::string& file : ComputerFiles) UPlatFiles::DeleteFile(file);
        TGameSim& game = Game.Game();
        std::vector<std::string> lines = HostLines;
        if (!game.UnSerialize(&lines)) return false;
        game.GameFileName = Folder + "/Full size.hst";
        game.CurrentFaction = game.Factions()->Get(0);
        return true;
    }

    TBenchGame Game;
    std::string Temp = UPlatFiles::CreateTempDir();
    std::string Folder = Temp + "/Full size";
    std::string Logs = Temp + "/Logs";
    std::vector<std::string> HostLines;
    std::vector<std::string> ComputerFiles;
    int64_t AgendaStacks = 0;
};

void BM_AITurn(benchmark::State& state) {
    TAITurnBench bench;
    TGameSim& game = bench.Game.Game();
    THost& host = *game.Host();
    TAIEngine& ai = *host.AIEngine;
    double process = 0, orders = 0, analysis = 0, execute = 0, agendas = 0, wall = 0;
    int64_t turns = 0, written = 0, searches = 0;
    bool ok = true;
    for (auto _ : state) {
        if (!bench.Prepare()) {
            state.SkipWithError("the host file does not read");
            break;
        }
        host.AIFactionCount = 0;
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadSeconds();
        const int64_t searched = ai.PathSearches;
        ok = ai.Execute() && ok;
        searches += ai.PathSearches - searched;
        const double spent = ThreadSeconds() - cpu;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(spent);
        execute += double(ai.StepMicros["TAIEngine.Execute"]) / 1000.0;
        process += double(ai.StepMicros["TAIEngine.Process - Main"]) / 1000.0;
        orders += double(ai.StepMicros["TAIEngine.WriteOrderFile"]) / 1000.0;
        analysis += double(ai.StepMicros["TAIEngine.InitAndDumpData"]) / 1000.0;
        agendas += double(ai.StepMicros["TAIEngine.ApplyAgenda"]) / 1000.0;
        ++turns;
        written = 0;
        for (const std::string& file : bench.ComputerFiles) written += UPlatFiles::FileExists(file) ? 1 : 0;
    }
    const double n = double(std::max<int64_t>(1, turns));
    state.counters["process_ms"] = process / n;
    state.counters["order_files_ms"] = orders / n;
    // The data analyses of the computer factions (part of the processes).
    state.counters["analysis_ms"] = analysis / n;
    state.counters["apply_agenda_ms"] = agendas / n;
    state.counters["path_searches"] = double(searches) / n;
    state.counters["region_agendas"] = double(bench.AgendaStacks);
    // The levels, the census and the resource dump: the rest of the passes.
    state.counters["levels_csv_ms"] = (execute - process) / n;
    state.counters["wall_ms"] = 1000.0 * wall / n;
    state.counters["order_files"] = double(written);
    state.counters["computer_factions"] = double(host.AIFactionCount);
    state.counters["stacks"] = double(bench.Game.Stacks());
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_AITurn)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

// "--size=F" runs the turn of a world F times the full size (0.5, 1 and 2
// are the sizes measured); the other arguments are the benchmark library's.
int main(int argc, char** argv) {
    return RunSizedBenchmarks(argc, argv);
}
