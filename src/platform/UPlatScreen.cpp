/*
 * Draws a 2D frame with OpenGL into an off-screen texture and copies it to a window. Init comes
 * first, then for each frame BeginFrame, the drawing calls and Present. A drawing call asks Use
 * for a texture slot, which may send out what is queued, and then adds vertices to FBatch; Flush
 * turns the batch into one draw call. Texts come from a glyph atlas and, where they fit, from a
 * page of whole composed texts. Screens, textures and fonts share one table of GL functions, which
 * Init fills and Release marks as unloaded.
 */
#include "platform/UPlatScreen.h"

#include "platform/UPlatFiles.h"
#include "platform/UPlatFonts.h"
#include "platform/UPlatText.h"
#include "platform/UPlatWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstddef>
#include <cstring>

namespace UPlatScreen {

namespace {

// The GL functions the screen uses, every one through SDL_GL_GetProcAddress.
struct TGLFunctions {
    // decltype takes only the type of the GL prototype, so naming the function here does not make
    // the program link against it.
    decltype(&::glBindTexture) BindTexture = nullptr;
    decltype(&::glClear) Clear = nullptr;
    decltype(&::glClearColor) ClearColor = nullptr;
    decltype(&::glColorPointer) ColorPointer = nullptr;
    decltype(&::glDeleteTextures) DeleteTextures = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glDisableClientState) DisableClientState = nullptr;
    decltype(&::glDrawArrays) DrawArrays = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glEnableClientState) EnableClientState = nullptr;
    decltype(&::glFinish) Finish = nullptr;
    decltype(&::glGenTextures) GenTextures = nullptr;
    decltype(&::glGetIntegerv) GetIntegerv = nullptr;
    decltype(&::glLoadIdentity) LoadIdentity = nullptr;
    decltype(&::glMatrixMode) MatrixMode = nullptr;
    decltype(&::glOrtho) Ortho = nullptr;
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    decltype(&::glReadPixels) ReadPixels = nullptr;
    decltype(&::glTexCoordPointer) TexCoordPointer = nullptr;
    decltype(&::glTexImage2D) TexImage2D = nullptr;
    decltype(&::glTexSubImage2D) TexSubImage2D = nullptr;
    decltype(&::glTexParameteri) TexParameteri = nullptr;
    decltype(&::glVertexPointer) VertexPointer = nullptr;
    decltype(&::glViewport) Viewport = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    // True only while every pointer above may be called. UploadTexture, BuildAtlas and the texture
    // destructor test it, as they can run without a screen that is ready.
    bool Loaded = false;
};

TGLFunctions gl;

// Adds the name to the list in `missing` when the function is not found, parted by commas:
// "glClear, glFinish".
template <class F>
bool LoadGLFunction(F& f, const char* name, std::string& missing) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!f) missing += missing.empty() ? name : std::string(", ") + name;
    return f != nullptr;
}

// Loaded again for every screen: the GL library is loaded anew with a new
// window, and unloaded with the last one.
bool LoadGLFunctions(std::string& error) {
    // Every function is tried before the answer, so that the error names all that are missing and
    // not just the first. The result of each single load is therefore not looked at.
    std::string missing;
#define ENGINE_GL_LOAD(field, name) LoadGLFunction(gl.field, name, missing)
    ENGINE_GL_LOAD(BindTexture, "glBindTexture");
    ENGINE_GL_LOAD(Clear, "glClear");
    ENGINE_GL_LOAD(ClearColor, "glClearColor");
    ENGINE_GL_LOAD(ColorPointer, "glColorPointer");
    ENGINE_GL_LOAD(DeleteTextures, "glDeleteTextures");
    ENGINE_GL_LOAD(Disable, "glDisable");
    ENGINE_GL_LOAD(DisableClientState, "glDisableClientState");
    ENGINE_GL_LOAD(DrawArrays, "glDrawArrays");
    ENGINE_GL_LOAD(Enable, "glEnable");
    ENGINE_GL_LOAD(EnableClientState, "glEnableClientState");
    ENGINE_GL_LOAD(Finish, "glFinish");
    ENGINE_GL_LOAD(GenTextures, "glGenTextures");
    ENGINE_GL_LOAD(GetIntegerv, "glGetIntegerv");
    ENGINE_GL_LOAD(LoadIdentity, "glLoadIdentity");
    ENGINE_GL_LOAD(MatrixMode, "glMatrixMode");
    ENGINE_GL_LOAD(Ortho, "glOrtho");
    ENGINE_GL_LOAD(PixelStorei, "glPixelStorei");
    ENGINE_GL_LOAD(ReadPixels, "glReadPixels");
    ENGINE_GL_LOAD(TexCoordPointer, "glTexCoordPointer");
    ENGINE_GL_LOAD(TexImage2D, "glTexImage2D");
    ENGINE_GL_LOAD(TexSubImage2D, "glTexSubImage2D");
    ENGINE_GL_LOAD(TexParameteri, "glTexParameteri");
    ENGINE_GL_LOAD(VertexPointer, "glVertexPointer");
    ENGINE_GL_LOAD(Viewport, "glViewport");
    ENGINE_GL_LOAD(BlendFuncSeparate, "glBlendFuncSeparate");
    ENGINE_GL_LOAD(GenFramebuffers, "glGenFramebuffers");
    ENGINE_GL_LOAD(DeleteFramebuffers, "glDeleteFramebuffers");
    ENGINE_GL_LOAD(BindFramebuffer, "glBindFramebuffer");
    ENGINE_GL_LOAD(FramebufferTexture2D, "glFramebufferTexture2D");
    ENGINE_GL_LOAD(CheckFramebufferStatus, "glCheckFramebufferStatus");
    ENGINE_GL_LOAD(BlitFramebuffer, "glBlitFramebuffer");
    ENGINE_GL_LOAD(GenBuffers, "glGenBuffers");
    ENGINE_GL_LOAD(DeleteBuffers, "glDeleteBuffers");
    ENGINE_GL_LOAD(BindBuffer, "glBindBuffer");
    ENGINE_GL_LOAD(BufferData, "glBufferData");
    ENGINE_GL_LOAD(ActiveTexture, "glActiveTexture");
    ENGINE_GL_LOAD(CreateShader, "glCreateShader");
    ENGINE_GL_LOAD(ShaderSource, "glShaderSource");
    ENGINE_GL_LOAD(CompileShader, "glCompileShader");
    ENGINE_GL_LOAD(GetShaderiv, "glGetShaderiv");
    ENGINE_GL_LOAD(DeleteShader, "glDeleteShader");
    ENGINE_GL_LOAD(CreateProgram, "glCreateProgram");
    ENGINE_GL_LOAD(AttachShader, "glAttachShader");
    ENGINE_GL_LOAD(LinkProgram, "glLinkProgram");
    ENGINE_GL_LOAD(GetProgramiv, "glGetProgramiv");
    ENGINE_GL_LOAD(DeleteProgram, "glDeleteProgram");
    ENGINE_GL_LOAD(UseProgram, "glUseProgram");
    ENGINE_GL_LOAD(GetUniformLocation, "glGetUniformLocation");
    ENGINE_GL_LOAD(Uniform1i, "glUniform1i");
#undef ENGINE_GL_LOAD
    if (!missing.empty()) {
        error = "OpenGL functions missing: " + missing;
        return false;
    }
    gl.Loaded = true;
    return true;
}

