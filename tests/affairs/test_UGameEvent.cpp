// Player messages: the "{Event}" block, the message list and the factories
// with logic of their own.
#include "world/MapTest.h"

#include "affairs/UGameEvent.h"
#include "core/ZUProcUtils.h"
#include "database/UMediaCatalog.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "platform/UPlatApp.h"
#include "turn/UGameSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The alias folder of this module is loaded by the tests that need real sound numbers.
const std::string Module = TestSupport::SourceDir() + "/modules/MOX";

class GameEventTest : public DbTest {
protected:
    // A record with every field set to a value of its own.
    static TGameEventStruc FullRecord() {
        // The integers all differ, so two fields swapped on writing or reading show up in the
        // block. Sub1 holds "|" and \xA4 to prove that such separators pass through a text line
        // untouched.
        TGameEventStruc record;
        record.UID = 7;
        record.Category = 1;
        record.SubType = 27;
        record.RegionUID = 12;
        record.AuxValue = 5;
        record.FactionUID = 3;
        record.OtherFactionUID = 4;
        record.BattleDate = 9001;
        record.Value1 = 11;
        record.Value2 = -22;
        record.Value3 = 33;
        record.Value4 = 44;
        record.DisplayKind = 2;
        record.SoundIndex = 6;
        record.Title = "strTitle";
        record.Body = "Body text";
        record.Name = "1st Corps";
        record.Name2 = "Second";
        record.Name3 = "Third";
        record.Sub1 = "a|b\xA4";
        record.Sub2 = "s2";
        record.Sub3 = "s3";
        record.Sub4 = "s4";
        return record;
    }
    // Serialize has to clear the list first: the "left over" line would otherwise stay in front of
    // the start tag. It answers 1 on success and 0 when there is no list to write to.
    static std::vector<std::string> Block(const TGameEvent& event) {
        std::vector<std::string> lines{"left over"};
        EXPECT_EQ(event.Serialize(&lines), 1);
        return lines;
    }
    // Every integer 0, every text empty.
    static void ExpectBlank(const TGameEvent& event) {
        // The block has 35 lines: the start tag, 15 integers at 1 to 15, 18 texts at 16 to 33 and
        // the end tag at 34. The tests below address fields by these positions.
        std::vector<std::string> expected(35, "0");
        expected.front() = "{Event}";
        for (size_t i = 16; i < 34; ++i)
            expected[i].clear();
        expected.back() = "{/Event}";
        EXPECT_EQ(Block(event), expected);
    }
};

// Three factions of UIDs 10, 11 and 12 in a world root that the broadcasts reach.
class GameEventListTest : public GameEventTest {
protected:
    // The base set-up runs first. The faction at index i gets UID 10 + i, which the broadcast test
    // relies on when it checks the receivers.
    void SetUp() override {
        GameEventTest::SetUp();
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        for (int32_t uid = 10; uid < 13; ++uid)
            World->Factions()->Add(TFaction::CreateForLoad(World->Factions(), uid));
    }
    // The global pointer is cleared before the world is destroyed, so nothing can reach a dead
    // world through it. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        UGameSim::GameSim = nullptr;
        World.reset();
        GameEventTest::TearDown();
    }
    // Answers the faction's own list by reference, so messages made through it are the ones Titles
    // reads afterwards.
    TGameEvents& Events(int32_t index) { return World->Factions()->Get(index)->GetGameEvents(); }
    std::vector<std::string> Titles(int32_t index) {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < Events(index).Count(); ++i)
            titles.push_back(Events(index).Get(i)->Title);
        return titles;
    }

    // Owned here; UGameSim::GameSim only points to it between SetUp and TearDown.
    std::unique_ptr<TGameSim> World;
};

} // namespace

// ---- The block ---------------------------------------------------------------------------

