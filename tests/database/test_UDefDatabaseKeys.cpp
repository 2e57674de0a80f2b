// The key readers of the definition database frame look their keys up with
// hashes made once per key; they answer as the parser's GetValue with the
// key's text does, lines they pass trimmed alike.
#include "DbTest.h"

#include "core/ZUProcUtils.h"
#include "database/UDefDatabase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Opens the key readers.
class TKeyReaders : public TDefDatabase {
public:
    using TDefDatabase::ReadFlag;
    using TDefDatabase::ReadInt;
    using TDefDatabase::ReadText;

protected:
    TUIDObject* ReadDefinition(const std::string&, int32_t) override { return nullptr; }
};

class DefDatabaseKeysTest : public DbTest {
protected:
    // GetValue with the key's text: the value, or the default when absent.
    static std::string Expected(const std::string& file, const std::string& key, const std::string& def) {
        std::string value;
        TFileParser::GetValue(file, key, def, false, value);
        return value;
    }
};

const char* const Absent = "<absent>";

} // namespace

TEST_F(DefDatabaseKeysTest, ReadersAnswerAsGetValueWithTheKeyTextOnOddKeys) {
    const char* const keys[] = {"Speed", "speedmax", "Empty", "Bare", "Spee", " Speed", "Speed\t", "", " ",
                                "Name",  "Missing",  "A=B",   "Speed =", "Flag", "SPEED"};
    const std::vector<std::string> files = {
        "\t\tSpeed = 1 // fast\r\nSpeedMax==  2\r\nEmpty =\r\nBare\r\n  Name = Gun  \r\n  Spee dy = 3  \r\nFlag = 1\r\n",
        "NAME = Tank\r\nspeed = 7\r\nMissing=x\r\n  Speed = 8\r\n  xSpeedy = 9  \r\n A=B = 4 \r\nflag=0\r\n",
    };
    int32_t copies = 0;
    for (size_t f = 0; f < files.size(); ++f)
        for (const char* key : keys) {
            SCOPED_TRACE(std::to_string(f) + " [" + key + "]");
            // Each reading on a fresh copy of the file, so that the lines
            // trimmed by one look-up are seen after it alone.
            const auto copy = [&](const std::string& kind) {
                return Dir.Write(kind + std::to_string(++copies) + ".txt", files[f]);
            };
            const std::string text = copy("Text");
            const std::string expected = Expected(text, key, Absent);
            const std::vector<std::string> expectedLines = TFileParser::GetLines();
            int32_t expectedInt = 11;
            if (expected != Absent) ZUProcUtils::TryStrToIntDef(expected, expectedInt, ZUProcUtils::NoValue);
            bool expectedFlag = true;
            if (expected != Absent) {
                expectedFlag = false;
                ZUProcUtils::TextToBool(expected, expectedFlag);
            }

            const std::string literal = copy("Literal");
            EXPECT_EQ(TKeyReaders::ReadText(literal, key, Absent), expected);
            EXPECT_EQ(TFileParser::GetLines(), expectedLines);
            EXPECT_EQ(TKeyReaders::ReadInt(copy("LiteralInt"), key, 11), expectedInt);
            EXPECT_EQ(TKeyReaders::ReadFlag(copy("LiteralFlag"), key, true), expectedFlag);

            const std::string made = copy("Made");
            EXPECT_EQ(TKeyReaders::ReadText(made, std::string(key), Absent), expected);
            EXPECT_EQ(TFileParser::GetLines(), expectedLines);
            EXPECT_EQ(TKeyReaders::ReadInt(copy("MadeInt"), std::string(key), 11), expectedInt);
            EXPECT_EQ(TKeyReaders::ReadFlag(copy("MadeFlag"), std::string(key), true), expectedFlag);
        }
}

TEST_F(DefDatabaseKeysTest, AnotherKeyTextAtTheAddressOfAnEarlierOneIsLookedUpByItsText) {
    const std::string file = Dir.Write("Unit.uni", "Name = Tank\r\nArea = 4\r\n");
    char key[16];
    std::strcpy(key, "Name");
    EXPECT_EQ(TKeyReaders::ReadText(file, key, "none"), "Tank");
    std::strcpy(key, "Area");
    EXPECT_EQ(TKeyReaders::ReadText(file, key, "none"), "4");
    EXPECT_EQ(TKeyReaders::ReadInt(file, key, -1), 4);
    std::strcpy(key, "Missing");
    EXPECT_EQ(TKeyReaders::ReadText(file, key, "none"), "none");
}
