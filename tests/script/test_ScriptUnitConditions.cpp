// The conditions on units, events and the selection, and the victory-point
// measures, on the script tests' small game: Borea (BBB, UID 5) and Avalon
// (AAA, UID 6) over the regions 0 to 7.
#include "script/ScriptRunTest.h"

#include "database/UModels.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using TParams = std::vector<std::string>;

// Calls the condition and measure commands with ready parameter lists through Eval, which returns
// the number of errors, then reads the outcome with Holds and the report with Last. Each Eval
// starts with a fresh report and a condition that holds, so a command that makes no test leaves
// Holds true and often an empty report. Many commands also read or move the engine's selection, so
// the order of calls within a test matters: one call's selection is the next one's input. The last
// test runs whole events instead, to show that measures are stored even when the event's
// conditions fail.
class ScriptUnitConditionsTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        Avalon = Game->Factions()->Get(1);
        // The default for every test here; a test that needs another faction, or none, changes it
        // itself.
        Engine->SelectedFaction = Avalon;
    }
    void TearDown() override {
        // A static setting that the player test switches, so it must be put back for later tests.
        USettings::AIActivated = SavedAI;
        ScriptRunTest::TearDown();
    }
    // Avalon's units in region 4: sub-types 0, 0 and 3, and a lone leader.
    TGroup* Garrison() {
        // Gives the train a sub-type of its own, so that filtering by 3 finds it and filtering by
        // 0 finds the two brigades.
        UModels::Models->Get(Wagons)->ModelSubType = 3;
        // The tests rely on this order: units 0 and 1 are the brigades, 2 the train and 3 the
        // leader.
        return StackOf(Avalon, 4, {Brigade, Brigade, Train, LoneGeneral});
    }
    void AreaOf(int32_t area, std::initializer_list<int32_t> regions) {
        for (int32_t r : regions) Areas.Get(area)->AddValue(r);
    }

    TFaction* Avalon = nullptr;
    bool SavedAI = USettings::AIActivated;
};

} // namespace

