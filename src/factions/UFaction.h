// The factions of a game: the list the world root owns and one faction.
//
// A faction is itself the owning list of its stacks. It carries the integer
// and text fields of its save block, its identity, stocks and faction
// modifiers, and owns the containers of its national state (region records,
// pools, region lists, market and ruler lists and the others), which it
// makes empty with itself; it creates, finds and removes its stacks and
// names new units and elements.
#pragma once

#include "core/ULineView.h"
#include "affairs/UGameEvent.h"
#include "core/UGameRecords.h"
#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "factions/UEcoResources.h"

#include "database/UArea.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "forces/UGroup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TFactionDef;
class TFactionHistory;
class TFactionMod;
class TListCoo;
class TRulerDef;
class TFactions;
class TGameSim;
class TListRegions;
class TRegion;
class TModel;
class TPathFinder;
class TStepCostShare;
class TStructure;
class TStrucDef;
class TTradeAreaInfo;
class TUnitDef;
class TLineWriter;
// Owned research, AI guide, rulers, revolt record and diplomatic lists (UFaction.cpp)
class TAdvRevolts;
class TAIFactionGuide;
class TDiploObject;
class TDiploObjectList;
class TDiplomacyDef;
struct TDiploObjectStruc;
class TResearchList;
class TResearchItem;
class TRulerList;
// Owned battle summary and balance details (UFaction.cpp)
class TBalanceDetails;
class TBattleSummary;
class TColonialArea;

// A faction's UID: read and written as a plain integer. Every change of any
// faction's UID is counted, so that the faction lists, which find factions
// by UID through an index, know when that index may no longer hold.
class TFactionUID {
public:
    TFactionUID() = default;
    TFactionUID(const TFactionUID&) = delete;
    TFactionUID& operator=(const TFactionUID&) = delete;
    operator int32_t() const { return FValue; }
    TFactionUID& operator=(int32_t value) {
        if (value != FValue) {
            FValue = value;
            ++Changes;
        }
        return *this;
    }
    // The changes of faction UIDs so far (wrapping).
    static inline uint32_t Changes = 0;

private:
    int32_t FValue = 0;
};

class TFaction : public TListGroups {
public:
    // For a new game: the definition at defIndex gives the kind and the
    // name; the faction draws a new game UID. A missing name is a warning,
    // a negative UID or definition index is critical; the faction is made
    // in every case.
    static std::unique_ptr<TFaction> Create(TFactions* factions, int32_t defIndex);
    // Before its block is read: the UID is registered with the game UID
    // counter (-1 stays -1).
    static std::unique_ptr<TFaction> CreateForLoad(TFactions* factions, int32_t uid);
    ~TFaction() override;
    // The UID (line index 1) and the AI level (line index 6) of a faction
    // block held as lines; ZUProcUtils::NoValue when that line is no number
    // or missing.
    static int32_t PeekBlockUID(const std::vector<std::string>& lines);
    static int32_t PeekBlockAILevel(const std::vector<std::string>& lines);
    TFaction(const TFaction&) = delete;
    TFaction& operator=(const TFaction&) = delete;

    TFactionUID UID;
    int32_t DefIndex = -1;   // index of the faction definition
    int32_t AILevel = 0;     // 0 a human player, above 0 an AI level
    int32_t LoyaltySide = -1; // side on the simple loyalty scale: 0, 1, or -1 for neither
    int32_t Passive = 0;     // 1: no turn file, not a full faction
    int32_t FacStyle = 0;    // graphic style number
    TFactions* Factions = nullptr;
    TGameSim* World = nullptr;
    // The world root the faction belongs to: World, else the program's.
    TGameSim* GetWorld() const;
    bool IsLoading = false; // set while the faction reads its block

    // Regional decisions queued, keyed by region UID (decision UID and turn
    // joined by "&").
    TMixedDoubleList QueuedDecisions;
    // Custom structure names, keyed by structure family, in the order added.
    TMixedDoubleList StrucCustNames;

    // The faction definition; nothing without the program's faction
    // definitions (an index outside them is logged by the look-up).
    TFactionDef* GetFactionDef() const;
    // The definition's tag; empty without a definition.
    std::string GetFactionTag() const;
    // The graphic style, at least 1.
    int32_t GetFacStyle() const;
    // A faction that is not passive.
    bool IsFullFaction() const { return Passive == 0; }
    // A regional decision is queued for the region (none asked of an empty
    // queue: the rebuilds of the region commons ask every faction).
    bool HasQueuedDecision(int32_t region) const {
        return QueuedDecisions.GetCount() > 0 && QueuedDecisions.HasKey(region);
    }
    // The faction's own records of regions.
    TListRegions& GetRegions() const { return *FRegions; }
    // The regions the faction legitimately owns, filled by the legit-owner
    // rebuild of the region commons.
    TIntList& GetCapitals() { return FLegitRegions; }
    // A name for a new structure of the definition: the first custom name
    // of its family that none of the faction's structures of that family
    // bears; the definition's name when the family has no custom name, or
    // (logged) when every one is taken.
    std::string GetNewStrucName(const TStrucDef& def) const;
    // A custom name for new structures of the family (several per family,
    // kept in the order added); an empty name is not added.
    void AddStrucCustName(int32_t family, const std::string& name);
    // The faction tag of the nation of each of the faction's stacks, each
    // once, each followed by "|".
    std::string GetGroupNationTags();
    // The nation the region belongs to for the faction: the faction of the
    // definition its region-to-nation table gives (the definition itself
    // when no faction of it plays), else the faction itself; cached in the
    // faction's record of the region (created).
    TObject* GetRegionNationFaction(int32_t regionUID);
    // The entrenchment points the faction's stacks gathered in the region
    // being treated by the entrenchment phase (zero outside it).
    int32_t TempRgnEntrenchPts = 0, TempStructEntrenchPts = 0;

    // ---- Attributes and kind -----------------------------------------------------------------
    // The attribute record; its organization is the faction's kind.
    TFactionAtt& GetAttributes() const { return *FAttributes; }
    // 0 ordinary, 1, 3 tribal, 4.
    int32_t GetKind() const;
    // The kind of the tribes, which stand outside most of the economy and
    // the diplomacy.
    static constexpr int32_t TribalKind = 3;
    bool IsTribal() const { return GetKind() == TribalKind; }
    // Sets the organization of the attribute record when it differs.
    void SetKind(int32_t kind);

    // ---- Identity, names and images ----------------------------------------------------------
    // The name text of the block at creation (the definition's Text).
    std::string BlockName;
    // Overrides of the definition's texts. The display tag is used when it
    // is exactly 3 characters long; the name, group naming and colour texts
    // (fields separated by "|", each a localisation key) when they are longer
    // than 10 characters. A field is resolved once and kept: whoever sets
    // one of the texts calls ClearDisplayCaches.
    std::string DisplayTagText, NameText, GroupNamesText, ColorText;
    // Forgets every name, stack name and colour resolved from the texts, so
    // that the next read resolves them from the texts as they stand.
    void ClearDisplayCaches();

    // Names by field of the name text, else the definition's.
    std::string GetName() const;
    std::string GetShortName() const;
    std::string GetAdjectiveM() const;
    std::string GetAdjectiveF() const;
    std::string GetPopName() const;
    // Stack names by field of the group naming text, else the definition's.
    std::string GetHQStackName() const;
    std::string GetForceName() const;
    std::string GetDetachName() const;
    std::string GetFleetName() const;
    std::string GetLeaderFleetName() const;
    std::string GetLeader3ForceName() const;
    std::string GetLeader2ForceName() const;
    std::string GetLeader1ForceName() const;
    std::string GetLeader3ColoForceName() const;
    std::string GetLeader2ColoForceName() const;
    std::string GetLeader1ColoForceName() const;
    std::string GetColoName() const;
    std::string GetLargeCombiName() const;
    // Colours by field of the colour text, else the definition's.
    uint32_t GetColor() const;
    uint32_t GetSecondaryColor() const;
    uint32_t GetMinimapColor() const;
    // The display tag text when exactly 3 characters long, else the
    // definition's DisplayTag.
    std::string GetDisplayTag() const;
    // Picture names: a fixed prefix and the display tag while
    // inoFactionAutocalcImgName is on, else the definition's picture.
    std::string GetMiniFlagImg() const;
    std::string GetFactionPickImg() const;
    std::string GetFactionPickHLImg() const;
    std::string GetBattleLeftFlagImg() const;
    std::string GetBattleRightFlagImg() const;
    std::string GetSignatureImg() const;
    std::string GetSignatureSmallImg() const;
    std::string GetEventBackImg() const;
    std::string GetInspectorImg() const;
    std::string GetCursorImg() const;
    std::string GetArmyBulletImg() const;
    std::string GetBottomLeftBannerImg() const;
    // "Counter_" and the display tag, whatever the setting.
    std::string GetCounterImg() const;
    // Definition values as they stand (empty or 0 without a definition).
    std::string GetFactionFileID() const;
    std::string GetNativeTag() const;
    std::string GetCoopTag() const;
    int32_t GetGroupNumbering() const;
    int32_t GetUnitNumbering() const;
    // The definition's FactionType; 0 without definition.
    int32_t GetFactionType() const;
    std::string GetBackgroundImg() const;
    std::string GetCSFlagImg() const;
    int32_t GetCSFlagNb() const;
    std::string GetLedgerImg() const;
    const TListCoo* GetBlockadeCoo() const;
    int32_t GetMaxCapitalNb() const;
    int32_t GetForeignEntryKind() const;
    // The same, with the nation's foreign-entry opponent: its strongest
    // enemy as kept at load (nothing when none).
    int32_t GetForeignEntryKind(TFaction*& opponent) const;
    int32_t GetNationResilience() const;
    int32_t GetWarWeariness() const;
    std::string GetCapitalSymbol() const;
    int32_t GetRecoverRate() const;
    // GHQ entries of the definition whose first text is the text; all of
    // them for an empty text.
    int32_t CountGHQInfos(const std::string& text) const;
    // The GHQ entry at index (texts emptied first; a bad index is logged).
    void GetGHQInfo(int32_t index, std::string& first, std::string& second, std::string& third,
                    int32_t& value) const;
    // A human player or a major nation.
    bool IsHumanOrMajor() const;
    bool IsAIControlled() const { return AILevel != 0; }
    bool IsLocalPlayer() const { return FLocalPlayer == 1; }
    void SetLocalPlayer(bool flag) { FLocalPlayer = flag ? 1 : 0; }
    bool HasOrdersPosted() const { return FOrdersPosted == 1; }
    void SetOrdersPosted(bool flag) { FOrdersPosted = flag ? 1 : 0; }

    // ---- Stocks ------------------------------------------------------------------------------
    // Stock values of old blocks: a value above 0 replaces the stock at the
    // first read of the stock (foreign entry: is added to it at the next
    // SetFE) and is then cleared.
    int32_t LegacyMoney = 0, LegacyVP = 0, LegacyMorale = 0, LegacyConscripts = 0, LegacyWSU = 0, LegacyFE = 0;
    int32_t LegacyCapital = 0, LegacySteel = 0, LegacyCoal = 0, LegacyMfg = 0, LegacyMineral = 0, LegacyRare = 0;
    int32_t LegacyOil = 0, LegacyDiplomats = 0, LegacyOfficers = 0, LegacyEP = 0;
    int32_t BaseMaxEntrench = 0;

    // The stocks by merchandise index.
    TDoubleList& GetResources() { return FResources; }
    const TDoubleList& GetResources() const { return FResources; }
    // Sets a stock. Inflation is raised to -90 first; victory points,
    // inflation and foreign entry keep any value, any other stock below 1 is
    // removed. An index outside the merchandises is logged and ignored.
    void SetResource(int32_t merc, int32_t amount);
    // Adds to a stock. Victory points and inflation keep any total (inflation
    // at least -90), any other stock whose total falls below 1 is removed.
    void ChangeResource(int32_t merc, int32_t amount);
    // The stock, 0 when absent.
    int32_t GetResource(int32_t merc) const;

    int32_t GetMoney();
    void SetMoney(int32_t value); // only a changed value
    int32_t GetCapitalStock();
    void SetCapitalStock(int32_t value);
    int32_t GetSteel();
    void SetSteel(int32_t value);
    int32_t GetCoal();
    void SetCoal(int32_t value);
    int32_t GetInflation() const;
    void SetInflation(int32_t value);
    int32_t GetVP();
    void SetVP(int32_t value);
    // Under rulEconomyMode 2 and above computed from the cities and harbours
    // of the faction's regions and cached until the faction's block is read
    // again (a capacity of 0 as well); below, the stock.
    int32_t GetRail();
    void SetRail(int32_t value);
    int32_t GetTransport();
    void SetTransport(int32_t value);
    // Forgets the computed rail and transport capacities.
    void ClearCapacities() { FRailCapacity = FTransportCapacity = -1; }
    int32_t GetMorale();
    void SetMorale(int32_t value);
    int32_t GetConscripts();
    void SetConscripts(int32_t value); // only a changed value
    int32_t GetWSU();
    void SetWSU(int32_t value); // only a changed value
    int32_t GetFE();
    // A pending legacy value is added first; -9999 empties the stock; else a
    // stock at or beyond a bound stays, any other takes the value within the
    // bounds.
    void SetFE(int32_t value);
    int32_t GetRare();
    void SetRare(int32_t value);
    int32_t GetDiplomats();
    void SetDiplomats(int32_t value);
    int32_t GetOfficers();
    void SetOfficers(int32_t value);
    int32_t GetEP();
    void SetEP(int32_t value);
    int32_t GetMineral();
    void SetMineral(int32_t value);
    int32_t GetMfg();
    void SetMfg(int32_t value);
    int32_t GetOil();
    void SetOil(int32_t value);
    // Bounds of the foreign-entry stock by rulForeignEntry.
    int32_t GetFEMin() const;
    int32_t GetFEMax() const;
    // Faction modifier 14 plus the base maximum entrenchment.
    int32_t GetMaxEntrench() const;
    // Faction modifier 153.
    int32_t GetMaxDiplomats() const;
    // The diplomats of the yearly gain: a rank bonus max(0, 5 - total score
    // rank), modifier 155 x (rulers' diplomacy - rulerChangeDiplomatGain) /
    // 100 and modifier 154 / 100, to the nearest integer, kept between 0 and
    // the room left below modifier 153.
    int32_t CalcDiplomatsGain();
    // The percentage of production and cohesion that national morale gives:
    // morale rounded to tens, 100 - 50 x (100 - morale) / 100, at most 125.
    int32_t GetMoraleProdPerc();

    // Ministry allocations by key 0 to 5. A key not yet set takes a third of
    // its faction modifier base (186, 190, 188, 189, 187, 191), stored unless
    // below 1. Key 4 is read only in total war (GetMinistryAlloc4).
    TDoubleList& GetMinistryAllocs() { return FMinistryAllocs; }
    int32_t GetMinistryAlloc0() { return MinistryAlloc(0, 186); }
    int32_t GetMinistryAlloc1() { return MinistryAlloc(1, 190); }
    int32_t GetMinistryAlloc2() { return MinistryAlloc(2, 188); }
    int32_t GetMinistryAlloc3() { return MinistryAlloc(3, 189); }
    int32_t GetMinistryAlloc5() { return MinistryAlloc(5, 191); }
    // Adds the key (not when below 1) or replaces its value.
    void SetMinistryAlloc0(int32_t value) { SetMinistryAlloc(0, value); }
    void SetMinistryAlloc1(int32_t value) { SetMinistryAlloc(1, value); }
    void SetMinistryAlloc2(int32_t value) { SetMinistryAlloc(2, value); }
    void SetMinistryAlloc3(int32_t value) { SetMinistryAlloc(3, value); }
    void SetMinistryAlloc4(int32_t value) { SetMinistryAlloc(4, value); }
    void SetMinistryAlloc5(int32_t value) { SetMinistryAlloc(5, value); }

    // ---- Working lists of the windows ---------------------------------------------------------
    // Units of the faction's region records that pass the filter, ordered by
    // the key of sortMode, highest first (ties: higher UID first). Sort
    // modes 0 (region, then leader rank), 1 (name), 2 (elements), 3 (hits),
    // 4 (sub-type), 6 (experience of the first element), 7 (supply), 8
    // (ammunition), 9 to 13 (the first element's rank and seniority,
    // strategic, offensive and defensive ratings, assault) and 14 (average
    // cohesion); any other mode leaves the list empty.
    void FillUnitsList(int32_t sortMode, int32_t filter);
    // Stacks that pass the filter (501 land units, 502 naval units, 503 and
    // 504 supply or ammunition at most 30 % with troops, 506 cohesion at most
    // 30 %, 508 a unit not fixed, 509 a fixed unit, others every stack), by
    // sort mode 0 (region), 1 (name), 2 (units), 5 (supply) or 7
    // (cohesion); any other mode leaves the list empty.
    void FillGroupsList(int32_t sortMode, int32_t filter);
    const std::vector<TUnit*>& GetUnitsList() const { return FUnitsList; }
    const std::vector<TGroup*>& GetGroupsList() const { return FGroupsList; }
    // Removes and frees the element; an emptied unit is deleted and an
    // emptied stack killed. True when the stack went with it.
    bool RemoveSubUnit(TSubUnit* element);
    // The cause under which element losses are recorded; 6: none.
    uint8_t LossCause = 6;
    // The side of the faction in its last air combat: 0 mission, 1 intercept.
    uint8_t AirSide = 0;
    // Set while the faction is written to or read from an order file.
    bool OrdersMode = false;

