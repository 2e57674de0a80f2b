/*
 * These tests cover the font table, the name lookups for styles and character sets, and the text
 * helpers that measure through the table. Font records go through a temporary file into a table,
 * whose entries are then checked field by field, along with the lines the logger wrote. The
 * fitting and measuring helpers take no table as an argument: they read the one in
 * UFontHandler::FontTable, so a test must set that pointer before it calls them. Settings, folder
 * and pointer are program-wide, which is why the fixture restores them after each test.
 */
#include "LogLines.h"

#include "core/UFontHandler.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "platform/UPlatFonts.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// Ten pixels per character, so that widths are easy to follow.
int32_t FixedWidth(const TFontDesc&, const std::string& text, bool height) {
    // "Hello" measures 50 wide, while the height is 12 whatever the text.
    return height ? 12 : int32_t(text.size()) * 10;
}

// A record is seven lines with its two tags. The loader counts the tags too, as the log line about
// a short record shows.
std::string Record(const std::string& face, const std::string& file, const std::string& size,
                   const std::string& bold, const std::string& italic) {
    return "{Font}\r\n" + face + "\r\n" + file + "\r\n" + size + "\r\n" + bold + "\r\n" + italic +
           "\r\n{/Font}\r\n";
}

// Saves the globals when the fixture is constructed and puts them back in TearDown, so that tests
// can change them freely. A test that changes another global needs a saved copy here as well.
class FontTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogger(Dir.File("main.txt")); }
    void TearDown() override {
        ResetLogger();
        // The pointer does not own its table. It is cleared here, before the fixture's members,
        // Table among them, are destroyed.
        UFontHandler::FontTable = nullptr;
        USettings::Language = SavedLanguage;
        USettings::TextLengthCoeff = SavedCoeff;
        USettings::fntUse120DPI = Saved120;
        UGlobVar::FontsFolder = SavedFolder;
    }
    std::vector<std::string> Log() { return LogLines::Bodies(Dir.File("main.txt")); }

    // A table of one font measured at ten pixels per character, installed as
    // the program's table.
    void UseFixedTable() {
        Table = std::make_unique<TZUFonts>();
        auto font = std::make_unique<TZUFont>();
        // A negative size stands for a height in pixels; GetFontSize later reports this one as 13,
        // without the sign.
        font->Size = -13;
        font->Measurer = FixedWidth;
        Table->Add(std::move(font));
        // Table stays the owner; the program only gets a raw pointer that is valid as long as the
        // fixture lives.
        UFontHandler::FontTable = Table.get();
    }

    TTempDir Dir;
    std::unique_ptr<TZUFonts> Table;
    // These initialisers run before SetUp and the test body, so they catch the values from before
    // any change.
    int32_t SavedLanguage = USettings::Language;
    int32_t SavedCoeff = USettings::TextLengthCoeff;
    bool Saved120 = USettings::fntUse120DPI;
    std::string SavedFolder = UGlobVar::FontsFolder;
};

} // namespace

