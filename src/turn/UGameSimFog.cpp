// The fog of war of the watching player over a region, as the map and the
// battle presentation ask it.
#include "turn/UGameSim.h"

#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "world/URegionCommon.h"

namespace UGameSimFog {

constexpr int32_t ClosedBlockState = 2;
constexpr int32_t LandKind = 0, NavalKind = 2;

} // namespace UGameSimFog

bool TGameSim::IsRegionFogged(int32_t regionUID) {
    using namespace UGameSimFog;
    if (!USettings::FoWActivated || USettings::EditorMode) return false;
    if (!CurrentFaction) return true;
    TRegionCmn* common = RegionCmns() ? RegionCmns()->Get(regionUID) : nullptr;
    if (!common) return true;
    if (common->BlockState == ClosedBlockState) return true;
    if (common->FogCache == -1) {
        const bool land = URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(regionUID);
        common->FogCache =
            RegionCmns()->GetDetectionLevel(regionUID, CurrentFaction, land ? LandKind : NavalKind) == 0 ? 1 : 0;
    }
    return common->FogCache == 1;
}
