// What the script actions on a region's people and shared values have in
// common: their report texts built from the command's report name, the
// strict reading of a value, the land test, the region common of a UID, and
// the walk over the national regions the selected faction controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TGameSim;
class TRegionCmn;
class TScriptEngine;

namespace UScriptSelection {
// The region exists on the map (UScriptSelection.cpp).
bool IsMapRegion(const TGameSim* world, int32_t uid);
} // namespace UScriptSelection

namespace UScriptRegionActions {

// The texts of a keyword: "=> <Command> command, ..." lines, its syntax
// and the reason of its not-an-integer line.
struct TKeywordTexts {
    const char* Command;
    const char* Syntax;
    const char* Reason;
};

// "=> <Command> command" followed by the tail.
std::string ErrorText(const TKeywordTexts& k, const char* tail);
// "<Command> command, not a land region." (with "=> " for an error).
std::string NotLandText(const TKeywordTexts& k, bool error);

// Error lines, each counting one: the count error with the number of values
// found, "no region selected", "no faction selected" and the not-an-integer
// line. Each returns 1.
int32_t CountError(TScriptEngine& engine, const TKeywordTexts& k, size_t found);
int32_t NoRegionError(TScriptEngine& engine, const TKeywordTexts& k);
int32_t NoFactionError(TScriptEngine& engine, const TKeywordTexts& k);
int32_t NotIntegerError(TScriptEngine& engine, const TKeywordTexts& k);

// The text is an integer (read strictly): value holds it.
bool ReadStrict(const std::string& text, int32_t& value);
// Every text from the first is an integer, read into values (emptied first).
bool ReadStrict(const std::vector<std::string>& texts, size_t count, std::vector<int32_t>& values);
// The integer of the text, or def when it is none (lenient reading).
int32_t ReadLenient(const std::string& text, int32_t def);
// A sum of script values held within 0..2147483647; a product rounded to
// the nearest integer (halves to even) and held the same way.
int32_t HeldCount(int64_t value);
int32_t HeldRounded(double value);

bool IsLand(int32_t regionUID);
// The region common of the UID in the engine's world; nothing when none.
TRegionCmn* CommonOf(const TScriptEngine& engine, int32_t regionUID);

// The national regions of the selected faction in list order that it
// controls: with moveSelection each (controlled or not) becomes
// SelectedRegion through the faction's record (made when missing); the
// action runs on the common of every controlled one.
template <class F> void ForControlledNational(TScriptEngine& engine, bool moveSelection, F&& action);
// The UIDs of that walk, the selection moved as said; used by the template.
std::vector<int32_t> ControlledNational(TScriptEngine& engine, bool moveSelection);

template <class F> void ForControlledNational(TScriptEngine& engine, bool moveSelection, F&& action) {
    for (int32_t uid : ControlledNational(engine, moveSelection))
        if (TRegionCmn* common = CommonOf(engine, uid)) action(*common);
}

} // namespace UScriptRegionActions
