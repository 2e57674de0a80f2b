// The synchronised-move waits of the daily movement: on the first day of a
// turn a synchronised stack waits for the slowest member of its group.
#include "turn/HostingTest.h"

#include "database/UTerrainDef.h"

#include <gtest/gtest.h>

namespace {

class HostSynchMovesTest : public HostingTest {
protected:
    void SetUp() override {
        HostingTest::SetUp();
        for (int32_t r = 0; r < 8; ++r) {
            if (r > 0) Regions->Get(r)->Links.AddLink(r - 1);
            if (r < 7) Regions->Get(r)->Links.AddLink(r + 1);
        }
        UGlobProc::DaysPerTurn = 30;
        Five = Game->Factions()->Get(0);
        ClearLog();
    }
    void TearDown() override {
        USettings::rulOpReserve = SavedOpReserve;
        USettings::ldrMaxStackCmdPenalty = SavedPenalty;
        HostingTest::TearDown();
    }
    static void Order(TGroup* group, int32_t destination) {
        group->SetPosGuard(true);
        group->SetEndSubSpace(destination);
        group->SetPosGuard(false);
    }

    TFaction* Five = nullptr;

private:
    int32_t SavedOpReserve = USettings::rulOpReserve;
    int32_t SavedPenalty = USettings::ldrMaxStackCmdPenalty;
};

TEST_F(HostSynchMovesTest, OnTheFirstDayTheFasterSynchronisedStackWaitsForTheSlower) {
    USettings::rulOpReserve = 1;
    USettings::ldrMaxStackCmdPenalty = 0;
    TGroup* fast = StackOf(Five, 3, {LoneGeneral});
    TGroup* slow = StackOf(Five, 3, {LoneGeneral, Brigade});
    for (TGroup* group : {fast, slow}) {
        group->Update(3);
        Order(group, 5);
        ASSERT_TRUE(group->PathExists(5, true, true, true));
        group->SpecOrders.AddValue(13);
    }
    const int32_t fastDays = fast->GetPathCost(false, 1, nullptr);
    const int32_t slowDays = slow->GetPathCost(false, 1, nullptr);
    ASSERT_LT(fastDays, slowDays);
    Host().Day = 1;
    ASSERT_TRUE(Host().MoveGroups());
    EXPECT_TRUE(fast->HasSpecOrder(11));
    EXPECT_EQ(fast->SpecOrderDays, slowDays - fastDays);
    EXPECT_EQ(fast->GetUnit(0)->DaysSpent, 0); // waiting, not moving
    // The slower stack, taken first (last in the list), moved its first day;
    // the faster one's check then measures it by the days it still needs
    // and makes it wait the day it is ahead.
    EXPECT_EQ(slow->GetUnit(0)->DaysSpent, 1);
    EXPECT_TRUE(slow->HasSpecOrder(11));
    EXPECT_EQ(slow->SpecOrderDays, 1);
}

} // namespace
