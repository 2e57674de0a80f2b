// The player's commands on the game: a new game from a scenario, loading a
// saved game and the orders of the current turn, saving the orders,
// continuing, quitting and ending the turn. The windows they open or close go
// through the game states handler; without an interface it logs the request
// and answers at once.
//
// Every order and turn file is named after the faction's file identifier, as
// the turn host reads and writes them.
#include "turn/UGameSim.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULineWriter.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/UZulMessageDlg.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UHost.h"
#include "turn/UGameStateLink.h"
#include "world/URegionCommon.h"

#include <chrono>
#include <string>
#include <vector>

using UGameStateLink::GameStates;

namespace {

const char* const NoModalResult = "Erroneous logic, AfterModalResult called with no ModalResult set.";
// The line of an orders file that holds the turn it was written for.
constexpr size_t OrdersTurnLine = 16;
// A saved text of fewer lines holds no faction block.
constexpr size_t SmallestSave = 3;
// Yes/no dialog purpose of a human faction without orders; text entry
// purposes of naming a saved copy and a new game.
constexpr int32_t ynMissingOrders = 7;
constexpr int32_t sePurposeSavedCopy = 4;
constexpr int32_t sePurposeNewGame = 8;
// Status text times (milliseconds).
constexpr int32_t NotInEditModeTime = 1000;
constexpr int32_t SaveFinishTime = 3000;
// The exit splash closes by itself at the latest after this time.
constexpr int32_t SplashTime = 6000;

// The cursor pushed by a command, restored on every way out.
struct THourGlass {
    TGameSim& World;
    explicit THourGlass(TGameSim& world) : World(world) { World.PushCursor(TGameSim::crHourGlass); }
    ~THourGlass() { World.PopCursor(false); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

// The folder part of a path with its last '/' ("" when it has none).
std::string FolderOf(const std::string& file) {
    const std::string path = UPlatFiles::NormalizePath(file);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with its last extension replaced (ext without the point).
std::string WithExtension(const std::string& file, const std::string& ext) {
    return FolderOf(file) + ZUProcUtils::ExtractFileTitle(file) + "." + ext;
}

std::string GeneralOptions() { return UGlobVar::SettingsFolder + "/General.opt"; }

// The warning of a zipped game file whose stored password is not the
// player's. The text names the setting; the headless dialog logs the
// question, so it gets the text without the value.
void ShowZipWarning() {
    const std::string text = UPlatDialogs::IsHeadless()
                                 ? ULocalTexts::strZipWarningMessage
                                 : ULocalize::FormatLoc(ULocalTexts::strZipWarningMessage, {USettings::Password});
    UZulMessageDlg::LocMessageDlg(text, UZulMessageDlg::mtWarning, UPlatDialogs::mbOK);
}

} // namespace

// ---- Files of the game in use ----------------------------------------------------------------

std::string TGameSim::OrdersFileOf(const TFaction& faction) const {
    return FolderOf(GameFileName) + THost::GetOrdersFileName(GameFileName, faction.GetFactionFileID());
}

void TGameSim::WriteLastPlayedGame() {
    USettings::LastPlayedGame = GameFileName;
    TFileParser::WriteValue(GeneralOptions(), "LastPlayedGame", GameFileName, false);
}

void TGameSim::RefillFileList() {
    for (TFileListEntry& entry : FileList) {
        entry.FileName.clear();
        entry.Text.clear();
    }
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(UGlobVar::SavesFolder + "/*." + UGlobVar::ExtTurn, true));
    size_t count = 0;
    for (const std::string& file : files) {
        if (count == FileList.size()) break;
        if (UPlatFiles::NormalizePath(file).find(UGlobVar::BackupFolderName) != std::string::npos) continue;
        FileList[count].FileName = file;
        FileList[count].Text = ZUProcUtils::ExtractFileTitle(file);
        ++count;
    }
    FileListRefresh = true;
}

const TGameSim::TFileListEntry* TGameSim::PickedFile(const std::string& command) const {
    if (PickedElement == NoPick) {
        UProfiler::WriteLog({command, NoModalResult}, 3);
        return nullptr;
    }
    for (const TFileListEntry& entry : FileList)
        if (entry.UID == PickedElement) return &entry;
    UProfiler::WriteLog({command, "No file found."}, 3);
    return nullptr;
}

void TGameSim::EnterLoadedGame() {
    TGameStateLink& states = GameStates();
    if (USettings::TexAtStart && !UGlobVar::MapBoundsDefault) {
        states.ToState(stProgress);
        return;
    }
    states.OutState(stMainMenu);
    states.ToState(stMilitary);
    EnterMap = true;
}

// ---- New game --------------------------------------------------------------------------------

void TGameSim::OnNewGame_FilePicked() {
    const char* const label = "TGameSim.OnNewGame_FilePicked";
    if (PickedElement != NoPick) EnterMap = false;
    const TFileListEntry* entry = PickedFile(label);
    if (!entry) return;
    const std::string file = entry->FileName;
    THourGlass cursor(*this);
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(file, lines);
    UProfiler::WriteLog({label, file, "Scenario file loaded, # of entries:", int32_t(lines.size())}, 0);
    UnSerialize(&lines);
    GameFileMode = 0;
    GameFileName = file;

    TGameStateLink& states = GameStates();
    states.OutState(stFilePick);
    if (USettings::Language == 4 || USettings::Language == 6) {
        states.ToState(stFactionPick);
        states.FactionPick = {"NewGame", file};
        return;
    }
    states.SetEditString(ZUProcUtils::ExtractFileTitle(file));
    states.ShowStringEdit(sePurposeNewGame, -1);
}

void TGameSim::OnNewGame_FactionPicked() {
    const char* const label = "TGameSim.OnNewGame_FactionPicked";
    if (PickedElement == NoPick) {
        UProfiler::WriteLog({label, NoModalResult}, 3);
        return;
    }
    TFaction* player = Factions()->GetFactionByUID(PickedElement, true);
    if (!player) return;
    THourGlass cursor(*this);
    CurrentFaction = player;
    player->AILevel = 0;
    player->SetLocalPlayer(true);
    for (int32_t i = 0; i < Factions()->Count(); ++i)
        if (TFaction* other = Factions()->Get(i); other != player) other->AILevel = USettings::AIDiffLevel;
    RefreshVisibleRegions();

    TGameStateLink& states = GameStates();
    const bool newGame = GameFileMode == 0;
    if (!USettings::EditorMode) {
        const std::string scenario = states.FactionPick.Param;
        states.FilePick = {};
        if (newGame) {
            std::string folder;
            if (!Host()->CreateGameFiles(scenario, player->PlayerKey, folder) || folder.empty()) {
                UProfiler::WriteLog({label, "Unable to get save directory"}, 3);
                return;
            }
            GameFileName = folder + "/" + THost::GetTurnFileName(scenario, player->GetFactionFileID());
        } else if (USettings::sysNFS && UPlatFiles::FileExists(OrdersFileOf(*player))) {
            LoadOrdersFile(OrdersFileOf(*player));
            if (!CurrentFaction) return; // refused: the world is emptied
        }
        GameFileMode = 2;
        UGlobVar::GameFolder = FolderOf(GameFileName);
    }

    if (!MultiplayerGame && newGame && !SavedGameName.empty()) {
        // The new game's folder takes the typed name.
        RefillFileList();
        for (int32_t i = 0; i < FileListSize; ++i)
            if (!FileList[size_t(i)].FileName.empty() && UPlatFiles::NormalizePath(FileList[size_t(i)].FileName) ==
                                                             UPlatFiles::NormalizePath(GameFileName)) {
                RenameSavedGame(i);
                break;
            }
        FileListRefresh = true;
    }
    WriteLastPlayedGame();
    states.OutState(stFactionPick);
    EnterLoadedGame();
    RefreshCurrentFactionEconomy();
}

// ---- Load ------------------------------------------------------------------------------------

void TGameSim::OnLoadGameCommand() {
    THourGlass cursor(*this);
    if (USettings::EditorMode) ShowStatusText(ULocalTexts::strNotInEditMode, NotInEditModeTime, 0);
    GameStates().FilePick.Action = "LoadGame";
    GameFileMode = 2;
    GameStates().ToState(stFilePick);
}

void TGameSim::OnLoadGame_FilePicked(const std::string& file) {
    const char* const label = "TGameSim.OnLoadGame_FilePicked";
    std::string path = file;
    if (path.empty()) {
        const TFileListEntry* entry = PickedFile(label);
        if (!entry) return;
        path = entry->FileName;
    }
    THourGlass cursor(*this);
    UProfiler::GuardedCall(label, [&] {
        TTextLines lines;
        TTagLines tags;
        const bool zipped = UGlobProc::LoadTextFile(path, lines, tags);
        UProfiler::WriteLog({label, path, " :Turn file loaded, # of entries:", int32_t(lines.size())}, 0);
        // A refused game file leaves the world as it was: nothing else changes.
        if (!UnSerialize(&lines, &tags)) return;

        TGameStateLink& states = GameStates();
        if (zipped && CurrentFaction && !CurrentFaction->CheckPassword(USettings::Password)) {
            ShowZipWarning();
            Flush();
            states.ToState(stFilePick);
            return;
        }
        GameFileMode = 2;
        GameFileName = WithExtension(path, UGlobVar::ExtTurn);
        UGlobVar::GameFolder = FolderOf(GameFileName);
        if (!CurrentFaction) return;
        if (USettings::sysNFS) {
            states.FactionPick = {"LoadGame", path};
            states.OutState(stFilePick);
            states.ToState(stFactionPick);
            return;
        }
        CurrentFaction->AILevel = 0;
        const std::string orders = OrdersFileOf(*CurrentFaction);
        if (UPlatFiles::FileExists(orders)) {
            LoadOrdersFile(orders);
            if (!CurrentFaction) return; // refused: the world is emptied
        } else {
            RefreshVisibleRegions();
        }
        WriteLastPlayedGame();
        if (UGameSim::BackgroundHosting) return;
        states.OutState(stFilePick);
        EnterLoadedGame();
    });
}

bool TGameSim::LoadOrdersFile(const std::string& file) {
    bool taken = false;
    UProfiler::GuardedCall(
        "TGameSim.LoadOrdersFile",
        [&] {
            TTextLines lines;
            TTagLines tags;
            const bool zipped = UGlobProc::LoadTextFile(file, lines, tags);
            if (!CurrentFaction || lines.size() <= OrdersTurnLine ||
                ZUProcUtils::SafeStrToInt(lines[OrdersTurnLine], true, 0) != CurrentTurn)
                return;
            // The regions' lists refer to the records and stacks that the
            // faction's reading frees: they are emptied first, and rebuilt
            // below or, when the load stops before, on the way out.
            struct TRebuild {
                TGameSim* World;
                bool Due = true;
                ~TRebuild() {
                    if (Due && World->RegionCmns()) World->RegionCmns()->BaseUpdates();
                }
            } rebuild{this};
            if (RegionCmns()) RegionCmns()->DropFactionReferences();
            CurrentFaction->UnSerialize(TLineView(lines).WithTagLines(&tags));
            if (zipped && !CurrentFaction->CheckPassword(USettings::Password)) {
                ShowZipWarning();
                Flush();
                GameStates().ToState(stFilePick);
                return;
            }
            rebuild.Due = false;
            CalcRegionCommons(16);
            RefreshCurrentFactionEconomy();
            CalcDecisionLookups();
            RefreshVisibleRegions();
            taken = true;
        },
        2);
    return taken;
}

// ---- Save ------------------------------------------------------------------------------------

bool TGameSim::SaveGame(bool askForName) {
    if (!GameLoaded) return false;
    THourGlass cursor(*this);
    TLineWriter out;
    std::string file;
    if (USettings::EditorMode) {
        Serialize(out, nullptr);
        file = UGlobVar::ScensFolder + "/" + ZUProcUtils::ExtractFileTitle(GameFileName) + "." +
               UGlobVar::ExtScenario;
    } else if (CurrentFaction) {
        CurrentFaction->OrdersMode = true;
        CurrentFaction->AILevel = 0;
        CurrentFaction->Serialize(out);
        CurrentFaction->OrdersMode = false;
        file = OrdersFileOf(*CurrentFaction);
    }
    // Without a player faction there is no block: nothing to save.
    if (out.LineCount() < SmallestSave) {
        ShowStatusText(ULocalTexts::strSaveTooSmall, 0, 0);
        return false;
    }

    const bool zip = USettings::UseZip && !USettings::EditorMode;
    UPlatSystem::SleepMs(200);
    // One retry after a second; then "strSaveLocked" is shown.
    if (!Host()->SaveGameFileWithRetry(file, out.Text(), zip, zip, -1)) return false;

    if (askForName) {
        GameStates().ShowStringEdit(sePurposeSavedCopy, -1);
        return true;
    }
    ShowStatusText(ULocalize::FormatLoc(ULocalTexts::strSaveFinish, {ZUProcUtils::ExtractFileTitle(file)}),
                   SaveFinishTime, 0);
    FileListRefresh = true;
    return true;
}

// ---- Continue and quit -----------------------------------------------------------------------

void TGameSim::ContinueGame() {
    if (EnterMap && CurrentFaction && !USettings::aiFlushOnCalc) {
        GameStates().OutState(stMainMenu);
        GameStates().ToState(stMilitary);
    } else if (!USettings::LastPlayedGame.empty() && UPlatFiles::FileExists(USettings::LastPlayedGame)) {
        OnLoadGame_FilePicked(USettings::LastPlayedGame);
    }
    if (!CurrentFaction) return;
    MultiplayerGame = !CurrentFaction->PlayerKey.empty();
    if (MultiplayerGame) GameStates().ShowMultiplayerStatus();
}

void TGameSim::QuitGame() {
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    const std::string picture =
        UGlobVar::GraphicsFolder + "/Logos/" + ULocalize::Localize("ImgSplishScreen");
    std::string done;
    TFileParser::GetValue(GeneralOptions(), "SplishDone", "", true, done);
    if (int(today.year()) >= 2008 && UPlatFiles::FileExists(picture) && done != "True")
        GameStates().ShowExitSplash(SplashTime);
    TFileParser::WriteValue(GeneralOptions(), "SplishDone", UGlobProc::Dice(10) == 1 ? "False" : "True", false);
    UPlatApp::RequestTerminate();
}

// ---- End of turn -----------------------------------------------------------------------------

void TGameSim::EndTurn() {
    UnSelectGameElt();
    if (USettings::EditorMode) {
        ShowStatusText(ULocalTexts::strCantEndTurn, 0, 0);
        return;
    }
    // Orders that could not be written are not hosted without them.
    if (!SaveGame(false)) return;

    TGameStateLink& states = GameStates();
    if (!UGameSim::BackgroundHosting) {
        if (states.IsTutorWin()) states.ShowTutorWin(false);
        if (!states.IsState(stMilitary)) states.ToState(stMilitary);
        states.CloseExclusiveWindows();
    }
    if (!UPlatFiles::FileExists(FolderOf(GameFileName) + THost::GetHostFileName(GameFileName))) return;

    if (CurrentTurn != FirstTurn && !MissingOrdersAccepted && !TutorialScenario && USettings::AIActivated)
        for (int32_t i = 0; i < Factions()->Count(); ++i) {
            const TFaction& faction = *Factions()->Get(i);
            if (faction.AILevel != 0 || !faction.IsFullFaction() || UPlatFiles::FileExists(OrdersFileOf(faction)))
                continue;
            // No one answers the question of the background host: it says
            // what is missing.
            if (UGameSim::BackgroundHosting)
                UProfiler::WriteLog({"TGameSim.EndTurn", "No orders from a human faction:", OrdersFileOf(faction)}, 2);
            if (states.ShowYesNoDialog(true, ynMissingOrders, false) == TGameStateLink::ansYes &&
                !MultiplayerGame) {
                MissingOrdersAccepted = true;
                EndTurn();
            }
            return;
        }

    if (states.IsSubMode()) states.ToState(stMilitary);
    states.ShowArmyOutliner(false);
    Host()->StartProcess();
    CheckNewMessages = true;
    FileListRefresh = true;
    BattlePauseMessage = USettings::PauseAfterBattle ? 0 : -1;
    MissingOrdersAccepted = false;
}
