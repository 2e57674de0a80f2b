// Replays: what a human faction could see on each day of a hosted turn, kept
// so that the player can watch the turn again on the map.
//
// A replay holds a header, the snapshot taken when the turn's processing
// starts and one snapshot per day. A snapshot records every region (owner,
// weather, name, a copy of its structures, a few values), the stacks the
// faction saw there with their display values, and the one-line texts of the
// day's battles. The host creates the replays before the first day, takes
// their snapshots and saves them at the end of the turn as "Replay_<file
// identifier>.rpl" in the game folder (UReplayFile.cpp gives the file form).
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TBattleSummary;
class TFaction;
class TGameSim;
class TGroup;
class TRegionCmn;
class TRegionCmns;
class TRegionInfos;
class TReplay;
class TStructures;
class TWeather;

// The header of a replay.
class TReplayInfos : public TObject {
public:
    static constexpr int32_t CurrentVersion = 2;
    static constexpr size_t SpareCount = 10;

    int32_t Version = CurrentVersion;
    bool Valid = false;   // set by the reader for version 2; not stored
    double Date = 0;      // the creation moment, days since 30 December 1899
    int32_t Turn = 0;     // the world's current turn at creation
    std::string Scenario; // the scenario's display name, parse variables resolved
    int32_t Faction = -1; // UID of the faction definition of the replay's faction
    int32_t ViewValue1 = 0, ViewValue2 = 0;
    std::array<int32_t, SpareCount> SpareInts{};
    std::array<std::string, SpareCount> SpareTexts;
};

// One region of a snapshot.
class TRpRegion : public TObject {
public:
    static constexpr size_t ValueCount = 10;
    // The order of Values.
    enum TValue { vExplored, vDevelopment, vCityStyle, vSprFacing, vWSUProd, vSupplyStock, vAmmoStock, vConsProd };

    TRpRegion();
    ~TRpRegion() override;
    TRpRegion(const TRpRegion&) = delete;
    TRpRegion& operator=(const TRpRegion&) = delete;

    int32_t Region = -1;  // index of the region common
    int32_t Owner = -1;   // UID of the controller's faction definition; -1 none
    int32_t Weather = 0;  // weather kind
    // A copy of the region's structures, for the region's UID, and the text
    // it was read from (what the file stores). Snapshots of the same
    // structures share them.
    std::shared_ptr<const TStructures> Structures;
    std::shared_ptr<const std::string> StructuresText;
    std::string Name;
    bool ForeignObjective = false, OwnObjective = false, Capital = false;
    bool Hidden = false; // the faction detects nothing there; not stored
    std::array<int32_t, ValueCount> Values{};
    std::array<std::string, ValueCount> Texts;

    // Every field is the same, the structures being the same shared copy.
    bool SameAs(const TRpRegion& other) const;
};

// One stack of a snapshot.
class TRpGroup : public TObject {
public:
    static constexpr size_t ValueCount = 10;
    // The order of Values.
    enum TValue {
        vPower, vHitsPercent, vCohesionPercent, vSupplyPercent, vCmdPenalty, vLeaderRank, vEntrenchment,
        vBombardRange, vClass4Units, vHQKind
    };
    // The order of the first Texts.
    enum TText { tLoyaltySide, tUnitsByThree, tHitsPercent };

    int32_t UID = 0;
    std::string Name;
    int32_t X = 0, Y = 0;
    int32_t Region = -1;
    std::string TypeName;
    int32_t Grouping = 0;
    int32_t Kind = 0;
    int32_t Faction = -1; // UID of the faction definition of the stack's faction
    bool InCity = false;
    std::array<int32_t, ValueCount> Values{};
    std::array<std::string, ValueCount> Texts;

    // The order of the records in the file: the power, plus 10000 for an HQ
    // stack, plus 100000 for a GHQ stack.
    int32_t SortKey() const;
    // Every field is the same.
    bool SameAs(const TRpGroup& other) const;
};

// An owning list of records that snapshots may share: a record that is the
// same in two snapshots (another faction's of the same day, or the day
// before) is kept once. The records do not change once listed.
template <typename T> class TSharedRecords : public TObject {
public:
    int32_t Count() const { return int32_t(FItems.size()); }
    // The record at the index; EListError outside the list.
    const T* Get(int32_t index) const {
        if (index < 0 || index >= Count()) throw EListError(index);
        return FItems[size_t(index)].get();
    }
    const std::shared_ptr<const T>& Share(int32_t index) const {
        if (index < 0 || index >= Count()) throw EListError(index);
        return FItems[size_t(index)];
    }
    // Appends the record (an empty pointer is refused).
    void Add(std::shared_ptr<const T> item) {
        if (item) FItems.push_back(std::move(item));
    }

private:
    std::vector<std::shared_ptr<const T>> FItems;
};

class TRegionsData : public TSharedRecords<TRpRegion> {};

class TGroupsData : public TSharedRecords<TRpGroup> {
public:
    // The UIDs of the stacks recorded in the region, in list order (the
    // array emptied first).
    void GetRegionGroupUIDs(int32_t region, std::vector<int32_t>& uids) const;
    // The record of the UID (the last when several match); nothing when none.
    const TRpGroup* GetByUID(int32_t uid) const;
};

