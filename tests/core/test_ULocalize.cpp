// Localisation: loading the localisation files, Localize, FormatLoc, the
// calendar texts and the turn names, and the bundled module's texts.
#include "LogLines.h"
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using LogLines::Expected;
using TestSupport::TTempDir;
using Lines = std::vector<std::string>;

namespace {

// Ends the last line with CR LF too: {"a", "b"} becomes "a\r\nb\r\n", {""} becomes a lone line
// end, and an empty list gives an empty text.
std::string Crlf(const Lines& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

// Every piece of state the loader reads or fills, back to its start.
void ResetLocalisation() {
    // This state is static and outlives a test, so the fixture calls this both before and after.
    // Tests that loop over cases call it again, because the loader keeps a fixed key's earlier
    // text and a second load would not replace it.
    USettings::ResetToDefaults();
    TFileParser::Release();
    UFileParser::ParserForceReload = false;
    UFileParser::ParserAliasesOnLoad = true;
    UFileParser::AliasNameHoldsBlanks = true;
    ULocalize::FreeLocalStrings();
    // Zero stands for no game yet. The loader then counts twelve turns a year, while a value set
    // before loading, such as 24, is kept.
    ULocalize::TurnsPerYear = 0;
    ULocalize::TipCount = 31;
}

// Gives a test its own directory for localisation files and log. A test writes its files with
// WriteLocal, calls LoadLocalStrings, then compares the global texts and TakeLog with what it
// expects. The loader finds the files through LocalStringsMask alone, so a file whose name does
// not fit LocalStrings*.csv would not be read.
class LocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests that ran earlier in the same process may have left texts, aliases or settings
        // behind, so the reset comes before anything is set up.
        ResetLocalisation();
        TestSupport::ResetLogger(Log);
        UGlobVar::LocalStringsMask = Dir.Path() + "/Settings/LocalStrings*.csv";
    }
    void TearDown() override {
        // GoogleTest calls this before the fixture's members are destroyed, so the logger is reset
        // while the directory holding its file still exists.
        ResetLocalisation();
        UGlobVar::LocalStringsMask = SavedMask;
        TestSupport::ResetLogger();
    }
    // Returns the path of the written file, which tests compare with CurrentLocalFile and with the
    // file names in log entries.
    std::string WriteLocal(const std::string& name, const Lines& lines) {
        return Dir.Write("Settings/" + name, Crlf(lines));
    }
    // The log so far, emptied for the next step.
    Lines TakeLog() {
        // No log file means nothing was logged since the last call, which counts as an empty list
        // and not as a failure.
        Lines bodies = UPlatFiles::FileExists(Log) ? LogLines::Bodies(Log) : Lines();
        UPlatFiles::DeleteFile(Log);
        return bodies;
    }

    // Must stay declared before Log, whose initialiser asks Dir for a path; members are
    // initialised in the order of their declaration.
    TTempDir Dir;
    std::string Log = Dir.File("main.log");
    // Taken when the fixture is constructed, before SetUp points the mask at the temporary
    // directory, so TearDown can put the real one back.
    std::string SavedMask = UGlobVar::LocalStringsMask;
};

