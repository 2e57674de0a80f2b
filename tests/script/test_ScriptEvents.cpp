// Event blocks: occurrences counted in the world root's event states, the
// gates of the dispatcher, bad block lines, forced events, the event
// message, and the parameter helpers.
#include "script/ScriptRunTest.h"

#include "affairs/UGameEvent.h"
#include "factions/UFaction.h"

#include <gtest/gtest.h>

namespace {

// Drives the engine in two ways: Run plays a whole script, ExecuteCommand sends one keyword and
// leaves the state open to inspection. StartEvent opens an event, Conditions and a failed test set
// its block state, Actions is entered only if that state allows it, and EndEvent closes it.
// Occurrences are kept in the game's event states, so they carry over from one Run to the next,
// and several tests rely on earlier runs having counted.
class ScriptEventsTest : public ScriptRunTest {};

} // namespace

TEST_F(ScriptEventsTest, AnEventRunsAsOftenAsItsOccursAllowsThenSleeps) {
    const std::vector<std::string> script = {StartLine("Harvest Fair", 2), "Conditions", "Actions", "EndEvent"};
    for (int32_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(Run(script), 0);
        const std::vector<std::string> body = Body();
        // The second line differs between the runs, as the event is new in the first and known in
        // the second, so it is left out of the checks below.
        ASSERT_EQ(body.size(), 5u);
        EXPECT_EQ(body[0], "Line 0:  Started processing event: Harvest Fair");
        EXPECT_EQ(body[2], "Line 2:  Entering triggered actions for event Harvest Fair");
        EXPECT_EQ(body[3], "Line 3:  Finished processing event: Harvest Fair");
        EXPECT_EQ(body[4], "Line 3:  ------------------------------");
    }
    // The third run is over the limit of 2. That is not an error: the body is skipped and EndEvent
    // still closes the event.
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          "Line 0:  Started processing event: Harvest Fair",
                          "Line 0:  Event already referenced, current occurences 2 Max allowed: 2   >>Sleeping<<",
                          "Line 1:  Too many occurences for event Harvest Fair further processing aborted.",
                          "Line 3:  Finished processing event: Harvest Fair", "Line 3:  ------------------------------"}));
    std::vector<std::string> saved;
    // The lookup ignores case and the trailing space, while the saved name keeps the spelling of
    // the script.
    ASSERT_TRUE(State("harvest fair ")->Serialize(&saved));
    EXPECT_EQ(saved, (std::vector<std::string>{"{EventState}", "Name=Harvest Fair", "Occurences=2", "MaxOccurs=2",
                                               "{/EventState}"}));
    // A first run reports the base number; an existing state keeps its limit.
    EXPECT_EQ(Run({StartLine("Fresh", 3), "EndEvent", StartLine("Harvest Fair", 9), "Actions", "EndEvent"}), 0);
    EXPECT_EQ(Body()[1], "Line 0:  This event is not yet referenced, base number of allowed occurences 3");
    EXPECT_EQ(State("Harvest Fair")->MaxOccurs, 2);
    // An event with neither block checks its occurrences at EndEvent.
    EXPECT_EQ(State("Fresh")->Occurences, 1);
    // The count under the limit 999 stops there.
    TEventState* open = Game->EventStates()->Ensure("Open", 999);
    open->Occurences = 998;
    EXPECT_EQ(Run({StartLine("Open", 1), "Actions", "EndEvent"}), 0);
    EXPECT_EQ(open->Occurences, 999);
    EXPECT_EQ(Run({StartLine("Open", 1), "Actions", "EndEvent"}), 0);
    EXPECT_EQ(open->Occurences, 999);
}

