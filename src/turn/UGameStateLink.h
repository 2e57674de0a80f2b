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

// Game states, numbered as the interface numbers them (1 the main menu).
enum TGameState : int32_t {
    stMainMenu = 1,
    stMilitary = 2,
    stFactionPick = 3,
    stFilePick = 4,
    stProgress = 5,
    stReplay = 6,
    // Shown while a battle of the player is presented during the hosting.
    stHostScale = 7
};

class TGameStateLink {
public:
    TGameStateLink() = default;
    virtual ~TGameStateLink() = default;
    TGameStateLink(const TGameStateLink&) = delete;
    TGameStateLink& operator=(const TGameStateLink&) = delete;

    // Enters or leaves a game state; states stack, the one entered last on top.
    virtual void ToState(int32_t state) = 0;
    virtual void OutState(int32_t state) = 0;
    // The state is among those entered and not left.
    virtual bool IsState(int32_t state) const = 0;
    // The map view (stMilitary) is the active state, without a sub-mode.
    virtual bool IsMilitary() const = 0;
    // A sub-mode of the map view is active.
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
