// One day of movement of every stack, as the turn host's daily loop runs it:
// for each stack of each faction the next region and the day's advance; on
// the first day of a turn the moving stacks first extend their path to the
// destination. A world of 2,500 land regions in a grid of 50 columns (each
// linked to its four neighbours, 3 days a step), 20 factions and 3,000
// stacks of a general and two brigades; every third stack is ordered to a
// region 20 rows and 20 columns away.
#include "BenchSupport.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "forces/UUnitStepCosts.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t Columns = 50;
constexpr int32_t RegionCount = 2500;
constexpr int32_t FactionCount = 20;
constexpr int32_t StackCount = 3000;
constexpr int32_t StepDays = 3;

class TMoveWorld {
public:
    TMoveWorld() : FTemp(UPlatFiles::CreateTempDir()) {
        UProfiler::LogFileNames[0] = FTemp + "/log.txt";
        UPlatFiles::CreateDirs(FTemp + "/Empty");
        UPlatFiles::CreateDirs(FTemp + "/Terrains");
        UPlatFiles::WriteFile(FTemp + "/Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
        Terrains = std::make_unique<TTerrainDefs>(FTemp + "/Terrains");
        for (auto& row : Terrains->Item(0)->DayCost) row.fill(StepDays);
        UTerrainDef::TerrainDefs = Terrains.get();
        Regions = MakeGridRegions(FTemp + "/Empty", Columns, RegionCount, true);
        URegionDefs::RegionDefs = Regions.get();
        UArea::Areas = &Areas;
        Defs = std::make_unique<TBenchDefinitions>(FTemp, FactionCount, std::vector<std::string>{
            "UID = 0\r\nName = General\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n",
            "UID = 1\r\nName = Line\r\nFamily = 23\r\nHits = 12\r\n",
        }, std::vector<std::string>{
            "UID = 0\r\nName = General\r\nModelType0 = 0|1\r\n",
            "UID = 1\r\nName = Brigade\r\nModelType0 = 1|3\r\n",
        });
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        for (int32_t f = 0; f < FactionCount; ++f) World->Factions()->Add(TFaction::Create(World->Factions(), f));
        World->NewRegionCmns();
        for (int32_t g = 0; g < StackCount; ++g) {
            TFaction* faction = World->Factions()->Get(g % FactionCount);
            const int32_t region = (g * 7) % RegionCount;
            TGroup* group = faction->CreateGroup(region, -2, "Stack", 0, 0, false, 1);
            if (!group) continue;
            for (int32_t type : {0, 1, 1})
                if (TUnit* unit = group->CreateUnit(type, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
            group->Update(4);
            if (g % 3 != 0) continue;
            const int32_t col = (region % Columns + 20) % Columns, row = (region / Columns + 20) % Columns;
            group->SetPosGuard(true);
            group->SetEndSubSpace(row * Columns + col);
            group->SetPosGuard(false);
        }
        for (int32_t f = 0; f < FactionCount; ++f) {
            World->Factions()->Get(f)->BuildPathNodes();
            World->Factions()->Get(f)->BuildPFLinks();
        }
        World->Host()->Processing = true;
        World->Host()->MovingGroups = true; // the days below are the movement phase
    }
    ~TMoveWorld() {
        UGameSim::GameSim = nullptr;
        World.reset();
        UArea::Areas = nullptr;
        URegionDefs::RegionDefs = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FTemp);
    }
    TMoveWorld(const TMoveWorld&) = delete;
    TMoveWorld& operator=(const TMoveWorld&) = delete;

    // One day for every stack; on the first day the paths are extended.
    // The number of stacks that reached their next region.
    int32_t Day(int32_t day) {
        int32_t arrived = 0;
        for (int32_t f = 0; f < World->Factions()->Count(); ++f) {
            TFaction* faction = World->Factions()->Get(f);
            for (int32_t g = 0; g < faction->Count(); ++g) {
                TGroup* group = faction->GetGroup(g);
                if (!group->HasMoveOrder()) continue;
                if (day == 1 && !group->PathExists(group->EndSubSpace, false, true, true)) continue;
                group->GetNextSubSpaceUID();
                if (group->MoveTowardDestination(day)) ++arrived;
            }
        }
        return arrived;
    }
    template <typename F> void ForEachGroup(F f) {
        for (int32_t i = 0; i < World->Factions()->Count(); ++i) {
            TFaction* faction = World->Factions()->Get(i);
            for (int32_t g = 0; g < faction->Count(); ++g) f(faction->GetGroup(g));
        }
    }
    // The stacks with a move order and the regions of their paths: the
    // figures that tell that a day moved what it should.
    void CountMoving(benchmark::State& state) {
        int32_t moving = 0, regions = 0;
        ForEachGroup([&](TGroup* group) {
            if (!group->HasMoveOrder()) return;
            ++moving;
            regions += group->GetPathList().Count();
        });
        size_t profiles = 0;
        for (int32_t f = 0; f < World->Factions()->Count(); ++f)
            if (const auto& share = World->Factions()->Get(f)->StepCostShare) profiles += share->ProfileCount();
        state.counters["moving"] = double(moving);
        state.counters["profiles"] = double(profiles);
        state.counters["path_regions"] = double(regions);
    }
    // Every moving stack back to its state before the first day.
    void Reset() {
        ForEachGroup([](TGroup* group) {
            group->GetPathList().Clear();
            group->ResetMoveProgress();
        });
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TBenchDefinitions> Defs;
    TAreas Areas;
    std::unique_ptr<TGameSim> World;

private:
    std::string FTemp;
};

void BM_FirstDay(benchmark::State& state) {
    TMoveWorld world;
    int32_t arrived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        state.ResumeTiming();
        arrived = world.Day(1);
    }
    state.counters["arrived"] = double(arrived);
    world.CountMoving(state);
}
BENCHMARK(BM_FirstDay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LaterDay(benchmark::State& state) {
    TMoveWorld world;
    world.Day(1);
    world.ForEachGroup([](TGroup* group) { group->SaveMoveProgress(); });
    int32_t arrived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ForEachGroup([](TGroup* group) { group->RestoreMoveProgress(); });
        state.ResumeTiming();
        arrived = world.Day(2);
    }
    state.counters["arrived"] = double(arrived);
    world.CountMoving(state);
}
BENCHMARK(BM_LaterDay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
