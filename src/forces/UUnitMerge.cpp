// Combined units: absorbing other units of the stack, the merge history that
// remembers them (entries "name|unit type|commander|element UIDs&"), splitting
// them out again, slicing a unit into single elements and keeping the history
// in step with the elements the unit still holds.
#include "forces/UUnit.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Most elements a unit holds after a merge; the room of a division.
constexpr int32_t MergeRoom = 8;
// Leader rank of a lone leader split out of a GHQ that loses its designation.
constexpr int32_t GHQLeaderRank = 3;
// Given to an element without a model. A type with a family composition has no place for it unless
// it lists this number itself.
constexpr int32_t NoFamily = 199;
constexpr int32_t LeaderFamily = 0;
constexpr int32_t GHQFamily = 11;
constexpr int32_t DivisionFamily = 12;
// One element of this family is enough to keep its unit from being absorbed.
constexpr int32_t NoMergeFamily = 66;
constexpr int32_t LastSubType = 6;
const char* const HQMark = "QG";

int32_t FamilyOf(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    return model ? model->Family : NoFamily;
}

// A UID is used as the position in the list. Null covers an unloaded list, a negative UID and one
// past the end, so callers can pass on the -1 of a type that could not be read.
TUnitDef* DefOf(int32_t uid) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    return defs && uid >= 0 && uid < defs->Count() ? defs->Get(uid) : nullptr;
}

// A unit type's elements: its family composition when it has one, else its
// model composition.
int32_t ElementCountOf(const TUnitDef* def) {
    if (!def) return 0;
    return def->Families.GetCount() > 0 ? def->GetFamilyTotal() : def->GetElementCount();
}

// A commander without troops of this model.
bool IsPureLeaderModel(const TModel& model) {
    return model.IsLeader() && model.Hits == 1;
}

const TModel* ModelOf(int32_t uid) {
    const TModels* models = UModels::Models;
    return models && uid >= 0 && uid < models->Count() ? models->Get(uid) : nullptr;
}

// "&" and "|" would end a field of the history early.
std::string FieldText(const std::string& text) {
    // Characters are swapped one for one, so "A|B&C" becomes "A/B/C". Cleaning a text twice does
    // no harm, which matters because Merge cleans names that AddMergeEntry cleans again.
    std::string result = text;
    std::replace_if(result.begin(), result.end(), [](char c) { return c == '&' || c == '|'; }, '/');
    return result;
}

std::vector<int32_t> ParseUIDs(const std::string& text) {
    std::vector<int32_t> uids;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const int32_t uid = ZUProcUtils::SafeStrToInt(word, true, -1);
        // -1 doubles as the fallback of the conversion, so it is taken as a UID only when the word
        // really reads "-1". Other words that come out as -1 are dropped and the rest of the list
        // still counts.
        if (uid != -1 || word == "-1") uids.push_back(uid);
    }
    return uids;
}

// Writes the form ParseUIDs reads back, with single spaces and none at the ends. An empty list
// gives an empty text.
std::string JoinUIDs(const std::vector<int32_t>& uids) {
    std::string text;
    for (int32_t uid : uids) {
        if (!text.empty()) text += ' ';
        text += std::to_string(uid);
    }
    return text;
}

// One entry of the history, its fields as written.
struct TMergeEntry {
    // The type and the UIDs stay text until asked for, so an entry whose type is unknown passes
    // through parsing and joining unchanged.
    std::string Name, Type, Commander, UIDs;

    // The "&" ends an entry rather than separating two, so the last one carries it too: "Corps
    // A|12|Leader B|101 102&". ParseHistory relies on this when it counts entries.
    std::string Text() const { return Name + "|" + Type + "|" + Commander + "|" + UIDs + "&"; }
    std::vector<int32_t> ListedUIDs() const { return ParseUIDs(UIDs); }
    bool Lists(int32_t uid) const {
        const std::vector<int32_t> uids = ListedUIDs();
        return std::find(uids.begin(), uids.end(), uid) != uids.end();
    }
    TUnitDef* Def() const { return DefOf(ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(Type), true, -1)); }
};

