#include "database/UModel.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UTerrainDef.h"
#include "factions/UEconomy.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

using ZUProcUtils::NoValue;

// The section sign that parts the groups of a custom-names value.
constexpr char GroupSeparator = '\xA7';

// Severity of the data faults that FullDebug makes errors: reports otherwise.
int32_t DebugSeverity() { return USettings::FullDebug ? 2 : 0; }

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// The derived values of a family code.
struct TFamilyValues {
    int32_t Kind = 0;
    int32_t SubKind = 0;
    int32_t SubType = 5;
};

TFamilyValues FamilyValues(int32_t family) {
    if (family == 22 || family == 23 || family == 32) return {0, 0, 0};
    if (family == 33 || family == 34) return {0, 0, 1};
    if (family == 42) return {0, 0, 2};
    if (family >= 52 && family <= 57) return {0, 0, 3};
    if (family >= 62 && family <= 66) return {0, 0, 4};
    if (family >= 92 && family <= 100) return {2, 2, 6};
    if (family >= 112 && family <= 121) return {0, 1, 5};
    return {}; // leaders, headquarters, services and every other code
}

// Reads the keys of one model file: a present key's value, else the
// template's value of the same field when there is a template, else the
// key's default.
class TKeyReader {
public:
    TKeyReader(const std::string& file, const TModel* templ, TModel& model)
        : FFile(file), FTemplate(templ), FModel(model) {}

    bool Has(const std::string& key) const { return TFileParser::HasKey(FFile, key); }
    std::string Value(const std::string& key) const {
        std::string value;
        TFileParser::GetValue(FFile, key, "", false, value);
        return value;
    }
    // A present value that is not an integer gives `bad`.
    void Int(const char* key, int32_t TModel::*field, int32_t def, int32_t bad = NoValue) {
        if (Find(key))
            ZUProcUtils::TryStrToIntDef(FValue, FModel.*field, bad);
        else
            FModel.*field = FTemplate ? FTemplate->*field : def;
    }
    void Flag(const char* key, bool TModel::*field, bool def) {
        if (Find(key))
            ZUProcUtils::TextToBool(FValue, FModel.*field);
        else
            FModel.*field = FTemplate ? FTemplate->*field : def;
    }
    // True when the file has the key.
    bool Text(const char* key, std::string TModel::*field, const std::string& def) {
        const bool present = Find(key);
        if (present)
            FModel.*field = FValue;
        else
            FModel.*field = FTemplate ? FTemplate->*field : def;
        return present;
    }
    // A date: a year alone stands for its first day (suffix "/01/01") or its
    // last (suffix "/12/31").
    void Date(const char* key, std::string TModel::*field, const std::string& def, const char* yearSuffix) {
        if (Text(key, field, def) && FModel.*field != "NULL" && (FModel.*field).size() == 4)
            FModel.*field += yearSuffix;
    }
    void Cost(const char* key, int32_t asset) {
        if (Find(key))
            ZUProcUtils::TryStrToIntDef(FValue, FModel.Cost[asset], NoValue);
        else
            FModel.Cost[asset] = FTemplate ? FTemplate->Cost[asset] : 0;
    }

private:
    // The key's value into FValue; false when the file has not the key.
    bool Find(const char* key) { return TFileParser::FindValue(FFile, ParserKey(key), FValue); }

    // The key with its hash, worked out at its first use: every model file
    // is read with the same keys. The keys are string literals, so a key's
    // address names its text for the whole run. The keys are asked in the
    // same order for every file, which is kept too: the next key is mostly
    // the one after the last.
    const TFileParser::TKey& ParserKey(const char* key) {
        const size_t at = FNextKey++;
        if (at < FOrder.size() && FOrder[at].first == key) return *FOrder[at].second;
        auto found = FKeys.find(key);
        if (found == FKeys.end()) found = FKeys.emplace(key, TFileParser::TKey(key)).first;
        if (at >= FOrder.size()) FOrder.resize(at + 1);
        FOrder[at] = {key, &found->second}; // elements of an unordered_map stay where they are
        return found->second;
    }

