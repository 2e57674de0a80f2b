// The research phase of the post-turn sequence and the progress of a turn.
#include "turn/ResearchWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

namespace {

class ResearchPhaseTest : public ResearchWorldTest {};

// A research that faction 0 (BBB) has known since turn 1 at 0, which
// gains nothing but its modifiers (and no floor).
constexpr int32_t Studied = 0;

} // namespace

TEST_F(ResearchPhaseTest, TheRelationsOfTheNationsThatMasterTheResearchGiveTheirRowsPart) {
    WriteDef(Studied, "Progressive = 1\r\nModByFriendlyFaction = 200|300\r\nModByNeutralFaction = 100|500\r\n"
                      "ModByNeutralMonopol = 500|0\r\nModByHostileFactionOnly = 300|500\r\n");
    LoadDefs();
    struct Case {
        const char* Name;
        std::vector<std::pair<int32_t, int32_t>> Masters; // faction index, relationship with faction 0
        int32_t Gain;
        const char* Trace;
    };
    const Case cases[] = {
        // min(2 x 200, 300) / 100 + min(1 x 100, 500) / 100
        {"two allies and a neutral", {{1, 50}, {2, 50}, {3, 10}}, 4, "ModByFriendlyFaction + ModByNeutralFaction: Tech"},
        {"one neutral alone", {{3, 10}}, 5, "ModByNeutralMonopol: Tech"},
        // min(2 x 300, 500) / 100
        {"two enemies only", {{1, -50}, {2, -50}}, 5, "ModByHostileFactionOnly: Tech"},
        // An ally and an enemy: the last row, the enemy counting for nothing.
        {"an ally and an enemy", {{1, 50}, {2, -50}}, 2, "ModByFriendlyFaction + ModByNeutralFaction: Tech"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int32_t i = 0; i < Game->Factions()->Count(); ++i) F(i)->Research->Clear();
        for (int32_t i = 1; i < 4; ++i) Relate(F(0), F(i), 0);
        Give(F(0), Studied, 0);
        for (const auto& [index, relation] : c.Masters) {
            Relate(F(0), F(index), relation);
            Give(F(index), Studied, 100);
        }
        Dir.Write("host.txt", "");
        ASSERT_TRUE(Host().CheckResearch());
        EXPECT_EQ(ProgressOf(F(0), Studied), c.Gain);
        // The other nations, which learn of it now, have their own traces.
        std::vector<std::string> traces;
        for (const std::string& line : Traces(c.Trace))
            if (line.find("BBB") != std::string::npos) traces.push_back(line);
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find("CheckResearch:"), std::string::npos);
    }
}

