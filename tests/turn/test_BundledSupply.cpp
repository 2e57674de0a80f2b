// The bundled module's supply: the 1850 scenario keeps the simple rules and
// renews its region values, the 1855 scenario plays the advanced rules with
// decay and moves its stocks over land and by sea; both hosted without an
// error line.
#include "turn/BundledScenarioTest.h"

#include "core/UGlobProc.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatApp.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledSupplyTest : public BundledScenarioTest {
protected:
    void TearDown() override {
        USettings::rulSupply = Saved.Supply;
        USettings::rulSupplyDecay = Saved.Decay;
        USettings::rulSupplyFrequency = Saved.Frequency;
        BundledScenarioTest::TearDown();
    }
    // The scenario hosted as it stands for the turns, written anew in the
    // test's folder.
    void Host(TGameSim& game, const std::string& name, int32_t turns) {
        game.GameFileName = Dir.File(name + ".scn");
        game.GameFileMode = 0;
        game.GameLoaded = true;
        THost& host = *game.Host();
        for (int32_t t = 0; t < turns; ++t) {
            ASSERT_TRUE(host.StartProcess()) << t;
            int32_t days = 0;
            while (host.Processing && days <= UGlobProc::DaysPerTurn) {
                ASSERT_TRUE(host.MakeStep()) << days;
                ++days;
            }
            EXPECT_FALSE(host.Processing);
        }
    }
    static bool HasHostUnit(TGameSim& game) {
        for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
            TFaction* faction = game.Factions()->Get(f);
            for (int32_t g = 0; g < faction->Count(); ++g)
                for (int32_t u = 0; u < faction->GetGroup(g)->Count(); ++u)
                    if (faction->GetGroup(g)->GetUnit(u)->Name == "HostUnit") return true;
        }
        return false;
    }

private:
    struct {
        int32_t Supply = USettings::rulSupply;
        bool Decay = USettings::rulSupplyDecay;
        int32_t Frequency = USettings::rulSupplyFrequency;
    } Saved;
};

TEST_F(BundledSupplyTest, RulesLinesAndSupplyData) {
    const std::vector<std::pair<std::string, int32_t>> rules{{"1850", 1}, {"1855", 2}};
    for (const auto& [name, supply] : rules) {
        SCOPED_TRACE(name);
        USettings::rulReadFromScen = true;
        TGameSim& game = Load(name);
        USettings::rulReadFromScen = false;
        EXPECT_EQ(USettings::rulSupply, supply);
        EXPECT_EQ(USettings::rulSupplyDecay, supply == 2);
        // Aster and Borovia name the supply column as their supply network.
        EXPECT_EQ(game.GetFactionByTag("AAA")->GetSupplyNetworkUnitUID(), 12);
        EXPECT_EQ(game.GetFactionByTag("BBB")->GetSupplyNetworkUnitUID(), 12);
        // Aster's naval pool off Saltmouth, where its transports wait. Under
        // the advanced economy of 1855 every sea region that carries a trade
        // area's commerce is a naval pool of the nations, Saltmouth Roads the
        // third of them.
        TFaction* aaa = game.GetFactionByTag("AAA");
        const int32_t pool = supply == 2 ? 2 : 0;
        ASSERT_GT(aaa->CommerceRegions.GetCount(), pool);
        EXPECT_EQ(aaa->CommerceRegions.Keys.GetValue(pool), 32);
        EXPECT_GT(aaa->GetNavalPoolCapacity(pool), 0);
    }
    const TStrucDef& depot = *World->Structures->Get(2);
    EXPECT_EQ(depot.MinLevelSend, 1);
    EXPECT_EQ(depot.PowerWant, 1);
}

TEST_F(BundledSupplyTest, The1855StocksMoveAndTwoTurnsAreHosted) {
    USettings::rulSupply = 2;
    USettings::rulSupplyDecay = true;
    USettings::rulSupplyFrequency = 1;
    TGameSim& game = Load("1855");
    THost& host = *game.Host();
    ASSERT_TRUE(host.CheckSupplyProduction());
    ASSERT_TRUE(host.MakeSupplyDistribution(game.CurrentTurn + 1));
    int64_t sent = 0, received = 0;
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r) {
        const TRegionCmn* common = game.RegionCmns()->Get(r);
        for (int32_t k = 0; k < 3; ++k) {
            sent += common->SupplyFlow[size_t(2 * k + 1)] + common->SupplyFlow[size_t(2 * k + 7)];
            received += common->SupplyFlow[size_t(2 * k)] + common->SupplyFlow[size_t(2 * k + 6)];
        }
    }
    EXPECT_GT(sent, 0);
    EXPECT_GE(sent, received); // stacks count only what they loaded as sent and received
    EXPECT_FALSE(HasHostUnit(game));
    ASSERT_TRUE(host.CheckSupplyDecay());
    ASSERT_TRUE(host.CheckAdvResupplyUnits());
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    ClearLog();
    TGameSim& hosted = Load("1855");
    Host(hosted, "1855", 2);
    EXPECT_EQ(hosted.CurrentTurn, 63);
    EXPECT_FALSE(HasHostUnit(hosted));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

TEST_F(BundledSupplyTest, The1850RegionsRenewTheirSimpleSupply) {
    USettings::rulSupply = 1;
    TGameSim& game = Load("1850");
    TRegion* capital = game.GetFactionByTag("AAA")->GetRegions().Fetch(0, false);
    ASSERT_NE(capital, nullptr);
    capital->LocalSupply = -1;
    ASSERT_TRUE(game.Host()->RenewSimpleSupply());
    EXPECT_EQ(capital->LocalSupply, capital->CalcLocalSupply(false));
    EXPECT_GT(capital->LocalSupply, 0);
    ClearLog();
    TGameSim& hosted = Load("1850");
    Host(hosted, "1850", 1);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(UPlatApp::TerminateRequested());
}

} // namespace