TEST_F(GameEventTest, AMessageIsWrittenInBlockOrderAndReadBackWhole) {
    std::unique_ptr<TGameEvent> event = TGameEvent::Create(FullRecord());
    event->Detail = "summary\xA4"
                    "1|2";
    const std::vector<std::string> expected = {"{Event}",
                                               "7",
                                               "1",
                                               "27",
                                               "12",
                                               "5",
                                               "3",
                                               "4",
                                               "9001",
                                               "44",
                                               "11",
                                               "-22",
                                               "2",
                                               "6",
                                               "33",
                                               "0", // Value4 before Value1, Value3 after the sound
                                               "strTitle",
                                               "Body text",
                                               "1st Corps",
                                               "Second",
                                               "Third",
                                               "",
                                               "",
                                               "",
                                               "a|b\xA4",
                                               "s2",
                                               "s3",
                                               "s4",
                                               "summary\xA4"
                                               "1|2",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "{/Event}"};
    const std::vector<std::string> block = Block(*event);
    EXPECT_EQ(block, expected);

    // Inside a faction block every line carries two blanks in front.
    std::vector<std::string> indented;
    for (const std::string& line : block)
        indented.push_back("  " + line);
    // The tags are still recognised and the block written again equals the unindented one, so
    // reading trims the blanks from tags, numbers and texts alike.
    std::unique_ptr<TGameEvent> read = TGameEvent::CreateFromBlock(&indented);
    EXPECT_EQ(Block(*read), expected);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// Fields are found by their line position, so a break inside a text would shift the fields after
// it and spoil the line count. "\r\n" becomes one blank, not two, and a lone "\r" or "\n" one
// blank as well.
TEST_F(GameEventTest, ALineBreakInATextIsWrittenAsABlank) {
    TGameEventStruc record = FullRecord();
    record.Title = "First line\r\nsecond line";
    record.Body = "a\rb\nc";
    std::unique_ptr<TGameEvent> event = TGameEvent::Create(record);
    event->Detail = "end\n";
    const std::vector<std::string> block = Block(*event);
    ASSERT_EQ(block.size(), 35u);
    EXPECT_EQ(block[16], "First line second line");
    EXPECT_EQ(block[17], "a b c");
    EXPECT_EQ(block[28], "end ");

    std::unique_ptr<TGameEvent> read = TGameEvent::CreateFromBlock(&block);
    EXPECT_EQ(read->Title, "First line second line");
    EXPECT_EQ(read->Body, "a b c");
    // The blank written in place of the final "\n" is trimmed on reading, so this text comes back
    // shorter than its line in the block.
    EXPECT_EQ(read->Detail, "end");
    EXPECT_EQ(read->Name, "1st Corps");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// A line that is not wholly a number gives 0 rather than its leading digits: "1a2" reads 0, not 1.
// Blanks around a number do no harm, so " -17 " reads -17. None of this is logged, and the
// untouched lines keep their values.
TEST_F(GameEventTest, IntegerLinesOtherThanPlainNumbersReadZeroAndBlankTextsReadEmpty) {
    std::vector<std::string> block = Block(*TGameEvent::Create(FullRecord()));
    block[1] = "1a2";    // UID
    block[3] = "  ";     // SubType
    block[10] = "--5";   // Value1
    block[11] = " -17 "; // Value2
    block[16] = "    ";  // Title
    block[17] = "  Body  ";
    std::unique_ptr<TGameEvent> read = TGameEvent::CreateFromBlock(&block);
    EXPECT_EQ(read->UID, 0);
    EXPECT_EQ(read->SubType, 0);
    EXPECT_EQ(read->Value1, 0);
    EXPECT_EQ(read->Value2, -17);
    EXPECT_EQ(read->RegionUID, 12);
    EXPECT_EQ(read->Title, "");
    EXPECT_EQ(read->Body, "Body");
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GameEventTest, ABlockThatFailsItsChecksIsLoggedAndLeavesAnEmptyMessage) {
    // With FullDebug on, the critical entries can be compared as log lines. The next test covers
    // the other case, where such an entry asks to end the program.
    USettings::FullDebug = true;
    const std::vector<std::string> good = Block(*TGameEvent::Create(FullRecord()));
    // Two lines are dropped and the end tag is put back, which leaves 34 lines with both tags
    // right. Only the count can then be what fails.
    std::vector<std::string> shorter(good.begin(), good.end() - 2);
    shorter.push_back("{/Event}");
    std::vector<std::string> longer = good;
    longer.insert(longer.begin() + 20, "extra");
    std::vector<std::string> badStart = good;
    badStart.front() = "{Evnt}";
    std::vector<std::string> badEnd = good;
    badEnd.back() = "{/Structure}";
    const std::vector<std::string> single = {"{Event}"};
    // The log entry names the message by UID, SubType and Title. They appear as 0, 0 and empty
    // because the checks run before any field has been read.
    const std::vector<std::string> head = {"TGameEvent.UnSerialize", "Game Event (UID, SubType, Title):", "0",
                                           "0", ""};
    // Puts the part particular to a case behind the common head. The head is copied, so the cases
    // do not affect one another.
    const auto with = [&head](std::vector<std::string> tail) {
        std::vector<std::string> values = head;
        values.insert(values.end(), tail.begin(), tail.end());
        return values;
    };
    // A missing list or a wrong line count is logged with severity 3, a wrong tag with severity 1.
    // A block of one line gets its own "Too few entries" entry with severity 1 instead of the line
    // count entry.
    const struct {
        const char* Name;
        const std::vector<std::string>* Lines;
        int Severity;
        std::vector<std::string> Message;
    } cases[] = {
        {"34 lines", &shorter, 3,
         with({"Wrong nb of records in container data", "found:", "34", "expected:", "33"})},
        {"36 lines", &longer, 3,
         with({"Wrong nb of records in container data", "found:", "36", "expected:", "33"})},
        {"no list", nullptr, 3, with({"Uninialized container data"})},
        {"one line", &single, 1, with({"Too few entries", "1"})},
        {"start tag", &badStart, 1, with({"Wrong start tag, found:", "{Evnt}", "expected:", "{Event}"})},
        {"end tag", &badEnd, 1, with({"Wrong end tag, found:", "{/Structure}", "expected:", "{/Event}"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearLog();
        // CreateFromBlock answers a blank message on failure, not null, so a caller cannot tell
        // from the pointer that reading failed. The false result is visible only through
        // UnSerialize, called separately below.
        std::unique_ptr<TGameEvent> event = TGameEvent::CreateFromBlock(c.Lines);
        ExpectBlank(*event);
        EXPECT_EQ(Log(), std::vector<std::string>{Line(c.Severity, c.Message)});
        TGameEvent again;
        EXPECT_FALSE(again.UnSerialize(c.Lines));
    }
}

// Here LogStopOnCritical is set and FullDebug is not. The block lacks its end tag and so has 34
// lines; the failed count is critical and raises the terminate request.
TEST_F(GameEventTest, AWrongLineCountAsksToEndTheProgramWithoutFullDebug) {
    UProfiler::LogStopOnCritical = true;
    std::vector<std::string> block = Block(*TGameEvent::Create(FullRecord()));
    block.pop_back();
    TGameEvent event;
    EXPECT_FALSE(event.UnSerialize(&block));
    EXPECT_TRUE(UPlatApp::TerminateRequested());
    // The request is global state and would otherwise still be raised for the tests that follow.
    UPlatApp::ClearTerminateRequest();
}

// A null list is refused with 0 and a critical entry. Unlike the entries of a failed reading, this
// one carries the real UID, SubType and Title, since the message is already filled.
TEST_F(GameEventTest, WritingWithoutAListIsCritical) {
    USettings::FullDebug = true;
    EXPECT_EQ(TGameEvent::Create(FullRecord())->Serialize(nullptr), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(3, {"TGameEvent.Serialize", "Game Event (UID, SubType, Title):", "7", "27",
                                  "strTitle", "Uninialized container data"})});
}

TEST_F(GameEventTest, ACategoryForEverySubType) {
    const struct {
        int32_t SubType, Category;
    } cases[] = {{0, 0},   {5, 3},   {8, 5},   {28, 3},  {55, 1},  {67, 0},  {146, 6}, {184, 0}, {191, 0},
                 {192, 1}, {198, 7}, {199, 7}, {219, 1}, {223, 7}, {229, 1}, {230, 0}, {-1, 0}};
    // One message is reused and only its SubType changes, so the answer comes from the SubType and
    // not from the Category field. The pairs 191/192 and 229/230 sit on either side of a change of
    // category, and -1 falls back to 0.
    TGameEvent event;
    for (const auto& c : cases) {
        event.SubType = c.SubType;
        EXPECT_EQ(event.GetCategoryIndex(), c.Category) << c.SubType;
    }
}

// ---- The region of a message ---------------------------------------------------------------

class GameEventRegionTest : public MapTest {};

TEST_F(GameEventRegionTest, TheCentreOfTheRegionOrMinusOneWithoutAKnownRegion) {
    WriteRegion("0.rgn", Region(0, "Plain", Square(0, 0, 100)));
    WriteRegion("1.rgn", Region(1, "Ridge", Square(200, 0, 100)));
    // The flag is global, so it is saved, switched on just while the definitions load and then put
    // back.
    const bool prototype = USettings::sysIsPrototype;
    USettings::sysIsPrototype = true; // no areas
    TRegionDefs defs(RegionsFolder());
    USettings::sysIsPrototype = prototype;
    // The global points at a local object and has to be reset before this test ends. The log is
    // cleared next, so that only entries made by the lookups count.
    URegionDefs::RegionDefs = &defs;
    ClearLog();
    TGameEvent event;
    event.RegionUID = 1;
    EXPECT_EQ(event.GetRegionXC(), defs.Get(1)->XC);
    EXPECT_EQ(event.GetRegionYC(), defs.Get(1)->YC);
    // Rules out that both sides above were merely the -1 used for an unknown region.
    EXPECT_GT(event.GetRegionXC(), 0);
    // Only regions 0 and 1 exist, so 2 is the first UID past the end. A message without a known
    // region is an ordinary case: the answer is -1 and nothing is logged.
    for (int32_t uid : {-1, 2, -5}) {
        event.RegionUID = uid;
        EXPECT_EQ(event.GetRegionXC(), -1) << uid;
        EXPECT_EQ(event.GetRegionYC(), -1) << uid;
    }
    URegionDefs::RegionDefs = nullptr;
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// ---- The list ----------------------------------------------------------------------------

TEST_F(GameEventTest, MoveLastToPutsTheNewestMessageAtThePosition) {
    // The last message is taken out first and the position then applies to the rest. With three
    // messages and position 0, m2 goes before m0 and m1. With position 9, only m0 and m1 remain,
    // so 9 is cut to index 1 and the order becomes m0, m2, m1.
    const struct {
        int32_t Count, Position;
        std::vector<std::string> Order;
    } cases[] = {
        {1, 0, {"m0"}},
        {3, 0, {"m2", "m0", "m1"}},
        {4, 1, {"m0", "m3", "m1", "m2"}},
        {3, 9, {"m0", "m2", "m1"}},  // at most before the last of the others
        {3, -1, {"m0", "m1", "m2"}}, // a negative position: back at the end
    };
    for (const auto& c : cases) {
        TGameEvents events(1);
        for (int32_t i = 0; i < c.Count; ++i)
            events.MakeTextEvent(std::string("m").append(std::to_string(i)), -1, 0, "", "", "", "");
        events.MoveLastTo(c.Position);
        std::vector<std::string> order;
        for (int32_t i = 0; i < events.Count(); ++i)
            order.push_back(events.Get(i)->Title);
        EXPECT_EQ(order, c.Order) << c.Count << " " << c.Position;
    }
}

// The second logged number is Count - 1, so an empty list shows "0" and "-1". Only an empty list
// answers null; with two messages, index 2 is logged as "2" and "1" and the first message comes
// back.
TEST_F(GameEventTest, AnIndexOutsideTheListIsCriticalAndAnswersTheFirstMessage) {
    USettings::FullDebug = true;
    TGameEvents events(1);
    EXPECT_EQ(events.Get(0), nullptr);
    events.MakeTextEvent("first", -1, 0, "", "", "", "");
    events.MakeTextEvent("second", -1, 0, "", "", "", "");
    EXPECT_EQ(events.Get(2)->Title, "first");
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGameEvents.Get", "Index out of range (Index/MaxIndex):", "0", "-1"}),
                         Line(3, {"TGameEvents.Get", "Index out of range (Index/MaxIndex):", "2", "1"})}));
}

// ---- Factories ---------------------------------------------------------------------------

TEST_F(GameEventTest, TextMessagesTakeTheirSubTypeFromTheKind) {
    // Kinds 1 to 7 give 191 plus the kind, tested at both ends: 1 gives 192 and 7 gives 198. Kinds
    // outside that range, here 0, 8 and -1, fall back to 191.
    const struct {
        int32_t Kind, SubType, Category;
    } cases[] = {{0, 191, 0}, {8, 191, 0}, {-1, 191, 0}, {1, 192, 1}, {7, 198, 7}};
    TGameEvents events(42);
    for (const auto& c : cases) {
        TGameEvent* event = events.MakeTextEvent("strKey", 5, c.Kind, "a", "b", "c", "d");
        EXPECT_EQ(event->SubType, c.SubType) << c.Kind;
        EXPECT_EQ(event->GetCategoryIndex(), c.Category) << c.Kind;
    }
    // This is the message of kind 0, as text messages are appended in call order. Its Category
    // field is 1 although GetCategoryIndex answered 0 for it, so the two must not be used in place
    // of each other.
    const TGameEvent& event = *events.Get(0);
    EXPECT_EQ(events.Count(), 5);
    EXPECT_EQ(event.UID, -1);
    // The faction UID comes from the list's constructor argument, not from the factory call.
    EXPECT_EQ(event.FactionUID, 42);
    EXPECT_EQ(event.Category, 1);
    EXPECT_EQ(event.DisplayKind, 1);
    EXPECT_EQ(event.RegionUID, 5);
    EXPECT_EQ(event.Detail, "strKey");
    EXPECT_EQ(event.Sub1 + event.Sub2 + event.Sub3 + event.Sub4, "abcd");
}

TEST_F(GameEventTest, GeneralMultiChoiceAndEndOfGameMessages) {
    TGameEvents events(1);
    events.MakeTextEvent("older", -1, 0, "", "", "", "");
    // The flag after the sound index decides the place: false appends the message behind "older",
    // true puts it at the front as done for "strTop" below.
    TGameEvent* general = events.MakeGenMsgEvent("strGen", "Body", "pic", 2, 8, 4, false, "1", "2", "3", "4");
    EXPECT_EQ(events.Get(1), general);
    EXPECT_EQ(general->SubType, 27);
    EXPECT_EQ(general->Detail, "strGen");
    EXPECT_EQ(general->SoundIndex, 4);
    TGameEvent* top = events.MakeGenMsgEvent("strTop", "", "", 1, -1, -1, true, "", "", "", "");
    EXPECT_EQ(events.Get(0), top);

    // There is no place argument here; the message goes to the front, ahead of "strTop".
    TGameEvent* choice = events.MakeMultiChoiceEvent("strChoose", "evtChoice");
    EXPECT_EQ(events.Get(0), choice);
    EXPECT_EQ(choice->SubType, 184);
    EXPECT_EQ(choice->DisplayKind, 2);
    EXPECT_EQ(choice->Detail, "strChoose");

    // The text must split into exactly five fields on "|". The three texts have none, four and six
    // filled fields, so no message is made and the count stays as it was.
    const int32_t before = events.Count();
    for (const char* text : {"", "strWin|2|body|pic", "strWin|2|body|pic|7|x"})
        events.MakeVictoryEvent(text);
    EXPECT_EQ(events.Count(), before);
    // Five fields, in the order title, display kind, body, picture name and sound: "7" becomes
    // SoundIndex 7. The message goes to the front and has no region, hence -1.
    events.MakeDefeatEvent("strLost|2|You lost|defeat.bmp|7");
    const TGameEvent& defeat = *events.Get(0);
    EXPECT_EQ(defeat.SubType, 66);
    EXPECT_EQ(defeat.Category, 1);
    EXPECT_EQ(defeat.Title, "strLost");
    EXPECT_EQ(defeat.DisplayKind, 2);
    EXPECT_EQ(defeat.Body, "You lost");
    EXPECT_EQ(defeat.Name, "defeat.bmp");
    EXPECT_EQ(defeat.SoundIndex, 7);
    EXPECT_EQ(defeat.RegionUID, -1);
}

TEST_F(GameEventTest, FactoriesThatChooseTheirSubTypeByFlags) {
    TGameEvents events(1);
    // Answers the SubType of the newest message. It needs a list that is not empty and factories
    // that append.
    const auto last = [&events] { return events.Get(events.Count() - 1)->SubType; };
    // The three amounts after the name choose the SubType: 5, 0, 3 gives 114, none above zero
    // gives 110 and all above zero gives 116. They are kept in Value2, Value3 and Value4, and the
    // 9 goes to AuxValue.
    events.MakeEcoImpEvent("Raid", 5, 0, 3, 9, 2);
    EXPECT_EQ(last(), 114);
    const TGameEvent& raid = *events.Get(0);
    EXPECT_EQ(raid.Value2, 5);
    EXPECT_EQ(raid.Value3, 0);
    EXPECT_EQ(raid.Value4, 3);
    EXPECT_EQ(raid.AuxValue, 9);
    events.MakeEcoImpEvent("Raid", 0, -1, 0, 0, 2);
    EXPECT_EQ(last(), 110);
    events.MakeEcoImpEvent("Raid", 1, 1, 1, 0, 2);
    EXPECT_EQ(last(), 116);
    events.MakeMoraleObjEvent("a", "b", 3, false, 2);
    EXPECT_EQ(last(), 102);
    events.MakeAbortPosEvent("a", 3, false, false);
    EXPECT_EQ(last(), 169);
    events.MakeAirBattleEvent(3, 4, 1, "report", 1, true, 5, 6);
    EXPECT_EQ(last(), 203);
    EXPECT_EQ(events.Get(events.Count() - 1)->Detail, "report");
    events.MakeCrisisThirdPartyPlanningPPEvent(4, 77, 2);
    const TGameEvent& crisis = *events.Get(events.Count() - 1);
    EXPECT_EQ(crisis.SubType, 222);
    EXPECT_EQ(crisis.DisplayKind, 2);
    EXPECT_EQ(crisis.RegionUID, -1);
    EXPECT_EQ(crisis.Value2, 77);
    EXPECT_EQ(crisis.Value3, 2);
    // Any SubType from 50 to 55 is accepted, so the test checks the bounds over 60 messages
    // instead of expecting one value.
    for (int i = 0; i < 60; ++i) {
        events.MakeLeaderLostEvent("General", 3);
        EXPECT_GE(last(), 50);
        EXPECT_LE(last(), 55);
    }
}

TEST_F(GameEventTest, BattleMessagesCarryTheMoraleChangeAndItsSound) {
    // The aliases must be loaded before the lookups, since an unknown alias answers 0. The checks
    // that follow make sure that the two sounds exist and differ; otherwise the table below could
    // match by accident.
    TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
    const int32_t victory = UMediaCatalog::GetSoundIndex("$sndVictory");
    const int32_t defeat = UMediaCatalog::GetSoundIndex("$sndDefeat");
    ASSERT_GT(victory, 0);
    ASSERT_GT(defeat, 0);
    ASSERT_NE(victory, defeat);
    TGameEvents events(1);
    // The last argument is the morale change, stored in Value2. A win by 1 stays silent and a win
    // by 2 plays the victory sound. NoValue is stored as 0 and has no sound, just like the draw,
    // which takes no change at all.
    events.MakeBattleWonEvent(3, 4, 900, 2, "summary", 1);
    events.MakeBattleWonEvent(3, 4, 900, 2, "summary", 2);
    events.MakeBattleWonEvent(3, 4, 900, 2, "summary", ZUProcUtils::NoValue);
    events.MakeBattleLostEvent(3, 4, 900, 2, "summary", 3);
    events.MakeBattleDrawEvent(3, 4, 900, 2, "summary");
    // Row i belongs to the i-th call above, so the order of the calls and of the rows has to
    // match.
    const struct {
        int32_t SubType, Value2, Sound;
    } expected[] = {{23, 1, -1}, {23, 2, victory}, {23, 0, -1}, {24, 3, defeat}, {25, 0, -1}};
    ASSERT_EQ(events.Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        const TGameEvent& event = *events.Get(i);
        EXPECT_EQ(event.SubType, expected[i].SubType) << i;
        EXPECT_EQ(event.Value2, expected[i].Value2) << i;
        EXPECT_EQ(event.SoundIndex, expected[i].Sound) << i;
        EXPECT_EQ(event.DisplayKind, 2);
        EXPECT_EQ(event.Detail, "summary");
        EXPECT_EQ(event.BattleDate, 900);
        EXPECT_EQ(event.OtherFactionUID, 4);
    }
}

TEST_F(GameEventTest, ReinforcementsListTheirEntriesAndPickTheirSoundByNumber) {
    TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
    ClearLog();
    const int32_t few = UMediaCatalog::GetSoundIndex("$sndReinforce1");
    const int32_t many = UMediaCatalog::GetSoundIndex("$sndReinforce2");
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    // Up to five entries there is no sound, from 6 to 14 the first one and from 15 on the second;
    // the counts 5, 6, 14 and 15 sit on these edges. Only a message with a single entry points at
    // a region, here 12; with more it is -1.
    const struct {
        int32_t Entries, Region, Sound;
    } cases[] = {{1, 12, -1}, {5, -1, -1}, {6, -1, few}, {14, -1, few}, {15, -1, many}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entries);
        TIntList regions;
        TStringList entries;
        std::string list;
        for (int32_t i = 0; i < c.Entries; ++i) {
            regions.AddValue(12 + i);
            entries.Add("5&Foot " + std::to_string(i));
            // Regions and entries are paired by index and each pair is closed by \xA4. Two entries
            // give "12|5&Foot 0", the mark, "13|5&Foot 1" and the mark again.
            list += std::to_string(12 + i) + "|5&Foot " + std::to_string(i) + "\xA4";
        }
        TGameEvents events(1);
        events.MakeRenforcementEvent(regions, entries);
        ASSERT_EQ(events.Count(), 1);
        const TGameEvent& event = *events.Get(0);
        EXPECT_EQ(event.SubType, 28);
        EXPECT_EQ(event.Category, 1);
        EXPECT_EQ(event.DisplayKind, 2);
        EXPECT_EQ(event.RegionUID, c.Region);
        EXPECT_EQ(event.SoundIndex, c.Sound);
        EXPECT_EQ(event.Sub1, list);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});

    // One region stands against two entries, so they cannot be paired. The message is still made,
    // but with an empty list and no region, and the difference is logged with severity 2.
    TIntList regions;
    regions.AddValue(3);
    TStringList entries;
    entries.Add("5&Foot");
    entries.Add("6&Horse");
    TGameEvents events(1);
    events.MakeRenforcementEvent(regions, entries);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Get(0)->Sub1, "");
    EXPECT_EQ(events.Get(0)->RegionUID, -1);
    EXPECT_EQ(Log(),
              std::vector<std::string>{Line(2, {"TGameEvents.MakeRenforcementEvent", "Count differs"})});
}

