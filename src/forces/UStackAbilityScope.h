// A stretch in which a stack's stack-wide abilities of one kind are found
// once for all the elements asked (TGroup::GetGroupAbilities).
#pragma once

#include <cstdint>
#include <vector>

class TGroup;
class TAbiSubU;

// While it lives, TGroup::GetGroupAbilities of the stack for the kind walks
// the stack's elements once: the abilities it finds before the element's own
// test (those of the kind that the holders may lend and that hold on the
// stack's terrain, with the levels their holders give them) are kept, and
// each element asked is tested against them. Opened around a walk over the
// stack's elements that changes none of what that reads: the stack's units
// and elements, their abilities, levels, experience and activation, and the
// stack's region. The stack holds its open scope; a scope opened inside
// another of the same stack leaves the outer one out until it ends.
class TStackAbilityScope {
public:
    TStackAbilityScope(const TGroup& group, int32_t kind);
    ~TStackAbilityScope();
    TStackAbilityScope(const TStackAbilityScope&) = delete;
    TStackAbilityScope& operator=(const TStackAbilityScope&) = delete;

    // The open scope's abilities for the stack and kind (found on first
    // need by the finder), or null when no open scope is for them.
    template <typename TFinder>
    static const std::vector<TAbiSubU*>* Kept(const TGroup& group, int32_t kind, TFinder&& find) {
        TStackAbilityScope* scope = Open(group);
        if (!scope || scope->FKind != kind) return nullptr;
        if (!scope->FFound) {
            find(scope->FAbilities);
            scope->FFound = true;
        }
        return &scope->FAbilities;
    }

private:
    static TStackAbilityScope* Open(const TGroup& group);
    const TGroup* FGroup;
    int32_t FKind;
    TStackAbilityScope* FOuter;
    bool FFound = false;
    std::vector<TAbiSubU*> FAbilities;
};
