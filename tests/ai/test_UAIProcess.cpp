// The AI turn on the small hosting world: the factions' levels, the skipped
// factions, the resource CSV, the skeleton of a computer faction's process
// with its progress, the main attack-defense algorithm on a theater set by
// hand, the order file, the step frame and the dump names.
#include "ai/AIProcessTest.h"

#include "core/ULocalTexts.h"
#include "core/URandomBag.h"
#include "core/UZulZip.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using AIEngineTurnTest = AIProcessTest;

// The lines from the first one that begins with the text on.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(first, 0) == 0; });
    return std::vector<std::string>(it, lines.end());
}

int64_t CountOf(const std::string& text, const std::string& part) {
    int64_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// ---- Levels and skips ------------------------------------------------------------------------

TEST_F(AIEngineTurnTest, EachFactionGetsItsLevelByTheRulesOfTheTakeOver) {
    // Only the levels: no faction is processed.
    USettings::AIActivated = false;
    struct TCase {
        const char* Name;
        bool AllAI, OrderFile, TakeOver;
        int32_t Turn, Before, After;
    };
    for (const TCase& c : {TCase{"all AI, even with orders", true, true, false, 5, 0, 2},
                           TCase{"orders: human", false, true, true, 5, 3, 0},
                           TCase{"no orders, taken over", false, false, true, 5, 0, 2},
                           TCase{"no orders, human stays", false, false, false, 5, 0, 0},
                           TCase{"no orders, level stays", false, false, false, 5, 3, 3},
                           TCase{"first turn", false, false, false, 1, 0, 2}}) {
        SCOPED_TRACE(c.Name);
        USettings::AllAI = c.AllAI;
        USettings::AIDoTakeOver = c.TakeOver;
        Game->CurrentTurn = c.Turn;
        UPlatFiles::DeleteFile(OrderFile("BOR"));
        if (c.OrderFile) WriteLines(OrderFile("BOR"), {"orders"});
        Five()->AILevel = c.Before;
        ClearAILog();
        ASSERT_TRUE(AI().Execute());
        EXPECT_EQ(Five()->AILevel, c.After);
        EXPECT_EQ(AILog().front(), Line(0, {"Processing ", "5", "Borea"}));
    }
}

TEST_F(AIEngineTurnTest, SpeedHostingLeavesTheTurnWithoutAnyAIWork) {
    USettings::Verbosity_AIAssets = true;
    Host().SpeedHostingLevel = 1;
    Six()->AILevel = 3;
    ClearAILog();
    EXPECT_TRUE(AI().Execute());
    EXPECT_FALSE(Holds(AILog(), "Processing"));
    EXPECT_EQ(Six()->AILevel, 3);
    EXPECT_FALSE(UPlatFiles::FileExists(UGlobVar::LogsFolder + "/T5-Resources.csv"));
    EXPECT_FALSE(UPlatFiles::FileExists(OrderFile("AAA")));
}

TEST_F(AIEngineTurnTest, ASkippedFactionGetsItsLevelButNoProcessNoOrderFileAndNoAfterSpendingBlock) {
    USettings::Verbosity_AIAssets = true;
    WriteLines(OrderFile("BOR"), {"orders"});
    struct TCase {
        const char* Name;
        int32_t Passive;
        bool Activated, Tutorial;
    };
    for (const TCase& c : {TCase{"passive", 1, true, false}, TCase{"AI switched off", 0, false, false},
                           TCase{"tutorial", 0, true, true}}) {
        SCOPED_TRACE(c.Name);
        Six()->Passive = c.Passive;
        USettings::AIActivated = c.Activated;
        Game->TutorialScenario = c.Tutorial;
        Six()->AILevel = 0;
        ClearAILog();
        ASSERT_TRUE(AI().Execute());
        const std::vector<std::string> log = AILog();
        EXPECT_EQ(Six()->AILevel, 2);
        EXPECT_EQ(std::count(log.begin(), log.end(), Line(0, {"Processing ", "6", "Avalon"})), 1);
        EXPECT_FALSE(Holds(log, "Avalon AILevel"));
        EXPECT_FALSE(UPlatFiles::FileExists(OrderFile("AAA")));
        EXPECT_EQ(CountOf(TestSupport::ReadFile(UGlobVar::LogsFolder + "/T5-Resources.csv"), "Avalon (after AI spending)"),
                  0);
    }
    Game->TutorialScenario = false;
    Six()->Passive = 0;
}

// ---- The resource CSV --------------------------------------------------------------------------

TEST_F(AIEngineTurnTest, TheResourceCsvHoldsEveryFactionBeforeAndTheProcessedOnesAfterStartingAfreshEachTurn) {
    USettings::Verbosity_AIAssets = true;
    for (int32_t uid : {7, 8}) Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), uid));
    Game->Factions()->Get(3)->Passive = 1;
    Six()->SetResource(0, 600);
    const std::string file = UGlobVar::LogsFolder + "/T5-Resources.csv";
    for (int32_t run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(AI().Execute());
        const std::string text = TestSupport::ReadFile(file);
        EXPECT_EQ(CountOf(text, " (before AI spending)"), 4);
        EXPECT_EQ(CountOf(text, " (after AI spending)"), 3);
        // Every block before spending comes before the first after it.
        EXPECT_LT(text.rfind(" (before AI spending)"), text.find(" (after AI spending)"));
        const size_t six = text.find("Avalon (before AI spending)");
        ASSERT_NE(six, std::string::npos);
        EXPECT_EQ(text.substr(six, text.find('\n', six) + 1 - six + 11), "Avalon (before AI spending)\r\nMoney;600\r\n");
        EXPECT_EQ(CountOf(text, "VP;"), 0);
    }
}

