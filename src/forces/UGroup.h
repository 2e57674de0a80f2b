// A stack (group) of units and the list of stacks.
//
// A stack belongs to one faction and stands in one region of the main map.
// It owns its units, in display order; every unit carries the stack's UID,
// faction and region, every element its unit's UID and the stack's faction.
//
// "{Group}" block, one value a line:
//   {Group}
//   35 integer lines: UID LinkGroupUID StartGameSpace StartSubSpace MaxUnits
//     FactionUID PosX PosY EndGameSpace EndSubSpace TargetFactionUID
//     TargetGroupUID RetreatFromFactionUID Facing DestPosX DestPosY Posture
//     PrevSubSpace InCity EntrenchLevel SpecOrderDays InterceptFactionUID
//     InterceptUnitUID InitialPosture Locked ROE Reserved27 Sentry
//     RedeployTarget Reserved30 .. Reserved35
//   10 text lines ("NULL" when empty): AutoName CreationText PathText
//     SpecOrdersText AINote AgendasText CustomName KindTag NamingRecord
//     Reserved10Text
//   every unit's "{Unit}" block, each line preceded by two blanks
//   {/Group}
// The reader takes integer lines until the first line that is not an
// integer (the fields after it keep their values), the texts from the line
// after it until a tag line, then every unit block that holds elements.
//
// The position fields (StartGameSpace, StartSubSpace, EndSubSpace) change
// only through their setters, which refuse (a critical log) unless the
// position-edit guard is open: the stack opens it while it moves itself, and
// the region records open it while they place a stack.
#pragma once

#include "core/ULineView.h"
#include "ai/UAIAgenda.h"
#include "core/UGameRecords.h"
#include "core/UGlobClasses.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TFactions;
class TRegion;
class TSubUnit;
class TUnit;
class TAbiSubU;
class TAbiDef;
class TLineWriter;
class TGroup;
struct TAssetRec;
struct TDamageRequest;
class TTerrainDef;
class TStrucDef;

class TArea;
class TTheaters;
class TFactionDef;
class TTerrainDef;
class TGroup;
class TStackAbilityScope;
class TStepControlScope;
class TGameSim;
namespace USubUnitValues {
class TPathCostScope;
// What a path costing of a stack reads once (USubUnitValues.h).
struct TPathReads;
struct TPathReadsDeleter {
    void operator()(TPathReads* reads) const;
};
} // namespace USubUnitValues

// What a stack is created from; InitGroupStruc gives the defaults.
struct TGroupStruc {
    int32_t UID = -2; // -2 asks for a new game UID
    int32_t Spare2 = -1;
    int32_t StartGameSpace = -1;
    int32_t StartSubSpace = -1;
    int32_t EndGameSpace = -1;
    int32_t EndSubSpace = -1;
    int32_t MaxUnits = -1;
    int32_t FactionUID = -1;
    int32_t PosX = -1; // -1: the region's display coordinate
    int32_t PosY = -1;
    int32_t DestPosX = -1; // -1: the destination's display coordinate
    int32_t DestPosY = -1;
    int32_t TargetFactionUID = -1; // 0 is stored as -1, like the next two
    int32_t TargetGroupUID = -1;
    int32_t RetreatFromFactionUID = -1;
    int32_t Facing = 0;
    int32_t Posture = 1;
    int32_t PrevSubSpace = -1;
    std::string Name = "_genName"; // "_genName" asks the faction for a name
    std::string Text;
    std::string CreationText;
    std::string Text2;
    std::string Text3;
    int32_t Spare24 = 0;
    int32_t EntrenchLevel = 0;
    int32_t SpecOrderDays = 0;
    int32_t InterceptFactionUID = -1;
    int32_t InterceptUnitUID = -1;
    int32_t RedeployTarget = -1;
};

namespace UGroup {

// Every field of the record to its default.
void InitGroupStruc(TGroupStruc& rec);

// The kinds of a stack, as `TGroup::GetKind` answers them.
constexpr int32_t LandKind = 0, AirKind = 1, NavalKind = 2;

// The postures of a stack (`TGroup::Posture`).
constexpr int32_t Offensive = 0, Defensive = 1, Passive = 2;

// The special-order codes the rules name: every file names a code by these.
constexpr int32_t OrderEnterCity = 1;
constexpr int32_t OrderEntrench = 2;
constexpr int32_t OrderBuildFort = 3, OrderBuildDepot = 4;
constexpr int32_t OrderLeaveCity = 5;
constexpr int32_t OrderAssault = 6;
constexpr int32_t OrderForcedMarch = 7;
constexpr int32_t OrderAmbush = 8;
constexpr int32_t OrderDestroyFort = 9, OrderDestroyStructure = 10;
constexpr int32_t OrderWait = 11;
constexpr int32_t OrderNavalBombardment = 12;
constexpr int32_t OrderSynchronisedMove = 13;
constexpr int32_t OrderDistantUnload = 14;
constexpr int32_t OrderGrounded = 15;
constexpr int32_t OrderRailMove = 20, OrderRiverMove = 21;
constexpr int32_t OrderBuildRailway = 22;
constexpr int32_t OrderPromote = 26, OrderDestroyRailway = 27;
constexpr int32_t OrderEvade = 29;
constexpr int32_t OrderPrivilegedFormation = 30;
constexpr int32_t OrderStrategicRedeployment = 31;
constexpr int32_t OrderNavalInterception = 32;
constexpr int32_t OrderSelfDestruct = 33, OrderSurrender = 34;

// The element holds an ability of the kind and appliance, one that
// TSubUnit::GetAbilities looks at: asking an element that holds none finds
// nothing and sets no level (UGroupLeader.cpp).
bool HoldsAbilityOf(const TSubUnit& element, int32_t appliance, int32_t kind);
// Keeps the ability in a list of the best ability of each family: it takes
// its family's place when its level is higher (the first stays on equal
// levels). SortByFamily then orders such a list by family.
void KeepBestOfFamily(std::vector<TAbiSubU*>& list, TAbiSubU* ability);
void SortByFamily(std::vector<TAbiSubU*>& list);

constexpr int32_t IntegerFields = 35;
constexpr int32_t TextFields = 10;

// Stacks by region, map position (y, then x), inside the city first, power
// sorting key, then the higher UID first: -1, 0 or 1 (UGroupCommand.cpp).
int32_t CompareGroups(TGroup* a, TGroup* b);

// Sort comparisons of two stacks (UGroupQueries.cpp): by commander score
// 6 x command + strategic + offensive + defensive (0 without commander),
// 1 when A scores higher, -1 lower, 0 equal; by UID, smaller first.
int32_t CompareGroupsByCommander(TGroup* a, TGroup* b);
int32_t CompareGroupsByUID(const TGroup* a, const TGroup* b);

} // namespace UGroup

// ---- Stack splitting (UGroupSplit.cpp) ----
// What TGroup::Split detaches; UGroup::InitSplitStruc gives the defaults.
struct TSplitStruc {
    int32_t LineToMove = 0;      // most line units moved; 0 skips them
    int32_t LineToKeep = 0;      // line units go only while more than this many stay
    int32_t ArtilleryToMove = 0;
    int32_t ArtilleryToKeep = 0;
    int32_t SupplyToMove = 0;
    int32_t SupplyToKeep = 0;
    int32_t Spare1 = 0, Spare2 = 0, Spare3 = 0; // not read by the split
    uint8_t MoveLeaders = 1;     // send leaders along to command the new stack
    int32_t SubType0Allowance = 0; // sub-type 0 units taken as line units when the set lacks 0
    uint8_t OnlySubType1 = 0;    // line units are sub-type 1 only
    uint8_t OnlySubType2 = 0;    // line units are sub-type 2 only (without OnlySubType1)
    int32_t ConditionLimit = 100; // line and artillery units above this condition stay
    uint8_t FullStrengthBase = 1; // condition against the unit type's full strength
    uint8_t LeadersWithTroops = 1; // leaders commanding troops may go too
    uint8_t CohesionInCondition = 1; // the condition is the lower of strength and cohesion
    int32_t PowerLimit = 9999;   // below 9999, stronger line and artillery units stay
};

namespace UGroup {
void InitSplitStruc(TSplitStruc& rec);
} // namespace UGroup

class TGroup : public TObjectList<TUnit> {
public:
    // An empty stack with every cache unset (the loader fills it from a block).
    TGroup();
    ~TGroup() override;
    TGroup(const TGroup&) = delete;
    TGroup& operator=(const TGroup&) = delete;

    // A new stack of the record. Naming kind 0 asks the faction for land
    // naming, another value lets it choose by the stack's kind, -1 decides by
    // the start region's terrain. Nothing, after the logged reason, when the
    // UID, the faction, a game space or a region of the record is missing.
    static std::unique_ptr<TGroup> Create(const TGroupStruc& rec, int32_t namingKind);
    // A stack read from its block; nothing when the block is refused.
    static std::unique_ptr<TGroup> CreateFromText(TLineView lines);

    // ---- Saved integers, in block order --------------------------------------------------
    int32_t UID = 0;
    int32_t LinkGroupUID = -1;   // the partner stack; -1 none
    int32_t StartGameSpace = -1; // the game space it stands in: the main map
    int32_t StartSubSpace = -1;  // the region it stands in
    int32_t MaxUnits = -1;       // most units it may hold; -1 no limit
    int32_t FactionUID = -1;
    int32_t PosX = -1, PosY = -1; // the icon on the map
    int32_t EndGameSpace = -1;
    int32_t EndSubSpace = -1; // its destination; StartSubSpace when not moving
    int32_t TargetFactionUID = -1;
    int32_t TargetGroupUID = -1;
    int32_t RetreatFromFactionUID = -1;
    int32_t Facing = 0;
    int32_t DestPosX = -1, DestPosY = -1;
    int32_t Posture = 0; // 0 offensive, 1 defensive, 2 passive
    int32_t PrevSubSpace = -1;
    int32_t InCity = 0; // 1 inside the city or structure of its region
    int32_t EntrenchLevel = 0;
    int32_t SpecOrderDays = 0;
    int32_t InterceptFactionUID = -1;
    int32_t InterceptUnitUID = -1;
    int32_t InitialPosture = 0;
    int32_t Locked = 0;
    int32_t ROE = 1; // 0 assault, 1 aggressive, 2 defensive, 3 passive
    int32_t Reserved27 = 0;
    int32_t Sentry = 0;
    int32_t RedeployTarget = -1;
    std::array<int32_t, 6> Reserved30{}; // fields 30 to 35

