/*
 * Builds and tears down the turn host, derives the names of a game's files and makes the folder of
 * a new game. The name functions drop the folder, then split the name at its last tilde into title
 * and faction ID, so a name made by one can be passed to another. CreateGameFiles takes the mode
 * from the world root, lets MakeGameFolder choose and create the folder, and hands that folder to
 * GenerateTurnFiles. TTurnFileView sets three host fields for the writing of one file and restores
 * them when it goes out of scope.
 */
#include "turn/UHost.h"

#include "ai/UAIEngine.h"
#include "combat/UBattleEngine.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

THost::THost(TObject* owner) : GameSim(dynamic_cast<TGameSim*>(owner)) {
    if (!GameSim) UProfiler::WriteLog({"GameSim.Create, Owner is not a GameSim"}, 3);
    OrderFactions = std::make_unique<TFactions>(GameSim);
    // Both engines receive this host while its constructor still runs: GameSim and OrderFactions
    // are set, DebugMode is still 0.
    BattleEngine = std::make_unique<TBattleEngine>(this);
    AIEngine = std::make_unique<TAIEngine>(this);
    DebugMode = USettings::FullDebug ? 1 : 0;
}

THost::~THost() {
    // Without these resets the members would go in reverse order of declaration, the AI engine
    // before the battle engine.
    FolderLock.reset();
    OrderFactions.reset();
    LimboUnits.clear();
    BattleEngine.reset();
    AIEngine.reset();
    NavalPoolRegions.Clear();
}

// The initializers save the three values before the body overwrites them, so views may nest as
// long as the inner one ends first.
THost::TTurnFileView::TTurnFileView(THost& host, const TFaction* faction)
    : FHost(host), FHosting(host.Hosting), FWritingHostFile(host.WritingHostFile),
      FFactionUID(host.TurnFileFactionUID) {
    host.Hosting = true;
    host.WritingHostFile = faction == nullptr;
    host.TurnFileFactionUID = faction ? int32_t(faction->UID) : -1;
}

THost::TTurnFileView::~TTurnFileView() {
    FHost.Hosting = FHosting;
    FHost.WritingHostFile = FWritingHostFile;
    FHost.TurnFileFactionUID = FFactionUID;
}

// ---- Game files ------------------------------------------------------------------------------

namespace {

// The file name without its folder.
std::string NameOnly(const std::string& fileName) {
    const std::string path = UPlatFiles::NormalizePath(fileName);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name that stays one folder below its parent: not empty, no separator,
// no drive, not "." or "..".
bool IsPlainFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // An embedded NUL would end the name early in a C-string file call.
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

std::string THost::GetGameTitle(const std::string& fileName) {
    const std::string name = NameOnly(fileName);
    // The last tilde counts, so a title may hold others: War~2~ABC.trn gives War~2.
    const size_t tilde = name.rfind('~');
    if (tilde != std::string::npos) return name.substr(0, tilde);
    return ZUProcUtils::ExtractFileTitle(name);
}

std::string THost::GetFactionIDFromFileName(const std::string& fileName) {
    const std::string name = NameOnly(fileName);
    const size_t tilde = name.rfind('~');
    if (tilde == std::string::npos) return name.substr(0, 3);
    // War~ABC.trn gives ABC; a tilde at the very end gives an empty string, not an exception.
    return name.substr(tilde + 1, 3);
}

std::string THost::GetScenarioFileName(const std::string& fileName) {
    return GetGameTitle(fileName) + "." + UGlobVar::ExtScenario;
}

std::string THost::GetHostFileName(const std::string& fileName) {
    return GetGameTitle(fileName) + "." + UGlobVar::ExtHost;
}

std::string THost::GetTurnFileName(const std::string& fileName, const std::string& factionFileID) {
    if (USettings::sysNFS) return GetHostFileName(fileName);
    return GetGameTitle(fileName) + "~" + factionFileID + "." + UGlobVar::ExtTurn;
}

std::string THost::GetOrdersFileName(const std::string& fileName, const std::string& factionFileID) {
    return GetGameTitle(fileName) + "~" + factionFileID + "." + UGlobVar::ExtOrders;
}

bool THost::MakeGameFolder(const std::string& fileName, bool multiplayer, const std::string& multiplayerName,
                           std::string& folder) {
    // Cleared before the names are read, so folder must be a different string from both of them;
    // it stays empty on each failure.
    folder.clear();
    std::string target;
    if (multiplayer) {
        // The name comes from a faction block, that is from outside: only a
        // plain folder name is taken, and the delete below never leaves the
        // multiplayer saves folder.
        if (!IsPlainFolderName(multiplayerName)) {
            UProfiler::WriteLog({"THost.MakeGameFolder", "Refused multiplayer game name:", multiplayerName}, 2);
            return false;
        }
        const std::string root = UPlatFiles::ResolvePath(UGlobVar::MPSavesFolder);
        target = UPlatFiles::ResolvePath(root + "/" + multiplayerName);
        const size_t slash = target.rfind('/');
        // Comparing the resolved parent with the resolved root catches a name that resolving moved
        // elsewhere, before anything is deleted.
        if (slash == std::string::npos || target.substr(0, slash) != root ||
            !IsPlainFolderName(target.substr(slash + 1))) {
            UProfiler::WriteLog({"THost.MakeGameFolder", "Refused multiplayer game name:", multiplayerName}, 2);
            return false;
        }
        if (UPlatFiles::PathExists(target)) ZUProcUtils::DeleteFolderTree(target);
    } else {
        const std::string base = UGlobVar::SavesFolder + "/" + GetGameTitle(fileName);
        target = base;
        // With War and War0 taken, War is tried, then War0, and War1 is used.
        for (int32_t n = 0; UPlatFiles::PathExists(target); ++n) target = base + std::to_string(n);
    }
    if (!UPlatFiles::CreateDirs(target) || !UPlatFiles::DirExists(target)) {
        UProfiler::WriteLog({"THost.MakeGameFolder", "Unable to create the game folder:", target}, 2);
        return false;
    }
    folder = target;
    return true;
}

bool THost::CreateGameFiles(const std::string& fileName, const std::string& multiplayerName, std::string& folder) {
    // Without a world root the game counts as single-player.
    const bool multiplayer = GameSim && GameSim->MultiplayerGame;
    if (!MakeGameFolder(fileName, multiplayer, multiplayerName, folder)) return false;
    // A failure of the files is logged where it happens.
    GenerateTurnFiles(folder);
    return true;
}
