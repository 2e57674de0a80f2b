// Message keywords: the event's message posted once by GenMsg with the
// selected region, broadcasts, the MsgNeedRegion flag, GenTextMsg with its
// placeholder, multiple-choice events and pop-up texts with their errors.
#include "script/ScriptRunTest.h"

#include "affairs/UGameEvent.h"
#include "factions/UFaction.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

namespace {

// Whole scripts go through Run, while some keywords are called directly on the engine with their
// values already split, which leaves out StartEvent and what it sets up. The outcome is read from
// the factions' lists of game events, by their number and by the fields of the newest entry, and
// from the report. The engine keeps its selections and message flags between runs, so the tests
// set or reset them as they go.
class ScriptMessagesTest : public ScriptRunTest {
protected:
    TFaction* Avalon() const { return Game->Factions()->Get(1); }
    int32_t Count(TFaction* f) const { return f->GetGameEvents().Count(); }
    // Reads the end of the list, where GenMsg and GenTextMsg leave their messages. The list must
    // not be empty, as the index would be -1. It doesn't suit the choice and pop-up keywords,
    // which insert at the top.
    const TGameEvent* Last(TFaction* f) const { return f->GetGameEvents().Get(Count(f) - 1); }
    // A StartEvent of that display type and flavour text, focus NULL.
    static std::string MsgStart(int32_t type, const char* flavour) {
        // The first field becomes the message title and the last one its SoundIndex, so the 3 here
        // is the 3 the first test expects.
        return "StartEvent = Flood|5|" + std::to_string(type) + "|" + flavour + "|flood.jpg|NULL|3";
    }
};

} // namespace

TEST_F(ScriptMessagesTest, GenMsgPostsTheEventMessageOnceWithTheSelectedRegion) {
    Engine->SelectedFaction = Borea;
    const int32_t before = Count(Borea);
    // GenMsg stands twice in the event but may post only once, hence a count of before + 1.
    EXPECT_EQ(Run({MsgStart(1, "The river rises"), "Actions", "GenMsg", "GenMsg", "EndEvent"}), 0);
    ASSERT_EQ(Count(Borea), before + 1);
    EXPECT_EQ(Last(Borea)->Title, "Flood");
    EXPECT_EQ(Last(Borea)->Body, "The river rises");
    // No region is in focus here, which the message records as -1 and the report as "no focus
    // region".
    EXPECT_EQ(Last(Borea)->RegionUID, -1);
    EXPECT_EQ(Last(Borea)->SoundIndex, 3);
    EXPECT_EQ(Last(Borea)->DisplayKind, 1);
    EXPECT_TRUE(Reported("Flavor Message Generated: Flood no focus region"));
    // Display type 2 without a flavour text posts type 1; nothing for type 0.
    EXPECT_EQ(Run({MsgStart(2, "NULL"), "Actions", "GenMsg", "EndEvent"}), 0);
    EXPECT_EQ(Last(Borea)->DisplayKind, 1);
    // The baseline is taken after the type 2 message, so the two silent cases below are compared
    // with the right count.
    const int32_t posted = Count(Borea);
    EXPECT_EQ(Run({MsgStart(0, "x"), "Actions", "GenMsg", "EndEvent"}), 0);
    EXPECT_EQ(Count(Borea), posted);
    // MsgNeedRegion acts on every line and stops a message without region.
    EXPECT_EQ(Run({"MsgNeedRegion = 1", MsgStart(1, "x"), "Actions", "GenMsg", "EndEvent"}), 0);
    EXPECT_TRUE(Reported("[WARNING] Message generation ignored, no focus region and flag MsgNeedRegion set to ON."));
    EXPECT_EQ(Count(Borea), posted);
    // Two values are one error, and the flag keeps the 1 set in the run before: it outlives a run
    // until a valid line changes it.
    EXPECT_EQ(Run({"MsgNeedRegion = 1;0"}), 1);
    EXPECT_TRUE(Engine->MsgNeedsRegion);
    EXPECT_EQ(Run({"MsgNeedRegion = 0"}), 0);
    EXPECT_FALSE(Engine->MsgNeedsRegion);
}

TEST_F(ScriptMessagesTest, WithoutFactionAtStartEventGenMsgBroadcasts) {
    Engine->SelectedFaction = nullptr;
    const int32_t b = Count(Borea), a = Count(Avalon());
    EXPECT_EQ(Run({MsgStart(1, "x"), "Actions", "GenMsg", "EndEvent"}), 0);
    EXPECT_EQ(Count(Borea), b + 1);
    EXPECT_EQ(Count(Avalon()), a + 1);
    // A GenMsg without faction and without broadcast only warns.
    Engine->ScriptLines = {"GenMsg"};
    // Cleared by hand because the run above was a broadcast. The direct call then has neither a
    // faction nor a broadcast to post to, and it returns 0 since this is only a warning.
    Engine->MsgBroadcast = false;
    EXPECT_EQ(Engine->GenMsg({}), 0);
    EXPECT_TRUE(Reported("[WARNING] GenMsg: No Selected Faction and not a broadcast, exiting."));
}