    // ---- Faction modifiers -------------------------------------------------------------------
    static constexpr int32_t ModifierKinds = 226;
    static constexpr int32_t ModifierScopes = 201;
    // The value of a modifier kind for a scope (-1: the whole faction, read
    // at scope 199); 0 outside the table. Read by most values of elements
    // and stacks, so kept inline.
    int32_t FM_GetFacModValue(int32_t kind, int32_t scope) const {
        if (scope == -1) scope = FactionWideScope;
        if (kind < 0 || kind >= ModifierKinds || scope < 0 || scope >= ModifierScopes) return 0;
        if (scope == FactionWideScope && FScopedKinds[size_t(kind)] && USettings::FullDebug)
            ReportScopedModifier(kind);
        const auto& row = FModifierRows[size_t(kind)];
        return row ? (*row)[size_t(scope)] : FModifierBase[size_t(kind)];
    }
    // max(0, 100 + modifier 80), max(0, 100 + modifier 81).
    int32_t GetTradeOpenness() const;
    int32_t GetTradeAttraction() const;
    // The active modifier groups, in order of activation.
    TIntList& FM_GetModifierGroups() { return FModifierGroups; }
    // The active attribute overrides.
    TIntList& GetAttribOverrides() { return FAttribOverrides; }
    // Activates a group (once); recomputes when asked and it was added.
    void FM_AddModifierGroup(int32_t uid, bool recalc);
    // Deactivates a group; recomputes when asked and it was active.
    void FM_RemModifierGroup(int32_t uid, bool recalc);
    // Rebuilds the table from the active groups.
    void FM_RecalcFactionModifiers();
    // Adds one group into the table.
    void CalcFactionModifiers(const TFactionMod& group);
    // Activates the groups of the ruler's attribute levels (an active
    // override of a higher priority than the ruler's administration imposes
    // its level) and stores the levels in the attribute record; with
    // removePrevious the previous ruler's groups go first. No recompute.
    void FM_AddFactionModifiersFromRuler(const TRulerDef* ruler, const TRulerDef* previous, bool removePrevious);
    // Deactivates the groups of the ruler's own attribute levels. No recompute.
    void FM_RemFactionModifiersFromRuler(const TRulerDef* ruler);
    // Deactivates the groups of every active override's level. No recompute.
    void FM_RemFactionModifiersFromOverrides();
    // Activates (resp. deactivates) an attribute override and derives the
    // head ruler's groups again, overrides applied, then recomputes; an
    // override already active (resp. not active) is only logged. Without a
    // head ruler only the list changes before the recompute.
    void SetFAOverride(int32_t uid);
    void RemFAOverride(int32_t uid);
    // Activates the FacModAdd groups of the item's research definition, then
    // deactivates its FacModRem groups, and says so in the host log. No
    // recompute.
    void FM_UpdateFromResearchItem(const TResearchItem& item);

    // ---- Step costs shared by the faction's units (UUnitStepCosts.cpp) ----
    // Made on the first route search that shares step costs.
    std::shared_ptr<TStepCostShare> StepCostShare;

private:
    int32_t MinistryAlloc(int32_t key, int32_t baseKind);
    void SetMinistryAlloc(int32_t key, int32_t value);
    // The stock of an asset after taking over a pending legacy value.
    int32_t LegacyStock(int32_t& legacy, int32_t asset);
    std::string GroupName(int32_t field, const std::string TFactionDef::*key) const;
    std::string NameField(int32_t field, const std::string TFactionDef::*key) const;
    uint32_t ColorField(int32_t field, uint32_t TFactionDef::*key) const;
    std::string AutoImage(const char* prefix, const std::string TFactionDef::*key) const;

    std::unique_ptr<TFactionAtt> FAttributes;
    std::vector<TUnit*> FUnitsList;
    std::vector<TGroup*> FGroupsList;
    int32_t FLocalPlayer = 0, FOrdersPosted = 0;
    // Localised fields of the name and group naming texts, parsed colours.
    mutable std::array<std::string, 7> FNameCache;
    mutable std::array<std::string, 16> FGroupNameCache;
    mutable std::array<uint32_t, 4> FColorCache{};
    TDoubleList FResources;
    TDoubleList FMinistryAllocs;
    int32_t FRailCapacity = -1, FTransportCapacity = -1; // -1: not computed
    TIntList FModifierGroups;
    TIntList FAttribOverrides;
    // The table of modifier values by kind and scope: a kind whose groups
    // all apply to the whole faction has one value for every scope (its
    // base); a kind given values for some scopes only has a row of its own.
    using TModifierRow = std::array<int32_t, ModifierScopes>;
    std::array<int32_t, ModifierKinds> FModifierBase{};
    std::array<std::unique_ptr<TModifierRow>, ModifierKinds> FModifierRows;
    std::array<bool, ModifierKinds> FScopedKinds{};
    // The scope read for the whole faction.
    static constexpr int32_t FactionWideScope = 199;
    // With FullDebug: the kind, which has scopes, was read for the whole faction.
    [[gnu::cold, gnu::noinline]] static void ReportScopedModifier(int32_t kind);

public:

    // ---- Stacks ------------------------------------------------------------------------------
    // Appends the stack, which the faction then owns; true.
    bool AddGroup(std::unique_ptr<TGroup> group);
    // The first stack, unit or element of the UID in stack order; nothing
    // when none, logged as critical unless silent.
    TGroup* GetGroupByUID(int32_t uid, bool silent) const;
    TUnit* GetUnitByUID(int32_t uid, bool silent) const;
    TSubUnit* GetSubUnitByUID(int32_t uid, bool silent) const;
    // The first element whose trimmed name is the trimmed text (case counts).
    TSubUnit* GetSubUnitByName(const std::string& name, bool silent) const;
    // A new stack of the faction standing in the region (uid -2 draws a new
    // UID; "_genName" asks for an automatic name), inside the region's
    // city-scape when asked for a land stack and there is one, attached to
    // the faction's record of the region and appended to the faction.
    // Nothing when the record or the stack cannot be made.
    TGroup* CreateGroup(int32_t regionUID, int32_t uid, const std::string& name, int32_t stackKind,
                        int32_t entrenchLevel, bool inCity, int32_t posture);
    // A new defensive stack in the region holding one new unit of the unit
    // type, filled from the type; at full readiness (not for a lone leader)
    // every element at its maximal hits and cohesion and raised, fixed in
    // place when asked. Nothing (and no stack left behind) when the stack or
    // the unit cannot be made.
    TGroup* CreateGroupWithUnit(int32_t regionUID, int32_t unitDefIndex, bool atFullReadiness, bool fixed);
    // A new stack in the region heading for endRegionUID at the given map
    // positions (-1: the regions' display points) that takes over the
    // template's state, attached and appended like CreateGroup.
    TGroup* NewGroupFrom(int32_t regionUID, int32_t endRegionUID, int32_t posX, int32_t posY, int32_t destPosX,
                         int32_t destPosY, const TGroup* templ);
    // Removes and frees the stack (group becomes nothing) and has its region
    // redrawn; refused (logged) when it still holds units and refuseNonEmpty
    // is set, or when the faction has no record of its region.
    bool KillGroup(TGroup*& group, bool refuseNonEmpty);
    // Kills the emptied stack like KillGroup, but keeps its memory until
    // FreeRetiredGroups: for a stack that merges itself away while one of
    // its own operations, or a walk over the faction's stacks, still holds
    // it. What holds it then finds an empty stack that no list names.
    bool RetireGroup(TGroup*& group);
    // Frees the stacks retired since the last call.
    void FreeRetiredGroups() { FRetiredGroups.clear(); }
    // The stack is one of the faction's (compares the address only: the
    // stack may have been retired).
    bool HoldsGroup(const TGroup* group) const { return IndexOf(group) >= 0; }

    // ---- Names of units and elements ---------------------------------------------------------
    // The smallest number from 1 up that no unit of the kind bears in its
    // name (digits or Roman numerals by the definition's UnitNumbering).
    int32_t GetFreeUnitNumber(int32_t kind) const;
    // A free custom name of the unit type for its area, else the type's name
    // with a free number (none for GHQ and division headquarters types).
    void PickUnitName(const TUnitDef& def, std::string& name) const;
    // A leader model or a model without custom names: the model's name;
    // else the first custom name of the key (or of key -1) that no element
    // of the faction of the same family and nation bears; the name is left
    // as it was when none is free.
    void PickElementName(const TModel& model, int32_t key, std::string& name) const;
    // Every name the faction's units bear (their names, leader formation
    // names and the names of their merge entries), sorted, each once.
    void GetUnitNamesInUse(std::vector<std::string>& names) const;
    // Every unit of the faction: region records in list order, their stacks,
    // their units.
    std::vector<TUnit*> GetAllUnits() const;

    // ---- Names of stacks (UFactionNames.cpp) -------------------------------------------------
    // Every stack's automatic name worked out again, the last stack first.
    void RenameGroups();
    // The automatic name of the stack: by its kind (land naming for a land
    // stack or when forced, else fleet naming), its commander and its command
    // cost, numbered unless a commander names it.
    void MakeGroupName(TGroup& group, bool forced, std::string& name) const;
    // The smallest number from 1 up that no other stack of the faction of
    // the same kind (only HQ stacks for an HQ stack) carries in its name.
    int32_t GetFreeGroupNumber(TGroup& group) const;

private:
    explicit TFaction(TFactions* factions);

    std::unique_ptr<TListRegions> FRegions;
    TIntList FLegitRegions;
    std::vector<std::unique_ptr<TGroup>> FRetiredGroups;
    bool RemoveGroup(TGroup*& group, bool refuseNonEmpty, bool retire);

    // ==== Path finding and rail links (UFactionPaths.cpp) ============================================
public:
    // The faction's path finder: one node per region definition, built with
    // its links on first use.
    TPathFinder* GetPathFinder();
    // One node per region definition, in index order (UID, name, centre).
    void BuildPathNodes();
    // Links every node to its map neighbours, leaving out the links cut this
    // turn; none for a faction without stacks or dormant this turn.
    void BuildPFLinks();
    // Empties every neighbour slot (refused, logged, when the finder and the
    // map differ in their number of regions).
    void ClearPFLinks();
    // The finder links a to b; -1 for either is logged as critical: false.
    bool LinkingExsts(int32_t a, int32_t b);
    // a and b are joined by rail for the faction: held and controlled rail
    // regions in the precise form, rail levels alone in the loose one.
    bool AreRailConnected(int32_t a, int32_t b, bool precise);
    // The faction sits this turn out of the link rebuild.
    bool IsDormant() const;
    // The crossing from a to b is commanded this turn by hostile fleets in
    // a sea region flanking it.
    bool IsLinkCut(int32_t a, int32_t b);

    // Treaty rights and access to regions (UFactionAccess.cpp)
    // This faction lets the other's units pass (itself always).
    bool GivesPassageTo(const TFaction* other) const;
    // This faction lets the other draw supply (itself always).
    bool GivesSupplyTo(const TFaction* other) const;
    // The faction's units may enter the region (naval: a naval unit;
    // loneLeader: a leader without troops).
    bool MayEnterRegion(int32_t region, bool naval, bool loneLeader);
    // The advanced-mode treaty test of a right granted by this faction to
    // the holder (each tag tested in its one direction).
    bool GrantsByTreaty(const TFaction* holder, const char* giveTag, const char* getTag) const;

private:
    struct TPathFinderDeleter {
        void operator()(TPathFinder* finder) const;
    };
    std::unique_ptr<TPathFinder, TPathFinderDeleter> FPathFinder;
    std::vector<bool> FRailRegions; // built on first use, per region common

public:
    // History of the faction's data series and combat totals (UFactionHistory.cpp)
    std::unique_ptr<TFactionHistory> History;

    // ==== Payments, cost checks and resource entries (UFactionPayments.cpp) ==========================
public:
    // The stocks behind the four spare fields of an asset record.
    int32_t AssetTotal1 = 0, AssetTotal2 = 0, AssetTotal3 = 0, AssetTotal4 = 0;
    // Inflation of the records added or paid while the game-actors phase
    // runs (the phase sets it from the stock and writes it back); not saved.
    int32_t PendingInflation = 0;
    // The game-actors phase's working values: the share of the prisoners
    // held that this turn's exchange gives back, and its three summaries
    // of what the faction's regions produce (assets, everything, the
    // structures' supply, ammunition and power); not saved.
    int32_t PrisonerExchangePerc = 0;
    TAssetRec AssetsProdSummary{}, RegionProdSummary{}, StructuresProdSummary{};
    // The first merchandise CanAffordList found short; -1 when none.
    int32_t LastMissingMerc = -1;
    // The projected overall balance by merchandise; not saved.
    TDoubleList OverallBalance;
    // Percentages by merchandise: conversion, discovery, intrinsic production.
    TDoubleList ConversionPercs, DiscoveryPercs, IntrinsicProdCoeffs;
    // Resource entries: the production of the turn, the production of every
    // area, the sell offers, the buy requests and the unsold production.
    TEcoResources ProductionList, ProductionAllAreas, SellOffers, BuyRequests, UnsoldProduction;

    // ChangeResource (the entry is not used).
    void ChangeResourceOfEntry(int32_t merc, int32_t amount, const TEcoResourceInfos* entry);
    // Adds every pair to the target (nothing: the stocks), removing totals below 1.
    void AddResourcesList(const TDoubleList& list, TDoubleList* target);
    // The stocks in the record's fields (supply, ammunition, power and days
    // left as they were).
    void GetAssets(TAssetRec& assets);
    // Money and capital stay at least the margin, every other stock checked
    // stays at 0 or above after the record is taken; inflation, victory
    // points, foreign entry and days are not checked.
    bool CanChangeAssets(const TAssetRec& assets, int32_t margin);
    // Adds every field to its stock; the price variation goes to the pending
    // inflation (at least -90).
    void AddAssets(const TAssetRec& assets);
    // Takes the record from the stocks, unless not forced and CanChangeAssets
    // refuses (logged, nothing paid). The price variation is added to the
    // pending inflation.
    void PayAssets(const TAssetRec& assets, int32_t margin, bool force);
    // An amount below 1, victory points, inflation and days, or a stock of at
    // least the amount.
    bool CanAffordResource(int32_t merc, int32_t amount) const;
    // Every pair affordable; the first short merchandise is kept in LastMissingMerc.
    bool CanAffordList(const TDoubleList& list);
    // Pays the list when affordable (inflation is added); true when paid.
    bool PayList(const TDoubleList& list);
    // The same checks on the stored overall balance.
    void GetBalanceAssets(TAssetRec& assets) const;
    bool CanAffordResourceFromBalance(int32_t merc, int32_t amount) const;
    bool CanAffordListFromBalance(const TDoubleList& list) const;
    bool CanAffordFromBalance(const TAssetRec& assets) const;
    void SetCurrentConversionPercentage(int32_t merc, int32_t percent);
    // The stored percentage, else half the merchandise's MaxConversionPerc.
    int32_t GetCurrentConversionPercentage(int32_t merc) const;
    void ChangeResDiscoveryPerc(int32_t merc, int32_t amount);
    int32_t GetResDiscoveryPerc(int32_t merc) const { return DiscoveryPercs.GetValue(merc); }
    void ChangeIntrinsicProdCoeff(int32_t merc, int32_t amount);
    int32_t GetIntrinsicProdCoeff(int32_t merc) const { return IntrinsicProdCoeffs.GetValue(merc); }
    // Current price x stock over the tradeable merchandises.
    int32_t GetStockValue() const;
    // The capital that businessmen take from the capital stock this turn.
    int32_t GetBusinessCapitalUse();
    int32_t GetReservedMoney() const { return 0; }
    // The penalty of the internal market from the trade openness of the
    // other factions of kind 0, modifier 162, the tariffs and the faction's
    // own openness, within 0 .. comInternalMarketMaxPen.
    int32_t GetInternalMarketPenalty();
    // The scale of stock limits: cities and production structures of the
    // faction's regions, 100 for kind 0, 50 for kind 1.
    int32_t GetStockLimitBase() const;
    // The summed commerce-ship attribute of the faction's naval stacks.
    int32_t GetCommerceCapacity();
    // A merchandise index of the module; logged ("Erroneous UID:") under the
    // operation's name when not.
    bool IsValidMerc(int32_t merc, const char* operation) const;

private:
    // Takes over every legacy stock value before the stocks are changed.
    void TakeOverLegacyStocks();

