/*
 * Keeps a catalogue of picture files with their tile data, loads their textures on first use and
 * drops idle ones when memory runs high, and plays sounds, music and voices. The constructor
 * registers the files, sorts the entries by title and then publishes the object; look-ups are
 * binary searches, so they depend on that sort. Drawing goes from a name to its entry, from there
 * to the texture, which is loaded if need be, and then to one tile of it. Playback goes from an
 * alias to a number to the audio object, with exceptions caught on the way. Settings flags and the
 * global music list decide what is audible.
 */
#include "shell/UMediaLibrarian.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/USysInfo.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatImages.h"
#include "platform/UPlatSystem.h"
#include "core/UGeometry.h"
#include "core/UTrigo.h"
#include "core/UZulMessageDlg.h"
#include "database/UArea.h"
#include "settings/USettings.h"
#include "shell/UDrawHelpers.h"
#include "shell/USplash.h"
#include "shell/UTexturePixel.h"
#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "turn/UMediaLink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Changes the letters A to Z and leaves other bytes alone, so the result doesn't depend on the
// locale. Titles are stored in this form and GetMediaInfo lowers its key the same way; the two
// must match for the search to hit.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

// An integer key of a companion file; a value that is not an integer reads 0.
int32_t CompanionInt(const std::string& file, const std::string& key, const std::string& def) {
    std::string value;
    TFileParser::GetValue(file, key, def, false, value);
    return ZUProcUtils::SafeStrToInt(value, true, 0);
}

// The name without its folder.
std::string WithoutFolder(const std::string& name) {
    // Accepts both kinds of separator and leaves a tile suffix in place: "units/inf.png|2" becomes
    // "inf.png|2".
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

} // namespace

// ---- TMediaInfo ----------------------------------------------------------------------

void TMediaInfo::ReadPictureSize() {
    // A width of zero or more means the size was already asked for. A failed read stores 0 by 0,
    // so an unreadable file is tried once and then reports empty tiles.
    if (FPictureWidth >= 0) return;
    if (!UPlatImages::PictureSize(FilePath, FPictureWidth, FPictureHeight)) FPictureWidth = FPictureHeight = 0;
}

// Takes the best source at hand: the sizes fixed when the texture was loaded, then the companion's
// tile size, then the picture's size divided by its frames. This lets layout code ask for sizes
// without loading the texture.
int32_t TMediaInfo::GetTileWidth() {
    if (Item) return FItemTileWidth;
    if (FixedTiles) return TileWidth;
    ReadPictureSize();
    return FPictureWidth / std::max(FrameCount, 1);
}

// Same order of sources as the width, but the picture's height is divided by the facings, because
// each facing is a row of the sheet.
int32_t TMediaInfo::GetTileHeight() {
    if (Item) return FItemTileHeight;
    if (FixedTiles) return TileHeight;
    ReadPictureSize();
    return FPictureHeight / std::max(Facings, 1);
}

// Does nothing when the texture is already there, and gives false without a librarian or a screen.
// The tile size is worked out here once and kept beside the texture for the size getters.
bool TMediaInfo::Load() {
    if (Item) return true;
    if (!Librarian || !Librarian->FScreen) return false;
    std::string error;
    Item = UDrawHelpers::MakeImageItem(FilePath, error);
    if (!Item) return false;
    if (FixedTiles) {
        FItemTileWidth = TileWidth;
        FItemTileHeight = TileHeight;
        // An animated picture chooses its tile by the animation again.
        if (Animated) FixedTiles = false;
    } else {
        // Frames lie side by side and facings one below the other: a picture 384 wide and 256 high
        // with 6 frames and 4 facings has tiles of 64 by 64. The lower bound of 1 keeps a
        // companion value of 0 from dividing by zero.
        FItemTileWidth = Item->Width() / std::max(FrameCount, 1);
        FItemTileHeight = Item->Height() / std::max(Facings, 1);
    }
    // A new texture is what raises memory use, so the limit is tested here. This may free other
    // entries' textures.
    Librarian->CheckMemory();
    return true;
}

// The texture stays owned by the entry and can be freed by a later load, so callers should use the
// pointer at once and not keep it.
UPlatScreen::TPlatTexture* TMediaInfo::GetImage() {
    // The time of use is stamped before loading: Load can start a sweep of idle textures, and the
    // new one must count as just used to survive it.
    if (Librarian) LastUse = Librarian->Elapsed();
    if (!Load()) {
        // A failed load may mean that memory ran out, so idle textures are freed and the load is
        // tried once more before giving up.
        if (Librarian) Librarian->FreeTextures();
        if (!Load()) {
            UProfiler::WriteLog({"TMediaInfo.GetImage", "Unable to get the texture", Title}, 2);
            return nullptr;
        }
    }
    return Item.get();
}

// ---- TMediaLibrarian -------------------------------------------------------------------

