// Harbours, bombardment from the shore and fleets of a faction's region
// record: whether the faction's harbour operates or is blockaded by hostile
// fleets, who bombards next to a region, what happens to fleets that may not
// stay where they are, and the shipping and naval power the faction has in
// the region. The region commons run the harbour pass over every faction.
#include "world/URegion.h"

#include "affairs/UGameEvent.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t NavalKind = 2;
// Naval superiority counts elements, leaving out passive stacks and support
// elements.
constexpr int32_t NavalCombatMask = 0x0021;
using UGroup::OrderLeaveCity;
constexpr int32_t HostLogChannel = 1;
constexpr const char* CanalAttribute = "*Is_Canal*";

TRegionCmns* Commons() {
    return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
}

// The region is one the commons hold, so that their look-ups log nothing.
bool HasCommon(const TRegionCmns* commons, int32_t regionUID) {
    return commons && regionUID >= 0 && regionUID < commons->Count();
}

bool Contains(const TIntList& list, int32_t value) {
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.GetValue(i) == value) return true;
    return false;
}

int32_t Narrow(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}

// Hostile less friendly naval combat elements in the region, for the faction.
int32_t NavalSuperiority(const TRegionCmns& commons, int32_t factionUID, int32_t regionUID) {
    return commons.GetEnemyGroupsNb(NavalKind, factionUID, regionUID, NavalCombatMask, true) -
           commons.GetFriendlyGroupsNb(NavalKind, factionUID, regionUID, NavalCombatMask, true);
}

// Stacks of the factions the relation accepts (enemies, else allies) that
// can bombard from the land regions next to the region; with sumAll their
// summed power, else the scan stops at the first one.
bool ScanBombardment(const TRegion& region, bool enemies, bool sumAll, int64_t& power) {
    power = 0;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionCmns* commons = Commons();
    const TFaction* faction = region.GetFaction();
    const TRegionDef* def = region.GetDef();
    if (!defs || !commons || !faction || !def) return false;
    if (USettings::rulStraitBlockOn && def->StraitBlock == 0) return false;
    TIntList lands, waters;
    defs->GetAdjLandRegionsList(region.UID, lands, true);
    bool found = false;
    for (int32_t i = 0; i < lands.Count(); ++i) {
        const int32_t land = lands.GetValue(i);
        const TRegionCmn* common = HasCommon(commons, land) ? commons->Get(land) : nullptr;
        if (!common || common->BlockState != 0) continue;
        if (USettings::rulStraitBlockOn) {
            const TRegionDef* landDef = defs->Get(land);
            if (!landDef || landDef->StraitBlock == 0) break;
        }
        // Whether the region is one of the land region's water neighbours,
        // asked only for a stack inside a structure.
        int32_t facesRegion = -1;
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            const TFaction* other = group->GetFaction();
            if (!other || !(enemies ? faction->IsEnemyOf(other) : faction->IsAllyOf(other))) continue;
            if (group->InCity == 1) {
                if (facesRegion == -1) {
                    defs->GetAdjWaterRegionsList(land, waters, false);
                    facesRegion = Contains(waters, region.UID) ? 1 : 0;
                }
                if (facesRegion == 0) continue;
            }
            if (!group->CanBombard()) continue;
            found = true;
            if (!sumAll) return true;
            power += group->GetPower();
        }
    }
    return found;
}

} // namespace

// ---- Harbour ------------------------------------------------------------------------------------

void TRegion::CalcOperatingHarbor() {
    // The step named in a failure line: a fixed text, so that the many
    // records without harbour cost no text made for nothing.
    const char* step = "";
    UProfiler::GuardedCall(
        "TRegion.CalcOperatingHarbor",
        [&] {
            HarborOperating = false;
            HarborLandlocked = false;
            step = "Accessing structure";
            if (!HasStructures() || !HasDockableHarbor()) return;
            step = "Making Water regions List";
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            TIntList waters;
            defs->GetAdjWaterRegionsList(UID, waters, false);
            if (waters.Count() == 0) {
                HarborLandlocked = true;
                return;
            }
            step = "Calculating blockades";
            const TRegionCmns* commons = Commons();
            const TFaction* faction = GetFaction();
            for (int32_t i = 0; i < waters.Count(); ++i) {
                const int32_t water = waters.GetValue(i);
                const TRegion* sea = List->Fetch(water, true);
                if (!sea) continue;
                int32_t superiority = NavalSuperiority(*commons, faction->UID, water);
                if (sea->IsFriendBombarding()) superiority += USettings::bloAdjFriendlyFort;
                if (sea->IsEnemyBombarding()) superiority += USettings::bloAdjEnemyFort;
                if (superiority < USettings::bloMinSUToBlockade) {
                    HarborOperating = true;
                    return;
                }
            }
        },
        3, [&] { return TLogValues{step, "Region:", GetName(), UID}; });
}

