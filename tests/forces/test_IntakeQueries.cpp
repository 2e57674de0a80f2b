// What the order intake asks of units, stacks and region records: the order
// of a unit's elements, leaders moved into units of their own type, the
// consistency of one-element units, the cohesion recorded for the turn, the
// hits percentages of units and stacks, the orders a stack takes over from
// another, and the best fleet of a region. Over the stack tests' map, with
// transport ships (two per squadron, 10 weight each of stack-wide
// transport) and a unit type of Brigadier Olt alone.
#include "forces/LineMapTest.h"

#include "ai/UAIAgenda.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "forces/USubUnit.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t OltsCommand = 6;

class IntakeQueriesTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Dir.Write("Abilities/a2.abi", "UID = 2\r\nName = Hold\r\nKind = 2\r\nParam0 = 10\r\n");
        Abilities = std::make_unique<TAbiDefs>(Dir.File("Abilities"));
        UAbiDef::AbiDefs = Abilities.get();
        Model(Ships, "Name = Transports\r\nFamily = 92\r\nHits = 4\r\nCohesion = 50\r\nMove Type = 7\r\n"
                              "Ability0 = 2\r\n");
        LoadModels();
        Unit(OltsCommand, "Name = Olt's Command\r\nModelType0 = 6|1\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        SavedCohesion = USettings::rulCohesion;
        USettings::rulCohesion = true;
        ClearLog();
    }
    void TearDown() override {
        USettings::rulCohesion = SavedCohesion;
        LineMapTest::TearDown();
    }

    static std::vector<int32_t> Models(const TUnit& unit) {
        std::vector<int32_t> models;
        for (int32_t i = 0; i < unit.Count(); ++i) models.push_back(unit.GetSubUnit(i)->ModelUID);
        return models;
    }

    bool SavedCohesion = false;
};

TEST_F(IntakeQueriesTest, ElementsSortByFamilyTableThenByDescendingUID) {
    TGroup* group = StackOf(Human, 3, {});
    // Families in creation order: 72, 23, 23, 11, 0.
    TUnit* unit = UnitOf(group, Corps, "Mixed", {{Wagons, 1}, {LineInf, 2}, {Staff, 1}, {Brigadier, 1}});
    const std::vector<int32_t> created = Uids(*unit);
    unit->SortSubUnits();
    EXPECT_EQ(Models(*unit), (std::vector<int32_t>{Brigadier, Staff, LineInf, LineInf, Wagons}));
    EXPECT_EQ(Uids(*unit), (std::vector<int32_t>{created[4], created[3], created[2], created[1], created[0]}));
    EXPECT_TRUE(Log().empty());

    // Elements of a family outside the table leave the unit, with one line.
    UModels::Models->Get(Wagons)->Family = 200;
    TUnit* odd = UnitOf(group, Train, "Odd Train", {{Wagons, 2}, {LineInf, 1}});
    odd->SortSubUnits();
    EXPECT_EQ(Models(*odd), std::vector<int32_t>{LineInf});
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TUnit.SortSubUnits", "2", "SubUnits in",
                                                       std::to_string(odd->UID), "Odd Train",
                                                       "have an erroneous family type"})});
}

TEST_F(IntakeQueriesTest, OneElementUnitsTakeTheirElementsUnitType) {
    struct Case {
        int32_t Model;
        int32_t Type;                // after the check
        const char* UnitName;        // after the check
        const char* ElementName;     // after the check
        bool HistoryCleared;
    } const cases[] = {
        {General, LoneGeneral, "General", "General Harrow", true}, // a leader: both renamed
        {Staff, ArmyHQ, "Old Name", "Army Staff", true},           // a GHQ element keeps the names
        {LineInf, Brigade, "Old Name", "Line Infantry", false},    // an ordinary element: nothing
    };
    TGroup* group = StackOf(Human, 3, {});
    for (const Case& c : cases) {
        TUnit* unit = UnitOf(group, Brigade, "Old Name", {{c.Model, 1}});
        unit->MergeHistory = "Alpha|1|Col. A|11&";
        unit->CheckConsistency();
        EXPECT_EQ(unit->UnitType, c.Type) << c.Model;
        EXPECT_EQ(unit->Name, c.UnitName) << c.Model;
        EXPECT_EQ(unit->GetSubUnit(0)->Name, c.ElementName) << c.Model;
        EXPECT_EQ(unit->MergeHistory.empty(), c.HistoryCleared) << c.Model;
    }
    EXPECT_TRUE(Log().empty()); // renaming is reported only with FullDebug

    // With FullDebug the renaming is reported; an element that no unit type
    // holds alone is reported, more severely with FullDebug.
    USettings::FullDebug = true;
    TUnit* leader = UnitOf(group, Brigade, "Harrow's Staff", {{General, 1}});
    leader->CheckConsistency();
    TUnit* staff = UnitOf(group, Brigade, "1st Division Staff", {{DivStaff, 1}});
    staff->MergeHistory = "Alpha|1|Col. A|11&";
    staff->CheckConsistency();
    EXPECT_EQ(staff->UnitType, Brigade);
    EXPECT_EQ(staff->MergeHistory, "");
    const std::string leaderElement = std::to_string(leader->GetSubUnit(0)->UID);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TUnit.CheckConsistency", std::to_string(leader->UID), "Harrow's Staff",
                                  "renamed from UnitDef DB to ", "General"}),
                         Line(0, {"TUnit.CheckConsistency", leaderElement, "Harrow's Staff",
                                  "renamed from Model DB to ", "General Harrow"}),
                         Line(2, {"TUnit.CheckConsistency", "Unit (UID, Name):", std::to_string(staff->UID),
                                  "1st Division Staff", "is a SU without corresponding unit in the DB"})}));
    USettings::FullDebug = false;
    ClearLog();
    TUnit* second = UnitOf(group, Brigade, "2nd Division Staff", {{DivStaff, 1}});
    second->CheckConsistency();
    EXPECT_EQ(Log(), std::vector<std::string>{Line(1, {"TUnit.CheckConsistency", "Unit (UID, Name):",
                                                       std::to_string(second->UID), "2nd Division Staff",
                                                       "is a SU without corresponding unit in the DB"})});
}

