// Conditions and measures on units and events: units counted by sub-type or
// by unit type in a region, an area or the map; a unit found by its unique
// name; a random unit picked in a region or an area; how often another event
// happened; and the victory points the selected faction holds, stored in an
// exposed variable.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "script/UEventStates.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <bitset>

namespace UScriptUnitConditions {

// The conditions here set EventBlockState to bsSkip when they fail and do not set it back when
// they hold. The word therefore tells the state of the whole block: after an earlier condition has
// failed, a later one that holds by itself is still reported as "False".
const char* UnitTruth(TEventBlockState state) { return state != bsSkip ? "True" : "False"; }

int32_t IntOf(const std::string& text, int32_t def) { return ZUProcUtils::SafeStrToInt(text, true, def); }

// The area of the UID, range-tested first; nothing when there is none.
const TArea* KnownArea(int32_t uid) {
    const TAreas* areas = UArea::Areas;
    return areas && uid >= 0 && uid < areas->Count() ? areas->Get(uid) : nullptr;
}

// A missing world or a missing table gives null, the same answer as an unknown UID. ReadPlace
// relies on that to report the region as unknown.
TRegionCmn* CommonOf(TGameSim* world, int32_t uid) {
    TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    return commons ? commons->Get(uid) : nullptr;
}

// The place a CountUnits or PickUnit line names: an area ("1" as its second
// parameter) or a region. Reports the keyword's area or region error.
struct TPlace {
    // A set Area decides that the place is an area; callers test this pointer alone and read
    // Region when it is null.
    const TArea* Area = nullptr;
    int32_t Region = -1;
};

int32_t ReadPlace(TScriptEngine& engine, const char* keyword, const std::vector<std::string>& params,
                  TPlace& place) {
    // This can run after the number of parameters was already found wrong, so the slots are read
    // through Param and not by index.
    const int32_t uid = IntOf(TScriptEngine::Param(params, 0), 0);
    if (TScriptEngine::Param(params, 1) == "1") {
        place.Area = KnownArea(uid);
        if (place.Area) return 0;
        engine.AddReportLine({std::string("=> ") + keyword + " command, the Area", uid, "is unknown."});
        return 1;
    }
    // Stored before it is checked. Callers return on a counted error before they use the place, so
    // an unknown region goes no further.
    place.Region = uid;
    if (CommonOf(engine.World(), uid)) return 0;
    engine.AddReportLine({std::string("=> ") + keyword + " command, the Region", uid, "is unknown."});
    return 1;
}

int32_t SubTypeErrors(TScriptEngine& engine, const char* keyword, int32_t subType) {
    if (subType <= 6) return 0;
    engine.AddReportLine({std::string("=> ") + keyword + " command, SubType too high.", subType});
    return 1;
}

// The DICE of the unit counts: holds while the count stays below a roll of
// 1..v; the roll.
int32_t DiceTest(TScriptEngine& engine, int32_t n, int32_t v) {
    // With v at 6 and n at 3, rolls of 1 to 3 fail the condition and 4 to 6 leave it standing. A
    // count of 0 holds on every roll, and a count of v or more fails on every roll.
    const int32_t roll = UGlobProc::Dice(v);
    if (n >= roll) engine.EventBlockState = bsSkip;
    return roll;
}

// The fixation an EvalUnqUnit line asks for: none, any fixed unit, or one
// fixed counter.
struct TFixation {
    bool Tested = false, AnyFixed = false;
    int32_t Wanted = 0;
    bool Fits(const TUnit& unit) const {
        return !Tested || unit.Fixed == Wanted || (AnyFixed && unit.Fixed != 0);
    }
};

// The faction's record of the region, made when missing.
TRegion* RecordOf(TFaction* faction, int32_t region) {
    // A null faction gives a null record, which SetSelectedRegion takes as an empty selection.
    return faction ? faction->GetRegions().Fetch(region, true) : nullptr;
}

// The region the unit stands in: its stack's.
int32_t RegionOf(const TUnit& unit) {
    // A unit without a stack falls back on its own SubSpace.
    const TGroup* group = unit.GetParentGroup();
    return group ? group->StartSubSpace : unit.SubSpace;
}

// Whether a stack of the faction holds a unit of that unique name: a
// faction without one need not have its sorted unit list rebuilt and walked.
bool HasUnitNamed(const TFaction& faction, const std::string& name) {
    // Each InternalName is trimmed for the comparison but the name passed in is not, so the caller
    // has to trim it first, as EvalUnqUnit does. Letter case counts.
    for (int32_t g = 0; g < faction.Count(); ++g) {
        const TGroup* group = faction.Get(g);
        for (int32_t u = 0; u < group->Count(); ++u)
            if (ZUProcUtils::TrimView(group->GetUnit(u)->InternalName) == name) return true;
    }
    return false;
}

// The picked unit of the region record, and its stack and region selected;
// the report line when one was picked.
bool PickIn(TScriptEngine& engine, TRegion* record, int32_t subType, const char* line) {
    // The selected unit is overwritten even when nothing was picked, so a failed try leaves no
    // unit selected.
    TUnit* unit = record ? record->PickRandomUnit(subType, true) : nullptr;
    engine.SelectedUnit = unit;
    if (!unit) return false;
    TGroup* group = unit->GetParentGroup();
    engine.SelectedGroup = group;
    TRegion* at = group ? group->pStartRegion() : nullptr;
    engine.SetSelectedRegion(at);
    // This fallback comes after the selection on purpose: a unit without a stack region selects no
    // region, while the report still needs one to name. The record cannot be null here, because
    // the unit was drawn from it.
    if (!at) at = record;
    engine.AddReportLine({line, unit->GetName(), "in group", group ? group->GetName() : std::string(), "in region",
                          at->UID, at->GetName()});
    return true;
}

} // namespace UScriptUnitConditions

