// The selection keywords of the script language (factions, regions, stacks,
// units and elements), the object builder and Apply, and the removals, on
// the script tests' small game: Borea (BBB, UID 5) and Avalon (AAA, UID 6)
// over the eight regions 0 to 7 (6 is water; area 1 holds region 7).
#include "script/ScriptRunTest.h"

#include "core/UGlobProc.h"
#include "core/URandomBag.h"
#include "database/UArea.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/StructureFiles.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using TParams = std::vector<std::string>;

class ScriptSelectionTest : public ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        Avalon = Game->Factions()->Get(1);
    }
    void TearDown() override {
        USettings::expProgCoeff = SavedProgCoeff;
        UStrucDef::StrucDefs = nullptr;
        ScriptRunTest::TearDown();
    }
    std::string LastLine() const { return Engine->Report.empty() ? std::string() : Engine->Report.back(); }
    TGroup* StackIn(TFaction* faction, int32_t region, std::initializer_list<int32_t> types) {
        return StackOf(faction, region, types);
    }

    TFaction* Avalon = nullptr;
    int32_t SavedProgCoeff = USettings::expProgCoeff;
};

TEST_F(ScriptSelectionTest, SelectFactionTakesTheLastParameterAndReportsWhatItFound) {
    EXPECT_EQ(Engine->SelectFaction({"BBB", "AAA"}), 0);
    EXPECT_EQ(Engine->SelectedFaction, Avalon);
    EXPECT_EQ(LastLine(), "Line 0:  SelectFaction, selected: " + Avalon->GetName());
    // An unknown UID keeps the earlier selection and counts an error.
    EXPECT_EQ(Engine->SelectFaction({"99"}), 1);
    EXPECT_EQ(Engine->SelectedFaction, Avalon);
    EXPECT_EQ(LastLine(), "Line 0:  => SelectFaction, no faction selected, criteria:  99");
    // A change of faction clears the stack, unit and region.
    Engine->SelectedGroup = StackIn(Avalon, 2, {Brigade});
    Engine->SetSelectedRegion(Avalon->GetRegions().Fetch(2, true));
    const size_t lines = Engine->Report.size();
    EXPECT_EQ(Engine->SelectFaction({"CMN"}), 0);
    EXPECT_EQ(Engine->Report.size(), lines); // nothing written
    EXPECT_EQ(Engine->SelectedFaction, nullptr);
    EXPECT_EQ(Engine->SelectedGroup, nullptr);
    EXPECT_EQ(Engine->SelectedRegion, nullptr);
    EXPECT_EQ(Engine->SelectFaction({"ZZZ"}), 0);
    EXPECT_EQ(LastLine(), "Line 0:  [WARNING] SelectFaction, no faction selected, criteria:  0");
    // In a triggered run the region becomes the new faction's record of it.
    Engine->SelectedFaction = Avalon;
    Engine->SetSelectedRegion(Avalon->GetRegions().Fetch(3, true));
    Engine->TriggeredRun = true;
    EXPECT_EQ(Engine->SelectFaction({"BBB"}), 0);
    Engine->TriggeredRun = false;
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(3));
    ASSERT_NE(Engine->SelectedRegion, nullptr);
}