// ---- The skeleton of a faction's process ----------------------------------------------------

TEST_F(AIEngineTurnTest, AComputerFactionLogsTheSkeletonOfItsProcessAndTheMainAlgorithmOnlyWhenNotFullyAtPeace) {
    WriteLines(OrderFile("BOR"), {"orders"});
    StackOf(Six(), 3, {Brigade});
    // The human faction stands in for a tribe; relationships of their own.
    TFaction* tribe = Five();
    USettings::rulSimpleLoyalty = false;
    for (int32_t i = 0; i < 2; ++i) Game->RelationMatrix.AddColumn(Game->Factions()->Get(i)->UID, TFaction::RelUnset);
    struct TCase {
        const char* Name;
        int32_t DiplomacyMode;
        int32_t TribalRelation;
        bool MainAlgorithm;
    };
    for (const TCase& c : {TCase{"at war", 0, 0, true}, TCase{"fully at peace", 2, 0, false},
                           TCase{"at peace, a tribe hostile", 2, -10, true}}) {
        SCOPED_TRACE(c.Name);
        UPlatFiles::DeleteFile(OrderFile("AAA"));
        USettings::rulDiplomacyMode = c.DiplomacyMode;
        tribe->SetKind(3);
        tribe->AlterRelationship(Six(), c.TribalRelation, false);
        ASSERT_EQ(Six()->IsAtPeace(), c.DiplomacyMode != 0);
        ASSERT_EQ(tribe->GetRelationship(Six(), false), c.TribalRelation);
        ClearAILog();
        ASSERT_TRUE(AI().Execute());
        std::vector<std::string> expected = {
            Line(0, {"Processing ", "6", "Avalon"}),
            Line(0, {""}),
            Line(0, {"*** Starting Process on", "Avalon", "AILevel", "2", "Kind:", std::to_string(Six()->GetKind()),
                     "Dormant", "NO", "Turn:", "4", Folder() + "/Campaign.hst", "***"}),
            Line(0, {"*** Faction-wide algorithms ***"}),
            Line(0, {"All theaters prepared, AllOwnPowLand:", "0", "AllOppPowLand:", "0", "AllOwnPowNav:", "0",
                     "AllOppPowNav", "0"})};
        if (c.MainAlgorithm) {
            expected.push_back(Line(0, {"Start of Main Attack-Defense Algorithm (_MAD_)"}));
            expected.push_back(Timed({"Ended Main Attack-Defense Algorithm (_MAD_)"}));
        }
        expected.push_back(Timed({"AI Process done in "}));
        // The data analysis stands between the header and the faction-wide
        // steps, the agenda application (from its empty line to its
        // AutoMerge line) before the end; their own lines are their tests'.
        std::vector<std::string> log;
        bool analysis = false, agendas = false;
        for (const std::string& line : From(AILog(), Line(0, {"Processing ", "6", "Avalon"}))) {
            if (line == Line(0, {"Entering InitAndDumpData (_IAD_)"})) analysis = true;
            if (line.find("Starting ApplyAgenda") != std::string::npos) {
                agendas = true;
                if (!log.empty() && log.back() == Line(0, {""})) log.pop_back();
            }
            if (!analysis && !agendas) log.push_back(line);
            if (line == Timed({"Ended InitAndDumpData Avalon"})) analysis = false;
            if (line == Line(0, {"ApplyAgenda", "AutoMerge"})) agendas = false;
        }
        EXPECT_TRUE(Holds(AILog(), "Entering InitAndDumpData (_IAD_)"));
        EXPECT_TRUE(Holds(AILog(), "Ended InitAndDumpData Avalon"));
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::ptrdiff_t(std::min(log.size(), expected.size()))),
                  expected);
        // The human faction only logs its header.
        EXPECT_TRUE(Holds(AILog(), Line(0, {"*** Starting Process on", "Borea", "AILevel", "0"})));
        EXPECT_EQ(Host().AIFactionCount, 1);
        Host().AIFactionCount = 0;
    }
}

