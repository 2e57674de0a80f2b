// A stack's move order and special orders: switching a code on and off, the
// time-taking orders and the daily posture correction.
#include "forces/UGroup.h"

#include <algorithm>
#include <array>

namespace {

// Orders that take the stack's time: entrench, build a fort or a depot,
// destroy the fort or a structure, wait, build a railway.
constexpr std::array<int32_t, 7> TimeTakingOrders{2, 3, 4, 9, 10, 11, 22};

} // namespace

bool TGroup::HasMoveOrder() const {
    return EndGameSpace != StartGameSpace || EndSubSpace != StartSubSpace || FPath.Count() > 1;
}

bool TGroup::HasTimeTakingOrder() const {
    return std::any_of(TimeTakingOrders.begin(), TimeTakingOrders.end(),
                       [this](int32_t code) { return HasSpecOrder(code); });
}

bool TGroup::SetSpecOrder(int32_t code, bool on, bool replan) {
    const bool active = HasSpecOrder(code);
    // Nothing to switch: on answers true, off false, whatever else is active.
    if (on == active) return on;
    if (on)
        SpecOrders.AddValue(code);
    else
        SpecOrders.RemoveValue(code);
    // Re-planning the path for a changed rail or river move comes with the
    // stack paths and the faction's transport usage.
    (void)replan;
    if (HasTimeTakingOrder()) return true;
    SpecOrderDays = 0;
    return false;
}
