// The game-state handler's show routines: every window and picker opens and
// closes here, with the windows it excludes, its front end, its controller's
// refresh, its flags and its sounds. None catches an exception.
#include "ui/UGameStatesHandler.h"

#include "core/UGameRecords.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/UThreadTimer.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "turn/UReplay.h"
#include "ui/UFrontEnd.h"
#include "ui/UGUIWindow.h"
#include "ui/UZulComponentManager.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulMainForm.h"

namespace UGameStatesHandler {
// The signature must match the definition in its own source file, or the calls below do not link.
void LogStatesRequest(const TLogValues& values);
} // namespace UGameStatesHandler

namespace UGameStatesShow {

namespace {

// No Keep value: the routine closes no other window.
constexpr int32_t NoKeep = -1;
// The land trade view of the map.
constexpr int32_t LandTradeMapMode = 11;

// Null while no game root exists, so each caller tests the result before using it.
TGameSim* World() { return UGameSim::GameSim; }

// The kind's front end becomes the current one (-1: none).
void SetModal(int32_t uid) {
    // Without a game root the request is dropped, and a window can still change its state.
    if (TGameSim* world = World()) world->SetModalFrontEnd(uid);
}

// The window of the number, when the manager made it.
TGUIWindow* Controller(int32_t slot) {
    TZulComponentManager* manager = UZulComponentManager::ZulComponentManager;
    // A null result covers both a missing manager and a slot whose window was not made. UpdateSlot
    // and UnInitSlot rely on this to skip the call, so a state can change before its window
    // exists.
    return manager ? manager->Window(slot) : nullptr;
}
void UpdateSlot(int32_t slot) {
    if (TGUIWindow* window = Controller(slot)) window->Update();
}
void UnInitSlot(int32_t slot) {
    if (TGUIWindow* window = Controller(slot)) window->UnInit();
}

// The value -1 stands for no front end and is not looked up. The result can be null, and the
// callers test it before touching the definition.
TFrontEndDef* KindDef(int32_t kindUID) {
    return UFrontEnd::FrontEnd && kindUID != -1 ? UFrontEnd::FrontEnd->GetFEDByUID(kindUID, false) : nullptr;
}

} // namespace

} // namespace UGameStatesShow

using namespace UGameStatesShow;

// ---- Dispatch --------------------------------------------------------------------------------

