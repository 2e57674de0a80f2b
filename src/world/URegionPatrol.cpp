// The patrol strength of the factions friendly or hostile to a faction in a
// region, with the bonus of the region's fort and of the control behind it:
// what a stack reads to know whether it may pass an enemy front.
#include "world/URegionCommon.h"

#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t PassivePosture = 2;
constexpr int32_t ControlBonusPercent = 33;

// Land regions take land stacks and kind 1, water regions kind 1 and fleets.
bool KindSuits(int32_t kind, bool land) {
    return land ? (kind == 0 || kind == 1) : (kind == 1 || kind == 2);
}

int32_t ElementPatrol(const TGroup& group) {
    int32_t patrol = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) patrol += unit->GetSubUnit(e)->Patrol();
    }
    return patrol;
}

// Both patrol values: the fort term of a fort owner of the relation, the
// stacks of the relation, and the control bonus of the remembered record.
int32_t PatrolWithBonus(const TRegionCmns& commons, int32_t factionUID, int32_t regionUID, bool hostile) {
    const TRegionCmn* common = commons.Get(regionUID);
    if (!common) return 0;
    const auto related = [&](const TFaction* faction) {
        return faction && (hostile ? faction->IsEnemyOfUID(factionUID) : faction->IsAllyOfUID(factionUID));
    };
    int32_t total = 0;
    const TRegion* remembered = nullptr;
    if (const TStructure* fort = commons.GetFort(regionUID)) {
        const TFaction* owner =
            fort->Faction ? fort->Faction : (commons.Factions ? commons.Factions->GetFactionByUID(fort->FactionUID, false) : nullptr);
        if (related(owner)) {
            remembered = owner->GetRegions().Fetch(regionUID, false);
            if (remembered) total = remembered->GetFriendlyControl() * fort->Level;
        }
    }
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const bool land = defs && defs->IsRegion(regionUID) && defs->IsLandRegion(regionUID);
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->InCity == 1 || group->Posture == PassivePosture) continue;
        if (!related(group->GetFaction()) || !KindSuits(group->GetKind(), land)) continue;
        if (!hostile) {
            total += ElementPatrol(*group);
            continue;
        }
        if (group->IsFixed(false, 0)) continue;
        total += group->GetPatrolValue();
        remembered = group->pStartRegion();
    }
    if (total == 0 || !remembered) return total;
    const int32_t bonus = int32_t(std::nearbyint(double(remembered->GetFriendlyControl()) * ControlBonusPercent / 100.0));
    return total + std::min(bonus, total);
}

} // namespace

int32_t TRegionCmns::GetFriendlyPatrolValue(int32_t factionUID, int32_t regionUID) const {
    return PatrolWithBonus(*this, factionUID, regionUID, false);
}

int32_t TRegionCmns::GetEnemyPatrolValue(int32_t factionUID, int32_t regionUID) const {
    return PatrolWithBonus(*this, factionUID, regionUID, true);
}

int32_t TRegionCmns::GetPatrolValue(int32_t regionUID, int32_t factionUID, bool hostileOnly) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int32_t total = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->GetKind() != 0 || group->Posture == PassivePosture) continue;
        if (hostileOnly) {
            const TFaction* faction = group->GetFaction();
            if (group->FactionUID == factionUID || !faction || !faction->IsEnemyOfUID(factionUID)) continue;
        } else if (group->FactionUID != factionUID) {
            continue;
        }
        total += ElementPatrol(*group);
    }
    return total;
}
