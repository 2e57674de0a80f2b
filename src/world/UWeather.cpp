/*
 * Keeps one weather kind per region (0 to 4, or -1 while a roll has not reached the region) and
 * rolls new kinds from pattern text files. The constructor makes one entry per region, then loads
 * the weather areas and the patterns the rolls draw on. CalcWeathers and CalcWeathersAlt are two
 * ways to roll: both reset the kinds, walk the areas, choose a kind for a region still at -1 and
 * let SpreadWeather carry it through the area. The queries turn a region's kind and terrain into
 * game values. Serialize and UnSerialize keep the kinds in a tagged text block, with 0 implied for
 * a region that has no line.
 */
#include "world/UWeather.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cctype>

namespace {

// LoadPatterns leaves this file out by its own upper-case copy of the name, so the two must be
// changed together.
constexpr const char* AreasFileName = "WeatherAreas.ini";
constexpr const char* StartTag = "{Weather Patterns}";
constexpr const char* EndTag = "{/Weather Patterns}";
constexpr const char* UnSerializeError = "Error while unserializing weather patterns:";
// The most pattern lines one key takes part in a roll.
constexpr int32_t MaxPatterns = 5;
constexpr int MergeFields = 1;

// These names are matched against the month field of the pattern files, so they stay in English
// and are not display text.
const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

std::string Field(const std::string& line, int32_t n) {
    return ZUProcUtils::GetField(line, n, '|', MergeFields);
}

// The integer of the trimmed text; false when it is none.
bool ReadInt(const std::string& text, int32_t& value) {
    return ZUProcUtils::TryStrToIntDef(text, value, ZUProcUtils::NoValue);
}

// Null both without region definitions and for a UID that is no region; the helpers below turn
// that into an empty name, rank 999 or the value 0.
const TTerrainDef* RegionTerrain(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) ? defs->GetTerrainDef(region) : nullptr;
}

// The name by which the patterns know the region's current terrain; empty
// without a terrain.
std::string TerrainPatternName(int32_t region) {
    const TTerrainDef* terrain = RegionTerrain(region);
    return terrain ? terrain->GetWeatherCategory() : std::string();
}

// The 999 makes a region without terrain outrank the usual ranks, so SpreadWeather lets it take
// over harsher weather from ranked regions.
int32_t TerrainRank(int32_t region) {
    const TTerrainDef* terrain = RegionTerrain(region);
    return terrain ? terrain->GetWeatherRank() : 999;
}

// The region lies in no theater or in a southern one.
bool IsSouthern(int32_t region) {
    const TArea* grand = UArea::Areas ? UArea::Areas->GetGrandArea(region) : nullptr;
    return !grand || grand->IsSouth;
}

// Both ends count as inside.
bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

} // namespace

// ---- Building ---------------------------------------------------------------------

TWeather::TWeather(TObject* owner, int32_t particleSetting) : ParticleSetting(particleSetting) {
    UProfiler::GuardedCall("TWeather.Create", [&] {
        // Owner stays null after a failed cast; construction goes on, and IsTutorial then answers
        // false.
        Owner = dynamic_cast<TGameSim*>(owner);
        if (!Owner) UProfiler::WriteLog({"TWeather.Create", "Owner is not a GameSim"}, 3);
        CreateParticles(owner);
        // The position in RegionWeather is the region UID, so there must be one entry per region
        // before a kind is set or read.
        const int32_t regions = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Count() : 0;
        for (int32_t r = 0; r < regions; ++r)
            RegionWeather.AddValue(0);
        LoadWeatherAreas();
        for (int32_t a = 0; a < WeatherAreas.Count(); ++a) {
            const TArea* area = WeatherArea(a);
            if (!area) continue;
            for (int32_t i = 0; i < area->Count(); ++i) {
                const int32_t region = area->GetValue(i);
                // A region listed by several weather areas keeps the UID of the last one here,
                // while in a roll the first area that gives it a kind comes first.
                if (URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsRegion(region))
                    URegionDefs::RegionDefs->Get(region)->WeatherZone = area->UID;
            }
        }
        LoadPatterns();
    });
}

