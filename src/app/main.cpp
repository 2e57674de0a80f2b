// The program's entry point: hands the command line to the engine and runs
// the start-up sequence.
//
// There is no window yet, so the program behaves as a command-line program:
// every warning, error and critical entry of the log also goes to standard
// error as the line the log file gets, and the end of the run prints one
// summary line to standard output. Exit status: 0 when the start-up ended
// normally, 1 when a critical entry (or a log that cannot be written) ended
// it, 2 when the command line names a module folder that cannot be used.
// The background host ("host" and a saved game) ends with 0 only when it
// hosted a turn to its end, else with 1.
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "platform/UPlatApp.h"
#include "platform/UPlatFiles.h"
#include "shell/UMain.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const char* const ProgramName = "zul";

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

// A loaded game is millions of small objects: on first touch every 4 KiB
// page of the heap costs the process a page fault, and on a virtual machine
// those faults cost more than the loading itself. The heap is therefore
// reserved at once, large, and marked for transparent huge pages (one fault
// per 2 MiB); the allocator keeps freed memory for reuse instead of handing
// it back (and touching it afresh later), and serves blocks up to 32 MiB from
// that heap. Only the pages' size and the moment they are touched change:
// every allocation behaves as before. Where the system refuses a step, the
// heap stays as the allocator makes it. The sanitizer builds keep their own
// allocator.
void UseLargeHeapPages() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr size_t Reserve = size_t(1) << 30;
    constexpr uintptr_t HugePage = uintptr_t(1) << 21;
    if (!mallopt(M_MMAP_THRESHOLD, 32 << 20) || !mallopt(M_TRIM_THRESHOLD, INT32_MAX) ||
        !mallopt(M_TOP_PAD, int(Reserve)))
        return;
    // A block larger than the heap's free top makes the allocator extend the
    // heap by the block and the padding; freed, it joins the free top again.
    void* const before = sbrk(0);
    // (Through a volatile pointer: the compiler may not drop the pair.)
    void* volatile block = std::malloc(size_t(1) << 20);
    std::free(block);
    mallopt(M_TOP_PAD, 128 << 10); // the allocator's default padding from now on
    const uintptr_t from = (uintptr_t(before) + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t to = uintptr_t(sbrk(0)) & ~(HugePage - 1);
    if (before != reinterpret_cast<void*>(-1) && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

} // namespace

int main(int argc, char** argv) {
    UseLargeHeapPages();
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
    const int code = UMain::RunStartup();
    PrintSummary();
    UProfiler::SetLogWatcher(nullptr);
    return code;
}
