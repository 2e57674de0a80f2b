/*
 * Holds the one shared pointer to the texture source, null at start.
 */
#include "database/URegionTexture.h"

namespace URegionTexture {

TRegionTextureSource* Source = nullptr;

} // namespace URegionTexture
