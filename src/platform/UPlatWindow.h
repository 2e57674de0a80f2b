// The program's window over SDL2: the video system and the screen's size and
// display mode, one window with its OpenGL 2.1 context, its events turned
// into the form events the shell expects (Windows virtual-key codes, shift
// sets, Windows-1252 characters, wheel notches of 120), activation, the
// message pump, the screen saver switch, cursors and the frame timer.
//
// Headless runs use SDL's "offscreen" video driver (an EGL context on Mesa's
// llvmpipe): the same window, context and pixels without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace UPlatWindow {

// ---- Video system -------------------------------------------------------------------------

// Starts SDL's video system once; false with SDL's reason when it cannot.
bool InitVideo(std::string& error);
bool VideoReady();
// Ends the video system (the window must be gone), the display mode of the
// start restored.
void QuitVideo();

// The desktop's size now; 0 x 0 without the video system.
void ScreenSize(int32_t& width, int32_t& height);
// Switches the display mode for the full-screen window: the closest mode of
// that size and frequency (-1 keeps the current frequency), colour depth
// kept, nothing stored for the next start. The mode applies to the window
// made full screen; without one it waits for it. False when no such mode.
bool ChangeDisplayMode(int32_t width, int32_t height, int32_t frequency);

// The system's screen saver (off while the program runs).
// The mouse cursor's position on the screen; 0, 0 without video.
void CursorScreenPos(int32_t& x, int32_t& y);
void DisableScreenSaver();
void EnableScreenSaver();

// ---- Clipboard ----------------------------------------------------------------------------

// The system clipboard's text in Windows-1252 (empty when it holds none).
// Without the video system there is no system clipboard: the program keeps
// a clipboard of its own, which SetClipboardText fills.
std::string ClipboardText();
void SetClipboardText(const std::string& text);

// ---- Input translation --------------------------------------------------------------------

// Shift set flags as the form events give them.
enum : uint32_t { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u, ssLeft = 8u, ssRight = 16u, ssMiddle = 32u };
// Mouse buttons of the form events.
enum TMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
// The wheel delta of one notch.
constexpr int32_t WheelNotch = 120;

// The Windows virtual-key code of an SDL key code; 0 for a key without one.
int32_t VirtualKeyOf(int32_t sdlKey);
// The shift set of SDL modifier flags and held mouse buttons (SDL's mask).
uint32_t ShiftSetOf(uint32_t sdlMods, uint32_t sdlButtons);
// The character a key press gives besides typed text: 8, 13, 27 for
// Backspace, Return and Escape, 1 to 26 for Ctrl with a letter; 0 otherwise.
char ControlCharOf(int32_t sdlKey, uint32_t sdlMods);

// ---- Form events --------------------------------------------------------------------------

struct TFormEvents {
    std::function<void(int32_t& key, uint32_t shift)> OnKeyDown, OnKeyUp;
    std::function<void(char& key)> OnKeyPress;
    std::function<void(int32_t button, uint32_t shift, int32_t x, int32_t y)> OnMouseDown, OnMouseUp;
    std::function<void(uint32_t shift, int32_t x, int32_t y)> OnMouseMove;
    std::function<void(uint32_t shift, int32_t delta, int32_t x, int32_t y, bool& handled)> OnMouseWheel;
    // Activation (true) and deactivation of the window.
    std::function<void(bool active)> OnActivate;
    // The close button (or the window manager's close request).
    std::function<void()> OnCloseQuery;
    // The window's content was lost and must be drawn again.
    std::function<void()> OnPaint;
};

// ---- The window ---------------------------------------------------------------------------

class TPlatWindow {
public:
    // A hidden window of that client size with its OpenGL 2.1 context made
    // current; nothing (and SDL's reason) when either cannot be made.
    static std::unique_ptr<TPlatWindow> Create(const std::string& title, int32_t width, int32_t height,
                                               std::string& error);
    ~TPlatWindow();
    TPlatWindow(const TPlatWindow&) = delete;
    TPlatWindow& operator=(const TPlatWindow&) = delete;

    void SetTitle(const std::string& title); // Windows-1252
    void SetBorderless(bool borderless);
    void SetClientSize(int32_t width, int32_t height);
    void SetPosition(int32_t left, int32_t top);
    void Maximize();
    // Full screen in the display mode set by ChangeDisplayMode (the desktop's
    // without one).
    void SetFullScreen(bool on);
    void Show();

    void GetClientSize(int32_t& width, int32_t& height) const;
    void GetPosition(int32_t& left, int32_t& top) const;
    bool IsBorderless() const;
    bool IsMaximized() const;
    bool IsActive() const { return FActive; }

    void MakeCurrent();
    void SwapBuffers();
    SDL_Window* Handle() const { return FWindow; }

    TFormEvents Events;

    // Turns one SDL event of this window into form events.
    void Dispatch(const SDL_Event& event);

private:
    TPlatWindow() = default;
    SDL_Window* FWindow = nullptr;
    void* FContext = nullptr; // SDL_GLContext
    bool FActive = true;
};

// The window that receives events (the last one made; nothing when gone).
TPlatWindow* MainWindow();

// Handles every pending event of the video system; true when at least one
// was handled.
bool ProcessMessages();
// Waits up to the milliseconds for an event, leaving it for the next pump.
void WaitMessage(int32_t milliseconds);

// ---- Cursors ------------------------------------------------------------------------------

// The hot spot of the first image of a CUR file; false when the file is not one.
bool ReadCursorHotSpot(const std::string& path, int32_t& x, int32_t& y);

class TPlatCursor {
public:
    ~TPlatCursor();
    TPlatCursor(const TPlatCursor&) = delete;
    TPlatCursor& operator=(const TPlatCursor&) = delete;
    // A colour cursor from a CUR file with the file's hot spot; nothing
    // when the file cannot be decoded. Without the video system (or with a
    // driver that has no cursors) it is decoded but shows nothing.
    static std::unique_ptr<TPlatCursor> FromFile(const std::string& path);
    // The system's arrow and wait cursors.
    static std::unique_ptr<TPlatCursor> SystemArrow();
    static std::unique_ptr<TPlatCursor> SystemWait();
    // Makes it the shown cursor.
    void Select() const;

private:
    TPlatCursor() = default;
    void* FCursor = nullptr; // SDL_Cursor
};

// ---- Frame timer --------------------------------------------------------------------------

// Calls its handler at the target rate from the program's message loop; the
// handler sets the next target on every tick. FPS is the rate measured over
// the last second. Tests set the tick source.
class TFrameTimer {
public:
    bool Enabled = false;
    int64_t TargetFPS = 25;
    std::function<void()> OnTimer;

    // Milliseconds now of the tick source.
    static int64_t Now();
    // Replaces the tick source (nothing restores the system's clock).
    static void SetTickSource(std::function<int64_t()> source);

    // Milliseconds until the next tick is due (0 when due; -1 when disabled).
    int64_t MillisecondsToNext() const;
    // Runs the handler when enabled and due; true when it ran.
    bool Poll();
    double FPS() const { return FFPS; }

private:
    int64_t FLastTick = -1;
    int64_t FMeasureStart = -1;
    int32_t FMeasured = 0;
    double FFPS = 0;
};

} // namespace UPlatWindow
