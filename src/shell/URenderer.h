// The renderer: draws the frame's display list on the screen, keeps the view
// of the map (zoom and scroll), answers which element lies under the mouse
// pointer (picking), scrolls and zooms the map from the mouse and the keys,
// and reports presses, releases and the hovered element through three
// callbacks. Its view state, TRenderInfos, is read by the data parser, the
// world root and the widgets.
//
// Layers below 88 are map layers: a map point (x, y) is shown at
// ((x + ScrollX) x Zoom / 100, (y + ScrollY) x Zoom / 100), pictures and
// sub-element positions scaled by Zoom. Layer 199 (the element held by the
// mouse) is placed in screen coordinates but scaled by Zoom; every other
// layer is interface, in screen pixels.
#pragma once

#include "core/UGameRecords.h"
#include "platform/UPlatScreen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TListThings;
class TMediaLibrarian;
namespace UPlatWindow {
class TPlatWindow;
}

// The arguments of a renderer callback.
using TParamsGen = std::vector<int64_t>;
using TRendererCallback = std::function<void(const TParamsGen&)>;

// What the main window hands to the renderer.
struct TRendererSetup {
    void* Owner = nullptr;
    // pressed: UID, button 0; released: UID, button (0 left, 1 right, 2
    // middle); hover: MouseX, MouseY, ScrollX, ScrollY, UID under the mouse.
    TRendererCallback OnThingPressed, OnThingReleased, OnHover;
    int32_t ViewWidth = 0, ViewHeight = 0;
    int32_t Reserved1 = 25, Reserved2 = 0; // kept, not used
    TMediaLibrarian* Librarian = nullptr;
    UPlatScreen::TPlatScreen* Screen = nullptr;
    UPlatWindow::TPlatWindow* Window = nullptr; // where frames are shown; none: drawn only
};

class TRenderer {
public:
    explicit TRenderer(const TRendererSetup& setup);
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    // One frame: the list drawn, then the hover callback.
    void Render();
    // Draws Things; false when the screen cannot draw or the frame failed.
    bool DrawFrame();
    // The UID under the window point (the main map's UID when nothing) and
    // the picture's name in `name`.
    int32_t GetThingUIDAtPos(int32_t x, int32_t y, std::string& name, bool skipDragged, bool skipGameElts);
    // Centres the view on the map point; -1 leaves that axis as it is.
    void CenterView(int32_t x, int32_t y, int32_t w, int32_t h);
    // One scroll step: direction 0 left, 2 down, 4 right, 6 up.
    void Scroll(int32_t direction, int32_t amount, bool accelerate);
    void EdgeScroll();
    // Changes the zoom around the view's centre; -99 restores 100.
    void ZoomBy(int32_t delta);
    void KeyDown(int32_t& key, uint32_t shift);
    void KeyUp(int32_t& key, uint32_t shift);
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y);
    void MouseMove(uint32_t shift, int32_t x, int32_t y);
    void MouseWheel(uint32_t shift, int32_t delta, int32_t x, int32_t y, bool& handled);
    void SetDebugMessage(const std::string& text);
    void DrawText(int32_t x, int32_t y, const std::string& text, uint32_t color, const std::string& font);
    // The texture font of the index given as text (not a number: font 0).
    UPlatScreen::TPlatTextureFont* GetFont(const std::string& font);
    void CreateFont(int32_t slot, const std::string& face, int32_t style, int32_t size);
    // The texture font of the slot, whatever its number.
    void MakeFont(int32_t slot, const std::string& face, int32_t style, int32_t size);

    bool Dragging = false;
    int32_t DragX = 0, DragY = 0;
    int32_t MouseX = 500, MouseY = 500;
    int32_t BurstCount = 0;
    int32_t ViewWidth = 0, ViewHeight = 0;
    int32_t DebugMessageFrame = 0;
    int64_t FrameStartTick = 0;
    int64_t EdgeTimer = 0;
    int32_t ScrollStep = 0;
    bool HasRendered = false;
    TMediaLibrarian* Librarian = nullptr;
    int64_t MouseDownTick = INT64_MAX;
    std::vector<std::unique_ptr<UPlatScreen::TPlatTextureFont>> Fonts;
    TRendererCallback OnThingPressed, OnThingReleased, OnHover;
    int32_t FrameCount = 0;
    TListThings* Things = nullptr; // not owned
    std::string DebugMessage;
    std::unique_ptr<TRenderInfos> Infos;

    // The clock in milliseconds; tests set it.
    std::function<int64_t()> Clock;
    // The frame timer's measured rate, when there is one.
    std::function<int32_t()> FrameRate;
    // Called with the current step before each element and sub-element is
    // drawn (tests use it to make a frame fail).
    std::function<void(const std::string& step)> OnStep;

private:
    void DrawElements(std::string& step);
    void DrawDebugOverlay();
    UPlatScreen::TPlatScreen* FScreen = nullptr;
    UPlatWindow::TPlatWindow* FWindow = nullptr;
};
