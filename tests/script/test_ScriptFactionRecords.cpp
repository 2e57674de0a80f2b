// The faction information records on the bundled module's 1850 world: the
// transport assets, revolter, uprising and scorched-earth records, the naval
// pools and blockade values by region (and what the blockade percentage
// makes of them) and the morale levels; then the bundled scenarios as their
// set-up scripts write them.
#include "turn/BundledScenarioTest.h"

#include "core/UGlobVar.h"
#include "database/UFactionDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "script/UScriptEngine.h"
#include "script/ScriptLines.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the script keywords that fill a faction's information records, region values and morale
// levels, and then what the bundled scenarios hold once loaded. The fixture loads the 1850
// scenario, opens an event and selects the faction tagged AAA, so each test can run action lines
// directly through Act. Last reads report lines counted from the end, and Check drives a table of
// lines against one record field. The fixture also changes static settings that outlive a test;
// TearDown puts them back and requires a log without faults.
constexpr int32_t Militia = 8, SupplyColumn = 12, TransportFlotilla = 17, Rangers = 25;
constexpr int32_t Saltmouth = 7, SaltmouthRoads = 32;

class ScriptFactionRecordsTest : public BundledScenarioTest {
protected:
    // The order matters: the base sets up the test folder that the report path uses, the scenario
    // must be loaded before its engine exists, and the event must be open before the action lines
    // run.
    void SetUp() override {
        BundledScenarioTest::SetUp();
        // Reports of refused lines go to the test's folder.
        UGlobVar::ScriptReportFile = Dir.File("Scripts/ScriptReport");
        Game = &Load("1850");
        Engine = Game->ScriptEngine();
        ASSERT_NE(Engine, nullptr);
        ASSERT_EQ(Act("StartEvent = Setup|5|0|NULL|NULL|NULL|NULL"), 0);
        ASSERT_EQ(Act("Actions"), 0);
        ASSERT_EQ(Act("SelectFaction = AAA"), 0);
        // SelectFaction sets the engine's selection, and the faction is taken from there so that
        // Aster and the selection are the same object.
        Aster = Engine->SelectedFaction;
        ASSERT_NE(Aster, nullptr);
    }
    void TearDown() override {
        // Nothing outside a table was looked up: no error or critical line.
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        EXPECT_FALSE(UPlatApp::TerminateRequested());
        // These values are static, so without being restored they would carry over into tests that
        // run later in the same process.
        UGlobVar::ScriptReportFile = SavedReportFile;
        USettings::rulBlockade = SavedBlockade;
        BundledScenarioTest::TearDown();
    }
    int32_t Act(const std::string& line) { return ScriptLineRun::Act(*Engine, line); }
    // Counts back from the end of the report: 1 is the newest line, 2 the one before it.
    std::string Last(std::ptrdiff_t back = 1) const { return ScriptLineRun::Reported(*Engine, back); }
    static std::string Values(const TLogValues& values) { return ScriptLineRun::Values(values); }
    // Looks the name up in the loaded unit table, so expected texts follow the module's data.
    static std::string UnitName(int32_t uid) { return UUnitDef::ListUnitDefs->Get(uid)->Name; }
    // A line's error count, its last report line and the record after it.
    struct TCase {
        std::string Line;
        int32_t Errors;
        TLogValues Report;
        std::string Record;
    };
    // The record is taken by reference and must be the faction's live field, since it is compared
    // again after each line. The cases are cumulative: a refused line is expected to show the
    // record left by the last accepted one.
    void Check(const std::vector<TCase>& cases, const std::string& record) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Line);
            EXPECT_EQ(Act(c.Line), c.Errors);
            EXPECT_EQ(Last(), Values(c.Report));
            EXPECT_EQ(record, c.Record);
        }
    }

    TGameSim* Game = nullptr;
    TScriptEngine* Engine = nullptr;
    TFaction* Aster = nullptr;

private:
    // Member initializers run when the fixture is constructed, before SetUp or a test changes the
    // settings, so these hold the values to go back to.
    std::string SavedReportFile = UGlobVar::ScriptReportFile;
    bool SavedBlockade = USettings::rulBlockade;
};

} // namespace

