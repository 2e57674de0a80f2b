// The units' step cost table against an unordered map fed the same keys:
// look-ups after inserts (by [] or by a look-up that tells the free slot and
// a keep into it), after clears (which keep the slots) and across the table's
// growth must answer alike.

#include "forces/UUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

TEST(MoveCostCacheTest, AnswersAsAMapThroughInsertsClearsAndGrowth) {
    TMoveCostCache cache;
    std::unordered_map<int32_t, int32_t> map;
    std::mt19937 random(7);
    // Step keys of neighbouring regions crowd a few home slots; a handful of
    // negative and far keys check the rest of the range.
    auto draw = [&](int32_t spread) {
        const int32_t pick = int32_t(random() % 100);
        if (pick < 3) return -int32_t(random() % 1000) - 1;
        if (pick < 5) return INT32_MAX - int32_t(random() % 4);
        return TUnit::MoveCostKeyValue(int32_t(random() % spread), int32_t(random() % spread));
    };
    for (int32_t round = 0; round < 60; ++round) {
        const int32_t spread = 2 + round * 3; // later rounds hold thousands of keys
        const int32_t steps = int32_t(random() % 4000);
        for (int32_t s = 0; s < steps; ++s) {
            const int32_t key = draw(spread);
            if (random() % 3 == 0) {
                const int32_t cost = int32_t(random() % 5000);
                if (random() % 2 == 0) {
                    cache[key] = cost;
                } else {
                    // The look-up that tells the free slot, then the keep
                    // into it (or, without room, as [] keeps).
                    size_t vacant = 0;
                    if (const auto kept = cache.find(key, vacant); kept != cache.end()) {
                        ASSERT_EQ(vacant, TMoveCostCache::NoSlot);
                        kept->second = cost;
                    } else {
                        cache.Keep(vacant, key, cost);
                    }
                }
                map[key] = cost;
            }
            const auto hit = cache.find(key);
            const auto expected = map.find(key);
            ASSERT_EQ(hit != cache.end(), expected != map.end()) << round << " " << key;
            if (hit != cache.end()) {
                ASSERT_EQ(hit->second, expected->second) << round << " " << key;
            }
            ASSERT_EQ(cache.empty(), map.empty());
        }
        ASSERT_EQ(cache.size(), map.size());
        ASSERT_TRUE(cache == map);
        // A new entry reads 0 until it is given a cost, as a map's does.
        const int32_t fresh = draw(spread);
        ASSERT_EQ(cache[fresh], map[fresh]);
        if (round % 4 != 3) {
            cache.clear();
            map.clear();
            ASSERT_TRUE(cache.empty());
            ASSERT_EQ(cache.find(fresh), cache.end());
        }
    }
}
