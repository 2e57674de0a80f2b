// Which special orders a stack may use (with the cached flags the stack
// panel and the intake read), keeping and revalidating the active orders,
// the rules-of-engagement correction, the battle check of the assault order
// and the fixed-in-place operations.
#include "forces/UGroup.h"

#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Valid codes run from 0 to 34. This bounds both the check in CanUseSpecOrder and the loop that
// fills FSpecOrderFlags, so a new code at 35 or above needs it raised.
constexpr int32_t SpecOrderCount = 35;
using UGroup::LandKind;
using UGroup::AirKind;
using UGroup::NavalKind;
using UGroup::Offensive;
using UGroup::Passive;

using UGroup::OrderAssault;
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
using UGroup::OrderPromote;
using UGroup::OrderDestroyRailway;

// Orders re-checked after every recalculation, in this order.
constexpr int32_t RevalidatedOrders[] = {OrderRailMove, OrderRiverMove, OrderPromote, OrderAssault};

// A railway is being built in the region (131, 132), or stands (3, 4).
constexpr int32_t RailwayBuilding1 = 131, RailwayBuilding2 = 132, Railway1 = 3, Railway2 = 4;
// The least war-supply stock that still lets a stack build a railway.
constexpr int32_t LeastWSUForRailway = -3;

// The low-cohesion threshold of the assault check: 50 percent, less 5 per
// point of the commander's Offensive rating.
constexpr int32_t AssaultCohesionBase = 50, AssaultCohesionPerOffensive = 5;
// Share of the elements (lone leaders left out) whose skip-assault values
// cancel an assault.
constexpr int32_t SkipAssaultShare = 75;

// Unit masks of the hostile unit counts taken when no besieging commander
// decides on a surrender: passive stacks, lone leaders and support-only
// units left out (49), and of those only the units that capture (177).
constexpr int32_t SurrenderAllMask = 49, SurrenderCapturingMask = 177;

// These lists decide only what is offered for a stack kind; whether an offered order can be used
// is decided separately by the cached flags. The order here is the order in which
// GetOfferedSpecOrders returns the codes.
const std::vector<int32_t> LandOffered{1,  3,  4,  5,  7,  8,  9,  10, 12, 13, 15, 16, 17, 18, 19, 20,
                                       21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 33, 34};
const std::vector<int32_t> NavalOffered{4, 12, 14, 15, 23, 24, 26, 28, 29, 31, 32, 33, 34};
// Being listed here only gets a code past the activity test. The code's own rule in
// SpecOrderCondition must still hold.
const std::vector<int32_t> InactiveAllowed{1, 2, 3, 4, 5, 11, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 31};

// Codes with no availability rule of their own: their flag stays false.
bool HasNoRule(int32_t code) {
    switch (code) {
    case 0: case 11: case 15: case 23: case 24: case 25: case 28: case 30: return true;
    default: return false;
    }
}

const TRegionCmns* Commons() {
    return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
}

// The railway state of the stack's region common; 0 without one.
int32_t RailwayState(int32_t regionUID) {
    // The range check comes before Get, so a stack outside the region table yields 0. That matches
    // none of the four railway states, and both railway orders are then refused.
    const TRegionCmns* cmns = Commons();
    const TRegionCmn* cmn = cmns && regionUID >= 0 && regionUID < cmns->Count() ? cmns->Get(regionUID) : nullptr;
    return cmn ? cmn->TransportLvl : 0;
}

} // namespace

// ---- Keeping and switching --------------------------------------------------------------------

bool TGroup::KeepSpecOrders(const std::vector<int32_t>& codes) {
    if (codes.empty()) {
        SpecOrders.Clear();
    } else {
        // Walks backwards because Delete shifts the later entries down; a forward walk would skip
        // the entry after each deleted one.
        for (int32_t i = SpecOrders.Count() - 1; i >= 0; --i)
            if (std::find(codes.begin(), codes.end(), SpecOrders.GetValue(i)) == codes.end()) SpecOrders.Delete(i);
    }
    // The day counter belongs to a time-taking order, so it survives only while one is still held.
    // The result tells the caller whether that is the case.
    if (HasTimeTakingOrder()) return true;
    SpecOrderDays = 0;
    return false;
}