TEST_F(IntakeQueriesTest, LeadersOfANamedModelTakeTheModelsName) {
    TGroup* group = StackOf(Human, 3, {});
    TUnit* unit = UnitOf(group, Corps, "Corps", {{Brigadier, 1}, {LineInf, 2}});
    unit->GetSubUnit(0)->Name = "Col. Renamed";
    unit->GetSubUnit(1)->Name = "Grenadiers";
    unit->CheckConsistency();
    EXPECT_EQ(unit->GetSubUnit(0)->Name, "Col. Renamed"); // the model has no name list
    UModels::Models->Get(Brigadier)->CustomNames.Add(-1, "Olt the Elder");
    UModels::Models->Get(LineInf)->CustomNames.Add(-1, "Fusiliers");
    unit->CheckConsistency();
    EXPECT_EQ(unit->GetSubUnit(0)->Name, "Brigadier Olt");
    EXPECT_EQ(unit->GetSubUnit(1)->Name, "Grenadiers"); // not a leader
}

TEST_F(IntakeQueriesTest, SurplusLeadersMoveIntoUnitsOfTheirOwnType) {
    struct Case {
        const char* History;
        int32_t MovedModel, KeptModel;
    } const cases[] = {
        // The last leader moves first ...
        {"", General, Brigadier},
        // ... unless a merge entry accounts for its type while another's is not.
        {"Harrow's|0|Harrow|1&", Brigadier, General},
        // With every leader's type in the history the last one moves all the same.
        {"Harrow's|0|Harrow|1&Olt's|6|Olt|2&", General, Brigadier},
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 3, {});
        TUnit* unit = UnitOf(group, Brigade, "Brigade", {{LineInf, 2}, {Brigadier, 1}, {General, 1}});
        unit->MergeHistory = c.History;
        EXPECT_TRUE(unit->CheckLeaderConsistency());
        ASSERT_EQ(group->Count(), 2) << c.History;
        EXPECT_EQ(Models(*unit), (std::vector<int32_t>{LineInf, LineInf, c.KeptModel})) << c.History;
        const TUnit* moved = group->GetUnit(group->GetUnit(0) == unit ? 1 : 0);
        EXPECT_EQ(Models(*moved), std::vector<int32_t>{c.MovedModel}) << c.History;
        EXPECT_EQ(moved->UnitType, c.MovedModel == General ? LoneGeneral : OltsCommand) << c.History;
        // Named after the leader, then by the stack's full recalculation
        // after its unit type.
        EXPECT_EQ(moved->Name, c.MovedModel == General ? "General" : "Olt's Command") << c.History;
        EXPECT_EQ(moved->GetSubUnit(0)->GetUnitUID(), moved->UID);
    }
    // A leader of the unit's own type, or of no single-model type, stays.
    TGroup* group = StackOf(Human, 3, {});
    TUnit* own = UnitOf(group, LoneGeneral, "Staff", {{General, 2}, {Commodore, 1}});
    EXPECT_TRUE(own->CheckLeaderConsistency());
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(own->Count(), 3);
    EXPECT_TRUE(Log().empty());
}

TEST_F(IntakeQueriesTest, TheTurnStartCohesionIsTheSnapshot) {
    TGroup* group = StackOf(Human, 3, {Brigade});
    TUnit* unit = group->GetUnit(0);
    TSubUnit* element = unit->GetSubUnit(0);
    element->SetCohesion(40);
    const int32_t percent = element->GetCohesionPercent(false);
    ASSERT_LT(percent, 100);
    unit->SnapshotCohesion();
    EXPECT_EQ(element->TurnStartCohesion, 40);
    EXPECT_EQ(element->TurnMaxCohesion, element->MaxCohesion());
    element->SetCohesion(element->MaxCohesion());
    EXPECT_EQ(element->GetCohesionPercent(true), percent);
    EXPECT_EQ(element->GetCohesionPercent(false), 100);
}

