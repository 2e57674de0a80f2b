#include "database/UMerchandise.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"

namespace UMerchandise {

const char* const AssetTags[AssetTagCount] = {
    "*MoneyAsset*",     "*CapitalAsset*", "*SteelAsset*",   "*CoalAsset*",   "*SupplyAsset*", "*AmmoAsset*",
    "*InflationAsset*", "*VPAsset*",      "*RailAsset*",    "*TrsptAsset*",  "*MoraleAsset*", "*ConscriptAsset*",
    "*WSUAsset*",       "*FEAsset*",      "*RareAsset*",    "*DiplomatAsset*", "*OfficerAsset*", "*EPAsset*",
    "*MineralAsset*",   "*MfgAsset*",     "*OilAsset*",     "*DayAsset*",
};

std::array<int32_t, AssetTagCount> AssetMercIndex = [] {
    std::array<int32_t, AssetTagCount> table;
    table.fill(-1);
    return table;
}();

const TDefDatabaseInfo& MerchandisesInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TMerchandises";
        i.LogName = "TMerchandises.LoadFromFile";
        i.Extension = "mer";
        i.SummaryPrefix = "TMerchandises.LoadFromFile ";
        i.SummaryLoaded = " Merchandises loaded, from ";
        i.SummaryFiles = " Merchandises files.";
        i.UIDRule = TUIDRule::NoValue;
        i.IndexLabel = "Index:";
        i.SequenceMessage = "Merchandises definitions structure has some discrepancies, make sure that 1 - the UID are "
                            "numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Merchandises Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Caption = "Merchandises Definitions";
        return i;
    }();
    return info;
}

} // namespace UMerchandise

using namespace UMerchandise;

namespace {

// The message of an entry that no merchandise carries; none for the officers.
const char* const MissingMessages[AssetTagCount] = {
    "Missing merchandise equivalent for asset Money.",
    "Missing merchandise equivalent for asset Capital.",
    "Missing merchandise equivalent for asset Steel.",
    "Missing merchandise equivalent for asset Coal.",
    "Missing merchandise equivalent for asset Supply.",
    "Missing merchandise equivalent for asset Ammo.",
    "Missing merchandise equivalent for asset Inflation.",
    "Missing merchandise equivalent for asset VP/Prestige.",
    "Missing merchandise equivalent for asset Rail pt.",
    "Missing merchandise equivalent for asset River/Trspt pt.",
    "Missing merchandise equivalent for asset Morale.",
    "Missing merchandise equivalent for asset Conscript.",
    "Missing merchandise equivalent for asset WarSupply.",
    "Missing merchandise equivalent for asset ForeignEntry.",
    "Missing merchandise equivalent for asset Rare Material.",
    "Missing merchandise equivalent for asset Diplomat.",
    nullptr,
    "Missing merchandise equivalent for asset Eng. pts.",
    "Missing merchandise equivalent for asset Minerals.",
    "Missing merchandise equivalent for asset Mfg. Goods.",
    "Missing merchandise equivalent for asset Oil.",
    "Missing merchandise equivalent for asset Day.",
};

// A key that must hold an integer: a missing or bad value is logged and
// gives the no-value marker.
int32_t ValidatedInt(const std::string& file, const std::string& key) {
    std::string text;
    TFileParser::GetValue(file, key, "", false, text);
    int32_t value;
    if (!ZUProcUtils::TryStrToIntDef(text, value, ZUProcUtils::NoValue))
        UProfiler::WriteLog({"TMerchandises.LoadFromFile", "Incorrect Value for database object in file", file},
                            USettings::FullDebug ? 2 : 0);
    return value;
}

// A key that may be left out (0); when given, validated.
int32_t OptionalInt(const std::string& file, const std::string& key) {
    return TFileParser::HasKey(file, key) ? ValidatedInt(file, key) : 0;
}

// A key with a default, which a missing or bad value takes silently.
int32_t IntOrDefault(const std::string& file, const std::string& key, int32_t def) {
    std::string text;
    TFileParser::GetValue(file, key, "", false, text);
    int32_t value;
    ZUProcUtils::TryStrToIntDef(text, value, def);
    return value;
}

// A flag, read with the "//" comment cut off: true exactly for "1".
bool FlagCut(const std::string& file, const std::string& key) {
    std::string text;
    TFileParser::GetValue(file, key, "", true, text);
    bool flag = false;
    ZUProcUtils::TextToBool(text, flag);
    return flag;
}

} // namespace

// ---- TMerchandise ---------------------------------------------------------------

