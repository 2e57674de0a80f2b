/*
 * Fills the list classes with literal values, applies one operation at a time and compares the
 * complete content with an expected literal, so that order and length count as well as the values.
 * Small helpers convert between the lists and standard vectors. Tests that look at warnings use a
 * fixture that sends the logger to a file in a temporary directory and reads it back; the others
 * run as plain tests. Many tests carry one list through several steps, so an expectation rests on
 * the steps before it and their order matters.
 */
#include "LogLines.h"

#include "core/UGlobClasses.h"
#include "core/ZUProcUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TestSupport;

namespace {

using TPairs = std::vector<std::pair<int32_t, int32_t>>;

// Reads through GetValue, so a line that is no integer raises std::invalid_argument here instead
// of becoming an element.
std::vector<int32_t> Values(const TIntList& list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list.Count(); ++i)
        values.push_back(list.GetValue(i));
    return values;
}

// The values go in through AddValue, which fixes the text form of the lines. A test that needs a
// line such as "abc" has to call Add itself.
TIntList IntList(std::initializer_list<int32_t> values) {
    TIntList list;
    for (int32_t v : values)
        list.AddValue(v);
    return list;
}

// Copies the lines as raw text, so separators, blanks and empty lines take part in the comparison.
std::vector<std::string> Lines(const TStringList& list) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.Get(i));
    return lines;
}

// A pair is rebuilt by reading Keys and Values at the same index, which needs both lists to have
// the same length.
TPairs Pairs(const TDoubleList& list) {
    TPairs pairs;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        pairs.emplace_back(list.Keys.GetValue(i), list.Values.GetValue(i));
    return pairs;
}

// Equal keys are not merged: {7, 1}, {8, 2}, {7, 3} gives three pairs in that order, which the
// tests on duplicate keys rely on.
TDoubleList DoubleList(const TPairs& pairs) {
    TDoubleList list;
    for (const auto& [k, v] : pairs)
        list.Add(k, v);
    return list;
}

std::vector<std::pair<int32_t, std::string>> MixedPairs(const TMixedDoubleList& list) {
    std::vector<std::pair<int32_t, std::string>> pairs;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        pairs.emplace_back(list.Keys.GetValue(i), list.Texts.Get(i));
    return pairs;
}

// GoogleTest builds a new fixture object for each test, so a test starts with its own directory
// and log file and can compare the whole log, not just search in it.
class ListLogTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    // Runs before the member Dir is destroyed, so the logger leaves main.txt while the directory
    // object still exists.
    void TearDown() override { ResetLogger(); }
    // Reads the file anew at each call and so gives what was logged up to that moment. A test that
    // redirects the logger has to read its own file instead.
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    TTempDir Dir;
};

} // namespace

// ---- String list -------------------------------------------------------------------

TEST(StringList, IndexOfFoldsAsciiCaseUnlessCaseSensitive) {
    TStringList list;
    list.Add("Alpha");
    list.Add("\xC9t\xE9");
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("\xC9T\xC9"), -1); // only ASCII letters are folded
    // The middle letter alone differs in case, and it is ASCII, so the line matches. In the lookup
    // above, the last byte is 0xC9 against 0xE9, which folding leaves unequal.
    EXPECT_EQ(list.IndexOf("\xC9T\xE9"), 1);
    // The flag acts on lookups from now on; the lines already stored need no refilling.
    list.CaseSensitive = true;
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf("Alpha"), 0);
    TStrObject payload;
    list.PutObject(1, &payload);
    list.Insert(0, "first");
    EXPECT_EQ(list.GetObject(2), &payload);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"first", "Alpha", "\xC9t\xE9"}));
    // With three lines the valid indices are 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(list.Get(3), EListError);
    EXPECT_THROW(list.Insert(5, "x"), EListError);
}

// ---- TIntList ------------------------------------------------------------------------

TEST_F(ListLogTest, IntListTextFormRoundTrips) {
    TIntList list = IntList({5, -3, 0});
    // The separator follows each value, the last one included, so three values give three bars.
    EXPECT_EQ(list.ToFieldText(), "5|-3|0|");
    EXPECT_EQ(list.ToText(','), "5,-3,0,");
    TIntList back;
    // The 99 proves that clearFirst drops the older content; on an empty list the comparison would
    // hold with or without clearing.
    back.AddValue(99);
    back.ReadFrmStr(list.ToFieldText(), true);
    EXPECT_EQ(Values(back), (std::vector<int32_t>{5, -3, 0}));
    // Without clearFirst the values are appended.
    back.ReadFrmStr("8|", false);
    EXPECT_EQ(Values(back), (std::vector<int32_t>{5, -3, 0, 8}));
    // The empty text changes nothing unless the list is to be cleared.
    EXPECT_EQ(TIntList().ToFieldText(), "");
    back.ReadFrmStr("", false);
    EXPECT_EQ(back.Count(), 4);
    back.ReadFrmStr("", true);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_TRUE(Log().empty());
}

