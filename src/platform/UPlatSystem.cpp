/*
 * Answers the program's questions about its Linux host from environment variables, the passwd
 * database, /proc and small system files, with a fallback or an empty, false or -1 result when a
 * source fails. Apart from the executable path override, which a mutex guards, nothing is cached,
 * so a repeated call reads its source again. The clock functions share one steady clock, so a
 * counter value can be handed on as a wake-up time. The heap function changes allocator settings
 * for the whole process and hands the grown heap to the huge page advice, so it serves only
 * allocations that come after it.
 */
#include "platform/UPlatSystem.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace UPlatSystem {

namespace {
// 2 MiB; the rounding masks in AdviseLargeBuffer need it to be a power of two.
constexpr uintptr_t HugePage = uintptr_t(1) << 21;
// Empty means no override; read and written only under gExeMutex.
std::string gExeOverride;
std::mutex gExeMutex;

std::string HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// Stops at one character, so "/" survives while "/a//" becomes "/a".
std::string StripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
} // namespace

std::string ExecutablePath() {
    {
        std::lock_guard<std::mutex> lock(gExeMutex);
        if (!gExeOverride.empty()) return gExeOverride;
    }
    char buf[PATH_MAX + 1];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return "./zul";
    return std::string(buf, size_t(n));
}

// An empty path removes the override, and the /proc link is used again.
void SetExecutablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gExeMutex);
    gExeOverride = path;
}

std::string DocumentsFolder() {
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d) return StripSlash(d);
    std::string home = HomeFolder();
    std::string cfg;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c)
        cfg = c;
    else
        cfg = home + "/.config";
    std::ifstream in(cfg + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // "$HOME/Papers" loses its first five characters and becomes the home folder plus
        // "/Papers".
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        // An entry that is just the home folder is how user-dirs.dirs marks a folder as disabled,
        // so it is passed over and the default below applies.
        if (!v.empty() && v != home && v != home + "/") return StripSlash(v);
    }
    return home + "/Documents";
}

std::string TempFolder() {
    if (const char* t = std::getenv("TMPDIR"); t && *t) return StripSlash(t);
    return "/tmp";
}

std::string UserName() {
    if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return "";
}

std::string ComputerName() {
    char buf[256] = {0};
    // The last byte stays zero from the initialisation, so a truncated name is still terminated.
    if (gethostname(buf, sizeof buf - 1) != 0) return "";
    return buf;
}

uint32_t TickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Wraps to 0 after 2^32 ms, about 49.7 days; unsigned differences stay right across one wrap.
    return uint32_t(uint64_t(ms));
}

int64_t PerfCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t PerfFrequency() { return 1000000000LL; }

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Takes a PerfCounter value: PerfCounter() + 5000000 wakes no earlier than 5 ms from now, and a
// time already past returns at once.
void SleepUntil(int64_t perfCounter) {
    using TClock = std::chrono::steady_clock;
    std::this_thread::sleep_until(
        TClock::time_point(std::chrono::duration_cast<TClock::duration>(std::chrono::nanoseconds(perfCounter))));
}

std::string TimeOfDayText() {
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tmv);
    return buf;
}

bool DebuggerAttached() {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The number follows the 10 characters of the key; atoi skips the tab, and 0 means no tracer.
    while (std::getline(in, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}

void AdviseLargeBuffer(void* data, size_t bytes) {
    // From two huge pages up, at least one whole aligned page lies inside, wherever the buffer
    // begins.
    if (!data || bytes < 2 * HugePage) return;
    // Only the whole huge pages inside the buffer: its edges may share pages
    // with other allocations.
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
    // Start rounds up and end rounds down: begin 0x300000 with 0x500000 bytes gives 0x400000 to
    // 0x800000, two huge pages.
    const uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t last = (begin + bytes) & ~(HugePage - 1);
#ifdef MADV_HUGEPAGE
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)first;
    (void)last;
#endif
}

int64_t ProcessWorkingSet() {
    std::ifstream in("/proc/self/statm");
    // statm counts in pages, total size first and resident second, hence the page size factor
    // below.
    long pages = 0, resident = 0;
    if (!(in >> pages >> resident)) return -1;
    return int64_t(resident) * int64_t(sysconf(_SC_PAGESIZE));
}

bool MemoryCounters(TMemoryCounters& counters) {
    counters = TMemoryCounters();
    std::ifstream in("/proc/meminfo");
    if (!in) return false;
    bool any = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        long long kb = 0;
        // A line without a number after its name is skipped; the kB of meminfo are units of 1024
        // bytes.
        if (!(fields >> name >> kb)) continue;
        int64_t bytes = int64_t(kb) * 1024;
        if (name == "MemTotal:") {
            counters.TotalPhys = bytes;
            any = true;
        } else if (name == "MemAvailable:") {
            counters.AvailPhys = bytes;
        } else if (name == "SwapTotal:") {
            counters.TotalSwap = bytes;
        } else if (name == "SwapFree:") {
            counters.FreeSwap = bytes;
        }
    }
    // Only MemTotal decides success; a counter whose line is absent keeps its default.
    return any;
}

std::string OSName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!value.empty()) return value;
    }
    utsname names{};
    if (uname(&names) == 0) return names.sysname;
    return "";
}

std::string OSRelease() {
    utsname names{};
    if (uname(&names) == 0) return names.release;
    return "";
}

void UseLargeHeapPages() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr size_t Reserve = size_t(1) << 30;
    // Blocks below 32 MiB now come from the heap instead of their own mappings, and freed memory
    // at its top is not given back. The 1 GiB padding still fits the int that mallopt takes.
    if (!mallopt(M_MMAP_THRESHOLD, 32 << 20) || !mallopt(M_TRIM_THRESHOLD, INT_MAX) ||
        !mallopt(M_TOP_PAD, int(Reserve)))
        return;
    // A block larger than the heap's free top makes the allocator extend the
    // heap by the block and the padding; freed, it joins the free top again
    // (through a volatile pointer, which the compiler may not drop).
    void* const before = sbrk(0);
    void* volatile block = std::malloc(size_t(1) << 20);
    std::free(block);
    // Otherwise each later extension of the heap would ask for another 1 GiB.
    mallopt(M_TOP_PAD, 128 << 10); // the allocator's default padding from now on
    const void* const after = sbrk(0);
    // sbrk reports failure as -1; an unchanged break means the heap did not grow and there is
    // nothing to advise.
    if (before != reinterpret_cast<void*>(-1) && after > before)
        AdviseLargeBuffer(before, size_t(static_cast<const char*>(after) - static_cast<const char*>(before)));
#endif
}

// A setting of 0 or more is limited by the work alone, not by `most`: 6 with 3 pieces of work
// gives 3. A negative one leaves a hardware thread for the caller: 8 threads, work 20 and most 4
// give 4.
size_t HelperThreads(int32_t setting, size_t work, size_t most) {
    if (setting >= 0) return std::min(size_t(setting), work);
    // hardware_concurrency may return 0 when unknown; raising it to 1 keeps the subtraction below
    // from wrapping.
    const size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    return std::min({hardware - 1, work, most});
}

} // namespace UPlatSystem
