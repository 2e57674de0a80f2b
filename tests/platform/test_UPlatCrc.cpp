// The CRC-32 that checks unpacked zip members gives zlib's crc32 for every
// length, alignment and starting value, and chained calls give the checksum
// of the whole.
#include "platform/UPlatCrc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Bytes from a fixed linear congruential sequence.
std::vector<unsigned char> NoiseBytes(size_t count, uint32_t seed) {
    std::vector<unsigned char> bytes(count);
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

} // namespace

TEST(PlatCrc, AgreesWithZlibAtEveryLengthAlignmentAndStart) {
    const std::vector<unsigned char> noise = NoiseBytes(300000, 7);
    const std::vector<unsigned char> ones(300000, 0xFF), zeros(300000, 0);
    const size_t lengths[] = {0,  1,  2,   15,  16,  17,  31,  48,   63,   64,    65,     79,
                              80, 81, 127, 128, 129, 255, 256, 1000, 4095, 65543, 262144, 299990};
    for (const auto* data : {&noise, &ones, &zeros})
        for (const size_t length : lengths)
            for (size_t offset = 0; offset < 8; ++offset) {
                const unsigned char* at = data->data() + offset;
                for (const uint32_t start : {0u, 0xFFFFFFFFu, 0x1234ABCDu})
                    EXPECT_EQ(UPlatCrc::Crc32(start, at, length), uint32_t(crc32_z(start, at, length)))
                        << "length " << length << " offset " << offset << " start " << start;
            }
}

TEST(PlatCrc, ChainedCallsGiveTheChecksumOfTheWhole) {
    const std::vector<unsigned char> noise = NoiseBytes(200003, 11);
    const uint32_t whole = uint32_t(crc32_z(0, noise.data(), noise.size()));
    // Split in two at every kind of place.
    for (const size_t split : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(63), size_t(64),
                               size_t(65), size_t(100001), noise.size() - 64, noise.size() - 1, noise.size()})
        EXPECT_EQ(UPlatCrc::Crc32(UPlatCrc::Crc32(0, noise.data(), split), noise.data() + split,
                                  noise.size() - split),
                  whole)
            << "split " << split;
    // Many pieces of irregular lengths, short and long.
    uint32_t crc = 0;
    size_t at = 0;
    for (size_t piece = 1; at < noise.size(); piece = piece * 3 % 9973 + 1) {
        const size_t length = std::min(piece, noise.size() - at);
        crc = UPlatCrc::Crc32(crc, noise.data() + at, length);
        at += length;
    }
    EXPECT_EQ(crc, whole);
}
