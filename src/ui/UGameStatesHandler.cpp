/*
 * Keeps the open screens, map sub-states and windows of the interface as a set of bits and moves
 * between them. Requests come in through ToState and OutState, which send screens and sub-states
 * to their own routines and other handled states to ShowWindow; entering a screen or sub-state
 * first leaves what it excludes. GetFrontEndDisplayState and ShowsMessages turn the bits, the
 * shared SubMode flag and the world's selection into what is to be shown. Closing a modal dialog
 * starts from the world's ModalFrontEnd. GameStates hands out the installed handler, or a fallback
 * when none is installed.
 */
#include "ui/UGameStatesHandler.h"

#include "platform/UPlatWindow.h"

#include "core/UGameRecords.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UButtonDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "shell/UMediaLibrarian.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UZulDxComponents.h"
#include "ui/UZulEditBox.h"
#include "ui/UZulMainForm.h"

#include <memory>

namespace UGameStatesHandler {

// Every request of the game goes to the main log as a report.
void LogStatesRequest(const TLogValues& values) {
    UProfiler::WriteLog(values, 0);
}

namespace {

// These go to WriteLog as its second argument: 2 for a state that is unknown or not handled, 3
// when the uid of a dialog or button leads nowhere. Plain requests are logged with 0.
constexpr int32_t StatesSeverityError = 2;
constexpr int32_t StatesSeverityCritical = 3;

// The six map sub-states.
constexpr TGameState MapSubStates[] = {stMilitary, stEconomy,   stCommercial,
                                       stColonial, stDiplomacy, stSocial};

// The states no routine opens (their names serve layout files only).
constexpr TGameState UnopenedStates[] = {stNone,       stControls,    stWeather, stSeaLanes,
                                         stLoadReplay, stMarkets,     stFinance, stModifiers,
                                         stStrucList,  stTransacList, stTemplate};

// The windows the screens close, in their order.
constexpr TGameState ScreenClosedWindows[] = {
    stTutorWin,        stAssetsBalance,     stLandTradeBox, stResearchWin, stSeaTradeBox,
    stPopulation,      stMPStatusWin,       stNationalSum,  stBattleLog,   stAirBattle,
    stAirBombing,      stOMBWarfare,        stNavBombard,   stWarmap,      stWMReqs,
    stWMCols,          stWMCommerce,        stGameOptions,  stForcesList,  stObjectives,
    stBackground,      stHistory,           stGUIDiplomacy, stCrisisPlan,  stCrisisReport,
    stResearchTreeWin, stStructuresInfoWin, stTopBarUpg,    stGUITopLeft,  stGUITopRight,
    stGUIBottomLeft,   stGUIStackPanel,     stGUIInspector};

// The exclusive windows after the army outliner and the ledger, in the
// order they close.
constexpr TGameState ExclusiveWindows[] = {stForcesList,   stNationalSum, stMilitaryProd,     stMinistryIndus,
                                           stResearchWin,  stPopulation,  stWarmap,           stWMReqs,
                                           stWMCols,       stWMCommerce,  stObjectives,       stBackground,
                                           stHistory,      stGameOptions, stGUIDiplomacy,     stCrisisPlan,
                                           stCrisisReport, stScoreWin,    stStructuresInfoWin};

// OutState refuses the states found here: a map sub-state is left through LeaveSubStatesBut, when
// another sub-state or a screen is entered.
bool IsMapSubState(int32_t state) {
    for (TGameState s : MapSubStates)
        if (s == state) return true;
    return false;
}

// ToState and OutState log the states found here as not handled instead of passing them to
// ShowWindow.
bool IsUnopenedState(int32_t state) {
    for (TGameState s : UnopenedStates)
        if (s == state) return true;
    return false;
}

// The world root's selection, when there is a world root.
bool StackSelected() {
    return UGameSim::GameSim && UGameSim::GameSim->GetSelGroup();
}
bool StructureSelected() {
    return UGameSim::GameSim && UGameSim::GameSim->GetSelStructure();
}

// The map flag of the renderer's view state (the map may scroll).
void SetMapFlag(bool on) {
    if (UGameSim::GameSim && UGameSim::GameSim->RenderInfos)
        UGameSim::GameSim->RenderInfos->ScrollEnabled = on;
}

// The first visible row of the definition bound to a kind goes back to 0.
void ResetKindScroll(int32_t kindUID) {
    // A kind of -1 has no definition bound to it, so there is nothing to look up. A uid without a
    // definition is passed over as well.
    if (!UFrontEnd::FrontEnd || kindUID == -1) return;
    if (TFrontEndDef* def = UFrontEnd::FrontEnd->GetFEDByUID(kindUID, false)) def->ScrollPos = 0;
}

} // namespace

} // namespace UGameStatesHandler

