// The region common: the state of one region that all factions share.
//
// One record exists per region definition, held by the region commons at the
// index of its UID: stocks and productions, development, common loyalty,
// victory points, transport level, population and its make-up, and the
// dynamic graphics that scripts and structure building place on the map.
//
// The game text holds one "{GlobalRegionData}" block per record, twenty
// lines by position:
//   {GlobalRegionData}
//   UID= Development= Forage= Loyalty= VP= BlockState= TransportLvl=
//   SupplyStock= AmmoStock= PowerStock= SupplyProd= AmmoProd= PowerProd=
//   MoneyProd= WSUProd= ConsProd= CityStyle=      (one key a line, decimal)
//   DynGraphics=<the dynamic graphic entries as one text>
//   {/GlobalRegionData}
// Everything else is rebuilt each turn or is a working value of another
// subsystem.
//
// The region commons (TRegionCmns) hold one record per region definition at
// the index of its UID. Besides the saved values each record carries lists
// rebuilt from the factions' own region records: every faction's stacks and
// structures in the region, one presence record (TRegionInfos) per faction
// with a record there, the owner, the border records and the lane traffic.
// A faction's record is fetched for a rebuild with creation when the faction
// is the player's or an ordinary (kind 0) full faction, else only when it
// exists.
//
// Dynamic graphic entry: twelve '|'-separated fields: image | alternative
// (weather) image | terrain UID (-1 any) | X | Y | tooltip | layer | "PH1" to
// "PH5". In the block the entries stand from the last to the first, each
// followed by the section sign 0xA7; "NULL" when there is none. So writing
// and reading a block reverses their order.
#pragma once

#include "core/ULineView.h"
#include "core/UGameRecords.h"
#include "core/UGlobClasses.h"
#include "forces/UGroup.h"
#include "world/UStructures.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TFaction;
class TLineWriter;
class TFactions;
class TGameSim;
class TRegion;
class TRegionCmn;
class TRegionCmns;
class TRegionDef;
class TArea;

// One faction's presence in a region common, rebuilt with the commons; the
// same record serves for the borders of a region.
class TRegionInfos : public TObject {
public:
    explicit TRegionInfos(TRegionCmn* common) : Common(common) {}

    int32_t LandDetection = -1;  // -1: not yet computed
    int32_t NavalDetection = -1; // -1: not yet computed
    int32_t SupplyUnits = -1;    // -1: not yet computed
    TRegionCmn* Common;
    int32_t RegionUID = -1; // for a border record: the region owning it
    TFaction* Faction = nullptr;
    int32_t Control = 0;
    int32_t Loyalty = 0;
    // Border records: 0 none drawn, 1 coast or land-water edge, 2 both sides
    // of one owner, 3 different owners.
    uint8_t BorderKind = 0;
    int32_t ColonialPenetration = 0;
    int32_t ColonialStatus = -1;
    uint8_t HasQueuedDecision = 0;

    // ---- Supply-using units (URegionSupplyUnits.cpp) ----
    // The common's count of the faction's supply-using units, kept until
    // the record is rebuilt.
    int32_t GetSupplyUnitsCount();

    // ---- Detection caches (URegionDetection.cpp) ----
    // The faction's land (naval) detection in the region with the factions
    // sharing their view, from its record (created when missing); kept
    // until the record is rebuilt.
    int32_t GetLandDetection();
    int32_t GetNavalDetection();
};

// One faction's part in the battle of a region on the last day it was
// fought: its UID, a value the battle phase leaves 0 and its battle summary
// as text.
struct TBattleItem {
    int32_t FactionUID = -1;
    int32_t Value = 0;
    std::string Summary;
};

class TRegionCmn : public TUIDObject {
public:
    // UID; the development level of civDefaultLevel; Loyalty -1; then Init.
    TRegionCmn(int32_t uid, TRegionCmns* commons);
    ~TRegionCmn() override;
    TRegionCmn(const TRegionCmn&) = delete;
    TRegionCmn& operator=(const TRegionCmn&) = delete;

    // Name from the region definition, the owner container, the working
    // lists emptied and the two caches -1.
    void Init(TRegionCmns* commons);

    // The region definition of the UID; nothing when the program has no
    // region definitions (an unknown UID is logged by the map).
    TRegionDef* GetDef() const;
    // The first stack of that UID and faction among Groups; nothing when
    // none, and nothing (logged) when the first stack of that UID belongs to
    // another faction.
    TGroup* GetGroupByUID(int32_t factionUID, int32_t groupUID) const;

    // ---- Rebuilds -------------------------------------------------------------------
    // With flag 4 or 16: the lists, the presence records and the owner
    // rebuilt from the factions' records; then, whatever the flags, the
    // dynamic graphics. Nothing while the commons' updates are suspended.
    // Always true.
    bool Update(int32_t flags);
    // Update, telling whether it ran to its end: false after a caught fault
    // (logged).
    bool Rebuild(int32_t flags);
    // The owner of the last exclusive structure, else the faction of the
    // highest positive Control (the earlier on ties), else none.
    void CalcOwner();
    // The border records, one per adjacency entry of the definition; kept
    // as they are without force when there are some. False after a rebuild.
    bool CalcBorders(bool force);

    // Writes the block into the list (emptied first); false, logged as
    // critical, when there is no list.
    bool Serialize(std::vector<std::string>* lines) const;
    // Writes the block's lines.
    void Serialize(TLineWriter& out) const;
    // Reads a block, from its opening to its closing tag. False, with a
    // logged message, for no list, too few lines or a wrong tag; nothing of
    // the record changes then.
    bool UnSerialize(TLineView lines);

    // ---- Stocks and productions --------------------------------------------------
    // The protected values never go below 0: a negative value stores 0.
    int32_t GetSupplyStock() const { return FSupplyStock; }
    int32_t GetAmmoStock() const { return FAmmoStock; }
    int32_t GetPowerStock() const { return FPowerStock; }
    int32_t GetMoneyProd() const { return FMoneyProd; }
    int32_t GetWSUProd() const { return FWSUProd; }
    int32_t GetConsProd() const { return FConsProd; }
    void SetSupplyStock(int32_t value);
    void SetAmmoStock(int32_t value);
    void SetPowerStock(int32_t value);
    void SetMoneyProd(int32_t value);
    void SetWSUProd(int32_t value);
    void SetConsProd(int32_t value);

    // ---- Loyalty and development ---------------------------------------------------
    // The stored loyalty clamped to -1..100 (written back).
    int32_t GetLoyalty();
    // The loyalty as held, not brought into its range as GetLoyalty does.
    int32_t GetLoyaltyValue() const { return FLoyalty; }
    void SetLoyalty(int32_t value);
    // The stored level, lowered to 3 when above (written back).
    int32_t GetDevelopmentLevel();
    // Asks the memory for what the step cost of a move into the region
    // reads of its common (BlockState and the development level), ahead of
    // the step.
    void PrefetchStepReads() const {
        __builtin_prefetch(&BlockState);
        __builtin_prefetch(&FDevelopmentLevel);
    }
    // The level clamped to 0..3; Development 10, 35, 60 or 80 to match.
    void SetDevelopmentLevel(int32_t level);
    int32_t GetDevelopment() const { return FDevelopment; }
    // A value other than the current one: Development := value clamped to
    // 0..100 and the level := Development div 25 (4 at 100, reported as 3).
    void SetDevelopment(int32_t value);
    // Movement speed percentage by development level under
    // rulRgnDevMoveSpeed; 100 without it.
    int32_t GetDevMoveSpeed();

    // ---- Dynamic graphics ---------------------------------------------------------
    // Appends the entry unless the very same text is there already.
    void AddDynGraphic(const std::string& image, const std::string& altImage, int32_t terrainUID, int32_t x,
                       int32_t y, const std::string& tooltip, int32_t layer);
    // Deletes every entry holding the text anywhere (case counts).
    void RemoveDynGraphic(const std::string& text);
    // The entries as the block holds them.
    std::string GetDynGraphicsText() const;
    // Replaces the entries by those of such a text; pieces that have not
    // exactly twelve fields are dropped. "NULL" leaves no entries and the
    // arrays as they are.
    void SetDynGraphicsText(const std::string& text);
    // Refills the seven arrays from the entries, resolving the placement
    // codes of X and Y against the region definition, and widens the
    // definition's display bounds to hold each picture.
    void RebuildDynGraphics();

