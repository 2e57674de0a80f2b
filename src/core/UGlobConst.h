// Constant tables shared by several subsystems.
#pragma once

#include <cstdint>
#include <string>

namespace UGlobConst {

// The names of the fire ranges, from the closest (0) to the longest (3).
constexpr int32_t FireRangeCount = 4;
extern const std::string FireRangeNames[FireRangeCount];

} // namespace UGlobConst
