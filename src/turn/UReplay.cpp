// The replay recorder: the snapshots of what a faction sees, and the host's
// three steps that create, fill and save the replays of a hosted turn.
#include "turn/UReplay.h"

#include "affairs/UBattleSummary.h"
#include "core/UFileParser.h"
#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

// ---- Records ----------------------------------------------------------------------------------

TRpRegion::TRpRegion() = default;
TRpRegion::~TRpRegion() = default;

// Lifts headquarters stacks above the others: a power of 350 gives 350 for a plain stack, 10350
// for HQ kind 1 and 100350 for kind 2. The ranking holds while power stays below the added steps.
int32_t TRpGroup::SortKey() const {
    const int32_t hq = Values[vHQKind];
    return Values[vPower] + (hq == 1 ? 10000 : 0) + (hq == 2 ? 100000 : 0);
}

// The caller's vector is emptied first, so a region without stacks yields an empty list rather
// than old entries. The UIDs keep the order in which the stacks were recorded.
void TGroupsData::GetRegionGroupUIDs(int32_t region, std::vector<int32_t>& uids) const {
    uids.clear();
    for (int32_t i = 0; i < Count(); ++i)
        if (Get(i)->Region == region) uids.push_back(Get(i)->UID);
}

// Structures and StructuresText are shared pointers, so this compares identity, not content. Two
// records match only when RecordStructures handed both the same cached copy; equal structures
// copied twice count as different.
bool TRpRegion::SameAs(const TRpRegion& other) const {
    return Region == other.Region && Owner == other.Owner && Weather == other.Weather &&
           Structures == other.Structures && StructuresText == other.StructuresText && Name == other.Name &&
           ForeignObjective == other.ForeignObjective && OwnObjective == other.OwnObjective &&
           Capital == other.Capital && Hidden == other.Hidden && Values == other.Values && Texts == other.Texts;
}

// RecordGroup drops the new record when this returns true, so a field added to the record must be
// compared here too. Otherwise a change in that field alone would be lost to the older record.
bool TRpGroup::SameAs(const TRpGroup& other) const {
    return UID == other.UID && Name == other.Name && X == other.X && Y == other.Y && Region == other.Region &&
           TypeName == other.TypeName && Grouping == other.Grouping && Kind == other.Kind &&
           Faction == other.Faction && InCity == other.InCity && Values == other.Values && Texts == other.Texts;
}

// Searches from the end, so the stack added last wins if a UID occurs twice. The result is null
// when the UID is not in the snapshot.
const TRpGroup* TGroupsData::GetByUID(int32_t uid) const {
    for (int32_t i = Count(); i-- > 0;)
        if (Get(i)->UID == uid) return Get(i);
    return nullptr;
}

TBattlesData::TBattlesData() = default;
TBattlesData::~TBattlesData() = default;

// The first summary of the region wins; null means that none is listed for it.
TBattleSummary* TBattlesData::GetByRegion(int32_t region) const {
    for (int32_t i = 0; i < Summaries.Count(); ++i)
        if (Summaries.Get(i)->RegionUID == region) return Summaries.Get(i);
    return nullptr;
}

TReplayItem::TReplayItem(TReplay* replay) : Replay(replay) {}

// Creating a replay also sets the global last day, counted from 0: with 7 days per turn it becomes
// 6.
TReplay::TReplay(TWeather* weather) : Weather(weather), Infos(std::make_unique<TReplayInfos>()) {
    UGlobVar::ReplayLastDay = UGlobProc::DaysPerTurn - 1;
}

TReplay::~TReplay() = default;

// Only the listed items go, and the index returns to -1, meaning no current item. The initial
// snapshot and the infos stay.
void TReplay::Clear() {
    TObjectList<TReplayItem>::Clear();
    CurrentIndex = -1;
}

// ---- Snapshot ---------------------------------------------------------------------------------

