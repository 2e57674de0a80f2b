// A right click on a decision queued in the region under the pointer, on the
// bundled 1850 scenario: one queued in an earlier turn that may not be taken
// back stays with its message; one queued this turn is taken back.
#include "turn/BundledScenarioTest.h"

#include "core/UGlobVar.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "ui/UGameStatesHandler.h"

namespace {

// Collects each status message in order and drops its two integer arguments, so the test can check
// both the wording and how many messages were shown.
class TStatusRecorder : public TGameStatesHandler {
public:
    std::vector<std::string> Statuses;
    void ShowStatusText(const std::string& text, int32_t, int32_t) override { Statuses.push_back(text); }
};

class BundledQueuedDecisionsTest : public BundledScenarioTest {
protected:
    void SetUp() override {
        BundledScenarioTest::SetUp();
        // The handler is registered by pointer to a fixture member, so TearDown clears it before
        // the fixture is destroyed.
        UGameStatesHandler::SetGameStates(&States);
        // The mask has to point at the module's files before the strings are loaded on the next
        // line.
        UGlobVar::LocalStringsMask = BundledModule + "/Settings/LocalStrings*.csv";
        ULocalize::LoadLocalStrings();
    }
    void TearDown() override {
        UGlobVar::LocalStringsMask = SavedMask;
        ULocalize::FreeLocalStrings();
        UGameStatesHandler::SetGameStates(nullptr);
        BundledScenarioTest::TearDown();
    }
    TStatusRecorder States;
    // Initialised when the fixture is constructed, before SetUp overwrites the mask, so TearDown
    // can put the earlier value back.
    std::string SavedMask = UGlobVar::LocalStringsMask;
};

TEST_F(BundledQueuedDecisionsTest, ARightClickTakesBackWhatTheDecisionAllows) {
    TGameSim& game = Load("1850");
    TFaction* aster = game.GetFactionByTag("AAA");
    ASSERT_TRUE(aster);
    game.CurrentFaction = aster;
    const int32_t region = 0;
    const TRgnDecisionDef* prospect = game.RgnDecisionDefs()->Get(0);
    ASSERT_FALSE(prospect->CanAbortPostRequest);
    // 1850 opens on turn 1, so this entry is dated turn 0 and counts as an earlier turn's order.
    ASSERT_TRUE(aster->QueueRegionDecision(region, 0, game.CurrentTurn - 1));
    game.CalcDecisionLookups();
    game.CursorRegion = region;
    game.ClickButton = 1;
    const std::string names = prospect->Name + " in " + URegionDefs::RegionDefs->Get(region)->Name;

    game.DispatchEvent(game.QueuedDecisionSlots()[0]);
    EXPECT_TRUE(aster->IsDecisionQueued(region, 0, false));
    ASSERT_EQ(States.Statuses.size(), 1u);
    EXPECT_EQ(States.Statuses[0], names + " was ordered in an earlier turn and cannot be taken back");

    // The old entry is removed first, so that the same decision in the same region now carries the
    // current turn.
    ASSERT_TRUE(aster->UnqueueRegionDecision(region, 0));
    ASSERT_TRUE(aster->QueueRegionDecision(region, 0, game.CurrentTurn));
    game.CalcDecisionLookups();
    ASSERT_FALSE(game.PendingDecisions[size_t(region)].empty());
    // A left click or a slot past the queued ones does nothing.
    game.DispatchEvent(game.QueuedDecisionSlots()[1]);
    game.ClickButton = 0;
    game.DispatchEvent(game.QueuedDecisionSlots()[0]);
    EXPECT_TRUE(aster->IsDecisionQueued(region, 0, false));
    game.ClickButton = 1;
    game.DispatchEvent(game.QueuedDecisionSlots()[0]);
    EXPECT_FALSE(aster->IsDecisionQueued(region, 0, false));
    // The test does not call CalcDecisionLookups after this click, so the click itself must bring
    // the pending list up to date.
    EXPECT_TRUE(game.PendingDecisions[size_t(region)].empty());
    // One message from each half: the empty slot and the left click added none.
    ASSERT_EQ(States.Statuses.size(), 2u);
    EXPECT_EQ(States.Statuses[1], names + " is taken back");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
