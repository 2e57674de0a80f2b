// The scenario description actions: the one-text keywords of the world
// root, the two sides that grow line by line, and the faction's text of
// victory conditions, through the game file header and a save and load.
#include "script/ScriptRunTest.h"

#include "factions/UFaction.h"
#include "script/ScriptLines.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

namespace {

// Opens an event and its Actions block, then feeds single script lines through Act and compares
// the error count, the last report line and the stored text. All lines of a test act on one game,
// so what a line stores is still there for the next. The second test goes on to write the game
// out, reads the header on its own and finally loads the same lines back into the game.
class ScriptDescriptionTest : public ScriptRunTest {
protected:
    // Hides the Last of the base fixture and adds a distance from the end: 1 is the newest line
    // and 2 the one before it, needed where one command reports two errors.
    std::string Last(std::ptrdiff_t back = 1) const { return ScriptLineRun::Reported(*Engine, back); }
    static std::string Values(const TLogValues& values) { return ScriptLineRun::Values(values); }
    void SetUp() override {
        ScriptRunTest::SetUp();
        // Description keywords are actions, so an event must be open and in its Actions block
        // before a test sends one. A failure here stops the test before its body runs.
        ASSERT_EQ(Act(StartLine("Setup", 5)), 0);
        ASSERT_EQ(Act("Actions"), 0);
        Avalon = Game->GetFactionByTag("AAA");
        ASSERT_NE(Avalon, nullptr);
    }
    TFaction* Avalon = nullptr;
};

} // namespace

