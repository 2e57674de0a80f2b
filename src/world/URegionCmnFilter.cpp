// Counting the stacks of one region by kind, posture, city position,
// composition, retreat state and relation to a faction, for the map hazards,
// the battle engine and the artificial intelligence.
#include "world/URegionCommon.h"

#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Walks the stacks of one region and keeps those that pass a chain of tests, then counts, weighs
// or lists them. The two counting queries and the routing percentage share InRelation, so a
// relation code means the same in each. The mask bits here belong to CountGroupsByFilter alone and
// are checked in PassesMask. A region without a common yields 0, null or an empty list.
constexpr int32_t PassiveOnly = 0x0001, OffensiveOnly = 0x0002, NoneInCity = 0x0004, NoneOutside = 0x0008,
                  NoLoneLeaderStacks = 0x0010, NoSupportStacks = 0x0020, NotRetreatingOnly = 0x0200;
// Both values are 2 but belong to different scales, the posture and the retreat state of a stack.
constexpr int32_t PassivePosture = 2, NotRetreating = 2;

// Each set bit adds a reason to reject, and a mask of 0 lets each stack pass. 0x0005 keeps passive
// stacks that are not in the city. 0x0004 and 0x0008 together reject everything, as a stack is
// either in the city or not.
bool PassesMask(TGroup& group, int32_t mask) {
    if ((mask & PassiveOnly) && group.Posture != PassivePosture) return false;
    if ((mask & OffensiveOnly) && group.Posture != 0) return false;
    if ((mask & NoneInCity) && group.InCity == 1) return false;
    if ((mask & NoneOutside) && group.InCity != 1) return false;
    if ((mask & NoLoneLeaderStacks) && group.IsLeadersOnly()) return false;
    // A stack is rejected when support units and lone leaders make up all of it: 3 and 1 out of 4
    // fail, 3 and 1 out of 5 pass.
    if ((mask & NoSupportStacks) && group.CountSupportUnits(false) + group.CountLoneLeaders() == group.Count())
        return false;
    if ((mask & NotRetreatingOnly) && group.GetRetreatState() != NotRetreating) return false;
    return true;
}

// Relation codes: 0 own, 1 friendly, 2 neutral, 3 hostile, any other value all.
bool InRelation(const TGroup& group, const TFaction* faction, int32_t relation) {
    // This comes before the null test, so a caller who wants all stacks may pass no faction.
    if (relation < 0 || relation > 3) return true;
    const TFaction* owner = group.GetFaction();
    if (!faction || !owner) return false;
    // The question is put to the stack's owner about the given faction, not the other way round.
    switch (relation) {
    case 0: return group.FactionUID == faction->UID;
    case 1: return owner->IsAllyOf(faction);
    case 2: return owner->IsNeutralTo(faction);
    default: return owner->IsEnemyOf(faction);
    }
}

} // namespace

// A kind of -1 accepts all kinds. A cityFilter of 1 keeps stacks in the city, 2 those outside, and
// other values do not filter; it applies in addition to the city bits of the mask.
int32_t TRegionCmns::CountGroupsByFilter(int32_t kind, const TFaction* faction, int32_t regionUID, int32_t relation,
                                         int32_t cityFilter, int32_t mask, bool countElements) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        if (kind != -1 && group->GetKind() != kind) continue;
        if (!PassesMask(*group, mask)) continue;
        if (cityFilter == 1 && group->InCity != 1) continue;
        if (cityFilter == 2 && group->InCity == 1) continue;
        if (!InRelation(*group, faction, relation)) continue;
        // Two stacks of 6 and 9 elements count as 2, or as 15 when elements are asked for.
        count += countElements ? group->CountSubUnits() : 1;
    }
    return count;
}

// Unlike CountGroupsByFilter this takes no mask and counts whole stacks. Its extra tests concern
// retreat, visibility and the previous target.
int32_t TRegionCmns::CountGroupsByRelation(int32_t kind, const TFaction* faction, int32_t regionUID, int32_t relation,
                                           int32_t cityFilter, bool notRetreating, bool seenOnly,
                                           bool withTarget) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        if (kind != -1 && group->GetKind() != kind) continue;
        if (notRetreating && group->GetRetreatState() != NotRetreating) continue;
        // With the fog of war switched off each stack counts as seen, and IsSeenBy is not asked.
        if (seenOnly && USettings::FoWActivated && !group->IsSeenBy(faction, group->GetWeather())) continue;
        if (withTarget && group->PrevTargetFactionUID == -1) continue;
        if (cityFilter == 1 && group->InCity != 1) continue;
        if (cityFilter == 2 && group->InCity == 1) continue;
        if (!InRelation(*group, faction, relation)) continue;
        ++count;
    }
    return count;
}

int32_t TRegionCmns::GetRoutingPercent(const TFaction* faction, int32_t regionUID, int32_t relation) const {
    if (!USettings::rulCohesion) return 0;
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int64_t total = 0, routing = 0;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        if (group->TargetFactionUID == -1 || !InRelation(*group, faction, relation)) continue;
        // A stack weighs at least 1, so one without combat units still counts, and a leader adds
        // 1. If a stack with 4 combat units and a leader withdraws beside a steady one with 3 and
        // no leader, 5 of 8 are routing: 62.5, which gives 62 under the default rounding mode.
        const int32_t weight = std::max(1, group->CountCombatUnits(true)) + (group->GetLeader() ? 1 : 0);
        total += weight;
        if (group->Withdrawing) routing += weight;
    }
    return total > 0 ? int32_t(std::nearbyint(double(routing) * 100 / double(total))) : 0;
}

void TRegionCmns::GetFactionsWithGroups(int32_t regionUID, std::vector<TFaction*>& list) const {
    list.clear();
    const TRegionCmn* common = Get(regionUID);
    if (!common) return;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        const TGroup* group = common->Groups.Get(i);
        // Stacks without a target do not bring their faction into the list. The others add it
        // once, in the order of their first stack.
        if (group->TargetFactionUID == -1) continue;
        TFaction* faction = group->GetFaction();
        if (faction && std::find(list.begin(), list.end(), faction) == list.end()) list.push_back(faction);
    }
}

TGroup* TRegionCmns::GetWindGaugeHolder(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TGroup* holder = nullptr;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        TGroup* group = common->Groups.Get(i);
        // The first stack is taken whatever its gauge, and a later one must exceed it, so a tie
        // stays with the earlier stack.
        if (!holder || group->WindGauge > holder->WindGauge) holder = group;
    }
    return holder;
}
