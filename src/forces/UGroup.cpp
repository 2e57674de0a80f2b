/*
 * Creates, loads, saves and merges stacks of units, and keeps the list that holds stacks. A stack
 * owns its units; AddUnit, ExtractUnit and ReleaseUnit pass that ownership on together with the
 * unit's link to its stack. Changes of composition set FKind to -1 and lead to Update, which works
 * out the cached values in a fixed order, as deep as the caller asks. The setters for the start
 * position and the end region refuse to act unless the position guard is open. Factions, regions
 * and linked stacks are looked up by UID through the running game, so these look-ups may give
 * null.
 */
#include "forces/UGroup.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULineWriter.h"
#include "core/UProfiler.h"
#include "core/URecordFields.h"
#include "core/UTagMarks.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "script/UScriptEngine.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>

using ZUProcUtils::IntToString;

namespace {

// WriteBlock writes the group tags and UnSerialize looks for the same ones, so a change of their
// text makes blocks saved before it unreadable.
const std::string BlockStart = "{Group}";
const std::string BlockEnd = "{/Group}";
const std::string UnitStart = "{Unit}";
const std::string UnitEnd = "{/Unit}";
const char* const Prefix = "Group (UID, Name):";

// Opens the position-edit guard of a stack for one scope and restores it.
class TPosGuardScope {
public:
    // The former state is remembered instead of closing the guard at the end, so a scope nested in
    // another leaves the guard open for the outer one.
    explicit TPosGuardScope(TGroup& group) : FGroup(group), FWas(group.GetPosGuard()) { group.SetPosGuard(true); }
    ~TPosGuardScope() { FGroup.SetPosGuard(FWas); }
    TPosGuardScope(const TPosGuardScope&) = delete;
    TPosGuardScope& operator=(const TPosGuardScope&) = delete;

private:
    // Held by reference: the stack has to outlive the scope.
    TGroup& FGroup;
    bool FWas;
};

// Lets a zeroed record field mean "none", which the stack stores as -1, as ClearTarget does.
int32_t NoZero(int32_t value) {
    return value == 0 ? -1 : value;
}

// The base of a naval unit in the stack order, by its main family.
int32_t NavalFamilyBase(int32_t family) {
    // The bases lie ten million apart, so family decides the order before protection and power, as
    // long as these add less than that gap.
    switch (family) {
    case 98: return 90000000;
    case 92: return 80000000;
    case 96: return 70000000;
    case 93: return 60000000;
    case 97: return 50000000;
    case 94: return 40000000;
    case 99: return 30000000;
    case 100: return 20000000;
    default: return 10000000;
    }
}

// TUnit::CalcPower of a unit that holds no leader: the sum of its elements'
// combat worths, without the leader's bonus. The leader test CalcPower makes
// after the sum is left out: the caller has just found no leader, and the
// worths change no element's model or promotions.
int32_t LeaderlessPower(const TUnit& unit) {
    // Rounded once, on the sum: two elements worth 1.4 each give 3, where rounding them one by one
    // would give 2.
    double sum = 0;
    for (int32_t i = 0; i < unit.Count(); ++i) sum += unit.GetSubUnit(i)->GetCombatValue();
    return int32_t(std::nearbyint(sum));
}

// The order key of a unit in its stack; larger keys come first.
int64_t StackOrderKey(TUnit& unit, TSubUnit* commander) {
    // Below the lowest key given further down, 0, so an empty unit goes to the end.
    if (unit.Count() == 0) return -1;
    if (TSubUnit* leader = unit.GetLeader()) {
        // Rank weighs first, and within a rank the lower seniority number comes first. Rank 2 with
        // seniority 30 gives 200009970. For the stack's commander this becomes 1000049850, ahead
        // of a rank 3 leader, whose key is near 300 million.
        const int64_t key = int64_t(100000000) * leader->GetLeaderRank() - leader->GetSeniority() + 10000;
        return leader == commander ? key * 5 : key;
    }
    switch (unit.GetModelSubKind()) {
    case 2:
        // Family 92 with protection 3 and power 250 gives 80003250. Protection is read from the
        // first element, which exists because empty units have already returned.
        return NavalFamilyBase(unit.GetMainFamily()) + 1000 * unit.GetSubUnit(0)->GetProtection() +
               LeaderlessPower(unit);
    case 1: return 0;
    default:
        // Units with a combat element start higher, then command cost weighs more than power: a
        // combat unit of cost 4 and power 120 gets 1040120. Both starting values exceed the 0 of
        // sub-kind 1, which therefore follows these units.
        return (unit.HasCombatElement() ? 1000000 : 500000) + int64_t(10000) * unit.GetCmdCost() +
               LeaderlessPower(unit);
    }
}

} // namespace

void UGroup::InitGroupStruc(TGroupStruc& rec) {
    rec = TGroupStruc{};
}

// ---- Creation ----------------------------------------------------------------------------------

TGroup::TGroup() {
    InitFields();
}

TGroup::~TGroup() = default;

void TGroup::InitFields() {
    // -1 marks the kind as not yet worked out; changes of composition return it to this state.
    FKind = -1;
    SetROE(1);
}

