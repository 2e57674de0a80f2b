/*
 * Starts SDL's video system, owns the window's GL context, turns SDL events into form events and
 * paces frames. InitVideo sets the flag that the free functions check, so without video they give
 * neutral results instead of calling SDL. TPlatWindow::Create starts video when needed and
 * registers the new window, and ProcessMessages then drains SDL's queue into that window's
 * Dispatch, which calls the handlers in Events. A mode chosen by ChangeDisplayMode is kept for a
 * later SetFullScreen. Windows must be destroyed before QuitVideo.
 */
#include "platform/UPlatWindow.h"

#include "platform/UPlatFiles.h"
#include "platform/UPlatText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <fstream>

namespace UPlatWindow {

namespace {

// True only between a complete InitVideo and QuitVideo; a half-finished start leaves it false.
bool gVideo = false;
// Not owned: the caller of Create holds the window, and the destructor clears this pointer.
TPlatWindow* gMainWindow = nullptr;
// The display mode asked for the full-screen window; w 0 = the desktop's.
SDL_DisplayMode gFullScreenMode{};

// A static inside the function is built on first use, so the order of static initialisation does
// not matter. An empty function means the steady clock.
std::function<int64_t()>& TickSource() {
    static std::function<int64_t()> source;
    return source;
}

} // namespace

// ---- Video system -------------------------------------------------------------------------

bool InitVideo(std::string& error) {
    // SDL counts the starts of a subsystem. Returning here keeps that count at one, which the
    // single quit in QuitVideo balances.
    if (gVideo) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The GL library stays loaded from here to the end of the video system,
    // whatever windows come and go (it keeps caches for the whole process).
    // No thread is bound to a processor: the rasteriser's threads, made
    // later by the GL library, would inherit the narrow mask.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        // The reason is copied before the clean-up, as later SDL calls may replace it. The video
        // start is undone so that another InitVideo begins afresh.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    gVideo = true;
    return true;
}

bool VideoReady() { return gVideo; }

void QuitVideo() {
    if (!gVideo) return;
    // The reverse of the order in InitVideo: the GL library was loaded through the video system
    // and goes first.
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gVideo = false;
}

namespace {
// Holds the caller's Windows-1252 bytes as they are, so this path needs no conversion.
std::string gOwnClipboard;
}

std::string ClipboardText() {
    if (!gVideo) return gOwnClipboard;
    char* text = SDL_GetClipboardText();
    std::string result = text ? UPlatText::Utf8ToCp1252(text) : std::string();
    // SDL hands over the text as memory of the caller's, to be given back with SDL_free after the
    // conversion has copied it.
    SDL_free(text);
    return result;
}

void SetClipboardText(const std::string& text) {
    if (!gVideo) {
        gOwnClipboard = text;
        return;
    }
    SDL_SetClipboardText(UPlatText::Cp1252ToUtf8(text).c_str());
}

void ScreenSize(int32_t& width, int32_t& height) {
    width = height = 0;
    SDL_DisplayMode mode;
    if (gVideo && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

bool ChangeDisplayMode(int32_t width, int32_t height, int32_t frequency) {
    if (!gVideo) return false;
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    // A rate of 0 states no wish, and SDL then goes by the desktop's rate; so -1 ends up as 0
    // here.
    wanted.refresh_rate = frequency < 0 ? 0 : frequency;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) wanted.format = desktop.format;
    SDL_DisplayMode found;
    if (!SDL_GetClosestDisplayMode(0, &wanted, &found)) return false;
    // Stored even while the window is not full screen, for SetFullScreen to pick up. It also stays
    // stored when SDL refuses to apply it just below.
    gFullScreenMode = found;
    if (gMainWindow && (SDL_GetWindowFlags(gMainWindow->Handle()) & SDL_WINDOW_FULLSCREEN))
        return SDL_SetWindowDisplayMode(gMainWindow->Handle(), &gFullScreenMode) == 0;
    return true;
}

void CursorScreenPos(int32_t& x, int32_t& y) {
    x = y = 0;
    if (gVideo) SDL_GetGlobalMouseState(&x, &y);
}

void DisableScreenSaver() {
    if (gVideo) SDL_DisableScreenSaver();
}

void EnableScreenSaver() {
    if (gVideo) SDL_EnableScreenSaver();
}

// ---- Input translation --------------------------------------------------------------------

int32_t VirtualKeyOf(int32_t key) {
    // SDL's letter key codes are the lower-case ASCII ones, the virtual-key codes the upper-case
    // ones: SDLK_c gives 'A' + 2 = 67.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    // The virtual-key codes run on from F12 (123) to F13 (124), but SDL's codes have a gap there,
    // so the two runs are mapped separately.
    if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
    // SDL places keypad 0 after keypad 9, so it has its own case below; keypad 5 gives 97 + 4 =
    // 101.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    // Left and right Shift, Ctrl and Alt share one code each, so handlers cannot tell the sides
    // apart.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    // With 0, Dispatch raises no key event; a character the key types can still arrive as text
    // input.
    default: return 0;
    }
}

uint32_t ShiftSetOf(uint32_t mods, uint32_t buttons) {
    uint32_t shift = 0;
    // Each KMOD mask covers the left and the right key. Right Shift with the left button held
    // gives 1 | 8 = 9.
    if (mods & KMOD_SHIFT) shift |= ssShift;
    if (mods & KMOD_ALT) shift |= ssAlt;
    if (mods & KMOD_CTRL) shift |= ssCtrl;
    if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
    if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
    if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
    return shift;
}

char ControlCharOf(int32_t key, uint32_t mods) {
    // Ctrl+C gives 1 + 2 = 3. Ctrl together with Alt is left out, since AltGr can appear as that
    // pair and its characters come as text input.
    if ((mods & KMOD_CTRL) && !(mods & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z) return char(1 + (key - SDLK_a));
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

// ---- The window ---------------------------------------------------------------------------

std::unique_ptr<TPlatWindow> TPlatWindow::Create(const std::string& title, int32_t width, int32_t height,
                                                 std::string& error) {
    if (!InitVideo(error)) return nullptr;
    // SDL reads these attributes while it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Owned from here on, so each early return below destroys whatever was already made.
    std::unique_ptr<TPlatWindow> window(new TPlatWindow());
    // Each side falls back on its own: 0 x 600 becomes 640 x 600. The window stays hidden until
    // Show.
    window->FWindow = SDL_CreateWindow(UPlatText::Cp1252ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width > 0 ? width : 640, height > 0 ? height : 480,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window->FWindow) {
        error = SDL_GetError();
        return nullptr;
    }
    window->FContext = SDL_GL_CreateContext(window->FWindow);
    if (!window->FContext) {
        error = SDL_GetError();
        return nullptr;
    }
    // Interval 0 asks for swaps that do not wait for the vertical retrace.
    SDL_GL_SetSwapInterval(0);
    // Registered last, so a failed Create leaves the earlier main window in place.
    gMainWindow = window.get();
    return window;
}

TPlatWindow::~TPlatWindow() {
    // A window made later may have taken the place already; then it must stay registered.
    if (gMainWindow == this) gMainWindow = nullptr;
    if (FContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(FContext));
    if (FWindow) SDL_DestroyWindow(FWindow);
}

void TPlatWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(FWindow, UPlatText::Cp1252ToUtf8(title).c_str());
}

void TPlatWindow::SetBorderless(bool borderless) { SDL_SetWindowBordered(FWindow, borderless ? SDL_FALSE : SDL_TRUE); }

void TPlatWindow::SetClientSize(int32_t width, int32_t height) {
    if (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(FWindow);
    SDL_SetWindowSize(FWindow, width, height);
}

void TPlatWindow::SetPosition(int32_t left, int32_t top) { SDL_SetWindowPosition(FWindow, left, top); }

void TPlatWindow::Maximize() { SDL_MaximizeWindow(FWindow); }

void TPlatWindow::SetFullScreen(bool on) {
    // The mode is set before the switch, so that SDL enters full screen with it. While none was
    // chosen, w is 0 and the desktop variant keeps the desktop's resolution.
    if (on && gFullScreenMode.w > 0) SDL_SetWindowDisplayMode(FWindow, &gFullScreenMode);
    SDL_SetWindowFullscreen(FWindow, on ? (gFullScreenMode.w > 0 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) : 0);
}

void TPlatWindow::Show() { SDL_ShowWindow(FWindow); }

void TPlatWindow::GetClientSize(int32_t& width, int32_t& height) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(FWindow, &w, &h);
    // Falls back to the window's own size when the GL drawable reports no usable one.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(FWindow, &w, &h);
    width = w;
    height = h;
}

void TPlatWindow::GetPosition(int32_t& left, int32_t& top) const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(FWindow, &x, &y);
    left = x;
    top = y;
}

bool TPlatWindow::IsBorderless() const { return (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_BORDERLESS) != 0; }
bool TPlatWindow::IsMaximized() const { return (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MAXIMIZED) != 0; }

void TPlatWindow::MakeCurrent() { SDL_GL_MakeCurrent(FWindow, static_cast<SDL_GLContext>(FContext)); }
void TPlatWindow::SwapBuffers() { SDL_GL_SwapWindow(FWindow); }

void TPlatWindow::Dispatch(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // Only changes are told. FActive starts true, so the first focus gain after showing
            // the window raises nothing.
            if (active == FActive) break;
            FActive = active;
            if (Events.OnActivate) Events.OnActivate(active);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            if (Events.OnCloseQuery) Events.OnCloseQuery();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        // SDL sends this for sizes set by the program as well as by the user, so SetClientSize
        // also leads to OnPaint, at a later pump.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (Events.OnPaint) Events.OnPaint();
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int32_t key = VirtualKeyOf(e.key.keysym.sym);
        const uint32_t shift = ShiftSetOf(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
        if (e.type == SDL_KEYDOWN) {
            // Alt+F4 reaches the form as a key; the close request it makes
            // on other systems comes from the window manager.
            if (key != 0 && Events.OnKeyDown) Events.OnKeyDown(key, shift);
            // Taken from the event, not from `key`, so a handler that changes `key` does not
            // suppress the character. Ctrl+A gives OnKeyDown with 65, then OnKeyPress with 1.
            char c = ControlCharOf(e.key.keysym.sym, e.key.keysym.mod);
            if (c != 0 && Events.OnKeyPress) Events.OnKeyPress(c);
        } else if (key != 0 && Events.OnKeyUp) {
            Events.OnKeyUp(key, shift);
        }
        break;
    }
    case SDL_TEXTINPUT:
        // One text event may hold several characters; each is sent as a single Windows-1252 byte,
        // so a two-byte UTF-8 letter makes one call.
        if (Events.OnKeyPress)
            for (char c : UPlatText::Utf8ToCp1252(e.text.text)) Events.OnKeyPress(c);
        break;
    case SDL_MOUSEMOTION:
        if (Events.OnMouseMove)
            Events.OnMouseMove(ShiftSetOf(SDL_GetModState(), e.motion.state), e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int32_t button;
        if (e.button.button == SDL_BUTTON_LEFT) button = mbLeft;
        else if (e.button.button == SDL_BUTTON_RIGHT) button = mbRight;
        else if (e.button.button == SDL_BUTTON_MIDDLE) button = mbMiddle;
        else break;
        const uint32_t shift = ShiftSetOf(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
        auto& handler = e.type == SDL_MOUSEBUTTONDOWN ? Events.OnMouseDown : Events.OnMouseUp;
        if (handler) handler(button, shift, e.button.x, e.button.y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!Events.OnMouseWheel) break;
        int notches = e.wheel.y;
        // A flipped event has its sign reversed, which is undone here: y = -2 becomes 2 notches, a
        // delta of 240. Purely horizontal scrolling has y 0 and is dropped.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) break;
        int x = 0, y = 0;
        const uint32_t buttons = SDL_GetMouseState(&x, &y);
        bool handled = false;
        Events.OnMouseWheel(ShiftSetOf(SDL_GetModState(), buttons), notches * WheelNotch, x, y, handled);
        break;
    }
    default: break;
    }
}

TPlatWindow* MainWindow() { return gMainWindow; }

bool ProcessMessages() {
    if (!gVideo) return false;
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        if (e.type == SDL_QUIT) continue; // the window's own close request asks instead
        // Read anew for each event, because a handler may destroy the window; the remaining events
        // are then drained without a receiver.
        if (gMainWindow) gMainWindow->Dispatch(e);
    }
    return any;
}

