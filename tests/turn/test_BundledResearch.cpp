// The bundled module's research tree: read without a fault, and researched
// in a hosted turn of 1855.
#include "turn/BundledScenarioTest.h"

#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "database/UFactionMod.h"
#include "platform/UPlatApp.h"
#include "turn/UHost.h"

#include <gtest/gtest.h>

namespace {

class BundledResearchTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        // The module's rules turn the research on; the world reads its tree
        // when it is made.
        USettings::rulResearches = true;
        // The module's calendar: the research dates are read by it.
        USettings::YearFirstTurn = 1850;
        BundledScenarioTest::SetUp();
    }
    void TearDown() override {
        BundledScenarioTest::TearDown();
        USettings::rulResearches = SavedResearches;
        USettings::YearFirstTurn = SavedYearFirstTurn;
    }

private:
    bool SavedResearches = USettings::rulResearches;
    int32_t SavedYearFirstTurn = USettings::YearFirstTurn;
};

} // namespace

TEST_F(BundledResearchTest, TheTreeLoadsInSequenceAndItsGroupsExist) {
    TGameSim& game = *World->Game;
    const TResearchDefs& defs = *game.ResearchDefs();
    ASSERT_EQ(defs.Count(), 8);
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TResearchDef& def = *defs.Item(i);
        EXPECT_EQ(def.UID, i);
        for (int32_t k = 0; k < def.FacModAdd.Count(); ++k)
            EXPECT_LT(def.FacModAdd.GetValue(k), game.FactionMods()->Count()) << def.Name;
        for (int32_t k = 0; k < def.RIMustMaster.Count(); ++k)
            EXPECT_NE(defs.Fetch(def.RIMustMaster.GetValue(k)), nullptr) << def.Name;
    }
    EXPECT_EQ(defs.Get(0)->GetDependents()->ToFieldText(), "1|6|7|");
}

TEST_F(BundledResearchTest, AHostedTurnOf1855GivesAsterItsFirstResearch) {
    TGameSim& game = Load("1855");
    TFaction* aaa = game.GetFactionByTag("AAA");
    ASSERT_EQ(aaa->Research->Count(), 0);
    ASSERT_TRUE(game.GetFactionByTag("BBB")->Research->IsMastered(0));
    ClearLog();
    HostScenarioTurn(game, "1855");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(UPlatApp::TerminateRequested());

    aaa = game.GetFactionByTag("AAA");
    const TResearchItem* rifles = aaa->Research->Fetch(0);
    ASSERT_NE(rifles, nullptr);
    EXPECT_GE(rifles->Progress, 10);
    EXPECT_EQ(rifles->TurnKnown, 62);
    // The turn's event script debated the railway charter: known at 20.
    const TResearchItem* charter = aaa->Research->Fetch(3);
    ASSERT_NE(charter, nullptr);
    EXPECT_EQ(charter->Progress, 20);
    EXPECT_EQ(charter->TurnKnown, 62);
    // The research list is written into slot 39 and read back.
    std::vector<std::string> written;
    UGlobProc::LoadTextFile(game.GameFileName, written);
    bool found = false;
    for (const std::string& line : written)
        found = found || line.find("0|1|Rifled Muskets|" + std::to_string(rifles->Progress) + "|62|-1|") != std::string::npos;
    EXPECT_TRUE(found);
    TResearchList copy(aaa);
    ASSERT_TRUE(copy.UnSerialize(aaa->Research->Serialize()));
    EXPECT_EQ(copy.Fetch(0)->Progress, rifles->Progress);
}
