/*
 * Checks how settings files become the values of the USettings globals, and what the loader writes
 * to the main log while doing so. Most tests give Load a list of small files; it writes them to a
 * fresh folder and runs LoadSettings, after which the globals and the log are compared with what
 * is expected. Tests that cover many keys go through the loader's own key table, where RowOf finds
 * a row by key and ValueOf reads the global it points to. The globals are shared by all tests and
 * keep their values from one load to the next, so the fixture resets them before and after each
 * test, and tests with several independent cases reset them in between.
 */
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace TestSupport;

namespace {

// The marker for a value that is not a number; as text it is the -2147483648 in the tables below.
constexpr int32_t NoValue = ZUProcUtils::NoValue;

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The row of a key in the loader's table.
const TSettingRow* RowOf(const std::string& key) {
    // Steps are passed over because they are not looked up by key. The comparison ignores case, as
    // the loader does. The result points into the table itself and is null for an unknown key.
    for (const auto& row : USettings::KeyTable())
        if (row.Kind != TSettingKind::Step && Upper(row.Key) == Upper(key)) return &row;
    return nullptr;
}

// The current value of a key's global as text: flags "on"/"off", numbers in
// decimal, texts as they stand.
std::string ValueOf(const std::string& key) {
    const TSettingRow* row = RowOf(key);
    if (!row) {
        // Records the failure and goes on, so one wrong key does not hide the results of the
        // others.
        ADD_FAILURE() << "no key " << key;
        return "";
    }
    // The kind decides which of the row's pointers may be followed; the pointers for the other
    // kinds must not be read.
    switch (row->Kind) {
    case TSettingKind::Flag:
        return *row->FlagVar ? "on" : "off";
    case TSettingKind::Integer:
    case TSettingKind::IntOrUndefined:
    case TSettingKind::IntElse:
        return std::to_string(*row->IntVar);
    case TSettingKind::Colour:
    case TSettingKind::ColourAlpha125:
        return std::to_string(*row->ColourVar);
    case TSettingKind::Text:
        return *row->TextVar;
    case TSettingKind::Step:
        // Not reached through RowOf, which passes over steps.
        break;
    }
    return "";
}

// Every line ends in CR LF, the last one too. An empty list gives an empty text and so an empty
// file.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

// Gives each test its own log and folder and puts the shared globals back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    // The log is moved into the test's folder first, so Log sees only what this test causes. The
    // two extensions are saved because they lie in UGlobVar and loading can change them: sysNFS
    // copies the host extension over the turn extension. The short values make that copy easy to
    // recognise.
    void SetUp() override {
        ResetLogger(Dir.File("main.txt"));
        USettings::ResetToDefaults();
        SavedExtTurn = UGlobVar::ExtTurn;
        SavedExtHost = UGlobVar::ExtHost;
        UGlobVar::ExtTurn = "trn";
        UGlobVar::ExtHost = "hst";
    }
    // Runs while Dir still exists, since members are destroyed only after TearDown, so the logger
    // leaves main.txt before its folder object goes.
    void TearDown() override {
        USettings::ResetToDefaults();
        UGlobVar::ExtTurn = SavedExtTurn;
        UGlobVar::ExtHost = SavedExtHost;
        ResetLogger();
    }

    // Writes the files (name and lines) into a settings folder of their own
    // and loads that folder.
    std::string Load(const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
        // A new number for each call keeps the files of earlier calls out of this load. The
        // globals are not reset here, so several calls in one test build on each other.
        const std::string folder = "Settings" + std::to_string(Folders++);
        for (const auto& [name, lines] : files)
            Dir.Write(folder + "/" + name, Lines(lines));
        USettings::LoadSettings(Dir.File(folder));
        return Dir.File(folder);
    }

    // The main log without time stamps.
    std::vector<std::string> Log() {
        std::vector<std::string> bodies;
        // Cuts the ten characters of the time stamp. A line shorter than that would make substr
        // throw and the test fail.
        for (const auto& line : ReadLines(Dir.File("main.txt")))
            bodies.push_back(line.substr(10));
        return bodies;
    }

    // Builds the closing line of a load for n settings from m files, padded to 50 characters like
    // the logged one, so that it can be compared whole.
    static std::string Summary(int n, int m) {
        return UProfiler::PadText("(Reporting)  USettings.LoadSettings ", 50, ' ') + " " + std::to_string(n) +
               "  settings loaded, out of  " + std::to_string(m) + "  settings files.";
    }

    TTempDir Dir;
    int Folders = 0;
    std::string SavedExtTurn, SavedExtHost;
};

} // namespace

TEST_F(SettingsTest, WithoutAFolderNothingIsReadAndTheDefaultsStay) {
    USettings::LoadSettings(Dir.File("Missing"));
    // A missing folder is not an error: the summary with two zeros is the only line logged.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(0, 0)});
    EXPECT_TRUE(USettings::AIActivated);
    EXPECT_EQ(USettings::AIDiffLevel, 2);
    EXPECT_EQ(USettings::rulSupply, 1);
    EXPECT_EQ(USettings::twkMilitancyResetTo, -1);
    EXPECT_EQ(USettings::ToolTipDelayInc, 400);
    EXPECT_EQ(USettings::inoCredits0, "quenz");
    EXPECT_EQ(USettings::MPCheckDelay, 60000);
    EXPECT_EQ(USettings::YearFirstTurn, 0);
    EXPECT_EQ(USettings::Password, "");
    EXPECT_FALSE(USettings::sysPatchURL.empty());
    EXPECT_TRUE(USettings::MusicDelayFlag);
    EXPECT_EQ(UProfiler::LogBatch, 1);
    EXPECT_EQ(UGlobVar::ExtTurn, "trn");
}