using namespace UScriptUnitConditions;

// Faults in the parameters are gathered rather than returned one at a time, so one run of the
// script reports several of them. Nothing is counted and the condition is not touched until all
// checks have passed.
int32_t TScriptEngine::CountUnits(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 6) {
        AddReportLine({"=> CountUnits command, need to have 6 parameters, syntax is: EvalUnits = AreaOrRegionUID; "
                       "UIDType; FacUID; SubTypeUID; Operator; Value"});
        ++errors;
    }
    TPlace place;
    errors += ReadPlace(*this, "CountUnits", params, place);
    const std::string& facText = Param(params, 2);
    TFaction* faction = nullptr;
    TGameSim* world = World();
    // A number is looked up as a faction UID, any other text as a faction tag. Both ways leave a
    // null pointer when there is no such faction.
    if (ZUProcUtils::IsNumeric(facText)) {
        if (world && world->Factions()) faction = world->Factions()->GetFactionByUID(IntOf(facText, -1), false);
    } else {
        faction = FindFactionByTag(facText);
    }
    if (!faction) {
        AddReportLine({"=> CountUnits command, the Faction", IntOf(facText, 0), "is unknown."});
        ++errors;
    }
    const int32_t subType = IntOf(Param(params, 3), 0);
    errors += SubTypeErrors(*this, "CountUnits", subType);
    // Past this point there are exactly six parameters, the faction is known and the place exists,
    // so the code below indexes params directly and follows the pointers without testing them
    // again.
    if (errors > 0) return errors;
    const std::string op = ZUProcUtils::Trim(params[4]);
    const int32_t v = IntOf(params[5], 0);
    std::bitset<256> subTypes;
    // The cast keeps the index within the 256 bits, since set() throws on an index out of range. A
    // sub-type of 2 sets bit 2; a negative one wraps, -1 to bit 255.
    subTypes.set(uint8_t(subType));
    int32_t n = 0;
    if (place.Area) {
        // Find makes no record, so an area's regions where the faction has none add nothing to the
        // count and the faction's list does not grow.
        for (int32_t i = 0; i < place.Area->Count(); ++i)
            if (const TRegion* record = faction->GetRegions().Find(place.Area->GetValue(i)))
                n += record->CountUnitsOfSubTypes(subTypes);
    } else {
        // Unlike the area branch, a single region gets its record made when it is missing, and a
        // fresh record is then counted like any other.
        n = RecordOf(faction, place.Region)->CountUnitsOfSubTypes(subTypes);
    }
    // An operator other than =, <=, >= and DICE matches no branch: the condition keeps its state
    // and no line is reported.
    if (op == "=") {
        if (n != v) EventBlockState = bsSkip;
        AddReportLine({"CountUnits evaluated:", "Checking", v, "equal to", n, UnitTruth(EventBlockState)});
    } else if (op == "<=" || op == ">=") {
        // The test is written as the failing case. For "<=" with v at 5, a count of 7 fails and 5
        // holds; for ">=", a count of 4 fails and 5 holds.
        if (op == "<=" ? n > v : n < v) EventBlockState = bsSkip;
        AddReportLine({"CountUnits evaluated:", "Checking", n, op == "<=" ? "at most equal to" : "at least equal to",
                       v, UnitTruth(EventBlockState)});
    } else if (op == "DICE") {
        const int32_t roll = DiceTest(*this, n, v);
        AddReportLine({"CountUnits evaluated:", "Checking", n, "vs Dice Roll of ", roll, UnitTruth(EventBlockState)});
    }
    return 0;
}

