#include "shell/UMain.h"

#include "core/UFileParser.h"
#include "core/UGameRecords.h"
#include "core/UFontHandler.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/USysInfo.h"
#include "core/UZulMessageDlg.h"
#include "core/ZUProcUtils.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UButtonDefs.h"
#include "database/UDoodad.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "shell/UDataParser.h"
#include "shell/UDisplayOptions.h"
#include "shell/UFSplash.h"
#include "shell/UMediaLibrarian.h"
#include "shell/URenderer.h"
#include "shell/USplash.h"
#include "shell/UThing.h"
#include "turn/UHost.h"
#include "turn/UGameSim.h"
#include "ui/UFrontEnd.h"
#include "ui/UZulDxComponents.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>

namespace UMain {

int32_t ExceptionCount = 0;
TMain* Main = nullptr;

namespace {

std::atomic<bool> gStopRequested{false};

// The stopwatch slot of the start-up stages. The timed loaders inside a
// stage run slot 450 for their own lines: a stage on that slot would log
// only the time since its last loader started.
constexpr int32_t StageSlot = 451;

void StartStage() {
    UProfiler::ProfilerStart(StageSlot);
}

// A timed stage ends with its label, the milliseconds of its slot and "ms".
void LogStage(const std::string& label) {
    UProfiler::WriteLog({label, UProfiler::ProfilerElapsed(StageSlot, "", false) / 1000, "ms"}, 0, false,
                        false, 0);
}

const std::string Stars(80, '*');

// Every entry of the background host begins with "BgHosting".
void LogHosting(TLogValues values) {
    values.insert(values.begin(), "BgHosting");
    UProfiler::WriteLog(values, 0, true, false, 0);
}

void LogBanner() {
    LogHosting({Stars});
    LogHosting({"*****                 Zul Background Hosting                               *****"});
    LogHosting({Stars});
}

} // namespace

// The global objects the start-up creates, each published through its global
// pointer, and freed in the reverse order of their creation.
class TGlobalObjects {
public:
    TGlobalObjects() = default;
    TGlobalObjects(const TGlobalObjects&) = delete;
    TGlobalObjects& operator=(const TGlobalObjects&) = delete;
    ~TGlobalObjects() { Free(); }

    void CreateFontTable() {
        FFontTable = std::make_unique<TZUFonts>(UFontHandler::FontsFile());
        UFontHandler::FontTable = FFontTable.get();
    }
    void CreateTerrainDefs() {
        FTerrainDefs = std::make_unique<TTerrainDefs>(UGlobVar::TerrainsFolder);
        UTerrainDef::TerrainDefs = FTerrainDefs.get();
    }
    void CreateAreas() {
        FAreas = std::make_unique<TAreas>(UGlobVar::AreasFile, UGlobVar::AreasExtInfosFile);
        UArea::Areas = FAreas.get();
    }
    void CreateTheaters() {
        FTheaters = std::make_unique<TTheaters>();
        UArea::CollectTheaters(*FTheaters, *FAreas);
        UArea::Theaters = FTheaters.get();
    }
    void CreateAbiDefs() {
        FAbiDefs = std::make_unique<TAbiDefs>(UGlobVar::AbilitiesFolder);
        UAbiDef::AbiDefs = FAbiDefs.get();
    }
    void CreateStrucDefs() {
        FStrucDefs = std::make_unique<TStrucDefs>(UGlobVar::StructuresFolder);
        UStrucDef::StrucDefs = FStrucDefs.get();
    }
    void CreateFactionDefs() {
        FFactionDefs = std::make_unique<TFactionDefs>(UGlobVar::FactionsFolder);
        UFactionDef::FactionDefs = FFactionDefs.get();
    }
    void CreateDoodadDefs() {
        FDoodadDefs = std::make_unique<TDoodadDefs>(UGlobVar::DoodadsFolder);
        UDoodad::DoodadDefs = FDoodadDefs.get();
    }
    void CreateRegionDefs() {
        FRegionDefs = std::make_unique<TRegionDefs>(UGlobVar::RegionsFolder);
        URegionDefs::RegionDefs = FRegionDefs.get();
    }
    void CreateMediaLibrarian(UPlatScreen::TPlatScreen* screen) {
        UThing::ClearReportedBitmaps();
        FMediaLibrarian =
            std::make_unique<TMediaLibrarian>(UGlobVar::GraphicsFolder, screen, UGlobVar::SoundsFolder);
    }
    TMediaLibrarian* MediaLibrarian() const { return FMediaLibrarian.get(); }
    void CreateListButtons(int32_t width, int32_t height) {
        FListButtons = std::make_unique<TListButtons>(UGlobVar::FrontEndFolder, width, height);
        UButtonDefs::ListButtons = FListButtons.get();
    }
    void CreateFrontEnd(int32_t width, int32_t height) {
        FFrontEnd = std::make_unique<TFrontEnd>(UGlobVar::FrontEndFolder, height, width);
        UFrontEnd::FrontEnd = FFrontEnd.get();
    }
    TDataParser& CreateDataParser() {
        FDataParser = std::make_unique<TDataParser>();
        return *FDataParser;
    }
    TRenderer& CreateRenderer(const TRendererSetup& setup) {
        FRenderer = std::make_unique<TRenderer>(setup);
        return *FRenderer;
    }
    TGameSim& CreateGameSim() {
        FGameSim = std::make_unique<TGameSim>(TGameSim::CreateWorld);
        UGameSim::GameSim = FGameSim.get();
        return *FGameSim;
    }