TEST_F(ScriptUnitConditionsTest, CountUnitsCountsBySubTypeWithoutLoneLeaders) {
    Garrison();
    // The parameters are the region or area, 0 for a region or 1 for an area, the faction's tag or
    // UID, the sub-type or -1 for all, the operator and the number. The garrison has four units
    // but gives 3, as the lone leader is left out; sub-type 0 gives 2 and sub-type 3 gives 1. An
    // unknown tag such as ZZZ is reported as faction 0.
    const struct {
        TParams Params;
        int32_t Errors;
        bool Holds;
        std::string Line;
    } cases[] = {
        {{"4", "0", "AAA", "-1", "=", "3"}, 0, true, "CountUnits evaluated: Checking 3 equal to 3 True"},
        {{"4", "0", "6", "-1", "<=", "2"}, 0, false, "CountUnits evaluated: Checking 3 at most equal to 2 False"},
        {{"4", "0", "AAA", "0", ">=", "3"}, 0, false, "CountUnits evaluated: Checking 2 at least equal to 3 False"},
        {{"4", "0", "AAA", "3", ">=", "1"}, 0, true, "CountUnits evaluated: Checking 1 at least equal to 1 True"},
        {{"4", "0", "AAA", "7", "=", "3"}, 1, true, "=> CountUnits command, SubType too high. 7"},
        {{"4", "0", "ZZZ", "-1", "=", "3"}, 1, true, "=> CountUnits command, the Faction 0 is unknown."},
        {{"4", "0", "99", "-1", "=", "3"}, 1, true, "=> CountUnits command, the Faction 99 is unknown."},
        {{"4", "1", "AAA", "-1", "=", "0"}, 1, true, "=> CountUnits command, the Area 4 is unknown."},
        {{"40", "0", "AAA", "-1", "=", "0"}, 1, true, "=> CountUnits command, the Region 40 is unknown."},
        // "<" is none of its operators: no test, no line.
        {{"4", "0", "AAA", "-1", "<", "0"}, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Params[2] + " " + c.Params[3] + " " + c.Params[4]);
        EXPECT_EQ(Eval(&TScriptEngine::CountUnits, c.Params), c.Errors);
        // The rows with an error expect true, because the command stops before its test and the
        // condition stays as it was.
        EXPECT_EQ(Holds(), c.Holds);
        EXPECT_EQ(Last(), c.Line.empty() ? "" : "Line 0:  " + c.Line);
    }
    EXPECT_EQ(Borea->GetRegions().Find(40), nullptr);
    // A count error does not stop the reading: a short line ends the run.
    EXPECT_EQ(Eval(&TScriptEngine::CountUnits, {"4", "0", "AAA", "-1", "=", "3", "x"}), 1);
    EXPECT_THROW(Eval(&TScriptEngine::CountUnits, {"4", "0", "AAA"}), EScriptError);

    // DICE holds while the count stays below the roll of 1..10.
    std::set<bool> outcomes;
    // Tries seeds until both outcomes have been seen, so the test does not depend on what one
    // particular seed rolls.
    for (uint32_t seed = 1; seed < 60 && outcomes.size() < 2; ++seed) {
        UGlobProc::RandSeed(seed);
        Eval(&TScriptEngine::CountUnits, {"4", "0", "AAA", "-1", "DICE", "10"});
        const std::string prefix = "Line 0:  CountUnits evaluated: Checking 3 vs Dice Roll of  ";
        ASSERT_EQ(Last().rfind(prefix, 0), 0u) << Last();
        // The roll is read back from the report, and the outcome is checked against it: a count of
        // 3 fails on a roll of 3 and holds on a roll of 4.
        const int32_t roll = std::stoi(Last().substr(prefix.size()));
        EXPECT_EQ(Holds(), 3 < roll) << roll;
        outcomes.insert(Holds());
    }
    // Fails if all the seeds gave the same outcome, in which case one branch was never checked.
    EXPECT_EQ(outcomes.size(), 2u);

    // The area form sums the records there are and makes none.
    AreaOf(2, {3, 4, 5});
    EXPECT_EQ(Eval(&TScriptEngine::CountUnits, {"2", "1", "AAA", "-1", "=", "3"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Avalon->GetRegions().Find(3), nullptr);
    EXPECT_EQ(Avalon->GetRegions().Find(5), nullptr);
}

TEST_F(ScriptUnitConditionsTest, CountUnitDefCountsMergedEntriesOfTheType) {
    TGroup* group = StackOf(Avalon, 4, {Train, Brigade});
    // Entries end with an ampersand and the second field is the unit type. Type 2 gives 3: the
    // train itself and its two merged entries of that type. Type 1 gives 1, the brigade, as the
    // type 1 entry in the train's history adds nothing.
    group->GetUnit(0)->MergeHistory = "Old Train|2|NULL|1&Older Train|2|NULL|2&A Brigade|1|NULL|3&";
    // REG counts in the selected region, so one must be set before the call.
    Engine->SetSelectedRegion(Avalon->GetRegions().Find(4));
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"REG", "2", "=", "3"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  CountUnitDef evaluated: Checking 3 equal to 3 True");
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"MAP", "1", ">", "1"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), "Line 0:  CountUnitDef evaluated: Checking 1 greater than 1 False");
    // A number in place of REG or MAP is an area; this one holds just region 4, so the count is 3
    // once more.
    AreaOf(3, {4});
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"3", "2", "<", "4"}), 0);
    EXPECT_TRUE(Holds());
    // Errors: each counted, no test.
    Engine->SetSelectedRegion(nullptr);
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"REG", "2", "=", "0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CountUnitDef command, no region selected.");
    EXPECT_TRUE(Holds());
    // The alias is case-sensitive: map is refused where MAP is taken.
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"map", "2", "=", "0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CountUnitDef command, unknown Area Alias  map");
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"MAP", "$unit", "=", "0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CountUnitDef command, unknown UnitDef Alias  $unit");
    // Cleared last, as the counts above are made for the selected faction.
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::CountUnitDef, {"MAP", "2", "=", "0"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CountUnitDef command, no faction selected.");
    EXPECT_TRUE(Holds());
}