    // ---- Fields ----------------------------------------------------------------------
    TRegionCmns* Commons = nullptr;
    TFaction* Owner = nullptr; // rebuilt by the region commons

    int32_t SupplyProd = 0, AmmoProd = 0, PowerProd = 0;

    std::string CityName; // given by the host's city dynamics; not saved
    // The legitimate owner, set by the legit-owner operations; not saved.
    int32_t LegitOwnerUID = 0;
    TFaction* LegitOwner = nullptr;

    int32_t Population = 0;
    int32_t Serviles = 0, Peasants = 0, Workers = 0, MiddleClass = 0, UpperClass = 0, Aristocrats = 0;
    int32_t Education = 0, Militancy = 0, Contentment = 0;
    int32_t PopBehavior = 0;

    std::array<int32_t, 12> SupplyFlow{}; // the host's supply distribution; not saved

    // Lists rebuilt by the region commons; the stacks and structures are
    // owned elsewhere.
    TListGroups Groups;
    TStructures Structures;
    TObjectList<TRegionInfos> Presence; // one per faction with a record here, in faction order
    TObjectList<TRegionInfos> Borders;  // one per adjacency entry of the definition
    TSupplyInfos SupplyInfos;           // the host's supply distribution

    // Working values of the front-end export and the region overlay.
    int32_t ExportMark = 0;
    std::array<int32_t, 3> DisplayValues{};
    uint8_t SupplyMark = 0, ResupplyMark = 0;
    int32_t FogCache = -1, FogCache2 = -1; // -1: not computed

    TIntList LanesFrom, LanesTo;

    // What the map view draws of the region beyond its picture (run-time,
    // not saved): its fogged look (1 or 2, 0 none), its sprites, its
    // overlay and its two railway lists (indices of lines of the map's
    // lane points: the first drawn where the map marks the line built,
    // every line with DebugShowAllLanes; the second where built).
    struct TRegionSprite {
        std::string Name;
        std::string Picture;
        std::string WinterPicture;
        int32_t OffsetX = 0, OffsetY = 0;
        int32_t Layer = 0;
    };
    int32_t VisibilityState = 0;
    std::vector<TRegionSprite> Sprites;
    int32_t OverlayKind = 0; // 0 none, 1 one picture, 2 two pictures
    uint32_t OverlayColor = 0;
    std::string OverlayPicture = "NothingBitmap.bmp";
    uint32_t OverlayColor2 = 0;
    std::string OverlayPicture2 = "NothingBitmap.bmp";
    TIntList Railways, Railways2;
    int32_t LaneTraffic = 0, LanePairTraffic = 0;

    int32_t Forage = 0; // 1 when the region has been pillaged
    // Set when a besieged stack died for lack of supply; the siege clears it.
    uint8_t SiegeEnded = 0;
    // Set when the besieged of the region surrendered this turn; the siege
    // clears it at the start of each region's turn.
    bool GarrisonLost = false;
    // The host's supply distribution, per run: the recipients of this
    // source are listed, and their summed weights per supply kind.
    bool SupplyListBuilt = false;
    std::array<int32_t, 3> SupplyTotals{};
    int32_t VP = 0;
    int32_t BlockState = 0; // 0 in play, 2 out of play (always for definitions of Kind 1)
    int32_t TransportLvl = 0;
    uint8_t DistributionMark = 0;
    std::array<int32_t, 3> DistributionValues{};
    int32_t CityStyle = 0;

    TDoubleList Religions, Ethnics;                        // UID to share in percent
    TDoubleList HiddenResources, DiscoveredResources;     // resource key to amount
    std::array<int32_t, 3> PopCheckValues{}; // the host's militancy, contentment and education checks
    // What the host's last militancy, contentment and education checks
    // changed, by cause, for display; each check clears its own fields
    // before it runs. Not saved.
    struct TPopChanges {
        int32_t MilitancyByClass = 0, MilitancyByPolice = 0, ContentmentByPolice = 0;
        int32_t ContentmentByClass = 0, ContentmentByMilitancy = 0, ContentmentByReligion = 0,
                ContentmentByEthnic = 0;
        int32_t Education = 0;
    } PopChanges;

    TStringList DynGraphicEntries; // compared case-sensitively
    std::vector<std::string> DynGraphicNames, DynGraphicAltNames, DynGraphicTooltips;
    std::vector<int32_t> DynGraphicTerrains, DynGraphicX, DynGraphicY, DynGraphicLayers;

    std::vector<TFaction*> AirFactions; // rebuilt by the air module
    std::vector<TBattleItem> BattleItems; // rebuilt by the host's battle phase; not saved

    // ---- Supply-using units (URegionSupplyUnits.cpp) ----
    // The units of the faction's stacks here that use general supply.
    int32_t CountSupplyUsingUnits(int32_t factionUID) const;

    // ---- Population, classes and attitudes (URegionPopulation.cpp) ----
    // Under rulSocialMode above 1 Population becomes the sum of the six
    // classes first; the population.
    int32_t GetPopulation();
    int32_t GetPopulationValue() const { return Population; }
    void SetPopulation(int32_t value);
    // Under rulSocialMode above 1 the six classes become 0; Population 0.
    void ClearPopulation();
    // One class := the value, 0 when negative.
    void SetPopServiles(int32_t value);
    void SetPopPeasants(int32_t value);
    void SetPopWorkers(int32_t value);
    void SetPopMiddleClass(int32_t value);
    void SetPopUpperClass(int32_t value);
    void SetPopAristocrats(int32_t value);
    // A class in percent of GetPopulation, rounded (halves to even); 0 for
    // no population.
    int32_t GetServilesShare();
    int32_t GetPeasantsShare();
    int32_t GetWorkersShare();
    int32_t GetMiddleClassShare();
    int32_t GetUpperClassShare();
    int32_t GetAristocratsShare();
    // A value other than the current one is stored clamped to 0..100.
    void SetEducation(int32_t value);
    void SetMilitancy(int32_t value);
    void SetContentment(int32_t value);
    // The classes change by the amount over all six classes; then the
    // people's and the religion's share (each unless -1) grow by the
    // amount's part of the new population.
    void AddPopulation(int32_t amount, int32_t ethnicUID, int32_t religionUID);
    // Changes the flagged classes by the amount: one flagged class takes it
    // whole (a class that would go negative stops at 0: false); otherwise
    // people are added or taken one by one, each flagged class by a
    // percentage roll against its share, for at most max(10 x amount,
    // population + 1) rounds. True when the whole amount was placed.
    bool ChangePopulation(int32_t amount, bool aristocrats, bool upperClass, bool middleClass, bool workers,
                          bool peasants, bool serviles);
    // The attitude grows by the random rounding of the sum of coefficient x
    // class share, divided by 10000 with fine, else by 100.
    void ChgMilitancyByClass(int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                             int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine);
    void ChgContentmentByClass(int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                               int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine);
    void ChgEducationByClass(int32_t aristocratsCoef, int32_t upperClassCoef, int32_t middleClassCoef,
                             int32_t workersCoef, int32_t peasantsCoef, int32_t servilesCoef, bool fine);
    // Contentment, education and militancy change by their percentage
    // weighted by the people's (religion's) share; nothing when it has none.
    void ChgPopDataByEthnic(int32_t ethnicUID, int32_t contentmentChg, int32_t educationChg,
                            int32_t militancyChg);
    void ChgPopDataByReligion(int32_t religionUID, int32_t contentmentChg, int32_t educationChg,
                              int32_t militancyChg);
    // The classes weighted 90, 100, 90, 90, 0 and 25 percent (serviles to
    // aristocrats), rounded.
    int32_t GetWeightedPopulation() const;
    int32_t GetPopulationRest();
    // One class's needs summed over the region's structures of every owner.
    int32_t GetPeasantsNeeds() const;
    int32_t GetWorkersNeeds() const;
    int32_t GetMiddleClassNeeds() const;
    // The upper class the region can hold, from the middle-class needs, the
    // city level (weighted for a capital objective) and the harbour level.
    int32_t CalcUpperClassLimit(bool isObjective) const;
    // The "{RegionPopulation}" block written after the record's own block:
    // population, classes, attitudes, peoples, religions and resources.
    bool SerializePopulation(std::vector<std::string>* lines) const;
    void SerializePopulation(TLineWriter& out) const;
    // Reads such a block (tags and line count checked as for the record's
    // block, nothing changed on a fault).
    bool UnSerializePopulation(TLineView lines);

