// Settings family: system and program.
// Its globals, its reading steps and its rows of the key table, in the order
// in which the loader looks them up.
#include "settings/USettingsKeys.h"

#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/UZulZip.h"

namespace USettings {

int32_t sysBackupNum;
std::string MultiplayerLogin;
std::string MultiplayerPass;
bool EditorMode;
bool MapEditorMode;
bool StickDrop;
bool LoadSounds;
bool NoWinterBitmaps;
bool MapWrapAround;
bool Use3D;
bool UseZip;
bool FullDebug;
int32_t MemUsage;
int32_t Language;
int32_t ThirdLanguage;
int32_t MusicDelay;
bool MusicDelayFlag;
int32_t MusicDelayLong;
int32_t MusicDelaySmall;
int32_t HostScaleDelay;
bool CPUSleepMode;
bool CPUThrottling;
bool UseTexOnly;
bool TexAtStart;
bool LimitMapScn;
int32_t sysVSynch;
int32_t sysMultiSampling;
bool RenewSeed;
std::string Password;
std::string sysZipPassword;
bool SendByMail;
std::string LastPlayedGame;
std::string sysScriptForceTurn;
int32_t TextureLevel;
int32_t MultipleAliasCheck;
bool sysSimplePFCost;
bool sysAffinity;
int32_t sysMapCompressFactor;
bool sysIsPrototype;
bool sysMemoryUsage;
bool sysPerfCounterHosting;
bool sysNFS;
bool sysThreadedCalc;
bool DebugShowAllLanes;
int32_t sysGameSimWidth;
int32_t sysGameSimHeight;
int32_t sysGameSimBorder;
int32_t sysMapBackTexSize;
int32_t sysMenuBackTexSize;
int32_t sysMaxTexSize;
int32_t sysMapCoordinatesCoeff;
bool sysCachedModels;
bool sysErroneousZero;
bool sysSimpleUpdate;
std::string sysPatchURL;
std::string GameAcronym;
std::string GameVersion;
bool sysDeleteAILogs;
int32_t YearFirstTurn;
int32_t MPCheckDelay;

namespace {

using R = TSettingRow;

// After every file, whether or not it names MusicDelay.
void SetMusicDelayFlag(const std::string&, int32_t&) {
    MusicDelayFlag = MusicDelay != 0;
}

void SetMusicDelayFlagDefault() {
    MusicDelayFlag = MusicDelay != 0;
}

// After every file: with sysNFS on, turn files carry the host file's extension.
void ApplyNFS(const std::string&, int32_t&) {
    if (sysNFS) UGlobVar::ExtTurn = UGlobVar::ExtHost;
}

// clang-format off
constexpr TSettingRow Rows[] = {
    // ---- System and program
    R::Int("sysBackupNum", 12, sysBackupNum),
    R::Text("MultiplayerLogin", "", MultiplayerLogin),
    R::Text("MultiplayerPass", "", MultiplayerPass),
    R::Flag("EditorMode", false, EditorMode),
    R::Flag("MapEditorMode", false, MapEditorMode),
    R::Flag("StickDrop", false, StickDrop),
    R::Flag("LoadSounds", true, LoadSounds),
    R::Flag("NoWinterBitmaps", false, NoWinterBitmaps),
    R::Flag("MapWrapAround", true, MapWrapAround),
    R::Flag("Use3D", false, Use3D).LookedUpWhile(inoCanUse3DStuff),
    R::Flag("UseZip", false, UseZip),
    R::Flag("FullDebug", false, FullDebug),
    R::Int("MemUsage", 75, MemUsage),
    R::IntOrUndef("LogBatch", 1, UProfiler::LogBatch),
    R::IntOrUndef("Language", 0, Language),
    R::IntOrUndef("ThirdLanguage", 2, ThirdLanguage),
    R::IntElse("MusicDelay", 1, 0, MusicDelay),
    R::StepAt("MusicDelayFlag", SetMusicDelayFlag, SetMusicDelayFlagDefault),
    R::IntElse("MusicDelayLong", 4000, 4000, MusicDelayLong),
    R::IntElse("MusicDelaySmall", 1000, 1000, MusicDelaySmall),
    R::IntElse("HostScaleDelay", 1, 1, HostScaleDelay),
    R::Flag("CPUSleepMode", false, CPUSleepMode),
    R::Flag("CPUThrottling", false, CPUThrottling),
    R::Flag("UseTexOnly", false, UseTexOnly),
    R::Flag("TexAtStart", false, TexAtStart),
    R::Flag("LimitMapScn", false, LimitMapScn),
    R::IntOrUndef("sysVSynch", 1, sysVSynch),
    R::IntOrUndef("sysMultiSampling", 8, sysMultiSampling),
    R::Flag("RenewSeed", false, RenewSeed),
    R::Text("Password", "", Password),
    // The password of zipped game files: every player of a game must use the same one.
    R::TextUncut("sysZipPassword", UZulZip::DefaultArchivePassword, sysZipPassword),
    R::Flag("SendByMail", true, SendByMail),
    R::Text("LastPlayedGame", "", LastPlayedGame),
    R::Text("sysScriptForceTurn", "", sysScriptForceTurn),
    R::Int("TextureLevel", 3, TextureLevel),
    R::Int("MultipleAliasCheck", 0, MultipleAliasCheck),
    R::Flag("sysSimplePFCost", false, sysSimplePFCost),
    R::Flag("sysAffinity", false, sysAffinity),
    R::Int("sysMapCompressFactor", 0, sysMapCompressFactor),
    R::Flag("sysIsPrototype", false, sysIsPrototype),
    R::Flag("sysMemoryUsage", false, sysMemoryUsage),
    R::Flag("sysPerfCounterHosting", true, sysPerfCounterHosting),
    R::Flag("sysNFS", false, sysNFS),
    R::StepAt("sysNFS turn-file extension", ApplyNFS, nullptr),
    R::Flag("sysThreadedCalc", false, sysThreadedCalc),
    R::Flag("DebugShowAllLanes", false, DebugShowAllLanes),
    R::Int("sysGameSimWidth", 11000, sysGameSimWidth),
    R::Int("sysGameSimHeight", 11500, sysGameSimHeight),
    R::Int("sysGameSimBorder", 256, sysGameSimBorder),
    R::Int("sysMapBackTexSize", 512, sysMapBackTexSize),
    R::Int("sysMenuBackTexSize", 0, sysMenuBackTexSize),
    R::Int("sysMaxTexSize", 2048, sysMaxTexSize),
    R::Int("sysMapCoordinatesCoeff", 100, sysMapCoordinatesCoeff),
    R::Flag("sysCachedModels", true, sysCachedModels),
    R::Flag("sysErroneousZero", false, sysErroneousZero),
    R::Flag("sysSimpleUpdate", true, sysSimpleUpdate),
    R::TextUncut("sysPatchURL", "https://www.example.org/forum/", sysPatchURL),
    R::Text("GameAcronym", "", GameAcronym),
    R::Text("GameVersion", "", GameVersion),
    R::Flag("sysDeleteAILogs", false, sysDeleteAILogs),
    R::Int("YearFirstTurn", 0, YearFirstTurn),
    R::IntOrUndef("MPCheckDelay", 60000, MPCheckDelay),
};
// clang-format on

const TDefaultsAtStart DefaultsAtStart(Rows); // after this file's globals

} // namespace

std::span<const TSettingRow> SystemKeys() {
    return Rows;
}

} // namespace USettings
