// Small helpers that many rules share: the order of the unit families, the
// percentage of the over-many-battles option and the matching of attribute
// lists.
#pragma once

#include <cstdint>
#include <string>

namespace URuleHelpers {

// The unit family codes in the order in which a unit sorts its elements.
constexpr int32_t UnitFamilyCount = 52;
extern const int32_t UnitFamilyOrder[UnitFamilyCount];

// True when the code is one of UnitFamilyOrder.
bool IsListedFamily(int32_t code);

// The percentage of the setting OMBHandling: 75 for 1, 66 for 2, 50 for 3,
// else 100.
int32_t GetOMBHandlingPercent();

// An attribute list is a "|" list of entries, each a name, a blank and a
// value; a missing or non-numeric value counts as 1. Names are compared
// with ASCII letters upper-cased.

// True when the first entry of the list named as the item ("ELITE 2") has a
// value at least the item's; false when no entry has the name.
bool MatchesAttribute(const std::string& item, const std::string& list);
// True when any entry of the "|" list items matches the list.
bool MatchesAttributeList(const std::string& items, const std::string& list);

} // namespace URuleHelpers
