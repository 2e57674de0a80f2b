// The media librarian: the registry of every picture of the module's
// Graphics folder (PNG and BMP files, each with the drawing settings of its
// optional companion ".ini" file), looked up by the picture's name without
// folder, extension or case. It answers the tile size of a picture, which the
// map needs for the pictures of its decorations (world/UPictureSizes.h), and
// whether it holds a picture, which the region decisions ask
// (database/UMediaCatalog.h): it registers itself in both while it lives.
//
// With a screen it also makes the pictures' textures when they are first
// needed, frees those unused for a while when the process uses too much
// memory, draws pictures by tiles and stretched segment lists, and answers
// the picking test of one pixel.
//
// Given the module's sounds folder (the main form's librarian), it also
// starts the audio engine, registers the sounds, music tracks and combat
// voice sets of "Sounds.ini", "Musics.ini" and "Voices.ini", plays music
// track 0, and plays sounds by number or "$snd" alias, picks music and
// plays the battle sounds and voices. While it lives it is
// UMediaLibrarian::MediaLibrarian and the rules' sound link (UMediaLink).
#pragma once

#include "core/UGlobClasses.h"
#include "platform/UPlatScreen.h"
#include "shell/UZulAudio.h"
#include "database/UMediaCatalog.h"
#include "world/UPictureSizes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

class TMediaLibrarian;
class TMediaLink;
class TSegments;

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

    // The texture, made on demand; nothing while not loaded.
    std::unique_ptr<UPlatScreen::TPlatTexture> Item;
    bool IsLoaded() const { return Item != nullptr; }
    // Makes the texture (nothing when loaded); false when it cannot.
    bool Load();
    // The texture, loaded on demand (once more after freeing unused ones);
    // nothing, logged, when it cannot be had.
    UPlatScreen::TPlatTexture* GetImage();

private:
    int32_t FItemTileWidth = 0, FItemTileHeight = 0; // the tile size of the loaded texture
    void ReadPictureSize();
    int32_t FPictureWidth = -1, FPictureHeight = -1; // -1 until read
};

class TMediaLibrarian : public TObjectList<TMediaInfo>, public TPictureSizes, public TMediaCatalog {
public:
    // Registers every "png" and then every "bmp" file of the graphics folder
    // and its sub-folders; the first of two files with one title wins.
    // Without a screen no texture is made (and nothing is drawn). With a
    // sounds folder the audio engine starts first and music 0 plays;
    // without one there is no audio engine.
    explicit TMediaLibrarian(const std::string& graphicsFolder, UPlatScreen::TPlatScreen* screen = nullptr,
                             const std::string& soundsFolder = "");
    ~TMediaLibrarian() override;

    TSoundVector CentrePos, LeftPos, RightPos;
    std::string GraphicsFolder;
    int32_t AudioErrors = 0; // failed audio calls
    std::unique_ptr<TZulAudio> Audio;
    TStringList VoiceSets;  // the combat voice sets by name
    TIntegerList VoiceBases; // the first sound number of each set

    // ---- Sounds and music -------------------------------------------------------------------
    // Registers the numbered lists of the folder's "Sounds.ini",
    // "Musics.ini" and (with inoCombatVoices above 1) "Voices.ini".
    void InitializeSounds(const std::string& folder);
    void InitializeMusics(const std::string& folder);
    void InitializeVoices(const std::string& folder);
    // Plays the sound of the number at the centre (-1: nothing).
    void PlaySoundIndex(int32_t number);
    // Plays the sound of a "$snd" alias text (an alias set to -1 plays sound 0).
    void PlaySound(const std::string& alias);
    // Stops the music and plays the track.
    void PlayMusic(int32_t number, int32_t volume);
    // A track for the faction prefix, at war and/or at peace; -1 without
    // music or with one track only, ZUProcUtils::NoValue when none fits.
    int32_t PickMusic(const std::string& prefix, bool war, bool peace);
    std::string GetMusicName(int32_t number);
    // A track of the music list plays.
    bool IsMusicPlaying();
    // True pauses the playing music, false resumes it.
    void PauseMusic(bool paused);
    void StopAllMusic();
    // The sound numbers of a fleet entering harbour and putting to sea.
    int32_t GetToHarborSound(bool steam);
    int32_t GetToSeaSound(bool steam, bool openSea);
    // The battle sounds, drawn with the dice.
    void PlayArtillerySound(int32_t n);
    void PlayNavalFireSound(int32_t n);
    void PlayNavalArmorSound(int32_t n);
    void PlayCloseCombatSound(bool musket);
    void PlaySmallArmsSound();
    // A combat voice of the kind from the voice set, at the left or the right.
    void PlayCombatVoice(int32_t kind, const std::string& voiceSet, bool left);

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