TEST_F(GameEventTest, SoundIndexesComeFromTheAliasesAndAreZeroOtherwise) {
    // An alias may stand for another one: $sndB leads through $sndA to 17. A value that is not a
    // number gives 0, the same answer as for an unknown alias.
    Dir.Write("Aliases/Sounds.ini", "$sndA = 17\r\n$sndB = $sndA\r\n$sndWord = loud\r\n");
    TFileParser::MakeAliases(Dir.File("Aliases"), UFileParser::AliasMarker);
    EXPECT_EQ(UMediaCatalog::GetSoundIndex("$sndA"), 17);
    EXPECT_EQ(UMediaCatalog::GetSoundIndex("$sndB"), 17);
    EXPECT_EQ(UMediaCatalog::GetSoundIndex("$sndWord"), 0);
    EXPECT_EQ(UMediaCatalog::GetSoundIndex("$sndUnknown"), 0);
}

TEST_F(GameEventTest, TheBundledModuleNumbersItsSounds) {
    TFileParser::MakeAliases(Module + "/Aliases", UFileParser::AliasMarker);
    std::vector<int32_t> numbers;
    for (const char* alias : {"$sndVictory", "$sndDefeat", "$sndReinforce1", "$sndReinforce2", "$sndRailFew",
                              "$sndRailLot", "$sndMoveBig", "$sndMoveCav", "$sndMoveIrreg", "$sndMoveInf"}) {
        numbers.push_back(UMediaCatalog::GetSoundIndex(alias));
        EXPECT_GT(numbers.back(), 0) << alias;
    }
    // adjacent_find compares neighbours only, so the numbers are sorted first to bring equal ones
    // together.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()); // each its own sound
}