TEST_F(ResearchPhaseTest, AttributeLevelsStructuresAndElementsAddTheirParts) {
    TStrucDefs* const savedStrucDefs = UStrucDef::StrucDefs;
    const auto strucDefs =
        LoadStructureDefs(Dir, {"Name = Academy\r\nKind = 2\r\nAttributes = *Academy*\r\nMaxLevel = 10\r\n",
                                "Name = Barn\r\nKind = 1\r\nMaxLevel = 10\r\n"});
    struct Case {
        const char* Name;
        std::string Keys;
        int32_t Gain;
    };
    const Case cases[] = {
        {"Tech level 2", "ModByFacAttribute1 = 10|0|100|200|300\r\n", 2},
        // Trade holds levels 0..2 only: level 3 gives nothing.
        {"Trade level 3", "ModByFacAttribute1 = 20|5|10|1500\r\n", 0},
        // 50 x 2 + 50 x 4 = 300 (level 1 is below z), capped at 300.
        {"structure levels", "ModByStrucLevel1 = *Academy*|50|300|2\r\n", 3},
        {"structure levels capped", "ModByStrucLevel1 = *Academy*|50|250|2\r\n", 2},
        {"highest structure", "ModByMaxStruc1 = *Academy*|100\r\n", 4},
        {"both", "ModByStrucLevel1 = *Academy*|50|300|2\r\nModByMaxStruc1 = *Academy*|100\r\n", 7},
        // A negative value lowers the gain (the progress then stays at 0).
        {"negative", "ModByMaxStruc1 = *Academy*|-100\r\nModByFacAttribute1 = 10|0|100|900|300\r\n", 5},
        // Six line infantry elements: 6 x 50 / 100; a family code above 255 counts none.
        {"element families", "ModBySUFamilyNb1 = 23|50\r\nModBySUFamilyNb2 = 300|50\r\n", 3},
        // The combat record: 4 x 50 / 100 by family, 6 x 50 / 100 by ability.
        {"combat record", "ModBySUFamilyCbt1 = 23|50\r\nModBySUAttribCbt1 = *Assault*|50\r\n", 5},
    };
    F(0)->GetAttributes().SetTech(2);
    F(0)->GetAttributes().SetTrade(3);
    for (int32_t level : {1, 2, 4}) PlaceStructure(F(0), level - 1, 0, level);
    PlaceStructure(F(0), 4, 1, 9); // no academy
    StackOf(F(0), 0, {Brigade});
    StackOf(F(0), 1, {Brigade});
    StackOf(F(1), 1, {Brigade}); // another nation's elements count for it alone
    F(0)->History->AddScoredByFamily(23, 4);
    F(0)->History->AddScoredByAttribute("*Assault*", 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteDef(Studied, "Progressive = 1\r\n" + c.Keys);
        LoadDefs();
        F(0)->Research->Clear();
        Give(F(0), Studied, 0);
        ASSERT_TRUE(Host().CheckResearch());
        EXPECT_EQ(ProgressOf(F(0), Studied), c.Gain);
    }
    UStrucDef::StrucDefs = savedStrucDefs;
}

TEST_F(ResearchPhaseTest, ANewResearchStartsAtBasePercProgressesToMaxPercAndIsMasteredAtItsDate) {
    // Turn 3 is "1850/03/01"; the automatic date is turn 6.
    ASSERT_EQ(UGlobProc::DateToTurn("1850/03/01"), 3);
    WriteDef(0, "Progressive = 1\r\nBasePerc = 10\r\nBaseProg = 300\r\nMinProg = 500\r\nMaxPerc = 80\r\n"
                "AutoGiveDate = 1850/06/01\r\nFacModAdd = 2|3\r\nFacModRem = 7\r\n");
    LoadDefs();
    F(0)->FM_AddModifierGroup(7, false);
    ASSERT_TRUE(Host().CheckResearch());
    TResearchItem* item = F(0)->Research->Fetch(0);
    ASSERT_NE(item, nullptr);
    // Known this turn at 10, then max(3, 5) = 5.
    EXPECT_EQ(item->Progress, 15);
    EXPECT_EQ(item->TurnKnown, 3);
    EXPECT_EQ(item->Name, "Research0");
    EXPECT_EQ(F(0)->GetGameEvents().Count(), 1);
    EXPECT_EQ(F(0)->GetGameEvents().Get(0)->SubType, 141);
    EXPECT_EQ(F(0)->GetGameEvents().Get(0)->Body, "Research0");
    // Every nation but the tribe gets it.
    EXPECT_EQ(ProgressOf(F(3), 0), 15);
    EXPECT_EQ(ProgressOf(F(4), 0), -1);

    // Next turns: the floor of 5 a turn up to MaxPerc, where it stays.
    item->Progress = 78;
    Game->CurrentTurn = 4;
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->Progress, 80);
    Game->CurrentTurn = 5;
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->Progress, 80);
    EXPECT_EQ(item->TurnMastered, -1);

    // At the automatic date: mastered with its message and effects.
    F(0)->GetGameEvents().Clear();
    Game->CurrentTurn = 6;
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->Progress, 100);
    EXPECT_EQ(item->TurnMastered, 6);
    ASSERT_EQ(F(0)->GetGameEvents().Count(), 1);
    const TGameEvent& message = *F(0)->GetGameEvents().Get(0);
    EXPECT_EQ(message.Title, "strTechTechnologyMastered");
    EXPECT_EQ(message.SubType, 191 + 5);
    EXPECT_EQ(message.Sub1, "Research0");
    EXPECT_EQ(Traces("Tech mastered!").size(), 4u); // the four nations
    EXPECT_TRUE(F(0)->FM_GetModifierGroups().Contains(2, false));
    EXPECT_TRUE(F(0)->FM_GetModifierGroups().Contains(3, false));
    EXPECT_FALSE(F(0)->FM_GetModifierGroups().Contains(7, false));
    EXPECT_EQ(Traces("Faction Modifiers updated from ResearchItem:").size(), 4u);

    // A mastered item is never touched again.
    Game->CurrentTurn = 7;
    F(0)->GetGameEvents().Clear();
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->TurnMastered, 6);
    EXPECT_EQ(F(0)->GetGameEvents().Count(), 0);
}

