// The models a faction no longer fields: the obsolete generations and the
// current variant of a model along its technology upgrades.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/UModels.h"

#include <algorithm>
#include <string>
#include <vector>

// Follows a model's TechUpg links until it meets one whose generation is not in the '|'-separated
// ObsoleteModelGens. A model without a generation never counts as obsolete, so the walk stops
// there; it also stops where a link leads nowhere.
bool TFaction::IsModelObsolete(const TModel& model) const {
    if (model.Generation.empty()) return false;
    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(ObsoleteModelGens, fields, '|', true);
    return std::find(fields.begin(), fields.end(), model.Generation) != fields.end();
}

const TModel* TFaction::GetCurrentModel(const TModel* model) const {
    const TModels* models = UModels::Models;
    if (!model || !models) return model;
    // UIDs already visited, the start included, so links that form a ring end the walk: obsolete
    // models 4 and 7 pointing at each other give 7 for 4.
    std::vector<int32_t> passed{model->UID};
    const TModel* current = model;
    while (IsModelObsolete(*current)) {
        const int32_t next = current->TechUpg;
        if (next < 0 || next >= models->Count()) break;
        if (std::find(passed.begin(), passed.end(), next) != passed.end()) break;
        const TModel* successor = models->Get(next);
        if (!successor) break;
        passed.push_back(next);
        current = successor;
    }
    return current;
}
