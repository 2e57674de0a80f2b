// A faction's stacks: creation, look-ups and removal, and the names it picks
// for new units and elements.
#include "world/StackWorldTest.h"

#include "core/LogLines.h"

#include <gtest/gtest.h>

namespace {

using FactionGroupsTest = StackWorldTest;

TEST_F(FactionGroupsTest, CreateGroupPlacesTheStackInTheRegionRecord) {
    TGroup* group = Human->CreateGroup(7, -2, "Vanguard", 0, 2, true, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Human->Count(), 1);
    EXPECT_EQ(group->FactionUID, Human->UID);
    EXPECT_EQ(group->StartGameSpace, UGameSim::MAINMAP);
    EXPECT_EQ(UGameSim::MAINMAP, 50001);
    EXPECT_EQ(group->EndSubSpace, 7);
    EXPECT_EQ(group->EntrenchLevel, 2);
    EXPECT_EQ(group->InCity, 0); // no city-scape in region 7
    EXPECT_EQ(group->Posture, 0);
    EXPECT_EQ(group->GetName(), "Vanguard");
    // An empty stack is of kind 2: it takes the harbour point.
    EXPECT_EQ(std::make_pair(group->PosX, group->PosY), std::make_pair(720, 80));
    EXPECT_EQ(Human->GetRegions().Fetch(7, false)->GetGroups().IndexOf(group), 0);
    EXPECT_EQ(Human->GetGroupByUID(group->UID, true), group);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FactionGroupsTest, AFailedCreationLeavesNothingBehind) {
    USettings::FullDebug = true;
    // A region without definition: no record, no stack.
    EXPECT_EQ(Human->CreateGroup(40, -2, "Lost", 0, 0, false, 1), nullptr);
    // An unknown unit type: no stack.
    EXPECT_EQ(Human->CreateGroupWithUnit(7, 99, true, false), nullptr);
    // A unit type whose elements cannot all be made: the stack made for it
    // is removed again.
    UnitDefs->Get(Train)->Composition.Add(500, 1);
    EXPECT_EQ(Human->CreateGroupWithUnit(7, Train, true, false), nullptr);
    EXPECT_EQ(Human->Count(), 0);
    const TRegion* record = Human->GetRegions().Fetch(7, false);
    EXPECT_TRUE(!record || record->GetGroups().Count() == 0);
}

TEST_F(FactionGroupsTest, LookUpsLogUnlessSilent) {
    USettings::FullDebug = true;
    TGroup* group = StackOf(Human, 7, {Corps});
    TUnit* unit = group->GetUnit(0);
    EXPECT_EQ(Human->GetUnitByUID(unit->UID, false), unit);
    EXPECT_EQ(Human->GetSubUnitByUID(unit->Get(1)->UID, false), unit->Get(1));
    EXPECT_EQ(Human->GetSubUnitByName("  Brigadier Olt ", false), unit->Get(0));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Human->GetGroupByUID(4242, true), nullptr);
    EXPECT_EQ(Human->GetUnitByUID(4242, true), nullptr);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Human->GetGroupByUID(4242, false), nullptr);
    EXPECT_EQ(Human->GetUnitByUID(4242, false), nullptr);
    EXPECT_EQ(Human->GetSubUnitByUID(4242, false), nullptr);
    EXPECT_EQ(Human->GetSubUnitByName("Nobody", false), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TFaction.GetGroupByUID", "The group of UID", "4242", "was not found"}),
                         Line(3, {"TFaction.GetUnitByUID", "The unit of UID", "4242", "was not found"}),
                         Line(3, {"TFaction.GetSubUnitByUID", "The subunit of UID", "4242", "was not found"}),
                         Line(3, {"TFaction.GetSubUnitByName", "The subunit of Name", "Nobody", "was not found"})}));
}

TEST_F(FactionGroupsTest, KillGroupRefusesAStackWithUnitsWhenAsked) {
    TGroup* group = StackOf(Human, 7, {Brigade});
    const std::string uid = std::to_string(group->UID);
    TGroup* handle = group;
    EXPECT_FALSE(Human->KillGroup(handle, true));
    EXPECT_EQ(handle, group);
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(2, {"TFaction.KillGroup", "Group is not empty (UID/Name/Count)",
                                                        uid, "Stack", "1"})}));
    ClearLog();
    EXPECT_TRUE(Human->KillGroup(handle, false));
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(Human->Count(), 0);
    EXPECT_EQ(Human->GetRegions().Fetch(7, false)->GetGroups().Count(), 0);
    // A stack of a region the faction has no record of is not killed.
    TGroup stray;
    stray.UID = 31;
    stray.SetName("Stray");
    stray.StartSubSpace = 3;
    TGroup* strayHandle = &stray;
    EXPECT_FALSE(Human->KillGroup(strayHandle, false));
    EXPECT_EQ(Log(), (std::vector<std::string>{Line(
                         2, {"TFaction.KillGroup, Region not found for group (UID/Name):", "31", "Stray",
                             "group not killed"})}));
}

