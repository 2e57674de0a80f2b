// The victory check of a nation, its VP rank and target and the score
// table; the events phase, the stack activations and the victory phase of
// the post-turn sequence. Over the research tests' hosted game (nations 0
// BBB, 1 AAA, 2 CCC, 3 DDD and the tribe 4 TRB, all of kind 1 but the tribe)
// with a morale merchandise and a city structure.
#include "turn/ResearchWorldTest.h"

#include "affairs/UFactionHistory.h"
#include "core/ULocalTexts.h"
#include "forces/USubUnit.h"
#include "world/PlaceStructure.h"
#include "world/StructureFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t CityDef = 0;
constexpr int32_t EventsVPSeries = 1057, AccrualVPSeries = 1058;

// The base SetUp builds the game first, so the morale file added here takes effect only through
// NewMerchandises. The settings, the texts and the static probe are shared by the whole test
// program, and TearDown has to undo what the tests leave in them before the base takes its game
// down.
class VictoryPhaseTest : public ResearchWorldTest {
protected:
    void SetUp() override {
        ResearchWorldTest::SetUp();
        Dir.Write("Merchandises/m2.mer", "UID = 2\r\nName = Morale\r\nAttributes = *MoraleAsset*\r\n");
        Game->NewMerchandises(Dir.File("Merchandises"));
        StrucDefs = LoadStructureDefs(Dir, {"Name = City\r\nKind = 2\r\nMaxLevel = 10\r\n"});
        UGlobVar::EventsFolder = Dir.File("Events");
        USettings::rulNationalMorale = 1;
        USettings::rulerNoChangeValue = 5;
        USettings::rulerChangeVPAccrualGain = 5;
        USettings::vicVPGainFromObjCoeff = 100;
        ULocalTexts::strVictoryReminder = "Remember the victory";
        ULocalTexts::strDefeatReminder = "Remember the defeat";
        ULocalTexts::strDrawReminder = "Remember the draw";
        // An AI level raises the accrual, to 130 % at level 3, so it is set to 0 to keep the gains
        // at their base values.
        for (int32_t i = 0; i < 5; ++i) F(i)->AILevel = 0;
        ClearLog();
    }
    void TearDown() override {
        // The probes of the events test capture its local variables by reference, and those are
        // gone by now, so a later phase must not find the probe still set.
        THost::PhaseProbe = nullptr;
        USubUnit::RandomLeaderSwitch = false;
        UStrucDef::StrucDefs = nullptr;
        UGlobVar::EventsFolder = Saved.Events;
        USettings::rulNationalMorale = Saved.NationalMorale;
        USettings::rulerNoChangeValue = Saved.NoChange;
        USettings::rulerChangeVPAccrualGain = Saved.AccrualGain;
        USettings::vicVPGainFromObjCoeff = Saved.ObjCoeff;
        USettings::rulRandomGenerals = Saved.RandomGenerals;
        ULocalTexts::ClearAll();
        ResearchWorldTest::TearDown();
    }
    // The nation's city of the level in the region, the commons rebuilt.
    void City(TFaction* nation, int32_t region, int32_t level = 2) {
        // The structure has to stand before BaseUpdates runs, so that the commons take it in. A
        // failing ASSERT leaves just this helper and not the test that called it.
        PlaceStructure(nation, region, CityDef, level);
        ASSERT_TRUE(Game->RegionCmns()->BaseUpdates());
    }
    static std::vector<std::string> Titles(const TFaction* nation) {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < nation->GetGameEvents().Count(); ++i)
            titles.push_back(nation->GetGameEvents().Get(i)->Title);
        return titles;
    }
    // A record has five fields: title, a number, body, picture and a last number. One with four
    // fields posts no event.
    static std::string Record(const std::string& title) { return title + "|0|" + title + " body|Picture.jpg|-1"; }

    std::unique_ptr<TStrucDefs> StrucDefs;

