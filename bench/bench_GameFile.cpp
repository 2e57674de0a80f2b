// The full-size game (bench/BenchSupport.h: 2,500 regions, 20 factions,
// 3,000 stacks, every region record and structure) saved as a zipped game
// file and loaded again: the world written into lines, the text stored as
// "<name>.tmp" and moved into the password-protected archive; the archive
// read and unpacked into lines and the world read from them. The counter
// file_kb is the archive's size.
#include "BenchSupport.h"

#include "core/UGlobProc.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

bool SaveZipped(TGameSim& game, const std::string& archive) {
    std::vector<std::string> lines;
    if (!game.Serialize(&lines, nullptr)) return false;
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    const std::string tmp = archive.substr(0, archive.rfind('.')) + ".tmp";
    UPlatFiles::DeleteFile(archive);
    return UPlatFiles::WriteFile(tmp, text) && UZulZip::AddToZip(tmp, archive, UZulZip::ArchivePassword(), false);
}

bool LoadZipped(TGameSim& game, const std::string& archive) {
    std::vector<std::string> lines;
    UGlobProc::LoadTextFile(archive, lines);
    return game.UnSerialize(&lines);
}

struct TGameFileBench {
    TBenchGame Game;
    std::string Folder = UPlatFiles::CreateTempDir();
    std::string Archive = Folder + "/Full size.hst";
    ~TGameFileBench() { UPlatFiles::RemoveTree(Folder); }
};

TGameFileBench& Bench() {
    static TGameFileBench bench;
    return bench;
}

void BM_SaveZipped(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    for (auto _ : state)
        if (!SaveZipped(bench.Game.Game(), bench.Archive)) state.SkipWithError("save failed");
    state.counters["file_kb"] = double(UPlatFiles::FileSize(bench.Archive)) / 1024.0;
    state.counters["stacks"] = double(bench.Game.Stacks());
}
BENCHMARK(BM_SaveZipped)->Unit(benchmark::kMillisecond);

void BM_LoadZipped(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    if (!SaveZipped(bench.Game.Game(), bench.Archive)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!LoadZipped(bench.Game.Game(), bench.Archive)) state.SkipWithError("load failed");
    state.counters["stacks"] = double(bench.Game.Stacks());
}
BENCHMARK(BM_LoadZipped)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