TGameStatesHandler::TGameStatesHandler() {
    // The bit is set directly, without EnterScreen, so a handler can be made before there is a
    // world or a window to close.
    States.set(stMainMenu);
}

const std::array<std::string, GameStateCount>& TGameStatesHandler::StateNames() {
    // The position of a name is the value of its state: StrStateToGameState turns the index
    // straight into a TGameState, so "stMilitary" at index 2 comes back as TGameState(2). A new
    // state needs its name at the same place here as in the enum. A list that is too short still
    // compiles and leaves empty strings at its end. The table is built on the first call and lives
    // to the end of the program, so the reference stays valid.
    static const std::array<std::string, GameStateCount> names = {"stNone",
                                                                  "stMainMenu",
                                                                  "stMilitary",
                                                                  "stEconomy",
                                                                  "stCommercial",
                                                                  "stColonial",
                                                                  "stDiplomacy",
                                                                  "stSocial",
                                                                  "stFactionPick",
                                                                  "stFilePick",
                                                                  "stControls",
                                                                  "stWeather",
                                                                  "stSeaLanes",
                                                                  "stModelDetail",
                                                                  "stBattleReport",
                                                                  "stEvtWindow",
                                                                  "stOptions",
                                                                  "stLedger",
                                                                  "stYesNoDialog",
                                                                  "stStringEdit",
                                                                  "stScoreWin",
                                                                  "stTutorWin",
                                                                  "stHostScale",
                                                                  "stCredits",
                                                                  "stProgress",
                                                                  "stReplay",
                                                                  "stLoadReplay",
                                                                  "stAssetsBalance",
                                                                  "stLandTradeBox",
                                                                  "stResearchWin",
                                                                  "stRegisterWin",
                                                                  "stEnterCode",
                                                                  "stSeaTradeBox",
                                                                  "stPopulation",
                                                                  "stMultiChEvt",
                                                                  "stMPMenu",
                                                                  "stMPStatusWin",
                                                                  "stNationalSum",
                                                                  "stMilitaryProd",
                                                                  "stMinistryIndus",
                                                                  "stBattleLog",
                                                                  "stMarkets",
                                                                  "stFinance",
                                                                  "stModifiers",
                                                                  "stStrucList",
                                                                  "stTransacList",
                                                                  "stArmyOutliner",
                                                                  "stAirBattle",
                                                                  "stAirBombing",
                                                                  "stOMBWarfare",
                                                                  "stNavBombard",
                                                                  "stWarmap",
                                                                  "stWMReqs",
                                                                  "stWMCols",
                                                                  "stWMCommerce",
                                                                  "stGameOptions",
                                                                  "stForcesList",
                                                                  "stTemplate",
                                                                  "stObjectives",
                                                                  "stBackground",
                                                                  "stHistory",
                                                                  "stGUIDiplomacy",
                                                                  "stCrisisPlan",
                                                                  "stCrisisReport",
                                                                  "stResearchTreeWin",
                                                                  "stTopBarUpg",
                                                                  "stStructuresInfoWin",
                                                                  "stGUINewScen",
                                                                  "stGUILoadGame",
                                                                  "stGUIMenuOptions",
                                                                  "stGUIQuitDialog",
                                                                  "stGUICredits",
                                                                  "stGUILoadReplay",
                                                                  "stGUIMsgBar",
                                                                  "stGUIMsgCat",
                                                                  "stGUIMsgDetail",
                                                                  "stGUIMsgIcons",
                                                                  "stGUITooltip",
                                                                  "stGUITopLeft",
                                                                  "stGUITopRight",
                                                                  "stGUIBottomLeft",
                                                                  "stGUIStackPanel",
                                                                  "stGUIInspector"};
    return names;
}

// ---- Queries ----------------------------------------------------------------------------------

bool TGameStatesHandler::IsInState(int32_t state) const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index, and the
    // upper bound keeps test from throwing. A value outside the set simply counts as not in.
    return state >= 0 && size_t(state) < States.size() && States.test(size_t(state));
}

// GetFrontEndDisplayState takes this as its sign that the map is on screen.
bool TGameStatesHandler::IsInSubState() const {
    for (TGameState s : UGameStatesHandler::MapSubStates)
        if (IsInState(s)) return true;
    return false;
}

int32_t TGameStatesHandler::GetSubState() const {
    // Entering one sub-state leaves the others, so the order of this list would matter only if
    // several bits were set through Add. With none of them in, the result is 0, the index of
    // "stNone" in the name table.
    for (TGameState s : {stMilitary, stEconomy, stDiplomacy, stSocial, stColonial, stCommercial})
        if (IsInState(s)) return s;
    return 0;
}

bool TGameStatesHandler::IsInNonMilitarySubState() const {
    for (TGameState s : {stEconomy, stCommercial, stColonial, stDiplomacy, stSocial})
        if (IsInState(s)) return true;
    return false;
}