TEST_F(SettingsTest, LaterFilesOverrideEarlierOnesKeyByKeyInListingOrder) {
    // Listed by name with case ignored, each sub-folder's files at its place:
    // General.opt, Mods/a.opt, notes.txt (not a settings file), Zeta.OPT.
    Load({{"General.opt", {"rulSupply = 0", "DelayedCommit = 3", "rulSupply = 5"}},
          {"Mods/a.opt", {"rulSupply = 1", "FoWActivated 0"}},
          {"notes.txt", {"rulSupply = 7"}},
          {"Zeta.OPT", {"// nothing set here"}}});
    EXPECT_EQ(USettings::rulSupply, 1);     // the later file wins; within a file the first line
    EXPECT_EQ(USettings::DelayedCommit, 3); // kept from the earlier file
    EXPECT_TRUE(USettings::FoWActivated);   // a line without "=" names no key
    // The 3 settings are rulSupply and DelayedCommit from General.opt and rulSupply from
    // Mods/a.opt. A key repeated within a file counts once, but again in another file. Zeta.OPT
    // counts as a file although it sets nothing; notes.txt does not.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(3, 3)});
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesNoValues) {
    // A settings file that vanished before it was read: a link to nothing.
    Dir.Write("Settings/a.opt", Lines({"rulSupply = 0"}));
    // The link is listed by its name but cannot be opened. It sorts between the two good files, so
    // values left over from a.opt would show up as a third setting.
    std::filesystem::create_symlink(Dir.File("gone.opt"), Dir.File("Settings/b.opt"));
    Dir.Write("Settings/c.opt", Lines({"DelayedCommit = 4"}));
    USettings::LoadSettings(Dir.File("Settings"));
    EXPECT_EQ(USettings::rulSupply, 0);
    EXPECT_EQ(USettings::DelayedCommit, 4);
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    // rfind from position 0 is a test for the start of the line; the rest of the message is left
    // open.
    EXPECT_EQ(log[0].rfind("[Error    ]  TFileParser.PreLoad", 0), 0u) << log[0];
    EXPECT_EQ(log[1], Summary(2, 3)); // b.opt does not repeat a.opt's values
}

TEST_F(SettingsTest, EachKindConvertsItsValueOrFallsBack) {
    struct Case {
        const char* Line;
        const char* Key;
        const char* Expected;
    };
    const Case cases[] = {
        // Flags: on exactly for "1", after the comment is cut.
        {"FoWActivated = True", "FoWActivated", "off"},
        {"RetreatRule = yes", "RetreatRule", "off"},
        {"AIFullLib = 01", "AIFullLib", "off"},
        {"rulPrestige = 1 // prestige counts", "rulPrestige", "on"},
        // Integers: plain decimal only, else 0 whatever the default.
        {"DelayedCommit = 12abc", "DelayedCommit", "0"},
        {"Redeployment = +5", "Redeployment", "0"},
        {"sysGameSimBorder =", "sysGameSimBorder", "0"},
        {"AIAgressivity = 2.5", "AIAgressivity", "0"},
        {"sysBackupNum = 3000000000", "sysBackupNum", "0"},
        {"OMBHandling = -3", "OMBHandling", "-3"},
        {"mapbrigthness = -40", "MapBrigthness", "-40"},
        // Integers or undefined: any numeric text, else the no-value marker.
        {"rulDiplomacyMode = Advanced", "rulDiplomacyMode", "-2147483648"},
        {"MPCheckDelay = often", "MPCheckDelay", "-2147483648"},
        {"rulEconomyMode = 0x10", "rulEconomyMode", "16"},
        {"LogBatch = many", "LogBatch", "-2147483648"},
        // Integers with their own fallback.
        {"ToolTipDelayInc = slow", "ToolTipDelayInc", "0"},
        {"FocusDelay = soon", "FocusDelay", "1"},
        {"MusicDelayLong = long", "MusicDelayLong", "4000"},
        {"BRSmallStep = 7", "BRSmallStep", "7"},
        // Texts as they stand; an empty value empties the text.
        {"GameAcronym = MOX // the module's acronym", "GameAcronym", "MOX"},
        {"inoCredits0 =", "inoCredits0", ""},
        {"sysPatchURL = http://patches.example.org/zul", "sysPatchURL", "http://patches.example.org/zul"},
        {"Password = s3cret", "Password", "s3cret"},
        {"MultiplayerPass = 0cc175b9c0f1b6a831c399e269772661", "MultiplayerPass",
         "0cc175b9c0f1b6a831c399e269772661"},
    };
    std::vector<std::string> lines;
    // All rows share one file. This works because no key occurs twice and no two of them fill the
    // same global, so no row can hide another's result.
    for (const auto& c : cases)
        lines.push_back(c.Line);
    Load({{"General.opt", lines}});
    for (const auto& c : cases)
        EXPECT_EQ(ValueOf(c.Key), c.Expected) << c.Line;
    EXPECT_EQ(USettings::rulDiplomacyMode, NoValue);
    EXPECT_EQ(UProfiler::LogBatch, NoValue);
    // The summary is the only line: no value, and so no password, is logged.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(int(std::size(cases)), 1)});
}

