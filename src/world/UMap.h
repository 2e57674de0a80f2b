// The map: the static definitions of the regions and the sea and rail lanes.
//
// The region definitions are read once at start-up, from the text cache
// "Regions.Cached" of the regions folder when it exists, else from every
// region file ("rgn") of that folder and its sub-folders, one region each.
// They are then sorted by UID, which is also a region's index: every part of
// the system reaches a region's static definition through TMap::Get with its
// UID. The lanes come from "Map.ini" of the module's GameData folder: records
// of five lines between "{ZUL_Lanes}" and "{/ZUL_Lanes}" (kind, name, points).
//
// Map coordinates read from the files are scaled by the setting
// sysMapCoordinatesCoeff (a percentage) and rounded, halves to even.
//
// The region-definition extension TRegionDefs (database/URegionDefs.h)
// descends TMap and adds the area memberships and the adjacency questions.
#pragma once

#include "core/UGeometry.h"
#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "database/UDoodad.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TTerrainDef;

class TRegionDef : public TUIDObject {
public:
    // UID, Kind (regions of kind 1 are not attached to areas) and Name are inherited.
    TRegionDef();

    std::string BitmapName;       // "Bitmap": the region's picture
    std::string WinterBitmapName; // "WinterBmp": the picture under winter weather
    std::string FileName;         // "FileName"
    int32_t X = 0, Y = 0;         // position of the picture on the map (scaled)
    int32_t XC = 0, YC = 0;       // centre of the region (scaled)
    int32_t SprFacing = 0;        // facing of the sprites drawn in the region, 0..7
    int32_t StraitBlock = 0;      // "StraitBlock": the region takes part in strait fire
    int32_t FixedSprite = 0;      // "FixedSprite"

    TListCoo DisplayCoos;              // places where the map view puts things, in order
    TListCoo Polygon;                  // the outline ("Poly" keys)
    std::vector<TPoint> PolygonPoints; // the outline for the point-in-polygon test
    TSegments PolygonEdges;            // consecutive points, closed from the last to the first
    TIntList Adjacencies;              // every "Adjacency" value in key order, duplicates and -1 kept
    TTriangles Triangles;              // the triangles that draw the picture (scaled, not rounded)
    TRegionLinks Links;                // one per neighbour; LinkTerrain from the "JumpLink" keys
    TDoodads Doodads;                  // the decorations placed on the region

    int32_t PolyMinX = 0, PolyMinY = 0, PolyMaxX = 0, PolyMaxY = 0; // as the record gives them (scaled)
    int32_t Width = 0, Height = 0;                                  // of that box
    // The polygon box widened by the pictures of the decorations.
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

    // Area memberships (hierarchy 1, 0 and -2), -1 until the region
    // definitions attach them.
    int32_t GrandArea = -1;
    int32_t MidArea = -1;
    int32_t LowerArea = -1;

    // Filled by the economy module: the region's trade area (the first
    // whose area holds it), whether some trade area lists it as maritime
    // trade (MTB) region, and every trade area that lists it so.
    TObject* TradeArea = nullptr;
    bool IsCommerce = false;
    std::vector<TObject*> TradeAreas;

    int32_t WeatherZone = -1;  // set by the weather model
    int32_t ColonialArea = -1; // set by the colonial module

    TDoubleList TransLinks; // pairs of neighbour UID and value ("TransLink" keys)

    // Working slots of the world root's interface look-ups, -1 when unused.
    std::array<int32_t, 9> WorkSlots;

    // The current terrain type: the region's own. During a game the region
    // commons may override it; they come with the loaded game.
    int32_t GetTerrainType() const { return FTerrainType; }
    // Asks the memory for the terrain type ahead of a read of it.
    void PrefetchTerrainType() const { __builtin_prefetch(&FTerrainType); }
    void SetTerrainType(int32_t terrainType) { FTerrainType = terrainType; }
    // The terrain definition of GetTerrainType; nothing without the
    // program's terrain definitions.
    TTerrainDef* GetTerrainDef() const;
    // The picture names; an empty one is first set to the UID in five
    // digits and "Region.bmp" ("Winter_" in front for the winter picture).
    const std::string& GetBitmapName();
    const std::string& GetWinterBitmapName();
    // SprFacing in degrees: 45 x facing for 1..7, 0 otherwise.
    int32_t GetFacingAngle() const;
    // Map editor: reads "DisplayNb" and the "Coo" keys of the region's file
    // (the regions folder, the UID, the name and ".rgn") again, when the file
    // exists, and writes the file back.
    void ReloadDisplayPoints();

private:
    int32_t FTerrainType = 0;
};

class TMap : public TUIDObjectList {
public:
    // Loads the region definitions of the folder, then the lanes of
    // "Map.ini" of the module's GameData folder.
    explicit TMap(const std::string& regionsFolder);
    ~TMap() override;

    // The lanes: entry i of each list describes lane i.
    TCooCollection LanePoints; // the points of each lane (scaled)
    TIntList LaneKinds;        // 0 sea lane, 1 rail lane
    TStringList LaneNames;
    // The MTB regions of every trade area (a region listed by two areas
    // stands twice); filled by the economy module.
    TIntList CommerceRegions;
    // One flag per lane: 1 where its line is built (the railways the map
    // view draws); a lane without a flag is not built.
    TIntList BuiltLines;
    bool IsLineBuilt(int32_t lane) const {
        return lane >= 0 && lane < BuiltLines.Count() && BuiltLines.GetValue(lane) == 1;
    }

    int32_t LaneCount() const { return LanePoints.Count(); }

    // Reads the lane records of the file; a missing file is logged as an
    // error and leaves the map without lanes.
    void LoadFromFile(const std::string& file);

    // The definition at index (= UID). Outside 0..Count-1: logged as
    // critical, nothing. Inline: every step of a path reads its regions.
    TRegionDef* Get(int32_t index) const {
        if (index >= 0 && index < Count()) [[likely]]
            return static_cast<TRegionDef*>(FItems[size_t(index)].get());
        ReportOutOfRange(index);
        return nullptr;
    }
    // UID of the first region (in UID order) whose outline holds the point;
    // -1 when none.
    int32_t GetRegionAtPoint(int32_t x, int32_t y) const;
    // UID of the region under the first (last) point of the lane, -1 when
    // none. A lane index outside the lanes is logged as critical: -1.
    int32_t GetSeaLaneOrigin(int32_t lane) const;
    int32_t GetSeaLaneDestination(int32_t lane) const;

protected:
    // Reads "Regions.Cached" of the folder when it exists, else the region
    // files; then sorts by UID and checks the UID sequence.
    void LoadRegionDefsFromCache(const std::string& folder);
    // Reads every region file of the folder and its sub-folders; read is the
    // number of files found. A file whose UID is loaded already is skipped.
    void LoadRegionDefsFromFiles(const std::string& folder, int32_t& read);
    // True when the definition at every index i has UID i.
    bool CheckUIDSequence() const;

private:
    [[gnu::cold, gnu::noinline]] void ReportOutOfRange(int32_t index) const;
    int32_t LaneEnd(int32_t lane, bool last, const char* operation) const;

    // The region under each lane's first and last point, filled on the first request.
    mutable TIntList FLaneOrigins;
    mutable TIntList FLaneDestinations;
};
