// The game-state handler: the set of displayed game states. As a rule one
// screen (the main menu, the multiplayer menu or one of the six map
// sub-states) plus the windows open over it. Widgets and front ends name the
// state that shows them; each frame the front-end export asks the handler
// which front ends are shown. It also receives the typed characters.
//
// Every request of the game (ToState, OutState and the windows the world
// root and the turn host open) is written to the main log. Until a window's
// own show routine exists, showing or hiding it adds or removes its state.
// A dialog shown without a screen answers at once with the default its
// caller gives.
//
// The game reaches it through UGameStatesHandler::GameStates(). None of its
// routines catches an exception: one raised in a routine goes on to its
// caller (from a key, a click or a frame to the main window's handler).
#pragma once

#include "turn/UGameStateLink.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

class TFrontEndDef;
class TZulMainForm;

class TGameStatesHandler : public TGameStateLink {
public:
    TGameStatesHandler();
    ~TGameStatesHandler() override = default;

    // The names of the states, in the order of their values (also their
    // texts in layout files).
    static const std::array<std::string, GameStateCount>& StateNames();

    // ---- Fields -----------------------------------------------------------------------------
    // The displayed states; room for 88 (values above 87 are never members).
    std::bitset<88> States;
    bool AllStacksLocked = false; // the lock Ctrl+L last gave all the player's land stacks
    std::string EditText;         // the text typed in the text-entry dialog
    bool SubMode = false;         // alternate mode of the map sub-state
    int32_t SavedMapMode = 0;     // the world's map mode while the land trade box is open
    // Purpose of the open yes/no dialog: 0 closed, 1 opened; the caller then
    // stores its own (2 quit asked by the window's close, 7 missing orders,
    // 12 multiplayer game data being made).
    uint8_t YesNoPurpose = 0;
    // Purpose of the text-entry dialog: 0 closed, 1 opened; callers store
    // theirs (4 saved game name, 8 new game name, 9 and 10 stack rename).
    uint8_t EditPurpose = 0;
    uint8_t LastChar = 0;           // last character typed for the text-entry or options window
    bool BattleReportFresh = false; // the battle report reads its battle anew
    int32_t GameOptionsPage = 0;    // page 1 to 8 of the game-options window
    bool QuitChosen = false;        // the quit question was answered Yes (the program is left)

    // ---- Queries -----------------------------------------------------------------------------
    bool IsInState(int32_t state) const;
    // One of the six map sub-states is displayed (the map is shown).
    bool IsInSubState() const;
    // The map sub-state shown (military, economy, diplomacy, social,
    // colonial, commercial tested in this order); 0 when none.
    int32_t GetSubState() const;
    bool IsInNonMilitarySubState() const;
    // The main menu with no picker, map, options, dialog, login or
    // multiplayer menu over it.
    bool IsPlainMainMenu() const;
    // The display decision for a front-end definition: 1 show, 2 hide, 0
    // keep as it is.
    uint8_t GetFrontEndDisplayState(int32_t frontEndUID) const;
    // The message list is shown by the rule of GetFrontEndDisplayState.
    bool ShowsMessages() const;

    // The link's questions.
    bool IsState(int32_t state) const override { return IsInState(state); }
    bool IsMilitary() const override;
    bool IsSubMode() const override { return SubMode; }