    // The main window's shut-down order: the front ends, the world root,
    // the region definitions, the media librarian, the doodads; then the
    // definitions that live until the end of the process.
    void Free() {
        FDataParser.reset();
        Release(FFrontEnd, UFrontEnd::FrontEnd);
        Release(FGameSim, UGameSim::GameSim);
        Release(FRegionDefs, URegionDefs::RegionDefs);
        FMediaLibrarian.reset();
        FRenderer.reset();
        Release(FListButtons, UButtonDefs::ListButtons);
        UThing::ClearReportedBitmaps();
        Release(FDoodadDefs, UDoodad::DoodadDefs);
        Release(FFactionDefs, UFactionDef::FactionDefs);
        Release(FStrucDefs, UStrucDef::StrucDefs);
        Release(FAbiDefs, UAbiDef::AbiDefs);
        Release(FTheaters, UArea::Theaters);
        Release(FAreas, UArea::Areas);
        Release(FTerrainDefs, UTerrainDef::TerrainDefs);
        Release(FFontTable, UFontHandler::FontTable);
    }

    // At the end of a process that ends next: the objects stay where their
    // global pointers find them, and the system takes their memory back at
    // once, faster than freeing the millions of objects of a loaded game one
    // by one. Their destructors only free memory (the world's refresh timer
    // of a background host never runs).
    void LeaveToTheSystem() {
        (void)FFrontEnd.release();
        (void)FMediaLibrarian.release();
        (void)FGameSim.release();
        (void)FRegionDefs.release();
        (void)FDoodadDefs.release();
        (void)FFactionDefs.release();
        (void)FStrucDefs.release();
        (void)FAbiDefs.release();
        (void)FTheaters.release();
        (void)FAreas.release();
        (void)FTerrainDefs.release();
        (void)FFontTable.release();
    }

private:
    template <class T>
    static void Release(std::unique_ptr<T>& owned, T*& global) {
        if (global == owned.get()) global = nullptr;
        owned.reset();
    }
    std::unique_ptr<TZUFonts> FFontTable;
    std::unique_ptr<TTerrainDefs> FTerrainDefs;
    std::unique_ptr<TAreas> FAreas;
    std::unique_ptr<TTheaters> FTheaters;
    std::unique_ptr<TAbiDefs> FAbiDefs;
    std::unique_ptr<TStrucDefs> FStrucDefs;
    std::unique_ptr<TFactionDefs> FFactionDefs;
    std::unique_ptr<TDoodadDefs> FDoodadDefs;
    std::unique_ptr<TRegionDefs> FRegionDefs;
    std::unique_ptr<TGameSim> FGameSim;
    std::unique_ptr<TMediaLibrarian> FMediaLibrarian;
    std::unique_ptr<TFrontEnd> FFrontEnd;
    std::unique_ptr<TListButtons> FListButtons;
    std::unique_ptr<TRenderer> FRenderer;
    std::unique_ptr<TDataParser> FDataParser;
};

void ApplyModPathParameter() {
    if (UPlatApp::ParamCount() == 2 && ZUProcUtils::UpperAsciiText(UPlatApp::ParamStr(1)) == "MODPATH") {
        std::string folder = UPlatFiles::NormalizePath(UPlatApp::ParamStr(2));
        ZUProcUtils::IncludeTrailingBackslash(folder);
        UGlobVar::ModuleFolder = folder;
    }
}

bool LoadStartupSettings() {
    using namespace UGlobVar;
    UGlobProc::Randomize();
    UProfiler::LogFileNames[0] = LogsFolder + "/!Main log.txt";
    UProfiler::LogFileNames[1] = LogsFolder + "/!HostLog.txt";
    UProfiler::LogFileNames[2] = LogsFolder + "/!BattleLog.txt";
    UProfiler::LogFileNames[3] = LogsFolder + "/!AILog.txt";

    // Every file of the logs folder and of its sub-folders goes; folders stay.
    std::string files = UGlobProc::ListFiles(LogsFolder + "/*.*", true);
    for (const auto& f : UPlatFiles::SplitLines(files)) UPlatFiles::DeleteFile(f);

    // Entries made before the channels had their files are written now.
    for (int32_t ch = 0; ch < UProfiler::LogChannels; ++ch) UProfiler::FlushLog(ch);

    UProfiler::WriteLog({"User:", USysInfo::UserName(), "Computer:", USysInfo::ComputerName()}, 0, true, false, 0);
    UProfiler::WriteLog({"Loading general settings"}, 0, true, false, 0);
    USettings::LoadSettings(UGlobVar::SettingsFolder);
    UProfiler::WriteLog({"Loading Localized Strings"}, 0, true, false, 0);
    ULocalize::LoadLocalStrings();
    UProfiler::WriteLog({"Loading Display Options"}, 0, true, false, 0);
    UDisplayOptions::LoadDisplayOptions(UGlobVar::SettingsFolder + "/Display.opt");
    // The weather records of the terrain files carry the simple tags unless
    // the module uses advanced terrains.
    UTerrainDef::SelectWeatherTags(USettings::weaAdvancedTerrains);
    UProfiler::WriteLog({"Entering DirectX Initializations"}, 0, true, false, 0);
    return true;
}

int RunStartup() {
    gStopRequested = false;
    if (IsBackgroundHostCommand()) {
        UProfiler::ProfilerStart(333);
        return RunBackgroundHost(UPlatApp::ParamStr(2)) ? 0 : 1;
    }
    auto main = std::make_unique<TMain>();
    Main = main.get();
    bool created = false;
    try {
        created = main->Create();
    } catch (const std::exception& e) {
        main->AppException("TMain", e.what());
    } catch (...) {
        main->AppException("TMain", "unknown exception");
    }
    if (!created || UPlatApp::TerminateRequested()) {
        main->FormDestroy();
        Main = nullptr;
        main.reset();
        UProfiler::CloseLogs();
        return 1;
    }
    (void)main.release();
    // The entry's own lines once the main form stands.
    UProfiler::WriteLog({"TMain, CreateForm", "OK"}, 0, true, false, 0);
    UProfiler::WriteLog({"Application.Run", "Starting app..."}, 0, true, true, 0);
    return 0;
}

int RunApplication() {
    if (!Main) return 1;
    const int code = Main->Run();
    CloseApplication();
    return code;
}

void CloseApplication() {
    if (!Main) return;
    std::unique_ptr<TMain> main(Main);
    main->FormDestroy();
    Main = nullptr;
    main.reset();
    UProfiler::CloseLogs();
}

void RequestStop() { gStopRequested = true; }

bool IsBackgroundHostCommand() {
    return UPlatApp::ParamCount() == 2 && ZUProcUtils::UpperAsciiText(UPlatApp::ParamStr(1)) == "HOST";
}

bool RunBackgroundHost(const std::string& savedGame) {
    UGameSim::BackgroundHosting = true;
    ApplyModPathParameter();
    UGlobVar::InitPaths();
    UProfiler::InitProfiler();
    UProfiler::InitLogFiles();
    TFileParser::Init();
    LoadStartupSettings();

    LogBanner();
    LogHosting({"Data to Host:", savedGame});
    LogHosting({Stars});
    LogHosting({"Initializing..."});

    TGlobalObjects objects;
    LogHosting({"Creating TerrainDefs"});
    objects.CreateTerrainDefs();
    LogHosting({"Creating Areas"});
    objects.CreateAreas();
    LogHosting({"Creating Theaters"});
    objects.CreateTheaters();
    LogHosting({"Creating AbiDefs"});
    objects.CreateAbiDefs();
    LogHosting({"Creating StrucDefs"});
    objects.CreateStrucDefs();
    LogHosting({"Creating FactionDefs"});
    objects.CreateFactionDefs();
    // The region definitions make the decorations of the region files
    // through the doodad definitions: they come first, without a line.
    objects.CreateDoodadDefs();
    LogHosting({"Creating RegionDefs"});
    objects.CreateRegionDefs();
    LogHosting({"Creating GameSim"});
    TGameSim& world = objects.CreateGameSim();

    bool hosted = false;
    const std::string path = UGlobVar::SavesFolder + "/" + savedGame;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // Why the turn was not hosted goes to the log as an error (and so to
    // standard error).
    const auto refuse = [](const TLogValues& reason) {
        TLogValues values = reason;
        values.insert(values.begin(), "BgHosting");
        UProfiler::WriteLog(values, 2);
    };
    if (!UPlatFiles::FileExists(path)) {
        LogHosting({"Saved Game does not exists...  Exiting."});
        refuse({"No saved game at", path});
    } else {
        // One host at a time per game: the game folder stays locked while
        // this one hosts it.
        const UPlatFiles::TFileLock lock(folder);
        const std::string hostFile = folder + THost::GetHostFileName(savedGame);
        if (!lock.Held()) {
            refuse({"The game folder is in use by another host:", folder, lock.Reason()});
        } else if (!THost::RecoverLanding(folder)) {
            refuse({"The interrupted landing of the last turn cannot be resolved in", folder});
        } else if (!THost::CheckBackupFolders(folder)) {
            refuse({"The backups of the game cannot be made in", folder});
        } else if (!UPlatFiles::FileExists(hostFile)) {
            refuse({"No host file at", hostFile});
        } else {
            world.GameFileName = savedGame;
            LogHosting({Stars});
            LogHosting({"Loading Game..."});
            world.OnLoadGame_FilePicked(path);
            LogHosting({Stars});
            LogHosting({"Hosting Process..."});
            if (!world.GameLoaded || !world.CurrentFaction) {
                refuse({"The saved game could not be loaded:", path});
            } else {
                // No front-end file gives the map its UID in this mode.
                UGameSim::MAINMAP = 50001;
                world.EndTurn();
                THost& host = *world.Host();
                // A turn counts as hosted when the end-turn command started
                // the host and every day up to the end of the turn ran
                // without aborting it.
                hosted = host.Processing;
                do {
                    UProfiler::WriteLog({"Host MakeStep"}, 0, true, false, 0);
                    if (!host.MakeStep()) hosted = false;
                } while (host.Processing);
                LogBanner();
            }
        }
    }
    if (!hosted) refuse({"The turn was not hosted:", savedGame});

    objects.LeaveToTheSystem();
    UProfiler::CloseLogs();
    return hosted;
}

} // namespace UMain

