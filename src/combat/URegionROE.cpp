// Rules of engagement by round: a stack's level (0 assault .. 3 passive) and
// posture choose a row of a settings table, the battle round an entry of it.
// Rows 0 to 3 serve the levels in offensive posture, rows 4 to 7 the same
// levels in defensive or passive posture.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "settings/USettings.h"

#include <array>
#include <vector>

namespace {

constexpr int32_t Neutral = 100;
constexpr int32_t OffensivePosture = 0;
constexpr int32_t DefensiveRowOffset = 4;

// The entry of the table for the stack and round; 100 with the rule off, and
// 100 after the logged error when the row has no entry for the round.
int32_t Lookup(const char* label, const std::array<std::vector<int32_t>, 8>& table, const TGroup* group,
               int32_t round) {
    if (!USettings::rulROE || !group) return Neutral;
    const int32_t row = group->GetROE() + (group->Posture != OffensivePosture ? DefensiveRowOffset : 0);
    const std::vector<int32_t>* entries = row >= 0 && row < int32_t(table.size()) ? &table[size_t(row)] : nullptr;
    if (!entries || round < 0 || int32_t(entries->size()) < round + 1) {
        UProfiler::WriteLog({label, "Round number not defined", round}, 2);
        return Neutral;
    }
    return (*entries)[size_t(round)];
}

} // namespace

int32_t TRegionCmns::ROE_GetRetreatChance(TGroup* group, int32_t round) const {
    return Lookup("TRegionCmns.ROE_GetRetreatChance", USettings::roeRetreatChance, group, round);
}

int32_t TRegionCmns::ROE_GetRetreatWill(TGroup* group, int32_t round) const {
    return Lookup("TRegionCmns.ROE_GetRetreatWill", USettings::roeRetreatWill, group, round);
}

int32_t TRegionCmns::ROE_GetCombatCoeffOwn(TGroup* group, int32_t round) const {
    return Lookup("TRegionCmns.ROE_GetCombatCoeffOwn", USettings::roeCombatCoeffOwn, group, round);
}

int32_t TRegionCmns::ROE_GetCombatCoeffOpp(TGroup* group, int32_t round) const {
    return Lookup("TRegionCmns.ROE_GetCombatCoeffOpp", USettings::roeCombatCoeffOpp, group, round);
}
