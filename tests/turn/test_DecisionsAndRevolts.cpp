// Regional decisions, advanced revolts and tribal recruitment over the trade
// tests' world: Borea (5) plays decisions in region 2, Avalon (6) revolts or
// recruits as a tribe. Percentage rolls come from a table of one repeated
// value, so that every roll of a case is known.
#include "turn/TradeWorldTest.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "affairs/UDiplomacy.h"
#include "core/UGlobVar.h"
#include "database/UArea.h"
#include "platform/UPlatFiles.h"
#include "database/UFactionDef.h"
#include "database/URgnDecisionDef.h"
#include "database/UStrucDef.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The settings changed here are static and outlive a test. Saved copies them while the fixture is
// constructed, before SetUp runs, and TearDown writes them back, so a test that changes a further
// static setting needs a member in Saved with a line in TearDown, or has to restore it itself, as
// some tests below do.
class DecisionsTest : public TradeWorldTest {
protected:
    static constexpr int32_t Region = 2;

    void SetUp() override {
        TradeWorldTest::SetUp();
        USettings::rulExploration = 0;
        // With 50 as the default roll, a chance of 0 fails and a chance of 100 passes. Tests about
        // a boundary call Rolls again with their own value just before the phase runs.
        Rolls(50);
    }
    void TearDown() override {
        USettings::rulExploration = Saved.Exploration;
        USettings::popTribalRecFreq = Saved.TribalFreq;
        USettings::popAdvRevoltBaseChanceH = Saved.BaseChance;
        USettings::popAdvRevoltCoeffActive = Saved.CoeffActive;
        USettings::popAdvRevoltReinforcePerc = Saved.Reinforce;
        USettings::popRebelsJoinChance = Saved.Join;
        UGlobVar::RgnDecisionsFolder = Saved.Folder;
        TradeWorldTest::TearDown();
    }
    // Equal entries make the result independent of how many rolls come first or which check takes
    // which entry. The cursor is rewound too, so a second call in the same test starts from the
    // first new entry.
    static void Rolls(int32_t value) {
        UGlobVar::PreRolledDice.assign(20, value);
        UGlobVar::PreRolledCursor = 0;
    }
    // The decision definitions of the texts (UID = index), then the game
    // made anew with Borea holding region 2 and 1000 in money.
    void Decisions(const std::vector<std::string>& texts) {
        // The index serves as file name, UID and display name, so the first text is decision 0 and
        // appears in messages as Dec0. The texts given by a test therefore carry just the fields
        // that the test is about.
        for (size_t i = 0; i < texts.size(); ++i)
            Dir.Write("Decisions/d" + std::to_string(i) + ".rgd",
                      "UID = " + std::to_string(i) + "\r\nName = Dec" + std::to_string(i) + "\r\n" + texts[i]);
        UGlobVar::RgnDecisionsFolder = Dir.File("Decisions");
        // The folder has to be set before this call, because the definitions counted next belong
        // to the new game. Regions, sides, loyalty and modules set on the earlier game do not
        // carry over, so tests arrange those after calling Decisions.
        RenewGame();
        // A failed ASSERT in a helper leaves the helper alone, not the test that called it. A
        // wrong count is thus reported here first, and the failures that follow in the test are
        // its consequences.
        ASSERT_EQ(Game->RgnDecisionDefs()->Count(), int32_t(texts.size()));
        Hold(Borea, Region);
        Borea->SetMoney(1000);
        // Turn 3 is also the start turn that the tests give to QueueRegionDecision, so a decision
        // of duration 3 covers turns 3, 4 and 5.
        Game->CurrentTurn = 3;
    }
    TRegion* Hold(TFaction* faction, int32_t region, int32_t loyalty = 100) {
        TRegion* record = faction->GetRegions().Fetch(region, true);
        // Control 90 makes the faction the holder yet leaves room for a gain: the test of special
        // costs and gains ends at 90 + 5 = 95.
        record->SetControl(90);
        record->SetLoyalty(loyalty);
        // The region commons are rebuilt from the records after both values are set. A test that
        // changes a record directly has to do the same before it relies on ownership.
        Game->RegionCmns()->BaseUpdates();
        return record;
    }
    // Borea gives up region 2; the two factions stand on opposite sides.
    void Rivals() {
        Borea->GetRegions().Fetch(Region, true)->SetControl(0);
        Borea->LoyaltySide = 1;
        Avalon->LoyaltySide = 0;
        // The rebuild comes last so that it sees the control given up as well as both new sides.
        Game->RegionCmns()->BaseUpdates();
    }
    TRegionCmn* Common(int32_t region) const { return Game->RegionCmns()->Get(region); }
    // The phase run on turn t.
    void RunOn(int32_t t) {
        Game->CurrentTurn = t;
        // As in Decisions, a failure here ends RunOn but not the test's own loop over the turns.
        ASSERT_TRUE(Host().CheckRegionalDecisions());
    }
    // A message is its key followed by its parameters, each closed by a bar, as in strDev|R2|55|.
    // Matching at position 0 tests for a prefix, so a shortened key such as strRGDReturnCode
    // gathers the messages of several codes, in the order Messages gives them. Messages pile up
    // over the turns of a test, so counts are totals and not those of the last turn.
    std::vector<std::string> Keyed(TFaction* faction, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& m : Messages(faction))
            if (m.rfind(prefix, 0) == 0) out.push_back(m);
        return out;
    }
    bool HasLogged(const std::string& text) {
        for (const std::string& line : Log())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // A third faction of tag REB, of kind 2.
    TFaction* AddRebels() {
        Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Rebels\r\nFactionTag = REB\r\nFactionFileID = REB\r\n");
        // Assigning Defs destroys the previous definitions, so the static pointer is set again at
        // once, before the new faction or anything else looks up a definition through it.
        Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
        UFactionDef::FactionDefs = Defs.get();
        // Number 7 continues the 5 of Borea and the 6 of Avalon. The faction lands at index 2
        // because those two are already in the list, and its DefIndex of 2 points at the
        // definition file written above.
        Game->Factions()->Add(TFaction::CreateForLoad(Game->Factions(), 7));
        TFaction* rebels = Game->Factions()->Get(2);
        rebels->DefIndex = 2;
        rebels->SetKind(2);
        return rebels;
    }

    // The default initialisers do the saving, so there is no call to forget. They run once per
    // test, since GoogleTest builds a new fixture object for each one.
    struct {
        int32_t Exploration = USettings::rulExploration, TribalFreq = USettings::popTribalRecFreq,
                BaseChance = USettings::popAdvRevoltBaseChanceH, CoeffActive = USettings::popAdvRevoltCoeffActive,
                Reinforce = USettings::popAdvRevoltReinforcePerc, Join = USettings::popRebelsJoinChance;
        std::string Folder = UGlobVar::RgnDecisionsFolder;
    } Saved;
};