// Copies the record into a new stack without units, checks the fields it cannot do without, and
// only then names it. A failed check logs its reason and returns null, which frees the half-built
// stack.
std::unique_ptr<TGroup> TGroup::Create(const TGroupStruc& rec, int32_t namingKind) {
    std::unique_ptr<TGroup> group(new TGroup());
    TGroup& g = *group;
    // Declared after the stack's owner, so on a failed creation the guard is restored before the
    // stack is freed.
    const TPosGuardScope guard(g);
    g.SetUID(UGlobProc::MakeGameUID(rec.UID, false));
    g.LinkGroupUID = -1;
    g.SetStartGameSpace(rec.StartGameSpace);
    g.SetStartSubSpace(rec.StartSubSpace);
    g.EndGameSpace = rec.EndGameSpace;
    g.SetEndSubSpace(rec.EndSubSpace);
    g.PrevSubSpace = rec.PrevSubSpace;
    g.MaxUnits = rec.MaxUnits;
    g.FactionUID = rec.FactionUID;
    // A position of -1 is replaced by the region's display coordinates, which depend on the
    // faction and on the start or end region. Those fields must therefore be set before these four
    // calls.
    g.SetPosX(rec.PosX);
    g.SetPosY(rec.PosY);
    g.SetDestPosX(rec.DestPosX);
    g.SetDestPosY(rec.DestPosY);
    g.TargetFactionUID = NoZero(rec.TargetFactionUID);
    g.TargetGroupUID = NoZero(rec.TargetGroupUID);
    g.RetreatFromFactionUID = NoZero(rec.RetreatFromFactionUID);
    g.Facing = rec.Facing;
    g.EntrenchLevel = rec.EntrenchLevel;
    g.SpecOrderDays = rec.SpecOrderDays;
    g.InterceptFactionUID = rec.InterceptFactionUID;
    g.InterceptUnitUID = rec.InterceptUnitUID;
    g.SetPosture(rec.Posture);
    g.InitialPosture = rec.Posture;
    g.RedeployTarget = rec.RedeployTarget;
    g.CreationText = rec.CreationText;
    g.PathText.clear();
    const char* failure = nullptr;
    if (g.UID < 0)
        failure = "Initialization failure on group creation, UID data";
    else if (g.FactionUID == -1)
        failure = "Initialization failure on group creation, Faction data";
    else if (g.StartGameSpace == -1)
        failure = "Initialization failure on group creation, StartGameSpace data";
    else if (g.StartSubSpace == -1)
        failure = "Initialization failure on group creation, StartSubSpace data";
    else if (g.EndGameSpace == -1)
        failure = "Initialization failure on group creation, EndGameSpace data";
    else if (g.EndSubSpace == -1)
        failure = "Initialization failure on group creation, EndSubSpace data";
    if (failure) {
        UProfiler::WriteLog({"TGroup.Create", failure}, 3);
        return nullptr;
    }
    // The marker name asks the faction for a generated one. If the faction is not found, the stack
    // is still returned, without a name.
    if (rec.Name != "_genName") {
        g.SetName(rec.Name);
    } else if (const TFaction* faction = g.GetFaction()) {
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        // -1 leaves the choice to the start region: 0 on land, 2 elsewhere or when no region
        // definitions are loaded. MakeGroupName is only told whether the kind is 0.
        if (namingKind == -1) namingKind = defs && defs->IsLandRegion(g.StartSubSpace) ? 0 : 2;
        std::string name;
        faction->MakeGroupName(g, namingKind == 0, name);
        g.SetName(name);
    }
    return group;
}

std::unique_ptr<TGroup> TGroup::CreateFromText(TLineView lines) {
    std::unique_ptr<TGroup> group(new TGroup());
    if (!group->UnSerialize(lines)) return nullptr;
    return group;
}

// ---- Positions ---------------------------------------------------------------------------------

bool TGroup::CheckPosGuard(const char* label, const char* property, int32_t current) const {
    // With the guard closed the setter drops the new value, and the log shows the value that stays
    // in force.
    if (FPosGuard) return true;
    UProfiler::WriteLog(
        {label, Prefix, UID, GetName(), std::string("not allowed to modify ") + property + " property:", current}, 3);
    return false;
}

void TGroup::SetStartGameSpace(int32_t uid) {
    if (CheckPosGuard("TGroup.SetStartGameSpace", "StartGameSpace", StartGameSpace)) StartGameSpace = uid;
}

// The units keep a copy of the stack's region, so it is passed on at once. This also restarts
// their day count, even when the region is the same as before.
void TGroup::SetStartSubSpace(int32_t regionUID) {
    if (!CheckPosGuard("TGroup.SetStartSubSpace", "StartSubSpace", StartSubSpace)) return;
    StartSubSpace = regionUID;
    SyncUnitRegions();
}

void TGroup::SetEndSubSpace(int32_t regionUID) {
    if (CheckPosGuard("TGroup.SetEndSubSpace", "EndSubSpace", EndSubSpace)) EndSubSpace = regionUID;
}

// Coordinates come from the game and depend on the stack's kind as well as its region. Without a
// running game both stay -1, so the position setters then store -1.
int32_t TGroup::DisplayCoo(int32_t region, bool wantY) {
    int32_t x = -1, y = -1;
    if (UGameSim::GameSim) UGameSim::GameSim->GetCoo(GetFaction(), region, GetKind(), x, y);
    return wantY ? y : x;
}

// -1 means "work it out from the region", not a coordinate. The other three position setters
// follow the same rule, the destination ones with the end region.
void TGroup::SetPosX(int32_t value) {
    PosX = value == -1 ? DisplayCoo(StartSubSpace, false) : value;
}

void TGroup::SetPosY(int32_t value) {
    PosY = value == -1 ? DisplayCoo(StartSubSpace, true) : value;
}

void TGroup::SetDestPosX(int32_t value) {
    DestPosX = value == -1 ? DisplayCoo(EndSubSpace, false) : value;
}

void TGroup::SetDestPosY(int32_t value) {
    DestPosY = value == -1 ? DisplayCoo(EndSubSpace, true) : value;
}

void TGroup::SyncUnitRegions() {
    for (int32_t i = 0; i < Count(); ++i) {
        Get(i)->SubSpace = StartSubSpace;
        Get(i)->DaysSpent = 0;
    }
}

// Region records belong to a faction, so this is the stack's own faction's record of the region.
// The result is null off the main map, which is logged, or when the faction is not found.
TRegion* TGroup::pStartRegion() {
    if (StartGameSpace != UGameSim::MAINMAP) {
        UProfiler::WriteLog({"TGroup.pStartRegion", UID, GetName(), "not on main map"}, 3);
        return nullptr;
    }
    TFaction* faction = GetFaction();
    return faction ? faction->GetRegions().Fetch(StartSubSpace, true) : nullptr;
}

TRegion* TGroup::pEndRegion() {
    if (EndGameSpace != UGameSim::MAINMAP) {
        UProfiler::WriteLog({"TGroup.pEndRegion", UID, GetName(), "not on main map"}, 3);
        return nullptr;
    }
    TFaction* faction = GetFaction();
    return faction ? faction->GetRegions().Fetch(EndSubSpace, true) : nullptr;
}

// A missing record is raised as an exception, so it takes the same guarded path as a failure
// inside the look-up, with the stack's position as log values. The name is still empty at that
// point.
std::string TGroup::RegionNameOf(const char* label, bool start) {
    std::string name;
    UProfiler::GuardedCall(
        label,
        [&] {
            const TRegion* region = start ? pStartRegion() : pEndRegion();
            if (!region) throw std::runtime_error("no region record");
            name = region->GetName();
        },
        2,
        [&] {
            return TLogValues{UID, GetName(), start ? StartGameSpace : EndGameSpace,
                              start ? StartSubSpace : EndSubSpace};
        });
    return name;
}

std::string TGroup::GetStartRegionName() {
    return RegionNameOf("TGroup.GetStartRegionName", true);
}

std::string TGroup::GetEndRegionName() {
    return RegionNameOf("TGroup.GetEndRegionName", false);
}