TEST_F(AIEngineTurnTest, TheProgressStepsThroughTheRowsAndADormantFactionDrawsNoFrameAfterItsHeader) {
    WriteLines(OrderFile("BOR"), {"orders"});
    StackOf(Six(), 3, {Brigade});
    std::vector<int32_t> progress, frames;
    TAIEngine::ProgressProbe = [&](int32_t value, bool frame) {
        progress.push_back(value);
        if (frame) frames.push_back(value);
    };
    int32_t rendered = 0;
    THost::RenderHook = [&] {
        ++rendered;
        EXPECT_GT(Host().BusyCount, 0);
    };
    ASSERT_TRUE(AI().Process(6));
    // The data analysis moves it to 5, then to 10 after the threat.
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 1, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 25, 77, 97,
                                              98, 100, -1}));
    EXPECT_EQ(frames, progress);
    EXPECT_EQ(rendered, int32_t(progress.size()));
    EXPECT_EQ(Game->Progress, -1);
    EXPECT_EQ(Host().BusyCount, 0);

    // A dormant faction: twelve factions at peace, on a turn its test fails.
    USettings::rulDiplomacyMode = 2;
    for (int32_t uid = 7; uid < 17; ++uid) Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), uid));
    Six()->AILevel = 2;
    while (!Six()->IsDormant()) ++Game->CurrentTurn;
    progress.clear();
    frames.clear();
    ClearAILog();
    ASSERT_TRUE(AI().Process(6));
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 98, 100, -1}));
    // The two frames before the header follow the faction processed before.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(Holds(AILog(), "Dormant YES"));
    EXPECT_FALSE(Holds(AILog(), "All theaters prepared"));
    EXPECT_TRUE(UPlatFiles::FileExists(OrderFile("AAA")));
}

// ---- The main attack-defense algorithm ------------------------------------------------------

