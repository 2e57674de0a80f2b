/*
 * Works out where the program, the user's files and the chosen module lie, and derives the other
 * paths from them as plain strings in namespace-wide variables. InitPaths drives it: ResolveModule
 * settles the base folders, the module paths are joined to the module root, and EnsureFolders then
 * creates the writable folders or moves them to the temporary fallback. Paths below the log and
 * report folders are built only after that, since those folders may have changed. A table of
 * pre-rolled dice is loaded last when the module has one, and FreeTables empties it again.
 */
#include "core/UGlobVar.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"

namespace UGlobVar {

std::string ProgramFolder;
std::string UserFolder;
bool UserFolderMode = false;
std::string ModuleFolder;

std::string GraphicsFolder, GraphicsEventsFolder, SoundsFolder, MusicsFolder, FrontEndFolder;
std::string GameDataFolder, RegionsFolder, UnitsFolder, ModelsFolder, StructuresFolder, FactionsFolder;
std::string MerchandisesFolder, RgnDecisionsFolder, EthnicsFolder, FacModsFolder, ReligionsFolder;
std::string ResearchFolder, DiplomacyFolder, RulersFolder, FacAttribsFolder, FacAttOverrideFolder;
std::string MapAleasFolder, AIAgentsFolder, AgendasFolder, ParticlesFolder, DoodadsFolder;
std::string TerrainsFolder, AbilitiesFolder, AreasFile, AreasExtInfosFile, WeathersFolder;
std::string EconomyDataFolder, ColonialDataFolder, ScensFolder, MPSavesFolder, IncludesFolder;
std::string ScriptsFolder, ScriptIniFile, ScriptBatchFile, FontsFolder, EventsFolder, AliasesFolder;

std::string SavesFolder, LogsFolder, ScriptReportsFolder, SettingsFolder, LocalStringsMask;

std::string AILogsFolder, ScriptReportFile, ScriptPreParseFile, ScriptPostParseFile, ResSctReportFile;
const std::string BackupFolderName = "/Backup";
const std::string SavesFolderName = "Saves";
std::string GameFolder;

std::string ExtPicture, ExtHost, ExtScenario, ExtTurn, ExtOrders, ExtScript, ExtReplay;

std::vector<int32_t> PreRolledDice;
int32_t PreRolledCursor = -1;
bool MapBoundsDefault = true;
int32_t NumTurnsInRow = 1;
int32_t ReplayLastDay = 0;

namespace {

// A module folder that starts with '/' (and is more than the bare separator
// that an empty "ModPath.ini" line gives) is an absolute path used as it is.
bool IsAbsoluteModule(const std::string& folder) { return folder.size() > 1 && folder[0] == '/'; }

// Cuts blanks and control characters from both ends; a line of nothing else gives an empty string.
// The casts to unsigned char matter where char is signed: bytes from 128 up, as in UTF-8 text,
// would otherwise be negative and be cut as blanks.
std::string TrimmedLine(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (unsigned char)s[b] <= ' ') ++b;
    while (e > b && (unsigned char)s[e - 1] <= ' ') --e;
    return s.substr(b, e - b);
}

} // namespace

std::string ModuleRoot() { return IsAbsoluteModule(ModuleFolder) ? ModuleFolder : ProgramFolder + ModuleFolder; }

// An absolute module folder gives the same result as ModuleRoot, so such a module keeps its saves
// and logs inside itself even in user folder mode.
std::string UserRoot() { return IsAbsoluteModule(ModuleFolder) ? ModuleFolder : UserFolder + ModuleFolder; }

std::string FallbackFolder() { return UPlatSystem::TempFolder() + "/ZUL"; }

// A ModuleFolder that is already set is kept, so a second call does not read the command line or
// "ModPath.ini" again. The program and user folders are worked out anew each time.
void ResolveModule() {
    std::string exe = UPlatFiles::NormalizePath(UPlatSystem::ExecutablePath());
    // For "/opt/game/run" this gives "/opt/game", so ProgramFolder becomes "/opt/game/" and the
    // user folder is named after the last step, "game".
    std::string exeFolder = exe.substr(0, exe.rfind('/') == std::string::npos ? 0 : exe.rfind('/'));
    ProgramFolder = exeFolder + "/";
    std::string ownName = exeFolder.substr(exeFolder.rfind('/') == std::string::npos ? 0 : exeFolder.rfind('/') + 1);
    UserFolder = UGlobProc::GetSpecialFolder(UGlobProc::CSIDL_PERSONAL) + "/" + ownName + "/";
    // Only the presence of "UserPath.ini" counts; its content is not read here.
    UserFolderMode = UPlatFiles::FileExists(ProgramFolder + "UserPath.ini");

    if (ModuleFolder.empty()) {
        std::string p = UPlatApp::ParamStr(1);
        std::string up = ZUProcUtils::UpperAsciiText(p);
        if (up.find("MOD") != std::string::npos && p.find(' ') != std::string::npos) {
            ModuleFolder = ZUProcUtils::GetField(p, 2, ' ', 1) + "/";
        } else if (up.find("MOD") != std::string::npos) {
            // Drops the first four characters, so "mod=Foo" gives "Foo/". The size test keeps
            // substr from throwing on a shorter argument.
            ModuleFolder = (p.size() > 4 ? p.substr(4, 255) : std::string()) + "/";
        } else {
            ModuleFolder = ModuleFolderOfModPath((UserFolderMode ? UserFolder : ProgramFolder) + "ModPath.ini");
        }
        // Reached with an empty name only when "ModPath.ini" gave no line at all. A blank first
        // line gives "/", which is not empty and so does not select the default.
        if (ModuleFolder.empty()) ModuleFolder = "MOX/";
        ModuleFolder = UPlatFiles::NormalizePath(ModuleFolder);
    }

    // These settings tables are reset on every call, even when the module was already known, so
    // values loaded into them earlier are lost.
    USettings::SpecOrder.assign(35, 0);
    for (auto& row : USettings::AIAffinity)
        for (auto& cell : row) cell = -1;
}

