// Who owns a region's city and its victory points, which regions of a list
// hold a city of a friendly faction, and which faction the region's people
// are loyal to.
#include "world/URegionCommon.h"

#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UStructures.h"

// Answers ownership questions from the region's common. The city's owner comes from the city
// structure, whereas victory points belong to the controller of the region, who may also have to
// pass a loyalty test. The list query joins both, and the loyalty queries choose between a
// two-sided scale and the strongest single loyalty, depending on the settings.
TFaction* TRegionCmns::GetCityOwner(int32_t regionUID, TStructure*& city) const {
    const TRegionCmn* common = Fetch(regionUID);
    // The caller's pointer is overwritten on each call, with null if there is no common. A city
    // without a faction is still handed out although the result is null.
    city = common ? common->Structures.GetCity() : nullptr;
    return city ? city->Faction : nullptr;
}

TFaction* TRegionCmns::GetVPOwner(int32_t regionUID) const {
    const TRegionCmn* common = Fetch(regionUID);
    // Zero points or a block state other than 0 mean that nobody owns the points, even if the
    // region has a controller.
    if (!common || common->VP == 0 || common->BlockState != 0) return nullptr;
    TFaction* controller = common->Owner;
    if (!controller) return nullptr;
    if (!GameSim || !GameSim->LoyaltyRule) return controller;
    return PassesVPLoyaltyTest(controller, regionUID) ? controller : nullptr;
}

int32_t TRegionCmns::GetOwnedVP(const TFaction* faction, int32_t regionUID) const {
    if (!faction || GetVPOwner(regionUID) != faction) return 0;
    // No null test is needed here: GetVPOwner has just returned a faction, which it does only when
    // the common exists.
    return Fetch(regionUID)->VP;
}

void TRegionCmns::GetFriendlyCitiesInRegionList(const TIntList& regions, TIntList& output, bool vpOnly,
                                                int32_t factionUID) const {
    // The output is emptied before the input is read, so the two must not be the same list.
    output.Clear();
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t region = regions.GetValue(i);
        TStructure* city = nullptr;
        const TFaction* owner = GetCityOwner(region, city);
        if (!owner || !owner->IsAllyOfUID(factionUID)) continue;
        // The city's owner must also be the owner of the victory points; holding the city alone is
        // not enough.
        if (vpOnly && GetOwnedVP(owner, region) <= 0) continue;
        output.AddValue(region);
    }
}

TFaction* TRegionCmns::GetLoyalFaction(int32_t regionUID) const {
    if (!GameSim || !GameSim->LoyaltyRule) return nullptr;
    if (!USettings::rulSimpleLoyalty) return GetMostLoyalFaction(regionUID, -1);
    TRegionCmn* common = Fetch(regionUID);
    if (!common || !Factions) return nullptr;
    const int32_t loyalty = common->GetLoyalty();
    if (loyalty < 0) return nullptr;
    // At most 50 the people side with side 1, above it with side 0.
    const int32_t side = loyalty <= 50 ? 1 : 0;
    // The first faction of that side in list order stands for the whole side.
    for (int32_t i = 0; i < Factions->Count(); ++i)
        if (Factions->Get(i)->LoyaltySide == side) return Factions->Get(i);
    return nullptr;
}

TFaction* TRegionCmns::GetMostLoyalFaction(int32_t regionUID, int32_t factionUID) const {
    const TRegionCmn* common = Fetch(regionUID);
    if (!common) return nullptr;
    TFaction* best = nullptr;
    int32_t bestLoyalty = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        // The comparison is strict from 0 upward, so a loyalty of 0 never wins and a tie goes to
        // the earlier entry: with 30, 45 and 45 the second is returned.
        if (!infos->Faction || infos->Loyalty <= bestLoyalty) continue;
        // With -1 all factions compete, otherwise just the enemies of the given one.
        if (factionUID != -1 && !infos->Faction->IsEnemyOfUID(factionUID)) continue;
        best = infos->Faction;
        bestLoyalty = infos->Loyalty;
    }
    return best;
}
