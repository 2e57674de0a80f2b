// Combined units: the merge history, which units a unit may absorb, merging,
// unmerging, slicing into elements, the history kept in step with the
// elements, leaderless combined units taken apart, and the consistency
// check of every full stack recalculation. Over the stack tests' map with a
// division (staff and four line elements), skirmishers (three and four to a
// unit) and pioneers that never merge.
#include "forces/LineMapTest.h"

#include "database/UModel.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t Skirmishers = 8, Pioneers = 9;
constexpr int32_t Division = 6, Battalion = 7, Company = 8, PioneerCompany = 9, OltsCommand = 10,
                  DivisionStaff = 11;

class UnitMergeTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Model(Skirmishers, "Name = Skirmishers\r\nFamily = 32\r\nHits = 6\r\n");
        Model(Pioneers, "Name = Pioneers\r\nFamily = 66\r\nHits = 4\r\n");
        LoadModels();
        Unit(Division, "Name = Division\r\nModelType0 = 5|1\r\nModelType1 = 1|4\r\nFamilyType0 = 12|1\r\n"
                       "FamilyType1 = 23|4\r\n");
        Unit(Battalion, "Name = Skirmish Battalion\r\nModelType0 = 8|3\r\nFamilyType0 = 32|3\r\n");
        Unit(Company, "Name = Skirmish Company\r\nModelType0 = 8|4\r\nFamilyType0 = 32|4\r\n");
        Unit(PioneerCompany, "Name = Pioneer Company\r\nModelType0 = 9|1\r\nModelType1 = 8|1\r\n");
        Unit(OltsCommand, "Name = Olt's Command\r\nModelType0 = 6|1\r\n");
        Unit(DivisionStaff, "Name = Division Staff\r\nModelType0 = 5|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        ClearLog();
    }

    static std::string UidText(const std::vector<int32_t>& uids) {
        std::string text;
        for (int32_t uid : uids) {
            if (!text.empty()) text += ' ';
            text += std::to_string(uid);
        }
        return text;
    }
    // The units of the group other than the one given.
    static std::vector<TUnit*> Others(const TGroup& group, const TUnit* unit) {
        std::vector<TUnit*> others;
        for (int32_t i = 0; i < group.Count(); ++i)
            if (group.GetUnit(i) != unit) others.push_back(group.GetUnit(i));
        return others;
    }
};

TEST_F(UnitMergeTest, TheHistoryReadsAndEditsItsEntries) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* unit = UnitOf(group, Brigade, "Brigade", {{LineInf, 2}});
    unit->MergeHistory = "A|5|cmd|1000010 1000011&";
    EXPECT_EQ(unit->GetMergeCount(), 1);
    std::string name = "n", uids = "u", commander = "c";
    EXPECT_EQ(unit->GetMergeEntry(1, name, uids, commander), -1);
    EXPECT_EQ(unit->GetMergeEntry(-1, name, uids, commander), -1);
    EXPECT_EQ(name + uids + commander, "nuc"); // outputs untouched
    EXPECT_EQ(unit->GetMergeEntryDef(0), UnitDefs->Get(5));
    EXPECT_EQ(unit->GetMergeEntryDef(1), nullptr);
    EXPECT_EQ(unit->GetFirstMergeName(), "A");
    EXPECT_TRUE(unit->IsInMergeHistory(1000011));
    unit->DeleteMergeEntry(1); // beyond the last: nothing
    EXPECT_EQ(unit->MergeHistory, "A|5|cmd|1000010 1000011&");
    unit->DeleteMergeEntry(0);
    EXPECT_EQ(unit->MergeHistory, "");
    EXPECT_EQ(unit->GetFirstMergeName(), "");

    // Whole UIDs are compared: 1000001 is neither part of a longer UID nor of
    // a name.
    unit->MergeHistory = "1000001 Foot|1|c|10000012&B|99|d|7 8&";
    EXPECT_FALSE(unit->IsInMergeHistory(1000001));
    EXPECT_TRUE(unit->IsInMergeHistory(10000012));
    EXPECT_EQ(unit->GetMergeNameOfElement(8), "B");
    EXPECT_EQ(unit->GetMergeNameOfElement(1000001), "");
    EXPECT_EQ(unit->GetMergeEntryDef(1), nullptr); // type 99 is unknown
    // The setter keeps the type and writes "|" and "&" of the texts as "/".
    unit->SetMergeEntry(1, "Left|Right", " 7 ", "a&b");
    unit->SetMergeEntry(2, "X", "1", "y"); // out of range: nothing
    EXPECT_EQ(unit->MergeHistory, "1000001 Foot|1|c|10000012&Left/Right|99|a/b|7&");
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitMergeTest, RemovingMergedUnitsByNameFreesTheirElements) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* unit = UnitOf(group, Brigade, "Brigade", {{LineInf, 5}});
    const std::vector<int32_t> e = Uids(*unit);
    unit->MergeHistory = "A|1|c|" + std::to_string(e[1]) + "&A|1|c|" + std::to_string(e[2]) + " 999&B|1|c|" +
                         std::to_string(e[3]) + "&";
    EXPECT_TRUE(unit->RemoveMergedUnitByName("A"));
    EXPECT_EQ(Uids(*unit), (std::vector<int32_t>{e[0], e[3], e[4]}));
    EXPECT_EQ(unit->MergeHistory, "B|1|c|" + std::to_string(e[3]) + "&");
    EXPECT_FALSE(unit->RemoveMergedUnitByName("C"));
}

