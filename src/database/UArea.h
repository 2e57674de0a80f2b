// Areas and theaters.
//
// An area is a named set of regions (a province, a country, a sea zone, a
// front): events, abilities, decisions, supply rules, weather zones and the AI
// refer to groups of regions through areas. The global areas are read from
// the file "Areas.ini" of the GameData folder (records of six lines: the tags,
// "UID", "Name", "Hierarchy" and "ListParams") and completed from
// "AreasExtInfos.ini" (colour, land or naval kind, harshness, outline
// pictures, positions, cache priority). An area's UID is its index. Areas of
// hierarchy 1 are the theaters (grand areas); 0 are mid areas, -2 lower areas.
//
// "ListParams" lists region UIDs parted by "|", usually as "$" aliases of
// region names, and may hold "\xA7" followed by an area UID to copy that
// area's regions in its place.
//
// Each faction also owns a TAreas of its own, which the AI fills with copies
// of areas and its working values.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TRegion;

class TArea : public TIntList {
public:
    // The values of the list are the UIDs of the area's regions in the
    // order of the file.
    int32_t UID = -1;
    std::string Name;
    int32_t Hierarchy = -1; // 1 theaters, 0 mid areas, -2 lower areas; -1 not given
    std::string ListParams; // the region list as written, aliases and sub-areas replaced
    TIntList SubAreas;      // areas whose regions were copied in
    uint32_t Color = 0;
    std::string InternalName;
    int32_t Kind = -1; // 0 land, 2 naval; -1 decided by the regions
    int32_t OverallHarshness = 0;
    bool IsSouth = false;
    std::string OutlineImg, MedOutlineImg, SmlOutlineImg;
    int32_t CachePriority = 0;
    TPoint Coo;
    TPoint Coo3{-1000, -1000};
    bool IsAllWater = false; // a theater without land region
    TIntList ExtraRegions;   // the second region list that the AI fills
    TObject* TradeArea = nullptr; // the trade area covering the area, set by the economy module
    // The theaters whose regions link into a theater's regions; rebuilt by
    // the world root at its creation (empty for other areas).
    std::vector<TArea*> AdjacentAreas;

    // AI working factors (own over hostile power), 1.0 when reset.
    double LandRatio = 1.0;
    double NavRatio = 1.0;
    double LandCoreRatio = 1.0;
    double NavCoreRatio = 1.0;
    // The AI's values of a faction's theater (its region list holds the
    // theater's regions and those within a few steps, ExtraRegions the
    // theater's own regions, IsAllWater marks a theater without land),
    // worked out afresh on each AI turn of the faction.
    int32_t OwnPowLand = 0, OwnPowNav = 0;  // own power over the region list
    int32_t OppPowLand = 0, OppPowNav = 0;  // hostile power there, by the detection level
    // The same over the own regions; CoreOwnPowLandRaw unweighted.
    int32_t CoreOwnPowLand = 0, CoreOwnPowNav = 0, CoreOwnPowLandRaw = 0, CoreOppPowLand = 0, CoreOppPowNav = 0;
    // Leader elements, elements of sub-types 0 to 3 and of 4 and 5 in the
    // own regions.
    int32_t CoreLeaderCount = 0, CoreSubTypeA = 0, CoreSubTypeB = 0;
    int32_t TransportPoints = 0;   // of the faction's stacks over the region list
    int32_t CorePowPerElement = 0; // CoreOwnPowLandRaw per element of sub-types 0 to 5
    int32_t InitialThreat = 0;     // the theater's threat weighted by the regions' values
    // The theater's special regions (records of the faction); none when 0.
    TRegion *MaxNeedRgn = nullptr, *MaxValRgn = nullptr, *MaxPickRgn = nullptr, *HQRgn = nullptr,
            *NavalGatherRgn = nullptr;
    bool AmphibPlanned = false;    // an amphibious operation leaves from NavalGatherRgn
    // Strategic values of the own regions, as the faction and as all
    // factions see them.
    int32_t StratValOwn = 0, StratValAll = 0;
    // The faction's other theaters of the same group that share a region.
    std::vector<TArea*> OverlapTheaters;

