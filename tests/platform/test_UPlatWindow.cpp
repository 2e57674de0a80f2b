// The window layer: SDL events as form events, cursors from CUR files, the
// frame timer, and the screen drawn off-screen and read back. The window
// runs on SDL's off-screen video driver (EGL on Mesa's llvmpipe).
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatFonts.h"
#include "platform/UPlatScreen.h"
#include "platform/UPlatWindow.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace UPlatWindow;

namespace {

// The off-screen window of the tests, made once for the program.
TPlatWindow& TestWindow() {
    // The initializer runs at the first call only. The driver is named before Create, because SDL
    // reads the variable when its video part starts.
    static std::unique_ptr<TPlatWindow> window = [] {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        auto w = TPlatWindow::Create("Test", 64, 48, error);
        EXPECT_TRUE(w) << error;
        return w;
    }();
    return *window;
}

// Gives the one screen the drawing tests use. The window's context is made current before Init,
// since graphics calls act on the current context.
UPlatScreen::TPlatScreen& TestScreen() {
    static UPlatScreen::TPlatScreen screen;
    TestWindow().MakeCurrent();
    std::string error;
    EXPECT_TRUE(screen.Init(error)) << error;
    return screen;
}

// Packs red into the lowest byte and alpha into the highest, the order ReadPixel and ReadBack are
// compared in: Rgba(255, 0, 0, 128) is 0x800000FF.
constexpr uint32_t Rgba(int r, int g, int b, int a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

} // namespace

TEST(PlatInput, KeysBecomeWindowsVirtualKeys) {
    // Letters map to their capital's code: SDLK_a is 97 and becomes 65. Left and right modifiers
    // share one key code, as do Return and the keypad's Enter, and an unknown key gives 0.
    const struct {
        int32_t Sdl, Vk;
    } cases[] = {
        {SDLK_a, 65}, {SDLK_z, 90}, {SDLK_0, 48}, {SDLK_9, 57}, {SDLK_F1, 112}, {SDLK_F4, 115}, {SDLK_F12, 123},
        {SDLK_KP_0, 96}, {SDLK_KP_5, 101}, {SDLK_KP_9, 105}, {SDLK_KP_PLUS, 107}, {SDLK_KP_ENTER, 13},
        {SDLK_BACKQUOTE, 192}, {SDLK_QUOTE, 222}, {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_BACKSPACE, 8},
        {SDLK_END, 35}, {SDLK_HOME, 36}, {SDLK_LEFT, 37}, {SDLK_DOWN, 40}, {SDLK_PAGEUP, 33}, {SDLK_DELETE, 46},
        {SDLK_LSHIFT, 16}, {SDLK_RCTRL, 17}, {SDLK_LALT, 18}, {SDLK_SPACE, 32}, {SDLK_MINUS, 189},
        {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.Sdl), c.Vk) << SDL_GetKeyName(c.Sdl);
}

TEST(PlatInput, ShiftSetsAndControlCharacters) {
    // The first argument holds the keyboard modifiers, the second the mouse buttons held; the left
    // and right variant of a modifier give the same flag.
    EXPECT_EQ(ShiftSetOf(KMOD_LSHIFT, 0), ssShift);
    EXPECT_EQ(ShiftSetOf(KMOD_RALT | KMOD_LCTRL, 0), ssAlt | ssCtrl);
    EXPECT_EQ(ShiftSetOf(KMOD_NONE, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK), ssLeft | ssMiddle);
    EXPECT_EQ(ShiftSetOf(KMOD_SHIFT, SDL_BUTTON_RMASK), ssShift | ssRight);

    // Ctrl with a letter gives the letter's place in the alphabet: v is the 22nd, a the first.
    EXPECT_EQ(ControlCharOf(SDLK_v, KMOD_LCTRL), 22);
    EXPECT_EQ(ControlCharOf(SDLK_a, KMOD_RCTRL), 1);
    EXPECT_EQ(ControlCharOf(SDLK_v, KMOD_LCTRL | KMOD_LALT), 0); // AltGr texts come as typed text
    // A plain letter gives 0 here, since it arrives as a text event; otherwise it would be pressed
    // twice.
    EXPECT_EQ(ControlCharOf(SDLK_v, KMOD_NONE), 0);
    EXPECT_EQ(ControlCharOf(SDLK_BACKSPACE, KMOD_NONE), 8);
    EXPECT_EQ(ControlCharOf(SDLK_RETURN, KMOD_NONE), 13);
    EXPECT_EQ(ControlCharOf(SDLK_ESCAPE, KMOD_NONE), 27);
}

// All handlers append to one list, so the comparison at the end checks the order of the form
// events as well as their values.
TEST(PlatWindowEvents, SdlEventsReachTheFormEvents) {
    TPlatWindow& window = TestWindow();
    std::vector<std::string> seen;
    window.Events.OnKeyDown = [&](int32_t& key, uint32_t shift) {
        seen.push_back("down " + std::to_string(key) + " " + std::to_string(shift));
    };
    window.Events.OnKeyUp = [&](int32_t& key, uint32_t shift) {
        seen.push_back("up " + std::to_string(key) + " " + std::to_string(shift));
    };
    // The cast to uint8_t keeps bytes above 127 from being printed as negative numbers where char
    // is signed.
    window.Events.OnKeyPress = [&](char& c) { seen.push_back("press " + std::to_string(int(uint8_t(c)))); };
    window.Events.OnMouseWheel = [&](uint32_t, int32_t delta, int32_t, int32_t, bool&) {
        seen.push_back("wheel " + std::to_string(delta));
    };
    window.Events.OnMouseDown = [&](int32_t button, uint32_t, int32_t x, int32_t y) {
        seen.push_back("mouse " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    window.Events.OnActivate = [&](bool active) { seen.push_back(active ? "active" : "inactive"); };
    window.Events.OnCloseQuery = [&] { seen.push_back("close"); };

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.mod = KMOD_LCTRL;
    window.Dispatch(e);
    // The same event is reused: only its type, key and modifiers change. Later events of another
    // kind start from zeros, because SDL_Event is a union and old fields would show through.
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_F4;
    e.key.keysym.mod = KMOD_LALT;
    window.Dispatch(e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    // One text event carries two characters, and each must give its own key press with its code
    // page byte: 0xE9 = 233 and 0x80 = 128.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "\xC3\xA9\xE2\x82\xAC"); // é and the euro sign
    window.Dispatch(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    window.Dispatch(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 7;
    e.button.y = 9;
    window.Dispatch(e);
    e.button.button = 4; // an extra button has no form event
    window.Dispatch(e);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window.Dispatch(e);
    window.Dispatch(e); // no second deactivation
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    window.Dispatch(e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    window.Dispatch(e);

    // Ctrl+V gives the key down first (86 with ssCtrl, 4) and then its control character 22. Two
    // wheel steps down give -2 * 120 = -240, and the right button is number 1. The extra button
    // and the repeated focus loss leave no entry.
    const std::vector<std::string> expected{
        "down 86 4", "press 22", "up 115 2", "press 233", "press 128", "wheel -240", "mouse 1 7,9",
        "inactive", "active", "close"};
    EXPECT_EQ(seen, expected);
    // The window outlives this test while the handlers hold references to the local list, so they
    // must be removed before it goes out of scope.
    window.Events = TFormEvents{};
}

TEST(PlatCursors, CursorFilesGiveTheirHotSpot) {
    TestSupport::TTempDir dir;
    const std::string graphics = TestSupport::SourceDir() + "/modules/MOX/Graphics/Cursors/";
    int32_t x = -1, y = -1;
    ASSERT_TRUE(ReadCursorHotSpot(graphics + "Cursor3.cur", x, y));
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 2);
    ASSERT_TRUE(ReadCursorHotSpot(graphics + "Cursor4.cur", x, y));
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 15);
    EXPECT_TRUE(TPlatCursor::FromFile(graphics + "Cursor3.cur"));
    // A file that is no cursor, and one that breaks off after its header.
    const std::string png = TestSupport::SourceDir() + "/modules/MOX/Graphics/Splash.png";
    EXPECT_FALSE(ReadCursorHotSpot(png, x, y));
    EXPECT_FALSE(TPlatCursor::FromFile(png));
    std::string head;
    // Forty bytes cover the 6-byte file header and a 16-byte directory entry, but break off before
    // the picture is complete.
    UPlatFiles::ReadFileHead(graphics + "Cursor3.cur", 40, head);
    const std::string broken = dir.Write("broken.cur", head);
    EXPECT_FALSE(TPlatCursor::FromFile(broken));
    EXPECT_FALSE(TPlatCursor::FromFile(dir.File("missing.cur")));
}

TEST(PlatFrameTimer, TicksAtTheTargetRateAndMeasuresIt) {
    int64_t now = 1000;
    // The clock is a local variable in milliseconds, so the test moves time by hand and never
    // waits.
    TFrameTimer::SetTickSource([&] { return now; });
    TFrameTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    EXPECT_EQ(timer.MillisecondsToNext(), -1);
    EXPECT_FALSE(timer.Poll()); // disabled
    timer.Enabled = true;
    timer.TargetFPS = 25;
    EXPECT_TRUE(timer.Poll()); // the first tick at once
    // 25 frames a second leave 1000 / 25 = 40 ms between ticks; 39 ms later the timer is still not
    // due.
    EXPECT_EQ(timer.MillisecondsToNext(), 40);
    now += 39;
    EXPECT_FALSE(timer.Poll());
    now += 1;
    EXPECT_TRUE(timer.Poll());
    // The handler sets the next rate: 10 frames a second from here.
    timer.TargetFPS = 10;
    // 40 ms would be enough at the old rate, but at 10 frames a second the interval is 100 ms.
    now += 40;
    EXPECT_FALSE(timer.Poll());
    for (int i = 0; i < 12; ++i) {
        now += 100;
        EXPECT_TRUE(timer.Poll());
    }
    // One tick at once, one after 40 ms and twelve in the loop; the polls that returned false did
    // not call the handler.
    EXPECT_EQ(ticks, 14);
    EXPECT_NEAR(timer.FPS(), 10.0, 0.6);
    // The tick source refers to the local clock, so it is taken away before that variable ends.
    TFrameTimer::SetTickSource(nullptr);
}

TEST(PlatScreen, DrawsPicturesRectanglesAndTextIntoTheFrameAndReadsThemBack) {
    UPlatScreen::TPlatScreen& screen = TestScreen();
    screen.BeginFrame(64, 48);
    screen.Clear(Rgba(0, 0, 255, 255));
    // A 2 x 2 picture stretched over the top-left 20 x 20 pixels.
    const uint32_t pixels[4] = {Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 255), Rgba(255, 255, 255, 255),
                                Rgba(0, 0, 0, 255)};
    auto picture = UPlatScreen::TPlatTexture::FromPixels(2, 2, pixels);
    ASSERT_TRUE(picture);
    screen.DrawPicture(*picture, 0, 0, 20, 20);
    // Half-transparent red over the blue background.
    screen.FillRect(40, 30, 10, 10, Rgba(255, 0, 0, 128));
    EXPECT_EQ(screen.ReadPixel(1, 1), Rgba(255, 0, 0, 255));   // the top row of the picture is at the top
    EXPECT_EQ(screen.ReadPixel(18, 18), Rgba(0, 0, 0, 255));
    EXPECT_EQ(screen.ReadPixel(30, 10), Rgba(0, 0, 255, 255)); // cleared
    const uint32_t blended = screen.ReadPixel(45, 35);
    // Alpha 128 of 255 is about 0.502, so red becomes 255 * 0.502 = 128 and the blue below keeps
    // 127. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(int(blended & 0xFF), 128, 2);
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 127, 2);
    EXPECT_EQ(screen.ReadPixel(50, 35), Rgba(0, 0, 255, 255)); // the rectangle's right edge is exclusive
    EXPECT_EQ(screen.ReadPixel(64, 0), 0u);                    // outside the frame

    // Text in the module's code page: pixels of the text colour appear.
    UPlatFonts::TPlatFont font("DejaVu Sans", 12, true, false);
    ASSERT_TRUE(font.IsValid());
    screen.Clear(Rgba(0, 0, 0, 255));
    screen.DrawText(font, "\x80 W", 2, 2, Rgba(255, 255, 0, 255));
    const std::vector<uint32_t> rows = screen.ReadBack();
    ASSERT_EQ(rows.size(), size_t(64 * 48));
    int yellow = 0;
    // Only pixels of exactly the text colour count; those blended with the background do not.
    for (uint32_t p : rows)
        if (p == Rgba(255, 255, 0, 255)) ++yellow;
    EXPECT_GT(yellow, 20);

    // The frame saved as PNG reads back the same.
    TestSupport::TTempDir dir;
    ASSERT_TRUE(screen.SavePNG(dir.File("frame.png")));
    std::string error;
    auto saved = UPlatScreen::TPlatTexture::FromFile(dir.File("frame.png"), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->Width(), 64);
    EXPECT_EQ(saved->Height(), 48);
    // The frame is cleared before the saved picture is drawn, so the text still there from before
    // cannot make the comparison pass. Drawn at its own size, the picture must match in every
    // pixel, which also shows that saving does not flip the rows.
    screen.BeginFrame(64, 48);
    screen.Clear(Rgba(0, 0, 0, 255));
    screen.DrawPicture(*saved, 0, 0, 64, 48);
    EXPECT_EQ(screen.ReadBack(), rows);
    screen.Present(TestWindow());

    EXPECT_FALSE(UPlatScreen::TPlatTexture::FromFile(dir.File("missing.png"), error));
    EXPECT_FALSE(error.empty());
}

TEST(PlatDialogs, AWindowThatCannotShowTheBoxLeavesTheHeadlessAnswer) {
    TestSupport::ResetLogger();
    // The off-screen driver has no message boxes.
    UPlatDialogs::TDialogRequest request;
    request.Message = "Quit?";
    request.Buttons = {{UPlatDialogs::mrYes, "Yes"}, {UPlatDialogs::mrNo, "No"}};
    int answer = -1;
    EXPECT_FALSE(UPlatDialogs::ShowSystemMessageBox(TestWindow().Handle(), request, answer));
    // This presenter returns false, as the direct call above does, so ShowDialog has to fall back
    // to the default answer: No at first, Yes once it is set.
    UPlatDialogs::SetWindowPresenter([&](const UPlatDialogs::TDialogRequest& r, int& a) {
        return UPlatDialogs::ShowSystemMessageBox(TestWindow().Handle(), r, a);
    });
    EXPECT_EQ(UPlatDialogs::ShowDialog(request), UPlatDialogs::mrNo);
    UPlatDialogs::SetDefaultAnswer(UPlatDialogs::mrYes);
    EXPECT_EQ(UPlatDialogs::ShowDialog(request), UPlatDialogs::mrYes);
    // A presenter that shows the box gives the person's answer.
    UPlatDialogs::SetWindowPresenter([](const UPlatDialogs::TDialogRequest&, int& a) {
        // The answer differs from the default, now Yes, so the result shows that the presenter's
        // answer wins.
        a = UPlatDialogs::mrNo;
        return true;
    });
    EXPECT_EQ(UPlatDialogs::ShowDialog(request), UPlatDialogs::mrNo);
    // The presenter is shared by the whole program and would otherwise answer the dialogs of later
    // tests.
    UPlatDialogs::SetWindowPresenter(nullptr);
    // The three ShowDialog calls are recorded, whether a presenter or the default answered; the
    // direct call to ShowSystemMessageBox is not.
    EXPECT_EQ(UPlatDialogs::History().size(), 3u);
    TestSupport::ResetLogger();
}