// ---- The queue and the play test ----

TEST_F(DecisionsTest, TheQueueRefusesATwinAndAnOngoingDecisionExpiresAtItsDuration) {
    Decisions({"Duration = 3\r\n", "Duration = 999\r\n"});
    // A twin is the same decision in the same region, whatever its start turn: the second call
    // differs in the turn alone and is refused. The same decision in region 3 and another decision
    // in region 2 are both accepted.
    EXPECT_TRUE(Borea->QueueRegionDecision(Region, 0, 3));
    EXPECT_FALSE(Borea->QueueRegionDecision(Region, 0, 4));
    EXPECT_TRUE(Borea->QueueRegionDecision(3, 0, 3));
    EXPECT_TRUE(Borea->QueueRegionDecision(Region, 1, 3));
    Borea->ChangeDecisionCount(0, 5);
    // With true the count is the whole stock of 5. With false the entries waiting in the queue are
    // taken off: decision 0 is queued in regions 2 and 3, so 5 - 2 = 3.
    EXPECT_EQ(Borea->GetDecisionCount(0, true), 5);
    EXPECT_EQ(Borea->GetDecisionCount(0, false), 3);
    // The two calls differ in the last argument alone. For a pair that already stands in the
    // queue, true gives code 23, while false gives 0, the code of a decision that may go on.
    EXPECT_EQ(Borea->CanPlayRegionDecision(Region, 0, 5, true), 23);
    EXPECT_EQ(Borea->CanPlayRegionDecision(Region, 0, 5, false), 0);
    // Started on turn 3 with duration 3, the decision is still valid on turn 5 and gets code 1 on
    // turn 6. The duration of 999 is still open on turn 900, and index 7 has no definition, which
    // gives -1.
    EXPECT_EQ(Borea->CanPlayRegionDecision(Region, 0, 6, false), 1);
    EXPECT_EQ(Borea->CanPlayRegionDecision(Region, 1, 900, false), 0);
    EXPECT_EQ(Borea->CanPlayRegionDecision(Region, 7, 3, false), -1);
    // The host keeps the unlimited one turn after turn.
    for (int32_t t = 3; t < 9; ++t) RunOn(t);
    // The start turn stays 3 after six runs of the phase, so the host does not queue the entry
    // afresh each turn. The decision of duration 3 has left in the meantime, and a search for it
    // gives -1.
    EXPECT_EQ(Borea->GetQueuedDecisionDate(Region, 1), 3);
    EXPECT_EQ(Borea->FindQueuedDecision(Region, 0), -1);
}

// ---- First turn ----