bool TGameStatesHandler::IsPlainMainMenu() const {
    // Entering a sub-state does not itself remove stMainMenu, so the bit alone does not prove that
    // the menu is on screen. A window outside the list below, stCredits for instance, does not
    // make the answer false.
    if (!IsInState(stMainMenu) || IsInSubState()) return false;
    for (TGameState s :
         {stFilePick, stFactionPick, stOptions, stStringEdit, stYesNoDialog, stRegisterWin, stMPMenu})
        if (IsInState(s)) return false;
    return true;
}

bool TGameStatesHandler::IsMilitary() const {
    // SubMode is one flag shared by the sub-states, so the military state with its alternate mode
    // on does not count here.
    return IsInState(stMilitary) && !SubMode;
}

// Answers 1 for shown, 2 for hidden and 0 when no rule here decides. The order of the tests
// counts: the map and the replay are looked at before the screens, because stMainMenu may still be
// set under a sub-state. With stMainMenu and stMilitary both in and no replay, MAINMAP gives 1 and
// MAINMENU gives 2.
uint8_t TGameStatesHandler::GetFrontEndDisplayState(int32_t uid) const {
    using namespace UFrontEnd;
    // Kinds that are not bound hold -1. Without the first test a uid of -1 would match the first
    // of them.
    const auto is = [uid](int32_t kind) { return kind != -1 && kind == uid; };
    const auto show = [](bool on) -> uint8_t { return on ? 1 : 2; };
    const bool map = IsInSubState(), replay = IsInState(stReplay);
    const bool screen = IsInState(stMainMenu) || IsInState(stMPMenu);
    const bool stack = UGameStatesHandler::StackSelected();
    // Shown during a replay even without a sub-state. With neither map, replay nor screen in, the
    // answer is 0, so the caller gets no decision rather than a hidden window.
    if (is(MAINMAP) || is(MINIMAP)) return map || replay ? 1 : screen ? 2 : 0;
    if (is(MAINMENU) || is(MAINMENUBACK)) return map || replay ? 2 : screen ? 1 : 0;
    // The replay is tested first, the reverse of the map above: in a replay the bar and map menu
    // are hidden even while a sub-state is in.
    if (is(MAINBAR) || is(MAPMENU)) return replay ? 2 : map ? 1 : screen ? 2 : 0;
    // An alternate mode opens the stack window without a selected stack: stMilitary with SubMode
    // on gives 1, and with neither stack nor SubMode it gives 2.
    if (is(STACKWIN)) return show(IsInState(stMilitary) && (stack || SubMode));
    if (is(DETAILWIN))
        return show((IsInState(stMilitary) && (stack || SubMode)) ||
                    ((IsInState(stColonial) || IsInState(stDiplomacy) || IsInState(stSocial)) && SubMode));
    if (is(MESSAGES)) return show(ShowsMessages());
    // Hidden whatever the states are.
    if (is(MSGDETAIL)) return 2;
    // The economy panel follows the selected structure, while ECODETAIL below follows the selected
    // stack, so the two can be shown independently of each other.
    if (is(ECONWIN))
        return show(IsInState(stEconomy) && (UGameStatesHandler::StructureSelected() || SubMode));
    if (is(ECODETAIL)) return show(IsInState(stEconomy) && stack);
    if (is(COMMERCWIN)) return show(IsInState(stCommercial) && stack);
    if (is(COLONIALWIN)) return show(IsInState(stColonial) && SubMode);
    if (is(DIPLOWIN)) return show(IsInState(stDiplomacy) && SubMode);
    if (is(SOCIALWIN)) return show(IsInState(stSocial) && SubMode);
    if (is(MAPFRAME)) return show(map);
    // This window and the next two need a sub-state besides their own bit, so a bit that outlives
    // the map does not bring the window up over a menu.
    if (is(GUIASSETSBALANCE)) return show(IsInState(stAssetsBalance) && map);
    if (is(GUILANDTRADEBOX)) return show(IsInState(stLandTradeBox) && map);
    if (is(GUIRESEARCHWIN)) return show(IsInState(stResearchWin) && map);
    // These windows depend on their own bit alone. The table is filled on each call, so it takes
    // the uids as they are bound at that moment, and pairs whose kind is -1 are passed over by the
    // test in is.
    const std::pair<int32_t, TGameState> windows[] = {{MODELDETAIL, stModelDetail},
                                                      {BATTLEREPORT, stBattleReport},
                                                      {EVENTWINDOW, stEvtWindow},
                                                      {OPTIONS, stOptions},
                                                      {LEDGER, stLedger},
                                                      {YESNODIALOG, stYesNoDialog},
                                                      {STRINGEDIT, stStringEdit},
                                                      {SCOREWIN, stScoreWin},
                                                      {TUTORWIN, stTutorWin},
                                                      {HOSTSCALE, stHostScale},
                                                      {CREDITS, stCredits},
                                                      {PROGRESS, stProgress},
                                                      {REPLAY, stReplay},
                                                      {GUIREGISTERWIN, stRegisterWin},
                                                      {GUIENTERCODE, stEnterCode},
                                                      {MULTICHOICEEVENT, stMultiChEvt},
                                                      {GUIMULTIPSTATUS, stMPStatusWin}};
    for (const auto& [kind, state] : windows)
        if (is(kind)) return show(IsInState(state));
    // A uid that matches no kind gets no decision.
    return 0;
}

