// The overall balance of a faction: empty for a tribe, the stocks less the
// requests when stored, and the complaint when no cost is asked for.
#include "turn/PoliticsWorldTest.h"

#include "factions/UBalanceDetails.h"

#include <gtest/gtest.h>

namespace {

// Covers the balance per asset: the stock less what the requested actors cost according to the
// pool. UpdateOverallBalance keeps the result on the faction, while GetOverallBalance fills the
// lists it is given and takes flags for what to include.
class PoliticsBalanceTest : public PoliticsWorldTest {};

TEST_F(PoliticsBalanceTest, TheStoredBalanceIsTheStocksLessTheRequests) {
    TFaction& borea = *F(0);
    borea.SetResource(0, 500);
    borea.SetResource(1, 70);
    TActorPoolRec pool;
    pool.MaxUse = 1;
    pool.Cost[astMoney] = 120;
    borea.SetActorPoolRec(5023, pool);
    TComplexActor request;
    request.Count = 1;
    borea.ChangeComplexActorBuilt(5023, request);
    // 500 in stock less 120 for the one request leaves 380; asset 1 is charged nothing and keeps
    // its 70. The details hold the cost with a minus sign.
    borea.UpdateOverallBalance();
    EXPECT_EQ(borea.OverallBalance.GetValue(0), 380);
    EXPECT_EQ(borea.OverallBalance.GetValue(1), 70);
    EXPECT_EQ(borea.BalanceDetails->ActorsAndReplacements.GetValue(0), -120);
    for (const std::string& line : Log()) ADD_FAILURE() << line;
}

TEST_F(PoliticsBalanceTest, ATribeHasNoBalanceAndSomeCostMustBeAsked) {
    TFaction& tarn = *F(4);
    ASSERT_TRUE(tarn.IsTribal());
    tarn.SetResource(0, 500);
    tarn.BalanceDetails->CensusTax = 9;
    TDoubleList costs, income, net;
    // The list starts with an entry, so the zero total below proves that a tribe's lists are
    // emptied.
    net.Add(0, 1);
    tarn.GetOverallBalance(costs, income, net, true, true, true, true, true);
    EXPECT_EQ(costs.GetCount() + income.GetCount() + net.GetCount(), 0);
    EXPECT_EQ(tarn.BalanceDetails->CensusTax, 9); // not even cleared

    F(0)->SetResource(0, 500);
    // With the last four flags off the call logs its complaint and returns no net balance, despite
    // the 500 in stock.
    F(0)->GetOverallBalance(costs, income, net, true, false, false, false, false);
    EXPECT_EQ(net.GetCount(), 0);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("At least one type of costs must be used."), std::string::npos);
}

} // namespace
