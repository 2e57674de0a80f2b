/*
 * Keeps, ranks and prunes the candidate missions of a stack, and loads the definitions that supply
 * their defaults. InitAIADesc fills a plain record from a definition, AddFromDesc copies it into a
 * new list entry, the picking methods compare entries by GoalValue, and PurgeObsolete drops
 * entries whose time or purpose is over. Record and agenda are matched by position through
 * FieldsOf, while Reset and the two text methods name the same sixteen fields by hand, so a new
 * field has to be added in each of these places. Definitions are found by index, and that index is
 * also the kind code stored in an agenda.
 */
#include "ai/UAIAgenda.h"

#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Eleven numbers, one literal, five numbers and ten PH literals: 11 + 1 + 5 + 10 = 27. UnSerialize
// refuses a text with another count, so this must change together with Serialize.
constexpr int32_t AgendaFields = 27;

// The kind names by code; every other code is "Unknown objective".
constexpr const char* UnknownKind = "Unknown objective";
// The position in the table is the code, so entries 7 and 10 have to stay although they carry no
// name of their own: removing one would shift the names after it.
const std::array<const char*, 37> KindNames = {
    "no goal",        "Attack",           "Defend",          "Resupply",
    "Transport",      "Naval Superiority", "Intercept (Master)", UnknownKind,
    "Merge (slave)",  "Recover",          UnknownKind,       "Landing",
    "Reserve Arty",   "Reserve Supply",   "Gather to GHQ",   "All Goal, invalid!",
    "Garrison",       "Keep Position",    "Break Siege",     "Wait for help",
    "Assault structure", "Naval Docking", "Naval Calling",   "Recon&Raid",
    "Build Depot",    "Wait for embarkment", "Naval Blockade", "Synchronize",
    "Patrol Convoy Box", "Patrol Blockade Box", "Convoy Transport", "Hunt Convoy Fleet",
    "Blockade Box Run", "Repair Railroad", "Prep. Amphibious", "Amphib. Operation",
    "Concentrate"};

// The fields of a record and of an agenda, in their common order.
template <class T> auto FieldsOf(T& a) {
    // The element type follows the argument: a const source gives pointers to const, a writable
    // target plain ones, so one template serves both sides of a copy. The pointers lead into the
    // argument, which has to outlive the array.
    return std::array<decltype(&a.OwnerUID), 16>{&a.OwnerUID, &a.Reserved1, &a.Kind,       &a.Value,      &a.RegionUID,        &a.Fitness,
            &a.Lock,     &a.StartTurn, &a.EndTurn,    &a.TargetFactionUID, &a.TargetUnitUID, &a.Reserved2,
            &a.Posture,  &a.SpecOrder1, &a.SpecOrder2, &a.SpecOrder3};
}

// The name of a region of the map; empty for a UID the map does not hold.
std::string RegionName(int32_t uid) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(uid) ? defs->Get(uid)->Name : std::string();
}

// Severity of the definitions' tolerated data faults: errors while
// debugging, reports otherwise.
int32_t DataFaultSeverity() { return USettings::FullDebug ? 2 : 0; }

} // namespace

void ClearAIADesc(TAIADesc& desc) { desc = TAIADesc(); }

TAIAgenda::TAIAgenda(int32_t ownerUID) {
    Reset(ownerUID, -1);
    if (ownerUID == -1 && USettings::FullDebug)
        UProfiler::WriteLog({"TAIAgenda.Create", "Unknown owner group for agenda"}, 2);
}

void TAIAgenda::Reset(int32_t ownerUID, int32_t reserved1) {
    OwnerUID = ownerUID;
    Reserved1 = reserved1;
    Kind = 0;
    // The lowest integer marks an unset value, yet with Fitness and Lock at 0 the goal value of a
    // reset agenda is 0, not negative.
    Value = INT32_MIN;
    RegionUID = -1;
    Fitness = 0;
    Lock = 0;
    // An end turn of -1 lies before turn 0, so an agenda left without dates goes at the first
    // PurgeObsolete of a game turn.
    StartTurn = EndTurn = -1;
    TargetFactionUID = TargetUnitUID = -1;
    Reserved2 = -1;
    Posture = -1;
    SpecOrder1 = SpecOrder2 = SpecOrder3 = -1;
}

