// The three supply stocks of a unit: sums over its elements, the spreading
// of its stock over them, and the stock it takes, gains, loses and uses.
#include "forces/UUnit.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Types 0, 1 and 2 pick Supply, Ammo and Power. The helpers below treat every other number as
// Power, so a method has to screen the type here before it hands it to them.
bool IsSupplyType(int32_t type) {
    return type >= 0 && type <= 2;
}

void LogUnknownType(const char* operation, int32_t type) {
    UProfiler::WriteLog({operation, "Unknown supply type", type}, 2);
}

// The element's stock of a valid supply type.
int32_t& Stock(TSubUnit& element, int32_t type) {
    return type == 0 ? element.Supply : type == 1 ? element.Ammo : element.Power;
}

int32_t Storage(const TSubUnit& element, int32_t type) {
    return type == 0 ? element.GetSupplyStore() : type == 1 ? element.GetAmmoStore() : element.GetPowerStore();
}

int32_t RoundedUsage(TSubUnit& element, int32_t type) {
    return type == 0 ? element.GetSupplyUsage() : type == 1 ? element.GetAmmoUsage() : element.GetPowerUsage();
}

// Fills each element from the pool up to the level, never in part, pass
// after pass while a pass fills something and the pool holds anything.
void FillFromPool(TUnit& unit, int32_t type, int32_t& pool, const std::vector<int32_t>& level) {
    // Level needs one entry for each element. Elements are served in index order, and one whose
    // shortfall is larger than the pool is passed over, not topped up. With a pool of 5 and
    // shortfalls of 4, 3 and 1, the first takes 4, the second gets nothing and the third takes the
    // last 1.
    bool changed = true;
    while (changed && pool > 0) {
        changed = false;
        for (int32_t i = 0; i < unit.Count(); ++i) {
            int32_t& stock = Stock(*unit.Get(i), type);
            const int32_t shortfall = level[size_t(i)] - stock;
            if (shortfall <= 0 || shortfall > pool) continue;
            pool -= shortfall;
            stock = level[size_t(i)];
            changed = true;
        }
    }
}

} // namespace

int32_t TUnit::GetTotalCurrentSupplies(int32_t type) const {
    if (!IsSupplyType(type)) {
        LogUnknownType("TUnit.GetTotalCurrentSupplies", type);
        return 0;
    }
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Stock(*Get(i), type);
    return sum;
}

int32_t TUnit::GetTotalSuppliesStorage(int32_t type) const {
    if (!IsSupplyType(type)) {
        LogUnknownType("TUnit.GetTotalSuppliesStorage", type);
        return 0;
    }
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Storage(*Get(i), type);
    return sum;
}

double TUnit::GetTotalSupUsage(int32_t type) const {
    if (!IsSupplyType(type)) {
        LogUnknownType("TUnit.GetTotalSupUsage", type);
        return 0;
    }
    // Power counts as no usage in this sum, though GetSupExcess does include it.
    if (type == 2) return 0;
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        sum += type == 0 ? Get(i)->GetSupplyUsageReal() : Get(i)->GetAmmoUsageReal();
    return sum;
}

// A unit without storage gives 99, and so does an unknown type, whose storage sum is 0. Otherwise
// 45 held of 60 gives 75. Halves round to the even number in the default rounding mode, so 1 of 8
// gives 12. The result is not capped at 100.
int32_t TUnit::GetSupplyPercent(int32_t type) const {
    const int32_t storage = GetTotalSuppliesStorage(type);
    if (storage <= 0) return 99;
    return int32_t(std::nearbyint(double(GetTotalCurrentSupplies(type)) / double(storage) * 100.0));
}

// A unit outside any stack uses its supplies at the plain 100 percent.
int32_t TUnit::GetConsumptionPercent(int32_t type) const {
    TGroup* group = GetParentGroup();
    return group ? group->GetSupplyUsagePercent(type) : 100;
}

// What is held beyond the coming usage, negative when the unit is short. The usage is summed first
// and scaled and rounded once: 30 held, a usage of 20 and 125 percent leave 30 - 25 = 5.
// Rebalancing keeps the total, so the flag changes only how the stock lies over the elements.
int32_t TUnit::GetSupExcess(int32_t type, bool rebalance) {
    if (!IsSupplyType(type)) {
        LogUnknownType("TUnit.GetSupExcess", type);
        return 0;
    }
    if (rebalance) RebalanceSupplies();
    int64_t usage = 0;
    for (int32_t i = 0; i < Count(); ++i) usage += RoundedUsage(*Get(i), type);
    const double scaled = double(usage) * GetConsumptionPercent(type) / 100.0;
    return GetTotalCurrentSupplies(type) - int32_t(std::nearbyint(scaled));
}

int32_t TUnit::GetSupFreeStorage(int32_t type) {
    if (!IsSupplyType(type)) {
        LogUnknownType("TUnit.GetSupFreeStorage", type);
        return 0;
    }
    RebalanceSupplies();
    int32_t free = 0;
    // An element holding more than its storage counts negatively here. RebalanceSupplies can leave
    // the last element in that state.
    for (int32_t i = 0; i < Count(); ++i) free += Storage(*Get(i), type) - Stock(*Get(i), type);
    return free;
}

