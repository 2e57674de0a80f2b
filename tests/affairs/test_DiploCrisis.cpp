// Diplomatic offers and crises: the options a faction may offer another and
// why others are skipped, contentious matters, the crisis values, agendas,
// round records and outcome of crisis objects, the start of a crisis, its
// rounds and shares, and the agendas factions plan for it.
#include "affairs/DiploTest.h"

#include "affairs/URulers.h"
#include "ai/UAIFactionGuide.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// Adds the crisis moves, the asset merchandises and evenly matched factions to the diplomacy
// fixture, so that a test sets only what it is about. The usual order in a test is Crisis, then a
// Plan for each party, then ProcessCrisis, after which the rounds, the outcome and the victory
// points are read back.
class DiploCrisisTest : public DiploTest {
protected:
    // These UIDs follow from the position in the `options` array of SetUp: 12 plus the index, so
    // OptPress at index 5 is 17. A new option belongs at the end of both, since one put in between
    // would shift those after it.
    static constexpr int32_t OptCrisis = 12, OptWait = 13, OptOpen = 14, OptBold = 15, OptTruce = 16,
                             OptPress = 17, OptUltimatum = 18, OptPrestige = 19, OptManoeuvre = 20,
                             OptBrink = 21, OptBackI = 22, OptBackT = 23, OptEscalate = 24, OptTriumph = 25;

    void SetUp() override {
        DiploTest::SetUp();
        const char* const options[] = {
            "Kind = 3\r\nName = Crisis\r\nAttributes = *CrisisMain*\r\nDIDuration = 6\r\n",
            "Kind = 0\r\nName = Wait\r\nAttributes = *CrisisPH*\r\n",
            "Kind = 2\r\nName = Open\r\n",
            "Kind = 1\r\nName = Bold\r\nMinImperialism = 3\r\n",
            "Kind = 1\r\nName = Truce\r\nMinWarscore = -10\r\n",
            "Kind = 0\r\nName = Press\r\nCrisisType = 1\r\nCrisisIntensity = 10\r\n",
            "Kind = 0\r\nName = Ultimatum\r\nCrisisType = 2\r\nCrisisDominance = 150\r\n",
            "Kind = 0\r\nName = Prestige\r\nCrisisType = 3\r\nCrisisPrestige = 2\r\n",
            "Kind = 0\r\nName = Manoeuvre\r\nCrisisType = 4\r\nCrisisMustHaveTroops = 1\r\nCrisisControl = 7\r\n",
            "Kind = 0\r\nName = Brink\r\nCrisisType = 5\r\nCrisisDOWOnOOC = 1\r\n",
            "Kind = 4\r\nName = BackI\r\nCrisis3PSide = 1\r\n",
            "Kind = 4\r\nName = BackT\r\nCrisis3PSide = -1\r\n",
            "Kind = 0\r\nName = Escalate\r\nCrisisType = 9\r\nCrisisIntensity = 200\r\n",
            "Kind = 0\r\nName = Triumph\r\nCrisisType = 9\r\nCrisisDominance = 300\r\n",
        };
        for (int i = 0; i < int(std::size(options)); ++i)
            Dir.Write("Diplomacy/x" + std::to_string(12 + i) + ".dpl",
                      "UID = " + std::to_string(12 + i) + "\r\n" + options[i]);
        World->NewDiplomacy(Dir.File("Diplomacy"));
        const char* const mercs[] = {"Name = Money\r\nAttributes = *MoneyAsset*\r\n",
                                     "Name = VP\r\nAttributes = *VPAsset*\r\n",
                                     "Name = Diplomat\r\nAttributes = *DiplomatAsset*\r\n"};
        for (int uid = 0; uid < 3; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer",
                      "UID = " + std::to_string(uid) + "\r\n" + mercs[uid]);
        World->NewMerchandises(Dir.File("Merchandises"));
        // Sends the profiler's second log to a file of this test, which HostLog reads. The name is
        // static, so TearDown empties it again.
        UProfiler::LogFileNames[1] = Dir.File("host.txt");
        USettings::rulerMinValue = 0;
        USettings::rulerMaxValue = 10;
        // With no dice laid out in advance the seed below governs the draws. Tests that need exact
        // rolls fill the dice themselves.
        UGlobVar::PreRolledDice.clear();
        UGlobProc::RandSeed(95);
        // Rulers without any ability and equal victory points give no faction an edge, so each
        // difference in a result comes from what the test itself sets.
        for (TFaction* f : {A, B, C, T}) {
            Ruler(f, 0, 0, 0);
            f->SetVP(1000);
        }
        // Comes last, so that messages from loading the options and merchandises do not show up in
        // the tests' comparisons of the whole log.
        ClearLog();
    }
    // Everything reset here is static and would otherwise carry over into later tests. GoogleTest
    // also runs this after a failed ASSERT. The base class is torn down last, in the reverse order
    // of SetUp.
    void TearDown() override {
        UProfiler::LogFileNames[1].clear();
        USettings::rulerMinValue = SavedMin;
        USettings::rulerMaxValue = SavedMax;
        USettings::Verbosity_Diplo = SavedVerbosity;
        UGlobVar::PreRolledDice.clear();
        UGlobVar::PreRolledCursor = SavedCursor;
        UMerchandise::AssetMercIndex.fill(-1);
        DiploTest::TearDown();
    }

