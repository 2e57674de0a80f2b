/*
 * Builds units from a creation record or from their text block, keeps them linked to a stack, and
 * answers questions about them by walking their elements. A unit owns its elements, while the
 * stack and the faction are only pointed to and are looked up by UID. Creation and loading both
 * end in the same element list, and names, classification, command values and capacity checks are
 * derived from that list and from the unit's definition. The faction UID must be set before the
 * stack is resolved, because the stack is searched for within the faction. Some name getters store
 * what they work out, so they are not pure reads.
 */
#include "forces/UUnit.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/UTagMarks.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnitValues.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <algorithm>
#include <climits>
#include <cmath>

using ZUProcUtils::IntToString;

// The values are not in rising order (57 is followed by 52, 100 by 95), so a membership test has
// to scan the table; a binary search would miss entries.
const std::array<int32_t, UUnit::FamilyCount> UUnit::FamilySortTable = {
    0,  11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 51,  54, 55,  56,  57,  52,  53,  61,  62,  63,  64,  65,  66, 71,
    72, 73, 74, 75, 76, 91, 98, 92, 93, 94, 96, 97, 99, 100, 95, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121};

using USubUnitValues::RoundPercent;

namespace {

// These tags frame the text form on both sides: WriteBlock writes them and UnSerialize searches
// for them, so changing one makes blocks already written unreadable.
const std::string BlockStart = "{Unit}";
const std::string BlockEnd = "{/Unit}";
const std::string ElementStart = "{SubUnit}";
const std::string ElementEnd = "{/SubUnit}";
const char* const Prefix = "Unit (UID, Name):";
const char* const ShortPrefix = "Unit (UID,Name)";
// Both counts size the pointer lists in UnSerialize and have to equal the number of values
// WriteBlock puts out; a new field needs the count, the writer and the reader changed together.
constexpr size_t IntegerFields = 22;
constexpr size_t TextFields = 12;

int32_t ModelCount() {
    // Without a model list the count is 0, so each model UID fails the range checks built on it.
    return UModels::Models ? UModels::Models->Count() : 0;
}

int32_t FamilyOf(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    // 199 marks an element without a model. It is not in FamilySortTable and matches none of the
    // families tested here.
    return model ? model->Family : 199;
}

// Leaders are chosen when leadersToo or leadersOnly; the others unless leadersOnly.
bool Selected(const TSubUnit& element, bool leadersToo, bool leadersOnly) {
    // With both flags false only the other elements are chosen, with leadersToo alone everything
    // is, and leadersOnly overrides leadersToo.
    return element.IsLeader() ? leadersToo || leadersOnly : !leadersOnly;
}

} // namespace

void UUnit::InitUnitStruc(TUnitStruc& rec) {
    rec = TUnitStruc{};
}

bool UUnit::IsKnownFamily(int32_t family) {
    return std::find(FamilySortTable.begin(), FamilySortTable.end(), family) != FamilySortTable.end();
}

// ---- Creation ----------------------------------------------------------------------------------

TUnit::TUnit() = default;

TUnit::~TUnit() = default;

// Create calls this after copying the record, which supplies none of the fields reset here.
// CreateFromText calls it before UnSerialize, so that the values read from the block replace these
// defaults; calling it afterwards would wipe the loaded Fixed, LeaderOrderRegion and
// BoundStructure.
void TUnit::InitFields() {
    if (BattleTarget == 0) BattleTarget = -1;
    const int32_t terrains = UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->Count() : 0;
    // One entry per terrain, with INT32_MIN as the starting mark. The size follows the terrain
    // list as it is at this moment, and is 0 without one.
    TerrainCache.assign(size_t(terrains), INT32_MIN);
    FSubType = -1;
    Fixed = 0;
    MergedUnitType = -1;
    AbilityFlags.fill(false);
    LeaderOrderRegion = -1;
    BoundStructure = -1;
}