void TGameStatesHandler::ShowWindow(int32_t state, bool on) {
    // The states with a routine go through it, so that their exclusions, front end and refresh are
    // applied. A new window state needs its own case here, or it falls to the default and only its
    // flag changes.
    switch (state) {
    case stFactionPick:
        return on ? ToFactionPick() : OutFactionPick();
    case stFilePick:
        return on ? ToFilePick() : OutFilePick();
    case stModelDetail: return ShowModelDetail(on);
    case stBattleReport: return ShowBattleReport(on);
    case stEvtWindow: return ShowEvtWindow(on);
    case stOptions: return ShowOptions(on);
    case stLedger: return ShowLedger(on);
    case stYesNoDialog: return ShowYesNoDialog(on);
    case stStringEdit: return ShowStringEdit(on);
    case stScoreWin: return ShowScoreWin(on);
    case stTutorWin: return ShowTutorWin(on);
    case stHostScale: return ShowHostScale(on);
    case stCredits: return ShowCredits(on);
    case stProgress: return ShowProgress(on);
    case stReplay: return ShowReplay(on);
    case stAssetsBalance: return ShowAssetsBalance(on);
    case stLandTradeBox: return ShowLandTradeBox(on);
    case stResearchWin: return ShowResearchWin(on);
    case stRegisterWin: return ShowRegisterWin(on);
    case stEnterCode: return ShowEnterCode(on);
    case stSeaTradeBox: return ShowSeaTradeBox(on);
    case stPopulation: return ShowPopulation(on);
    case stMultiChEvt: return ShowMultiChEvt(on);
    case stMPStatusWin: return ShowMPStatusWin(on);
    case stNationalSum: return ShowNationalSum(on);
    case stMilitaryProd: return ShowMilitaryProd(on);
    case stMinistryIndus: return ShowMinistryIndus(on);
    case stBattleLog: return ShowBattleLog(on);
    case stArmyOutliner: return ShowArmyOutliner(on);
    case stAirBattle: return ShowAirBattle(on);
    case stAirBombing: return ShowAirBombing(on);
    case stOMBWarfare: return ShowOMBWarfare(on);
    case stNavBombard: return ShowNavBombard(on);
    case stWarmap: return ShowWarmap(on);
    case stWMReqs: return ShowWMReqs(on);
    // The two directions use different routines, because ShowWMCols ignores a request to open.
    // Sending an opening there would leave the window closed.
    case stWMCols: return on ? ShowColonialWin(true) : ShowWMCols(false);
    case stWMCommerce: return ShowWMCommerce(on);
    case stGameOptions: return ShowGameOptions(on);
    case stForcesList: return ShowForcesList(on);
    case stObjectives: return ShowObjectives(on);
    case stBackground: return ShowBackground(on);
    case stHistory: return ShowHistory(on);
    case stGUIDiplomacy: return ShowGUIDiplomacy(on);
    case stCrisisPlan: return ShowCrisisPlan(on);
    case stCrisisReport: return ShowCrisisReport(on);
    case stResearchTreeWin: return ShowResearchTreeWin(on);
    case stTopBarUpg: return ShowTopBarUpg(on);
    case stStructuresInfoWin: return ShowStructuresInfoWin(on);
    case stGUINewScen: return ShowGUINewScen(on);
    case stGUILoadGame: return ShowGUILoadGame(on);
    case stGUIMenuOptions: return ShowGUIMenuOptions(on);
    case stGUIQuitDialog: return ShowGUIQuitDialog(on);
    case stGUICredits: return ShowGUICredits(on);
    case stGUILoadReplay: return ShowGUILoadReplay(on);
    case stGUIMsgBar: return ShowGUIMsgBar(on);
    case stGUIMsgCat: return ShowGUIMsgCat(on);
    case stGUIMsgDetail: return ShowGUIMsgDetail(on);
    case stGUIMsgIcons: return ShowGUIMsgIcons(on);
    case stGUITooltip: return ShowGUITooltip(on);
    case stGUITopLeft: return ShowGUITopLeft(on);
    case stGUITopRight: return ShowGUITopRight(on);
    case stGUIBottomLeft: return ShowGUIBottomLeft(on);
    case stGUIStackPanel: return ShowGUIStackPanel(on);
    case stGUIInspector: return ShowGUIInspector(on);
    default:
        // A state without a routine has no window steps, so only its membership of the set
        // changes. The test avoids a SetState call that would change nothing.
        if (IsInState(state) != on) SetState(state, on);
        return;
    }
}

// The common steps of most windows. The result is true only when the state really changed, and
// callers use it to run their own extra steps once per change. A null frontEndKind leaves the
// current front end alone, slot 0 means no controller window, and NoKeep closes no other window.
// For example, ShowNationalSum(true) closes the excluded windows, sets stNationalSum and updates
// wsNationalSum, but touches no front end.
bool TGameStatesHandler::ShowSimple(TGameState state, bool on, int32_t keep, bool keepOnClose,
                                    const int32_t* frontEndKind, int32_t slot, bool unInit) {
    // A repeated request stops here. This also ends the recursion when closing the excluded
    // windows leads back to the window being closed, whose state has already left the set.
    if (IsInState(state) == on) return false;
    // A window that closes leaves the set first: the windows it closes with
    // it may close it in turn.
    if (!on) SetState(state, false);
    // Opening closes the excluded windows whenever a keep value is given, while closing does so
    // only with keepOnClose. ShowPopulation(false) passes false there and closes nothing else, but
    // ShowModelDetail(false) passes true and closes the others as well.
    if (keep != NoKeep && (on || keepOnClose)) CloseExclusiveWindows(TGameState(keep));
    // When opening, the state joins the set only after the excluded windows have gone. Their own
    // closing steps, such as clearing the front end, therefore run before this window sets its
    // own.
    SetState(state, on);
    if (on) {
        if (frontEndKind) SetModal(*frontEndKind);
        // The refresh comes last, when the state and the front end are already those of the open
        // window.
        if (slot) UpdateSlot(slot);
    } else {
        // Closing leaves no front end current; it does not bring back the one that was current
        // before the window opened.
        if (frontEndKind) SetModal(-1);
        // With unInit false the controller keeps what it holds after closing, and the next opening
        // only updates it.
        if (slot && unInit) UnInitSlot(slot);
    }
    return true;
}