TEST_F(DecisionsTest, AFailedFirstRollCostsNothingAndATutorialDecisionSucceedsForOneTurn) {
    // BaseSuccess 0 cannot pass against a roll of 50. The entry leaves the queue with one message,
    // and neither the 50 of cost nor the 30 of gain touches the money.
    Decisions({"BaseSuccess = 0\r\nDuration = 5\r\nInp_Abs_Money = 50\r\nOut_Abs_Money = 30\r\n"});
    Borea->QueueRegionDecision(Region, 0, 3);
    RunOn(3);
    EXPECT_FALSE(Borea->HasQueuedDecision(Region));
    EXPECT_EQ(Keyed(Borea, "rgd_Msg_NoSuccess"), std::vector<std::string>{"rgd_Msg_NoSuccess|Dec0|R2|"});
    EXPECT_EQ(Borea->GetMoney(), 1000);

    // The same definition and the same roll now succeed because of the tutorial flag. Cost and
    // gain are both booked on that turn, 1000 - 50 + 30 = 980, and the entry is gone although its
    // duration is 5.
    Game->TutorialScenario = true;
    Borea->QueueRegionDecision(Region, 0, 3);
    RunOn(3);
    Game->TutorialScenario = false;
    EXPECT_EQ(Borea->GetMoney(), 1000 - 50 + 30);
    EXPECT_FALSE(Borea->HasQueuedDecision(Region)) << "a tutorial decision lasts one turn";
}

// ---- Course of a decision ----

TEST_F(DecisionsTest, APostponedOneShotActsOnItsLastTurnOnly) {
    // Duration 4 from turn 3 covers turns 3 to 6. The cost of 40 is taken once, while the change
    // of development waits for turn 6.
    Decisions({"Duration = 4\r\nEffect_PostponeEnd = 1\r\nEffect_DevLevelMod = 5\r\nEffect_Str_Ongoing = strOn\r\n"
               "Effect_Str_DevLevelChg = strDev\r\nInp_Abs_Money = 40\r\n"});
    Common(Region)->SetDevelopment(50);
    Borea->QueueRegionDecision(Region, 0, 3);
    std::vector<size_t> ongoing;
    for (int32_t t = 3; t <= 6; ++t) {
        RunOn(t);
        ongoing.push_back(Keyed(Borea, "strOn").size());
        EXPECT_EQ(Common(Region)->GetDevelopment(), t < 6 ? 50 : 55) << t;
    }
    // These are running totals: the ongoing message comes on turns 3, 4 and 5, and the last turn,
    // which brings the effect, adds none.
    EXPECT_EQ(ongoing, (std::vector<size_t>{1, 2, 3, 3}));
    EXPECT_EQ(Keyed(Borea, "strDev"), std::vector<std::string>{"strDev|R2|55|"});
    EXPECT_EQ(Borea->GetMoney(), 960);
    EXPECT_FALSE(Borea->HasQueuedDecision(Region));
}

TEST_F(DecisionsTest, AOneShotActsOnceAndWaitsWhileARepeatingOnePaysOnceAndGainsEveryTurn) {
    // Decision 0 shows the one-shot default: its effect comes once, 50 + 2 = 52, though it stays
    // queued for three turns. Decision 1 turns that default off, pays its 10 once and gains 4 on
    // each of the three turns, which makes 1000 - 10 + 12 = 1002.
    Decisions({"Duration = 3\r\nBaseDecay = 0\r\nEffect_DevLevelMod = 2\r\nEffect_Str_DevLevelChg = strDev\r\n",
               "Duration = 3\r\nEffect_IsOneShot = 0\r\nInp_Abs_Money = 10\r\nOut_Abs_Money = 4\r\n"});
    Common(Region)->SetDevelopment(50);
    // The second decision runs in region 3, so Borea has to hold that one as well. The two regions
    // also keep the effects apart.
    Hold(Borea, 3);
    Borea->QueueRegionDecision(Region, 0, 3);
    Borea->QueueRegionDecision(3, 1, 3);
    for (int32_t t = 3; t <= 5; ++t) {
        RunOn(t);
        // The last turn of the decision is 3 + 3 - 1 = 5. The entry is still there after turns 3
        // and 4 and is removed during the run of turn 5 itself.
        EXPECT_EQ(Borea->HasQueuedDecision(Region), t < 5) << t;
    }
    EXPECT_EQ(Common(Region)->GetDevelopment(), 52);
    EXPECT_EQ(Keyed(Borea, "strDev").size(), 1u);
    EXPECT_EQ(Borea->GetMoney(), 1000 - 10 + 3 * 4);
    EXPECT_FALSE(Borea->HasQueuedDecision(3));
}

