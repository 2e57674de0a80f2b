// The theater table of leader bonuses: per theater, the seven sub-type values
// of the best fog-of-war leader ability the faction has there, which stacks'
// visibility reads as the theater modifier.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "forces/USubUnit.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <algorithm>

namespace {

constexpr int32_t LeaderAppliance = 3;

} // namespace

void TFaction::CalcTheaterLeaderBonuses() {
    const TTheaters* theaters = UArea::Theaters;
    const int32_t count = theaters ? theaters->Count() : 0;
    // One list per theater of the game, also for a faction made before the
    // theaters were known.
    if (TheaterLeaderBonuses.Count() != count) TheaterLeaderBonuses.Lists.resize(size_t(count));
    TheaterLeaderBonuses.ClearAll();
    if (!IsHumanOrMajor()) return;
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    for (int32_t t = 0; t < count; ++t) {
        TSubUnit* leader = cmns ? cmns->GetLeaderByAbiInArea(theaters->Get(t)->UID, UID, FoWAbilityKind) : nullptr;
        const TAbiSubU* ability = leader ? leader->GetBestAbility(LeaderAppliance, FoWAbilityKind) : nullptr;
        for (int32_t subType = 0; subType < SubTypeCount; ++subType) {
            const bool applies = ability && ability->Def && ability->Def->IsInListParams1(subType);
            TheaterLeaderBonuses.AddValue(t, applies ? ability->EffLevel : 0);
        }
    }
}

int32_t TFaction::GetTheaterLeaderBonus(int32_t theater, int32_t subType) const {
    if (subType != -1) return TheaterLeaderBonuses.GetValue(theater, subType);
    int32_t lowest = 0;
    for (int32_t s = 0; s < SubTypeCount; ++s) lowest = std::min(lowest, TheaterLeaderBonuses.GetValue(theater, s));
    return lowest;
}