    // ---- Saved texts, in block order -------------------------------------------------------
    std::string AutoName;
    std::string CreationText;
    std::string PathText;       // rebuilt from the path list before saving
    std::string SpecOrdersText; // rebuilt from the special orders before saving
    std::string AINote;
    std::string AgendasText; // empty for a stack of a human faction
    std::string CustomName;  // the player's name; shown when not empty
    std::string KindTag;     // "#Kind#<kind>#Kind#", rebuilt before saving
    std::string NamingRecord;
    std::string Reserved10Text;

    // ---- Run-time state ----------------------------------------------------------------------
    TAIAgendas Agendas;
    // The computer opponent's per-turn state, cleared at the start of each of
    // its turns: the path costs asked (region UID to days), the command
    // margin of leaders sent to the stack, the stack handled, a fleet called
    // for it.
    TDoubleList PathCostMemo;
    int32_t PendingCommand = 0;
    bool AIDone = false;
    bool CallingFleet = false;
    TIntList SpecOrders;
    int32_t PrevTargetFactionUID = -1;
    // While set, Update does nothing (bulk changes of the units).
    bool SuspendUpdate = false;
    // The stretches open for this stack that read something once for all
    // its elements or steps (UStackAbilityScope.h, UStepControlScope.h,
    // USubUnitValues.h), innermost; null where none is open. The reads of
    // the stack's last path costing are kept for the next one.
    struct TOpenScopes {
        TStackAbilityScope* Abilities = nullptr;
        TStepControlScope* StepControl = nullptr;
        USubUnitValues::TPathCostScope* PathCost = nullptr;
        std::unique_ptr<USubUnitValues::TPathReads, USubUnitValues::TPathReadsDeleter> PathReads;
    };
    mutable TOpenScopes OpenScopes;
    // Made by a script's object builder: updated once after the run.
    bool MadeByScript = false;
    // Set while the stack is read from a block and while its faction
    // recalculates it after loading.
    bool Loading = false;
    int32_t PrevEntrenchLevel = 0; // held before the current move order
    bool PrevInCity = false;

    // ---- Positions ------------------------------------------------------------------------------
    // The position-edit guard: while open, the position setters write.
    void SetPosGuard(bool open) { FPosGuard = open; }
    bool GetPosGuard() const { return FPosGuard; }
    void SetStartGameSpace(int32_t uid);
    // Also moves every unit into the region with no days spent.
    void SetStartSubSpace(int32_t regionUID);
    void SetEndSubSpace(int32_t regionUID);
    // -1 takes the display coordinate of the current region (of the
    // destination for the Dest setters) for the faction and the stack kind.
    void SetPosX(int32_t value);
    void SetPosY(int32_t value);
    void SetDestPosX(int32_t value);
    void SetDestPosY(int32_t value);
    // Every unit's region becomes StartSubSpace, its days spent 0.
    void SyncUnitRegions();
    // The faction's record of the current region, created on demand; nothing
    // (logged) off the main map or without a faction.
    TRegion* pStartRegion();
    TRegion* pEndRegion();
    TRegion* GetPrevRegion();
    // The faction's record whose stack list holds this stack; nothing when none.
    TRegion* FindHomeRegion();
    // The name of the region record of the current region (the destination);
    // empty, after an error line, when it has none.
    std::string GetStartRegionName();
    std::string GetEndRegionName();
    // The icon and the destination mark at the regions' display points,
    // unless the stack is inside its city or a fleet in port.
    void RefreshMapPositions();
    // Drops the path entries before the current region.
    void TrimPath();
    TIntList& GetPathList() { return FPath; }

    // ---- Plain accessors --------------------------------------------------------------------------
    TUnit* GetUnit(int32_t index) const { return Get(index); }
    TFaction* GetFaction() const;
    std::string GetFactionName() const;
    // CustomName when not empty, else AutoName.
    std::string GetName() const { return CustomName.empty() ? AutoName : CustomName; }
    // Sets the automatic name.
    void SetName(const std::string& name);
    // Sets UID and writes it into every unit as its parent stack.
    void SetUID(int32_t uid);
    // MaxUnits is not -1 and the stack holds that many units or more.
    bool IsFull() const { return MaxUnits != -1 && Count() >= MaxUnits; }
    void SetPosture(int32_t value) { Posture = value; }
    void SetInCity(int32_t value) { InCity = value; }
    void SetEntrenchLevel(int32_t value) { EntrenchLevel = value; }
    void AddEntrenchLevel(int32_t delta);
    void SetSentry(int32_t value) { Sentry = value; }
    bool IsLocked() const { return Locked == 1; }
    void SetLocked(bool locked) { Locked = locked ? 1 : 0; }
    // ROE while the rules of engagement are in play, else 1.
    int32_t GetROE() const;
    void SetROE(int32_t value);
    void RefreshKindTag();

    // ---- The block ----------------------------------------------------------------------------
    // Appends the block; false (logged) without a list.
    bool Serialize(std::vector<std::string>* lines);
    bool UnSerialize(TLineView lines);
    // After a load: every unit resolves its stack in the faction list.
    void BindUnits(TFactions* factions);

    // ---- Composition ---------------------------------------------------------------------------
    // A new unit of the unit type in this stack; nothing when the type is
    // unknown, the unit cannot be created or the stack refuses it.
    TUnit* CreateUnit(int32_t unitDefIndex, int32_t uid, int32_t depth, const std::string& name);
    // Adds a unit held by its stack (taken out of it) or by this stack's
    // caller. False when the stack is full or the unit cannot be bound to
    // it; the unit then stays where it was (with its former stack, or with
    // the caller for the unique_ptr form).
    bool AddUnit(TUnit* unit, int32_t depth);
    bool AddUnit(std::unique_ptr<TUnit>& unit, int32_t depth);
    // Moves one unit from its stack into this one; false when refused (same
    // stack, foreign unit) or when nothing moved because this stack is full.
    bool BorrowUnit(TUnit* unit, bool dropEmptySource, bool allowForeign);
    // Moves the other stack's units into this one, last first; true when the
    // other ended empty. With killEmpty its faction kills the emptied stack
    // and other becomes nothing.
    bool AddGroup(TGroup*& other, bool killEmpty, bool allowForeign);
    // Takes the unit out of the list without freeing it; nothing when the
    // stack does not hold it.
    std::unique_ptr<TUnit> ExtractUnit(TUnit* unit);
    // Extracts the unit and detaches it from the stack.
    std::unique_ptr<TUnit> ReleaseUnit(TUnit* unit);
    // Frees the unit; with strucDamage a structure it is tied to may lose a level.
    void DeleteUnit(TUnit* unit, bool strucDamage);
    void CalcKind();
    // 0 land, 1 when a unit's first model is of kind 1, 2 naval (also empty).
    // Asked millions of times a turn: defined here.
    int32_t GetKind() {
        if (FKind == -1) CalcKind();
        return FKind;
    }
    void SortUnits();
    TUnit* GetUnitByUID(int32_t uid, bool silent) const;
    TSubUnit* GetSubUnitByUID(int32_t uid, bool silent) const;
    // The partner stack; the link is dropped when it no longer exists.
    TGroup* GetLinkedGroup();
    void MakeLinking(TGroup* other);
    // Clears the link on both sides. With merge, a carrier (transport role
    // 3) takes its partner's units in (false), and a carried stack that may
    // enter its destination itself (role 5) goes into its carrier and is
    // retired by its faction (true). True also for an empty stack.
    bool ClearBothLinking(bool merge);
    void SetTarget(const TGroup* target);
    void ClearTarget();
    void ResetTarget();
    // Takes the other stack's position, orders and settings (not its units,
    // UID or link), its display name as the automatic name and its path and
    // special orders.
    void CopyStateFrom(const TGroup& other);
    // Takes over what the player may have changed in the same stack read
    // from an order file: names; unless the stack is fixed in place, its
    // orders, link, destination (and the region it stands in, through the
    // region record), map positions, lock, sentry and AI agendas.
    void SyncFrom(TGroup& other);
    // The other stack's AI agendas, copied for this stack.
    void CopyAgendasFrom(const TGroup& other);

    // ---- Movement queries (UGroupMoves.cpp) ------------------------------------------------------
    // Why the last move was refused: 0 a region closed by its block state,
    // 3 a naval unit that cannot move at sea, 4 any other impassable move;
    // -1 none yet. Run-time only.
    int32_t ImpossibleMoveReason = -1;
    // The special order of the code is active.
    bool HasSpecOrder(int32_t code) const { return SpecOrders.Contains(code, false); }
    // The day cost of a carried step and of a landing step: min(days per
    // turn - 1, 5).
    static int32_t GetTransportMoveDays();
    static int32_t GetLandingMoveDays();
    // The day cost on the terrain of the first element without weight (it
    // cannot be carried) whose cost there is not 3000; 3000 when none.
    int32_t GetUncarriedDayCost(int32_t terrainType, int32_t weather);
    // The Move Ratio of the first element without weight; 100 when every
    // element can be carried (then logged as critical unless the stack
    // boards its carrier).
    int32_t GetMoveRatioByTransportation();
    // The rank of a movement type, the heavier the higher.
    static int32_t GetMoveTypeRank(int32_t moveType);

    // ---- Recalculation ---------------------------------------------------------------------------
    // Recomputes what the stack caches about itself: 0 nothing, 1 and 2 the
    // composition values, 3 and 4 also the unit order.
    void Update(int32_t depth);

    // ---- Cohesion and stocks of the unit and its stack (UUnitConditions.cpp) ----------------------
    // The rounded average cohesion percentage of the units that are not lone
    // leaders; 100 with rulCohesion off or without such units.
    int32_t GetCohesionPercent() const;
    // round(the units' stock / their storage x 100) of the supply type, at
    // most 100; 0 without storage.
    int32_t GetSupplyPercent(int32_t type) const;