TEST_F(UnitMergeTest, WhatAUnitMayAbsorb) {
    struct Case {
        const char* What;
        int32_t Type;
        std::initializer_list<std::pair<int32_t, int32_t>> Models;
        bool Merges;
    } const cases[] = {
        {"a 3-element line unit", Battalion, {{Skirmishers, 3}}, true},
        {"a 4-element line unit", Company, {{Skirmishers, 4}}, false},
        {"a unit with a family-66 element", PioneerCompany, {{Pioneers, 1}, {Skirmishers, 1}}, false},
        {"a unit with a second staff", DivisionStaff, {{DivStaff, 1}}, false},
        {"a lone general", LoneGeneral, {{General, 1}}, true},
        {"a supply unit", Train, {{Wagons, 2}}, false},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 3, {Division});
        TUnit* division = group->GetUnit(0);
        ASSERT_EQ(division->Count(), 5);
        TUnit* other = UnitOf(group, c.Type, "Other", c.Models);
        EXPECT_EQ(division->CanMerge(other), c.Merges) << c.What;
    }

    // A fixed, raising, GHQ or HQ unit absorbs nothing.
    const std::vector<std::function<void(TUnit&)>> marks{
        [](TUnit& u) { u.Fixed = 1; }, [](TUnit& u) { u.SetRaising(true); },
        [](TUnit& u) { u.GHQName = "GHQ"; }, [](TUnit& u) { u.HQName = "HQ"; }};
    for (size_t m = 0; m < marks.size(); ++m) {
        TGroup* group = StackOf(Human, 3, {Division});
        TUnit* division = group->GetUnit(0);
        TUnit* battalion = UnitOf(group, Battalion, "Battalion", {{Skirmishers, 3}});
        marks[m](*division);
        EXPECT_FALSE(division->CanMerge(battalion)) << m;
    }

    // A type with a family composition takes only its families up to their
    // number; one with models only counts places per sub-type.
    TGroup* group = StackOf(Human, 3, {});
    TUnit* company = UnitOf(group, Company, "Company", {{Skirmishers, 2}});
    EXPECT_TRUE(company->CanMerge(UnitOf(group, Battalion, "Two", {{Skirmishers, 2}})));
    EXPECT_FALSE(company->CanMerge(UnitOf(group, Battalion, "Three", {{Skirmishers, 3}})));
    EXPECT_FALSE(company->CanMerge(UnitOf(group, Brigade, "Line", {{LineInf, 1}})));
    TUnit* brigade = UnitOf(group, Brigade, "Brigade", {{LineInf, 1}});
    EXPECT_TRUE(brigade->CanMerge(UnitOf(group, Brigade, "Two Line", {{LineInf, 2}})));
    EXPECT_FALSE(brigade->CanMerge(UnitOf(group, Brigade, "Three Line", {{LineInf, 3}})));
}

TEST_F(UnitMergeTest, AMergedUnitComesBackAsItsOwnType) {
    TGroup* group = StackOf(Human, 3, {Division});
    TUnit* division = group->GetUnit(0);
    division->Activated = 1;
    TUnit* battalion = UnitOf(group, Battalion, "Left|Right", {{Skirmishers, 3}});
    battalion->Activated = 0;
    const std::vector<int32_t> absorbed = Uids(*battalion);
    EXPECT_TRUE(division->Merge(battalion, true, false));
    ASSERT_EQ(group->Count(), 1);
    EXPECT_EQ(division->Count(), 8);
    EXPECT_EQ(division->Activated, 0);
    EXPECT_EQ(division->MergeHistory, "Left/Right|7|Left/Right|" + UidText(absorbed) + "&");
    EXPECT_EQ(division->GetMergedUnitType(), Battalion); // no leader

    EXPECT_TRUE(division->CanUnmerge());
    EXPECT_TRUE(division->Unmerge(false, true));
    ASSERT_EQ(group->Count(), 2);
    TUnit* back = Others(*group, division)[0];
    EXPECT_EQ(back->UnitType, Battalion);
    EXPECT_EQ(back->Name, "Left/Right");
    std::vector<int32_t> uids = Uids(*back);
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, absorbed);
    EXPECT_EQ(division->Count(), 5);
    EXPECT_EQ(division->MergeHistory, "");
    EXPECT_FALSE(division->Unmerge(false, true));
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitMergeTest, AfterAMergeASecondForeignLeaderMovesIntoAUnitOfHisOwn) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* brigade = UnitOf(group, Brigade, "Brigade", {{LineInf, 1}});
    TUnit* general = UnitOf(group, LoneGeneral, "Harrow", {{General, 1}});
    TUnit* olt = UnitOf(group, OltsCommand, "Olt", {{Brigadier, 1}});
    EXPECT_TRUE(brigade->Merge(std::vector<TUnit*>{general, olt}, true, true));
    EXPECT_EQ(brigade->CountLeaders(), 1);
    ASSERT_EQ(group->Count(), 2);
    const TUnit* moved = Others(*group, brigade)[0];
    ASSERT_EQ(moved->Count(), 1);
    const TSubUnit* leader = moved->GetSubUnit(0);
    EXPECT_TRUE(leader->IsLeader());
    EXPECT_EQ(moved->UnitType, leader->ModelUID == General ? LoneGeneral : OltsCommand);
    EXPECT_NE(brigade->GetLeader()->ModelUID, leader->ModelUID);
}

