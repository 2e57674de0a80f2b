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
    // The weather records of the terrain files carry the simple tags unless
    // the module uses advanced terrains.
    UTerrainDef::SelectWeatherTags(USettings::weaAdvancedTerrains);
    return true;
}

int RunStartup() {
    UProfiler::ProfilerStart(333);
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

    // The font table lives as long as the main window's start-up.
    StartStage();
    auto fontTable = std::make_unique<TZUFonts>(UFontHandler::FontsFile());
    UFontHandler::FontTable = fontTable.get();
    LogStage("Fonts");

    // The definition databases of the main window, each a timed stage.
    StartStage();
    auto terrainDefs = std::make_unique<TTerrainDefs>(UGlobVar::TerrainsFolder);
    UTerrainDef::TerrainDefs = terrainDefs.get();
    LogStage("Terrains Definitions");

    StartStage();
    auto areas = std::make_unique<TAreas>(UGlobVar::AreasFile, UGlobVar::AreasExtInfosFile);
    UArea::Areas = areas.get();
    LogStage("Areas");

    StartStage();
    auto theaters = std::make_unique<TTheaters>();
    UArea::CollectTheaters(*theaters, *areas);
    UArea::Theaters = theaters.get();
    LogStage("Theaters");

    StartStage();
    auto abiDefs = std::make_unique<TAbiDefs>(UGlobVar::AbilitiesFolder);
    UAbiDef::AbiDefs = abiDefs.get();
    LogStage("Units Abilities");

    StartStage();
    auto strucDefs = std::make_unique<TStrucDefs>(UGlobVar::StructuresFolder);
    UStrucDef::StrucDefs = strucDefs.get();
    LogStage("Structures");

    StartStage();
    auto factionDefs = std::make_unique<TFactionDefs>(UGlobVar::FactionsFolder);
    UFactionDef::FactionDefs = factionDefs.get();
    LogStage("Factions");

    StartStage();
    auto doodadDefs = std::make_unique<TDoodadDefs>(UGlobVar::DoodadsFolder);
    UDoodad::DoodadDefs = doodadDefs.get();
    LogStage("Doodads");

    StartStage();
    auto regionDefs = std::make_unique<TRegionDefs>(UGlobVar::RegionsFolder);
    URegionDefs::RegionDefs = regionDefs.get();
    LogStage("Regions & the Map");

    // The world root and the databases it owns.
    StartStage();
    UProfiler::WriteLog({"Starting Game World"}, 0, true, false, 0);
    auto gameSim = std::make_unique<TGameSim>(TGameSim::CreateWorld);
    UGameSim::GameSim = gameSim.get();
    LogStage("Game World & attached DBs");

    UProfiler::WriteLog({"Global Load Time:", UProfiler::ProfilerElapsed(333, "", false) / 1000, "ms"}, 0, false,
                        false, 0);
    int code = UPlatApp::TerminateRequested() ? 1 : 0;
    UGameSim::GameSim = nullptr;
    gameSim.reset();
    URegionDefs::RegionDefs = nullptr;
    regionDefs.reset();
    UDoodad::DoodadDefs = nullptr;
    doodadDefs.reset();
    UFactionDef::FactionDefs = nullptr;
    factionDefs.reset();
    UStrucDef::StrucDefs = nullptr;
    strucDefs.reset();
    UAbiDef::AbiDefs = nullptr;
    abiDefs.reset();
    UArea::Theaters = nullptr;
    theaters.reset();
    UArea::Areas = nullptr;
    areas.reset();
    UTerrainDef::TerrainDefs = nullptr;
    terrainDefs.reset();
    UFontHandler::FontTable = nullptr;
    fontTable.reset();
    UProfiler::CloseLogs();
    return code;
}

} // namespace UMain