// A surface as rows of colour words (red in the lowest byte); nothing when
// it cannot be converted.
SDL_Surface* AsColourWords(SDL_Surface* surface) {
    // An opaque red is 0xFF0000FF. On a little-endian machine the bytes lie in memory as red,
    // green, blue, alpha, the order in which GL_RGBA with GL_UNSIGNED_BYTE reads them. The caller
    // frees both the surface given and the one returned.
    return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
}

// Makes a texture and hands its id to the caller, who must delete it; 0 when the GL functions are
// not loaded. `rowLength` counts pixels, not bytes.
uint32_t UploadTexture(int32_t width, int32_t height, const void* pixels, int32_t rowLength,
                       int32_t internalFormat = GL_RGBA) {
    if (!gl.Loaded) return 0;
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    // GL's default for shrinking needs mipmaps, and none are made here: without this filter the
    // texture would count as incomplete. Flush sets filter and wrap again for each use in a batch.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    gl.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The row length is state of the context, not of the texture, so it goes back to 0 (rows as
    // wide as the picture) for later uploads.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return id;
}

} // namespace

// ---- TPlatTexture -------------------------------------------------------------------------

TPlatTexture::~TPlatTexture() {
    // Once Release has cleared Loaded, the pointers must no longer be called, so the id is then
    // dropped without a GL call.
    if (FId && gl.Loaded) {
        GLuint id = FId;
        gl.DeleteTextures(1, &id);
    }
}

// Loads a picture, makes its magenta transparent and uploads it. The colour words also stay in
// FPixels, so that PixelAt can answer without asking GL; with `packed16` only the texture is
// reduced to 5 bits a colour and 1 bit of alpha, not this copy.
std::unique_ptr<TPlatTexture> TPlatTexture::FromFile(const std::string& path, std::string& error, bool packed16) {
    SDL_Surface* loaded = IMG_Load(UPlatFiles::ResolvePath(path).c_str());
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* words = AsColourWords(loaded);
    SDL_FreeSurface(loaded);
    if (!words) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<TPlatTexture> texture(new TPlatTexture());
    texture->FWidth = words->w;
    texture->FHeight = words->h;
    texture->FPacked16 = packed16;
    texture->FPixels.resize(size_t(words->w) * size_t(words->h));
    for (int32_t y = 0; y < words->h; ++y) {
        // The pitch is in bytes and may be larger than the width times 4, so each row is found
        // through a byte pointer.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(words->pixels) + size_t(y) * words->pitch);
        for (int32_t x = 0; x < words->w; ++x) {
            // The test leaves the alpha out: 0xFFFF00FF, opaque magenta, becomes 0x00FF00FF, the
            // same colour with alpha 0.
            uint32_t word = row[x];
            // Magenta is the transparent colour of every picture.
            if ((word & 0x00FFFFFFu) == 0x00FF00FFu) word = 0x00FF00FFu;
            texture->FPixels[size_t(y) * size_t(words->w) + size_t(x)] = word;
        }
    }
    SDL_FreeSurface(words);
    texture->FId = UploadTexture(texture->FWidth, texture->FHeight, texture->FPixels.data(), texture->FWidth,
                                 packed16 ? GL_RGB5_A1 : GL_RGBA);
    if (texture->FId == 0) {
        error = "no OpenGL context";
        return nullptr;
    }
    return texture;
}

// 0 outside the picture, and for a texture made by FromPixels, which keeps no copy of its pixels.
uint32_t TPlatTexture::PixelAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight || FPixels.empty()) return 0;
    return FPixels[size_t(y) * size_t(FWidth) + size_t(x)];
}

