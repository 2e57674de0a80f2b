// What the faction gives its elements: its price of a model, its rulers'
// imperialism and the random ratings of its leaders.
#include "factions/UFaction.h"

#include "affairs/URulers.h"
#include "core/UGlobProc.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <algorithm>
#include <cmath>

namespace {

// round((modifier + 100) x value / 100), at least 0.
int32_t ScaledAtLeastZero(int32_t value, int32_t modifier) {
    // Computed in double, so the product cannot overflow an int. Value 200 with modifier -25 gives
    // 75 x 200 / 100 = 150; a modifier below -100 ends at 0.
    return std::max(0, int32_t(std::nearbyint(double(modifier + 100) * value / 100.0)));
}

} // namespace

void TFaction::GetModelCost(const TModel& model, TAssetRec& cost) const {
    cost = model.Cost;
    const int32_t family = model.Family;
    // Inflation comes first, so modifier 82 works on the inflated price.
    const int32_t money = UGlobProc::ApplyPercent(cost[astMoney], GetInflation());
    cost[astMoney] = ScaledAtLeastZero(money, FM_GetFacModValue(82, family));
    // The flat change of modifier 84 comes before the percentage of 83: 30 days with -5 and +20
    // give 25 x 120 / 100 = 30. The sum is made in 64 bits and clamped against overflow.
    const int32_t days = int32_t(std::clamp<int64_t>(int64_t(cost[astDays]) + FM_GetFacModValue(84, family),
                                                     INT32_MIN, INT32_MAX));
    cost[astDays] = ScaledAtLeastZero(days, FM_GetFacModValue(83, family));
    cost[astGoods] = ScaledAtLeastZero(cost[astGoods], FM_GetFacModValue(85, family));
}

int32_t TFaction::GetRulerImperialism() const {
    // Needs Rulers to be set, as there is no check.
    return Rulers->GetImperialism();
}

bool TFaction::RandomizeLeaders() {
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            // Called for every element; the result is always true.
            for (int32_t e = 0; e < unit->Count(); ++e) unit->Get(e)->RandomizeLeader();
        }
    }
    return true;
}
