// The game-state handler: state names, membership, the screens and the map
// sub-states with their alternate mode, the front ends' display decisions,
// the exclusive windows, closing front ends and the typed characters.
#include "database/DbTest.h"

#include "core/UGlobClasses.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UGameStatesHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the status texts and sounds the routines give.
class TStatesRecorder : public TGameStatesHandler {
public:
    std::vector<std::string> Statuses, Sounds;
    // Keeps the text and ignores both numbers.
    void ShowStatusText(const std::string& text, int32_t, int32_t) override { Statuses.push_back(text); }
    void PlaySound(const std::string& alias) override { Sounds.push_back(alias); }
};

// The front-end kinds the tests bind, unbound again afterwards.
struct TStatesKind {
    const char* Name;
    int32_t Uid;
};
// SetUp binds each row and TearDown binds the same names to -1, so a kind added here is covered in
// both.
constexpr TStatesKind StatesKinds[] = {{"MAINMAP", 50001},  {"MAINMENU", 50002}, {"MAINBAR", 50003},
                                       {"MAPFRAME", 50004}, {"STACKWIN", 50005}, {"MSGDETAIL", 50006},
                                       {"MESSAGES", 50007}, {"ECONWIN", 50008},  {"LEDGER", 50009}};

// The recorder is both the object under test and the handler installed for the whole program, so
// code that reaches the states through the global pointer changes the same set the test reads.
class GameStatesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        USettings::FullDebug = true;
        SavedMultiMode = USettings::inoEnableMultiMode;
        // Read before the loop, whose first row binds the MAINMAP kind. TearDown writes the value
        // back after its own loop has bound that kind to -1; in the other order the saved value
        // could be lost.
        SavedMainMap = UGameSim::MAINMAP;
        for (const TStatesKind& kind : StatesKinds)
            UFrontEnd::BindFrontEndKind(kind.Name, kind.Uid);
        UGameStatesHandler::SetGameStates(&States);
    }
    void TearDown() override {
        // Cleared before the fixture goes, since the pointer refers to its States member.
        UGameStatesHandler::SetGameStates(nullptr);
        for (const TStatesKind& kind : StatesKinds)
            UFrontEnd::BindFrontEndKind(kind.Name, -1);
        UGameSim::MAINMAP = SavedMainMap;
        USettings::inoEnableMultiMode = SavedMultiMode;
        UFrontEnd::FrontEnd = nullptr;
        DbTest::TearDown();
    }
    // The displayed states, by value.
    std::vector<int32_t> Shown() const {
        // Scans the values upwards, so expected lists are in numeric order and not in the order in
        // which the states were entered.
        std::vector<int32_t> shown;
        for (int32_t s = 0; s < 88; ++s)
            if (States.IsInState(s)) shown.push_back(s);
        return shown;
    }
    // The error lines of the log (requests left out).
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        // Tag 0 marks the lines that merely record a request. The rfind at position 0 below
        // matches the tag at the start of a line only.
        const std::string report = UProfiler::SeverityTags[0];
        for (const std::string& line : Log())
            if (line.rfind(report, 0) != 0) faults.push_back(line);
        return faults;
    }

    TStatesRecorder States;
    bool SavedMultiMode = false;
    int32_t SavedMainMap = -1;
};