// The rows must follow each other without padding, as the width is passed on as the row length.
// Null when the GL functions are not loaded.
std::unique_ptr<TPlatTexture> TPlatTexture::FromPixels(int32_t width, int32_t height, const uint32_t* pixels) {
    std::unique_ptr<TPlatTexture> texture(new TPlatTexture());
    texture->FWidth = width;
    texture->FHeight = height;
    texture->FId = UploadTexture(width, height, pixels, width);
    if (texture->FId == 0) return nullptr;
    return texture;
}

// ---- TPlatTextureFont ---------------------------------------------------------------------

TPlatTextureFont::TPlatTextureFont(const std::string& family, int32_t sizePoints, bool bold, bool italic,
                                   int32_t charset)
    : FFont(std::make_unique<UPlatFonts::TPlatFont>(family, sizePoints, bold, italic)), FCharset(charset) {}

TPlatTextureFont::~TPlatTextureFont() = default;

bool TPlatTextureFont::IsValid() const { return FFont && FFont->IsValid(); }

// Adds up the advances by which DrawText moves its pen, so measured and drawn widths agree. The
// first call may build the atlas; without one the width is 0.
int32_t TPlatTextureFont::TextWidth(const std::string& text) {
    if (!BuildAtlas()) return 0;
    int32_t width = 0;
    for (unsigned char c : text) width += FGlyphs[c].Advance;
    return width;
}

// Renders the glyphs of the byte values 32 to 255 once, crops them to their covered pixels and
// packs them in rows into one texture. The first pass places the glyphs, the second copies them,
// because the height of the atlas is known only after the last one is placed.
bool TPlatTextureFont::BuildAtlas() {
    // FBuilt marks the attempt, not its success: a failed upload is not repeated. The test below
    // returns before FBuilt is set, so a font asked for before the GL functions are loaded can
    // still be built later.
    if (FBuilt) return FAtlas != nullptr;
    if (!IsValid() || !gl.Loaded) return false;
    FBuilt = true;
    TTF_Font* font = static_cast<TTF_Font*>(FFont->Handle());
    const int32_t height = TTF_FontHeight(font);
    SDL_Surface* glyphs[256] = {};
    int32_t x = 0, y = 0, rowHeight = 0;
    const int32_t atlasWidth = 512;
    for (int32_t b = 32; b < 256; ++b) {
        const uint32_t cp = UPlatText::CodePointOf((unsigned char)b, FCharset);
        if (cp == 0) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        // Stored before rendering, so that a character without visible pixels, such as the space,
        // still moves the pen.
        FGlyphs[b].Advance = advance;
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, white);
        if (!rendered) continue;
        glyphs[b] = AsColourWords(rendered);
        SDL_FreeSurface(rendered);
        if (!glyphs[b]) continue;
        // Only the pixels the glyph covers go to the atlas: the empty rest
        // of its cell would only be drawn for nothing.
        SDL_Surface* g = glyphs[b];
        // The box starts inside out, and the first covered pixel sets all four sides. If `right`
        // is still -1 afterwards, no pixel was covered.
        int32_t left = g->w, right = -1, top = g->h, bottom = -1;
        for (int32_t row = 0; row < g->h; ++row) {
            const uint32_t* p =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(g->pixels) + size_t(row) * g->pitch);
            for (int32_t col = 0; col < g->w; ++col)
                if (p[col] >> 24) {
                    left = std::min(left, col), right = std::max(right, col);
                    top = std::min(top, row), bottom = std::max(bottom, row);
                }
        }
        if (right < 0) {
            SDL_FreeSurface(g);
            glyphs[b] = nullptr;
            continue;
        }
        const int32_t w = right - left + 1, h = bottom - top + 1;
        // A glyph that does not fit starts a new row below the tallest glyph of the last one. At x
        // = 500 a glyph 20 wide would end at 520, past 512, so it goes to x = 0. One empty pixel
        // stays between neighbours in both directions.
        if (x + w > atlasWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        FGlyphs[b].X = x;
        FGlyphs[b].Y = y;
        FGlyphs[b].W = w;
        FGlyphs[b].H = h;
        // Where the cropped box lay in the rendered surface. Drawing adds this offset back, so
        // cropping does not shift the glyph.
        FGlyphs[b].OX = left;
        FGlyphs[b].OY = top;
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    // At least one row, so that a font without any visible glyph still gives a texture of valid
    // size.
    const int32_t atlasHeight = std::max(1, y + rowHeight);
    // White with alpha 0: only the alpha differs between pixels, and the colour of the text comes
    // from the vertices.
    std::vector<uint32_t> pixels(size_t(atlasWidth) * size_t(atlasHeight), 0x00FFFFFFu);
    for (int32_t b = 0; b < 256; ++b) {
        SDL_Surface* g = glyphs[b];
        if (!g) continue;
        // X and Y are the place in the atlas, OX and OY the place in the surface; both sides hold
        // 4 bytes a pixel, but the surface steps by its own pitch.
        const TGlyph& t = FGlyphs[b];
        for (int32_t row = 0; row < t.H; ++row)
            std::memcpy(&pixels[size_t(t.Y + row) * atlasWidth + size_t(t.X)],
                        static_cast<const uint8_t*>(g->pixels) + size_t(t.OY + row) * g->pitch + size_t(t.OX) * 4,
                        size_t(t.W) * 4);
        SDL_FreeSurface(g);
    }
    FHeight = height;
    // Uploaded before the pixels are moved away. PageText later composes from FAtlasPixels and
    // need not read the texture back.
    FAtlas = TPlatTexture::FromPixels(atlasWidth, atlasHeight, pixels.data());
    FAtlasWidth = atlasWidth;
    FAtlasPixels = std::move(pixels);
    return FAtlas != nullptr;
}