TEST_F(FactionGroupsTest, CreateGroupWithUnitFillsAndReadiesTheUnit) {
    TGroup* group = Human->CreateGroupWithUnit(7, Brigade, true, true);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 1);
    TUnit* unit = group->GetUnit(0);
    EXPECT_EQ(unit->Count(), 3);
    EXPECT_EQ(unit->Fixed, 1);
    EXPECT_EQ(group->Posture, 1);
    EXPECT_EQ(group->GetKind(), 0);
    for (int32_t i = 0; i < unit->Count(); ++i) {
        EXPECT_EQ(unit->Get(i)->Hits, unit->Get(i)->MaxHits());
        EXPECT_EQ(unit->Get(i)->Raising, 0);
    }
    // Named by the faction: the type's name after a free number, in Roman
    // numerals without a faction definition asking for digits.
    EXPECT_EQ(unit->GetStoredName(), "I. Line Brigade");
    TGroup* second = Human->CreateGroupWithUnit(7, Brigade, false, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetUnit(0)->GetStoredName(), "II. Line Brigade");
    EXPECT_EQ(second->GetUnit(0)->Fixed, 0);
    EXPECT_EQ(Human->GetFreeUnitNumber(0), 3);
    // Headquarters types take no number.
    TGroup* hq = Human->CreateGroupWithUnit(7, ArmyHQ, false, false);
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(hq->GetUnit(0)->GetStoredName(), "Army HQ");
}

TEST_F(FactionGroupsTest, NewGroupFromTakesTheTemplatesSettings) {
    TGroup* templ = StackOf(Human, 5, {Brigade});
    templ->SetPosture(0);
    templ->SetInCity(1);
    templ->SetEntrenchLevel(3);
    TGroup* group = Human->NewGroupFrom(7, 6, 12, 13, -1, -1, templ);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->StartSubSpace, 7);
    EXPECT_EQ(group->EndSubSpace, 6);
    EXPECT_EQ(group->Posture, 0);
    EXPECT_EQ(group->EntrenchLevel, 3);
    EXPECT_EQ(group->InCity, 0); // no city-scape in region 7
    EXPECT_EQ(std::make_pair(group->PosX, group->PosY), std::make_pair(12, 13));
    EXPECT_EQ(group->Count(), 0);
    EXPECT_EQ(group->GetPathList().Count(), 0);
    EXPECT_EQ(Human->GetRegions().Fetch(7, false)->GetGroups().IndexOf(group), 0);
    EXPECT_EQ(Human->IndexOf(group), 1);
}

TEST_F(FactionGroupsTest, PickedNamesAreFreeCustomNames) {
    TUnitDef& def = *UnitDefs->Get(Brigade);
    def.Area = 2;
    def.CustomNames.Add(1, "1st Foot");   // another area
    def.CustomNames.Add(2, " Greys ");    // the type's area
    def.CustomNames.Add(-1, "Royal Scots"); // any area
    TGroup* group = StackOf(Human, 7, {Brigade, Brigade});
    EXPECT_EQ(group->GetUnit(0)->GetStoredName(), "Greys");
    EXPECT_EQ(group->GetUnit(1)->GetStoredName(), "Royal Scots");
    std::vector<std::string> inUse;
    Human->GetUnitNamesInUse(inUse);
    EXPECT_EQ(inUse, (std::vector<std::string>{"Greys", "Royal Scots"}));
    // Every custom name taken: a numbered type name.
    std::string name;
    Human->PickUnitName(def, name);
    EXPECT_EQ(name, "I. Line Brigade");
    // The other faction's units do not count.
    Computer->PickUnitName(def, name);
    EXPECT_EQ(name, "Greys");

    // Elements: a leader takes its model's name; custom names of the key,
    // or of -1, not borne by an element of the same family and nation.
    TModel& line = *UModels::Models->Get(LineInf);
    std::string element;
    Human->PickElementName(*UModels::Models->Get(General), 2, element);
    EXPECT_EQ(element, "General Harrow");
    element = "unchanged";
    Human->PickElementName(line, 2, element);
    EXPECT_EQ(element, "Line Infantry"); // no custom names
    line.CustomNames.Add(2, "Fusiliers");
    line.CustomNames.Add(3, "Rifles");
    line.CustomNames.Add(-1, "Guards");
    TGroup* named = StackOf(Human, 7, {Brigade});
    const TUnit& unit = *named->GetUnit(0);
    ASSERT_EQ(unit.Count(), 3);
    EXPECT_EQ(unit.Get(0)->Name, "Fusiliers");
    EXPECT_EQ(unit.Get(1)->Name, "Guards");
    element = "unchanged";
    Human->PickElementName(line, 2, element);
    EXPECT_EQ(element, "unchanged"); // none free
    Human->PickElementName(line, 3, element);
    EXPECT_EQ(element, "Rifles");
}

} // namespace
