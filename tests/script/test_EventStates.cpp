// Event states: their saved block written and read, the block checks, the
// look-up by name and the counting of runs and limits.
#include "database/DbTest.h"

#include "script/UEventStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests build single states by hand to check the text block, then put states in a TEventStates
// list to check look-up and limits. The list owns its states and finds them by name without regard
// to outer blanks or case, and the order in the list decides between equal names. Runs are counted
// on the state itself, whereas raising a limit goes through the list, by name.
class EventStatesTest : public DbTest {};

// Sets the fields directly, without the list, so that counts and limits no normal run would give,
// such as negative ones, can be tried.
TEventState MakeState(const std::string& name, int32_t occurences, int32_t maxOccurs) {
    TEventState state;
    state.Name = name;
    state.Occurences = occurences;
    state.MaxOccurs = maxOccurs;
    return state;
}

} // namespace

TEST_F(EventStatesTest, StatesWriteTheirBlockAndReadItBack) {
    std::vector<std::string> lines = {"kept"};
    // Serialize appends to the lines it is given: "kept" must still stand first.
    ASSERT_TRUE(MakeState("Fall of Rome", 3, 999).Serialize(&lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "{EventState}", "Name=Fall of Rome", "Occurences=3",
                                               "MaxOccurs=999", "{/EventState}"}));

    // The cases cover a name with a blank, an empty name and both ends of the 32-bit range. The
    // lowest value is written as a subtraction because 2147483648 does not fit an int32_t before
    // the minus is applied.
    const TEventState cases[] = {MakeState("A", 0, 1), MakeState("Storm", -4, -999), MakeState("x y", 999, 999),
                                 MakeState("", -2147483647 - 1, 2147483647)};
    for (const TEventState& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> block;
        ASSERT_TRUE(c.Serialize(&block));
        // The game file indents nested blocks.
        for (std::string& line : block) line = "  " + line;
        TEventState read;
        ASSERT_TRUE(read.UnSerialize(&block));
        EXPECT_EQ(read.Name, c.Name);
        EXPECT_EQ(read.Occurences, c.Occurences);
        EXPECT_EQ(read.MaxOccurs, c.MaxOccurs);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(EventStatesTest, BlocksReadTheirKeysOnlyAtTheirPlaces) {
    // Name, Occurences and MaxOccurs are each looked for on one fixed line after the start tag:
    // the first, second and third. With MaxOccurs put first, no key stands on its own line, so
    // nothing is read. In the short block the third line is already the end tag, so MaxOccurs
    // becomes 0.
    const struct {
        const char* Name;
        std::vector<std::string> Lines;
        std::string ReadName;
        int32_t Occurences, MaxOccurs;
    } cases[] = {
        {"tags only", {"{EventState}", "{/EventState}"}, "", 0, 0},
        {"blanks and case of keys", {"{EventState}", "  name = Siege ", "OCCURENCES=2", "maxoccurs =5", "{/EventState}"},
         "Siege", 2, 5},
        {"misplaced keys", {"{EventState}", "MaxOccurs=5", "Name=Siege", "Occurences=2", "{/EventState}"}, "", 0, 0},
        {"counts that are no numbers", {"{EventState}", "Name=N", "Occurences=2.5", "MaxOccurs=x", "{/EventState}"},
         "N", 0, 0},
        {"short block", {"{EventState}", "Name=N", "Occurences=7", "{/EventState}"}, "N", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The state starts with other values, so the expected "" and 0 show that a key not found
        // resets its field instead of keeping the old value.
        TEventState state = MakeState("old", 9, 9);
        ASSERT_TRUE(state.UnSerialize(&c.Lines));
        EXPECT_EQ(state.Name, c.ReadName);
        EXPECT_EQ(state.Occurences, c.Occurences);
        EXPECT_EQ(state.MaxOccurs, c.MaxOccurs);
    }
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

TEST_F(EventStatesTest, BadBlocksAreLoggedAndLeaveTheStateAlone) {
    USettings::FullDebug = true;
    const std::vector<std::string> oneLine = {"{EventState}"};
    const std::vector<std::string> lowerTag = {"{eventstate}", "Name=N", "{/EventState}"};
    const std::vector<std::string> noEnd = {"{EventState}", "Name=N", "{/Event}"};
    const struct {
        const char* Name;
        // A pointer, so that a null list can be a case beside the real ones.
        const std::vector<std::string>* Lines;
        std::string Logged;
    } cases[] = {
        {"no list", nullptr, Line(3, {"TEventState.UnSerialize", "Uninialized container data"})},
        {"one line", &oneLine, Line(1, {"TEventState.UnSerialize", "Too few entries", "1"})},
        {"start tag in lower case", &lowerTag,
         Line(1, {"TEventState.UnSerialize", "Wrong start tag, found:", "{eventstate}", "expected:", "{EventState}"})},
        {"wrong end tag", &noEnd,
         Line(1, {"TEventState.UnSerialize", "Wrong end tag, found:", "{/Event}", "expected:", "{/EventState}"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearLog();
        TEventState state;
        EXPECT_FALSE(state.UnSerialize(c.Lines));
        EXPECT_EQ(state.Name, "");
        EXPECT_EQ(state.Occurences, 0);
        EXPECT_EQ(state.MaxOccurs, 0);
        // Exactly one entry is expected: the first check that fails ends the reading.
        EXPECT_EQ(Log(), std::vector<std::string>{c.Logged});
    }

    ClearLog();
    EXPECT_FALSE(MakeState("Storm", 1, 2).Serialize(nullptr));
    EXPECT_EQ(Log(), std::vector<std::string>{
                         Line(3, {"TEventState.Serialize", "Uninialied container data for event", "Storm"})});
}

TEST_F(EventStatesTest, TheFirstStateOfANameIsFoundWhateverItsBlanksAndCase) {
    TEventStates states;
    EXPECT_EQ(states.FindByName("Storm"), nullptr);
    // The list takes ownership, so the raw pointer is kept for comparing identities. It is valid
    // only as long as the list holds the state.
    auto add = [&states](const std::string& name) {
        auto state = std::make_unique<TEventState>();
        state->Name = name;
        TEventState* raw = state.get();
        const int32_t index = states.Add(std::move(state));
        EXPECT_EQ(index, states.Count() - 1);
        return raw;
    };
    TEventState* storm = add(" Storm ");
    add("Siege");
    add("STORM");
    // Both " Storm " and "STORM" match; the earlier one in the list wins.
    EXPECT_EQ(states.FindByName("storm"), storm);
    EXPECT_EQ(states.FindByName("  sTORM\t"), storm);
    // The whole name must match, not just its beginning.
    EXPECT_EQ(states.FindByName("Sieg"), nullptr);

    // The look-up follows every change of the list: states added after a
    // look-up, taken out, put in front, exchanged, or a list read afresh.
    TEventState* later = add("Flood");
    EXPECT_EQ(states.FindByName("flood"), later);
    // This destroys the state behind storm, so from here the result is checked by its name. Siege,
    // STORM and Flood remain.
    states.Delete(0);
    EXPECT_EQ(states.FindByName("Storm")->Name, "STORM");
    // Index 1 is STORM. Extract hands its ownership to the caller, and no state of that name is
    // left until the Insert below puts it in front.
    std::unique_ptr<TEventState> taken = states.Extract(1);
    EXPECT_EQ(states.FindByName("storm"), nullptr);
    states.Insert(0, std::move(taken));
    EXPECT_EQ(states.FindByName("storm")->Name, "STORM");
    TEventState* front = add("storm ");
    // The list is STORM, Siege, Flood, "storm " before the exchange. Swapping the first and last
    // makes the newer state the first match.
    states.Exchange(0, states.Count() - 1);
    EXPECT_EQ(states.FindByName("STORM"), front);
    states.Clear();
    EXPECT_EQ(states.FindByName("Flood"), nullptr);
    TEventState* read = add("Drought");
    EXPECT_EQ(states.FindByName("drought"), read);
    EXPECT_EQ(states.FindByName("Storm"), nullptr);
}

TEST_F(EventStatesTest, AnEventOfLimit999RunsThatOftenAndThenSleeps) {
    TEventStates states;
    TEventState* state = states.Ensure("Raid", 999);
    EXPECT_EQ(states.Ensure(" raid", 3), state); // made once, limit kept
    int32_t runs = 0;
    // More attempts than the limit: 999 run and the other 501 are skipped by IsSpent.
    for (int32_t attempt = 0; attempt < 1500; ++attempt) {
        if (state->IsSpent()) continue;
        state->CountRun();
        ++runs;
    }
    EXPECT_EQ(runs, 999);
    EXPECT_EQ(state->Occurences, 999);
    // A count that a script set beyond the cap stays there.
    state->Occurences = 1200;
    // CountRun neither adds to a count above 999 nor cuts it back to 999.
    state->CountRun();
    EXPECT_EQ(state->Occurences, 1200);
    EXPECT_EQ(states.Count(), 1);
}

TEST_F(EventStatesTest, AttackRulesRaiseLimitsThatAreNotFixed) {
    const struct {
        // A limit rises by one unless the runs have already passed it: 3 runs of 3 give 4, but 5
        // runs of 2 stay at 2. The limit -999 stays as it is, while 999 is raised like other
        // limits, to 1000.
        int32_t Occurences, MaxOccurs, Raised;
    } cases[] = {{0, 1, 2}, {3, 3, 4}, {5, 2, 2}, {0, -999, -999}, {999, 999, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MaxOccurs);
        TEventStates states;
        TEventState* state = states.Ensure("Revolt", c.MaxOccurs);
        state->Occurences = c.Occurences;
        states.RaiseLimit("REVOLT");
        EXPECT_EQ(state->MaxOccurs, c.Raised);
    }
    TEventStates states;
    // An unknown name gets a new state with no runs and the limit 1, so the event can run once.
    states.RaiseLimit("Revolt");
    ASSERT_EQ(states.Count(), 1);
    EXPECT_EQ(states.Get(0)->Name, "Revolt");
    EXPECT_EQ(states.Get(0)->Occurences, 0);
    EXPECT_EQ(states.Get(0)->MaxOccurs, 1);
}
