#include "core/ZUProcUtils.h"

#include "core/rxStrUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ZUProcUtils;

using Lines = std::vector<std::string>;

static_assert(NoValue == -2147483647 - 1);

// ---- Fields ----------------------------------------------------------------

TEST(ZUProcUtilsFields, GetFieldKeepsBlanksAndHonoursTheMode) {
    EXPECT_EQ(GetField(" a |b", 1, '|', 0), " a ");
    EXPECT_EQ(GetField("|a||b|", 1, '|', 0), "");
    EXPECT_EQ(GetField("|a||b|", 4, '|', 0), "b");
    EXPECT_EQ(GetField("|a||b|", 1, '|', 1), "a");
    EXPECT_EQ(GetField("|a||b|", 2, '|', 1), "b");
    EXPECT_EQ(GetField("|a||b|", 3, '|', 1), "");
    EXPECT_EQ(GetField("a&b", 2, '&', 1), "b");
    EXPECT_EQ(GetField("a|b", 0, '|', 1), "");
}

TEST(ZUProcUtilsFields, CountFieldsMatchesTheKeepingMode) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"", 0}, {"a", 1}, {"a|b", 2}, {"a|b|", 2}, {"|", 1}, {"||", 2}, {"|a", 2}, {"|a||b|", 4}, {"a||", 2},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(CountFields(text, '|'), count) << text;
    EXPECT_EQ(CountFields("a|b&c", '&'), 2);
}

// The split routines read all fields in one pass; GetField reads one field
// from the start of the text. Both must see the same fields in every text.
TEST(ZUProcUtilsFields, SplitRoutinesAgreeWithGetFieldOnEveryShortText) {
    const std::string alphabet = "ab| ";
    std::vector<std::string> texts = {""};
    for (size_t from = 0, length = 1; length <= 6; ++length) {
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        from = to;
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE("text \"" + text + "\"");
        Lines kept;
        while (true) {
            const int32_t n = int32_t(kept.size()) + 1;
            if (rxStrUtils::FieldStart(n, text, "|", 0) == 0) break;
            kept.push_back(GetField(text, n, '|', 0));
        }
        ASSERT_EQ(CountFields(text, '|'), int32_t(kept.size()));

        Lines rows;
        SplitFieldRows(text, 1, rows, '|');
        ASSERT_EQ(rows.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(rows[i], kept[i] + "|");

        Lines merged;
        for (int32_t n = 1; !GetField(text, n, '|', 1).empty(); ++n) merged.push_back(GetField(text, n, '|', 1));
        Lines split;
        SplitToList(text, split, '|', true);
        ASSERT_EQ(split, merged);
        Lines splitBySet;
        SplitToListBySet(text, splitBySet, "|", true);
        ASSERT_EQ(splitBySet, merged);
        for (size_t i = 0; i < merged.size(); ++i) {
            const int32_t first = FieldIndexOf(text, merged[i], '|', false);
            ASSERT_GE(first, 1);
            ASSERT_LE(first, int32_t(i) + 1);
            ASSERT_EQ(merged[size_t(first - 1)], merged[i]);
        }
    }
}

TEST(ZUProcUtilsFields, GetIntFieldTrimsAndFallsBackToTheDefault) {
    struct Case {
        std::string text;
        int32_t n;
        int mode;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {" 12 |x", 1, 1, 12},   {" 12 |x", 2, 1, -9},  {"0x1F", 1, 1, 31},    {"$ff|", 1, 1, 255},
        {"\t5\r\n", 1, 1, 5},   {"", 1, 1, -9},        {"a||3", 2, 1, 3},     {"a||3", 2, 0, -9},
        {"a||3", 3, 0, 3},      {"7", 0, 1, -9},       {"1 2", 1, 1, -9},     {"-2147483648", 1, 1, INT32_MIN},
        {"2147483648", 1, 1, -9}, {"3.5", 1, 1, -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIntField(c.text, c.n, '|', -9, c.mode), c.expected) << c.text << " field " << c.n;
}

TEST(ZUProcUtilsFields, GetFloatFieldAcceptsPointOrCommaWhateverTheLocale) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"2.5", 2.5},     {"2,5", 2.5},   {" -1.25e2 ", -125.0}, {"+3", 3.0},   {".5", 0.5},   {"5.", 5.0},
        {"1E-2", 0.01},   {"1.000,5", 0}, {"1,2,3", 0},          {"abc", 0},    {"", 0},       {"1e", 0},
        {"1e999", 0},     {"inf", 0},     {"nan", 0},            {"0x10", 0},   {"2.5x", 0},   {"-", 0},
        {".", 0},         {"+2,5", 2.5},  {"-3,5E+1", -35.0},
    };
    for (const auto& [field, value] : cases) EXPECT_DOUBLE_EQ(GetFloatField("x|" + field, 2, '|'), value) << field;
    // Merging mode: empty fields do not count.
    EXPECT_DOUBLE_EQ(GetFloatField("||1.5||2,25", 2, '|'), 2.25);
    EXPECT_DOUBLE_EQ(GetFloatField("1.5", 3, '|'), 0);
}