std::unique_ptr<TUnit> TUnit::Create(const TUnitStruc& rec) {
    const char* const label = "TUnit.Create";
    std::unique_ptr<TUnit> unit(new TUnit());
    unit->UID = UGlobProc::MakeGameUID(rec.UID, false);
    unit->UnitType = rec.UnitType;
    unit->SubSpace = rec.StartSubSpace;
    unit->Activated = rec.Activated;
    unit->FactionUID = rec.FactionUID;
    unit->DaysSpent = rec.DaysSpent;
    unit->Supplied = rec.Supplied;
    unit->Busy = rec.Busy;
    unit->HideOverride = rec.HideOverride;
    unit->BesiegedIn = rec.BesiegedIn;
    // This has to follow the faction UID above, since the stack is looked up through the faction.
    unit->SetParentGroupUID(rec.ParentGroupUID);
    unit->MoveTarget = -1;
    unit->PrevTarget = -1;
    const char* failure = nullptr;
    // The first failed check decides the message. A unit refused here is freed on return and the
    // caller gets null.
    if (unit->UID < 0)
        failure = "Initialization failure on unit creation, UID data";
    else if (unit->FactionUID == -1)
        failure = "Initialization failure on unit creation, Faction data";
    else if (unit->UnitType == -1)
        failure = "Initialization failure on unit creation, UnitType data";
    else if (unit->SubSpace == -1)
        failure = "Initialization failure on unit creation, StartSubSpace data";
    if (failure) {
        UProfiler::WriteLog({label, failure}, 3);
        return nullptr;
    }
    // "_genName": the faction picks a name for the unit type.
    if (rec.Name != "_genName")
        unit->Name = rec.Name;
    else if (const TFaction* faction = unit->GetFaction())
        if (const TUnitDef* def = unit->GetUnitDef()) faction->PickUnitName(*def, unit->Name);
    // The unit has no elements yet, so GetName returns the stored name as it is, without any
    // headquarters or capture wording.
    unit->InternalName = unit->GetName();
    unit->MergeHistory.clear();
    unit->InitFields();
    return unit;
}

std::unique_ptr<TUnit> TUnit::CreateFromText(TLineView lines) {
    std::unique_ptr<TUnit> unit(new TUnit());
    unit->InitFields();
    if (!unit->UnSerialize(lines)) return nullptr;
    return unit;
}

// ---- Stack and links ---------------------------------------------------------------------------

bool TUnit::Bind(TGroup* group) {
    if (!group) return false;
    // Bind sets only the unit's side of the link. It does not put the unit into the stack's own
    // list, so the caller has to keep the two in step.
    if (group->IsFull()) {
        UProfiler::WriteLog(
            {"TUnit.Bind", ShortPrefix, UID, Name, "Group is full, should have been checked by group first"}, 3);
        return false;
    }
    if (FParentGroup) {
        // Still attached: the stack that holds it keeps it.
        UProfiler::WriteLog({"TUnit.Bind", ShortPrefix, UID, Name, "is still attached to a group, use Unbind first"},
                            2);
        return false;
    }
    // The stack handed over is the one the faction would find under its UID.
    ParentGroupUID = group->UID;
    FParentGroup = group;
    return true;
}

bool TUnit::Unbind() {
    // A unit that names a stack is released only while that stack has a current region. A stack
    // UID whose pointer was never resolved also reads as -1 here and is refused.
    if (ParentGroupUID >= 0 && cfGetCurrSubSpace() == -1) {
        UProfiler::WriteLog({"TUnit.Unbind", ShortPrefix, UID, Name, "has a group but his already in limbo"}, 3);
        return false;
    }
    if (!FParentGroup) return false;
    SetParentGroupUID(-1);
    return true;
}

void TUnit::SetParentGroupUID(int32_t uid) {
    // The UID is kept even when the lookup below fails, so SetParentGroup can still resolve the
    // pointer later from the same number.
    ParentGroupUID = uid;
    if (uid < 0) {
        FParentGroup = nullptr;
        return;
    }
    // A pointer that already matches is kept, which spares the lookup and its log lines.
    if (FParentGroup && FParentGroup->UID == uid) return;
    FParentGroup = nullptr;
    const TFaction* faction = GetFaction();
    if (!faction) {
        UProfiler::WriteLog(
            {"TUnit.SetParentGroupUID", Prefix, UID, Name, "faction not found, GameWorld:", "GameSim"}, 3);
        return;
    }
    FParentGroup = faction->GetGroupByUID(uid, true);
    if (!FParentGroup) UProfiler::WriteLog({"TUnit.SetParentGroupUID", Prefix, UID, Name, "Group not found"}, 3);
}

