// Questions about the structures of one region (how many of a kind, which
// are still being built, how strong their defence is), the siege of them
// (its status, the garrison, the force ratio), and the stacks in a region's
// battle (the top battle stack, the routed share, the weak postures given up
// before the fighting).
#include "world/URegionCommon.h"

#include "affairs/UGameEvent.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>
#include <cmath>

namespace {

using UGroup::LandKind;
using UGroup::NavalKind;
// The two Posture values AbortWeakPostures works with: it looks for stacks at 0 and sets them to
// 1, so a stack already defensive keeps its posture.
constexpr int32_t Offensive = 0, Defensive = 1;
// Cohesion and ammunition at or below this percentage give up the offensive.
constexpr int32_t WeakPosturePct = 15;
// A weak land stack gives up its assault order.
using UGroup::OrderAssault;
// A structure that is not a fort still counts as fortified from this garrison.
constexpr int32_t FortifiedGarrison = 100;

// Stops at the first structure that passes the test. A null common answers false, so callers hand
// in the result of Get unchecked.
template <typename Test>
bool AnyStructure(const TRegionCmn* common, Test test) {
    if (!common) return false;
    for (int32_t i = 0; i < common->Structures.Count(); ++i)
        if (test(*common->Structures.Get(i))) return true;
    return false;
}

// Walks the whole list and counts the structures that pass the test; a null common counts as 0.
template <typename Test>
int32_t CountStructures(const TRegionCmn* common, Test test) {
    int32_t count = 0;
    if (common)
        for (int32_t i = 0; i < common->Structures.Count(); ++i)
            if (test(*common->Structures.Get(i))) ++count;
    return count;
}

// A structure with DaysLeft of 0 or less counts as finished, so only a positive rest makes the
// building queries below answer true.
bool Building(const TStructure& s) {
    return s.DaysLeft > 0;
}

// The stack's faction stands in the relation to the faction: 0 itself, 1
// allied, 2 neutral, 3 hostile; any other relation takes every stack.
bool InRelation(const TFaction* faction, const TFaction* other, int32_t relation) {
    switch (relation) {
    case 0: return other == faction;
    case 1: return faction && faction->IsAllyOf(other);
    case 2: return faction && faction->IsNeutralTo(other);
    case 3: return faction && faction->IsEnemyOf(other);
    default: return true;
    }
}

} // namespace

// True for an empty region and for one that holds nothing but a harbour: an exclusive structure
// counts unless it is a harbour, while sub-kinds 1 and 2 count whether exclusive or not.
bool TRegionCmn::IsWithoutMainStructure() const {
    return !AnyStructure(this, [](const TStructure& s) {
        return (s.IsExclusive() && !s.IsHarbor()) || s.IsSubKind1() || s.IsSubKind2();
    });
}

bool TRegionCmns::HasStructures(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    return common && common->Structures.Count() > 0;
}

int32_t TRegionCmns::CountCityScapes(int32_t regionUID) const {
    return CountStructures(Get(regionUID), [](const TStructure& s) { return s.IsCityScape(); });
}

int32_t TRegionCmns::CountCountrySide(int32_t regionUID) const {
    return CountStructures(Get(regionUID), [](const TStructure& s) { return s.IsInCountrySide(); });
}

// Sub-kind 7 is left out even where it belongs to the city scape, because IsSubKind7Building
// answers for it separately.
bool TRegionCmns::IsCityScapeBuilding(int32_t regionUID) const {
    return AnyStructure(Get(regionUID),
                        [](const TStructure& s) { return s.IsCityScape() && !s.IsSubKind7() && Building(s); });
}

bool TRegionCmns::IsSubKind1Building(int32_t regionUID) const {
    return AnyStructure(Get(regionUID), [](const TStructure& s) { return s.IsSubKind1() && Building(s); });
}

bool TRegionCmns::IsSubKind2Building(int32_t regionUID) const {
    return AnyStructure(Get(regionUID), [](const TStructure& s) { return s.IsSubKind2() && Building(s); });
}

