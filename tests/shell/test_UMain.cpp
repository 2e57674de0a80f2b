// The main window: its placement, the cursor table, the waiting updater, the
// exception handler, activation, the first screen and the splash drawn
// off-screen, and a whole windowed start on a copy of the bundled module
// with its frame hook, the close button's question and the shut-down.
#include "core/UFileParser.h"
#include "core/UGameRecords.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatScreen.h"
#include "platform/UPlatSystem.h"
#include "core/UGlobProc.h"
#include "platform/UPlatWindow.h"
#include "settings/USettings.h"
#include "shell/AudioTest.h"
#include "shell/ShellPictures.h"
#include "shell/UDataParser.h"
#include "shell/UDisplayOptions.h"
#include "shell/UFSplash.h"
#include "shell/UMain.h"
#include "shell/URenderer.h"
#include "shell/USplash.h"
#include "support/TestSupport.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "ui/UFrontEnd.h"
#include "ui/UZulDxComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string ModuleSource = TestSupport::SourceDir() + "/modules/MOX";

constexpr uint32_t Black = 0xFF000000u;

// Saves and restores the globals the main window's tests change.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AudioTest::UseNullDevice();
        TestSupport::ResetLogger(Dir.File("main log.txt"));
        SavedGraphics = UGlobVar::GraphicsFolder;
        SavedProgram = UGlobVar::ProgramFolder;
        SavedSettings = UGlobVar::SettingsFolder;
        // A main window's shut-down writes its settings here.
        UGlobVar::SettingsFolder = Dir.Path();
        UDisplayOptions::ResetDefaults();
        UMain::ExceptionCount = 0;
    }
    void TearDown() override {
        UGlobVar::GraphicsFolder = SavedGraphics;
        UGlobVar::ProgramFolder = SavedProgram;
        UGlobVar::SettingsFolder = SavedSettings;
        UDisplayOptions::ResetDefaults();
        UMain::ExceptionCount = 0;
        USettings::CPUSleepMode = false;
        UGameSim::BackgroundHosting = false;
        TestSupport::ResetLogger();
    }
    std::string MainLog() const { return TestSupport::ReadFile(Dir.File("main log.txt")); }

    TestSupport::TTempDir Dir;
    std::string SavedGraphics, SavedProgram, SavedSettings;
};

// An off-screen window with its screen, as the start-up makes them.
struct TTestWindow {
    std::unique_ptr<UPlatWindow::TPlatWindow> Window;
    UPlatScreen::TPlatScreen Screen;
    TTestWindow() {
        std::string error;
        Window = UPlatWindow::TPlatWindow::Create("Zul", 640, 480, error);
        EXPECT_TRUE(Window) << error;
        if (Window) {
            EXPECT_TRUE(Screen.Init(error)) << error;
        }
    }
    ~TTestWindow() {
        Screen.Release();
        Window.reset();
    }
    // The colour of a picture's pixel, drawn alone at its size.
    uint32_t PicturePixel(const std::string& file, int32_t x, int32_t y) {
        std::string error;
        auto picture = UPlatScreen::TPlatTexture::FromFile(file, error);
        EXPECT_TRUE(picture) << error;
        if (!picture) return 0;
        Screen.BeginFrame(picture->Width(), picture->Height());
        Screen.Clear(Black);
        Screen.DrawPicture(*picture, 0, 0, picture->Width(), picture->Height());
        return Screen.ReadPixel(x, y);
    }
};

} // namespace

