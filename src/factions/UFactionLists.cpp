// The unit and stack lists the windows show, filtered and sorted, and the
// removal of single elements.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cctype>

namespace {

// Names sort ascending by their first three characters: the key falls as
// they grow.
constexpr int32_t NameKeyBase = 16776705;

// Packs the first three bytes into one number. The text is taken by value because short names are
// padded with blanks so that the third byte exists.
int32_t NameKey(std::string text) {
    while (text.size() < 3) text += ' ';
    // Going through unsigned char keeps bytes above 127 positive; as negative numbers they would
    // sort out of place.
    const auto c = [&](size_t i) { return int32_t(static_cast<unsigned char>(text[i])); };
    // "Abc" gives 16776705 - 4284864 = 12491841 and "Abd" one less, so a descending sort puts
    // "Abc" first. Three bytes of 255 give exactly 0, so the key is never negative. Names with the
    // same first three bytes get the same key.
    return NameKeyBase - (c(0) * 65535 + c(1) * 255 + c(2));
}

// A name that starts with a digit from 1 to 9 not followed by a digit gets
// two zeros in front, so that "7th" comes before "10th".
std::string WithNumberPadding(std::string text) {
    // "7th" becomes "007th" while "10th" stays, and the three bytes NameKey reads are then "007"
    // against "10t".
    if (text.size() >= 2 && text[0] >= '1' && text[0] <= '9' && !std::isdigit(static_cast<unsigned char>(text[1])))
        text = "00" + text;
    return text;
}

// The name a unit is sorted by: its leader's model name or its own, without
// the leading "von", "Lord" and "Sir" titles' length.
std::string UnitSortName(TUnit& unit) {
    const TSubUnit* leader = unit.GetLeader();
    const TModel* model = leader ? leader->GetModel() : nullptr;
    std::string text = model ? model->Name : unit.GetName();
    if (ZUProcUtils::UpperAsciiText(text).find("VON") != std::string::npos) text = text.size() > 4 ? text.substr(4) : "";
    if (ZUProcUtils::UpperAsciiText(text).find("LORD") != std::string::npos) text = text.size() > 5 ? text.substr(5) : "";
    if (ZUProcUtils::UpperAsciiText(text).find("SIR") != std::string::npos) text = text.size() > 4 ? text.substr(4) : "";
    while (text.size() < 3) text += ' ';
    // The blanks added above matter here: a bare "7" is by now long enough to be padded with
    // zeros.
    return WithNumberPadding(text);
}

// An element without a model gets -1, which is in none of the family lists used by the filters.
int32_t FamilyOf(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    return model ? model->Family : -1;
}

int32_t CountOfFamilies(const TUnit& unit, std::initializer_list<int32_t> families) {
    int32_t n = 0;
    for (int32_t i = 0; i < unit.Count(); ++i)
        if (std::find(families.begin(), families.end(), FamilyOf(*unit.Get(i))) != families.end()) ++n;
    return n;
}

// The one family all elements share: 0 for a lone leader, 199 for mixed.
int32_t SingleFamily(const TUnit& unit) {
    // Neither 0 nor 199 is among the codes KeepUnit compares with this result, so lone leaders,
    // empty units and mixed units fail those filters.
    if (unit.IsLoneLeader()) return 0;
    if (unit.Count() == 0) return 199;
    const int32_t family = FamilyOf(*unit.Get(0));
    for (int32_t i = 1; i < unit.Count(); ++i)
        if (FamilyOf(*unit.Get(i)) != family) return 199;
    return family;
}

// A strict majority: four or five elements both need three matches, since the half is rounded
// down. An empty unit never passes.
bool MoreThanHalf(const TUnit& unit, std::initializer_list<int32_t> families) {
    return CountOfFamilies(unit, families) > unit.Count() / 2;
}

// Decides whether a unit passes the window's filter code. An unknown code keeps every unit, so a
// new code has no effect until it gets a case here.
bool KeepUnit(TUnit& unit, int32_t filter) {
    // Only the leader codes look for the leader: it means a walk over the
    // unit's elements.
    switch (filter) {
    case 0: {
        const TSubUnit* leader = unit.GetLeader();
        return leader && leader->IsLandLeader();
    }
    case 198: {
        const TSubUnit* leader = unit.GetLeader();
        return leader && leader->IsNavalLeader();
    }
    case 11:
        // What code 11 looks for depends on the command chain rule: elements of family 11 under
        // rule 2, a leader of rank 3 under rule 1. Under any other rule it filters nothing.
        if (USettings::rulCommandChain == 2) return unit.CountSubUnitsOfFamily(11) > 0;
        if (USettings::rulCommandChain == 1) return unit.GetLeaderRank() == 3;
        return true;
    case 12: return unit.IsDivision();
    case 23: return MoreThanHalf(unit, {23});
    case 42: return MoreThanHalf(unit, {42});
    case 31: return unit.GetSubType() == 1;
    case 91: return unit.GetSubType() == 6;
    case 33: case 34: case 62: case 63: case 64: case 72: case 73: case 74: case 75: case 76:
        // These codes need every element to be of the family; a single different one makes
        // SingleFamily answer 199.
        return SingleFamily(unit) == filter;
    case 52: return MoreThanHalf(unit, {52, 54, 55});
    case 53: return MoreThanHalf(unit, {53, 56, 57, 66});
    case 61: return MoreThanHalf(unit, {62, 63, 64});
    case 93: return MoreThanHalf(unit, {93, 97});
    case 94: return MoreThanHalf(unit, {94, 99});
    case 95: return MoreThanHalf(unit, {95, 100});
    // One matching element is enough here, unlike the majority asked for by the neighbouring
    // codes.
    case 92: return CountOfFamilies(unit, {92, 96, 98}) > 0;
    default: return true;
    }
}

// The key of a unit by sort mode; false when the unit is left out.
bool UnitKey(TUnit& unit, const TRegion& record, int32_t sortMode, int32_t& key) {
    // Larger keys are listed first, because SortByKey sorts downwards. Modes 0 to 8 and 14 are
    // settled in the first switch, and modes 9 to 13 fall through to the leader values.
    int32_t total = 0;
    switch (sortMode) {
    case 0:
        if (unit.Count() == 0) return false;
        // Units of one region share the name key, so adding the first element's rank lists higher
        // ranks first within the region.
        key = unit.Get(0)->GetLeaderRank() + NameKey(record.GetName());
        return true;
    case 1: key = NameKey(UnitSortName(unit)); return true;
    case 2: key = unit.Count(); return true;
    case 3:
        for (int32_t i = 0; i < unit.Count(); ++i) total += unit.Get(i)->Hits;
        key = total;
        return true;
    case 4: key = unit.GetSubType(); return true;
    case 5: key = unit.GetPower(); return true;
    case 6: key = unit.Count() > 0 ? unit.Get(0)->GetExperienceLevel() : 0; return true;
    case 7:
        for (int32_t i = 0; i < unit.Count(); ++i) total += unit.Get(i)->Supply;
        key = total;
        return true;
    case 8:
        for (int32_t i = 0; i < unit.Count(); ++i) total += unit.Get(i)->Ammo;
        key = total;
        return true;
    case 14: key = unit.GetAverageCohesion(); return true;
    default: break;
    }
    // The leader values read the first element.
    TSubUnit* first = unit.Count() > 0 ? unit.Get(0) : nullptr;
    switch (sortMode) {
    // One rank outweighs 255 steps of seniority, and a lower seniority number gives a higher key.
    // Rank 2 with seniority 7 gives 603, rank 1 with seniority 1 gives 354.
    case 9: key = first ? first->GetLeaderRank() * 255 - first->GetSeniority() + 100 : 0; return true;
    case 10: key = first ? first->GetStrategic() : 0; return true;
    case 11: key = first ? first->GetOffensive() : 0; return true;
    case 12: key = first ? first->GetDefensive() : 0; return true;
    // The factor lifts units with a leader: assault 3 with one counts 300 and stands before
    // assault 20 without.
    case 13: key = first ? first->GetAssault(true) * (unit.HasLeader() ? 100 : 1) : 0; return true;
    default: return false;
    }
}

template <typename T>
void SortByKey(std::vector<std::pair<int32_t, T*>>& keyed, std::vector<T*>& out) {
    // Equal keys are ordered by the higher UID, so the list does not depend on the order in which
    // the map was walked. The result is appended to out, which the callers have emptied
    // beforehand.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->UID > b.second->UID;
    });
    for (const auto& entry : keyed) out.push_back(entry.second);
}