// ---- The windowed game-state handler -------------------------------------------------------

int32_t TWindowStatesHandler::ShowYesNoDialog(bool show, int32_t purpose, bool defaultYes) {
    (void)defaultYes;
    UProfiler::WriteLog({"TWindowStatesHandler.ShowYesNoDialog", show, "purpose", purpose}, 0, true, false, 0);
    // The quit question is the dialog's form when the module has it; its
    // buttons answer (OK leaves the program).
    if (!show || (purpose == 2 && UFrontEnd::YESNODIALOG != -1)) {
        FPending = false;
        TGameStatesHandler::ShowYesNoDialog(show);
        YesNoPurpose = show ? 1 : 0;
        return ansPending;
    }
    FPending = show;
    YesNoPurpose = show ? 1 : 0;
    return ansPending;
}

bool TWindowStatesHandler::AnswerPendingQuestion() {
    if (!FPending) return false;
    FPending = false;
    const int32_t purpose = YesNoPurpose;
    std::string question = purpose == 2 ? ULocalize::Localize("strDialogTitleQuitGame") : std::string("?");
    const int32_t answer =
        UZulMessageDlg::LocMessageDlg(question, UZulMessageDlg::mtConfirmation, UPlatDialogs::mbYes | UPlatDialogs::mbNo);
    YesNoPurpose = 0;
    if (answer == UPlatDialogs::mrYes && purpose == 2) {
        QuitChosen = true;
        if (UGameSim::GameSim) UGameSim::GameSim->QuitGame();
        else UPlatApp::RequestTerminate();
    }
    return true;
}