TEST_F(FontTableTest, RecordsGiveEntriesAndMalformedOnesAreSkipped) {
    USettings::Language = 0;
    // Four records are written, of which the second lacks a field. The comment and the stray line
    // stand outside the tags and are passed over without a log line.
    const std::string file = Dir.Write(
        "Fonts.ini", "// fonts of the test\r\nstray line\r\n" + Record("Arial", "", "12", "1", "0") +
                         "{Font}\r\nShort\r\n\r\n9\r\n0\r\n{/Font}\r\n" +
                         Record(" DejaVu Serif", "Serif.TTF", "big", "0", "1") +
                         Record("DejaVu Sans", "", "8", "true", "1 "));
    TZUFonts table(file);
    // The skipped record leaves no gap: the entry after it moves up to index 1.
    ASSERT_EQ(table.Count(), 3);
    const TZUFont& arial = *table.Get(0);
    EXPECT_EQ(arial.FaceName, "Arial");
    EXPECT_EQ(arial.FileName, "");
    EXPECT_EQ(arial.Size, 12);
    EXPECT_TRUE(arial.Bold);
    EXPECT_FALSE(arial.Italic);
    EXPECT_EQ(arial.Font.Name, "Arial");
    EXPECT_EQ(arial.Font.Height, -16); // 12 points at 96 dots per inch
    EXPECT_EQ(arial.Font.Size(), 12);
    EXPECT_EQ(arial.Font.Style, (TFontStyles{true, false, false, false}));
    EXPECT_EQ(arial.Font.Charset, UFontHandler::DEFAULT_CHARSET);

    // The lines are taken whole; only "1" sets a style; a size that is no
    // number is 0.
    const TZUFont& serif = *table.Get(1);
    EXPECT_EQ(serif.FaceName, " DejaVu Serif");
    EXPECT_EQ(serif.FileName, "Serif.TTF");
    EXPECT_EQ(serif.Size, 0);
    EXPECT_FALSE(serif.Bold);
    EXPECT_TRUE(serif.Italic);
    // The styles were given as "true" and "1 ". Neither is exactly "1", so both stay off.
    EXPECT_FALSE(table.Get(2)->Bold);
    EXPECT_FALSE(table.Get(2)->Italic);

    // Four fields and two tag lines make the 6 found. Records are numbered from 0, so the second
    // one is reported as 1.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         LogLines::Expected(3, {"TZUFonts.Create", "Found", "6", "fields, expected:", "7",
                                                "in file:", file, "record:", "1"})}));
}

TEST_F(FontTableTest, MissingFileGivesAnEmptyTableThatReportsEveryIndex) {
    TZUFonts table(Dir.File("Fonts.ini"));
    EXPECT_EQ(table.Count(), 0);
    // Loading a missing file logs nothing; the first report comes from the Get below.
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(table.Get(0), nullptr);
    table.Add(std::make_unique<TZUFont>());
    EXPECT_NE(table.Get(0), nullptr);
    EXPECT_EQ(table.Get(1), nullptr);
    // A negative index throws and is not logged, while one past the end is logged and gives null.
    // Hence just two lines are expected below.
    EXPECT_THROW(table.Get(-1), EListError);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         LogLines::Expected(3, {"TZUFonts.Get", "Object index", "0", "too high"}),
                         LogLines::Expected(3, {"TZUFonts.Get", "Object index", "1", "too high"})}));
}

TEST_F(FontTableTest, CharacterSetFollowsTheLanguage) {
    const std::string file = Dir.Write("Fonts.ini", Record("DejaVu Sans", "", "8", "0", "0"));
    // Pairs of language and expected character set: 4 gives the Russian set, 6 the East European
    // one, and the other two fall back to the default, 1.
    for (const auto& [language, charset] :
         std::vector<std::pair<int32_t, int32_t>>{{4, 204}, {6, 238}, {0, 1}, {5, 1}}) {
        // The language has to be set before the table is built, because the fonts get their
        // character set from it on loading.
        USettings::Language = language;
        TZUFonts table(file);
        EXPECT_EQ(table.Get(0)->Font.Charset, charset) << language;
    }
}

TEST_F(FontTableTest, FontsFileFollowsTheDpiSetting) {
    UGlobVar::FontsFolder = "/m/Fonts";
    USettings::fntUse120DPI = false;
    EXPECT_EQ(UFontHandler::FontsFile(), "/m/Fonts/Fonts.ini");
    USettings::fntUse120DPI = true;
    EXPECT_EQ(UFontHandler::FontsFile(), "/m/Fonts/Fonts120.ini");
}