// Gives the place on the page of a whole text, composed at its first use, so that it is drawn as
// one quad. Null when nothing in it is visible, it is larger than the page or the page cannot be
// made; DrawText then goes glyph by glyph. BuildAtlas must have succeeded. Use the answer before
// the next call, which may clear the map it points into.
const TPlatTextureFont::TPageText* TPlatTextureFont::PageText(const std::string& text,
                                                              const std::function<void()>& beforeReset) {
    const auto found = FPageTexts.find(text);
    if (found != FPageTexts.end()) return &found->second;
    // The box of the glyphs' drawn pixels.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN, pen = 0;
    // With a first glyph of OX 1, W 6 and advance 8 and a second of OX 0 and W 7, the box runs
    // from 1 to 8 + 0 + 7 = 15, so it is 14 wide.
    for (unsigned char ch : text) {
        const TGlyph& g = FGlyphs[ch];
        if (g.W > 0 && g.H > 0) {
            left = std::min(left, pen + g.OX), right = std::max(right, pen + g.OX + g.W);
            top = std::min(top, g.OY), bottom = std::max(bottom, g.OY + g.H);
        }
        pen += g.Advance;
    }
    // True for a text of blanks too, whose box still holds its starting values; leaving here keeps
    // these out of the subtraction below.
    if (right <= left || bottom <= top) return nullptr;
    const int32_t w = right - left, h = bottom - top;
    if (w > PageSize || h > PageSize) return nullptr;
    if (!FPage) {
        std::vector<uint32_t> empty(size_t(PageSize) * PageSize, 0x00FFFFFFu);
        FPage = TPlatTexture::FromPixels(PageSize, PageSize, empty.data());
        if (!FPage) return nullptr;
    }
    // Rows are filled as in the atlas, with one empty pixel between texts.
    if (FShelfX + w > PageSize) {
        FShelfX = 0;
        FShelfY += FShelfHeight + 1;
        FShelfHeight = 0;
    }
    if (FShelfY + h > PageSize) {
        // A full page starts again, once what is drawn from it is drawn.
        beforeReset();
        // Forgetting the places is enough: old pixels stay on the page until a new text overwrites
        // them. The text now fits at the top left, as its size was tested against the page above.
        // The flush has to come first, since queued quads still sample the old pixels.
        FPageTexts.clear();
        FShelfX = FShelfY = FShelfHeight = 0;
    }
    // The glyphs composed over each other as they would be drawn.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0x00FFFFFFu);
    // Second walk over the text, with the same pen steps as the one that measured the box.
    pen = 0;
    for (unsigned char ch : text) {
        const TGlyph& g = FGlyphs[ch];
        for (int32_t row = 0; row < g.H; ++row)
            for (int32_t col = 0; col < g.W; ++col) {
                const uint32_t a = FAtlasPixels[size_t(g.Y + row) * size_t(FAtlasWidth) + size_t(g.X + col)] >> 24;
                // The place relative to the box: subtracting `left` and `top` puts its first
                // covered column and row at 0.
                uint32_t& out = pixels[size_t(g.OY + row - top) * size_t(w) + size_t(pen + g.OX + col - left)];
                const uint32_t b = out >> 24;
                // Coverage of one glyph over another: 128 and 128 give 256 - 64 = 192. The sum
                // cannot pass 255, so it never spills out of the alpha byte.
                out = 0x00FFFFFFu | (a + b - a * b / 255) << 24;
            }
        pen += g.Advance;
    }
    // Writes only to free space, so quads queued from other texts on the page need no flush.
    // Binding here does not disturb the batch either, as Flush binds its textures itself.
    gl.BindTexture(GL_TEXTURE_2D, FPage->Id());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, w);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, FShelfX, FShelfY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Entered only after the upload, so each text found in the map has its pixels on the page.
    TPageText& placed = FPageTexts[text];
    placed = {FShelfX, FShelfY, w, h, left, top};
    FShelfX += w + 1;
    FShelfHeight = std::max(FShelfHeight, h);
    return &placed;
}

// ---- TPlatScreen --------------------------------------------------------------------------

TPlatScreen::~TPlatScreen() { Release(); }

// Deletes the GL objects while the pointers can still be called, then marks the table as unloaded.
// The GL context must still be current here. A second call does nothing, and Init may follow
// again.
void TPlatScreen::Release() {
    if (!FReady) return;
    if (FFrameBuffer) gl.DeleteFramebuffers(1, &FFrameBuffer);
    if (FColorBuffer) gl.DeleteTextures(1, &FColorBuffer);
    if (FVertexBuffer) gl.DeleteBuffers(1, &FVertexBuffer);
    if (FProgram) gl.DeleteProgram(FProgram);
    FProgram = 0;
    FFrameBuffer = FColorBuffer = FVertexBuffer = 0;
    FBufferWidth = FBufferHeight = 0;
    FBatch.clear();
    FReady = false;
    gl.Loaded = false;
}

