// Units: the middle level of the forces. A stack owns its units, a unit owns
// its elements (in order). A unit is an instance of a unit type and belongs
// to one faction and one parent stack.
//
// "{Unit}" block, one value a line:
//   {Unit}
//   22 integer lines: UID UnitType FormationLevel SubSpace Activated
//     ParentGroupUID FactionUID DaysSpent Supplied Busy MoveTarget
//     HideOverride Fixed BesiegedIn PrivFormation LeaderOrderRegion
//     PrevTarget PrevDaysSpent AwaitingPayment BoundStructure Reserved21
//     Reserved22
//   12 text lines ("NULL" when empty): Name ShortNameText LdrFormationName
//     InternalName Reserved5Text MergeHistory CommanderText Commander2Text
//     GHQName HQName PowerText Reserved12Text
//   every element's "{SubUnit}" block, each line preceded by two blanks
//   {/Unit}
// The reader takes integer lines until the first line that is not an
// integer, the texts from the line after it until a tag line.
//
// The merge history (MergeHistory) is a list of entries, each followed by
// "&": name|unit type|commander text|element UIDs separated by blanks.
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"
#include "forces/USubUnit.h"
#include "forces/UUnitStepCosts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TFaction;
class TFactionDef;
class TFactions;
class TGroup;
class TModel;
class TPathFinder;
class TPathNode;
class TRegion;
class TSearchRegions;
class TTerrainDef;
class TUnitDef;
class TLineWriter;
struct TDamageRequest;

// What a unit is created from; InitUnitStruc gives the defaults.
struct TUnitStruc {
    int32_t UID = -2; // -2 asks for a new game UID
    int32_t UnitType = -1;
    int32_t Spare3 = 0;
    int32_t StartSubSpace = -1;
    int32_t Activated = 0;
    int32_t ParentGroupUID = -1;
    int32_t FactionUID = -1;
    int32_t DaysSpent = 0;
    std::string Name = "_genName"; // "_genName" asks the faction for a name
    std::string Name2;
    int32_t Supplied = 1;
    int32_t Busy = 0;
    int32_t Spare13 = -1;
    int32_t Spare14 = -1;
    int32_t HideOverride = 0;
    int32_t Fixed = 0; // not used: a new unit is never fixed
    int32_t BesiegedIn = -1;
    std::string Text;
};

class TUnit;

namespace UUnit {

// Every field of the record to its default.
void InitUnitStruc(TUnitStruc& rec);

// The element families in the order units sort their elements; also the
// families a loaded element may have.
constexpr int32_t FamilyCount = 52;
extern const std::array<int32_t, FamilyCount> FamilySortTable;
bool IsKnownFamily(int32_t family);

// Sort comparison of two units by raising days, ascending (a missing unit
// counts 0) (UUnitLeaders.cpp).
int32_t CompareUnitsByRaisingDays(const TUnit* a, const TUnit* b);

// Number of ability flags a unit keeps for its elements' ability tests.
constexpr int32_t AbilityFlagCount = 27;

} // namespace UUnit

// The step costs a unit keeps during a turn, by key value. An open-addressing
// table of (key, cost) slots: each stack recalculation empties it, and an
// unordered map would free and later allocate again one node per step, so
// here emptying only starts a new generation and a slot of an older one
// counts as free. It answers as a map would: find gives the cost kept under a
// key since the last clear, or end() when there is none.
//
// A recalculation of the stack may set the kept costs aside instead of
// dropping them (SetAside): when every one of them was read from one table of
// shared step costs (TStepCostShare) without a move-block reason, a later
// path costing that finds the unit's steps in that very table again (the same
// serial: the same profile of the unit at the same time of the world) would
// read the same costs there. It opens the costs set aside (OpenAside) and,
// until it ends (CloseAside), a step it asks for that was set aside is kept
// again as it is, in its slot, instead of being read from the table: the
// kept costs after the costing are the ones it asked for, as they would be
// after reading each from the table. The costs set aside hold their slots
// (so that the chains of the live keys stay whole) until the next clear or
// setting aside; a slot they leave then may cut the chain of a cost set
// aside after them, which only makes that cost be read from the table again.
class TMoveCostCache {
public:
    struct TSlot {
        int32_t first = 0;   // the key
        int32_t second = 0;  // the cost kept under it
        uint32_t Generation = 0; // the slot holds a key of this generation only
    };
    using iterator = TSlot*;
    // The costs kept came from no table (none kept), or from more than one
    // source: a table's serial is never either.
    static constexpr uint64_t NoTable = 0;
    static constexpr uint64_t MixedTables = UINT64_MAX;

    bool empty() const { return FSize == 0; }
    size_t size() const { return FSize; }
    // Drops the kept costs and any set aside.
    void clear() {
        FAsideOpen = false;
        if (FSize == 0 && FAsideLeft == 0) return;
        NewGeneration();
        DropAside();
    }
    // Empties the table as clear does, keeping the costs aside when all of
    // them were read from one table of shared step costs. With nothing kept,
    // costs set aside before stay aside: they still answer for their table.
    void SetAside() {
        const bool keep = FSize != 0 && FTable != NoTable && FTable != MixedTables;
        const uint32_t live = FGeneration;
        const size_t count = FSize;
        const uint64_t table = FTable;
        FAsideOpen = false;
        if (FSize == 0) return;
        // The new generation leaves the slots of any earlier aside free.
        if (!NewGeneration() || !keep) {
            DropAside();
            return;
        }
        FAside = live;
        FAsideLeft = count;
        FAsideTable = table;
    }
    // A path costing reads the unit's steps from the table of this serial:
    // the costs set aside from it are taken back as they are asked for. Only
    // while nothing else is kept (a cost kept since would stand beside them).
    bool OpenAside(uint64_t table) {
        if (FAsideLeft == 0 || FAsideOpen || FSize != 0 || table == NoTable || table != FAsideTable) return false;
        FAsideOpen = true;
        return true;
    }
    // The costing ended: no cost set aside is taken back any more.
    void CloseAside() { FAsideOpen = false; }
    // The source of the costs kept: NoTable, a table's serial or MixedTables.
    uint64_t Source() const { return FSize == 0 ? NoTable : FTable; }
    // The number of costs set aside and not taken back.
    size_t AsideCount() const { return FAsideLeft; }

