// A faction's own record of a region, and the faction's list of them.
//
// Each faction keeps a record of every region it has to do with: how far it
// controls the region, how loyal the population is to it, its colonial
// standing there, its stacks and its structures there, and values of the
// supply, harbour, air and AI rules. Records are made on first request:
// TListRegions::Fetch creates a missing record only when asked to (views and
// estimates do not ask; rules that change a faction's state do).
//
// "{Region}" block: value lines of two blanks, the key padded to 15, "  = "
// and the value:
//   {Region}
//     UID  Control  AirRecoMod  WasBesieged  AIValue
//     Loyalty            (only with rulSimpleLoyalty off)
//     EntrenchPts  EntrenchPtsStruct   (read by key; 0 when absent)
//     ColPen  ColStatus   (read by key; 0 and -1 when absent)
//     the structures' "{StrucList}" block, every line after two blanks
//   {/Region}
#pragma once

#include "core/UGlobClasses.h"
#include "core/ULineView.h"
#include "core/UGlobTypes.h"
#include "forces/UGroup.h"
#include "world/UStructures.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TListRegions;
class TRegionCmn;
class TRegionDef;
class TAbiSubU;
class TSubUnit;
class TUnit;
class TUnitDef;
class TLineWriter;

class TRegion : public TUIDObject {
public:
    // UID and Name are inherited; Name is the definition's name.
    TRegion(int32_t uid, TListRegions* list);
    // A record read from a block; nothing when the block is refused.
    static std::unique_ptr<TRegion> CreateFromBlock(TLineView lines, TListRegions* list);
    ~TRegion() override;
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    int32_t LocalSupply = -1; // -1: not computed
    int32_t SupplyLevel = -1; // -1: not computed
    int32_t ECCStatus = -1;   // the faction's collection-centre status here; -1: not computed
    bool HarborOperating = false;
    bool HarborLandlocked = false;
    bool Besieged = false;
    int32_t ColonialPenetration = 0; // 0..101
    int32_t ColonialStatus = -1;     // -3..6
    int32_t AITargetValue = 0;
    std::string StructureLabel, LabelFont;
    int32_t LabelWidth = -1;
    TListRegions* List;
    std::vector<TRegion*> Neighbours; // the faction's records of the linked regions
    int32_t WasBesieged = 0;
    // The AI's values of the region for this faction, worked out afresh on
    // each of its AI turns. AIValue is the region's value to the faction
    // (saved with the record), AITargetValue its attractiveness as an
    // objective, 0 to 100 (0: no candidate).
    int32_t AIValue = 0;
    int32_t AIOwnVal = 0;          // its value to its controller, by this faction's guide
    int32_t AIBaseThreat = 0;      // threat before it spreads
    int32_t AIThreat = 0;          // threat spread and with the fog-of-war floor
    int32_t AIThreatSpill = 0;     // scratch of one spreading round
    int32_t AIOwnPower = 0;        // own and friendly land power here
    int32_t AIOppPower = 0;        // hostile power here
    int32_t AIGarrisonVal = 0;     // power of the garrisons committed here this turn
    int32_t AINeed = 0;            // force the region still needs
    int32_t AIOwnHarbor = 0, AIOppHarbor = 0; // friendly and hostile harbour value
    int32_t AIBlockadeCheck = -1;  // blockade verdict: -1 not tested this turn, 0 no, 1 yes
    double AIWaterRatio = -1.0;    // own against opposing naval power around; -1 not measured this turn
    int32_t AISelfNav = 0;         // naval value
    int32_t AINavSpill = 0;        // scratch of the naval spread
    int32_t AILocalThreatMin = 0;
    double LocalRatio = 1.0;       // friendly against hostile power around, clamped
    int32_t AILandingVal = 0;      // value as a planned landing
    TAssetRec AssetsProduction; // first field INT32_MIN: not computed
    int32_t LastReconTurn = 0;
    // The nation (a faction, or a faction definition standing in for one)
    // the faction's region-to-nation table gives the region; cached on the
    // first question.
    TObject* NationFaction = nullptr;

