// The stack's supply: sharing among its units, totals, storage and autonomy,
// single points moved to and from its units, the decay of general supply,
// and what the weather costs it.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t UsageAbilityKind = 8;
constexpr int32_t WeatherAbilityKind = 24;

// The element's stock of a valid supply type.
int32_t& Stock(TSubUnit& element, int32_t type) {
    return type == 0 ? element.Supply : type == 1 ? element.Ammo : element.Power;
}

// Protection against decay over weather abilities in order: each one raises
// it by its step (Param2) while it is below that ability's cap (Param3).
int32_t AccumulateDecayProtection(const std::vector<TAbiSubU*>& abilities) {
    int32_t protection = 0;
    for (const TAbiSubU* ability : abilities) {
        if (!ability->Def) continue;
        const int32_t cap = ability->Def->Params[3];
        if (protection < cap) protection = std::min(protection + ability->Def->Params[2], cap);
    }
    return protection;
}

// A point of the unit's stock added on its first element, then spread.
void AddOnFirstElement(TUnit& unit, int32_t type, int32_t amount) {
    Stock(*unit.GetSubUnit(0), type) += amount;
    unit.RebalanceSupplies();
}

// Fills the units that pass the test, each with its whole free storage when
// the pool covers it, else with the whole pool, pass after pass.
template <class Test>
void FillStorage(TGroup& group, int32_t type, int32_t& pool, Test serves) {
    bool changed = true;
    while (pool > 0 && changed) {
        changed = false;
        for (int32_t u = 0; u < group.Count() && pool > 0; ++u) {
            TUnit& unit = *group.GetUnit(u);
            if (!serves(unit)) continue;
            const int32_t free = unit.GetSupFreeStorage(type);
            if (free <= 0) continue;
            const int32_t given = std::min(free, pool);
            AddOnFirstElement(unit, type, given);
            pool -= given;
            changed = true;
        }
    }
}

// Takes one point of the type from the first element holding one; the
// element, or nothing when the unit holds no point.
TSubUnit* TakeOnePoint(TUnit& unit, int32_t type) {
    for (int32_t i = 0; i < unit.Count(); ++i) {
        int32_t& stock = Stock(*unit.GetSubUnit(i), type);
        if (stock <= 0) continue;
        --stock;
        return unit.GetSubUnit(i);
    }
    return nullptr;
}

bool IsSupplyType(int32_t type) {
    return type >= 0 && type <= 2;
}

// One point at a time to each unit in turn (supply units only when asked)
// that moves one, pass after pass while some unit moved one; the points left.
template <class Move>
int32_t PointByPoint(TGroup& group, int32_t points, bool supplyUnitsOnly, Move moveOne) {
    bool moved = true;
    while (points > 0 && moved) {
        moved = false;
        for (int32_t u = 0; u < group.Count() && points > 0; ++u) {
            TUnit& unit = *group.GetUnit(u);
            if (supplyUnitsOnly && !unit.IsSupplyUnit()) continue;
            if (!moveOne(unit)) continue;
            --points;
            moved = true;
        }
    }
    return points;
}

} // namespace

// ---- Sharing ----------------------------------------------------------------------------------------

void TGroup::ShareSupply() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit& unit = *GetUnit(u);
        if (unit.Count() == 0) {
            UProfiler::WriteLog({"TGroup.ShareSupply", "This unit", unit.UID, unit.GetName(), "has no sub units",
                                 "no supply sharing done for group", GetName()},
                                2);
            return;
        }
        unit.RebalanceSupplies();
    }
    if (Count() == 0) return;
    for (int32_t type = 0; type <= 2; ++type) {
        int32_t pool = 0;
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit& unit = *GetUnit(u);
            for (int32_t e = 0; e < unit.Count(); ++e)
                if (unit.GetSubUnit(e)->CanShareSupply()) pool += unit.GetSubUnit(e)->GiveExcess(type);
        }
        // Deficits are filled whole, and only from a pool larger than them.
        bool changed = true;
        while (pool > 0 && changed) {
            changed = false;
            for (int32_t u = 0; u < Count() && pool > 0; ++u) {
                TUnit& unit = *GetUnit(u);
                const int32_t deficit = -unit.GetSupExcess(type, false);
                if (deficit <= 0 || pool <= deficit) continue;
                AddOnFirstElement(unit, type, deficit);
                pool -= deficit;
                changed = true;
            }
        }
        FillStorage(*this, type, pool, [](TUnit& unit) {
            const int32_t subType = unit.GetCachedSubType();
            return subType != 5 && subType != 6;
        });
        FillStorage(*this, type, pool, [](TUnit& unit) { return unit.GetKind() != 2; });
        FillStorage(*this, type, pool, [](TUnit&) { return true; });
        if (pool > 0) Stock(*GetUnit(Count() - 1)->GetSubUnit(0), type) += pool;
    }
}