namespace {

// A stack with a GHQ designation is a GHQ stack (2), one with an HQ unit an
// HQ stack (1).
int32_t HeadquartersKind(TGroup& group) {
    // The GHQ test comes first, so a stack that passes both tests is recorded as 2.
    if (group.IsGHQStack()) return 2;
    return group.IsHQStack() ? 1 : 0;
}

// The type name of a unit type; empty for a type the program does not have.
std::string UnitTypeName(int32_t unitDefUID) {
    // The UID is used as an index into the definitions, hence the check against both ends of the
    // list before Get.
    TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    if (!defs || unitDefUID < 0 || unitDefUID >= defs->Count()) return {};
    TUnitDef* def = defs->Get(unitDefUID);
    return def ? def->GetTypeName() : std::string();
}

// The unit type that stands for the stack on the map: the type a combined
// first unit stands for (with a leader unit), the leader's with LeaderOnTop
// for a land stack, else the most numerous of its kind.
std::string StandingTypeName(TGroup& group) {
    TUnit* leaderUnit = group.GetLeaderUnit();
    TUnit* first = group.Count() > 0 ? group.Get(0) : nullptr;
    // The merged type takes precedence over the LeaderOnTop setting, but only with a leader unit
    // present; a combined first unit without one falls through to the later cases.
    if (first && first->GetMergeCount() > 0 && leaderUnit) return UnitTypeName(first->GetMergedUnitType());
    const int32_t kind = group.GetKind();
    if (USettings::LeaderOnTop && kind == 0 && leaderUnit) {
        TUnitDef* def = leaderUnit->GetUnitDef();
        return def ? def->GetTypeName() : std::string();
    }
    return UnitTypeName(group.GetMostNumerousUnitDef(kind));
}

// A structure's own name when it differs from its definition's.
bool HasOwnName(const TStructure* structure, std::string& name) {
    // The name is written only when the result is true, so callers can try several structures in a
    // row on the same string. A structure without a definition counts as having its own name.
    if (!structure) return false;
    const TStrucDef* def = structure->GetDef();
    if (def && structure->Name == def->Name) return false;
    name = structure->Name;
    return true;
}

// While a snapshot's structures are copied: the copies are records, not
// game objects, so they neither move the game-UID counter nor ask the
// region commons to rebuild their region.
class TRecordCopying {
public:
    // The flags' present values are stored before they are set, because the destructor puts back
    // what was there rather than false. A copy made while updates are already suspended therefore
    // does not resume them early.
    explicit TRecordCopying(TRegionCmns* commons)
        : FCommons(commons), FSuspended(commons && commons->UpdatesSuspended), FFrozen(UGlobProc::GameUIDFrozen) {
        if (FCommons) FCommons->UpdatesSuspended = true;
        UGlobProc::GameUIDFrozen = true;
    }
    ~TRecordCopying() {
        if (FCommons) FCommons->UpdatesSuspended = FSuspended;
        UGlobProc::GameUIDFrozen = FFrozen;
    }
    TRecordCopying(const TRecordCopying&) = delete;
    TRecordCopying& operator=(const TRecordCopying&) = delete;

private:
    TRegionCmns* FCommons;
    bool FSuspended, FFrozen;
};

} // namespace

namespace UReplay {

std::unique_ptr<TStructures> CopyStructures(const std::vector<std::string>& lines, int32_t regionUID,
                                            TRegionCmns* commons) {
    // The result is never null: without lines it is an empty structure list, which RecordRegion
    // can query like a filled one.
    auto copy = std::make_unique<TStructures>(regionUID);
    if (lines.empty()) return copy;
    // Must stand before UnSerialize, which creates the copied structures, and stays in force until
    // the function returns.
    TRecordCopying copying(commons);
    copy->UnSerialize(TLineView(lines));
    return copy;
}

} // namespace UReplay

void TReplayDayCache::StartDay(int32_t day) {
    // Several replays take their shots on the same day, and only the first may rotate the records.
    // A second rotation would replace the earlier day's groups with today's half-filled set.
    if (day == FDay) return;
    FDay = day;
    // Going from day 3 to day 4, the groups of day 2 are dropped and those of day 3 become the
    // earlier ones, leaving FGroups empty. The region shares are not touched, since they carry
    // their own day stamp.
    FEarlierGroups.clear();
    FEarlierGroups.swap(FGroups);
}

