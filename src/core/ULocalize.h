// The texts the player sees, in the interface language.
//
// At start-up LoadLocalStrings reads the localisation files of the settings
// folder (UGlobVar::LocalStringsMask): lines "key;language 0;language 1;..."
// whose column of the setting Language fills the fixed text entries of
// ULocalTexts, the tips and the names of the periods of the year. Every key
// read becomes a parse variable of the data-file parser, and the lines after
// a line holding "GAMESTRINGS" become aliases, so that Localize finds a text
// by its key, with or without a leading "$". The unit also names turns (year,
// period, season) and turns the small codes of the rules (families, postures,
// network levels ...) and asset records into texts.
//
// Texts are Windows-1252 bytes. Main thread only: the loader works in the
// parser's one-file cache.
#pragma once

#include "core/UGlobTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ULocalize {

// The placeholder that localised texts write for each value they take
// ("\xA4", the currency sign of Windows-1252).
inline const std::string LocPlaceholder = "\xA4";

// ---- Loaded texts ---------------------------------------------------------------

// The tips of the keys "strTip_0_0", "strTip_0_1" ...: TipCount entries.
extern std::vector<std::string> Tips;
// 31 until the world root lowers it to the index of the first empty tip.
extern int32_t TipCount;
// The names of the periods of the year (keys "strTurn12_0" ... for twelve
// turns a year), index 0 first.
constexpr int32_t MaxTurnNames = 48;
extern std::string TurnNames[MaxTurnNames];
// The localisation file read last; LoadTurnNames reads it again.
extern std::string CurrentLocalFile;
// The game's short name and version: GameAcronym, a blank and GameVersion
// ("1.08" when that is empty); built at the end of loading.
extern std::string VersionCaption;

// Reads every localisation file in listing order: for each fixed key the
// first file that gives a text sets it; for tips and period names the last
// file that has the key. Without any file the run goes on with empty texts
// (logged as critical).
void LoadLocalStrings();
// (Re)loads TurnNames for TurnsPerYear from CurrentLocalFile, first setting
// TurnsPerYear to 12 unless it is 4, 12, 24, 36 or 48. A name that the file
// lacks keeps its former text. A 36-turn year takes the twelve names of the
// 12-turn year, each for three periods in a row.
void LoadTurnNames();
// Empties every loaded text (program end).
void FreeLocalStrings();

// The text of a key or alias name (a leading "$" and case do not matter):
// the key's localised text, or an alias's value; the name itself when it
// names neither, or when the text found still holds a "$".
std::string Localize(const std::string& name);
// The text with each placeholder, from the first on, replaced by the next
// value; values beyond the placeholders are dropped, placeholders beyond the
// values stay.
std::string FormatLoc(const std::string& text, const std::vector<std::string>& values,
                      const std::string& placeholder = LocPlaceholder);

// ---- Calendar --------------------------------------------------------------------

// Turns in one year of the current game, set by the world root (0 until a
// game sets it).
extern int32_t TurnsPerYear;
// TurnsPerYear as the calendar counts it: 12 while it is 0.
int32_t CalendarTurnsPerYear();

// The year of the turn in decimal; turn 1 lies in USettings::YearFirstTurn.
std::string GetTurnYear(int32_t turn);
// The period of the turn within its year, 0 first.
int32_t GetTurnPeriodIndex(int32_t turn);
// TurnNames at the turn's period (empty beyond the table).
std::string GetTurnPeriodName(int32_t turn);
// 0 spring, 1 summer, 2 autumn, 3 winter; 0 unless there are 4 or 12 turns
// a year.
int32_t GetTurnSeason(int32_t turn);
// Period name and year ("January 1850"), in the order of the language
// (Language 1 and 3 name the period first, the others the year); a comma
// after the first part when withComma.
std::string TurnToDateText(int32_t turn, bool withComma);

// ---- Names of codes ----------------------------------------------------------------
// Each gives the strUnknown text for a code outside its table.

std::string GetUnitTypeName(int32_t type);
std::string GetMoveTypeName(int32_t moveType);
std::string GetPostureName(int32_t posture);
// One of the four offensive or four defensive texts; a level above 2 gives the fourth.
std::string GetROEName(bool offensive, int32_t level);
std::string GetCivLevelName(int32_t level);
// Colonial status -3 to 6.
std::string GetColonialTypeName(int32_t status);
// "label: status owner" for a region's colonial status, with the owner's
// name and the status in the order of the language; ownerAltName names the
// owner of a colony where the language uses another form.
std::string FormatColonialStatus(const std::string& label, int32_t status, const std::string& ownerAltName,
                                 const std::string& ownerName);
std::string GetNetworkName(int32_t level);
std::string GetUnitFamilyName(int32_t family);
std::string GetStructFamilyName(int32_t family);
std::string GetUnitFilterName(int32_t filter);
// The next three name their codes by keys that the "GAMESTRINGS" section of
// a localisation file (or an alias file) defines: an undefined key shows as
// the key itself.
std::string GetAbiApplyName(int32_t scope);
std::string GetDiploRequestStatusName(int32_t state);
std::string GetAvailabilityName(int32_t level);
// The owner kind of a region decision: the strUnknown text for every kind.
std::string GetOwnerKindName(int32_t kind);
// Construction time left: strIsActive for 0, else "n days remaining".
std::string GetRemainingDaysText(int32_t days);
// The non-zero amounts of the record with their names, parted by ", ",
// each number preceded by "@" when withAt ("1 Dollar, 3 Steel, 5 % Inflation");
// empty for a record of zeros. The days and the spare amounts are not written.
std::string AssetRecToText(const TAssetRec& assets, bool withAt);

} // namespace ULocalize