// Two merging rules meet here. For a fixed key the first file with a text wins, so strDay stays
// "Day" although the second file says "Tag". For tips and period names the later file wins, so
// "Tip B" replaces "Tip A".
TEST_F(LocalizeTest, FirstFileSetsFixedKeysLastFileSetsTipsAndPeriodNames) {
    WriteLocal("LocalStrings_a.csv",
               {"strDay;Day", "strTip_0_0;Tip A", "strTip_0_1;Second tip", "strTurn12_0;Jan A",
                "strTurn12_1;Feb A", "strintercept;Intercept", "strSortColumn3;Strength"});
    // The mixed case of the names matters: in plain byte order "B" sorts before "a", yet the
    // expected texts need the file ending in "_a" to be read first.
    const std::string b = WriteLocal(
        "LocalStrings_B.csv", {"strDay;Tag", "strDays;Days B", "strTip_0_0;Tip B", "strTurn12_0;Jan B"});
    ULocalize::LoadLocalStrings();

    using namespace ULocalTexts;
    EXPECT_EQ(strDay, "Day");
    EXPECT_EQ(strDays, "Days B"); // still empty after the first file
    EXPECT_EQ(StrIntercept, "Intercept");
    // The one key strSortColumn3 supplies the title of column 3 in both lists, which are reached
    // through pointers.
    EXPECT_EQ(*UnitListColumnTitles[3], "Strength");
    EXPECT_EQ(*GroupListColumnTitles[3], "Strength");
    // The list has its full TipCount entries although the files hold two tips. An assertion that
    // ends the test is used because the next lines index the list.
    ASSERT_EQ(ULocalize::Tips.size(), 31u);
    EXPECT_EQ(ULocalize::Tips[0], "Tip B");
    EXPECT_EQ(ULocalize::Tips[1], "Second tip");
    EXPECT_EQ(ULocalize::TurnsPerYear, 12); // no game yet: twelve turns a year
    EXPECT_EQ(ULocalize::TurnNames[0], "Jan B");
    EXPECT_EQ(ULocalize::TurnNames[1], "Feb A"); // a name the last file lacks keeps its text
    EXPECT_EQ(ULocalize::CurrentLocalFile, b);
    EXPECT_EQ(ULocalize::Localize("strDay"), "Day");
    EXPECT_EQ(ULocalize::Localize("strTurn12_1"), "Feb A");
    // Both files together give one report entry, and it names the last file read.
    EXPECT_EQ(TakeLog(), Lines({Expected(0, {"System local strings loaded from", b})}));
}

// The language number counts the columns after the key from 0 and passes over empty ones.
// "strDay;Day;;Tag" therefore has two texts: language 0 gives "Day", language 1 gives "Tag" and
// language 2 finds nothing.
TEST_F(LocalizeTest, TextOfTheLanguageColumnAsTheMergingFieldsCountIt) {
    struct Case {
        std::string line;
        int32_t language;
        std::string text;
    };
    const Case cases[] = {
        {"strDay;Day;;Tag", 0, "Day"},
        {"strDay;Day;;Tag", 1, "Tag"},                 // the empty column is not counted
        {"strDay;Day;;Tag", 2, ""},                    // no such column
        {"strDay;Day;;Tag", ZUProcUtils::NoValue, ""}, // a language that is no number
        {";;strDay;;Day;", 0, "Day"},                  // stray separators
        {"strDay;", 0, ""},
        {"strDay = For every language", 3, "For every language"}, // a line without ";" stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " / language " + std::to_string(c.language));
        // Without the reset the second case would still see "Day" from the first, since a fixed
        // key that has a text keeps it.
        ResetLocalisation();
        // Must follow the reset, which puts the settings back to their defaults, and precede the
        // load, which picks the column.
        USettings::Language = c.language;
        WriteLocal("LocalStrings.csv", {c.line});
        ULocalize::LoadLocalStrings();
        EXPECT_EQ(ULocalTexts::strDay, c.text);
        // The key is known now, also when its text is empty.
        EXPECT_EQ(ULocalize::Localize("strDay"), c.text);
    }
}

// Broken lines stand both before and after GAMESTRINGS, so the plain part and the alias part of a
// file are both tried. The valid strUnknown line between them shows that loading goes on past
// broken ones.
TEST_F(LocalizeTest, MalformedLinesAreSkipped) {
    const std::string file =
        WriteLocal("LocalStrings.csv",
                   {"", ";", ";;;", "strDays", "=", "==;;", "\xA4;\xA7", "Key;English", "strUnknown;Unknown",
                    "GAMESTRINGS", ";", "=", " = ;", "$abcd", ";;;;;;;;", "no equals sign", "   =  value"});
    ULocalize::LoadLocalStrings();
    EXPECT_EQ(ULocalTexts::strUnknown, "Unknown");
    EXPECT_EQ(ULocalTexts::strDays, "");
    // Alias lines without a name of four characters are refused.
    auto refused = [&](int32_t index, const std::string& value) {
        // The reported name is empty for both refused lines, and the value is quoted with its
        // leading blanks.
        return Expected(
            1, {"ULocalize.LoadLocalStrings:", "Alias too short at line", std::to_string(index),
                "need at least 3 chars (ignored):", "", value, "in file:", file,
                "Can be a key parsed in alias itself! ($Cavalry = Cavalerie would be 3 = Cavalerie ..."});
    };
    // Line numbers in these entries count from 0: "no equals sign" is the sixteenth line and is
    // reported as 15. Other broken lines of the section, such as "=" and "$abcd", are passed over
    // without an entry.
    EXPECT_EQ(TakeLog(), Lines({refused(15, ""), refused(16, "  value"),
                                Expected(0, {"System local strings loaded from", file})}));
}

