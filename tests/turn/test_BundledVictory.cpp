// The bundled module's victory data: the majors' thresholds, objectives,
// end-game messages and transport assets as the scenarios hold them, the
// event script of 1855, the fall of a capital in both event scripts, and
// the monthly victory points of a hosted turn.
#include "turn/BundledScenarioTest.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UResearch.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "script/UEventStates.h"
#include "script/UScriptEngine.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class BundledVictoryTest : public BundledScenarioTest {
protected:
    void TearDown() override {
        UGlobVar::IncludesFolder = Saved.Includes;
        UGlobVar::ScriptReportFile = Saved.Report;
        UGlobVar::ScriptPreParseFile = Saved.PreParse;
        UGlobVar::ScriptPostParseFile = Saved.PostParse;
        UGlobVar::LocalStringsMask = Saved.Mask;
        ULocalize::FreeLocalStrings();
        BundledScenarioTest::TearDown();
    }
    // The scenario's event script run on its world root's engine, its
    // reports in the test's folder; the framed report.
    std::vector<std::string> RunEventScript(TGameSim& game, const std::string& name) {
        UGlobVar::IncludesFolder = BundledModule + "/Includes";
        UGlobVar::ScriptReportFile = Dir.File("ScriptReport");
        UGlobVar::ScriptPreParseFile = Dir.File("ScriptPreParse.txt");
        UGlobVar::ScriptPostParseFile = Dir.File("ScriptPostParse.txt");
        TScriptEngine& engine = *game.ScriptEngine();
        EXPECT_TRUE(engine.LoadScript(UGlobVar::EventsFolder + "/" + name + ".sct"));
        EXPECT_EQ(engine.Parse(UGlobVar::ScriptReportFile), 0);
        return engine.Report;
    }
    void LoadModuleStrings() {
        UGlobVar::LocalStringsMask = BundledModule + "/Settings/LocalStrings*.csv";
        ULocalize::LoadLocalStrings();
    }

private:
    struct {
        std::string Includes = UGlobVar::IncludesFolder, Report = UGlobVar::ScriptReportFile,
                    PreParse = UGlobVar::ScriptPreParseFile, PostParse = UGlobVar::ScriptPostParseFile,
                    Mask = UGlobVar::LocalStringsMask;
    } Saved;
};

} // namespace