    bool ContainsRegion(int32_t region) const { return Contains(region, false); }
    int32_t GetRegionCount() const { return Count(); }
    bool IsLandArea() const { return Kind == 0; }
    bool IsTheater() const { return Hierarchy == 1; }
    // The land regions of the area's list, or of ExtraRegions when extra is
    // set; 0 while the regions are not loaded.
    int32_t CountLandRegions(bool extra) const;
    bool InExtraRegions(int32_t region) const { return ExtraRegions.Contains(region, false); }
    // The area's region of the highest value for the game; -1 when it has
    // none, the regions are not loaded or no game is.
    int32_t GetMostValuableRegion() const;
    // Appends the regions within depth link steps of the area's first region
    // (that region included, so it is listed again), regions of the
    // exclusion list neither listed nor crossed; with rebuild,
    // RebuildListParams. Nothing for an area without regions.
    void ExpandByLinks(int32_t depth, bool rebuild, const TIntList* exclusion);
    // ListParams becomes every region UID followed by "|".
    void RebuildListParams();
    // The source's values; from an area also its UID, Name, Hierarchy,
    // Color, Kind, InternalName, OverallHarshness and SubAreas.
    void CopyFrom(const TIntList& source) override;
    // The AI working factors to 1.0.
    void ResetWorkValues();
    // The AI's values of the area: powers, counts and sums 0, the four
    // ratios 1.0, no special region, no amphibious plan.
    void ResetAIValues();
    // NavRatio for an area without land region, else LandRatio.
    double GetWorkFactor() const { return IsAllWater ? NavRatio : LandRatio; }
};

using TAreaRefs = std::vector<TArea*>;

class TAreas : public TObjectList<TArea> {
public:
    // An empty list (a faction's).
    TAreas() = default;
    // The global areas: the records of the areas file, completed from the
    // extended-infos file.
    TAreas(const std::string& areasFile, const std::string& extInfosFile);

    // Completes the areas from the records of the extended-infos file.
    void LoadExtendedInfos(const std::string& file);

    // The area of the UID (= index); outside the list logged as an error
    // ("Out of bounds Area UID"): nothing.
    TArea* Get(int32_t uid) const;
    // The first area whose UID field is the UID (linear search); nothing when none.
    TArea* GetByUID(int32_t uid) const;
    // Whether the area of the UID holds the region; a bad area UID is logged
    // as an error and gives false.
    bool RegionInList(int32_t areaUID, int32_t region) const;
    // The area of the region's grand area; nothing when the region has none,
    // names no area or is not a region.
    TArea* GetGrandArea(int32_t region) const;
    // The area of the region's mid area through Get (logged when the region
    // has none); nothing when the region is not a region.
    TArea* GetMidArea(int32_t region) const;
    // Empties the output, then adds every other area of the same Hierarchy
    // that shares a region with the area.
    void GetOverlappingAreas(const TArea& area, TAreaRefs& output) const;
    // Empties the output, then adds each candidate other than the area, of
    // the area's Hierarchy (and of the given one unless it is -1), one of
    // whose regions has a link into a region of the area.
    void GetAdjacentAreas(const TArea& area, const TAreaRefs& candidates, TAreaRefs& output,
                          int32_t hierarchy) const;
    // The same with the candidates given by UID (UIDs outside the list are
    // logged by Get and passed over).
    void GetAdjacentAreasOfUIDs(const TArea& area, const TIntList& candidateUIDs, TAreaRefs& output,
                                int32_t hierarchy) const;
    // The largest CachePriority of the areas holding the region; 0 for a
    // region in none, negative, or of no priority above 0.
    int32_t GetCachePriority(int32_t region) const;

private:
    void ReadAreaRecords(const std::string& file);
    void ResolveSubAreas();
    void BuildCachePriorities();

    std::unordered_map<int32_t, int32_t> FCachePriorities; // region UID -> priority above 0
};

// The areas of hierarchy 1, in area order; references to areas owned by a TAreas.
class TTheaters : public TObject {
public:
    // Adds every area of hierarchy 1, in order.
    void Build(const TAreas& areas);
    void Add(TArea* area) { FItems.push_back(area); }
    int32_t Count() const { return int32_t(FItems.size()); }
    // The theater at index; outside the list raises EListError.
    TArea* Get(int32_t index) const;
    // Index of the area, -1 when absent.
    int32_t IndexOf(const TArea* area) const;
    // The theater whose UID is the region's grand area; nothing when none.
    TArea* GetTheaterOfRegion(int32_t region) const;

private:
    std::vector<TArea*> FItems;
};

namespace UArea {

// The areas of the program and their theaters, made and freed by the
// start-up; none outside that.
extern TAreas* Areas;
extern TTheaters* Theaters;

// Fills the theater list from the areas.
void CollectTheaters(TTheaters& theaters, const TAreas& areas);

} // namespace UArea
