// Elements (sub-units): one instance of an element model - a battalion, a
// battery, a ship, a squadron or a leader. A unit owns its elements.
//
// "{SubUnit}" block, one value a line:
//   {SubUnit}
//   UID ModelUID Hits Experience Raising Supply Ammo Power UnsuppliedTurns
//   Cohesion StrategicBonus OffensiveBonus DefensiveBonus SeniorityOffset
//   POLOffset Promotable StrategicAdj OffensiveAdj DefensiveAdj
//   DeathChanceOffset Promotions UpgradeMark AirMissions SpawnCount
//   SpawnerUID                                   (25 integer lines)
//   Name                                         ("NULL" when empty)
//   {/SubUnit}
// The reader takes integer lines until the first line that is not an
// integer (older blocks with fewer of them still load) and the name from the
// line after the last integer read.
//
// Values that read the faction modifiers, the theater commanders' slots and
// the stack's and unit's abilities leave those terms out until the factions
// and the stacks provide them.
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"
#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "database/UModels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TFaction;
class TGroup;
struct TCombatWorthTerms;
struct TAssetRec;
class TModel;
class TTerrainDef;
class TUnit;
class TLineWriter;

// What an element is created from; InitSubUnitStruc gives the defaults.
struct TSubUnitStruc {
    int32_t UID = -2;           // -2 asks for a new game UID
    int32_t ModelUID = 0;
    int32_t StartHitsPerc = -1; // -1 full hits
    int32_t Experience = 0;
    int32_t Spare5 = 0;
    int32_t Spare6 = 0;
    int32_t Supply = -1; // -1 the element's supply store
    int32_t Ammo = -1;   // -1 its ammunition store
    int32_t Power = -1;  // -1 its power store
    int32_t UnsuppliedTurns = 0;
    int32_t StartCohPerc = -1; // -1 full cohesion
    std::string Name = "_genName"; // "_genName" asks the faction for a name
    int32_t FactionUID = -1;
    int32_t UnitUID = -1;
    int32_t DeathChanceOffset = 0;
    int32_t SeniorityOffset = 0;
    int32_t Spare17 = 0;
    int32_t Promotable = 1;
    int32_t Spare19 = 0;
    int32_t AirMissions = 0;
};

namespace USubUnit {

// Every field of the record to its default.
void InitSubUnitStruc(TSubUnitStruc& rec);

// Supply types of the three stocks.
constexpr int32_t SupplyType = 0;
constexpr int32_t AmmoType = 1;
constexpr int32_t PowerType = 2;

// Raised by the turn host for the length of its scripted-events step: every
// element created meanwhile draws random leader ratings (USubUnitLeader.cpp).
extern bool RandomLeaderSwitch;

} // namespace USubUnit

// One ability an element carries: the model's entry with its name, a use
// counter and the level and use limit the element's experience gives it.
class TAbiSubU : public TAbiModel {
public:
    std::string Name;
    int32_t UseCount = 0;
    int32_t EffLevel = 0;  // effective level, set by TSubUnit::GetAbilities
    int32_t EffMaxUse = 0; // effective use limit, likewise
};

// The abilities an element carries, held side by side in one block (an
// element is made with all its abilities, and many elements are read from a
// file at once). An entry keeps its address while no entry is added past the
// room made.
class TAbiSubUList {
public:
    // Kept beside the block: the entries' size is no power of two, and the
    // ability queries ask for the count at every step.
    int32_t Count() const { return FCount; }
    // Out of range raises EListError.
    TAbiSubU* Get(int32_t index) const {
        if (index < 0 || index >= FCount) throw EListError(index);
        return &FItems[size_t(index)];
    }
    void Clear() {
        FItems.clear();
        FCount = 0;
    }
    // Room for `count` entries in all.
    void Reserve(int32_t count) { FItems.reserve(size_t(std::max(count, 0))); }
    // Appends the entry; past the room made, every entry moves to a larger
    // block.
    TAbiSubU& Add(TAbiSubU&& entry) {
        TAbiSubU& added = FItems.emplace_back(std::move(entry));
        ++FCount;
        return added;
    }

private:
    // Mutable as an owning list's items are: a list read as constant still
    // hands out entries to change.
    mutable std::vector<TAbiSubU> FItems;
    int32_t FCount = 0;
};

class TSubUnit : public TObject {
public:
    // A new element of the record for the unit (or for none); the unit's
    // faction names a "_genName" element. Nothing, after the logged reason,
    // when the UID, the model or the faction of the record cannot be used.
    static std::unique_ptr<TSubUnit> Create(TUnit* owner, const TSubUnitStruc& rec);
    // An element read from its block; nothing when the block is refused.
    static std::unique_ptr<TSubUnit> CreateFromText(TLineView lines, int32_t factionUID,
                                                    int32_t unitUID);
    ~TSubUnit() override;
    TSubUnit(const TSubUnit&) = delete;
    TSubUnit& operator=(const TSubUnit&) = delete;

