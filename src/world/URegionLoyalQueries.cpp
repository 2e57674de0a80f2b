// The regions of the map that hold victory points, and a faction drawn by
// the loyalty its people show it in a region.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "factions/UFaction.h"

int32_t TRegionCmns::GetVPRegionsOnMap(TIntList* list) const {
    if (!list) {
        UProfiler::WriteLog({"TRegionCmns.GetVPRegionsOnMap", "uninitialized List"}, 3);
        return 0;
    }
    list->Clear();
    int32_t total = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const TRegionCmn* common = Get(i);
        if (common->VP <= 0) continue;
        list->AddValue(common->UID);
        total += common->VP;
    }
    return total;
}

TFaction* TRegionCmns::PickRandomFactionByLoyalty(int32_t regionUID, int32_t excludedUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TRandomPntBag bag;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (!infos->Faction || infos->Faction->UID == excludedUID) continue;
        bag.Add(infos->Faction, infos->Loyalty, false);
    }
    return static_cast<TFaction*>(bag.Draw(false, false));
}