// Resolves the stored stack UID through the faction list handed in, not through the global game as
// SetParentGroupUID does. It never changes ParentGroupUID, so a failed attempt can be repeated.
void TUnit::SetParentGroup(TFactions* factions) {
    if (ParentGroupUID < 0) {
        FParentGroup = nullptr;
        return;
    }
    if (FParentGroup && FParentGroup->UID == ParentGroupUID) return;
    FParentGroup = nullptr;
    const TFaction* faction = factions ? factions->GetFactionByUID(FactionUID, false) : nullptr;
    if (!faction) {
        UProfiler::WriteLog({"TUnit.SetParentGroup", Prefix, UID, Name, "faction not found"}, 3);
        return;
    }
    FParentGroup = faction->GetGroupByUID(ParentGroupUID, true);
    if (!FParentGroup) UProfiler::WriteLog({"TUnit.SetParentGroup", Prefix, UID, Name, "Group not found"}, 3);
}

int32_t TUnit::cfGetCurrSubSpace() const {
    if (FParentGroup) return FParentGroup->EndSubSpace;
    UProfiler::WriteLog({"TUnit.cfGetCurrSubSpace", ShortPrefix, UID, Name, "has no parent group"}, 3);
    return -1;
}

bool TUnit::HasMoved() const {
    // The unit keeps its own SubSpace while the stack carries the end of the move: a unit at 12 in
    // a stack ending at 15 has moved. Without a stack the answer is false, after a log line.
    if (FParentGroup) return FParentGroup->EndSubSpace != SubSpace;
    UProfiler::WriteLog({"TUnit.HasMoved", ShortPrefix, UID, Name, "has no parent group"}, 3);
    return false;
}

TFaction* TUnit::GetFaction() const {
    TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
    return factions ? factions->GetFactionByUID(FactionUID, false) : nullptr;
}

TUnitDef* TUnit::GetUnitDef() const {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    if (!defs || UnitType < 0) return nullptr;
    // In range the entry is read without the database's look-up, which
    // gives the same entry there; outside it the look-up logs.
    return UnitType < defs->Count() ? defs->Item(UnitType) : defs->Get(UnitType);
}

TRegion* TUnit::GetRegion() const {
    TFaction* faction = GetFaction();
    // The region follows the unit's own SubSpace, not the stack's EndSubSpace, so the two differ
    // while HasMoved is true.
    return faction ? faction->GetRegions().Fetch(SubSpace, true) : nullptr;
}

// ---- Elements ----------------------------------------------------------------------------------

TSubUnit* TUnit::GetByUID(int32_t uid, bool silent) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == uid) return Get(i);
    if (!silent) UProfiler::WriteLog({"TUnit.GetByUID", UID, Name, "The SubUnit of UID", uid, "was not found"}, 3);
    return nullptr;
}

int32_t TUnit::GetCapacity() const {
    const TUnitDef* def = GetUnitDef();
    // -1 means no limit, and the adding methods test for it before they compare counts.
    return def ? def->MaxElements : -1;
}

// The pointer is taken by reference so that ownership moves only on success; after a refusal the
// caller still holds the element and may free it or place it elsewhere.
bool TUnit::AddSubUnit(std::unique_ptr<TSubUnit>& element) {
    if (!element) return false;
    const int32_t capacity = GetCapacity();
    if (capacity != -1 && Count() >= capacity) return false;
    // The raw pointer is fetched first because the move below empties the caller's pointer.
    TSubUnit* su = element.get();
    Add(std::move(element));
    su->Name = su->GetName();
    su->SetUnitUID(UID);
    // The unit that now holds the element is the one its look-up would find.
    su->SetUnitRef(this);
    return true;
}

bool TUnit::AddSubUnit(TSubUnit* element) {
    TUnit* previous = element ? element->GetUnit() : nullptr;
    const int32_t index = previous ? previous->IndexOf(element) : -1;
    if (index < 0) return false;
    // Room is checked before the element is extracted. Once extracted it belongs to the local
    // pointer alone, and a refusal after that point would destroy it instead of leaving it in its
    // old unit.
    const int32_t capacity = GetCapacity();
    if (capacity != -1 && Count() >= capacity) return false;
    std::unique_ptr<TSubUnit> taken = previous->Extract(index);
    return AddSubUnit(taken);
}

