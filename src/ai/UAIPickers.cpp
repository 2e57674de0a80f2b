// The two searches most AI steps share: which of the faction's stacks near a
// place suits a job best, and which of a set of regions is the best
// destination, each one weighted choice steered by a set of criteria.
#include "ai/UAIEngine.h"

#include "ai/UAIAgenda.h"
#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace {

// The path criteria keep the best KeepCount (more with AIExtendTime) and
// discount them by TravelDecayPct per turn of travel.
constexpr int32_t KeepCount = 6, ExtendedKeep = 2;
// A full turn of travel halves a weight and two turns quarter it; half a turn leaves 75 percent,
// because ApplyDecay charges a part turn in proportion.
constexpr int32_t TravelDecayPct = 50;
// Command fit: the factor, the rank of an army leader, the size of a big
// stack, the leader bonus.
constexpr double CommandFactor = 4.0;
constexpr int32_t ArmyLeaderRank = 3;
constexpr int32_t BigStackUnits = 8;
constexpr double LeaderBonusPct = 300.0;
// A planned amphibious gathering harbour weighs double.
constexpr double NavalGatherBonusPct = 200.0;
// The agenda kind whose set alone filters nothing.
constexpr int32_t NeutralKind = 15;
constexpr int32_t GHQFamily = 11;
// After a rescale the strongest candidate stands at 100, and one worth less than a hundredth of it
// is truncated to 0, out of which no later multiplier can lift it.
constexpr int32_t WeightScale = 100;

// Six candidates, or eight with AIExtendTime. The cap bounds the number of path costs one pick can
// ask for, since a cost found neither in the memo nor in the cache needs a full search.
int32_t KeptCandidates() { return KeepCount + (USettings::AIExtendTime ? ExtendedKeep : 0); }

// The UID is carried beside the pointer for the tie break, and PickRegion also uses it as the
// destination of its path costs.
template <class T> struct TWeighted {
    T* Item;
    int32_t UID;
    double Weight;
};

// Highest weight first, the higher UID on ties.
template <class T> void SortByWeight(std::vector<TWeighted<T>>& list) {
    // Breaking ties by UID makes the winner independent of the order in which regions and stacks
    // were visited.
    std::stable_sort(list.begin(), list.end(), [](const TWeighted<T>& a, const TWeighted<T>& b) {
        return a.Weight != b.Weight ? a.Weight > b.Weight : a.UID > b.UID;
    });
}

// The weights as whole numbers, the largest made WeightScale.
template <class T> void Rescale(std::vector<TWeighted<T>>& list) {
    // Weights 250 and 70 become 100 and 28. An empty list, or one without a positive weight, falls
    // back to a divisor of 1, which avoids dividing by zero.
    double top = 0;
    for (const TWeighted<T>& entry : list) top = std::max(top, entry.Weight);
    if (top <= 0) top = 1;
    for (TWeighted<T>& entry : list) entry.Weight = std::trunc(entry.Weight * WeightScale / top);
}

} // namespace

