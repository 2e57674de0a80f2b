// The end-of-turn upkeep on the bundled module: the ground 1855 lays for
// it, and a hosted turn that leaves every region's shares whole.
#include "turn/BundledScenarioTest.h"

#include "database/UUnitDef.h"
#include "forces/UUnit.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledUpkeepTest : public BundledScenarioTest {
protected:
    enum : int32_t { Highmoor = 5, Brannock = 8, Militia = 8, ReserveBattalion = 32 };
    void SetUp() override {
        BundledScenarioTest::SetUp();
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
    }
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::ResetToDefaults();
        BundledScenarioTest::TearDown();
    }
    bool HostLogHas(const std::string& text) {
        for (const std::string& line : HostLog())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace

TEST_F(BundledUpkeepTest, The1855GroundOfTheEndOfTurn) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    // Borovia's partisans: militia that rise and disband by chance.
    const TFaction::TPartisanSettings partisans = bbb->GetPartisanSettings();
    EXPECT_EQ(partisans.UnitDef, Militia);
    EXPECT_GT(partisans.RaiseBonus, 0);
    EXPECT_GT(partisans.DisbandChance, 0);
    // Brannock: held by Borovia with a city of level 5, loyal to Aster.
    TRegion* held = bbb->GetRegions().Fetch(Brannock, false);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetControl(), 100);
    ASSERT_NE(held->GetCity(), nullptr);
    EXPECT_EQ(held->GetCity()->Level, 5);
    EXPECT_GT(aaa->GetRegions().Fetch(Brannock, true)->GetCurrentLoyalty(), 70);
    // The damaged railway of Highmoor with the sappers of the Border Corps.
    EXPECT_EQ(game.RegionCmns()->Get(Highmoor)->TransportLvl, 131);
    EXPECT_EQ(Stack(aaa, "Border Corps")->StartSubSpace, Highmoor);
    EXPECT_GT(Stack(aaa, "Border Corps")->CountSubUnitsOfFamilies({75}), 0);
    // Aster's reserves are mobilised for the war, at home in Aster and
    // dismissed by chance once a year.
    TGroup* reserves = Stack(aaa, "Fennick Reserves");
    ASSERT_NE(reserves, nullptr);
    const TUnitDef* def = reserves->GetUnit(0)->GetUnitDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->UID, ReserveBattalion);
    EXPECT_TRUE(def->HasAttribute("*Mobilize*"));
    EXPECT_NE(def->HomeArea, -1);
    EXPECT_TRUE(aaa->IsAtWar());
    EXPECT_GT(aaa->GetAutoRaiseDismiss(ReserveBattalion), 0);
    // Borovia, played by the computer at level 3, with an inflation of 30.
    EXPECT_EQ(bbb->AILevel, 3);
    EXPECT_EQ(bbb->GetInflation(), 30);
    EXPECT_FALSE(USettings::RegroupArmies);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(BundledUpkeepTest, AHostedTurnOf1855LeavesEveryRegionsControlWhole) {
    TGameSim& game = Load("1855");
    ClearLog();
    ClearHostLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    TRegionCmns& commons = *game.RegionCmns();
    for (int32_t i = 0; i < commons.Count(); ++i) {
        const int32_t uid = commons.Get(i)->UID;
        int32_t sum = 0;
        for (int32_t f = 0; f < game.Factions()->Count(); ++f)
            if (const TRegion* record = game.Factions()->Get(f)->GetRegions().Fetch(uid, false))
                sum += record->GetControl();
        EXPECT_LE(sum, 100) << uid;
    }
    EXPECT_TRUE(HostLogHas("Starting NormalizeControls"));
    EXPECT_TRUE(HostLogHas("Ending NormalizeRegionalData"));
    EXPECT_TRUE(HostLogHas("Ending UpdateVariousGameObjects"));
}
