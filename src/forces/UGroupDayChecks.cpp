// What the daily movement asks of a stack before it moves: whether it is
// held in place, and the power its elements spend on a move.
#include "forces/UGroup.h"

#include "forces/USubUnit.h"
#include "forces/UUnit.h"

bool TGroup::IsFixed(bool moveRatioTest, int32_t value) const {
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u)->Fixed != 0) return true;
    return moveRatioTest && value >= GetLowestMoveRatio();
}

void TGroup::ConsumePower() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->ConsumePower();
    }
}