TEST_F(IntakeQueriesTest, HitsPercentagesOfUnitsAndStacks) {
    TGroup* group = StackOf(Human, 3, {Brigade, Brigade, LoneGeneral, Train});
    TUnit* worn = group->GetUnit(0);
    TUnit* short1 = group->GetUnit(1);
    worn->GetSubUnit(0)->SetHits(6);        // 30 of 36
    short1->Delete(2);                       // 24 of 24, of 36 by composition
    group->GetUnit(3)->GetSubUnit(0)->SetHits(1); // a train: not counted
    struct Case {
        const TUnit* Unit;
        bool ByComposition;
        int32_t Percent;
    } const cases[] = {{worn, false, 83}, {worn, true, 83}, {short1, false, 100}, {short1, true, 67}};
    for (const Case& c : cases) EXPECT_EQ(c.Unit->GetHitsPercent(c.ByComposition), c.Percent) << c.ByComposition;
    EXPECT_EQ(group->GetAverageHitsPercent(false), (83 + 100) / 2);
    EXPECT_EQ(group->GetAverageHitsPercent(true), (83 + 67) / 2);
    // Lone leaders and trains only: nothing counts.
    EXPECT_EQ(StackOf(Human, 3, {LoneGeneral, Train})->GetAverageHitsPercent(true), 100);
    EXPECT_EQ(StackOf(Human, 3, {})->GetAverageHitsPercent(false), 100);
}

// Hits come from files too: far beyond the models' (or below zero) they give
// 100 and 0, never a number an integer cannot hold.
TEST_F(IntakeQueriesTest, HitsFarOutsideTheModelsStayWithinZeroAndHundred) {
    TGroup* group = StackOf(Human, 3, {Brigade, Brigade});
    TSubUnit* strong = group->GetUnit(0)->GetSubUnit(0);
    TSubUnit* weak = group->GetUnit(1)->GetSubUnit(0);
    strong->Hits = 2000000000;
    weak->Hits = -2000000000;
    EXPECT_EQ(group->GetUnit(0)->GetHitsPercent(false), 100);
    EXPECT_EQ(group->GetUnit(1)->GetHitsPercent(true), 0);
    EXPECT_EQ(strong->GetHitsPercent(), 100);
    EXPECT_EQ(weak->GetHitsPercent(), 0);
}

TEST_F(IntakeQueriesTest, AStackTakesTheOrdersOfItsCopy) {
    TGroup* world = StackOf(Human, 3, {Brigade});
    TGroup* order = StackOf(Human, 3, {Brigade});
    order->SetPosture(2);
    order->AINote = "hold the ford";
    order->SetSpecOrder(7, true, false);
    auto agenda = std::make_unique<TAIAgenda>(order->UID);
    agenda->RegionUID = 4;
    order->Agendas.Add(std::move(agenda));
    // Standing still: the destination stays.
    world->CopyOrdersFrom(*order);
    EXPECT_EQ(world->Posture, 2);
    EXPECT_EQ(world->EndSubSpace, 3);
    EXPECT_EQ(world->AINote, "hold the ford");
    ASSERT_EQ(world->Agendas.Count(), 1);
    EXPECT_EQ(world->Agendas.Get(0)->OwnerUID, world->UID);
    EXPECT_EQ(world->Agendas.Get(0)->RegionUID, 4);
    // A special order the stack may use (a forced march) is carried.
    EXPECT_TRUE(world->HasSpecOrder(7));
    // Moving: the destination and its display point.
    order->SetPosGuard(true);
    order->SetEndSubSpace(7);
    order->SetDestPosX(710);
    order->SetDestPosY(70);
    order->SetPosGuard(false);
    world->CopyOrdersFrom(*order);
    EXPECT_EQ(world->EndSubSpace, 7);
    EXPECT_EQ(world->DestPosX, 710);
    EXPECT_EQ(world->DestPosY, 70);
    EXPECT_FALSE(world->GetPosGuard());
}

TEST_F(IntakeQueriesTest, TheBestFleetHasTheLargestTransportCapacity) {
    TRegion* record = Human->GetRegions().Fetch(6, true);
    EXPECT_EQ(record->GetBestFleet(), nullptr);
    StackOf(Human, 6, {Brigade}); // not naval
    TGroup* small = StackOf(Human, 6, {Squadron});
    EXPECT_EQ(record->GetBestFleet(), small);
    TGroup* large = StackOf(Human, 6, {Squadron, Squadron});
    TGroup* equal = StackOf(Human, 6, {Squadron, Squadron});
    EXPECT_EQ(large->GetTransportCapacity(), 40);
    EXPECT_EQ(record->GetBestFleet(), large); // the first of equals
    StackOf(Computer, 6, {Squadron, Squadron, Squadron}); // another faction's
    EXPECT_EQ(record->GetBestFleet(), large);
    // A fleet held in place is passed over.
    large->GetUnit(1)->Fixed = 999;
    EXPECT_EQ(record->GetBestFleet(), equal);
}

} // namespace
