// The commanders and the police of the stacks in a region: which of a
// faction's commanders there is best at an ability, and how strongly the
// stacks there keep order.
#include "world/URegionCommon.h"

#include "database/UAbiDef.h"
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

TSubUnit* TRegionCmns::GetLeaderByAbiInRegion(int32_t factionUID, int32_t regionUID, int32_t kind) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TSubUnit* best = nullptr;
    int32_t bestValue = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->FactionUID != factionUID) continue;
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