    // ---- Commander, command cost and stack queries (UGroupLeader.cpp) -------------------------
    // Chooses the commander: the first leader fit for the stack's kind,
    // replaced by every later one that prevails over it; a stack of one lone
    // leader is led by it. Each unit refreshes its merged unit type.
    void CalcLeader();
    // The commander (chosen first while not known); nothing without one.
    TSubUnit* GetLeader();
    int32_t GetLeaderRank();
    TUnit* GetLeaderUnit();
    // The move-ratio bonus of the commander's best movement ability (leader
    // scope) on the terrain type, where its area holds the stack's region;
    // cached per terrain type until the commander is chosen again.
    int32_t GetLeaderTerrainMoveBonus(int32_t terrainType);
    // Keeps the commander's bonus of every terrain type below count, as
    // asking GetLeaderTerrainMoveBonus for each in turn keeps them, with its
    // ability looked up once per commander.
    void KeepLeaderTerrainMoveBonuses(int32_t count);
    // Abilities of the kind into list (emptied first); element, when given,
    // must be of a model sub-type and family the ability applies to. The
    // commander's leader abilities: each once for the region's terrain, once
    // more for its area, once more for the element. The stack abilities: per
    // family the strongest of the elements' that holds on the terrain. The
    // number of entries.
    int32_t GetLeaderAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element);
    int32_t GetGroupAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element);
    // The leader abilities followed by the stack abilities.
    int32_t GetAllAbilities(int32_t kind, std::vector<TAbiSubU*>& list, TSubUnit* element);
    // Units other than lone leaders whose sub-type is in the set; each counts
    // max(1, its command cost) when weighted, else 1.
    int32_t CountUnitsOfClasses(const std::vector<int32_t>& subTypes, bool weighted);
    // The command cost of the units of the stack's kind: full for the
    // nations the commander may command, for support units and for a stack
    // of one nation, else four times (2 for a unit without cost).
    void CalcCommands();
    // The cached command cost (CalcCommands when not computed).
    int32_t GetCommandCost();
    // The nation tags the units' leaders may command, each once, each
    // followed by "|".
    std::string GetCommandableNationTags();
    // The nation tags of the unit types of the units of the stack's kind,
    // each once, each followed by "|".
    std::string GetUnitNationTags();
    // The position of the first GHQ designation in the faction's GHQ list
    // (-1 none; a designation the list lacks is logged).
    int32_t CalcGHQStackIndex();
    bool IsGHQStack() const { return FGHQIndex != -1; }
    bool IsHQStack();
    TGroup* GetParentGHQStack() const;
    // The GHQ unit of a GHQ stack and its leader; the leader of its first HQ
    // unit. Nothing otherwise.
    TUnit* GetGHQUnit();
    TSubUnit* GetGHQLeader();
    TSubUnit* GetGHQHQLeader();
    // Every unit is a lone leader (also for an empty stack).
    bool IsLeadersOnly() const;
    // Every unit's busy mark set.
    void MarkUnitsBusy();
    // Adds the points to every element's cohesion.
    void AddCohesion(int32_t points);
    // The number the displayed name carries (digits or a leading Roman
    // numeral, by the faction's numbering); -1 when none.
    int32_t GetNumberInName() const;

    // ---- Orders and posture (UGroupOrders.cpp) -------------------------------------------------
    // The destination differs from the current place, or the path holds
    // more than one region.
    bool HasMoveOrder() const;
    // A time-taking order (entrench, building, waiting ...) is active.
    bool HasTimeTakingOrder() const;
    // The same: one of the orders 2, 3, 4, 9, 10, 11 or 22 is active.
    bool HasTimeUsingOrder() const { return HasTimeTakingOrder(); }
    // Switches the order code on or off; whether a time-taking order stays
    // active (SpecOrderDays is cleared when none does).
    bool SetSpecOrder(int32_t code, bool on, bool replan);
    // The daily posture correction for the stack's region.
    void CheckPosture();

    // Transport, entry and the stack's terrain bonuses (UGroupTransport.cpp)
    // Units that are not support-only and have hits left; each counts 1, or
    // max(1, its command cost) when weighted.
    int32_t CountCombatUnits(bool weighted);
    // A unit of the stack's kind (lone leaders aside) is recorded as
    // besieged in the region.
    bool HasUnitBesiegedHere(int32_t region);
    // The summed stack-wide transport abilities of the units, cached.
    int32_t GetTransportCapacity();
    void CalcTransportCapacity();
    // Per terrain type: the weight of the elements that cannot move on it
    // (the integer maximum when one of them has no weight), cached.
    void CalcWeightPerTerrain();
    int32_t GetCargoWeightForTerrain(int32_t terrainType);
    // A naval stack whose capacity covers its cargo for the terrain type.
    bool CanCarryFor(int32_t terrainType);
    // The units except leaveOut, then the partner's, can be carried into the
    // region by the transport abilities of their own elements.
    bool HasTransportCapacity(int32_t region, TUnit* leaveOut, TGroup* partner);
    // Every unit may enter the region; failing that, with transport, a stack
    // linked to a partner that carries them all.
    bool CanEnterRegion(int32_t region, bool transport);
    // 0 partner gone, 1 standing, 2 moving, 3/4 carrier whose cargo may/may
    // not enter its destination, 5/6 carried stack that may enter its
    // destination itself / boards its carrier. A stack linked to no other,
    // asked on every step of a path, is answered here.
    int32_t GetTransportRole() {
        if (LinkGroupUID == -1) return EndSubSpace == StartSubSpace ? 1 : 2;
        return GetLinkedTransportRole();
    }
    // The elements' stack-wide movement abilities for the terrain type, the
    // best per ability family, as Param0 + (level - 1) x 5; cached.
    int32_t GetGroupTerrainMoveBonus(int32_t terrainType);
    // Keeps the stack-wide bonus of every terrain type below count, as
    // asking GetGroupTerrainMoveBonus for each in turn keeps them, with the
    // elements' abilities looked up once.
    void KeepGroupTerrainMoveBonuses(int32_t count);
    // The stack-wide and commander bonuses of the terrain type as
    // GetGroupTerrainMoveBonus and GetLeaderTerrainMoveBonus answer them,
    // read from what those keep; false (nothing read) where either is not
    // kept, for the calls to work it out.
    bool KeptTerrainMoveBonuses(int32_t terrainType, int32_t& group, int32_t& leader) const {
        if (terrainType < 0 || !FLeaderValid || size_t(terrainType) >= FGroupTerrainBonus.size() ||
            size_t(terrainType) >= FLeaderBonusCache.size())
            return false;
        group = FGroupTerrainBonus[size_t(terrainType)];
        leader = FLeaderBonusCache[size_t(terrainType)];
        return group != INT32_MIN && leader != INT32_MIN;
    }
    // Forgets the stack's cached terrain bonuses and its units' step costs.
    void ResetMoveBonusCaches();

    // Paths, move types and step costs in days (UGroupPaths.cpp)
    // The land movement type: the heaviest-ranked type among the units that
    // are not lone leaders, else among the lone leaders; 0 for a fleet.
    int32_t GetMoveType();
    // 0 Shallow, 1 Coastal, 2 Ocean, 3 any other type.
    static int32_t GetWaterClass(int32_t moveType);
    // Plans the path to the target with one representative unit per
    // movement type; true unless a search fails.
    bool PathExists(int32_t target, bool replace, bool force, bool noShortcut);
    // The slowest unit's day cost of one step; 3000 when impossible.
    int32_t GetMoveCost(int32_t from, int32_t to, bool withCrossing);
    int32_t GetMoveCost(int32_t gameSpace, int32_t from, int32_t to);
    // The days of the first steps (all of them with wholePath) of the list,
    // the planned path when nil.
    int32_t GetPathCost(bool wholePath, int32_t steps, TIntList* path);
    // Advances (advance 1) and aligns the units' days spent toward the region.
    void GetMaxDaysSpent(int32_t target, int32_t advance);
    int32_t GetDaysSpent() const;
    double GetMoveProgress();
    void AddDaysSpent(int32_t region, int32_t days);
    void ResetMoveProgress();
    void SaveMoveProgress();
    void RestoreMoveProgress();
    // Where a boarding stack meets its carrier, where a landing stack lands; -1 otherwise.
    int32_t GetRgnToBeLoaded(bool logIt);
    int32_t GetRgnToBeUnloaded(bool logIt);
    bool IsEmbarking() { return GetTransportRole() == 6; }
    bool IsEmbarkingEnRoute();
    bool IsDisembarking() { return GetTransportRole() == 5; }
    bool IsCarrying() { return GetTransportRole() == 4; }
    bool IsUnloading() { return GetTransportRole() == 3; }
    std::string GetImpossibleMoveText() const;
    int32_t GetLowestMoveRatio() const;
    bool HasOnlyDeepWaterShips();
    bool HasOceanShip();
    bool HasNoOceanShip() { return !HasOceanShip(); }
    bool HasShallowShip();
    bool IsDeepOrNoOceanFleet() { return HasOnlyDeepWaterShips() || HasNoOceanShip(); }
    // The next region of the path, planned again when the path does not fit.
    int32_t GetNextSubSpaceUID();
    // Stops the stack where it stands; true when unlinking emptied it.
    bool CancelMovement(bool unlink);
    // Shortens the route by its last region; false for fewer than two regions.
    bool RemoveLastWaypoint();
    // The cumulative day cost at each index of the planned path.
    void CalcPathDays();
    TIntList PathDays;
    TIntList& GetPathDays() { return PathDays; }
    int32_t CachedMoveType = -1; // -1 not computed

    // One day of movement, interception and arrival (UGroupDaily.cpp)
    // One day along the path; true when the next region is reached.
    bool MoveTowardDestination(int32_t day);
    // The drawn position between the current region and the target.
    void GetMovingPos(int32_t target, int32_t& x, int32_t& y);
    // Follows or joins the intercepted unit's stack; true when this stack joined it.
    bool UpdateInterceptTarget(int32_t day);
    void ClearInterceptTarget() { InterceptFactionUID = -1; InterceptUnitUID = -1; }
    bool IsIntercepting() const { return InterceptFactionUID != -1; }
    // The rules of entering the new region; true when the stack was destroyed.
    bool TriggerGameRulesOnArrival();
    std::string GetMoveSoundAlias();
    int32_t GetMoveSound();

    // Recalculation, naming and movement queries (UGroupRecalc.cpp)
    // One flag per ability kind 0..26 (and one spare): the stack has an
    // ability of that kind. Set by Update.
    std::array<bool, 28> GroupAbilityFlags{};
    // Battle state: the stack retreats. Run-time only.
    bool Retreating = false;
    // The display name cut into the two lines of the map label.
    std::string LabelLine1, LabelLine2;
    // The automatic name, for a stack with units and no custom name: a GHQ
    // designation, a naming record that still fits, the commander's army
    // name, the faction's generated name or the lone unit's name.
    void CalcName();
    // The score of a naming record "name|commander|region|units|" against
    // the stack as it is now (the commander's name "NULL" when none); the
    // record's name goes to name. Below 1 when the record no longer fits.
    int32_t ScoreNamingRecord(const std::string& record, std::string& name);
    void SplitNameForLabel();
    // 2 not retreating, 3 retreating, 4 retreating while still held in battle.
    int32_t GetRetreatState() const;
    // The faction of TargetFactionUID; nothing (logged when unknown) for none.
    TFaction* GetFightAgainstFaction();
    // The target stack of that faction; both target fields become -1 when
    // it no longer exists.
    TGroup* GetFightAgainstGroup();
    // How a land stack entered its region: 0 no previous region or not
    // land, 1 ordinary, 7 over a river crossing, 8 from the water.
    int32_t GetAttackApproach();
    // A fleet in a land region with a harbour its faction may dock at.
    bool IsNavalInPort();
    // Into the faction's city of the region, when it holds one.
    void EnterCityAtOnce();
    bool IsInCommerceZone();
    bool IsInCommerceZoneAlt();
    // The terrain type of the current region; -1 when it is no region.
    int32_t GetTerrainType() const;
    // The ability flags of the stack and of each unit, from their abilities.
    void CalcAbilityFlags();
    // A stack of the player's faction, outside a turn being hosted, in a
    // program that is not a background host: Update names it.
    bool IsNamedHere() const;
    // Plans the path again when it is missing, does not start here or can
    // no longer be followed (the stack then stops); the destination becomes
    // the path's last region.
    void CheckPath();

    // ---- Stack values (UGroupLeader.cpp) ----
    // The sum, over the elements, of the value of the attribute of that name
    // ("*CommerceShip*"); an element without it adds 0.
    int32_t GetAbilityTotal(const std::string& pattern);
    // The attribute of the elements that carry merchandise at sea.
    static constexpr const char* CommerceShipAbility = "*CommerceShip*";
    // A unit having the ability (an element whose model attributes hold
    // it), drawn with the weight (its elements' hits x their summed ability
    // value) / 10 kept within 1..255; nothing when none (UAbilityPicks.cpp).
    TUnit* PickUnitWithAbility(const std::string& ability) const;

    // ---- Order intake queries (UGroupIntake.cpp) ----
    // The units' hits percentages (lone leaders and sub-type 5 left out),
    // averaged by integer division; 100 when none counts.
    int32_t GetAverageHitsPercent(bool fullStrengthBase);
    // Takes the other stack's posture, its move (destination, path) and
    // the special orders among 7, 21, 20, 13, 6, 12, 29 it holds that this
    // stack may use, and its AI note.
    void CopyOrdersFrom(TGroup& other);

    // ---- Stack queries of the element values (UGroupCondition.cpp) ----
    // Of the commander's leader abilities of the kind, the first of highest
    // effective level above 0; nothing without one or without commander.
    TAbiSubU* GetBestLeaderAbility(int32_t kind, TSubUnit* element);
    // Inside the city of a region record that holds a structure and is besieged.
    bool IsBesieged();
    // 0 in fair weather for the region's terrain; else the sum over the
    // weather abilities (kind 24) of Param0 in harsh weather, Param1 in any harsher.
    int32_t GetWeatherProtection();
    // With rulHasSteamShips: an element's protection is at least 2.
    bool HasSteamShips();

    // ---- Daily movement state (UGroupDayChecks.cpp) ----
    // Set on the day a time-using order ends: the stack rests that day and
    // the movement phase clears the flag. Run-time only.
    bool RestFlag = false;
    // The region a fleet under the distant unload order (14) lands its
    // troops in once it stands beside it; -1 none. Run-time only.
    int32_t DistUnloadTarget = -1;
    // A unit is held in place (its fixed counter is not 0), or, with
    // moveRatioTest, value reaches the lowest Move Ratio of the elements
    // (0 while a unit is raised, 100 for an empty stack).
    bool IsFixed(bool moveRatioTest, int32_t value) const;
    // Every element spends the power of a move.
    void ConsumePower();

    // ---- Battle side read by the units' leader bonus (UUnitLeaders.cpp) ----
    // Set by the battle engine while the stack is the defending side of its
    // battle. Run-time only.
    bool BattleDefending = false;

    // ---- Supply usage of the stack (UUnitSupply.cpp) ----
    // 100 + the first values of the stack's usage abilities (kind 8), at least 0.
    int32_t GetSupplyUsagePercent(int32_t type);
    // (UGroupCondition.cpp) Some item of the '|' list occurs within the
    // nations its leaders command.
    bool HasLeaderNationTag(const std::string& tags);

    // ---- Stack supply (UGroupSupply.cpp) ----
    // Supply types 0 supply, 1 ammunition, 2 power; the unit operations log
    // any other type.
    // Balances the three types among the units: the sharing elements' excess
    // pools, fills whole deficits, then free storage in three stages; the rest
    // goes to the last unit. A unit without elements stops it with a log line.
    void ShareSupply();
    // 100 multiplied by Param1 / 100 of every usage ability (kind 8), rounded.
    int32_t GetSupplyUsageFactor();
    // Over the weather abilities (kind 24) in order: below an ability's cap
    // (Param3) the protection grows by its step (Param2), up to the cap.
    int32_t GetDecayProtection();
    int32_t GetTotalCurrentSupplies(int32_t type) const;
    // round(usage percent x the units' usage of the type / 100).
    int32_t GetTotalSupUsage(int32_t type);
    // Stock / (usage percent x total usage / 100); 99 without usage.
    double GetSupplyAutonomy(int32_t type);
    double GetMinSupplyAutonomy();
    // Units whose general-supply usage is above 0.
    int32_t CountSupplyConsumers() const;
    // Sums over the supply units (families 72 and 95); the half storage is
    // halved per unit by integer division.
    int32_t GetSupplyUnitsHalfStorage(int32_t type) const;
    int32_t GetSupplyUnitsStock(int32_t type) const;
    int32_t GetSupplyUnitsStorage(int32_t type) const;
    int32_t GetSupplyUnitsFreeStorage(int32_t type) const;
    bool HasSupplyUnitsFreeStorage() const;
    int32_t GetTotalStorage(int32_t type) const;
    bool HasFreeStorage(int32_t type) const;
    // One point at a time to (from) each unit in turn with free storage (with
    // stock), supply units only when asked, pass after pass; the points left.
    int32_t GiveSupplyPoints(int32_t type, int32_t points, bool supplyUnitsOnly);
    int32_t TakeSupplyPoints(int32_t type, int32_t points, bool supplyUnitsOnly);
    // Every unit pays round(percent x its usage / 100); true when all could.
    bool ConsumeSupply(int32_t type, int32_t percent);
    // Moves up to points single points from this stack's (supply) units to
    // any unit of the destination; a point the destination cannot take goes
    // back where it came from and ends the transfer. The points moved.
    int32_t TransferSupplyPoints(TGroup& destination, int32_t type, bool supplyUnitsOnly, int32_t points);
    // General-supply points lost by the elements after the stack's first one
    // at the loss chance (percent); any other type is logged and gives 0.
    int32_t ApplySupplyDecay(int32_t chance, int32_t type);
    // The chance that the stack pillages a region: 100 multiplied by the
    // percentage of every usage ability (kind 8) that holds on the region's
    // terrain, rounded (GetSupplyUsageFactor).
    int32_t GetPillageChance() { return GetSupplyUsageFactor(); }
    // 0 in fair weather; else the non-leader elements' move attrition,
    // doubled beyond harsh weather, / 100.
    double GetWeatherAttrition();

    // ---- Commander, command points, activation, routing and stack values (UGroupCommand.cpp) ----
    // A stack that is not land, has no commander's unit, or whose
    // commander's unit carries its activation mark.
    bool IsActive();
    // The command bonus of the commander's kind-19 leader abilities (each
    // counted once) and of the stack's kind-19 abilities; with chainOnly
    // only those that serve the chain of command. region: -1 any, else the
    // commander's grand area must be that region's.
    int32_t GetAbiCommandBonus(bool chainOnly, int32_t region);
    // 0 for a "REB" stack or one whose points cover its cost; else the
    // shortfall's percentage, at most 5 per missing point and at most the
    // faction's largest penalty.
    int32_t GetStackCmdPenalty();
    int32_t GetBaseStackCmdPenalty() { return GetStackCmdPenalty(); }
    // The cached command points (CalcCommands when not computed).
    int32_t GetCommandPoints();
    int32_t GetCommandSurplus() { return GetCommandPoints() - GetCommandCost(); }
    // ldrCommandCap, scaled by ldrOutOfChainCmdCoeff for a plain land stack.
    int32_t GetBaseCommand();
    // max(command points, base command) is below the command cost.
    bool IsOutOfCommand();
    // Units holding a leader whose first element has the rank (-1 any);
    // with loneOnly only lone leaders.
    int32_t CountLeaders(int32_t rank, bool loneOnly);
    int32_t CountLoneLeaders() { return CountLeaders(-1, true); }
    // A unit holding a leader of the rank (-1 any) fit for the kind, drawn
    // at random (weighted by the leader's ratings sum when asked); leaders
    // with troops only with the troops flag; leaveOut drops the commander's
    // unit and every GHQ or HQ unit, headquarters the stack's own GHQ or HQ
    // unit. Nothing when none qualifies.
    TUnit* PickRandomLeader(int32_t rank, bool leaveOut, bool weighted, bool troops, int32_t kind, bool headquarters);
    // The same for leaders whose command value is at least the value.
    TUnit* PickRandomLeaderByCommand(int32_t command, bool leaveOut, bool weighted, bool troops, int32_t kind,
                                     bool headquarters);
    // The commander's Strategic rating; else the units' best land (sea for
    // a fleet) detection.
    int32_t GetStrategicValue();
    // Start-of-turn activation of the units, busy marks, combination costs
    // and the fixing of an inactive land stack.
    void CheckActivation();
    // The percent chance that an inactive stack stays in place for the turn.
    int32_t GetActivationFixChance();
    // 0 every unit supplied this turn, 1 some, 2 none (also for no units).
    int32_t GetSupplyState() const;
    // Under way in battle: true while the stack holds, false when it routs
    // (logged to the battle log).
    bool CheckRouting();
    // Adds the percentage of max cohesion to every element.
    void AddCohesionPercent(int32_t percent);
    // The combat power (stored) and its sorting key with the leaders' weights.
    int32_t CalcPower();
    int32_t GetPower();
    int32_t GetPowerSortKey();
    // The unit type held by most units of the kind (support-only units
    // left out when asked and combat units exist); 0 when none.
    void CalcMostNumerousUnitDef(int32_t kind, bool leaveOutSupport);
    // CalcMostNumerousUnitDef(kind, true) for each of the kinds 0 to 2.
    void CalcMostNumerousUnitDefs();
    // Cached per kind 0..2; another kind is logged as critical: -1.
    int32_t GetMostNumerousUnitDef(int32_t kind);
    // VP and morale a surrender costs; money, conscripts and WSU a disband
    // gives back. The record is cleared first.
    void CalcSurrenderCost(TAssetRec& rec);
    void CalcDisbandValues(TAssetRec& rec);
    // What a scuttled stack leaves behind: the sums of its elements' money,
    // conscript and war-supply values (those a disband gives back).
    void CalcSalvage(TAssetRec& rec) { CalcDisbandValues(rec); }
    bool CanDoBreach();
    // The units from start that fit into the panel's slots (a double-length
    // unit uses two).
    int32_t CountFittingUnits(int32_t start, int32_t slots);
    // 1..9 by the commander's rank, the command cost and the units; cached.
    int32_t GetSizeClass();
    // The power (fuel) the elements miss, and their refill.
    double GetPowerMissing() const;
    void RefillPower();
    // Forgets the cached power and the units' cached values.
    void ResetCache();
    // The HQ unit of an HQ stack; nothing otherwise.
    TUnit* GetHQUnit();
    // Stored by Update: average hits, cohesion, supply (type 0) and base
    // command penalty in percent; -1 before.
    int32_t CachedHitsPercent = -1, CachedCohesionPercent = -1, CachedSupplyPercent = -1,
            CachedBaseCmdPenalty = -1;

    // ---- Battle values, damage and bombardment (UGroupBattle.cpp) ----
    // Rebuilds the battle-bonus descriptors from the battle abilities
    // (kind 0): the commander's (once for the terrain, once for the area),
    // the stack-wide ones, the region's senior commander's, then each unit's
    // (bound to that unit). channel -1 logs nothing.
    void CalcBattleBonuses(int32_t channel);
    // The descriptors that hold for the element (against the opposing one
    // when given) on the terrain (-1 any), unit-bound first, the first of
    // each ability family claiming it; combined into the stack's result
    // record, which the next call overwrites.
    TBattleBonusAbiDesc& GetBattleBonuses(int32_t terrain, TSubUnit* element, TSubUnit* opponent);
    const std::vector<std::unique_ptr<TBattleBonusAbiDesc>>& GetBattleBonusList() const { return FBattleBonuses; }
    // 100 without commander; else scaled by the commander's offensive
    // (offensive posture) or defensive rating and the base command penalty.
    int32_t GetLeaderCombatFactor();
    // The stack's command coefficient in battle, in percent: the leader
    // combat factor (the range step changes nothing).
    int32_t GetStackCmdCoeff(int32_t /*rangeStep*/) { return GetLeaderCombatFactor(); }
    // The unit of most total hits, the first on a tie; nothing when empty.
    TUnit* GetLargestUnit() const;
    // The battle terrain below, fought at level 1 in a city and, with
    // breachLowers, in a breached fort.
    const TTerrainDef* GetBattleTerrain(bool breachLowers, int32_t& level);
    // The hits the stack's elements reaching the range deal (range 0 or
    // less: assault); filter 0 leaves out models of TargetType 2, 2 those
    // of TargetType 0. Capped for land and naval stacks.
    int32_t GetDamageCapabilityAtRange(int32_t range, int32_t filter, bool force, bool spread, bool useAmmo);
    bool CanFleetBombard();
    // Absorbs the request's hits unit by unit; true when the stack is
    // destroyed (or, with the spare-leaders flag, only lone leaders remain).
    bool MakeDamage(TDamageRequest& request);
    // Leaders who die in battle, their model UIDs into the list (emptied
    // first); true when one died.
    bool CheckLeaderLosses(TIntList& models);
    // round((average + highest element troop quality) / 2); 1 when empty.
    int32_t GetTroopQuality();
    // The average terrain fire modifier of the fighting elements in the
    // region's weather, at least 1 element counted.
    int32_t GetAvgATKFireMod(int32_t region);
    int32_t GetAvgDEFFireMod(int32_t region);
    int32_t CountMen() const;
    int32_t CountGuns() const;
    int32_t CountHorses() const;
    int32_t CountPlanes() const;
    int32_t CountArmoured() const;
    int32_t CountVehicles() const;
    int32_t CountShips() const;
    // Set by the host's bombardment phase, cleared at each turn's start.
    // Run-time only.
    bool HasBombarded = false;

    // ---- Detection, concealment, patrols and the front (UGroupDetection.cpp) ----
    // Highest land (sea) detection of the units' elements, cached.
    int32_t GetDetectLand();
    int32_t GetDetectSea();
    // The weather kind of the stack's region; -1 when none.
    int32_t GetWeather() const;
    // The hide bonus of the region's terrain in the weather (-1: the
    // region's current weather); 0 without terrain.
    int32_t GetTerrainHideBonus(int32_t weather) const;
    // The hide value in the weather, at least 1, cached per weather kind.
    int32_t GetHideValue(int32_t weather);
    // The evasion, at least 1, cached.
    int32_t GetEvasion();
    // The lowest average element evasion among the units, at least 1.
    int32_t GetLowestUnitEvasion() const;
    // The elements' patrol weighed by their cohesion, divided once per
    // entrenchment level by cbtProtCoef percent; cached.
    int32_t GetPatrolValue();
    // The patrols of the factions friendly (hostile) to the stack's in its
    // region, from the region commons; cached.
    int32_t GetFriendlyPatrol();
    int32_t GetEnemyPatrol();
    // max(0, min(round(enemy patrol / evasion), 90) - 2 x evasion).
    int32_t GetFrontBlockValue();
    // A water region, or a land region where the faction's friendly control
    // reaches the front-block value.
    bool CanPassFront(int32_t region);
    // The sub-type with most units (lowest on ties); with leaders, -1 when
    // the units of that sub-type and those holding leaders are not all.
    int32_t GetDominantSubType(bool leaders);
    // The grand area (theater) holding the stack's region; nothing when none.
    TArea* GetGrandArea() const;
    // The highest long or medium range of the elements (naval stacks: of
    // their elements of a model kind other than 0), cached.
    int32_t GetBombardRange();
    void CalcBombardRange();
    // Forgets the cached detection, concealment, patrol and weight values.
    void ResetQueryCaches();

    // ---- Counts, sums, composition tests and random picks (UGroupQueries.cpp) ----
    // Lone leaders count only where said; "weighted" counts a unit as
    // max(1, its command cost) instead of 1.
    int32_t CountSubUnits() const;
    // Support-only units with hits left, lone leaders excluded.
    int32_t CountSupportUnits(bool weighted) const;
    int32_t CountSupplyUnits() const;
    int32_t CountFamilyGroupBUnits(bool weighted) const;
    // The units' hits, support elements left out when asked.
    int32_t GetTotalHits(bool excludeSupport) const;
    // Elements of the domain (0 land, 1 air, 2 naval).
    int32_t CountSubUnitsOfModelType(int32_t domain) const;
    int32_t CountSubUnitsOfFamilies(const std::vector<int32_t>& families) const;
    // Elements whose model Attributes hold the text; over a '|' list, summed.
    int32_t CountAbility(const std::string& attribute) const;
    int32_t CountAbilities(const std::string& attributes) const;
    bool HasAbility(const std::string& attribute) const { return CountAbility(attribute) > 0; }
    int32_t CountUnitsWithAttribute(const std::string& attribute) const;
    int32_t CountNationElements(const std::string& nationTag) const;
    int32_t GetVPValue() const;
    // The units' condition percentages (lone leaders left out), averaged by
    // integer division; 100 without such units.
    int32_t GetAverageCondition(bool lowest) const;
    // Rounded mean of the units' average cohesion; 0 when empty.
    int32_t GetAverageCohesion() const;
    // The power of the units with a combat element over the combat units.
    int32_t GetAveragePower();
    // Among the units that are neither lone leaders nor support-only: the
    // elements of units of family group A (of families 52, 54, 55) as a
    // rounded percentage of their elements.
    int32_t GetFamilyGroupAPercent() const;
    int32_t GetFamily52To55Percent() const;
    int32_t GetTrenchValue() const;
    // The units' blockade value scaled by the OMBHandling percentage.
    int32_t GetBlockadeValue() const;
    bool AreAllAwaitingPayment() const;
    bool IsInCityOrPort();
    bool IsInFort() const;
    bool CanBesiege();
    // Every element a support element; true when empty.
    bool IsAllSupport() const;
    bool IsAllFamilyGroupA() const;
    bool IsAllFamilyGroupB() const;
    bool HasFamilyGroupBUnit() const;
    bool IsRaising() const;
    bool IsSingleSubType2();
    bool HasFamily(int32_t family) const;
    bool HasUnitOfKind(int32_t kind, bool skipLoneLeaders) const;
    bool IsMixedLandNaval() const;
    // The unit nation tags no leader of the stack commands, each followed by "|".
    std::string GetUncommandedNationTags();
    // An uncommanded nation tag occurs within the text.
    bool HasUncommandedNationTag(const std::string& text);
    // The flat element list, units in order, elements in order.
    std::vector<TSubUnit*> SubUnitList;
    void CollectSubUnits();
    TSubUnit* GetFirstSubUnitOfFamily(int32_t family) const;
    TSubUnit* GetFirstSubUnitOfSubTypes(const std::vector<int32_t>& subTypes, bool skipLeaders) const;
    // The first unit of most hits (of highest power, fixed units skipped
    // when asked); nothing when empty.
    TUnit* GetStrongestUnitByHits() const;
    TUnit* GetStrongestUnit(bool skipFixed) const;
    // The nation faction definition of the first unit; the owner's when empty.
    const TFactionDef* GetNationFaction();
    int32_t GetNonDivisionCommandCost() const;
    // The command of the units' leaders fit for the stack's kind, less the command cost.
    int32_t GetLeaderCommandMargin();
    // With leadersOnly every leader element gains the points; else every
    // element of rank 0, and the ranked leaders too with includeRanked.
    void AddExperience(int32_t points, bool includeRanked, bool leadersOnly);
    // Random picks from a bag of unit UIDs; nothing when the bag is empty.
    TUnit* PickRandomCombatUnit(bool combatOnly, bool weighted);
    TUnit* PickRandomSupportUnit(bool skipLoneLeaders, bool weighted);
    TUnit* PickRandomUnit();
    // Mode bits: 1 weight 1, 2 few hits (sub-type 5: low supply), 4 hits
    // (sub-type 5: supply excess), 8 evasion and detection; 16 skip units
    // without a combat element, 32 with one, 64 lone leaders holding a leader.
    TUnit* PickRandomUnitOfSubTypes(const std::vector<int32_t>& subTypes, int32_t mode);
    // Mode index i sets bit i; skipLoneLeaders sets bit 64.
    TUnit* PickRandomUnitOfSubTypes(const std::vector<int32_t>& subTypes, int32_t modeIndex, bool skipLoneLeaders);
    TUnit* PickRandomUnitWithAttribute(const std::string& attribute, bool byHits, bool byValue);
    // The models' Weight summed; -999 when one has none (-999). The second
    // leaves out the elements of Move Type 12.
    int32_t GetWeight() const;
    int32_t GetWeightExceptMoveType12() const;
    // The cargo weight for the terrain of the stack's region; for a fleet in
    // port, of the first adjacent water region it may enter (the integer
    // maximum when none).
    int32_t GetCargoWeight();
    // Transport capacity less cargo weight; the whole capacity when the
    // cargo weight is the integer maximum.
    int32_t GetFreeTransportCapacity();
    bool IsInRegionList(const TIntList& regions) const { return regions.Contains(StartSubSpace, false); }
    static int32_t GetRiverMoveRatio() { return 100; }

    // ---- Stack splitting (UGroupSplit.cpp) ----
    // Detaches line, artillery and supply units by random draw under the
    // record's limits, then leaders to command them, into a new stack of the
    // faction in the same region. Nothing when nothing moved or the stack
    // holds fewer than 2 units.
    TGroup* Split(TSplitStruc split);
    // Puts the land units of a stack holding a naval unit ashore as a new
    // stack, reported on the log channel; nothing when none goes.
    TGroup* SplitLandFromNav(int32_t channel);
    // Moves the naval units of a mixed stack into a new stack, reported on
    // the log channel; nothing when the stack is not mixed.
    TGroup* SplitNavFromLand(int32_t channel);

    // ---- Description, battle terrain, area records and stack browsing (UGroupQueries.cpp) ----
    // The models' Conscript values of the elements, summed.
    int32_t GetConscriptValue() const;
    // For logs: "UID name, region regionName, Pow:power, Count: n(l leaders/L combat/S support)".
    std::string GetDescription();
    // Over the units that are neither lone leaders nor support-only: the
    // percentage of their elements that belong to raider units, and of
    // those of model families 52, 54 and 55; both 0 without such units.
    void GetAssaultShares(double& raiderPct, double& mobilePct) const;
    // The mean defender fire modifier (percent, rounded) of the region's
    // terrain in its weather over the elements, those of model sub-type 5
    // left out; 100 without such elements or terrain.
    int32_t GetAvgDefFireMod(int32_t regionUID) const;
    // The terrain of the stack's region (level 1); inside its structure, the
    // fort battleground with the fort's level when a finished fort stands
    // there, else the city battleground with the city's level when a
    // finished city does. Nothing when the region's terrain is unknown.
    TTerrainDef* GetBattleTerrain(int32_t& level) const;
    // The faction's own record of the grand area holding the stack's region;
    // nothing when there is none.
    TArea* GetFactionArea() const;
    // The record's region list holds the stack's region.
    bool IsInAreaRecord(const TArea* record) const;
    // The faction's next (previous) stack after (before) this one in its
    // list, wrapping round, of the kind, not sentried, not moving when
    // skipMoving; fixedFilter 0 keeps stacks not fixed in place, 1 fixed
    // ones, any other value both; skipFixed leaves out the fixed stacks
    // that stand before this one in the list. This stack when none; the
    // world root's map centre takes a found stack's icon position.
    TGroup* FindNextStack(int32_t kind, bool skipMoving, bool skipFixed, int32_t fixedFilter);
    TGroup* FindPreviousStack(int32_t kind, bool skipMoving, bool skipFixed, int32_t fixedFilter);

    // ---- Map hazards (UGroupHazards.cpp) ----
    // Strikes the stack with every active hazard in play whose area holds its
    // region (a hazard of a negative area covers every region), in list
    // order. A hazard of area 0 or of an area past the last is logged and
    // ends the check. A stack whose units all died stays, empty, for the
    // caller to remove.
    void CheckForMapAlea();

    // ---- Leader affinity, air missions and adjacent regions (UGroupAir.cpp) ----
    // The leader's average affinity for the stack's non-leader elements, by
    // the AI affinity row of its model: 100 without a row, 0 for a stack of
    // leaders only.
    int32_t GetLeaderAffinity(const TSubUnit& leader) const;
    // No air mission flies from the stack: its region's weather allows no
    // air missions, it has order 15, its region offers no airbase, it is
    // passive, or it is not entrenched.
    bool IsGroundedForAir();
    // Sorts the air elements able to reach the target into reconnaissance
    // specialists, able and marginal; with escortSpecialist given, those
    // unable for reconnaissance into the escort lists by their fighter fitness.
    void CollectReconAircraft(const TRegion& target, std::vector<TSubUnit*>& reconSpecialist,
                              std::vector<TSubUnit*>& reconAble, std::vector<TSubUnit*>& reconMarginal,
                              std::vector<TSubUnit*>* escortSpecialist, std::vector<TSubUnit*>* escortAble,
                              std::vector<TSubUnit*>* escortMarginal);
    // Adds the air elements of at least the tactical range able to fly the
    // role over the target to the lists the stacks of a region share: an
    // element sits in the best list its fitness earns, once.
    void CollectAirMissionElements(int32_t role, int32_t minRange, const TRegion& target,
                                   std::vector<TSubUnit*>& marginal, std::vector<TSubUnit*>& able,
                                   std::vector<TSubUnit*>& specialist);
    // The element cache refreshed, then CollectAirMissionElements for the
    // mission kind with the distance as least tactical range, best list first.
    void CollectMissionPlanes(int32_t missionKind, int32_t distance, const TRegion& target,
                              std::vector<TSubUnit*>& best, std::vector<TSubUnit*>& good,
                              std::vector<TSubUnit*>& fair);
    // The enterable neighbours of the current region: water ones for a stack
    // that is not a land stack, land ones otherwise.
    TIntList AdjacentRegions;
    void CalcAdjacentRegions();

    // ---- Retreat (UGroupRetreat.cpp) ----
    // Battle state rebuilt by the battle engine for each battle, not saved:
    // the stack routs (set by its faction's combat stance), the hits it takes
    // while retreating (filled by CheckRetreat, consumed by the battle
    // engine) and its battle initiative (the wind-gauge roll of the day).
    bool Withdrawing = false;
    int32_t RetreatHits = 0;
    int32_t WindGauge = 0;
    // Battle set-up values of the day (run-time only): the surprise of an
    // ambushing stack (0 to 100, cleared at the end of a battle day), the
    // alertness compared with the enemy's surprise (at least 1), the region
    // of its last evasion test (one test per region entered) and, for a
    // stack called in as operational reserve, the region it came from.
    int32_t AmbushRating = 0;
    int32_t Awareness = 1;
    int32_t LastEvasionRegion = -1;
    int32_t ReserveOrigin = -1;
    // The operational reserve (combat/UOperationalReserves.cpp), run-time
    // only: the day of the turn on which the stack last joined a battle as
    // reserve (0 until it first does), the region of that battle (kept
    // after its return; -1 none) - both set back at the end of the turn -
    // and its position at home,
    // saved before it may be called and put back when it returns.
    int32_t ReserveDay = 0;
    int32_t ReserveTarget = -1;
    struct TReservePosition {
        int32_t InCity = 0;
        int32_t EntrenchLevel = 0;
        int32_t Posture = 0;
        std::string Path;
        int32_t DestX = -1, DestY = -1;
    } ReserveSaved;
    // Every unit keeps (gets back) its days spent on the current move and
    // its move target.
    void SaveUnitMoves() { SaveMoveProgress(); }
    void RestoreUnitMoves() { RestoreMoveProgress(); }
    // Adds delta to every element's cohesion (never below 0).
    void ChangeCohesion(int32_t delta);
    // The stack holds this round (false: it routs), by its units' routing
    // marks and its commander.
    bool PassesRoutTest() { return CheckRouting(); }
    // The terrain UID the stack fights on, and the river terrain it attacks
    // across (-1 none); set for each round.
    int32_t BattleTerrain = -1;
    int32_t CrossingTerrain = -1;
    // The percent of its battleground's frontage the stack's side may
    // fill, by its commanders' frontage abilities; set every round.
    int32_t FrontagePercent = 100;
    // The automatic naval interception of the day: the region the stack
    // intercepted from (-1 none) and what it goes back to afterwards.
    struct TInterceptRecord {
        int32_t OriginRegion = -1;
        int32_t InCity = 0;
        int32_t EntrenchLevel = 0;
        int32_t Posture = 0;
        std::string Path;
        int32_t DestX = 0, DestY = 0;
    } Intercept;
    // The percent chance (0..100) that the stack leaves the battle in the
    // round under the weather; logged with FullDebug.
    int32_t GetRetreatChance(int32_t round, int32_t weather);
    // Rolls the retreat for the faction's combat stance (1 automatic
    // retreat, 5 rout): success leaves retreat state 3 with the hits to take
    // set and every attacker's target cleared, failure state 4 held by the
    // former target faction. A stack landing on a beach, inside its
    // structure or fixed does not retreat. range 0 or less: assault.
    void CheckRetreat(int32_t stance, int32_t round, int32_t weather, int32_t range);
    // Carries out a retreat: into the region's structure, calling off an
    // offensive, or toward the best neighbouring region (its UID is the
    // result; -1 otherwise).
    int32_t MakeRetreat(int32_t stance);
    // The hits the attackers deal the stack as it leaves the battle.
    int32_t GetHitsWhileRetreating(int32_t range, int32_t round);
    // The percent chance that an offensive stack calls off its attack; may
    // lie outside 0..100.
    int32_t GetCallOffChance();
    // Moves the units whose slowest element's Move Ratio is at most the
    // limit (0 while raised), last first, keeping one unit, into a new stack
    // of the faction in the region (inside its city-scape with inCity);
    // nothing when no unit moved.
    TGroup* SplitOffSlowUnits(int32_t limit, bool inCity);

    // ---- Special orders (UGroupSpecOrders.cpp) ----
    bool HasAnySpecOrder() const { return SpecOrders.Count() > 0; }
    // Keeps only the active codes in the set (an empty set clears all),
    // walking the list from its end; true while a time-taking order stays.
    bool KeepSpecOrders(const std::vector<int32_t>& codes);
    // The cached availability of the code (computed when stale); false for
    // a code outside 0..34 and after a failed computation (logged).
    bool CanUseSpecOrder(int32_t code);
    void InvalidateSpecOrders() { FSpecOrdersValid = false; }
    // Invalidates, then switches the active orders 20, 21, 26 and 6 to
    // their availability (with re-plan); nothing without a faction or while
    // it loads.
    void RevalidateSpecOrders();
    // The codes the stack panel offers for the stack kind, those whose
    // "SpecOrder" setting is -1 left out.
    static std::vector<int32_t> GetOfferedSpecOrders(int32_t kind);
    // The codes an inactive stack may still use, and a fixed one.
    static const std::vector<int32_t>& GetInactiveSpecOrders();
    static bool IsAllowedWhileFixed(int32_t code);
    // A passive stack allows only level 3; an inactive offensive stack no
    // level below 2.
    bool IsROEAllowed(int32_t level);
    // A level not allowed becomes 1, else 2, else 3.
    void CheckROE();
    // 0 assault kept (or none given); 1 dropped for an unbreached fort, 2
    // for low cohesion, 3 for elements that skip assaults.
    int32_t CheckAssaultOrder(int32_t regionUID);
    // Every unit fixed (true for an empty stack).
    bool IsAllFixed() const;
    // The largest absolute fixed-turns counter of the units.
    int32_t GetMaxFixedTurns() const;
    void SetFixedTurns(int32_t turns);
    void ReleaseFixedUnits();
    void ClearRaising();
    // The recalculation steps that keep the orders valid: the rules of
    // engagement (skipped while loading), and the availability re-checked
    // with the orders that no longer hold dropped.
    void UpdateROEStep();
    void UpdateSpecOrdersStep();
    // Over the elements with a PowerStore above 0: the power missing from
    // their store (UFactionTransport.cpp).
    int32_t GetRefuelNeed() const;

    // ---- Chain of command, GHQ and HQ stacks, synchronised moves (UGroupChain.cpp) ----
    int32_t GetGHQIndex() const { return FGHQIndex; }
    // Neither a GHQ nor an HQ stack.
    bool IsPlainStack();
    // The faction definition of the stack's faction; nothing without one.
    TFactionDef* GetFactionDef() const;
    // The GHQ list entry of a GHQ stack (texts empty, value 0 otherwise),
    // its designation and its third text.
    void GetGHQEntry(std::string& nationTag, std::string& designation, std::string& label, int32_t& value) const;
    std::string GetGHQDesignation() const;
    std::string GetGHQLabel() const;
    // In a GHQ stack with a GHQ leader: the leader fit for the stack's kind,
    // outside the GHQ unit, with the lowest seniority below 999.
    TSubUnit* GetChiefOfStaff();
    // The faction tag, or the nation tag of the first family-0 element when
    // the stack holds a GHQ element or rulCommandChain is 1.
    std::string GetGHQNationTag();
    // The stack may become a GHQ; recheck asks it again of a GHQ stack.
    bool CanBecomeGHQ(bool recheck);
    // The commander may attach the stack to a GHQ; anyMerge lets a
    // commander's unit with a merge history attach.
    bool CanAttachToHQ(bool anyMerge);
    // Makes the stack a GHQ stack with the entry (-1: the faction picks one);
    // reuse lets a unit that still carries a designation give it again.
    bool CreateGHQStack(int32_t entry, bool reuse);
    void DissolveGHQ();
    // Attaches the stack to the GHQ stack (nil: the nearest one found):
    // 0 attached, 1 not eligible, 2 no GHQ found, 3 failed.
    int32_t CreateHQStack(TGroup* ghq, bool anyMerge, bool inRange);
    void DetachFromGHQ();
    void FindParentGHQ(bool refresh);
    void RefreshChildHQList();
    void RefreshGHQRangeRegions();
    // The HQ stacks attached to this GHQ stack, in the faction's order.
    std::vector<TGroup*> GetChildHQList() const;
    int32_t GetChildHQCount() const { return int32_t(FChildHQUIDs.size()); }
    const TIntList& GetGHQRangeRegions() const { return FGHQRangeRegions; }
    // Command range (command) or action range in region steps; 0 unless a
    // GHQ stack with a GHQ leader.
    int32_t GetGHQRange(bool command);
    int32_t GetMaxHQSlots();
    int32_t GetFreeHQSlots();
    void GetChildHQStackListInRadius(int32_t regionUID, std::vector<TGroup*>& list, bool clear, int32_t radius);
    int32_t GetPowerWithChildHQs(int32_t radius);
    bool SharesGHQWith(TGroup* other);
    bool HasCommandLinkInRegion(int32_t regionUID);
    std::string GetHQName();
    // Stacks of the region take this stack's synchronised move.
    void ApplySynchMoveToFollowers();
    // Sets the waits of the synchronised group this stack leads.
    void MoveGroups();
    void PropagatePosture(int32_t radius, bool force);
    // The chain-of-command steps of Update (twice in a row); step follows
    // them for Update's log.
    void UpdateChainOfCommand(int32_t& step);
    // The command points an HQ or GHQ stack gains from its GHQ.
    int32_t GetGHQCommandBonus();

    // ---- Order chances, entrenchment and siege values (UGroupChances.cpp) ----
    // Percentages 0..100. The ambush chance takes a weather it does not use.
    int32_t GetForcedMarchChance();
    int32_t GetAmbushChance(int32_t weather);
    int32_t GetCounterSurprise();
    // The faction's highest level; without a siege element (model sub-type
    // 4, not a pure leader) at most cbtMaxEntrenchNotArt.
    int32_t GetMaxEntrenchLevel();
    // The days the next entrenchment level takes, at least 1.
    int32_t GetEntrenchDays();
    int32_t GetSiegeAttackValue() { return GetSiegeValue(true); }
    int32_t GetSiegeDefenceValue() { return GetSiegeValue(false); }
    int32_t GetSiegeValue(bool attack);

    // ---- Movement attrition, strait fire and stranded stacks (UGroupAttrition.cpp, UGroupStrait.cpp) ----
    // The modifiers of one day's march in the region: hits and cohesion
    // percentages, and whether land elements travel by water.
    void GetMoveAttritionMods(int32_t region, int32_t& hits, int32_t& cohesion, bool& water);
    // One day of march losses, only under rulCohesion; an element keeps 1 hit.
    void ApplyMoveAttrition();
    // A land stack that may fire on ships passing its region: bombardment
    // range bmbRange and entrenched to bmbMinEntrenchLevel, or inside its fort.
    bool CanBombard();
    // The enemy shore stacks able to fire on the passage from one region to
    // the other (-1: the other) into the list; true when there are any.
    bool GetStraitBlockers(int32_t from, int32_t to, std::vector<TGroup*>& blockers);
    bool IsStraitBlocked(int32_t from, int32_t to);
    // The fire of those stacks on a fleet or river convoy passing them (or
    // standing, with force) and its counter-fire; true when it was destroyed.
    bool CheckStraitFire(bool force);
    // Moves a stack that may not stay in its region to a nearby one, or
    // damages (a fleet) or loses it; false when the stack is to be removed.
    bool CheckLockedGroupsInstantMove();

    // ---- Structures built by the stack, capture and raid tests (UGroupBuild.cpp) ----
    // Fills the list (emptied first) with every structure definition whose
    // unit requirements the stack meets; 0. Without a list: logged as
    // critical, nothing else.
    int32_t GetBuildableStrucList(std::vector<TStrucDef*>* list);
    // The definition of the order (3 fort, 4 depot) is among the buildable
    // ones; an order without definition is logged: false.
    bool CanPayStruc(int32_t order);
    // 1 when the stack may build the order's structure or raise the one it
    // has there, else 0; with logIt a stack that cannot pay says so on the
    // host log.
    int32_t CanBuildStruc(int32_t order, bool logIt);
    // Builds the order's structure in the stack's region, or raises the one
    // the faction has there, giving up the units it takes.
    void BuildStructure(int32_t order);
    // The stack may take the region's main structure.
    bool CanCaptureStructure(int32_t regionUID);
    // The stack may raid the region.
    bool CanRaidRegion(int32_t regionUID);

    // ---- Top battle stack (world/URegionCmnStructures.cpp) ----
    // The battle value the battle engine keeps on the stack before a battle;
    // the region's top battle stack is the one of the highest. Run-time only.
    int32_t BattleValue = 0;

    // ---- Saving into one text (UGroup.cpp) ----
    void Serialize(TLineWriter& out);
    // The block's texts made from other fields (path, special orders,
    // agendas, kind tag), made again.
    void RefreshBlockTexts();
    // The block as the fields hold it; each unit's power text is made as
    // the unit is written (unless `prepared`, when the caller made them).
    void WriteBlock(TLineWriter& out, bool prepared);

    // ---- Visibility through the fog of war (UGroupSight.cpp) ----
    // Selects the margin form of IsSeenBy.
    struct TMarginForm {};
    static constexpr TMarginForm MarginForm{};
    // Fog of war off or the faction's own stack: seen; off the main map:
    // not seen. Else the faction's detection level in the stack's region
    // (raised by AIDetectBonus for a computer faction) sees the stack when
    // it reaches its hide value in the weather (-1: the region's current
    // weather), or that value plus the faction's theater modifier for the
    // stack's dominant sub-type. A region of no theater is logged: not seen.
    bool IsSeenBy(const TFaction* faction, int32_t weather);
    // The margin by which the faction sees the stack: 255 with fog of war
    // off or for its own stack; else detection - hide - theater modifier,
    // kept within 32 bits (a faction without theater table has the integer
    // minimum as modifier); 0, logged, when the region has no theater.
    int32_t IsSeenBy(const TFaction* faction, int32_t weather, TMarginForm);

    // ---- For the element's cohesion percent (USubUnitMoves.cpp) ----
    // The commander is chosen and still in the stack: GetLeader would
    // answer without choosing again.
    bool LeaderIsCurrent() const;

