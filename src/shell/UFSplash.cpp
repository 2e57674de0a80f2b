/*
 * Paints the start-up form as whole frames into a window and screen it only borrows. The label and
 * progress calls change their fields, then handle waiting window messages and repaint at once, so
 * progress shows while the caller is still working. The free functions hold no state: they draw
 * the black frame with its centred picture and apply a window placement.
 */
#include "shell/UFSplash.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatFonts.h"
#include "platform/UPlatScreen.h"
#include "platform/UPlatWindow.h"
#include "shell/UDisplayOptions.h"
#include "shell/USplash.h"

#include <algorithm>

namespace UFSplash {

void DrawCentredPicture(UPlatScreen::TPlatScreen& screen, const UPlatScreen::TPlatTexture& picture, int32_t width,
                        int32_t height) {
    int32_t w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return;
    if (w > width || h > height) {
        // The smaller ratio makes both sides fit: 1000 x 500 in 500 x 480 scales by 0.5 to 500 x
        // 250, drawn at (0, 115). The minimum of 1 keeps a very thin picture from vanishing.
        const double scale = std::min(double(width) / w, double(height) / h);
        w = std::max(1, int32_t(w * scale));
        h = std::max(1, int32_t(h * scale));
    }
    screen.DrawPicture(picture, (width - w) / 2, (height - h) / 2, w, h);
}

void BeginFormFrame(UPlatWindow::TPlatWindow& window, UPlatScreen::TPlatScreen& screen,
                    const UPlatScreen::TPlatTexture* picture, int32_t& width, int32_t& height) {
    window.GetClientSize(width, height);
    screen.BeginFrame(width, height);
    screen.Clear(UGlobProc::MakeARGB(0, 0, 0, 255));
    if (picture) DrawCentredPicture(screen, *picture, width, height);
}

void PlaceFormWindow(UPlatWindow::TPlatWindow& window, const UDisplayOptions::TWindowPlacement& place) {
    if (place.FullScreen) {
        window.SetBorderless(true);
        window.SetFullScreen(true);
        return;
    }
    // Full screen is left first, so that the border, size and position below apply to an ordinary
    // window.
    window.SetFullScreen(false);
    window.SetBorderless(place.Borderless || place.Maximized);
    if (place.Maximized) {
        window.Maximize();
        return;
    }
    window.SetClientSize(place.Width, place.Height);
    window.SetPosition(place.Left, place.Top);
}

} // namespace UFSplash

std::function<void(const TFSplash&)> TFSplash::PaintObserver;

// Both references must outlive the form. The first paint comes last because it uses the picture,
// font and colour set before it; without a picture the frame stays black.
TFSplash::TFSplash(UPlatWindow::TPlatWindow& window, UPlatScreen::TPlatScreen& screen)
    : FWindow(window), FScreen(screen) {
    const std::string file = PictureFile();
    std::string error;
    if (!file.empty()) FPicture = UPlatScreen::TPlatTexture::FromFile(file, error);
    FFont = std::make_unique<UPlatFonts::TPlatFont>("Tahoma", 8, false, false);
    LabelColor = UGlobProc::MakeARGB(241, 237, 220, 255);
    FWindow.SetBorderless(true);
    FWindow.SetClientSize(DesignWidth, DesignHeight);
    FWindow.Show();
    Paint();
}

// Defined here because the font and texture types are only declared in the header, and unique_ptr
// needs them complete to delete them.
TFSplash::~TFSplash() = default;

std::string TFSplash::PictureFile() {
    const std::string folder = UGlobVar::ProgramFolder + "Mox/Graphics/FirstScreen";
    for (const char* ext : {".png", ".bmp"})
        if (UPlatFiles::FileExists(folder + ext)) return UPlatFiles::ResolvePath(folder + ext);
    return "";
}

void TFSplash::SetWindow(int32_t width, int32_t height) {
    int32_t dw = 0, dh = 0;
    UPlatWindow::ScreenSize(dw, dh);
    UFSplash::PlaceFormWindow(FWindow, UDisplayOptions::PlaceWindow(dw, dh, width, height));
    Pump();
}

// The position is not reset, so a second call carries on from the steps already made.
void TFSplash::SetMax(int32_t n) {
    ProgressMax = n;
    ProgressVisible = true;
    Pump();
}

void TFSplash::Step() {
    // Steps beyond the maximum leave the bar full.
    ProgressPosition = std::min(ProgressPosition + 1, ProgressMax);
    Pump();
}

void TFSplash::SetStatus(const std::string& text) {
    LabelCaption = text;
    Pump();
}

void TFSplash::Pump() {
    // Messages go first, so Paint reads the client size as they left it.
    UPlatWindow::ProcessMessages();
    Paint();
}

void TFSplash::Paint() {
    int32_t w = 0, h = 0;
    UFSplash::BeginFormFrame(FWindow, FScreen, FPicture.get(), w, h);
    // The black bottom panel with the label at its left and the bar at its right.
    const int32_t top = h - PanelHeight;
    // Drawn after the picture, so the panel covers whatever part of it reaches the bottom.
    FScreen.FillRect(0, top, w, PanelHeight, UGlobProc::MakeARGB(0, 0, 0, 255));
    if (FFont) FScreen.DrawText(*FFont, LabelCaption, 8, top + (PanelHeight - FFont->TextHeight(LabelCaption)) / 2, LabelColor);
    // For a width of 640 the bar runs from 320 to 632, leaving 8 pixels at the right; 12 above and
    // below its 17 fill the panel's 41.
    if (ProgressVisible) USplash::DrawProgressBar(FScreen, w / 2, top + 12, w / 2 - 8, 17, ProgressPosition, ProgressMax);
    FScreen.Present(FWindow);
    if (PaintObserver) PaintObserver(*this);
}
