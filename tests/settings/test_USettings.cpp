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

constexpr int32_t NoValue = ZUProcUtils::NoValue;

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The row of a key in the loader's table.
const TSettingRow* RowOf(const std::string& key) {
    for (const auto& row : USettings::KeyTable())
        if (row.Kind != TSettingKind::Step && Upper(row.Key) == Upper(key)) return &row;
    return nullptr;
}

// The current value of a key's global as text: flags "on"/"off", numbers in
// decimal, texts as they stand.
std::string ValueOf(const std::string& key) {
    const TSettingRow* row = RowOf(key);
    if (!row) {
        ADD_FAILURE() << "no key " << key;
        return "";
    }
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
        break;
    }
    return "";
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogger(Dir.File("main.txt"));
        USettings::ResetToDefaults();
        SavedExtTurn = UGlobVar::ExtTurn;
        SavedExtHost = UGlobVar::ExtHost;
        UGlobVar::ExtTurn = "trn";
        UGlobVar::ExtHost = "hst";
    }
    void TearDown() override {
        USettings::ResetToDefaults();
        UGlobVar::ExtTurn = SavedExtTurn;
        UGlobVar::ExtHost = SavedExtHost;
        ResetLogger();
    }

    // Writes the files (name and lines) into a settings folder of their own
    // and loads that folder.
    std::string Load(const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
        const std::string folder = "Settings" + std::to_string(Folders++);
        for (const auto& [name, lines] : files)
            Dir.Write(folder + "/" + name, Lines(lines));
        USettings::LoadSettings(Dir.File(folder));
        return Dir.File(folder);
    }

    // The main log without time stamps.
    std::vector<std::string> Log() {
        std::vector<std::string> bodies;
        for (const auto& line : ReadLines(Dir.File("main.txt")))
            bodies.push_back(line.substr(10));
        return bodies;
    }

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
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(3, 3)});
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesNoValues) {
    // A settings file that vanished before it was read: a link to nothing.
    Dir.Write("Settings/a.opt", Lines({"rulSupply = 0"}));
    std::filesystem::create_symlink(Dir.File("gone.opt"), Dir.File("Settings/b.opt"));
    Dir.Write("Settings/c.opt", Lines({"DelayedCommit = 4"}));
    USettings::LoadSettings(Dir.File("Settings"));
    EXPECT_EQ(USettings::rulSupply, 0);
    EXPECT_EQ(USettings::DelayedCommit, 4);
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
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
    uint32_t colour = 0, limited = 0, untouched = 0;
    const TSettingRow rows[] = {
        TSettingRow::Colour("colTest", UGlobProc::MakeARGB(1, 2, 3, 4), colour),
        TSettingRow::ColourAlpha125("colLimited", 0, limited),
        TSettingRow::ColourAlpha125("colLow", 0, untouched),
    };
    const std::string file = Dir.Write(
        "Colours.opt", Lines({"colTest = 255|0|0", "colLimited = 10|20|30|200", "colLow = 1|2|3|100"}));
    EXPECT_EQ(USettings::ReadKeys(file, rows), 3);
    EXPECT_EQ(colour, UGlobProc::MakeARGB(255, 0, 0, 0));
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
    Load({{"a.opt", {"rulRandomGenerals = 2"}}, {"b.opt", {"RandomGenerals = strong"}}});
    EXPECT_EQ(USettings::rulRandomGenerals, 0);
    Load({{"a.opt", {"rulRandomGenerals = strong"}}});
    EXPECT_EQ(USettings::RandomGenerals, NoValue);
}