// Values read before a stop stay in the list. For "1|2147483648|3" the 1 is stored, the second
// field exceeds INT32_MAX and logs a warning, and the 3 is not read.
TEST_F(ListLogTest, IntListReadFrmStrOnMalformedTexts) {
    const struct {
        std::string Text;
        std::vector<int32_t> Expected;
        bool Warned;
    } cases[] = {
        {"7|x|9", {7, 0, 9}, false},      // a field that is no number at all reads as 0
        {"|1||2", {1, 2}, false},         // leading and doubled separators are skipped
        {" 4 |-0|12a", {4, 0, 0}, false}, // blanks around a number are trimmed
        {"7|--|9", {7}, true},            // looks numeric but is not: reading stops
        {"7|1-2|9", {7}, true},
        {"7|-|9", {7}, true},
        {"7|   |9", {7}, true},        // blanks only
        {"1|2147483648|3", {1}, true}, // outside 32 bits
        {"-2147483648|2147483647", {INT32_MIN, INT32_MAX}, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A log file per case keeps the warning of one text out of the comparison for the next.
        const std::string log = Dir.File("case" + std::to_string(index++) + ".txt");
        ResetLogger(log);
        TIntList list;
        list.ReadFrmStr(c.Text, true);
        EXPECT_EQ(Values(list), c.Expected) << c.Text;
        // The warning quotes the whole text that was passed in, not the field that failed.
        const std::vector<std::string> expectedLog =
            c.Warned ? std::vector<std::string>{LogLines::Expected(
                           1, {"TIntList.ReadFrmStr", "Unable to convert", c.Text, "in a numeric"})}
                     : std::vector<std::string>{};
        EXPECT_EQ(LogLines::Bodies(log), expectedLog) << c.Text;
    }
}

// The result is compared as text because the values alone would not show a kept "007" or "-0". The
// field "+6" comes back as 0: a plus sign is not accepted, and this raises no warning.
TEST_F(ListLogTest, IntListReadFrmStrKeepsEachValueAsAddValueWritesIt) {
    // Fields written otherwise than AddValue writes them come back in its form.
    const struct {
        std::string Text, Lines;
    } cases[] = {
        {"12|-3|0|987654321|-987654321|", "12|-3|0|987654321|-987654321|"},
        {"007|-0|-01|00|", "7|0|-1|0|"},
        {" 4|5 |+6|1234567890|-2147483648|", "4|5|0|1234567890|-2147483648|"},
    };
    for (const auto& c : cases) {
        TIntList list;
        list.ReadFrmStr(c.Text, true);
        EXPECT_EQ(list.ToFieldText(), c.Lines) << c.Text;
    }
    EXPECT_TRUE(Log().empty());
}

// Fields are counted with the empty ones, but the zero for an empty field comes last: "1||2|" has
// three fields and gives 1, 2, 0. Unlike ReadFrmStr, a field "--" gives 0, logs nothing and does
// not end the reading, so the 6 after it is kept.
TEST_F(ListLogTest, IntListSetFromTextCountsEmptyFields) {
    const struct {
        std::string Text;
        std::vector<int32_t> Expected;
    } cases[] = {{"1||2|", {1, 2, 0}}, {"", {}},   {"a|3", {0, 3}},
                 {"4", {4}},           {"|", {0}}, {"5|--|6|", {5, 0, 6}}};
    for (const auto& c : cases) {
        // The 77 has to disappear in each case, the empty text included.
        TIntList list = IntList({77});
        list.SetFromText(c.Text);
        EXPECT_EQ(Values(list), c.Expected) << c.Text;
    }
    EXPECT_TRUE(Log().empty());
}

TEST(IntList, FindAndRemoveValues) {
    TIntList list = IntList({1, 3, 5, 4});
    EXPECT_FALSE(list.Contains(4, true)); // the ascending scan gives up at 5
    // Without the ascending assumption the scan goes past 5 and finds the 4 at index 3.
    EXPECT_TRUE(list.Contains(4, false));
    EXPECT_TRUE(list.Contains(3, true));
    EXPECT_FALSE(list.Contains(2, false));
    // IndexOf takes a text and gives the line index, here 2 for the line "5"; it does not treat
    // its argument as a position.
    EXPECT_EQ(list.IndexOf("5"), 2);
    EXPECT_TRUE(list.RemoveValue(5));
    EXPECT_FALSE(list.RemoveValue(5));
    EXPECT_EQ(list.ToFieldText(), "1|3|4|");
    list.SetValue(0, -8);
    EXPECT_EQ(list.Get(0), "-8");
    EXPECT_THROW(list.GetValue(3), EListError);
    EXPECT_THROW(list.SetValue(-1, 0), EListError);
    list.Add("abc"); // lines may be filled as texts; reading such a line as a value fails
    EXPECT_THROW(list.GetValue(3), std::invalid_argument);
}

// As texts the lines would sort as -1, 10, 100, 9; the expected order needs a comparison of the
// numbers.
TEST(IntList, SortsAreNumeric) {
    TIntList list = IntList({10, 9, -1, 100});
    list.SortValues(false);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{-1, 9, 10, 100}));
    list.SortValues(true);
    EXPECT_EQ(Values(list), (std::vector<int32_t>{100, 10, 9, -1}));

    // The pairs start as (3,0), (1,9), (2,5), (1,4). The list that is not sorted by breaks ties in
    // the same direction: ascending by key puts (1,4) before (1,9), although (1,9) came first, and
    // descending puts (1,9) before (1,4).
    const struct {
        bool Descending, ByOther;
        std::vector<int32_t> Keys, Others;
    } cases[] = {
        {false, false, {1, 1, 2, 3}, {4, 9, 5, 0}},
        {true, false, {3, 2, 1, 1}, {0, 5, 9, 4}},
        {false, true, {3, 1, 2, 1}, {0, 4, 5, 9}},
        {true, true, {1, 2, 1, 3}, {9, 5, 4, 0}},
    };
    for (const auto& c : cases) {
        // Both lists are sorted in place, so each case needs freshly built ones.
        TIntList keys = IntList({3, 1, 2, 1});
        TIntList others = IntList({0, 9, 5, 4});
        keys.SortPaired(others, c.Descending, c.ByOther);
        EXPECT_EQ(Values(keys), c.Keys) << c.Descending << c.ByOther;
        EXPECT_EQ(Values(others), c.Others) << c.Descending << c.ByOther;
    }
    // Lists of unequal length cannot be paired; both stay as they were and nothing is raised.
    TIntList keys = IntList({2, 1});
    TIntList others = IntList({1});
    keys.SortPaired(others, false, false);
    EXPECT_EQ(Values(keys), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Values(others), (std::vector<int32_t>{1}));
}