TEST_F(MainWindowTest, WindowPlacementFollowsTheDisplaySwitches) {
    struct Case {
        bool Borderless, Windowed, FullScreen;
        bool ExpMax, ExpFull, ExpBorderless;
        int32_t Left, Top, Width, Height;
    } cases[] = {
        {true, true, false, false, false, true, 320, 28, 1280, 1024},
        {true, false, false, true, false, true, 0, 0, 1920, 1080},
        {false, true, false, false, false, false, 320, 28, 1280, 1024},
        {false, false, false, false, false, false, 320, 28, 1280, 1024},
        {true, true, true, false, true, true, 0, 0, 1920, 1080},
    };
    for (const auto& c : cases) {
        UDisplayOptions::Borderless = c.Borderless;
        UDisplayOptions::Windowed = c.Windowed;
        UDisplayOptions::FullScreen = c.FullScreen;
        const auto place = UDisplayOptions::PlaceWindow(1920, 1080, 1280, 1024);
        const std::string at = std::to_string(c.Borderless) + std::to_string(c.Windowed) + std::to_string(c.FullScreen);
        EXPECT_EQ(place.Maximized, c.ExpMax) << at;
        EXPECT_EQ(place.FullScreen, c.ExpFull) << at;
        if (c.ExpMax || c.ExpFull) continue;
        EXPECT_EQ(place.Borderless, c.ExpBorderless) << at;
        EXPECT_EQ(place.Left, c.Left) << at;
        EXPECT_EQ(place.Top, c.Top) << at;
        EXPECT_EQ(place.Width, c.Width) << at;
        EXPECT_EQ(place.Height, c.Height) << at;
    }
}

TEST_F(MainWindowTest, CursorTableFollowsCursorsIni) {
    const std::string graphics = Dir.File("Graphics");
    UGlobVar::GraphicsFolder = graphics;
    UPlatFiles::CreateDirs(graphics + "/Cursors/Set");
    const std::string cursor = ModuleSource + "/Graphics/Cursors/Cursor1.cur";
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(UPlatFiles::CopyFile(cursor, graphics + "/Cursors/Set/C" + std::to_string(i) + ".cur", true));
    Dir.Write("Graphics/Cursors/Set/Broken.cur", "not a cursor");
    const std::string ini = graphics + "/Cursors/Cursors.ini";

    TMain main;
    auto preset = [&](int32_t index) { main.Cursors[index].File = "preset"; };

    // Fewer than 10 cursors: the file is refused, nothing loaded.
    Dir.Write("Graphics/Cursors/Cursors.ini", "number = 9\r\n1 = Cursors\\Set\\C1.cur\r\n");
    preset(1);
    main.LoadCursors();
    EXPECT_EQ(main.Cursors[1].File, "preset");
    EXPECT_NE(MainLog().find("TMain.LoadCursors                     Incorrect File format Cursors.ini !"),
              std::string::npos)
        << MainLog();
    EXPECT_NE(MainLog().find("[Error    ]"), std::string::npos);

    // Twelve cursors without keys 5 and 11; key 3 names a missing file, key 4
    // one that does not decode.
    std::string text = "number = 12\r\n";
    for (int i = 1; i <= 12; ++i) {
        if (i == 5 || i == 11) continue;
        std::string name = "Cursors\\Set\\C" + std::to_string(i) + ".cur";
        if (i == 3) name = "Cursors\\Set\\Missing.cur";
        if (i == 4) name = "Cursors\\Set\\Broken.cur";
        text += std::to_string(i) + " = " + name + "\r\n";
    }
    TFileParser::Release();
    Dir.Write("Graphics/Cursors/Cursors.ini", text);
    for (int32_t i : {0, 3, 4, 5, 11}) preset(i);
    main.LoadCursors();
    EXPECT_EQ(main.Cursors[0].File, "");         // the default is the system arrow again
    EXPECT_EQ(main.Cursors[5].File, "preset");   // 1 to 9 without a key stay
    EXPECT_EQ(main.Cursors[11].File, "");        // above 9 without a key: reset
    EXPECT_EQ(main.Cursors[3].File, "");         // missing file: reset
    EXPECT_EQ(main.Cursors[4].File, "");         // undecodable: reset
    for (int32_t i : {1, 2, 6, 10, 12}) {
        EXPECT_EQ(main.Cursors[i].File, graphics + "/Cursors/Set/C" + std::to_string(i) + ".cur") << i;
        EXPECT_TRUE(main.Cursors[i].Cursor) << i;
    }

    // A number far past the keys: the cursors of the table past the last
    // key are reset, no entry is made for the others, and the keys load.
    TFileParser::Release();
    Dir.Write("Graphics/Cursors/Cursors.ini", "number = 2000000000\r\n40 = Cursors\\Set\\C2.cur\r\n");
    preset(500);
    main.LoadCursors();
    EXPECT_EQ(main.Cursors[40].File, graphics + "/Cursors/Set/C2.cur");
    EXPECT_EQ(main.Cursors[500].File, "");
    EXPECT_EQ(main.Cursors.count(41), 0u);
    EXPECT_EQ(main.Cursors.count(1000000), 0u);
    TFileParser::Release();
}

