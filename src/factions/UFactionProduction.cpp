// What a faction's regions may produce: which regions are its objectives and
// at what percentage production runs under the commerce blockade.
#include "factions/UFaction.h"

#include <cmath>

bool TFaction::IsObjectiveRgn(int32_t regionUID) const {
    return Objectives.HasKey(regionUID);
}

int32_t TFaction::GetBlockadeProdFactor() const {
    return int32_t(std::nearbyint(100.0 - 50.0 * double(BlockadePerc) / 100.0));
}