// Drops the cached flags first, so the CanUseSpecOrder calls below judge the stack as it is now.
// An order the stack does not hold is never switched on here; a held one stays on only if its
// fresh flag allows it.
void TGroup::RevalidateSpecOrders() {
    InvalidateSpecOrders();
    const TFaction* faction = GetFaction();
    // Without a faction, or while it is loading, the active orders are left untouched. The flags
    // stay invalid and are worked out at the next query.
    if (!faction || faction->IsLoading) return;
    for (const int32_t code : RevalidatedOrders)
        if (HasSpecOrder(code)) SetSpecOrder(code, CanUseSpecOrder(code), true);
}

// Only land and naval stacks have a list, so any other kind gets an empty result.
std::vector<int32_t> TGroup::GetOfferedSpecOrders(int32_t kind) {
    std::vector<int32_t> codes;
    const std::vector<int32_t>* offered = kind == LandKind ? &LandOffered : kind == NavalKind ? &NavalOffered : nullptr;
    if (!offered) return codes;
    for (const int32_t code : *offered) {
        // A setting of -1 hides the order. A code beyond the end of the settings table counts as
        // not hidden, and the size test keeps it from being read out of bounds.
        const bool hidden = size_t(code) < USettings::SpecOrder.size() && USettings::SpecOrder[size_t(code)] == -1;
        if (!hidden) codes.push_back(code);
    }
    return codes;
}

const std::vector<int32_t>& TGroup::GetInactiveSpecOrders() {
    return InactiveAllowed;
}

bool TGroup::IsAllowedWhileFixed(int32_t code) {
    return code == 1 || code == 12;
}

// ---- Availability -----------------------------------------------------------------------------

bool TGroup::CanUseSpecOrder(int32_t code) {
    if (code < 0 || code >= SpecOrderCount) return false;
    // The flags are worked out lazily, all in one pass, and reused until something invalidates
    // them. Code that changes what a condition depends on must therefore invalidate them, or the
    // old answers stay in use.
    if (!FSpecOrdersValid) {
        // Passed by reference as the loop counter, so the log shows which order was being worked
        // out when the pass failed: code 20 is logged as step 200.
        int32_t current = 0;
        const bool done = UProfiler::GuardedCall(
            "TGroup.CanUseSpecOrder", [&] { CalcSpecOrderFlags(current); }, 2,
            [&] { return TLogValues{UID, GetName(), "DebugStep:", current * 10}; });
        // After a failed pass the flags stay invalid, so the answer is no and the next query runs
        // the whole pass again.
        if (!done) return false;
        FSpecOrdersValid = true;
    }
    return FSpecOrderFlags[size_t(code)];
}

// Tests run from general to specific: codes without a rule, the air bombardment exception, the
// fixed and activity gates, then the code's own condition. The two gates are read once because
// they are the same for every code.
void TGroup::CalcSpecOrderFlags(int32_t& code) {
    const bool fixed = IsFixed(false, 0);
    const bool active = IsActive();
    for (code = 0; code < SpecOrderCount; ++code) {
        if (HasNoRule(code)) {
            FSpecOrderFlags[size_t(code)] = false;
            continue;
        }
        // An air stack keeps whatever its bombardment flag held.
        if (code == 12 && GetKind() == AirKind) continue;
        // The build orders leave the fixed and activity tests to the build test.
        const bool buildOrder = code == 3 || code == 4;
        // Both gates must be passed. For example, code 12 passes for a fixed but active stack, yet
        // is refused to an inactive one because InactiveAllowed lacks it; code 1 passes in both
        // cases.
        if (!buildOrder && ((fixed && !IsAllowedWhileFixed(code)) ||
                            (!active && std::find(InactiveAllowed.begin(), InactiveAllowed.end(), code) ==
                                            InactiveAllowed.end()))) {
            FSpecOrderFlags[size_t(code)] = false;
            continue;
        }
        if (code == OrderDestroyRailway) {
            // A failure here costs only this flag.
            bool allowed = false;
            const int32_t step = code;
            UProfiler::GuardedCall(
                "TGroup.CanUseSpecOrder", [&] { allowed = SpecOrderCondition(step); }, 2,
                [&] { return TLogValues{UID, GetName(), "DebugStep:", step * 10}; });
            // Still false if the guarded call did not get as far as setting it, and the loop goes
            // on to the remaining codes.
            FSpecOrderFlags[size_t(code)] = allowed;
            continue;
        }
        FSpecOrderFlags[size_t(code)] = SpecOrderCondition(code);
    }
}

