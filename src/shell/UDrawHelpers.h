// The drawing routines the renderer and the media librarian share: the
// brightness adjustment of colours, lines, rectangles, textured triangle
// lists and the making of a picture's texture. Everything drawn through them
// goes to the screen bound by SetPrimitives and is adjusted by the setting
// BrigthnessLevel.
#pragma once

#include "platform/UPlatScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TTriangles;

namespace UDrawHelpers {

// Red, green and blue each become channel + amount (additive) or
// channel x (100 + amount) / 100, clamped to [min, max]; alpha is kept. An
// amount of 0 leaves the colour as it is.
uint32_t AdjustColor(uint32_t color, int32_t amount, int32_t min, bool additive, int32_t max);
// The colour as the brightness setting shows it.
uint32_t Brightened(uint32_t color);

// Binds the screen that draws outlines and the one that draws filled shapes
// (the same screen here); lines and rectangles draw nothing before.
void SetPrimitives(UPlatScreen::TPlatScreen* outline, UPlatScreen::TPlatScreen* filled);
UPlatScreen::TPlatScreen* BoundScreen();

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawRect(int32_t x, int32_t y, int32_t width, bool filled, uint32_t color, int32_t height);
// Three corners a triangle, each with the colour and the texture
// coordinates u = (x - u0) / du, v = (y - v0) / dv; without a texture in
// the colour only.
void DrawTexturedTriangles(const TTriangles& triangles, uint32_t color, float du, float dv, float u0, float v0,
                           const UPlatScreen::TPlatTexture* texture);
// A pie of the radius around (cx, cy): each sector (colour word, share
// of the full circle) a fan of triangles from the centre, about
// trianglesPerCircle a full circle and at least one a sector, in its colour;
// the point at fraction f of the circle lies at (cx - r cos 2 pi f,
// cy - r sin 2 pi f). The sector boundaries and the rim are then drawn
// edgeWidth pixels wide in the edge colour (none for 0).
void DrawPieChart(float cx, float cy, float radius, int32_t trianglesPerCircle, int32_t edgeWidth,
                  uint32_t edgeColor, const std::vector<std::pair<uint32_t, double>>& sectors);
// The texture of a picture file: a ".BMP" file (extension in any case) is
// kept with 5 bits a colour and 1 of alpha, any other in full colour;
// magenta is transparent. Nothing (the reason in error) when it cannot be made.
std::unique_ptr<UPlatScreen::TPlatTexture> MakeImageItem(const std::string& path, std::string& error);

} // namespace UDrawHelpers