TMediaLibrarian::TMediaLibrarian(const std::string& graphicsFolder, UPlatScreen::TPlatScreen* screen,
                                 const std::string& soundsFolder)
    : GraphicsFolder(graphicsFolder), FScreen(screen) {
    // Milliseconds from the performance counter; the lower bound of 1 prevents a division by zero
    // if the frequency is reported as 0.
    Clock = [] { return UPlatSystem::PerfCounter() * 1000 / std::max<int64_t>(UPlatSystem::PerfFrequency(), 1); };
    MemoryUsedKB = [] {
        const int64_t used = UPlatSystem::ProcessWorkingSet();
        // An unknown working set, reported as negative, counts as 0, so it does not trigger the
        // freeing of textures.
        return used < 0 ? int64_t(0) : used / 1024;
    };
    PhysicalMemoryKB = [] {
        UPlatSystem::TMemoryCounters counters;
        UPlatSystem::MemoryCounters(counters);
        return counters.TotalPhys / 1024;
    };
    // Elapsed counts from this tick. It has to be set before the pictures are registered, because
    // a preloaded one already runs the memory check.
    FCreationTick = Clock();
    LastMemoryCheck = 0;
    const int64_t start = UPlatSystem::PerfCounter();
    // The splash of the start-up tells the version, the module and the user.
    TSplash* splash = USplash::Splash;
    if (splash) {
        splash->lbVersion.Caption = ULocalize::VersionCaption;
        splash->lbContact.Caption = ULocalize::Localize("strModDir") + " " + UGlobVar::ModuleRoot();
        splash->lbStatus.Caption = ULocalize::Localize("strUser") + " " + USysInfo::UserName() + " " +
                                   USysInfo::ComputerName() + "_" + ZUProcUtils::GetWindowsVersion();
    }
    // The device's largest texture; a smaller one than the module asks for
    // gets a warning, and start-up goes on.
    if (FScreen) {
        const int32_t size = FScreen->MaxTextureSize();
        UProfiler::WriteLog({"Max Texture size:", size, "x", size}, 0);
        if (size < USettings::sysMaxTexSize) {
            const std::string text = ULocalize::FormatLoc(ULocalize::Localize("strTextureSizeError"),
                                                          {std::to_string(size), std::to_string(size)});
            UZulMessageDlg::LocShowMessage(text);
            UProfiler::WriteLog({text}, 1);
        }
    }
    // The sounds come before the pictures: music 0 plays while they load.
    if (!soundsFolder.empty()) CreateAudio(soundsFolder);
    std::string folder = graphicsFolder;
    ZUProcUtils::IncludeTrailingBackslash(folder);
    std::vector<std::string> files;
    // PNG files are listed before BMP files, and Register keeps the first file of a title, so the
    // PNG wins when both exist.
    for (const char* mask : {"*.png", "*.bmp"})
        for (const std::string& path : UPlatFiles::SplitLines(ZUProcUtils::ListFiles(folder + mask, true)))
            files.push_back(LowerAscii(path));
    if (splash) {
        splash->ProgressMax = int32_t(files.size() / 20);
        splash->ProgressPosition = 0;
        splash->ProgressVisible = true;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        // The caption changes once per 500 files to keep the overhead low: at file 1500 of 6000 it
        // shows 25%.
        if (splash && i > 0 && i % 500 == 0) {
            char percent[16];
            std::snprintf(percent, sizeof percent, "%.0f", double(i) * 100.0 / double(files.size()));
            splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingTexture") + " " + percent + "%";
            ++splash->ProgressPosition;
            splash->Pump();
        }
        Register(files[i]);
    }
    // FastFind searches by halves and needs this order. Look-ups by name, such as the
    // RemoveTexture call further down, must come after it.
    Sort([](const TMediaInfo& a, const TMediaInfo& b) { return a.Title.compare(b.Title); });
    // The set of titles serves to spot duplicates during registration and is not needed once the
    // entries are sorted.
    FTitles.clear();

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f",
                  double(UPlatSystem::PerfCounter() - start) / double(UPlatSystem::PerfFrequency()));
    const int64_t memory = UPlatSystem::ProcessWorkingSet();
    UProfiler::WriteLog({"TMediaLibrarian.Create", "Finished loading images in", seconds, "seconds", "Memory usage:",
                         std::to_string(memory < 0 ? 0 : memory / 1024) + " kb"},
                        0);
    // Published after the entries are complete and sorted, so that code using these pointers finds
    // a catalogue that can be searched.
    UPictureSizes::Pictures = this;
    UMediaCatalog::Catalog = this;
    // The splash picture is no longer needed in video memory.
    if (FScreen) RemoveTexture(ULocalize::Localize("ImgSplashScreen"));
    if (splash) {
        splash->ProgressVisible = false;
        splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingData");
        splash->Pump();
    }
}

TMediaLibrarian::~TMediaLibrarian() {
    // The installed link refers to this object and is owned by it, so it is taken out before both
    // go. A link that someone else installed since then is left in place, and the global pointers
    // below are treated the same way.
    if (FLink && &UMediaLink::Media() == FLink.get()) UMediaLink::Install(nullptr);
    if (UMediaLibrarian::MediaLibrarian == this) UMediaLibrarian::MediaLibrarian = nullptr;
    Audio.reset();
    VoiceSets.Clear();
    VoiceBases.Clear();
    if (UPictureSizes::Pictures == this) UPictureSizes::Pictures = nullptr;
    if (UMediaCatalog::Catalog == this) UMediaCatalog::Catalog = nullptr;
}