// ---- TMain ---------------------------------------------------------------------------------

namespace {

// Virtual keys and shift sets the main window tests.
constexpr int32_t MainKeyEnd = 35, MainKeyF4 = 115, MainKeyF12 = 123;
constexpr uint32_t MainShiftAll = UPlatWindow::ssShift | UPlatWindow::ssAlt | UPlatWindow::ssCtrl;
// The exceptions after which the program offers to end.
constexpr int32_t MainExceptionBurst = 100;

// The keyboard's modifier keys of a shift set (the mouse buttons left out).
uint32_t MainKeysOf(uint32_t shift) { return shift & MainShiftAll; }

// A padded start-up entry of two values.
void MainLogPair(const std::string& a, const std::string& b) {
    UProfiler::WriteLog({a, b}, 0, true, false, 0);
}

} // namespace

TMain::TMain()
    : Clock([] { return UPlatWindow::TFrameTimer::Now(); }),
      CursorPos([](int32_t& x, int32_t& y) { UPlatWindow::CursorScreenPos(x, y); }) {}

TMain::~TMain() {
    FormDestroy();
    if (UMain::Main == this) UMain::Main = nullptr;
}

void TMain::BindFormEvents() {
    UPlatWindow::TFormEvents& e = Window->Events;
    e.OnKeyDown = [this](int32_t& key, uint32_t shift) { FormKeyDown(key, shift); };
    e.OnKeyUp = [this](int32_t& key, uint32_t shift) { FormKeyUp(key, shift); };
    e.OnKeyPress = [this](char& key) { FormKeyPress(key); };
    e.OnMouseMove = [this](uint32_t shift, int32_t x, int32_t y) { FormMouseMove(shift, x, y); };
    e.OnMouseDown = [this](int32_t b, uint32_t shift, int32_t x, int32_t y) { FormMouseDown(b, shift, x, y); };
    e.OnMouseUp = [this](int32_t b, uint32_t shift, int32_t x, int32_t y) { FormMouseUp(b, shift, x, y); };
    e.OnMouseWheel = [this](uint32_t shift, int32_t delta, int32_t x, int32_t y, bool& handled) {
        FormMouseWheel(shift, delta, x, y, handled);
    };
    e.OnActivate = [this](bool active) { WndProc(active); };
    e.OnCloseQuery = [this]() {
        int32_t action = caHide;
        FormClose(action);
    };
    e.OnPaint = [this]() {
        if (FirstScreen) FirstScreen->Paint();
        else if (Splash) Splash->Paint();
        else if (DrawingEnabled) RenderFrame();
    };
}

