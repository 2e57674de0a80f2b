// The full-size game (bench/BenchSupport.h: 2,500 regions, 20 factions,
// 3,000 stacks, every region record and structure) saved as a zipped game
// file and loaded again: the world written into lines, the text stored as
// "<name>.tmp" and moved into the password-protected archive; the archive
// read and unpacked into lines and the world read from them. The counter
// file_kb is the archive's size.
//
// The steps are also timed one by one: writing the world into lines and one
// text (Serialize), storing and zipping that text (Zip), reading and
// unpacking the archive (Unzip), cutting the text into lines (SplitLines) and
// reading the world from them (UnSerialize). The archive's data are packed
// on several threads, so BM_SaveZipped and BM_Zip run a second time with the
// CPU time of every thread (process_time). The counter text_hash is a hash
// of the saved text and loaded_hash one of the text saved after a load, to
// compare the files of two builds. The save benchmarks save the world as
// built; the load benchmarks read the file saved from it. When
// ENGINE_BENCH_SAVE_TEXT names a file, the load benchmark writes the built
// world's text there and the text saved after its load beside it
// (".loaded").
#include "BenchSupport.h"

#include "core/UGlobProc.h"
#include "core/ULineView.h"
#include "core/ULineWriter.h"
#include "core/UZulZip.h"
#include "platform/UPlatFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool SaveText(TGameSim& game, std::string& text) {
    TLineWriter out;
    game.Serialize(out, nullptr);
    text = out.TakeText();
    return true;
}

bool ZipText(const std::string& text, const std::string& archive) {
    const std::string tmp = archive.substr(0, archive.rfind('.')) + ".tmp";
    UPlatFiles::DeleteFile(archive);
    return UZulZip::SaveTextToZip(tmp, text, archive, UZulZip::ArchivePassword(), false);
}

bool SaveZipped(TGameSim& game, const std::string& archive) {
    std::string text;
    return SaveText(game, text) && ZipText(text, archive);
}

bool LoadZipped(TGameSim& game, const std::string& archive) {
    TTextLines lines;
    TTagLines tags; // made while the text is split, as the game's own loads do
    UGlobProc::LoadTextFile(archive, lines, tags);
    return game.UnSerialize(&lines, &tags);
}

// FNV-1a over the text, folded to 32 bits so that a counter holds it exactly.
double TextHash(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return double(uint32_t(hash ^ (hash >> 32)));
}

// The built world and its file, saved once when the first benchmark starts:
// the load benchmarks read this file, whatever the save benchmarks left.
struct TGameFileBench {
    TBenchGame Game;
    std::string Folder = UPlatFiles::CreateTempDir();
    std::string Archive = Folder + "/Full size.hst";
    std::string Built = Folder + "/Built.hst";
    std::string BuiltText;
    TGameFileBench() {
        SaveText(Game.Game(), BuiltText);
        ZipText(BuiltText, Built);
    }
    ~TGameFileBench() { UPlatFiles::RemoveTree(Folder); }
};

TGameFileBench& Bench() {
    static TGameFileBench bench;
    return bench;
}

// ---- Save: the world as built --------------------------------------------------

void BM_SaveZipped(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    for (auto _ : state)
        if (!SaveZipped(bench.Game.Game(), bench.Archive)) state.SkipWithError("save failed");
    state.counters["file_kb"] = double(UPlatFiles::FileSize(bench.Archive)) / 1024.0;
    state.counters["stacks"] = double(bench.Game.Stacks());
}
BENCHMARK(BM_SaveZipped)->Unit(benchmark::kMillisecond);
// The same with the CPU time of every thread: the archive's data are packed
// on several threads.
BENCHMARK(BM_SaveZipped)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Serialize(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    std::string text;
    for (auto _ : state)
        if (!SaveText(bench.Game.Game(), text)) state.SkipWithError("serialize failed");
    state.counters["text_kb"] = double(text.size()) / 1024.0;
    state.counters["text_hash"] = TextHash(text);
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);

void BM_Zip(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    for (auto _ : state)
        if (!ZipText(bench.BuiltText, bench.Archive)) state.SkipWithError("zip failed");
}
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- Load: the file of the built world -----------------------------------------

void BM_LoadZipped(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    for (auto _ : state)
        if (!LoadZipped(bench.Game.Game(), bench.Built)) state.SkipWithError("load failed");
    std::string after;
    SaveText(bench.Game.Game(), after);
    if (const char* path = std::getenv("ENGINE_BENCH_SAVE_TEXT")) {
        UPlatFiles::WriteFile(path, bench.BuiltText);
        UPlatFiles::WriteFile(std::string(path) + ".loaded", after);
    }
    state.counters["loaded_hash"] = TextHash(after);
    state.counters["stacks"] = double(bench.Game.Stacks());
}
BENCHMARK(BM_LoadZipped)->Unit(benchmark::kMillisecond);

void BM_Unzip(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    std::string text;
    for (auto _ : state) UGlobProc::ReadTextFile(bench.Built, text);
}
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    for (auto _ : state) benchmark::DoNotOptimize(UPlatFiles::SplitLines(bench.BuiltText));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

void BM_UnSerialize(benchmark::State& state) {
    TGameFileBench& bench = Bench();
    const std::vector<std::string> saved = UPlatFiles::SplitLines(bench.BuiltText);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = saved;
        state.ResumeTiming();
        if (!bench.Game.Game().UnSerialize(&lines)) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_UnSerialize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
