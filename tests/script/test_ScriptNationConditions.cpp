// The conditions on a nation's regional decisions, colonies, power and
// state, on the script tests' small game: Borea (BBB), Avalon (AAA) and
// Cadmea (CCC), the eight regions in a line, two region decisions (the
// second a prospecting one that works at mid-area level), the colonial area
// 2 over regions 6 and 7 (its capital 7), rulers 0 to 3 of Avalon, and
// dice pinned by the pre-rolled table.
#include "script/ScriptLines.h"
#include "script/ScriptRunTest.h"

#include "affairs/UColonialModule.h"
#include "affairs/URulers.h"
#include "core/ULocalize.h"
#include "database/URgnDecisionDef.h"
#include "database/URulerDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"
#include "world/UMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using TParams = std::vector<std::string>;
using ScriptLineRun::Values;

// Runs script condition keywords straight against the engine on a small pinned game and checks
// three results: the error count that Eval returns, the verdict that Holds gives, and the text
// left in Report. SetUp writes definition files, builds the game from them and selects Avalon in
// region 2; a test then changes the world, evaluates a line and compares. A line that makes no
// test leaves Holds true, so a true verdict proves something only beside the report line. Several
// settings and folders are globals, so TearDown puts them back before the base class cleans up.
class ScriptNationConditionsTest : public ScriptRunTest {
protected:
    // ColonialArea and Home are both 2 by coincidence: one is an area number, the other a region
    // number. Home lies outside the colonial area, which holds regions 6 and 7.
    static constexpr int32_t ColonialArea = 2, Capital = 7, Home = 2;

    // The order matters: definition files and folder globals come first, then NewGame, then the
    // third faction, then the colonial module, and the selection comes last because it needs the
    // factions.
    void SetUp() override {
        ScriptRunTest::SetUp();
        // The third faction's definition joins the folder before the definitions are read from it
        // on the next line; Cadmea's DefIndex of 2 further down refers to it.
        Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Cadmea\r\nFactionTag = CCC\r\nFactionFileID = CAD\r\n");
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
        Dir.Write("Decisions/d0.rgd", "UID = 0\r\nName = Survey The Hills\r\n");
        // The attribute text is what the attribute search in EvalRgnDecisionAct is tried on, and
        // the head-of-hierarchy flag is what sends IsRgnDecisionActValid to another region than
        // the selected one.
        Dir.Write("Decisions/d1.rgd", "UID = 1\r\nName = Prospect For Ore\r\nAttributes = *Prospector*\r\n"
                                      "MustBeHeadOfMidHierarchy = 1\r\n");
        UGlobVar::RgnDecisionsFolder = Dir.File("Decisions");
        // Four rulers of Avalon, with the UID also used as the position in the file. The ruler
        // test later assigns ruler 3 to position 2, so the assigned position and the one in the
        // file differ.
        for (int32_t uid = 0; uid < 4; ++uid) {
            const std::string u = std::to_string(uid);
            Dir.Write("Rulers/r" + u + ".rul",
                      "UID = " + u + "\r\nFactionTag = AAA\r\nName = Ruler" + u + "\r\nTitle = Title" + u +
                          "\r\nImperialism = 1\r\nDiplomacy = 2\r\nAdministration = 3\r\nSeniority = 5\r\n"
                          "Position = " + u + "\r\nIsActive = 1\r\nStartDate = 1849/01/01\r\n"
                          "EndDate = 1860/01/01\r\nAbsEndDate = 1870/01/01\r\nRemChanceEndDate = 0\r\n");
        }
        UGlobVar::RulersFolder = Dir.File("Rulers");
        // Both rules are pinned here because tests depend on them and change them: the threat test
        // switches to diplomacy mode 1, the power tests switch simple loyalty on.
        USettings::rulDiplomacyMode = 2;
        USettings::rulSimpleLoyalty = false;
        // Links are stored per region, so both directions are added: region 3 links to 2 and 4.
        // The ends, 0 and 7, get one link. This line of regions is what makes range 1 around
        // region 2 reach region 3.
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        Areas.Get(ColonialArea)->AddValue(6);
        Areas.Get(ColonialArea)->AddValue(Capital);
        Areas.Get(ColonialArea)->Name = "Far Coast";
        // Area 2 with region 7 as its capital. An area not listed here, such as area 1, is refused
        // by EvalColStatusArea even though it exists.
        Dir.Write("Colonial/ColonialAreas.ini", "2|7\r\n");
        UGlobVar::ColonialDataFolder = Dir.File("Colonial");
        // Inflation and morale are merchandises recognised by their attribute, so both need a
        // definition before NewGame; tests set the two values on Avalon.
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Inflation\r\nAttributes = *InflationAsset*\r\n");
        Dir.Write("Merchandises/m3.mer", "UID = 3\r\nName = Morale\r\nAttributes = *MoraleAsset*\r\n");
        NewGame();
        // Two factions exist at this point, so the new one lands at index 2, which the next line
        // and the Cadmea pointer below rely on.
        Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 7));
        Game->Factions()->Get(2)->DefIndex = 2;
        // The loop runs after the third faction was added, so that Cadmea too gets its world
        // pointer and a column in the relation matrix. Columns go by UID, not by index.
        for (int32_t i = 0; i < Game->Factions()->Count(); ++i) {
            Game->Factions()->Get(i)->World = Game.get();
            Game->RelationMatrix.AddColumn(Game->Factions()->Get(i)->UID, TFaction::RelUnset);
        }
        Game->NewColonialModule();
        // A fatal check, since the tests use decisions 0 and 1 and would otherwise fail far from
        // the cause.
        ASSERT_EQ(Game->RgnDecisionDefs()->Count(), 2);
        ASSERT_NE(Game->ColonialModule(), nullptr);
        Engine = Game->ScriptEngine();
        Borea = Game->Factions()->Get(0);
        Avalon = Game->Factions()->Get(1);
        Cadmea = Game->Factions()->Get(2);
        Select(Avalon, Home);
        // No pinned roll is left over from elsewhere; a test that needs one calls Roll.
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = 0;
        // Messages from building the game are dropped, so the log check in TearDown judges what
        // the test itself caused.
        ClearLog();
    }
    void TearDown() override {
        // Bad script values are the script's faults, never the log's.
        UProfiler::FlushLog(0);
        // Searching backwards from position 0 is a starts-with test. A log line beginning with an
        // error or critical mark fails the test, while warnings pass.
        for (const std::string& line : Log())
            EXPECT_TRUE(line.rfind("[Error", 0) != 0 && line.rfind("[Critical", 0) != 0) << line;
        // The fixture's members are destroyed after TearDown, so the global pointer is cleared
        // while the definitions it may point to still exist.
        UStrucDef::StrucDefs = nullptr;
        UGlobVar::RgnDecisionsFolder = SavedState.Decisions;
        UGlobVar::RulersFolder = SavedState.Rulers;
        UGlobVar::ColonialDataFolder = SavedState.Colonial;
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = 0;
        USettings::rulDiplomacyMode = SavedState.DiplomacyMode;
        USettings::rulSimpleLoyalty = SavedState.SimpleLoyalty;
        ScriptRunTest::TearDown();
    }
    // The faction and its record of the region selected.
    void Select(TFaction* faction, int32_t region) {
        // With a null faction the region is cleared too, because a selected region is a faction's
        // own record of it. Tests that need a region but no faction therefore set SelectedFaction
        // directly after a normal Select.
        Engine->SelectedFaction = faction;
        Engine->SetSelectedRegion(faction ? faction->GetRegions().Fetch(region, true) : nullptr);
    }
    // Builds the expected report line in the engine's format. The lines are evaluated outside a
    // script, hence the number 0.
    static std::string Line(const TLogValues& values) { return "Line 0: " + Values(values); }
    // Every die of 100 rolls the value.
    static void Roll(int32_t value) {
        // Twenty equal entries let several evaluations follow one call, and the cursor returns to
        // 0 so that entries used up earlier do not matter.
        UGlobVar::PreRolledDice.assign(20, value);
        UGlobVar::PreRolledCursor = 0;
    }
    // Status names come from the localisation, so the expected lines stay right whatever text is
    // configured for a status.
    static std::string Status(int32_t status) { return ULocalize::GetColonialTypeName(status); }

    TFaction* Avalon = nullptr;
    TFaction* Cadmea = nullptr;
    // Owns the structure definitions for the tests that load some; the others leave it empty.
    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    // The initialisers run when the fixture is constructed, before SetUp overwrites the globals,
    // so they hold the values to give back in TearDown. Moving them into SetUp after the first
    // assignment would save the test's own values.
    struct {
        std::string Decisions = UGlobVar::RgnDecisionsFolder, Rulers = UGlobVar::RulersFolder,
                    Colonial = UGlobVar::ColonialDataFolder;
        int32_t DiplomacyMode = USettings::rulDiplomacyMode;
        bool SimpleLoyalty = USettings::rulSimpleLoyalty;
    } SavedState;
};