private:
    struct {
        std::string Events = UGlobVar::EventsFolder;
        int32_t NationalMorale = USettings::rulNationalMorale, NoChange = USettings::rulerNoChangeValue,
                AccrualGain = USettings::rulerChangeVPAccrualGain, ObjCoeff = USettings::vicVPGainFromObjCoeff,
                RandomGenerals = USettings::rulRandomGenerals;
    } Saved;
};

} // namespace

TEST_F(VictoryPhaseTest, VictoryCheckByRuleTurnAndExclusion) {
    // Nation 0 holds region 0 (12 VP) and its two objectives by cities.
    Game->RegionCmns()->Get(0)->VP = 12;
    for (int32_t region : {0, 1, 2}) City(F(0), region);
    F(0)->SetObjective(1, 2);
    F(0)->SetObjective(2, 2);
    // The gain of 12 meets this threshold of 10 and misses the 13 set further down. The morale of
    // 40 lies exactly at the loss level, which counts as reached.
    F(0)->VictoryThreshold = 10;
    F(0)->MoraleWinLevel = 120;
    F(0)->MoraleLossLevel = 40;
    F(0)->SetMorale(40);
    ASSERT_EQ(F(0)->GetMorale(), 40);
    ASSERT_EQ(F(0)->GetBaseVPGain(), 12);
    ASSERT_EQ(F(0)->GetStratControlCount(), 2);
    // Rule 1 looks at the threshold and the objectives, before the last turn only with sudden
    // death; rule 2 looks at morale. Status 0 is undecided, 1 won and 2 lost, and a nation that is
    // not playable stays at 0 even with its conditions met.
    struct Case {
        const char* Name;
        int32_t Rule, SuddenDeath, NotPlayable, Turn, Status;
    } const cases[] = {
        {"rule 1 before the last turn", 1, 0, 0, 10, 0},
        {"rule 1, sudden death, threshold and objectives met", 1, 1, 0, 10, 1},
        {"not playable", 1, 1, 1, 10, 0},
        {"rule 2, morale at the loss level", 2, 1, 0, 10, 2},
        {"rule 1 at the last turn, threshold met", 1, 0, 0, 20, 1},
        {"rule 3, a nation of kind 1", 3, 1, 0, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        USettings::rulNationalMorale = c.Rule;
        F(0)->SuddenDeath = c.SuddenDeath;
        F(0)->NotPlayable = c.NotPlayable;
        Game->CurrentTurn = c.Turn;
        EXPECT_EQ(F(0)->CheckVictory(), c.Status);
    }
    // At the end, short of the threshold: 3 when another nation that is not
    // tribal has as many VP (both at 50), else 5; the tribe does not count.
    USettings::rulNationalMorale = 1;
    F(0)->VictoryThreshold = 13;
    F(0)->SetVP(50);
    F(1)->VictoryThreshold = 13;
    F(1)->SetVP(50);
    F(4)->SetVP(90);
    EXPECT_EQ(F(0)->CheckVictory(), 3);
    EXPECT_EQ(F(1)->CheckVictory(), 3);
    F(1)->SetVP(49);
    EXPECT_EQ(F(0)->CheckVictory(), 5);
}

TEST_F(VictoryPhaseTest, RanksAndTargetsFollowTheLeaders) {
    F(0)->SetVP(400);
    F(1)->SetVP(200);
    F(2)->SetVP(400);
    // The rank is one plus the number of nations with more VP, so the two at 400 share rank 1 and
    // the next is third. With true only nations of the same kind are compared: once nation 2 is of
    // kind 0, a single nation stands above nation 1.
    EXPECT_EQ(F(1)->GetVPRank(false), 3);
    EXPECT_EQ(F(0)->GetVPRank(false), 1);
    F(2)->SetKind(0);
    EXPECT_EQ(F(1)->GetVPRank(true), 2);
    EXPECT_EQ(F(0)->GetVPRank(true), 1);
    // A nation of kind 1 aims at the leader's VP: 120 % of 400.
    F(1)->VictoryThreshold = 120;
    Game->LeadingFaction = F(0);
    Game->SecondFaction = F(1);
    EXPECT_EQ(F(1)->GetVPTarget(), 480);
    // The leading major aims at the runner-up's, at least 101 %.
    F(2)->VictoryThreshold = 50;
    F(2)->VPRankAll = 1;
    // The threshold of 50 is raised to 101, and 101 % of 200 is 202.
    EXPECT_EQ(F(2)->GetVPTarget(), 202);
    Game->LeadingFaction = Game->SecondFaction = nullptr;
    // Without a leader to aim at, the threshold of 120 gives a target far above the 400 VP of the
    // leaders here.
    EXPECT_EQ(F(1)->GetVPTarget(), 1200000);
}

TEST_F(VictoryPhaseTest, ScoresRankEqualTotalsLaterNationFirst) {
    // Nations 0 to 3 score their stock limit base of 50 alone, the tribe 0.
    std::array<int32_t, 16> scores{};
    F(0)->GetScores(scores);
    EXPECT_EQ(scores[0], 50);
    EXPECT_EQ(scores[2], 50);
    const int32_t ranks[] = {4, 3, 2, 1, 5};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(F(i)->ScoreRecord[8], ranks[i]) << i;
    // Computed once: a later change of VP is not seen.
    F(2)->SetVP(150);
    F(2)->GetScores(scores);
    EXPECT_EQ(scores[7], 0);
    // Entry 8 is the rank and also marks the table as computed: while it is set, GetScores hands
    // out the stored figures. Clearing it for all five nations makes the next call count again.
    for (int32_t i = 0; i < 5; ++i) F(i)->ScoreRecord[8] = 0;
    F(2)->GetScores(scores);
    EXPECT_EQ(scores[7], 10); // 150 / 15
    // Nation 2 now has 50 + 10 = 60 and leads. Of the three left at 50 the latest, nation 3, takes
    // rank 2.
    EXPECT_EQ(scores[0], 60);
    EXPECT_EQ(scores[8], 1);
    EXPECT_EQ(scores[15], 1);
    EXPECT_EQ(F(3)->ScoreRecord[8], 2);
}

TEST_F(VictoryPhaseTest, AccrualAddsEachNationsGainAndSkipsTheTribe) {
    Game->RegionCmns()->Get(0)->VP = 10;
    Game->RegionCmns()->Get(3)->VP = 10;
    City(F(0), 0);
    City(F(4), 3);
    F(0)->AILevel = 3; // 130 % of 10
    F(0)->SetVP(200);
    F(4)->SetVP(50);
    // The host log is emptied so that the lines found below come from this call.
    Dir.Write("host.txt", "");
    ASSERT_TRUE(Host().CheckVictory());
    // 130 % of the 10 VP is 13, so 200 becomes 213. The tribe holds a city in a region worth as
    // much and gains nothing.
    EXPECT_EQ(F(0)->GetVP(), 213);
    EXPECT_EQ(F(0)->History->GetOverTurnsData(AccrualVPSeries, Game->CurrentTurn), 13);
    EXPECT_EQ(F(4)->GetVP(), 50);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(F(i)->VictoryState, 0) << i;
    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine("Starting CheckVictory")));
    EXPECT_TRUE(Has(host, HostLine("Ending CheckVictory")));
}

