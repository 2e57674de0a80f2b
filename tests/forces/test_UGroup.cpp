// Stacks: creation and its refusals, the position-edit guard, the "{Group}"
// block (layout, round trip, short and faulty blocks, agendas of human and
// AI factions, the UID counter), composition (add, borrow, merge, extract,
// delete, create), the stack kind, the unit order, links, targets and path
// trimming.
#include "forces/ForcesTest.h"

#include "database/UModels.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <gtest/gtest.h>

namespace {

// Checks the life of a stack: creation from a record, the text block it is saved in, the moving of
// units between stacks, and the values derived from its units. The tests mostly work on the
// fixture's stack, UID 900 of faction 5 in region 7, and fill it with units made from the test
// database. Refusals are checked twice over, by the return value or unchanged state and by the
// exact log lines, so the log is cleared before a step whose messages are compared. Several tests
// write fields directly to reach states that the guarded setters would refuse.
class GroupTest : public ForcesTest {
protected:
    // A complete record of faction 5 in region 7 with explicit positions.
    static TGroupStruc GroupRec() {
        TGroupStruc rec;
        // The defaults go in first and the lines below override them, so a test changes only the
        // values it is about.
        UGroup::InitGroupStruc(rec);
        rec.StartGameSpace = rec.EndGameSpace = UGameSim::MAINMAP;
        rec.StartSubSpace = rec.EndSubSpace = 7;
        rec.FactionUID = 5;
        rec.PosX = 10;
        rec.PosY = 20;
        rec.DestPosX = 30;
        rec.DestPosY = 40;
        rec.Name = "Army of the North";
        return rec;
    }
    static std::vector<std::string> Written(TGroup& group) {
        std::vector<std::string> lines;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(group.Serialize(&lines));
        return lines;
    }
    // Names come in stack order, so one comparison covers both which units are present and how
    // they are sorted.
    static std::vector<std::string> Names(const TGroup& group) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < group.Count(); ++i) names.push_back(group.GetUnit(i)->Name);
        return names;
    }
    // A unit filled from its type, appended to the stack and bound to it.
    TUnit* Put(TGroup& group, int32_t type, const std::string& name) {
        std::unique_ptr<TUnit> unit = FilledUnit(type, name);
        // The plain pointer is taken before the call because AddUnit takes the unit over and
        // leaves the smart pointer empty when it succeeds. The stack owns the unit from then on,
        // and the returned pointer lasts as long as the unit does.
        TUnit* u = unit.get();
        EXPECT_TRUE(group.AddUnit(unit, 0));
        return u;
    }
};

TEST_F(GroupTest, CreationTakesTheRecordOrRefusesAMissingValue) {
    TGroupStruc rec = GroupRec();
    // A target of 0 counts as no target and is stored as -1, whereas the real faction 6 below is
    // kept as given.
    rec.TargetFactionUID = 0;
    rec.TargetGroupUID = 0;
    rec.RetreatFromFactionUID = 6;
    rec.Posture = 2;
    rec.EntrenchLevel = 3;
    rec.CreationText = "raised";
    const std::unique_ptr<TGroup> group = TGroup::Create(rec, 0);
    ASSERT_TRUE(group);
    // The record names no UID of its own, so the stack draws one from the game's counter, which
    // starts at FirstGameUID.
    EXPECT_GE(group->UID, UGlobProc::FirstGameUID);
    EXPECT_EQ(group->StartGameSpace, 50001);
    EXPECT_EQ(group->EndSubSpace, 7);
    EXPECT_EQ(group->TargetFactionUID, -1);
    EXPECT_EQ(group->TargetGroupUID, -1);
    EXPECT_EQ(group->RetreatFromFactionUID, 6);
    EXPECT_EQ(group->Posture, 2);
    // The record has no separate value for this here: the first posture is the one the stack is
    // created with.
    EXPECT_EQ(group->InitialPosture, 2);
    EXPECT_EQ(group->EntrenchLevel, 3);
    EXPECT_EQ(group->CreationText, "raised");
    EXPECT_EQ(group->PosX, 10);
    EXPECT_EQ(group->DestPosY, 40);
    EXPECT_EQ(group->GetName(), "Army of the North");
    EXPECT_EQ(group->LinkGroupUID, -1);
    // Creation fills the positions, yet the stack is handed over with the guard down, so later
    // changes have to raise it themselves.
    EXPECT_FALSE(group->GetPosGuard());
    // "_genName" leaves the automatic name empty until stacks get generated names.
    rec.Name = "_genName";
    EXPECT_EQ(TGroup::Create(rec, -1)->GetName(), "");
    // Comparing with an empty list, rather than asking whether the log is empty, prints the
    // unexpected lines when the test fails.
    EXPECT_EQ(Log(), std::vector<std::string>{});

    // The messages of kind 3 in these tests are expected with FullDebug on, while those of kinds 1
    // and 2 also turn up without it.
    USettings::FullDebug = true;
    struct Case {
        int32_t Uid, Faction, StartSpace, Start, EndSpace, End;
        const char* Message;
    };
    const int32_t m = UGameSim::MAINMAP;
    // A value of -1 counts as missing, but a UID of -2 passes the UID test. The second case lacks
    // both the faction and the start region and still reports the faction, so the checks run in a
    // fixed order and stop at the first failure.
    for (const Case& c : {Case{-1, 5, m, 7, m, 7, "Initialization failure on group creation, UID data"},
                          Case{-2, -1, m, -1, m, 7, "Initialization failure on group creation, Faction data"},
                          Case{-2, 5, -1, 7, m, 7, "Initialization failure on group creation, StartGameSpace data"},
                          Case{-2, 5, m, -1, m, 7, "Initialization failure on group creation, StartSubSpace data"},
                          Case{-2, 5, m, 7, -1, 7, "Initialization failure on group creation, EndGameSpace data"},
                          Case{-2, 5, m, 7, m, -1, "Initialization failure on group creation, EndSubSpace data"}}) {
        ClearLog();
        // A fresh record for each case keeps the fault of one case out of the next.
        TGroupStruc bad = GroupRec();
        bad.UID = c.Uid;
        bad.FactionUID = c.Faction;
        bad.StartGameSpace = c.StartSpace;
        bad.StartSubSpace = c.Start;
        bad.EndGameSpace = c.EndSpace;
        bad.EndSubSpace = c.End;
        EXPECT_FALSE(TGroup::Create(bad, 0)) << c.Message;
        EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TGroup.Create", c.Message})});
    }
}