TEST_F(SettingsTest, ColourKindsPackTheFieldsAndLimitTheAlpha) {
    // The rows are bound to these locals, so the colours can be tested without touching a global.
    // The locals must outlive the rows.
    uint32_t colour = 0, limited = 0, untouched = 0;
    const TSettingRow rows[] = {
        TSettingRow::Colour("colTest", UGlobProc::MakeARGB(1, 2, 3, 4), colour),
        TSettingRow::ColourAlpha125("colLimited", 0, limited),
        TSettingRow::ColourAlpha125("colLow", 0, untouched),
    };
    const std::string file = Dir.Write(
        "Colours.opt", Lines({"colTest = 255|0|0", "colLimited = 10|20|30|200", "colLow = 1|2|3|100"}));
    // Returns how many keys of the given table were found in the file.
    EXPECT_EQ(USettings::ReadKeys(file, rows), 3);
    // With only three fields the alpha becomes 0; the 4 of the default is not kept.
    EXPECT_EQ(colour, UGlobProc::MakeARGB(255, 0, 0, 0));
    // Alpha 200 is lowered to the limit of 125, while the 100 of the next colour is below it and
    // stays.
    EXPECT_EQ(limited, UGlobProc::MakeARGB(10, 20, 30, 125));
    EXPECT_EQ(untouched, UGlobProc::MakeARGB(1, 2, 3, 100));
}

TEST_F(SettingsTest, AliasKeysFillOneGlobalAndTheLaterKeyWinsWithinAFile) {
    struct Case {
        std::vector<std::pair<std::string, std::vector<std::string>>> Files;
        int32_t Difficulty;
        bool Combined;
        int32_t Activation;
    };
    // The first two cases hold the same lines in opposite order and give the same values, so the
    // order of the keys in the table decides, not that of the lines. In the third case b.opt wins
    // with the earlier keys, because files are applied one after the other. In the fourth,
    // ActivationLevel gives 0 for a word, but rulActivationLevel comes later and sets 1. Values
    // not named in a case are the defaults: 2, true and 2.
    const Case cases[] = {
        {{{"a.opt", {"DiffLevel = 3", "AIDiffLevel = 1", "RemoveDivHQ = 0", "rulCombi = 1"}}}, 1, true, 2},
        {{{"a.opt", {"AIDiffLevel = 1", "DiffLevel = 3", "rulCombi = 1", "RemoveDivHQ = 0"}}}, 1, true, 2},
        {{{"a.opt", {"AIDiffLevel = 1", "rulCombi = 1", "rulActivationLevel = 3"}},
          {"b.opt", {"DiffLevel = 4", "RemoveDivHQ = 0", "ActivationLevel = 0"}}},
         4,
         false,
         0},
        {{{"a.opt", {"rulActivationLevel = 1", "ActivationLevel = none"}}}, 2, true, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        // SetUp ran once for the whole test, so without this a case would start from the values of
        // the one before.
        USettings::ResetToDefaults();
        Load(c.Files);
        EXPECT_EQ(USettings::AIDiffLevel, c.Difficulty);
        EXPECT_EQ(USettings::DiffLevel, c.Difficulty);
        EXPECT_EQ(USettings::rulCombi, c.Combined);
        EXPECT_EQ(USettings::RemoveDivHQ, c.Combined);
        EXPECT_EQ(USettings::ActivationLevel, c.Activation);
    }
    // Each key keeps its own kind: a word is 0 for the plain key, undefined for
    // the rule key.
    USettings::ResetToDefaults();
    // The second file uses the plain key, whose word becomes 0 and replaces the 2 read from the
    // first.
    Load({{"a.opt", {"rulRandomGenerals = 2"}}, {"b.opt", {"RandomGenerals = strong"}}});
    EXPECT_EQ(USettings::rulRandomGenerals, 0);
    Load({{"a.opt", {"rulRandomGenerals = strong"}}});
    EXPECT_EQ(USettings::RandomGenerals, NoValue);
}

TEST_F(SettingsTest, StepsAtTheirPlaceInTheKeyOrder) {
    // Use3D is read only once inoCanUse3DStuff is on, which an earlier row of
    // the same file may switch on.
    Load({{"a.opt", {"Use3D = 1"}}});
    // The file does set Use3D, but with the switch off the key is not even looked up, so it is not
    // counted either.
    EXPECT_FALSE(USettings::Use3D);
    // The switch stands after Use3D in the file but before it in the key order, and the key order
    // is what counts.
    Load({{"a.opt", {"Use3D = 1", "inoCanUse3DStuff = 1"}}});
    EXPECT_TRUE(USettings::Use3D);

    // aiAutoTurn sets its copy; the music flag follows MusicDelay after every
    // file, found or not; sysNFS gives turn files the host extension.
    USettings::MusicDelayFlag = false;
    Load({{"a.opt", {"aiAutoTurn = 3"}}});
    // The file has no MusicDelay, yet the flag is worked out again from the value in force and so
    // returns to true.
    EXPECT_TRUE(USettings::MusicDelayFlag);
    EXPECT_EQ(USettings::aiAutoTurnStart, 3);
    EXPECT_EQ(UGlobVar::ExtTurn, "trn");
    Load({{"a.opt", {"MusicDelay = 0", "sysNFS = 1"}}});
    EXPECT_FALSE(USettings::MusicDelayFlag);
    EXPECT_EQ(UGlobVar::ExtTurn, "hst");

    // The log grows over the whole test: four loads, one summary each.
    const auto log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], Summary(0, 1)); // Use3D looked up nowhere
    // Use3D is now looked up, so both it and the switch count.
    EXPECT_EQ(log[1], Summary(2, 1));
}