TSubUnit* TUnit::CreateSubUnits(int32_t modelUID, int32_t count, const std::string& name, int32_t cohesionPercent,
                                int32_t hitsPercent) {
    if (modelUID < 0 || modelUID >= ModelCount()) {
        UProfiler::WriteLog({"TGroup.CreateSubUnits", "SubUnit Def is unknown, SubUnit creation ignored"}, 2);
        return nullptr;
    }
    TSubUnitStruc rec;
    USubUnit::InitSubUnitStruc(rec);
    rec.UID = -2;
    rec.ModelUID = modelUID;
    rec.Name = name.empty() ? "_genName" : name;
    rec.StartHitsPerc = hitsPercent;
    rec.StartCohPerc = cohesionPercent;
    rec.FactionUID = FactionUID;
    rec.UnitUID = UID;
    TSubUnit* last = nullptr;
    // Creation stops at the first element that fails or finds no room, and those already added
    // stay. Asked for 5 with 2 places free, the method adds 2 and returns the second; null means
    // that none was added.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TSubUnit> su = TSubUnit::Create(this, rec);
        if (!su) break;
        su->BuildAbilities();
        TSubUnit* created = su.get();
        if (!AddSubUnit(su)) break; // refused: freed with su
        last = created;
    }
    return last;
}

bool TUnit::CreateSubUnitsFromDef(int32_t maxElements, int32_t hitsPercent, int32_t experienceLevels,
                                  int32_t cohesionPercent) {
    const TUnitDef* def = GetUnitDef();
    if (!def) return false;
    const int32_t total = def->GetElementCount();
    // -1 takes the whole composition; any other figure is cut to its total.
    int32_t limit = maxElements == -1 ? total : std::min(maxElements, total);
    // Each model of the composition in the faction's current variant.
    const TFaction* faction = GetFaction();
    const TModels* models = UModels::Models;
    for (int32_t i = 0; i < def->Composition.GetCount() && limit > 0; ++i) {
        const int32_t count = def->Composition.Values.GetValue(i);
        // With a limit of 5 and a composition of 3 and 4, the first model gets 3, the second gets
        // the remaining 2, and the limit then drops to -2, which ends the loop.
        const int32_t n = std::min(limit, count);
        int32_t modelUID = def->Composition.Keys.GetValue(i);
        if (faction && models && modelUID >= 0 && modelUID < models->Count())
            if (const TModel* current = faction->GetCurrentModel(models->Get(modelUID))) modelUID = current->UID;
        // Only a model that yields no element at all ends the method with false. Elements made for
        // earlier models remain in the unit, and the experience and activation steps below are
        // skipped.
        if (n > 0 && !CreateSubUnits(modelUID, n, "_genName", cohesionPercent, hitsPercent))
            return false;
        limit -= count;
    }
    AddExperienceLevels(experienceLevels, true, false);
    TSubUnit* leader = GetLeader();
    // Activation is left as it was only for a unit whose leader is not naval and has a strategic
    // value below 4.
    if (!leader || leader->IsNavalLeader() || leader->GetStrategic() >= 4) Activated = 1;
    // A single element that is not a leader carries the unit's name, so both read alike.
    if (Count() == 1 && !leader) Get(0)->Name = GetName();
    return true;
}

void TUnit::AddExperienceLevels(int32_t times, bool leadersToo, bool leadersOnly) {
    for (int32_t t = 0; t < times; ++t)
        for (int32_t i = 0; i < Count(); ++i) {
            TSubUnit* su = Get(i);
            if (!Selected(*su, leadersToo, leadersOnly)) continue;
            // Each pass lifts an element by one level, since the threshold is asked again from its
            // new experience. A threshold of 10000 is taken as no further level and leaves the
            // element alone.
            const int32_t next = su->GetExperienceForNextLevel();
            if (next != 10000) su->SetExperience(next);
        }
}

void TUnit::AddHitsPercent(int32_t percent, bool leadersToo, bool leadersOnly) {
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* su = Get(i);
        if (!Selected(*su, leadersToo, leadersOnly)) continue;
        const int32_t max = su->MaxHits();
        // The percentage is of the maximum, not of the current hits: at 15 of 20, 50 percent gives
        // 25, cut to 20, and -100 percent gives -5, raised to 1. The upper bound is at least 1
        // because std::clamp needs a range that is not reversed.
        su->SetHits(std::clamp(su->Hits + RoundPercent(max, percent), 1, std::max(1, max)));
    }
}

void TUnit::AddCohesionPercent(int32_t percent, bool leadersToo, bool leadersOnly) {
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* su = Get(i);
        if (!Selected(*su, leadersToo, leadersOnly)) continue;
        const int32_t max = su->MaxCohesion();
        // Cohesion follows the same rule as hits: 10 of 60 with 25 percent becomes 25, and a
        // negative percentage stops at 1.
        su->SetCohesion(std::clamp(su->Cohesion + RoundPercent(max, percent), 1, std::max(1, max)));
    }
}

