// A unit's leadership and command: its leader and rank terms, GHQ and HQ
// designations, the leader's activation roll, the privileged-formation
// order test, and the raising of new units.
#include "forces/UUnit.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "database/UModels.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>
#include <cmath>

namespace {

// The special order whose availability a unit can answer: forming a
// privileged formation around a lone leader.
using UGroup::OrderPrivilegedFormation;
// The activation roll is passed only when the rating reaches it, and its top face also calls for a
// second roll.
constexpr int32_t ActivationDie = 6;
constexpr int32_t GHQLeaderRank = 3;
constexpr int32_t HQLeaderRank = 2;

} // namespace

int32_t TUnit::CountLeaders() const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->IsLeader()) ++n;
    return n;
}

// Troops are either a second element of whatever kind or a lone element whose maximum is above one
// hit. A lone leader with a maximum of one hit therefore answers false.
bool TUnit::HasLeaderWithTroops() const {
    if (!HasLeader()) return false;
    if (Count() > 1) return true;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->MaxHits() > 1) return true;
    return false;
}

int32_t TUnit::GetLeaderBonusPercent() const {
    TSubUnit* leader = GetLeader();
    TGroup* group = GetParentGroup();
    // 100 is the neutral percentage. The stack's own leader gives nothing here, so only a leader
    // subordinate to another, or one in a unit without a stack, adds a bonus.
    if (!leader || (group && group->GetLeader() == leader)) return 100;
    const int32_t rating = group && group->BattleDefending ? leader->GetDefensive() : leader->GetOffensive();
    // With a setting of 5 and a rating of 3 the result is 100 + 5 * 3 = 115.
    return 100 + USettings::cbtUnitLeaderBonus * rating;
}

bool TUnit::IsValidGHQ() const {
    // A command chain rule of 1 waives the GHQ element, but never the designation or the leader's
    // rank.
    return IsGHQ() && (HasGHQElement() || USettings::rulCommandChain == 1) && GetLeaderRank() >= GHQLeaderRank;
}

bool TUnit::IsValidHQ() const {
    return IsHQ() && GetLeaderRank() >= HQLeaderRank;
}

void TUnit::ClearGHQ() {
    GHQName.clear();
    MergedUnitType = -1;
    TGroup* group = GetParentGroup();
    if (!group) return;
    // The list is held in a local vector, so detaching a stack cannot disturb the loop even if it
    // changes what GetChildHQList would return next.
    const std::vector<TGroup*> attached = group->GetChildHQList();
    for (size_t i = attached.size(); i-- > 0;) attached[i]->DetachFromGHQ();
}

TSubUnit* TUnit::GetFirstCombatElement() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (!Get(i)->IsSupport()) return Get(i);
    return nullptr;
}

bool TUnit::HasNoHits() const {
    int64_t hits = 0;
    for (int32_t i = 0; i < Count(); ++i) hits += Get(i)->Hits;
    return hits == 0;
}

void TUnit::RollActivation(bool keepActive) {
    TSubUnit* leader = GetLeader();
    // Without a leader the activation stays as it was. With keepActive a unit already active is
    // spared the roll and cannot lose its state.
    if (!leader || (keepActive && Activated == 1)) return;
    int32_t rating = leader->GetStrategic();
    if (const TAbiSubU* ability = leader->GetBestAbility(0, 19); ability && ability->Def && ability->Def->Params[3] == 1) {
        const TRegion* region = GetRegion();
        // Weak friendly control can wipe out the leader's own rating. This must come before the
        // additions below, which still count on top of the zero.
        if (region && region->GetFriendlyControl() < UGlobProc::Dice(100)) rating = 0;
    }
    const TFaction* faction = GetFaction();
    if (faction && faction->AILevel > 0) rating += USettings::ActivLevel;
    if (Activated == 1) rating += 1;
    const int32_t roll = UGlobProc::Dice(ActivationDie);
    // Two top rolls in a row fail whatever the rating, and the second die is thrown only after a
    // 6. Otherwise the rating must at least equal the roll: a rating of 3 passes on 3 and fails on
    // 4.
    const bool inactive = (roll == ActivationDie && UGlobProc::Dice(ActivationDie) == ActivationDie) || rating < roll;
    Activated = inactive ? 0 : 1;
}

bool TUnit::CanUseSpecOrder(int32_t order) {
    if (IsFixed()) return false;
    if (order != OrderPrivilegedFormation) {
        UProfiler::WriteLog({"TUnit.CanUseSpecOrder", "The order", order, "is not handled by the function."}, 2);
        return false;
    }
    // This test must stay ahead of the leader checks below, which use the leader without testing
    // for null.
    if (!IsLoneLeader() || GetKind() != 0) return false;
    if (Activated <= 0 && PrivFormation != 1) return false;
    // Formation levels 1 to 3 rule the order out, while 0 and levels above 3 pass.
    if (IsGHQ() || IsHQ() || (FormationLevel >= 1 && FormationLevel <= 3)) return false;
    const TSubUnit* leader = GetLeader();
    if (!leader->IsLeaderForDomain(0) || leader->HasAttribute("*NoPrivRecombine*")) return false;
    const TFaction* faction = GetFaction();
    return faction && faction->GetCombiUnitsLeft(3) > 0;
}

void TUnit::SetRaising(bool on) {
    for (int32_t i = 0; i < Count(); ++i) Get(i)->Raising = on ? 1 : 0;
}

bool TUnit::CheckRaisingDone() {
    bool ended = false;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (element->Raising == 0) continue;
        const int32_t kind = element->GetKind();
        const int32_t percent = element->GetCohesionPercent(false);
        // Kind 0 is done at 50 percent cohesion and kind 2 at 75. An element of another kind keeps
        // its mark here.
        if ((kind == 0 && percent >= 50) || (kind == 2 && percent >= 75)) {
            element->Raising = 0;
            element->SetHits(element->MaxHits());
            ended = true;
        }
    }
    // True only from a call that ended some element's raising and left none in the unit, so asking
    // again gives false.
    return ended && !IsRaising();
}

int32_t TUnit::GetRaisingDays() const {
    int32_t days = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (element->IsLeader()) continue;
        const int32_t missing =
            element->Raising != 0 ? std::max(0, element->GetRaisingCohesionTarget() - element->GetCohesion()) : 0;
        // The floor of 0.1 keeps the division below valid when an element regains no cohesion.
        const double rate = std::max(element->GetCohesionRegain(), 0.1);
        // Elements recover side by side, so the slowest sets the time. 42 points missing at 10 a
        // day make 4.2, rounded to 4 days.
        days = std::max(days, int32_t(std::nearbyint(missing / rate)));
    }
    return days;
}

int32_t TUnit::GetRaisingPercent() const {
    if (!IsRaising() || Count() == 0) return 100;
    double ratio = 1.0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        ratio = std::min(ratio, double(element->GetRaisingCohesionTarget()) / std::max(1, element->GetCohesion()));
    }
    return int32_t(std::nearbyint(100.0 * ratio));
}

int32_t UUnit::CompareUnitsByRaisingDays(const TUnit* a, const TUnit* b) {
    // A null unit sorts as one with no days left, level with a unit that is not raising.
    const int32_t da = a ? a->GetRaisingDays() : 0, db = b ? b->GetRaisingDays() : 0;
    return da < db ? -1 : (da > db ? 1 : 0);
}
