// A stack's stack-wide abilities of one kind found once for a stretch.
#include "forces/UStackAbilityScope.h"

#include "forces/UGroup.h"

TStackAbilityScope::TStackAbilityScope(const TGroup& group, int32_t kind)
    : FGroup(&group), FKind(kind), FOuter(group.OpenScopes.Abilities) {
    group.OpenScopes.Abilities = this;
}

TStackAbilityScope::~TStackAbilityScope() {
    FGroup->OpenScopes.Abilities = FOuter;
}

TStackAbilityScope* TStackAbilityScope::Open(const TGroup& group) {
    return group.OpenScopes.Abilities;
}
