/*
 * Runs the real program inside the test process on a throwaway copy of the module, and lets cases
 * draw frames, read pixels and send mouse events. One shared record, reached through Running,
 * holds the temporary folder, the start options and the global values to put back. Start either
 * reuses the running program or stops it, builds a new folder (module copy, then overlay, then
 * view size) and runs the start-up. Pixel reads only what the last call of Frames stored, so a
 * case calls Start, then Frames, then Pixel.
 */
#include "support/ScreenTest.h"

#include "TestSupport.h"

#include "core/UFileParser.h"
#include "core/UGlobVar.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatSystem.h"
#include "shell/UDisplayOptions.h"
#include "shell/UMain.h"
#include "ui/UGameStatesHandler.h"

#include <bitset>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The program while it runs, with what it was started with.
struct TRunning {
    std::unique_ptr<TestSupport::TTempDir> Dir;
    std::string Overlay;
    int32_t Width = 0, Height = 0;
    std::string SavedSettings, SavedExe;
    // Snapshot taken after a successful start-up; it is copied back when a case ends and when
    // Start reuses the program.
    std::bitset<88> States;
    bool Started = false;
};

TRunning& Running() {
    static TRunning running;
    return running;
}

// Undoes Start. Without a started program it returns at once, so Start and the final teardown can
// both call it freely. The folder is deleted only after the application is closed and the logger
// reset, since both work with files inside it.
void Stop() {
    TRunning& r = Running();
    if (!r.Started) return;
    UMain::CloseApplication();
    UPlatSystem::SetExecutablePath(r.SavedExe);
    TFileParser::Release();
    UGlobVar::SettingsFolder = r.SavedSettings;
    UDisplayOptions::ResetDefaults();
    UMain::ExceptionCount = 0;
    TestSupport::ResetLogger();
    r.Dir.reset();
    r.Started = false;
}

// The program stops once, after the last case.
class TScreenEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Stop(); }
};

// Registered while the statics are initialised, before the tests run. GoogleTest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const Environment =
    ::testing::AddGlobalTestEnvironment(new TScreenEnvironment);

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

// The lower-case name before the first '=', with blanks trimmed: "ScreenWidth = 1024" gives
// "screenwidth". A line without '=' or one starting with "//" gives an empty key, which
// MergeOptions skips.
std::string KeyOf(const std::string& line) {
    const size_t equal = line.find('=');
    if (equal == std::string::npos || line.rfind("//", 0) == 0) return std::string();
    std::string key = line.substr(0, equal);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    size_t start = key.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : Lower(key.substr(start));
}

// The keys of `from` replace the same keys of `into`; new keys are appended.
void MergeOptions(const fs::path& from, const fs::path& into) {
    // A missing target counts as empty, so the merged file then holds just the keyed lines of
    // `from`.
    std::vector<std::string> lines = fs::exists(into) ? TestSupport::ReadLines(into.string()) : std::vector<std::string>();
    for (const std::string& line : TestSupport::ReadLines(from.string())) {
        const std::string key = KeyOf(line);
        if (key.empty()) continue;
        bool replaced = false;
        // The loop runs on after a match: if a key stands twice in the target, both lines get the
        // new value.
        for (std::string& old : lines)
            if (KeyOf(old) == key) {
                old = line;
                replaced = true;
            }
        if (!replaced) lines.push_back(line);
    }
    std::ofstream out(into, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

void Overlay(const fs::path& from, const fs::path& module) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const fs::path target = module / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path());
        // The extension is compared in lower case, so "Display.OPT" is merged too and not copied
        // over the module's file.
        if (Lower(entry.path().extension().string()) == ".opt") MergeOptions(entry.path(), target);
        else fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}

// Goes through MergeOptions so that the other display options stay. Start calls it after Overlay,
// so the size asked for wins over one set by the overlay.
void WriteSize(const fs::path& module, int32_t width, int32_t height) {
    const fs::path sized = module / "Settings" / "ScreenTestSize.tmp";
    {
        // The inner block closes the stream, so the text is on disk before MergeOptions reads it.
        std::ofstream out(sized, std::ios::binary);
        out << "ScreenWidth = " << width << "\r\nScreenHeight = " << height << "\r\nWindowed = 1\r\n";
    }
    MergeOptions(sized, module / "Settings" / "Display.opt");
    fs::remove(sized);
}

} // namespace

namespace ScreenTest {
// The lowest byte comes first: 0x332211 gives "17,34,51".
std::string Rgb(uint32_t pixel) {
    return std::to_string(pixel & 0xFF) + "," + std::to_string((pixel >> 8) & 0xFF) + "," +
           std::to_string((pixel >> 16) & 0xFF);
}
} // namespace ScreenTest

