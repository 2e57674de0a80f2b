// Shared by the benchmarks: a large generated module folder (or one named by
// an environment variable) and a log file of its own, removed afterwards.
#pragma once

#include "core/UProfiler.h"
#include "platform/UPlatFiles.h"

#include <cstdlib>
#include <string>

class TGeneratedFolder {
public:
    // Runs tools/<script> with the new folder and the arguments, unless the
    // environment variable names an existing generated folder.
    TGeneratedFolder(const char* envVar, const std::string& script, const std::string& args) {
        const char* given = std::getenv(envVar);
        if (given && *given) {
            FRoot = given;
        } else {
            FTemp = UPlatFiles::CreateTempDir();
            FRoot = FTemp;
            const std::string command = "/usr/bin/python3 '" + std::string(ENGINE_SOURCE_DIR) + "/tools/" + script +
                                        "' '" + FRoot + "' " + args;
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

private:
    std::string FRoot, FTemp, FLogs;
};
