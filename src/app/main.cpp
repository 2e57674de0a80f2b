// The program's entry point: hands the command line to the engine and runs
// the start-up sequence.
//
// The program opens its window (SDL's video driver: SDL_VIDEODRIVER=offscreen
// runs it without a display), starts, and runs the frame loop until the
// player leaves it (the close button's question answered Yes) or SIGTERM or
// SIGINT ends it orderly. Every warning, error and critical entry of the log
// also goes to standard error as the line the log file gets, and the end of
// the run prints one summary line to standard output. Exit status: 0 when
// the program was left normally, 1 when no window could be made or a
// critical entry (or a log that cannot be written) ended it, 2 when the
// command line names a module folder that cannot be used. The background
// host ("host" and a saved game) opens no window; it ends with 0 when it
// hosted a turn to its end without an error or critical entry, 3 when it
// hosted it with such entries (counted on the end line), and 1 when the
// turn was not hosted (the reason on standard error).
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "shell/UMain.h"
#include "turn/UHost.h"

#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char* const ProgramName = "zul";
// The exit status of a process the landing test hook ended.
constexpr int LandingStopStatus = 75;

// What the end-of-run line reports, gathered from the log as it is written.
struct TRunSummary {
    int64_t Faults = 0;          // error and critical entries, every channel
    std::string GlobalLoadTime;  // the figure of the main log's "Global Load Time:" line
    bool FallbackTold = false;
    bool Printed = false;
} gSummary;

// The logs of a module whose folders cannot be created go under the system
// temporary folder; the person is told once where they are.
void TellFallbackOnce() {
    if (gSummary.FallbackTold || UGlobVar::LogsFolder.empty()) return;
    const std::string fallback = UGlobVar::FallbackFolder() + "/";
    if (UGlobVar::LogsFolder.compare(0, fallback.size(), fallback) != 0) return;
    // A fallback that could not be made either is reported by the log itself.
    if (!UPlatFiles::DirExists(UGlobVar::LogsFolder)) return;
    gSummary.FallbackTold = true;
    std::fprintf(stderr, "%s: the logs folder cannot be used; logs are written to %s\n", ProgramName,
                 UGlobVar::LogsFolder.c_str());
}

void WatchLog(int32_t severity, int32_t channel, const std::string& line) {
    TellFallbackOnce();
    if (severity >= 2) ++gSummary.Faults;
    if (severity >= 1) std::fprintf(stderr, "%s\n", line.c_str());
    static const std::string loadTime = "Global Load Time: ";
    const size_t at = line.find(loadTime);
    if (channel == 0 && severity == 0 && at != std::string::npos)
        gSummary.GlobalLoadTime = line.substr(at + loadTime.size());
}

void PrintSummary() {
    if (gSummary.Printed) return;
    gSummary.Printed = true;
    TellFallbackOnce();
    std::string root = UGlobVar::ModuleRoot();
    if (root.size() > 1 && root.back() == '/') root.pop_back();
    std::printf("Module: %s | Main log: %s | Errors and critical entries: %lld | Global load time: %s\n",
                root.c_str(), UProfiler::LogFileNames[0].c_str(), (long long)gSummary.Faults,
                gSummary.GlobalLoadTime.empty() ? "not reached" : gSummary.GlobalLoadTime.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
}

// SIGTERM and SIGINT end the frame loop orderly.
void ZulStopSignal(int) { UMain::RequestStop(); }

// For the tests of an interrupted landing: ZUL_TEST_LANDING_STOP=N ends the
// process at once, as a kill would, when the landing of a turn has made N
// of its moves.
int32_t gLandingStop = -1;
void StopLandingAt(int32_t moves) {
    if (moves == gLandingStop) ::_exit(LandingStopStatus);
}

} // namespace

int main(int argc, char** argv) {
    // First thing: the heap that the game will live in.
    UPlatSystem::UseLargeHeapPages();
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    UPlatApp::SetCommandLine(params);

    // The module is resolved and tested before anything is created: a wrong
    // module folder leaves no logs, saves or scripts folder behind. The
    // start-up resolves it again to the same value.
    UMain::ApplyModPathParameter();
    UGlobVar::ResolveModule();
    const std::string problem = UGlobVar::ModuleFolderProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, problem.c_str());
        return 2;
    }

    UProfiler::SetLogWatcher(WatchLog);
    // A process ended at once (a log file that cannot be written, a critical
    // question answered Yes) still prints its summary.
    UPlatApp::AddBeforeHaltHandler(PrintSummary);
    if (const char* stop = std::getenv("ZUL_TEST_LANDING_STOP"); stop && *stop) {
        gLandingStop = std::atoi(stop);
        THost::LandingProbe = StopLandingAt;
    }
    std::signal(SIGTERM, ZulStopSignal);
    std::signal(SIGINT, ZulStopSignal);
    int code = UMain::RunStartup();
    if (code == 0 && !UMain::IsBackgroundHostCommand()) code = UMain::RunApplication();
    // A turn hosted to its end with error or critical entries on the way.
    if (code == 0 && UMain::IsBackgroundHostCommand() && gSummary.Faults > 0) code = 3;
    PrintSummary();
    UProfiler::SetLogWatcher(nullptr);
    return code;
}