// ---- Region decisions ----

TEST_F(ScriptNationConditionsTest, UsesLeftOfADecisionAreTestedByTheOperatorAndAnInvalidUIDStillTests) {
    // The count starts at 0, so Avalon now has 3 uses of decision 1. The first line then compares
    // 3 >= 3, the edge of the operator.
    Avalon->ChangeDecisionCount(1, 3);
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionDef, {"1", ">=", "3"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalRgnDecisionDef:", "Avalon", "Prospect For Ore", "Current Number", 3, "against", 3,
                            " - Operator:", ">=", "Result:", "True"}));
    // DICE holds while the 3 uses reach the roll.
    for (const int32_t roll : {1, 3, 4, 6}) {
        // The seed whose die of 6 gives the roll.
        int32_t seed = 1;
        // This roll is steered by the seed and not by the pinned table, so a seed is searched
        // whose first die of 6 shows the wanted number. The limit of 500 ends the loop should none
        // be found.
        for (; seed < 500; ++seed) {
            UGlobProc::RandSeed(uint32_t(seed));
            if (UGlobProc::Dice(6) == roll) break;
        }
        // The search has already drawn the die, so the generator is seeded again to make the
        // evaluated line draw that same number.
        UGlobProc::RandSeed(uint32_t(seed));
        EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionDef, {"1", "DICE", "6"}), 0);
        // With 3 uses, rolls 1 and 3 hold while 4 and 6 fail; 3 against 4 is the exact border.
        EXPECT_EQ(Holds(), roll <= 3) << roll;
    }
    // UID 0 is refused, and still tested (0 uses) under the first decision's name.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionDef, {"0", ">=", "1"}), 1);
    // The error comes first in the report and the test line last, which is why one is read from
    // the front and the other with Last.
    EXPECT_EQ(Engine->Report.front(), Line({"=> EvalRgnDecisionDef, Invalid decision, UID found", 0}));
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), Line({"EvalRgnDecisionDef:", "Avalon", "Survey The Hills", "Current Number", 0, "against", 1,
                            " - Operator:", ">=", "Result:", "False"}));
    // Count and faction errors make no test.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionDef, {"1", ">="}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalRgnDecisionDef, syntax is: EvalRgnDecisionDef = <RgnDecisionDefUID>; <Operator "
                            "(one of: =, <, >, <=, >=, DICE)> ; <Value>"}));
    // The value 9 would fail against 3 uses, so a true verdict below shows that nothing was
    // compared.
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionDef, {"1", ">=", "9"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalRgnDecisionDef: No faction selected"}));
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptNationConditionsTest, PlayedDecisionsAreFoundByUIDOrByAnAttributeCaseCounted) {
    // Queued two turns back, to show that a decision counts as played in the region after the turn
    // it was queued in.
    ASSERT_TRUE(Avalon->QueueRegionDecision(Home, 1, Game->CurrentTurn - 2));
    // The second value states what is asked: 0 wants the decision absent, 1 and also 2 want it
    // present. The report's THERE or NOT there repeats the question and not the finding, so the
    // "prosp" case reads THERE with a False result. "Prosp" matches as part of "*Prospector*",
    // while the lower-case spelling does not.
    const struct {
        TParams Params;
        bool Holds;
        std::string Line;
    } cases[] = {
        {{"1", "1"}, true, Values({"Prospect For Ore", "in region", Home, "R2", "THERE", "Result:", "True"})},
        {{"1", "0"}, false, Values({"Prospect For Ore", "in region", Home, "R2", "NOT there", "Result:", "False"})},
        {{"1", "2"}, true, Values({"Prospect For Ore", "in region", Home, "R2", "THERE", "Result:", "True"})},
        {{"Prosp", "1"}, true,
         Values({"on attribute", "Prosp", "in region", Home, "R2", "THERE", "Result:", "True"})},
        {{"prosp", "1"}, false,
         Values({"on attribute", "prosp", "in region", Home, "R2", "THERE", "Result:", "False"})},
        {{"*Prospector*", "0"}, false,
         Values({"on attribute", "*Prospector*", "in region", Home, "R2", "NOT there", "Result:", "False"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionAct, c.Params), 0) << c.Params[0];
        EXPECT_EQ(Holds(), c.Holds) << c.Params[0] << ";" << c.Params[1];
        EXPECT_EQ(Last(), "Line 0:  EvalRgnDecisionAct: Avalon" + c.Line) << c.Params[0];
    }
    // Elsewhere nothing is played.
    Select(Avalon, 3);
    // The same decision and faction as before, but region 3 has no queued decision, so asking for
    // presence fails.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionAct, {"1", "1"}), 0);
    EXPECT_FALSE(Holds());
    // The loaded decisions have UIDs 0 and 1, so 2 is the first one past them.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionAct, {"2", "1"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalRgnDecisionAct, Invalid decision, UID found", 2}));
    EXPECT_TRUE(Holds());
    Engine->SetSelectedRegion(nullptr);
    // Two faults in one line: the missing second value and the missing region. Both are counted,
    // with the syntax line first.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnDecisionAct, {"1"}), 2);
    EXPECT_EQ(Engine->Report.front(), Line({"=> EvalRgnDecisionAct, syntax is: EvalRgnDecisionAct = "
                                            "<RgnDecisionDefUID_or_Attribute>; <Value_0_or_1>"}));
    EXPECT_EQ(Last(), Line({"=> EvalRgnDecisionAct, No region selected"}));
}

// A line missing its values, its faction and its region reports each lack
// in that order, the region only where the keyword works on one, with the
// keyword's own separators.
TEST_F(ScriptNationConditionsTest, EachLackOfALineIsReportedInOrderWithTheKeywordsSeparators) {
    // Clears the faction and, through it, the region, so both lacks apply to the cases below.
    Select(nullptr, Home);
    // The parameter lists are wrong in both directions: IsRgnDecisionActValid gets two values
    // where it takes one, the power keywords get one where at least five are needed, and
    // EvalRgnOwnerKind gets three where two are the most. EvalAreaPowerRatio names its area in the
    // line and needs no selected region, hence one report fewer.
    const struct {
        THandler Handler;
        TParams Params;
        std::vector<std::string> Lines;
    } cases[] = {
        {&TScriptEngine::IsRgnDecisionActValid, {"1", "2"},
         {"=> IsRgnDecisionActValid, syntax is: IsRgnDecisionActValid = <RgnDecisionDefUID>",
          "=> IsRgnDecisionActValid: No faction selected", "=> IsRgnDecisionActValid, No region selected"}},
        {&TScriptEngine::CheckPowerRatio, {"LAND"},
         {"=> Wrong nnmber of parameters, syntax is CheckPowerRatio = "
          "Kind|Range|Ratio|Operator|FixedPercNoPerm|<>FixedPercPerm>",
          "=> CheckPowerRatio: No faction selected", "=> CheckPowerRatio: No region selected"}},
        {&TScriptEngine::EvalAreaPowerRatio, {"LAND"},
         {"=> Wrong number of parameters, syntax is EvalAreaPowerRatio = "
          "Kind|AreaUID|Ratio|Operator|FixedPercNoPerm|<FixedPercPerm>",
          "=> EvalAreaPowerRatio: No faction selected"}},
        {&TScriptEngine::EvalRgnOwnerKind, {"1", "NOT", "3"},
         {"=> EvalRgnOwnerKind command, syntax is: EvalRgnOwnerKind = <FactionKind> [;<NOT>]",
          "=> EvalRgnOwnerKind: No faction selected", "=> EvalRgnOwnerKind: No region selected"}},
    };
    for (const auto& c : cases) {
        // The expected error count is the number of expected lines, so an error counted without a
        // line, or a line without a count, fails here.
        EXPECT_EQ(Eval(c.Handler, c.Params), int32_t(c.Lines.size())) << c.Lines[0];
        std::vector<std::string> expected;
        for (const std::string& line : c.Lines) expected.push_back(Line({line}));
        EXPECT_EQ(Engine->Report, expected);
        EXPECT_TRUE(Holds()) << c.Lines[0];
    }
}

TEST_F(ScriptNationConditionsTest, APlayableDecisionIsTestedWhereItsAreaLevelPointsTo) {
    // A mid-area decision from a region in no mid area: an error, no test.
    Regions->Get(Home)->MidArea = -1;
    // The decision is marked for the head of a mid area, so the region's own mid area has to be
    // known before a target can be found.
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"1"}), 1);
    EXPECT_EQ(Last(), Line({"=> IsRgnDecisionActValid, Invalid decision, it is targeting a region that is not part of "
                            "any Mid Area, and the RD works at this level, RD:",
                            1}));
    EXPECT_TRUE(Holds());
    // An empty mid area has no head region: the plain line, no error.
    Regions->Get(Home)->MidArea = 3;
    // The return of 0 sets this apart from the case above, though both leave the verdict
    // untouched. The report line is the sole trace that the decision was not tested.
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"1"}), 0);
    EXPECT_EQ(Last(), Line({"IsRgnDecisionActValid",
                            "Can't process further the RD, it works at area level and there is no area capital "
                            "existing (not an error, exiting silently), RD:",
                            1}));
    EXPECT_TRUE(Holds());
    // In the mid area 1 (region 7 alone) the decision targets region 7.
    Regions->Get(Home)->MidArea = 1;
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"1"}), 0);
    // The verdict itself is not pinned here. What matters is that the line names region 7 instead
    // of the selected region 2 and that its result word agrees with Holds.
    const bool playable = Holds();
    EXPECT_EQ(Last(), Line({"IsRgnDecisionActValid:", "Avalon", "Prospect For Ore", "in region", 7, "R7", "Result:",
                            playable ? "True" : "False"}));
    // A decision of no area level is tested in the selected region, as a
    // new request: a prospect needs ore still hidden there, and once queued
    // the decision may not be played again.
    Game->RgnDecisionDefs()->Get(1)->MustBeHeadOfMidHierarchy = false;
    // The False here is the baseline: nothing is hidden in region 2 yet. The next step changes
    // that one thing and expects True, which ties the verdict to the hidden resource.
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"1"}), 0);
    EXPECT_EQ(Last(), Line({"IsRgnDecisionActValid:", "Avalon", "Prospect For Ore", "in region", Home, "R2", "Result:",
                            "False"}));
    Game->RegionCmns()->Get(Home)->HiddenResources.Add(5, 2);
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"1"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"IsRgnDecisionActValid:", "Avalon", "Prospect For Ore", "in region", Home, "R2", "Result:",
                            "True"}));
    // Queued for the current turn. The ore is still hidden, so the change from True back to False
    // comes from the queue alone.
    ASSERT_TRUE(Avalon->QueueRegionDecision(Home, 1, Game->CurrentTurn));
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"1"}), 0);
    EXPECT_FALSE(Holds());
    // UID 0 is refused by this keyword as well, although a decision with that UID is loaded;
    // unlike EvalRgnDecisionDef, it makes no test afterwards.
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {"0"}), 1);
    EXPECT_EQ(Last(), Line({"=> IsRgnDecisionActValid, Invalid decision, UID found", 0}));
    EXPECT_EQ(Eval(&TScriptEngine::IsRgnDecisionActValid, {}), 1);
    EXPECT_EQ(Last(), Line({"=> IsRgnDecisionActValid, syntax is: IsRgnDecisionActValid = <RgnDecisionDefUID>"}));
}