bool TUnit::IsFullySupplied(int32_t type, bool rebalance) {
    if (!IsSupplyType(type)) {
        LogUnknownType("TUnit.IsFullySupplied", type);
        return true;
    }
    // Without this step a surplus on one element could hide that it would fill the gap of another.
    if (rebalance) RebalanceSupplies();
    for (int32_t i = 0; i < Count(); ++i)
        if (Stock(*Get(i), type) < Storage(*Get(i), type)) return false;
    return true;
}

bool TUnit::HasSupplyForUsage() {
    return GetSupExcess(0, true) >= 0;
}

bool TUnit::NeedsSupply() {
    // The first call rebalances all three types at once, so the other two checks can do without
    // it.
    return !(IsFullySupplied(0, true) && IsFullySupplied(1, false) && IsFullySupplied(2, false));
}

void TUnit::AddSupply(int32_t type, int32_t amount) {
    if (!IsSupplyType(type)) return;
    bool gave = true;
    // Hands out one point per element and pass, so the gain spreads evenly until all are full;
    // what then remains of the amount is lost. An amount of 5 over elements with room for 1, 3 and
    // 3 ends as 1, 2 and 2.
    while (amount > 0 && gave) {
        gave = false;
        for (int32_t i = 0; i < Count() && amount > 0; ++i) {
            int32_t& stock = Stock(*Get(i), type);
            if (stock >= Storage(*Get(i), type)) continue;
            ++stock;
            --amount;
            gave = true;
        }
    }
}

void TUnit::RemoveSupply(int32_t type, int32_t amount) {
    if (!IsSupplyType(type)) return;
    bool took = true;
    // The mirror of AddSupply: one point from each element that still holds some, until the amount
    // is taken or no element has stock left.
    while (amount > 0 && took) {
        took = false;
        for (int32_t i = 0; i < Count() && amount > 0; ++i) {
            int32_t& stock = Stock(*Get(i), type);
            if (stock <= 0) continue;
            --stock;
            --amount;
            took = true;
        }
    }
}

bool TUnit::TakeSupply(int32_t type, int32_t amount) {
    // Only stock beyond the unit's own usage may be taken, and a refusal takes nothing. An unknown
    // type has an excess of 0, so it fails for a positive amount.
    if (GetSupExcess(type, true) < amount) return false;
    if (!IsSupplyType(type)) return true;
    // Held stock covers the amount: the excess counts only what is held.
    RemoveSupply(type, amount);
    return true;
}

bool TUnit::ConsumeSupply(int32_t type) {
    if (!IsSupplyType(type)) return true;
    // Surplus has to move to the short elements first, because below each element pays from its
    // own stock alone.
    RebalanceSupplies();
    const int32_t percent = GetConsumptionPercent(type);
    bool enough = true;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit& element = *Get(i);
        int32_t use = 0;
        if (type == 0) {
            const int32_t usage = element.GetSupplyUsage();
            double x = 0;
            // A negative usage adds stock, and the percentage then works the other way round: at
            // 200 percent a usage of 20 becomes 40, while -20 becomes -10. At 0 percent nothing is
            // added, which also avoids the division by zero.
            if (usage >= 0) x = double(usage) * percent / 100.0;
            else if (percent != 0) x = double(usage) * 100.0 / percent;
            use = UGlobProc::RandomRound(x);
        } else {
            use = RoundedUsage(element, type);
        }
        int32_t& stock = Stock(element, type);
        stock -= use;
        // A short element is emptied and the result turns false, but the remaining elements still
        // pay their share.
        if (stock < 0) {
            stock = 0;
            enough = false;
        }
    }
    return enough;
}

void TUnit::RebalanceSupplies() {
    for (int32_t type = 0; type <= 2; ++type) {
        if (Count() == 0) return;
        const size_t n = size_t(Count());
        std::vector<int32_t> usage(n), storage(n);
        int32_t pool = 0;
        for (int32_t i = 0; i < Count(); ++i) {
            TSubUnit& element = *Get(i);
            usage[size_t(i)] = RoundedUsage(element, type);
            storage[size_t(i)] = Storage(element, type);
            int32_t& stock = Stock(element, type);
            // Everything above an element's own usage goes into the pool. Usage is served before
            // storage: with usage 4 and storage 10 each, stocks of 12 and 1 become 4 and 1 with a
            // pool of 8. The second then takes 3 to reach its usage, and the remaining 5 fills
            // neither storage of 6 missing.
            if (stock > usage[size_t(i)]) {
                pool += stock - usage[size_t(i)];
                stock = usage[size_t(i)];
            }
        }
        FillFromPool(*this, type, pool, usage);
        FillFromPool(*this, type, pool, storage);
        // The rest goes to the last element even beyond its storage, so the unit's total never
        // changes. In the example above the stocks end as 4 and 9, still 13 together.
        Stock(*Get(Count() - 1), type) += pool;
    }
}

int32_t TGroup::GetSupplyUsagePercent(int32_t type) {
    (void)type; // every supply type is used at the same percentage
    std::vector<TAbiSubU*> abilities;
    GetAllAbilities(8, abilities, nullptr);
    int32_t percent = 100;
    for (const TAbiSubU* ability : abilities)
        if (ability->Def) percent += ability->Def->Params[0];
    return std::max(0, percent);
}
