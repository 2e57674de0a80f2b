#include "core/UThreadTimer.h"

#include "platform/UPlatApp.h"
#include "platform/UPlatSystem.h"

#include <algorithm>
#include <chrono>

TTimerThread::TTimerThread(std::shared_ptr<TShared> shared, uint64_t generation)
    : FShared(std::move(shared)), FGeneration(generation) {}

void TTimerThread::Execute() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(FShared->Lock);
            if (FShared->Generation != FGeneration) return;
        }
        uint32_t t0 = UPlatSystem::TickCount();
        auto shared = FShared;
        uint64_t generation = FGeneration;
        UPlatApp::Synchronize([shared, generation] {
            // Checked again on the main thread: a stop issued while this call
            // waited in the queue must not let the handler run.
            TNotifyEvent handler;
            TThreadTimer* owner;
            {
                std::lock_guard<std::mutex> lock(shared->Lock);
                if (shared->Generation != generation) return;
                handler = shared->OnTimer;
                owner = shared->Owner;
            }
            if (!handler) return;
            {
                std::lock_guard<std::mutex> lock(shared->Lock);
                ++shared->InHandler;
            }
            struct TLeave {
                TTimerThread::TShared& S;
                ~TLeave() {
                    std::lock_guard<std::mutex> lock(S.Lock);
                    --S.InHandler;
                }
            } leave{*shared};
            handler(owner);
        });
        // The interval is read after the handler, which may have changed it:
        // the next start comes Interval after this one, or 2 ms after the
        // handler when the handler took longer.
        std::unique_lock<std::mutex> lock(FShared->Lock);
        int64_t wait = int64_t(FShared->Interval) - int64_t(uint32_t(UPlatSystem::TickCount() - t0));
        if (wait < 2) wait = 2;
        FShared->Wake.wait_for(lock, std::chrono::milliseconds(wait),
                               [&] { return FShared->Generation != FGeneration; });
        if (FShared->Generation != FGeneration) return;
    }
}

TThreadTimer::TThreadTimer() : FShared(std::make_shared<TTimerThread::TShared>()) { FShared->Owner = this; }

TThreadTimer::~TThreadTimer() {
    StopTimer();
    {
        std::lock_guard<std::mutex> lock(FShared->Lock);
        FShared->Owner = nullptr;
        FShared->OnTimer = nullptr;
    }
    // A worker that could not be joined (the timer freed from its own
    // handler) holds only the shared record and ends on its own.
    for (auto& w : FStopped)
        if (w.Thread.joinable()) w.Thread.detach();
}

void TThreadTimer::SetEnabled(bool value) {
    if (value)
        StartTimer();
    else
        StopTimer();
}

int32_t TThreadTimer::Interval() const {
    std::lock_guard<std::mutex> lock(FShared->Lock);
    return FShared->Interval;
}

void TThreadTimer::SetInterval(int32_t value) {
    std::lock_guard<std::mutex> lock(FShared->Lock);
    FShared->Interval = value;
}

void TThreadTimer::SetOnTimer(TNotifyEvent handler) {
    std::lock_guard<std::mutex> lock(FShared->Lock);
    FShared->OnTimer = std::move(handler);
}

void TThreadTimer::StartTimer() {
    if (FRunning) return;
    JoinStoppedWorkers();
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(FShared->Lock);
        generation = ++FShared->Generation;
    }
    FRunning = true;
    auto shared = FShared;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    FCurrent.Finished = finished;
    FCurrent.Thread = std::thread([shared, generation, finished] {
        TTimerThread worker(shared, generation);
        worker.Execute();
        *finished = true;
    });
}

void TThreadTimer::StopTimer() {
    {
        std::lock_guard<std::mutex> lock(FShared->Lock);
        ++FShared->Generation;
    }
    FShared->Wake.notify_all();
    FRunning = false;
    if (FCurrent.Thread.joinable()) FStopped.push_back(std::move(FCurrent));
    FCurrent = TWorker{};
    JoinStoppedWorkers();
}

int32_t TThreadTimer::WorkerCount() {
    int32_t n = 0;
    if (FCurrent.Finished && !*FCurrent.Finished) ++n;
    for (auto& w : FStopped)
        if (w.Finished && !*w.Finished) ++n;
    return n;
}

void TThreadTimer::JoinStoppedWorkers() {
    bool inOwnHandler;
    {
        std::lock_guard<std::mutex> lock(FShared->Lock);
        inOwnHandler = FShared->InHandler > 0;
    }
    const bool onMain = UPlatApp::IsMainThread();
    std::vector<TWorker> left;
    for (auto& w : FStopped) {
        if (!*w.Finished && inOwnHandler && onMain) {
            left.push_back(std::move(w));
            continue;
        }
        // A stopped worker may still wait for the main thread to serve its
        // call; the main thread keeps serving while it waits.
        while (!*w.Finished) {
            if (!(onMain && UPlatApp::CheckSynchronize())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        w.Thread.join();
    }
    FStopped = std::move(left);
}

TChrono::TChrono(bool createSuspended, int32_t interval) : Interval(std::max<int32_t>(2, interval)) {
    if (!createSuspended) Start();
}

TChrono::~TChrono() {
    Terminate();
    if (FThread.joinable()) FThread.join();
}

void TChrono::Start() {
    if (FThread.joinable()) return;
    FThread = std::thread([this] { Execute(); });
}

void TChrono::Terminate() {
    {
        std::lock_guard<std::mutex> lock(FLock);
        FTerminated = true;
    }
    FWake.notify_all();
}

void TChrono::SetOnTick(TNotifyEvent handler) {
    std::lock_guard<std::mutex> lock(FLock);
    FOnTick = std::move(handler);
}

void TChrono::Execute() {
    std::unique_lock<std::mutex> lock(FLock);
    while (!FTerminated) {
        if (FOnTick) {
            // Called on a copy, outside the lock: the owner may set another
            // handler meanwhile, and the handler may set one itself.
            TNotifyEvent handler = FOnTick;
            lock.unlock();
            ++TickCount;
            handler(this);
            lock.lock();
            if (FTerminated) break;
        }
        FWake.wait_for(lock, std::chrono::milliseconds(Interval), [this] { return FTerminated; });
    }
}