std::vector<TMergeEntry> ParseHistory(const std::string& history) {
    std::vector<TMergeEntry> entries;
    // There are as many entries as "&" signs, so text after the last one is ignored and an empty
    // history gives no entries.
    const int32_t count = int32_t(std::count(history.begin(), history.end(), '&'));
    for (int32_t i = 0; i < count; ++i) {
        // GetField numbers its fields from 1, hence i + 1 here and 1 to 4 for the parts of the
        // entry.
        const std::string entry = ZUProcUtils::GetField(history, i + 1, '&', 0);
        entries.push_back({ZUProcUtils::GetField(entry, 1, '|', 0), ZUProcUtils::GetField(entry, 2, '|', 0),
                           ZUProcUtils::GetField(entry, 3, '|', 0), ZUProcUtils::GetField(entry, 4, '|', 0)});
    }
    return entries;
}

std::string JoinHistory(const std::vector<TMergeEntry>& entries) {
    std::string text;
    for (const TMergeEntry& entry : entries) text += entry.Text();
    return text.size() == 1 ? std::string() : text;
}

// The first "QG" of the text cut out.
void CutHQMark(std::string& text) {
    const size_t at = text.find(HQMark);
    // The 2 is the length of HQMark and must change with it.
    if (at != std::string::npos) text.erase(at, 2);
}

// The models a unit type expects of the family, one per element.
std::vector<int32_t> ExpectedModels(const TUnitDef* def, int32_t family) {
    std::vector<int32_t> models;
    if (!def) return models;
    // Only the model composition is read, so a type without one expects nothing here. Two of model
    // 7 and one of model 9 in the same family give 7, 7, 9.
    for (int32_t i = 0; i < def->Composition.GetCount(); ++i) {
        const int32_t uid = def->Composition.Keys.GetValue(i);
        const TModel* model = ModelOf(uid);
        if (!model || model->Family != family) continue;
        for (int32_t n = def->Composition.Values.GetValue(i); n > 0; --n) models.push_back(uid);
    }
    return models;
}

// The first expected model that no held one matches; -1 when none.
int32_t FirstUnmatched(const std::vector<int32_t>& expected, std::vector<int32_t> held) {
    for (int32_t model : expected) {
        const auto found = std::find(held.begin(), held.end(), model);
        if (found == held.end()) return model;
        held.erase(found);
    }
    return -1;
}

// The update mark of a stack set for a bulk change, then put back and the
// stack updated at the given depth.
class TUpdatePause {
public:
    // The earlier mark is remembered, not assumed to be off, so a pause inside another one leaves
    // the outer one in force. A null stack turns the whole object into a no-op.
    TUpdatePause(TGroup* group, int32_t depth)
        : FGroup(group), FDepth(depth), FSaved(group ? group->SuspendUpdate : false) {
        if (FGroup) FGroup->SuspendUpdate = true;
    }
    ~TUpdatePause() {
        if (!FGroup) return;
        // The mark goes back before the update, so this pause does not itself hold back the
        // refresh it owes. As a destructor this also runs on an early return or an exception.
        FGroup->SuspendUpdate = FSaved;
        FGroup->Update(FDepth);
    }
    // A copy would restore the mark and update the stack a second time.
    TUpdatePause(const TUpdatePause&) = delete;
    TUpdatePause& operator=(const TUpdatePause&) = delete;

private:
    TGroup* FGroup;
    int32_t FDepth;
    bool FSaved;
};

} // namespace

// ---- The history ---------------------------------------------------------------------------------

TUnitDef* TUnit::GetMergeEntryDef(int32_t index) const {
    std::string name, uids, commander;
    return DefOf(GetMergeEntry(index, name, uids, commander));
}

std::string TUnit::GetFirstMergeName() const {
    std::string name, uids, commander;
    GetMergeEntry(0, name, uids, commander);
    return name;
}

// Replaces the name, the elements and the commander, and leaves the unit type as it was. An index
// out of range changes nothing. The UIDs are only trimmed, so they must arrive as plain numbers
// separated by spaces.
void TUnit::SetMergeEntry(int32_t index, const std::string& name, const std::string& uids,
                          const std::string& commander) {
    std::vector<TMergeEntry> entries = ParseHistory(MergeHistory);
    if (index < 0 || index >= int32_t(entries.size())) return;
    TMergeEntry& entry = entries[size_t(index)];
    entry.Name = FieldText(name);
    entry.UIDs = ZUProcUtils::Trim(uids);
    entry.Commander = FieldText(commander);
    MergeHistory = JoinHistory(entries);
}

void TUnit::DeleteMergeEntry(int32_t index) {
    std::vector<TMergeEntry> entries = ParseHistory(MergeHistory);
    if (index < 0 || index >= int32_t(entries.size())) return;
    // Later entries move down by one, so a caller deleting several has to go from the last to the
    // first.
    entries.erase(entries.begin() + index);
    MergeHistory = JoinHistory(entries);
}

