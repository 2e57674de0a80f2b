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
// Dynamic graphic entry: twelve '|'-separated fields: image | alternative
// (weather) image | terrain UID (-1 any) | X | Y | tooltip | layer | "PH1" to
// "PH5". In the block the entries stand from the last to the first, each
// followed by the section sign 0xA7; "NULL" when there is none. So writing
// and reading a block reverses their order.
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TFaction;
class TGroup;
class TRegionCmns;
class TRegionDef;
class TStructure;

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

    // Writes the block into the list (emptied first); false, logged as
    // critical, when there is no list.
    bool Serialize(std::vector<std::string>* lines) const;
    // Reads a block, from its opening to its closing tag. False, with a
    // logged message, for no list, too few lines or a wrong tag; nothing of
    // the record changes then.
    bool UnSerialize(const std::vector<std::string>* lines);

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
    void SetLoyalty(int32_t value);
    // The stored level, lowered to 3 when above (written back).
    int32_t GetDevelopmentLevel();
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
    std::vector<TGroup*> Groups;
    std::vector<TStructure*> Structures;

    // Working values of the front-end export and the region overlay.
    int32_t ExportMark = 0;
    std::array<int32_t, 3> DisplayValues{};
    uint8_t SupplyMark = 0, ResupplyMark = 0;
    int32_t FogCache = -1, FogCache2 = -1; // -1: not computed

    TIntList LanesFrom, LanesTo;
    int32_t LaneTraffic = 0, LanePairTraffic = 0;

    int32_t Forage = 0; // 1 when the region has been pillaged
    int32_t VP = 0;
    int32_t BlockState = 0; // 0 in play, 2 out of play (always for definitions of Kind 1)
    int32_t TransportLvl = 0;
    uint8_t DistributionMark = 0;
    std::array<int32_t, 3> DistributionValues{};
    int32_t CityStyle = 0;

    TDoubleList Religions, Ethnics;                        // UID to share in percent
    TDoubleList HiddenResources, DiscoveredResources;     // resource key to amount

    TStringList DynGraphicEntries; // compared case-sensitively
    std::vector<std::string> DynGraphicNames, DynGraphicAltNames, DynGraphicTooltips;
    std::vector<int32_t> DynGraphicTerrains, DynGraphicX, DynGraphicY, DynGraphicLayers;

    std::vector<TFaction*> AirFactions; // rebuilt by the air module

private:
    int32_t FSupplyStock = 0, FAmmoStock = 0, FPowerStock = 0;
    int32_t FMoneyProd = 0, FWSUProd = 0, FConsProd = 0;
    int32_t FLoyalty = -1;
    int32_t FDevelopmentLevel = 0;
    int32_t FDevelopment = 0;
};