// ---- Pickers ---------------------------------------------------------------------------------

namespace UGameStatesShow {
namespace {

// Opening a picker: nothing picked, the main menu to return to, its front
// end current and shown. A module without the picker's definition changes
// the state alone.
void OpenPicker(int32_t kindUID, const std::string& action) {
    // The pick is cleared before the definition is looked up, so an old choice cannot be taken for
    // a new one even when the picker has no front end.
    if (TGameSim* world = World()) world->PickedElement = TGameSim::NoPick;
    TFrontEndDef* def = KindDef(kindUID);
    if (!def) return;
    def->SetAction(UFrontEnd::MAINMENU, action);
    SetModal(kindUID);
    def->Shown = true;
}

// Undoes OpenPicker. The pick is cleared here too, so code that needs the chosen element must read
// it before the picker closes. Without a definition the current front end stays as it is.
void ClosePicker(int32_t kindUID) {
    if (TGameSim* world = World()) world->PickedElement = TGameSim::NoPick;
    TFrontEndDef* def = KindDef(kindUID);
    if (!def) return;
    def->Shown = false;
    // The value -1 forgets which front end opened the picker, so the next opening does not inherit
    // it.
    def->OpenedFrom = -1;
    SetModal(-1);
}

} // namespace
} // namespace UGameStatesShow

// Opening twice does nothing, which protects a pick already in progress from being cleared by
// OpenPicker.
void TGameStatesHandler::ToFactionPick() {
    if (IsInState(stFactionPick)) return;
    SetState(stFactionPick, true);
    // The action text is read at this moment, so a caller must fill FactionPick before it asks for
    // the picker. A later change does not reach the front end through this routine.
    OpenPicker(UFrontEnd::FACTIONPICK, FactionPick.Action);
}

// The state test matters: without it, a stray call would clear the pick and the current front end
// of some other window.
void TGameStatesHandler::OutFactionPick() {
    if (!IsInState(stFactionPick)) return;
    SetState(stFactionPick, false);
    ClosePicker(UFrontEnd::FACTIONPICK);
}

void TGameStatesHandler::ToFilePick() {
    if (IsInState(stFilePick)) return;
    SetState(stFilePick, true);
    // As with the faction picker, FilePick.Action must be set before the opening.
    OpenPicker(UFrontEnd::FILEPICK, FilePick.Action);
}

void TGameStatesHandler::OutFilePick() {
    if (!IsInState(stFilePick)) return;
    SetState(stFilePick, false);
    ClosePicker(UFrontEnd::FILEPICK);
    // The list goes back to its top, so the next opening does not start at the scroll position of
    // the previous one. The definition is looked up again because ClosePicker does not return it,
    // and it may be null.
    if (TFrontEndDef* def = KindDef(UFrontEnd::FILEPICK)) def->ScrollPos = 0;
}

// ---- Windows with their own steps ------------------------------------------------------------

void TGameStatesHandler::ShowModelDetail(bool on) {
    // The keep value is stNone and keepOnClose is true, so the exclusion runs both on opening and
    // on closing. The steps below are skipped when the state did not change, so the sound is not
    // repeated.
    if (!ShowSimple(stModelDetail, on, stNone, true, &UFrontEnd::MODELDETAIL, 0, false)) return;
    if (on) {
        // The outliner gives way while the detail is shown. It comes back on closing only if it is
        // defined and its status is above 0.
        ShowArmyOutliner(false);
        PlaySound("$sndTick");
    } else if (USettings::inoArmyOutlinerDefined && USettings::inoArmyOutlinerStatus > 0) {
        ShowArmyOutliner(true);
    }
}