// Reads the UIDs from the elements the other unit holds at this moment, so it must run before they
// are moved. The entry goes to the end, which makes the latest merge the first that Unmerge takes
// back.
void TUnit::AddMergeEntry(TUnit* unit) {
    if (!unit) return;
    std::vector<int32_t> uids;
    for (int32_t i = 0; i < unit->Count(); ++i) uids.push_back(unit->Get(i)->UID);
    MergeHistory += TMergeEntry{FieldText(unit->GetName()), std::to_string(unit->UnitType),
                                FieldText(unit->GetCommanderName()), JoinUIDs(uids)}
                        .Text();
}

// Separates absorbed elements from the unit's own: one that no entry lists counts as belonging to
// the unit's own type. The history is parsed afresh on each call.
bool TUnit::IsInMergeHistory(int32_t uid) const {
    for (const TMergeEntry& entry : ParseHistory(MergeHistory))
        if (entry.Lists(uid)) return true;
    return false;
}

// When several entries list the element, the earliest gives the name. An unlisted element gives an
// empty text.
std::string TUnit::GetMergeNameOfElement(int32_t uid) const {
    for (const TMergeEntry& entry : ParseHistory(MergeHistory))
        if (entry.Lists(uid)) return ZUProcUtils::Trim(entry.Name);
    return {};
}

int32_t TUnit::GetMergedUnitType() {
    // -1 means not worked out yet. Code that changes the history in a way that could alter the
    // answer has to set it back to -1, as Merge and Unmerge do.
    if (MergedUnitType != -1) return MergedUnitType;
    MergedUnitType = UnitType;
    // The first entry's type stands for the unit only if the unit is empty, is not headed by a
    // leader or has formation level 0. The count is tested first because Get(0) needs an element.
    // An unknown type leaves the unit's own in place.
    if (!MergeHistory.empty() && (Count() == 0 || !Get(0)->IsLeader() || FormationLevel == 0)) {
        std::string name, uids, commander;
        const int32_t first = GetMergeEntry(0, name, uids, commander);
        if (DefOf(first)) MergedUnitType = first;
    }
    return MergedUnitType;
}

void TUnit::PruneMergeHistory() {
    std::vector<TMergeEntry> entries = ParseHistory(MergeHistory);
    bool changed = false;
    for (TMergeEntry& entry : entries) {
        const std::vector<int32_t> listed = entry.ListedUIDs();
        std::vector<int32_t> held;
        for (int32_t uid : listed)
            if (GetByUID(uid, true)) held.push_back(uid);
        // The held UIDs are a selection from the listed ones, so equal sizes mean that nothing was
        // lost.
        if (held.size() == listed.size()) continue;
        // An entry that has lost all its elements stays with an empty list. Its type is still
        // needed by IsMissingElements to tell what the unit should hold.
        entry.UIDs = JoinUIDs(held);
        changed = true;
    }
    if (changed) MergeHistory = JoinHistory(entries);
}

// Deletes the absorbed elements themselves instead of splitting them out. Each entry of exactly
// this name goes, but the result is true only if an element was deleted; an entry whose elements
// were already gone is dropped with false.
bool TUnit::RemoveMergedUnitByName(const std::string& name) {
    bool removed = false;
    // From the last entry, so that deleting one leaves the others' indexes.
    for (int32_t i = GetMergeCount() - 1; i >= 0; --i) {
        std::string entryName, uids, commander;
        GetMergeEntry(i, entryName, uids, commander);
        if (entryName != name) continue;
        for (int32_t uid : ParseUIDs(uids)) {
            TSubUnit* element = GetByUID(uid, true);
            if (!element) continue;
            Delete(IndexOf(element));
            removed = true;
        }
        DeleteMergeEntry(i);
    }
    return removed;
}

// ---- Merging -------------------------------------------------------------------------------------

bool TUnit::CanMerge(TUnit* unit) {
    return CanMerge(std::vector<TUnit*>{unit});
}

