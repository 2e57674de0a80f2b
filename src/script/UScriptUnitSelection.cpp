// The keywords that choose stacks, units and elements (by UID, bound script
// name, area, size, unique name or filter) and that take units and elements
// out of play. A removal clears every selection reference to what it frees.
#include "script/UScriptEngine.h"

#include "core/UFileParser.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>

namespace UScriptUnitSelection {

// The UID a parameter gives: itself when an integer, else the first value
// bound to it (-1 unbound).
int32_t UIDOf(const TScriptEngine& engine, const std::string& param) {
    // Trimmed first, so that " 12 " is seen as an integer and a bound name is looked up without
    // its surrounding spaces.
    const std::string text = ZUProcUtils::Trim(param);
    if (ZUProcUtils::IsNumeric(text)) return ZUProcUtils::SafeStrToInt(text, true, -1);
    return engine.GetBindingUID(text);
}

const TArea* AreaOf(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    // A UID of -1, which is what the callers use for text that is no number, fails the range test
    // and so ends as an unknown area.
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// The option's first value (slot 2 of the option words); empty when none.
std::string FirstValue(TScriptEngine& engine, const std::string& option) {
    // An absent option must not go on to the read below, because OptionWords would still hold the
    // words of whatever option was split before.
    if (option.empty()) return {};
    engine.SplitOptionWords(option);
    // Returned as a copy, so the value outlives the next split of the shared words.
    // SelMostNumGroup reads two options in a row and depends on it.
    return engine.OptionWords[2];
}

// Every value of the option (slots 2 onwards, up to the first empty one).
std::vector<std::string> Values(TScriptEngine& engine, const std::string& option) {
    std::vector<std::string> values;
    if (option.empty()) return values;
    engine.SplitOptionWords(option);
    // The size test bounds the walk when every slot is in use and no empty one marks the end.
    for (size_t i = 2; i < engine.OptionWords.size() && !engine.OptionWords[i].empty(); ++i)
        values.push_back(engine.OptionWords[i]);
    return values;
}

// The text is taken by value because the substitution rewrites it in place. Aliases are replaced
// before the conversion, so an alias that stands for a number gives that number.
int32_t AliasInt(std::string text) {
    TFileParser::SubstituteAliases(text, UFileParser::AliasMarker);
    return ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(text), true, 0);
}

std::string RegionName(TGroup* group) {
    TRegion* record = group ? group->pStartRegion() : nullptr;
    return record ? record->GetName() : std::string();
}

// Logs an exception of a removal on the main log as the keyword's line.
template <typename TBody> void Guarded(const char* keyword, TBody body) {
    // What the body did before it threw is not undone; the command simply goes on after the guard.
    // Exceptions not derived from std::exception pass through.
    try {
        body();
    } catch (const std::exception& e) {
        UProfiler::WriteLog({keyword, e.what()}, USettings::FullDebug ? 2 : 0);
    }
}

} // namespace UScriptUnitSelection

void TScriptEngine::SelectUnitWithContext(TUnit* unit) {
    SelectedUnit = unit;
    SelectedGroup = unit ? unit->GetParentGroup() : nullptr;
    // A unit without a stack, or a null unit, leaves the selected faction as it was, while the
    // stack and the region are cleared.
    SelectedFaction = SelectedGroup ? SelectedGroup->GetFaction() : SelectedFaction;
    SetSelectedRegion(SelectedGroup ? SelectedGroup->pStartRegion() : nullptr);
    // The region is added to the list, not put in place of it, so callers that want this region
    // alone clear the list themselves.
    if (unit) SelectedRegions.AddValue(unit->SubSpace);
}

// The three arguments give how much is going: a stack with everything in it, a unit with its
// elements, or one element; null means not concerned. The selected unit and elements are followed
// to their unit and stack, so call this while those still exist. The arguments themselves are
// compared by address and not followed.
void TScriptEngine::ForgetFreed(const TGroup* group, const TUnit* unit, const TSubUnit* element) {
    const auto gone = [&](const TSubUnit* s) {
        // The order of the tests matters. With an element as the only argument, the rest is cut
        // short and s is not dereferenced, which allows the call after that element has been
        // freed.
        return s && (s == element || (unit && s->GetUnit() == unit) || (group && s->GetGroup() == group));
    };
    if (group && (SelectedGroup == group)) SelectedGroup = nullptr;
    // The headquarters stack is a reference of its own and may be the freed stack even when
    // another one is selected.
    if (group && HQStack == group) HQStack = nullptr;
    // A selected unit goes with its stack as well: when only the stack is given, the unit inside
    // it would otherwise stay selected after it is freed.
    if (SelectedUnit && (SelectedUnit == unit || (group && SelectedUnit->GetParentGroup() == group)))
        SelectedUnit = nullptr;
    if (gone(SelectedSubUnit)) SelectedSubUnit = nullptr;
    // Every element of the freed stack or unit leaves the list at once, so RemoveSubUnits may find
    // its list shorter by more than one after a single removal.
    std::erase_if(SelectedSubUnits, gone);
}

