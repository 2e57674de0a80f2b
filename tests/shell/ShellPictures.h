// Picture files for the shell's tests, written from colour words (red in the
// lowest byte, alpha in the highest) through SDL: PNG with alpha, BMP
// without.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ShellPictures {

constexpr uint32_t Rgba(int r, int g, int b, int a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

inline bool Save(const std::string& path, int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    bool ok;
    if (path.size() > 4 && path.substr(path.size() - 4) == ".bmp") {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        ok = rgb && SDL_SaveBMP(rgb, path.c_str()) == 0;
        if (rgb) SDL_FreeSurface(rgb);
    } else {
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    SDL_FreeSurface(surface);
    return ok;
}

// A picture of one colour.
inline bool Solid(const std::string& path, int32_t width, int32_t height, uint32_t color) {
    return Save(path, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), color));
}

// A sheet of columns x rows tiles of w x h, tile n in colour TileColor(n).
inline uint32_t TileColor(int32_t n) { return Rgba(10 * n + 5, 200 - 5 * n, 100 + 3 * n); }
inline bool Sheet(const std::string& path, int32_t columns, int32_t rows, int32_t w, int32_t h) {
    std::vector<uint32_t> pixels(size_t(columns * w) * size_t(rows * h));
    for (int32_t y = 0; y < rows * h; ++y)
        for (int32_t x = 0; x < columns * w; ++x)
            pixels[size_t(y) * size_t(columns * w) + size_t(x)] = TileColor(y / h * columns + x / w);
    return Save(path, columns * w, rows * h, pixels);
}

} // namespace ShellPictures
