#include "core/UThreadTimer.h"
#include "platform/UPlatApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The test thread is the main thread: it serves the timer's calls like the
// program's loop does.
void PumpFor(int64_t ms) {
    auto start = Clock::now();
    while (MsSince(start) < ms)
        if (!UPlatApp::CheckSynchronize()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PumpUntil(const std::function<bool()>& done, int64_t limitMs = 5000) {
    auto start = Clock::now();
    while (!done() && MsSince(start) < limitMs)
        if (!UPlatApp::CheckSynchronize()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<int64_t> Gaps(const std::vector<Clock::time_point>& starts) {
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(starts[i] - starts[i - 1]).count());
    return gaps;
}

} // namespace

// The middle gap: one start delayed by a busy machine shortens one gap and
// lengthens the next, and neither decides the result.
int64_t MedianGap(const std::vector<Clock::time_point>& starts) {
    std::vector<int64_t> gaps = Gaps(starts);
    std::sort(gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
}

TEST(ThreadTimer, HandlerStartsComeOneIntervalApartOrTwoMillisecondsAfterALongHandler) {
    struct Case {
        int32_t interval, handlerMs;
        int64_t expected; // gap between handler starts
    };
    // Handler shorter than the interval: the interval. Longer: the handler's
    // time plus 2 ms. Waiting the interval after the handler would give 700
    // in both cases; the bounds leave a loaded machine 120 ms of lateness and
    // still tell the two apart.
    const Case cases[] = {{500, 200, 500}, {200, 500, 502}};
    for (const auto& c : cases) {
        TThreadTimer timer;
        std::vector<Clock::time_point> starts;
        bool onMain = true;
        timer.SetInterval(c.interval);
        timer.SetOnTimer([&](void* sender) {
            onMain = onMain && UPlatApp::IsMainThread() && sender == &timer;
            starts.push_back(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(c.handlerMs));
        });
        timer.SetEnabled(true);
        PumpUntil([&] { return starts.size() >= 6; }, 10000);
        timer.SetEnabled(false);
        EXPECT_FALSE(timer.Enabled());
        EXPECT_TRUE(onMain);
        ASSERT_GE(starts.size(), 6u);
        const int64_t gap = MedianGap(starts);
        EXPECT_GE(gap, c.expected - 10) << c.interval << "/" << c.handlerMs;
        EXPECT_LE(gap, c.expected + 120) << c.interval << "/" << c.handlerMs;
    }
}

TEST(ThreadTimer, AnIntervalSetByTheHandlerPacesTheNextStart) {
    TThreadTimer timer;
    std::vector<Clock::time_point> starts;
    timer.SetInterval(20);
    timer.SetOnTimer([&](void*) {
        starts.push_back(Clock::now());
        timer.SetInterval(400);
    });
    timer.SetEnabled(true);
    PumpUntil([&] { return starts.size() >= 2; });
    timer.SetEnabled(false);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_GE(Gaps(starts)[0], 390);
}

TEST(ThreadTimer, IntervalZeroWaitsTheTwoMillisecondMinimum) {
    TThreadTimer timer;
    std::vector<Clock::time_point> starts;
    timer.SetOnTimer([&](void*) { starts.push_back(Clock::now()); });
    timer.SetEnabled(true);
    PumpFor(200);
    timer.SetEnabled(false);
    ASSERT_GE(starts.size(), 10u);
    for (auto gap : Gaps(starts)) EXPECT_GE(gap, 2);
}

TEST(ThreadTimer, EnablingTwiceOrRestartingKeepsOneWorker) {
    TThreadTimer timer;
    int calls = 0;
    timer.SetInterval(100);
    timer.SetOnTimer([&](void*) { ++calls; });
    timer.SetEnabled(true);
    timer.SetEnabled(true);
    EXPECT_EQ(timer.WorkerCount(), 1);
    PumpUntil([&] { return calls >= 1; });
    timer.SetEnabled(false);
    timer.SetEnabled(true); // restart while the old worker would still sleep
    EXPECT_EQ(timer.WorkerCount(), 1);
    calls = 0;
    PumpFor(550);
    EXPECT_GE(calls, 3);
    EXPECT_LE(calls, 7); // two workers would call about twice as often
}

TEST(ThreadTimer, StopWakesTheWorkerAndStopFromTheHandlerDoesNotDeadlock) {
    auto timer = std::make_unique<TThreadTimer>();
    int calls = 0;
    timer->SetInterval(60000);
    timer->SetOnTimer([&](void*) { ++calls; });
    timer->SetEnabled(true);
    PumpUntil([&] { return calls == 1; });
    auto t = Clock::now();
    timer->SetEnabled(false);
    EXPECT_LT(MsSince(t), 1000);
    EXPECT_EQ(timer->WorkerCount(), 0);

    timer->SetInterval(10);
    timer->SetOnTimer([&](void*) {
        ++calls;
        timer->SetEnabled(false);
    });
    calls = 0;
    timer->SetEnabled(true);
    PumpFor(150);
    EXPECT_EQ(calls, 1);
    PumpUntil([&] { return timer->WorkerCount() == 0; });
    t = Clock::now();
    timer.reset(); // joins what is left, no wait for an interval
    EXPECT_LT(MsSince(t), 1000);
}

TEST(ThreadTimer, FreedFromItsOwnHandlerLeavesNoReader) {
    TThreadTimer* timer = new TThreadTimer;
    bool freed = false;
    timer->SetInterval(5);
    timer->SetOnTimer([&](void*) {
        if (freed) return;
        freed = true;
        delete timer;
    });
    timer->SetEnabled(true);
    PumpUntil([&] { return freed; });
    PumpFor(50);
    EXPECT_TRUE(freed);
}

TEST(Chrono, TicksOnItsOwnThreadAtLeastEveryTwoMilliseconds) {
    std::atomic<bool> offMain{true};
    {
        TChrono chrono(true, 0);
        EXPECT_EQ(chrono.Interval, 2);
        chrono.SetOnTick([&](void*) { offMain = offMain && !UPlatApp::IsMainThread(); });
        chrono.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_GE(chrono.TickCount.load(), 5);
        EXPECT_LE(chrono.TickCount.load(), 101); // never faster than every 2 ms
    }
    EXPECT_TRUE(offMain);
    auto t = Clock::now();
    {
        TChrono slow(false, 60000);
    }
    EXPECT_LT(MsSince(t), 1000);
}

TEST(Chrono, TheHandlerCanBeSetWhileTheThreadTicks) {
    std::atomic<int32_t> calls[2] = {0, 0};
    TChrono chrono(false, 2); // ticking from the start, with no handler yet
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(chrono.TickCount.load(), 0); // no handler, no tick counted
    // Each handler in turn, each kept until it has been called: the switch
    // happens while the thread ticks.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (int round = 0; round < 20 && Clock::now() < deadline; ++round) {
        auto& mine = calls[round % 2];
        const int32_t before = mine;
        chrono.SetOnTick([&mine](void*) { ++mine; });
        while (mine == before && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    chrono.SetOnTick(nullptr);
    EXPECT_GE(calls[0].load(), 10);
    EXPECT_GE(calls[1].load(), 10);
    EXPECT_GE(chrono.TickCount.load(), calls[0] + calls[1]);
}
