// The world root's map coordinates: where the map draws a region's stacks,
// fleets and indicators for a faction, chosen among the display points of
// the region definition by the coordinate-slot settings.
#include "turn/UGameSim.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>

using namespace USettings;

namespace {

constexpr int32_t PurposeLand = 0;
constexpr int32_t PurposeFleet = 2;
// The shift setting that asks for labels centred on their point.
constexpr int32_t CentredLabels = -999;
// The map sub-state the slots are chosen for. The game-state handler tells
// it once the shell keeps the displayed states; until then no sub-state is
// shown (0), which every slot rule accepts.
constexpr int32_t NoSubState = 0;

} // namespace

void TGameSim::GetCoo(TFaction* faction, int32_t regionUID, int32_t purpose, int32_t& x, int32_t& y) {
    // No region, no map look-up: the position stays unset.
    if (regionUID == -1) {
        x = y = -1;
        return;
    }
    UProfiler::GuardedCall(
        "TGameSim.GetCoo",
        [&] {
            const TRegionDef* def = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(regionUID) : nullptr;
            if (!def) return;
            x = def->XC;
            y = def->YC;
            if (!faction) return;
            TRegion* record = faction->GetRegions().Fetch(regionUID, true);
            if (!record) {
                UProfiler::WriteLog({"TGameSim.GetCoo", "Region not found", regionUID}, 3);
                return;
            }
            const int32_t last = def->DisplayCoos.Count() - 1;
            const int32_t slot = GetCooSlot(faction, record, purpose, NoSubState);
            if (purpose != PurposeLand && purpose != PurposeFleet) {
                if (slot >= 0 && slot <= last) {
                    x = def->DisplayCoos.Get(slot)->X;
                    y = def->DisplayCoos.Get(slot)->Y;
                }
                return;
            }
            if (slot == -1)
                UProfiler::WriteLog(
                    {"TGameSim.GetCoo", "Coordinate not found for region", regionUID, "Indic #", purpose}, 2);
            else if (last >= 0) {
                const TCoo* point = def->DisplayCoos.Get(std::min(slot, last));
                x = point->X;
                y = point->Y;
            }
            const bool fleet = purpose == PurposeFleet;
            if (ino2DArmyShiftX != CentredLabels) {
                if (fleet) {
                    x += Use3D ? ino3DFleetShiftX : ino2DFleetShiftX;
                    y += Use3D ? ino3DFleetShiftY : ino2DFleetShiftY;
                } else {
                    x += Use3D ? ino3DArmyShiftX : ino2DArmyShiftX;
                    y += Use3D ? ino3DArmyShiftY : ino2DArmyShiftY;
                }
            } else {
                x -= (fleet ? FleetLabelW : ArmyLabelW) / 2;
                y -= (fleet ? FleetLabelH : ArmyLabelH) / 2;
            }
        },
        FullDebug ? 2 : 0);
}

int32_t TGameSim::GetCooSlot(TFaction* faction, TRegion* region, int32_t purpose, int32_t subState) const {
    if (subState != 0 && (subState < 2 || subState > 7)) return -1;
    if (purpose != PurposeLand && purpose != PurposeFleet) return GetIndicatorCooSlot(purpose);
    const bool land = URegionDefs::RegionDefs && region && URegionDefs::RegionDefs->IsLandRegion(region->UID);
    if (purpose == PurposeFleet && land) return riHarbor;
    if (land) {
        const TFaction* controller = FRegionCmns && region ? FRegionCmns->GetController(region->UID) : nullptr;
        return !controller || controller == faction || controller->IsAllyOf(faction) ? riCityscape : riEnemyForce;
    }
    return faction && faction == CurrentFaction ? riCityscape : riEnemyForce;
}

int32_t TGameSim::GetIndicatorCooSlot(int32_t purpose) {
    switch (purpose) {
    case 5: return riCityscape;
    case 7: return riCountryscape;
    case 8: return riPillage;
    case 9: return riMiniFlag;
    case 10: return riSiege;
    case 11: return riRail;
    case 12: return riRD;
    case 13: return riResource;
    case 14: return riBlockade;
    case 15: return riPopulation;
    case 16: return riAirfield;
    case 17: return riMapAlea;
    case 18: return riWaypoint;
    default: return riHarbor;
    }
}