TEST_F(ScriptDescriptionTest, OneTextKeywordsStoreOneValueAndRefuseAnyOther) {
    // A text is already present, so the first refused line can show that it leaves the old value
    // untouched.
    Game->ScenarioText = "Before";
    struct Case {
        const char* Line;
        int32_t Errors;
        TLogValues Report;
        // A pointer to member lets each row name the game field it is about, so one loop can check
        // them all.
        std::string TGameSim::*Field;
        const char* Stored;
    };
    // The rows depend on their order: the bare ScenBackGround2 is refused and must leave "Ten
    // years on" from the row before it. Both ";" and "|" split a line into values, so a text
    // containing either counts as two values and is refused.
    const Case cases[] = {
        {"ScenText = A long war; with many fronts", 1, {"=> SetScenText: You need to give the scenario description"},
         &TGameSim::ScenarioText, "Before"},
        {"ScenText = Twelve campaigns", 0, {"SetScenText:", "Set to:", "Twelve campaigns"}, &TGameSim::ScenarioText,
         "Twelve campaigns"},
        {"ScenDuration", 1, {"=> ScenDuration: You need to give the scenario textual duration "},
         &TGameSim::ScenDuration, ""},
        {"ScenDuration = Twelve turns", 0, {"ScenDuration:", "Set to:", "Twelve turns"}, &TGameSim::ScenDuration,
         "Twelve turns"},
        {"ScenFavored", 1, {"=> ScenFavored: You need to give the scenario favored side & hints "},
         &TGameSim::ScenarioFavored, ""},
        {"ScenFavored = AAA", 0, {"ScenFavored:", "Set to:", "AAA"}, &TGameSim::ScenarioFavored, "AAA"},
        {"ScenBackGround1 = The crown|the league", 1,
         {"=> ScenBGround1: You need to give the scenario background (part 1)"}, &TGameSim::ScenarioBackground1, ""},
        {"ScenBackGround1 = The crown and the league", 0, {"ScenBGround1:", "Set to:", "The crown and the league"},
         &TGameSim::ScenarioBackground1, "The crown and the league"},
        {"ScenBackGround2 = Ten years on", 0, {"ScenBGround2:", "Set to:", "Ten years on"},
         &TGameSim::ScenarioBackground2, "Ten years on"},
        {"ScenBackGround2", 1, {"=> ScenBGround2: You need to give the scenario background (part 2)"},
         &TGameSim::ScenarioBackground2, "Ten years on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Act(c.Line), c.Errors);
        EXPECT_EQ(Last(), Values(c.Report));
        EXPECT_EQ(Game.get()->*c.Field, c.Stored);
    }
    // Without a faction and with two values: both errors.
    Engine->SelectedFaction = nullptr;
    // The two checks do not stop each other. The missing faction is reported first, the wrong
    // number of values second.
    EXPECT_EQ(Act("ScenVictoryCond = Hold;Take"), 2);
    EXPECT_EQ(Last(2),
              Values({"=> ScenVicCondition: No faction selected"}));
    EXPECT_EQ(Last(), Values({"=> ScenVicCondition: Need to give the text describing the victory conditions."}));
}

TEST_F(ScriptDescriptionTest, SidesGrowAndTheHeaderNamesTheFirstFactionsVictoryText) {
    // The keywords append, so tags already present would show up in front of the expected text.
    Game->Side1Tags.clear();
    Game->Side2Tags.clear();
    EXPECT_EQ(Act("Side1 = AAA;BBB"), 0);
    EXPECT_EQ(Act("Side1 = CCC"), 0);
    // Each tag is stored with a "|" behind it, the last one too, so a later line can append
    // without adding a separator.
    EXPECT_EQ(Game->Side1Tags, "AAA|BBB|CCC|");
    EXPECT_EQ(Last(), Values({"SetSide1:", "Set to:", "AAA|BBB|CCC|"}));
    EXPECT_EQ(Act("Side2"), 1);
    EXPECT_EQ(Last(), Values({"=> SetSide2: You need to give the list of factions tag for side2"}));
    EXPECT_EQ(Game->Side2Tags, "");
    // A tag is stored without checking that a faction bears it.
    EXPECT_EQ(Act("Side2 = XYZ"), 0);
    EXPECT_EQ(Game->Side2Tags, "XYZ|");

    // The victory text is stored in the selected faction, not in the game, so the selection must
    // come first.
    EXPECT_EQ(Act("SelectFaction = AAA"), 0);
    EXPECT_EQ(Act("ScenVictoryCond = Hold the western ports"), 0);
    EXPECT_EQ(Avalon->Description, "Hold the western ports");
    EXPECT_EQ(Last(), Values({"ScenVicCondition:", Avalon->GetName(), "Textual Victory Conditions set to:",
                              "Hold the western ports"}));
    EXPECT_EQ(Act("ScenText = Twelve campaigns"), 0);
    EXPECT_EQ(Act("ScenFavored = AAA"), 0);
    EXPECT_EQ(Act("ScenBackGround1 = The crown"), 0);
    EXPECT_EQ(Act("ScenBackGround2 = The league"), 0);
    EXPECT_EQ(Act("ScenDuration = Twelve turns"), 0);

    // The header: side 1 opens with AAA, whose text it names; no faction
    // is tagged XYZ.
    std::vector<std::string> lines;
    ASSERT_TRUE(Game->Serialize(&lines, nullptr));
    // The range below ends at index 14, so fewer than fifteen lines would be read out of bounds.
    ASSERT_GT(lines.size(), 14u);
    // The last two entries belong to the sides: the victory text of side 1's first tag, and "--"
    // for side 2, where XYZ matches no faction.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 15),
              (std::vector<std::string>{"Twelve campaigns", "AAA|BBB|CCC|", "XYZ|", "0", "AAA", "The crown",
                                        "The league", "Hold the western ports", "--"}));
    TScenInfos infos;
    TGameSim::ParseScenInfos(lines, infos);
    // The side's name is taken from the header alone, so a scenario can be listed without loading
    // the game.
    EXPECT_EQ(infos.Side1Name, "Hold the western ports");

    // A load keeps every text the header carries; the duration is not one.
    ASSERT_TRUE(Game->UnSerialize(&lines));
    EXPECT_EQ(Game->ScenarioText, "Twelve campaigns");
    EXPECT_EQ(Game->Side1Tags, "AAA|BBB|CCC|");
    EXPECT_EQ(Game->Side2Tags, "XYZ|");
    EXPECT_EQ(Game->ScenarioFavored, "AAA");
    EXPECT_EQ(Game->ScenarioBackground1, "The crown");
    EXPECT_EQ(Game->ScenarioBackground2, "The league");
    EXPECT_EQ(Game->ScenDuration, "");
    // The faction is looked up again by its tag, because the load may have replaced the object
    // Avalon points to.
    ASSERT_NE(Game->GetFactionByTag("AAA"), nullptr);
    EXPECT_EQ(Game->GetFactionByTag("AAA")->Description, "Hold the western ports");
}
