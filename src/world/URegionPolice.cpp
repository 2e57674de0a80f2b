// The commanders and the police of the stacks in a region: which of a
// faction's commanders there is best at an ability, and how strongly the
// stacks there keep order.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <cmath>

namespace {

constexpr int32_t GroupAppliance = 2;
constexpr int32_t PassivePosture = 2;
constexpr int32_t LandKind = 0;
// The commander ability that multiplies a stack's police (Param0 in percent).
constexpr int32_t PoliceAbilityKind = 18;

} // namespace

namespace {

// Over the faction's stacks in the region common, the commander whose
// stack's best commander ability of the kind (else his own best stack
// ability of it) beats best's value, above 0; the first stays on ties. With
// recalc each stack chooses its commander anew first.
void BestLeaderByAbi(const TRegionCmn& common, int32_t factionUID, int32_t kind, bool recalc, TSubUnit*& best,
                     int32_t& bestValue) {
    for (int32_t g = 0; g < common.Groups.Count(); ++g) {
        TGroup* group = common.Groups.Get(g);
        if (group->FactionUID != factionUID) continue;
        if (recalc) group->CalcLeader();
        TSubUnit* commander = group->GetLeader();
        if (!commander) continue;
        const TAbiSubU* ability = group->GetBestLeaderAbility(kind, nullptr);
        if (!ability) ability = commander->GetBestAbility(GroupAppliance, kind);
        const int32_t value = ability ? ability->EffLevel : 0;
        if (value > bestValue) {
            best = commander;
            bestValue = value;
        }
    }
}

} // namespace

TSubUnit* TRegionCmns::GetLeaderByAbiInRegion(int32_t factionUID, int32_t regionUID, int32_t kind) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TSubUnit* best = nullptr;
    int32_t bestValue = 0;
    BestLeaderByAbi(*common, factionUID, kind, false, best, bestValue);
    return best;
}

TSubUnit* TRegionCmns::GetLeaderByAbiInArea(int32_t areaUID, int32_t factionUID, int32_t kind) const {
    const TArea* area = URegionCommon::KnownArea("TRegionCmns.GetLeaderByAbiInArea", areaUID);
    if (!area) return nullptr;
    TSubUnit* best = nullptr;
    int32_t bestValue = 0;
    for (int32_t i = 0; i < area->Count(); ++i)
        if (const TRegionCmn* common = Get(area->GetValue(i)))
            BestLeaderByAbi(*common, factionUID, kind, true, best, bestValue);
    return best;
}

int32_t TRegionCmns::GetPoliceValue(int32_t regionUID, int32_t factionUID, bool hostileOnly) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int32_t total = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->GetKind() != LandKind || group->Posture == PassivePosture) continue;
        if (hostileOnly) {
            const TFaction* faction = group->GetFaction();
            if (group->FactionUID == factionUID || !faction || !faction->IsEnemyOfUID(factionUID)) continue;
        }
        int32_t police = 0;
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) police += unit->GetSubUnit(e)->GetPolice();
        }
        if (const TAbiSubU* ability = group->GetBestLeaderAbility(PoliceAbilityKind, nullptr))
            if (ability->Def) police *= int32_t(std::nearbyint(ability->Def->GetParam(0) / 100.0));
        total += police;
    }
    return total;
}
