#include "shell/UMain.h"

#include "core/UFileParser.h"
#include "core/UFontHandler.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/USysInfo.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UDoodad.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "shell/UDisplayOptions.h"
#include "turn/UHost.h"
#include "turn/UGameSim.h"

#include <memory>

namespace UMain {

namespace {

// The stopwatch slot of the start-up stages. The timed loaders inside a
// stage run slot 450 for their own lines: a stage on that slot would log
// only the time since its last loader started.
constexpr int32_t StageSlot = 451;

void StartStage() {
    UProfiler::ProfilerStart(StageSlot);
}

// A timed stage ends with its label, the milliseconds of its slot and "ms".
void LogStage(const std::string& label) {
    UProfiler::WriteLog({label, UProfiler::ProfilerElapsed(StageSlot, "", false) / 1000, "ms"}, 0, false,
                        false, 0);
}

const std::string Stars(80, '*');

// Every entry of the background host begins with "BgHosting".
void LogHosting(TLogValues values) {
    values.insert(values.begin(), "BgHosting");
    UProfiler::WriteLog(values, 0, true, false, 0);
}

void LogBanner() {
    LogHosting({Stars});
    LogHosting({"*****                 Zul Background Hosting                               *****"});
    LogHosting({Stars});
}

// The global objects the start-up creates, each published through its global
// pointer, and freed in the reverse order of their creation.
class TGlobalObjects {
public:
    TGlobalObjects() = default;
    TGlobalObjects(const TGlobalObjects&) = delete;
    TGlobalObjects& operator=(const TGlobalObjects&) = delete;
    ~TGlobalObjects() { Free(); }

    void CreateFontTable() {
        FFontTable = std::make_unique<TZUFonts>(UFontHandler::FontsFile());
        UFontHandler::FontTable = FFontTable.get();
    }
    void CreateTerrainDefs() {
        FTerrainDefs = std::make_unique<TTerrainDefs>(UGlobVar::TerrainsFolder);
        UTerrainDef::TerrainDefs = FTerrainDefs.get();
    }
    void CreateAreas() {
        FAreas = std::make_unique<TAreas>(UGlobVar::AreasFile, UGlobVar::AreasExtInfosFile);
        UArea::Areas = FAreas.get();
    }
    void CreateTheaters() {
        FTheaters = std::make_unique<TTheaters>();
        UArea::CollectTheaters(*FTheaters, *FAreas);
        UArea::Theaters = FTheaters.get();
    }
    void CreateAbiDefs() {
        FAbiDefs = std::make_unique<TAbiDefs>(UGlobVar::AbilitiesFolder);
        UAbiDef::AbiDefs = FAbiDefs.get();
    }
    void CreateStrucDefs() {
        FStrucDefs = std::make_unique<TStrucDefs>(UGlobVar::StructuresFolder);
        UStrucDef::StrucDefs = FStrucDefs.get();
    }
    void CreateFactionDefs() {
        FFactionDefs = std::make_unique<TFactionDefs>(UGlobVar::FactionsFolder);
        UFactionDef::FactionDefs = FFactionDefs.get();
    }
    void CreateDoodadDefs() {
        FDoodadDefs = std::make_unique<TDoodadDefs>(UGlobVar::DoodadsFolder);
        UDoodad::DoodadDefs = FDoodadDefs.get();
    }
    void CreateRegionDefs() {
        FRegionDefs = std::make_unique<TRegionDefs>(UGlobVar::RegionsFolder);
        URegionDefs::RegionDefs = FRegionDefs.get();
    }
    TGameSim& CreateGameSim() {
        FGameSim = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = FGameSim.get();
        return *FGameSim;
    }

    void Free() {
        Release(FGameSim, UGameSim::GameSim);
        Release(FRegionDefs, URegionDefs::RegionDefs);
        Release(FDoodadDefs, UDoodad::DoodadDefs);
        Release(FFactionDefs, UFactionDef::FactionDefs);
        Release(FStrucDefs, UStrucDef::StrucDefs);
        Release(FAbiDefs, UAbiDef::AbiDefs);
        Release(FTheaters, UArea::Theaters);
        Release(FAreas, UArea::Areas);
        Release(FTerrainDefs, UTerrainDef::TerrainDefs);
        Release(FFontTable, UFontHandler::FontTable);
    }