    // ---- Saved fields, in block order (Hits, Experience, Cohesion and
    // ModelUID are changed through their setters) ----------------------------------
    int32_t UID = 0;
    int32_t ModelUID = 0;
    int32_t Hits = 0;
    int32_t Experience = 0;
    int32_t Raising = 0; // 1 while the element is being raised
    int32_t Supply = 0;
    int32_t Ammo = 0;
    int32_t Power = 0;
    int32_t UnsuppliedTurns = 0;
    int32_t Cohesion = 0;
    int32_t StrategicBonus = 0;
    int32_t OffensiveBonus = 0;
    int32_t DefensiveBonus = 0;
    int32_t SeniorityOffset = 0;
    int32_t POLOffset = 0;
    int32_t Promotable = 0;
    int32_t StrategicAdj = 0;
    int32_t OffensiveAdj = 0;
    int32_t DefensiveAdj = 0;
    int32_t DeathChanceOffset = 0;
    int32_t Promotions = 0;
    int32_t UpgradeMark = 0;
    int32_t AirMissions = 0;
    int32_t SpawnCount = 0;
    int32_t SpawnerUID = 0;
    std::string Name; // empty: the model's name

    // ---- Run-time state ------------------------------------------------------------------
    std::vector<int32_t> TerrainBonusCache; // one per terrain type once asked, INT32_MIN = not computed
    // Drops the value the element keeps from its model (the terrain
    // bonuses), so that the next read takes the model's value; done for
    // every element at the end of the turn.
    void RefreshModelValue() { ResetTerrainBonusCache(); }
    TAbiSubUList Abilities;
    TIntList Kind21Params; // the parameters of the kind-21 abilities, in order
    int32_t TurnStartCohesion = 0;
    int32_t TurnStartHits = 0; // hits at the start of the turn (TFaction::StoreElementsStartValues)
    int32_t TurnMaxCohesion = 0;
    bool ProbeMark = false;
    bool RailMark = false;
    bool RiverMark = false;

    int32_t GetFactionUID() const { return FFactionUID; }
    int32_t GetUnitUID() const { return FUnitUID; }
    void SetFactionUID(int32_t uid) { FFactionUID = uid; }
    void SetUnitUID(int32_t uid) { FUnitUID = uid; }

    // ---- The block ---------------------------------------------------------------------------
    bool Serialize(std::vector<std::string>* lines) const;
    bool UnSerialize(TLineView lines, int32_t factionUID, int32_t unitUID);

    // ---- Abilities ---------------------------------------------------------------------------
    // The list rebuilt from the model's entries; the kind-21 parameters with it.
    void BuildAbilities();
    // Appends to the list (emptied first when asked) the abilities of the
    // kind and appliance code whose effective level is above 0 and whose
    // effectivity the unit's activation allows.
    void GetAbilities(int32_t appliance, int32_t kind, bool clear, std::vector<TAbiSubU*>* list);
    // The ability of highest effective level of those; nothing when none.
    TAbiSubU* GetBestAbility(int32_t appliance, int32_t kind);
    int32_t GetAbilityLevel(const TAbiSubU& ability);
    int32_t GetAbilityMaxUse(const TAbiSubU& ability);

    // ---- Model ---------------------------------------------------------------------------------
    // Stores the model unless that would turn a leader into a non-leader or
    // the reverse (logged); an element that has no model yet takes any.
    void SetModelUID(int32_t modelUID);
    // A model of the database (else logged, nothing changed) through
    // SetModelUID, renamed after it when asked; the abilities rebuilt.
    void ChangeModelType(int32_t modelUID, bool rename);
    // The model's technology upgrade, when it names one.
    void DoTechUpgradeUntilNotObsolete(bool rename);
    // The model of ModelUID; model 0 when ModelUID is outside the database;
    // nothing without models.
    TModel* GetModel() const;
    // The database's entry of ModelUID without fallback; nothing outside.
    TModel* GetModelDirect() const;

    // ---- Identity and links ------------------------------------------------------------------
    int32_t GetKind() const;   // 0 land, 2 naval
    int32_t GetDomain() const; // 0 land, 1 air, 2 naval
    bool IsOnLand() const { return GetDomain() == 0; }
    bool IsAir() const { return GetDomain() == 1; }
    bool IsNaval() const { return GetDomain() == 2; }
    TFaction* GetFaction() const;
    // The unit: the cached reference (set by the unit that holds the element).
    TUnit* GetUnit() const;
    void SetUnitRef(TUnit* unit) { FUnit = unit; }
    void ClearUnitRef() { FUnit = nullptr; }
    TGroup* GetGroup() const;
    // The region of the element's unit; -1 without unit.
    int32_t GetSubSpace() const;
    // Name; an empty name first takes the model's.
    const std::string& GetName();
    std::string GetNationTag() const;
    std::string GetTitle() const;
    std::string GetAttributes() const;
    bool HasAttribute(const std::string& text) const;
    bool MatchesAttributes(const std::string& text) const;
    int32_t GetAttributeValue(const std::string& name) const;
    void SetHits(int32_t n);
    int32_t GetCohesion() const;
    // A leader always holds its max cohesion.
    void SetCohesion(int32_t n);

