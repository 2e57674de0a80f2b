// The end of a battle: each side's score, the decision, the winner's
// captures, the loser's forfeited victory points and experience, the
// national morale moved between the sides, and control of the region.
#include "combat/BattleWorldTest.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UFactionHistory.h"
#include "combat/UBattleEngine.h"
#include "database/UMerchandise.h"
#include "turn/UHost.h"

namespace {

// These tests build a battle's aftermath by hand, placing stacks and filling battle summaries, and
// then call the engine's scoring directly instead of fighting rounds. Scoring reads who still has
// stacks in the region, the routed flags and the summaries' morale changes. It writes results,
// messages, history and captures back to the same factions and summaries. Because those objects
// outlive a call, a test that scores repeatedly must reset them between calls. The fixture also
// sets static settings, which have to be restored after each test.
class BattleOutcomeTest : public BattleWorldTest {
protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        // Stocks of money, victory points, national morale and war supply.
        const char* const assets[] = {"Money", "VP", "Morale", "WSU"};
        // Each file gets a UID from 0 to 3 and an attribute built from its name, so UID 1 carries
        // "*VPAsset*". The files must exist before NewMerchandises reads the folder.
        for (int32_t uid = 0; uid < 4; ++uid)
            Dir.Write("Merchandises/m" + std::to_string(uid) + ".mer", "UID = " + std::to_string(uid) +
                                                                          "\r\nName = " + assets[uid] +
                                                                          "\r\nAttributes = *" + assets[uid] +
                                                                          "Asset*\r\n");
        World.NewMerchandises(Dir.File("Merchandises"));
        ClearLog(); // the assets this test does without
        Engine = World.Host()->BattleEngine.get();
        USettings::rulNationalMorale = 1;
        USettings::aseWSUorSteelInDB = true;
        USettings::cbtMenPerConscriptPt = 50;
        World.CurrentTurn = 3;
        // Scoring adjusts the summaries in place, so both start empty and hold just what a test
        // puts there.
        for (TFaction* faction : {Human, Computer}) faction->BattleSummary->Clear();
    }
    void TearDown() override {
        // The settings are static and would carry over into later tests. The asset index is static
        // too, so it goes back to -1 rather than keep pointing at this test's merchandise.
        USettings::rulNationalMorale = Saved.NationalMorale;
        USettings::aseWSUorSteelInDB = Saved.WSUInDB;
        USettings::cbtMenPerConscriptPt = Saved.MenPerConscript;
        USettings::ctlContested = Saved.Contested;
        UMerchandise::AssetMercIndex.fill(-1);
        BattleWorldTest::TearDown();
    }
    // The human faction keeps a stack in region 7, the computer none, with
    // the morale changes of the battle.
    void HumanHoldsTheField(int32_t humanMorale, int32_t computerMorale) {
        // Winner doubles as a marker that the stack exists: looping tests check it before calling
        // this again, since a second call would add another human stack to region 7.
        Winner = StackOf(Human, 7, {Brigade});
        Rebuild();
        Human->BattleSummary->OwnMoraleChange = humanMorale;
        Computer->BattleSummary->OwnMoraleChange = computerMorale;
    }
    // The computer also keeps a stack in region 7.
    TGroup* ComputerStays() {
        TGroup* group = StackOf(Computer, 7, {Brigade});
        Rebuild();
        return group;
    }

    TBattleEngine* Engine = nullptr;
    TGroup* Winner = nullptr;
    // The member initialisers run when the fixture is constructed, before SetUp changes the
    // settings, so they hold the values to restore.
    struct {
        int32_t NationalMorale = USettings::rulNationalMorale;
        bool WSUInDB = USettings::aseWSUorSteelInDB;
        int32_t MenPerConscript = USettings::cbtMenPerConscriptPt;
        int32_t Contested = USettings::ctlContested;
    } Saved;
};

