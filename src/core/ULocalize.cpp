/*
 * Fills the interface texts from the localisation files and turns turn numbers, game codes and
 * asset amounts into text for display. LoadLocalStrings takes the files one by one: it converts
 * the parser's cached lines to the interface language, then adds the aliases, then reads the keys,
 * and the last two steps rely on the converted lines. The calendar functions share TurnsPerYear
 * and TurnNames, which LoadTurnNames sets. The code-to-text functions search small tables that
 * either point at the loaded texts or name a key for Localize, so they follow a later reload.
 */
#include "core/ULocalize.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"

#include <cstdlib>
#include <limits>
#include <span>

namespace ULocalize {

using namespace ULocalTexts;

// Sized from TipCount at the start of LoadLocalStrings; a slot whose key is read from several
// files is filled again by each.
std::vector<std::string> Tips;
// How many tip keys are asked for in each file. It must be set before LoadLocalStrings to have an
// effect there, and a negative count is taken as 0.
int32_t TipCount = 31;
// One name per period of the year, indexed as GetTurnPeriodIndex counts, from 0. Slots past the
// current TurnsPerYear may still hold names of a longer calendar read earlier.
std::string TurnNames[MaxTurnNames];
// The file whose lines are being read, and after loading the last file of the list. LoadTurnNames
// called later on its own therefore reads from that last file only; empty means there is no file
// to read.
std::string CurrentLocalFile;
std::string VersionCaption;
// 0 means not set yet: LoadTurnNames then replaces it by 12, and until that happens
// CalendarTurnsPerYear answers 12 in its place.
int32_t TurnsPerYear = 0;

namespace {

constexpr const char* GameStringsMarker = "GAMESTRINGS";

// Cuts blanks, tabs and other control bytes from both ends. A text made only of these gives an
// empty string, since the second loop stops where the first one ended.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    // Without the cast, a byte from 0x80 up would be negative where char is signed, and an
    // accented letter at either end would be cut as if it were a blank.
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20)
        --e;
    return s.substr(b, e - b);
}

// The localisation loader and the turn names read the converted lines of the
// parser's cache: the file must not be read again meanwhile.
class TNoForcedReload {
public:
    // Guards may be nested: LoadTurnNames makes one while LoadLocalStrings holds another. The
    // inner one saves and restores false, and only the outer one brings back the caller's setting.
    TNoForcedReload() : FSaved(UFileParser::ParserForceReload) { UFileParser::ParserForceReload = false; }
    ~TNoForcedReload() { UFileParser::ParserForceReload = FSaved; }
    TNoForcedReload(const TNoForcedReload&) = delete;
    TNoForcedReload& operator=(const TNoForcedReload&) = delete;

private:
    bool FSaved;
};

// Loads CurrentLocalFile into the parser's cache (unless it is the cached
// one) and turns each entry line "key;text 0;text 1;..." into "key=text" of
// the interface language. A converted line holds no ";", so converting again
// changes nothing.
void PrepareLocalFile() {
    // Has to come before GetLines, which hands out the lines of the cached file. They are changed
    // in place, so AddGameStringAliases and the key look-ups that follow work on "key=text".
    TFileParser::PreLoad(CurrentLocalFile);
    // Field Language + 2 in the merging mode; a language that is no number or
    // out of range names no field and gives empty texts.
    const int64_t column = int64_t(USettings::Language) + 2;
    // Key is field 1 and text 0 is field 2, so language 1 takes field 3. The sum is made in 64
    // bits because adding 2 to a language near the 32-bit limit would overflow; a column beyond
    // that limit becomes field 0.
    const int32_t field = column > std::numeric_limits<int32_t>::max() ? 0 : int32_t(column);
    // Lines without a ";" are left as they are, among them those converted on an earlier pass.
    // This is what lets LoadTurnNames prepare the same file a second time.
    for (auto& line : TFileParser::GetLines())
        if (line.find(';') != std::string::npos)
            line = ZUProcUtils::GetField(line, 1, ';', 1) + "=" + ZUProcUtils::GetField(line, field, ';', 1);
}

