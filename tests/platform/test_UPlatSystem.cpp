/*
 * Checks that warming a mapping brings its pages into memory without changing bytes written before
 * or during the warming. The test maps 8 MB, writes at both ends, polls the warmer's count until
 * it is full or ten seconds have passed, stops it, then asks the system which pages are resident
 * and compares the bytes. Where nothing could be warmed, the test is skipped.
 */
#include "platform/UPlatSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The pages of a mapping the system holds in memory.
size_t ResidentPages(void* data, size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // mincore fills one byte for each page, a partly covered last page included, so the count is
    // rounded up.
    std::vector<unsigned char> flags((bytes + page - 1) / page);
    if (mincore(data, bytes, flags.data()) != 0) return 0;
    size_t resident = 0;
    // Only the lowest bit of a flag tells residency; the others are reserved.
    for (unsigned char flag : flags) resident += flag & 1;
    return resident;
}

} // namespace

TEST(PlatSystem, AWarmedMappingIsResidentWithWhatItHeldLeftAsItWas) {
    constexpr size_t Bytes = size_t(8) << 20;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* data = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(data, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(data);
    // Written before and while it is warmed: the first megabyte, then a page
    // near the end.
    std::memset(bytes, 0x5a, size_t(1) << 20);
    UPlatSystem::THeapWarmer warmer;
    warmer.StartOn(data, Bytes);
    std::memset(bytes + Bytes - 2 * page, 0xa5, page);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (warmer.Warmed() < Bytes && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    warmer.Stop();
    if (warmer.Warmed() == 0) {
        munmap(data, Bytes);
        GTEST_SKIP() << "the system cannot fault pages in without writing them";
    }
    EXPECT_EQ(warmer.Warmed(), Bytes);
    // Residency is asked before the loops below, because reading the bytes would itself fault the
    // pages in.
    EXPECT_EQ(ResidentPages(data, Bytes), Bytes / page);
    for (size_t i = 0; i < (size_t(1) << 20); ++i) ASSERT_EQ(bytes[i], 0x5a) << i;
    for (size_t i = (size_t(1) << 20); i < Bytes - 2 * page; ++i) ASSERT_EQ(bytes[i], 0) << i;
    for (size_t i = Bytes - 2 * page; i < Bytes - page; ++i) ASSERT_EQ(bytes[i], 0xa5) << i;
    munmap(data, Bytes);
}
