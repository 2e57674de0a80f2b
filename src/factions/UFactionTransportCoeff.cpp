// The production coefficients of the transport levels of a faction.
#include "factions/UFaction.h"

#include "settings/USettings.h"

#include <array>

namespace {

struct TLevelCoeff {
    int32_t Modifier;
    const int32_t* Setting;
};

// By transport level: none, track, road, railroad, double railroad, major road.
const std::array<TLevelCoeff, 6> LevelCoeffs = {{
    {168, &USettings::trsProdCoeffNone},
    {169, &USettings::trsProdCoeffTrack},
    {170, &USettings::trsProdCoeffRoad},
    {172, &USettings::trsProdCoeffRailRoad},
    {173, &USettings::trsProdCoeffDRailRoad},
    {171, &USettings::trsProdCoeffMajorRoad},
}};

} // namespace

int32_t TFaction::GetTransportProdCoeff(int32_t level) const {
    if (level < 0 || level >= int32_t(LevelCoeffs.size())) return 0;
    const TLevelCoeff& coeff = LevelCoeffs[size_t(level)];
    const int32_t modifier = FM_GetFacModValue(coeff.Modifier, -1);
    return modifier != 0 ? modifier : *coeff.Setting;
}