    // One predicate per window state: it is displayed.
    bool IsControls() const { return IsInState(stControls); }
    bool IsWeather() const { return IsInState(stWeather); }
    bool IsSeaLanes() const { return IsInState(stSeaLanes); }
    bool IsModelDetail() const { return IsInState(stModelDetail); }
    bool IsBattleReport() const override { return IsInState(stBattleReport); }
    bool IsEvtWindow() const { return IsInState(stEvtWindow); }
    bool IsOptions() const { return IsInState(stOptions); }
    bool IsLedger() const { return IsInState(stLedger); }
    bool IsYesNoDialog() const { return IsInState(stYesNoDialog); }
    bool IsStringEdit() const { return IsInState(stStringEdit); }
    bool IsScoreWin() const { return IsInState(stScoreWin); }
    bool IsTutorWin() const override { return IsInState(stTutorWin); }
    bool IsHostScale() const { return IsInState(stHostScale); }
    bool IsCredits() const { return IsInState(stCredits); }
    bool IsProgress() const { return IsInState(stProgress); }
    bool IsReplay() const { return IsInState(stReplay); }
    bool IsLoadReplay() const { return IsInState(stLoadReplay); }
    bool IsAssetsBalance() const { return IsInState(stAssetsBalance); }
    bool IsLandTradeBox() const { return IsInState(stLandTradeBox); }
    bool IsResearchWin() const { return IsInState(stResearchWin); }
    bool IsRegisterWin() const { return IsInState(stRegisterWin); }
    bool IsEnterCode() const { return IsInState(stEnterCode); }
    bool IsSeaTradeBox() const { return IsInState(stSeaTradeBox); }
    bool IsPopulation() const { return IsInState(stPopulation); }
    bool IsMultiChEvt() const { return IsInState(stMultiChEvt); }
    bool IsMPStatusWin() const { return IsInState(stMPStatusWin); }
    bool IsNationalSum() const { return IsInState(stNationalSum); }
    bool IsMilitaryProd() const { return IsInState(stMilitaryProd); }
    bool IsMinistryIndus() const { return IsInState(stMinistryIndus); }
    bool IsBattleLog() const { return IsInState(stBattleLog); }
    bool IsMarkets() const { return IsInState(stMarkets); }
    bool IsFinance() const { return IsInState(stFinance); }
    bool IsModifiers() const { return IsInState(stModifiers); }
    bool IsStrucList() const { return IsInState(stStrucList); }
    bool IsTransacList() const { return IsInState(stTransacList); }
    bool IsArmyOutliner() const { return IsInState(stArmyOutliner); }
    bool IsAirBattle() const { return IsInState(stAirBattle); }
    bool IsAirBombing() const { return IsInState(stAirBombing); }
    bool IsOMBWarfare() const { return IsInState(stOMBWarfare); }
    bool IsNavBombard() const { return IsInState(stNavBombard); }
    bool IsWarmap() const { return IsInState(stWarmap); }
    bool IsWMReqs() const { return IsInState(stWMReqs); }
    bool IsWMCols() const { return IsInState(stWMCols); }
    bool IsWMCommerce() const { return IsInState(stWMCommerce); }
    bool IsGameOptions() const { return IsInState(stGameOptions); }
    bool IsForcesList() const { return IsInState(stForcesList); }
    bool IsTemplate() const { return IsInState(stTemplate); }
    bool IsObjectives() const { return IsInState(stObjectives); }
    bool IsBackground() const { return IsInState(stBackground); }
    bool IsHistory() const { return IsInState(stHistory); }
    bool IsGUIDiplomacy() const { return IsInState(stGUIDiplomacy); }
    bool IsCrisisPlan() const { return IsInState(stCrisisPlan); }
    bool IsCrisisReport() const { return IsInState(stCrisisReport); }
    bool IsResearchTreeWin() const { return IsInState(stResearchTreeWin); }
    bool IsTopBarUpg() const { return IsInState(stTopBarUpg); }
    bool IsStructuresInfoWin() const { return IsInState(stStructuresInfoWin); }
    bool IsGUINewScen() const { return IsInState(stGUINewScen); }
    bool IsGUILoadGame() const { return IsInState(stGUILoadGame); }
    bool IsGUIMenuOptions() const { return IsInState(stGUIMenuOptions); }
    bool IsGUIQuitDialog() const { return IsInState(stGUIQuitDialog); }
    bool IsGUICredits() const { return IsInState(stGUICredits); }
    bool IsGUILoadReplay() const { return IsInState(stGUILoadReplay); }
    bool IsGUIMsgCat() const { return IsInState(stGUIMsgCat); }
    bool IsGUIMsgDetail() const { return IsInState(stGUIMsgDetail); }
    bool IsGUITopLeft() const { return IsInState(stGUITopLeft); }
    bool IsGUITopRight() const { return IsInState(stGUITopRight); }
    bool IsGUIBottomLeft() const { return IsInState(stGUIBottomLeft); }
    bool IsGUIStackPanel() const { return IsInState(stGUIStackPanel); }
    bool IsGUIInspector() const { return IsInState(stGUIInspector); }

