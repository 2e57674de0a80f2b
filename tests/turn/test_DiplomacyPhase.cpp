// The diplomacy phase under the object-based diplomacy: drift, the rebels'
// hostility, a tribe's mood toward the power in its capital, the war score
// of held capitals and objectives, the price of this turn's proposals,
// postponed reparations and relations soured by tariffs.
#include "turn/PoliticsWorldTest.h"

#include "affairs/DiploTest.h"
#include "affairs/UDiplomacy.h"
#include "core/ULocalize.h"

#include <gtest/gtest.h>

namespace {

class DiplomacyPhaseTest : public PoliticsWorldTest {
protected:
    void SetUp() override {
        PoliticsWorldTest::SetUp();
        // Doria stands for the rebels.
        Dir.Write("Factions/f3.fac", "UID = 3\r\nName = Doria\r\nFactionTag = REB\r\n");
        // The third definition is rewritten with the rebels' tag and the definitions are loaded
        // again. The assignment destroys the old ones, so the static pointer follows at once.
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
        // The mode and the option files come before NewDiplomacy, which is given the folder they
        // were written to.
        USettings::rulDiplomacyMode = 2;
        DiploOptions::Write(Dir);
        Game->NewDiplomacy(Dir.File("Diplomacy"));
        ClearLog();
    }
};

TEST_F(DiplomacyPhaseTest, UnderTheSimplerDiplomacyNothingIsWritten) {
    USettings::rulDiplomacyMode = 1;
    // Under the object-based diplomacy 100 would drift to 99, as the next test shows, so an
    // unchanged 100 proves that the phase did not act.
    Relate(F(0), F(1), 100);
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(F(0)->GetRelationship(F(1), false), 100);
    EXPECT_TRUE(Traces("CheckDiplomacy").empty());
}

TEST_F(DiplomacyPhaseTest, RelationsDriftTowardZeroAndTheRebelsTurnOnLaterFactions) {
    struct Case {
        int32_t Start, After;
    } const cases[] = {{0, 0}, {100, 99}, {-100, -99}};
    for (const Case& c : cases) {
        Relate(F(0), F(1), c.Start);
        // The 40 is set again in each pass, and one run takes it straight to -100. This is no
        // drift by single points, and it works from the rebels toward a faction that stands later
        // in the list.
        Relate(F(3), F(4), 40);
        ASSERT_TRUE(Host().CheckDiplomacy());
        EXPECT_EQ(F(0)->GetRelationship(F(1), false), c.After) << c.Start;
        EXPECT_EQ(F(3)->GetRelationship(F(4), false), -100); // the rebels toward a later faction
    }
    // Three runs leave two trace lines each.
    EXPECT_EQ(Traces("CheckDiplomacy").size(), 6u);
}

TEST_F(DiplomacyPhaseTest, AProposalThatCannotBePaidIsNotRolledAndCostsNothing) {
    // The gamble costs 50 VP and 2 diplomats.
    F(0)->SetVP(49);
    F(0)->SetDiplomats(5);
    F(0)->NewProposal(F(1), DiploOptions::OptRoll);
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(F(0)->GetVP(), 49);
    EXPECT_EQ(F(0)->GetDiplomats(), 5);
    EXPECT_EQ(MessageKeys(F(0)), std::vector<std::string>{"strOurDiploObjCantPayCost"});
    EXPECT_EQ(F(0)->DiploProposals->GetCount(), 0);
    EXPECT_EQ(F(1)->DiploRequests->GetCount(), 0);
}

TEST_F(DiplomacyPhaseTest, APayerWithoutMoneyPostponesTheReparationsByAYear) {
    Game->CurrentTurn = 10;
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = F(0)->UID;
    struc.ReceiverUID = F(1)->UID;
    struc.DefUID = DiploOptions::OptPeaceIE;
    struc.State = TDiploObject::StateInEffect;
    // The peace began exactly one year before turn 10, so a yearly payment falls due in this run.
    struc.StartTurn = 10 - ULocalize::CalendarTurnsPerYear();
    struc.EndTurn = 15;
    TDiploObject* peace = Game->DiploObjects()->AddFromStruc(struc);
    peace->SetReparations(true, 100, 5);
    F(0)->SetMoney(7);
    F(1)->SetMoney(0);
    ASSERT_TRUE(Host().CheckDiplomacy());
    ASSERT_EQ(Game->DiploObjects()->GetCount(), 1);
    // The payer, here the receiver of the treaty, has no money. The treaty is extended by one year
    // so that the missed payment can still be made, and each side gets its own message.
    EXPECT_EQ(Game->DiploObjects()->Get(0)->EndTurn, 15 + ULocalize::CalendarTurnsPerYear());
    EXPECT_EQ(F(0)->GetMoney(), 7);
    EXPECT_EQ(MessageKeys(F(0)), std::vector<std::string>{"strDiploGainReparationsPostpone"});
    EXPECT_EQ(MessageKeys(F(1)), std::vector<std::string>{"strDiploPayReparationsPostpone"});
}

TEST_F(DiplomacyPhaseTest, HeldCapitalsAndObjectivesRaiseTheWarScore) {
    TDiploObjectStruc struc;
    UDiplomacy::InitDiploObjectStruc(struc);
    struc.SenderUID = F(0)->UID;
    struc.ReceiverUID = F(1)->UID;
    struc.DefUID = DiploOptions::OptWar;
    struc.State = TDiploObject::StateInEffect;
    struc.StartTurn = 1;
    struc.EndTurn = 999;
    TDiploObject* war = Game->DiploObjects()->AddFromStruc(struc);
    // Borea holds Avalon's capital 2 and its objective 4 (5 x 20 reaches any
    // roll); Avalon still holds region 3.
    Own(F(1), 3);
    Own(F(0), 2);
    Own(F(0), 4);
    F(1)->Capitals.UpdateValue(2, 5, false, true);
    F(1)->Objectives.UpdateValue(4, 20, false, true);
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(war->GetWarscore(F(0)), 2);
    // A capital of a nation without any land left counts five.
    Game->RegionCmns()->Fetch(3)->Owner = nullptr;
    ASSERT_FALSE(F(1)->OwnsAnyRegion());
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(war->GetWarscore(F(0)), 2 + 5 + 1);
}

TEST_F(DiplomacyPhaseTest, ATribeSoursTowardTheStrongestPowerInItsCapital) {
    F(4)->GetRegions().Fetch(5, true);
    F(4)->Capitals.UpdateValue(5, 1, false, true);
    StackOf(F(1), 5, {Brigade});
    // The common is updated after the stack arrives, so that the phase finds a power in the
    // tribe's capital.
    Game->RegionCmns()->Update(5, 0xFFFF);
    Relate(F(4), F(1), 0);
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(F(4)->GetRelationship(F(1), false), -1);
    const std::vector<std::string> keys = MessageKeys(F(1));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].substr(0, 14), "strTribalAtWar");
    // The key ends in a number from 1 to 3 that varies from run to run, so the test accepts any of
    // them.
    EXPECT_NE(std::string("123").find(keys[0].substr(14)), std::string::npos);
    // Only the step to -1 is told.
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(F(4)->GetRelationship(F(1), false), -2);
    EXPECT_EQ(MessageKeys(F(1)).size(), 1u);
}

TEST_F(DiplomacyPhaseTest, HighTariffsSourRelationsWithTheOrganisedNations) {
    Own(F(0), 1);
    F(0)->SetMinistryAlloc3(1000); // t = 100: every roll passes
    for (int32_t i = 1; i < 5; ++i) Relate(F(0), F(i), 0);
    ASSERT_TRUE(Host().CheckDiplomacy());
    EXPECT_EQ(F(0)->GetRelationship(F(1), false), -1);
    EXPECT_EQ(F(0)->GetRelationship(F(2), false), -1);
    EXPECT_EQ(F(0)->GetRelationship(F(4), false), 0); // a tribe
    // One line tells that the tariff check failed, and two name the nations affected, F(1) and
    // F(2). The tribe F(4) keeps its 0, and the rebels F(3) are not among the two either.
    EXPECT_EQ(Traces("Reducing relations with other factions because of Tariffs level (check value failed: 100 )").size(),
              1u);
    EXPECT_EQ(Traces("Borea reduced relation with").size(), 2u);
}

} // namespace
