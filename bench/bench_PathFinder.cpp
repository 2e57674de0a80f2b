// The route finder over a grid of 2,500 regions (50 x 50, each linked to its
// four neighbours and, every third cell, to one diagonal neighbour) built in
// memory, as a faction's finder is: uniform-cost search, ceiling 3000. The
// step cost is the day cost of the region entered, 1 to 6, with one region
// in twenty impassable (3000). 1,000 routes between regions drawn with a
// fixed seed, every search clearing the cached step costs as units do.
#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UMap.h"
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

// The same grid as a world: 2,500 region definitions of six terrains (1 to
// 6 days for every move type, one region in twenty of an impassable
// seventh), 20 factions and 3,000 land stacks of one brigade each, spread
// over the regions. Each faction's finder is built from the map.
constexpr int32_t FactionCount = 20;
constexpr int32_t StackCount = 3000;

class TBenchWorld {
public:
    TBenchWorld() : FTemp(UPlatFiles::CreateTempDir()) {
        UProfiler::LogFileNames[0] = FTemp + "/log.txt";
        UPlatFiles::CreateDirs(FTemp + "/Empty");
        Terrains = std::make_unique<TTerrainDefs>(FTemp + "/Empty");
        for (int32_t t = 0; t < 7; ++t) {
            auto def = std::make_unique<TTerrainDef>();
            def->UID = t;
            for (auto& row : def->DayCost) row.fill(t == 6 ? 3000 : t + 1);
            Terrains->Add(std::move(def));
        }
        UTerrainDef::TerrainDefs = Terrains.get();
        Regions = std::make_unique<TRegionDefs>(FTemp + "/Empty");
        std::mt19937 random(20240);
        for (int32_t r = 0; r < RegionCount; ++r) {
            auto def = std::make_unique<TRegionDef>();
            def->UID = r;
            def->Name = "Region" + std::to_string(r);
            def->X = (r % Side) * 100 + 50;
            def->Y = (r / Side) * 100 + 50;
            def->SetTerrainType(random() % 20 == 0 ? 6 : int32_t(random() % 6));
            const int32_t x = r % Side, y = r / Side;
            if (x > 0) def->Links.AddLink(r - 1);
            if (x < Side - 1) def->Links.AddLink(r + 1);
            if (y > 0) def->Links.AddLink(r - Side);
            if (y < Side - 1) def->Links.AddLink(r + Side);
            Regions->Add(std::move(def));
        }
        URegionDefs::RegionDefs = Regions.get();
        UPlatFiles::CreateDirs(FTemp + "/Models");
        UPlatFiles::CreateDirs(FTemp + "/Units");
        UPlatFiles::WriteFile(FTemp + "/Models/m0.mdl", "UID = 0\r\nName = Line\r\nFamily = 23\r\nHits = 12\r\n");
        UPlatFiles::WriteFile(FTemp + "/Units/u0.uni", "UID = 0\r\nName = Brigade\r\nModelType0 = 0|3\r\n");
        UArea::Areas = &Areas;
        SavedCached = USettings::sysCachedModels;
        USettings::sysCachedModels = false;
        Models = std::make_unique<TModels>(FTemp + "/Models");
        UModels::Models = Models.get();
        UnitDefs = std::make_unique<TListUnitDefs>(FTemp + "/Units");
        UUnitDef::ListUnitDefs = UnitDefs.get();
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        for (int32_t f = 0; f < FactionCount; ++f)
            World->Factions()->Add(TFaction::CreateForLoad(World->Factions(), f + 1));
        World->NewRegionCmns();
        for (int32_t g = 0; g < StackCount; ++g) {
            TFaction* faction = World->Factions()->Get(g % FactionCount);
            TGroup* group = faction->CreateGroup((g * 7) % RegionCount, -2, "Stack", 0, 0, false, 1);
            if (!group) continue;
            if (TUnit* unit = group->CreateUnit(0, -2, 0, "Unit")) {
                unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
                Units.push_back(unit);
            }
        }
        for (int32_t f = 0; f < FactionCount; ++f) World->Factions()->Get(f)->GetPathFinder();
        for (int32_t i = 0; i < RouteCount; ++i)
            Routes.emplace_back(int32_t(random() % RegionCount), int32_t(random() % RegionCount));
    }
    ~TBenchWorld() {
        UGameSim::GameSim = nullptr;
        Units.clear();
        World.reset();
        UUnitDef::ListUnitDefs = nullptr;
        UModels::Models = nullptr;
        UArea::Areas = nullptr;
        USettings::sysCachedModels = SavedCached;
        URegionDefs::RegionDefs = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FTemp);
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TRegionDefs> Regions;
    TAreas Areas;
    std::unique_ptr<TModels> Models;
    std::unique_ptr<TListUnitDefs> UnitDefs;
    std::unique_ptr<TGameSim> World;
    std::vector<TUnit*> Units;
    std::vector<std::pair<int32_t, int32_t>> Routes;
    bool SavedCached = true;

private:
    std::string FTemp;
};

// The daily link rebuild of every faction's finder.
void BM_FactionLinks_20Factions(benchmark::State& state) {
    TBenchWorld world;
    for (auto _ : state)
        for (int32_t f = 0; f < FactionCount; ++f) world.World->Factions()->Get(f)->BuildPFLinks();
    state.counters["stacks"] = double(world.Units.size());
}
BENCHMARK(BM_FactionLinks_20Factions)->Unit(benchmark::kMillisecond);

// 1,000 unit routes between random regions, each asked of one of the units
// in turn; with the move-cost cache filled as while hosting (one untimed
// pass fills it) or emptied before each route.
void BM_UnitRoutes(benchmark::State& state, bool hosting) {
    TBenchWorld world;
    world.World->Host()->Processing = hosting;
    world.World->Host()->MovingGroups = hosting; // the routes of the stacks' movement
    const auto pass = [&] {
        int64_t found = 0;
        for (size_t i = 0; i < world.Routes.size(); ++i) {
            TUnit* unit = world.Units[i % world.Units.size()];
            if (!hosting) unit->ClearMoveCostCache();
            found += unit->PathExists(world.Routes[i].first, world.Routes[i].second, true, nullptr) ? 1 : 0;
        }
        return found;
    };
    if (hosting) pass();
    int64_t found = 0;
    for (auto _ : state) found = pass();
    state.counters["found"] = double(found);
}
void BM_UnitRoutes_1000_Hosting(benchmark::State& state) {
    BM_UnitRoutes(state, true);
}
BENCHMARK(BM_UnitRoutes_1000_Hosting)->Unit(benchmark::kMillisecond);
void BM_UnitRoutes_1000_EmptyCache(benchmark::State& state) {
    BM_UnitRoutes(state, false);
}
BENCHMARK(BM_UnitRoutes_1000_EmptyCache)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