    // The keys met so far and their order, for the whole run.
    static inline std::unordered_map<const char*, TFileParser::TKey> FKeys;
    static inline std::vector<std::pair<const char*, const TFileParser::TKey*>> FOrder;

    const std::string& FFile;
    const TModel* FTemplate;
    TModel& FModel;
    std::string FValue;
    size_t FNextKey = 0; // the place of the next key in the order of the keys
};

} // namespace

// ---- Reading ----------------------------------------------------------------------

TModel::TModel() {
    UID = -1;
    Name = "InvalidString";
    ShortName = "InvalidString";
}

void TModel::ReadFromFile(const std::string& file, const TModel* templ, bool textsAsWritten) {
    ReadKeys(file, templ, textsAsWritten);
    if ((LandLeader || NavalLeader) && !IsSupport) {
        UProfiler::WriteLog({"TModels.Create", UID, Name, "must be a support."}, 0);
        IsSupport = true;
    }
    ReadAbilities(file, templ);
    ReadCustomNames(file, templ);
}

void TModel::ReadKeys(const std::string& file, const TModel* templ, bool textsAsWritten) {
    TKeyReader r(file, templ, *this);
    r.Text("Name", &TModel::Name, "InvalidString");
    r.Text("ShortName", &TModel::ShortName, "InvalidString");
    r.Text("Title", &TModel::Title, "");
    r.Text("Text", &TModel::Text, "");
    r.Date("DateIn", &TModel::DateIn, "0001\\01\\01", "/01/01");
    r.Date("DateOut", &TModel::DateOut, "", "/12/31");
    r.Text("ProvLeaderTag", &TModel::ProvLeaderTag, "");
    // The file's aliases are replaced from here on.
    if (textsAsWritten) TFileParser::SubstituteAliasesInCache(UFileParser::AliasMarker);
    r.Int("OffFire", &TModel::OffFire, 1, 0);
    if (USettings::Language == 4 || USettings::Language == 6) {
        Name = ZUProcUtils::ToPlainAscii(Name);
        ShortName = ZUProcUtils::ToPlainAscii(ShortName);
        Title = ZUProcUtils::ToPlainAscii(Title);
        Text = ZUProcUtils::ToPlainAscii(Text);
    }

    r.Int("DefFire", &TModel::DefFire, 1);
    r.Int("Initiative", &TModel::Initiative, 1);
    r.Int("Range", &TModel::Range, 1);
    r.Int("ROF", &TModel::ROF, 1);
    r.Int("Protection", &TModel::Protection, 1);
    r.Int("TQ", &TModel::TQ, 1);
    r.Int("Assault", &TModel::Assault, 1);
    r.Int("Police", &TModel::Police, 1);
    r.Int("Patrol", &TModel::Patrol, 1);
    r.Int("Evasion", &TModel::Evasion, 1);
    r.Int("Hits", &TModel::Hits, 1);
    r.Int("MenPerHit", &TModel::MenPerHit, 50);
    r.Int("GunsPerHit", &TModel::GunsPerHit, 0);
    r.Int("HorsesPerHit", &TModel::HorsesPerHit, 0);
    r.Int("ArmouredPerHit", &TModel::ArmouredPerHit, 0);
    r.Int("PlanesPerHit", &TModel::PlanesPerHit, 0);
    r.Int("VehiclesPerHit", &TModel::VehiclesPerHit, 0);
    r.Int("HitsPerShip", &TModel::HitsPerShip, 0);
    r.Int("Cohesion", &TModel::Cohesion, 100);
    r.Int("CohMove", &TModel::CohMove, 100);
    r.Int("AtrMove", &TModel::AtrMove, 100);
    r.Int("DmgDone", &TModel::DmgDone, 1);
    r.Int("AsltDmgDone", &TModel::AsltDmgDone, 1);
    r.Int("CohDone", &TModel::CohDone, 1);
    r.Int("AsltCohDone", &TModel::AsltCohDone, 1);
    r.Int("TargetType", &TModel::TargetType, -1);
    r.Int("Blockade", &TModel::Blockade, 0);
    r.Int("HomeArea", &TModel::HomeArea, -1);
    if (HomeArea == NoValue) {
        UProfiler::WriteLog({"Bad HomeArea alias for Model of UID", UID}, 0);
        HomeArea = -1;
    }
    r.Int("CbtSignature", &TModel::CbtSignature, 100);
    r.Int("BaseCohLoss", &TModel::BaseCohLoss, 100);
    r.Int("BaseAttrition", &TModel::BaseAttrition, 20);
    if (r.Has("NoWindGauge"))
        HasWindGauge = r.Value("NoWindGauge") != "1";
    else
        HasWindGauge = templ ? templ->HasWindGauge : true;
    r.Int("Move Type", &TModel::MoveType, 2);
    r.Int("Move Ratio", &TModel::MoveRatio, 100);
    r.Int("DetectLand", &TModel::DetectLand, 2);
    r.Int("DetectSea", &TModel::DetectSea, 2);
    r.Int("HideValue", &TModel::HideValue, 1);
    r.Flag("IsSupport", &TModel::IsSupport, true);
    r.Int("Weight", &TModel::Weight, 1);
    r.Int("ProgRate", &TModel::ProgRate, -1);
    r.Int("TechUpg", &TModel::TechUpg, -1);
    r.Int("TrainUpg", &TModel::TrainUpg, -1);
    r.Int("VPValue", &TModel::VPValue, 0);
    r.Int("POLValue", &TModel::POLValue, 0);
    r.Int("CapturePerc", &TModel::CapturePerc, 0);
    r.Int("Family", &TModel::Family, 199);
    r.Int("natoSize", &TModel::natoSize, 4);
    r.Int("LeaderRank", &TModel::LeaderRank, 0);
    r.Int("Seniority", &TModel::Seniority, 0);
    if (r.Has("Seniority") && Seniority == NoValue)
        UProfiler::WriteLog({"Model Creation", "Erroneous Seniority for", UID, Name}, 2);
    r.Int("CombatDeathChance", &TModel::CombatDeathChance, 20);
    r.Int("DeathChance", &TModel::DeathChance, 0);
    r.Int("DeathChanceInc", &TModel::DeathChanceInc, 1);
    r.Int("DeathBySicknessThresold", &TModel::DeathBySicknessThresold, 10000);
    r.Flag("LandLeader", &TModel::LandLeader, false);
    r.Flag("NavalLeader", &TModel::NavalLeader, false);
    r.Int("Strategic", &TModel::Strategic, 0);
    r.Int("Offensive", &TModel::Offensive, 0);
    r.Int("Defensive", &TModel::Defensive, 0);
    r.Text("Generation", &TModel::Generation, "");
    r.Int("TechLevel", &TModel::TechLevel, -1);
    r.Text("TechUpgCost", &TModel::TechUpgCost, "100");
    r.Int("GenPromotable", &TModel::GenPromotable, 0);
    r.Flag("CanBeHQStack", &TModel::CanBeHQStack, LeaderRank > 0);
    r.Flag("CanBeGHQStack", &TModel::CanBeGHQStack, LeaderRank > 0);
    r.Int("SupplyUsage", &TModel::SupplyUsage, 0);
    r.Int("AmmoUsage", &TModel::AmmoUsage, 0);
    r.Int("PowerUsage", &TModel::PowerUsage, 0);
    r.Int("SupplyStore", &TModel::SupplyStore, 0);
    r.Int("AmmoStore", &TModel::AmmoStore, 0);
    r.Int("PowerStore", &TModel::PowerStore, 0);
    r.Flag("ShareSupply", &TModel::ShareSupply, true);
    r.Int("SupHitPen", &TModel::SupHitPen, 0);
    r.Int("SupMovePen", &TModel::SupMovePen, 0);
    r.Int("SupCbtPen", &TModel::SupCbtPen, 0);
    r.Int("AIRole_Raider", &TModel::AIRole_Raider, 0);
    r.Int("AIRole_Skirmisher", &TModel::AIRole_Skirmisher, 0);
    r.Int("AIAffinity", &TModel::AIAffinity, -1);

    r.Cost("Money", astMoney);
    r.Cost("Capital", astCapital);
    r.Cost("Steel", astSteel);
    r.Cost("Coal", astCoal);
    r.Cost("Supply", astSupply);
    r.Cost("Ammo", astAmmo);
    r.Cost("Inflation", astPriceVar);
    r.Cost("VPTotal", astVP);
    // A second name of the victory points, which wins over "VPTotal"; absent,
    // the template's value wins, and without template "VPTotal" stays.
    if (r.Has("Prestige") || templ) r.Cost("Prestige", astVP);
    r.Cost("Morale", astMorale);
    r.Cost("Conscript", astConscripts);
    r.Cost("WarSupply", astWSU);
    r.Cost("ForeignEntry", astForeignEntry);
    r.Cost("Rare", astRare);
    r.Cost("Diplomat", astDiplomats);
    r.Cost("Officer", astOfficers);
    r.Cost("Engagement", astEngagementPts);
    r.Cost("Mineral", astMinerals);
    r.Cost("Goods", astGoods);
    r.Cost("Oil", astOil);
    // "Days" stands in for an absent "Day"; the template only when both are absent.
    r.Cost(r.Has("Day") || !r.Has("Days") ? "Day" : "Days", astDays);

    r.Text("ImageID", &TModel::ImageID, "InvalidBitmap.bmp");
    r.Text("Portrait", &TModel::Portrait, "");
    if (Portrait.empty()) Portrait = ImageID;
    r.Text("NationTag", &TModel::NationTag, "");
    r.Text("Sound_FactionTag", &TModel::Sound_FactionTag, "");
    r.Text("Attributes", &TModel::Attributes, "");
    if (r.Has("Color"))
        Color = UGlobProc::StrToColor(r.Value("Color"));
    else
        Color = templ ? templ->Color : 0xFFFFFFFFu;
    r.Int("AirCombat", &TModel::AirCombat, 0);
    r.Int("AirRecon", &TModel::AirRecon, 0);
    r.Int("AirSpotting", &TModel::AirSpotting, 0);
    r.Int("AirBombing", &TModel::AirBombing, 0);
    r.Int("AirTacRange", &TModel::AirTacRange, 0);
    r.Int("AirStratRange", &TModel::AirStratRange, 0);
    r.Int("AirMissionNb", &TModel::AirMissionNb, 0);
    r.Int("SoundCloseCmn", &TModel::SoundCloseCmn, 0);
    r.Int("SoundRangedRare", &TModel::SoundRangedRare, SoundCloseCmn);
    r.Int("SoundRangedCmn", &TModel::SoundRangedCmn, SoundCloseCmn);
    r.Int("SoundCloseRare", &TModel::SoundCloseRare, SoundCloseCmn);
    r.Int("SoundDamaged", &TModel::SoundDamaged, SoundCloseCmn);
    r.Int("SoundDestroyed", &TModel::SoundDestroyed, SoundDamaged);
    r.Int("FirstShockCoeff", &TModel::FirstShockCoeff, 100);
    r.Int("UpkeepCoeff", &TModel::UpkeepCoeff, 100);
}