TEST(ZUProcUtilsFields, GetIntPairReadsTheFirstTwoFieldsMerged) {
    int32_t a = -1, b = -1;
    GetIntPair("3|4|5", a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    GetIntPair("|7", a, b);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    GetIntPair("x| 5 ", a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
}

TEST(ZUProcUtilsFields, SplitFieldRowsNeedsWholeRows) {
    Lines list = {"old"};
    SplitFieldRows("a|b|c|d|e", 2, list, '|');
    EXPECT_TRUE(list.empty());
    SplitFieldRows("a|b|c|d|e", 5, list, '|');
    EXPECT_EQ(list, Lines({"a|b|c|d|e|"}));
    // Rows are written with "|" whatever the separator; empty fields stay.
    SplitFieldRows("a&&b&c&", 2, list, '&');
    EXPECT_EQ(list, Lines({"a||", "b|c|"}));
    list = {"old"};
    SplitFieldRows("a|b", 0, list, '|');
    EXPECT_TRUE(list.empty());
    SplitFieldRows("", 3, list, '|');
    EXPECT_TRUE(list.empty());
}

TEST(ZUProcUtilsFields, SplitToListAppendsOrClearsAndStopsAtTheLimit) {
    Lines list = {"keep"};
    SplitToList("&a&&b&", list, '&', false);
    EXPECT_EQ(list, Lines({"keep", "a", "b"}));
    SplitToList("c", list, '&', true);
    EXPECT_EQ(list, Lines({"c"}));
    SplitToListBySet(" one, two;;three ", list, " ,;", true);
    EXPECT_EQ(list, Lines({"one", "two", "three"}));

    std::string many;
    for (int i = 0; i < 20000; ++i) many += std::to_string(i) + "|";
    SplitToList(many, list, '|', true);
    ASSERT_EQ(list.size(), size_t(MaxSplitFields));
    EXPECT_EQ(list.back(), std::to_string(MaxSplitFields - 1));
    EXPECT_EQ(FieldIndexOf(many, std::to_string(MaxSplitFields - 1), '|', false), MaxSplitFields);
    EXPECT_EQ(FieldIndexOf(many, std::to_string(MaxSplitFields), '|', false), 0);
}

TEST(ZUProcUtilsFields, FieldIndexOfComparesWholeFields) {
    const std::string text = "|Alpha||beta|Gamma|beta";
    EXPECT_EQ(FieldIndexOf(text, "beta", '|', false), 2);
    EXPECT_EQ(FieldIndexOf(text, "BETA", '|', false), 0);
    EXPECT_EQ(FieldIndexOf(text, "BETA", '|', true), 2);
    EXPECT_EQ(FieldIndexOf(text, "gamma", '|', true), 3);
    EXPECT_EQ(FieldIndexOf(text, "Alph", '|', false), 0);
    EXPECT_EQ(FieldIndexOf(text, "", '|', false), 0);
    EXPECT_EQ(FieldIndexOf("", "a", '|', true), 0);
}

TEST(ZUProcUtilsFields, DeleteFieldRewritesTheOtherFields) {
    struct Case {
        std::string text;
        int32_t n;
        char separator;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a|b|c|d|", 2, '|', "a|c|d|"},
        {"a|b|c|d|", 4, '|', "a|b|c|"},
        {"a|b|c|d|", 5, '|', "a|b|c|d|"},
        {"a|b|c|d|", 0, '|', "a|b|c|d|"},
        {"a&b", 1, '&', "b&"},
        {"a|", 1, '|', ""},
        {"", 1, '|', ""},
        {"a||b|", 2, '|', "a|"},
    };
    for (Case c : cases) {
        DeleteField(c.text, c.n, c.separator);
        EXPECT_EQ(c.text, c.expected) << "n " << c.n;
    }
}

// ---- Conversions -------------------------------------------------------------

TEST(ZUProcUtilsConversions, IsNumericFollowsTheIntegerSyntax) {
    const std::vector<std::string> numeric = {
        "0", "42", "-42", "+42", "  7", "007", "2147483647", "-2147483648", "$1F", "$ff", "x1F", "X1f",
        "0x1F", "0X1F", "-$10", "$FFFFFFFF", "$00000000FF", "0",
    };
    const std::vector<std::string> notNumeric = {
        "", " ", "7 ", "\t7", "1a", "2147483648", "-2147483649", "99999999999", "$", "x", "0x", "-",
        "+", "--1", "+-1", "$100000000", "$G", "1.5", "1,5", "1e3", "$-5", "0x-5", "0xx1", "1 2",
    };
    for (const std::string& s : numeric) EXPECT_TRUE(IsNumeric(s)) << s;
    for (const std::string& s : notNumeric) EXPECT_FALSE(IsNumeric(s)) << s;
}

TEST(ZUProcUtilsConversions, HexadecimalValuesAreRead) {
    int32_t v = 0;
    EXPECT_TRUE(TryStrToIntDef("$FFFFFFFF", v, NoValue));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(TryStrToIntDef("0x80000000", v, NoValue));
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_TRUE(TryStrToIntDef("-x10", v, NoValue));
    EXPECT_EQ(v, -16);
    EXPECT_TRUE(TryStrToIntDef("0", v, NoValue));
    EXPECT_EQ(v, 0);
}

TEST(ZUProcUtilsConversions, TryStrToIntDefReportsTheNoValueMarker) {
    struct Case {
        std::string text;
        int32_t def;
        bool result;
        int32_t value;
    };
    const std::vector<Case> cases = {
        {"abc", NoValue, false, NoValue}, {"abc", 5, true, 5},   {"abc", 0, true, 0},
        {" 42 ", NoValue, true, 42},      {"\t-3\r", 9, true, -3}, {"", NoValue, false, NoValue},
        {"0x10", NoValue, true, 16},      {"1 2", NoValue, false, NoValue},
    };
    for (const Case& c : cases) {
        int32_t value = 12345;
        EXPECT_EQ(TryStrToIntDef(c.text, value, c.def), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ZUProcUtilsConversions, SafeStrToIntSilentGivesTheDefault) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"12a", -1},         {"", -1},      {"   ", -1},   {" 7 ", 7},      {"-15", -15},  {"+5", -1},
        {"0x10", -1},        {"1.5", -1},   {"--5", -1},   {"5-", -1},      {"-", -1},     {"99999999999", -1},
        {"-2147483648", INT32_MIN},         {"2147483647", INT32_MAX},      {"2147483648", -1}, {"-0", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(SafeStrToInt(text, true, -1), value) << text;
}

TEST(ZUProcUtilsConversions, SafeStrToIntNotSilentThrowsOnlyForFailedConversions) {
    // Texts with other characters still give the default.
    EXPECT_EQ(SafeStrToInt("12a", false, 3), 3);
    EXPECT_EQ(SafeStrToInt("", false, 3), 3);
    EXPECT_EQ(SafeStrToInt(" 8 ", false, 3), 8);
    // Blanks only: nothing but "-" and digits is left, and that fails to convert.
    for (const std::string s : {"--5", "5-", "-", "1-2", " ", "\t  "})
        EXPECT_THROW(SafeStrToInt(s, false, 0), std::invalid_argument) << s;
    EXPECT_THROW(SafeStrToInt("2147483648", false, 0), std::out_of_range);
    EXPECT_THROW(SafeStrToInt("-99999999999999999999", false, 0), std::out_of_range);
    try {
        SafeStrToInt(" --5 ", false, 0);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "'--5' is not a valid integer value");
    }
    try {
        SafeStrToInt("   ", false, 0);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
}

TEST(ZUProcUtilsConversions, SmallConversions) {
    bool flag = true;
    TextToBool("0", flag);
    EXPECT_FALSE(flag);
    for (const std::string s : {"1 ", " 1", "true", "", "01"}) {
        flag = true;
        TextToBool(s, flag);
        EXPECT_FALSE(flag) << s;
    }
    TextToBool("1", flag);
    EXPECT_TRUE(flag);

    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-5), "-5");
    EXPECT_EQ(IntToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToString(INT32_MAX), "2147483647");

    const std::vector<std::pair<std::string, int32_t>> numbers = {
        {"abc12def34", 12}, {"-7", 7},   {"none", -1},      {"", -1}, {"007x", 7},
        {"Save 2147483647", INT32_MAX}, {"n99999999999", -1}, {" 0 ", 0},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(ExtractNumber(text), value) << text;
}

TEST(ZUProcUtilsConversions, ClampRaisesTheUpperBoundToTheLowerOne) {
    EXPECT_EQ(Clamp(5, 10, 3), 10);
    EXPECT_EQ(Clamp(5, 1, 3), 3);
    EXPECT_EQ(Clamp(0, 1, 3), 1);
    EXPECT_EQ(Clamp(2, 1, 3), 2);
    EXPECT_DOUBLE_EQ(Clamp(2.5, 0, 1), 1.0);
    EXPECT_DOUBLE_EQ(Clamp(-0.5, 0.0, 1.0), 0.0);
    int32_t v = 50;
    ClampVar(v, 0, 20);
    EXPECT_EQ(v, 20);
    double d = 0.25;
    ClampVar(d, 0.5, 0.0);
    EXPECT_DOUBLE_EQ(d, 0.5);
}

// ---- Text helpers ------------------------------------------------------------

TEST(ZUProcUtilsText, PaddingNeverCuts) {
    EXPECT_EQ(PadRight("ab", 5, '.'), "ab...");
    EXPECT_EQ(PadLeft("ab", 5, '0'), "000ab");
    EXPECT_EQ(PadRight("abcdef", 3, '.'), "abcdef");
    EXPECT_EQ(PadLeft("abcdef", 3, '.'), "abcdef");
    EXPECT_EQ(PadRight("", 2, ' '), "  ");
    EXPECT_EQ(PadRight("ab", 0, '.'), "");
    EXPECT_EQ(PadLeft("ab", -1, '.'), "");
}

TEST(ZUProcUtilsText, Positions) {
    EXPECT_EQ(PosN("aa", "aaaa", 1), 1);
    EXPECT_EQ(PosN("aa", "aaaa", 2), 2);
    EXPECT_EQ(PosN("aa", "aaaa", 3), 3);
    EXPECT_EQ(PosN("aa", "aaaa", 4), 0);
    EXPECT_EQ(PosN("b", "abcb", 2), 4);
    EXPECT_EQ(PosN("b", "abcb", 0), 0);
    EXPECT_EQ(PosN("", "abc", 1), 0);

    EXPECT_EQ(LastCharPos("a/b/c", '/'), 4);
    EXPECT_EQ(LastCharPos("abc", '/'), -1);
    EXPECT_EQ(LastCharPos("", '/'), -1);

    EXPECT_EQ(CharPosFrom("a|b|c", '|', 0), 2);
    EXPECT_EQ(CharPosFrom("a|b|c", '|', 1), 2);
    EXPECT_EQ(CharPosFrom("a|b|c", '|', 2), 4);
    EXPECT_EQ(CharPosFrom("a|b|c", '|', 4), -1);
    EXPECT_EQ(CharPosFrom("a|b|c", '|', 5), -1);
    EXPECT_EQ(CharPosFrom("a|b|c", '|', 99), -1);
    EXPECT_EQ(CharPosFrom("a|b|c", '|', -3), 2);

    EXPECT_EQ(CountChar("a|b||c", '|'), 3);
    EXPECT_EQ(CountChar("", '|'), 0);
}

TEST(ZUProcUtilsText, TextBeforeCutsComments) {
    EXPECT_EQ(TextBefore("key = 5 // note", "//", false, true), "key = 5");
    EXPECT_EQ(TextBefore("key = 5 // note", "//", false, false), "key = 5 ");
    EXPECT_EQ(TextBefore("abcREMxyz", "rem", true, false), "abc");
    EXPECT_EQ(TextBefore("abcREMxyz", "rem", false, false), "abcREMxyz");
    EXPECT_EQ(TextBefore("  plain\t", "//", false, true), "plain");
    EXPECT_EQ(TextBefore("//all", "//", false, false), "");
    EXPECT_EQ(TextBefore("abc", "", false, false), "abc");
}

TEST(ZUProcUtilsText, GetTextBetweenReadsTaggedRecords) {
    const std::string record = "#one#two##four#";
    EXPECT_EQ(GetTextBetween(record, "#", 1), "one");
    EXPECT_EQ(GetTextBetween(record, "#", 2), "two");
    EXPECT_EQ(GetTextBetween(record, "#", 3), "");
    EXPECT_EQ(GetTextBetween(record, "#", 4), "four");
    EXPECT_EQ(GetTextBetween(record, "#", 5), "");
    EXPECT_EQ(GetTextBetween(record, "#", 0), "");
    EXPECT_EQ(GetTextBetween("<>a<>bc<>", "<>", 2), "bc");
    EXPECT_EQ(GetTextBetween("|||", "||", 1), ""); // overlapping occurrences
}

TEST(ZUProcUtilsText, CutTextBetweenTakesBlocksOut) {
    std::string text = "#one#two#";
    std::string block;
    CutTextBetween(text, "#", 1, false, block);
    EXPECT_EQ(block, "one");
    EXPECT_EQ(text, "#two#");
    CutTextBetween(text, "#", 1, false, block);
    EXPECT_EQ(block, "two");
    EXPECT_EQ(text, ""); // "#" alone is left, which becomes empty

    text = "#a##b#";
    CutTextBetween(text, "#", 2, true, block);
    EXPECT_EQ(block, "b");
    EXPECT_EQ(text, "#a#");
    CutTextBetween(text, "#", 1, true, block);
    EXPECT_EQ(block, "a");
    EXPECT_EQ(text, "");

    text = "<>x<>y<>z<>";
    CutTextBetween(text, "<>", 2, false, block);
    EXPECT_EQ(block, "y");
    EXPECT_EQ(text, "<>x<>z<>");

    // No pair: nothing is cut.
    text = "#a";
    block = "stale";
    CutTextBetween(text, "#", 1, false, block);
    EXPECT_EQ(block, "");
    EXPECT_EQ(text, "#a");
    text = "#";
    CutTextBetween(text, "#", 1, true, block);
    EXPECT_EQ(text, "");
}

TEST(ZUProcUtilsText, CharacterEdits) {
    std::string text = "a&b&c";
    ReplaceChar(text, '&', '/');
    EXPECT_EQ(text, "a/b/c");
    EXPECT_EQ(RemoveChar("a|b||c", '|'), "abc");
    EXPECT_EQ(RemoveChar("", '|'), "");
}

TEST(ZUProcUtilsText, ReplaceAllRepeatsUntilNoneIsLeft) {
    struct Case {
        std::string text, searched, replacement, expected;
    };
    const std::vector<Case> cases = {
        {"a|b|c", "|", "\r\n", "a\r\nb\r\nc"},
        {"a\r\nb\r\n", "\r\n", "|", "a|b|"},
        {"x\xA7y", "\xA7", "\r\n", "x\r\ny"},
        {"unit_ON.png", "_ON.png", "", "unit"},
        {"a&b", "&", "_", "a_b"},
        {"aab", "ab", "b", "b"},           // a replacement forms a new occurrence
        {"aaabbb", "ab", "", ""},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"aba", "a", "aa", "aabaa"},       // would never end: one pass instead
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.searched, c.replacement), c.expected) << c.text;
}