    // ==== Player messages and pending losses (UFactionLosses.cpp) ======================================
public:
    // The faction's player messages; the list takes the faction's current
    // UID (drawn at creation, read with the block) before it is handed out.
    TGameEvents& GetGameEvents() const;
    // The loss records waiting to be told to the player.
    TLossList& GetLossList() const { return *FLossList; }
    // Posts the loss messages of every pending record, last record first,
    // then empties the loss list.
    void PostLossEvents();

private:
    std::unique_ptr<TGameEvents> FGameEvents = std::make_unique<TGameEvents>(-1);
    std::unique_ptr<TLossList> FLossList = std::make_unique<TLossList>();

    // ==== Owned containers, block fields and power totals (UFaction.cpp, UFactionPowers.cpp) ====
public:
    // ---- Block integers not declared above, in block order ------------------------------------
    int32_t StoredKind = 0;     // kind value of the block, written unchanged
    int32_t Spare5 = 0;         // carried unchanged
    int32_t MapOffsetX = 0, MapOffsetY = 0; // map view of the faction's player
    int32_t AutoRaise = 0;      // automatic raising of levies
    int32_t VictoryThreshold = 0;
    int32_t SuddenDeath = 0;    // 1: victory tested every turn
    int32_t DamageRuleFlag = 0; // 1: damage of flagged models divided in battle
    int32_t VictoryState = 0;   // result of the last victory check
    int32_t SaveTurn = 0;       // the game's turn when the block was written
    int32_t NotPlayable = 0;    // 1: not offered to a player, no victory check
    int32_t PettyWar = 0;       // 1: the petty-war rule (integer line 19; old blocks read 0)
    int32_t Spare20 = 0;
    int32_t BlockadePerc = 0;
    int32_t MoraleWinLevel = 0, MoraleLossLevel = 0;
    int32_t Casualties = 0;     // loss value of the faction's elements hit in battle
    int32_t Spare29 = 0;
    int32_t StratRedeployUsed = 0;
    // AssetTotal1 to AssetTotal4: declared with the payments above
    int32_t EcoCrisisTurn = 0;  // turn the economic crisis began, negative once over, 0 none
    int32_t RulerCounter1 = 0, RulerCounter2 = 0;
    int32_t Spare52 = 0, Spare53 = 0, Spare54 = 0, Spare55 = 0, Spare56 = 0, Spare57 = 0, Spare58 = 0,
            Spare59 = 0, Spare60 = 0;

    // ---- Block texts, by slot --------------------------------------------------------------------
    // Slots named "...Slot" carry the one-line form of an owned container;
    // the others are kept in the slot itself. Slot 0 is BlockName and slots
    // 70 and 72 to 74 the identity texts above.
    std::string Description;                                            // 1
    std::string RemplsSlot;                                             // 2
    std::string AutoRaiseUIDsSlot, AutoRaiseMaxSlot, AutoRaiseDismissSlot; // 3-5
    std::string ObjectivesSlot;                                         // 6
    // 7-10: the end-game message records (WinParams ... LoseParamsVP)
    std::string RegionNationsSlot, LoyaltyFactorsSlot, AttackRulesSlot; // 11-13
    std::string CommerceRegionsSlot;                                    // 14
    std::string TradeBoxesSlot, HarborBlockadesSlot, HarborClosuresSlot; // 15-17
    std::string ForcePoolSlot;                                          // 18
    std::string RequestedActorsSlot, ActorPoolSlot;                     // 19, 20
    std::string PrisonersSlot;                                          // 21
    std::string TransportAssets;                                        // 22
    std::string RevoltersInfos;                                         // 23
    std::string CapitalsSlot, ForcePoolRatiosSlot;                      // 24, 25
    std::string CombiAllowance;                                         // 26
    std::string GarrisonInfos;                                          // 27
    std::string ScorchEarthInfos;                                       // 28
    std::string OneTurnModifiers;                                       // 29
    std::string Password;                                               // 30
    std::string MinistryAllocsSlot;                                     // 31
    std::string SpareSlot32;                                            // 32
    std::string ProductionSlot, SellOffersSlot, BuyRequestsSlot;        // 33-35
    std::string ResourcesSlot;                                          // 36
    std::string ExploredRegions;                                        // 37
    std::string StructurePoolSlot, ResearchSlot, AIGuideSlot;           // 38-40
    std::string AttributesSlot, HistorySlot;                            // 41, 42
    std::string NationalRgnsSlot, ProdCoeffsSlot, RulersSlot;           // 43-45
    std::string SpareSlot46;                                            // 46
    std::string CommandCapacity;                                        // 47
    std::string ModifierGroupsSlot;                                     // 48
    std::string UprisingInfos;                                          // 49
    std::string ClaimedRgnsSlot;                                        // 50
    std::string PlayerKey;                                              // 51
    std::string AllAreasProductionSlot, MarketSharesSlot;               // 52, 53
    std::string PowerTotalsSlot;                                        // 54
    std::string OrderPairsSlot, LeaderPoolSlot, ProvLeadersSlot;        // 55-57
    std::string FirstLeaderModelsSlot;                                  // 58
    std::string SpareSlot59;                                            // 59
    std::string ObsoleteModelGens, ObsoleteStrucGens;                   // 60, 61
    std::string SOIListSlot, AdvRevoltsSlot;                            // 62, 63
    std::string CarriedPairsSlot, OrderPairs2Slot;                      // 64, 65
    std::string DiscoveryPercsSlot, DecisionUsesSlot;                   // 66, 67
    std::string QueuedDecisionsSlot, ExcludedAreasSlot;                 // 68, 69
    std::string StrucCustNamesSlot;                                     // 71
    std::string ProposalsSlot, RequestsSlot;                            // 75, 76
    std::string DeJureRgnsSlot, ConversionPercsSlot;                    // 77, 78
    std::string CandidatesSlot, LastElectionSlot;                       // 79, 80
    std::string AttribOverridesSlot;                                    // 81
    std::string SpareSlot82, SpareSlot83, SpareSlot84;                  // 82-84

    // ---- Cached values, not saved (-1: not computed) ---------------------------------------------
    int32_t SupplyStockTotal = -1, AmmoStockTotal = -1, PowerStockTotal = -1;
    int32_t RailInUse = -1, RiverInUse = -1;
    int32_t SeaZoneTransport = -1;
    // The forced-march modifier as last read (-9999: not read yet).
    int32_t ForcedMarchAmount = -9999;
    std::string ForcedMarchTags;
    int32_t ForcedMarchArea = -2;
    // Land and air together, naval, land, air, and the naval total copied at
    // the end of the last power computation.
    std::array<int32_t, 5> PowerTotals{};
    // Fields 1 to 4 of PowerTotalsSlot into the first four totals (a missing
    // or non-numeric field gives 0); the copy keeps its value.
    void LoadPowerTotals();
    // The save block writes every stack of the faction: the host writes the
    // host file or this faction's turn file, fog of war is off, an order
    // file is being written, automatic turns run or the editor is on.
    bool WritesAllGroups() const;

    // ---- Owned containers, in the order the faction makes them ----------------------------------
    TIntList LinkCuts;                 // path finder link cuts of the turn
    TStringList Rempls;                // replacement pool: nation tag with its TRempls
    TStringList MaxRempls;             // maximum replacements, same shape
    TAreas Theaters;                   // the faction's AI theaters
    TDoubleList AutoRaiseMax;          // unit definition UID to maximum number
    TIntList AutoRaiseDismiss;         // dismiss percentages, in step with AutoRaiseMax
    TDoubleList Objectives;            // objective region to value
    TDoubleList RegionNations;         // region UID to faction definition index
    TDoubleList LoyaltyFactors;        // grand area to percentage
    TStringList AttackRules;           // area UID and event name, alternating
    TDoubleList CommerceRegions;       // region UID to trade interest
    TDoubleList TradeBoxes, HarborBlockades, HarborClosures;
    TDoubleList ForcePool;             // unit definition UID to base pool count
    TDoubleList StructurePool;         // structure definition UID to base count
    TMixedDoubleList RequestedActors, ActorPool;
    TIntList FreeGHQs;                 // GHQ designations held by no unit
    TZULStringList Prisoners;          // captor's tag to prisoner points
    TIntList AIRegions;
    TDoubleList Capitals;              // region UID to capital value
    TDoubleList ForcePoolRatios;       // unit definition UID to percentage
    TList<TFaction> IntelFromList, IntelToList, PassageFromList, SupplyFromList;
    // row 42, the balance assets: OverallBalance (payments above)
    // rows 43, 44 and 76: IntrinsicProdCoeffs, DiscoveryPercs and ConversionPercs (payments above)
    TIntList CollectionPoints;         // area UID text with its collection-point regions
    TIntList CollectionNeighbours;     // area UID text with the neighbours' region records
    TIntList SeaExportAreas;
    TDoubleList TradeAreaStates;       // area UID to state code
    TIntList BattleValues;             // battle values of the turn
    // Empties the lists kept for one turn: the link cuts and the battle
    // values of the turn.
    void ClearTurnLists() {
        LinkCuts.Clear();
        BattleValues.Clear();
    }
    TListGroups DisplayGroups;         // stacks shown on the map (not owned)
    TIntList NationalRgns, ClaimedRgns, BaseNationalRgns, BaseClaimedRgns, DeJureRgns;
    TList<TArea> NationalTradeAreas, AdjTradeAreas;
    TIntList NationalEthnics, OtherEthnics, MainReligions, OtherReligions;
    TDoubleList MarketShares;          // merchandise to share the population may buy
    TDoubleList OrderPairs;            // taken over from order files
    TDoubleList NationalPurchases, ColonialPurchases, PopMarket;
    // Sea regions and their step where the faction runs blockades and sends
    // merchants under the simple economy; not saved.
    TDoubleList RunnerZones, MerchantZones;
    TDoubleList LeaderPool;            // leaders allowed per rank key
    TIntList ProvLeaders;              // leader unit definitions made available by script
    TDoubleList FirstLeaderModels;     // leader model UID to the turn first held
    TIntListArray TheaterLeaderBonuses; // one list per theater of the game
    TStringLists RemplCostCache;       // nation tag, family, cost merchandises, amounts
    TStringList StartRecords1, StartRecords2, StartRecords3;
    TObjectList<TObject> LeaderRegistry;
    TDoubleList SOIList;               // area UID to influence value
    TDoubleList CarriedPairs;          // carried by the block
    TDoubleList OrderPairs2;           // taken over from order files
    TDoubleList DecisionUses;          // decision UID to uses left
    TIntList ExcludedAreas;            // areas closed to regional decisions
    TDoubleList BalanceList;
    TDoubleList AvailLevels;           // merchandise to availability level
    TDoubleList Candidates;            // position to ruler definition UID
    TDoubleList LastElection;          // ruler definition UID to result
    TDoubleList RulerActiveOverrides;  // ruler definition UID to active state

    // Research, AI guide, rulers, advanced revolts and diplomatic objects (UFaction.cpp)
    std::unique_ptr<TResearchList> Research;         // slot 39
    std::unique_ptr<TAIFactionGuide> AIGuide;        // slot 40
    std::unique_ptr<TRulerList> Rulers;              // slot 45
    std::unique_ptr<TAdvRevolts> AdvRevolts;         // slot 63
    std::unique_ptr<TDiploObjectList> DiploProposals; // slot 75: this turn's proposals and crisis plans
    std::unique_ptr<TDiploObjectList> DiploRequests;  // slot 76: requests to answer

    // ==== Diplomatic offers (UFactionOffers.cpp) =========================================================
    // The options this faction may offer the receiver this turn among those
    // of the kind (kind 2 always, kind 3 never), in database order; each
    // skipped one (and each added one) gives a diplomacy log line.
    void GetAvailableDiploObjects(TFaction* receiver, int32_t kind, std::vector<TDiplomacyDef*>* out);
    // A new proposal of the option to the receiver (state 0) in this
    // faction's proposal list, named after the option.
    TDiploObject* NewProposal(const TFaction* receiver, int32_t defUID);
    TDiploObject* AddProposalFromStruc(const TDiploObjectStruc& struc);
    // The own proposals, then the requests of the other factions sent by
    // this one (faction list order); the count.
    int32_t GetSentObjects(std::vector<TDiploObject*>& out) const;
    // The grievances against the other faction as (code, weight) pairs.
    void GetContentiousMatters(TFaction* other, std::vector<std::pair<int32_t, int32_t>>& out);
    // One code drawn by weight; 0 without grievance.
    int32_t PickContentiousMatter(TFaction* other);

    // ==== Crisis agenda (UFactionCrisis.cpp) =============================================================
    // A principal plans six moves, a third party two.
    static constexpr int32_t CrisisPrincipalMoves = 6, CrisisThirdPartyMoves = 2;
    // The elements of the kind (0 land, 2 naval) that are no support, in the
    // stacks not fixed in place of this faction's records of the region and
    // its neighbours.
    int32_t CountElementsNear(int32_t regionUID, int32_t kind) const;
    // The troops (kind 0: 10 land elements) or ships (kind 2: 2 naval
    // elements) a crisis move asks for around the crisis's region stake,
    // else 25 land or 10 naval elements around one of the other side's
    // national regions.
    bool HasCrisisForcesNear(TFaction* other, const TDiploObject& crisis, int32_t kind) const;
    // The crisis moves open to this faction in the crisis (as a principal or
    // a third party), in database order.
    void GetAvailableCrisisMoves(std::vector<TDiplomacyDef*>& out, const TDiploObject& crisis, bool principal);
    // A drawn agenda in the mode (-1 a random one); the six outputs are left
    // unchanged without place-holder move (logged).
    void PlanCrisisStrategy(const TFaction* initiator, const TDiploObject& crisis, int32_t mode, bool principal,
                            std::array<int32_t, 6>& moves);
    // A new plan object for the crisis of the initiator with a drawn
    // agenda, replacing this turn's; nothing (logged) when none can be made.
    TDiploObject* GenerateCrisisAgenda(TFaction* initiator, int32_t mode);
    // Stores the given agenda (0 or less: the place holder) in this turn's
    // plan object, made when missing; nothing (logged) on failure.
    TDiploObject* FillUpCrisisAgenda(TFaction* initiator, const std::array<int32_t, 6>& moves);
    // The plan object of this turn for the initiator's crisis; plans of
    // other turns are logged and passed over.
    TDiploObject* GetCrisisPlanObject(const TFaction* initiator) const;

    // ==== Relations between factions (UFactionRelations.cpp) ==========================================
public:
    // Relationships run from RelMin (hostile) to RelMax (friendly); a pair
    // never set holds RelUnset. At or below RelHostileLevel a faction is
    // hostile, at or above RelAllyLevel allied.
    static constexpr int32_t RelUnset = -999;
    static constexpr int32_t RelMin = -100;
    static constexpr int32_t RelMax = 100;
    static constexpr int32_t RelHostileLevel = -25;
    static constexpr int32_t RelAllyLevel = 25;

    // 100 towards itself; -100 when either is the rebel ("REB") or the empty
    // ("NON") faction; under rulSimpleLoyalty -100 for another side, else
    // 100; otherwise the world's matrix cell of the two UIDs, an unset cell
    // reading 0. With check, a value outside -100..100 is logged as critical
    // and returned as it is. 0 for no faction.
    int32_t GetRelationship(const TFaction* other, bool check) const;
    // Sets the relationship towards the faction of the tag (a tag no faction
    // bears changes nothing), or adds to it when add is set; the result is
    // kept within -100..100, and setting RelUnset makes the pair unset.
    void AlterRelationship(const std::string& tag, int32_t value, bool add);
    // The same towards the faction; nothing towards itself or no faction.
    void AlterRelationship(const TFaction* other, int32_t value, bool add);

