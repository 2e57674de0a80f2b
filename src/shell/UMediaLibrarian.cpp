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
#include "shell/USplash.h"

#include <algorithm>
#include <cstdio>

namespace {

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
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

} // namespace

// ---- TMediaInfo ----------------------------------------------------------------------

void TMediaInfo::ReadPictureSize() {
    if (FPictureWidth >= 0) return;
    if (!UPlatImages::PictureSize(FilePath, FPictureWidth, FPictureHeight)) FPictureWidth = FPictureHeight = 0;
}

int32_t TMediaInfo::GetTileWidth() {
    if (FixedTiles) return TileWidth;
    ReadPictureSize();
    return FPictureWidth / std::max(FrameCount, 1);
}

int32_t TMediaInfo::GetTileHeight() {
    if (FixedTiles) return TileHeight;
    ReadPictureSize();
    return FPictureHeight / std::max(Facings, 1);
}

// ---- TMediaLibrarian -------------------------------------------------------------------

TMediaLibrarian::TMediaLibrarian(const std::string& graphicsFolder) : GraphicsFolder(graphicsFolder) {
    const int64_t start = UPlatSystem::PerfCounter();
    // The splash of the start-up tells the version, the module and the user.
    TSplash* splash = USplash::Splash;
    if (splash) {
        splash->lbVersion.Caption = ULocalize::VersionCaption;
        splash->lbContact.Caption = ULocalize::Localize("strModDir") + " " + UGlobVar::ModuleRoot();
        splash->lbStatus.Caption = ULocalize::Localize("strUser") + " " + USysInfo::UserName() + " " +
                                   USysInfo::ComputerName() + "_" + ZUProcUtils::GetWindowsVersion();
    }
    std::string folder = graphicsFolder;
    ZUProcUtils::IncludeTrailingBackslash(folder);
    std::vector<std::string> files;
    for (const char* mask : {"*.png", "*.bmp"})
        for (const std::string& path : UPlatFiles::SplitLines(ZUProcUtils::ListFiles(folder + mask, true)))
            files.push_back(LowerAscii(path));
    if (splash) {
        splash->ProgressMax = int32_t(files.size() / 20);
        splash->ProgressPosition = 0;
        splash->ProgressVisible = true;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (splash && i > 0 && i % 500 == 0) {
            char percent[16];
            std::snprintf(percent, sizeof percent, "%.0f", double(i) * 100.0 / double(files.size()));
            splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingTexture") + " " + percent + "%";
            ++splash->ProgressPosition;
            splash->Pump();
        }
        Register(files[i]);
    }
    Sort([](const TMediaInfo& a, const TMediaInfo& b) { return a.Title.compare(b.Title); });
    FTitles.clear();

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f",
                  double(UPlatSystem::PerfCounter() - start) / double(UPlatSystem::PerfFrequency()));
    const int64_t memory = UPlatSystem::ProcessWorkingSet();
    UProfiler::WriteLog({"TMediaLibrarian.Create", "Finished loading images in", seconds, "seconds", "Memory usage:",
                         std::to_string(memory < 0 ? 0 : memory / 1024) + " kb"},
                        0);
    UPictureSizes::Pictures = this;
    UMediaCatalog::Catalog = this;
    if (splash) {
        splash->ProgressVisible = false;
        splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingData");
        splash->Pump();
    }
}

TMediaLibrarian::~TMediaLibrarian() {
    if (UPictureSizes::Pictures == this) UPictureSizes::Pictures = nullptr;
    if (UMediaCatalog::Catalog == this) UMediaCatalog::Catalog = nullptr;
}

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
        info->Pace = ZUProcUtils::Clamp(CompanionInt(companion, "Pace", "100"), 1, 100);
        info->Solidity = CompanionInt(companion, "Solidity", "31");
        info->OffsetX = CompanionInt(companion, "OffSetX", "0");
        info->OffsetY = CompanionInt(companion, "OffSetY", "0");
        info->Facings = CompanionInt(companion, "Facing", "1");
        info->Preload = CompanionInt(companion, "Preload", "0");
        info->TileWidth = CompanionInt(companion, "TileWidth", "0");
        info->TileHeight = CompanionInt(companion, "TileHeight", "0");
        if (info->TileWidth != 0 || info->TileHeight != 0) {
            info->Facings = 1;
            info->FixedTiles = true;
            if (info->TileWidth == 0) info->TileWidth = info->TileHeight;
            if (info->TileHeight == 0) info->TileHeight = info->TileWidth;
            if (info->TileWidth < 1 || info->TileHeight < 1) info->FixedTiles = false;
        }
        if (info->Facings != 1 && info->Facings != 4 && info->Facings != 8) {
            UProfiler::WriteLog(
                {"TMediaLibrarian.Create", "ImageID:", title, "has a wrong number of faces:", info->Facings}, 2);
            info->Facings = 1;
        }
        std::string animated;
        TFileParser::GetValue(companion, "Animated", "1", false, animated);
        info->Animated = animated == "1";
    }
    Add(std::move(info));
}

TMediaInfo* TMediaLibrarian::FastFind(const std::string& name) const {
    const std::string title = ZUProcUtils::CutLastExtension(name);
    const auto found = std::lower_bound(FItems.begin(), FItems.end(), title,
                                        [](const std::unique_ptr<TMediaInfo>& info, const std::string& key) {
                                            return info->Title < key;
                                        });
    return found != FItems.end() && (*found)->Title == title ? found->get() : nullptr;
}

TMediaInfo* TMediaLibrarian::GetMediaInfo(const std::string& name, bool quiet) {
    std::string key = name.substr(0, name.find('|'));
    key = LowerAscii(key);
    // The last name and what it found are remembered; the stand-in picture
    // is never remembered as a find, so a quiet and a loud look-up of the
    // same unknown name each answer as they should.
    if (key != FLastName) {
        FLastName = key;
        FLastInfo = FastFind(key);
    }
    if (FLastInfo || quiet) return FLastInfo;
    if (FMissing.insert(key).second)
        UProfiler::WriteLog({"TMediaLibrarian.GetMediaInfo:", "Unable to find MediaInfo for image: ", key}, 0);
    return FastFind("nothingbitmap.bmp");
}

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
