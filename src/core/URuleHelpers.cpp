/*
 * Rule lookups built on a fixed table of family codes, one setting and "|" lists of named values.
 * MatchesAttributeList tries its items in turn through MatchesAttribute, which reads the item and
 * the list's entries alike with SplitEntry, so case and missing values are treated the same on
 * both sides. No state is kept between calls.
 */
#include "core/URuleHelpers.h"

#include "core/ZUProcUtils.h"
#include "settings/USettings.h"

#include <algorithm>
#include <vector>

namespace URuleHelpers {

// The order is not numeric (52 follows 57, 98 stands before 92), so it must not be sorted. With
// fewer codes than UnitFamilyCount the rest of the array would be zeros, repeating code 0.
const int32_t UnitFamilyOrder[UnitFamilyCount] = {
    0,  11, 12, 21,  22, 23,  31,  32,  33,  34,  41,  42,  51,  54,  55,  56, 57, 52,
    53, 61, 62, 63,  64, 65,  66,  71,  72,  73,  74,  75,  76,  91,  98,  92, 93, 94,
    96, 97, 99, 100, 95, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121};

bool IsListedFamily(int32_t code) {
    return std::find(std::begin(UnitFamilyOrder), std::end(UnitFamilyOrder), code) !=
           std::end(UnitFamilyOrder);
}

int32_t GetOMBHandlingPercent() {
    switch (USettings::OMBHandling) {
    case 1:
        return 75;
    case 2:
        return 66;
    case 3:
        return 50;
    default:
        return 100;
    }
}

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The name (first blank-separated word, upper-cased) and value of an entry.
void SplitEntry(const std::string& entry, std::string& name, int32_t& value) {
    name = Upper(ZUProcUtils::GetField(entry, 1, ' ', 1));
    const std::string v = ZUProcUtils::GetField(entry, 2, ' ', 1);
    int32_t read = 0;
    // "ELITE" and "ELITE x" both give 1, while "ELITE 0" keeps its 0.
    value = ZUProcUtils::TryStrToIntDef(v, read, ZUProcUtils::NoValue) ? read : 1;
}

} // namespace

bool MatchesAttribute(const std::string& item, const std::string& list) {
    std::string wanted;
    int32_t least = 0;
    SplitEntry(item, wanted, least);
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(list, entries, '|', true);
    for (const auto& entry : entries) {
        std::string name;
        int32_t value = 0;
        SplitEntry(entry, name, value);
        // The first entry of that name decides: "ELITE 2" fails against "ELITE 1|ELITE 3", as 1 is
        // below 2 and the later entry is not reached.
        if (name == wanted) return value >= least;
    }
    return false;
}

bool MatchesAttributeList(const std::string& items, const std::string& list) {
    std::vector<std::string> entries;
    ZUProcUtils::SplitToList(items, entries, '|', true);
    for (const auto& item : entries)
        if (MatchesAttribute(item, list)) return true;
    return false;
}

} // namespace URuleHelpers
