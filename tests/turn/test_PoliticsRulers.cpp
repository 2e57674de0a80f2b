// A faction's ruler positions: the holder's death, his replacement by the
// most senior available definition, and elections among the candidates.
#include "turn/PoliticsWorldTest.h"

#include <gtest/gtest.h>

namespace {

class PoliticsRulersTest : public PoliticsWorldTest {
protected:
    TFaction* Borea() const { return F(0); }
    TRulerItem* Holder(int32_t position) const { return Borea()->Rulers->GetByPosition(position); }
};

TEST_F(PoliticsRulersTest, AHolderPastHisEndDateDiesOnTheRollAndAlwaysPastHisAbsoluteEnd) {
    // Turn 3 is 1850/03; EndDate 1850/01 lies behind, AbsEndDate 1850/03 is
    // the very turn and 1850/02 the turn before.
    struct Case {
        std::string AbsEnd;
        int32_t Chance;
        int32_t Deaths; // over 20 seeds
        bool Rolls;
    } const cases[] = {{"1851/01/01", 0, 0, true},
                       {"1851/01/01", 100, 20, true},
                       {"1850/03/01", 100, 0, false},
                       {"1850/02/01", 0, 20, false}};
    for (const Case& c : cases) {
        WriteRuler(0, "BBB", 0,
                   "EndDate = 1850/01/01\r\nAbsEndDate = " + c.AbsEnd + "\r\nRemChanceEndDate = " +
                       std::to_string(c.Chance) + "\r\n");
        LoadRulers();
        Borea()->AssignRulerToPosition(0, 0);
        Dir.Write("host.txt", "");
        int32_t deaths = 0;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            UGlobProc::RandSeed(seed);
            deaths += Borea()->ShouldReplaceRuler(0) ? 1 : 0;
        }
        EXPECT_EQ(deaths, c.Deaths) << c.AbsEnd << " " << c.Chance;
        EXPECT_EQ(Traces("Probability evaluated:").empty(), !c.Rolls) << c.AbsEnd;
    }
    // An empty position has no holder to lose, and says so.
    EXPECT_FALSE(Borea()->ShouldReplaceRuler(1));
    EXPECT_TRUE(Borea()->IsPositionEmpty(1));
    EXPECT_FALSE(Borea()->IsPositionEmpty(0));
}

TEST_F(PoliticsRulersTest, TheMostSeniorAvailableDefinitionReplacesTheHolder) {
    WriteRuler(0, "BBB", 0, "Seniority = 1\r\n");
    WriteRuler(1, "BBB", 0, "Seniority = 3\r\n");
    WriteRuler(2, "BBB", 0, "Seniority = 2\r\n");
    WriteRuler(3, "BBB", 0, "Seniority = 2\r\n");
    WriteRuler(4, "AAA", 0, "Seniority = 0\r\n");                          // another nation's
    WriteRuler(5, "BBB", 0, "Seniority = 0\r\nIsActive = 0\r\n");          // not active
    WriteRuler(6, "BBB", 1, "Seniority = 0\r\n");                          // the cabinet's
    WriteRuler(7, "BBB", 0, "Seniority = 0\r\nStartDate = 1851/01/01\r\n"); // not yet
    LoadRulers();
    Borea()->AssignRulerToPosition(0, 0);
    // The holder never follows himself, and is switched off once he leaves.
    Borea()->ReplaceRuler(0);
    EXPECT_EQ(Holder(0)->UID, 2); // the first of seniority 2
    EXPECT_EQ(Borea()->Rulers->Count(), 1);
    Borea()->ReplaceRuler(0);
    EXPECT_EQ(Holder(0)->UID, 3);
    Borea()->ReplaceRuler(0);
    EXPECT_EQ(Holder(0)->UID, 1);
    const TGameEvent* last = Borea()->GetGameEvents().Get(Borea()->GetGameEvents().Count() - 1);
    EXPECT_EQ(last->Title, "strRulerPositionReplaced");
    // Nobody left: logged, the holder stays.
    Borea()->ReplaceRuler(0);
    EXPECT_EQ(Holder(0)->UID, 1);
    EXPECT_EQ(Traces("We failed to find a suitable replacement").size(), 1u);
}

