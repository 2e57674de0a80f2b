// A stack's command points and penalty, the activation of its units at the
// start of a turn, its routing test in battle, and the values it caches or
// totals: power, most numerous unit type, size class, surrender and disband
// values, breach capability and power stocks.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/UGlobTypes.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URound.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int32_t CommandAbilityKind = 19;
constexpr int32_t BreachAbilityKind = 9;
constexpr int32_t PenaltyPerMissingPoint = 5;
constexpr double RoutedShare = 30;
constexpr int32_t AutoRoutBase = 50;
constexpr int32_t AutoRoutPerRating = 3;
constexpr int32_t RoutDie = 10;
constexpr int32_t RoutRollBase = 3;
constexpr int32_t SurrenderValueDivisor = 100;
constexpr int32_t PoliticalValueDivisor = 5;
constexpr int32_t BattleLogChannel = 2;
constexpr int32_t BreachFamilies[] = {56, 57, 62, 63, 64, 65, 66, 75};

using URound::NearestEven;

// The leader sorting weight of a rank.
int32_t LeaderWeight(int32_t rank) {
    // Ranks below 2 share the lowest weight. CalcPower adds these up for the sort key only, so two
    // leaders of rank 3 add 20000 there and nothing to the power.
    if (rank < 2) return 100;
    return rank == 2 ? 1000 : 10000;
}

// The grand area UID of the region; -1 when none.
int32_t GrandAreaOf(int32_t region) {
    const TArea* area = UArea::Areas ? UArea::Areas->GetGrandArea(region) : nullptr;
    return area ? area->UID : -1;
}

// Calls f for every element of every unit of the stack.
template <typename F>
void ForEachElement(const TGroup& group, F f) {
    // The group is const but its elements are handed out as changeable, so GetPowerMissing can use
    // this from a const method and RefillPower can alter elements through it. The callback cannot
    // stop the walk; a return in it only ends that element.
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) f(*unit->GetSubUnit(e));
    }
}

} // namespace

// ---- Activity and command points -------------------------------------------------------------------

bool TGroup::IsActive() {
    // Only stacks of kind 0 can be inactive, and only through the unit of their leader: without
    // one the stack counts as active.
    if (GetKind() != 0) return true;
    const TUnit* unit = GetLeaderUnit();
    return !unit || unit->Activated > 0;
}

void TGroup::GetDistinctLeaderAbilities(int32_t kind, std::vector<TAbiSubU*>& list) {
    // The leader list names an ability once for the terrain, once more for
    // its area: a bonus is counted once per ability.
    // Gathered into the list itself, then each ability kept where it first
    // comes.
    GetLeaderAbilities(kind, list, nullptr);
    // The first kept entries are the distinct ones found so far. The write position never passes
    // the read position, so nothing is overwritten before it is read: A, B, A, C becomes A, B, C.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        TAbiSubU* const ability = list[i];
        if (std::find(list.begin(), list.begin() + ptrdiff_t(kept), ability) == list.begin() + ptrdiff_t(kept))
            list[kept++] = ability;
    }
    list.resize(kept);
}

