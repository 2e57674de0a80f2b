// Values that scenario and event scripts set on a faction and the rules
// read later: the automatic raising lists, revolter, uprising and
// scorched-earth settings, obsolete model and structure generations, the
// upgrade test of a unit's obsolete elements, and the stacks near a region.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace UFactionScriptSets {

// Family slots of the upgrade count (0 to 200).
constexpr int32_t UpgradeFamilySlots = 201;

// Puts a bar between the numbers and none at the ends: 3, -1 and 20 become "3|-1|20". The position
// of a number is its sole identity, so the order of the arguments is part of the format.
std::string JoinFields(std::initializer_list<int32_t> values) {
    std::string text;
    for (int32_t v : values) {
        if (!text.empty()) text += '|';
        text += std::to_string(v);
    }
    return text;
}

// Compares whole fields, so "A" is not found in "A1|B2", as a plain text search would find it.
// Fields are numbered from 1, and an empty tag is never found.
bool HasField(const std::string& list, const std::string& tag) {
    if (tag.empty()) return false;
    const int32_t count = ZUProcUtils::CountFields(list, '|');
    for (int32_t n = 1; n <= count; ++n)
        if (ZUProcUtils::GetField(list, n, '|', 0) == tag) return true;
    return false;
}

void AddField(std::string& list, const std::string& tag) {
    if (tag.empty() || HasField(list, tag)) return;
    // A list that already ends in a bar gets no second one, which would create an empty field.
    if (!list.empty() && list.back() != '|') list += '|';
    list += tag;
}

} // namespace UFactionScriptSets

// ---- Automatic raising ------------------------------------------------------------------------

int32_t TFaction::GetAutoRaiseMax(int32_t unitDefUID) const { return AutoRaiseMax.GetValue(unitDefUID); }

// AutoRaiseDismiss runs parallel to AutoRaiseMax by index but may be shorter; a missing entry
// reads as 0.
int32_t TFaction::GetAutoRaiseDismiss(int32_t unitDefUID) const {
    const int32_t index = AutoRaiseMax.IndexOfKey(unitDefUID);
    return index >= 0 && index < AutoRaiseDismiss.Count() ? AutoRaiseDismiss.GetValue(index) : 0;
}

void TFaction::SetAutoRaise(int32_t unitDefUID, int32_t maximum, int32_t dismiss) {
    const int32_t index = AutoRaiseMax.IndexOfKey(unitDefUID);
    if (index < 0) {
        // The new key must land at the end, because its dismiss value is appended at the matching
        // index. The loop below pads a shorter list first: with 3 old units and 1 dismiss value,
        // two zeros are added and the new value lands at index 3.
        AutoRaiseMax.Add(unitDefUID, maximum);
        while (AutoRaiseDismiss.Count() < AutoRaiseMax.GetCount() - 1) AutoRaiseDismiss.AddValue(0);
        AutoRaiseDismiss.AddValue(dismiss);
        return;
    }
    // Here the padding has to reach the index itself, since SetValue needs an existing entry.
    AutoRaiseMax.Values.SetValue(index, maximum);
    while (AutoRaiseDismiss.Count() <= index) AutoRaiseDismiss.AddValue(0);
    AutoRaiseDismiss.SetValue(index, dismiss);
}

// Adds to the stored values, whereas SetAutoRaise replaces them. For a unit not yet listed the
// changes become the starting values.
void TFaction::ChangeAutoRaise(int32_t unitDefUID, int32_t maximumChange, int32_t dismissChange) {
    const int32_t index = AutoRaiseMax.IndexOfKey(unitDefUID);
    if (index < 0) {
        SetAutoRaise(unitDefUID, maximumChange, dismissChange);
        return;
    }
    const int32_t maximum = AutoRaiseMax.Values.GetValue(index) + maximumChange;
    // Below 0 the unit leaves the list, while 0 keeps its entry: from a maximum of 2, a change of
    // -3 removes it and -2 leaves it at 0.
    if (maximum < 0) {
        AutoRaiseMax.Delete(index);
        // The same index has to go from both lists, or the dismiss values of all later units would
        // slide to the wrong unit.
        if (index < AutoRaiseDismiss.Count()) AutoRaiseDismiss.Delete(index);
        return;
    }
    SetAutoRaise(unitDefUID, maximum, GetAutoRaiseDismiss(unitDefUID) + dismissChange);
}