// Copies state and names but not what ties a unit to its place: UID, unit type, faction, stack
// link and elements stay those of this unit. The source is not const because its name getters may
// store a result.
void TUnit::CopyFrom(TUnit& other) {
    SubSpace = other.SubSpace;
    FormationLevel = other.FormationLevel;
    Activated = other.Activated;
    DaysSpent = other.DaysSpent;
    Supplied = other.Supplied;
    Busy = other.Busy;
    MoveTarget = other.MoveTarget;
    PrevTarget = other.PrevTarget;
    PrevDaysSpent = other.PrevDaysSpent;
    HideOverride = other.HideOverride;
    Fixed = other.Fixed;
    BesiegedIn = other.BesiegedIn;
    LeaderOrderRegion = other.LeaderOrderRegion;
    AwaitingPayment = other.AwaitingPayment;
    // The displayed name is taken, so wording that GetName adds to the source's stored name
    // becomes part of the stored name here.
    Name = other.GetName();
    ShortNameText = other.GetShortName();
    InternalName = other.InternalName;
    Reserved5Text = other.Reserved5Text;
    MergeHistory = other.MergeHistory;
    CommanderText = other.GetCommanderName();
    Commander2Text = other.Commander2Text;
    GHQName = other.GHQName;
    HQName = other.HQName;
}

// ---- The block ---------------------------------------------------------------------------------

bool TUnit::Serialize(std::vector<std::string>* lines) {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TUnit.Serialize", Prefix, UID, Name, "Uninialized container data"}, 3);
        return false;
    }
    // Earlier content of the list is dropped; the block is not appended to it.
    lines->clear();
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

void TUnit::Serialize(TLineWriter& out) {
    // WriteBlock is const and writes PowerText as it stands, so the text is refreshed first.
    RefreshPowerText();
    WriteBlock(out);
}

void TUnit::WriteBlock(TLineWriter& out) const {
    out.Line(BlockStart);
    // The block carries no field names, so a value is known only by its position. This order has
    // to match the pointer list in UnSerialize, and the same goes for the texts below.
    out.IntegerLines({UID, UnitType, FormationLevel, SubSpace, Activated, ParentGroupUID, FactionUID, DaysSpent,
                      Supplied, Busy, MoveTarget, HideOverride, Fixed, BesiegedIn, PrivFormation, LeaderOrderRegion,
                      PrevTarget, PrevDaysSpent, AwaitingPayment, BoundStructure, Reserved21, Reserved22});
    for (const std::string* text : {&Name, &ShortNameText, &LdrFormationName, &InternalName, &Reserved5Text,
                                    &MergeHistory, &CommanderText, &Commander2Text, &GHQName, &HQName, &PowerText,
                                    &Reserved12Text})
        out.TextOrNull(*text);
    {
        const TLineWriter::TNested nested(out);
        for (int32_t i = 0; i < Count(); ++i) Get(i)->Serialize(out);
    }
    out.Line(BlockEnd);
}