TEST_F(ScriptFactionRecordsTest, TransportAssetsAreCheckedInOrderAndARefusalKeepsTheRecord) {
    // The table's size is the first UID past its end, which makes it the smallest value that the
    // upper bound has to refuse.
    const int32_t pastLast = UUnitDef::ListUnitDefs->Count();
    const std::string name = Aster->GetName();
    // One report text serves both accepted lines, because it names the rail, river and supply
    // units and leaves out the naval one.
    const TLogValues written = {"SetTRSAssetsInfos", name, "New UIDs for Rail, River, Supply assets are:",
                                SupplyColumn, TransportFlotilla, SupplyColumn};
    // With three values the naval slot is stored as -1; with five, the fourth fills it and the
    // fifth, 99, is ignored. Zero is refused for supply and for naval. Each refusal leaves
    // 12|17|12|17 as it was, including the valid values that came before the bad one.
    Check({{"SetTrsAssetsInfos = 12;17;12", 0, written, "12|17|12|-1"},
           {"SetTrsAssetsInfos = 12;17;12;17;99", 0, written, "12|17|12|17"},
           {"SetTrsAssetsInfos = 12;17;0", 1,
            {"=> SetTRSAssetsInfos command, the Supply Asset UnitDef UID given is either equals to zero "
             "(suspicious), negative or above the units definitions UID. ",
             0},
            "12|17|12|17"},
           {"SetTrsAssetsInfos = 12;17", 1,
            {"=> SetTRSAssetsInfos, need to have exactly 3 parameters: Alias of UnitDef of the Locomotive Asset, "
             "Riverine Asset, Supply Net Unit (adv supply only), Naval Transport asset"},
            "12|17|12|17"},
           {"SetTrsAssetsInfos = " + std::to_string(pastLast) + ";17;12", 1,
            {"=> SetTRSAssetsInfos command, the Rail Asset UnitDef UID given is either negative or above the units "
             "definitions UID. ",
             pastLast},
            "12|17|12|17"},
           {"SetTrsAssetsInfos = 12;-1;12", 1,
            {"=> SetTRSAssetsInfos command, the River Asset UnitDef UID given is either negative or above the units "
             "definitions UID. ",
             -1},
            "12|17|12|17"},
           {"SetTrsAssetsInfos = 12;17;12;0", 1,
            {"=> SetTRSAssetsInfos command, the Naval Asset UnitDef UID given is either equals to zero "
             "(suspicious), negative or above the units definitions UID. ",
             0},
            "12|17|12|17"}},
          Aster->TransportAssets);
}

TEST_F(ScriptFactionRecordsTest, RevoltersAndUprisingTakeKnownUnitTypesAndAnExactFactionTag) {
    const std::string name = Aster->GetName();
    // The accepted values are stored in the order given, joined by bars. A negative unit and a
    // missing fourth value each cost one error and keep the record.
    Check({{"SetRevoltersInfos = 8;10;5;0", 0,
            {"SetRevoltersInfos", name, "Revolter Unit (UID/Name) is", Militia, UnitName(Militia)}, "8|10|5|0"},
           {"SetRevoltersInfos = -1;10;5;0", 1,
            {"=> SetRevoltersInfos command, the UnitDef UID given is either negative or above the units "
             "definitions UID. ",
             -1},
            "8|10|5|0"},
           {"SetRevoltersInfos = 8;10;5", 1,
            {"=> SetRevoltersInfos, Syntax is SetRevolterInfos = RevolterUID|CityRaiseChance|DismissChance|"
             "ConvertChance"},
            "8|10|5|0"}},
          Aster->RevoltersInfos);

    // The script names the faction by tag but the record stores its UID, so the expected text is
    // built from the definition table.
    const int32_t reb = UFactionDef::FactionDefs->GetByTag("REB")->UID;
    const std::string rebName = UFactionDef::FactionDefs->GetByTag("REB")->Name;
    // The three units given become eight slots, with 8 in all those after the third. The faction's
    // UID and the population per unit follow, then six fixed placeholders.
    const std::string uprising = "8|25|8|8|8|8|8|8|" + std::to_string(reb) + "|5000|PH1|PH2|PH3|PH4|PH5|PH6";
    // The tag must match in case: "reb" finds no faction. When one unit is out of range the report
    // lists all three UIDs, without telling which of them failed.
    Check({{"SetUprisingInfos = 8;25;8;REB;5000", 0,
            {"SetUprisingInfos", name, "Uprising Units (UID/Name) are", Militia, UnitName(Militia), Rangers,
             UnitName(Rangers), Militia, UnitName(Militia), "Receiving Faction", reb, rebName, "Pop needed per unit",
             5000},
            uprising},
           {"SetUprisingInfos = 8;25;8;reb;5000", 1,
            {"=> SetUprisingInfos command, FactionDef UID given is either negative or above the Factions "
             "definitions UID. "},
            uprising},
           {"SetUprisingInfos = 8;99999;8;REB;5000", 1,
            {"=> SetUprisingInfos command, One of the UnitDef UID given is either negative or above the units "
             "definitions UID. ",
             8, 99999, 8},
            uprising},
           {"SetUprisingInfos = 8;25;8;REB", 1,
            {"=> SetUprisingInfos, Syntax is SetUprisingInfos = UnitUID_City;UnitUID_Wild;UnitUID_Other;FactionTag;"
             "PopPerUnit"},
            uprising}},
          Aster->UprisingInfos);
}

