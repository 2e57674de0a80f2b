// What a stack answers about carrying and moving its elements: the day costs
// of carried and landing steps, the pace of the elements that cannot be
// carried and the rank of movement types.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <algorithm>

namespace {

constexpr int32_t CarriedStepDays = 5;
constexpr int32_t WeightlessMark = -999;

} // namespace

int32_t TGroup::GetTransportMoveDays() {
    return std::min(UGlobProc::DaysPerTurn - 1, CarriedStepDays);
}

int32_t TGroup::GetLandingMoveDays() {
    return std::min(UGlobProc::DaysPerTurn - 1, CarriedStepDays);
}

int32_t TGroup::GetUncarriedDayCost(int32_t terrainType, int32_t weather) {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            const TModel* model = element->GetModel();
            if (!model || model->Weight != WeightlessMark) continue;
            const int32_t cost = element->GetTerrainDayCost(terrainType, weather);
            if (cost < TSubUnit::ImpossibleCost) return cost;
        }
    }
    return TSubUnit::ImpossibleCost;
}

int32_t TGroup::GetMoveRatioByTransportation() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TModel* model = unit->GetSubUnit(e)->GetModel();
            if (model && model->Weight == WeightlessMark) return model->MoveRatio;
        }
    }
    // Only a stack boarding its carrier may consist of cargo alone.
    if (GetTransportRole() != 6)
        UProfiler::WriteLog({"TGroup.GetMoveRatioByTransportation", "No non-transportable subunit found"}, 3);
    return 100;
}

int32_t TGroup::GetMoveTypeRank(int32_t moveType) {
    switch (moveType) {
    case 0: return 0;
    case 11: return 20;
    case 1: return 30;
    case 4: return 40;
    case 5: return 50;
    case 2: return 60;
    case 13: return 75;
    case 3: return 85;
    case 6: return 90;
    case 12: return 100;
    default: return 2;
    }
}