TEST_F(GameStatesTest, NamesGiveTheirValuesAndAnUnknownNameIsLoggedAsNone) {
    // Values the rest of the program and the layout files rely on.
    const std::pair<const char*, int32_t> known[] = {
        {"stNone", 0},    {"stMainMenu", 1}, {"stFactionPick", 8}, {"stFilePick", 9},     {"stProgress", 24},
        {"stReplay", 25}, {"stMPMenu", 35},  {"stWMCols", 53},     {"stGUIInspector", 82}};
    for (const auto& [name, value] : known)
        EXPECT_EQ(States.StrStateToGameState(name), value) << name;
    const auto& names = TGameStatesHandler::StateNames();
    // This round trip compares the name table with itself, so a table shifted by one entry could
    // still pass. The literal numbers above are what pin the values.
    for (int32_t i = 0; i < GameStateCount; ++i)
        EXPECT_EQ(States.StrStateToGameState(names[size_t(i)]), i);
    // The log has to be empty at this point because the check after the bad name compares all of
    // it.
    EXPECT_TRUE(Log().empty());

    // The name differs from stMainMenu in its letter case alone, so the lookup is case-sensitive.
    EXPECT_EQ(States.StrStateToGameState("stmainmenu"), stNone);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(2, {"TGameStatesHandler.StrStateToGameState", "The state", "stmainmenu",
                                  "is unknown, check your DFMs. Mistyped or 2+ occurences"})}));
}

TEST_F(GameStatesTest, MembershipStartsWithTheMainMenuAndUnhandledValuesChangeNothing) {
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu}));
    EXPECT_TRUE(States.IsPlainMainMenu());
    // These queries just answer false. The comparison of the whole log below shows that they log
    // nothing either.
    for (int32_t outside : {-1, 83, 87, 88, 200})
        EXPECT_FALSE(States.IsInState(outside)) << outside;

    // A request is logged with severity 0 before it is looked at, and a refusal follows with
    // severity 2. That gives two lines for each of the three calls, and the displayed set stays as
    // it was.
    States.ToState(stControls);
    States.OutState(stMilitary);
    States.ToState(88);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu}));
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(0, {"TGameStatesHandler.ToState", "10"}),
                         Line(2, {"TGameStatesHandler.ToState", "The state", "10", "is not handled."}),
                         Line(0, {"TGameStatesHandler.OutState", "2"}),
                         Line(2, {"TGameStatesHandler.OutState", "The state", "2", "is not handled."}),
                         Line(0, {"TGameStatesHandler.ToState", "88"}),
                         Line(2, {"TGameStatesHandler.ToState", "The state", "88", "is not handled."})}));

    // A window comes and goes by value; the pickers spoil the plain menu.
    States.ToState(stLedger);
    EXPECT_TRUE(States.IsLedger());
    States.OutState(stLedger);
    EXPECT_FALSE(States.IsLedger());
    States.ToState(stFilePick);
    EXPECT_FALSE(States.IsPlainMainMenu());
}

TEST_F(GameStatesTest, FrontEndsAreShownByTheScreenAndTheSubState) {
    // In the answers 1 means show, 2 means hide and 0 means no decision, as for a UID that is
    // bound to no kind.
    const auto decisions = [this] {
        std::vector<int32_t> d;
        for (int32_t uid : {50001, 50002, 50003, 50004, 50005, 50006, 0})
            d.push_back(States.GetFrontEndDisplayState(uid));
        return d;
    };
    // MAINMAP, MAINMENU, MAINBAR, MAPFRAME, STACKWIN, MSGDETAIL, an unbound UID.
    EXPECT_EQ(decisions(), (std::vector<int32_t>{2, 1, 2, 2, 2, 2, 0}));
    States.ToMilitary();
    // On the map the main menu is hidden and the bar and frame appear, but the stack window and
    // message detail stay hidden: being on the map does not open them.
    EXPECT_EQ(decisions(), (std::vector<int32_t>{1, 2, 1, 1, 2, 2, 0}));
    EXPECT_TRUE(States.ShowsMessages());
    EXPECT_EQ(States.GetFrontEndDisplayState(50007), 1);
    // The flag is on only while the replay state is entered. It is off again for the checks below,
    // so they depend on the state alone.
    USettings::inoReplay = true;
    States.ToState(stReplay);
    USettings::inoReplay = false;
    EXPECT_EQ(States.GetFrontEndDisplayState(50003), 2);
    EXPECT_EQ(States.GetFrontEndDisplayState(50001), 1);
    // Neither a screen nor the map: the map keeps its flag.
    States.States.reset();
    EXPECT_EQ(decisions(), (std::vector<int32_t>{0, 0, 0, 2, 2, 2, 0}));
    States.ToState(stLedger);
    EXPECT_EQ(States.GetFrontEndDisplayState(50009), 1);
}