class MainAlgorithmTest : public AIProcessTest {
protected:
    void SetUp() override {
        AIProcessTest::SetUp();
        // The theater and its values are set by hand: no data analysis.
        TAIEngine::InitAndDumpDataStep = nullptr;
        WriteLines(OrderFile("BOR"), {"orders"});
        Six()->AILevel = 2;
        // One land theater over regions 0 to 5 and 7, its own regions 0 to 2.
        auto theater = std::make_unique<TArea>();
        for (int32_t r : {0, 1, 2, 3, 4, 5, 7}) theater->AddValue(r);
        for (int32_t r : {0, 1, 2}) theater->ExtraRegions.AddValue(r);
        theater->UID = 40;
        theater->InternalName = "Front";
        theater->Kind = 0;
        theater->OwnPowLand = 10;
        theater->LandRatio = 2.0;
        Theater = theater.get();
        Six()->Theaters.Add(std::move(theater));
        AI().TheaterOrder.Clear();
        AI().TheaterOrder.Add(0, 100);
    }
    // The faction's record of the region with its AI values.
    TRegion* Values(int32_t region, int32_t pick, int32_t need, int32_t threat, int32_t garrison) {
        TRegion* record = Six()->GetRegions().Fetch(region, true);
        record->AITargetValue = pick;
        record->AINeed = need;
        record->AIThreat = threat;
        record->AIGarrisonVal = garrison;
        return record;
    }
    // The regions the draws skipped, in the order drawn.
    std::vector<std::string> Skipped() {
        std::vector<std::string> skipped;
        for (const std::string& line : AILog())
            if (line.find("Region") != std::string::npos && line.find("evaluation skipped") != std::string::npos)
                skipped.push_back(line);
        return skipped;
    }
    void TearDown() override {
        TAIEngine::InitAndDumpDataStep = &TAIEngine::InitAndDumpData;
        AIProcessTest::TearDown();
    }
    TArea* Theater = nullptr;
};

TEST_F(MainAlgorithmTest, EachTheaterDrawsAtMostThreeTimesItsFreeLandStacksPlusOneRegion) {
    // Every land region an own core region of pick 60 with no need: each
    // draw writes its line; the pick-0 region is never drawn.
    Theater->ExtraRegions.Clear();
    for (int32_t r : {0, 1, 2, 3, 4, 5, 7}) {
        Values(r, 60, 0, 0, 0);
        Theater->ExtraRegions.AddValue(r);
    }
    Values(5, 0, 0, 0, 0);
    ClearAILog();
    ASSERT_TRUE(AI().Process(6));
    EXPECT_EQ(Skipped().size(), 1u); // no free stack: exactly one draw
    EXPECT_TRUE(Has(AILog(), Line(0, {"List of idle, non-fixed groups in extended theater: ", "<None>"})));

    // One free land stack: 3 x 1 + 1 draws of the six candidates; three:
    // every candidate (the bag empties first).
    std::vector<TGroup*> stacks;
    for (const int32_t region : {0, 1, 3}) {
        stacks.push_back(StackOf(Six(), region, {Brigade}));
        ClearAILog();
        ASSERT_TRUE(AI().Process(6));
        const std::vector<std::string> skipped = Skipped();
        EXPECT_EQ(skipped.size(), stacks.size() == 1 ? 4u : 6u);
        EXPECT_FALSE(Holds(skipped, " 5 R5 "));
    }
    const std::vector<std::string> log = AILog();
    EXPECT_TRUE(Has(log, Line(0, {"*** Starting process on extended theater", "40", "Front", "Owned armies (extended):",
                                  "3", "Enemy armies:", "0", "Land Ratio:", "2.00", "Land Core Ratio:", "1.00",
                                  " ***"})));
    EXPECT_TRUE(Has(log, Line(0, {"List of idle, non-fixed groups in extended theater: "})));
    for (TGroup* stack : stacks)
        EXPECT_TRUE(Has(log, Line(0, {std::to_string(stack->UID) + " " + stack->GetName() + " (Pow." +
                                      std::to_string(stack->GetPower()) + ")"})));
}