int32_t TScriptEngine::SelectGroup(const std::vector<std::string>& params) {
    if (!SelectedFaction) {
        AddReportLine({"=> SelectGroups, at least one faction must be selected"});
        return 1;
    }
    int32_t errors = 0, uid = -1;
    for (const std::string& param : params) {
        // Each parameter replaces the result of the one before. With "12" and "15" the stack of
        // UID 15 is what counts, and the selection is null if that one is missing, even when 12
        // was found.
        uid = UScriptUnitSelection::UIDOf(*this, param);
        SelectedGroup = SelectedFaction->GetGroupByUID(uid, true);
    }
    // Without parameters the loop does not run and this tests the stack selected earlier. The
    // missing parameter is counted further down, so an empty line with no stack selected gives two
    // errors.
    if (SelectedGroup) {
        AddReportLine({"SelectGroups, 1 Group selected:", SelectedGroup->GetName()});
    } else {
        AddReportLine({"=> SelectGroups, no groups selected, criteria: ", uid});
        ++errors;
    }
    if (params.empty()) {
        AddReportLine({"=> SelectGroups, no valid parameter"});
        ++errors;
    }
    return errors;
}

int32_t TScriptEngine::SelectUnit(const std::vector<std::string>& params) {
    // Units are looked up inside the selected stack, so a stack has to be chosen first, with
    // SelectGroup for example.
    if (!SelectedGroup) {
        AddReportLine({"=> SelectUnits, at least one group must be selected"});
        return 1;
    }
    int32_t errors = 0, uid = -1;
    for (const std::string& param : params) {
        uid = UScriptUnitSelection::UIDOf(*this, param);
        // As with stacks, the last parameter decides, and a UID that is missing from the stack
        // clears the unit found by an earlier one.
        SelectedUnit = SelectedGroup->GetUnitByUID(uid, true);
    }
    if (SelectedUnit) {
        AddReportLine({"SelectUnits, 1 Unit selected:", SelectedUnit->GetName()});
    } else {
        AddReportLine({"=> SelectUnits, no units selected, criteria: ", uid});
        ++errors;
    }
    if (params.empty()) {
        AddReportLine({"=> SelectUnits, no valid parameter"});
        ++errors;
    }
    return errors;
}

int32_t TScriptEngine::SelUnitsInArea(const std::vector<std::string>& params) {
    using namespace UScriptUnitSelection;
    if (!SelectedFaction) {
        AddReportLine({"=> SelectUnitInArea, at least one faction must be selected"});
        return 1;
    }
    if (params.size() != 3) {
        AddReportLine({"=> SelectUnitInArea, erroneous number of params", int32_t(params.size()),
                       "Syntax: SelUnitsInArea AreaUID [; SubTypeUID][; HomeAreaUID]"});
        return 1;
    }
    const std::string first = ZUProcUtils::Trim(params[0]);
    // The area has to arrive as a number; neither bound names nor aliases are resolved here. Any
    // other text becomes -1 and is refused along with negative numbers.
    const int32_t areaUID = ZUProcUtils::IsNumeric(first) ? ZUProcUtils::SafeStrToInt(first, true, -1) : -1;
    if (areaUID < 0) {
        AddReportLine({"=> SelectUnitInArea, First parameter must be an area UID"});
        return 1;
    }
    // With FullDebug on, the command stops here and counts an error; otherwise it goes on and
    // makes its selection.
    if (USettings::FullDebug) {
        AddReportLine({"=> SelectUnitInArea, This command is deprecated, use PickUnit"});
        return 1;
    }
    // -1 takes units of every sub-type, as the filter in the loop below shows. Text that is no
    // number becomes 0, which is a sub-type like any other.
    const int32_t subType = ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(params[1]), true, 0);
    const TArea* area = AreaOf(areaUID);
    if (!area) {
        AddReportLine({"=> SelectUnitInArea, Unknown Area, UID:", areaUID});
        return 1;
    }
    // The units of the faction's records of the area's regions, in the
    // area's order of regions (no record is made).
    std::vector<TUnit*> units;
    for (int32_t r = 0; r < area->Count(); ++r) {
        const TRegion* record = SelectedFaction->GetRegions().Fetch(area->GetValue(r), false);
        // Fetch with false gives null where the faction has no record, and no units of its are
        // listed there.
        if (!record) continue;
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = 0; g < groups.Count(); ++g)
            for (int32_t u = 0; u < groups.Get(g)->Count(); ++u)
                if (TUnit* unit = groups.Get(g)->GetUnit(u); subType == -1 || unit->GetCachedSubType() == subType)
                    units.push_back(unit);
    }
    // Finding nothing is no error and leaves the earlier selection in place. The return also keeps
    // the draw below from an empty bag, whose NoValue would be used as an index.
    if (units.empty()) return 0;
    TRandomBag bag;
    // The bag holds indexes into units, one per unit with equal weight, so the draw is among units
    // and not among regions as in PickUnit.
    for (size_t i = 0; i < units.size(); ++i) bag.Add(int32_t(i), 1, false);
    // The unit alone is selected; the stack, the region and the list of regions stay as they were.
    SelectedUnit = units[size_t(bag.Draw(false, false))];
    AddReportLine({"SelectUnitInArea,", SelectedUnit->GetName(), "selected"});
    return 0;
}

