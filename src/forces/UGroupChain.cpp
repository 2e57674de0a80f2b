// The chain of command of land stacks: GHQ stacks (a unit with a GHQ
// designation from the faction's GHQ list) and the HQ stacks attached to them
// (a commander whose unit carries that designation as HQ designation), their
// ranges and slots, the synchronised moves that ride on the chain and the
// posture a GHQ passes on.
#include "forces/UGroup.h"

#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t GHQFamily = 11;
constexpr int32_t LeaderFamily = 0;
// Lowest leader rank with which CreateGHQStack accepts a unit as the commander of a new GHQ.
constexpr int32_t GHQLeaderRank = 3;
// Lowest rank for an attached stack's commander. CanAttachToHQ refuses anyone below it, and
// FindParentGHQ strips the designation from a stack whose commander has fallen below it.
constexpr int32_t HQLeaderRank = 2;
constexpr int32_t GHQRangeCap = 12;
constexpr int32_t BaseHQSlots = 3;
// At 200 percent each point of strategic skill is worth two slots.
constexpr int32_t HQSlotsPerStrategic = 200; // percent
constexpr int32_t SeniorSlotBonus = 2;
constexpr int32_t SeniorSlotSeniority = 2;
// Start value for the search in GetChiefOfStaff, where a lower number is better. A leader with a
// seniority of 999 or more would never be picked.
constexpr int32_t NoSeniority = 999;
using UGroup::LandKind;
constexpr int32_t OffensivePosture = 0;
using UGroup::OrderWait;
using UGroup::OrderSynchronisedMove;

bool UnitHoldsFamily(const TUnit* unit, int32_t family) {
    return unit->CountSubUnitsOfFamily(family) > 0;
}

} // namespace

// ---- Identity -----------------------------------------------------------------------------------

TFactionDef* TGroup::GetFactionDef() const {
    const TFaction* faction = GetFaction();
    return faction ? faction->GetFactionDef() : nullptr;
}

// The link is kept as a UID and looked up on each call, so callers must be ready for null: -1
// means no parent, and the faction may not find the UID.
TGroup* TGroup::GetParentGHQStack() const {
    if (FParentGHQUID == -1) return nullptr;
    const TFaction* faction = GetFaction();
    return faction ? faction->GetGroupByUID(FParentGHQUID, true) : nullptr;
}

bool TGroup::IsPlainStack() {
    return !IsGHQStack() && !IsHQStack();
}

// The outputs are emptied before anything is looked up, so a stack that is no GHQ, or has no
// faction definition, hands back empty strings and 0 instead of the caller's old values.
void TGroup::GetGHQEntry(std::string& nationTag, std::string& designation, std::string& label,
                         int32_t& value) const {
    nationTag.clear();
    designation.clear();
    label.clear();
    value = 0;
    const TFactionDef* def = GetFactionDef();
    if (IsGHQStack() && def) def->GetGHQ(FGHQIndex, nationTag, designation, label, value);
}

std::string TGroup::GetGHQDesignation() const {
    std::string tag, designation, label;
    int32_t value = 0;
    GetGHQEntry(tag, designation, label, value);
    return designation;
}

std::string TGroup::GetGHQLabel() const {
    std::string tag, designation, label;
    int32_t value = 0;
    GetGHQEntry(tag, designation, label, value);
    return label;
}

// Picks the leader with the lowest seniority number among the units other than the GHQ unit,
// provided he fits the stack's kind. The comparison is strict, so on a tie the first in stack
// order wins: seniorities 4, 2, 2 give the second leader. Null without a GHQ leader or a suitable
// second one.
TSubUnit* TGroup::GetChiefOfStaff() {
    if (!GetGHQLeader()) return nullptr;
    const TUnit* ghqUnit = GetGHQUnit();
    const int32_t kind = GetKind();
    TSubUnit* best = nullptr;
    int32_t bestSeniority = NoSeniority;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        TSubUnit* leader = unit == ghqUnit ? nullptr : unit->GetLeader();
        if (!leader || !leader->IsLeaderForDomain(kind)) continue;
        const int32_t seniority = leader->GetSeniority();
        if (seniority < bestSeniority) {
            best = leader;
            bestSeniority = seniority;
        }
    }
    return best;
}

