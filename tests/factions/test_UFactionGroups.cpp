// A faction's stacks: creation, look-ups and removal, and the names it picks
// for new units and elements.
#include "world/StackWorldTest.h"

#include "core/LogLines.h"
#include "database/UFactionMod.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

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

// ---- Faction modifiers in element values ---------------------------------------------------

namespace {

// A modifier group scoped to the model family 23 (line infantry) of the pairs.
TFactionMod InfantryGroup(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
    TFactionMod group;
    group.Name = "Infantry";
    group.Scope.AddValue(23);
    for (const auto& [kind, value] : pairs) group.Modifiers.Add(kind, value);
    return group;
}

} // namespace

TEST_F(FactionGroupsTest, FactionModifiersScaleTheElementValuesOfTheirFamily) {
    const int32_t savedMorale = USettings::rulNationalMorale;
    USettings::rulNationalMorale = -1;
    TGroup* group = StackOf(Human, 7, {Corps});
    TSubUnit* infantry = group->GetUnit(0)->Get(1);
    TSubUnit* brigadier = group->GetUnit(0)->Get(0);
    ASSERT_EQ(infantry->GetModel()->Family, 23);
    const int32_t cohesion = infantry->MaxCohesion();
    const int32_t strategic = brigadier->GetStrategic();
    Human->CalcFactionModifiers(
        InfantryGroup({{19, 20}, {16, 4}, {18, 10}, {15, 100}, {65, 5}, {66, 50}, {75, -50}, {76, -200}}));
    // Hits 12 scaled by 20 %: 14.4 gives 14.
    EXPECT_EQ(infantry->MaxHits(), 14);
    // Posture 1 (defensive): +4 then +10 %; the kinds of the other postures (15) do not apply.
    EXPECT_EQ(infantry->MaxCohesion(), int32_t(std::nearbyint((cohesion + 4) * 1.1)));
    // ProgRate 10: (10 + 5) x 150 % = 22.5, halves to even.
    EXPECT_EQ(infantry->GetProgRate(), 22);
    // SupplyStore 30 halved; AmmoStore 20 at -200 % is never below 0.
    EXPECT_EQ(infantry->GetSupplyStore(), 15);
    EXPECT_EQ(infantry->GetAmmoStore(), 0);
    // Another family is untouched.
    EXPECT_EQ(brigadier->MaxHits(), 6);
    EXPECT_EQ(brigadier->GetStrategic(), strategic);
    TFactionMod leaders;
    leaders.Scope.AddValue(0);
    leaders.Modifiers.Add(67, 50);
    Human->CalcFactionModifiers(leaders);
    EXPECT_EQ(brigadier->GetStrategic(), int32_t(std::nearbyint(strategic * 1.5)));
    USettings::rulNationalMorale = savedMorale;
}

TEST_F(FactionGroupsTest, NationalMoraleScalesMaxCohesion) {
    const int32_t savedMorale = USettings::rulNationalMorale;
    TGroup* group = StackOf(Human, 7, {Brigade});
    TSubUnit* element = group->GetUnit(0)->Get(0);
    USettings::rulNationalMorale = -1;
    const int32_t full = element->MaxCohesion(); // 80 + 10 in the home area
    USettings::rulNationalMorale = 0;
    // No morale stock: 50 % of the model's 80, then the home-area bonus.
    EXPECT_EQ(full, 90);
    EXPECT_EQ(element->MaxCohesion(), 50);
    USettings::rulNationalMorale = savedMorale;
}

// ---- Window lists and element removal ------------------------------------------------------

TEST_F(FactionGroupsTest, UnitsListSortsNamesByTheirFirstCharactersNumbersPadded) {
    TGroup* group = Human->CreateGroup(7, -2, "Stack", 0, 0, false, 1);
    for (const char* name : {"10th", "7th", "Adams"}) {
        TUnit* unit = group->CreateUnit(Brigade, -2, 0, name);
        ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    }
    TUnit* general = group->CreateUnit(LoneGeneral, -2, 0, "Zulu");
    ASSERT_TRUE(general && general->CreateSubUnitsFromDef(-1, -1, 0, -1));
    const auto names = [&] {
        std::vector<std::string> list;
        for (TUnit* unit : Human->GetUnitsList()) list.push_back(unit->GetStoredName());
        return list;
    };
    // The general sorts by his model's name, "General Harrow".
    Human->FillUnitsList(1, -1);
    EXPECT_EQ(names(), (std::vector<std::string>{"7th", "10th", "Adams", "Zulu"}));
    Human->FillUnitsList(2, -1); // element count: 3, 3, 3, 1; ties by higher UID
    EXPECT_EQ(names(), (std::vector<std::string>{"Adams", "7th", "10th", "Zulu"}));
    Human->FillUnitsList(1, 0); // land leaders only
    EXPECT_EQ(names(), (std::vector<std::string>{"Zulu"}));
    Human->FillUnitsList(1, 23); // more than half line infantry
    EXPECT_EQ(names(), (std::vector<std::string>{"7th", "10th", "Adams"}));
    Human->FillUnitsList(15, -1);
    EXPECT_TRUE(Human->GetUnitsList().empty());
}

