// The built program as the background host on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks; the
// computer factions' orders still empty): "zul host <game>/<file>" in a
// program folder whose module is the generated one, with FocusDelay 0.
// Counters: the time from the program's start to the start of hosting (the
// run's time less the hosting phase the main log reports: settings,
// definitions, world root and the loaded game), the time to the end of the
// turn (the whole run), and the time to read the bytes of the module's files
// and of the game's files once, for comparison.
#include "BenchSupport.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

const std::string Program = std::string(ENGINE_PROGRAM_DIR) + "/zul";

double Seconds(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Every byte of the files below the folder, read once; the number of bytes.
int64_t ReadBytes(const std::string& folder) {
    int64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        bytes += int64_t(std::string(std::istreambuf_iterator<char>(in), {}).size());
    }
    return bytes;
}

struct TBackgroundHostBench {
    TBackgroundHostBench() {
        TGameSim& game = Game.Game();
        // The program folder: the program, and the generated module under
        // the module folder's default name.
        fs::create_directories(Root);
        std::error_code failed;
        fs::create_hard_link(Program, Root + "/zul", failed);
        if (failed) fs::copy_file(Program, Root + "/zul");
        Module = fs::path(UGlobVar::GameDataFolder).parent_path().string();
        fs::create_directory_symlink(Module, Root + "/MOX");
        // The program reads the module's settings: the bundled module's.
        UPlatFiles::CreateDirs(Module + "/Settings");
        for (const auto& entry : fs::directory_iterator(BundledSettingsFolder()))
            if (entry.path().extension() == ".opt")
                fs::copy_file(entry.path(), Module + "/Settings/" + entry.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        TFileParser::WriteValue(Module + "/Settings/General.opt", "FocusDelay", "0", false);
        TFileParser::Release();
        // The module reads the rules line of its games: the game's files
        // carry the module's rules, as a game made on it would.
        USettings::LoadSettings(Module + "/Settings");

        // The game's first files, as a new game has them; the first faction plays.
        UGlobVar::SavesFolder = Module + "/Saves";
        UGlobVar::ExtHost = "hst";
        UGlobVar::ExtTurn = "trn";
        UGlobVar::ExtOrders = "ord";
        USettings::UseZip = false;
        for (int32_t i = 1; i < game.Factions()->Count(); ++i) game.Factions()->Get(i)->AILevel = 2;
        game.CurrentFaction->AILevel = 0;
        game.GameLoaded = true;
        game.GameFileMode = 0;
        // The files take the title of the game's file name.
        game.GameFileName = "Full size.scn";
        std::string folder;
        if (!game.Host()->CreateGameFiles("Full size.scn", "", folder)) std::abort();
        GameFolder = folder;
        SavedGame = fs::path(folder).filename().string() + "/" +
                    THost::GetTurnFileName("Full size.scn", game.CurrentFaction->GetFactionFileID());
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) UPlatFiles::ReadFile(entry.path().string(), Files[entry.path().string()]);
    }
    ~TBackgroundHostBench() {
        UPlatFiles::RemoveTree(Temp);
        UPlatFiles::RemoveTree(GameFolder);
    }

    // The game folder as the new game left it.
    void Prepare() {
        UPlatFiles::RemoveTree(GameFolder);
        UPlatFiles::CreateDirs(GameFolder);
        for (const auto& [file, text] : Files) UPlatFiles::WriteFile(file, text);
    }

    TBenchGame Game;
    // The folder made for the run, removed with everything in it.
    std::string Temp = UPlatFiles::CreateTempDir();
    std::string Root = Temp + "/program";
    std::string Module, GameFolder, SavedGame;
    std::map<std::string, std::string> Files; // the game folder's first files
};

void BM_BackgroundHost(benchmark::State& state) {
    static TBackgroundHostBench bench;
    double toHosting = 0, toEnd = 0, reading = 0;
    int64_t bytes = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare();
        const TClock::time_point readStart = TClock::now();
        bytes = ReadBytes(bench.Module + "/GameData") + ReadBytes(bench.GameFolder);
        reading += Seconds(readStart, TClock::now());
        state.ResumeTiming();

        const TClock::time_point start = TClock::now();
        const std::string command = "'" + bench.Root + "/zul' host '" + bench.SavedGame + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        const double run = Seconds(start, TClock::now());
        std::string log;
        UPlatFiles::ReadFile(bench.Module + "/Logs/!Main log.txt", log);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The faults of the run and the background host's own lines.
            std::istringstream lines(log);
            for (std::string line; std::getline(lines, line);)
                if (line.find("[Error") != std::string::npos || line.find("[Critical") != std::string::npos ||
                    line.find("BgHosting") != std::string::npos)
                    std::fprintf(stderr, "%s\n", line.c_str());
            state.SkipWithError("the turn was not hosted to its end");
            break;
        }
        std::smatch found;
        if (!std::regex_search(log, found, std::regex("Ended Hosting Phase +([0-9]+) ms"))) {
            state.SkipWithError("the main log has no end of the hosting phase");
            break;
        }
        toHosting += run - std::stod(found[1]) / 1000.0;
        toEnd += run;
        ++runs;
    }
    if (runs > 0) {
        state.counters["to_hosting_s"] = toHosting / runs;
        state.counters["to_end_of_turn_s"] = toEnd / runs;
        state.counters["read_bytes_s"] = reading / runs;
        state.counters["bytes"] = double(bytes);
    }
}
BENCHMARK(BM_BackgroundHost)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