// Passing -1 makes the setters recompute from the regions. Stacks in a city or in port are left
// out and keep the coordinates they have.
void TGroup::RefreshMapPositions() {
    if (InCity == 1 || IsNavalInPort()) return;
    SetPosX(-1);
    SetPosY(-1);
    SetDestPosX(-1);
    SetDestPosY(-1);
}

TRegion* TGroup::GetPrevRegion() {
    if (PrevSubSpace == -1) return nullptr;
    TFaction* faction = GetFaction();
    return faction ? faction->GetRegions().Fetch(PrevSubSpace, true) : nullptr;
}

// Searches the faction's regions for the one whose list really holds this stack, instead of
// relying on StartSubSpace. It walks the region lists, so it costs far more than pStartRegion.
TRegion* TGroup::FindHomeRegion() {
    TFaction* faction = GetFaction();
    if (!faction) return nullptr;
    TListRegions& regions = faction->GetRegions();
    for (int32_t i = 0; i < regions.Count(); ++i)
        if (regions.Get(i)->GetGroups().IndexOf(this) >= 0) return regions.Get(i);
    return nullptr;
}

// Drops the regions already passed: with the path 4, 7, 9, 12 and the stack in 9, the path becomes
// 9, 12. If the current region is not on the path, the whole path goes.
void TGroup::TrimPath() {
    int32_t first = 0;
    while (first < FPath.Count() && FPath.GetValue(first) != StartSubSpace) ++first;
    for (int32_t i = 0; i < first; ++i) FPath.Delete(0);
    // A single region left, or a start equal to the end, means there is no move to make.
    if (FPath.Count() == 1 || StartSubSpace == EndSubSpace) FPath.Clear();
}

// ---- Plain accessors ---------------------------------------------------------------------------

TFaction* TGroup::GetFaction() const {
    TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
    return factions ? factions->GetFactionByUID(FactionUID, false) : nullptr;
}

std::string TGroup::GetFactionName() const {
    const TFaction* faction = GetFaction();
    return faction ? faction->GetName() : std::string();
}

// The name is stored even without a game. While a script is being parsed, a record of the form
// name|leader|region|units| is kept as well, such as "First|NoLeader|120|0|" for a stack still
// empty. The label is not split while the host is processing.
void TGroup::SetName(const std::string& name) {
    AutoName = name;
    const TGameSim* world = UGameSim::GameSim;
    if (!world) return;
    if (const TScriptEngine* engine = world->ScriptEngine(); engine && engine->Parsing) {
        TSubUnit* leader = GetLeader();
        NamingRecord = name + "|" + (leader ? leader->GetName() : std::string("NoLeader")) + "|" +
                       IntToString(StartSubSpace) + "|" + IntToString(Count()) + "|";
    }
    if (!(world->Host() && world->Host()->Processing)) SplitNameForLabel();
}

// The units refer to their stack by UID, so a new one has to reach them too, or they would point
// at the old number.
void TGroup::SetUID(int32_t uid) {
    if (uid == UID) return;
    UID = uid;
    for (int32_t i = 0; i < Count(); ++i) Get(i)->SetParentGroupUID(uid);
}

void TGroup::AddEntrenchLevel(int32_t delta) {
    // Added in 64 bits and floored at 0: level 2 with a change of -5 gives 0.
    EntrenchLevel = int32_t(std::max<int64_t>(0, int64_t(EntrenchLevel) + delta));
}

// With the rule switched off, reads give 1 and SetROE changes nothing. The stored value is kept
// and is what WriteBlock saves.
int32_t TGroup::GetROE() const {
    return USettings::rulROE ? ROE : 1;
}

void TGroup::SetROE(int32_t value) {
    if (USettings::rulROE) ROE = value;
}

void TGroup::RefreshKindTag() {
    KindTag = "#Kind#" + IntToString(GetKind()) + "#Kind#";
}

// ---- The block ---------------------------------------------------------------------------------

bool TGroup::Serialize(std::vector<std::string>* lines) {
    if (!ZUProcUtils::IsListValid(lines)) {
        UProfiler::WriteLog({"TGroup.Serialize", Prefix, UID, GetName(), "Uninialized container data"}, 3);
        return false;
    }
    TLineWriter::AppendLines(*lines, [&](TLineWriter& writer) { Serialize(writer); });
    return true;
}

// The texts are rebuilt first because WriteBlock writes the stored text forms of the path, orders
// and agendas, not the live lists.
void TGroup::Serialize(TLineWriter& out) {
    RefreshBlockTexts();
    WriteBlock(out, false);
}

void TGroup::RefreshBlockTexts() {
    PathText = FPath.ToFieldText();
    SpecOrdersText = SpecOrders.ToFieldText();
    const TFaction* faction = GetFaction();
    // The agendas are the computer's: a player's files never carry them.
    // The host file keeps them for every faction, so that a faction the
    // computer takes over (a major of a new game, whose level is 0 until its
    // first hosted turn) still finds the plans its scenario or its last
    // computer turn saved.
    const THost* host = UGameSim::GameSim ? UGameSim::GameSim->Host() : nullptr;
    const bool wholeGame = host && host->WritingHostFile;
    AgendasText = faction && (faction->AILevel > 0 || wholeGame) ? Agendas.Serialize() : std::string();
    RefreshKindTag();
}

// Field order is the file format: it has to match the two arrays in UnSerialize, position by
// position. When prepared is set, the units are written by their own WriteBlock instead of
// Serialize, so their texts are not asked to refresh through that call.
void TGroup::WriteBlock(TLineWriter& out, bool prepared) {
    out.Line(BlockStart);
    out.IntegerLines({UID, LinkGroupUID, StartGameSpace, StartSubSpace, MaxUnits, FactionUID, PosX, PosY,
                      EndGameSpace, EndSubSpace, TargetFactionUID, TargetGroupUID, RetreatFromFactionUID, Facing,
                      DestPosX, DestPosY, Posture, PrevSubSpace, InCity, EntrenchLevel, SpecOrderDays,
                      InterceptFactionUID, InterceptUnitUID, InitialPosture, Locked, ROE, Reserved27, Sentry,
                      RedeployTarget});
    out.IntegerLines(std::data(Reserved30), std::size(Reserved30));
    for (const std::string* text : {&AutoName, &CreationText, &PathText, &SpecOrdersText, &AINote, &AgendasText,
                                    &CustomName, &KindTag, &NamingRecord, &Reserved10Text})
        out.TextOrNull(*text);
    {
        const TLineWriter::TNested nested(out);
        for (int32_t i = 0; i < Count(); ++i) {
            if (prepared)
                Get(i)->WriteBlock(out);
            else
                Get(i)->Serialize(out);
        }
    }
    out.Line(BlockEnd);
}

