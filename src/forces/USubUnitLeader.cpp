// Which of two leaders commands: seniority, the headquarters roles and the
// comparison a stack runs over its leaders to choose its commander; the
// leader's ratings sum, political value, death chances, promotion, command
// capacity and random ratings.
#include "forces/USubUnit.h"

#include "core/UGlobProc.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const Label = "TSubUnit.LeaderIsPrevalent";

// Severity of the lines of the comparison: an error in full debug mode, else a report.
int32_t DebugSeverity() {
    return USettings::FullDebug ? 2 : 0;
}

// The stack's UID and name and its region's UID and name, for the log.
TLogValues Whereabouts(const TGroup* group) {
    // Without a stack the log still gets four values, -1 and empty text standing in for the UIDs
    // and names.
    if (!group) return {-1, "", -1, ""};
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t region = group->StartSubSpace;
    // Get runs only once IsRegion has accepted the number; otherwise the name stays empty.
    const std::string regionName = defs && defs->IsRegion(region) ? defs->Get(region)->Name : std::string();
    return {group->UID, group->GetName(), region, regionName};
}

TLogValues Joined(TLogValues values, const TLogValues& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

} // namespace

// Although a getter, this can change the element: the loop raises the stored SeniorityOffset until
// the sum is at least 1, and the raised offset stays. With a base of 3 and an offset of -5, the
// offset becomes -2 and the answer is 1. The 64-bit sum keeps the test itself from overflowing.
int32_t TSubUnit::GetSeniority() {
    const int32_t base = Model().Seniority;
    while (int64_t(base) + SeniorityOffset <= 0) ++SeniorityOffset;
    return base + SeniorityOffset;
}

bool TSubUnit::IsGHQLeader() {
    TGroup* group = GetGroup();
    return group && group->GetGHQLeader() == this;
}

bool TSubUnit::IsHQLeader() {
    TGroup* group = GetGroup();
    return group && group->GetGHQHQLeader() == this;
}

// Tests run from the strongest to the weakest, and the first that tells the two apart decides.
// False does not mean that the other prevails: two leaders alike in every test get false both ways
// round, as do two that both lack the domain.
bool TSubUnit::LeaderIsPrevalent(TSubUnit* other, int32_t domain, bool headquarters) {
    bool result = false;
    UProfiler::GuardedCall(
        Label,
        [&] {
            if (!other) {
                UProfiler::WriteLog(Joined({Label, "While checking", UID, GetName(), "Other leader was found nil", "for"},
                                           Whereabouts(GetGroup())),
                                    DebugSeverity());
                return;
            }
            const bool thisLeads = IsLeader(), otherLeads = other->IsLeader();
            // Neither being a leader is logged at severity 2 whatever the debug mode, and the
            // answer stays false.
            if (!thisLeads && !otherLeads)
                UProfiler::WriteLog(Joined({Label, "this subunit", UID, GetName(), other->GetName(), "is not a leader in"},
                                           Whereabouts(GetGroup())),
                                    2);
            if (!thisLeads) return;
            if (!otherLeads) {
                result = true;
                return;
            }
            // This test comes before the other leader's, so a leader unfit for the domain never
            // prevails, even over another unfit one.
            if (!IsLeaderForDomain(domain)) return;
            if (!other->IsLeaderForDomain(domain)) {
                result = true;
                return;
            }
            if (headquarters) {
                const bool thisGHQ = IsGHQLeader(), otherGHQ = other->IsGHQLeader();
                // The role decides only when exactly one of them holds it; otherwise the HQ role
                // is compared next, then rank.
                if (thisGHQ != otherGHQ) {
                    result = thisGHQ;
                    return;
                }
                const bool thisHQ = IsHQLeader(), otherHQ = other->IsHQLeader();
                if (thisHQ != otherHQ) {
                    result = thisHQ;
                    return;
                }
            }
            const int32_t rank = GetLeaderRank(), otherRank = other->GetLeaderRank();
            if (rank != otherRank) {
                result = rank > otherRank;
                return;
            }
            // A lower number is the higher seniority, so 2 prevails over 5.
            result = GetSeniority() < other->GetSeniority();
        },
        DebugSeverity(), [] { return TLogValues{"Unknown crash trapped"}; });
    return result;
}

// ---- Ratings sum, political value and death chances --------------------------------------------------

namespace {

int32_t RoundToInt(double value) {
    // In the default rounding mode halves go to the even neighbour: 22.5 gives 22 and 23.5 gives
    // 24.
    return int32_t(std::nearbyint(value));
}

} // namespace

int32_t TSubUnit::GetRatingsSum() {
    return IsLeader() ? GetStrategic() + GetOffensive() + GetDefensive() : 0;
}

int32_t TSubUnit::GetCombatDeathChance() const {
    return Model().CombatDeathChance;
}

// Works like GetSeniority: the stored offset is raised for good until the chance is at least 1.
int32_t TSubUnit::GetDeathChance() {
    const int32_t base = Model().DeathChance;
    while (int64_t(base) + DeathChanceOffset <= 0) ++DeathChanceOffset;
    return base + DeathChanceOffset;
}