int32_t TRegion::GetBlockadeMargin() const {
    const TRegionCmns* commons = Commons();
    const TFaction* faction = GetFaction();
    if (!HasCommon(commons, UID) || !faction) return USettings::bloMinSUToBlockade;
    int32_t friendly = commons->GetFriendlyGroupsNb(NavalKind, faction->UID, UID, NavalCombatMask, true);
    if (IsFriendBombarding()) friendly -= USettings::bloAdjFriendlyFort;
    if (IsEnemyBombarding()) friendly -= USettings::bloAdjEnemyFort;
    return USettings::bloMinSUToBlockade - friendly;
}

bool TRegion::IsEnemyBombarding() const {
    int64_t power = 0;
    return ScanBombardment(*this, true, false, power);
}

bool TRegion::IsFriendBombarding() const {
    int64_t power = 0;
    return ScanBombardment(*this, false, false, power);
}

int32_t TRegion::GetEnemyBombardPower() const {
    int64_t power = 0;
    ScanBombardment(*this, true, true, power);
    return Narrow(power);
}

// ---- Fleets -------------------------------------------------------------------------------------

namespace {

// The first stack of the region's controller that takes the fleet: the
// controller must be an enemy of the fleet's faction, and, unless the fleet
// is held in place, all its units naval and support-only or still raising.
TGroup* FindCaptor(const TRegionCmns& commons, int32_t regionUID, TGroup& fleet) {
    TFaction* controller = commons.GetController(regionUID);
    const TFaction* owner = fleet.GetFaction();
    if (!controller || !owner || !owner->IsEnemyOf(controller)) return nullptr;
    const TRegion* record = controller->GetRegions().Fetch(regionUID, false);
    if (!record || record->GetGroups().Count() == 0) return nullptr;
    if (!fleet.IsFixed(false, 0))
        for (int32_t u = 0; u < fleet.Count(); ++u) {
            const TUnit* unit = fleet.GetUnit(u);
            if (unit->GetKind() != NavalKind || !(unit->IsSupportOnly() || unit->IsRaising())) return nullptr;
        }
    return record->GetGroups().Get(0);
}

} // namespace

bool TRegion::CheckEjectFleets(bool capture) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TRegionCmns* commons = Commons();
    TFaction* faction = GetFaction();
    if (!defs || !HasCommon(commons, UID) || !faction || !HasFleet()) return false;
    if (!commons->HasStructures(UID) || HasDockableHarbor() || commons->HasStructureWithAttribute(UID, CanalAttribute))
        return false;
    TIntList waters;
    defs->GetAdjWaterRegionsList(UID, waters, false);
    // The stack goes down with the fleet-destroyed message to its faction.
    const auto destroy = [&](TGroup* group) {
        faction->GetGameEvents().MakeFleetDestroyedEvent(group->GetName(), UID);
        faction->KillGroup(group, false);
    };
    bool result = false;
    // Stacks leave the list while it is walked: from the last to the first.
    for (int32_t g = FGroups.Count() - 1; g >= 0; --g) {
        if (g >= FGroups.Count()) continue;
        TGroup* group = FGroups.Get(g);
        if (waters.Count() == 0) {
            if (group->Count() == 0) {
                faction->KillGroup(group, false);
            } else if (group->GetKind() == NavalKind) {
                if (USettings::FullDebug)
                    UProfiler::WriteLog({"TRegion.CheckEjectFleets", "Faction", faction->GetName(),
                                         "Fleet in landlocked region, check region adjacencies in:", UID, GetName(),
                                         group->GetName(), "destroyed"});
                destroy(group);
            }
            continue;
        }
        if (group->GetKind() != NavalKind) continue;
        TGroup* captor = capture ? FindCaptor(*commons, UID, *group) : nullptr;
        result = true;
        if (captor) {
            if (TFaction* captorFaction = captor->GetFaction())
                captorFaction->GetGameEvents().MakeFleetCapturedEvent(faction->UID, UID);
            captor->AddGroup(group, true, true);
            captor->SplitNavFromLand(HostLogChannel);
            continue;
        }
        int32_t target = -1;
        for (int32_t i = 0; i < waters.Count() && target == -1; ++i)
            if (group->CanEnterRegion(waters.GetValue(i), false)) target = waters.GetValue(i);
        if (target == -1 || !List->Fetch(target, false)) {
            destroy(group);
            continue;
        }
        const bool guard = group->GetPosGuard();
        group->SetPosGuard(true);
        group->SetEndSubSpace(target);
        group->SetPosGuard(guard);
        group->SetDestPosX(-1);
        group->SetDestPosY(-1);
    }
    return result;
}