TEST_F(LocalizeTest, LocalizeFindsKeysAndAliases) {
    WriteLocal("LocalStrings.csv", {"strUnknown;Unknown thing", "strDays;", "GAMESTRINGS", "strAvailLow;Low",
                                    "$Plural = two or more"});
    ULocalize::LoadLocalStrings();
    struct Case {
        std::string name;
        std::string text;
    };
    // A leading "$" may be given or left out, and case does not matter. A name that is not found
    // comes back as it was asked for, "$" included, but a lone "$" gives an empty text.
    const Case cases[] = {
        {"strUnknown", "Unknown thing"},
        {"$strUnknown", "Unknown thing"},
        {"STRUNKNOWN", "Unknown thing"},
        {"strAvailLow", "Low"},      // only an alias of the GAMESTRINGS section
        {"$plural", " two or more"}, // the alias value as written
        {"strDays", ""},             // a fixed key with an empty text
        {"neither", "neither"},
        {"$neither", "$neither"},
        {"$", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ULocalize::Localize(c.name), c.text) << c.name;
}

TEST_F(LocalizeTest, GameStringsLinesBecomeAliases) {
    // The section opens after the line that holds GAMESTRINGS, even when the word ends another
    // key's text as here. "$abe" stands before it and so does not become an alias.
    const std::string a =
        WriteLocal("LocalStrings_a.csv",
                   {"$abe=before the section", "strTurn;Turn GAMESTRINGS", "$ab=x", "$abc=x", "$Abd = x",
                    "// $abf=y", "abcd", "", "strAvailLow;Low;Niedrig", "$abc=second"});
    // The section ends with its file: strDays is read here as a fixed key again, with "$abc"
    // replaced by the alias text "x".
    WriteLocal("LocalStrings_b.csv", {"strDays;$abc;Tage"});
    ULocalize::LoadLocalStrings();

    // Asks the parser directly, by the name without its "$". An empty result stands for an alias
    // that was not defined.
    auto alias = [](const std::string& name) {
        std::string value;
        TFileParser::ResolveParseVar(name, true, value);
        return value;
    };
    EXPECT_EQ(alias("abc"), "x"); // the first definition stays
    // Shows two rules at once: the line defines "$Abd", so case is ignored, and the blank after
    // "=" stays part of the value.
    EXPECT_EQ(alias("ABD"), " x");
    EXPECT_EQ(alias("abe"), "");
    EXPECT_EQ(alias("abf"), "");
    EXPECT_EQ(alias("strAvailLow"), "Low");
    // An alias of an earlier file stands in the lines of a later one.
    EXPECT_EQ(ULocalTexts::strDays, "x");
    const Lines log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    // The "$" counts towards the four characters a name needs: "$ab" has three and is refused,
    // "$abc" has four and is taken. The refused line is the third of its file, reported as 2.
    EXPECT_EQ(log[0], Expected(1, {"ULocalize.LoadLocalStrings:", "Alias too short at line", "2",
                                   "need at least 3 chars (ignored):", "$ab", "x", "in file:", a,
                                   "Can be a key parsed in alias itself! ($Cavalry = Cavalerie would be 3 = "
                                   "Cavalerie ..."}));
}

TEST_F(LocalizeTest, AliasLinesFollowTheLanguageToo) {
    USettings::Language = 1;
    WriteLocal("LocalStrings.csv", {"GAMESTRINGS", "strAvailLow;Low;Niedrig"});
    ULocalize::LoadLocalStrings();
    EXPECT_EQ(ULocalize::Localize("strAvailLow"), "Niedrig");
}

TEST_F(LocalizeTest, NoLocalisationFileLeavesEveryTextEmpty) {
    // A value other than zero, as if a game were already read, shows that a failed load leaves the
    // number alone.
    ULocalize::TurnsPerYear = 24;
    USettings::GameAcronym = "MOX";
    ULocalize::LoadLocalStrings();
    EXPECT_EQ(TakeLog(),
              Lines({Expected(3, {"ULocalize.LoadLocalStrings",
                                  "ULocalize.LoadLocalStrings, file not found:", UGlobVar::LocalStringsMask}),
                     Expected(0, {"System local strings loaded from", ""})}));
    // A missing localisation file is logged, but the program is not asked to end.
    EXPECT_FALSE(UPlatApp::TerminateRequested());
    EXPECT_EQ(ULocalTexts::strUnknown, "");
    // With a file present this text gets a default when the file lacks it, and the caption is
    // built from the acronym. Without one both stay empty, even though the acronym is set.
    EXPECT_EQ(ULocalTexts::strVersionUpd, "");
    EXPECT_EQ(ULocalize::VersionCaption, "");
    EXPECT_EQ(ULocalize::Localize("strUnknown"), "strUnknown");
    EXPECT_EQ(ULocalize::TurnsPerYear, 24);
    // A game read later asks for the turn names: there is no file to read them from.
    ULocalize::TurnsPerYear = 6;
    // Six turns a year has no set of names, so the number falls back to twelve even though no
    // names can be read, and nothing is logged.
    ULocalize::LoadTurnNames();
    EXPECT_EQ(ULocalize::TurnsPerYear, 12);
    EXPECT_EQ(TakeLog(), Lines());
}

TEST_F(LocalizeTest, VersionAndMailTextsAfterLoading) {
    struct Case {
        std::string version;
        std::string versionLine;
        std::string caption;
        std::string versionUpd;
    };
    // The first case leaves version and version line empty and so checks the defaults; the second
    // checks that given values take their place.
    const Case cases[] = {
        {"", "", "MOX 1.08", "1.0.4.3"},
        {"2.1", "strVersionUpd;1.2.0.0", "MOX 2.1", "1.2.0.0"},
    };
    for (const auto& c : cases) {
        ResetLocalisation();
        USettings::GameAcronym = "MOX";
        USettings::GameVersion = c.version;
        // The byte A7 in the file stands for a line break and becomes a single CR in the text.
        // When editing the literal, note that a hex escape swallows any hex digits that follow it:
        // "\xA7The" works because T is not one.
        WriteLocal("LocalStrings.csv", {"strMailSend;Dear sir,\xA7The orders follow.\xA7", c.versionLine});
        ULocalize::LoadLocalStrings();
        EXPECT_EQ(ULocalize::VersionCaption, c.caption);
        EXPECT_EQ(ULocalTexts::strVersionUpd, c.versionUpd);
        EXPECT_EQ(ULocalTexts::strMailSend, "Dear sir,\rThe orders follow.\r");
    }
}

TEST_F(LocalizeTest, ConvertedLinesAreNotReadAgainWhenTheParserForcesReloads) {
    UFileParser::ParserForceReload = true;
    WriteLocal("LocalStrings.csv", {"strDay;Day", "strTurn12_0;January"});
    ULocalize::LoadLocalStrings();
    EXPECT_EQ(ULocalTexts::strDay, "Day");
    EXPECT_EQ(ULocalize::TurnNames[0], "January");
    // The loader must leave the flag as it found it, since other users of the parser read the same
    // static.
    EXPECT_TRUE(UFileParser::ParserForceReload);
}

TEST_F(LocalizeTest, TurnNamesFollowTheTurnsPerYear) {
    Lines lines;
    // Writes 88 names, each telling its set and index, such as "P24.5", so a name taken from the
    // wrong set or place shows up in the comparison.
    for (int32_t turns : {4, 12, 24, 48})
        for (int32_t i = 0; i < turns; ++i)
            lines.push_back("strTurn" + std::to_string(turns) + "_" + std::to_string(i) + ";P" +
                            std::to_string(turns) + "." + std::to_string(i));
    WriteLocal("LocalStrings.csv", lines);
    ULocalize::LoadLocalStrings();
    // The cache may hold another file by the time a game asks again.
    UPlatFiles::WriteFile(Dir.File("other.txt"), "x = 1\r\n");
    // LoadTurnNames has to reach the localisation file again by itself and cannot count on the
    // parser still holding its lines.
    TFileParser::PreLoad(Dir.File("other.txt"));

    struct Case {
        int32_t set;
        int32_t counted;
    };
    // 6 and 0 have no set of their own and fall back to twelve. The larger set comes first, so
    // names left over from it would be noticed in the cases after it.
    for (const Case c : {Case{48, 48}, Case{6, 12}, Case{4, 4}, Case{24, 24}, Case{0, 12}}) {
        ULocalize::TurnsPerYear = c.set;
        ULocalize::LoadTurnNames();
        ASSERT_EQ(ULocalize::TurnsPerYear, c.counted) << c.set;
        for (int32_t i = 0; i < c.counted; ++i)
            EXPECT_EQ(ULocalize::TurnNames[i], "P" + std::to_string(c.counted) + "." + std::to_string(i));
    }
    EXPECT_EQ(TakeLog().size(), 1u); // the loader's report line
}

TEST(FormatLoc, FillsThePlaceholdersInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> values;
        std::string result;
    };
    // Values are put in one after another, each at the first placeholder then in the text. With
    // "a\xA4" and "b", the first step gives "a\xA4 of \xA4", and the second fills the placeholder
    // that came with the value: "ab of \xA4". Surplus values are ignored, and placeholders without
    // a value stay.
    const Case cases[] = {
        {"\xA4 of \xA4", {"3", "5"}, "3 of 5"},
        {"\xA4 of \xA4", {"3"}, "3 of \xA4"},
        {"\xA4 of \xA4", {"3", "5", "7"}, "3 of 5"},
        {"\xA4 of \xA4", {"a\xA4", "b"}, "ab of \xA4"}, // a value holding the placeholder takes the next one
        {"no value", {"3"}, "no value"},
        {"\xA4", {}, "\xA4"},
        {"", {"3"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ULocalize::FormatLoc(c.text, c.values), c.result) << c.text;
    EXPECT_EQ(ULocalize::FormatLoc("# and #", {"1", "2"}, "#"), "1 and 2");
    // An empty placeholder matches nothing, so the text comes back unchanged.
    EXPECT_EQ(ULocalize::FormatLoc("\xA4", {"1"}, ""), "\xA4");
}

// Needs no files or log: years, periods and seasons are worked out from TurnsPerYear and
// YearFirstTurn, and a test puts in the names it needs itself.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        USettings::ResetToDefaults();
        ULocalize::FreeLocalStrings();
        ULocalize::TurnsPerYear = 12;
        USettings::YearFirstTurn = 1850;
    }
    void TearDown() override {
        USettings::ResetToDefaults();
        ULocalize::FreeLocalStrings();
        ULocalize::TurnsPerYear = 0;
    }
};

