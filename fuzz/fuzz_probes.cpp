// The saved-game probes and the player's order load, the reader named by
// the input's first line:
// - "probe": the input is a saved game's turn file in a folder of the saves
//   folder; the file list of the load window is filled from that folder and
//   every listed file probed as the windows probe it (valid game, scenario
//   kinds, AI file, scenario information).
// - "orders": the input is the order file of the bundled 1850 game's first
//   faction, loaded as the player's own orders on the game of that turn.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/UGlobVar.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

void ProbeSavedGame(std::string_view text) {
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    const std::string saves = UFuzzSupport::FreshFolder("Saves");
    const UFuzzSupport::TRedirect folder(UGlobVar::SavesFolder, saves);
    const UFuzzSupport::TRedirect turn(UGlobVar::ExtTurn, "trn");
    UFuzzSupport::WriteText("Saves/Campaign/Campaign~Input.trn", text);
    game.RefillFileList();
    for (const TGameSim::TFileListEntry& entry : game.FileList) {
        if (entry.FileName.empty()) continue;
        const std::string& file = entry.FileName;
        game.IsValidGameFile(file);
        game.IsTutorialScenario(file);
        game.IsLongScenario(file);
        game.IsShortScenario(file);
        game.IsAiFile(file);
        TScenInfos infos;
        game.ReadScenInfos(file, infos);
    }
}

// The bundled 1850 game with its first faction the player's, loaded once
// (and again when an order load left it without factions).
TGameSim& PlayerGame() {
    static bool loaded = false;
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    if (!loaded || game.Factions()->Count() == 0) {
        USettings::AIActivated = false;
        std::vector<std::string> lines = UFuzzSupport::ScenarioLines("1850");
        game.UnSerialize(&lines);
        loaded = true;
    }
    game.CurrentFaction = game.Factions()->Count() > 0 ? game.Factions()->Get(0) : nullptr;
    if (game.CurrentFaction) game.CurrentFaction->AILevel = 0;
    return game;
}

void LoadPlayerOrders(std::string_view text) {
    TGameSim& game = PlayerGame();
    UFuzzSupport::FreshFolder("Orders");
    game.LoadOrdersFile(UFuzzSupport::WriteText("Orders/Campaign~Player.ord", text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BundledWorld();
    UFuzzSupport::BeforeInput();
    static const std::vector<std::string_view> names = {"probe", "orders"};
    std::string_view text;
    if (UFuzzSupport::PickReader(data, size, names, text) == 0)
        ProbeSavedGame(text);
    else
        LoadPlayerOrders(text);
    return 0;
}