// Scans the faction's stacks within the radius, drops those that fail a filter, gives the rest a
// base weight from one criterion and then adjusts it for threat, command and travel. The result is
// null when the region definitions are not loaded, when no stack passes, or when the best weight
// ends at 0. The requester may be null; the criteria that need one are then passed over.
TGroup* TAIEngine::PickGroup(TFaction& faction, TGroup* requester, int32_t centerRegion, int32_t radius,
                             int32_t kind, int32_t maxLock, const TAgendaKinds& kinds, uint32_t criteria,
                             const TIntList* excluded) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs) return nullptr;
    const auto has = [criteria](uint32_t bit) { return (criteria & bit) != 0; };
    // 1.
    TIntList regions;
    defs->GetRegionsList(centerRegion, regions, radius, true, nullptr);
    // An empty set of kinds means no filter at all, not a filter that rejects everything.
    const bool kindFilter = !kinds.Empty() && !kinds.IsOnly(NeutralKind);
    const bool commandTest = has(gpcCmdPenalty) || has(gpcCommandFit);
    const int32_t requesterPower = requester ? requester->GetPower() : 0;
    std::vector<TWeighted<TGroup>> candidates;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const int32_t uid = regions.GetValue(r);
        // Water regions are passed over for land picks only; a pick of another kind looks at land
        // regions too.
        if (kind == UGroup::LandKind && !defs->IsLandRegion(uid)) continue;
        TRegion* region = faction.GetRegions().Find(uid);
        if (!region) continue;
        const TListGroups& stacks = region->GetGroups();
        for (int32_t g = 0; g < stacks.Count(); ++g) {
            TGroup* stack = stacks.Get(g);
            // 2.
            if (stack == requester || stack->GetKind() != kind || stack->IsFixed(false, 0)) continue;
            // The limit is inclusive: a stack whose highest lock equals maxLock is still
            // available.
            if (stack->Agendas.GetMaxLock() > maxLock) continue;
            if (kindFilter && !stack->Agendas.HasKindIn(kinds)) continue;
            if (has(gpcActiveOnly) && USettings::ActivationLevel != 0 && !stack->IsActive()) continue;
            if (has(gpcNoPlain) && stack->IsPlainStack()) continue;
            if (has(gpcPlainOnly) && !stack->IsPlainStack()) continue;
            if (excluded && excluded->Contains(stack->UID, false)) continue;
            // The second test catches stacks the first lets through. With a margin of -5 and 3
            // pending the sum is -2, which passes, yet a stack that is out of command and no GHQ
            // stack is still refused because something is pending.
            if (commandTest && (stack->GetLeaderCommandMargin() + stack->PendingCommand > 0 ||
                                (!stack->IsGHQStack() && stack->IsOutOfCommand() && stack->PendingCommand > 0)))
                continue;
            // 3. The base weight.
            double weight = 0;
            // The weighting bits form a priority chain: the first one set decides and the others
            // are ignored. Counts are multiplied by 100 so that the later rounding and truncation
            // keep some resolution; three units start at 300. A stack with none of the counted
            // units is dropped here, while a power of 0 stays listed and loses at the end.
            if (has(gpcCombatUnits)) {
                weight = double(stack->CountCombatUnits(true)) * 100;
                if (weight <= 0) continue;
            } else if (has(gpcClass4Units)) {
                weight = double(stack->CountUnitsOfClasses({4}, false)) * 100;
                if (weight <= 0) continue;
            } else if (has(gpcSupplyUnits)) {
                weight = double(stack->CountSupplyUnits()) * 100;
                if (weight <= 0) continue;
            } else if (has(gpcPower)) {
                weight = stack->GetPower();
            } else if (has(gpcSqrtPower)) {
                // The root flattens differences: a power of 400 weighs 20 against 10 for a power
                // of 100. The clamp to 0 keeps a negative power from turning the weight into NaN,
                // which would upset the sort.
                weight = std::nearbyint(std::sqrt(double(std::max(0, stack->GetPower()))));
            } else if (has(gpcGHQPower)) {
                if (!stack->IsGHQStack()) continue;
                weight = stack->GetPowerWithChildHQs(0);
            } else if (has(gpcFlat)) {
                weight = 1;
            } else {
                // Without a weighting bit no stack becomes a candidate, so the pick returns null
                // and this line is logged for each stack that passed the filters.
                UProfiler::WriteLog({"TAIEngine.PickGroup: Group", stack->UID, stack->GetName(), "no weighting criteria"},
                                    USettings::FullDebug ? 2 : 0);
                continue;
            }
            // 4.
            const int32_t threat = region->AIThreat;
            // The threat is that of the region where the stack stands, not of the centre. With a
            // threat of 200, a stack of 90 and a requester of 60 make 150, so the weight keeps 75
            // percent; a joint power that meets the threat costs nothing. With powers of 0 or
            // more, a zero threat never reaches the division.
            if (has(gpcThreatShortfall)) {
                const double u = double(stack->GetPower()) + requesterPower;
                if (u < threat) weight = std::nearbyint(weight * u / threat);
            } else if (has(gpcThreatWeight)) {
                // A threat of 100 leaves the weight as it is and 250 multiplies it by 2.5. A stack
                // in a region without threat falls to 0 and can no longer be chosen.
                weight = std::nearbyint(weight * threat / 100.0);
            }
            // 5.
            if (has(gpcCmdPenalty)) weight = std::nearbyint(weight * stack->GetStackCmdPenalty() / 10.0);
            // 6.
            if (has(gpcCommandFit) && requester) {
                // Without a shared nation tag the weight is quartered and truncated, so anything
                // below 4 becomes 0 and the bonuses that follow cannot restore it.
                if (!requester->HasLeaderNationTag(stack->GetUnitNationTags())) weight = std::trunc(weight / CommandFactor);
                if (stack->IsPlainStack() && stack->HasFamily(GHQFamily) && stack->CountLeaders(ArmyLeaderRank, false) == 0 &&
                    stack->CountCombatUnits(true) + stack->CountSupportUnits(true) >= BigStackUnits &&
                    requester->CountLeaders(ArmyLeaderRank, false) > 0)
                    weight *= CommandFactor;
                // The nation bonus and the leader bonus exclude each other, but either can come on
                // top of the big stack factor above: 200 becomes 800 there and 3200 here.
                if (stack->HasUncommandedNationTag(requester->GetCommandableNationTags()))
                    weight *= CommandFactor;
                else if (requester->GetLeader() && !stack->GetLeader())
                    weight = std::nearbyint(weight * LeaderBonusPct / 100.0);
            }
            candidates.push_back({stack, stack->UID, weight});
        }
    }
    // 7., 8. The travel discounts of the best.
    const auto discount = [&](bool fromRequester) {
        // The cut is made on the weights before discount, so a stack ranked below the cap is lost
        // even if it stands next door. The sort has to come first, or the resize would drop
        // arbitrary candidates.
        SortByWeight(candidates);
        if (int32_t(candidates.size()) > KeptCandidates()) candidates.resize(size_t(KeptCandidates()));
        for (TWeighted<TGroup>& entry : candidates) {
            // The traveller differs: the requester going to the stack, or the stack going to the
            // centre. As keepPath is false, GetPathCost puts back the traveller's own path and
            // destination after a search.
            const int32_t days = fromRequester ? GetPathCost(*requester, entry.Item->StartSubSpace, false, false, true)
                                               : GetPathCost(*entry.Item, centerRegion, false, false, true);
            if (days >= NoPathCost) {
                entry.Weight = 0;
                continue;
            }
            // With 15 days per turn, a weight of 200 becomes 166 after 5 days and 50 after 30.
            ApplyDecay(days, TravelDecayPct, entry.Weight);
            entry.Weight = std::trunc(entry.Weight);
        }
    };
    // Both discounts may apply, one after the other, and then multiply. The second works on the
    // survivors of the first, already discounted.
    if (has(gpcNearRequester) && requester) discount(true);
    if (has(gpcNearCenter)) discount(false);
    // 9.
    SortByWeight(candidates);
    // Only the front entry is tested: if the best stack holds nothing the answer is null and the
    // runner-up is not tried.
    if (candidates.empty() || candidates.front().Weight <= 0 || candidates.front().Item->Count() == 0) return nullptr;
    return candidates.front().Item;
}