// With command chain rule 1, or when a unit holds an element of the GHQ family, the tag comes from
// the first leader element in stack order. In other cases, or when no such element turns up, the
// faction's own tag is used.
std::string TGroup::GetGHQNationTag() {
    bool byElement = USettings::rulCommandChain == 1;
    for (int32_t u = 0; u < Count() && !byElement; ++u) byElement = UnitHoldsFamily(GetUnit(u), GHQFamily);
    if (byElement) {
        for (int32_t u = 0; u < Count(); ++u) {
            const TUnit* unit = GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                const TModel* model = element->GetModel();
                if (model && model->Family == LeaderFamily) return element->GetNationTag();
            }
        }
    }
    const TFaction* faction = GetFaction();
    return faction ? faction->GetFactionTag() : std::string();
}

// ---- Eligibility --------------------------------------------------------------------------------

bool TGroup::CanBecomeGHQ(bool recheck) {
    // With recheck set, a stack that already is a GHQ can pass again, since the tests for an
    // existing GHQ unit and for IsGHQStack are then waived. Being attached as an HQ stack rules it
    // out either way.
    bool result = false;
    UProfiler::GuardedCall(
        "TGroup.CanBecomeGHQ",
        [&] {
            TFaction* faction = GetFaction();
            // The free designation has to suit the nation found by GetGHQNationTag, not just the
            // faction.
            if (!faction || !faction->HasFreeGHQ(GetGHQNationTag())) return;
            bool holdsGHQUnit = false;
            bool holdsGHQElement = false;
            for (int32_t u = 0; u < Count(); ++u) {
                holdsGHQUnit = holdsGHQUnit || GetUnit(u)->IsGHQ();
                holdsGHQElement = holdsGHQElement || UnitHoldsFamily(GetUnit(u), GHQFamily);
            }
            if (!recheck && holdsGHQUnit) return;
            const int32_t kind = GetKind();
            if (kind != LandKind) return;
            // Only command chain rule 1 lets a stack become a GHQ without an element of the GHQ
            // family.
            if (!holdsGHQElement && USettings::rulCommandChain != 1) return;
            if (faction->GetCommandCapacityLeft(false) <= 0) return;
            if (IsHQStack() || (!recheck && IsGHQStack())) return;
            const bool leaveOut = recheck && IsGHQStack() && USettings::rulCommandChain == 1;
            // Only the existence of a suitable leader counts here; the one picked is not kept.
            // CreateGHQStack makes its own choice of commander.
            result = PickRandomLeader(GHQLeaderRank, leaveOut, false, false, kind, false) != nullptr;
        },
        2, [&] { return TLogValues{UID, GetName()}; });
    return result;
}

bool TGroup::CanAttachToHQ(bool anyMerge) {
    // The merge history of the leader's unit must be empty unless anyMerge waives that. The other
    // conditions hold in both cases: a land stack not yet in the chain, command capacity left and
    // a commander of sufficient rank.
    bool result = false;
    UProfiler::GuardedCall(
        "TGroup.CanAttachToHQ",
        [&] {
            TSubUnit* leader = GetLeader();
            const TUnit* leaderUnit = GetLeaderUnit();
            TFaction* faction = GetFaction();
            if (!leader || !leaderUnit || !faction || GetKind() != LandKind) return;
            if (IsGHQStack() || IsHQStack()) return;
            if (faction->GetCommandCapacityLeft(true) <= 0) return;
            if (leader->GetLeaderRank() < HQLeaderRank) return;
            result = anyMerge || leaderUnit->MergeHistory.empty();
        },
        2, [&] { return TLogValues{UID, GetName()}; });
    return result;
}

// ---- Forming and dissolving ---------------------------------------------------------------------

