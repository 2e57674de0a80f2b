#include "settings/USettings.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "settings/USettingsKeys.h"

#include <vector>

namespace USettings {

// ---- Helpers of the reading steps (see USettingsKeys.h) ---------------------

bool FindValue(const std::string& file, const std::string& key, std::string& value, bool cutComment) {
    if (!TFileParser::HasKey(file, key)) return false;
    value.clear();
    TFileParser::GetValue(file, key, "", cutComment, value);
    return true;
}

int32_t IntField(const std::string& value, int32_t i, int32_t def) {
    return ZUProcUtils::GetIntField(value, i, '|', def, 1);
}

int32_t FieldCount(const std::string& value) {
    return ZUProcUtils::CountFields(value, '|');
}

int32_t PlainInt(const std::string& value) {
    return ZUProcUtils::SafeStrToInt(value, true, 0);
}

namespace {

// Converts a key's value by the row's kind into its global.
void Store(const TSettingRow& row, const std::string& value) {
    switch (row.Kind) {
    case TSettingKind::Flag:
        ZUProcUtils::TextToBool(value, *row.FlagVar);
        return;
    case TSettingKind::Integer:
        *row.IntVar = ZUProcUtils::SafeStrToInt(value, true, 0);
        break;
    case TSettingKind::IntOrUndefined:
        ZUProcUtils::TryStrToIntDef(value, *row.IntVar, ZUProcUtils::NoValue);
        break;
    case TSettingKind::IntElse:
        ZUProcUtils::TryStrToIntDef(value, *row.IntVar, row.Fallback);
        break;
    case TSettingKind::Colour:
        *row.ColourVar = UGlobProc::StrToColor(value);
        return;
    case TSettingKind::ColourAlpha125:
        *row.ColourVar = UGlobProc::LimitAlpha(UGlobProc::StrToColor(value), 125);
        return;
    case TSettingKind::Text:
        *row.TextVar = value;
        return;
    case TSettingKind::Step:
        return;
    }
    if (row.CopyVar) *row.CopyVar = *row.IntVar;
}

void SetDefault(const TSettingRow& row) {
    switch (row.Kind) {
    case TSettingKind::Flag:
        *row.FlagVar = row.IntDefault != 0;
        break;
    case TSettingKind::Integer:
    case TSettingKind::IntOrUndefined:
    case TSettingKind::IntElse:
        *row.IntVar = row.IntDefault;
        if (row.CopyVar) *row.CopyVar = row.IntDefault;
        break;
    case TSettingKind::Colour:
    case TSettingKind::ColourAlpha125:
        *row.ColourVar = row.ColourDefault;
        break;
    case TSettingKind::Text:
        *row.TextVar = row.TextDefault;
        break;
    case TSettingKind::Step:
        if (row.StepReset) row.StepReset();
        break;
    }
}

} // namespace

TDefaultsAtStart::TDefaultsAtStart(std::span<const TSettingRow> rows) {
    for (const auto& row : rows)
        SetDefault(row);
}

// The families' tables one after the other: the order of the loader.
std::span<const TSettingRow> KeyTable() {
    static const std::vector<TSettingRow> rows = [] {
        std::vector<TSettingRow> all;
        for (const auto family : {AIKeys(), RuleKeys(), CombatKeys(), PopulationKeys(), MovementKeys(),
                                  InterfaceKeys(), LedgerKeys(), SystemKeys(), LayoutKeys()})
            all.insert(all.end(), family.begin(), family.end());
        return all;
    }();
    return rows;
}

void ResetToDefaults() {
    for (const auto& row : KeyTable())
        SetDefault(row);
}

int32_t ReadKeys(const std::string& file, std::span<const TSettingRow> rows) {
    int32_t loaded = 0;
    // A file that cannot be read is logged once, here, by the parser, and
    // gives nothing (an empty file gives nothing either).
    TFileParser::PreLoad(file);
    if (TFileParser::GetLines().empty()) return loaded;
    std::string value;
    for (const auto& row : rows) {
        if (row.Kind == TSettingKind::Step) {
            row.Step(file, loaded);
            continue;
        }
        if (row.OnlyWhile && !*row.OnlyWhile) continue;
        if (!FindValue(file, row.Key, value, row.CutComment)) continue;
        Store(row, value);
        ++loaded;
    }
    return loaded;
}

void LoadSettings(const std::string& folder) {
    int32_t loaded = 0;
    int32_t files = 0;
    auto summary = [&] {
        UProfiler::WriteLog(
            {"USettings.LoadSettings ", loaded, " settings loaded, out of ", files, " settings files."}, 0,
            true, false, 0);
    };
    try {
        const auto list = UPlatFiles::SplitLines(UGlobProc::ListFiles(folder + "/*.opt", true));
        files = int32_t(list.size());
        for (const auto& file : list)
            loaded += ReadKeys(file, KeyTable());
    } catch (...) {
        // The summary is written whatever happened; the failure goes on to the caller.
        summary();
        throw;
    }
    summary();
}

} // namespace USettings