bool TGameStatesHandler::ShowsMessages() const {
    // The list gives way to an alternate mode, and is not used at all when the new message windows
    // are on.
    if (SubMode || USettings::inoUseNewMsgWindows) return false;
    const bool stack = UGameStatesHandler::StackSelected();
    // The economy looks at the structure and the other sub-states at the stack. With a stack
    // selected but no structure, stEconomy still shows the messages while stDiplomacy does not.
    return (IsInState(stMilitary) && !stack) ||
           (IsInState(stEconomy) && !UGameStatesHandler::StructureSelected()) ||
           ((IsInState(stCommercial) || IsInState(stDiplomacy) || IsInState(stColonial) ||
             IsInState(stSocial)) &&
            !stack);
}

// ---- Transitions ------------------------------------------------------------------------------

TGameState TGameStatesHandler::StrStateToGameState(const std::string& name) const {
    // Names are compared whole and with case. An unknown name is logged and becomes stNone, which
    // ToState and OutState refuse in turn, so a mistyped name in a layout opens and closes
    // nothing.
    const auto& names = StateNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return TGameState(i);
    UProfiler::WriteLog({"TGameStatesHandler.StrStateToGameState", "The state", name,
                         "is unknown, check your DFMs. Mistyped or 2+ occurences"},
                        UGameStatesHandler::StatesSeverityError);
    return stNone;
}

void TGameStatesHandler::Add(int32_t state) {
    // Sets the bit and nothing more: no window is opened and no other state is left, so the entry
    // routines call it after they have done the leaving. Values out of range are dropped without a
    // log entry.
    if (state >= 0 && size_t(state) < States.size()) States.set(size_t(state));
}

void TGameStatesHandler::Remove(int32_t state) {
    if (state >= 0 && size_t(state) < States.size()) States.reset(size_t(state));
}

void TGameStatesHandler::ToState(int32_t state) {
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ToState", state});
    // Screens and sub-states have side effects on one another and on the world, so they go to
    // their own routines. What falls through to the end is treated as a window.
    switch (state) {
    case stMainMenu:
        ToMainMenu();
        return;
    case stMPMenu:
        ToMPMenu();
        return;
    case stMilitary:
        ToMilitary();
        return;
    case stEconomy:
        ToEconomy();
        return;
    case stCommercial:
        ToCommercial();
        return;
    case stColonial:
        ToColonial();
        return;
    case stDiplomacy:
        ToDiplomacy();
        return;
    case stSocial:
        ToSocial();
        return;
    default:
        break;
    }
    // The range is checked here because ShowWindow takes whatever passes this test.
    if (state < 0 || state >= GameStateCount || UGameStatesHandler::IsUnopenedState(state)) {
        UProfiler::WriteLog({"TGameStatesHandler.ToState", "The state", state, "is not handled."},
                            UGameStatesHandler::StatesSeverityError);
        return;
    }
    ShowWindow(state, true);
}

void TGameStatesHandler::OutState(int32_t state) {
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.OutState", state});
    if (state == stMainMenu) return OutMainMenu();
    if (state == stMPMenu) return OutMPMenu();
    // Unlike ToState, this refuses the six map sub-states: leaving one without entering something
    // else would leave the map with no sub-state.
    if (state < 0 || state >= GameStateCount || UGameStatesHandler::IsUnopenedState(state) ||
        UGameStatesHandler::IsMapSubState(state)) {
        UProfiler::WriteLog({"TGameStatesHandler.OutState", "The state", state, "is not handled."},
                            UGameStatesHandler::StatesSeverityError);
        return;
    }
    ShowWindow(state, false);
}

