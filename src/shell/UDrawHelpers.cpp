#include "shell/UDrawHelpers.h"

#include "core/UGeometry.h"
#include "settings/USettings.h"

#include <algorithm>
#include <vector>

namespace UDrawHelpers {

namespace {

UPlatScreen::TPlatScreen* gOutline = nullptr;
UPlatScreen::TPlatScreen* gFilled = nullptr;

} // namespace

uint32_t AdjustColor(uint32_t color, int32_t amount, int32_t min, bool additive, int32_t max) {
    if (amount == 0) return color;
    uint32_t out = color & 0xFF000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t channel = int32_t((color >> shift) & 0xFFu);
        int32_t value = additive ? channel + amount : channel * (100 + amount) / 100;
        value = std::clamp(value, min, std::max(min, max));
        out |= (uint32_t(value) & 0xFFu) << shift;
    }
    return out;
}

uint32_t Brightened(uint32_t color) { return AdjustColor(color, USettings::BrigthnessLevel, 0, false, 255); }

void SetPrimitives(UPlatScreen::TPlatScreen* outline, UPlatScreen::TPlatScreen* filled) {
    gOutline = outline;
    gFilled = filled;
}

UPlatScreen::TPlatScreen* BoundScreen() { return gFilled ? gFilled : gOutline; }

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    if (gOutline) gOutline->DrawLine(x1, y1, x2, y2, Brightened(color));
}

void DrawRect(int32_t x, int32_t y, int32_t width, bool filled, uint32_t color, int32_t height) {
    if (filled) {
        if (gFilled) gFilled->FillRect(x, y, width, height, Brightened(color));
    } else if (gOutline) {
        gOutline->OutlineRect(x, y, width, height, Brightened(color));
    }
}

void DrawTexturedTriangles(const TTriangles& triangles, uint32_t color, float du, float dv, float u0, float v0,
                           const UPlatScreen::TPlatTexture* texture) {
    UPlatScreen::TPlatScreen* screen = BoundScreen();
    if (!screen || triangles.Count() == 0) return;
    const uint32_t c = Brightened(color);
    const float su = du != 0 ? 1.0f / du : 0.0f, sv = dv != 0 ? 1.0f / dv : 0.0f;
    std::vector<UPlatScreen::TTriVertex> corners;
    corners.reserve(size_t(triangles.Count()) * 3);
    for (int32_t i = 0; i < triangles.Count(); ++i) {
        const TTriangle& t = *triangles.Get(i);
        for (const auto& [x, y] : {std::pair{t.X1, t.Y1}, std::pair{t.X2, t.Y2}, std::pair{t.X3, t.Y3}})
            corners.push_back({x, y, (x - u0) * su, (y - v0) * sv, c});
    }
    screen->DrawTriangles(texture, corners.data(), corners.size());
}

std::unique_ptr<UPlatScreen::TPlatTexture> MakeImageItem(const std::string& path, std::string& error) {
    std::string extension;
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return UPlatScreen::TPlatTexture::FromFile(path, error, extension == ".BMP");
}

} // namespace UDrawHelpers