TWeather::~TWeather() {
    FreeParticles();
}

// Fills WeatherAreas with area UIDs, in the order in which the rolls visit them. Without the file,
// the theaters serve as weather areas; with neither file nor areas the list stays empty, which
// ResetForRoll handles.
void TWeather::LoadWeatherAreas() {
    const std::string file = UGlobVar::WeathersFolder + "/" + AreasFileName;
    if (!UPlatFiles::FileExists(file)) {
        if (!UArea::Areas) return;
        for (int32_t a = 0; a < UArea::Areas->Count(); ++a)
            if (UArea::Areas->Get(a)->IsTheater()) WeatherAreas.AddValue(UArea::Areas->Get(a)->UID);
        return;
    }
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(file, lines);
    if (lines.empty())
        UProfiler::WriteLog({"TWeather.Create", "Weather definition file exists, but is empty."},
                            USettings::sysIsPrototype ? 0 : 2);
    for (std::string& line : lines) {
        if (ZUProcUtils::Trim(line).empty()) continue;
        // A line may name its area by an alias, so the substitution has to come before the text is
        // read as an integer.
        TFileParser::SubstituteAliases(line, UFileParser::AliasMarker);
        int32_t uid = 0;
        if (!ReadInt(line, uid)) {
            UProfiler::WriteLog({"TWeather.Create", "Unable to find the UID for Weather Area of alias", line}, 2);
            // The line still gets an entry, for area 0; the reset discards whatever the failed
            // read left in uid.
            uid = 0;
        }
        WeatherAreas.AddValue(uid);
        // The internal name is the first part of the key built by PatternKey; without it the area
        // cannot match patterns written for a named area.
        const TArea* area = UArea::Areas ? UArea::Areas->Get(uid) : nullptr;
        if (!area || area->InternalName.empty())
            UProfiler::WriteLog(
                {"TWeather.Create", "Area #", line, "has no internal name set (AreasExtInfos file)"}, 2);
    }
}

// Splits each pattern line into a key (fields 1 to 3: area, month, terrain) and a value (fields 4
// and 5: weather name, number). "North|January|Plains|Mud|30" gives the key "North|January|Plains"
// and the value "Mud|30". The two lists run in parallel, so an addition to one needs its partner
// in the other. The order of lines is kept and matters: CalcWeathersAlt takes a pattern's position
// as its kind.
void TWeather::LoadPatterns() {
    // Without a weathers folder there is nothing to list (an empty folder name
    // would list the whole file system from its root).
    const bool hasFolder = !UGlobVar::WeathersFolder.empty() && UPlatFiles::DirExists(UGlobVar::WeathersFolder);
    const std::string listing =
        hasFolder ? UGlobProc::ListFiles(UGlobVar::WeathersFolder + "/*.ini", true) : std::string();
    const std::vector<std::string> files = UPlatFiles::SplitLines(listing);
    int32_t read = 0;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        // The list of weather areas lies in the same folder and also ends in .ini, but holds no
        // patterns.
        if (ZUProcUtils::UpperAsciiText(file).find("WEATHERAREAS.INI") != std::string::npos) continue;
        std::vector<std::string> lines;
        if (!UPlatFiles::ReadLines(file, lines)) continue;
        ++read;
        for (const std::string& line : lines) {
            std::string key = Field(line, 1);
            key.append("|").append(Field(line, 2)).append("|").append(Field(line, 3));
            std::string value = Field(line, 4);
            value.append("|").append(Field(line, 5));
            PatternKeys.Add(key);
            PatternValues.Add(value);
        }
    }
    UProfiler::WriteLog({"TWeather.Create ", read, " Weathers patterns loaded, from ", int32_t(files.size()) - 1,
                         "files."},
                        0);
}