TEST_F(VictoryPhaseTest, TheRicherVictorWinsAlliesShareAndThenOnlyRemindersCome) {
    Game->CurrentTurn = Game->LastTurn = 20;
    // Nation 0 meets its (empty) conditions: 1. Nation 1 misses its
    // threshold but has the most VP at the end: 5. Nations 2 and 3 take no
    // part; 2 is allied with nation 1, 3 is not.
    F(0)->SetVP(300);
    F(1)->SetVP(500);
    F(1)->VictoryThreshold = 1000;
    F(2)->NotPlayable = F(3)->NotPlayable = 1;
    Relate(F(2), F(1), 50);
    Relate(F(3), F(1), 0);
    for (int32_t i = 0; i < 5; ++i) {
        F(i)->WinParams = Record("Won" + std::to_string(i));
        F(i)->WinParamsVP = Record("WonOnPoints" + std::to_string(i));
        F(i)->LoseParams = Record("Lost" + std::to_string(i));
        F(i)->LoseParamsVP = Record("LostOnPoints" + std::to_string(i));
    }
    F(3)->LoseParams = "Lost3|0|a record of four fields|-1"; // posts nothing
    Dir.Write("host.txt", "");
    ASSERT_TRUE(Host().CheckVictory());
    // Nation 1 is the winner with 500 VP against 300, and its ally takes over its status of 5.
    // Nation 0 keeps the 1 it earned itself, while nation 3 and the tribe lose.
    const int32_t statuses[] = {1, 5, 5, 2, 2};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(F(i)->VictoryState, statuses[i]) << i;
    // The status picks the record that is posted: 1 takes WinParams, 5 takes WinParamsVP and 2
    // takes LoseParams.
    EXPECT_EQ(Titles(F(0)), std::vector<std::string>{"Won0"});
    EXPECT_EQ(Titles(F(1)), std::vector<std::string>{"WonOnPoints1"});
    EXPECT_EQ(Titles(F(2)), std::vector<std::string>{"WonOnPoints2"});
    EXPECT_TRUE(Titles(F(3)).empty());
    EXPECT_EQ(F(1)->GetGameEvents().Get(0)->SubType, 65);
    EXPECT_EQ(F(4)->GetGameEvents().Get(0)->SubType, 66);
    for (int32_t i : {0, 1})
        EXPECT_TRUE(Has(Log(), Line(0, {"THost.CheckVictory", "Faction", F(i)->GetName(), "qualify has being victorious",
                                        "Strat Cities Held / Required:",
                                        "0/" + std::to_string(F(i)->VictoryThreshold), "Obj Cities / Total:", "0/0"})))
            << i;
    // Under the morale rule the log gives the VP and the coefficient.
    for (int32_t i = 0; i < 5; ++i) {
        // A status already set would turn the next call into a mere reminder, so it is cleared to
        // have the victors determined again.
        F(i)->GetGameEvents().Clear();
        F(i)->VictoryState = 0;
    }
    ClearLog();
    USettings::rulNationalMorale = 2;
    F(1)->SuddenDeath = 1;
    F(1)->MoraleWinLevel = 0;
    ASSERT_TRUE(Host().CheckVictory());
    EXPECT_TRUE(Has(Log(), Line(0, {"THost.CheckVictory", "Faction", F(1)->GetName(), "qualify has being victorious",
                                    "VP or Prestige / Coeff Required:", "500/1000"})));

    // The next turn: reminders only, none for the tribe, no accrual.
    USettings::rulNationalMorale = 1;
    Game->CurrentTurn = 21;
    for (int32_t i = 0; i < 5; ++i) F(i)->GetGameEvents().Clear();
    // Status 3 is set by hand to show that it is reminded as a defeat, while the other nations
    // keep the status of the second check.
    F(3)->VictoryState = 3;
    Dir.Write("host.txt", "");
    ASSERT_TRUE(Host().CheckVictory());
    EXPECT_EQ(Titles(F(0)), std::vector<std::string>{"Remember the victory"});
    EXPECT_EQ(Titles(F(2)), std::vector<std::string>{"Remember the victory"});
    EXPECT_EQ(Titles(F(3)), std::vector<std::string>{"Remember the defeat"});
    EXPECT_TRUE(Titles(F(4)).empty());
    // In this state the phase returns after the reminders, without the accrual and without its
    // closing line in the host log.
    EXPECT_EQ(F(0)->History->GetOverTurnsData(AccrualVPSeries, 21), 0);
    const std::vector<std::string> host = HostLog();
    EXPECT_TRUE(Has(host, HostLine("Starting CheckVictory")));
    EXPECT_FALSE(Has(host, HostLine("Ending CheckVictory")));
    // Loaded more than one turn past the end with no status: the draw.
    for (int32_t i = 0; i < 5; ++i) {
        F(i)->VictoryState = 0;
        F(i)->GetGameEvents().Clear();
    }
    Game->CurrentTurn = 22;
    ASSERT_TRUE(Host().CheckVictory());
    EXPECT_EQ(Titles(F(1)), std::vector<std::string>{"Remember the draw"});
}