    // ---- Main structure (URegionCmnStructures.cpp) ----
    // No exclusive structure other than a harbour and none of SubKind 1 or 2
    // stands in the region.
    bool IsWithoutMainStructure() const;

    // ---- Staffing (world/UStructureEconomy.cpp) ----
    // The seven staffing figures of TStructure::CalcStaffing summed over the
    // region's structures, in the same order.
    void SumStaffing(int32_t& vP, int32_t& vW, int32_t& sP, int32_t& wP, int32_t& sW, int32_t& pW,
                     int32_t& sM) const;

private:
    int32_t FSupplyStock = 0, FAmmoStock = 0, FPowerStock = 0;
    int32_t FMoneyProd = 0, FWSUProd = 0, FConsProd = 0;
    int32_t FLoyalty = -1;
    int32_t FDevelopmentLevel = 0;
    int32_t FDevelopment = 0;
};

class TRegionCmns : public TObjectList<TRegionCmn> {
public:
    // One record per region definition of the program, each at the index of
    // its UID (a difference is logged); the faction list of the world root.
    explicit TRegionCmns(TGameSim* gameSim);

    TFactions* Factions;
    TGameSim* GameSim;
    // While set, the rebuilds and the per-region updates do nothing.
    bool UpdatesSuspended = false;
    // How many times a region's owner has changed: step costs read the
    // owner of the region entered, and the step costs kept for the units'
    // profiles are dropped when this moves.
    uint64_t OwnerChanges = 0;

    // Appends and sorts by UID; the index it was appended at.
    int32_t Add(std::unique_ptr<TRegionCmn> common);
    // The record at the index (= region UID); nothing outside the container.
    TRegionCmn* Get(int32_t index) const {
        return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
    }
    // Get, and with FullDebug a record whose UID is not the index is logged:
    // nothing.
    TRegionCmn* Fetch(int32_t regionUID) const;
    // Whether Fetch of the region writes nothing to the log.
    bool FetchIsQuiet(int32_t regionUID) const;
    // The UID of a "{GlobalRegionData}" block (its second line); a value
    // naming no region is logged and gives -1, so that the block is skipped.
    int32_t GetUIDFromSerializedRegion(TLineView lines) const;
    // The region's record updated (TRegionCmn::Update); a missing one is logged.
    void Update(int32_t regionUID, int32_t flags);
    // Update of each region of the list in turn, with what that leaves in the
    // world and the log; but a region updated earlier in the list without a
    // caught fault is not updated again: its update reads only its own record,
    // its factions' records there and their stacks, which other regions'
    // updates leave as they are (its other lines, a stack's kind or a missing
    // picture, are logged once only). A logged look-up comes at each place.
    void UpdateOnce(const std::vector<int32_t>& regionUIDs, int32_t flags);
    // The stack leaves the region's list of stacks at once while the updates
    // are suspended (an update would rebuild the list without it): a stack
    // freed meanwhile must not be read through the list until the rebuild.
    void DropSuspendedGroup(int32_t regionUID, const TGroup* group);
    // The full turn rebuild of every region; false after a caught fault.
    bool BaseUpdates();
    // Every region's lists of the factions' stacks, structures and presence
    // emptied: before a faction's records are read anew over the ones the
    // lists refer to. BaseUpdates fills them again.
    void DropFactionReferences();
    // The lane traffic of every region from the map's lanes; false after a
    // caught fault.
    bool ZulLanesUpdates();
    void ClearExportMarks();
    void ClearSupplyMarks();

    // The faction's presence record in the region; nothing when none.
    TRegionInfos* GetRegionInfos(int32_t regionUID, const TFaction* faction) const;
    // The distinct factions of the region's presence records, in order.
    void GetPresentFactions(int32_t regionUID, std::vector<TFaction*>& list) const;
    // One line per region holding stocks: UID, name, main structure and its
    // owner's tag, and the three stocks.
    void GetStocksReport(std::vector<std::string>& lines) const;
    // The list emptied, then one line per region holding stock: UID, " ",
    // name, " (", its exclusive structure's name, " - ", the owner's name,
    // "): ", supply, " / ", ammunition, " / ", power.
    void DumpStocks(std::vector<std::string>& lines) const;
    // The stacks of all factions of that kind (-1 any) in every region within
    // depth link steps of the region, the region first, appended to the list
    // (emptied first with clear).
    void GetGroupsAround(std::vector<TGroup*>& list, int32_t regionUID, bool clear, int32_t kind,
                         int32_t depth) const;
    void GetStacksNearRegion(std::vector<TGroup*>& list, int32_t regionUID, bool clear, int32_t kind,
                             int32_t steps) const {
        GetGroupsAround(list, regionUID, clear, kind, steps);
    }

    // ---- Structures of a region ------------------------------------------------------
    TStructure* GetCity(int32_t regionUID) const;
    TStructure* GetFort(int32_t regionUID) const;
    TStructure* GetDepot(int32_t regionUID) const;
    TStructure* GetHarbor(int32_t regionUID) const;
    int32_t GetCityLevel(int32_t regionUID) const;
    int32_t GetFortLevel(int32_t regionUID) const;
    int32_t GetDepotLevel(int32_t regionUID) const;
    int32_t GetHarborLevel(int32_t regionUID) const;
    // The owner of the last exclusive structure; nothing when none.
    TFaction* GetStructureOwner(int32_t regionUID) const;
    // The main structure of the structure owner's record of the region
    // (created when missing); nothing without a structure owner.
    TStructure* GetMainStructure(int32_t regionUID) const;
    bool HasCityScape(int32_t regionUID) const;

    // ---- Control ----------------------------------------------------------------------
    // The owner set by the last rebuild.
    TFaction* GetController(int32_t regionUID) const;
    // The faction of the highest Control above 0 among the presence records,
    // the first on ties; nothing when none.
    TFaction* GetDominantFaction(int32_t regionUID) const;
    // Every region's legit owner from its legit owner UID; a UID of no
    // faction becomes -1. Each faction's list of legitimately owned regions
    // is rebuilt with it.
    void UpdateLegitOwners();

    // The faction's record of the region by the rebuild's fetch rule.
    TRegion* FetchForRebuild(TFaction* faction, int32_t regionUID) const;

    // ---- Hostile stacks (URegionQueries.cpp) -------------------------------------------------
    // Two stacks of factions hostile to each other (either way) stand in the
    // region: one not passive, the other passive too unless ignorePassive;
    // stacks of lone leaders alone do not count.
    bool HasHostileGroups(int32_t regionUID, bool ignorePassive) const;

    // Structure, colonial, harbour and presence queries (URegionCmnQueries.cpp)
    // A structure of the region whose definition's attributes hold the name.
    bool HasStructureWithAttribute(int32_t regionUID, const std::string& name) const;
    // The same answer; quiet tells whether asking it wrote nothing to the log
    // (each structure's definition looked up in range).
    bool HasStructureWithAttribute(int32_t regionUID, const std::string& name, bool& quiet) const;
    // The presence record of highest colonial status (higher penetration on
    // equal status) above the starting -1/-1; nothing when none.
    TFaction* GetMainColonizer(int32_t regionUID) const;
    // The faction other than the given one with the highest colonial
    // penetration among the region's presence records (the first on
    // equal penetration); nothing when none.
    TFaction* GetTopRivalColonizer(int32_t regionUID, const TFaction* faction) const;
    // Without colonial mode the controller; else the main colonizer unless
    // its own record gives it a colonial status of 4 or less.
    TFaction* GetColonialOwner(int32_t regionUID) const;
    // A colonial mode is in play, the region is land and nobody owns it as
    // a colony.
    bool IsColonialRegion(int32_t regionUID) const;
    // The region's harbour when the faction may dock there: its own, or one
    // whose owner gives it passage or supply; nothing for a water region or
    // a missing common (logged as critical).
    TStructure* GetDockableHarbor(const TFaction* faction, int32_t regionUID) const;
    // Units (or with countElements their elements) of the stacks of that
    // exact kind whose faction is hostile to the faction of the UID, passing
    // the filter mask: 1 no passive stacks, 2 offensive stacks only, 4 none
    // in a city, 8 none outside, 16 no lone leaders (pure leaders), 32 no
    // support-only units (support elements), 64 no supply-type units
    // (elements of families 72 and 95), 128 only units whose unit type has
    // no Pillage above 0 and that may capture, 256 units with a combat
    // element (no support elements). A missing common is logged as
    // critical: 0.
    int32_t GetEnemyGroupsNb(int32_t kind, int32_t factionUID, int32_t regionUID, int32_t mask,
                             bool countElements) const;
    // The same for the stacks whose faction is allied to it (its own included).
    int32_t GetFriendlyGroupsNb(int32_t kind, int32_t factionUID, int32_t regionUID, int32_t mask,
                                bool countElements) const;

