// What a faction's loyalty rules read about it: the loyalty factor of a
// region's grand area, its capital regions and its state ethnic group.
#include "factions/UFaction.h"

#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace {

// Answers questions about loyalty from the faction's stored factors, its capital list and its
// definition. GetCapitalRgn wraps FindCapitalRgn for callers that do not need the capital's value,
// and GetStateEthnic uses it when the definition names no ethnic group. Nothing here changes the
// faction. Missing data leads to a neutral factor, a null region or -1.
constexpr int32_t NeutralFactor = 100;

} // namespace

int32_t TFaction::GetLoyaltyFactor(int32_t regionUID) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t grandArea = defs && defs->IsRegion(regionUID) ? defs->GetGrandAreaUID(regionUID) : -1;
    if (grandArea == -1) return NeutralFactor;
    int32_t factor = NeutralFactor;
    LoyaltyFactors.TryGetValue(grandArea, factor, NeutralFactor);
    return factor;
}

TRegion* TFaction::FindCapitalRgn(int32_t& value, bool cityRequired, bool notBesieged) const {
    TRegion* found = nullptr;
    int32_t best = -1;
    for (int32_t i = 0; i < Capitals.GetCount(); ++i) {
        const int32_t capitalValue = Capitals.Values.GetValue(i);
        // The highest value wins and a tie keeps the earlier entry. Negative values never win,
        // since best starts at -1. When no capital qualifies, value is left as the caller set it.
        if (capitalValue <= best) continue;
        TRegion* record = GetRegions().Fetch(Capitals.Keys.GetValue(i), true);
        if (!record) continue;
        if (cityRequired && !record->GetCity()) continue;
        if (notBesieged && record->IsBesieged(false, false)) continue;
        found = record;
        best = capitalValue;
        value = capitalValue;
    }
    return found;
}

TRegion* TFaction::GetCapitalRgn(bool cityRequired, bool notBesieged) const {
    int32_t value = 0;
    return FindCapitalRgn(value, cityRequired, notBesieged);
}

int32_t TFaction::GetStateEthnic() const {
    const TFactionDef* def = GetFactionDef();
    if (def && def->StateEthnic != -1) return def->StateEthnic;
    const TRegion* capital = GetCapitalRgn(false, false);
    if (!capital) return -1;
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const int32_t ethnic = commons ? commons->GetMainEthnic(capital->UID) : -1;
    // -1 is kept for a faction without a capital; a capital whose main ethnic group is unknown
    // gives 0.
    return ethnic == -1 ? 0 : ethnic;
}