TEST_F(ScriptEventsTest, GatesLetKeywordsActOnlyInTheirStateOfTheEvent) {
    // Outside an event only the always-gate acts.
    EXPECT_EQ(Engine->ExecuteCommand("Actions", ""), 0);
    EXPECT_EQ(Engine->ExecuteCommand("conditions", ""), 0);
    Engine->SelectedUnit = reinterpret_cast<TUnit*>(Engine); // any non-null mark
    EXPECT_EQ(Engine->ExecuteCommand("ResetSelUnit", ""), 0);
    EXPECT_NE(Engine->SelectedUnit, nullptr);
    EXPECT_TRUE(Engine->Report.empty());
    // In an event whose condition failed, Actions stays closed and the
    // always-gate keywords run.
    EXPECT_EQ(Engine->ExecuteCommand("StartEvent", "Fair|3|0|NULL|NULL|NULL|NULL"), 0);
    EXPECT_EQ(Engine->ExecuteCommand("RESETSELUNIT", ""), 0);
    EXPECT_EQ(Engine->SelectedUnit, nullptr);
    // Opening the block already sets the state to met. A failing condition has to take it back, so
    // an empty block lets the actions run.
    EXPECT_EQ(Engine->ExecuteCommand("Conditions", ""), 0);
    EXPECT_EQ(Engine->EventBlockState, bsConditionsMet);
    Engine->EventBlockState = bsSkip; // a condition failed
    Engine->Report.clear();
    // The closed gate also returns 0, so only InActions tells that the block was not entered.
    EXPECT_EQ(Engine->ExecuteCommand("Actions", ""), 0);
    EXPECT_FALSE(Engine->InActions);
    // The second event is refused and Fair stays open, as an event cannot be nested in another.
    EXPECT_EQ(Engine->ExecuteCommand("StartEvent", "Other|3|0|NULL|NULL|NULL|NULL"), 1);
    EXPECT_EQ(Engine->Report, std::vector<std::string>{"Line 0:  => Start event command, there is already an event "
                                                       "being parsed: Fair continuing on it."});
    EXPECT_EQ(Engine->ExecuteCommand("EndEvent", ""), 0);
    // Actions never opened, so the run does not use up one of the three occurrences.
    EXPECT_EQ(State("Fair")->Occurences, 0);
    EXPECT_TRUE(Engine->CurrentEvent.empty());
    // A selection acts in both blocks, under its synonym too, never before them.
    EXPECT_EQ(Run({StartLine("Pick", 5), "SelectRegInArea = 1", "Conditions", "SelRegFromArea = 1", "Actions",
                   "selectreginarea = 1", "EndEvent"}),
              2);
    std::vector<std::string> errors;
    for (const std::string& line : Body())
        if (line.find("=>") != std::string::npos) errors.push_back(line);
    EXPECT_EQ(errors, (std::vector<std::string>{"Line 3:  => SelectRegInArea, at least one faction must be selected",
                                                "Line 5:  => SelectRegInArea, at least one faction must be selected"}));
}

TEST_F(ScriptEventsTest, BadBlockLinesReportTheirErrors) {
    EXPECT_EQ(Run({"StartEvent = Six|1|0|NULL|NULL|NULL", "Conditions", "EndEvent", StartLine("Seven", 1), "Actions",
                   "Conditions", "EndEvent = Seven"}),
              3);
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          "Line 0:  => Start event command, erroneous number of params, found: 6 need: 7. Format is "
                          "StartEvent GUIDTitle|Occurs|DisplayType|FlavorText|ImageID|RegionFocus|SoundID. Use NULL "
                          "for FlavorText, ImageID, RegionFocus, SoundID as null values",
                          "Line 2:  => End event command, no event was being parsed.",
                          "Line 3:  Started processing event: Seven",
                          "Line 3:  This event is not yet referenced, base number of allowed occurences 1",
                          "Line 4:  Entering triggered actions for event Seven",
                          "Line 5:  => Conditions command, the Actions block is already being parsed.",
                          "Line 6:  => Notice: End event command, you don't need to name the ended event.",
                          "Line 6:  Finished processing event: Seven", "Line 6:  ------------------------------"}));
    EXPECT_EQ(Engine->Report.front(), "Error(s) found: 3");
    // The misplaced Conditions line does not undo the occurrence counted for Seven.
    EXPECT_EQ(State("Seven")->Occurences, 1);
}

TEST_F(ScriptEventsTest, AForcedEventTurnsAFailedConditionBackButNeverOneWithoutOccurrences) {
    // The forced name is in capitals and still matches the event, so the comparison ignores case.
    UScriptEngine::ForcedEvents = {"BORDER SKIRMISH"};
    ASSERT_EQ(Engine->ExecuteCommand("StartEvent", "Border Skirmish|1|0|NULL|NULL|NULL|NULL"), 0);
    ASSERT_EQ(Engine->ExecuteCommand("Conditions", ""), 0);
    Engine->Report.clear();
    Engine->EventBlockState = bsSkip; // the first condition failed
    // Called directly, because the failure was set by hand and not by a condition keyword.
    Engine->ApplyForcedEvent();
    EXPECT_EQ(Engine->EventBlockState, bsConditionsMet);
    EXPECT_EQ(Engine->Report, std::vector<std::string>{"Line 0:  Switched Forced Event To True: Border Skirmish"});
    EXPECT_EQ(Engine->ExecuteCommand("Actions", ""), 0);
    EXPECT_TRUE(Engine->InActions);
    // Its single allowed occurrence is now used, and the next run depends on that.
    EXPECT_EQ(Engine->ExecuteCommand("EndEvent", ""), 0);
    // Spent: the conditions skip it and the dispatcher forces nothing.
    EXPECT_EQ(Run({StartLine("Border Skirmish", 1), "Conditions", "MinDate = 1850/01/01", "Actions", "EndEvent"}), 0);
    for (const std::string& line : Engine->Report) EXPECT_EQ(line.find("Switched"), std::string::npos) << line;
    EXPECT_EQ(State("Border Skirmish")->Occurences, 1);
}

