// CRC-32 (the checksum of zip members, as zlib's crc32 computes it), taken
// with carry-less multiplication where the processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace UPlatCrc {

// The CRC-32 of `length` bytes at `data`, continued from `crc` (0 to
// start): the value of zlib's crc32(crc, data, length), so that chained
// calls over the parts of a text give the checksum of the whole text.
uint32_t Crc32(uint32_t crc, const void* data, size_t length);

} // namespace UPlatCrc
