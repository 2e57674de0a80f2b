// Two small thread classes: a timer whose pacing runs on a worker thread while
// its handler runs on the main thread, and a periodic ticker whose handler runs
// on its own thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TThreadTimer;

// Thread priorities as the platform names them; the worker keeps the
// scheduler's default where the system does not let a process raise it.
enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

using TNotifyEvent = std::function<void(void* sender)>;

// The pacing worker of a TThreadTimer. It shares the timer's state through a
// shared record, so a worker that outlives its timer never reads freed memory.
class TTimerThread {
public:
    struct TShared {
        std::mutex Lock;
        std::condition_variable Wake;
        uint64_t Generation = 0; // a worker runs while this equals its own
        int32_t Interval = 0;
        TNotifyEvent OnTimer;
        TThreadTimer* Owner = nullptr;
        int32_t InHandler = 0; // handler calls running now (main thread)
    };

    TTimerThread(std::shared_ptr<TShared> shared, uint64_t generation);
    void Execute();

private:
    std::shared_ptr<TShared> FShared;
    uint64_t FGeneration;
};

class TThreadTimer {
public:
    TThreadTimer();
    ~TThreadTimer();
    TThreadTimer(const TThreadTimer&) = delete;
    TThreadTimer& operator=(const TThreadTimer&) = delete;

    bool Enabled() const { return FRunning; }
    void SetEnabled(bool value);
    int32_t Interval() const;
    void SetInterval(int32_t value);
    TThreadPriority ThreadPriority = TThreadPriority::tpIdle;
    void SetOnTimer(TNotifyEvent handler);

    void StartTimer();
    void StopTimer();
    // Workers alive (tests check that a restart never leaves two).
    int32_t WorkerCount();

private:
    struct TWorker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Finished;
    };
    // Joins the workers that were stopped, waiting for them unless the call
    // comes from this timer's own handler (their worker waits for it).
    void JoinStoppedWorkers();

    std::shared_ptr<TTimerThread::TShared> FShared;
    bool FRunning = false;
    std::vector<TWorker> FStopped;
    TWorker FCurrent;
};

// A periodic ticker: calls its OnTick handler on its own thread every
// Interval ms (at least 2) plus the handler's time. The handler must not touch
// game state.
class TChrono {
public:
    TChrono(bool createSuspended, int32_t interval);
    ~TChrono(); // asks the thread to end and waits for it
    TChrono(const TChrono&) = delete;
    TChrono& operator=(const TChrono&) = delete;

    void Start();
    void Terminate();

    // The handler may be set or replaced at any time, also while the thread
    // ticks: the next tick calls the new one. A call already running finishes
    // with the handler it started with.
    void SetOnTick(TNotifyEvent handler);

    const int32_t Interval;
    std::atomic<int32_t> TickCount{0};

private:
    void Execute();

    std::mutex FLock; // guards FOnTick and FTerminated
    std::condition_variable FWake;
    TNotifyEvent FOnTick;
    bool FTerminated = false;
    std::thread FThread;
};