TEST_F(SettingsTest, StepsAtTheirPlaceInTheKeyOrder) {
    // Use3D is read only once inoCanUse3DStuff is on, which an earlier row of
    // the same file may switch on.
    Load({{"a.opt", {"Use3D = 1"}}});
    EXPECT_FALSE(USettings::Use3D);
    Load({{"a.opt", {"Use3D = 1", "inoCanUse3DStuff = 1"}}});
    EXPECT_TRUE(USettings::Use3D);

    // aiAutoTurn sets its copy; the music flag follows MusicDelay after every
    // file, found or not; sysNFS gives turn files the host extension.
    USettings::MusicDelayFlag = false;
    Load({{"a.opt", {"aiAutoTurn = 3"}}});
    EXPECT_TRUE(USettings::MusicDelayFlag);
    EXPECT_EQ(USettings::aiAutoTurnStart, 3);
    EXPECT_EQ(UGlobVar::ExtTurn, "trn");
    Load({{"a.opt", {"MusicDelay = 0", "sysNFS = 1"}}});
    EXPECT_FALSE(USettings::MusicDelayFlag);
    EXPECT_EQ(UGlobVar::ExtTurn, "hst");

    const auto log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], Summary(0, 1)); // Use3D looked up nowhere
    EXPECT_EQ(log[1], Summary(2, 1));
}

TEST_F(SettingsTest, AffinityRowsAreReadUpToTheFirstMissingRow) {
    Load({{"a.opt", {"AIAffinity0 = 5|80|7", "AIAffinity1 = 0|10|200|20|201|30", "AIAffinity3 = 4|40"}},
          {"b.opt", {"AIAffinity0 = 6|60", "AIAffinity1 = 1|11", "AIAffinity2 = 1|12|5|strong|6|70|7|71"}}});
    const auto& a = USettings::AIAffinity;
    EXPECT_EQ(a[0][5], 80); // kept: nothing clears a row
    EXPECT_EQ(a[0][6], 60);
    EXPECT_EQ(a[0][7], -1); // the lone last field
    EXPECT_EQ(a[1][0], 10);
    EXPECT_EQ(a[1][1], 11);
    EXPECT_EQ(a[1][200], 20); // column 201 is outside the matrix and skipped
    EXPECT_EQ(a[2][1], 12);
    EXPECT_EQ(a[2][6], -1); // after the erroneous pair
    EXPECT_EQ(a[2][7], -1);
    EXPECT_EQ(a[3][4], -1); // row 2 was missing in a.opt
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], UProfiler::PadText("[Error    ]  Settings", 50, ' ') +
                          " Erroneous value or family alias while reading an AI Affinity Reading Affinity 2");
    EXPECT_EQ(log[1], Summary(5, 2));
}

TEST_F(SettingsTest, CityPopulationTableIsSizedByTheMaxLevelOfTheFilesBefore) {
    Load({{"1.opt", {"stcCityMaxLevel = 2", "CityPop1 = 100", "CityPop3 = 300"}}, // still 10 levels
          {"2.opt", {"CityPop2 = 200", "CityPop3 = 333"}},                        // 2 levels: CityPop3 unread
          {"3.opt", {"stcCityMaxLevel = 20"}},
          {"4.opt", {"CityPop15 = 5"}}, // beyond the table made for 10 levels
          {"5.opt", {"stcCityMaxLevel = 0"}},
          {"6.opt", {"CityPop1 = 9", "CityPop0 = 9"}}});
    EXPECT_EQ(USettings::CityPop, (std::vector<int32_t>{0, 100, 200, 300, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(6, 6)});
}

TEST_F(SettingsTest, PopulationMatricesTakeOnlyRowsOfTheirExactWidth) {
    std::string needs;
    for (int i = 1; i <= 18; ++i)
        needs += std::to_string(i) + "|";
    Load({{"a.opt",
           {"PopBehaviorMatrix0 = 1|2|3|4|5|6|7|8|9|10", "PopBehaviorMatrix1 = 1|2|3|4|5|6|7|8|9",
            "PopBehaviorMatrix20 = 9|x|9|9|9|9|9|9|9|9", "PopNeedsGoodsMatrix5 = " + needs,
            "PopContentTaxMatrix0 = 1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17"}}});
    EXPECT_EQ(USettings::PopBehaviorMatrix[0][9], 10);
    EXPECT_EQ(USettings::PopBehaviorMatrix[1][0], 0);
    EXPECT_EQ(USettings::PopBehaviorMatrix[20][0], 9);
    EXPECT_EQ(USettings::PopBehaviorMatrix[20][1], 0);
    EXPECT_EQ(USettings::PopNeedsGoodsMatrix[5][0][0], 1);
    EXPECT_EQ(USettings::PopNeedsGoodsMatrix[5][1][2], 9);
    EXPECT_EQ(USettings::PopNeedsGoodsMatrix[5][2][5], 18);
    EXPECT_EQ(USettings::PopContentTaxMatrix[0][0][0], 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(0, 1)}); // these keys are not counted
}

