/*
 * Checks the conversion between code page bytes, Unicode code points and UTF-8, and the fonts that
 * measure such text. The conversions are compared with fixed tables, while the font checks mostly
 * compare widths with one another, since exact pixels depend on the installed faces.
 */
#include "platform/UPlatFonts.h"
#include "platform/UPlatText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace UPlatText;

TEST(PlatText, CodePageToUtf8AndBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xA4", "\xC2\xA4"},           // the value placeholder
        {"caf\xE9", "caf\xC3\xA9"},     // Latin-1 range
        {"\x80 \x9C", "\xE2\x82\xAC \xC5\x93"}, // euro sign and oe from 0x80-0x9F
        {"\xB5s", "\xC2\xB5s"},
    };
    // Each pair is converted both ways, so the table holds only characters that survive the round
    // trip.
    for (auto& [cp, utf8] : cases) {
        EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
        EXPECT_EQ(Utf8ToCp1252(utf8), cp);
    }
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?"); // no byte for it
}

TEST(PlatText, CodePagesOfTheFontCharacterSets) {
    struct TCase {
        unsigned char Byte;
        int32_t Charset;
        uint32_t CodePoint;
    };
    // The charset picks the code page: 204 is Cyrillic and 238 Central European, so byte 0xE8 is
    // U+010D under 238 but stays 0xE8 under 1. An undefined byte gives 0.
    for (const TCase& c : std::vector<TCase>{{'A', 204, 'A'},
                                             {0xC0, 204, 0x0410},  // Cyrillic A
                                             {0xFF, 204, 0x044F},
                                             {0xA8, 204, 0x0401},
                                             {0x98, 204, 0},       // undefined
                                             {0xA3, 238, 0x0141},  // L with stroke
                                             {0xE8, 238, 0x010D},
                                             {0x80, 238, 0x20AC},
                                             {0xE8, 1, 0xE8},
                                             {0x9C, 0, 0x0153}}) {
        EXPECT_EQ(UPlatText::CodePointOf(c.Byte, c.Charset), c.CodePoint) << int(c.Byte) << " " << c.Charset;
    }
    // 0x0410 needs two bytes: 0xC0 + (0x410 >> 6) = 0xD0 and 0x80 + (0x410 & 0x3F) = 0x90.
    EXPECT_EQ(UPlatText::CodePointToUtf8(0x0410), "\xD0\x90");
}

TEST(PlatFonts, FacesResolveThroughFontconfigAndMeasureText) {
    // Any family resolves to an installed face (the DejaVu fonts at least).
    EXPECT_FALSE(UPlatFonts::FindFontFile("Verdana", false, false).empty());
    UPlatFonts::TPlatFont font("DejaVu Sans", 10, false, false);
    ASSERT_TRUE(font.IsValid());
    int32_t w1 = font.TextWidth("Infantry");
    int32_t w2 = font.TextWidth("Infantry Infantry");
    EXPECT_GT(w1, 20);
    // The space between the words makes the text wider than two words alone.
    EXPECT_GT(w2, 2 * w1);
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_GT(font.TextHeight("Ag"), 8);
    UPlatFonts::TPlatFont big("DejaVu Sans", 20, true, false);
    EXPECT_GT(big.TextWidth("Infantry"), w1);
    // Bytes of the code page are measured as their characters.
    EXPECT_GT(font.TextWidth("\xE9\xE9"), 0);
}