void TModel::ReadAbilities(const std::string& file, const TModel* templ) {
    std::string value;
    for (int32_t n = 0;; ++n) {
        TFileParser::GetValue(file, "Ability" + std::to_string(n), "", false, value);
        if (value.empty()) {
            // A model that gives no ability of its own has its template's.
            if (n == 0 && templ)
                for (int32_t i = 0; i < templ->Abilities.Count(); ++i) {
                    auto entry = std::make_unique<TAbiModel>();
                    entry->CopyFrom(*templ->Abilities.Get(i));
                    Abilities.Add(std::move(entry));
                }
            return;
        }
        // "UID Level|ProgRate|MaxUse": the UID is the first blank-separated
        // word; fields 2 to 4 cut at "|" override the definition's values.
        const int32_t uid = ZUProcUtils::GetIntField(value, 1, ' ', 0, 1);
        if (USettings::sysErroneousZero && uid == 0)
            UProfiler::WriteLog({"TModels.Create", UID, Name, "is using the Erroneous Ability of UID 0"},
                                DebugSeverity());
        TAbiDef* def = uid >= 0 && UAbiDef::AbiDefs ? UAbiDef::AbiDefs->Get(uid) : nullptr;
        if (!def) {
            UProfiler::WriteLog({"TListModels.Create ", "Wrong abilities definition for model", UID, Name}, 3);
            return;
        }
        auto entry = std::make_unique<TAbiModel>();
        entry->AbilityUID = uid;
        entry->Def = def;
        const int32_t level = ZUProcUtils::GetIntField(value, 2, '|', NoValue, 1);
        const int32_t progRate = ZUProcUtils::GetIntField(value, 3, '|', NoValue, 1);
        const int32_t maxUse = ZUProcUtils::GetIntField(value, 4, '|', NoValue, 1);
        entry->Level = level == NoValue ? def->Level : level;
        entry->ProgRate = progRate == NoValue ? def->ProgRate : progRate;
        entry->MaxUse = maxUse == NoValue ? def->MaxUse : maxUse;
        Abilities.Add(std::move(entry));
    }
}

