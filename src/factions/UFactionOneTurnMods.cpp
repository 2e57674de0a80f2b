// The faction's one-turn modifiers, which scripts set for the turn under
// way and the end of the turn clears, and the forced-march modifier read
// from them.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"

#include <string>
#include <vector>

// Clears the modifier text along with the values parsed from it, so a caller that still needs the
// entries must copy them first. The amount -9999 means not parsed yet, and area -2 differs from
// -1, which stands for every area.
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
    // With no modifiers at all the parsed values are neither read nor changed.
    if (OneTurnModifiers.empty()) return 0;
    if (!HoldsForcedMarchId(OneTurnModifiers)) {
        ForcedMarchAmount = 0;
        return 0;
    }
    // The text is split only while the amount is still unset; later calls answer from the parsed
    // fields.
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
    // An empty faction tag never matches. The entry "*FORCEDMARCHMOD*&AAA&-1&2" gives 2 to AAA in
    // any area; with area 7 in place of -1 it gives 2 only there.
    const bool tagged = !factionTag.empty() && ForcedMarchTags.find(factionTag) != std::string::npos;
    return tagged && (ForcedMarchArea == -1 || ForcedMarchArea == areaUID) ? ForcedMarchAmount : 0;
}

void TFaction::ChangeOneTurnMod(const std::string& modifier, const std::string& tags, int32_t areaUID,
                                int32_t amount) {
    // Passed as the amount, this value asks for an entry to be removed instead of added to.
    constexpr int32_t resetAmount = -9999;
    const auto entryText = [](const std::string& id, const std::string& entryTags, int32_t area, int32_t value) {
        return id + "&" + entryTags + "&" + std::to_string(area) + "&" + std::to_string(value);
    };
    if (OneTurnModifiers.find(modifier) == std::string::npos) {
        // There is no entry to remove, so the text stays untouched.
        if (amount == resetAmount) return;
        // The rebuild at the end of this method leaves a trailing bar, so a separator is added
        // only where one is lacking.
        if (!OneTurnModifiers.empty() && OneTurnModifiers.back() != '|') OneTurnModifiers += '|';
        OneTurnModifiers += entryText(modifier, tags, areaUID, amount);
        return;
    }
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(OneTurnModifiers, entries, '|', true);
    // The reset empties the modifier text too, which is why the entries are split off before it
    // and joined again at the end.
    ResetOneTurnModCache();
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string& entry = entries[i];
        if (entry.find(modifier) == std::string::npos) continue;
        const std::string entryTags = ZUProcUtils::GetField(entry, 2, '&', 0);
        const int32_t entryArea = ZUProcUtils::GetIntField(entry, 3, '&', -1, 0);
        const int32_t entryAmount = ZUProcUtils::GetIntField(entry, 4, '&', 0, 0);
        // With the same tags and area the amounts add up: "id&AAA&12&5" changed by 3 becomes
        // "id&AAA&12&8".
        if (entryAmount != resetAmount && entryTags == tags && entryArea == areaUID) {
            if (amount == resetAmount)
                entries.erase(entries.begin() + std::ptrdiff_t(i));
            else
                entry = entryText(ZUProcUtils::GetField(entry, 1, '&', 0), entryTags, entryArea, entryAmount + amount);
        } else {
            entry = entryText(modifier, tags, areaUID, amount);
        }
        // Only the first entry with the modifier is handled. Stopping here also keeps the loop
        // from going on with an index and a reference that the erase has made stale.
        break;
    }
    for (const std::string& entry : entries) OneTurnModifiers += entry + "|";
}