    // Makes a ruler at position 0 when the faction has none and otherwise overwrites the first
    // one, so a test may call it repeatedly for the same faction.
    static void Ruler(TFaction* f, int32_t imperialism, int32_t diplomacy, int32_t administration) {
        if (f->Rulers->Count() == 0) {
            auto item = std::make_unique<TRulerItem>(f->Rulers.get());
            item->Position = 0;
            f->Rulers->Add(std::move(item));
        }
        TRulerItem* ruler = f->Rulers->Get(0);
        ruler->Imperialism = imperialism;
        ruler->Diplomacy = diplomacy;
        ruler->Administration = administration;
    }
    std::vector<std::string> HostLog() const {
        // A log without content gives an empty list and is not handed to the parser.
        return TestSupport::ReadFile(Dir.File("host.txt")).empty() ? std::vector<std::string>{}
                                                                   : LogLines::Bodies(Dir.File("host.txt"));
    }
    static std::string OfferLine(const TFaction* s, const TFaction* r, int32_t uid, const std::string& name,
                                 const std::string& reason) {
        // The tests compare whole lines, so the spacing and the order of the parts must match the
        // trace exactly.
        return std::string(UProfiler::SeverityTags[0]) + "  GetAvailableDiploObjects: Sender: " + s->GetName() +
               " Receiver: " + r->GetName() + " DD: " + std::to_string(uid) + " " + name + " " + reason;
    }
    static std::vector<int32_t> Uids(const std::vector<TDiplomacyDef*>& defs) {
        std::vector<int32_t> uids;
        for (const TDiplomacyDef* def : defs) uids.push_back(def->UID);
        return uids;
    }
    // A crisis in effect from the initiator to the target started last turn.
    TDiploObject* Crisis(TFaction* initiator, TFaction* target, int32_t pot, int32_t intensity, int32_t dominance,
                         int32_t justCause, const std::string& parties = "") {
        TDiploObjectStruc struc = Record(initiator, target, OptCrisis, TDiploObject::StateInEffect, 2);
        // ProcessCrisis plays only a crisis that started the turn before; one with the current
        // turn is reported as a wrong turn and left as it is.
        struc.StartTurn = World->CurrentTurn - 1;
        struc.StakeKind = 1;
        struc.StakeValue = 3;
        // Third parties are given as faction tags with "&" between them, for example
        // "CCC&&XYZ&TRB".
        struc.Parties = parties;
        TDiploObject* crisis = Objects()->AddFromStruc(struc);
        crisis->SetCrisisParams(pot, intensity, dominance, justCause);
        return crisis;
    }
    // The faction's plan of this turn with the agenda.
    TDiploObject* Plan(TFaction* planner, TFaction* initiator, std::array<int32_t, 6> moves) {
        // The crisis must exist before this is called: a faction that is not part of the
        // initiator's crisis gets nullptr and a log line. The initiator's own plan and the
        // target's are both filed under the initiator.
        return planner->FillUpCrisisAgenda(initiator, moves);
    }
    // A 0 stands for no choice; the agenda takes the place-holder option 13 for it, so this plan
    // reads "13&13&13&13&13&13".
    static constexpr std::array<int32_t, 6> Waiting{0, 0, 0, 0, 0, 0};

    int32_t SavedMin = USettings::rulerMinValue, SavedMax = USettings::rulerMaxValue;
    bool SavedVerbosity = USettings::Verbosity_Diplo;
    int32_t SavedCursor = UGlobVar::PreRolledCursor;
};

} // namespace

TEST_F(DiploCrisisTest, OffersSkipOptionsWithTheirReasons) {
    // Imperialism 2 is one short of the 3 that Bold asks for.
    Ruler(A, 2, 0, 0);
    // This proposal was made this turn, while the next one already lies with B from last turn;
    // each has its own reason for being skipped.
    A->NewProposal(B, OptCommerce);
    B->DiploRequests->AddFromStruc(Record(A, B, OptGivePassage, TDiploObject::StateSent));
    // A score of -20 is below Truce's minimum of -10. The war also keeps a second war from being
    // offered.
    Objects()->AddFromStruc(Record(A, B, OptWar))->Warscore = -20;
    std::vector<TDiplomacyDef*> out;
    A->GetAvailableDiploObjects(B, 1, &out);
    const std::vector<int32_t> offered = Uids(out);
    // Kind 2 is offered for kind 1; kind 3 (grievance, crisis) never.
    EXPECT_NE(std::find(offered.begin(), offered.end(), int32_t(OptOpen)), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), int32_t(OptCB)), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), int32_t(OptWar)), offered.end()); // in effect
    const std::vector<std::string> log = HostLog();
    struct Case {
        int32_t uid;
        const char *name, *reason;
    } const cases[] = {
        {OptCommerce, "Trade", "Skipped: Already sent this turn."},
        {OptGivePassage, "Passage", "Skipped: Already sent last turn - waiting for reply."},
        {OptBold, "Bold", "Skipped: Imperialism of faction ruler too low."},
        {OptTruce, "Truce", "Skipped: Warscore of current war too low (and there is a war)."},
        {OptDOW, "Declaration", "Skipped: Has DOW attribute and lacks CB"},
        {OptOpen, "Open", "*** Adding DI ***"},
    };
    for (const Case& c : cases)
        EXPECT_NE(std::find(log.begin(), log.end(), OfferLine(A, B, c.uid, c.name, c.reason)), log.end()) << c.reason;
    // Options of kind 3 leave no line at all, not even a skipped one. The blank after the number
    // keeps "DD: 3 " from matching a longer UID that begins with 3.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("DD: 3 ") != std::string::npos || line.find("DD: 12 ") != std::string::npos;
    }));
    // Kind 2 whatever kind is asked.
    A->GetAvailableDiploObjects(B, 7, &out);
    // The list still held the earlier offers, so this exact match also shows that the call
    // replaces its content.
    EXPECT_EQ(Uids(out), std::vector<int32_t>{OptOpen});

    // A tribal receiver needs no casus belli for a declaration; without the
    // diplomacy trace the same options come without a line.
    std::vector<TDiplomacyDef*> tribal;
    A->GetAvailableDiploObjects(T, 1, &tribal);
    EXPECT_NE(std::find(tribal.begin(), tribal.end(), Options()->Item(OptDOW)), tribal.end());
    const std::vector<std::string> tribalLog = HostLog();
    EXPECT_NE(std::find(tribalLog.begin(), tribalLog.end(), OfferLine(A, T, OptDOW, "Declaration", "*** Adding DI ***")),
              tribalLog.end());
    USettings::Verbosity_Diplo = false;
    const size_t lines = HostLog().size();
    std::vector<TDiplomacyDef*> quiet;
    A->GetAvailableDiploObjects(T, 1, &quiet);
    // Switching the trace off must change the output only: the same options in the same order, and
    // no new line in the log.
    EXPECT_EQ(quiet, tribal);
    EXPECT_EQ(HostLog().size(), lines);
    // A skipped option is an ordinary result and belongs in the trace, not in the log of warnings.
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiploCrisisTest, OffersWithoutReceiverOrListAreInvalid) {
    USettings::FullDebug = true;
    std::vector<TDiplomacyDef*> out;
    A->GetAvailableDiploObjects(nullptr, 1, &out);
    A->GetAvailableDiploObjects(B, 1, nullptr);
    EXPECT_TRUE(out.empty());
    // Either missing argument ends the call with one line, and the list handed to the first call
    // stays empty.
    EXPECT_EQ(Log(), std::vector<std::string>(2, Line(3, {"TFaction.GetAvailableDiploObjects", "Invalid parameter."})));
}