TEST_F(GroupTest, PositionSettersRefuseOutsideTheGuard) {
    USettings::FullDebug = true;
    TUnit* unit = Put(Stack, Brigade, "First");
    // The days spent serve as a witness: a refused setter must leave the 3 alone, and a permitted
    // change of region sets it to 0.
    unit->DaysSpent = 3;
    Stack.AutoName = "Left Wing";
    Stack.StartGameSpace = UGameSim::MAINMAP;
    struct Case {
        // Pointers to members let one loop body call each setter and read the field that belongs
        // to it.
        void (TGroup::*Setter)(int32_t);
        int32_t TGroup::*Field;
        const char* Label;
        const char* Message;
    };
    for (const Case& c : {Case{&TGroup::SetStartGameSpace, &TGroup::StartGameSpace, "TGroup.SetStartGameSpace",
                               "not allowed to modify StartGameSpace property:"},
                          Case{&TGroup::SetStartSubSpace, &TGroup::StartSubSpace, "TGroup.SetStartSubSpace",
                               "not allowed to modify StartSubSpace property:"},
                          Case{&TGroup::SetEndSubSpace, &TGroup::EndSubSpace, "TGroup.SetEndSubSpace",
                               "not allowed to modify EndSubSpace property:"}}) {
        ClearLog();
        const int32_t before = Stack.*c.Field;
        (Stack.*c.Setter)(8);
        EXPECT_EQ(Stack.*c.Field, before) << c.Label;
        // The line ends with the value that stays in the field, not with the refused 8, so it has
        // to be read before the call.
        EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {c.Label, "Group (UID, Name):", "900", "Left Wing",
                                                           c.Message, std::to_string(before)})});
    }
    EXPECT_EQ(unit->DaysSpent, 3);

    ClearLog();
    // The guard has to be raised before the setter and lowered after it. A permitted change also
    // reaches the units: their region follows the stack and their days start again.
    Stack.SetPosGuard(true);
    Stack.SetStartSubSpace(8);
    Stack.SetPosGuard(false);
    EXPECT_EQ(Stack.StartSubSpace, 8);
    EXPECT_EQ(unit->SubSpace, 8);
    EXPECT_EQ(unit->DaysSpent, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{});

    // Off the main map a stack has no region record.
    Stack.StartGameSpace = 7;
    // The region number only has meaning together with the main map, so the lookup answers null
    // and logs instead of fetching region 8. The field is written directly here to get round the
    // guard.
    EXPECT_EQ(Stack.pStartRegion(), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TGroup.pStartRegion", "900", "Left Wing", "not on main map"})});
}