TEST_F(GameStatesTest, SubStatesNeedTheMultiModeAndTheirButtonsSwitchTheAlternateMode) {
    // Without the multi mode the economy request is dropped silently: no state, no text. Military
    // is still reachable.
    USettings::inoEnableMultiMode = false;
    States.ToEconomy();
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu}));
    EXPECT_TRUE(States.Statuses.empty());
    States.ToMilitary();
    EXPECT_TRUE(States.IsMilitary());
    EXPECT_EQ(States.Statuses, (std::vector<std::string>{"strMilitaryModeStatus"}));
    EXPECT_TRUE(States.Sounds.empty());

    USettings::inoEnableMultiMode = true;
    States.Statuses.clear();
    States.ToEconomy();
    EXPECT_EQ(States.GetSubState(), stEconomy);
    EXPECT_FALSE(States.IsInState(stMilitary));
    // The main menu's state is still set beside the sub-state, so this value alone does not tell
    // which screen is in front.
    EXPECT_TRUE(States.IsInState(stMainMenu));
    EXPECT_EQ(States.Statuses, (std::vector<std::string>{"strEconomyModeStatus"}));
    EXPECT_EQ(States.Sounds, (std::vector<std::string>{"$sndLever"}));

    // Asking for the sub-state that is already shown turns its alternate mode on, and asking again
    // turns it off.
    States.ToEconomy();
    EXPECT_TRUE(States.SubMode);
    EXPECT_EQ(States.Statuses.back(), "strEconomyMode strBuildingSubModeStatus");
    // Sounds is not cleared between the calls: the first lever is from entering economy, and the
    // last two entries are from this switch.
    EXPECT_EQ(States.Sounds, (std::vector<std::string>{"$sndLever", "$sndLever", "$sndToEconomySubState"}));
    States.ToEconomy();
    EXPECT_FALSE(States.SubMode);
    // The text is the mode's name, a space and the alternate mode's text. With that mode off the
    // last part is empty, which leaves the trailing space.
    EXPECT_EQ(States.Statuses.back(), "strEconomyMode ");

    // Turns the alternate mode on once more, to show that changing to diplomacy switches it off
    // and does not carry it over.
    States.ToEconomy();
    States.ToDiplomacy();
    EXPECT_FALSE(States.SubMode);
    EXPECT_EQ(States.GetSubState(), stDiplomacy);
    // Works only for the sub-state being shown: social is ignored while diplomacy is up, and
    // diplomacy is accepted.
    States.SetSubModeOn(stSocial);
    EXPECT_FALSE(States.SubMode);
    States.SetSubModeOn(stDiplomacy);
    EXPECT_TRUE(States.SubMode);
    EXPECT_TRUE(States.IsInNonMilitarySubState());
    // The social button again keeps the mode and shows no text.
    States.ToSocial();
    const size_t texts = States.Statuses.size();
    States.ToSocial();
    EXPECT_EQ(States.Statuses.size(), texts);
    EXPECT_FALSE(States.SubMode);
}

TEST_F(GameStatesTest, TheMainMenuClosesTheMapAndItsWindows) {
    States.ToMilitary();
    // Windows open together (their own routines would close one another).
    for (TGameState w : {stLedger, stWarmap, stBattleLog})
        States.States.set(w);
    // The ledger is no window of the map's: it stays.
    States.ToMPMenu();
    // The map with its war map and battle log is gone, and the main menu has given way to the
    // multiplayer one.
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stLedger, stMPMenu}));
    States.ToMainMenu();
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stLedger}));

    // Faults() reads the whole log, so the lines of the steps above are dropped first.
    ClearLog();
    States.ToMilitary();
    // Unlike ToMainMenu just before, the reset closes the ledger too.
    States.ResetToMainMenu();
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu}));
    // The reset also passes the military state, value 2, to OutState, which answers with this
    // line; the set checked above no longer contains it.
    EXPECT_EQ(Faults(), (std::vector<std::string>{
                            Line(2, {"TGameStatesHandler.OutState", "The state", "2", "is not handled."})}));
}