// One selection bit decides which regions become candidates and their starting weight; multiplier
// bits then reshape the weights, rpcAdjWater may swap the regions for neighbouring water, and
// travel is discounted last. Null means a refused set of criteria, no region definitions, or no
// candidate left with a positive weight.
TRegion* TAIEngine::PickRegion(TFaction& faction, const TIntList& regions, TGroup* stack, uint32_t criteria,
                               const TIntList* excluded) {
    const auto has = [criteria](uint32_t bit) { return (criteria & bit) != 0; };
    // 1.
    const char* refusal = nullptr;
    // The selection chain below honours a single bit, so in these pairs the second would be
    // ignored without notice. They are refused and logged instead.
    if (has(rpcAddAllLand) && has(rpcSupply))
        refusal = "Pick Region, can't combine rpcAddAllLand & rpcSupply";
    else if (has(rpcAddAllWater) && has(rpcOwnHarbor))
        refusal = "Pick Region, can't combine rpcAddAllWater & rpcOwnHarbor";
    else if (has(rpcAddAllWater) && has(rpcOppHarbor))
        refusal = "Pick Region, can't combine rpcAddAllWater & rpcOppHarbor";
    else if (!(criteria & (rpcAddAllLand | rpcAddAllWater | rpcSupply | rpcOwnHarbor | rpcOppHarbor | rpcHarborFlat |
                           rpcFriendlyStruc | rpcHostileStruc)))
        refusal = "Pick Region, Need a selection criteria";
    if (refusal) {
        Log({refusal}, DebugSeverity);
        return nullptr;
    }
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    TListRegions& records = faction.GetRegions();
    if (!defs) return nullptr;
    // 2. The candidates.
    const auto structureOf = [&](int32_t uid, bool hostile) {
        const TRegionCmn* cmn = cmns.Get(uid);
        if (!cmn) return false;
        for (int32_t i = 0; i < cmn->Structures.Count(); ++i) {
            const TFaction* owner = cmn->Structures.Get(i)->Faction;
            // One matching structure is enough, and structures without an owner count for neither
            // side.
            if (owner && (hostile ? owner->IsEnemyOf(&faction) : faction.IsAllyOf(owner))) return true;
        }
        return false;
    };
    const bool harbors = has(rpcOwnHarbor) || has(rpcHarborFlat) || has(rpcOppHarbor);
    std::vector<TWeighted<TRegion>> candidates;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const int32_t uid = regions.GetValue(r);
        if (excluded && excluded->Contains(uid, false)) continue;
        TRegion* region = records.Fetch(uid, true);
        if (!region) continue;
        // A weight of -1 marks a region that no selection branch accepts; the test after the chain
        // drops it.
        double weight = -1;
        if (has(rpcAddAllLand)) {
            if (defs->IsLandRegion(uid)) weight = 100;
        } else if (has(rpcFriendlyStruc)) {
            if (structureOf(uid, false)) weight = 100;
        } else if (has(rpcHostileStruc)) {
            if (structureOf(uid, true)) weight = 100;
        } else if (has(rpcAddAllWater)) {
            if (!defs->IsLandRegion(uid)) weight = 100;
        } else if (has(rpcOwnHarbor) || has(rpcHarborFlat)) {
            // With both bits set rpcOwnHarbor wins and the harbour's value is the weight;
            // rpcHarborFlat alone makes all such harbours equal at 100.
            if (region->AIOwnHarbor > 0) weight = has(rpcOwnHarbor) ? region->AIOwnHarbor : 100;
        } else if (has(rpcOppHarbor)) {
            if (region->AIOppHarbor > 0) weight = region->AIOppHarbor;
        } else if (has(rpcSupply)) {
            const TFaction* controller = cmns.GetController(uid);
            // Supply counts only where the region's controller is an ally. The root then turns 900
            // available into a weight of 30.
            const int32_t supply = controller && faction.IsAllyOf(controller) ? region->GetAvailableSupply() : 0;
            if (supply > 0) weight = std::nearbyint(std::sqrt(double(supply)));
        }
        if (weight < 0) continue;
        if (harbors)
            if (const TArea* theater = faction.GetTheaterOfRegion(uid);
                theater && theater->AmphibPlanned && theater->NavalGatherRgn == region)
                weight = std::nearbyint(weight * NavalGatherBonusPct / 100.0);
        candidates.push_back({region, uid, weight});
    }
    // 3. The multipliers, each rescaled.
    Rescale(candidates);
    // Rescaling after each factor keeps the weights between 0 and 100 for the next one. Weights
    // 100 and 50 with threats 16 and 144 become 400 and 600, then 66 and 100: the second region
    // overtakes the first.
    const auto multiply = [&](uint32_t bit, auto factor) {
        if (!has(bit)) return;
        for (TWeighted<TRegion>& entry : candidates) entry.Weight = factor(*entry.Item, entry.Weight);
        Rescale(candidates);
    };
    const auto sqrtOf = [](int32_t value) { return std::nearbyint(std::sqrt(double(value))); };
    // A region without threat keeps its weight instead of dropping to 0, so this bit favours
    // threatened regions but does not exclude quiet ones.
    multiply(rpcThreat, [&](const TRegion& r, double w) { return r.AIThreat > 0 ? w * sqrtOf(r.AIThreat) : w; });
    // The factor 1000 is common to both branches and cancels in the rescale. What remains is the
    // division by the root: a threat of 100 weighs a tenth of a threat of 0 or 1.
    multiply(rpcLowThreat, [](const TRegion& r, double w) {
        return r.AIThreat <= 0 ? w * 1000 : w * 1000 / std::sqrt(double(r.AIThreat));
    });
    multiply(rpcNeed, [&](const TRegion& r, double w) { return r.AINeed > 0 ? w * sqrtOf(r.AINeed) : w; });
    multiply(rpcSelfVal, [&](const TRegion& r, double w) { return r.AIValue > 0 ? w * sqrtOf(r.AIValue) : w; });
    multiply(rpcOwnVal, [&](const TRegion& r, double w) { return r.AIOwnVal > 0 ? w * sqrtOf(r.AIOwnVal) : w; });
    multiply(rpcOwnPower, [&](const TRegion& r, double w) { return r.AIOwnPower > 0 ? w * sqrtOf(r.AIOwnPower) : w; });
    // 4. Each candidate by a linked water region the stack can enter.
    if (has(rpcAdjWater) && stack) {
        // The weight moves unchanged to the water region. A candidate with no linked water the
        // stack can enter disappears, and two neighbours may yield the same water region as two
        // separate entries.
        std::vector<TWeighted<TRegion>> replaced;
        TIntList water;
        for (const TWeighted<TRegion>& entry : candidates) {
            defs->GetAdjWaterRegionsList(entry.UID, water, false);
            std::vector<int32_t> left;
            for (int32_t w = 0; w < water.Count(); ++w) left.push_back(water.GetValue(w));
            while (!left.empty()) {
                // Drawing at random spreads the choice over equivalent waters. Erasing the drawn
                // entry guarantees that the loop ends after at most one test per water region.
                const size_t drawn = size_t(UGlobProc::Random(int32_t(left.size())));
                const int32_t uid = left[drawn];
                left.erase(left.begin() + std::ptrdiff_t(drawn));
                if (!stack->CanEnterRegion(uid, false)) continue;
                if (TRegion* region = records.Fetch(uid, true)) replaced.push_back({region, uid, entry.Weight});
                break;
            }
        }
        candidates = std::move(replaced);
    }
    // 5. The travel discount of the best.
    if (has(rpcPathCost) && stack) {
        // This has to follow the water step, so that the path cost is measured to the region that
        // will be returned and not to the land behind it.
        SortByWeight(candidates);
        if (int32_t(candidates.size()) > KeptCandidates()) candidates.resize(size_t(KeptCandidates()));
        for (TWeighted<TRegion>& entry : candidates) {
            const int32_t days = GetPathCost(*stack, entry.UID, false, false, true);
            if (days >= NoPathCost) {
                entry.Weight = 0;
                continue;
            }
            ApplyDecay(days, TravelDecayPct, entry.Weight);
            entry.Weight = std::trunc(entry.Weight);
        }
    }
    // 6.
    SortByWeight(candidates);
    if (candidates.empty() || candidates.front().Weight <= 0) return nullptr;
    return candidates.front().Item;
}

// Without region definitions the list stays empty; PickRegion still checks the criteria before it
// returns null.
TRegion* TAIEngine::PickRegionAround(TFaction& faction, int32_t centerRegion, int32_t radius, TGroup* stack,
                                     uint32_t criteria, const TIntList* excluded) {
    TIntList regions;
    if (URegionDefs::RegionDefs) URegionDefs::RegionDefs->GetRegionsList(centerRegion, regions, radius, true, nullptr);
    return PickRegion(faction, regions, stack, criteria, excluded);
}
