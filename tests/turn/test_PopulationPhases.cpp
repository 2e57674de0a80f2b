// The population phases over the trade tests' world: city growth, population
// dynamics, militancy and contentment with their behaviours, education,
// faith, development and the discovery of hidden resources. Percentage rolls
// come from a pre-rolled table of one repeated value, so that every roll of
// a case is known.
#include "turn/TradeWorldTest.h"

#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "script/UScriptEngine.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "turn/phases/UPopulationRules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Fixture for the population phases. SetUp adds structures, two one-element units and fixed
// settings to the trade world, and TearDown puts the static settings back from Saved. A test
// usually places structures, calls Control, sets values on the region commons, fixes the dice with
// Rolls and then runs one THost phase.
class PopulationPhasesTest : public TradeWorldTest {
protected:
    // These numbers are the positions of the definitions in the list SetUp passes to
    // LoadStructureDefs, so the order there and the constants must change together.
    static constexpr int32_t CityDef = 0, HarborDef = 1, FarmDef = 2;
    // The model numbers are repeated as text in the unit definitions below (ModelType0 = 8|1 and
    // 9|1). Renumbering a model means changing both places.
    static constexpr int32_t ProspectorModel = 8, SurveyParty = 6, GendarmeModel = 9, Gendarmerie = 7;

    void SetUp() override {
        TradeWorldTest::SetUp();
        Defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\nBuildLevel = 1\r\n",
                                       "Name = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\n",
                                       "Name = Farm\r\nKind = 4\r\nIsExclusive = 0\r\nPeasants = 100\r\n"
                                       "Workers = 10\r\n"});
        // A survey party: one element prospecting for organised goods on
        // national and on colonial ground.
        Model(ProspectorModel, "Name = Surveyors\r\nFamily = 75\r\nHits = 4\r\nProgRate = 10\r\n"
                               "Attributes = *ProspectorNatOrga* 60|*ProspectorColOrga* 60\r\n");
        // Police = 25 is exactly the value the behaviour test needs from a single element.
        Model(GendarmeModel, "Name = Gendarmes\r\nFamily = 23\r\nHits = 4\r\nPolice = 25\r\n");
        // The models are loaded once both have been written, and the unit definitions that name
        // them come afterwards.
        LoadModels();
        Unit(SurveyParty, "Name = Survey Party\r\nModelType0 = 8|1\r\n");
        Unit(Gendarmerie, "Name = Gendarmerie\r\nModelType0 = 9|1\r\n");
        // The list is built from the Units folder, so both Unit calls must come first.
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        // The tests count on these frequencies: with 12, turn 3 is off the population period,
        // while turn 1 is on it for every frequency above 0.
        USettings::stcPopDynamicFreq = 12;
        USettings::stcPopMiliContFreq = 4;
        USettings::stcCityMaxLevel = 6;
        // The index is the city level and the value the urban population it needs: 500 for level
        // 1, 2000 for level 2, 6000 for level 3. Tests that need finer steps replace the table.
        USettings::CityPop = {0, 500, 2000, 6000};
        Game->CurrentTurn = 1; // period 0
    }
    // USettings is static and outlives the fixture, so whatever is not put back here would carry
    // over into the next test of the same process.
    void TearDown() override {
        // Defs is destroyed with the fixture after TearDown, so the static pointer is cleared
        // first.
        UStrucDef::StrucDefs = nullptr;
        USettings::stcPopDynamicFreq = Saved.DynamicFreq;
        USettings::stcPopMiliContFreq = Saved.MiliContFreq;
        USettings::stcCityMaxLevel = Saved.CityMaxLevel;
        USettings::stcCityPopGrowth = Saved.Growth;
        USettings::stcCityPopShrink = Saved.Shrink;
        USettings::stcHarborModPop = Saved.HarborMod;
        USettings::CityPop = Saved.CityPop;
        USettings::twkMilitancyResetTo = Saved.MilitancyReset;
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::popGR_BasePerc = Saved.Base;
        USettings::popGR_LoyaltyModPer10 = Saved.Loyalty;
        USettings::popGR_EducationModPer10 = Saved.Education;
        USettings::popGR_ContentmentModPer10 = Saved.Contentment;
        USettings::popGR_DevelopmentModPer10 = Saved.Development;
        for (int32_t r = 0; r < 21; ++r)
            for (int32_t c = 0; c < 10; ++c) USettings::PopBehaviorMatrix[r][c] = Saved.Matrix[r][c];
        TradeWorldTest::TearDown();
    }

    // Every percentage roll gives the value.
    static void Rolls(int32_t value) {
        // With all entries equal, it does not matter how many rolls a phase makes before the one
        // under test. A roll succeeds when it is at most the chance: against 45 %, a 45 passes and
        // a 46 fails.
        UGlobVar::PreRolledDice.assign(20, value);
        UGlobVar::PreRolledCursor = 0;
    }
    // The faction controls the region fully (and holds its loyalty); the
    // commons rebuilt.
    TRegion* Control(TFaction* faction, int32_t region) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        record->SetControl(100);
        record->SetLoyalty(100);
        // The commons take the controller from the faction records, so a change of control shows
        // only after this call. Tests that alter control or add units directly must call
        // BaseUpdates themselves.
        Game->RegionCmns()->BaseUpdates();
        return record;
    }
    TRegionCmn* Common(int32_t region) const { return Game->RegionCmns()->Get(region); }
    // The growth rate gives no change whatever the region's values.
    static void NoGrowth() {
        // With the base and all four modifiers at 0, class changes and migration are the only
        // things left that move people, so head counts can be checked exactly.
        USettings::popGR_BasePerc = 0;
        USettings::popGR_LoyaltyModPer10 = 0;
        USettings::popGR_EducationModPer10 = 0;
        USettings::popGR_ContentmentModPer10 = 0;
        USettings::popGR_DevelopmentModPer10 = 0;
    }
    // The match is anchored at the start of the message. Pass the prefix with its closing bar, so
    // that "172|" cannot also pick up a longer key that begins with 172.
    std::vector<std::string> MessagesOf(TFaction* faction, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& m : Messages(faction))
            if (m.rfind(prefix, 0) == 0) out.push_back(m);
        return out;
    }

    std::unique_ptr<TStrucDefs> Defs;

