// A stretch in which a stack's stack-wide abilities of one kind, and its
// commander's, are found once for all the elements asked
// (TGroup::GetGroupAbilities, TGroup::GetLeaderAbilities).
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
// stack's region. A scope opened inside another leaves the outer one out
// until it ends.
//
// Likewise TGroup::GetLeaderAbilities of the stack for the kind looks the
// commander and the commander's abilities of the kind up once (with the
// levels that sets, and whether each holds on the stack's terrain and in its
// region's area): each element asked is tested against them. A look-up that
// logged is not kept, so that the next one logs as well.
class TStackAbilityScope {
public:
    // A commander's ability of the kind, with the element-free tests of
    // TGroup::GetLeaderAbilities.
    struct TLeaderAbility {
        TAbiSubU* Ability;
        bool OnTerrain; // holds on the stack's terrain
        bool InArea;    // holds in the area of the stack's region
    };

    TStackAbilityScope(const TGroup& group, int32_t kind);
    ~TStackAbilityScope();
    TStackAbilityScope(const TStackAbilityScope&) = delete;
    TStackAbilityScope& operator=(const TStackAbilityScope&) = delete;

    // The open scope's abilities for the stack and kind (found on first
    // need by the finder), or null when no open scope is for them.
    template <typename TFinder>
    static const std::vector<TAbiSubU*>* Kept(const TGroup& group, int32_t kind, TFinder&& find) {
        TStackAbilityScope* scope = Current();
        if (!scope || scope->FGroup != &group || scope->FKind != kind) return nullptr;
        if (!scope->FFound) {
            find(scope->FAbilities);
            scope->FFound = true;
        }
        return &scope->FAbilities;
    }

    // The open scope's commander abilities for the stack and kind, or null
    // when no open scope is for them. The finder fills the list and answers
    // whether its look-up left the log as it was: only then is the list kept
    // for the next call; else the next call finds it again.
    template <typename TFinder>
    static const std::vector<TLeaderAbility>* KeptLeader(const TGroup& group, int32_t kind, TFinder&& find) {
        TStackAbilityScope* scope = Current();
        if (!scope || scope->FGroup != &group || scope->FKind != kind) return nullptr;
        if (!scope->FLeaderFound) scope->FLeaderFound = find(scope->FLeaderAbilities);
        return &scope->FLeaderAbilities;
    }

private:
    static TStackAbilityScope*& Current();
    const TGroup* FGroup;
    int32_t FKind;
    TStackAbilityScope* FOuter;
    bool FFound = false;
    std::vector<TAbiSubU*> FAbilities;
    bool FLeaderFound = false;
    std::vector<TLeaderAbility> FLeaderAbilities;
};