    iterator end() { return nullptr; }
    const TSlot* find(int32_t key) const {
        if (FSize == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & FMask) {
            const TSlot& slot = FSlots[i];
            if (slot.Generation == FGeneration) {
                if (slot.first == key) return &slot;
            } else if (slot.Generation != FAside) {
                return nullptr;
            }
        }
    }
    // A caller may change the cost found: the source is no longer known.
    iterator find(int32_t key) {
        TSlot* slot = const_cast<TSlot*>(std::as_const(*this).find(key));
        if (slot) FTable = MixedTables;
        return slot;
    }
    // No slot to tell.
    static constexpr size_t NoSlot = SIZE_MAX;
    // The cost kept under the key; where the key is missing, also the free
    // slot its walk ended at (NoSlot for a table without slots), for Keep. A
    // cost set aside under the key is taken back while the aside is open.
    const TSlot* Lookup(int32_t key, size_t& vacant) {
        vacant = NoSlot;
        if (FSlots.empty()) return nullptr;
        size_t i = Home(key);
        if (FSize != 0 || FAsideLeft != 0)
            for (;; i = (i + 1) & FMask) {
                TSlot& slot = FSlots[i];
                if (slot.Generation == FGeneration) {
                    if (slot.first == key) return &slot;
                } else if (slot.Generation == FAside) {
                    if (slot.first == key && FAsideOpen) return &TakeBack(slot);
                } else {
                    break;
                }
            }
        vacant = i;
        return nullptr;
    }
    // Lookup, for a caller that may change the cost found.
    iterator find(int32_t key, size_t& vacant) {
        TSlot* slot = const_cast<TSlot*>(Lookup(key, vacant));
        if (slot) FTable = MixedTables;
        return slot;
    }
    // Keeps the cost under a key that Lookup(key, vacant) missed, nothing
    // kept since: in the slot it told while the table has room, else as []
    // does. The source is the serial of the shared table the cost was read
    // from (without a move-block reason), or MixedTables.
    void Keep(size_t vacant, int32_t key, int32_t cost, uint64_t source = MixedTables) {
        bool found = false;
        int32_t& slot = vacant != NoSlot && HasRoom() ? Take(vacant, key) : Slot(key, found);
        slot = cost;
        NoteSource(found ? MixedTables : source);
    }
    // Asks the memory for the slot a find of the key starts at.
    void Prefetch(int32_t key) const {
        if (FSize != 0) __builtin_prefetch(&FSlots[Home(key)]);
    }
    // The cost kept under the key, a new 0 when there was none. The walk
    // that looks for the key ends at the free slot a new key goes into.
    int32_t& operator[](int32_t key) {
        bool found = false;
        int32_t& slot = Slot(key, found);
        NoteSource(MixedTables);
        return slot;
    }
    // The same keys with the same costs.
    bool operator==(const std::unordered_map<int32_t, int32_t>& other) const {
        if (other.size() != FSize) return false;
        for (const auto& [key, cost] : other) {
            const TSlot* found = find(key);
            if (!found || found->second != cost) return false;
        }
        return true;
    }

private:
    size_t Home(int32_t key) const { return size_t((uint32_t(key) * 0x9E3779B9u) >> FShift) & FMask; }
    // At most half the slots in use, counting those held by the aside.
    bool HasRoom() const { return (FSize + FAsideLeft + 1) * 2 <= FSlots.size(); }
    // The source of a cost just kept, or changed (MixedTables).
    void NoteSource(uint64_t source) {
        if (FSize == 1)
            FTable = source;
        else if (FTable != source)
            FTable = MixedTables;
    }
    // The slot of the key: the one it is kept in (found), else a free one
    // that now holds it with a new 0, the table grown first when full.
    int32_t& Slot(int32_t key, bool& found) {
        size_t vacant = NoSlot;
        const TSlot* kept = Lookup(key, vacant);
        found = kept != nullptr;
        if (kept) return const_cast<TSlot*>(kept)->second;
        if (vacant != NoSlot && HasRoom()) return Take(vacant, key);
        Grow();
        size_t i = Home(key);
        while (FSlots[i].Generation == FGeneration) i = (i + 1) & FMask;
        return Take(i, key);
    }
    // The free slot holds the key, with a new 0.
    int32_t& Take(size_t slot, int32_t key) {
        FSlots[slot] = TSlot{key, 0, FGeneration};
        ++FSize;
        return FSlots[slot].second;
    }
    // A cost set aside is kept again, in its slot.
    TSlot& TakeBack(TSlot& slot) {
        slot.Generation = FGeneration;
        --FAsideLeft;
        ++FSize;
        NoteSource(FAsideTable);
        return slot;
    }
    // Starts a new generation with nothing kept; false when the count
    // wrapped and every slot was freed.
    bool NewGeneration() {
        FSize = 0;
        FTable = NoTable;
        if (++FGeneration != 0) return true;
        for (TSlot& slot : FSlots) slot.Generation = 0;
        FGeneration = 1;
        return false;
    }
    // No generation but the live one is held: the aside is the live one.
    void DropAside() {
        FAside = FGeneration;
        FAsideLeft = 0;
        FAsideTable = NoTable;
        FAsideOpen = false;
    }
    void Grow() {
        std::vector<TSlot> old;
        old.swap(FSlots);
        const uint32_t generation = FGeneration;
        const uint64_t table = FTable;
        const size_t capacity = old.empty() ? 16 : old.size() * 2;
        FSlots.assign(capacity, TSlot{});
        FMask = capacity - 1;
        FShift = 32;
        for (size_t c = capacity; c > 1; c >>= 1) --FShift;
        FGeneration = 1;
        FSize = 0;
        DropAside();
        bool found = false;
        for (const TSlot& slot : old)
            if (slot.Generation == generation) Slot(slot.first, found) = slot.second;
        FTable = table;
    }