// Every line after the first one holding "GAMESTRINGS" defines an alias
// "name = value" (the value kept as written).
void AddGameStringAliases() {
    // Expects PrepareLocalFile to have run for CurrentLocalFile, as the lines are split at "=" and
    // not at ";".
    const std::vector<std::string>& lines = TFileParser::GetLines();
    // Without the marker, start ends at lines.size() and the loop below, which begins one further,
    // does nothing: such a file defines no aliases.
    size_t start = 0;
    while (start < lines.size() && lines[start].find(GameStringsMarker) == std::string::npos)
        ++start;
    // Lines of this length or shorter are passed over in silence; with language 1 that is 5
    // characters or fewer. The value is signed and 64 bits wide so that it compares properly with
    // the line's size cast to the same type.
    const int64_t shortest = int64_t(USettings::Language) + 4;
    for (size_t i = start + 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A "//" anywhere in the line drops the whole line, not just what follows it, so an alias
        // value cannot contain one.
        if (line.empty() || line.find("//") != std::string::npos || int64_t(line.size()) <= shortest)
            continue;
        // Only the first "=" splits the line, so the value may contain more of them. A line with
        // none gets an empty name and ends up in the log below.
        const size_t eq = line.find('=');
        const std::string name = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        // The length is that of the trimmed name: "abcd" is added, "abc" is logged and ignored.
        // Short names are kept out because an alias could otherwise match inside other text, as
        // the message explains.
        if (name.size() > 3)
            TFileParser::AddAlias(name, value);
        else
            UProfiler::WriteLog(
                {"ULocalize.LoadLocalStrings:", "Alias too short at line", int32_t(i),
                 "need at least 3 chars (ignored):", name, value, "in file:", CurrentLocalFile,
                 "Can be a key parsed in alias itself! ($Cavalry = Cavalerie would be 3 = Cavalerie ..."},
                1);
    }
}

// The fixed keys (first text wins), the tips and the period names (last file wins).
void ReadLocalKeys() {
    // Each entry pairs a key with a pointer to the text variable it fills, so a new fixed text
    // needs an entry in that table and no change here.
    for (const auto& entry : FixedTexts())
        TFileParser::ReadParseVar(CurrentLocalFile, entry.Key, *entry.Text, false);
    // With 31 tips the keys run from strTip_0_0 to strTip_0_30. The second bound keeps the index
    // inside Tips if TipCount was raised after the vector was sized.
    for (int32_t i = 0; i < TipCount && size_t(i) < Tips.size(); ++i)
        TFileParser::ReadParseVar(CurrentLocalFile, "strTip_0_" + std::to_string(i), Tips[size_t(i)], true);
    // Prepares the file once more, which changes nothing, and settles TurnsPerYear before it
    // builds the keys of the names.
    LoadTurnNames();
}

// The year lengths that have a set of name keys of their own. 36 is not among them because
// LoadTurnNames builds its names from the 12-turn set.
bool IsCalendarTurnCount(int32_t turns) {
    return turns == 4 || turns == 12 || turns == 24 || turns == 48;
}

} // namespace

// ---- Loading ---------------------------------------------------------------------------

void LoadLocalStrings() {
    // Comes before any file is read, because ReadLocalKeys writes into existing slots and never
    // adds one.
    Tips.resize(size_t(TipCount > 0 ? TipCount : 0));
    const std::vector<std::string> files =
        UPlatFiles::SplitLines(ZUProcUtils::ListFiles(UGlobVar::LocalStringsMask, false));
    UPlatApp::SetCursorShape(1);
    // With no file to load, CurrentLocalFile, the turn names and VersionCaption keep what they
    // held. This way out has to set the cursor shape back itself.
    if (files.empty()) {
        UProfiler::WriteLog({"ULocalize.LoadLocalStrings",
                             "ULocalize.LoadLocalStrings, file not found:", UGlobVar::LocalStringsMask},
                            3);
        UProfiler::WriteLog({"System local strings loaded from", CurrentLocalFile}, 0);
        UPlatApp::SetCursorShape(0);
        return;
    }
    {
        // Lives exactly as long as the loop: a forced reload between the steps would replace the
        // converted lines by the raw ones. The block's end restores the flag before the closing
        // steps.
        TNoForcedReload noReload;
        for (const auto& file : files) {
            // Set first, because the three calls below take the file from this variable and not
            // from a parameter.
            CurrentLocalFile = file;
            PrepareLocalFile();
            AddGameStringAliases();
            ReadLocalKeys();
        }
    }
    UProfiler::WriteLog({"System local strings loaded from", CurrentLocalFile}, 0);
    UPlatApp::SetCursorShape(0);

    // With the acronym "ABC" and no version in the settings, the caption is "ABC 1.08".
    VersionCaption =
        USettings::GameAcronym + " " + (USettings::GameVersion.empty() ? "1.08" : USettings::GameVersion);
    // The installed version that the update check compares.
    if (strVersionUpd.empty()) strVersionUpd = "1.0.4.3";
    // The mail text writes its line breaks as section signs.
    ZUProcUtils::ReplaceChar(strMailSend, '\xA7', '\r');
}