// Moves to the main menu or the multiplayer menu: the other screen is left first, then the map
// sub-state, then the windows are closed, and only after that is the new bit set. Without a world
// the states still change, and the steps on the map and the selection are passed over.
void TGameStatesHandler::EnterScreen(TGameState screen) {
    if (screen == stMPMenu)
        OutMainMenu();
    else
        OutMPMenu();
    // With stNone as the one to keep, none of the six sub-states is spared.
    LeaveSubStatesBut(stNone);
    for (TGameState window : UGameStatesHandler::ScreenClosedWindows)
        ShowWindow(window, false);
    Add(screen);
    if (TGameSim* world = UGameSim::GameSim) {
        // A menu is coming up, so the map stops scrolling and the stack and structure selections
        // are dropped; otherwise they would still count in GetFrontEndDisplayState when the map
        // returns.
        UGameStatesHandler::SetMapFlag(false);
        world->UnSelectGameElt();
        world->UnSelectStructure();
    }
    // OutMilitary closes the outliner too, but it runs only if stMilitary was in.
    if (USettings::inoArmyOutlinerDefined) ShowWindow(stArmyOutliner, false);
}

void TGameStatesHandler::ToMainMenu() {
    EnterScreen(stMainMenu);
}

void TGameStatesHandler::ToMPMenu() {
    EnterScreen(stMPMenu);
}

void TGameStatesHandler::ResetToMainMenu() {
    // Goes by value over the states that are in and asks OutState to close them. A map sub-state
    // is refused and logged there, and is left afterwards by the LeaveSubStatesBut call that
    // ToMainMenu reaches.
    for (int32_t state = 0; state < GameStateCount; ++state)
        if (IsInState(state)) OutState(state);
    ToMainMenu();
}

void TGameStatesHandler::LeaveSubStatesBut(TGameState keep) {
    // Leaving goes through the Out routines rather than Remove, because they also reset scroll
    // positions, SubMode and the army outliner. A sub-state that is not in is skipped, so its
    // reset does not touch the SubMode of the one being kept.
    if (keep != stMilitary && IsInState(stMilitary)) OutMilitary();
    if (keep != stEconomy && IsInState(stEconomy)) OutEconomy();
    if (keep != stCommercial && IsInState(stCommercial)) OutCommercial();
    if (keep != stColonial && IsInState(stColonial)) OutColonial();
    if (keep != stDiplomacy && IsInState(stDiplomacy)) OutDiplomacy();
    if (keep != stSocial && IsInState(stSocial)) OutSocial();
}

void TGameStatesHandler::ShowStatusKey(const std::string& key) {
    ShowStatusText(ULocalize::Localize(key), 0, 0);
}

void TGameStatesHandler::PlaySound(const std::string& alias) {
    // Without a media library the request is dropped silently.
    if (UMediaLibrarian::MediaLibrarian) UMediaLibrarian::MediaLibrarian->PlaySound(alias);
}

void TGameStatesHandler::ToMilitary() {
    // A repeated request does nothing here, where EnterSubState would switch the alternate mode.
    // There is also no test of inoEnableMultiMode, so the military sub-state can be entered with
    // that setting off.
    if (IsInState(stMilitary)) return;
    // Has to come before LeaveSubStatesBut, after which no sub-state would be in. The lever
    // therefore sounds when switching between sub-states and stays silent when coming from a menu.
    if (IsInSubState()) PlaySound("$sndLever");
    LeaveSubStatesBut(stMilitary);
    Add(stMilitary);
    UGameStatesHandler::SetMapFlag(true);
    // The selected structure opens the economy panel, so it is let go on the way to the military
    // map, just as EnterSubState drops the stack for the economy.
    if (UGameSim::GameSim) UGameSim::GameSim->SetSelStructure(nullptr);
    // Being defined is not enough: a status of 0 or less keeps the outliner closed on entry.
    if (USettings::inoArmyOutlinerDefined && USettings::inoArmyOutlinerStatus > 0)
        ShowWindow(stArmyOutliner, true);
    ShowWindow(stTopBarUpg, true);
    ShowWindow(stGUITooltip, true);
    // With a stack selected the message windows stay closed, in line with SetSelGroup, which puts
    // the stack panel in their place.
    if (!UGameStatesHandler::StackSelected() && USettings::inoUseNewMsgWindows) {
        ShowWindow(stGUIMsgBar, true);
        ShowWindow(stGUIMsgIcons, true);
    }
    if (USettings::inoUseNewWindowsCW)
        for (TGameState panel : {stGUITopLeft, stGUITopRight, stGUIBottomLeft})
            ShowWindow(panel, true);
    ShowStatusKey("strMilitaryModeStatus");
}