TEST_F(SettingsTest, AffinityRowsAreReadUpToTheFirstMissingRow) {
    // A row is a list of column|value pairs. In each file the rows are read from 0 upwards until
    // one is missing, so a.opt gives rows 0 and 1 and its AIAffinity3 is not reached.
    Load({{"a.opt", {"AIAffinity0 = 5|80|7", "AIAffinity1 = 0|10|200|20|201|30", "AIAffinity3 = 4|40"}},
          {"b.opt", {"AIAffinity0 = 6|60", "AIAffinity1 = 1|11", "AIAffinity2 = 1|12|5|strong|6|70|7|71"}}});
    const auto& a = USettings::AIAffinity;
    EXPECT_EQ(a[0][5], 80); // kept: nothing clears a row
    // The second file's row is laid over the first one's: column 5 keeps its 80 and column 6 gets
    // 60.
    EXPECT_EQ(a[0][6], 60);
    EXPECT_EQ(a[0][7], -1); // the lone last field
    EXPECT_EQ(a[1][0], 10);
    EXPECT_EQ(a[1][1], 11);
    EXPECT_EQ(a[1][200], 20); // column 201 is outside the matrix and skipped
    EXPECT_EQ(a[2][1], 12);
    // The row is 1|12, 5|strong, 6|70, 7|71. The first pair is stored, the word ends the reading
    // of the row, and the good pairs behind it are lost.
    EXPECT_EQ(a[2][6], -1); // after the erroneous pair
    EXPECT_EQ(a[2][7], -1);
    EXPECT_EQ(a[3][4], -1); // row 2 was missing in a.opt
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], UProfiler::PadText("[Error    ]  Settings", 50, ' ') +
                          " Erroneous value or family alias while reading an AI Affinity Reading Affinity 2");
    // Rows 0 and 1 of a.opt and rows 0 to 2 of b.opt make 5. The row with the error still counts.
    EXPECT_EQ(log[1], Summary(5, 2));
}

TEST_F(SettingsTest, CityPopulationTableIsSizedByTheMaxLevelOfTheFilesBefore) {
    // A new limit takes effect only from the next file on, and the table keeps the size it was
    // first made with. So 1.opt still reads with 10 levels, 2.opt with 2, 4.opt with 20 but into a
    // table for 10, and 6.opt with 0, which reads nothing.
    Load({{"1.opt", {"stcCityMaxLevel = 2", "CityPop1 = 100", "CityPop3 = 300"}}, // still 10 levels
          {"2.opt", {"CityPop2 = 200", "CityPop3 = 333"}},                        // 2 levels: CityPop3 unread
          {"3.opt", {"stcCityMaxLevel = 20"}},
          {"4.opt", {"CityPop15 = 5"}}, // beyond the table made for 10 levels
          {"5.opt", {"stcCityMaxLevel = 0"}},
          {"6.opt", {"CityPop1 = 9", "CityPop0 = 9"}}});
    // Eleven entries, for levels 0 to 10. Index 0 is not filled, and level 3 keeps the 300 of the
    // first file.
    EXPECT_EQ(USettings::CityPop, (std::vector<int32_t>{0, 100, 200, 300, 0, 0, 0, 0, 0, 0, 0}));
    // Three lines with stcCityMaxLevel and the three populations stored make 6; CityPop15 is not
    // counted.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(6, 6)});
}

TEST_F(SettingsTest, PopulationMatricesTakeOnlyRowsOfTheirExactWidth) {
    // Becomes 1|2| and so on up to 18|. The closing bar does not count as a nineteenth field.
    std::string needs;
    for (int i = 1; i <= 18; ++i)
        needs += std::to_string(i) + "|";
    Load({{"a.opt",
           {"PopBehaviorMatrix0 = 1|2|3|4|5|6|7|8|9|10", "PopBehaviorMatrix1 = 1|2|3|4|5|6|7|8|9",
            "PopBehaviorMatrix20 = 9|x|9|9|9|9|9|9|9|9", "PopNeedsGoodsMatrix5 = " + needs,
            "PopContentTaxMatrix0 = 1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17"}}});
    EXPECT_EQ(USettings::PopBehaviorMatrix[0][9], 10);
    // Nine fields instead of ten: the whole row is refused and stays at 0, with no part of it
    // stored.
    EXPECT_EQ(USettings::PopBehaviorMatrix[1][0], 0);
    EXPECT_EQ(USettings::PopBehaviorMatrix[20][0], 9);
    // A word in a row of the right width becomes 0 by itself; the fields around it are kept.
    EXPECT_EQ(USettings::PopBehaviorMatrix[20][1], 0);
    EXPECT_EQ(USettings::PopNeedsGoodsMatrix[5][0][0], 1);
    // The 18 fields fill three groups of six in order: group 1, place 2 is field 1 * 6 + 2 = 8
    // counted from 0, which holds 9. Likewise group 2, place 5 is field 17 and holds 18.
    EXPECT_EQ(USettings::PopNeedsGoodsMatrix[5][1][2], 9);
    EXPECT_EQ(USettings::PopNeedsGoodsMatrix[5][2][5], 18);
    // Seventeen fields do not fill this matrix's row, so nothing is stored.
    EXPECT_EQ(USettings::PopContentTaxMatrix[0][0][0], 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(0, 1)}); // these keys are not counted
}

