// The power a faction, its allies or its enemies hold over a list of
// regions, the ratio of friendly to enemy power around a region, and the
// control hostile factions hold in a region.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The percentages at which units held in place count, by the absolute value
// of their fixed counter: 1 to 4, then every other value.
struct TFixedPcts {
    // Index 0 belongs to counter 1, so a counter of n reads Pct[n - 1].
    int32_t Pct[4];
    int32_t Other;

    int32_t For(int32_t counter) const {
        // Widened to 64 bits first, because the smallest int32 has no positive counterpart in 32
        // bits. With AroundPcts a counter of -3 gives 50, while 0 and 7 both give 10.
        const int64_t magnitude = std::llabs(int64_t(counter));
        return magnitude >= 1 && magnitude <= 4 ? Pct[magnitude - 1] : Other;
    }
};

// Power-ratio bounds and the held-unit percentages used around a region.
constexpr double MinPowerRatio = 0.2, MaxPowerRatio = 10.0;
constexpr TFixedPcts AroundPcts{{100, 75, 50, 25}, 10};

// Adds up the power of the units of one kind in those stacks that the counts predicate accepts.
// The owned, allied and hostile sums share this walk and differ only in the predicate.
template <typename Counts>
int32_t SumPower(const TRegionCmns& commons, const TIntList& regions, int32_t unitKind, const TFixedPcts& pcts,
                 Counts counts) {
    int64_t power = 0;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const TRegionCmn* common = commons.Get(regions.GetValue(r));
        // Unknown regions and those with a block state other than 0 add nothing, and the sum goes
        // on with the next region.
        if (!common || common->BlockState != 0) continue;
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            const TGroup* group = common->Groups.Get(g);
            if (!counts(*group)) continue;
            for (int32_t u = 0; u < group->Count(); ++u) {
                const TUnit* unit = group->GetUnit(u);
                if (unit->GetKind() != unitKind) continue;
                const int64_t unitPower = unit->CalcPower();
                // Multiplied before dividing, in 64 bits, so that small percentages survive: 90 at
                // 50 percent gives 45. The fraction is cut for each unit, so 3 at 25 percent gives
                // 0.
                power += unit->IsFixed() ? unitPower * pcts.For(unit->Fixed) / 100 : unitPower;
            }
        }
    }
    return int32_t(power);
}

// The power of the stacks whose faction is allied to the faction of the
// UID (with hostile: hostile to it); 0 for an unknown faction.
int32_t SumRelatedPower(const TRegionCmns& commons, const TIntList& regions, int32_t factionUID, int32_t unitKind,
                        const TFixedPcts& pcts, bool hostile) {
    const TFactions* factions = commons.GameSim ? commons.GameSim->Factions() : nullptr;
    const TFaction* faction = factions ? factions->GetFactionByUID(factionUID, false) : nullptr;
    if (!faction) return 0;
    // The relation of a faction is asked once per sum, not once per stack:
    // the war test reads the diplomatic objects.
    std::vector<std::pair<const TFaction*, bool>> asked;
    // The cache is captured by reference and has to outlive the walk, which it does, since
    // SumPower returns before it goes out of scope.
    return SumPower(commons, regions, unitKind, pcts, [faction, hostile, &asked](const TGroup& group) {
        const TFaction* other = group.GetFaction();
        // A stack without a faction counts for neither side.
        if (!other) return false;
        for (const auto& [known, related] : asked)
            if (known == other) return related;
        const bool related = hostile ? faction->IsEnemyOf(other) : faction->IsAllyOf(other);
        // Negative answers are kept as well, so unrelated factions are not asked again for their
        // later stacks.
        asked.emplace_back(other, related);
        return related;
    });
}

// The stacks of the listed regions that count passes; stops at the first
// region without commons (logged under the label).
template <typename Counts>
int32_t CountGroups(const TRegionCmns& commons, const TIntList& regions, int32_t kind, bool skip, const char* label,
                    Counts counts) {
    int32_t count = 0;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const int32_t uid = regions.GetValue(r);
        const TRegionCmn* common = commons.Get(uid);
        if (!common) {
            UProfiler::WriteLog({label, "Unknown region", uid}, 3);
            // Ends the whole count and returns what was found so far, where SumPower would pass
            // over the region. Block states are not looked at here.
            break;
        }
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            // A kind of -1 admits stacks of all kinds. The cheap kind test comes before the
            // predicate.
            if ((kind != -1 && group->GetKind() != kind) || !counts(*group)) continue;
            if (skip) {
                // Starts as true and falls at the first unit that is neither a lone leader nor of
                // subtype 5. One such unit makes the stack count; a stack without units stays true
                // and is left out.
                bool support = true;
                for (int32_t u = 0; u < group->Count() && support; ++u) {
                    TUnit* unit = group->GetUnit(u);
                    support = unit->IsLoneLeader() || unit->GetSubType() == 5;
                }
                if (support) continue;
            }
            ++count;
        }
    }
    return count;
}

} // namespace