void TAIAgenda::Assign(const TAIAgenda& other) {
    const auto from = FieldsOf(other);
    const auto to = FieldsOf(*this);
    for (size_t i = 0; i < to.size(); ++i) *to[i] = *from[i];
}

void TAIAgenda::AssignDesc(const TAIADesc& desc) {
    const auto from = FieldsOf(desc);
    const auto to = FieldsOf(*this);
    for (size_t i = 0; i < to.size(); ++i) *to[i] = *from[i];
}

// Value 50, Fitness 80 and Lock 3 give 12000 / 100 = 120. The division comes before the range
// check and cuts toward zero, so a product of -50 counts as 0. With 2,000,000,000, 100 and 2 the
// result would be 4,000,000,000 and is held at INT32_MAX.
int32_t TAIAgenda::GoalValue() const {
    // Three 32-bit factors need more than 64 bits.
    const __int128 product = __int128(Value) * Fitness * Lock / 100;
    if (product > INT32_MAX) return INT32_MAX;
    if (product < INT32_MIN) return INT32_MIN;
    return int32_t(product);
}

std::string TAIAgenda::KindName(int32_t kind) {
    return kind >= 0 && kind < int32_t(KindNames.size()) ? KindNames[size_t(kind)] : UnknownKind;
}

std::string TAIAgenda::Describe() const {
    std::string text = "Agenda: " + KindName(Kind) + ", Value: " + std::to_string(GoalValue());
    if (RegionUID != -1) text += ", Region: " + std::to_string(RegionUID) + " " + RegionName(RegionUID);
    return text;
}

std::string TAIAgenda::Serialize() const {
    std::string text;
    for (int32_t value : {OwnerUID, Reserved1, Kind, Value, RegionUID, Fitness, Lock, StartTurn, EndTurn,
                          TargetFactionUID, TargetUnitUID})
        text += ZUProcUtils::IntToString(value) + "|";
    // The eleven values before this end with a bar and the parts after it begin with one, so 26
    // bars join the 27 fields and none stands at either end.
    text += "DEPREC";
    for (int32_t value : {Reserved2, Posture, SpecOrder1, SpecOrder2, SpecOrder3}) {
        text += '|';
        text += ZUProcUtils::IntToString(value);
    }
    for (int n = 0; n <= 9; ++n) {
        text += "|PH";
        text += std::to_string(n);
    }
    return text;
}

void TAIAgenda::UnSerialize(const std::string& text) {
    Reset(-1, -1);
    // A refused text still yields an agenda: the list reader adds it with kind 0 and no dates.
    if (ZUProcUtils::CountFields(text, '|') != AgendaFields) return;
    // Fields 2 to 11 and 13 to 17; the owner and the literals are skipped.
    const std::array<std::pair<int32_t, int32_t*>, 15> fields = {{{2, &Reserved1},
                                                                  {3, &Kind},
                                                                  {4, &Value},
                                                                  {5, &RegionUID},
                                                                  {6, &Fitness},
                                                                  {7, &Lock},
                                                                  {8, &StartTurn},
                                                                  {9, &EndTurn},
                                                                  {10, &TargetFactionUID},
                                                                  {11, &TargetUnitUID},
                                                                  {13, &Reserved2},
                                                                  {14, &Posture},
                                                                  {15, &SpecOrder1},
                                                                  {16, &SpecOrder2},
                                                                  {17, &SpecOrder3}}};
    for (const auto& [n, field] : fields) *field = ZUProcUtils::GetIntField(text, n, '|', 0, 0);
}

std::string TAIAgendas::Serialize() const {
    std::string text;
    for (int32_t i = 0; i < Count(); ++i) text += Get(i)->Serialize() + "&";
    return text;
}