    // ---- Condition ---------------------------------------------------------------------------
    int32_t MaxHits() const;
    int32_t MaxCohesion();
    int32_t GetHomeArea() const;
    bool IsInHomeArea(int32_t region) const;
    bool IsOutsideArea(int32_t region) const;
    bool IsOutsideHomeArea() const;
    bool IsSupport() const;
    bool IsPureLeader() const;
    bool IsLeaderWithTroops() const;
    // The model's zero-hits survival flag.
    bool SurvivesZeroHits() const;

    // ---- Experience and leaders -----------------------------------------------------------
    int32_t GetProgRate() const;
    int32_t GetExperienceLevel();
    int32_t CalcExperienceLevel();
    // The experience level is kept: GetExperienceLevel works nothing out.
    bool ExperienceLevelKnown() const { return FExpLevel != -1; }
    int32_t GetExperienceForNextLevel();
    void SetExperience(int32_t n);
    int32_t GetLeaderRank() const;
    bool IsLandLeader() const;
    bool IsNavalLeader() const;
    bool IsLeader() const;
    bool IsLeaderForDomain(int32_t domain) const;
    int32_t GetStrategic();

    // ---- Stores ------------------------------------------------------------------------------
    int32_t GetSupplyStore() const;
    int32_t GetAmmoStore() const;
    int32_t GetPowerStore() const;

    // ---- Movement costs (USubUnitMoves.cpp) -------------------------------------------------
    // Days are days of the turn; 3000 means the step cannot be made.
    static constexpr int32_t ImpossibleCost = 3000;
    // The day cost of the terrain type in the weather for the model's move
    // type, with the river, city-scape and pure-leader corrections.
    int32_t GetTerrainDayCost(int32_t terrainType, int32_t weather);
    // What GetTerrainDayCost reads of the element and its stack besides the
    // terrain, the weather and the city scape (the model, the unit, the river
    // move, the pure-leader cap), read once for a row of calls on several
    // terrains that change none of it (TGroup::CalcWeightPerTerrain).
    struct TDayCostReads {
        const TModel* Model = nullptr;
        const TGroup* Group = nullptr;
        bool InUnit = false, Shallow = false, LeaderCap = false;
        bool PathCosted = false; // a path of the stack is being costed: each call reads for itself
    };
    TDayCostReads ReadDayCostBasis();
    // GetTerrainDayCost with those reads.
    int32_t GetTerrainDayCost(int32_t terrainType, int32_t weather, const TDayCostReads& reads);
    // Days to enter the region (of the terrain type) from regionLeft (-1
    // none); landing is set for a step that may put a carried stack ashore.
    int32_t GetDayCost(int32_t region, int32_t terrainType, bool landing, int32_t regionLeft);
    // The battle engine's days on the terrain type in the weather row: the
    // model's day cost there, longer by the theater commander's slot 39 for
    // a land element and by a third in a siege outside the city; at most
    // the days of a turn (also without a stack or faction).
    int32_t GetTerrainDays(int32_t terrainType, int32_t weather);
    // The model's Move Ratio.
    int32_t GetMoveRatio() const;
    // The effective move ratio for entering the region; 0 cannot move.
    int32_t GetFinalMoveRatio(int32_t region);
    // The effective move ratio for crossing the terrain type (not clamped).
    int32_t GetFinalMoveRatio_ForCrossing(int32_t terrainType);
    // round(day cost x 100 / final move ratio), at least 1, or 3000.
    int32_t GetMoveCost(int32_t regionLeft, int32_t region);
    // The cost of a crossing step over the terrain type.
    int32_t GetCrossingMoveCost(int32_t terrainType, int32_t regionLeft, int32_t region);
    // The move-ratio bonus of the element's own movement ability on the
    // terrain type, cached per terrain type.
    int32_t GetTerrainMoveBonus(int32_t terrainType);
    // The best movement ability (kind 1) of the appliance whose list admits
    // the terrain type; nothing when none.
    TAbiSubU* GetMoveAbilityForTerrain(int32_t appliance, int32_t terrainType);
    // Forgets every cached terrain bonus.
    void ResetTerrainBonusCache();
    // The cohesion in percent of the max (turn-start values with the flag);
    // 100 without cohesion rules and for a pure leader.
    int32_t GetCohesionPercent(bool turnStart);

    // ---- Leader ratings and assault (USubUnitRatings.cpp) -----------------------------------
    // GetSeniority: with the leaders' prevalence (USubUnitLeader.cpp).
    // Offensive and defensive ratings of a leader, at least 0.
    int32_t GetOffensive();
    int32_t GetDefensive();
    // The assault value for the attacking side (attack set) or the defending one.
    int32_t GetAssault(bool attack);

