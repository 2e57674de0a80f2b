// The value of a faction's objective regions.
#include "factions/UFaction.h"

int32_t TFaction::GetObjectiveValue(int32_t regionUID) const {
    const int32_t value = Objectives.GetValue(regionUID);
    const int32_t capital = Capitals.GetValue(regionUID);
    if (value != 0 && capital != 0) return value * capital;
    return value;
}