int32_t TSubUnit::GetPOLValue() {
    const TModel& model = Model();
    const int32_t value = std::max(0, model.POLValue + POLOffset);
    // 5 % of the value for each step of seniority above the model's.
    const double gain = double(value) * (model.Seniority - GetSeniority()) * 5 / 100.0;
    // With a value of 40, a model seniority of 6 and an own seniority of 3, the gain is 40 * 3 * 5
    // / 100 = 6 and the total 46. A seniority number above the model's makes the gain negative.
    const int32_t total = value + RoundToInt(gain);
    const TFaction* faction = GetFaction();
    if (!faction) return total;
    // The faction modifier is a percentage on top of 100: a modifier of 10 turns 46 into 50.6,
    // rounded to 51.
    return std::max(0, RoundToInt(double(faction->FM_GetFacModValue(70, model.Family) + 100) * total / 100.0));
}

// ---- Promotion ------------------------------------------------------------------------------------------

namespace {

constexpr int32_t MaxRank = 3;

} // namespace

bool TSubUnit::HasPromotionPath() const {
    const TModel& model = Model();
    // Under generic promotions the model must allow at least the next rank; failing that, an
    // upgrade model still opens a path, -1 meaning none.
    if (USettings::rulGenericPromotions && model.GenPromotable >= GetLeaderRank() + 1) return true;
    return !(model.TechUpg == -1 && model.TrainUpg == -1);
}

bool TSubUnit::CanBePromoted() {
    if (!IsLeader() || Promotable != 1 || GetLeaderRank() >= MaxRank || !HasPromotionPath()) return false;
    const int32_t seniority = GetSeniority();
    if (seniority <= 2) return true;
    // Beyond seniority 2 the leader must have climbed at least four steps from the model's number:
    // with a model at 8, seniority 4 qualifies and 5 does not.
    return Model().Seniority >= seniority + 4;
}

int32_t TSubUnit::Promote(bool rename) {
    if (!IsLeader()) return 0;
    // Both targets are copied before ChangeModelType runs, so the choice rests on the model held
    // before the promotion.
    const int32_t techUpg = Model().TechUpg, trainUpg = Model().TrainUpg;
    int32_t offset = 0;
    if (techUpg != -1) {
        ChangeModelType(techUpg, rename);
    } else if (trainUpg == -1) {
        // Only promotion in place, without an upgrade model, is refused at the top rank; nothing
        // has been changed by then.
        if (GetLeaderRank() >= MaxRank) return 0;
        ++Promotions;
        offset = 4;
    } else {
        ChangeModelType(trainUpg, rename);
    }
    // Earlier seniority gains are replaced, not added to. After promotion in place a model at 8
    // gives seniority 12; after a model change the offset is 0.
    SeniorityOffset = offset;
    SetExperience(RoundToInt(50.0 * Experience / 100.0));
    return 1;
}

// ---- Command -------------------------------------------------------------------------------------------

int32_t TSubUnit::GetCommand() {
    const int32_t rank = GetLeaderRank();
    int32_t command = rank;
    switch (rank) {
    case 1: command = USettings::ldrCommandMaximaRank1; break;
    case 2: command = USettings::ldrCommandMaximaRank2; break;
    case 3: command = USettings::ldrCommandMaximaRank3; break;
    default:
        if (rank > MaxRank) {
            UProfiler::WriteLog({"TSubUnit.GetCommand", GetName(), "has an unknown command rank:", rank}, 2);
            // An unknown rank is returned as it is, without the commander's modifier; ranks below
            // 1 pass on and do get it.
            return rank;
        }
        break;
    }
    if (GetGroup()) command += GetCICMod(IsLandLeader() ? 35 : 36);
    return command;
}

// ---- Random ratings ------------------------------------------------------------------------------------

bool USubUnit::RandomLeaderSwitch = false;

namespace {

// An adjustment of the model rating drawn from -spread to +spread, bounded
// for the ratings at the edges of the scale and so that rating plus
// adjustment stays within 0 to 7.
int32_t RandomAdjustment(int32_t rating, int32_t spread) {
    constexpr int32_t MaxRating = 7;
    // The roll is shifted to centre on zero: a spread of 2 rolls Dice(5) and subtracts 3.
    int32_t adj = UGlobProc::Dice(2 * spread + 1) - spread - 1;
    if (rating == MaxRating) adj = std::clamp(adj, MaxRating - 2, MaxRating + 1);
    else if (rating == MaxRating - 1) adj = std::clamp(adj, MaxRating - 2, MaxRating + 2);
    else if (rating >= 0 && rating <= 2) adj = std::clamp(adj, 0, MaxRating + 2);
    while (rating + adj < 0) ++adj;
    while (rating + adj > MaxRating) --adj;
    return adj;
}

} // namespace

void TSubUnit::RandomizeLeader() {
    if (USettings::RandomGenerals <= 0 || !IsLeader()) return;
    const int32_t level = USettings::RandomGenerals;
    // Levels 2 and 3 are their own spread; any other positive level uses 1.
    const int32_t spread = level == 2 || level == 3 ? level : 1;
    const TModel& model = Model();
    StrategicAdj = RandomAdjustment(model.Strategic, spread);
    OffensiveAdj = RandomAdjustment(model.Offensive, spread);
    DefensiveAdj = RandomAdjustment(model.Defensive, spread);
    const int32_t polDraw = UGlobProc::Dice(2 * spread + 1) - spread - 1;
    // Each point drawn is worth a tenth of the model's value: a draw of 2 on a value of 30 gives
    // an offset of 6.
    POLOffset = RoundToInt(double(polDraw) * model.POLValue / 10.0);
    const int32_t deathDraw = UGlobProc::Dice(2 * spread + 1) - spread - 1;
    // This overwrites any earlier offset; GetDeathChance later lifts it if the sum would fall
    // below 1.
    DeathChanceOffset = RoundToInt(double(deathDraw) * model.DeathChance / 10.0);
}