void WaitMessage(int32_t milliseconds) {
    // The wait is at least 1 ms. SDL takes -1 as waiting without end, and -1 is what
    // MillisecondsToNext returns for a disabled timer.
    if (!gVideo) return;
    // The event stays queued for the next pump.
    SDL_WaitEventTimeout(nullptr, milliseconds > 0 ? milliseconds : 1);
}

// ---- Cursors ------------------------------------------------------------------------------

bool ReadCursorHotSpot(const std::string& path, int32_t& x, int32_t& y) {
    x = y = 0;
    std::ifstream in(UPlatFiles::ResolvePath(path), std::ios::binary);
    // The 6 bytes of the directory header and the 16 of the first entry; a shorter file fails the
    // read.
    unsigned char head[22];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // ICONDIR: reserved 0, type 2 (cursor), count; then the first entry,
    // whose planes and bit count fields hold the hot spot.
    if (head[0] != 0 || head[1] != 0 || head[2] != 2 || head[3] != 0 || (head[4] | head[5]) == 0) return false;
    // Little-endian 16-bit values: bytes 44 and 1 give 44 + 256 = 300.
    x = head[10] | (head[11] << 8);
    y = head[12] | (head[13] << 8);
    return true;
}

TPlatCursor::~TPlatCursor() {
    if (FCursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(FCursor));
}

