// The world's frame export: the step table and its sequence with one guard,
// the host's daily step on every third frame, the frame rate, automatic
// turns and the debug switches, the map-view flags, the region under the
// pointer, the cursor, the per-frame resets, the switch to the map and the
// random jumps, and the pending battle messages.
#include "presentation/ExportTestSupport.h"

#include "affairs/UGameEvent.h"
#include "ai/UAIEngine.h"
#include "core/UGlobProc.h"
#include "database/UFactionDef.h"
#include "platform/UPlatApp.h"
#include "shell/AudioTest.h"
#include "shell/UConsole.h"
#include "shell/UMediaLibrarian.h"
#include "shell/UDisplayOptions.h"
#include "shell/UMain.h"
#include "turn/UHost.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

using ExportTestSupport::TScopedStep;

// A step that adds one element on the layer of its row.
template <int Row> void Record(TGameSim& world, TListThings* list) {
    world.ExportElt(list, Row, 0, 0, ".", 0, 225, 255, 255, 255, 255);
}

template <size_t... Rows> std::vector<std::unique_ptr<TScopedStep>> RecordRows(std::index_sequence<Rows...>) {
    std::vector<std::unique_ptr<TScopedStep>> swapped;
    (swapped.push_back(std::make_unique<TScopedStep>(Rows + 1, &Record<int(Rows + 1)>)), ...);
    return swapped;
}

// The layers of the dump's elements: the rows that ran.
std::vector<int32_t> RowsRun(TListThings& list) {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < list.Count(); ++i) rows.push_back(list.Get(i)->Layer);
    return rows;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> rows;
    for (int32_t r = first; r <= last; ++r) rows.push_back(r);
    return rows;
}

class GameSimExportTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        Saved = {USettings::rulEconomyMode, USettings::inoReplay, USettings::aiAutoTurn, USettings::AllAI,
                 USettings::CPUThrottling, USettings::sysGameSimBorder, UGlobProc::DaysPerTurn};
        UMain::ExceptionCount = 0;
        UPlatApp::SetCursorShape(0);
    }
    void TearDown() override {
        Host().DailyRows = THost::DefaultDailyRows();
        Host().Processing = false;
        USettings::rulEconomyMode = Saved.EconomyMode;
        USettings::inoReplay = Saved.Replay;
        USettings::aiAutoTurn = Saved.AutoTurn;
        USettings::aiAutoTurnStart = 0;
        USettings::AllAI = Saved.AllAI;
        USettings::CPUThrottling = Saved.Throttling;
        USettings::sysGameSimBorder = Saved.Border;
        USettings::EditorMode = false;
        USettings::aiFlushOnCalc = false;
        UGlobProc::DaysPerTurn = Saved.DaysPerTurn;
        UDisplayOptions::ResetDefaults();
        UConsole::RandomMapJump = 0;
        UMain::ExceptionCount = 0;
        UPlatApp::SetCursorShape(0);
        ExportTest::TearDown();
    }
    THost& Host() { return *World->Host(); }
    // The host processes a turn of 30 days whose daily step counts its calls.
    void Processing() {
        UGlobProc::DaysPerTurn = 30;
        Host().Processing = true;
        Host().Day = 0;
        Host().DailyRows = {{"Count", [this](THost&) { return ++Steps, true; }, "Count", false}};
    }
    int32_t Steps = 0;
    struct {
        int32_t EconomyMode;
        bool Replay;
        int32_t AutoTurn;
        bool AllAI, Throttling;
        int32_t Border, DaysPerTurn;
    } Saved;
};

} // namespace