void TGameStatesHandler::ShowBattleReport(bool on) {
    // Logged before the state test, so requests that change nothing appear in the log too.
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ShowBattleReport", on});
    if (IsInState(stBattleReport) == on) return;
    // The state leaves the set before the other windows close, for the same reason as in
    // ShowSimple: a nested request to close the report then returns at once.
    if (!on) SetState(stBattleReport, false);
    CloseExclusiveWindows(stNone);
    TGameSim* world = World();
    if (on) {
        const THost* host = world ? world->Host() : nullptr;
        // While the host is processing and its day is 0 or less, the report is refused and the
        // front end is cleared. With Day at 1, or with no processing, it opens. The sound plays in
        // both cases.
        if (host && host->Processing && host->Day <= 0) {
            SetState(stBattleReport, false);
            SetModal(-1);
        } else {
            SetState(stBattleReport, true);
            // Marks the report as newly opened. The flag is set here on each real opening and is
            // not cleared on closing.
            BattleReportFresh = true;
        }
        PlaySound("$sndTick");
        return;
    }
    SetState(stBattleReport, false);
    SetModal(-1);
    // During a replay the battle on show is dropped with the report. Outside a replay it stays
    // set.
    if (world && IsInState(stReplay)) world->ShownBattle = nullptr;
}

void TGameStatesHandler::ShowLedger(bool on) {
    if (IsInState(stLedger) == on) return;
    if (!on) SetState(stLedger, false);
    // Runs on opening and on closing alike, with the ledger itself as the window to keep.
    CloseExclusiveWindows(stLedger);
    TGameSim* world = World();
    if (on) {
        SetState(stLedger, true);
        SetModal(UFrontEnd::LEDGER);
        if (world) {
            // The map selection is dropped before the list is built.
            world->UnSelectGameElt();
            if (TFaction* player = world->CurrentFaction) {
                player->CalcMaxRempls();
                // The list is built with the sort column and class filter held by the game root,
                // so the ledger reopens with the order and filter last stored there. CalcMaxRempls
                // runs first, on the same faction.
                player->FillUnitsList(world->ForcesSortColumn, world->ForcesClassFilter);
            }
        }
        return;
    }
    SetState(stLedger, false);
    SetModal(-1);
    // ShowArmyOutliner returns early if the outliner is already open, so this call is harmless in
    // that case.
    if (USettings::inoArmyOutlinerDefined) ShowArmyOutliner(true);
}

void TGameStatesHandler::ShowYesNoDialog(bool on) {
    if (!ShowSimple(stYesNoDialog, on, NoKeep, false, &UFrontEnd::YESNODIALOG, 0, false)) return;
    // The purpose is 1 for a plain opening and goes back to 0 on closing. It changes only with the
    // state, so a second request to open leaves the purpose of an open dialog alone.
    YesNoPurpose = on ? 1 : 0;
}

void TGameStatesHandler::ShowStringEdit(bool on) {
    if (!ShowSimple(stStringEdit, on, NoKeep, false, &UFrontEnd::STRINGEDIT, 0, false)) return;
    if (!on) {
        // Closing resets the purpose but keeps EditText, so the typed text can still be read
        // afterwards. It is emptied at the next opening.
        EditPurpose = 0;
        return;
    }
    EditPurpose = 1;
    EditText.clear();
    // Forgets the last key, so a character typed before the opening is not taken as input for the
    // new text.
    LastChar = 0;
    TGameSim* world = World();
    // The view is stored only when a sub-state is active and the renderer's data exists. Otherwise
    // the earlier saved view remains.
    if (world && world->RenderInfos && IsInSubState()) {
        const TRenderInfos& view = *world->RenderInfos;
        world->SavedMapView = {view.CentreX, view.CentreY, view.Zoom, view.Zoom};
    }
}

void TGameStatesHandler::ShowScoreWin(bool on) {
    // At the value 2 the window is drawn by its controller, so the slot is used and no front end
    // is set. At other values it is the reverse.
    const bool zul = USettings::inoHasZulComponents == 2;
    if (!ShowSimple(stScoreWin, on, stScoreWin, true, zul ? nullptr : &UFrontEnd::SCOREWIN,
                    zul ? wsScoreWin : 0, false))
        return;
    // In controller mode ShowSimple received no front end and so cleared none on closing. It is
    // done here instead, so both modes end with no current front end.
    if (!on && zul) SetModal(-1);
}