    // At the end of a process that ends next: the objects stay where their
    // global pointers find them, and the system takes their memory back at
    // once, faster than freeing the millions of objects of a loaded game one
    // by one. Their destructors only free memory (the world's refresh timer
    // of a background host never runs).
    void LeaveToTheSystem() {
        (void)FGameSim.release();
        (void)FRegionDefs.release();
        (void)FDoodadDefs.release();
        (void)FFactionDefs.release();
        (void)FStrucDefs.release();
        (void)FAbiDefs.release();
        (void)FTheaters.release();
        (void)FAreas.release();
        (void)FTerrainDefs.release();
        (void)FFontTable.release();
    }

private:
    template <class T>
    static void Release(std::unique_ptr<T>& owned, T*& global) {
        if (global == owned.get()) global = nullptr;
        owned.reset();
    }
    std::unique_ptr<TZUFonts> FFontTable;
    std::unique_ptr<TTerrainDefs> FTerrainDefs;
    std::unique_ptr<TAreas> FAreas;
    std::unique_ptr<TTheaters> FTheaters;
    std::unique_ptr<TAbiDefs> FAbiDefs;
    std::unique_ptr<TStrucDefs> FStrucDefs;
    std::unique_ptr<TFactionDefs> FFactionDefs;
    std::unique_ptr<TDoodadDefs> FDoodadDefs;
    std::unique_ptr<TRegionDefs> FRegionDefs;
    std::unique_ptr<TGameSim> FGameSim;
};

} // namespace

void ApplyModPathParameter() {
    if (UPlatApp::ParamCount() == 2 && ZUProcUtils::UpperAsciiText(UPlatApp::ParamStr(1)) == "MODPATH") {
        std::string folder = UPlatFiles::NormalizePath(UPlatApp::ParamStr(2));
        ZUProcUtils::IncludeTrailingBackslash(folder);
        UGlobVar::ModuleFolder = folder;
    }
}

bool LoadStartupSettings() {
    using namespace UGlobVar;
    UGlobProc::Randomize();
    UProfiler::LogFileNames[0] = LogsFolder + "/!Main log.txt";
    UProfiler::LogFileNames[1] = LogsFolder + "/!HostLog.txt";
    UProfiler::LogFileNames[2] = LogsFolder + "/!BattleLog.txt";
    UProfiler::LogFileNames[3] = LogsFolder + "/!AILog.txt";

    // Every file of the logs folder and of its sub-folders goes; folders stay.
    std::string files = UGlobProc::ListFiles(LogsFolder + "/*.*", true);
    for (const auto& f : UPlatFiles::SplitLines(files)) UPlatFiles::DeleteFile(f);

    // Entries made before the channels had their files are written now.
    for (int32_t ch = 0; ch < UProfiler::LogChannels; ++ch) UProfiler::FlushLog(ch);

    UProfiler::WriteLog({"User:", USysInfo::UserName(), "Computer:", USysInfo::ComputerName()}, 0, true, false, 0);
    UProfiler::WriteLog({"Loading general settings"}, 0, true, false, 0);
    USettings::LoadSettings(UGlobVar::SettingsFolder);
    UProfiler::WriteLog({"Loading Localized Strings"}, 0, true, false, 0);
    ULocalize::LoadLocalStrings();
    UProfiler::WriteLog({"Loading Display Options"}, 0, true, false, 0);
    UDisplayOptions::LoadDisplayOptions(UGlobVar::SettingsFolder + "/Display.opt");
    // The weather records of the terrain files carry the simple tags unless
    // the module uses advanced terrains.
    UTerrainDef::SelectWeatherTags(USettings::weaAdvancedTerrains);
    UProfiler::WriteLog({"Entering DirectX Initializations"}, 0, true, false, 0);
    return true;
}

int RunStartup() {
    UProfiler::ProfilerStart(333);
    if (IsBackgroundHostCommand()) return RunBackgroundHost(UPlatApp::ParamStr(2)) ? 0 : 1;
    ApplyModPathParameter();
    UGlobVar::InitPaths();
    UProfiler::InitProfiler();
    UProfiler::InitLogFiles();
    TFileParser::Init();
    if (UPlatApp::TerminateRequested()) {
        UProfiler::CloseLogs();
        return 1;
    }

    StartStage();
    LoadStartupSettings();
    LogStage("LocalStrings & Settings");

    // The logger's reaction to errors follows the debug setting.
    if (USettings::FullDebug) {
        UProfiler::LogMessageMode = 1;
        UProfiler::LogStopOnCritical = false;
    } else {
        UProfiler::LogMessageMode = 3;
        UProfiler::LogStopOnCritical = true;
    }

    TGlobalObjects objects;
    // The font table lives as long as the main window's start-up.
    StartStage();
    objects.CreateFontTable();
    LogStage("Fonts");

    // The definition databases of the main window, each a timed stage.
    StartStage();
    objects.CreateTerrainDefs();
    LogStage("Terrains Definitions");
    StartStage();
    objects.CreateAreas();
    LogStage("Areas");
    StartStage();
    objects.CreateTheaters();
    LogStage("Theaters");
    StartStage();
    objects.CreateAbiDefs();
    LogStage("Units Abilities");
    StartStage();
    objects.CreateStrucDefs();
    LogStage("Structures");
    StartStage();
    objects.CreateFactionDefs();
    LogStage("Factions");
    StartStage();
    objects.CreateDoodadDefs();
    LogStage("Doodads");
    StartStage();
    objects.CreateRegionDefs();
    LogStage("Regions & the Map");

    // The world root and the databases it owns.
    StartStage();
    UProfiler::WriteLog({"Starting Game World"}, 0, true, false, 0);
    objects.CreateGameSim();
    LogStage("Game World & attached DBs");

    UProfiler::WriteLog({"Global Load Time:", UProfiler::ProfilerElapsed(333, "", false) / 1000, "ms"}, 0, false,
                        false, 0);
    const int code = UPlatApp::TerminateRequested() ? 1 : 0;
    objects.Free();
    UProfiler::CloseLogs();
    return code;
}

bool IsBackgroundHostCommand() {
    return UPlatApp::ParamCount() == 2 && ZUProcUtils::UpperAsciiText(UPlatApp::ParamStr(1)) == "HOST";
}

bool RunBackgroundHost(const std::string& savedGame) {
    UGameSim::BackgroundHosting = true;
    ApplyModPathParameter();
    UGlobVar::InitPaths();
    UProfiler::InitProfiler();
    UProfiler::InitLogFiles();
    TFileParser::Init();
    LoadStartupSettings();

    LogBanner();
    LogHosting({"Data to Host:", savedGame});
    LogHosting({Stars});
    LogHosting({"Initializing..."});

    TGlobalObjects objects;
    LogHosting({"Creating TerrainDefs"});
    objects.CreateTerrainDefs();
    LogHosting({"Creating Areas"});
    objects.CreateAreas();
    LogHosting({"Creating Theaters"});
    objects.CreateTheaters();
    LogHosting({"Creating AbiDefs"});
    objects.CreateAbiDefs();
    LogHosting({"Creating StrucDefs"});
    objects.CreateStrucDefs();
    LogHosting({"Creating FactionDefs"});
    objects.CreateFactionDefs();
    // The region definitions make the decorations of the region files
    // through the doodad definitions: they come first, without a line.
    objects.CreateDoodadDefs();
    LogHosting({"Creating RegionDefs"});
    objects.CreateRegionDefs();
    LogHosting({"Creating GameSim"});
    TGameSim& world = objects.CreateGameSim();

    bool hosted = false;
    const std::string path = UGlobVar::SavesFolder + "/" + savedGame;
    if (UPlatFiles::FileExists(path)) {
        world.GameFileName = savedGame;
        LogHosting({Stars});
        LogHosting({"Loading Game..."});
        world.OnLoadGame_FilePicked(path);
        LogHosting({Stars});
        LogHosting({"Hosting Process..."});
        // No front-end file gives the map its UID in this mode.
        UGameSim::MAINMAP = 50001;
        world.EndTurn();
        THost& host = *world.Host();
        // A turn counts as hosted when the end-turn command started the host
        // and every day up to the end of the turn ran without aborting it.
        hosted = host.Processing;
        do {
            UProfiler::WriteLog({"Host MakeStep"}, 0, true, false, 0);
            if (!host.MakeStep()) hosted = false;
        } while (host.Processing);
        LogBanner();
    } else {
        LogHosting({"Saved Game does not exists...  Exiting."});
    }

    objects.LeaveToTheSystem();
    UProfiler::CloseLogs();
    return hosted;
}

} // namespace UMain
