// Loading the world's databases of the large module that
// tools/gen_large_module.py writes (3,000 element models, 1,500 unit types),
// against reading the bytes of the same files.
//
// The module is read from the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set (a folder written by the script), else
// it is generated once into a temporary folder.
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UMerchandise.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class TGeneratedModule {
public:
    TGeneratedModule() {
        const char* given = std::getenv("ENGINE_BENCH_MODULE");
        if (given && *given) {
            FRoot = given;
        } else {
            FTemp = UPlatFiles::CreateTempDir();
            FRoot = FTemp;
            const std::string command = "/usr/bin/python3 '" + std::string(ENGINE_SOURCE_DIR) +
                                        "/tools/gen_large_module.py' '" + FRoot + "' 3000 1500";
            if (std::system(command.c_str()) != 0) std::abort();
        }
        FLogFolder = UPlatFiles::CreateTempDir();
        UProfiler::LogFileNames[0] = FLogFolder + "/log.txt";
        TFileParser::MakeAliases(FRoot + "/Aliases", UFileParser::AliasMarker);
        UGlobVar::MerchandisesFolder = GameData("Merchandises");
        UGlobVar::ModelsFolder = Models();
        UGlobVar::UnitsFolder = Units();
        FAreas = std::make_unique<TAreas>(GameData("Areas.ini"), GameData("AreasExtInfos.ini"));
        UArea::Areas = FAreas.get();
        FAbilities = std::make_unique<TAbiDefs>(GameData("Abilities"));
        UAbiDef::AbiDefs = FAbilities.get();
        FMerchandises = std::make_unique<TMerchandises>(GameData("Merchandises"));
        FModels = std::make_unique<TModels>(Models());
        UModels::Models = FModels.get();
    }
    ~TGeneratedModule() {
        UModels::Models = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UArea::Areas = nullptr;
        UPlatFiles::RemoveTree(FLogFolder);
        if (!FTemp.empty()) UPlatFiles::RemoveTree(FTemp);
    }
    std::string GameData(const std::string& name) const { return FRoot + "/GameData/" + name; }
    std::string Models() const { return GameData("Models"); }
    std::string Units() const { return GameData("Units"); }

private:
    std::string FRoot, FTemp, FLogFolder;
    std::unique_ptr<TAreas> FAreas;
    std::unique_ptr<TAbiDefs> FAbilities;
    std::unique_ptr<TMerchandises> FMerchandises;
    std::unique_ptr<TModels> FModels; // the models the unit types look up
};

const TGeneratedModule& Generated() {
    static TGeneratedModule module;
    return module;
}

// Reads every file of the listing into memory, as the loaders' parse does first.
void ReadBytes(benchmark::State& state, const std::string& folder, const std::string& extension) {
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(folder + "/*." + extension, true));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        std::string data;
        for (const auto& file : files) {
            UPlatFiles::ReadFile(file, data);
            bytes += data.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
}

// The models with the text cache setting off (every key read from the file
// with its aliases replaced) or on (the texts read a second time as written).
void LoadModels(benchmark::State& state, bool cacheSetting) {
    const std::string folder = Generated().Models();
    const bool saved = USettings::sysCachedModels;
    USettings::sysCachedModels = cacheSetting;
    int32_t count = 0;
    for (auto _ : state) {
        TModels models(folder);
        count = models.Count();
        benchmark::DoNotOptimize(count);
    }
    USettings::sysCachedModels = saved;
    state.counters["models"] = count;
}

} // namespace

static void BM_LoadModels(benchmark::State& state) { LoadModels(state, false); }
BENCHMARK(BM_LoadModels)->Unit(benchmark::kMillisecond);

static void BM_LoadModelsWithCacheSetting(benchmark::State& state) { LoadModels(state, true); }
BENCHMARK(BM_LoadModelsWithCacheSetting)->Unit(benchmark::kMillisecond);

static void BM_ReadModelBytes(benchmark::State& state) { ReadBytes(state, Generated().Models(), "mdl"); }
BENCHMARK(BM_ReadModelBytes)->Unit(benchmark::kMillisecond);

static void BM_LoadUnitDefs(benchmark::State& state) {
    const std::string folder = Generated().Units();
    int32_t count = 0;
    for (auto _ : state) {
        TListUnitDefs units(folder);
        count = units.Count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["units"] = count;
}
BENCHMARK(BM_LoadUnitDefs)->Unit(benchmark::kMillisecond);

static void BM_ReadUnitBytes(benchmark::State& state) { ReadBytes(state, Generated().Units(), "uni"); }
BENCHMARK(BM_ReadUnitBytes)->Unit(benchmark::kMillisecond);

// The world root's creation: merchandise, models and unit types, as at start-up.
static void BM_CreateWorld(benchmark::State& state) {
    Generated();
    const bool saved = USettings::sysCachedModels;
    USettings::sysCachedModels = true; // the setting's default
    for (auto _ : state) {
        TGameSim world(TGameSim::CreateWorld);
        benchmark::DoNotOptimize(world.Merchandises());
    }
    USettings::sysCachedModels = saved;
}
BENCHMARK(BM_CreateWorld)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