bool TMain::Create() {
    using namespace UGlobVar;
    using namespace UMain;
    // 1: the whole load is timed.
    UProfiler::ProfilerStart(333);
    // 3: the exception handler is this form's; the title is the caption.
    IgnoreNextClose = false;
    // 4, 5: the module folder of the command line, the waiting updater.
    UMain::ApplyModPathParameter();
    ResolveModule(); // the program folder of this executable
    InstallPendingUpdater();
    // 6: paths, profiler, logs, parser.
    InitPaths();
    UProfiler::InitProfiler();
    UProfiler::InitLogFiles();
    TFileParser::Init();
    if (UPlatApp::TerminateRequested()) return false;

    // The screen's size and mode switch come from the window layer; the
    // video system starts here so that "Display.opt" finds the screen.
    std::string error;
    const bool video = UPlatWindow::InitVideo(error);
    if (video) {
        UDisplayOptions::QueryScreenSize = UPlatWindow::ScreenSize;
        UDisplayOptions::ChangeDisplayMode = [](int32_t w, int32_t h, int32_t f) {
            UPlatWindow::ChangeDisplayMode(w, h, f);
        };
    }

    // 7: the settings.
    StartStage();
    LoadStartupSettings();
    LogStage("LocalStrings & Settings");
    // The logger's reaction to errors follows the debug setting from here on.
    if (USettings::FullDebug) {
        UProfiler::LogMessageMode = 1;
        UProfiler::LogStopOnCritical = false;
    } else {
        UProfiler::LogMessageMode = 3;
        UProfiler::LogStopOnCritical = true;
    }
    if (!video) {
        UProfiler::WriteLog({"TMain.Create", "No video:", error}, 3, false, true, 0);
        return false;
    }

    // 8: after an update.
    if (UPlatApp::ParamCount() == 2 && ZUProcUtils::UpperAsciiText(UPlatApp::ParamStr(1)) == "/UPDATED")
        UPlatDialogs::ShowMessage(ULocalize::Localize("strGameUpdated"));

    // 9: the configured size; the main form follows the splash's place
    // unless it is full screen or a centred borderless window.
    FFollowSplash = !UDisplayOptions::FullScreen && !(UDisplayOptions::Windowed && UDisplayOptions::Borderless);

    // 10: the window with its GL context shows the first screen.
    Window = UPlatWindow::TPlatWindow::Create("Zul", TFSplash::DesignWidth, TFSplash::DesignHeight, error);
    if (!Window || !OmegaScreen.Init(error)) {
        UProfiler::WriteLog({"TMain.Create", "The window cannot be made:", error}, 3, false, true, 0);
        Window.reset();
        return false;
    }
    BindFormEvents();
    UPlatDialogs::SetWindowPresenter([this](const UPlatDialogs::TDialogRequest& request, int& answer) {
        return Window && UPlatDialogs::ShowSystemMessageBox(Window->Handle(), request, answer);
    });
    UGameStatesHandler::SetGameStates(&StatesHandler);
    ShowFirstScreen();
    ProcessMessages();
    FirstScreen->SetMax(12);
    FirstScreen->SetStatus("Zul 2.0");

    // 11: cursors.
    StartStage();
    LoadCursors();
    if (Cursors[0].Cursor) Cursors[0].Cursor->Select();
    LogStage("Cursors");

    // 12, 13: the main form's geometry, black; no screen saver.
    PlaceMainWindow(false);
    UPlatWindow::DisableScreenSaver();

    // 14: the main form's frame buffer.
    StartStage();
    {
        int32_t w = 0, h = 0;
        Window->GetClientSize(w, h);
        OmegaScreen.BeginFrame(w, h);
        OmegaScreen.Clear(UGlobProc::MakeARGB(0, 0, 0, 255));
    }
    LogStage("DirectX Initializations");

    // 15: the frame timer, disabled until the end of the start-up.
    GlobalTimer.OnTimer = [this]() { FrameTick(); };
    GlobalTimer.Enabled = false;
    THost::MessagePump = []() {
        if (UMain::Main) UMain::Main->ProcessMessages();
    };
    THost::RenderHook = []() {
        if (UMain::Main) UMain::Main->RenderFrame();
    };

    // 16: the definition stages, each a step of the first screen's bar.
    const bool cyrillic = USettings::Language == 4;
    auto stage = [&](const char* label, auto&& create) {
        StartStage();
        create();
        LogStage(label);
        if (FirstScreen) FirstScreen->Step();
    };
    stage("Fonts", [&] { FObjects->CreateFontTable(); });
    stage("Terrains Definitions", [&] { FObjects->CreateTerrainDefs(); });
    if (!cyrillic) FirstScreen->SetStatus(ULocalize::Localize("strLoadingEngine") + " 2/3");
    stage("Areas", [&] { FObjects->CreateAreas(); });
    stage("Theaters", [&] { FObjects->CreateTheaters(); });
    stage("Units Abilities", [&] { FObjects->CreateAbiDefs(); });
    if (!cyrillic) FirstScreen->SetStatus(ULocalize::Localize("strLoadingEngine") + " 3/3");
    stage("Structures", [&] { FObjects->CreateStrucDefs(); });
    stage("Factions", [&] { FObjects->CreateFactionDefs(); });

    // 17: the splash takes over from the first screen.
    MainLogPair("Application.Initialize", "OK");
    int32_t left = 0, top = 0;
    Window->GetPosition(left, top);
    Splash = std::make_unique<TSplash>(*Window, OmegaScreen);
    USplash::Splash = Splash.get();
    MainLogPair("TSplash.Create", "OK");
    Splash->SetWindow(UDisplayOptions::ScreenWidth, UDisplayOptions::ScreenHeight, left, top);
    Splash->FormShow();
    MainLogPair("TSplash.Show", "OK");
    Splash->Paint();
    MainLogPair("TSplash.Repaint", "OK");
    FreeFirstScreen();

    // 18: the media librarian (its time covers the factions and the splash).
    UProfiler::WriteLog({"Starting Media Librarian"}, 0, true, false, 0);
    FObjects->CreateMediaLibrarian(&OmegaScreen);
    LogStage("Media Librarian");

    // 19 to 23: the data of the map and the front ends.
    StartStage();
    Splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingData") + " 1/3";
    Splash->Pump();
    StartStage();
    Splash->Pump();
    FObjects->CreateDoodadDefs();
    LogStage("Doodads");
    StartStage();
    Splash->Pump();
    Splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingData") + " 2/3";
    Splash->Pump();
    FObjects->CreateRegionDefs();
    LogStage("Regions & the Map");
    int32_t clientWidth = 0, clientHeight = 0;
    Window->GetClientSize(clientWidth, clientHeight);
    StartStage();
    Splash->Pump();
    FObjects->CreateListButtons(clientWidth, clientHeight);
    LogStage("Buttons");
    StartStage();
    Splash->lbLoadStatus.Caption = ULocalize::Localize("strLoadingData") + " 3/3 ";
    Splash->Pump();
    FObjects->CreateFrontEnd(clientWidth, clientHeight);
    LogStage("Frontends Initializations");

    // 24: the world root.
    StartStage();
    UProfiler::WriteLog({"Starting Game World"}, 0, true, false, 0);
    FObjects->CreateGameSim();
    LogStage("Game World & attached DBs");

    // 25: the data parser.
    StartStage();
    UProfiler::WriteLog({"Starting Data Parser"}, 0, true, false, 0);
    Splash->Pump();
    DataParser = &FObjects->CreateDataParser();
    LogStage("Data Parser");

    // 26: the renderer calls the data parser's mouse handlers and draws on
    // the main form's screen.
    UProfiler::WriteLog({"Starting Renderer"}, 0, true, false, 0);
    StartStage();
    {
        TRendererSetup setup;
        setup.Owner = this;
        setup.OnThingPressed = [parser = DataParser](const TParamsGen& p) { parser->OnMouseDown(p); };
        setup.OnThingReleased = [parser = DataParser](const TParamsGen& p) { parser->OnMouseUp(p); };
        setup.OnHover = [parser = DataParser](const TParamsGen& p) { parser->OnMouseMove(p); };
        setup.ViewWidth = clientWidth;
        setup.ViewHeight = clientHeight;
        setup.Librarian = FObjects->MediaLibrarian();
        setup.Screen = &OmegaScreen;
        setup.Window = Window.get();
        Renderer = &FObjects->CreateRenderer(setup);
        Renderer->FrameRate = [this] { return int32_t(GlobalTimer.FPS()); };
    }
    LogStage("Rendering Engine");
    // 27: the view state goes to the data parser and the world root.
    DataParser->RenderInfos = Renderer->Infos.get();
    if (UGameSim::GameSim) UGameSim::GameSim->RenderInfos = Renderer->Infos.get();

    // 28: the frame timer runs.
    GlobalTimer.Enabled = true;
    SetDrawEnabled(true);

    // 29: the main form in its place; the splash goes.
    Splash.reset();
    PlaceMainWindow(FFollowSplash);
    Window->Show();
    RenderFrame();

    // 30.
    UProfiler::WriteLog({"Starting Game ..."}, 0, true, false, 0);
    UProfiler::WriteLog({"Global Load Time:", UProfiler::ProfilerElapsed(333, "", false) / 1000, "ms"}, 0, false,
                        true, 0);
    return true;
}