TEST_F(BattleOutcomeTest, TheSideThatHoldsTheFieldWinsAndTheMoraleOfBothIsKeptOnTheirSide) {
    HumanHoldsTheField(-3, -1);
    Human->SetMorale(50);
    Computer->SetMorale(50);
    Engine->ScoreBattle(7, 2, {Human, Computer});
    // Scores 5 - 3 = 2 against -5 - 1 = -6.
    EXPECT_EQ(Human->BattleResult, 1);
    EXPECT_EQ(Computer->BattleResult, -1);
    // A winner never loses morale, a loser never gains it.
    EXPECT_EQ(Human->BattleSummary->OwnMoraleChange, 0);
    EXPECT_EQ(Computer->BattleSummary->OwnMoraleChange, -1);
    // The winner's view of its opponent mirrors the loser's own change of -1, while its own -3 has
    // been raised to 0.
    EXPECT_EQ(Human->BattleSummary->OppMoraleChange, -1);
    EXPECT_EQ(Human->GetMorale(), 50);
    EXPECT_EQ(Computer->GetMorale(), 49);
    EXPECT_EQ(Computer->History->GetOverTurnsData(1301, 3), -1);
    // The winner's change of 0 is recorded as well, so each scored battle leaves an entry on both
    // sides.
    EXPECT_EQ(Human->BattleMoraleChanges, std::vector<int32_t>{0});
    EXPECT_EQ(Computer->BattleMoraleChanges, std::vector<int32_t>{-1});
    EXPECT_EQ(Human->BattleSummary->Result, 1);
    EXPECT_EQ(Human->BattleSummary->RegionUID, 7);
    // The date is the turn set in SetUp (3), whereas Value1 of the message below is the day passed
    // to ScoreBattle (2).
    EXPECT_EQ(Human->BattleSummary->Date, 3);
    // Won (23) and lost (24) messages with the opponent and the day.
    ASSERT_EQ(Human->GetGameEvents().Count(), 1);
    EXPECT_EQ(Human->GetGameEvents().Get(0)->SubType, 23);
    EXPECT_EQ(Human->GetGameEvents().Get(0)->OtherFactionUID, int32_t(Computer->UID));
    EXPECT_EQ(Human->GetGameEvents().Get(0)->Value1, 2);
    ASSERT_EQ(Computer->GetGameEvents().Count(), 1);
    EXPECT_EQ(Computer->GetGameEvents().Get(0)->SubType, 24);
}

// Holding the field alone is worth 5 and costs the absent side 5. A rout costs the routed side 5
// and gives its opponent 5. The morale change is then added. In the last case the computer wins -1
// to -3 without a stack in the region, because the human rout cancels the bonus for holding it.
TEST_F(BattleOutcomeTest, RoutsAndEqualScoresDecideAsTheScoresSay) {
    struct Case {
        bool computerStays, humanRouted;
        int32_t humanMorale, computerMorale;
        int32_t humanResult, computerResult;
    };
    const Case cases[] = {
        {true, false, -1, -2, 1, -1},  // both stay: -1 against -2
        {true, false, -2, -2, 0, 0},   // equal scores: a draw
        {true, true, 0, -2, -1, 1},    // a routed side scores 5 less: -5 against 3
        {false, true, -3, -1, -1, 1},  // 5 - 5 - 3 = -3 against -5 + 5 - 1 = -1
    };
    for (const Case& c : cases) {
        // The factions are shared by all the cases: without this reset the rout of the third case
        // and the adjusted morale changes would leak into the next score.
        for (TFaction* faction : {Human, Computer}) {
            faction->BattleSummary->Clear();
            faction->GetGameEvents().Clear();
            faction->Routed = false;
        }
        if (!Winner) HumanHoldsTheField(0, 0);
        TGroup* stayer = c.computerStays ? ComputerStays() : nullptr;
        // The morale values are set after the stacks are placed, since HumanHoldsTheField writes
        // zeros to both summaries in the first pass.
        Human->BattleSummary->OwnMoraleChange = c.humanMorale;
        Computer->BattleSummary->OwnMoraleChange = c.computerMorale;
        Human->Routed = c.humanRouted;
        Engine->ScoreBattle(7, 1, {Human, Computer});
        EXPECT_EQ(Human->BattleResult, c.humanResult) << c.humanMorale << " " << c.computerMorale;
        EXPECT_EQ(Computer->BattleResult, c.computerResult) << c.humanMorale << " " << c.computerMorale;
        const int32_t drawn = c.humanResult == 0 ? 25 : c.humanResult == 1 ? 23 : 24;
        EXPECT_EQ(Human->GetGameEvents().Get(Human->GetGameEvents().Count() - 1)->SubType, drawn);
        if (stayer) {
            // The computer's stack is removed again so that the last case finds region 7 held by
            // the human side alone, and so that stacks don't pile up over the cases.
            Computer->KillGroup(stayer, false);
            Rebuild();
        }
    }
}