    int32_t GetControl() const { return FControl; }
    void SetControl(int32_t value);
    void SetLoyalty(int32_t value);
    int32_t GetAirRecoMod() const { return FAirRecoMod; }
    void SetAirRecoMod(int32_t value);
    int32_t GetEntrenchPts() const { return FEntrenchPts; }
    void SetEntrenchPts(int32_t value);
    int32_t GetEntrenchPtsStruct() const { return FEntrenchPtsStruct; }
    void SetEntrenchPtsStruct(int32_t value);
    void SetAITargetValue(int32_t value) { AITargetValue = value; }
    // The simple loyalty under rulSimpleLoyalty, else the stored loyalty.
    int32_t GetLoyalty() const;
    int32_t GetCurrentLoyalty() const { return GetLoyalty(); }
    // The loyalty that the region common's loyalty gives the faction's side;
    // 100 with the game's loyalty rule off. 0 (logged) outside rulSimpleLoyalty.
    int32_t GetSimpleLoyalty() const;

    // ---- Stacks -----------------------------------------------------------------------
    const TListGroups& GetGroups() const { return FGroups; }
    // Adds the stack unless it is there already (critical when logIt).
    void AttachGroup(TGroup* group, bool logIt);
    // Removes the stack (critical when it is not there and logIt).
    void DetachGroup(TGroup* group, bool logIt);
    // The stack of that UID and faction; nothing when none, and nothing
    // (critical) when the first stack of that UID belongs to another faction.
    TGroup* GetGroupByUID(int32_t factionUID, int32_t groupUID) const;
    // Makes this region the stack's current region: out of the record it
    // stood in, into this one, at its destination point when this is its
    // destination, else at the region's display point. False (logged as
    // critical, the stack unchanged) off the main map, without its faction
    // or without the faction's record of its current region.
    bool SetGroupHome(TGroup* group);
    // Puts the stack at once into this region, as its current region and
    // its destination, outside structures, not entrenched, with no previous
    // region; with update, both regions' commons are refreshed.
    void PlaceGroup(TGroup* group, bool update);
    // The first stack of the kind (0 land, 1, 2 naval); nothing when none.
    TGroup* GetGroupOfKind(int32_t kind) const;
    // Stacks of the kind; with outsideOnly those inside a structure are left out.
    int32_t CountGroupsOfKind(int32_t kind, bool outsideOnly) const;
    bool HasLandGroup() const { return GetGroupOfKind(0) != nullptr; }
    // Among the listed regions the faction has a record of, the nearest to
    // this one that is neither besieged nor contested (the later one on
    // ties); for naval stacks (kind 2) only regions with a harbour, and only
    // from a coastal region. Nothing when none.
    TRegion* FindNearestRegion(int32_t kind, const TIntList& regions) const;
    bool HasFleet() const { return GetGroupOfKind(2) != nullptr; }
    // Appends the UID of every unit of every stack in stack order (the list
    // emptied first with clear).
    void GetUnitList(TIntList* list, bool clear) const;
    // Units holding an element whose model attributes contain the tag.
    int32_t CountUnitsWithAbility(const std::string& tag) const;
    // The record holds a structure and a land stack stands inside one.
    bool HasGarrison() const;
    // A land stack stands outside structures in posture 0 (1).
    bool HasOffensiveLandGroupOut() const;
    bool HasDefensiveLandGroupOut() const;
    // A land stack with a move order whose next region is that region lands
    // there from its carrier (transport role 5).
    bool HasSeaTransportTo(int32_t regionUID) const;
    // The name of the city, else the fort, else the depot, the first that
    // differs from its definition's name (empty when none), and its width in
    // the font; both kept until another font is asked for.
    std::string GetStructureLabel(const std::string& font, int32_t& width);
    // Units (lone leaders left out) whose cached sub-type is in the set; a
    // set holding 255 counts them all.
    int32_t CountUnitsOfSubTypes(const std::bitset<256>& subTypes) const;
    // Elements whose model type (domain: 0 land, 1 air, 2 naval) is in the
    // set; a set holding 255 counts them all.
    int32_t CountElementsOfTypes(const std::bitset<256>& types) const;
    // Elements of the kind (-1 any); noSupport leaves support elements out,
    // noFixed the stacks holding a fixed unit.
    int32_t CountElementsOfKind(int32_t kind, bool noSupport, bool noFixed) const;
    // Units of the unit type; with merged each also counts once per merge
    // entry of that type.
    int32_t CountUnitsOfDef(const TUnitDef& def, bool merged) const;
    // The stack of highest entrenchment above 0 (the first among equals);
    // with insideOnly only stacks inside a structure. Nothing when none.
    TGroup* GetMostEntrenchedGroup(bool insideOnly) const;
    // A stack drawn among those the filter bits let through, by weight:
    // 1 no passive stack, 2 posture 0 only, 4 none inside structures, 8 none
    // outside; 0x800 weighs the combat units, 0x400 the units that are not
    // lone leaders (stacks of leaders only left out), 0x1000 the supply
    // units; else each stack weighs 1. Nothing when none can be drawn.
    TGroup* PickRandomGroup(int32_t flags) const;
    // A unit drawn with equal weight among the units of the sub-type (-1
    // any), lone leaders left out with noLoneLeader; nothing when none.
    TUnit* PickRandomUnit(int32_t subType, bool noLoneLeader) const;

