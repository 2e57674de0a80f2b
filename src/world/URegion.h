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
//     the structures' "{StrucList}" block, every line after two blanks
//   {/Region}
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "forces/UGroup.h"
#include "world/UStructures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFaction;
class TListRegions;
class TRegionCmn;
class TRegionDef;

class TRegion : public TUIDObject {
public:
    // UID and Name are inherited; Name is the definition's name.
    TRegion(int32_t uid, TListRegions* list);
    // A record read from a block; nothing when the block is refused.
    static std::unique_ptr<TRegion> CreateFromBlock(const std::vector<std::string>& lines, TListRegions* list);
    ~TRegion() override;
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    int32_t LocalSupply = -1; // -1: not computed
    int32_t SupplyLevel = -1; // -1: not computed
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
    int32_t AIValue = 0;
    TAssetRec AssetsProduction; // first field INT32_MIN: not computed
    int32_t LastReconTurn = 0;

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
    bool UnSerialize(const std::vector<std::string>* lines);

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

    // Appends, then sorts by UID.
    void AddRegion(std::unique_ptr<TRegion> region);
    // Removes and frees the record.
    void RemoveRegion(TRegion* region);
    // The record of the region; a missing one is created only with create.
    // Nothing (logged) when the record cannot be made.
    TRegion* Fetch(int32_t regionUID, bool create);
    // Fetches, with creation, the records of the regions linked to every
    // record that is not empty.
    void CreateNeighbourRecords();
    bool HasStructureNamed(const std::string& name) const;
};
