// The bundled module's victory data: the majors' thresholds, objectives,
// end-game messages and transport assets as the scenarios hold them, the
// event script of 1855, and the monthly victory points of a hosted turn.
#include "turn/BundledScenarioTest.h"

#include "affairs/UFactionHistory.h"
#include "core/UGlobVar.h"
#include "core/ZUProcUtils.h"
#include "platform/UPlatFiles.h"
#include "world/URegionCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BundledVictoryTest : public BundledScenarioTest {};

} // namespace

TEST_F(BundledVictoryTest, TheMajorsKnowWhatTheyFightForIn1855) {
    TGameSim& game = Load("1855");
    const struct {
        int32_t Region, VP;
    } cities[] = {{0, 5}, {15, 5}, {7, 2}, {22, 2}};
    for (const auto& c : cities) EXPECT_EQ(game.RegionCmns()->Get(c.Region)->VP, c.VP) << c.Region;
    for (const char* tag : {"AAA", "BBB"}) {
        SCOPED_TRACE(tag);
        TFaction* nation = game.GetFactionByTag(tag);
        EXPECT_EQ(nation->VictoryThreshold, 10);
        EXPECT_GT(nation->MoraleWinLevel, nation->MoraleLossLevel);
        EXPECT_EQ(nation->CountObjectiveRgns(), 5);
        for (const std::string* record :
             {&nation->WinParams, &nation->WinParamsVP, &nation->LoseParams, &nation->LoseParamsVP})
            EXPECT_EQ(ZUProcUtils::CountFields(*record, '|'), 5) << *record;
        EXPECT_EQ(nation->GetRailAssetUnitUID(), 12);
        EXPECT_EQ(nation->GetRiverAssetUnitUID(), 17);
        EXPECT_EQ(nation->GetSupplyNetworkUnitUID(), 12);
        EXPECT_EQ(nation->GetNavalUnitUID(), 17);
        // Each holds its capital and its own port city; the other's are
        // objectives still to take.
        EXPECT_EQ(nation->GetBaseVPGain(), 7);
        EXPECT_EQ(nation->CheckVictory(), 0);
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // A turn file of the game finds the scenario's event script.
    game.GameFileName = Dir.File("Campaign~AAA.trn");
    const std::string script = game.Host()->GetEventScriptFile();
    EXPECT_EQ(script, UGlobVar::EventsFolder + "/1855.sct");
    EXPECT_TRUE(UPlatFiles::FileExists(script));
}

TEST_F(BundledVictoryTest, AHostedTurnOf1855AddsTheMonthlyVictoryPoints) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    const int32_t before = aaa->GetVP();
    ASSERT_GT(aaa->CalcVPGain(), 0);
    ClearLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    const int32_t turn = game.CurrentTurn;
    // The empty event script gives nothing; the accrual gives at least the
    // gain of the turn's start (the battles of the turn may add cities).
    EXPECT_EQ(aaa->History->GetOverTurnsData(1057, turn), 0);
    EXPECT_GT(aaa->History->GetOverTurnsData(1058, turn), 0);
    EXPECT_GE(aaa->GetVP(), before);
    for (int32_t i = 0; i < game.Factions()->Count(); ++i)
        EXPECT_EQ(game.Factions()->Get(i)->VictoryState, 0) << game.Factions()->Get(i)->GetFactionTag();
}