    // ---- Structures ---------------------------------------------------------------------
    TStructures& GetStructures() { return FStructures; }
    const TStructures& GetStructures() const { return FStructures; }
    TStructure* GetStrucByDefUID(int32_t defUID) const { return FStructures.GetStrucByDefUID(defUID); }
    TStructure* GetHarbor() const { return FStructures.GetHarbor(); }
    TStructure* GetCity() const { return FStructures.GetCity(); }
    TStructure* GetDepot() const { return FStructures.GetDepot(); }
    TStructure* GetFort() const { return FStructures.GetFort(); }
    TStructure* GetCityScape() const { return FStructures.GetCityScape(); }
    bool HasStructures() const { return FStructures.Count() > 0; }
    // Under the duplicate rule; a refused structure stays with the caller.
    bool AddStructure(std::unique_ptr<TStructure>& structure);
    // Removes and frees it, then the region commons update the region.
    void RemoveStructure(TStructure* structure);

    // No structure, no stack, nothing of control, loyalty, colonial
    // penetration or air reconnaissance, and no queued regional decision.
    bool IsEmpty() const;
    TRegionDef* GetDef() const;
    TRegionCmn* GetCmn() const;
    TFaction* GetFaction() const;
    std::string GetName() const;
    // The main structure's name (with cityFlag: the city's); the region's
    // name when there is none.
    std::string GetDisplayName(bool cityFlag) const;
    // The faction's records of the linked regions, in link order.
    void BuildNeighbourList(bool create);
    // The neighbours by the day cost of their terrain in fair weather for
    // the move type, cheapest first, ties in their order.
    void SortListLinks(int32_t moveType);
    // The day cost of the region's current terrain.
    int32_t GetDayCost(int32_t weather, int32_t moveType) const;
    TObject* GetTradeArea() const;

    bool Serialize(std::vector<std::string>* lines) const;
    bool UnSerialize(TLineView lines);