// Null for an entry whose UID lies outside the area list; the callers skip such an entry, so a bad
// line in the areas file costs only itself.
const TArea* TWeather::WeatherArea(int32_t index) const {
    const int32_t uid = WeatherAreas.GetValue(index);
    if (!UArea::Areas || uid < 0 || uid >= UArea::Areas->Count()) return nullptr;
    return UArea::Areas->Get(uid);
}

// ---- Rolls ---------------------------------------------------------------------------

void TWeather::ResetForRoll() {
    // The value -1 marks a region as not rolled yet, and the rolls only choose for regions so
    // marked. Without weather areas no roll would ever replace it, so the regions start at 0
    // instead. When there are areas, a region in none of them still has -1 after the roll.
    const int32_t start = WeatherAreas.Count() == 0 ? 0 : -1;
    for (int32_t r = 0; r < RegionWeather.Count(); ++r)
        RegionWeather.SetKind(r, start);
}

bool TWeather::IsTutorial() const {
    return Owner && Owner->TutorialScenario;
}

// Upper-cased as a whole because FindPatterns compares upper-cased keys: area "North", month
// "January" and terrain "Plains" give "NORTH|JANUARY|PLAINS". A region without terrain gets an
// empty third part.
std::string TWeather::PatternKey(const TArea& area, const std::string& month, int32_t region) const {
    std::string key = area.InternalName;
    key.append("|").append(month).append("|").append(TerrainPatternName(region));
    return ZUProcUtils::UpperAsciiText(key);
}

// Expects a key already in upper case. The values come in loading order and the search stops at
// the fifth, so further lines with the same key have no effect.
std::vector<std::string> TWeather::FindPatterns(const std::string& key) const {
    std::vector<std::string> values;
    for (int32_t i = 0; i < PatternKeys.Count() && int32_t(values.size()) < MaxPatterns; ++i)
        if (ZUProcUtils::UpperAsciiText(PatternKeys.Get(i)) == key) values.push_back(PatternValues.Get(i));
    return values;
}

// Makes a separate random draw for each region that is still at -1 when its turn comes. Since
// SpreadWeather fills the regions of the same terrain at once, that is normally one draw per
// terrain category in an area.
bool TWeather::CalcWeathers(int32_t turn) {
    return UProfiler::GuardedCall("TWeather.CalcWeathers", [&] {
        UProfiler::WriteLog({"TWeather.CalcWeathers", "AltWeatherCalc:", USettings::AltWeatherCalc,
                             "weaUniqueDiceRoll:", USettings::weaUniqueDiceRoll},
                            0, true, false, 1);
        const std::string month = GetMonthName(ULocalize::GetTurnPeriodIndex(turn));
        ResetForRoll();
        for (int32_t a = 0; a < WeatherAreas.Count(); ++a) {
            const TArea* area = WeatherArea(a);
            if (!area) continue;
            for (int32_t i = 0; i < area->Count(); ++i) {
                const int32_t region = area->GetValue(i);
                // Already served, by the spread from an earlier region or by an earlier area that
                // shares this region.
                if (GetWeather(region) != -1) continue;
                // Stays 0 in the tutorial scenario and when no pattern matches the key.
                int32_t kind = 0;
                if (!IsTutorial()) {
                    TRandomBag bag;
                    // Each matching pattern enters the bag as its kind together with its number;
                    // the order of the patterns does not decide the kind here, unlike in
                    // CalcWeathersAlt.
                    for (const std::string& value : FindPatterns(PatternKey(*area, month, region)))
                        bag.Add(GetKindFromName(Field(value, 1)),
                                ZUProcUtils::GetIntField(value, 2, '|', 0, MergeFields), false);
                    if (bag.Count() > 0) kind = bag.Draw(false, false);
                }
                SetWeather(region, kind);
                SpreadWeather(*area, region);
            }
        }
    });
}

