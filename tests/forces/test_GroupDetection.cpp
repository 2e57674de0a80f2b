// What a stack hides and patrols, the patrols of the factions around it, and
// the front that holds a stack too weak to pass the enemy's patrols. Over the
// eight-region line of the stack tests (region 6 is water); simple loyalty
// off and diplomacy mode 0, so the two factions are hostile; cohesion rules
// and the fog of war off unless a test says otherwise.
#include "forces/LineMapTest.h"

#include "affairs/UGameEvent.h"
#include "database/UStrucDef.h"
#include "forces/USubUnit.h"
#include "support/TestSupport.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr int32_t Scouts = 8, Pickets = 9;
constexpr int32_t ScoutTroop = 6, PicketLine = 7;
constexpr int32_t BlockByFrontMessage = 58;

class GroupDetectionTest : public LineMapTest {
protected:
    void SetUp() override {
        LineMapTest::SetUp();
        Model(Scouts, "Name = Scouts\r\nFamily = 23\r\nHits = 10\r\nCohesion = 100\r\nPatrol = 16\r\n");
        Model(Pickets, "Name = Pickets\r\nFamily = 23\r\nHits = 10\r\nCohesion = 100\r\nPatrol = 10\r\n");
        LoadModels();
        Unit(ScoutTroop, "Name = Scout Troop\r\nModelType0 = 8|4\r\n");
        Unit(PicketLine, "Name = Picket Line\r\nModelType0 = 9|4\r\n");
        UnitDefs = std::make_unique<TListUnitDefs>(Dir.File("Units"));
        UUnitDef::ListUnitDefs = UnitDefs.get();
        Dir.Write("Structures/s0.str", "UID = 0\r\nName = Fort\r\nKind = 1\r\nMaxLevel = 3\r\nDayCost = 30\r\n");
        Dir.Write("Structures/s1.str", "UID = 1\r\nName = Harbour\r\nKind = 0\r\nMaxLevel = 5\r\nDayCost = 90\r\n");
        StrucDefs = std::make_unique<TStrucDefs>(Dir.File("Structures"));
        UStrucDef::StrucDefs = StrucDefs.get();
        Saved = {USettings::rulSimpleLoyalty, USettings::rulDiplomacyMode, USettings::rulCohesion,
                 USettings::FoWActivated,     USettings::cbtProtCoef};
        USettings::rulSimpleLoyalty = false;
        USettings::rulDiplomacyMode = 0;
        USettings::rulCohesion = false;
        USettings::FoWActivated = false;
        for (const TFaction* faction : {Human, Computer})
            World.RelationMatrix.AddColumn(faction->UID, TFaction::RelUnset);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulSimpleLoyalty = Saved.SimpleLoyalty;
        USettings::rulDiplomacyMode = Saved.Mode;
        USettings::rulCohesion = Saved.Cohesion;
        USettings::FoWActivated = Saved.FoW;
        USettings::cbtProtCoef = Saved.ProtCoef;
        UStrucDef::StrucDefs = nullptr;
        LineMapTest::TearDown();
    }
    // The region commons and the factions' path links.
    void Rebuild() const {
        World.RegionCmns()->BaseUpdates();
        for (TFaction* faction : {Human, Computer}) {
            faction->BuildPathNodes();
            faction->BuildPFLinks();
        }
    }
    void SetControl(TFaction* faction, int32_t region, int32_t control) const {
        faction->GetRegions().Fetch(region, true)->SetControl(control);
    }
    TStructure* Fort(TFaction* owner, int32_t region, int32_t level, int32_t def = 0) const {
        TRegion* record = owner->GetRegions().Fetch(region, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(def, owner->UID, rec);
        std::unique_ptr<TStructure> fort = TStructure::Create(&record->GetStructures(), rec);
        TStructure* held = fort.get();
        EXPECT_TRUE(record->AddStructure(fort));
        held->Level = level;
        return held;
    }
    void SetHideBonus(int32_t bonus) const {
        for (auto& value : Terrains->Item(0)->HideBonus) value = bonus;
    }

    std::unique_ptr<TStrucDefs> StrucDefs;
    struct {
        bool SimpleLoyalty;
        int32_t Mode;
        bool Cohesion, FoW;
        int32_t ProtCoef;
    } Saved{};
};

TEST_F(GroupDetectionTest, HideAndEvasionInsideTheCityAndBesideAStructure) {
    SetHideBonus(2);
    TGroup* group = StackOf(Human, 3, {Brigade});
    Rebuild();
    // Line infantry hide 1 and evade 1: hide 1 + terrain 2 + small stack 1;
    // evasion 1 + 5 x terrain 2 + small stack 3.
    EXPECT_EQ(group->GetHideValue(-1), 4);
    EXPECT_EQ(group->GetEvasion(), 14);
    struct Case {
        int32_t InCity, Posture;
        bool Structure;
        int32_t Hide, Evasion;
    } const cases[] = {
        {1, 0, false, 1, 1},  // inside the city with troops
        {0, 0, true, 1, 14},  // beside a structure, not passive: hide 1 whatever the terrain
        {0, 2, true, 4, 14},  // passive: the terrain counts
        {1, 2, true, 1, 1},
    };
    for (const Case& c : cases) {
        if (c.Structure && World.RegionCmns()->Get(3)->Structures.Count() == 0) {
            Fort(Human, 3, 1);
            Rebuild();
        }
        group->SetInCity(c.InCity);
        group->SetPosture(c.Posture);
        group->ResetQueryCaches();
        EXPECT_EQ(group->GetHideValue(-1), c.Hide) << c.InCity << " " << c.Posture << " " << c.Structure;
        EXPECT_EQ(group->GetEvasion(), c.Evasion) << c.InCity << " " << c.Posture << " " << c.Structure;
    }
    // The recalculation forgets the cached values.
    group->SetInCity(0);
    group->SetPosture(2);
    EXPECT_EQ(group->GetHideValue(-1), 1);
    group->Update(1);
    EXPECT_EQ(group->GetHideValue(-1), 4);
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupDetectionTest, PatrolIsWeighedByCohesionAndRaisedByEntrenchment) {
    TGroup* group = StackOf(Human, 3, {ScoutTroop});
    struct Case {
        bool Cohesion;
        int32_t Entrench, ProtCoef, Patrol;
    } const cases[] = {
        {false, 0, 80, 64},
        {false, 2, 80, 100}, // 64 / 80 x 100 = 80, 80 / 80 x 100 = 100
        {false, 1, 90, 71},  // 71.1
        {true, 0, 80, 32},   // half cohesion: 16 x 50 / 100 per element
    };
    for (const Case& c : cases) {
        USettings::rulCohesion = c.Cohesion;
        USettings::cbtProtCoef = c.ProtCoef;
        for (int32_t e = 0; e < 4; ++e) {
            TSubUnit* element = group->GetUnit(0)->GetSubUnit(e);
            element->SetCohesion(c.Cohesion ? element->MaxCohesion() / 2 : element->MaxCohesion());
        }
        group->SetEntrenchLevel(c.Entrench);
        group->ResetQueryCaches();
        EXPECT_EQ(group->GetPatrolValue(), c.Patrol) << c.Entrench << " " << c.ProtCoef;
    }
}

TEST_F(GroupDetectionTest, RegionPatrolsAddTheFortAndAThirdOfTheControlAtMostDoublingTheTotal) {
    const TRegionCmns& commons = *World.RegionCmns();
    TGroup* pickets = StackOf(Human, 3, {PicketLine}); // patrol 40
    SetControl(Human, 3, 60);
    Rebuild();
    EXPECT_EQ(commons.GetFriendlyPatrolValue(Human->UID, 3), 40); // no fort: no control bonus
    TStructure* fort = Fort(Human, 3, 0);
    Rebuild();
    EXPECT_EQ(commons.GetFriendlyPatrolValue(Human->UID, 3), 60); // 40 + min(round(19.8), 40)
    fort->Level = 1;
    EXPECT_EQ(commons.GetFriendlyPatrolValue(Human->UID, 3), 120); // 60 + 40 = 100, + min(20, 100)
    pickets->SetPosture(2);                                         // passive stacks do not patrol
    EXPECT_EQ(commons.GetFriendlyPatrolValue(Human->UID, 3), 80);
    pickets->SetPosture(0);
    pickets->SetInCity(1);
    EXPECT_EQ(commons.GetFriendlyPatrolValue(Human->UID, 3), 80);
    pickets->SetInCity(0);
    // For the enemy the fort and the pickets are hostile.
    EXPECT_EQ(commons.GetEnemyPatrolValue(Computer->UID, 3), 120);
    EXPECT_EQ(commons.GetFriendlyPatrolValue(Computer->UID, 3), 0);
    pickets->GetUnit(0)->Fixed = 1; // fixed stacks are left out of hostile patrols
    EXPECT_EQ(commons.GetEnemyPatrolValue(Computer->UID, 3), 80);
    pickets->GetUnit(0)->Fixed = 0;
    // The bonus of hostile patrols comes from the last counted stack's record.
    TGroup* scouts = StackOf(Human, 3, {ScoutTroop});
    SetControl(Human, 3, 30);
    SetControl(Computer, 3, 30);
    Rebuild();
    EXPECT_EQ(commons.GetEnemyPatrolValue(Computer->UID, 3), 30 + 40 + 64 + 10);
    EXPECT_NE(scouts, nullptr);
    EXPECT_EQ(commons.GetEnemyPatrolValue(Computer->UID, 6), 0); // water: no land stacks
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupDetectionTest, TheFrontBlockValueDecidesWhoPassesIntoALandRegion) {
    USettings::cbtProtCoef = 80;
    TGroup* enemy = StackOf(Computer, 3, {ScoutTroop});
    enemy->SetEntrenchLevel(2); // patrol 100
    TGroup* group = StackOf(Human, 3, {Brigade});
    Rebuild();
    EXPECT_EQ(group->GetEnemyPatrol(), 100);
    EXPECT_EQ(group->GetEvasion(), 4);
    EXPECT_EQ(group->GetFrontBlockValue(), 17); // min(25, 90) - 2 x 4
    struct Case {
        int32_t Region, Control;
        bool Passes;
    } const cases[] = {{4, 16, false}, {4, 17, true}, {5, 0, false}, {6, 0, true}};
    for (const Case& c : cases) {
        SetControl(Human, c.Region, c.Control);
        Rebuild();
        EXPECT_EQ(group->CanPassFront(c.Region), c.Passes) << c.Region << " " << c.Control;
    }
}

TEST_F(GroupDetectionTest, AStackSeenAtTheFrontIsHeldOnDayOneAndStoppedFromDayTwo) {
    USettings::cbtProtCoef = 80;
    TGroup* enemy = StackOf(Computer, 3, {ScoutTroop});
    enemy->SetEntrenchLevel(2);
    TGroup* group = StackOf(Human, 3, {Brigade});
    group->SetPosture(1);
    SetControl(Human, 3, 50); // the own faction rules the region and sees its stack
    SetControl(Human, 4, 16);
    Rebuild();
    Order(group, {3, 4});
    const int32_t before = Human->GetGameEvents().Count();
    EXPECT_FALSE(group->MoveTowardDestination(1));
    ASSERT_EQ(Human->GetGameEvents().Count(), before + 1);
    EXPECT_EQ(Human->GetGameEvents().Get(before)->SubType, BlockByFrontMessage);
    EXPECT_EQ(Human->GetGameEvents().Get(before)->RegionUID, 3);
    EXPECT_EQ(Human->GetGameEvents().Get(before)->Name, group->GetName());
    EXPECT_EQ(group->Posture, 0);
    EXPECT_EQ(group->EndSubSpace, 4); // still under orders
    EXPECT_EQ(group->GetUnit(0)->DaysSpent, 0);
    EXPECT_FALSE(group->MoveTowardDestination(2));
    EXPECT_EQ(Human->GetGameEvents().Count(), before + 2);
    EXPECT_EQ(group->EndSubSpace, 3); // cancelled
    EXPECT_FALSE(group->HasMoveOrder());
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupDetectionTest, EachDayOfAStepReadsThatDaysControlAtTheFront) {
    // Front-block value 17 and a step of more than one day into region 4: a
    // control that falls below it after the first day holds the stack on the
    // second, one that rises to it lets the stack pass on the second.
    USettings::cbtProtCoef = 80;
    USettings::rulCohesion = true;
    TGroup* enemy = StackOf(Computer, 3, {ScoutTroop});
    enemy->SetEntrenchLevel(2);
    TGroup* group = StackOf(Human, 3, {Brigade});
    struct Case {
        int32_t FirstDay, SecondDay;
        bool HeldOnSecond;
    } const cases[] = {{17, 16, true}, {16, 17, false}, {17, 17, false}};
    // The messages but those of march losses: with cohesion on, each day's
    // march may cost hits as the dice fall, and earlier tests leave the dice
    // anywhere.
    const auto messages = [&] {
        const TGameEvents& events = Human->GetGameEvents();
        int32_t count = 0;
        for (int32_t i = 0; i < events.Count(); ++i) count += events.Get(i)->Title != "strAtrOnMove";
        return count;
    };
    for (const Case& c : cases) {
        SetControl(Human, 3, 50); // the own faction rules the region and sees its stack
        SetControl(Human, 4, c.FirstDay);
        Rebuild();
        group->ResetQueryCaches();
        Order(group, {3, 4});
        group->GetUnit(0)->DaysSpent = 0;
        const int32_t before = messages();
        EXPECT_FALSE(group->MoveTowardDestination(2));
        EXPECT_EQ(messages(), before + (c.FirstDay < 17 ? 1 : 0)) << c.FirstDay;
        if (c.FirstDay < 17) Order(group, {3, 4});
        SetControl(Human, 4, c.SecondDay);
        Rebuild();
        const int32_t second = messages();
        group->MoveTowardDestination(2);
        EXPECT_EQ(messages(), second + (c.HeldOnSecond ? 1 : 0)) << c.FirstDay << " " << c.SecondDay;
        EXPECT_EQ(group->HasMoveOrder(), !c.HeldOnSecond) << c.FirstDay << " " << c.SecondDay;
    }
}

TEST_F(GroupDetectionTest, AStackUnseenOrRetreatingIsNotHeldAtTheFront) {
    USettings::cbtProtCoef = 80;
    TGroup* enemy = StackOf(Computer, 3, {ScoutTroop});
    enemy->SetEntrenchLevel(2);
    TGroup* group = StackOf(Human, 3, {Brigade});
    SetControl(Human, 4, 16);
    struct Case {
        int32_t HumanControl, ComputerControl;
        bool FoW, Retreating;
    } const cases[] = {
        {0, 0, false, false},  // nobody rules the region
        {10, 50, true, false}, // the enemy rules it and does not see the stack (hidden, no theater)
        {50, 0, false, true},  // retreating
    };
    for (const Case& c : cases) {
        SetControl(Human, 3, c.HumanControl);
        SetControl(Computer, 3, c.ComputerControl);
        USettings::FoWActivated = c.FoW;
        group->Retreating = c.Retreating;
        group->GetUnit(0)->HideOverride = c.FoW ? 20 : 0;
        group->ResetQueryCaches();
        Rebuild();
        Order(group, {3, 4});
        group->GetUnit(0)->DaysSpent = 0;
        const int32_t before = Human->GetGameEvents().Count();
        EXPECT_FALSE(group->MoveTowardDestination(2));
        EXPECT_EQ(Human->GetGameEvents().Count(), before) << c.HumanControl << " " << c.ComputerControl;
        EXPECT_EQ(group->GetUnit(0)->DaysSpent, 1) << c.HumanControl << " " << c.ComputerControl;
        EXPECT_EQ(group->EndSubSpace, 4);
    }
}

TEST_F(GroupDetectionTest, TheDominantSubTypeWithLeadersMustCoverTheWholeStack) {
    TGroup* group = StackOf(Human, 3, {Brigade, Brigade, Train});
    const int32_t line = group->GetUnit(0)->GetCachedSubType();
    ASSERT_NE(line, group->GetUnit(2)->GetCachedSubType());
    EXPECT_EQ(group->GetDominantSubType(false), line);
    EXPECT_EQ(group->GetDominantSubType(true), -1); // the train is neither
    group->DeleteUnit(group->GetUnit(2), false);
    group->CreateUnit(LoneGeneral, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
    EXPECT_EQ(group->GetDominantSubType(true), line); // units holding leaders count
}

TEST_F(GroupDetectionTest, AFleetInPortWithoutWaterToEnterHasNoCargoWeight) {
    constexpr int32_t Harbour = 1;
    TGroup* inPort = StackOf(Human, 5, {Squadron}); // beside the sea region 6
    TGroup* landlocked = StackOf(Human, 2, {Squadron});
    Fort(Human, 5, 1, Harbour);
    Fort(Human, 2, 1, Harbour);
    Rebuild();
    ASSERT_TRUE(inPort->IsNavalInPort());
    ASSERT_TRUE(landlocked->IsNavalInPort());
    EXPECT_EQ(inPort->GetCargoWeight(), 0); // the ships can all sail the sea
    EXPECT_EQ(landlocked->GetCargoWeight(), INT32_MAX);
    EXPECT_EQ(landlocked->GetFreeTransportCapacity(), landlocked->GetTransportCapacity());
}

} // namespace