TEST_F(ScriptFactionRecordsTest, ScorchedEarthTakesTheResetOrTheNineValueForm) {
    const std::string name = Aster->GetName();
    // Builds the expected report from the five percentages as text; the four trailing values of
    // the record do not appear in it.
    const auto report = [&](const char* a, const char* b, const char* c, const char* d, const char* e) {
        return TLogValues{"SetScorchEarthInfos", name,           "SupplyLossPercent:", a, "PillageChance:", b,
                          "DepotBurnChance:",    c,              "FortBurnChance:",    d, "VillageBurnChance:", e};
    };
    const std::string syntax = "=> SetScorchEarthInfos, Syntax is either SetScorchEarthInfos = SupplyLossPercent|"
                               "PillageChance|DepotBurnChance|FortBurnChance|VillageBurnChance|PlaceHolder1|"
                               "PlaceHolder2|PlaceHolder3|PlaceHolder4 OR SetScorchEarthInfos = NULL";
    // NULL writes five zeros. In the long form a to d are needed to reach nine values but are not
    // stored: Scorched1 to Scorched4 stand in their place. Five values alone are refused.
    Check({{"SetScorchEarthInfos = NULL", 0, report("0", "0", "0", "0", "0"),
            "0|0|0|0|0|Scorched1|Scorched2|Scorched3|Scorched4"},
           {"SetScorchEarthInfos = 10;20;30;40;50;a;b;c;d", 0, report("10", "20", "30", "40", "50"),
            "10|20|30|40|50|Scorched1|Scorched2|Scorched3|Scorched4"},
           {"SetScorchEarthInfos = 1;2;3;4;5", 1, {syntax}, "10|20|30|40|50|Scorched1|Scorched2|Scorched3|Scorched4"}},
          Aster->ScorchEarthInfos);
}

TEST_F(ScriptFactionRecordsTest, NavalPoolsAndBlockadesReplaceTheValueOfEachRegionUpToAnInvalidOne) {
    struct TList {
        const char* Keyword;
        const char* Texts;
        const char* Label;
        // A pointer to member lets the same steps run on either of the faction's two lists.
        TDoubleList TFaction::*Values;
    };
    const std::string name = Aster->GetName();
    for (const TList& l : {TList{"SetNavalPool", "SetNavalPools", "Naval Pools set to:", &TFaction::CommerceRegions},
                           TList{"SetBlockades", "SetBlockades", "Blockade value set to:", &TFaction::HarborBlockades}}) {
        SCOPED_TRACE(l.Keyword);
        // Keyword and report name are kept apart because SetNavalPool reports as SetNavalPools.
        const std::string keyword = l.Keyword, texts = l.Texts;
        TDoubleList& values = Aster->*l.Values;
        // Starts from an empty list, as the scenario's set-up may already have filled it and the
        // serialized text is compared whole.
        values.Clear();
        Engine->SelectedFaction = Aster;
        EXPECT_EQ(Act(keyword + " = 33;7"), 0);
        EXPECT_EQ(Act(keyword + " = 32;3;33;0"), 0);
        // Region 33 held 7 from the line before. A value of 0 removes its entry, so only region 32
        // with 3 is left.
        EXPECT_EQ(values.Serialize(), "32|3|");
        // Each pair has its own report line, so the first pair's line is second from the end.
        EXPECT_EQ(Last(2),
                  Values({texts + ":", name, "Saltmouth Roads", l.Label, 3}));
        EXPECT_EQ(Last(), Values({texts + ":", name, "The Narrows", l.Label, 0}));
        // The pairs before an invalid region stay.
        EXPECT_EQ(Act(keyword + " = 32;4;99999;1"), 1);
        EXPECT_EQ(Last(), Values({"=> " + texts + ": The Region UID is not valid."}));
        // The new value replaces the old one: 4, and not 3 + 4.
        EXPECT_EQ(values.Serialize(), "32|4|");
        // Three values leave region 33 without its partner, which counts as one error.
        EXPECT_EQ(Act(keyword + " = 32;4;33"), 1);
        EXPECT_EQ(Last(), Values({"=> " + texts + ": Need to give pairs of Region UID & value."}));
        EXPECT_EQ(Act(keyword + " = -1;4"), 1);
        EXPECT_EQ(values.Serialize(), "32|4|");
    }

    // A blockade value counts in the blockade percentage while the
    // region's harbour operates.
    USettings::rulBlockade = true;
    // Leaves a single trade box, in Saltmouth Roads, so both percentages are worked out from the
    // same trade and differ only by the blockade value.
    Aster->TradeBoxes.Clear();
    Aster->TradeBoxes.Add(SaltmouthRoads, 1);
    Engine->SelectedFaction = Aster;
    ASSERT_EQ(Act("SetBlockades = 7;0"), 0);
    Aster->CalcBlockadePerc();
    // A baseline is needed because the list still holds 32|4| from the loop above. BlockadePerc is
    // a stored result, so CalcBlockadePerc has to run after each change before it is read.
    const int32_t before = Aster->BlockadePerc;
    ASSERT_EQ(Act("SetBlockades = 7;5"), 0);
    Aster->CalcBlockadePerc();
    // Precondition of the last check: with the harbour not operating, the 5 would not be counted.
    ASSERT_TRUE(Aster->GetRegions().Fetch(Saltmouth, false)->HarborOperating);
    EXPECT_EQ(Aster->BlockadePerc, before + 5);
}