// Compares one dice value with the running sum of the pattern numbers instead of drawing from a
// bag. The regions of an area share the dice, so they differ only through their terrain's patterns
// and the spread.
bool TWeather::CalcWeathersAlt(int32_t turn) {
    return UProfiler::GuardedCall("TWeather.CalcWeathersAlt", [&] {
        UProfiler::WriteLog({"TWeather.CalcWeathers", "AltWeatherCalc:", USettings::AltWeatherCalc,
                             "weaUniqueDiceRoll:", USettings::weaUniqueDiceRoll},
                            0, true, false, 1);
        const std::string month = GetMonthName(ULocalize::GetTurnPeriodIndex(turn));
        ResetForRoll();
        // With one roll for all areas, it is made for the first area that
        // exists and serves the others.
        int32_t dice = 0;
        bool rolled = false;
        for (int32_t a = 0; a < WeatherAreas.Count(); ++a) {
            const TArea* area = WeatherArea(a);
            if (!area) continue;
            if (!rolled || !USettings::weaUniqueDiceRoll) {
                dice = UGlobProc::Dice(100);
                rolled = true;
            }
            UProfiler::WriteLog({"Weather severity dice for area", area->UID, dice}, 0, true, false, 1);
            for (int32_t i = 0; i < area->Count(); ++i) {
                const int32_t region = area->GetValue(i);
                if (GetWeather(region) != -1) continue;
                if (IsTutorial()) {
                    SetWeather(region, 0);
                    SpreadWeather(*area, region);
                    continue;
                }
                const std::string key = PatternKey(*area, month, region);
                const std::vector<std::string> values = FindPatterns(key);
                // All five kinds must be present, since the position stands for the kind.
                // Otherwise the region keeps -1, which the spread from regions of other terrain
                // does not replace; only another area listing it can still give it a kind.
                if (int32_t(values.size()) < MaxPatterns) {
                    UProfiler::WriteLog({"CalcWeathers", "Missing entries when searching this pattern", key,
                                         "when checking region", region},
                                        USettings::FullDebug ? 2 : 3);
                    continue;
                }
                int32_t bound = 0;
                // The last kind takes whatever the first four leave over, so the fifth pattern's
                // number is never read.
                int32_t kind = MaxPatterns - 1;
                for (int32_t n = 0; n < MaxPatterns; ++n) {
                    // Only reports a pattern out of place: the choice below goes by position
                    // whatever the name says. An unknown name reads as 0 and so passes unreported
                    // in the first place.
                    if (GetKindFromName(Field(values[size_t(n)], 1)) != n)
                        UProfiler::WriteLog({"TWeather.CalcWeathers", "Data error in pattern", values[size_t(n)],
                                             "Region", region},
                                            2);
                }
                for (int32_t n = 0; n < MaxPatterns - 1; ++n) {
                    // With the numbers 50, 20, 15, 10 and 5 the bounds are 50, 70, 85 and 95: a
                    // dice of 72 passes the first two and stops at 85, giving kind 2, while 97
                    // passes them all and gives kind 4.
                    bound += ZUProcUtils::GetIntField(values[size_t(n)], 2, '|', 0, MergeFields);
                    if (dice <= bound) {
                        kind = n;
                        break;
                    }
                }
                SetWeather(region, kind);
                SpreadWeather(*area, region);
            }
        }
    });
}

// Carries the region's kind to the others of the area in two ways. Regions of the same terrain
// category still at -1 take it over; regions that already have a kind and a higher terrain rank
// are raised to it, never lowered. With a kind of 3 at rank 1, a region of rank 2 holding 1 goes
// to 3. A higher-ranked region of another category still at -1 waits for its own roll, so the
// order of regions in the area affects the result.
void TWeather::SpreadWeather(const TArea& area, int32_t region) {
    const int32_t weather = GetWeather(region);
    const std::string name = TerrainPatternName(region);
    const int32_t rank = TerrainRank(region);
    for (int32_t i = 0; i < area.Count(); ++i) {
        const int32_t other = area.GetValue(i);
        // Invalid UIDs are passed over here, as SetWeather would log each one.
        if (other == region || !IsRegion(other)) continue;
        if (GetWeather(other) == -1 && TerrainPatternName(other) == name) SetWeather(other, weather);
        if (GetWeather(other) != -1 && rank < TerrainRank(other))
            SetWeather(other, std::max(GetWeather(other), weather));
    }
}