TEST(IntList, ScaleToMax) {
    // Each value becomes value * 100 / largest, with the fraction cut: 1, 2, 3 give 33, 66, 100.
    // The largest is taken with its sign, so -2, -4 are divided by -2 and give 100, 200. Where the
    // largest is 0 the list stays unchanged, which avoids a division by zero.
    const struct {
        std::vector<int32_t> Before, After;
    } cases[] = {{{0, 0}, {0, 0}},           {{2, 4}, {50, 100}},   {{1, 2, 3}, {33, 66, 100}},
                 {{-2, -4}, {100, 200}},     {{-3, 6}, {-50, 100}}, {{}, {}},
                 {{2000000000, 1}, {100, 0}}}; // the product does not overflow
    for (const auto& c : cases) {
        TIntList list;
        for (int32_t v : c.Before)
            list.AddValue(v);
        list.ScaleToMax(100);
        EXPECT_EQ(Values(list), c.After);
    }
}

TEST(IntList, CopyFromReplacesTheContent) {
    TIntList source = IntList({4, 5});
    TIntList target = IntList({9});
    target.CopyFrom(source);
    EXPECT_EQ(Values(target), (std::vector<int32_t>{4, 5}));
    // Copying a list onto itself has to keep the lines; clearing the target before reading the
    // source would lose them.
    target.CopyFrom(target);
    EXPECT_EQ(Values(target), (std::vector<int32_t>{4, 5}));
}

