// The faction-wide side of its leaders and stacks at the start of a turn:
// the senior and the prevailing leaders, native combined units, the turn's
// start values of the elements and the landing of mixed stacks.
#include "factions/UFaction.h"

#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

// Walks the faction's stacks, units and elements to pick leaders, count units, record start values
// and split stacks. Each method makes its own walk from the faction's group list, and none relies
// on another having run. The two leader searches and the count only read, and a search returns
// null when no leader fits. StoreElementsStartValues writes into every element, while
// DisembarkMixedStacks may lengthen the very list it walks.
TSubUnit* TFaction::FindSeniorLeader(const std::string& nationTag, int32_t rank, int32_t domain,
                                     const TIntList* excluded) const {
    TSubUnit* senior = nullptr;
    int32_t best = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            TSubUnit* leader = group->GetUnit(u)->GetLeader();
            if (!leader || leader->GetLeaderRank() != rank || !leader->IsLeaderForDomain(domain)) continue;
            if (leader->GetNationTag() != nationTag) continue;
            if (excluded && excluded->Contains(leader->UID, false)) continue;
            const int32_t seniority = leader->GetSeniority();
            // The lowest seniority number wins, and on a tie the first leader found stays. The
            // null test comes first because best means nothing until a leader has been taken.
            if (!senior || seniority < best) {
                senior = leader;
                best = seniority;
            }
        }
    }
    return senior;
}

// The given leader is the one to beat until a candidate prevails over it; from then on candidates
// are measured against the one kept. The result is null when nobody beats the given leader, and
// also when that leader is null.
TSubUnit* TFaction::FindPrevalentLeader(TSubUnit* leader, int32_t domain, bool skipGHQ, bool headquarters) const {
    TSubUnit* kept = nullptr;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            TSubUnit* candidate = unit->GetLeader();
            if (!candidate || unit->IsFixed() || (skipGHQ && unit->IsGHQ())) continue;
            TSubUnit* against = kept ? kept : leader;
            if (against && candidate != against && candidate->LeaderIsPrevalent(against, domain, headquarters))
                kept = candidate;
        }
    }
    return kept;
}

int32_t TFaction::CountNativeCombiUnits() const {
    int32_t count = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            const TUnitDef* def = unit->GetUnitDef();
            // PrivFormation must be 0, so units with any other value stay out of the count even
            // when their definition's nation is native.
            if (unit->FormationLevel != 0 && def && IsNativeTagIn(def->NationTag) && unit->PrivFormation == 0)
                ++count;
        }
    }
    return count;
}

void TFaction::StoreElementsStartValues() {
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                // Overwrites the values of the previous call, so it has to run before anything in
                // the turn changes cohesion or hits.
                element->TurnStartCohesion = element->GetCohesion();
                element->TurnStartHits = element->Hits;
            }
        }
    }
}

void TFaction::DisembarkMixedStacks(int32_t depth) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!defs || !commons) return;
    // The split appends new stacks: only the stacks there before are looked at.
    const int32_t count = Count();
    for (int32_t g = 0; g < count; ++g) {
        TGroup* group = Get(g);
        if (!group->IsMixedLandNaval() || group->IsLeadersOnly()) continue;
        // Landing needs both a land region and a harbor there that this faction can dock in;
        // otherwise the stack stays mixed.
        if (!defs->IsLandRegion(group->StartSubSpace)) continue;
        if (!commons->GetDockableHarbor(this, group->StartSubSpace)) continue;
        group->SplitLandFromNav(depth);
    }
}
