// Shared by the benchmarks: the full-size module that tools/gen_module.py
// writes (or one named by an environment variable) and a log file of its
// own, removed afterwards.
#pragma once

#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
                                        "/tools/gen_module.py' '" + FRoot + "' " + Options;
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

    // The generator's options: its full-size defaults, and the regions also
    // in one cache file.
    static constexpr const char* Options = "--region-cache";

private:
    std::string FRoot, FTemp, FLogs;
};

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