TEST_F(SettingsTest, EngagementListsAndSpecialOrders) {
    Load({{"a.opt", {"roeRetreatWill3 = 100|80|60", "roeRetreatChance0 = 50|x", "roeCombatCoeffOpp7 = 90"}},
          {"b.opt",
           {"roeRetreatWill3 =", "SpecOrder0 = -1", "SpecOrder34 = 7", "SpecOrder35 = 9",
            "SpecOrder5 = abc"}}});
    // A key with an empty value clears the list, whereas a key the second file does not name, such
    // as roeRetreatChance0, leaves its list alone.
    EXPECT_TRUE(USettings::roeRetreatWill[3].empty()); // emptied by the second file
    // A word becomes 0 and keeps its place, so the positions of the other values do not shift.
    EXPECT_EQ(USettings::roeRetreatChance[0], (std::vector<int32_t>{50, 0}));
    EXPECT_EQ(USettings::roeCombatCoeffOpp[7], (std::vector<int32_t>{90}));
    EXPECT_TRUE(USettings::roeCombatCoeffOwn[0].empty());
    // The valid numbers are 0 to 34. SpecOrder35 is passed over and does not make the table grow.
    ASSERT_EQ(USettings::SpecOrder.size(), 35u);
    EXPECT_EQ(USettings::SpecOrder[0], -1);
    EXPECT_EQ(USettings::SpecOrder[5], 0);
    EXPECT_EQ(USettings::SpecOrder[34], 7);
    // List lengths 3 + 2 + 1 + 0, then three special orders.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(9, 2)});
}

TEST_F(SettingsTest, SpecialOrdersNeedTheTablePreparedAtStartUp) {
    // SetUp left a table of 35 entries. With it gone the loader has no place for the value and
    // drops it without making a new table; the reset in TearDown brings the 35 entries back for
    // later tests.
    USettings::SpecOrder.clear();
    Load({{"a.opt", {"SpecOrder3 = 4"}}});
    EXPECT_TRUE(USettings::SpecOrder.empty());
}

// Looks only at the table and loads nothing, so it needs no fixture.
TEST(SettingsTable, EachKeyOnceAndKeysOfOneGlobalShareTheirDefault) {
    std::set<std::string> names;
    for (const auto& row : USettings::KeyTable()) {
        if (row.Kind == TSettingKind::Step) continue;
        // The insert reports false for a name already present. Names are compared in capitals
        // because the loader ignores case, so two spellings of one key would clash.
        EXPECT_TRUE(names.insert(Upper(row.Key)).second) << "key twice: " << row.Key;
        for (const auto& other : USettings::KeyTable()) {
            // Leaves out the row itself by its address, which works because every call gives the
            // same table.
            if (other.Kind == TSettingKind::Step || &other == &row) continue;
            // A row leaves the pointers it does not use null. Without the first test of each pair,
            // two such nulls would pass for a shared global.
            const bool shared = (row.IntVar && row.IntVar == other.IntVar) ||
                                (row.FlagVar && row.FlagVar == other.FlagVar) ||
                                (row.TextVar && row.TextVar == other.TextVar) ||
                                (row.ColourVar && row.ColourVar == other.ColourVar);
            if (!shared) continue;
            // After a reset a global can hold only one value, so keys that share it must agree on
            // their default. Otherwise the check of every row against its own default could not
            // pass.
            EXPECT_EQ(row.IntDefault, other.IntDefault) << row.Key << " and " << other.Key;
            EXPECT_EQ(row.ColourDefault, other.ColourDefault) << row.Key << " and " << other.Key;
            // This comparison also accepts null pointers, which rows that are not texts may have
            // here.
            EXPECT_STREQ(row.TextDefault, other.TextDefault) << row.Key << " and " << other.Key;
        }
    }
}

namespace {

// Keys that fill the same global as a key later in the key order, and that
// later key: within one file the later key wins.
const std::pair<const char*, const char*> AliasPairs[] = {
    {"DiffLevel", "AIDiffLevel"},
    {"ActivLevel", "AIActiveLevel"},
    {"RandomGenerals", "rulRandomGenerals"},
    {"ForeignEntry", "rulForeignEntry"},
    {"RemoveDivHQ", "rulCombi"},
    {"ActivationLevel", "rulActivationLevel"},
    {"Winterized", "WeatherResistance1"},
    {"Tropicalized", "WeatherResistance2"},
    {"Desert_Trained", "WeatherResistance3"},
};

// A value for every key of the table that differs from its default and from
// the value of every other key: what the file says and what ValueOf should
// then give.
struct TWritten {
    // Text and Expected can differ in form: a flag is written as "1" and read back as "on", and a
    // colour is written as fields and read back as one decimal number.
    std::string Key, Text, Expected;
};

std::vector<TWritten> ValueForEveryKey() {
    std::vector<TWritten> written;
    int32_t i = 0;
    for (const auto& row : USettings::KeyTable()) {
        if (row.Kind == TSettingKind::Step) continue;
        ++i;
        TWritten w{row.Key, "", ""};
        switch (row.Kind) {
        case TSettingKind::Flag:
            // A flag has only two values, so the opposite of the default is the one that shows it
            // was read.
            w.Text = row.IntDefault ? "0" : "1";
            w.Expected = row.IntDefault ? "off" : "on";
            break;
        case TSettingKind::Integer:
        case TSettingKind::IntOrUndefined:
        case TSettingKind::IntElse:
            // The counter makes it differ from key to key. With a default of -1 and i = 5 the file
            // says 1004; as at least 1001 is added, it cannot equal the default.
            w.Text = w.Expected = std::to_string(row.IntDefault + 1000 + i);
            break;
        case TSettingKind::Colour:
        case TSettingKind::ColourAlpha125: {
            // Alpha within the limit, so that both colour kinds keep it.
            const uint32_t colour = UGlobProc::MakeARGB(i % 256, i / 256, 77, 100);
            // The counter is spread over two fields, for example i = 300 gives 44 and 1, so each
            // key gets a colour of its own. This check catches a default that happens to be the
            // same.
            EXPECT_NE(colour, row.ColourDefault) << row.Key;
            w.Text = UGlobProc::ColorToStr(colour);
            w.Expected = std::to_string(colour);
            break;
        }
        case TSettingKind::Text:
            w.Text = w.Expected = "Text" + std::to_string(i);
            break;
        case TSettingKind::Step:
            break;
        }
        written.push_back(w);
    }
    return written;
}

// What ValueOf gives for a key at its default.
std::string DefaultOf(const TSettingRow& row) {
    // Must give the same form as ValueOf for each kind, since the two are compared as text.
    switch (row.Kind) {
    case TSettingKind::Flag:
        return row.IntDefault ? "on" : "off";
    case TSettingKind::Integer:
    case TSettingKind::IntOrUndefined:
    case TSettingKind::IntElse:
        return std::to_string(row.IntDefault);
    case TSettingKind::Colour:
    case TSettingKind::ColourAlpha125:
        return std::to_string(row.ColourDefault);
    case TSettingKind::Text:
        // A Text row needs a default that is not null, because a string cannot be made from a null
        // pointer.
        return row.TextDefault;
    case TSettingKind::Step:
        break;
    }
    return "";
}

} // namespace

