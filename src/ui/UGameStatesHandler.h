// The displayed game states of the interface and the windows the world root
// and the turn host open: the main menu, the map, the pick screens, the
// progress and replay views, the yes/no and text entry dialogs, the tutorial
// window, the battle report, the army outliner, the multiplayer status window,
// the exit splash and the one-line status texts.
//
// The game reaches it through UGameStatesHandler::GameStates(). Until the
// interface installs its own handler, the headless one answers: it shows
// nothing, writes each request to the main log and answers a question at
// once with the default its caller gives. It keeps the states entered and
// the pick screens' actions, so that the code that reads them back (and the
// tests) sees what a screen would hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Game states, numbered as the interface numbers them (1 the main menu).
enum TGameState : int32_t {
    stMainMenu = 1,
    stMilitary = 2,
    stFactionPick = 3,
    stFilePick = 4,
    stProgress = 5,
    stReplay = 6
};

class TGameStatesHandler {
public:
    TGameStatesHandler() = default;
    virtual ~TGameStatesHandler() = default;
    TGameStatesHandler(const TGameStatesHandler&) = delete;
    TGameStatesHandler& operator=(const TGameStatesHandler&) = delete;

    // Enters or leaves a game state; states stack, the one entered last on top.
    virtual void ToState(int32_t state);
    virtual void OutState(int32_t state);
    // The state is among those entered and not left.
    virtual bool IsState(int32_t state) const;
    // The map view (stMilitary) is the active state, without a sub-mode.
    virtual bool IsMilitary() const;
    // A sub-mode of the map view is active.
    virtual bool IsSubMode() const;

    // Answers of the yes/no dialog.
    enum TAnswer : int32_t { ansPending = 0, ansYes = 1, ansNo = 2 };
    // Opens (show) or closes the yes/no dialog of the purpose. A handler
    // that answers at once gives ansYes or ansNo (the headless one: the
    // caller's default); a shown dialog gives ansPending and hands the
    // answer to the world root once the player picks.
    virtual int32_t ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes = false);
    // The text the next text entry dialog starts with.
    virtual void SetEditString(const std::string& text);
    // Opens the text entry dialog of the purpose; savedGame is the index of
    // the saved game it names (-1 none).
    virtual void ShowStringEdit(int32_t purpose, int32_t savedGame);
    // The tutorial window is open; opens or closes it.
    virtual bool IsTutorWin() const;
    virtual void ShowTutorWin(bool show);
    // Closes every exclusive window (the windows that stop the map).
    virtual void CloseExclusiveWindows();
    // The battle report is shown; opens or closes it.
    virtual bool IsBattleReport() const;
    virtual void ShowBattleReport(bool show);
    // Shows or hides the army outliner.
    virtual void ShowArmyOutliner(bool show);
    // Shows the multiplayer status window.
    virtual void ShowMultiplayerStatus();
    // Shows the exit splash maximised until it closes itself or the time
    // (milliseconds) has passed, handling window messages meanwhile.
    virtual void ShowExitSplash(int32_t maxMilliseconds);
    // A one-line status text at the top of the screen for the given time
    // (milliseconds, 0 until replaced).
    virtual void ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags);

    // The validation action of a pick screen and its text parameter.
    struct TPickScreen {
        std::string Action;
        std::string Param;
    };
    TPickScreen FilePick, FactionPick;

protected:
    // The states entered, the first entered first.
    std::vector<int32_t> FStates;
    std::string FEditString;
    bool FTutorWin = false;
    bool FBattleReport = false;
    bool FSubMode = false;
};

namespace UGameStatesHandler {

// The handler in use: the installed one, else the headless one.
TGameStatesHandler& GameStates();
// Installs a handler (not owned); nothing goes back to a fresh headless one.
void SetGameStates(TGameStatesHandler* handler);

} // namespace UGameStatesHandler
