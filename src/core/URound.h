// Rounding to the nearest integer with halves going to the even neighbour
// (the default rounding mode), as the economy and supply rules count.
#pragma once

#include <cmath>
#include <cstdint>

namespace URound {

inline int32_t NearestEven(double value) {
    return int32_t(std::nearbyint(value));
}

} // namespace URound
