// Diplomatic objects and their lists: the lookup by sender and option and
// its rebuilding, the fetch operations, the conflict codes, the processing
// of requests, costs and success rolls, war scores and the end-of-phase
// clean-up.
#include "affairs/DiploTest.h"

#include "affairs/URulers.h"
#include "core/UGlobVar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The dice queue and its cursor are static members of UGlobVar, so what one test puts there would
// reach the tests run after it. TearDown therefore empties the queue and puts the cursor back.
class DiplomacyTest : public DiploTest {
protected:
    void TearDown() override {
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = SavedCursor;
        DiploTest::TearDown();
    }
    // Read when gtest makes the fixture object, anew for each test and before SetUp, so it holds
    // the value from before the body.
    int32_t SavedCursor = UGlobVar::PreRolledCursor;
    static std::vector<std::string> Keys(const TFaction* faction) { return MessageKeys(faction); }
};

} // namespace

TEST_F(DiplomacyTest, TheLookupFindsObjectsBySenderAndOptionAndIsRebuiltAfterDeletion) {
    // Positions matter below: 0 is the alliance A>B, 1 the trade A>B, 2 the alliance B>A and 3 the
    // alliance A>C.
    InEffect(A, B, OptMilitary);
    TDiploObject* trade = InEffect(A, B, OptCommerce);
    InEffect(B, A, OptMilitary);
    InEffect(A, C, OptMilitary);
    TDiploObjectRefs found;
    EXPECT_EQ(Objects()->FetchDiploObjectsBiDir(A, B, found, true), 3);
    EXPECT_EQ(Objects()->FetchDiploObjectsUniDir(A, B, found, true), 2);
    // Items between bars are alternatives: A has no war with B, so only the trade matches. Finding
    // it at position 0 also shows that the references left by the calls above were dropped, not
    // appended to.
    EXPECT_EQ(Objects()->FetchDiploObjectsUniDirThisAttribs(A, B, "*War*|*Commerce*", found, true), 1);
    EXPECT_EQ(found.Get(0), trade);
    EXPECT_EQ(Objects()->FetchDiploObjectsBiDirThisAttribs(A, B, "*Military* 2", found, true), 2);
    EXPECT_EQ(Objects()->FetchDiploObjectsBiDirThisAttribs(A, B, "*Military* 3", found, true), 0);
    EXPECT_EQ(Objects()->FetchAllDiploObjects(A, found, true), 4);
    EXPECT_EQ(Objects()->FetchAllDiploObjectsThisAttrib(A, found, "*Commerce*", true), 1);

    // The first object goes: every later index shifts, and the table with them.
    Objects()->Delete(0);
    // The trade has moved from position 1 to 0 and A>C from 3 to 2. The alliance A>B is gone, and
    // the one from B to A must not stand in for it, since the lookup goes by sender.
    EXPECT_EQ(Objects()->FetchDiploObjectUniDir(A, B, OptCommerce), trade);
    EXPECT_EQ(Objects()->FetchDiploObjectUniDir(A, B, OptMilitary), nullptr);
    EXPECT_EQ(Objects()->FetchDiploObjectUniDir(A, C, OptMilitary), Objects()->Get(2));
    EXPECT_EQ(Objects()->FindByReceiverAndKind(C, OptMilitary), Objects()->Get(2));
    Objects()->Remove(trade);
    EXPECT_EQ(Objects()->FetchDiploObjectUniDir(A, C, OptMilitary), Objects()->Get(1));
    EXPECT_EQ(Objects()->Get(1)->Name, "Alliance");
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiplomacyTest, TwoObjectsOfOneOptionFindTheFirstAndConflict) {
    TDiploObject* first = InEffect(A, B, OptMilitary);
    TDiploObject* second = InEffect(A, B, OptMilitary);
    EXPECT_EQ(Objects()->FetchDiploObjectUniDir(A, B, OptMilitary), first);
    // Code 2 means that another object of the same sender, receiver and option is in effect. Each
    // of the two reports the other, whichever was added first.
    EXPECT_EQ(Objects()->CheckConflict(first), 2);
    EXPECT_EQ(Objects()->CheckConflict(second), 2);
}

