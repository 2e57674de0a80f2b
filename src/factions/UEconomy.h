// The economy unit of the factions: conversions between the fixed asset
// record of the rules and value lists keyed by merchandise index, the form in
// which trade, production and costs move goods.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"

#include <array>
#include <cstdint>
#include <string>

class TEcoResources;

// A record of nine integers and two flags, written in the order integer,
// integer, integer, flag, integer x 5, flag, integer.
struct TRec11 {
    std::array<int32_t, 9> Ints{};
    std::array<bool, 2> Flags{};
};

namespace UEconomy {

// Adds every field of the record that a merchandise carries (all but
// supply, ammunition, power and the four spare fields) and that is not 0
// to the list under that merchandise's index, in field order: accumulating
// onto a pair already there, removing a pair whose total falls below 1,
// adding nothing for a new key with a value below 1. A field whose
// merchandise is missing from the module (its table entry -1) is passed
// over. With clear the list is emptied first.
void AssetsToList(const TAssetRec& assets, TDoubleList& list, bool clear);

// The record cleared, then, pair by pair, every field whose merchandise
// index is the pair's key takes the pair's value (a later pair of the same
// key wins); other keys are ignored.
void ListToAssets(const TDoubleList& list, TAssetRec& assets);

// Every cost of the record (as AssetsToList gives it) but inflation,
// victory points, foreign entry and days is at most the list's amount of
// that merchandise x percent / 100 rounded half to even (absent: 0).
bool CanCoverAssets(const TDoubleList& list, const TAssetRec& assets, int32_t percent);

// When the list covers the record at 100 %, subtracts every cost of the
// record but the days from it; inflation, victory points and foreign entry
// keep any total, the other pairs leave the list below 1.
void PayAssetsFromList(TDoubleList& list, const TAssetRec& assets);

// The lowest effective price among the entries of the merchandise; the
// largest 32-bit integer when there is none.
int32_t GetMinPrice(int32_t merc, const TEcoResources& entries);

// The availability level of an amount against the expected amount: 6 when
// nothing is expected; else 0 up to 6 by the ratio (0.3, 0.8, 1.5, 2.25, 3.5).
int32_t GetRatioLevel(int32_t amount, int32_t expected);

// "amount name" for each pair of a non-zero amount and a known merchandise,
// parted by ", "; with at each amount is preceded by "@", with section each
// name followed by the section sign.
std::string ListToText(const TDoubleList& list, bool at, bool section);

// The record's eleven values joined by "|" (flags "1" or "0"), then
// "|PH1|PH2|PH3|PH4".
std::string Rec11ToText(const TRec11& record);

} // namespace UEconomy