TEST_F(UnitMergeTest, UnmergingAnEntryWhoseElementsAreGone) {
    // The last entry's elements are gone: skirmishers no entry lists move.
    TGroup* group = StackOf(Human, 3, {Division});
    TUnit* division = group->GetUnit(0);
    division->CreateSubUnits(Skirmishers, 2, "", -1, -1);
    division->MergeHistory = "Old|7|c|99901 99902&";
    EXPECT_TRUE(division->Unmerge(false, false));
    ASSERT_EQ(group->Count(), 2);
    const TUnit* back = Others(*group, division)[0];
    EXPECT_EQ(back->UnitType, Battalion);
    EXPECT_EQ(back->CountSubUnitsOfFamily(32), 2);
    EXPECT_EQ(division->MergeHistory, "");

    // Every skirmisher is listed by an earlier entry: none can move, the new
    // unit goes and the entry is dropped all the same.
    group = StackOf(Human, 3, {Division});
    division = group->GetUnit(0);
    const int32_t listed = division->CreateSubUnits(Skirmishers, 1, "", -1, -1)->UID;
    division->MergeHistory = "First|7|c|" + std::to_string(listed) + "&Old|7|c|99901&";
    EXPECT_TRUE(division->Unmerge(false, false));
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(division->Count(), 6);
    EXPECT_EQ(division->MergeHistory, "First|7|c|" + std::to_string(listed) + "&");

    // An entry of an unknown unit type is dropped without a unit (and
    // without a critical line).
    division->MergeHistory = "Lost|77|c|" + std::to_string(listed) + "&";
    EXPECT_TRUE(division->Unmerge(false, false));
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(division->MergeHistory, "");
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitMergeTest, SlicingGivesEachElementOfASingleModelTypeAUnit) {
    struct Case {
        bool LeadersOnly;
        std::vector<int32_t> Types; // of the units made, in the order made
        int32_t Left;               // elements the unit keeps
        int32_t OwnType;            // the unit's type afterwards
    } const cases[] = {
        // From the last element on, while more than one is left; the general
        // left alone takes his own type.
        {false, {Brigade, Brigade, ArmyHQ}, 1, LoneGeneral},
        {true, {LoneGeneral}, 3, Corps},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 3, {});
        TUnit* unit = UnitOf(group, Corps, "Corps", {{General, 1}, {Staff, 1}, {LineInf, 2}});
        TUnit* last = unit->SliceToElements(c.LeadersOnly);
        std::vector<int32_t> types;
        for (const TUnit* other : Others(*group, unit)) {
            EXPECT_EQ(other->Count(), 1);
            EXPECT_EQ(other->GetSubUnit(0)->Name, other->Name);
            types.push_back(other->UnitType);
        }
        EXPECT_EQ(types, c.Types) << c.LeadersOnly;
        EXPECT_EQ(last, group->GetUnit(group->Count() - 1));
        EXPECT_EQ(unit->Count(), c.Left) << c.LeadersOnly;
        EXPECT_EQ(unit->UnitType, c.OwnType) << c.LeadersOnly;
        EXPECT_FALSE(group->SuspendUpdate);
    }
    // Pioneers have no unit type of their own.
    TGroup* group = StackOf(Human, 3, {});
    EXPECT_EQ(UnitOf(group, PioneerCompany, "Pioneers", {{Pioneers, 2}})->SliceToElements(false), nullptr);
}