    // Commerce-ship factions (URegionCmnQueries.cpp)
    // Adds to the list (emptied first with clear) each faction, once, owning
    // a stack in the region whose commerce-ship attribute totals above 0;
    // factions already listed stay and are not added again. A region without
    // common adds nothing.
    void GetCommerceShipFactions(int32_t regionUID, std::vector<TFaction*>& list, bool clear) const;

    // ---- Hostile structures (URegionCmnHostile.cpp) ----
    // The region holds a structure of a faction hostile to the faction of
    // the UID: with ownerOnly its structure owner, else any structure's
    // owner. False without structures.
    bool HasHostileStructure(int32_t factionUID, int32_t regionUID, bool ownerOnly) const;
    // The level of the region's main structure when its owner is hostile to
    // the faction; 0 otherwise.
    int32_t GetHostileStructureLevel(const TFaction* faction, int32_t regionUID) const;
    // The transport capacity of the faction's stacks standing in the
    // regions of the list in play (BlockState 0).
    int32_t GetTransportPointsInArea(const TIntList& regions, int32_t factionUID) const;

    // ---- Supply-using units (URegionSupplyUnits.cpp) ----
    // The faction's presence record's count; 0 without one.
    int32_t GetSupplyUnitsCount(int32_t regionUID, const TFaction* faction) const;

    // ---- Leaders by precedence (URegionLeaders.cpp) ----
    // Over the area's regions, the stacks of the kind of the faction of the
    // UID: their commander (their GHQ leader with ghq) that prevails over
    // all the others found; nothing when none. An unknown area is logged.
    TSubUnit* GetLeaderByPrevalence(int32_t areaUID, int32_t factionUID, bool ghq, int32_t kind) const;

    // ---- Cities, victory points and loyal factions (URegionCmnCities.cpp) ----
    // The owner of the region's city and, in city, the city; nothing and
    // nothing when the region has none.
    TFaction* GetCityOwner(int32_t regionUID, TStructure*& city) const;
    // The faction holding the region's victory points: its controller, under
    // the loyalty rule only with popLoyaltyStratControl loyalty or a unit of
    // sub-type 0 or 3 there; nothing for a region without VP or blocked.
    TFaction* GetVPOwner(int32_t regionUID) const;
    // The region's VP when the faction holds them, else 0.
    int32_t GetOwnedVP(const TFaction* faction, int32_t regionUID) const;
    // The regions of the list whose city owner is friendly to the faction
    // of the UID; with vpOnly only where that owner holds the VP. The output
    // is emptied first.
    void GetFriendlyCitiesInRegionList(const TIntList& regions, TIntList& output, bool vpOnly,
                                       int32_t factionUID) const;
    // The faction the region's people are loyal to; nothing without the
    // loyalty rule.
    TFaction* GetLoyalFaction(int32_t regionUID) const;
    // The faction of the presence record of highest Loyalty above 0 (the
    // first on ties); with a faction UID (not -1) only among the factions
    // that count it an enemy.
    TFaction* GetMostLoyalFaction(int32_t regionUID, int32_t factionUID) const;

    // ---- Patrols with fort and control bonus (URegionPatrol.cpp) ----
    // The fort owner's friendly control x fort level when the owner is
    // friendly (hostile) to the faction of the UID, plus the patrol of the
    // friendly (hostile, not fixed) stacks outside the city, not passive,
    // of a kind that suits the region; a total above 0 gains a third of the
    // control of the remembered record (the fort owner's, for hostile
    // patrols the last counted stack's), at most doubling. 0 without common.
    int32_t GetFriendlyPatrolValue(int32_t factionUID, int32_t regionUID) const;
    int32_t GetEnemyPatrolValue(int32_t factionUID, int32_t regionUID) const;

    // ---- Peoples, religions and resources (URegionPopulation.cpp) ----
    // The group of the largest share, the first on ties; -1 for none.
    int32_t GetMainEthnic(int32_t regionUID) const;
    // The group of the largest share besides the main one; -1 for none.
    int32_t GetSecondEthnic(int32_t regionUID) const;
    int32_t GetEthnicShare(int32_t regionUID, int32_t ethnicUID) const;
    int32_t GetEthnicTotal(int32_t regionUID) const;
    // A group drawn with its share as weight (not the main one with
    // notMain); ZUProcUtils::NoValue when none can be drawn.
    int32_t PickRandomEthnic(int32_t regionUID, bool notMain) const;
    // The group's share changes by delta (an entry below 1 goes); every
    // other share is then scaled against the new total.
    void ChangeEthnicShare(int32_t regionUID, int32_t ethnicUID, int32_t delta);
    // The religion other than excluded of the largest share; -1 for none.
    int32_t GetMainReligion(int32_t regionUID, int32_t excluded) const;
    int32_t GetReligionShare(int32_t regionUID, int32_t religionUID) const;
    int32_t GetReligionTotal(int32_t regionUID) const;
    int32_t PickRandomReligion(int32_t regionUID, bool notMain) const;
    void ChangeReligionShare(int32_t regionUID, int32_t religionUID, int32_t delta);
    // The list (emptied first) of the hidden amounts not yet discovered.
    void GetUndiscoveredResources(int32_t regionUID, TDoubleList& list) const;
    bool HasUndiscoveredResources(int32_t regionUID) const;
    int32_t GetDiscoveredResource(int32_t regionUID, int32_t key) const;
    // The region's structures whose definition needs the resource.
    int32_t CountResourceStructures(int32_t regionUID, int32_t key, bool activeOnly) const;
    // The discovered amount no structure uses; 0 for the key -1.
    int32_t GetFreeResource(int32_t regionUID, int32_t key) const;
    // An undiscovered key, each with the same chance; -1 for none.
    int32_t PickUndiscoveredResource(int32_t regionUID) const;
    // A discovered key, each with the same chance; -1 for none.
    int32_t PickDiscoveredResource(int32_t regionUID) const;
    // A resource of the region for extraction, each with the same chance:
    // only discovered resources can be worked, so the draw is the
    // discovered one; -1 for none.
    int32_t PickRegionResource(int32_t regionUID) const { return PickDiscoveredResource(regionUID); }
    void DiscoverResource(int32_t regionUID, int32_t key);

    // ---- Stacks by filter (URegionCmnFilter.cpp) ----
    // Stacks of the kind (-1 any) in the region (with countElements their
    // elements) passing the filter mask: 0x1 passive only, 0x2 offensive
    // only, 0x4 none in a city, 0x8 none outside, 0x10 no stack of lone
    // leaders only, 0x20 none of support units and lone leaders only, 0x200
    // not retreating only; the city filter (1 in a city, 2 outside, else
    // both); then the relation to the faction (0 own, 1 friendly, 2
    // neutral, 3 hostile, else all). 0 for a region without common.
    int32_t CountGroupsByFilter(int32_t kind, const TFaction* faction, int32_t regionUID, int32_t relation,
                                int32_t cityFilter, int32_t mask, bool countElements) const;

    // ---- Region value (URegionValue.cpp) ----
    // What the region is worth: its structures ((max(2, VPGainOnStcBuilt) x
    // level) div 2 each), VP x 10, the owner's objective value, Development
    // div 5, the transport level's worth and the population div 50. 0 for a
    // region without common.
    int32_t CalcRegionValue(int32_t regionUID) const;

    // ---- Who targets a stack (combat/URegionBattleSetup.cpp) ----
    // The stacks of the region whose target stack is the given one, in the
    // order of the region's stack list, into list (emptied first; it does
    // not own them). One aiming at the stack under another target faction
    // is logged as an error and loses its target.
    void GetTargetingGroups(TGroup* group, std::vector<TGroup*>& list, int32_t regionUID) const;
    // One of them drawn at random, a GHQ stack only when no other aims at
    // the stack; nothing when none.
    TGroup* GetTargetingGroup(TGroup* group, int32_t regionUID) const;