// Shared entry of the five sub-states other than the military one. The first request enters the
// sub-state; a request for the one already in switches its alternate mode, where it has one, and
// ends there.
void TGameStatesHandler::EnterSubState(TGameState state) {
    // With the setting off none of these five sub-states can be entered or switched.
    if (!USettings::inoEnableMultiMode) return;
    // Stands before the repeat test, so asking for the economy again also takes its list back to
    // the top.
    if (state == stEconomy) UGameStatesHandler::ResetKindScroll(UFrontEnd::ECONWIN);
    if (IsInState(state)) {
        // The sub-state's button again: its alternate mode.
        std::string modeKey, subModeKey, subSound;
        // The cases that leave modeKey empty, social and commercial, get no switch of SubMode
        // below, just the sounds.
        switch (state) {
        case stEconomy:
            modeKey = "strEconomyMode", subModeKey = "strBuildingSubModeStatus",
            subSound = "$sndToEconomySubState";
            break;
        case stDiplomacy:
            modeKey = "strDiplomacyMode", subModeKey = "strDiplomacySubModeStatus";
            subSound = "$sndToDiplomacySubState";
            break;
        case stColonial: {
            modeKey = "strColonialMode", subModeKey = "strColonialSubModeStatus";
            // There may be no world or no current faction yet; the general sound is used then.
            const TFaction* player = UGameSim::GameSim ? UGameSim::GameSim->CurrentFaction : nullptr;
            subSound = player && player->GetFactionTag() == "USA" ? "$sndToColonialSubStateUS"
                                                                  : "$sndToColonialSubState";
            break;
        }
        case stSocial:
            subSound = "$sndToSocialSubState";
            break;
        default:
            subSound = "$sndToCommercialSubState";
            break;
        }
        // Asking for stEconomy again with SubMode off turns it on and shows the texts of
        // strEconomyMode and strBuildingSubModeStatus with a space between. The next request turns
        // it off and shows the first text alone, followed by the space.
        if (!modeKey.empty()) {
            SubMode = !SubMode;
            ShowStatusText(
                ULocalize::Localize(modeKey) + " " + (SubMode ? ULocalize::Localize(subModeKey) : ""), 0, 0);
        }
        PlaySound("$sndLever");
        // Tested after the switch, so the sub-state's own sound goes with turning the alternate
        // mode on, not off. For the social sub-state it depends on SubMode having been set
        // elsewhere, as SetSubModeOn does.
        if (SubMode) PlaySound(subSound);
        return;
    }
    // Asked before the old sub-state is left, as in ToMilitary, or it would find none.
    if (IsInSubState()) PlaySound("$sndLever");
    LeaveSubStatesBut(state);
    Add(state);
    // Comes after Add on purpose of order: SetSelGroup looks at the states, and with a sub-state
    // in and no group it can bring up the new message windows instead of closing them.
    if (state == stEconomy && UGameSim::GameSim) UGameSim::GameSim->SetSelGroup(nullptr);
    UGameStatesHandler::SetMapFlag(true);
    // The outliner goes with the military sub-state, where ToMilitary opens it. This also closes
    // one that was opened outside that sub-state.
    if (USettings::inoArmyOutlinerDefined) ShowWindow(stArmyOutliner, false);
    ShowWindow(stTopBarUpg, true);
    // Just the economy closes the tooltip window; the other four leave it as they find it, and
    // ToMilitary opens it again.
    if (state == stEconomy) ShowWindow(stGUITooltip, false);
    if (USettings::inoUseNewWindowsCW)
        for (TGameState panel : {stGUITopLeft, stGUITopRight, stGUIBottomLeft})
            ShowWindow(panel, true);
    switch (state) {
    case stEconomy:
        ShowStatusKey("strEconomyModeStatus");
        break;
    case stCommercial:
        ShowStatusKey("strCommerceModeStatus");
        break;
    case stColonial:
        ShowStatusKey("strColonialModeStatus");
        break;
    case stDiplomacy:
        ShowStatusKey("strDiplomacyModeStatus");
        break;
    // Social lands here, being the one remaining state the callers pass.
    default:
        ShowStatusKey("strSocialModeStatus");
        break;
    }
}

void TGameStatesHandler::ToEconomy() {
    EnterSubState(stEconomy);
}
void TGameStatesHandler::ToCommercial() {
    EnterSubState(stCommercial);
}
void TGameStatesHandler::ToColonial() {
    EnterSubState(stColonial);
}
void TGameStatesHandler::ToDiplomacy() {
    EnterSubState(stDiplomacy);
}
void TGameStatesHandler::ToSocial() {
    EnterSubState(stSocial);
}

void TGameStatesHandler::OutMilitary() {
    Remove(stMilitary);
    if (USettings::inoArmyOutlinerDefined) ShowWindow(stArmyOutliner, false);
    // SubMode belongs to whichever sub-state is in. Left on, it would make the next one open in
    // its alternate mode.
    SubMode = false;
}

void TGameStatesHandler::OutEconomy() {
    Remove(stEconomy);
    // The list starts at its first row the next time the economy is entered; the colonial,
    // diplomacy and social routines do the same for their own windows.
    UGameStatesHandler::ResetKindScroll(UFrontEnd::ECONWIN);
    SubMode = false;
}

void TGameStatesHandler::OutCommercial() {
    // SubMode needs no reset here, since EnterSubState does not switch it for the commercial
    // sub-state.
    Remove(stCommercial);
}

