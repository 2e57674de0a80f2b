// The map hazards in play strike a stack in their area when it arrives: the
// area checks, the hazards before a wrong area, and a stack that dies of
// them on arrival.
#include "turn/GameWorldTest.h"

#include "core/UGlobProc.h"
#include "database/UMapAleaDef.h"
#include "database/UModels.h"
#include "world/UMapAleas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class GroupHazardsTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        Dir.Write("MapAleas/a0.ale", "UID = 0\r\nName = Fever\r\nRegionProba = 100\r\nEffect_CohLossPerc = 10\r\n");
        UGlobVar::MapAleasFolder = Dir.File("MapAleas");
        MakeGame();
        UGlobProc::RandSeed(5);
        ClearLog();
    }
    void TearDown() override {
        UGlobVar::MapAleasFolder.clear();
        GameWorldTest::TearDown();
    }
    // The hazards in play: (area, active) pairs of the one definition.
    void Play(const std::vector<std::pair<int32_t, bool>>& hazards) {
        TMapAleas* list = Game->MapAleas();
        list->Clear();
        for (const auto& [area, active] : hazards) list->Add(std::make_unique<TMapAlea>(list, active, area, 0));
    }
    // A stack of line elements at cohesion 60 in region 7 (area 1).
    TGroup* Arrived(std::initializer_list<int32_t> types) {
        TGroup* group = StackOf(Game->Factions()->Get(0), 7, types);
        EXPECT_TRUE(Game->RegionCmns()->BaseUpdates());
        group->CollectSubUnits();
        for (TSubUnit* element : group->SubUnitList) element->Cohesion = 60;
        return group;
    }
    static int32_t FirstCohesion(TGroup& group) {
        group.CollectSubUnits();
        return group.SubUnitList.front()->Cohesion;
    }
};

TEST_F(GroupHazardsTest, HazardsOfTheStacksAreaStrikeItUntilAWrongArea) {
    const std::string wrong0 = Line(2, {"TGroup.CheckForMapAlea", "Wrong Area UID", "0"});
    struct Case {
        const char* Name;
        std::vector<std::pair<int32_t, bool>> Hazards;
        int32_t Cohesion; // from 60, 6 lost per strike
        std::vector<std::string> Log;
    };
    const std::vector<Case> cases = {
        {"its area", {{1, true}}, 54, {}},
        {"every region", {{-1, true}}, 54, {}},
        {"inactive", {{1, false}, {-1, false}}, 60, {}},
        {"another area", {{2, true}}, 60, {}},
        {"two of its area", {{1, true}, {-1, true}}, 49, {}},
        {"area 0 first", {{0, true}, {1, true}}, 60, {wrong0}},
        {"past the areas", {{4, true}, {1, true}}, 60, {Line(2, {"TGroup.CheckForMapAlea", "Wrong Area UID", "4"})}},
        {"area 0 after one", {{1, true}, {0, true}, {-1, true}}, 54, {wrong0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Play(c.Hazards);
        TGroup* group = Arrived({Brigade});
        ClearLog();
        group->CheckForMapAlea();
        if (c.Cohesion == 49)
            EXPECT_TRUE(FirstCohesion(*group) == 48 || FirstCohesion(*group) == 49); // 5.4 rounds at random
        else
            EXPECT_EQ(FirstCohesion(*group), c.Cohesion);
        EXPECT_EQ(Log(), c.Log);
        Game->Factions()->Get(0)->KillGroup(group, false);
    }
}

TEST_F(GroupHazardsTest, AStackKilledOnArrivalIsLeftEmptyForTheHost) {
    TMapAleaDef* def = Game->MapAleaDefs()->Get(0);
    def->Effect_HitLossPerc = 100;
    def->Effect_CanKill = true;
    Play({{-1, true}});
    TFaction* faction = Game->Factions()->Get(0);
    TGroup* group = Arrived({Brigade, Train});
    EXPECT_TRUE(group->TriggerGameRulesOnArrival());
    EXPECT_EQ(group->Count(), 0);
    EXPECT_NE(faction->IndexOf(group), -1);
    EXPECT_TRUE(faction->KillGroup(group, true));

    // A stack that survives stays in play.
    def->Effect_CanKill = false;
    group = Arrived({Brigade});
    EXPECT_FALSE(group->TriggerGameRulesOnArrival());
    EXPECT_EQ(group->Count(), 1);
}

TEST_F(GroupHazardsTest, AStackThatJustEnteredTheRegionIsStruck) {
    // The stack comes from region 5; the region commons still list it there.
    Play({{1, true}});
    TFaction* faction = Game->Factions()->Get(0);
    TGroup* group = StackOf(faction, 5, {Brigade});
    ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    ASSERT_TRUE(faction->GetRegions().Fetch(7, true)->SetGroupHome(group));
    group->CollectSubUnits();
    for (TSubUnit* element : group->SubUnitList) element->Cohesion = 60;
    EXPECT_FALSE(group->TriggerGameRulesOnArrival());
    EXPECT_EQ(FirstCohesion(*group), 54);
}

} // namespace
