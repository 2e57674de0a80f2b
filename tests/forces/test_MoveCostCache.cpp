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

// Costs set aside by a recalculation and taken back by the next costing,
// against a model: a cost set aside is answered only while the aside is open
// (a costing that reads the same shared table), and then as it was kept; the
// table answers as a map of the live costs through inserts, set-asides,
// clears and growth. A cost set aside may be missed (the slot before it in
// its chain was freed): the costing then reads the table, which gives the
// same cost. Only costs all read from one table are set aside.
TEST(MoveCostCacheTest, TakesBackTheCostsSetAsideOnlyWhileOpenForTheirTableAndAnswersAsAMapOtherwise) {
    constexpr uint64_t Mixed = TMoveCostCache::MixedTables;
    TMoveCostCache cache;
    std::unordered_map<int32_t, int32_t> live, aside;
    uint64_t source = TMoveCostCache::NoTable, asideTable = TMoveCostCache::NoTable;
    size_t asideLeft = 0;
    bool open = false;
    std::mt19937 random(11);
    const auto note = [&](uint64_t from) { source = live.size() == 1 ? from : source != from ? Mixed : source; };
    for (int32_t round = 0; round < 3000; ++round) {
        const int32_t spread = 3 + round % 12;
        const int32_t key = TUnit::MoveCostKeyValue(int32_t(random() % spread), int32_t(random() % spread));
        const uint64_t table = 1 + random() % 2; // the serials of two shared tables
        const int32_t op = int32_t(random() % 20);
        if (op < 12) {
            // A costing's step: taken back, kept, or read from a table.
            size_t vacant = 0;
            if (const TMoveCostCache::TSlot* hit = cache.Lookup(key, vacant)) {
                if (live.count(key)) {
                    ASSERT_EQ(hit->second, live[key]) << round;
                } else {
                    ASSERT_TRUE(open && aside.count(key)) << round;
                    ASSERT_EQ(hit->second, aside[key]) << round;
                    live[key] = aside[key];
                    aside.erase(key);
                    --asideLeft;
                    note(asideTable);
                }
            } else {
                ASSERT_EQ(live.count(key), 0u) << round;
                const bool fromAside = open && aside.count(key);
                const int32_t cost = fromAside ? aside[key] : int32_t(random() % 100);
                const uint64_t from = fromAside ? asideTable : op < 10 ? table : Mixed;
                if (fromAside) aside.erase(key);
                cache.Keep(vacant, key, cost, from);
                live[key] = cost;
                note(from);
            }
        } else if (op < 14) {
            // A cost written outside a costing (not of a cost set aside:
            // that one may be taken back or missed).
            if (open && aside.count(key) && !live.count(key)) continue;
            const int32_t cost = int32_t(random() % 100);
            cache[key] = cost;
            live[key] = cost;
            source = Mixed;
        } else if (op < 16) {
            // The stack's recalculation; with nothing kept, what was set
            // aside stays.
            cache.SetAside();
            open = false;
            if (!live.empty()) {
                const bool keep = source != Mixed;
                aside = keep ? live : std::unordered_map<int32_t, int32_t>{};
                asideLeft = aside.size();
                asideTable = keep ? source : TMoveCostCache::NoTable;
                live.clear();
            }
        } else if (op < 17) {
            cache.clear();
            live.clear();
            aside.clear();
            asideLeft = 0;
            open = false;
        } else if (op < 19) {
            // A costing begins, reading one of the tables.
            const bool expected = asideLeft > 0 && !open && live.empty() && table == asideTable;
            ASSERT_EQ(cache.OpenAside(table), expected) << round;
            open = open || expected;
        } else {
            cache.CloseAside();
            open = false;
        }
        ASSERT_EQ(cache.size(), live.size()) << round;
        ASSERT_EQ(cache.AsideCount(), asideLeft) << round;
        ASSERT_TRUE(cache == live) << round;
        if (!live.empty()) {
            ASSERT_EQ(cache.Source(), source) << round;
        }
    }
}