TEST_F(GameSimExportTest, TheTableNamesItsStepsInOrderWithTheirGates) {
    const std::vector<std::string> expected = {
        "PreExport", "Button tooltip", "Military", "Military Construct", "Economy", "Eco Widgets",
        "Regional Decisions", "SelGroup", "Structures", "Map Frame", "Main Bar", "MiniMap", "Region tool tip",
        "Region Indics", "Region Overlay", "Messages", "Model Detail", "Battle Report", "Event Window",
        "Score Window", "MultiChEvent", "Tutor Window", "Multiplayer Status Window", "Particles", "Map Aleas",
        "Map Console Sprite Edit", "Options", "Ledger", "YesNoDialog", "StringEdit", "Credits", "ProgessBar",
        "HostBattleAnim", "HostBombardAnim", "ExportBlockadePercentage", "Map view", "Files picking",
        "Factions picking", "Region First Click", "Replay", "Automatic Tooltips", "Cursor", "test Img", "Music",
        "Switch&Jump", "Ending"};
    std::vector<std::string> names;
    for (const TExportStep& step : UExportSteps::Steps()) names.push_back(step.Name);
    EXPECT_EQ(names, expected);

    // Every row records: economy mode 1 passes over 5 and 6, the replay off over 40.
    auto swapped = RecordRows(std::make_index_sequence<UExportSteps::StepCount>());
    USettings::rulEconomyMode = 1;
    USettings::inoReplay = false;
    Frame(1);
    std::vector<int32_t> rows = Range(1, 46);
    rows.erase(rows.begin() + 39);
    rows.erase(rows.begin() + 4, rows.begin() + 6);
    EXPECT_EQ(RowsRun(List), rows);
    USettings::rulEconomyMode = 2;
    USettings::inoReplay = true;
    Frame(2);
    EXPECT_EQ(RowsRun(List), Range(1, 46));
}

TEST_F(GameSimExportTest, AFailingStepEndsTheFramesExportAndTheNextFrameStartsAgain) {
    USettings::rulEconomyMode = 2;
    auto swapped = RecordRows(std::make_index_sequence<26>());
    TScopedStep options(27, [](TGameSim&, TListThings*) { throw std::runtime_error("boom"); });
    TScopedStep ledger(28, &Record<28>);
    Frame(1);
    EXPECT_EQ(RowsRun(List), Range(1, 26));
    EXPECT_EQ(LogWith("TGameSim.ExportData"),
              std::vector<std::string>{Line(3, {"TGameSim.ExportData", "Exception caught, ExportStep:", "Options",
                                                "boom"})});
    EXPECT_EQ(UMain::ExceptionCount, 1);
    // The over-draggable flag lives for one frame.
    World->SetOverDraggable(true);
    swapped.clear();
    Frame(2);
    EXPECT_FALSE(World->IsOverDraggable());
    // The next frame ran from the housekeeping on: the list it cleared holds
    // nothing of its own, and the failure came again.
    EXPECT_TRUE(World->ExportReady);
    EXPECT_EQ(LogWith("Exception caught, ExportStep:").size(), 2u);
    EXPECT_EQ(List.Count(), 0);
}

TEST_F(GameSimExportTest, BadInputToTheHousekeepingIsLoggedAndTheSequenceGoesOn) {
    // No list: the housekeeping stops at once, the later steps still run.
    TScopedStep ledger(28, [](TGameSim& world, TListThings*) { world.MapViewX = 28; });
    World->ExportData(nullptr);
    EXPECT_EQ(LogWith("TGameSim.PreExport"),
              std::vector<std::string>{Line(3, {"TGameSim.PreExport", "Entry param not initialized"})});
    EXPECT_FALSE(World->ExportReady);
    // Row 43 resets the jump request after row 28 set it.
    EXPECT_EQ(World->MapViewX, -1);

    // A fault inside (here at the first frame's version line): logged with
    // its stage as an error, and row 2 follows.
    ClearLog();
    TScopedStep button(2, &Record<2>);
    UProfiler::SetLogWatcher([](int32_t, int32_t, const std::string& line) {
        if (line.find("Game Engine version:") != std::string::npos) throw std::runtime_error("no version");
    });
    World->LeftClicked = true;
    Frame(0);
    UProfiler::SetLogWatcher(nullptr);
    EXPECT_EQ(RowsRun(List), std::vector<int32_t>{2});
    EXPECT_EQ(LogWith("TGameSim.PreExport"),
              std::vector<std::string>{Line(2, {"TGameSim.PreExport", "Exception caught, ExportStep:", "90",
                                                "no version"})});
    EXPECT_TRUE(World->LeftClicked); // stage 110 was not reached
    EXPECT_EQ(UMain::ExceptionCount, 1);
}