TEST_F(SettingsTest, OneFileSetsEveryKeyOfTheTable) {
    const auto written = ValueForEveryKey();
    // Written last key first: where two keys fill one global, the key later in
    // the key order wins whatever the order of the lines.
    std::vector<std::string> lines;
    for (auto w = written.rbegin(); w != written.rend(); ++w)
        lines.push_back(w->Key + " = " + w->Text);
    Load({{"General.opt", lines}});

    auto expectedOf = [&](const std::string& key) {
        std::string winner = key;
        // For example DiffLevel is expected to hold the value written for AIDiffLevel. A new key
        // that shares a global with a later one has to be added to AliasPairs, or its own value is
        // expected here and the test fails. Only one step is followed, so each earlier key must
        // name the final winner directly.
        for (const auto& [earlier, later] : AliasPairs)
            if (key == earlier) winner = later;
        for (const auto& w : written)
            if (w.Key == winner) return w.Expected;
        ADD_FAILURE() << "no key " << winner;
        // Spelled out as a string because both returns of the lambda must have the same type.
        return std::string();
    };
    for (const auto& w : written)
        EXPECT_EQ(ValueOf(w.Key), expectedOf(w.Key)) << w.Key;
    // The copy is not read from a line of its own; it follows aiAutoTurn.
    EXPECT_EQ(USettings::aiAutoTurnStart, USettings::aiAutoTurn);

    // The globals under their own names, one or two of each family.
    EXPECT_EQ(std::to_string(USettings::cbtNbRoundsPerDay), expectedOf("cbtNbRoundsPerDay"));
    EXPECT_EQ(std::to_string(USettings::bmbMinEntrenchLevel), expectedOf("bmbMinEntrenchLevel"));
    EXPECT_EQ(std::to_string(USettings::airCombatCohesionDogfight), expectedOf("airCombatCohesionDogfight"));
    EXPECT_EQ(USettings::ldrDeathBySickness ? "on" : "off", expectedOf("ldrDeathBySickness"));
    EXPECT_EQ(std::to_string(USettings::popGR_PillageMod), expectedOf("popGR_PillageMod"));
    EXPECT_EQ(USettings::popDefaultTagLoyalty, expectedOf("popDefaultTagLoyalty"));
    EXPECT_EQ(std::to_string(USettings::popLoyaltyStratControl), expectedOf("popLoyaltyStratControl"));
    EXPECT_EQ(std::to_string(USettings::supSSLNavBase), expectedOf("supSSLNavBase"));
    EXPECT_EQ(std::to_string(USettings::milUnsuppliedNavalMovementPercAI),
              expectedOf("milUnsuppliedNavalMovementPercAI"));
    EXPECT_EQ(USettings::WeatherResistance1, expectedOf("WeatherResistance1"));
    EXPECT_EQ(USettings::Desert_Trained, expectedOf("WeatherResistance3"));
    EXPECT_EQ(USettings::AltWeatherCalc ? "on" : "off", expectedOf("AltWeatherCalc"));
    EXPECT_EQ(std::to_string(USettings::ledBookmarkNb), expectedOf("ledBookmarkNb"));
    EXPECT_EQ(std::to_string(USettings::ledpopulation), expectedOf("ledpopulation"));
    EXPECT_EQ(std::to_string(USettings::colBorderLand), expectedOf("colBorderLand"));
    EXPECT_EQ(std::to_string(USettings::colSplashFont_B), expectedOf("colSplashFont_B"));
    EXPECT_EQ(std::to_string(USettings::colSOIFilterColorVHigh), expectedOf("colSOIFilterColorVHigh"));
    EXPECT_EQ(std::to_string(USettings::ino3DArmyShiftX), expectedOf("ino3DArmyShiftX"));
    EXPECT_EQ(USettings::inoCSE_UnitBulletsPlate, expectedOf("inoCSE_UnitBulletsPlate"));
    EXPECT_EQ(std::to_string(USettings::inoMAP_Piechart4Y), expectedOf("inoMAP_Piechart4Y"));
}