private:
    // Saved is a member, so its initialisers run while the fixture is being constructed, before
    // SetUp changes any setting. A setting added to SetUp or to a test of this fixture needs a
    // field here and a line in TearDown.
    struct TSaved {
        int32_t DynamicFreq = USettings::stcPopDynamicFreq, MiliContFreq = USettings::stcPopMiliContFreq,
                CityMaxLevel = USettings::stcCityMaxLevel, Growth = USettings::stcCityPopGrowth,
                Shrink = USettings::stcCityPopShrink, HarborMod = USettings::stcHarborModPop;
        std::vector<int32_t> CityPop = USettings::CityPop;
        int32_t MilitancyReset = USettings::twkMilitancyResetTo;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
        int32_t Base = USettings::popGR_BasePerc, Loyalty = USettings::popGR_LoyaltyModPer10,
                Education = USettings::popGR_EducationModPer10, Contentment = USettings::popGR_ContentmentModPer10,
                Development = USettings::popGR_DevelopmentModPer10;
        // Rows follow contentment and columns behaviour: contentment 52 uses row 10 and 0 uses row
        // 0, while behaviour b sits in column b + 2, so behaviour 3 is column 5 and behaviour 7
        // column 9.
        int32_t Matrix[21][10];
        // An array member cannot be initialised from another array, so the matrix is copied cell
        // by cell.
        TSaved() {
            for (int32_t r = 0; r < 21; ++r)
                for (int32_t c = 0; c < 10; ++c) Matrix[r][c] = USettings::PopBehaviorMatrix[r][c];
        }
    } Saved;
};

} // namespace

// ---- Gates ---------------------------------------------------------------------------------------

TEST_F(PopulationPhasesTest, SocialPhasesDoNothingOffTheSocialRulesFrequencyOrInATutorial) {
    THost& host = *Game->Host();
    // The region is set up so that a phase that did run would leave a trace: 1000 peasants are
    // enough for a city, and militancy 40 differs from the reset value 0.
    Control(Borea, 0);
    Borea->NationalRgns.AddValue(0);
    Common(0)->Peasants = 1000;
    Common(0)->Militancy = 40;
    Common(0)->Contentment = 20;
    Common(0)->SetDevelopment(100);
    USettings::twkMilitancyResetTo = 0;
    USettings::stcCityPopGrowth = 100;
    struct Case {
        int32_t Social, Frequency;
        bool Tutorial;
    } const cases[] = {{1, 12, false}, {2, 0, false}, {2, 12, true}};
    // Each case closes one gate alone: the simple social rules, frequency 0, then a tutorial. Turn
    // 1 is on the period, so the turn is never what holds a phase back.
    for (const Case& c : cases) {
        USettings::rulSocialMode = c.Social;
        USettings::stcPopDynamicFreq = c.Frequency;
        USettings::stcPopMiliContFreq = c.Frequency;
        Game->TutorialScenario = c.Tutorial;
        ClearHostLog();
        // A phase that is skipped still reports success; false is kept for a phase that failed.
        EXPECT_TRUE(host.CheckCityDynamic());
        EXPECT_TRUE(host.CheckPopulationDynamic());
        EXPECT_TRUE(host.CheckPopMilitantism());
        EXPECT_TRUE(host.CheckPopContentment());
        EXPECT_TRUE(host.CheckPopContentmentEffects());
        EXPECT_TRUE(host.CheckPopEducation());
        EXPECT_TRUE(host.CheckPopEthnicsAndReligions());
        EXPECT_EQ(Common(0)->Peasants, 1000);
        EXPECT_EQ(Common(0)->Militancy, 40);
        EXPECT_EQ(Game->RegionCmns()->GetCity(0), nullptr);
        EXPECT_TRUE(HostLog().empty()) << c.Social << " " << c.Frequency << " " << c.Tutorial;
        // Development runs under the simple social rules and in tutorials.
        EXPECT_TRUE(host.CheckDevelopmentLevel());
        // Development shares only the frequency gate, so it starts in the first and third case and
        // stays silent at frequency 0.
        EXPECT_EQ(HostLogHas("Starting CheckDevelopmentLevel"), c.Frequency != 0);
    }
    Game->TutorialScenario = false;
}