TEST_F(FontTableTest, WidthsAreScaledByTheTextLengthSetting) {
    TZUFont font;
    font.Measurer = [](const TFontDesc&, const std::string&, bool height) { return height ? 15 : 33; };
    USettings::TextLengthCoeff = 150;
    // 33 x 150 / 100 = 49.5, and the fraction is dropped rather than rounded up to 50.
    EXPECT_EQ(font.GetTextWidth("x"), 49);
    EXPECT_EQ(font.GetTextHeight("x"), 15); // unscaled
    USettings::TextLengthCoeff = 100;
    EXPECT_EQ(font.GetTextWidth("x"), 33);
}

TEST_F(FontTableTest, UpdateFromFontTakesTheFontObject) {
    TZUFont font;
    EXPECT_EQ(font.FaceName, "Verdana");
    EXPECT_EQ(font.Size, 10);
    font.FileName = "old.ttf";
    font.Font.Name = "DejaVu Serif";
    font.Font.Height = -20;
    font.Font.Style = UFontHandler::StyleFromText("[fsItalic]");
    font.Font.Charset = UFontHandler::CharsetFromName("GREEK_CHARSET");
    TFontDesc bound;
    // Keeps the description the font hands to its measurer, which shows what the font is currently
    // bound to.
    font.Measurer = [&bound](const TFontDesc& desc, const std::string&, bool) {
        bound = desc;
        return 0;
    };
    // The Font object has been edited, but measuring still uses the old description until
    // UpdateFromFont is called.
    font.GetTextWidth("x");
    EXPECT_EQ(bound.Name, "Verdana"); // not bound yet
    font.UpdateFromFont();
    EXPECT_EQ(font.FaceName, "DejaVu Serif");
    // The file name belonged to the old face, so it is emptied instead of being carried over.
    EXPECT_EQ(font.FileName, "");
    // The size takes the height as it is, negative and in pixels, without turning it into points.
    EXPECT_EQ(font.Size, -20);
    EXPECT_FALSE(font.Bold);
    EXPECT_TRUE(font.Italic);
    font.GetTextWidth("x");
    EXPECT_EQ(bound.Name, "DejaVu Serif");
    EXPECT_EQ(bound.Charset, 161);
}

TEST(FontNames, StylesAndCharacterSetsFromText) {
    EXPECT_EQ(UFontHandler::StyleFromText("[fsBold,fsItalic]"), (TFontStyles{true, true, false, false}));
    // Names are found wherever they stand in the text; brackets and commas are not needed.
    EXPECT_EQ(UFontHandler::StyleFromText("fsUnderline fsStrikeOut"),
              (TFontStyles{false, false, true, true}));
    // Matching is case-sensitive, so this sets no style at all.
    EXPECT_EQ(UFontHandler::StyleFromText("[fsbold]"), TFontStyles{});
    // A name that is not matched exactly gives 1, the default set, as the lower-case
    // "russian_charset" shows.
    const std::vector<std::pair<std::string, int32_t>> charsets{
        {"ANSI_CHARSET", 0},          {"SYMBOL_CHARSET", 2},
        {"MAC_CHARSET", 77},          {"SHIFTJIS_CHARSET", 128},
        {"JOHAB_CHARSET", 130},       {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},
        {"TURKISH_CHARSET", 162},     {"VIETNAMESE_CHARSET", 163},
        {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},
        {"BALTIC_CHARSET", 186},      {"RUSSIAN_CHARSET", 204},
        {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238},
        {"OEM_CHARSET", 255},         {"russian_charset", 1},
        {"DEFAULT_CHARSET", 1},       {"", 1}};
    for (const auto& [name, charset] : charsets)
        EXPECT_EQ(UFontHandler::CharsetFromName(name), charset) << name;
}

// ---- Texts in a font of the table ------------------------------------------------------

