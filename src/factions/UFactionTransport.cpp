// The rail and river transport a faction's stacks use and what is left of
// its capacities, the power its ships and railways use in a turn, and
// whether one of its stacks may be redeployed strategically.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
// A stack with this weight loses its order and adds nothing to the usage.
constexpr int32_t UnknownWeight = -999;
using UGroup::LandKind;
using UGroup::NavalKind;
// Index of the faction modifier whose value is added, as percentage points, to 100 for power use.
constexpr int32_t PowerUsageModifier = 219;
// Railway network power: development plus 25, and 50 or 90 percent of it
// for a railroad or a double railroad.
constexpr int32_t DevelopmentBase = 25, RailroadShare = 50, DoubleRailroadShare = 90;
constexpr int32_t Railroad = 3, DoubleRailroad = 4;
// Percent of the rail weight in use that is paid in power, before the faction modifier.
constexpr int32_t UnitsPowerShare = 5;
// Percent of the refuel need of the ships that is paid in power.
constexpr int32_t ShipsRefuelShare = 2;
// The least control of the stack's region for a redeployment.
constexpr int32_t RedeployLeastControl = 25;

bool IsRailroad(int32_t level) {
    return level == Railroad || level == DoubleRailroad;
}

// std::to_chars ignores the locale, so the logs show a decimal point whatever the system settings.
std::string Fixed(double value, int32_t decimals) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// Null without a world, so callers test the result before reading region data from it.
const TRegionCmns* Commons(const TFaction& faction) {
    return faction.World ? faction.World->RegionCmns() : nullptr;
}

// The transport level of the region common; 0 without one.
int32_t TransportLevel(const TRegionCmns* cmns, int32_t regionUID) {
    const TRegionCmn* cmn = cmns ? cmns->Get(regionUID) : nullptr;
    return cmn ? cmn->TransportLvl : 0;
}

} // namespace

// ---- Transport in use --------------------------------------------------------------------------

void TFaction::CalcTransportUsage() {
    // Both totals must leave -1 before the loop: GetRailCapacityLeft and GetRiverCapacityLeft read
    // them through getters that start this method again while they hold -1.
    RailInUse = 0;
    RiverInUse = 0;
    // Each move is tested against what the stacks before it left.
    const auto count = [](TGroup& group, int32_t order, int32_t weight, int32_t left, int32_t& usage) {
        // Only a used-up capacity refuses a move. With 10 left, a stack of weight 15 keeps its
        // order, and the next stack with a positive weight finds 0 left and loses its own. A stack
        // of weight 0 passes even then.
        if (weight == UnknownWeight || (left <= 0 && weight > 0))
            group.SetSpecOrder(order, false, false);
        else
            usage += weight;
    };
    // The index order of the stacks is the order of priority, so reordering them can change which
    // moves are cancelled.
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup& group = *Get(g);
        if (group.HasSpecOrder(OrderRailMove))
            count(group, OrderRailMove, group.GetWeightExceptMoveType12(), GetRailCapacityLeft(false), RailInUse);
        // Rail and river are tested and counted apart, each with its own weight method and its own
        // total.
        if (group.HasSpecOrder(OrderRiverMove))
            count(group, OrderRiverMove, group.GetWeight(), GetRiverCapacityLeft(false), RiverInUse);
    }
}

int32_t TFaction::GetRailInUse() {
    // The value -1 means not calculated yet. The calculation fills the rail and river totals
    // together and may cancel orders of stacks, so this getter can change state.
    if (RailInUse == -1) CalcTransportUsage();
    return RailInUse;
}

int32_t TFaction::GetRiverInUse() {
    if (RiverInUse == -1) CalcTransportUsage();
    return RiverInUse;
}

int32_t TFaction::GetRailCapacity() {
    // With the rule off the capacity is -1 rather than 0, so the amount left clamps to 0 and a
    // rail move with a positive weight is refused.
    return USettings::rulRailMove ? GetRail() : -1;
}