TEST_F(PopulationPhasesTest, DynamicsActOnTheFrequencysPeriodsAndBusinessmenEveryTurn) {
    THost& host = *Game->Host();
    USettings::stcPopDynamicFreq = 6;
    // Some merchandise has to be in stock somewhere, or the businessmen would find nothing to
    // invest in.
    Avalon->SetResource(Grain, 10);
    for (int32_t turn = 1; turn <= 12; ++turn) {
        Game->CurrentTurn = turn;
        // The capital is refilled each turn, so 1925 means exactly one investment of 75 on that
        // turn, on or off the period.
        Borea->SetCapitalStock(2000);
        ClearHostLog();
        ASSERT_TRUE(host.CheckPopulationDynamic());
        ASSERT_TRUE(host.CheckCityDynamic());
        // With frequency 6 the periods begin when turn - 1 is a multiple of 6, which in this range
        // gives turns 1 and 7.
        const bool period = turn == 1 || turn == 7;
        EXPECT_EQ(HostLogHas("Starting CheckPopulationDynamic"), period) << turn;
        EXPECT_EQ(HostLogHas("Starting CheckCityDynamic"), period) << turn;
        EXPECT_EQ(Borea->GetCapitalStock(), 1925) << turn;
    }
}

TEST_F(PopulationPhasesTest, AFaultInARegionsCheckIsLoggedWithItsStepTextAndFailsThePhase) {
    ClearLog();
    ClearHostLog();
    // The check receives its label by reference and fills it before the risky work, so the text is
    // still there for the log entry when the exception cuts the check short.
    const bool done = UPopulationRules::RegionPhase(
        *Game->Host(), "CheckPopMilitantism", [](TRegionCmn& common, std::string& label) {
            // Regions 0 and 1 pass and region 2 throws. Later regions would throw as well, so the
            // single log entry also shows that the phase stops at the first fault.
            if (common.UID < 2) return;
            label = UPopulationRules::StepText("Militantism check, Region ", common);
            throw std::runtime_error("broken region");
        });
    EXPECT_FALSE(done);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    for (const char* text : {"THost.CheckPopMilitantism", "Exception caught:", "broken region",
                             "Militantism check, Region 2 R2"})
        EXPECT_NE(log[0].find(text), std::string::npos) << log[0];
    EXPECT_TRUE(HostLogHas("Starting CheckPopMilitantism"));
    // The closing line is missing after a fault, so a start without an end in the host log marks a
    // broken phase.
    EXPECT_FALSE(HostLogHas("Ending CheckPopMilitantism"));
}

// ---- Cities --------------------------------------------------------------------------------------

TEST_F(PopulationPhasesTest, ExpectedCityLevelFromUrbanPopulationHarbourAndDevelopment) {
    // Each harbour level adds 10 %, so level 2 multiplies the urban population by 120 / 100.
    USettings::stcHarborModPop = 10;
    USettings::stcCityPopGrowth = 100; // one level short always grows
    USettings::CityPop = {0, 500, 1100, 1250};
    TStructure* city = PlaceStructure(Borea, 0, CityDef, 1);
    TStructure* harbor = PlaceStructure(Borea, 0, HarborDef, 2);
    // Control comes after both structures are placed, so the rebuilt commons take them in.
    Control(Borea, 0);
    Common(0)->Peasants = 1000;
    struct Case {
        int32_t Harbor, Development, Level;
    } const cases[] = {
        {0, 100, 1}, // 1000: level 1
        {2, 100, 2}, // [1000 x 120 / 100] = 1200: level 2
        {2, 50, 1},  // 600
    };
    // Development scales the result as a percentage: 1000 x 120 % x 50 % = 600, which reaches 500
    // but not 1100 and leaves the city at level 1.
    for (const Case& c : cases) {
        // The level goes back to 1 in each case because the phase changes the city itself, and the
        // second case raises it to 2.
        city->Level = 1;
        harbor->Level = c.Harbor;
        Common(0)->SetDevelopment(c.Development);
        ASSERT_TRUE(Game->Host()->CheckCityDynamic());
        EXPECT_EQ(city->Level, c.Level) << c.Harbor << " " << c.Development;
    }
    // A threshold reached exactly counts: 2000 of 500, 2000, 6000 is level 2.
    USettings::CityPop = {0, 500, 2000, 6000};
    harbor->Level = 0;
    Common(0)->Peasants = 2000;
    Common(0)->SetDevelopment(100);
    city->Level = 1;
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(city->Level, 2);
}

TEST_F(PopulationPhasesTest, CityGrowsAndDeclinesByItsRollWithLogAndMessages) {
    TStructure* city = PlaceStructure(Borea, 0, CityDef, 2);
    city->Name = "Oldtown";
    Control(Borea, 0);
    Common(0)->SetDevelopment(100);
    // Level 5 earned by a level-2 city at 15 % a level: 45 %.
    USettings::CityPop = {0, 500, 2000, 6000, 7000, 8000, 9000};
    USettings::stcCityPopGrowth = 15;
    // 8000 meets the threshold at index 5 exactly. The city is three levels short, and 3 x 15
    // gives the 45 %.
    Common(0)->Peasants = 8000;
    Rolls(46);
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(city->Level, 2);
    Rolls(45);
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    // However many levels are missing, one check adds a single level; the distance only raises the
    // chance.
    EXPECT_EQ(city->Level, 3);
    EXPECT_TRUE(HostLogHas("CheckCityDynamic Oldtown in 0 R0 has gained a level and is now level 3"));
    // The second field of the message is the new level.
    EXPECT_EQ(MessagesOf(Borea, "172|"), (std::vector<std::string>{"172|3|0|0"}));
    // Decline: level 4 against 2 at 25 % a level, 50 %; told only when pillaged.
    USettings::stcCityPopShrink = 25;
    // 2000 people earn level 2, so the level-4 city is two levels too high: 2 x 25 = 50 %. A roll
    // of 51 spares it and 50 does not.
    Common(0)->Peasants = 2000;
    city->Level = 4;
    Rolls(51);
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(city->Level, 4);
    Rolls(50);
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(city->Level, 3);
    EXPECT_TRUE(HostLogHas("CheckCityDynamic Oldtown in 0 R0 has lost a level and is now level 3"));
    EXPECT_TRUE(MessagesOf(Borea, "173|").empty());
    // A Forage above 0 is what counts as pillaged here. The roll of 50 still applies, so the city
    // put back to 4 falls to 3 again, this time with a message.
    Common(0)->Forage = 1;
    city->Level = 4;
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(MessagesOf(Borea, "173|"), (std::vector<std::string>{"173|3|0|0"}));
}