// ---- Revolters, uprisings and scorched earth -------------------------------------------------

void TFaction::SetRevoltersInfos(int32_t revolterUID, int32_t cityRaiseChance, int32_t dismissChance,
                                 int32_t convertChance) {
    // GetRevoltersInfos reads these fields by number, so a change of order has to be made in both
    // methods.
    RevoltersInfos = UFactionScriptSets::JoinFields({revolterUID, cityRaiseChance, dismissChance, convertChance});
}

void TFaction::GetRevoltersInfos(int32_t& revolterUID, int32_t& cityRaiseChance, int32_t& dismissChance,
                                 int32_t& convertChance) const {
    // A faction for which nothing was set reports revolter -1 and chances of 0. The same defaults
    // are passed to the field reads below.
    if (RevoltersInfos.empty()) {
        revolterUID = -1;
        cityRaiseChance = dismissChance = convertChance = 0;
        return;
    }
    revolterUID = ZUProcUtils::GetIntField(RevoltersInfos, 1, '|', -1, 0);
    cityRaiseChance = ZUProcUtils::GetIntField(RevoltersInfos, 2, '|', 0, 0);
    dismissChance = ZUProcUtils::GetIntField(RevoltersInfos, 3, '|', 0, 0);
    convertChance = ZUProcUtils::GetIntField(RevoltersInfos, 4, '|', 0, 0);
}

void TFaction::SetUprisingInfos(int32_t cityUnit, int32_t wildUnit, int32_t otherUnit, int32_t factionDefIndex,
                                int32_t popPerUnit) {
    // The third unit fills fields 3 to 8, which puts the faction definition index in field 9 and
    // the population per unit in field 10. Six fixed texts follow as fields 11 to 16.
    UprisingInfos = UFactionScriptSets::JoinFields({cityUnit, wildUnit, otherUnit, otherUnit, otherUnit, otherUnit,
                                                    otherUnit, otherUnit, factionDefIndex, popPerUnit}) +
                    "|PH1|PH2|PH3|PH4|PH5|PH6";
}

void TFaction::SetScorchEarthInfos(int32_t supplyLossPercent, int32_t pillageChance, int32_t depotBurnChance,
                                   int32_t fortBurnChance, int32_t villageBurnChance) {
    // Five numbers in fields 1 to 5, followed by four fixed texts in fields 6 to 9.
    ScorchEarthInfos = UFactionScriptSets::JoinFields(
                           {supplyLossPercent, pillageChance, depotBurnChance, fortBurnChance, villageBurnChance}) +
                       "|Scorched1|Scorched2|Scorched3|Scorched4";
}

// ---- Obsolete generations and upgrades ---------------------------------------------------------

void TFaction::AddObsoleteModelGen(const std::string& generation) {
    // Adding a generation twice has no further effect, so a script may repeat the call.
    UFactionScriptSets::AddField(ObsoleteModelGens, generation);
}

void TFaction::AddObsoleteStrucGen(const std::string& generation) {
    UFactionScriptSets::AddField(ObsoleteStrucGens, generation);
}

bool TFaction::IsObsoleteModelGen(const std::string& generation) const {
    return UFactionScriptSets::HasField(ObsoleteModelGens, generation);
}

bool TFaction::IsObsoleteStrucGen(const std::string& generation) const {
    return UFactionScriptSets::HasField(ObsoleteStrucGens, generation);
}