int32_t TFaction::GetRiverCapacity() {
    return USettings::rulRiverMove ? GetTransport() : -1;
}

int32_t TFaction::GetRailCapacityLeft(bool allowNegative) {
    // Passing true shows how far the use exceeds the capacity: capacity 10 and use 15 give -5,
    // while false gives 0.
    const int32_t left = GetRailCapacity() - GetRailInUse();
    return allowNegative ? left : std::max(0, left);
}

int32_t TFaction::GetRiverCapacityLeft(bool allowNegative) {
    const int32_t left = GetRiverCapacity() - GetRiverInUse();
    return allowNegative ? left : std::max(0, left);
}

// ---- Power usage -------------------------------------------------------------------------------

int32_t TGroup::GetRefuelNeed() const {
    // The sum runs in 64 bits and is narrowed once at the end, so the additions themselves cannot
    // overflow 32 bits.
    int64_t need = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->GetSubUnit(e);
            const int32_t store = element->GetPowerStore();
            // Elements without a power store are left out. One with a store of 100 and 60 in it
            // adds 40.
            if (store > 0) need += int64_t(store) - element->Power;
        }
    }
    return int32_t(need);
}

float TFaction::GetUnitsPowerUsePercent() const {
    // The result is a fraction to multiply by, not a percentage: a modifier of 0 gives 0.05 and
    // one of -20 gives 0.04. Modifiers below -100 are held at 0, so moving by rail never yields
    // power.
    const float percent =
        float((FM_GetFacModValue(PowerUsageModifier, -1) + 100) / 100.0 * UnitsPowerShare / 100.0);
    return std::max(0.0f, percent);
}

int32_t TFaction::GetAllPowerUsage() {
    // Power use exists only with its rule on, under economy mode 2, and for factions of a kind
    // other than 3.
    if (USettings::rulPowerUsage == 0 || USettings::rulEconomyMode != 2 || GetKind() == 3) return 0;
    const THost* host = World ? World->Host() : nullptr;
    const bool hosting = host && host->Hosting;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TMap* map = defs;
    // Ships refuel at sea and in the regions of maritime trade.
    int64_t refuel = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        // The test of defs comes before its first use here, and as map is the same object, it
        // guards the map lookup below too.
        if (group->GetKind() != NavalKind || !defs || !defs->IsRegion(group->StartSubSpace)) continue;
        const TRegionDef* def = map->Get(group->StartSubSpace);
        if (defs->IsWaterRegion(group->StartSubSpace) || (def && def->IsCommerce)) refuel += group->GetRefuelNeed();
    }
    // std::nearbyint rounds halves to the even number in the default rounding mode: a need of 125
    // gives 2.5, which becomes 2.
    const float ships = float(std::nearbyint(double(ShipsRefuelShare) * double(refuel) / 100.0));
    if (hosting) UProfiler::WriteLog({"GetAllPowerUsage", GetName(), " - ", "UnitsPowerUsage", Fixed(ships, 1)});
    // Rail units and the railway network of the regions the faction owns.
    float rail = float(GetRailInUse()) * GetUnitsPowerUsePercent();
    const TRegionCmns* cmns = Commons(*this);
    const double modifier = (FM_GetFacModValue(PowerUsageModifier, -1) + 100) / 100.0;
    const TListRegions& regions = GetRegions();
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const TRegion* record = regions.Get(r);
        const TRegionCmn* cmn = cmns ? cmns->Get(record->UID) : nullptr;
        // The region list alone does not prove ownership, so the owner in the region common
        // decides, and regions without a railroad cost nothing.
        if (!cmn || cmn->Owner != this || !IsRailroad(cmn->TransportLvl)) continue;
        const int32_t share = cmn->TransportLvl == Railroad ? RailroadShare : DoubleRailroadShare;
        // With development 75, full control and no modifier, a railroad costs (75 + 25) / 100 * 50
        // / 100 = 0.5 and a double railroad 0.9. Control of 50 halves either cost. The 100.0
        // divisors keep the fractions that integer division would drop.
        rail += float((cmn->GetDevelopment() + DevelopmentBase) / 100.0 * share / 100.0 * record->GetControl() /
                      100.0 * modifier);
    }
    float total = ships + rail;
    // Higher AI levels pay less: a total of 10 becomes 8 at level 2 (7.5 rounded), 5 at level 3
    // and 3 from level 4 on. Levels 0 and 1 pay in full.
    if (AILevel == 2)
        total = float(std::nearbyint(total * 75.0 / 100.0));
    else if (AILevel == 3)
        total = float(std::nearbyint(total * 50.0 / 100.0));
    else if (AILevel >= 4)
        total = float(std::nearbyint(33.0 * total / 100.0));
    if (hosting) {
        UProfiler::WriteLog({"GetAllPowerUsage information for", GetName()});
        UProfiler::WriteLog({GetName(), " - ", "Ships Refueling Needs:", Fixed(ships, 2)});
        UProfiler::WriteLog({GetName(), " - ", "Railroads Transport and network Total:", Fixed(rail, 2)});
        UProfiler::WriteLog({GetName(), " - ", "Total:", Fixed(total, 2)});
    }
    return int32_t(std::nearbyint(total));
}

