// Saved-game folders (delete, revert to the newest backup, copy and give
// another name) and the scenario-creation scripts of the editor.
//
// A saved game is a folder of the saves (or multiplayer-saves) folder with
// the game files of every faction and up to sysBackupNum backups of earlier
// turns ("Backup1" the newest). The file names that come from the file list
// or a typed name are outside input: a folder is deleted or reverted only
// when it lies inside one of the two saves folders, and a typed name that
// would lead out of its parent folder is refused.
#include "turn/UGameSim.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/UZulMessageDlg.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameStateLink.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <string>
#include <vector>

using UGameStateLink::GameStates;

namespace {

constexpr int32_t SavedGameFinishTime = 5000;

// The folder of a file, without a trailing '/' ("" when none).
std::string GameFolderOf(const std::string& file) {
    const std::string path = UPlatFiles::NormalizePath(file);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The real folder lies strictly inside the real root.
bool LiesInside(const std::string& realFolder, const std::string& root) {
    const std::string realRoot = UPlatFiles::RealPath(root);
    return !realRoot.empty() && realFolder.size() > realRoot.size() + 1 &&
           realFolder.compare(0, realRoot.size(), realRoot) == 0 && realFolder[realRoot.size()] == '/';
}

// The game folder of the file when the operations may act on it: it exists,
// a game (not a scenario) is in play, its own name holds no "Saves", and it
// lies inside the saves or multiplayer-saves folder once ".." and links are
// settled (else logged). Empty otherwise.
std::string QualifiedFolder(const TGameSim& world, const std::string& file, const char* label) {
    const std::string folder = GameFolderOf(file);
    if (folder.empty() || !UPlatFiles::DirExists(folder) || world.GameFileMode == 0) return {};
    if (ZUProcUtils::GetLastFolder(folder + "/").find(UGlobVar::SavesFolderName) != std::string::npos) return {};
    const std::string real = UPlatFiles::RealPath(folder);
    if (real.empty() || (!LiesInside(real, UGlobVar::SavesFolder) && !LiesInside(real, UGlobVar::MPSavesFolder))) {
        UProfiler::WriteLog({label, "Game directory doesn't exists", folder}, 2);
        return {};
    }
    return real;
}

std::string BackupFolder(const std::string& folder, int32_t number) {
    return folder + UGlobVar::BackupFolderName + std::to_string(number);
}

// A file name with the game's title part renamed: the part before the last
// "~" when it is the old title, or a whole name that is the old title with
// an extension (case ignored). Any other name, such as a replay's or one
// whose faction identifier holds the same letters, stays as it is.
std::string RenamedFileName(const std::string& name, const std::string& oldTitle, const std::string& newTitle) {
    const size_t tilde = name.rfind('~');
    const std::string title = tilde != std::string::npos ? name.substr(0, tilde) : ZUProcUtils::CutLastExtension(name);
    if (title == name || !(ZUProcUtils::UpperAsciiText(title) == ZUProcUtils::UpperAsciiText(oldTitle))) return name;
    return newTitle + name.substr(title.size());
}

// A typed name that names a folder beside the game's: no separator, not
// "." or "..".
bool IsPlainName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

// The files below the folder, as paths relative to it. A link is never
// entered: it is listed as an entry of its own (renamed as the link it is)
// unless only files to copy are asked for, which leave links out.
void ListRelativeFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& files,
                       bool withLinks) {
    for (const UPlatFiles::TDirEntry& entry : UPlatFiles::ListDir(folder)) {
        if (entry.IsLink) {
            if (withLinks) files.push_back(prefix + entry.Name);
        } else if (entry.IsDir) {
            ListRelativeFiles(folder + "/" + entry.Name, prefix + entry.Name + "/", files, withLinks);
        } else {
            files.push_back(prefix + entry.Name);
        }
    }
}

// The entry's game file; empty for -1 or an empty entry.
std::string ListedFile(const TGameSim& world, int32_t index) {
    if (index < 0 || index >= TGameSim::FileListSize) return {};
    return world.FileList[size_t(index)].FileName;
}

// ---- Creation scripts -----------------------------------------------------------------------

// The script engine's load of a creation script: true when it was loaded.
bool LoadCreationScript(TGameSim& world, const std::string& script) {
    TScriptEngine* engine = world.ScriptEngine();
    return engine && engine->LoadScript(script);
}

// The script engine's run of the loaded creation script with its report
// file: the number of errors.
int32_t RunCreationScript(TGameSim& world, const std::string& reportFile) {
    TScriptEngine* engine = world.ScriptEngine();
    return engine ? engine->Parse(reportFile) : 0;
}

} // namespace