bool TGroup::CreateGHQStack(int32_t entry, bool reuse) {
    bool result = false;
    UProfiler::GuardedCall(
        "TGroup.CreateGHQStack",
        [&] {
            if (!GetLeaderUnit()) return;
            TFaction* faction = GetFaction();
            std::string designation;
            // Gives up the first GHQ unit the stack holds before a new one is formed. The loop
            // ends right after Unmerge, so the index is not used again on a list that call may
            // have changed.
            for (int32_t u = 0; u < Count(); ++u) {
                TUnit* unit = GetUnit(u);
                if (!unit->IsGHQ()) continue;
                unit->Unmerge(false, false);
                unit->ClearGHQ();
                break;
            }
            const int32_t kind = GetKind();
            TUnit* ghqUnit = nullptr;
            TUnit* leaderUnit = nullptr;
            // Looks for the two halves of a GHQ, each the first match in stack order: a leaderless
            // unit with a GHQ element, and a unit without such an element whose leader has the
            // rank and fits the domain. It runs after the Unmerge above so that it sees the units
            // as they are now.
            for (int32_t u = 0; u < Count(); ++u) {
                TUnit* unit = GetUnit(u);
                const bool ghqElement = UnitHoldsFamily(unit, GHQFamily);
                TSubUnit* leader = unit->GetLeader();
                if (!ghqUnit && ghqElement && !leader && !unit->IsGHQ()) ghqUnit = unit;
                if (!leaderUnit && !ghqElement && leader && leader->GetLeaderRank() >= GHQLeaderRank &&
                    leader->IsLeaderForDomain(kind) && !unit->IsGHQ())
                    leaderUnit = unit;
            }
            // Whatever happens from here, the stack is recalculated and the
            // faction's free designations rebuilt at the end.
            struct TClosing {
                TGroup& Group;
                TFaction* Faction;
                ~TClosing() {
                    // The flag goes down before Update, so the recalculation does not run as if
                    // the GHQ were still being formed.
                    Group.FCreatingGHQ = false;
                    Group.Update(4);
                    if (Faction) Faction->CalcOutOfChainCommands();
                }
            } closing{*this, faction};
            if (!leaderUnit || !faction) return;
            FCreatingGHQ = true;
            bool reused = false;
            if (reuse && !ghqUnit) {
                for (int32_t u = 0; u < Count(); ++u) {
                    TUnit* unit = GetUnit(u);
                    if (!unit->IsGHQ()) continue;
                    ghqUnit = unit;
                    designation = unit->GHQName;
                    unit->Unmerge(false, false);
                    reused = true;
                    break;
                }
            }
            // Without a reused designation the stack has to pass the full test, and
            // CanBecomeGHQ(false) also turns down a stack that still holds a GHQ unit.
            if (!reused && (!faction->HasFreeGHQ(std::string()) || !CanBecomeGHQ(false))) return;
            if (USettings::rulCommandChain == 2) {
                if (!ghqUnit || !leaderUnit) {
                    UProfiler::WriteLog({"TGroup.CreateGHQStack", "Erroneous logic while creating the GHQ in group (1)",
                                         UID, GetName()},
                                        USettings::FullDebug ? 2 : 0);
                    return;
                }
                // Has to be copied before the merge, because leaderUnit must not be read once it
                // has been absorbed.
                ghqUnit->Activated = leaderUnit->Activated;
                ghqUnit->Merge(leaderUnit, true, true);
                leaderUnit = nullptr; // absorbed
            }
            if (!reused) {
                // A requested entry that is negative or no longer free is replaced by the free
                // designation nearest to the stack. When that search finds nothing either, the
                // result stays false.
                if (entry < 0 || !faction->FreeGHQs.Contains(entry, false))
                    entry = faction->FindNearestFreeGHQ(StartSubSpace, GetGHQNationTag());
                if (entry < 0) return;
                std::string tag, label;
                int32_t value = 0;
                if (const TFactionDef* def = faction->GetFactionDef())
                    def->GetGHQ(entry, tag, designation, label, value);
            }
            // Under rule 2 the merged GHQ unit carries the designation, otherwise the commander's
            // own unit does.
            TUnit* holder = USettings::rulCommandChain == 2 ? ghqUnit : leaderUnit;
            if (!holder) return;
            holder->Name = designation;
            // This is the name that FindParentGHQ compares with the HQName of other stacks, so
            // attached stacks find their GHQ through it.
            holder->GHQName = designation;
            SetName(designation);
            result = true;
        },
        2, [&] { return TLogValues{UID, GetName()}; });
    return result;
}

