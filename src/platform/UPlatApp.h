// The application object as the engine sees it: an orderly terminate request
// that the program's loop honours, an immediate end of the process, and the
// mouse cursor shape the logger switches while it shows a question.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace UPlatApp {

// The program's parameters (without the program itself), as given at start.
void SetCommandLine(const std::vector<std::string>& params);
int ParamCount();
// Parameter i from 1; 0 or out of range gives an empty text.
std::string ParamStr(int i);

// "Ask the application to terminate": sets a flag the main loop checks.
void RequestTerminate();
bool TerminateRequested();
void ClearTerminateRequest();

// Ends the process at once after running the registered before-halt handlers
// (the logger flushes and closes its files there).
[[noreturn]] void Halt(int exitCode);
void AddBeforeHaltHandler(std::function<void()> handler);
// Tests replace the final exit with their own handler (which must not return
// normally: it throws or longjmps). An empty handler restores the real exit.
void SetHaltHandler(std::function<void(int)> handler);

// Calls made from worker threads to run on the main thread. The main thread
// is the one that first touched this layer (normally main()); tests may set it.
void SetMainThread();
bool IsMainThread();
// Runs the call on the main thread and waits until it has run. On the main
// thread itself it runs at once. A call still queued when the queue is
// cancelled (CancelSynchronize) returns without running.
void Synchronize(const std::function<void()>& call);
// Runs the calls queued for the main thread; true when at least one ran.
// Called by the main loop, and by every main-thread wait for a worker.
bool CheckSynchronize();

// Cursor shapes: 0 arrow (default), 1 hourglass, others as the shell defines.
int GetCursorShape();
void SetCursorShape(int shape);

} // namespace UPlatApp
