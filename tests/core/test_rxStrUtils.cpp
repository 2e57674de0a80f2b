/*
 * Runs tables of inputs and expected results through the field splitter and the Roman numeral
 * converters. The field table drives both the position and the text look-up, so the two must agree
 * on which field is the n-th. The numeral tables test each direction alone, and a last loop feeds
 * the writer's output to the reader.
 */
#include "core/rxStrUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rxStrUtils::ExtractField;
using rxStrUtils::FieldStart;

namespace {

// Positions count from 1, and a start of 0 means there is no such field. An empty field that
// exists still has a position: field 3 of "|a||b|" in mode 0 starts at 4 with the text "".
struct FieldCase {
    std::string text;
    std::string separators;
    int mode;
    int32_t n;
    int32_t start;
    std::string field;
};

} // namespace

TEST(rxStrUtilsFields, StartAndTextOfEachField) {
    const std::vector<FieldCase> cases = {
        // Keeping mode: empty first field, empty fields between separators,
        // a final separator opens nothing.
        {"|a||b|", "|", 0, 1, 1, ""},
        {"|a||b|", "|", 0, 2, 2, "a"},
        {"|a||b|", "|", 0, 3, 4, ""},
        {"|a||b|", "|", 0, 4, 5, "b"},
        {"|a||b|", "|", 0, 5, 0, ""},
        {"|||", "|", 0, 3, 3, ""},
        {"|||", "|", 0, 4, 0, ""},
        {"a||", "|", 0, 2, 3, ""},
        {"a||", "|", 0, 3, 0, ""},
        // Merging mode: leading separators and runs are skipped.
        {"|a||b|", "|", 1, 1, 2, "a"},
        {"|a||b|", "|", 1, 2, 5, "b"},
        {"|a||b|", "|", 1, 3, 0, ""},
        {"|||", "|", 1, 1, 0, ""},
        {"  two  words ", " ", 1, 2, 8, "words"},
        // Any mode other than 0 merges.
        {"|a||b|", "|", 7, 2, 5, "b"},
        // Fields keep their blanks when blank is not a separator.
        {" x |y", "|", 0, 1, 1, " x "},
        // A set of separators: every character of it separates.
        {"a, b;;c", ", ;", 1, 2, 4, "b"},
        {"a, b;;c", ", ;", 1, 3, 7, "c"},
        {"a, b;;c", ", ;", 0, 2, 3, ""},
        {"a, b;;c", ", ;", 0, 3, 4, "b"},
        {"a, b;;c", ", ;", 0, 4, 6, ""},
        {"a, b;;c", ", ;", 0, 5, 7, "c"},
        // No separator, empty text, n of 0 or less.
        {"abc", "|", 0, 1, 1, "abc"},
        {"abc", "|", 1, 2, 0, ""},
        {"", "|", 0, 1, 0, ""},
        {"", "|", 1, 1, 0, ""},
        {"a|b", "|", 0, 0, 0, ""},
        {"a|b", "|", 1, -1, 0, ""},
    };
    for (const FieldCase& c : cases) {
        // The rows have no names, so the trace tells which one failed.
        SCOPED_TRACE("text \"" + c.text + "\" mode " + std::to_string(c.mode) + " n " + std::to_string(c.n));
        EXPECT_EQ(FieldStart(c.n, c.text, c.separators, c.mode), c.start);
        EXPECT_EQ(ExtractField(c.n, c.text, c.separators, c.mode), c.field);
    }
}

TEST(rxStrUtilsRoman, NumberToRomanWritesCanonicalForms) {
    // 1994 is written M, CM, XC, IV. Thousands just repeat M, and 0 or less gives an empty text.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1, "I"},     {3, "III"},   {4, "IV"},   {5, "V"},       {8, "VIII"},     {9, "IX"},
        {14, "XIV"},  {40, "XL"},   {90, "XC"},  {400, "CD"},    {900, "CM"},     {1994, "MCMXCIV"},
        {2024, "MMXXIV"}, {3888, "MMMDCCCLXXXVIII"}, {4000, "MMMM"}, {0, ""},  {-5, ""},
    };
    for (const auto& [n, roman] : cases) EXPECT_EQ(rxStrUtils::NumberToRoman(n), roman) << n;
}

TEST(rxStrUtilsRoman, RomanToNumberReadsEitherCaseSignsAndLooseForms) {
    // A smaller digit before a larger one is subtracted: "IIX" is 1 - 1 + 10 = 10. One leading
    // minus is accepted; a foreign character anywhere makes the whole result 0, even after valid
    // digits as in "IXZ".
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"xiv", 14},   {"MiX", 1009}, {"MCMXCIV", 1994}, {"-XIV", -14}, {"IIII", 4}, {"IC", 99},
        {"VX", 5},     {"IIX", 10},   {"", 0},          {"-", 0},      {"--X", 0},  {"XIZ", 0},
        {"X I", 0},    {"X-", 0},     {"IXZ", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(rxStrUtils::RomanToNumber(text), value) << text;
}

TEST(rxStrUtilsRoman, RoundTripsEveryCanonicalNumber) {
    for (int32_t n = 1; n <= 4999; ++n) ASSERT_EQ(rxStrUtils::RomanToNumber(rxStrUtils::NumberToRoman(n)), n);
}