// Rule 2 made the GHQ by merging two units, so it is dissolved by unmerging them. Under the other
// rules the designation is just a mark on a unit, which is cleared before the stack is
// recalculated.
void TGroup::DissolveGHQ() {
    UProfiler::GuardedCall(
        "TGroup.DissolveGHQ",
        [&] {
            TUnit* ghqUnit = nullptr;
            for (int32_t u = 0; u < Count() && !ghqUnit; ++u) {
                TUnit* unit = GetUnit(u);
                // Rule 1 accepts any GHQ unit; the other rules need one that can be split again.
                if (unit->IsGHQ() && (USettings::rulCommandChain == 1 || unit->CanUnmerge())) ghqUnit = unit;
            }
            if (!ghqUnit) return;
            if (USettings::rulCommandChain == 2) {
                ghqUnit->Unmerge(false, true);
                return;
            }
            ghqUnit->ClearGHQ();
            // The first element takes over the unit's name; the count is tested because an empty
            // unit has no first element.
            if (ghqUnit->Count() > 0) ghqUnit->GetSubUnit(0)->Name = ghqUnit->Name;
            Update(4);
        },
        2, [&] { return TLogValues{UID, GetName()}; });
}

// Returns 0 when attached, 1 when the stack may not attach and 2 when there is no GHQ to attach
// to. The start value 3 remains only if the body ends before reaching one of these.
int32_t TGroup::CreateHQStack(TGroup* ghq, bool anyMerge, bool inRange) {
    int32_t result = 3;
    UProfiler::GuardedCall(
        "TGroup.CreateHQStack",
        [&] {
            if (!CanAttachToHQ(anyMerge)) {
                result = 1;
                return;
            }
            if (!ghq) {
                TFaction* faction = GetFaction();
                TSubUnit* leader = GetLeader();
                // Without a given GHQ the nearest one for the leader's nation is taken, and
                // inRange is handed on to that search.
                if (faction && leader) ghq = faction->FindNearestHQGroup(StartSubSpace, leader->GetNationTag(), inRange);
            }
            if (!ghq) {
                result = 2;
                return;
            }
            // Attaching means writing the name only; FindParentGHQ later turns it into
            // FParentGHQUID. The leader's unit cannot be null here, as CanAttachToHQ has just
            // checked it.
            GetLeaderUnit()->HQName = ghq->GetGHQDesignation();
            Update(4);
            if (!USettings::EditorMode) CalcName();
            result = 0;
        },
        3, [&] { return TLogValues{UID, GetName()}; });
    return result;
}

void TGroup::DetachFromGHQ() {
    UProfiler::GuardedCall(
        "TGroup.DetachFromGHQ",
        [&] {
            if (!IsHQStack()) return;
            // Fetched first, because the link may be gone after the Update below while the parent
            // still has to be told.
            TGroup* parent = GetParentGHQStack();
            if (TUnit* leaderUnit = GetLeaderUnit()) leaderUnit->HQName.clear();
            // The other led units are cleared too. FindParentGHQ moves a designation found on
            // another unit to the leader's unit, so one left behind would attach the stack again.
            for (int32_t u = 0; u < Count(); ++u)
                if (GetUnit(u)->GetLeader()) GetUnit(u)->HQName.clear();
            Update(4);
            // The parent keeps its own list of child UIDs, which would still name this stack until
            // rebuilt.
            if (parent) parent->RefreshChildHQList();
        },
        2, [&] { return TLogValues{UID, GetName()}; });
}

// ---- Links ----------------------------------------------------------------------------------------