TEST_F(ScriptSelectionTest, SelectRegionChecksItsParametersAndAppendsTheRegion) {
    EXPECT_EQ(Engine->SelectRegion({"2"}), 0);
    EXPECT_EQ(Engine->Report[0],
              "Line 0:  SelectRegion, at least one faction must be selected, selecting first faction");
    EXPECT_EQ(Engine->SelectedFaction, Borea);
    EXPECT_EQ(Engine->SelectedRegion, Borea->GetRegions().Find(2));
    EXPECT_EQ(LastLine(), "Line 0:  SelectRegion, 2 R2 selected (simple mode)");
    EXPECT_EQ(Engine->SelectRegion({"1", "2", "3", "4", "5"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => SelectRegion, erroneous number of params 5 Syntax: SelectRegion "
                          "RgnUID[;NotEnemy][;NotAdj][;CondSkip]");
    const size_t lines = Engine->Report.size();
    EXPECT_EQ(Engine->SelectRegion({"4", "CondSkip"}), 0);
    EXPECT_EQ(Engine->Report.size(), lines);
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "2|");
    // A UID beyond the map makes no record.
    EXPECT_EQ(Engine->SelectRegion({"50"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => SelectRegion, Internal Error, no region found, criteria:  50");
    EXPECT_EQ(Borea->GetRegions().Find(50), nullptr);
    EXPECT_EQ(Engine->SelectRegion({"x"}), 1);
}

TEST_F(ScriptSelectionTest, RegionListsAreFilledAndPickedByPositionAndOptions) {
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Engine->AddToRegList({"3", "y", "5"}), 0);
    EXPECT_EQ(LastLine(), "Line 0:  Add to Region List: Added 3 in the current regions list, for a total of 2");
    EXPECT_EQ(Engine->AddToRegList({"1", "40", "2"}), 0); // 40 is beyond the map: skipped
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "3|5|1|2|");
    EXPECT_EQ(Engine->PickFromRegList({}), 0);
    EXPECT_EQ(Engine->LastScaledWeights.Serialize(), "3|100|5|75|1|50|2|25|");
    ASSERT_NE(Engine->SelectedRegion, nullptr);
    EXPECT_EQ(LastLine(), "Line 0:  Pick From Region List: " + Engine->SelectedRegion->GetName() + " selected");
    EXPECT_EQ(Engine->PickFromRegList({"NoBasicBias"}), 0);
    EXPECT_EQ(Engine->LastScaledWeights.Serialize(), "3|100|5|100|1|100|2|100|");
    // No region qualifies (all blocked) and NotAdj: the list is emptied.
    for (int32_t r : {1, 2, 3, 5}) Game->RegionCmns()->Get(r)->BlockState = 1;
    EXPECT_EQ(Engine->PickFromRegList({"NotAdj;NotEnemy"}), 0);
    EXPECT_EQ(LastLine(), "Line 0:  PickFromRegList, no valid selection, Region Selector is now nil and Selection "
                          "List is now empty..");
    EXPECT_EQ(Engine->SelectedRegions.Count(), 0);
    EXPECT_EQ(Engine->SelectedRegion, nullptr);
    // Areas: an unknown alias stops the keyword with an error.
    EXPECT_EQ(Engine->AddToRegListFromAreas({"1", "$Nowhere"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => AddToRegListFromAreas: Unknown area alias $Nowhere");
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "7|");
}

TEST_F(ScriptSelectionTest, BuilderSettersStoreTheirValuesOrReportWhatTheyCannotRead) {
    auto defs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\n"});
    EXPECT_EQ(Engine->CreateGroup({"Reserve"}), 0);
    ASSERT_EQ(Engine->PendingObjectNames.size(), 1u);
    EXPECT_EQ(Engine->PendingObjectNames[0].first, "Reserve");
    EXPECT_GT(Engine->GetBindingUID("Reserve"), 0);
    EXPECT_EQ(Engine->PendingObjectNames[0].second, Engine->GetBindingUID("Reserve"));
    EXPECT_EQ(Engine->CreateSubUnit({"x"}), 0);
    EXPECT_EQ(Engine->ObjectCount, 1);
    EXPECT_EQ(LastLine(), "Line 0:  => CreateObject, was working on a {Group} switching to another object");
    EXPECT_EQ(Engine->SUFlavorName({"Ann", "Bea"}), 0);
    EXPECT_EQ(Engine->ObjectSUFlavorName, "Ann|Bea|");
    EXPECT_EQ(Engine->SetKind({"Sea"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => SetKind command, failed to recognize this kind:  Sea");
    EXPECT_EQ(Engine->ObjectDomain, -1);
    EXPECT_EQ(Engine->SetKind({"1"}), 0);
    EXPECT_EQ(Engine->ObjectDomain, 1);
    EXPECT_EQ(Engine->InCS({"yes"}), 0);
    EXPECT_FALSE(Engine->ObjectInCS);
    EXPECT_EQ(Engine->InCS({"1"}), 0);
    EXPECT_TRUE(Engine->ObjectInCS);
    Game->CurrentTurn = UGlobProc::DateToTurn("1850/06/01");
    EXPECT_EQ(Engine->FixType({"1850/07/01"}), 0);
    EXPECT_EQ(Engine->ObjectFixType, UGlobProc::DateToTurn("1850/07/01") - Game->CurrentTurn);
    EXPECT_GT(Engine->ObjectFixType, 0);
    EXPECT_EQ(Engine->SetName({"a", "b"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => SetName command, erroneous number of params 2");
    EXPECT_EQ(Engine->ObjectName, "_genName");
    // SetType: a structure's name in any case; a unit's must be numeric.
    Engine->ObjectKind = "{Unit}";
    EXPECT_EQ(Engine->SetType({"fort"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => SetType command Unknown identifier (check if Alias is OK): fort This kind of "
                          "object {Unit} must have his identifier specified as a numeric");
    EXPECT_EQ(Engine->CreateStruc({}), 0);
    EXPECT_EQ(Engine->SetType({"fort"}), 0);
    EXPECT_EQ(Engine->ObjectType, 0);
    EXPECT_EQ(Engine->SetType({"Palace"}), 1);
}

TEST_F(ScriptSelectionTest, ApplyMakesTheStackAndUnitsOfAnEventAndBindsTheirNames) {
    USettings::expProgCoeff = 100;
    TGroup* old = StackIn(Avalon, 3, {});
    const int32_t errors =
        Run({StartLine("Muster", 1), "Actions", "SelectFaction = AAA", "SelectGroup = " + std::to_string(old->UID),
             "CreateUnit", "SetType = 1", "SUFlavorName = Ann;Bea", "Apply", "CreateUnit", "SetType = 1", "Apply",
             "SelectRegion = 2", "CreateGroup = Reserve", "SetName = First", "Apply", "CreateUnit", "SetType = 1",
             "Apply", "CreateGroup", "Apply", "Apply", "SelectGroup = Reserve", "EndEvent"});
    EXPECT_EQ(errors, 1); // the second Apply in a row
    EXPECT_EQ(LinesWith("=> Apply command, but nothing to do").size(), 1u);
    // The first unit of the Actions block gained the default level, the
    // next none, nor the one after a stack's Apply.
    ASSERT_EQ(old->Count(), 2);
    EXPECT_EQ(old->GetUnit(0)->Get(0)->GetName(), "Ann");
    EXPECT_EQ(old->GetUnit(0)->Get(1)->GetName(), "Bea");
    EXPECT_GT(old->GetUnit(0)->Get(0)->Experience, 0);
    EXPECT_EQ(old->GetUnit(1)->Get(0)->Experience, 0);
    const int32_t uid = Engine->GetBindingUID("Reserve");
    TGroup* first = Avalon->GetGroupByUID(uid, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "First");
    EXPECT_EQ(first->Posture, 0);
    EXPECT_TRUE(first->MadeByScript);
    ASSERT_EQ(first->Count(), 1);
    EXPECT_EQ(first->GetUnit(0)->Get(0)->Experience, 0);
    ASSERT_EQ(Avalon->Count(), 3);
    EXPECT_EQ(Avalon->Get(2)->Posture, 1);
    EXPECT_EQ(LinesWith("SelectGroups, 1 Group selected: First").size(), 1u);
}

// The units of an area are listed by the area's regions, in its order (3
// before 1 here), whatever the order of the faction's stacks: the seeded
// draw of the second place picks the unit standing in region 1.
TEST_F(ScriptSelectionTest, SelUnitsInAreaListsTheUnitsByTheAreasRegions) {
    UArea::Areas->Get(2)->AddValue(3);
    UArea::Areas->Get(2)->AddValue(1);
    TGroup* inOne = StackIn(Avalon, 1, {Brigade});
    TGroup* inThree = StackIn(Avalon, 3, {Brigade});
    Engine->SelectedFaction = Avalon;
    // The place the seed draws out of two equal weights.
    UGlobProc::RandSeed(3);
    TRandomBag bag;
    bag.Add(0, 1, false);
    bag.Add(1, 1, false);
    const int32_t place = bag.Draw(false, false);
    UGlobProc::RandSeed(3);
    EXPECT_EQ(Engine->SelUnitsInArea({"2", "-1", "0"}), 0);
    EXPECT_EQ(Engine->SelectedUnit, (place == 0 ? inThree : inOne)->GetUnit(0));
}

// A name given to two stacks, in one run and again in the next run of the
// same engine, makes stacks of four UIDs; the name selects the first.
TEST_F(ScriptSelectionTest, ANameGivenAgainMakesANewStackUnderANewUID) {
    const std::vector<std::string> script = {StartLine("Levy", 9),   "Actions",     "SelectFaction = AAA",
                                             "SelectRegion = 2",      "CreateGroup = Levy", "Apply",
                                             "CreateGroup = Levy",    "Apply",       "EndEvent"};
    const int32_t before = Avalon->Count();
    Run(script);
    Run(script);
    ASSERT_EQ(Avalon->Count(), before + 4);
    std::set<int32_t> uids;
    for (int32_t g = before; g < Avalon->Count(); ++g) uids.insert(Avalon->Get(g)->UID);
    EXPECT_EQ(uids.size(), 4u);
    EXPECT_EQ(Engine->GetBindingUID("Levy"), Avalon->Get(before)->UID);
}

TEST_F(ScriptSelectionTest, ApplyReportsMissingSelectionsCustomUnitsAndStructuresAtSea) {
    auto defs = LoadStructureDefs(Dir, {"Name = Fort\r\nKind = 1\r\n"});
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Engine->Apply({}), 1);
    Engine->CreateGroup({});
    EXPECT_EQ(Engine->Apply({}), 0);
    EXPECT_EQ(LastLine(), "Line 0:  [REPORTING] ApplyCreateGroup command, no region selected");
    Engine->SetSelectedRegion(Borea->GetRegions().Fetch(1, true));
    Engine->CreateGroup({});
    EXPECT_EQ(Engine->Apply({}), 0);
    ASSERT_NE(Engine->SelectedGroup, nullptr);
    Engine->CustomUnit({});
    Engine->SetType({"1"});
    EXPECT_EQ(Engine->Apply({}), 1);
    EXPECT_EQ(LinesWith("has not subunits").size(), 1u);
    Engine->CreateUnit({});
    Engine->SetType({"-1"});
    EXPECT_EQ(Engine->Apply({}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => ApplyCreateUnit command, Unit creation aborted, invalid UnitDef type (check "
                          "if the alias was correct).");
    // Elements into the selected (custom) unit.
    Engine->CreateSubUnit({"2"});
    Engine->SetType({"1"});
    EXPECT_EQ(Engine->Apply({}), 0);
    EXPECT_EQ(Engine->SelectedUnit->Count(), 2);
    // A structure in the water region: a warning, no error.
    Engine->SetSelectedRegion(Borea->GetRegions().Fetch(6, true));
    Engine->CreateStruc({});
    Engine->SetType({"0"});
    EXPECT_EQ(Engine->Apply({}), 0);
    EXPECT_EQ(LinesWith("[WARNING] ApplyCreateStruc command").size(), 1u);
    Engine->CreateStruc({});
    Engine->SetType({"7"});
    EXPECT_EQ(Engine->Apply({}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => ApplyCreateStruc command  This type: 7 don't exists as a structure");
}

TEST_F(ScriptSelectionTest, RecombinationMergesTheLastUnitsWithinTheElementLimit) {
    Engine->SelectedFaction = Borea;
    TGroup* group = StackIn(Borea, 2, {Brigade, Brigade});
    Engine->SelectedGroup = group;
    Engine->SetCommit({"3"});
    Engine->GMEParam({"3"});
    Engine->CreateUnit({});
    Engine->SetType({"1"});
    // Three brigades of 3: the second joins the first (6), the third would
    // make 9 and stays a unit of its own.
    EXPECT_EQ(Engine->Apply({}), 1);
    EXPECT_EQ(LinesWith("the total SU exceeds the max number allowed.").size(), 1u);
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(group->GetUnit(0)->Count(), 6);
    EXPECT_EQ(Engine->ObjectCommit, 0);
    EXPECT_EQ(Engine->SelectedUnit, group->GetUnit(1));
    // Too few units to recombine.
    Engine->SetCommit({"3"});
    Engine->GMEParam({"1"});
    Engine->CreateUnit({});
    EXPECT_EQ(Engine->Apply({}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => ApplyCreateUnit command, not enough units declared or possible for the "
                          "recombination: 1");
}

TEST_F(ScriptSelectionTest, StackUnitAndElementSelectionsFollowTheirRules) {
    Engine->SelectedFaction = Borea;
    TGroup* a = StackIn(Borea, 1, {Brigade});
    TGroup* b = StackIn(Borea, 2, {Brigade});
    EXPECT_EQ(Engine->SelectGroup({std::to_string(a->UID), "9"}), 1);
    EXPECT_EQ(Engine->SelectedGroup, nullptr);
    EXPECT_EQ(LastLine(), "Line 0:  => SelectGroups, no groups selected, criteria:  9");
    // Equal command cost: the first stack wins.
    EXPECT_EQ(Engine->SelMostNumGroup({"CPCount", "EvenFixed"}), 0);
    EXPECT_EQ(Engine->SelectedGroup, a);
    EXPECT_EQ(Engine->SelectedSubUnits.size(), 3u);
    // Families and Models together: the error, and empty lists at the end.
    EXPECT_EQ(Engine->SelectSubUnits({"Families 23", "Models 1"}), 1);
    EXPECT_TRUE(Engine->SelectedSubUnits.empty());
    EXPECT_EQ(Engine->SelectedGroup, nullptr);
    EXPECT_EQ(LastLine(), "Line 0:  SelectSubUnits finished Regions Selected: 0 SubUnits Selected: 0");
    // With registry 5 active the number found is added to it.
    Engine->ActiveRegistry = 5;
    EXPECT_EQ(Engine->SelectSubUnits({"Families 23", "Region 2"}), 0);
    EXPECT_EQ(Engine->Registries[5], 3);
    EXPECT_EQ(Engine->SelectedGroup, b);
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "2|");
    EXPECT_EQ(Engine->SelectSubUnits({"Area x", "OnlyFixed", "OnlyNotFixed"}), 1);
    EXPECT_EQ(LinesWith("=> SelectSubUnits, OnlyFixed/OnlyNotFixed: Please select something remotely possible.").size(),
              1u);
    EXPECT_EQ(Engine->SelUnqSubUnit({"Nobody", "Area 40"}), 1);
    EXPECT_EQ(LastLine(), "Line 0:  => SelUnqSubUnit, Unknown Area, UID: 40");
    // A unique name not found inside Conditions skips the event.
    EXPECT_EQ(Run({StartLine("Hunt", 1), "Conditions", "SelUnqUnit = Nobody", "Actions", "EndEvent"}), 0);
    EXPECT_EQ(LinesWith("We were in Conditions block, Conditions are now False.").size(), 1u);
    EXPECT_EQ(LinesWith("Select Unique unit: Nobody  not found").size(), 1u);
}

// Every unit is searched, a leader or not; of two units of the same unique
// name the one the faction's unit list (by region name) holds last is found,
// and units made or removed between two searches are seen by the next one.
TEST_F(ScriptSelectionTest, UniqueUnitSearchWalksTheFreshUnitListOfEveryUnit) {
    Engine->SelectedFaction = Borea;
    const auto named = [this](int32_t region, int32_t type) {
        TUnit* unit = StackIn(Borea, region, {type})->GetUnit(0);
        unit->InternalName = " Iron Guard ";
        return unit;
    };
    TUnit* first = named(1, Brigade); // no leader
    StackIn(Borea, 1, {Corps});
    EXPECT_EQ(Engine->SelUnqUnit({"Iron Guard", "RestrictFac"}), 0);
    EXPECT_EQ(Engine->SelectedUnit, first);
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "1|");
    EXPECT_EQ(LastLine(), "Line 0:  Select Unique Unit, found: " + Borea->GetName() + " " +
                              first->GetParentGroup()->GetName() + " " + first->GetName() + " in R1");
    EXPECT_EQ(Borea->GetUnitsList().size(), 2u); // the list was rebuilt with every unit
    // R3 sorts after R1: its unit is the list's last and found first.
    TUnit* later = named(3, Corps);
    EXPECT_EQ(Engine->SelUnqUnit({"Iron Guard"}), 0);
    EXPECT_EQ(Engine->SelectedUnit, later);
    EXPECT_EQ(Borea->GetUnitsList().size(), 3u);
    EXPECT_EQ(Engine->RemoveCuUnit({}), 0);
    EXPECT_EQ(Engine->SelUnqUnit({"Iron Guard", "RestrictFac"}), 0);
    EXPECT_EQ(Engine->SelectedUnit, first);
    first->Fixed = 1;
    EXPECT_EQ(Engine->SelUnqUnit({"Iron Guard", "OnlyUnfixed"}), 0);
    EXPECT_EQ(Engine->SelectedUnit, nullptr);
    EXPECT_EQ(LastLine(), "Line 0:  Select Unique unit: Iron Guard  not found");
}

TEST_F(ScriptSelectionTest, RemovalsClearEveryReferenceToWhatTheyFree) {
    Engine->SelectedFaction = Borea;
    TGroup* lone = StackIn(Borea, 1, {Brigade});
    Engine->SelectedGroup = lone;
    Engine->SelectedUnit = lone->GetUnit(0);
    lone->CollectSubUnits();
    Engine->SelectedSubUnits = lone->SubUnitList;
    Engine->SelectedSubUnit = lone->SubUnitList[0];
    Engine->HQStack = lone;
    EXPECT_EQ(Engine->RemoveCuUnit({}), 0);
    EXPECT_EQ(Engine->SelectedGroup, nullptr);
    EXPECT_EQ(Engine->SelectedUnit, nullptr);
    EXPECT_EQ(Engine->SelectedSubUnit, nullptr);
    EXPECT_EQ(Engine->HQStack, nullptr);
    EXPECT_TRUE(Engine->SelectedSubUnits.empty());
    EXPECT_EQ(Borea->Count(), 0);
    // RemoveSubUnits: its own warning once, RemoveCuSubUnit's once per element.
    TGroup* two = StackIn(Borea, 2, {Brigade, Brigade});
    EXPECT_EQ(Engine->SelectSubUnits({"Region 2"}), 0);
    ASSERT_EQ(Engine->SelectedSubUnits.size(), 6u);
    Engine->SelectedGroup = two;
    EXPECT_EQ(Engine->RemoveSubUnits({"x"}), 0);
    EXPECT_EQ(LinesWith("[Warning] Remove Sub Units").size(), 1u);
    EXPECT_EQ(LinesWith("[Warning] Remove Current Sub Unit").size(), 6u);
    EXPECT_EQ(Borea->Count(), 0);
    StackIn(Borea, 3, {Brigade});
    EXPECT_EQ(Engine->SelectSubUnits({"Region 3"}), 0);
    const size_t warnings = LinesWith("[Warning]").size();
    EXPECT_EQ(Engine->RemoveSubUnits({"NULL"}), 0);
    EXPECT_EQ(LinesWith("[Warning]").size(), warnings);
    // Every selection keyword afterwards reaches no freed object.
    Engine->SelectedFaction = Borea;
    const TParams none;
    EXPECT_EQ(Engine->SelectUnit(none), 1);
    EXPECT_EQ(Engine->RemoveCuUnit(none), 0);
    EXPECT_EQ(Engine->RemoveCuSubUnit(none), 0);
    EXPECT_EQ(Engine->RemoveSubUnits(none), 0);
    EXPECT_EQ(Engine->SelectGroup(none), 2);
    EXPECT_EQ(Engine->SelMostNumGroup(none), 0);
    EXPECT_EQ(Engine->PickFromRegList(none), 0);
    EXPECT_EQ(Engine->SelectSubUnits({}), 0);
    EXPECT_EQ(Engine->SelUnqUnit({"x"}), 0);
    EXPECT_EQ(Engine->SelUnqSubUnit({"x"}), 0);
    EXPECT_EQ(Engine->RemoveUnqUnit({"x"}), 1); // SelUnqSubUnit cleared the faction
}

} // namespace