void TMain::PlaceMainWindow(bool keepPosition) {
    int32_t dw = 0, dh = 0;
    UPlatWindow::ScreenSize(dw, dh);
    UDisplayOptions::TWindowPlacement place =
        UDisplayOptions::PlaceWindow(dw, dh, UDisplayOptions::WindowWidth, UDisplayOptions::WindowHeight);
    if (keepPosition) Window->GetPosition(place.Left, place.Top);
    UFSplash::PlaceFormWindow(*Window, place);
}

void TMain::ShowFirstScreen() {
    if (!FObjects) FObjects = std::make_unique<UMain::TGlobalObjects>();
    FirstScreen = std::make_unique<TFSplash>(*Window, OmegaScreen);
    FirstScreen->SetWindow(UDisplayOptions::ScreenWidth, UDisplayOptions::ScreenHeight);
}

void TMain::FreeFirstScreen() { FirstScreen.reset(); }

void TMain::LoadCursors() {
    auto reset = [this](int32_t index) {
        TCursorEntry& entry = Cursors[index];
        entry.File.clear();
        entry.Cursor = UPlatWindow::TPlatCursor::SystemArrow();
    };
    reset(0);
    const std::string graphics = UGlobVar::GraphicsFolder + "/";
    const std::string file = graphics + "Cursors/Cursors.ini";
    if (!UPlatFiles::FileExists(file) || !TFileParser::HasKey(file, "number")) return;
    std::string text;
    TFileParser::GetValue(file, "number", "0", true, text);
    const int32_t number = ZUProcUtils::SafeStrToInt(text, true, 0);
    if (number < 10) {
        UProfiler::WriteLog({"TMain.LoadCursors", "Incorrect File format Cursors.ini !"}, 2, true, false, 0);
        return;
    }
    // Only an index that a line's key names can load a cursor: the indexes
    // are looked up to the last of them. Past it, up to the number, the
    // cursors the table holds are reset, and no entry is made for each
    // index, so that a number of any size costs nothing.
    int32_t lastKeyed = 9;
    TFileParser::PreLoad(file);
    for (const std::string& line : TFileParser::GetLines()) {
        std::string_view key;
        int32_t index = 0;
        if (UFileParser::LineKey(line, key) && ZUProcUtils::TryStrToIntDef(std::string(key), index, 0) &&
            index <= number)
            lastKeyed = std::max(lastKeyed, index);
    }
    for (auto it = Cursors.upper_bound(lastKeyed); it != Cursors.end() && it->first <= number;) reset((it++)->first);
    for (int32_t i = 1; i <= lastKeyed; ++i) {
        const std::string key = std::to_string(i);
        if (!TFileParser::HasKey(file, key)) {
            if (i > 9) reset(i);
            continue;
        }
        TFileParser::GetValue(file, key, "", true, text);
        const std::string path = graphics + UPlatFiles::NormalizePath(text);
        std::unique_ptr<UPlatWindow::TPlatCursor> cursor;
        if (UPlatFiles::FileExists(path)) cursor = UPlatWindow::TPlatCursor::FromFile(path);
        if (!cursor) {
            reset(i);
            continue;
        }
        Cursors[i].File = UPlatFiles::ResolvePath(path);
        Cursors[i].Cursor = std::move(cursor);
    }
}