TEST_F(GroupTest, TheBlockLayoutAndItsRoundTrip) {
    Stack.AutoName = "Left Wing";
    Stack.CustomName = "Old Guard";
    Stack.AINote = "holds {the} river";
    Stack.CreationText = "raised";
    int32_t v = 0;
    // Each field gets its own number, from 101 for LinkGroupUID to 125 for RedeployTarget, so two
    // fields swapped in writing or reading cannot cancel out.
    for (int32_t* field :
         {&Stack.LinkGroupUID, &Stack.StartGameSpace, &Stack.MaxUnits, &Stack.PosX, &Stack.PosY, &Stack.EndGameSpace,
          &Stack.TargetFactionUID, &Stack.TargetGroupUID, &Stack.RetreatFromFactionUID, &Stack.Facing,
          &Stack.DestPosX, &Stack.DestPosY, &Stack.Posture, &Stack.PrevSubSpace, &Stack.InCity, &Stack.EntrenchLevel,
          &Stack.SpecOrderDays, &Stack.InterceptFactionUID, &Stack.InterceptUnitUID, &Stack.InitialPosture,
          &Stack.Locked, &Stack.ROE, &Stack.Reserved27, &Stack.Sentry, &Stack.RedeployTarget})
        *field = 100 + ++v;
    // The loop has just set this to 103. -1 stands for no limit and is what the other tests use to
    // lift one.
    Stack.MaxUnits = -1;
    Stack.Reserved30 = {1, 2, 3, 4, 5, 6};
    Stack.GetPathList().AddValue(7);
    Stack.GetPathList().AddValue(8);
    Stack.SpecOrders.AddValue(7); // not the assault order: a loaded stack out of posture 0 drops it
    // Faction 5 is played by a human, so this agenda must not show up in the block until the stack
    // is given to faction 6.
    Stack.Agendas.Add(std::make_unique<TAIAgenda>(900));
    Put(Stack, Brigade, "First");
    Put(Stack, Train, "Baggage");

    const std::vector<std::string> lines = Written(Stack);
    std::vector<std::string> units;
    for (int32_t i = 0; i < Stack.Count(); ++i) {
        std::vector<std::string> unit;
        // Each unit is also written on its own, to check that the stack's block holds the same
        // lines with two spaces in front.
        EXPECT_TRUE(Stack.GetUnit(i)->Serialize(&unit));
        for (const std::string& line : unit) units.push_back("  " + line);
    }
    // One start tag, 35 integers, 10 texts, the unit lines and one end tag. The units therefore
    // begin at index 1 + 35 + 10 = 46.
    ASSERT_EQ(lines.size(), 1u + 35u + 10u + units.size() + 1u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 46, lines.end() - 1), units);
    EXPECT_EQ(lines.front(), "{Group}");
    // The first four integers are the UID, the linked stack, the start space and the start region;
    // 101 and 102 come from the numbering above.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
              (std::vector<std::string>{"900", "101", "102", "7"}));
    EXPECT_EQ(lines[30], "1"); // field 30, the first reserved six
    // The ten texts take indexes 36 to 45. Empty ones are written as NULL so that they keep their
    // line, and lists end each entry with a bar.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 36, lines.begin() + 46),
              (std::vector<std::string>{"Left Wing", "raised", "7|8|", "7|", "holds {the} river", "NULL", "Old Guard",
                                        "#Kind#0#Kind#", "NULL", "NULL"}));
    EXPECT_EQ(lines.back(), "{/Group}");

    // Read back: the same block, units and elements.
    UGlobProc::ResetGameUIDs();
    // The counter was just reset, so whatever it shows after this call comes from the UIDs met
    // while loading.
    const std::unique_ptr<TGroup> copy = TGroup::CreateFromText(lines);
    ASSERT_TRUE(copy);
    // Writing the copy again and comparing the text covers each saved field at once, including
    // those with no check of their own.
    EXPECT_EQ(Written(*copy), lines);
    EXPECT_EQ(Names(*copy), (std::vector<std::string>{"First", "Baggage"}));
    // Units read from the block have to point at the new stack, not at the one that was written.
    EXPECT_EQ(copy->GetUnit(0)->GetParentGroup(), copy.get());
    EXPECT_EQ(copy->GetPathList().ToFieldText(), "7|8|");
    // The flag has to be down again by the time the finished stack is handed out.
    EXPECT_FALSE(copy->Loading);
    // The UID counter passes every loaded UID.
    EXPECT_GT(UGlobProc::GameUIDCounter, copy->GetUnit(1)->GetSubUnit(0)->UID);
    EXPECT_GT(UGlobProc::GameUIDCounter, copy->GetUnit(1)->UID);
    EXPECT_EQ(Log(), std::vector<std::string>{});

    // A stack of an AI faction writes its agendas.
    Stack.FactionUID = 6;
    // Index 41 is the sixth text, which read NULL for the human faction; the agenda is followed by
    // an ampersand.
    EXPECT_EQ(Written(Stack)[41], TAIAgenda(900).Serialize() + "&");
}