// Can be called again after TurnsPerYear changes, without reloading the other texts. It corrects
// the count even when no file is loaded, so the calendar functions have a usable value either way.
void LoadTurnNames() {
    TNoForcedReload noReload;
    // Without a localisation file there is nothing to read the names from.
    if (!CurrentLocalFile.empty()) PrepareLocalFile();
    // A year of 36 turns keeps its count; each name of the 12-turn year
    // names three of its periods in a row.
    const bool thirds = TurnsPerYear == 36;
    // Writes the correction back to the shared variable: a count of 0 or 52, for example, becomes
    // 12 for the year and period calculations too.
    if (!thirds && !IsCalendarTurnCount(TurnsPerYear)) TurnsPerYear = 12;
    if (CurrentLocalFile.empty()) return;
    // The number is part of the key: a year of 24 turns reads strTurn24_0 to strTurn24_23, while a
    // year of 36 reads strTurn12_0 to strTurn12_11.
    const int32_t named = thirds ? 12 : TurnsPerYear;
    const std::string prefix = "strTurn" + std::to_string(named) + "_";
    for (int32_t i = 0; i < named && i < MaxTurnNames; ++i)
        TFileParser::ReadParseVar(CurrentLocalFile, prefix + std::to_string(i), TurnNames[i], true);
    // Runs downwards because the names are spread inside the same array. Slot 35 takes name 11 and
    // slot 3 takes name 1 before slot 1 is overwritten with name 0; going upwards, name 1 would be
    // lost before slot 3 could copy it. MaxTurnNames must be at least 36 for this.
    if (thirds)
        for (int32_t i = 35; i >= 0; --i) TurnNames[i] = TurnNames[i / 3];
}

// TipCount and TurnsPerYear are settings rather than texts and stay as they are. With
// CurrentLocalFile emptied, a later LoadTurnNames reads no names until files are loaded again.
void FreeLocalStrings() {
    ClearAll();
    Tips.clear();
    for (auto& name : TurnNames)
        name.clear();
    CurrentLocalFile.clear();
    VersionCaption.clear();
}

// Looks the name up in the parser and, if the text found still contains an alias marker, resolves
// that text in a second step. A text that cannot be fully resolved is dropped in favour of the
// name itself, so a half-resolved text is not shown.
std::string Localize(const std::string& name) {
    if (name.empty()) return name;
    // The marker alone names nothing.
    if (name == UFileParser::AliasMarker) return std::string();
    std::string text;
    TFileParser::GetParseVar(name, false, text);
    if (text.find(UFileParser::AliasMarker) == std::string::npos) return text;
    std::string alias;
    TFileParser::ResolveParseVar(text, true, alias);
    // An empty answer leaves the unresolved text in place; as it still holds the marker, the last
    // line then returns the name.
    if (!alias.empty()) text = alias;
    return text.find(UFileParser::AliasMarker) == std::string::npos ? text : name;
}

// Each value in turn replaces the first placeholder still present: "%s of %s" with the values 3
// and 7 gives "3 of 7". Values left over are ignored, and placeholders left over stay in the text.
std::string FormatLoc(const std::string& text, const std::vector<std::string>& values,
                      const std::string& placeholder) {
    // An empty placeholder would be found at position 0 each time, and every value would be
    // inserted at the front of the text.
    if (placeholder.empty()) return text;
    std::string result = text;
    for (const auto& value : values) {
        const size_t p = result.find(placeholder);
        if (p == std::string::npos) continue;
        result.replace(p, placeholder.size(), value);
    }
    return result;
}

// ---- Calendar --------------------------------------------------------------------------

int32_t CalendarTurnsPerYear() {
    // The year and period calculations divide by this, so it must not be 0 even before
    // LoadTurnNames has run.
    return TurnsPerYear == 0 ? 12 : TurnsPerYear;
}

