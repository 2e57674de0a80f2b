// The population phases of one period-0 turn on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks) with
// rulEconomyMode and rulSocialMode 2 set in memory: city dynamic, population
// dynamic (businessmen, variation, social mobility, emigration), militancy,
// contentment, behaviour, education, faith, development and resources
// discovery. Every region is held by one faction, with people in all six
// classes, two religions and two peoples, a city and a farm, and hidden
// minerals; the classes are set back before each turn, outside the timing.
#include "BenchSupport.h"

#include "core/ULocalize.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t CityDef = 0, FarmDef = 5, Minerals = 18;

void ResetPeople(TGameSim& game) {
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r) {
        TRegionCmn* common = game.RegionCmns()->Get(r);
        common->Serviles = 100;
        common->Peasants = 2000;
        common->Workers = 500;
        common->MiddleClass = 200;
        common->UpperClass = 50;
        common->Aristocrats = 10;
        common->Education = 40;
        common->Militancy = 10;
        common->Contentment = 50;
        common->SetDevelopment(50);
        common->Religions.Clear();
        common->Religions.Add(0, 70);
        common->Religions.Add(1, 30);
        common->Ethnics.Clear();
        common->Ethnics.Add(0, 80);
        common->Ethnics.Add(1, 20);
        common->HiddenResources.Clear();
        common->DiscoveredResources.Clear();
        common->HiddenResources.Add(Minerals, 5);
    }
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) game.Factions()->Get(f)->SetCapitalStock(3000);
}

void BM_PopulationPhases(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulEconomyMode = 2;
    USettings::rulSocialMode = 2;
    USettings::rulSimpleLoyalty = false;
    USettings::CityPop = {0, 500, 1500, 3000, 5000, 8000, 12000};
    USettings::stcCityMaxLevel = 6;
    for (int32_t r = 0; r < 21; ++r)
        for (int32_t c = 0; c < 10; ++c) USettings::PopBehaviorMatrix[r][c] = c < 5 ? 10 : 1;
    game.CurrentTurn = 1; // period 0
    const int32_t regions = game.RegionCmns()->Count();
    const int32_t count = game.Factions()->Count();
    for (int32_t r = 0; r < regions; ++r) {
        TFaction* faction = game.Factions()->Get(r % count);
        TRegion* record = faction->GetRegions().Fetch(r, true);
        record->SetControl(100);
        record->SetLoyalty(80);
        if (!record->GetCity()) BenchPlaceStructure(record, faction, CityDef, 2);
        BenchPlaceStructure(record, faction, FarmDef, 1);
        faction->BaseNationalRgns.AddValue(r);
    }
    game.RegionCmns()->BaseUpdates();
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = game.Factions()->Get(f);
        faction->NationalRgns.Clear();
        faction->ChangeResDiscoveryPerc(Minerals, 5);
        faction->SetResource(22, 100);
    }
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = true;
    TPhaseClock<4> clock;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeople(game);
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, host.CheckCityDynamic() && host.CheckPopulationDynamic()) && ok;
        ok = clock.Phase(1, host.CheckPopMilitantism() && host.CheckPopContentment() &&
                                host.CheckPopContentmentEffects()) &&
             ok;
        ok = clock.Phase(2, host.CheckPopEducation() && host.CheckPopEthnicsAndReligions() &&
                                host.CheckDevelopmentLevel()) &&
             ok;
        ok = clock.Phase(3, host.CheckResourcesDiscovery()) && ok;
    }
    clock.Report(state, {"dynamics_ms", "mood_ms", "development_ms", "discovery_ms"});
    int64_t found = 0;
    for (int32_t r = 0; r < regions; ++r) found += game.RegionCmns()->Get(r)->DiscoveredResources.GetValue(Minerals);
    state.counters["found"] = double(found);
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_PopulationPhases)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
