// The leaders of a faction's stacks in a region: counts by rank and the
// commander who prevails there.
#include "world/URegion.h"

#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

int32_t TRegion::CountLeadersOfRank(int32_t rank, int32_t domain, bool orHigher) const {
    int32_t n = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        const TGroup* group = FGroups.Get(i);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TSubUnit* leader = group->GetUnit(u)->GetLeader();
            if (!leader || !leader->IsLeaderForDomain(domain)) continue;
            const int32_t leaderRank = leader->GetLeaderRank();
            if (leaderRank == rank || (orHigher && leaderRank > rank)) ++n;
        }
    }
    return n;
}

TSubUnit* TRegion::GetLeaderByAbi(int32_t domain) const {
    TSubUnit* best = nullptr;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TSubUnit* commander = FGroups.Get(i)->GetLeader();
        if (!commander || !commander->IsLeaderForDomain(domain)) continue;
        if (!best || commander->LeaderIsPrevalent(best, domain, false)) best = commander;
    }
    return best;
}

TAbiSubU* TRegion::GetBestAbilityOfLeader(int32_t domain, int32_t kind) const {
    TSubUnit* leader = GetLeaderByAbi(domain);
    return leader ? leader->GetBestAbility(3, kind) : nullptr;
}