TEST_F(DiploCrisisTest, ProposalsAndSentObjects) {
    TDiploObject* proposal = A->NewProposal(B, OptMilitary);
    EXPECT_EQ(proposal->Name, "Alliance");
    EXPECT_EQ(proposal->State, TDiploObject::StateNew);
    EXPECT_EQ(proposal->SenderUID, A->UID);
    EXPECT_EQ(proposal->ReceiverUID, B->UID);
    TDiploObject* waiting = C->DiploRequests->AddFromStruc(Record(A, C, OptCommerce, TDiploObject::StateSent));
    // Sent by C, not by A, so it must not be counted below.
    B->DiploRequests->AddFromStruc(Record(C, B, OptCommerce, TDiploObject::StateSent));
    std::vector<TDiploObject*> sent;
    EXPECT_EQ(A->GetSentObjects(sent), 2);
    // A's own new proposals come first, followed by what still waits in the other factions'
    // requests.
    EXPECT_EQ(sent, (std::vector<TDiploObject*>{proposal, waiting}));
}

// A matter is a pair of its number and its weight. The cases sit on the edges: a relationship of
// -25 already counts as hostile and weighs 25, while victory points must be more than three times
// A's, so 301 against 100 counts and 300 does not.
TEST_F(DiploCrisisTest, ContentiousMattersAndTheirDraw) {
    using Matters = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* what;
        int32_t relationship, imperialism, ownVP, otherVP;
        Matters matters;
    } const cases[] = {
        {"no grievance", 0, 0, 1000, 1000, {}},
        {"hostility", -40, 0, 1000, 1000, {{1, 40}}},
        {"exactly hostile", -25, 0, 1000, 1000, {{1, 25}}},
        {"imperialist proposer", 0, 6, 1000, 1000, {{5, 20}}},
        {"overbearing proposer", 0, 0, 100, 301, {{10, 100}}},
        {"three times is not more", 0, 0, 100, 300, {}},
    };
    Matters matters;
    for (const Case& c : cases) {
        A->AlterRelationship(B, c.relationship, false);
        Ruler(B, c.imperialism, 0, 0);
        A->SetVP(c.ownVP);
        B->SetVP(c.otherVP);
        A->GetContentiousMatters(B, matters);
        // The list is reused between cases. The last one expects it empty after the case before
        // had put a matter in, so the call must clear it.
        EXPECT_EQ(matters, c.matters) << c.what;
        // With a single matter on offer the draw is certain, so its result can be compared
        // directly; without any it gives 0.
        EXPECT_EQ(A->PickContentiousMatter(B), c.matters.empty() ? 0 : c.matters[0].first) << c.what;
    }
    // An ally that dislikes the proposer, and the AI guide's bias.
    A->AlterRelationship(B, 0, false);
    A->SetVP(1000);
    B->SetVP(1000);
    Ruler(B, 0, 0, 0);
    InEffect(A, C, OptMilitary);
    C->AlterRelationship(B, -10, false);
    // B's tag is BBB; the bias applies although the tag is given in lower case here.
    A->AIGuide->DiploRelBias.Add(70, "bbb");
    A->GetContentiousMatters(B, matters);
    EXPECT_EQ(matters, (Matters{{5, 30}, {8, 60}}));
}