void TGameStatesHandler::ShowTutorWin(bool on) {
    // Tested before the log call, so only real changes are logged. ShowSimple makes the same test
    // again.
    if (IsInState(stTutorWin) == on) return;
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ShowTutorWin", on});
    const bool cw = USettings::inoUseNewWindowsCW;
    // The window to keep is the army outliner, not the tutor window itself. Both directions run
    // the exclusion, since keepOnClose is true.
    ShowSimple(stTutorWin, on, stArmyOutliner, true, nullptr, cw ? wsTutorWin : 0, true);
}

void TGameStatesHandler::ShowProgress(bool on) {
    const bool cw = USettings::inoUseNewWindowsCW;
    // Exactly one of the two displays is used: the controller with the new windows, the front end
    // without them. Changing the setting while the window is open would make the closing steps
    // miss the display that was opened.
    ShowSimple(stProgress, on, NoKeep, false, cw ? nullptr : &UFrontEnd::PROGRESS, cw ? wsProgress : 0, true);
}

void TGameStatesHandler::ShowLandTradeBox(bool on) {
    if (IsInState(stLandTradeBox) == on) return;
    TGameSim* world = World();
    if (!on) {
        SetState(stLandTradeBox, false);
        SetModal(-1);
        if (world) world->MapDisplayMode = SavedMapMode;
        return;
    }
    // The industry ministry window is the one to keep, so the box can be opened from it without
    // closing it.
    CloseExclusiveWindows(stMinistryIndus);
    if (!world) return;
    SavedMapMode = world->MapDisplayMode;
    world->MapDisplayMode = LandTradeMapMode;
    const TEcoModule* economy = world->EcoModule();
    if (world->RegionUnderView == -1 || !economy || !economy->GetTradeAreaOfRegion(world->RegionUnderView)) {
        world->ShowStatusText(ULocalize::Localize("strNotOverLandArea"), 0, 0);
        return;
    }
    SetState(stLandTradeBox, true);
    SetModal(UFrontEnd::GUILANDTRADEBOX);
    UpdateSlot(wsLandTradeBox);
}

void TGameStatesHandler::ShowResearchWin(bool on) {
    if (!ShowSimple(stResearchWin, on, stResearchWin, false, &UFrontEnd::GUIRESEARCHWIN, wsResearchWin, false))
        return;
    // The research tree depends on this window and closes with it. Opening the research window
    // does not open the tree.
    if (!on) ShowResearchTreeWin(false);
    // The ledger closes whichever way the research window goes. The call returns at once if the
    // ledger is not open.
    ShowLedger(false);
}

void TGameStatesHandler::ShowNationalSum(bool on) {
    if (ShowSimple(stNationalSum, on, stNationalSum, false, nullptr, wsNationalSum, false)) ShowLedger(false);
}

void TGameStatesHandler::ShowMilitaryProd(bool on) {
    if (ShowSimple(stMilitaryProd, on, stMilitaryProd, false, nullptr, wsMilitaryProd, false)) ShowLedger(false);
}

void TGameStatesHandler::ShowArmyOutliner(bool on) {
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ShowArmyOutliner", on});
    if (IsInState(stArmyOutliner) == on) return;
    if (!on) {
        // Closing changes the state alone; the controller is neither updated nor uninitialised.
        if (IsInState(stArmyOutliner)) SetState(stArmyOutliner, false);
        return;
    }
    // Only opening depends on the setting. Closing is handled above, so an outliner opened earlier
    // can still be closed after the setting goes off.
    if (!USettings::inoArmyOutlinerDefined) return;
    SetState(stArmyOutliner, true);
    // With a status of 0 or less the state is set but the window is not refreshed.
    if (USettings::inoArmyOutlinerStatus > 0) UpdateSlot(wsArmyOutliner);
}

void TGameStatesHandler::ShowCrisisPlan(bool on) {
    // The window is reset just before it opens, and ShowSimple then updates it, so it starts from
    // fresh contents. The state test keeps a repeated request from resetting a plan that is
    // already on screen.
    if (on && !IsInState(stCrisisPlan)) UnInitSlot(wsCrisisPlan);
    ShowSimple(stCrisisPlan, on, stCrisisPlan, false, nullptr, wsCrisisPlan, false);
}