TEST_F(DiplomacyTest, ObjectsWithoutSenderStayOutOfTheLookup) {
    USettings::FullDebug = true;
    TDiploObjectStruc struc = Record(A, B, OptWar);
    struc.SenderUID = 77;
    Objects()->AddFromStruc(struc);
    EXPECT_EQ(Objects()->GetCount(), 1);
    const std::string log = LogText();
    EXPECT_NE(log.find("Can't add uninitialized diplo object"), std::string::npos);
    // A faction's list has no lookup to fetch all objects by.
    ClearLog();
    TDiploObjectRefs found;
    EXPECT_EQ(A->DiploProposals->FetchAllDiploObjects(A, found, true), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         3, {"TDiploObjectList.FetchAllDiploObjects",
                             "This function should only be used if a lookup has been built", "Avalon"})});
    // A lookup whose walk meets an object of another sender gives nothing.
    ClearLog();
    TDiploObject* war = InEffect(A, B, OptWar);
    // The war stays filed under A while the object now names C. The fetch checks the object
    // against the sender it was asked for, so a stale table gives null and a message instead of
    // another faction's war.
    war->SenderUID = C->UID;
    EXPECT_EQ(Objects()->FetchDiploObjectUniDir(A, B, OptWar), nullptr);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], Line(3, {"TDiploObjectList.FetchDiploObjectUniDir",
                                 "Erroneous logic (wrong Sender) while checking item", "War", "between",
                                 "Avalon", "and", "Borea"}));
}

// CheckConflict gives 0 for no conflict, -1 for an object that cannot stand, and 1 or 6 for one
// whose time is over. The cases cover these; the codes for doubles follow one by one.
TEST_F(DiplomacyTest, ConflictCodesFollowTheirOrder) {
    TDiploObjectList scratch(World.get(), false);
    struct Case {
        const char* Name;
        TDiploObjectStruc Struc;
        int32_t Turn;
        int32_t Code;
    };
    // The last argument of Record sets how long the object runs from turn 10. It is over once the
    // current turn reaches its end: with 4 turns it gives 0 at turn 13 and 1 at turn 14. The plan
    // and the one-time object give 6 at their end instead.
    TDiploObjectStruc plan = Record(A, A, OptCrisisPlan, TDiploObject::StateCrisisPlan, 1);
    TDiploObjectStruc selfProposal = plan;
    selfProposal.State = TDiploObject::StateNew;
    TDiploObjectStruc lasting = Record(A, B, OptMilitary, TDiploObject::StateInEffect, 4);
    TDiploObjectStruc oneTime = Record(A, B, OptOneTime, TDiploObject::StateInEffect, 0);
    TDiploObjectStruc unknown = Record(A, B, OptWar);
    unknown.ReceiverUID = 55;
    const Case cases[] = {
        {"plan while its turn lasts", plan, 10, 0},     {"plan at its end", plan, 11, 6},
        {"new object to itself", selfProposal, 10, -1}, {"in effect, not yet expired", lasting, 13, 0},
        {"in effect, expired", lasting, 14, 1},         {"one-time object at its end", oneTime, 10, 6},
        {"unknown receiver", unknown, 10, -1},
    };
    USettings::FullDebug = true; // the unknown receiver is logged by the faction list
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World->CurrentTurn = c.Turn;
        scratch.Clear();
        EXPECT_EQ(scratch.CheckConflict(scratch.AddFromStruc(c.Struc)), c.Code);
    }
    World->CurrentTurn = 10;
    // Doubles among the factions' own lists.
    scratch.Clear();
    // The alliance has a double in one list at a time: A's proposals give 4, a request from B
    // waiting at A gives 3, and A's own request waiting at B gives 5. Emptying each list before
    // the next leaves one cause for each code.
    TDiploObject* proposal = scratch.AddFromStruc(Record(A, B, OptMilitary, TDiploObject::StateNew));
    A->DiploProposals->AddFromStruc(Record(A, B, OptMilitary, TDiploObject::StateNew));
    EXPECT_EQ(scratch.CheckConflict(proposal), 4);
    A->DiploProposals->Clear();
    A->DiploRequests->AddFromStruc(Record(B, A, OptMilitary, TDiploObject::StateSent));
    EXPECT_EQ(scratch.CheckConflict(proposal), 3);
    A->DiploRequests->Clear();
    B->DiploRequests->AddFromStruc(Record(A, B, OptMilitary, TDiploObject::StateSent));
    EXPECT_EQ(scratch.CheckConflict(proposal), 5);
    B->DiploRequests->Clear();
    EXPECT_EQ(scratch.CheckConflict(proposal), 0);

    // Proposals against what is in effect: the reverse counts only for an
    // option that is not bidirectional.
    InEffect(A, B, OptMilitary);
    InEffect(A, B, OptCommerce);
    EXPECT_EQ(Objects()->CheckProposal(B, A, OptMilitary, false), 3);
    EXPECT_EQ(Objects()->CheckProposal(A, B, OptMilitary, false), 2);
    EXPECT_EQ(Objects()->CheckProposal(B, A, OptCommerce, false), 0);
    EXPECT_EQ(Objects()->CheckProposal(A, A, OptCommerce, false), -1);
}