// Adds one picture with the values of its ".ini" companion, which has the same path apart from the
// extension. A missing picture or a title already taken is logged and skipped; without a companion
// the entry keeps its default values.
void TMediaLibrarian::Register(const std::string& path) {
    const std::string title = ZUProcUtils::ExtractFileTitle(path);
    const std::string companion = ZUProcUtils::CutLastExtension(path) + ".ini";
    const bool hasPicture = UPlatFiles::FileExists(path);
    const bool hasCompanion = UPlatFiles::FileExists(companion);
    if (!hasPicture) {
        UProfiler::WriteLog({"TMediaLibrarian.Create", "Graphic file doesnt exists: ", path,
                             hasCompanion ? ", ExImage ignored" : " , image ignored"},
                            2);
        return;
    }
    if (!FTitles.insert(title).second) {
        UProfiler::WriteLog({"TMediaLibrarian.Create", "Redundant ImageID:", title, ", ExImage ignored"}, 0);
        return;
    }
    auto info = std::make_unique<TMediaInfo>();
    info->Librarian = this;
    info->Title = title;
    info->FilePath = path;
    if (hasCompanion) {
        info->FrameCount = CompanionInt(companion, "Frame", "1");
        // Pace is a percentage of the frame counter's speed. ComputeTile multiplies by it, so 0
        // would freeze the animation and is raised to 1.
        info->Pace = ZUProcUtils::Clamp(CompanionInt(companion, "Pace", "100"), 1, 100);
        info->Solidity = CompanionInt(companion, "Solidity", "31");
        info->OffsetX = CompanionInt(companion, "OffSetX", "0");
        info->OffsetY = CompanionInt(companion, "OffSetY", "0");
        info->Facings = CompanionInt(companion, "Facing", "1");
        info->Preload = CompanionInt(companion, "Preload", "0");
        info->TileWidth = CompanionInt(companion, "TileWidth", "0");
        info->TileHeight = CompanionInt(companion, "TileHeight", "0");
        // An explicit tile size replaces the split into frames and facings. A single given side
        // makes square tiles: TileWidth 32 and TileHeight 0 give 32 by 32. A negative side turns
        // fixed tiles off again.
        if (info->TileWidth != 0 || info->TileHeight != 0) {
            info->Facings = 1;
            info->FixedTiles = true;
            if (info->TileWidth == 0) info->TileWidth = info->TileHeight;
            if (info->TileHeight == 0) info->TileHeight = info->TileWidth;
            if (info->TileWidth < 1 || info->TileHeight < 1) info->FixedTiles = false;
        }
        // ComputeTile has row rules for 4 and 8 facings and treats other counts as a single row,
        // so a different number is reported and set to 1.
        if (info->Facings != 1 && info->Facings != 4 && info->Facings != 8) {
            UProfiler::WriteLog(
                {"TMediaLibrarian.Create", "ImageID:", title, "has a wrong number of faces:", info->Facings}, 2);
            info->Facings = 1;
        }
        std::string animated;
        TFileParser::GetValue(companion, "Animated", "1", false, animated);
        info->Animated = animated == "1";
    }
    // Ownership moves into the list on the next line, but the object itself stays where it is, so
    // this pointer remains usable afterwards.
    TMediaInfo* added = info.get();
    Add(std::move(info));
    if (hasCompanion && added->Preload == 1) {
        added->Load();
    } else if (!hasCompanion && USettings::TexAtStart && UArea::Areas && !title.empty() && title[0] >= '0' &&
               title[0] <= '9' && path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) {
        // A region's own picture is loaded at start when its areas ask for it.
        if (UArea::Areas->GetCachePriority(std::atoi(title.c_str())) > 0) added->Load();
    }
}

// Finds an entry by its exact title, or gives null. The extension is cut off first, so "flag.png"
// and "flag.bmp" find the same entry. The key must be lower case already and carry no tile suffix;
// GetMediaInfo takes care of both.
TMediaInfo* TMediaLibrarian::FastFind(const std::string& name) const {
    const std::string title = ZUProcUtils::CutLastExtension(name);
    const auto found = std::lower_bound(FItems.begin(), FItems.end(), title,
                                        [](const std::unique_ptr<TMediaInfo>& info, const std::string& key) {
                                            return info->Title < key;
                                        });
    // The search stops at the first title not less than the key, which may be a different one, so
    // equality is tested before it counts as a find.
    return found != FItems.end() && (*found)->Title == title ? found->get() : nullptr;
}

TMediaInfo* TMediaLibrarian::GetMediaInfo(const std::string& name, bool quiet) {
    std::string key = name.substr(0, name.find('|'));
    key = LowerAscii(key);
    // The last name and what it found are remembered; the stand-in picture
    // is never remembered as a find, so a quiet and a loud look-up of the
    // same unknown name each answer as they should.
    if (key != FLastName) {
        // The remembered pointer stays good because freeing a texture empties the entry but keeps
        // it in the list. Code that removes or replaces entries would have to reset this memory as
        // well.
        FLastName = key;
        FLastInfo = FastFind(key);
    }
    if (FLastInfo || quiet) return FLastInfo;
    if (FMissing.insert(key).second)
        UProfiler::WriteLog({"TMediaLibrarian.GetMediaInfo:", "Unable to find MediaInfo for image: ", key}, 0);
    return FastFind("nothingbitmap.bmp");
}

// The size getters strip a folder from the name; the drawing calls pass the name on unchanged and
// so expect it without one.
int32_t TMediaLibrarian::GetTileWidth(const std::string& name) {
    TMediaInfo* info = GetMediaInfo(WithoutFolder(name), false);
    return info ? info->GetTileWidth() : 0;
}

int32_t TMediaLibrarian::GetTileHeight(const std::string& name) {
    TMediaInfo* info = GetMediaInfo(WithoutFolder(name), false);
    return info ? info->GetTileHeight() : 0;
}

