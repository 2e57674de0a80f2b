// The tagged data-file parser: key lookups, records, aliases, includes and
// the writer of settings lines.
#include "LogLines.h"
#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "core/UZulZip.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace UFileParser;
using LogLines::Expected;
using TestSupport::TTempDir;
using Lines = std::vector<std::string>;

namespace {

// Ends the last line with CR LF too, so the result can be compared byte for byte with a file the
// parser wrote.
std::string Crlf(const Lines& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

// The parser works through static functions and global switches, so its cached file and alias
// table would outlive a test. SetUp gives the switches known values and releases the parser;
// TearDown releases it again for whatever runs next.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The logger is redirected before the other steps, so whatever they might log goes to this
        // test's own file.
        TestSupport::ResetLogger(Log);
        // With reloading off, a second lookup in the same file answers from the cache; several
        // tests rely on that and switch it on just for one call.
        ParserForceReload = false;
        ParserAliasesOnLoad = true;
        AliasNameHoldsBlanks = true;
        incMaxNumber = 128;
        USettings::MultipleAliasCheck = 0;
        TFileParser::Release();
    }
    void TearDown() override {
        TFileParser::Release();
        USettings::MultipleAliasCheck = 0;
        TestSupport::ResetLogger();
    }
    // The log so far, emptied for the next step.
    Lines TakeLog() {
        // The file may not exist when nothing was logged, hence the test before reading. Deleting
        // it afterwards makes each call return just the lines written since the previous one.
        Lines bodies = UPlatFiles::FileExists(Log) ? LogLines::Bodies(Log) : Lines();
        UPlatFiles::DeleteFile(Log);
        return bodies;
    }
    // The default "<def>" occurs in no test file, so a key that was not found differs visibly from
    // one with an empty value.
    std::string Value(const std::string& file, const std::string& key, const std::string& def = "<def>",
                      bool cutComment = true) {
        std::string value;
        TFileParser::GetValue(file, key, def, cutComment, value);
        return value;
    }

    // Dir has to be declared before Log: members are initialised in declaration order, and Log
    // takes its path from Dir.
    TTempDir Dir;
    std::string Log = Dir.File("main.log");
};

} // namespace

// ---- Key lookups ------------------------------------------------------------------