bool TUnit::UnSerialize(TLineView lines) {
    const char* const label = "TUnit.UnSerialize";
    const auto named = [&]() -> TLogValues { return {Prefix, UID, Name}; };
    if (!UGlobProc::CheckBlock(label, named, lines, BlockStart, BlockEnd)) return false;
    const TLineView& block = *lines;
    return UProfiler::GuardedCall(label, [&] {
        const std::array<int32_t*, IntegerFields> integers = {
            &UID,           &UnitType,        &FormationLevel, &SubSpace,      &Activated,    &ParentGroupUID,
            &FactionUID,    &DaysSpent,       &Supplied,       &Busy,          &MoveTarget,   &HideOverride,
            &Fixed,         &BesiegedIn,      &PrivFormation,  &LeaderOrderRegion, &PrevTarget, &PrevDaysSpent,
            &AwaitingPayment, &BoundStructure, &Reserved21,    &Reserved22};
        const std::array<std::string*, TextFields> texts = {
            &Name,          &ShortNameText, &LdrFormationName, &InternalName, &Reserved5Text, &MergeHistory,
            &CommanderText, &Commander2Text, &GHQName,         &HQName,       &PowerText,     &Reserved12Text};
        // The end tag is neither an integer nor a text, so both parts stop on
        // the block's last line at the latest: every line read lies inside it.
        size_t line = 1 + URecordFields::ReadIntegerLines(block, 1, integers);
        // Only a tag line ends the texts; a name that merely holds a brace
        // loads as written.
        line += URecordFields::ReadTextLines(block, line, texts);
        UGlobProc::MakeGameUID(UID, false);
        // The elements are about to be replaced, so a sub-type worked out from the old ones must
        // not survive.
        FSubType = -1;
        Clear();
        // The records one after the other, as the record search finds them
        // from the line after each closing line.
        TRecordWalk records(block, ElementStart, ElementEnd, int32_t(line));
        // Room for the elements at once: over a tag index, the tag lines
        // between the texts and the closing line are the elements' opening
        // and closing lines.
        if (block.TagLines()) FItems.reserve(records.TagLinesBefore(block.size() - 1) / 2);
        TLineView record;
        while (records.Next(record)) {
            std::unique_ptr<TSubUnit> su = TSubUnit::CreateFromText(record, FactionUID, UID);
            // An element record that cannot be read is skipped, and the rest of the unit still
            // loads.
            if (!su) continue;
            if (su->ModelUID < 0 || su->ModelUID >= ModelCount()) {
                // An element with an unknown model takes the model of the element loaded before
                // it, or model 0 when it is the first or follows a leader, so that it does not
                // turn into a second leader. Its abilities are then built again for the new model.
                su->ModelUID = Count() == 0 || Get(Count() - 1)->IsLeader() ? 0 : Get(Count() - 1)->ModelUID;
                su->BuildAbilities();
            }
            TModel* model = su->GetModel();
            if (USettings::FullDebug && model && !UUnit::IsKnownFamily(model->Family)) {
                UProfiler::WriteLog({label, Prefix, UID, Name, "SubUnit:", su->UID, su->Name,
                                     "the subunit has an unknown family of", model->Family},
                                    2);
                // The family is changed on the model itself, so later readers of that model see 23
                // as well.
                model->Family = 23;
            }
            su->SetUnitRef(this);
            Add(std::move(su));
        }
        // A unit above its capacity still loads with all its elements; the excess is only logged.
        const int32_t capacity = GetCapacity();
        if (capacity != -1 && capacity < Count())
            UProfiler::WriteLog({label, Prefix, UID, Name, "this unit is being overloaded, nominal capacity :",
                                 capacity, "current", Count()},
                                1);
    });
}

// ---- Merge history -----------------------------------------------------------------------------

int32_t TUnit::GetMergeCount() const {
    // Each entry accounts for one '&', so valid indexes run from 0 to this count minus 1.
    return int32_t(std::count(MergeHistory.begin(), MergeHistory.end(), '&'));
}

int32_t TUnit::GetMergeEntry(int32_t index, std::string& name, std::string& uids, std::string& commander) const {
    // A wrong index leaves the three output texts untouched. In a valid entry the '|' fields are,
    // in order, the name, the number returned, the commander and the UIDs.
    if (index < 0 || index >= GetMergeCount()) return -1;
    const std::string entry = ZUProcUtils::GetField(MergeHistory, index + 1, '&', 0);
    name = ZUProcUtils::Trim(ZUProcUtils::GetField(entry, 1, '|', 0));
    commander = ZUProcUtils::Trim(ZUProcUtils::GetField(entry, 3, '|', 0));
    uids = ZUProcUtils::Trim(ZUProcUtils::GetField(entry, 4, '|', 0));
    return ZUProcUtils::SafeStrToInt(ZUProcUtils::Trim(ZUProcUtils::GetField(entry, 2, '|', 0)), true, -1);
}

// ---- Names and classification ------------------------------------------------------------------