TEST_F(ScriptEventsTest, TheEventMessageIsPostedAtActionsWhenItHasAFocusRegion) {
    // The message goes to the selected faction, so the number of Borea's events shows whether it
    // was posted.
    Engine->SelectedFaction = Borea;
    const int32_t before = Borea->GetGameEvents().Count();
    // The fields after the name are one occurrence, display type 2, no text, image "pic", focus
    // region 2 and no sound.
    ASSERT_EQ(Run({"StartEvent = Flood|1|2|NULL|pic|2|NULL", "Actions", "EndEvent"}), 0);
    EXPECT_EQ(Engine->EventMessage.MsgDisplayType, 1); // type 2 without a text
    EXPECT_EQ(Engine->EventMessage.MsgImage, "pic");
    EXPECT_EQ(Engine->EventMessage.MsgRegionFocus, 2);
    // A NULL sound is stored as -1.
    EXPECT_EQ(Engine->EventMessage.MsgSound, -1);
    EXPECT_FALSE(Engine->MsgBroadcast);
    EXPECT_EQ(Borea->GetGameEvents().Count(), before + 1);
    // The focus region also becomes the region selection, so the actions that follow can use it.
    EXPECT_EQ(Engine->SelectedRegions.ToFieldText(), "2|");
    // Without a focus region nothing is posted; without a faction it is for all.
    Engine->SelectedFaction = nullptr;
    // This event has a text but no focus region. Borea's count stays the same although the message
    // is marked for all.
    ASSERT_EQ(Run({"StartEvent = Drought|1|1|Dry|NULL|NULL|NULL", "Actions", "EndEvent"}), 0);
    EXPECT_TRUE(Engine->MsgBroadcast);
    EXPECT_EQ(Engine->EventMessage.MsgFlavorText, "Dry");
    EXPECT_EQ(Borea->GetGameEvents().Count(), before + 1);
}

TEST_F(ScriptEventsTest, ParameterHelpersSplitOptionsFindFactionsAndReadKinds) {
    // The first word is the option's main value and is not kept among the option words, so a
    // single word leaves them all empty.
    Engine->SplitOptionWords("Best");
    for (const std::string& word : Engine->OptionWords) EXPECT_EQ(word, "");
    Engine->SplitOptionWords("Best  3 x");
    // Words are split at each single space. The double space makes an empty word at index 1, which
    // moves the 3 to index 2.
    EXPECT_EQ(Engine->OptionWords[2], "3");
    EXPECT_EQ(Engine->OptionWords[3], "x");
    EXPECT_EQ(Engine->OptionWords[4], "");
    // Spaces around the tag and its case do not matter.
    EXPECT_EQ(Engine->FindFactionByTag(" bbb "), Borea);
    EXPECT_EQ(Engine->FindFactionByTag(""), nullptr);
    const struct {
        const char* Text;
        // Names are accepted in either case, and so is a number in range. An unknown name gives
        // -1, but an unknown number is passed out as it is: "5" yields 5 together with an error. A
        // caller must therefore look at the error count and not at the kind.
        int32_t Domain, Errors;
    } kinds[] = {{"nav", 2, 0}, {"LAND", 0, 0}, {"1", 1, 0}, {"Air", -1, 1}, {"5", 5, 1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Text);
        // 99 is not expected in any row, so a call that left the variable alone would be noticed.
        int32_t domain = 99;
        EXPECT_EQ(Engine->ParseKind(k.Text, domain), k.Errors);
        EXPECT_EQ(domain, k.Domain);
    }
    EXPECT_EQ(Engine->Report.back(), "Line 0:  => SetKind command, failed to recognize this kind:  5");
    Engine->ObjectName = "Guard";
    Engine->PendingObjectNames = {{"a", 1}};
    Engine->ObjectCommit = 2;
    // Clears what belongs to the object being built, its name and the pending names, and leaves
    // ObjectCommit as it was. The name goes back to the marker "_genName", not to an empty text.
    Engine->ResetBuilder();
    EXPECT_EQ(Engine->ObjectName, "_genName");
    EXPECT_TRUE(Engine->PendingObjectNames.empty());
    EXPECT_EQ(Engine->ObjectCommit, 2);
}