// A stack read from its block ends with the same values, elements and log
// as the same units taken in one after another, each followed by the quick
// recalculation: with a posture (the assault order dropped), with a lone
// leader among troops, and with a unit of an unknown type (its look-ups
// logged as often as before).
TEST_F(GroupTest, ReadingAStackMatchesTakingItsUnitsInOneByOne) {
    struct TCase {
        std::vector<int32_t> Types;
        int32_t Posture;
        int32_t UnknownTypeAt; // -1: none
    };
    const std::vector<TCase> cases = {
        {{LoneGeneral, Brigade, Train}, 0, -1},
        {{Brigade, Train, Brigade, LoneGeneral}, 1, -1},
        {{Brigade, Train, Corps}, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << c.Types.size() << " unknown at " << c.UnknownTypeAt);
        TGroup source;
        source.UID = 900;
        source.FactionUID = 5;
        source.StartSubSpace = source.EndSubSpace = 7;
        source.Posture = c.Posture;
        // Order 7 is the one that survives a posture other than 0, so it shows that only the
        // assault order is dropped from the list and not the whole list.
        source.SpecOrders.AddValue(6);
        source.SpecOrders.AddValue(7);
        source.SpecOrderDays = 3;
        for (size_t i = 0; i < c.Types.size(); ++i) {
            TUnit* unit = Put(source, c.Types[i], "Unit " + std::to_string(i));
            // The unit is filled from a known type and only then given 99, so it has its elements
            // while look-ups of its type fail.
            if (int32_t(i) == c.UnknownTypeAt) unit->UnitType = 99;
        }
        const std::vector<std::string> lines = Written(source);
        std::vector<std::vector<std::string>> units;
        for (int32_t i = 0; i < source.Count(); ++i) {
            units.emplace_back();
            EXPECT_TRUE(source.GetUnit(i)->Serialize(&units.back()));
        }
        // The first 46 lines plus the end tag form a complete block without units: the same stack,
        // ready to take its units in one at a time.
        std::vector<std::string> header(lines.begin(), lines.begin() + 46);
        header.push_back(lines.back());

        ClearLog();
        // Both ways of building start from a reset counter and an empty log; otherwise a
        // difference could come from the earlier run.
        UGlobProc::ResetGameUIDs();
        const std::unique_ptr<TGroup> read = TGroup::CreateFromText(lines);
        const std::vector<std::string> readLog = Log();

        ClearLog();
        UGlobProc::ResetGameUIDs();
        const std::unique_ptr<TGroup> built = TGroup::CreateFromText(header);
        // Both stacks are dereferenced from here on, so the test stops if either is missing.
        ASSERT_TRUE(read && built);
        for (const std::vector<std::string>& block : units) {
            std::unique_ptr<TUnit> unit = TUnit::CreateFromText(block);
            ASSERT_TRUE(unit);
            // The second argument is the depth of the recalculation; 2 is the quick one, which
            // does not sort the units.
            EXPECT_TRUE(built->AddUnit(unit, 2));
        }
        const std::vector<std::string> builtLog = Log();

        // Whole logs are compared, so a look-up made once too often or once too rarely shows as
        // well as a wrong text.
        EXPECT_EQ(readLog, builtLog);
        EXPECT_EQ(read->Count(), int32_t(c.Types.size()));
        EXPECT_EQ(read->SpecOrders.ToFieldText(), built->SpecOrders.ToFieldText());
        EXPECT_EQ(read->SpecOrderDays, built->SpecOrderDays);
        const TSubUnit* readLeader = read->GetLeader();
        const TSubUnit* builtLeader = built->GetLeader();
        // The two stacks hold different objects, so leaders are compared by UID, with -1 standing
        // for no leader.
        EXPECT_EQ(readLeader ? readLeader->UID : -1, builtLeader ? builtLeader->UID : -1);
        EXPECT_EQ(read->GetKind(), built->GetKind());
        EXPECT_EQ(read->GetTransportCapacity(), built->GetTransportCapacity());
        EXPECT_EQ(read->GetBombardRange(), built->GetBombardRange());
        // These getters give values worked out from the units, so they show whether both ways
        // leave the stack equally up to date.
        for (int32_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(read->GetMostNumerousUnitDef(kind), built->GetMostNumerousUnitDef(kind));
        for (int32_t terrain = 0; terrain < 3; ++terrain)
            EXPECT_EQ(read->GetCargoWeightForTerrain(terrain), built->GetCargoWeightForTerrain(terrain));
        for (int32_t u = 0; u < read->Count(); ++u)
            for (int32_t e = 0; e < read->GetUnit(u)->Count(); ++e)
                EXPECT_EQ(read->GetUnit(u)->GetSubUnit(e)->GetExperienceLevel(),
                          built->GetUnit(u)->GetSubUnit(e)->GetExperienceLevel());
        ClearLog();
        EXPECT_EQ(Written(*read), Written(*built));
    }
}

TEST_F(GroupTest, ShortBlocksKeepTheFieldsTheyDoNotReach) {
    std::vector<std::string> block = {"{Group}"};
    // Field 1 is the UID 1200, fields 2 to 4 are 0, field 5 is -1 and field 6 is 5; from field 7
    // on each line holds its own number, which makes field 30 read 30.
    for (int32_t i = 1; i <= 30; ++i) block.push_back(std::to_string(i == 1 ? 1200 : i == 5 ? -1 : i == 6 ? 5 : i > 6 ? i : 0));
    // Seven of the ten texts. The last one has braces inside it to show that only a real tag line
    // ends the texts.
    for (const char* text : {"Left Wing", "NULL", "NULL", "NULL", "NULL", "NULL", "Old {Guard}"}) block.push_back(text);
    std::vector<std::string> unit;
    {
        std::unique_ptr<TUnit> u = FilledUnit(Brigade, "First");
        EXPECT_TRUE(u->Serialize(&unit));
    }
    for (const std::string& line : unit) block.push_back("  " + line);
    // A unit block without elements is dropped.
    const std::vector<std::string> empty = {"{Unit}", "1300", "1", "{/Unit}"};
    for (const std::string& line : empty) block.push_back("  " + line);
    block.push_back("{/Group}");

    TGroup group;
    // These values are set beforehand so that a field the block does not reach can be told from
    // one that was overwritten.
    group.Reserved30 = {9, 9, 9, 9, 9, 9};
    group.KindTag = "kept?";
    group.NamingRecord = "kept";
    ASSERT_TRUE(group.UnSerialize(&block));
    EXPECT_EQ(group.UID, 1200);
    // The integers stop at the first text, so only the first of the reserved six is read and the
    // other five keep their 9.
    EXPECT_EQ(group.Reserved30, (std::array<int32_t, 6>{30, 9, 9, 9, 9, 9}));
    EXPECT_EQ(group.AutoName, "Left Wing");
    EXPECT_EQ(group.CustomName, "Old {Guard}");
    // The name tag is the seventh text, and this field would be the eighth.
    EXPECT_EQ(group.KindTag, "");        // the "{Unit}" line ends the texts
    EXPECT_EQ(group.NamingRecord, "kept"); // texts after it keep their values
    EXPECT_EQ(Names(group), std::vector<std::string>{"First"});
}

TEST_F(GroupTest, FaultyBlocksAreRefused) {
    TGroup group;
    group.UID = 1200;
    group.AutoName = "Left Wing";
    const std::string head = "1200";
    USettings::FullDebug = true;
    // A null list is refused in both directions before anything is read or written, and the stack
    // still names itself in the log.
    EXPECT_FALSE(group.UnSerialize(nullptr));
    EXPECT_FALSE(group.Serialize(nullptr));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGroup.UnSerialize", "Group (UID, Name):", head, "Left Wing",
                                  "Uninitialized container data"}),
                         Line(3, {"TGroup.Serialize", "Group (UID, Name):", head, "Left Wing",
                                  "Uninialized container data"})}));
    struct Case {
        std::vector<std::string> Lines;
        std::vector<std::string> Message;
    };
    // Each case has one fault. The number of lines is looked at first, then the tags; a block with
    // a wrong start tag has the right end tag and the reverse.
    for (const Case& c : {Case{{"{Group}"}, {"Too few entries", "1"}},
                          Case{{"{Unit}", "1", "{/Group}"}, {"Wrong start tag, found:", "{Unit}", "expected:", "{Group}"}},
                          Case{{"{Group}", "1", "{/Unit}"},
                               {"Wrong end tag, found:", "{/Unit}", "expected:", "{/Group}"}}}) {
        ClearLog();
        EXPECT_FALSE(group.UnSerialize(&c.Lines));
        std::vector<std::string> values = {"TGroup.UnSerialize", "Group (UID, Name):", head, "Left Wing"};
        values.insert(values.end(), c.Message.begin(), c.Message.end());
        EXPECT_EQ(Log(), std::vector<std::string>{Line(1, values)});
    }
    // Two of the blocks offer 1 as the UID. That it is still 1200 shows that the tags are checked
    // before any field is taken.
    EXPECT_EQ(group.UID, 1200);
}