// Contains keeps the lines' values once asked twice of unchanged lines: after
// every kind of edit its answers (a raised error included) stay those of a
// scan of the lines as they are.
TEST(IntList, ContainsFollowsEveryEdit) {
    // The scan's answer: 1 found, 0 not found, -1 raised.
    const auto scan = [](const TIntList& list, int32_t value, bool sorted) {
        // This reference scan asks GetValue afresh for each line and keeps nothing between calls.
        // A text line raises only when it is reached, so an answer found before it still counts.
        try {
            for (int32_t i = 0; i < list.Count(); ++i) {
                const int32_t v = list.GetValue(i);
                if (v == value) return 1;
                if (sorted && v > value) return 0;
            }
            return 0;
        } catch (const std::invalid_argument&) {
            return -1;
        }
    };
    // Maps the result of Contains and its exception to the same three codes, so that an error can
    // be compared like an answer.
    const auto asked = [](const TIntList& list, int32_t value, bool sorted) {
        try {
            return list.Contains(value, sorted) ? 1 : 0;
        } catch (const std::invalid_argument&) {
            return -1;
        }
    };
    const TIntList other = IntList({7, 2, 9});
    // The edits act one after the other on a single list, so an entry may depend on those before
    // it. "Put over the text" finds the "x" at Count() - 2 because exactly one value was added
    // after it, and it makes the list purely numeric again.
    const struct {
        const char* Name;
        std::function<void(TIntList&)> Edit;
    } edits[] = {
        {"AddValue", [](TIntList& l) { l.AddValue(4); }},
        {"Add", [](TIntList& l) { l.Add("6"); }},
        {"Insert", [](TIntList& l) { l.Insert(0, "-2"); }},
        {"Put", [](TIntList& l) { l.Put(1, "11"); }},
        {"SetValue", [](TIntList& l) { l.SetValue(0, 3); }},
        {"Delete", [](TIntList& l) { l.Delete(0); }},
        {"RemoveValue", [](TIntList& l) { l.RemoveValue(4); }},
        {"SortValues", [](TIntList& l) { l.SortValues(false); }},
        {"Add a text", [](TIntList& l) { l.Add("x"); }},
        {"AddValue after the text", [](TIntList& l) { l.AddValue(8); }},
        {"Put over the text", [](TIntList& l) { l.Put(l.Count() - 2, "1"); }},
        {"ReadFrmStr", [](TIntList& l) { l.ReadFrmStr("5|0|", false); }},
        {"ScaleToMax", [](TIntList& l) { l.ScaleToMax(10); }},
        {"Clear", [](TIntList& l) { l.Clear(); }},
        {"CopyFrom", [&](TIntList& l) { l.CopyFrom(other); }},
        {"SortPaired", [](TIntList& l) {
             // Three keys match the three lines left by CopyFrom; with another length SortPaired
             // would change nothing and the entry would test no edit. Here 7, 2, 9 becomes 9, 2,
             // 7.
             TIntList keys = IntList({1, 2, 3});
             l.SortPaired(keys, true, true);
         }},
        {"assignment", [](TIntList& l) { l = IntList({10, -1}); }},
        {"assignment as a string list", [](TIntList& l) {
             TStringList texts;
             texts.Add("12");
             texts.Add("y");
             // The cast selects the assignment of the base class, so the lines change without
             // passing through TIntList's own assignment. The kept values must still be given up.
             static_cast<TStringList&>(l) = texts;
         }},
        {"SetFromText", [](TIntList& l) { l.SetFromText("3||1"); }},
    };
    TIntList list = IntList({5, 1});
    for (const auto& e : edits) {
        e.Edit(list);
        const TIntList copy = list; // a copy keeps nothing of the list's index
        // Repeated rounds cover both the answers from a scan and those from kept values. The range
        // -3 to 13 reaches one step beyond the smallest and largest values the edits produce, -2
        // and 12.
        for (int32_t round = 0; round < 3; ++round)
            for (const bool sorted : {false, true})
                for (int32_t v = -3; v <= 13; ++v) {
                    EXPECT_EQ(asked(list, v, sorted), scan(list, v, sorted)) << e.Name << " " << v << " " << sorted;
                    // The copy is compared with a scan of the list it was taken from, so it must
                    // hold equal lines as well as answer correctly.
                    EXPECT_EQ(asked(copy, v, sorted), scan(list, v, sorted)) << e.Name << " " << v << " " << sorted;
                }
    }
}

namespace {

// A list's only line reads as the integer reader reads it, or raises where
// that reader refuses it.
void ExpectReadAsTheIntegerReaderReadsIt(const std::string& text) {
    TIntList list;
    list.Add(text);
    int32_t expected = 0;
    // The reader's return value decides whether a number or an exception is expected; the value is
    // compared only after a successful conversion.
    if (ZUProcUtils::TryStrToIntDef(text, expected, ZUProcUtils::NoValue))
        EXPECT_EQ(list.GetValue(0), expected) << '"' << text << '"';
    else
        EXPECT_THROW(list.GetValue(0), std::invalid_argument) << '"' << text << '"';
}

} // namespace

// GetValue reads the lines AddValue writes on its own: every line gives the
// value (or the error) of the full integer reader.
TEST(IntList, GetValueAgreesWithTheIntegerReader) {
    // No results are written down, since agreement is what counts. The texts stand on both sides
    // of the 32-bit limits and include forms a digits-only path must hand over, such as "$1F" and
    // "0x10".
    const char* texts[] = {"0",          "7",           "-0",          "007",       "-12",    "123456789",
                           "-123456789", "1234567890",  "2147483647",  "2147483648", "-2147483648",
                           "-2147483649", "9999999999", "",            "-",         "--1",    "+5",
                           " 5",         "5 ",          "$1F",         "0x10",      "-x10",   "12a",
                           "1-2",        "x"};
    for (const char* text : texts) {
        ExpectReadAsTheIntegerReaderReadsIt(text);
    }
}

// Lines of up to eight bytes are read as one word: every length, with or
// without "-", and with a byte that is no digit at any place (the bytes next
// to the digits, ones with a digit's low bits and the top bit, a NUL, a
// blank, a sign) read as the integer reader reads them, or raise as it does.
TEST(IntList, GetValueOfAShortLineAgreesWithTheIntegerReaderAtEveryLengthAndPlace) {
    std::vector<std::string> texts;
    // The length is passed because the bytes include a NUL, at which a constructor taking only the
    // literal would stop.
    const std::string others("/:\xB0\xB9\x80\0 -+x", 10);
    for (size_t digits = 0; digits <= 10; ++digits)
        for (const char* sign : {"", "-"}) {
            // Zero digits give the empty text and a lone "-"; three digits with a sign give
            // "-908". All ten digits make 9081726354, which does not fit 32 bits, so the refusal
            // is covered too.
            const std::string plain = sign + std::string("9081726354").substr(0, digits);
            texts.push_back(plain);
            // The replacement also strikes place 0, so the sign itself is overwritten in the
            // signed texts.
            for (size_t at = 0; at < plain.size(); ++at)
                for (const char other : others) {
                    std::string text = plain;
                    text[at] = other;
                    texts.push_back(text);
                }
        }
    for (const std::string& text : texts) {
        ExpectReadAsTheIntegerReaderReadsIt(text);
    }
}