int32_t TMediaLibrarian::GetSoundIndex(const std::string& alias) const {
    return UMediaCatalog::GetSoundIndex(alias);
}

bool TMediaLibrarian::KnowsPicture(const std::string& name) {
    return GetMediaInfo(name, true) != nullptr;
}

// ---- Textures ----------------------------------------------------------------------------

int32_t TMediaLibrarian::Elapsed() const { return int32_t(Clock() - FCreationTick); }

// MemUsage is a percentage of physical memory: with 16000000 KB and a setting of 50, the limit is
// 8000000 KB.
bool TMediaLibrarian::MemoryAboveLimit() const {
    return MemoryUsedKB() > PhysicalMemoryKB() * int64_t(USettings::MemUsage) / 100;
}

// Runs at most once a second, since it is called after each texture load and asking the system for
// memory figures has a cost. Loads during the first second after creation are not tested at all.
void TMediaLibrarian::CheckMemory() {
    const int32_t now = Elapsed();
    if (now - LastMemoryCheck < 1000) return;
    LastMemoryCheck = now;
    if (MemoryAboveLimit()) FreeTextures();
}

// Frees textures in up to three passes, for those idle 80, 40 and 20 seconds, and stops as soon as
// memory is below the limit. With idle times of 90, 50 and 10 seconds, the first pass drops the
// first texture, the second pass drops the second if memory is still short, and the last one
// stays, being in recent use.
void TMediaLibrarian::FreeTextures() {
    const int32_t now = Elapsed();
    bool first = true;
    for (int32_t unused : {80000, 40000, 20000}) {
        // The first pass runs even below the limit, because GetImage also calls this after a
        // failed load, when the memory figure alone may not show the shortage.
        if (!first && !MemoryAboveLimit()) return;
        first = false;
        for (const auto& info : FItems)
            if (info->Item && now - info->LastUse >= unused) info->Item.reset();
    }
}

UPlatScreen::TPlatTexture* TMediaLibrarian::GetImage(const std::string& name) {
    TMediaInfo* info = GetMediaInfo(name, false);
    return info ? info->GetImage() : nullptr;
}

// Releases the texture but keeps the entry, so a later GetImage loads it again. False means there
// was nothing to release.
bool TMediaLibrarian::RemoveTexture(const std::string& name) {
    TMediaInfo* info = GetMediaInfo(name, false);
    if (!info || !info->Item) return false;
    info->Item.reset();
    if (USettings::FullDebug)
        UProfiler::WriteLog({"Removed texture", name, "from memory at", Elapsed()}, 0);
    return true;
}

// Numbers the tiles row by row, one row per facing. With 6 frames, Pace 50, frame 9 and facing 4
// of a 4-facing picture, the animation gives 9 * 50 / 100 = 4, the row is 4 / 2 = 2, and the tile
// is 6 * 2 + 4 = 16.
int32_t TMediaLibrarian::ComputeTile(const TMediaInfo& info, int32_t frame, int32_t facing) {
    // A companion "Frame" below 1 reads as 1.
    const int32_t frames = std::max(info.FrameCount, 1);
    int32_t tile = 0;
    if (info.Animated) {
        // The product is taken in 64 bits, since a long-running frame counter times Pace could
        // overflow 32 bits.
        tile = int32_t(int64_t(frame) * info.Pace / 100 % frames);
        // The remainder of a negative frame is negative in C++; adding the frame count brings it
        // back into range, so -1 of 6 becomes 5.
        if (tile < 0) tile += frames;
    }
    // Facings come in eighths of a turn. A picture with four rows shares each between two
    // neighbours: facings 4 and 5 both use row 2.
    if (info.Facings == 4) tile += frames * (facing / 2);
    else if (info.Facings == 8) tile += frames * facing;
    return tile;
}

void TMediaLibrarian::GetOffsets(const std::string& name, int32_t& x, int32_t& y) {
    // Cleared first, so that a name without an entry leaves no old values with the caller.
    x = y = 0;
    TMediaInfo* info = GetMediaInfo(name, false);
    if (!info) return;
    x = info->OffsetX;
    y = info->OffsetY;
}

namespace {

// The tile suffix of a name ("name|3" gives 3), -1 when it has none.
int32_t MediaTileSuffix(const std::string& name) {
    const size_t bar = name.find('|');
    if (bar == std::string::npos) return -1;
    // A suffix that is not a number reads as tile 0, which differs from having no suffix at all.
    return ZUProcUtils::SafeStrToInt(name.substr(bar + 1, 255), true, 0);
}

// The tile's place in the texture.
void MediaTileOrigin(const UPlatScreen::TPlatTexture& texture, int32_t tile, int32_t tileWidth, int32_t tileHeight,
                     int32_t& x, int32_t& y) {
    x = y = 0;
    if (tile < 0 || tileWidth <= 0) return;
    // Tiles are counted from left to right, then down. In a texture 256 wide with tiles of 64 by
    // 64 there are 4 columns, so tile 6 lies at 128, 64. The lower bound of 1 covers a tile wider
    // than the texture.
    const int32_t columns = std::max(texture.Width() / tileWidth, 1);
    x = tile % columns * tileWidth;
    y = tile / columns * tileHeight;
}

} // namespace