    // ---- Control, harbour and commerce queries (URegionQueries.cpp) ---------------------------
    // Under the commerce mode 2 the region lies in a trade area; the
    // faction's own commerce lists of the other modes come with its trade.
    bool IsCommerceZone() const;
    bool IsCommerceZoneAlt() const;
    // The summed control of the factions allied to the record's faction
    // (itself included) in the region, from the region commons.
    int32_t GetFriendlyControl() const;
    // A land region holding a harbour where the faction may dock.
    bool HasDockableHarbor() const;
    // Hostile striking stacks (not passive, not leaders only, of factions
    // at war with the record's faction) stand in the region or the regions
    // linked to it; power is their summed power.
    bool GetAdjacentHostileThreat(int32_t& power) const;

    // Sieges (URegion.cpp)
    // Hostile combat stacks of the region's domain stand here while no own
    // one does (ignoreOwn: whatever own stacks stand here); with loyaltyFlag
    // and the world's loyalty rule, a disloyal land region without own land
    // troops counts as well.
    bool IsBesieged(bool loyaltyFlag, bool ignoreOwn) const;
    // Besieged := the record holds structures and IsBesieged(false, false).
    void UpdateSiegeFlag() { Besieged = HasStructures() && IsBesieged(false, false); }

    // Commerce ships (URegionQueries.cpp)
    // The summed commerce-ship attribute of the faction's naval stacks here;
    // 0 when commerceOnly is set and the region is no commerce zone.
    int32_t GetCommerceShips(bool commerceOnly) const;

    // ---- Order intake (turn/phases/UOrderIntake.cpp) ----
    // The faction's control of the region when the day's control change
    // first reached it this turn; -1 not recorded yet. Reset before every
    // turn; not saved.
    int32_t PrevControl = -1;

    // ---- Fleets (URegionQueries.cpp) ----
    // The faction's naval stack here, not fixed in place, with the largest
    // transport capacity (the first among equals); nothing when none.
    TGroup* GetBestFleet() const;

    // ---- Leaders of the stacks (URegionLeaders.cpp) ----
    // Units whose leader leads in the domain (0 land, 2 naval) with exactly
    // the rank, or at least the rank with orHigher.
    int32_t CountLeadersOfRank(int32_t rank, int32_t domain, bool orHigher) const;
    // The prevailing commander for the domain among the stacks' commanders,
    // in stack order; nothing when no commander leads in the domain.
    TSubUnit* GetLeaderByAbi(int32_t domain) const;
    // That commander's best ability of appliance 3 and the kind; nothing
    // when none.
    TAbiSubU* GetBestAbilityOfLeader(int32_t domain, int32_t kind) const;

    // ---- Air bases and mission steps (URegionAir.cpp) ----
    // A stack of the faction here holds the "*Airbase*" ability; in a land
    // region the record must also hold a structure.
    bool HasAirbase() const;
    // Missions one flight toward the region costs: 1 for this region; 2 for
    // another, 3 when the target's weather cuts the air missions.
    int32_t GetStepCost(int32_t targetRegionUID) const;