    // The predicates below follow the sides under rulSimpleLoyalty, else
    // rulDiplomacyMode: 0 every pair at war, 1 war is a negative
    // relationship. The predicates taking a UID look the faction up in the
    // faction list, logging an unknown UID as critical.
    bool IsEnemyOf(const TFaction* other) const;
    bool IsEnemyOfUID(int32_t uid) const;
    // True towards itself.
    bool IsAllyOf(const TFaction* other) const;
    bool IsAllyOfUID(int32_t uid) const;
    // IsAllyOf, but false towards itself.
    bool IsOtherAlly(const TFaction* other) const;
    bool IsNeutralTo(const TFaction* other) const;
    // The other counts as hostile for sieges and cut straits: another side,
    // always in mode 0, a relationship at or below the level in the modes
    // above 0; never towards itself.
    bool IsHostileAtLevel(const TFaction* other, int32_t level) const;
    bool IsAtWarWith(const TFaction* other) const;
    bool IsNotAtWarWith(const TFaction* other) const { return !IsAtWarWith(other); }
    bool IsMilitaryAllyOf(const TFaction* other) const;
    bool HasCBAgainst(const TFaction* other) const;
    // At war with anyone: always in mode 0; in mode 1 (and for a tribal
    // faction in the advanced modes) a negative relationship towards any
    // faction of the list, the rebel and empty factions included.
    bool IsAtWar() const;
    bool IsAtPeace() const { return !IsAtWar(); }
    // At peace, and no faction of the list holds a negative relationship
    // towards this one where either of the two is tribal.
    bool IsAtPeaceWithAll() const;
    bool IsInLimitedWar() const;
    bool IsInTotalWar() const;
    bool IsUnderThreat() const { return false; }
    bool IsAtPeaceUnthreatened() const { return IsAtPeace() && !IsUnderThreat(); }
    // May send its mobilised units home: at peace and not threatened.
    bool CanDemobilize() const { return IsAtPeaceUnthreatened(); }
    // At war, and either national morale is 50 or less (always under social
    // mode -3) or the stacks of military allies within two steps of the
    // national regions muster less than 1.25 times those of the enemies.
    bool IsLosingWar();
    bool IsAtWarUnthreatened() { return IsAtWar() && !IsLosingWar(); }
    // A declaration of war (the first "*DOW*" option) or a peace in effect
    // (the first "*PeaceIE*" option, only while a war joins the two) applied
    // at once through the game-wide list; false when already at war (or at
    // peace) or the option is missing (logged).
    bool DeclareWarTo(TFaction* other);
    bool MakePeaceWith(TFaction* other);

    // ---- Treaties in effect (UFactionTreaties.cpp) ----
    // The objects of the game-wide list between this faction and the other
    // (both directions, else from this one to the other) whose option holds
    // the attribute at the level (min) or above; true when there is any.
    bool GetTreatyAttribWith(TList<TDiploObject>& out, const TFaction* other, const std::string& tag, bool both,
                             int32_t min) const;
    // The same between this faction and every other faction.
    bool GetTreatyAttribWith(TList<TDiploObject>& out, const std::string& tag, int32_t min) const;
    bool HasTreatyAttribWith(const TFaction* other, const std::string& tag, bool both, int32_t min) const;
    // The war between the two; of several, all but the last found are
    // removed (logged). Nothing when none.
    TDiploObject* GetWarObject(const TFaction* other);
    // The objects in effect between the two, wars left out.
    int32_t CountTreatiesWith(const TFaction* other) const;
    // The other sides of the wars at the level: receivers of the wars this
    // faction sent (asSender), senders of those it received (asReceiver).
    int32_t GetWarEnemies(TList<TFaction>& out, bool asSender, bool asReceiver, int32_t min) const;
    int32_t CountWarEnemies(bool asSender, bool asReceiver, int32_t min) const;
    // A casus belli against the other from the first option holding the
    // tag, in effect from this turn for the option's duration; false when
    // one is held already or no option holds the tag (logged).
    bool GiveCBAgainst(const TFaction* other, const std::string& tag);
    // The enemy of the highest power by selector (0 land, 1 air, 2 the naval
    // copy, -1 their sum); the first on ties, nothing without enemy.
    TFaction* FindStrongestEnemy(int32_t selector) const;
    // The strongest enemy by the sum of powers, stored for every faction
    // when a game is loaded; not saved.
    TFaction* StrongestEnemy = nullptr;
    // The senders of the diplomatic supports this faction received, and the
    // other sides of its military alliances, one per object (out emptied).
    void GetDipSupporters(TList<TFaction>& out) const;
    void GetMilitaryAllies(TList<TFaction>& out) const;
    // Their land-and-air power totals summed.
    int32_t GetDipSupportersPower() const;
    int32_t GetMilitaryAlliesPower() const;
    // Ministry allocation 4: a third of faction modifier 187 while the
    // faction is in total war (stored like the others), else 0.
    int32_t GetMinistryAlloc4();

private:
    // The faction of the UID in the list, the not-found case logged.
    TFaction* RelFactionByUID(int32_t uid) const;

    // ==== Save block (UFactionBlock.cpp) ===============================================================
public:
    // Clears the list and writes the "{Faction}" block: the 60 integers, the
    // 85 text slots ("NULL" when empty), then the stacks, region records and
    // messages, their lines indented by two blanks. In a turn file written
    // for another faction only the stacks that faction may see and the
    // messages addressed to it are written. False (logged) without a list.
    bool Serialize(std::vector<std::string>* lines);
    // Reads a block written by Serialize (also an older one whose integer or
    // slot part ends early) into this faction; false, logged, when the block
    // is refused or reading fails.
    bool UnSerialize(TLineView lines);
    // The text matches the password slot: true for an empty slot; an old
    // slot without the digest prefix is compared in clear.
    bool CheckPassword(const std::string& text) const;
    // The password slot of an order file proves that its player knows the
    // password: true for an empty slot of this faction, else only when the
    // order slot holds the proof made from the password with the stored
    // digest's salt (never the stored digest itself).
    bool AcceptsOrderPassword(const std::string& orderSlot) const;

private:
    // The password slot for writing: the player faction's setting as a salted
    // digest (kept while it still matches the setting), an old clear slot
    // digested. Not saved: the text last digested.
    void RefreshPasswordSlot();
    // The password slot an order file of the player faction carries: the
    // proof of the setting under the stored digest's salt ("" without a
    // password).
    std::string OrderPasswordSlot() const;
    std::string FPasswordDigested;
    // The block integers and text slots, in block order; the UID's line is
    // read from and into uidSlot.
    std::array<int32_t*, 60> BlockIntegers(int32_t& uidSlot);
    std::array<std::string*, 85> BlockSlots();
    // Slots backed by owned objects: refreshed before writing, read back.
    void RefreshBlockSlots();
    void ReadBlockSlots();
    void ReadReplacements();

public:
    // ---- Victory-point ranks of the last load (UGameSimFile.cpp) ----
    // 1 + the number of other factions with more victory points: among the
    // factions of kind 0, and among all factions; 0 until a game is loaded.
    int32_t VPRankMajors = 0;
    int32_t VPRankAll = 0;

    // ---- State of the turn, refreshed before the rule phases (UHostUtilities.cpp) ----
    // The stocks by merchandise index as the turn began.
    TDoubleList StartTurnResources;
    // War flags of the turn: at war with anyone, at peace (the opposite),
    // losing a war (only while at war), under threat (only while at peace).
    bool AtWarFlag = false, AtPeaceFlag = false, LosingWarFlag = false, UnderThreatFlag = false;

    // ---- Structures and treaty rights lists (UFactionRights.cpp) ----
    // The faction's structure of the UID over all its region records;
    // nothing when none.
    TStructure* GetStructureByUID(int32_t uid) const;
    // This faction gives the other intelligence (itself always).
    bool GivesIntelTo(const TFaction* other) const;
    // IntelFromList and IntelToList from the other factions, in list order.
    void UpdateIntelLists();
    // PassageFromList: the other factions that give this one passage.
    void UpdatePassageList();
    // SupplyFromList: the other factions that give this one supply.
    void UpdateSupplyList();
    // The three updates above, except for a tribal faction and for one
    // neither human nor major while at peace (those keep their lists).
    void UpdateRightsLists();
    // The other is this faction, or gives it intelligence (resp. supply) by
    // the last rebuild of the lists.
    bool GetsIntelFrom(const TFaction* other) const;
    bool HasSupplyFrom(const TFaction* other) const;
    // Appends the owners of the regions around the national regions (and
    // around the records with a structure or a stack, withPresence or
    // without national region), each once, never itself, the rebels or the
    // empty faction.
    void GetNeighbourFactions(TList<TFaction>& out, bool withPresence);

    // ---- Theater commanders' modifiers (UFactionCICMods.cpp) ----
    // One record per theater whose commander-in-chief carries commander
    // abilities; not saved. Empty until the chain of command rebuilds it.
    TObjectList<TCICAbiMods> CICAbiMods;
    // The slot (0..39) of the first record of the theater key; 0 when the
    // theater has no record or the slot is outside the record.
    int32_t GetCICAbiMod(int32_t theaterKey, int32_t slot) const;

    // ---- Element costs, ruler imperialism and random leaders (UFactionElements.cpp) ----
    // The faction's copy of the model's cost: money after inflation and the
    // money modifier, build days plus and scaled by their modifiers, goods
    // scaled by theirs, each at least 0.
    void GetModelCost(const TModel& model, TAssetRec& cost) const;
    // The ruler list's imperialism.
    int32_t GetRulerImperialism() const;
    // Every leader element of the faction's stacks draws random ratings
    // (under RandomGenerals); true.
    bool RandomizeLeaders();

    // ---- One-turn modifiers (UFactionOneTurnMods.cpp) ----
    // Ends the one-turn modifiers with their turn: the modifiers text is
    // emptied and the forced-march modifier must be read anew.
    void ResetOneTurnModCache();

    // ---- Combined units and nation tags (UFactionCombi.cpp) ----
    // The tag occurs in the definition's NativeTag, resp. CoopTag (an empty
    // tag occurs in neither).
    bool IsNativeTagIn(const std::string& tag) const;
    bool IsCoopTagIn(const std::string& tag) const;
    // One of the faction's units bears the name (stored or formation name).
    bool IsCombiNameUsed(const std::string& name) const;
    // Kind 3: the first field of the large-combination names no unit bears;
    // empty when all are borne. Other kinds are logged and give nothing.
    void GetCombiUnitName(int32_t kind, std::string& name) const;
    // The allowance of combined units of kind 1..3 (0 with rulCombi off),
    // and that allowance less the units of the kind in service under a
    // leader of their nation.
    int32_t GetCombiUnitsAllowed(int32_t kind) const;
    int32_t GetCombiUnitsLeft(int32_t kind) const;

    // ---- Stack command penalty and area commanders (UFactionCommand.cpp) ----
    // ldrMaxStackCmdPenalty, two thirds of it at AI level 2, half at 3, 0 at 4.
    int32_t GetMaxStackCmdPenalty() const;
    // The faction's prevailing land commander in the area: among the GHQ
    // leaders first, else among the stacks' commanders; nothing when none.
    TSubUnit* GetAreaLandCommander(int32_t areaUID) const;

    // ---- VP-scaled costs, scorched earth and leader models (UFactionValues.cpp) ----
    // The larger of amount and round(amount x VP / 100 x 50 / 100).
    int32_t ScaleByVP(int32_t amount);
    // The five fields of the scorched-earth slot; all 0 when it holds fewer.
    void GetScorchEarthInfos(int32_t& supplyLossPercent, int32_t& pillageChance, int32_t& depotBurnChance,
                             int32_t& fortBurnChance, int32_t& villageBurnChance) const;
    // Remembers the current turn for the last technology model of the
    // unit's leader, unless that model has a turn already.
    void RegisterLeaderModel(const TUnit* unit);

    // ---- Leaderless combined units (UFactionMerges.cpp) ----
    // Every unit without a leader that holds merged units takes back the
    // unit type and name of its first merged unit and splits the merged
    // units off again while it can.
    void DissolveLeaderlessMerges();

    // ---- Obsolete models and current variants (UFactionModels.cpp) ----
    // The model's Generation is one of the '|' fields of ObsoleteModelGens
    // (exact match; never for an empty Generation).
    bool IsModelObsolete(const TModel& model) const;
    // The faction's current variant of the model: its TechUpg chain followed
    // while the model reached is obsolete for the faction and links to
    // another model (a loop or a missing link ends the walk).
    const TModel* GetCurrentModel(const TModel* model) const;

    // ---- Battle summary and balance details (UFaction.cpp) ----
    // The current battle's record, cleared for each battle of the faction.
    std::unique_ptr<TBattleSummary> BattleSummary;
    // The details of the last overall balance.
    std::unique_ptr<TBalanceDetails> BalanceDetails;

    // ---- Battle of the day (factions/UFactionCombat.cpp) ----
    // Reset by the battle engine when it prepares the summaries of a battle
    // day: the side routed, the result of the last battle (1 won, 0
    // undecided, -1 lost), the tag of the first enemy met and the national
    // morale points gathered towards the next point lost. Run-time only.
    bool Routed = false;
    int32_t BattleResult = 0;
    std::string OpponentTag;
    int32_t MoraleRemainder = 0;
    // The men the faction's elements lost to hits in battle, a running total.
    int32_t MenLostTotal = 0;
    // The national morale change of each battle the faction fought, in order.
    std::vector<int32_t> BattleMoraleChanges;
    // The round's frontage taken by the committed line and support elements,
    // and their numbers; rebuilt by every round sub-list. Run-time only.
    int32_t LineFrontage = 0, SupportFrontage = 0;
    int32_t LinesCommitted = 0, SupportsCommitted = 0;
    // The guard of the battle (reset when the battle day's summaries are
    // prepared): its state (0 not committed, 1 committed, 2 spent; a test is
    // allowed in state 0 or 3 and above), the rounds counted since it was
    // committed, the cohesion value handed to the elements while committed
    // and the percent applied to the offer weight of guard elements while
    // the state is 1. Run-time only.
    uint8_t GuardCommitState = 0;
    int32_t GuardCommitRounds = 0;
    int32_t GuardCommitValue = 0;
    int32_t GuardCommitPercent = 100;
    // Whether the faction commits its guard in the region's battle now: its
    // prevailing land commander there carries the guard ability (leader
    // appliance, kind 22), no more "*guard*" elements than its P8 fight
    // there, and the routing shares of its side and of its enemies reach
    // P0 and P1, or else P2 and P3. On commitment the rounds restart, the
    // value becomes P6 and the percent P5. Refused (logged) in state 1 or 2.
    bool CheckCommitGuard(int32_t regionUID);
    // While the guard is committed: counts the amount of rounds; the guard
    // is spent (state 2) once the rounds pass P4 or when forced, the value
    // then P7; without the commander or his ability it is spent at once,
    // the value becoming -2 times itself.
    void AdvanceGuardCommit(int32_t regionUID, int32_t amount, bool force);
    // Records in the summary the forces in the region as the battle starts:
    // own and allied stacks, then the stacks of the factions they face.
    void StoreInitialCombatInfos(int32_t regionUID);
    // An attack on the region gives each event of the attack rules whose
    // area holds the region one more allowed occurrence (only while hosting).
    void TriggerRulesOnAttack(int32_t regionUID);
    // Whether the faction's side stays in the region's battle this round
    // (factions/UFactionStance.cpp): 2 it stays, 0 it tries to retreat (no
    // power left or its retreat will won the roll), 1 automatic retreat on
    // the hits taken, 5 its side routs (Routed set). Every answer but 2
    // counts a retreat in its summary and its opponents' (battle log).
    int32_t CheckCombatStance(int32_t regionUID, int32_t round);

    // ---- Power totals recomputed (UFactionStrongests.cpp) ----
    // PowerTotals from the power of every unit of every stack by the domain
    // of its unit type (land, air, naval; another domain is logged and left
    // out); the naval total is copied into the fifth total last.
    void CalcPowerValues();

    // ---- Stack damage (UGroupBattle.cpp) ----
    // The stack absorbs the request; a destroyed stack is killed and its
    // region's commons rebuilt (flag 16). True when it was destroyed.
    bool DamageGroup(TGroup*& group, TDamageRequest& request);

    // ---- Transport usage, power usage and redeployment (UFactionTransport.cpp) ----
    // Both usages from 0 over the stacks in list order: a rail (river) move
    // whose weight is unknown (-999), or that is positive while no capacity
    // is left, is switched off; else its weight is added.
    void CalcTransportUsage();
    // The rail and river transport in use, computed when not yet known (-1).
    int32_t GetRailInUse();
    int32_t GetRiverInUse();
    // The rail (river) capacity under rulRailMove (rulRiverMove), else -1;
    // the capacity left after what is in use, 0 at least unless allowed.
    int32_t GetRailCapacity();
    int32_t GetRiverCapacity();
    int32_t GetRailCapacityLeft(bool allowNegative);
    int32_t GetRiverCapacityLeft(bool allowNegative);
    // The power share of the rail units: (modifier 219 + 100) / 100 x 5 /
    // 100, at least 0.
    float GetUnitsPowerUsePercent() const;
    // The ships' refuelling and the railways' power use of the turn under
    // rulPowerUsage and the advanced economy, scaled down for computer
    // factions; 0 otherwise.
    int32_t GetAllPowerUsage();
    // The power usage of the turn as last computed.
    int32_t PowerUsage = 0;
    // The redeployments a turn allows (the computer column for any AI
    // level but 0), and what is left of them.
    int32_t GetStratRedeployMax() const;
    int32_t GetStratRedeployLeft() const;
    // The stack may be redeployed at all under rulStratRedeploy.
    bool CanRedeployGroup(TGroup& group);
    // The unit may take part in a redeployment: never in mode 0, always in
    // mode 2; in mode 1 a lone transport-family element, a support unit of
    // one such element without leader, or a lone leader without GHQ or HQ.
    bool CanStratRedeployUnit(const TUnit& unit) const;
    // Mode 2: the stack may reach the target region by a redeployment
    // (allowed control, entry and harbour; for a human faction rail at the
    // target and a path for a test transport of the faction).
    bool StratRedeployGroup(TGroup& group, int32_t targetRegionUID);
    // Fills RedeployRegions (one per region common): land regions held at a
    // friendly control of 25 or more, and water regions without hostile
    // striking forces around, neither besieged, of which a record exists.
    void BuildRedeployRegions();
    // Whether a probe of the stack (whose first element carries the probe
    // mark) may enter the region: the supply network's stack by the
    // network's flags, any other by RedeployRegions; a table holding no
    // entry for the region is rebuilt first (logged with FullDebug).
    bool ProbeMayEnter(const TGroup* group, int32_t regionUID);
    // Regions of rail (transport level 3 or 4) whose record holds
    // structures or is a rail region of the faction.
    int32_t CountRailRegionsWithStructures() const;
    // Moves the unit (alone, in a new stack when its stack holds others) to
    // the region; with rulCohesion every element loses the percentage of
    // its maximum cohesion (kept within 1 and the maximum).
    void TransferUnitToRegion(TUnit* unit, int32_t regionUID, int32_t cohesionLoss);
    // The regions a redeployment transport may enter (not saved; empty
    // until built).
    std::vector<bool> RedeployRegions;
    // The test transport of StratRedeployGroup; nothing between tests.
    TGroup* RedeployTransport = nullptr;