// ---- Strategic redeployment --------------------------------------------------------------------

int32_t TFaction::GetStratRedeployMax() const {
    // AI level 0 marks a human player, here and in the redeployment tests below.
    const bool human = AILevel == 0;
    switch (USettings::Redeployment) {
    case 1: return human ? 1 : 3;
    case 2: return 3;
    case 3: return human ? 3 : 6;
    // With any other setting a human has no redeployments, while an AI still has 3.
    default: return human ? 0 : 3;
    }
}

int32_t TFaction::GetStratRedeployLeft() const {
    // Only mode 1 of CanRedeployGroup tests this remainder; mode 2 limits a human by rail capacity
    // instead.
    return GetStratRedeployMax() - StratRedeployUsed;
}

bool TFaction::CanRedeployGroup(TGroup& group) {
    const int32_t region = group.StartSubSpace;
    const TRegion* record = GetRegions().Fetch(region, false);
    // A region without a record counts as control 0, which fails the least control.
    const int32_t ownControl = record ? record->GetControl() : 0;
    if (USettings::rulStratRedeploy == 1) {
        // Mode 1 moves land stacks only and spends from a fixed number of redeployments; rail
        // capacity plays no part.
        return group.GetKind() == LandKind && !group.IsFixed(true, 0) && GetStratRedeployLeft() >= 1 &&
               !group.IsBesieged() && ownControl >= RedeployLeastControl;
    }
    if (USettings::rulStratRedeploy != 2) return false;
    if (group.Count() == 0 || group.IsFixed(false, 0)) return false;
    const TRegionCmns* cmns = Commons(*this);
    // While loading, the faction's own control stands in for the allied control, and the region
    // commons are not asked.
    const int32_t control = IsLoading ? ownControl : cmns ? cmns->GetAlliedControl(this, region) : 0;
    if (control < RedeployLeastControl) return false;
    // An AI stack needs no railroad and no rail capacity; the tests below bind humans only.
    if (AILevel > 0) return true;
    if (group.GetKind() == NavalKind) return false;
    if (group.GetKind() == LandKind && !IsRailroad(TransportLevel(cmns, region))) return false;
    // The whole weight must fit here, unlike in CalcTransportUsage: with capacity 50 and 30 in
    // use, weight 20 passes and 21 fails. The 64-bit sum cannot overflow.
    return int64_t(GetRailCapacity()) >= int64_t(GetRailInUse()) + group.GetWeightExceptMoveType12();
}