const TReplayItem* TReplayItem::Earlier() const {
    // The initial snapshot has no predecessor. The test also keeps it from being taken for an
    // unlisted item below, which would return the snapshot itself while the list is empty.
    if (!Replay || Replay->Initial.get() == this) return nullptr;
    // Not listed yet: the last one listed; listed: the one before it.
    const int32_t at = Replay->IndexOf(this);
    if (at < 0) return Replay->Count() > 0 ? Replay->Get(Replay->Count() - 1) : Replay->Initial.get();
    // The first listed item follows the initial snapshot, so index 0 leads to Initial and index 3
    // to item 2.
    return at > 0 ? Replay->Get(at - 1) : Replay->Initial.get();
}

void TReplayItem::TakeShot(int32_t day, TFaction* faction, TRegionCmns* commons, bool keepBattles,
                           TReplayDayCache* cache) {
    // The day is set even when the faction or the region commons are missing and the snapshot
    // stays empty.
    Day = day;
    if (!faction || !commons) return;
    // Declared outside the guarded lambda so that the log values can name the region that was
    // being recorded.
    int32_t index = 0;
    UProfiler::GuardedCall(
        "TReplayItem.TakeShot",
        [&] {
            if (cache) cache->StartDay(day);
            // Without a cache there is no comparison with the snapshot before, and the region
            // records are all stored anew.
            const TReplayItem* earlier = cache ? Earlier() : nullptr;
            for (; index < commons->Count(); ++index)
                RecordRegion(index, *faction, *commons, keepBattles, cache, earlier);
        },
        2,
        [&]() -> TLogValues { return {"Day:", day, "Faction:", faction->GetName(), "RegionCmn:", index}; });
}

// Avoids copying structures on two levels. A share stamped with the current day is reused without
// serializing; an older one is compared by its serialized text, and a new copy is built only when
// that text differs.
void TReplayItem::RecordStructures(TRpRegion& region, TRegionCmn& common, TRegionCmns& commons,
                                   TReplayDayCache* cache) {
    TReplayDayCache::TRegionShare* share = nullptr;
    if (cache) {
        // Grown before the pointer into it is taken, because resizing moves the elements and would
        // leave the pointer dangling.
        if (cache->FRegions.size() <= size_t(region.Region)) cache->FRegions.resize(size_t(region.Region) + 1);
        share = &cache->FRegions[size_t(region.Region)];
        // Relies on the structures staying unchanged between the snapshots of one day: a change
        // made between two factions' shots would not appear in the second.
        if (share->Day == cache->FDay && share->Copy) {
            region.Structures = share->Copy;
            region.StructuresText = share->Text;
            return;
        }
    }
    std::vector<std::string> lines;
    common.Structures.Serialize(&lines);
    auto text = std::make_shared<std::string>();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text->append("\r\n");
        text->append(lines[i]);
    }
    if (share && share->Copy && *share->Text == *text) {
        // Unchanged since an earlier day: the copy made then stands.
        share->Day = cache->FDay;
    } else {
        // The copy is rebuilt from the serialized lines, so later changes to the live structures
        // do not reach the snapshot.
        std::shared_ptr<const TStructures> copy = UReplay::CopyStructures(lines, common.UID, &commons);
        if (!share) {
            region.Structures = std::move(copy);
            region.StructuresText = std::move(text);
            return;
        }
        *share = {std::move(text), std::move(copy), cache->FDay};
    }
    region.Structures = share->Copy;
    region.StructuresText = share->Text;
}