int32_t TGroup::GetAbiCommandBonus(bool chainOnly, int32_t region) {
    // The sum is kept outside the guarded lambda, as a return inside it leaves only the lambda.
    // Each ability that passes adds its parameter 0 plus one point per level above the first: 2 at
    // level 3 adds 4.
    int32_t bonus = 0;
    UProfiler::GuardedCall(
        "TGroup.GetAbiCommandBonus",
        [&] {
            TSubUnit* leader = GetLeader();
            std::vector<TAbiSubU*> abilities;
            if (leader) GetDistinctLeaderAbilities(CommandAbilityKind, abilities);
            for (TAbiSubU* ability : abilities) {
                const TAbiDef* def = ability->Def;
                if (!def || (chainOnly && def->Params[1] == 0)) continue;
                // An ability tied to an area counts only for the faction's land commander of the
                // grand area the stack starts in. That test is passed over when the stack has no
                // grand area or no faction. A region of 0 or more must also lie in the same grand
                // area; a negative one skips this.
                if (def->Params[2] == 1) {
                    const int32_t grand = GrandAreaOf(StartSubSpace);
                    const TFaction* faction = GetFaction();
                    if (grand != -1 && faction && faction->GetAreaLandCommander(grand) != leader) continue;
                    if (region >= 0 && grand != GrandAreaOf(region)) continue;
                }
                // The leader needs no null test here: without one the list stays empty and the
                // loop body never runs.
                if (def->Params[4] == 1 && !leader->IsGHQLeader()) continue;
                if (def->Params[5] == 1 && !leader->IsHQLeader()) continue;
                bonus += def->Params[0] + ability->EffLevel - 1;
            }
            // Abilities of the group are counted whether or not the leader commands the area or a
            // headquarters; only the chain test applies to them.
            if (GroupAbilityFlags[size_t(CommandAbilityKind)]) {
                GetGroupAbilities(CommandAbilityKind, abilities, nullptr);
                for (const TAbiSubU* ability : abilities)
                    if (ability->Def && (!chainOnly || ability->Def->Params[1] == 1))
                        bonus += ability->Def->Params[0] + ability->EffLevel - 1;
            }
        },
        USettings::FullDebug ? 2 : 0, [&] { return TLogValues{UID, GetName()}; });
    return bonus;
}

int32_t TGroup::GetCommandPoints() {
    // -1 marks points not yet worked out, so a true value of 0 is kept and not calculated again.
    if (FCommandPoints == -1) CalcCommands();
    return FCommandPoints;
}

int32_t TGroup::GetBaseCommand() {
    if (IsGHQStack() || IsHQStack() || GetKind() == 2) return USettings::ldrCommandCap;
    // Outside the chain of command only a percentage of the cap is left: a cap of 12 with a
    // coefficient of 50 gives 6.
    return NearestEven(double(USettings::ldrCommandCap) * USettings::ldrOutOfChainCmdCoeff / 100);
}

bool TGroup::IsOutOfCommand() {
    // The base command stands in when the points are lower, so a stack with 3 points, a base of 6
    // and a cost of 5 is not out of command. GetStackCmdPenalty looks at the points alone and does
    // penalize it.
    return std::max(GetCommandPoints(), GetBaseCommand()) < GetCommandCost();
}

int32_t TGroup::GetStackCmdPenalty() {
    // The path finder asks for this per element and step: a stack that is
    // not short of command answers from its cached values alone.
    const int32_t points = GetCommandPoints();
    const int32_t cost = GetCommandCost();
    // A cost of 0 returns here, which also keeps it away from the division by the cost below.
    if (cost == 0 || points >= cost) return 0;
    int32_t penalty = 0;
    UProfiler::GuardedCall(
        "TGroup.GetStackCmdPenalty",
        [&] {
            const TFaction* faction = GetFaction();
            // This return leaves only the lambda, so the penalty stays 0 for this faction.
            if (faction && faction->GetFactionTag() == "REB") return;
            const int32_t most = faction ? faction->GetMaxStackCmdPenalty() : USettings::ldrMaxStackCmdPenalty;
            const int32_t perPoint = PenaltyPerMissingPoint * (cost - points);
            if (points == 0)
                penalty = std::min(most, perPoint);
            else
                penalty = std::min({NearestEven(100 - double(points) * 100 / cost), perPoint, most});
        },
        2, [&] { return TLogValues{UID, GetName()}; });
    return penalty;
}

// ---- Leaders ------------------------------------------------------------------------------------------

int32_t TGroup::CountLeaders(int32_t rank, bool loneOnly) {
    int32_t n = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        // The rank below is read from the first element, so a unit without elements must be passed
        // over first.
        if (!unit->GetLeader() || unit->Count() == 0) continue;
        if (rank != -1 && unit->GetSubUnit(0)->GetLeaderRank() != rank) continue;
        if (loneOnly && !unit->IsLoneLeader()) continue;
        ++n;
    }
    return n;
}