TEST_F(ScriptUnitConditionsTest, EvalUnqUnitFindsAUnitOrAnElementByNameAndFixation) {
    TGroup* group = StackOf(Avalon, 4, {Brigade});
    TUnit* rangers = group->GetUnit(0);
    // The blanks around the name do not keep it from matching Rangers.
    rangers->InternalName = " Rangers ";
    rangers->Fixed = 3;
    // Another faction is selected on purpose: the search goes beyond it and moves the selection to
    // the unit's owner.
    Engine->SelectedFaction = Borea;
    // FIXED accepts the counter 3, while the number 999 further down asks for that very value and
    // rejects the unit.
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Rangers", "FIXED"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Engine->Report, TParams{"Line 0:  Unique unit: Rangers found"});
    EXPECT_EQ(Engine->SelectedUnit, rangers);
    EXPECT_EQ(Engine->SelectedSubUnit, rangers->GetSubUnit(0));
    EXPECT_EQ(Engine->SelectedGroup, group);
    EXPECT_EQ(Engine->SelectedFaction, Avalon);
    EXPECT_EQ(Engine->SelectedRegion, Avalon->GetRegions().Find(4));
    // The single region is set but the list of regions stays empty, unlike after PickUnit, which
    // fills both.
    EXPECT_EQ(Engine->SelectedRegions.Count(), 0);
    // Another fixed counter: seen, passed over, not found.
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Rangers", "999"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Engine->Report, (TParams{"Line 0:  Unique unit: Rangers found", "Line 0:  ... but Fixtype differs",
                                       "Line 0:  Unique unit: Rangers NOT found / FixType differs"}));
    // NOT fails when found, and still selects.
    Engine->SelectedUnit = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Rangers", "NOT"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Engine->SelectedUnit, rangers);
    // A name holding NOT does not reverse the test.
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Knot Rangers"}), 0);
    EXPECT_FALSE(Holds());
    // No unit has this name, so the reversed test holds.
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Knot Rangers", "3", "NOT"}), 0);
    EXPECT_TRUE(Holds());
    // An element of the name, found in the second pass.
    rangers->InternalName.clear();
    // The element belongs to Borea while Avalon is still selected from the last find, so the
    // faction check shows the selection moving.
    TGroup* other = StackOf(Borea, 2, {Train});
    TSubUnit* element = other->GetUnit(0)->GetSubUnit(0);
    element->Name = "Rangers";
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Rangers"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Last(), "Line 0:  Select Unique unit: found as an unit which have a sub unit of name Rangers");
    EXPECT_EQ(Engine->SelectedSubUnit, element);
    EXPECT_EQ(Engine->SelectedUnit, other->GetUnit(0));
    EXPECT_EQ(Engine->SelectedFaction, Borea);
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(2));
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnqUnit, {"Rangers", "1", "NOT", "x"}), 1);
    EXPECT_EQ(Engine->Report.front(), "Line 0:  => Evaluate Unique Unit command, need to have 1 to 3 parameters: "
                                      "EvalUnqUnit = <UnitUniqueName> [;FixationType][;NOT]");
}