void TAIAgendas::UnSerialize(int32_t ownerUID, const std::string& text) {
    Clear();
    std::vector<std::string> pieces;
    ZUProcUtils::SplitToList(text, pieces, '&', true);
    for (const std::string& piece : pieces) {
        // The 0 keeps the constructor from logging an unknown owner under FullDebug. UnSerialize
        // then resets the owner to -1, so the real one has to be set after the read.
        auto agenda = std::make_unique<TAIAgenda>(0);
        agenda->UnSerialize(piece);
        agenda->OwnerUID = ownerUID;
        Add(std::move(agenda));
    }
}


int32_t TAIAgendas::GetMaxLock() const {
    int32_t lock = 0;
    for (int32_t i = 0; i < Count(); ++i) lock = std::max(lock, Get(i)->Lock);
    return lock;
}

int32_t TAIAgendas::CountLockAtLeast(int32_t lock) const {
    int32_t count = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->Lock >= lock) ++count;
    return count;
}

bool TAIAgendas::HasKindIn(const TAgendaKinds& kinds) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (kinds.Has(Get(i)->Kind)) return true;
    return false;
}

TAIAgenda* TAIAgendas::AddFromDesc(const TAIADesc& desc) {
    auto agenda = std::make_unique<TAIAgenda>(desc.OwnerUID);
    agenda->AssignDesc(desc);
    // Taken before the move, which leaves the unique_ptr empty. The list owns the agenda from then
    // on, and the returned pointer is good only until that entry is deleted.
    TAIAgenda* added = agenda.get();
    Add(std::move(agenda));
    return added;
}

TAIAgenda* TAIAgendas::GetBestOfKind(int32_t kind) const {
    TAIAgenda* best = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        TAIAgenda* agenda = Get(i);
        if (kind != -1 && agenda->Kind != kind) continue;
        const int32_t value = agenda->GoalValue();
        // The strict comparison keeps the earlier entry on a tie: goal values -5, 40, 40 give the
        // second agenda. If no entry qualifies, the result is null.
        if (value >= 0 && (!best || value > best->GoalValue())) best = agenda;
    }
    return best;
}

TAIAgenda* TAIAgendas::GetBestInKinds(const TAgendaKinds& kinds) const {
    TAIAgenda* best = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        TAIAgenda* agenda = Get(i);
        if (!kinds.Has(agenda->Kind)) continue;
        const int32_t value = agenda->GoalValue();
        // Unlike GetBestOfKind, a goal value of 0 is refused here, so an agenda whose Fitness or
        // Lock is still 0 cannot be chosen.
        if (value > 0 && (!best || value > best->GoalValue())) best = agenda;
    }
    return best;
}

void TAIAgendas::ListKinds(const TAgendaKinds& kinds, std::vector<TAIAgenda*>& list) const {
    list.clear();
    for (int32_t i = 0; i < Count(); ++i)
        if (kinds.Has(Get(i)->Kind)) list.push_back(Get(i));
}

void TAIAgendas::DeleteKinds(const TAgendaKinds& kinds) {
    // Running from the end means that the entries moved down by a deletion are ones already
    // checked; a forward loop would skip the next one.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (kinds.Has(Get(i)->Kind)) Delete(i);
}

void TAIAgendas::KeepKinds(const TAgendaKinds& kinds, bool bestOnly) {
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (!kinds.Has(Get(i)->Kind)) Delete(i);
    // A single survivor is kept without looking at its goal value.
    if (!bestOnly || Count() <= 1) return;
    // The best is looked up again at each step, and removing a lesser entry does not change it:
    // goal values 10, 30, 30 of one kind leave the middle one. A kind whose goal values are all
    // negative has no best, so the null result matches none of its entries and they all go.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (GetBestOfKind(Get(i)->Kind) != Get(i)) Delete(i);
}