// ---- Kinds by region ------------------------------------------------------------------------

int32_t TRegionWeatherList::KindAt(int32_t index) const {
    // The kinds are stored as text lines; they are parsed once and answered from FKinds until the
    // list is edited, because the rolls ask for them in nested loops.
    if (!KindsCurrent()) {
        FKinds.Values.clear();
        for (const TItem& item : FItems) {
            int32_t value = 0;
            // Parsing stops at the first line that is no integer, so FKinds may be shorter than
            // the list; an index beyond it goes to GetValue below.
            if (!ZUProcUtils::TryStrToIntDef(item.Text, value, ZUProcUtils::NoValue)) break;
            FKinds.Values.push_back(value);
        }
        FKinds.Edits = FEdits.N;
        FKinds.Read = true;
    }
    // A line that is no integer raises as GetValue does.
    return size_t(index) < FKinds.Values.size() ? FKinds.Values[size_t(index)] : GetValue(index);
}

void TRegionWeatherList::SetKind(int32_t index, int32_t kind) {
    // Must be asked before SetValue, which edits the list and so makes the parsed kinds out of
    // date.
    const bool current = KindsCurrent();
    SetValue(index, kind);
    // The new line reads as the kind; a line at or after one that is no
    // integer changes what is read, and the lines are read again.
    if (current && size_t(index) < FKinds.Values.size()) {
        FKinds.Values[size_t(index)] = kind;
        FKinds.Edits = FEdits.N;
    }
}

// ---- Queries ----------------------------------------------------------------------------

void TWeather::SetWeather(int32_t region, int32_t kind) {
    if (!IsRegion(region)) {
        UProfiler::WriteLog({"TWeather.SetWeather", "not a valid region UID:", region, "weather ignored"}, 2);
        return;
    }
    RegionWeather.SetKind(region, kind);
}

int32_t TWeather::GetWeather(int32_t region) const {
    // The -1 has two meanings: no such region, or a region the current roll has not reached.
    return IsRegion(region) ? RegionWeather.KindAt(region) : -1;
}

int32_t TWeather::GetWeatherHarshness(int32_t region) const {
    return GetTerrainHarshness(RegionTerrain(region), GetWeather(region));
}

int32_t TWeather::GetFatigueLevel(int32_t region) const {
    return GetTerrainFatigueLevel(RegionTerrain(region), GetWeather(region));
}

int32_t TWeather::GetHideBonus(int32_t region) const {
    const TTerrainDef* terrain = RegionTerrain(region);
    return terrain ? terrain->GetHideBonus(GetWeather(region)) : 0;
}

int32_t TWeather::GetTerrainHarshness(const TTerrainDef* terrain, int32_t kind) {
    return terrain ? terrain->GetHarshness(kind) : 0;
}

int32_t TWeather::GetTerrainFatigueLevel(const TTerrainDef* terrain, int32_t kind) {
    return terrain ? terrain->GetFatigueLevel(kind) : 0;
}

int32_t TWeather::GetAirMissionPerc(int32_t region) const {
    switch (GetWeather(region)) {
    case 1:
        return USettings::airPercMissionNbWeather1;
    case 2:
        return USettings::airPercMissionNbWeather2;
    case 3:
        return USettings::airPercMissionNbWeather3;
    case 4:
        return USettings::airPercMissionNbWeather4;
    // Covers kind 0 and also -1, so a region without a rolled kind has no reduction.
    default:
        return 100;
    }
}