void TModel::ReadCustomNames(const std::string& file, const TModel* templ) {
    std::string value;
    TFileParser::GetValue(file, "CustomNames", "", false, value);
    if (value.empty()) {
        if (templ)
            for (int32_t i = 0; i < templ->CustomNames.GetCount(); ++i)
                CustomNames.Add(templ->CustomNames.Keys.GetValue(i), templ->CustomNames.Texts.Get(i));
        return;
    }
    std::vector<std::string> fields;
    if (ZUProcUtils::CountFields(value, GroupSeparator) <= 1) {
        // Names without key: "Name|Name|...".
        ZUProcUtils::SplitToList(ZUProcUtils::GetField(value, 1, GroupSeparator, 0), fields, '|', true);
        for (const std::string& field : fields) {
            const std::string name = Trimmed(field);
            if (!name.empty()) CustomNames.Add(-1, name);
        }
        return;
    }
    // Groups "key|Name|Name...", parted by the section sign.
    std::vector<std::string> groups;
    ZUProcUtils::SplitToList(value, groups, GroupSeparator, true);
    for (const std::string& group : groups) {
        ZUProcUtils::SplitToList(group, fields, '|', true);
        const int32_t key = ZUProcUtils::GetIntField(group, 1, '|', -1, 1);
        if (fields.size() < 2)
            UProfiler::WriteLog({"While loading model definition: ", UID,
                                 "Error when reading CustomNames string, check format"},
                                2);
        for (size_t i = 1; i < fields.size(); ++i) {
            const std::string name = Trimmed(fields[i]);
            if (!name.empty()) CustomNames.Add(key, name);
        }
    }
}