std::vector<std::string> UGameSim::CreationScripts() {
    std::vector<std::string> scripts;
    if (!UPlatFiles::FileExists(UGlobVar::ScriptBatchFile)) {
        scripts.push_back(UGlobVar::ScriptIniFile);
        return scripts;
    }
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(UGlobVar::ScriptBatchFile, lines);
    for (const std::string& line : lines) {
        const std::string name = UPlatFiles::NormalizePath(ZUProcUtils::Trim(line));
        if (name.empty()) continue;
        const std::string file = UGlobVar::ScriptsFolder + "/" + name;
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos || !(ZUProcUtils::UpperAsciiText(name.substr(dot)) == ".INI")) continue;
        if (!UPlatFiles::FileExists(file)) continue;
        // The list names scripts of the scripts folder, never a file elsewhere.
        if (!LiesInside(UPlatFiles::RealPath(file), UGlobVar::ScriptsFolder)) {
            UProfiler::WriteLog({"TGameSim.CheckScript", "Script outside the scripts folder refused:", name}, 2);
            continue;
        }
        scripts.push_back(file);
    }
    return scripts;
}

// ---- Delete and revert ----------------------------------------------------------------------

void TGameSim::DeleteSavedGame(int32_t index) {
    const std::string file = ListedFile(*this, index);
    if (!file.empty()) {
        DeleteSavedGameFolder(file);
        return;
    }
    FileListRefresh = true;
    GameStates().OutState(stStringEdit);
}

void TGameSim::DeleteSavedGameFolder(const std::string& file) {
    UProfiler::GuardedCall("TGameSim.DeleteSavedGameFolder", [&] {
        const std::string folder = QualifiedFolder(*this, file, "TGameSim.DeleteSavedGameFolder");
        if (folder.empty()) return;
        // The backups first, then the folder with whatever is left. A link
        // is removed as the link it is, never entered.
        for (const UPlatFiles::TDirEntry& entry : UPlatFiles::ListDir(folder))
            if (entry.IsDir && !entry.IsLink &&
                ("/" + entry.Name).rfind(UGlobVar::BackupFolderName, 0) == 0)
                ZUProcUtils::DeleteFolderTree(folder + "/" + entry.Name);
        ZUProcUtils::DeleteFolderTree(folder);
    }, 2);
    FileListRefresh = true;
    GameStates().OutState(stStringEdit);
}

void TGameSim::RevertSavedGame(int32_t index) {
    const std::string file = ListedFile(*this, index);
    if (!file.empty()) {
        RevertSavedGameFolder(file);
        return;
    }
    FileListRefresh = true;
    GameStates().OutState(stStringEdit);
}

void TGameSim::RevertSavedGameFolder(const std::string& file) {
    UProfiler::GuardedCall("TGameSim.RevertSavedGameFolder", [&] {
        const std::string folder = QualifiedFolder(*this, file, "TGameSim.RevertSavedGameFolder");
        if (folder.empty() || !UPlatFiles::DirExists(BackupFolder(folder, 1))) return;
        const std::string newest = BackupFolder(folder, 1);
        // A backup that is a link leads out of the game: it is not one.
        if (UPlatFiles::IsLink(newest)) {
            UProfiler::WriteLog({"TGameSim.RevertSavedGameFolder", "The backup is a link, not reverted:", newest}, 2);
            return;
        }
        for (const UPlatFiles::TDirEntry& entry : UPlatFiles::ListDir(newest))
            if (!entry.IsDir && !entry.IsLink && entry.Name.find("tag") == std::string::npos) {
                // A link in the game's place is replaced, never written through.
                const std::string target = folder + "/" + entry.Name;
                if (UPlatFiles::IsLink(target)) UPlatFiles::DeleteFile(target);
                ZUProcUtils::CopyFileTo(newest + "/" + entry.Name, target, true);
            }
        ZUProcUtils::DeleteFolderTree(newest);
        for (int32_t n = 2; n <= std::max(USettings::sysBackupNum, 1); ++n) {
            if (!UPlatFiles::DirExists(BackupFolder(folder, n))) break;
            UPlatFiles::RenamePath(BackupFolder(folder, n), BackupFolder(folder, n - 1));
        }
    }, 2);
    FileListRefresh = true;
    GameStates().OutState(stStringEdit);
}