// Turns count from 1. With 12 turns a year, turns 1 to 12 fall in YearFirstTurn and turn 13 in the
// year after it. The subtraction is made in 64 bits so that the lowest turn number cannot
// overflow.
std::string GetTurnYear(int32_t turn) {
    return std::to_string((int64_t(turn) - 1) / CalendarTurnsPerYear() + USettings::YearFirstTurn);
}

// With 12 turns a year, turn 1 gives 0, turn 12 gives 11 and turn 13 gives 0 again. The absolute
// value keeps the index from being negative for turns below 1: turn 0 gives 1.
int32_t GetTurnPeriodIndex(int32_t turn) {
    return int32_t(std::llabs(int64_t(turn) - 1) % CalendarTurnsPerYear());
}

std::string GetTurnPeriodName(int32_t turn) {
    const int32_t index = GetTurnPeriodIndex(turn);
    // TurnsPerYear can be set from outside to more than the array holds; a period beyond its end
    // gets an empty name.
    return index >= 0 && index < MaxTurnNames ? TurnNames[index] : std::string();
}

// Answers 0 to 3. Only years of 4 and 12 turns tell the seasons apart; any other length gives 0.
int32_t GetTurnSeason(int32_t turn) {
    const int32_t i = GetTurnPeriodIndex(turn);
    switch (CalendarTurnsPerYear()) {
    case 4:
        return i;
    case 12:
        if (i >= 2 && i <= 4) return 0;
        if (i >= 5 && i <= 7) return 1;
        if (i >= 8 && i <= 9) return 2;
        // Season 3 runs over the turn of the year: periods 10 and 11 and then 0 and 1.
        return 3;
    default:
        return 0;
    }
}

// Languages 1 and 3 put the period before the year, the others the year first. For a period named
// P in 1850 with the comma, that is "P, 1850" or "1850, P".
std::string TurnToDateText(int32_t turn, bool withComma) {
    const std::string comma = withComma ? "," : "";
    if (USettings::Language == 1 || USettings::Language == 3)
        return GetTurnPeriodName(turn) + comma + " " + GetTurnYear(turn);
    return GetTurnYear(turn) + comma + " " + GetTurnPeriodName(turn);
}

// ---- Names of codes ----------------------------------------------------------------------

namespace {

// Holds the address of the text, not a copy. The tables are static and built once, so copies would
// keep the texts of the first call after another language is loaded. The address must be that of a
// variable that lives as long as the program.
struct TCodeText {
    int32_t Code;
    const std::string* Text;
};

// For texts that have no variable of their own: the key is looked up each time a name is asked
// for.
struct TCodeKey {
    int32_t Code;
    const char* Key;
};

// Searches by code because the codes have gaps and can be negative, so they cannot serve as an
// index. The first match wins, and a code not in the table gives strUnknown.
std::string TextOf(std::span<const TCodeText> table, int32_t code) {
    for (const auto& entry : table)
        if (entry.Code == code) return *entry.Text;
    return strUnknown;
}

// Searches as TextOf does but passes the key through Localize, so an alias in the text is resolved
// as well.
std::string KeyTextOf(std::span<const TCodeKey> table, int32_t code) {
    for (const auto& entry : table)
        if (entry.Code == code) return Localize(entry.Key);
    return strUnknown;
}

} // namespace

std::string GetUnitTypeName(int32_t type) {
    static const TCodeText table[] = {{0, &strRegularType}, {1, &strIrregularType}, {2, &strMiliciaType},
                                      {3, &strCavalryType}, {4, &strArtilleryType}, {5, &strSupplyType},
                                      {6, &strShipType}};
    return TextOf(table, type);
}

std::string GetMoveTypeName(int32_t moveType) {
    static const TCodeText table[] = {
        {0, &strMoveSkirm},    {1, &strMoveLitFoot},  {2, &strMoveMedFoot},       {3, &strMoveHvyFoot},
        {4, &strMoveMedHorse}, {5, &strMoveHvyHorse}, {6, &strMoveWheeled},       {7, &strMoveOcean},
        {8, &strMoveShallow},  {9, &strMoveAllWater}, {10, &strMoveCoastalWater}, {11, &strMoveLitHorse},
        {12, &strRailBound},   {13, &strTracked}};
    return TextOf(table, moveType);
}

std::string GetPostureName(int32_t posture) {
    static const TCodeText table[] = {{0, &strPostureAssault},
                                      {1, &strPostureAgressive},
                                      {2, &strPostureDefensive},
                                      {3, &strPosturePassive}};
    return TextOf(table, posture);
}