TEST_F(BattleOutcomeTest, AnAllyOfTheWinnerWinsWithItAndASideWithoutEnemyIsNotScored) {
    // The new faction joins the two of the base world and is therefore found at index 2. Sharing
    // the human loyalty side makes it an ally of one and an enemy of the other, which the
    // assertions confirm before scoring.
    World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
    TFaction* ally = World.Factions()->Get(2);
    ally->LoyaltySide = Human->LoyaltySide;
    ASSERT_TRUE(ally->IsAllyOf(Human));
    ASSERT_TRUE(ally->IsEnemyOf(Computer));
    HumanHoldsTheField(-3, -1);
    ally->BattleSummary->OwnMoraleChange = -4;
    Engine->ScoreBattle(7, 2, {Human, Computer, ally});
    // Scores 2, -6 and -4 (neither the ally nor its enemy holds stacks).
    EXPECT_EQ(Human->BattleResult, 1);
    EXPECT_EQ(Computer->BattleResult, -1);
    // The ally wins on its own comparison with the computer, -4 against -6, even though its score
    // is negative and it has no stack.
    EXPECT_EQ(ally->BattleResult, 1);
    EXPECT_EQ(ally->OpponentTag, Computer->GetFactionTag());
    EXPECT_EQ(ally->GetGameEvents().Get(ally->GetGameEvents().Count() - 1)->SubType, 23);
    EXPECT_EQ(ally->BattleSummary->OwnMoraleChange, 0); // a winner loses no morale

    // Two allies with nobody to fight: logged, no consequences, no messages.
    USettings::FullDebug = true; // the critical line does not end the test
    for (TFaction* faction : {Human, ally}) {
        faction->GetGameEvents().Clear();
        faction->BattleMoraleChanges.clear();
    }
    ClearLog();
    Engine->ScoreBattle(7, 2, {Human, ally});
    const std::string line = Line(3, {"TBattleEngine.CheckBattles", "Erroneous logic (2) while saving battle summary"});
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), line), 4); // scoring and messages, for each
    for (TFaction* faction : {Human, ally}) {
        EXPECT_EQ(faction->GetGameEvents().Count(), 0);
        EXPECT_TRUE(faction->BattleMoraleChanges.empty());
    }
}

TEST_F(BattleOutcomeTest, AStackWithoutFactionIsNotKilled) {
    TGroup* stray = StackOf(Human, 7, {Brigade});
    // No faction has UID 42, so the engine can't find an owner to remove the stack from. The real
    // UID is put back before the look-up, which shows that the stack is still in its faction's
    // list.
    stray->FactionUID = 42;
    Engine->KillGroup(stray);
    stray->FactionUID = Human->UID;
    EXPECT_NE(Human->GetGroupByUID(stray->UID, true), nullptr);
    const std::vector<std::string> log = BattleLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], Narration(2, {"TBattleEngine.KillGroup, Faction not found for group (UID/Name):",
                                    std::to_string(stray->UID), stray->GetName()}));
}