std::string ModuleFolderOfModPath(const std::string& modPath) {
    std::vector<std::string> lines;
    if (UPlatFiles::FileExists(modPath) && UPlatFiles::ReadLines(modPath, lines) && !lines.empty())
        return lines[0] + "/";
    return "";
}

std::string ModuleFolderProblem() {
    if (!IsAbsoluteModule(ModuleFolder)) {
        size_t start = 0;
        // Compares whole path steps: "Mods/../X/" is refused, while "a..b/" passes because no step
        // is exactly "..". The <= lets the loop also test the empty step after a closing '/';
        // start then passes the size and the loop ends.
        while (start <= ModuleFolder.size()) {
            size_t end = ModuleFolder.find('/', start);
            if (end == std::string::npos) end = ModuleFolder.size();
            if (ModuleFolder.compare(start, end - start, "..") == 0)
                return "module folder outside the program folder refused: " + ProgramFolder +
                       ModuleFolder.substr(0, ModuleFolder.size() - (ModuleFolder.back() == '/' ? 1 : 0));
            start = end + 1;
        }
    }
    // Closing slashes are dropped for the test and the message, but a root of "/" alone is kept.
    std::string root = ModuleRoot();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (!UPlatFiles::DirExists(root)) return "module folder not found: " + root;
    return "";
}

// LogsFolder, SavesFolder and ScriptReportsFolder must be set before this call, which may
// overwrite them with fallback paths.
void EnsureFolders() {
    const std::string fallback = FallbackFolder();
    // Write test of the folder that holds the program's own files.
    bool writable = false;
    std::string probe;
    if (UserFolderMode) {
        // Without this the write test would fail on a first run, when the user folder does not
        // exist yet.
        UPlatFiles::CreateDirs(UserFolder);
        probe = UserFolder + "!";
    } else {
        probe = ProgramFolder + "!";
    }
    writable = UPlatFiles::WriteFile(probe, "") && UPlatFiles::FileExists(probe);
    // Only logs and saves move at this point; the report folder moves only if it cannot be created
    // below.
    if (!writable) {
        LogsFolder = fallback + "/Logs";
        SavesFolder = fallback + "/Saves";
    }
    if (UPlatFiles::FileExists(probe)) UPlatFiles::DeleteFile(probe);

    // Takes the folder by reference, so a failed creation changes the global path itself. The
    // second attempt's result is not looked at here; logs and saves are checked at the end.
    auto ensure = [&](std::string& folder, const std::string& other) {
        if (!UPlatFiles::CreateDirs(folder)) {
            folder = other;
            UPlatFiles::CreateDirs(folder);
        }
    };
    ensure(LogsFolder, fallback + "/Logs");
    ensure(SavesFolder, fallback + "/Saves");
    ensure(ScriptReportsFolder, fallback + "/Scripts");

    // The script report folder is left out of this test, so lacking it does not stop the program.
    if (!UPlatFiles::DirExists(LogsFolder) || !UPlatFiles::DirExists(SavesFolder)) {
        UProfiler::WriteLog({"UGlobVar.EnsureFolders", "Unable to create log&save directories, location:", SavesFolder}, 3, true, false, 0);
        UPlatApp::RequestTerminate();
    }
}