// The suffix of the name chooses the tile of a picture with fixed tiles; for other pictures the
// frame and facing choose it and the suffix is ignored. Scale is a percentage of the tile size: a
// tile 64 wide at 150 is drawn 96 wide.
void TMediaLibrarian::Draw(const std::string& name, int32_t x, int32_t y, uint32_t color, int32_t frame,
                           int32_t facing, int32_t scale) {
    if (name.empty() || !FScreen) return;
    int32_t tile = MediaTileSuffix(name);
    TMediaInfo* info = GetMediaInfo(name, false);
    if (!info) {
        UProfiler::WriteLog({"TMediaLibrarian.Draw:", "Unable to find image ", name}, 0);
        return;
    }
    // The texture is fetched before FixedTiles and the tile sizes are read, because loading clears
    // that flag on an animated picture and settles the sizes.
    UPlatScreen::TPlatTexture* texture = info->GetImage();
    if (!texture) {
        UProfiler::WriteLog({"TMediaLibrarian.Draw:", "Unable to find image ", name}, USettings::FullDebug ? 2 : 0);
        return;
    }
    if (!info->FixedTiles) tile = ComputeTile(*info, frame, facing);
    int32_t tileWidth = info->GetTileWidth(), tileHeight = info->GetTileHeight();
    int32_t sx = 0, sy = 0;
    // A fixed-tile picture named without a suffix is drawn whole.
    if (tile < 0) {
        tileWidth = texture->Width();
        tileHeight = texture->Height();
    } else {
        MediaTileOrigin(*texture, tile, tileWidth, tileHeight, sx, sy);
    }
    const float factor = float(scale) / 100.0f;
    FScreen->DrawTile(*texture, sx, sy, tileWidth, tileHeight, float(x), float(y), float(tileWidth) * factor,
                      float(tileHeight) * factor, 0.0f, UDrawHelpers::Brightened(color));
}

// Draws each segment as a whole picture stretched to the segment's length and turned along it.
// With onePicture, the first segment's picture and colour serve for all of them.
void TMediaLibrarian::DrawSegments(const TSegments& segments, int32_t width, bool onePicture) {
    if (!FScreen || segments.Count() == 0) return;
    FScreen->SetLinearFilter(true);
    const TSegment& first = *segments.Get(0);
    for (int32_t i = 0; i < segments.Count(); ++i) {
        const TSegment& s = *segments.Get(i);
        std::string picture = onePicture ? first.Text : s.Text;
        const uint32_t color = onePicture ? first.Color : s.Color;
        if (picture.empty()) picture = "NothingBitmap.bmp";
        TMediaInfo* info = GetMediaInfo(picture, false);
        // Leaves the loop and not the method, so that the linear filter is switched off again
        // below. The remaining segments are not drawn.
        if (!info) break;
        UPlatScreen::TPlatTexture* texture = info->GetImage();
        if (!texture) {
            UProfiler::WriteLog({"TMediaLibrarian.DrawSegments:", "Unable to find image ", picture}, 2);
            break;
        }
        const int32_t x1 = int32_t(s.X1), y1 = int32_t(s.Y1), x2 = int32_t(s.X2), y2 = int32_t(s.Y2);
        // The angle comes from the end points cut to whole pixels, as is the drawing position,
        // while the length uses the exact coordinates.
        const float angle = 360.0f - UTrigo::GetReverseAngle(x1, y1, x2, y2);
        const float length = float(UTrigo::Distance(s.X1, s.Y1, s.X2, s.Y2));
        FScreen->DrawTile(*texture, 0, 0, texture->Width(), texture->Height(), float(x1), float(y1), length,
                          float(width), angle, UDrawHelpers::Brightened(color));
    }
    FScreen->SetLinearFilter(false);
}

// Tells whether a point, given relative to the tile's corner, lets a click or hover through. A
// name containing "bmp" in any case counts as solid without loading anything; a picture that can't
// be found or loaded counts as transparent.
bool TMediaLibrarian::IsTransparentAt(const std::string& name, int32_t x, int32_t y, int32_t frame, int32_t facing) {
    if (ZUProcUtils::UpperAsciiText(name).find("BMP") != std::string::npos) return false;
    int32_t tile = MediaTileSuffix(name);
    TMediaInfo* info = GetMediaInfo(name, false);
    if (!info) return true;
    UPlatScreen::TPlatTexture* texture = info->GetImage();
    if (!texture) return true;
    // The tile is chosen the same way as in Draw, and must stay so, or the test would look at a
    // different tile from the one on the screen.
    if (!info->FixedTiles) tile = ComputeTile(*info, frame, facing);
    int32_t sx = 0, sy = 0;
    MediaTileOrigin(*texture, tile, info->GetTileWidth(), info->GetTileHeight(), sx, sy);
    const uint32_t pixel = UTexturePixel::ReadPixel(*texture, sx + x, sy + y);
    // Solidity is the lowest alpha that counts as solid: with the companion default of 31, alpha
    // 30 is transparent and 31 is not. The colour FF00FF is transparent whatever its alpha.
    if (int32_t(pixel >> 24) < info->Solidity) return true;
    return (pixel & 0x00FFFFFFu) == 0x00FF00FFu;
}

int32_t TMediaLibrarian::GetLayoutWidth(int32_t screenWidth) { return UMediaCatalog::LayoutWidth(screenWidth); }

// ---- Sounds and music --------------------------------------------------------------------