    // The texture of the picture (loaded on demand).
    UPlatScreen::TPlatTexture* GetImage(const std::string& name);
    // Frees the loaded texture of the picture; true when one was freed.
    bool RemoveTexture(const std::string& name);
    // Frees the textures unused for 80 s; while memory stays above the
    // limit, then those unused for 40 s, then 20 s.
    void FreeTextures();
    // The tile of an entry's picture for an animation frame and a facing.
    static int32_t ComputeTile(const TMediaInfo& info, int32_t frame, int32_t facing);
    // The picture's drawing offsets; 0 and 0 without any entry.
    void GetOffsets(const std::string& name, int32_t& x, int32_t& y);
    // Draws a tile of the picture at (x, y), tinted, scaled by scale / 100.
    void Draw(const std::string& name, int32_t x, int32_t y, uint32_t color, int32_t frame, int32_t facing,
              int32_t scale);
    // Draws each segment's picture from its start along to its end, `width`
    // pixels across; with onePicture the first segment's picture and colour
    // serve every segment.
    void DrawSegments(const TSegments& segments, int32_t width, bool onePicture);
    // True when the pixel (x, y) of the tile does not count for picking.
    bool IsTransparentAt(const std::string& name, int32_t x, int32_t y, int32_t frame, int32_t facing);
    // The layout width class of a screen width.
    static int32_t GetLayoutWidth(int32_t screenWidth);
    void MarkSeasonPictures(bool winter) { (void)winter; }
    void PreloadPictures(int32_t count) { (void)count; }

    // Milliseconds since the librarian was made.
    int32_t Elapsed() const;
    // The clock (milliseconds) and the memory counters (kilobytes used by
    // the process, physical memory) the texture cache reads; tests set them.
    std::function<int64_t()> Clock;
    std::function<int64_t()> MemoryUsedKB;
    std::function<int64_t()> PhysicalMemoryKB;
    int32_t LastMemoryCheck = -1000;

private:
    void Register(const std::string& path);
    bool MemoryAboveLimit() const;
    void CheckMemory();
    UPlatScreen::TPlatScreen* FScreen = nullptr;
    int64_t FCreationTick = 0;
    friend class TMediaInfo;

    std::string FLastName;
    TMediaInfo* FLastInfo = nullptr;
    std::set<std::string> FMissing; // names reported as missing
    std::set<std::string> FTitles;  // titles registered while loading
    std::unique_ptr<TMediaLink> FLink; // the rules' sound link, while installed
    // Runs an audio call; a failure that leaves it counts in AudioErrors,
    // and the fifth is logged under the name.
    template <class TBody> void AudioCall(const char* name, TBody&& body);
    void CreateAudio(const std::string& soundsFolder);
};

namespace UMediaLibrarian {

// The main form's librarian while it lives.
extern TMediaLibrarian* MediaLibrarian;
// The music list: the track numbers 0 .. n - 1 of "Musics.ini".
extern std::vector<int32_t> MusicList;
// Music plays; a failure reading "Musics.ini" switches it off.
extern bool MusicEnabled;

} // namespace UMediaLibrarian
