// The harbour pass of the region commons (TRegionCmns::BlockadeUpdates), run
// at every region-commons recalculation, over the full-size generated game
// (TBenchGame: 2,500 generated regions, 20 factions, 3,000 land stacks).
// Every coastal land region's holder also keeps a harbour there, and every
// third water region holds a fleet of a battle squadron, a cruiser squadron
// and a transport flotilla. The pass makes the holders' records of the
// water regions once, before the measured runs.
#include "BenchSupport.h"

#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t HarbourDef = 3;
constexpr int32_t FleetTypes[] = {15, 16, 17};

void BM_BlockadeUpdates(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    const TRegionDefs& defs = *URegionDefs::RegionDefs;
    const TStrucDef* harbourDef = UStrucDef::StrucDefs ? UStrucDef::StrucDefs->Get(HarbourDef) : nullptr;
    if (!harbourDef || !harbourDef->IsHarbor) std::abort();
    TRegionCmns* commons = game.RegionCmns();
    const int32_t factions = game.Factions()->Count();
    const int32_t regions = commons->Count();
    int32_t harbours = 0, fleets = 0;
    TIntList waters;
    for (int32_t r = 0; r < regions; ++r) {
        if (defs.IsWaterRegion(r)) {
            if (r % 3 != 0) continue;
            TFaction* faction = game.Factions()->Get((r * 3) % factions);
            faction->GetRegions().Fetch(r, true);
            TGroup* fleet = faction->CreateGroup(r, -2, "_genName", 2, 0, false, 1);
            if (!fleet) continue;
            for (int32_t type : FleetTypes)
                if (TUnit* unit = fleet->CreateUnit(type, -2, 0, "_genName")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
            fleet->Update(4);
            ++fleets;
            continue;
        }
        defs.GetAdjWaterRegionsList(r, waters, false);
        if (waters.Count() == 0) continue;
        TFaction* holder = game.Factions()->Get(r % factions);
        TRegion* record = holder->GetRegions().Fetch(r, true);
        TStructureStruc rec;
        UStructures::InitStructureStruc(HarbourDef, holder->UID, rec);
        std::unique_ptr<TStructure> harbour = TStructure::Create(&record->GetStructures(), rec);
        if (harbour && record->AddStructure(harbour)) ++harbours;
    }
    commons->BaseUpdates();
    commons->BlockadeUpdates();
    for (auto _ : state) benchmark::DoNotOptimize(commons->BlockadeUpdates());
    int32_t operating = 0;
    for (int32_t f = 0; f < factions; ++f) {
        const TListRegions& list = game.Factions()->Get(f)->GetRegions();
        for (int32_t i = 0; i < list.Count(); ++i) operating += list.Get(i)->HarborOperating ? 1 : 0;
    }
    state.counters["harbours"] = double(harbours);
    state.counters["operating"] = double(operating);
    state.counters["fleets"] = double(fleets);
    state.counters["stacks"] = double(bench.Stacks());
}
BENCHMARK(BM_BlockadeUpdates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