TEST_F(DiplomacyTest, ABilateralProposalIsSentAndAnAcceptedOneComesIntoEffect) {
    TDiploObject* proposal =
        A->DiploProposals->AddFromStruc(Record(A, B, OptMilitary, TDiploObject::StateNew));
    // Takes the record to hand on: the request for the receiver after sending, the object now in
    // effect after a yes. A DefUID of -1 means that there is nothing to hand on.
    TDiploObjectStruc out;
    A->DiploProposals->ProcessDiploRequest(proposal, out);
    EXPECT_EQ(proposal->State, TDiploObject::StateSent);
    EXPECT_EQ(out.DefUID, OptMilitary);
    EXPECT_EQ(out.State, TDiploObject::StateSent);
    EXPECT_EQ(Keys(A), std::vector<std::string>{"strOurDiploObjBilateralSent"});
    EXPECT_EQ(Keys(B), std::vector<std::string>{"strOtherDiploObjBilateralReceive"});
    const TGameEvent* received = B->GetGameEvents().Get(0);
    EXPECT_EQ(received->RegionUID, -1);
    EXPECT_EQ(received->Sub1, "Avalon");
    EXPECT_EQ(received->Sub2, "Alliance");

    // The receiver answers yes, asking no more margin than offered; the
    // proposals of the turn are gone by then.
    A->DiploProposals->Clear();
    TDiploObject* request = B->DiploRequests->AddFromStruc(out);
    request->State = TDiploObject::StateYes;
    request->SendMargin = 10;
    request->ReplyMargin = 10;
    // A later turn than that of sending shows that the 20 turns run from the acceptance: 11 + 20 =
    // 31.
    World->CurrentTurn = 11;
    B->DiploRequests->ProcessDiploRequest(request, out);
    EXPECT_EQ(request->State, TDiploObject::StateInEffect);
    EXPECT_EQ(out.StartTurn, 11);
    EXPECT_EQ(out.EndTurn, 31);
    // C has only this message. A and B already hold those of the sending, so just their last one
    // is compared.
    EXPECT_EQ(Keys(C), std::vector<std::string>{"strCMNDiploObjGenericAnswerYes"});
    EXPECT_EQ(Keys(A).back(), "strOurDiploObjGenericAnswerYes");
    EXPECT_EQ(Keys(B).back(), "strOtherDiploObjGenericAnswerYes");

    // Asked more than offered: no effect, both sides told.
    TDiploObject* greedy = B->DiploRequests->AddFromStruc(Record(C, B, OptCommerce, TDiploObject::StateYes));
    greedy->SendMargin = 10;
    greedy->ReplyMargin = 20;
    B->DiploRequests->ProcessDiploRequest(greedy, out);
    // The record still held the accepted alliance, so -1 shows that a failed answer resets it.
    // Offering 10 against 20 asked fails, while 10 against 10 passed above.
    EXPECT_EQ(out.DefUID, -1);
    EXPECT_EQ(greedy->State, TDiploObject::StateYes);
    EXPECT_EQ(Keys(C).back(), "strOurDiploObjGenericAnswerMarginFail");
    EXPECT_EQ(Keys(B).back(), "strOtherDiploObjGenericAnswerMarginFail");
    // The accepted request came into effect in B's requests: its effects
    // wait for the game-wide list.
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TDiploObject.ApplyGameEffects",
                                                       "Apply Game Effects should only be used by the GameSim List"})});
}