bool TRegionCmns::IsSubKind7Building(int32_t regionUID) const {
    return AnyStructure(Get(regionUID), [](const TStructure& s) { return s.IsSubKind7() && Building(s); });
}

bool TRegionCmns::IsHarborBuilding(int32_t regionUID) const {
    return AnyStructure(Get(regionUID), [](const TStructure& s) { return s.IsHarbor() && Building(s); });
}

// Gives the first match in list order, or null. The region's list does not own its structures, so
// the caller must not free the result.
TStructure* TRegionCmns::GetSubKind7Structure(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    for (int32_t i = 0; i < common->Structures.Count(); ++i)
        if (common->Structures.Get(i)->IsSubKind7()) return common->Structures.Get(i);
    return nullptr;
}

// Level times 10 for a light structure, times 25 otherwise. A city is light whatever its garrison
// and a fort that is no city is not; for the rest the garrison decides: at level 3, a garrison of
// 99 gives 30 and one of 100 gives 75. A null structure gives 0, which CalcSiegeRatioMod takes as
// "no effect".
int32_t TRegionCmns::GetStructureDefence(const TStructure* structure) {
    if (!structure) return 0;
    const bool light = structure->IsCity() || (!structure->IsFort() && structure->GetGarrison() < FortifiedGarrison);
    return structure->Level * (light ? 10 : 25);
}

// Answers 0 for no siege, 1 for a siege without effect on the walls so far, 2 for a fort partly
// breached and 3 for a breached main structure. The cheap tests on the region's lists come first;
// the siege flag and the main structure are then read from the owner's own record.
int32_t TRegionCmns::GetSiegeStatus(int32_t regionUID) const {
    if (!HasStructures(regionUID) || !HasHostileGroups(regionUID, false)) return 0;
    TFaction* owner = GetStructureOwner(regionUID);
    if (!owner) return 0;
    const TRegion* record = owner->GetRegions().Fetch(regionUID, true);
    if (!record || !record->IsBesieged(false, false)) return 0;
    const TStructure* main = record->GetStructures().GetMainStructure();
    if (!main) return 0;
    // Tested before the partial breach, so that a structure reporting itself breached gives 3
    // whatever its Breaches count. Otherwise a level 4 fort gives 2 with one to three breaches.
    if (main->IsBreached()) return 3;
    if (main->IsFort() && main->Breaches >= 1 && main->Breaches < main->Level) return 2;
    return 1;
}

// Adds up the sub-units of the stacks whose InCity is 1, whichever faction they belong to. Without
// withFamily0 the sub-units of family 0 are subtracted stack by stack.
int32_t TRegionCmns::GetGarrisonSize(int32_t regionUID, bool withFamily0) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int64_t size = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        const TGroup* group = common->Groups.Get(g);
        if (group->InCity != 1) continue;
        size += group->CountSubUnits();
        // Lone leaders are taken off only for the stacks inside, so that
        // leaders in the field do not shrink the garrison.
        if (!withFamily0) size -= group->CountSubUnitsOfFamilies({0});
    }
    // The sum is kept in 64 bits and floored at 0 before it is narrowed, so callers get no
    // negative garrison.
    return int32_t(std::max<int64_t>(0, size));
}

// Turns the excess of force over defence into a percentage around 100. With force 300 against
// defence 100 the excess is twice the defence: a defender gets 80, or 60 when strong, and the
// other side 140, or 160 when strong.
double TRegionCmns::CalcSiegeRatioMod(int32_t force, const TStructure* structure, bool defending, bool strong) {
    if (!structure || force == 0) return 100.0;
    const int32_t defence = GetStructureDefence(structure);
    // A defence of 0 must leave here, as it is the divisor below. A force that does not exceed the
    // defence gets the neutral 100.
    if (defence == 0 || defence >= force) return 100.0;
    const double k = defending ? (strong ? -20.0 : -10.0) : (strong ? 30.0 : 20.0);
    const double ratio = 100.0 + double(force - defence) / double(defence) * k;
    // The limits bite on large excesses: a strong defender reaches 35 when the excess is 3.25
    // times the defence, and the k of 20 reaches 300 at 10 times.
    return std::clamp(ratio, 35.0, 300.0);
}

