#include "database/UFacAttribDef.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"

#include <algorithm>

namespace UFacAttribDef {

const TDefDatabaseInfo& FacAttribDefsInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TFacAttribDefs";
        i.LogName = "TFacAttribDefs.LoadFromFile";
        i.Extension = "att";
        i.SummaryPrefix = "TFacAttribDefs.LoadFromFile ";
        i.SummaryLoaded = " Faction Atttributes loaded from ";
        i.SummaryFiles = " Attributes Definition files.";
        i.UIDRule = TUIDRule::NoValueWithUIDWord;
        // The name is checked as soon as it is read, before the modifiers
        // (see ReadDefinition).
        i.NameCheck = false;
        i.IndexLabel = "Index";
        i.SequenceMessage =
            "Faction Attributes definitions structure has some discrepancies, make sure that 1 - the "
            "UID are numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Catches = true;
        i.Caption = "Faction Attributes Definitions";
        return i;
    }();
    return info;
}

const TDefDatabaseInfo& FacAttribsOverridesInfo() {
    static const TDefDatabaseInfo info = [] {
        TDefDatabaseInfo i;
        i.ClassName = "TFacAttribsOverrides";
        i.LogName = "TFacAttribsOverride.LoadFromFile";
        i.Extension = "fao";
        i.SummaryPrefix = "TFacAttribsOverride.LoadFromFile ";
        i.SummaryLoaded = " F.A. Overrides loaded from ";
        i.SummaryFiles = " Attributes Definition files.";
        i.UIDRule = TUIDRule::NoValueWithUIDWord;
        i.NameCheck = true; // the last key read after the name holds no check
        i.IndexLabel = "Index";
        i.SequenceMessage =
            "F.A. Overrides definitions structure has some discrepancies, make sure that 1 - the UID "
            "are numbered in sequence, 2 - Start from zero";
        i.OutOfRangeText = "Index out of range (Index/MaxIndex):";
        i.OutOfRangeGivesFirst = true;
        i.Catches = true;
        i.Caption = "Faction Attributes Override Definitions";
        return i;
    }();
    return info;
}

} // namespace UFacAttribDef

namespace {

// Severity of tolerated data faults: errors while debugging, reports otherwise.
int32_t DataFaultSeverity() {
    return USettings::FullDebug ? 2 : 0;
}

// The key's integer; a key that is missing or not an integer is logged with
// the message and gives the no-value marker.
int32_t CheckedInt(const std::string& logName, const std::string& file, const std::string& key,
                   const std::string& message) {
    std::string text;
    TFileParser::GetValue(file, key, "", false, text);
    int32_t value;
    if (!ZUProcUtils::TryStrToIntDef(text, value, ZUProcUtils::NoValue))
        UProfiler::WriteLog({logName, message, file}, DataFaultSeverity());
    return value;
}

} // namespace

// ---- TFacAttribDefs ------------------------------------------------------------

TFacAttribDefs::TFacAttribDefs(const std::string& folder, TGameSim* owner)
    : TDefDatabaseOf(UFacAttribDef::FacAttribDefsInfo()), FOwner(owner) {
    Load(folder);
}

TFacAttribDef* TFacAttribDefs::GetByKindAndSubType(int32_t kind, int32_t subType) const {
    for (int32_t i = 0; i < Count(); ++i) {
        TFacAttribDef* def = Item(i);
        if (def->Kind == kind && def->SubType == subType) return def;
    }
    return nullptr;
}

TUIDObject* TFacAttribDefs::ReadDefinition(const std::string& file, int32_t uid) {
    const std::string logName = "TFacAttribDefs.LoadFromFile";
    const std::string badValue = "Incorrect Value for database object (UID) in file";
    auto* def = Enter(std::make_unique<TFacAttribDef>(), uid);
    SetDebugStep(11);
    def->Kind = CheckedInt(logName, file, "Kind", badValue);
    SetDebugStep(12);
    def->SubType = CheckedInt(logName, file, "SubType", badValue);
    SetDebugStep(20);
    def->Name = ReadText(file, "Name", "");
    if (def->Name.size() < 3)
        UProfiler::WriteLog({logName, "Incorrect entry for database object (Name): Length < 3", file},
                            DataFaultSeverity());
    SetDebugStep(40);
    def->Text = ReadText(file, "Text", "");
    SetDebugStep(50);
    def->ImageSmall = ReadText(file, "ImageSmall", "");
    def->ImageMedium = ReadText(file, "ImageMedium", "");
    def->ImageLarge = ReadText(file, "ImageLarge", "");
    SetDebugStep(55);
    ZUProcUtils::TryStrToIntDef(ReadText(file, "ElectionRuler", ""), def->ElectionRuler, 0);
    ZUProcUtils::TryStrToIntDef(ReadText(file, "ElectionCabinet", ""), def->ElectionCabinet, 0);
    SetDebugStep(60);
    // "Modifier0", "Modifier1" ... up to the first that is missing or empty;
    // a value that is not a plain integer (an alias left unresolved) is
    // logged and skipped.
    for (int32_t n = 0;; ++n) {
        const std::string text = ReadText(file, "Modifier" + std::to_string(n), "");
        if (text.empty()) break;
        const int32_t modifier = ZUProcUtils::SafeStrToInt(text, true, ZUProcUtils::NoValue);
        if (modifier == ZUProcUtils::NoValue)
            UProfiler::WriteLog({logName, "Alias not parsed correctly", text, file, 60}, 2);
        else
            def->Modifiers.AddValue(modifier);
    }
    return def;
}

// ---- TFacAttribsOverrides ------------------------------------------------------

TFacAttribsOverrides::TFacAttribsOverrides(const std::string& folder, TGameSim* owner)
    : TDefDatabaseOf(UFacAttribDef::FacAttribsOverridesInfo()), FOwner(owner) {
    Load(folder);
}

TUIDObject* TFacAttribsOverrides::ReadDefinition(const std::string& file, int32_t uid) {
    const std::string logName = "TFacAttribsOverride.LoadFromFile";
    auto* def = Enter(std::make_unique<TFacAttribsOverride>(), uid);
    SetDebugStep(11);
    def->Kind = CheckedInt(logName, file, "Kind", "Incorrect entry for Kind in DB file");
    SetDebugStep(12);
    def->Value = CheckedInt(logName, file, "Value", "Incorrect entry for Value in DB file");
    SetDebugStep(15);
    const int32_t priority = CheckedInt(logName, file, "Priority", "Incorrect entry for Priority in DB file");
    if (priority < 0)
        UProfiler::WriteLog(
            {logName, "Incorrect entry for Priority in DB file, must be a positive value", file},
            DataFaultSeverity());
    def->Priority = std::min(priority, 10);
    SetDebugStep(20);
    def->Name = ReadText(file, "Name", "");
    SetDebugStep(40);
    def->Text = ReadText(file, "Text", "");
    return def;
}

TLogValues TFacAttribsOverrides::SequenceLine(int32_t index, int32_t /*foundUID*/) const {
    return {"TFacAttribsOverrides.LoadFromFile", Info().IndexLabel, index, Info().SequenceMessage};
}
