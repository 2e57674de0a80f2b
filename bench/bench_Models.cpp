// Loading the world's databases of the full-size module that
// tools/gen_module.py writes (3,000 element models, 1,500 unit types),
// against reading the bytes of the same files.
//
// The module is read from the folder named by the environment variable
// ENGINE_BENCH_MODULE when it is set (written by
// "tools/gen_module.py FOLDER --region-cache"), else it is generated once
// into a temporary folder. The definition text caches
// that the benchmarks write there are removed at the end.
#include "BenchSupport.h"
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UDefCache.h"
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
    TGeneratedModule()
        : FRoot(FFolder.Root()) {
        TFileParser::MakeAliases(FRoot + "/Aliases", UFileParser::AliasMarker);
        UGlobVar::MerchandisesFolder = GameData("Merchandises");
        UGlobVar::ModelsFolder = Models();
        UGlobVar::UnitsFolder = Units();
        FAreas = std::make_unique<TAreas>(GameData("Areas.ini"), GameData("AreasExtInfos.ini"));
        UArea::Areas = FAreas.get();
        FAbilities = std::make_unique<TAbiDefs>(GameData("Abilities"));
        UAbiDef::AbiDefs = FAbilities.get();
        FMerchandises = std::make_unique<TMerchandises>(GameData("Merchandises"));
        USettings::sysCachedModels = false;
        FModels = std::make_unique<TModels>(Models());
        UModels::Models = FModels.get();
        RemoveCaches();
    }
    ~TGeneratedModule() {
        RemoveCaches();
        UModels::Models = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UArea::Areas = nullptr;
    }
    std::string GameData(const std::string& name) const { return FRoot + "/GameData/" + name; }
    std::string Models() const { return GameData("Models"); }
    std::string Units() const { return GameData("Units"); }
    void RemoveCaches() const {
        UPlatFiles::DeleteFile(Models() + "/" + UDefCache::ModelsCacheName);
        UPlatFiles::DeleteFile(Units() + "/" + UDefCache::UnitsCacheName);
    }

private:
    TGeneratedFolder FFolder;
    const std::string FRoot;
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

// Loading the models or the unit types with the text cache setting off, or
// on without a cache (a first start: the files parsed, the models' texts
// read a second time as written, then the cache written), or on with the
// cache written (every later start).
enum class TCacheUse { Off, Write, Read };

template <typename TDatabase>
void LoadDatabase(benchmark::State& state, const std::string& folder, TCacheUse use, const char* counter) {
    const bool saved = USettings::sysCachedModels;
    USettings::sysCachedModels = use != TCacheUse::Off;
    Generated().RemoveCaches();
    if (use == TCacheUse::Read) {
        TDatabase written(folder);
    }
    int32_t count = 0;
    for (auto _ : state) {
        if (use == TCacheUse::Write) {
            state.PauseTiming();
            Generated().RemoveCaches();
            state.ResumeTiming();
        }
        TDatabase database(folder);
        count = database.Count();
        benchmark::DoNotOptimize(count);
    }
    Generated().RemoveCaches();
    USettings::sysCachedModels = saved;
    state.counters[counter] = count;
}

} // namespace

static void BM_LoadModels(benchmark::State& state) {
    LoadDatabase<TModels>(state, Generated().Models(), TCacheUse::Off, "models");
}
BENCHMARK(BM_LoadModels)->Unit(benchmark::kMillisecond);

static void BM_LoadModelsWithCacheSetting(benchmark::State& state) {
    LoadDatabase<TModels>(state, Generated().Models(), TCacheUse::Write, "models");
}
BENCHMARK(BM_LoadModelsWithCacheSetting)->Unit(benchmark::kMillisecond);

static void BM_LoadModelsFromCache(benchmark::State& state) {
    LoadDatabase<TModels>(state, Generated().Models(), TCacheUse::Read, "models");
}
BENCHMARK(BM_LoadModelsFromCache)->Unit(benchmark::kMillisecond);

static void BM_ReadModelBytes(benchmark::State& state) { ReadBytes(state, Generated().Models(), "mdl"); }
BENCHMARK(BM_ReadModelBytes)->Unit(benchmark::kMillisecond);

static void BM_LoadUnitDefs(benchmark::State& state) {
    LoadDatabase<TListUnitDefs>(state, Generated().Units(), TCacheUse::Off, "units");
}
BENCHMARK(BM_LoadUnitDefs)->Unit(benchmark::kMillisecond);

static void BM_LoadUnitDefsWithCacheSetting(benchmark::State& state) {
    LoadDatabase<TListUnitDefs>(state, Generated().Units(), TCacheUse::Write, "units");
}
BENCHMARK(BM_LoadUnitDefsWithCacheSetting)->Unit(benchmark::kMillisecond);

static void BM_LoadUnitDefsFromCache(benchmark::State& state) {
    LoadDatabase<TListUnitDefs>(state, Generated().Units(), TCacheUse::Read, "units");
}
BENCHMARK(BM_LoadUnitDefsFromCache)->Unit(benchmark::kMillisecond);

static void BM_ReadUnitBytes(benchmark::State& state) { ReadBytes(state, Generated().Units(), "uni"); }
BENCHMARK(BM_ReadUnitBytes)->Unit(benchmark::kMillisecond);

// The world root's creation: merchandise, models and unit types, as at a
// usual start: the cache setting on (its default) and the caches written.
static void BM_CreateWorld(benchmark::State& state) {
    Generated();
    const bool saved = USettings::sysCachedModels;
    USettings::sysCachedModels = true;
    { TGameSim written(TGameSim::CreateWorld); }
    for (auto _ : state) {
        TGameSim world(TGameSim::CreateWorld);
        benchmark::DoNotOptimize(world.Merchandises());
    }
    Generated().RemoveCaches();
    USettings::sysCachedModels = saved;
}
BENCHMARK(BM_CreateWorld)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
