// What a region is worth to whoever holds it: its structures, victory
// points, the owner's objective value, development, transport level and
// population. Redeployment and structure placement weigh regions by it.
#include "world/URegionCommon.h"

#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "world/UStructures.h"

#include <algorithm>

namespace {

// The worth of a TransportLvl code.
int32_t TransportWorth(int32_t level) {
    switch (level) {
    case 1: return 3;
    case 2: return 6;
    case 3:
    case 131: return 18;
    case 4:
    case 132: return 27;
    case 5: return 9;
    default: return 0;
    }
}

} // namespace

int32_t TRegionCmns::CalcRegionValue(int32_t regionUID) const {
    TRegionCmn* common = Fetch(regionUID);
    if (!common) return 0;
    int32_t value = 0;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStructure* structure = common->Structures.Get(i);
        const TStrucDef* def = structure->GetDef();
        value += std::max(2, def ? def->VPGainOnStcBuilt : 0) * structure->Level / 2;
    }
    value += common->VP * 10;
    if (common->Owner) value += common->Owner->GetObjectiveValue(regionUID);
    value += common->GetDevelopment() / 5;
    value += TransportWorth(common->TransportLvl);
    value += common->GetPopulation() / 50;
    return value;
}
