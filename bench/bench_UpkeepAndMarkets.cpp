// The unit upkeep of every faction and the national and colonial markets on
// the full-size game (bench/BenchSupport.h: 2,500 regions, 20 factions,
// 3,000 stacks) with rulEconomyMode, rulCommerceMode and rulSocialMode 2
// and unit maintenance set in memory. Every region holds peasants, workers
// and a middle class; two thirds of a faction's regions are national, the
// rest colonies (status 2). Each faction holds grain, livestock, cloth and
// wine; stocks and money are set back before each turn, outside the timing.
#include "BenchSupport.h"

#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

namespace {

// Grain, livestock, cloth, wine.
constexpr std::array<int32_t, 4> MarketMercs{22, 23, 24, 25};

void ResetStocks(TGameSim& game) {
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        faction->SetMoney(100000);
        faction->SetCapitalStock(100000);
        for (int32_t merc : MarketMercs) faction->SetResource(merc, 20000);
    }
}

void BM_UpkeepAndMarkets(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulEconomyMode = 2;
    USettings::rulCommerceMode = 2;
    USettings::rulSocialMode = 2;
    USettings::rulSimpleLoyalty = false;
    USettings::rulUnitMaintainance = 1;
    USettings::milMilitaryUnitUpkeepFrequency = 1;
    // People per unit of demand by class (serviles to aristocrats): foods,
    // goods and luxuries, the same in every column.
    const int32_t needs[6][3] = {{0, 0, 0}, {400, 0, 0}, {200, 400, 0}, {100, 100, 300}, {50, 50, 50}, {20, 20, 10}};
    for (int32_t c = 0; c < 6; ++c)
        for (int32_t g = 0; g < 3; ++g)
            for (int32_t col = 0; col < 6; ++col) USettings::PopNeedsGoodsMatrix[c][g][col] = needs[c][g];
    const int32_t regions = game.RegionCmns()->Count();
    const int32_t count = game.Factions()->Count();
    for (int32_t r = 0; r < regions; ++r) {
        TFaction* faction = game.Factions()->Get(r % count);
        TRegion* record = faction->GetRegions().Fetch(r, true);
        record->SetControl(100);
        TRegionCmn* common = game.RegionCmns()->Get(r);
        common->Peasants = 2000;
        common->Workers = 500;
        common->MiddleClass = 200;
        common->Contentment = 50;
        if ((r / count) % 3 != 2)
            faction->BaseNationalRgns.AddValue(r);
        else
            record->SetColonialStatus(2);
    }
    game.RegionCmns()->BaseUpdates();
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = game.Factions()->Get(f);
        faction->NationalRgns.Clear();
        faction->SetMinistryAlloc1(15);
        faction->SetMinistryAlloc2(10);
        faction->SetMinistryAlloc3(10);
    }
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = true;
    TPhaseClock<2> clock;
    for (auto _ : state) {
        state.PauseTiming();
        ResetStocks(game);
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, host.CalcUpkeepCosts()) && ok;
        ok = clock.Phase(1, host.CheckNational_Colonial_Markets()) && ok;
    }
    clock.Report(state, {"upkeep_ms", "markets_ms"});
    int64_t national = 0, colonial = 0, stacks = 0;
    for (int32_t f = 0; f < count; ++f) {
        const TFaction* faction = game.Factions()->Get(f);
        national += faction->GetPopPurchases(-1, -1, true, false);
        colonial += faction->GetPopPurchases(-1, -1, false, true);
        stacks += faction->Count();
    }
    state.counters["national_bought"] = double(national);
    state.counters["colonial_bought"] = double(colonial);
    state.counters["stacks"] = double(stacks);
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_UpkeepAndMarkets)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