namespace UMediaLibrarian {

// Set by CreateAudio, so it stays null when the librarian was made without a sounds folder.
TMediaLibrarian* MediaLibrarian = nullptr;
// The numbers of the loaded tracks, 0 up to the count less one, refilled when the music list is
// read.
std::vector<int32_t> MusicList;
// Cleared when reading the music list fails; starting and picking music then do nothing.
bool MusicEnabled = true;

} // namespace UMediaLibrarian

namespace {

// The rules' sound link: their names for the librarian's sounds.
class TLibrarianLink : public TMediaLink {
public:
    // Holds a plain reference, so it must not outlive the librarian, which owns it and uninstalls
    // it in its destructor.
    explicit TLibrarianLink(TMediaLibrarian& librarian) : FLibrarian(librarian) {}
    void PlaySoundIndex(int32_t sound) override { FLibrarian.PlaySoundIndex(sound); }
    void PlaySound(const std::string& alias) override { FLibrarian.PlaySound(alias); }
    void PlayArtilleryFire(int32_t count) override { FLibrarian.PlayArtillerySound(count); }
    void PlayNavalFire(int32_t range) override { FLibrarian.PlayNavalFireSound(range); }
    void PlayNavalHit(int32_t protection) override { FLibrarian.PlayNavalArmorSound(protection); }
    void PlayCloseQuarters(bool musket) override { FLibrarian.PlayCloseCombatSound(musket); }
    void PlayVolley() override { FLibrarian.PlaySmallArmsSound(); }
    void PlayCombatVoice(int32_t kind, const std::string& voiceSet, bool left) override {
        FLibrarian.PlayCombatVoice(kind, voiceSet, left);
    }

private:
    TMediaLibrarian& FLibrarian;
};

// Reads one of the sound lists; an exception is logged with the failure
// text, its message and the file, and gives false.
template <class TBody> bool ReadSoundList(const char* failure, const std::string& file, TBody&& body) {
    // Catches everything, so that a broken sound list costs the sound and not the start-up. The
    // caller decides from the result which feature to switch off.
    try {
        body();
        return true;
    } catch (...) {
        UProfiler::WriteLog({failure, UZulAudio::FailureMessage(std::current_exception()), file}, 2);
        return false;
    }
}

// The numbered keys of a list ("Sound0", "Sound1" ...) up to the first
// missing or empty one, each handed to `add` with its number; their count.
template <class TAdd> int32_t ReadNumberedKeys(const std::string& file, const std::string& key, TAdd&& add) {
    // The numbers must run without a gap: with Sound0, Sound1 and Sound3 in the file, reading
    // stops at 2 and Sound3 is not loaded.
    int32_t count = 0;
    for (;; ++count) {
        std::string value;
        TFileParser::GetValue(file, key + std::to_string(count), "", true, value);
        if (value.empty()) break;
        add(UPlatFiles::NormalizePath(value), count);
    }
    return count;
}

// The path of a list of the sounds folder; a missing one is critical
// (module data), and gives nothing.
std::string SoundList(const std::string& folder, const char* name, const char* what) {
    const std::string file = folder + "/" + name;
    if (UPlatFiles::FileExists(file)) return file;
    UProfiler::WriteLog({std::string("Failed to find ini file for ") + what}, 3);
    return "";
}

// The first occurrence of the text in the title is at character 5.
bool TagAtFive(const std::string& title, const char* tag) { return title.find(tag) == 4; }

} // namespace

// The audio object has to exist before the lists are read, since their entries are skipped without
// it. The link is installed after the lists, when sounds can be played by name.
void TMediaLibrarian::CreateAudio(const std::string& soundsFolder) {
    Audio = std::make_unique<TZulAudio>();
    CentrePos = {0.0f, 0.0f, 0.0f};
    LeftPos = {-500.0f, 0.0f, 0.0f};
    RightPos = {500.0f, 0.0f, 0.0f};
    InitializeSounds(soundsFolder);
    InitializeMusics(soundsFolder);
    InitializeVoices(soundsFolder);
    UMediaLibrarian::MediaLibrarian = this;
    FLink = std::make_unique<TLibrarianLink>(*this);
    UMediaLink::Install(FLink.get());
    PlayMusic(0, 100);
    // Errors from starting the first track are not counted towards the one report that AudioCall
    // makes.
    AudioErrors = 0;
}

// Runs a playback step and swallows its exceptions, since a sound that fails must not disturb the
// game. Just the fifth error is logged: a few stray ones stay silent and a steady failure can't
// flood the log.
template <class TBody> void TMediaLibrarian::AudioCall(const char* name, TBody&& body) {
    try {
        body();
    } catch (...) {
        ++AudioErrors;
        if (AudioErrors == 5)
            UProfiler::WriteLog({name, "Error while playing sound", UZulAudio::FailureMessage(std::current_exception())},
                                2);
    }
}

// The number in a key becomes the sound's index for later playback. An exception switches all
// sounds off, whereas a missing list is logged and leaves the setting as it was.
void TMediaLibrarian::InitializeSounds(const std::string& folder) {
    const std::string file = SoundList(folder, "Sounds.ini", "sounds");
    if (file.empty()) return;
    if (!ReadSoundList("Failed to init sounds:", file, [&] {
            const int32_t count = ReadNumberedKeys(file, "Sound", [&](const std::string& name, int32_t n) {
                if (Audio) Audio->LoadSound(folder, name, n);
            });
            UProfiler::WriteLog({"TMediaLibrarian.InitializeSounds", count, "sounds loaded."}, 0);
        }))
        USettings::LoadSounds = false;
}

