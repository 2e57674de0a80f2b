// A stack's stack-wide abilities of one kind found once for a stretch.
#include "forces/UStackAbilityScope.h"

TStackAbilityScope::TStackAbilityScope(const TGroup& group, int32_t kind)
    : FGroup(&group), FKind(kind), FOuter(Current()) {
    Current() = this;
}

TStackAbilityScope::~TStackAbilityScope() {
    Current() = FOuter;
}

TStackAbilityScope*& TStackAbilityScope::Current() {
    // Per thread: a stack asked on another thread walks its own elements.
    thread_local TStackAbilityScope* current = nullptr;
    return current;
}