    // ---- Stack browsing (UFactionGroupBrowse.cpp) ----
    // The next stack at the stack's spot (grid distance at most 1 in its
    // region record), by displayed name: the first name after the stack's,
    // else the first of all (names from "ZZZZZ" on never count), else the
    // stack itself. A stack not on the main map or without a region record
    // is logged as critical and given back.
    TGroup* GetNextGroup(TGroup* group) const;

    // ---- Sphere of influence (UFactionSOI.cpp) ----
    // The victory points the spheres of influence gave this turn (set by
    // the colonial phase; not saved).
    int32_t SOIChange = 0;
    // Rebuilds SOIValues from SOIList under rulColonialMode 2 or more (left
    // empty otherwise): the default value, then each listed area's value,
    // 0 wherever a region's best colonial status is above 4.
    void CalcSOIValues();
    // The region's sphere-of-influence value; colSOIValDefault while the
    // values are not built.
    int32_t GetSOIValue(int32_t regionIndex) const;
    // The faction's colonial influence in the region from its penetration
    // and status (0 without record, at penetration 0 or 101, or value 0 or
    // below).
    int32_t GetSOIColonialValue(int32_t regionIndex) const;
    // The regions' colonial values times colVPGainFromColCoeff / 100,
    // summed and rounded; 0 while the values are not built.
    int32_t GetColonialSOITotal() const;
    // The victory points the spheres of influence give in a turn: 0
    // without spheres, else the colonial total.
    int32_t CalcSOIPrestige() const;
    // The colonial areas whose capital's colonizer is the faction, at a
    // capital status of 1 to 4 (colonized) or 0 (penetrated).
    void GetAreasColonized(std::vector<TColonialArea*>& areas) const;
    void GetAreasPenetrated(std::vector<TColonialArea*>& areas) const;
    // The colonial areas without colony status at the capital where this
    // faction has influence and both factions' average colonial points
    // (the capital ten times) reach the minimum.
    void GetSharedInfluenceAreas(TFaction* other, std::vector<TColonialArea*>& areas, int32_t minimum);
    // The faction's records of the regions whose colonial value reaches
    // the minimum, where its penetration reaches colCPFractionKeepCol or it
    // colonizes the region's area; answers their count.
    int32_t GetColonialRegions(std::vector<TRegion*>& regions, int32_t minimum);
    // One value per region definition; empty while not built (not saved).
    std::vector<int32_t> SOIValues;

    // ---- Chain of command (UFactionChain.cpp) ----
    // Rebuilds FreeGHQs (only while ldrOutOfChainCmdCoeff is not 100); a GHQ
    // stack keeps the designation of its first GHQ unit only.
    void CalcOutOfChainCommands();
    // Every HQ stack looks up its GHQ stack again, then every GHQ stack
    // rebuilds its list of HQ stacks.
    void RelinkHQStacks();
    // FreeGHQs holds an entry of the nation tag (any entry for an empty tag).
    bool HasFreeGHQ(const std::string& nationTag) const;
    // The free entry of the nation tag whose region is nearest the region in
    // days (the first on ties); -1 when none.
    int32_t FindNearestFreeGHQ(int32_t regionUID, const std::string& nationTag) const;
    // The nearest GHQ stack with free HQ slots whose nation tag occurs in
    // the tags (any with rulCrossNationGHQ); with inRange only those whose
    // command range reaches the region. Nothing when none.
    TGroup* FindNearestHQGroup(int32_t regionUID, const std::string& nationTags, bool inRange) const;
    // The capacity for HQ stacks (headquarters) or GHQ stacks; 9999 unless
    // CommandCapacity has exactly two fields.
    int32_t GetCommandCapacity(bool headquarters) const;
    // The capacity less the units already in stacks of that level.
    int32_t GetCommandCapacityLeft(bool headquarters) const;
    // The theater commanders' ability modifiers, rebuilt.
    void RebuildCICAbiMods();

    // ---- Forced-march modifier (UFactionOneTurnMods.cpp) ----
    // The scripts' forced-march modifier for stacks of the nation tag in the
    // area (read once from the one-turn modifiers and kept); 0 when none applies.
    int32_t GetForcedMarchMod(const std::string& factionTag, int32_t areaUID);

    // ---- Objective values (UFactionObjectives.cpp) ----
    // The region's objective value, multiplied by its capital value when
    // both are not 0; 0 for a region that is no objective.
    int32_t GetObjectiveValue(int32_t regionUID) const;
    // The objective at the index (from 0): its region UID or its value; -1
    // beyond the last.
    int32_t GetObjectiveRgn(int32_t index) const;
    int32_t GetObjectiveRgnValue(int32_t index) const;
    int32_t CountObjectiveRgns() const { return Objectives.GetCount(); }
    // Sets the region's value; below 1 removes the region, and a new region
    // is added only with a value of 1 or more.
    void SetObjective(int32_t regionUID, int32_t value);
    void ClearObjectives() { Objectives.Clear(); }
    // Over the objectives whose region the other currently owns: their
    // values, or with byClass the VP classes of their values.
    int32_t SumObjectivesHeldBy(const TFaction* other, bool byClass) const;
    // The best objective city: among the objective regions, in list order,
    // whose record (created when missing) has loyalty 50 or more and a city,
    // no capital with skipCapitals and none of exclude (may be nothing), the
    // first of highest objective value + city level / 2. Nothing when none.
    TRegion* FindObjectiveCity(const TIntList* exclude, bool skipCapitals);
    // Up to count records found that way, capitals skipped, each new one
    // excluding those found before (out emptied first).
    void GetObjectiveCities(int32_t count, TList<TRegion>& out);
    // The theaters (area hierarchy 1) in which the faction owns a city
    // whose VP it holds, in area order.
    void CalcVPTheaters();
    TIntList VPTheaters;

    // ---- Victory points and the victory check (UFactionVictory.cpp) ----
    // Base VP gain: the VP of every region the faction holds; strategic
    // control count: its objective regions under strategic control. Both
    // computed once (-1: not yet), CalcBaseVP computes them anew.
    void CalcBaseVP();
    int32_t GetBaseVPGain();
    int32_t GetStratControlCount();
    // The VP gained this turn: base gain and held objectives' classes, the
    // diplomatic support under the advanced diplomacy, scaled by modifier
    // 202, the ruler's diplomacy and the AI level's bonus, and by
    // vicVPGainFromObjCoeff.
    int32_t CalcVPGain();
    // The engagement points of a turn: base gain x eptEngagementPtsStrat /
    // 100, plus the VP class of each objective under strategic control x
    // eptEngagementPtsObj.
    int32_t CalcEngagementPts();
    // 0 none, 1 won, 2 lost by morale, 3 game over and not first, 5 game
    // over and first, by the victory rule rulNationalMorale.
    int32_t CheckVictory();
    // 1 + the other factions (of kind 0 only with majorsOnly) of more VP.
    int32_t GetVPRank(bool majorsOnly);
    // The VP the victory on points asks for: max(101, VictoryThreshold) % of
    // the runner-up's VP for the leading major, of the leader's otherwise.
    int32_t GetVPTarget();
    // The score table of every faction, computed at the first request of
    // any faction of the list (total rank 0: not computed), into out.
    void GetScores(std::array<int32_t, 16>& out);
    // Total, military, structures, commerce, research, colonial,
    // population, victory, then the rank of each; not saved.
    std::array<int32_t, 16> ScoreRecord{};
    // The four end-game message records ("title|display kind|body|picture|
    // sound"), posted by the victory phase for statuses 1, 5, 2 and 3;
    // text slots 7 to 10 of the block.
    std::string WinParams, WinParamsVP, LoseParams, LoseParamsVP;

private:
    int32_t FBaseVPGain = -1, FStratControlCount = -1;
    // The score table of every faction of the list.
    void CalcScores();

public:

    // ---- Structure build test (UFactionStructures.cpp) ----
    // 0 when the faction may build the definition (the existing structure's
    // when one is given) in the region, else the reason code of the first
    // test that refuses it; full runs every test, else only those that
    // ranking and maintenance need; existingFlag: an existing structure is
    // being kept. Always 0 while the faction reads its block.
    int32_t CanBuildStructure(int32_t regionUID, TStructure* existing, const TStrucDef* def, bool full,
                              bool existingFlag);
    // The localisation key of a reason code ("strStrucCanBuild" ...;
    // "Maintain" added for a test on an existing structure).
    static std::string GetBuildReasonKey(int32_t code, bool existing);

    // ---- Structure pool and built counts (UFactionStrucPool.cpp) ----
    // The pool of the definition scaled by the family's pool modifier, the
    // rulers' administration and rulUIExtStrucPool, 0..999 (999: no limit);
    // 0 when the pool has no entry for it.
    int32_t GetStrucPool(int32_t defUID) const;
    // The same over the summed entries of every pool definition of the
    // definition's family.
    int32_t GetStrucFamilyPool(int32_t defUID) const;
    // The built structures of the definition, or with perFamily of its
    // family (0 for a definition without family); recount first rebuilds
    // both counts from every region record.
    int32_t CountBuiltStructures(int32_t defUID, bool perFamily, bool recount);
    // Both counts rebuilt: every structure of every region record adds 1
    // to its definition and to its family.
    void RecountStructures();
    // The faction may use the structure definition at all: one the game
    // knows.
    bool CanUseStrucDef(int32_t defUID) const;
    // The family pool less the family's built count, at least 0; 999 when
    // the family pool is 999; 0 with hide for a "*HideGUI*" definition.
    int32_t GetStrucFamilyPoolLeft(int32_t defUID, bool hide);
    // Built structures per definition UID and per family; kept between
    // recounts, not saved.
    std::vector<int32_t> BuiltStrucCounts, BuiltStrucFamilyCounts;

    // ---- Building: costs, creation, lists, switching, advisor (UFactionStrucBuild.cpp) ----
    // The pool less the built count, at least 0; 999 for an unlimited pool;
    // 0 with hide for a "*HideGUI*" definition.
    int32_t GetStrucPoolLeft(int32_t defUID, bool hide);
    // Adds to the pool entry (made when missing, dropped below 1).
    void ChangeStrucPool(int32_t defUID, int32_t amount);
    // Moves count pool units (-1 or at least the entry: all of it) from the
    // source to the target entry; true when at least one moved.
    bool ChangeStrucType(int32_t sourceUID, int32_t targetUID, int32_t count);
    // The cost of the definition for the faction in the region (-1: none):
    // the cost percentage (family modifier, rulers, coast, terrain; at least
    // 25), inflation on money and capital, the surcharge of production sites
    // beyond five of a family (counting the one about to be built with
    // oneMore), another's colony; the build time by its own percentage.
    void GetStrucCost(int32_t defUID, int32_t regionUID, bool oneMore, TAssetRec& cost);
    void GetStrucCostList(int32_t defUID, int32_t regionUID, TDoubleList& list, bool oneMore);
    // The cost of the upgrade to UpgradeTo1 (UpgradeTo2): the target's cost
    // less the refund share of the current cost; empty without a target.
    void GetUpgradeCostList1(int32_t defUID, TDoubleList& list);
    void GetUpgradeCostList2(int32_t defUID, TDoubleList& list);
    void GetUpgradeCostList(int32_t defUID, int32_t targetUID, TDoubleList& list);
    // The definition has an upgrade target and its generation is obsolete.
    bool IsStrucDefToUpgrade(int32_t defUID) const;
    // A new structure in the faction's record of the region (made when
    // missing); with check nothing when the full build test refuses it;
    // complete (100) it is active, and its completion effects run with
    // completeNow.
    TStructure* CreateStructure(int32_t defUID, int32_t regionUID, int32_t level, int32_t completion, bool check,
                                bool completeNow, const std::string& name);
    TStructure* FindStructureByUID(int32_t uid) const;
    // The faction's structures, region record by region record.
    void GetAllStructures(std::vector<TStructure*>& list) const;
    // Those of the SubKind (with workingOnly: active or unfinished); the count added.
    int32_t GetStructuresOfSubKind(std::vector<TStructure*>& list, int32_t subKind, bool workingOnly) const;
    void GetNotStartedStructures(std::vector<TStructure*>& list) const;
    void GetUpgradingStructures(std::vector<TStructure*>& list) const;
    // Once per entry of its output list naming the merchandise.
    void GetStructuresProducing(int32_t merc, std::vector<TStructure*>& list) const;
    // Finished production sites, depots and the others (as asked) on, or off.
    void SwitchStructures(bool production, bool depots, bool others, bool off);
    // Random switch-off of active production sites whose main output would
    // waste this turn.
    void ThrottleProductionStructures();
    // The capital regions where the definition may stand, with their worth,
    // best first.
    void RankRegionsForStruc(int32_t defUID, TDoubleList& list);
    // Production definitions of the pool worth building, with their worth,
    // best first, at most maxCount; with refresh the availability levels are
    // worked out first, else those last computed are read.
    void IdentifyProductionStrucsBuild(int32_t maxCount, TDoubleList& list, const TDoubleList* budget, bool refresh,
                                       bool aiLog);

    // ---- Regional decisions (UFactionDecisions.cpp) ----
    // Uses left of a decision (raw: without the queued ones).
    void ChangeDecisionCount(int32_t decisionUID, int32_t amount);
    int32_t GetDecisionCount(int32_t decisionUID, bool raw) const;
    // False when the decision is already queued in the region.
    bool QueueRegionDecision(int32_t regionUID, int32_t decisionUID, int32_t date);
    bool UnqueueRegionDecision(int32_t regionUID, int32_t decisionUID);
    bool UnqueueDecisionByAttribute(int32_t regionUID, const std::string& attribute);
    int32_t FindQueuedDecision(int32_t regionUID, int32_t decisionUID) const;
    int32_t GetQueuedDecisionDate(int32_t regionUID, int32_t decisionUID) const;
    void GetQueuedDecisions(int32_t regionUID, TIntList* list, int32_t kind, bool currentOnly, std::string& text) const;
    bool IsDecisionQueued(int32_t regionUID, int32_t decisionUID, bool currentOnly) const;
    bool HasQueuedDecisionWithAttribute(int32_t regionUID, const std::string& attribute, bool currentOnly,
                                        bool earlierOnly) const;
    // A region drawn among the matching queued entries; -1 when none. With
    // "*ContestStake*" and earlierOnly: where the faction played such a
    // decision in an earlier turn.
    int32_t PickQueuedRegionWithAttribute(const std::string& attribute, bool currentOnly, bool earlierOnly) const;
    // The region of entry index (decision and date out); -1, -1 and 0 past the end.
    int32_t GetQueuedDecisionAt(int32_t index, int32_t& decisionUID, int32_t& date) const;
    void GetDecisionInputCost(int32_t regionUID, int32_t decisionUID, TAssetRec& cost);
    void GetDecisionOutputGain(int32_t regionUID, int32_t decisionUID, TAssetRec& gain);
    int32_t GetDecisionRelBase(int32_t regionUID, int32_t decisionUID);
    void ApplyDecisionSpecialCost(int32_t regionUID, int32_t decisionUID);
    void ApplyDecisionSpecialGain(int32_t regionUID, int32_t decisionUID);
    // The input costs of the decisions queued at the current date.
    void GetQueuedDecisionsCost(TDoubleList& list);
    // 0 when the decision may be played (newRequest) or go on (queued), else
    // the reason code of the first failing test.
    int32_t CanPlayRegionDecision(int32_t regionUID, int32_t decisionUID, int32_t date, bool newRequest);
    // 35 when the faction's record of the region is besieged and a die of
    // 100 rolls 5 or less, else 0.
    int32_t RollBesiegedDecisionFailure(int32_t regionUID, int32_t decisionUID);