namespace {

// The element families of a redeployable lone unit under mode 1.
int32_t CountRedeployFamilies(const TUnit& unit) {
    int32_t count = 0;
    // Elements are counted, not distinct families, so two elements of one family give 2 and fail
    // the tests for exactly 1 in CanStratRedeployUnit.
    for (const int32_t family : {11, 74, 75, 76}) count += unit.CountSubUnitsOfFamily(family);
    return count;
}

constexpr const char* RedeployUnitName = "StratRedeployUnit";

} // namespace

bool TFaction::CanStratRedeployUnit(const TUnit& unit) const {
    if (USettings::rulStratRedeploy == 2) return true;
    if (USettings::rulStratRedeploy != 1) return false;
    const int32_t families = CountRedeployFamilies(unit);
    if (unit.Count() == 1 && families == 1) return true;
    // A larger unit qualifies with exactly one such element, if the rest is support and no leader
    // is attached.
    if (families == 1 && unit.IsSupportOnly() && !unit.HasLeader()) return true;
    return unit.IsLoneLeader() && !unit.IsGHQ() && !unit.IsHQ();
}

bool TFaction::StratRedeployGroup(TGroup& group, int32_t targetRegionUID) {
    if (USettings::rulStratRedeploy != 2) return false;
    // CanRedeployGroup judges the region of departure; the tests after this one judge the
    // destination.
    if (!CanRedeployGroup(group) || targetRegionUID == group.StartSubSpace || group.Count() == 0) return false;
    const TRegionCmns* cmns = Commons(*this);
    if (!cmns || !cmns->Get(targetRegionUID)) return false;
    if (cmns->GetAlliedControl(this, targetRegionUID) < RedeployLeastControl) return false;
    // The first unit answers for the whole stack, which the count test above has shown is not
    // empty.
    if (!group.GetUnit(0)->CanEnterRegion(targetRegionUID, false)) return false;
    if (group.GetKind() == NavalKind && !cmns->GetHarbor(targetRegionUID)) return false;
    // For an AI the tests of the destination suffice; no route is searched.
    if (AILevel > 0) return true;
    const bool land = group.GetKind() == LandKind;
    if (land && !IsRailroad(TransportLevel(cmns, targetRegionUID))) return false;
    // Only an empty table is built here; one already filled is used as it stands.
    if (RedeployRegions.empty()) BuildRedeployRegions();
    // A probe left from before is removed first, since the member holds one probe at a time and
    // would lose the old stack when overwritten.
    if (RedeployTransport) {
        KillGroup(RedeployTransport, false);
        RedeployTransport = nullptr;
    }
    const int32_t asset = !land ? GetNavalUnitUID() : AILevel == 0 ? GetRailAssetUnitUID() : GetSupplyNetworkUnitUID();
    // The asset getters give -1 when the faction's text of transport assets has too few fields,
    // and then no probe can be made.
    if (asset < 0) return false;
    RedeployTransport = CreateGroupWithUnit(group.StartSubSpace, asset, false, false);
    if (!RedeployTransport || RedeployTransport->Count() == 0) {
        if (RedeployTransport) KillGroup(RedeployTransport, false);
        RedeployTransport = nullptr;
        return false;
    }
    TUnit* unit = RedeployTransport->GetUnit(0);
    unit->Name = RedeployUnitName;
    if (unit->Count() > 0) {
        TSubUnit* element = unit->GetSubUnit(0);
        // The probe's first element carries the marks for the search: rail for a land stack, no
        // river for any.
        element->ProbeMark = true;
        element->RiverMark = false;
        element->RailMark = land;
    }
    const bool found = RedeployTransport->PathExists(targetRegionUID, true, false, false);
    // The probe exists only for the search and goes before the result is returned, so it does not
    // stay among the faction's stacks.
    KillGroup(RedeployTransport, false);
    RedeployTransport = nullptr;
    return found;
}