int32_t TScriptEngine::SelMostNumGroup(const std::vector<std::string>& params) {
    using namespace UScriptUnitSelection;
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> Select Most Numerous Group: No faction selected"});
        return 1;
    }
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    // Lets a script put several such lines in a row, from the preferred choice to the last resort:
    // once one of them has selected a stack, the later ones carrying NoSelGroup do nothing.
    if (has("NoSelGroup") && SelectedGroup) {
        AddReportLine({"[Warning] Select Most Numerous Group: Evaluation skipped, NoSelGroup parameter & a group is "
                       "already selected"});
        return 0;
    }
    // Cleared before the options are read, so a line refused for its area, or one that finds no
    // stack, ends with neither a stack nor a region selected.
    SelectedGroup = nullptr;
    SetSelectedRegion(nullptr);
    const TArea* area = nullptr;
    if (const std::string option = FindOption("Area", params); !option.empty()) {
        const std::string value = FirstValue(*this, option);
        // This option does not resolve aliases itself: one that is still a word at this point is
        // refused as invalid.
        if (!ZUProcUtils::IsNumeric(value)) {
            AddReportLine({"=> Select Most Numerous Group: Area parameter but invalid Area UID (check alias)."});
            return 1;
        }
        area = AreaOf(ZUProcUtils::SafeStrToInt(value, true, -1));
        if (!area) {
            AddReportLine({"=> SelMostNumGroup, Unknown Area, UID:", value});
            return 1;
        }
    }
    const std::string tag = FirstValue(*this, FindOption("RestrictToThisTag", params));
    const std::string kindText = FirstValue(*this, FindOption("RestrictToThisKind", params));
    const bool evenFixed = has("EvenFixed"), byCost = has("CPCount");
    TGroup* best = nullptr;
    // Starting below 0 lets a stack whose value is 0 be chosen when there is nothing better.
    int64_t bestValue = -1;
    for (int32_t g = 0; g < faction->Count(); ++g) {
        TGroup* group = faction->Get(g);
        // The stack's start region is what must lie in the area. With no Area option the pointer
        // is null and stacks anywhere are considered.
        if (area && !area->ContainsRegion(group->StartSubSpace)) continue;
        if (!evenFixed && group->IsFixed(true, 0)) continue;
        if (!tag.empty()) {
            int32_t carrying = 0, count = 0;
            // The list is collected anew before it is read, since it is a stored member of the
            // stack and not computed on access.
            group->CollectSubUnits();
            for (const TSubUnit* s : group->SubUnitList) {
                ++count;
                if (ZUProcUtils::UpperAsciiText(s->GetNationTag()) == ZUProcUtils::UpperAsciiText(tag)) ++carrying;
            }
            // The division is between integers and rounds down: a stack of 5 passes with 2
            // elements of the nation, a stack of 6 needs 3. Tags are compared without regard to
            // letter case.
            if (carrying < count / 2) continue;
        }
        if (!kindText.empty() && group->GetKind() == ZUProcUtils::SafeStrToInt(kindText, true, 0)) continue;
        const int64_t value = byCost ? group->GetCommandCost() : group->CountSubUnits();
        // A strict comparison, so the first of equal stacks stays: with values 4, 9 and 9 the
        // second stack is chosen.
        if (value > bestValue) {
            bestValue = value;
            best = group;
        }
    }
    if (!best) return 0;
    SelectedGroup = best;
    TRegion* record = best->pStartRegion();
    SetSelectedRegion(record);
    SelectedRegions.AddValue(best->StartSubSpace);
    // Collected here again because the loop did so only under a tag restriction, and for each
    // stack it looked at. The selection then takes a copy of the list.
    best->CollectSubUnits();
    SelectedSubUnits = best->SubUnitList;
    AddReportLine({"Select Most Numerous Group:", best->UID, best->GetName(), "in", best->StartSubSpace,
                   record ? record->GetName() : std::string()});
    return 0;
}