    // ---- Supply offered to the faction (URegionSupply.cpp) ----
    // Under rulSupply 1 local supply plus supply level (cached); under 2 and
    // above the common's supply stock when the record holds a structure; 0
    // under rulSupply 0.
    int32_t GetAvailableSupply();
    // The two caches, filled on first request.
    int32_t GetLocalSupply();
    int32_t GetCachedSupplyLevel();
    // Both caches computed anew (local supply without force).
    void ResetSupplyCaches();
    // The structures' supply times their level plus the common's SupplyProd,
    // by faction kind, cut while besieged; without force a cut-off city
    // keeps the cached value. Sets WasBesieged.
    int32_t CalcLocalSupply(bool force);
    // The countryside supply of the region's terrain and weather, scaled by
    // transport, control, development, pillage, loyalty and faction kind; 0
    // without CountrySideSupply or while besieged.
    int32_t GetSupplyLevel() const;
    // Takes the amount from the local supply (true) or else from the supply
    // level (false); when neither covers it, both are drawn down (false).
    bool ConsumeLocalSupply(int32_t amount);
    // A city-scape structure that is not cut off: enough friendly control or
    // an operating harbour, and not besieged unless supplied by sea.
    bool CanSupplyCity() const;
    // The common's stock of the kind (0 supply, 1 ammunition, 2 power; 0
    // without a structure of the record) less twice the stacks' usage and
    // three quarters of the structures' wants, each rounded.
    int32_t GetNetStock(int32_t kind) const;
    int32_t GetTotalNetStock() const;
    bool HasNoNetStock() const;
    // The faction's stacks' summed usage of the supply kind.
    int32_t GetGroupsSupplyNeed(int32_t kind) const;
    // The common holds some stock (some supply stock); without factionTest
    // the record must hold a structure, with it the region's structure owner
    // must let the faction draw supply.
    bool HasAnyStock(bool factionTest) const;
    bool HasSupplyStock(bool factionTest) const;
    // The common may send supply and the record is not besieged (the
    // loyalty rule included).
    bool IsSupplyDistributor() const;
    // A structure whose definition also refills ammunition.
    bool HasAmmoResupplyStructure() const;
    // The faction's nearest record among the listed regions (no creation)
    // in play and not besieged; with mode 2 (by sea) only those with an
    // operating harbour, and none when this region has no sea access. On
    // equal distances the later one; nothing when none qualifies.
    TRegion* GetNearestSupplyRegion(int32_t mode, const TIntList& regions) const;

    // ---- Colonial standing (URegionColonial.cpp) ----
    // Stores the penetration clamped to 0..101; at 101 (unless the faction
    // is being read) the status becomes 6 in a national region, else 5.
    // With a status above 0 the region commons update the region.
    void SetColonialPenetration(int32_t value);
    // Stores the status clamped to -3..6 and keeps the penetration in step:
    // 101 above 4, the floor of the new status after leaving an integrated
    // one, the capital's floor in its colonial area's capital. Status 6
    // joins the national regions while the host runs a turn.
    void SetColonialStatus(int32_t value);

    // ---- Production (URegionProduction.cpp) ----
    // The region is one of the faction's objectives.
    bool IsObjective() const;
    // Money, WSU, conscripts and VP the region yields to the faction (an
    // empty record without structures, out of play or under another
    // controller); with turnPeriod only in the turn period of
    // aseTurnIndexProd (every turn for -1).
    void GetAssetsProduction(bool turnPeriod, TAssetRec& rec);
    // The same without the turn-period test, computed once for the record.
    void GetCachedAssetsProduction(TAssetRec& rec);
    // Supply, ammunition and power of the faction's structures and city here.
    void GetSupplyProduction(TAssetRec& rec);
    // The region counts for the faction's economy: its capital, or a region
    // holding an "*ECC*" structure, a city of level 3 or more or a harbour
    // of a faction that counts for it. With besiegedExcludes a besieged
    // record never counts.
    bool IsECCRegion(bool besiegedExcludes) const;
    // The region or one of its neighbours (records created) is an ECC region.
    bool IsECCOrNearECC(bool besiegedExcludes);
    // The ECC neighbour (records created) of highest transport level above
    // 0, the first on ties; nothing when none.
    TRegion* GetBestECCNeighbour(bool besiegedExcludes);
    // The structures' summed build weight for the domain (0 land, 1 air,
    // else naval).
    int32_t GetStructuresYield(int32_t kind) const;
    // The faction's production coefficient for the region's transport level.
    int32_t GetTransportCoeff() const;

    // ---- Saving into one text (URegion.cpp) ----
    void Serialize(TLineWriter& out) const;

