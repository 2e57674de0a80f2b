// Stacks of a region or of a list of regions measured against each other:
// the strongest hostile or own stacks in order, the strongest friendly
// stack and faction, summed friendly power, random hostile stacks and
// units, the factions with stacks in a region, and the clearing of the
// targets of stacks that are not on the offensive.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "world/URegion.h"

#include <algorithm>
#include <functional>

namespace {

// Compared only where a caller asks for passive stacks to be skipped; without that flag they count
// like the others.
constexpr int32_t PassivePosture = 2;
constexpr int32_t OffensivePosture = 0;

// The one stack kind ranked in a region: land stacks on land, fleets at sea;
// -1 for a UID the map does not know.
int32_t RankedKind(int32_t regionUID) {
    // With no region definitions set the answer is -1 as well. This -1 means that nothing is
    // ranked; it is not the -1 for any kind that other methods here accept.
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(regionUID)) return -1;
    return defs->IsLandRegion(regionUID) ? 0 : 2;
}

// A null list excludes nothing. Stacks are compared by pointer, with a linear search for each
// candidate, so the list is best kept short.
bool IsExcluded(const std::vector<TGroup*>* excluded, const TGroup* group) {
    return excluded && std::find(excluded->begin(), excluded->end(), group) != excluded->end();
}

// Collects the (UID, power) pairs of the ranked stacks, then sorts them by
// power, the higher UID first on equal power; the strongest stack, looked
// up by UID, and the first count of them into the output.
class TRanking {
public:
    // Only the UID and the power at this moment are kept, so Result has to turn each UID back into
    // a stack through its lookup.
    void Add(TGroup* group) { FPairs.Add(group->UID, group->GetPower()); }

    // Appends to the output without clearing it, so callers clear it first. The strongest stack is
    // returned even when the output is null or count is 0. Example: UIDs 4, 7 and 9 with powers
    // 30, 50 and 50 and a count of 2 put 9 and then 7 into the output and return 9.
    TGroup* Result(int32_t count, std::vector<TGroup*>* output, const std::function<TGroup*(int32_t)>& lookup) {
        if (FPairs.GetCount() == 0) return nullptr;
        // Must come before both reads of Keys below, which take position 0 as the strongest.
        FPairs.Sort(true, true);
        if (output) {
            const int32_t n = std::min(count, FPairs.GetCount());
            // A UID the lookup cannot resolve is skipped without a replacement, so the output may
            // hold fewer than n stacks.
            for (int32_t i = 0; i < n; ++i)
                if (TGroup* group = lookup(FPairs.Keys.GetValue(i))) output->push_back(group);
        }
        return lookup(FPairs.Keys.GetValue(0));
    }

private:
    TDoubleList FPairs;
};

} // namespace

// The output is cleared before anything can fail, so a null result never leaves stacks of an
// earlier call in it. The kind is matched exactly: -1 does not select all kinds here.
TGroup* TRegionCmns::GetMostPowEnemyGroupSeen(std::vector<TGroup*>* output, int32_t count, const TIntList& regions,
                                              const TFaction* faction, int32_t kind, bool seenOnly,
                                              const std::vector<TGroup*>* excluded) const {
    if (output) output->clear();
    TRanking ranking;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const int32_t regionUID = regions.GetValue(r);
        const TRegionCmn* common = Get(regionUID);
        if (!common) {
            UProfiler::WriteLog({"TRegionCmns.GetMostPowEnemyGroupSeen", "Unknown region", regionUID}, 3);
            // One unknown region ends the whole search: candidates gathered from earlier regions
            // are dropped and the output stays empty. GetMostPowOwnedGroup instead skips a region
            // it has no record for.
            return nullptr;
        }
        const int32_t ranked = RankedKind(regionUID);
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            // The kind has to fit both the stack and the region. Asking for kind 2 in a land
            // region finds nothing, even if a fleet lies there, because only kind 0 is ranked on
            // land.
            if (IsExcluded(excluded, group) || group->GetKind() != kind || kind != ranked) continue;
            const TFaction* other = group->GetFaction();
            // Hostility is asked from the other faction's side only.
            if (!other || !other->IsEnemyOf(faction)) continue;
            if (seenOnly && !group->IsSeenBy(faction, group->GetWeather())) continue;
            ranking.Add(group);
        }
    }
    // Without a faction list each lookup gives null, so the result is null and the output stays
    // empty even though stacks were ranked.
    return ranking.Result(count, output, [this](int32_t uid) { return Factions ? Factions->GetGroupByUID(uid) : nullptr; });
}