int32_t TScriptEngine::SelUnqUnit(const std::vector<std::string>& params) {
    if (params.empty() || params.size() > 4) {
        AddReportLine({"=> Select Unique Unit command, need to have a unique name as an argument & Optionnaly a "
                       "search mode. Syntax: SelUnqUnit = Name [;CondSkip][;OnlyUnfixed][;OnlyFixed] [;RestrictFac]"});
        return 1;
    }
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    // Both option words do the same: the line is skipped without error when a stack is already
    // selected, so several lines can serve as alternatives.
    if ((has("NoSelGroup") || has("CondSkip")) && SelectedGroup) {
        AddReportLine({"[Warning] Select Unique unit: Evaluation skipped, NoSelGroup/CondSkip parameter & a group is "
                       "already selected"});
        return 0;
    }
    // Everything but the faction is cleared, so a failed search leaves no old unit for the next
    // commands to act on. The faction stays because RestrictFac reads it below.
    SelectedSubUnit = nullptr;
    SelectedUnit = nullptr;
    SelectedGroup = nullptr;
    SetSelectedRegion(nullptr);
    SelectedRegions.Clear();
    const std::string name = ZUProcUtils::Trim(params[0]);
    const bool onlyUnfixed = has("OnlyUnfixed"), onlyFixed = has("OnlyFixed"), restrict = has("RestrictFac");
    // Each option only rejects. Given together, OnlyUnfixed turns away the fixed units and
    // OnlyFixed the others, so no unit passes.
    const auto passes = [&](const TUnit* u) { return !(onlyUnfixed && u->IsFixed()) && !(onlyFixed && !u->IsFixed()); };
    TGameSim* world = World();
    std::vector<TFaction*> factions;
    if (restrict) {
        // RestrictFac without a selected faction leaves the list empty, and the search ends as not
        // found.
        if (SelectedFaction) factions.push_back(SelectedFaction);
    } else if (world && world->Factions()) {
        for (int32_t f = 0; f < world->Factions()->Count(); ++f) factions.push_back(world->Factions()->GetFaction(f));
    }
    for (TFaction* faction : factions) {
        // Refreshes the list that the next line reads. The reference taken there is good for this
        // faction's turn of the loop.
        faction->FillUnitsList(0, -1);
        const std::vector<TUnit*>& units = faction->GetUnitsList();
        // Walks from the end, so of several units with the name the last one in the list is taken.
        // The test comes before the decrement, which lets index 0 be visited without the unsigned
        // counter wrapping round.
        for (size_t i = units.size(); i-- > 0;)
            if (passes(units[i]) && ZUProcUtils::TrimView(units[i]->InternalName) == name) {
                SelectUnitWithContext(units[i]);
                AddReportLine({"Select Unique Unit, found:", faction->GetName(), SelectedGroup->GetName(),
                               units[i]->GetName(), "in", UScriptUnitSelection::RegionName(SelectedGroup)});
                return 0;
            }
    }
    // Element names are tried after every faction has failed by unit name, so a unit's own name
    // takes precedence over an element's wherever the two stand.
    for (TFaction* faction : factions)
        if (TSubUnit* element = faction->GetSubUnitByName(name, true);
            element && element->GetUnit() && passes(element->GetUnit())) {
            // Set separately, because SelectUnitWithContext deals with the unit, stack, faction
            // and region but does not touch the selected element.
            SelectedSubUnit = element;
            SelectUnitWithContext(element->GetUnit());
            AddReportLine({"Select Unique unit:", "found into a unit as a sub unit of name:", name, faction->GetName(),
                           SelectedGroup ? SelectedGroup->GetName() : std::string(), SelectedUnit->GetName(), "in",
                           UScriptUnitSelection::RegionName(SelectedGroup)});
            return 0;
        }
    AddReportLine({"Select Unique unit:", name, " not found"});
    // Inside a Conditions block a missing unit makes the event's conditions false. Elsewhere it is
    // merely reported, and it counts as no error in either case.
    if (InConditions) {
        EventBlockState = bsSkip;
        AddReportLine({"We were in Conditions block, Conditions are now False."});
    }
    return 0;
}

int32_t TScriptEngine::SelUnqSubUnit(const std::vector<std::string>& params) {
    using namespace UScriptUnitSelection;
    if (params.empty() || params.size() > 3) {
        AddReportLine({"=> Select Unique Sub Unit command, Syntax is : SelUnqSubUnit = Name [;Region RgnUID] [;Area "
                       "AreaUID] [;CondSkip or NoSelGroup]"});
        return 1;
    }
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    // The test comes before anything is cleared, so a skipped line keeps the whole earlier
    // selection.
    if ((has("NoSelGroup") || has("CondSkip")) && SelectedGroup) {
        AddReportLine({"[Warning] Select Unique Sub unit: Evaluation skipped, NoSelGroup/CondSkip parameter & a group "
                       "is already selected"});
        return 0;
    }
    SelectedSubUnit = nullptr;
    SelectedUnit = nullptr;
    SelectedGroup = nullptr;
    // The faction is cleared as well, unlike in SelUnqUnit: this search runs over all factions,
    // and a find sets the faction from the element's stack. A line refused for its options below
    // also ends without a selected faction.
    SelectedFaction = nullptr;
    SetSelectedRegion(nullptr);
    SelectedRegions.Clear();
    const std::string name = ZUProcUtils::Trim(params[0]);
    // The option words are looked for after the name only.
    const std::vector<std::string> options(params.begin() + 1, params.end());
    // Kept apart from the list itself: an area with no regions still limits the search, and then
    // nothing is found, instead of opening it to the whole map.
    bool limited = false;
    TIntList limit;
    // Area goes first; a Region option on the same line is looked at only when there is no Area.
    if (const std::string option = FindOption("Area", options); !option.empty()) {
        const std::string value = FirstValue(*this, option);
        if (value.empty()) {
            AddReportLine({"=> SelUnqSubUnit, Area specified but no Area UID"});
            return 1;
        }
        const TArea* area = AreaOf(AliasInt(value));
        if (!area) {
            AddReportLine({"=> SelUnqSubUnit, Unknown Area, UID:", value});
            return 1;
        }
        limited = true;
        // A copy of the area's regions, so that both options end as the same kind of list and one
        // test serves them below.
        limit.CopyFrom(*area);
    } else if (const std::string region = FindOption("Region", options); !region.empty()) {
        const std::string value = FirstValue(*this, region);
        if (value.empty()) {
            AddReportLine({"=> SelectSubUnits, Region specified but no Region UID"});
            return 1;
        }
        limited = true;
        limit.AddValue(AliasInt(value));
    }
    const auto note = [&]() {
        if (limited)
            AddReportLine({"Note: Search was limited to", limit.Count(), limit.Count() == 1 ? "region." : "regions."});
    };
    TGameSim* world = World();
    for (int32_t f = 0; world && world->Factions() && f < world->Factions()->Count(); ++f) {
        TFaction* faction = world->Factions()->GetFaction(f);
        TSubUnit* element = faction->GetSubUnitByName(name, true);
        if (!element || !element->GetUnit()) continue;
        // The place compared is the SubSpace of the element's unit. An element outside the limit
        // sends the search on to the next faction.
        if (limited && !limit.Contains(element->GetUnit()->SubSpace, false)) continue;
        SelectedSubUnit = element;
        SelectUnitWithContext(element->GetUnit());
        note();
        AddReportLine({"Select Unique sub unit, found:", faction->GetName(),
                       SelectedGroup ? SelectedGroup->GetName() : std::string(), SelectedUnit->GetName(),
                       element->GetName(), "in", RegionName(SelectedGroup)});
        // The region was already added by SelectUnitWithContext; clearing and adding leaves
        // exactly this one. The list of elements is likewise set to the one found, so that
        // RemoveSubUnits can act on it directly.
        SelectedRegions.Clear();
        SelectedRegions.AddValue(element->GetUnit()->SubSpace);
        SelectedSubUnits = {element};
        return 0;
    }
    note();
    AddReportLine({"Select Unique SubUnit:", name, " not found", limited ? "in the region(s) list." : "on map"});
    if (InConditions) {
        EventBlockState = bsSkip;
        AddReportLine({"We were in Conditions block, Conditions are now False."});
    }
    return 0;
}

