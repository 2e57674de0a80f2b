// A stack's move order and special orders: switching a code on and off, the
// time-taking orders and the daily posture correction.
#include "forces/UGroup.h"

#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>
#include <array>

namespace {

// Orders that take the stack's time: entrench, build a fort or a depot,
// destroy the fort or a structure, wait, build a railway.
constexpr std::array<int32_t, 7> TimeTakingOrders{2, 3, 4, 9, 10, 11, 22};
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
constexpr int32_t ImpossibleMoveCost = 3000;

} // namespace

bool TGroup::HasMoveOrder() const {
    return EndGameSpace != StartGameSpace || EndSubSpace != StartSubSpace || FPath.Count() > 1;
}

bool TGroup::HasTimeTakingOrder() const {
    return std::any_of(TimeTakingOrders.begin(), TimeTakingOrders.end(),
                       [this](int32_t code) { return HasSpecOrder(code); });
}

bool TGroup::SetSpecOrder(int32_t code, bool on, bool replan) {
    const bool active = HasSpecOrder(code);
    // Nothing to switch: on answers true, off false, whatever else is active.
    if (on == active) return on;
    if (on)
        SpecOrders.AddValue(code);
    else
        SpecOrders.RemoveValue(code);
    // The orders change what a step costs: the kept step costs go.
    for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->ClearMoveCostCache();
    // A changed rail or river move changes the faction's transport and power
    // usage and re-prices the planned path; a path that now costs more than
    // half the impossible cost is given up.
    TFaction* faction = GetFaction();
    if (replan && (code == OrderRailMove || code == OrderRiverMove) && faction && !faction->IsLoading) {
        faction->CalcTransportUsage();
        faction->PowerUsage = faction->GetAllPowerUsage();
        if (FPath.Count() > 1 && FPath.GetValue(0) == StartSubSpace) {
            CalcPathDays();
            if (GetPathCost(true, 0, nullptr) > ImpossibleMoveCost / 2) CancelMovement(true);
        }
    }
    if (HasTimeTakingOrder()) return true;
    SpecOrderDays = 0;
    return false;
}

namespace {

using UGroup::OrderAssault;
using UGroup::Defensive;
using UGroup::Offensive;
using UGroup::Passive;

// Units other than lone leaders whose sub-type is not 1 or 3.
bool HoldsLineUnits(TGroup& group) {
    int32_t loneLeaders = 0;
    for (int32_t u = 0; u < group.Count(); ++u)
        if (group.GetUnit(u)->IsLoneLeader()) ++loneLeaders;
    return group.Count() - loneLeaders - group.CountUnitsOfClasses({1, 3}, false) > 0;
}

bool IsLandRegion(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) && defs->IsLandRegion(region);
}

} // namespace

void TGroup::CheckPosture() {
    const bool moving = HasMoveOrder();
    const bool inCity = InCity == 1;
    if (inCity && !moving && Posture == Offensive) {
        SetPosture(Defensive);
        SetSpecOrder(OrderAssault, false, false);
    }
    // A stack that landed or crossed a river into a region of low friendly
    // control attacks.
    if (Posture != Offensive && IsLandRegion(StartSubSpace)) {
        const int32_t approach = GetAttackApproach();
        const TRegion* region = pStartRegion();
        if ((approach == 7 || approach == 8) && region &&
            region->GetFriendlyControl() < USettings::ctlNoBeachHead && HoldsLineUnits(*this)) {
            SetPosture(Offensive);
            SetROE(1);
        }
    }
    if (HasSpecOrder(OrderAssault) && Posture != Offensive) {
        SetPosture(Offensive);
        SetROE(1);
    }
    if ((!inCity || moving) && Posture != Offensive && HasUnitBesiegedHere(StartSubSpace)) {
        SetPosture(Offensive);
        SetROE(1);
    }
    if (!IsLandRegion(StartSubSpace) || inCity || Posture == Passive) return;
    const TRegion* region = pStartRegion();
    if (region && region->GetFriendlyControl() <= USettings::ctlContested && CountCombatUnits(false) > 0 &&
        HoldsLineUnits(*this)) {
        SetPosture(Offensive);
        SetROE(1);
    }
}