TEST_F(MainWindowTest, WaitingUpdaterReplacesTheUpdater) {
    UGlobVar::ProgramFolder = Dir.Path() + "/";
    Dir.Write("Updater.exe", "old");
    Dir.Write("_Updater.exe", "new");
    TMain::InstallPendingUpdater();
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Updater.exe")), "new");
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("_Updater.exe")));
    TMain::InstallPendingUpdater(); // nothing waits: nothing changes
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Updater.exe")), "new");

    // With an "Updater" folder its two files are used, not those beside the program.
    UPlatFiles::CreateDirs(Dir.File("Updater"));
    Dir.Write("_Updater.exe", "beside");
    Dir.Write("Updater/_Updater.exe", "newer");
    TMain::InstallPendingUpdater();
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Updater/Updater.exe")), "newer");
    EXPECT_FALSE(UPlatFiles::FileExists(Dir.File("Updater/_Updater.exe")));
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("_Updater.exe")), "beside");
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Updater.exe")), "new");
}

TEST_F(MainWindowTest, ExceptionsAreLoggedAndCountedAndABurstAsksToEnd) {
    TMain main;
    main.AppException("TMain", "list index out of bounds (3)");
    EXPECT_EQ(UMain::ExceptionCount, 1);
    EXPECT_NE(MainLog().find("Main unexpected exception TMain , list index out of bounds (3) try: 0"),
              std::string::npos)
        << MainLog();
    EXPECT_TRUE(UPlatDialogs::History().empty());

    // At 100 the question comes first; No goes on, and the next one asks again.
    UMain::ExceptionCount = 100;
    UPlatDialogs::SetDefaultAnswer(UPlatDialogs::mrNo);
    main.AppException("TMain", "again");
    EXPECT_EQ(UMain::ExceptionCount, 101);
    ASSERT_EQ(UPlatDialogs::History().size(), 1u);
    const auto& asked = UPlatDialogs::History().back();
    EXPECT_EQ(asked.Message, "DirectX to Main invalid call (Burst Mode)\n\rWould you like to terminate the application?");
    ASSERT_EQ(asked.Buttons.size(), 2u);
    EXPECT_EQ(asked.Buttons[0].ModalResult, UPlatDialogs::mrYes);
    EXPECT_EQ(asked.Buttons[1].ModalResult, UPlatDialogs::mrNo);
    EXPECT_NE(MainLog().find("Main unexpected exception TMain , again try: 100"), std::string::npos);
    main.AppException("TMain", "and again");
    EXPECT_EQ(UPlatDialogs::History().size(), 2u);
    EXPECT_EQ(UMain::ExceptionCount, 102);

    // Yes ends the process at once.
    TestSupport::THaltGuard halt;
    UPlatDialogs::SetDefaultAnswer(UPlatDialogs::mrYes);
    EXPECT_THROW(main.AppException("TMain", "last"), TestSupport::THaltRequested);
}

TEST_F(MainWindowTest, SleepModeStopsTheFrameTimerOfAnInactiveWindow) {
    TMain main;
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    main.GlobalTimer.Enabled = true;
    main.WndProc(false); // without the sleep mode nothing changes
    EXPECT_TRUE(main.GlobalTimer.Enabled);
    USettings::CPUSleepMode = true;
    main.WndProc(false);
    EXPECT_FALSE(main.GlobalTimer.Enabled);
    main.WndProc(true);
    EXPECT_TRUE(main.GlobalTimer.Enabled);
    // The progress window keeps the frames running.
    states.ToState(stProgress);
    main.WndProc(false);
    EXPECT_TRUE(main.GlobalTimer.Enabled);
    states.OutState(stProgress);
    main.WndProc(false);
    EXPECT_FALSE(main.GlobalTimer.Enabled);
}