TEST_F(FontTableTest, FitTextToWidthShortensFromTheEnd) {
    UseFixedTable();
    USettings::TextLengthCoeff = 100;
    struct TCase {
        std::string Text;
        int32_t Width;
        std::string Fit, FitMax;
    };
    // The dot counts toward the width, and a cut must stay below the limit. At 50, "Hell." would
    // take exactly 50 and fails, so "Hel." with 40 is chosen; at 25, "H." takes 20.
    const std::vector<TCase> cases{
        {"Hello", 60, "Hello", "Hello"}, // fits
        {"Hello", 50, "Hel.", "Hello"},  // exactly the width: only the Max form keeps it
        {"Hello", 45, "Hel.", "Hel."},
        {"Hello", 25, "H.", "H."},
        {"Hello", 11, ".", "."},
        {"Hello", 5, ".", "."}, // not even "." fits: the shortest form
        {"", 5, "", ""},
        {"Hello", 0, ".", "Hello"}, // width 0 is no limit for the Max form
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(UGlobProc::FitTextToWidth(c.Text, "0", c.Width), c.Fit) << c.Text << " " << c.Width;
        EXPECT_EQ(UGlobProc::FitTextToWidthMax(c.Text, "0", c.Width), c.FitMax) << c.Text << " " << c.Width;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(FontTableTest, FontTextsPickTheEntry) {
    UseFixedTable();
    // Four characters at ten pixels make 40, and 40 x 120 / 100 = 48.
    USettings::TextLengthCoeff = 120;
    EXPECT_EQ(UGlobProc::GetTextWidth("abcd", "0"), 48);
    EXPECT_EQ(UGlobProc::GetTextWidth("abcd", "bold"), 48); // not a number: font 0
    EXPECT_EQ(UGlobProc::GetFontSize("0"), 13);
    EXPECT_TRUE(Log().empty());
    // The table holds one font, so index 3 finds none: the helpers give 0, and each of the two
    // calls logs one line.
    EXPECT_EQ(UGlobProc::GetTextWidth("abcd", "3"), 0);
    EXPECT_EQ(UGlobProc::GetFontSize("3"), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>(
                         2, LogLines::Expected(3, {"TZUFonts.Get", "Object index", "3", "too high"}))));
}

// ---- The bundled module's fonts, measured by the platform --------------------------------

TEST_F(FontTableTest, BundledFontsLoadAndMeasureWithTheInstalledFaces) {
    USettings::TextLengthCoeff = 100;
    USettings::Language = 0;
    TZUFonts table(TestSupport::SourceDir() + "/modules/MOX/Fonts/Fonts.ini");
    EXPECT_TRUE(Log().empty());
    ASSERT_GE(table.Count(), 10);
    for (int32_t i = 0; i < table.Count(); ++i) {
        EXPECT_TRUE(UPlatFonts::IsFaceInstalled(table.Get(i)->FaceName)) << table.Get(i)->FaceName;
        EXPECT_EQ(table.Get(i)->FileName, "") << i;
    }
    const TZUFont& body = *table.Get(0);
    const int32_t hello = body.GetTextWidth("Hello");
    EXPECT_GT(hello, 0);
    EXPECT_GT(body.GetTextWidth("Hello world"), hello);
    EXPECT_GT(body.GetTextHeight("Hello"), 0);
    EXPECT_EQ(body.GetTextWidth(""), 0);
    EXPECT_GT(table.Get(10)->GetTextWidth("Hello"), hello); // the large titles

    // Shortened to a real pixel width: the longest cut that stays below it.
    UFontHandler::FontTable = &table;
    const std::string name = "Army of the Northern Coast";
    // One pixel is added because a fit must be strictly narrower than the limit.
    const int32_t limit = body.GetTextWidth("Army of the") + 1;
    const std::string fitted = UGlobProc::FitTextToWidth(name, "0", limit);
    // At least one character and the dot, so that the cut below leaves something to compare.
    ASSERT_GE(fitted.size(), 2u);
    EXPECT_EQ(fitted.back(), '.');
    const std::string kept = fitted.substr(0, fitted.size() - 1);
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0);
    EXPECT_LT(body.GetTextWidth(fitted), limit);
    // With one more character kept, the text would reach the limit, so no longer cut was missed.
    EXPECT_GE(body.GetTextWidth(name.substr(0, kept.size() + 1) + "."), limit);
}