TMain& TScreenTest::Start(const std::string& overlay, int32_t width, int32_t height) {
    TRunning& r = Running();
    if (r.Started && r.Overlay == overlay && r.Width == width && r.Height == height && UMain::Main) {
        UGameStatesHandler::GameStates().States = r.States;
        return *UMain::Main;
    }
    Stop();
    const char* driver = std::getenv("ENGINE_SCREEN_DRIVER");
    ::setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    r.Dir = std::make_unique<TestSupport::TTempDir>();
    TestSupport::ResetLogger(r.Dir->File("main log.txt"));
    r.SavedSettings = UGlobVar::SettingsFolder;
    UGlobVar::SettingsFolder = r.Dir->Path();
    UDisplayOptions::ResetDefaults();
    UMain::ExceptionCount = 0;
    const fs::path root = r.Dir->File("program");
    fs::create_directories(root);
    const std::string built = TestSupport::ProgramDir() + "/MOX";
    // The built program's module is preferred; without one the copy comes from the source tree.
    fs::copy(fs::exists(built) ? built : TestSupport::SourceDir() + "/modules/MOX", root / "MOX",
             fs::copy_options::recursive);
    if (!overlay.empty()) Overlay(TestSupport::SourceDir() + "/tests/fixtures/" + overlay, root / "MOX");
    WriteSize(root / "MOX", width, height);
    r.SavedExe = UPlatSystem::ExecutablePath();
    // Only the path is set, no such file is created; it puts the program's folder beside the
    // copied module.
    UPlatSystem::SetExecutablePath((root / "zul").string());
    UPlatApp::SetCommandLine({});
    // Set before the start-up runs, so that Stop also cleans up after a start that failed.
    r.Started = true;
    r.Overlay = overlay;
    r.Width = width;
    r.Height = height;
    const int started = UMain::RunStartup();
    if (started != 0 || !UMain::Main) {
        ADD_FAILURE() << "the program did not start:\n" << StartLog();
        throw std::runtime_error("the program did not start");
    }
    r.States = UGameStatesHandler::GameStates().States;
    return *UMain::Main;
}

void TScreenTest::SetUp() {}

void TScreenTest::TearDown() {
    TRunning& r = Running();
    // A picture is saved only for a failed case that has drawn a frame; it is named after the
    // suite and the case.
    if (HasFailure() && UMain::Main && !Frame.empty()) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = ::testing::TempDir() + "/" + info->test_suite_name() + "." + info->name() + ".png";
        if (UMain::Main->OmegaScreen.SavePNG(path)) std::cerr << "the frame: " << path << "\n";
    }
    if (r.Started && UMain::Main) UGameStatesHandler::GameStates().States = r.States;
}

// With n = 0 nothing new is drawn, but the screen is still read back. Without a running program
// the previous frame stays.
void TScreenTest::Frames(int32_t n) {
    TMain* main = UMain::Main;
    if (!main) return;
    for (int32_t i = 0; i < n; ++i) main->RenderFrame();
    Frame = main->OmegaScreen.ReadBack();
    FrameWidth = main->OmegaScreen.FrameWidth();
    FrameHeight = main->OmegaScreen.FrameHeight();
}

// Rows follow one another from the top: in a frame 1024 wide, (3, 2) is element 2 * 1024 + 3 =
// 2051. Before the first call of Frames the size is 0 x 0, so every position fails the check.
uint32_t TScreenTest::Pixel(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= FrameWidth || y >= FrameHeight) {
        ADD_FAILURE() << "no pixel (" << x << ", " << y << ") in a frame of " << FrameWidth << " x " << FrameHeight;
        return 0;
    }
    return Frame[size_t(y) * size_t(FrameWidth) + size_t(x)];
}

// Calls the window's handler directly, so its effect is there on return; with no handler set
// nothing happens. A full click needs Release as well.
void TScreenTest::Press(int32_t x, int32_t y, int32_t button) {
    if (UMain::Main && UMain::Main->Window && UMain::Main->Window->Events.OnMouseDown)
        UMain::Main->Window->Events.OnMouseDown(button, 0, x, y);
}

void TScreenTest::Release(int32_t x, int32_t y, int32_t button) {
    if (UMain::Main && UMain::Main->Window && UMain::Main->Window->Events.OnMouseUp)
        UMain::Main->Window->Events.OnMouseUp(button, 0, x, y);
}

void TScreenTest::Move(int32_t x, int32_t y) {
    if (UMain::Main && UMain::Main->Window && UMain::Main->Window->Events.OnMouseMove)
        UMain::Main->Window->Events.OnMouseMove(0, x, y);
}

// This is the log in the module copy, not the "main log.txt" that Start gives to ResetLogger.
std::string TScreenTest::StartLog() const {
    return TestSupport::ReadFile(ModuleFolder() + "/Logs/!Main log.txt");
}

std::string TScreenTest::ModuleFolder() const {
    TRunning& r = Running();
    return r.Dir ? r.Dir->File("program") + "/MOX" : std::string();
}