TEST_F(ResearchPhaseTest, AnInventionGivesItsOwnMessageAndBasePercOfAHundredMastersWithoutOne) {
    WriteDef(0, "Kind = 0\r\nProgressive = 1\r\nBasePerc = 10\r\nBaseProg = 10000\r\n");
    // Kept as the edge case of a scenario's starting research: created
    // mastered, the known message only, no mastered turn, no effects.
    WriteDef(1, "Progressive = 1\r\nBasePerc = 100\r\nFacModAdd = 4\r\n");
    LoadDefs();
    ASSERT_TRUE(Host().CheckResearch());
    std::vector<std::string> titles;
    for (int32_t i = 0; i < F(0)->GetGameEvents().Count(); ++i) titles.push_back(F(0)->GetGameEvents().Get(i)->Title);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "strTechInventionMastered"), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "strTechTechnologyMastered"), titles.end());
    EXPECT_EQ(ProgressOf(F(0), 1), 100);
    EXPECT_EQ(F(0)->Research->Fetch(1)->TurnMastered, -1);
    EXPECT_FALSE(F(0)->FM_GetModifierGroups().Contains(4, false));
}

TEST_F(ResearchPhaseTest, OnlyTheTurnsOfTheDateWindowProgress) {
    WriteDef(0, "Progressive = 1\r\nBaseProg = 500\r\nMinDate = 1850/03/01\r\nMaxDate = 1850/05/01\r\n");
    LoadDefs();
    Give(F(0), 0, 0);
    const struct {
        int32_t Turn;
        int32_t Progress;
        const char* Trace;
    } cases[] = {{2, 0, "Date < MinDate"}, {3, 5, ""}, {5, 10, ""}, {6, 10, "Date > MaxDate"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Turn);
        Dir.Write("host.txt", "");
        Game->CurrentTurn = c.Turn;
        const int32_t known = F(1)->Research->Count();
        ASSERT_TRUE(Host().CheckResearch());
        EXPECT_EQ(ProgressOf(F(0), 0), c.Progress);
        // Outside the window no other nation learns of it either.
        EXPECT_EQ(F(1)->Research->Count(), c.Trace[0] ? known : 1);
        if (c.Trace[0]) {
            EXPECT_EQ(Traces(c.Trace).size(), 1u);
        }
    }
}