TEST_F(MainAlgorithmTest, OwnRegionsWithEnoughGarrisonAreSkippedAsPrimaryOrSecondaryAndOuterRegionsWeighAThird) {
    for (int32_t r : {0, 1, 2, 3, 4, 5, 7}) Values(r, 0, 0, 0, 0);
    // A core region of pick 60 without need, an outer one of pick 40 whose
    // garrison of 60 meets its threat of 90 over the ratio of 2.00, and one
    // whose garrison does not (nothing is written for it yet).
    TRegion* primary = Values(1, 60, 0, 0, 25);
    TRegion* secondary = Values(4, 40, 5, 90, 60);
    Values(3, 40, 5, 90, 44);
    for (int32_t r : {0, 1, 3, 4}) StackOf(Six(), r, {Brigade});
    ClearAILog();
    ASSERT_TRUE(AI().Process(6));
    const std::vector<std::string> skipped = Skipped();
    ASSERT_EQ(skipped.size(), 2u);
    const std::string primaryLine = Line(0, {"Primary Region", "1", primary->Name, "Pick", "60",
                                             "has enough garrison (Value: ", "25", ") - evaluation skipped"});
    const std::string secondaryLine = Line(0, {"Secondary Region", "4", secondary->Name, "Pick", "40",
                                               "has enough garrison (Value: ", "60", ") - evaluation skipped"});
    EXPECT_TRUE(Holds(skipped, primaryLine));
    EXPECT_TRUE(Holds(skipped, secondaryLine));

    // The draws follow the weights 60 and 40 x 35 div 100 = 14 (twice).
    // The theater loop rounds its progress step at random first.
    UGlobProc::RandSeed(77);
    UGlobProc::RandomRound(50.0);
    TRandomBag bag;
    bag.Add(1, 60, false);
    bag.Add(3, 14, false);
    bag.Add(4, 14, false);
    std::vector<std::string> expected;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t drawn = bag.Draw(true, true);
        if (drawn != 3) expected.push_back(drawn == 1 ? primaryLine : secondaryLine);
    }
    UGlobProc::RandSeed(77);
    ClearAILog();
    ASSERT_TRUE(AI().Process(6));
    EXPECT_EQ(Skipped(), expected);
}

// ---- The order file --------------------------------------------------------------------------

TEST_F(AIEngineTurnTest, TheOrderFileIsTheFactionsOrdersBlockInThePlayersFormKeepingItsLevel) {
    WriteLines(OrderFile("BOR"), {"orders"});
    StackOf(Six(), 3, {Brigade});
    std::string first;
    for (const bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zipped" : "plain");
        USettings::UseZip = zip;
        for (int32_t run = 0; run < 2; ++run) {
            UPlatFiles::DeleteFile(OrderFile("AAA"));
            UGlobProc::RandSeed(3);
            ASSERT_TRUE(AI().Execute());
            ASSERT_TRUE(UPlatFiles::FileExists(OrderFile("AAA")));
            std::vector<std::string> lines;
            THost::LoadGameFile(OrderFile("AAA"), lines);
            ASSERT_GT(lines.size(), 16u);
            EXPECT_EQ(lines[1], "6");
            EXPECT_EQ(lines[6], "2");
            EXPECT_EQ(lines[16], "5");
            EXPECT_FALSE(Six()->OrdersMode);
            // The same as the player's own save of the block.
            Six()->OrdersMode = true;
            std::vector<std::string> block;
            ASSERT_TRUE(Six()->Serialize(&block));
            Six()->OrdersMode = false;
            EXPECT_EQ(lines, block);
            const std::string bytes = TestSupport::ReadFile(OrderFile("AAA"));
            EXPECT_EQ(bytes.substr(0, 2) == "PK", zip);
            if (zip) {
                EXPECT_FALSE(UPlatFiles::FileExists(Folder() + "/Campaign~AAA.tmp"));
                EXPECT_FALSE(UPlatFiles::FileExists(Folder() + "/Campaign~AAA.zip"));
            }
            // Two seeded runs write the same bytes.
            if (!zip && run == 0) first = bytes;
            if (!zip && run == 1) {
                EXPECT_EQ(bytes, first);
            }
        }
    }
    USettings::UseZip = false;
    UPlatFiles::DeleteFile(OrderFile("AAA"));
    USettings::rulNoOrderFileForAI = true;
    ASSERT_TRUE(AI().Execute());
    EXPECT_FALSE(UPlatFiles::FileExists(OrderFile("AAA")));
    USettings::aiFlushOnCalc = true;
    ASSERT_TRUE(AI().Execute());
    EXPECT_TRUE(UPlatFiles::FileExists(OrderFile("AAA")));
}