TEST_F(VictoryPhaseTest, AFailedStepIsLoggedWithItsTextAndTheAccrualStays) {
    Game->RegionCmns()->Get(0)->VP = 10;
    City(F(0), 0);
    F(0)->SetVP(20);
    // The accrual runs before the winner step, so the 10 VP are already added when the probe
    // throws: 20 becomes 30 and is not rolled back. The exception does not leave CheckVictory,
    // which returns false and logs the step that failed.
    THost::PhaseProbe = [](const std::string& step) {
        if (step == "Starting Winner determination") throw std::runtime_error("broken tally");
    };
    EXPECT_FALSE(Host().CheckVictory());
    EXPECT_EQ(F(0)->GetVP(), 30);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"THost.CheckVictory", "Exception caught:", "broken tally",
                                                       "Starting Winner determination"})});
}

TEST_F(VictoryPhaseTest, EventsRecordTheirVPChangeAndHoldTheRandomLeaderSwitch) {
    struct Case {
        const char* Name;
        int32_t RandomGenerals;
        bool Switch;
    } const cases[] = {{"random generals off", 0, false}, {"random generals on", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ++Game->CurrentTurn; // the series adds up within a turn
        USettings::rulRandomGenerals = c.RandomGenerals;
        // This flag and the file name below start at values the checks would reject, so a case
        // fails if the probe is never called.
        bool during = !c.Switch;
        std::string found = "unset";
        THost::PhaseProbe = [&](const std::string& file) {
            during = USubUnit::RandomLeaderSwitch;
            found = file;
            // The change falls between the two readings of the VP that the phase compares, so the
            // series gets the difference of 7 and not the total.
            F(1)->SetVP(F(1)->GetVP() + 7); // an event awards victory points
        };
        Dir.Write("host.txt", "");
        ASSERT_TRUE(Host().CheckEvents());
        EXPECT_EQ(during, c.Switch);
        EXPECT_FALSE(USubUnit::RandomLeaderSwitch);
        EXPECT_EQ(found, ""); // no event file
        EXPECT_EQ(F(0)->History->GetOverTurnsData(EventsVPSeries, Game->CurrentTurn), 0);
        EXPECT_EQ(F(1)->History->GetOverTurnsData(EventsVPSeries, Game->CurrentTurn), 7);
        const std::vector<std::string> host = HostLog();
        EXPECT_TRUE(Has(host, HostLine("Starting CheckEvents")));
        EXPECT_TRUE(Has(host, HostLine("Ending CheckEvents")));
    }
    // A failed script run still records and clears the switch.
    USettings::rulRandomGenerals = 1;
    THost::PhaseProbe = [&](const std::string&) {
        F(0)->SetVP(F(0)->GetVP() + 3);
        throw std::runtime_error("script broke");
    };
    ClearLog();
    EXPECT_FALSE(Host().CheckEvents());
    EXPECT_FALSE(USubUnit::RandomLeaderSwitch);
    // The turn is still that of the last case, where nation 0 recorded 0, so the series holds just
    // the 3 of this run.
    EXPECT_EQ(F(0)->History->GetOverTurnsData(EventsVPSeries, Game->CurrentTurn), 3);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"THost.CheckEvents", "Exception caught:", "script broke"})});
}

