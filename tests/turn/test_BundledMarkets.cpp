// The bundled scenarios' unit upkeep and home markets: 1850 charges the
// upkeep under the simple economy, 1855 also sells to the great nations'
// populations under the advanced economy; one hosted turn each, without an
// error line.
#include "turn/BundledScenarioTest.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledMarketsTest : public BundledScenarioTest {
protected:
    void TearDown() override {
        USettings::ResetToDefaults();
        USettings::rulSupply = Saved.Supply;
        USettings::rulSupplyDecay = Saved.Decay;
        BundledScenarioTest::TearDown();
    }
    // One turn of the scenario hosted as it stands, written anew in the
    // test's folder; the turn hosted is handed back.
    int32_t HostOneTurn(TGameSim& game, const std::string& name) {
        game.GameFileName = Dir.File(name + ".scn");
        game.GameFileMode = 0;
        game.GameLoaded = true;
        THost& host = *game.Host();
        const int32_t turn = game.CurrentTurn;
        EXPECT_TRUE(host.StartProcess());
        for (int32_t days = 0; host.Processing && days <= UGlobProc::DaysPerTurn; ++days)
            EXPECT_TRUE(host.MakeStep()) << days;
        EXPECT_FALSE(host.Processing);
        return turn;
    }
    static bool HasText(TFaction* faction, const std::string& key) {
        TGameEvents& events = faction->GetGameEvents();
        for (int32_t i = 0; i < events.Count(); ++i)
            if (events.Get(i)->Title == key) return true;
        return false;
    }

private:
    struct {
        int32_t Supply = USettings::rulSupply;
        bool Decay = USettings::rulSupplyDecay;
    } Saved;
};

TEST_F(BundledMarketsTest, BothScenariosChargeTheUnitsUpkeep) {
    for (const std::string& name : Scenarios) {
        SCOPED_TRACE(name);
        USettings::rulUnitMaintainance = 0;
        // The scenario's rules line, read as the module's settings read it
        // (tests/smoke/test_MadeGames.cpp hosts the scenarios that way).
        USettings::rulReadFromScen = true;
        TGameSim& game = Load(name);
        USettings::rulReadFromScen = false;
        EXPECT_EQ(USettings::rulUnitMaintainance, 1);
        TFaction* aaa = game.GetFactionByTag("AAA");
        TFaction* kld = game.GetFactionByTag("KLD");
        ASSERT_TRUE(aaa && kld);
        // Aster's forces as the upkeep finds them: no garrison raised and no
        // allied stack taken over before it.
        aaa->ClearGarrisons();
        TFaction* ccc = game.GetFactionByTag("CCC");
        for (int32_t g = 0; g < ccc->Count(); ++g) ccc->GetGroup(g)->SetPosture(1);
        int32_t money = 0, goods = 0, conscripts = 0, officers = 0;
        aaa->CalcUnitUpkeep(money, goods, conscripts, officers);
        EXPECT_GT(money, 0);
        const int32_t turn = HostOneTurn(game, name);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        aaa = game.GetFactionByTag("AAA");
        kld = game.GetFactionByTag("KLD");
        ASSERT_TRUE(aaa && kld);
        EXPECT_TRUE(HasText(aaa, "strUnitsUpkeepCost"));
        EXPECT_FALSE(HasText(kld, "strUnitsUpkeepCost")); // tribes pay none
        EXPECT_EQ(aaa->History->GetOverTurnsData(1102, turn), -money);
    }
}

// Under the advanced modes of 1855 the national markets of Aster and
// Borovia sell from the stocks and pay taxes and capital.
TEST_F(BundledMarketsTest, The1855HomeMarketsSellToThePopulation) {
    USettings::LoadSettings(BundledModule + "/Settings"); // the population's needs
    ASSERT_TRUE(USettings::rulReadFromScen); // the module reads the scenario's rules line
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    ASSERT_EQ(USettings::rulEconomyMode + USettings::rulCommerceMode + USettings::rulSocialMode, 6);
    TFaction* aaa = game.GetFactionByTag("AAA");
    ASSERT_TRUE(aaa);
    EXPECT_EQ(aaa->GetMinistryAlloc1(), 15);
    const int32_t grain = aaa->GetResource(22);

    const int32_t turn = HostOneTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    for (const char* tag : {"AAA", "BBB"}) {
        SCOPED_TRACE(tag);
        TFaction* faction = game.GetFactionByTag(tag);
        ASSERT_TRUE(faction);
        EXPECT_GT(faction->History->GetOverTurnsData(1010, turn), 0); // the producers' income
        EXPECT_GT(faction->History->GetOverTurnsData(1011, turn), 0); // the taxes
        EXPECT_GT(faction->History->GetOverTurnsData(1012, turn), 0); // the quantity sold
        EXPECT_TRUE(HasText(faction, "strNationalMarketTaxesResult"));
    }
    EXPECT_LT(game.GetFactionByTag("AAA")->GetResource(22), grain + 50);
}

} // namespace