// ---- Percentages of the abilities -------------------------------------------------------------------

int32_t TGroup::GetSupplyUsageFactor() {
    std::vector<TAbiSubU*> abilities;
    GetAllAbilities(UsageAbilityKind, abilities, nullptr);
    double factor = 100;
    for (const TAbiSubU* ability : abilities)
        if (ability->Def) factor *= ability->Def->Params[1] / 100.0;
    return int32_t(std::nearbyint(factor));
}

int32_t TGroup::GetDecayProtection() {
    std::vector<TAbiSubU*> abilities;
    GetAllAbilities(WeatherAbilityKind, abilities, nullptr);
    return AccumulateDecayProtection(abilities);
}

int32_t TUnit::GetSupplyDecayProtection(int32_t& floor) {
    std::vector<TAbiSubU*> abilities;
    GetRegionAbilities(WeatherAbilityKind, abilities, nullptr);
    floor = 0;
    for (const TAbiSubU* ability : abilities)
        if (ability->Def) floor += ability->Def->Params[4];
    return AccumulateDecayProtection(abilities);
}

// ---- Totals, storage and autonomy -------------------------------------------------------------------

int32_t TGroup::GetTotalCurrentSupplies(int32_t type) const {
    int32_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u) sum += GetUnit(u)->GetTotalCurrentSupplies(type);
    return sum;
}

int32_t TGroup::GetTotalSupUsage(int32_t type) {
    double usage = 0;
    for (int32_t u = 0; u < Count(); ++u) usage += GetUnit(u)->GetTotalSupUsage(type);
    return int32_t(std::nearbyint(GetSupplyUsagePercent(type) * usage / 100.0));
}

double TGroup::GetSupplyAutonomy(int32_t type) {
    const int32_t usage = GetTotalSupUsage(type);
    if (usage <= 0) return 99;
    // The usage percentage is already in the total usage and counts again.
    return GetTotalCurrentSupplies(type) / (GetSupplyUsagePercent(type) * usage / 100.0);
}

double TGroup::GetMinSupplyAutonomy() {
    return std::min({GetSupplyAutonomy(0), GetSupplyAutonomy(1), GetSupplyAutonomy(2)});
}

int32_t TGroup::CountSupplyConsumers() const {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->GetTotalSupUsage(0) > 0) ++count;
    return count;
}

int32_t TGroup::GetSupplyUnitsHalfStorage(int32_t type) const {
    int32_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsSupplyUnit()) sum += GetUnit(u)->GetTotalSuppliesStorage(type) * 50 / 100;
    return sum;
}

int32_t TGroup::GetSupplyUnitsStock(int32_t type) const {
    int32_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsSupplyUnit()) sum += GetUnit(u)->GetTotalCurrentSupplies(type);
    return sum;
}

int32_t TGroup::GetSupplyUnitsStorage(int32_t type) const {
    int32_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->IsSupplyUnit()) sum += GetUnit(u)->GetTotalSuppliesStorage(type);
    return sum;
}

int32_t TGroup::GetSupplyUnitsFreeStorage(int32_t type) const {
    return GetSupplyUnitsStorage(type) - GetSupplyUnitsStock(type);
}

bool TGroup::HasSupplyUnitsFreeStorage() const {
    for (int32_t type = 0; type <= 2; ++type)
        if (GetSupplyUnitsFreeStorage(type) >= 1) return true;
    return false;
}

int32_t TGroup::GetTotalStorage(int32_t type) const {
    int32_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u) sum += GetUnit(u)->GetTotalSuppliesStorage(type);
    return sum;
}

bool TGroup::HasFreeStorage(int32_t type) const {
    return GetTotalStorage(type) - GetTotalCurrentSupplies(type) > 0;
}

// ---- Single points ----------------------------------------------------------------------------------