TEST_F(GameSimExportTest, TheHostResolvesADayOnEveryThirdFrameUnlessSomethingHoldsIt) {
    Processing();
    for (int32_t frame = 0; frame <= 6; ++frame) Frame(frame);
    EXPECT_EQ(Steps, 3);
    EXPECT_EQ(Host().Day, 3);
    EXPECT_EQ(Infos.FrameTargetFPS, 100);
    const std::vector<std::string> expected = {
        Line(0, {"Host MakeStep", "0"}),
        Line(0, {"TGameStatesHandler.ShowStatusText", "Processing day: 1/30", "0", "0"}),
        Line(0, {"Host MakeStep", "1"}),
        Line(0, {"TGameStatesHandler.ShowStatusText", "Processing day: 2/30", "0", "0"}),
        Line(0, {"Host MakeStep", "2"}),
        Line(0, {"TGameStatesHandler.ShowStatusText", "Processing day: 3/30", "0", "0"})};
    std::vector<std::string> both;
    for (const std::string& line : Log())
        if (line.find("Host MakeStep") != std::string::npos || line.find("ShowStatusText") != std::string::npos)
            both.push_back(line);
    EXPECT_EQ(both, expected);

    // Whatever holds the host, no day passes on a host frame.
    struct THold {
        const char* What;
        std::function<void()> Set, Clear;
    };
    const std::vector<THold> holds = {
        {"battle report", [&] { States.States.set(stBattleReport); }, [&] { States.States.reset(stBattleReport); }},
        {"battle log", [&] { States.States.set(stBattleLog); }, [&] { States.States.reset(stBattleLog); }},
        {"host scale", [&] { States.States.set(stHostScale); }, [&] { States.States.reset(stHostScale); }},
        {"modal window", [&] { World->ModalFrontEnd = 50003; }, [&] { World->ModalFrontEnd = -1; }},
        {"busy host", [&] { Host().BusyCount = 1; }, [&] { Host().BusyCount = 0; }},
    };
    for (const THold& hold : holds) {
        SCOPED_TRACE(hold.What);
        hold.Set();
        Frame(9);
        EXPECT_EQ(Steps, 3);
        hold.Clear();
    }
    Frame(9);
    EXPECT_EQ(Steps, 4);

    // A failing day skips the rest of the housekeeping but spends the click.
    Host().DailyRows = {{"Fail", [](THost&) { return false; }, "Fail", false}};
    World->LeftClicked = World->RightClicked = true;
    Infos.FrameTargetFPS = 7;
    Frame(12);
    EXPECT_FALSE(World->LeftClicked);
    EXPECT_FALSE(World->RightClicked);
    EXPECT_EQ(Infos.FrameTargetFPS, 7);

    // Outside hosting: 25 frames a second, unless the throttling sets it.
    Host().Processing = false;
    Frame(13);
    EXPECT_EQ(Infos.FrameTargetFPS, 25);
    USettings::CPUThrottling = true;
    Infos.FrameTargetFPS = 12;
    Frame(14);
    EXPECT_EQ(Infos.FrameTargetFPS, 12);
}

TEST_F(GameSimExportTest, AutomaticTurnsAndTheDebugSwitchesFollowFullDebug) {
    // Without FullDebug nothing of the debug switches outlives a frame.
    USettings::aiAutoTurn = 2;
    USettings::aiAutoTurnStart = 2;
    USettings::AllAI = true;
    USettings::aiFlushOnCalc = true;
    World->NoReSupply = true;
    States.ToState(stMilitary);
    Frame(1);
    EXPECT_EQ(USettings::aiAutoTurn, 0);
    EXPECT_EQ(USettings::aiAutoTurnStart, 0);
    EXPECT_FALSE(USettings::AllAI);
    EXPECT_FALSE(USettings::aiFlushOnCalc);
    EXPECT_FALSE(World->NoReSupply);
    EXPECT_FALSE(World->RevealAll);

    // With it, on the map: the turn ends (in edit mode it says it cannot),
    // the AI plays everyone and every stack shows.
    USettings::FullDebug = true;
    USettings::EditorMode = true;
    USettings::aiAutoTurn = 2;
    World->CurrentTurn = 3;
    World->LastTurn = 3;
    ClearLog();
    Frame(1);
    EXPECT_EQ(USettings::aiAutoTurn, 1);
    EXPECT_TRUE(USettings::AllAI);
    EXPECT_TRUE(World->RevealAll);
    EXPECT_EQ(LogWith("ShowStatusText").size(), 1u);

    // An internet game counts down without ending a turn; past the last
    // turn, or off the map, nothing counts.
    World->MultiplayerGame = true;
    ClearLog();
    Frame(2);
    EXPECT_EQ(USettings::aiAutoTurn, 0);
    EXPECT_EQ(LogWith("ShowStatusText"), std::vector<std::string>{});
    World->MultiplayerGame = false;
    USettings::aiAutoTurn = 1;
    World->CurrentTurn = 4;
    Frame(3);
    EXPECT_EQ(USettings::aiAutoTurn, 1);
    World->CurrentTurn = 3;
    States.OutMilitary();
    Frame(4);
    EXPECT_EQ(USettings::aiAutoTurn, 1);
}