TEST_F(PopulationPhasesTest, CityEdgesNoRollAtItsLevelNoDeclineBelowOneNoCityWithoutMaster) {
    USettings::stcCityPopGrowth = 40;
    USettings::stcCityPopShrink = 100;
    TStructure* city = PlaceStructure(Borea, 0, CityDef, 2);
    Control(Borea, 0);
    Common(0)->SetDevelopment(100);
    // Level 2 earned by a level-2 city: no die rolled.
    Common(0)->Peasants = 2000;
    // The draw counter is compared before and after, because an unchanged level alone would not
    // tell a skipped roll from a failed one.
    const uint64_t draws = UGlobProc::RandomDraws();
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(UGlobProc::RandomDraws(), draws);
    // Three levels short at 40 % a level: always.
    USettings::CityPop = {0, 1, 2, 3, 4, 5, 6};
    Common(0)->Peasants = 8000; // level 6 earned
    city->Level = 3;
    // 3 x 40 = 120 %, so even the worst roll of 100 succeeds, and the city still gains only one
    // level.
    Rolls(100);
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(city->Level, 4);
    // A level-1 city of no earned level stays.
    Common(0)->Peasants = 0;
    // No people earn level 0, one below the city, and shrinking is set to 100 % a level. Only the
    // floor at level 1 keeps the city in place.
    city->Level = 1;
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(city->Level, 1);
    // Region 2 earns a city but has no master; region 3's controller founds one.
    Common(2)->Peasants = 5000;
    Common(2)->SetDevelopment(100);
    Common(3)->Peasants = 5000;
    Common(3)->SetDevelopment(100);
    Control(Avalon, 3);
    // The name a script plans for a city founded there.
    Game->ScriptEngine()->SelectedRegion = Avalon->GetRegions().Fetch(3, true);
    // The planned name goes to the region selected in the script engine, so SelectedRegion must be
    // set before this call. The result 0 stands for success.
    ASSERT_EQ(Game->ScriptEngine()->PlannedCityName({"Newport"}), 0);
    ASSERT_TRUE(Game->Host()->CheckCityDynamic());
    EXPECT_EQ(Game->RegionCmns()->GetCity(2), nullptr);
    TRegion* record = Avalon->GetRegions().Fetch(3, false);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetCity(), nullptr);
    EXPECT_EQ(record->GetCity()->Name, "Newport");
    // A new city starts at level 1, although 5000 people would earn level 6 under the thresholds
    // set above.
    EXPECT_EQ(record->GetCity()->Level, 1);
    EXPECT_EQ(MessagesOf(Avalon, "174|"), (std::vector<std::string>{"174|1|0|0"}));
}

// ---- Businessmen and population ------------------------------------------------------------------

TEST_F(PopulationPhasesTest, BusinessmenInvestCapitalInTheScarcestMerchandise) {
    Game->CurrentTurn = 3; // no population turn: businessmen only
    Borea->SetCapitalStock(2000);
    // Capital of 1499 is too little for an investment and 2000 is enough, so only Borea acts.
    Avalon->SetCapitalStock(1499);
    Avalon->SetResource(Grain, 10);
    // Grain, at 10 against 50 cloth, is the scarcer of the two and therefore the one bought.
    Avalon->SetResource(Cloth, 50);
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckPopulationDynamic());
    // UID 5 on turn 3: round(sqrt(75) + 15 mod 10) = round(13.66) = 14.
    EXPECT_EQ(Borea->GetCapitalStock(), 1925);
    EXPECT_EQ(Borea->GetResource(Grain), 14);
    const std::vector<std::string> messages = Messages(Borea);
    ASSERT_EQ(messages.size(), 1u);
    // One of three wordings is used, so any of them is accepted; amount, merchandise and cost must
    // match in each.
    EXPECT_TRUE(messages[0] == "strBusinessmanEmerge1|14|Grain|75" ||
                messages[0] == "strBusinessmanEmerge2|14|Grain|75" ||
                messages[0] == "strBusinessmanEmerge3|14|Grain|75")
        << messages[0];
    EXPECT_EQ(Avalon->GetCapitalStock(), 1499);
    EXPECT_TRUE(Messages(Avalon).empty());
    // The businessmen act before the frequency gate and write nothing to the host log, so an empty
    // log shows that the population part did not start.
    EXPECT_TRUE(HostLog().empty());
    // Without tradable merchandise anywhere nobody invests.
    Borea->SetResource(Grain, 0);
    // Borea's newly bought grain was cleared just above too, since any stock left in the world
    // would attract another investment.
    Avalon->SetResource(Grain, 0);
    Avalon->SetResource(Cloth, 0);
    ASSERT_TRUE(Game->Host()->CheckPopulationDynamic());
    EXPECT_EQ(Borea->GetCapitalStock(), 1925);
}

