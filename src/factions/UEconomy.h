// The economy unit of the factions: conversions between the fixed asset
// record of the rules and value lists keyed by merchandise index, the form in
// which trade, production and costs move goods.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"

#include <cstdint>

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

} // namespace UEconomy
