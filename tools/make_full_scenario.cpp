// Writes the full-size scenario of a module written by tools/gen_module.py:
// the game the benchmarks play (tools/FullSizeGame.h) saved as
// "Scens/FullSize.scn" in the module, its rules line holding the module's
// rules (read from its settings files) in diplomacy mode 1. Usage:
// make_full_scenario MODULE (an absolute module folder). Prints what it
// wrote; exit code 1 (with the reason on standard error) when the module
// cannot be read or a step logged an error or a critical line.
#include "FullSizeGame.h"
#include "ModuleWorld.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int64_t gFaults = 0;

void FaultWatch(int32_t severity, int32_t, const std::string& line) {
    if (severity < 2) return;
    ++gFaults;
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "make_full_scenario: usage: make_full_scenario MODULE\n");
        return 1;
    }
    std::string module = argv[1];
    while (module.size() > 1 && module.back() == '/') module.pop_back();
    if (!UPlatFiles::DirExists(module + "/GameData") || !UPlatFiles::DirExists(module + "/Settings")) {
        std::fprintf(stderr, "make_full_scenario: %s is no module folder\n", module.c_str());
        return 1;
    }
    const std::string logs = UPlatFiles::CreateTempDir();
    UProfiler::LogFileNames[0] = logs + "/log.txt";
    UProfiler::SetLogWatcher(FaultWatch);
    USettings::LoadSettings(module + "/Settings");
    // Faults are reported rather than ending the program.
    USettings::FullDebug = true;
    const std::string file = module + "/Scens/FullSize.scn";
    bool written = false;
    int32_t regions = 0, factions = 0, stacks = 0;
    {
        TModuleWorld world(module);
        TGameSim& game = *world.Game;
        regions = world.Map->Count();
        if (regions > 0 && world.FactionDefs->Count() > 0) {
            UFullSizeGame::Build(game, *world.FactionDefs, regions, UFullSizeGame::StacksOf(module));
            factions = game.Factions()->Count();
            stacks = UFullSizeGame::StacksIn(game);
            // Saved as a scenario is: the game takes the title of its file.
            game.GameFileMode = 0;
            game.GameFileName = file;
            std::vector<std::string> lines;
            written = game.Serialize(&lines, nullptr) && UPlatFiles::CreateDirs(module + "/Scens") &&
                      UPlatFiles::WriteFile(file, ZUProcUtils::JoinCRLF(lines));
        }
    }
    UProfiler::CloseLogs();
    UProfiler::SetLogWatcher(nullptr);
    UPlatFiles::RemoveTree(logs);
    if (!written) {
        std::fprintf(stderr, "make_full_scenario: no scenario written to %s (%d regions)\n", file.c_str(), regions);
        return 1;
    }
    std::printf("%s: %d regions, %d factions, %d stacks\n", file.c_str(), regions, factions, stacks);
    return gFaults == 0 ? 0 : 1;
}
