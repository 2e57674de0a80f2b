// The battle tests of an element: its battle cohesion and the fire that
// cohesion and hits leave it, its cohesion and troop-quality tests, and the
// match of its attributes against an ability's attribute list.
#include "forces/USubUnit.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int32_t VeryLowHitsPerc = 15, LowHitsPerc = 30;
constexpr int32_t VeryLowHitsStep = -20, LowHitsStep = -10;
constexpr int32_t TQBase = 5, TQFactor = 5, TQBonusFactor = 10;
constexpr int32_t FireThresholdAssault = 60, FireThreshold = 40, FireDivisor = 2;
constexpr int32_t TQDie = 10;
constexpr int32_t BattleLogChannel = 2;

// The stack's troop-quality bonus for the element on its region's terrain;
// 0 without stack.
int32_t StackTQBonus(TSubUnit& element) {
    // An element outside a stack gets no bonus, so the callers below need no stack test of their
    // own.
    TGroup* group = element.GetGroup();
    if (!group) return 0;
    return group->GetBattleBonuses(group->GetTerrainType(), &element, nullptr).TQBonus;
}

// bonus + cohesion, less 20 (10) below 15 % (30 %) of max hits, plus
// (troop quality - 5) x 5 and 10 x the troop-quality points.
int32_t EffectiveCohesion(const TSubUnit& element, int32_t bonus, int32_t tqPoints, int32_t tq) {
    int32_t value = bonus + element.GetCohesion();
    const int64_t max = element.MaxHits();
    // Both tests are strict and the product is taken in 64 bits. With 20 max hits, 2 hits (10 %)
    // cost 20, 3 hits (exactly 15 %) cost 10 and 6 hits (exactly 30 %) cost nothing.
    if (int64_t(element.Hits) * 100 < max * VeryLowHitsPerc)
        value += VeryLowHitsStep;
    else if (int64_t(element.Hits) * 100 < max * LowHitsPerc)
        value += LowHitsStep;
    // Quality 5 is neutral: 7 adds 10 and 3 takes 10 away.
    value += (tq - TQBase) * TQFactor;
    return value + TQBonusFactor * tqPoints;
}

// The first blank-separated word of each '|' entry, trimmed and upper-cased.
std::vector<std::string> FirstWords(const std::string& text) {
    std::vector<std::string> entries, words;
    ZUProcUtils::SplitToList(text, entries, '|', true);
    for (const std::string& entry : entries)
        words.push_back(ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(ZUProcUtils::GetField(ZUProcUtils::Trim(entry), 1, ' ', 1))));
    return words;
}

} // namespace

bool TSubUnit::MatchesAttributes(const std::string& text) const {
    // An empty list asks for nothing and so matches any element, even one without attributes. This
    // test must stay ahead of the next one.
    if (text.empty()) return true;
    const std::string attributes = GetAttributes();
    if (attributes.empty()) return false;
    const std::vector<std::string> own = FirstWords(attributes), wanted = FirstWords(text);
    // One shared word is enough. Blank entries are skipped, since two blanks would otherwise count
    // as a match.
    for (const std::string& word : own)
        if (!word.empty() && std::find(wanted.begin(), wanted.end(), word) != wanted.end()) return true;
    return false;
}

// The round counts as a plain cohesion bonus. The result is not clamped and can be negative.
int32_t TSubUnit::GetBattleCohesion(int32_t round) {
    return EffectiveCohesion(*this, round, StackTQBonus(*this), GetTQ());
}

// Leaves out the troop-quality term and the hits penalty, so it is no strict ceiling: at full
// cohesion and hits, quality 7 puts GetBattleCohesion 10 above it.
int32_t TSubUnit::GetBattleCohesionMax(int32_t round) {
    return round + MaxCohesion() + TQBonusFactor * StackTQBonus(*this);
}

int32_t TSubUnit::GetBattleCohesionPerc(int32_t round) {
    return GetEffectiveCohesionPercent(round, StackTQBonus(*this));
}

// The percentage stops at 100, and at 100 the test passes without throwing a die.
bool TSubUnit::PassesMoraleCheck(int32_t bonus) {
    if (!USettings::rulCohesion) return true;
    const int32_t percent = GetEffectiveCohesionPercent(bonus, StackTQBonus(*this));
    return percent >= 100 || percent >= UGlobProc::Dice(100);
}

