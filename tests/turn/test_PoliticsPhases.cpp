// The post-turn phases of politics: the world economic crisis (outbreak,
// end in the originator, spread and ongoing hits) and the political offices
// filled with generic holders.
#include "turn/PoliticsWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "factions/UFactionAtt.h"

#include <gtest/gtest.h>

namespace {

// Drives the economic crisis and the filling of offices through their host phases. EcoCrisisTurn
// carries a crisis from call to call: 0 when not hit, the turn it struck while it lasts, and that
// turn negated once the originator has recovered. SetEconomy puts a nation back to a known state
// before a trial. NextRoll seeds the die and tells the roll that will come next, so it has to
// stand before the phase with no other roll between them.
class PoliticsPhasesTest : public PoliticsWorldTest {
protected:
    void SetUp() override {
        PoliticsWorldTest::SetUp();
        USettings::rulEconomyMode = 2;
        USettings::iceMinDelayBeforeStart = 72;
        USettings::iceAvgCapitalStart = 2000;
        for (int32_t i = 0; i < 4; ++i) F(i)->SetKind(0);
    }
    void TearDown() override {
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::iceMinDelayBeforeStart = Saved.MinDelay;
        USettings::iceAvgCapitalStart = Saved.AvgCapital;
        PoliticsWorldTest::TearDown();
    }
    // Clears the crisis stamp and the events as well, so that event 0 after a run is the first one
    // this run produced. The history is not cleared.
    void SetEconomy(TFaction* faction, int32_t capital, int32_t inflation) {
        faction->SetCapitalStock(capital);
        faction->SetInflation(inflation);
        faction->SetMorale(50);
        faction->SetVP(500);
        faction->EcoCrisisTurn = 0;
        faction->GetGameEvents().Clear();
    }
    // These initialisers run when the fixture is constructed, before SetUp changes the settings,
    // so TearDown can put the earlier values back.
    struct {
        int32_t EconomyMode = USettings::rulEconomyMode;
        int32_t MinDelay = USettings::iceMinDelayBeforeStart;
        int32_t AvgCapital = USettings::iceAvgCapitalStart;
    } Saved;
};

TEST_F(PoliticsPhasesTest, ACrisisBreaksOutOnTheRollOfHalfTheSummedInflation) {
    // One turn short of the minimum delay of 72, with inflation and capital that do allow an
    // outbreak on the next turn.
    Game->CurrentTurn = 71;
    for (int32_t i = 0; i < 4; ++i) SetEconomy(F(i), 2100, 12);
    const int32_t roll = NextRoll(5, 1000);
    ASSERT_TRUE(Host().CheckForInternalCrisis());
    EXPECT_EQ(UGlobProc::Dice(1000), roll); // no die was rolled
    EXPECT_EQ(Traces("No Eco Crisis ever went on.").size(), 1u);

    Game->CurrentTurn = 72;
    int32_t outbreaks = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        for (int32_t i = 0; i < 4; ++i) {
            SetEconomy(F(i), 2100, 12);
            F(i)->SetMinistryAlloc3(50); // no ongoing hit on the first turn
        }
        // The history keeps adding up under turn 72 from seed to seed, so the loss is measured
        // against the value before each run.
        std::array<int32_t, 4> lost{};
        for (int32_t i = 0; i < 4; ++i) lost[size_t(i)] = F(i)->History->GetOverTurnsData(1066, 72);
        // Four nations at 12 sum to 48, and half of that is 24: a roll of 24 or less starts a
        // crisis, one of 25 does not.
        const bool expected = 24 >= NextRoll(seed, 100);
        ASSERT_TRUE(Host().CheckForInternalCrisis());
        TFaction* originator = nullptr;
        int32_t before = 0;
        // Which nation is struck is not predicted; it is recognised by the stamp of the current
        // turn.
        for (int32_t i = 0; i < 4; ++i)
            if (F(i)->EcoCrisisTurn == 72) {
                originator = F(i);
                before = lost[size_t(i)];
            }
        EXPECT_EQ(originator != nullptr, expected) << seed;
        if (!originator) continue;
        ++outbreaks;
        // From the values of SetEconomy: morale 50 - 5, inflation 12 + 20, victory points 500 -
        // 100 and capital 2100 - 1000.
        EXPECT_EQ(originator->GetMorale(), 45);
        EXPECT_EQ(originator->GetInflation(), 32);
        EXPECT_EQ(originator->GetVP(), 400);
        EXPECT_EQ(originator->GetCapitalStock(), 1100);
        EXPECT_EQ(originator->History->GetOverTurnsData(1066, 72), before - 100);
        // An earlier seed may have struck the same nation, so the sum is only known to be a
        // multiple of 5.
        EXPECT_EQ(originator->History->GetOverTurnsData(1309, 72) % 5, 0);
        // Runs to five and not four: the tribe holds the message too.
        for (int32_t i = 0; i < 5; ++i) {
            const TGameEvent* first = F(i)->GetGameEvents().Get(0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->Title, "strEcoCrisisStart1");
        }
    }
    // Without one outbreak the checks after the continue would never have run.
    EXPECT_GT(outbreaks, 0);
}