// Acts only once no city scape structure is left in the region, and then moves the stacks with
// InCity 1 to 0. Other InCity values stay as they are.
bool TRegionCmns::ReleaseGarrisons(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || CountCityScapes(regionUID) > 0) return false;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->InCity == 1) group->SetInCity(0);
    }
    return false;
}

// The first stack is taken whatever its BattleValue, even 0 or less, so null means that the region
// has no stacks. On a tie the stack earlier in the list stays on top.
TGroup* TRegionCmns::GetTopBattleGroup(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TGroup* top = nullptr;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (!top || group->BattleValue > top->BattleValue) top = group;
    }
    return top;
}

// The share is by weight, not by number of stacks, and covers stacks that have a target and stand
// in the given relation to the faction. With the cohesion rule off it is 0.
int32_t TRegionCmns::GetRoutedPercent(const TFaction* faction, int32_t regionUID, int32_t relation) const {
    const TRegionCmn* common = Get(regionUID);
    if (!USettings::rulCohesion || !common) return 0;
    int64_t total = 0, routed = 0;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        if (group->TargetGroupUID == -1 || !InRelation(faction, group->GetFaction(), relation)) continue;
        // A stack weighs at least 1, so one without combat units still counts, and support adds a
        // single point however much there is. Three combat units with support weigh 4; if that
        // stack withdraws and the others weigh 4 together, the answer is 50.
        const int64_t weight =
            std::max(1, group->CountCombatUnits(true)) + (group->CountSupportUnits(false) > 0 ? 1 : 0);
        total += weight;
        if (group->Withdrawing) routed += weight;
    }
    // The divisor is at least 1, so no matching stack gives 0 rather than a division by zero.
    // Under the default rounding mode halves go to the even number: 1 of 8 is 12.5 and becomes 12.
    return int32_t(std::nearbyint(double(routed) / double(std::max<int64_t>(1, total)) * 100.0));
}

// Naval stacks give way when either ammunition or cohesion is at 15 percent or less, land stacks
// on cohesion alone; stacks of other kinds are left as they are.
void TRegionCmns::AbortWeakPostures(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        TFaction* faction = group->GetFaction();
        const int32_t kind = group->GetKind();
        if (kind == NavalKind) {
            const int32_t ammunition = group->GetSupplyPercent(1);
            if (ammunition > WeakPosturePct && group->GetCohesionPercent() > WeakPosturePct) continue;
            bool changed = false;
            if (group->Posture == Offensive) {
                group->SetPosture(Defensive);
                changed = true;
            }
            // For naval stacks the ROE is raised from 0 even when the posture was already
            // defensive, and that alone is enough for an event.
            if (USettings::rulROE && group->ROE == 0) {
                group->SetROE(1);
                changed = true;
            }
            // No event without a change, so a later pass over the same weak stack stays silent.
            // The last argument is false when ammunition was low, even if cohesion was low too;
            // true leaves cohesion as the cause.
            if (changed && faction)
                faction->GetGameEvents().MakeAbortPosEvent(group->GetName(), regionUID, false,
                                                           ammunition > WeakPosturePct);
        } else if (kind == LandKind) {
            if (group->GetCohesionPercent() > WeakPosturePct) continue;
            bool changed = false;
            if (group->Posture == Offensive) {
                // Unlike the naval case, the ROE of a land stack is only touched together with its
                // offensive posture.
                if (USettings::rulROE && group->ROE == 0) group->SetROE(1);
                group->SetPosture(Defensive);
                changed = true;
            }
            if (group->HasSpecOrder(OrderAssault)) {
                group->SetSpecOrder(OrderAssault, false, false);
                changed = true;
            }
            // Ammunition is not looked at for land stacks, so the last argument is fixed at true:
            // cohesion is the cause.
            if (changed && faction) faction->GetGameEvents().MakeAbortPosEvent(group->GetName(), regionUID, true, true);
        }
    }
}