TEST_F(GroupTest, AFullStackRefusesAndAnOverloadedOneLogs) {
    Stack.MaxUnits = 3;
    for (const char* name : {"A", "B", "C"}) Put(Stack, Brigade, name);
    std::unique_ptr<TUnit> fourth = FilledUnit(Brigade, "D");
    // A stack that is exactly full refuses without a word, and the caller's pointer still owns the
    // unit.
    EXPECT_FALSE(Stack.AddUnit(fourth, 2));
    EXPECT_TRUE(fourth);
    EXPECT_EQ(Log(), std::vector<std::string>{});

    // Add is the plain list operation and does not look at MaxUnits, which gives 4 units against a
    // limit of 3.
    Stack.Add(FilledUnit(Brigade, "Extra")); // over the limit behind the stack's back
    USettings::FullDebug = true;
    // At the limit the refusal is silent; above it the stack reports that it is overloaded.
    EXPECT_FALSE(Stack.AddUnit(fourth, 2));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TGroup.AddUnit", "The group (UID/Name)", "900", "",
                                                       "has been overloaded, can't add more units"})});
    EXPECT_FALSE(TGroup().IsFull());
}

TEST_F(GroupTest, AddingAUnitMovesItAndARefusedBindReturnsIt) {
    TGroup other;
    other.UID = 901;
    other.FactionUID = 5;
    // Region 8 differs from the fixture's 7, so the unit's own region shows whether it followed
    // the move.
    other.StartSubSpace = other.EndSubSpace = 8;
    TUnit* first = Put(Stack, Brigade, "First");
    Put(Stack, Train, "Baggage");
    // Given a plain pointer, AddUnit takes the unit out of its former stack itself; the caller
    // does not release it first.
    ASSERT_TRUE(other.AddUnit(first, 2));
    EXPECT_EQ(Names(Stack), std::vector<std::string>{"Baggage"});
    EXPECT_EQ(Names(other), std::vector<std::string>{"First"});
    EXPECT_EQ(first->GetParentGroup(), &other);
    EXPECT_EQ(first->ParentGroupUID, 901);
    EXPECT_EQ(first->SubSpace, 8);
    // The faction has to reach the elements too, as they keep their own.
    EXPECT_EQ(first->GetSubUnit(0)->GetFactionUID(), 5);

    // A former stack in limbo keeps its unit: it cannot be unbound, so the
    // new stack cannot bind it and the unit goes back.
    USettings::FullDebug = true;
    TUnit* baggage = Stack.GetUnit(0);
    // With a second unit in the stack the place of the returned one can be seen: it goes back to
    // the front and is not appended.
    Put(Stack, Brigade, "Second");
    // An end region of -1 is what puts the stack in limbo here. It is set last because adding
    // units works on a stack that still has its place.
    Stack.EndSubSpace = -1;
    ClearLog();
    EXPECT_FALSE(other.AddUnit(baggage, 2));
    EXPECT_EQ(Names(Stack), (std::vector<std::string>{"Baggage", "Second"}));
    EXPECT_EQ(baggage->GetParentGroup(), &Stack);
    EXPECT_EQ(Names(other), std::vector<std::string>{"First"});
    const std::string uid = std::to_string(baggage->UID);
    // The order of the two lines shows the chain: Unbind refuses first, and Bind then finds the
    // unit still attached.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TUnit.Unbind", "Unit (UID,Name)", uid, "Baggage", "has a group but his already in limbo"}),
                         Line(2, {"TUnit.Bind", "Unit (UID,Name)", uid, "Baggage",
                                  "is still attached to a group, use Unbind first"})}));
}