// The frame tick on a fake clock, with a renderer and a data parser that
// draw nowhere.
TEST_F(MainWindowTest, TheFrameTickThrottlesForgivesExceptionsAndSurvivesAFailingFrame) {
    TMain main;
    TRenderer renderer{TRendererSetup{}};
    TDataParser parser;
    TGameSim world;
    UGameSim::GameSim = &world;
    main.Renderer = &renderer;
    main.DataParser = &parser;
    main.GlobalTimer.Enabled = true;
    main.DrawingEnabled = true;
    int64_t now = 0;
    main.Clock = [&now] { return now; };
    main.CursorPos = [](int32_t& x, int32_t& y) { x = 40, y = 30; };
    TRenderInfos& view = *renderer.Infos;
    const bool savedThrottling = USettings::CPUThrottling;

    // A busy host: no frame.
    world.Host()->BusyCount = 1;
    main.FrameTick();
    EXPECT_EQ(renderer.FrameCount, 0);
    world.Host()->BusyCount = 0;
    main.FrameTick();
    EXPECT_EQ(renderer.FrameCount, 1);
    EXPECT_EQ(view.CursorX, 40);

    // Idle: 25 less the whole seconds, never below 10.
    USettings::CPUThrottling = true;
    for (const auto& [at, target] : {std::pair<int64_t, int64_t>{1500, 24}, {6500, 19}, {15000, 10}, {40000, 10}}) {
        now = at;
        main.FrameTick();
        EXPECT_EQ(view.FrameTargetFPS, target) << at;
    }
    EXPECT_EQ(main.GlobalTimer.TargetFPS, 10);
    USettings::CPUThrottling = savedThrottling;

    // One exception forgiven on frame numbers 0, 50, 100 ..., below 0 too.
    UMain::ExceptionCount = 0;
    for (const auto& [frame, count] : {std::pair<int32_t, int32_t>{0, -1}, {1, -1}, {49, -1}, {50, -2}, {100, -3}}) {
        view.FrameNumber = frame;
        main.FrameTick();
        EXPECT_EQ(UMain::ExceptionCount, count) << frame;
    }

    // A frame that raises reaches the exception handler; the next tick runs.
    UMain::ExceptionCount = 0;
    renderer.OnHover = [](const TParamsGen&) { throw std::runtime_error("hover failed"); };
    main.GlobalTimer.OnTimer = [&main] { main.FrameTick(); };
    UPlatWindow::TFrameTimer::SetTickSource([&now] { return now; });
    now += 1000;
    main.PollTimer();
    EXPECT_FALSE(main.InTick);
    EXPECT_NE(MainLog().find("Main unexpected exception TMain , hover failed"), std::string::npos) << MainLog();
    renderer.OnHover = nullptr;
    const int32_t frames = renderer.FrameCount;
    now += 1000;
    main.PollTimer();
    EXPECT_EQ(renderer.FrameCount, frames + 1);
    UPlatWindow::TFrameTimer::SetTickSource(nullptr);

    // The client area at the screen's corner: more than 5 pixels is activity.
    view.CursorX = view.CursorY = 0;
    view.LastActivityTick = 7;
    now = 90000;
    main.FormMouseMove(0, 5, 5);
    EXPECT_EQ(view.LastActivityTick, 7);
    main.FormMouseMove(0, 6, 0);
    EXPECT_EQ(view.LastActivityTick, 90000);
    UGameSim::GameSim = nullptr;
    main.Renderer = nullptr;
    main.DataParser = nullptr;
}

TEST_F(MainWindowTest, TheBackgroundHostWritesNoBrightnessAtShutDown) {
    UGlobVar::SettingsFolder = Dir.Path();
    Dir.Write("Display.opt", "BrigthnessLevel = 0\r\n");
    USettings::BrigthnessLevel = -30;
    UGameSim::BackgroundHosting = true;
    {
        TMain main;
        main.FormDestroy();
    }
    EXPECT_EQ(TestSupport::ReadFile(Dir.File("Display.opt")), "BrigthnessLevel = 0\r\n");
    UGameSim::BackgroundHosting = false;
    USettings::BrigthnessLevel = 0;
}

