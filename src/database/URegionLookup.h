// What the areas ask of the map's regions, as a narrow interface.
//
// The areas group regions, but the regions themselves (their area
// attachments, terrains, links) belong to the region definitions, which are
// built after the areas at start-up and attach every region to its areas. The
// region definitions implement this interface and register themselves in
// URegionLookup::Regions while they live; until they do, the area questions
// that need a region's data answer as for an unknown region.
//
// Region arguments are region UIDs (= indexes of the map). Only IsRegion is
// asked of any UID: callers ask the others of regions it accepted, so that no
// look-up logs an unknown region.
#pragma once

#include <cstdint>

class TIntList;
class TRegionLinks;

class TRegionLookup {
public:
    virtual ~TRegionLookup() = default;

    // True when the UID is a region of the map.
    virtual bool IsRegion(int32_t region) const = 0;
    // The UIDs of the region's grand area (hierarchy 1) and mid area
    // (hierarchy 0); -1 when it has none.
    virtual int32_t GetGrandAreaUID(int32_t region) const = 0;
    virtual int32_t GetMidAreaUID(int32_t region) const = 0;
    // True when the region's current terrain is land.
    virtual bool IsLandRegion(int32_t region) const = 0;
    // The region's links to other regions.
    virtual const TRegionLinks& GetLinks(int32_t region) const = 0;
    // The regions within depth link steps of the start region, start first,
    // appended to the output (emptied first when clear is set); regions of
    // the exclusion list are neither listed nor crossed.
    virtual void GetRegionsList(int32_t start, TIntList& output, int32_t depth, bool clear,
                                const TIntList* exclusion) const = 0;
    // The region of the list with the highest value for the game (the first
    // on ties); -1 for an empty list.
    virtual int32_t GetMostValuableRegion(const TIntList& regions) const = 0;
};

namespace URegionLookup {

// The regions of the program while the region definitions live; none before.
extern TRegionLookup* Regions;

} // namespace URegionLookup