private:
    void InitFields();
    // Appends the unit: its elements take the faction and the unit's UID,
    // the unit the stack's region.
    void AppendUnit(std::unique_ptr<TUnit> unit);
    // False when the stack is full (an over-full stack logs).
    bool HasRoomForUnit() const;
    // Logs a refused position edit; false when the guard is closed.
    bool CheckPosGuard(const char* label, const char* property, int32_t current) const;
    int32_t DisplayCoo(int32_t region, bool wantY);
    std::string RegionNameOf(const char* label, bool start);
    // GetTransportRole of a stack linked to another.
    int32_t GetLinkedTransportRole();
    // The move-ratio bonus the commander's movement ability gives on the
    // terrain type, 0 where its list or its area leaves the stack out.
    int32_t LeaderMoveBonusOf(const TAbiSubU* ability, int32_t terrainType) const;

    bool FPosGuard = false;
    int32_t FTransportCapacity = INT32_MIN;  // INT32_MIN: not computed
    std::vector<int32_t> FCargoWeights;      // per terrain type; empty: not computed
    std::vector<int32_t> FGroupTerrainBonus; // per terrain type; INT32_MIN: not computed
    int32_t FKind = -1; // cached, -1 not computed
    TIntList FPath;

    // Commander, command cost and chain of command (UGroupLeader.cpp)
    bool FLeaderValid = false;
    int32_t FLeaderUnitUID = -1, FLeaderUID = -1; // the commander by UIDs: never a stale reference
    std::vector<int32_t> FLeaderBonusCache;       // per terrain type, INT32_MIN = not computed
    int32_t FCommandCost = -1;                    // -1 not computed
    int32_t FGHQIndex = -1;

    // Command points, power and the stack values (UGroupCommand.cpp); -1 not computed
    int32_t FCommandPoints = -1;
    int32_t FPower = -1, FPowerSortKey = -1;
    std::array<int32_t, 3> FMostNumerous{-1, -1, -1};
    int32_t FSizeClass = -1;
    // The commander's leader abilities of the kind, each once, in order.
    void GetDistinctLeaderAbilities(int32_t kind, std::vector<TAbiSubU*>& list);
    TUnit* PickLeader(int32_t rank, int32_t command, bool leaveOut, bool weighted, bool troops, int32_t kind,
                      bool headquarters);

    // Battle bonuses (UGroupBattle.cpp)
    std::vector<std::unique_ptr<TBattleBonusAbiDesc>> FBattleBonuses;
    TBattleBonusAbiDesc FBattleResult;

    // Detection, concealment, patrols and the front (UGroupDetection.cpp); -1: not computed
    int32_t FDetectLand = -1, FDetectSea = -1, FEvasion = -1, FPatrol = -1;
    int32_t FFriendlyPatrol = -1, FEnemyPatrol = -1, FBombardRange = -1;
    std::array<int32_t, 6> FHideValues{-1, -1, -1, -1, -1, -1}; // per weather kind -1 .. 4

    // ---- Special orders (UGroupSpecOrders.cpp) ----
    std::array<bool, 35> FSpecOrderFlags{};
    bool FSpecOrdersValid = false;
    // Fills the flags in code order; code is the one being computed.
    void CalcSpecOrderFlags(int32_t& code);
    bool SpecOrderCondition(int32_t code);
    bool SurrenderAllowed();

    // Chain of command (UGroupChain.cpp): stacks by UID, looked up in the
    // faction, so that a removed stack leaves no stale reference.
    int32_t FParentGHQUID = -1;
    std::vector<int32_t> FChildHQUIDs;
    TIntList FGHQRangeRegions;
    bool FCreatingGHQ = false;
};