TEST_F(ScriptFactionRecordsTest, MoraleLevelsAreSetAndChangedWithinTheIntegerRange) {
    const std::string name = Aster->GetName();
    EXPECT_EQ(Act("SetMoraleLevels = 25;140"), 0);
    EXPECT_EQ(Last(), Values({"Set Morale Levels:", name, "Lose = ", 25, "Win = ", 140}));
    // Set replaces both levels, while Chg adds to them: 25 - 5 = 20 and 140 + 10 = 150.
    EXPECT_EQ(Act("ChgMoraleLevels = -5;10"), 0);
    EXPECT_EQ(Aster->MoraleLossLevel, 20);
    EXPECT_EQ(Aster->MoraleWinLevel, 150);
    EXPECT_EQ(Last(), Values({"Change Morale Levels:", name, "Lose = ", 20, "Win = ", 150}));
    EXPECT_EQ(Act("SetMoraleLevels = 1;2;3"), 1);
    EXPECT_EQ(Last(), Values({"=> Set Morale Levels , Syntax is SetMoraleLevels = Lose_Level;Win_Level"}));
    EXPECT_EQ(Act("ChgMoraleLevels = 1"), 1);
    EXPECT_EQ(Last(), Values({"=> Change Morale Levels , Syntax is ChgMoraleLevels = Lose_Level;Win_Level"}));
    // Neither a third value nor a missing second one changed the levels; no part of a refused line
    // is applied.
    EXPECT_EQ(Aster->MoraleLossLevel, 20);
    // Sums beyond the integer range stop at its ends.
    EXPECT_EQ(Act("SetMoraleLevels = 2147483600;-2147483600"), 0);
    // 2147483600 + 1000 would pass INT32_MAX (2147483647), and -2147483600 - 1000 would pass
    // INT32_MIN, so each level stops at its end instead of wrapping round.
    EXPECT_EQ(Act("ChgMoraleLevels = 1000;-1000"), 0);
    EXPECT_EQ(Aster->MoraleLossLevel, INT32_MAX);
    EXPECT_EQ(Aster->MoraleWinLevel, INT32_MIN);
}