bool TUnit::CanMerge(const std::vector<TUnit*>& units) {
    if (IsFixed() || IsRaising() || IsGHQ() || IsHQ()) return false;
    const TUnitDef* def = GetUnitDef();
    const bool division = IsDivision();
    // A type of 4 elements that holds 3 has room for 1. A division starts from the full 8, and
    // what it already holds is counted in the total check further down.
    const int32_t room = division ? MergeRoom : ElementCountOf(def) - Count();
    // An unknown type counts 0 elements and so ends here for a unit that is not a division. The
    // family and model checks below depend on this, since they use def without testing it.
    if (room <= 0) return false;
    int32_t sum = 0;
    for (TUnit* unit : units) {
        if (!unit || unit == this) return false;
        sum += unit->Count();
        if (sum > room || unit->CountSubUnitsOfFamily(NoMergeFamily) > 0) return false;
    }
    // Each absorbed unit takes one entry of the history. With a limit of 3 and 2 entries already
    // there, one more unit fits and two are refused.
    if (Count() + sum > MergeRoom || USettings::ldrMaxNbCombiUnits < GetMergeCount() + int32_t(units.size()))
        return false;

    if (division) {
        int32_t leaders = 0, headquarters = 0;
        for (TUnit* unit : units) {
            if (unit->IsSupplyUnit()) return false;
            leaders += unit->CountSubUnitsOfFamily(LeaderFamily);
            headquarters += unit->CountSubUnitsOfFamilies({GHQFamily, DivisionFamily});
        }
        // A division holds at most one leader after the merge, whether its own or a newcomer's.
        // The next two tests do the same for headquarters elements, counting both headquarters
        // families together.
        if (leaders > 0 && HasLeader()) return false;
        if (leaders > 1 || headquarters > 1) return false;
        if (headquarters > 0 && CountSubUnitsOfFamilies({GHQFamily, DivisionFamily}) > 0) return false;
        // Nationality matters only under a leader, so a division without one, even if it is just
        // receiving one, skips the test.
        if (!HasLeader()) return true;
        const std::string commandable = GetCommandableNationTags();
        for (TUnit* unit : units) {
            const TUnitDef* other = unit->GetUnitDef();
            if (!other || commandable.find(other->NationTag) == std::string::npos) return false;
        }
        return true;
    }

    if (def->Families.GetCount() > 0) {
        // Free places per family; families the type does not list have none.
        std::vector<std::pair<int32_t, int32_t>> free;
        // Returns the free places of a family by reference and adds a zero entry for a family not
        // seen yet. The reference is good only until the next addition, so it is used at once and
        // not kept.
        const auto slot = [&free](int32_t family) -> int32_t& {
            for (auto& entry : free)
                if (entry.first == family) return entry.second;
            free.emplace_back(family, 0);
            return free.back().second;
        };
        for (int32_t i = 0; i < def->Families.GetCount(); ++i) {
            const int32_t family = def->Families.Keys.GetValue(i);
            // A family that appears twice in the type is entered once, so the elements held are
            // not subtracted again.
            if (std::none_of(free.begin(), free.end(), [family](const auto& e) { return e.first == family; }))
                slot(family) = def->GetFamilyCount(family) - CountSubUnitsOfFamily(family);
        }
        for (TUnit* unit : units)
            for (int32_t e = 0; e < unit->Count(); ++e)
                if (--slot(FamilyOf(*unit->Get(e))) < 0) return false;
        return true;
    }

    for (int32_t s = 0; s <= LastSubType; ++s) {
        int32_t subRoom = 0;
        for (int32_t i = 0; i < def->Composition.GetCount(); ++i) {
            const TModel* model = ModelOf(def->Composition.Keys.GetValue(i));
            // Pure leaders open no room in their subtype, so a place meant for one cannot be
            // filled by troops.
            if (model && model->ModelSubType == s && !IsPureLeaderModel(*model))
                subRoom += def->Composition.Values.GetValue(i);
        }
        subRoom -= CountSubUnitsOfSubTypes({s});
        if (subRoom < 1) continue;
        int32_t given = 0;
        for (TUnit* unit : units) given += unit->CountSubUnitsOfSubTypes({s});
        // The units share the room: three places less two held leave one, so two units that each
        // bring one element of the subtype are refused together.
        if (given > subRoom) return false;
    }
    return true;
}

bool TUnit::Merge(TUnit* unit, bool addEntries, bool skipCheck) {
    return Merge(std::vector<TUnit*>{unit}, addEntries, skipCheck);
}