// ---- Copy and give another name ---------------------------------------------------------------

void TGameSim::RenameSavedGame(int32_t index) {
    UProfiler::GuardedCall("TGameSim.RenameSavedGame", [&] {
        const std::string source = index == -1 ? GameFileName : ListedFile(*this, index);
        const std::string name = SavedGameName;
        if (source.empty() || name.empty() || !IsPlainName(name)) return;
        const std::string oldFolder = QualifiedFolder(*this, source, "TGameSim.RenameSavedGame");
        if (oldFolder.empty()) return;
        const std::string oldTitle = THost::GetGameTitle(source);
        const std::string base = GameFolderOf(oldFolder) + "/" + name;
        std::string newFolder = base;
        for (int32_t n = 0; UPlatFiles::PathExists(newFolder); ++n) newFolder = base + std::to_string(n);

        std::vector<std::string> files;
        ListRelativeFiles(oldFolder, "", files, index != -1);
        auto renamed = [&](const std::string& relative) {
            const size_t slash = relative.rfind('/');
            const std::string dir = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
            return dir + RenamedFileName(relative.substr(dir.size()), oldTitle, name);
        };
        if (index == -1) {
            for (const std::string& relative : files) {
                const std::string target = newFolder + "/" + renamed(relative);
                UPlatFiles::CreateDirs(GameFolderOf(target));
                ZUProcUtils::CopyFileTo(oldFolder + "/" + relative, target, true);
            }
        } else {
            for (const std::string& relative : files) {
                const std::string target = renamed(relative);
                if (target != relative) UPlatFiles::RenamePath(oldFolder + "/" + relative, oldFolder + "/" + target);
            }
            // The game in use follows its folder; another listed game's
            // rename leaves it where it is.
            const std::string inUse = UPlatFiles::RealPath(GameFolderOf(GameFileName));
            if (!inUse.empty() && inUse == oldFolder) {
                const std::string own = GameFileName.substr(GameFileName.find_last_of("/\\") + 1);
                GameFileName = newFolder + "/" + RenamedFileName(own, oldTitle, name);
            }
            UPlatFiles::RenamePath(oldFolder, newFolder);
        }
        ShowStatusText(ULocalize::FormatLoc(ULocalTexts::strSaveFinish, {name}), SavedGameFinishTime, 0);
    }, 2);
    GameStates().SetEditString("");
    GameStates().OutState(stStringEdit);
}

// ---- Scenario-creation scripts ----------------------------------------------------------------

bool TGameSim::CheckScript() {
    if (!USettings::EditorMode || ScenarioScriptDone ||
        (!UPlatFiles::FileExists(UGlobVar::ScriptIniFile) && !UPlatFiles::FileExists(UGlobVar::ScriptBatchFile)))
        return false;
    bool built = false;
    UProfiler::GuardedCall("TGameSim.CheckScript", [&] {
        LoyaltyRule = true;
        const std::vector<std::string> scripts = UGameSim::CreationScripts();
        for (size_t i = 0; i < scripts.size(); ++i) {
            if (!LoadCreationScript(*this, scripts[i])) continue;
            ScenarioScriptDone = true;
            GameFileMode = 0;
            const int32_t errors = RunCreationScript(*this, UGlobVar::ScriptReportFile);
            if (errors > 0) {
                UZulMessageDlg::LocShowMessage("Scenario creation can't be completed, Error(s) Found: " +
                                               std::to_string(errors));
                Flush();
            } else {
                for (int32_t f = 0; f < Factions()->Count(); ++f)
                    if (Factions()->Get(f)->IsFullFaction()) {
                        CurrentFaction = Factions()->Get(f);
                        break;
                    }
                built = true;
                if (Weather()) {
                    if (USettings::AltWeatherCalc)
                        Weather()->CalcWeathersAlt(CurrentTurn);
                    else
                        Weather()->CalcWeathers(CurrentTurn);
                }
                if (RegionCmns()) RegionCmns()->AddProductionsToStocks();
                FinalizeLoading();
                ScenarioBuilt = true;
                UZulMessageDlg::LocShowMessage(ULocalize::FormatLoc(ULocalTexts::strScriptFound, {GameFileName}));
            }
            if (scripts.size() > 1) SaveGame(false);
            if (i + 1 < scripts.size()) Flush();
        }
    }, 3);
    return built;
}