// Replacing the first occurrence again and again, literally, must give the
// same text as the one-pass implementation.
TEST(ZUProcUtilsText, ReplaceAllMatchesTheLiteralRepetition) {
    std::mt19937 rng(1234);
    auto randomText = [&rng](size_t maxLength) {
        std::string s(rng() % (maxLength + 1), ' ');
        for (char& c : s) c = "ab"[rng() % 2];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(12);
        std::string searched = randomText(3);
        if (searched.empty()) searched = "a";
        const std::string replacement = randomText(3);
        if (replacement.find(searched) != std::string::npos) continue;
        std::string literal = text;
        bool ended = false;
        for (int steps = 0; steps < 1000; ++steps) {
            const size_t at = literal.find(searched);
            if (at == std::string::npos) {
                ended = true;
                break;
            }
            literal.replace(at, searched.size(), replacement);
        }
        if (!ended) continue; // a rewriting that grows without end
        ASSERT_EQ(ReplaceAll(text, searched, replacement), literal)
            << "\"" << text << "\" \"" << searched << "\" -> \"" << replacement << "\"";
    }
}

TEST(ZUProcUtilsText, ToPlainAsciiFoldsTheTableAndDropsTheRest) {
    const std::vector<std::pair<unsigned char, char>> folds = {
        {0xC2, 'A'}, {0xC4, 'A'}, {0xCA, 'E'}, {0xCB, 'E'}, {0xCE, 'I'}, {0xCF, 'I'}, {0xD4, 'O'},
        {0xD6, 'O'}, {0xDB, 'U'}, {0xDC, 'U'}, {0xE0, 'a'}, {0xE2, 'a'}, {0xE4, 'a'}, {0xE7, 'c'},
        {0xE8, 'e'}, {0xE9, 'e'}, {0xEA, 'e'}, {0xEB, 'e'}, {0xEE, 'i'}, {0xEF, 'i'}, {0xF4, 'o'},
        {0xF6, 'o'}, {0xF9, 'u'}, {0xFB, 'u'}, {0xFC, 'u'},
    };
    std::string all;
    for (int c = 0; c < 256; ++c) all += char(c);
    std::string expected;
    for (int c = 32; c <= 126; ++c) expected += char(c);
    for (const auto& [byte, letter] : folds) expected += letter;
    EXPECT_EQ(ToPlainAscii(all), expected);
    EXPECT_EQ(ToPlainAscii("\xC4rger \xE0 l'\xE9t\xE9"), "Arger a l'ete");
    EXPECT_EQ(ToPlainAscii("\xC0\xC7\xC9\xC8x"), "x");
}

