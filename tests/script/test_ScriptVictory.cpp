// Victory, objective and rule actions on the selected faction and the
// world root, the end-game texts through a save and the victory phase, and
// the occurrence actions on named events.
#include "script/ScriptRunTest.h"

#include "affairs/UGameEvent.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Adds no state of its own; helpers such as Act, Run and Reported and the faction Borea come in
// through the base fixture.
class ScriptVictoryTest : public ScriptRunTest {};

} // namespace

TEST_F(ScriptVictoryTest, FactionValuesAreStoredAsReadAndErrorsChangeNothing) {
    OpenActions();
    // Act gives the number of errors the line caused. No faction is selected yet, so the action is
    // refused.
    EXPECT_EQ(Act("SetWinLevel = 4"), 1);
    EXPECT_TRUE(Reported("=> SetWinLevel: No faction selected"));
    // Two errors add up here: no faction is selected, and there are four fields where five are
    // needed.
    EXPECT_EQ(Act("WinParams = a|b|c|d"), 2);
    EXPECT_TRUE(Borea->WinParams.empty());
    Engine->SelectedFaction = Borea;
    Borea->SetVP(12);
    struct Case { const char* Line; int32_t Errors; const int32_t* Field; int32_t Expected; };
    // The rows run in order on one faction, so the later ones build on the earlier. Row two fails
    // on its extra parameter and must leave the 4 of row one. The last row starts from NotPlayable
    // at 1: "x" is no error but reads as 0, so the flag is cleared.
    const Case cases[] = {
        {"SetWinLevel = 4", 0, &Borea->VictoryThreshold, 4},
        {"SetWinLevel = 4;5", 1, &Borea->VictoryThreshold, 4},
        {"RulSuddenDeath = 2", 0, &Borea->SuddenDeath, 2},
        {"RulPettyWar = 1", 0, &Borea->PettyWar, 1},
        {"SetFacUnselect = 1", 0, &Borea->NotPlayable, 1},
        {"SetFacUnselect = x", 0, &Borea->NotPlayable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(*c.Field, c.Expected);
    }
    EXPECT_TRUE(Reported("SetWinLevel: " + Borea->GetName() + " Level set to: 4"));
    // The amount is added to the points held, 12 - 30 = -18, and the result is not stopped at
    // zero.
    EXPECT_EQ(Act("ChgVPCount = -30"), 0);
    EXPECT_EQ(Borea->GetVP(), -18);
    EXPECT_TRUE(Reported("ChangeVPCount: " + Borea->GetName() + " new value:  -18"));
    // Passive: the AI level only in a game under way.
    Borea->AILevel = 0;
    Game->GameMode = 0;
    EXPECT_EQ(Act("SetFacPassive = 0"), 0);
    EXPECT_EQ(Borea->AILevel, 0);
    Game->GameMode = 2;
    EXPECT_EQ(Act("SetFacPassive = 0"), 0);
    // Compared with the setting itself instead of a number, so the check follows whatever level is
    // in force.
    EXPECT_EQ(Borea->AILevel, USettings::DiffLevel);
    EXPECT_EQ(Act("SetFacPassive = 1"), 0);
    EXPECT_EQ(Borea->Passive, 1);
    // The world root's flags need no faction; only "1" sets them.
    EXPECT_EQ(Act("IsTutorial = 1"), 0);
    EXPECT_TRUE(Game->TutorialScenario);
    // The parameter is compared as text: "01" is not "1", so it clears the flag set just before,
    // without an error.
    EXPECT_EQ(Act("IsTutorial = 01"), 0);
    EXPECT_FALSE(Game->TutorialScenario);
    EXPECT_TRUE(Reported("SetIsTutorial: Set to: False"));
    EXPECT_EQ(Act("IsTutorial"), 1);
    EXPECT_TRUE(Reported("=> SetIsTutorial: Need one param"));
    EXPECT_EQ(Act("LoyaltyRule = 1"), 0);
    EXPECT_TRUE(Game->LoyaltyRule);
}

TEST_F(ScriptVictoryTest, ObjectivesAreReplacedByPairsAndChangedOneByOne) {
    OpenActions();
    Engine->SelectedFaction = Borea;
    // The pairs are 7|3, 9|0 and 7|5. Region 9 is not kept because its value is 0, and the second
    // pair for region 7 replaces the first, which leaves one objective worth 5.
    EXPECT_EQ(Act("Objectives = 7|3|9|0|7|5"), 0);
    EXPECT_EQ(Borea->CountObjectiveRgns(), 1);
    EXPECT_EQ(Borea->GetObjectiveRgn(0), 7);
    EXPECT_EQ(Borea->GetObjectiveRgnValue(0), 5);
    EXPECT_TRUE(Reported("SetObjectives: " + Borea->GetName() + " 1 Objectives defined"));
    // Three fields do not form pairs. The line is refused before the list is touched, so region 7
    // still has its 5 below.
    EXPECT_EQ(Act("SetObjectives = 7|3|9"), 1);
    EXPECT_TRUE(Reported("=> SetObjectives, Specify a list of paired values: region UID (or alias) | objective value"));
    EXPECT_EQ(Borea->GetObjectiveRgnValue(0), 5);
    EXPECT_EQ(Act("ChgObjective = 12;4"), 0);
    EXPECT_EQ(Borea->CountObjectiveRgns(), 2);
    // The number is the new value, not a difference: 5 - 1 would keep region 7, but -1 removes it.
    // Region 12 then moves up to index 0.
    EXPECT_EQ(Act("ChgObjective = 7;-1"), 0);
    EXPECT_EQ(Borea->CountObjectiveRgns(), 1);
    EXPECT_EQ(Borea->GetObjectiveRgn(0), 12);
    EXPECT_EQ(Act("ChgObjective = 7"), 1);
    // Without a parameter the list is emptied, and that is no error, unlike the missing value for
    // ChgObjective just above.
    EXPECT_EQ(Act("Objectives"), 0);
    EXPECT_EQ(Borea->CountObjectiveRgns(), 0);
}

TEST_F(ScriptVictoryTest, EndGameTextsAppendFiveFieldsSurviveASaveAndArePosted) {
    OpenActions();
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Act("WinParams = Victory|1|You won|win.jpg|4"), 0);
    // Each field is stored with a bar after it, the last one too, so that a further line can be
    // appended directly.
    EXPECT_EQ(Borea->WinParams, "Victory|1|You won|win.jpg|4|");
    EXPECT_TRUE(Reported("SetWinParams: " + Borea->GetName() + " WinParams set to: Victory|1|You won|win.jpg|4|"));
    EXPECT_EQ(Act("WinParamsVP = VP|1|On points|vp.jpg|-1"), 0);
    // The spelling LooseParams fills the field LoseParams, as the check after reading back shows.
    EXPECT_EQ(Act("LooseParams = Defeat|1|Lost|lost.jpg|-1"), 0);
    EXPECT_EQ(Act("LooseParamsVP = DefeatVP|1|Lost on points|lost.jpg|-1"), 0);
    EXPECT_EQ(Act("LoseParamsVP = a|b"), 1);
    EXPECT_TRUE(Reported("=> LoseParamsVP: Need 5 parameters, Syntax is: LoseParamsVP Title|DisplayTypeUID|Text|"
                         "Bitmap|Sound"));
    EXPECT_EQ(Borea->LoseParamsVP, "DefeatVP|1|Lost on points|lost.jpg|-1|");
    // Saved with the faction's block and read back.
    std::vector<std::string> lines;
    ASSERT_TRUE(Borea->Serialize(&lines));
    // Emptied so that the texts compared below can only come from the saved lines.
    Borea->WinParams = Borea->WinParamsVP = Borea->LoseParams = Borea->LoseParamsVP = "";
    Borea->PettyWar = 0;
    ASSERT_TRUE(Borea->UnSerialize(lines));
    EXPECT_EQ(Borea->WinParams, "Victory|1|You won|win.jpg|4|");
    EXPECT_EQ(Borea->WinParamsVP, "VP|1|On points|vp.jpg|-1|");
    EXPECT_EQ(Borea->LoseParams, "Defeat|1|Lost|lost.jpg|-1|");
    EXPECT_EQ(Borea->LoseParamsVP, "DefeatVP|1|Lost on points|lost.jpg|-1|");
    // The victory message is posted from one line; a second line makes ten
    // fields and nothing is posted.
    const int32_t before = Borea->GetGameEvents().Count();
    Borea->GetGameEvents().MakeVictoryEvent(Borea->WinParams);
    ASSERT_EQ(Borea->GetGameEvents().Count(), before + 1);
    EXPECT_EQ(Borea->GetGameEvents().Get(0)->Title, "Victory");
    EXPECT_EQ(Act("WinParams = Victory|1|You won|win.jpg|4"), 0);
    Borea->GetGameEvents().MakeVictoryEvent(Borea->WinParams);
    EXPECT_EQ(Borea->GetGameEvents().Count(), before + 1);
}

