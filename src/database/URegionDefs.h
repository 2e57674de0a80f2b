// The region definitions of the program: the map (world/UMap.h) with every
// region attached to its areas, and the questions the whole system asks about
// regions: land or water, terrain, neighbours (land, navigable water, within
// n steps), crossings on links, distances, minimap colours.
//
// Region arguments are region UIDs (= indexes of the map); every look-up of a
// region goes through TMap::Get, which logs an unknown UID as critical:
// callers test a UID that may be the no-region value -1 before asking.
// Weather arguments are weather indexes 0 to 4.
//
// While they live, the region definitions answer the areas' region questions
// (database/URegionLookup.h).
#pragma once

#include "database/URegionLookup.h"
#include "world/UMap.h"

#include <cstdint>
#include <string>
#include <vector>

class TTerrainDef;
class TMixedDoubleList;

class TRegionDefs : public TMap, public TRegionLookup {
public:
    // Loads the map from the regions folder and attaches every region to the
    // areas of the program that hold it.
    explicit TRegionDefs(const std::string& regionsFolder);
    ~TRegionDefs() override;

    // ---- Terrain ---------------------------------------------------------------

    // The terrain definition of the region's current terrain; nothing for an
    // unknown region.
    TTerrainDef* GetTerrainDef(int32_t region) const;
    std::string GetTerrainName(int32_t region) const;
    int32_t GetHideBonus(int32_t region, int32_t weather) const;
    // The current terrain's Kind is 0.
    bool IsLandRegion(int32_t region) const override;
    bool IsWaterRegion(int32_t region) const { return !IsLandRegion(region); }
    // Land, or water that no ship enters in that weather (all-water day cost 3000).
    bool IsLandOrClosedWater(int32_t region, int32_t weather) const;
    // Water that ships enter in that weather.
    bool IsNavigable(int32_t region, int32_t weather) const;
    // Current terrain 17, 18, 51, 52 or 53.
    bool IsRiverRegion(int32_t region) const;
    // Current terrain 1 or 2.
    bool IsOceanRegion(int32_t region) const;

    // ---- Neighbours ------------------------------------------------------------

    // The regions within depth link steps of the start, start first, appended
    // to the output (emptied first when clear); regions of the exclusion list
    // are neither listed nor crossed. Depth 0 or less gives the start alone.
    void GetRegionsList(int32_t start, TIntList& output, int32_t depth, bool clear,
                        const TIntList* exclusion) const override;
    // The same regions in the same order, in place of what `found` held.
    void GetRegionsList(int32_t start, std::vector<int32_t>& found, int32_t depth, const TIntList* exclusion) const;
    // Empties the output, then adds the linked water regions that ships can
    // enter in their current weather, with ocean (type 7) or all-water (type
    // 9) movement, neither over an impassable crossing nor into an
    // impassable terrain. Without a world root no region has a weather yet,
    // so none can be entered.
    void GetAdjWaterRegionsList(int32_t region, TIntList& output, bool ocean) const;
    // Empties the output, then adds the linked land regions; without
    // includeAll not those behind a crossing that medium foot cannot pass in
    // fair weather.
    void GetAdjLandRegionsList(int32_t region, TIntList& output, bool includeAll) const;
    // The region itself when it is land; for water the linked land region
    // whose centre is nearest (the first of equal ones), else the region.
    int32_t GetNearestLandRegion(int32_t region) const;
    int32_t CountAdjLandRegions(int32_t region, bool includeAll) const;
    // The current terrain of the n-th (0 first) region of the all-water
    // GetAdjWaterRegionsList; -1 when there are fewer.
    int32_t GetAdjWaterTerrain(int32_t region, int32_t n) const;
    bool IsCoastal(int32_t region) const { return GetAdjWaterTerrain(region, 0) != -1; }
    // Over the all-water GetAdjWaterRegionsList: the ocean (terrain 1, 2),
    // coastal-waters (13) and shallow-water (3, 4) regions.
    void CountAdjWaterByTerrain(int32_t region, int32_t& ocean, int32_t& coastal, int32_t& shallow) const;
    bool HasAdjSeaAccess(int32_t region) const;
    // A link of a leads to b, without a crossing or over one that is not
    // excluded (exclude21: UID 21, exclude26: UID 26). -1 for either is
    // logged as critical: false.
    bool RegionAreLinked(int32_t a, int32_t b, bool exclude21, bool exclude26) const;
    // Empties the output, then adds every target of a's links that b links
    // to as well, in a's link order. An unknown region is logged as critical.
    void GetCommonRegion(int32_t a, int32_t b, TIntList& output) const;
    // The crossing terrain on a's first link to b; nothing without a link, for
    // a link terrain that is no crossing (-1 included), and, logged as
    // critical, for a terrain past the last one or a region -1.
    TTerrainDef* GetCrossing(int32_t a, int32_t b) const;
    int32_t GetCrossingUID(int32_t a, int32_t b) const;
    // The distance between the centres, rounded; with inDays in days of
    // travel: 192 map units a day on land, 384 at sea, their mean between a
    // land and a water region (at least 1 day). 0 for the same region.
    int32_t CalcDistance(int32_t a, int32_t b, bool inDays) const;
    // The value of a's trans link to b; -1 when a has none.
    int32_t GetTransLink(int32_t a, int32_t b) const;
    // Adds (UID, name) for every region whose name starts with the text,
    // case ignored, in UID order.
    void GetRegionsByNamePrefix(const std::string& text, TMixedDoubleList& output) const;

    // ---- Display and editing -----------------------------------------------------

    // The minimap colour of the region's current terrain; with capAlpha its
    // alpha lowered to that of the highlight colour.
    uint32_t GetTerrainColor(int32_t region, bool capAlpha) const;
    // The picture the main map lays over every region in texture mode.
    std::string GetRegionTextureName(int32_t region) const;
    // Writes "Coo<n>" = "x|y|0" into the region's file; tells the user when
    // the file cannot be found.
    void SetRegionCoordinate(int32_t region, int32_t n, int32_t x, int32_t y) const;

    // ---- The areas' questions --------------------------------------------------

    bool IsRegion(int32_t region) const override { return region >= 0 && region < Count(); }
    int32_t GetGrandAreaUID(int32_t region) const override;
    int32_t GetMidAreaUID(int32_t region) const override;
    const TRegionLinks& GetLinks(int32_t region) const override;
    // The region of the list that the game's region commons value most
    // (the first on ties); -1 for an empty list or outside a game.
    int32_t GetMostValuableRegion(const TIntList& regions) const override;

private:
    void AttachAreas();
    void CheckAttachments();
};

namespace URegionDefs {

// The region definitions of the program, made and freed by the start-up;
// none outside that.
extern TRegionDefs* RegionDefs;

} // namespace URegionDefs
