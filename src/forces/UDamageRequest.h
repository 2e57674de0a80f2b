// The damage a stack is asked to absorb (combat, bombardment, sieges,
// weather, forced marches): how many hits, in what chunks, how far down an
// element may be worn, and the options that steer where the hits fall.
#pragma once

#include <cstdint>

struct TDamageRequest {
    int32_t Amount = 0;       // hits asked; on return the part not dealt
    int32_t HitsPerPick = 1;  // hits dealt to the unit of each pick
    int32_t HitsFloor = 0;    // percent of an element's max hits below which it takes no hit
    int32_t HitsDone = 0;     // output: hits actually removed
    uint8_t Attrition = 0;    // hits fall through the elements' weather exposure
    uint8_t SpareLeaders = 0; // stop when only lone leaders remain, never pick leaders
    uint8_t Protection = 0;   // prefer units of sub-type 4 and scale by their protection
};

namespace UDamageRequest {

// Resets the request: amount 0, one hit per pick, floor, hits done and
// options 0.
void InitDamageRequest(TDamageRequest& request);

} // namespace UDamageRequest