TEST_F(UnitMergeTest, TheHistoryFollowsTheElements) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* unit = UnitOf(group, Company, "Company", {{Skirmishers, 3}});
    const std::vector<int32_t> e = Uids(*unit);
    // A listed element is gone: the entry lists fewer than its type, the
    // missing skirmisher is made again and listed by it.
    unit->MergeHistory = "Bn|7|c|" + UidText({e[1], e[2], 424242}) + "&";
    EXPECT_TRUE(unit->IsMissingElements());
    EXPECT_EQ(unit->MergeHistory, "Bn|7|c|" + UidText({e[1], e[2]}) + "&");
    EXPECT_EQ(unit->GetMissingModel(23), -1);
    EXPECT_EQ(unit->GetMissingModel(32), Skirmishers);
    TSubUnit* made = unit->CreateMissingElement(32);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(unit->MergeHistory, "Bn|7|c|" + UidText({e[1], e[2], made->UID}) + "&");
    // The entry is whole again; the unit's own part (one of four) still
    // lacks elements, which go to it.
    EXPECT_TRUE(unit->IsMissingElements());
    made = unit->CreateMissingElement(32);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(unit->IsInMergeHistory(made->UID));
    EXPECT_EQ(unit->Count(), 5);

    // A unit left with one element takes the type and name of the entry
    // whose composition holds its model.
    TUnit* alone = UnitOf(group, Division, "Division", {{Skirmishers, 1}});
    alone->MergeHistory = "Line|1|c|1&Skirmish|7|c|2&";
    alone->UpdateMergeHistory();
    EXPECT_EQ(alone->UnitType, Battalion);
    EXPECT_EQ(alone->Name, "Skirmish");
    EXPECT_EQ(alone->MergeHistory, "");

    // Entries nothing can come back from are dropped from the end.
    TUnit* division = UnitOf(group, Division, "Division", {{DivStaff, 1}, {LineInf, 3}});
    division->MergeHistory = "Bn|7|c|999005&Other|2|c|999006&";
    division->UpdateMergeHistory();
    EXPECT_EQ(division->MergeHistory, "");
}

TEST_F(UnitMergeTest, LeaderlessCombinedUnitsFallApartBeforeTheTurn) {
    TGroup* group = StackOf(Human, 3, {Division});
    TUnit* division = group->GetUnit(0);
    TUnit* first = UnitOf(group, Battalion, "1st Skirmishers", {{Skirmishers, 3}});
    EXPECT_TRUE(division->Merge(first, true, false));
    division->ShortNameText = "1st Div";
    Human->DissolveLeaderlessMerges();
    // The unit takes its first entry's type and name, then splits it off.
    EXPECT_EQ(division->UnitType, Battalion);
    EXPECT_EQ(division->Name, "Skirmish Battalion");
    EXPECT_EQ(division->ShortNameText, "");
    EXPECT_EQ(division->MergeHistory, "");
    EXPECT_EQ(group->Count(), 2);

    // A unit with a leader keeps its merged units; a first entry of an
    // unknown type leaves the unit its own type.
    TGroup* led = StackOf(Human, 3, {});
    TUnit* corps = UnitOf(led, Corps, "Corps", {{Brigadier, 1}, {LineInf, 2}});
    corps->MergeHistory = "Bn|7|c|1&";
    TUnit* lost = UnitOf(led, Brigade, "Lost", {{LineInf, 2}});
    lost->MergeHistory = "Old|77|c|999001&";
    Human->DissolveLeaderlessMerges();
    EXPECT_EQ(corps->MergeHistory, "Bn|7|c|1&");
    EXPECT_EQ(lost->UnitType, Brigade);
    EXPECT_EQ(lost->Name, "Lost");
    EXPECT_TRUE(Log().empty());
}

TEST_F(UnitMergeTest, ALeaderRemovedFromACombinedUnitFirstGivesBackItsUnits) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* corps = UnitOf(group, Corps, "Corps", {{Brigadier, 1}, {LineInf, 2}});
    TUnit* battalion = UnitOf(group, Battalion, "Skirmishers", {{Skirmishers, 3}});
    EXPECT_TRUE(corps->Merge(battalion, true, true));
    ASSERT_EQ(group->Count(), 1);
    EXPECT_FALSE(Human->RemoveSubUnit(corps->GetLeader()));
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(corps->Count(), 2);
    EXPECT_EQ(corps->MergeHistory, "");
    EXPECT_EQ(Others(*group, corps)[0]->UnitType, Battalion);
}

TEST_F(UnitMergeTest, AFullRecalculationChecksEveryUnitsConsistency) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* staff = UnitOf(group, Brigade, "Staff", {{DivStaff, 1}});
    staff->MergeHistory = "A|1|c|1&";
    group->Update(2);
    EXPECT_EQ(staff->UnitType, Brigade);
    group->Update(3);
    EXPECT_EQ(staff->UnitType, DivisionStaff);
    EXPECT_EQ(staff->MergeHistory, "");
}

} // namespace