    // ---- Power spent by a move (USubUnitPower.cpp) ----
    // With the model's PowerStore above 0 the power stock falls by its
    // PowerUsage, not below 0.
    void ConsumePower();

private:
    // What the three leader ratings read alike: whether the element is out
    // of its home area, and its faction.
    struct TRatingReads {
        bool Outside = false;
        const TFaction* Faction = nullptr;
    };
    // GetStrategic, GetOffensive and GetDefensive with those reads given
    // (made where the rating makes them when none are given).
    int32_t StrategicRating(const TRatingReads* known);
    int32_t OffensiveRating(const TRatingReads* known);
    int32_t DefensiveRating(const TRatingReads* known);
    // Without a stack the rating itself; in a stack less the penalty for a
    // led formation and for a leader order, plus the theater commander's
    // slot, scaled by the faction modifier, at least 0.
    int32_t RatingInStack(int32_t rating, int32_t penalty, int32_t theaterSlot, int32_t modifierKind,
                          const TRatingReads* known);

public:
    // ---- Seniority and prevalence of leaders (USubUnitLeader.cpp) ------------------------------
    // The model's Seniority plus the offset; the offset is raised while the
    // sum is 0 or less (a smaller seniority is more senior).
    int32_t GetSeniority();
    // The element leads its stack's GHQ unit; the first HQ unit of its GHQ stack.
    bool IsGHQLeader();
    bool IsHQLeader();
    // This element outranks the other as commander for the domain (0 land,
    // 2 naval); with the headquarters flag the GHQ and HQ leaders come first.
    bool LeaderIsPrevalent(TSubUnit* other, int32_t domain, bool headquarters);

    // ---- Condition and situational values (USubUnitCondition.cpp) ----
    // Hits in percent of max hits, 0..100; 0 when max hits are 0.
    int32_t GetHitsPercent() const;
    // hits := round(p x max hits / 100), at least 1.
    void SetHitsPercent(int32_t p);
    // hits += round(p x max hits / 100), kept within 1 .. max hits.
    void AddHitsPercent(int32_t p);
    // The same on cohesion (through SetCohesion), only under rulCohesion.
    void SetCohesionPercent(int32_t p);
    void AddCohesionPercent(int32_t p);
    // The cohesion at which the raising of the element ends: half of its max
    // cohesion on land, three quarters at sea.
    int32_t GetRaisingCohesionTarget();
    // The cohesion regained in one day, and its percentage from the
    // commanders' and the stack's, home-area and unit abilities.
    double GetCohesionRegain();
    // The same for a caller that has just worked out MaxCohesion, so that it
    // is not worked out again.
    double GetCohesionRegain(int32_t maxCohesion);
    int32_t GetCohesionRegainPerc();
    // Cohesion and hits lost per moving day.
    int32_t GetCohMove();
    int32_t GetAtrMove();
    int32_t GetBaseCohLoss() const;
    int32_t GetBaseAttrition() const;
    // Values from the model, the commander's, the stack's and the unit's
    // reconnaissance abilities, the theater commanders, the faction and
    // experience; the model value alone without stack or unit.
    int32_t Patrol();
    int32_t Evasion();
    // Whether the element reads as `other` for the values that read nothing
    // else of it (its reconnaissance values, its march losses): the same
    // unit, model and faction, and the same experience level, known for
    // both. The rest those read is the unit's, the stack's, their
    // commander's and holders' abilities, the faction's, the settings' and
    // module data, alike for both.
    bool ReadsAsAlike(const TSubUnit& other) const {
        return GetUnit() == other.GetUnit() && ModelUID == other.ModelUID && FFactionUID == other.FFactionUID &&
               FExpLevel != -1 && FExpLevel == other.FExpLevel;
    }
    int32_t DetectLand();
    int32_t DetectSea();
    int32_t HideValue();
    // Sums of the two attribute values that resist cold, heat and desert.
    int32_t GetColdResistance() const;
    int32_t GetHeatResistance() const;
    int32_t GetDesertResistance() const;
    // The weather attrition in percent (100 unchanged), with the stack's
    // and the unit's weather protection when asked.
    int32_t GetAttritionPerc(bool stackFlag, bool unitFlag);
    // The same; `stackWide` tells whether the percent is 100 for a reason of
    // the element's stack alone (no harsh weather where it stands, no
    // weather, no faction), so for every element of the stack, whatever
    // the flags.
    int32_t GetAttritionPerc(bool stackFlag, bool unitFlag, bool& stackWide);
    // Removes n scaled by that percentage, rounded at random; true when
    // nothing is left.
    bool ApplyAttritionHits(int32_t n, bool stackFlag, bool unitFlag);
    bool ApplyAttritionCohesion(int32_t n, bool stackFlag, bool unitFlag);
    // The same with the percentage given.
    bool ApplyAttritionHitsAt(int32_t n, int32_t percent);
    bool ApplyAttritionCohesionAt(int32_t n, int32_t percent);
    // The fire percentage that the hits left allow: 50, 75 or 100.
    int32_t GetHitsFirePerc() const;
    // The same as the battle's losses effect.
    int32_t GetLossesEffect() const { return GetHitsFirePerc(); }
    // The element takes part in an assault on the battle terrain.
    bool MayJoinAssault(const TTerrainDef* battleTerrain);
    // The entrenchment work the element adds to its stack per day.
    int32_t GetEntrenchWork();
    bool IsNotSupport() const { return !IsSupport(); }
    int32_t GetCbtSignature() const;
    int32_t GetWeight() const;
    // GetCohMove and GetAtrMove together, as read one after the other; the
    // faction, model and a known experience level are looked up once.
    void GetMarchLosses(int32_t& cohesion, int32_t& hits);
    // What GetAttritionPerc read of a stack and a unit without logging, for
    // a caller that asks it for several elements of one stack while nothing
    // those reads depend on changes (the weather, the stack's commander and
    // abilities, the unit's region and abilities): the stack found in harsh
    // weather with a faction, its protection, and the last unit's modifier.
    struct TAttritionReads {
        const TGroup* Group = nullptr;
        int32_t StackProtection = 0;
        const TUnit* Unit = nullptr;
        int32_t UnitModifier = 0;
    };
    // GetAttritionPerc taking and keeping those reads (none when null).
    int32_t GetAttritionPerc(bool stackFlag, bool unitFlag, bool& stackWide, TAttritionReads* reads);