int32_t TScriptEngine::CountUnitDef(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 4) {
        AddReportLine({"=> CountUnitDef command, need to have 4 parameters, syntax is: CountUnitDef = "
                       "MAPorREGorAreaUID; UnitDefType; Operator; Value"});
        ++errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> CountUnitDef command, no faction selected."});
        ++errors;
    }
    const std::string& where = Param(params, 0);
    const TArea* area = nullptr;
    // The two keywords are compared exactly. Any other text is read as an area UID, and text that
    // is no number becomes -1, which KnownArea refuses.
    const bool map = where == "MAP", reg = where == "REG";
    if (reg) {
        if (!SelectedRegion) {
            AddReportLine({"=> CountUnitDef command, no region selected."});
            ++errors;
        }
    } else if (!map && !(area = KnownArea(IntOf(where, -1)))) {
        AddReportLine({"=> CountUnitDef command, unknown Area Alias ", where});
        ++errors;
    }
    const int32_t defUID = IntOf(Param(params, 1), -1);
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    if (!defs || defUID < 0 || defUID >= defs->Count()) {
        AddReportLine({"=> CountUnitDef command, unknown UnitDef Alias ", params[1]});
        ++errors;
    }
    if (errors > 0) return errors;
    const TUnitDef& def = *defs->Get(defUID);
    const std::string op = ZUProcUtils::Trim(params[2]);
    const int32_t v = IntOf(params[3], 0);
    TListRegions& records = SelectedFaction->GetRegions();
    // A region where the faction has no record counts 0. Find is used so that counting does not
    // add records to the very list that the map branch walks.
    const auto countIn = [&](int32_t region) {
        const TRegion* record = records.Find(region);
        return record ? record->CountUnitsOfDef(def, true) : 0;
    };
    int32_t n = 0;
    if (reg) {
        n = countIn(SelectedRegion->UID);
    } else if (area) {
        for (int32_t i = 0; i < area->Count(); ++i) n += countIn(area->GetValue(i));
    } else if (const TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr) {
        // Only the regions the faction has a record of can hold its units.
        for (int32_t i = 0; i < records.Count(); ++i) {
            const TRegion* record = records.Get(i);
            // A record whose UID lies outside the common region table is left out of the map
            // total.
            if (record->UID >= 0 && record->UID < commons->Count()) n += record->CountUnitsOfDef(def, true);
        }
    }
    // Words for the report of the four ordering operators. Equality is handled apart, because its
    // line names the wanted value before the count.
    static const struct {
        const char* Op;
        const char* Words;
    } words[] = {{"<=", "at most equal to"}, {">=", "at least equal to"}, {"<", "lower than"}, {">", "greater than"}};
    // DICE is no plain comparison, so it is dealt with before TestRelation sees the operator.
    if (op == "DICE") {
        const int32_t roll = DiceTest(*this, n, v);
        AddReportLine({"CountUnitDef evaluated:", "Checking", n, "vs Dice Roll of ", roll, UnitTruth(EventBlockState)});
        return 0;
    }
    // A false result ends the command without a report line. Whether the comparison held is read
    // from EventBlockState afterwards, not from this result.
    if (!TestRelation(n, op, v)) return 0;
    if (op == "=") {
        AddReportLine({"CountUnitDef evaluated:", "Checking", v, "equal to", n, UnitTruth(EventBlockState)});
        return 0;
    }
    for (const auto& w : words)
        if (op == w.Op) AddReportLine({"CountUnitDef evaluated:", "Checking", n, w.Words, v, UnitTruth(EventBlockState)});
    return 0;
}