    // ---- Transitions ------------------------------------------------------------------------
    // The state of the name (compared with case); an unknown name is logged
    // as an error and gives stNone.
    TGameState StrStateToGameState(const std::string& name) const;
    // Enter or leave a state by value: the screens, the map sub-states, the
    // pickers and the windows by their routines; any other value is logged
    // as an error ("is not handled.") and changes nothing.
    void ToState(int32_t state) override;
    void OutState(int32_t state) override;
    void ToStateByName(const std::string& name) { ToState(StrStateToGameState(name)); }
    void OutStateByName(const std::string& name) { OutState(StrStateToGameState(name)); }

    void ToMainMenu();
    void OutMainMenu() { Remove(stMainMenu); }
    // Leaves every displayed state, in the order of their values, then
    // enters the main menu.
    void ResetToMainMenu();
    void ToMPMenu();
    void OutMPMenu() { Remove(stMPMenu); }

    void ToMilitary();
    void ToEconomy();
    void ToCommercial();
    void ToColonial();
    void ToDiplomacy();
    void ToSocial();
    void OutMilitary();
    void OutEconomy();
    void OutCommercial();
    void OutColonial();
    void OutDiplomacy();
    void OutSocial();
    // The alternate mode on, for diplomacy or social while it is shown.
    void SetSubModeOn(int32_t state);

    // Closes the exclusive windows that are open, all but Keep's.
    void CloseExclusiveWindows(TGameState keep);
    void CloseExclusiveWindows() override { CloseExclusiveWindows(stNone); }

    // The cancel command of a button: closes the front end the button
    // belongs to. A UID that names no loaded button is logged as critical.
    void Cancel(int32_t buttonUID);
    // Leaves the definition's state (a stack rename first restores the map
    // view), then enters again the front end it was opened from.
    void CloseFrontEnd(TFrontEndDef& definition);
    // Closes the modal front end the world root records; false, logged as
    // critical, when it names no front end.
    bool CloseModalDialog();