// ---- TIntegerList and TIntListArray -----------------------------------------------------

TEST_F(ListLogTest, IntegerList) {
    TIntegerList list;
    list.NoDuplicates = true;
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(6), 1);
    // A successful Add returns the index of the new item. A refused one returns the count, here 2,
    // which is no valid index, so a caller can tell the two apart.
    EXPECT_EQ(list.Add(5), 2); // refused: the count comes back
    EXPECT_EQ(list.Items, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(list.ToText(';'), "5;6;");
    EXPECT_EQ(list.Last(), 6);

    TIntegerList other;
    other.Unserialize(";6;;7;5", true, ';');
    EXPECT_EQ(other.Items, (std::vector<int32_t>{6, 7, 5}));
    // AddList obeys NoDuplicates item by item: 6 and 5 are refused, and 7 is appended.
    list.AddList(other);
    EXPECT_EQ(list.Items, (std::vector<int32_t>{5, 6, 7}));
    list.NoDuplicates = false;
    // The list is its own source, so the items appended on the way must not be read again: three
    // items become six and the call ends.
    list.AddList(list);
    EXPECT_EQ(list.Items, (std::vector<int32_t>{5, 6, 7, 5, 6, 7}));
    list.Assign(other);
    EXPECT_EQ(list.Items, (std::vector<int32_t>{6, 7, 5}));

    // The old items stay because the second argument is false. "x" reads as 0, while "--" logs a
    // warning and ends the reading, so the 3 is not added.
    other.Unserialize("1,x,2,--,3", false, ',');
    EXPECT_EQ(other.Items, (std::vector<int32_t>{6, 7, 5, 1, 0, 2}));
    EXPECT_EQ(Log(),
              std::vector<std::string>{LogLines::Expected(
                  1, {"TIntegerList.Unserialize", "Unable to convert", "1,x,2,--,3", "in a numeric"})});

    list.Delete(0);
    EXPECT_EQ(list.Items, (std::vector<int32_t>{7, 5}));
    EXPECT_EQ(list.IndexOf(5), 1);
    EXPECT_EQ(list.IndexOf(6), -1);
    list.Clear();
    EXPECT_THROW(list.Last(), EListError);
    EXPECT_THROW(list.Get(0), EListError);
    EXPECT_THROW(list.Put(0, 1), EListError);
    EXPECT_THROW(list.Delete(0), EListError);
}

TEST(IntListArray, OutOfRangeIsIgnoredOrNoValue) {
    // Writes outside the lists 0 to 2 are dropped silently, and reads outside a list or the array
    // give NoValue. A caller thus gets no exception, unlike with TIntList.
    TIntListArray array(3);
    array.AddValue(1, 40);
    array.AddValue(1, 41);
    array.AddValue(3, 99);
    array.AddValue(-1, 99);
    EXPECT_EQ(array.GetValue(1, 1), 41);
    EXPECT_EQ(array.GetValue(1, 2), ZUProcUtils::NoValue);
    EXPECT_EQ(array.GetValue(0, 0), ZUProcUtils::NoValue);
    EXPECT_EQ(array.GetValue(3, 0), ZUProcUtils::NoValue);
    EXPECT_EQ(array.GetValue(-1, 0), ZUProcUtils::NoValue);
    // ClearAll empties the inner lists but keeps the lists themselves, so the count stays 3.
    array.ClearAll();
    EXPECT_EQ(array.Lists[1].Count(), 0);
    EXPECT_EQ(array.Count(), 3);
}

// ---- TDoubleList -----------------------------------------------------------------------

TEST_F(ListLogTest, DoubleListTextForm) {
    EXPECT_EQ(TDoubleList().Serialize(), "NULL");
    TDoubleList list = DoubleList({{3, 10}, {-1, 0}});
    EXPECT_EQ(list.Serialize(), "3|10|-1|0|");
    TDoubleList back = DoubleList({{8, 8}});
    back.UnSerialize(list.Serialize(), true);
    EXPECT_EQ(Pairs(back), (TPairs{{3, 10}, {-1, 0}}));
    // These texts mean "no pairs" and cause no warning, with or without blanks around them. The
    // first pass alone starts with pairs to clear; the later ones show that no pair is added.
    for (const char* empty : {"NULL", "0", "-1", "", "   ", " NULL "}) {
        back.UnSerialize(empty, true);
        EXPECT_EQ(back.GetCount(), 0) << empty;
    }
    back.UnSerialize("1|2|3|4", false); // no final bar
    EXPECT_EQ(Pairs(back), (TPairs{{1, 2}, {3, 4}}));
    EXPECT_TRUE(Log().empty());
}