    // ---- Harbour blockade, bombardment and fleets (URegionHarbor.cpp) ----
    // Clears both harbour flags; a record holding structures where the
    // faction may dock gets the landlocked flag without a water neighbour,
    // else the operating flag at the first water neighbour where hostile
    // naval superiority (with bombardment next to it) stays below the
    // blockade level. A caught fault is logged as critical with its step.
    void CalcOperatingHarbor();
    // The harbour does not operate (also without harbour).
    bool IsBlockaded() const { return !HarborOperating; }
    bool IsFreeOfBlockade() const { return HarborOperating; }
    // The blockade level less the friendly naval combat elements here, the
    // bombardment next to the region counted as in the blockade test.
    int32_t GetBlockadeMargin() const;
    // Stacks of the faction's enemies (allies, itself included) able to
    // bombard stand in a land region in play next to this one; under
    // rulStraitBlockOn only around a StraitBlock region, and the scan ends
    // at the first neighbour without StraitBlock.
    bool IsEnemyBombarding() const;
    bool IsFriendBombarding() const;
    // The summed power of those enemy stacks; 0 when none.
    int32_t GetEnemyBombardPower() const;
    // Where the faction may not dock in the region's structures (and no
    // canal stands there), its fleets are captured by the controller's
    // first stack (with capture), sent to the first enterable water
    // neighbour where the faction has a record, or destroyed; without water
    // neighbours they are destroyed and empty stacks removed. True when a
    // fleet was handled beside water.
    bool CheckEjectFleets(bool capture);
    // Every stack inside a structure leaves it (not entrenched, holding the
    // leave order), then the fleets are checked with capture. True when a
    // stack left.
    bool LeaveStructures();
    // Summed over the faction's naval stacks here; 0 when commerceOnly is
    // set and the region is no commerce zone.
    int32_t GetTransportCapacity(bool commerceOnly) const;
    // The commerce ships; under rulSupply above 1 the larger of them and
    // the transport capacity.
    int32_t GetShippingCapacity(bool commerceOnly) const;
    int32_t GetNavalPower() const;
    // A stack of the faction here is a fleet lying in port.
    bool HasDockedFleet() const;

    // ---- Detection and air reconnaissance (URegionDetection.cpp) ----
    // The faction's detection in the region for the domain (0 land, 2
    // naval): on land 2 from Control or (loyalty rule) loyalty of 51, else
    // 0, raised to the best land detection of its stacks here; at sea the
    // best sea detection of its stacks. With allies, raised to the value of
    // each faction sharing its view that has a record here (none created).
    // Another domain is logged as an error: 0.
    int32_t GetDetectValue(int32_t domain, bool allies) const;
    // The region commons give the faction a detection level of 0 here for
    // the kind (0 land, 2 naval).
    bool IsUndetected(int32_t kind) const;
    // A stack of the faction here holds an air element.
    bool HasAirElements() const;
    // The region where a reconnaissance mission from here goes this turn:
    // this one when hostile stacks face each other here, it was not
    // reconnoitred this turn and aircraft fly in its weather; else, among
    // the regions within range link steps (records created) that are in
    // play, near enough, not reconnoitred this turn and flyable, the one of
    // the highest hostile power as the faction sees it (the first on ties,
    // a die deciding between powers of 0). Nothing when none.
    TRegion* PickAirReconTarget(int32_t turn, int32_t range);
    // The aircraft of the faction's stacks here that fly a reconnaissance
    // over the target (the list emptied first): with escort the escorts
    // first, then reconnaissance aircraft by choice until the thresholds
    // are reached; an empty list when they would see too little.
    void SelectReconAircraft(std::vector<TSubUnit*>& list, const TRegion& target, bool escort) const;
    // The fighters of the faction's stacks here that meet an incoming air
    // strength (the list emptied first with clear): first-choice fighters
    // until airCombatRatioPrimary percent of their air combat reaches it,
    // then second-choice ones while airCombatRatioSecondary percent falls
    // short.
    void SelectInterceptors(std::vector<TSubUnit*>& list, int32_t strength, bool clear) const;

