#include "platform/UPlatApp.h"

#include <atomic>
#include <cstdlib>
#include <vector>

namespace UPlatApp {

namespace {
std::atomic<bool> gTerminate{false};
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
    std::_Exit(exitCode);
}

void AddBeforeHaltHandler(std::function<void()> handler) { BeforeHalt().push_back(std::move(handler)); }
void SetHaltHandler(std::function<void(int)> handler) { HaltOverride() = std::move(handler); }

int GetCursorShape() { return gCursor; }
void SetCursorShape(int shape) { gCursor = shape; }

} // namespace UPlatApp
