// The entrenchment phase's arithmetic that a region's weather and terrain
// decide (the phase itself is THost::UpdateEntrenchments).
#pragma once

#include <cstdint>

namespace UEntrenchments {

// New entrenchment points gathered in a region, less what the weather of
// that harshness takes (5 % at harshness 1, 2 % otherwise) and then, on a
// terrain of another UID than 0, 5, 29 and 32, a further 5 %; each loss is
// the nearest integer, a half going to the even neighbour.
int32_t GatheredPoints(int32_t points, int32_t harshness, int32_t terrainUID);

} // namespace UEntrenchments