void TGroup::FindParentGHQ(bool refresh) {
    // The link is rebuilt from the unit names on each call. It is reset first, so every early
    // return below leaves the stack unattached.
    FParentGHQUID = -1;
    TUnit* leaderUnit = GetLeaderUnit();
    TSubUnit* leader = GetLeader();
    if (!leaderUnit || !leader) return;
    // When command has passed to a unit without a designation, it inherits the one held by another
    // unit. All others are emptied and the last one found stays: with "A" on the second unit and
    // "B" on the fourth, the leader's unit ends up with "B".
    if (leaderUnit->HQName.empty()) {
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            if (unit == leaderUnit || unit->HQName.empty()) continue;
            leaderUnit->HQName = unit->HQName;
            unit->HQName.clear();
        }
    }
    if (leader->GetLeaderRank() < HQLeaderRank) {
        // The designation itself is erased, not just the link, so a later rise in rank does not
        // attach the stack again by itself.
        leaderUnit->HQName.clear();
        return;
    }
    if (leaderUnit->HQName.empty()) return;
    const TFaction* faction = GetFaction();
    if (!faction) return;
    // The search ends at the first stack in faction order that has a unit with the matching
    // GHQName.
    for (int32_t g = 0; g < faction->Count() && FParentGHQUID == -1; ++g) {
        TGroup* other = faction->Get(g);
        if (other == this) continue;
        for (int32_t u = 0; u < other->Count(); ++u)
            if (other->GetUnit(u)->GHQName == leaderUnit->HQName) {
                FParentGHQUID = other->UID;
                if (refresh) other->RefreshChildHQList();
                break;
            }
    }
}

// Collects the stacks whose FParentGHQUID points here, so the list is only as current as their
// last FindParentGHQ. It is emptied before the GHQ test, which leaves a stack that has lost its
// GHQ without children.
void TGroup::RefreshChildHQList() {
    FChildHQUIDs.clear();
    const TFaction* faction = GetFaction();
    if (!IsGHQStack() || !faction) return;
    for (int32_t g = 0; g < faction->Count(); ++g) {
        const TGroup* other = faction->Get(g);
        if (other != this && other->FParentGHQUID == UID) FChildHQUIDs.push_back(other->UID);
    }
}

std::vector<TGroup*> TGroup::GetChildHQList() const {
    std::vector<TGroup*> list;
    const TFaction* faction = GetFaction();
    if (!faction) return list;
    // UIDs the faction no longer finds are passed over, so the result can be shorter than
    // FChildHQUIDs.
    for (const int32_t uid : FChildHQUIDs)
        if (TGroup* child = faction->GetGroupByUID(uid, true)) list.push_back(child);
    return list;
}

// The list stays empty when the stack is no GHQ or stands in no valid region. It depends on
// position and on the leader's skill, so it has to be rebuilt after either changes.
void TGroup::RefreshGHQRangeRegions() {
    FGHQRangeRegions.Clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!IsGHQStack() || !defs || !defs->IsRegion(StartSubSpace)) return;
    defs->GetRegionsList(StartSubSpace, FGHQRangeRegions, GetGHQRange(true), true, nullptr);
}

// ---- Range and slots ----------------------------------------------------------------------------

int32_t TGroup::GetGHQRange(bool command) {
    if (!IsGHQStack()) return 0;
    TSubUnit* leader = GetGHQLeader();
    if (!leader) return 0;
    // The command flag chooses between two sets of settings, each with a minimum, a percentage of
    // strategic skill and a bonus.
    const int32_t least = command ? USettings::ldrGHQStackMinRange : USettings::ldrGHQStackActnMinRange;
    const int32_t coeff = command ? USettings::ldrGHQStackCoeffRange : USettings::ldrGHQStackActnCoeffRange;
    const int32_t bonus = command ? USettings::ldrGHQStackBonusRange : USettings::ldrGHQStackActnBonusRange;
    // In the default rounding mode halves go to the even number: skill 5 at 50 percent is 2.5,
    // rounded to 2, and a bonus of 1 makes 3.
    const int32_t scaled = int32_t(std::nearbyint(double(leader->GetStrategic()) * coeff / 100)) + bonus;
    // The cap is applied last, so a minimum set above 12 still gives 12.
    return std::min(GHQRangeCap, std::max(least, scaled));
}

int32_t TGroup::GetMaxHQSlots() {
    if (!IsGHQStack()) return 0;
    // The leader is worked out anew first, since skill and seniority below must be those of the
    // present commander.
    CalcLeader();
    TSubUnit* leader = GetLeader();
    if (!leader) return 0;
    // A strategic skill of 4 gives 3 + 4 * 200 / 100 = 11 slots, and a seniority of 2 or lower
    // raises that to 13.
    int32_t slots = BaseHQSlots + leader->GetStrategic() * HQSlotsPerStrategic / 100;
    if (leader->GetSeniority() <= SeniorSlotSeniority) slots += SeniorSlotBonus;
    return slots;
}

