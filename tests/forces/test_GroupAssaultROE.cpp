// The battle check of the assault order and the correction of the rules of
// engagement, alone and as steps of the recalculation.
#include "forces/SpecOrdersTest.h"

#include <gtest/gtest.h>

namespace {

using GroupAssaultROETest = SpecOrdersTest;

// Element cohesion raised until the stack's percentage reaches the target;
// below sets it one step lower, just under the target.
void SetCohesion(TGroup& group, int32_t target, bool below) {
    const auto set = [&group](int32_t cohesion) {
        for (int32_t u = 0; u < group.Count(); ++u) {
            TUnit* unit = group.GetUnit(u);
            if (unit->IsLoneLeader()) continue;
            for (int32_t e = 0; e < unit->Count(); ++e) unit->GetSubUnit(e)->Cohesion = cohesion;
        }
    };
    int32_t cohesion = 0;
    for (set(cohesion); group.GetCohesionPercent() < target && cohesion < 1000;) set(++cohesion);
    if (below) set(cohesion - 1);
}

TEST_F(GroupAssaultROETest, AnUnbreachedFortCancelsTheAssaultUnlessTheCommanderStormsForts) {
    USettings::rulBreachForAssault = 2;
    TStructure* fort = FortOf(Computer, 3, 2);
    TGroup* plain = StackOf(Human, 3, {Grenadiers});
    TGroup* led = StackOf(Human, 3, {Dane, Grenadiers});
    Rebuild();
    struct Case {
        TGroup* group;
        int32_t level, breaches, region, result;
    } const cases[] = {
        {plain, 2, 0, 3, 1},
        {led, 2, 0, 3, 0},   // "*Assault*"
        {plain, 2, 2, 3, 0}, // breached
        {plain, 1, 0, 3, 0}, // below the rule's level
        {plain, 2, 0, -1, 0}, // no region given
    };
    for (const Case& c : cases) {
        fort->Level = c.level;
        fort->Breaches = c.breaches;
        c.group->SetSpecOrder(6, true, false);
        EXPECT_EQ(c.group->CheckAssaultOrder(c.region), c.result) << c.level << " " << c.breaches;
        EXPECT_EQ(c.group->HasSpecOrder(6), c.result == 0) << c.level << " " << c.breaches;
    }
    plain->SetSpecOrder(6, false, false);
    EXPECT_EQ(plain->CheckAssaultOrder(3), 0); // no assault to check
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupAssaultROETest, LowCohesionAndSkirmishersCancelTheAssault) {
    USettings::rulCohesion = true;
    struct Case {
        std::vector<int32_t> types;
        int32_t cohesion;
        bool below;
        int32_t result;
    } const cases[] = {
        {{Dane, Grenadiers}, 30, true, 2},                          // 50 - 5 x Offensive 4 = 30
        {{Dane, Grenadiers}, 30, false, 0},
        {{Grenadiers}, 50, true, 2},                                // no commander: 50
        {{Grenadiers}, 50, false, 0},
        {{Dane, Skirmishers, Grenadiers}, 100, false, 3},            // 4 >= (7 - 1) x 75 / 100
        {{Dane, Skirmishers, Grenadiers, Grenadiers}, 100, false, 0}, // 4 < 7
    };
    for (const Case& c : cases) {
        TGroup* group = StackOf(Human, 2, {});
        for (const int32_t type : c.types) {
            TUnit* unit = group->CreateUnit(type, -2, 0, "_genName");
            ASSERT_TRUE(unit && unit->CreateSubUnitsFromDef(-1, -1, 0, -1));
        }
        SetCohesion(*group, c.cohesion, c.below);
        group->SetSpecOrder(6, true, false);
        EXPECT_EQ(group->CheckAssaultOrder(2), c.result) << group->Count() << " " << c.cohesion;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(GroupAssaultROETest, RulesOfEngagementFollowPostureAndActivity) {
    TGroup* active = StackOf(Human, 2, {Grenadiers});
    TGroup* inactive = StackOf(Human, 2, {Dane, Grenadiers}); // its leader is not activated
    struct Case {
        TGroup* group;
        int32_t posture, level, corrected;
    } const cases[] = {
        {active, 2, 0, 3},   // passive: only level 3
        {active, 2, 3, 3},
        {inactive, 0, 0, 2}, // inactive and offensive: not below 2
        {inactive, 1, 0, 0},
        {active, 0, 0, 0},
    };
    for (const Case& c : cases) {
        c.group->SetPosture(c.posture);
        c.group->SetROE(c.level);
        c.group->CheckROE();
        EXPECT_EQ(c.group->GetROE(), c.corrected) << c.posture << " " << c.level;
    }
    // The recalculation corrects them too, except while the stack loads.
    active->SetPosture(2);
    active->SetROE(1);
    active->Loading = true;
    active->Update(3);
    EXPECT_EQ(active->GetROE(), 1);
    active->Loading = false;
    active->Update(3);
    EXPECT_EQ(active->GetROE(), 3);
    EXPECT_TRUE(Log().empty());
}

} // namespace