TEST_F(PopulationPhasesTest, PopulationVariesByTheGrowthRate) {
    TRegion* record = Control(Borea, 0);
    record->SetLoyalty(100);
    TRegionCmn* common = Common(0);
    common->Peasants = 250;
    common->Education = 100;
    common->Contentment = 100;
    common->SetDevelopment(100);
    Rolls(10); // 2.5 rounds up
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckPopulationDynamic());
    // 1.00 % of 250 is 2.5. The applied change is a whole 3, and the log line gives that number
    // next to the rate.
    EXPECT_EQ(common->GetPopulation(), 253);
    EXPECT_TRUE(HostLogHas("Population Variation in region 0 R0 : 3 Prev Total: 250 Growth Rate: 1.00 %"));
    EXPECT_TRUE(HostLogHas("Ending CheckPopulationDynamic"));
    // Nobody: no change.
    common->Peasants = 0;
    ASSERT_TRUE(Game->Host()->CheckPopulationDynamic());
    EXPECT_EQ(common->GetPopulation(), 0);
}

TEST_F(PopulationPhasesTest, WorkersOverCapacityMoveDownToThePeasantsTillTheChanceRunsOut) {
    NoGrowth();
    PlaceStructure(Borea, 0, FarmDef, 1); // room for 100 peasants, 10 workers
    Control(Borea, 0);
    Modifiers(Borea, {{96, 10}});         // 10 x 50 rooms: 500
    // 20 workers exceed the 10 places by ten, while 50 peasants leave 50 of their 100 places free.
    // Both conditions are needed for anyone to move down.
    Common(0)->Workers = 20;
    Common(0)->Peasants = 50;
    Rolls(50);
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckPopulationDynamic());
    // Rolls of 50 against 500, 400, 300, 200: four moves; then 0 - 100 < 50.
    EXPECT_EQ(Common(0)->Workers, 16);
    // Moving between classes keeps the total: 16 + 54 equals the 70 at the start.
    EXPECT_EQ(Common(0)->Peasants, 54);
    // Each move is logged with the counts after it; this is the first of the four.
    EXPECT_TRUE(HostLogHas("Social Class change in 0 R0 Peasants gained 1 51 Workers lost 1 19"));
}

TEST_F(PopulationPhasesTest, EmigrationOnlyToOwnedLandOfNoEnemyOverAnOpenLink) {
    NoGrowth();
    // Under simple loyalty the side numbers alone decide who is a friend, so a case can make an
    // enemy by changing Avalon's side.
    USettings::rulSimpleLoyalty = true;
    Borea->LoyaltySide = 0;
    Avalon->LoyaltySide = 0;
    Modifiers(Borea, {{102, 100}, {106, 100}}); // 200 a room of the target
    Modifiers(Avalon, {{106, 100}});
    // Region 1 offers room on friendly land but does not border region 5. If people could travel
    // there, the total of regions 4 and 5 checked below would fall short of 30.
    PlaceStructure(Borea, 1, FarmDef, 1); // room for 10 workers in region 1
    Control(Borea, 1);
    PlaceStructure(Borea, 5, FarmDef, 1); // region 5 overcrowded, next to 4 and to the sea 6
    Control(Borea, 5);
    PlaceStructure(Avalon, 4, FarmDef, 1); // room for 10 workers in region 4; not exclusive: owns nothing
    Rolls(50);
    struct Case {
        const char* What;
        int32_t Control; // Avalon's of region 4
        int32_t LinkKind;
        int32_t Side;
        bool Moves;
    } const cases[] = {
        {"friend", 100, -1, 0, true},
        {"no owner", 0, -1, 0, false},
        {"enemy", 100, -1, 1, false},
        {"closed link", 100, 21, 0, false},
    };
    // The first case allows the move and each later one breaks a single condition: an owner, no
    // enmity, or an open link.
    for (const Case& c : cases) {
        Avalon->LoyaltySide = c.Side;
        Avalon->GetRegions().Fetch(4, false)->SetControl(c.Control);
        // Control was written straight into the record, so the commons must be rebuilt before the
        // phase can see the new owner.
        Game->RegionCmns()->BaseUpdates();
        // Kind 21 closes the link and -1 leaves it open. It is set in every case, so the closed
        // link cannot leak into another one.
        Regions->Get(5)->Links.Get(0)->LinkTerrain = c.LinkKind; // the link to 4
        Common(4)->Workers = 0;
        // 30 workers on a farm with 10 places leave 20 without room. Both regions are refilled
        // because the first case moves people.
        Common(5)->Workers = 30;
        Common(5)->Peasants = 0;
        ClearHostLog();
        ASSERT_TRUE(Game->Host()->CheckPopulationDynamic()) << c.What;
        EXPECT_EQ(Common(4)->Workers > 0, c.Moves) << c.What;
        EXPECT_EQ(Common(5)->Workers + Common(4)->Workers, 30) << c.What;
        EXPECT_EQ(HostLogHas("Population migration from 5 R5 to 4 R4 New Worker-Class count: 1"), c.Moves) << c.What;
        EXPECT_EQ(Common(6)->Workers, 0) << c.What; // never to the sea
    }
}

// ---- Militancy, contentment and behaviour --------------------------------------------------------