void InitPaths() {
    ResolveModule();
    const std::string root = ModuleRoot();
    GraphicsFolder = root + "Graphics";
    GraphicsEventsFolder = GraphicsFolder + "/Events";
    SoundsFolder = root + "Sounds";
    MusicsFolder = root + "Sounds";
    FrontEndFolder = root + "FrontEnd";
    GameDataFolder = root + "GameData";
    RegionsFolder = root + "GameData/Regions";
    UnitsFolder = root + "GameData/Units";
    ModelsFolder = root + "GameData/Models";
    StructuresFolder = root + "GameData/Structures";
    FactionsFolder = root + "GameData/Factions";
    MerchandisesFolder = root + "GameData/Merchandises";
    RgnDecisionsFolder = root + "GameData/RgnDecisions";
    EthnicsFolder = root + "GameData/Ethnics";
    FacModsFolder = root + "GameData/FacMods";
    ReligionsFolder = root + "GameData/Religions";
    ResearchFolder = root + "GameData/Research";
    DiplomacyFolder = root + "GameData/Diplomacy";
    RulersFolder = root + "GameData/Rulers102";
    FacAttribsFolder = root + "GameData/FacAttribs";
    FacAttOverrideFolder = root + "GameData/FacAttOverride";
    MapAleasFolder = root + "GameData/MapAleas";
    AIAgentsFolder = root + "GameData/AI";
    AgendasFolder = root + "GameData/AI";
    ParticlesFolder = root + "GameData/Particles";
    DoodadsFolder = root + "GameData/Doodads";
    TerrainsFolder = root + "GameData/Terrains";
    AbilitiesFolder = root + "GameData/Abilities";
    AreasFile = GameDataFolder + "/Areas.ini";
    AreasExtInfosFile = GameDataFolder + "/AreasExtInfos.ini";
    WeathersFolder = GameDataFolder + "/Weathers";
    EconomyDataFolder = GameDataFolder;
    ColonialDataFolder = GameDataFolder;
    ScensFolder = root + "Scens";
    MPSavesFolder = root + "MPSaves";
    IncludesFolder = root + "Includes";
    ScriptsFolder = root + "Scripts";
    ScriptIniFile = ScriptsFolder + "/Script.ini";
    ScriptBatchFile = ScriptsFolder + "/scriptbatch.ini";
    FontsFolder = root + "Fonts";
    EventsFolder = root + "Events";
    AliasesFolder = root + "Aliases";

    // Outside user folder mode, saves, logs and settings lie in the module folder itself.
    const std::string writable = UserFolderMode ? UserRoot() : root;
    SavesFolder = writable + "Saves";
    LogsFolder = writable + "Logs";
    ScriptReportsFolder = UserFolderMode ? writable + "Scripts" : ScriptsFolder;
    SettingsFolder = writable + "Settings";
    LocalStringsMask = writable + "Settings/LocalStrings*.csv";

    // Must stand between the three folders set above and the paths below, which would otherwise
    // point into a folder that was given up.
    EnsureFolders();

    // Ends with '/', unlike the other folders derived here.
    AILogsFolder = LogsFolder + "/AI/";
    ScriptReportFile = ScriptReportsFolder + "/ScriptReport";
    ScriptPreParseFile = ScriptReportsFolder + "/ScriptPreParse.txt";
    ScriptPostParseFile = ScriptReportsFolder + "/ScriptPostParse.txt";
    ResSctReportFile = ScriptReportsFolder + "/ResSctReport";

    ExtPicture = "bmp";
    ExtHost = "hst";
    ExtScenario = "scn";
    ExtTurn = "trn";
    ExtOrders = "ord";
    ExtScript = "sct";
    ExtReplay = "rpl";

    const std::string dice = GameDataFolder + "/PRDices.ini";
    if (UPlatFiles::FileExists(dice)) LoadPreRolledDice(dice);
}

// Each line gives exactly one entry, so the table keeps the file's order and length. Valid numbers
// are not limited to a range: "150" is stored as 150.
void LoadPreRolledDice(const std::string& file) {
    std::vector<std::string> lines;
    PreRolledDice.clear();
    // An unreadable file gives an empty table, as if it held no line.
    UPlatFiles::ReadLines(file, lines);
    PreRolledDice.reserve(lines.size());
    for (const auto& line : lines) {
        std::string t = TrimmedLine(line);
        // Only a valid 32-bit integer is taken as it stands; anything else
        // (words, empty lines, "1-2", overflow) gets a random roll from 1 to 99.
        int32_t value = 0;
        if (ZUProcUtils::TryStrToIntDef(t, value, ZUProcUtils::NoValue))
            PreRolledDice.push_back(value);
        else
            PreRolledDice.push_back(UGlobProc::Random(99) + 1);
    }
    // Set even when the table is empty, so a cursor of 0 does not prove that there is a roll to
    // take.
    PreRolledCursor = 0;
}

// SpecOrder is left with no entries, not with zeros; ResolveModule gives it its 35 entries again.
// The paths and ModuleFolder stay as they are.
void FreeTables() {
    PreRolledDice.clear();
    PreRolledCursor = -1;
    USettings::SpecOrder.clear();
    for (auto& row : USettings::AIAffinity)
        for (auto& cell : row) cell = -1;
}

} // namespace UGlobVar
