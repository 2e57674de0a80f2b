/*
 * Turns lines, rectangles, triangle lists and pies into calls on a bound screen, passing each
 * colour through the brightness setting on the way. The two screen pointers kept here are the
 * shared state: outlines and lines use one, filled rectangles the other, and triangle lists the
 * one BoundScreen picks. Until a screen is bound the drawing routines return without drawing.
 * Making a texture from a file uses none of this state.
 */
#include "shell/UDrawHelpers.h"

#include "core/UGeometry.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace UDrawHelpers {

namespace {

// Neither screen is owned here, so both pointers must be rebound or set to null before their
// screen is destroyed.
UPlatScreen::TPlatScreen* gOutline = nullptr;
UPlatScreen::TPlatScreen* gFilled = nullptr;

} // namespace

uint32_t AdjustColor(uint32_t color, int32_t amount, int32_t min, bool additive, int32_t max) {
    // An amount of 0 returns before the clamp, so min and max have no effect then.
    if (amount == 0) return color;
    uint32_t out = color & 0xFF000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t channel = int32_t((color >> shift) & 0xFFu);
        // The percentage form uses integer division: with amount 20 a channel of 200 becomes 240,
        // and 250 becomes 300, which a max of 255 cuts to 255.
        int32_t value = additive ? channel + amount : channel * (100 + amount) / 100;
        // std::clamp needs its lower bound not above the upper one; std::max keeps that true when
        // min exceeds max, and min then wins.
        value = std::clamp(value, min, std::max(min, max));
        out |= (uint32_t(value) & 0xFFu) << shift;
    }
    return out;
}

// The drawing routines call this themselves, so they take unadjusted colours; one adjusted
// beforehand would be changed twice.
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
    // A step of 0 gives a scale of 0, which pins that texture coordinate to 0 instead of dividing
    // by zero. With u0 = 100 and du = 64, x = 132 gives u = 0.5.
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

void DrawPieChart(float cx, float cy, float radius, int32_t trianglesPerCircle, int32_t edgeWidth,
                  uint32_t edgeColor, const std::vector<std::pair<uint32_t, double>>& sectors) {
    UPlatScreen::TPlatScreen* screen = BoundScreen();
    if (!screen || radius <= 0 || sectors.empty()) return;
    const double turn = 2 * std::numbers::pi;
    // Fraction 0 lies at (cx - r, cy) and 0.25 at (cx, cy - r).
    auto rim = [&](double f, float r) {
        return std::pair{float(cx - r * std::cos(turn * f)), float(cy - r * std::sin(turn * f))};
    };
    const int32_t perCircle = std::max(trianglesPerCircle, 1);
    std::vector<UPlatScreen::TTriVertex> corners;
    std::vector<double> boundaries;
    double start = 0;
    for (const auto& [colour, share] : sectors) {
        // Negative shares count as 0 and the running end stops at 1: shares 0.7 and 0.5 cover 0 to
        // 0.7 and 0.7 to 1. Sectors left empty add neither triangles nor a boundary.
        const double end = std::min(start + std::max(share, 0.0), 1.0);
        if (end <= start) continue;
        const uint32_t c = Brightened(colour);
        // With 36 triangles a circle, a share of 0.25 gets 9; a share of 0.01 rounds to 0 and is
        // raised to 1 so that it still shows.
        const int32_t steps = std::max(1, int32_t(std::lround((end - start) * perCircle)));
        for (int32_t k = 0; k < steps; ++k) {
            const auto [x1, y1] = rim(start + (end - start) * k / steps, radius);
            const auto [x2, y2] = rim(start + (end - start) * (k + 1) / steps, radius);
            corners.push_back({cx, cy, 0, 0, c});
            corners.push_back({x1, y1, 0, 0, c});
            corners.push_back({x2, y2, 0, 0, c});
        }
        boundaries.push_back(start);
        start = end;
    }
    // The sectors are submitted before the edges so that the edges lie on top; the array is then
    // reused.
    if (!corners.empty()) screen->DrawTriangles(nullptr, corners.data(), corners.size());
    if (edgeWidth <= 0 || corners.empty()) return;
    // The edges: each boundary a band from the centre to the rim, the rim a
    // ring edgeWidth wide just inside the pie's edge.
    corners.clear();
    const uint32_t e = Brightened(edgeColor);
    const float half = float(edgeWidth) / 2;
    // Splits a quad along its diagonal a to c, so the corners must be given in order around its
    // outline.
    auto quad = [&](std::pair<float, float> a, std::pair<float, float> b, std::pair<float, float> c,
                    std::pair<float, float> d) {
        for (const auto& p : {a, b, c, a, c, d}) corners.push_back({p.first, p.second, 0, 0, e});
    };
    // When the shares add up to less than 1, the last sector's end needs its own edge; at 1 it
    // would fall on the boundary at 0.
    if (start < 1.0) boundaries.push_back(start);
    for (double f : boundaries) {
        // Across the radius at fraction f.
        const float nx = float(std::sin(turn * f)) * half, ny = float(-std::cos(turn * f)) * half;
        const auto [ex, ey] = rim(f, radius);
        quad({cx - nx, cy - ny}, {cx + nx, cy + ny}, {ex + nx, ey + ny}, {ex - nx, ey - ny});
    }
    // An edge wider than the radius fills the disc to its centre instead of giving a negative
    // inner radius.
    const float inner = std::max(radius - float(edgeWidth), 0.0f);
    const int32_t ring = std::max(perCircle, 8);
    for (int32_t k = 0; k < ring; ++k) {
        const double f1 = double(k) / ring, f2 = double(k + 1) / ring;
        quad(rim(f1, inner), rim(f1, radius), rim(f2, radius), rim(f2, inner));
    }
    screen->DrawTriangles(nullptr, corners.data(), corners.size());
}

std::unique_ptr<UPlatScreen::TPlatTexture> MakeImageItem(const std::string& path, std::string& error) {
    std::string extension;
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) extension = path.substr(dot);
    // Only ASCII letters are raised, so the comparison does not depend on the locale.
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return UPlatScreen::TPlatTexture::FromFile(path, error, extension == ".BMP");
}

} // namespace UDrawHelpers
