// The parser's reading of line keys and values with runs of blanks read
// several bytes at a time, against the plain rules; and the replacement of
// the aliases of the cached lines, which keeps the key index when no key
// changed.
#include "core/UFileParser.h"
#include "core/ZUProcUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

namespace {

class ParserKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        UFileParser::ParserForceReload = false;
        UFileParser::ParserAliasesOnLoad = true;
        TFileParser::Release();
    }
    void TearDown() override {
        UFileParser::ParserAliasesOnLoad = true;
        TFileParser::Release();
    }
    std::string Write(const std::string& name, const Lines& lines) const {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        return Dir.Write(name, text);
    }
    TestSupport::TTempDir Dir;
};

const std::string Spaces16(16, ' ');

// Keys ending in runs of blanks of every length around eight, control
// characters, and bytes that are no blanks (DEL, 0xA0, 0xFF).
const Lines KeyLines = {
    "Key" + std::string(7, ' ') + "= v",
    "Key" + std::string(8, ' ') + "= v",
    "Key" + std::string(9, ' ') + "= v",
    "Key" + std::string(17, ' ') + "= v",
    "Key\t\t\t\t\t\t\t\t\t= v",
    std::string("Key\x01\x02\x03\x04\x05\x06\x07\x08\x1f\x20= v"),
    "Key" + std::string(8, '\xA0') + "= v",
    "Key\x7f" + std::string(8, ' ') + "= v",
    "Key\xFF" + std::string(7, ' ') + "= v",
    "Two words" + Spaces16 + "= v",
    "A" + Spaces16 + "x" + Spaces16 + "= v",
    Spaces16 + "= v",
    Spaces16 + "Lead" + Spaces16 + "=",
    "NoEquals" + Spaces16,
    "Short=v",
};

} // namespace

TEST(ParserKeys, LineKeyIsThePrefixBeforeTheEqualsSignTrimmed) {
    for (const auto& line : KeyLines) {
        const size_t eq = line.find('=');
        const std::string_view expected =
            eq == std::string::npos ? std::string_view() : ZUProcUtils::TrimView(std::string_view(line).substr(0, eq));
        std::string_view key;
        EXPECT_EQ(UFileParser::LineKey(line, key), !expected.empty()) << line;
        if (!expected.empty()) {
            EXPECT_EQ(key, expected) << line;
        }
    }
}

// The value after a key: leading blanks, "=" and TABs go, in any mix.
TEST_F(ParserKeysTest, ValuesAfterRunsOfBlanks) {
    // Built with append: GCC 12 reports a false overlap on a literal added
    // to a temporary string in a Release build.
    const auto blanks = [](size_t n) { return std::string(n, ' '); };
    const Lines values = {
        std::string("=").append(blanks(7)).append("v"),
        std::string("=").append(blanks(8)).append("v"),
        blanks(16).append("=").append(blanks(9)).append("v w"),
        blanks(8).append("\t").append(blanks(8)).append("= =").append(blanks(8)).append("v"),
        blanks(8).append("=").append(blanks(7)).append("\x01 v"),
        std::string("=").append(blanks(24)),
    };
    const Lines expected = {"v", "v", "v w", "v", "\x01 v", ""};
    Lines lines;
    for (size_t i = 0; i < values.size(); ++i)
        lines.push_back("Key" + std::to_string(i) + values[i]);
    const std::string file = Write("Values.ini", lines);
    for (size_t i = 0; i < values.size(); ++i) {
        std::string value;
        TFileParser::GetValue(file, "Key" + std::to_string(i), "<def>", false, value);
        EXPECT_EQ(value, expected[i]) << i;
    }
}

// The cached lines with their aliases replaced as SubstituteAliasesInList
// over GetLines replaces them, and look-ups that see the keys that a
// replacement gives, whether or not the index was built before.
TEST_F(ParserKeysTest, AliasesReplacedInTheCache) {
    TFileParser::AddAlias("Red", "200|0|0|255");
    TFileParser::AddAlias("ExtraLine", "Extra = 5");
    const std::string file = Write("Model.mdl", {"Name = $Red", "$ExtraLine", "Colour   =   $Red // c", "Plain = 1"});
    UFileParser::ParserAliasesOnLoad = false;

    ASSERT_TRUE(TFileParser::PreLoad(file));
    Lines listForm = TFileParser::GetLines();
    EXPECT_TRUE(TFileParser::SubstituteAliasesInList(listForm, UFileParser::AliasMarker));

    for (const bool indexBuilt : {false, true}) {
        UFileParser::ParserForceReload = true;
        ASSERT_TRUE(TFileParser::PreLoad(file));
        UFileParser::ParserForceReload = false;
        if (indexBuilt) {
            EXPECT_TRUE(TFileParser::HasKey(file, "Plain"));
            EXPECT_FALSE(TFileParser::HasKey(file, "Extra"));
        }
        EXPECT_TRUE(TFileParser::SubstituteAliasesInCache(UFileParser::AliasMarker));
        std::string value;
        EXPECT_TRUE(TFileParser::FindValue(file, "Extra", value));
        EXPECT_EQ(value, "5");
        EXPECT_TRUE(TFileParser::FindValue(file, "Name", value));
        EXPECT_EQ(value, "200|0|0|255");
        EXPECT_EQ(TFileParser::GetLines(), listForm);
        EXPECT_FALSE(TFileParser::SubstituteAliasesInCache(UFileParser::AliasMarker)); // nothing left
    }
}

// A key hashed once answers as the same key given as text, over lines whose
// keys sit among runs of blanks and control characters, and over keys that
// only begin or end like a line's key (keys without blanks at their ends,
// which the text look-up would trim).
TEST_F(ParserKeysTest, PreHashedKeysAnswerAsTextKeys) {
    Lines lines = KeyLines;
    lines.push_back("Key2\t=\tw");
    lines.push_back("  Key3 = x  ");
    const std::string file = Write("Keys.ini", lines);
    const Lines keys = {"Key", "key", "KEY", "Ke", "Keyx", "Key2", "key3", "Key3 =", "Two words", "Two", "A",
                        "Lead", "lead", "NoEquals", "Short", "Short=v", "Key\x7f", "Key\xFF"};
    for (const auto& key : keys) {
        std::string text = "<def>", found = "<def>", got = "<def>";
        TFileParser::GetValue(file, key, "<def>", false, text);
        const TFileParser::TKey hashed(key);
        const bool inFile = TFileParser::FindValue(file, hashed, found);
        EXPECT_EQ(TFileParser::GetValue(file, hashed, got), inFile) << key;
        EXPECT_EQ(inFile, TFileParser::HasKey(file, key)) << key;
        EXPECT_EQ(found, text) << key;
        EXPECT_EQ(got, text) << key;
    }
}