std::unique_ptr<TPlatCursor> TPlatCursor::FromFile(const std::string& path) {
    int32_t hx = 0, hy = 0;
    // The hot spot is read separately because the decoded surface carries only pixels. This also
    // refuses files that are not cursors before decoding.
    if (!ReadCursorHotSpot(path, hx, hy)) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(UPlatFiles::ResolvePath(path).c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadCUR_RW(rw);
    // The loader leaves the stream open, so it is closed here whether or not decoding succeeded.
    SDL_RWclose(rw);
    if (!surface) return nullptr;
    // A video driver without cursors (the off-screen one) keeps the decoded
    // cursor without a shape to show.
    std::unique_ptr<TPlatCursor> result(new TPlatCursor());
    if (gVideo) result->FCursor = SDL_CreateColorCursor(surface, hx, hy);
    SDL_FreeSurface(surface);
    return result;
}

std::unique_ptr<TPlatCursor> TPlatCursor::SystemArrow() {
    std::unique_ptr<TPlatCursor> result(new TPlatCursor());
    if (gVideo) result->FCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return result;
}

std::unique_ptr<TPlatCursor> TPlatCursor::SystemWait() {
    std::unique_ptr<TPlatCursor> result(new TPlatCursor());
    if (gVideo) result->FCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    return result;
}

void TPlatCursor::Select() const {
    // Without a shape the current cursor stays. The destructor frees the shape, so the object
    // should live as long as its cursor is shown.
    if (FCursor) SDL_SetCursor(static_cast<SDL_Cursor*>(FCursor));
}

// ---- Frame timer --------------------------------------------------------------------------

int64_t TFrameTimer::Now() {
    if (TickSource()) return TickSource()();
    using namespace std::chrono;
    // The steady clock never runs backwards, so setting the system's time does not disturb the
    // ticks.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TFrameTimer::SetTickSource(std::function<int64_t()> source) { TickSource() = std::move(source); }

int64_t TFrameTimer::MillisecondsToNext() const {
    if (!Enabled) return -1;
    // No tick yet, so the first one is due at once.
    if (FLastTick < 0) return 0;
    // Whole milliseconds: 25 gives 40, 30 gives 33, and a target above 1000 gives 0, due at every
    // poll. A target of 0 or less means one tick a second.
    const int64_t interval = TargetFPS > 0 ? 1000 / TargetFPS : 1000;
    const int64_t left = FLastTick + interval - Now();
    return left > 0 ? left : 0;
}

bool TFrameTimer::Poll() {
    if (!Enabled || MillisecondsToNext() > 0) return false;
    const int64_t now = Now();
    // The next tick counts from this moment, not from when it was due, so a late tick causes no
    // burst: at 25 FPS, due at 1040 but polled at 1100, the next comes at 1140. Set before the
    // handler runs, so the handler's own time counts towards the interval.
    FLastTick = now;
    if (FMeasureStart < 0) {
        // The first tick only opens the measurement and is not counted.
        FMeasureStart = now;
    } else if (++FMeasured, now - FMeasureStart >= 1000) {
        // 26 ticks in 1040 ms give 25.0. The divisor is at least 1000 here, and the last rate
        // stands until the next measurement ends.
        FFPS = double(FMeasured) * 1000.0 / double(now - FMeasureStart);
        FMeasureStart = now;
        FMeasured = 0;
    }
    if (OnTimer) OnTimer();
    return true;
}

} // namespace UPlatWindow