// Raises a stack's loading mark for one scope: the stack is being read, or
// its faction recalculates it after reading it.
class TGroupLoadingScope {
public:
    explicit TGroupLoadingScope(TGroup& group) : FGroup(group), FWas(group.Loading) { group.Loading = true; }
    ~TGroupLoadingScope() { FGroup.Loading = FWas; }
    TGroupLoadingScope(const TGroupLoadingScope&) = delete;
    TGroupLoadingScope& operator=(const TGroupLoadingScope&) = delete;

private:
    TGroup& FGroup;
    bool FWas;
};

// What an element's combat worth is summed from besides its hits, cohesion
// and ammunition (TSubUnit::GetCombatValue), as the sums read them. The troop
// quality is kept before its cohesion term: the model's value with the
// home-area term, then the commander's and the experience terms added after
// the cohesion's (TSubUnit::GetTQ, which sets TQRead where it reads them all).
struct TCombatWorthTerms {
    double Protection = 0, Rating = 0;
    int32_t Initiative = 0, Range = 0, MaxCohesion = 0;
    int32_t TQBase = 0, TQCommand = 0, TQExperience = 0;
    bool TQRead = false;
};

// For the stretch of a stack's recalculation from the ordering of its units
// to its cohesion percent (TGroup::Update), an element's combat worth is kept:
// the ordering and the power ask every element for it, and nothing in between
// changes what it is worked out from (see TSubUnit::GetCombatValue). A worth
// is kept only where working it out leaves no trace and reads nothing of the
// stack's unit list; it is given again only while the element, its unit and
// its stack read as they did. A recalculation started inside the stretch
// (of any stack) ends the keeping of the outer one. The world root holds the
// open scope (TGameSim::OpenCombatValues); without a world nothing is kept.
// The maximum cohesion the worth read is kept with it: the stack's cohesion
// percent, read at the end of the stretch, reads it from there.
// An element that reads as the element of the last worth kept (the same unit,
// fields and abilities: most units hold alike elements) is given that worth;
// one that reads so but for its hits, cohesion and ammunition sums its own
// from the terms of that worth (TCombatWorthTerms), where working them out
// asked for no log entry.
class TCombatValueScope {
public:
    TCombatValueScope();
    ~TCombatValueScope();
    TCombatValueScope(const TCombatValueScope&) = delete;
    TCombatValueScope& operator=(const TCombatValueScope&) = delete;