    std::vector<TSlot> FSlots; // a power of two of them, at most half in use
    size_t FMask = 0;
    uint32_t FShift = 32;
    uint32_t FGeneration = 1;
    size_t FSize = 0;
    uint64_t FTable = NoTable; // the source of the costs kept
    // The generation set aside (FGeneration when none), how many of its
    // costs still hold their slots, the table they were read from, and
    // whether a costing takes them back.
    uint32_t FAside = 1;
    size_t FAsideLeft = 0;
    uint64_t FAsideTable = NoTable;
    bool FAsideOpen = false;
};

class TUnit : public TObjectList<TSubUnit> {
public:
    // A new unit of the record, without elements. Nothing, after the logged
    // reason, when the UID, the faction, the unit type or the region of the
    // record cannot be used.
    static std::unique_ptr<TUnit> Create(const TUnitStruc& rec);
    // A unit read from its block; nothing when the block is refused.
    static std::unique_ptr<TUnit> CreateFromText(TLineView lines);
    ~TUnit() override;
    TUnit(const TUnit&) = delete;
    TUnit& operator=(const TUnit&) = delete;

    // ---- Saved integers, in block order --------------------------------------------------
    int32_t UID = 0;
    int32_t UnitType = -1;        // index of the unit type
    int32_t FormationLevel = 0;   // 1 to 3 in a led formation
    int32_t SubSpace = -1;        // the region the unit stands in
    int32_t Activated = 0;        // 1 when its leader is active
    int32_t ParentGroupUID = -1;  // negative: no stack
    int32_t FactionUID = -1;
    int32_t DaysSpent = 0;        // toward MoveTarget
    int32_t Supplied = 1;         // supplied this turn
    // Simple supply rules: the unit's last resupply came from the country
    // side; not saved.
    bool Foraging = false;
    int32_t Busy = 0;
    int32_t MoveTarget = -1;
    int32_t HideOverride = 0;
    int32_t Fixed = 0;            // not 0: held in place
    int32_t BesiegedIn = -1;
    // Strategically redeployed during the computer opponent's current turn.
    bool RedeployedMark = false;
    int32_t PrivFormation = 0;    // 1 for a privileged formation
    int32_t LeaderOrderRegion = -1;
    int32_t PrevTarget = -1;
    int32_t PrevDaysSpent = 0;
    int32_t AwaitingPayment = 0;
    int32_t BoundStructure = -1;
    int32_t Reserved21 = 0;
    int32_t Reserved22 = 0;

    // ---- Saved texts, in block order -------------------------------------------------------
    std::string Name; // the stored name; GetName gives the display name
    std::string ShortNameText;
    std::string LdrFormationName;
    std::string InternalName;
    std::string Reserved5Text;
    std::string MergeHistory;
    std::string CommanderText;
    std::string Commander2Text;
    std::string GHQName; // not empty: the unit is a GHQ
    std::string HQName;  // not empty: the unit is an HQ
    std::string PowerText;
    std::string Reserved12Text;

    // ---- Run-time state ----------------------------------------------------------------------
    int32_t BattleTarget = -1;
    // The element appointed this turn to lead the unit (-1 none), settled
    // by the political cost of the turn; not saved.
    int32_t AppointedLeader = -1;
    std::vector<int32_t> TerrainCache; // one per terrain type, INT32_MIN = not computed
    std::array<bool, UUnit::AbilityFlagCount> AbilityFlags{};
    int32_t MergedUnitType = -1; // cached, -1 not computed
    // The merge mark of the turn: -1 none; set back to -1 at the end of
    // every turn.
    int32_t MergeMark = -1;

    // ---- Stack and links ------------------------------------------------------------------
    // Attaches the unit to the stack; false (logged) when the stack is full
    // or the unit is still attached to a stack.
    bool Bind(TGroup* group);
    // Detaches the unit from its stack; false when it had none.
    bool Unbind();
    // Stores the stack UID; a negative UID forgets the stack.
    void SetParentGroupUID(int32_t uid);
    // Resolves the stored stack UID in the faction list (after a load).
    void SetParentGroup(TFactions* factions);
    TGroup* GetParentGroup() const { return FParentGroup; }
    // The stack's EndSubSpace; -1 (logged) without stack.
    int32_t cfGetCurrSubSpace() const;
    bool HasMoved() const;
    TFaction* GetFaction() const;
    TUnitDef* GetUnitDef() const;
    // The faction's record of the unit's region; nothing without a faction.
    TRegion* GetRegion() const;

    // ---- Elements -----------------------------------------------------------------------------
    TSubUnit* GetSubUnit(int32_t index) const { return Get(index); }
    TSubUnit* GetByUID(int32_t uid, bool silent) const;
    int32_t IndexOfSubUnit(const TSubUnit* element) const { return IndexOf(element); }
    // The unit type's element capacity; -1 no limit.
    int32_t GetCapacity() const;
    // Appends the element (the unit takes it over and names it) unless the
    // unit is at its capacity; refused, the element stays with the caller.
    bool AddSubUnit(std::unique_ptr<TSubUnit>& element);
    // Moves an element that another unit holds into this one.
    bool AddSubUnit(TSubUnit* element);
    // Creates up to count elements of the model; the last one created.
    TSubUnit* CreateSubUnits(int32_t modelUID, int32_t count, const std::string& name, int32_t cohesionPercent,
                             int32_t hitsPercent);
    // Fills the unit from its unit type's composition.
    bool CreateSubUnitsFromDef(int32_t maxElements, int32_t hitsPercent, int32_t experienceLevels,
                               int32_t cohesionPercent);
    void AddExperienceLevels(int32_t times, bool leadersToo, bool leadersOnly);
    void AddHitsPercent(int32_t percent, bool leadersToo, bool leadersOnly);
    void AddCohesionPercent(int32_t percent, bool leadersToo, bool leadersOnly);
    // Takes the other unit's state (from an order file).
    void CopyFrom(TUnit& other);