TEST_F(MainWindowTest, FirstScreenShowsItsPictureAboveTheBlackPanel) {
    // The picture is found from the program folder, whatever the case of "Mox".
    UGlobVar::ProgramFolder = Dir.Path() + "/";
    UPlatFiles::CreateDirs(Dir.File("MOX/Graphics"));
    const std::string picture = Dir.File("MOX/Graphics/FirstScreen.png");
    ASSERT_TRUE(UPlatFiles::CopyFile(ModuleSource + "/Graphics/FirstScreen.png", picture, true));
    UDisplayOptions::Windowed = true;
    UDisplayOptions::Borderless = false;
    UPlatWindow::TPlatWindow* window = nullptr;
    TTestWindow test;
    ASSERT_TRUE(test.Window);
    window = test.Window.get();
    const uint32_t expected = test.PicturePixel(picture, 10, 10);

    TFSplash first(*window, test.Screen);
    first.SetWindow(640, 480);
    first.SetMax(12);
    first.SetStatus("Zul 2.0");
    for (int i = 0; i < 7; ++i) first.Step();
    int32_t w = 0, h = 0;
    window->GetClientSize(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const std::vector<uint32_t> frame = test.Screen.ReadBack();
    ASSERT_EQ(frame.size(), size_t(640 * 480));
    EXPECT_EQ(frame[10 * 640 + 10], expected);
    EXPECT_NE(expected, Black);
    // Rows 439 to 479: black but for the label (left) and the bar (right half).
    int label = 0, bar = 0, other = 0;
    for (int32_t y = 439; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            if (frame[size_t(y) * 640 + size_t(x)] == Black) continue;
            if (x < 200) ++label;
            else if (x >= 320 && x < 632 && y >= 451 && y < 468) ++bar;
            else ++other;
        }
    EXPECT_GT(label, 20);
    EXPECT_GT(bar, 1000);
    EXPECT_EQ(other, 0);
    // The bar stands at 7 of 12: its green part ends a little past the middle.
    const int32_t split = 321 + (310 * 7) / 12;
    EXPECT_EQ(frame[size_t(460) * 640 + size_t(split - 3)] & 0xFFFFFF, 0x25B006u);
    EXPECT_NE(frame[size_t(460) * 640 + size_t(split + 3)] & 0xFFFFFF, 0x25B006u);

    // Without the picture the form stays black above the panel.
    UGlobVar::ProgramFolder = Dir.Path() + "/nowhere/";
    TFSplash empty(*window, test.Screen);
    empty.SetWindow(640, 480);
    EXPECT_EQ(test.Screen.ReadPixel(10, 10), Black);
}

TEST_F(MainWindowTest, SplashShowsItsPictureAtTheFirstTickAndItsKeysToggleTheEditorModes) {
    const std::string graphics = Dir.File("Graphics");
    UGlobVar::GraphicsFolder = graphics;
    UPlatFiles::CreateDirs(graphics);
    ASSERT_TRUE(UPlatFiles::CopyFile(ModuleSource + "/Graphics/Splash.png", graphics + "/Splash.png", true));
    TTestWindow test;
    ASSERT_TRUE(test.Window);
    const uint32_t expected = test.PicturePixel(graphics + "/Splash.png", 100, 100);
    const bool editor = USettings::EditorMode;
    UDisplayOptions::Windowed = true;

    int64_t now = 5000;
    UPlatWindow::TFrameTimer::SetTickSource([&] { return now; });
    {
        // Without a timed picture the splash picture comes at the first tick.
        TSplash splash(*test.Window, test.Screen);
        EXPECT_EQ(splash.TimedSplashStart, -1);
        EXPECT_FALSE(splash.LogoTimerEnabled);
        EXPECT_TRUE(splash.lbVersion.Visible);
        splash.SetWindow(403, 301, 0, 0);
        splash.Paint();
        EXPECT_EQ(test.Screen.ReadPixel(100, 100), expected);

        splash.FormKeyDown(120);
        EXPECT_EQ(splash.lbStatus.Caption, editor ? "Edit Mode OFF" : "Edit Mode ON");
        splash.FormKeyDown(120);
        EXPECT_EQ(USettings::EditorMode, editor);
        EXPECT_EQ(splash.lbStatus.Caption, editor ? "Edit Mode ON" : "Edit Mode OFF");
        const bool mapEditor = USettings::MapEditorMode;
        splash.FormKeyDown(121);
        EXPECT_EQ(splash.lbStatus.Caption, mapEditor ? "Map Edit Mode OFF" : "Map Edit Mode ON");
        splash.FormKeyDown(121);
        EXPECT_EQ(USettings::MapEditorMode, mapEditor);
    }
    {
        // A timed picture stays 3000 ms, or until a key is pressed.
        ASSERT_TRUE(UPlatFiles::CopyFile(ModuleSource + "/Graphics/FirstScreen.png", graphics + "/TimedSplash.png", true));
        TSplash splash(*test.Window, test.Screen);
        EXPECT_EQ(splash.TimedSplashStart, 5000);
        EXPECT_EQ(splash.ShownPicture, graphics + "/TimedSplash.png");
        now += 3000;
        splash.LogoTimerTimer();
        EXPECT_TRUE(splash.LogoTimerEnabled);
        now += 1;
        splash.LogoTimerTimer();
        EXPECT_FALSE(splash.LogoTimerEnabled);
        EXPECT_EQ(splash.ShownPicture, graphics + "/Splash.png");
    }
    {
        TSplash splash(*test.Window, test.Screen);
        splash.FormKeyDown(32);
        splash.LogoTimerTimer();
        EXPECT_EQ(splash.ShownPicture, graphics + "/Splash.png");
    }
    {
        // A splash picture that does not decode is told and the splash goes on.
        UPlatFiles::DeleteFile(graphics + "/TimedSplash.png");
        Dir.Write("Graphics/Splash.png", "no picture");
        TSplash splash(*test.Window, test.Screen);
        EXPECT_EQ(splash.ShownPicture, "");
        EXPECT_TRUE(splash.lbContact.Visible);
        ASSERT_FALSE(UPlatDialogs::History().empty());
        EXPECT_EQ(UPlatDialogs::History().back().Message, "Error when loading Splash picture !");
    }
    UPlatWindow::TFrameTimer::SetTickSource(nullptr);
}

// A whole windowed start on a copy of the bundled module.
class WindowedStartTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fs::create_directories(Root());
        fs::copy(ModuleSource, Root() + "/MOX", fs::copy_options::recursive);
        SavedExe = UPlatSystem::ExecutablePath();
        UPlatSystem::SetExecutablePath(Root() + "/zul");
        UPlatApp::SetCommandLine({});
    }
    void TearDown() override {
        UMain::CloseApplication();
        TFSplash::PaintObserver = nullptr;
        UPlatSystem::SetExecutablePath(SavedExe);
        TFileParser::Release();
        USettings::Language = 0;
        USettings::BrigthnessLevel = 0;
        MainWindowTest::TearDown();
    }
    std::string Root() const { return Dir.File("program"); }
    std::string StartLog() const { return TestSupport::ReadFile(Root() + "/MOX/Logs/!Main log.txt"); }
    std::string SavedExe;
};

