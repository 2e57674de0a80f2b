// Makes a new game from a scenario of the module the program beside this tool
// uses ("zul" in the same folder, its module resolved the way the program
// resolves it), the way the new-game command makes it: the first faction
// named is the player's, every faction named is played by a human, the
// others by the computer at the "AIDiffLevel" setting. The game's folder
// under the module's "Saves" folder receives the first host file and turn
// files; the game can then be hosted with "zul host <title>/<title>~<ID>.trn".
//
// Usage: make_game SCENARIO TAG [TAG ...]   (SCENARIO: a file of the module's
// "Scens" folder, with or without ".scn"; TAG: a faction tag)
// Prints the saved game to host; exit code 1 (with the reason on standard
// error) when the game could not be made or a step logged an error.
#include "ModuleWorld.h"

#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int64_t gMakeGameFaults = 0;

void MakeGameWatch(int32_t severity, int32_t, const std::string& line) {
    if (severity < 2) return;
    ++gMakeGameFaults;
    std::fprintf(stderr, "%s\n", line.c_str());
}

int MakeGameRefuse(const std::string& reason) {
    std::fprintf(stderr, "make_game: %s\n", reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return MakeGameRefuse("usage: make_game SCENARIO TAG [TAG ...]");
    UPlatApp::SetCommandLine({});
    UGlobVar::InitPaths();
    const std::string problem = UGlobVar::ModuleFolderProblem();
    if (!problem.empty()) return MakeGameRefuse(problem);
    UProfiler::SetLogWatcher(MakeGameWatch);
    UProfiler::LogFileNames[0] = UGlobVar::LogsFolder + "/!MakeGame log.txt";
    USettings::LoadSettings(UGlobVar::SettingsFolder);

    std::string root = UGlobVar::ModuleRoot();
    if (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string scenario = argv[1];
    if (scenario.size() < 4 || scenario.compare(scenario.size() - 4, 4, ".scn") != 0) scenario += ".scn";
    scenario = UGlobVar::ScensFolder + "/" + scenario;
    if (!UPlatFiles::FileExists(scenario)) return MakeGameRefuse("no scenario " + scenario);

    int code = 0;
    {
        TModuleWorld module(root);
        TGameSim& game = *module.Game;
        std::vector<std::string> lines;
        if (!UPlatFiles::ReadLines(scenario, lines) || !game.UnSerialize(&lines))
            return MakeGameRefuse("the scenario " + scenario + " cannot be read");
        game.GameFileMode = 0;
        game.GameFileName = scenario;
        std::vector<TFaction*> humans;
        for (int i = 2; i < argc; ++i) {
            TFaction* faction = game.Factions()->GetFactionByFactionTag(argv[i], false);
            if (!faction) return MakeGameRefuse(std::string("the scenario has no faction ") + argv[i]);
            humans.push_back(faction);
        }
        for (int32_t i = 0; i < game.Factions()->Count(); ++i)
            game.Factions()->Get(i)->AILevel = USettings::AIDiffLevel;
        for (TFaction* faction : humans) faction->AILevel = 0;
        game.CurrentFaction = humans.front();
        humans.front()->SetLocalPlayer(true);
        std::string folder;
        if (!game.Host()->CreateGameFiles(scenario, "", folder))
            return MakeGameRefuse("the game folder cannot be made under " + UGlobVar::SavesFolder);
        // The folder may carry a number after the title; the files do not.
        const std::string folderName = folder.substr(folder.rfind('/') + 1);
        const std::string turnFile = THost::GetTurnFileName(scenario, humans.front()->GetFactionFileID());
        if (!UPlatFiles::FileExists(folder + "/" + turnFile)) code = 1;
        else std::printf("%s/%s\n", folderName.c_str(), turnFile.c_str());
    }
    UProfiler::CloseLogs();
    UProfiler::SetLogWatcher(nullptr);
    return code == 0 && gMakeGameFaults == 0 ? 0 : 1;
}
