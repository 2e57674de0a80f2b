// The turn rebuild of the region commons (TRegionCmns::BaseUpdates) over a
// world of 2,500 regions and 20 factions built in memory: every faction is
// an ordinary full faction, so each keeps a record of every region; each
// region has a main faction holding a city and a depot there (every fifth
// region a fort too) with Control 60, and a second faction with Control 30.
#include "core/UProfiler.h"
#include "database/UFactionDef.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t RegionCount = 2500;
constexpr int32_t FactionCount = 20;

class TBenchWorld {
public:
    TBenchWorld() : FTemp(UPlatFiles::CreateTempDir()) {
        UProfiler::LogFileNames[0] = FTemp + "/log.txt";
        UPlatFiles::CreateDirs(FTemp + "/Empty");
        Regions = std::make_unique<TRegionDefs>(FTemp + "/Empty");
        for (int32_t r = 0; r < RegionCount; ++r) {
            auto def = std::make_unique<TRegionDef>();
            def->UID = r;
            def->Name = "Region" + std::to_string(r);
            Regions->Add(std::move(def));
        }
        URegionDefs::RegionDefs = Regions.get();
        StrucDefs = std::make_unique<TStrucDefs>(FTemp + "/Empty");
        const std::pair<int32_t, const char*> kinds[] = {{skCity, "City"}, {skFort, "Fort"}, {skDepot, "Depot"}};
        for (int32_t i = 0; i < 3; ++i) {
            TStrucDefStruc rec;
            rec.UID = i;
            rec.Kind = kinds[i].first;
            rec.Name = kinds[i].second;
            StrucDefs->Add(std::make_unique<TStrucDef>(rec));
        }
        UStrucDef::StrucDefs = StrucDefs.get();
        FactionDefs = std::make_unique<TFactionDefs>(FTemp + "/Empty");
        for (int32_t f = 0; f < FactionCount; ++f) {
            TFactionDefStruc rec;
            rec.UID = f;
            rec.Name = "Faction" + std::to_string(f);
            rec.FactionTag = "F" + std::to_string(f);
            FactionDefs->Add(std::make_unique<TFactionDef>(rec));
        }
        UFactionDef::FactionDefs = FactionDefs.get();
        World = std::make_unique<TGameSim>();
        UGameSim::GameSim = World.get();
        for (int32_t f = 0; f < FactionCount; ++f)
            World->Factions()->Add(TFaction::Create(World->Factions(), f));
        World->NewRegionCmns();
        for (int32_t r = 0; r < RegionCount; ++r) {
            TFaction* main = World->Factions()->Get(r % FactionCount);
            TFaction* second = World->Factions()->Get((r + 7) % FactionCount);
            TRegion* record = main->GetRegions().Fetch(r, true);
            record->SetControl(60);
            second->GetRegions().Fetch(r, true)->SetControl(30);
            for (int32_t def : {0, 2, 1}) {
                if (def == 1 && r % 5 != 0) continue;
                TStructureStruc rec;
                UStructures::InitStructureStruc(def, main->UID, rec);
                rec.Name = "Works";
                std::unique_ptr<TStructure> s = TStructure::Create(&record->GetStructures(), rec);
                record->AddStructure(s);
            }
        }
        // The first rebuild makes the records of every faction in every region.
        World->RegionCmns()->BaseUpdates();
    }
    ~TBenchWorld() {
        UGameSim::GameSim = nullptr;
        World.reset();
        UFactionDef::FactionDefs = nullptr;
        UStrucDef::StrucDefs = nullptr;
        URegionDefs::RegionDefs = nullptr;
        UProfiler::CloseLogs();
        UPlatFiles::RemoveTree(FTemp);
    }

    std::unique_ptr<TRegionDefs> Regions;
    std::unique_ptr<TStrucDefs> StrucDefs;
    std::unique_ptr<TFactionDefs> FactionDefs;
    std::unique_ptr<TGameSim> World;

private:
    std::string FTemp;
};

void BM_BaseUpdates(benchmark::State& state) {
    TBenchWorld world;
    TRegionCmns* commons = world.World->RegionCmns();
    for (auto _ : state)
        benchmark::DoNotOptimize(commons->BaseUpdates());
    state.counters["presence"] = double(commons->Get(0)->Presence.Count());
}
BENCHMARK(BM_BaseUpdates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