TEST_F(GroupTest, BorrowingRenamesAndAFullStackAnswersFalse) {
    TGroup other;
    other.UID = 901;
    other.FactionUID = 5;
    other.StartSubSpace = other.EndSubSpace = 7;
    TUnit* first = Put(Stack, Brigade, "First");
    first->GetSubUnit(0)->Name = "Stonewall";
    TUnit* second = Put(Stack, Brigade, "Second");

    // The second argument says whether an emptied source is killed, the third whether a unit of
    // another faction may be taken.
    EXPECT_FALSE(Stack.BorrowUnit(first, false, false));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TGroup.BorrowUnit", "Src and Dst group are same, ignored"})});

    ASSERT_TRUE(other.BorrowUnit(first, false, false));
    EXPECT_EQ(first->GetParentGroup(), &other);
    // Borrowing drops the given names: the element goes back to its model's name, the unit and its
    // commander text to the type's.
    EXPECT_EQ(first->GetSubUnit(0)->Name, "Line Infantry");
    EXPECT_EQ(first->Name, "Line Brigade");
    EXPECT_EQ(first->CommanderText, "Line Brigade");

    // The stack already holds one unit, so it is full and the unit must stay with its former
    // owner.
    other.MaxUnits = 1;
    EXPECT_FALSE(other.BorrowUnit(second, false, false));
    EXPECT_EQ(second->GetParentGroup(), &Stack);
    other.MaxUnits = -1;
    // Changing the faction on the unit alone is enough to make it foreign; its stack still belongs
    // to faction 5.
    second->FactionUID = 6;
    EXPECT_FALSE(other.BorrowUnit(second, false, false));
    EXPECT_EQ(second->GetParentGroup(), &Stack);
    ASSERT_TRUE(other.BorrowUnit(second, false, true));
    // A foreign unit that is let in takes on the faction of its new stack.
    EXPECT_EQ(second->FactionUID, 5);
    EXPECT_EQ(Stack.Count(), 0);
}