// Reads the faction's own region records instead of the commons, so no ownership test is needed
// for each stack.
TGroup* TRegionCmns::GetMostPowOwnedGroup(std::vector<TGroup*>* output, int32_t count, const TIntList& regions,
                                          const TFaction* faction, int32_t kind, bool skipFixed,
                                          const std::vector<TGroup*>* excluded) const {
    if (output) output->clear();
    if (!faction) return nullptr;
    TRanking ranking;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const int32_t regionUID = regions.GetValue(r);
        const TRegion* record = faction->GetRegions().Fetch(regionUID, false);
        if (!record || kind != RankedKind(regionUID)) continue;
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* group = groups.Get(g);
            if (IsExcluded(excluded, group) || group->GetKind() != kind) continue;
            if (skipFixed && group->IsFixed(false, 0)) continue;
            ranking.Add(group);
        }
    }
    // The lookup asks the same faction whose records supplied the UIDs, so it does not depend on
    // the Factions list.
    return ranking.Result(count, output, [faction](int32_t uid) { return faction->GetGroupByUID(uid, true); });
}

// A kind of -1 takes stacks of every kind, on land and at sea alike, since the region's ranked
// kind is not consulted.
TGroup* TRegionCmns::GetMostPowFriendlyGroup(const TFaction* faction, int32_t regionUID, int32_t kind) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return nullptr;
    TGroup* best = nullptr;
    int32_t bestPower = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (kind != -1 && group->GetKind() != kind) continue;
        const TFaction* other = group->GetFaction();
        if (!other || !other->IsAllyOf(faction)) continue;
        const int32_t power = group->GetPower();
        // The test for no best yet lets a stack of power 0 win when it is alone. On equal power
        // the earlier stack in the region's list stays.
        if (!best || power > bestPower) {
            best = group;
            bestPower = power;
        }
    }
    return best;
}

// Compares whole factions by the power of their stacks of the kind in the region. A null faction
// means no hostility filter; otherwise only its enemies compete.
TFaction* TRegionCmns::GetStrongestFaction(int32_t kind, int32_t regionUID, bool skipPassive,
                                           const TFaction* faction) const {
    TIntList present;
    // The list comes back with each UID once, so no faction is weighed twice; an unknown region
    // leaves it empty and the result null.
    GetFactionWithUnitsList(kind, regionUID, true, skipPassive, present);
    TFaction* strongest = nullptr;
    int32_t highest = 0;
    for (int32_t i = 0; i < present.Count(); ++i) {
        const int32_t uid = present.GetValue(i);
        if (faction && !faction->IsEnemyOfUID(uid)) continue;
        TFaction* candidate = Factions ? Factions->GetFactionByUID(uid, false) : nullptr;
        if (!candidate) continue;
        const TRegion* record = candidate->GetRegions().Fetch(regionUID, true);
        // A faction that has stacks here counts at least 1, also when its record is missing or its
        // power is 0. Equal powers leave the earlier faction in the sorted list in place.
        const int32_t power = std::max(1, record ? record->GetPowerOfKind(kind) : 0);
        if (!strongest || power > highest) {
            strongest = candidate;
            highest = power;
        }
    }
    return strongest;
}

int32_t TRegionCmns::GetFriendlyPowerInRegion(const TFaction* faction, int32_t regionUID, int32_t kind) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return 0;
    // Summed in 64 bits so that adding many stacks cannot overflow on the way; only the returned
    // value is narrowed.
    int64_t power = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (kind != -1 && group->GetKind() != kind) continue;
        const TFaction* other = group->GetFaction();
        if (other && other->IsAllyOf(faction)) power += group->GetPower();
    }
    return int32_t(power);
}

