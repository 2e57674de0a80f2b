#include "database/UTerrainDef.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ULocalTexts.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace UTerrainDef {

TTerrainDefs* TerrainDefs = nullptr;

const char* const MoveTypeKeys[MoveTypeCount] = {"Ranger",   "LitFoot",  "MedFoot", "HvyFoot", "MedHorse",
                                                 "HvyHorse", "Wheeled",  "Ocean",   "Shallow", "AllWater",
                                                 "Coastal",  "LitHorse", "Tracked", "RailRoad"};

std::string WeatherOpenTags[WeatherCount] = {"{Fair}", "{Mud}", "{Snow}", "{HarshWeather}",
                                             "{VHarshWeather}"};
std::string WeatherCloseTags[WeatherCount] = {"{/Fair}", "{/Mud}", "{/Snow}", "{/HarshWeather}",
                                              "{/VHarshWeather}"};

void SelectWeatherTags(bool advancedTerrains) {
    static const char* const advanced[3] = {"Fair", "Mud", "Snow"};
    static const char* const simple[3] = {"Clear", "Frozen", "Blizzard"};
    for (int32_t w = 0; w < 3; ++w) {
        const std::string name = advancedTerrains ? advanced[w] : simple[w];
        WeatherOpenTags[w] = "{" + name + "}";
        WeatherCloseTags[w] = "{/" + name + "}";
    }
}

const TDefDatabaseInfo& TerrainDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TTerrainDefs";
        i.LogName = "TTerrainDefs.Create";
        i.Extension = "ter";
        i.SummaryPrefix = "TTerrainDefs.Create ";
        i.SummaryLoaded = " Terrains definitions loaded, out of ";
        i.SummaryFiles = " terrains files.";
        i.UIDRule = TUIDRule::SkipFile;
        i.SkipMessage = "Terrain UID is not a numeric in file";
        return i;
    }();
    return info;
}

} // namespace UTerrainDef

using namespace UTerrainDef;

namespace {

// The weather whose values a getter reads: a weather outside 0..4 reads the
// fair weather, as the pictures do.
size_t WeatherIndex(int32_t weather) {
    return weather >= 0 && weather < WeatherCount ? size_t(weather) : 0;
}

// The sub-type clamped into 0..6; outside it logged as an error under FullDebug.
size_t SubTypeIndex(int32_t subType, const char* label) {
    if (USettings::FullDebug && (subType < 0 || subType >= SubTypeCount))
        UProfiler::WriteLog({label, "Erroneous ModelSubType:", subType}, 2);
    return size_t(ZUProcUtils::Clamp(subType, 0, SubTypeCount - 1));
}

int32_t CompoundFire(int32_t value, int32_t n) {
    if (n <= 1) return value;
    double r = value;
    for (int32_t i = 1; i < n; ++i)
        r = value * r / 100.0;
    return int32_t(std::nearbyint(r));
}

// k times the value, wrapped to 32 bits.
int32_t Times(int32_t k, int32_t value) {
    return int32_t(uint32_t(int64_t(k) * int64_t(value)));
}

bool UIDIn(int32_t uid, std::initializer_list<int32_t> uids) {
    return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

// Whether one of the "|"-separated fields of the text is the UID.
bool ListsUID(const std::string& text, int32_t uid) {
    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(text, fields, '|', true);
    for (const auto& field : fields) {
        int32_t value;
        if (ZUProcUtils::TryStrToIntDef(field, value, ZUProcUtils::NoValue) && value == uid) return true;
    }
    return false;
}

// The global supply percentage of the game; 100 while there is no world.
int32_t GlobalSupplyPercent() {
    return UGameSim::GameSim ? UGameSim::GameSim->GlobSupplyProdMod : 100;
}

// The key lines of one weather record, looked up as the parser's list
// look-up does (the first line of a key wins, case ignored) but indexed once.
class TRecordKeys {
public:
    explicit TRecordKeys(const std::vector<std::string>& record) {
        for (const auto& line : record) {
            const std::string key = TFileParser::ExtractKey(line);
            if (key.empty()) continue;
            std::string value;
            TFileParser::ParseLine(key, line, "", value);
            FValues.emplace(Upper(key), std::move(value)); // an earlier line keeps the key
        }
    }
    std::string Text(const std::string& key, const std::string& def = "") const {
        const auto found = FValues.find(Upper(key));
        return found == FValues.end() ? def : found->second;
    }
    // The key's integer (def when absent); the no-value marker when the
    // value is not an integer.
    int32_t Int(const std::string& key, int32_t def) const {
        const auto found = FValues.find(Upper(key));
        if (found == FValues.end()) return def;
        int32_t value;
        ZUProcUtils::TryStrToIntDef(found->second, value, ZUProcUtils::NoValue);
        return value;
    }

private:
    static std::string Upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return text;
    }
    std::unordered_map<std::string, std::string> FValues;
};

} // namespace

