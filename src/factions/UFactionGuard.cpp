// The guard of a faction in battle: held back until its commander commits
// it, when the routing of both sides reaches his thresholds, and spent
// after his number of rounds.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace UFactionGuard {

constexpr int32_t GuardAppliance = 3, GuardKind = 22;
constexpr int32_t LandDomain = 0;
constexpr int32_t OwnRelation = 0, HostileRelation = 3;

// The guard ability of the faction's prevailing land commander in the
// region; nothing without commander or ability.
TAbiSubU* GuardAbility(const TFaction& faction, int32_t regionUID) {
    const TRegion* record = faction.GetRegions().Fetch(regionUID, false);
    TSubUnit* leader = record ? record->GetLeaderByAbi(LandDomain) : nullptr;
    TAbiSubU* ability = leader ? leader->GetBestAbility(GuardAppliance, GuardKind) : nullptr;
    // An ability without a definition counts as none, because Param reads through Def without a
    // check of its own.
    return ability && ability->Def ? ability : nullptr;
}

// Needs an ability that came from GuardAbility. Numbers 0 to 3 are the routing thresholds, 4 the
// round limit, 5 the percentage, 6 the value while committed and 7 the value once spent.
int32_t Param(const TAbiSubU& ability, int32_t n) { return ability.Def->GetParam(n); }

// The "*guard*" elements of the faction's fighting stacks in the region.
int32_t CountGuardElements(const TFaction& faction, int32_t regionUID) {
    const TRegion* record = faction.GetRegions().Fetch(regionUID, false);
    if (!record) return 0;
    int32_t count = 0;
    for (int32_t g = 0; g < record->GetGroups().Count(); ++g) {
        TGroup* group = record->GetGroups().Get(g);
        // Stacks without a target faction are not fighting and do not count.
        if (group->TargetFactionUID == -1) continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e)
                if (unit->GetSubUnit(e)->HasAttribute("*guard*")) ++count;
        }
    }
    return count;
}

} // namespace UFactionGuard

// Decides whether the guard may be committed and, if so, prepares the rounds, value and
// percentage. It leaves GuardCommitState as it is, and AdvanceGuardCommit does nothing until that
// state is 1. A refusal changes none of these fields.
bool TFaction::CheckCommitGuard(int32_t regionUID) {
    using namespace UFactionGuard;
    if (GuardCommitState == 1 || GuardCommitState == 2) {
        UProfiler::WriteLog({"TFaction.CheckCommitGuard", "Unexpected value to Faction commit", GetName(), regionUID,
                             int32_t(GuardCommitState)},
                            2);
        return false;
    }
    const TAbiSubU* ability = GuardAbility(*this, regionUID);
    if (!ability) return false;
    if (CountGuardElements(*this, regionUID) > Param(*ability, 8)) return false;
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    // Without region commons both percentages are 0, so only thresholds of 0 or less can be met.
    const int32_t ownRout = commons ? commons->GetRoutingPercent(this, regionUID, OwnRelation) : 0;
    const int32_t enemyRout = commons ? commons->GetRoutingPercent(this, regionUID, HostileRelation) : 0;
    // Either pair is enough, but both halves of a pair must hold. With pairs 20/30 and 10/40,
    // routing of 15 own and 45 enemy fails the first and passes the second, while 15 and 35 fails
    // both.
    const bool first = ownRout >= Param(*ability, 0) && enemyRout >= Param(*ability, 1);
    const bool second = ownRout >= Param(*ability, 2) && enemyRout >= Param(*ability, 3);
    if (!first && !second) return false;
    GuardCommitRounds = 0;
    GuardCommitValue = Param(*ability, 6);
    GuardCommitPercent = Param(*ability, 5);
    return true;
}

// Moves a committed guard (state 1) towards its spent state (2). Once spent, further calls return
// at the first check, so the final value is set a single time.
void TFaction::AdvanceGuardCommit(int32_t regionUID, int32_t amount, bool force) {
    using namespace UFactionGuard;
    if (GuardCommitState != 1) return;
    GuardCommitRounds += amount;
    const TAbiSubU* ability = GuardAbility(*this, regionUID);
    // Losing the commander or his ability ends the commitment at once, before the round limit or
    // force is looked at. The value turns into twice its opposite: 10 becomes -20.
    if (!ability) {
        GuardCommitValue = -2 * GuardCommitValue;
        GuardCommitState = 2;
        return;
    }
    // The limit itself is still a committed round: with a limit of 3 and steps of 1, the guard is
    // spent when the count reaches 4.
    if (Param(*ability, 4) < GuardCommitRounds || force) {
        GuardCommitValue = Param(*ability, 7);
        GuardCommitState = 2;
    }
}
