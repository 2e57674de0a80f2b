/*
 * Keeps tests apart from each other: each temporary folder gets its own name, and ResetLogger puts
 * the process-wide logging, dialog and terminate state back to fixed values. The file readers go
 * through the platform layer, and the two folder paths are fixed at compile time.
 */
#include "support/TestSupport.h"

#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatDialogs.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace TestSupport {

// Process id and counter make the name unique among running test programs and within one. Clearing
// first removes what an earlier process with the same id may have left.
TTempDir::TTempDir() {
    static std::atomic<int> counter{0};
    FPath = UPlatSystem::TempFolder() + "/zultest_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
}

TTempDir::~TTempDir() {
    // With an error code the removal does not throw on a file system error, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

std::string TTempDir::Write(const std::string& name, const std::string& content) const {
    std::string path = File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    UPlatFiles::WriteFile(path, content);
    return path;
}

THaltGuard::THaltGuard() {
    UPlatApp::SetHaltHandler([](int code) { throw THaltRequested{code}; });
}

THaltGuard::~THaltGuard() { UPlatApp::SetHaltHandler(nullptr); }

void ResetLogger(const std::string& mainLog) {
    // Open logs are closed before their names are cleared and channel 0 gets its new one.
    UProfiler::CloseLogs();
    for (auto& n : UProfiler::LogFileNames) n.clear();
    UProfiler::LogFileNames[0] = mainLog;
    UProfiler::LogBatch = 1;
    UProfiler::LogMessageMode = 3;
    UProfiler::LogStopOnCritical = false;
    UProfiler::LogErrorCount = 0;
    UProfiler::LogWindowStart = 0;
    UProfiler::SetTickSource(nullptr);
    UPlatDialogs::SetDefaultAnswer(-1);
    UPlatDialogs::ClearHistory();
    // The profiler's start-up routes dialogs into the main log: a test that
    // started it must not leave later tests' dialogs written into theirs.
    UPlatDialogs::SetLogHook(nullptr);
    UPlatApp::ClearTerminateRequest();
}

std::string ReadFile(const std::string& path) {
    std::string data;
    UPlatFiles::ReadFile(path, data);
    return data;
}

std::vector<std::string> ReadLines(const std::string& path) { return UPlatFiles::SplitLines(ReadFile(path)); }

const std::string& SourceDir() {
    static const std::string dir = ENGINE_SOURCE_DIR;
    return dir;
}

const std::string& ProgramDir() {
    static const std::string dir = ENGINE_PROGRAM_DIR;
    return dir;
}

} // namespace TestSupport