    // ---- The block ----------------------------------------------------------------------------
    // Refreshes the power text first.
    bool Serialize(std::vector<std::string>* lines);
    bool UnSerialize(TLineView lines);

    // ---- Merge history -------------------------------------------------------------------------
    int32_t GetMergeCount() const;
    // Name, element UIDs and commander text of entry index; its unit type,
    // or -1 (outputs untouched) outside the entries.
    int32_t GetMergeEntry(int32_t index, std::string& name, std::string& uids, std::string& commander) const;

    // ---- Names and classification -----------------------------------------------------------
    std::string GetName();
    const std::string& GetStoredName() const { return Name; }
    void SetStoredName(const std::string& text);
    std::string GetCommanderName() const;
    std::string GetShortName();
    int32_t GetKind() const;
    int32_t GetModelSubKind() const;
    // Computes the sub-type into the cache.
    int32_t GetSubType();
    int32_t GetCachedSubType();
    int32_t GetMainFamily() const;
    bool IsDivision() const;
    int32_t CountSubUnitsOfFamily(int32_t family) const;

    // ---- Leaders and command ------------------------------------------------------------------
    bool HasLeader() const { return GetLeader() != nullptr; }
    TSubUnit* GetLeader() const;
    int32_t GetLeaderRank() const;
    bool IsLoneLeader() const;
    // Its unit type has a pillage value above 0, or one of its elements the
    // "*pillage*" or "*fullpillage*" ability.
    bool IsPillager() const;
    bool IsGHQ() const { return !GHQName.empty(); }
    bool IsHQ() const { return !HQName.empty(); }
    bool HasGHQElement() const { return CountSubUnitsOfFamily(11) > 0; }
    bool HasHQDivElement() const { return CountSubUnitsOfFamily(12) > 0; }
    int32_t GetCmdCost() const;
    // The unit leader's command coefficient in percent: 100 without a
    // leader or when it is the stack's commander; else its defensive rating
    // (offensive with the stack on the offensive) x cbtUnitLeaderBonus + 100.
    int32_t GetUnitCmdCoeff();
    bool IsSupportOnly() const;
    bool HasCombatElement() const { return !IsSupportOnly(); }

    // ---- Movement costs and paths (UUnitMoves.cpp) -------------------------------------------
    // Days to step from one region into the adjacent other, the crossing
    // between them included when asked; 3000 when impossible. Answers are
    // kept per step while the turn host resolves a turn.
    int32_t GetMoveCost(int32_t from, int32_t to, bool withCrossing);
    // The unit may not enter the region at all: a region out of play, one
    // its faction may not enter, or a besieged river or canal passage.
    bool IsRegionBlocked(int32_t region);
    // Runs the faction's path finder from one region to the other with this
    // unit's step costs; the route goes into path when given.
    bool PathExists(int32_t from, int32_t to, bool noShortcut, TIntList* path);
    // The step cost the path finder asks of the unit.
    int32_t GetNodeCost(TPathNode* fromNode, TPathNode* toNode);
    // The element that sets the unit's pace: the lowest Move Ratio among
    // those that are not pure leaders, the heavier move type on ties; the
    // first element when all are pure leaders; nothing (logged) when empty.
    TSubUnit* GetMoveSubUnit();
    // The Move Type of that element's model; -1 for an empty unit.
    int32_t GetMoveType();
    // Drops the kept step costs (the stack's orders changed what they read).
    void ClearMoveCostCache() { MoveCostCache.clear(); }
    // Runs for every unit at each recalculation of its stack: the kept step
    // costs go, those read from one table of shared step costs set aside for
    // the next path costing (TMoveCostCache::SetAside).
    void SetMoveCostsAside() { MoveCostCache.SetAside(); }
    // Marks every per-terrain bonus not computed and resets each element's
    // terrain bonus cache.
    void ResetMoveCaches();
    // The unit's movement ability bonus on the terrain type: per ability
    // family the best of the elements' unit-wide movement abilities for the
    // terrain, summed as Param0 + (level - 1) x 5; cached in TerrainCache.
    int32_t GetTerrainAbilityBonus(int32_t terrainType);
    // The unit may enter the region (transport: the stack may be carried);
    // a refusal sets the stack's move-block reason.
    bool CanEnterRegion(int32_t region, bool transport);
    // The cache key of a step: from + to x 32768 + 32768 (as decimal text,
    // the key the cache is known by).
    static int32_t MoveCostKeyValue(int32_t from, int32_t to);
    static std::string MoveCostKey(int32_t from, int32_t to);
    // The step costs kept this turn, by key value: the path finder asks for
    // them thousands of times per route, so no text is built to find one.
    TMoveCostCache MoveCostCache;
    // GetMoveCost of the step whose key (MoveCostKeyValue) the caller made:
    // the kept answer read here, in the caller's loop.
    int32_t GetMoveCost(int32_t from, int32_t to, bool withCrossing, int32_t key) {
        size_t vacant = TMoveCostCache::NoSlot;
        if (const auto hit = MoveCostCache.Lookup(key, vacant)) return hit->second;
        return GetMoveCostNotKept(from, to, withCrossing, key, vacant);
    }
    // GetMoveCost for a step of the key whose look-up in MoveCostCache has
    // just missed, nothing kept since: vacant is the slot that look-up told.
    int32_t GetMoveCostNotKept(int32_t from, int32_t to, bool withCrossing, int32_t key, size_t vacant);