// Parameters, rounds, third parties and outcome are all kept as text with "&" between the fields.
// The test pins both the written form and the way incomplete text reads back.
TEST_F(DiploCrisisTest, CrisisValuesRoundsAndOutcomeReadBack) {
    TDiploObject* crisis = Crisis(A, B, 0, 0, 0, 0, "CCC&&XYZ&TRB");
    crisis->SetCrisisParams(40, 26, 1, -1);
    EXPECT_EQ(crisis->Params, "40&26&1&-1");
    int32_t pot = 0, intensity = 0, dominance = 0, justCause = 0;
    crisis->GetCrisisParams(pot, intensity, dominance, justCause);
    EXPECT_EQ((std::vector<int32_t>{pot, intensity, dominance, justCause}), (std::vector<int32_t>{40, 26, 1, -1}));
    // Fields that are not there read as 0, so a shortened text still gives four values.
    crisis->Params = "7";
    crisis->GetCrisisParams(pot, intensity, dominance, justCause);
    EXPECT_EQ((std::vector<int32_t>{pot, intensity, dominance, justCause}), (std::vector<int32_t>{7, 0, 0, 0}));

    TCrisisRoundSave round;
    round.InitiatorMove = 17;
    round.TargetMove = 13;
    round.InitiatorResult = 0;
    round.TargetResult = 3;
    round.Pot = 90;
    round.Dominance = 2;
    round.Intensity = 44;
    round.TargetControl = -5;
    // Rounds are numbered from 1 in the order added; this default one takes number 1 so that the
    // next is read back as number 2.
    crisis->AddCrisisRound(TCrisisRoundSave{});
    crisis->AddCrisisRound(round);
    std::string nulls;
    for (int i = 0; i < 12; ++i) nulls += "NULL&";
    // Twelve message texts close the record, and an empty one is written as NULL. Reading turns it
    // back into an empty text, which the check on Texts[0] confirms.
    EXPECT_EQ(TDiploObject::CrisisRoundText(round), "#CRS#17&13&-1&-1&0&3&3&90&2&0&44&0&-5&0&0&" + nulls + "#CRS#");
    TCrisisRoundSave read;
    ASSERT_TRUE(crisis->GetCrisisRound(2, read));
    EXPECT_EQ(TDiploObject::CrisisRoundText(read), TDiploObject::CrisisRoundText(round));
    EXPECT_TRUE(read.Texts[0].empty());
    EXPECT_FALSE(crisis->GetCrisisRound(3, read));

    // Third parties by position: the empty entry is merged away, an unknown
    // tag names nobody.
    EXPECT_EQ(crisis->GetThirdParty(0), C);
    EXPECT_EQ(crisis->GetThirdParty(1), nullptr);
    EXPECT_EQ(crisis->GetThirdParty(2), T);
    EXPECT_EQ(crisis->GetThirdParty(-1), nullptr);
    EXPECT_EQ(crisis->GetThirdParty(6), nullptr);
    EXPECT_TRUE(crisis->IsThirdParty(T));
    // B is the target and so a main party, not a third one.
    EXPECT_FALSE(crisis->IsThirdParty(B));

    // The fields in order: last round, tag of the faction that lost control or noOOC, DOW or
    // noDOW, the stake, the dominance, the pot, then one share per party as tag and amount.
    crisis->Outcome = "4&AAA&DOW&noStake&-3&120&AAA 30&BBB 90&";
    std::string tag = "none";
    int32_t amount = -1;
    EXPECT_EQ(crisis->GetCrisisLastRound(), 4);
    crisis->GetCrisisOOCTag(tag);
    EXPECT_EQ(tag, "AAA");
    EXPECT_TRUE(crisis->IsCrisisWar());
    EXPECT_FALSE(crisis->IsCrisisStakeWon());
    // Shares are counted from 1 and start after the six fixed fields, so share 2 is "BBB 90".
    crisis->GetCrisisShare(2, tag, amount);
    EXPECT_EQ(tag, "BBB");
    EXPECT_EQ(amount, 90);
    crisis->GetCrisisShare(3, tag, amount);
    EXPECT_EQ(amount, 90); // no third share: untouched
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiploCrisisTest, AgendasFillUpWithPlaceHolders) {
    TDiploObject* plan = A->NewProposal(A, OptCrisisPlan);
    plan->Parties = "17&&x&-3&99";
    // The count includes the empty entry between the two separators, whereas the lookup by
    // position below passes over it.
    EXPECT_EQ(plan->GetAgendaCount(), 5);
    // Runs of "&" count as one: 17, x (0), -3, 99.
    EXPECT_EQ(plan->GetAgendaDef(1), Options()->Item(17));
    EXPECT_EQ(plan->GetAgendaDef(2), Options()->Item(0));
    EXPECT_EQ(plan->GetAgendaDef(3), nullptr);
    EXPECT_EQ(plan->GetAgendaDef(4), nullptr);
    EXPECT_EQ(plan->GetAgendaDef(5), nullptr);
    plan->Parties = "";
    plan->AddCrisisAgenda(1, -1);
    // An empty agenda is filled to six place holders whatever position is named, and -1 adds
    // nothing of its own. The stray separator moves from the front to the end with the next call;
    // it does no harm, since lookups treat runs of "&" as one.
    EXPECT_EQ(plan->Parties, "&13&13&13&13&13&13");
    plan->AddCrisisAgenda(3, 18);
    EXPECT_EQ(plan->Parties, "13&13&18&13&13&13&");
    plan->AddCrisisAgenda(6, 19); // only positions below 6
    EXPECT_EQ(plan->Parties, "13&13&18&13&13&13&");
    EXPECT_TRUE(Log().empty());

    // Without place-holder option nothing changes.
    TestSupport::TTempDir bare;
    // The basic options have no entry with the place-holder attribute, unlike those written in
    // SetUp.
    DiploOptions::Write(bare);
    World->NewDiplomacy(bare.File("Diplomacy"));
    // Drops whatever loading the options logged, so that only the missing place holder remains to
    // be compared.
    ClearLog();
    plan->AddCrisisAgenda(1, 18);
    EXPECT_EQ(plan->Parties, "13&13&18&13&13&13&");
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TDiploObject.AddCrisisAgenda", "No Agenda place holder found."})});
}