TEST_F(FactionGroupsTest, GroupsListFiltersAndSortsStacks) {
    TGroup* b = Human->CreateGroup(7, -2, "9th Corps", 0, 0, false, 1);
    TGroup* a = Human->CreateGroup(3, -2, "11th Corps", 0, 0, false, 1);
    TGroup* empty = Human->CreateGroup(3, -2, "Empty", 0, 0, false, 1);
    ASSERT_TRUE(b->CreateUnit(Brigade, -2, 0, "x")->CreateSubUnitsFromDef(-1, -1, 0, -1));
    ASSERT_TRUE(a->CreateUnit(Brigade, -2, 0, "y")->CreateSubUnitsFromDef(-1, -1, 0, -1));
    Human->FillGroupsList(1, -1);
    EXPECT_EQ(Human->GetGroupsList(), (std::vector<TGroup*>{b, a, empty}));
    Human->FillGroupsList(0, 501); // by region name, land units only
    EXPECT_EQ(Human->GetGroupsList(), (std::vector<TGroup*>{a, b}));
    Human->FillGroupsList(6, -1);
    EXPECT_TRUE(Human->GetGroupsList().empty());
}

TEST_F(FactionGroupsTest, RemovingTheLastElementRemovesTheStack) {
    TGroup* group = StackOf(Human, 7, {Brigade});
    TUnit* unit = group->GetUnit(0);
    EXPECT_FALSE(Human->RemoveSubUnit(unit->Get(0)));
    EXPECT_FALSE(Human->RemoveSubUnit(unit->Get(0)));
    EXPECT_EQ(Human->Count(), 1);
    EXPECT_TRUE(Human->RemoveSubUnit(unit->Get(0)));
    EXPECT_EQ(Human->Count(), 0);
    EXPECT_EQ(Human->GetRegions().Fetch(7, false)->GetGroups().Count(), 0);
    EXPECT_TRUE(Log().empty());
}

// ---- Sort keys and filters that read element and stack values ------------------------------

TEST_F(FactionGroupsTest, LeaderRatingsSeniorityAndAssault) {
    TGroup* group = StackOf(Human, 7, {Corps});
    TUnit* unit = group->GetUnit(0);
    TSubUnit* brigadier = unit->Get(0);
    TSubUnit* infantry = unit->Get(1);
    // A seniority of 0 or less raises the stored offset until it is 1.
    brigadier->SeniorityOffset = -2;
    EXPECT_EQ(brigadier->GetSeniority(), 1);
    EXPECT_EQ(brigadier->SeniorityOffset, 1);
    // The adjustment is capped at 7 with the model's rating, the bonus is not.
    brigadier->OffensiveAdj = 9;
    brigadier->OffensiveBonus = 1;
    EXPECT_EQ(brigadier->GetOffensive(), 8);
    brigadier->DefensiveAdj = 2;
    brigadier->DefensiveBonus = -5;
    EXPECT_EQ(brigadier->GetDefensive(), 0); // never below 0 in a stack
    unit->LeaderOrderRegion = 3;
    brigadier->DefensiveBonus = 0;
    EXPECT_EQ(brigadier->GetOffensive(), 6);
    EXPECT_EQ(brigadier->GetDefensive(), 1);
    TFactionMod leaders;
    leaders.Scope.AddValue(0);
    leaders.Modifiers.Add(68, 50);
    leaders.Modifiers.Add(69, 100);
    Human->CalcFactionModifiers(leaders);
    EXPECT_EQ(brigadier->GetOffensive(), 9);
    EXPECT_EQ(brigadier->GetDefensive(), 2);
    // Assault 1 of the model, scaled by kind 36 when attacking, 37 when defending.
    EXPECT_EQ(infantry->GetAssault(true), 1);
    Human->CalcFactionModifiers(InfantryGroup({{36, 300}}));
    EXPECT_EQ(infantry->GetAssault(true), 4);
    EXPECT_EQ(infantry->GetAssault(false), 1);
}