TEST_F(CalendarTest, YearPeriodAndSeasonOfATurn) {
    struct Case {
        int32_t turnsPerYear;
        int32_t turn;
        std::string year;
        int32_t period;
        int32_t season;
    };
    // Turns count from 1. With four turns a year, turn 7 is six turns after the start: one full
    // year and two over, so 1851 and period 2. Turn 0 still falls in 1850, with period 1, while
    // turn -11 is a full year back, in 1849. The season depends on the year's length as well:
    // period 0 is season 3 with twelve turns but season 0 with forty-eight.
    const Case cases[] = {
        {12, 1, "1850", 0, 3},   {12, 13, "1851", 0, 3}, {12, 0, "1850", 1, 3},   {12, 3, "1850", 2, 0},
        {12, 6, "1850", 5, 1},   {12, 9, "1850", 8, 2},  {12, 11, "1850", 10, 3}, {12, 24, "1851", 11, 3},
        {12, -11, "1849", 0, 3}, {4, 7, "1851", 2, 2},   {4, 4, "1850", 3, 3},    {24, 30, "1851", 5, 0},
        {48, 49, "1851", 0, 0},  {0, 13, "1851", 0, 3}, // no game yet: twelve turns a year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.turnsPerYear) + " turns a year, turn " + std::to_string(c.turn));
        ULocalize::TurnsPerYear = c.turnsPerYear;
        EXPECT_EQ(ULocalize::GetTurnYear(c.turn), c.year);
        EXPECT_EQ(ULocalize::GetTurnPeriodIndex(c.turn), c.period);
        EXPECT_EQ(ULocalize::GetTurnSeason(c.turn), c.season);
    }
}