// Builds one region's record, stores it or shares the earlier snapshot's, then adds the visible
// stacks and battle texts. Region holds the index in the commons, while lookups about the region
// go by the UID of its common.
void TReplayItem::RecordRegion(int32_t index, TFaction& faction, TRegionCmns& commons, bool keepBattles,
                               TReplayDayCache* cache, const TReplayItem* earlier) {
    TRegionCmn* common = commons.Get(index);
    auto record = std::make_shared<TRpRegion>();
    TRpRegion& region = *record;
    region.Region = index;
    const TFaction* controller = commons.GetController(common->UID);
    const TFactionDef* controllerDef = controller ? controller->GetFactionDef() : nullptr;
    // No controller, or one without a definition, is recorded as -1.
    region.Owner = controllerDef ? controllerDef->UID : -1;
    region.Weather = Replay && Replay->Weather ? Replay->Weather->GetWeather(common->UID) : 0;
    // Both detection queries must find nothing before the region counts as hidden; a positive
    // level in either one is enough to show its stacks and battles.
    region.Hidden = commons.GetDetectionLevel(common->UID, &faction, 0) <= 0 &&
                    commons.GetDetectionLevel(common->UID, &faction, 2) <= 0;

    // Must come before the city, fort and depot are read, since it fills region.Structures, which
    // is dereferenced next. It also needs region.Region to be set, as the cache is indexed by it.
    RecordStructures(region, *common, commons, cache);
    const TStructures& copy = *region.Structures;
    if (copy.GetCity()) {
        // Objectives are marked only in regions with a city. At most one of the two flags is set,
        // depending on whether the objective is the viewing faction's own.
        if (commons.IsObjectiveRegion(&faction, common->UID)) {
            if (faction.IsObjectiveRgn(common->UID))
                region.OwnObjective = true;
            else
                region.ForeignObjective = true;
        }
        // The holder comes from the live structures rather than the copy: the faction of the first
        // structure decides whether the region is a capital.
        const TStructure* first = common->Structures.Count() > 0 ? common->Structures.Get(0) : nullptr;
        const TFaction* holder = first ? first->Faction : nullptr;
        region.Capital = holder && holder->IsCapitalRgn(common->UID);
    }

    // The first structure with a name of its own names the region, in the order city, fort, depot.
    // If none has one, the viewing faction's own region gives the name, and failing that the
    // common does.
    if (!HasOwnName(copy.GetCity(), region.Name) && !HasOwnName(copy.GetFort(), region.Name) &&
        !HasOwnName(copy.GetDepot(), region.Name)) {
        if (TRegion* own = faction.GetRegions().Find(common->UID))
            region.Name = own->GetName();
        else
            region.Name = common->Name;
    }

    const TRegionDef* def = common->GetDef();
    // These values are recorded for hidden regions as well; only stacks and battle texts are
    // withheld.
    region.Values[TRpRegion::vExplored] = faction.IsRegionExplored(common->UID) ? 1 : 0;
    region.Values[TRpRegion::vDevelopment] = common->GetDevelopment();
    region.Values[TRpRegion::vCityStyle] = common->CityStyle;
    region.Values[TRpRegion::vSprFacing] = def ? def->SprFacing : 0;
    region.Values[TRpRegion::vWSUProd] = common->GetWSUProd();
    region.Values[TRpRegion::vSupplyStock] = common->GetSupplyStock();
    region.Values[TRpRegion::vAmmoStock] = common->GetAmmoStock();
    region.Values[TRpRegion::vConsProd] = common->GetConsProd();
    // The same record as the snapshot before is kept once.
    if (earlier && index < earlier->Regions.Count() && earlier->Regions.Get(index)->SameAs(region))
        Regions.Add(earlier->Regions.Share(index));
    else
        Regions.Add(std::move(record));

    // Being visible as a region is not enough for a stack, which must also pass its own sight test
    // for this faction.
    if (!region.Hidden) {
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            if (group->IsSeenBy(&faction, group->GetWeather())) RecordGroup(*group, index, cache);
        }
        for (const TBattleItem& battle : common->BattleItems) Battles.Texts.push_back(battle.Summary);
    }
    // A snapshot consumes the day's battle records.
    if (!keepBattles) common->BattleItems.clear();
}