bool KeepGroup(TGroup& group, int32_t filter) {
    switch (filter) {
    // These five codes judge the stack as a whole and return at once; the remaining ones need the
    // walk over the units below.
    case 507: return group.GetBaseStackCmdPenalty() >= 5;
    case 503: return group.GetSupplyPercent(0) <= 30 && !group.IsLeadersOnly();
    case 504: return group.GetSupplyPercent(1) <= 30 && !group.IsLeadersOnly();
    case 505: return group.GetAverageHitsPercent(false) <= 30;
    case 506: return group.GetCohesionPercent() <= 30;
    default: break;
    }
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit& unit = *group.GetUnit(u);
        switch (filter) {
        case 501:
        case 502:
            // One unit of the wanted kind keeps the stack. Lone leaders are passed over, so a
            // stack made up only of them fails both codes.
            if (!unit.IsLoneLeader() && unit.GetKind() == (filter == 501 ? 0 : 2)) return true;
            break;
        case 508:
            if (unit.Fixed == 0) return true;
            break;
        case 509:
            if (unit.Fixed != 0) return true;
            break;
        default: return true;
        }
    }
    // Reached when no unit matched or the stack is empty. The four unit codes then reject it,
    // while any other code keeps even an empty stack.
    return filter != 501 && filter != 502 && filter != 508 && filter != 509;
}

} // namespace