// The cases set winter by the northern calendar, and the last line turns it round for the south.
// With 12 turns a year, turn 13 has i = 1, which is winter: true for a northern region, false for
// a southern one. Turn 17 has i = 5: false in the north, true in the south.
bool TWeather::IsNoGrowthTurn(int32_t region, int32_t turn) const {
    const int32_t turns = ULocalize::CalendarTurnsPerYear();
    const int32_t i = turn % turns;
    bool winter = false;
    switch (turns) {
    case 4:
        winter = i == 0 || i == 3;
        break;
    case 12:
        winter = InRange(i, 0, 2) || InRange(i, 9, 11);
        break;
    case 24:
        winter = InRange(i, 0, 5) || InRange(i, 19, 23);
        break;
    case 48:
        winter = InRange(i, 0, 11) || InRange(i, 31, 47);
        break;
    default:
        UProfiler::WriteLog(
            {"TWeather.IsNoGrowthTurn", "This number of turns per year (", turns, ") is not handled"}, 2);
        // For an unhandled calendar the answer is false in both hemispheres, without the reversal
        // below.
        return false;
    }
    return IsSouthern(region) != winter;
}

// Uses the same index ranges as IsNoGrowthTurn but splits them: the end of the year counts for the
// north, its start for the south. With 4 turns a year, turn 7 has i = 3 and is true only in the
// north. An unhandled calendar gives false without a log entry.
bool TWeather::IsSeasonTurn(int32_t region, int32_t turn) const {
    const int32_t turns = ULocalize::CalendarTurnsPerYear();
    const int32_t i = turn % turns;
    const bool south = IsSouthern(region);
    switch (turns) {
    case 4:
        return i == (south ? 0 : 3);
    case 12:
        return south ? InRange(i, 0, 2) : InRange(i, 9, 11);
    case 24:
        return south ? InRange(i, 0, 5) : InRange(i, 19, 23);
    case 48:
        return south ? InRange(i, 0, 11) : InRange(i, 31, 47);
    default:
        return false;
    }
}

std::string TWeather::GetMonthName(int32_t turnIndex) {
    const int32_t turns = ULocalize::CalendarTurnsPerYear();
    // The empty name leaves the month part of the pattern key empty, so patterns written for a
    // month do not match.
    if (turnIndex < 0 || turnIndex >= turns) return std::string();
    switch (turns) {
    case 4:
        // Four turns a year use the first month of each quarter: indexes 0 to 3 give January,
        // April, July and October.
        return MonthNames[turnIndex * 3];
    case 12:
        return MonthNames[turnIndex];
    case 24:
        // Two turns share a month, so index 5 is March; with 48 turns four do, and index 47 is
        // December.
        return MonthNames[turnIndex / 2];
    case 48:
        return MonthNames[turnIndex / 4];
    default:
        return std::string();
    }
}

// The comparison is case-sensitive, unlike that of the pattern keys, and any name not listed
// counts as 0. Higher numbers must stay the harsher weather, because SpreadWeather keeps the
// larger of two kinds.
int32_t TWeather::GetKindFromName(const std::string& name) {
    if (name == "Mud") return 1;
    if (name == "Snow") return 2;
    if (name == "Frozen" || name == "HarshWeather") return 3;
    if (name == "Blizzard" || name == "VHarshWeather") return 4;
    return 0;
}

// ---- Saved block ---------------------------------------------------------------------------