TUnit* TGroup::PickLeader(int32_t rank, int32_t command, bool leaveOut, bool weighted, bool troops, int32_t kind,
                          bool headquarters) {
    // The flag leaves the headquarters units out of the draw, it does not ask for them. When it is
    // off, or the stack has no such unit, the pointer is null and excludes nobody.
    const TUnit* ghqUnit = headquarters ? GetGHQUnit() : nullptr;
    const TUnit* hqUnit = headquarters ? GetHQUnit() : nullptr;
    const TUnit* commanderUnit = leaveOut ? GetLeaderUnit() : nullptr;
    TRandomBag bag;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        TSubUnit* leader = unit->GetLeader();
        // Leaders who come with troops are candidates only when the caller asks for them.
        if (!leader || (!leader->IsPureLeader() && !troops)) continue;
        // A rank or command of -1 switches its filter off. The two public pickers each use one of
        // the filters and pass -1 for the other.
        if (rank != -1 && leader->GetLeaderRank() != rank) continue;
        if (command != -1 && leader->GetCommand() < command) continue;
        if (!leader->IsLeaderForDomain(kind)) continue;
        if (unit == ghqUnit || unit == hqUnit) continue;
        // Leaving out covers more than the commander: units that are any kind of headquarters drop
        // out as well.
        if (leaveOut && (unit == commanderUnit || unit->IsAnyHQ())) continue;
        // In a weighted draw leaders with rating sums of 12 and 6 enter with those weights;
        // otherwise each enters with 1.
        bag.Add(unit->UID, weighted ? leader->GetRatingsSum() : 1, false);
    }
    const int32_t uid = bag.Draw(false, false);
    // The bag holds UIDs, not pointers, so the drawn one is looked up again. NoValue means that
    // nothing was drawn, and callers must expect null.
    return uid == ZUProcUtils::NoValue ? nullptr : GetUnitByUID(uid, true);
}

TUnit* TGroup::PickRandomLeader(int32_t rank, bool leaveOut, bool weighted, bool troops, int32_t kind,
                                bool headquarters) {
    return PickLeader(rank, -1, leaveOut, weighted, troops, kind, headquarters);
}

TUnit* TGroup::PickRandomLeaderByCommand(int32_t command, bool leaveOut, bool weighted, bool troops, int32_t kind,
                                         bool headquarters) {
    return PickLeader(-1, command, leaveOut, weighted, troops, kind, headquarters);
}

int32_t TGroup::GetStrategicValue() {
    if (TSubUnit* leader = GetLeader()) return leader->GetStrategic();
    // Without a leader the detection value stands in, at sea for kind 2 and on land for the
    // others.
    return GetKind() == 2 ? GetDetectSea() : GetDetectLand();
}

TUnit* TGroup::GetHQUnit() {
    if (!IsHQStack()) return nullptr;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsHQ()) return GetUnit(u);
    return nullptr;
}

// ---- Activation -------------------------------------------------------------------------------------------

