// What the daily movement asks of a stack before it moves: whether it is
// held in place, and the power its elements spend on a move.
#include "forces/UGroup.h"

#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include <algorithm>

bool TGroup::IsFixed(bool moveRatioTest, int32_t value) const {
    // One pass over the units and their elements, reading plain fields only,
    // so the order of the reads does not matter. The answer is that of: a held
    // unit; else, with the move ratio test, value >= the lowest move ratio of
    // the stack (GetLowestMoveRatio: 0 as soon as a unit is being raised,
    // else the smallest of 100 and the elements' model ratios). It stops once
    // the answer cannot turn false.
    constexpr int32_t HighestRatio = 100;
    if (moveRatioTest && value >= HighestRatio) return true;
    bool raising = false;
    int32_t lowest = HighestRatio;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (unit->Fixed != 0) return true;
        if (!moveRatioTest || raising) continue;
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->GetSubUnit(e);
            if (element->Raising != 0) {
                raising = true;
                break;
            }
            lowest = std::min(lowest, element->GetMoveRatio());
        }
    }
    return moveRatioTest && value >= (raising ? 0 : lowest);
}

void TGroup::ConsumePower() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->ConsumePower();
    }
}