int32_t TGroup::GetFreeHQSlots() {
    // A change of commander can leave more children than slots. With 7 children on 5 slots the
    // answer is 0, not -2.
    return std::max(0, GetMaxHQSlots() - GetChildHQCount());
}

// ---- Stacks in reach ----------------------------------------------------------------------------

void TGroup::GetChildHQStackListInRadius(int32_t regionUID, std::vector<TGroup*>& list, bool clear, int32_t radius) {
    // A stack that is no GHQ returns before the list is cleared, so the caller's old entries
    // survive even with clear set.
    if (!IsGHQStack()) return;
    if (clear) list.clear();
    TFaction* faction = GetFaction();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!faction || !defs || !defs->IsRegion(regionUID)) return;
    TIntList regions;
    defs->GetRegionsList(regionUID, regions, radius, true, nullptr);
    for (int32_t r = 0; r < regions.Count(); ++r) {
        TRegion* record = faction->GetRegions().Fetch(regions.GetValue(r), true);
        if (!record) continue;
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* other = groups.Get(g);
            // Tests the link held by the other stack itself, not the FChildHQUIDs list, so it does
            // not depend on RefreshChildHQList.
            if (other->IsHQStack() && other->FParentGHQUID == UID) list.push_back(other);
        }
    }
}

int32_t TGroup::GetPowerWithChildHQs(int32_t radius) {
    int32_t power = GetPower();
    if (!IsGHQStack()) return power;
    std::vector<TGroup*> children;
    GetChildHQStackListInRadius(StartSubSpace, children, true, radius);
    for (TGroup* child : children) power += child->GetPower();
    return power;
}

bool TGroup::SharesGHQWith(TGroup* other) {
    // Both must be HQ stacks; comparing the UIDs alone would pair any two unattached stacks, as
    // both hold -1.
    return other && IsHQStack() && other->IsHQStack() && FParentGHQUID == other->FParentGHQUID;
}

bool TGroup::HasCommandLinkInRegion(int32_t regionUID) {
    TFaction* faction = GetFaction();
    TRegion* record = faction ? faction->GetRegions().Fetch(regionUID, true) : nullptr;
    if (!record) return false;
    const bool ghq = IsGHQStack();
    const TListGroups& groups = record->GetGroups();
    for (int32_t g = 0; g < groups.Count(); ++g) {
        TGroup* other = groups.Get(g);
        // GHQ stacks are not compared with each other: without parents both hold -1 and would pass
        // the first test below as if they shared a GHQ.
        if (other == this || other->IsPlainStack() || (ghq && other->IsGHQStack())) continue;
        // Three links count: the same parent, the other stack being the parent, and the other
        // stack being a child.
        if (other->FParentGHQUID == FParentGHQUID || other->UID == FParentGHQUID || other->FParentGHQUID == UID)
            return true;
    }
    return false;
}

std::string TGroup::GetHQName() {
    if (!IsHQStack()) return {};
    const TFactionDef* def = GetFactionDef();
    if (!def) return {};
    // A definition without HQ count names its HQ stacks with number 1.
    const int32_t count = std::max(1, def->HQStackBadNb);
    // A number already in the name is kept as long as it does not exceed the count, so a stack is
    // not renumbered each time.
    int32_t number = GetNumberInName();
    if (number == -1 || number > count) {
        const TGroup* parent = GetParentGHQStack();
        if (parent) {
            const auto found = std::find(parent->FChildHQUIDs.begin(), parent->FChildHQUIDs.end(), UID);
            // A stack its parent has not listed yet is treated as the first child.
            const int64_t position = found == parent->FChildHQUIDs.end() ? 0 : found - parent->FChildHQUIDs.begin();
            // Children get consecutive numbers that wrap at the count: parent UID 17, position 2
            // and count 10 give 19 % 10 + 1 = 10. The sum is made in 64 bits so that a large UID
            // cannot overflow.
            number = int32_t((int64_t(parent->UID) + position) % count) + 1;
        } else {
            number = UID % count + 1;
        }
    }
    return ULocalize::FormatLoc(def->HQStackBadge, {std::to_string(number)});
}

