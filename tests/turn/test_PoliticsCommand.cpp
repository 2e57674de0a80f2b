// The political cost of command appointments and the sea-trade income of
// the simple economy.
#include "turn/PoliticsWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"

#include <gtest/gtest.h>

namespace {

// Runs two host phases on the first faction: the payment for an appointed leader and the sea-trade
// income. The expected payment is worked out from the general's own POL value and not written as
// fixed numbers. These values must be read before the phase runs, because paying changes the
// victory points and the seniority and clears the appointment.
class PoliticsCommandTest : public PoliticsWorldTest {};

TEST_F(PoliticsCommandTest, ALeaderAppointedOutsideAGHQCostsPOLAComputerAQuarter) {
    struct Case {
        int32_t AI, POL;
    } const cases[] = {{0, 50}, {1, 50}, {1, 70}, {0, 23}};
    for (const Case& c : cases) {
        const int32_t ai = c.AI;
        // A fresh world for each case, since the history is compared with the morale cost of this
        // case alone.
        Rebuild();
        TFaction* faction = F(0);
        faction->AILevel = ai;
        faction->SetMorale(100);
        faction->SetVP(200);
        TGroup* stack = StackOf(faction, 1, {LoneGeneral, Brigade});
        ASSERT_EQ(stack->Count(), 2);
        TSubUnit* general = stack->GetUnit(0)->GetLeader();
        ASSERT_NE(general, nullptr);
        TUnit* brigade = stack->GetUnit(1);
        brigade->AppointedLeader = general->UID;
        general->POLOffset = c.POL;
        general->SeniorityOffset = 0;
        const int32_t pol = general->GetPOLValue();
        const int32_t offset = general->SeniorityOffset;
        const int32_t scaled = faction->ScaleByVP(pol);
        // Halves go to the even neighbour: a scaled cost of 50 gives 12.5 and so 12, one of 70
        // gives 17.5 and so 18.
        const int32_t vp = ai == 0 ? scaled : int32_t(std::nearbyint(25.0 * scaled / 100.0));
        // Emptied so that the two traces counted below belong to this case.
        Dir.Write("host.txt", "");
        ASSERT_TRUE(Host().PayPoliticalCost());
        // A quarter of the morale cost for a computer, to the even neighbour.
        const int32_t morale = ai == 0 ? pol / 5 : int32_t(std::nearbyint(25.0 * (pol / 5) / 100.0));
        EXPECT_EQ(faction->GetMorale(), 100 - morale) << ai;
        EXPECT_EQ(faction->GetVP(), 200 - vp) << ai;
        EXPECT_EQ(faction->History->GetOverTurnsData(1305, Game->CurrentTurn), -morale);
        // The seniority offset rises by 1 to 4, so only the range can be checked.
        EXPECT_GE(general->SeniorityOffset, offset + 1);
        EXPECT_LE(general->SeniorityOffset, offset + 4);
        EXPECT_EQ(brigade->AppointedLeader, -1);
        EXPECT_EQ(Traces("PayPoliticalCost").size(), 2u);
    }
}

TEST_F(PoliticsCommandTest, NoSeaTradeIncomeUnderTheAdvancedEconomy) {
    const int32_t saved = USettings::rulEconomyMode;
    USettings::rulEconomyMode = 2;
    F(0)->RunnerZones.Add(6, 1);
    F(0)->SetMoney(10);
    ASSERT_TRUE(Host().CheckOMBIncome());
    EXPECT_EQ(F(0)->GetMoney(), 10);
    EXPECT_TRUE(HostLog().empty());
    USettings::rulEconomyMode = saved;
}

} // namespace