// Reads back what WriteBlock wrote: integers, texts, the lists held in those texts, then the
// units. Fields are filled directly and not through the setters, so the position guard is not
// needed. A missing container or a wrong pair of tags returns false before a field is changed.
bool TGroup::UnSerialize(TLineView lines) {
    const char* const label = "TGroup.UnSerialize";
    const TGroupLoadingScope loading(*this);
    if (!lines.Valid()) {
        UProfiler::WriteLog({label, Prefix, UID, GetName(), "Uninitialized container data"}, 3);
        return false;
    }
    const auto named = [&]() -> TLogValues { return {Prefix, UID, GetName()}; };
    if (!UGlobProc::CheckBlock(label, named, lines, BlockStart, BlockEnd)) return false;
    const TLineView& block = *lines;
    return UProfiler::GuardedCall(label, [&] {
        // An entry's place here is its line in the block. A swap would raise no error and would
        // load values into the wrong fields; the reserved entries hold their places for the same
        // reason.
        const std::array<int32_t*, UGroup::IntegerFields> integers = {
            &UID,           &LinkGroupUID,   &StartGameSpace,   &StartSubSpace,
            &MaxUnits,      &FactionUID,     &PosX,             &PosY,
            &EndGameSpace,  &EndSubSpace,    &TargetFactionUID, &TargetGroupUID,
            &RetreatFromFactionUID, &Facing, &DestPosX,         &DestPosY,
            &Posture,       &PrevSubSpace,   &InCity,           &EntrenchLevel,
            &SpecOrderDays, &InterceptFactionUID, &InterceptUnitUID, &InitialPosture,
            &Locked,        &ROE,            &Reserved27,       &Sentry,
            &RedeployTarget, &Reserved30[0], &Reserved30[1],    &Reserved30[2],
            &Reserved30[3], &Reserved30[4],  &Reserved30[5]};
        const std::array<std::string*, UGroup::TextFields> texts = {
            &AutoName,    &CreationText, &PathText, &SpecOrdersText, &AINote,
            &AgendasText, &CustomName,   &KindTag,  &NamingRecord,   &Reserved10Text};
        // The end tag is no integer, so the integer part stops inside the block.
        size_t line = 1 + URecordFields::ReadIntegerLines(block, 1, integers);
        // Only a tag line ends the texts; a name that merely holds a brace
        // loads as written.
        line += URecordFields::ReadTextLines(block, line, texts);
        FPath.ReadFrmStr(PathText, true);
        SpecOrders.ReadFrmStr(SpecOrdersText, true);
        Agendas.UnSerialize(UID, AgendasText);
        UGlobProc::MakeGameUID(UID, false);
        // The previous values start equal to the loaded ones, so that loading does not count as a
        // change of entrenchment or of being in the city.
        PrevEntrenchLevel = EntrenchLevel;
        PrevInCity = InCity == 1;
        FKind = -1;
        // Units held before are dropped, so loading into a filled stack replaces its units and
        // does not add to them.
        Clear();
        // The records one after the other, as the record search finds them
        // from the line after each closing line; taking a unit in
        // recalculates the stack's quick values (depth 2).
        TRecordWalk records(block, UnitStart, UnitEnd, int32_t(line));
        TLineView record;
        while (records.Next(record)) {
            std::unique_ptr<TUnit> unit = TUnit::CreateFromText(record);
            // A unit that cannot be read, or that has no elements, is left out and the rest of the
            // stack still loads.
            if (!unit || unit->Count() == 0) continue;
            // The unit belongs to this block's stack, whatever UID it names.
            if (unit->ParentGroupUID != UID) unit->SetParentGroupUID(-1);
            AddUnit(unit, 2);
        }
    });
}

// Lets the units resolve their parent stack through the given factions, which needs those factions
// to hold their stacks already.
void TGroup::BindUnits(TFactions* factions) {
    for (int32_t i = 0; i < Count(); ++i) Get(i)->SetParentGroup(factions);
}

// ---- Composition -------------------------------------------------------------------------------

TUnit* TGroup::CreateUnit(int32_t unitDefIndex, int32_t uid, int32_t depth, const std::string& name) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    if (!defs || unitDefIndex < 0 || unitDefIndex >= defs->Count()) {
        // The list's look-up logs its own out-of-range line.
        if (defs) defs->Get(unitDefIndex);
        UProfiler::WriteLog({"TGroup.CreateUnit", "Unit Def is unknown, Unit creation ignored"}, 2);
        return nullptr;
    }
    TUnitStruc rec;
    UUnit::InitUnitStruc(rec);
    rec.UID = uid;
    rec.UnitType = unitDefIndex;
    rec.StartSubSpace = StartSubSpace;
    // The stack binds the unit when it takes it in.
    rec.ParentGroupUID = -1;
    rec.FactionUID = FactionUID;
    rec.Name = name;
    rec.Name2 = name;
    std::unique_ptr<TUnit> unit = TUnit::Create(rec);
    if (!unit) return nullptr;
    // Taken before AddUnit moves the ownership away. The caller gets a plain pointer to a unit the
    // stack owns; if the stack refuses, the unit is freed on return and the result is null.
    TUnit* result = unit.get();
    return AddUnit(unit, depth) ? result : nullptr;
}

// The last step of both AddUnit forms: it takes ownership without testing for room and without
// recalculating, so callers do both. A unit not yet pointing at this stack is bound here, and its
// elements then take the stack's faction and their unit's UID.
void TGroup::AppendUnit(std::unique_ptr<TUnit> unit) {
    TUnit& u = *unit;
    if (u.GetParentGroup() != this) {
        u.SetParentGroupUID(-1);
        u.Bind(this);
    }
    for (int32_t i = 0; i < u.Count(); ++i) {
        u.Get(i)->SetFactionUID(FactionUID);
        u.Get(i)->SetUnitUID(u.UID);
    }
    u.SubSpace = StartSubSpace;
    Add(std::move(unit));
    FKind = -1;
}

bool TGroup::HasRoomForUnit() const {
    // A MaxUnits of -1 means no limit. With a limit of 5, a stack of 4 has room, one of 5 refuses,
    // and one of 6 refuses and is logged.
    if (MaxUnits != -1 && MaxUnits < Count()) {
        UProfiler::WriteLog({"TGroup.AddUnit", "The group (UID/Name)", UID, GetName(),
                             "has been overloaded, can't add more units"},
                            3);
        return false;
    }
    // A full stack refuses silently.
    return MaxUnits != Count();
}