    // ---- Advanced revolts (UFactionRevolts.cpp) ----
    // Raises the revolt's units (kind 1, 5, 10, 15 or 20) around the centre
    // (-1: none); true when units could be drawn.
    bool TriggerAdvRevolt(TAdvRevolts& revolt, int32_t centreUID, int32_t kind);
    // Appends the faction's records with loyalty above 0 within the
    // distance in days of the centre, with their loyalty.
    void GetRevoltCandidateRegions(int32_t centreUID, int32_t maxDistance, TDoubleList& list);

    // ---- Passage givers (world/URegionStocks.cpp) ----
    // The other is in the list of factions giving this one passage (as the
    // last rebuild of that list left it).
    bool HasPassageFrom(const TFaction* other) const;

    // ---- National regions (UFactionNational.cpp) ----
    // NationalRgns, derived first when empty.
    TIntList& GetNationalRgns();
    // Rebuilds NationalRgns from the base list, the capital and the loyal,
    // fully penetrated regions linked to them.
    void CalcNationalRgns();
    // Every national region whose common the faction owns gains the amount
    // of contentment (with divide, RandomRound of amount / 100), kept within
    // 0 to 100; nothing for 0.
    void AddContentmentToNationalRgns(int32_t amount, bool divide);
    // Of the definition: morale lost per turn at war (its war weariness) and
    // recovery rolls per turn at war when morale is low (its resilience).
    int32_t GetWarMoraleDecay() const { return GetWarWeariness(); }
    int32_t GetLowMoraleRecovery() const { return GetNationResilience(); }

    // ---- Claimed and legit regions, capitals (UFactionCapitals.cpp) ----
    // The regions whose legit owner is this faction (as the region commons'
    // last rebuild left them).
    TIntList& GetLegitOwnedRgns() { return FLegitRegions; }
    TIntList& GetDeJureRgns() { return DeJureRgns; }
    // ClaimedRgns, derived first when empty.
    TIntList& GetClaimedRgns();
    // Rebuilds ClaimedRgns: the base and de jure regions, the regions of
    // the state people (simple loyalty) or of loyal records, the land next
    // to legit regions under extended claims; never a national region.
    void CalcClaimedRgns();
    // The regions within two steps of each national region, appended in
    // turn (a region may come more than once).
    void GetNationalSurroundings(TIntList& out);
    // Nothing when the definition allows no capital; a single-capital
    // faction's new capital replaces the old; a value below 1 removes.
    void SetCapital(int32_t regionUID, int32_t value);
    bool IsCapitalRgn(int32_t regionUID) const;
    bool HasCapitalIn(const TIntList& regions) const;
    // Up to count regions that could become a capital, best first: the
    // faction's own unbesieged regions holding a city that are not a
    // capital yet, by city level (highest first), then by UID. The count
    // found; out is emptied first.
    int32_t GetCapitalCandidates(int32_t count, TIntList& out) const;
    TStructure* GetCapitalCity(bool cityRequired, bool notBesieged) const;

    // ---- War score, wealth and peace-term costs (UFactionWarScore.cpp) ----
    // The region's worth in war score as this faction values it.
    int32_t GetRegionWarScoreWorth(int32_t regionUID, bool uncapped, bool forGain);
    // The other's worth of its first capital; 9999 without one.
    int32_t GetCapitalWarScoreWorth(TFaction* other);
    // Twice the region value of each region.
    int32_t SumRegionsWorth(const TIntList& regions) const;
    // The claimed, national and de jure regions the other legitimately owns
    // and this faction does not, with the other's worth of each.
    void GetClaimableRegions(TFaction* other, TDoubleList& out);
    // The areas of the colonial areas whose capital the other holds as a
    // colony (status 1 or 2).
    void GetColonialAreasHeldBy(const TFaction* other, TList<TArea>& out) const;
    // The nations without a current capital whose first capital the other
    // legitimately owns, then the tribes of the areas it rules (status 3).
    void GetLiberableFactions(TFaction* other, TList<TFaction>& out) const;
    // The current owner of one of the faction's region records is itself.
    bool OwnsAnyRegion() const;
    int32_t GetNationalWealth();
    // At most 80 % of the money (rounded).
    int32_t CapToMoneyShare(int32_t amount);
    // The war-score cost of paying the amount each turn for the turns.
    int32_t CalcDegressiveSum(int32_t amount, int32_t turns) const;
    int32_t CalcDemobilizationCost(int32_t first, int32_t second);

    // ---- Transport production coefficients (UFactionTransportCoeff.cpp) ----
    // The production percentage of a transport level 0..5: the faction's
    // modifier of the level when not 0, else the level's setting; 0 for
    // any other level.
    int32_t GetTransportProdCoeff(int32_t level) const;

    // ---- Research given outside the research phase (UFactionResearch.cpp) ----
    // Gives the research of the UID: a mastered item stays as it is; an
    // existing item takes the progress (added to its own with add), a
    // missing one is made from the definition with it (progress -1: the
    // definition's BasePerc), within 0..100. Outside a new scenario a new
    // item brings its mastered message, and a mastered one the
    // tech-mastered message. A mastered item then takes effect (its script
    // allowed with apply). Nothing for a UID the research database lacks.
    void GiveResearch(int32_t uid, bool add, bool apply, int32_t progress);
    // Research made known by script: GiveResearch with the progress (-1:
    // the definition's BasePerc), its script run with runScript.
    void MakeTechKnown(int32_t uid, bool add, int32_t progress, bool runScript);
    // The boost costs of the research items whose boost is asked for.
    void GetResearchCosts(TAssetRec& costs) const;

    // ---- Overall balance (UFactionBalance.cpp) ----
    // What the coming turn costs, brings in and leaves, per merchandise,
    // with the contributions asked for; fills BalanceDetails. A tribal
    // faction gets three empty lists.
    void GetOverallBalance(TDoubleList& costs, TDoubleList& income, TDoubleList& net, bool withStock,
                           bool production, bool requests, bool productionSites, bool trade);
    // The requests against the stocks, kept as OverallBalance.
    void UpdateOverallBalance();

    // ---- Game actors (UFactionActors.cpp) ----
    // Requested actors (slot 19): simple actors (unit definitions) and the
    // transport actors 5015 and 5016 hold a count, every other complex actor
    // the one-line form of a TComplexActor. The actor pool (slot 20) holds
    // the one-line form of a TActorPoolRec per option.
    static constexpr int32_t ActorRailAsset = 5015, ActorRiverAsset = 5016;
    void ChangeSimpleActorBuilt(int32_t actorUID, int32_t amount);
    int32_t GetSimpleActorBuilt(int32_t actorUID) const;
    // Merges the record into the entry of the UID and both keys: counts and
    // in-use counts add up; a total count of 0 or less removes the entry.
    void ChangeComplexActorBuilt(int32_t actorUID, const TComplexActor& actor);
    // The entry of the UID and both keys ("NULL" matches an empty key); an
    // empty record with the two keys when none.
    void GetComplexActorBuilt(int32_t actorUID, const std::string& key1, const std::string& key2,
                              TComplexActor& actor) const;
    static void ParseActorPoolRec(const std::string& text, TActorPoolRec& record);
    static void WriteActorPoolRec(const TActorPoolRec& record, std::string& text);
    // The 13 fields joined by "&", empty texts "NULL", and their reading.
    static std::string WriteComplexActor(const TComplexActor& actor);
    static void ParseComplexActor(const std::string& text, TComplexActor& actor);
    // The first pool entry of the UID (of that SubType unless "NULL"), its
    // texts trimmed; a cleared record when none.
    void GetActorPoolRec(int32_t actorUID, const std::string& subType, TActorPoolRec& record) const;
    // Replaces, removes (MaxUse 0 or less) or appends the pool entry.
    void SetActorPoolRec(int32_t actorUID, const TActorPoolRec& record);
    void GetActorPoolIndexes(int32_t actorUID, TIntList& list, bool clear) const;
    bool IsAnyActorInPool(const int32_t* actorUIDs, int32_t lastIndex) const;
    void GetFreeOptionTexts(TStringList& titles, TStringList& tools) const;
    // The first of the UIDs in effect (with the keys) sets both outputs; the
    // last one requested sets the requested output; -1 when none.
    void FindBuiltComplexActor(const int32_t* actorUIDs, int32_t lastIndex, int32_t& requestedUID,
                               int32_t& activeUID, const std::string& key1, const std::string& key2) const;
    bool CanBuildActor(int32_t actorUID, const std::string& subType, const std::string& key2) const;
    // The cost of everything requested; counts per unit class of the
    // simple actors. Bad entries are removed (one per call).
    void GetRequestedActorsCosts(std::array<int32_t, 8>& counts, TAssetRec& cost);
    int32_t GetDraftYield(int32_t param1);
    int32_t GetFinancialYield(int32_t param1, int32_t param2);
    // The same with the faction's total city levels already counted.
    int32_t GetDraftYield(int32_t param1, int32_t cityLevels);
    int32_t GetFinancialYield(int32_t param1, int32_t param2, int32_t cityLevels);
    // The total city levels of the faction's cities not out of play.
    int32_t CountOwnCityLevels() const;

    // ---- Rulers' positions and elections (UFactionRulers.cpp) ----
    int32_t GetRulerAdministration() const;
    int32_t GetRulerDiplomacy() const;
    // The holder of the position dies this turn: past the turn of his
    // AbsEndDate always, between EndDate and AbsEndDate on a roll of
    // RemChanceEndDate.
    bool ShouldReplaceRuler(int32_t position);
    // The available definition of lowest Seniority (first on ties) takes
    // the position; the outgoing holder's definition is switched off.
    void ReplaceRuler(int32_t position);
    void SetNextElection(int32_t position, int32_t turns);
    void DecElectionCounter(int32_t position);
    void ResetElectionCounter(int32_t position);
    bool IsElectionDue(int32_t position) const;
    bool IsElectionPreAdvise(int32_t position) const;
    // Elects the fittest candidate of the position.
    void HoldElection(int32_t position);
    int32_t CalcElectionFitness(int32_t rulerDefUID);
    void FillCandidates(int32_t position);
    void ClearCandidates(int32_t position);
    void ClearLastElection(int32_t position);
    void SetRulerActiveState(int32_t rulerDefUID, int32_t state);
    // No ruler holds the position (logged as an error).
    bool IsPositionEmpty(int32_t position) const;
    void AssignRulerToPosition(int32_t rulerDefUID, int32_t position);
    // The definition may take the position now: this faction's, of that
    // position, between its StartDate and AbsEndDate, active.
    bool IsRulerDefAvailable(const TRulerDef& def, int32_t position) const;
    // The override when there is one, else the definition's IsActive.
    int32_t GetRulerActiveState(const TRulerDef& def) const;

    // ---- Investment right (UFactionInvestment.cpp) ----
    // This faction may run structures in the other's territory: always in
    // its own and in that of factions of kind 2 or 3; under diplomacy mode
    // 1 when the other's relationship towards it is at least 25, in the
    // advanced modes when a treaty in effect grants it.
    bool HasInvestmentRightIn(const TFaction* other) const;

    // ---- Objective regions and blockaded production (UFactionProduction.cpp) ----
    // The region is one of the faction's objectives.
    bool IsObjectiveRgn(int32_t regionUID) const;
    // The percentage at which production runs under the commerce blockade:
    // 100 - 50 x BlockadePerc / 100, rounded (halves to even).
    int32_t GetBlockadeProdFactor() const;

    // ---- Loyalty factor, capitals and state ethnic group (UFactionLoyalty.cpp) ----
    // The percentage scaling the faction's loyalty changes in the region:
    // the factor of the region's grand area; 100 without grand area or
    // factor.
    int32_t GetLoyaltyFactor(int32_t regionUID) const;
    // The record of the capital of highest value (the first on ties) whose
    // record (created when missing) has a city (only with cityRequired) and
    // is not besieged (only with notBesieged); value := that capital value.
    // Nothing when none (value unchanged).
    TRegion* FindCapitalRgn(int32_t& value, bool cityRequired, bool notBesieged) const;
    // The same without the value.
    TRegion* GetCapitalRgn(bool cityRequired, bool notBesieged) const;
    // The definition's state ethnic group; without one the main group of the
    // capital region (0 when it has none); -1 without capital.
    int32_t GetStateEthnic() const;

    // ---- Saving into one text (UFactionBlock.cpp) ----
    void Serialize(TLineWriter& out);
    // The fields Serialize sets before it writes anything (map offsets,
    // turn, block name, password slot), with its log line.
    void RefreshBlockHead();
    // The block's head (container slots made first unless `slotsMade`), and
    // the rest of the block: its stacks, region records and events, each
    // stack made as Serialize makes it unless `prepared`.
    void WriteBlockHead(TLineWriter& out, bool slotsMade);
    void WriteBlockBody(TLineWriter& out, bool prepared);

    // ---- National peoples and main religions (UFactionPeoples.cpp) ----
    // Appends to NationalEthnics the main people of each national region,
    // each once; regions without people add nothing.
    void CollectNationalEthnics();
    // MainReligions := the main religion of each national region, each once;
    // regions without religion add nothing.
    void CalcMainReligions();
    // The religion of the largest share in the capital region (the state
    // religion); -1 without capital, 0 when the capital has none.
    int32_t GetCapitalMainReligion() const;
    int32_t GetCapitalMainGroup() const { return GetCapitalMainReligion(); }

    // ---- The AI's theaters (UFactionAITheaters.cpp) ----
    // Rebuilds Theaters for the AI turn: the theaters the faction is
    // concerned with, their region lists widened by link steps (ExtraRegions
    // their own regions), powers and ratios; every region's record made and
    // its AI values reset, its own and hostile power and local ratio. False
    // after a caught fault (logged with the step reached).
    bool AIInitTheaters();
    // The theater of Theaters whose own regions hold the region; nothing
    // when none.
    TArea* GetTheaterOfRegion(int32_t regionUID);
    // VPTheaters anew; the game's area of each gets own and hostile land
    // power (at least 1) and their ratio within 0.20..5.00.
    void UpdateVPTheaterRatios();

    // ---- Theater leader bonuses (UFactionTheaters.cpp) ----
    // The leader ability kind that lets a faction see through the fog of
    // war, and the sub-types (categories) it may apply to.
    static constexpr int32_t FoWAbilityKind = 12;
    static constexpr int32_t SubTypeCount = 7;
    // Refills TheaterLeaderBonuses (one list per theater of the game):
    // emptied, and for a human or major faction seven values per theater,
    // the value of the best leader ability of kind 12 of its best such
    // leader in the theater for each sub-type the ability's category list
    // names (every one when the list is empty), else 0.
    void CalcTheaterLeaderBonuses();
    // The theater modifier of the theater (its index among the theaters)
    // for the sub-type: the table's value, the integer minimum when absent;
    // for sub-type -1 the lowest of the seven values, at most 0.
    int32_t GetTheaterLeaderBonus(int32_t theater, int32_t subType) const;

    // ---- Replacement pool entries (UFactionRempls.cpp) ----
    // The record of the nation tag (exact, case counting) in the pool (pool
    // set) or the maximum list; nothing when none.
    TRempls* FindRempls(const std::string& nationTag, bool pool) const;
    // The slot of the tag's record (made when missing) takes the amount,
    // kept within 0..999. A slot outside 0..199 is logged as critical and
    // changes nothing.
    void ChangeRemplNumber(const std::string& nationTag, int32_t slot, int32_t amount, bool pool);
    // The non-zero slots over every nation tag.
    int32_t CountRempls(bool pool) const;
    // The n-th non-zero slot (from 0; past the end the last), tags in list
    // order and slots 0 to 199: its tag, slot and value. Nothing at all for
    // n below 0; else the outputs are cleared first and stay so when there
    // is no entry.
    void GetRemplEntry(int32_t n, std::string& nationTag, int32_t& slot, int32_t& value, bool pool) const;
    // Some nation tag of the pool (else of the maximum list) has a slot
    // other than 0.
    bool HasAnyRemplEntry(bool pool) const;