TEST_F(CalendarTest, DateTextInTheOrderOfTheLanguage) {
    // Turn 14 is thirteen turns after the start, one year and one period, so this is the one name
    // the dates below use.
    ULocalize::TurnNames[1] = "February";
    struct Case {
        int32_t language;
        bool withComma;
        std::string text;
    };
    // Languages 1 and 3 put the period name before the year, 0 and 2 after it; the flag adds the
    // comma in either order.
    const Case cases[] = {
        {0, false, "1851 February"}, {0, true, "1851, February"}, {1, true, "February, 1851"},
        {3, false, "February 1851"}, {2, true, "1851, February"},
    };
    for (const auto& c : cases) {
        USettings::Language = c.language;
        EXPECT_EQ(ULocalize::TurnToDateText(14, c.withComma), c.text) << c.language;
    }
    EXPECT_EQ(ULocalize::GetTurnPeriodName(14), "February");
    // More turns a year than there are period names: no name.
    ULocalize::TurnsPerYear = 100;
    // Turn 60 has period index 59, past the longest set of names, and must give an empty text
    // rather than read beyond the list.
    EXPECT_EQ(ULocalize::GetTurnPeriodName(60), "");
}

// The bundled module's localisation file holds every text the program shows so far.
class BundledTextsTest : public LocalizeTest {
protected:
    void SetUp() override {
        // Has to come first, because it resets the settings and sets the mask that the next lines
        // replace. The inherited TearDown restores the mask.
        LocalizeTest::SetUp();
        UGlobVar::LocalStringsMask =
            TestSupport::SourceDir() + "/modules/MOX/Settings/LocalStrings*.csv";
        USettings::GameAcronym = "MOX";
        USettings::GameVersion = "1.0";
        // Comes after the acronym and version are set, since the load builds VersionCaption from
        // them.
        ULocalize::LoadLocalStrings();
    }
};