// The pointer is moved from only once the checks have passed, so after a refusal the caller still
// owns the unit. With depth 0 the binding is left to AppendUnit and Update does nothing, which
// leaves the recalculation to the caller.
bool TGroup::AddUnit(std::unique_ptr<TUnit>& unit, int32_t depth) {
    if (!unit) return false;
    if (!HasRoomForUnit()) return false;
    if (depth != 0 && unit->ParentGroupUID != UID) {
        unit->Unbind();
        if (!unit->Bind(this)) return false;
    }
    AppendUnit(std::move(unit));
    Update(depth);
    return true;
}

// Moves a unit over from the stack that holds it. Room is tested before the unit is taken out, so
// a full stack leaves the former one untouched.
bool TGroup::AddUnit(TUnit* unit, int32_t depth) {
    if (!unit || IndexOf(unit) >= 0) return false;
    TGroup* former = unit->GetParentGroup();
    // The place is remembered so that a refused unit can return to the same position.
    const int32_t index = former ? former->IndexOf(unit) : -1;
    // Only a unit that a stack holds can be handed over by reference.
    if (index < 0) return false;
    if (!HasRoomForUnit()) return false;
    std::unique_ptr<TUnit> owned = former->ExtractUnit(unit);
    unit->Unbind();
    if (!unit->Bind(this)) {
        // Refused: the unit goes back where it was, so it never lacks a stack.
        former->Insert(index, std::move(owned));
        former->FKind = -1;
        former->Update(2);
        return false;
    }
    // The former stack is recalculated in full only now that the move is certain; ExtractUnit has
    // refreshed just its quick values.
    former->Update(4);
    AppendUnit(std::move(owned));
    Update(depth);
    return true;
}

// Takes one unit from another stack and gives it standard names again. A unit of another faction
// changes sides if allowForeign is set; otherwise nothing moves.
bool TGroup::BorrowUnit(TUnit* unit, bool dropEmptySource, bool allowForeign) {
    if (!unit) return false;
    TGroup* source = unit->GetParentGroup();
    if (source == this) {
        UProfiler::WriteLog({"TGroup.BorrowUnit", "Src and Dst group are same, ignored"}, 2);
        return false;
    }
    bool moved = false;
    if (source && source->Count() > 0 && (MaxUnits == -1 || Count() < MaxUnits)) {
        if (unit->FactionUID != FactionUID) {
            if (!allowForeign) return false;
            unit->FactionUID = FactionUID;
        }
        moved = AddUnit(unit, 4);
        if (moved) {
            for (int32_t i = 0; i < unit->Count(); ++i) {
                const TModel* model = unit->Get(i)->GetModel();
                // Elements return to the name of their model and the unit to that of its
                // definition, so names given in the former stack do not come along.
                if (model) unit->Get(i)->Name = model->Name;
            }
            if (const TUnitDef* def = unit->GetUnitDef()) unit->SetStoredName(def->Name);
            unit->CommanderText = unit->GetName();
            unit->Commander2Text = unit->GetCommanderName();
        }
    }
    // This runs whether or not a unit moved, so a source that was already empty is dropped too.
    // The unit pointer stays valid after a move, as this stack now owns the unit.
    if (source && source->Count() == 0 && dropEmptySource) {
        if (TFaction* faction = source->GetFaction()) faction->KillGroup(source, false);
        URegionCommon::RequestUpdate(StartSubSpace, 16);
    }
    return moved;
}

// Moves units over until the other stack is empty or this one is full. True means that the other
// stack ended up empty, not that something moved: an already empty one gives true. If room runs
// out, the remaining units stay where they are and the result is false.
bool TGroup::AddGroup(TGroup*& other, bool killEmpty, bool allowForeign) {
    if (!other || other == this) return false;
    if (other->Count() == 0) {
        if (killEmpty)
            if (TFaction* faction = other->GetFaction()) faction->KillGroup(other, false);
        return true;
    }
    bool result = false;
    UProfiler::GuardedCall(
        "TGroup.AddGroup",
        [&] {
            // The chain of command before the units move: one stack keeps
            // one GHQ, and an HQ stack joining a GHQ stack leaves its GHQ.
            if (IsGHQStack()) {
                if (other->IsGHQStack())
                    other->DissolveGHQ();
                else if (other->IsHQStack())
                    other->DetachFromGHQ();
            } else if (IsHQStack()) {
                if (other->IsGHQStack()) DetachFromGHQ();
                if (other->IsHQStack()) other->DetachFromGHQ();
            } else if (GetKind() != UGroup::LandKind && other->IsHQStack()) {
                other->DetachFromGHQ();
            }
            while (other->Count() > 0 && (MaxUnits == -1 || Count() < MaxUnits)) {
                TUnit* unit = other->Get(other->Count() - 1);
                // A foreign unit without permission ends the merge at once; the units moved before
                // it stay here.
                if (unit->FactionUID != FactionUID) {
                    if (!allowForeign) return;
                    unit->FactionUID = FactionUID;
                    for (int32_t i = 0; i < unit->Count(); ++i) unit->Get(i)->SetFactionUID(FactionUID);
                }
                // Without this break a refused unit would be tried again and again, since the loop
                // ends only through the counts.
                if (!AddUnit(unit, 3)) break;
            }
            result = other->Count() == 0;
            if (result && killEmpty)
                if (TFaction* faction = other->GetFaction()) faction->KillGroup(other, false);
            // A headquarters stack that has absorbed another may change who is attached to whom,
            // so the faction links its headquarters stacks afresh.
            if (result && !IsPlainStack())
                if (TFaction* faction = GetFaction()) faction->RelinkHQStacks();
            CalcName();
        },
        3, [&] { return TLogValues{UID, GetName()}; });
    return result;
}

// Hands ownership to the caller but leaves the unit's link to this stack as it was. AddUnit relies
// on this to unbind and rebind the unit itself; use ReleaseUnit for a unit that goes to no stack
// yet.
std::unique_ptr<TUnit> TGroup::ExtractUnit(TUnit* unit) {
    const int32_t index = IndexOf(unit);
    if (index < 0) return nullptr;
    std::unique_ptr<TUnit> owned = Extract(index);
    FKind = -1;
    Update(2);
    return owned;
}

std::unique_ptr<TUnit> TGroup::ReleaseUnit(TUnit* unit) {
    std::unique_ptr<TUnit> owned = ExtractUnit(unit);
    if (!owned) return owned;
    owned->Unbind();
    // Out of the stack, the unit points at it no more, also where unbinding
    // refused (a unit already out of every region): the stack may be freed
    // before the unit finds a stack again.
    if (owned->GetParentGroup() == this) owned->SetParentGroupUID(-1);
    return owned;
}