bool TMerchandise::HasAttribute(const std::string& tag) const { return Attributes.find(tag) != std::string::npos; }

bool TMerchandise::IsAsset() const {
    std::string upper = Attributes;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper.find("ASSET") != std::string::npos;
}

// ---- TMerchandises ---------------------------------------------------------------

TMerchandises::TMerchandises(const std::string& folder) : TDefDatabaseOf(MerchandisesInfo()) {
    AssetMercIndex.fill(-1);
    Load(folder);
}

TUIDObject* TMerchandises::ReadDefinition(const std::string& file, int32_t uid) {
    auto* merc = Enter(std::make_unique<TMerchandise>(), uid);
    merc->Kind = ValidatedInt(file, "Kind");
    merc->Name = ReadText(file, "Name", "");
    merc->Text = ReadText(file, "Text", "");
    merc->Label = ReadText(file, "Name", "");
    merc->PercentUse = OptionalInt(file, "PercentUse");
    merc->Contentment = OptionalInt(file, "Contentment");
    merc->ImageSmall = ReadText(file, "ImageSmall", "");
    merc->ImageMedium = ReadText(file, "ImageMedium", "");
    merc->Price = ValidatedInt(file, "Price");
    merc->Attributes = ReadText(file, "Attributes", "");
    merc->CanTrade = FlagCut(file, "CanTrade");
    merc->Immaterial = FlagCut(file, "Immaterial");
    merc->IntrinsicProdCoeff = OptionalInt(file, "IntrinsicProdCoeff");
    merc->DisplayTab = IntOrDefault(file, "DisplayTab", 0);
    merc->MilitaryUsage = IntOrDefault(file, "MilitaryUsage", 0);
    merc->ConvertToMerc = IntOrDefault(file, "ConvertToMerc", -1);
    merc->MaxConversionPerc = IntOrDefault(file, "MaxConversionPerc", 0);
    merc->AIStockpileCoeff = IntOrDefault(file, "AIStockpileCoeff", 0);
    merc->AIMaintainCoeff = IntOrDefault(file, "AIMaintainCoeff", merc->AIStockpileCoeff);
    return merc;
}

void TMerchandises::AfterLoad() {
    // A gap in the UIDs (already logged by the sequence check) ends the
    // loading here: the table stays all -1.
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->UID != i) return;

    for (int32_t i = 0; i < Count(); ++i) {
        const TMerchandise& merc = *Item(i);
        for (int32_t entry = 0; entry < AssetTagCount; ++entry)
            if (merc.HasAttribute(AssetTags[entry])) AssetMercIndex[size_t(entry)] = i;
    }
    for (int32_t entry = 0; entry < AssetTagCount; ++entry)
        if (AssetMercIndex[size_t(entry)] == -1 && MissingMessages[entry])
            UProfiler::WriteLog({"TMerchandises.LoadFromFile", MissingMessages[entry]}, 3);
}

TMerchandise* TMerchandises::GetMoneyMerc() const { return Get(AssetMercIndex[mercMoney]); }
TMerchandise* TMerchandises::GetCapitalMerc() const { return Get(AssetMercIndex[mercCapital]); }
TMerchandise* TMerchandises::GetSteelMerc() const { return Get(AssetMercIndex[mercSteel]); }
TMerchandise* TMerchandises::GetCoalMerc() const { return Get(AssetMercIndex[mercCoal]); }
TMerchandise* TMerchandises::GetSupplyMerc() const { return Get(AssetMercIndex[mercSupply]); }
TMerchandise* TMerchandises::GetAmmoMerc() const { return Get(AssetMercIndex[mercAmmo]); }
TMerchandise* TMerchandises::GetMoraleMerc() const { return Get(AssetMercIndex[mercMorale]); }
TMerchandise* TMerchandises::GetRareMerc() const { return Get(AssetMercIndex[mercRare]); }
TMerchandise* TMerchandises::GetDiplomatMerc() const { return Get(AssetMercIndex[mercDiplomat]); }
TMerchandise* TMerchandises::GetOfficerMerc() const { return Get(AssetMercIndex[mercOfficer]); }
TMerchandise* TMerchandises::GetMfgMerc() const { return Get(AssetMercIndex[mercMfg]); }
TMerchandise* TMerchandises::GetOilMerc() const { return Get(AssetMercIndex[mercOil]); }

TMerchandise* TMerchandises::GetByAttribute(const std::string& tag) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->HasAttribute(tag)) return Item(i);
    return nullptr;
}