// ---- TTerrainDef ---------------------------------------------------------------------

TTerrainDef::TTerrainDef() {
    UID = -1;
    Name = "InvalidString";
}

int32_t TTerrainDef::GetDayCost(int32_t weather, int32_t moveType) const {
    if (weather == -1) return ImpassableCost;
    if (moveType < 0 || moveType >= MoveTypeCount) {
        UProfiler::WriteLog({"TTerrainDef.GetDayCost", "Erroneous MoveType:", moveType}, 3);
        return ImpassableCost;
    }
    return std::max(1, DayCost[WeatherIndex(weather)][size_t(moveType)]);
}

int32_t TTerrainDef::GetATKFire(int32_t weather, int32_t subType, int32_t n) const {
    const size_t s = SubTypeIndex(subType, "TTerrainDef.GetATKFire");
    return CompoundFire(ATKFire[WeatherIndex(weather)][s], n);
}

int32_t TTerrainDef::GetDEFFire(int32_t weather, int32_t subType, int32_t n) const {
    const size_t s = SubTypeIndex(subType, "TTerrainDef.GetDEFFire");
    return CompoundFire(DEFFire[WeatherIndex(weather)][s], n);
}

int32_t TTerrainDef::GetATKProt(int32_t weather, int32_t subType, int32_t k) const {
    return Times(k, ATKProt[WeatherIndex(weather)][SubTypeIndex(subType, "TTerrainDef.GetATKProt")]);
}

int32_t TTerrainDef::GetDEFProt(int32_t weather, int32_t subType, int32_t k) const {
    return Times(k, DEFProt[WeatherIndex(weather)][SubTypeIndex(subType, "TTerrainDef.GetDEFProt")]);
}

int32_t TTerrainDef::GetATKTQ(int32_t weather, int32_t subType, int32_t k) const {
    return Times(k, ATKTQ[WeatherIndex(weather)][SubTypeIndex(subType, "TTerrainDef.GetATKTQ")]);
}

int32_t TTerrainDef::GetDEFTQ(int32_t weather, int32_t subType, int32_t k) const {
    return Times(k, DEFTQ[WeatherIndex(weather)][SubTypeIndex(subType, "TTerrainDef.GetDEFTQ")]);
}