// Judges one code by its own rule alone. The fixed and activity gates are applied by
// CalcSpecOrderFlags beforehand, so calling this directly would bypass them.
bool TGroup::SpecOrderCondition(int32_t code) {
    const bool land = GetKind() == LandKind;
    TFaction* faction = GetFaction();
    switch (code) {
    case 1: return land;
    case 2: {
        if (!land) return false;
        for (int32_t u = 0; u < Count(); ++u)
            if (GetUnit(u)->CountSubUnitsOfSubTypes({4}) > 0) return true;
        return false;
    }
    case 3: return CanBuildStruc(3, false) == 1;
    case 4: return CanBuildStruc(4, false) == 1;
    case 5: return land && InCity == 1;
    case 6: return true;
    case 7: return land && GetForcedMarchChance() > 0;
    case 8: return land && GetAmbushChance(GetWeather()) > 0;
    case 9: return land && CountCombatUnits(false) > 0 && !IsBesieged();
    case 10: return land && CountCombatUnits(false) > 0;
    case 12:
        if (GetKind() == NavalKind) return GetBombardRange() >= USettings::bmbRange;
        return land && CanBombard() && !IsInFort();
    case 13: return land;
    case 14: return GetKind() == NavalKind;
    case 16: return land && faction && faction->HasFreeGHQ("") && CanBecomeGHQ(true);
    case 17: return land && IsGHQStack() && GetTransportRole() != 5;
    case 18: {
        TSubUnit* leader = GetLeader();
        return leader && land && faction && CanAttachToHQ(false) &&
               faction->FindNearestHQGroup(StartSubSpace, leader->GetNationTag(), false) != nullptr;
    }
    case 19: return land && IsHQStack();
    case 20: {
        if (!USettings::rulRailMove || LinkGroupUID != -1 || !land || !faction) return false;
        // A stack already under this order asks for no further capacity, so revalidation does not
        // cancel it over its own weight. With 20 left, a stack of weight 30 is refused the order
        // anew but keeps it if held.
        const int32_t weight = HasSpecOrder(OrderRailMove) ? 0 : GetWeightExceptMoveType12();
        return faction->GetRailCapacityLeft(true) >= weight;
    }
    case 21: {
        if (!USettings::rulRiverMove || LinkGroupUID != -1 || !land || !faction) return false;
        const int32_t weight = HasSpecOrder(OrderRiverMove) ? 0 : GetWeight();
        return faction->GetRiverCapacityLeft(true) >= weight;
    }
    case 22: {
        if (!land || IsBesieged() || CountCombatUnits(false) < 1 || !faction) return false;
        const int32_t state = RailwayState(StartSubSpace);
        // The stock may be slightly overdrawn: -3 still passes, -4 does not.
        return (state == RailwayBuilding1 || state == RailwayBuilding2) && faction->GetWSU() >= LeastWSUForRailway;
    }
    case 26: {
        TSubUnit* leader = GetLeader();
        return leader && leader->CanBePromoted();
    }
    case 27: {
        if (!land || IsBesieged() || CountCombatUnits(false) < 1) return false;
        const int32_t state = RailwayState(StartSubSpace);
        return state == Railway1 || state == Railway2;
    }
    case 29: return true;
    case 31: return faction && faction->CanRedeployGroup(*this);
    case 32: return CountCombatUnits(false) > 0;
    // Codes 33 and 34 exclude each other, since one needs the stack free of a siege and the other
    // needs it besieged.
    case 33: return !IsGHQStack() && !IsHQStack() && !IsMixedLandNaval() && !IsBesieged();
    case 34: return !IsGHQStack() && !IsHQStack() && !IsMixedLandNaval() && IsBesieged() && SurrenderAllowed();
    default: return false;
    }
}

bool TGroup::SurrenderAllowed() {
    const TRegionCmns* cmns = Commons();
    if (!cmns || StartSubSpace < 0 || StartSubSpace >= cmns->Count()) return false;
    // The prevailing land commander among the besiegers decides.
    std::vector<TGroup*> besiegers, defenders;
    cmns->GetSiegeParties(StartSubSpace, besiegers, defenders);
    TSubUnit* commander = nullptr;
    for (TGroup* besieger : besiegers) {
        TSubUnit* leader = besieger->GetLeader();
        // Besieging stacks without a leader, or whose leader does not count for domain 0, have no
        // say.
        if (!leader || !leader->IsLeaderForDomain(0)) continue;
        // Keeps a running best: each candidate replaces the current commander only if it prevails
        // over him.
        if (!commander || leader->LeaderIsPrevalent(commander, 0, true)) commander = leader;
    }
    if (commander) return !commander->HasAttribute("*pillage*") && !commander->HasAttribute("*fullpillage*");
    // Without one, the enemy must be mostly made of units that capture
    // rather than pillage.
    const int32_t all = cmns->GetEnemyGroupsNb(LandKind, FactionUID, StartSubSpace, SurrenderAllMask, false);
    const int32_t capturing =
        cmns->GetEnemyGroupsNb(LandKind, FactionUID, StartSubSpace, SurrenderCapturingMask, false);
    return 2 * int64_t(capturing) < all;
}