TEST_F(DecisionsTest, TheRelativeBaseScalesCostAndGainAndSpecialCostsAndGainsMoveLoyaltyAndControl) {
    std::unique_ptr<TStrucDefs> defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
    Decisions({"Duration = 1\r\nRelBaseFlatValue = 50\r\nRelBaseOwnRgnCityLevel = 1\r\nInp_Abs_Money = 20\r\n"
               "Inp_Rel_Money = 10\r\nOut_Rel_Money = 100\r\nSpecialInputCost_Loyalty = 10\r\n"
               "SpecialOutputGain_Control = 5\r\nSpecialOutputGain_Loyalty = 3\r\n"});
    // This setting is not among those in Saved and is put back by hand at the end. The test checks
    // with EXPECT alone, which does not leave early, so that line is reached even when a check
    // fails.
    const bool simple = USettings::rulSimpleLoyalty;
    USettings::rulSimpleLoyalty = false;
    Game->LoyaltyRule = true; // the loyalty cost goes through the loyalty rules
    PlaceStructure(Borea, Region, 0, 2);
    Borea->GetRegions().Fetch(Region, true)->SetLoyalty(60);
    // The base is the flat 50 plus 1 for each level of the region's own city, which was placed at
    // level 2: 50 + 2 = 52. Relative amounts are percentages of it, so 10 costs 5.2, cut to 5, and
    // 100 gains 52.
    EXPECT_EQ(Borea->GetDecisionRelBase(Region, 0), 52);
    TAssetRec cost, gain;
    Borea->GetDecisionInputCost(Region, 0, cost);
    Borea->GetDecisionOutputGain(Region, 0, gain);
    EXPECT_EQ(cost[astMoney], 20 + 5); // 10 x 52 / 100 = 5.2
    EXPECT_EQ(gain[astMoney], 52);
    Borea->QueueRegionDecision(Region, 0, 3);
    TDoubleList queued;
    Borea->GetQueuedDecisionsCost(queued);
    // The entry is queued but not yet run, so its price can be read in advance: the same 20 + 5 =
    // 25 that is later taken from the money.
    EXPECT_EQ(queued.GetValue(0), 25);
    RunOn(3);
    const TRegion* record = Borea->GetRegions().Fetch(Region, false);
    // Loyalty pays the special cost and also takes the special gain in the same run: 60 - 10 + 3 =
    // 53.
    EXPECT_EQ(record->GetLoyalty(), 60 - 10 + 3);
    EXPECT_EQ(record->GetControl(), 95);
    EXPECT_EQ(Borea->GetMoney(), 1000 - 25 + 52);
    USettings::rulSimpleLoyalty = simple;
    // The definitions belong to the local pointer and die with this test, so the static pointer is
    // cleared to keep it from dangling in the next one.
    UStrucDef::StrucDefs = nullptr;
}

// ---- Removals, effects and routing ----

TEST_F(DecisionsTest, InvalidEntriesLeaveTheQueueWithTheirCode) {
    Decisions({"Duration = 3\r\nMustBeWater = 1\r\nMustBeLand = 0\r\n"});
    // The entry is written straight into the queue in its stored form, decision 7 from turn 3, and
    // so bypasses QueueRegionDecision. It stands for a queue that names an unknown decision.
    Borea->QueuedDecisions.Add(Region, "7&3"); // a decision beyond the definitions
    Borea->QueueRegionDecision(Region, 0, 3);
    RunOn(3);
    // The entry added last is reported first. Code 11 answers the demand for water in region 2,
    // and -1 is the code CanPlayRegionDecision gives for an unknown index. As there is no
    // definition to take a name from, the name in that message stays empty.
    EXPECT_EQ(Keyed(Borea, "strRGDReturnCode"),
              (std::vector<std::string>{"strRGDReturnCode11|Dec0|R2|", "strRGDReturnCode-1||R2|"}));
    EXPECT_EQ(Borea->QueuedDecisions.GetCount(), 0);
    EXPECT_TRUE(HostLogHas("Borea Dec0 on R2 was removed because it is invalid"));
}

TEST_F(DecisionsTest, HostileNativesEndADecisionInABesiegedRegion) {
    Decisions({"Duration = 3\r\n"});
    Borea->LoyaltySide = 1;
    Avalon->LoyaltySide = 0;
    // The siege needs both the opposite sides set above and an enemy stack in the region. The
    // commons are rebuilt after the stack is placed, and the ASSERT makes sure that the case
    // really is a siege.
    StackOf(Avalon, Region, {Brigade});
    Game->RegionCmns()->BaseUpdates();
    ASSERT_TRUE(Borea->GetRegions().Fetch(Region, true)->IsBesieged(false, false));
    // The boundary lies between the two rolls: 6 spares the decision and 5 removes it. The order
    // matters, as the entry spared in the first pass is still queued in the second, where queueing
    // it again is refused as a twin. Hence one removal message in all.
    for (const auto& [roll, removed] : {std::pair{6, false}, std::pair{5, true}}) {
        Borea->QueueRegionDecision(Region, 0, 3);
        Rolls(roll);
        RunOn(3);
        EXPECT_EQ(Borea->HasQueuedDecision(Region), !removed) << roll;
    }
    EXPECT_EQ(Keyed(Borea, "strRGDReturnCode35"), std::vector<std::string>{"strRGDReturnCode35|Dec0|R2|"});
    EXPECT_TRUE(HostLogHas("Borea Dec0 was removed on R2  because of hostile natives"));
}