TEST_F(PoliticsPhasesTest, TheOriginatorRecoversFromTwelveTurnsOnTheRollOfTheCrisisAge) {
    struct Case {
        int32_t Age;
        bool CanEnd;
    } const cases[] = {{11, false}, {20, true}};
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Game->CurrentTurn = 100;
            for (int32_t i = 0; i < 4; ++i) SetEconomy(F(i), 500, 0);
            SetEconomy(F(2), 500, 2);
            F(2)->EcoCrisisTurn = 100 - c.Age;
            // The chance in percent is the age itself: at 20 turns a roll of 20 or less ends the
            // crisis. At 11 turns no roll can.
            const bool ends = c.CanEnd && NextRoll(seed, 100) <= 20;
            ASSERT_TRUE(Host().CheckForInternalCrisis());
            // The stamp keeps its turn but changes sign, so a crisis begun on turn 80 and ended on
            // turn 100 leaves -80.
            EXPECT_EQ(F(2)->EcoCrisisTurn, ends ? -(100 - c.Age) : 100 - c.Age) << c.Age << " " << seed;
            if (!ends) continue;
            EXPECT_EQ(F(2)->GetInflation(), 0);
            EXPECT_GE(F(2)->GetCapitalStock(), 750);
            EXPECT_FALSE(Traces("Crisis has stopped in originator").empty());
        }
}

TEST_F(PoliticsPhasesTest, TheCrisisSpreadsByCapitalAndAILevelButNotPastAttribute20) {
    // The capital lost fits half the stock but at most 1000: 1500 falls to 750, while 3000 falls
    // to 2000 and not to 1500. The first and third rows differ only in AI level, which takes the
    // inflation gain from 5 to 0.
    struct Case {
        int32_t AILevel, Capital, Attribute20;
        bool Caught;
        int32_t CapitalAfter, InflationGain;
    } const cases[] = {{0, 3000, 0, true, 2000, 5},
                       {1, 1500, 0, true, 750, 1},
                       {2, 3000, 0, true, 2000, 0},
                       {0, 3000, 2, false, 3000, 0}};
    for (const Case& c : cases) {
        Game->CurrentTurn = 50;
        for (int32_t i = 0; i < 4; ++i) SetEconomy(F(i), 500, 100);
        // The source of the infection: a crisis five turns old, too young to end in this run.
        F(3)->EcoCrisisTurn = 45;
        Own(F(0), 1);
        SetEconomy(F(0), c.Capital, 100);
        F(0)->AILevel = c.AILevel;
        F(0)->GetAttributes().SetAttribute(20, c.Attribute20);
        ASSERT_TRUE(Host().CheckForInternalCrisis());
        EXPECT_EQ(F(0)->EcoCrisisTurn, c.Caught ? 50 : 0) << c.AILevel << " " << c.Capital;
        EXPECT_EQ(F(0)->GetCapitalStock(), c.CapitalAfter) << c.AILevel << " " << c.Capital;
        EXPECT_EQ(F(0)->GetInflation(), 100 + c.InflationGain) << c.AILevel << " " << c.Capital;
        if (c.Caught) {
            EXPECT_EQ(F(0)->GetGameEvents().Get(0)->Title, "strEcoCrisisSpread");
        }
    }
    // A nation already hit suffers on: 2000 becomes 1800 half the time.
    int32_t hits = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetEconomy(F(0), 2000, 100);
        // Struck two turns ago, so this run can only bring the ongoing hit and not a new
        // infection. A hit takes 200 of the capital and lowers inflation by 5.
        F(0)->EcoCrisisTurn = 48;
        const bool hit = 50 >= NextRoll(seed, 100);
        ASSERT_TRUE(Host().CheckForInternalCrisis());
        EXPECT_EQ(F(0)->GetCapitalStock(), hit ? 1800 : 2000) << seed;
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(F(0)->GetInflation(), 95);
        // Only the start of the title is compared, as the rest of it may vary.
        EXPECT_EQ(F(0)->GetGameEvents().Get(0)->Title.rfind("strEcoCrisisOngoing", 0), 0u);
    }
    EXPECT_GT(hits, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(PoliticsPhasesTest, AnEmptyOfficeReceivesTheLastGenericHolderOfTheKind) {
    // Two holders suit a minor nation, UID 0 and UID 1; the later one is expected in the office
    // below.
    WriteRuler(0, "XXX", 0, "Attributes = *GenericRulerMinor*\r\n");
    WriteRuler(1, "XXX", 0, "Attributes = *GenericRulerMinor*\r\n");
    WriteRuler(2, "XXX", 0, "Attributes = *GenericRulerMajor*\r\n");
    WriteRuler(3, "XXX", 0, "Attributes = *GenericRulerTribal*\r\n");
    LoadRulers();
    // Political mode 0 and a tutorial scenario each leave the offices empty, so both are tried
    // before the run that fills them.
    USettings::rulPoliticalMode = 0;
    ASSERT_TRUE(Host().CheckPoliticalSystem());
    EXPECT_EQ(F(0)->Rulers->Count(), 0);
    USettings::rulPoliticalMode = 1;
    Game->TutorialScenario = true;
    ASSERT_TRUE(Host().CheckPoliticalSystem());
    EXPECT_EQ(F(0)->Rulers->Count(), 0);
    Game->TutorialScenario = false;
    F(1)->SetKind(0);
    F(2)->SetKind(-1); // any kind but major, minor and unstable is served as tribal
    ASSERT_TRUE(Host().CheckPoliticalSystem());
    EXPECT_EQ(F(0)->Rulers->GetByPosition(0)->UID, 1);
    EXPECT_EQ(F(1)->Rulers->GetByPosition(0)->UID, 2);
    ASSERT_NE(F(2)->Rulers->GetByPosition(0), nullptr);
    EXPECT_EQ(F(2)->Rulers->GetByPosition(0)->UID, 3);
    EXPECT_EQ(F(0)->Rulers->GetByPosition(1), nullptr); // no generic prime minister
    EXPECT_EQ(F(4)->Rulers->Count(), 0);                // a tribe without units
    // The phase was called three times but traced once: the two calls that did nothing ended
    // before the first trace.
    EXPECT_EQ(Traces("Starting CheckPoliticalSystem").size(), 1u);
    EXPECT_EQ(Traces("Ending CheckPoliticalSystem").size(), 1u);
}

} // namespace