    // ---- Cohesion and stocks of the unit and its stack (UUnitConditions.cpp) ----------------------
    // round(sum of the elements' cohesion / element count); 0 when empty.
    int32_t GetAverageCohesion() const;
    // The rounded average cohesion percentage of the elements that are not
    // pure leaders; 100 with rulCohesion off, for an empty unit or a lone
    // leader.
    int32_t GetCohesionPercent() const;
    // Sums over the elements of their stock and their storage capacity of a
    // supply type (0 supply, 1 ammunition, 2 power; 0 for any other type).
    int32_t GetTotalCurrentSupplies(int32_t type) const;
    int32_t GetTotalSuppliesStorage(int32_t type) const;

    // ---- Nations its leaders command (UUnitQueries.cpp) --------------------------------------
    // For each leader: its nation tag and, when it leads in the unit's
    // domain, the texts of its nation-command abilities (kind 14), each
    // followed by "|"; "ALL_NATIONS" stands for every faction definition's
    // tag (then the tags run together without separators).
    std::string GetCommandableNationTags() const;
    // Hands take the texts GetCommandableNationTags runs together, in order,
    // each without its "|", and answers true; at a text naming all nations
    // it stops and answers false (the tags are then every faction's). The
    // abilities' levels are set as GetCommandableNationTags sets them.
    bool EachCommandableNationText(TFunctionRef<void(std::string_view)> take) const;
    // 0 while raising; else the smallest Move Ratio of the elements' models, at most 100.
    int32_t GetMinMoveRatio() const;

    // Raising and stack-wide abilities (UUnitMoves.cpp)
    // Some element is still being raised.
    bool IsRaising() const;
    // Param0 of each element's best stack-wide transport ability, summed.
    int32_t GetStackAbilityValueSum();
    // Adds each element's best movement ability of the appliance for the
    // terrain type to the table by ability family (a higher level replaces).
    void CollectMoveAbilities(int32_t appliance, int32_t terrainType, std::map<int32_t, const TAbiSubU*>& best);
    // The sum over such a table of Param0 + (level - 1) x 5.
    static int32_t SumMoveAbilities(const std::map<int32_t, const TAbiSubU*>& best);

    // Copies of the move progress a stack saves and restores (UGroupPaths.cpp)
    int32_t SavedDaysSpent = 0;
    int32_t SavedMoveTarget = -1;