// Removes and frees the unit. With strucDamage set, its loss may also harm the structure it is
// bound to, which must be worked out first, while the unit still exists.
void TGroup::DeleteUnit(TUnit* unit, bool strucDamage) {
    const int32_t index = IndexOf(unit);
    if (index < 0) return;
    if (strucDamage && unit->BoundStructure > 0) {
        TRegion* region = pStartRegion();
        TStructure* structure = region ? region->GetStructures().GetStrucByUID(unit->BoundStructure, true) : nullptr;
        const TStrucDef* def = structure ? structure->GetDef() : nullptr;
        if (def && def->GarrisonLossChance > 0 && !structure->MarkedForRemoval) {
            // The chance grows with each level above the first: a base of 20 and 5 per level give
            // 30 at level 3, and a roll of 30 or less does harm. A structure of level 2 or more
            // then loses one level; at level 1 it is marked for removal.
            const int64_t chance =
                int64_t(def->ChanceLoseLvlModPerLevel) * (structure->Level - 1) + def->GarrisonLossChance;
            if (UGlobProc::Dice(100) <= chance) {
                if (structure->Level >= 2)
                    structure->SetLevel(structure->Level - 1);
                else
                    structure->MarkedForRemoval = true;
            }
        }
    }
    Delete(index);
    FKind = -1;
    Update(2);
}

// One unit of kind 2 makes the whole stack kind 2; failing that, one of kind 1 makes it kind 1.
// Kinds 0, 1, 0 give 1. A unit without a definition counts as 0, and an empty stack is kind 2.
void TGroup::CalcKind() {
    int32_t kind = 2;
    UProfiler::GuardedCall(
        "TGroup.CalcKind",
        [&] {
            for (int32_t i = 0; i < Count(); ++i) Get(i)->GetSubType();
            if (Count() == 0) return;
            kind = 0;
            for (int32_t i = 0; i < Count(); ++i) {
                const TUnitDef* def = Get(i)->GetUnitDef();
                const int32_t modelKind = def ? def->GetModelKind() : 0;
                if (modelKind == 2) {
                    kind = 2;
                    return;
                }
                if (modelKind == 1) kind = 1;
            }
        },
        3, [&] { return TLogValues{UID, GetName()}; });
    FKind = kind;
}

void TGroup::SortUnits() {
    // Each unit is taken out of the stack before its key is worked out, as
    // the key's reads of the stack find the units still in it. The keyed
    // units are held on the stack for usual sizes, and put in order of
    // falling keys by insertion, which keeps units of equal keys in the
    // order they were taken (the order a stable sort gives).
    using TKeyed = std::pair<int64_t, std::unique_ptr<TUnit>>;
    constexpr size_t InlineUnits = 16;
    std::array<TKeyed, InlineUnits> inlineKeyed;
    std::vector<TKeyed> heapKeyed;
    if (size_t(Count()) > InlineUnits) heapKeyed.resize(size_t(Count()));
    TKeyed* const keyed = heapKeyed.empty() ? inlineKeyed.data() : heapKeyed.data();
    size_t taken = 0;
    // Read before the units are taken out, since the leader can no longer be found through the
    // stack once it is emptied.
    TSubUnit* commander = GetLeader();
    while (Count() > 0) {
        std::unique_ptr<TUnit> unit = Extract(0);
        const int64_t key = StackOrderKey(*unit, commander);
        TKeyed entry(key, std::move(unit));
        size_t at = taken++;
        // With keys 900 and 500 in place, a new 700 pushes 500 one place along and lands between
        // them. The strict comparison is what keeps equal keys in their order.
        for (; at > 0 && keyed[at - 1].first < entry.first; --at) keyed[at] = std::move(keyed[at - 1]);
        keyed[at] = std::move(entry);
    }
    for (size_t i = 0; i < taken; ++i) Add(std::move(keyed[i].second));
}

TUnit* TGroup::GetUnitByUID(int32_t uid, bool silent) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->UID == uid) return Get(i);
    if (!silent) UProfiler::WriteLog({"TGroup.GetUnitByUID", "The unit of UID", uid, "was not found"}, 3);
    return nullptr;
}

TSubUnit* TGroup::GetSubUnitByUID(int32_t uid, bool silent) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (TSubUnit* element = Get(i)->GetByUID(uid, true)) return element;
    if (!silent) UProfiler::WriteLog({"TGroup.GetSubUnitByUID", "The subunit of UID", uid, "was not found"}, 3);
    return nullptr;
}

TGroup* TGroup::GetLinkedGroup() {
    if (LinkGroupUID == -1) return nullptr;
    // Looked up each time: a remembered stack may have been freed since.
    const TFaction* faction = GetFaction();
    TGroup* partner = faction ? faction->GetGroupByUID(LinkGroupUID, true) : nullptr;
    // A link whose partner is gone is erased here, so a plain read can change this stack. A caller
    // that still needs the old UID must copy it first, as ClearBothLinking does.
    if (!partner) LinkGroupUID = -1;
    return partner;
}

// Writes the link on both sides, since each stack finds its partner through its own field. A link
// to some third stack is replaced after a warning.
void TGroup::MakeLinking(TGroup* other) {
    if (!other) return;
    for (TGroup* side : {this, other}) {
        const TGroup* partner = side == this ? other : this;
        if (side->LinkGroupUID != -1 && side->LinkGroupUID != partner->UID)
            UProfiler::WriteLog({"TGroup.MakeLinking", "Group", side->UID, side->GetName(),
                                 "was previously linked to UID", side->LinkGroupUID, "and is asked to link to",
                                 partner->UID},
                                2);
    }
    LinkGroupUID = other->UID;
    other->LinkGroupUID = UID;
}

