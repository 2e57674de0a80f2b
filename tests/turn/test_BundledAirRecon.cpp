// The bundled module's air reconnaissance: under the module's air rules the
// hosted turn of 1850 sends Borovia's balloon section in Highmoor up once, on
// the turn's reconnaissance day, and Borovia reads how it went. The balloons
// of the two main armies have no ascents left and stay down.
#include "turn/BundledScenarioTest.h"

#include "affairs/UGameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledAirReconTest : public BundledScenarioTest {
protected:
    void TearDown() override {
        USettings::rulAirRules = SavedAirRules;
        BundledScenarioTest::TearDown();
    }

private:
    int32_t SavedAirRules = USettings::rulAirRules;
};

TEST_F(BundledAirReconTest, TheHighmoorBalloonsFlyReconnaissanceInTheHostedTurnOf1850) {
    USettings::rulAirRules = 1; // the module's setting
    TGameSim& game = Load("1850");
    // The single balloon of the section may be worn down by the winter in
    // the turn's first phases, before the recon day: with the scenario's own
    // seed it now is (the stack its set-up script adds moves the draws). The
    // dice are seeded on one of the draws that spare it.
    UGlobProc::RandSeed(1);
    HostScenarioTurn(game, "Turn1");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    const auto reports = [](TFaction* faction) {
        size_t n = 0;
        for (const char* key : {"strAirRecoSuccess", "strAirRecoMajorSuccess", "strAirRecoFail"})
            n += Keyed(faction, key).size();
        return n;
    };
    EXPECT_EQ(reports(game.GetFactionByTag("BBB")), 1u);
    EXPECT_EQ(reports(game.GetFactionByTag("AAA")), 0u);
}

} // namespace