std::string GetROEName(bool offensive, int32_t level) {
    static const std::string* const off[4] = {&strROEOff1, &strROEOff2, &strROEOff3, &strROEOff4};
    static const std::string* const def[4] = {&strROEDef1, &strROEDef2, &strROEDef3, &strROEDef4};
    // Levels 0 to 2 have a text each and anything else, negative numbers included, takes the
    // fourth. The index therefore stays inside both arrays, and this function never answers
    // strUnknown.
    const int32_t i = level >= 0 && level <= 2 ? level : 3;
    return offensive ? *off[i] : *def[i];
}

std::string GetCivLevelName(int32_t level) {
    static const TCodeText table[] = {{0, &strCivLevelWild},
                                      {1, &strCivLevelCleared},
                                      {2, &strCivLevelCivilized},
                                      {3, &strCivLevelCivRoad}};
    return TextOf(table, level);
}

std::string GetColonialTypeName(int32_t status) {
    static const TCodeText table[] = {{-3, &strColTypeUnknown},    {-2, &strColTypeWild},
                                      {-1, &strColTypeUnclaimed},  {0, &strColTypeInfluenced},
                                      {1, &strColTypeProtectorat}, {2, &strColTypeColony},
                                      {3, &strColTypeVassal},      {4, &strColTypeDominion},
                                      {5, &strColTypeOtherNonNat}, {6, &strColTypeNational}};
    return TextOf(table, status);
}

// Languages 1 and 2 write "label: type owner", the others "label: owner type". The alternative
// owner name is used only in the first form and only for status 2, the colony.
std::string FormatColonialStatus(const std::string& label, int32_t status, const std::string& ownerAltName,
                                 const std::string& ownerName) {
    const std::string name = GetColonialTypeName(status);
    if (USettings::Language == 1 || USettings::Language == 2)
        return label + ": " + name + " " + (status == 2 ? ownerAltName : ownerName);
    return label + ": " + ownerName + " " + name;
}

std::string GetNetworkName(int32_t level) {
    // The two Destroy texts lie 128 above the level they belong to: 131 for level 3 and 132 for
    // level 4. The other levels have no such entry, so 133 gives strUnknown.
    static const TCodeText table[] = {{0, &strNoNetwork},
                                      {1, &strTrack},
                                      {2, &strRoad},
                                      {3, &strRailRoad},
                                      {4, &strDRailRoad},
                                      {5, &strMajorRoad},
                                      {131, &strRailRoadDestroy},
                                      {132, &strDRailRoadDestroy}};
    return TextOf(table, level);
}

// Besides single families the table names the three whole groups 10000, 11000 and 12000. Codes in
// the gaps, such as 24 or 43, give strUnknown.
std::string GetUnitFamilyName(int32_t family) {
    // The first code of a group (21, 41, 51, 61, 91) shares the unit type's text.
    static const TCodeText table[] = {{0, &strFamLeader},
                                      {11, &strFamGHQ},
                                      {12, &strFamHQDiv},
                                      {21, &strRegularType},
                                      {22, &strFamEliteInf},
                                      {23, &strFamLineInfantry},
                                      {31, &strFamIrregular},
                                      {32, &strFamLightInf},
                                      {33, &strFamSkirmisher},
                                      {34, &strFamRaider},
                                      {41, &strMiliciaType},
                                      {42, &strFamMilitia},
                                      {51, &strCavalryType},
                                      {52, &strFamCavalry},
                                      {53, &strFamHvyCavalry},
                                      {54, &strFamLightVehicle},
                                      {55, &strFamMedVehicle},
                                      {56, &strFamHvyVehicle},
                                      {57, &strFamSHvyVehicle},
                                      {61, &strArtilleryType},
                                      {62, &strFamLightArtillery},
                                      {63, &strFamMedArtillery},
                                      {64, &strFamHvyArtillery},
                                      {65, &strFamSHvyArtillery},
                                      {66, &strFamArmoredTrain},
                                      {71, &strFamSupport},
                                      {72, &strFamSupply},
                                      {73, &strFamGoods},
                                      {74, &strFamService},
                                      {75, &strFamEngineer},
                                      {76, &strFamNavalEng},
                                      {91, &strShipType},
                                      {92, &strFamHvyWarship},
                                      {93, &strFamLightWarship},
                                      {94, &strFamRaiderShip},
                                      {95, &strFamTransportShip},
                                      {96, &strFamHvyCoastalShip},
                                      {97, &strFamLitCoastalShip},
                                      {98, &strFamCarrierShip},
                                      {99, &strFamSubmarine},
                                      {100, &strFamSubTransport},
                                      {112, &strFamAirRecon},
                                      {113, &strFamAirFighter},
                                      {114, &strFamAirFightBomb},
                                      {115, &strFamAirNightFighter},
                                      {116, &strFamAirDiveBomber},
                                      {117, &strFamAirNavBomber},
                                      {118, &strFamAirLevelBomber},
                                      {119, &strFamAirStratBomber},
                                      {120, &strFamAirNukeBomber},
                                      {121, &strFamAirTransport},
                                      {198, &strIsNavLdr},
                                      {199, &strFamNone},
                                      {10000, &strFamAllLand},
                                      {11000, &strFamAllNaval},
                                      {12000, &strFamAllAir}};
    return TextOf(table, family);
}