TEST_F(ResearchPhaseTest, RequirementsKeepNationsOutAndAreTracedByTheFirstThatFails) {
    WriteDef(0, "Progressive = 1\r\n");
    WriteDef(1, "Progressive = 1\r\nRIMustMaster = 0|3\r\n");
    WriteDef(2, "Progressive = 1\r\nFactionKindMustBe = 2\r\n");
    WriteDef(3, "Progressive = 1\r\nFactionTagMustBe = ccc|ddd\r\nRIMustNotKnow = 7|2\r\n");
    WriteDef(4, "Progressive = 1\r\nRIMustNotMaster = 0\r\n");
    WriteDef(5, "Progressive = 1\r\nRIMustMaster = 7\r\n");
    LoadDefs();
    Give(F(0), 0, 100);
    // An item of a UID that no definition has: neither known nor mastered.
    Give(F(2), 7, 100);
    Give(F(3), 2, 10);
    ASSERT_TRUE(Host().CheckResearch());
    // 1: research 3 is mastered by nobody.
    EXPECT_EQ(ProgressOf(F(0), 1), -1);
    const std::vector<std::string> failed = Traces("RIMustMaster");
    ASSERT_FALSE(failed.empty());
    EXPECT_NE(failed[0].find("3"), std::string::npos);
    EXPECT_NE(failed[0].find("= False"), std::string::npos);
    EXPECT_EQ(ProgressOf(F(0), 2), -1); // kind 1
    EXPECT_EQ(ProgressOf(F(2), 3), 0);  // CCC, case ignored; its item 7 does not count as known
    EXPECT_EQ(ProgressOf(F(2), 5), -1); // nor as mastered
    EXPECT_EQ(ProgressOf(F(0), 3), -1);
    EXPECT_EQ(ProgressOf(F(3), 3), -1); // DDD knows 2
    EXPECT_EQ(ProgressOf(F(0), 4), -1); // masters 0
    EXPECT_EQ(ProgressOf(F(1), 4), 0);
    EXPECT_FALSE(Traces("FactionKindMustBe = False").empty());
    EXPECT_FALSE(Traces("FactionTagMustBe = False").empty());
    EXPECT_FALSE(Traces("RIMustNotKnow").empty());
    EXPECT_FALSE(Traces("RIMustNotMaster").empty());
}

TEST_F(ResearchPhaseTest, ANonProgressiveResearchSpreadsWithTheChanceOfItsProgress) {
    WriteDef(0, "Progressive = 0\r\nBasePerc = 30\r\nKind = 0\r\n");
    LoadDefs();
    F(0)->GetGameEvents().Clear();
    Rolls(30);
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(ProgressOf(F(0), 0), 100);
    EXPECT_EQ(F(0)->Research->Fetch(0)->TurnMastered, 3);
    EXPECT_EQ(Traces("Tech succeeded to spread:").size(), 4u);
    // An invention gets no research-known message.
    EXPECT_EQ(F(0)->GetGameEvents().Get(0)->Title, "strTechInventionMastered");

    for (int32_t i = 0; i < Game->Factions()->Count(); ++i) F(i)->Research->Clear();
    Rolls(31);
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(F(0)->Research->Count(), 0);
    EXPECT_EQ(Traces("Tech failed to spread:").size(), 4u);
}

TEST_F(ResearchPhaseTest, AKnownNonProgressiveItemIsReportedAndProcessingGoesOn) {
    WriteDef(0, "Progressive = 0\r\nBaseProg = 1000\r\n");
    LoadDefs();
    Give(F(0), 0, 20);
    Rolls(100);
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_TRUE(HostingTest::Has(Log(), Line(0, {"CheckResearch",
                                                 "Erroneous logic, a Research Item was found but it is not "
                                                 "Progressive and not mastered",
                                                 "0", "Research0"})));
    // 20 + 10 = 30, below the roll of 100: removed.
    EXPECT_EQ(F(0)->Research->Count(), 0);
}