TEST_F(WindowedStartTest, StartsRendersThroughTheHostAndLeavesOnTheQuitQuestion) {
    struct TSeen {
        std::string Label;
        int32_t Position, Max;
    };
    std::vector<TSeen> seen;
    TFSplash::PaintObserver = [&](const TFSplash& f) {
        if (seen.empty() || seen.back().Label != f.LabelCaption || seen.back().Position != f.ProgressPosition)
            seen.push_back({f.LabelCaption, f.ProgressPosition, f.ProgressMax});
    };
    ASSERT_EQ(UMain::RunStartup(), 0) << StartLog();
    TMain* main = UMain::Main;
    ASSERT_TRUE(main);
    EXPECT_EQ(StartLog().find("[Error    ]"), std::string::npos) << StartLog();
    EXPECT_NE(StartLog().find("Global Load Time:"), std::string::npos);

    // The first screen: the version, then the engine parts, the bar at 7 of 12.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().Position, 7);
    EXPECT_EQ(seen.back().Max, 12);
    std::vector<std::string> labels;
    for (const auto& s : seen)
        if (labels.empty() || labels.back() != s.Label) labels.push_back(s.Label);
    const std::vector<std::string> expected{"", "Zul 2.0", "Loading the engine 2/3", "Loading the engine 3/3"};
    EXPECT_EQ(labels, expected);

    // The data parser's stage comes between the world and the renderer,
    // which calls its mouse handlers; both read the renderer's view.
    const std::string log = StartLog();
    const size_t parserStage = log.find("Starting Data Parser");
    EXPECT_LT(log.find("Game World & attached DBs"), parserStage);
    EXPECT_LT(parserStage, log.find("Data Parser", parserStage + 20));
    EXPECT_LT(log.find("Data Parser", parserStage + 20), log.find("Starting Renderer"));
    ASSERT_TRUE(main->DataParser && main->Renderer);
    EXPECT_EQ(main->DataParser->RenderInfos, main->Renderer->Infos.get());
    EXPECT_TRUE(main->Renderer->OnThingPressed && main->Renderer->OnThingReleased && main->Renderer->OnHover);
    EXPECT_EQ(main->Renderer->Things, main->DataParser->DisplayList.get());

    // The host's repaint reaches the window's frame: the main menu's
    // background tile (tools/make_pictures.py: MenuBack64.png).
    ASSERT_TRUE(UGameSim::GameSim);
    const int32_t frames = main->FrameCount;
    UGameSim::GameSim->Host()->Repaint(-1);
    EXPECT_EQ(main->FrameCount, frames + 1);
    EXPECT_EQ(main->OmegaScreen.ReadPixel(5, 5), UGlobProc::MakeARGB(70, 52, 36, 255));

    // Alt+F4 on the map: the next close is swallowed, the one after asks.
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    EXPECT_EQ(&states, &main->StatesHandler);
    states.ToState(stMilitary);
    int32_t key = 115;
    main->FormKeyDown(key, UPlatWindow::ssAlt);
    int32_t action = TMain::caHide;
    main->FormClose(action);
    EXPECT_EQ(action, TMain::caNone);
    EXPECT_FALSE(main->StatesHandler.QuestionPending());
    main->FormClose(action);
    // The module's yes/no dialog asks (no message box).
    EXPECT_FALSE(main->StatesHandler.QuestionPending());
    EXPECT_TRUE(states.IsInState(stYesNoDialog));
    EXPECT_EQ(states.YesNoPurpose, 2);
    EXPECT_TRUE(states.IsState(stMainMenu));

    // Its OK button leaves: the loop ends with 0, and the shut-down keeps
    // the brightness.
    TZulDxComponent* ok = UFrontEnd::FrontEnd->Widgets->GetComponentByName("YesNoDialog.BtnOk", true);
    ASSERT_TRUE(ok && ok->OnClick);
    ok->OnClick(ok);
    USettings::BrigthnessLevel = -30;
    EXPECT_EQ(main->Run(), 0);
    EXPECT_TRUE(main->StatesHandler.QuitChosen);
    UMain::CloseApplication();
    EXPECT_FALSE(UMain::Main);
    EXPECT_FALSE(THost::RenderHook);
    std::string value;
    TFileParser::Release();
    TFileParser::GetValue(Root() + "/MOX/Settings/Display.opt", "BrigthnessLevel", "", true, value);
    EXPECT_EQ(value, "-30");
}