TEST_F(DecisionsTest, DevelopmentStopsBelowItsCapYetTheMessageIsSentAndCMNKeysReachEveryone) {
    // The step of 5 would lead from 50 to 55, beyond the cap of 52. The whole step is then dropped
    // rather than cut to 52, and the message reports the unchanged 50.
    Decisions({"Duration = 1\r\nDevLevelCap = 52\r\nEffect_DevLevelMod = 5\r\nEffect_Str_DevLevelChg = strDev\r\n"
               "Effect_Str_Initiate = strCMNStart\r\n"});
    Common(Region)->SetDevelopment(50);
    Borea->QueueRegionDecision(Region, 0, 3);
    RunOn(3);
    EXPECT_EQ(Common(Region)->GetDevelopment(), 50);
    EXPECT_EQ(Keyed(Borea, "strDev"), std::vector<std::string>{"strDev|R2|50|"});
    // The key contains CMN, so Avalon receives the message too, and it names the faction that
    // plays the decision as its first parameter. Both factions get the same text.
    EXPECT_EQ(Keyed(Avalon, "strCMNStart"), std::vector<std::string>{"strCMNStart|Borea|R2|"});
    EXPECT_EQ(Keyed(Borea, "strCMNStart"), std::vector<std::string>{"strCMNStart|Borea|R2|"});
}

TEST_F(DecisionsTest, ARevoltTriggeredByADecisionEndsItWithNoOtherEffect) {
    // The trigger chance of 100 passes against the roll of 50, and that ends the decision before
    // its other effects: no development, no gain of 30, and the message of a failed decision on
    // top of the revolt's own.
    Decisions({"Duration = 3\r\nEffect_RevoltTriggerChance = 100\r\nEffect_DevLevelMod = 5\r\n"
               "Effect_Str_RevoltTrigger = strRise\r\nOut_Abs_Money = 30\r\n"});
    Common(Region)->SetDevelopment(50);
    TColonialModule& colonial = *Game->ColonialModule();
    // The list is indexed by region. It is filled by hand here because no pass that works out the
    // revolt risks runs before the decision.
    colonial.RevoltFactions.assign(8, nullptr);
    colonial.RevoltFactions[Region] = Avalon;
    Borea->QueueRegionDecision(Region, 0, 3);
    RunOn(3);
    EXPECT_FALSE(Borea->HasQueuedDecision(Region));
    EXPECT_EQ(Keyed(Borea, "strRise"), std::vector<std::string>{"strRise|R2||"});
    EXPECT_EQ(Keyed(Borea, "rgd_Msg_NoSuccess"), std::vector<std::string>{"rgd_Msg_NoSuccess|Dec0|R2|"});
    EXPECT_EQ(Common(Region)->GetDevelopment(), 50);
    EXPECT_EQ(Borea->GetMoney(), 1000);
    EXPECT_TRUE(Avalon->AdvRevolts->Underway) << "a secondary revolt of the region's revolt faction";
}

// A decision that raises the colony of an area's capital lets the strongest
// rival colonizer there roll for a crisis: with at least half the raiser's
// penetration and a roll at most its own (every roll 50 here). Without the
// crisis options the roll only logs that no crisis can start.
TEST_F(DecisionsTest, ARaisedColonyLetsTheStrongestRivalRollACrisis) {
    const int32_t mode = USettings::rulColonialMode, diplomacy = USettings::rulDiplomacyMode;
    const std::string folder = UGlobVar::ColonialDataFolder;
    // These settings are not in Saved, and the loop below has ASSERTs that can leave the test
    // early. A destructor restores them on each way out.
    struct TRestore {
        int32_t Mode, Diplomacy;
        std::string Folder;
        ~TRestore() {
            USettings::rulColonialMode = Mode;
            USettings::rulDiplomacyMode = Diplomacy;
            UGlobVar::ColonialDataFolder = Folder;
        }
    } restore{mode, diplomacy, folder};
    USettings::rulColonialMode = 2;
    USettings::rulDiplomacyMode = 2;
    const std::string noCrisis = "Can't generate new crisis, the Diplomacy DB don't have the required crisis items.";
    // With a raiser's penetration of 80, a rival needs at least 40. At 60 it qualifies and the
    // roll of 50 is not above 60, so the crisis is tried and logged. At 30 it fails on both
    // counts.
    for (const int32_t rivalPenetration : {60, 30}) {
        SCOPED_TRACE(rivalPenetration);
        Decisions({"Duration = 1\r\nEffect_RiseOwnColStatusTo = 3\r\n"});
        UArea::Areas->Get(2)->Clear();
        // Area 2 is cut down to region 2 alone, which the line of the ini file makes its capital.
        // Decisions has just renewed the game, so the colonial module and the diplomacy are made
        // after it, and after their folders exist.
        UArea::Areas->Get(2)->AddValue(Region);
        Dir.Write("Colonial/ColonialAreas.ini", "2|2\r\n");
        UGlobVar::ColonialDataFolder = Dir.File("Colonial");
        Game->NewColonialModule();
        UPlatFiles::CreateDirs(Dir.File("NoDiplomacy"));
        Game->NewDiplomacy(Dir.File("NoDiplomacy")); // no crisis options
        // Records are fetched anew in each pass, because Decisions has replaced the game they
        // belonged to.
        TRegion* own = Borea->GetRegions().Fetch(Region, true);
        own->SetColonialStatus(1);
        own->SetColonialPenetration(80);
        Avalon->GetRegions().Fetch(Region, true)->SetColonialPenetration(rivalPenetration);
        Game->RegionCmns()->BaseUpdates();
        const TColonialArea* area = Game->ColonialModule()->GetAreaOfRegion(Region);
        ASSERT_TRUE(area && area->Capital == Region && area->GetCapitalColonizer() == Borea);
        ASSERT_EQ(Game->RegionCmns()->GetTopRivalColonizer(Region, Borea), Avalon);
        UGlobVar::PreRolledDice.assign(400, 50);
        UGlobVar::PreRolledCursor = 0;
        Borea->QueueRegionDecision(Region, 0, 3);
        // The log is cleared after the preparation, so the line looked for below can come from the
        // phase alone.
        ClearLog();
        RunOn(3);
        EXPECT_EQ(own->ColonialStatus, 3);
        EXPECT_EQ(HasLogged(noCrisis), rivalPenetration == 60);
    }
}