// Counts the elements that have a later model, by family, and compares each count with the
// replacements at hand. All families must pass; a unit with nothing to upgrade gives false.
bool TFaction::CanUpgradeUnitElements(const TUnit& unit) const {
    std::array<int32_t, UFactionScriptSets::UpgradeFamilySlots> counts{};
    std::array<std::string, UFactionScriptSets::UpgradeFamilySlots> tags;
    bool any = false;
    for (int32_t i = 0; i < unit.Count(); ++i) {
        const TSubUnit* element = unit.Get(i);
        const TModel* model = element->GetModel();
        if (!model) continue;
        const TModel* latest = GetLatestModel(model);
        // An element without a later model, or already at the latest one, needs no replacement and
        // does not count.
        if (!latest || latest == model) continue;
        any = true;
        // The flag is set before this test, so an outdated element of a family outside 0 to 200
        // makes the unit upgradable without asking for replacements.
        if (model->Family < 0 || model->Family >= UFactionScriptSets::UpgradeFamilySlots) continue;
        ++counts[size_t(model->Family)];
        // The tag is overwritten by each further element, so the last one decides whose
        // replacements are counted for the whole family.
        tags[size_t(model->Family)] = element->GetNationTag();
    }
    if (!any) return false;
    for (int32_t family = 0; family < UFactionScriptSets::UpgradeFamilySlots; ++family) {
        const int32_t count = counts[size_t(family)];
        // Replacements must exceed the count, not just match it: 3 outdated elements of a family
        // need at least 4.
        if (count > 0 && count >= GetRemplNumber(tags[size_t(family)], family, true)) return false;
    }
    return true;
}

// ---- Stacks near a region and relationships by tag -------------------------------------------

void TFaction::GetGroupsNear(std::vector<TGroup*>& list, int32_t centreUID, int32_t steps, int32_t kind,
                             bool clear) const {
    // With clear false the stacks are appended, so a caller can gather around several centres; a
    // stack near two of them is then listed twice.
    if (clear) list.clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // An invalid centre leaves the list as it is after the optional clearing.
    if (!defs || !defs->IsRegion(centreUID)) return;
    TIntList regions;
    defs->GetRegionsList(centreUID, regions, steps, true, nullptr);
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const TRegion* record = FRegions->Find(regions.GetValue(r));
        if (!record) continue;
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* group = groups.Get(g);
            // A kind of -1 accepts every kind. Groups of other factions in the same region are
            // passed over.
            if (group->GetFaction() == this && (kind == -1 || group->GetKind() == kind)) list.push_back(group);
        }
    }
}

// The last three parameters stand in the reverse order of those in GetGroupsNear. As bool and
// int32_t convert silently, a mixed-up call would still compile.
void TFaction::GetStacksNearRegion(std::vector<TGroup*>& list, int32_t regionUID, bool clear, int32_t kind,
                                   int32_t steps) const {
    if (clear) list.clear();
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    if (!commons) return;
    // Marks where the caller's own entries end. With 4 entries before and 3 added, the filter
    // below tests just the last 3 and leaves the first 4 alone, whoever owns them.
    const size_t first = list.size();
    // Clearing was settled above, so false is passed here; the mark in first holds good just as
    // long as the earlier entries stay in place.
    commons->GetStacksNearRegion(list, regionUID, false, kind, steps);
    list.erase(std::remove_if(list.begin() + std::ptrdiff_t(first), list.end(),
                              [this](TGroup* group) { return group->GetFaction() != this; }),
               list.end());
}

// A missing faction list and an unknown tag both give RelUnset, so a script can name a faction
// that is not in the game.
int32_t TFaction::GetRelationshipByTag(const std::string& tag, bool check) const {
    const TFaction* other = Factions ? Factions->GetFactionByFactionTag(tag, false) : nullptr;
    return other ? GetRelationship(other, check) : RelUnset;
}