bool TWeather::Serialize(std::vector<std::string>* lines) const {
    if (!lines) {
        UProfiler::WriteLog({"TWeather.Serialize", "Uninialized container data"}, 3);
        return false;
    }
    return UProfiler::GuardedCall("TWeather.Serialize", [&] {
        lines->push_back(StartTag);
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        for (int32_t r = 0; r < RegionWeather.Count(); ++r) {
            const int32_t kind = RegionWeather.GetValue(r);
            // UnSerialize sets every region to 0 before it reads, so these lines can be left out.
            // A kind of -1 is written like the others.
            if (kind == 0) continue;
            std::string line = std::to_string(r);
            // The name follows the UID with nothing between them, as in "14Coast = 2";
            // SavedLineRegion depends on this form to separate them again.
            if (defs && defs->IsRegion(r)) line.append(defs->Get(r)->Name);
            line.append(" = ").append(std::to_string(kind));
            lines->push_back(line);
        }
        lines->push_back(EndTag);
    });
}

bool TWeather::UnSerialize(TLineView lines) {
    const char* const label = "TWeather.UnSerialize";
    if (!lines.Valid()) {
        UProfiler::WriteLog({label, UnSerializeError, "Uninialized container data"}, 3);
        return false;
    }
    const int32_t count = int32_t(lines->size());
    // At least two lines are needed so that the start and end tags are checked on different lines.
    // All these checks come before the first change, so a refused block leaves the current weather
    // as it was.
    if (count <= 1) {
        UProfiler::WriteLog({label, UnSerializeError, "Too few entries", count}, 1);
        return false;
    }
    if (ZUProcUtils::Trim(lines->front()) != StartTag) {
        UProfiler::WriteLog({label, UnSerializeError, "Wrong start tag, found:", std::string(lines->front()), "expected:", StartTag}, 1);
        return false;
    }
    if (ZUProcUtils::Trim(lines->back()) != EndTag) {
        UProfiler::WriteLog({label, UnSerializeError, "Wrong end tag, found:", std::string(lines->back()), "expected:", EndTag}, 1);
        return false;
    }
    return UProfiler::GuardedCall(label, [&] {
        ClearParticles();
        // The block leaves out the regions of kind 0, which would otherwise keep their weather
        // from before the load.
        for (int32_t r = 0; r < RegionWeather.Count(); ++r)
            RegionWeather.SetKind(r, 0);
        for (int32_t i = 1; i < count - 1; ++i) {
            const std::string line((*lines)[size_t(i)]);
            const int32_t region = SavedLineRegion(line);
            if (region == -1) {
                UProfiler::WriteLog({label, UnSerializeError, "no UID found in string", line, "weather ignored"}, 1);
                // Only this line is lost; the rest of the block still loads.
                continue;
            }
            const size_t equals = line.find('=');
            int32_t kind = 0;
            // A missing or unreadable number counts as 0 and is still set, so when a region
            // appears twice its last line decides.
            if (equals == std::string::npos || !ReadInt(line.substr(equals + 1), kind)) kind = 0;
            SetWeather(region, kind);
        }
    });
}

// Finds the UID although a region name may itself begin with digits, by testing each split against
// the region's name. For "142nd Coast = 3", UID 1 would need the name "42nd Coast"; UID 14 with
// the name "2nd Coast" fits and is returned.
int32_t TWeather::SavedLineRegion(const std::string& line) const {
    const std::string text = ZUProcUtils::Trim(line);
    const size_t equals = text.find(" = ");
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (equals != std::string::npos && defs) {
        const std::string key = text.substr(0, equals);
        // Every split of the leading digits into a UID and the rest of the
        // key, the shortest UID first.
        for (size_t digits = 1; digits <= key.size() && digits <= 9 && std::isdigit(uint8_t(key[digits - 1]));
             ++digits) {
            // The limit of nine digits above keeps this value within int32_t, so stoi cannot
            // overflow.
            const int32_t uid = std::stoi(key.substr(0, digits));
            if (defs->IsRegion(uid) && defs->Get(uid)->Name == key.substr(digits)) return uid;
        }
    }
    // Reached when no split fits, for instance after a region was renamed, or without region
    // definitions. The number is then taken from the text alone, and the caller treats -1 as none
    // found.
    return ZUProcUtils::ExtractNumber(line);
}