    // Stops the open scope, if any, from keeping and giving worths.
    static void Forget();

    // What a kept worth was worked out from, as far as it can change.
    struct TInputs {
        const TSubUnit* Element = nullptr;
        const TUnit* Unit = nullptr;
        const TGroup* Group = nullptr;
        int32_t ModelUID = 0, Promotions = 0, Hits = 0, Cohesion = 0, Ammo = 0, ExpLevel = 0, FactionUID = 0;
        int32_t AbilityCount = 0, UnitType = 0, UnitRegion = 0, GroupFactionUID = 0, GroupRegion = 0, Posture = 0;
        bool operator==(const TInputs&) const = default;
    };
    struct TKept {
        TInputs Inputs;
        double Worth = 0;
        int32_t MaxCohesion = 0; // 0: not kept
    };
    using TTerms = TCombatWorthTerms;
    static TInputs InputsOf(const TSubUnit& element);
    // The open scope that keeps worths, or none.
    static TCombatValueScope* Keeping();
    // The kept worth of the inputs' element, if they are the same.
    const double* Find(const TInputs& inputs) const;
    void Keep(const TInputs& inputs, double worth, int32_t maxCohesion);
    // The element's kept maximum cohesion (TSubUnit::MaxCohesion), if it
    // reads as it did when its worth was kept.
    const int32_t* FindMaxCohesion(const TSubUnit& element) const;
    // The last worth kept, where the element (of the inputs) reads as the
    // element it was kept for read then: another element of the same unit
    // with the same fields and the same abilities (those of the unit's
    // elements are mostly alike), whose worth and maximum cohesion are
    // worked out from nothing else. Null when it is not alike.
    const TKept* FindAlike(const TInputs& inputs, const TSubUnit& element) const;
    // The terms of the last worth kept where the element reads as the element
    // it was kept for read then but for its hits, cohesion and ammunition
    // (which the worth reads after its terms), and working the worth out
    // asked for no log entry. Null when it is not alike.
    const TTerms* FindAlikeTerms(const TInputs& inputs, const TSubUnit& element) const;
    // Keeps the worth (Keep) with the terms it was summed from; quiet tells
    // whether working it out asked for no log entry (the terms are given to
    // alike elements only then).
    void Keep(const TInputs& inputs, double worth, const TTerms& terms, bool quiet);
    // The terms of the last worth kept, where they are given (see
    // FindAlikeTerms); null otherwise.
    const TTerms* LastTerms() const;
    // The faction's morale percent (TFaction::GetMoraleProdPerc), which the
    // maximum cohesion of every element of the faction reads. The open scope
    // keeps it per faction: the stretch writes no faction's stocks, as for
    // the worths. It is read afresh outside a scope, after Forget, and while
    // the faction holds a legacy morale stock (the read moves it into the
    // stocks).
    static int32_t MoraleProdPercOf(TFaction& faction);

private:
    // Few factions are read in one stretch; past these, the percent is read
    // each time.
    static constexpr size_t KeptMoraleFactions = 4;
    struct TKeptMorale {
        const TFaction* Faction = nullptr;
        int32_t Percent = 0;
    };