TEST_F(DiplomacyTest, UnilateralOptionsTakeEffectAtOnce) {
    // A one-time gesture has its effects and leaves nothing lasting.
    TDiploObject* gesture = A->DiploProposals->AddFromStruc(Record(A, B, OptOneTime, TDiploObject::StateNew));
    TDiploObjectStruc out;
    A->DiploProposals->ProcessDiploRequest(gesture, out);
    EXPECT_EQ(gesture->State, TDiploObject::StateInEffect);
    EXPECT_EQ(out.DefUID, -1);
    EXPECT_EQ(Keys(A), std::vector<std::string>{"strOurDiploObjUnilateralInEffect"});
    EXPECT_EQ(Keys(B), std::vector<std::string>{"strOtherDiploObjUnilateralInEffect"});
    EXPECT_EQ(Keys(C), std::vector<std::string>{"strCMNDiploObjUnilateralInEffect"});
    // A request in a state that is neither new nor yes is logged.
    USettings::FullDebug = true;
    gesture->State = TDiploObject::StateInEffect;
    // An end far ahead keeps the one-time object from counting as over, so that its state is what
    // the call objects to.
    gesture->EndTurn = 99;
    A->DiploProposals->ProcessDiploRequest(gesture, out);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TDiploObject.ApplyGameEffects",
                                  "Apply Game Effects should only be used by the GameSim List"}),
                         Line(3, {"TDiploObjectList.ProcessDiploRequest",
                                  "Erroneous logic, can only process requests in New or Yes state."})}));
    EXPECT_EQ(out.DefUID, -1);
}

