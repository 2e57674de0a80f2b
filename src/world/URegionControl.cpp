// Control, loyalty and colonial questions the region commons answer from
// the presence records of a region: a faction's Control, the factions in
// control, the second most loyal faction, loyalty points and statistics of
// an area, and who holds the best colonial penetration.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>
#include <climits>

namespace {

// The presence record of the highest colonial penetration above 0 whose
// faction is not the one left out, the first on ties; nothing when none.
const TRegionInfos* BestColPenInfos(const TRegionCmn* common, const TFaction* excluded) {
    if (!common) return nullptr;
    const TRegionInfos* best = nullptr;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        // Passing null as the excluded faction leaves out the records that have no faction,
        // instead of leaving out nobody.
        if (infos->Faction == excluded) continue;
        // The bar starts at 0, so a penetration of 0 never wins, and the strict comparison keeps
        // the earlier record on a tie: 30, 45, 45 yields the second record.
        if (infos->ColonialPenetration > (best ? best->ColonialPenetration : 0)) best = infos;
    }
    return best;
}

} // namespace

// A result of 0 can mean either that the faction has no record in the region or that its record
// holds no Control.
int32_t TRegionCmns::GetControlValue(int32_t regionUID, const TFaction* faction) const {
    const TRegionInfos* infos = GetRegionInfos(regionUID, faction);
    return infos ? infos->Control : 0;
}

// The member pointer picks which value of the records is tested and summed, so the loop is not
// tied to Control. The total covers just the listed factions: values 40, 0 and 25 list two
// factions and return 65.
int32_t TRegionCmns::ListPresenceAbove0(const char* operation, int32_t regionUID,
                                        int32_t TRegionInfos::*field, std::vector<TFaction*>* list) const {
    if (!list) {
        UProfiler::WriteLog({operation, "List is not initialized"}, 3);
        return 0;
    }
    // Clearing comes before the region lookup, so an unknown region gives an empty list and not
    // the caller's earlier contents.
    list->clear();
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (!infos->Faction || infos->*field <= 0) continue;
        list->push_back(infos->Faction);
        total += infos->*field;
    }
    return total;
}

int32_t TRegionCmns::GetControlList(int32_t regionUID, std::vector<TFaction*>* list) const {
    return ListPresenceAbove0("TRegionCmns.GetControlList", regionUID, &TRegionInfos::Control, list);
}

// The result lies strictly between 0 and the top loyalty. With loyalties 60, 60, 45 and 30 the
// faction at 45 is returned, and if the top loyalty is 0 there is no second.
TFaction* TRegionCmns::GetSecondMostLoyalFaction(int32_t regionUID, int32_t factionUID) const {
    const TFaction* top = GetMostLoyalFaction(regionUID, factionUID);
    if (!top) return nullptr;
    const TRegionCmn* common = Get(regionUID);
    const TRegionInfos* topInfos = GetRegionInfos(regionUID, top);
    const int32_t topLoyalty = topInfos ? topInfos->Loyalty : 0;
    TFaction* second = nullptr;
    int32_t secondLoyalty = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (!infos->Faction || infos->Faction == top) continue;
        // A factionUID of -1 lifts the filter; with any other value just the enemies of that
        // faction compete.
        if (factionUID != -1 && !infos->Faction->IsEnemyOfUID(factionUID)) continue;
        // A record as loyal as the top one is no second.
        if (infos->Loyalty >= topLoyalty || infos->Loyalty <= secondLoyalty) continue;
        second = infos->Faction;
        secondLoyalty = infos->Loyalty;
    }
    return second;
}

