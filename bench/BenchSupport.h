// Shared by the benchmarks: the full-size module that tools/gen_module.py
// writes (or one named by an environment variable) and a log file of its
// own, removed afterwards.
#pragma once

#include "../tools/FullSizeGame.h"
#include "../tools/ModuleWorld.h"

#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The wall-clock share of each phase of a benchmark's turns: Start before
// the first phase of a turn, Phase after each one, Report as counters in
// milliseconds per turn.
template <size_t N> class TPhaseClock {
public:
    void Start() {
        FLast = std::chrono::steady_clock::now();
        ++FTurns;
    }
    // Adds the time since the last mark to the phase; passes `done` on.
    bool Phase(size_t phase, bool done) {
        const auto now = std::chrono::steady_clock::now();
        FSpent[phase] += std::chrono::duration<double, std::milli>(now - FLast).count();
        FLast = now;
        return done;
    }
    void Report(benchmark::State& state, const std::array<const char*, N>& names) const {
        for (size_t i = 0; i < N; ++i) state.counters[names[i]] = FSpent[i] / double(std::max<int64_t>(1, FTurns));
    }

private:
    std::array<double, N> FSpent{};
    std::chrono::steady_clock::time_point FLast;
    int64_t FTurns = 0;
};

// A finished, active structure of the definition and level in the
// faction's record of the region.
inline void BenchPlaceStructure(TRegion* record, TFaction* faction, int32_t def, int32_t level) {
    TStructureStruc rec;
    UStructures::InitStructureStruc(def, faction->UID, rec);
    std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
    if (!structure) return;
    structure->Level = level;
    structure->Active = 1;
    record->AddStructure(structure);
}

// The program sets its heap up before anything else (see main); the
// benchmarks measure its work under the same conditions.
inline const bool BenchHeapReady = (UPlatSystem::UseLargeHeapPages(), true);

// The generated world's size as a multiple of the full-size world (2,500
// regions, 3,000 stacks): a benchmark's "--size=F" argument sets it
// (BenchWorldSizeArgument) before its game is made.
inline double BenchWorldSize = 1.0;

// Takes "--size=F" out of the arguments into BenchWorldSize; false, with the
// reason on standard error, for a size that is not a number above 0.
inline bool BenchWorldSizeArgument(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--size=", 0) != 0) continue;
        char* end = nullptr;
        const double size = std::strtod(arg.c_str() + 7, &end);
        if (end == arg.c_str() + 7 || *end != '\0' || !(size > 0) || size > 64) {
            std::fprintf(stderr, "--size wants a number above 0 (up to 64), not \"%s\"\n", arg.c_str() + 7);
            return false;
        }
        BenchWorldSize = size;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return true;
}

