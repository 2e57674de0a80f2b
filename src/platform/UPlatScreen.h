// Drawing on OpenGL (2.1, fixed function) in the window's context: every
// frame is drawn into a frame buffer object of the client size and then
// copied to the window, so that headless and windowed frames are the same
// pixels. It clears, draws pictures (PNG and BMP decoded by SDL2_image) whole
// or by tiles with a tint, a scale and a rotation, filled and outlined
// rectangles, one-pixel lines and textured triangle lists with a colour per
// corner, draws text (with a font of the platform, or with a texture font:
// a glyph atlas of the 256 bytes of a font's code page), reads pixels back
// and saves PNG files. Pictures are filtered by nearest pixel unless linear
// filtering is switched on for the draws that follow.
// Functions beyond GL 1.1 come through SDL_GL_GetProcAddress.
//
// Colours are colour words: red in the lowest byte, then green, blue and
// alpha in the highest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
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
    // Magenta pixels (255, 0, 255) become transparent. With `packed16` the
    // picture is kept in video memory with 5 bits a colour and 1 bit of
    // alpha (GL_RGB5_A1), the way the module's BMP pictures are kept.
    static std::unique_ptr<TPlatTexture> FromFile(const std::string& path, std::string& error,
                                                  bool packed16 = false);
    // Rows of colour words from the top.
    static std::unique_ptr<TPlatTexture> FromPixels(int32_t width, int32_t height, const uint32_t* pixels);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint32_t Id() const { return FId; }
    bool Packed16() const { return FPacked16; }
    // The decoded colour word of a pixel of a picture made from a file
    // (magenta already transparent); 0 outside it or without kept pixels.
    uint32_t PixelAt(int32_t x, int32_t y) const;
    // Bytes the texture takes in video memory (4 a pixel, 2 when packed).
    int64_t Bytes() const { return int64_t(FWidth) * FHeight * (FPacked16 ? 2 : 4); }

private:
    TPlatTexture() = default;
    uint32_t FId = 0;
    int32_t FWidth = 0, FHeight = 0;
    bool FPacked16 = false;
    std::vector<uint32_t> FPixels;
};

// A font drawn from a texture: the glyphs of the 256 bytes of the font's
// code page (character set 204 reads Windows-1251, 238 Windows-1250, any
// other Windows-1252) rasterised once into an atlas, on the first draw.
// Texts drawn are kept composed on a page of their own, so that a text seen
// again is one picture to draw instead of a picture a character; a full
// page starts again empty.
class TPlatTextureFont {
public:
    TPlatTextureFont(const std::string& family, int32_t sizePoints, bool bold, bool italic, int32_t charset);
    ~TPlatTextureFont();
    TPlatTextureFont(const TPlatTextureFont&) = delete;
    TPlatTextureFont& operator=(const TPlatTextureFont&) = delete;
    bool IsValid() const;
    int32_t Charset() const { return FCharset; }
    // The width in pixels of a text of the code page, as drawn.
    int32_t TextWidth(const std::string& text);

private:
    friend class TPlatScreen;
    struct TGlyph {
        int32_t X = 0, Y = 0, W = 0, H = 0; // the glyph's drawn pixels in the atlas
        int32_t OX = 0, OY = 0;             // their place in the character's cell
        int32_t Advance = 0;
    };
    // A text composed on the page: its pixels there and their place
    // relative to the text's position.
    struct TPageText {
        int32_t X = 0, Y = 0, W = 0, H = 0;
        int32_t OX = 0, OY = 0;
    };
    static constexpr int32_t PageSize = 2048;
    int32_t FHeight = 0; // of a line
    bool BuildAtlas();
    // The text on the page, composed there when new; nothing when it does
    // not fit on a page or draws no pixel. `beforeReset` is called before a
    // full page is emptied.
    const TPageText* PageText(const std::string& text, const std::function<void()>& beforeReset);
    std::vector<uint32_t> FAtlasPixels; // the atlas as uploaded
    int32_t FAtlasWidth = 0;
    std::unordered_map<std::string, TPageText> FPageTexts;
    std::unique_ptr<TPlatTexture> FPage;
    int32_t FShelfX = 0, FShelfY = 0, FShelfHeight = 0;
    std::unique_ptr<UPlatFonts::TPlatFont> FFont;
    int32_t FCharset;
    bool FBuilt = false;
    TGlyph FGlyphs[256];
    std::unique_ptr<TPlatTexture> FAtlas;
};

// A corner of a triangle list: position, texture coordinates (repeating
// outside 0..1) and colour.
struct TTriVertex {
    float X, Y, U, V;
    uint32_t Color;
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
    // The tile (sx, sy, sw, sh) of the picture drawn to the rectangle at
    // (x, y) of width w and height h, turned by `angle` degrees clockwise
    // around (x, y), tinted by the colour.
    void DrawTile(const TPlatTexture& texture, int32_t sx, int32_t sy, int32_t sw, int32_t sh, float x, float y,
                  float w, float h, float angle, uint32_t tint);
    // A filled rectangle, blended by the colour's alpha.
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    // The one-pixel outline of the rectangle (its last column and row are
    // x + width - 1 and y + height - 1).
    void OutlineRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    // A solid line one pixel wide.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
    // Triangles, three corners each; without a texture in their colours only.
    void DrawTriangles(const TPlatTexture* texture, const TTriVertex* corners, size_t count);
    // Text of the code page with its top left at (x, y), in the colour.
    void DrawText(TPlatTextureFont& font, const std::string& text, int32_t x, int32_t y, uint32_t color);
    // Pictures drawn from here on are filtered linearly (else by nearest pixel).
    void SetLinearFilter(bool linear);
    bool LinearFilter() const { return FLinear; }
    // The largest texture side the device takes.
    int32_t MaxTextureSize();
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
        float Slot; // 0: no texture; n: the n-th texture of the batch
        uint32_t Color;
    };
    // A texture of the batch with the way it is sampled.
    struct TBatchTexture {
        uint32_t Id = 0;
        bool Linear = false;
        bool Repeat = false;
    };
    // Up to this many textures share one draw call (through the screen's
    // shader); without the shader one texture a draw call.
    static constexpr int32_t BatchSlots = 4;
    // Makes the batch draw `mode` (GL_TRIANGLES or GL_LINES) with the
    // texture (0: none), drawing what is batched first when they cannot
    // share a draw call; FSlot is then the vertices' slot.
    void Use(uint32_t mode, uint32_t texture, bool linear, bool repeat);
    void Push(float x, float y, float u, float v, uint32_t color) { FBatch.push_back({x, y, u, v, FSlot, color}); }
    // Two triangles of the four corners in order.
    void PushQuad(const TVertex (&corners)[4]);
    void Batch(uint32_t texture, float x0, float y0, float x1, float y1, uint32_t color);
    bool MakeShader();
    uint32_t FFrameBuffer = 0, FColorBuffer = 0, FVertexBuffer = 0;
    int32_t FWidth = 0, FHeight = 0;
    int32_t FBufferWidth = 0, FBufferHeight = 0;
    uint32_t FMode = 0;
    TBatchTexture FSlots[BatchSlots];
    int32_t FSlotCount = 0;
    float FSlot = 0;
    uint32_t FProgram = 0; // the batching shader; 0 when it could not be made
    bool FLinear = false;
    std::vector<TVertex> FBatch;
    bool FReady = false;
};

} // namespace UPlatScreen