TEST(ZUProcUtilsText, RomanHelpers) {
    EXPECT_EQ(IntToRomanText(1994), "MCMXCIV");
    EXPECT_EQ(RomanTextToInt("xiv"), 14);
    const std::vector<std::pair<std::string, std::string>> leading = {
        {"xiv. Legion", "XIV"}, {"Legion", "L"}, {"IIIrd", "III"}, {"MDC-7", "MDC"}, {"", ""}, {"7th", ""},
    };
    for (const auto& [text, roman] : leading) EXPECT_EQ(LeadingRoman(text), roman) << text;
}

// ---- Lists and debugging -------------------------------------------------------

TEST(ZUProcUtilsLists, ListHelpersAcceptNoList) {
    Lines list = {"a", "b"};
    EXPECT_TRUE(IsListValid(&list));
    EXPECT_TRUE(ClearList(&list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(IsListValid(nullptr));
    EXPECT_FALSE(ClearList(nullptr));

    int object = 7;
    int* ref = &object;
    ClearRef(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(object, 7);
    DebugTrap();
}

// ---- Paths ---------------------------------------------------------------------

TEST(ZUProcUtilsPaths, TrailingSeparators) {
    const std::vector<std::pair<std::string, std::string>> stripped = {
        {"C:\\Game\\\\", "C:\\Game"}, {"a/b//", "a/b"}, {"a/b\\/", "a/b"}, {"a/b", "a/b"}, {"/", ""}, {"", ""},
    };
    for (auto [path, expected] : stripped) {
        StripTrailingBackslash(path);
        EXPECT_EQ(path, expected);
    }
    const std::vector<std::pair<std::string, std::string>> included = {
        {"C:\\Game\\\\", "C:\\Game/"}, {"a/b", "a/b/"}, {"a/b/", "a/b/"}, {"/", "/"}, {"\\\\", "/"}, {"", ""},
    };
    for (auto [path, expected] : included) {
        IncludeTrailingBackslash(path);
        EXPECT_EQ(path, expected);
    }
}

TEST(ZUProcUtilsPaths, NamesAndFolders) {
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"C:\\Game\\Saves\\x.hst", "x"}, {"dir.d/file", "file"}, {"a/b.tar.gz", "b.tar"},
        {"noext", "noext"},              {"dir/", ""},           {"a\\b/c.ini", "c"},
    };
    for (const auto& [path, title] : titles) EXPECT_EQ(ExtractFileTitle(path), title) << path;

    EXPECT_EQ(CutLastExtension("a.b.c"), "a.b");
    EXPECT_EQ(CutLastExtension("abc"), "abc");
    EXPECT_EQ(CutLastExtension(".ini"), "");

    const std::vector<std::pair<std::string, std::string>> folders = {
        {"C:\\Game\\Saves\\x.hst", "\\Saves"},
        {"/home/u/Saves/x.hst", "/Saves"},
        {"C:\\Game/Saves\\x", "/Saves"},
        {"C:\\Game\\\\x", "\\Game"},
        {"C:\\Game\\Saves\\", "\\Saves"},
        {"Saves/", "Saves"},
        {"ab\\x", "ab"},
        {"a\\x", ""},
        {"\\x.hst", ""},
        {"x.hst", ""},
        {"", ""},
    };
    for (const auto& [path, folder] : folders) EXPECT_EQ(GetLastFolder(path), folder) << path;
}