TEST_F(WindowedStartTest, TheCyrillicLanguageKeepsTheVersionOnTheFirstScreen) {
    std::vector<std::string> labels;
    TFSplash::PaintObserver = [&](const TFSplash& f) {
        // The language is chosen once the settings are read.
        USettings::Language = 4;
        if (labels.empty() || labels.back() != f.LabelCaption) labels.push_back(f.LabelCaption);
    };
    ASSERT_EQ(UMain::RunStartup(), 0) << StartLog();
    const std::vector<std::string> expected{"", "Zul 2.0"};
    EXPECT_EQ(labels, expected);
}

namespace {

// The frame's pixels as a file of colour words, and back.
void WriteFrame(const std::string& path, const std::vector<uint32_t>& pixels) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * sizeof(uint32_t)));
}

std::vector<uint32_t> ReadFrame(const std::string& path) {
    const std::string data = TestSupport::ReadFile(path);
    std::vector<uint32_t> pixels(data.size() / sizeof(uint32_t));
    std::memcpy(pixels.data(), data.data(), pixels.size() * sizeof(uint32_t));
    return pixels;
}

} // namespace

// The program's sound, in the wave-file back end's output: music 0 from the
// start, then the lever of the switch from the military map to the
// economy. The frame after the switch is the one of a start on the null
// device, and of a start without any sound device (which says so once).
TEST_F(WindowedStartTest, PlaysMusicAndTheLeverAndDrawsAsASilentStart) {
    // Starts, switches to the economy map, lets the sounds play and gives the frame.
    const auto startAndSwitch = [&] {
        EXPECT_EQ(UMain::RunStartup(), 0) << StartLog();
        TMain* main = UMain::Main;
        if (!main || !UGameSim::GameSim) return std::vector<uint32_t>();
        const bool multiMode = USettings::inoEnableMultiMode;
        USettings::inoEnableMultiMode = true;
        TGameStatesHandler& states = UGameStatesHandler::GameStates();
        states.ToState(stMilitary);
        states.ToEconomy();
        USettings::inoEnableMultiMode = multiMode;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        UGameSim::GameSim->Host()->Repaint(-1);
        // The frame's width and height first, then its pixels.
        std::vector<uint32_t> frame{uint32_t(main->OmegaScreen.FrameWidth()), uint32_t(main->OmegaScreen.FrameHeight())};
        const std::vector<uint32_t> pixels = main->OmegaScreen.ReadBack();
        frame.insert(frame.end(), pixels.begin(), pixels.end());
        const std::string log = StartLog();
        EXPECT_EQ(log.find("[Error    ]"), std::string::npos) << log;
        EXPECT_EQ(log.find("[Critical ]"), std::string::npos) << log;
        UMain::CloseApplication();
        return frame;
    };
    const char* mode = std::getenv("ZUL_AUDIO_MODE");
    const char* frameFile = std::getenv("ZUL_FRAME_FILE");
    if (mode && AudioTest::InChild({})) {
        const std::string wave = Dir.File("out.wav");
        if (std::string(mode) == "wave") ::setenv("ALSOFT_CONF", AudioTest::WaveConfig(Dir, wave).c_str(), 1);
        else ::setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
        const std::string warning = "Unable init sound system. ErrorCode: ";
        const std::vector<uint32_t> frame = startAndSwitch();
        WriteFrame(frameFile, frame);
        const std::string log = StartLog();
        if (std::string(mode) != "wave") {
            const size_t first = log.find(warning);
            EXPECT_NE(first, std::string::npos) << log;
            EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << log;
            return;
        }
        EXPECT_EQ(log.find(warning), std::string::npos) << log;
        const AudioTest::TWave out(wave);
        ASSERT_GT(out.Rate, 0);
        EXPECT_TRUE(AudioTest::HasTone(out.Left, 0, out.At(0.5), AudioTest::MusicTone(0), out.Rate));
        EXPECT_FALSE(AudioTest::HasTone(out.Left, 0, out.At(0.5), AudioTest::MusicTone(2), out.Rate));
        EXPECT_TRUE(AudioTest::ToneSomewhere(out, 0, AudioTest::SoundTone(64)));
        EXPECT_FALSE(AudioTest::ToneSomewhere(out, 0, AudioTest::SoundTone(75)));
        return;
    }
    const std::vector<uint32_t> silent = startAndSwitch();
    ASSERT_GT(silent.size(), 2u);
    // The frames as PNG files, kept when they differ.
    const auto save = [](const std::vector<uint32_t>& frame, const std::string& name) {
        const std::string path = ::testing::TempDir() + "/" + name + ".png";
        if (frame.size() > 2)
            ShellPictures::Save(path, int32_t(frame[0]), int32_t(frame[1]),
                                std::vector<uint32_t>(frame.begin() + 2, frame.end()));
        return path;
    };
    for (const std::string child : {"wave", "none"}) {
        const std::string file = Dir.File(child + ".frame");
        AudioTest::InChild({"ZUL_AUDIO_MODE=" + child, "ZUL_FRAME_FILE=" + file});
        const std::vector<uint32_t> frame = ReadFrame(file);
        if (frame != silent)
            ADD_FAILURE() << "the frame with the " << child << " back end differs: " << save(frame, "frame_" + child)
                          << " and " << save(silent, "frame_null");
    }
}