// Ends the link and, when merge is set and the transport role allows it, joins the two stacks.
// True means this stack was empty or was the one handed over to its carrier, so the caller should
// not go on as if it still held its units; false covers the other outcomes.
bool TGroup::ClearBothLinking(bool merge) {
    if (Count() == 0) return true;
    if (LinkGroupUID == -1) {
        UProfiler::WriteLog({"TGroup.ClearBothLinking", "The group", UID, GetName(),
                             "is not linked to any group, nothing to do"},
                            2);
        return false;
    }
    // Copied because GetLinkedGroup resets the field when the partner is not found, and the log
    // still needs the number.
    const int32_t link = LinkGroupUID;
    TGroup* partner = GetLinkedGroup();
    if (!partner) {
        UProfiler::WriteLog({"TGroup.ClearBothLinking", "Unable to find the link-group of UID", link}, 0);
        LinkGroupUID = -1;
        return false;
    }
    const int32_t role = merge ? GetTransportRole() : 0;
    // Without a merge the role counts as 0, so the link is just cut on both sides and the units
    // stay apart.
    if (role != 3 && role != 5) {
        LinkGroupUID = -1;
        partner->LinkGroupUID = -1;
        return false;
    }
    // The carrier (role 3) takes its cargo in; a carried stack that may enter
    // its destination itself (role 5) goes into its carrier.
    if (UGameSim::GameSim) UGameSim::GameSim->UnSelectGameElt();
    TGroup* keeper = role == 3 ? this : partner;
    TGroup* merged = role == 3 ? partner : this;
    TFaction* mergedFaction = merged->GetFaction();
    // AddGroup calls Update for the units it moves; suspending both stacks skips those passes, and
    // a single Update follows once the merge is done.
    keeper->SuspendUpdate = true;
    merged->SuspendUpdate = true;
    keeper->AddGroup(merged, false, false);
    // The emptied stack is killed; its memory stays until the faction frees
    // its retired stacks, as the callers of a cancelled move may still hold it.
    if (merged && merged->Count() == 0 && mergedFaction) mergedFaction->RetireGroup(merged);
    if (merged) merged->SuspendUpdate = false;
    keeper->LinkGroupUID = -1;
    // Has to be lifted before the next call, as Update returns at once while it is set.
    keeper->SuspendUpdate = false;
    keeper->Update(3);
    return role == 5;
}

// A target of the stack's own faction or of an ally is refused with a log line, and the target set
// before stays in place.
void TGroup::SetTarget(const TGroup* target) {
    if (!target) return;
    if (target->FactionUID == FactionUID) {
        UProfiler::WriteLog(
            {"TGroup.SetTarget", "This group", UID, GetName(), "is targeting a group of his faction"}, 2);
        return;
    }
    if (const TFaction* own = GetFaction(); own && own->IsAllyOfUID(target->FactionUID)) {
        UProfiler::WriteLog(
            {"TGroup.SetTarget", "This group", UID, GetName(), "is targeting a group of a friendly faction"}, 2);
        return;
    }
    TargetFactionUID = target->FactionUID;
    TargetGroupUID = target->UID;
    if (USettings::FullDebug) UProfiler::WriteLog({GetName(), "is targetting", target->GetName()}, 0, true, false, 2);
}

// Remembers the faction last targeted before forgetting it, and drops the units' own battle
// targets too. A second call in a row therefore overwrites the memory with -1.
void TGroup::ClearTarget() {
    PrevTargetFactionUID = TargetFactionUID;
    TargetFactionUID = -1;
    TargetGroupUID = -1;
    for (int32_t i = 0; i < Count(); ++i) Get(i)->BattleTarget = -1;
}

void TGroup::ResetTarget() {
    ClearTarget();
    // Must follow ClearTarget, which has just stored the old target's faction here. A reset leaves
    // no trace of it, nor of the faction retreated from.
    PrevTargetFactionUID = -1;
    RetreatFromFactionUID = -1;
}

// Copies place, orders, stance and name. The UID, the link, the agendas and the units are not
// taken over, so this stack stays a separate one.
void TGroup::CopyStateFrom(const TGroup& other) {
    if (&other == this) return;
    {
        const TPosGuardScope guard(*this);
        SetStartGameSpace(other.StartGameSpace);
        SetStartSubSpace(other.StartSubSpace);
        EndGameSpace = other.EndGameSpace;
        SetEndSubSpace(other.EndSubSpace);
    }
    MaxUnits = other.MaxUnits;
    FactionUID = other.FactionUID;
    TargetFactionUID = other.TargetFactionUID;
    TargetGroupUID = other.TargetGroupUID;
    RetreatFromFactionUID = other.RetreatFromFactionUID;
    Facing = other.Facing;
    // Set again further down by InitialPosture's own copy, so the two may differ as they do in the
    // other stack.
    SetPosture(other.Posture);
    PrevSubSpace = other.PrevSubSpace;
    InCity = other.InCity;
    EntrenchLevel = other.EntrenchLevel;
    SpecOrderDays = other.SpecOrderDays;
    InterceptFactionUID = other.InterceptFactionUID;
    InterceptUnitUID = other.InterceptUnitUID;
    InitialPosture = other.InitialPosture;
    SetROE(other.ROE);
    Sentry = other.Sentry;
    RedeployTarget = other.RedeployTarget;
    SetName(other.GetName());
    CreationText = other.CreationText;
    // The lists pass through their saved text form, the same route that loading takes.
    FPath.ReadFrmStr(other.FPath.ToFieldText(), true);
    SpecOrders.ReadFrmStr(other.SpecOrders.ToFieldText(), true);
}

// Brings this stack in line with another version of its state. Names are taken over in any case;
// orders, place and stance only if the stack is not fixed. Its faction, unit limit and units are
// left alone.
void TGroup::SyncFrom(TGroup& other) {
    if (&other == this) return;
    SetName(other.GetName());
    CustomName = other.CustomName;
    CreationText = other.CreationText;
    if (IsFixed(false, 0)) return;
    FPath.ReadFrmStr(other.FPath.ToFieldText(), true);
    SpecOrders.ReadFrmStr(other.SpecOrders.ToFieldText(), true);
    SpecOrderDays = other.SpecOrderDays;
    LinkGroupUID = other.LinkGroupUID;
    SetPosture(other.Posture);
    InterceptFactionUID = other.InterceptFactionUID;
    InterceptUnitUID = other.InterceptUnitUID;
    InitialPosture = other.InitialPosture;
    SetROE(other.ROE);
    const TRegion* here = pStartRegion();
    // Judged by the region this stack stands in before the move below: without structures there,
    // it cannot be in a city.
    InCity = here && here->GetStructures().Count() > 0 ? other.InCity : 0;
    EntrenchLevel = other.EntrenchLevel;
    {
        const TPosGuardScope guard(*this);
        EndGameSpace = other.EndGameSpace;
        SetEndSubSpace(other.EndSubSpace);
        PrevSubSpace = other.PrevSubSpace;
        // The start region is changed through the region record that is to hold the stack, so the
        // stack changes lists and not merely a number. If that record is not found, the stack
        // stays where it is.
        if (other.StartSubSpace != StartSubSpace)
            if (TFaction* faction = GetFaction())
                if (TRegion* record = faction->GetRegions().Fetch(other.StartSubSpace, true))
                    record->SetGroupHome(this);
    }
    Facing = other.Facing;
    DestPosX = other.DestPosX;
    DestPosY = other.DestPosY;
    PosX = other.PosX;
    PosY = other.PosY;
    Locked = other.Locked;
    Sentry = other.Sentry;
    RedeployTarget = other.RedeployTarget;
    AINote = other.AINote;
    // The stored text may be out of date or empty, as it is otherwise refreshed when the block is
    // written, so it is made from the live agendas first.
    other.AgendasText = other.Agendas.Serialize();
    AgendasText = other.AgendasText;
    Agendas.UnSerialize(UID, AgendasText);
}