void TGameStatesHandler::OutColonial() {
    Remove(stColonial);
    UGameStatesHandler::ResetKindScroll(UFrontEnd::COLONIALWIN);
    SubMode = false;
}

void TGameStatesHandler::OutDiplomacy() {
    Remove(stDiplomacy);
    UGameStatesHandler::ResetKindScroll(UFrontEnd::DIPLOWIN);
    SubMode = false;
}

void TGameStatesHandler::OutSocial() {
    Remove(stSocial);
    UGameStatesHandler::ResetKindScroll(UFrontEnd::SOCIALWIN);
    SubMode = false;
}

void TGameStatesHandler::SetSubModeOn(int32_t state) {
    // Turns the alternate mode on without ever turning it off, and without sound or status text.
    // The state has to be the one that is in: a request for stSocial while stDiplomacy is in
    // changes nothing, and other sub-states are ignored.
    if ((state == stDiplomacy && IsInState(stDiplomacy)) || (state == stSocial && IsInState(stSocial)))
        SubMode = true;
}

// Closes the large windows that exclude one another, sparing keep, so a window about to open can
// pass itself. The army outliner and the ledger go before the list.
void TGameStatesHandler::CloseExclusiveWindows(TGameState keep) {
    if (IsInState(stArmyOutliner) && keep != stArmyOutliner) ShowWindow(stArmyOutliner, false);
    // The ledger gets its closing request whether or not its bit is set, unlike the outliner above
    // and the windows below.
    if (keep != stLedger) ShowWindow(stLedger, false);
    for (TGameState window : UGameStatesHandler::ExclusiveWindows) {
        if (!IsInState(window) || window == keep) continue;
        ShowWindow(window, false);
    }
}

// ---- Closing windows --------------------------------------------------------------------------

bool TGameStatesHandler::CloseModalDialog() {
    // Without a world the uid is -1. A definition with this uid is tried first, then a form of the
    // widget list. The result tells whether one was found to close, and a miss is logged.
    const int32_t uid = UGameSim::GameSim ? UGameSim::GameSim->ModalFrontEnd : -1;
    if (TFrontEndDef* def = UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(uid, false) : nullptr) {
        CloseFrontEnd(*def);
        return true;
    }
    if (TZulMainForm* form = UFrontEnd::FrontEnd && UFrontEnd::FrontEnd->Widgets
                                 ? UFrontEnd::FrontEnd->Widgets->GetFormByUID(uid)
                                 : nullptr) {
        CloseForm(*form);
        return true;
    }
    UProfiler::WriteLog({"TGameStatesHandler.CloseModalDialog", "Front End not found (UID):", uid},
                        UGameStatesHandler::StatesSeverityCritical);
    return false;
}

void TGameStatesHandler::CloseFrontEnd(TFrontEndDef& definition) {
    // The string edit is the one window that clears ModalFrontEnd here; for other definitions the
    // uid is left for the caller to replace, as SetModalFrontEnd does after closing.
    if (definition.GameState == "stStringEdit" && UGameSim::GameSim) {
        TGameSim& world = *UGameSim::GameSim;
        // A stack rename takes the map back to where it was.
        if (EditPurpose == 9) {
            // Elements 0 and 1 hold the saved position and element 3 the zoom. A zoom of 0 or less
            // counts as not saved, so the position goes back while the present zoom stays.
            world.MapViewX = world.SavedMapView[0];
            world.MapViewY = world.SavedMapView[1];
            if (world.RenderInfos && world.SavedMapView[3] > 0) world.RenderInfos->Zoom = world.SavedMapView[3];
        }
        world.ModalFrontEnd = -1;
    }
    // The window closes before its parent opens, so that the two are not in at the same time
    // through this routine.
    OutStateByName(definition.GameState);
    // The parent comes back only if it is still defined and its Action is something other than
    // "NoActionCoded". A definition opened from nowhere (-1) just closes.
    if (definition.OpenedFrom != -1 && UFrontEnd::FrontEnd)
        if (const TFrontEndDef* parent = UFrontEnd::FrontEnd->GetFEDByUID(definition.OpenedFrom, false);
            parent && parent->Action != "NoActionCoded")
            ToStateByName(parent->GameState);
    // Both links are reset after use, otherwise a later closing would bring back a parent from an
    // earlier opening.
    definition.OpenedFrom = -1;
    definition.Action = "NoActionCoded";
}