int32_t TScriptEngine::SelectSubUnits(const std::vector<std::string>& params) {
    using namespace UScriptUnitSelection;
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> SelectSubUnits, no faction selected"});
        return 1;
    }
    // The new result replaces the old list. If a filter is refused, the list stays empty and the
    // closing step clears the selected element, unit and stack as well.
    SelectedSubUnits.clear();
    // During the search this list holds the regions to look in; the closing step fills it again
    // with the regions where elements were found.
    SelectedRegions.Clear();
    int32_t errors = 0;
    const auto has = [&params](const char* option) { return !FindOption(option, params).empty(); };
    // Gathers the elements; false when a filter is refused (the closing
    // step runs either way).
    const auto gather = [&]() -> bool {
        if (const std::string option = FindOption("Area", params); !option.empty()) {
            const std::string value = FirstValue(*this, option);
            if (value.empty()) {
                AddReportLine({"=> SelectSubUnits, Area specified but no Area UID"});
                return false;
            }
            const TArea* area = AreaOf(AliasInt(value));
            if (!area) {
                AddReportLine({"=> SelectSubUnits, Unknown Area, UID:", value});
                return false;
            }
            for (int32_t r = 0; r < area->Count(); ++r) SelectedRegions.AddValue(area->GetValue(r));
        } else if (const std::string region = FindOption("Region", params); !region.empty()) {
            // "Region" has six letters, so the rest of the option is the UID: "Region 120" leaves
            // "120". With the bare word the rest is empty and the region selected at that moment
            // is used.
            const std::string rest = region.size() > 6 ? ZUProcUtils::Trim(region.substr(6)) : std::string();
            SelectedRegions.AddValue(rest.empty() && SelectedRegion ? SelectedRegion->UID : AliasInt(rest));
        }
        const std::string families = FindOption("Families", params), models = FindOption("Models", params);
        // The two exclude each other because the codes end in a single list, which is compared
        // either with families or with models.
        if (!families.empty() && !models.empty()) {
            AddReportLine({"=> SelectSubUnits, You must select either by Families or by Models."});
            return false;
        }
        std::vector<int32_t> codes;
        bool every = families.empty() && models.empty();
        for (const std::string& v : Values(*this, families.empty() ? models : families)) {
            const int32_t code = AliasInt(v);
            // A code of -1 means no restriction, and one such value outweighs the other codes of
            // the option.
            if (code == -1) {
                every = true;
                break;
            }
            codes.push_back(code);
        }
        std::vector<std::string> tags = Values(*this, FindOption("FactionTags", params));
        // Upper-cased once here and compared with the element's upper-cased tag below, so letter
        // case does not matter for tags. Generations, in contrast, have to match letter for
        // letter.
        for (std::string& t : tags) t = ZUProcUtils::UpperAsciiText(t);
        const std::vector<std::string> attributes = Values(*this, FindOption("Attributes", params));
        const std::vector<std::string> generations = Values(*this, FindOption("Generations", params));
        // Values outside 0 to 2 are dropped, and a list that ends empty means that domains are not
        // filtered.
        std::vector<int32_t> domains;
        for (const std::string& v : Values(*this, FindOption("Domains", params)))
            if (const int32_t d = AliasInt(v); d >= 0 && d <= 2) domains.push_back(d);
        // A name of several words was split along with the option, so it is put together again
        // with single spaces: "Old" and "Guard" become "Old Guard".
        std::string uniqueName;
        for (const std::string& v : Values(*this, FindOption("UniqueName", params)))
            uniqueName += (uniqueName.empty() ? "" : " ") + v;
        // Lowest and highest hits, then lowest and highest cohesion, all in percent and inclusive.
        // Values left out keep their defaults: a single 50 gives 50, 100, 0, 100, so elements with
        // at least 50 percent of their hits pass.
        int32_t bounds[4] = {0, 100, 0, 100};
        const std::vector<std::string> hc = Values(*this, FindOption("HealthCohPerc", params));
        for (size_t i = 0; i < 4 && i < hc.size(); ++i) bounds[i] = ZUProcUtils::SafeStrToInt(hc[i], true, 0);
        // With the default bounds the percentages are not computed at all, and no element is
        // turned away for them.
        const bool checkBounds = bounds[0] != 0 || bounds[1] != 100 || bounds[2] != 0 || bounds[3] != 100;
        const bool onlyFixed = has("OnlyFixed"), onlyNotFixed = has("OnlyNotFixed");
        const bool onlyPerm = has("OnlyPermFixed"), onlyNPerm = has("OnlyNPermFixed");
        if (onlyFixed && onlyNotFixed) {
            AddReportLine({"=> SelectSubUnits, OnlyFixed/OnlyNotFixed: Please select something remotely possible."});
            return false;
        }
        const bool enemy = has("Enemy"), friendOnly = has("FriendOnly"), friendSelf = has("FriendAndSelf");
        // The flags are added up as 0 or 1; two or more contradict each other. With none of them
        // the search keeps to the selected faction's own stacks.
        if (int32_t(enemy) + int32_t(friendOnly) + int32_t(friendSelf) >= 2) {
            AddReportLine({"=> SelectSubUnits, Enemy/FriendOnly/FriendAndSelf: Please select something not absurd."});
            return false;
        }
        const bool besieged = has("OnlyBesieged"), besieging = has("OnlyBesieging");
        TGameSim* world = World();
        TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
        // Without region data nothing can be gathered. This counts as an empty result and not as
        // an error.
        if (!commons) return true;
        // No Area and no Region option means the whole map, so every region UID from 0 up is
        // listed.
        if (SelectedRegions.Count() == 0)
            for (int32_t r = 0; r < commons->Count(); ++r) SelectedRegions.AddValue(r);
        // The branches are tried in order, and at most one flag can be set by now. FriendOnly
        // leaves out the selected faction itself, which FriendAndSelf lets in.
        const auto sideOk = [&](const TGroup* g) {
            const int32_t uid = g->FactionUID;
            if (enemy) return faction->IsEnemyOfUID(uid);
            if (friendOnly) return uid != faction->UID && faction->IsAllyOfUID(uid);
            if (friendSelf) return uid == faction->UID || faction->IsAllyOfUID(uid);
            return uid == faction->UID;
        };
        const auto fixedOk = [&](const TUnit* u) {
            // These two values alone are what OnlyPermFixed and OnlyNPermFixed test; a unit with
            // Fixed at 3 is fixed for OnlyFixed and yet passes OnlyNPermFixed.
            const bool perm = u->Fixed == 999 || u->Fixed == -999;
            return !(onlyFixed && !u->IsFixed()) && !(onlyNotFixed && u->IsFixed()) && !(onlyNPerm && perm) &&
                   !(onlyPerm && !perm);
        };
        for (int32_t i = 0; i < SelectedRegions.Count(); ++i) {
            const TRegionCmn* common = commons->Get(SelectedRegions.GetValue(i));
            // A UID from an area or an option may have no common record; it is skipped and the
            // other regions are still searched.
            if (!common) continue;
            for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                TGroup* group = common->Groups.Get(g);
                if (!sideOk(group)) continue;
                if (besieged && !group->IsBesieged()) continue;
                if (besieging && !group->CanBesiege()) continue;
                // The stack's list is refreshed before the loop reads it, for the stacks that
                // passed the side and siege tests.
                group->CollectSubUnits();
                for (TSubUnit* s : group->SubUnitList) {
                    const TModel* model = s->GetModel();
                    // An element needs both a model and a unit to be considered, because the
                    // filters below read the one and the fixation test reads the other.
                    if (!model || !s->GetUnit() || !fixedOk(s->GetUnit())) continue;
                    if (!tags.empty() && std::find(tags.begin(), tags.end(),
                                                   ZUProcUtils::UpperAsciiText(s->GetNationTag())) == tags.end())
                        continue;
                    // One match is enough within an option, but each option given has to be met:
                    // with two attributes and one generation, the element needs either attribute
                    // and that generation.
                    if (!attributes.empty() &&
                        std::none_of(attributes.begin(), attributes.end(),
                                     [s](const std::string& a) { return s->HasAttribute(a); }))
                        continue;
                    if (!generations.empty() &&
                        std::find(generations.begin(), generations.end(), model->Generation) == generations.end())
                        continue;
                    if (!domains.empty() &&
                        std::find(domains.begin(), domains.end(), model->ModelSubKind) == domains.end())
                        continue;
                    if (!uniqueName.empty() &&
                        ZUProcUtils::UpperAsciiText(s->GetName()) != ZUProcUtils::UpperAsciiText(uniqueName))
                        continue;
                    if (checkBounds) {
                        const int32_t hits = s->GetHitsPercent(), coh = s->GetCohesionPercent(false);
                        if (hits < bounds[0] || hits > bounds[1] || coh < bounds[2] || coh > bounds[3]) continue;
                    }
                    if (!every) {
                        // When a filter is active and Families is empty, the codes came from
                        // Models and are compared with the model's UID; otherwise they are
                        // compared with the model's family.
                        const int32_t code = families.empty() ? s->ModelUID : model->Family;
                        if (std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
                    }
                    // The list follows the order of the regions, then of the stacks in them. That
                    // order decides which element the closing step selects.
                    SelectedSubUnits.push_back(s);
                    AddReportLine({"SelectSubUnits", s->UID, s->GetName(), "added, List Count now at:",
                                   int32_t(SelectedSubUnits.size())});
                }
            }
        }
        return true;
    };
    if (!gather()) ++errors;
    // Closing: the last element found is selected with its context.
    if (SelectedSubUnits.empty()) {
        SelectedSubUnit = nullptr;
        SelectedUnit = nullptr;
        SelectedGroup = nullptr;
    } else {
        TSubUnit* last = SelectedSubUnits.back();
        SelectedSubUnit = last;
        SelectedUnit = last->GetUnit();
        SelectedGroup = last->GetGroup();
        SetSelectedRegion(SelectedGroup ? SelectedGroup->pStartRegion() : nullptr);
        // The faction follows the last element too. After a search with Enemy the selected faction
        // is therefore the other side, and the commands that follow act on it.
        SelectedFaction = last->GetFaction();
    }
    SelectedRegions.Clear();
    // Several elements often share a region, hence the test for duplicates before each one is
    // added.
    for (const TSubUnit* s : SelectedSubUnits)
        if (const int32_t r = s->GetSubSpace(); !SelectedRegions.Contains(r, false)) SelectedRegions.AddValue(r);
    // Registry 0 counts as none active, and the upper bound keeps the index inside the table. The
    // number found is added to what the registry holds: 4 in it and 3 found give 7.
    if (ActiveRegistry > 0 && ActiveRegistry < RegistryCount) {
        Registries[size_t(ActiveRegistry)] += int32_t(SelectedSubUnits.size());
        AddReportLine({"SelectSubUnits", "Registry", ActiveRegistry, "used, adding", int32_t(SelectedSubUnits.size()),
                       "to it, for an end value of", Registries[size_t(ActiveRegistry)]});
    }
    AddReportLine({"SelectSubUnits finished", "Regions Selected:", SelectedRegions.Count(), "SubUnits Selected:",
                   int32_t(SelectedSubUnits.size())});
    return errors;
}