TEST_F(VictoryPhaseTest, TheEventScriptIsTheGameFilesElseTheScenariosInsideTheEventsFolder) {
    const std::string events = Dir.File("Events");
    Game->GameFileName = Folder() + "/Campaign~BOR.trn";
    // The same file lies outside and inside the events folder. A name that kept its leading dots
    // would find an existing script outside, and the comparison of the full path would show it.
    Dir.Write("Other.sct", "");
    Dir.Write("Events/Other.sct", "");
    // The turn file's own script is missing: the scenario name stands in,
    // reduced to its last component.
    for (const char* name : {"Other", "..\\Other", "../../Other", "..\\..\\Events\\Other"}) {
        Game->ScenarioName = name;
        EXPECT_EQ(Host().GetEventScriptFile(), events + "/Other.sct") << name;
    }
    Game->ScenarioName = "..";
    // A name of dots alone is reduced to nothing, and the path is returned although the test wrote
    // no such file.
    EXPECT_EQ(Host().GetEventScriptFile(), events + "/.sct");
    Dir.Write("Events/Campaign~BOR.sct", "");
    // Once the turn file's own script exists it comes first, even with the scenario name still set
    // to dots.
    EXPECT_EQ(Host().GetEventScriptFile(), events + "/Campaign~BOR.sct");
}

