// The power (fuel) an element spends on a move, read from its model's own
// figures without faction modifiers.
#include "forces/USubUnit.h"

#include "database/UModel.h"

#include <algorithm>

void TSubUnit::ConsumePower() {
    const TModel& model = Model();
    if (model.PowerStore > 0) Power = std::max(0, Power - model.PowerUsage);
}
