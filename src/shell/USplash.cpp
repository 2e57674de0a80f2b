/*
 * Draws the loading window or the logos window and moves it from one picture to the next. Pump
 * lets the logo timer act first, then handles messages and paints, so a new picture or label shows
 * in the same pass. TimedSplashStart and LogoTimerEnabled carry the state between passes: a timed
 * picture is held until its time is over or a key resets the start, then the timer loads the
 * splash picture, shows the labels and turns itself off. In logos mode the timer does nothing and
 * a key press sets Closed.
 */
#include "shell/USplash.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatFonts.h"
#include "platform/UPlatScreen.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "shell/UDisplayOptions.h"
#include "shell/UFSplash.h"

#include <algorithm>

namespace USplash {

TSplash* Splash = nullptr;
bool LogosFlag = false;

void DrawProgressBar(UPlatScreen::TPlatScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t position, int32_t maximum) {
    // The frame takes one pixel on each side, so a bar of 2 pixels or less has no inside to fill.
    if (width <= 2 || height <= 2) return;
    screen.FillRect(x, y, width, height, UGlobProc::MakeARGB(96, 96, 96, 255));
    screen.FillRect(x + 1, y + 1, width - 2, height - 2, UGlobProc::MakeARGB(230, 230, 230, 255));
    if (maximum <= 0 || position <= 0) return;
    // The product is taken in 64 bits because width times position can exceed 32. A position past
    // the maximum counts as full: width 102 with 150 of 100 fills all 100 inner pixels, and 50 of
    // 100 fills 50.
    const int32_t filled = int32_t(int64_t(width - 2) * std::min(position, maximum) / maximum);
    screen.FillRect(x + 1, y + 1, filled, height - 2, UGlobProc::MakeARGB(6, 176, 37, 255));
}

int64_t Now() { return UPlatWindow::TFrameTimer::Now(); }

} // namespace USplash

namespace {
// The milliseconds a timed picture stays unless a key is pressed.
constexpr int64_t SplashTimedMs = 3000;
// The virtual keys of the editor switches.
constexpr int32_t SplashKeyF9 = 120, SplashKeyF10 = 121;
} // namespace

TSplash::TSplash(UPlatWindow::TPlatWindow& window, UPlatScreen::TPlatScreen& screen)
    : FWindow(window), FScreen(screen) {
    FFont = std::make_unique<UPlatFonts::TPlatFont>("Tahoma", 8, false, false);
    SplashPictureName.assign(1, '/').append(ULocalize::Localize("ImgSplashScreen"));
    const std::string graphics = UGlobVar::GraphicsFolder;
    if (USplash::LogosFlag) {
        const std::string logos = graphics + "/Logos/" + ULocalize::Localize("ImgSplishScreen");
        if (UPlatFiles::FileExists(logos)) {
            ShowPicture(logos);
            ProgressVisible = false;
            LogosMode = true;
            // Logos mode ends here, before the text colour is set and without a Pump; its labels
            // stay hidden, so the colour is not needed.
            return;
        }
        // Without the logos picture the flag is dropped and the form goes on as an ordinary
        // splash.
        USplash::LogosFlag = false;
    }
    TimedSplashStart = -1;
    for (const char* name : {"/TimedSplash.png", "/TimedSplash.bmp"}) {
        if (!UPlatFiles::FileExists(graphics + name)) continue;
        ShowPicture(graphics + name);
        ProgressVisible = false;
        TimedSplashStart = USplash::Now();
        break;
    }
    TextColor = UGlobProc::MakeARGB(USettings::colSplashFont_R, USettings::colSplashFont_G, USettings::colSplashFont_B, 255);
    Pump();
}

TSplash::~TSplash() {
    // Another form may have taken the global pointer, so it is cleared only when it still names
    // this one.
    if (USplash::Splash == this) USplash::Splash = nullptr;
}

