// The script actions on factions, stacks, units and elements and the faction
// modifier keywords, on the bundled 1850 scenario: Aster (AAA) is the
// selected faction unless a case says otherwise.
#include "turn/BundledScenarioTest.h"

#include "core/UGlobVar.h"
#include "database/UFactionDef.h"
#include "database/UFactionMod.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "script/ScriptLines.h"
#include "script/UScriptEngine.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives the script engine's force actions in two ways: by calling an action method with its
// argument list, and by letting the engine parse a small event text built in RunEvent. The fixture
// loads one game, and the actions take their targets from the engine's selections (faction, stack,
// unit, element or element list), which the tests set by hand before a call. The checks cover the
// return value, the lines in Engine->Report and the changed game state. In these cases a warning
// leaves the return value at 0, while a line marked with => comes with a nonzero one. State
// carries over between the steps of a test, so their order matters.
class ScriptForceActionsTest : public BundledScenarioTest {
protected:
    // The base set-up runs first because Load and Dir come from the base class. Engine and the two
    // factions are pointers obtained from the loaded game, not owned here. The log is cleared
    // last, so that messages from loading do not count in a test's log checks.
    void SetUp() override {
        BundledScenarioTest::SetUp();
        Game = &Load("1850");
        UGlobVar::ScriptReportFile = Dir.File("Scripts") + "/ScriptReport";
        Engine = Game->ScriptEngine();
        Aster = Game->GetFactionByTag("AAA");
        Borovia = Game->GetFactionByTag("BBB");
        Engine->SelectedFaction = Aster;
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        ClearLog();
    }
    // These settings are statics shared by the tests of one process, so a value left behind would
    // change the rules for a later test. Log slot 1 is emptied, not restored to an earlier name.
    void TearDown() override {
        UGlobVar::ScriptReportFile = Saved.Report;
        UProfiler::LogFileNames[1].clear();
        USettings::rulCombi = Saved.Combi;
        USettings::rulCohesion = Saved.Cohesion;
        BundledScenarioTest::TearDown();
    }
    // The empty case needs its own branch, since back() on an empty vector is undefined.
    std::string Last() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    // The report lines holding the text.
    std::vector<std::string> With(const std::string& text) const {
        return ScriptLineRun::LinesWith(*Engine, text);
    }
    // Runs the lines as the conditions (or the actions) of one event.
    int32_t RunEvent(const std::vector<std::string>& lines, bool asConditions) {
        // The first line is built from the selected faction's tag, so a faction must be selected
        // before the call. The given lines go under the chosen heading, and SetCombiUnits closes
        // the event as a marker action: its report line tells ActionsRan whether the conditions
        // let the actions through. The result is Parse's own, 0 for a script without errors, even
        // when a condition did not hold.
        Engine->ScriptLines = {"SelectFaction = " + Engine->SelectedFaction->GetFactionTag(),
                               "StartEvent = Test Event|999|0|NULL|NULL|NULL|NULL",
                               asConditions ? "Conditions" : "Actions"};
        Engine->ScriptLines.insert(Engine->ScriptLines.end(), lines.begin(), lines.end());
        Engine->ScriptLines.insert(Engine->ScriptLines.end(), {"Actions", "SetCombiUnits = 1|1|1", "EndEvent"});
        return Engine->Parse(UGlobVar::ScriptReportFile);
    }
    // Reads the report of the latest run. Tests call it after several runs in a row and expect
    // false after an earlier true, so they rely on the report not piling up over runs.
    bool ActionsRan() const { return !With("Combined Units Max number").empty(); }
    // Aster's first stack holding a leader and at least two line elements
    // (of 6 hits or more).
    TGroup* LedStack(TSubUnit*& leader, std::vector<TSubUnit*>& troops) const {
        // Both out parameters are reset for each stack, so on success they describe the returned
        // stack alone. When no stack fits, the result is null and they hold what was found in the
        // last stack, so callers should test the result first.
        for (int32_t g = 0; g < Aster->Count(); ++g) {
            TGroup* group = Aster->GetGroup(g);
            leader = nullptr;
            troops.clear();
            for (int32_t u = 0; u < group->Count(); ++u)
                for (int32_t e = 0; e < group->Get(u)->Count(); ++e) {
                    TSubUnit* element = group->Get(u)->Get(e);
                    // Only the first leader is kept. A second one matches neither branch, because
                    // the else branch asks for a non-leader, and so it never lands among the
                    // troops.
                    if (element->IsLeader() && !leader) leader = element;
                    else if (!element->IsLeader() && element->MaxHits() >= 6) troops.push_back(element);
                }
            if (leader && troops.size() >= 2) return group;
        }
        return nullptr;
    }
    // The lines as one text.
    static std::string Text(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }
    int32_t AsterElements() const {
        int32_t n = 0;
        for (int32_t g = 0; g < Aster->Count(); ++g)
            for (int32_t u = 0; u < Aster->GetGroup(g)->Count(); ++u) n += Aster->GetGroup(g)->Get(u)->Count();
        return n;
    }
    // Rounds to the nearest whole number, with halves going to the even neighbour in the default
    // rounding mode: 50 % of 5 is 2.5 and gives 2, 50 % of 7 is 3.5 and gives 4. A plain cast
    // would cut off the fraction and give 3 for the second.
    static int32_t Percent(int32_t max, int32_t p) { return int32_t(std::nearbyint(double(p) * max / 100.0)); }

