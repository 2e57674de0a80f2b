// Freed blocks of one class kept for its next objects on the same thread.
//
// A loaded world frees every stack, unit and element of the world before it
// and makes as many again from the file read next. The library allocator
// keeps only a few freed blocks of a size at hand; the rest are merged into
// its free lists and split up again one allocation at a time. A class that
// routes its own new and delete through TRecycledBlocks<T> keeps its freed
// blocks (up to MaxBytes of them per thread) in a list of its thread and
// hands them out again first.
//
// The list belongs to the thread that frees the block, so no two threads
// ever share one; a block may be freed on another thread than the one that
// made it. A thread's blocks are given back to the library when the thread
// ends, and any block freed after that is given back at once. Objects of a
// class derived from T (another size) take the library's blocks as before.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_POISON_BLOCK(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ENGINE_UNPOISON_BLOCK(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ENGINE_POISON_BLOCK(p, n) ((void)(p), (void)(n))
#define ENGINE_UNPOISON_BLOCK(p, n) ((void)(p), (void)(n))
#endif

// Blocks of one class made over from one thread to another: a thread that
// hands a read to a helper takes blocks for the objects the helper will
// make (its own kept blocks first, then new ones of its own memory), and
// the helper adds them to its kept blocks before it reads. A new thread
// would otherwise make every object in new memory of its own, which the
// system maps one small page at a time.
class TRecycledBatch {
public:
    TRecycledBatch() = default;
    TRecycledBatch(TRecycledBatch&& other) noexcept { Swap(other); }
    TRecycledBatch& operator=(TRecycledBatch&& other) noexcept {
        TRecycledBatch gone(std::move(other));
        Swap(gone);
        return *this;
    }
    TRecycledBatch(const TRecycledBatch&) = delete;
    TRecycledBatch& operator=(const TRecycledBatch&) = delete;
    // Blocks never received go back to the library.
    ~TRecycledBatch() {
        while (FHead) {
            void* block = FHead;
            FHead = *static_cast<void**>(block);
            ::operator delete(block, FSize);
        }
    }

    size_t Count() const { return FCount; }
    // The blocks join the calling thread's kept blocks of their class.
    void Receive() {
        if (FReceive) FReceive(*this);
    }

private:
    template <class T> friend class TRecycledBlocks;
    void Swap(TRecycledBatch& other) noexcept {
        std::swap(FHead, other.FHead);
        std::swap(FCount, other.FCount);
        std::swap(FSize, other.FSize);
        std::swap(FReceive, other.FReceive);
    }
    // Each block holds the next one in its first word.
    void* FHead = nullptr;
    size_t FCount = 0;
    size_t FSize = 0;
    void (*FReceive)(TRecycledBatch&) = nullptr;
};

template <class T> class TRecycledBlocks {
public:
    // At most this many bytes of freed blocks are kept per thread.
    static constexpr size_t MaxBytes = size_t(64) << 20;
    static constexpr size_t MaxBlocks = MaxBytes / sizeof(T);

    // A block for an object of `size` bytes: the thread's last freed block
    // of T's size, else a new one.
    static void* Take(size_t size) {
        if (size == sizeof(T) && !Closed && Kept.Head) {
            TFree* block = Kept.Head;
            ENGINE_UNPOISON_BLOCK(block, sizeof(T));
            Kept.Head = block->Next;
            --Kept.Count;
            return block;
        }
        return ::operator new(size);
    }

    // Keeps the freed block of `size` bytes for the thread's next Take, or
    // gives it back to the library (another size, the thread's list full or
    // already given back).
    static void Give(void* block, size_t size) {
        if (!block) return;
        if (size != sizeof(T) || Closed || Kept.Count >= MaxBlocks) {
            ::operator delete(block, size);
            return;
        }
        TFree* free = ::new (block) TFree{Kept.Head};
        Kept.Head = free;
        ++Kept.Count;
        // A block read or written while it is kept is reported by the
        // address checker as if it had been freed.
        ENGINE_POISON_BLOCK(block, sizeof(T));
    }

    // The number of blocks the calling thread keeps.
    static size_t KeptCount() { return Closed ? 0 : Kept.Count; }

    // `count` blocks (at most MaxBlocks) for another thread to Receive.
    static TRecycledBatch Prepare(size_t count) {
        TRecycledBatch batch;
        batch.FSize = sizeof(T);
        batch.FReceive = &Receive;
        count = count < MaxBlocks ? count : MaxBlocks;
        for (; batch.FCount < count; ++batch.FCount) {
            void* block = Take(sizeof(T));
            *static_cast<void**>(block) = batch.FHead;
            batch.FHead = block;
        }
        return batch;
    }
    // The batch's blocks join the calling thread's kept blocks, up to
    // MaxBlocks; the others stay in the batch.
    static void Receive(TRecycledBatch& batch) {
        while (batch.FHead && !Closed && Kept.Count < MaxBlocks) {
            void* block = batch.FHead;
            batch.FHead = *static_cast<void**>(block);
            --batch.FCount;
            Give(block, sizeof(T));
        }
    }

private:
    static_assert(sizeof(T) >= sizeof(void*) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    struct TFree {
        TFree* Next;
    };
    struct TList {
        TFree* Head = nullptr;
        size_t Count = 0;
        // At the thread's end: every kept block goes back to the library,
        // and later frees go there directly.
        ~TList() {
            Closed = true;
            while (Head) {
                TFree* block = Head;
                ENGINE_UNPOISON_BLOCK(block, sizeof(T));
                Head = block->Next;
                ::operator delete(static_cast<void*>(block), sizeof(T));
            }
            Count = 0;
        }
    };
    static inline thread_local TList Kept;
    // Plain data, never destroyed: still readable after Kept is gone.
    static inline thread_local bool Closed = false;
};

#undef ENGINE_POISON_BLOCK
#undef ENGINE_UNPOISON_BLOCK
