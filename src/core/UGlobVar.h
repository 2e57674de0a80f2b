// The module the program runs and where every folder and fixed file lies.
// Decided once at start-up by InitPaths. Folder values end without '/'; the
// three base values (ProgramFolder, UserFolder, ModuleFolder) end with one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace UGlobVar {

// Base values.
extern std::string ProgramFolder;
extern std::string UserFolder;
extern bool UserFolderMode;
extern std::string ModuleFolder;

// The module root (ProgramFolder + ModuleFolder, or ModuleFolder itself when
// it is an absolute path) and the user root (UserFolder + ModuleFolder).
std::string ModuleRoot();
std::string UserRoot();

// Module data.
extern std::string GraphicsFolder, GraphicsEventsFolder, SoundsFolder, MusicsFolder, FrontEndFolder;
extern std::string GameDataFolder, RegionsFolder, UnitsFolder, ModelsFolder, StructuresFolder, FactionsFolder;
extern std::string MerchandisesFolder, RgnDecisionsFolder, EthnicsFolder, FacModsFolder, ReligionsFolder;
extern std::string ResearchFolder, DiplomacyFolder, RulersFolder, FacAttribsFolder, FacAttOverrideFolder;
extern std::string MapAleasFolder, AIAgentsFolder, AgendasFolder, ParticlesFolder, DoodadsFolder;
extern std::string TerrainsFolder, AbilitiesFolder, AreasFile, AreasExtInfosFile, WeathersFolder;
extern std::string EconomyDataFolder, ColonialDataFolder, ScensFolder, MPSavesFolder, IncludesFolder;
extern std::string ScriptsFolder, ScriptIniFile, ScriptBatchFile, FontsFolder, EventsFolder, AliasesFolder;

// Writable folders.
extern std::string SavesFolder, LogsFolder, ScriptReportsFolder, SettingsFolder, LocalStringsMask;

// Derived files and names.
extern std::string AILogsFolder, ScriptReportFile, ScriptPreParseFile, ScriptPostParseFile, ResSctReportFile;
extern const std::string BackupFolderName; // "/Backup"
extern const std::string SavesFolderName;  // "Saves"
// The folder of the game files the host wrote last, ending with '/'.
extern std::string GameFolder;

// File extensions, without the point.
extern std::string ExtPicture, ExtHost, ExtScenario, ExtTurn, ExtOrders, ExtScript, ExtReplay;

// Pre-rolled percentage dice; cursor -1 while no table is loaded.
extern std::vector<int32_t> PreRolledDice;
extern int32_t PreRolledCursor;

// The world root's map bounds are the defaults (the game file gave none);
// set or cleared by the game file reader.
extern bool MapBoundsDefault;

// The number of game turns one hosting covers (1, 2 or 4); 1, and nothing
// changes it. Per-turn quantities of the rules are scaled by it.
extern int32_t NumTurnsInRow;

// The last day the replay view may show: the days per turn - 1 when a
// replay is created, its daily snapshots - 1 when one is loaded.
extern int32_t ReplayLastDay;

// The folder used for logs, saves and reports when the usual places cannot be
// written: "ZUL" under the system temporary folder.
std::string FallbackFolder();

void ResolveModule();
// The module folder that a "ModPath.ini" names: its first line and "/";
// empty when the file is missing, unreadable or empty.
std::string ModuleFolderOfModPath(const std::string& modPath);
// Empty when the resolved module can be used; otherwise one line telling why
// not, naming the folder looked for: a relative module folder must stay
// inside the program folder (no ".." step) and the module root must exist.
// Tested before EnsureFolders, so that a wrong module creates no folder.
std::string ModuleFolderProblem();
void EnsureFolders();
void InitPaths();
void LoadPreRolledDice(const std::string& file);
void FreeTables();

} // namespace UGlobVar