bool TAIAgendas::PurgeObsolete(TGroup& stack, int32_t turn) {
    const TAgendaDefs* defs = UGameSim::GameSim ? UGameSim::GameSim->AgendaDefs() : nullptr;
    TFaction* faction = stack.GetFaction();
    const TRegionDefs* map = URegionDefs::RegionDefs;
    bool purged = false;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const TAIAgenda& agenda = *Get(i);
        // The end turn itself still counts: an agenda ending on turn 12 survives the purge of turn
        // 12 and goes on turn 13.
        bool obsolete = agenda.EndTurn < turn;
        // Without definitions (a module that gives none) only the dates
        // count; a kind the definitions lack is a fault of the data.
        const TAgendaDef* def = !obsolete && defs && defs->Count() > 0 ? defs->Get(agenda.Kind) : nullptr;
        if (def && agenda.RegionUID != -1) {
            if (def->ClearOnArrival && stack.StartSubSpace == agenda.RegionUID) obsolete = true;
            // RegionUID may come from the save text, where its range is not checked, so it is
            // compared with the map before the lookup. Without a faction or a map the siege test
            // is passed over and the agenda stays.
            if (!obsolete && def->ClearIfHostile && faction && map && agenda.RegionUID >= 0 &&
                agenda.RegionUID < map->Count()) {
                const TRegion* region = faction->GetRegions().Fetch(agenda.RegionUID, true);
                obsolete = region && region->IsBesieged(false, false);
            }
        }
        if (!obsolete) continue;
        // The reference agenda points to the entry removed here and must not be read afterwards.
        Delete(i);
        purged = true;
    }
    return purged;
}

TAIAgenda* TAIAgendas::PickRandom() const {
    if (Count() == 0) return nullptr;
    // A lone agenda is returned without a draw, even if its goal value is 0 or negative.
    if (Count() == 1) return Get(0);
    TIntList values;
    for (int32_t i = 0; i < Count(); ++i) values.AddValue(Get(i)->GoalValue());
    values.ScaleToMax(100);
    TRandomBag bag;
    // The bag holds list indexes, with the scaled value as the number of copies. Scaled values of
    // 100, 25 and 0 go in as 100, 25 and 1 copies, so the last agenda still has one chance in 126.
    for (int32_t i = 0; i < Count(); ++i) bag.Add(i, std::max(1, values.GetValue(i)), false);
    return Get(bag.Draw(false, false));
}

// ---- Definitions ------------------------------------------------------------------------------

namespace {

TDefDatabaseInfo AgendaDefsInfo() {
    TDefDatabaseInfo info;
    info.ClassName = "TAgendaDefs";
    info.LogName = "TAgendaDefs.LoadFromFile";
    info.Extension = "zul";
    info.SummaryPrefix = "TAgendaDefs.LoadFromFile ";
    info.SummaryLoaded = " AI Agendas loaded from ";
    info.SummaryFiles = " AI Agendas files.";
    info.UIDRule = TUIDRule::NoValueWithUIDWord;
    info.IndexLabel = "Index";
    info.SequenceMessage = "Check that the AI Agendas UID are numbered in sequence, 2 - Start from zero";
    info.OutOfRangeText = "AgendaDef Index out of range (Index/MaxIndex):";
    info.OutOfRangeGivesFirst = true;
    info.Catches = true;
    info.UIDDebugStep = 10;
    info.Caption = "Agendas Definitions and parameters";
    return info;
}

} // namespace

TAgendaDefs::TAgendaDefs(TGameSim* gameSim) : TDefDatabaseOf(AgendaDefsInfo()), FGameSim(gameSim) {
    if (!gameSim) UProfiler::WriteLog({"TAgendaDefs.Create", "Owner must be the GameSim"}, 3);
    // Loading has to wait until the base class is built: during the base constructor a virtual
    // call would not reach the ReadDefinition of this class.
    Load(UGlobVar::AgendasFolder);
}

TAgendaDefs::~TAgendaDefs() = default;

