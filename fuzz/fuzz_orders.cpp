// An order file: the bytes as the order file of the bundled 1850 game's
// first faction, read by the host into an order faction and merged into the
// game by the order intake (the first four pre-turn rows). The host file is
// written once; the host reads it again for every input, so each input
// meets the same game.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/UGlobVar.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <string>
#include <vector>

namespace {

std::string gOrdersTurnFile;
std::string gOrdersFile;
std::vector<std::string> gOrdersHostLines;

// The game as the host file holds it, its first faction the player's. A
// turn the host aborted leaves the world empty: it is read again.
void LoadOrdersGame(TGameSim& game) {
    std::vector<std::string> lines = gOrdersHostLines;
    game.UnSerialize(&lines);
    game.CurrentFaction = game.Factions()->Count() > 0 ? game.Factions()->Get(0) : nullptr;
    if (game.CurrentFaction) game.CurrentFaction->AILevel = 0;
}

// The 1850 game as a host sees it, its host file written.
TGameSim& OrdersGame() {
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    if (!gOrdersTurnFile.empty()) {
        if (game.Factions()->Count() == 0) LoadOrdersGame(game);
        return game;
    }
    UGlobVar::ExtHost = "hst";
    UGlobVar::ExtTurn = "trn";
    UGlobVar::ExtOrders = "ord";
    USettings::AIActivated = false;
    std::vector<std::string> lines = UFuzzSupport::ScenarioLines("1850");
    game.UnSerialize(&lines);
    game.CurrentFaction = game.Factions()->Get(0);
    game.CurrentFaction->AILevel = 0;
    lines.clear();
    game.Serialize(&lines, nullptr);
    gOrdersHostLines = lines;
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    const std::string folder = UFuzzSupport::Folder() + "/Game";
    UPlatFiles::CreateDirs(folder);
    UPlatFiles::WriteFile(folder + "/Campaign.hst", text);
    gOrdersTurnFile = folder + "/Campaign~" + game.CurrentFaction->GetFactionFileID() + ".trn";
    game.GameFileName = gOrdersTurnFile;
    gOrdersFile = game.OrdersFileOf(*game.CurrentFaction);
    game.Host()->PreTurnRows.resize(4);
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    TGameSim& game = OrdersGame();
    UFuzzSupport::BeforeInput();
    game.GameFileName = gOrdersTurnFile;
    game.GameFileMode = 2;
    game.GameLoaded = true;
    UPlatFiles::WriteFile(gOrdersFile, std::string(reinterpret_cast<const char*>(data), size));
    game.Host()->StartProcess();
    UPlatFiles::DeleteFile(gOrdersFile);
    return 0;
}