TEST_F(ResearchPhaseTest, ABoostOfTheOrdersIsBoughtWhenTheNationCanPay) {
    WriteDef(0, "Progressive = 1\r\nBoostBonus = 1000\r\nBoostCost = 0 50\r\n");
    LoadDefs();
    TResearchItem* item = Give(F(0), 0, 20);
    Host().OrderFactions = std::make_unique<TFactions>(Game.get());
    Host().OrderFactions->Add(TFaction::CreateForLoad(Host().OrderFactions.get(), F(0)->UID));
    TResearchItem* ordered = Give(Host().OrderFactions->Get(0), 0, 20);
    ordered->BoostRequested = true;

    F(0)->SetMoney(40);
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->Progress, 20);
    EXPECT_FALSE(item->BoostRequested);
    EXPECT_EQ(F(0)->GetMoney(), 40);
    EXPECT_EQ(Traces("ActiveBoost requested but faction cannot pay!").size(), 1u);

    F(0)->SetMoney(60);
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->Progress, 30);
    EXPECT_TRUE(item->BoostRequested);
    EXPECT_EQ(F(0)->GetMoney(), 10);

    // An item known this turn takes no boost.
    F(0)->SetMoney(60);
    item->TurnKnown = Game->CurrentTurn;
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(item->Progress, 30);
    EXPECT_EQ(F(0)->GetMoney(), 60);
}

TEST_F(ResearchPhaseTest, TheRuleOffChangesNothingAndLogsNothing) {
    WriteDef(0, "Progressive = 1\r\nBasePerc = 10\r\n");
    LoadDefs();
    USettings::rulResearches = false;
    THost::ConsoleResearchQueue = {0};
    Game->CurrentFaction = F(0);
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_EQ(F(0)->Research->Count(), 0);
    EXPECT_TRUE(Traces("CheckResearch").empty());
    EXPECT_EQ(THost::ConsoleResearchQueue.size(), 1u);
}

TEST_F(ResearchPhaseTest, TheConsoleQueueGivesItsResearchToThePlayersFactionOnly) {
    WriteDef(0, "Progressive = 1\r\nMinDate = 1900/01/01\r\n");
    WriteDef(1, "Progressive = 1\r\nMinDate = 1900/01/01\r\n");
    WriteDef(2, "Progressive = 1\r\nMinDate = 1900/01/01\r\n");
    WriteDef(3, "Progressive = 1\r\nMinDate = 1900/01/01\r\nRIMustMaster = 2\r\nFacModAdd = 5\r\n");
    LoadDefs();
    Game->CurrentFaction = nullptr;
    THost::ConsoleResearchQueue = {3};
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_TRUE(THost::ConsoleResearchQueue.empty());
    for (int32_t i = 0; i < Game->Factions()->Count(); ++i) EXPECT_EQ(F(i)->Research->Count(), 0);

    Game->CurrentFaction = F(1);
    THost::ConsoleResearchQueue = {3};
    ASSERT_TRUE(Host().CheckResearch());
    EXPECT_TRUE(THost::ConsoleResearchQueue.empty());
    EXPECT_EQ(ProgressOf(F(1), 3), 100);
    EXPECT_TRUE(F(1)->FM_GetModifierGroups().Contains(5, false));
    EXPECT_EQ(F(0)->Research->Count(), 0);
    EXPECT_FALSE(Traces("Starting CheckResearch").empty());
    EXPECT_FALSE(Traces("Ending CheckResearch").empty());
}

TEST_F(ResearchPhaseTest, AnExceptionInThePhaseIsLoggedWithItsStepAndFailsThePhase) {
    WriteDef(0, "Progressive = 1\r\nBaseProg = 100\r\n");
    LoadDefs();
    // A prerequisite line that is no number cannot be read.
    Game->ResearchDefs()->Item(0)->RIMustMaster.Add("x");
    EXPECT_FALSE(Host().CheckResearch());
    bool found = false;
    for (const std::string& line : Log())
        found = found || (line.find("THost.CheckResearch") != std::string::npos &&
                          line.find("Exception caught:") != std::string::npos &&
                          line.find("Browsing Research Definitions 0") != std::string::npos &&
                          line.find("RIMustMaster") != std::string::npos);
    EXPECT_TRUE(found);
}

