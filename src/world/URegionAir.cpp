// Where a faction's aircraft may fly from, and how many missions a flight
// toward a region costs.
#include "world/URegion.h"

#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "turn/UGameSim.h"
#include "world/UWeather.h"

namespace {

constexpr const char* AirbaseAbility = "*Airbase*";

} // namespace

bool TRegion::HasAirbase() const {
    bool base = false;
    for (int32_t i = 0; i < FGroups.Count() && !base; ++i) base = FGroups.Get(i)->HasAbility(AirbaseAbility);
    if (!base) return false;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const bool land = defs && defs->IsRegion(UID) && defs->IsLandRegion(UID);
    return !land || HasStructures();
}

int32_t TRegion::GetStepCost(int32_t targetRegionUID) const {
    if (targetRegionUID == UID) return 1;
    const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
    return weather && weather->GetAirMissionPerc(targetRegionUID) < 100 ? 3 : 2;
}
