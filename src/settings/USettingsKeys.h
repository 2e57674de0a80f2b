// What the files of the key table share: the settings are split by family
// into USettings<Family>.cpp, each with its globals, its reading steps and one
// table of rows; KeyTable joins the tables in the order below, which is the
// order of the loader.
#pragma once

#include "settings/USettings.h"

#include <cstdint>
#include <span>
#include <string>

namespace USettings {

// The rows of each family, in the loader's order of the families.
std::span<const TSettingRow> AIKeys();
std::span<const TSettingRow> RuleKeys();
std::span<const TSettingRow> CombatKeys();     // combat, siege and control; air, leaders, experience
std::span<const TSettingRow> PopulationKeys(); // population and development; supply and economy
std::span<const TSettingRow> MovementKeys();
std::span<const TSettingRow> InterfaceKeys();
std::span<const TSettingRow> LedgerKeys();
std::span<const TSettingRow> SystemKeys();
std::span<const TSettingRow> LayoutKeys();

// Sets the defaults of the rows when constructed. Each family file holds one,
// defined after its globals, so that the defaults are in place before
// anything runs and never before the globals they fill are constructed.
struct TDefaultsAtStart {
    explicit TDefaultsAtStart(std::span<const TSettingRow> rows);
};

// Helpers of the reading steps.

// The value of a key when the file names it: the first line of that key, cut
// at a "//" comment unless told otherwise.
bool FindValue(const std::string& file, const std::string& key, std::string& value, bool cutComment = true);
// Field i (from 1) of a "|" list as an integer, blanks ignored.
int32_t IntField(const std::string& value, int32_t i, int32_t def);
int32_t FieldCount(const std::string& value);
// A value converted "as an integer": a plain decimal integer, else 0.
int32_t PlainInt(const std::string& value);

} // namespace USettings