bool TUnit::Merge(const std::vector<TUnit*>& units, bool addEntries, bool skipCheck) {
    // skipCheck passes over the rules of CanMerge, but null entries and the unit itself are still
    // left out below.
    if (!skipCheck && !CanMerge(units)) return false;
    // The merged unit stays active only if it and all the units it took in were active; one
    // inactive unit costs the whole its activation.
    bool allActive = Activated == 1;
    for (TUnit* unit : units) {
        if (!unit || unit == this) continue;
        // A unit with no commander name to speak of lends its own name, so that the entry has
        // something to give back when Unmerge restores the commander.
        if (unit->GetCommanderName().size() <= 1) unit->CommanderText = unit->GetName();
        unit->Name = FieldText(unit->GetName());
        unit->CommanderText = FieldText(unit->GetCommanderName());
        // This must come before the move below, which empties the unit whose UIDs are recorded.
        if (addEntries) AddMergeEntry(unit);
        // Elements leave the other unit as they are added here, so the walk runs from the end and
        // the indexes still to come stay valid.
        for (int32_t i = unit->Count() - 1; i >= 0; --i) AddSubUnit(unit->Get(i));
        allActive = allActive && unit->Activated == 1;
        // An element this unit had no room for stays with its unit.
        if (unit->Count() == 0) {
            // An emptied unit is deleted from its stack, so a caller must not go on using the
            // pointers it passed in.
            if (TGroup* group = unit->GetParentGroup()) group->DeleteUnit(unit, false);
        }
    }
    if (!allActive) Activated = 0;
    MergedUnitType = -1;
    if (TGroup* group = GetParentGroup()) group->Update(4);
    SortSubUnits();
    GetSubType();
    CheckLeaderConsistency();
    return true;
}

// ---- Unmerging -----------------------------------------------------------------------------------

bool TUnit::CanUnmerge() const {
    // A split has to leave an element on both sides, so a single element is never enough.
    if (Count() <= 1 || IsFixed() || MergeHistory.empty()) return false;
    // Only the last entry is looked at, the same one that Unmerge takes back.
    const int32_t last = GetMergeCount() - 1;
    std::string name, uids, commander;
    const TUnitDef* def = DefOf(GetMergeEntry(last, name, uids, commander));
    const std::vector<int32_t> listed = ParseUIDs(uids);
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        // An element of a fitting family is enough even when none of the listed ones is left,
        // since Unmerge may fill the new unit with substitutes.
        if (def && def->HasFamily(FamilyOf(*element))) return true;
        if (std::find(listed.begin(), listed.end(), element->UID) != listed.end()) return true;
    }
    return false;
}

