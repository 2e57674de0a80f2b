// Operating-system queries: the program's own folder, the documents and
// temporary folders, user and computer name, clocks and sleeping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace UPlatSystem {

// Full path of the running executable ('/' separators).
std::string ExecutablePath();
// Replaces the executable path seen by the engine (tests lay out program folders).
void SetExecutablePath(const std::string& path);

// $XDG_DOCUMENTS_DIR, else the DOCUMENTS entry of ~/.config/user-dirs.dirs,
// else ~/Documents; no trailing '/'.
std::string DocumentsFolder();
// The system temporary folder, no trailing '/'.
std::string TempFolder();

std::string UserName();
std::string ComputerName();

// Milliseconds since an arbitrary start, wrapping as 32-bit.
uint32_t TickCount();
// High-resolution counter and its frequency per second.
int64_t PerfCounter();
int64_t PerfFrequency();
void SleepMs(uint32_t ms);
// Sleeps until the high-resolution counter reaches the reading (at once
// when it has).
void SleepUntil(int64_t perfCounter);

// The time of day as "HH:MM:SS".
std::string TimeOfDayText();

// True when a debugger is attached to the process.
bool DebuggerAttached();

// A hint for a large buffer about to be filled: where the system can, it
// backs the buffer with huge pages, so that filling it takes one page fault
// per 2 MiB instead of one per 4 KiB. Buffers below a few MiB are left
// alone. Nothing changes in what the buffer holds.
void AdviseLargeBuffer(void* data, size_t bytes);

// Resident set size of the process in bytes, -1 when unknown.
int64_t ProcessWorkingSet();

// The system's memory counters in bytes (from /proc/meminfo): physical memory
// in all and available, swap space in all and free. False, all 0, when they
// cannot be read.
struct TMemoryCounters {
    int64_t TotalPhys = 0;
    int64_t AvailPhys = 0;
    int64_t TotalSwap = 0;
    int64_t FreeSwap = 0;
};
bool MemoryCounters(TMemoryCounters& counters);

// The name of the operating system as its release file gives it (PRETTY_NAME
// of /etc/os-release), else the kernel's name; and the kernel release.
std::string OSName();
std::string OSRelease();

// Makes the heap of the process fit a loaded game, millions of small
// objects: reserved at once and backed by large pages where the system
// offers them, so that first touching its memory costs one page fault per
// 2 MiB instead of one per 4 KiB (on a virtual machine those faults cost
// more than the loading itself); freed memory is kept for reuse instead of
// being handed back and touched afresh, and blocks up to 32 MiB come from
// that heap. Allocations behave as before; only the pages change. Called
// once, first thing, by the program; nothing in sanitizer builds, whose
// allocator is their own.
void UseLargeHeapPages();

// The helper threads to start besides the calling one for `work` pieces of
// work: `setting` where it is 0 or more, else one fewer than the machine's
// hardware threads, at most `most`; never more than the pieces.
size_t HelperThreads(int32_t setting, size_t work, size_t most);

} // namespace UPlatSystem
