// What a faction's record of a region and the region commons answer about
// control, commerce and hostile stacks facing each other.
#include "world/URegion.h"

#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegionCommon.h"

bool TRegion::IsCommerceZone() const {
    if (USettings::rulCommerceMode == 2) {
        const TRegionDef* def = GetDef();
        return def && def->IsCommerce;
    }
    // Outside the trade areas the faction names its commerce regions itself
    // (no faction has an overlord whose list would count too).
    const TFaction* faction = GetFaction();
    return faction && faction->CommerceRegions.HasKey(UID);
}

bool TRegion::IsCommerceZoneAlt() const {
    return IsCommerceZone();
}

int32_t TRegion::GetCommerceShips(bool commerceOnly) const {
    if (commerceOnly && !IsCommerceZone()) return 0;
    int64_t ships = 0;
    for (int32_t g = 0; g < FGroups.Count(); ++g) {
        TGroup* group = FGroups.Get(g);
        if (group->GetKind() == 2) ships += group->GetAbilityTotal(TGroup::CommerceShipAbility);
    }
    return int32_t(uint32_t(uint64_t(ships)));
}

int32_t TRegion::GetFriendlyControl() const {
    const TRegionCmn* cmn = GetCmn();
    const TFaction* faction = GetFaction();
    if (!cmn || !faction) return 0;
    // The region has a presence record per faction and is asked many times
    // a day: the cheap answers of TFaction::IsAllyOf (no faction, the faction
    // itself, the sides of the simple loyalty scale) are given here inline,
    // the relationship ones by IsAllyOf.
    const bool simpleLoyalty = USettings::rulSimpleLoyalty;
    int32_t control = 0;
    const int32_t count = cmn->Presence.Count();
    for (int32_t i = 0; i < count; ++i) {
        const TRegionInfos* infos = cmn->Presence.Get(i);
        const TFaction* other = infos->Faction;
        if (!other) continue;
        const bool ally = other == faction || (simpleLoyalty ? faction->LoyaltySide == other->LoyaltySide
                                                             : faction->IsAllyOf(other));
        if (ally) control += infos->Control;
    }
    return control;
}

bool TRegion::HasDockableHarbor() const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    // The commons log a missing record as critical: a region they do not
    // hold is asked nothing.
    if (!defs || !defs->IsLandRegion(UID) || !cmns || UID < 0 || UID >= cmns->Count()) return false;
    return cmns->GetDockableHarbor(GetFaction(), UID) != nullptr;
}

bool TRegionCmns::HasHostileGroups(int32_t regionUID, bool ignorePassive) const {
    const TRegionCmn* cmn = Get(regionUID);
    if (!cmn || cmn->Groups.Count() <= 1) return false;
    const TListGroups& groups = cmn->Groups;
    for (int32_t a = 0; a < groups.Count(); ++a) {
        const TGroup* first = groups.Get(a);
        if (first->Posture == 2 || first->IsLeadersOnly()) continue;
        const TFaction* firstFaction = first->GetFaction();
        if (!firstFaction) continue;
        for (int32_t b = 0; b < groups.Count(); ++b) {
            const TGroup* second = groups.Get(b);
            if (second->IsLeadersOnly() || (ignorePassive && second->Posture == 2)) continue;
            const TFaction* secondFaction = second->GetFaction();
            if (secondFaction && (firstFaction->IsEnemyOf(secondFaction) || secondFaction->IsEnemyOf(firstFaction)))
                return true;
        }
    }
    return false;
}

bool TRegion::GetAdjacentHostileThreat(int32_t& power) const {
    power = 0;
    const TFaction* faction = GetFaction();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!faction || !defs || !cmns) return false;
    TIntList around;
    defs->GetRegionsList(UID, around, 1, true, nullptr);
    bool found = false;
    for (int32_t i = 0; i < around.Count(); ++i) {
        const TRegionCmn* cmn = cmns->Get(around.GetValue(i));
        if (!cmn) continue;
        for (int32_t g = 0; g < cmn->Groups.Count(); ++g) {
            TGroup* group = cmn->Groups.Get(g);
            const TFaction* other = group->GetFaction();
            if (group->Posture == 2 || group->IsLeadersOnly() || !other || other == faction) continue;
            if (!faction->IsEnemyOf(other) && !other->IsEnemyOf(faction)) continue;
            found = true;
            power += group->GetPower();
        }
    }
    return found;
}

TGroup* TRegion::GetBestFleet() const {
    TGroup* best = nullptr;
    int32_t bestCapacity = 0;
    for (int32_t g = 0; g < FGroups.Count(); ++g) {
        TGroup* group = FGroups.Get(g);
        if (group->GetKind() != 2 || group->IsFixed(false, 0)) continue;
        const int32_t capacity = group->GetTransportCapacity();
        if (!best || capacity > bestCapacity) {
            best = group;
            bestCapacity = capacity;
        }
    }
    return best;
}