bool TUnit::Unmerge(bool surplusOnly, bool update) {
    if (!CanUnmerge()) return false;
    TGroup* group = GetParentGroup();
    if (!group) return false;
    const int32_t last = GetMergeCount() - 1;
    std::string entryName, uidText, commander;
    const int32_t type = GetMergeEntry(last, entryName, uidText, commander);
    const TUnitDef* entryDef = DefOf(type);
    const TUnitDef* ownDef = GetUnitDef();

    // The number of elements the new unit may receive, at least one. For the surplus only, 6
    // elements in a type of 4 give 2. Otherwise it is the average size over the unit's own type
    // and all entries: types of 4, 2 and 3 give 9 / 3 = 3. A half goes to the even number, so 5 /
    // 2 gives 2.
    int32_t target = 1;
    if (surplusOnly)
        target = std::max(1, Count() - ElementCountOf(ownDef));
    else {
        int32_t total = ElementCountOf(ownDef);
        for (int32_t i = 0; i < GetMergeCount(); ++i) total += ElementCountOf(GetMergeEntryDef(i));
        target = std::max(1, int32_t(std::nearbyint(double(total) / double(GetMergeCount() + 1))));
    }

    {
        // The inner block exists for this object: the stack is updated where the block closes,
        // after the new unit, the names and the history are all settled.
        const TUpdatePause pause(group, 4);
        // An entry of an unknown unit type (a damaged or older save) is
        // dropped without a unit.
        TUnit* unit = entryDef ? group->CreateUnit(type, -2, 4, entryName) : nullptr;
        if (unit) {
            unit->CommanderText = commander;
            CutHQMark(unit->Name);
            CutHQMark(unit->CommanderText);
            CutHQMark(Name);
            CutHQMark(CommanderText);
            // Keeps one element in this unit and the new one within its target. It is asked again
            // before each further element because every move changes both counts.
            const auto room = [&] { return Count() > 1 && unit->Count() < target; };
            const std::vector<int32_t> listed = ParseUIDs(uidText);
            // The elements the entry lists have first claim; the steps after this only fill places
            // that are still free.
            for (int32_t i = Count() - 1; i >= 0 && Count() >= 2 && unit->Count() < target; --i)
                if (std::find(listed.begin(), listed.end(), Get(i)->UID) != listed.end()) unit->AddSubUnit(Get(i));

            if (entryDef->Families.GetCount() == 0) {
                for (int32_t c = 0; c < entryDef->Composition.GetCount(); ++c) {
                    const TModel* model = ModelOf(entryDef->Composition.Keys.GetValue(c));
                    if (!model) continue;
                    for (int32_t n = entryDef->Composition.Values.GetValue(c); n > 0 && room(); --n) {
                        // Substitutes are matched by subtype and not by exact model, so the new
                        // unit may differ from its type. A leader place can only be filled by this
                        // unit's leader.
                        TSubUnit* element = model->IsLeader()
                                                ? GetLeader()
                                                : PickRandomElementOfSubTypes({model->ModelSubType}, true);
                        if (!element || !unit->AddSubUnit(element)) break;
                    }
                }
            } else {
                const bool ownHasLeader = ownDef && ownDef->HasFamily(LeaderFamily);
                for (int32_t c = 0; c < entryDef->Families.GetCount(); ++c) {
                    const int32_t family = entryDef->Families.Keys.GetValue(c);
                    // A leader stays behind when this unit's own type has a place for one and the
                    // entry's type is more than a lone leader.
                    if (family == LeaderFamily && entryDef->GetFamilyTotal() >= 2 && ownHasLeader) continue;
                    for (int32_t n = entryDef->Families.Values.GetValue(c); n > 0 && room(); --n) {
                        TSubUnit* element = nullptr;
                        for (int32_t i = 0; i < Count() && !element; ++i)
                            if (FamilyOf(*Get(i)) == family && !IsInMergeHistory(Get(i)->UID)) element = Get(i);
                        if (!element || !unit->AddSubUnit(element)) break;
                    }
                }
            }
        }

        if (unit && unit->Count() > 0) {
            unit->Activated = Activated;
            // The entry goes whether or not a unit was formed, as the other branch shows. Repeated
            // calls therefore work through the history from the end and cannot stall on one entry.
            DeleteMergeEntry(last);
            if (update && IsGHQ() && unit->IsLoneLeader() && unit->GetLeaderRank() >= GHQLeaderRank)
                unit->ClearGHQ();
            // A unit of one element and that element carry the same name.
            if (unit->Count() == 1) unit->Get(0)->Name = unit->GetName();
            for (int32_t i = 0; i < std::min(2, unit->Count()); ++i) CutHQMark(unit->Get(i)->Name);
            unit->GetSubType();
            unit->SortSubUnits();
        } else {
            // A unit that received nothing is taken out again, so no empty unit is left in the
            // stack.
            if (unit) group->DeleteUnit(unit, false);
            DeleteMergeEntry(last);
        }
        // The entry that decided the merged type may be the one just deleted, so it has to be
        // worked out anew.
        MergedUnitType = -1;
        LdrFormationName.clear();
        CheckLeaderConsistency();
    }
    // True says that an entry was dealt with, not that a new unit exists: one of unknown type or
    // without a fitting element is only dropped.
    return true;
}

TUnit* TUnit::SliceToElements(bool leadersOnly) {
    TGroup* group = GetParentGroup();
    if (!group) return nullptr;
    TUnit* created = nullptr;
    // Declared outside the guarded call so that the log values at its end can name the element in
    // hand.
    TSubUnit* current = nullptr;
    const bool saved = group->SuspendUpdate;
    // Unlike TUpdatePause this only puts the mark back and calls no update, so refreshing the
    // stack is left to the caller.
    group->SuspendUpdate = true;
    UProfiler::GuardedCall(
        "TUnit.SliceToElements",
        [&] {
            // Going from the end keeps the lower indexes valid as elements leave. The walk stops
            // at one element, which stays in this unit even if it is a leader.
            for (int32_t i = Count() - 1; i >= 0 && Count() > 1; --i) {
                current = Get(i);
                if (leadersOnly && !current->IsLeader()) continue;
                const TUnitDef* def = UUnitDef::ListUnitDefs
                                          ? UUnitDef::ListUnitDefs->FindSingleModelDef(current->ModelUID)
                                          : nullptr;
                // An element whose model has no unit type of its own cannot stand alone and stays
                // here.
                if (!def) continue;
                TUnit* unit = group->CreateUnit(def->UID, -2, 4, "_genName");
                if (!unit) continue;
                if (!unit->AddSubUnit(current)) {
                    group->DeleteUnit(unit, false);
                    continue;
                }
                current->Name = unit->GetName();
                // Overwritten each time, so the caller gets the last unit made, or null when
                // nothing was split off.
                created = unit;
            }
            current = nullptr;
            CheckLeaderConsistency();
            // Elements named in the history may now be in other units, so it is brought into step
            // once after the loop.
            UpdateMergeHistory();
        },
        2,
        [&]() -> TLogValues {
            return {UID, Name, "Current Count:", Count(), "SU", current ? current->UID : -1,
                    current ? current->Name : std::string()};
        });
    group->SuspendUpdate = saved;
    return created;
}