// Needs a current GL context. The frame's texture is not made here but in BeginFrame, when its
// size is known.
bool TPlatScreen::Init(std::string& error) {
    if (FReady) return true;
    if (!LoadGLFunctions(error)) return false;
    gl.GenFramebuffers(1, &FFrameBuffer);
    gl.GenBuffers(1, &FVertexBuffer);
    FReady = true;
    // The result is left aside on purpose of the fallback: with FProgram 0 the screen still draws,
    // through the fixed pipeline with one texture a draw call.
    MakeShader();
    return true;
}

// On any failure FProgram stays 0, which Use and Flush take as the sign to do without the shader.
bool TPlatScreen::MakeShader() {
    // Colour times the texture of the vertex's slot (slot 0: no texture), so
    // that runs of pictures and texts of a few textures share a draw call.
    static const char* vertex = "#version 120\n"
                                "varying vec3 vTex;\n"
                                "void main() {\n"
                                "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
                                "  gl_FrontColor = gl_Color;\n"
                                "  vTex = gl_MultiTexCoord0.xyz;\n"
                                "}\n";
    // The slot comes in as the third texture coordinate, a float, so it is compared halfway
    // between whole numbers: 2.0 passes 1.5 and picks uTex1.
    static const char* fragment = "#version 120\n"
                                  "uniform sampler2D uTex0, uTex1, uTex2, uTex3;\n"
                                  "varying vec3 vTex;\n"
                                  "void main() {\n"
                                  "  vec4 t = vec4(1.0);\n"
                                  "  if (vTex.z > 3.5) t = texture2D(uTex3, vTex.xy);\n"
                                  "  else if (vTex.z > 2.5) t = texture2D(uTex2, vTex.xy);\n"
                                  "  else if (vTex.z > 1.5) t = texture2D(uTex1, vTex.xy);\n"
                                  "  else if (vTex.z > 0.5) t = texture2D(uTex0, vTex.xy);\n"
                                  "  gl_FragColor = gl_Color * t;\n"
                                  "}\n";
    // Gives 0 when the source does not compile, with the shader object already deleted.
    auto compile = [](GLenum kind, const char* source) -> GLuint {
        const GLuint shader = gl.CreateShader(kind);
        gl.ShaderSource(shader, 1, &source, nullptr);
        gl.CompileShader(shader);
        GLint ok = 0;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            gl.DeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        FProgram = gl.CreateProgram();
        gl.AttachShader(FProgram, vs);
        gl.AttachShader(FProgram, fs);
        gl.LinkProgram(FProgram);
        GLint ok = 0;
        gl.GetProgramiv(FProgram, GL_LINK_STATUS, &ok);
        if (!ok) {
            gl.DeleteProgram(FProgram);
            FProgram = 0;
        }
    }
    // After linking, the program keeps what it needs. A shader still attached is only marked, and
    // goes when the program is deleted.
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    if (!FProgram) return false;
    // Uniforms are set on the program in use and stay with it, so once is enough. uTex0 reads
    // texture unit 0, where Flush binds the first slot.
    gl.UseProgram(FProgram);
    for (int32_t i = 0; i < BatchSlots; ++i)
        gl.Uniform1i(gl.GetUniformLocation(FProgram, ("uTex" + std::to_string(i)).c_str()), i);
    gl.UseProgram(0);
    return true;
}

// Prepares the off-screen frame and its coordinates. It does not clear the picture: at an
// unchanged size the last frame's pixels stay until Clear or new drawing covers them. A width or
// height below 1 is taken as 1.
void TPlatScreen::BeginFrame(int32_t width, int32_t height) {
    if (!FReady) return;
    FWidth = width > 0 ? width : 1;
    FHeight = height > 0 ? height : 1;
    gl.BindFramebuffer(GL_FRAMEBUFFER, FFrameBuffer);
    // The texture is made anew only when the size changes. The null pixels below reserve its
    // memory without filling it.
    if (FWidth != FBufferWidth || FHeight != FBufferHeight) {
        if (FColorBuffer) gl.DeleteTextures(1, &FColorBuffer);
        gl.GenTextures(1, &FColorBuffer);
        gl.BindTexture(GL_TEXTURE_2D, FColorBuffer);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FWidth, FHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, FColorBuffer, 0);
        FBufferWidth = FWidth;
        FBufferHeight = FHeight;
    }
    gl.Viewport(0, 0, FWidth, FHeight);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // Bottom and top are swapped, so that y runs downwards and (0, 0) is the top left corner, with
    // one unit a pixel. GL itself still counts rows from the bottom, which Present and the reading
    // methods allow for.
    gl.Ortho(0, FWidth, FHeight, 0, -1, 1);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Enable(GL_BLEND);
    // Colours blend by the source's alpha; the frame's own alpha stays opaque.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Vertices still queued from before are dropped, not drawn; Present or Flush must have sent
    // them.
    FBatch.clear();
    FMode = 0;
    FSlotCount = 0;
    FLinear = false;
}