TEST_F(ScriptUnitConditionsTest, PickUnitDrawsAnUnblockedRegionOfTheAreaAndTheSelectionTellsIt) {
    TGroup* group = Garrison();
    AreaOf(2, {3, 4, 5});
    UGlobProc::RandSeed(7);
    EXPECT_EQ(Eval(&TScriptEngine::PickUnit, {"2", "1", "3"}), 0);
    // Sub-type 3 fits the train alone, so the expected unit is known although the command draws at
    // random.
    EXPECT_EQ(Engine->SelectedUnit, group->GetUnit(2));
    EXPECT_EQ(Engine->SelectedGroup, group);
    EXPECT_EQ(Engine->SelectedRegion, Avalon->GetRegions().Find(4));
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "4|");
    EXPECT_EQ(Last(), "Line 0:  PickUnit command (Area), picked this unit " + group->GetUnit(2)->GetName() +
                          " in group " + group->GetName() + " in region 4 R4");
    // The region form; a lone leader is never picked.
    EXPECT_EQ(Eval(&TScriptEngine::PickUnit, {"4", "0", "-1"}), 0);
    // With sub-type -1 a brigade or the train may come up, so the check just rules out the leader.
    EXPECT_NE(Engine->SelectedUnit, group->GetUnit(3));
    EXPECT_EQ(Engine->Report.size(), 1u);

    // Every region blocked: nothing picked, the faction kept.
    Engine->SelectedSubUnit = group->GetUnit(0)->GetSubUnit(0);
    for (int32_t r : {3, 4, 5}) Game->RegionCmns()->Get(r)->BlockState = 1;
    EXPECT_EQ(Eval(&TScriptEngine::PickUnit, {"2", "1", "-1"}), 0);
    EXPECT_EQ(Last(), "Line 0:  PickUnit command, failed to Pick a unit with these parameters (Blocked regions "
                      "discarded) 2 1 -1 Group, Unit, Region selectors set to nil now.");
    EXPECT_EQ(Engine->SelectedUnit, nullptr);
    EXPECT_EQ(Engine->SelectedGroup, nullptr);
    EXPECT_EQ(Engine->SelectedRegion, nullptr);
    EXPECT_EQ(Engine->SelectedFaction, Avalon);
    EXPECT_NE(Engine->SelectedSubUnit, nullptr);
    // The selection conditions now read what the failed pick left: no unit and no group, but an
    // element and a faction.
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnitSel, {}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), "Line 0:  Evaluate Unit Selected : False");
    EXPECT_EQ(Eval(&TScriptEngine::EvalUnitSel, {"NOT"}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalGroupSel, {}), 0);
    EXPECT_EQ(Last(), "Line 0:  Evaluate Froup Selected : False");
    EXPECT_EQ(Eval(&TScriptEngine::EvalSubUnitSel, {}), 0);
    EXPECT_TRUE(Holds());
    EXPECT_EQ(Eval(&TScriptEngine::EvalFactionSel, {"NOT"}), 0);
    EXPECT_FALSE(Holds());

    // Errors: nothing picked and the selection stays.
    const struct {
        TParams Params;
        std::string Line;
    } errors[] = {{{"9", "1", "-1"}, "=> PickUnit command, the Area 9 is unknown."},
                  {{"40", "0", "-1"}, "=> PickUnit command, the Region 40 is unknown."},
                  {{"4", "0", "7"}, "=> PickUnit command, SubType too high. 7"}};
    // The failed pick cleared the group, so it is set again to show that a parameter error, unlike
    // a failed pick, leaves the selection alone.
    Engine->SelectedGroup = group;
    for (const auto& e : errors) {
        EXPECT_EQ(Eval(&TScriptEngine::PickUnit, e.Params), 1);
        EXPECT_EQ(Last(), "Line 0:  " + e.Line);
        EXPECT_EQ(Engine->SelectedGroup, group);
    }
    // Asking for an unknown region must not create a record for it.
    EXPECT_EQ(Avalon->GetRegions().Find(40), nullptr);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::PickUnit, {"4", "0", "-1"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => PickUnit command, no faction selected");
}