int32_t TRegionCmns::GetOwnedPowerInArea(const TIntList& regions, int32_t factionUID, int32_t unitKind, int32_t pct1,
                                         int32_t pct2, int32_t pct3, int32_t pct4, int32_t pctOther) const {
    // The first four percentages are for fixed counters 1 to 4, the last for other values; units
    // that are not fixed count in full.
    const TFixedPcts pcts{{pct1, pct2, pct3, pct4}, pctOther};
    return SumPower(*this, regions, unitKind, pcts,
                    [factionUID](const TGroup& group) { return group.FactionUID == factionUID; });
}

int32_t TRegionCmns::GetFriendlyPowerInArea(const TIntList& regions, int32_t factionUID, int32_t unitKind,
                                            int32_t pct1, int32_t pct2, int32_t pct3, int32_t pct4,
                                            int32_t pctOther) const {
    return SumRelatedPower(*this, regions, factionUID, unitKind, {{pct1, pct2, pct3, pct4}, pctOther}, false);
}

int32_t TRegionCmns::GetEnemyPowerInArea(const TIntList& regions, int32_t factionUID, int32_t unitKind, int32_t pct1,
                                         int32_t pct2, int32_t pct3, int32_t pct4, int32_t pctOther) const {
    return SumRelatedPower(*this, regions, factionUID, unitKind, {{pct1, pct2, pct3, pct4}, pctOther}, true);
}

// Compares allied with hostile power over the regions found within the given steps. The result
// lies between 0.2 and 10, so callers need not handle zero or a runaway quotient.
double TRegionCmns::GetPowerRatioAround(const TFaction* faction, int32_t regionUID, int32_t steps) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Without a faction or region definitions the answer is the lower bound, the same as for no
    // friendly power at all.
    if (!faction || !defs) return MinPowerRatio;
    TIntList regions;
    defs->GetRegionsList(regionUID, regions, steps, true, nullptr);
    const int32_t friendly = SumRelatedPower(*this, regions, faction->UID, 0, AroundPcts, false);
    const int32_t enemy = SumRelatedPower(*this, regions, faction->UID, 0, AroundPcts, true);
    // Enemy power counts as at least 1, which avoids a division by zero. Friendly 30 against 0
    // gives 30, cut to 10; 5 against 100 gives 0.05, raised to 0.2.
    const double ratio = double(friendly) / double(std::max(1, enemy));
    return std::clamp(ratio, MinPowerRatio, MaxPowerRatio);
}

// Adds up the control of the factions present that the given faction counts as enemies; an unknown
// region or a null faction gives 0.
int32_t TRegionCmns::GetHostileControl(const TFaction* faction, int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return 0;
    int64_t control = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (faction->IsEnemyOf(infos->Faction)) control += infos->Control;
    }
    return int32_t(control);
}

int32_t TRegionCmns::GetNumOfOwnedGroupsInArea(const TIntList& regions, int32_t factionUID, int32_t kind,
                                               bool skip) const {
    return CountGroups(*this, regions, kind, skip, "TRegionCmns.GetNumOfOwnedGroupsInArea",
                       [factionUID](const TGroup& group) { return group.FactionUID == factionUID; });
}

int32_t TRegionCmns::GetNumOfEnemyGroupsInArea(const TIntList& regions, int32_t factionUID, int32_t kind,
                                               bool skip) const {
    const TFactions* factions = GameSim ? GameSim->Factions() : nullptr;
    const TFaction* faction = factions ? factions->GetFactionByUID(factionUID, false) : nullptr;
    // An unknown faction has no enemies to count, so the regions are not visited and nothing is
    // logged for them.
    if (!faction) return 0;
    return CountGroups(*this, regions, kind, skip, "TRegionCmns.GetNumOfEnemyGroupsInArea",
                       [faction](const TGroup& group) {
                           const TFaction* other = group.GetFaction();
                           // The null test comes first, so stacks without a faction are left out
                           // before the relation is asked.
                           return other && faction->IsEnemyOf(other);
                       });
}