void TGameStatesHandler::ShowCrisisReport(bool on) {
    // The same reset before opening as for the crisis plan. Since unInit is false, the contents
    // stay in the controller until the next opening.
    if (on && !IsInState(stCrisisReport)) UnInitSlot(wsCrisisReport);
    ShowSimple(stCrisisReport, on, stCrisisReport, false, nullptr, wsCrisisReport, false);
}

void TGameStatesHandler::ShowMPStatusWin(bool on) {
    if (!ShowSimple(stMPStatusWin, on, NoKeep, false, nullptr, on ? wsMultiplayerStatus : 0, false)) return;
    // The refresh timer runs only while the window is open. It is switched once per real change,
    // and a missing root or timer is skipped.
    if (TGameSim* world = World())
        if (TThreadTimer* timer = world->RefreshTimer()) timer->SetEnabled(on);
}

void TGameStatesHandler::ShowMultiplayerStatus() {
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ShowMultiplayerStatus"});
    ShowMPStatusWin(true);
}

void TGameStatesHandler::ShowReplay(bool on) {
    // With replays turned off both directions are ignored, so the closing steps below do not run
    // either.
    if (!USettings::inoReplay || IsInState(stReplay) == on) return;
    // The three map modes are left before the replay starts or ends, each only if it is active, so
    // that their own leaving steps run.
    if (IsInState(stMilitary)) OutMilitary();
    if (IsInState(stEconomy)) OutEconomy();
    if (IsInState(stDiplomacy)) OutDiplomacy();
    ShowTutorWin(false);
    TGameSim* world = World();
    if (on) {
        if (world) world->SetSelGroup(nullptr);
        SetState(stReplay, true);
        SetModal(UFrontEnd::REPLAY);
        return;
    }
    SetState(stReplay, false);
    SetModal(-1);
    if (world) world->ReplayList.clear();
    // Leaving a replay leads to the main menu, not to the mode that was active before it. The
    // battle list is emptied first.
    ToState(stMainMenu);
}

void TGameStatesHandler::ShowTopBarUpg(bool on) {
    // The bar is refreshed on each call in this mode, even when its state does not change. Callers
    // can therefore use a repeated request as a refresh.
    if (USettings::inoHasZulComponents == 2) UpdateSlot(wsTopBarUpg);
    if (IsInState(stTopBarUpg) != on) SetState(stTopBarUpg, on);
}

void TGameStatesHandler::ShowColonialWin(bool on) {
    ShowSimple(stWMCols, on, stWMCols, true, nullptr, 0, false);
}

void TGameStatesHandler::ShowWMCols(bool on) {
    // A request to open is ignored, and ShowColonialWin is the routine that opens this state.
    // Closing runs the exclusion too, as keepOnClose is true.
    if (!on) ShowSimple(stWMCols, false, stWMCols, true, nullptr, 0, false);
}

void TGameStatesHandler::ShowStructuresInfoWin(bool on) {
    ShowSimple(stStructuresInfoWin, on, stStructuresInfoWin, true, nullptr, wsStructuresInfoWin, false);
}

void TGameStatesHandler::ShowGUITooltip(bool on) {
    // Without the new windows both directions do nothing. The same holds for the corner panels,
    // the stack panel and the inspector below.
    if (USettings::inoUseNewWindowsCW) ShowSimple(stGUITooltip, on, NoKeep, false, nullptr, wsTooltip, true);
}

void TGameStatesHandler::ShowGUITopLeft(bool on) {
    if (USettings::inoUseNewWindowsCW) ShowSimple(stGUITopLeft, on, NoKeep, false, nullptr, wsTopLeft, true);
}

void TGameStatesHandler::ShowGUITopRight(bool on) {
    if (USettings::inoUseNewWindowsCW) ShowSimple(stGUITopRight, on, NoKeep, false, nullptr, wsTopRight, true);
}

void TGameStatesHandler::ShowGUIBottomLeft(bool on) {
    if (USettings::inoUseNewWindowsCW)
        ShowSimple(stGUIBottomLeft, on, NoKeep, false, nullptr, wsBottomLeft, true);
}