void TMediaLibrarian::InitializeMusics(const std::string& folder) {
    if (!UMediaLibrarian::MusicEnabled) return;
    const std::string file = SoundList(folder, "Musics.ini", "musics");
    if (file.empty()) return;
    if (!ReadSoundList("Failed to init musics:", file, [&] {
            const int32_t count = ReadNumberedKeys(file, "Music", [&](const std::string& name, int32_t n) {
                if (Audio) Audio->LoadMusic(folder, name, n);
            });
            UProfiler::WriteLog({"Musics loaded.", count}, 0);
            UMediaLibrarian::MusicList.clear();
            for (int32_t i = 0; i < count; ++i) UMediaLibrarian::MusicList.push_back(i);
        }))
        UMediaLibrarian::MusicEnabled = false;
}

// Voices are read for settings above 1; at 0 combat is silent and at 1 PlayCombatVoice uses
// general battle sounds. Each line names a voice set and the number of its first sound.
void TMediaLibrarian::InitializeVoices(const std::string& folder) {
    if (USettings::inoCombatVoices <= 1) return;
    const std::string file = SoundList(folder, "Voices.ini", "voices");
    if (file.empty()) return;
    ReadSoundList("Failed to init voices:", file, [&] {
        if (!TFileParser::PreLoad(file)) return;
        for (const std::string& line : TFileParser::GetLines()) {
            const std::string key = TFileParser::ExtractKey(line);
            if (key.empty() || key.rfind("//", 0) == 0) continue;
            std::string value = TFileParser::ExtractValue(line);
            if (value.empty()) value = "0";
            // The two lists run in parallel: the place of a set's name is also the place of its
            // base number, so both adds belong together.
            VoiceSets.Add(key);
            VoiceBases.Add(ZUProcUtils::SafeStrToInt(value, true, 0));
        }
        UProfiler::WriteLog({"Voice Languages loaded."}, 0);
    });
}

void TMediaLibrarian::PlaySoundIndex(int32_t number) {
    if (!USettings::LoadSounds) return;
    // -1 is the value for no sound and is dropped before it reaches the audio object.
    if (number == -1) {
        if (USettings::FullDebug) UProfiler::WriteLog({"TMediaLibrarian.PlaySound", "Index at -1"}, 0);
        return;
    }
    if (!Audio) return;
    AudioCall("TMediaLibrarian.PlaySound", [&] { Audio->PlaySound(number, 100, CentrePos); });
}

// An alias without a number falls back to sound 0, so a gap in the module's data is heard, and in
// full debug mode also logged.
void TMediaLibrarian::PlaySound(const std::string& alias) {
    if (USettings::FullDebug && USettings::Verbosity_Sounds)
        UProfiler::WriteLog({"TMediaLibrarian.PlaySound", alias}, 0);
    int32_t number = GetSoundIndex(alias);
    if (number == -1) {
        if (USettings::FullDebug) UProfiler::WriteLog({"This sound alias is not set but was used", alias}, 2);
        number = 0;
    }
    PlaySoundIndex(number);
}

void TMediaLibrarian::PlayMusic(int32_t number, int32_t volume) {
    if (!UMediaLibrarian::MusicEnabled || USettings::MusicDelay == 0 || !Audio) return;
    AudioCall("TMediaLibrarian.PlayMusic", [&] {
        // Stops the listed tracks first, so that two don't play over each other. Both steps share
        // one guarded call: if stopping throws, the new track does not start.
        for (int32_t track : UMediaLibrarian::MusicList) Audio->StopMusic(track);
        Audio->PlayMusic(number, volume);
    });
}

// Draws a track with equal chances from those whose title starts with "CMN" or the prefix. War and
// peace each narrow the choice by a tag at the fifth character, so "CMN_WAR_1" passes for war and
// "CMN_ALL_1" for both. Gives -1 when music is off or the list holds a single track.
int32_t TMediaLibrarian::PickMusic(const std::string& prefix, bool war, bool peace) {
    if (!UMediaLibrarian::MusicEnabled || USettings::MusicDelay == 0 || UMediaLibrarian::MusicList.size() == 1 ||
        !Audio)
        return -1;
    TRandomBag candidates;
    for (int32_t track : UMediaLibrarian::MusicList) {
        const std::string title = Audio->GetMusicName(track);
        if (title.rfind("CMN", 0) != 0 && title.rfind(prefix, 0) != 0) continue;
        if (war && !TagAtFive(title, "WAR") && !TagAtFive(title, "ALL")) continue;
        if (peace && !TagAtFive(title, "PCE") && !TagAtFive(title, "ALL")) continue;
        candidates.Add(track, 1.0, false);
    }
    return candidates.Draw(false, false);
}

std::string TMediaLibrarian::GetMusicName(int32_t number) { return Audio ? Audio->GetMusicName(number) : ""; }

bool TMediaLibrarian::IsMusicPlaying() {
    if (!Audio) return false;
    for (int32_t track : UMediaLibrarian::MusicList)
        if (Audio->IsMusicPlaying(track)) return true;
    return false;
}

void TMediaLibrarian::PauseMusic(bool paused) {
    if (!Audio) return;
    if (paused) Audio->PauseMusic();
    else Audio->ResumeMusic();
}

void TMediaLibrarian::StopAllMusic() {
    if (Audio) Audio->StopAllMusic();
}