TEST_F(PopulationPhasesTest, MilitancyResetSetsEveryOwnedLandRegionAndNothingElse) {
    Control(Borea, 0);
    Control(Avalon, 2);
    // Region 3 gets the same values but no controller, and serves as the control sample.
    for (int32_t r : {0, 2, 3}) {
        Common(r)->Militancy = 35;
        Common(r)->Contentment = 40;
    }
    USettings::twkMilitancyResetTo = 0;
    ASSERT_TRUE(Game->Host()->CheckPopMilitantism());
    EXPECT_EQ(Common(0)->Militancy, 0);
    EXPECT_EQ(Common(2)->Militancy, 0);
    EXPECT_EQ(Common(3)->Militancy, 35); // nobody's
    // The militancy phase leaves contentment alone.
    EXPECT_EQ(Common(0)->Contentment, 40);
}

TEST_F(PopulationPhasesTest, NonNationalContentmentCreepsTowardFifty) {
    // Neither region is added to NationalRgns, which is what makes them non-national although
    // Borea controls them.
    Control(Borea, 0);
    Control(Borea, 1);
    // The modifiers are far larger than needed. The change is still one point, up from 20 and down
    // from 70, so the step toward 50 does not grow with them.
    Modifiers(Borea, {{117, 10000}, {118, 10000}, {141, 500}});
    Common(0)->Contentment = 20;
    Common(1)->Contentment = 70;
    Common(0)->Peasants = Common(1)->Peasants = 100;
    ASSERT_TRUE(Game->Host()->CheckPopContentment());
    EXPECT_EQ(Common(0)->Contentment, 21);
    EXPECT_EQ(Common(1)->Contentment, 69);
}

TEST_F(PopulationPhasesTest, BehaviourDrawnFromTheMatrixDampedAndPoliced) {
    Control(Borea, 0);
    Borea->NationalRgns.AddValue(0);
    TRegionCmn* common = Common(0);
    common->Contentment = 52; // row 10
    // Without matrix settings the behaviour stays.
    common->PopBehavior = 1;
    ASSERT_TRUE(Game->Host()->CheckPopContentmentEffects());
    EXPECT_EQ(common->PopBehavior, 1);
    // Only behaviour 3 (column 5) can be drawn: from 0 it lands one step
    // closer, at 2; police below 25 leave it.
    USettings::PopBehaviorMatrix[10][5] = 10;
    // The jump from 0 to 3 is damped by one, to 2. From 2 the same draw is only one step away and
    // is taken in full.
    common->PopBehavior = 0;
    ASSERT_TRUE(Game->Host()->CheckPopContentmentEffects());
    EXPECT_EQ(common->PopBehavior, 2);
    // From 2, behaviour 3 is drawn and stays 3.
    ASSERT_TRUE(Game->Host()->CheckPopContentmentEffects());
    EXPECT_EQ(common->PopBehavior, 3);
    // A gendarmerie of police 25 lowers behaviour 3 to 2, but never lowers
    // behaviour 1.
    TGroup* police = Borea->CreateGroup(0, -2, "Police", 0, 0, false, 1);
    TUnit* unit = police->CreateUnit(Gendarmerie, -2, 0, "_genName");
    ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    // The police value is read from the commons, so they must be rebuilt after the unit gets its
    // elements. The assertion that follows keeps a weak unit from making the next check pointless.
    Game->RegionCmns()->BaseUpdates();
    ASSERT_GE(Game->RegionCmns()->GetPoliceValue(0, Borea->UID, false), 25);
    // Behaviour is 3 and 3 is drawn again, so damping plays no part and the drop to 2 comes from
    // the police alone.
    ASSERT_TRUE(Game->Host()->CheckPopContentmentEffects());
    EXPECT_EQ(common->PopBehavior, 2);
    // The old column is emptied so that behaviour 1 is the only one left to draw.
    USettings::PopBehaviorMatrix[10][5] = 0;
    USettings::PopBehaviorMatrix[10][3] = 10; // behaviour 1
    common->PopBehavior = 1;
    ASSERT_TRUE(Game->Host()->CheckPopContentmentEffects());
    EXPECT_EQ(common->PopBehavior, 1);
}

TEST_F(PopulationPhasesTest, RiotTakesAtMostOneUnitOfEachMerchandise) {
    Control(Borea, 0);
    Borea->NationalRgns.AddValue(0);
    Borea->SetResource(Grain, 1000);
    Borea->SetResource(Cloth, 1000);
    // Contentment 0 selects row 0, the only row given a weight. Starting at behaviour 7 keeps
    // damping out, so the revolt takes effect at once.
    Common(0)->Contentment = 0;
    USettings::PopBehaviorMatrix[0][9] = 10; // behaviour 7, revolt
    Common(0)->PopBehavior = 7;
    ASSERT_TRUE(Game->Host()->CheckPopContentmentEffects());
    EXPECT_EQ(Common(0)->PopBehavior, 7);
    // Stocks of 1000 tell a loss of one unit from a loss in proportion to the stock.
    EXPECT_EQ(Borea->GetResource(Grain), 999);
    EXPECT_EQ(Borea->GetResource(Cloth), 999);
    EXPECT_EQ(MessagesOf(Borea, "179|"), (std::vector<std::string>{"179|2|0|0"}));
}

// ---- Education, faith and development ------------------------------------------------------------

TEST_F(PopulationPhasesTest, EducationAboveItsCeilingLosesExactlyOne) {
    Control(Borea, 0);
    Borea->NationalRgns.AddValue(0);
    // These modifiers push education up as hard as possible. The ceiling still wins, and the
    // excess of 60 points is worked off one point per check.
    Modifiers(Borea, {{129, 100000}, {130, 100000}, {131, 100000}, {132, 100000}, {133, 100000}, {134, 100000}});
    Common(0)->Peasants = 100;
    Common(0)->Education = 60; // ceiling 0: no modifier 135 to 140
    ASSERT_TRUE(Game->Host()->CheckPopEducation());
    EXPECT_EQ(Common(0)->Education, 59);
    // PopChanges keeps the signed change of this check, here 59 - 60.
    EXPECT_EQ(Common(0)->PopChanges.Education, -1);
}