// ---- Broadcasts --------------------------------------------------------------------------

TEST_F(GameEventListTest, BroadcastsReachEveryFactionButTheExcludedOnes) {
    TFaction* first = World->Factions()->Get(0);
    TFaction* second = World->Factions()->Get(1);
    // This older message shows where the broadcast lands: its last argument is true, so the new
    // message goes in front.
    Events(2).MakeTextEvent("older", -1, 0, "", "", "", "");
    // Called on the list of faction 0, yet the message goes to the factions of the world other
    // than the two passed in, which leaves index 2. Kind 7 gives SubType 191 + 7 = 198.
    Events(0).BroadcastTextEventToOthers("strOthers", 4, 7, first, second, "x", "", "", "", true);
    EXPECT_EQ(Titles(0), std::vector<std::string>{});
    EXPECT_EQ(Titles(1), std::vector<std::string>{});
    EXPECT_EQ(Titles(2), (std::vector<std::string>{"strOthers", "older"}));
    const TGameEvent& event = *Events(2).Get(0);
    // The receiver's UID is stored, not that of the faction whose list was called.
    EXPECT_EQ(event.FactionUID, 12);
    EXPECT_EQ(event.SubType, 198);
    EXPECT_EQ(event.RegionUID, 4);
    EXPECT_EQ(event.Sub1, "x");

    // This form leaves nobody out, not even the faction whose list is called, and appends. Faction
    // 2 therefore ends with "strOthers", "older", "strAll".
    Events(1).BroadcastTextEvent("strAll", -1, 6, "", "", "", "");
    for (int32_t i = 0; i < 3; ++i) {
        // Calling back() on an empty vector is undefined, so the test stops here if a faction got
        // nothing.
        ASSERT_FALSE(Titles(i).empty());
        EXPECT_EQ(Titles(i).back(), "strAll") << i;
        EXPECT_EQ(Events(i).Get(Events(i).Count() - 1)->FactionUID, 10 + i);
    }
}