int32_t TScriptEngine::RemoveCuUnit(const std::vector<std::string>& params) {
    if (!params.empty()) AddReportLine({"[Warning] Remove Current Unit: There is no argument in this command."});
    TUnit* unit = SelectedUnit;
    if (!unit) {
        AddReportLine({"[Warning] Remove Current Unit: No Selected unit."});
        return 0;
    }
    // The text is built now because the report comes after the unit has been deleted.
    const std::string text = unit->GetName() + " (InternalName: " + unit->InternalName + ")";
    TGroup* group = unit->GetParentGroup();
    // The selections are dropped before the deletion, since ForgetFreed follows the selected
    // elements to their unit and cannot do so once they are freed.
    ForgetFreed(nullptr, unit, nullptr);
    if (!group) return 0;
    group->DeleteUnit(unit, false);
    SetSelectedRegion(group->pStartRegion());
    TFaction* faction = group->GetFaction();
    SelectedFaction = faction;
    // The region's UID is read, like the region and the faction above, while the stack surely
    // exists; KillGroup below may end it, and the region still has to be updated afterwards.
    const int32_t regionUID = group->StartSubSpace;
    if (group->Count() > 0) {
        group->Update(4);
        SelectedGroup = group;
    } else {
        // The stack lost its last unit, so it is removed as well. Its references, HQStack among
        // them, are cleared before KillGroup is called.
        ForgetFreed(group, nullptr, nullptr);
        if (faction) faction->KillGroup(group, false);
    }
    TGameSim* world = World();
    // The common region is refreshed last, when the stack has either been updated or removed, and
    // only if the map has that region.
    if (world && world->RegionCmns() && world->RegionCmns()->Get(regionUID)) world->RegionCmns()->Update(regionUID, 16);
    AddReportLine({"Unit ", text, "removed from play."});
    return 0;
}