TEST_F(BattleOutcomeTest, TheWinnerCapturesEquipmentAndPrisonersAndTheLoserGivesItsPointsBack) {
    HumanHoldsTheField(0, 0);
    TBattleSummary& won = *Human->BattleSummary;
    TBattleSummary& lost = *Computer->BattleSummary;
    // The same losses are entered in both summaries, as the winner's view of its opponent and as
    // the loser's own, because scoring reduces each separately. A fifth of the war supply is
    // captured (37 gives 7.4) and a quarter of the conscripts (10 gives 2.5).
    won.OppWSULost = 37;
    won.OppConscriptsLost = 10;
    lost.OwnWSULost = 37;
    lost.OwnConscriptsLost = 10;
    lost.OwnVPGained = 20;
    Computer->SetVP(100);
    const int32_t wsu = Human->GetWSU();
    Engine->ScoreBattle(7, 1, {Human, Computer});
    EXPECT_EQ(won.OppWSULost, 7); // round(7.4)
    EXPECT_EQ(Human->GetWSU(), wsu + 7);
    EXPECT_EQ(won.OppConscriptsLost, 2); // round(2.5), halves to even
    // The capture messages come before the victory message. Two conscript points are reported as 1
    // at 50 men per point.
    EXPECT_EQ(Messages(Human), (std::vector<std::pair<int32_t, int32_t>>{{106, 7}, {107, 1}, {23, 0}}));
    // The loser's own losses are reduced the same way; it conceded nothing.
    EXPECT_EQ(lost.OwnWSULost, 7);
    EXPECT_EQ(lost.OwnConscriptsLost, 2);
    // The 20 points the loser gained in the battle are taken back, 100 - 20 = 80, and the history
    // of turn 3 records the same -20.
    EXPECT_EQ(Computer->GetVP(), 80);
    EXPECT_EQ(Computer->History->GetOverTurnsData(1056, 3), -20);
}

TEST_F(BattleOutcomeTest, ARoutedLoserLosesTheExperienceOfTheBattle) {
    HumanHoldsTheField(0, 0);
    TGroup* loser = ComputerStays();
    // Both sides have a stack here, so the field decides nothing: the human side scores 2 + 5 for
    // the rout, the computer -5.
    Human->BattleSummary->OwnMoraleChange = 2;
    TSubUnit* element = loser->GetUnit(0)->GetSubUnit(0);
    element->BattleXPGain = 3;
    Winner->GetUnit(0)->GetSubUnit(0)->BattleXPGain = 3;
    Computer->Routed = true;
    Engine->ScoreBattle(7, 1, {Human, Computer});
    EXPECT_EQ(Computer->BattleResult, -1);
    EXPECT_EQ(element->BattleXPGain, 0);
    // The winner's element began with the same gain of 3 and keeps it, which shows that the loss
    // is confined to the routed loser.
    EXPECT_EQ(Winner->GetUnit(0)->GetSubUnit(0)->BattleXPGain, 3);
}

TEST_F(BattleOutcomeTest, PrisonersAreReportedUncountedWhenTheMenPerPointGiveNoDivisor) {
    // Both 0 and 150 must lead to the plain count: a quarter of 12 points is 3, and 3 is what the
    // message reports. With no war supply lost there is no message 106.
    for (const int32_t menPerPoint : {0, 150}) {
        USettings::cbtMenPerConscriptPt = menPerPoint;
        if (!Winner) HumanHoldsTheField(0, 0);
        Human->GetGameEvents().Clear();
        Human->BattleSummary->Clear();
        Computer->BattleSummary->Clear();
        Human->BattleSummary->OppConscriptsLost = 12;
        Engine->ScoreBattle(7, 1, {Human, Computer});
        EXPECT_EQ(Messages(Human), (std::vector<std::pair<int32_t, int32_t>>{{107, 3}, {23, 0}})) << menPerPoint;
    }
}

