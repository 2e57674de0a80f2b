// Reading one pixel of a picture's texture, for picking.
#pragma once

#include "platform/UPlatScreen.h"

#include <cstdint>

namespace UTexturePixel {

// The colour word of the pixel (red lowest, alpha highest) of a texture in
// full colour; of a texture kept with 5 bits a colour, red, green and blue
// read 0 and only alpha is given. 0 outside the picture.
uint32_t ReadPixel(const UPlatScreen::TPlatTexture& texture, int32_t x, int32_t y);

} // namespace UTexturePixel