    // Unit abilities by region (UGroupRecalc.cpp)
    // The elements' unit-wide abilities of the kind that hold on the terrain
    // of the unit's region (and, with an element, apply to its sub-type and
    // family), the best per ability family, in family order; their number.
    int32_t GetRegionAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element);
    // An element of the unit holds an ability of the kind that applies to
    // the unit: without one GetRegionAbilities finds nothing.
    bool HoldsUnitAbility(int32_t kind) const;

    // ---- Step costs shared by units of one profile (UUnitStepCosts.cpp) ----
    // Everything of the unit, its stack and its faction that its step costs
    // read, as numbers: two units of equal profiles pay the same for every
    // step while the world stays as it is. False (profile empty) for a unit
    // that shares nothing: no elements or no stack.
    // For a path costing of the stack (costing given) the stack's part is
    // the costing's, and the profile is refused (false) where reading it
    // would fix the turn's cohesion divisor or leave a trace.
    bool GetStepCostProfile(std::vector<int32_t>& profile, TPathStepShare* costing = nullptr);
    // The part of a profile read of the stack, the same for all its units.
    static void AddStackPart(std::vector<int32_t>& profile, TGroup& group);
    // A path costing of the stack would refuse the unit's profile for its
    // mover's turn cohesion divisor, not fixed yet (the first step the mover
    // evaluates fixes it), where reading the profile leaves no trace.
    bool AwaitsCohesionDivisor();
    // The faction's kept steps of this unit's profile while the host
    // resolves a turn's movement; null otherwise.
    TStepCostShare::TSteps* FindSharedSteps(TPathStepShare* costing = nullptr);
    // Set while a route search of this unit runs, or from its first step
    // evaluated while a path of its stack is costed: its step costs are read
    // from and kept in the shared steps.
    TStepCostShare::TSteps* SharedSteps = nullptr;
    // How a path costing of the stack shares the unit's step costs: Wanted
    // until its first step to evaluate looks the shared steps up; Costing
    // after, when every answer, shared or evaluated, is also kept in the
    // unit's own step costs as an evaluation outside a search keeps it.
    enum class TPathShare : uint8_t { None, Wanted, Costing };
    TPathShare PathShare = TPathShare::None;
    TPathStepShare* PathShareScope = nullptr; // the costing, while not None
    // The route search of this unit under way (UUnitMoves.cpp), or null.
    TSearchRegions* RouteSearch = nullptr;
    // Set by a step cost of this unit that read where stacks stand (a
    // siege), which changes as stacks arrive: that answer is not shared
    // with other units.
    bool StepReadStacks = false;
    // Sets the finder's step costs for one search of this unit: through the
    // shared steps while the host resolves a turn, where the answers kept
    // without a move-block reason last for every search of the same table.
    void InstallStepCosts(TPathFinder& finder);

    // ---- Order intake: consistency, element order, statistics (UUnitIntake.cpp) ----
    // Moves surplus leaders of foreign unit types out into units of their
    // own type (first those no merge entry accounts for, then any), then
    // CheckConsistency. Always true.
    bool CheckLeaderConsistency();
    // A one-element unit of a leader, division headquarters or GHQ element
    // takes that element's single-model unit type (and, for a leader, the
    // type's and model's names); leaders take their model's Name when the
    // model has a name list.
    void CheckConsistency();
    // Orders the elements by the family sort table, descending UID within a
    // family; elements of an unknown family are taken out (logged) and
    // freed.
    void SortSubUnits();
    // Every element records its current and its max cohesion for the turn.
    void SnapshotCohesion();
    // Sum over the unit type's model composition of count x model Hits.
    int32_t GetCompositionHits() const;
    // Sum over the unit type's model composition (models outside the model
    // list left out) of count x the model's value; 0 without a type.
    double SumOverComposition(double (*value)(const TModel&)) const;
    // The elements' hits as a percentage (0..100) of the composition's hits
    // (byComposition) or of the elements' model Hits.
    int32_t GetHitsPercent(bool byComposition) const;

    // ---- Weather protection of the unit (UGroupCondition.cpp) ----
    // 0 in fair weather for the region's terrain; else the unit's weather
    // abilities (kind 24): the sum of Param0 in harsh weather, of Param1 in
    // any harsher.
    int32_t GetWeatherModifier();

    // ---- Labels, classification and picks (UUnitNames.cpp) ----
    // "Fleet" (kind not 0) or "Army", then the symbol suffix.
    std::string GetTypeName();
    // The unit type's Bitmap, else "Unit" and the symbol suffix.
    std::string GetSymbolImage();
    // The unit type's Bitmap when set; else, computed on first use, the
    // Portrait end (from its first "_") of the model standing for the unit:
    // the most numerous model (lowest UID on ties), or the first element's
    // for headquarters and elements of family 0.
    std::string GetSymbolSuffix();
    // The family all elements share (pure leaders left out, 22 beside 23 and
    // 34 beside 33 tolerated); 199 for mixed families, 0 for a lone leader.
    int32_t GetCommonFamily() const;
    bool IsSupplyUnit() const;
    // Every element's family in the group's set, or more than one element,
    // all but one in the set and that one of an outsider family.
    bool IsFamilyGroupA() const;
    // A raider unit: the elements of families 34, 94 and 99 (all but one
    // may do, that one of family 0 or 52), IsFamilyGroupA.
    bool IsRaiderUnit() const { return IsFamilyGroupA(); }
    bool IsFamilyGroupB() const;
    bool IsFamilyGroupC() const;
    // Elements whose family (0..255) is in the set.
    int32_t CountSubUnitsOfFamilies(const std::vector<int32_t>& families) const;
    // Elements, pure leaders left out, whose sub-type is in the set.
    int32_t CountSubUnitsOfSubTypes(const std::vector<int32_t>& subTypes) const;
    // The list cleared, then the number of elements per model UID.
    void FillModelHistogram(TDoubleList& list) const;
    // Model Attributes of the elements, case ignored.
    bool HasAttribute(const std::string& text) const;
    int32_t CountWithAttribute(const std::string& text) const;
    int32_t SumAttributeValue(const std::string& text) const;
    // An element having the ability, drawn with the weight (its hits x its
    // ability value) / 10 kept within 1..255; nothing when none
    // (UAbilityPicks.cpp).
    TSubUnit* PickElementWithAbility(const std::string& ability) const;
    // Every element is a support element or may not capture.
    bool CannotCapture() const;
    bool CanPillage() const;
    int32_t GetBlockadeValue() const;
    // A uniform random element (leaders left out when asked); nothing when none.
    TSubUnit* PickRandomElement(bool excludeLeaders) const;
    TSubUnit* PickRandomElementOfSubTypes(const std::vector<int32_t>& subTypes, bool excludeLeaders) const;
    // The faction definition of the nation the unit's troops belong to
    // (cached): the owner's unless the unit type's nation, or its first
    // override tag, is native to the owner and has a definition of its own.
    const TFactionDef* GetNationFaction();
    std::string SymbolSuffix; // run-time, computed on first use
    // The unit type has an Area that holds the unit's region.
    bool IsInTypeArea() const;
    // Sum of the composition counts of the models (commanders without
    // troops left out) whose sub-type is in the set.
    int32_t CountCompositionOfSubTypes(const std::vector<int32_t>& subTypes) const;
    // A weighted random element with the attribute (weight 1, its hits, times
    // the attribute value, both divided by 10; within 1..255); nothing when none.
    TSubUnit* PickElementWithAttribute(const std::string& text, bool byHits, bool byValue) const;
    // Every element changes to the model (not -1), else to its model's
    // TechUpg (with useTech) or TrainUpg when it has one.
    void ChangeModels(bool useTech, int32_t model);

    // ---- Leaders, designations, activation and raising (UUnitLeaders.cpp) ----
    int32_t CountLeaders() const;
    // A leader and more than a commander alone.
    bool HasLeaderWithTroops() const;
    // 100, or for a unit whose leader does not lead its stack 100 +
    // cbtUnitLeaderBonus x its defensive (stack defending) or offensive rating.
    int32_t GetLeaderBonusPercent() const;
    bool IsAnyHQ() const { return IsGHQ() || IsHQ(); }
    bool IsValidGHQ() const;
    bool IsValidHQ() const;
    // Clears the GHQ designation and the merged-type cache.
    void ClearGHQ();
    TSubUnit* GetFirstCombatElement() const;
    bool IsFixed() const { return Fixed != 0; }
    bool HasNoHits() const;
    bool IsAwaitingPayment() const { return AwaitingPayment == 1; }
    // The leader's activation test for the turn; the activation mark takes
    // its result. Nothing without leader or, with keepActive, when active.
    void RollActivation(bool keepActive);
    // Only the privileged-formation order (30) is answered; others are
    // logged and refused; a fixed unit is always refused.
    bool CanUseSpecOrder(int32_t order);
    void SetRaising(bool on);
    // Elements at their raising cohesion end raising at full hits; true when
    // one ended and none is still raising.
    bool CheckRaisingDone();
    // Days until the slowest raising element reaches its raising cohesion.
    int32_t GetRaisingDays() const;
    int32_t GetRaisingPercent() const;

    // ---- Supply stocks (UUnitSupply.cpp) ----
    // Supply types 0 supply, 1 ammunition, 2 power; another type is logged
    // ("Unknown supply type") by the sums and tests, which then answer 0
    // (IsFullySupplied: true); adding, removing and using do nothing.
    // The elements' exact usages summed (0 for power).
    double GetTotalSupUsage(int32_t type) const;
    // round(stock / storage x 100); 99 without storage.
    int32_t GetSupplyPercent(int32_t type) const;
    // The stack's consumption percentage of the type; 100 without stack.
    int32_t GetConsumptionPercent(int32_t type) const;
    // Stock less the rounded usage under the stack's consumption percentage.
    int32_t GetSupExcess(int32_t type, bool rebalance);
    // After rebalancing: storage less stock over the elements.
    int32_t GetSupFreeStorage(int32_t type);
    bool IsFullySupplied(int32_t type, bool rebalance);
    bool HasSupplyForUsage();
    bool NeedsSupply();
    // One point at a time, pass after pass over the elements: up to their
    // storage, or down to 0.
    void AddSupply(int32_t type, int32_t amount);
    void RemoveSupply(int32_t type, int32_t amount);
    // False when the excess is below the amount; else takes it, one point
    // per element and pass.
    bool TakeSupply(int32_t type, int32_t amount);
    // One period of usage; false when some element ran short.
    bool ConsumeSupply(int32_t type);
    // Per type: surpluses above the usage go into a pool that fills the
    // elements up to their usage, then up to their storage (never in part);
    // the rest goes to the last element.
    void RebalanceSupplies();

    // ---- Statistics and cached values (UUnitStats.cpp) ----
    // Sum of the elements' hits; at most 256 with cap.
    int32_t GetTotalHits(bool cap) const;
    // The same, support elements left out when asked.
    int32_t GetTotalHitsExSupport(bool exSupport) const;
    // Every element's hits := min(v, its max hits).
    void SetHits(int32_t v);
    // The hits percent, or with rulCohesion its lowest with (lowest) or
    // rounded mean with the cohesion percent.
    int32_t GetConditionPercent(bool lowest) const;
    // Over the elements joining an assault on the battle terrain: hits x
    // combat signature / 100, rounded; at most 256 with cap; at least 1.
    int32_t GetCombatSignature(const TTerrainDef* battleTerrain, bool cap) const;
    // Rounded mean of the max cohesion; 0 when empty.
    int32_t GetAverageMaxCohesion() const;
    int32_t GetTotalCohesion() const;
    // Every element's cohesion := min(v, its max cohesion).
    void SetCohesion(int32_t v);
    // The elements' daily cohesion regain over the element count (less the
    // leader); 0 empty or for a leader with fewer than 2 elements.
    double GetAverageCohesionRecovery() const;
    // The elements' power estimates summed, rounded.
    int32_t CalcPower() const;
    int32_t GetPower();
    // min(30, power + 1).
    int32_t GetPowerIndex() const;
    // The unit type's composition: count x the model's combat value, rounded.
    int32_t GetCompositionCombatValue() const;
    int32_t GetAverageExperienceLevel();
    int32_t GetTypeElementCount();
    int32_t GetCachedHitsPercent();
    int32_t GetCachedAverageCohesion();
    int32_t GetCachedAverageMaxCohesion();
    int32_t GetCachedSupplyPercent();
    // Forgets the seven kept values.
    void ResetCaches();
    // The power text: "#CbtPower#" + combat power + "#CbtPower#".
    void RefreshPowerText();
    // Highest land and sea detection of the elements; 0 when empty.
    int32_t GetDetectLand() const;
    int32_t GetDetectSea() const;
    // 1 in the city of its region unless a leader alone; else the hide
    // override when set; else the lowest element hide value.
    int32_t GetHideValue() const;
    // Sum of the elements' evasion div the element count.
    int32_t GetAverageEvasion() const;
    // Sum of the models' Weight; -999 as soon as one is -999. The cargo
    // weight leaves out elements of move type 12.
    int32_t GetWeight() const;
    int32_t GetCargoWeight() const;
    int32_t GetEntrenchWork() const;
    int32_t CountMen() const;
    int32_t CountGuns() const;
    int32_t CountHorses() const;
    int32_t CountPlanes() const;
    int32_t CountArmoured() const;
    int32_t CountVehicles() const;
    int32_t CountShips() const;
    bool IsSupplied() const { return Supplied == 1; }

    // ---- Hardened attrition (UUnitHardAttrition.cpp) ----
    // The cohesion and hits the unit's elements lose over a turn in the
    // region under the hardened-attrition rule; the number of losses
    // inflicted (each element's cohesion loss and hit loss counting once).
    // 0 with HardAttrition 0, for a naval unit, for a computer faction's
    // unit under HardAttrition 1 and for a faction of AI level 4.
    int32_t ApplyHardenedAttrition(int32_t regionUID);

    // ---- Damage, losses, attrition and leader rescue (UUnitDamage.cpp) ----
    // Deals the request's hits one at a time to elements drawn by their
    // hits (commanders without troops last), never below the request's hits
    // floor; the RemoveDestroyed code of the end.
    int32_t ApplyHits(const TDamageRequest& request);
    // Removes the destroyed elements, last first, recording each non-leader
    // in the faction's loss log (not under cause 6) and clearing the list's
    // entries that refer to it; destroyed leaders stay. 0 elements remain,
    // 1 the unit is empty, 2 only destroyed leaders remain. A lone leader
    // among healthy elements is set back to 1 hit.
    int32_t CheckDamages(std::vector<TSubUnit*>& elementList, bool updateStack);
    int32_t RemoveDestroyed(bool updateStack);
    // RemoveDestroyed (true); a leader left alone is then rescued to a
    // nearby friendly city (2) or lost with its message (1).
    int32_t CheckLostLeader();
    // Percent chance that the first element, a leader, survives alone.
    int32_t GetLeaderRecoveryChance();
    // A friendly city region near the stack, none of the excluded ones, not
    // besieged and reachable: the faction's record of it; nothing when none.
    TRegion* GetRegionForGhostedLeader(const TIntList& excluded);
    // At least half of the elements are routing (false without elements).
    bool IsHalfRouted() const;
    // The unit's weight as a battle target on the terrain: over the elements
    // that can fight there, the sum of round(hits x CbtSignature / 100); at
    // most 256 when capped, at least 1.
    int32_t GetTargetWeight(const TTerrainDef* battleground, bool capped) const;
    // Moves the unit into a new stack of its faction in the region.
    bool Evacuate(TRegion* region);
    // Hits lost by the elements that suffer from lack of supply.
    int32_t ApplySupplyLoss(TRegion* region);
    // Hard attrition of the day; the number of losses applied.
    int32_t ApplyAttrition(TRegion* region);

    // ---- Merging, merge history and unmerging (UUnitMerge.cpp) ----
    // The merge entries below are counted from 0 in text order; an index
    // outside them answers nil, an empty text or nothing at all.
    // The unit type of the entry; nil when unknown.
    TUnitDef* GetMergeEntryDef(int32_t index) const;
    std::string GetFirstMergeName() const;
    // Replaces the entry's name, element UIDs and commander text ("&" and
    // "|" of the texts written "/"), keeping its unit type.
    void SetMergeEntry(int32_t index, const std::string& name, const std::string& uids,
                       const std::string& commander);
    void DeleteMergeEntry(int32_t index);
    // Appends an entry for the unit: its display name, unit type, commander
    // name and element UIDs.
    void AddMergeEntry(TUnit* unit);
    // Some entry lists the element UID (whole UIDs compared).
    bool IsInMergeHistory(int32_t uid) const;
    // The name of the first entry listing the element UID; empty when none.
    std::string GetMergeNameOfElement(int32_t uid) const;
    // The own unit type; the first entry's for a merged unit whose first
    // element is not a leader or that leads no formation. Cached.
    int32_t GetMergedUnitType();
    // The units may be absorbed by this one (room, families, nations).
    bool CanMerge(const std::vector<TUnit*>& units);
    bool CanMerge(TUnit* unit);
    // Absorbs the units' elements (recording an entry for each with
    // addEntries) and deletes the emptied units; the check's result.
    bool Merge(const std::vector<TUnit*>& units, bool addEntries, bool skipCheck);
    bool Merge(TUnit* unit, bool addEntries, bool skipCheck);
    bool CanUnmerge() const;
    // Splits the last entry out into a unit of its type in the same stack;
    // false when nothing could be split.
    bool Unmerge(bool surplusOnly, bool update);
    // One unit per element (per leader with leadersOnly) of a single-model
    // unit type; the last unit created, nil when none.
    TUnit* SliceToElements(bool leadersOnly);
    // Forgets listed UIDs of elements the unit no longer holds.
    void PruneMergeHistory();
    bool IsMissingElements();
    // A model of the family the merged composition expects and the unit
    // lacks; -1 when none.
    int32_t GetMissingModel(int32_t family);
    // Creates one element of the missing model of the family; nil when none.
    TSubUnit* CreateMissingElement(int32_t family);
    // Frees the listed elements of every entry of that name and drops the
    // entries; true when an element went.
    bool RemoveMergedUnitByName(const std::string& name);
    // Shrinks the history to what the unit still holds.
    void UpdateMergeHistory();

    // ---- Battle marks, current models and decay protection (UUnitMarks.cpp) ----
    // At least half the elements carry the battle disruption mark.
    bool IsMostlyDisrupted() const;
    // Some element's model is not the faction's current variant of it.
    bool UsesOutdatedModels() const;
    // (UGroupSupply.cpp) Over the unit's weather abilities (kind 24, unit
    // scope, on its region's terrain): the protection grows by each step
    // (Param2) while below that ability's cap (Param3); floor := the sum of
    // their Param4.
    int32_t GetSupplyDecayProtection(int32_t& floor);

    // ---- Protection in battle (UGroupBattle.cpp) ----
    // The elements' protection with the stack's battle bonuses and the
    // battle terrain's protection modifier (the defender's while the stack
    // defends, with its entrenchment), rounded mean; the stack's battle
    // bonuses are rebuilt first. 0 without stack or elements.
    int32_t GetAverageProtection();

    // ---- Saving into one text (UUnit.cpp) ----
    void Serialize(TLineWriter& out);
    // The block as the fields hold it, the power text as it was made last:
    // Serialize without making that text again. Changes nothing.
    void WriteBlock(TLineWriter& out) const;