std::string TUnit::GetName() {
    if (Count() == 0) return Name;
    if (IsLoneLeader()) {
        TSubUnit* leader = Get(0);
        // The unit's name wins over that of its lone leader, and reading the name brings the
        // element into line.
        if (leader->Name != Name) leader->Name = Name;
        return Name;
    }
    // The plain naming applies to merged units, units with a combat element, and units whose
    // headquarters elements agree with IsHQ and IsGHQ. The rest fall through to the headquarters
    // suffix at the end.
    if (!MergeHistory.empty() || HasCombatElement() ||
        ((!HasHQDivElement() || IsHQ()) && (!HasGHQElement() || IsGHQ()))) {
        const TFaction* faction = GetFaction();
        const TFactionDef* factionDef = faction ? faction->GetFactionDef() : nullptr;
        const bool division = IsDivision();
        if (division && factionDef && factionDef->LdrNameInHQ && Get(0)->IsLeader())
            return ULocalize::FormatLoc(ULocalize::Localize("strCombinedUnitWithLeader"),
                                        {Get(0)->GetModel()->ShortName});
        // A unit that was not merged, is no division or has a headquarters element goes by its
        // stored name, or by its definition's name marked as captured when the definition's nation
        // tag is a cooperating one and not a native one.
        if (MergeHistory.empty() || !division || HasHQDivElement()) {
            const TUnitDef* def = GetUnitDef();
            if (!faction || !def || faction->IsNativeTagIn(def->NationTag)) return Name;
            if (faction->IsCoopTagIn(def->NationTag))
                return ULocalize::FormatLoc(ULocalize::Localize("strCapturedAppend"), {def->Name});
            return Name;
        }
        // A merged division without headquarters: its formation name, once
        // chosen kept in LdrFormationName.
        if (LdrFormationName.empty()) {
            // The commander's name is used if it is not empty, differs from the unit's name and is
            // not yet taken in the faction; otherwise the faction supplies a name. Storing the
            // choice keeps the name from changing between calls.
            const std::string commander = GetCommanderName();
            if (!commander.empty() && commander != Name && !(faction && faction->IsCombiNameUsed(commander)))
                LdrFormationName = commander;
            else if (faction)
                faction->GetCombiUnitName(3, LdrFormationName);
        }
        return LdrFormationName;
    }
    // A name that already holds either abbreviation is not given the suffix a second time.
    if (Name.find("HQ") == std::string::npos && Name.find("QG") == std::string::npos)
        return ULocalize::FormatLoc(ULocalize::Localize("strHQUnitNameAppend"), {Name});
    return Name;
}

void TUnit::SetStoredName(const std::string& text) {
    if (text != Name) Name = text;
}

std::string TUnit::GetCommanderName() const {
    // A headquarters led by its first element names that leader afresh at each call; other units
    // return the stored text.
    if ((IsGHQ() || IsHQ()) && Count() > 0 && Get(0)->IsLeader())
        return Get(0)->GetTitle() + " " + Get(0)->GetModel()->ShortName;
    return CommanderText;
}

std::string TUnit::GetShortName() {
    const TUnitDef* def = GetUnitDef();
    const std::string typeShort = def ? def->ShortName : std::string();
    std::string result;
    // With a leader the definition's short name comes before the leader's own; without one the
    // unit's own short text comes before the definition's. If both are empty, the first 17 bytes
    // of the full name serve.
    if (const TSubUnit* leader = GetLeader())
        result = typeShort.empty() ? leader->GetModel()->ShortName : typeShort;
    else
        result = ShortNameText.empty() ? typeShort : ShortNameText;
    if (result.empty()) result = GetName().substr(0, 17);
    return result;
}

int32_t TUnit::GetKind() const {
    // The first element decides for the whole unit, so element order matters here; an empty unit
    // gives 0.
    return Count() == 0 ? 0 : Get(0)->GetKind();
}

int32_t TUnit::GetModelSubKind() const {
    const TUnitDef* def = GetUnitDef();
    return def ? def->GetModelSubKind() : 0;
}

int32_t TUnit::GetSubType() {
    // The lowest sub-type from 0 to 6 of an element that is not a pure
    // leader, else 0, in one walk: a walk per sub-type in rising order ends at
    // the first such element of sub-type 0, or logs at the first element of
    // a sub-type above 6 before it; past that walk no element is above 6, and
    // the lowest sub-type found is the one the later walks would find first.
    FSubType = 0;
    // Sub-types 3, 1 and 5 give 1, and a pure leader's own sub-type is passed over.
    int32_t lowest = INT32_MAX;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* su = Get(i);
        const TModel* model = su->GetModel();
        const int32_t subType = model ? model->ModelSubType : 0;
        if (subType > 6) {
            UProfiler::WriteLog({"TUnit.GetSubType", "Erroneous sub-unit subtype in unit", Name, "SubUnit",
                                 su->Name, "Value:", subType},
                                3);
            // FSubType is still 0 here, so one erroneous element overrides a lower sub-type found
            // before it. The test comes ahead of the pure leader test and therefore covers leaders
            // too.
            return FSubType;
        }
        if (subType < 0 || subType >= lowest || su->IsPureLeader()) continue;
        if (subType == 0) return FSubType;
        lowest = subType;
    }
    if (lowest != INT32_MAX) FSubType = lowest;
    return FSubType;
}