    // The abilities of the last element kept, compared by definition; an
    // element with more is not compared.
    static constexpr size_t AlikeAbilities = 8;

    // The kept entry of the element, or null.
    const TKept* EntryOf(const TSubUnit* element) const;
    // The slot of the element in FSlots: its own or the empty one it takes.
    uint32_t& SlotOf(const TSubUnit* element) const;

    TGameSim* FWorld; // the world whose open scope this is; none keeps nothing
    TCombatValueScope* FOuter;
    bool FLive = true;
    std::vector<TKept> FKept; // in the order first kept
    // The index of FKept found by element address: open addressing over a
    // power of two slots, kept at most half full; a slot holds the index + 1,
    // 0 when empty. A stack's elements are looked up three times in a
    // stretch (ordering, power, cohesion percent).
    mutable std::vector<uint32_t> FSlots;
    bool FHasLast = false;    // FLast and FLastAbilities hold the last worth kept
    TKept FLast;
    bool FHasLastTerms = false; // FLastTerms holds the terms of FLast's worth
    TTerms FLastTerms;
    std::array<const TAbiDef*, AlikeAbilities> FLastAbilities{};
    std::array<TKeptMorale, KeptMoraleFactions> FMorale{};
    size_t FMoraleCount = 0;
};

// A list of stacks. It owns its stacks unless OwnsObjects is switched off:
// the region records and the region commons only refer to stacks that their
// factions own.
class TListGroups : public TObject {
public:
    TListGroups() = default;
    ~TListGroups() override;
    TListGroups(const TListGroups&) = delete;
    TListGroups& operator=(const TListGroups&) = delete;

    bool OwnsObjects = true;

    int32_t Count() const { return int32_t(FItems.size()); }
    // The stack at index; EListError outside the list.
    TGroup* Get(int32_t index) const;
    TGroup* GetGroup(int32_t index) const { return Get(index); }
    // Appends the stack (taken over by an owning list); its index.
    int32_t Add(TGroup* group);
    // Index of the stack, -1 when it is not in the list.
    int32_t IndexOf(const TGroup* group) const;
    // Takes the stack at index out of the list, freeing it when the list owns it.
    void Delete(int32_t index);
    // Empties the list, freeing the stacks when it owns them.
    void Clear();
    // The unit of the UID in any stack of the list, in list order; nothing
    // when none (logged as critical with logIfMissing).
    TUnit* GetUnitByUID(int32_t uid, bool logIfMissing) const;

private:
    std::vector<TGroup*> FItems;
};

// ---- Retreat (UGroupRetreat.cpp) ----
namespace UGroup {
// No stack retreats in a battle round up to this one; -1 lets every round
// retreat. Set from the debug console.
extern int32_t NoRetreatRound;
} // namespace UGroup