TGroup* TRegionCmns::PickRandomEnemyGroup(int32_t factionUID, int32_t regionUID, int32_t kind) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TRandomBag bag;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->GetKind() != kind) continue;
        const TFaction* other = group->GetFaction();
        if (!other || !other->IsEnemyOfUID(factionUID)) continue;
        // The weight is the number of units that are not lone leaders, at least 1 so that a stack
        // of leaders alone can still be drawn. Example: 10 units with 2 lone leaders weigh 8 and a
        // stack of 3 lone leaders weighs 1, so the first is drawn eight times out of nine.
        bag.Add(group->UID, std::max(1, group->Count() - group->CountLoneLeaders()), false);
    }
    const int32_t uid = bag.Draw(false, false);
    if (uid == ZUProcUtils::NoValue || !Factions) return nullptr;
    return Factions->GetGroupByUID(uid);
}

// Draws in two stages: first an enemy faction, weighted by the hits of its units in the region,
// then a unit from that faction's own record of the region.
TUnit* TRegionCmns::PickRandomEnemyUnit(int32_t kind, int32_t regionUID, bool skip, bool skipPassive,
                                        int32_t factionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TRandomBag bag;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->GetKind() != kind || (skipPassive && group->Posture == PassivePosture)) continue;
        const TFaction* other = group->GetFaction();
        if (!other || !other->IsEnemyOfUID(factionUID)) continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            // The same flag goes to PickRandomUnit below, so that units left out of the weights
            // are left out of the second draw too.
            if (skip && (unit->IsLoneLeader() || unit->IsSupplyUnit())) continue;
            // The bag takes at most 256 copies of one addition: the capped hits draw alike.
            bag.Add(group->FactionUID, unit->GetTotalHits(true), false);
        }
    }
    // The value drawn is a faction UID, not a unit's. Example: units with 120 hits in one faction
    // and 40 in another make the first come up three times out of four.
    const int32_t drawn = bag.Draw(false, false);
    if (drawn == ZUProcUtils::NoValue || !Factions) return nullptr;
    const TFaction* owner = Factions->GetFactionByUID(drawn, false);
    const TRegion* record = owner ? owner->GetRegions().Fetch(regionUID, false) : nullptr;
    return record ? record->PickRandomUnit(-1, skip) : nullptr;
}

void TRegionCmns::ClearTargetsOfNonOffensive() {
    for (int32_t r = 0; r < Count(); ++r) {
        const TRegionCmn* common = Get(r);
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            // Passive stacks lose their targets too: each posture other than 0 does.
            if (group->Posture != OffensivePosture) group->ClearTarget();
        }
    }
}

// With clear false the UIDs are added to what the list already holds, which lets a caller merge
// several regions. Sorting and removal of duplicates then cover the whole list, old entries
// included.
void TRegionCmns::GetFactionWithUnitsList(int32_t kind, int32_t regionUID, bool clear, bool skipPassive,
                                          TIntList& list) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) {
        UProfiler::WriteLog({"TRegionCmns.GetFactionWithUnitsList", "Region common infos not found for region UID:",
                             regionUID},
                            3);
        // Returns before the clearing, so an unknown region leaves the caller's list as it was.
        return;
    }
    if (clear) list.Clear();
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (kind != -1 && group->GetKind() != kind) continue;
        if (skipPassive && group->Posture == PassivePosture) continue;
        list.AddValue(group->FactionUID);
    }
    // Brings equal UIDs together; the loop below compares neighbours only and would miss
    // duplicates in an unsorted list.
    list.SortValues(false);
    // Runs from the end so that a deletion does not shift entries still to be compared: 3, 5, 5, 8
    // loses the entry at index 2. An empty list starts at -1 and skips the loop.
    for (int32_t i = list.Count() - 1; i > 0; --i)
        if (list.GetValue(i) == list.GetValue(i - 1)) list.Delete(i);
}