int32_t TGroup::GiveSupplyPoints(int32_t type, int32_t points, bool supplyUnitsOnly) {
    if (!IsSupplyType(type)) return points;
    return PointByPoint(*this, points, supplyUnitsOnly, [type](TUnit& unit) {
        // Storage above the stock leaves room on some element.
        if (unit.GetTotalSuppliesStorage(type) - unit.GetTotalCurrentSupplies(type) <= 0) return false;
        unit.AddSupply(type, 1);
        return true;
    });
}

int32_t TGroup::TakeSupplyPoints(int32_t type, int32_t points, bool supplyUnitsOnly) {
    if (!IsSupplyType(type)) return points;
    return PointByPoint(*this, points, supplyUnitsOnly,
                        [type](TUnit& unit) { return TakeOnePoint(unit, type) != nullptr; });
}

bool TGroup::ConsumeSupply(int32_t type, int32_t percent) {
    bool all = true;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit& unit = *GetUnit(u);
        const int32_t due = int32_t(std::nearbyint(percent * unit.GetTotalSupUsage(type) / 100.0));
        if (!unit.TakeSupply(type, due)) all = false;
    }
    return all;
}

int32_t TGroup::TransferSupplyPoints(TGroup& destination, int32_t type, bool supplyUnitsOnly, int32_t points) {
    if (!IsSupplyType(type)) return 0;
    int32_t moved = 0;
    while (moved < points) {
        // One point from the first unit holding one, as TakeSupplyPoints takes it.
        TSubUnit* giver = nullptr;
        for (int32_t u = 0; u < Count() && !giver; ++u)
            if (!supplyUnitsOnly || GetUnit(u)->IsSupplyUnit()) giver = TakeOnePoint(*GetUnit(u), type);
        if (!giver) break;
        if (destination.GiveSupplyPoints(type, 1, false) != 0) {
            // The destination had no room: the point goes back where it came from.
            ++Stock(*giver, type);
            break;
        }
        ++moved;
    }
    return moved;
}

// ---- Decay ------------------------------------------------------------------------------------------

int32_t TGroup::ApplySupplyDecay(int32_t chance, int32_t type) {
    if (type != 0) {
        UProfiler::WriteLog({"TGroup.ApplySupplyDecay", "Only general supply is handled for now."}, 2);
        return 0;
    }
    const int32_t stackProtection = GetDecayProtection();
    int32_t lost = 0;
    bool first = true;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit& unit = *GetUnit(u);
        if (unit.Count() == 0) continue;
        int32_t floor = 0;
        const int32_t unitProtection = unit.GetSupplyDecayProtection(floor);
        for (int32_t e = 0; e < unit.Count(); ++e) {
            TSubUnit& element = *unit.GetSubUnit(e);
            if (first) {
                first = false; // the stack's first element keeps its supply
                continue;
            }
            int32_t resistance = -1; // read on the first point that comes to the last roll
            const int32_t points = element.Supply;
            for (int32_t p = 0; p < points; ++p) {
                if (UGlobProc::Dice(100) > chance) continue;
                if (UGlobProc::Dice(100) <= stackProtection) continue;
                if (UGlobProc::Dice(100) <= unitProtection) continue;
                // A stock is never below 0, so only a positive floor can hold the rest.
                if (floor > 0 && unit.GetTotalCurrentSupplies(0) < floor) break;
                if (resistance < 0) resistance = std::max(0, element.GetAttributeValue("*SupplyDecayProtect*"));
                if (resistance < UGlobProc::Dice(100)) {
                    --element.Supply;
                    ++lost;
                }
            }
        }
    }
    return lost;
}

// ---- Weather ----------------------------------------------------------------------------------------

double TGroup::GetWeatherAttrition() {
    const TGameSim* world = UGameSim::GameSim;
    const TWeather* weather = world ? world->Weather() : nullptr;
    const int32_t harshness = weather ? weather->GetWeatherHarshness(StartSubSpace) : 0;
    if (harshness == 0) return 0;
    int64_t sum = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit& unit = *GetUnit(u);
        for (int32_t e = 0; e < unit.Count(); ++e)
            if (!unit.GetSubUnit(e)->IsLeader()) sum += unit.GetSubUnit(e)->GetAtrMove();
    }
    if (harshness != 1) sum *= 2;
    return double(sum) / 100.0;
}
