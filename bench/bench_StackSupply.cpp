// The stacks' supply pass, as the turn host's supply phase runs it: every
// stack of every faction shares its supply among its units, then every stack
// loses general supply to decay (chance 10). A world of 2,500 land regions in
// a grid of 50 columns, 20 factions and 3,000 stacks of a general, two
// brigades of three line elements and a train of two supply wagons (their
// kind-24 ability and "*SupplyDecayProtect*" 50, as the bundled wagons);
// the stocks are uneven, so that the sharing has work to do.
#include "BenchSupport.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UAbiDef.h"
#include "database/UArea.h"
#include "database/UFactionDef.h"
#include "database/UModels.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"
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

class TSupplyWorld {
public:
    TSupplyWorld() : FTemp(UPlatFiles::CreateTempDir()) {
        UProfiler::LogFileNames[0] = FTemp + "/log.txt";
        UPlatFiles::CreateDirs(FTemp + "/Empty");
        UPlatFiles::CreateDirs(FTemp + "/Terrains");
        UPlatFiles::WriteFile(FTemp + "/Terrains/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
        Terrains = std::make_unique<TTerrainDefs>(FTemp + "/Terrains");
        UTerrainDef::TerrainDefs = Terrains.get();
        UPlatFiles::CreateDirs(FTemp + "/Abilities");
        UPlatFiles::WriteFile(FTemp + "/Abilities/a0.abi",
                              "UID = 0\r\nName = Wagon Shelter\r\nKind = 24\r\nFamily = 12\r\nAppliance = GROUP\r\n"
                              "Param0 = 10\r\nParam1 = 20\r\nParam2 = 10\r\nParam3 = 30\r\n");
        Abilities = std::make_unique<TAbiDefs>(FTemp + "/Abilities");
        UAbiDef::AbiDefs = Abilities.get();
        Regions = MakeGridRegions(FTemp + "/Empty", Columns, RegionCount, false);
        URegionDefs::RegionDefs = Regions.get();
        UArea::Areas = &Areas;
        Defs = std::make_unique<TBenchDefinitions>(FTemp, FactionCount, std::vector<std::string>{
            "UID = 0\r\nName = General\r\nFamily = 0\r\nLeaderRank = 2\r\nLandLeader = 1\r\nHits = 1\r\n",
            "UID = 1\r\nName = Line\r\nFamily = 23\r\nIsSupport = 0\r\nHits = 12\r\nSupplyUsage = 3\r\n"
            "SupplyStore = 30\r\nAmmoUsage = 1\r\nAmmoStore = 20\r\n",
            "UID = 2\r\nName = Supply Wagons\r\nFamily = 72\r\nHits = 4\r\nSupplyStore = 40\r\nAmmoStore = 20\r\n"
            "Ability0 = 0\r\nAttributes = *SupplyDecayProtect* 50\r\n",
        }, std::vector<std::string>{
            "UID = 0\r\nName = General\r\nModelType0 = 0|1\r\n",
            "UID = 1\r\nName = Brigade\r\nModelType0 = 1|3\r\n",
            "UID = 2\r\nName = Train\r\nModelType0 = 2|2\r\n",
        });
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        for (int32_t f = 0; f < FactionCount; ++f) World->Factions()->Add(TFaction::Create(World->Factions(), f));
        World->NewRegionCmns();
        for (int32_t g = 0; g < StackCount; ++g) {
            TFaction* faction = World->Factions()->Get(g % FactionCount);
            TGroup* group = faction->CreateGroup((g * 7) % RegionCount, -2, "Stack", 0, 0, false, 1);
            if (!group) continue;
            for (int32_t type : {0, 1, 1, 2})
                if (TUnit* unit = group->CreateUnit(type, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
            group->Update(4);
        }
    }
    ~TSupplyWorld() {
        UGameSim::GameSim = nullptr;
        World.reset();
        UArea::Areas = nullptr;
        URegionDefs::RegionDefs = nullptr;
        UAbiDef::AbiDefs = nullptr;
        UTerrainDef::TerrainDefs = nullptr;
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FTemp);
    }
    TSupplyWorld(const TSupplyWorld&) = delete;
    TSupplyWorld& operator=(const TSupplyWorld&) = delete;

    template <typename F> void ForEachGroup(F f) {
        for (int32_t i = 0; i < World->Factions()->Count(); ++i) {
            TFaction* faction = World->Factions()->Get(i);
            for (int32_t g = 0; g < faction->Count(); ++g) f(faction->GetGroup(g));
        }
    }
    // Uneven stocks: some elements short of their usage, some above their storage.
    void ResetStocks() {
        int32_t n = 0;
        ForEachGroup([&](TGroup* group) {
            for (int32_t u = 0; u < group->Count(); ++u) {
                TUnit* unit = group->GetUnit(u);
                for (int32_t e = 0; e < unit->Count(); ++e, ++n) {
                    TSubUnit* element = unit->GetSubUnit(e);
                    element->Supply = (n * 17) % 50;
                    element->Ammo = (n * 11) % 25;
                }
            }
        });
    }

    std::unique_ptr<TTerrainDefs> Terrains;
    std::unique_ptr<TAbiDefs> Abilities;
    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TBenchDefinitions> Defs;
    TAreas Areas;
    std::unique_ptr<TGameSim> World;

private:
    std::string FTemp;
};

void BM_SupplyPass(benchmark::State& state) {
    TSupplyWorld world;
    UGlobProc::RandSeed(12345);
    int32_t lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ResetStocks();
        state.ResumeTiming();
        lost = 0;
        world.ForEachGroup([](TGroup* group) { group->ShareSupply(); });
        world.ForEachGroup([&](TGroup* group) { lost += group->ApplySupplyDecay(10, 0); });
    }
    state.counters["lost"] = double(lost);
}
BENCHMARK(BM_SupplyPass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
