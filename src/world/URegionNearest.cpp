// The nearest of a faction's regions where its displaced stacks may go.
#include "world/URegion.h"

#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"

TRegion* TRegion::FindNearestRegion(int32_t kind, const TIntList& regions) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TFaction* faction = GetFaction();
    if (!defs || !faction) return nullptr;
    const bool naval = kind == UGroup::NavalKind;
    if (naval && !defs->IsCoastal(UID)) return nullptr;
    TRegion* nearest = nullptr;
    int32_t best = 0;
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t region = regions.GetValue(i);
        TRegion* record = faction->GetRegions().Find(region);
        if (!record || record->IsBesieged(false, false)) continue;
        // Contested: the friendly control there is down to the contested level.
        if (record->GetFriendlyControl() <= USettings::ctlContested) continue;
        if (naval && !record->GetHarbor()) continue;
        const int32_t distance = defs->CalcDistance(UID, region, false);
        if (!nearest || distance <= best) {
            nearest = record;
            best = distance;
        }
    }
    return nearest;
}
