// The bundled module's decisions and revolts under the colonial rules of
// 1855: Aster prospects Kaldu Hills for ore, and the Kaldu tribes keep a
// revolt record for their lands, where Aster holds Ravenmoor. Two hosted
// turns play the prospecting, compute the revolt risks and write no error
// line.
#include "turn/BundledScenarioTest.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "affairs/UGameEvent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class BundledDecisionsTest : public BundledScenarioTest {
protected:
    static constexpr int32_t KalduHills = 28, Ravenmoor = 29, ProspectForOre = 0;

    void TearDown() override {
        USettings::rulColonialMode = SavedColonialMode;
        BundledScenarioTest::TearDown();
    }

private:
    int32_t SavedColonialMode = USettings::rulColonialMode;
};

TEST_F(BundledDecisionsTest, AsterProspectsKalduHillsAndTheTribesKeepTheirRevoltRisk) {
    // The module's settings read the scenario's rules line (Settings/Rules.opt);
    // tests/smoke/test_MadeGames.cpp hosts 1855 from make_game through zul host.
    USettings::rulReadFromScen = true;
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    EXPECT_EQ(USettings::rulColonialMode, 2);
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* kld = game.GetFactionByTag("KLD");
    ASSERT_TRUE(aaa && kld && game.GetFactionByTag("REB"));
    EXPECT_EQ(aaa->GetQueuedDecisionDate(KalduHills, ProspectForOre), game.CurrentTurn);
    EXPECT_EQ(kld->AdvRevolts->RevoltStrength, 40);
    EXPECT_EQ(kld->AdvRevolts->HitPool, 40);
    EXPECT_EQ(kld->AdvRevolts->Locations.GetCount(), 2);
    const int32_t development = game.RegionCmns()->Get(KalduHills)->GetDevelopment();

    HostScenarioTurn(game, "Turn1");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    aaa = game.GetFactionByTag("AAA");
    kld = game.GetFactionByTag("KLD");
    EXPECT_EQ(Keyed(aaa, "strRGDMsgProspectStart"), std::vector<std::string>{"Kaldu Hills"});
    EXPECT_EQ(Keyed(aaa, "strRGDMsgProspectDev").size(), 1u);
    EXPECT_EQ(game.RegionCmns()->Get(KalduHills)->GetDevelopment(), std::min(60, development + 5));
    const TColonialModule& colonial = *game.ColonialModule();
    ASSERT_GT(colonial.RevoltRisks.size(), size_t(Ravenmoor));
    EXPECT_EQ(colonial.RevoltFactions[Ravenmoor], kld);
    EXPECT_GT(colonial.RevoltRisks[Ravenmoor], 0);
    // The decision waits, silently, for the end of its three turns.
    EXPECT_NE(aaa->FindQueuedDecision(KalduHills, ProspectForOre), -1);

    HostScenarioTurn(game, "Turn2");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    aaa = game.GetFactionByTag("AAA");
    EXPECT_TRUE(Keyed(aaa, "strRGDMsgProspectStart").empty());
    EXPECT_TRUE(Keyed(aaa, "strRGDMsgProspectDev").empty());
    EXPECT_NE(aaa->FindQueuedDecision(KalduHills, ProspectForOre), -1);
    // Since the diplomacy and casus-belli phases run, the tribes' revolt of the
    // first turn takes Ravenmoor. The risk was weighed against the region's
    // controller of that moment (the end of the turn brings the control back
    // to a whole of 100, so the tribes may take the lead only late in the
    // turn): no other nation than the tribes is at risk there.
    kld = game.GetFactionByTag("KLD");
    EXPECT_EQ(game.RegionCmns()->GetController(Ravenmoor), kld);
    const TFaction* atRisk = game.ColonialModule()->RevoltFactions[Ravenmoor];
    EXPECT_TRUE(atRisk == nullptr || atRisk == kld) << atRisk->GetFactionTag();
}

// The once-only Colonial Rivalry of the 1855 script: Borovia's traders
// reach into the Kaldu tribal lands, Aster raises its excise to 15 and lays
// a war levy on Saltmouth, which the next turn plays.
TEST_F(BundledDecisionsTest, TheColonialRivalryLaysAWarLevyOnSaltmouthThatTheNextTurnPlays) {
    constexpr int32_t Saltmouth = 7, LevyWarTaxes = 2, Kaldu = 11, Excise = 2;
    USettings::rulReadFromScen = true;
    TGameSim& game = Load("1855");
    USettings::rulReadFromScen = false;
    HostScenarioTurn(game, "Turn1");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // The script runs in the turn it writes: the levy starts there.
    const int32_t turn = game.CurrentTurn;
    const std::vector<std::string>& report = game.ScriptEngine()->Report;
    const std::string saltmouth = game.RegionCmns()->Get(Saltmouth)->Name;
    const std::string queued = " AddRgnDecisionAct The decision Levy War Taxes is now active in 7 " + saltmouth +
                               " with a start turn of " + std::to_string(turn) + " (current turn is: " +
                               std::to_string(turn) + " )";
    EXPECT_EQ(std::count_if(report.begin(), report.end(),
                            [&](const std::string& line) { return line.find(queued) != std::string::npos; }),
              1);
    TFaction* aaa = game.GetFactionByTag("AAA");
    TFaction* bbb = game.GetFactionByTag("BBB");
    EXPECT_EQ(aaa->GetMinistryAllocs().GetValue(Excise), 15);
    EXPECT_EQ(bbb->SOIList.GetValue(Kaldu), 10);
    EXPECT_EQ(aaa->GetQueuedDecisionDate(Saltmouth, LevyWarTaxes), turn);
    for (const std::string& text : Keyed(aaa, "strRGDMsgTaxesOngoing")) ADD_FAILURE() << "already played: " << text;

    HostScenarioTurn(game, "Turn2");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    aaa = game.GetFactionByTag("AAA");
    EXPECT_EQ(Keyed(aaa, "strRGDMsgTaxesOngoing"), std::vector<std::string>{saltmouth});
    EXPECT_NE(aaa->FindQueuedDecision(Saltmouth, LevyWarTaxes), -1);
}

} // namespace
