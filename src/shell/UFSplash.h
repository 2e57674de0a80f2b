// The first screen: one picture, a label and a progress bar in a black
// bottom panel, shown in the program's window while the engine definitions
// load (from the settings step until the splash takes over).
#pragma once

#include <cstdint>
#include <functional>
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
namespace UDisplayOptions {
struct TWindowPlacement;
}

class TFSplash {
public:
    // The designed client size and the bottom panel's height.
    static constexpr int32_t DesignWidth = 640, DesignHeight = 480, PanelHeight = 41;

    // FormCreate: the picture (the program folder's "Mox/Graphics/FirstScreen.png",
    // else ".bmp"; none when neither decodes), the label's colour; shown.
    TFSplash(UPlatWindow::TPlatWindow& window, UPlatScreen::TPlatScreen& screen);
    ~TFSplash();
    TFSplash(const TFSplash&) = delete;
    TFSplash& operator=(const TFSplash&) = delete;

    // Sizes and places the window for the display switches.
    void SetWindow(int32_t width, int32_t height);
    // Progress maximum n, progress bar shown; messages pumped.
    void SetMax(int32_t n);
    // One step of the progress bar; messages pumped.
    void Step();
    // The label's text; messages pumped.
    void SetStatus(const std::string& text);

    // Draws the form into the window.
    void Paint();

    // The picture's file: the program folder's "Mox/Graphics/FirstScreen.png",
    // else ".bmp"; empty when neither exists.
    static std::string PictureFile();

    // Called after every paint with the form (tests watch the start-up's
    // first screen through it); empty by default.
    static std::function<void(const TFSplash&)> PaintObserver;

    std::string LabelCaption;
    uint32_t LabelColor = 0;
    int32_t ProgressMax = 100, ProgressPosition = 0;
    bool ProgressVisible = false;

private:
    void Pump();
    UPlatWindow::TPlatWindow& FWindow;
    UPlatScreen::TPlatScreen& FScreen;
    std::unique_ptr<UPlatScreen::TPlatTexture> FPicture;
    std::unique_ptr<UPlatFonts::TPlatFont> FFont;
};

namespace UFSplash {

// Draws a picture centred in the client area, shrunk to fit and keeping its
// proportions; a smaller picture keeps its size.
void DrawCentredPicture(UPlatScreen::TPlatScreen& screen, const UPlatScreen::TPlatTexture& picture, int32_t width,
                        int32_t height);
// Starts a frame of the window's client size (given back): black, with the
// picture (when there is one) centred as DrawCentredPicture draws it.
void BeginFormFrame(UPlatWindow::TPlatWindow& window, UPlatScreen::TPlatScreen& screen,
                    const UPlatScreen::TPlatTexture* picture, int32_t& width, int32_t& height);
// Places the program's window: full screen, maximised without a border, or
// the client size at the place's corner with or without a border.
void PlaceFormWindow(UPlatWindow::TPlatWindow& window, const UDisplayOptions::TWindowPlacement& place);

} // namespace UFSplash