TEST_F(SettingsTest, EngagementListsAndSpecialOrders) {
    Load({{"a.opt", {"roeRetreatWill3 = 100|80|60", "roeRetreatChance0 = 50|x", "roeCombatCoeffOpp7 = 90"}},
          {"b.opt",
           {"roeRetreatWill3 =", "SpecOrder0 = -1", "SpecOrder34 = 7", "SpecOrder35 = 9",
            "SpecOrder5 = abc"}}});
    EXPECT_TRUE(USettings::roeRetreatWill[3].empty()); // emptied by the second file
    EXPECT_EQ(USettings::roeRetreatChance[0], (std::vector<int32_t>{50, 0}));
    EXPECT_EQ(USettings::roeCombatCoeffOpp[7], (std::vector<int32_t>{90}));
    EXPECT_TRUE(USettings::roeCombatCoeffOwn[0].empty());
    ASSERT_EQ(USettings::SpecOrder.size(), 35u);
    EXPECT_EQ(USettings::SpecOrder[0], -1);
    EXPECT_EQ(USettings::SpecOrder[5], 0);
    EXPECT_EQ(USettings::SpecOrder[34], 7);
    // List lengths 3 + 2 + 1 + 0, then three special orders.
    EXPECT_EQ(Log(), std::vector<std::string>{Summary(9, 2)});
}

TEST_F(SettingsTest, SpecialOrdersNeedTheTablePreparedAtStartUp) {
    USettings::SpecOrder.clear();
    Load({{"a.opt", {"SpecOrder3 = 4"}}});
    EXPECT_TRUE(USettings::SpecOrder.empty());
}

TEST(SettingsTable, EachKeyOnceAndKeysOfOneGlobalShareTheirDefault) {
    std::set<std::string> names;
    for (const auto& row : USettings::KeyTable()) {
        if (row.Kind == TSettingKind::Step) continue;
        EXPECT_TRUE(names.insert(Upper(row.Key)).second) << "key twice: " << row.Key;
        for (const auto& other : USettings::KeyTable()) {
            if (other.Kind == TSettingKind::Step || &other == &row) continue;
            const bool shared = (row.IntVar && row.IntVar == other.IntVar) ||
                                (row.FlagVar && row.FlagVar == other.FlagVar) ||
                                (row.TextVar && row.TextVar == other.TextVar) ||
                                (row.ColourVar && row.ColourVar == other.ColourVar);
            if (!shared) continue;
            EXPECT_EQ(row.IntDefault, other.IntDefault) << row.Key << " and " << other.Key;
            EXPECT_EQ(row.ColourDefault, other.ColourDefault) << row.Key << " and " << other.Key;
            EXPECT_STREQ(row.TextDefault, other.TextDefault) << row.Key << " and " << other.Key;
        }
    }
}

TEST_F(SettingsTest, BundledModuleLoadsWithoutErrors) {
    USettings::LoadSettings(std::string(ENGINE_SOURCE_DIR) + "/modules/MOX/Settings");
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("(Reporting)  USettings.LoadSettings"), std::string::npos);
    EXPECT_EQ(USettings::YearFirstTurn, 1850);
    EXPECT_FALSE(USettings::FullDebug);
}