// Two passes are made: first over the units' own unique names in all factions, then over the names
// of their elements. A unit of that name in the last faction therefore wins over an element of
// that name in the first one. The first match that fits also becomes the current selection.
int32_t TScriptEngine::EvalUnqUnit(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.empty() || params.size() > 3) {
        AddReportLine({"=> Evaluate Unique Unit command, need to have 1 to 3 parameters: EvalUnqUnit = "
                       "<UnitUniqueName> [;FixationType][;NOT]"});
        ++errors;
    }
    // NOT is looked for after the name only: a name holding the word does
    // not reverse the test.
    const std::vector<std::string> options(params.begin() + (params.empty() ? 0 : 1), params.end());
    const bool reversed = !FindOption("NOT", options).empty();
    TFixation fixation;
    // The second parameter may be NOT instead of a fixation. It is then neither the keyword nor a
    // number, so the fixation stays untested and any unit of the name fits.
    if (params.size() >= 2) {
        if (ZUProcUtils::UpperAsciiText(params[1]) == "FIXED") {
            fixation.Tested = fixation.AnyFixed = true;
        } else if (ZUProcUtils::IsNumeric(ZUProcUtils::Trim(params[1]))) {
            // A number asks for that exact counter: 3 fits units whose Fixed is 3, and 0 fits
            // units that are not fixed.
            fixation.Tested = true;
            fixation.Wanted = IntOf(params[1], 0);
        }
    }
    const std::string name = ZUProcUtils::Trim(Param(params, 0));
    TGameSim* world = World();
    TFactions* factions = world ? world->Factions() : nullptr;
    // Without a world or factions the count is 0, both passes are skipped and the name is treated
    // as not found.
    const int32_t count = factions ? factions->Count() : 0;
    // Shared end of both passes. A find leaves the condition as it stands, or fails it under NOT;
    // the selections made just before are kept in both cases.
    const auto found = [&]() {
        if (reversed) EventBlockState = bsSkip;
        return errors;
    };
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = factions->GetFaction(f);
        if (!HasUnitNamed(*faction, name)) continue;
        // The list has to be filled before GetUnitsList is read, otherwise units added or removed
        // since the last filling would be missed.
        faction->FillUnitsList(0, -1);
        for (TUnit* unit : faction->GetUnitsList()) {
            if (ZUProcUtils::TrimView(unit->InternalName) != name) continue;
            AddReportLine({"Unique unit:", name, "found"});
            if (!fixation.Fits(*unit)) {
                AddReportLine({"... but Fixtype differs"});
                // The search goes on, because another unit of the same name, here or in a later
                // faction, may have the wanted fixation.
                continue;
            }
            SelectedUnit = unit;
            if (unit->Count() > 0) SelectedSubUnit = unit->GetSubUnit(0);
            SelectedGroup = unit->GetParentGroup();
            TFaction* owner = unit->GetFaction();
            SelectedFaction = owner;
            SetSelectedRegion(RecordOf(owner, RegionOf(*unit)));
            return found();
        }
    }
    for (int32_t f = 0; f < count; ++f) {
        TSubUnit* element = factions->GetFaction(f)->GetSubUnitByName(name, true);
        TUnit* unit = element ? element->GetUnit() : nullptr;
        // An element that has no unit is passed over, as is one whose unit has another fixation;
        // the fixation tested is that of the unit, not of the element.
        if (!unit || !fixation.Fits(*unit)) continue;
        SelectedSubUnit = element;
        SelectedUnit = unit;
        TGroup* group = unit->GetParentGroup();
        SelectedGroup = group;
        // The stack's faction comes first; the unit's own is asked when it stands in no stack.
        TFaction* owner = group ? group->GetFaction() : unit->GetFaction();
        SelectedFaction = owner;
        SetSelectedRegion(RecordOf(owner, RegionOf(*unit)));
        AddReportLine({"Select Unique unit:", "found as an unit which have a sub unit of name", name});
        return found();
    }
    // The mirror of the find: a missing unit fails the plain condition and satisfies the reversed
    // one.
    if (!reversed) EventBlockState = bsSkip;
    AddReportLine({"Unique unit:", name, "NOT found / FixType differs"});
    return errors;
}

