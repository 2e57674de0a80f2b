// The splash: the loading window that follows the first screen (a timed
// picture, the module's splash picture, four status labels and a progress
// bar that the media librarian writes while it loads), drawn in the
// program's window. The same form serves as the logos window when the
// program is left; its keys F9 and F10 toggle the editor modes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace UPlatFonts {
class TPlatFont;
}
namespace UPlatScreen {
class TPlatScreen;
class TPlatTexture;
}
namespace UPlatWindow {
class TPlatWindow;
}

class TSplash {
public:
    static constexpr int32_t DesignWidth = 403, DesignHeight = 301;

    struct TLabel {
        std::string Caption;
        bool Visible = false;
    };

    // FormCreate: the splash picture's name, the logos mode, the timed
    // picture, the labels' colour.
    TSplash(UPlatWindow::TPlatWindow& window, UPlatScreen::TPlatScreen& screen);
    ~TSplash();
    TSplash(const TSplash&) = delete;
    TSplash& operator=(const TSplash&) = delete;

    void FormShow();
    // Ends a timed picture at the next tick; F9 and F10 toggle the editor
    // modes; in logos mode any key clears the logos flag and closes it.
    void FormKeyDown(int32_t key);
    // The logo timer: the splash picture once a timed picture has had its
    // 3000 ms, then the labels; the timer stops.
    void LogoTimerTimer();
    // Size and place for the display switches.
    void SetWindow(int32_t width, int32_t height, int32_t left, int32_t top);
    // Draws the form into the window.
    void Paint();
    // Runs the due logo timer, pumps the messages and draws.
    void Pump();

    // The labels: load status (bottom left), version (bottom right), status
    // (top right), contact (top left).
    TLabel lbLoadStatus, lbVersion, lbStatus, lbContact;
    int32_t ProgressMax = 100, ProgressPosition = 0;
    bool ProgressVisible = true;
    bool LogoTimerEnabled = true;
    bool Closed = false;   // a key closed the logos window
    bool LogosMode = false;
    int64_t TimedSplashStart = -1; // -1: no timed picture
    uint32_t TextColor = 0;
    std::string SplashPictureName; // "/" and the localised "ImgSplashScreen"
    std::string ShownPicture;      // the file of the picture shown; empty when none

private:
    bool ShowPicture(const std::string& file);
    UPlatWindow::TPlatWindow& FWindow;
    UPlatScreen::TPlatScreen& FScreen;
    std::unique_ptr<UPlatScreen::TPlatTexture> FPicture;
    std::unique_ptr<UPlatFonts::TPlatFont> FFont;
};

namespace USplash {

// The splash of the start-up (nothing before and after it).
extern TSplash* Splash;
// Set by the world root's quit routine: the splash shows the logos.
extern bool LogosFlag;

// Shared drawing of the splash forms: a progress bar and a text label.
void DrawProgressBar(UPlatScreen::TPlatScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t position, int32_t maximum);
// The tick count of the logo timer (milliseconds); tests replace it.
int64_t Now();

} // namespace USplash
