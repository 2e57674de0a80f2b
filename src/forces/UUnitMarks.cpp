// What a unit tells of its elements' battle disruption and of models its
// faction has replaced.
#include "forces/UUnit.h"

#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"

bool TUnit::IsMostlyDisrupted() const {
    int32_t marked = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->DisruptedMark) ++marked;
    return 2 * marked >= Count();
}

bool TUnit::UsesOutdatedModels() const {
    const TFaction* faction = GetFaction();
    if (!faction) return false;
    for (int32_t i = 0; i < Count(); ++i) {
        const TModel* model = Get(i)->GetModel();
        if (model && faction->GetCurrentModel(model) != model) return true;
    }
    return false;
}