    // ---- Fire, assault and air values (USubUnitFire.cpp) ----
    // Range kinds: -1 assault, -2 short, -3 medium, -4 long.
    // The faction modifier of the kind for the model's family; 0 without faction.
    int32_t GetFacMod(int32_t kind) const;
    // v scaled by that modifier: round(v / 100 x (modifier + 100)); v without faction.
    int32_t ScaleByFacMod(int32_t value, int32_t kind) const;
    // The theater commanders' slot of the element's faction for the theater
    // of its stack's region; 0 without stack.
    int32_t GetCICMod(int32_t slot) const;
    // The same slot of the faction for the theater of the region.
    static int32_t GetCICModOf(const TFaction* faction, int32_t region, int32_t slot);
    int32_t GetOffFire(int32_t rangeKind);
    int32_t GetDefFire(int32_t rangeKind);
    int32_t GetInitiative(int32_t rangeKind);
    int32_t GetRange(int32_t rangeKind);
    int32_t GetROF(int32_t rangeKind);
    int32_t GetProtection() const;
    // Troop quality.
    int32_t GetTQ();
    int32_t GetDmgDone(int32_t rangeKind) const;
    int32_t GetCohDone(int32_t rangeKind) const;
    int32_t AsltDmgDone(int32_t rangeKind) const;
    int32_t AsltCohDone(int32_t rangeKind) const;
    int32_t GetPenetration(int32_t rangeKind) const;
    int32_t GetPolice();
    int32_t GetBlockade() const;
    // The range kind of a distance by the model's ranges.
    int32_t GetRangeKind(int32_t distance);
    // The range kind a battle fires at over the distance (a range step):
    // long beyond the model's range, else short; assault at 0 or less.
    int32_t GetBattleRangeKind(int32_t distance) const;
    int32_t GetAirCombat();
    int32_t GetAirAceBonus();
    int32_t GetAirRecon();
    int32_t GetAirSpotting();
    int32_t GetAirBombing();
    int32_t GetBestAirValue();
    int32_t GetAirTacRange() const;
    int32_t GetAirMissionNb() const;
    // The missions the element can fly now, by weather and cohesion.
    int32_t GetAvailableMissions();
    // The element's fitness for the air role when n missions are wanted:
    // 1 best to 4 unable.
    int32_t GetAirRoleClass(int32_t role, int32_t missions);
    // The same fitness under the name the air module asks it by: mission
    // kind and the missions the flight costs.
    int32_t GetMissionFit(int32_t kind, int32_t cost) { return GetAirRoleClass(kind, cost); }
    // The ace bonus of the air combat value.
    int32_t GetAceBonus() { return GetAirAceBonus(); }
    // Rough combat worth; 0 for supply wagons and pure leaders.
    double GetCombatValue();
    // The worth of a leader from its ratings and combat abilities.
    int32_t GetLeaderValue();