// ---- Colonies ----

TEST_F(ScriptNationConditionsTest, ColonialStatusIsTheFactionsOrWithoutOneTheBestInTheRegion) {
    Select(Avalon, 6);
    // The status goes on Avalon's own record of region 6, which is the one compared while Avalon
    // is selected.
    Engine->SelectedRegion->SetColonialStatus(1);
    // DICE tests nothing; the line still shows it.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"6", "DICE", "2"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalColStatus", 6, "R6", "for", "Avalon", "Test done:", Status(1), "DICE", Status(2), ":",
                            "True"}));
    // Status 1 against 2 fails, so this line does compare, in contrast to the DICE line before it.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"6", ">=", "2"}), 0);
    EXPECT_FALSE(Holds());
    // Region 5 lies in no colonial area: a warning, no error, no test.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"5", ">=", "6"}), 0);
    EXPECT_EQ(Last(), Line({"[Warning] EvalColStatus: The region is not in a colonial area", 5}));
    EXPECT_TRUE(Holds());
    // An alias that cannot be resolved is a counted error, whereas a valid region outside the
    // colonial areas gives a warning and a count of 0.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"$rgnNowhere", ">=", "6"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalColStatus: Region alias is not correct:", "$rgnNowhere"}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"6", ">="}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalColStatus command, syntax is: EvalColStatus = <RgnUID>;<Operator>;<Status>"}));

    // Without a faction: the best status found; no record in region 7 gives -2.
    Engine->SelectedFaction = nullptr;
    // The notice about the missing faction is not an error, so the count stays 0. The test is
    // still made: -2 >= 0 fails.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"7", ">=", "0"}), 0);
    EXPECT_EQ(Engine->Report.front(), Line({"EvalColStatus: No faction, this will be an absolute test"}));
    EXPECT_EQ(Last(), Line({"EvalColStatus", 7, "R7", "Highest status found in the region:", Status(-2),
                            "no faction found, Test done:", Status(-2), ">=", Status(0), ":", "False"}));
    // Borea colonises region 7 (status 2): it is named.
    Borea->GetRegions().Fetch(Capital, true)->SetColonialStatus(2);
    Borea->GetRegions().Fetch(Capital, true)->SetColonialPenetration(60);
    // The status was written to Borea's own record, so the base updates run before the evaluation
    // that looks for the best status among the factions.
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatus, {"7", ">=", "2"}), 0);
    EXPECT_EQ(Last(), Line({"EvalColStatus", 7, "R7", "Highest status found in the region:", Status(2),
                            "from faction", 5, "Borea", "Test done:", Status(2), ">=", Status(2), ":", "True"}));
    // The area's capital is region 7.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatusArea, {"2", "<", "2"}), 0);
    // The area keyword looks at region 7, so it finds Borea's status 2 again; 2 < 2 fails.
    EXPECT_EQ(Engine->Report.front(), Line({"EvalColStatusArea: No faction, this will be an absolute test"}));
    EXPECT_EQ(Last(), Line({"EvalColStatusArea", 2, "Far Coast", "Highest status found in the region:", Status(2),
                            "from faction", 5, "Borea", "Test done:", Status(2), "<", Status(2), ":", "False"}));
    // The selected region is still Avalon's record of region 6. The keyword takes the area from
    // its line and the faction from the selection, so this stale pair does no harm to the result.
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatusArea, {"2", "=", "2"}), 0);
    EXPECT_EQ(Last(), Line({"EvalColStatusArea", 2, "Far Coast", "for", "Borea", "Test done:", Status(2), "=",
                            Status(2), ":", "True"}));
    // An area past the table is both errors; an area with no colony one.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatusArea, {std::to_string(Areas.Count()), ">=", "0"}), 2);
    // The table holds 4 areas, numbered from 0, so the count itself is the first number past the
    // end.
    EXPECT_EQ(Engine->Report[0], Line({"=> EvalColStatusArea: Area alias is not correct:", "4"}));
    EXPECT_EQ(Engine->Report[1], Line({"=> EvalColStatusArea: The Area alias is not colonial area, see the file "
                                       "ColonialAreas.ini",
                                       "4"}));
    // Area 1 exists, so the alias passes and the colonial check alone fails, giving 1 error where
    // the area past the end gave 2.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColStatusArea, {"1", ">=", "0"}), 1);
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptNationConditionsTest, SpheresOfInfluenceAndPenetration) {
    // No value for the area: the default of -5.
    EXPECT_EQ(Eval(&TScriptEngine::EvalSOI, {"2", ">=", "-5"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalSOI", 2, "Far Coast", "for", "Avalon", "Test done:", -5, ">=", -5, ":", "True"}));
    // -5 > -5 fails, which together with the >= line fixes the default at exactly -5.
    EXPECT_EQ(Eval(&TScriptEngine::EvalSOI, {"2", ">", "-5"}), 0);
    EXPECT_FALSE(Holds());
    // A stored value replaces the default: 3 > 2 holds.
    Avalon->SOIList.Add(ColonialArea, 3);
    EXPECT_EQ(Eval(&TScriptEngine::EvalSOI, {"2", ">", "2"}), 0);
    EXPECT_TRUE(Holds());
    // As with EvalColStatusArea, a number past the table is both a wrong alias and no colonial
    // area, hence 2.
    EXPECT_EQ(Eval(&TScriptEngine::EvalSOI, {"9", ">", "2"}), 2);
    EXPECT_EQ(Engine->Report[0], Line({"=> EvalSOI: Area alias is not correct:", "9"}));
    Engine->SelectedFaction = nullptr;
    // A missing value and a missing faction in one line are both reported. Unlike EvalColStatus,
    // this keyword has no absolute form and needs a faction.
    EXPECT_EQ(Eval(&TScriptEngine::EvalSOI, {"2", ">"}), 2);
    EXPECT_EQ(Engine->Report[0], Line({"=> EvalSOI command, syntax is: EvalSOI = <ColAreaUID>;<Operator>;<Value>"}));
    EXPECT_EQ(Engine->Report[1], Line({"=> EvalSOI command, no faction selected"}));

    // Avalon at penetration 40, Borea at 80 in region 6.
    Avalon->GetRegions().Fetch(6, true)->SetColonialPenetration(40);
    Borea->GetRegions().Fetch(6, true)->SetColonialPenetration(80);
    // Needed once both penetrations are set, so the search for the highest one sees them.
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    Engine->SelectedFaction = Avalon;
    // The exclusion tag is ignored for a selected faction.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColPen, {"6", ">=", "50", "BBB"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), Line({"EvalColPen", 6, "R6", "for", "Avalon", "Test done:", 40, ">=", 50, ":", "False"}));
    Engine->SelectedFaction = nullptr;
    // With Borea's 80 left out, Avalon's 40 is the highest, and 40 >= 50 fails. The same line
    // without the tag finds 80 and holds.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColPen, {"6", ">=", "50", "BBB"}), 0);
    EXPECT_EQ(Engine->Report.front(), Line({"EvalColPen: No faction, this will be a global test"}));
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), Line({"EvalColPen", 6, "R6", "Highest CP in the region:", 40, "excluding faction", 5, "Borea",
                            "Test done:", 40, ">=", 50, ":", "False"}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalColPen, {"6", ">=", "50"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalColPen", 6, "R6", "Highest CP found in the region:", 80,
                            "no faction excluded, Test done:", 80, ">=", 50, ":", "True"}));
    // Region 3 exists but is not colonial, so it gives a warning and a count of 0. Region 8 below
    // is past the last region, 7, and is an error.
    EXPECT_EQ(Eval(&TScriptEngine::EvalColPen, {"3", ">=", "50"}), 0);
    EXPECT_EQ(Last(), Line({"[Warning] EvalColPen: The region is not in a colonial area", 3}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalColPen, {"8", ">=", "50"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalColPen: Region alias is not correct:", "8"}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalColPen, {"6", ">="}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalColPen command, syntax is: EvalColPen = <RgnUID>;<Operator>;<Status>[;<ExcludeTag>]"}));
}

// ---- Power and relationships ----

class ScriptPowerConditionsTest : public ScriptNationConditionsTest {
protected:
    // The base SetUp has to run first because it creates the factions whose sides are set here.
    // The base TearDown restores the loyalty rule.
    void SetUp() override {
        ScriptNationConditionsTest::SetUp();
        // Avalon and Cadmea stand on one side, Borea on the other.
        USettings::rulSimpleLoyalty = true;
        Avalon->LoyaltySide = Cadmea->LoyaltySide = 0;
        Borea->LoyaltySide = 1;
    }
    // Creates a group with the given number of brigades in one region and fills each with its
    // sub-units. The caller gets a pointer to read a unit's power or hold it. Call Rebuild after
    // placing stacks and before evaluating a ratio.
    TGroup* Stack(TFaction* faction, int32_t region, int32_t units) {
        TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
        for (int32_t i = 0; i < units; ++i) {
            TUnit* unit = group->CreateUnit(Brigade, -2, 0, "_genName");
            // A fatal check is not possible in a function that returns a value, so a failed
            // creation is recorded and the loop goes on.
            EXPECT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        return group;
    }
    void Rebuild() { ASSERT_TRUE(Game->RegionCmns()->BaseUpdates()); }
    // Builds the expected line around region 2, where x is the ratio the engine computed and ratio
    // is the figure the script line asks for. Passing both lets a test check the computed number
    // even when the comparison would hold for others too.
    std::string RatioLine(int32_t range, int32_t x, const std::string& op, int32_t ratio, bool holds) const {
        return Line({"CheckPowerRatio", "Around", Home, "R2", "Dist = ", range, "for", "Avalon", "Test done:", x, op,
                     ratio, ":", holds ? "True" : "False"});
    }
};

TEST_F(ScriptPowerConditionsTest, ThePowerRatioCountsOwnPowerAndHalfTheAlliesAgainstTheEnemy) {
    TGroup* own = Stack(Avalon, Home, 2);
    Stack(Cadmea, Home, 1);
    TGroup* enemy = Stack(Borea, Home, 1);
    Rebuild();
    const int32_t p = own->GetUnit(0)->CalcPower();
    // The power is used as a divisor below, so a zero would make the expected ratios meaningless.
    ASSERT_GT(p, 0);
    // The formulas use one p for both sides, which holds only if an enemy brigade is as strong as
    // an own one.
    ASSERT_EQ(enemy->GetUnit(0)->CalcPower(), p);
    // O = 2p, F = 3p, E = p: S = 2p + p div 2, R = S x 100 / p.
    const auto ratio = [](int64_t s, int64_t e) { return int32_t(std::nearbyint(double(s) * 100.0 / double(e))); };
    // With p = 10 this is 20 + 5 = 25 against 10, so 250. With an odd p the integer division
    // matters: p = 5 gives 10 + 2 = 12 against 5, so 240.
    const int32_t r = ratio(2 * p + p / 2, p);
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"land", "0", std::to_string(r), ">=", "50"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), RatioLine(0, r, ">=", r, true));
    // Holding with >= and failing with > for the same number pins the ratio to exactly r. The kind
    // is read without regard to case, as the lower-case line above shows.
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "0", std::to_string(r), ">", "50"}), 0);
    EXPECT_FALSE(Holds());
    // The second own unit held 2 turns counts half; held for good, 20 %.
    own->GetUnit(1)->Fixed = 2;
    // The threshold 0 holds anyway; the point is the computed ratio in the report line.
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "0", "0", ">=", "50"}), 0);
    // Cadmea's unit is not held, so its half share stays whole. With p = 10: 10 + 5 own, plus 5
    // allied, is 20 against 10, so 200.
    const int32_t held = p + p * 50 / 100;
    EXPECT_EQ(Last(), RatioLine(0, ratio(held + p / 2, p), ">=", 0, true));
    // At 999 the unit counts as held for good, and the optional sixth value applies instead of the
    // fifth. With p = 10: 10 + 2 + 5 = 17 against 10, so 170.
    own->GetUnit(1)->Fixed = 999;
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "0", "0", ">=", "50", "20"}), 0);
    const int32_t fixedForGood = p + p * 20 / 100;
    EXPECT_EQ(Last(), RatioLine(0, ratio(fixedForGood + p / 2, p), ">=", 0, true));
    // Naval units: none on either side.
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"Nav", "0", "0", "=", "50"}), 0);
    // Neither side has naval power, so the ratio is 0 and not an error.
    EXPECT_EQ(Last(), RatioLine(0, 0, "=", 0, true));
    // The kind is checked; a short line is a count error and reads nothing.
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"NAVY", "0", "0", ">=", "50"}), 1);
    EXPECT_EQ(Last(), Line({"=> CheckPowerRatio: Unknown kind specified", "NAVY"}));
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "0"}), 1);
    EXPECT_EQ(Last(), Line({"=> Wrong nnmber of parameters, syntax is CheckPowerRatio = "
                            "Kind|Range|Ratio|Operator|FixedPercNoPerm|<>FixedPercPerm>"}));
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptPowerConditionsTest, RatiosRoundHalvesToEvenAndAMissingEnemyCountsAsOne) {
    Stack(Avalon, Home, 3);
    // Eight enemy brigades stand one region away, so the range decides whether they count. Three
    // against eight is chosen because it gives an exact half, 37.5.
    TGroup* enemy = Stack(Borea, 3, 8);
    Rebuild();
    const int32_t p = enemy->GetUnit(0)->CalcPower();
    // Range 1 reaches region 3: S = 3p, E = 8p, 37.5 rounds to 38.
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "1", "38", "=", "50"}), 0);
    // 38 is the even neighbour of 37.5. Plain rounding up would give 38 as well, so this case
    // alone does not prove the rule; the 12.5 below does.
    EXPECT_EQ(Last(), RatioLine(1, 38, "=", 38, true));
    // Range 0 sees no enemy: S x 100 / 1.
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "0", "0", ">", "50"}), 0);
    // The divisor of 1 keeps the ratio finite and makes it very large: three brigades of power 10
    // give 3000.
    EXPECT_EQ(Last(), RatioLine(0, 3 * p * 100, ">", 0, true));
    // A neighbour out of play (BlockState 1) is not counted either.
    Game->RegionCmns()->Get(3)->BlockState = 1;
    EXPECT_EQ(Eval(&TScriptEngine::CheckPowerRatio, {"LAND", "1", "0", ">", "50"}), 0);
    EXPECT_EQ(Last(), RatioLine(1, 3 * p * 100, ">", 0, true));
    // Region 3 is put back in play because the area test below needs its eight brigades as the
    // enemy.
    Game->RegionCmns()->Get(3)->BlockState = 0;

    // Over an area: area 1 is region 7; one own unit against the 8: 12.5 rounds to 12.
    Areas.Get(1)->AddValue(3);
    // Area 1 now covers regions 7 and 3. Avalon's three brigades in region 2 lie outside it, so
    // this single one is the whole own side.
    Stack(Avalon, 7, 1);
    // The new stack came after the first rebuild and would be missing from the power counts
    // without this one.
    Rebuild();
    // One against eight is 12.5, whose even neighbour is 12; rounding halves up would give 13 and
    // fail here.
    EXPECT_EQ(Eval(&TScriptEngine::EvalAreaPowerRatio, {"LAND", "1", "12", "=", "50"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalAreaPowerRatio", "In", 1, "", "for", "Avalon", "Test done:", 12, "=", 12, ":",
                            "True"}));
    // An alias that cannot be resolved is reported as area -1 and not by its text, unlike in
    // EvalSOI and EvalColStatusArea.
    EXPECT_EQ(Eval(&TScriptEngine::EvalAreaPowerRatio, {"LAND", "$areaNone", "12", "=", "50"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalAreaPowerRatio: Invalid Area UID", -1}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalAreaPowerRatio, {"AIR", "1", "12", "=", "50"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalAreaPowerRatio: Unknown kind specified", "AIR"}));
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::EvalAreaPowerRatio, {"LAND", "1", "12", "=", "50"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalAreaPowerRatio: No faction selected"}));
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptNationConditionsTest, RelationshipsAreComparedAndAnUnknownTagIsCounted) {
    Avalon->AlterRelationship(Borea, -50, false);
    // The line for an unknown tag lacks the usual arrow mark but is still counted as an error, and
    // it ends the evaluation with that single line.
    EXPECT_EQ(Eval(&TScriptEngine::EvalFacRelationships, {"ZZZ", "<", "0"}), 1);
    EXPECT_EQ(Last(), Line({"EvalFacRelationships: Faction not found", "ZZZ"}));
    EXPECT_EQ(Engine->Report.size(), 1u);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalFacRelationships, {"BBB", "<", "0"}), 0);
    // A valid tag gives two lines: the first names the other faction, the second carries the
    // compared values.
    ASSERT_EQ(Engine->Report.size(), 2u);
    EXPECT_EQ(Engine->Report[0], Line({"EvalFacRelationships: Evaluating versus", "Borea"}));
    EXPECT_EQ(Last(), Line({"EvalFacRelationships:", "Avalon", "relationships with:", "Borea", "is", -50, "Evaluating",
                            -50, "<", 0, ":", "True"}));
    // The value sits one below the limit, -50 against -49, so >= fails by the smallest step.
    EXPECT_EQ(Eval(&TScriptEngine::EvalFacRelationships, {"BBB", ">=", "-49"}), 0);
    EXPECT_FALSE(Holds());
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::EvalFacRelationships, {"BBB", "<"}), 2);
    EXPECT_EQ(Engine->Report[0], Line({"=> Evaluate Faction Relationships command, syntax is: EvalFacRelationships = "
                                       "<Faction_tag> ; <Operator (one of: < <= = >= >) >; <Value>"}));
}

