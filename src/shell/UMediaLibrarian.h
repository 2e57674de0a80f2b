// The media librarian: the registry of every picture of the module's
// Graphics folder (PNG and BMP files, each with the drawing settings of its
// optional companion ".ini" file), looked up by the picture's name without
// folder, extension or case. It answers the tile size of a picture, which the
// map needs for the pictures of its decorations (world/UPictureSizes.h), and
// whether it holds a picture, which the region decisions ask
// (database/UMediaCatalog.h): it registers itself in both while it lives.
//
// Loading textures, drawing, sounds and music come with the renderer and the
// audio engine.
#pragma once

#include "core/UGlobClasses.h"
#include "database/UMediaCatalog.h"
#include "world/UPictureSizes.h"

#include <cstdint>
#include <set>
#include <string>

class TMediaLibrarian;

// One picture.
class TMediaInfo : public TObject {
public:
    TMediaLibrarian* Librarian = nullptr;
    std::string Title;    // the file's name without folder and extension, lower case: the key
    std::string FilePath; // full path, lower case
    int32_t FrameCount = 1; // animation frames (tile columns)
    int32_t Facings = 1;    // facings (tile rows): 1, 4 or 8
    bool Animated = false;
    int32_t TileHeight = 0, TileWidth = 0; // fixed tile size of the companion file
    bool FixedTiles = false;
    int32_t Pace = 100;     // animation speed in percent, 1..100
    int32_t Solidity = 31;  // alpha below which a pixel does not count for picking
    int32_t OffsetX = 0, OffsetY = 0;
    int32_t LastUse = 0;
    int32_t Preload = 0;

    // The size of one tile of the picture: the fixed size, else the
    // picture's size divided into its frames and facings; 0 when the
    // picture cannot be read.
    int32_t GetTileWidth();
    int32_t GetTileHeight();

private:
    void ReadPictureSize();
    int32_t FPictureWidth = -1, FPictureHeight = -1; // -1 until read
};

class TMediaLibrarian : public TObjectList<TMediaInfo>, public TPictureSizes, public TMediaCatalog {
public:
    // Registers every "png" and then every "bmp" file of the graphics folder
    // and its sub-folders; the first of two files with one title wins.
    explicit TMediaLibrarian(const std::string& graphicsFolder);
    ~TMediaLibrarian() override;

    std::string GraphicsFolder;

    // The entry of the name (tile suffix removed, case ignored). An unknown
    // name gives nothing when quiet; otherwise it is reported once per name
    // and gives the entry of "NothingBitmap.bmp" (nothing when there is none).
    TMediaInfo* GetMediaInfo(const std::string& name, bool quiet);
    // The entry whose title is the name without its extension; nothing when none.
    TMediaInfo* FastFind(const std::string& name) const;

    // The tile size of the picture (folder and extension of the name
    // removed first): of the fallback picture for an unknown name; 0 when
    // there is no picture at all.
    int32_t GetTileWidth(const std::string& name) override;
    int32_t GetTileHeight(const std::string& name) override;
    // The name is a picture of the library (GetMediaInfo, quiet).
    bool KnowsPicture(const std::string& name) override;
    // The number of a "$snd" sound alias (UMediaCatalog::GetSoundIndex).
    int32_t GetSoundIndex(const std::string& alias) const;

private:
    void Register(const std::string& path);

    std::string FLastName;
    TMediaInfo* FLastInfo = nullptr;
    std::set<std::string> FMissing; // names reported as missing
    std::set<std::string> FTitles;  // titles registered while loading
};
