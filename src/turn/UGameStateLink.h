// What the rules ask of the interface: the displayed game states, the
// pick screens, the dialogs, the battle report, the army outliner, the
// multiplayer status window, the exit splash and the status texts. The
// interface implements it (ui/UGameStatesHandler); without a screen its
// headless handler logs each request and answers with the caller's default.
// The rules reach it through UGameStateLink::GameStates() and never include
// an interface header.
#pragma once

#include <cstdint>
#include <string>

// The game states, numbered in this order (0 none, 1 the main menu ...);
// the name of each value is also its text in layout files. Nothing saved
// holds a state.
enum TGameState : int32_t {
    stNone = 0,
    stMainMenu = 1,
    stMilitary = 2,
    stEconomy = 3,
    stCommercial = 4,
    stColonial = 5,
    stDiplomacy = 6,
    stSocial = 7,
    stFactionPick = 8,
    stFilePick = 9,
    stControls = 10,
    stWeather = 11,
    stSeaLanes = 12,
    stModelDetail = 13,
    stBattleReport = 14,
    stEvtWindow = 15,
    stOptions = 16,
    stLedger = 17,
    stYesNoDialog = 18,
    stStringEdit = 19,
    stScoreWin = 20,
    stTutorWin = 21,
    stHostScale = 22,
    stCredits = 23,
    stProgress = 24,
    stReplay = 25,
    stLoadReplay = 26,
    stAssetsBalance = 27,
    stLandTradeBox = 28,
    stResearchWin = 29,
    stRegisterWin = 30,
    stEnterCode = 31,
    stSeaTradeBox = 32,
    stPopulation = 33,
    stMultiChEvt = 34,
    stMPMenu = 35,
    stMPStatusWin = 36,
    stNationalSum = 37,
    stMilitaryProd = 38,
    stMinistryIndus = 39,
    stBattleLog = 40,
    stMarkets = 41,
    stFinance = 42,
    stModifiers = 43,
    stStrucList = 44,
    stTransacList = 45,
    stArmyOutliner = 46,
    stAirBattle = 47,
    stAirBombing = 48,
    stOMBWarfare = 49,
    stNavBombard = 50,
    stWarmap = 51,
    stWMReqs = 52,
    stWMCols = 53,
    stWMCommerce = 54,
    stGameOptions = 55,
    stForcesList = 56,
    stTemplate = 57,
    stObjectives = 58,
    stBackground = 59,
    stHistory = 60,
    stGUIDiplomacy = 61,
    stCrisisPlan = 62,
    stCrisisReport = 63,
    stResearchTreeWin = 64,
    stTopBarUpg = 65,
    stStructuresInfoWin = 66,
    stGUINewScen = 67,
    stGUILoadGame = 68,
    stGUIMenuOptions = 69,
    stGUIQuitDialog = 70,
    stGUICredits = 71,
    stGUILoadReplay = 72,
    stGUIMsgBar = 73,
    stGUIMsgCat = 74,
    stGUIMsgDetail = 75,
    stGUIMsgIcons = 76,
    stGUITooltip = 77,
    stGUITopLeft = 78,
    stGUITopRight = 79,
    stGUIBottomLeft = 80,
    stGUIStackPanel = 81,
    stGUIInspector = 82,
};

// The number of game states.
constexpr int32_t GameStateCount = 83;

class TGameStateLink {
public:
    TGameStateLink() = default;
    virtual ~TGameStateLink() = default;
    TGameStateLink(const TGameStateLink&) = delete;
    TGameStateLink& operator=(const TGameStateLink&) = delete;

    // Enters or leaves a game state (the displayed states are a set).
    virtual void ToState(int32_t state) = 0;
    virtual void OutState(int32_t state) = 0;
    // The state is displayed.
    virtual bool IsState(int32_t state) const = 0;
    // The military map sub-state is displayed, its alternate mode off.
    virtual bool IsMilitary() const = 0;
    // The alternate mode of the map sub-state is on.
    virtual bool IsSubMode() const = 0;

    // Answers of the yes/no dialog.
    enum TAnswer : int32_t { ansPending = 0, ansYes = 1, ansNo = 2 };
    // Opens (show) or closes the yes/no dialog of the purpose. A handler
    // that answers at once gives ansYes or ansNo (the headless one: the
    // caller's default); a shown dialog gives ansPending and hands the
    // answer to the world root once the player picks.
    virtual int32_t ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes = false) = 0;
    // The text the next text entry dialog starts with.
    virtual void SetEditString(const std::string& text) = 0;
    // Opens the text entry dialog of the purpose; savedGame is the index of
    // the saved game it names (-1 none).
    virtual void ShowStringEdit(int32_t purpose, int32_t savedGame) = 0;
    // The tutorial window is open; opens or closes it.
    virtual bool IsTutorWin() const = 0;
    virtual void ShowTutorWin(bool show) = 0;
    // Closes every exclusive window (the windows that stop the map).
    virtual void CloseExclusiveWindows() = 0;
    // The battle report is shown; opens or closes it.
    virtual bool IsBattleReport() const = 0;
    virtual void ShowBattleReport(bool show) = 0;
    // Shows or hides the army outliner.
    virtual void ShowArmyOutliner(bool show) = 0;
    // Shows the multiplayer status window.
    virtual void ShowMultiplayerStatus() = 0;
    // Shows the exit splash maximised until it closes itself or the time
    // (milliseconds) has passed, handling window messages meanwhile.
    virtual void ShowExitSplash(int32_t maxMilliseconds) = 0;
    // A one-line status text at the top of the screen for the given time
    // (milliseconds, 0 until replaced).
    virtual void ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) = 0;

    // The validation action of a pick screen and its text parameter.
    struct TPickScreen {
        std::string Action;
        std::string Param;
    };
    TPickScreen FilePick, FactionPick;
};

namespace UGameStateLink {

// The interface's handler in use (the headless one until the interface
// installs its own).
TGameStateLink& GameStates();

} // namespace UGameStateLink