    // ---- Supply network, naval pools and supply passes (UFactionSupply.cpp) ----
    // The stack the host's supply distribution asks for path costs while it
    // runs (owned by the faction as any stack), and the regions of the
    // faction's supply network; both empty outside a run.
    TGroup* SupplyNetworkGroup = nullptr;
    std::vector<bool> SupplyNetworkRegions;
    // The decay percentage worked out for the region the decay phase is at;
    // -1 when not yet.
    int32_t SupplyDecayPerc = -1;
    // One flag per region: a record of a land region at friendly control 25
    // or more and not besieged; of a water region not besieged and with no
    // hostile stack in it or next to it.
    void BuildSupplyNetwork();
    bool IsInSupplyNetwork(int32_t regionUID) const {
        return regionUID >= 0 && size_t(regionUID) < SupplyNetworkRegions.size() &&
               SupplyNetworkRegions[size_t(regionUID)];
    }
    // This faction lets the other draw on its supply (GivesSupplyTo).
    bool CanShareSupplyWith(const TFaction* other) const { return GivesSupplyTo(other); }
    // The naval pools are the entries of the commerce region list: the free
    // transport capacity of the faction's stacks in the pool's sea region
    // (0 out of range, without a record or for a land region), plus its
    // commerce ships div 5 under rulEconomyMode 2 or more.
    int32_t GetNavalPoolCapacity(int32_t index);
    // The area of the pool's sea region; -1 without such a pool.
    int32_t GetNavalPoolArea(int32_t index) const;
    // The grand area of the n-th region of the commerce region list; -1
    // when the list has no such entry.
    int32_t GetCommerceRgnArea(int32_t n) const;
    // The unit definitions of the transport assets, fields 1 to 4 of
    // TransportAssets (rail|river|supply network|naval); -1, logged, when
    // the text has fewer than three fields (four for the naval asset).
    int32_t GetRailAssetUnitUID() const;
    int32_t GetRiverAssetUnitUID() const;
    int32_t GetSupplyNetworkUnitUID() const;
    int32_t GetNavalUnitUID() const;
    // Writes the four UIDs; a supply-network definition whose first model
    // is not of sub-type 5 is logged first.
    void SetTransportAssetsUnitDef(int32_t rail, int32_t river, int32_t supplyNetwork, int32_t naval);
    // The money and war supplies of one element of the first model of the
    // rail (river) asset's definition; 0 and 0 without one.
    void GetRailAssetCost(int32_t& money, int32_t& warSupplies) const;
    void GetRiverAssetCost(int32_t& money, int32_t& warSupplies) const;
    // The free transport capacity of the fleets in the sea zones (the water
    // regions of the commerce region list): index -1 their total over the
    // faction's records of them (kept once computed), else the pool's
    // (GetNavalPoolCapacity).
    int32_t GetSeaZoneTransport(int32_t index);
    // The faction's stacks of the kind, not fixed in place, standing in a
    // region of the list: their number; their texts ("UID name (Pow.power)")
    // added to out.
    int32_t CountGroupsInRegionList(const TIntList& regions, int32_t kind);
    void ListGroupsInRegionList(const TIntList& regions, TStringList& out, int32_t kind);
    // The guide's land power and weight and naval power and transport
    // anew from the stacks not fixed in place (land and naval power at least
    // 1); nothing for a faction without guide.
    void CalcGuidePowers();
    // The supply, ammunition and power stocks of the regions where the
    // faction holds a structure, blockaded ones (BlockState 2) left out.
    void CalcSupplyStocks();
    // The land passes of the supply distribution that rail (river)
    // transport carries, 0 to supNbIter.
    int32_t GetRailSupplyPasses();
    int32_t GetRiverSupplyPasses();
    // The name is one of GetUnitNamesInUse.
    bool IsUnitNameInUse(const std::string& name) const;

    // ---- Trade lists and trade areas (UFactionTrade.cpp) ----
    // The capital region with a city (besieged or not) found at the start of
    // the structure phase or after the block was read, and its trade area;
    // nothing when none. Not saved.
    TRegion* TradeCapitalRgn = nullptr;
    TTradeAreaInfo* HomeTradeArea = nullptr;
    // The capital region with a city and its trade area found anew.
    void FindTradeCapital();
    // Unless forced: false (logged) for an area UID without trade area,
    // false when the area cannot be reached. Then the request of the area
    // and merchandise changes by the amount (removed at 0), or a new one is
    // added for a positive change, at the price (-1: the current price).
    bool ChangeResourceBought(int32_t areaUID, int32_t merc, int32_t change, int32_t price, bool force);
    // The offer of the area and merchandise changes by the amount (at least
    // 0, with cap at most what is available there; removed at 0), or a new
    // one is added for a positive change. Always true.
    bool ChangeResourceSold(int32_t areaUID, int32_t merc, int32_t change, int32_t price, bool cap);
    // Copies of the buy requests (sell offers) of the area appended to the
    // list (emptied first with clear). With cap each offer is first held to
    // what the faction can deliver there, and an offer held to 0 removed.
    void GetBuyList(TEcoResources& list, int32_t areaUID, bool clear);
    void GetSellList(TEcoResources& list, int32_t areaUID, bool cap, bool clear, bool withIntrinsic);
    TEcoResourceInfos* FindBuyRequest(int32_t areaUID, int32_t merc) const;
    TEcoResourceInfos* FindSellOffer(int32_t areaUID, int32_t merc) const;
    TEcoResourceInfos* FindBuyRequestOf(int32_t merc, int32_t areaUID) const { return FindBuyRequest(areaUID, merc); }
    TEcoResourceInfos* FindSellOfferOf(int32_t merc, int32_t areaUID) const { return FindSellOffer(areaUID, merc); }
    // Quantities over every area.
    int32_t GetRequestedQuantity(int32_t merc) const;
    int32_t GetOfferedQuantity(int32_t merc) const;
    // The production of the turn of the merchandise in the area (-1 all).
    int32_t GetProducedInArea(int32_t merc, int32_t areaUID) const;
    // Copies of the production entries of the area, each less the offer of
    // its merchandise there (at least 0).
    void GetUnsoldProduction(TEcoResources& list, int32_t areaUID, bool clear) const;
    void FillUnsoldProduction(int32_t areaUID, bool clear);
    // The quantity of the last entry of the area and merchandise; 0 when none.
    static int32_t GetEntryQuantity(const TEcoResources& list, int32_t areaUID, int32_t merc);
    bool IsHomeTradeArea(const TArea* area) const;
    // Goods of the requests (minus those of the offers) at the percentage,
    // and against them the capital they cost (bring).
    void GetBuyListValue(TDoubleList& list, int32_t percent);
    void GetSellListValue(TDoubleList& list, int32_t percent);
    // This faction sells: the priority of every request of the list from
    // its buyer's trade attraction, premium, relationship, commerce treaty,
    // commerce ships in the area and this faction's maritime tax rate.
    void CalcBuyersPriority(TEcoResources& requests, const TTradeAreaInfo* tradeArea);
    // Removes the buy requests of areas the faction cannot reach.
    void PruneUnreachableBuyRequests();
    // The tradeable stocks into the home area's production entries (with
    // empty the stocks then set to 0); nothing without a home area.
    void AddStocksToHomeArea(bool empty);
    // The production of immaterial goods and of areas of state 2 to 4 into
    // the stocks; the list is emptied, the rest is lost.
    void ReturnProductionToStock();
    // The turn upkeep of the offers and requests.
    void CheckTradeLists(bool cap, bool refreshPrice, bool countdown);
    // The availability of the merchandise in every area that offers it,
    // largest offer first.
    void GetTradeAvails(int32_t merc, std::vector<TTradeAvail>& list, bool sumFirst);
    // The stored state of the area; -1 when none.
    int32_t GetTradeAreaState(int32_t areaUID) const;
    // The five area computations in order; false (logged) after an error.
    bool CalcAllTradeAlgorithms();
    void CalcNationalTradeAreasMembership();
    void CalcNationalTradeAreasAdjMembership();
    void CalcAllTradeAreasCollectionPoints(bool withNeighbours);
    void CalcTradeAreasWithSeaExport();
    void CalcTradeAreaStates();
    bool HasStructuresInArea(const TArea* area) const;
    // The collection-point regions (neighbour regions) of the area; nothing
    // when it has none.
    const TIntList* GetCollectionPoints(int32_t areaUID) const;
    const TIntList* GetCollectionNeighbours(int32_t areaUID) const;

    // ---- Structure production and upkeep (UFactionStrucEconomy.cpp) ----
    // The structure step of one trade area (-1: every region): worked flags
    // cleared, the stopping rules, the inputs paid in random order (capital
    // injected once when short) and the outputs added to the list.
    void CalcStructuresUpkeepAndProduction(TEcoResources& production, int32_t areaUID, bool clear);
    // The outputs of the structures that worked (all active ones with all).
    void GetStructuresProduction(TEcoResources& list, int32_t areaUID, bool all, bool clear);
    // The sum of the merchandise's quantities that the working structures
    // make (the list above, rebuilt for the call over every area): of every
    // area for areaUID -1, else of that area's entries only.
    int32_t GetStructureProductionOf(int32_t merc, int32_t areaUID);
    // The inputs of the structures that can work.
    void GetStructuresUpkeep(TDoubleList& list, int32_t areaUID);
    void GetProdSitesEconomics(TDoubleList& inputs, TDoubleList& outputs, TDoubleList& net, bool withStock);
    void GetRegionsAssetsProduction(int32_t areaUID, TAssetRec& rec);
    void GetRegionsStructuresProduction(int32_t areaUID, TAssetRec& rec);
    void GetAssetsWithRegionStocks(int32_t areaUID, TAssetRec& rec);

    // ---- Blockade (UFactionProduction.cpp) ----
    // BlockadePerc anew from the enemy fleets on the trade boxes and the
    // harbour values; 0 with rulBlockade off; 100 and more stored as 95.
    void CalcBlockadePerc();

    // ---- Taxes (UFactionTaxes.cpp) ----
    int32_t GetCensusTaxMax() const;
    int32_t GetCorporateTaxMax() const;
    int32_t GetExciseTaxMax() const;
    int32_t GetTariffTaxMax() const;
    int32_t GetIncomeTaxMax() const;
    int32_t GetMaritimeTaxMax() const;
    // The ceiling of the tax of key 0 to 5.
    int32_t GetTaxMax(int32_t key) const;
    // The level (0, 1 or 2) of the tax of key 0 to 5 at its current rate.
    int32_t GetTaxLevel(int32_t key);
    // The contentment effect per class (row) and tax (column).
    void GetTaxContentEffects(std::array<std::array<int32_t, 6>, 6>& effects);
    // Population per class (0 to 5) of the region records that pass the
    // filter, weighted by loyalty and control as asked; their sum.
    int32_t GetPopulationByClass(std::array<int32_t, 6>& classes, bool excludeNational, bool excludeNonNational,
                                 bool excludeColonial, bool byLoyalty, bool byControl);
    void GetPopulationTaxes(int32_t& censusNational, int32_t& censusColonial, int32_t& incomeNational,
                            int32_t& incomeColonial);
    int32_t GetMaritimeTax();
    // The value of the structures of friendly other factions in the owned
    // national regions, and one of them drawn as the investor.
    int32_t GetForeignInvestments(TFaction*& investor);
    // The tax accumulators of the host's tax phase: census and income of
    // fully held regions, census and income of other regions.
    std::array<int64_t, 4> TaxAccumulators{};

    // ---- Conscripts, officers, unit upkeep and fuel (UFactionUpkeep.cpp) ----
    // Under rulUnitMaintainance: conscripts and officers gained this turn
    // from the recruitment base and morale, by the war state's setting.
    int32_t GetConscriptProduction();
    int32_t GetOfficerProduction();
    // The share of the stock lost this turn, in percent.
    float GetConscriptDecayPercent();
    float GetOfficerDecayPercent();
    // Stock - round(stock x (1 - decay percent / 100)).
    int32_t GetConscriptDecay();
    int32_t GetOfficerDecay();
    // The upkeep of every element of every stack in money, materials,
    // conscripts and officers; all 0 without rulUnitMaintainance.
    void CalcUnitUpkeep(int32_t& money, int32_t& materials, int32_t& conscripts, int32_t& officers);
    // Walks the units in power order: the first cohesionShare (hitShare)
    // percent of them lose cohesionLoss cohesion (hitLoss hits) per element,
    // never below 1; the number of the last unit reached.
    int32_t ApplyUpkeepShortfall(int32_t cohesionLoss, int32_t hitLoss, int32_t cohesionShare, int32_t hitShare);
    // Naval stacks at sea or in a maritime-trade region fill every
    // element's power store.
    void RefuelFleets();
    // The political system (attribute 30) elects the ruler (0) or the
    // cabinet (1).
    bool HasElectionOf(int32_t which) const;

    // ---- Intrinsic production (UFactionIntrinsic.cpp) ----
    // The count intrinsic production is scaled by: for money and capital the
    // capital city's level (at least 5, halved for tribes), otherwise the
    // national regions (0 for computer factions of kind 2 or 3); at most 25.
    int32_t GetIntrinsicBase(bool moneyOrCapital);
    // Merchandise and amount produced intrinsically this turn under the
    // advanced economy (empty otherwise).
    void GetIntrinsicProds(TDoubleList& list);
    int32_t GetIntrinsicProd(int32_t merc);

    // ---- Population, markets and prisoners (UFactionPopulation.cpp) ----
    // Population-weighted averages over the owned regions (the owned
    // national regions only with nationalOnly), rounded; 0 without people.
    int32_t GetAvgEducationPerc(bool nationalOnly);
    int32_t GetAvgMilitancyPerc(bool nationalOnly);
    int32_t GetAvgContentmentPerc(bool nationalOnly);
    // The class's share of the population, in percent; 0 outside 0..5.
    int32_t GetAvgSocialPerc(int32_t socialClass, bool nationalOnly);
    // The plain average of the group's (religion's) share over the regions.
    int32_t GetAvgEthnicPerc(int32_t ethnicUID, bool nationalOnly);
    int32_t GetAvgReligionPerc(int32_t religionUID, bool nationalOnly);
    // The population of the region records that pass the filter, weighted
    // by loyalty and control as asked, rounded at the end.
    int32_t GetPopulationTotal(bool excludeNational, bool excludeNonNational, bool excludeColonial, bool byLoyalty,
                               bool byControl);
    // A region record the filter keeps in such a sum, and its weight (1,
    // times loyalty / 100 and control / 100 as asked).
    static bool PopulationWeight(const TRegion& record, bool excludeNational, bool excludeNonNational,
                                 bool excludeColonial, bool byLoyalty, bool byControl, double& weight);
    // National, non-national and colonial populations by their recruitment
    // percentages.
    int32_t GetRecruitBase();
    // Every owned national region's contentment changes by the amount (by
    // a random rounding of amount / 100 with randomRound).
    void ChangeNationalContentment(int32_t amount, bool randomRound);
    // Demand of the population on the national and colonial markets, under
    // the advanced social and economic rules (0 otherwise and for tribes).
    void CalcPopDemand();
    // What the population buys of the stocks (of the overall balance with
    // fromSupplyList) on both markets, in steps of at most 5.
    void CalcPopBuyAllMarkets(bool fromSupplyList);
    // The amount bought of the merchandise (-1 any) and kind (-1 any).
    int32_t GetPopPurchases(int32_t merc, int32_t kind, bool national, bool colonial) const;
    // The national purchase at which the merchandise counts as satisfied.
    int32_t GetNationalFoodsNeed(int32_t merc) const;
    int32_t GetNationalGoodsNeed(int32_t merc) const;
    int32_t GetNationalLuxuriesNeed(int32_t merc) const;
    // Contentment points, then money values, of foods, goods and luxuries
    // bought on the national market.
    void GetNationalMarketsSummary(int32_t& foodsPoints, int32_t& goodsPoints, int32_t& luxuriesPoints,
                                   int32_t& foodsValue, int32_t& goodsValue, int32_t& luxuriesValue) const;
    void GetColonialMarketsValue(int32_t& foodsValue, int32_t& goodsValue, int32_t& luxuriesValue) const;
    // Every captor tag followed by "|".
    void GetPrisonersTags(std::string& tags) const;
    // Points held for the tag; "XXX" the total.
    int32_t GetPrisoners(const std::string& tag) const;
    // Adds to the tag's points; "XXX" spreads the change over the tags in
    // proportion to their holdings.
    void ChangePrisoners(const std::string& tag, int32_t amount);
    // OtherReligions := every religion of the database that is no main one.
    void CalcOtherReligions();
    // Demand totals of the last CalcPopDemand, by kind (0 foods, 1 goods,
    // 2 luxuries): national (less the penalty part), the internal-market
    // penalty part, colonial; per-class demand of the six markets
    // (national foods, goods, luxuries, colonial foods, goods, luxuries).
    std::array<int32_t, 3> NationalDemand{}, NationalDemandPenalty{}, ColonialDemand{};
    std::array<std::array<double, 6>, 6> ClassDemand{};

    // ==== Force pool, replacements, merchandise conversion and script settings ====================
public:
    // ---- Merchandise conversion, wastage and availability (UFactionMerchandise.cpp) ----
    // Under the advanced economy, outside tutorials, for a faction that is
    // not tribal and whose capital region stands and is not besieged: a
    // share of every convertible stock (turn-start stocks with fromTurnStart)
    // turns into its target merchandise. out: -X for the source, +Y for a
    // stock target. apply changes the stocks and logs.
    void ConvertMerchandises(TDoubleList& out, bool fromTurnStart, bool apply);
    // The waste of every tradeable, material stock at 4 or more times its
    // limit: 5 % of it per limit step above 4 x the limit, into out.
    void CalcResourcesWastage(TDoubleList& out, bool fromTurnStart, bool apply, bool mainLog, bool secondLog);
    // The host's wastage: from the turn-start stocks, applied, not logged.
    void ApplyMerchandisesWastage(TDoubleList& out) { CalcResourcesWastage(out, true, true, false, false); }
    // The availability levels from the balance's costs and income per
    // merchandise (the overall balance's figures).
    void CalcResourcesLevelsFrom(const TDoubleList& costs, const TDoubleList& income, bool stockpile, bool mainLog,
                                 bool aiLog);
    // The availability levels from the overall balance of the coming turn
    // (production, production sites and requests; no trade, no stock). The
    // first argument is not read.
    void CalcResourcesLevels(int32_t unused, bool stockpile, bool mainLog, bool aiLog);
    // The stored level of the merchandise; 0 when absent.
    int32_t GetResourceLevel(int32_t merc) const;
    // (100 + modifier 224 (225) for the merchandise) x its AIStockpileCoeff
    // (AIMaintainCoeff) / 100, rounded.
    int32_t GetStockpileCoeff(int32_t merc) const;
    int32_t GetMaintainCoeff(int32_t merc) const;