TEST_F(ScriptVictoryTest, PettyWarIsIntegerLineNineteenOfTheFactionBlock) {
    Borea->PettyWar = 1;
    std::vector<std::string> lines;
    ASSERT_TRUE(Borea->Serialize(&lines));
    // Reset between writing and reading, so the 1 expected afterwards must come from the lines.
    Borea->PettyWar = 0;
    ASSERT_TRUE(Borea->UnSerialize(lines));
    EXPECT_EQ(Borea->PettyWar, 1);
}

TEST_F(ScriptVictoryTest, OccurrenceActionsChangeANamedEventsCountOrLimit) {
    const std::vector<std::string> fair = {StartLine("Harvest Fair", 1), "Actions", "EndEvent"};
    EXPECT_EQ(Run(fair), 0);
    ASSERT_NE(State("Harvest Fair"), nullptr);
    // The event has a limit of 1, so a single run uses it up.
    EXPECT_TRUE(State("Harvest Fair")->IsSpent());
    OpenActions();
    // Only the current count goes back to 0 while the limit stays 1, so the event may occur once
    // more.
    EXPECT_EQ(Act("SetEvtOccurs = Harvest Fair;CuOccurs;0"), 0);
    EXPECT_TRUE(Reported("Set Event Occurs command: Harvest Fair Max Occurences: 1 Current Occurences: 0"));
    // Closes the event that OpenActions began, before the next script runs.
    ASSERT_EQ(Act("EndEvent"), 0);
    EXPECT_EQ(Run(fair), 0);
    EXPECT_EQ(State("Harvest Fair")->Occurences, 1);
    OpenActions();
    struct Case { const char* Line; int32_t Max, Current; };
    // The start is limit 1 and count 1. Row one adds 2 to the limit, giving 3. In row two the
    // blank before CuOccurs keeps the word from matching, so the 1 goes to the limit, giving 4.
    // Row three matches in any case and adds 2 to the count, giving 3. Row four shows that an
    // unknown word also means the limit, which Set replaces with -5. The event name is matched
    // without regard to case.
    for (const Case& c : {Case{"ChgEvtOccurs = Harvest Fair;MaxOccurs;2", 3, 1},
                          Case{"ChgEvtOccurs = harvest fair; CuOccurs;1", 4, 1},
                          Case{"ChgEvtOccurs = Harvest Fair;cuoccurs;2", 4, 3},
                          Case{"SetEvtOccurs = Harvest Fair;anything;-5", -5, 3}}) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), 0);
        EXPECT_EQ(State("Harvest Fair")->MaxOccurs, c.Max);
        EXPECT_EQ(State("Harvest Fair")->Occurences, c.Current);
    }
    const int32_t states = Game->EventStates()->Count();
    // A name without a state gives a warning, not an error, and no state is created for it.
    EXPECT_EQ(Act("SetEvtOccurs = Invasion;CuOccurs;0"), 0);
    EXPECT_TRUE(Reported("[Warning] Event Invasion not yet referenced"));
    EXPECT_EQ(Game->EventStates()->Count(), states);
    EXPECT_EQ(Act("SetEvtOccurs = Harvest Fair;CuOccurs"), 1);
    EXPECT_TRUE(Reported("=> Set Event Occurs command, erroneous number of params 2 you need 3: SetEvtOccurs "
                         "<Name>;MaxOccurs/CuOccurs;<SetAmount>"));
    EXPECT_EQ(Act("ChgEvtOccurs = a;b;c;d"), 1);
}
