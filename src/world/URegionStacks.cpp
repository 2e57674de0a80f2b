// A faction's stacks in one of its region records taken together by kind:
// the stack that bombards farthest, and the power and weight of the stacks
// of a kind.
#include "world/URegion.h"

#include "forces/UGroup.h"

#include <cstdint>

TGroup* TRegion::GetLongestBombardGroup(bool insideOnly) const {
    TGroup* best = nullptr;
    int32_t longest = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (insideOnly && group->InCity != 1) continue;
        const int32_t range = group->GetBombardRange();
        if (range > longest) {
            best = group;
            longest = range;
        }
    }
    return best;
}

int32_t TRegion::GetPowerOfKind(int32_t kind) const {
    int64_t power = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == kind) power += group->GetPower();
    }
    return int32_t(power);
}

int32_t TRegion::GetWeightOfKind(int32_t kind) const {
    int64_t weight = 0;
    for (int32_t i = 0; i < FGroups.Count(); ++i) {
        TGroup* group = FGroups.Get(i);
        if (group->GetKind() == kind && !group->IsFixed(false, 0)) weight += group->GetWeight();
    }
    return int32_t(weight);
}