TEST_F(BattleOutcomeTest, MoralePointsMoveByWholeHundredsUpToTheLosersCap) {
    Computer->SetMorale(50); // cap: -5
    Engine->TransferBattlePoints(Human, Computer, 250);
    // 250 points make two whole morale points, and the other 50 wait in the loser's remainder.
    // Each change is written four times, as own and opposing change in both summaries.
    EXPECT_EQ(Computer->BattleSummary->OwnMoraleChange, -2);
    EXPECT_EQ(Computer->BattleSummary->OppMoraleChange, 2);
    EXPECT_EQ(Human->BattleSummary->OwnMoraleChange, 2);
    EXPECT_EQ(Human->BattleSummary->OppMoraleChange, -2);
    EXPECT_EQ(Computer->MoraleRemainder, 50);
    // 1000 points would be worth ten, but just three are left between -2 and the cap of -5.
    Engine->TransferBattlePoints(Human, Computer, 1000);
    EXPECT_EQ(Computer->BattleSummary->OwnMoraleChange, -5);
    const int32_t remainder = Computer->MoraleRemainder;
    // At the cap a further transfer changes neither the morale nor the remainder, so no points are
    // saved up for later.
    Engine->TransferBattlePoints(Human, Computer, 500);
    EXPECT_EQ(Computer->BattleSummary->OwnMoraleChange, -5);
    EXPECT_EQ(Computer->MoraleRemainder, remainder);
    // With the national morale rule off the call does nothing. The human side, now in the loser's
    // place, keeps the 5 it gained as 2 + 3.
    USettings::rulNationalMorale = 0;
    Engine->TransferBattlePoints(Computer, Human, 500);
    EXPECT_EQ(Human->BattleSummary->OwnMoraleChange, 5);
}

TEST_F(BattleOutcomeTest, ControlMovesFromTheLoserToTheWinnerAboveTheContestedLevel) {
    USettings::ctlContested = 5;
    TRegion* lost = Computer->GetRegions().Fetch(7, true);
    TRegion* won = Human->GetRegions().Fetch(7, true);
    lost->SetControl(40);
    won->SetControl(60);
    // The last argument sets the size of the shift: 3 points when true, 1 when false. What the
    // loser gives up the winner receives, so the two still add up to 100.
    EXPECT_TRUE(Engine->ChangeControl(7, Human, Computer, true));
    EXPECT_EQ(lost->GetControl(), 37);
    EXPECT_EQ(won->GetControl(), 63);
    EXPECT_TRUE(Engine->ChangeControl(7, Human, Computer, false));
    EXPECT_EQ(lost->GetControl(), 36);
    EXPECT_EQ(won->GetControl(), 64);
    // A control of 5 equals the contested level and isn't above it, so nothing moves. The call
    // still returns true, but it writes no log line, which is why two lines are expected for three
    // calls.
    lost->SetControl(5);
    EXPECT_TRUE(Engine->ChangeControl(7, Human, Computer, true));
    EXPECT_EQ(lost->GetControl(), 5);
    EXPECT_EQ(won->GetControl(), 64);
    const std::vector<std::string> log = BattleLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], Narration(0, {"Control change in region", "7", Computer->GetName(), "decrease to", "37",
                                    Human->GetName(), "increase to", "63"}));
}

TEST_F(BattleOutcomeTest, ABattleWithoutTwoSidesIsNotScored) {
    USettings::FullDebug = true; // the critical line does not end the test
    HumanHoldsTheField(0, 0);
    Engine->ScoreBattle(7, 1, {Human});
    EXPECT_EQ(Human->BattleResult, 0);
    EXPECT_EQ(Human->GetGameEvents().Count(), 0);
    // With a single side the fault is logged once for the whole battle, not per faction, and the
    // result stays 0.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TBattleEngine.CheckBattles", "Erroneous logic while saving battle summary"})}));
}

} // namespace