void TGroup::CheckActivation() {
    UProfiler::GuardedCall(
        "TGroup.CheckActivation",
        [&] {
            // The units are handled first and the stack as a whole last: IsActive near the end
            // reads the activation that the loop has just set on the leader's unit.
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            const TGameSim* world = UGameSim::GameSim;
            // Nobody rolls when the stack does not start in a land region, in the tutorial
            // scenario or at activation level 0. A missing region table counts as not being on
            // land.
            const bool withoutRoll = !(defs && defs->IsRegion(StartSubSpace) && defs->IsLandRegion(StartSubSpace)) ||
                                     (world && world->TutorialScenario) || USettings::ActivationLevel == 0;
            TFaction* faction = GetFaction();
            for (int32_t u = 0; u < Count(); ++u) {
                TUnit* unit = GetUnit(u);
                const TSubUnit* leader = unit->GetLeader();
                // Units without a leader and those under a naval leader are active without a roll
                // even where others have to roll.
                if (leader && !leader->IsNavalLeader() && !withoutRoll)
                    unit->RollActivation(false);
                else
                    unit->Activated = 1;
                unit->Busy = 0;
                // Only formation levels 1 to 3 can hold a combined formation; at any other level
                // the flag is cleared, and no cost is taken.
                if (unit->FormationLevel < 1 || unit->FormationLevel > 3) {
                    unit->PrivFormation = 0;
                    continue;
                }
                if (unit->PrivFormation != 0 || !faction) continue;
                // All three stocks must cover the cost before any is touched, so a unit never pays
                // in part. The stocks shrink within the loop, so earlier units go first: with
                // money 10 and a cost of 6 the first unit is served and the second gets the event.
                if (faction->GetMoney() >= USettings::combCostMoney && faction->GetWSU() >= USettings::combCostWSU &&
                    faction->GetConscripts() >= USettings::combCostConsc) {
                    faction->SetMoney(faction->GetMoney() - USettings::combCostMoney);
                    faction->SetWSU(faction->GetWSU() - USettings::combCostWSU);
                    faction->SetConscripts(faction->GetConscripts() - USettings::combCostConsc);
                    unit->PrivFormation = 1;
                } else {
                    // The flag stays 0, so the unit tries again at the next call.
                    faction->GetGameEvents().MakeCombiUnfinishedEvent(unit->GetName(), StartSubSpace);
                }
            }
            if (USettings::ActivationLevel != 2 || GetKind() != 0 || IsActive()) return;
            // The roll must be above the chance to leave the stack free: with a chance of 40 a
            // roll of 40 still fixes it and 41 does not.
            if (UGlobProc::Dice(100) > GetActivationFixChance()) return;
            for (int32_t u = 0; u < Count(); ++u)
                if (GetUnit(u)->Fixed == 0) GetUnit(u)->Fixed = 1;
        },
        3, [&] { return TLogValues{UID, GetName()}; });
}

int32_t TGroup::GetActivationFixChance() {
    const TRegion* region = pStartRegion();
    const int32_t control = region ? region->GetControl() : 0;
    // Control of 80 with a setting of 50 gives 100 - 40 = 60, and poor supply lowers it further.
    // Without a region control counts as 0 and the chance starts at 100. The result is not
    // clamped, as the caller only compares it with a roll.
    int32_t chance = 100 - control * USettings::fixHARuleChanceMC / 100;
    const int32_t state = GetSupplyState();
    if (state == 1) chance -= USettings::fixHARuleChancePartSupply;
    if (state == 2) chance -= USettings::fixHARuleChanceNoSupply;
    return chance;
}

int32_t TGroup::GetSupplyState() const {
    int32_t supplied = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->Supplied != 0) ++supplied;
    // The states are 0 for all units supplied, 1 for some and 2 for none. A stack without units
    // gets 2, since the first test asks for at least one.
    if (Count() > 0 && supplied == Count()) return 0;
    return supplied > 0 ? 1 : 2;
}

// ---- Routing and cohesion ---------------------------------------------------------------------------------