    // ---- Peoples, population, entrenchments and training (URegionPeople.cpp) ----
    // 0 when the region's main people is the faction's state people, 1 when
    // it is one of its national peoples (collected on first use), else 2.
    int32_t GetEthnicRelation() const;
    // 0 when the region's main religion is that of the faction's capital, 1
    // when it is one of its main religions (computed on first use), else 2.
    int32_t GetReligionRelation() const;
    // The colonial module's value for the region; 0 without one.
    int32_t GetColonialValue() const;
    // The region's weighted population when the faction controls the
    // region, else 0.
    int32_t GetOwnedPop() const;
    // The faction's Control share of the population the weights leave out.
    int32_t GetControlledRuralPop() const;
    int32_t GetTaxablePop() const;
    // The people of class 1 (serviles) .. 6 (aristocrats) that count for the
    // faction: the weighted part (90, 100, 90, 90, 0, 25 percent) when it
    // controls the region, plus its Control share of the rest.
    int32_t GetPopClass1() const;
    int32_t GetPopClass2() const;
    int32_t GetPopClass3() const;
    int32_t GetPopClass4() const;
    int32_t GetPopClass5() const;
    int32_t GetPopClass6() const;
    // 1.0 at full loyalty, education, contentment and development; lowered
    // per 10 points short of each, by pillage, and changed by the faction's
    // modifiers of the religion and people relations.
    double GetPopGrowthRate() const;
    // The common's militancy threatens the faction: above 0 for attribute
    // 30 at 3, from 10 at 2, from 30 for any.
    bool IsMilitancyThreat() const;
    // Both entrenchment values lose the percentage of the region's weather
    // (each loss rounded); nothing while the region has no weather.
    void DecayEntrenchments();
    // Transport level 3 or 4 and a friendly control of at least 25.
    bool HasTransportNetwork() const;
    // A tribal faction trains everywhere; otherwise a structure of that
    // recovery kind whose level reaches its replacement level (99 never),
    // unless the record's city cannot be supplied.
    bool CanTrainKind(int32_t kind) const;
    // The record's structures of kind fort, city, depot.
    int32_t CountForts() const;
    int32_t CountCities() const;
    int32_t CountDepots() const;

    // ---- Stacks by kind and bombardment (URegionStacks.cpp) ----
    // The stack with the longest bombardment range above 0 (the first on
    // ties); with insideOnly only stacks inside a structure. Nothing when none.
    TGroup* GetLongestBombardGroup(bool insideOnly) const;
    // The summed power of the stacks of the kind.
    int32_t GetPowerOfKind(int32_t kind) const;
    // The summed weight of the stacks of the kind that are not held in place.
    int32_t GetWeightOfKind(int32_t kind) const;

private:
    // A record of no region yet, for a block to fill.
    explicit TRegion(TListRegions* list);

    int32_t FControl = 0;
    int32_t FLoyalty = 0;
    int32_t FAirRecoMod = 0;
    int32_t FEntrenchPts = 0;
    int32_t FEntrenchPtsStruct = 0;
    TListGroups FGroups;
    TStructures FStructures;
};

class TListRegions : public TObjectList<TRegion> {
public:
    explicit TListRegions(TFaction* faction) : Faction(faction) {}

    TFaction* Faction;