TEST_F(ScriptUnitConditionsTest, PlayerConditionsReadTheAILevelAndTheSetting) {
    Avalon->AILevel = 0;
    Borea->AILevel = 3;
    for (const bool on : {true, false}) {
        USettings::AIActivated = on;
        for (TFaction* faction : {Avalon, Borea}) {
            Engine->SelectedFaction = faction;
            EXPECT_EQ(Eval(&TScriptEngine::CheckAILevel, {"0"}), 0);
            // Both levels, 0 and 3, are at least 0, so the setting alone decides: with it off the
            // condition fails for either faction.
            EXPECT_EQ(Holds(), on) << faction->GetName();
        }
    }
    // The loop ends with the setting off and Borea selected, hence False although 3 is at least 0.
    EXPECT_EQ(Last(), "Line 0:  CheckAILevel: Checking AI Level of faction  Borea at least equal to 0 False");
    USettings::AIActivated = true;
    // Borea is still selected and its level 3 is below 4.
    EXPECT_EQ(Eval(&TScriptEngine::CheckAILevel, {"4"}), 0);
    EXPECT_FALSE(Holds());
    for (const char* level : {"x", "-1"}) {
        EXPECT_EQ(Eval(&TScriptEngine::CheckAILevel, {level}), 1);
        EXPECT_EQ(Last(), std::string("Line 0:  => CheckAILevel: Param0 is not a known AILevel (check if the alias is "
                                      "valid): ") + level);
        // The call before the loop left the condition false, so true here shows that a refused
        // level makes no test.
        EXPECT_TRUE(Holds());
    }
    // Level 0 counts as a human player and level 3 does not; NOT reverses either answer.
    const struct {
        TFaction* Faction;
        TParams Params;
        bool Holds;
    } players[] = {{Avalon, {}, true}, {Borea, {}, false}, {Avalon, {"NOT"}, false}, {Borea, {"NOT"}, true}};
    for (const auto& p : players) {
        Engine->SelectedFaction = p.Faction;
        EXPECT_EQ(Eval(&TScriptEngine::CheckIsPlayer, p.Params), 0);
        EXPECT_EQ(Holds(), p.Holds) << p.Faction->GetName() << p.Params.size();
    }
    // The reported result is the one after the reversal: Borea is no player, so NOT gives True.
    EXPECT_EQ(Last(), "Line 0:  CheckIsPlayer: Checking if faction is under human player control 5 Borea True");
    EXPECT_EQ(Eval(&TScriptEngine::CheckIsPlayer, {"NOT", "x"}), 1);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Eval(&TScriptEngine::CheckIsPlayer, {}), 1);
    EXPECT_EQ(Last(), "Line 0:  => CheckIsPlayer: No faction selected");
}

TEST_F(ScriptUnitConditionsTest, EvalEventComparesTheOccurrencesOfAnEventMet) {
    // Each run lets the event occur once, which makes the count 2 for the table below.
    for (int run = 0; run < 2; ++run) ASSERT_EQ(Run({StartLine("Fair Days", 5), "Actions", "EndEvent"}), 0);
    ASSERT_EQ(State("Fair Days")->Occurences, 2);
    // The count is compared with 2 itself, where the strict operators fail and the others hold.
    // Blanks around an operator are ignored, while => is no operator, so there is no test and no
    // report line.
    const struct {
        const char* Op;
        bool Holds;
        std::string Line;
    } cases[] = {{"<", false, "Checking Fair Days 2 strictly inferior to 2 False"},
                 {"<=", true, "Checking Fair Days 2 at most equal to 2 True"},
                 {" = ", true, "Checking Fair Days 2 equal to 2 True"},
                 {">", false, "Checking Fair Days 2 strictly superior to 2 False"},
                 {"=>", true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Op);
        // The event is found despite the lower case and the trailing blank, and the report gives
        // its proper name.
        EXPECT_EQ(Eval(&TScriptEngine::EvalEvent, {"fair days ", c.Op, "2"}), 0);
        EXPECT_EQ(Holds(), c.Holds);
        EXPECT_EQ(Last(), c.Line.empty() ? "" : "Line 0:  EvalEvent evaluated: " + c.Line);
    }
    // An event not met yet makes the condition false even for "= 0"; it is not taken as zero
    // occurrences.
    EXPECT_EQ(Eval(&TScriptEngine::EvalEvent, {"Nowhere", "=", "0"}), 0);
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Last(), "Line 0:  EvalEvent evaluated: Nowhere is unknown (or not referenced yet), Conditions set to "
                      "False");
    EXPECT_EQ(Eval(&TScriptEngine::EvalEvent, {"Fair Days", ">=", "1", "x"}), 1);
    EXPECT_TRUE(Holds());
    EXPECT_THROW(Eval(&TScriptEngine::EvalEvent, {"Fair Days", ">="}), EScriptError);
}

