// The integer and text lines of records.
#include "core/URecordFields.h"

#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reader answers as the numeric test of the trimmed text followed by the
// silent conversion, and leaves the value alone when the line is no number.
TEST(RecordFields, AnIntegerLineReadsAsTheNumericTestAndTheConversion) {
    const std::vector<std::string> texts = {
        "0", "7", " 42 ", "\t-15\r", "-0", "007", "-2147483648", "2147483647", "2147483648", "-2147483649",
        "4294967296", "00000000012", "-00000000012", "99999999999", "", " ", "-", "--5", "5-", "1-2", "+5",
        "$10", "x1F", "0x10", "-$FFFFFFFF", "$FFFFFFFF", "1.5", "12a", "{Unit}", "NULL", "1 2",
        // Indented as saved blocks are, past one or more eight-byte steps.
        "        123456", "  \x01      \t  -77\r", "                ", "        \x7F" "1", "           2147483648  ",
        "          -0000000001", "  9999999999", "   12345678901", "x       12", "       - 3", "\t        8",
        // One digit after blanks, or after something else.
        "        7", " 5", "x 5", "\t 5", "- 5", "12345678 9"};
    for (const std::string& text : texts) {
        const std::string trimmed = ZUProcUtils::Trim(text);
        int32_t value = 12345;
        const bool read = URecordFields::ReadIntegerLine(text, value);
        EXPECT_EQ(read, ZUProcUtils::IsNumeric(trimmed)) << text;
        EXPECT_EQ(value, read ? ZUProcUtils::SafeStrToInt(trimmed, true, 0) : 12345) << text;
        // Read into a 0, the line gives what the silent conversion with the
        // default 0 gives (a list's UID line is read so).
        int32_t fromZero = 0;
        URecordFields::ReadIntegerLine(text, fromZero);
        EXPECT_EQ(fromZero, ZUProcUtils::SafeStrToInt(text, true, 0)) << text;
    }
    // A record's integer lines read in one call: the same values, up to the
    // first line that is no integer.
    for (size_t first = 0; first < texts.size(); ++first) {
        std::vector<int32_t> read(texts.size() - first, 12345), one(texts.size() - first, 12345);
        std::vector<int32_t*> fields;
        for (int32_t& field : read) fields.push_back(&field);
        size_t count = 0;
        while (first + count < texts.size() && URecordFields::ReadIntegerLine(texts[first + count], one[count]))
            ++count;
        EXPECT_EQ(URecordFields::ReadIntegerLines(TLineView(texts), first, fields), count) << first;
        EXPECT_EQ(read, one) << first;
        // The same lines kept as views of a text read alike.
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        std::fill(read.begin(), read.end(), 12345);
        EXPECT_EQ(URecordFields::ReadIntegerLines(TLineView(views), first, fields), count) << first;
        EXPECT_EQ(read, one) << first;
    }
    // A digit after an indentation of any width, blank or with another byte
    // at any place in it (the blanks are compared several at a time).
    std::vector<std::string> indented;
    for (size_t width = 0; width <= 20; ++width)
        for (size_t other = 0; other <= width; ++other) {
            std::string text = std::string(width, ' ') + "7";
            if (other < width) text[other] = other % 2 ? 'x' : '\t';
            indented.push_back(text);
        }
    // Numbers of one to eleven digits, with or without "-", after blanks,
    // and with another byte at any place: the bytes next to the digits in
    // the code page, one with the top bit of a digit, a tab, a second "-"
    // (the last eight bytes of a line are read as one word).
    const std::string others = "x\t-:/\xB9\x80";
    for (size_t width = 0; width <= 12; ++width)
        for (size_t digits = 1; digits <= 11; ++digits)
            for (const char* sign : {"", "-"}) {
                const std::string plain = std::string(width, ' ') + sign + std::string("98765432109").substr(0, digits);
                indented.push_back(plain);
                for (size_t at = 0; at < plain.size(); ++at)
                    for (const char other : others) {
                        std::string text = plain;
                        text[at] = other;
                        indented.push_back(text);
                    }
            }
    for (const std::string& text : indented) {
        int32_t read = 12345, one = 12345;
        int32_t* const field = &read;
        const bool single = URecordFields::ReadIntegerLine(text, one);
        EXPECT_EQ(URecordFields::ReadIntegerLines(TLineView(std::vector<std::string>{text}), 0, {&field, 1}),
                  single ? 1u : 0u)
            << text;
        EXPECT_EQ(read, one) << text;
    }
    int32_t value = 0;
    EXPECT_TRUE(URecordFields::ReadIntegerLine(" -2147483648", value));
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_TRUE(URecordFields::ReadIntegerLine("+5", value));
    EXPECT_EQ(value, 0); // numeric, but the conversion takes no sign but "-"
}

// Byte runs of every length up to a few words compare equal, and unequal
// with a difference at any one place (they are compared several bytes at
// a time, the last word overlapping the one before).
TEST(RecordFields, SameBytesSeesADifferenceAtAnyPlace) {
    for (size_t n = 0; n <= 26; ++n) {
        std::string a;
        for (size_t i = 0; i < n; ++i) a.push_back(char('A' + i));
        const std::string b = a;
        EXPECT_TRUE(URecordFields::SameBytes(a.data(), b.data(), n)) << n;
        for (size_t at = 0; at < n; ++at) {
            std::string other = b;
            other[at] = char(other[at] ^ 0x20);
            EXPECT_FALSE(URecordFields::SameBytes(a.data(), other.data(), n)) << n << " at " << at;
        }
    }
}