int32_t TScriptEngine::RemoveUnqUnit(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 1) {
        AddReportLine({"[Warning] Remove Unique Unit: Need exactly one argument in this command. Syntax is "
                       "RemoveUnqUnit = UnitName or RemUnqUnit = UnitName"});
        ++errors;
        // Surplus parameters count as an error but the first one is still used. An empty list has
        // to stop here, as the name is read from it below.
        if (params.empty()) return errors;
    }
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"[Warning] Remove Unique Unit: No Selected Faction."});
        return errors + 1;
    }
    const std::string name = params[0];
    UScriptUnitSelection::Guarded("RemoveUnqUnit", [&]() {
        // The selected faction's stacks are searched in order and the first match ends the
        // command, so one call removes one unit, or one merged unit out of another.
        for (int32_t g = 0; g < faction->Count(); ++g) {
            TGroup* group = faction->Get(g);
            for (int32_t u = 0; u < group->Count(); ++u) {
                TUnit* unit = group->GetUnit(u);
                // Taken before any removal, so that the report can still name the region when the
                // stack no longer exists.
                const std::string region = UScriptUnitSelection::RegionName(group);
                // The displayed name is compared here, not the InternalName used by the searches
                // above. A unit that does not match is then asked for a unit of that name merged
                // into it.
                if (unit->GetName() == name) {
                    SelectedGroup = group;
                    SetSelectedRegion(group->pStartRegion());
                    // Done ahead of DeleteUnit, while the selected elements can still be followed
                    // to this unit.
                    ForgetFreed(nullptr, unit, nullptr);
                    group->DeleteUnit(unit, false);
                    AddReportLine({"RemoveUnqUnit, operation done on ", name, "in region", region,
                                   "Removed entirely the unit."});
                } else {
                    // The addresses are noted beforehand, because after the call there is no
                    // telling from the unit which elements it has lost.
                    std::vector<TSubUnit*> held;
                    for (int32_t i = 0; i < unit->Count(); ++i) held.push_back(unit->Get(i));
                    const int32_t before = unit->Count();
                    // A false result means that this unit holds no merged unit of the name, and
                    // the search moves on to the next one.
                    if (!unit->RemoveMergedUnitByName(name)) continue;
                    // The elements the merge history took back are freed:
                    // drop every selection of them (compared by address only).
                    for (TSubUnit* s : held) {
                        bool kept = false;
                        for (int32_t i = 0; i < unit->Count() && !kept; ++i) kept = unit->Get(i) == s;
                        // The element is the sole argument, so ForgetFreed compares its address
                        // without following it. That is what permits this call after the element
                        // has gone.
                        if (!kept) ForgetFreed(nullptr, nullptr, s);
                    }
                    // The number is the difference of the counts: 5 elements before and 3 left
                    // report 2. It is read before the emptied unit may be deleted below.
                    AddReportLine({"RemoveUnqUnit, operation done on ", name, "in region", region, "Removed",
                                   before - unit->Count(), "SUs within the unit."});
                    SelectedUnit = unit;
                    SelectedGroup = group;
                    SetSelectedRegion(group->pStartRegion());
                    // Nothing is left in the unit, so it goes the same way as one removed whole:
                    // references first, then the deletion.
                    if (unit->Count() == 0) {
                        ForgetFreed(nullptr, unit, nullptr);
                        group->DeleteUnit(unit, false);
                        SelectedGroup = group;
                    }
                }
                // Read before KillGroup, because the region update below still needs it.
                const int32_t regionUID = group->StartSubSpace;
                if (group->Count() > 0) {
                    group->Update(4);
                } else {
                    ForgetFreed(group, nullptr, nullptr);
                    faction->KillGroup(group, false);
                }
                TGameSim* world = World();
                if (world && world->RegionCmns() && world->RegionCmns()->Get(regionUID))
                    world->RegionCmns()->Update(regionUID, 16);
                // The search cannot go on from here: the unit or the stack that the two loop
                // counters refer to may be gone.
                return;
            }
        }
    });
    return errors;
}