std::string GetStructFamilyName(int32_t family) {
    // The codes come in four runs, 0 to 17, 30 to 37, 50 to 64 and 100 to 115; anything between
    // them gives strUnknown.
    static const TCodeText table[] = {{0, &strStructFamCereal},
                                      {1, &strStructFamRice},
                                      {2, &strStructFamVineyard},
                                      {3, &strStructFamFish},
                                      {4, &strStructFamCotton},
                                      {5, &strStructFamRubber},
                                      {6, &strStructFamSugar},
                                      {7, &strStructFamTobbaco},
                                      {8, &strStructFamCoffee},
                                      {9, &strStructFamTropicalFruit},
                                      {10, &strStructFamTea},
                                      {11, &strStructFamSilk},
                                      {12, &strStructFamOpium},
                                      {13, &strStructFamCattle},
                                      {14, &strStructFamWool},
                                      {15, &strStructFamWood},
                                      {16, &strStructFamFruits},
                                      {17, &strStructFamRum},
                                      {30, &strStructFamIron},
                                      {31, &strStructFamCoal},
                                      {32, &strStructFamMinerals},
                                      {33, &strStructFamNitrates},
                                      {34, &strStructFamGold},
                                      {35, &strStructFamGems},
                                      {36, &strStructFamDyes},
                                      {37, &strStructFamOil},
                                      {50, &strStructFamSteel},
                                      {51, &strStructFamTextile},
                                      {52, &strStructFamChemical},
                                      {53, &strStructFamElectrical},
                                      {54, &strStructFamMechanical},
                                      {55, &strStructFamAutomobile},
                                      {56, &strStructFamAirplane},
                                      {57, &strStructFamShipbuilding},
                                      {58, &strStructFamArms},
                                      {59, &strStructFamAmmo},
                                      {60, &strStructFamGoods},
                                      {61, &strStructFamLuxury},
                                      {62, &strStructFamMilitaryGear},
                                      {63, &strStructFamFurniture},
                                      {64, &strStructFamCannedFood},
                                      {100, &strStructFamHarbor},
                                      {101, &strStructFamVarious},
                                      {102, &strStructFamCity},
                                      {103, &strStructFamFort},
                                      {104, &strStructFamColonialMinor},
                                      {105, &strStructFamColonialMajor},
                                      {106, &strStructFamColonialFort},
                                      {107, &strStructFamDepot},
                                      {108, &strStructFamRailroad},
                                      {109, &strStructFamCollectionPoint},
                                      {110, &strStructFamAcedemy},
                                      {111, &strStructFamHarborUpg},
                                      {112, &strStructFamFortUpg},
                                      {113, &strStructFamDepotUpg},
                                      {114, &strStructFamLandAcademy},
                                      {115, &strStructFamNavalAcademy}};
    return TextOf(table, family);
}

std::string GetUnitFilterName(int32_t filter) {
    static const TCodeText table[] = {
        {501, &strFilLand},      {502, &strFilNaval},     {503, &strFilLowSupply},
        {504, &strFilLowAmmo},   {505, &strFilLowHealth}, {506, &strFilLowCohesion},
        {507, &strFilCPPenalty}, {508, &strFilUnfixed},   {509, &strFilFixed}};
    return TextOf(table, filter);
}

