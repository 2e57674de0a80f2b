#include "database/UMapAleaDef.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"

namespace UMapAleaDef {

const TDefDatabaseInfo& MapAleaDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TMapAleaDefs";
        i.LogName = "TMapAleaDefs.LoadFromFile";
        i.Extension = "ale";
        i.SummaryPrefix = "TMapAleaDefs.LoadFromFile ";
        i.SummaryLoaded = "TMapAleaDef loaded, from ";
        i.SummaryFiles = "files.";
        i.UIDRule = TUIDRule::NoValue;
        i.IndexLabel = "Index:";
        i.SequenceMessage = "Definitions structure has some discrepancies, make sure that 1 - the UID are numbered "
                            "in sequence, 2 - Start from zero";
        i.OutOfRangeText = "xxxx Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Caption = "Map Aleas Definitions";
        return i;
    }();
    return info;
}

} // namespace UMapAleaDef

TMapAleaDef::TMapAleaDef() {
    UID = -1;
    Kind = -1;
    Name = "Unknown MapAleaDef";
}

TMapAleaDefs::TMapAleaDefs(const std::string& folder) : TDefDatabaseOf(UMapAleaDef::MapAleaDefsInfo()) {
    Load(folder);
}

TUIDObject* TMapAleaDefs::ReadDefinition(const std::string& file, int32_t uid) {
    // Integers: a missing key and a value that is not an integer alike give
    // the default, without a log line.
    auto readInt = [&file](const std::string& key, int32_t def) {
        int32_t value;
        ZUProcUtils::TryStrToIntDef(ReadText(file, key, ""), value, def);
        return value;
    };
    auto* def = Enter(std::make_unique<TMapAleaDef>(), uid);
    def->Kind = readInt("Kind", 0);
    def->Name = ReadText(file, "Name", "");
    def->Text = ReadText(file, "Text", "");
    def->Color = UGlobProc::StrToColor(ReadText(file, "Color", "0|0|0|0"));
    def->ImageSmall = ReadText(file, "ImageSmall", "");
    def->ImageMedium = ReadText(file, "ImageMedium", "");
    def->Attributes = ReadText(file, "Attributes", "");
    if (def->Attributes == "NULL") def->Attributes.clear();
    def->TurnProba = readInt("TurnProba", 0);
    def->TurnIndexes = ReadText(file, "TurnIndexes", "");
    def->MinSUTrigger = readInt("MinSUTrigger", 0);
    def->RegionProba = readInt("RegionProba", 0);
    def->RgnProbaChgPerSU = readInt("RgnProbaChgPerSU", 0);
    def->MinWeather = readInt("MinWeather", -1);
    def->MaxWeather = readInt("MaxWeather", 99);
    def->Region_Icon = ReadText(file, "Region_Icon", "");
    def->Region_Tooltip = ReadText(file, "Region_Tooltip", "");
    def->Sound_Over = readInt("Sound_Over", -1);
    def->SoundProba_Over = readInt("SoundProba_Over", 0);
    def->SoundRare_Over = readInt("SoundRare_Over", -1);
    def->Effect_OnlyIfAttrib = ReadFlag(file, "Effect_OnlyIfAttrib", false);
    def->Effect_CohLossPerc = readInt("Effect_CohLossPerc", 0);
    def->Effect_HitLossPerc = readInt("Effect_HitLossPerc", 0);
    def->Effect_SupLossPerc = readInt("Effect_SupLossPerc", 0);
    def->Effect_CanKill = ReadFlag(file, "Effect_CanKill", false);
    def->Effect_MaxOccurs = readInt("Effect_MaxOccurs", 9999);
    def->Effect_LockDuration = readInt("Effect_LockDuration", 0);
    def->Effect_AreaDesc = ReadText(file, "Effect_AreaDesc", "");
    def->Effect_UnitDesc = ReadText(file, "Effect_UnitDesc", "");
    return def;
}