int32_t TTerrainDef::GetHideBonus(int32_t weather) const {
    return HideBonus[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetRangeMod(int32_t weather) const {
    return RangeMod[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetMaxRange(int32_t weather) const {
    return MaxRange[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetHarshness(int32_t weather) const {
    return Harshness[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetFatigueLevel(int32_t weather) const {
    return FatigueLevel[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetCombatUnitsQuota(int32_t weather) const {
    return Combat_Units_Quota[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetSupportUnitsQuota(int32_t weather) const {
    return Support_Units_Quota[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetCombatUnitsOffCost(int32_t weather) const {
    return Combat_Units_OffCost[WeatherIndex(weather)];
}
int32_t TTerrainDef::GetSupportUnitsOffCost(int32_t weather) const {
    return Support_Units_OffCost[WeatherIndex(weather)];
}

int32_t TTerrainDef::GetSupply(int32_t weather) const {
    return int32_t(std::nearbyint(double(Supply[WeatherIndex(weather)]) * GlobalSupplyPercent() / 100.0));
}

const std::string& TTerrainDef::GetImageName(int32_t weather) const {
    return ImageName[WeatherIndex(weather)];
}
const std::string& TTerrainDef::GetWeatherName(int32_t weather) const {
    return WeatherName[WeatherIndex(weather)];
}

bool TTerrainDef::IsInTerrainSet() const {
    return UIDIn(UID, {0, 5, 7, 10, 29, 32});
}

bool TTerrainDef::IsInSecondTerrainSet() const {
    return UIDIn(UID, {6, 8, 9, 10, 11, 12, 14, 15, 16});
}

int32_t TTerrainDef::GetWeatherRank() const {
    if (UIDIn(UID, {0, 5, 12, 16, 29, 31, 32})) return 0;
    switch (UID) {
    case 7:
        return 1;
    case 6:
        return 2;
    case 8:
        return 3;
    case 14:
    case 15:
        return 4;
    case 9:
        return 5;
    case 30:
        return 6;
    case 11:
        return 7;
    default:
        return 999;
    }
}

std::string TTerrainDef::GetWeatherCategory() const {
    if (USettings::weaAdvancedTerrains) return WeatherCategory;
    switch (UID) {
    case 1:
        return "NoFreezeOcean";
    case 2:
        return "FreezeOcean";
    case 3:
        return "FreezeShallow";
    case 4:
        return "NoFreezeShallow";
    case 8:
        return "Wilderness";
    case 9:
        return "Mountain";
    case 11:
    case 30:
        return "Alpine";
    case 12:
        return "Marsh";
    case 13:
        return "CoastalWaters";
    case 14:
        return "Hills";
    case 15:
        return "Wooded Hills";
    case 16:
        return "Swamp";
    case 32:
        return "Moors";
    default:
        return "Other";
    }
}

bool TTerrainDef::IsWinterizedTerrain() const {
    return ListsUID(USettings::Winterized, UID);
}
bool TTerrainDef::IsTropicalizedTerrain() const {
    return ListsUID(USettings::Tropicalized, UID);
}
bool TTerrainDef::IsDesertTrainedTerrain() const {
    return ListsUID(USettings::Desert_Trained, UID);
}

// ---- TTerrainDefs --------------------------------------------------------------------

TTerrainDefs::TTerrainDefs(const std::string& folder) : TDefDatabaseOf(TerrainDefsInfo()) {
    Load(folder);
}

TUIDObject* TTerrainDefs::ReadDefinition(const std::string& file, int32_t uid) {
    auto* def = Enter(std::make_unique<TTerrainDef>(), uid);
    def->Name = ReadText(file, "Name", "");
    def->Text = ReadText(file, "Text", "");
    def->Kind = ReadInt(file, "Kind", 0);
    def->IsCrossing = ReadFlag(file, "IsCrossing", false);
    def->IsBeach = ReadFlag(file, "IsBeach", false);
    def->IsFort = ReadFlag(file, "IsFort", false);
    def->IsOpenTerrain = ReadFlag(file, "IsOpenTerrain", false);
    def->IsWildTerrain = ReadFlag(file, "IsWildTerrain", false);
    def->WeatherCategory = ReadText(file, "WeatherCategory", "");
    def->WeatherHierarchy = ZUProcUtils::SafeStrToInt(ReadText(file, "WeatherHierarchy", "0"), true, 0);
    def->Color = UGlobProc::StrToColor(ReadText(file, "Color", ""));

    // The weather records are taken from the file's own copy of its lines.
    std::vector<std::string> lines = TFileParser::GetLines();
    if (!UFileParser::ParserAliasesOnLoad)
        TFileParser::SubstituteAliasesInList(lines, UFileParser::AliasMarker);
    std::vector<std::string> record;
    for (int32_t w = 0; w < WeatherCount; ++w) {
        TFileParser::ReadRecord(lines, WeatherOpenTags[w], WeatherCloseTags[w], 0, record, false);
        if (record.size() <= 2) {
            UProfiler::WriteLog({"TTerrainDefs.Create", "Missing weather", w, file, int32_t(record.size())},
                                2);
            continue;
        }
        const TRecordKeys keys(record);
        for (int32_t m = 0; m < MoveTypeCount; ++m) {
            int32_t& cost = def->DayCost[size_t(w)][size_t(m)];
            cost = keys.Int(MoveTypeKeys[m], ImpassableCost);
            if (cost == -999) cost = ImpassableCost;
        }
        for (int32_t s = 0; s < SubTypeCount; ++s) {
            const std::string digit = std::to_string(s);
            def->ATKFire[size_t(w)][size_t(s)] = keys.Int("ATKFire" + digit, 100);
            def->DEFFire[size_t(w)][size_t(s)] = keys.Int("DefFire" + digit, 100);
            def->ATKProt[size_t(w)][size_t(s)] = keys.Int("ATKProt" + digit, 0);
            def->DEFProt[size_t(w)][size_t(s)] = keys.Int("DEFProt" + digit, 0);
            def->ATKTQ[size_t(w)][size_t(s)] = keys.Int("ATKTQ" + digit, 0);
            def->DEFTQ[size_t(w)][size_t(s)] = keys.Int("DEFTQ" + digit, 0);
        }
        const size_t i = size_t(w);
        def->HideBonus[i] = keys.Int("HideBonus", 0);
        def->RangeMod[i] = keys.Int("RangeMod", 0);
        def->MaxRange[i] = keys.Int("MaxRange", 99);
        def->Supply[i] = keys.Int("Supply", 3);
        def->Harshness[i] = keys.Int("Harshness", 0);
        def->FatigueLevel[i] = keys.Int("FatigueLevel", def->Harshness[i]);
        def->ExtraSupply[i] = keys.Int("ExtraSupply", 0);
        def->Combat_Units_Quota[i] = keys.Int("Combat_Units_Quota", 230);
        def->Support_Units_Quota[i] = keys.Int("Support_Units_Quota", 120);
        def->Combat_Units_OffCost[i] = keys.Int("Combat_Units_OffCost", 100);
        def->Support_Units_OffCost[i] = keys.Int("Support_Units_OffCost", 100);
        def->ImageName[i] = keys.Text("ImageName");
        def->WeatherName[i] = keys.Text("WeatherName");
    }
    return def;
}

void TTerrainDefs::AfterLoad() {
    for (int32_t i = 0; i < Count(); ++i) {
        TTerrainDef* terrain = Item(i);
        if (terrain->IsBeach) BeachTerrain = terrain;
        if (terrain->IsFort) FortTerrain = terrain;
    }
    CityTerrain = Get(23);
    ClearTerrain = Get(0);
    if (!BeachTerrain)
        UProfiler::WriteLog(
            {"TTerrainDefs.Create:", "You must define one terrain as the beach battleground."}, 3);
    if (!FortTerrain)
        UProfiler::WriteLog({"TTerrainDefs.Create:", "You must define one terrain as the fort battleground."},
                            3);
    if (!CityTerrain)
        UProfiler::WriteLog({"TTerrainDefs.Create:", "You must define one terrain as the city battleground."},
                            3);
    if (!ClearTerrain)
        UProfiler::WriteLog({"TTerrainDefs.Create:", "You must define one terrain as the clear terrain."}, 3);
}

TUIDObject* TTerrainDefs::GetDefinition(int32_t uid) const {
    if (uid > Count() - 1) {
        UProfiler::WriteLog({"TTerrainDefs.Get", "Terrain UID", uid, "too high"}, 3);
        return nullptr;
    }
    if (uid < 0) {
        UProfiler::WriteLog({"TTerrainDefs.Get", "Terrain UID", uid, "too low"}, 3);
        return nullptr;
    }
    return FItems[size_t(uid)].get();
}

const std::string& TTerrainDefs::GetWeatherName(int32_t weather) {
    switch (weather) {
    case 0:
        return ULocalTexts::strWeather0;
    case 1:
        return ULocalTexts::strWeather1;
    case 2:
        return ULocalTexts::strWeather2;
    case 3:
        return ULocalTexts::strWeather3;
    case 4:
        return ULocalTexts::strWeather4;
    default:
        return ULocalTexts::strUnknown;
    }
}