TEST_F(AIEngineTurnTest, AFactionWhoseOrderFileCannotBeWrittenFailsTheTurnAndTheNextFactionGoesOn) {
    // A folder in the place of faction 5's order file; faction 6 still gets
    // its file.
    Five()->AILevel = 2;
    USettings::AllAI = true;
    ASSERT_TRUE(UPlatFiles::CreateDirs(OrderFile("BOR")));
    EXPECT_FALSE(AI().Execute());
    EXPECT_TRUE(UPlatFiles::FileExists(OrderFile("AAA")));
    EXPECT_EQ(Host().AIFactionCount, 2);
}

// ---- Bad input -------------------------------------------------------------------------------

TEST_F(AIEngineTurnTest, AnUnknownFactionAndAFailingPassAreLoggedAndTheNextFactionGoesOn) {
    ClearAILog();
    EXPECT_FALSE(AI().Process(99));
    EXPECT_TRUE(Holds(AILog(), Line(0, {"TAIEngine.Process, faction not found", "99"})));

    // The first frame of the pass raises: faction 5's pass fails, 6 goes on.
    int32_t frames = 0;
    THost::RenderHook = [&] {
        if (frames++ == 0) throw std::runtime_error("no screen");
    };
    ClearLog();
    EXPECT_FALSE(AI().Execute());
    EXPECT_TRUE(Holds(Log(), Line(2, {"TAIEngine.Execute", "Exception caught:", "no screen"})));
    EXPECT_TRUE(UPlatFiles::FileExists(OrderFile("AAA")));
    EXPECT_FALSE(UPlatFiles::FileExists(OrderFile("BOR")));
    EXPECT_FALSE(AI().Busy);
    EXPECT_EQ(Host().BusyCount, 0);
}

// ---- The step frame and the dump names -------------------------------------------------------

TEST_F(AIEngineTurnTest, TheStepFrameLogsItsLinesTimesItsBodyAndLogsAFailureOnce) {
    struct TCase {
        const char* Name;
        bool Throws, ClosingTime, Skip;
        int32_t After;
        std::vector<std::string> AILines, MainLines;
        int32_t Result;
    };
    const std::string error =
        Line(2, {"TAIEngine.Test", "Exception caught:", "1000001", "Stack", "broken", "in step", "4"});
    for (const TCase& c :
         {TCase{"ends", false, true, false, TAIStepFrame::caeNone,
                {Line(0, {"Entering Test (_TST_)"}), Timed({"Ended Test"})}, {}, 7},
          TCase{"ends, no time", false, false, false, TAIStepFrame::caeNone,
                {Line(0, {"Entering Test (_TST_)"}), Line(0, {"Ended Test"})}, {}, 7},
          TCase{"skips its closing", false, true, true, TAIStepFrame::caeNone, {Line(0, {"Entering Test (_TST_)"})},
                {}, 7},
          TCase{"throws, no closing", true, true, false, TAIStepFrame::caeNone, {Line(0, {"Entering Test (_TST_)"})},
                {error}, -1},
          TCase{"throws, closing after", true, true, false, TAIStepFrame::caeAfter,
                {Line(0, {"Entering Test (_TST_)"}), Timed({"Ended Test"})}, {error}, -1},
          TCase{"throws, closing before", true, true, false, TAIStepFrame::caeBefore,
                {Line(0, {"Entering Test (_TST_)"}), Timed({"Ended Test"})}, {error}, -1}}) {
        SCOPED_TRACE(c.Name);
        TAIStepFrame frame;
        frame.Opening = "Entering Test (_TST_)";
        frame.Closing = "Ended Test";
        frame.ClosingTime = c.ClosingTime;
        frame.ErrorLabel = "TAIEngine.Test";
        frame.ErrorBefore = {1000001, "Stack"};
        frame.ErrorExtra = {"in step", 4};
        frame.ClosingAfterError = c.After;
        AI().StepMicros.clear();
        ClearAILog();
        ClearLog();
        const int32_t result = AI().RunStep(
            frame,
            [&](TAIStepFrame& f) {
                f.SkipClosing = c.Skip;
                UPlatSystem::SleepMs(2);
                if (c.Throws) throw std::runtime_error("broken");
                return 7;
            },
            -1);
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(AILog(), c.AILines);
        EXPECT_EQ(Log(), c.MainLines);
        EXPECT_GE(AI().StepMicros["TAIEngine.Test"], 2000);
    }
    // The closing line before the error: written first.
    TAIStepFrame frame;
    frame.Closing = "Ended Test";
    frame.ErrorLabel = "TAIEngine.Test";
    frame.ErrorChannel = 3;
    frame.ClosingAfterError = TAIStepFrame::caeBefore;
    ClearAILog();
    EXPECT_FALSE(AI().RunStep(frame, [](TAIStepFrame&) -> bool { throw std::runtime_error("late"); }));
    EXPECT_EQ(AILog(), (std::vector<std::string>{Timed({"Ended Test"}),
                                                 Line(2, {"TAIEngine.Test", "Exception caught:", "late"})}));
}

