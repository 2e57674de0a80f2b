// Shared by the benchmarks: the full-size module that tools/gen_module.py
// writes (or one named by an environment variable) and a log file of its
// own, removed afterwards.
#pragma once

#include "core/UProfiler.h"
#include "platform/UPlatFiles.h"

#include <cstdlib>
#include <string>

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