// Without a selected faction every record keyword is refused with its
// text; the naval pools and blockades only warn.
TEST_F(ScriptFactionRecordsTest, WithoutAFactionEachRecordKeywordIsRefused) {
    Engine->SelectedFaction = nullptr;
    struct TRefusal {
        const char* Line;
        int32_t Errors;
        const char* Report;
    };
    // Six lines count an error and two only warn. The totals checked after the loop, 6 and 2,
    // depend on this table.
    const TRefusal cases[] = {
        {"SetTrsAssetsInfos = 12;17;12", 1, "=> SetTRSAssetsInfos command, no faction selected"},
        {"SetRevoltersInfos = 8;10;5;0", 1, "=> SetRevoltersInfos command, no faction selected"},
        {"SetUprisingInfos = 8;25;8;REB;5000", 1, "=> SetUprisingInfos command, no faction selected"},
        {"SetScorchEarthInfos = NULL", 1, "=> SetScorchEarthInfos command, no faction selected"},
        {"SetNavalPool = 32;5", 0, "[Warning] SetNavalPools: No faction selected"},
        {"SetBlockades = 32;5", 0, "[Warning] SetBlockades: No faction selected"},
        {"SetMoraleLevels = 20;150", 1, "=> Set Morale Levels: No faction selected"},
        {"ChgMoraleLevels = 0;0", 1, "=> Change Morale Levels: No faction selected"},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(Last(), Values({c.Report}));
    }
    // A run counts the two warnings, and the six errors (which its frame
    // logs as an error of the run).
    ASSERT_EQ(Act("EndEvent"), 0);
    // The fixture's event is closed by now, so the same lines can run as a complete event of their
    // own. The selection has to stay null for them to be refused again.
    Engine->ScriptLines = {"StartEvent = Refusals|5|0|NULL|NULL|NULL|NULL", "Actions"};
    for (const TRefusal& c : cases) Engine->ScriptLines.push_back(c.Line);
    Engine->ScriptLines.push_back("EndEvent");
    // Parse returns the errors alone; the two warnings show up only in the report's closing lines.
    EXPECT_EQ(Engine->Parse(UGlobVar::ScriptReportFile), 6);
    // Makes sure that the report is long enough before it is indexed from its end.
    ASSERT_GT(Engine->Report.size(), 4u);
    EXPECT_EQ(Engine->Report.end()[-2], "Warning(s) found: 2");
    // The run logged its errors, and TearDown fails on any fault still in the log.
    ClearLog();
}

// The bundled scenarios as the tool writes them: their descriptions, the
// majors' victory texts on the side-name lines, and the records their
// set-up scripts write.
TEST_F(ScriptFactionRecordsTest, TheBundledScenariosCarryWhatTheirSetUpScriptsWrite) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines;
        UGlobProc::LoadTextFile(BundledModule + "/Scens/" + name + ".scn", lines);
        // The slice below ends at begin() + 15, so at least 15 lines must exist.
        ASSERT_GT(lines.size(), 14u);
        const std::string aster = "Hold Westhaven and Saltmouth and take Eastmark";
        const std::string borovia = "Hold Eastmark and Portvane and take Westhaven";
        // Nine lines from index 6 are compared as one block; the last two are the side names that
        // hold the majors' victory texts.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 15),
                  (std::vector<std::string>{"strScnText" + name, "AAA|CCC|", "BBB|KLD|", "0", "AAA",
                                            "strScnBack" + name + "_1", "strScnBack" + name + "_2", aster, borovia}));
        TScenInfos infos;
        TGameSim::ParseScenInfos(lines, infos);
        EXPECT_EQ(infos.Side1Name, aster);
        EXPECT_EQ(infos.Side2Name, borovia);

        TGameSim& game = Load(name);
        // Looked up again for each scenario, since every Load brings its own factions.
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        ASSERT_TRUE(aaa && bbb);
        // The text on the side-name line also arrives as the faction's description.
        EXPECT_EQ(aaa->Description, aster);
        EXPECT_EQ(bbb->Description, borovia);
        EXPECT_EQ(bbb->ScorchEarthInfos, "40|25|50|30|20|Scorched1|Scorched2|Scorched3|Scorched4");
        // The set-up writes a scorched-earth record for BBB alone; AAA's stays empty.
        EXPECT_EQ(aaa->ScorchEarthInfos, "");
        for (const TFaction* major : {aaa, bbb}) {
            EXPECT_EQ(major->MoraleLossLevel, 20);
            EXPECT_EQ(major->MoraleWinLevel, 150);
        }
        EXPECT_EQ(aaa->HarborBlockades.Serialize(), "7|5|");
        // The revolter record is expected in the 1855 scenario only, and is empty in the others.
        EXPECT_EQ(bbb->RevoltersInfos, name == "1855" ? "8|10|5|0" : "");
        // The duration is the set-up's alone: no game file carries it.
        EXPECT_EQ(game.ScenDuration, "");
    }
}
