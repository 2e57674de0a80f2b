/*
 * Keeps process-wide application state and carries calls from worker threads over to the main
 * thread. A worker queues its call in Synchronize and sleeps until the main thread, running
 * CheckSynchronize, has taken it out and marked it done; a main thread that stops doing so leaves
 * its workers waiting. The terminate request is only a flag, while Halt runs its handlers and ends
 * the process.
 */
#include "platform/UPlatApp.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <vector>

namespace UPlatApp {

namespace {
std::atomic<bool> gTerminate{false};
// Built on first use, so handlers can be added even while other files' globals are still being set
// up.
std::vector<std::function<void()>>& BeforeHalt() {
    static std::vector<std::function<void()>> handlers;
    return handlers;
}
std::function<void(int)>& HaltOverride() {
    static std::function<void(int)> handler;
    return handler;
}
int gCursor = 0;
std::vector<std::string>& Params() {
    static std::vector<std::string> params;
    return params;
}
} // namespace

namespace {
struct TSyncCall {
    std::function<void()> Call;
    bool Done = false;
};
// Guards the queue and the Done flag of each entry.
std::mutex gSyncMutex;
std::condition_variable gSyncDone;
std::deque<std::shared_ptr<TSyncCall>> gSyncQueue;
std::thread::id& MainThreadId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
// Records the starting thread as the main thread before anything else runs.
const bool gMainThreadNoted = (MainThreadId(), true);
} // namespace

void SetMainThread() { MainThreadId() = std::this_thread::get_id(); }
bool IsMainThread() { return std::this_thread::get_id() == MainThreadId(); }

void Synchronize(const std::function<void()>& call) {
    if (IsMainThread()) {
        call();
        return;
    }
    // Shared by the queue side and the waiting worker, so neither can free it under the other.
    auto entry = std::make_shared<TSyncCall>();
    entry->Call = call;
    std::unique_lock<std::mutex> lock(gSyncMutex);
    gSyncQueue.push_back(entry);
    // One condition serves all workers, so each has to check its own entry after waking.
    gSyncDone.wait(lock, [&] { return entry->Done; });
}

bool CheckSynchronize() {
    bool ran = false;
    for (;;) {
        std::shared_ptr<TSyncCall> entry;
        {
            // The lock ends before the call runs, so other workers can queue meanwhile.
            std::lock_guard<std::mutex> lock(gSyncMutex);
            if (gSyncQueue.empty()) break;
            entry = gSyncQueue.front();
            gSyncQueue.pop_front();
        }
        // The waiting worker is released even when the call throws.
        struct TRelease {
            std::shared_ptr<TSyncCall>& Entry;
            ~TRelease() {
                {
                    std::lock_guard<std::mutex> lock(gSyncMutex);
                    Entry->Done = true;
                }
                gSyncDone.notify_all();
            }
        } release{entry};
        ran = true;
        entry->Call();
    }
    return ran;
}

void SetCommandLine(const std::vector<std::string>& params) { Params() = params; }
int ParamCount() { return int(Params().size()); }
std::string ParamStr(int i) { return (i >= 1 && i <= ParamCount()) ? Params()[size_t(i - 1)] : std::string(); }

void RequestTerminate() { gTerminate = true; }
bool TerminateRequested() { return gTerminate; }
void ClearTerminateRequest() { gTerminate = false; }

void Halt(int exitCode) {
    for (auto& h : BeforeHalt())
        if (h) h();
    if (HaltOverride()) HaltOverride()(exitCode);
    // Skips static destructors and atexit handlers; cleanup belongs in the before-halt handlers.
    std::_Exit(exitCode);
}

void AddBeforeHaltHandler(std::function<void()> handler) { BeforeHalt().push_back(std::move(handler)); }
void SetHaltHandler(std::function<void(int)> handler) { HaltOverride() = std::move(handler); }

int GetCursorShape() { return gCursor; }
void SetCursorShape(int shape) { gCursor = shape; }

} // namespace UPlatApp
