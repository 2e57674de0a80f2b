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

#include "turn/UGameStateLink.h"

#include <cstdint>
#include <string>
#include <vector>

class TGameStatesHandler : public TGameStateLink {
public:
    TGameStatesHandler() = default;
    ~TGameStatesHandler() override = default;

    // Enters or leaves a game state; states stack, the one entered last on top.
    void ToState(int32_t state) override;
    void OutState(int32_t state) override;
    // The state is among those entered and not left.
    bool IsState(int32_t state) const override;
    // The map view (stMilitary) is the active state, without a sub-mode.
    bool IsMilitary() const override;
    // A sub-mode of the map view is active.
    bool IsSubMode() const override;

    // Opens (show) or closes the yes/no dialog of the purpose. A handler
    // that answers at once gives ansYes or ansNo (the headless one: the
    // caller's default); a shown dialog gives ansPending and hands the
    // answer to the world root once the player picks.
    int32_t ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes = false) override;
    // The text the next text entry dialog starts with.
    void SetEditString(const std::string& text) override;
    // Opens the text entry dialog of the purpose; savedGame is the index of
    // the saved game it names (-1 none).
    void ShowStringEdit(int32_t purpose, int32_t savedGame) override;
    // The tutorial window is open; opens or closes it.
    bool IsTutorWin() const override;
    void ShowTutorWin(bool show) override;
    // Closes every exclusive window (the windows that stop the map).
    void CloseExclusiveWindows() override;
    // The battle report is shown; opens or closes it.
    bool IsBattleReport() const override;
    void ShowBattleReport(bool show) override;
    // Shows or hides the army outliner.
    void ShowArmyOutliner(bool show) override;
    // Shows the multiplayer status window.
    void ShowMultiplayerStatus() override;
    // Shows the exit splash maximised until it closes itself or the time
    // (milliseconds) has passed, handling window messages meanwhile.
    void ShowExitSplash(int32_t maxMilliseconds) override;
    // A one-line status text at the top of the screen for the given time
    // (milliseconds, 0 until replaced).
    void ShowStatusText(const std::string& text, int32_t milliseconds, int32_t flags) override;

    // Purpose code of the open yes/no dialog (0 none); the caller that opens
    // the dialog stores its own code (2: quit asked by the window's close).
    int32_t YesNoPurpose = 0;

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