void TFaction::FillUnitsList(int32_t sortMode, int32_t filter) {
    // Emptied before the mode is checked, so an unknown sort mode leaves an empty list and not the
    // previous one.
    FUnitsList.clear();
    if (sortMode < 0 || sortMode > 14) return;
    std::vector<std::pair<int32_t, TUnit*>> units;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TRegion& record = *FRegions->Get(r);
        const TListGroups& groups = record.GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g)
            for (int32_t u = 0; u < groups.Get(g)->Count(); ++u) {
                // Units come from the faction's region records and not from its own group list,
                // because the region's name is needed for sort mode 0.
                TUnit* unit = groups.Get(g)->GetUnit(u);
                int32_t key = 0;
                if (KeepUnit(*unit, filter) && UnitKey(*unit, record, sortMode, key)) units.emplace_back(key, unit);
            }
    }
    SortByKey(units, FUnitsList);
}

void TFaction::FillGroupsList(int32_t sortMode, int32_t filter) {
    FGroupsList.clear();
    // Mode 6 has no meaning for stacks and gives an empty list. Mode 7 is the one that reaches the
    // last branch of the key below, the cohesion percentage.
    if (sortMode != 0 && sortMode != 1 && sortMode != 2 && sortMode != 3 && sortMode != 4 && sortMode != 5 &&
        sortMode != 7 && sortMode != 8)
        return;
    std::vector<std::pair<int32_t, TGroup*>> stacks;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TRegion& record = *FRegions->Get(r);
        const TListGroups& groups = record.GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g) {
            TGroup* group = groups.Get(g);
            if (!KeepGroup(*group, filter)) continue;
            if (sortMode == 0 && group->Count() == 0) continue;
            std::string name = group->GetName();
            while (name.size() < 3) name += ' ';
            const int32_t key = sortMode == 0   ? NameKey(record.GetName())
                                : sortMode == 1 ? NameKey(WithNumberPadding(name))
                                : sortMode == 2 ? group->Count()
                                : sortMode == 3 ? group->GetAverageHitsPercent(false)
                                : sortMode == 4 ? group->GetPower()
                                : sortMode == 5 ? group->GetSupplyPercent(0)
                                : sortMode == 8 ? group->GetBaseStackCmdPenalty()
                                                : group->GetCohesionPercent();
            stacks.emplace_back(key, group);
        }
    }
    SortByKey(stacks, FGroupsList);
}

// Returns KillGroup's answer when the removal empties the whole stack, and false in every other
// case, including a null element or one without unit or stack. After a true result the caller must
// no longer use the stack.
bool TFaction::RemoveSubUnit(TSubUnit* element) {
    if (!element) return false;
    TUnit* unit = element->GetUnit();
    TGroup* group = element->GetGroup();
    if (!unit || !group) return false;
    // Read now because the stack may be gone by the time the region's update is requested.
    const int32_t region = group->StartSubSpace;
    // A leader leaving a combined unit first gives back the units merged
    // into it; the element may then stand in another unit.
    if (element->IsLeader() && unit->Count() > 1) {
        while (unit->CanUnmerge()) {
            const int32_t entries = unit->GetMergeCount();
            unit->Unmerge(false, true);
            unit->CheckLeaderConsistency();
            unit->UpdateMergeHistory();
            // Stops when an unmerge did not shorten the merge list; without this the loop could
            // run forever while CanUnmerge stays true.
            if (unit->GetMergeCount() >= entries) break;
        }
        unit = element->GetUnit();
        group = element->GetGroup();
        if (!unit || !group) return false;
    }
    const int32_t index = unit->IndexOfSubUnit(element);
    if (index >= 0) unit->Delete(index);
    // Emptied containers are cleared from the inside out: first the unit, then the stack. A stack
    // that still has units is updated further down.
    if (unit->Count() == 0) {
        group->DeleteUnit(unit, false);
        if (group->Count() == 0) {
            const bool killed = KillGroup(group, true);
            URegionCommon::RequestUpdate(region, 16);
            return killed;
        }
    }
    group->Update(4);
    URegionCommon::RequestUpdate(region, 16);
    return false;
}