// Both sums are reset only after the setting and the area have passed their checks; before that
// the caller's values stay as they were.
void TRegionCmns::GetLoyaltyPoints(int32_t areaUID, int32_t& loyal, int32_t& disloyal) const {
    if (!USettings::rulSimpleLoyalty) {
        UProfiler::WriteLog({"TRegionCmns.GetLoyaltyPoints", "Not in simple loyalty"}, 3);
        return;
    }
    const TArea* area = URegionCommon::KnownArea("TRegionCmns.GetLoyaltyPoints", areaUID);
    if (!area) return;
    loyal = 0;
    disloyal = 0;
    for (int32_t i = 0; i < area->Count(); ++i) {
        const int32_t region = area->GetValue(i);
        TRegionCmn* common = Get(region);
        if (!common) continue;
        const int32_t loyalty = common->GetLoyalty();
        // A loyalty of -1 is no percentage and would pull the loyal sum down while adding 101
        // shares to the other.
        if (loyalty == -1) continue;
        // Starts as null so that a region for which no city is filled in still weighs in with a
        // level of 1.
        TStructure* city = nullptr;
        GetCityOwner(region, city);
        // A level 3 city with development level 2 weighs 3 + 2 * 2 = 7; at loyalty 60 it adds 420
        // loyal and 280 disloyal points.
        const int32_t weight = (city ? city->Level : 1) + 2 * common->GetDevelopmentLevel();
        loyal += weight * loyalty;
        disloyal += weight * (100 - loyalty);
    }
}

void TRegionCmns::GetLoyaltyInfos(int32_t factionUID, int32_t areaUID, int32_t& lowest, int32_t& highest,
                                  int32_t& average, int32_t& lowestRegion, int32_t& highestRegion) const {
    lowest = INT32_MAX;
    highest = INT32_MIN;
    average = 0;
    lowestRegion = -1;
    highestRegion = -1;
    const TArea* area = URegionCommon::KnownArea("TRegionCmns.GetLoyaltyInfos", areaUID);
    if (!area) return;
    TFaction* faction = Factions ? Factions->GetFactionByUID(factionUID, true) : nullptr;
    if (!faction) return;
    int64_t total = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < area->Count(); ++i) {
        const int32_t region = area->GetValue(i);
        // Loyalty is read from the faction's own region records here, not from the commons, so
        // regions it has no record of count nowhere, not even in the average.
        const TRegion* record = faction->GetRegions().Fetch(region, false);
        if (!record) continue;
        const int32_t loyalty = record->GetLoyalty();
        if (loyalty == -1) continue;
        if (loyalty < lowest) {
            lowest = loyalty;
            lowestRegion = region;
        }
        // Not an else branch, because the first region counted has to become both the lowest and
        // the highest. On ties the earlier region of the area is kept.
        if (loyalty > highest) {
            highest = loyalty;
            highestRegion = region;
        }
        total += loyalty;
        ++count;
    }
    // An untouched start value means no region was counted; the region outputs then remain -1,
    // which tells this case from a real loyalty of 0.
    if (lowest == INT32_MAX) lowest = 0;
    if (highest == INT32_MIN) highest = 0;
    // The divisor is at least 1 to avoid dividing by zero when nothing was counted. The division
    // drops the fraction: 50, 60 and 65 average to 58.
    average = int32_t(total / std::max(1, count));
}

TFaction* TRegionCmns::GetBestColPenFaction(int32_t regionUID, const TFaction* excluded) const {
    const TRegionInfos* best = BestColPenInfos(Get(regionUID), excluded);
    return best ? best->Faction : nullptr;
}

// Uses the same choice as GetBestColPenFaction, so for equal arguments and unchanged records the
// value belongs to the faction returned there.
int32_t TRegionCmns::GetBestOtherColPen(int32_t regionUID, const TFaction* excluded) const {
    const TRegionInfos* best = BestColPenInfos(Get(regionUID), excluded);
    return best ? best->ColonialPenetration : 0;
}

int32_t TRegionCmns::GetNonHostileColPen(const TFaction* faction, int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        // Hostility is asked from the given faction's side. With 20 and 15 held by factions that
        // are not its enemies and 40 by an enemy, the total is 35.
        if (!faction->IsEnemyOf(infos->Faction)) total += infos->ColonialPenetration;
    }
    return total;
}