TEST_F(PopulationPhasesTest, FaithConvertsTowardTheStateReligionAndPeople) {
    Control(Borea, 0);
    Control(Borea, 1);
    // The capital is set to region 0, whose population then supplies the state religion and people
    // that region 1 is converted to.
    Borea->Capitals.Clear();
    Borea->Capitals.Add(0, 1);
    Borea->NationalRgns.AddValue(0);
    Borea->NationalRgns.AddValue(1);
    Common(0)->Religions.Add(1, 100); // the state religion 1, people 7
    Common(0)->Ethnics.Add(7, 100);
    TRegionCmn* common = Common(1);
    struct Case {
        int32_t Religion, Religions2, Ethnics8;
    } const cases[] = {
        {0, 40, 40},    // no religion step, no ethnic step
        {-300, 40, 39}, // no religion change; the ethnic step runs
        {200, 38, 39},  // two points of religion 2 go to religion 1
    };
    // The modifiers act as percentages of a point: 200 moves two points of religion (40 to 38),
    // and 100 moves one ethnic point (40 to 39). With a religion value of 0 the ethnic step does
    // not run either, although its own modifiers are 100.
    for (const Case& c : cases) {
        // The shares are rebuilt for each case because the phase shifts them in place.
        common->Religions.Clear();
        common->Religions.Add(2, 40);
        common->Religions.Add(1, 60);
        common->Ethnics.Clear();
        common->Ethnics.Add(8, 40);
        common->Ethnics.Add(7, 60);
        Modifiers(Borea, {{147, c.Religion}, {148, c.Religion}, {149, c.Religion}, {150, 100}, {151, 100}, {152, 100}});
        ASSERT_TRUE(Game->Host()->CheckPopEthnicsAndReligions());
        EXPECT_EQ(common->Religions.GetValue(2), c.Religions2) << c.Religion;
        // Conversion moves points from one people to another, so the sum has to stay at 100.
        EXPECT_EQ(common->Ethnics.GetValue(8) + common->Ethnics.GetValue(7), 100) << c.Religion;
        EXPECT_EQ(common->Ethnics.GetValue(8), c.Ethnics8) << c.Religion;
    }
    // A region whose only religion is the state's keeps its shares.
    Modifiers(Borea, {{147, 500}});
    ASSERT_TRUE(Game->Host()->CheckPopEthnicsAndReligions());
    EXPECT_EQ(Common(0)->Religions.GetValue(1), 100);
    // No further religion entry is added when there is nobody to convert.
    EXPECT_EQ(Common(0)->Religions.GetCount(), 1);
}

TEST_F(PopulationPhasesTest, DevelopmentTargetStyleMinimumAndRoads) {
    // Development also runs under the simple social rules, which keeps the other social phases'
    // conditions out of this test.
    USettings::rulSocialMode = 1;
    // Nobody, no people: target 0; Development 30 does not fall unpillaged.
    Common(2)->SetDevelopment(30);
    ASSERT_TRUE(Game->Host()->CheckDevelopmentLevel());
    EXPECT_EQ(Common(2)->GetDevelopment(), 30);
    // Under a style-1 controller the target is at least devLvlMinStyleVar1.
    Control(Borea, 3);
    Borea->FacStyle = 1;
    Common(3)->SetDevelopment(0);
    ASSERT_TRUE(Game->Host()->CheckDevelopmentLevel());
    // A check raises Development by at most devLvlVariationPerCheck and stops at the target, so
    // from 0 the result is the smaller of the two.
    EXPECT_EQ(Common(3)->GetDevelopment(), std::min(USettings::devLvlVariationPerCheck, USettings::devLvlMinStyleVar1));
    // Development reaching 75 brings roads at once.
    Common(4)->SetDevelopment(USettings::devLvlForRoads);
    // Transport starts at 0 so that the jump to 2 in a single check is visible.
    Common(4)->TransportLvl = 0;
    ASSERT_TRUE(Game->Host()->CheckDevelopmentLevel());
    EXPECT_EQ(Common(4)->TransportLvl, 2);
}