// Rolls a die for variety. Under steam, rolls 1 to 2, 3 to 7, 8 to 9 and 10 each have their own
// sound; otherwise 1 to 6 and 7 to 10 share two of them.
int32_t TMediaLibrarian::GetToHarborSound(bool steam) {
    const int32_t d = UGlobProc::Dice(10);
    if (steam) {
        if (d <= 2) return GetSoundIndex("$sndToHarbor2");
        if (d <= 7) return GetSoundIndex("$sndToHarbor3");
        if (d <= 9) return GetSoundIndex("$sndToHarbor4");
        return GetSoundIndex("$sndToHarbor");
    }
    return GetSoundIndex(d <= 6 ? "$sndToHarbor2" : "$sndToHarbor");
}

// Steam depends on the water alone and rolls no die; otherwise two sounds have even chances and
// the water plays no part.
int32_t TMediaLibrarian::GetToSeaSound(bool steam, bool openSea) {
    if (steam) return GetSoundIndex(openSea ? "$sndSteamSea" : "$sndSteamRiver");
    return GetSoundIndex(UGlobProc::Dice(10) <= 5 ? "$sndToSea2" : "$sndToSea");
}

void TMediaLibrarian::PlayArtillerySound(int32_t n) {
    // The power flattens large counts and the die blurs the borders between sounds. For 100, the
    // power gives 39.8, rounded to 40, and the roll makes it 41 to 65, so sounds 3, 6 or 7 can
    // follow. Above 90 the default alias stays. The numbers in the aliases do not follow the order
    // of the steps.
    const int32_t x = int32_t(std::nearbyint(std::pow(double(n), 0.8))) + UGlobProc::Dice(25);
    const char* alias = "$sndArtillery5";
    if (x >= 1 && x <= 15) alias = "$sndArtillery1";
    else if (x >= 16 && x <= 29) alias = "$sndArtillery2";
    else if (x >= 30 && x <= 45) alias = "$sndArtillery3";
    else if (x >= 46 && x <= 60) alias = "$sndArtillery6";
    else if (x >= 61 && x <= 75) alias = "$sndArtillery7";
    else if (x >= 76 && x <= 90) alias = "$sndArtillery4";
    PlaySound(alias);
}

void TMediaLibrarian::PlayNavalFireSound(int32_t n) {
    // The roll lets neighbouring values share sounds: 6 becomes 7, 8 or 9 and can give any of the
    // first three, while sums above 9 keep the fourth.
    const int32_t a = n + UGlobProc::Dice(3);
    const char* alias = "$sndNavalFire4";
    if (a >= 3 && a <= 7) alias = "$sndNavalFire1";
    else if (a == 8) alias = "$sndNavalFire2";
    else if (a == 9) alias = "$sndNavalFire3";
    PlaySound(alias);
}

void TMediaLibrarian::PlayNavalArmorSound(int32_t n) {
    // A value of 4 becomes 5 or 6 and gives the first or second sound; from 8 upwards the third
    // one plays.
    const int32_t a = n + UGlobProc::Dice(2);
    const char* alias = "$sndNavalArmor3";
    if (a >= 1 && a <= 5) alias = "$sndNavalArmor1";
    else if (a >= 6 && a <= 7) alias = "$sndNavalArmor2";
    PlaySound(alias);
}

void TMediaLibrarian::PlayCloseCombatSound(bool musket) {
    static const char* const aliases[] = {"$sndCloseQ", "$sndCloseQ1", "$sndCloseQ2", "$sndCloseQ3", "$sndCloseQ4"};
    const int32_t d = UGlobProc::Dice(5);
    // The musket sound takes the place of the first alias on a roll of 1, so the other four keep
    // their chances. The die's sides must match the length of the array.
    PlaySound(d == 1 && musket ? "$sndMuskInds" : aliases[d - 1]);
}

void TMediaLibrarian::PlaySmallArmsSound() {
    static const char* const aliases[] = {"$sndMusket1", "$sndRifle2", "$sndRifle3",
                                          "$sndRifle4",  "$sndMusket2", "$sndMusket3"};
    PlaySound(aliases[UGlobProc::Dice(6) - 1]);
}

// Setting 1 plays one of nine general sounds and ignores kind, set and side. Higher settings need
// a known voice set and an odd kind from 1 to 15; other input is silently dropped.
void TMediaLibrarian::PlayCombatVoice(int32_t kind, const std::string& voiceSet, bool left) {
    if (!USettings::LoadSounds || USettings::inoCombatVoices == 0) return;
    if (USettings::inoCombatVoices == 1) {
        PlaySound("$sndBattleSound" + std::to_string(UGlobProc::Dice(9)));
        return;
    }
    const int32_t set = VoiceSets.IndexOf(voiceSet);
    if (set < 0 || !Audio || kind < 1 || kind > 15 || kind % 2 == 0) return;
    // Each kind has two takes in a row, and the die picks one. With base 200 and kind 5 the sound
    // is 204 or 205, so a set fills 16 numbers, from its base to base + 15.
    const int32_t sound = VoiceBases.Get(set) + (kind - 1) + UGlobProc::Dice(2) - 1;
    AudioCall("TMediaLibrarian.PlaySound", [&] {
        // A take that is still playing is not started again, so repeated events don't stack the
        // same voice. The side decides from where it is heard.
        if (!Audio->IsSoundPlaying(sound)) Audio->PlaySound(sound, 100, left ? LeftPos : RightPos);
    });
}