// ---- Advanced revolts ----

TEST_F(DecisionsTest, ARevoltWonOrLostByTheAlliedShareOfItsRegions) {
    Decisions({"Duration = 1\r\n"});
    Rivals();
    TAdvRevolts& revolt = *Avalon->AdvRevolts;
    Avalon->SetCapital(2, 1);
    // The four regions have equal weight, so the share held is a plain count: 4 of 4 is 100 and 1
    // of 4 is 25.
    for (int32_t r : {2, 3, 4, 5}) revolt.Locations.Add(r, 1);
    // All four held by the rebels themselves: won at once.
    for (int32_t r : {2, 3, 4, 5}) Hold(Avalon, r);
    revolt.Underway = true;
    ASSERT_TRUE(Host().CheckAdvancedRevolts());
    EXPECT_FALSE(revolt.Underway);
    EXPECT_EQ(Keyed(Avalon, "strNationalRevoltWinOwn").size(), 1u);

    // One of four held (share 25) with a lose threshold of 25: lost, and
    // every stack of the revolt faction goes.
    RenewGame();
    Rivals();
    // The game was renewed, so the revolt is taken from the new Avalon. The reference above
    // belongs to the earlier game and must not be used from here on.
    TAdvRevolts& second = *Avalon->AdvRevolts;
    Avalon->SetCapital(2, 1);
    for (int32_t r : {2, 3, 4, 5}) second.Locations.Add(r, 1);
    Hold(Avalon, 2);
    for (int32_t r : {3, 4, 5}) Hold(Borea, r);
    Ships(Avalon, 2, 1);
    Ships(Avalon, 3, 1);
    second.Underway = true;
    // The share of 25 equals the threshold, which shows that reaching it is enough to lose. The
    // stack in region 3, held by Borea, goes just as the one in region 2 does.
    second.LosePerc = 25;
    ASSERT_TRUE(Host().CheckAdvancedRevolts());
    EXPECT_FALSE(second.Underway);
    EXPECT_EQ(Avalon->Count(), 0);
    EXPECT_EQ(Keyed(Avalon, "strNationalRevoltLoseOwn").size(), 1u);
    EXPECT_EQ(Keyed(Borea, "strNationalRevoltLoseOpp").size(), 1u);
}

TEST_F(DecisionsTest, AWonRevoltTakesTheCityOfItsCapitalFromAnAlly) {
    std::unique_ptr<TStrucDefs> defs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
    Decisions({"Duration = 1\r\n"});
    // Borea, on Avalon's side, holds Avalon's capital and its city.
    Borea->GetRegions().Fetch(Region, true)->SetControl(100);
    PlaceStructure(Borea, Region, 0, 2);
    Game->RegionCmns()->BaseUpdates();
    ASSERT_TRUE(Borea->IsAllyOf(Avalon));
    TAdvRevolts& revolt = *Avalon->AdvRevolts;
    Avalon->SetCapital(Region, 1);
    Avalon->GetRegions().Fetch(Region, true)->SetLoyalty(50);
    revolt.Locations.Add(Region, 1);
    revolt.Underway = true;
    ASSERT_TRUE(Host().CheckAdvancedRevolts());
    EXPECT_FALSE(revolt.Underway);
    EXPECT_NE(Avalon->GetRegions().Fetch(Region, true)->GetCity(), nullptr);
    EXPECT_EQ(Keyed(Avalon, "strNationalRevoltWinOwn").size(), 1u);
    // Borea gets the message of the other side although it is an ally, since it was the one
    // holding the region.
    EXPECT_EQ(Keyed(Borea, "strNationalRevoltWinOpp").size(), 1u);
    UStrucDef::StrucDefs = nullptr;
}

