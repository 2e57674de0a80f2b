/*
 * Reads one texel through PixelAt and keeps only its alpha byte for Packed16 textures.
 */
#include "shell/UTexturePixel.h"

namespace UTexturePixel {

uint32_t ReadPixel(const UPlatScreen::TPlatTexture& texture, int32_t x, int32_t y) {
    const uint32_t word = texture.PixelAt(x, y);
    return texture.Packed16() ? (word & 0xFF000000u) : word;
}

} // namespace UTexturePixel