    // ---- Windows the game opens -------------------------------------------------------------
    // The rules' yes/no question: the headless handler answers at once with
    // the caller's default (the dialog is not shown).
    int32_t ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes = false) override;
    void ShowStringEdit(int32_t purpose, int32_t savedGame) override;
    void ShowTutorWin(bool show) override;
    void ShowBattleReport(bool show) override;
    void ShowArmyOutliner(bool show) override;
    void ShowMultiplayerStatus() override;

    // ---- Show routines (UGameStatesShow.cpp) ------------------------------------------------
    // Each opens (true) or closes (false) its window: nothing when it is
    // already so; otherwise it closes the windows it excludes, adds or
    // removes its state, makes its front end the current one (or clears
    // it), refreshes its controller (skipped while the manager has not made
    // it) and plays its sound.
    void ToFactionPick();
    void OutFactionPick();
    void ToFilePick();
    void OutFilePick();
    void ShowModelDetail(bool on);
    void ShowEvtWindow(bool on);
    void ShowOptions(bool on);
    void ShowLedger(bool on);
    void ShowYesNoDialog(bool on);
    void ShowStringEdit(bool on);
    void ShowScoreWin(bool on);
    void ShowHostScale(bool on);
    void ShowCredits(bool on);
    void ShowProgress(bool on);
    void ShowAssetsBalance(bool on);
    void ShowLandTradeBox(bool on);
    void ShowResearchWin(bool on);
    void ShowRegisterWin(bool on);
    void ShowEnterCode(bool on);
    void ShowSeaTradeBox(bool on);
    void ShowPopulation(bool on);
    void ShowNationalSum(bool on);
    void ShowMilitaryProd(bool on);
    void ShowMinistryIndus(bool on);
    void ShowBattleLog(bool on);
    void ShowAirBattle(bool on);
    void ShowAirBombing(bool on);
    void ShowOMBWarfare(bool on);
    void ShowNavBombard(bool on);
    void ShowWarmap(bool on);
    void ShowWMReqs(bool on);
    // The colonial window and the war map's colonies page share stWMCols.
    void ShowColonialWin(bool on);
    void ShowWMCols(bool on);
    void ShowWMCommerce(bool on);
    void ShowGameOptions(bool on);
    void ShowForcesList(bool on);
    void ShowObjectives(bool on);
    void ShowBackground(bool on);
    void ShowHistory(bool on);
    void ShowGUIDiplomacy(bool on);
    void ShowCrisisPlan(bool on);
    void ShowCrisisReport(bool on);
    void ShowResearchTreeWin(bool on);
    void ShowStructuresInfoWin(bool on);
    void ShowMultiChEvt(bool on);
    void ShowMPStatusWin(bool on);
    void ShowReplay(bool on);
    void ShowTopBarUpg(bool on);
    void ShowGUINewScen(bool on);
    void ShowGUILoadGame(bool on);
    void ShowGUILoadReplay(bool on);
    void ShowGUIMenuOptions(bool on);
    void ShowGUIQuitDialog(bool on);
    void ShowGUICredits(bool on);
    void ShowGUIMsgBar(bool on);
    void ShowGUIMsgCat(bool on);
    void ShowGUIMsgDetail(bool on);
    void ShowGUIMsgIcons(bool on);
    void ShowGUITooltip(bool on);
    void ShowGUITopLeft(bool on);
    void ShowGUITopRight(bool on);
    void ShowGUIBottomLeft(bool on);
    void ShowGUIStackPanel(bool on);
    void ShowGUIInspector(bool on);
    // Leaves the form's state.
    void CloseForm(TZulMainForm& form);
    void ShowExitSplash(int32_t maxMilliseconds) override;
    void ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) override;

    // ---- Text entry -------------------------------------------------------------------------
    void SetEditString(const std::string& text) override { EditText = text; }
    const std::string& GetEditString() const { return EditText; }
    // A typed character: taken by the focused edit box, else kept in
    // LastChar while the text-entry dialog or the options window is shown;
    // false when nobody took it.
    bool KeyPress(char ch);

    // ---- Sounds and status texts of the map sub-states ----------------------------------------
    // The routines play sounds and show status texts through these; the
    // sounds go to the main form's media librarian (none: silent).
    virtual void PlaySound(const std::string& alias);

protected:
    void Add(int32_t state);
    void Remove(int32_t state);
    // The window state's show routine (the pickers' enter and leave
    // routines); any other state is only added or removed.
    void ShowWindow(int32_t state, bool on);
    // Adds or removes the state alone.
    void SetState(int32_t state, bool on) { on ? Add(state) : Remove(state); }

private:
    // The common steps of a show routine: nothing when the state is already
    // so; the exclusive windows closed but Keep (keep -1: none; on closing
    // too with keepOnClose); the state added or removed; the front end of
    // the kind made current or cleared (-1 kinds: none); the controller of
    // the slot refreshed on opening (0: none) and, with unInit, ended on
    // closing. False when nothing happened.
    bool ShowSimple(TGameState state, bool on, int32_t keep, bool keepOnClose, const int32_t* frontEndKind,
                    int32_t slot, bool unInit);
    // Entering a map sub-state other than military (algorithm of ToEconomy
    // and its four twins).
    void EnterSubState(TGameState state);
    // Leaves every map sub-state but `keep`.
    void LeaveSubStatesBut(TGameState keep);
    // ToMainMenu and ToMPMenu.
    void EnterScreen(TGameState screen);
    // The status text of a localised key.
    void ShowStatusKey(const std::string& key);
};

namespace UGameStatesHandler {

// The handler in use: the installed one, else the headless one.
TGameStatesHandler& GameStates();
// Installs a handler (not owned); nothing goes back to a fresh headless one.
void SetGameStates(TGameStatesHandler* handler);

} // namespace UGameStatesHandler
