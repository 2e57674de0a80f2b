// The start of a turn on the full-size game (bench/BenchSupport.h: 2,500
// regions, 20 factions, 3,000 stacks): THost::StartProcess from the turn file
// of the first faction, reading the zipped host file and the zipped order
// file of every faction, through the pre-turn rows, up to the day counter 0.
// The host file is the world written by the game file writer, each order
// file the faction's block written on the turn, both stored as the engine
// stores them ("<name>.tmp" moved into the password-protected archive).
//
// The reads are also timed on their own: the host file unpacked and the
// world read from it (BM_HostFileRead), and the order files of all factions
// read into the order factions (BM_OrderFilesRead). The settings are the
// engine's defaults: with the AI on, the turn reads the world from the host
// file twice (before and after the AI step).
#include "BenchSupport.h"

#include "core/UGlobVar.h"
#include "core/ULineView.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

bool WriteZipped(const std::vector<std::string>& lines, const std::string& file) {
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) text.append(line).append("\r\n");
    const std::string tmp = file.substr(0, file.rfind('.')) + ".tmp";
    UPlatFiles::DeleteFile(file);
    return UPlatFiles::WriteFile(tmp, text) && UZulZip::AddToZip(tmp, file, UZulZip::ArchivePassword(), false);
}

struct TPreTurnBench {
    TBenchGame Game;
    std::string Folder = UPlatFiles::CreateTempDir();
    std::string TurnFile, HostFile;
    bool Ready = false;

    TPreTurnBench() {
        if (UGlobVar::ExtHost.empty()) UGlobVar::ExtHost = "hst";
        if (UGlobVar::ExtTurn.empty()) UGlobVar::ExtTurn = "trn";
        if (UGlobVar::ExtOrders.empty()) UGlobVar::ExtOrders = "ord";
        // The generated factions name no file identifier: each takes its tag,
        // so that every faction has an order file of its own.
        TFactionDefs& defs = *UFactionDef::FactionDefs;
        for (int32_t i = 0; i < defs.Count(); ++i)
            if (defs.Item(i)->FactionFileID.empty()) defs.Item(i)->FactionFileID = defs.Item(i)->FactionTag;
        TGameSim& game = Game.Game();
        TFactions& factions = *game.Factions();
        HostFile = Folder + "/Full size." + UGlobVar::ExtHost;
        TurnFile = Folder + "/" + THost::GetTurnFileName(HostFile, factions.Get(0)->GetFactionFileID());
        std::vector<std::string> lines;
        Ready = game.Serialize(&lines, nullptr) && WriteZipped(lines, HostFile);
        for (int32_t i = 0; Ready && i < factions.Count(); ++i) {
            TFaction* faction = factions.Get(i);
            Ready = faction->Serialize(&lines) &&
                    WriteZipped(lines, Folder + "/" + THost::GetOrdersFileName(HostFile, faction->GetFactionFileID()));
        }
    }
    ~TPreTurnBench() { UPlatFiles::RemoveTree(Folder); }

    // The world as a player's program leaves it after loading its turn file.
    void AtTurnFile() {
        TGameSim& game = Game.Game();
        game.GameFileName = TurnFile;
        game.GameFileMode = 2;
        game.GameLoaded = true;
    }
};

TPreTurnBench& Bench() {
    static TPreTurnBench bench;
    return bench;
}

void BM_PreTurn(benchmark::State& state) {
    TPreTurnBench& bench = Bench();
    if (!bench.Ready) state.SkipWithError("files not written");
    THost& host = *bench.Game.Game().Host();
    for (auto _ : state) {
        bench.AtTurnFile();
        if (!host.StartProcess()) state.SkipWithError("hosting aborted");
    }
    state.counters["day"] = double(host.Day);
    state.counters["order_factions"] = double(host.OrderFactions->Count());
    state.counters["host_kb"] = double(UPlatFiles::FileSize(bench.HostFile)) / 1024.0;
}
BENCHMARK(BM_PreTurn)->Unit(benchmark::kMillisecond);

void BM_HostFileRead(benchmark::State& state) {
    TPreTurnBench& bench = Bench();
    TGameSim& game = bench.Game.Game();
    TTextLines lines;
    TTagLines tags; // made while the text is split, as the host's own read does
    for (auto _ : state) {
        THost::LoadGameFile(bench.HostFile, lines, tags);
        if (!game.UnSerialize(&lines, &tags)) state.SkipWithError("host file not read");
    }
}
BENCHMARK(BM_HostFileRead)->Unit(benchmark::kMillisecond);

void BM_OrderFilesRead(benchmark::State& state) {
    TPreTurnBench& bench = Bench();
    TGameSim& game = bench.Game.Game();
    THost& host = *game.Host();
    std::vector<std::string> lines;
    THost::LoadGameFile(bench.HostFile, lines);
    game.UnSerialize(&lines);
    game.GameFileName = bench.HostFile;
    for (auto _ : state) {
        host.OrderFactions->Clear();
        host.ReadOrderFiles();
    }
    state.counters["order_factions"] = double(host.OrderFactions->Count());
}
BENCHMARK(BM_OrderFilesRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
