// What a unit answers about its leaders' nations and its pace.
#include "forces/UUnit.h"

#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UFactionDef.h"
#include "forces/USubUnit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t NationCommandKind = 14;
const char* const AllNations = "ALL_NATIONS";
constexpr int32_t MaxMoveRatio = 100;

// Every faction definition's tag, run together.
std::string AllFactionTags() {
    std::string tags;
    const TFactionDefs* defs = UFactionDef::FactionDefs;
    for (int32_t i = 0; defs && i < defs->Count(); ++i) tags += defs->Item(i)->FactionTag;
    return tags;
}

} // namespace

// Texts go to the callback as they are found, repeats included. A false return means a leader
// commands all nations and the walk stopped early, so the caller must drop what it has taken.
bool TUnit::EachCommandableNationText(TFunctionRef<void(std::string_view)> take) const {
    int32_t kind = -1; // read at the first leader
    std::vector<TAbiSubU*> abilities;
    for (int32_t e = 0; e < Count(); ++e) {
        TSubUnit* element = GetSubUnit(e);
        if (!element->IsLeader()) continue;
        if (kind == -1) kind = GetKind();
        // A leader's own nation counts even when the domain test below rules out its abilities.
        take(element->GetNationTag());
        if (!element->IsLeaderForDomain(kind)) continue;
        element->GetAbilities(2, NationCommandKind, true, &abilities);
        element->GetAbilities(3, NationCommandKind, false, &abilities);
        for (const TAbiSubU* ability : abilities) {
            if (!ability->Def) continue;
            for (const std::string& text : ability->Def->StrParams) {
                if (text.empty()) continue;
                // Upper-casing first lets the marker match in any letter case.
                if (ZUProcUtils::UpperAsciiText(text) == AllNations) return false;
                take(text);
            }
        }
    }
    return true;
}

std::string TUnit::GetCommandableNationTags() const {
    std::string tags;
    // Each tag ends with a bar, so "A" and "B" give "A|B|", and no leader gives an empty string.
    // On false the partly filled list is dropped.
    if (!EachCommandableNationText([&tags](std::string_view text) { tags.append(text).push_back('|'); }))
        return AllFactionTags();
    return tags;
}

int32_t TUnit::GetMinMoveRatio() const {
    if (IsRaising()) return 0;
    // Starting at the cap bounds the result: ratios 120 and 80 give 80, 120 alone gives 100, and
    // so does an empty unit.
    int32_t ratio = MaxMoveRatio;
    for (int32_t e = 0; e < Count(); ++e) ratio = std::min(ratio, GetSubUnit(e)->GetMoveRatio());
    return ratio;
}