    // ---- Battle set-up of a region (combat/URegionBattleSetup.cpp) ----
    // Who fights whom in a round: repairs the targets, tests the evasion of
    // moving stacks (first round of the day only), lets offensive then
    // defensive stacks answer, support or start a fight, and turns aimed-at
    // stacks without a target towards an attacker. The number of targets set.
    int32_t GiveGroupsTargets(int32_t regionUID, int32_t weather, bool firstRound, int32_t round, int32_t day);
    // The stack of the faction the group should aim at; nothing when none
    // (and, logged, for a group that is not staying in the battle).
    TGroup* GetTargetForGroup(TGroup* group, int32_t regionUID, int32_t factionUID);
    // A group without target stack turns to one of the stacks aiming at it.
    bool TargetAnAttacker(TGroup* group, int32_t regionUID);
    // The percent chance that the group commits itself in the round.
    int32_t GetCommitChance(TGroup* group, int32_t round);
    // Every stack aiming at a stack of the faction, into list (emptied first).
    void GetGroupsTargetingFaction(int32_t factionUID, std::vector<TGroup*>& list, int32_t regionUID) const;
    // The summed round(weighted combat units x 1.5) of the stacks aiming at the group.
    int32_t GetTargetingPower(TGroup* group, int32_t regionUID) const;
    int32_t GetPowerTargetingFaction(int32_t factionUID, int32_t regionUID) const;
    // The power of the faction's stacks in the region that fight or may:
    // passive or inside stacks only with a target, fleets never in a land region.
    int32_t GetFactionBattlePower(int32_t factionUID, int32_t regionUID) const;
    // The faction's prevailing commander in the region, active stacks first.
    TSubUnit* GetFactionBattleCommander(int32_t factionUID, int32_t regionUID) const;
    // Ambush rating (when 0), awareness and wind gauge of every stack of the region.
    void ResetGroupsBattleVals(int32_t regionUID, int32_t weather) const;
    // Every stack of the region loses its ambush rating.
    void ResetSurprise(int32_t regionUID) const;

    // ---- Battle queries of a region (URegionBattleCounts.cpp) ----
    // The factions with a stack holding a target faction, each once, in the
    // order of their first such stack (list emptied first; it owns none).
    void GetFactionsWithGroups(int32_t regionUID, std::vector<TFaction*>& list) const;
    // The stack of the highest WindGauge, the first on ties; nothing without stacks.
    TGroup* GetWindGaugeHolder(int32_t regionUID) const;
    // The stacks of the kind (-1 any) that pass the filters: retreat state 2
    // with notRetreating, seen by the faction (under fog of war) with
    // seenOnly, a previous target faction with withTarget, inside (city
    // filter 1) or outside (2) the structure, and the relation to the
    // faction (0 own, 1 allied, 2 neutral, 3 hostile, any other value all).
    int32_t CountGroupsByRelation(int32_t kind, const TFaction* faction, int32_t regionUID, int32_t relation,
                                  int32_t cityFilter, bool notRetreating, bool seenOnly, bool withTarget) const;
    // The routing share in percent (rounded) of the fighting stacks (those
    // with a target faction) in the relation to the faction (0 own, 1
    // allied, 2 neutral, 3 hostile): each stack weighs max(1, its weighted
    // combat units), one more with a commander, and counts as routing while
    // Withdrawing. 0 with rulCohesion off or without such stacks.
    int32_t GetRoutingPercent(const TFaction* faction, int32_t regionUID, int32_t relation) const;

    // ---- Rules of engagement (combat/URegionROE.cpp) ----
    // The percentage of the stack's rules-of-engagement level and posture
    // for the battle round, from the table of each lookup; 100 with rulROE
    // off, and 100 (logged as an error) when the table gives no entry for
    // the round.
    int32_t ROE_GetRetreatChance(TGroup* group, int32_t round) const;
    int32_t ROE_GetRetreatWill(TGroup* group, int32_t round) const;
    int32_t ROE_GetCombatCoeffOwn(TGroup* group, int32_t round) const;
    int32_t ROE_GetCombatCoeffOpp(TGroup* group, int32_t round) const;

    // ---- Operational reserves (combat/UOperationalReserves.cpp) ----
    // With rulOpReserve on, land stacks of the battle's factions in the
    // neighbouring regions may march into the battle for the day, each on a
    // rolled chance (path cost, headquarters, commander, control); a stack
    // that joins keeps its home position and pays the march in cohesion.
    void CheckOperationnalReserve(int32_t day, int32_t round, int32_t battleRegionUID);
    // Every reserve in the battle region goes back to its origin region,
    // with its position, posture, path and destination as they were.
    void ReturnOperationalReserves(int32_t battleRegionUID);

    // ---- Siege parties (URegionSiegeParties.cpp) ----
    // Both lists cleared; with structures, hostile stacks facing each other
    // and a structure owner, the land stacks (not passive, not only lone
    // leaders) of the owner's allies inside the structure become defenders
    // and those of its enemies without a move order besiegers. False (both
    // lists empty) when an allied stack stands outside the structure or
    // either list stays empty.
    bool GetSiegeParties(int32_t regionUID, std::vector<TGroup*>& besiegers, std::vector<TGroup*>& defenders) const;
    // The Control of the presence records whose faction is allied to the
    // faction (itself included); 0 without common.
    int32_t GetAlliedControl(const TFaction* faction, int32_t regionUID) const;

    // ---- Structure transfer and capture effects (URegionTransfer.cpp) ----
    // Moves the region's structures (with fromFactionUID not -1 only that
    // faction's; with exclusiveOnly only exclusive ones; with
    // onlyFromEnemies only those of its enemies) to the faction, one at a
    // time until none qualifies, with every capture effect: supplies,
    // morale and VP, loss effects, stacks leaving the structure, loyalty,
    // colonial penetration, scorched earth and one structure of a kind. A
    // structure whose owner has no record of the region is logged and left
    // where it is. True when at least one structure changed hands.
    // Every stack of the faction inside the region's city is put out of it,
    // its enter-city order cleared; with linked the same for the factions
    // allied to it. The region refreshed; true when a stack was inside.
    bool ExpelFromCity(const TFaction* faction, int32_t regionUID, bool linked);
    bool TransfertStruc(TFaction* faction, int32_t regionUID, bool onlyFromEnemies, int32_t day,
                        int32_t fromFactionUID, bool postMessages, bool exclusiveOnly);
    // The region's stocks when its structures are taken by the faction of
    // the UID: captured by one of its stacks, burned or mostly lost.
    void OnCaptureSupply(int32_t gainingFactionUID, int32_t regionUID);
    // National morale, victory points and engagement points of the capture
    // of the region, from the objective values of the two factions.
    void MoraleEventOnCaptureRegion(TFaction* gainer, TFaction* loser, int32_t regionUID);
    // The kind of a structure is its definition's Kind, or its Family under
    // rulEconomyMode 2. The first structure of the region other than except
    // of the definition's kind; nothing when none.
    TStructure* FindSameKindStructure(int32_t regionUID, const TStrucDef* def, const TStructure* except) const;
    // The first structure other than except of the definition UID.
    TStructure* FindSameDefStructure(int32_t regionUID, int32_t defUID, const TStructure* except) const;
    // Another structure of the same kind (exclusive definition), or of the
    // same definition and owner (other definitions).
    bool HasDuplicateStructure(int32_t regionUID, const TStructure* structure) const;
    // A structure of the definition's kind (exclusive definition), or of
    // the definition (other definitions).
    bool HasStructureOfDef(int32_t regionUID, const TStrucDef* def) const;

    // ---- Productions into the stocks, VP classes (URegionProduction.cpp) ----
    // The class of a VP value: 0 for 0, 1 up to 2, 2 up to 5, else 3.
    static int32_t GetVPClass(int32_t vp);
    // Under rulSupply 2 or more, every region with a structure owner that
    // holds a record of it gets that record's supply, ammunition and power
    // production added to its stocks.
    void AddProductionsToStocks();