TUIDObject* TAgendaDefs::ReadDefinition(const std::string& file, int32_t uid) {
    // The base takes the object over before its fields are read, so def is a borrowed pointer. A
    // bad field is logged and reading goes on with the next one.
    TAgendaDef* def = Enter(std::make_unique<TAgendaDef>(), uid);
    const auto badValue = [&](const char* key) {
        UProfiler::WriteLog({"TAgendaDefs.LoadFromFile",
                             std::string("Incorrect Value for database object (") + key + ") in file", file},
                            DataFaultSeverity());
    };
    SetDebugStep(20);
    def->Kind = ReadInt(file, "Kind", ZUProcUtils::NoValue);
    if (def->Kind == ZUProcUtils::NoValue) badValue("Kind");
    SetDebugStep(30);
    def->Name = ReadText(file, "Name", "");
    if (def->Name.size() <= 3)
        UProfiler::WriteLog({"TAgendaDefs.LoadFromFile", "Incorrect entry for database object (Name): Length < 3", file},
                            DataFaultSeverity());
    def->Description = ReadText(file, "Description", "");
    def->TypeInfoString = ReadText(file, "TypeInfoString", "");
    SetDebugStep(40);
    def->Lock_F = ReadInt(file, "Lock_F", ZUProcUtils::NoValue);
    if (def->Lock_F == ZUProcUtils::NoValue) badValue("Lock_F");
    SetDebugStep(45);
    // Kept as text until InitAIADesc converts it, and used only when Lock_F is -1. An absent entry
    // reads as "0" and so gives a lock of 0.
    def->Lock_P = ReadText(file, "Lock_P", "0");
    SetDebugStep(50);
    def->Duration_F = ReadInt(file, "Duration_F", ZUProcUtils::NoValue);
    if (def->Duration_F == ZUProcUtils::NoValue) badValue("Duration_F");
    SetDebugStep(55);
    def->Duration_P = ReadText(file, "Duration_P", "0");
    // Just the text "1" turns a flag on; another word such as "true" leaves it off.
    def->ClearIfHostile = ReadText(file, "ClearIfHostile", "0") == "1";
    def->ClearOnArrival = ReadText(file, "ClearOnArrival", "0") == "1";
    return def;
}

TAgendaDef* TAgendaDefs::TypeInfoToDef(const std::string& name, bool silent) const {
    const std::string wanted = ZUProcUtils::UpperAsciiText(name);
    for (int32_t i = 0; i < Count(); ++i)
        if (ZUProcUtils::UpperAsciiText(Item(i)->TypeInfoString) == wanted) return Item(i);
    if (!silent) UProfiler::WriteLog({"TAgendaDefs.TypeInfoToDef", "TypeInfo", name}, 2);
    return nullptr;
}

void TAgendaDefs::InitAIADesc(const std::string& name, TAIADesc& desc) const {
    ClearAIADesc(desc);
    // The lookup is not silent, so an unknown name is logged twice: by TypeInfoToDef as an error
    // and below with the severity for data faults.
    if (const TAgendaDef* def = TypeInfoToDef(name, false)) {
        // Passing the UID as an index relies on the definitions being numbered 0, 1, 2 and so on
        // without gaps.
        InitAIADesc(def->UID, desc);
        return;
    }
    UProfiler::WriteLog({"TAgendaDefs.InitAIADesc", "AgendaDef not found from TypeInfo", name}, DataFaultSeverity());
}

void TAgendaDefs::InitAIADesc(int32_t index, TAIADesc& desc) const {
    // This wipes the owner and whatever else the caller had set, so owner, region, value and
    // fitness must be filled in after this call.
    ClearAIADesc(desc);
    if (index < 0 || index >= Count()) {
        UProfiler::WriteLog(
            {"TAgendaDefs.InitAIADesc", "AgendaDefs Index out of range (Index/MaxIndex):", index, Count() - 1}, 3);
        return;
    }
    const TAgendaDef& def = *Item(index);
    // The index is stored, not the Kind read from the file, because PurgeObsolete finds the
    // definition again with Get(agenda.Kind).
    desc.Kind = index;
    const auto number = [](const std::string& text) {
        int32_t value = 0;
        ZUProcUtils::TryStrToIntDef(text, value, 0);
        return value;
    };
    // With another Lock_F the lock stays 0, and so does the goal value until the caller sets one.
    if (def.Lock_F == -1) desc.Lock = number(def.Lock_P);
    if (def.Duration_F == -1) {
        const int32_t turn = FGameSim ? FGameSim->CurrentTurn : 0;
        desc.StartTurn = turn;
        // On turn 10 a Duration_P of "3" gives start 10 and end 13, so the purge drops the agenda
        // from turn 14 on. If Duration_F is not -1, both dates stay -1 for the caller to set.
        desc.EndTurn = turn + number(def.Duration_P);
    }
}