bool TGroup::CheckRouting() {
    // True means that the stack stands and false that it routs. Each early return in the lambda
    // keeps the value set up to then.
    bool holds = true;
    UProfiler::GuardedCall(
        "TGroup.CheckRouting",
        [&] {
            const int32_t combat = CountCombatUnits(false);
            // Without combat units nothing can rout, and the share below would divide by zero.
            if (combat == 0) return;
            int32_t routing = 0;
            for (int32_t u = 0; u < Count(); ++u) {
                const TUnit* unit = GetUnit(u);
                if (!unit->HasCombatElement()) continue;
                int64_t hits = 0;
                int32_t marked = 0;
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    hits += unit->GetSubUnit(e)->Hits;
                    if (unit->GetSubUnit(e)->RoutingMark) ++marked;
                }
                // At least half of the elements must be marked: 2 of 3 make the unit count as
                // routing, 1 of 3 does not. A unit without hits left is not counted.
                if (hits > 0 && 2 * marked >= unit->Count()) ++routing;
            }
            const double share = 100.0 * routing / combat;
            // Below 30 percent there is no test at all: 1 routing unit of 4 is 25 percent and the
            // stack holds.
            if (share < RoutedShare) return;
            TSubUnit* leader = GetLeader();
            // Posture 0 takes the offensive rating, any other the defensive one. Without a leader
            // the rating is 0, which gives the lowest limits in both tests below.
            const int32_t rating = !leader ? 0 : Posture == 0 ? leader->GetOffensive() : leader->GetDefensive();
            // A rating of 4 sets the limit at 62 percent: 2 units of 3 rout without a roll, while
            // 3 of 5 go on to the die.
            if (share > AutoRoutPerRating * rating + AutoRoutBase) {
                UProfiler::WriteLog({"Stack:", UID, GetName(), "is routing automatically."}, 0, true, false,
                                    BattleLogChannel);
                holds = false;
                return;
            }
            // Ratings above 2 count only half, and halves go to the even number: 3 stays at 2, 4
            // becomes 3 and 5 becomes 4. With 5 the stack then holds on a roll up to 7, without a
            // leader only up to 3.
            const int32_t value = rating > 2 ? NearestEven((rating - 2) * 50.0 / 100) + 2 : rating;
            const int32_t roll = UGlobProc::Dice(RoutDie);
            if (roll > value + RoutRollBase) {
                UProfiler::WriteLog({"Stack:", UID, GetName(), "is routing, Dice rolled:", roll, "Against:",
                                     value + RoutRollBase},
                                    0, true, false, BattleLogChannel);
                holds = false;
            }
        },
        3, [&] { return TLogValues{UID, GetName()}; });
    return holds;
}

void TGroup::AddCohesionPercent(int32_t percent) {
    ForEachElement(*this, [&](TSubUnit& element) { element.AddCohesionPercent(percent); });
}

// ---- Power ------------------------------------------------------------------------------------------------

int32_t TGroup::CalcPower() {
    UProfiler::GuardedCall(
        "TGroup.CalcPower",
        [&] {
            const int32_t kind = GetKind();
            TSubUnit* commander = GetLeader();
            // Without a commander the factor is a neutral 100 percent.
            const double factor = commander ? commander->GetLeaderValue() : 100;
            double sum = 0;
            int64_t weights = 0;
            ForEachElement(*this, [&](TSubUnit& element) {
                const bool leader = element.IsLeader();
                // Elements outside the stack's own domain add no power, but leaders pass whatever
                // their domain, as their rank still counts for the sort key.
                if (!leader && element.GetDomain() != kind) return;
                // A leader without troops adds only his weight; one with troops adds both.
                if (!leader || element.IsLeaderWithTroops()) sum += element.GetCombatValue();
                if (leader) weights += LeaderWeight(element.GetLeaderRank());
            });
            // A sum of 200 under a leader value of 120 is 240, and a penalty of 10 percent leaves
            // 216.
            FPower = NearestEven((100 - GetBaseStackCmdPenalty()) * (sum * factor / 100) / 100);
            // The weights are summed in 64 bits and the key is cut at the largest 32-bit value, so
            // many high leaders cannot make it wrap. A power of 216 with one leader of rank 2
            // gives 1216.
            FPowerSortKey = int32_t(std::min<int64_t>(FPower + weights, INT32_MAX));
        },
        3, [&] { return TLogValues{UID, GetName()}; });
    return FPower;
}

int32_t TGroup::GetPower() {
    if (FPower == -1) CalcPower();
    return FPower;
}

int32_t TGroup::GetPowerSortKey() {
    // Testing the power is enough, because CalcPower sets both values together and ResetCache
    // clears both.
    if (FPower == -1) CalcPower();
    return FPowerSortKey;
}