    // ---- Leader ratings sum, death chances, promotion, command and random ratings (USubUnitLeader.cpp) ----
    // Strategic + offensive + defensive for a leader, else 0.
    int32_t GetRatingsSum();
    int32_t GetCombatDeathChance() const;
    // The model's DeathChance plus the offset; the offset is raised while
    // the sum is 0 or less.
    int32_t GetDeathChance();
    // The political value: the model's plus the offset, grown by 5 % a
    // seniority step above the model's, scaled by the faction modifier.
    int32_t GetPOLValue();
    // Generic promotion to the next rank, or a technology or training model.
    bool HasPromotionPath() const;
    // A promotable leader below rank 3 with a promotion path and a
    // seniority of 2 or less, or 4 steps better than its model's.
    bool CanBePromoted();
    // To the technology model, else one rank up (not above 3), else to the
    // training model; half the experience kept. 1 when promoted, else 0.
    int32_t Promote(bool rename);
    // The command capacity by rank (a rank above 3 logged and answered as
    // it is), with the theater commander's slot in a stack.
    int32_t GetCommand();
    // With RandomGenerals above 0, a leader draws random adjustments of its
    // three ratings, its political value and its death chance.
    void RandomizeLeader();

    // ---- Supplies, contents and costs (USubUnitSupplies.cpp) ----
    // Daily usages: supply under the global consumption percentage and the
    // faction and theater modifiers, ammunition under the faction modifier,
    // never below 0; power is never used by the day.
    double GetSupplyUsageReal();
    double GetAmmoUsageReal() const;
    double GetPowerUsageReal() const;
    int32_t GetSupplyUsage();
    int32_t GetAmmoUsage() const;
    int32_t GetPowerUsage() const;
    bool CanShareSupply() const;
    // Percent penalties of an unsupplied element.
    int32_t GetSupHitPen() const;
    int32_t GetSupMovePen() const;
    int32_t GetSupCbtPen() const;
    // What the element holds of the supply type above its rounded usage,
    // taken out of its stock; another type is logged and gives 0.
    int32_t GiveExcess(int32_t supplyType);
    // The model's power store less the stock; 0 without a store.
    double GetPowerMissing() const;
    // The stock back to the model's power store.
    void RefillPower();
    // What the element stands for, the same all turn long: at least
    // k div 20 + 1 for k per hit of 1 or more, else 0.
    int32_t CountMen();
    int32_t CountGuns();
    int32_t CountHorses();
    int32_t CountPlanes();
    int32_t CountArmoured();
    int32_t CountVehicles();
    // The larger of the count and max hits x the per-hit figure.
    int32_t CountMaxMen();
    int32_t CountMaxGuns();
    int32_t CountMaxHorses();
    int32_t CountMaxPlanes();
    int32_t CountMaxArmoured();
    int32_t CountMaxVehicles();
    // Ships by hits (at least 1) and at full hits; 0 without HitsPerShip.
    int32_t CountShips() const;
    int32_t CountMaxShips() const;
    // The model's cost record, the faction's copy of it with a faction.
    void GetCost(TAssetRec& cost) const;
    // Percent of its raising the element completes per turn.
    double GetRaisingProgress() const;

    // ---- Battle marks read by the stack's routing test (UGroupCommand.cpp) ----
    // Set by the battle engine when the element fails its cohesion test. Run-time only.
    bool RoutingMark = false;

    // ---- Round fields of the battle engine (UBattleEngine.cpp), run-time only ----
    // Cleared when the element is collected for a round: its fires this
    // round, whether it was assaulted and the damage it took; AmmoSpent and
    // RoutingMark only in the first round of a battle day. BattleXPGain is
    // the experience a leader gained in the battle.
    bool AmmoSpent = false;
    bool AssaultedThisRound = false;
    int32_t RoundFires = 0;
    int32_t RoundDamage = 0;
    int32_t BattleXPGain = 0;
    // Set when the element is committed to the round (the round sub-list);
    // cleared when it is collected for a round.
    bool SelectedThisRound = false;
    // Set by each attack of the element: 1 when its charge or disruption
    // succeeded in the action, else 0. InSquare: the element formed a
    // square against a charge in its last assault.
    uint8_t Charging = 0;
    bool InSquare = false;

    // ---- Destruction (UUnitDamage.cpp) ----
    // Hits below 0, or 0 for a model that cannot survive at 0 hits.
    bool IsDestroyed() const;

    // ---- Battle disruption (UUnitMarks.cpp) ----
    // Set by the battle engine on an element its enemy disrupted; read by
    // the unit's disruption test. Run-time only, not saved.
    bool DisruptedMark = false;

