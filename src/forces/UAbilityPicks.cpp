// Random picks of a unit of a stack, and of an element of a unit, that hold
// an ability: the stronger and the more able weigh more. The prospectors of
// the resources discovery draw the element whose experience counts and who
// learns from a find this way.
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"

#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"

#include <algorithm>

namespace UAbilityPicks {

// (strength x ability value) / 10 kept within 1..255.
int32_t PickWeight(int64_t strength, int64_t value) {
    return int32_t(std::clamp<int64_t>(strength * value / 10, 1, 255));
}

} // namespace UAbilityPicks

TUnit* TGroup::PickUnitWithAbility(const std::string& ability) const {
    TRandomBag bag;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (!unit->HasAttribute(ability)) continue;
        int64_t hits = 0;
        for (int32_t e = 0; e < unit->Count(); ++e) hits += unit->GetSubUnit(e)->Hits;
        bag.Add(u, UAbilityPicks::PickWeight(hits, unit->SumAttributeValue(ability)), false);
    }
    const int32_t drawn = bag.Draw(false, false);
    return drawn == ZUProcUtils::NoValue ? nullptr : GetUnit(drawn);
}

TSubUnit* TUnit::PickElementWithAbility(const std::string& ability) const {
    TRandomBag bag;
    for (int32_t e = 0; e < Count(); ++e) {
        const TSubUnit* element = Get(e);
        if (element->HasAttribute(ability))
            bag.Add(e, UAbilityPicks::PickWeight(element->Hits, element->GetAttributeValue(ability)), false);
    }
    const int32_t drawn = bag.Draw(false, false);
    return drawn == ZUProcUtils::NoValue ? nullptr : Get(drawn);
}