// A keyed integer line reads as the parser reads it, whether the line has the
// saver's shape (read in place) or not (left to the parser).
TEST(RecordFields, AKeyedIntegerLineReadsAsTheParser) {
    const std::vector<std::string> keys = {"UID", "Control", "uid", "A=B", " UID", ""};
    const std::vector<std::string> lines = {
        "      UID              = 17", "UID=5", "UID = -2147483648", "UID = 2147483648", "UID = 99999999999",
        "  UID  ==  42", "UID = 42 ", "UID = 42\r", "UID = 4 2", "UID = $1F", "UID = ", "UID", "UID 12",
        "UIDX = 3", "UI = 3", "  uid = 8", "\tUID = 9", "UID\t= 10", "UID =\t11", "Control          = 100",
        "Control = -0000000001", "A=B = 4", " UID = 6", "= 7", "UID = 1 = 2", "UID = +3", "UID = -",
        // Around the saver's "= " and value: a second "=", blanks or a tab
        // after it, a value that is no plain integer, nothing after it.
        "UID = =4", "UID =  5", "UID = \t6", "UID =\t 7", "UID = 7x", "UID = \x01" "8", "UID = -9", "UID = ",
        "UID =", "UID == =10",
        // Read from the line's end: one to seven digits (eight and more are
        // read forwards), the "-" and the "= " before them, and what lies
        // between the key and the "=" or before the key.
        "      UID              = 1234567", "  UID  = -7654321", "  UID  = 12345678", "  UID  = -0", "  UID  = --5",
        "  UID  =  -5", "  UID  = - 5", "  UID  =- 12", "  UID  =\t 12", "  UID \t = 12", "  UID x = 12",
        "  UIDX   = 5", "  XUID   = 5", "  U ID   = 5", "x UID = 1234567", "\t UID  = 1234567", "UID= 1234567",
        "UID =1234567", "UID    = 0012", "  UID = = 1234", "  UID  = 12\xB9" "4", "  UID  = 1:234",
        "  Control        = -100", "UID=1234567", "UID=-7654321", "  UID=12", "UID==1234567", "UID=  12345",
        "UID=- 12345", "UID = =1234567", "UIDUID = 1234567", "        = 1234567", "UID\x01 = 1234567"};
    for (const std::string& key : keys)
        for (const std::string& line : lines)
            EXPECT_EQ(URecordFields::ReadKeyedInteger(key, line), TFileParser::ReadIntFromLine(key, line))
                << key << " / " << line;
    // Keys checked when compiled read every line as the parser does too.
    static_assert(URecordFields::TRecordKey::IsPlain("UID") && URecordFields::TRecordKey::IsPlain("{x}"));
    static_assert(!URecordFields::TRecordKey::IsPlain("") && !URecordFields::TRecordKey::IsPlain("A=B") &&
                  !URecordFields::TRecordKey::IsPlain(" UID") &&
                  !URecordFields::TRecordKey::IsPlain("UID\t") &&
                  !URecordFields::TRecordKey::IsPlain("U\x01D"));
    const URecordFields::TRecordKey checked[] = {"UID", "Control", "uid"};
    for (const URecordFields::TRecordKey key : checked)
        for (const std::string& line : lines)
            EXPECT_EQ(URecordFields::ReadKeyedInteger(key, line),
                      TFileParser::ReadIntFromLine(std::string(key.View()), line))
                << key.View() << " / " << line;
}

// A text line: trimmed, "NULL" for an empty text, and only a whole tag line
// (not a text that merely holds a brace) ends the texts with the field cleared.
TEST(RecordFields, ATextLineReadsTrimmedUntilATagLine) {
    struct TCase {
        std::string Line;
        bool Read;
        std::string Value;
    };
    const std::vector<TCase> cases = {
        {"  Name of a stack ", true, "Name of a stack"}, {"\tNULL\r", true, ""},   {"null", true, "null"},
        {"", true, ""},  {"{Unit}", false, ""},  {"   {/Group}  ", false, ""}, {"{}", false, ""},
        {"{", true, "{"}, {"{Brace", true, "{Brace"}, {"Brace}", true, "Brace}"}, {"a {b}", true, "a {b}"},
        {"          Indented name \t", true, "Indented name"}, {"        \x02 {/SubUnit}", false, ""},
        {"      NULL", true, ""}, {"NULL", true, ""}, {"x NULL", true, "x NULL"}, {"\t NULL", true, ""},
        {" NULL ", true, ""}, {"ANULL", true, "ANULL"}};
    for (const TCase& c : cases) {
        std::string value = "previous value, longer than a short string";
        EXPECT_EQ(URecordFields::ReadTextLine(c.Line, value), c.Read) << c.Line;
        EXPECT_EQ(value, c.Value) << c.Line;
    }
    // A record's text lines read in one call: the same texts, up to the first
    // tag line, whose field is cleared too.
    std::vector<std::string> lines;
    for (const TCase& c : cases) lines.push_back(c.Line);
    // "NULL" after indentations of every width, blank or not.
    for (size_t width = 0; width <= 20; ++width)
        for (size_t other = 0; other <= width; ++other) {
            std::string line = std::string(width, ' ') + "NULL";
            if (other < width) line[other] = other % 2 ? 'x' : '\t';
            lines.push_back(line);
        }
    for (size_t first = 0; first < lines.size(); ++first) {
        std::vector<std::string> read(lines.size() - first, "previous"), one(lines.size() - first, "previous");
        std::vector<std::string*> fields;
        for (std::string& field : read) fields.push_back(&field);
        size_t count = 0;
        while (first + count < lines.size() && URecordFields::ReadTextLine(lines[first + count], one[count])) ++count;
        EXPECT_EQ(URecordFields::ReadTextLines(TLineView(lines), first, fields), count) << first;
        EXPECT_EQ(read, one) << first;
    }
}

} // namespace