TEST_F(ScriptMessagesTest, GenTextMsgPostsItsOwnLineAndBroadcastsForTheCommonTag) {
    // Adds a definition with the tag CMN under UID 2, the value Borea's DefIndex takes further
    // down to pass for the common faction.
    Dir.Write("Factions/f2.fac", "UID = 2\r\nName = Common\r\nFactionTag = CMN\r\nFactionFileID = CMN\r\n");
    Defs = std::make_unique<TFactionDefs>(Dir.File("Factions"));
    // The static pointer has to follow, because assigning Defs destroys the object it held before.
    UFactionDef::FactionDefs = Defs.get();
    const std::string actions = "StartEvent = Riots|5|0|NULL|NULL|NULL|NULL";
    Engine->SelectedFaction = Borea;
    TRegion* saltmouth = Borea->GetRegions().Fetch(7, true);
    ASSERT_NE(saltmouth, nullptr);
    EXPECT_EQ(Run({actions, "Actions", "GenTextMsg = Riots in \xA4 and \xA4|1|They riot|riot.jpg|NULL", "EndEvent"}),
              0);
    // Only the first \xA4 is replaced. Without a region it gives way to nothing, which leaves the
    // two spaces after "in"; the second one stays in the title.
    EXPECT_EQ(Last(Borea)->Title, "Riots in  and \xA4");
    Engine->SelectedFaction = Borea;
    Engine->SetSelectedRegion(saltmouth);
    ASSERT_EQ(Engine->GenTextMsg({"Riots in \xA4 and \xA4", "1", "They riot", "riot.jpg", "NULL"}), 0);
    EXPECT_EQ(Last(Borea)->Title, "Riots in " + saltmouth->GetName() + " and \xA4");
    EXPECT_EQ(Last(Borea)->RegionUID, 7);
    EXPECT_EQ(Last(Borea)->SoundIndex, -1);
    EXPECT_EQ(Last(Borea)->Name, "riot.jpg");
    // The report shows the title as it was given, with the placeholder not filled in.
    EXPECT_TRUE(Reported("GenTextMsg Message Generated: Riots in \xA4 and \xA4"));
    EXPECT_EQ(Engine->GenTextMsg({"a", "1", "b", "c"}), 1);
    EXPECT_TRUE(Reported("=> GenTextMsg need 5 params: Title, DisplayType, FlavorText, ImageID, SoundID"));
    // A faction of the common tag: every faction gets one message.
    Borea->DefIndex = 2;
    // Both counts are taken just before the broadcast, so the messages posted earlier in the test
    // don't disturb the check.
    const int32_t b = Count(Borea), a = Count(Avalon());
    Engine->SetSelectedRegion(nullptr);
    ASSERT_EQ(Engine->GenTextMsg({"News", "1", "b", "c", "4"}), 0);
    EXPECT_TRUE(Reported("GenTextMsg: This is a broadcast."));
    EXPECT_TRUE(Reported("GenTextMsg Message Broadcasted: News"));
    EXPECT_EQ(Count(Borea), b + 1);
    EXPECT_EQ(Count(Avalon()), a + 1);
    Borea->DefIndex = 0;
}

TEST_F(ScriptMessagesTest, ChoiceEventsAndPopUpsNeedAFactionAndTheirValues) {
    Engine->SelectedFaction = nullptr;
    // Although the text says Warning, the missing faction counts as an error here, while GenMsg
    // returns 0 in that case.
    EXPECT_EQ(Engine->GenMCEvent({"Choose", "Ev1"}), 1);
    EXPECT_TRUE(Reported("[Warning] GenMCEvent: No Selected Faction"));
    EXPECT_EQ(Engine->GenMCEvent({"Choose"}), 1);
    EXPECT_EQ(Engine->PopUpText({"T", "1", "0", "Body", "pic.jpg", "2"}), 1);
    EXPECT_TRUE(Reported("[Warning] PopUpText: No Selected Faction"));
    Engine->SelectedFaction = Borea;
    EXPECT_EQ(Engine->PopUpText({"T", "1", "0", "Body", "pic.jpg"}), 1);
    EXPECT_TRUE(Reported("=> PopUpText need 6 params: Title, DisplayType, Verbosity, FlavorText, ImageID, SoundID"));
    EXPECT_EQ(Engine->PopUpAdvText({"T"}), 1);
    EXPECT_TRUE(Reported("=> PopUpAdvText need 6 params"));
    // Counted after the refused calls, so the three valid ones must account for exactly three new
    // entries.
    const int32_t before = Count(Borea);
    EXPECT_EQ(Engine->GenMCEvent({"Choose", "Ev1"}), 0);
    EXPECT_EQ(Engine->PopUpText({"Pop", "1", "0", "Body", "pic.jpg", "2"}), 0);
    EXPECT_TRUE(Reported("PopUpText Message Generated: Pop"));
    EXPECT_EQ(Engine->PopUpAdvText({"Adv", "1", "0", "Body", "pic.jpg", "2"}), 0);
    ASSERT_EQ(Count(Borea), before + 3);
    // Each goes to the top of the list.
    EXPECT_EQ(Borea->GetGameEvents().Get(0)->Title, "Adv");
    // The order is the reverse of posting: Choose came first and has been pushed down to index 2
    // by the two pop-ups.
    EXPECT_EQ(Borea->GetGameEvents().Get(1)->Title, "Pop");
    EXPECT_EQ(Borea->GetGameEvents().Get(2)->Title, "Choose");
}