std::string GetAbiApplyName(int32_t scope) {
    // There is no entry for 4, which therefore gives strUnknown.
    static const TCodeKey table[] = {{0, "strabiApplySelf"},
                                     {1, "strabiApplyUnit"},
                                     {2, "strabiApplyGroup"},
                                     {3, "strabiApplyLeader"},
                                     {5, "strabiApplyAllTheaterIfCIC"},
                                     {6, "strabiApplyStackIfGHQ"},
                                     {7, "strabiApplyStackIfHQ"}};
    return KeyTextOf(table, scope);
}

std::string GetDiploRequestStatusName(int32_t state) {
    // States 1 to 3 have no entry and give strUnknown.
    static const TCodeKey table[] = {{0, "strDiploRequestNew"},
                                     {4, "strDiploRequestAnsweredYes"},
                                     {5, "strDiploRequestAnsweredNo"},
                                     {6, "strDiploTreatyInEffect"},
                                     {7, "strDiploRequestNotAnswered"}};
    return KeyTextOf(table, state);
}

std::string GetAvailabilityName(int32_t level) {
    static const TCodeKey table[] = {{0, "strAvailNone"},     {1, "strAvailVeryLow"}, {2, "strAvailLow"},
                                     {3, "strAvailAverage"},  {4, "strAvailHigh"},    {5, "strAvailVeryHigh"},
                                     {6, "strAvailPlentyful"}};
    return KeyTextOf(table, level);
}

std::string GetOwnerKindName(int32_t) {
    return strUnknown;
}

// 0 gives the "active" text without a number, 1 the singular, and every other count the plural,
// negative ones included.
std::string GetRemainingDaysText(int32_t days) {
    if (days == 0) return strIsActive;
    if (days == 1) return "1 " + strDay + " " + strRemain;
    return std::to_string(days) + " " + strDays + " " + strRemain;
}

// Lists the amounts that are not 0, separated by commas; a record holding only zeros gives an
// empty text. With 1 money and -2 steel and withAt set, the result is "@1 ", strMoney, ", @-2 "
// and strSteels run together.
std::string AssetRecToText(const TAssetRec& assets, bool withAt) {
    struct TAssetName {
        int32_t Index;
        const std::string* One;   // the name after exactly 1
        const std::string* Other; // the name after any other amount
    };
    // The order here is the order in the text, whatever the index values are. An asset missing
    // from this table would not be shown at all. Where both pointers are the same, the name has a
    // single form for every amount.
    static const TAssetName names[] = {{astMoney, &strMoney, &strMoneys},
                                       {astCapital, &strCapital, &strCapitals},
                                       {astOfficers, &strOfficer, &strOfficers},
                                       {astConscripts, &strConscript, &strConscripts},
                                       {astWSU, &strWSU, &strWSUs},
                                       {astSteel, &strSteel, &strSteels},
                                       {astCoal, &strCoal, &strCoals},
                                       {astGoods, &strGoods, &strGoods},
                                       {astMinerals, &strMineral, &strMinerals},
                                       {astRare, &strRare, &strRares},
                                       {astOil, &strOil, &strOils},
                                       {astSupply, &strSupplyAsset, &strSuppliesAsset},
                                       {astAmmo, &strAmmoAsset, &strAmmosAsset},
                                       {astPower, &strPowerAsset, &strPowersAsset},
                                       {astMorale, &strMorale, &strMorale},
                                       {astVP, &strVicPoints, &strVicPoints},
                                       {astPriceVar, &strPriceVar, &strPriceVar},
                                       {astRiverPool, &strRiverPool, &strRiverPool},
                                       {astRailPool, &strRailPool, &strRailPool},
                                       {astDiplomats, &strDiplomat, &strDiplomats},
                                       {astEngagementPts, &strEngagementPt, &strEngagementPts}};
    std::string text;
    for (const auto& entry : names) {
        const int32_t v = assets[entry.Index];
        if (v == 0) continue;
        // Tests the text and not the position in the table, since the entries before this one may
        // all have been skipped as zero.
        if (!text.empty()) text += ", ";
        if (withAt) text += '@';
        text += std::to_string(v);
        // The price variation is a percentage.
        text += entry.Index == astPriceVar ? " % " : " ";
        // The singular goes with exactly 1, so -1 takes the other form.
        text += v == 1 ? *entry.One : *entry.Other;
    }
    return text;
}

} // namespace ULocalize