    TGameSim* Game = nullptr;
    TScriptEngine* Engine = nullptr;
    TFaction* Aster = nullptr;
    TFaction* Borovia = nullptr;

private:
    // The initialisers run when the fixture is constructed, before SetUp redirects the report file
    // or a test switches a rule, so they catch the values to restore.
    struct {
        std::string Report = UGlobVar::ScriptReportFile;
        bool Combi = USettings::rulCombi, Cohesion = USettings::rulCohesion;
    } Saved;
};

} // namespace

TEST_F(ScriptForceActionsTest, RelationshipsAreSetAndChangedByTagByAllAndTowardARegionsOwner) {
    const std::string aster = Aster->GetName();
    // Arguments are read as pairs of tag and value. The unknown XYZ costs a warning but not the
    // pair before it: BBB is already set to 30 and the call still returns 0. The closing report
    // line shows -999 as the relationship with the unknown faction.
    EXPECT_EQ(Engine->SetFacRelationships({"BBB", "30", "XYZ", "10"}), 0);
    EXPECT_EQ(Aster->GetRelationship(Borovia, false), 30);
    EXPECT_EQ(With("[Warning]"),
              std::vector<std::string>{"Line 0:  [Warning] Set Faction Relationships: " + aster +
                                       " XYZ unknown target faction"});
    EXPECT_EQ(Last(), "Line 0:  Set Faction Relationships: " + aster + " XYZ -999");
    // The unknown tag is the script's fault, never a critical line.
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // A tag without its value is an error, unlike an unknown tag.
    EXPECT_EQ(Engine->SetFacRelationships({"BBB"}), 1);
    // The change is added and then capped: 30 + 95 would be 125, and 100 is stored.
    EXPECT_EQ(Engine->ChgFacRelationships({"BBB", "95"}), 0);
    EXPECT_EQ(Aster->GetRelationship(Borovia, false), 100);
    EXPECT_EQ(Last(), "Line 0:  Change Faction Relationships: " + aster + " <> " + Borovia->GetName() + " 100");

    // Under relationship diplomacy an ally stands at 25 or more: NOTALLY
    // spares it.
    USettings::rulDiplomacyMode = 1;
    TFaction* ccc = Game->GetFactionByTag("CCC");
    Aster->AlterRelationship(ccc, 30, false);
    // Borovia stood at 100 before this line, and -10 is expected after a change of -10, so
    // AlterRelationship stores the given value here and does not add it.
    Aster->AlterRelationship(Borovia, 0, false);
    EXPECT_EQ(Engine->ChgFacRelationships({"ALL", "-10", "NOTALLY"}), 0);
    EXPECT_EQ(Aster->GetRelationship(ccc, false), 30);
    EXPECT_EQ(Aster->GetRelationship(Borovia, false), -10);
    // NOTALLY also works with a single tag. Borovia at -10 is no ally, so the change goes through
    // and gives -15.
    EXPECT_EQ(Engine->ChgFacRelationships({"BBB", "-5", "NOTALLY"}), 0);
    EXPECT_EQ(Aster->GetRelationship(Borovia, false), -15);

    // The owner of the selected region: without a region an error; a region
    // without owner changes nothing.
    Engine->SetSelectedRegion(nullptr);
    EXPECT_EQ(Engine->ChgFacRelationships({"RGNOWNER", "5"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => ChgFacRelationships: No region selected and asked to check for an owner");
    int32_t unowned = -1;
    // The loop ends at the first region without an owner, as unowned then is no longer negative.
    // The assertion after it stops the test if the scenario has no such region.
    for (int32_t r = 0; r < Game->RegionCmns()->Count() && unowned < 0; ++r)
        if (!Game->RegionCmns()->Get(r)->Owner) unowned = r;
    ASSERT_GE(unowned, 0);
    Engine->SetSelectedRegion(Aster->GetRegions().Fetch(unowned, true));
    // The size of the report is kept to show that the unowned region adds no line at all, not even
    // a warning.
    const size_t lines = Engine->Report.size();
    EXPECT_EQ(Engine->ChgFacRelationships({"RGNOWNER", "5"}), 0);
    EXPECT_EQ(Engine->Report.size(), lines);
    EXPECT_EQ(Engine->ChgFacRelationships({}), 1);
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Engine->ChgFacRelationships({"BBB", "1"}), 1);
}

TEST_F(ScriptForceActionsTest, EntrenchmentForeignEntryAndTheLimitsOfCombinedUnitsAndCommands) {
    // With no faction selected this action applies to every faction in the game. SetCombiUnits and
    // SetFormedCmdMax at the end of the test treat the same state as an error.
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Engine->SetFacMaxEntrench({"3"}), 0);
    for (int32_t i = 0; i < Game->Factions()->Count(); ++i) EXPECT_EQ(Game->Factions()->Get(i)->BaseMaxEntrench, 3);
    EXPECT_EQ(Last(), "Line 0:  SetFacMaxEntrench: All factions Max Level of entrenchments is: 3");
    // A modifier group raising modifier 14 by one adds to the base.
    auto group = std::make_unique<TFactionMod>();
    group->Name = "Deep Trenches";
    group->Modifiers.Add(14, 1);
    // The number of groups before the addition serves as the new UID, which makes it equal to the
    // group's position in the list. It is kept in its own variable because group is null once it
    // has been moved into the list.
    const int32_t uid = Game->FactionMods()->Count();
    group->UID = uid;
    Game->FactionMods()->Add(std::move(group));
    Aster->FM_AddModifierGroup(uid, true);
    Engine->SelectedFaction = Aster;
    // The reported level is the base of 3 plus 1 from the modifier group, so 4, although the
    // argument is again 3.
    EXPECT_EQ(Engine->SetFacMaxEntrench({"3"}), 0);
    EXPECT_EQ(Last(), "Line 0:  SetFacMaxEntrench: " + Aster->GetName() + " Max Level of entrenchments is: 4");
    EXPECT_EQ(Engine->SetFacMaxEntrench({"3", "4"}), 1);

    // Foreign entry: a faction of kind 2 lowers the points of its strongest
    // enemy (of kind 1); kind 0 may not change any.
    USettings::rulDiplomacyMode = 1;
    TFaction* enemy = Aster->FindStrongestEnemy(-1);
    ASSERT_NE(enemy, nullptr);
    // The kinds are set on the faction definitions, as the scenario's own values need not fit the
    // case. Aster's argument of 5 is taken from the enemy's points: 20 - 5 = 15.
    Aster->GetFactionDef()->ForeignEntryKind = 2;
    enemy->GetFactionDef()->ForeignEntryKind = 1;
    enemy->SetFE(20);
    ASSERT_EQ(enemy->GetFE(), 20);
    EXPECT_EQ(Engine->ChangeForeignEntry({"5"}), 0);
    EXPECT_EQ(enemy->GetFE(), 15);
    EXPECT_EQ(Last(), "Line 0:  Foreign Entry for  " + enemy->GetName() + "  =  15");
    // An enemy that may not be changed gives a warning and returns 0. When the selected faction
    // itself is of kind 0, further down, the same call is an error and returns 1. The enemy must
    // still stand at 15 after both.
    enemy->GetFactionDef()->ForeignEntryKind = 0;
    EXPECT_EQ(Engine->ChangeForeignEntry({"5"}), 0);
    EXPECT_EQ(Last(), "Line 0:  [WARNING] ChangeForeignEntry: The faction don't have an enemy with allowed Foreign "
                      "Entry, ignored.");
    Aster->GetFactionDef()->ForeignEntryKind = 0;
    EXPECT_EQ(Engine->ChangeForeignEntry({"5"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => ChangeForeignEntry: You can only change the Foreign Entry of a faction using "
                      "Foreign Entry.");
    EXPECT_EQ(enemy->GetFE(), 15);

    USettings::rulCombi = true;
    EXPECT_EQ(Engine->SetCombiUnits({"2", "1", "0"}), 0);
    // The three arguments are stored as one text joined by bars, and GetCombiUnitsAllowed(1) reads
    // its first field, here 2. The command capacity is kept in the same way with two fields, the
    // corps stacks first.
    EXPECT_EQ(Aster->CombiAllowance, "2|1|0");
    EXPECT_EQ(Aster->GetCombiUnitsAllowed(1), 2);
    EXPECT_EQ(Engine->SetFormedCmdMax({"4", "2"}), 0);
    EXPECT_EQ(Aster->CommandCapacity, "4|2");
    EXPECT_EQ(Aster->GetCommandCapacity(true), 4);
    EXPECT_EQ(Last(), "Line 0:  SetFormedCmdMax for faction " + Aster->GetName() + "  set to  4|2");
    // A wrong number of arguments is refused before anything is stored, so the earlier "4|2"
    // stays, as does "2|1|0" for SetCombiUnits below.
    EXPECT_EQ(Engine->SetFormedCmdMax({"4"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => SetFormedCmdMax: Syntax is SetFormedCmdMax = NbCorpsStacks|NbArmiesStacks");
    EXPECT_EQ(Aster->CommandCapacity, "4|2");
    EXPECT_EQ(Engine->SetCombiUnits({"2"}), 1);
    EXPECT_EQ(Aster->CombiAllowance, "2|1|0");
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Engine->SetCombiUnits({"2", "1", "0"}), 1);
    EXPECT_EQ(Engine->SetFormedCmdMax({"4", "2"}), 1);
}

TEST_F(ScriptForceActionsTest, HarbourModifiersGoPairByPairAndCapitalsChangeOnlyWhenEveryRegionIsValid) {
    // The pair 12 and 10 is stored before the second pair is looked at, so it remains although the
    // call ends with an error on region 99999. This action writes to HarborClosures, while
    // AddHarborNoBlock writes to HarborBlockades.
    EXPECT_EQ(Engine->AddHarborBlockaded({"12", "10", "99999", "5"}), 1);
    EXPECT_EQ(Aster->HarborClosures.Serialize(), "12|10|");
    EXPECT_EQ(Last(), "Line 0:  => AddHarborBlockaded: The Region UID is not valid.");
    Aster->HarborBlockades.Add(12, 7);
    // A modifier of 0 removes the region's entry instead of storing a zero, which is why an entry
    // of 7 is put there first.
    EXPECT_EQ(Engine->AddHarborNoBlock({"12", "0"}), 0);
    EXPECT_FALSE(Aster->HarborBlockades.HasKey(12));
    EXPECT_NE(Last().find("Blockade modifier set to: 0"), std::string::npos) << Last();
    EXPECT_EQ(Engine->AddHarborNoBlock({"12"}), 1);
    // Without a faction this action only warns and returns 0, so a script line of this kind does
    // not raise the error count.
    Engine->SelectedFaction = nullptr;
    EXPECT_EQ(Engine->AddHarborNoBlock({"12", "4"}), 0);
    EXPECT_EQ(Last(), "Line 0:  [Warning] AddHarborNoBlock: No faction selected");

    Engine->SelectedFaction = Aster;
    // The limit of one capital is what the next check depends on. Two valid pairs are given and
    // both are reported, but only the later one, region 40 with 50, is kept.
    ASSERT_EQ(Aster->GetMaxCapitalNb(), 1);
    EXPECT_EQ(Engine->SetCapitals({"12", "100", "40", "50"}), 0);
    EXPECT_EQ(Aster->Capitals.Serialize(), "40|50|");
    EXPECT_EQ(With("is a capital region with coefficient set to:").size(), 2u);
    // A region off the map leaves the capitals as they were.
    EXPECT_EQ(Engine->SetCapitals({"12", "100", "99999", "5"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => SetCapitals: The Region UID is not valid.");
    EXPECT_EQ(Aster->Capitals.Serialize(), "40|50|");
    EXPECT_EQ(Engine->SetCapitals({"12"}), 1);
    EXPECT_EQ(Aster->Capitals.Serialize(), "40|50|");
}

TEST_F(ScriptForceActionsTest, StackAndUnitAlterationsReachTroopsOrLeadersAsAsked) {
    TSubUnit* leader = nullptr;
    std::vector<TSubUnit*> troops;
    TGroup* group = LedStack(leader, troops);
    ASSERT_NE(group, nullptr);
    // Fixed hits make the results predictable. LedStack returns only troops with a maximum of at
    // least 6, so 6 hits are within range for each of them.
    leader->SetHits(4);
    for (TSubUnit* element : troops) element->SetHits(6);
    Engine->SelectedGroup = group;
    // Twice the maximum is taken off, which would go far below zero, but an element is left with
    // at least 1 hit. Without an option the leader is passed over and keeps his 4.
    EXPECT_EQ(Engine->ChgGroupHealth({"-200"}), 0);
    for (TSubUnit* element : troops) EXPECT_EQ(element->Hits, 1);
    EXPECT_EQ(leader->Hits, 4);
    EXPECT_EQ(Last(), "Line 0:  ChgGroupHealth: " + std::to_string(group->UID) + " " + group->GetName() + " " +
                          group->pStartRegion()->GetName() + " health changed by -200 %");
    EXPECT_EQ(Engine->ChgGroupHealth({"50", "OnlyToLeaders"}), 0);
    const int32_t max = leader->MaxHits();
    // The percentage is taken of the maximum, not of the current hits. With a maximum of 10 the
    // leader would go from 4 to 4 + 5 = 9, and the second call would stop at 10 instead of 14.
    EXPECT_EQ(leader->Hits, std::min(max, 4 + Percent(max, 50)));
    EXPECT_EQ(troops[0]->Hits, 1);
    EXPECT_EQ(Engine->ChgGroupHealth({"50", "OnlyToLeaders"}), 0);
    EXPECT_EQ(leader->Hits, max); // never above the maximum

    // The cohesion rule is switched on before the cohesion action is tried, and TearDown puts it
    // back. From full cohesion, a maximum of 60 would lose 18 and end at 42, with 1 as the lowest
    // result.
    USettings::rulCohesion = true;
    const int32_t maxCohesion = troops[0]->MaxCohesion();
    troops[0]->SetCohesion(maxCohesion);
    EXPECT_EQ(Engine->ChgGroupCoh({"-30"}), 0);
    EXPECT_EQ(troops[0]->Cohesion, std::max(1, maxCohesion - Percent(maxCohesion, 30)));
    EXPECT_NE(Last().find("cohesion changed by -30 %"), std::string::npos) << Last();

    Engine->SelectedUnit = troops[0]->GetUnit();
    // Each leader option is valid alone, but the two together are refused as a syntax error,
    // before the level is read for the comparison below.
    EXPECT_EQ(Engine->AddXpToUnit({"1", "EvenToLeaders", "OnlyToLeaders"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => AddXPToUnit: Syntax is AddXPToUnit = NbOfLevels [;EvenToLeaders] [;OnlyToLeaders]");
    const int32_t level = troops[0]->GetExperienceLevel();
    EXPECT_EQ(Engine->AddXpToUnit({"1"}), 0);
    EXPECT_EQ(troops[0]->GetExperienceLevel(), level + 1);
    // The unit is first put into raising, so that there is something to clear: the argument true
    // ends the raising, and the report gives the new state as False.
    troops[0]->GetUnit()->SetRaising(true);
    EXPECT_EQ(Engine->SetBuildFlag({"true"}), 0);
    EXPECT_EQ(troops[0]->Raising, 0);
    EXPECT_NE(Last().find("Build flag is now False"), std::string::npos) << Last();

    // The promote flag and activity of the leader's unit.
    TUnit* led = leader->GetUnit();
    Engine->SelectedUnit = led;
    // The number is stored as given, 2, while the report speaks of False. The flag sits on the
    // leader element although the action works on the selected unit.
    EXPECT_EQ(Engine->SetPromFlag({"2"}), 0);
    EXPECT_EQ(leader->Promotable, 2);
    EXPECT_NE(Last().find("has the promote flag set to False"), std::string::npos) << Last();
    EXPECT_EQ(Engine->SetPromFlag({"1", "0"}), 1);
    led->Activated = 1;
    Engine->SelectedSubUnit = leader;
    // The unit was made active just before, and REROLL is expected to leave it so. Only the
    // explicit 0 makes it inactive, and the call with no selection further down must not reverse
    // that.
    EXPECT_EQ(Engine->SetLeaderActivity({"REROLL"}), 0);
    EXPECT_EQ(led->Activated, 1);
    EXPECT_EQ(Engine->SetLeaderActivity({"0"}), 0);
    EXPECT_EQ(led->Activated, 0);
    Engine->SelectedUnit = nullptr;
    Engine->SelectedSubUnit = nullptr;
    const size_t lines = Engine->Report.size();
    EXPECT_EQ(Engine->SetLeaderActivity({"1"}), 0);
    // Clearing both selections costs two report lines in one call, the last of them about the
    // unit, and still no error.
    EXPECT_EQ(Engine->Report.size(), lines + 2);
    EXPECT_EQ(Last(), "Line 0:  [Warning] SetLeaderActivity: No Selected unit");
    EXPECT_EQ(led->Activated, 0);
    // No stack: a warning only.
    Engine->SelectedGroup = nullptr;
    EXPECT_EQ(Engine->ChgGroupHealth({"10"}), 0);
    EXPECT_EQ(Last(), "Line 0:  [WARNING] ChgGroupHealth: No group selected");
}

// SubUnitCount runs on every line, also in an event whose conditions failed.
TEST_F(ScriptForceActionsTest, SubUnitCountStoresTheSelectedElementsInAnEventThatFailed) {
    TSubUnit* leader = nullptr;
    std::vector<TSubUnit*> troops;
    const int32_t region = LedStack(leader, troops)->StartSubSpace;
    // The expected number is counted over all of Aster's stacks that start in the region, not just
    // the led one, because SelectSubUnits picks by region.
    int32_t there = 0;
    for (int32_t g = 0; g < Aster->Count(); ++g)
        if (Aster->GetGroup(g)->StartSubSpace == region)
            for (int32_t u = 0; u < Aster->GetGroup(g)->Count(); ++u) there += Aster->GetGroup(g)->Get(u)->Count();
    ASSERT_GT(there, 0);
    // The attribute condition does not hold, so the marker action must stay unrun, while the count
    // line after it still stores its result. The number at the end of esvIntVar5 is the index into
    // ExposedVars.
    EXPECT_EQ(RunEvent({"SelectSubUnits = Region " + std::to_string(region), "EvalFacAttribute = 120;99",
                        "SubUnitCount = esvIntVar5"},
                       true),
              0);
    EXPECT_FALSE(ActionsRan());
    EXPECT_EQ(Engine->ExposedVars[5], there);
    ASSERT_EQ(With("SubUnitsCount:").size(), 1u);
    EXPECT_NE(With("SubUnitsCount:")[0].find("SubUnitsCount: " + Aster->GetName() + " possess:  " +
                                             std::to_string(there) + "  SU, value stored in esvIntVar5"),
              std::string::npos)
        << With("SubUnitsCount:")[0];
    // The selection is replaced by hand with three elements, so the new count must be 3 and cannot
    // be left over from the event.
    Engine->SelectedSubUnits = {leader, troops[0], troops[1]};
    EXPECT_EQ(Engine->SubUnitCount({"esvIntVar5"}), 0);
    EXPECT_EQ(Engine->ExposedVars[5], 3);
    EXPECT_EQ(Engine->SubUnitCount({"esvIntVar100"}), 1);
    EXPECT_NE(Last().find("=> SubUnitCount: Parameter not recognized as an exposed var esvIntVar100"),
              std::string::npos);
    Engine->SelectedFaction = nullptr;
    // Two problems in one call, no faction and no argument, give a result of 2.
    EXPECT_EQ(Engine->SubUnitCount({}), 2);
}

TEST_F(ScriptForceActionsTest, AlterCuSubUnitDrawsListedElementsAndAppliesItsOptionsInOrder) {
    TSubUnit* leader = nullptr;
    std::vector<TSubUnit*> troops;
    TGroup* group = LedStack(leader, troops);
    ASSERT_NE(group, nullptr);
    TSubUnit* a = troops[0];
    TSubUnit* b = troops[1];
    const int32_t max = a->MaxHits();
    // Five attempts for two elements: each is drawn once, then the bag is empty.
    Engine->SelectedSubUnits = {a, b};
    // The loss of 1000 is cut off at 1 hit left. The loop ends because the list has run empty, not
    // because the attempts are used up, so the line about finished attempts must be absent.
    EXPECT_EQ(Engine->AltercuSubUnit({"ApplyToList", "Attempts 5", "Probability 100", "ChgPtsHealth -1000"}), 0);
    EXPECT_EQ(a->Hits, 1);
    EXPECT_EQ(b->Hits, 1);
    EXPECT_EQ(With("health changed to ").size(), 2u);
    EXPECT_TRUE(With("All Attempts done").empty());
    // At probability 0 no attempt draws.
    const int32_t elements = AsterElements();
    Engine->SelectedSubUnits = {a, b};
    // Kill makes a wrong draw visible: any element picked at probability 0 would lower the number
    // of Aster's elements.
    EXPECT_EQ(Engine->AltercuSubUnit({"ApplyToList", "Attempts 3", "Probability 0", "Kill"}), 0);
    EXPECT_EQ(Last(), "Line 0:  AlterCuSubUnit All Attempts done, breaking loop");
    EXPECT_EQ(AsterElements(), elements);

    // Without ApplyToList the selected element alone.
    Engine->SelectedSubUnit = a;
    // SELF asks for the element's own upgrade, and this model has none, which is reported without
    // an error. The call also replaces the list of selected elements with the single one it worked
    // on.
    EXPECT_EQ(Engine->AltercuSubUnit({"Convert SELF"}), 0);
    EXPECT_NE(Last().find("Upgrade could not be done, no upgrade path, found: " + std::to_string(a->ModelUID)),
              std::string::npos)
        << Last();
    EXPECT_EQ(Engine->SelectedSubUnits, std::vector<TSubUnit*>{a});
    EXPECT_EQ(Engine->AltercuSubUnit({"Convert 99999"}), 0); // a model the database lacks
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    Engine->SelectedSubUnit = a;
    // Setting a percentage is not held to the maximum: with 10 hits as the maximum, 150 % is
    // expected to give 15. ChgHealthPerc below is capped instead, so 4 hits and a change of 50 %
    // give 9.
    EXPECT_EQ(Engine->AltercuSubUnit({"SetHealthPerc 150"}), 0);
    EXPECT_EQ(a->Hits, std::max(1, Percent(max, 150)));
    a->SetHits(4);
    Engine->SelectedSubUnit = a;
    EXPECT_EQ(Engine->AltercuSubUnit({"ChgHealthPerc 50"}), 0);
    EXPECT_EQ(a->Hits, std::min(max, 4 + Percent(max, 50)));
    EXPECT_EQ(Last(), "Line 0:  AlterCuSubUnit " + std::to_string(a->UID) + " " + a->GetName() +
                          " health changed to  " + std::to_string(a->Hits));

    // Moving: into a city that is not there, to its own region: nothing; to
    // another land region: the stack goes there.
    const int32_t home = group->StartSubSpace;
    // InCity starts at 0, so IN must not raise it and OUT has nothing to lower. The city flag is
    // read only for the failure message.
    group->SetInCity(0);
    for (const char* move : {"Move IN", "Move OUT"}) {
        Engine->SelectedSubUnit = a;
        EXPECT_EQ(Engine->AltercuSubUnit({move}), 0);
    }
    const bool city = Aster->GetRegions().Fetch(home, true)->GetCityScape() != nullptr;
    EXPECT_EQ(group->InCity, 0) << "a city in " << home << ": " << city;
    Engine->SelectedSubUnit = a;
    const size_t lines = Engine->Report.size();
    EXPECT_EQ(Engine->AltercuSubUnit({"Move " + std::to_string(home)}), 0);
    EXPECT_EQ(Engine->Report.size(), lines);
    // The target has to differ from the home region, since a move to the same region does nothing,
    // hence the fallback to 11. The selection is one element, yet its whole stack changes place.
    const int32_t target = home == 12 ? 11 : 12;
    ASSERT_TRUE(URegionDefs::RegionDefs->IsLandRegion(target));
    Engine->SelectedSubUnit = a;
    EXPECT_EQ(Engine->AltercuSubUnit({"Move " + std::to_string(target)}), 0);
    EXPECT_EQ(group->StartSubSpace, target);
    EXPECT_EQ(Last(), "Line 0:  AlterCuSubUnit Land Stack " + group->GetName() + " parent of: " +
                          std::to_string(a->UID) + " " + a->GetName() + " moved to  " + std::to_string(target) + " " +
                          Aster->GetRegions().Fetch(target, true)->GetName());

    // A missing argument ends the whole action at once.
    a->SetHits(8);
    b->SetHits(8);
    Engine->SelectedSubUnits = {a, b};
    // The options are applied to one element at a time, in the order given. The first element
    // drawn loses 3 hits, then the option without its argument stops the call before the second is
    // reached: 8 + 8 - 3 = 13. The sum is checked because either element may be drawn first.
    EXPECT_EQ(Engine->AltercuSubUnit({"ApplyToList", "ChgPtsHealth -3", "ChgPtsCohesion"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => AlterCuSubUnit, ChgPtsCohesion specified but missing argument");
    EXPECT_EQ(a->Hits + b->Hits, 13);
    const size_t before = Engine->Report.size();
    EXPECT_EQ(Engine->AltercuSubUnit({}), 1);
    // A call without arguments adds six lines to the report but counts as a single error.
    EXPECT_EQ(Engine->Report.size(), before + 6);
    Engine->SelectedSubUnits.clear();
    EXPECT_EQ(Engine->AltercuSubUnit({"ApplyToList", "Kill"}), 0);
    EXPECT_EQ(Last(), "Line 0:  [WARNING] AlterCuSubUnit: Selection is empty (Apply To List)");

    // A killed element leaves every selection.
    Engine->SelectedSubUnits = {b};
    EXPECT_EQ(Engine->AltercuSubUnit({"ApplyToList", "Kill"}), 0);
    EXPECT_EQ(AsterElements(), elements - 1);
    // The last single selection made in this test was the first troop, not the killed one, so a
    // null here shows that the single selection does not simply outlive calls on the list.
    EXPECT_EQ(Engine->SelectedSubUnit, nullptr);
    EXPECT_TRUE(Engine->SelectedSubUnits.empty());
    EXPECT_EQ(With("AlterCuSubUnit, killed this SubUnit").size(), 1u);
}

TEST_F(ScriptForceActionsTest, ModifierConditionsTestTheSelectedFactionsGroupsAndAttributes) {
    Aster->FM_AddModifierGroup(1, true);
    EXPECT_EQ(RunEvent({"FacModifierExists = 1"}, true), 0);
    EXPECT_TRUE(ActionsRan());
    ASSERT_EQ(With("FacModifierExists:").size(), 1u);
    EXPECT_NE(With("FacModifierExists:")[0].find(": result is  True"), std::string::npos);
    // A condition that does not hold is no error: the run returns 0 and only the actions are
    // skipped. A group UID of 0, in contrast, is an error and returns 1 before any check is
    // reported.
    EXPECT_EQ(RunEvent({"FacModifierExists = 1;NOT"}, true), 0);
    EXPECT_FALSE(ActionsRan());
    EXPECT_NE(With("FacModifierExists:")[0].find(": result is  False"), std::string::npos);
    EXPECT_EQ(RunEvent({"FacModifierExists = 0"}, true), 1);
    EXPECT_TRUE(With("FacModifierExists: Checking").empty());

    Aster->GetAttributes().SetAttribute(20, 3);
    // The numbers after the attribute are a list of accepted levels, not a range: with 3;5 a level
    // of 3 holds and 4 does not. NOT turns the result round in either spelling. With NOT alone the
    // list is empty, nothing matches, and the condition holds.
    const struct {
        const char* Line;
        int32_t Level;
        bool Holds;
    } cases[] = {
        {"EvalFacAttribute = 20;3;5", 3, true},     {"EvalFacAttribute = 20;3;5", 4, false},
        {"EvalFacAttribute = 20;3;5;not", 4, true}, {"EvalFacAttribute = 20;3;5;NOT", 5, false},
        {"EvalFacAttribute = 20;NOT", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " at " + std::to_string(c.Level));
        Aster->GetAttributes().SetAttribute(20, c.Level);
        EXPECT_EQ(RunEvent({c.Line}, true), 0);
        EXPECT_EQ(ActionsRan(), c.Holds);
    }
    // An attribute with neither levels nor NOT is an error, and the actions do not run.
    EXPECT_EQ(RunEvent({"EvalFacAttribute = 20"}, true), 1);
    EXPECT_FALSE(ActionsRan());
}

TEST_F(ScriptForceActionsTest, ModifierGroupsAndOverridesAreSwitchedWithTheirHostLogLines) {
    // Starting without groups makes sure that the count of 1 and the value of -15 below come from
    // group 1 alone. The recompute is needed because the modifier values are worked out from the
    // groups.
    Aster->FM_GetModifierGroups().Clear();
    Aster->FM_RecalcFactionModifiers();
    // The same group given twice is held once. Removal is just as lenient: group 2 is not present,
    // and the call still returns 0.
    EXPECT_EQ(Engine->AddFacModifiers({"1", "1"}), 0);
    EXPECT_EQ(Aster->FM_GetModifierGroups().Count(), 1);
    EXPECT_EQ(Last(), "Line 0:  AddFacModifiers, list for Faction " + Aster->GetName() + " 1 modifier(s)");
    EXPECT_EQ(Aster->FM_GetFacModValue(201, 103), -15);
    EXPECT_EQ(Engine->RemFacModifiers({"1", "2"}), 0);
    EXPECT_EQ(Aster->FM_GetModifierGroups().Count(), 0);
    EXPECT_EQ(Aster->FM_GetFacModValue(201, 103), 0);
    // A group the database lacks is skipped by the recompute, with an error.
    USettings::FullDebug = true;
    EXPECT_EQ(Engine->AddFacModifiers({"9999"}), 0);
    EXPECT_NE(Text(Log()).find("Faction Modifier UID not in the database, skipped:"), std::string::npos);
    // The unknown group is taken out again and the log cleared, so that its error does not return
    // with the next recompute.
    Aster->FM_RemModifierGroup(9999, true);
    ClearLog();

    // The second argument is no number, yet the call returns 0 and override 0 is stored.
    // RemFAOverride below counts an error when such a text stands first.
    EXPECT_EQ(Engine->SetFAOverride({"0", "x"}), 0);
    EXPECT_TRUE(Aster->GetAttribOverrides().Contains(0, false));
    const std::string log = Text(HostLog());
    EXPECT_NE(log.find("SetFAOverride - Adding new Faction Attribute Override - UID:"), std::string::npos) << log;
    EXPECT_NE(log.find("SetFAOverride - Finished Updating FMGs coming from FAs."), std::string::npos) << log;
    // Adding a present override again is no error either. It shows only in the host log, and the
    // count stays at 1.
    EXPECT_EQ(Engine->SetFAOverride({"0"}), 0);
    EXPECT_NE(Text(HostLog()).find("SetFAOverride - Cannot add the FAOID, it is already present - FAOID:"),
              std::string::npos);
    EXPECT_EQ(Aster->GetAttribOverrides().Count(), 1);
    EXPECT_EQ(Engine->RemFAOverride({"0"}), 0);
    EXPECT_EQ(Aster->GetAttribOverrides().Count(), 0);
    EXPECT_EQ(Engine->RemFAOverride({"x"}), 1);
    EXPECT_EQ(Last(), "Line 0:  => RemFAOverride: FAOID is no integer (check alias). FAOID entered: x");
    Engine->SelectedFaction = nullptr;
    // The missing faction and the missing argument are counted separately, which gives 2. The
    // AddFacModifiers call has its argument and gives 1.
    EXPECT_EQ(Engine->SetFAOverride({}), 2);
    EXPECT_EQ(Engine->AddFacModifiers({"1"}), 1);
}

namespace {

// A hosted turn of the bundled 1855 scenario with its event script, the
// script's reports in the test's folder.
class HostedScriptActionsTest : public BundledScenarioTest {
protected:
    void TearDown() override {
        // Both paths are statics, changed by the test after loading, and Saved took their earlier
        // values when the fixture was constructed.
        UGlobVar::IncludesFolder = Saved.Includes;
        UGlobVar::ScriptReportFile = Saved.Report;
        BundledScenarioTest::TearDown();
    }

private:
    struct {
        std::string Includes = UGlobVar::IncludesFolder, Report = UGlobVar::ScriptReportFile;
    } Saved;
};

} // namespace

// The winter levies count Aster's four elements in Fennick (two reserve
// battalions of two) and drill each a level; the envoys set Aster's
// command limits, which its block keeps.
TEST_F(HostedScriptActionsTest, The1855TurnCountsAndDrillsTheLeviesAndSetsAstersCommandLimits) {
    TGameSim& game = Load("1855");
    // The paths must be in place before the turn is hosted, as the event script runs during it.
    // The relationship is read beforehand too, because the turn changes it.
    UGlobVar::IncludesFolder = BundledModule + "/Includes";
    UGlobVar::ScriptReportFile = Dir.File("Scripts") + "/ScriptReport";
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    const int32_t relation = aaa->GetRelationship(bbb, false);
    HostScenarioTurn(game, "1855");
    const std::vector<std::string>& report = game.ScriptEngine()->Report;
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.front(), "No error in this script");
    const auto count = [&](const std::string& text) {
        return std::count_if(report.begin(), report.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("SubUnitsCount: " + aaa->GetName() + " possess:  4  SU, value stored in esvIntVar4"), 1);
    EXPECT_EQ(count("level changed to "), 4);
    // Error lines carry the => mark, so a count of 0 covers the whole report and not just the
    // actions checked by name.
    EXPECT_EQ(count("=>"), 0);
    // The envoys lower the relationship by 5 from where the turn's
    // diplomacy left it before the event phase (one above the scenario's -80).
    EXPECT_EQ(relation, -80);
    // The sum is -80 + 1 - 5 = -84, and the reported and the stored value must agree.
    EXPECT_EQ(count("Change Faction Relationships: " + aaa->GetName() + " <> " + bbb->GetName() + " -84"), 1);
    EXPECT_EQ(aaa->GetRelationship(bbb, false), -84);
    std::vector<std::string> block;
    // The limits must appear in the serialized block as a line of their own, so that they last
    // beyond the turn in memory.
    aaa->Serialize(&block);
    EXPECT_EQ(aaa->CommandCapacity, "4|2");
    EXPECT_NE(std::find(block.begin(), block.end(), "4|2"), block.end());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}