// ---- Synchronised moves and posture -------------------------------------------------------------

void TGroup::ApplySynchMoveToFollowers() {
    UProfiler::GuardedCall(
        "TGroup.ApplySynchMoveToFollowers",
        [&] {
            if (!HasSpecOrder(OrderSynchronisedMove)) return;
            // Under rule 2 only a GHQ leads, and only its own children follow. Under rule 1 the
            // followers are the stacks in the region with a lower leader rank. Other values set
            // neither limit.
            if (USettings::rulOpReserve == 2 && !IsGHQStack()) return;
            TRegion* record = pStartRegion();
            if (!record) return;
            const int32_t rank = GetLeaderRank();
            const TListGroups& groups = record->GetGroups();
            for (int32_t g = 0; g < groups.Count(); ++g) {
                TGroup* follower = groups.Get(g);
                if (follower == this) continue;
                if (USettings::rulOpReserve == 2 && follower->FParentGHQUID != UID) continue;
                if (USettings::rulOpReserve == 1 && follower->GetLeaderRank() >= rank) continue;
                if (follower->IsFixed(true, 0)) continue;
                // The guard is up while destination and path are written. Its former value is put
                // back afterwards, so a guard that was already set stays set.
                const bool guard = follower->GetPosGuard();
                follower->SetPosGuard(true);
                follower->EndGameSpace = UGameSim::MAINMAP;
                follower->SetDestPosX(DestPosX);
                follower->SetDestPosY(DestPosY);
                follower->SetEndSubSpace(EndSubSpace);
                // The follower takes this stack's route, not one of its own, which gives both the
                // same next region, as MoveGroups requires.
                follower->GetPathList().CopyFrom(FPath);
                follower->SetPosGuard(guard);
                // Stacks without combat units keep their own posture.
                if (follower->CountCombatUnits(false) > 0) follower->SetPosture(Posture);
                follower->SetSpecOrder(OrderSynchronisedMove, true, true);
                if (IsIntercepting()) {
                    follower->InterceptFactionUID = InterceptFactionUID;
                    follower->InterceptUnitUID = InterceptUnitUID;
                }
            }
        },
        2, [&] { return TLogValues{UID, GetName()}; });
}

void TGroup::MoveGroups() {
    UProfiler::GuardedCall(
        "THost.MoveGroups",
        [&] {
            if (!HasMoveOrder() || !HasSpecOrder(OrderSynchronisedMove)) return;
            if (USettings::rulOpReserve == 2 && !IsGHQStack() && !IsHQStack()) return;
            TRegion* record = pStartRegion();
            if (!record) return;
            // Only stacks heading for the same next region are timed together; the rest of their
            // routes may differ.
            const int32_t next = GetNextSubSpaceUID();
            std::vector<TGroup*> members;
            const TListGroups& groups = record->GetGroups();
            for (int32_t g = 0; g < groups.Count(); ++g) {
                TGroup* other = groups.Get(g);
                if (!other->HasMoveOrder() || other->GetNextSubSpaceUID() != next) continue;
                const bool synchronised = other->HasSpecOrder(OrderSynchronisedMove);
                // This stack, its parent and its children count whatever their special order.
                // Stacks under the same GHQ, and under rule 1 those with a leader of rank 2 or
                // higher, need the synchronised order themselves.
                const bool linked = other == this || other->UID == FParentGHQUID || other->FParentGHQUID == UID ||
                                    (SharesGHQWith(other) && synchronised) ||
                                    (USettings::rulOpReserve == 1 && other->GetLeaderRank() >= HQLeaderRank &&
                                     synchronised);
                if (linked) members.push_back(other);
            }
            std::vector<int32_t> costs;
            int32_t slowest = 0;
            for (TGroup* member : members) {
                // Costs are kept in the order of members, because the second loop pairs the two
                // lists by index.
                costs.push_back(member->GetPathCost(false, 1, nullptr));
                // Days a member already has to wait count towards its arrival, so the slowest is
                // not always the one with the longest path.
                slowest = std::max(slowest, costs.back() + member->SpecOrderDays);
            }
            if (slowest <= 0) return;
            for (size_t m = 0; m < members.size(); ++m) {
                TGroup* member = members[m];
                if (costs[m] + member->SpecOrderDays >= slowest) continue;
                member->SetSpecOrder(OrderWait, true, false);
                // Makes path and wait add up to the slowest total. Costs of 2 and 5 with waits of
                // 0 and 1 give a slowest of 6: the first stack waits 4 days, the second is left
                // alone. The days are written after the order, so they replace whatever
                // SetSpecOrder leaves there.
                member->SpecOrderDays = slowest - costs[m];
            }
        },
        2, [&] { return TLogValues{UID, GetName()}; });
}