TEST_F(GameStatesTest, ExclusiveWindowsCloseButTheKeptOne) {
    for (TGameState w : {stLedger, stResearchWin, stResearchTreeWin, stObjectives, stCredits})
        States.States.set(w);
    // The war map closes the others; the research tree goes with the
    // research window.
    States.ShowWarmap(true);
    // The credits are not among the exclusive windows, so they stay open through each of the calls
    // in this test.
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stCredits, stWarmap}));
    States.States.set(stArmyOutliner);
    // The argument is the one window to keep: the war map closes and the outliner stays. Without
    // an argument, as below, none is kept.
    States.CloseExclusiveWindows(stArmyOutliner);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stCredits, stArmyOutliner}));
    States.CloseExclusiveWindows();
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stCredits}));
}

TEST_F(GameStatesTest, ClosingAFrontEndReturnsToTheOneItWasOpenedFrom) {
    TFrontEnd frontEnd;
    UFrontEnd::FrontEnd = &frontEnd;
    // Hands the definition to the front end and returns a borrowed pointer to the last entry,
    // which is the one just added. GameState is the state's name as text, and closing or reopening
    // goes by it.
    auto add = [&](int32_t uid, const std::string& state) {
        auto def = std::make_unique<TFrontEndDef>();
        def->UID = uid;
        def->GameState = state;
        return frontEnd.Add(std::move(def)), frontEnd.Get(frontEnd.Count() - 1);
    };
    TFrontEndDef* options = add(50010, "stOptions");
    TFrontEndDef* ledger = add(50011, "stLedger");
    options->Action = "LoadGame";
    ledger->OpenedFrom = 50010;
    ledger->Action = "Replay";
    States.ToState(stLedger);
    // Leaves stLedger, enters the state of front end 50010 because OpenedFrom names it, and then
    // resets OpenedFrom and Action, so that a second close would not return there again.
    States.CloseFrontEnd(*ledger);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{stMainMenu, stOptions}));
    EXPECT_EQ(ledger->OpenedFrom, -1);
    EXPECT_EQ(ledger->Action, "NoActionCoded");

    // On the map, a new modal front end first closes the one recorded.
    TGameSim world;
    UGameSim::GameSim = &world;
    States.ToMilitary();
    States.ToState(stLedger);
    // Nothing was recorded before this, so the ledger stays. The next call finds 50011 recorded
    // and closes it before it records 50010.
    world.SetModalFrontEnd(50011);
    EXPECT_TRUE(States.IsLedger());
    world.SetModalFrontEnd(50010);
    EXPECT_FALSE(States.IsLedger());
    EXPECT_EQ(world.ModalFrontEnd, 50010);
    // Without a simulation the modal front end is taken as -1, which is the UID in the first log
    // line below.
    UGameSim::GameSim = nullptr;

    // Nothing recorded as the modal front end, or a button that is none.
    ClearLog();
    EXPECT_FALSE(States.CloseModalDialog());
    States.Cancel(77);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         Line(3, {"TGameStatesHandler.CloseModalDialog", "Front End not found (UID):", "-1"}),
                         Line(3, {"TGameStatesHandler.Cancel", "Button not found (UID):", "77"})}));
}

TEST_F(GameStatesTest, TypedCharactersAreKeptForTheTextEntryDialog) {
    // With no text entry open the key is not taken: the result is false and LastChar stays 0.
    EXPECT_FALSE(States.KeyPress('a'));
    EXPECT_EQ(States.LastChar, 0);
    States.ToState(stStringEdit);
    EXPECT_TRUE(States.KeyPress('a'));
    EXPECT_EQ(States.LastChar, 97);
    States.SetEditString("Army");
    EXPECT_EQ(States.GetEditString(), "Army");
}

} // namespace