TEST_F(PoliticsRulersTest, AnElectionPicksTheFittestCandidateFirstOnTies) {
    const std::string none = "ElectionAttributes = *eaTaxes* 0|*eaAntiSlavery* 0|*eaMilitarism* 0|"
                             "*eaFreeTrade* 0|*eaMinorities* 0|*eaWorldProjection* 0|*eaColonialism* 0|"
                             "*eaOfficialOpposition* 0|*eaOfficialCandidate* 0\r\n";
    WriteRuler(0, "BBB", 1, none);
    WriteRuler(1, "BBB", 1, "");
    WriteRuler(2, "BBB", 1, "ElectionAttributes = *eaOfficialCandidate* 200\r\n");
    WriteRuler(3, "BBB", 1, "");
    WriteRuler(4, "BBB", 0, "");
    LoadRulers();
    EXPECT_EQ(Borea()->CalcElectionFitness(0), 0);
    const int32_t base = Borea()->CalcElectionFitness(1);
    // Without people the official candidate scores 50; doubled it is 100.
    EXPECT_EQ(Borea()->CalcElectionFitness(2), base + 50);
    EXPECT_EQ(Borea()->CalcElectionFitness(3), base);

    Borea()->FillCandidates(1);
    EXPECT_EQ(Borea()->Candidates.GetCount(), 4);
    Borea()->SetRulerActiveState(2, 0); // candidates stay candidates
    Borea()->HoldElection(1);
    ASSERT_NE(Holder(1), nullptr);
    EXPECT_EQ(Holder(1)->UID, 2);
    EXPECT_EQ(MessageKeys(Borea()).back(), "strElectionWinner");
    // Percentages of the summed fitness.
    const double sum = 3.0 * base + 50;
    EXPECT_EQ(Borea()->LastElection.GetValue(1), int32_t(std::nearbyint(base / sum * 100)));
    EXPECT_EQ(Borea()->LastElection.GetValue(0), 0);

    // Ties: the first listed wins.
    Borea()->ClearCandidates(1);
    EXPECT_EQ(Borea()->Candidates.GetCount(), 0);
    Borea()->Candidates.Add(1, 3);
    Borea()->Candidates.Add(1, 1);
    Borea()->HoldElection(1);
    EXPECT_EQ(Holder(1)->UID, 3);
    EXPECT_EQ(Borea()->LastElection.GetCount(), 2);
    // No candidate: an error, the office unchanged.
    Borea()->ClearCandidates(1);
    Borea()->HoldElection(1);
    EXPECT_EQ(Holder(1)->UID, 3);
    EXPECT_EQ(Traces("No valid candidate to win the election.").size(), 1u);
}

TEST_F(PoliticsRulersTest, TheElectionCountersRunDownToTheElection) {
    Borea()->ResetElectionCounter(0);
    Borea()->ResetElectionCounter(1);
    EXPECT_EQ(Borea()->RulerCounter1, 96);
    EXPECT_EQ(Borea()->RulerCounter2, 48);
    Borea()->SetNextElection(1, 3);
    Borea()->DecElectionCounter(1);
    EXPECT_TRUE(Borea()->IsElectionPreAdvise(1));
    EXPECT_FALSE(Borea()->IsElectionDue(1));
    Borea()->DecElectionCounter(1);
    Borea()->DecElectionCounter(1);
    EXPECT_TRUE(Borea()->IsElectionDue(1));
    EXPECT_FALSE(Borea()->IsElectionDue(0));
    EXPECT_FALSE(Borea()->IsElectionDue(2));
}

} // namespace