// The colour word has red in its lowest byte: 0xFF0000FF clears to opaque red.
void TPlatScreen::Clear(uint32_t color) {
    if (!FReady) return;
    // What is queued was drawn before the clearing. Sent later, it would appear on top of the
    // cleared frame.
    Flush();
    gl.ClearColor(float(color & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                  float((color >> 16) & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

// Makes the batch ready for vertices of this mode and texture and sets FSlot for them. It must run
// before the vertices are built, because they copy FSlot, and again after each Flush, which
// empties the slots.
void TPlatScreen::Use(uint32_t mode, uint32_t texture, bool linear, bool repeat) {
    // One draw call has one mode, so lines and triangles cannot share a batch.
    if (mode != FMode) Flush();
    FMode = mode;
    if (!FProgram) {
        // The fixed pipeline: one texture, or none, a draw call.
        const bool same = FSlotCount == 0 ? (texture == 0 || FBatch.empty())
                                          : (texture != 0 && FSlots[0].Id == texture &&
                                             FSlots[0].Linear == linear && FSlots[0].Repeat == repeat);
        // Texturing is on or off for the whole call here. A filled rectangle after another one
        // joins the batch, but a picture after it needs a flush.
        if (!same) Flush();
        if (texture && FSlotCount == 0) {
            FSlots[0] = {texture, linear, repeat};
            FSlotCount = 1;
        }
        FSlot = texture ? 1.0f : 0.0f;
        return;
    }
    // Slot 0 samples nothing, so untextured vertices join a batch whatever textures it holds.
    if (texture == 0) {
        FSlot = 0;
        return;
    }
    const int32_t slots = BatchSlots;
    for (int32_t i = 0; i < FSlotCount; ++i) {
        const TBatchTexture& t = FSlots[i];
        // Filter and wrap belong to the texture object, and Flush sets them once for each slot.
        // The same texture can therefore not sit in one batch with two ways of sampling.
        if (t.Id != texture) continue;
        if (t.Linear == linear && t.Repeat == repeat) {
            FSlot = float(i + 1);
            return;
        }
        Flush(); // the same texture sampled another way
        break;
    }
    // All slots are taken. The flush sets FSlotCount to 0, so the texture goes to the first entry.
    if (FSlotCount >= slots) Flush();
    FSlots[FSlotCount] = {texture, linear, repeat};
    // The slot is the index plus one, as 0 means no texture: the first texture of a batch is at
    // index 0 and gets slot 1.
    FSlot = float(++FSlotCount);
}

// The corners must go round the quad in order. It is split along the line from corner 0 to corner
// 2, which makes six vertices out of four.
void TPlatScreen::PushQuad(const TVertex (&q)[4]) {
    for (int32_t i : {0, 1, 2, 0, 2, 3}) FBatch.push_back(q[i]);
}

// Stretches the whole texture over the rectangle. Textures are always filtered linearly here,
// whatever SetLinearFilter says.
void TPlatScreen::Batch(uint32_t texture, float x0, float y0, float x1, float y1, uint32_t color) {
    Use(GL_TRIANGLES, texture, texture != 0, false);
    PushQuad({{x0, y0, 0, 0, FSlot, color},
              {x1, y0, 1, 0, FSlot, color},
              {x1, y1, 1, 1, FSlot, color},
              {x0, y1, 0, 1, FSlot, color}});
}

// Holds for later calls of DrawTile and DrawTriangles with a texture; what is queued keeps its
// sampling. BeginFrame turns it off again.
void TPlatScreen::SetLinearFilter(bool linear) { FLinear = linear; }

int32_t TPlatScreen::MaxTextureSize() {
    if (!FReady) return 0;
    GLint size = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// Draws the part of the texture given in its pixels, scaled to `w` by `h`. The tile turns about
// its top left corner (x, y), not its middle.
void TPlatScreen::DrawTile(const TPlatTexture& texture, int32_t sx, int32_t sy, int32_t sw, int32_t sh, float x,
                           float y, float w, float h, float angle, uint32_t tint) {
    if (!FReady || texture.Id() == 0 || texture.Width() <= 0 || texture.Height() <= 0) return;
    // An unturned tile outside the frame draws nothing.
    if (angle == 0.0f && (x >= float(FWidth) || y >= float(FHeight) || x + w <= 0 || y + h <= 0)) return;
    Use(GL_TRIANGLES, texture.Id(), FLinear, false);
    // Pixels to parts of the whole: in a texture 128 wide, `sx` 32 gives 0.25.
    const float u0 = float(sx) / float(texture.Width()), v0 = float(sy) / float(texture.Height());
    const float u1 = float(sx + sw) / float(texture.Width()), v1 = float(sy + sh) / float(texture.Height());
    if (angle == 0.0f) {
        PushQuad({{x, y, u0, v0, FSlot, tint},
                  {x + w, y, u1, v0, FSlot, tint},
                  {x + w, y + h, u1, v1, FSlot, tint},
                  {x, y + h, u0, v1, FSlot, tint}});
        return;
    }
    // Clockwise on the screen, whose y axis points down.
    const float radians = angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // At 90 degrees the cosine is about 0 and the sine 1, so the corner (w, 0) lands at (x, y +
    // w): the top edge now points down.
    auto corner = [&](float dx, float dy, float u, float v) {
        return TVertex{x + dx * c - dy * s, y + dx * s + dy * c, u, v, FSlot, tint};
    };
    PushQuad({corner(0, 0, u0, v0), corner(w, 0, u1, v0), corner(w, h, u1, v1), corner(0, h, u0, v1)});
}

void TPlatScreen::OutlineRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
    if (!FReady || width <= 0 || height <= 0) return;
    // The last column and row inside the rectangle: x = 10 with width 5 ends at 14. DrawLine draws
    // both end pixels, so no 1 is added back.
    const int32_t r = x + width - 1, b = y + height - 1;
    DrawLine(x, y, r, y, color);
    DrawLine(r, y, r, b, color);
    DrawLine(r, b, x, b, color);
    DrawLine(x, b, x, y, color);
}

void TPlatScreen::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    if (!FReady) return;
    Use(GL_LINES, 0, false, false);
    // Through the pixel centres, one unit further along the major axis, so
    // that the last pixel is drawn too (a line leaves out its end pixel).
    const float ax = float(x1) + 0.5f, ay = float(y1) + 0.5f;
    float bx = float(x2) + 0.5f, by = float(y2) + 0.5f;
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const int32_t major = std::max(std::abs(dx), std::abs(dy));
    // Both ends are the same pixel, and there is no direction to extend: one unit to the right
    // draws just that pixel.
    if (major == 0) {
        bx += 1.0f;
    } else {
        // From (2, 3) to (5, 3) the line runs from 2.5 to 6.5 and covers the pixels 2 to 5. From
        // (0, 0) to (4, 2) the end moves on by 1 and 0.5, which keeps the slope.
        bx += float(dx) / float(major);
        by += float(dy) / float(major);
    }
    Push(ax, ay, 0, 0, color);
    Push(bx, by, 0, 0, color);
}

void TPlatScreen::DrawTriangles(const TPlatTexture* texture, const TTriVertex* corners, size_t count) {
    if (!FReady || count < 3) return;
    const uint32_t id = texture ? texture->Id() : 0;
    // A texture repeats here, so coordinates beyond 0 to 1 tile it. Without a texture, the
    // corners' colours alone are drawn.
    Use(GL_TRIANGLES, id, id != 0 && FLinear, id != 0);
    // Corners that make no full triangle are left out: of 8, 6 are drawn. An incomplete one in the
    // batch would shift the triangles queued after it.
    count -= count % 3;
    for (size_t i = 0; i < count; ++i) Push(corners[i].X, corners[i].Y, corners[i].U, corners[i].V, corners[i].Color);
}

// Draws the text as one quad from the page if PageText has a place for it, else one quad a glyph
// from the atlas. `y` is the top of the line, not its baseline.
void TPlatScreen::DrawText(TPlatTextureFont& font, const std::string& text, int32_t x, int32_t y, uint32_t color) {
    if (!FReady || text.empty() || !font.BuildAtlas()) return;
    // A line outside the frame draws nothing.
    if (y >= FHeight || y + font.FHeight <= 0 || x >= FWidth) return;
    if (const TPlatTextureFont::TPageText* t = font.PageText(text, [this] { Flush(); })) {
        const TPlatTexture& page = *font.FPage;
        // Use comes after PageText, which may have flushed the batch to reset the page; a slot
        // chosen earlier would be lost. The text is drawn pixel for pixel, so it needs no linear
        // filter.
        Use(GL_TRIANGLES, page.Id(), false, false);
        const float s = 1.0f / float(TPlatTextureFont::PageSize);
        const float u0 = float(t->X) * s, v0 = float(t->Y) * s, u1 = float(t->X + t->W) * s,
                    v1 = float(t->Y + t->H) * s;
        // The box begins at the first covered pixel, so its offset from the start of the text is
        // added back.
        const float gx = float(x + t->OX), gy = float(y + t->OY);
        PushQuad({{gx, gy, u0, v0, FSlot, color},
                  {gx + float(t->W), gy, u1, v0, FSlot, color},
                  {gx + float(t->W), gy + float(t->H), u1, v1, FSlot, color},
                  {gx, gy + float(t->H), u0, v1, FSlot, color}});
        return;
    }
    const TPlatTexture& atlas = *font.FAtlas;
    Use(GL_TRIANGLES, atlas.Id(), false, false);
    const float aw = float(atlas.Width()), ah = float(atlas.Height());
    float pen = float(x);
    for (unsigned char c : text) {
        const TPlatTextureFont::TGlyph& g = font.FGlyphs[c];
        // Past the right edge the rest is left out. A glyph wholly left of the frame is skipped
        // below, but still moves the pen.
        if (pen >= float(FWidth)) break;
        if (g.W > 0 && g.H > 0 && pen + float(g.OX + g.W) > 0) {
            const float u0 = float(g.X) / aw, v0 = float(g.Y) / ah;
            const float u1 = float(g.X + g.W) / aw, v1 = float(g.Y + g.H) / ah;
            const float gx = pen + float(g.OX), gy = float(y + g.OY);
            PushQuad({{gx, gy, u0, v0, FSlot, color},
                      {gx + float(g.W), gy, u1, v0, FSlot, color},
                      {gx + float(g.W), gy + float(g.H), u1, v1, FSlot, color},
                      {gx, gy + float(g.H), u0, v1, FSlot, color}});
        }
        pen += float(g.Advance);
    }
}

void TPlatScreen::DrawPicture(const TPlatTexture& texture, int32_t x, int32_t y, int32_t width, int32_t height,
                              uint32_t tint) {
    if (!FReady || texture.Id() == 0) return;
    Batch(texture.Id(), float(x), float(y), float(x + width), float(y + height), tint);
}

void TPlatScreen::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
    if (!FReady) return;
    Batch(0, float(x), float(y), float(x + width), float(y + height), color);
}

// Renders the text anew at every call and uses a texture of its own for it, so each call costs an
// upload and a flush.
void TPlatScreen::DrawText(const UPlatFonts::TPlatFont& font, const std::string& text, int32_t x, int32_t y,
                           uint32_t color) {
    if (!FReady || !font.IsValid() || text.empty()) return;
    // Rendered white, because the texture is multiplied by the vertex colour: `color` then comes
    // out unchanged.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font.Handle()),
                                                   UPlatText::Cp1252ToUtf8(text).c_str(), white);
    if (!rendered) return;
    SDL_Surface* words = AsColourWords(rendered);
    SDL_FreeSurface(rendered);
    if (!words) return;
    auto texture = TPlatTexture::FromPixels(words->w, words->h, static_cast<const uint32_t*>(words->pixels));
    // The size is read before the surface is freed, as the drawing below still needs it.
    const int32_t w = words->w, h = words->h;
    SDL_FreeSurface(words);
    if (!texture) return;
    DrawPicture(*texture, x, y, w, h, color);
    // The texture goes when the text is drawn.
    Flush();
}

// Sends the batch as one draw call and empties it together with its slots. FSlot keeps its old
// value, so Use has to be called before more vertices are added.
void TPlatScreen::Flush() {
    // With no vertices queued, no slot is in use, so the textures entered are simply forgotten.
    if (!FReady || FBatch.empty()) {
        FBatch.clear();
        FSlotCount = 0;
        return;
    }
    // Entry i goes to texture unit i, which the shader reads for the vertices of slot i + 1.
    for (int32_t i = 0; i < FSlotCount; ++i) {
        const TBatchTexture& t = FSlots[i];
        gl.ActiveTexture(GL_TEXTURE0 + GLenum(i));
        gl.BindTexture(GL_TEXTURE_2D, t.Id);
        const GLint filter = t.Linear ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = t.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    // Back to unit 0, which the fixed pipeline samples and on which the uploads elsewhere bind
    // their textures.
    gl.ActiveTexture(GL_TEXTURE0);
    // Without the shader: one texture, through the fixed pipeline.
    if (FProgram) gl.UseProgram(FProgram);
    else if (FSlotCount > 0) gl.Enable(GL_TEXTURE_2D);
    else gl.Disable(GL_TEXTURE_2D);
    gl.BindBuffer(GL_ARRAY_BUFFER, FVertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(FBatch.size() * sizeof(TVertex)), FBatch.data(), GL_STREAM_DRAW);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    // While a buffer is bound, GL takes these pointers as byte offsets into it. The buffer must
    // therefore be bound before they are set.
    gl.VertexPointer(2, GL_FLOAT, sizeof(TVertex), reinterpret_cast<const void*>(offsetof(TVertex, X)));
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TVertex), reinterpret_cast<const void*>(offsetof(TVertex, Color)));
    // With the shader a third number is read, the slot, which follows U and V in the vertex. The
    // fixed pipeline takes only U and V.
    gl.TexCoordPointer(FProgram ? 3 : 2, GL_FLOAT, sizeof(TVertex), reinterpret_cast<const void*>(offsetof(TVertex, U)));
    gl.DrawArrays(FMode ? FMode : GL_TRIANGLES, 0, GLsizei(FBatch.size()));
    // The arrays, the buffer and the program are switched off again, so that none of them stays
    // behind in the context.
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    if (FProgram) gl.UseProgram(0);
    FBatch.clear();
    FSlotCount = 0;
}