TEST_F(SettingsTest, AnEmptyFileLeavesEveryDefault) {
    // Used for two stages; the trace tells in which of them a default was wrong.
    auto expectDefaults = [](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& row : USettings::KeyTable()) {
            if (row.Kind == TSettingKind::Step) continue;
            EXPECT_EQ(ValueOf(row.Key), DefaultOf(row)) << row.Key;
        }
        // Stays empty after the empty file too, so a file without city keys does not create the
        // table.
        EXPECT_EQ(USettings::CityPop, std::vector<int32_t>{});
        EXPECT_EQ(USettings::SpecOrder, std::vector<int32_t>(35, 0));
        EXPECT_EQ(USettings::AIAffinity[0][0], -1);
        EXPECT_TRUE(USettings::roeRetreatWill[0].empty());
    };
    // Everything changed, then put back.
    std::vector<std::string> lines;
    for (const auto& w : ValueForEveryKey())
        lines.push_back(w.Key + " = " + w.Text);
    // The numbered families do not come from ValueForEveryKey, so one entry of each is added by
    // hand for the checks apart from the rows.
    lines.insert(lines.end(), {"CityPop1 = 5", "SpecOrder0 = 5", "AIAffinity0 = 1|1", "roeRetreatWill0 = 5"});
    Load({{"Everything.opt", lines}});
    USettings::ResetToDefaults();
    expectDefaults("after ResetToDefaults");

    Load({{"General.opt", {}}});
    expectDefaults("after an empty file");
    // The log also holds the summary of the first load, so only the last line is compared.
    EXPECT_EQ(Log().back(), Summary(0, 1));
}

// The defaults are written out as literals here. The test that compares each global with its own
// row would still pass if a default in the table were changed by mistake; this one would not.
TEST_F(SettingsTest, DefaultsOfTheGameConstantsAndLayout) {
    // Combat, siege and control.
    EXPECT_EQ(USettings::treBaseTrenchCoeff, 100);
    EXPECT_EQ(USettings::bloAdjFriendlyFort, -6);
    EXPECT_EQ(USettings::cbtNbRoundsPerDay, 6);
    EXPECT_EQ(USettings::cbtChargeTQModTrench, -2);
    EXPECT_FALSE(USettings::cbtSkipCavOnAssaultCity);
    EXPECT_EQ(USettings::cltRetPenaltyPerNmySU, 4);
    EXPECT_EQ(USettings::areaOutsideHomeTQ, -3);
    EXPECT_EQ(USettings::bmbMinEntrenchLevel, 2);
    // Air, leaders and experience.
    EXPECT_EQ(USettings::airCombatCohesionDogfight, -2);
    EXPECT_EQ(USettings::airTacBmbCohSpending, -5);
    EXPECT_EQ(USettings::ldrCommandCap, 999);
    EXPECT_EQ(USettings::LdrSicknessThresold, 500);
    EXPECT_EQ(USettings::expMaxLevel, 1000);
    EXPECT_FALSE(USettings::ldrDeathBySickness);
    // Population and development.
    EXPECT_EQ(USettings::civDefaultLevel, 2);
    EXPECT_EQ(USettings::popGR_PillageMod, -500);
    EXPECT_EQ(USettings::popDefaultTagLoyalty, "REB");
    EXPECT_EQ(USettings::PopBhV_RevoldDiceSidesSev, 200);
    EXPECT_EQ(USettings::PopBhv_MilitModRevoltH, -100);
    EXPECT_EQ(USettings::loyChangeByMartialLaw, 1);
    EXPECT_EQ(USettings::popLoyaltyStratControl, 51);
    EXPECT_EQ(USettings::stcCityMaxLevel, 10);
    // Supply, economy and production.
    EXPECT_EQ(USettings::aseTurnIndexProd, -1);
    EXPECT_TRUE(USettings::aseConscriptInDB);
    EXPECT_EQ(USettings::supSSLNavBase, 5000);
    EXPECT_EQ(USettings::supSSLModVHarsh, -40);
    EXPECT_EQ(USettings::milMilitaryUnitUpkeepGobalCoeffH, 20);
    // Movement, weather, colonial and diplomacy.
    EXPECT_EQ(USettings::atrCityScapeMod, -144);
    EXPECT_EQ(USettings::colSOIValDefault, -5);
    EXPECT_EQ(USettings::dipWSCoeffCapital, 1000);
    EXPECT_EQ(USettings::iceAvgCapitalStart, 2000);
    EXPECT_EQ(USettings::Winterized, "");
    EXPECT_EQ(USettings::WeatherResistance3, "");
    EXPECT_FALSE(USettings::AltWeatherCalc);
    // Ledger, map filters and colours.
    using UGlobProc::MakeARGB;
    EXPECT_EQ(USettings::UIFilterEurope, -1);
    EXPECT_EQ(USettings::riHarbor, 2);
    EXPECT_EQ(USettings::ledBookmarkNb, 10);
    EXPECT_EQ(USettings::ledGovernment, 0);
    EXPECT_EQ(USettings::ledpopulation, -1);
    EXPECT_EQ(USettings::colBorderLand, MakeARGB(50, 250, 50, 150));
    EXPECT_EQ(USettings::colFoW, MakeARGB(175, 175, 175, 255));
    EXPECT_EQ(USettings::colImpMount, MakeARGB(0, 0, 0, 0));
    EXPECT_EQ(USettings::colOcean, MakeARGB(0, 17, 119, 255));
    EXPECT_EQ(USettings::colToolTipNb, MakeARGB(255, 129, 45, 255));
    EXPECT_EQ(USettings::colTradeStLvl4, 0u);
    EXPECT_EQ(USettings::colSplashFont_G, 226);
    EXPECT_EQ(USettings::colSOIFilterColorHigh, 0u);
    // Map sprite layout.
    EXPECT_EQ(USettings::ino3DArmyShiftX, -999);
    EXPECT_EQ(USettings::inoCSE_VertOffsetNameZoom40, -4);
    EXPECT_TRUE(USettings::inoCSE_RecenterSprite);
    EXPECT_EQ(USettings::inoCSE_ModDepotLow, "CS_supply.png");
    EXPECT_EQ(USettings::inoCSE_ObjReceiveImg, "Obj Receive.png");
    EXPECT_EQ(USettings::inoCSE_UnitLandBulletsOffsY, 131);
    EXPECT_TRUE(USettings::inoDoubleLengthRiverMove);
    EXPECT_EQ(USettings::inoMAP_Piechart4X, 7);
}