bool TSplash::ShowPicture(const std::string& file) {
    std::string error;
    auto picture = UPlatScreen::TPlatTexture::FromFile(file, error);
    // A failed load returns before anything is changed, so the former picture and its path stay.
    if (!picture) return false;
    FPicture = std::move(picture);
    ShownPicture = UPlatFiles::ResolvePath(file);
    return true;
}

void TSplash::FormShow() { Paint(); }

void TSplash::FormKeyDown(int32_t key) {
    // With a start of 0 the elapsed time equals the tick count itself. This comes before the
    // switches so that their Pump can already end the timed picture and reveal lbStatus.
    TimedSplashStart = 0;
    if (key == SplashKeyF9) {
        USettings::EditorMode = !USettings::EditorMode;
        lbStatus.Caption = USettings::EditorMode ? "Edit Mode ON" : "Edit Mode OFF";
        Pump();
    } else if (key == SplashKeyF10) {
        USettings::MapEditorMode = !USettings::MapEditorMode;
        lbStatus.Caption = USettings::MapEditorMode ? "Map Edit Mode ON" : "Map Edit Mode OFF";
        Pump();
    }
    if (LogosMode) {
        USplash::LogosFlag = false;
        Closed = true;
    }
}

void TSplash::LogoTimerTimer() {
    if (LogosMode || !LogoTimerEnabled) return;
    // Exactly 3000 ms still waits and 3001 goes on; -1 skips the wait.
    if (TimedSplashStart != -1 && USplash::Now() - TimedSplashStart <= SplashTimedMs) return;
    const std::string graphics = UGlobVar::GraphicsFolder;
    std::string file;
    // The localised name has precedence over the two fixed ones, and the first file that exists is
    // taken.
    for (const std::string& name : {SplashPictureName, std::string("/Splash.bmp"), std::string("/Splash.png")})
        if (UPlatFiles::FileExists(graphics + name)) {
            file = graphics + name;
            break;
        }
    if (!file.empty() && !ShowPicture(file)) UPlatDialogs::ShowMessage("Error when loading Splash picture !");
    lbContact.Visible = lbLoadStatus.Visible = lbStatus.Visible = lbVersion.Visible = true;
    LogoTimerEnabled = false;
}

void TSplash::SetWindow(int32_t width, int32_t height, int32_t left, int32_t top) {
    int32_t dw = 0, dh = 0;
    UPlatWindow::ScreenSize(dw, dh);
    UDisplayOptions::TWindowPlacement place = UDisplayOptions::PlaceWindow(dw, dh, width, height);
    // PlaceWindow chooses a position of its own from the screen size; the caller's replaces it.
    place.Left = left;
    place.Top = top;
    UFSplash::PlaceFormWindow(FWindow, place);
}

void TSplash::Pump() {
    LogoTimerTimer();
    UPlatWindow::ProcessMessages();
    Paint();
}

void TSplash::Paint() {
    int32_t w = 0, h = 0;
    UFSplash::BeginFormFrame(FWindow, FScreen, FPicture.get(), w, h);
    if (FFont) {
        const int32_t lineHeight = FFont->TextHeight("X");
        auto draw = [&](const TLabel& label, bool right, bool bottom) {
            if (!label.Visible || label.Caption.empty()) return;
            const int32_t x = right ? w - 8 - FFont->TextWidth(label.Caption) : 8;
            // The bottom labels end 30 pixels above the lower edge, clear of the bar that starts
            // at h - 24. With h = 301 and a line height of 13 the text covers 258 to 271 and the
            // bar begins at 277.
            const int32_t y = bottom ? h - 30 - lineHeight : 6;
            FScreen.DrawText(*FFont, label.Caption, x, y, TextColor);
        };
        draw(lbContact, false, false);
        draw(lbStatus, true, false);
        draw(lbLoadStatus, false, true);
        draw(lbVersion, true, true);
    }
    if (ProgressVisible) USplash::DrawProgressBar(FScreen, 8, h - 24, w - 16, 16, ProgressPosition, ProgressMax);
    FScreen.Present(FWindow);
}