// The record depends on the stack alone, not on who sees it, so the first faction that sees a
// stack on a day makes the record and the others share it. Visibility must therefore be checked by
// the caller.
void TReplayItem::RecordGroup(TGroup& group, int32_t region, TReplayDayCache* cache) {
    if (cache) {
        if (const auto kept = cache->FGroups.find(group.UID); kept != cache->FGroups.end()) {
            Groups.Add(kept->second);
            return;
        }
    }
    auto record = std::make_shared<TRpGroup>();
    TRpGroup& stack = *record;
    stack.UID = group.UID;
    stack.Name = group.GetName();
    stack.X = group.PosX;
    stack.Y = group.PosY;
    // PosX and PosY serve as the starting values; a stack under a move order has them passed on to
    // be adjusted for its next step.
    if (group.HasMoveOrder()) group.GetMovingPos(group.GetNextSubSpaceUID(), stack.X, stack.Y);
    stack.Region = region;
    stack.TypeName = StandingTypeName(group);
    // The map's grouping of stacks drawn at one place is made by the
    // presentation, which keeps no count yet.
    stack.Grouping = 0;
    stack.Kind = group.GetKind();
    const TFaction* owner = group.GetFaction();
    const TFactionDef* ownerDef = owner ? owner->GetFactionDef() : nullptr;
    stack.Faction = ownerDef ? ownerDef->UID : -1;
    stack.InCity = group.InCity != 0;
    const int32_t hits = group.GetAverageHitsPercent(false);
    TSubUnit* leader = group.GetLeader();
    stack.Values[TRpGroup::vPower] = group.GetPower();
    stack.Values[TRpGroup::vHitsPercent] = hits;
    stack.Values[TRpGroup::vCohesionPercent] = group.GetCohesionPercent();
    stack.Values[TRpGroup::vSupplyPercent] = group.GetSupplyPercent(0);
    stack.Values[TRpGroup::vCmdPenalty] = group.GetStackCmdPenalty();
    // -1 marks a stack without a leader, and likewise a missing owner in the faction and loyalty
    // fields.
    stack.Values[TRpGroup::vLeaderRank] = leader ? leader->GetLeaderRank() : -1;
    stack.Values[TRpGroup::vEntrenchment] = group.EntrenchLevel;
    stack.Values[TRpGroup::vBombardRange] = group.GetBombardRange();
    stack.Values[TRpGroup::vClass4Units] = group.CountUnitsOfClasses({4}, false);
    stack.Values[TRpGroup::vHQKind] = HeadquartersKind(group);
    stack.Texts[TRpGroup::tLoyaltySide] = std::to_string(owner ? owner->LoyaltySide : -1);
    // Combat and support units together are divided by three and rounded to the nearest whole: 7
    // units give 2, 8 give 3, and a single unit gives 0.
    const double units = double(group.CountCombatUnits(false) + group.CountSupportUnits(false));
    stack.Texts[TRpGroup::tUnitsByThree] = std::to_string(int64_t(std::nearbyint(units / 3.0)));
    stack.Texts[TRpGroup::tHitsPercent] = std::to_string(hits);
    // Taking over the earlier record below frees the new one, so the reference stack must not be
    // used after that point.
    std::shared_ptr<const TRpGroup> shared = std::move(record);
    if (cache) {
        // The same record as the day before is kept once.
        if (const auto earlier = cache->FEarlierGroups.find(group.UID);
            earlier != cache->FEarlierGroups.end() && earlier->second->SameAs(stack))
            shared = earlier->second;
        // Stored under today's groups even when it is the earlier record, so an unchanged stack
        // keeps sharing one record from day to day.
        cache->FGroups.emplace(group.UID, shared);
    }
    Groups.Add(std::move(shared));
}

// ---- The host's steps -------------------------------------------------------------------------

namespace UReplay {

// Holds the replays from StartTurnReplays until SaveTurnReplays. Their order matters, because the
// daily shots match them to factions by position.
TObjectList<TReplay> Replays;

namespace {
// The day's shared records of the replays being recorded.
std::unique_ptr<TReplayDayCache> DayCache;
} // namespace

double NowAsDateTime() {
    // Days between 30 December 1899 and 1 January 1970.
    constexpr double UnixEpochDay = 25569.0;
    // Counts in days, with the time of day as the fraction. The local offset from UTC is added
    // before dividing: 43200 seconds after the epoch at an offset of 3600 gives 25569 + 46800 /
    // 86400, about 25569.54.
    const auto now = std::chrono::system_clock::now();
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    return UnixEpochDay + (seconds + double(local.tm_gmtoff)) / 86400.0;
}

// Only full factions with AI level 0 qualify. With AIActivated set they all do; otherwise it takes
// being the current faction or having an orders file on disk.
bool IsRecorded(const TGameSim& world, const TFaction& faction) {
    if (faction.AILevel != 0 || !faction.IsFullFaction()) return false;
    if (USettings::AIActivated || &faction == world.CurrentFaction) return true;
    return UPlatFiles::FileExists(world.OrdersFileOf(faction));
}

void StartTurnReplays(TGameSim& world, int32_t day) {
    // Replays and cache start afresh together, so no record of a previous turn is shared into this
    // one.
    Replays.Clear();
    DayCache = std::make_unique<TReplayDayCache>();
    TFactions& factions = *world.Factions();
    std::string scenario;
    TFileParser::ResolveParseVar(world.ScenarioDisplayName, false, scenario);
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        if (!IsRecorded(world, *faction)) continue;
        auto replay = std::make_unique<TReplay>(world.Weather());
        TReplayInfos& infos = *replay->Infos;
        infos.Date = NowAsDateTime();
        infos.Turn = world.CurrentTurn;
        const TFactionDef* def = faction->GetFactionDef();
        infos.Faction = def ? def->UID : -1;
        infos.Scenario = scenario;
        if (world.RenderInfos) {
            infos.ViewValue1 = world.RenderInfos->ScrollX;
            infos.ViewValue2 = world.RenderInfos->ScrollY;
        }
        // Stored as Initial before the shot is taken, because Earlier recognizes the first
        // snapshot by comparing itself with that pointer.
        replay->Initial = std::make_unique<TReplayItem>(replay.get());
        // Battles are not kept here, so records left from before the turn are emptied ahead of the
        // daily shots.
        replay->Initial->TakeShot(day, faction, world.RegionCmns(), false, DayCache.get());
        Replays.Add(std::move(replay));
    }
}