TEST_F(DiplomacyTest, TheSuccessRollMustBeBelowTheWeightedRulerValues) {
    // With values of 5, 7 and 9 on a scale from 0 to 10, the threshold for this option is 50: a
    // roll of 49 succeeds, 50 fails.
    TRulerItem* ruler = A->Rulers->Get(A->Rulers->Add(std::make_unique<TRulerItem>(A->Rulers.get())));
    ruler->Diplomacy = 5;
    ruler->Imperialism = 7;
    ruler->Administration = 9;
    // The scale is static and has to be put back. The checks before that are EXPECTs, which carry
    // on after a failure; an ASSERT would leave the test early.
    const int32_t savedMin = USettings::rulerMinValue, savedMax = USettings::rulerMaxValue;
    USettings::rulerMinValue = 0;
    USettings::rulerMaxValue = 10;
    const TDiploObject* gamble =
        A->DiploProposals->AddFromStruc(Record(A, B, OptRoll, TDiploObject::StateNew));
    for (const auto& [roll, succeeds] :
         std::vector<std::pair<int32_t, bool>>{{1, true}, {49, true}, {50, false}}) {
        // All dice show the same number, so the outcome does not depend on how many of them a roll
        // draws.
        UGlobVar::PreRolledDice.assign(200, roll);
        UGlobVar::PreRolledCursor = 0;
        EXPECT_EQ(gamble->RollSuccess(), succeeds) << roll;
    }
    USettings::rulerMinValue = savedMin;
    USettings::rulerMaxValue = savedMax;

    // A removal without charge leaves the stocks alone.
    A->DiploProposals->RemoveAndCharge(A, gamble, false);
    EXPECT_EQ(A->DiploProposals->GetCount(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiplomacyTest, WarScoresAndSides) {
    InEffect(A, B, OptWar);
    TDiploObject* war = Objects()->Get(0); // named by its option
    // The score is stored once, as seen by the sender. Five points for B make it -5, and
    // GetWarscore turns the sign for the receiver. Eight for A then give -5 + 8 = 3, and the
    // winner changes.
    Objects()->ChangeWarscore(B, A, 5);
    EXPECT_EQ(war->Warscore, -5);
    EXPECT_EQ(war->GetWarscore(B), 5);
    EXPECT_EQ(war->GetWinner(), B);
    EXPECT_EQ(war->GetLoser(), A);
    Objects()->ChangeWarscore(A, B, 8);
    EXPECT_EQ(war->GetWarscore(A), 3);
    EXPECT_EQ(war->GetWinner(), A);
    // Without a war to take it, the change is dropped and nothing is logged.
    Objects()->ChangeWarscore(A, C, 8); // no war between them
    EXPECT_EQ(war->GetOtherSide(A), B);
    EXPECT_EQ(war->GetOtherSide(B), A);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(war->GetOtherSide(C), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(0, {"TDiploObject.GetOtherSide", "Cadmea", "not found in DObj", "War"})});
}

TEST_F(DiplomacyTest, TheCleanUpDropsDoublesAndWarsEndedByPeace) {
    InEffect(A, B, OptCommerce);
    InEffect(B, A, OptCommerce); // bidirectional: one of the two goes
    InEffect(A, C, OptMilitary);
    InEffect(C, A, OptMilitary); // not bidirectional: both stay
    InEffect(B, C, OptWar);
    InEffect(C, B, OptPeaceIE);
    InEffect(A, B, OptWar);
    // Of the two trades the earlier in the list stays. The peace from C to B ends the war from B
    // to C although it runs the other way; the war between A and B has no peace and stays. The
    // order of the rest is kept.
    World->Diplomacy()->CleanUpDiploObjects();
    std::vector<std::string> left;
    for (int32_t i = 0; i < Objects()->GetCount(); ++i) {
        const TDiploObject* o = Objects()->Get(i);
        left.push_back(o->GetSender()->GetName() + ">" + o->GetReceiver()->GetName() + " " + o->Name);
    }
    EXPECT_EQ(left,
              (std::vector<std::string>{"Avalon>Borea Trade", "Avalon>Cadmea Alliance",
                                        "Cadmea>Avalon Alliance", "Cadmea>Borea Peace", "Avalon>Borea War"}));
    // Nothing happens below mode 2.
    USettings::rulDiplomacyMode = 1;
    // A double of the war already listed, which stays because of the mode: 5 + 1 = 6.
    InEffect(A, B, OptWar);
    World->Diplomacy()->CleanUpDiploObjects();
    EXPECT_EQ(Objects()->GetCount(), 6);
}

TEST_F(DiplomacyTest, SavedListsReadBackIntoTheLookup) {
    InEffect(A, B, OptWar)->Warscore = 12;
    InEffect(C, A, OptDipSupport);
    const std::string text = Objects()->Serialize();
    TDiploObjectList read(World.get(), true);
    ASSERT_TRUE(read.UnSerialize(text));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.Get(1)->Name, "Support");
    EXPECT_EQ(read.FetchDiploObjectUniDir(A, B, OptWar)->Warscore, 12);
    EXPECT_EQ(read.Serialize(), text);
    // The same fetch has to give the same object after this call too.
    read.SetLookup(false);
    EXPECT_EQ(read.FetchDiploObjectUniDir(C, A, OptDipSupport), read.Get(1));
    EXPECT_TRUE(Log().empty());
}