// ---- Cached values ------------------------------------------------------------------------------------

namespace {

// The unit type held by most units of each kind in the mask (bit k for kind
// k, 0 to 2), in one walk over the units; 0 for a kind without units and
// for the kinds outside the mask. Support units are left out when asked and
// some unit fights. The count of fighting units reads the units only: it is
// taken once a unit of a kind asked for is met, so a stack without one does
// not count. Every read is a plain read, so asking for several kinds at once
// gives each the answer it gets alone.
std::array<int32_t, 3> MostNumerousTypes(TGroup& group, uint32_t kinds, bool leaveOutSupport) {
    int32_t skipSupport = leaveOutSupport ? -1 : 0; // -1: not counted yet
    // Few unit types per stack: counted in order of appearance, the lowest
    // type index taking ties below; held on the stack unless the stack has
    // more units than that. Whether each unit holds support elements only
    // is read once, for the count of fighting units (as CountCombatUnits
    // counts them) and for leaving the unit out.
    struct TTypeCount {
        int32_t Kind, Type, Units;
    };
    constexpr size_t InlineTypes = 16;
    std::array<TTypeCount, InlineTypes> inlineCounts;
    std::array<bool, InlineTypes> inlineSupport;
    std::vector<TTypeCount> heapCounts;
    std::vector<char> heapSupport;
    // One entry per unit is always enough, since a unit adds at most one type. 16 units still fit
    // the arrays on the stack; with 17 both vectors are sized, and their being filled is what
    // selects them from here on.
    if (size_t(group.Count()) > InlineTypes) {
        heapCounts.resize(size_t(group.Count()));
        heapSupport.resize(size_t(group.Count()));
    }
    TTypeCount* const counts = heapCounts.empty() ? inlineCounts.data() : heapCounts.data();
    // The flags hold nothing until countFighting has run, so this may be asked only once
    // skipSupport is 1, which no other path sets.
    const auto supportOnly = [&](int32_t u) -> bool {
        return heapSupport.empty() ? inlineSupport[size_t(u)] : heapSupport[size_t(u)] != 0;
    };
    const auto countFighting = [&] {
        bool fighting = false;
        for (int32_t u = 0; u < group.Count(); ++u) {
            const TUnit* unit = group.GetUnit(u);
            const bool support = unit->IsSupportOnly();
            if (heapSupport.empty())
                inlineSupport[size_t(u)] = support;
            else
                heapSupport[size_t(u)] = support ? 1 : 0;
            // The walk goes on after the first fighting unit, because the support flag of each
            // later unit is still needed. Only the summing of hits is spared.
            if (support || fighting) continue;
            int64_t hits = 0;
            for (int32_t e = 0; e < unit->Count(); ++e) hits += unit->GetSubUnit(e)->Hits;
            fighting = hits > 0;
        }
        return fighting;
    };
    size_t types = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        const int32_t kind = unit->GetKind();
        if (kind < 0 || kind > 2 || (kinds & (1u << kind)) == 0) continue;
        if (skipSupport < 0) skipSupport = countFighting() ? 1 : 0;
        // When no unit fights, skipSupport is 0 and support units are counted, so a stack of
        // support units alone still gets a type.
        if (skipSupport == 1 && supportOnly(u)) continue;
        TTypeCount* const found = std::find_if(counts, counts + types, [&](const TTypeCount& entry) {
            return entry.Kind == kind && entry.Type == unit->UnitType;
        });
        if (found != counts + types)
            ++found->Units;
        else
            counts[types++] = {kind, unit->UnitType, 1};
    }
    std::array<int32_t, 3> best{}, most{};
    for (size_t i = 0; i < types; ++i) {
        const TTypeCount& entry = counts[i];
        int32_t& bestType = best[size_t(entry.Kind)];
        int32_t& mostUnits = most[size_t(entry.Kind)];
        // Each entry has at least one unit, so the first of a kind always replaces the starting 0
        // and a tie is never judged against it. With 3 units each of types 7 and 4, type 4 wins in
        // either order.
        if (entry.Units > mostUnits || (entry.Units == mostUnits && entry.Type < bestType)) {
            bestType = entry.Type;
            mostUnits = entry.Units;
        }
    }
    return best;
}

} // namespace