void TUnit::UpdateMergeHistory() {
    if (MergeHistory.empty()) return;
    if (Count() == 1) {
        const int32_t model = Get(0)->ModelUID;
        for (const TMergeEntry& entry : ParseHistory(MergeHistory)) {
            const TUnitDef* def = entry.Def();
            // A lone element turns back into the unit it came from: the first entry whose type
            // includes its model gives name and type, and the history ends there.
            if (!def || !def->HasModel(model)) continue;
            Name = ZUProcUtils::Trim(entry.Name);
            UnitType = def->UID;
            MergeHistory.clear();
            MergedUnitType = -1;
            return;
        }
    }
    // With no leader element left, entries of types made up only of the leader family have nothing
    // to give back and are removed.
    if (CountSubUnitsOfFamily(LeaderFamily) == 0) {
        for (int32_t i = GetMergeCount() - 1; i >= 0; --i) {
            const TUnitDef* def = GetMergeEntryDef(i);
            if (!def || def->Families.GetCount() == 0) continue;
            bool lineOnly = true;
            for (int32_t f = 0; f < def->Families.GetCount(); ++f)
                lineOnly = lineOnly && def->Families.Keys.GetValue(f) == LeaderFamily;
            if (lineOnly) DeleteMergeEntry(i);
        }
    }
    // Drops entries from the end until one can be split out. Each pass removes one, so the loop
    // ends. A lone element that matched no entry above cannot be split, so it loses its whole
    // history here unless the unit is fixed or the element is of the GHQ family.
    while (!IsFixed() && GetMergeCount() > 0 && CountSubUnitsOfFamily(GHQFamily) == 0 && !CanUnmerge())
        DeleteMergeEntry(GetMergeCount() - 1);

    const std::vector<TMergeEntry> entries = ParseHistory(MergeHistory);
    // Allows about one entry for every two elements, a half going to the even number: 5 elements
    // allow 2 entries and 7 allow 4. A history no longer than that is left alone.
    int32_t keep = int32_t(std::nearbyint(double(Count()) / 2.0));
    if (keep >= int32_t(entries.size())) return;
    const auto listsLeader = [](const TMergeEntry& entry) {
        const TUnitDef* def = entry.Def();
        return def && def->HasFamily(LeaderFamily);
    };
    std::vector<size_t> selected;
    const auto isSelected = [&selected](size_t i) {
        return std::find(selected.begin(), selected.end(), i) != selected.end();
    };
    const int32_t leaders = CountSubUnitsOfFamily(LeaderFamily);
    // Entries with a leader place come first, but no more of them than the unit has leader
    // elements.
    for (size_t i = 0; i < entries.size() && int32_t(selected.size()) < leaders; ++i)
        if (listsLeader(entries[i])) selected.push_back(i);
    keep -= int32_t(selected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (isSelected(i)) continue;
        const std::vector<int32_t> listed = entries[i].ListedUIDs();
        if (std::any_of(listed.begin(), listed.end(), [this](int32_t uid) { return GetByUID(uid, true); })) {
            selected.push_back(i);
            // An entry that still lists a held element is kept even beyond the allowance, so the
            // number may fall below zero. The next loop then adds nothing.
            --keep;
        }
    }
    for (size_t i = 0; i < entries.size() && keep > 0; ++i) {
        if (isSelected(i) || listsLeader(entries[i])) continue;
        selected.push_back(i);
        --keep;
    }
    // An entry whose element list one already kept repeats (or that lists
    // nothing) is not kept.
    std::vector<TMergeEntry> kept;
    std::vector<std::vector<int32_t>> keptLists;
    for (size_t i : selected) {
        const std::vector<int32_t> listed = entries[i].ListedUIDs();
        // Lists are compared as written, so the same UIDs in another order count as different.
        if (listed.empty() || std::find(keptLists.begin(), keptLists.end(), listed) != keptLists.end()) continue;
        keptLists.push_back(listed);
        kept.push_back(entries[i]);
    }
    // Entries are written in the order they were chosen: leaders, those with held elements, then
    // the rest. The last one, which Unmerge takes first, can therefore change.
    MergeHistory = JoinHistory(kept);
    MergedUnitType = -1;
}

