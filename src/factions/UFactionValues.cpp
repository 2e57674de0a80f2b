// Costs that grow with the faction's victory points, its scorched-earth
// settings and the record of the leader models it has fielded.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <array>
#include <cmath>

int32_t TFaction::ScaleByVP(int32_t amount) {
    const double scaled = double(amount) * GetVP() / 100.0 * 50.0 / 100.0;
    return std::max(amount, int32_t(std::nearbyint(scaled)));
}

void TFaction::GetScorchEarthInfos(int32_t& supplyLossPercent, int32_t& pillageChance, int32_t& depotBurnChance,
                                   int32_t& fortBurnChance, int32_t& villageBurnChance) const {
    const std::array<int32_t*, 5> fields = {&supplyLossPercent, &pillageChance, &depotBurnChance, &fortBurnChance,
                                            &villageBurnChance};
    // "NULL" and any text of fewer than five fields reads as five zeros.
    const bool complete = ZUProcUtils::CountFields(ScorchEarthInfos, '|') >= 5;
    for (int32_t n = 0; n < 5; ++n)
        *fields[size_t(n)] = complete ? ZUProcUtils::GetIntField(ScorchEarthInfos, n + 1, '|', 0, 0) : 0;
}

void TFaction::RegisterLeaderModel(const TUnit* unit) {
    const TSubUnit* leader = unit ? unit->GetLeader() : nullptr;
    if (!leader || !UModels::Models) return;
    const TModel* last = UModels::Models->GetLastTechModel(leader->GetModel());
    if (!last) return;
    int32_t turn = 0;
    if (FirstLeaderModels.TryGetValue(last->UID, turn, 0) && turn != 0) return;
    FirstLeaderModels.UpdateValue(last->UID, World ? World->CurrentTurn : 0, false, false);
}
