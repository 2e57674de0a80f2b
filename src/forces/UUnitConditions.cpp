// Cohesion averages and supply stocks of a unit and of a stack.
#include "forces/UGroup.h"

#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>

int32_t TUnit::GetAverageCohesion() const {
    if (Count() == 0) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetCohesion();
    return int32_t(std::nearbyint(double(sum) / Count()));
}

int32_t TUnit::GetCohesionPercent() const {
    if (!USettings::rulCohesion || Count() == 0 || IsLoneLeader()) return 100;
    // In a stack's recalculation the maximum cohesion its combat worth read
    // is kept (TCombatValueScope): the element's percent is that share.
    const TCombatValueScope* keeping = TCombatValueScope::Keeping();
    int32_t sum = 0, counted = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (element->IsPureLeader()) continue;
        const int32_t* max = keeping ? keeping->FindMaxCohesion(*element) : nullptr;
        sum += max ? USubUnitValues::CohesionPercentOf(element->GetCohesion(), *max)
                   : element->GetCohesionPercent(false);
        ++counted;
    }
    return counted == 0 ? sum : int32_t(std::nearbyint(double(sum) / counted));
}

int32_t TGroup::GetCohesionPercent() const {
    if (!USettings::rulCohesion) return 100;
    int32_t sum = 0, counted = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (unit->IsLoneLeader()) continue;
        sum += unit->GetCohesionPercent();
        ++counted;
    }
    return counted == 0 ? 100 : int32_t(std::nearbyint(double(sum) / counted));
}

int32_t TGroup::GetSupplyPercent(int32_t type) const {
    int64_t stock = 0, storage = 0;
    if (type < 0 || type > 2) {
        // Each unit logs the unknown type.
        for (int32_t u = 0; u < Count(); ++u) {
            stock += GetUnit(u)->GetTotalCurrentSupplies(type);
            storage += GetUnit(u)->GetTotalSuppliesStorage(type);
        }
    } else {
        // The sums of TUnit::GetTotalCurrentSupplies and GetTotalSuppliesStorage.
        // An element's storage reads its model, its faction's modifier of the
        // type and nothing else, and writes nothing: an element of the same
        // model and faction as the one before it has its storage. Where the
        // modifier read may log (FullDebug, no model, no family or the
        // faction-wide one) each element is asked.
        constexpr int32_t FactionWideFamily = 199;
        bool alike = false; // the model and faction below hold the last storage
        int32_t lastModel = 0, lastFaction = 0, lastStorage = 0;
        for (int32_t u = 0; u < Count(); ++u) {
            const TUnit* unit = GetUnit(u);
            int32_t unitStock = 0, unitStorage = 0;
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit& element = *unit->Get(e);
                unitStock += type == 0 ? element.Supply : type == 1 ? element.Ammo : element.Power;
                if (alike && element.ModelUID == lastModel && element.GetFactionUID() == lastFaction) {
                    unitStorage += lastStorage;
                    continue;
                }
                lastStorage = type == 0   ? element.GetSupplyStore()
                              : type == 1 ? element.GetAmmoStore()
                                          : element.GetPowerStore();
                unitStorage += lastStorage;
                const TModel* model = element.GetModel();
                alike = !USettings::FullDebug ||
                        (model && model->Family != -1 && model->Family != FactionWideFamily);
                lastModel = element.ModelUID;
                lastFaction = element.GetFactionUID();
            }
            stock += unitStock;
            storage += unitStorage;
        }
    }
    if (storage <= 0) return 0;
    return std::min(100, int32_t(std::nearbyint(double(stock) / double(storage) * 100.0)));
}
