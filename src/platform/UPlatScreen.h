// Drawing on OpenGL (2.1, fixed function) in the window's context: every
// frame is drawn into a frame buffer object of the client size and then
// copied to the window, so that headless and windowed frames are the same
// pixels. It clears, draws whole pictures (PNG and BMP decoded by SDL2_image)
// and filled rectangles with alpha, draws text (Windows-1252 made UTF-8
// first, rasterised by SDL2_ttf), reads pixels back and saves PNG files.
// Functions beyond GL 1.1 come through SDL_GL_GetProcAddress.
//
// Colours are colour words: red in the lowest byte, then green, blue and
// alpha in the highest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UPlatFonts {
class TPlatFont;
}
namespace UPlatWindow {
class TPlatWindow;
}

namespace UPlatScreen {

// A picture in video memory.
class TPlatTexture {
public:
    ~TPlatTexture();
    TPlatTexture(const TPlatTexture&) = delete;
    TPlatTexture& operator=(const TPlatTexture&) = delete;
    // Decodes a PNG or BMP file; nothing when it cannot (reason in error).
    static std::unique_ptr<TPlatTexture> FromFile(const std::string& path, std::string& error);
    // Rows of colour words from the top.
    static std::unique_ptr<TPlatTexture> FromPixels(int32_t width, int32_t height, const uint32_t* pixels);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint32_t Id() const { return FId; }

private:
    TPlatTexture() = default;
    uint32_t FId = 0;
    int32_t FWidth = 0, FHeight = 0;
};

class TPlatScreen {
public:
    TPlatScreen() = default;
    ~TPlatScreen();
    TPlatScreen(const TPlatScreen&) = delete;
    TPlatScreen& operator=(const TPlatScreen&) = delete;

    // Loads the GL functions of the current context; false (and the
    // reason) when frame buffer objects are missing.
    bool Init(std::string& error);
    // Frees the screen's GL objects; to be called while the window (and its
    // context) still exists. Textures must be gone before.
    void Release();

    // Starts a frame of that size (the frame buffer is made or resized)
    // with the origin at the top left, one unit a pixel.
    void BeginFrame(int32_t width, int32_t height);
    void Clear(uint32_t color);
    // The whole picture stretched to the rectangle, tinted by the colour.
    void DrawPicture(const TPlatTexture& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t tint = 0xFFFFFFFFu);
    // A filled rectangle, blended by the colour's alpha.
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    // Text in the module's code page with its top left at (x, y).
    void DrawText(const UPlatFonts::TPlatFont& font, const std::string& text, int32_t x, int32_t y, uint32_t color);
    // Draws what is batched.
    void Flush();
    // Copies the frame to the window and shows it.
    void Present(UPlatWindow::TPlatWindow& window);
    // Waits until the GL has drawn everything.
    void Finish();

    int32_t FrameWidth() const { return FWidth; }
    int32_t FrameHeight() const { return FHeight; }
    // The colour word of a pixel of the frame (0 outside it).
    uint32_t ReadPixel(int32_t x, int32_t y);
    // The frame's rows from the top, as colour words.
    std::vector<uint32_t> ReadBack();
    bool SavePNG(const std::string& path);

private:
    struct TVertex {
        float X, Y, U, V;
        uint32_t Color;
    };
    void Batch(uint32_t texture, float x0, float y0, float x1, float y1, uint32_t color);
    uint32_t FFrameBuffer = 0, FColorBuffer = 0, FVertexBuffer = 0;
    int32_t FWidth = 0, FHeight = 0;
    int32_t FBufferWidth = 0, FBufferHeight = 0;
    uint32_t FBatchTexture = 0;
    std::vector<TVertex> FBatch;
    bool FReady = false;
};

} // namespace UPlatScreen
