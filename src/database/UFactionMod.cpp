#include "database/UFactionMod.h"

#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

namespace UFactionMod {

const std::vector<int32_t>& ScopeFamilies(int32_t code) {
    static const std::vector<int32_t> land = {0,  11, 12, 21, 22, 23, 31, 32, 33, 34, 41, 42, 51, 54, 55, 56,
                                              57, 52, 53, 61, 62, 63, 64, 65, 66, 71, 72, 73, 74, 75, 76};
    static const std::vector<int32_t> naval = {91, 98, 92, 93, 94, 96, 97, 99, 100, 95};
    static const std::vector<int32_t> air = {111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121};
    static const std::vector<int32_t> none;
    switch (code) {
    case 10000: return land;
    case 11000: return naval;
    case 12000: return air;
    default: return none;
    }
}

const TDefDatabaseInfo& FactionModsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TFactionMods";
        i.LogName = "TFactionMods.LoadFromFile";
        i.Extension = "fmd";
        i.SummaryPrefix = "TFactionMods.LoadFromFile ";
        i.SummaryLoaded = " Faction Modifiers loaded, from ";
        i.SummaryFiles = " files, in";
        i.SummaryTime = true;
        i.UIDRule = TUIDRule::NoValue;
        i.IndexLabel = "Index:";
        i.SequenceMessage = "Faction Modifiers definitions structure has some discrepancies, make sure that 1 - "
                            "the UID are numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "TFactionMods Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Caption = "Faction modifiers Definitions";
        return i;
    }();
    return info;
}

} // namespace UFactionMod

namespace {

const std::string SectionSign = "\xA7";

// Severity of tolerated data faults: errors while debugging, reports otherwise.
int32_t DataFaultSeverity() {
    return USettings::FullDebug ? 2 : 0;
}

// The shown name of the merchandise of the UID: its name localised. The
// merchandise belongs to the world root; without one the name is unknown.
std::string MerchandiseName(int32_t uid) {
    const TMerchandises* merchandises = UGameSim::GameSim ? UGameSim::GameSim->Merchandises() : nullptr;
    const TMerchandise* merchandise = merchandises ? merchandises->Get(uid) : nullptr;
    return merchandise ? ULocalize::Localize(merchandise->Name) : ULocalTexts::strUnknown;
}

} // namespace

// ---- TFactionMod -----------------------------------------------------------------

void TFactionMod::GetDescription(std::string& text) const {
    using ULocalize::Localize;
    std::string label;
    switch (Kind) {
    case 0: label = Localize("strFMScopeMilitary"); break;
    case 1: label = Localize("strFMScopeIndustrial"); break;
    case 2: label = Localize("strFMScopeCommercial"); break;
    default: break;
    }
    std::string names;
    if (Kind >= 0 && Kind <= 2)
        for (int32_t i = 0; i < Scope.Count(); ++i) {
            const int32_t code = Scope.GetValue(i);
            if (i > 0) names += ", ";
            if (Kind == 0)
                names += ULocalize::GetUnitFamilyName(code);
            else if (Kind == 1)
                names += ULocalize::GetStructFamilyName(code);
            else
                names += MerchandiseName(code);
        }

    if (Modifiers.GetCount() == 0) {
        text = Localize("strFMEffectNoModifiers");
        return;
    }
    text = SectionSign + Localize("strFMEffectFacMods") + SectionSign;
    for (int32_t i = 0; i < Modifiers.GetCount(); ++i) {
        const int32_t kind = Modifiers.Keys.GetValue(i);
        const int32_t value = Modifiers.Values.GetValue(i);
        text += ULocalize::FormatLoc(Localize("strFMText" + std::to_string(kind)),
                                     {std::to_string(value), label + names});
        text += SectionSign;
    }
}

// ---- TFactionMods ----------------------------------------------------------------

TFactionMods::TFactionMods(const std::string& folder, TObject* owner)
    : TDefDatabaseOf(UFactionMod::FactionModsInfo()) {
    if (!dynamic_cast<TGameSim*>(owner)) UProfiler::WriteLog({"TFactionMods.Create", "Owner is not a Gamesim"}, 3);
    Load(folder);
}

TUIDObject* TFactionMods::ReadDefinition(const std::string& file, int32_t uid) {
    const std::string logName = Info().LogName;
    auto* def = Enter(std::make_unique<TFactionMod>(), uid);
    def->Name = ReadText(file, "Name", "");
    def->Text = ReadText(file, "Text", "");
    def->Kind = ReadInt(file, "Kind", -1);
    def->ImageSmall = ReadText(file, "ImageSmall", "");
    def->ImageMedium = ReadText(file, "ImageMedium", "");
    def->Attributes = ReadText(file, "Attributes", "");

    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(ReadText(file, "Scope", ""), fields, '|', true);
    for (const std::string& field : fields) {
        int32_t code;
        ZUProcUtils::TryStrToIntDef(field, code, -1);
        if (code == -1)
            UProfiler::WriteLog({logName, "Incorrect Value for Scope in file", file}, DataFaultSeverity());
        const std::vector<int32_t>& families = UFactionMod::ScopeFamilies(code);
        if (families.empty())
            def->Scope.AddValue(code);
        else
            for (int32_t family : families)
                def->Scope.AddValue(family);
    }

    // "Modifier0", "Modifier1" ... up to the first that is missing or empty.
    for (int32_t n = 0;; ++n) {
        const std::string pair = ReadText(file, "Modifier" + std::to_string(n), "");
        if (pair.empty()) break;
        const int32_t kind = ZUProcUtils::GetIntField(pair, 1, '|', -1, 1);
        const int32_t value = ZUProcUtils::GetIntField(pair, 2, '|', ZUProcUtils::NoValue, 1);
        if (kind < 0 || kind > 225)
            UProfiler::WriteLog({logName, "Incorrect Value for database object in file", file}, DataFaultSeverity());
        if (value == ZUProcUtils::NoValue)
            UProfiler::WriteLog({logName, "Incorrect Value for database object in file", file}, DataFaultSeverity());
        def->Modifiers.Add(kind, value);
    }
    return def;
}
