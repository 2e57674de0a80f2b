// The screen values the start-up reads from "Display.opt": the size of the
// screen when the program started, the size it is configured for, the window
// mode switches, the screen frequency and the software cursor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace UDisplayOptions {

// The screen size when the program started.
extern int32_t StartScreenWidth, StartScreenHeight;
// The configured screen size ("ScreenWidth", "ScreenHeight"); the screen
// size found at start when the key is missing, 0 or not a number.
extern int32_t ScreenWidth, ScreenHeight;
// The window size: the configured size unless the display is switched.
extern int32_t WindowWidth, WindowHeight;
// Window mode: the default window is borderless and maximised.
extern bool Windowed;   // off
extern bool Borderless; // on
extern bool FullScreen; // off
// The screen frequency: -1 keeps it; a configured value is at least 75.
extern int32_t ScreenFrequency;
// The program draws its own cursor ("Cursor" = "Software"; on without the key).
extern bool SoftwareCursor;

// The window layer's view of the screen: its current size, and the switch of
// the display mode (width, height, frequency, -1 keeping it; colour depth
// kept, nothing stored for the next start). Without a window layer the size
// is 0 x 0 and the switch does nothing.
extern std::function<void(int32_t& width, int32_t& height)> QueryScreenSize;
extern std::function<void(int32_t width, int32_t height, int32_t frequency)> ChangeDisplayMode;

// Where a window goes on the desktop for the window switches.
struct TWindowPlacement {
    bool FullScreen = false; // the whole screen in the display mode of the settings
    bool Maximized = false;  // no border, maximised
    bool Borderless = true;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0; // client area (when neither of the above)
};
// A window of the client size: full screen with FullScreen; borderless and
// maximised with Borderless and not Windowed; otherwise that size, without a
// border when Borderless (and Windowed) and with a single border when not,
// centred on the desktop ((desktop - size) / 2).
TWindowPlacement PlaceWindow(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height);

// Every value above back to its default (the screen size at start 0 x 0).
void ResetDefaults();

// Reads the screen keys of the file: the screen size found now, the
// configured size, the window switches (on exactly when their value is "1";
// a missing key keeps the default), the frequency ("DEFAULT" in any case or
// no key: -1) and the cursor; with FullScreen the display is switched to the
// configured size, otherwise the window takes it.
void LoadDisplayOptions(const std::string& file);

} // namespace UDisplayOptions
