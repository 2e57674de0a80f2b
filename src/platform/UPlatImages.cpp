#include "platform/UPlatImages.h"

#include "platform/UPlatFiles.h"

#include <cstdint>
#include <cstdlib>

namespace UPlatImages {

namespace {

uint32_t BigEndian32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 |
           uint32_t(uint8_t(d[at + 2])) << 8 | uint32_t(uint8_t(d[at + 3]));
}

uint32_t LittleEndian32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 | uint32_t(uint8_t(d[at + 2])) << 16 |
           uint32_t(uint8_t(d[at + 3])) << 24;
}

uint16_t LittleEndian16(const std::string& d, size_t at) {
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

} // namespace

bool PictureSize(const std::string& path, int32_t& width, int32_t& height) {
    width = height = 0;
    std::string head;
    if (!UPlatFiles::ReadFileHead(path, 26, head)) return false;
    int64_t w = 0, h = 0;
    if (head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0 &&
        head.compare(12, 4, "IHDR") == 0) {
        // PNG: the signature, then the IHDR chunk with width and height (big-endian).
        w = BigEndian32(head, 16);
        h = BigEndian32(head, 20);
    } else if (head.size() >= 26 && head[0] == 'B' && head[1] == 'M') {
        // BMP: the file header (14 bytes), then the size of the info header:
        // 12 for the old header of 16-bit values, else 32-bit values (a
        // negative height is a top-down picture).
        if (LittleEndian32(head, 14) == 12) {
            w = LittleEndian16(head, 18);
            h = LittleEndian16(head, 20);
        } else {
            w = int32_t(LittleEndian32(head, 18));
            h = std::llabs(int64_t(int32_t(LittleEndian32(head, 22))));
        }
    }
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

} // namespace UPlatImages