    // ---- Loyalty (URegionLoyalty.cpp) ----
    // Under the game's loyalty rule, in a land region, the faction's loyalty
    // changes by the amount scaled by its loyalty factor and rounded at
    // random: under rulSimpleLoyalty the common loyalty moves toward the
    // faction's side; else the faction's record (kept at 0 with
    // onlyWhenLoyal) takes it and a faction drawn by loyalty among the
    // others present (else the rebel faction) gives it up. Values stay in
    // 0..100; the region is refreshed.
    void ChangeLoyalty(TFaction* faction, int32_t regionUID, int32_t amount, bool onlyWhenLoyal);
    // ChangeLoyalty for each region of the list, in order.
    void ChangeLoyaltyInList(TFaction* faction, const TIntList& regions, int32_t amount, bool onlyWhenLoyal);
    // The loyalty the faction wins by taking the region's city: 2 there and
    // 1 in each neighbour; for a region of victory points, per point, 2
    // more there, 1 in its grand area and 2 in every other VP region where
    // the faction is loyal already.
    void LoyaltyOnCaptureCity(TFaction* faction, int32_t regionUID);
    // The end-of-turn conversion of every region by martial law, the
    // owner's converting commanders, colonisation and assimilation. False
    // after a caught fault (the pass then ends).
    bool ConvertLoyalties();
    // The factions of the presence records of loyalty above 0 into the list
    // (emptied first), in record order; the sum of their loyalties. No list
    // is logged as critical: 0.
    int32_t GetLoyaltyList(int32_t regionUID, std::vector<TFaction*>* list) const;

    // ---- Leaders by ability and police (URegionPolice.cpp) ----
    // Over the faction's stacks in the region, the commander whose stack's
    // best commander ability of the kind (else his own best stack ability
    // of it) has the highest level above 0, the first on ties; nothing when
    // none.
    TSubUnit* GetLeaderByAbiInRegion(int32_t factionUID, int32_t regionUID, int32_t kind) const;
    // The same over the regions of the area, each stack choosing its
    // commander anew; an area UID without area is logged as critical
    // ("Unknown area"): nothing.
    TSubUnit* GetLeaderByAbiInArea(int32_t areaUID, int32_t factionUID, int32_t kind) const;
    // The police of the land stacks that are not passive (with hostileOnly
    // only those hostile to the faction of the UID): their elements' police,
    // multiplied by round(Param0 / 100) of the commander's best kind-18
    // ability. 0 without common.
    int32_t GetPoliceValue(int32_t regionUID, int32_t factionUID, bool hostileOnly) const;

    // ---- VP regions and loyal draws (URegionLoyalQueries.cpp) ----
    // Every region with VP above 0 into the list (emptied first), in UID
    // order; the sum of their VP. No list is logged as critical: 0.
    int32_t GetVPRegionsOnMap(TIntList* list) const;
    // A faction of the region's presence records other than the one of the
    // UID (-1: none left out), drawn with its loyalty as weight; nothing
    // when the weights sum to 0.
    TFaction* PickRandomFactionByLoyalty(int32_t regionUID, int32_t excludedUID) const;

    // ---- Stocks, supply values and harbours (URegionStocks.cpp) ----
    // Supply kinds: 0 general supply, 1 ammunition, 2 power.
    // The three stocks summed; HasStocks: that sum is above 0.
    int32_t GetTotalStock(int32_t regionUID) const;
    bool HasStocks(int32_t regionUID) const;
    // The want of the kind x level summed over the active structures; 0
    // without structures or for another kind.
    int32_t GetStructureWants(int32_t regionUID, int32_t kind) const;
    // A structure reaches its sending level, or a stock exceeds five times
    // the wants of its kind; false without structures.
    bool CanSendSupply(int32_t regionUID) const;
    // The supply stock is below five times the supply wants of the active
    // structures at their wanting level, summed in list order; false
    // without structures.
    bool WantsSupply(int32_t regionUID) const;
    // With a structure owner, each stock above twelve times its wants loses
    // 25 (supply) or 10 (ammunition, power) percent of the excess, rounded
    // with halves to even. 0.
    int32_t ApplyStockSpoilage(int32_t regionUID);
    // The region's stock of the kind when its owner is not hostile to the
    // faction, plus the supplies of the kind of the stacks not hostile to it.
    int32_t GetFriendlySupplyTotal(int32_t regionUID, int32_t kind, const TFaction* faction) const;
    // The stock when the faction owns the region, plus its own stacks' supplies.
    int32_t GetOwnSupplyTotal(int32_t regionUID, int32_t kind, const TFaction* faction) const;
    // How much supply of the kind the region sustains for the faction: base,
    // development, colonial or national standing, the structures of owners
    // not hostile to it, weather and pillage, at least supSSLMinimum, then
    // scaled by the faction's modifier of the kind (204 to 206).
    int32_t CalcSSL(int32_t regionUID, int32_t kind, const TFaction* faction) const;
    // The decay percentage of the faction's supplies of the kind: 0 while
    // the sustain value (taken as at least 1) covers the friendly total;
    // else the base rate (for a human faction raised step by step with the
    // shortfall) times the faction's own share of the total, clamped to
    // supMinDecayPerc..supMaxDecayPerc.
    int32_t CalcSupplyDecayPerc(int32_t regionUID, int32_t kind, const TFaction* faction) const;
    // The level of the region's harbour when its owner is hostile to the
    // faction of the UID; 0 for a water region, and 0 (logged as critical)
    // for a missing common.
    int32_t GetEnemyHarborLevel(int32_t factionUID, int32_t regionUID) const;
    // With ownerOnly the structure owner, else any structure's owner, is an
    // ally of the faction of the UID; false without structures.
    bool IsStructureAllied(int32_t factionUID, int32_t regionUID, bool ownerOnly) const;
    // The structure owner is the faction or gives it passage (the faction's
    // list of passage givers); false without structures or structure owner.
    bool HasPassageThroughStructure(const TFaction* faction, int32_t regionUID) const;
    // The structure owner gives the faction supply; false without structures
    // or structure owner.
    bool CanGetSupplyFromStructure(const TFaction* faction, int32_t regionUID) const;
    // The level of the region's fort when its owner is hostile to the
    // faction of the UID, else 0.
    int32_t GetEnemyFortLevel(int32_t factionUID, int32_t regionUID) const;

    // ---- Structures, sieges and garrisons (URegionCmnStructures.cpp) ----
    bool HasStructures(int32_t regionUID) const;
    int32_t CountCityScapes(int32_t regionUID) const;
    int32_t CountCountrySide(int32_t regionUID) const;
    // A city-scape piece not of SubKind 7 still has building days left.
    bool IsCityScapeBuilding(int32_t regionUID) const;
    // A structure of that SubKind (a harbour) still has building days left.
    bool IsSubKind1Building(int32_t regionUID) const;
    bool IsSubKind2Building(int32_t regionUID) const;
    bool IsSubKind7Building(int32_t regionUID) const;
    bool IsHarborBuilding(int32_t regionUID) const;
    // The first structure of SubKind 7; nothing when none.
    TStructure* GetSubKind7Structure(int32_t regionUID) const;
    // Level x 10 for a city or a structure that is neither a fort nor of
    // Garrison 100 or more; level x 25 otherwise. 0 without structure.
    static int32_t GetStructureDefence(const TStructure* structure);
    // 0 without structures, hostile stacks facing each other, structure
    // owner or a besieged record of that owner; else, for its main
    // structure, 3 breached, 2 a fort with some breaches, 1 otherwise.
    int32_t GetSiegeStatus(int32_t regionUID) const;
    // The elements of the stacks standing inside the structure, unless
    // withFamily0 less their lone leaders (family 0); at least 0.
    int32_t GetGarrisonSize(int32_t regionUID, bool withFamily0) const;
    // The siege ratio modifier of a force against the structure's defence
    // D: 100 unless 0 < D < force; else 100 + (force - D) / D x K (K -20
    // defending and strong, -10 defending, 30 strong, 20 neither) within
    // 35..300.
    static double CalcSiegeRatioMod(int32_t force, const TStructure* structure, bool defending, bool strong);
    // Without city-scape pieces every stack inside a structure leaves it.
    // False.
    bool ReleaseGarrisons(int32_t regionUID) const;
    // The stack of the highest battle value, the first on ties; nothing
    // without stacks.
    TGroup* GetTopBattleGroup(int32_t regionUID) const;
    // Under rulCohesion, the routed share in percent of the targeting
    // stacks of the relation to the faction (0 own, 1 allied, 2 neutral, 3
    // hostile, else all), each weighing its combat units by command cost
    // (at least 1), one more with support units. 0 with rulCohesion off.
    int32_t GetRoutedPercent(const TFaction* faction, int32_t regionUID, int32_t relation) const;
    // Before a battle: fleets short of ammunition or cohesion and land
    // stacks short of cohesion (15 percent or less) give up the offensive
    // (and a land stack its special order 6); their faction is told.
    void AbortWeakPostures(int32_t regionUID) const;