int32_t TScriptEngine::PickUnit(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 3) {
        AddReportLine({"=> PickUnit command, need to have 3 parameters, syntax is: PickUnit = AreaOrRegionUID; "
                       "UIDType; SubTypeUID"});
        ++errors;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> PickUnit command, no faction selected"});
        // Without a faction there are no records to pick from, so the place and the sub-type are
        // not examined; a wrong parameter count found above is still included in the result.
        return errors + 1;
    }
    TPlace place;
    errors += ReadPlace(*this, "PickUnit", params, place);
    const int32_t subType = IntOf(Param(params, 2), 0);
    errors += SubTypeErrors(*this, "PickUnit", subType);
    if (errors > 0) return errors;
    // The old selection is dropped once the parameters have been accepted, so a refused line
    // leaves it untouched, while an accepted line that finds no unit leaves it empty.
    SelectedGroup = nullptr;
    SelectedUnit = nullptr;
    SetSelectedRegion(nullptr);
    SelectedRegions.Clear();
    TGameSim* world = World();
    if (!place.Area) {
        // ReadPlace has already found this region's common record, hence no null test. A
        // BlockState other than 0 means nothing is picked there.
        if (CommonOf(world, place.Region)->BlockState == 0)
            PickIn(*this, RecordOf(SelectedFaction, place.Region), subType, "PickUnit command, picked this unit");
        return 0;
    }
    // Each open region goes in with the same weight, however many units it holds. The region is
    // drawn first and the unit within it second, so a lone unit in one region has better odds than
    // each of nine units in another.
    TRandomBag bag;
    for (int32_t i = 0; i < place.Area->Count(); ++i) {
        const int32_t region = place.Area->GetValue(i);
        // An area may list a region that has no common record, so null is tested here, unlike in
        // the branch for a single region.
        if (const TRegionCmn* common = CommonOf(world, region); common && common->BlockState == 0)
            bag.Add(region, 1, false);
    }
    while (bag.Count() > 0) {
        // The drawn region must leave the bag, or a region without a fitting unit could be tried
        // without end. Regions are tried in random order until one gives a unit or none is left.
        const int32_t region = bag.Draw(true, false);
        if (PickIn(*this, RecordOf(SelectedFaction, region), subType, "PickUnit command (Area), picked this unit")) {
            SelectedRegions.AddValue(region);
            return 0;
        }
    }
    AddReportLine({"PickUnit command, failed to Pick a unit with these parameters (Blocked regions discarded)",
                   params[0], params[1], params[2], "Group, Unit, Region selectors set to nil now."});
    return 0;
}

