#include "platform/UPlatCrc.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ENGINE_CRC_FOLDING 1
#endif

namespace UPlatCrc {

namespace {

// Data shorter than this go to zlib: the folding below needs one block of
// 64 bytes to start from, and its set-up outweighs the gain on a few bytes.
constexpr size_t FoldMinimum = 64;

#if ENGINE_CRC_FOLDING
#define FOLD_TARGET __attribute__((target("sse4.1,pclmul")))

FOLD_TARGET inline __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a * x^k folded onto b: the low and high halves of a multiplied by the two
// constants in k and added to b.
FOLD_TARGET inline __m128i Fold(__m128i a, __m128i k, __m128i b) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)),
                         b);
}

// The CRC register (inverted, as within zlib) carried over `length` bytes,
// a multiple of 16 of at least 64. The data are folded 64 bytes at a time
// into four 128-bit lanes, the lanes into one, and the last 128 bits reduced
// to 32 (Barrett reduction). The constants are powers of x modulo the
// reflected CRC-32 polynomial (for folding by 64 bytes, by 16 bytes and for
// the last 64 bits), then the polynomial itself and its Barrett factor.
FOLD_TARGET uint32_t FoldRegister(uint32_t reg, const unsigned char* data, size_t length) {
    const __m128i by64 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i last64 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i x1 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(int(reg)));
    __m128i x2 = Load(data + 16), x3 = Load(data + 32), x4 = Load(data + 48);
    data += 64;
    length -= 64;
    while (length >= 64) {
        x1 = Fold(x1, by64, Load(data));
        x2 = Fold(x2, by64, Load(data + 16));
        x3 = Fold(x3, by64, Load(data + 32));
        x4 = Fold(x4, by64, Load(data + 48));
        data += 64;
        length -= 64;
    }
    x1 = Fold(x1, by16, x2);
    x1 = Fold(x1, by16, x3);
    x1 = Fold(x1, by16, x4);
    while (length >= 16) {
        x1 = Fold(x1, by16, Load(data));
        data += 16;
        length -= 16;
    }
    // 128 bits to 64, then to the 32-bit remainder.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by16, 0x10));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), last64, 0x00));
    __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, q), 1));
}

#undef FOLD_TARGET

bool CanFold() {
    static const bool can = __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("pclmul");
    return can;
}
#else
// Other processors take zlib's checksum throughout.
bool CanFold() {
    return false;
}

uint32_t FoldRegister(uint32_t reg, const unsigned char*, size_t) {
    return reg;
}
#endif

} // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (length >= FoldMinimum && CanFold()) {
        const size_t folded = length & ~size_t(15);
        crc = ~FoldRegister(~crc, bytes, folded);
        bytes += folded;
        length -= folded;
    }
    return uint32_t(crc32_z(crc, bytes, length));
}

} // namespace UPlatCrc