// Adds one snapshot to each matched replay. It needs StartTurnReplays to have run; without replays
// it takes no shots and leaves the battle records alone.
void TakeDailyShots(TGameSim& world, int32_t day) {
    TFactions& factions = *world.Factions();
    std::vector<TFaction*> recorded;
    for (int32_t i = 0; i < factions.Count(); ++i)
        if (IsRecorded(world, *factions.Get(i))) recorded.push_back(factions.Get(i));
    // The n-th recorded faction belongs to the n-th replay, which holds as long as IsRecorded
    // picks the same factions as at the start of the turn. The smaller count keeps both indexes in
    // range.
    const size_t shots = std::min(recorded.size(), size_t(Replays.Count()));
    for (size_t j = 0; j < shots; ++j) {
        TReplay* replay = Replays.Get(int32_t(j));
        auto item = std::make_unique<TReplayItem>(replay);
        // Every faction's snapshot shows the day's battles it sees; the last
        // one empties the records.
        if (!DayCache) DayCache = std::make_unique<TReplayDayCache>();
        // With three shots, the first two keep the battle records and the third empties them.
        item->TakeShot(day, recorded[j], world.RegionCmns(), j + 1 < shots, DayCache.get());
        // Added only after the shot, when the last listed item is still the previous day's.
        replay->Add(std::move(item));
    }
}

std::string ReplayFileName(const std::string& factionFileID) {
    // The dot is supplied here, so ExtReplay is expected without one.
    return "Replay_" + factionFileID + "." + UGlobVar::ExtReplay;
}

void SaveTurnReplays(const TGameSim& world) {
    std::string folder = UPlatFiles::NormalizePath(world.GameFileName);
    const size_t slash = folder.rfind('/');
    // The slash is kept so that the file name can be appended directly: "games/one/turn.dat" gives
    // "games/one/". A name without a slash gives an empty folder, and the replay goes to the
    // current directory.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    // The replays of one game are alike in size: each file is made in the
    // room of the one before.
    std::string room;
    for (int32_t i = 0; i < Replays.Count(); ++i) {
        TReplay* replay = Replays.Get(i);
        const TFactionDef* def =
            UFactionDef::FactionDefs ? UFactionDef::FactionDefs->GetFactionByUID(replay->Infos->Faction, false)
                                     : nullptr;
        // A missing definition list ends here too. The replay is logged and skipped, and the
        // remaining ones are still saved.
        if (!def) {
            UProfiler::WriteLog({"THost.PostHostProcess", "No faction definition of UID", replay->Infos->Faction,
                                 "for its replay"},
                                2);
            continue;
        }
        replay->Save(folder + ReplayFileName(def->FactionFileID), room);
    }
    // Ends the recording: the replays are released, including skipped ones, and the cache gives up
    // its shares of their records.
    Replays.Clear();
    DayCache.reset();
}

} // namespace UReplay