    // ---- Power over regions and hostile control (URegionPowers.cpp) ----
    // Over the regions of the list in play (BlockState 0), the power of the
    // units of the kind in the stacks of the faction of the UID (its
    // allies, its enemies); a unit held in place counts its power x the
    // percentage of its fixed counter's absolute value (1 to 4, else
    // pctOther) div 100.
    int32_t GetOwnedPowerInArea(const TIntList& regions, int32_t factionUID, int32_t unitKind, int32_t pct1,
                                int32_t pct2, int32_t pct3, int32_t pct4, int32_t pctOther) const;
    int32_t GetFriendlyPowerInArea(const TIntList& regions, int32_t factionUID, int32_t unitKind, int32_t pct1,
                                   int32_t pct2, int32_t pct3, int32_t pct4, int32_t pctOther) const;
    // The stacks of the kind (-1 any) of the faction of the UID (hostile to
    // it) standing in the listed regions; with skip, stacks whose every unit
    // is of sub-type 5 or a lone leader left out. The count stops at the
    // first region without commons, logged as critical ("Unknown region").
    int32_t GetNumOfOwnedGroupsInArea(const TIntList& regions, int32_t factionUID, int32_t kind, bool skip) const;
    int32_t GetNumOfEnemyGroupsInArea(const TIntList& regions, int32_t factionUID, int32_t kind, bool skip) const;
    int32_t GetEnemyPowerInArea(const TIntList& regions, int32_t factionUID, int32_t unitKind, int32_t pct1,
                                int32_t pct2, int32_t pct3, int32_t pct4, int32_t pctOther) const;
    // The friendly against the enemy land power within the steps around
    // the region, within 0.2..10.
    double GetPowerRatioAround(const TFaction* faction, int32_t regionUID, int32_t steps) const;
    // The local power ratio the scripts' region picking favours: the same
    // friendly against hostile power within the steps.
    double GetLocalPowerRatio(const TFaction* faction, int32_t regionUID, int32_t steps) const {
        return GetPowerRatioAround(faction, regionUID, steps);
    }
    // The Control of the presence records whose faction is hostile to the
    // faction; 0 without common.
    int32_t GetHostileControl(const TFaction* faction, int32_t regionUID) const;

    // ---- Colonial queries (URegionColonial.cpp) ----
    // The factions of the presence records with a colonial penetration above
    // 0 into list (emptied first); the sum of those penetrations.
    int32_t GetColPenList(int32_t regionUID, std::vector<TFaction*>& list) const;
    // The highest colonial status of the presence records; -2 without one
    // (a status below -2 counts as none).
    int32_t GetBestColonialStatus(int32_t regionUID) const;

    // ---- Cities, victory points and strategic value (URegionVictory.cpp) ----
    // The regions of the area whose city owner is hostile to (is, is
    // friendly to) the faction of the UID into the output (emptied first);
    // with vpOnly only where that owner holds the VP. No output or an
    // unknown area is logged as critical (the output then stays empty).
    void GetEnemyCitiesInArea(TIntList* output, int32_t areaUID, int32_t factionUID, bool vpOnly) const;
    void GetOwnedCitiesInArea(TIntList* output, int32_t areaUID, int32_t factionUID, bool vpOnly) const;
    void GetFriendlyCitiesInArea(TIntList* output, int32_t areaUID, int32_t factionUID, bool vpOnly) const;
    // The harbours of the area's regions owned by the faction into the
    // output (emptied first); with blockadedOnly only those whose harbour
    // does not operate. Faults logged as for the city lists.
    void GetOwnedHarborsInArea(TList<TStructure>* output, int32_t areaUID, bool blockadedOnly,
                               const TFaction* faction) const;
    // The mid areas (hierarchy 0) holding a region whose city and VP the
    // faction of the UID holds, into the output (emptied first).
    void GetAreasWithOwnedVPCities(TIntList& output, int32_t factionUID) const;
    // The region of the list of highest CalcRegionValue, the first on ties;
    // -1 for an empty list.
    int32_t GetMostValuableRegion(const TIntList& regions) const;
    // The levels of the regions' cities owned by the faction of the UID,
    // over the map or the area; with skipBlocked regions of BlockState 2
    // left out. An area UID without definition gives 0 (logged by the areas).
    int32_t GetTotalCityLevels(int32_t factionUID, bool skipBlocked) const;
    int32_t GetTotalCityLevelsInArea(int32_t factionUID, int32_t areaUID, bool skipBlocked) const;
    // Their sum over the area divided by their number (at least 1).
    double GetAvgCityLevelInArea(int32_t factionUID, int32_t areaUID) const;
    // Every region of the list has a BlockState other than 0 (true for an
    // empty list; a region without common is not blocked).
    bool AreAllRegionsBlocked(const TIntList& regions) const;
    // The VP of the area's regions the faction holds; the VP of all of them.
    int32_t GetOwnedVPInArea(int32_t areaUID, const TFaction* faction) const;
    int32_t GetVPInArea(int32_t areaUID) const;
    // The VP of the regions in play (BlockState 0), summed on first use and
    // kept for the life of the region commons.
    int32_t GetTotalVP() const;
    // A region in play with VP or one of the faction's objectives.
    bool IsObjectiveRegion(const TFaction* faction, int32_t regionUID) const;
    // The faction holds its objective region: at once with objectiveOnly;
    // else no other faction owns the main structure, with no owner its land
    // stacks there hold a unit (lone leaders and support-only units not
    // counted), and under the loyalty rule with an owner it passes the VP
    // loyalty test.
    bool HasStrategicControl(const TFaction* faction, int32_t regionUID, bool objectiveOnly) const;
    // The faction's loyalty in its record of the region (created when
    // missing) reaches popLoyaltyStratControl, or its stacks there hold a
    // unit of sub-type 0 or 3.
    bool PassesVPLoyaltyTest(const TFaction* faction, int32_t regionUID) const;
    // VPInfos rebuilt: one entry, in UID order, per region whose VP is not 0.
    void CalcVPInfos();
    // What the AI sees in a region: the VP class, the objective and capital
    // class weighed by the faction's AI guide, its forts and depots (every
    // faction's with allFactions) and a point for ten structure levels. 0
    // for a water region or one of BlockState 2.
    int32_t CalcRegionStrategicValue(const TFaction* faction, int32_t regionUID, bool allFactions) const;
    // CalcRegionStrategicValue summed over the regions of the list where
    // the faction has a record (created for a faction of kind 0 or 1).
    int32_t CalcStrategicValueOfList(TFaction* faction, const TIntList& regions, bool allFactions) const;
    TObjectList<TVPInfos> VPInfos;

    // ---- Harbour pass and leaving structures (world/URegionHarbor.cpp) ----
    // Every faction's records that are not empty recompute their harbour
    // flags, in faction and record order. True at once while updates are
    // suspended; false after a caught fault.
    bool BlockadeUpdates();
    // The faction's record (created when missing) leaves the region's
    // structures; with withPassageGranters the faction's passage list is
    // rebuilt and the records of those factions leave as well. True when a
    // stack left.
    bool LeaveStructures(TFaction* faction, int32_t regionUID, bool withPassageGranters);

    // ---- Detection and hostile power (URegionDetection.cpp) ----
    // The cached land (kind 0) or naval (kind 2) detection of the faction's
    // presence record; 0 for another kind or without record.
    int32_t GetDetectionValue(int32_t regionUID, const TFaction* faction, int32_t kind) const;
    // The detection value in the region, raised to each linked region's
    // value less 1, plus the AirRecoMod of the faction's record of the
    // region (created when missing). 0 without faction.
    int32_t GetDetectionLevel(int32_t regionUID, const TFaction* faction, int32_t kind) const;
    // The AirRecoMod of the faction's record of the region (created when
    // missing); 0 without faction.
    int32_t GetAirRecoMod(int32_t regionUID, const TFaction* faction) const;
    // The summed power of the stacks of the kind (-1 any) hostile to the
    // faction; with seenOnly under the fog of war only those it sees; with
    // entrenchment an entrenched stack counts its power x 100 / the
    // cbtProtCoef percentage compounded once per entrenchment level,
    // rounded. 0 without common or faction.
    int32_t GetHostilePowerInRegion(const TFaction* faction, int32_t regionUID, int32_t kind, bool seenOnly,
                                    bool entrenchment) const;