TEST_F(BundledTextsTest, LoadsWithoutComplaint) {
    // A single report entry also means that no alias line of the bundled file was refused.
    EXPECT_EQ(TakeLog(),
              Lines({Expected(0, {"System local strings loaded from", ULocalize::CurrentLocalFile})}));
    EXPECT_EQ(ULocalize::VersionCaption, "MOX 1.0");
    const std::string data = TestSupport::ReadFile(ULocalize::CurrentLocalFile);
    for (size_t i = 0; i < data.size(); ++i)
        if (data[i] == '\n') {
            // The check on i keeps a line feed at the very start of the file from reading before
            // the data; it fails the test instead.
            ASSERT_TRUE(i > 0 && data[i - 1] == '\r') << "a line without CR LF at byte " << i;
        }
}

TEST_F(BundledTextsTest, HoldsTheTextsShownSoFar) {
    using namespace ULocalTexts;
    const std::string* shown[] = {&strBtnYesCaption,
                                  &strBtnNoCaption,
                                  &strBtnOkCaption,
                                  &strBtnCancelCaption,
                                  &strBtnAbortCaption,
                                  &strBtnIgnoreCaption,
                                  &strBtnAllCaption,
                                  &strBtnNoToAllCaption,
                                  &strBtnYesToAllCaption,
                                  &strBtnHelpCaption,
                                  &strDlgWarningCaption,
                                  &strDlgErrorCaption,
                                  &strDlgInformationCaption,
                                  &strDlgConfirmationCaption,
                                  &strDlgMessageCaption,
                                  &strCriticalErrorPart1,
                                  &strCriticalErrorPart2,
                                  &strCriticalErrorPart3,
                                  &strCriticalErrorFDBPart1,
                                  &strCriticalErrorFDBPart2,
                                  &strCriticalErrorFDBPart3,
                                  &strCriticalErrorFDBPart4,
                                  &strStallingErrorPart1,
                                  &strStallingErrorPart2,
                                  &strAccessErrorPart1,
                                  &strAccessErrorPart2,
                                  &strUnknown,
                                  &strDay,
                                  &strDays,
                                  &strTurn,
                                  &strTurns,
                                  &strRemain,
                                  &strIsActive};
    for (const std::string* text : shown)
        EXPECT_NE(*text, "");

    // Every asset that an asset record writes has its names.
    TAssetRec one, two;
    // Amounts of 1 and 2 cover names that differ between one and several.
    for (int32_t i = 0; i < AssetCount; ++i) {
        one[i] = 1;
        two[i] = 2;
    }
    for (const TAssetRec* rec : {&one, &two}) {
        const std::string text = ULocalize::AssetRecToText(*rec, false);
        // A missing name leaves its blanks behind: two in a row within the text, or one at its
        // end.
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
        EXPECT_NE(text.back(), ' ') << text;
    }

    // Every code of the name tables has its text.
    auto known = [](const std::string& text) { return !text.empty() && text != strUnknown; };
    // An empty text and the text for unknown both count as missing, so a code fails here whichever
    // of them it gives.
    for (int32_t code = 0; code <= 6; ++code)
        EXPECT_TRUE(known(ULocalize::GetUnitTypeName(code))) << code;
    for (int32_t code = 0; code <= 13; ++code)
        EXPECT_TRUE(known(ULocalize::GetMoveTypeName(code))) << code;
    for (int32_t code = 0; code <= 3; ++code)
        EXPECT_TRUE(known(ULocalize::GetPostureName(code))) << code;
    for (int32_t code = 0; code <= 3; ++code) {
        EXPECT_TRUE(known(ULocalize::GetROEName(true, code))) << code;
        EXPECT_TRUE(known(ULocalize::GetROEName(false, code))) << code;
        EXPECT_TRUE(known(ULocalize::GetCivLevelName(code))) << code;
    }
    for (int32_t code = -2; code <= 6; ++code)
        EXPECT_TRUE(known(ULocalize::GetColonialTypeName(code))) << code;
    for (int32_t code : {0, 1, 2, 3, 4, 5, 131, 132})
        EXPECT_TRUE(known(ULocalize::GetNetworkName(code))) << code;
    // The codes have gaps, so they are listed one by one; a new family has to be added here to be
    // checked.
    for (int32_t code :
         {0,  11,  12,  22,  23,  31,  32,  33,  34,  42,  52,  53,  54,  55,  56,    57,    62,
          63, 64,  65,  66,  71,  72,  73,  74,  75,  76,  92,  93,  94,  95,  96,    97,    98,
          99, 100, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 198, 199, 10000, 11000, 12000})
        EXPECT_TRUE(known(ULocalize::GetUnitFamilyName(code))) << code;
    for (int32_t code : {0, 9, 17, 30, 37, 50, 64, 100, 110, 115})
        EXPECT_TRUE(known(ULocalize::GetStructFamilyName(code))) << code;
    for (int32_t code = 501; code <= 509; ++code)
        EXPECT_TRUE(known(ULocalize::GetUnitFilterName(code))) << code;
    // Localize returns a missing key as it is, so a name that still contains "str" reveals a key
    // without a text in the file.
    for (int32_t code : {0, 1, 2, 3, 5, 6, 7})
        EXPECT_EQ(ULocalize::GetAbiApplyName(code).find("str"), std::string::npos) << code;
    for (int32_t code : {0, 4, 5, 6, 7})
        EXPECT_EQ(ULocalize::GetDiploRequestStatusName(code).find("str"), std::string::npos) << code;
    for (int32_t code = 0; code <= 6; ++code)
        EXPECT_EQ(ULocalize::GetAvailabilityName(code).find("str"), std::string::npos) << code;
    EXPECT_EQ(ULocalize::GetAbiApplyName(0), "Self");
}

TEST_F(BundledTextsTest, NamesEveryPeriodAndSomeTips) {
    EXPECT_NE(ULocalize::Tips[0], "");
    for (int32_t turns : {4, 12, 24, 48}) {
        ULocalize::TurnsPerYear = turns;
        ULocalize::LoadTurnNames();
        for (int32_t i = 0; i < turns; ++i)
            EXPECT_NE(ULocalize::TurnNames[i], "") << turns << " " << i;
    }
    // The loop ends with the names for forty-eight turns loaded, so the set for twelve must be
    // read again before the date is formed.
    ULocalize::TurnsPerYear = 12;
    ULocalize::LoadTurnNames();
    USettings::YearFirstTurn = 1850;
    // Turn 13 is twelve turns after the start: one full year and period 0.
    EXPECT_EQ(ULocalize::TurnToDateText(13, false), "1851 January");
}

} // namespace