void TGameStatesHandler::Cancel(int32_t buttonUID) {
    // The button leads to the definition it sits on, and that definition is closed with its usual
    // return to the parent. A known button whose parent has no definition ends quietly; just an
    // unknown button is logged.
    if (UButtonDefs::ListButtons && UButtonDefs::ListButtons->IsButton(buttonUID)) {
        const int32_t parent = UButtonDefs::ListButtons->GetParent(buttonUID);
        if (TFrontEndDef* def =
                UFrontEnd::FrontEnd ? UFrontEnd::FrontEnd->GetFEDByUID(parent, false) : nullptr)
            CloseFrontEnd(*def);
        return;
    }
    UProfiler::WriteLog({"TGameStatesHandler.Cancel", "Button not found (UID):", buttonUID},
                        UGameStatesHandler::StatesSeverityCritical);
}

// ---- Windows the game opens -------------------------------------------------------------------

int32_t TGameStatesHandler::ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes) {
    UGameStatesHandler::LogStatesRequest(
        {"TGameStatesHandler.ShowYesNoDialog", show, "purpose", purpose, "answered", show && defaultYes});
    // No window opens and nothing waits: the answer comes back at once. With show on and
    // defaultYes off the result is ansNo; with show off it is ansPending, whatever defaultYes
    // says.
    if (!show) return ansPending;
    return defaultYes ? ansYes : ansNo;
}

void TGameStatesHandler::ShowStringEdit(int32_t purpose, int32_t savedGame) {
    // Records the request together with the present EditText. The states, EditPurpose and
    // ModalFrontEnd are not touched.
    UGameStatesHandler::LogStatesRequest(
        {"TGameStatesHandler.ShowStringEdit", "purpose", purpose, "saved game", savedGame, EditText});
}

void TGameStatesHandler::ShowExitSplash(int32_t maxMilliseconds) {
    // Logs the requested time and returns at once, without waiting for it.
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ShowExitSplash", maxMilliseconds});
}

void TGameStatesHandler::ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) {
    UGameStatesHandler::LogStatesRequest({"TGameStatesHandler.ShowStatusText", text, milliseconds, flags});
    // The cast picks the world's overload that stores the text. The one taking an int32_t leads
    // back to this method, so reaching it from here would never end. The flags go no further than
    // the log.
    if (UGameSim::GameSim) UGameSim::GameSim->ShowStatusText(text, int64_t(milliseconds));
}

// ---- Text entry -------------------------------------------------------------------------------

bool TGameStatesHandler::KeyPress(char ch) {
    // The focused edit box takes the character first.
    const TFrontEnd* frontEnd = UFrontEnd::FrontEnd;
    // A character the box does not take goes on to the test below. The result true means that the
    // character has been used up.
    if (TZulEditBox* box = frontEnd && frontEnd->Widgets ? frontEnd->Widgets->GetFocusedEditBox() : nullptr)
        if (box->KeyChar(ch, false)) return true;
    if (IsInState(stStringEdit) || IsInState(stOptions)) {
        // Kept as an unsigned byte, so a character above 127 is not stored as a negative number. A
        // second key overwrites the first if nobody has read it.
        LastChar = uint8_t(ch);
        return true;
    }
    return false;
}

namespace UGameStatesHandler {

namespace {

// Borrowed, not owned: whoever installs a handler keeps it alive until another one, or null, is
// set.
TGameStatesHandler* gInstalled = nullptr;

// The fallback is made on first use, so it does not depend on the order in which globals are
// built. The owning pointer is returned by reference to let SetGameStates replace the handler
// inside it.
std::unique_ptr<TGameStatesHandler>& Headless() {
    static std::unique_ptr<TGameStatesHandler> headless = std::make_unique<TGameStatesHandler>();
    return headless;
}

} // namespace

TGameStatesHandler& GameStates() {
    // The reference is best fetched anew for each use: after SetGameStates it may name a handler
    // that is no longer installed, or a fallback that has been destroyed.
    return gInstalled ? *gInstalled : *Headless();
}

void SetGameStates(TGameStatesHandler* handler) {
    gInstalled = handler;
    // Taking the handler away replaces the fallback, so the game goes on with stMainMenu alone and
    // none of the states an earlier fallback had gathered. References to that earlier fallback end
    // here.
    if (!handler) Headless() = std::make_unique<TGameStatesHandler>();
}

} // namespace UGameStatesHandler

// ---- The world root's status texts -----------------------------------------------------------

void TGameSim::ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) {
    // Goes through the current handler, which logs the request and then stores the text in
    // UGameSim::GameSim through the overload below.
    UGameStatesHandler::GameStates().ShowStatusText(text, milliseconds, flags);
}

void TGameSim::ShowStatusText(const std::string& text, int64_t delay) {
    StatusText = text;
    // The moment is the frame timer's present value plus the delay, so the delay of 0 that
    // ShowStatusKey passes stores the present moment itself.
    StatusMoment = UPlatWindow::TFrameTimer::Now() + delay;
}

TGameStateLink& UGameStateLink::GameStates() {
    // Gives the same handler as above, seen as a TGameStateLink, so users of the link and of the
    // full handler change one set of states.
    return UGameStatesHandler::GameStates();
}