TEST_F(SettingsTest, GameConstantsConvertTheirValuesByKind) {
    struct Case {
        const char* Line;
        const char* Key;
        // A string and not a const char*, because several values are built with to_string and a
        // pointer to such a temporary would dangle once the table is made.
        std::string Expected;
    };
    using UGlobProc::MakeARGB;
    // In colPlain only the field with the word becomes 0, and the fields 3 and 4 behind it are
    // still read. The three filter colours show alphas of 255 and 200 lowered to 125 and a 60 left
    // as it is.
    const Case cases[] = {
        // Nothing is range-checked; negative values stand as given.
        {"cbtNbRoundsPerDay = 0", "cbtNbRoundsPerDay", "0"},
        {"popGR_PillageMod = -500", "popGR_PillageMod", "-500"},
        {"ino3DArmyShiftX = -12 // left of the region", "ino3DArmyShiftX", "-12"},
        {"cbtHitCoef = many", "cbtHitCoef", "0"},
        // Integers with their own fallback.
        {"loyChangeByMartialLaw = none", "loyChangeByMartialLaw", "1"},
        {"popLoyaltyStratControl = half", "popLoyaltyStratControl", "51"},
        {"colSplashFont_R = red", "colSplashFont_R", std::to_string(NoValue)},
        // Colours: three fields are alpha 0, a word is 0, the filter colours
        // keep at most alpha 125.
        {"colBorderLand = 0|0|0", "colBorderLand", std::to_string(MakeARGB(0, 0, 0, 0))},
        {"colPlain = 1|x|3|4", "colPlain", std::to_string(MakeARGB(1, 0, 3, 4))},
        {"colSOIFilterColorHigh = 10|20|30|255", "colSOIFilterColorHigh",
         std::to_string(MakeARGB(10, 20, 30, 125))},
        {"colSOIFilterColorLow = 10|20|30|200", "colSOIFilterColorLow",
         std::to_string(MakeARGB(10, 20, 30, 125))},
        {"colSOIFilterColorAvg = 10|20|30|60", "colSOIFilterColorAvg",
         std::to_string(MakeARGB(10, 20, 30, 60))},
        // Any spelling of a key names it; picture names keep their blanks.
        {"LEDPOPULATION = 4", "ledpopulation", "4"},
        {"inoCSE_GenericCapitalImg = Royal Capital.png // the crown", "inoCSE_GenericCapitalImg",
         "Royal Capital.png"},
        {"weaAdvancedTerrains = yes", "weaAdvancedTerrains", "off"},
    };
    std::vector<std::string> lines;
    // One file holds all rows, as no key is given twice.
    for (const auto& c : cases)
        lines.push_back(c.Line);
    Load({{"General.opt", lines}});
    for (const auto& c : cases)
        EXPECT_EQ(ValueOf(c.Key), c.Expected) << c.Line;
}

TEST_F(SettingsTest, NumberedWeatherResistanceNamesWinWithinAFile) {
    struct Case {
        std::vector<std::pair<std::string, std::vector<std::string>>> Files;
        const char* Cold;
        const char* Heat;
        const char* Desert;
    };
    // In the first case the numbered name stands after the other, in the second before it, and it
    // wins both times, so the order of lines does not matter. Desert_Trained, given alone, still
    // fills its global.
    const Case cases[] = {
        {{{"a.opt", {"Winterized = Furs", "WeatherResistance1 = Winter Kit", "Desert_Trained = Camels"}}},
         "Winter Kit",
         "",
         "Camels"},
        {{{"a.opt", {"WeatherResistance2 = Pith Helmets", "Tropicalized = Quinine"}}},
         "",
         "Pith Helmets",
         ""},
        // Across files the later file wins, whichever name it uses.
        {{{"a.opt", {"WeatherResistance1 = Winter Kit"}}, {"b.opt", {"Winterized = Furs"}}}, "Furs", "", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Needed because a text set by one case would otherwise remain where the next expects an
        // empty one.
        USettings::ResetToDefaults();
        Load(cases[i].Files);
        // Both names are checked for each kind of weather, so the value must arrive whichever name
        // the rest of the program reads.
        EXPECT_EQ(USettings::WeatherResistance1, cases[i].Cold);
        EXPECT_EQ(USettings::Winterized, cases[i].Cold);
        EXPECT_EQ(USettings::WeatherResistance2, cases[i].Heat);
        EXPECT_EQ(USettings::Tropicalized, cases[i].Heat);
        EXPECT_EQ(USettings::WeatherResistance3, cases[i].Desert);
        EXPECT_EQ(USettings::Desert_Trained, cases[i].Desert);
    }
}

TEST_F(SettingsTest, BundledModuleLoadsWithoutErrors) {
    // Reads the module from the source tree instead of a written folder, so the test depends on
    // those files being there.
    USettings::LoadSettings(TestSupport::SourceDir() + "/modules/MOX/Settings");
    const auto log = Log();
    // An error would add a line of its own, so a single line means that none was reported.
    ASSERT_EQ(log.size(), 1u);
    // The counts are left open, so settings can be added to the module without changing this test.
    EXPECT_NE(log[0].find("(Reporting)  USettings.LoadSettings"), std::string::npos);
    // The default is 0, so this value shows that the module's files were found and read.
    EXPECT_EQ(USettings::YearFirstTurn, 1850);
    EXPECT_FALSE(USettings::FullDebug);
}