// ---- Check ------------------------------------------------------------------------

void TModel::CheckValues() {
    const TFamilyValues derived = FamilyValues(Family);
    ModelKind = derived.Kind;
    ModelSubKind = derived.SubKind;
    ModelSubType = derived.SubType;
    if (ModelKind == 2 && HitsPerShip == 0) HitsPerShip = Hits;
    UEconomy::AssetsToList(Cost, CostList, true);

    if (LeaderRank == 0 && Seniority > 0) {
        UProfiler::WriteLog({"TModel.Create", "The model", UID, Name,
                             "has some values pertaining to a leader, but the leader rank is 0 (Value corrected)"},
                            2);
        Seniority = 0;
    }
    if (MoveType < 0 || MoveType >= UTerrainDef::MoveTypeCount) {
        MoveType = 6;
        UProfiler::WriteLog(
            {"TModel.Create", "The model", UID, Name, "has an erroneous Move Type (Value corrected to Wheeled)"}, 2);
    }
    if (UID != 0 && Cohesion <= 0) {
        Cohesion = 1;
        UProfiler::WriteLog(
            {"TModel.Create", "The model", UID, Name, "has a Max Cohesion of 0 or less (Value corrected to 1)"}, 2);
    }
    if (Hits > MaxHits) {
        std::string correction = "(Value corrected to ";
        correction.append(std::to_string(MaxHits)).append(", if the value is correct, change modMaxHitsCheck_");
        UProfiler::WriteLog({"TModel.Create", "The model", UID, Name, "has a Max Hits of", Hits, correction}, 2);
        Hits = MaxHits;
    }
    if (UID != 0 && Hits <= 0) {
        UProfiler::WriteLog({"TModel.Create", "The model", UID, Name, "has to few Hits:", Hits, "(Value corrected to 1"},
                            2);
        Hits = 1;
    }
    if (TrainUpg < -1) {
        UProfiler::WriteLog({"TModel.Create", "The model", UID, Name, "has a TrainUpg value of ", TrainUpg,
                             "Check if the alias is correct, corrected to -1"},
                            1);
        TrainUpg = -1;
    }
    if (TechUpg < -1) {
        UProfiler::WriteLog({"TModel.Create", "The model", UID, Name, "has a TechUpg value of ", TechUpg,
                             "Check if the alias is correct, corrected to -1"},
                            1);
        TechUpg = -1;
    }
    if (ModelKind == 2) Weight = -999;
    Weight = std::max(Weight, -999);
    if (ModelKind == 0) HasWindGauge = false;
}

