// The friendly control of a region record read once for a stack's day's step.
#include "forces/UStepControlScope.h"

#include "world/URegion.h"

TStepControlScope::TStepControlScope(const TGroup& group) : FGroup(&group), FOuter(Current()) {
    Current() = this;
}

TStepControlScope::~TStepControlScope() {
    Current() = FOuter;
}

int32_t TStepControlScope::FriendlyControl(const TGroup& group, const TRegion* record) {
    if (!record) return 0;
    TStepControlScope* scope = Current();
    if (!scope || scope->FGroup != &group) return record->GetFriendlyControl();
    if (scope->FRecord != record) {
        scope->FControl = record->GetFriendlyControl();
        scope->FRecord = record;
    }
    return scope->FControl;
}

TStepControlScope*& TStepControlScope::Current() {
    // Per thread: a stack stepping on another thread reads its own.
    thread_local TStepControlScope* current = nullptr;
    return current;
}