    // Adds the record at its place in UID order (after records of the same UID).
    void AddRegion(std::unique_ptr<TRegion> region);
    // Removes and frees the record.
    void RemoveRegion(TRegion* region);
    // The record of the region; a missing one is created only with create.
    // Nothing (logged) when the record cannot be made.
    TRegion* Fetch(int32_t regionUID, bool create);
    // The record Fetch without creation gives, by the same look-up (without
    // the frame Fetch sets up for making one): nothing when none.
    TRegion* Find(int32_t regionUID) { return FindRecord(regionUID); }
    // Fetches, with creation, the records of the regions linked to every
    // record that is not empty.
    void CreateNeighbourRecords();
    // Fetch(uid, true) of each listed UID in turn, the records in the order
    // of the list (nothing for one that cannot be made). On a list in
    // strictly ascending UID order, fetched in strictly ascending order, the
    // missing records are made first and put in place in one merge instead
    // of one insertion each.
    std::vector<TRegion*> FetchAll(const std::vector<int32_t>& regionUIDs);
    bool HasStructureNamed(const std::string& name) const;
    // Asks the memory for the record of the region ahead of a Fetch of it,
    // when the list is indexed: a caller about to fetch the records of one
    // region from many lists has them all on their way at once. The record
    // the index holds for the UID, nothing when none or not indexed.
    TRegion* PrefetchRecord(int32_t regionUID) const {
        TRegion* record = IndexedRecord(regionUID);
        if (!record) return nullptr;
        // What a rebuild of the region's common reads of the record: its UID,
        // colonial values, control and loyalty just before its stacks, and its
        // stacks and structures.
        const char* groups = reinterpret_cast<const char*>(&record->GetGroups());
        __builtin_prefetch(&record->UID);
        __builtin_prefetch(&record->ColonialPenetration);
        __builtin_prefetch(groups - 24);
        __builtin_prefetch(groups + 8);
        __builtin_prefetch(reinterpret_cast<const char*>(&record->GetStructures()) + 40);
        return record;
    }
    // The record of the region as the built index holds it, without the
    // look-up counting towards an index: nothing when the list is not indexed
    // or its index has no record of that UID there. A record found here is
    // the one Fetch finds.
    // True when the built index holds no record of the UID: Find gives
    // nothing then, by the same look-up and without changing the list's
    // state. False when the list is not indexed or the index holds a record.
    bool IndexHoldsNone(int32_t regionUID) const {
        return FIndexState == TIndexState::Built &&
               (regionUID < 0 || size_t(regionUID) >= FRecordByUID.size() || !FRecordByUID[size_t(regionUID)]);
    }
    TRegion* IndexedRecord(int32_t regionUID) const {
        if (FIndexState != TIndexState::Built || regionUID < 0 || size_t(regionUID) >= FRecordByUID.size())
            return nullptr;
        TRegion* record = FRecordByUID[size_t(regionUID)];
        return record && record->UID == regionUID ? record : nullptr;
    }

    // ---- Record look-up by region UID (URegion.cpp) ----
    // Every change of the list passes here, so that Fetch may keep an index
    // from region UID to record while the list stays as it is.
    int32_t Add(std::unique_ptr<TRegion> item) {
        ListChanged();
        return TObjectList<TRegion>::Add(std::move(item));
    }
    void Insert(int32_t index, std::unique_ptr<TRegion> item) {
        ListChanged();
        TObjectList<TRegion>::Insert(index, std::move(item));
    }
    void Delete(int32_t index) {
        ListChanged();
        TObjectList<TRegion>::Delete(index);
    }
    std::unique_ptr<TRegion> Extract(int32_t index) {
        ListChanged();
        return TObjectList<TRegion>::Extract(index);
    }
    void Exchange(int32_t a, int32_t b) {
        ListChanged();
        TObjectList<TRegion>::Exchange(a, b);
    }
    void Clear() override {
        ListChanged();
        TObjectList<TRegion>::Clear();
    }
    template <typename Compare> void Sort(Compare compare) {
        ListChanged();
        TObjectList<TRegion>::Sort(compare);
    }

private:
    void ListChanged() {
        FIndexState = TIndexState::Stale;
        FFindsSinceChange = 0;
    }
    // The record of the region UID, nothing when none: the record
    // UGlobProc::FastFind finds.
    TRegion* FindRecord(int32_t regionUID);
    bool BuildIndex();

    enum class TIndexState { Stale, Built, Refused };
    TIndexState FIndexState = TIndexState::Stale;
    int32_t FFindsSinceChange = 0;
    // The record by region UID, nothing when none. AddRegion and RemoveRegion
    // keep a built index exact; every other change makes it stale.
    std::vector<TRegion*> FRecordByUID;
};