TEST_F(PopulationPhasesTest, DevelopmentFindsHiddenResourcesAtTwiceTheChanceForAComputerController) {
    USettings::rulSocialMode = 1;
    Control(Borea, 0);
    Common(0)->HiddenResources.Add(Grain, 5);
    Common(0)->SetDevelopment(50);
    // A seed whose first roll in 10,000 falls in the range.
    const auto seedRolling = [](int32_t low, int32_t high) {
        // The search has no upper limit and ends only when a seed hits, so the range must lie
        // within what Dice(10000) can return.
        for (uint32_t seed = 1;; ++seed) {
            UGlobProc::RandSeed(seed);
            const int32_t roll = UGlobProc::Dice(10000);
            if (roll >= low && roll <= high) return seed;
        }
    };
    // At Development 50: 50 in 10,000 for a human, 100 for the computer.
    struct Case {
        int32_t AILevel, Low, High;
        bool Finds;
    } const cases[] = {{0, 1, 50, true}, {0, 51, 100, false}, {1, 51, 100, true}, {1, 101, 200, false}};
    // Rolls 51 to 100 separate the two controllers: beyond the human's 50 but within the
    // computer's 100. The outer cases show that each limit holds.
    for (const Case& c : cases) {
        Borea->AILevel = c.AILevel;
        // Finds and messages from the previous case are cleared, since the checks below count from
        // zero.
        Common(0)->DiscoveredResources.Clear();
        Borea->GetGameEvents().Clear();
        // The search has already used the seed's first roll, so the generator is seeded again. The
        // case relies on the discovery roll being the first draw of the phase.
        UGlobProc::RandSeed(seedRolling(c.Low, c.High));
        ASSERT_TRUE(Game->Host()->CheckDevelopmentLevel());
        EXPECT_EQ(Common(0)->DiscoveredResources.GetValue(Grain), c.Finds ? 1 : 0) << c.AILevel << " " << c.Low;
        EXPECT_EQ(MessagesOf(Borea, "strResourceDiscovered|").size(), c.Finds ? 1u : 0u) << c.AILevel << " " << c.Low;
        // An unchanged Development also keeps the chance the same for every case.
        EXPECT_EQ(Common(0)->GetDevelopment(), 50); // a target below it, unpillaged
    }
}

// ---- Resources discovery -------------------------------------------------------------------------

TEST_F(PopulationPhasesTest, DiscoveryOnlyUnderTheAdvancedEconomy) {
    Control(Borea, 0);
    Common(0)->HiddenResources.Add(Grain, 5);
    Common(0)->SetDevelopment(100);
    // At 100 % and full development the find is certain, so the economy mode alone decides between
    // the two runs.
    Borea->ChangeResDiscoveryPerc(Grain, 100);
    USettings::rulEconomyMode = 1;
    ClearHostLog();
    ASSERT_TRUE(Game->Host()->CheckResourcesDiscovery());
    EXPECT_EQ(Common(0)->DiscoveredResources.GetValue(Grain), 0);
    EXPECT_TRUE(HostLog().empty());
    USettings::rulEconomyMode = 2;
    ASSERT_TRUE(Game->Host()->CheckResourcesDiscovery());
    // One check uncovers one unit of the five hidden.
    EXPECT_EQ(Common(0)->DiscoveredResources.GetValue(Grain), 1);
    // Every faction hears of it.
    EXPECT_EQ(MessagesOf(Borea, "strResourceFound|"), (std::vector<std::string>{"strResourceFound|Grain|R0|"}));
    EXPECT_EQ(MessagesOf(Avalon, "strResourceFound|"), (std::vector<std::string>{"strResourceFound|Grain|R0|"}));
}

TEST_F(PopulationPhasesTest, ProspectorsSearchWithTheAbilityOfTheGroundAndOnlyForAlliesOnColonialGround) {
    // The surveyors' abilities cover organised goods, and this tab puts Grain among them; the
    // NatOrga message key below shows which ability was used.
    Game->Merchandises()->Get(Grain)->DisplayTab = 1;
    Avalon->ChangeResDiscoveryPerc(Grain, 50);
    TGroup* party = Avalon->CreateGroup(2, -2, "Survey", 0, 0, false, 1);
    TUnit* unit = party->CreateUnit(SurveyParty, -2, 0, "_genName");
    ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    TSubUnit* surveyor = unit->GetSubUnit(0);
    // The experience is read before the search, so that the gain can be checked as a difference.
    const int32_t experience = surveyor->Experience;
    Avalon->GetRegions().Fetch(2, false)->ColonialPenetration = 101; // national ground for the party
    Common(2)->HiddenResources.Add(Grain, 5);
    Game->RegionCmns()->BaseUpdates();
    // Nobody controls the region in the first half, so no owner's consent enters into the search.
    ASSERT_EQ(Game->RegionCmns()->GetController(2), nullptr);
    // A roll equal to the ability still finds.
    Rolls(60); // the ability's 60 against 60
    ASSERT_TRUE(Game->Host()->CheckResourcesDiscovery());
    EXPECT_EQ(Common(2)->DiscoveredResources.GetValue(Grain), 1);
    EXPECT_EQ(surveyor->Experience, experience + USettings::resProspectorGain);
    for (TFaction* faction : {Borea, Avalon})
        EXPECT_EQ(MessagesOf(faction, "strResourceFoundNatOrga|").size(), 1u) << faction->UID;
    EXPECT_EQ(MessagesOf(Borea, "strResourceFoundNatOrga|")[0].rfind("strResourceFoundNatOrga|Grain|R2|", 0), 0u);
    // In Borea's colonial region the party of a faction Borea does not count
    // as an ally is ignored; on Borea's national ground it searches.
    USettings::rulSimpleLoyalty = true;
    Borea->LoyaltySide = 0;
    Avalon->LoyaltySide = 1;
    Control(Borea, 2);
    // A roll of 1 would pass on any chance, so the missing find below can only come from the party
    // being ignored.
    Rolls(1);
    ASSERT_TRUE(Game->Host()->CheckResourcesDiscovery());
    EXPECT_EQ(Common(2)->DiscoveredResources.GetValue(Grain), 1);
    // The controller's own record now makes the ground national. Nothing else changes, and the
    // same party finds a second unit.
    Borea->GetRegions().Fetch(2, false)->ColonialPenetration = 101;
    ASSERT_TRUE(Game->Host()->CheckResourcesDiscovery());
    EXPECT_EQ(Common(2)->DiscoveredResources.GetValue(Grain), 2);
}
