// Loading the map of the full-size module that tools/gen_module.py writes
// (2,500 regions): from the region files and from "Regions.Cached".
//
// The module is read from the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set (written by
// "tools/gen_module.py FOLDER --region-cache"), else it is generated once
// into a temporary folder.
#include "BenchSupport.h"
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UDoodad.h"
#include "platform/UPlatFiles.h"
#include "world/UMap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class TGeneratedMap {
public:
    TGeneratedMap() : FRoot(FFolder.Root()) {
        UGlobVar::GameDataFolder = FRoot + "/GameData";
        // Every load reads its files again, as the start-up does.
        UFileParser::ParserForceReload = true;
        FDoodads = std::make_unique<TDoodadDefs>(FRoot + "/GameData/Doodads");
        UDoodad::DoodadDefs = FDoodads.get();
    }
    ~TGeneratedMap() {
        UDoodad::DoodadDefs = nullptr;
    }
    std::string Files() const { return FRoot + "/GameData/Regions"; }
    std::string Cached() const { return FRoot + "/Cached"; }

private:
    TGeneratedFolder FFolder;
    const std::string FRoot;
    std::unique_ptr<TDoodadDefs> FDoodads;
};

const TGeneratedMap& Generated() {
    static TGeneratedMap map;
    return map;
}

void Load(benchmark::State& state, const std::string& folder) {
    int32_t count = 0;
    for (auto _ : state) {
        TMap map(folder);
        count = map.Count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["regions"] = count;
}

} // namespace

static void BM_LoadMapFromRegionFiles(benchmark::State& state) {
    Load(state, Generated().Files());
}
BENCHMARK(BM_LoadMapFromRegionFiles)->Unit(benchmark::kMillisecond);

static void BM_LoadMapFromCache(benchmark::State& state) {
    Load(state, Generated().Cached());
}
BENCHMARK(BM_LoadMapFromCache)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