// Copies the frame to the window without scaling and shows it. The frame itself is kept, and can
// still be read or drawn to afterwards.
void TPlatScreen::Present(UPlatWindow::TPlatWindow& window) {
    if (!FReady) return;
    Flush();
    int32_t w = 0, h = 0;
    window.GetClientSize(w, h);
    // GL counts the rows from the bottom, so the copy is lifted by the difference in height: a
    // frame 600 high in a window of 650 goes to the rows 50 to 650.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, FFrameBuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The frame's top row goes to the window's top row.
    gl.BlitFramebuffer(0, 0, FWidth, FHeight, 0, h - FHeight, FWidth, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window.SwapBuffers();
    // The copy has bound the window as the target; without this, later drawing would go there and
    // not to the frame.
    gl.BindFramebuffer(GL_FRAMEBUFFER, FFrameBuffer);
}

// Waits until GL has carried out everything, the queued vertices included.
void TPlatScreen::Finish() {
    if (!FReady) return;
    Flush();
    gl.Finish();
}

// The colour word at a place counted from the top left; 0 outside the frame.
uint32_t TPlatScreen::ReadPixel(int32_t x, int32_t y) {
    if (!FReady || x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
    // What is still queued belongs to the frame, so it is drawn before reading.
    Flush();
    uint32_t pixel = 0;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, FFrameBuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // The rows are turned round: in a frame 480 high, y = 0 is GL's row 479.
    gl.ReadPixels(x, FHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

// The whole frame as colour words with the top row first; empty when the screen is not ready or
// has had no frame yet.
std::vector<uint32_t> TPlatScreen::ReadBack() {
    std::vector<uint32_t> rows;
    if (!FReady || FWidth <= 0 || FHeight <= 0) return rows;
    Flush();
    std::vector<uint32_t> bottomUp(size_t(FWidth) * size_t(FHeight));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, FFrameBuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, FWidth, FHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rows.resize(bottomUp.size());
    // GL delivers the bottom row first, so the rows are copied in reverse order.
    for (int32_t y = 0; y < FHeight; ++y)
        std::memcpy(&rows[size_t(y) * size_t(FWidth)], &bottomUp[size_t(FHeight - 1 - y) * size_t(FWidth)],
                    size_t(FWidth) * sizeof(uint32_t));
    return rows;
}

bool TPlatScreen::SavePNG(const std::string& path) {
    std::vector<uint32_t> rows = ReadBack();
    if (rows.empty()) return false;
    // The surface uses the memory of `rows` without copying it, so `rows` must live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), FWidth, FHeight, 32, FWidth * 4,
                                                             SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, UPlatFiles::NormalizePath(path).c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace UPlatScreen