// The second argument decides how strict the reading is as well as whether the list is cleared.
// With true, an unpaired text leaves nothing and "x" stops the reading, each with a log line. With
// false, INT32_MIN takes the place of what is missing or unreadable and nothing is logged.
TEST_F(ListLogTest, DoubleListMalformedTexts) {
    TDoubleList list;
    list.UnSerialize("1|2|3", true);
    EXPECT_EQ(list.GetCount(), 0);
    list.UnSerialize("1|2|3", false);
    EXPECT_EQ(Pairs(list), (TPairs{{1, 2}, {3, INT32_MIN}}));
    list.UnSerialize("1|2|x|4|", true);
    EXPECT_EQ(Pairs(list), (TPairs{{1, 2}}));
    list.UnSerialize("1|2|x|4|", false);
    EXPECT_EQ(Pairs(list), (TPairs{{1, 2}, {INT32_MIN, 4}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         LogLines::Expected(2, {"TDoubleList.UnSerialize", "lists are not paired, Keys count",
                                                "0", "Values count", "0"}),
                         LogLines::Expected(2, {"TDoubleList.UnSerialize", "Invalid string", "1|2|x|4|"})}));
}

TEST_F(ListLogTest, DoubleListAddEltFromString) {
    TDoubleList list;
    list.AddEltFromString("4|7", true, "UD: 12 Foot");
    // Without a bar there is no pair, so this text is logged and not added. The next one has a bar
    // and an empty second half, and is kept as 5 with INT32_MIN.
    list.AddEltFromString("5", true, "UD: 12 Foot");
    list.AddEltFromString("5|", false, "");
    EXPECT_EQ(Pairs(list), (TPairs{{4, 7}, {5, INT32_MIN}}));
    EXPECT_EQ(Log(), std::vector<std::string>{LogLines::Expected(
                         2, {"TDoubleList.AddEltFromString", "Invalid string", "5", "UD: 12 Foot"})});
    // A list filled unevenly from outside is reported after the append.
    list.Keys.AddValue(9);
    list.AddEltFromString("6|1", true, "ctx");
    EXPECT_EQ(Log().back(),
              LogLines::Expected(2, {"TDoubleList.AddEltFromString", "lists are not paired, Keys count", "4",
                                     "Values count", "3", "6|1", "ctx"}));
}

TEST(DoubleList, LookupsActOnTheFirstPairWithTheKey) {
    TDoubleList list = DoubleList({{7, 1}, {8, 2}, {7, 3}});
    EXPECT_EQ(list.GetValue(7), 1);
    // A missing key gives 0, the same as a stored 0; HasKey or the result of TryGetValue tells
    // them apart.
    EXPECT_EQ(list.GetValue(9), 0);
    EXPECT_EQ(list.IndexOfKey(8), 1);
    EXPECT_TRUE(list.HasKey(7));
    EXPECT_FALSE(list.HasKey(70));
    int32_t value = 0;
    EXPECT_FALSE(list.TryGetValue(9, value, -4));
    EXPECT_EQ(value, -4);
    EXPECT_TRUE(list.TryGetValue(8, value, -4));
    EXPECT_EQ(value, 2);
    list.IncValue(7, 10);
    // IncValue does not create a pair for a missing key, so 9 is absent afterwards; UpdateValue is
    // the call that can add one.
    list.IncValue(9, 10);
    EXPECT_EQ(Pairs(list), (TPairs{{7, 11}, {8, 2}, {7, 3}}));
    // Indices outside the list are ignored here, and so is DeleteLast on an empty list, where
    // TIntegerList would raise on Delete.
    list.Delete(5);
    list.Delete(-1);
    list.Delete(1);
    EXPECT_EQ(Pairs(list), (TPairs{{7, 11}, {7, 3}}));
    list.DeleteLast();
    list.DeleteLast();
    list.DeleteLast();
    EXPECT_EQ(list.GetCount(), 0);
}

// The key is 5 throughout. Accumulating turns 2 and -3 into -1, which is below one, so the pair
// goes if RemoveBelowOne is set and stays as -1 otherwise. The same flag keeps a missing key from
// being added with -3. With two pairs of key 5, the first alone changes.
TEST(DoubleList, UpdateValue) {
    const struct {
        TPairs Before;
        int32_t Value;
        bool Accumulate, RemoveBelowOne;
        TPairs After;
    } cases[] = {
        {{{5, 2}}, -3, true, true, {}},
        {{{5, 2}}, -3, true, false, {{5, -1}}},
        {{{5, 2}}, 4, true, true, {{5, 6}}},
        {{{1, 1}}, -3, true, true, {{1, 1}}},
        {{{1, 1}}, -3, true, false, {{1, 1}, {5, -3}}},
        {{{5, 2}}, 0, false, true, {}},
        {{{5, 2}}, 0, false, false, {{5, 0}}},
        {{{5, 2}}, 9, false, true, {{5, 9}}},
        {{{5, 2}, {5, 7}}, 1, true, false, {{5, 3}, {5, 7}}},
        {{}, 1, false, true, {{5, 1}}},
    };
    for (const auto& c : cases) {
        TDoubleList list = DoubleList(c.Before);
        list.UpdateValue(5, c.Value, c.Accumulate, c.RemoveBelowOne);
        EXPECT_EQ(Pairs(list), c.After) << c.Value << " " << c.Accumulate << " " << c.RemoveBelowOne;
    }
}

