// Loading a definition database against reading its files' bytes.
//
// Loading must stay linear in the size of the data: per file, the frame and
// the database's own keys should cost a small multiple of reading the file.
// Each benchmark reports "per_file" (seconds per file); compare
// BM_LoadAbilities and BM_LoadTerrains with the BM_ReadBytes of the same
// generated folder of 2,000 definition files.
#include "core/UFileParser.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatFiles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Both the number of files written to each folder and the divisor of the per-file figure, so the
// two cannot drift apart.
constexpr int FileCount = 2000;

// The numeric fields derive from uid, so the files differ but each run generates the same data.
// For uid 1999, Kind is 19 and Family is 99.
std::string AbilityText(int uid) {
    std::string text = "// generated ability\r\nUID = " + std::to_string(uid) + "\r\nName = Ability " +
                       std::to_string(uid) + "\r\nKind = " + std::to_string(uid % 30) +
                       "\r\nLevel = 2\r\nFamily = " + std::to_string(uid % 100) +
                       "\r\nAppliance = GROUP\r\nText = A generated ability for the benchmark.\r\n"
                       "ImageID = Ability.bmp\r\nColor = 200|100|50|255\r\n";
    // Values stay within 0 to 96: uid 50 gives Param3 = 150 % 97 = 53. Param0 is 0 in every file,
    // since p is 0.
    for (int p = 0; p < 8; ++p)
        text += "Param" + std::to_string(p) + " = " + std::to_string(p * uid % 97) + "\r\n";
    text += "ListParams0 = 1|5|7|9\r\nStrParam0 = Generated\r\nEffectivity = 80\r\nArea = 3\r\n";
    return text;
}

std::string TerrainText(int uid) {
    static const char* const tags[5] = {"Fair", "Mud", "Snow", "HarshWeather", "VHarshWeather"};
    // Only terrain 0 carries the beach and fort flags; the other files leave both keys out.
    std::string text = "// generated terrain\r\nUID = " + std::to_string(uid) + "\r\nName = Terrain " +
                       std::to_string(uid) + "\r\nKind = 0\r\nColor = 100|150|100|255\r\n" +
                       (uid == 0 ? "IsBeach = 1\r\nIsFort = 1\r\n" : "");
    // One section per weather tag, with the same keys repeated inside each, so a key is told apart
    // only by the section around it.
    for (int w = 0; w < 5; ++w) {
        text += std::string("{") + tags[w] + "}\r\n";
        // The bound must not exceed the length of MoveTypeKeys. Costs cycle through 1 to 4: w = 4
        // and m = 13 give 1 + 17 % 4 = 2.
        for (int m = 0; m < 14; ++m)
            text += std::string("  ") + UTerrainDef::MoveTypeKeys[m] + " = " +
                    std::to_string(1 + (m + w) % 4) + "\r\n";
        for (int s = 0; s < 7; ++s)
            text += "  ATKFire" + std::to_string(s) + " = 90\r\n  DEFProt" + std::to_string(s) + " = 10\r\n";
        text += "  Supply = 3\r\n  Harshness = " + std::to_string(w) + "\r\n  WeatherName = Weather\r\n";
        text += std::string("{/") + tags[w] + "}\r\n";
    }
    return text;
}

// Two folders of generated definitions in a private temporary folder, made
// once per run; the log goes to a file there.
class TGeneratedFolders {
public:
    // FRoot must be set first, because Abilities() and Terrains() build their paths from it.
    TGeneratedFolders() {
        FRoot = UPlatFiles::CreateTempDir();
        UPlatFiles::CreateDirs(Abilities());
        UPlatFiles::CreateDirs(Terrains());
        for (int uid = 0; uid < FileCount; ++uid) {
            const std::string name = std::to_string(uid);
            UPlatFiles::WriteFile(Abilities() + "/a" + name + ".abi", AbilityText(uid));
            UPlatFiles::WriteFile(Terrains() + "/t" + name + ".ter", TerrainText(uid));
        }
        // Set before Generated() first returns, hence before a benchmark here constructs its
        // definitions.
        UProfiler::LogFileNames[0] = FRoot + "/log.txt";
    }
    ~TGeneratedFolders() { UPlatFiles::RemoveTree(FRoot); }
    std::string Abilities() const { return FRoot + "/Abilities"; }
    std::string Terrains() const { return FRoot + "/Terrains"; }

private:
    std::string FRoot;
};

const TGeneratedFolders& Generated() {
    // Built on the first call and destroyed at normal program exit, which removes the folders.
    // Benchmarks call this before their timing loop, so writing 4,000 files is not measured.
    static TGeneratedFolders folders;
    return folders;
}

void ReportPerFile(benchmark::State& state) {
    // The rate flag scales the count by the iterations and divides by the elapsed time; kInvert
    // turns files per second into seconds per file. An iteration of 0.1 s reports 0.1 / 2000 =
    // 0.00005.
    state.counters["per_file"] = benchmark::Counter(
        double(FileCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReadBytes(benchmark::State& state, const std::string& folder, const std::string& mask) {
    // Listed once, outside the timing, so the loop measures only the reads.
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(folder + "/" + mask, true));
    for (auto _ : state) {
        size_t bytes = 0;
        std::string data;
        for (const auto& file : files) {
            UPlatFiles::ReadFile(file, data);
            bytes += data.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    ReportPerFile(state);
}

} // namespace

static void BM_LoadAbilities(benchmark::State& state) {
    const std::string folder = Generated().Abilities();
    for (auto _ : state) {
        // Constructed and destroyed in each iteration, so the time includes freeing the
        // definitions as well as loading them.
        TAbiDefs defs(folder);
        benchmark::DoNotOptimize(defs.Count());
    }
    ReportPerFile(state);
}
BENCHMARK(BM_LoadAbilities)->Unit(benchmark::kMillisecond);

static void BM_ReadAbilityBytes(benchmark::State& state) {
    // The mask must match the extension the generator writes, or the list of files would not cover
    // the folder.
    ReadBytes(state, Generated().Abilities(), "*.abi");
}
BENCHMARK(BM_ReadAbilityBytes)->Unit(benchmark::kMillisecond);

static void BM_LoadTerrains(benchmark::State& state) {
    const std::string folder = Generated().Terrains();
    for (auto _ : state) {
        TTerrainDefs defs(folder);
        benchmark::DoNotOptimize(defs.Count());
    }
    ReportPerFile(state);
}
BENCHMARK(BM_LoadTerrains)->Unit(benchmark::kMillisecond);

static void BM_ReadTerrainBytes(benchmark::State& state) {
    ReadBytes(state, Generated().Terrains(), "*.ter");
}
BENCHMARK(BM_ReadTerrainBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