// ---- Queries ----------------------------------------------------------------------

void TModel::SetShortName(const std::string& name) {
    if (ShortName != name) ShortName = name;
}

int32_t TModel::GetCommandValue() const { return IsLeader() ? Strategic + Offensive + Defensive : 0; }

bool TModel::HasAttribute(const std::string& text) const {
    return LowerAscii(Attributes).find(LowerAscii(text)) != std::string::npos;
}

double TModel::CalcCombatValue() const {
    if (Family == 72 || IsLoneLeader() || Hits == 0) return 0.0;
    const double a = OffFire / 8.0 + DefFire / 8.0 + Assault / 10.0 + Protection / 2.0 + Hits / 10.0;
    const double b = TQ / 8.0 + Initiative / 8.0 + Range / 4.0 + Protection / 6.0 + Hits / 20.0;
    double v = a * b;
    for (int32_t i = 0; i < Abilities.Count(); ++i) {
        const TAbiDef* def = Abilities.Get(i)->Def;
        if (def && (def->Kind == 0 || (def->Kind >= 9 && def->Kind <= 11))) v += 2.0;
    }
    return v * (Hits + 0.5) / Hits;
}

int32_t TModel::GetMoveDays(int32_t terrain, int32_t weather) const {
    if (MoveRatio <= 0) return UTerrainDef::ImpassableCost;
    const TTerrainDef* def = UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->Get(terrain) : nullptr;
    if (!def) return UTerrainDef::ImpassableCost;
    const int32_t cost = def->GetDayCost(weather, MoveType);
    if (cost == UTerrainDef::ImpassableCost) return cost;
    return std::max(1, int32_t(std::nearbyint(cost * 100.0 / MoveRatio)));
}