void TGameStatesHandler::ShowGUIStackPanel(bool on) {
    if (!USettings::inoUseNewWindowsCW) return;
    // The inspector follows the stack panel, but only when the panel's state changed. It can still
    // be shown or hidden alone through its own routine.
    if (ShowSimple(stGUIStackPanel, on, NoKeep, false, nullptr, wsStackPanel, true)) ShowGUIInspector(on);
}

void TGameStatesHandler::ShowGUIInspector(bool on) {
    if (USettings::inoUseNewWindowsCW)
        ShowSimple(stGUIInspector, on, NoKeep, false, nullptr, wsInspector, true);
}

// ---- Windows of the common steps only -------------------------------------------------------

void TGameStatesHandler::ShowEvtWindow(bool on) {
    // NoKeep lets the event appear over whatever is open. A front end is made current and there is
    // no controller to refresh, which is the pattern of the other front-end windows in this group.
    ShowSimple(stEvtWindow, on, NoKeep, false, &UFrontEnd::EVENTWINDOW, 0, false);
}
void TGameStatesHandler::ShowOptions(bool on) {
    ShowSimple(stOptions, on, NoKeep, false, &UFrontEnd::OPTIONS, 0, false);
}
void TGameStatesHandler::ShowHostScale(bool on) {
    // Neither a front end nor a slot is given, so only the state changes.
    ShowSimple(stHostScale, on, NoKeep, false, nullptr, 0, false);
}
void TGameStatesHandler::ShowCredits(bool on) {
    ShowSimple(stCredits, on, NoKeep, false, &UFrontEnd::CREDITS, 0, false);
}
void TGameStatesHandler::ShowAssetsBalance(bool on) {
    ShowSimple(stAssetsBalance, on, NoKeep, false, nullptr, wsAssetsBalance, false);
}
void TGameStatesHandler::ShowRegisterWin(bool on) {
    ShowSimple(stRegisterWin, on, NoKeep, false, &UFrontEnd::GUIREGISTERWIN, 0, false);
}
void TGameStatesHandler::ShowEnterCode(bool on) {
    ShowSimple(stEnterCode, on, NoKeep, false, &UFrontEnd::GUIENTERCODE, 0, false);
}
void TGameStatesHandler::ShowSeaTradeBox(bool on) {
    // Passing its own state as the keep value closes the windows it excludes on opening, while
    // closing leaves the others alone. The other management windows below follow the same pattern.
    ShowSimple(stSeaTradeBox, on, stSeaTradeBox, false, nullptr, wsSeaTradeBox, false);
}
void TGameStatesHandler::ShowPopulation(bool on) {
    ShowSimple(stPopulation, on, stPopulation, false, nullptr, wsPopulation, false);
}
void TGameStatesHandler::ShowMinistryIndus(bool on) {
    ShowSimple(stMinistryIndus, on, stMinistryIndus, false, nullptr, wsMinistryIndustry, false);
}
void TGameStatesHandler::ShowBattleLog(bool on) {
    ShowSimple(stBattleLog, on, stBattleLog, false, nullptr, wsBattleLog, false);
}
void TGameStatesHandler::ShowAirBattle(bool on) {
    ShowSimple(stAirBattle, on, stAirBattle, false, nullptr, wsAirBattle, false);
}
void TGameStatesHandler::ShowAirBombing(bool on) {
    // The air battle window shows the bombing too.
    ShowSimple(stAirBombing, on, stAirBombing, false, nullptr, wsAirBattle, false);
}
void TGameStatesHandler::ShowOMBWarfare(bool on) {
    ShowSimple(stOMBWarfare, on, stOMBWarfare, false, nullptr, wsOMBWarfare, false);
}
void TGameStatesHandler::ShowNavBombard(bool on) {
    ShowSimple(stNavBombard, on, stNavBombard, false, nullptr, wsNavBombard, false);
}
void TGameStatesHandler::ShowWarmap(bool on) {
    ShowSimple(stWarmap, on, stWarmap, false, nullptr, wsWarmap, false);
}
void TGameStatesHandler::ShowWMReqs(bool on) {
    ShowSimple(stWMReqs, on, stWMReqs, false, nullptr, wsWMReqs, false);
}
void TGameStatesHandler::ShowWMCommerce(bool on) {
    ShowSimple(stWMCommerce, on, stWMCommerce, false, nullptr, wsWMCommerce, false);
}
void TGameStatesHandler::ShowGameOptions(bool on) {
    ShowSimple(stGameOptions, on, stGameOptions, false, nullptr, wsGameOptions, false);
}
void TGameStatesHandler::ShowForcesList(bool on) {
    ShowSimple(stForcesList, on, stForcesList, false, nullptr, wsForcesList, false);
}
void TGameStatesHandler::ShowObjectives(bool on) {
    ShowSimple(stObjectives, on, stObjectives, false, nullptr, wsObjectives, false);
}
void TGameStatesHandler::ShowBackground(bool on) {
    ShowSimple(stBackground, on, stBackground, false, nullptr, wsBackground, false);
}
void TGameStatesHandler::ShowHistory(bool on) {
    ShowSimple(stHistory, on, stHistory, false, nullptr, wsHistory, false);
}
void TGameStatesHandler::ShowGUIDiplomacy(bool on) {
    // Unlike its neighbours this window is uninitialised on closing, so its controller does not
    // keep the contents between openings.
    ShowSimple(stGUIDiplomacy, on, stGUIDiplomacy, false, nullptr, wsDiplomacy, true);
}
void TGameStatesHandler::ShowResearchTreeWin(bool on) {
    // NoKeep leaves the research window open when the tree is opened from it.
    // ShowResearchWin(false) closes the tree in turn.
    ShowSimple(stResearchTreeWin, on, NoKeep, false, nullptr, wsResearchTreeWin, false);
}
void TGameStatesHandler::ShowMultiChEvt(bool on) {
    ShowSimple(stMultiChEvt, on, NoKeep, false, &UFrontEnd::MULTICHOICEEVENT, 0, false);
}
void TGameStatesHandler::ShowGUINewScen(bool on) {
    // The menu windows with a controller close nothing else and are uninitialised on closing, so
    // each opening starts anew.
    ShowSimple(stGUINewScen, on, NoKeep, false, nullptr, wsNewScen, true);
}
void TGameStatesHandler::ShowGUILoadGame(bool on) {
    ShowSimple(stGUILoadGame, on, NoKeep, false, nullptr, wsLoadGame, true);
}
void TGameStatesHandler::ShowGUILoadReplay(bool on) {
    ShowSimple(stGUILoadReplay, on, NoKeep, false, nullptr, wsLoadReplay, true);
}
void TGameStatesHandler::ShowGUIMenuOptions(bool on) {
    ShowSimple(stGUIMenuOptions, on, NoKeep, false, nullptr, wsMenuOptions, true);
}
void TGameStatesHandler::ShowGUIQuitDialog(bool on) {
    ShowSimple(stGUIQuitDialog, on, NoKeep, false, nullptr, 0, false);
}
void TGameStatesHandler::ShowGUICredits(bool on) {
    ShowSimple(stGUICredits, on, NoKeep, false, nullptr, 0, false);
}
void TGameStatesHandler::ShowGUIMsgBar(bool on) {
    ShowSimple(stGUIMsgBar, on, NoKeep, false, nullptr, wsMsgBar, true);
}
void TGameStatesHandler::ShowGUIMsgCat(bool on) {
    ShowSimple(stGUIMsgCat, on, NoKeep, false, nullptr, wsMsgCat, true);
}
void TGameStatesHandler::ShowGUIMsgDetail(bool on) {
    ShowSimple(stGUIMsgDetail, on, NoKeep, false, nullptr, wsMsgDetail, true);
}
void TGameStatesHandler::ShowGUIMsgIcons(bool on) {
    ShowSimple(stGUIMsgIcons, on, NoKeep, false, nullptr, wsMsgIcons, true);
}

// ---- Closing a form --------------------------------------------------------------------------

void TGameStatesHandler::CloseForm(TZulMainForm& form) {
    // The form only supplies its state number; leaving the state does the rest. A button with
    // modal result 2 closes its form by the same call.
    OutState(form.GameState);
}
