// The faction's one-turn modifiers, which scripts set for the turn under
// way and the end of the turn clears, and the forced-march modifier read
// from them.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"

#include <string>
#include <vector>

void TFaction::ResetOneTurnModCache() {
    ForcedMarchAmount = -9999;
    ForcedMarchTags.clear();
    ForcedMarchArea = -2;
    OneTurnModifiers.clear();
}

namespace {

// The modifier id that scripts give the forced-march modifier, compared
// with ASCII letters upper-cased.
constexpr const char* ForcedMarchId = "*FORCEDMARCHMOD*";

bool HoldsForcedMarchId(const std::string& text) {
    return ZUProcUtils::UpperAsciiText(text).find(ForcedMarchId) != std::string::npos;
}

} // namespace

int32_t TFaction::GetForcedMarchMod(const std::string& factionTag, int32_t areaUID) {
    if (OneTurnModifiers.empty()) return 0;
    if (!HoldsForcedMarchId(OneTurnModifiers)) {
        ForcedMarchAmount = 0;
        return 0;
    }
    if (ForcedMarchAmount == -9999) {
        // Entries "id&tags&area&amount" joined by "|"; the last forced-march one holds.
        std::vector<std::string> entries;
        ZUProcUtils::SplitToList(OneTurnModifiers, entries, '|', true);
        for (const std::string& entry : entries) {
            if (!HoldsForcedMarchId(entry)) continue;
            ForcedMarchTags = ZUProcUtils::GetField(entry, 2, '&', 0);
            ForcedMarchArea = ZUProcUtils::GetIntField(entry, 3, '&', -1, 0);
            ForcedMarchAmount = ZUProcUtils::GetIntField(entry, 4, '&', 0, 0);
        }
    }
    const bool tagged = !factionTag.empty() && ForcedMarchTags.find(factionTag) != std::string::npos;
    return tagged && (ForcedMarchArea == -1 || ForcedMarchArea == areaUID) ? ForcedMarchAmount : 0;
}