TEST_F(ScriptNationConditionsTest, NationalThreatsRollOneDieForTheSituationAndWriteNoLine) {
    // At peace: one die decides with the last chance.
    for (const auto& [chance, roll, holds] : {std::tuple{100, 100, true}, std::tuple{0, 1, false},
                                             std::tuple{40, 40, true}, std::tuple{40, 41, false}}) {
        Roll(roll);
        const uint64_t draws = UGlobProc::RandomDraws();
        EXPECT_EQ(Eval(&TScriptEngine::EvalNatThreats, {"0", "0", "0", std::to_string(chance)}), 0);
        EXPECT_EQ(Holds(), holds) << chance << " " << roll;
        // Exactly one draw per line matters because another one would shift the random sequence
        // for whatever follows in the game.
        EXPECT_EQ(UGlobProc::RandomDraws(), draws + 1);
        EXPECT_TRUE(Engine->Report.empty());
    }
    // At war (a negative relationship), morale 50 or less: losing it.
    USettings::rulDiplomacyMode = 1;
    Avalon->AlterRelationship(Borea, -20, false);
    Avalon->SetMorale(40);
    // Checked first, so that a change in what counts as losing shows up here and not as a puzzling
    // roll.
    ASSERT_TRUE(Avalon->IsLosingWar());
    for (const auto& [roll, holds] : {std::pair{60, true}, std::pair{61, false}}) {
        Roll(roll);
        const uint64_t draws = UGlobProc::RandomDraws();
        // The other three chances are 100, so if one of them were used by mistake, the roll of 61
        // would hold and the test would fail.
        EXPECT_EQ(Eval(&TScriptEngine::EvalNatThreats, {"60", "100", "100", "100"}), 0);
        EXPECT_EQ(Holds(), holds) << roll;
        EXPECT_EQ(UGlobProc::RandomDraws(), draws + 1);
    }
    // At war and not losing: the chance at war.
    Avalon->SetMorale(90);
    // Higher morale is the sole change: Avalon is still at war but not losing it, so the second
    // chance applies.
    ASSERT_FALSE(Avalon->IsLosingWar());
    Roll(30);
    // The other chances are 0 here and 100 in the next line, so a wrong pick shows in both. The
    // roll of 30 serves both lines: it meets 30 and misses 29.
    EXPECT_EQ(Eval(&TScriptEngine::EvalNatThreats, {"0", "30", "0", "0"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalNatThreats, {"100", "29", "100", "100"}), 0);
    EXPECT_FALSE(Holds());
    Engine->SelectedFaction = nullptr;
    // Four chances are required; two of them and no faction give both errors in the usual order.
    EXPECT_EQ(Eval(&TScriptEngine::EvalNatThreats, {"0", "30"}), 2);
    EXPECT_EQ(Engine->Report[0], Line({"=> Wrong number of parameters, syntax is EvalNatThreats = "
                                       "ChanceOKAtWarThreat|ChanceOKAtWar|ChanceOKAtPeaceThreat|ChanceOKAtPeace"}));
    EXPECT_EQ(Engine->Report[1], Line({"=> EvalNatThreats: No faction selected"}));
    EXPECT_TRUE(Holds());
}

// ---- Faction state ----

TEST_F(ScriptNationConditionsTest, ObsoleteGenerationsWithTheirNotOption) {
    Avalon->AddObsoleteModelGen("Smoothbore");
    Avalon->AddObsoleteStrucGen("Palisade");
    const std::string model = "Checking if this Model Generation Tag is ";
    // The option turns both the question and the verdict round. Tags are compared with their case,
    // the option is not: "smoothbore" is not found, while "not" works like "NOT". "Knotted" stands
    // alone without a second value, yet the line reads as negated, and since that tag is not
    // obsolete the test holds.
    const struct {
        THandler Handler;
        TParams Params;
        bool Holds;
        std::string Line;
    } cases[] = {
        {&TScriptEngine::IsObsoleteModelGen, {"Smoothbore"}, true, "IsObsoleteModelGen: " + model + "obsolete"},
        {&TScriptEngine::IsObsoleteModelGen, {"Smoothbore", "NOT"}, false,
         "IsObsoleteModelGen: " + model + "NOT obsolete"},
        {&TScriptEngine::IsObsoleteModelGen, {"smoothbore"}, false, "IsObsoleteModelGen: " + model + "obsolete"},
        {&TScriptEngine::IsObsoleteModelGen, {"Rifled", "not"}, true, "IsObsoleteModelGen: " + model + "NOT obsolete"},
        // A tag holding the letters NOT counts as the option.
        {&TScriptEngine::IsObsoleteModelGen, {"Knotted"}, true, "IsObsoleteModelGen: " + model + "NOT obsolete"},
        {&TScriptEngine::IsObsoleteStrucGen, {"Palisade"}, true,
         "IsObsoleteStrucGen: Checking if this Structure Generation Tag is obsolete"},
        {&TScriptEngine::IsObsoleteStrucGen, {"Palisade", "NOT"}, false,
         "IsObsoleteStrucGen: Checking if this Structure Generation Tag is NOT obsolete"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.Handler, c.Params), 0) << c.Params[0];
        EXPECT_EQ(Holds(), c.Holds) << c.Params[0];
        // The generation tag does not appear in the line, so the verdict is what tells the cases
        // apart.
        EXPECT_EQ(Last(), "Line 0:  " + c.Line + Values({6, "Avalon", c.Holds ? "True" : "False"})) << c.Params[0];
    }
    EXPECT_EQ(Eval(&TScriptEngine::IsObsoleteModelGen, {}), 1);
    EXPECT_EQ(Last(), Line({"=> IsObsoleteModelGen, Syntax is IsObsoleteModelGen = GenerationTag [;NOT]"}));
    // One tag and one option are the most that are accepted; a third value is refused before a
    // test is made.
    EXPECT_EQ(Eval(&TScriptEngine::IsObsoleteStrucGen, {"A", "B", "C"}), 1);
    EXPECT_EQ(Last(), Line({"=> IsObsoleteStrucGen, Syntax is IsObsoleteStrucGen = GenerationTag [;NOT]"}));
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::IsObsoleteModelGen, {"Smoothbore"}), 1);
    EXPECT_EQ(Last(), Line({"=> IsObsoleteModelGen command, no faction selected"}));
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptNationConditionsTest, RulersPrisonersAndInflation) {
    // These fatal checks prove that the ruler files were read and that Avalon has a ruler list
    // before either is used.
    ASSERT_NE(Game->RulerDefs(), nullptr);
    ASSERT_EQ(Game->RulerDefs()->Count(), 4);
    ASSERT_NE(Avalon->Rulers, nullptr);
    // From here on ruler 3 holds position 2 and rulers 0 to 2 hold none for Avalon.
    Avalon->Rulers->AssignRuler(3, 2, false, false);
    const std::string presence = "searching for the presence of Ruler/Minister";
    // Position -1 stands for any position. Ruler 3 is found with -1 and with 2 but not with 0, and
    // the option reverses this. Ruler 2 is known to the definitions but not in office, so it is a
    // plain False and no error.
    const struct {
        TParams Params;
        bool Holds;
        std::string Searching;
    } rulers[] = {
        {{"3", "-1"}, true, presence},
        {{"3", "2"}, true, presence},
        {{"3", "0"}, false, presence},
        {{"3", "-1", "NOT"}, false, "searching for the absence of Ruler/Minister"},
        {{"3", "0", "not"}, true, "searching for the absence of Ruler/Minister"},
        {{"2", "-1"}, false, presence},
    };
    for (const auto& c : rulers) {
        EXPECT_EQ(Eval(&TScriptEngine::EvalRuler, c.Params), 0) << c.Params[0] << ";" << c.Params[1];
        EXPECT_EQ(Holds(), c.Holds) << c.Params[0] << ";" << c.Params[1];
        EXPECT_EQ(Last(), Line({"EvalRuler:", "Avalon", c.Searching, "Ruler" + c.Params[0], "Position (-1 = all):",
                                std::stoi(c.Params[1]), c.Holds ? "True" : "False"}));
    }
    // A UID missing from the definitions is an error and leaves the verdict alone, unlike a known
    // ruler who is not in office.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRuler, {"99", "0"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalRuler: Ruler UID was not found in Ruler DB. Ruler UID:", 99}));
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalRuler, {"3"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalRuler command, syntax is: EvalRuler = <RulerUID>  ;<Position> [;<NOT>]"}));

    Avalon->ChangePrisoners("BBB", 3);
    Avalon->ChangePrisoners("CCC", 4);
    // XXX adds up the prisoners of the factions: 3 from BBB and 4 from CCC make 7. A single tag
    // counts its own, so CCC has 4 and the strict comparison with 4 below fails.
    EXPECT_EQ(Eval(&TScriptEngine::EvalPrisoners, {"XXX", "=", "7"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalPrisoners:", "Avalon", "Tag (XXX means all):", "XXX", "Current Number", 7, "against",
                            7, " - Operator:", "=", "Result:", "True"}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalPrisoners, {"CCC", ">", "4"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalPrisoners, {"CCC", ">"}), 1);
    EXPECT_EQ(Last(), Line({"=> Evaluate Prisoners, syntax is: EvalPrisoners = FactionTag_or_XXX ; Operator (one of: "
                            "=, <, >, <=, >=, DICE) ; Value"}));

    Avalon->SetInflation(30);
    // The inflation appears as a number, while the limit is printed just as the script wrote it,
    // which is why it is expected as text.
    EXPECT_EQ(Eval(&TScriptEngine::EvalInflation, {">=", "-90"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalInflation:", "Avalon", "Test done:", 30, ">=", "-90", ":", "True"}));
    // 30 < 30 fails, so the limit itself is outside.
    EXPECT_EQ(Eval(&TScriptEngine::EvalInflation, {"<", "30"}), 0);
    EXPECT_FALSE(Holds());
}

TEST_F(ScriptNationConditionsTest, AHeldCapitalCountsIntoTheActiveRegistry) {
    StrucDefs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
    ClearLog(); // the short definition's own complaints
    // The capital counts as held when a city stands in the region, so the structure is placed
    // before the capital is entered and the base updates run.
    PlaceStructure(Avalon, Home, 0, 2);
    Avalon->Capitals.Add(Home, 100);
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    // Checks the setup: without a capital the engine can find, the lines below would fail for the
    // wrong reason.
    ASSERT_NE(Avalon->GetCapitalRgn(true, true), nullptr);
    Engine->ActiveRegistry = 5;
    // The engine adds to whatever the registry holds, so it starts at 0 to make the end value 1.
    Engine->Registries[5] = 0;
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {}), 0);
    EXPECT_TRUE(Holds());
    ASSERT_EQ(Engine->Report.size(), 2u);
    EXPECT_EQ(Engine->Report[0],
              Line({"EvalHasCapital", "Registry", 5, "used, adding", 1, "to it, for an end value of", 1}));
    EXPECT_EQ(Engine->Report[1], Line({"EvalHasCapital:", "Avalon", "Has her capital under control", "True"}));
    // Clears the 1 left by the line before, so the check after the failed test shows that a
    // failure adds nothing.
    Engine->Registries[5] = 0;
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {"NOT"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Engine->Registries[5], 0);
    EXPECT_EQ(Last(), Line({"EvalHasCapital:", "Avalon", "Has not her capital under control", "False"}));
    // Registry 0 means that none is active: the notice about adding disappears and register 0
    // itself stays unchanged although the test holds.
    Engine->ActiveRegistry = 0;
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {}), 0);
    EXPECT_EQ(Engine->Report.size(), 1u);
    EXPECT_EQ(Engine->Registries[0], 0);
    // Without a city the capital is not held.
    Engine->SelectedFaction = Borea;
    // Region 3 is named as Borea's capital, but no structure stands there. The entry alone is not
    // enough, and the negated line holds.
    Borea->Capitals.Add(3, 100);
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {"NOT"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {"NOT", "NOT"}), 1);
    EXPECT_EQ(Last(), Line({"=> EvalHasCapital command, syntax is: EvalHasCapital = [NOT]"}));
    // Without a faction only the notice.
    Engine->SelectedFaction = nullptr;
    // The notice speaks of an absolute test, but no result line follows and the verdict stays as
    // it was.
    EXPECT_EQ(Eval(&TScriptEngine::EvalHasCapital, {}), 0);
    EXPECT_EQ(Engine->Report, std::vector<std::string>{Line({"EvalHasCapital: No faction, this will be an absolute test"})});
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptNationConditionsTest, TheKindOfTheSelectedRegionsOwner) {
    Cadmea->SetKind(3);
    // The owner is set on the region's common record. The selected region still belongs to
    // Avalon's records, so the test shows that the owner's kind is asked for and not the selected
    // faction's.
    Game->RegionCmns()->Get(Home)->Owner = Cadmea;
    // Kind 4 is refused silently: it counts as an error but writes nothing, so the return value is
    // the only sign of it.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwnerKind, {"4"}), 1);
    EXPECT_TRUE(Engine->Report.empty());
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwnerKind, {"3"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), Line({"EvalRgnOwnerKind:", Home, "R2", "owned by a faction kind of value", 3, "True"}));
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwnerKind, {"3", "NOT"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), Line({"EvalRgnOwnerKind:", Home, "R2", "NOT owned by a faction kind of value", 3, "False"}));
    // The owner is of kind 3, so "not of kind 1" holds.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwnerKind, {"1", "NOT"}), 0);
    EXPECT_TRUE(Holds());
    // A region without owner is of no kind.
    Game->RegionCmns()->Get(Home)->Owner = nullptr;
    // Even kind 0 does not match a region without an owner, so 0 cannot be used to ask for
    // ownerless regions.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwnerKind, {"0"}), 0);
    EXPECT_FALSE(Holds());
    Engine->SetSelectedRegion(nullptr);
    // Three values are one too many and the region is missing; the faction is still selected, so
    // two errors and not three.
    EXPECT_EQ(Eval(&TScriptEngine::EvalRgnOwnerKind, {"0", "NOT", "X"}), 2);
    EXPECT_EQ(Engine->Report[0], Line({"=> EvalRgnOwnerKind command, syntax is: EvalRgnOwnerKind = <FactionKind> "
                                       "[;<NOT>]"}));
    EXPECT_EQ(Engine->Report[1], Line({"=> EvalRgnOwnerKind: No region selected"}));
}