// ---- Rules of engagement and the assault check ---------------------------------------------------

bool TGroup::IsROEAllowed(int32_t level) {
    // Level 3 passes both tests for every posture, which makes it a certain fallback for CheckROE.
    if (Posture == Passive && level != 3) return false;
    return !(Posture == Offensive && level < 2 && !IsActive());
}

void TGroup::CheckROE() {
    if (IsROEAllowed(GetROE())) return;
    // Takes the lowest permitted level from 1 up: a passive stack ends at 3, an inactive offensive
    // one at 2.
    SetROE(IsROEAllowed(1) ? 1 : IsROEAllowed(2) ? 2 : 3);
}

// Returns 0 if the order stands or was not held, otherwise the reason it was cancelled: 1 for an
// unbreached fort, 2 for low cohesion, 3 for skip-assault values. The first reason found ends the
// check.
int32_t TGroup::CheckAssaultOrder(int32_t regionUID) {
    if (!HasSpecOrder(OrderAssault)) return 0;
    TSubUnit* leader = GetLeader();
    const TRegionCmns* cmns = Commons();
    // A region of -1 skips the fort test, as does a breach rule of 0; the cohesion and
    // skip-assault tests still run.
    if (regionUID != -1 && USettings::rulBreachForAssault > 0 && cmns && regionUID >= 0 &&
        regionUID < cmns->Count()) {
        const TStructure* fort = cmns->GetFort(regionUID);
        if (fort && !fort->IsBreached() && fort->Level >= USettings::rulBreachForAssault &&
            !(leader && leader->HasAttribute("*Assault*"))) {
            SetSpecOrder(OrderAssault, false, false);
            return 1;
        }
    }
    // An Offensive rating of 3 gives 50 - 15 = 35, so cohesion of 34 percent cancels the assault
    // and 35 does not. A stack without a leader needs the full 50.
    const int32_t threshold =
        leader ? AssaultCohesionBase - AssaultCohesionPerOffensive * leader->GetOffensive() : AssaultCohesionBase;
    if (GetCohesionPercent() < threshold) {
        SetSpecOrder(OrderAssault, false, false);
        return 2;
    }
    // With 10 elements of which 2 are lone leaders, 8 count and the limit is 8 * 75 / 100 = 6, so
    // a total of 6 already cancels. The division rounds down.
    const int64_t elements = int64_t(CountSubUnits()) - CountLoneLeaders();
    if (GetAbilityTotal("*SkipAssault*") >= elements * SkipAssaultShare / 100) {
        SetSpecOrder(OrderAssault, false, false);
        return 3;
    }
    return 0;
}

// ---- Fixed in place ----------------------------------------------------------------------------

bool TGroup::IsAllFixed() const {
    // One unit that is not fixed settles the answer; a stack with no units counts as all fixed.
    for (int32_t u = 0; u < Count(); ++u)
        if (!GetUnit(u)->IsFixed()) return false;
    return true;
}

int32_t TGroup::GetMaxFixedTurns() const {
    int32_t most = 0;
    // The sign of Fixed is ignored, so units at -4 and 2 give 4. An empty stack gives 0.
    for (int32_t u = 0; u < Count(); ++u) most = std::max(most, std::abs(GetUnit(u)->Fixed));
    return most;
}

void TGroup::SetFixedTurns(int32_t turns) {
    // Overwrites each unit's own count, so differences between units are lost.
    for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->Fixed = turns;
}

void TGroup::ReleaseFixedUnits() {
    SetFixedTurns(0);
}

void TGroup::ClearRaising() {
    for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->SetRaising(false);
}

// ---- Recalculation steps -----------------------------------------------------------------------

void TGroup::UpdateROEStep() {
    // While the stack is loading, its rules of engagement are left as they are.
    if (!Loading) CheckROE();
}

void TGroup::UpdateSpecOrdersStep() {
    InvalidateSpecOrders();
    RevalidateSpecOrders();
}
