// How many units of a faction in a region use general supply.
#include "world/URegionCommon.h"

#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"

// Counts single units, not stacks, and only those whose usage of kind 0, general supply, is above
// zero.
int32_t TRegionCmn::CountSupplyUsingUnits(int32_t factionUID) const {
    int32_t count = 0;
    for (int32_t g = 0; g < Groups.Count(); ++g) {
        const TGroup* group = Groups.Get(g);
        if (group->FactionUID != factionUID) continue;
        for (int32_t u = 0; u < group->Count(); ++u)
            if (group->GetUnit(u)->GetTotalSupUsage(0) > 0) ++count;
    }
    return count;
}

int32_t TRegionInfos::GetSupplyUnitsCount() {
    // -1 marks the count as not computed. A missing Common or Faction is stored as 0 too, so
    // filling them in later does not trigger a new count.
    if (SupplyUnits == -1) SupplyUnits = Common && Faction ? Common->CountSupplyUsingUnits(Faction->UID) : 0;
    return SupplyUnits;
}

int32_t TRegionCmns::GetSupplyUnitsCount(int32_t regionUID, const TFaction* faction) const {
    TRegionInfos* infos = GetRegionInfos(regionUID, faction);
    return infos ? infos->GetSupplyUnitsCount() : 0;
}