    // ---- Force pool, raising and demobilisation (UFactionForcePool.cpp) ----
    // Units in service per unit type, not saved; rebuilt on request.
    std::vector<int32_t> UnitDefCounts;
    // The pool of the unit type scaled by the modifiers, the ruler and
    // rulUIExtForcePool, 0..999; 0 for a "*Mobilize*" type of a human
    // faction at peace unless ignorePeace.
    int32_t GetForcePoolSize(int32_t unitDefUID, bool ignorePeace);
    int32_t GetUnitDefCount(int32_t unitDefUID, bool recount);
    void RecountUnitDefs();
    // True while the faction's units of the type (as last counted) stay
    // below its pool: one more may be raised.
    bool HasForcePoolRoom(int32_t unitDefUID);
    // Unit type to units still available (999: unlimited), only positive
    // ones, and only types whose home area holds a region of the faction.
    void GetUnitsCurrentForcePool(TDoubleList& list, bool ignorePeace);
    void GetForcePoolUsage(int32_t& land, int32_t& naval);
    void ChangeUnitPool(int32_t unitDefUID, int32_t amount);
    void SetUnitPool(int32_t unitDefUID, int32_t value);
    void CompactForcePool();
    bool TransferPool(int32_t fromUID, int32_t toUID, int32_t amount);
    bool UpgradePoolGeneration(const std::string& generation, bool technology);
    // A unit type of the pool drawn by its base pool among those carrying
    // the attribute; nothing when none.
    TUnitDef* PickPoolUnitDef(const std::string& attribute);
    // 0 when the unit type may be raised in the region, else the code of
    // the first failing test (1 to 18).
    int32_t CanBuildUnitInRegion(int32_t regionUID, int32_t unitDefUID);
    // The faction's record of a region of the unit type's area where it may
    // be raised; nothing when none.
    TRegion* FindRaiseRegion(const TUnitDef& def);
    // A new raising unit of the type in the region (in a stack of its kind
    // there, else a new passive one).
    TUnit* RaiseUnitInRegion(int32_t regionUID, int32_t unitDefUID);
    // A new unit of the type in the stack with its elements at the start of
    // their raising (cohesion and hits 1; a lone leader as made); nothing
    // without a stack or when the unit cannot be made.
    static TUnit* CreateRaisingUnit(TGroup* stack, int32_t unitDefUID);
    int32_t Mobilize(int32_t percent, const std::string& attributes);
    // The number of units to dismiss; they are dismissed with their cost
    // given back.
    int32_t Demobilize(int32_t percent, const std::string& attributes);
    // The cost of a unit of the type (its definition UID): the models'
    // costs for the faction summed over the composition, the build days the
    // longest of theirs. Cleared for an unknown type.
    void GetUnitDefCost(int32_t unitDefUID, TAssetRec& cost) const;
    void GetUnitDefCostList(int32_t unitDefUID, TDoubleList& list) const;
    int32_t CountRaisingBuildWeight(int32_t regionUID, int32_t subKind) const;
    int32_t GetRaisingUnits(std::vector<TUnit*>& list);
    int32_t GetUnitsAwaitingPayment(std::vector<TUnit*>& list);

    // ---- Replacements (UFactionRempls.cpp) ----
    // The slot's number; 0 when absent or the slot is outside 0..199 (logged).
    int32_t GetRemplNumber(const std::string& nationTag, int32_t slot, bool pool) const;
    // The slot takes the value within 0..999 (the record made when missing).
    void SetRemplNumber(const std::string& nationTag, int32_t slot, int32_t value, bool pool);
    // MaxRempls rebuilt from the units' unit types and elements.
    void CalcMaxRempls();
    bool IsReplaceableModel(const TModel& model) const;
    // The nation tags of MaxRempls, each followed by "|".
    void GetMaxRemplNations(std::string& text) const;
    // Missing hits per nation tag (family to hits), nation tags in order of
    // first appearance, of the elements not raising whose nation tag occurs
    // in the filter.
    std::vector<std::pair<std::string, TDoubleList>> GetMissingHitsByNation(const std::string& filter) const;
    void CalcRemplCost(const std::string& nationTag, int32_t family, bool refresh, TAssetRec& cost);
    int32_t GetAreaInvestmentCost(int32_t areaUID, int32_t count, TAssetRec& cost);
    int32_t CountLandElements(bool noLeaders) const;
    int32_t CountNavalElements(bool noLeaders) const;
    int32_t CountElementsOfFamilies(const std::vector<int32_t>& families) const;
    int32_t CountElementsWithAbility(const std::string& pattern) const;
    void SetMapOffsetX(int32_t value) {
        if (MapOffsetX != value) MapOffsetX = value;
    }

    // ---- Script-facing settings and lists (UFactionScriptSets.cpp) ----
    int32_t GetAutoRaiseMax(int32_t unitDefUID) const;
    int32_t GetAutoRaiseDismiss(int32_t unitDefUID) const;
    // The number the scripts allow to raise of the unit type.
    int32_t GetAutoRaiseNb(int32_t unitDefUID) const { return GetAutoRaiseMax(unitDefUID); }
    void SetAutoRaise(int32_t unitDefUID, int32_t maximum, int32_t dismiss);
    void ChangeAutoRaise(int32_t unitDefUID, int32_t maximumChange, int32_t dismissChange);
    void SetRevoltersInfos(int32_t revolterUID, int32_t cityRaiseChance, int32_t dismissChance, int32_t convertChance);
    void GetRevoltersInfos(int32_t& revolterUID, int32_t& cityRaiseChance, int32_t& dismissChance,
                           int32_t& convertChance) const;
    // The partisan setting of the nation: its revolters' fields read as the
    // partisan unit type (-1 none), raising bonus, disband chance and
    // replacement chance (percent).
    struct TPartisanSettings {
        int32_t UnitDef = -1, RaiseBonus = 0, DisbandChance = 0, ReplacementChance = 0;
    };
    TPartisanSettings GetPartisanSettings() const {
        TPartisanSettings s;
        GetRevoltersInfos(s.UnitDef, s.RaiseBonus, s.DisbandChance, s.ReplacementChance);
        return s;
    }
    void SetUprisingInfos(int32_t cityUnit, int32_t wildUnit, int32_t otherUnit, int32_t factionDefIndex,
                          int32_t popPerUnit);
    // "NULL" as the first value clears the five fields to 0.
    void SetScorchEarthInfos(int32_t supplyLossPercent, int32_t pillageChance, int32_t depotBurnChance,
                             int32_t fortBurnChance, int32_t villageBurnChance);
    void AddObsoleteModelGen(const std::string& generation);
    void AddObsoleteStrucGen(const std::string& generation);
    bool IsObsoleteModelGen(const std::string& generation) const;
    bool IsObsoleteStrucGen(const std::string& generation) const;
    // The model reached by the upgrade links while the current one is obsolete.
    const TModel* GetLatestModel(const TModel* model) const { return GetCurrentModel(model); }
    bool CanUpgradeUnitElements(const TUnit& unit) const;
    void ChangeOneTurnMod(const std::string& modifier, const std::string& tags, int32_t areaUID, int32_t amount);
    // The faction's stacks of the kind (-1 any) within steps of the centre.
    void GetGroupsNear(std::vector<TGroup*>& list, int32_t centreUID, int32_t steps, int32_t kind, bool clear) const;
    // The region commons' stacks of the kind (-1 any) within steps of the
    // region, the region first, those of this faction only.
    void GetStacksNearRegion(std::vector<TGroup*>& list, int32_t regionUID, bool clear, int32_t kind,
                             int32_t steps) const;
    // -999 when no faction has the tag.
    int32_t GetRelationshipByTag(const std::string& tag, bool check) const;

    // ---- Explored regions, garrison table and collection centres (UFactionMapServices.cpp) ----
    // With rulExploration off, and for an index past the last region, every
    // region is explored; else the cached table built from ExploredRegions.
    bool IsRegionExplored(int32_t index);
    // The character of the index becomes "1" (resp. "0") when the text
    // holds it; the cached table is dropped in any case.
    void SetRegionExplored(int32_t index);
    void SetRegionUnexplored(int32_t index);
    // One "1" per region.
    void SetAllRegionsExplored();
    // Under rulExploration, marks in this faction's cached table what the
    // other has explored; ExploredRegions keeps its text.
    void MergeExploredRegions(TFaction& other);
    // Learns every region the other has explored, and keeps what it learnt
    // in ExploredRegions ("1" explored, "0" not, one per region) so that it
    // is saved with the faction.
    void ShareExploration(TFaction& other);
    // With the RegroupArmies option on, every stack outside a city and
    // outside a port takes the display points of its region and of its
    // destination again; nothing with the option off.
    void RegroupArmies();
    // Replaces the entry of the same area and kind, or appends one.
    void AddGarrisonsInfos(int32_t areaUID, int32_t kind, int32_t unitDef, int32_t chance);
    void ClearGarrisons() { GarrisonInfos.clear(); }
    int32_t CountGarrisonEntries() const;
    int32_t HasGarrisonInfos() const { return CountGarrisonEntries(); }
    // The first entry whose area holds the region (-1 any) and whose kind is
    // the kind (or -1 while kindRequired is clear) gives the unit type and
    // the chance; unitDef -1 (chance untouched) when none. An entry that
    // does not read is logged and skipped.
    void FindGarrison(int32_t regionUID, int32_t kind, int32_t& unitDef, int32_t& chance, bool kindRequired) const;
    void FindGarrisonInfo(int32_t regionUID, int32_t kind, bool exact, int32_t& chance, int32_t& unitDef) const {
        FindGarrison(regionUID, kind, unitDef, chance, exact);
    }
    // The name of the stacks of temporary garrisons.
    std::string GetGarrisonName() const;
    // 2 when the faction's record of the region is a collection centre, 1
    // when a neighbour is, else 0 (also without a record); kept in the record.
    int32_t GetECCStatus(int32_t regionUID);

    // ---- Leaders and the start of the turn (UFactionLeaders.cpp) ----
    // The most senior leader of the rank and nation tag able to lead in the
    // domain (0 land, 2 naval), the elements of the excluded UIDs left out;
    // the first of equal seniority; nothing when none.
    TSubUnit* FindSeniorLeader(const std::string& nationTag, int32_t rank, int32_t domain,
                               const TIntList* excluded) const;
    // The leader of the faction's units (not fixed, not GHQ units with
    // skipGHQ) that prevails over the given one and every other; nothing
    // when none prevails.
    TSubUnit* FindPrevalentLeader(TSubUnit* leader, int32_t domain, bool skipGHQ, bool headquarters) const;
    // Units of a combined kind whose type's nation is native to the faction
    // and whose merge mark is 0.
    int32_t CountNativeCombiUnits() const;
    // Every element keeps its cohesion and hits as the turn's start values.
    void StoreElementsStartValues();
    // Mixed stacks in land regions with a harbour the faction may dock at
    // put their land units ashore.
    void DisembarkMixedStacks(int32_t depth);
    // The theater commanders' modifiers rebuilt.
    void UpdateTheaterCommanders() { RebuildCICAbiMods(); }

private:
    std::vector<bool> FExploredTable; // built on the first query, dropped with each change
};

class TFactions : public TObjectList<TFaction> {
public:
    // An owner that is not a world root is logged as critical.
    explicit TFactions(TObject* owner);

    TGameSim* Owner = nullptr;

    TFaction* GetFaction(int32_t index) const { return Get(index); }
    // The first faction of the UID; nothing when none, logged as critical
    // when report is set. Asked for by nearly every value of a stack or an
    // element: answered from an index of the UIDs, rebuilt when the list or
    // any faction's UID changed since it was made.
    TFaction* GetFactionByUID(int32_t uid, bool report) const {
        if (FUIDIndex.Changes != TFactionUID::Changes || FUIDIndex.Slots.empty()) [[unlikely]]
            IndexUIDs();
        const TUIDSlot& slot = FUIDIndex.Slots[uint32_t(uid) & FUIDIndex.Mask];
        if (slot.UID == uid && slot.Position >= 0) [[likely]]
            return FItems[size_t(slot.Position)].get();
        return FindUnindexed(uid, slot.Position < 0, report);
    }

    // The list changes of the owning list, each of which drops the index of
    // the UIDs.
    int32_t Add(std::unique_ptr<TFaction> faction) {
        FUIDIndex.Drop();
        return TObjectList<TFaction>::Add(std::move(faction));
    }
    void Insert(int32_t index, std::unique_ptr<TFaction> faction) {
        FUIDIndex.Drop();
        TObjectList<TFaction>::Insert(index, std::move(faction));
    }
    void Delete(int32_t index) {
        FUIDIndex.Drop();
        TObjectList<TFaction>::Delete(index);
    }
    std::unique_ptr<TFaction> Extract(int32_t index) {
        FUIDIndex.Drop();
        return TObjectList<TFaction>::Extract(index);
    }
    void Exchange(int32_t a, int32_t b) {
        FUIDIndex.Drop();
        TObjectList<TFaction>::Exchange(a, b);
    }
    template <typename Compare> void Sort(Compare compare) {
        FUIDIndex.Drop();
        TObjectList<TFaction>::Sort(compare);
    }
    void Clear() override {
        FUIDIndex.Drop();
        TObjectList<TFaction>::Clear();
    }
    // The first faction whose definition's tag is the tag (case counts);
    // nothing when none, logged as critical when report is set.
    TFaction* GetFactionByFactionTag(const std::string& tag, bool report) const;
    // The first faction made from the definition; nothing when none.
    TFaction* GetFactionByDef(const TFactionDef* def) const;
    // The first stack of the UID over all factions; nothing when none.
    TGroup* GetGroupByUID(int32_t uid) const;
    // The faction of the popDefaultTagLoyalty tag, else "SLV", else "NON",
    // else "REB"; nothing when none.
    TFaction* GetRebelFaction() const;

    // The factions by kind: 1, 2, 3 (tribal) and every other kind; refilled
    // by the world root after a game is loaded.
    std::vector<TFaction*> KindLists[4];
    // Clears the kind lists and sorts every faction into its list.
    void RefillKindLists();
    // The tradeable merchandise of the smallest positive stock total over
    // the factions that are not tribal (ties: the smaller index); -1 when
    // there is none.
    int32_t GetScarcestMerchandise() const;

    // ---- Power totals (UFactionPowers.cpp) ----
    // Every faction, in list order, reads its saved power totals back.
    void RestorePowerTotals();
    // Appends (faction index, strength) for the factions other than the
    // reference one that pass the relation (1 ally, 2 neutral, 3 enemy of
    // it, any other value every faction), leaving out "NON", "REB" and
    // indexes already listed, until maxCount were added; then sorts the list
    // by strength, highest first (ties: higher index first). The strength is
    // the land (domain 0), air (1) or naval (2) total or their sum (-1); any
    // other domain is logged and counts 0.
    void FindStrongests(TDoubleList& list, int32_t relation, int32_t maxCount, int32_t domain,
                        const TFaction* faction, bool clear) const;

private:
    // One slot of the index: the UID and the position of the first faction
    // of that UID, among the UIDs that fall on the slot the first one only;
    // position -1 when no faction's UID falls on the slot.
    struct TUIDSlot {
        int32_t UID = 0;
        int32_t Position = -1;
    };
    // The index of the UIDs, as of TFactionUID::Changes and the list as it
    // was; empty when it must be made again. Copies and moves of the list
    // start without one.
    struct TUIDIndex {
        std::vector<TUIDSlot> Slots;
        uint32_t Mask = 0;
        uint32_t Changes = 0;
        TUIDIndex() = default;
        TUIDIndex(const TUIDIndex&) noexcept {}
        TUIDIndex& operator=(const TUIDIndex&) noexcept {
            Drop();
            return *this;
        }
        void Drop() { Slots.clear(); }
    };
    mutable TUIDIndex FUIDIndex;

    // Makes the index of the UIDs for the list as it is.
    void IndexUIDs() const;
    // The walk over the list for a UID the index does not answer: known to
    // be absent when its slot is empty.
    TFaction* FindUnindexed(int32_t uid, bool absent, bool report) const;
};
