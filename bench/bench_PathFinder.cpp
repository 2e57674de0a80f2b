// The route finder over a grid of 2,500 regions (50 x 50, each linked to its
// four neighbours and, every third cell, to one diagonal neighbour) built in
// memory, as a faction's finder is: uniform-cost search, ceiling 3000. The
// step cost is the day cost of the region entered, 1 to 6, with one region
// in twenty impassable (3000). 1,000 routes between regions drawn with a
// fixed seed, every search clearing the cached step costs as units do.
#include "core/UProfiler.h"
#include "platform/UPlatFiles.h"
#include "world/UPathFinder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Side = 50;
constexpr int32_t RegionCount = Side * Side;
constexpr int32_t RouteCount = 1000;

class TBenchGrid {
public:
    TBenchGrid() : FTemp(UPlatFiles::CreateTempDir()), Finder(12.0f / 220.0f, 3000, false) {
        UProfiler::LogFileNames[0] = FTemp + "/log.txt";
        for (int32_t uid = 0; uid < RegionCount; ++uid) {
            auto node = std::make_unique<TPathNode>(&Finder);
            node->UID = uid;
            node->Name = "Region" + std::to_string(uid);
            node->X = (uid % Side) * 100 + 50;
            node->Y = (uid / Side) * 100 + 50;
            Finder.Add(node, true);
        }
        for (int32_t uid = 0; uid < RegionCount; ++uid) {
            TPathNode* node = Finder.GetNode(uid);
            const int32_t x = uid % Side, y = uid / Side;
            if (x > 0) node->AddNeighborByUID(uid - 1, true);
            if (x < Side - 1) node->AddNeighborByUID(uid + 1, true);
            if (y > 0) node->AddNeighborByUID(uid - Side, true);
            if (y < Side - 1) node->AddNeighborByUID(uid + Side, true);
            if (uid % 3 == 0 && x < Side - 1 && y < Side - 1) node->AddNeighborByUID(uid + Side + 1, true);
            if (uid % 3 == 2 && x > 0 && y > 0) node->AddNeighborByUID(uid - Side - 1, true);
        }
        std::mt19937 random(20240);
        DayCosts.resize(RegionCount);
        for (int32_t& cost : DayCosts)
            cost = random() % 20 == 0 ? 3000 : 1 + int32_t(random() % 6);
        Finder.OnGetNodeCost = [this](TPathNode*, TPathNode* to) { return DayCosts[size_t(to->UID)]; };
        for (int32_t i = 0; i < RouteCount; ++i)
            Routes.emplace_back(int32_t(random() % RegionCount), int32_t(random() % RegionCount));
    }
    ~TBenchGrid() {
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FTemp);
    }

    std::string FTemp;
    TPathFinder Finder;
    std::vector<int32_t> DayCosts;
    std::vector<std::pair<int32_t, int32_t>> Routes;
};

void BM_Routes(benchmark::State& state, bool noShortcut) {
    TBenchGrid grid;
    TIntList route;
    int64_t found = 0, steps = 0;
    for (auto _ : state) {
        found = 0;
        steps = 0;
        for (const auto& [from, to] : grid.Routes) {
            found += grid.Finder.Find(from, to, route, true, noShortcut) ? 1 : 0;
            steps += route.Count();
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["found"] = double(found);
    state.counters["mean_route"] = double(steps) / RouteCount;
}

void BM_PathFinder_1000Routes(benchmark::State& state) {
    BM_Routes(state, true);
}
BENCHMARK(BM_PathFinder_1000Routes)->Unit(benchmark::kMillisecond);

// The same routes with adjacent ends taken at once.
void BM_PathFinder_1000Routes_Shortcut(benchmark::State& state) {
    BM_Routes(state, false);
}
BENCHMARK(BM_PathFinder_1000Routes_Shortcut)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
