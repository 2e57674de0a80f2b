// Facts about picture files that need no decoding.
#pragma once

#include <cstdint>
#include <string>

namespace UPlatImages {

// Width and height in pixels of a PNG or BMP picture, read from its header;
// false (both 0) when the file is missing, too short or neither.
bool PictureSize(const std::string& path, int32_t& width, int32_t& height);

} // namespace UPlatImages