// The day's battles: while recording their one-line texts; after loading
// also the battle summaries read from them.
class TBattlesData : public TObject {
public:
    TBattlesData();
    ~TBattlesData() override;
    TBattlesData(const TBattlesData&) = delete;
    TBattlesData& operator=(const TBattlesData&) = delete;

    std::vector<std::string> Texts;
    TObjectList<TBattleSummary> Summaries;
    // The summary whose region is the given one; nothing when none.
    TBattleSummary* GetByRegion(int32_t region) const;
};

// What the snapshots of one day share whatever their faction: each region's
// structure copy and its text, and each stack's record. A structure copy is
// kept from one day to the next while its text stays the same.
class TReplayDayCache {
public:
    // Forgets the stack records of another day.
    void StartDay(int32_t day);

private:
    friend class TReplayItem;
    struct TRegionShare {
        std::shared_ptr<const std::string> Text;
        std::shared_ptr<const TStructures> Copy;
        int32_t Day = INT32_MIN;
    };
    int32_t FDay = INT32_MIN;
    std::vector<TRegionShare> FRegions;
    // The stack records of the day and of the day before, by stack UID.
    std::unordered_map<int32_t, std::shared_ptr<const TRpGroup>> FGroups, FEarlierGroups;
};

// One snapshot.
class TReplayItem : public TObject {
public:
    static constexpr size_t SpareCount = 10;

    explicit TReplayItem(TReplay* replay);

    TReplay* Replay;
    int32_t Day = 0;
    std::array<int32_t, SpareCount> SpareInts{};
    std::array<std::string, SpareCount> SpareTexts;
    TRegionsData Regions;
    TGroupsData Groups;
    TBattlesData Battles;

    // Fills the snapshot with what the faction sees of every region common
    // on the day. Each region common's battle records of the day are
    // emptied afterwards unless keepBattles (the host keeps them for the
    // next faction's snapshot of the same day). A fault in a region is
    // logged as an error and ends the snapshot; the regions recorded so far
    // stay.
    // With a cache, what it holds for the day is taken instead of made again.
    void TakeShot(int32_t day, TFaction* faction, TRegionCmns* commons, bool keepBattles = false,
                  TReplayDayCache* cache = nullptr);

private:
    void RecordRegion(int32_t index, TFaction& faction, TRegionCmns& commons, bool keepBattles,
                      TReplayDayCache* cache, const TReplayItem* earlier);
    void RecordStructures(TRpRegion& region, TRegionCmn& common, TRegionCmns& commons, TReplayDayCache* cache);
    void RecordGroup(TGroup& group, int32_t region, TReplayDayCache* cache);
    // The replay's snapshot before this one; nothing for the first.
    const TReplayItem* Earlier() const;
};

class TReplay : public TObjectList<TReplayItem> {
public:
    static constexpr char Magic[] = "\x03RPL";
    static constexpr size_t MagicSize = 4;

    // An empty replay with a new header; the replay view's last day becomes
    // the days per turn - 1.
    explicit TReplay(TWeather* weather);
    ~TReplay() override;
    TReplay(const TReplay&) = delete;
    TReplay& operator=(const TReplay&) = delete;

    int32_t CurrentIndex = -1;
    TWeather* Weather;
    std::unique_ptr<TReplayInfos> Infos;
    std::unique_ptr<TReplayItem> Initial;

    void Clear() override;

    // ---- The file (UReplayFile.cpp) ----
    // Writes the file, zipped under UseZip; errors are logged as critical.
    void Save(const std::string& fileName);
    // The same, the file's bytes made in `room` (emptied first): a caller
    // that saves several replays writes each into the room of the last.
    void Save(const std::string& fileName, std::string& room);
    // Reads header and snapshots into the replay (emptied first); the
    // replay view's last day becomes the number of daily snapshots - 1.
    bool Load(const std::string& fileName);
    // Reads the header only: true once the magic matched; Infos->Valid tells
    // whether its version is the one this program reads.
    bool LoadInfos(const std::string& fileName);
};

namespace UReplay {

// The replays of the turn being hosted, one per recorded faction in faction
// order.
extern TObjectList<TReplay> Replays;

// The current moment as days since 30 December 1899 (local time).
double NowAsDateTime();

// The faction gets a replay: played by a human (AI level 0), not passive,
// and, with AIActivated off, the player faction or one whose orders file
// exists.
bool IsRecorded(const TGameSim& world, const TFaction& faction);

// Before the first day: Replays emptied and refilled, each replay with its
// header and initial snapshot (day -1).
void StartTurnReplays(TGameSim& world, int32_t day);
// After the day's phases: the j-th recorded faction's snapshot appended to
// the j-th replay; a faction beyond the replays gets none.
void TakeDailyShots(TGameSim& world, int32_t day);
// At the end of the turn: every replay saved in the game folder as
// "Replay_" + the file identifier of its faction definition + ".rpl", then
// freed.
void SaveTurnReplays(const TGameSim& world);

// A structure list for the region read from a structure block (an empty
// list for no lines). The copies are records, not game objects: they move
// no game-UID counter and ask the region commons for no rebuild.
std::unique_ptr<TStructures> CopyStructures(const std::vector<std::string>& lines, int32_t regionUID,
                                            TRegionCmns* commons);

// "Replay_" + the file identifier + "." + the replay extension.
std::string ReplayFileName(const std::string& factionFileID);

} // namespace UReplay