TEST_F(DiploCrisisTest, AForcedCrisisStartsWithItsPotAndMessages) {
    // At war: no crisis.
    A->Capitals.Add(1, 1);
    C->Capitals.Add(3, 1);
    InEffect(A, C, OptWar);
    EXPECT_FALSE(World->Diplomacy()->GenerateNewCrisis(A, C, 7));
    A->SetVP(1000);
    B->SetVP(600);
    A->AlterRelationship(B, -30, false);
    B->Capitals.Add(2, 1);
    // Forcing both sides leaves only the checks that rule a crisis out, such as the war above. The
    // third argument, 7, becomes the stake and the region of the messages.
    ASSERT_TRUE(World->Diplomacy()->GenerateNewCrisis(A, B, 7));
    TDiploObject* crisis = World->Diplomacy()->GetCrisisInEffect(A);
    ASSERT_NE(crisis, nullptr);
    // Both sides find the same object, whichever of them asks.
    EXPECT_EQ(World->Diplomacy()->GetCrisisInEffect(B), crisis);
    EXPECT_EQ(crisis->Name, "Crisis");
    EXPECT_EQ((std::vector<int32_t>{crisis->StartTurn, crisis->EndTurn, crisis->StakeKind, crisis->StakeValue}),
              (std::vector<int32_t>{10, 12, 0, 7}));
    // 1,600 / 20 = 80, halved: each loses 40; 960 against 560 dominates.
    EXPECT_EQ(A->GetVP(), 960);
    EXPECT_EQ(B->GetVP(), 560);
    int32_t pot = 0, intensity = 0, dominance = 0, justCause = 0;
    crisis->GetCrisisParams(pot, intensity, dominance, justCause);
    // The pot and the intensity contain a random draw, so the test checks the bounds, each 50
    // values wide, and not one number.
    EXPECT_GE(pot, 41);
    EXPECT_LE(pot, 90);
    EXPECT_GE(intensity, 1 + 10 + 6);
    EXPECT_LE(intensity, 50 + 10 + 6);
    EXPECT_EQ(dominance, 1);
    EXPECT_EQ(justCause, -1);
    const TGameEvent* initiator = A->GetGameEvents().Get(A->GetGameEvents().Count() - 1);
    EXPECT_EQ(initiator->SubType, 220);
    EXPECT_EQ(initiator->RegionUID, 7);
    // Initiator and target each get a message of their own, 220 and 221; the factions outside the
    // crisis get the broadcast instead.
    EXPECT_EQ(B->GetGameEvents().Get(B->GetGameEvents().Count() - 1)->SubType, 221);
    const TGameEvent* broadcast = C->GetGameEvents().Get(C->GetGameEvents().Count() - 1);
    EXPECT_EQ(broadcast->Title, "strCrisisBroadcast");
    EXPECT_EQ(broadcast->SubType, 196); // a text message of kind 5
    EXPECT_EQ(broadcast->RegionUID, 7);
    EXPECT_EQ((std::vector<std::string>{broadcast->Sub1, broadcast->Sub2}), (std::vector<std::string>{"Avalon", "Borea"}));
    EXPECT_EQ(MessageKeys(T).back(), "strCrisisBroadcast");

    // Parties of a crisis start no other one.
    EXPECT_FALSE(World->Diplomacy()->GenerateNewCrisis(C, B, 7));
    EXPECT_TRUE(Log().empty());

    // A refused call must leave no crisis behind and log its reason; naming the initiator without
    // a target is one such case.
    EXPECT_FALSE(World->Diplomacy()->GenerateNewCrisis(C, nullptr, 7));
    TestSupport::TTempDir bare;
    DiploOptions::Write(bare);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(
                         2, {"TDiplomacy.GenerateNewCrisis", "If the initiator is forced, the target must be too."})});
    World->NewDiplomacy(bare.File("Diplomacy"));
    ClearLog();
    // Without forced parties the call would draw them itself, but the check for the crisis options
    // fails first.
    EXPECT_FALSE(World->Diplomacy()->GenerateNewCrisis(nullptr, nullptr, -1));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TDiplomacy.GenerateNewCrisis",
                                                       "Can't generate new crisis, the Diplomacy DB don't have the "
                                                       "required crisis items."})});
}

// Follows a crisis from the plans to the reports with nobody making a real move, so the pot of 100
// and the dominance of 1 stay as they are and the shares can be worked out exactly.
TEST_F(DiploCrisisTest, APlayedCrisisSharesItsPotAndReports) {
    TDiploObject* crisis = Crisis(A, B, 100, 30, 1, 0);
    TDiploObject* planA = Plan(A, A, Waiting);
    TDiploObject* planB = Plan(B, A, Waiting);
    EXPECT_EQ(planA->Parties, "13&13&13&13&13&13");
    EXPECT_EQ(A->GetCrisisPlanObject(A), planA);
    EXPECT_EQ(B->GetCrisisPlanObject(A), planB);
    World->Diplomacy()->ProcessCrisis();
    EXPECT_EQ(crisis->State, TDiploObject::StateCrisisOver);
    // Six rounds of waiting; the intensity grew by 1..6 at the start.
    EXPECT_EQ(crisis->GetCrisisLastRound(), 6);
    TCrisisRoundSave round;
    ASSERT_TRUE(crisis->GetCrisisRound(6, round));
    EXPECT_FALSE(crisis->GetCrisisRound(7, round));
    EXPECT_GE(round.Intensity, 31);
    EXPECT_LE(round.Intensity, 36);
    EXPECT_EQ((std::vector<int32_t>{round.InitiatorResult, round.TargetResult, round.Marker}),
              (std::vector<int32_t>{1, 1, 3}));
    // F = 1 + 2 = 3: 100 x 2/3 and 100 x 1/3.
    EXPECT_EQ(crisis->Outcome, "6&noOOC&noDOW&noStake&1&100&AAA 67&BBB 33&");
    EXPECT_EQ(A->GetVP(), 1067);
    EXPECT_EQ(B->GetVP(), 1033);
    // Every faction is told of the end, the two outside the crisis included.
    for (TFaction* f : {A, B, C, T}) EXPECT_EQ(f->GetGameEvents().Get(f->GetGameEvents().Count() - 1)->SubType, 223);
    // The plans are used up with the crisis, so neither side keeps one for the next.
    EXPECT_EQ(A->DiploProposals->GetCount(), 0);
    EXPECT_EQ(B->DiploProposals->GetCount(), 0);
    EXPECT_EQ(World->Diplomacy()->GetCrisisInEffect(A), nullptr);
    // The second argument is a turn: the crisis played in turn 10 is found for 11 and no longer
    // for 12.
    EXPECT_EQ(World->Diplomacy()->GetFinishedCrisis(A, 11), crisis);
    EXPECT_EQ(World->Diplomacy()->GetFinishedCrisis(B, 12), nullptr);
    EXPECT_TRUE(Log().empty());

    // A crisis of the wrong turn stays as it is.
    TDiploObject* early = Crisis(C, T, 10, 10, 0, 0);
    // The same turn as now, where ProcessCrisis expects the turn before.
    early->StartTurn = World->CurrentTurn;
    World->Diplomacy()->ProcessCrisis();
    EXPECT_EQ(early->State, TDiploObject::StateInEffect);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TDiplomacy.ProcessCrisis", "Wrong turn for crisis between",
                                                       std::to_string(C->UID), std::to_string(T->UID)})});
}

