// Picture file headers for tests: just enough bytes for a reader of sizes.
#pragma once

#include <cstdint>
#include <string>

namespace Pictures {

inline std::string BigEndian(uint32_t v) {
    return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}
inline std::string LittleEndian(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}
// The signature and the IHDR chunk of a PNG picture.
inline std::string Png(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) +
           BigEndian(height) + std::string("\x08\x06\0\0\0", 5);
}
// The file header and a 40-byte info header of a BMP picture.
inline std::string Bmp(int32_t width, int32_t height) {
    return std::string("BM") + std::string(12, '\0') + LittleEndian(40) + LittleEndian(uint32_t(width)) +
           LittleEndian(uint32_t(height)) + std::string(28, '\0');
}

} // namespace Pictures