// ---- Recalculation -----------------------------------------------------------------------------

void TGroup::Update(int32_t depth) {
    // Depth 0 does nothing, up to 2 refreshes the quick values, 3 adds the order of units, orders,
    // command, power and names, and 4 also checks the path. An empty stack returns here and keeps
    // its last cached values.
    if (depth == 0 || SuspendUpdate || Count() == 0) return;
    // A recalculation inside another one's stretch of kept combat worths may
    // change what they were worked out from.
    TCombatValueScope::Forget();
    // Captured by reference and raised along the way, so that the log values of a failure tell
    // which stage was reached.
    int32_t step = 0;
    UProfiler::GuardedCall(
        "TGroup.Update",
        [&] {
            step = 100;
            // Comes first because the steps below read the units, and would otherwise work from
            // values kept before the change.
            for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->ResetCaches();
            CalcLeader();
            step = 110;
            CalcTransportCapacity();
            step = 120;
            CalcWeightPerTerrain();
            FGroupTerrainBonus.clear();
            step = 130;
            CalcMostNumerousUnitDefs();
            step = 160;
            CalcKind();
            step = 180;
            // A stack whose posture is not 0 cannot keep an assault order, so the order is
            // withdrawn even at the quick depth.
            if (Posture != 0) SetSpecOrder(UGroup::OrderAssault, false, false);
            step = 190;
            ResetQueryCaches();
            CalcBombardRange();
            step = 200;
            // Taking a unit out or loading one stops here, so the units are not reordered at that
            // depth.
            if (depth <= 2) return;
            step = 250;
            UpdateROEStep();
            {
                // The ordering and the power ask each element for its combat
                // worth: the power is given the worths the ordering worked out,
                // and the cohesion percent the maximum cohesion each read.
                const TCombatValueScope worths;
                step = 260;
                // Empties and refills the stack, so a unit index taken before this point may name
                // another unit after it.
                SortUnits();
                step = 300;
                CalcAbilityFlags();
                step = 390;
                UpdateSpecOrdersStep();
                step = 400;
                UpdateChainOfCommand(step);
                step = 580;
                InvalidateSpecOrders();
                step = 600;
                CalcCommands();
                step = 610;
                CalcPower();
                step = 620;
                ResetCache();
                step = 650;
                if (IsNamedHere()) {
                    // The naming is not among the steps the kept worths are
                    // proved against.
                    TCombatValueScope::Forget();
                    CalcName();
                }
                step = 700;
                CachedHitsPercent = GetAverageHitsPercent(false);
                CachedCohesionPercent = GetCohesionPercent();
            }
            CachedSupplyPercent = GetSupplyPercent(0);
            CachedBaseCmdPenalty = GetBaseStackCmdPenalty();
            // Marks the size class as unknown, as the composition it rests on may have changed.
            FSizeClass = -1;
            step = 800;
            // The symbol suffix worked out afresh. A unit type in range that
            // names a picture gives it, as TUnit::GetSymbolSuffix sets it,
            // without the copy that returns it.
            const TListUnitDefs* unitDefs = UUnitDef::ListUnitDefs;
            for (int32_t u = 0; u < Count(); ++u) {
                TUnit* unit = GetUnit(u);
                const bool inRange = unitDefs && unit->UnitType >= 0 && unit->UnitType < unitDefs->Count();
                const TUnitDef* def = inRange ? unit->GetUnitDef() : nullptr;
                if (def && !def->Bitmap.empty()) {
                    unit->SymbolSuffix = def->Bitmap;
                    continue;
                }
                unit->SymbolSuffix.clear();
                unit->GetSymbolSuffix();
            }
            step = 810;
            for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->CheckConsistency();
            step = 900;
            // A land movement type is worked out for stacks of kind 0 alone; the rest hold -1.
            CachedMoveType = GetKind() == 0 ? GetMoveType() : -1;
            ResetMoveBonusCaches();
            // The path is left alone while a block is being loaded. The first unit must hold an
            // element.
            if (depth == 4 && !Loading && GetUnit(0)->Count() > 0) {
                step = 950;
                CheckPath();
            }
            step = 1000;
        },
        3, [&] { return TLogValues{UID, GetName(), "DebugStep:", step}; });
}

// ---- The list ----------------------------------------------------------------------------------

TListGroups::~TListGroups() {
    Clear();
}

// An index out of range throws and does not give null, so loops over the list must stay within
// Count.
TGroup* TListGroups::Get(int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(index);
    return FItems[size_t(index)];
}

int32_t TListGroups::Add(TGroup* group) {
    FItems.push_back(group);
    return Count() - 1;
}

int32_t TListGroups::IndexOf(const TGroup* group) const {
    const auto found = std::find(FItems.begin(), FItems.end(), group);
    return found == FItems.end() ? -1 : int32_t(found - FItems.begin());
}

// Get checks the index before the list is touched. The entry is taken out before the stack is
// freed, so the list does not hold a dead pointer while the destructor runs. A list that does not
// own its stacks only forgets them.
void TListGroups::Delete(int32_t index) {
    TGroup* group = Get(index);
    FItems.erase(FItems.begin() + index);
    if (OwnsObjects) delete group;
}

void TListGroups::Clear() {
    // The entries are moved to a local list first, so code that looks into this list while the
    // stacks are freed finds it empty.
    std::vector<TGroup*> items;
    items.swap(FItems);
    if (OwnsObjects)
        for (TGroup* group : items)
            delete group;
}

// Asks the stacks silently and logs at most one line, for the whole list, so a miss in one stack
// is not reported when another holds the unit.
TUnit* TListGroups::GetUnitByUID(int32_t uid, bool logIfMissing) const {
    for (TGroup* group : FItems)
        if (TUnit* unit = group->GetUnitByUID(uid, true)) return unit;
    if (logIfMissing) UProfiler::WriteLog({"TListGroups.GetUnitByUID", "The unit of UID", uid, "was not found"}, 3);
    return nullptr;
}