TEST_F(DiploCrisisTest, SharesWithAThirdParty) {
    // Pot 50, dominance -2, a third party backing the target (result 1):
    // F = 4 + 2 + 1 = 7: 7, 36 and 7.
    TDiploObject* crisis = Crisis(A, B, 50, 30, -2, 0, "CCC");
    Plan(A, A, Waiting);
    Plan(B, A, Waiting);
    // A third party has two moves, not six; the remaining zeros are dropped and not filled with
    // place holders.
    TDiploObject* third = C->FillUpCrisisAgenda(A, {OptBackT, OptBackT, 0, 0, 0, 0});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Parties, "23&23");
    World->Diplomacy()->ProcessCrisis();
    // A dominance below 0 favours the target. B gets five sevenths of 50, 35.7, which rounds to
    // 36, and A and C one seventh each, 7.1, which rounds to 7.
    EXPECT_EQ(crisis->Outcome, "6&noOOC&noDOW&noStake&-2&50&AAA 7&BBB 36&CCC 7&");
    std::string tag;
    int32_t amount = 0;
    crisis->GetCrisisShare(3, tag, amount);
    EXPECT_EQ(tag + " " + std::to_string(amount), "CCC 7");
    TCrisisRoundSave round;
    ASSERT_TRUE(crisis->GetCrisisRound(1, round));
    // The second place stays at -1 because C is the only third party.
    EXPECT_EQ((std::vector<int32_t>{round.ThirdPartyMove1, round.ThirdPartyMove2}), (std::vector<int32_t>{23, -1}));
    ASSERT_TRUE(crisis->GetCrisisRound(3, round));
    EXPECT_EQ(round.ThirdPartyMove1, -1); // both moves played
    EXPECT_EQ(C->DiploProposals->GetCount(), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiploCrisisTest, MovesOfARound) {
    // The prestige move: unit 8,000 / 100 = 80, twice: 160, halved with the
    // just cause. Ruler diplomacy 5, imperialism 3: the control value
    // 45 + 125 + control - 6 - intensity / 2 keeps the crisis in hand.
    struct Case {
        const char* what;
        int32_t justCause;
        int32_t vpLost;
    } const cases[] = {{"no just cause", 0, 160}, {"just cause", 1, 80}};
    for (const Case& c : cases) {
        // Removes the crisis of the previous case, so that A and B are in one crisis only.
        Objects()->Clear();
        // Set again for each case, because the previous one took the cost and paid out a share,
        // and the cost of the move depends on this value.
        A->SetVP(8000);
        Ruler(A, 3, 5, 0);
        TDiploObject* crisis = Crisis(A, B, 10, 40, 0, c.justCause);
        Plan(A, A, {OptPrestige, 0, 0, 0, 0, 0});
        Plan(B, A, Waiting);
        World->Diplomacy()->ProcessCrisis();
        TCrisisRoundSave round;
        ASSERT_TRUE(crisis->GetCrisisRound(1, round)) << c.what;
        // What the move costs A goes into the pot: 10 + 160 = 170 without the just cause and 10 +
        // 80 = 90 with it.
        EXPECT_EQ(round.Pot, 10 + c.vpLost) << c.what;
        EXPECT_EQ(round.InitiatorResult, 3) << c.what;
        std::string tag;
        int32_t share = 0;
        crisis->GetCrisisShare(1, tag, share);
        // A's own share of the pot comes back at the end and has to be read from the outcome
        // before the balance can be checked.
        EXPECT_EQ(A->GetVP(), 8000 - c.vpLost + share) << c.what;
    }

    // A move that needs troops without any: the place holder, control -5
    // (its own control bonus lost), result 1.
    Objects()->Clear();
    TDiploObject* crisis = Crisis(A, B, 10, 30, 0, 0);
    Plan(A, A, {OptManoeuvre, 0, 0, 0, 0, 0});
    Plan(B, A, Waiting);
    World->Diplomacy()->ProcessCrisis();
    TCrisisRoundSave round;
    ASSERT_TRUE(crisis->GetCrisisRound(1, round));
    // The record keeps the move that was planned, although the place holder was played in its
    // stead.
    EXPECT_EQ((std::vector<int32_t>{round.InitiatorMove, round.InitiatorResult, round.InitiatorControl}),
              (std::vector<int32_t>{OptManoeuvre, 1, -5}));

    // Dominance 150 against no shield: one certain step, the second with a
    // roll of 50 or less.
    for (const auto& [roll, steps] : std::vector<std::pair<int32_t, int32_t>>{{50, 2}, {51, 1}}) {
        Objects()->Clear();
        crisis = Crisis(A, B, 10, 30, 0, 0);
        Plan(A, A, {OptUltimatum, 0, 0, 0, 0, 0});
        Plan(B, A, Waiting);
        // Enough equal dice that each roll gives the same value, whatever the number of rolls; the
        // cursor is put back so that both cases read from the start.
        UGlobVar::PreRolledDice.assign(400, roll);
        UGlobVar::PreRolledCursor = 0;
        World->Diplomacy()->ProcessCrisis();
        UGlobVar::PreRolledDice.clear();
        ASSERT_TRUE(crisis->GetCrisisRound(1, round));
        // 150 percent is one sure step plus a chance of 50 for another: a roll of 50 gives 2 and a
        // roll of 51 gives 1.
        EXPECT_EQ(round.Dominance, steps) << roll;
        EXPECT_EQ(round.InitiatorResult, 0) << roll;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(DiploCrisisTest, OutOfControlAndAWonStake) {
    // The initiator's escalation ends the crisis in round 1; the target's
    // move carries war on losing control: the initiator declares war.
    TDiploObject* crisis = Crisis(A, B, 20, 30, 0, 0);
    Plan(A, A, {OptEscalate, 0, 0, 0, 0, 0});
    Plan(B, A, {OptBrink, 0, 0, 0, 0, 0});
    World->Diplomacy()->ProcessCrisis();
    TCrisisRoundSave round;
    ASSERT_TRUE(crisis->GetCrisisRound(1, round));
    EXPECT_EQ((std::vector<int32_t>{round.InitiatorResult, round.TargetResult}), (std::vector<int32_t>{2, 4}));
    // Losing control ends the crisis at once; the five rounds left are not played.
    EXPECT_FALSE(crisis->GetCrisisRound(2, round));
    EXPECT_TRUE(A->IsAtWarWith(B));
    // Compares single fields, counted from 1: last round, faction out of control, war and
    // dominance. The dominance of -3 is the far end against A, who lost control. The pot is left
    // out.
    EXPECT_EQ(ZUProcUtils::GetField(crisis->Outcome, 1, '&', 0) + ZUProcUtils::GetField(crisis->Outcome, 2, '&', 0) +
                  ZUProcUtils::GetField(crisis->Outcome, 3, '&', 0) + ZUProcUtils::GetField(crisis->Outcome, 5, '&', 0),
              "1AAADOW-3");
    EXPECT_TRUE(crisis->IsCrisisWar());

    // Dominance 3 reached in round 2: the target does not move, the stake is won.
    Objects()->Clear();
    crisis = Crisis(C, T, 20, 30, 0, 0);
    // Triumph's 300 percent gives three sure steps. It stands in the second place, so the first
    // round passes with a waiting move and the crisis ends in round 2.
    Plan(C, C, {0, OptTriumph, 0, 0, 0, 0});
    Plan(T, C, Waiting);
    World->Diplomacy()->ProcessCrisis();
    ASSERT_TRUE(crisis->GetCrisisRound(2, round));
    EXPECT_EQ((std::vector<int32_t>{round.InitiatorResult, round.TargetResult, round.Dominance}),
              (std::vector<int32_t>{0, 4, 3}));
    EXPECT_TRUE(crisis->IsCrisisStakeWon());
    EXPECT_EQ(crisis->GetCrisisLastRound(), 2);
}

TEST_F(DiploCrisisTest, APartyWithoutPlanHasNoMoves) {
    // A plan object not in the planning state keeps the initiator from
    // making one: every round logs the missing move.
    TDiploObject* crisis = Crisis(A, B, 20, 30, 0, 0);
    // NewProposal leaves the object in the new state. It is found as A's plan but is not usable as
    // one, and its presence stops a replacement from being made.
    A->NewProposal(A, OptCrisisPlan);
    // The target does have a plan, so the empty record below shows that a round needs the moves of
    // both sides.
    Plan(B, A, Waiting);
    World->Diplomacy()->ProcessCrisis();
    std::vector<std::string> expected{Line(2, {"TFaction.GenerateCrisisAgenda",
                                               "A plan has been found, but not in Planning state, for crisis",
                                               "Avalon"})};
    for (int r = 1; r <= 6; ++r)
        expected.push_back(Line(2, {"TDiplomacy.ProcessCrisis", "Erroneous logic, no agenda for Initiator in round ",
                                    std::to_string(r), "in crisis", "Avalon"}));
    EXPECT_EQ(Log(), expected);
    // No round is recorded, yet the crisis still ends and the outcome carries the pot of 20
    // unchanged.
    EXPECT_EQ(crisis->Rounds, "");
    EXPECT_EQ(crisis->State, TDiploObject::StateCrisisOver);
    EXPECT_EQ(ZUProcUtils::GetField(crisis->Outcome, 6, '&', 0), "20");
}

TEST_F(DiploCrisisTest, DrawnAgendas) {
    TDiploObject* crisis = Crisis(A, B, 20, 30, 0, 0, "CCC");
    std::vector<TDiplomacyDef*> moves;
    // The last argument is true for a main party and false for a third one; it decides which kind
    // of move is offered.
    A->GetAvailableCrisisMoves(moves, *crisis, true);
    // The troop move needs troops; kind 4 is for third parties.
    EXPECT_EQ(Uids(moves), (std::vector<int32_t>{OptWait, OptPress, OptUltimatum, OptPrestige, OptBrink, OptEscalate,
                                                  OptTriumph}));
    C->GetAvailableCrisisMoves(moves, *crisis, false);
    EXPECT_EQ(Uids(moves), (std::vector<int32_t>{OptBackI, OptBackT}));
    // Mode 0: types 0, 1 and 2 weigh 100, 55 and 10; higher types never
    // come; no move twice; the place holder fills.
    for (int seed = 1; seed <= 20; ++seed) {
        UGlobProc::RandSeed(uint32_t(seed));
        std::array<int32_t, 6> agenda{};
        A->PlanCrisisStrategy(A, *crisis, 0, true, agenda);
        // Compared as a set, because the seed decides the order. Three moves are open in this mode
        // and none may come twice, so the first three places hold exactly these.
        EXPECT_EQ(std::set<int32_t>(agenda.begin(), agenda.begin() + 3),
                  (std::set<int32_t>{OptWait, OptPress, OptUltimatum}))
            << seed;
        EXPECT_EQ((std::vector<int32_t>(agenda.begin() + 3, agenda.end())), std::vector<int32_t>(3, OptWait)) << seed;
    }
    TDiploObject* first = A->GenerateCrisisAgenda(A, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAgendaCount(), 6);
    EXPECT_EQ((std::vector<int32_t>{first->State, first->StartTurn, first->EndTurn, first->ReceiverUID}),
              (std::vector<int32_t>{8, 10, 11, A->UID}));
    TDiploObject* second = A->GenerateCrisisAgenda(A, 5);
    // The second call replaces the first plan and does not add to it, so `first` must not be used
    // after it.
    EXPECT_EQ(A->DiploProposals->GetCount(), 1);
    EXPECT_EQ(A->GetCrisisPlanObject(A), second);
    TDiploObject* thirds = C->GenerateCrisisAgenda(A, 0);
    ASSERT_NE(thirds, nullptr);
    EXPECT_EQ(thirds->GetAgendaCount(), 2);
    // Two moves exist for third parties and none is drawn twice, so both places are filled with
    // different ones.
    EXPECT_NE(thirds->GetAgendaDef(1), thirds->GetAgendaDef(2));
    EXPECT_TRUE(Log().empty());

    // A plan of another turn is reported and passed over.
    second->StartTurn = 9;
    // The plan is still in the list, but only one of the current turn, 10, is handed out.
    EXPECT_EQ(A->GetCrisisPlanObject(A), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TDiplomacy.ProcessCrisis", "Wrong turn for this crisis planning",
                                                       std::to_string(A->UID), std::to_string(A->UID)})});
}