TEST_F(DecisionsTest, AControllerInRevoltRaisesOnlyATertiaryRevoltOfTheRebels) {
    Decisions({"Duration = 1\r\n"});
    Rivals();
    USettings::popAdvRevoltBaseChanceH = 20000; // the risk beats any roll
    Avalon->AdvRevolts->CountryUp = MerchantFlotilla;
    Hold(Avalon, Region);
    Common(Region)->PopBehavior = 7;
    ClearHostLog();
    ASSERT_TRUE(Host().CheckAdvancedRevolts());
    // The first pass still records the revolt faction and the risk of the region. It is the revolt
    // itself that does not break out.
    EXPECT_EQ(Game->ColonialModule()->RevoltFactions[Region], Avalon);
    EXPECT_EQ(Game->ColonialModule()->RevoltRisks[Region], 20000);
    EXPECT_FALSE(HostLogHas("revolt occurs in")) << "without rebels nothing happens";

    // The rebels are added to the same game, so the second pass differs from the first by their
    // presence alone.
    AddRebels();
    ClearHostLog();
    ASSERT_TRUE(Host().CheckAdvancedRevolts());
    EXPECT_TRUE(HostLogHas("A tertiary revolt occurs in 2 R2 from 6 Avalon"));
}

TEST_F(DecisionsTest, ARevoltUnderWayScalesTheRiskOfNewOnes) {
    Decisions({"Duration = 1\r\n"});
    Rivals();
    // Avalon, on the other side, revolts against Borea in region 2: a risk
    // of 50 + 100 x 5 = 550 (relationship -100, loyalty 100) stands no
    // chance against a roll of 10000 unless an active revolt scales it,
    // here by 20000 in 100; without rebels Avalon itself is the actor.
    USettings::popAdvRevoltCoeffActive = 20000;
    USettings::popAdvRevoltReinforcePerc = 0;
    USettings::popRebelsJoinChance = 0;
    Avalon->AdvRevolts->RevoltForcePool.Add(MerchantFlotilla, 3);
    Avalon->GetRegions().Fetch(Region, true)->SetLoyalty(100);
    Game->RegionCmns()->BaseUpdates();
    // Of its three revolt regions it holds one: neither won nor lost.
    Avalon->AdvRevolts->Underway = true;
    for (int32_t r : {2, 3, 4}) Avalon->AdvRevolts->Locations.Add(r, 1);
    Hold(Avalon, 3);
    Avalon->SetCapital(3, 1);
    // Rivals took region 2 from Borea, so it is given back here. Hold rebuilds the commons, which
    // also brings in the locations, loyalty and capital set just before.
    Hold(Borea, Region);
    ClearHostLog();
    ASSERT_TRUE(Host().CheckAdvancedRevolts());
    // The recorded risk is the unscaled 550. Scaled by 20000 in 100 it becomes 110000, well above
    // a roll of 10000.
    ASSERT_EQ(Game->ColonialModule()->RevoltRisks[Region], 550);
    EXPECT_TRUE(Avalon->AdvRevolts->Underway);
    EXPECT_TRUE(HostLogHas("A secondary revolt occurs in 2 R2 from 6 Avalon"));
}

TEST_F(DecisionsTest, RevoltRisksWeighScriptedLocationsLoyaltyAndRelationship) {
    Decisions({"Duration = 1\r\n"});
    const bool simple = USettings::rulSimpleLoyalty;
    USettings::rulSimpleLoyalty = false;
    struct Case {
        bool Scripted;
        int32_t Relationship, Risk;
    } const cases[] = {
        {true, -10, 40},  // base round(50 / 100 x 80) = 40; (50 + 10 x 5) x 40 / 100
        {true, 4, 12},    // (50 - 4 x 5) x 40 / 100
        {false, -10, 80}, // the loyalty-based base 80 alone
        {false, 20, 0},   // 50 - 100 below 0: no revolt faction
    };
    for (const Case& c : cases) {
        RenewGame();
        Hold(Borea, Region);
        TAdvRevolts& revolt = *Avalon->AdvRevolts;
        revolt.RevoltForcePool.Add(MerchantFlotilla, 2);
        // Both the strength and a location make a revolt scripted. The location's 50 is then a
        // percentage of the loyalty of 80, while without a script the loyalty counts in full.
        if (c.Scripted) {
            revolt.RevoltStrength = 10;
            revolt.Locations.Add(Region, 50);
        }
        Avalon->GetRegions().Fetch(Region, true)->SetLoyalty(80);
        // The matrix of the new game gets a column for Borea (5) and one for Avalon (6), starting
        // at 0, before a relationship between them is changed.
        Game->RelationMatrix.AddColumn(5, 0);
        Game->RelationMatrix.AddColumn(6, 0);
        Avalon->AlterRelationship(Borea, c.Relationship, false);
        Game->RegionCmns()->BaseUpdates();
        ASSERT_TRUE(Game->ColonialModule()->CheckTribalRevolts());
        EXPECT_EQ(Game->ColonialModule()->RevoltRisks[Region], c.Risk) << c.Scripted << " " << c.Relationship;
        EXPECT_EQ(Game->ColonialModule()->RevoltFactions[Region], c.Risk > 0 ? Avalon : nullptr);
    }
    USettings::rulSimpleLoyalty = simple;
}