TEST_F(AIEngineTurnTest, DumpNamesStayInTheDumpFolder) {
    EXPECT_EQ(TAIEngine::DumpFileName("!AAA5_DataDump.txt"), UGlobVar::AILogsFolder + "!AAA5_DataDump.txt");
    EXPECT_EQ(TAIEngine::DumpFileName("../a\\b:c\x01.txt"), UGlobVar::AILogsFolder + ".._a_b_c_.txt");
    EXPECT_EQ(TAIEngine::DumpFileName(".."), UGlobVar::AILogsFolder + "_..");
}

TEST_F(AIEngineTurnTest, TheTheaterStepsRunInTheirFixedOrder) {
    std::vector<std::string> names;
    for (const TAIEngine::TTheaterRow& row : TAIEngine::TheaterRows) names.push_back(row.Name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "PoolToGHQStack", "ManageGHQ", "CombineUnitsHQ", "PrivilegedCombine", "DefendCapitalRegion",
                         "ReconAndRaids", "SplitGroups", "CheckBesiegedGroups", "DetachDamagedUnits",
                         "GarrisonObjectives", "RepairRailNetwork", "CheckBesieging", "EvacuateForce",
                         "CheckSimpleLanding", "CheckLeaders", "MakeSuperiorGroup", "AmpibiousStaging",
                         "AmphibiousLaunching", "AssignFleetsOperations", "BuildAssets", "SplitSupports",
                         "CheckForLandResupply", "KeepPosition", "Concentrate", "CheckLocalOpportunities"}));
}

TEST_F(AIEngineTurnTest, DeletingTheAILogsEmptiesTheDumpFolderAndTheAILog) {
    USettings::sysDeleteAILogs = true;
    ASSERT_TRUE(UPlatFiles::CreateDirs(UGlobVar::AILogsFolder));
    UPlatFiles::WriteFile(UGlobVar::AILogsFolder + "old.txt", "x");
    AI().Log({"old line"});
    UProfiler::FlushLog(3);
    ASSERT_TRUE(UPlatFiles::FileExists(Dir.File("ai.txt")));
    AIMarkReset();
    ASSERT_TRUE(AI().Execute());
    EXPECT_FALSE(UPlatFiles::FileExists(UGlobVar::AILogsFolder + "old.txt"));
    EXPECT_TRUE(UPlatFiles::DirExists(UGlobVar::AILogsFolder));
    EXPECT_FALSE(Holds(AILog(), "old line"));
}

} // namespace