TEST_F(DiploCrisisTest, AgendaErrors) {
    // No crisis exists yet, so even the faction named as initiator gets no agenda.
    EXPECT_EQ(A->GenerateCrisisAgenda(A, 0), nullptr);
    Crisis(A, B, 20, 30, 0, 0);
    EXPECT_EQ(T->GenerateCrisisAgenda(A, 0), nullptr);
    // Both ways of making a plan check the membership themselves and log it under their own names.
    EXPECT_EQ(T->FillUpCrisisAgenda(A, Waiting), nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TFaction.GenerateCrisisAgenda", "No in effect crisis found for Initiator", "Avalon"}),
                         Line(2, {"TFaction.GenerateCrisisAgenda", "We are not part of the crisis involving", "Avalon",
                                  "Borea"}),
                         Line(2, {"TFaction.FillUpCrisisAgenda", "We are not part of the crisis involving", "Avalon",
                                  "Borea"})}));
    ClearLog();
    TestSupport::TTempDir bare;
    DiploOptions::Write(bare);
    // Puts an option without attributes under UID 9, which leaves no option to build a plan from.
    // The crisis itself stays in effect, so the call gets past the earlier checks.
    bare.Write("Diplomacy/o9.dpl", "UID = 9\r\nKind = 3\r\nName = Nothing\r\n");
    World->NewDiplomacy(bare.File("Diplomacy"));
    ClearLog();
    EXPECT_EQ(A->GenerateCrisisAgenda(A, 0), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TFaction.GenerateCrisisAgenda",
                                                       "Can't generate agenda, no DD Plan found, in crisis ",
                                                       "Avalon"})});
}

