// Victory points and victory: what a faction's regions and objectives earn
// each turn, its engagement points, the victory check of the four victory
// rules, its VP rank and target, and the score table of the scores window.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "affairs/UResearch.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace UFactionVictory {

// The faction-wide modifier of the VP gain.
constexpr int32_t VPGainModifier = 202;
// The least relationship of a supported faction towards its supporter.
constexpr int32_t SupportRelationship = 25;
// Percent of VP gained more by a computer faction of AI level 2, 3, 4.
int32_t AILevelBonus(int32_t level) {
    switch (level) {
    case 2:
        return 20;
    case 3:
        return 30;
    case 4:
        return 45;
    default:
        return 0;
    }
}
// The least VP target percentage, and the VP of a target without leader.
constexpr int32_t TargetFloor = 101;
constexpr int64_t TargetWithoutLeader = 1000000;
// Victory rules (rulNationalMorale): objectives, national morale, points.
constexpr int32_t RuleMorale = 2, RulePoints = 3;

// The sum of f(VP class of the objective value) over the faction's
// objectives under strategic control.
template <class F> int64_t OverControlledObjectives(const TFaction& faction, F&& f) {
    // The result of f is added in 64 bits, so f may return a weighted value, as in
    // CalcEngagementPts. Without region data the sum is 0.
    const TGameSim* world = faction.GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    int64_t sum = 0;
    if (!commons) return sum;
    for (int32_t i = 0; i < faction.Objectives.GetCount(); ++i) {
        const int32_t region = faction.Objectives.Keys.GetValue(i);
        if (commons->HasStrategicControl(&faction, region, false))
            sum += f(TRegionCmns::GetVPClass(faction.GetObjectiveValue(region)));
    }
    return sum;
}