    // ---- Battle tests (USubUnitBattle.cpp) ----
    // r + cohesion, less 20 (10) below 15 % (30 %) of max hits, plus
    // (troop quality - 5) x 5 and 10 x the stack's troop-quality bonus.
    int32_t GetBattleCohesion(int32_t round);
    int32_t GetBattleCohesionMax(int32_t round);
    // Battle cohesion in percent of its max, 0 .. 100.
    int32_t GetBattleCohesionPerc(int32_t round);
    // The fire left to an element of low battle cohesion, in percent.
    int32_t GetFireCohesionPerc(int32_t attack, int32_t round);
    bool PassesCohesionTest(int32_t round);
    // (cohesion + bonus + hit-state step + (troop quality - 5) x 5 + 10 x
    // the TQ points) in percent of (max cohesion + bonus + 10 x the TQ
    // points), 0 .. 100; 100 without cohesion rules or for family 0.
    int32_t GetEffectiveCohesionPercent(int32_t bonus, int32_t tqPoints);
    // A morale test with the bonus: passed without cohesion rules, at an
    // effective cohesion (with the bonus) of 100 % or more, or when that
    // percentage is at least a 100-sided roll.
    bool PassesMoraleCheck(int32_t bonus);
    // The share of its fire (range step above 0) or assault left to the
    // element by its effective cohesion (with the bonus and its stack's
    // troop-quality points) below 40 (60) percent; 0 without cohesion, 100
    // without cohesion rules.
    int32_t GetCohesionEffect(int32_t rangeStep, int32_t bonus);
    // The same with the troop quality and the cohesion maximum it read
    // (GetTQ(maxCohesion, GetFaction())) as the caller read them, nothing they
    // depend on changed since.
    int32_t GetCohesionEffect(int32_t rangeStep, int32_t bonus, int32_t tq, std::optional<int32_t> maxCohesion);
    int32_t EffectiveCohesionPercent(int32_t bonus, int32_t tqPoints, int32_t tq, std::optional<int32_t> maxCohesion);
    // Troop quality (with the stack's bonus), else the commander's rating,
    // against a d10 each.
    bool PassesTQTest();
    // Set while the element has used its ammunition for the day's
    // bombardment. Run-time only.
    bool FiredToday = false;

    // ---- Saving into one text (USubUnit.cpp) ----
    void Serialize(TLineWriter& out) const;

private:
    TSubUnit();
    void InitFields();
    // The model, or an empty model when there is none, for the values.
    const TModel& Model() const;
    // The model Model() gives when the database holds none.
    [[gnu::cold, gnu::noinline]] static const TModel& EmptyModel();
    // Whether the element leads, its model being the one given (the leader
    // tests look the model up once).
    bool LeadsWith(const TModel& model) const;

    int32_t FFactionUID = -1;
    int32_t FUnitUID = -1;
    TUnit* FUnit = nullptr;
    int32_t FExpLevel = -1;
    bool FHasModel = false; // a model was given at creation or read from the block

    // ---- Cohesion percent at turn start (USubUnitMoves.cpp) ----
    // True when MaxCohesion would only compute its value: it would log
    // nothing and fix no lazily computed value (the experience level, the
    // stack's commander, the faction's legacy morale) of any element, so
    // that a caller that throws the value away may leave it uncomputed.
    bool MaxCohesionLeavesNoTrace() const;
    // The same, with the element's faction (GetFaction()) as the caller read
    // it: the stack's faction is not looked up again where it is that one.
    // With none given, it is looked up.
    bool MaxCohesionLeavesNoTrace(std::optional<const TFaction*> faction) const;
    // What the maximum cohesion reads of the element's unit that a caller
    // reading it again may take over: whether an element of the unit holds a
    // unit-wide cohesion ability (TUnit::HoldsUnitAbility of kind 17); -1
    // until read. Nothing else is read between the two reads that fills it.
    struct TCohesionReads {
        int8_t UnitCohesionAbility = -1;
    };
    // The two above with the unit's reads: taken from reads where they were
    // read, and recorded there where they are read here.
    bool MaxCohesionLeavesNoTrace(std::optional<const TFaction*> faction, const TCohesionReads* reads) const;
    int32_t MaxCohesion(std::optional<TFaction*> faction, TCohesionReads* reads);

    // ---- Maximum cohesion (USubUnit.cpp) ----
    // MaxCohesion with the element's faction (GetFaction()) as the caller
    // read it, used in place of the look-ups of the same faction; with none
    // given, they are made.
    int32_t MaxCohesion(std::optional<TFaction*> faction);
    // IsOutsideHomeArea with the element's model and faction as the caller
    // read them: the home area is looked up once where that logs nothing.
    bool IsOutsideHomeArea(const TModel& model, const TFaction* faction) const;
    // GetHomeArea with the element's model as the caller read it.
    int32_t HomeAreaOf(const TModel& model) const;
    // Looking the home area up logs nothing: the model names the area, or
    // the unit's type is in the list of unit types (one out of range is
    // logged at each look-up).
    bool HomeAreaLookupIsQuiet(const TModel& model) const;

