// What the element value files share: rounding, the experience term, the
// slot of a theater commander by domain and the guard every value runs in.
#pragma once

#include "core/UProfiler.h"
#include "forces/USubUnit.h"

#include <cmath>
#include <cstdint>

namespace USubUnitValues {

// To the nearest integer, halves to even.
inline int32_t Round(double x) {
    return int32_t(std::nearbyint(x));
}

// The percentage of a value, rounded as above: round(value x percent / 100).
inline int32_t RoundPercent(int32_t value, int32_t percent) {
    return Round(double(value) * percent / 100.0);
}

// The experience term of a value: round(level x setting / 100).
inline int32_t ExpTerm(int32_t level, int32_t setting) {
    return Round(double(level) * setting / 100.0);
}

// The first slot for a land element, the second for a naval one, the third
// for an air element.
inline int32_t SlotByDomain(const TSubUnit& su, int32_t land, int32_t naval, int32_t air) {
    switch (su.GetDomain()) {
    case 0: return land;
    case 2: return naval;
    default: return air;
    }
}

// Runs the value's body; an exception is logged with the element's UID and
// name and gives the neutral value.
template <typename T, typename F>
T Guarded(const char* label, const TSubUnit& su, T neutral, F&& body) {
    T result = neutral;
    UProfiler::GuardedCall(
        label, [&] { result = body(); }, 2, [&] { return TLogValues{"SU Infos:", su.UID, su.Name}; });
    return result;
}

} // namespace USubUnitValues