TEST_F(BundledVictoryTest, TheMajorsKnowWhatTheyFightForIn1855) {
    TGameSim& game = Load("1855");
    const struct {
        int32_t Region, VP;
    } cities[] = {{0, 5}, {15, 5}, {7, 2}, {22, 2}};
    for (const auto& c : cities) EXPECT_EQ(game.RegionCmns()->Get(c.Region)->VP, c.VP) << c.Region;
    for (const char* tag : {"AAA", "BBB"}) {
        SCOPED_TRACE(tag);
        TFaction* nation = game.GetFactionByTag(tag);
        EXPECT_EQ(nation->VictoryThreshold, 10);
        EXPECT_GT(nation->MoraleWinLevel, nation->MoraleLossLevel);
        EXPECT_EQ(nation->CountObjectiveRgns(), 5);
        for (const std::string* record :
             {&nation->WinParams, &nation->WinParamsVP, &nation->LoseParams, &nation->LoseParamsVP})
            EXPECT_EQ(ZUProcUtils::CountFields(*record, '|'), 5) << *record;
        EXPECT_EQ(nation->GetRailAssetUnitUID(), 12);
        EXPECT_EQ(nation->GetRiverAssetUnitUID(), 17);
        EXPECT_EQ(nation->GetSupplyNetworkUnitUID(), 12);
        EXPECT_EQ(nation->GetNavalUnitUID(), 17);
        // Each holds its capital and its own port city; the other's are
        // objectives still to take.
        EXPECT_EQ(nation->GetBaseVPGain(), 7);
        EXPECT_EQ(nation->CheckVictory(), 0);
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // A turn file of the game finds the scenario's event script.
    game.GameFileName = Dir.File("Campaign~AAA.trn");
    const std::string script = game.Host()->GetEventScriptFile();
    EXPECT_EQ(script, UGlobVar::EventsFolder + "/1855.sct");
    EXPECT_TRUE(UPlatFiles::FileExists(script));
}

// The 1855 script measures Aster's hold: the victory points of its capital
// and port (5 + 2) and its own homeland held entirely (7 of 7; Borovia's
// 0 of 7), and calls for volunteers from its actor pool, which it can pay.
TEST_F(BundledVictoryTest, The1855ScriptMeasuresAstersHoldAndItsVolunteers) {
    TGameSim& game = Load("1855");
    const std::vector<std::string> report = RunEventScript(game, "1855");
    const auto has = [&](const std::string& text) {
        return std::any_of(report.begin(), report.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    for (const char* line : {"possess:  7  VP(s), value stored in esvIntVar7",
                             "controls entirely 1 area(s), value stored in esvIntVar8", "ActorEnabled : True",
                             "strOptVolunteers can be paid by faction",
                             "CheckOption evaluated: NULL Checking if 1 superior or equal to (request by player or AI) "
                             "1 True",
                             "Entering triggered actions for event Call For Volunteers"})
        EXPECT_TRUE(has(line)) << line;
    EXPECT_EQ(game.ScriptEngine()->GetExposedVar("esvIntVar7"), 7);
    EXPECT_EQ(game.ScriptEngine()->GetExposedVar("esvIntVar8"), 1);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(BundledVictoryTest, AHostedTurnOf1855AddsTheMonthlyVictoryPoints) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    const int32_t before = aaa->GetVP();
    ASSERT_GT(aaa->CalcVPGain(), 0);
    ClearLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    const int32_t turn = game.CurrentTurn;
    // The empty event script gives nothing; the accrual gives at least the
    // gain of the turn's start (the battles of the turn may add cities).
    EXPECT_EQ(aaa->History->GetOverTurnsData(1057, turn), 0);
    EXPECT_GT(aaa->History->GetOverTurnsData(1058, turn), 0);
    EXPECT_GE(aaa->GetVP(), before);
    for (int32_t i = 0; i < game.Factions()->Count(); ++i)
        EXPECT_EQ(game.Factions()->Get(i)->VictoryState, 0) << game.Factions()->Get(i)->GetFactionTag();
}

// Aster holding Borovia's capital: in either scenario its "Fall of" event
// fires once, adding ten victory points, making Portvane an objective of 6
// and posting the localised title with the capital's name to Aster alone;
// the next run finds it sleeping. Borovia's own event does not fire.
TEST_F(BundledVictoryTest, TheFallOfACapitalFiresOnceForItsConqueror) {
    constexpr int32_t Westhaven = 0, Eastmark = 15, Portvane = 22;
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        LoadModuleStrings();
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* bbb = game.GetFactionByTag("BBB");
        ASSERT_EQ(game.RegionCmns()->GetController(Westhaven), aaa);
        game.RegionCmns()->Get(Eastmark)->Owner = aaa;
        const int32_t vpAAA = aaa->GetVP(), vpBBB = bbb->GetVP();
        const int32_t messagesBBB = bbb->GetGameEvents().Count();
        ASSERT_EQ(aaa->GetObjectiveValue(Portvane), 3);
        int32_t fortPoolBefore = 0;
        aaa->StructurePool.TryGetValue(1, fortPoolBefore, 0);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const std::vector<std::string> report = RunEventScript(game, name);
            ASSERT_GE(report.size(), 6u);
            EXPECT_EQ(report[report.size() - 2], "Warning(s) found: 0");
            const auto holds = [&](const std::string& text) {
                return std::any_of(report.begin(), report.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
            };
            EXPECT_EQ(holds("Entering triggered actions for event Fall Of Eastmark"), run == 1);
            EXPECT_EQ(holds("GenTextMsg Message Generated: strEvtFallOfCapital"), run == 1);
            EXPECT_FALSE(holds("Entering triggered actions for event Fall Of Westhaven"));
            // The prospectors of 1855 find one of Ashford's three mineral sites, once.
            if (name == "1855") {
                EXPECT_EQ(holds(":  DiscoverResSites Ashford # of known Resource Site Minerals changed by: 1"),
                          run == 1);
                EXPECT_EQ(game.RegionCmns()->Get(2)->DiscoveredResources.Serialize(), "18|1|");
            }
            // 1855: while Aster holds replacements its capital lays in winter
            // stores and one more militia regiment may be raised.
            if (name == "1855") {
                EXPECT_TRUE(holds("ChangeUnitPool Kingdom of Aster New Force Pool for unit (UID/Name) is 8 Militia "
                                  "Regiment"));
            }
            EXPECT_EQ(aaa->GetVP(), vpAAA + 10);
            EXPECT_EQ(bbb->GetVP(), vpBBB);
            EXPECT_EQ(aaa->GetObjectiveValue(Portvane), 6);
            EXPECT_EQ(aaa->CountObjectiveRgns(), 5);
        }
        EXPECT_EQ(game.EventStates()->FindByName("Fall Of Eastmark")->Occurences, 1);
        EXPECT_EQ(game.EventStates()->FindByName("Fall Of Westhaven")->Occurences, 0);
        // Once in each scenario the war ministry grants Aster one more fort;
        // in 1855 its parliament debates the railway charter.
        int32_t fortPool = 0;
        aaa->StructurePool.TryGetValue(1, fortPool, 0);
        EXPECT_EQ(fortPool, fortPoolBefore + 1);
        const TResearchItem* charter = aaa->Research->Fetch(3);
        ASSERT_EQ(charter != nullptr, name == "1855");
        if (charter) {
            EXPECT_EQ(charter->Name, "Railway Charter");
            EXPECT_EQ(charter->Progress, 20);
            EXPECT_EQ(charter->TurnKnown, game.CurrentTurn);
        }
        int32_t falls = 0;
        TGameEvents& events = aaa->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (const TGameEvent* e = events.Get(i); e->Title == "The Fall of Eastmark") {
                ++falls;
                EXPECT_EQ(e->Body, "Aster's colours fly over Eastmark: Borovia has lost its capital.");
                EXPECT_EQ(e->RegionUID, Eastmark);
            }
        EXPECT_EQ(falls, 1);
        for (int32_t i = messagesBBB; i < bbb->GetGameEvents().Count(); ++i)
            EXPECT_EQ(bbb->GetGameEvents().Get(i)->Title.find("The Fall of"), std::string::npos);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        ULocalize::FreeLocalStrings();
    }
}

// Both scripts weigh Aster's state every turn: its capital, its standing
// with Borovia (at odds in 1850, at war in 1855), its muskets, prisoners,
// prices, Westhaven's owner and the power around it; 1855 also weighs the
// Kaldu tribal lands, where Aster holds a colony at the capital, Kaldu
// Hills, and prospects its hills for ore. No line is an error.
TEST_F(BundledVictoryTest, TheScriptsWeighAstersStateAndTheKalduProspects) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        TGameSim& game = Load(name);
        LoadModuleStrings();
        const std::vector<std::string> report = RunEventScript(game, name);
        const auto has = [&](const std::string& text) {
            return std::any_of(report.begin(), report.end(),
                               [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        const TFaction* aaa = game.GetFactionByTag("AAA");
        const int32_t relation = aaa->GetRelationship(game.GetFactionByTag("BBB"), false);
        EXPECT_EQ(relation, name == "1850" ? -50 : -85);
        for (const std::string& line :
             {std::string("EvalHasCapital: Kingdom of Aster Has her capital under control True"),
              "EvalFacRelationships: Kingdom of Aster relationships with: Borovian Empire is " +
                  std::to_string(relation) + " Evaluating " + std::to_string(relation) + " < 0 : True",
              std::string("IsObsoleteModelGen: Checking if this Model Generation Tag is NOT obsolete"),
              std::string("EvalRgnOwnerKind: 0 Westhaven owned by a faction kind of value 1 True"),
              std::string("CheckPowerRatio Around 0 Westhaven Dist =  1 for Kingdom of Aster Test done:")})
            EXPECT_TRUE(has(line)) << line;
        if (name != "1855") continue;
        for (const std::string& line :
             {std::string("EvalSOI 11 Kaldu Tribal Lands for Kingdom of Aster Test done: 100 >= 1 : True"),
              "EvalColStatus 28 Kaldu Hills for Kingdom of Aster Test done: " + ULocalize::GetColonialTypeName(2) +
                  " >= " + ULocalize::GetColonialTypeName(1) + " : True",
              std::string("EvalRgnDecisionAct: Kingdom of Aster on attribute *Prospector* in region 28 Kaldu Hills "
                          "THERE Result: True"),
              std::string("Entering triggered actions for event Kaldu Prospects")})
            EXPECT_TRUE(has(line)) << line;
    }
}