    // ---- Combat worth (USubUnitFire.cpp) ----
    // Reads what a kept worth depends on.
    friend class TCombatValueScope;
    // The troop quality; maxCohesion receives the cohesion maximum it read
    // (it stays empty when none was read to the end).
    int32_t GetTQ(std::optional<int32_t>& maxCohesion);
    // GetTQ(maxCohesion, faction), its terms read into terms and the maximum
    // cohesion's reads of the unit into reads (when given).
    int32_t GetTQ(std::optional<int32_t>& maxCohesion, TFaction* faction, TCombatWorthTerms& terms,
                  TCohesionReads* reads);

public:
    // ---- Values for a faction looked up once (USubUnitFire.cpp, USubUnitRatings.cpp) ----
    // The values of the same names for the element's faction (GetFaction()),
    // as the caller looked it up: it cannot change while values are read.
    int32_t GetTQ(std::optional<int32_t>& maxCohesion, TFaction* faction);
    int32_t GetOffFire(int32_t rangeKind, const TFaction* faction);
    int32_t GetDefFire(int32_t rangeKind, const TFaction* faction);
    int32_t GetInitiative(int32_t rangeKind, const TFaction* faction);
    int32_t GetRange(int32_t rangeKind, const TFaction* faction);
    // The larger of GetRange(long) and GetRange(medium), sharing their reads.
    int32_t GetLongOrMediumRange(const TFaction* faction);
    // What GetLongOrMediumRange reads of the model and the faction alone,
    // kept for the next element of a row that asks with the same ones.
    struct TRangeReads {
        bool Kept = false;
        int32_t ModelUID = 0;
        const TFaction* Faction = nullptr;
        int32_t Range = 0; // the larger range before the experience term
    };
    // GetLongOrMediumRange, the part read of the model and the faction taken
    // from reads where they are the same ones, else read and kept there.
    // Nothing is kept where those reads may log: every element reads them.
    int32_t GetLongOrMediumRange(const TFaction* faction, TRangeReads& reads);
    int32_t GetAssault(bool attack, const TFaction* faction);
    int32_t ScaleByFacMod(int32_t value, int32_t kind, const TFaction* faction) const;
    int32_t GetCICMod(int32_t slot, const TFaction* faction) const;
    int32_t GetFacMod(int32_t kind, const TFaction* faction) const;

private:
    // GetCohesionRegain with MaxCohesion given, or worked out when not.
    double CohesionRegain(std::optional<int32_t> maxCohesion);
    // ---- One step's cost (USubUnitMoves.cpp) ----
    // What the parts of one step's cost read alike (the entered region's
    // weather, the stack's faction), each read by the first part that needs it.
    struct TStepReads;
    // GetFinalMoveRatio and GetDayCost sharing those reads: GetMoveCost
    // reads them once for both.
    int32_t FinalMoveRatioIn(int32_t region, TStepReads& reads);
    int32_t DayCostIn(int32_t region, int32_t terrainType, bool landing, int32_t regionLeft, TStepReads& reads);
    // GetTerrainDayCost with those reads.
    int32_t TerrainDayCostIn(int32_t terrainType, int32_t weather, TStepReads& reads);
};

// The model look-ups are asked for in nearly every value of an element: kept
// here, so that the callers read the database without a call.
inline TModel* TSubUnit::GetModel() const {
    // One read of the database: ModelUID's entry, else entry 0.
    const TModels* models = UModels::Models;
    const int32_t count = models ? models->Count() : 0;
    if (count <= 0) return nullptr;
    if (ModelUID >= 0 && ModelUID < count)
        if (TModel* model = models->Item(ModelUID)) return model;
    return models->Item(0);
}

inline const TModel& TSubUnit::Model() const {
    if (const TModel* model = GetModel()) return *model;
    return EmptyModel();
}

// The links and the leader tests are asked for by most rules that walk
// elements: kept here too (GetGroup with TUnit, in forces/UUnit.h).
inline int32_t TSubUnit::GetKind() const {
    return Model().ModelKind;
}

inline int32_t TSubUnit::GetDomain() const {
    return Model().ModelSubKind;
}

inline TUnit* TSubUnit::GetUnit() const {
    return FUnitUID == -1 ? nullptr : FUnit;
}

inline bool TSubUnit::IsSupport() const {
    return Model().IsSupport;
}

inline bool TSubUnit::LeadsWith(const TModel& model) const {
    // GetLeaderRank() > 0 and IsLandLeader() or IsNavalLeader(), of the model given.
    return model.LeaderRank + Promotions > 0 && (model.LandLeader || model.NavalLeader);
}

inline bool TSubUnit::IsLeader() const {
    return LeadsWith(Model());
}

inline bool TSubUnit::IsPureLeader() const {
    const TModel& model = Model();
    return LeadsWith(model) && model.Hits == 1;
}

inline bool TSubUnit::IsLeaderWithTroops() const {
    const TModel& model = Model();
    return LeadsWith(model) && model.Hits > 1;
}

// A temporary list of elements (it owns them).
class TSubUnits : public TObjectList<TSubUnit> {
public:
    // The longest long-range fire range of the elements; 0 when none.
    int32_t GetMaxLongRange() const;
    void Put(int32_t index, std::unique_ptr<TSubUnit> element) {
        CheckIndex(index);
        if (element) FItems[size_t(index)] = std::move(element);
    }
};