TEST_F(DiploCrisisTest, PlansOfAnotherTurnArePassedOver) {
    // Last turn's plans are reported; each side makes a new one.
    TDiploObject* crisis = Crisis(A, B, 20, 30, 0, 0);
    for (TFaction* planner : {A, B}) {
        TDiploObjectStruc old = Record(planner, A, OptCrisisPlan, TDiploObject::StateCrisisPlan, 1);
        old.StartTurn = World->CurrentTurn - 1;
        // Six times the ultimatum, a plan quite unlike waiting, with a start turn that must keep
        // it from being played.
        old.Parties = "18&18&18&18&18&18";
        planner->DiploProposals->AddFromStruc(old);
    }
    World->Diplomacy()->ProcessCrisis();
    const std::vector<std::string> log = Log();
    const std::string sides[] = {std::to_string(A->UID), std::to_string(B->UID)};
    // Searches for the line and does not compare the whole log, so other messages of the same run
    // do not matter.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(2, {"TDiplomacy.ProcessCrisis", "Wrong turn for Initiator planning", sides[0], sides[1]})),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        Line(2, {"TDiplomacy.ProcessCrisis", "Wrong turn for Target planning", sides[0], sides[1]})),
              log.end());
    // The new plans replaced the old ones and went with the crisis.
    EXPECT_EQ(crisis->State, TDiploObject::StateCrisisOver);
    EXPECT_EQ(crisis->GetCrisisLastRound() > 0, true);
    // Neither the outdated plans nor their replacements are left on either side.
    EXPECT_EQ(A->DiploProposals->GetCount() + B->DiploProposals->GetCount(), 0);
}