bool TRegion::LeaveStructures() {
    bool left = false;
    for (int32_t g = FGroups.Count() - 1; g >= 0; --g) {
        TGroup* group = FGroups.Get(g);
        if (group->InCity != 1) continue;
        group->SetInCity(0);
        group->SetEntrenchLevel(0);
        group->SetSpecOrder(OrderLeaveCity, true, false);
        left = true;
    }
    CheckEjectFleets(true);
    return left;
}

bool TRegion::HasDockedFleet() const {
    for (int32_t g = 0; g < FGroups.Count(); ++g)
        if (FGroups.Get(g)->IsNavalInPort()) return true;
    return false;
}

// ---- Shipping and naval power ------------------------------------------------------------------

int32_t TRegion::GetTransportCapacity(bool commerceOnly) const {
    if (commerceOnly && !IsCommerceZone()) return 0;
    int64_t capacity = 0;
    for (int32_t g = 0; g < FGroups.Count(); ++g) {
        TGroup* group = FGroups.Get(g);
        if (group->GetKind() == NavalKind) capacity += group->GetTransportCapacity();
    }
    return Narrow(capacity);
}

int32_t TRegion::GetShippingCapacity(bool commerceOnly) const {
    const int32_t ships = GetCommerceShips(commerceOnly);
    return USettings::rulSupply > 1 ? std::max(ships, GetTransportCapacity(commerceOnly)) : ships;
}

int32_t TRegion::GetNavalPower() const {
    int64_t power = 0;
    for (int32_t g = 0; g < FGroups.Count(); ++g) {
        TGroup* group = FGroups.Get(g);
        if (group->GetKind() == NavalKind) power += group->GetPower();
    }
    return Narrow(power);
}

// ---- Region commons -----------------------------------------------------------------------------

namespace {

// What the emptiness test reads of a record, asked for ahead of it: its
// colonial values, control and loyalty just before its stacks, and its
// stacks and structures (the places TListRegions::PrefetchRecord asks for).
void PrefetchEmptiness(const TRegion* record) {
    const char* groups = reinterpret_cast<const char*>(&record->GetGroups());
    __builtin_prefetch(&record->ColonialPenetration);
    __builtin_prefetch(groups - 24);
    __builtin_prefetch(groups + 8);
    __builtin_prefetch(reinterpret_cast<const char*>(&record->GetStructures()) + 40);
}

} // namespace

bool TRegionCmns::BlockadeUpdates() {
    if (UpdatesSuspended) return true;
    // The step named in a failure line; the faction's name is only built
    // when a failure is logged.
    const TFaction* stepFaction = nullptr;
    bool computing = false;
    std::vector<TRegion*> records;
    return UProfiler::GuardedCall(
        "TRegionCmns.BlockadeUpdates",
        [&] {
            const int32_t factions = Factions ? Factions->Count() : 0;
            for (int32_t k = 0; k < factions; ++k) {
                TFaction* faction = Factions->Get(k);
                stepFaction = faction;
                computing = false;
                // The harbour test creates the faction's records of water
                // regions as it goes: the records to visit are taken first.
                TListRegions& list = faction->GetRegions();
                records.clear();
                for (int32_t i = 0; i < list.Count(); ++i) records.push_back(list.Get(i));
                for (size_t i = 0; i < records.size(); ++i) {
                    // The records are far apart in memory: the one a few on
                    // is asked for while this one is tested.
                    if (i + 8 < records.size()) PrefetchEmptiness(records[i + 8]);
                    TRegion* record = records[i];
                    if (record->IsEmpty()) continue;
                    computing = true;
                    record->CalcOperatingHarbor();
                }
            }
        },
        2, [&] {
            const std::string name = stepFaction ? stepFaction->GetName() : std::string();
            return TLogValues{"Step:", computing ? "Unblock harbor calc phase, for " + name : name + " - I"};
        });
}

bool TRegionCmns::LeaveStructures(TFaction* faction, int32_t regionUID, bool withPassageGranters) {
    if (!faction) return false;
    TRegion* record = faction->GetRegions().Fetch(regionUID, true);
    bool left = record && record->LeaveStructures();
    if (!withPassageGranters) return left;
    faction->UpdatePassageList();
    for (int32_t i = 0; i < faction->PassageFromList.Count(); ++i) {
        TFaction* granter = faction->PassageFromList.Get(i);
        TRegion* other = granter ? granter->GetRegions().Fetch(regionUID, false) : nullptr;
        if (other && other->LeaveStructures()) left = true;
    }
    return left;
}