TEST_F(ResearchPhaseTest, TheEducationOfTheNationalRegionsAddsItsPart) {
    WriteDef(Studied, "Progressive = 1\r\nModByEducation = 250\r\n");
    LoadDefs();
    TRegionCmn* common = Game->RegionCmns()->Get(0);
    common->Owner = F(0);
    common->SetPopulation(1000);
    common->Education = 40;
    // The faction's national regions as last computed.
    F(0)->NationalRgns.Clear();
    F(0)->NationalRgns.AddValue(0);
    ASSERT_EQ(F(0)->GetAvgEducationPerc(true), 40);
    Give(F(0), Studied, 0);
    ASSERT_TRUE(Host().CheckResearch());
    // 40 x 250 / 100 / 100
    EXPECT_EQ(ProgressOf(F(0), Studied), 1);
    EXPECT_EQ(Traces("ModByEducation").size(), 1u);
}

// A research mastered in the run runs its event, which raises a brigade:
// the research after it counts the nation's elements with the new ones.
TEST_F(ResearchPhaseTest, ElementsRaisedByAMasteredResearchsEventCountForTheNextResearch) {
    struct TSaved {
        std::string Events = UGlobVar::EventsFolder, ResSct = UGlobVar::ResSctReportFile;
        ~TSaved() {
            UGlobVar::EventsFolder = Events;
            UGlobVar::ResSctReportFile = ResSct;
        }
    } saved;
    UGlobVar::EventsFolder = Dir.File("Events");
    UGlobVar::ResSctReportFile = Dir.File("Reports");
    Dir.Write("Events/Muster.sct", "StartEvent = Muster|1|0|NULL|NULL|NULL|NULL\r\nActions\r\nSelectRegion = 0\r\n"
                                   "CreateGroup = Levy\r\nApply\r\nCreateUnit\r\nSetType = " +
                                       std::to_string(Brigade) + "\r\nApply\r\nEndEvent\r\n");
    // Both count the line infantry (family 23) at 100 % a head.
    WriteDef(0, "Progressive = 1\r\nModBySUFamilyNb1 = 23|100\r\nAutoGiveDate = 1850/01/01\r\n"
                "Triggers = Muster\r\nTemplateFile = Muster\r\n");
    WriteDef(1, "Progressive = 1\r\nModBySUFamilyNb1 = 23|100\r\n");
    LoadDefs();
    StackOf(F(0), 1, {Brigade});
    ASSERT_EQ(F(0)->GetGroup(0)->CountSubUnits(), 3);
    Give(F(0), 0, 0);
    Give(F(0), 1, 0);
    ASSERT_TRUE(Host().CheckResearch());
    ASSERT_EQ(ProgressOf(F(0), 0), 100);
    ASSERT_EQ(F(0)->Count(), 2); // the levy
    EXPECT_EQ(ProgressOf(F(0), 1), 6);
}

// A research made known by script starts at the progress given; the boosts
// asked for make the research costs of the faction's balance.
TEST_F(ResearchPhaseTest, ResearchMadeKnownByScriptAndTheCostsOfTheBoostsAskedFor) {
    WriteDef(0, "Progressive = 1\r\nBoostCost = 0 500\r\n");
    WriteDef(1, "Progressive = 1\r\nBoostCost = 0 40\r\n");
    LoadDefs();
    F(0)->MakeTechKnown(0, false, 30, false);
    F(0)->MakeTechKnown(0, true, 20, false);
    F(0)->MakeTechKnown(1, false, -1, false);
    EXPECT_EQ(ProgressOf(F(0), 0), 50);
    EXPECT_EQ(ProgressOf(F(0), 1), 0); // the definition's BasePerc
    TAssetRec costs;
    F(0)->GetResearchCosts(costs);
    EXPECT_EQ(costs[astMoney], 0);
    F(0)->Research->Fetch(0)->BoostRequested = true;
    F(0)->Research->Fetch(1)->BoostRequested = true;
    F(0)->GetResearchCosts(costs);
    EXPECT_EQ(costs[astMoney], 540);
}
