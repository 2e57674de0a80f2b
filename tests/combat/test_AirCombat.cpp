// Air combats: the involved factions and their sides, the idle planes of
// the outnumbering side, the duels with their initiative, ace bonus and
// fumble, the outcome on the planes, the messages with their report, and the
// report text written and read back.
#include "combat/AirWarTest.h"

#include "combat/UComplexReport.h"
#include "core/ZUProcUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Counts matches that don't overlap: the search resumes behind each hit, so "aa" is found once in
// "aaa". The part must not be empty, or the position would never advance and the loop would not
// end.
int32_t Occurrences(const std::string& text, const std::string& part) {
    int32_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Reads the course of a battle back from its log. The order of the two planes in a duel line tells
// which side drew first, so the tests check the position of a UID relative to "vs.".
class AirCombatTest : public AirWarTest {
protected:
    // The duel lines of round 1.
    std::vector<std::string> FirstRoundDuels() const {
        std::vector<std::string> duels;
        for (const auto& line : Lines) {
            if (line.Channel != 1) continue;
            // The two blanks before the 1 belong to the logged text. Without a match the loop runs
            // on and also returns the duels of later rounds.
            if (line.Text.find("Combat Round  1 done") != std::string::npos) break;
            if (line.Text.find("Duel between:") != std::string::npos) duels.push_back(line.Text);
        }
        return duels;
    }
    static bool NamesAfterVs(const std::string& duel, const TSubUnit* plane) {
        const size_t vs = duel.find("vs.");
        // The blanks around the UID keep plane 1 from matching inside 12 or 21. The search starts
        // at "vs.", so a plane named only in front of it does not count.
        return vs != std::string::npos && duel.find(" " + std::to_string(plane->UID) + " ", vs) != std::string::npos;
    }
    static bool NamesBeforeVs(const std::string& duel, const TSubUnit* plane) {
        const size_t at = duel.find(" " + std::to_string(plane->UID) + " ");
        return at != std::string::npos && at < duel.find("vs.");
    }
};

TEST_F(AirCombatTest, TheOutnumberingSideSetsItsWorstPlanesAsideForTheirWorth) {
    // 2 mission fighters against interceptors of grades 1, 1, 2, 3, 3.
    std::vector<TSubUnit*> mission = Planes(Wing(Human, 7, {{Kite, 2}}));
    std::vector<TSubUnit*> best = Planes(Wing(Computer, 7, {{Kite, 2}}));
    std::vector<TSubUnit*> good = Planes(Wing(Computer, 7, {{Kite, 1}}, 1));
    std::vector<TSubUnit*> fair = Planes(Wing(Computer, 7, {{Hawk, 2}}, 3));
    // The interceptors are listed from best to worst, and the list is a copy: the battle removes
    // planes from the vectors it is given, while best, good and fair stay usable for the checks.
    std::vector<TSubUnit*> intercept = best;
    intercept.insert(intercept.end(), good.begin(), good.end());
    intercept.insert(intercept.end(), fair.begin(), fair.end());
    EXPECT_EQ(good[0]->GetMissionFit(0, 1), 2);
    EXPECT_EQ(fair[0]->GetMissionFit(0, 1), 3);
    UGlobProc::RandSeed(11);
    Air->MakeAirBattle(7, 3, 2, mission, intercept, 1);

    const std::vector<std::string> excess = Logged(1, "Excess plane(s):");
    ASSERT_FALSE(excess.empty());
    // 5 interceptors against 2 fighters leave 5 - 2 = 3 to set aside: the two of grade 3 and the
    // one of grade 2. Only the two of grade 1 remain for the duels of the first round.
    EXPECT_EQ(After(excess[0], "Excess plane(s):"), "3");
    EXPECT_EQ(After(excess[0], "Excess in counters?"), "True");
    EXPECT_NEAR(std::atof(After(excess[0], "ExcessWorth:").c_str()), 2.97, 1e-9);
    const std::vector<std::string> duels = FirstRoundDuels();
    ASSERT_EQ(duels.size(), 2u); // the grade-1 interceptors meet the two fighters
    // With the interceptors in excess the mission side draws first, so its fighters stand before
    // "vs." and the interceptors behind it. On equal numbers the order is the reverse, as the next
    // test shows.
    for (const std::string& duel : duels) EXPECT_TRUE(NamesAfterVs(duel, best[0]) || NamesAfterVs(duel, best[1]));
    EXPECT_FALSE(Flavoured(61)); // an excess of 3 is not above 4

    // 3 + a roll of 1 to 3 rounds, stored in the reports; planes that lost a
    // duel are no longer in the lists, none was destroyed.
    const int32_t rounds = int32_t(Logged(1, "done").size());
    EXPECT_GE(rounds, 4);
    EXPECT_LE(rounds, 6);
    TComplexReport report;
    ASSERT_GT(Human->GetGameEvents().Count(), 0);
    report.FromText(Human->GetGameEvents().Get(0)->Detail);
    EXPECT_EQ(report.ExtraValues[0], rounds);
    EXPECT_EQ(report.InitialOwn.size(), 2u);
    EXPECT_EQ(report.InitialOpp.size(), 5u);
    // The final lists hold every plane that still exists, aborted ones included: 2 + 5 = 7 as none
    // was destroyed. The lists of planes that did not abort must instead match what the battle
    // left in the two vectors.
    EXPECT_EQ(report.FinalOwn.size() + report.FinalOpp.size(), 7u);
    EXPECT_EQ(report.NonAbortOwn.size(), mission.size());
    EXPECT_EQ(report.NonAbortOpp.size(), intercept.size());
    EXPECT_EQ(report.HeaderValues[0], 7);
    EXPECT_EQ(report.HeaderValues[1], 3);
}

TEST_F(AirCombatTest, OnEqualNumbersTheInterceptSideDrawsFirstAndNothingIsSetAside) {
    std::vector<TSubUnit*> mission = Planes(Wing(Human, 7, {{Kite, 2}}));
    std::vector<TSubUnit*> intercept = Planes(Wing(Computer, 7, {{Kite, 2}}));
    // Kept apart because the battle takes aborted planes out of intercept, and the check below
    // needs both of the original interceptors.
    const std::vector<TSubUnit*> interceptors = intercept;
    UGlobProc::RandSeed(5);
    Air->MakeAirBattle(7, 1, 1, mission, intercept, 0);
    const std::vector<std::string> excess = Logged(1, "Excess plane(s):");
    ASSERT_FALSE(excess.empty());
    EXPECT_EQ(After(excess[0], "Excess plane(s):"), "0");
    EXPECT_EQ(After(excess[0], "Excess in counters?"), "False");
    for (const std::string& duel : FirstRoundDuels())
        EXPECT_TRUE(NamesBeforeVs(duel, interceptors[0]) || NamesBeforeVs(duel, interceptors[1])) << duel;
    EXPECT_EQ(Human->AirSide, 0);
    EXPECT_EQ(Computer->AirSide, 1);
}

TEST_F(AirCombatTest, TheLoserOfADuelLosesHitsAndCohesionAndAbortsAfterTheLastRound) {
    // One round of one duel; equal initiative (no initiative values).
    Set(USettings::airBaseRndCbtNb, 0);
    Set(USettings::airRndCbtNbDiceAdd, 1);
    ModelOf(Kite).AirCombat = 10;
    TSubUnit* a = Planes(Wing(Computer, 7, {{Kite, 1}}))[0];
    TSubUnit* b = Planes(Wing(Human, 7, {{Kite, 1}}))[0];
    std::vector<TSubUnit*> mission, intercept;
    // Needed before each seed that is tried: a battle changes the planes, empties the losing
    // side's vector and adds an event to each faction. Without it, later tries would start with
    // damaged planes or a missing side, and the message counts would add up.
    const auto reset = [&] {
        for (TSubUnit* plane : {a, b}) {
            plane->Hits = 60;
            plane->SetCohesion(50);
            plane->Experience = 0;
        }
        for (TFaction* faction : {Human, Computer}) faction->GetGameEvents().Clear();
        mission = {b};
        intercept = {a};
    };
    const auto run = [&] { Air->MakeAirBattle(7, 1, 2, mission, intercept, 1); };
    // The final values in the order they were logged. On equal numbers the interceptor draws
    // first, so the first value belongs to a and the second to b.
    const auto finals = [&] {
        std::vector<std::string> found;
        for (const std::string& line : Logged(1, "Final AirCbt:")) found.push_back(After(line, "Final AirCbt:"));
        return found;
    };
    // A (the interceptor) rolls 7, B 4.
    SeedWhere(reset, run, [&] { return finals() == std::vector<std::string>{"7", "4"}; });
    EXPECT_TRUE(b->Hits == 59 || b->Hits == 58) << b->Hits;          // RandomRound(1.5)
    // The margin is 7 - 4 = 3. The loser's cohesion falls by 7 or 8 for the duel and by 2 for
    // taking part: 50 - 7 - 2 = 41 or 50 - 8 - 2 = 40. The winner pays only the 2 and keeps 48.
    EXPECT_TRUE(b->GetCohesion() == 41 || b->GetCohesion() == 40) << b->GetCohesion(); // -RandomRound(7.5) - 2
    EXPECT_EQ(a->GetCohesion(), 48);
    EXPECT_EQ(a->Experience, 3);
    EXPECT_TRUE(Flavoured(55));
    EXPECT_TRUE(Flavoured(50)); // a roll of 1 for the initiative (Dice(0))
    EXPECT_TRUE(mission.empty()); // aborted, not destroyed
    EXPECT_EQ(intercept, std::vector<TSubUnit*>{a});
    // Leaving the battle's vector does not remove the plane from its group; only the list of
    // planes still fighting is shortened.
    EXPECT_EQ(b->GetGroup()->Count(), 1);
    EXPECT_TRUE(Flavoured(58)); // the mission side left only through aborts
    ASSERT_EQ(Messages(Human).size(), 1u);
    EXPECT_EQ(Messages(Human)[0], std::make_pair(202, 60 - b->Hits)); // own losses
    // Value3 carries the enemy's losses, here 0 because the winner of the only duel took no hits.
    EXPECT_EQ(Human->GetGameEvents().Get(0)->Value3, 0);
    EXPECT_EQ(Human->GetGameEvents().Get(0)->OtherFactionUID, Computer->UID);
    EXPECT_EQ(Messages(Computer)[0].first, 203);

    // Equal finals change nothing.
    SeedWhere(reset, run, [&] {
        const std::vector<std::string> f = finals();
        // The size is tested first, so a try that logged no pair of values is rejected before its
        // elements are read. On a tie even the 2 cohesion for taking part are not charged, which
        // is why both planes stay at 50.
        return f.size() == 2 && f[0] == f[1];
    });
    EXPECT_EQ(a->Hits, 60);
    EXPECT_EQ(b->Hits, 60);
    EXPECT_EQ(a->GetCohesion(), 50);
    EXPECT_EQ(b->GetCohesion(), 50);
    EXPECT_EQ(a->Experience + b->Experience, 0);
    EXPECT_EQ(mission.size() + intercept.size(), 2u);
    EXPECT_TRUE(Flavoured(53));
}

TEST_F(AirCombatTest, AnAceFumblesHalfItsBonusOnARollOfOne) {
    Set(USettings::airBaseRndCbtNb, 0);
    Set(USettings::airRndCbtNbDiceAdd, 1);
    Set(USettings::expGainPtsInit, 0); // equal initiative
    ModelOf(Kite).AirCombat = 4;
    TSubUnit* ace = Planes(Wing(Computer, 7, {{Kite, 1}}))[0];
    TSubUnit* rookie = Planes(Wing(Human, 7, {{Kite, 1}}))[0];
    while (ace->GetExperienceLevel() < 5) ace->SetExperience(ace->GetExperienceForNextLevel());
    // The level is reached by experience, and a won duel adds more. Each try therefore starts
    // again from this value, so the ace bonus is the same in all of them.
    const int32_t experience = ace->Experience;
    EXPECT_EQ(ace->GetAceBonus(), 5);
    // The model's 4 becomes 14 for this ace, and 5 of that is the ace bonus. The bonus is not part
    // of the die: 14 - 5 = 9 sides are rolled and the bonus is added to the roll.
    EXPECT_EQ(ace->GetAirCombat(), 14);
    EXPECT_EQ(rookie->GetAceBonus(), 0);
    std::vector<TSubUnit*> mission, intercept;
    const auto reset = [&] {
        for (TSubUnit* plane : {ace, rookie}) {
            plane->Hits = 60;
            plane->SetCohesion(50);
        }
        ace->SetExperience(experience);
        mission = {rookie};
        intercept = {ace};
    };
    std::string aceLine;
    SeedWhere(reset, [&] { Air->MakeAirBattle(7, 1, 1, mission, intercept, 1); },
              [&] {
                  const std::vector<std::string> rolls = Logged(1, "Final AirCbt:");
                  // The ace is the interceptor and draws first on equal numbers, so the first line
                  // is its roll. The line is kept outside the lambda for the checks after the
                  // search.
                  aceLine = rolls.empty() ? "" : rolls[0];
                  return After(aceLine, "Dice Roll:") == "1";
              });
    const std::string final = After(aceLine, "Final AirCbt:");
    // On a roll of 1 only half of the bonus counts: 5 / 2 = 2.5 is rounded at random to 2 or 3,
    // giving 1 + 2 = 3 or 1 + 3 = 4 instead of 1 + 5 = 6.
    EXPECT_TRUE(final == "3" || final == "4") << final; // 1 + RandomRound(2.5)
    EXPECT_TRUE(Flavoured(52));
    EXPECT_FALSE(Logged(1, "Ace Fumbles!").empty());

    // The die of the ace is its value less its bonus: 9 (at equal initiative).
    int32_t highest = 0;
    // Takes the highest die over many seeds. The result must be exactly 9: a larger one would mean
    // that the bonus is rolled as well, a smaller one that the die has too few sides.
    for (uint32_t seed = 1; seed < 300; ++seed) {
        reset();
        // The log must hold this battle alone, as the first entry of each search below is taken to
        // be the ace's.
        Lines.clear();
        UGlobProc::RandSeed(seed);
        Air->MakeAirBattle(7, 1, 1, mission, intercept, 1);
        const std::vector<std::string> values = Logged(1, "Init and AirCbt:");
        const std::vector<std::string> rolls = Logged(1, "Final AirCbt:");
        // Seeds whose first line of values does not show the ace's 14 are passed over, so that the
        // die of the rookie is never measured.
        if (values.empty() || rolls.empty() || values[0].find(" 14 ") == std::string::npos) continue;
        highest = std::max(highest, std::atoi(After(rolls[0], "Dice Roll:").c_str()));
    }
    EXPECT_EQ(highest, 9);
}

TEST_F(AirCombatTest, MessagesGoToTheFactionsOnEitherLeadersEnemySide) {
    // Diplomacy by relationships: 5 and 6 at war, 7 at peace with both.
    Set(USettings::rulDiplomacyMode, 1);
    // Saved and put back at the end of the test, as the setting is static and would otherwise
    // carry over into the tests that follow.
    const bool simple = USettings::rulSimpleLoyalty;
    USettings::rulSimpleLoyalty = false;
    World.Factions()->Add(TFaction::CreateForLoad(World.Factions(), 7));
    TFaction* neutral = World.Factions()->Get(2);
    // Each faction gets its column in the relation matrix before any relationship is altered. The
    // new faction stays unset towards both others and so is nobody's enemy.
    for (int32_t i = 0; i < World.Factions()->Count(); ++i)
        World.RelationMatrix.AddColumn(World.Factions()->Get(i)->UID, TFaction::RelUnset);
    // Both directions are lowered, since each faction holds its own view of the other.
    Human->AlterRelationship(Computer, -50, false);
    Computer->AlterRelationship(Human, -50, false);
    ASSERT_TRUE(Human->IsEnemyOf(Computer));
    ASSERT_FALSE(neutral->IsEnemyOf(Human) || neutral->IsEnemyOf(Computer));
    struct Case {
        int32_t Mode, MissionSubType, InterceptSubType;
    };
    // The subtypes do not follow from the mode by a formula: 0 gives 200 and 1 gives 202, but 7
    // gives 218 and not 214. In each case the intercept side gets the mission side's number plus
    // 1.
    for (const Case c : {Case{0, 200, 201}, Case{1, 202, 203}, Case{7, 218, 219}}) {
        SCOPED_TRACE(c.Mode);
        for (TFaction* faction : {Human, Computer, neutral}) faction->GetGameEvents().Clear();
        std::vector<TSubUnit*> mission = Planes(Wing(Human, 7, {{Kite, 2}}));
        // The neutral escort flies and fights on the mission side, yet gets no message: it is not
        // at war with the leader of either side.
        TSubUnit* escort = Planes(Wing(neutral, 7, {{Kite, 1}}))[0];
        mission.push_back(escort);
        std::vector<TSubUnit*> intercept = Planes(Wing(Computer, 7, {{Kite, 1}}));
        Air->MakeAirBattle(7, 1, 1, mission, intercept, c.Mode);
        ASSERT_EQ(Messages(Human).size(), 1u);
        EXPECT_EQ(Messages(Human)[0].first, c.MissionSubType);
        EXPECT_EQ(Human->GetGameEvents().Get(0)->OtherFactionUID, Computer->UID);
        ASSERT_EQ(Messages(Computer).size(), 1u);
        EXPECT_EQ(Messages(Computer)[0].first, c.InterceptSubType);
        EXPECT_EQ(Computer->GetGameEvents().Get(0)->OtherFactionUID, Human->UID);
        // The two messages mirror each other: the intercept side's own losses in Value2 are the
        // enemy losses in the mission side's Value3.
        EXPECT_EQ(Computer->GetGameEvents().Get(0)->Value2, Human->GetGameEvents().Get(0)->Value3);
        EXPECT_TRUE(Messages(neutral).empty());
    }
    USettings::rulSimpleLoyalty = simple;
}

TEST_F(AirCombatTest, BadInputIsLoggedAndChangesNothing) {
    // One side without planes.
    std::vector<TSubUnit*> mission = Planes(Wing(Human, 7, {{Kite, 2}}));
    std::vector<TSubUnit*> none;
    // A marker set before the battle. It survives only if the call returns before it clears the
    // flavours, which shows that a battle with one side leaves the earlier results alone.
    World.BattleFlavours.Add(9, "kept");
    Air->MakeAirBattle(7, 1, 1, mission, none, 1);
    EXPECT_TRUE(LoggedAt(2, "Erroneous logic, only one side found for battle in  7"));
    EXPECT_EQ(Logged(0, "TAirModule.MakeAirBattle").size(), 1u);
    EXPECT_EQ(mission.size(), 2u);
    EXPECT_TRUE(World.BattleFlavours.HasKey(9));
    EXPECT_EQ(mission[0]->Hits, 60);

    // An owner that is not the world root.
    TObject stranger;
    TAirModule orphan(&stranger);
    EXPECT_TRUE(LoggedAt(3, "parent is not the GameSim."));
    EXPECT_EQ(Logged(0, "TAirModule.Create").size(), 1u);
    // The wrong owner is logged but still stored; the constructor does not replace it by null.
    EXPECT_EQ(orphan.Owner, &stranger);

    // Fewer fitness bags than grades: four are used, logged once.
    Set(USettings::airMaxCat, 2);
    // Two battles on the same module, to show that the correction is reported once and not per
    // battle. The unfit plane of grade 4 needs the fourth bag, and a duel must still take place
    // with it.
    for (int32_t i = 0; i < 2; ++i) {
        std::vector<TSubUnit*> m = Planes(Wing(Human, 7, {{Kite, 1}}));
        std::vector<TSubUnit*> x = Planes(Wing(Computer, 7, {{Hawk, 1}}, 1)); // unfit: grade 4
        Air->MakeAirBattle(7, 1, 1, m, x, 1);
    }
    EXPECT_EQ(Logged(0, "airMaxCat below 4, taken as 4:").size(), 1u);
    EXPECT_FALSE(Logged(1, "Duel between:").empty());
}

// ---- The report text ----------------------------------------------------------------------------------

TEST_F(AirCombatTest, AReportReadsBackFromItsText) {
    std::vector<TSubUnit*> own = Planes(Wing(Human, 7, {{Kite, 2}}));
    TSubUnit* foe = Planes(Wing(Computer, 7, {{Hawk, 1}}))[0];
    // Differs from the first plane's 60 so that the check after reading also proves the order of
    // the records.
    own[1]->Hits = 37;
    TComplexReport report;
    report.HeaderValues = {};
    report.HeaderValues[0] = 7;
    report.HeaderValues[1] = 12;
    report.HeaderValues[2] = -1;
    for (TSubUnit* plane : own) report.AddInitialPlane(*plane, true);
    report.AddInitialPlane(*foe, false);
    report.AddNonAbortedPlane(*own[0], true);
    report.ExtraValues[0] = 4;
    // Copied before ToText, because writing changes the section texts: empty ones become "NULL".
    // Reading turns that word back into an empty section.
    const std::string section = report.SectionTexts[2];
    std::string text;
    report.ToText(text);
    EXPECT_EQ(Occurrences(text, "#CoRe#"), 99);
    // The whole report is a single line; the sections are parted only by their delimiter.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(report.SectionTexts[4], "NULL"); // no final planes
    const std::string record = "8|Kite|0|60|50|0|0|PH1|PH2";
    // A delimiter opens the section, parts the records and closes the last one, so two records
    // need three. The fourth field holds the hits and the fifth the cohesion.
    EXPECT_EQ(section, "#SU#" + record + "#SU#8|Kite|0|37|50|0|0|PH1|PH2#SU#");

    TComplexReport back;
    back.FromText(text);
    EXPECT_EQ(back.HeaderValues, report.HeaderValues);
    EXPECT_EQ(back.ExtraValues, report.ExtraValues);
    EXPECT_EQ(back.SectionTexts[2], section);
    EXPECT_TRUE(back.SectionTexts[4].empty());
    ASSERT_EQ(back.InitialOwn.size(), 2u);
    EXPECT_EQ(back.InitialOwn[1]->Hits, 37);
    EXPECT_EQ(back.InitialOwn[0]->Name, "Kite");
    EXPECT_EQ(back.InitialOwn[0]->Cohesion, 50);
    ASSERT_EQ(back.InitialOpp.size(), 1u);
    EXPECT_EQ(back.InitialOpp[0]->ModelUID, Hawk);
    EXPECT_TRUE(back.FinalOwn.empty() && back.FinalOpp.empty());
    EXPECT_EQ(back.NonAbortOwn.size(), 1u);
}

TEST_F(AirCombatTest, TheReaderSkipsNullCombatLinesAndStopsAtAnUnclosedRecord) {
    TComplexReport report;
    report.SectionTexts[15] = "#CBT#3|a|b#CBT#4|NULL here#CBT#5|plain#CBT#";
    report.SectionTexts[2] = "#SU#8|Kite|0|9|9|0|0|PH1|PH2#SU#8|Lost|0|9|9|0|0|PH1|PH2";
    // One number, two texts and then seven values: 2 to 8 fill Values[0] to Values[6], so the last
    // check reads 8.
    report.SectionTexts[0] = "#LDR#1|Ney|Michel|2|3|4|5|6|7|8#LDR#";
    std::string text;
    report.ToText(text);
    TComplexReport back;
    back.FromText(text);
    ASSERT_EQ(back.CombatLines.GetCount(), 2);
    EXPECT_EQ(back.CombatLines.Keys.GetValue(0), 3);
    EXPECT_EQ(back.CombatLines.Texts.Get(0), "a|b");
    EXPECT_EQ(back.CombatLines.Keys.GetValue(1), 5);
    ASSERT_EQ(back.InitialOwn.size(), 1u); // the unclosed record is not read
    EXPECT_EQ(back.InitialOwn[0]->Name, "Kite");
    ASSERT_EQ(back.OwnLeaders.size(), 1u);
    EXPECT_EQ(back.OwnLeaders[0]->Text2, "Michel");
    EXPECT_EQ(back.OwnLeaders[0]->Values[6], 8);

    // A name holding the delimiters loses them.
    TSubUnit* plane = Planes(Wing(Human, 7, {{Kite, 1}}))[0];
    // The last part is nested: taking "#CBT#" out of "#CB#CBT#T#" joins the rest into a new
    // "#CBT#". Removal must go on until none is left, or the name would break the record apart
    // when it is read. Only the blank between the delimiters remains, hence "RedBaron " with a
    // blank at its end.
    plane->Name = "Red|Baron#SU##CoRe# #CB#CBT#T#";
    std::string record;
    TCRSUInfo::SubUnitToText(*plane, record);
    EXPECT_EQ(record, "8|RedBaron |0|60|50|0|0|PH1|PH2");
}

} // namespace
