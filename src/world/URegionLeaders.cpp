// The leaders of a faction's stacks in a region: counts by rank and the
// commander who prevails there, also over the regions of an area.
#include "world/URegion.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegionCommon.h"

// Counts leaders in a faction's stacks and finds the one who prevails, in one region or over an
// area. The count looks at the leader of each unit, while the searches compare only one leader per
// stack and keep the best so far. The region searches read the stacks' leaders as they stand; the
// area search has each stack work its leader out first.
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
        // The earlier commander stays unless the next is prevalent over him, so stack order can
        // matter between equals.
        if (!best || commander->LeaderIsPrevalent(best, domain, false)) best = commander;
    }
    return best;
}

// Null both when no commander fits the domain and when GetBestAbility finds none, so callers must
// test the result.
TAbiSubU* TRegion::GetBestAbilityOfLeader(int32_t domain, int32_t kind) const {
    TSubUnit* leader = GetLeaderByAbi(domain);
    return leader ? leader->GetBestAbility(3, kind) : nullptr;
}

TSubUnit* TRegionCmns::GetLeaderByPrevalence(int32_t areaUID, int32_t factionUID, bool ghq, int32_t kind) const {
    const TArea* area = UArea::Areas && areaUID >= 0 && areaUID < UArea::Areas->Count()
                            ? UArea::Areas->Get(areaUID)
                            : nullptr;
    if (!area) {
        UProfiler::WriteLog({"TRegionCmns.GetLeaderByPrevalence", "Unknown area", areaUID}, 2);
        return nullptr;
    }
    // An unknown area is logged, but an unknown faction returns null silently.
    TFaction* faction = Factions ? Factions->GetFactionByUID(factionUID, false) : nullptr;
    if (!faction) return nullptr;
    TSubUnit* best = nullptr;
    for (int32_t i = 0; i < area->Count(); ++i) {
        // The faction's own record holds its stacks of the region as they
        // stand now; a region it has no record of holds none of them.
        const TRegion* record = faction->GetRegions().Fetch(area->GetValue(i), false);
        if (!record) continue;
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* group = groups.Get(g);
            // The kind does two jobs: it filters the stacks here and serves as the domain in the
            // comparison below. Unlike GetLeaderByAbi, no candidate is tested with
            // IsLeaderForDomain.
            if (group->GetKind() != kind) continue;
            // Must come before either leader is read, or the comparison could use one from before
            // the stack changed. The method is const for the commons, yet this call works on the
            // stacks themselves.
            group->CalcLeader();
            TSubUnit* candidate = ghq ? group->GetGHQLeader() : group->GetLeader();
            if (!candidate) continue;
            if (!best || candidate->LeaderIsPrevalent(best, kind, true)) best = candidate;
        }
    }
    // Null when the faction has no records in the area, no stacks of the kind there, or none with
    // a leader.
    return best;
}