int32_t TUnit::GetCachedSubType() {
    // -1 means not worked out yet. A caller that has just changed the elements should call
    // GetSubType, which walks them again and renews the kept value.
    return FSubType == -1 ? GetSubType() : FSubType;
}

int32_t TUnit::GetMainFamily() const {
    if (IsLoneLeader()) return 0;
    // The first element that is not support decides. A unit of support elements only falls back to
    // the first that is not a pure leader, and 199 is left for a unit with neither.
    for (int32_t i = 0; i < Count(); ++i)
        if (!Get(i)->IsSupport()) return FamilyOf(*Get(i));
    for (int32_t i = 0; i < Count(); ++i)
        if (!Get(i)->IsPureLeader()) return FamilyOf(*Get(i));
    return 199;
}

bool TUnit::IsDivision() const {
    // No element of family 66, and one of family 12 or a formation level;
    // the families are read in one walk.
    bool headquarters = false;
    for (const std::unique_ptr<TSubUnit>& element : FItems) {
        const int32_t family = FamilyOf(*element);
        // The walk goes on after a family 12 is found, because a later element of family 66 still
        // rules the division out.
        if (family == 66) return false;
        headquarters = headquarters || family == 12;
    }
    return headquarters || (FormationLevel >= 1 && FormationLevel <= 3);
}

int32_t TUnit::CountSubUnitsOfFamily(int32_t family) const {
    int32_t n = 0;
    for (const std::unique_ptr<TSubUnit>& element : FItems)
        if (FamilyOf(*element) == family) ++n;
    return n;
}

// ---- Leaders and command -----------------------------------------------------------------------

TSubUnit* TUnit::GetLeader() const {
    // The first leader in element order is returned, whatever the ranks of those behind it.
    for (const std::unique_ptr<TSubUnit>& element : FItems)
        if (element->IsLeader()) return element.get();
    return nullptr;
}

int32_t TUnit::GetLeaderRank() const {
    const TSubUnit* leader = GetLeader();
    return leader ? leader->GetLeaderRank() : 0;
}

bool TUnit::IsLoneLeader() const {
    return Count() == 1 && Get(0)->IsPureLeader();
}

bool TUnit::IsPillager() const {
    const TUnitDef* def = GetUnitDef();
    if (def && def->Pillage > 0) return true;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->HasAttribute("*pillage*") || Get(i)->HasAttribute("*fullpillage*")) return true;
    return false;
}

int32_t TUnit::GetUnitCmdCoeff() {
    TSubUnit* leader = GetLeader();
    TGroup* group = GetParentGroup();
    // 100 is the neutral coefficient. The leader who commands the whole stack adds nothing through
    // his own unit.
    if (!leader || (group && group->GetLeader() == leader)) return 100;
    // Posture 0 takes the offensive rating; any other posture, or no stack, takes the defensive
    // one. A rating of 4 with a bonus setting of 5 gives 120.
    const int32_t rating = group && group->Posture == 0 ? leader->GetOffensive() : leader->GetDefensive();
    return rating * USettings::cbtUnitLeaderBonus + 100;
}

int32_t TUnit::GetCmdCost() const {
    // The merge history is read first: most units have none, and the
    // division test walks the elements (it reads and writes nothing else).
    if (!MergeHistory.empty() && IsDivision()) return USettings::ldrCommandCostCombiUnit;
    const TUnitDef* def = GetUnitDef();
    return def ? def->CmdCost : 0;
}

bool TUnit::IsSupportOnly() const {
    // An element of the general headquarters family, else support elements
    // only; both read in one walk.
    // The model is looked up once for both.
    bool supportOnly = true;
    for (const std::unique_ptr<TSubUnit>& element : FItems) {
        const TModel* model = element->GetModel();
        // One element of family 11 settles the answer at once, even after a combat element was
        // seen. A unit without elements also counts as support only.
        if ((model ? model->Family : 199) == 11) return true;
        supportOnly = supportOnly && (model ? model->IsSupport : element->IsSupport());
    }
    return supportOnly;
}