TEST_F(VictoryPhaseTest, ActivationsVisitStacksLastToFirstAndLogCommandersUnderFullDebug) {
    USettings::FullDebug = true;
    TGroup* first = F(0)->CreateGroupWithUnit(1, LoneGeneral, false, false);
    TGroup* second = F(0)->CreateGroupWithUnit(2, LoneGeneral, false, false);
    F(0)->CreateGroupWithUnit(3, Brigade, false, false); // no commander: no line
    ASSERT_TRUE(first && second);
    first->CustomName = "First Army";
    second->CustomName = "Second Army";
    ASSERT_EQ(F(1)->Count(), 0);
    Dir.Write("host.txt", "");
    ASSERT_TRUE(Host().CalcGroupsActivations());
    std::vector<std::string> rolls;
    for (const std::string& line : HostLog())
        if (line.find("Strategic Rating Roll:") != std::string::npos) rolls.push_back(line);
    ASSERT_EQ(rolls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The stack created last is logged first. The test does not fix the roll, so the expected
        // verdict is taken from the state the phase left in the stack.
        TGroup* group = i == 0 ? second : first;
        EXPECT_NE(rolls[i].find(group->GetName()), std::string::npos) << rolls[i];
        const std::string verdict = group->IsActive() ? " Activable" : " not Activable";
        EXPECT_EQ(rolls[i].substr(rolls[i].size() - verdict.size()), verdict) << rolls[i];
    }
    USettings::FullDebug = false;
    Dir.Write("host.txt", "");
    ASSERT_TRUE(Host().CalcGroupsActivations());
    for (const std::string& line : HostLog()) EXPECT_EQ(line.find("Strategic Rating Roll:"), std::string::npos);
}

TEST_F(VictoryPhaseTest, VPTheatersAreTheTheatersWithAnOwnedVPCity) {
    // Area 1 (region 7) is made a theater, area 2 (regions 1 and 7) a mid area.
    Areas.Get(1)->Hierarchy = 1;
    Areas.Get(2)->Hierarchy = 0;
    Areas.Get(2)->AddValue(1);
    Areas.Get(2)->AddValue(7);
    // Region 7 lies in both areas, but only area 1 has hierarchy 1, so the nation's one city can
    // yield just a single theater.
    City(F(0), 7);
    F(0)->CalcVPTheaters();
    EXPECT_EQ(F(0)->VPTheaters.Count(), 0); // no VP yet
    Game->RegionCmns()->Get(7)->VP = 2;
    F(0)->CalcVPTheaters();
    ASSERT_EQ(F(0)->VPTheaters.Count(), 1);
    EXPECT_EQ(F(0)->VPTheaters.GetValue(0), 1);
    F(1)->CalcVPTheaters();
    EXPECT_EQ(F(1)->VPTheaters.Count(), 0);
}