void TGroup::CalcMostNumerousUnitDef(int32_t kind, bool leaveOutSupport) {
    // The test must come before the shift, which is undefined for a negative kind, and before the
    // cache is indexed.
    if (kind < 0 || kind > 2) return;
    FMostNumerous[size_t(kind)] = MostNumerousTypes(*this, 1u << kind, leaveOutSupport)[size_t(kind)];
}

void TGroup::CalcMostNumerousUnitDefs() {
    FMostNumerous = MostNumerousTypes(*this, 0b111, true);
}

int32_t TGroup::GetMostNumerousUnitDef(int32_t kind) {
    if (kind < 0 || kind > 2) {
        UProfiler::WriteLog({"TGroup.GetMostNumerousUnitDef", "Unknown Group kind"}, 3);
        return -1;
    }
    // -1 means not worked out, while 0 is a real answer for a kind without units and is not
    // calculated again.
    if (FMostNumerous[size_t(kind)] == -1) CalcMostNumerousUnitDef(kind, true);
    return FMostNumerous[size_t(kind)];
}

int32_t TGroup::GetSizeClass() {
    if (FSizeClass != -1) return FSizeClass;
    const int32_t rank = GetLeaderRank();
    const int32_t cost = GetCommandCost();
    const int32_t medium = USettings::cmdMediumUnit, large = USettings::cmdLargeUnit;
    const auto ledTroops = [&] {
        for (int32_t u = 0; u < Count(); ++u)
            if (GetUnit(u)->GetLeader() && !GetUnit(u)->IsLoneLeader()) return true;
        return false;
    };
    int32_t size;
    // The cases run from the largest class down, and each relies on the ones before having failed.
    // With medium at 8 and large at 16, a leader of rank 3 reaches class 9 at a cost of 16 and one
    // of rank 2 only at 32; at 20 the latter gets 7.
    if ((rank >= 3 && cost >= large) || (rank == 2 && cost >= 2 * large))
        size = 9;
    else if ((rank == 3 && cost >= medium) || (rank >= 1 && cost >= large))
        size = 7;
    else if (rank >= 1 && cost >= medium)
        size = 6;
    else if (rank >= 2)
        size = ledTroops() ? 5 : 2;
    else if (rank == 1)
        size = cost + 1 == medium ? 5 : cost + 2 == medium ? 4 : cost + 3 == medium ? 3 : 2;
    else if (cost >= large)
        size = 7;
    else if (cost >= medium)
        size = 6;
    else if (Count() >= 3)
        size = 5;
    else if (Count() == 2)
        size = 4;
    else if (Count() == 1 && CountCombatUnits(false) > 0)
        size = 3;
    else
        size = 1;
    FSizeClass = size;
    return size;
}

void TGroup::ResetCache() {
    // -1 is the mark the power getters test, so the next question calculates anew. The units drop
    // their caches too, so the new sum does not build on old values.
    FPower = FPowerSortKey = -1;
    ResetQueryCaches();
    for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->ResetCaches();
}

// ---- Totals ---------------------------------------------------------------------------------------------