TEST_F(ScriptUnitConditionsTest, VictoryPointMeasuresStoreTheirCountsAlsoInAFailedEvent) {
    TRegionCmns& commons = *Game->RegionCmns();
    const struct {
        int32_t Region, VP;
        TFaction* Owner;
    } regions[] = {{1, 3, Avalon}, {2, 2, Avalon}, {3, 4, Borea}};
    // Avalon gets regions 1 and 2, worth 3 + 2 = 5 points, and Borea region 3.
    for (const auto& r : regions) {
        commons.Get(r.Region)->VP = r.VP;
        r.Owner->GetRegions().Fetch(r.Region, true)->SetControl(100);
    }
    // Run after points and control are set, and the next line checks that the controllers now
    // follow from them.
    ASSERT_TRUE(commons.BaseUpdates());
    ASSERT_EQ(commons.GetController(3), Borea);
    // Area 0 is wholly Avalon's and area 2 is Borea's. Area 3 holds region 5, where no control is
    // set here, and the counts below show that it is included: 0;2 gives 1 and 0;2;3 gives 2.
    AreaOf(0, {1, 2});
    AreaOf(2, {3});
    AreaOf(3, {5});
    // A sum Avalon does not have, so the event fails and an ordinary action in it would not show
    // that the measures are stored anyway.
    const std::string conditionsFail = "EvalMoney = >=;999999";
    const struct {
        std::string Line;
        int32_t Errors;
        int32_t Stored;
    } cases[] = {{"CountCtrlAreas = esvIntVar3;0;2", 0, 1},
                 {"CountCtrlAreas = esvIntVar3;0;2;3", 0, 2},
                 {"CountCtrlAreas = esvIntVar3;0;999;3", 1, 2},
                 {"CountCtrlAreas = esvIntVar100;0", 1, -5},
                 {"CountVP = esvIntVar3", 0, 5},
                 {"CountVP = esvIntVar3;esvIntVar4", 1, -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        // No count can be negative, so -5 afterwards means that nothing was stored. An unknown
        // area is counted as an error but the other areas still are stored, whereas an unknown
        // variable or a wrong number of parameters stores nothing.
        Engine->SetExposedVar("esvIntVar3", -5);
        Avalon->CalcBaseVP();
        EXPECT_EQ(Run({"SelectFaction = AAA", StartLine("Tally", 99), "Conditions", conditionsFail, "Actions", c.Line,
                       "EndEvent"}),
                  c.Errors);
        EXPECT_EQ(Engine->GetExposedVar("esvIntVar3"), c.Stored);
    }
    // The measures are now called directly and not through Eval, so the line number and the report
    // left by the last run must be reset by hand.
    Engine->LineIndex = 0;
    Engine->Report.clear();
    EXPECT_EQ(Engine->CountVP({"esvIntVar4"}), 0);
    EXPECT_EQ(Last(), "Line 0:  Count VP: Avalon possess:  5  VP(s), value stored in esvIntVar4");
    Engine->Report.clear();
    // The unknown area is reported first, then the count of the remaining one, so a single call
    // gives both an error and a result.
    EXPECT_EQ(Engine->CountCtrlAreas({"esvIntVar3", "0", "999"}), 1);
    EXPECT_EQ(Engine->Report, (TParams{"Line 0:  => Count Controlled Areas: Area not found 999",
                                       "Line 0:  Count Controlled Areas: Avalon controls entirely 1 area(s), value "
                                       "stored in esvIntVar3"}));
    // The unknown areas and variable used above must be turned down before any list is read with
    // them, which would show in the log.
    for (const std::string& line : Log()) EXPECT_EQ(line.find("Out of bounds"), std::string::npos) << line;
}