TEST(DoubleList, SortAndAssign) {
    TDoubleList list = DoubleList({{3, 1}, {1, 5}, {2, 5}});
    list.Sort(false, false);
    EXPECT_EQ(Pairs(list), (TPairs{{1, 5}, {2, 5}, {3, 1}}));
    // Equal values are ordered by key in the same direction, so (2,5) comes before (1,5) in this
    // descending sort.
    list.Sort(true, true);
    EXPECT_EQ(Pairs(list), (TPairs{{2, 5}, {1, 5}, {3, 1}}));

    TDoubleList copy = DoubleList({{9, 9}});
    copy.Assign(list, false);
    EXPECT_EQ(Pairs(copy), (TPairs{{9, 9}, {2, 5}, {1, 5}, {3, 1}}));
    copy.Assign(list, true);
    EXPECT_EQ(Pairs(copy), Pairs(list));
    // Assigning a list to itself with clearing must not empty it before it is read.
    copy.Assign(copy, true);
    EXPECT_EQ(Pairs(copy), Pairs(list));
}

// ---- TMixedDoubleList ----------------------------------------------------------------

TEST_F(ListLogTest, MixedDoubleListTextForm) {
    TMixedDoubleList list;
    // An empty list gives an empty text here, where TDoubleList writes "NULL"; both texts are read
    // back as no pairs.
    EXPECT_EQ(list.Serialize(false), "");
    list.Add(4, "a&b");
    list.Add(-2, "Old Guard");
    EXPECT_EQ(list.Serialize(false), "4|a&b|-2|Old Guard|");
    EXPECT_EQ(list.Serialize(true), "4|a/b|-2|Old Guard|");
    EXPECT_EQ(list.Texts.Get(0), "a/b"); // the list keeps the replaced text

    TMixedDoubleList back;
    back.UnSerialize(list.Serialize(false), true);
    EXPECT_EQ(MixedPairs(back), MixedPairs(list));
    back.UnSerialize("", true);
    EXPECT_EQ(back.GetCount(), 0);
    back.UnSerialize("NULL", true);
    EXPECT_EQ(back.GetCount(), 0);
    back.UnSerialize("1|x|2", false);
    EXPECT_EQ(MixedPairs(back), (std::vector<std::pair<int32_t, std::string>>{{1, "x"}, {2, ""}}));
    // The log is checked before the malformed texts, so the later comparison holds their two
    // messages and nothing else.
    EXPECT_TRUE(Log().empty());

    back.UnSerialize("1|x|2", true);
    EXPECT_EQ(back.GetCount(), 0);
    // "y" stands where a key is due, so reading stops and the pair (1, "x") stays. The index 3 in
    // the message counts fields from 1.
    back.UnSerialize("1|x|y|z|", true);
    EXPECT_EQ(MixedPairs(back), (std::vector<std::pair<int32_t, std::string>>{{1, "x"}}));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  LogLines::Expected(2, {"TMixedDoubleList.UnSerialize", "lists are not paired, Keys count",
                                         "0", "Values count", "0"}),
                  LogLines::Expected(2, {"TMixedDoubleList.UnSerialize", "Invalid string", "This value", "y",
                                         "should be a string but is not", "Index of this value", "3",
                                         "In string: ", "1|x|y|z|"})}));
}

TEST(MixedDoubleList, IntegerTextsAndLookups) {
    TMixedDoubleList list;
    list.Add(1, "12");
    list.Add(2, "abc");
    list.Add(3, "Mixed");
    EXPECT_EQ(list.GetIntValue(0), 12);
    EXPECT_EQ(list.GetIntValue(1), 0);
    // An index past the end reads as 0 and, in AddToIntValue, changes nothing, but a negative one
    // raises in both calls.
    EXPECT_EQ(list.GetIntValue(3), 0);
    EXPECT_THROW(list.GetIntValue(-1), EListError);
    list.AddToIntValue(0, -20);
    // A text that is no number counts as 0, so adding 5 to "abc" stores "5" and the old text is
    // lost.
    list.AddToIntValue(1, 5);
    list.AddToIntValue(7, 5);
    EXPECT_EQ(list.Texts.Get(0), "-8");
    EXPECT_EQ(list.Texts.Get(1), "5");
    EXPECT_THROW(list.AddToIntValue(-1, 1), EListError);

    EXPECT_TRUE(list.HasKey(3));
    EXPECT_FALSE(list.HasKey(4));
    EXPECT_EQ(list.IndexOfText("MIXED", false), 2);
    EXPECT_EQ(list.IndexOfText("MIXED", true), -1);
    EXPECT_TRUE(list.Texts.CaseSensitive);
    list.Delete(3);
    list.Delete(0);
    EXPECT_EQ(list.Serialize(false), "2|5|3|Mixed|");
}