TEST_F(GroupTest, MergingMovesTheLastUnitsFirst) {
    TGroup other;
    other.UID = 901;
    other.FactionUID = 5;
    other.StartSubSpace = other.EndSubSpace = 7;
    for (const char* name : {"A", "B", "C", "D", "E"}) Put(other, Brigade, name);
    Stack.MaxUnits = 2;
    // The source is passed by reference and set to null when it is killed, hence a separate
    // pointer variable.
    TGroup* source = &other;
    // Units are taken from the back, E and then D, until the limit of 2 is met. The answer is
    // false, but what has moved stays moved.
    EXPECT_FALSE(Stack.AddGroup(source, false, false));
    EXPECT_EQ(source, &other);
    EXPECT_EQ(Names(Stack), (std::vector<std::string>{"E", "D"}));
    EXPECT_EQ(Names(other), (std::vector<std::string>{"A", "B", "C"}));

    // A foreign unit stops the merge without allowForeign.
    Stack.MaxUnits = -1;
    // B is the foreign unit. C lies behind it and still moves; then the merge stops at B, and A is
    // never reached.
    other.GetUnit(1)->FactionUID = 6;
    EXPECT_FALSE(Stack.AddGroup(source, false, false));
    EXPECT_EQ(Names(other), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Stack.AddGroup(source, false, true));
    EXPECT_EQ(Names(Stack), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
    // Index 3 is B, whose faction 6 is replaced by the stack's 5, down to its element.
    EXPECT_EQ(Stack.GetUnit(3)->FactionUID, 5);
    EXPECT_EQ(Stack.GetUnit(3)->GetSubUnit(0)->GetFactionUID(), 5);

    // An empty stack without kill-empty stays; merging into itself is refused.
    EXPECT_TRUE(Stack.AddGroup(source, false, false));
    // Nothing was left to move, which counts as success, and the pointer stays valid because no
    // killing was asked for.
    EXPECT_EQ(source, &other);
    TGroup* self = &Stack;
    EXPECT_FALSE(Stack.AddGroup(self, true, false));
}

TEST_F(GroupTest, EmptiedStacksAreKilledByTheirFaction) {
    TFaction* faction = World.Factions()->Get(0);
    TRegion* region = faction->GetRegions().Fetch(7, true);
    auto owned = std::make_unique<TGroup>();
    // The pointer is taken before ownership goes to the faction, since the smart pointer is empty
    // afterwards.
    TGroup* empty = owned.get();
    empty->UID = 901;
    empty->FactionUID = 5;
    empty->StartSubSpace = empty->EndSubSpace = 7;
    faction->AddGroup(std::move(owned));
    // The faction owns the stack and the region lists it. Both ties are needed here, because
    // killing the stack has to undo both.
    region->AttachGroup(empty, false);
    TGroup* source = empty;
    Put(Stack, Brigade, "First");
    EXPECT_TRUE(Stack.AddGroup(source, true, false));
    // The caller's pointer is cleared so that it does not go on pointing at the destroyed stack.
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(faction->Count(), 0);
    EXPECT_EQ(region->GetGroups().Count(), 0);

    // A borrowed last unit leaves its source behind, killed when asked.
    owned = std::make_unique<TGroup>();
    TGroup* lender = owned.get();
    lender->UID = 902;
    lender->FactionUID = 5;
    lender->StartSubSpace = lender->EndSubSpace = 7;
    faction->AddGroup(std::move(owned));
    region->AttachGroup(lender, false);
    TUnit* unit = Put(*lender, Train, "Baggage");
    // Taking the only unit empties the lender, which is then destroyed; its pointer must not be
    // used after this call, so the test asks the faction instead.
    EXPECT_TRUE(Stack.BorrowUnit(unit, true, false));
    EXPECT_EQ(unit->GetParentGroup(), &Stack);
    EXPECT_EQ(faction->Count(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(GroupTest, TheKindAndTheUnitOrder) {
    // An empty stack has kind 2, not 0, so 0 appears only once units have been taken in and
    // counted.
    EXPECT_EQ(Stack.GetKind(), 2); // empty
    Put(Stack, Train, "Baggage");
    Put(Stack, Brigade, "First");
    Put(Stack, LoneGeneral, "Harrow");
    Stack.Update(2);
    EXPECT_EQ(Stack.GetKind(), 0);
    EXPECT_EQ(Names(Stack), (std::vector<std::string>{"Baggage", "First", "Harrow"})); // depth 2 does not sort
    // Depth 3 sorts: the lone leader comes first, then the brigade, and the baggage goes to the
    // end.
    Stack.Update(3);
    // Sorted; the lone leader's unit takes its unit type's name.
    EXPECT_EQ(Names(Stack), (std::vector<std::string>{"General", "First", "Baggage"}));

    // In these steps the stack takes the highest ModelKind: wagons at 1 beside infantry at 0 give
    // 1, and infantry at 2 beside wagons at 1 give 2.
    UModels::Models->Get(Wagons)->ModelKind = 1;
    Stack.Update(2);
    EXPECT_EQ(Stack.GetKind(), 1);
    UModels::Models->Get(LineInf)->ModelKind = 2;
    // The lowest depth used here is already enough to bring the kind up to date.
    Stack.Update(1);
    EXPECT_EQ(Stack.GetKind(), 2);
    // The models are shared by the units of the test database, so they are set back before the
    // next step.
    UModels::Models->Get(Wagons)->ModelKind = 0;
    UModels::Models->Get(LineInf)->ModelKind = 0;

    // Suspended, the stack keeps its order.
    Stack.Insert(0, FilledUnit(Train, "Second Baggage"));
    // The train unit was just put in front, where a sort would not leave it. It is still there
    // after depth 3, so the flag holds back the sorting.
    Stack.SuspendUpdate = true;
    Stack.Update(3);
    EXPECT_EQ(Stack.GetUnit(0)->Name, "Second Baggage");
}

TEST_F(GroupTest, CreatingExtractingAndDeletingUnits) {
    USettings::FullDebug = true;
    // The UID argument of -2 asks for a fresh UID, and 99 is no type of the test database.
    EXPECT_EQ(Stack.CreateUnit(99, -2, 2, "Ghost"), nullptr);
    const std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    // Only the last line is compared, since the look-up of the unknown type may log lines of its
    // own before it.
    EXPECT_EQ(log.back(), Line(2, {"TGroup.CreateUnit", "Unit Def is unknown, Unit creation ignored"}));
    EXPECT_EQ(Stack.Count(), 0);

    TUnit* unit = Stack.CreateUnit(Brigade, -2, 2, "Raised");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetParentGroup(), &Stack);
    // CreateUnit also binds the unit: UID of the stack, faction and region are filled in without a
    // further call.
    EXPECT_EQ(unit->ParentGroupUID, 900);
    EXPECT_EQ(unit->FactionUID, 5);
    EXPECT_EQ(unit->SubSpace, 7);
    EXPECT_EQ(unit->Name, "Raised");
    EXPECT_EQ(Stack.GetUnitByUID(unit->UID, false), unit);
    // The stack holds one unit already, so a limit of 1 makes the next creation fail and answer
    // null.
    Stack.MaxUnits = 1;
    EXPECT_EQ(Stack.CreateUnit(Brigade, -2, 2, "Refused"), nullptr);

    // Releasing unbinds the unit and gives its ownership to the caller, who must keep it or hand
    // it on.
    std::unique_ptr<TUnit> released = Stack.ReleaseUnit(unit);
    ASSERT_EQ(released.get(), unit);
    EXPECT_EQ(unit->GetParentGroup(), nullptr);
    EXPECT_EQ(Stack.Count(), 0);
    ASSERT_TRUE(Stack.AddUnit(released, 2));
    // The unit is destroyed with this call, so the pointer is not used again.
    Stack.DeleteUnit(unit, false);
    EXPECT_EQ(Stack.Count(), 0);

    ClearLog();
    // The second argument set to true keeps a failed search quiet, which is why only the search
    // for the element below leaves a line.
    EXPECT_EQ(Stack.GetUnitByUID(77, true), nullptr);
    EXPECT_EQ(Stack.GetSubUnitByUID(77, false), nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(3, {"TGroup.GetSubUnitByUID", "The subunit of UID", "77",
                                                       "was not found"})});
}

TEST_F(GroupTest, LinksAndTargets) {
    TGroup fleet;
    fleet.UID = 901;
    fleet.FactionUID = 5;
    fleet.AutoName = "Fleet";
    Stack.AutoName = "Army";
    // Having no units, the stack has nothing to unlink and answers true; once it has a unit but no
    // link, the same call answers false and logs.
    EXPECT_TRUE(Stack.ClearBothLinking(false)); // empty
    Put(Stack, Brigade, "First");
    EXPECT_FALSE(Stack.ClearBothLinking(false));
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TGroup.ClearBothLinking", "The group", "900", "Army",
                                                       "is not linked to any group, nothing to do"})});
    ClearLog();
    Stack.MakeLinking(&fleet);
    EXPECT_EQ(Stack.LinkGroupUID, 901);
    // One call sets both ends, so the two stacks cannot disagree about their link.
    EXPECT_EQ(fleet.LinkGroupUID, 900);
    EXPECT_EQ(Log(), std::vector<std::string>{});
    TGroup other;
    other.UID = 902;
    Stack.MakeLinking(&other);
    // The message needs the former partner's UID, 901, and so is built before the link is
    // overwritten.
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TGroup.MakeLinking", "Group", "900", "Army",
                                                       "was previously linked to UID", "901", "and is asked to link to",
                                                       "902"})});

    ClearLog();
    fleet.TargetFactionUID = -1;
    Stack.SetTarget(&fleet);
    // A refused target leaves the field at -1 instead of storing the stack's own faction.
    EXPECT_EQ(Stack.TargetFactionUID, -1);
    EXPECT_EQ(Log(), std::vector<std::string>{Line(2, {"TGroup.SetTarget", "This group", "900", "Army",
                                                       "is targeting a group of his faction"})});
    fleet.FactionUID = 6;
    World.Factions()->Get(1)->LoyaltySide = 1; // another side: not an ally
    Stack.SetTarget(&fleet);
    EXPECT_EQ(Stack.TargetFactionUID, 6);
    EXPECT_EQ(Stack.TargetGroupUID, 901);
    Stack.ResetTarget();
    EXPECT_EQ(Stack.TargetFactionUID, -1);
    // The remembered former target is cleared as well, so no trace of faction 6 is left.
    EXPECT_EQ(Stack.PrevTargetFactionUID, -1);
}

TEST_F(GroupTest, TrimmingThePath) {
    struct Case {
        std::vector<int32_t> Path;
        int32_t End;
        std::string Expected;
    };
    // The stack stands in region 7. What lies before 7 is cut off, so 5, 6, 7, 8, 9 becomes 7, 8,
    // 9. The path is emptied when 7 is not on it, when nothing follows 7, or when the stack
    // already stands at its end.
    for (const Case& c : {Case{{5, 6, 7, 8, 9}, 9, "7|8|9|"}, Case{{5, 6, 9}, 9, ""}, Case{{6, 7}, 9, ""},
                          Case{{7, 8}, 7, ""}, Case{{}, 9, ""}}) {
        // This is the stack's own list and not a copy, so the cases are filled in and trimmed in
        // place.
        TIntList& path = Stack.GetPathList();
        path.Clear();
        for (int32_t region : c.Path) path.AddValue(region);
        Stack.EndSubSpace = c.End;
        Stack.TrimPath();
        EXPECT_EQ(path.ToFieldText(), c.Expected);
    }
}

} // namespace
