// Freeing aside: what nothing reads any more is handed over whole and freed
// on a helper thread while the caller goes on with its work.
//
// Only what owns all it frees may be handed over: its destructors free what
// it owns and touch nothing else, so the freeing and the caller's work share
// nothing but the allocator, which is thread safe.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

class TFreeAside {
public:
    TFreeAside() = default;
    TFreeAside(const TFreeAside&) = delete;
    TFreeAside& operator=(const TFreeAside&) = delete;
    // Waits until all that was handed over is freed.
    ~TFreeAside() { Wait(); }

    // Takes the object over and frees it on a helper thread (at the next
    // Wait when no thread can be started); with here set it is freed on the
    // spot. What was handed over before is freed first.
    template <typename T> void Free(T&& owned, bool here = false) {
        static_assert(!std::is_lvalue_reference_v<T>, "hand the object over with std::move");
        Wait();
        if (here) {
            std::decay_t<T> gone(std::move(owned));
            return;
        }
        FPending = std::async(std::launch::async | std::launch::deferred,
                              [held = std::move(owned)]() mutable { std::decay_t<T> gone(std::move(held)); });
    }
    // Returns once all that was handed over is freed.
    void Wait();

private:
    std::future<void> FPending;
};