// Values outside the 32-bit range stop at its ends instead of wrapping round to the other sign.
int32_t Narrow(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace UFactionVictory

// Fills two cached figures in one pass: the VP of owned regions and the number of objectives under
// strategic control. Both getters call it when their field holds -1.
void TFaction::CalcBaseVP() {
    const TGameSim* world = GetWorld();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    int64_t gain = 0;
    int32_t held = 0;
    if (commons) {
        for (int32_t i = 0; i < commons->Count(); ++i) {
            const TRegionCmn* common = commons->Get(i);
            if (common->VP != 0) gain += commons->GetOwnedVP(this, common->UID);
        }
        // Strategic control is had of one's own objective regions only.
        for (int32_t i = 0; i < Objectives.GetCount(); ++i)
            if (commons->HasStrategicControl(this, Objectives.Keys.GetValue(i), false)) ++held;
    }
    // Both fields are written even without region data, then as 0, so the getters do not try again
    // until a field is set back to -1.
    FBaseVPGain = UFactionVictory::Narrow(gain);
    FStratControlCount = held;
}

// Returns the cached figure, which does not follow later changes of ownership by itself. The field
// must be reset to -1, or CalcBaseVP called, before a new state shows.
int32_t TFaction::GetBaseVPGain() {
    if (FBaseVPGain == -1) CalcBaseVP();
    return FBaseVPGain;
}

int32_t TFaction::GetStratControlCount() {
    if (FStratControlCount == -1) CalcBaseVP();
    return FStratControlCount;
}

// The gain is the faction's own points plus a capped bonus from the factions it supports, scaled
// by a percentage from modifiers, ruler and AI level.
int32_t TFaction::CalcVPGain() {
    using namespace UFactionVictory;
    // An objective under control brings its VP class here, on top of what its region already gives
    // through the base gain.
    const int64_t a = int64_t(GetBaseVPGain()) + OverControlledObjectives(*this, [](int32_t c) { return c; });
    int64_t s = 0;
    if (USettings::rulDiplomacyMode > 1) {
        TList<TDiploObject> supports;
        GetTreatyAttribWith(supports, "*DipSupport*", 1);
        for (int32_t i = 0; i < supports.Count(); ++i) {
            // The fetch also returns supports given to this faction; in those the receiver is this
            // faction itself, and the test below skips them.
            const TFaction* supported = supports.Get(i)->GetReceiver();
            if (!supported || supported == this || supported->GetRelationship(this, false) < SupportRelationship ||
                !supported->OwnsAnyRegion())
                continue;
            const TRegion* capital = supported->GetCapitalRgn(true, false);
            const TStructure* city = capital ? capital->GetCity() : nullptr;
            const int64_t c = city ? city->Level / 2 : 0;
            // Each supported capital brings half its city level, but at most a quarter of the own
            // points. With a city of level 7 and 10 own points, that is the smaller of 3 and 2.
            s += std::min(c, a / 4);
        }
    }
    // Supports together can at most double the own points.
    const int64_t b = std::min(a, s);
    // The parts are added, not multiplied. Modifier 10, a ruler one point above neutral at 5 per
    // point, and AI level 3 give 100 + 10 + 5 + 30, or 145 percent.
    const int64_t p = 100 + int64_t(FM_GetFacModValue(VPGainModifier, -1)) +
                      (int64_t(GetRulerDiplomacy()) - USettings::rulerNoChangeValue) * USettings::rulerChangeVPAccrualGain +
                      AILevelBonus(AILevel);
    return Narrow(int64_t(
        std::nearbyint(double(p) * double(a + b) / 100.0 * USettings::vicVPGainFromObjCoeff / 100.0)));
}

// Base gain of 200 at a strategic setting of 10 gives 20; controlled objectives of class 3 and 2
// at 5 per class add 25, for 45 in all.
int32_t TFaction::CalcEngagementPts() {
    const int64_t strategic =
        int64_t(std::nearbyint(double(GetBaseVPGain()) * USettings::eptEngagementPtsStrat / 100.0));
    return UFactionVictory::Narrow(
        strategic + UFactionVictory::OverControlledObjectives(
                        *this, [](int32_t c) { return int64_t(c) * USettings::eptEngagementPtsObj; }));
}

// Returns 0 for undecided, 1 for a victory by the rule and 2 for a defeat by morale. From the last
// turn on, 3 means that another faction has at least as many VP and 5 that none has.
int32_t TFaction::CheckVictory() {
    using namespace UFactionVictory;
    const int32_t rule = USettings::rulNationalMorale;
    if (NotPlayable == 1 || (rule == RulePoints && GetKind() != 0)) return 0;
    const TGameSim* world = GetWorld();
    const int32_t turn = world ? world->CurrentTurn : 0;
    const int32_t last = world ? world->LastTurn : 0;
    // The rule's own condition is tested each turn under sudden death, otherwise from the last
    // turn on. If it is not met, control falls through to the comparison of VP.
    if (SuddenDeath == 1 || turn >= last) {
        if (rule <= 1) {
            if (GetBaseVPGain() >= VictoryThreshold && GetStratControlCount() >= CountObjectiveRgns()) return 1;
        } else if (rule == RuleMorale) {
            const int32_t morale = GetMorale();
            if (morale >= MoraleWinLevel) return 1;
            if (morale <= MoraleLossLevel) return 2;
        } else if (rule == RulePoints) {
            if (GetVP() >= GetVPTarget()) return 1;
        }
    }
    // Before the last turn VP standings decide nothing.
    if (turn < last || !Factions) return 0;
    const int32_t own = GetVP();
    for (int32_t i = 0; i < Factions->Count(); ++i) {
        TFaction* other = Factions->Get(i);
        // A tie is enough for 3, so two leaders with equal VP both get it. Tribal factions do not
        // stand in the way.
        if (other != this && !other->IsTribal() && other->GetVP() >= own) return 3;
    }
    return 5;
}

// The rank is one more than the number of factions with strictly more VP, so equals share a place:
// 500, 500 and 300 rank 1, 1 and 3.
int32_t TFaction::GetVPRank(bool majorsOnly) {
    if (!Factions) return 1;
    const int32_t own = GetVP();
    int32_t rank = 1;
    for (int32_t i = 0; i < Factions->Count(); ++i) {
        TFaction* other = Factions->Get(i);
        if (other == this || (majorsOnly && other->GetKind() != 0)) continue;
        if (other->GetVP() > own) ++rank;
    }
    return rank;
}

// The target moves with the VP of a rival. The percentage is at least 101, so matching that rival
// is normally not enough.
int32_t TFaction::GetVPTarget() {
    using namespace UFactionVictory;
    const TGameSim* world = GetWorld();
    const int64_t percent = std::max(TargetFloor, VictoryThreshold);
    int64_t t = 0;
    // The leader is measured against the second faction, as it would otherwise have to outdo
    // itself. With a threshold of 150 and a second faction at 400 VP, its target is 600.
    if (world && GetKind() == 0 && VPRankAll == 1 && world->SecondFaction)
        t = percent * world->SecondFaction->GetVP();
    else if (world && world->LeadingFaction)
        t = percent * world->LeadingFaction->GetVP();
    else
        t = percent * TargetWithoutLeader;
    return Narrow(std::max<int64_t>(1, int64_t(std::nearbyint(double(t) / 100.0))));
}

// ---- Scores --------------------------------------------------------------------------------

void TFaction::GetScores(std::array<int32_t, 16>& out) {
    // Slot 8 holds the rank of the total, which starts at 1 once calculated, so 0 marks a record
    // not yet filled.
    if (ScoreRecord[8] == 0) CalcScores();
    out = ScoreRecord;
}

// Fills the records of every faction in the list, not just this one, because ranks need all
// values. Slots 1 to 7 hold the single scores, 0 their total and 8 to 15 the ranks of slots 0 to
// 7.
void TFaction::CalcScores() {
    TFactions* factions = Factions;
    if (!factions) {
        ScoreRecord.fill(0);
        return;
    }
    // This has to run before the loop, which reads the power totals for the first score.
    factions->RestorePowerTotals();
    const TGameSim* world = GetWorld();
    TColonialModule* colonial = world ? world->ColonialModule() : nullptr;
    const int32_t count = factions->Count();
    const auto rounded = [](double value) { return UFactionVictory::Narrow(int64_t(std::nearbyint(value))); };
    for (int32_t i = 0; i < count; ++i) {
        TFaction& f = *factions->Get(i);
        std::array<int32_t, 16>& r = f.ScoreRecord;
        r[1] = rounded((double(f.PowerTotals[2]) + f.PowerTotals[3] + f.PowerTotals[4]) / 50.0);
        r[2] = f.GetStockLimitBase();
        r[3] = rounded(f.GetCommerceCapacity() / 20.0);
        r[4] = f.Research ? 2 * f.Research->Count() : 0;
        std::array<int32_t, 5> areas{};
        if (colonial) colonial->CountAreasByStatus(&f, areas[0], areas[1], areas[2], areas[3], areas[4]);
        r[5] = areas[0] + 3 * areas[1] + 9 * areas[2] + 6 * areas[3] + 12 * areas[4];
        // Education counts half, in whole numbers: contentment 70 and education 55 give (70 + 27)
        // times 2, or 194.
        r[6] = (f.GetAvgContentmentPerc(true) + f.GetAvgEducationPerc(true) / 2) * 2;
        int32_t victory = rounded(f.GetVP() / 15.0);
        const int32_t status = f.CheckVictory();
        // With 1500 VP the score is 100; a victory makes it 1100 and a defeat by morale 25. The
        // other results leave it unchanged.
        if (status == 1) victory += 1000;
        if (status == 2) victory /= 4;
        r[7] = victory;
        int64_t total = 0;
        for (int32_t k = 1; k <= 7; ++k) total += r[size_t(k)];
        r[0] = UFactionVictory::Narrow(total);
    }
    // Each value ranked, highest first; on ties the faction later in the list first.
    std::vector<int32_t> order(static_cast<size_t>(count));
    // Must follow the loop above, since ranking compares finished records. Slot k is ranked into
    // slot k + 8.
    for (size_t k = 0; k < 8; ++k) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
            const int32_t vx = factions->Get(x)->ScoreRecord[k], vy = factions->Get(y)->ScoreRecord[k];
            // Breaking ties by index leaves no two entries equal, so the order does not depend on
            // how std::sort treats equals. Equal scores therefore get different ranks, unlike in
            // GetVPRank.
            return vx != vy ? vx > vy : x > y;
        });
        for (int32_t pos = 0; pos < count; ++pos) factions->Get(order[size_t(pos)])->ScoreRecord[k + 8] = pos + 1;
    }
}