TEST_F(DecisionsTest, ARevoltRaisesUnitsOfItsPoolUntilThePoolIsReached) {
    Decisions({"Duration = 1\r\n"});
    Rivals();
    TAdvRevolts& revolt = *Avalon->AdvRevolts;
    // The pool is also the ceiling: with one brigade in it, a living brigade stops further ones
    // from rising.
    revolt.RevoltForcePool.Add(Brigade, 1);
    Hold(Avalon, 4);
    // Below 10 points of strength no unit rises, but the pool is set.
    revolt.RevoltStrength = 5;
    EXPECT_TRUE(Avalon->TriggerAdvRevolt(revolt, -1, 5));
    EXPECT_EQ(revolt.HitPool, 5);
    EXPECT_EQ(Avalon->Count(), 0);
    EXPECT_TRUE(revolt.Underway);
    // With strength the one brigade of the pool rises in a region loyal to Avalon.
    revolt.RevoltStrength = 100;
    // The revolt is already under way from the first call, and triggering it again still succeeds
    // as long as the pool has something left to give.
    EXPECT_TRUE(Avalon->TriggerAdvRevolt(revolt, -1, 5));
    ASSERT_EQ(Avalon->Count(), 1);
    // The stack may start in any region loyal to Avalon, so the test checks the loyalty of its
    // region instead of a fixed number.
    EXPECT_GT(Avalon->GetRegions().Fetch(Avalon->Get(0)->StartSubSpace, false)->GetLoyalty(), 0);
    EXPECT_EQ(Avalon->Get(0)->GetUnit(0)->GetUnitDef()->UID, Brigade);
    // The pool is reached: nothing to draw. A secondary revolt still adds
    // its regeneration ceiling to the points left.
    revolt.HitPool = 30;
    revolt.MaxRegen = 20;
    // A result of false does not mean that nothing changed: no unit is raised, yet the points go
    // from 30 to 30 + 20 = 50.
    EXPECT_FALSE(Avalon->TriggerAdvRevolt(revolt, -1, 10));
    EXPECT_EQ(revolt.HitPool, 50);
    EXPECT_EQ(Avalon->Count(), 1);
}

// ---- Tribal recruitment ----

TEST_F(DecisionsTest, TribesRecruitOnTheirTurnsWithAtLeastAThousandPeople) {
    Decisions({"Duration = 1\r\n"});
    Rivals();
    USettings::popTribalRecFreq = 6;
    Avalon->SetKind(3);
    Avalon->AdvRevolts->RevoltStrength = 20;
    Avalon->AdvRevolts->RegenAmount = 5;
    Avalon->AdvRevolts->RevoltForcePool.Add(MerchantFlotilla, 2);
    Hold(Avalon, 4);
    // The region has no people at all. The chance of 10 found below therefore rests on the least
    // population of 1000 that the recruitment counts with.
    ASSERT_EQ(Common(4)->GetPopulation(), 0);
    std::vector<int32_t> ran;
    for (int32_t t = 1; t <= 12; ++t) {
        Game->CurrentTurn = t;
        ClearHostLog();
        ASSERT_TRUE(Host().CheckTribalReinforcements());
        // On the turns between, the phase returns true without logging, so its opening line tells
        // whether it ran. With a frequency of 6 that is on turn 1 and on 1 + 6 = 7.
        if (HostLogHas("Starting CheckTribalReinforcements")) ran.push_back(t);
    }
    EXPECT_EQ(ran, (std::vector<int32_t>{1, 7}));
    // Loyalty 100 over 1000 people: a chance of 10 in 100.
    Game->CurrentTurn = 1;
    // A roll equal to the chance still recruits: 10 passes and 11 does not.
    for (const auto& [roll, recruits] : {std::pair{10, true}, std::pair{11, false}}) {
        Rolls(roll);
        ClearHostLog();
        ASSERT_TRUE(Host().CheckTribalReinforcements());
        EXPECT_EQ(HostLogHas("A tribal recruitment occurs in 4 R4 for 6 Avalon"), recruits) << roll;
    }
}

} // namespace