// The main of a benchmark of the generated world at any size: "--size=F"
// (BenchWorldSizeArgument), the other arguments the benchmark library's.
inline int RunSizedBenchmarks(int argc, char** argv) {
    if (!BenchWorldSizeArgument(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The game files of a hosted turn named as the program names them: the
// extensions it sets at start-up, plain files (zip off), and a file
// identifier for every faction definition. The generated factions name
// none: each takes its tag, so that every faction has an order file and a
// turn file of its own.
inline void BenchHostedGameFiles() {
    UGlobVar::ExtHost = "hst";
    UGlobVar::ExtTurn = "trn";
    UGlobVar::ExtOrders = "ord";
    USettings::UseZip = false;
    TFactionDefs& defs = *UFactionDef::FactionDefs;
    for (int32_t i = 0; i < defs.Count(); ++i)
        if (defs.Item(i)->FactionFileID.empty()) defs.Item(i)->FactionFileID = defs.Item(i)->FactionTag;
}

class TGeneratedFolder {
public:
    // Runs tools/gen_module.py on a new folder, unless ENGINE_BENCH_MODULE
    // names a module it wrote (with the same options).
    TGeneratedFolder() {
        const char* given = std::getenv("ENGINE_BENCH_MODULE");
        if (given && *given) {
            FRoot = given;
        } else {
            FTemp = UPlatFiles::CreateTempDir();
            FRoot = FTemp;
            const std::string command = "/usr/bin/python3 '" + std::string(ENGINE_SOURCE_DIR) +
                                        "/tools/gen_module.py' '" + FRoot + "' " + Options();
            if (std::system(command.c_str()) != 0) std::abort();
        }
        FLogs = UPlatFiles::CreateTempDir();
        UProfiler::LogFileNames[0] = FLogs + "/log.txt";
    }
    ~TGeneratedFolder() {
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FLogs);
        if (!FTemp.empty()) UPlatFiles::RemoveTree(FTemp);
    }
    TGeneratedFolder(const TGeneratedFolder&) = delete;
    TGeneratedFolder& operator=(const TGeneratedFolder&) = delete;

    const std::string& Root() const { return FRoot; }

    // The generator's options: its full-size defaults (regions and stacks
    // scaled by BenchWorldSize), and the regions also in one cache file; no
    // scenario (the benchmarks build their game themselves).
    static std::string Options() {
        std::string options = "--region-cache --no-scenario";
        if (BenchWorldSize != 1.0) {
            const auto scaled = [](double count) { return std::to_string(std::max<long>(1, std::lround(count * BenchWorldSize))); };
            options += " --regions " + scaled(2500) + " --stacks " + scaled(3000);
        }
        return options;
    }

private:
    std::string FRoot, FTemp, FLogs;
};

// Region definitions of a grid, columns wide, of plain land regions each at
// its cell's centre; with links, each region is linked to its four
// neighbours. Read from an empty folder.
inline std::unique_ptr<TRegionDefs> MakeGridRegions(const std::string& emptyFolder, int32_t columns, int32_t count,
                                                    bool linked) {
    auto regions = std::make_unique<TRegionDefs>(emptyFolder);
    for (int32_t r = 0; r < count; ++r) {
        auto def = std::make_unique<TRegionDef>();
        def->UID = r;
        def->Name = "Region" + std::to_string(r);
        def->XC = (r % columns) * 100 + 50;
        def->YC = (r / columns) * 100 + 50;
        def->SetTerrainType(0);
        const int32_t col = r % columns, row = r / columns;
        if (linked) {
            if (col > 0) def->Links.AddLink(r - 1);
            if (col < columns - 1) def->Links.AddLink(r + 1);
            if (row > 0) def->Links.AddLink(r - columns);
            if (r + columns < count) def->Links.AddLink(r + columns);
        }
        regions->Add(std::move(def));
    }
    return regions;
}

// The definitions of a built benchmark world: faction definitions "Faction<n>"
// (tag "F<n>") and the element models and unit types of the given file texts
// (model n in "Models/m<n>.mdl", unit type n in "Units/u<n>.uni"), written
// into the folder and loaded with the model cache off. Registered where the
// engine looks for them while it lives.
class TBenchDefinitions {
public:
    TBenchDefinitions(const std::string& folder, int32_t factions, const std::vector<std::string>& models,
                      const std::vector<std::string>& units) {
        UPlatFiles::CreateDirs(folder + "/Empty");
        FactionDefs = std::make_unique<TFactionDefs>(folder + "/Empty");
        for (int32_t f = 0; f < factions; ++f) {
            TFactionDefStruc rec;
            rec.UID = f;
            const std::string number = std::to_string(f);
            rec.Name = std::string("Faction").append(number);
            rec.FactionTag = std::string("F").append(number);
            FactionDefs->Add(std::make_unique<TFactionDef>(rec));
        }
        UFactionDef::FactionDefs = FactionDefs.get();
        UPlatFiles::CreateDirs(folder + "/Models");
        UPlatFiles::CreateDirs(folder + "/Units");
        for (size_t i = 0; i < models.size(); ++i)
            UPlatFiles::WriteFile(folder + "/Models/m" + std::to_string(i) + ".mdl", models[i]);
        for (size_t i = 0; i < units.size(); ++i)
            UPlatFiles::WriteFile(folder + "/Units/u" + std::to_string(i) + ".uni", units[i]);
        USettings::sysCachedModels = false;
        Models = std::make_unique<TModels>(folder + "/Models");
        UModels::Models = Models.get();
        UnitDefs = std::make_unique<TListUnitDefs>(folder + "/Units");
        UUnitDef::ListUnitDefs = UnitDefs.get();
    }
    ~TBenchDefinitions() {
        UUnitDef::ListUnitDefs = nullptr;
        UModels::Models = nullptr;
        UFactionDef::FactionDefs = nullptr;
        USettings::sysCachedModels = FSavedCached;
    }
    TBenchDefinitions(const TBenchDefinitions&) = delete;
    TBenchDefinitions& operator=(const TBenchDefinitions&) = delete;

    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TModels> Models;
    std::unique_ptr<TListUnitDefs> UnitDefs;

private:
    bool FSavedCached = USettings::sysCachedModels;
};

// The bundled module's settings folder. The benchmarks of the engine's
// rules run under its settings, as `zul host` runs a game of that module:
// the generated module has no settings of its own.
inline std::string BundledSettingsFolder() {
    return std::string(ENGINE_SOURCE_DIR) + "/modules/MOX/Settings";
}

// The full-size game on the generated module (tools/FullSizeGame.h: every
// faction of the module, 2,500 regions held with one structure each, 3,000
// stacks of a leader and two units, stocks and a winter turn's weather). The
// module's databases and the world root live as long as the object; nothing
// is written into the module. The settings are the bundled module's; the
// world's own data stands where the module's settings have none to give:
// the world holds no diplomatic objects, so its wars stay those of the
// relations (diplomacy mode 1, which the build sets).
class TBenchGame {
public:
    static constexpr int32_t StackCount = UFullSizeGame::StackCount;

    TBenchGame() {
        const int32_t stackCount = UFullSizeGame::StacksOf(Folder.Root());
        USettings::LoadSettings(BundledSettingsFolder());
        World = std::make_unique<TModuleWorld>(Folder.Root());
        UFullSizeGame::Build(*World->Game, *World->FactionDefs, World->Map->Count(), stackCount);
    }
    ~TBenchGame() { World.reset(); }
    TBenchGame(const TBenchGame&) = delete;
    TBenchGame& operator=(const TBenchGame&) = delete;

    TGameSim& Game() { return *World->Game; }
    int32_t Stacks() const { return UFullSizeGame::StacksIn(*World->Game); }

private:
    TGeneratedFolder Folder;
    std::unique_ptr<TModuleWorld> World;
};