private:
    TUnit();
    void InitFields();

    TGroup* FParentGroup = nullptr;
    int32_t FSubType = -1; // cached, -1 not computed

    // ---- Movement costs (UUnitMoves.cpp) ----
    // GetMoveCost for a step neither the unit's kept answers nor the shared
    // ones hold: worked out, then kept as GetMoveCost keeps its answers.
    int32_t EvaluateMoveCost(int32_t from, int32_t to, bool withCrossing, int32_t key);

    // ---- Labels, classification and picks (UUnitNames.cpp) ----
    bool IsFamilyGroup(const std::vector<int32_t>& members, const std::vector<int32_t>& outsiders) const;
    TSubUnit* PickRandomElementOfSubTypes(const std::vector<int32_t>& subTypes, bool excludeLeaders,
                                          bool bySubType) const;
    const TFactionDef* FNationFaction = nullptr;

    // ---- Statistics and cached values (UUnitStats.cpp) ----
    int32_t SumWeights(bool cargo) const;
    int32_t SumCounts(int32_t (TSubUnit::*count)()) const;
    int32_t FHitsPercentCache = -1;
    int32_t FPowerCache = -1;
    int32_t FCohesionCache = -1;
    int32_t FMaxCohesionCache = -1;
    int32_t FSupplyPercentCache = -1;
    int32_t FExperienceCache = -1;
    int32_t FTypeElementCache = -1;
};

// Asked for by most rules that walk elements: kept here, where the unit is
// known, so that the callers read the links without a call.
inline TGroup* TSubUnit::GetGroup() const {
    const TUnit* unit = GetUnit();
    return unit ? unit->GetParentGroup() : nullptr;
}