void TGroup::PropagatePosture(int32_t radius, bool force) {
    if (!IsGHQStack()) return;
    std::vector<TGroup*> children;
    GetChildHQStackListInRadius(StartSubSpace, children, true, radius);
    // The offensive posture reaches only active children unless force is set; any other posture
    // goes to every child within the radius.
    for (TGroup* child : children)
        if (Posture != OffensivePosture || child->IsActive() || force) child->SetPosture(Posture);
}

// ---- Recalculation and command bonus ------------------------------------------------------------

void TGroup::UpdateChainOfCommand(int32_t& step) {
    // Twice in a row: the second pass reads what the first wrote (a GHQ
    // designation cleared, a stack detached, the links found again).
    for (int32_t pass = 0; pass < 2; ++pass) {
        // The step numbers go out through the reference, so the caller can tell how far the
        // recalculation got.
        step = 500;
        CalcGHQStackIndex();
        step = 510;
        if (TFaction* faction = GetFaction()) faction->CalcOutOfChainCommands();
        step = 520;
        RefreshGHQRangeRegions();
        step = 530;
        // No refresh of the parent's list is asked for here, so a parent learns of a new child
        // only when its own list is rebuilt.
        FindParentGHQ(false);
        step = 540;
        RefreshChildHQList();
        // While loading, the links are rebuilt but no designation is cleared and no stack
        // detached.
        if (Loading) continue;
        step = 550;
        if (IsGHQStack()) {
            TUnit* ghqUnit = GetGHQUnit();
            if (ghqUnit && !ghqUnit->IsValidGHQ()) ghqUnit->ClearGHQ();
        }
        step = 560;
        if (IsHQStack()) {
            const TUnit* hqUnit = GetHQUnit();
            if (hqUnit && !hqUnit->IsValidHQ()) DetachFromGHQ();
        }
    }
}

int32_t TGroup::GetGHQCommandBonus() {
    if (Loading || (!IsHQStack() && !IsGHQStack())) return 0;
    // A GHQ stack draws the bonus from itself, an attached stack from its parent.
    TGroup* ghq = IsGHQStack() ? this : GetParentGHQStack();
    if (!ghq) return 0;
    ghq->CalcLeader();
    TSubUnit* ghqLeader = ghq->GetGHQLeader();
    if (!ghqLeader) return 0;
    int32_t bonus = 0;
    // Rebuilt before the test because the GHQ's position or its leader's skill may have changed
    // since the last time.
    ghq->RefreshGHQRangeRegions();
    if (ghq->FGHQRangeRegions.Contains(StartSubSpace, false))
        bonus += ghqLeader->GetStrategic() + USettings::ldrGHQCommandModifier;
    TSubUnit* chief = ghq->GetChiefOfStaff();
    // The chief of staff's bonus is fixed once his skill reaches the set level and does not depend
    // on range. With a leader of skill 6 in range, a modifier of 1 and a chief's bonus of 2, the
    // sum so far is 9; out of range it is 2.
    if (chief && chief->GetStrategic() >= USettings::ldrCommandGHQBonusCoSLvl)
        bonus += USettings::ldrCommandGHQBonusCoSVal;
    bonus += ghq->GetAbiCommandBonus(true, StartSubSpace);
    return bonus;
}