// ---- TZULStringList -------------------------------------------------------------------

TEST(ZULStringList, LookupsByKey) {
    TZULStringList list;
    list.Add("k|4|9|");
    list.Add("m|1|");
    // The position counts the values after the key, from 0, so position 1 of "k|4|9|" is 9.
    EXPECT_EQ(list.GetIntValue("k", 1, -5), 9);
    EXPECT_EQ(list.GetIntValue("k", 2, -5), 0); // missing field: 0, not the default
    EXPECT_EQ(list.GetIntValue("z", 0, -5), -5);
    EXPECT_EQ(list.GetIntValue("K", 0, -5), -5); // keys are case-sensitive
    EXPECT_EQ(list.GetStrValue("k", 0, "d"), "4");
    EXPECT_EQ(list.GetStrValue("k", 5, "d"), "");
    EXPECT_EQ(list.GetStrValue("z", 0, "d"), "d");
    EXPECT_EQ(list.GetStrValues("k"), "4|9");
    EXPECT_EQ(list.GetStrValues("m"), "1");
    EXPECT_EQ(list.GetStrValues("z"), "");
    // GetValuesByIndex keeps the final bar that GetStrValues drops. It also raises for a bad
    // index, where GetKeyFromIndex gives an empty text.
    EXPECT_EQ(list.GetValuesByIndex(0), "4|9|");
    EXPECT_THROW(list.GetValuesByIndex(2), EListError);
    EXPECT_EQ(list.GetKeyFromIndex(1), "m");
    EXPECT_EQ(list.GetKeyFromIndex(2), "");
    EXPECT_EQ(list.GetIndexOfKey("m"), 1);
    EXPECT_EQ(list.GetIndexOfKey("x"), -1);
}

TEST(ZULStringList, AddIntValues) {
    TZULStringList list;
    list.Add("k|4|9|");
    list.Add("m|1|");
    // The sums are 4 + 1 and 9 + 1. The changed line goes to the end of the list, so an index
    // taken before the call may be stale.
    list.AddIntValues("k", {1, 1}, false);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"m|1|", "k|5|10|"}));
    list.AddIntValues("m", {2, 3}, false); // a missing old value counts 0
    list.AddIntValues("k", {1}, false);    // old values beyond the given ones are dropped
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"m|3|3|", "k|6|"}));
    // The sums are 6 - 6 and 0 + 0; with the last argument set, a line left with nothing but zeros
    // is removed.
    list.AddIntValues("k", {-6, 0}, true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"m|3|3|"}));
    list.AddIntValues("z", {0}, true); // a new key is appended whatever its value
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"m|3|3|", "z|0|"}));
}

TEST(ZULStringList, TextForm) {
    TZULStringList list;
    EXPECT_EQ(list.Serialize(), "");
    list.Add("a|1|2|");
    list.Add("b|5|");
    EXPECT_EQ(list.Serialize(), "a|1|2|&b|5|&");

    TZULStringList back;
    back.Add("old");
    back.Unserialize("a|1|2|&b|5|&");
    EXPECT_EQ(Lines(back), Lines(list));
    // Three fields are counted, and the empty one comes last instead of between the two lines.
    back.Unserialize("a|1|&&b|2|&");
    EXPECT_EQ(Lines(back), (std::vector<std::string>{"a|1|", "b|2|", ""}));
    // A text without "&" holds no complete line: the old content goes and nothing replaces it.
    back.Unserialize("x");
    EXPECT_EQ(back.Count(), 0);
    back.Add("old");
    back.Unserialize("");
    EXPECT_EQ(back.Count(), 0);
}

TEST(ZULStringList, AddVariants) {
    TZULStringList list;
    list.AddVariants({"x", 5, -2});
    EXPECT_EQ(list.Get(0), "  x  5  -2");
}

TEST(ParallelLists, AddFillsEveryList) {
    // One Add appends one entry to each inner list, so the same index addresses one record in all
    // of them.
    TStr3IntList entries;
    entries.Add("Steam", 1, 2, 3);
    entries.Add("Rail", -1, 0, 7);
    EXPECT_EQ(entries.Count(), 2);
    EXPECT_EQ(Lines(entries.Strings), (std::vector<std::string>{"Steam", "Rail"}));
    EXPECT_EQ(Values(entries.Ints3), (std::vector<int32_t>{3, 7}));

    TStringLists lists;
    lists.Add("a", "b", "c", "d");
    EXPECT_EQ(lists.List4.Get(0), "d");
    lists.Clear();
    // Counts cannot be negative, so a sum of 0 proves that the four lists are empty.
    EXPECT_EQ(lists.List1.Count() + lists.List2.Count() + lists.List3.Count() + lists.List4.Count(), 0);
}