TEST_F(FactionGroupsTest, UnitsListByLeaderValuesAndCohesion) {
    TGroup* group = Human->CreateGroup(7, -2, "Stack", 0, 0, false, 1);
    for (const auto& [type, name] : {std::pair{Brigade, "Adams"}, {Corps, "Corps"}, {LoneGeneral, "Zulu"}}) {
        TUnit* unit = group->CreateUnit(type, -2, 0, name);
        ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
    }
    const auto named = [&](const std::string& name) {
        for (int32_t u = 0; u < group->Count(); ++u)
            if (group->GetUnit(u)->GetStoredName() == name) return group->GetUnit(u);
        return static_cast<TUnit*>(nullptr);
    };
    TUnit* adams = named("Adams");
    TUnit* corps = named("Corps");
    ASSERT_TRUE(adams && corps);
    const auto names = [&](int32_t sortMode) {
        Human->FillUnitsList(sortMode, -1);
        std::vector<std::string> list;
        for (TUnit* unit : Human->GetUnitsList()) list.push_back(unit->GetStoredName());
        return list;
    };
    const std::vector<std::string> ranked{"Zulu", "Corps", "Adams"};
    // Rank 3 and 1 leaders before the rank 0 infantry; the more senior
    // (smaller) of two equal ranks first.
    EXPECT_EQ(names(9), ranked);
    TUnit* junior = group->CreateUnit(Corps, -2, 0, "Junior");
    ASSERT_TRUE(junior && junior->CreateSubUnitsFromDef(-1, -1, 0, -1));
    junior->Get(0)->SeniorityOffset = 5;
    EXPECT_EQ(names(9), (std::vector<std::string>{"Zulu", "Corps", "Junior", "Adams"}));
    group->DeleteUnit(junior, false);
    EXPECT_EQ(names(10), ranked); // strategic 5, 3, 0
    adams->Get(0)->OffensiveBonus = 3;
    EXPECT_EQ(names(11), (std::vector<std::string>{"Adams", "Zulu", "Corps"}));
    corps->Get(0)->DefensiveBonus = 2;
    EXPECT_EQ(names(12), (std::vector<std::string>{"Corps", "Zulu", "Adams"}));
    for (int32_t i = 0; i < adams->Count(); ++i) adams->Get(i)->SetCohesion(10 + (i == 2));
    EXPECT_EQ(adams->GetAverageCohesion(), 10); // 31 / 3
    EXPECT_EQ(names(14).back(), "Adams");
    // Assault: x 100 for a unit with a leader, so 51 for the infantry stays last.
    Human->CalcFactionModifiers(InfantryGroup({{36, 5000}}));
    EXPECT_EQ(adams->Get(0)->GetAssault(true), 51);
    EXPECT_EQ(names(13), ranked);
    // Power, highest first.
    EXPECT_EQ(names(5).size(), 3u);
    const std::vector<TUnit*>& byPower = Human->GetUnitsList();
    for (size_t i = 1; i < byPower.size(); ++i) EXPECT_GE(byPower[i - 1]->GetPower(), byPower[i]->GetPower());
}

TEST_F(FactionGroupsTest, GroupsListBySupplyAndCohesion) {
    const int32_t savedMorale = USettings::rulNationalMorale;
    const bool savedCohesion = USettings::rulCohesion;
    USettings::rulNationalMorale = -1;
    USettings::rulCohesion = true;
    TGroup* low = StackOf(Human, 7, {Brigade});
    TGroup* full = StackOf(Human, 7, {Brigade});
    TGroup* leaders = StackOf(Human, 3, {LoneGeneral});
    for (int32_t i = 0; i < 3; ++i) {
        TSubUnit* a = low->GetUnit(0)->Get(i);
        TSubUnit* b = full->GetUnit(0)->Get(i);
        a->Supply = 3; // 9 of 90: 10 %
        a->Ammo = 20;  // 100 %
        a->SetCohesion(10); // of 90: 11 %
        a->Hits = 2;        // of 12: 16 %
        b->Supply = 30;
        b->Ammo = 0;
        b->SetCohesion(b->MaxCohesion());
    }
    EXPECT_EQ(low->GetSupplyPercent(0), 10);
    EXPECT_EQ(leaders->GetSupplyPercent(0), 0); // no storage
    EXPECT_EQ(low->GetCohesionPercent(), 11);
    EXPECT_EQ(leaders->GetCohesionPercent(), 100);
    struct Case {
        int32_t sortMode, filter;
        std::vector<TGroup*> stacks;
    };
    const Case cases[] = {
        {5, -1, {full, low, leaders}},  // supply 100, 10, 0
        {7, -1, {leaders, full, low}},  // cohesion 100, 100 (higher UID first), 11
        {2, 503, {low}},                // low supply, not leaders only
        {2, 504, {full}},               // low ammunition
        {2, 506, {low}},                // low cohesion
        {3, -1, {leaders, full, low}},  // average hits 100 (lone leaders only), 100, 16
        {2, 505, {low}},                // low average hits
    };
    for (const Case& c : cases) {
        Human->FillGroupsList(c.sortMode, c.filter);
        EXPECT_EQ(Human->GetGroupsList(), c.stacks) << c.sortMode << " " << c.filter;
    }
    USettings::rulNationalMorale = savedMorale;
    USettings::rulCohesion = savedCohesion;
}