// Every condition of this group acts as a line of an event's Conditions
// block through the dispatcher, and a failed one skips the actions.
TEST_F(ScriptNationConditionsTest, TheConditionsRunFromAScriptAndAFailedOneSkipsTheEvent) {
    Avalon->AlterRelationship(Borea, -50, false);
    Avalon->AddObsoleteModelGen("Smoothbore");
    // The shared opening of each script: it selects the faction, starts the event and opens its
    // conditions. The region is selected inside the block, since the ratio works around it.
    const std::vector<std::string> head = {"SelectFaction = AAA", StartLine("Weighing", 9), "Conditions",
                                           "SelectRegion = 2"};
    // Each case follows from the untouched game: no uses and no prisoners satisfy >= 0, no units
    // give a ratio of 0, and the default sphere of influence of -5 fails against 0. The
    // relationship and the obsolete model come from the two calls above.
    for (const auto& [condition, runs] :
         {std::pair<std::string, bool>{"EvalFacRelationships = BBB;<;0", true},
          {"EvalFacRelationships = BBB;>;0", false},
          {"IsObsoleteModelGen = Smoothbore;NOT", false},
          {"EvalRgnDecisionDef = 1;>=;0", true},
          {"EvalColStatus = 6;>=;-1", true},
          {"EvalSOI = 2;>=;0", false},
          {"CheckPowerRatio = LAND;1;0;>=;0", true},
          {"EvalPrisoners = XXX;>=;0", true},
          {"EvalInflation = >=;-90", true}}) {
        std::vector<std::string> lines = head;
        lines.insert(lines.end(), {condition, "Actions", "EndEvent"});
        // The run reports no errors even where the condition fails: a false condition is a normal
        // outcome and merely keeps the actions from running.
        EXPECT_EQ(Run(lines), 0) << condition;
        const std::vector<std::string> body = Body();
        // The dispatcher's log line marks the moment the actions start. Counting it shows that the
        // event fired once or not at all, and not merely that the condition was evaluated.
        EXPECT_EQ(std::count_if(body.begin(), body.end(),
                                [](const std::string& line) {
                                    return line.find("Entering triggered actions for event Weighing") !=
                                           std::string::npos;
                                }),
                  runs ? 1 : 0)
            << condition;
        // The same event name is used in each pass, so its state is renewed to keep one firing
        // from influencing the next.
        Game->NewEventStates();
    }
}

} // namespace
