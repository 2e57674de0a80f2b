// Kept blocks of a class: reuse on the freeing thread, last freed first;
// blocks of a derived class's size and blocks past the thread's limit go
// back to the library; each thread keeps its own; blocks made over to
// another thread are taken there; a kept block reads as freed to the
// address checker.
#include "core/URecycledBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Each test takes classes of its own, so no test sees another's kept blocks.
template <int Tag, size_t Size = 48> class TKept {
public:
    virtual ~TKept() = default;
    static void* operator new(std::size_t size) { return TRecycledBlocks<TKept>::Take(size); }
    static void operator delete(void* block, std::size_t size) { TRecycledBlocks<TKept>::Give(block, size); }
    static size_t Kept() { return TRecycledBlocks<TKept>::KeptCount(); }

    char Bytes[Size] = {};
};

template <int Tag> class TLarger : public TKept<Tag> {
public:
    char More[64] = {};
};

TEST(RecycledBlocks, TheLastFreedBlockIsTheNextTakenOnTheThread) {
    using T = TKept<1>;
    std::vector<std::unique_ptr<T>> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(std::make_unique<T>());
    std::vector<const void*> places;
    for (const auto& object : objects) places.push_back(object.get());
    EXPECT_EQ(T::Kept(), 0u);
    objects.clear(); // freed first to last
    EXPECT_EQ(T::Kept(), 3u);
    // Taken back last freed first, with the object built afresh in each.
    for (int i = 2; i >= 0; --i) {
        objects.push_back(std::make_unique<T>());
        EXPECT_EQ(objects.back().get(), places[size_t(i)]) << i;
        EXPECT_EQ(objects.back()->Bytes[0], 0);
        objects.back()->Bytes[0] = 7;
    }
    EXPECT_EQ(T::Kept(), 0u);
    // A fourth object takes a new block.
    objects.push_back(std::make_unique<T>());
    EXPECT_EQ(std::set<const void*>(places.begin(), places.end()).count(objects.back().get()), 0u);
}

TEST(RecycledBlocks, ADerivedClassOfAnotherSizeNeitherKeepsNorTakesBlocks) {
    using T = TKept<2>;
    std::unique_ptr<T> plain = std::make_unique<T>();
    const void* place = plain.get();
    plain.reset();
    ASSERT_EQ(T::Kept(), 1u);
    // Made and freed through T's operators, at its own size.
    std::unique_ptr<T> larger = std::make_unique<TLarger<2>>();
    EXPECT_NE(static_cast<const void*>(larger.get()), place);
    larger.reset();
    EXPECT_EQ(T::Kept(), 1u);
    EXPECT_EQ(static_cast<const void*>(std::make_unique<T>().get()), place);
}

TEST(RecycledBlocks, EachThreadKeepsTheBlocksItFreesAndGivesThemBackAtItsEnd) {
    using T = TKept<3>;
    std::unique_ptr<T> made = std::make_unique<T>();
    const void* place = made.get();
    size_t keptThere = 0, keptAtEnd = 0;
    std::thread([&] {
        made.reset(); // freed on this thread: kept here
        keptThere = T::Kept();
        // Made and freed here again: the kept block is taken and kept again.
        std::unique_ptr<T> again = std::make_unique<T>();
        if (again.get() != place) keptThere = 0;
        again.reset();
        keptAtEnd = T::Kept();
    }).join();
    EXPECT_EQ(keptThere, 1u);
    EXPECT_EQ(keptAtEnd, 1u);
    // The other thread's block went back to the library with it.
    EXPECT_EQ(T::Kept(), 0u);
}

TEST(RecycledBlocks, BlocksPastTheThreadsLimitGoBackToTheLibrary) {
    // Blocks of 16 MB: four are kept at most.
    using T = TKept<4, (size_t(16) << 20) - 64>;
    static_assert(TRecycledBlocks<T>::MaxBlocks == 4);
    std::vector<std::unique_ptr<T>> objects;
    for (int i = 0; i < 5; ++i) objects.push_back(std::make_unique<T>());
    objects.clear();
    EXPECT_EQ(T::Kept(), 4u);
    // The four kept are the first four freed; the fifth went back.
    for (int i = 0; i < 4; ++i) objects.push_back(std::make_unique<T>());
    EXPECT_EQ(T::Kept(), 0u);
}

TEST(RecycledBlocks, ABatchMadeOverIsTakenByTheThreadThatReceivesIt) {
    using T = TKept<6>;
    // Two kept blocks here, and one new block, made over; the rest of a
    // batch never received goes back to the library with it.
    std::vector<std::unique_ptr<T>> objects;
    for (int i = 0; i < 2; ++i) objects.push_back(std::make_unique<T>());
    std::set<const void*> places;
    for (const auto& object : objects) places.insert(object.get());
    objects.clear();
    TRecycledBatch batch = TRecycledBlocks<T>::Prepare(3);
    EXPECT_EQ(batch.Count(), 3u);
    EXPECT_EQ(T::Kept(), 0u);
    { TRecycledBatch dropped = TRecycledBlocks<T>::Prepare(2); }
    size_t keptThere = 0, takenFromBatch = 0;
    std::set<const void*> taken;
    std::thread([&] {
        batch.Receive();
        keptThere = T::Kept();
        for (int i = 0; i < 4; ++i) objects.push_back(std::make_unique<T>());
        for (const auto& object : objects) taken.insert(object.get());
        takenFromBatch = 3 - T::Kept();
        objects.clear();
    }).join();
    EXPECT_EQ(batch.Count(), 0u);
    EXPECT_EQ(keptThere, 3u);
    EXPECT_EQ(takenFromBatch, 3u);
    // The blocks kept here before are among those the other thread took.
    for (const void* place : places) EXPECT_EQ(taken.count(place), 1u);
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_EQ(T::Kept(), 0u);
}

TEST(RecycledBlocks, ABatchFillsTheReceiversKeptBlocksOnlyUpToTheLimit) {
    using T = TKept<7, (size_t(16) << 20) - 64>;
    TRecycledBatch batch = TRecycledBlocks<T>::Prepare(9);
    EXPECT_EQ(batch.Count(), 4u);
    std::unique_ptr<T> made = std::make_unique<T>();
    made.reset();
    ASSERT_EQ(T::Kept(), 1u);
    batch.Receive();
    EXPECT_EQ(T::Kept(), 4u);
    EXPECT_EQ(batch.Count(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(RecycledBlocks, AKeptBlockReadsAsFreedToTheAddressChecker) {
    using T = TKept<5>;
    std::unique_ptr<T> made = std::make_unique<T>();
    char* bytes = made->Bytes;
    EXPECT_FALSE(__asan_address_is_poisoned(bytes));
    made.reset();
    EXPECT_TRUE(__asan_address_is_poisoned(bytes));
    EXPECT_TRUE(__asan_address_is_poisoned(bytes + sizeof(T::Bytes) - 1));
    made = std::make_unique<T>();
    ASSERT_EQ(made->Bytes, bytes);
    EXPECT_FALSE(__asan_address_is_poisoned(bytes));
    EXPECT_FALSE(__asan_address_is_poisoned(bytes + sizeof(T::Bytes) - 1));
}
#endif

} // namespace
