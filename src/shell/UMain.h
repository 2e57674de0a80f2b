// The program's start-up sequence and its main window: the settings step,
// the background host, and the windowed start (first screen, splash, the
// definition stages, the media librarian, the front ends and the world
// root), then the frame loop with its input, the application's exception
// handler and the shut-down.
#pragma once

#include "platform/UPlatScreen.h"
#include "platform/UPlatWindow.h"
#include "ui/UGameStatesHandler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDataParser;
class TRenderer;
class TFSplash;
class TSplash;

namespace UMain {

// Unexpected exceptions counted by the application's exception handler and
// by the world root's export; one is forgiven every 50 frames.
extern int32_t ExceptionCount;

class TGlobalObjects;

// Applies the "modpath" command line (two parameters, the first "modpath" in
// any case): the module folder with its trailing separators reduced to one.
void ApplyModPathParameter();

// The settings step of the start-up, also run by the background host: seeds
// the random generator, names the log channels, empties the logs folder and
// logs the user and computer names; then the settings, the localised texts
// and the screen values of "Display.opt".
bool LoadStartupSettings();

// The start-up: the command line "host" (any case) and a saved game runs the
// background host and gives its exit code (0: a turn hosted to its end).
// Otherwise the windowed start-up runs (the main window made and kept in
// Main): 0 when it ended with its "Global Load Time:" line, 1 when a window
// could not be made, a stage failed or a critical entry ended it (the window
// is then gone again).
int RunStartup();
// The main window's message loop after a windowed start-up, until the
// program is left (the quit question answered Yes, SIGTERM or SIGINT: exit
// code 0) or a critical entry ends it (1); the window is shut down and freed.
int RunApplication();
// Shuts the main window down and frees it, when one exists.
void CloseApplication();
// Asks the message loop to end orderly (safe in a signal handler).
void RequestStop();

// True when the command line is exactly two parameters, the first "host" in
// any case.
bool IsBackgroundHostCommand();

// Hosts one turn of the saved game (a file name in the saves folder) without
// a window: the paths, settings and texts, the definitions and the world
// root, the game loaded and its turn ended, then the daily steps while the
// host processes the turn. True only when the turn was hosted to its end;
// false when the saved game does not exist, the end-turn command did not
// start the host (missing orders of a human faction, orders that could not
// be saved, a host file that is missing or does not load) or the turn was
// aborted.
bool RunBackgroundHost(const std::string& savedGame);

} // namespace UMain

// The game-state handler of the main window until the interface's own
// dialogs exist: a yes/no question is shown by the main loop after the event
// that asked it, in a platform message box (Yes, No); Yes to the quit
// question (purpose 2) runs the world root's quit routine.
class TWindowStatesHandler : public TGameStatesHandler {
public:
    int32_t ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes = false) override;
    // Asks the pending question, if any; true when one was asked.
    bool AnswerPendingQuestion();
    bool QuestionPending() const { return FPending; }

private:
    bool FPending = false;
};

// The main window.
class TMain {
public:
    // Close actions of FormClose.
    enum TCloseAction : int32_t { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

    TMain();
    ~TMain();
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    // The windowed start-up (after the background-host test); false when it
    // cannot go on (the reason is logged).
    bool Create();

    void ShowFirstScreen();
    void FreeFirstScreen();
    // The cursor table from the Graphics folder's "Cursors/Cursors.ini".
    void LoadCursors();
    // Moves a waiting updater ("_Updater.exe") over the updater of the
    // program folder (or of its "Updater" folder).
    static void InstallPendingUpdater();

    // One tick of the frame loop.
    void FrameTick();
    // Draws one frame at once (nothing in the background host).
    void RenderFrame();
    void SetDrawEnabled(bool enabled);
    // Logs and counts an exception that reached the application; a burst of
    // them offers to end the program.
    void AppException(const std::string& senderClass, const std::string& message);
    // The window's activation message: active or not.
    void WndProc(bool activated);

    void FormKeyDown(int32_t& key, uint32_t shift);
    void FormKeyUp(int32_t& key, uint32_t shift);
    void FormKeyPress(char& key);
    void FormMouseMove(uint32_t shift, int32_t x, int32_t y);
    void FormMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void FormMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void FormMouseWheel(uint32_t shift, int32_t delta, int32_t x, int32_t y, bool& handled);
    void FormClose(int32_t& action);
    void FormDestroy();

    // Pumps the window's messages once, each event guarded by AppException,
    // then asks a pending question.
    void ProcessMessages();
    // Runs the frame timer's tick when due; an exception it raises goes to
    // AppException.
    void PollTimer();
    // The message loop until the program is left; the exit code.
    int Run();

    std::unique_ptr<UPlatWindow::TPlatWindow> Window;
    UPlatScreen::TPlatScreen OmegaScreen;
    UPlatWindow::TFrameTimer GlobalTimer;
    bool DrawingEnabled = false;
    bool InTick = false;
    bool IgnoreNextClose = false;
    bool Destroying = false;
    TDataParser* DataParser = nullptr;
    TRenderer* Renderer = nullptr;
    std::unique_ptr<TFSplash> FirstScreen;
    std::unique_ptr<TSplash> Splash;
    // Frames drawn so far.
    int32_t FrameCount = 0;
    // The shift set of the last key or mouse event and the mouse buttons
    // held (bits 1 << button).
    uint32_t ShiftState = 0;
    uint32_t HeldButtons = 0;

    // The screen's cursor table: index 0 the default cursor.
    struct TCursorEntry {
        std::string File; // the file it was loaded from; empty for the system arrow
        std::unique_ptr<UPlatWindow::TPlatCursor> Cursor;
    };
    std::map<int32_t, TCursorEntry> Cursors;

    TWindowStatesHandler StatesHandler;
    // The tick count in milliseconds and the mouse cursor's position on the
    // screen; tests set them.
    std::function<int64_t()> Clock;
    std::function<void(int32_t& x, int32_t& y)> CursorPos;

private:
    void BindFormEvents();
    void PlaceMainWindow(bool keepPosition);
    bool FFollowSplash = false;
    int FCursorShape = 0;
    std::unique_ptr<UPlatWindow::TPlatCursor> FWaitCursor;
    bool FDestroyed = false;
    std::unique_ptr<UMain::TGlobalObjects> FObjects;
};

namespace UMain {
// The main window of a windowed start (nothing before and after it).
extern TMain* Main;
} // namespace UMain