void TMain::InstallPendingUpdater() {
    const std::string program = UGlobVar::ProgramFolder;
    const std::string folder = UPlatFiles::DirExists(program + "Updater") ? program + "Updater/" : program;
    const std::string waiting = folder + "_Updater.exe", target = folder + "Updater.exe";
    if (!UPlatFiles::FileExists(waiting)) return;
    UPlatFiles::DeleteFile(target);
    if (UPlatFiles::CopyFile(waiting, target, false)) UPlatFiles::DeleteFile(waiting);
}

void TMain::FrameTick() {
    // 1: nothing to draw with until the parser and the renderer exist.
    if (Destroying || !Renderer || !DataParser || InTick || !GlobalTimer.Enabled) return;
    // 2: a rule computation holds the host.
    if (UGameSim::GameSim && UGameSim::GameSim->Host() && UGameSim::GameSim->Host()->BusyCount > 0) return;
    TRenderInfos& view = *Renderer->Infos;
    // 3, 4: the target rate, the cursor's place on the screen.
    GlobalTimer.TargetFPS = view.FrameTargetFPS;
    CursorPos(view.CursorX, view.CursorY);
    // 5: one exception forgiven every 50 frames.
    if (view.FrameNumber % 50 == 0) --UMain::ExceptionCount;
    // 6: an idle window slows down to 10 frames a second.
    const int64_t idle = Clock() - view.LastActivityTick;
    if (USettings::CPUThrottling && idle > 1000) view.FrameTargetFPS = std::max<int64_t>(25 - idle / 1000, 10);
    // 7: the frame; the flag is cleared also when it raises.
    struct TTickFlag {
        bool& Flag;
        explicit TTickFlag(bool& flag) : Flag(flag) { Flag = true; }
        ~TTickFlag() { Flag = false; }
    } inTick(InTick);
    if (DrawingEnabled || Renderer->FrameCount == 0) RenderFrame();
}

void TMain::RenderFrame() {
    if (UGameSim::BackgroundHosting || Destroying || !DataParser || !Renderer) return;
    DataParser->BuildDisplayList();
    DataParser->ExportData(Renderer->Things);
    Renderer->Render();
    ++FrameCount;
}

void TMain::SetDrawEnabled(bool enabled) { DrawingEnabled = enabled; }

void TMain::AppException(const std::string& senderClass, const std::string& message) {
    using namespace UMain;
    if (ExceptionCount >= MainExceptionBurst) {
        const int32_t answer = UZulMessageDlg::LocMessageDlg(
            "DirectX to Main invalid call (Burst Mode)\n\rWould you like to terminate the application?",
            UZulMessageDlg::mtError, UPlatDialogs::mbYes | UPlatDialogs::mbNo);
        if (answer == UPlatDialogs::mrYes) UPlatApp::Halt(1);
    }
    UProfiler::WriteLog({"Main unexpected exception", senderClass + " , " + message, "try:", ExceptionCount}, 0, false,
                        true, 0);
    ++ExceptionCount;
}

void TMain::WndProc(bool activated) {
    const bool active = activated || UGameStatesHandler::GameStates().IsState(stProgress);
    if (USettings::CPUSleepMode) GlobalTimer.Enabled = active;
}

void TMain::FormKeyDown(int32_t& key, uint32_t shift) {
    if (Splash) {
        Splash->FormKeyDown(key);
        return;
    }
    const bool onMap = UGameStatesHandler::GameStates().IsInSubState();
    if (key == MainKeyF4 && MainKeysOf(shift) == UPlatWindow::ssAlt && onMap) {
        IgnoreNextClose = true;
        return;
    }
    ShiftState = shift;
    if (Renderer) Renderer->KeyDown(key, shift);
}

void TMain::FormKeyUp(int32_t& key, uint32_t shift) {
    ShiftState = shift;
    if (Renderer) Renderer->KeyUp(key, shift);
    if (MainKeysOf(shift) != MainShiftAll) return;
    if (key == MainKeyEnd) {
        UProfiler::WriteLog({"TMain", "Crash Test Error"}, 3, true, false, 0);
    } else if (key == MainKeyF12) {
        UZulMessageDlg::LocMessageDlg(
            "FULLDEBUG: several errors have been generated and the application is stalling. Please forward the "
            "errors log (Logs folder) and the saved game you are playing (Saves folder) to the support address "
            "of the game's maker. Would you like to terminate the application?",
            UZulMessageDlg::mtWarning, UPlatDialogs::mbYes);
    }
}