void TFaction::BuildRedeployRegions() {
    const TRegionCmns* cmns = Commons(*this);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t count = cmns ? cmns->Count() : 0;
    // The table is indexed by region UID and starts closed, so a region skipped below stays closed
    // to the probe.
    RedeployRegions.assign(size_t(count), false);
    for (int32_t uid = 0; uid < count; ++uid) {
        const TRegion* record = GetRegions().Find(uid);
        if (!record || !defs || !defs->IsRegion(uid)) continue;
        const bool besieged = record->IsBesieged(false, false);
        if (besieged) continue;
        if (defs->IsWaterRegion(uid)) {
            int32_t power = 0;
            // Water is open when no hostile threat lies adjacent. The power value is required by
            // the call but not used.
            RedeployRegions[size_t(uid)] = !record->GetAdjacentHostileThreat(power);
        } else {
            // Land on the way needs the same least control as both ends of the move.
            RedeployRegions[size_t(uid)] = record->GetFriendlyControl() >= RedeployLeastControl;
        }
    }
}

bool TFaction::ProbeMayEnter(const TGroup* group, int32_t regionUID) {
    // The supply network's stack reads the network of the run under way; any
    // other probe the redeployment table. A table without an entry for the
    // region is built anew first, which a search should never need.
    const bool network = group && group == SupplyNetworkGroup;
    std::vector<bool>& table = network ? SupplyNetworkRegions : RedeployRegions;
    // The sign is tested first, as a negative UID cast to size_t would become a huge index.
    if (regionUID < 0 || size_t(regionUID) >= table.size()) {
        if (USettings::FullDebug) UProfiler::WriteLog({"TUnit.GetNodeCost", "Erroneous logic in Supply pathfinding."}, 2);
        if (network) BuildSupplyNetwork();
        else BuildRedeployRegions();
    }
    // The bounds are tested again because a rebuild need not cover the UID; such a region is
    // refused.
    return regionUID >= 0 && size_t(regionUID) < table.size() && table[size_t(regionUID)];
}

int32_t TFaction::CountRailRegionsWithStructures() const {
    const TRegionCmns* cmns = Commons(*this);
    const TListRegions& regions = GetRegions();
    int32_t count = 0;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const TRegion* record = regions.Get(r);
        // Without region commons the level is 0, so the count is 0. The owner is not tested here,
        // unlike in GetAllPowerUsage.
        if (!IsRailroad(TransportLevel(cmns, record->UID))) continue;
        if (record->HasStructures() || record->HasTransportNetwork()) ++count;
    }
    return count;
}

void TFaction::TransferUnitToRegion(TUnit* unit, int32_t regionUID, int32_t cohesionLoss) {
    TGroup* group = unit ? unit->GetParentGroup() : nullptr;
    if (!group) return;
    // Kept before the move, because the region left behind needs its update at the end as well.
    const int32_t former = group->StartSubSpace;
    // A unit that shares its stack gets a new one of the same kind and posture, so its companions
    // stay where they are. A unit alone moves with its present stack.
    if (group->Count() > 1) {
        TGroup* alone = CreateGroup(former, -2, "_genName", group->GetKind(), 0, false, group->Posture);
        if (!alone) return;
        std::unique_ptr<TUnit> moved = group->ExtractUnit(unit);
        if (!moved) return;
        alone->AddUnit(moved, 4);
        group = alone;
    }
    TRegion* record = GetRegions().Fetch(regionUID, true);
    if (!record) return;
    record->PlaceGroup(group, true);
    if (USettings::rulCohesion) {
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            const int32_t maximum = element->MaxCohesion();
            const int32_t loss = int32_t(std::nearbyint(double(maximum) * cohesionLoss / 100.0));
            // A maximum of 60 and a loss of 25 percent take 15, so cohesion 40 becomes 25. The
            // loss is a share of the maximum, not of the present value. The floor is 1, or the
            // maximum if that is lower, which keeps the bounds of std::clamp in order.
            element->SetCohesion(std::clamp(element->GetCohesion() - loss, std::min(1, maximum), maximum));
        }
    }
    URegionCommon::RequestUpdate(former, 16);
    URegionCommon::RequestUpdate(regionUID, 16);
}