void TGroup::CalcSurrenderCost(TAssetRec& rec) {
    // The record is cleared first, so the totals never add to what the caller left in it;
    // CalcDisbandValues does the same.
    rec = TAssetRec{};
    const int32_t vp = GetVPValue();
    rec[astVP] = vp;
    rec[astMorale] = NearestEven(double(vp) / SurrenderValueDivisor);
    TFaction* faction = GetFaction();
    ForEachElement(*this, [&](TSubUnit& element) {
        const int32_t political = element.GetPOLValue();
        // A leader counts twice whatever his political value, any other element once and only when
        // its value is above 0.
        const int32_t times = element.IsLeader() ? 2 : political > 0 ? 1 : 0;
        if (times == 0) return;
        rec[astVP] += times * (faction ? faction->ScaleByVP(political) : political);
        // Rounding comes before doubling: a leader with a political value of 7 gives 1.4, so 1,
        // and adds 2 to morale, not 3.
        rec[astMorale] += times * NearestEven(double(political) / PoliticalValueDivisor);
    });
}

void TGroup::CalcDisbandValues(TAssetRec& rec) {
    rec = TAssetRec{};
    ForEachElement(*this, [&](TSubUnit& element) {
        const TModel* model = element.GetModel();
        if (!model) return;
        // The model's full cost is taken whatever the state of the element; one without a model
        // adds nothing.
        rec[astMoney] += model->Cost[astMoney];
        rec[astConscripts] += model->Cost[astConscripts];
        rec[astWSU] += model->Cost[astWSU];
    });
}

bool TGroup::CanDoBreach() {
    bool found = false;
    // The walk cannot be cut short, so a hit is noted in the flag and the remaining elements are
    // still visited. Either the attribute or the model's family is enough.
    ForEachElement(*this, [&](TSubUnit& element) {
        const TModel* model = element.GetModel();
        if (element.HasAttribute("*CanDoBreach*") ||
            (model && std::find(std::begin(BreachFamilies), std::end(BreachFamilies), model->Family) !=
                          std::end(BreachFamilies)))
            found = true;
    });
    if (found) return true;
    std::vector<TAbiSubU*> abilities;
    // The abilities are gathered only when no element qualifies, and just their number matters;
    // the list itself is dropped.
    return GetAllAbilities(BreachAbilityKind, abilities, nullptr) > 0;
}

int32_t TGroup::CountFittingUnits(int32_t start, int32_t slots) {
    int32_t n = 0;
    int32_t budget = slots;
    // A negative start counts as 0, and the loop ends once the slots are used up.
    for (int32_t u = std::max(0, start); u < Count() && budget > 0; ++u) {
        const TUnitDef* def = GetUnit(u)->GetUnitDef();
        budget -= def && def->DoubleLength ? 2 : 1;
        // The budget reaches -1 only when a double-length unit meets a single free slot; it does
        // not fit and is not counted. With 3 slots and two such units the first leaves 1, the
        // second -1, and the answer is 1.
        if (budget != -1) ++n;
    }
    return n;
}

double TGroup::GetPowerMissing() const {
    double missing = 0;
    ForEachElement(*this, [&](TSubUnit& element) { missing += element.GetPowerMissing(); });
    return missing;
}

void TGroup::RefillPower() {
    ForEachElement(*this, [](TSubUnit& element) { element.RefillPower(); });
}

// ---- Ordering ------------------------------------------------------------------------------------------

int32_t UGroup::CompareGroups(TGroup* a, TGroup* b) {
    // The values are compared rather than subtracted, so no difference can overflow. Each line
    // below decides only when all those before it were equal.
    const auto order = [](int64_t x, int64_t y) { return x < y ? -1 : x > y ? 1 : 0; };
    if (int32_t c = order(a->StartSubSpace, b->StartSubSpace)) return c;
    if (int32_t c = order(a->PosY, b->PosY)) return c;
    if (int32_t c = order(a->PosX, b->PosX)) return c;
    // The arguments are swapped, so a stack in the city comes before one outside it.
    if (int32_t c = order(b->InCity == 1, a->InCity == 1)) return c;
    // The weaker stack comes first. Reading the key can run CalcPower and fill the power caches of
    // either stack.
    if (int32_t c = order(a->GetPowerSortKey(), b->GetPowerSortKey())) return c;
    // Swapped again, so the higher UID comes first. Two stacks with different UIDs therefore never
    // compare as equal.
    return order(b->UID, a->UID);
}
