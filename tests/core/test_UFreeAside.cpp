#include "core/UFreeAside.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts its frees; a slow one takes a while, so that a caller that did not
// wait for it would see it unfinished.
struct TCounted {
    std::atomic<int>* Freed;
    bool Slow;
    TCounted(std::atomic<int>& freed, bool slow) : Freed(&freed), Slow(slow) {}
    ~TCounted() {
        if (Slow) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Freed->fetch_add(1);
    }
};

std::vector<std::unique_ptr<TCounted>> Batch(std::atomic<int>& freed, int count, bool slow) {
    std::vector<std::unique_ptr<TCounted>> batch;
    for (int i = 0; i < count; ++i) batch.push_back(std::make_unique<TCounted>(freed, slow));
    return batch;
}

TEST(FreeAsideTest, EverythingHandedOverIsFreedByTheWaitsThatFollow) {
    std::atomic<int> freed{0};
    {
        TFreeAside aside;
        // Freed on the spot.
        aside.Free(Batch(freed, 2, false), true);
        EXPECT_EQ(freed.load(), 2);
        // A second handing-over waits for the first, Wait for the last.
        aside.Free(Batch(freed, 3, true));
        aside.Free(Batch(freed, 1, true));
        EXPECT_GE(freed.load(), 5);
        aside.Wait();
        EXPECT_EQ(freed.load(), 6);
        // The owner's end waits for what is still being freed.
        aside.Free(Batch(freed, 2, true));
    }
    EXPECT_EQ(freed.load(), 8);
}

} // namespace