int32_t TScriptEngine::RemoveCuSubUnit(const std::vector<std::string>& params) {
    // The text "NULL" is accepted silently as standing for no argument.
    if (!params.empty() && params[0] != "NULL")
        AddReportLine({"[Warning] Remove Current Sub Unit: There is no need for an argument in this command. Syntax "
                       "is RemoveCuSubUnit"});
    TSubUnit* element = SelectedSubUnit;
    if (!element) {
        AddReportLine({"[Warning] RemoveCuSubUnit: No Selected SubUnit, skipping."});
        return 0;
    }
    UScriptUnitSelection::Guarded("RemoveCuSubUnit", [&]() {
        TUnit* unit = element->GetUnit();
        TGroup* group = element->GetGroup();
        TFaction* faction = element->GetFaction();
        // An element that is not fully placed in a unit, a stack and a faction is left alone, and
        // the selections stay as they were.
        if (!unit || !group || !faction) return;
        // The surroundings of the element are selected first, and ForgetFreed then takes back
        // whatever is about to go. The other way round, the selection could be left pointing at a
        // freed unit or stack.
        SelectedUnit = unit;
        SelectedGroup = group;
        SelectedFaction = faction;
        TRegion* record = faction->GetRegions().Fetch(group->StartSubSpace, true);
        SetSelectedRegion(record);
        // All names are collected now, since the element and perhaps its unit and stack are gone
        // when the report is written.
        const std::string text = element->GetName() + " Unit: " + unit->GetName() + " Group: " + group->GetName() +
                                 " Faction: " + faction->GetName() + " in region: " +
                                 (record ? record->GetName() : std::string());
        // Worked out before the removal, while the counts still include the element. The last
        // element takes its unit with it, and the last unit its stack: one unit of one element
        // gives up all three references, one of 3 elements just the element.
        const bool lastOfUnit = unit->Count() == 1, lastOfGroup = lastOfUnit && group->Count() == 1;
        ForgetFreed(lastOfGroup ? group : nullptr, lastOfUnit ? unit : nullptr, element);
        faction->RemoveSubUnit(element);
        AddReportLine({"RemoveCuSubUnit, operation done on " + text});
    });
    return 0;
}

int32_t TScriptEngine::RemoveSubUnits(const std::vector<std::string>& params) {
    if (!params.empty() && params[0].find("NULL") == std::string::npos)
        AddReportLine({"[Warning] Remove Sub Units: There is no need for an argument in this command, the list of "
                       "currently selected SUs will be used. Syntax is RemoveSubUnits"});
    if (SelectedSubUnits.empty()) {
        AddReportLine({"[Warning] Remove Sub Units: Empty List."});
        return 0;
    }
    // Each removal drops its element (and any others it frees) from the list.
    while (!SelectedSubUnits.empty()) {
        // RemoveCuSubUnit works on the selected element, so each one is made the selection in
        // turn, starting from the front of the list.
        TSubUnit* element = SelectedSubUnits.front();
        SelectedSubUnit = element;
        RemoveCuSubUnit(params);
        // If the removal did not take the element off the list, it is taken off here; otherwise
        // the loop would meet the same element again without end. The address is compared and not
        // followed.
        if (!SelectedSubUnits.empty() && SelectedSubUnits.front() == element)
            SelectedSubUnits.erase(SelectedSubUnits.begin());
    }
    SelectedSubUnits.clear();
    // Each removal selects the unit, stack and region of its element. They are cleared here so
    // that no leftover of the last one remains selected; the faction set by it stays.
    SelectedUnit = nullptr;
    SelectedGroup = nullptr;
    SetSelectedRegion(nullptr);
    return 0;
}
