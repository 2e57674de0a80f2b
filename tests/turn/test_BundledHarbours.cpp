// The bundled module's harbours in the 1855 scenario: Aster's Saltmouth
// looks onto Saltmouth Roads, the Narrows, where a Borovian squadron lies
// within reach of Aster's shore battery, and the Salt River; Aster's capital
// Westhaven keeps a harbour without any water neighbour.
#include "turn/BundledScenarioTest.h"

#include "database/URegionDefs.h"
#include "forces/UUnit.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t Westhaven = 0, Saltmouth = 7, SaltmouthRoads = 32, Narrows = 33, SaltRiver = 40, Marrowfen = 14;

class BundledHarboursTest : public BundledScenarioTest {};

TEST_F(BundledHarboursTest, SaltmouthOperatesBesideAHostileSquadron) {
    TGameSim& game = Load("1855");
    game.CalcRegionCommons(16);
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    TRegionCmns* commons = game.RegionCmns();

    TIntList waters;
    URegionDefs::RegionDefs->GetAdjWaterRegionsList(Saltmouth, waters, false);
    ASSERT_EQ(waters.Count(), 3);
    EXPECT_EQ(waters.GetValue(0), SaltmouthRoads);
    EXPECT_EQ(waters.GetValue(1), Narrows);
    EXPECT_EQ(waters.GetValue(2), SaltRiver);

    TRegion* saltmouth = aaa->GetRegions().Fetch(Saltmouth, false);
    ASSERT_NE(saltmouth, nullptr);
    EXPECT_TRUE(saltmouth->HarborOperating);
    const TRegion* capital = aaa->GetRegions().Fetch(Westhaven, false);
    EXPECT_TRUE(capital->HarborLandlocked);
    EXPECT_FALSE(capital->HarborOperating);

    // Twelve Borovian ships of the line off the Narrows, under Aster's guns.
    TGroup* squadron = Stack(bbb, "Narrows Squadron");
    ASSERT_NE(squadron, nullptr);
    EXPECT_EQ(squadron->StartSubSpace, Narrows);
    EXPECT_EQ(commons->GetEnemyGroupsNb(2, aaa->UID, Narrows, 0x21, true), 12);
    const TRegion* narrows = aaa->GetRegions().Fetch(Narrows, false);
    ASSERT_NE(narrows, nullptr);
    EXPECT_TRUE(narrows->IsFriendBombarding());
    EXPECT_EQ(narrows->GetBlockadeMargin(), 12 - 6);
    EXPECT_TRUE(bbb->GetRegions().Fetch(Narrows, false)->IsEnemyBombarding());

    // A second squadron in Saltmouth Roads: the battery keeps the harbour
    // open; without it the ships of the line close the Roads and the Narrows
    // and only a squadron on the river shuts the harbour.
    TGroup* second = bbb->CreateGroup(SaltmouthRoads, -2, "_genName", 2, 0, false, 1);
    ASSERT_NE(second, nullptr);
    // Aster's transports there carry one armed ship: fourteen against one.
    for (int32_t type : {15, 15, 15, 15, 16})
        second->CreateUnit(type, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
    second->Update(4);
    game.CalcRegionCommons(16);
    EXPECT_EQ(commons->GetEnemyGroupsNb(2, aaa->UID, SaltmouthRoads, 0x21, true), 14);
    // The battery on Marrowfen covers the Roads as well: 12 - (1 + 6).
    EXPECT_EQ(aaa->GetRegions().Fetch(SaltmouthRoads, false)->GetBlockadeMargin(), 5);
    EXPECT_TRUE(saltmouth->HarborOperating);
    TGroup* battery = Stack(aaa, "Narrows Battery");
    battery->SetEntrenchLevel(0);
    game.CalcRegionCommons(16);
    EXPECT_TRUE(saltmouth->HarborOperating); // by the Salt River
    EXPECT_EQ(aaa->GetRegions().Fetch(Narrows, false)->GetBlockadeMargin(), 12);
    TGroup* river = bbb->CreateGroup(SaltRiver, -2, "_genName", 2, 0, false, 1);
    ASSERT_NE(river, nullptr);
    for (int32_t i = 0; i < 4; ++i) river->CreateUnit(15, -2, 0, "_genName")->CreateSubUnitsFromDef(-1, -1, 0, -1);
    river->Update(4);
    game.CalcRegionCommons(16);
    EXPECT_EQ(commons->GetEnemyGroupsNb(2, aaa->UID, SaltRiver, 0x21, true), 12);
    EXPECT_FALSE(aaa->GetRegions().Fetch(SaltRiver, false)->IsFriendBombarding());
    EXPECT_EQ(commons->GetFriendlyGroupsNb(2, aaa->UID, SaltRiver, 0x21, true), 0);
    EXPECT_FALSE(saltmouth->HarborOperating);
    EXPECT_TRUE(saltmouth->IsBlockaded());
    EXPECT_EQ(battery->StartSubSpace, Marrowfen);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