int32_t TSubUnit::GetEffectiveCohesionPercent(int32_t bonus, int32_t tqPoints) {
    if (!USettings::rulCohesion || Model().Family == 0) return 100;
    // GetTQ may fill in the maximum cohesion it read on the way; handing it on spares a second
    // MaxCohesion call. When left empty, the callee asks for itself.
    std::optional<int32_t> maxCohesion;
    const int32_t tq = GetTQ(maxCohesion, GetFaction());
    return EffectiveCohesionPercent(bonus, tqPoints, tq, maxCohesion);
}

int32_t TSubUnit::EffectiveCohesionPercent(int32_t bonus, int32_t tqPoints, int32_t tq,
                                           std::optional<int32_t> maxCohesion) {
    if (!USettings::rulCohesion || Model().Family == 0) return 100;
    // Bonus and stack points enter both value and maximum, quality and hits only the value.
    // Cohesion 40 of 60 at full hits, bonus 2, one stack point and quality 6 give 57 against 72,
    // so 79 %.
    const int32_t value = EffectiveCohesion(*this, bonus, tqPoints, tq);
    // The maximum the troop quality read, when it read one.
    const int32_t max = std::max(1, (maxCohesion ? *maxCohesion : MaxCohesion()) + bonus + TQBonusFactor * tqPoints);
    return std::clamp(int32_t(int64_t(value) * 100 / max), 0, 100);
}

// The attack number serves as the range step, so 0 or less is judged by the assault threshold.
int32_t TSubUnit::GetFireCohesionPerc(int32_t attack, int32_t round) {
    return GetCohesionEffect(attack, round);
}

int32_t TSubUnit::GetCohesionEffect(int32_t rangeStep, int32_t bonus) {
    if (!USettings::rulCohesion) return 100;
    // An element without cohesion does not fire at all; answering here also spares the
    // troop-quality look-up.
    if (GetCohesion() == 0) return 0;
    std::optional<int32_t> maxCohesion;
    const int32_t tq = GetTQ(maxCohesion, GetFaction());
    return GetCohesionEffect(rangeStep, bonus, tq, maxCohesion);
}

int32_t TSubUnit::GetCohesionEffect(int32_t rangeStep, int32_t bonus, int32_t tq, std::optional<int32_t> maxCohesion) {
    // Both tests are repeated because this form can be called directly with a quality already
    // read.
    if (!USettings::rulCohesion) return 100;
    if (GetCohesion() == 0) return 0;
    const int32_t percent = EffectiveCohesionPercent(bonus, StackTQBonus(*this), tq, maxCohesion);
    // Fire falls by one point for every two below the threshold. At 30 % cohesion an assault fires
    // at 85 and ranged fire at 95; even at 0 % they keep 70 and 80.
    const int32_t threshold = rangeStep < 1 ? FireThresholdAssault : FireThreshold;
    return percent < threshold ? 100 - (threshold - percent) / FireDivisor : 100;
}

bool TSubUnit::PassesCohesionTest(int32_t round) {
    if (!USettings::rulCohesion) return true;
    const int32_t percent = GetBattleCohesionPerc(round);
    return percent >= 100 || percent >= UGlobProc::Dice(100);
}

bool TSubUnit::PassesTQTest() {
    // An element at full hits passes without a die; only losses put its quality to the test.
    if (Hits >= MaxHits()) return true;
    const int32_t quality = GetTQ() + StackTQBonus(*this);
    int32_t rating = 0;
    // Without a stack or a leader the rating stays 0. Posture 0 takes the leader's offensive
    // value, any other posture the defensive one.
    if (TGroup* group = GetGroup())
        if (TSubUnit* leader = group->GetLeader())
            rating = group->Posture == 0 ? leader->GetOffensive() : leader->GetDefensive();
    // Two separate chances: the leader's die is thrown only after the element's own has failed.
    if (quality >= UGlobProc::Dice(TQDie) || rating >= UGlobProc::Dice(TQDie)) return true;
    if (USettings::FullDebug)
        UProfiler::WriteLog({"Failed TQ in battle", GetName(), "Adj Quality", quality, "Leader bonus", rating}, 0,
                            true, false, BattleLogChannel);
    return false;
}