// ---- Missing elements ----------------------------------------------------------------------------

bool TUnit::IsMissingElements() {
    // Must run first, so that the listed UIDs counted below are only those of elements still here.
    // It means that this question can change the history.
    PruneMergeHistory();
    int32_t listed = 0, expected = 0;
    // With 8 elements or more the entries are not counted, so nothing is missing from them and the
    // whole unit is measured against its own type alone.
    if (!MergeHistory.empty() && Count() < MergeRoom)
        for (const TMergeEntry& entry : ParseHistory(MergeHistory)) {
            listed += int32_t(entry.ListedUIDs().size());
            expected += ElementCountOf(entry.Def());
        }
    if (listed < expected) return true;
    // Elements beyond the listed ones count for the unit's own type. With types of 4 and 3, 3 UIDs
    // listed and 7 elements held, 7 - 3 = 4 and nothing is missing; with 6 held, 3 is below 4 and
    // something is.
    return Count() - listed < ElementCountOf(GetUnitDef());
}

int32_t TUnit::GetMissingModel(int32_t family) {
    if (!IsMissingElements()) return -1;
    std::vector<int32_t> held;
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        // Absorbed elements are left out, or they would hide a gap in the unit's own type.
        if (FamilyOf(*element) == family && !IsInMergeHistory(element->UID)) held.push_back(element->ModelUID);
    }
    const int32_t own = FirstUnmatched(ExpectedModels(GetUnitDef(), family), held);
    if (own != -1) return own;
    for (const TMergeEntry& entry : ParseHistory(MergeHistory)) {
        const TUnitDef* def = entry.Def();
        const std::vector<int32_t> listed = entry.ListedUIDs();
        // A full entry needs nothing. An unknown type counts 0 elements and is passed over here
        // too.
        if (int32_t(listed.size()) >= ElementCountOf(def)) continue;
        std::vector<int32_t> entryHeld;
        for (int32_t uid : listed)
            if (const TSubUnit* element = GetByUID(uid, true))
                if (FamilyOf(*element) == family) entryHeld.push_back(element->ModelUID);
        const int32_t missing = FirstUnmatched(ExpectedModels(def, family), entryHeld);
        if (missing != -1) return missing;
    }
    // Elements may be missing and still none of this family, which also gives -1.
    return -1;
}

TSubUnit* TUnit::CreateMissingElement(int32_t family) {
    // This call also prunes the history, so it has to come before the entries are parsed below;
    // otherwise lost elements would still count as listed.
    const int32_t model = GetMissingModel(family);
    if (model == -1) return nullptr;
    std::vector<TMergeEntry> entries = ParseHistory(MergeHistory);
    TMergeEntry* receiver = nullptr;
    for (TMergeEntry& entry : entries) {
        const TUnitDef* def = entry.Def();
        const std::vector<int32_t> listed = entry.ListedUIDs();
        if (!def || int32_t(listed.size()) >= ElementCountOf(def)) continue;
        const int32_t expected = def->Composition.HasKey(model) ? def->Composition.GetValue(model) : 0;
        const auto held = std::count_if(listed.begin(), listed.end(), [&](int32_t uid) {
            const TSubUnit* element = GetByUID(uid, true);
            return element && element->ModelUID == model;
        });
        // The first entry with fewer elements of this model than its type asks for will take the
        // new one. With 2 expected and 1 held it qualifies, with 2 held it does not.
        if (expected > held) {
            receiver = &entry;
            break;
        }
    }
    TSubUnit* element = CreateSubUnits(model, 1, "_genName", -1, -1);
    // Without a receiving entry the new element counts as the unit's own and the history stays as
    // it is.
    if (!element || !receiver) return element;
    // Named for the area of the unit type it belongs to.
    const TUnitDef* def = receiver->Def();
    const TFaction* faction = GetFaction();
    if (faction && element->GetModel())
        faction->PickElementName(*element->GetModel(), def->Area != -1 ? def->Area : def->AltArea, element->Name);
    const std::string uids = ZUProcUtils::Trim(receiver->UIDs);
    // The receiver points into entries, so the UID added here reaches the history through the join
    // below. An empty list takes the UID without a leading space.
    receiver->UIDs = uids.empty() ? std::to_string(element->UID) : uids + " " + std::to_string(element->UID);
    MergeHistory = JoinHistory(entries);
    return element;
}
