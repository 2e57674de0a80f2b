// The friendly control of a region record read once for a stack's day's step.
#include "forces/UStepControlScope.h"

#include "forces/UGroup.h"
#include "world/URegion.h"

TStepControlScope::TStepControlScope(const TGroup& group) : FGroup(&group), FOuter(group.OpenScopes.StepControl) {
    group.OpenScopes.StepControl = this;
}

TStepControlScope::~TStepControlScope() {
    FGroup->OpenScopes.StepControl = FOuter;
}

int32_t TStepControlScope::FriendlyControl(const TGroup& group, const TRegion* record) {
    if (!record) return 0;
    TStepControlScope* scope = group.OpenScopes.StepControl;
    if (!scope) return record->GetFriendlyControl();
    // The scope holds a single record, known by its address: reads that alternate between two
    // records ask the record again each time. FRecord starts out null, which cannot match here
    // because a missing record has already answered 0.
    if (scope->FRecord != record) {
        scope->FControl = record->GetFriendlyControl();
        scope->FRecord = record;
    }
    return scope->FControl;
}