TEST_F(ParserTest, GetValueFollowsTheKeyRules) {
    const std::string file = Dir.Write("Unit.ini", Crlf({
                                                       "SpeedMax = 3",
                                                       "Speed = 12 // fast",
                                                       "Empty =",
                                                       "Double = = 5",
                                                       "Dup = first",
                                                       "Dup = second",
                                                       "\t\tTabbed = 1",
                                                       "NoEquals 7",
                                                       "  Case = MixedValue  ",
                                                       "Comment = // only a comment",
                                                       "=orphan",
                                                       "Caf\xE9 = 1252",
                                                   }));
    struct Case {
        std::string key;
        bool cut;
        std::string expected;
    };
    // The expected texts separate three outcomes: a value, an empty value for a key with nothing
    // after "=", and the default for a line without "=" or a missing key. "Double = = 5" gives 5
    // because a second "=" at the start of the value is dropped.
    const Case cases[] = {
        {"Speed", true, "12"}, // the longer key before it never answers
        {"Speed", false, "12 // fast"},
        {"SpeedMax", true, "3"},
        {"Empty", true, ""}, // empty, not the default
        {"Double", true, "5"},
        {"Dup", true, "first"}, // the first line wins
        {"tabbed", true, "1"},
        {" CASE ", true, "MixedValue"}, // key trimmed and case ignored, value case kept
        {"Comment", true, ""},
        {"Comment", false, "// only a comment"},
        {"NoEquals", true, "<def>"},
        {"Spe", true, "<def>"}, // a part of a key is no key
        {"Missing", true, "<def>"},
        {"", true, "<def>"},       // an empty key matches nothing
        {"CAF\xE9", true, "1252"}, // only ASCII letters change case
        {"CAF\xC9", true, "<def>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(file, c.key, "<def>", c.cut), c.expected) << "[" << c.key << "]";

    int32_t line = 0;
    std::string value;
    TFileParser::GetValueAndLine(file, "case", line, "", true, value);
    // Line numbers count from 0, so the ninth line written has number 8. A missing key gives -1,
    // so the result must be checked before it is used as an index.
    EXPECT_EQ(line, 8);
    EXPECT_EQ(TFileParser::GetLines()[8], "Case = MixedValue"); // trimmed in the cache
    TFileParser::GetValueAndLine(file, "Missing", line, "x", true, value);
    EXPECT_EQ(line, -1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ParserTest, GetValueTrimsEveryLineItPassesThatHoldsTheKey) {
    const Lines file = {
        "  Speed: none ",         // no "=": passed untouched
        "  SpeedMax = 3  ",       // holds the key and "=": trimmed though it does not match
        "  Other = 1  ",          // does not hold the key
        "\tSPEED = 12 ",          // the answer
        "  Speed = 13  ",         // after the answer: not reached
        "  MaxSpeedOfAll = 9  ",  // idem
    };
    const std::string path = Dir.Write("Trim.ini", Crlf(file));
    // The lookup walks down to the first match, "SPEED = 12", and trims "SpeedMax = 3" on its way
    // because that line contains the key and an "=". The two lines after the match keep their
    // blanks.
    EXPECT_EQ(Value(path, "speed"), "12");
    EXPECT_EQ(TFileParser::GetLines(), (Lines{"  Speed: none ", "SpeedMax = 3", "  Other = 1  ", "SPEED = 12",
                                              "  Speed = 13  ", "  MaxSpeedOfAll = 9  "}));
    // HasKey trims nothing; a key that no line has passes every line.
    ParserForceReload = true;
    // The forced reload brings the untrimmed lines back; without it the cache would still show the
    // trimming of the lookup before, and nothing could be said about HasKey.
    EXPECT_TRUE(TFileParser::HasKey(path, "Other"));
    ParserForceReload = false;
    EXPECT_EQ(TFileParser::GetLines(), file);
    // "Max" is part of two keys but equals neither, so the answer is the default. The search still
    // passes every line, and both lines that contain it end up trimmed.
    EXPECT_EQ(Value(path, "Max"), "<def>");
    EXPECT_EQ(TFileParser::GetLines(), (Lines{"  Speed: none ", "SpeedMax = 3", "  Other = 1  ", "\tSPEED = 12 ",
                                              "  Speed = 13  ", "MaxSpeedOfAll = 9"}));
    // A record read of the cache sees the trimmed lines too.
    ParserForceReload = true;
    EXPECT_EQ(Value(path, "Other"), "1");
    // Reloading has to be off again before the record is read, or the file would be read anew and
    // the record would hold the untrimmed line.
    ParserForceReload = false;
    Lines record;
    TFileParser::ReadFileRecord(path, "Other", "Other", 0, record);
    EXPECT_EQ(record, (Lines{"Other = 1"}));
}

TEST_F(ParserTest, PreLoadOfAnEmptyNameAndLinesOfFilesOfOtherSizes) {
    // Nothing is cached under the empty name at first: nothing happens.
    EXPECT_FALSE(TFileParser::PreLoad(""));
    EXPECT_TRUE(TakeLog().empty());

    const std::string longer = Dir.Write("Long.ini", Crlf({"A = a long line that needs memory of its own", "B = 2", "C = 3"}));
    const std::string shorter = Dir.Write("Short.ini", "Only = 1\r\n");
    EXPECT_EQ(Value(longer, "C"), "3");
    EXPECT_EQ(Value(shorter, "Only"), "1");
    // The shorter file replaces the cached one completely; no line of the three-line file may
    // remain behind the first.
    EXPECT_EQ(TFileParser::GetLines(), Lines{"Only = 1"});
    EXPECT_EQ(Value(longer, "A"), "a long line that needs memory of its own");
    EXPECT_EQ(TFileParser::GetLines().size(), 3u);

    // Another name than the cached one: the empty name is no file.
    EXPECT_FALSE(TFileParser::PreLoad(""));
    EXPECT_EQ(TakeLog(), (Lines{Expected(2, {"TFileParser.PreLoad", "File not found: ", ""})}));
    // A failed load leaves no file name in the cache, so the empty name now equals the cached one
    // and the call returns without looking for a file. That is why no second message appears.
    EXPECT_FALSE(TFileParser::PreLoad(""));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(ParserTest, HasKeyNeedsAnEqualsSignAndTheWholeKey) {
    const std::string bare = Dir.Write("Bare.ini", "Speed\r\n");
    const std::string tabbed = Dir.Write("Tabbed.ini", "\t\tSpeed = 1\r\nSpeedMax = 2\r\n");
    EXPECT_FALSE(TFileParser::HasKey(bare, "Speed"));
    EXPECT_TRUE(TFileParser::HasKey(tabbed, "Speed"));
    EXPECT_TRUE(TFileParser::HasKey(tabbed, "speedmax"));
    EXPECT_FALSE(TFileParser::HasKey(tabbed, "Spee"));
    // The key is taken as given, blank included, whereas GetValue trims its key first; the same
    // text can therefore succeed there and fail here.
    EXPECT_FALSE(TFileParser::HasKey(tabbed, " Speed")); // the key is not trimmed
    EXPECT_FALSE(TFileParser::HasKey(tabbed, ""));
}

// One call has to give the same answer as HasKey followed by GetValue with the comment kept, so
// "Speed" yields "1 // fast".
TEST_F(ParserTest, FindValueIsHasKeyThenGetValue) {
    const std::string file =
        Dir.Write("Model.mdl", Crlf({"\t\tSpeed = 1 // fast", "SpeedMax==  2", "Empty =", "Bare", "  Name = Gun  "}));
    const std::vector<std::string> keys = {"Speed", "speedmax", "Empty", "Bare", "Spee", " Speed", "", "Name",
                                           "Missing"};
    for (const auto& key : keys) {
        // The marker shows that a failed search leaves the caller's string alone: no default and
        // no empty text is written to it.
        std::string found = "<untouched>";
        const bool present = TFileParser::FindValue(file, key, found);
        EXPECT_EQ(present, TFileParser::HasKey(file, key)) << key;
        EXPECT_EQ(found, present ? Value(file, key, "", false) : "<untouched>") << key;
    }
    // The lines it passed are trimmed as GetValue trims them.
    EXPECT_EQ(TFileParser::GetLines()[4], "Name = Gun");
}

TEST_F(ParserTest, FindValueWithAHashedKeyAnswersAsWithItsText) {
    // The keys are made once and used on every file, as a loader does.
    const std::vector<std::string> texts = {"Speed", "speedmax", "Empty", "Bare", "Spee", " Speed", "", "Name",
                                            "Missing"};
    // The keys are built once, outside the loop over the files, so nothing in them may depend on
    // the file that is cached at the time.
    const std::vector<TFileParser::TKey> keys(texts.begin(), texts.end());
    const std::vector<std::vector<std::string>> files = {
        {"\t\tSpeed = 1 // fast", "SpeedMax==  2", "Empty =", "Bare", "  Name = Gun  "},
        {"NAME = Tank", "speed = 7", "Missing=x", "  Speed = 8"},
    };
    for (size_t f = 0; f < files.size(); ++f) {
        // Two files with equal content let both kinds of lookup start alike. As one file is cached
        // at a time, switching names makes each lookup read its file again, free of the trimming
        // the other one did.
        const std::string withText = Dir.Write("Text" + std::to_string(f) + ".mdl", Crlf(files[f]));
        const std::string withHash = Dir.Write("Hash" + std::to_string(f) + ".mdl", Crlf(files[f]));
        for (size_t k = 0; k < keys.size(); ++k) {
            std::string expected = "<untouched>", found = "<untouched>";
            const bool present = TFileParser::FindValue(withText, texts[k], expected);
            // This has to be a copy: GetLines gives access to the cache itself, which the next
            // lookup refills from the other file.
            const std::vector<std::string> expectedLines = TFileParser::GetLines();
            EXPECT_EQ(TFileParser::FindValue(withHash, keys[k], found), present) << f << ' ' << texts[k];
            EXPECT_EQ(found, expected) << f << ' ' << texts[k];
            EXPECT_EQ(TFileParser::GetLines(), expectedLines) << f << ' ' << texts[k];
        }
    }
}

TEST_F(ParserTest, PreLoadTextLoadsAFileFromItsText) {
    TFileParser::AddAlias("Red", "200|0|0|255");
    const std::string file = Dir.Write("Faction.ini", Crlf({"Color = $Red", "Speed = 4"}));
    ASSERT_TRUE(TFileParser::PreLoad(file));
    // The loaded text is what the file holds, with "$Red" still in it, although the cached lines
    // had their aliases replaced. It can therefore be loaded again later and get the aliases valid
    // at that time.
    const std::string text = TFileParser::LoadedText();
    EXPECT_EQ(text, Crlf({"Color = $Red", "Speed = 4"}));

    const std::string other = Dir.Write("Other.ini", "Speed = 9\r\n");
    // Reading another file pushes the first one out of the cache, so the answers below must come
    // from the text passed in.
    EXPECT_EQ(Value(other, "Speed"), "9");
    TFileParser::PreLoadText(file, text);
    EXPECT_EQ(Value(file, "Color"), "200|0|0|255");
    EXPECT_EQ(Value(file, "Speed"), "4");
    // Loaded from the text even when the cache holds the file already.
    TFileParser::PreLoadText(file, "Speed = 5\nSpeed = 6");
    EXPECT_EQ(Value(file, "Speed"), "5");
    EXPECT_EQ(TFileParser::GetLines().size(), 2u);
}

TEST_F(ParserTest, LookupsSeeLinesChangedThroughGetLines) {
    // The localisation loader rewrites "key;text" lines in the cache, then
    // looks its keys up.
    const std::string file = Dir.Write("Local.csv", Crlf({"strYes;Yes;Oui", "strNo;No;Non", "Plain = 1"}));
    EXPECT_TRUE(TFileParser::PreLoad(file));
    // The line has no "=" yet, so it holds no key. The negative answer must not be remembered once
    // the line has been rewritten.
    EXPECT_FALSE(TFileParser::HasKey(file, "strYes"));
    EXPECT_EQ(Value(file, "Plain"), "1");
    // The loop takes references, so it edits the cached lines themselves: "strYes;Yes;Oui" becomes
    // "strYes=Yes". The lookups before it may have built a search structure, which must not answer
    // for the old lines.
    for (auto& line : TFileParser::GetLines())
        if (line.find(';') != std::string::npos)
            line = ZUProcUtils::GetField(line, 1, ';', 1) + "=" + ZUProcUtils::GetField(line, 2, ';', 1);
    EXPECT_EQ(Value(file, "strNo"), "No");
    EXPECT_TRUE(TFileParser::HasKey(file, "STRYES"));

    // The insertion shifts the other lines by one, and the new first line now wins over "Plain =
    // 1".
    TFileParser::GetLines().insert(TFileParser::GetLines().begin(), "Plain = 0");
    EXPECT_EQ(Value(file, "Plain"), "0");
    TFileParser::GetLines()[0] = "Renamed = 2";
    EXPECT_EQ(Value(file, "Plain"), "1");
    EXPECT_EQ(Value(file, "Renamed"), "2");
}

TEST_F(ParserTest, ManyKeysOfAGeneratedFile) {
    Lines lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back("Key" + std::to_string(i) + " = " + std::to_string(i * 7));
    // The duplicate differs in case and stands last, so a table in which later keys replace
    // earlier ones would answer "duplicate" instead of 35.
    lines.push_back("key5 = duplicate");
    const std::string file = Dir.Write("Big.ini", Crlf(lines));
    // Steps of 37 sample the file from Key0 to Key1998; Key37, for example, must give 37 * 7 =
    // 259. The upper case shows that case is ignored at this size too.
    for (int i = 0; i < 2000; i += 37)
        EXPECT_EQ(Value(file, "KEY" + std::to_string(i)), std::to_string(i * 7));
    EXPECT_EQ(Value(file, "key5"), "35");
    // The last key written is Key1999. Key200 is the beginning of the text asked for and must not
    // answer for it.
    EXPECT_EQ(Value(file, "Key2000"), "<def>");
}

TEST_F(ParserTest, LineRulesOfListsAndSingleLines) {
    Lines list = {"  Other = 1", "Key = = 5  ", "Key = 6"};
    std::string value;
    TFileParser::GetValueFromList(list, "key", "d", value);
    // Here the second "=" stays in the value, whereas GetValue on a file drops it; code that moves
    // from one call to the other has to allow for that.
    EXPECT_EQ(value, "= 5");
    EXPECT_EQ(list[0], "Other = 1"); // looked-at lines are trimmed in the list
    EXPECT_EQ(list[1], "Key = = 5");
    TFileParser::GetValueFromList(list, "None", "d", value);
    EXPECT_EQ(value, "d");

    // ParseLine has no switch for comments and keeps "// elite" in the value; only the blanks at
    // both ends go.
    TFileParser::ParseLine("Name", " Name = Grenadiers // elite ", "d", value);
    EXPECT_EQ(value, "Grenadiers // elite");
    TFileParser::ParseLine("Name", "NameX = 1", "d", value);
    EXPECT_EQ(value, "d");
    // ParseLineText takes no default, so a line with another key gives an empty text.
    TFileParser::ParseLineText("Name", "Other = 1", value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(TFileParser::ReadIntFromLine("Men", "Men = 1200"), 1200);
    EXPECT_EQ(TFileParser::ReadIntFromLine("Men", "Men = many"), 0);
    EXPECT_EQ(TFileParser::ReadIntFromLine("Men", "Guns = 4"), 0);
    // The integer of a line is the conversion of the value ParseLine finds.
    for (const char* line : {"    Men              = 123", "  Men  =  -0000000042", "Men = 2147483647",
                             "Men = -2147483648", "Men = 2147483648", "Men = 99999999999", "Men = 12 ", "Men = 1 2",
                             "Men = -", "Men = \t7", "Men =", "Men = +5", "Men==8", "men = 9"}) {
        TFileParser::ParseLine("Men", line, "0", value);
        // The direct reading must agree with the two-step way for blanks, signs, missing digits
        // and values just outside 32 bits. No literal results are needed, since SafeStrToInt sets
        // them.
        EXPECT_EQ(TFileParser::ReadIntFromLine("Men", line), ZUProcUtils::SafeStrToInt(value, true, 0)) << line;
    }

    // The line is split at its first "=", and both halves are trimmed: the key keeps its inner
    // blank and the value keeps the later "=". Without "=", the key is empty and the whole trimmed
    // text is the value.
    EXPECT_EQ(TFileParser::ExtractKey("  a b = c = d "), "a b");
    EXPECT_EQ(TFileParser::ExtractKey("no key"), "");
    EXPECT_EQ(TFileParser::ExtractValue("  a b = c = d "), "c = d");
    EXPECT_EQ(TFileParser::ExtractValue("  no key "), "no key");
}

// ---- Loading ----------------------------------------------------------------------

TEST_F(ParserTest, PreLoadReadsAFileOnceAndForgetsAFailedOne) {
    const std::string file = Dir.Write("A.ini", "Speed = 1\r\n");
    EXPECT_TRUE(TFileParser::PreLoad(file));
    // The result tells whether the file was read, not whether it is available, so false is also
    // the normal answer for a cached file.
    EXPECT_FALSE(TFileParser::PreLoad(file)); // cached
    Dir.Write("A.ini", "Speed = 2\r\n");
    // The file on disk already says 2, but the cache still answers until a reload is forced.
    EXPECT_EQ(Value(file, "Speed"), "1");
    ParserForceReload = true;
    EXPECT_TRUE(TFileParser::PreLoad(file));
    EXPECT_EQ(Value(file, "Speed"), "2");
    ParserForceReload = false;

    // Nothing of the last file answers for a file that could not be read.
    const std::string missing = Dir.File("Missing.ini");
    EXPECT_FALSE(TFileParser::PreLoad(missing));
    // The failed load is not remembered, so this lookup tries the file again. That explains the
    // two equal messages in the log below.
    EXPECT_EQ(Value(missing, "Speed"), "<def>");
    EXPECT_TRUE(TFileParser::GetLines().empty());
    // The first four bytes are the signature of a ZIP entry, so the file is taken for an archive
    // and fails on extraction instead of being read as text.
    const std::string broken = Dir.Write("Broken.ini", std::string("PK\x03\x04", 4) + "not an archive");
    EXPECT_EQ(Value(broken, "Speed"), "<def>");

    // The extraction logs its own error before PreLoad logs the failed load, so a damaged archive
    // leaves two messages.
    const std::string extracted =
        Expected(2, {"UZulZip.ExtractFromZip", "None or more than one extracted file"});
    EXPECT_EQ(TakeLog(), (Lines{
                             Expected(2, {"TFileParser.PreLoad", "File not found: ", missing}),
                             Expected(2, {"TFileParser.PreLoad", "File not found: ", missing}),
                             extracted,
                             Expected(2, {"TFileParser.PreLoad", "Error on loading file: ", broken}),
                         }));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
    // The same file again is read again.
    EXPECT_TRUE(TFileParser::PreLoad(file));
}

TEST_F(ParserTest, ZippedFilesAreReadKeyByKey) {
    const std::string text = Dir.Write("Game.tmp", "Turn = 7\r\nFaction = AAA\r\n");
    ASSERT_TRUE(UZulZip::AddToZip(text, Dir.File("Game.hst"), UZulZip::ArchivePassword(), false));
    // The archive is read through the same call as a plain text file; the caller does not have to
    // know which kind it has.
    EXPECT_EQ(Value(Dir.File("Game.hst"), "Faction"), "AAA");
    EXPECT_EQ(Value(Dir.File("Game.hst"), "Turn"), "7");
    // Neither the packed source Game.tmp nor an extracted copy may remain in the directory.
    EXPECT_EQ(ZUProcUtils::ListFiles(Dir.File("*.tmp"), false), "");
}

// ---- Records ----------------------------------------------------------------------

TEST_F(ParserTest, RecordsByIndexAndOneAfterTheOther) {
    const Lines lines = {
        "// fonts", "{Font}", "Name = Small", "{/Font}", "  {font}", "Name = Large",  "  {/FONT}",
        "junk",     "{Font}", "Name = Bold",  "{/Font}", "{Font}",   "Name = Broken",
    };
    Lines record;
    // Records are counted from 0, and their tags match regardless of case and of blanks around
    // them. The lines are copied as they stand, so the blanks reach the caller.
    EXPECT_TRUE(TFileParser::ReadRecord(lines, "{Font}", "{/Font}", 1, record, false));
    EXPECT_EQ(record, (Lines{"  {font}", "Name = Large", "  {/FONT}"}));
    EXPECT_FALSE(TFileParser::ReadRecord(lines, "{Font}", "{/Font}", 4, record, false));
    EXPECT_TRUE(record.empty());
    // A record without its closing line.
    EXPECT_FALSE(TFileParser::ReadRecord(lines, "{Font}", "{/Font}", 3, record, false));
    EXPECT_EQ(record, (Lines{"{Font}", "Name = Broken"}));

    Lines names;
    int32_t index = 0;
    // The index comes back on the closing line, so the caller has to step past it before the next
    // search. It stops at 3, 6 and 10; the last search starts at 11, finds no closing tag and
    // leaves the index at 13, the number of lines.
    while (TFileParser::ReadNextRecord(lines, "{FONT}", "{/FONT}", index, record, false)) {
        EXPECT_NE(lines[size_t(index)].find("{/"), std::string::npos); // left on the closing line
        std::string name;
        TFileParser::GetValueFromList(record, "Name", "", name);
        names.push_back(name);
        ++index;
    }
    EXPECT_EQ(names, (Lines{"Small", "Large", "Bold"}));
    EXPECT_EQ(index, int32_t(lines.size()));
    EXPECT_EQ(record, (Lines{"{Font}", "Name = Broken"}));
}

TEST_F(ParserTest, FileRecords) {
    const std::string file = Dir.Write("Fonts.ini", Crlf({"{Font}", "Id = 0", "{/Font}", "{Font}", "Id = 1",
                                                          "{/Font}", "{Font}", "Id = 2", "{/Font}"}));
    // The old line shows that the output list is replaced, not extended.
    Lines record = {"old"};
    EXPECT_TRUE(TFileParser::ReadFileRecord(file, "{Font}", "{/Font}", 1, record));
    EXPECT_EQ(record, (Lines{"{Font}", "Id = 1", "{/Font}"}));
    EXPECT_FALSE(TFileParser::ReadFileRecord(file, "{Font}", "{/Font}", 3, record));
    EXPECT_TRUE(record.empty());

    // Clearing the cache name makes the next PreLoad read the file again.
    EXPECT_FALSE(TFileParser::PreLoad(file));
    TFileParser::ReadRecord(TFileParser::GetLines(), "{Font}", "{/Font}", 0, record, true);
    EXPECT_TRUE(TFileParser::PreLoad(file));
}

// ---- Aliases ----------------------------------------------------------------------

TEST_F(ParserTest, AliasFilesAreLoadedInListingOrder) {
    const std::string folder = Dir.File("Aliases");
    // This file is written first but must be read second: Crimson and Both need the Red defined in
    // A.ini, and Dup has to keep the value given there.
    Dir.Write("Aliases/b.ini", Crlf({
                                   "$Dup = second",
                                   "$Crimson = $Red // a comment",
                                   "$Both = $Red|$Crimson",
                                   "$Odd = $X=y",
                               }));
    Dir.Write("Aliases/A.ini", Crlf({
                                   "// colours",
                                   "  $Red = 200|0|0|255",
                                   "$Dup = first",
                                   "$12 = twelve",
                                   "$Bad$Name = x",
                                   "$Empty =",
                                   "Plain = not an alias",
                               }));
    Dir.Write("Aliases/sub/c.ini", "$Deep = 1\r\n");
    Dir.Write("Aliases/notes.txt", "$Note = 1\r\n");

    EXPECT_EQ(TFileParser::MakeAliases(folder, "$"), 8);
    // The messages follow the reading order, A.ini before b.ini. The position 4 counts from 1: in
    // "Bad$Name" the second "$" is the fourth character.
    EXPECT_EQ(
        TakeLog(),
        (Lines{
            Expected(0, {"TFileParser.MakeAliases:", "Adding Alias:", "12", "is a numeric", "in file",
                         folder + "/A.ini", "this is deemed misleading, please change."}),
            Expected(1, {"=> TFileParser.AddAlias:", "Alias has an alias indicator at position:", "4"}),
            Expected(2, {"TFileParser.MakeAliases", "Odd", "$X=y",
                         "is an alias to an unparsed alias (circular reference). Rename your alias files so "
                         "that the first to be parsed is read before the second."}),
            Expected(0, {"TFileParser.MakeAliases ", "8", " Aliases loaded, out of ", "2", "files "}),
        }));

    struct Case {
        std::string name;
        std::string value;
    };
    // Names are found with or without "$" and in any case. Deep stands in a subfolder and Note in
    // a .txt file, so neither was loaded, and an unknown name comes back without its "$".
    const Case cases[] = {
        {"$Red", "200|0|0|255"},
        {"red", "200|0|0|255"},
        {"Crimson", "200|0|0|255"},
        {"Dup", "first"},
        {"Both", "200|0|0|255|200|0|0|255"},
        {"12", "twelve"},
        {"$Deep", "Deep"},
        {"Note", "Note"},
        {"BadName", "BadName"},
    };
    for (const auto& c : cases) {
        std::string value;
        TFileParser::ResolveParseVar(c.name, false, value);
        EXPECT_EQ(value, c.value) << c.name;
    }
    std::string value = "x";
    // With the second argument true, an unknown name gives an empty text instead of the name, and
    // the old content of the output is overwritten.
    TFileParser::ResolveParseVar("$Unknown", true, value);
    EXPECT_EQ(value, "");

    // Another load starts from an empty table.
    Dir.Write("Other/z.ini", "$Zulu = 26\r\n");
    // The new load drops the aliases of the first folder, so Red is unknown again and resolves to
    // its own name.
    EXPECT_EQ(TFileParser::MakeAliases(Dir.File("Other"), "$"), 1);
    TFileParser::ResolveParseVar("Red", false, value);
    EXPECT_EQ(value, "Red");
}

TEST_F(ParserTest, DuplicateAliasesAreReportedOnRequest) {
    TFileParser::AddAlias("$Red", "200|0|0|255");
    TFileParser::AddAlias("Blue", "0|0|255|255");
    // This second definition differs only in case. It is dropped without a message while the check
    // is off, and the first value stays in force with the check on as well.
    TFileParser::AddAlias("RED", "1|1|1|1");
    EXPECT_TRUE(TakeLog().empty());
    USettings::MultipleAliasCheck = 1;
    TFileParser::AddAlias("red", "2|2|2|2");
    EXPECT_EQ(TakeLog(), (Lines{Expected(0, {"=> TFileParser.AddAlias", ": Alias already in list:", "RED",
                                             "2|2|2|2", "at position", "1"})}));
    std::string value;
    TFileParser::ResolveParseVar("Red", false, value);
    EXPECT_EQ(value, "200|0|0|255");
}

TEST_F(ParserTest, AliasesAreSubstitutedOnLoad) {
    TFileParser::AddAlias("Red", "200|0|0|255");
    const std::string file = Dir.Write("Faction.ini", Crlf({
                                                          "Color = $Red",
                                                          "  Border=$Red|$Gold",
                                                          "$Red = keys stay",
                                                          "Speed = 4",
                                                      }));
    EXPECT_EQ(Value(file, "Color"), "200|0|0|255");
    // A line in which an alias was replaced is written anew, with its indent removed and its key
    // padded; a line without one keeps its form. The unknown "$Gold" becomes its name in capitals,
    // and a "$" in the key is left alone.
    EXPECT_EQ(TFileParser::GetLines(), (Lines{
                                           "Color            = 200|0|0|255",
                                           "Border           = 200|0|0|255|GOLD",
                                           "$Red = keys stay",
                                           "Speed = 4",
                                       }));

    ParserAliasesOnLoad = false;
    // The switch takes effect on loading, so the cached lines with their replaced aliases have to
    // be read again before "$Red" can be seen.
    ParserForceReload = true;
    EXPECT_EQ(Value(file, "Color"), "$Red");
    ParserForceReload = false;
    EXPECT_TRUE(TFileParser::SubstituteAliasesInList(TFileParser::GetLines(), "$"));
    EXPECT_EQ(Value(file, "Color"), "200|0|0|255");
    // Nothing is left to replace, so the result is false. The "$Red" that stands as a key does not
    // count as an alias to treat.
    EXPECT_FALSE(TFileParser::SubstituteAliasesInList(TFileParser::GetLines(), "$"));
}

TEST_F(ParserTest, WhereAnAliasNameEnds) {
    TFileParser::AddAlias("Red", "200|0|0|255");
    TFileParser::AddAlias("Red Army", "the army");
    TFileParser::AddAlias("Snd", "boom.wav");
    struct Case {
        std::string text;
        bool holdsBlanks;
        std::string expected;
        bool replaced;
    };
    // Where names may hold blanks, "$Red Army" is looked up as one name; where they may not, the
    // name ends at the blank and " Army" follows the value of Red. A "|" or ";" ends the name in
    // both modes, and a comment after it is dropped together with the alias.
    const Case cases[] = {
        {"$Red", true, "200|0|0|255", true},
        {"$red|$Snd", true, "200|0|0|255|boom.wav", true},
        {"key;$Red;text", true, "key;200|0|0|255;text", true},
        {"$Red Army|x", true, "the army|x", true},
        {"$Red Army|x", false, "the army|x", true}, // a "|" ends the name before any blank
        {"$Red Army", true, "the army", true},
        {"$Red Army", false, "200|0|0|255 Army", true},
        {"$Snd // comment", true, "boom.wav", true},
        {"  $Unknown sound  ", true, "UNKNOWN SOUND", true},
        {"Key = 5", true, "Key = 5", false},
        {"$Key = 5", true, "$Key = 5", false}, // only the value part is treated
        {"", true, "", false},
        // A line with a key keeps it, written again in the file's layout;
        // its value is trimmed before each round, the text after the last
        // alias of a round is kept as it comes.
        {"Name = $Red", true, TFileParser::FormatValueLine("Name", "200|0|0|255", false), true},
        {" Name=$Pad|$Snd ", true, TFileParser::FormatValueLine("Name", "x  |boom.wav", false), true},
        {"Name = $Snd|$Pad", true, TFileParser::FormatValueLine("Name", "boom.wav|  x  ", false), true},
        {"Name = $Eq|$Snd", true, TFileParser::FormatValueLine("Name", "a = b|boom.wav", false), true},
        // Without a key, an alias holding "=" gives the text one.
        {"$Eq|$Snd", true, TFileParser::FormatValueLine("a", "b|boom.wav", false), true},
        {" = $Snd", true, "boom.wav", true},
    };
    // The blanks in this value show the trimming. In " Name=$Pad|$Snd " a second round follows for
    // Snd and trims the front first, giving "x  |boom.wav". In "Name = $Snd|$Pad" no round
    // follows, so both blanks on each side of the x stay.
    TFileParser::AddAlias("Pad", "  x  ");
    TFileParser::AddAlias("Eq", "a = b");
    for (const auto& c : cases) {
        // The switch is set before each substitution because the cases alternate between both
        // modes.
        AliasNameHoldsBlanks = c.holdsBlanks;
        std::string text = c.text;
        EXPECT_EQ(TFileParser::SubstituteAliases(text, "$"), c.replaced) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
    EXPECT_EQ(TFileParser::ResolveAliasText("Snd"), "boom.wav");
    EXPECT_EQ(TFileParser::ResolveAliasText("$Snd"), "boom.wav");
    EXPECT_EQ(TFileParser::ResolveAliasText(""), "");
}

TEST_F(ParserTest, AnAliasLeadingBackToItselfStopsAndIsLoggedOnce) {
    // The value contains the alias itself, so replacing it brings "$Loop" back in each round and
    // the substitution needs its own way to stop.
    TFileParser::AddAlias("Loop", "a$Loop");
    std::string text = "Name = $Loop";
    EXPECT_TRUE(TFileParser::SubstituteAliases(text, "$"));
    std::string again = "Other = $Loop";
    // A second text with the same alias is stopped as well but adds no message; the one logged
    // line quotes the first text as it stood when the substitution stopped.
    EXPECT_TRUE(TFileParser::SubstituteAliases(again, "$"));
    EXPECT_EQ(TakeLog(), (Lines{Expected(2, {"TFileParser.SubstituteAliases",
                                             "Alias leads back to itself (circular reference):", "LOOP",
                                             "substitution stopped in:", text})}));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(ParserTest, AliasesThatGrowATextWithoutEndStopWithAnError) {
    // Each round adds the long value again: without a bound the text grew
    // to megabytes and took seconds.
    TFileParser::AddAlias("Big", std::string(4000, 'x') + "$Big");
    std::string text = "Name = $Big";
    EXPECT_TRUE(TFileParser::SubstituteAliases(text, "$"));
    // Each round adds 4000 characters, so the bound allows a handful of rounds at the most.
    EXPECT_LT(text.size(), size_t(20000));
    EXPECT_EQ(text.rfind("Name", 0), size_t(0));
    // The length is taken from the text after the call, so the message has to state the size at
    // which the substitution really stopped.
    EXPECT_EQ(TakeLog(), (Lines{Expected(2, {"TFileParser.SubstituteAliases", "Aliases make the text too long:", "BIG",
                                             "substitution stopped at", std::to_string(text.size()), "characters"})}));
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(ParserTest, LoopingAliasFilesAreLoggedOnceEach) {
    const std::string folder = Dir.File("Aliases");
    Dir.Write("Aliases/a.ini", Crlf({"$loopA = $loopB", "$Uses = $loopA|x", "$self = $Self", "$Fine = $Later"}));
    Dir.Write("Aliases/b.ini", Crlf({"$loopB = $loopA", "$Later = 1", "$loopA = $self // a duplicate"}));
    // The four definitions of a.ini and the three of b.ini all count, the second one of loopA
    // included, although its value is not used.
    EXPECT_EQ(TFileParser::MakeAliases(folder, "$"), 7);
    const std::string circular = "is an alias to an unparsed alias (circular reference). Rename your alias files so "
                                 "that the first to be parsed is read before the second.";
    // Three aliases are reported. "$Fine = $Later" names an alias that is defined further on, but
    // it closes no loop and causes no message.
    EXPECT_EQ(TakeLog(), (Lines{
                             Expected(2, {"TFileParser.MakeAliases", "loopA", "$loopB", circular}),
                             Expected(2, {"TFileParser.MakeAliases", "self", "$Self", circular}),
                             Expected(2, {"TFileParser.MakeAliases", "loopB", "$loopA", circular}),
                             Expected(0, {"TFileParser.MakeAliases ", "7", " Aliases loaded, out of ", "2", "files "}),
                         }));
    // The values are those of their definition; using them logs nothing more.
    const std::string file = Dir.Write("Unit.ini", Crlf({"A = $loopA", "B = $loopB", "S = $self"}));
    // loopB was unknown when loopA was read, so loopA took the name in capitals, LOOPB. loopB then
    // took the value of loopA, which is why both give the same text; self became SELF in the same
    // way.
    EXPECT_EQ(Value(file, "A"), "LOOPB");
    EXPECT_EQ(Value(file, "B"), "LOOPB");
    EXPECT_EQ(Value(file, "S"), "SELF");
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(ParserTest, ParseVariables) {
    const std::string file = Dir.Write("Local.ini", Crlf({"strYes = Yes", "strEmpty ="}));
    std::string entry;
    // The entry is still empty, so the file is read. Once it holds a text, the last argument
    // decides: false keeps the text and returns false, true reads the file again.
    EXPECT_TRUE(TFileParser::ReadParseVar(file, "strYes", entry, false));
    EXPECT_EQ(entry, "Yes");
    // The assignment inside the call yields a reference to entry, so the function works on the
    // variable itself after it has been given "Kept".
    EXPECT_FALSE(TFileParser::ReadParseVar(file, "strYes", entry = "Kept", false));
    EXPECT_EQ(entry, "Kept");
    EXPECT_TRUE(TFileParser::ReadParseVar(file, "strYes", entry, true));
    EXPECT_EQ(entry, "Yes");
    EXPECT_FALSE(TFileParser::ReadParseVar(file, "strMissing", entry = "", true));
    EXPECT_EQ(entry, "");
    // A key with an empty value counts as found, while a missing key returns false; the text is
    // empty in both cases, so the result alone tells them apart.
    EXPECT_TRUE(TFileParser::ReadParseVar(file, "strEmpty", entry = "", false));

    std::string value;
    // Reading the entry has also registered it as a variable, which is found here with "$" and in
    // another case.
    TFileParser::GetParseVar("$stryes", false, value);
    EXPECT_EQ(value, "Yes");
    TFileParser::GetParseVar("strNo", false, value);
    // An unknown variable comes back in capitals with its "$", unlike an unknown alias, which
    // loses it.
    EXPECT_EQ(value, "$STRNO");
    TFileParser::GetParseVar("$strNo", true, value);
    EXPECT_EQ(value, "");

    // The same rules of names as the alias table, without duplicate reports.
    USettings::MultipleAliasCheck = 1;
    // The name exists already, so its first value stays. No message appears although the check for
    // duplicates is on, because it concerns aliases alone.
    TFileParser::AddParseVar("strYes", "again");
    TFileParser::AddParseVar("str$Bad", "x");
    EXPECT_EQ(TakeLog(),
              (Lines{Expected(1, {"=> TFileParser.AddParseVar:", "ParseVar has an ParseVar indicator at position:",
                                  "4"})}));
    TFileParser::GetParseVar("strYes", false, value);
    EXPECT_EQ(value, "Yes");
}

TEST_F(ParserTest, InitLoadsTheModuleAliases) {
    // The fixture does not reset this global folder, so the test keeps the old value and puts it
    // back right after Init, before the checks.
    const std::string saved = UGlobVar::AliasesFolder;
    UGlobVar::AliasesFolder = Dir.File("Aliases");
    Dir.Write("Aliases/Colors.ini", "$White = 255|255|255|255\r\n");
    // A variable added before Init must be gone afterwards, which shows that Init starts both
    // tables anew and does not only add aliases.
    TFileParser::AddParseVar("Stale", "1");
    TFileParser::Init();
    UGlobVar::AliasesFolder = saved;
    std::string value;
    TFileParser::ResolveParseVar("White", true, value);
    EXPECT_EQ(value, "255|255|255|255");
    TFileParser::GetParseVar("Stale", true, value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(
        TakeLog(),
        (Lines{Expected(0, {"TFileParser.MakeAliases ", "1", " Aliases loaded, out of ", "1", "files "})}));
}

// ---- Includes ---------------------------------------------------------------------

TEST_F(ParserTest, IncludesAreExpandedInPlace) {
    const std::string folder = Dir.File("Includes");
    Dir.Write("Includes/Common.inc", Crlf({"x = 1", "Nested.inc"}));
    Dir.Write("Includes/Nested.inc", "y = 2\r\n");
    Dir.Write("Includes/sub/Deep.inc", "z = 3\r\n");
    Lines lines = {"  start", " COMMON.inc ", "Missing.inc", "Deep.inc", "end"};
    // The result counts the includes expanded: Common.inc and the Nested.inc named in it. "
    // COMMON.inc " matches regardless of case and blanks, and the name of a file that was not
    // found stays as a line.
    EXPECT_EQ(TFileParser::ParseForIncludes(lines, folder, false, ".inc"), 2);
    // Each scan trims every line it passes, the blank lines left by includes too.
    EXPECT_EQ(lines, (Lines{"start", "x = 1", "y = 2", "", "", "Missing.inc", "Deep.inc", "end"}));
    // With the third argument true the subfolders are searched too, so Deep.inc is found.
    // Missing.inc still stays and is not logged.
    EXPECT_EQ(TFileParser::ParseForIncludes(lines, folder, true, ".inc"), 1);
    EXPECT_EQ(lines, (Lines{"start", "x = 1", "y = 2", "", "", "Missing.inc", "z = 3", "", "end"}));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ParserTest, ASelfIncludingFileStopsAtTheLimit) {
    const std::string folder = Dir.File("Includes");
    // The file names itself, so each expansion brings up the same include again and the count has
    // to end the loop.
    Dir.Write("Includes/Self.inc", "Self.inc\r\n");
    Lines lines = {"Self.inc"};
    // The result equals incMaxNumber as set by the fixture. The include left at the front when the
    // limit is reached stays unexpanded.
    EXPECT_EQ(TFileParser::ParseForIncludes(lines, folder, false, ".inc"), 128);
    EXPECT_EQ(TakeLog(),
              (Lines{Expected(2, {"TFileParser.ParseForIncludes", "A file located here:", folder,
                                  "has reached the maximum number of includes allowed:", "128",
                                  "if you are sure there are no cyclical references involved, then "
                                  "increase this variable: incMaxNumber"})}));
    EXPECT_EQ(lines.front(), "Self.inc");
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

// ---- Writing ----------------------------------------------------------------------

TEST_F(ParserTest, FormattedLines) {
    // Short keys are padded so that the "=" signs line up: Speed has 5 letters and 12 blanks, Men
    // has 3 and 14, which makes 17 characters in both cases. A longer key is not cut; the 18
    // letters of LastPlayedGameFile are followed by two blanks.
    EXPECT_EQ(TFileParser::FormatValueLine("Speed", "12", false), "Speed            = 12");
    EXPECT_EQ(TFileParser::FormatValueLine("Speed", "12", true), "  Speed            = 12");
    EXPECT_EQ(TFileParser::FormatValueLine("LastPlayedGameFile", "x", false), "LastPlayedGameFile  = x");
    EXPECT_EQ(TFileParser::FormatIntLine("Men", -5, false), "Men              = -5");
}

TEST_F(ParserTest, WriteValueCreatesAppendsAndReplaces) {
    const std::string file = Dir.File("General.opt");
    // The file does not exist yet and is created. The result is the number of the line written,
    // counted from 0, so the next key, appended below, gives 1.
    EXPECT_EQ(TFileParser::WriteValue(file, "Language", "1", false), 0);
    EXPECT_EQ(TestSupport::ReadFile(file), "Language         = 1\r\n");

    EXPECT_EQ(TFileParser::WriteValue(file, "UseZip", "0", true), 1);
    EXPECT_EQ(TestSupport::ReadFile(file), "Language         = 1\r\n  UseZip           = 0\r\n");

    // The user's "$" texts and comments stay as written; the cache follows.
    TFileParser::AddAlias("Red", "200|0|0|255");
    Dir.Write("General.opt",
              Crlf({"// options", "Color = $Red", "  Music = 1 // on", "Speed = 3", "music = 9"}));
    EXPECT_EQ(Value(file, "Music"), "1");
    // The first line with the key is replaced as a whole: the new spelling of the key is used, and
    // the indent and the comment "// on" go. The later "music = 9" is not touched.
    EXPECT_EQ(TFileParser::WriteValue(file, "MUSIC", "0", false), 2);
    EXPECT_EQ(TestSupport::ReadFile(file),
              Crlf({"// options", "Color = $Red", "MUSIC            = 0", "Speed = 3", "music = 9"}));
    EXPECT_EQ(Value(file, "Music"), "0");
    // The file still holds "$Red", as the comparison above shows, while the lookup gives the
    // replaced value; the text written to disk must not come from lines whose aliases were already
    // replaced.
    EXPECT_EQ(Value(file, "Color"), "200|0|0|255");
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ParserTest, WriteValueRefusesAFileItCannotRead) {
    const std::string good = Dir.Write("Good.opt", "Speed = 1\r\n");
    // The signature is a literal of its own because the text after it begins with "da", which are
    // hexadecimal digits and would otherwise be read as part of the escape \x04.
    const std::string damaged = std::string("PK\x03\x04", 4) + "damaged settings";
    const std::string file = Dir.Write("Display.opt", damaged);
    // This fills the cache with another file, so WriteValue has to load Display.opt itself and
    // must not work on the lines of Good.opt.
    EXPECT_EQ(Value(good, "Speed"), "1");
    EXPECT_EQ(TFileParser::WriteValue(file, "Speed", "2", false), -1);
    // The bytes on disk stay the same: a file that could not be read is not replaced by one
    // holding just the new line.
    EXPECT_EQ(TestSupport::ReadFile(file), damaged);
    const Lines log = TakeLog();
    // An assertion that ends the test is needed here, since calling back() on an empty vector is
    // undefined. Only the last message is compared, because the failed extraction may log before
    // it.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), Expected(2, {"TFileParser.WriteValue", "Error on loading file: ", file}));

    // The missing folder makes the writing fail, not the loading, as the message says; the result
    // is -1 in both cases.
    EXPECT_EQ(TFileParser::WriteValue(Dir.File("no/such/folder/x.opt"), "Speed", "2", false), -1);
    EXPECT_EQ(TakeLog(), (Lines{Expected(2, {"TFileParser.WriteValue",
                                             "Unable to write file: ", Dir.File("no/such/folder/x.opt")})}));
}