TEST_F(GameSimExportTest, TheMapFlagsTheRegionUnderThePointerAndTheFirstClick) {
    USettings::sysGameSimBorder = 256;
    States.ToState(stMilitary);
    struct Case {
        int32_t X, Y;
        bool Map, Scroll, Wheel;
    };
    for (const Case& c : {Case{-255, 50, true, true, true}, Case{-256, 50, true, false, true},
                          Case{USettings::sysGameSimWidth + 255, 50, true, true, true},
                          Case{50, -256, true, false, true}, Case{50, 50, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        if (!c.Map) States.OutMilitary();
        World->CursorMapX = c.X;
        World->CursorMapY = c.Y;
        Frame(1);
        EXPECT_EQ(Infos.ScrollEnabled, c.Scroll);
        EXPECT_EQ(Infos.WheelZooms, c.Wheel);
    }
    // The wheel zooms only with the main map under the pointer.
    States.ToState(stMilitary);
    FrontEnd.FrontEndUnderMouse = 50007;
    Infos.WheelDelta = 120;
    Frame(1);
    EXPECT_FALSE(Infos.WheelZooms);
    EXPECT_EQ(Infos.WheelDelta, 0);
    EXPECT_EQ(World->CursorRegion, -1); // no region off the main map

    // Region 0 holds (50, 50), region 1 (250, 50); nothing at (150, 50).
    FrontEnd.FrontEndUnderMouse = 50001;
    World->PendingTarget = -999;
    struct Hover {
        int32_t X, Region, Frames;
        bool Click;
        int32_t Target;
    };
    for (const Hover& h : {Hover{50, 0, 1, false, -999}, Hover{60, 0, 2, false, -999}, Hover{150, -1, 1, true, -999},
                           Hover{250, 1, 1, false, -999}, Hover{260, 1, 2, true, 1}, Hover{50, 0, 1, true, 1}}) {
        SCOPED_TRACE(h.X);
        World->CursorMapX = h.X;
        World->LeftClicked = h.Click;
        Frame(5);
        EXPECT_EQ(World->CursorRegion, h.Region);
        EXPECT_EQ(World->CursorRegionFrames, h.Frames);
        EXPECT_EQ(World->PendingTarget, h.Target);
        EXPECT_FALSE(World->LeftClicked);
    }
}

TEST_F(GameSimExportTest, TheFirstFrameNamesTheEngine) {
    Frame(0);
    Frame(1);
    Frame(0 + 100);
    EXPECT_EQ(LogWith("Game Engine version:").size(), 1u);
    EXPECT_TRUE(World->ExportReady);
}

TEST_F(GameSimExportTest, TheCursorFollowsTheDragTheFactionAndTheDisplaySetting) {
    TFactionDef* def = A->GetFactionDef();
    ASSERT_TRUE(def);
    // The faction cursors are on with "Cursor = Software" in "Display.opt",
    // or without the key.
    struct Case {
        const char* What;
        std::string Display;
        bool OverDraggable, Player;
        std::string Text;
        bool AIBusy;
        int32_t Before, After;
    };
    const std::string software = "Cursor = Software\r\n";
    const std::vector<Case> cases = {
        {"over a stack", software, true, true, "3", false, 0, 2},
        {"no player", software, false, false, "3", false, 5, 0},
        {"faction number", software, false, true, "3", false, 0, 3},
        {"not a number", software, false, true, "abc", false, 4, 0},
        {"no cursor key", "Windowed = 1\r\n", false, true, "3", false, 0, 3},
        {"hardware cursor", "Cursor = Hardware\r\n", true, true, "3", false, 4, 0},
        {"AI at work", software, true, true, "3", true, 4, 4},
        {"hourglass", software, true, true, "3", false, TGameSim::crHourGlass, TGameSim::crHourGlass},
    };
    ASSERT_TRUE(Host().AIEngine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        UDisplayOptions::ResetDefaults();
        TFileParser::Release();
        UDisplayOptions::LoadDisplayOptions(Dir.Write("Display.opt", c.Display));
        def->Cursor = c.Text;
        World->CurrentFaction = c.Player ? A : nullptr;
        Host().AIEngine->Busy = c.AIBusy;
        TGameSim::SetScreenCursor(c.Before);
        void (*step)(TGameSim&, TListThings*) = c.OverDraggable
                                                    ? +[](TGameSim& w, TListThings*) { w.SetOverDraggable(true); }
                                                    : +[](TGameSim&, TListThings*) {};
        TScopedStep drag(3, step);
        Frame(1);
        EXPECT_EQ(TGameSim::GetScreenCursor(), c.After);
        Host().AIEngine->Busy = false;
    }
}

TEST_F(GameSimExportTest, TheFrameEndsWithTheResetsTheSwitchToTheMapAndRandomJumps) {
    World->MapViewX = World->MapViewY = 500;
    World->RegionsRecomputed = true;
    World->ScenarioBuilt = true;
    States.ToState(stMainMenu);
    Frame(1);
    EXPECT_EQ(World->MapViewX, -1);
    EXPECT_EQ(World->MapViewY, -1);
    EXPECT_FALSE(World->RegionsRecomputed);
    EXPECT_FALSE(World->ScenarioBuilt);
    EXPECT_FALSE(States.IsInState(stMainMenu));
    EXPECT_TRUE(States.IsInState(stMilitary));

    // Two jumps, one every 25 frames, each to the x and the y of a region
    // drawn among regions 1 and 2 (the dice of the count less one); the
    // request stands until the next frame's reset.
    UConsole::RandomMapJump = 2;
    static std::vector<std::pair<int32_t, int32_t>> requests;
    requests.clear();
    TScopedStep ending(46, [](TGameSim& w, TListThings*) { requests.emplace_back(w.MapViewX, w.MapViewY); });
    std::vector<int32_t> jumps;
    for (int32_t frame = 24; frame <= 76; ++frame) {
        Frame(frame);
        if (requests.back().first != -1) jumps.push_back(frame);
    }
    EXPECT_EQ(jumps, (std::vector<int32_t>{25, 50}));
    EXPECT_EQ(UConsole::RandomMapJump, 0);
    for (int32_t frame : jumps) {
        const auto [x, y] = requests[size_t(frame - 24)];
        EXPECT_TRUE(x == Regions->Get(1)->X || x == Regions->Get(2)->X) << x;
        EXPECT_TRUE(y == Regions->Get(1)->Y || y == Regions->Get(2)->Y) << y;
    }
}

TEST_F(GameSimExportTest, PendingBattleMessagesAreLookedForWhileTheHostProcesses) {
    auto message = [&](int32_t kind) {
        TGameEventStruc record;
        record.SubType = kind;
        record.FactionUID = A->UID;
        A->GetGameEvents().Add(TGameEvent::Create(record));
    };
    for (int32_t kind : {1, 2, 24, 5, 23}) message(kind);
    World->CheckNewMessages = true;
    World->BattlePauseMessage = 0;
    Processing();
    Host().BusyCount = 1; // no day passes
    Frame(1);
    EXPECT_EQ(World->BattlePauseMessage, 2);
    // Past the battle (its window opens it and moves on): the next one.
    World->BattlePauseMessage = 3;
    Frame(2);
    EXPECT_EQ(World->BattlePauseMessage, 4);
    // Not processing, no pause, or the new windows: the index stays.
    World->BattlePauseMessage = 3;
    USettings::inoUseNewWindowsCW = true;
    Frame(3);
    USettings::inoUseNewWindowsCW = false;
    EXPECT_EQ(World->BattlePauseMessage, 3);
    Host().Processing = false;
    Frame(4);
    EXPECT_EQ(World->BattlePauseMessage, 3);
    Host().Processing = true;
    World->BattlePauseMessage = -1;
    Frame(5);
    EXPECT_EQ(World->BattlePauseMessage, -1);
    // The end of the list stops it.
    A->GetGameEvents().Clear();
    for (int32_t kind : {1, 2}) message(kind);
    World->BattlePauseMessage = 0;
    Frame(6);
    EXPECT_EQ(World->BattlePauseMessage, 2);
    Host().BusyCount = 0;
}

namespace {

// The media librarian of two of the bundled module's musics on OpenAL's null
// device, with no music playing.
class ExportMusicTest : public GameSimExportTest {
protected:
    void SetUp() override {
        AudioTest::UseNullDevice();
        GameSimExportTest::SetUp();
        const std::string bundled = TestSupport::SourceDir() + "/modules/MOX/Sounds/";
        Dir.Write("Sounds/Sounds.ini", "Sound0 = a.wav\r\n");
        Dir.Write("Sounds/Musics.ini", "Music0 = CMN_PCE_theme.mp3\r\nMusic1 = AAA_WAR_march.mp3\r\n");
        std::filesystem::copy_file(bundled + "SoftClick.wav", Dir.File("Sounds/a.wav"));
        for (const char* music : {"CMN_PCE_theme.mp3", "AAA_WAR_march.mp3"})
            std::filesystem::copy_file(bundled + music, Dir.File(std::string("Sounds/") + music));
        UMediaLibrarian::MusicEnabled = true;
        UMediaLibrarian::MusicList.clear();
        Librarian = std::make_unique<TMediaLibrarian>(Dir.File("Graphics"), nullptr, Dir.File("Sounds"));
        Librarian->StopAllMusic();
        SavedMusic = {USettings::MusicDelay, USettings::MusicDelayLong, USettings::inoShowMusicNameWhenPlayed};
        USettings::MusicDelay = 1;
        USettings::MusicDelayLong = 4000;
        ClearLog();
    }
    void TearDown() override {
        USettings::MusicDelay = SavedMusic.Delay;
        USettings::MusicDelayLong = SavedMusic.Long;
        USettings::inoShowMusicNameWhenPlayed = SavedMusic.ShowName;
        Librarian.reset();
        UMediaLibrarian::MusicList.clear();
        GameSimExportTest::TearDown();
    }
    std::unique_ptr<TMediaLibrarian> Librarian;
    struct {
        int32_t Delay, Long;
        bool ShowName;
    } SavedMusic;
};

} // namespace

TEST_F(ExportMusicTest, MusicStartsOnItsIntervalAfterFrame2000AndResumesAfterAPause) {
    USettings::inoShowMusicNameWhenPlayed = true;
    for (int32_t frame : {2000, 3000, 3999}) {
        Frame(frame);
        EXPECT_FALSE(Librarian->IsMusicPlaying()) << frame;
    }
    Frame(4000);
    ASSERT_TRUE(Librarian->IsMusicPlaying());
    const std::vector<std::string> shown = LogWith("Now playing:");
    ASSERT_EQ(shown.size(), 1u);
    const bool named = shown[0] == Line(0, {"TGameStatesHandler.ShowStatusText", "Now playing: CMN_PCE_theme", "3000",
                                            "0"}) ||
                       shown[0] == Line(0, {"TGameStatesHandler.ShowStatusText", "Now playing: AAA_WAR_march",
                                            "3000", "0"});
    EXPECT_TRUE(named) << shown[0];
    // While one plays, no other starts.
    Frame(8000);
    EXPECT_EQ(LogWith("Now playing:").size(), 1u);

    // A pause of a message window: kept for 5 s, resumed after.
    Librarian->PauseMusic(true);
    World->MusicPauseTick = Now - 5000;
    Frame(8001);
    EXPECT_EQ(World->MusicPauseTick, Now - 5000);
    EXPECT_FALSE(Librarian->IsMusicPlaying());
    World->MusicPauseTick = Now - 5001;
    Frame(8002);
    EXPECT_EQ(World->MusicPauseTick, 0);
    EXPECT_TRUE(Librarian->IsMusicPlaying());

    // No music, or only the faction's when none is its own or common: silence.
    Librarian->StopAllMusic();
    USettings::MusicDelay = 0;
    Frame(12000);
    EXPECT_FALSE(Librarian->IsMusicPlaying());
}