    // ---- Stack ranking, power, random hostile picks and patrols (URegionRanking.cpp) ----
    // The hostile stacks of the kind over the regions of the list (those of
    // excluded left out; with seenOnly only those the faction sees in their
    // region's weather), land stacks only in land regions and fleets only in
    // water regions, ranked by power, the higher UID first on equal power:
    // the strongest, nothing when none; output (emptied first) receives the
    // first count of the ranking. A region without common is logged as
    // critical: nothing, output left empty.
    TGroup* GetMostPowEnemyGroupSeen(std::vector<TGroup*>* output, int32_t count, const TIntList& regions,
                                     const TFaction* faction, int32_t kind, bool seenOnly,
                                     const std::vector<TGroup*>* excluded) const;
    // The same ranking over the faction's own stacks in its records of the
    // regions (regions without a record passed over), fixed stacks left out
    // with skipFixed.
    TGroup* GetMostPowOwnedGroup(std::vector<TGroup*>* output, int32_t count, const TIntList& regions,
                                 const TFaction* faction, int32_t kind, bool skipFixed,
                                 const std::vector<TGroup*>* excluded) const;
    // The stack of the kind (-1 any) of a faction friendly to the faction
    // with the highest power, the first on ties; nothing when none.
    TGroup* GetMostPowFriendlyGroup(const TFaction* faction, int32_t regionUID, int32_t kind) const;
    // Among the factions with stacks of the kind in the region (only those
    // the faction counts as enemies when it is given), the one whose stacks
    // of the kind in its record of the region have the highest power (at
    // least 1), the lower UID on ties; nothing when none.
    TFaction* GetStrongestFaction(int32_t kind, int32_t regionUID, bool skipPassive, const TFaction* faction) const;
    // The summed power of the stacks of the kind (-1 any) of the factions
    // friendly to the faction.
    int32_t GetFriendlyPowerInRegion(const TFaction* faction, int32_t regionUID, int32_t kind) const;
    // A stack of the kind hostile to the faction of the UID, drawn with its
    // units other than lone leaders as weight (at least 1); nothing when none.
    TGroup* PickRandomEnemyGroup(int32_t factionUID, int32_t regionUID, int32_t kind) const;
    // A hostile faction drawn with its units' hits as weight (stacks of the
    // kind, not passive with skipPassive; lone leaders and supply units left
    // out with skip), then one of its units in its record of the region;
    // nothing when none.
    TUnit* PickRandomEnemyUnit(int32_t kind, int32_t regionUID, bool skip, bool skipPassive,
                               int32_t factionUID) const;
    // (URegionPatrol.cpp) The elements' patrol values of the land stacks
    // that are not passive: the faction's own, or with hostileOnly those
    // hostile to it.
    int32_t GetPatrolValue(int32_t regionUID, int32_t factionUID, bool hostileOnly) const;
    // Every stack of every region whose posture is not offensive loses its target.
    void ClearTargetsOfNonOffensive();
    // Adds to the list (emptied first with clear) the faction UID of every
    // stack of the kind (-1 any) in the region, passive stacks left out with
    // skipPassive; the list ends ascending without duplicates. A region
    // without common is logged as critical, the list untouched.
    void GetFactionWithUnitsList(int32_t kind, int32_t regionUID, bool clear, bool skipPassive, TIntList& list) const;

    // ---- Control, loyalty and colonial standing (URegionControl.cpp) ----
    // The faction's Control in its presence record; 0 without one.
    int32_t GetControlValue(int32_t regionUID, const TFaction* faction) const;
    // The factions of the presence records of Control above 0 into the list
    // (emptied first), in record order; the sum of their Control. No list
    // is logged as critical: 0.
    int32_t GetControlList(int32_t regionUID, std::vector<TFaction*>* list) const;
    // Nothing when there is no most loyal faction (same filter); else the
    // faction of the highest Loyalty strictly below the top one's among
    // the other records (the first on ties), nothing when none.
    TFaction* GetSecondMostLoyalFaction(int32_t regionUID, int32_t factionUID) const;
    // Under rulSimpleLoyalty, over the area's regions of known common
    // loyalty, each weighing its city level (1 without city) + 2 x its
    // development level: the loyal and the disloyal points. Outside the
    // rule, or for an unknown area, logged as critical, outputs untouched.
    void GetLoyaltyPoints(int32_t areaUID, int32_t& loyal, int32_t& disloyal) const;
    // The lowest, highest and average known loyalty of the faction's records
    // in the area's regions, and the regions of the lowest and highest (the
    // first found); 0, 0, 0, -1, -1 when none is known. An unknown area
    // (critical) or faction (logged by the look-up) leaves INT32_MAX,
    // INT32_MIN, 0, -1, -1.
    void GetLoyaltyInfos(int32_t factionUID, int32_t areaUID, int32_t& lowest, int32_t& highest,
                         int32_t& average, int32_t& lowestRegion, int32_t& highestRegion) const;
    // The faction other than the one left out of the highest colonial
    // penetration above 0 (the first on ties), and that penetration;
    // nothing and 0 when none.
    TFaction* GetBestColPenFaction(int32_t regionUID, const TFaction* excluded) const;
    int32_t GetBestOtherColPen(int32_t regionUID, const TFaction* excluded) const;
    // The colonial penetration of the records whose faction the faction
    // does not count as an enemy, its own included.
    int32_t GetNonHostileColPen(const TFaction* faction, int32_t regionUID) const;

    // ---- Absorption and region transfer (URegionAbsorb.cpp) ----
    // The giver's loyalty (all of it, else at most 5), Control and colonial
    // penetration in the region pass to the receiver (within 100; a colony,
    // 101, stays one), the receiver keeps the higher colonial status, legit
    // ownership follows, and with withStructures the giver's structures
    // there change hands.
    void TransferRegionState(TFaction* receiver, TFaction* giver, int32_t regionUID, bool allLoyalty,
                             bool withStructures);
    // The absorber takes over the absorbed faction, wholly (area -1) or in
    // the area: everyone is told; its assets, stacks (land and naval ones
    // surviving by percentage, air ones always), replacements, legit
    // regions (diplomacy mode 2) and its regional Control, loyalty and
    // colonial standing pass by the percentages, and its structures there
    // change hands. A caught fault ends it, logged with the step and index;
    // what moved stays moved.
    void AbsorbFaction(TFaction* absorber, TFaction* absorbed, int32_t percMatAssets, int32_t percImmatAssets,
                       int32_t percLoy, int32_t percMC, int32_t percColPen, int32_t percLand, int32_t percNav,
                       int32_t areaUID);
    // Every region with a controller takes it as legit owner; then the legit
    // owners are rebuilt.
    void SetLegitOwnersFromControllers();

private:
    // The level of the record's harbour when it operates, else 0.
    static int32_t GetHarborLaneValue(const TRegion* record);
    // 0 unless the region's TransportLvl is 3 or 4; else the level + 1 of
    // its city, else of its main structure, else 1.
    int32_t GetTransportLaneValue(const TRegion* record) const;

    // ---- Victory points (URegionVictory.cpp) ----
    mutable int32_t FTotalVP = -1; // -1: not summed yet

    // ---- Presence lists (URegionControl.cpp) ----
    // The factions of the region's presence records whose field is above 0
    // into the list (emptied first), in record order; the sum of those
    // values. No list is logged as critical under the operation: 0.
    int32_t ListPresenceAbove0(const char* operation, int32_t regionUID, int32_t TRegionInfos::*field,
                               std::vector<TFaction*>* list) const;
};

namespace URegionCommon {

// Asks the world root's region commons, when there are any, to update the
// region (flag 16: structures or colonial standing changed; 4: a stack
// joined or left).
void RequestUpdate(int32_t regionUID, int32_t flags);
// Asks the world root's region commons to drop the stack from the region's
// list while their updates are suspended (TRegionCmns::DropSuspendedGroup).
void DropSuspendedGroup(int32_t regionUID, const TGroup* group);


// ---- Areas (URegionCmnQueries.cpp) ----
// The area of the UID; nothing, after the critical "Unknown area" line under
// the operation's name, for a UID no area bears.
const TArea* KnownArea(const char* operation, int32_t areaUID);

// ---- Loyalty (URegionLoyalty.cpp) ----
// The console's loyalty clean-up switch: while on, assimilation takes a
// foreign faction's whole loyalty in one turn. Off at start.
extern bool CleanUpLoyalty;

} // namespace URegionCommon