void TMain::FormKeyPress(char& key) { UGameStatesHandler::GameStates().KeyPress(key); }

void TMain::FormMouseMove(uint32_t shift, int32_t x, int32_t y) {
    ShiftState = shift;
    if (!Renderer) return;
    Renderer->MouseMove(shift, x, y);
    TRenderInfos& view = *Renderer->Infos;
    if (std::abs(x - view.CursorX) > 5 || std::abs(y - view.CursorY) > 5) view.LastActivityTick = Clock();
}

void TMain::FormMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    ShiftState = shift;
    if (Renderer) Renderer->MouseDown(button, shift, x, y);
    HeldButtons |= 1u << button;
}

void TMain::FormMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    ShiftState = shift;
    // A click anywhere ends text entry; a click on a box gives it back.
    if (UFrontEnd::FrontEnd && UFrontEnd::FrontEnd->Widgets) UFrontEnd::FrontEnd->Widgets->ClearEditFocus();
    if (Renderer) Renderer->MouseUp(button, shift, x, y);
    HeldButtons &= ~(1u << button);
}

void TMain::FormMouseWheel(uint32_t shift, int32_t delta, int32_t x, int32_t y, bool& handled) {
    ShiftState = shift;
    if (Renderer) Renderer->MouseWheel(shift, delta, x, y, handled);
}

void TMain::FormClose(int32_t& action) {
    action = caNone;
    if (IgnoreNextClose) {
        IgnoreNextClose = false;
        return;
    }
    TGameStatesHandler& states = UGameStatesHandler::GameStates();
    if (states.IsLedger()) states.OutState(stLedger);
    if (states.IsInSubState()) states.ToState(stMainMenu);
    states.ShowYesNoDialog(true, 2);
    states.YesNoPurpose = 2;
}

void TMain::FormDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    Destroying = true;
    GlobalTimer.Enabled = false;
    // 1: the brightness settings go back into "Display.opt".
    if (!UGameSim::BackgroundHosting && !UGlobVar::SettingsFolder.empty()) {
        const std::string file = UGlobVar::SettingsFolder + "/Display.opt";
        TFileParser::WriteValue(file, "BrigthnessLevel", std::to_string(USettings::BrigthnessLevel), false);
        TFileParser::WriteValue(file, "MapBrigthness", std::to_string(USettings::MapBrigthness), false);
    }
    // 2: the objects of the start-up.
    Splash.reset();
    FirstScreen.reset();
    if (THost::RenderHook) THost::RenderHook = nullptr;
    if (THost::MessagePump) THost::MessagePump = nullptr;
    Renderer = nullptr;
    DataParser = nullptr;
    if (FObjects) FObjects->Free();
    FObjects.reset();
    if (&UGameStatesHandler::GameStates() == &StatesHandler) UGameStatesHandler::SetGameStates(nullptr);
    // 3, 4: the screen saver and the display mode of the start.
    UPlatWindow::EnableScreenSaver();
    if (UDisplayOptions::FullScreen && (UDisplayOptions::StartScreenWidth != UDisplayOptions::ScreenWidth ||
                                        UDisplayOptions::StartScreenHeight != UDisplayOptions::ScreenHeight))
        UPlatWindow::ChangeDisplayMode(UDisplayOptions::StartScreenWidth, UDisplayOptions::StartScreenHeight, -1);
    UPlatDialogs::SetWindowPresenter(nullptr);
    Cursors.clear();
    FWaitCursor.reset();
    OmegaScreen.Release();
    Window.reset();
}

void TMain::ProcessMessages() {
    // The wait cursor while the logger (or anyone) asks for it.
    const int shape = UPlatApp::GetCursorShape();
    if (shape != FCursorShape) {
        FCursorShape = shape;
        if (shape == 1) {
            if (!FWaitCursor) FWaitCursor = UPlatWindow::TPlatCursor::SystemWait();
            FWaitCursor->Select();
        } else if (Cursors.count(0) && Cursors[0].Cursor) {
            Cursors[0].Cursor->Select();
        }
    }
    try {
        UPlatWindow::ProcessMessages();
        StatesHandler.AnswerPendingQuestion();
    } catch (const std::exception& e) {
        AppException("TMain", e.what());
    } catch (...) {
        AppException("TMain", "unknown exception");
    }
}

void TMain::PollTimer() {
    try {
        GlobalTimer.Poll();
    } catch (const std::exception& e) {
        AppException("TMain", e.what());
    } catch (...) {
        AppException("TMain", "unknown exception");
    }
}

int TMain::Run() {
    while (!UPlatApp::TerminateRequested() && !UMain::gStopRequested) {
        ProcessMessages();
        if (UPlatApp::TerminateRequested() || UMain::gStopRequested) break;
        PollTimer();
        const int64_t wait = GlobalTimer.MillisecondsToNext();
        UPlatWindow::WaitMessage(int32_t(wait < 0 || wait > 50 ? 50 : wait));
    }
    // Left by the player or by a signal: 0; a critical entry: 1.
    if (UMain::gStopRequested || StatesHandler.QuitChosen) return 0;
    return 1;
}
