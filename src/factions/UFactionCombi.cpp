// Combined units of a faction: the tag tests that decide a unit's nation,
// the names of large combinations and how many combinations are left.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UUnitDef.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

#include <algorithm>

namespace {

// An empty tag names no nation, so it occurs in no tag text.
bool OccursIn(const std::string& tag, const std::string& text) {
    return !tag.empty() && text.find(tag) != std::string::npos;
}

} // namespace

// The tag passed in is searched for within the faction's tag text, not the other way round, so the
// faction's text may list several nations.
bool TFaction::IsNativeTagIn(const std::string& tag) const {
    return OccursIn(tag, GetNativeTag());
}

bool TFaction::IsCoopTagIn(const std::string& tag) const {
    return OccursIn(tag, GetCoopTag());
}

// Compares exactly with both the unit's name and its leader formation name, so a name stays taken
// while either one bears it.
bool TFaction::IsCombiNameUsed(const std::string& name) const {
    for (int32_t g = 0; g < Count(); ++g) {
        const TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            if (unit->Name == name || unit->LdrFormationName == name) return true;
        }
    }
    return false;
}

// Gives the first name of the faction's list that no unit bears. The name stays empty for a kind
// other than 3 and when all names are in use, so callers must check for that.
void TFaction::GetCombiUnitName(int32_t kind, std::string& name) const {
    name.clear();
    if (kind != 3) {
        UProfiler::WriteLog({"TFaction.GetCombiUnitName", "This combination kind", kind, "is not handled yet."}, 2);
        return;
    }
    const std::string names = GetLargeCombiName();
    // One more than the bars, so "A|B|" has three fields. The empty third one, like the single
    // field of an empty list, is skipped below.
    const int32_t fields = int32_t(std::count(names.begin(), names.end(), '|')) + 1;
    for (int32_t n = 1; n <= fields; ++n) {
        const std::string candidate = ZUProcUtils::GetField(names, n, '|', 0);
        if (candidate.empty() || IsCombiNameUsed(candidate)) continue;
        name = candidate;
        return;
    }
}

// The kind is also the field number: with "6|3|1", kind 3 may have 1 unit. Without the combination
// rule, or for another kind, the answer is 0.
int32_t TFaction::GetCombiUnitsAllowed(int32_t kind) const {
    if (!USettings::rulCombi || kind < 1 || kind > 3) return 0;
    return ZUProcUtils::GetIntField(CombiAllowance, kind, '|', 0, 0);
}

// The allowance minus the combined units in service. It turns negative when more are in service
// than allowed.
int32_t TFaction::GetCombiUnitsLeft(int32_t kind) const {
    if (!USettings::rulCombi) return 0;
    int32_t inService = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            const TUnitDef* def = unit->GetUnitDef();
            // A unit counts only if it has this formation level and its definition's nation is in
            // the cooperation text. The stack must also have a leader tag for that nation.
            if (unit->FormationLevel != kind || !def || !IsCoopTagIn(def->NationTag)) continue;
            if (group->HasLeaderNationTag(def->NationTag)) ++inService;
        }
    }
    return GetCombiUnitsAllowed(kind) - inService;
}