int32_t TScriptEngine::EvalEvent(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 3) {
        AddReportLine({"=> EvalEvent command, need to have 3 parameters: Name of Event, Operator (=, >=, <=) and "
                       "number of occurences"});
        ++errors;
    }
    const int32_t n = ConditionInt(Param(params, 2));
    const std::string& name = Param(params, 0);
    TEventStates* states = States();
    const TEventState* state = states ? states->FindByName(name) : nullptr;
    if (!state) {
        // An event that has no state yet fails the condition whatever the operator says, even for
        // a test such as "= 0". A missing state table ends here as well.
        EventBlockState = bsSkip;
        AddReportLine({"EvalEvent evaluated:", name, "is unknown (or not referenced yet), Conditions set to False"});
        return errors;
    }
    const std::string op = ZUProcUtils::Trim(params[1]);
    if (!TestRelation(state->Occurences, op, n)) return errors;
    // The last wording is what remains once the four other operators are ruled out.
    const char* words = op == "=" ? "equal to" : op == "<=" ? "at most equal to" : op == ">=" ? "at least equal to"
                                             : op == "<"  ? "strictly inferior to"
                                                          : "strictly superior to";
    AddReportLine({"EvalEvent evaluated:", "Checking", state->Name, state->Occurences, words, n,
                   UnitTruth(EventBlockState)});
    return errors;
}

int32_t TScriptEngine::CountCtrlAreas(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> Count Controlled Areas: No faction selected"});
        ++errors;
    }
    if (params.size() < 2) {
        AddReportLine({"=> Count Controlled Areas: Need the esvIntVar where to store the result, and one argument "
                       "for each area evaluated"});
        // Returned at once because the lines below read the first parameter.
        return errors + 1;
    }
    if (!IsExposedVar(params[0])) {
        AddReportLine({"=> Count Controlled Areas: not recognized as an exposed var", params[0]});
        ++errors;
    }
    if (errors > 0) return errors;
    const TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
    int32_t held = 0;
    for (size_t i = 1; i < params.size(); ++i) {
        const int32_t uid = IntOf(params[i], 0);
        // Without the common region table, each area is reported as not found.
        if (!commons || !KnownArea(uid)) {
            AddReportLine({"=> Count Controlled Areas: Area not found", params[i]});
            // An unknown area is counted as an error but does not stop the command: the remaining
            // areas are evaluated and the result is still stored.
            ++errors;
            continue;
        }
        // An area counts when the faction owns all of its victory points: 12 of 12 adds one, 11 of
        // 12 adds nothing. The comparison is of totals, so two zeros are equal too.
        if (commons->GetOwnedVPInArea(uid, SelectedFaction) == commons->GetVPInArea(uid)) ++held;
    }
    SetExposedVar(params[0], held);
    AddReportLine({"Count Controlled Areas:", SelectedFaction->GetName(), "controls entirely", held,
                   "area(s), value stored in", params[0]});
    return errors;
}

int32_t TScriptEngine::CountVP(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> Count VP: No faction selected"});
        ++errors;
    }
    if (params.size() != 1) {
        AddReportLine({"=> Count VP: Need the esvIntVar where to store the result"});
        // The number of parameters is tested before the first one is read. A missing faction and a
        // bad variable are both reported in one run.
        ++errors;
    } else if (!IsExposedVar(params[0])) {
        AddReportLine({"=> Count VP: not recognized as an exposed var", params[0]});
        ++errors;
    }
    if (errors > 0) return errors;
    // Reached without errors only, so a refused line leaves the exposed variable with its former
    // value.
    const int32_t vp = SelectedFaction->GetBaseVPGain();
    SetExposedVar(params[0], vp);
    AddReportLine({"Count VP:", SelectedFaction->GetName(), "possess: ", vp, " VP(s), value stored in", params[0]});
    return 0;
}
