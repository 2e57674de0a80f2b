// The phases of the advanced economy of one tax turn on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks) with
// rulEconomyMode, rulCommerceMode and rulSocialMode 2 set in memory: the
// structures' upkeep and production per trade area, the market, the
// transport fees and the taxes. Every owned region holds a city and a farm
// yielding grain; every other faction offers grain in its home trade area,
// the others ask for it (the farm's goods set in memory). Offers, requests and capital are set back before
// each turn, outside the timing.
#include "BenchSupport.h"

#include "database/UStrucDef.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int32_t CityDef = 0, FarmDef = 5;
constexpr int32_t Grain = 22;

void ResetTrade(TGameSim& game) {
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction* faction = game.Factions()->Get(f);
        faction->SellOffers.Clear();
        faction->BuyRequests.Clear();
        faction->SetCapitalStock(100000);
        faction->SetResource(Grain, 0);
        faction->FindTradeCapital();
        if (!faction->HomeTradeArea) continue;
        if (f % 2 == 0)
            faction->ChangeResourceSold(faction->HomeTradeArea->AreaUID, Grain, 400, -1, false);
        else
            faction->ChangeResourceBought(faction->HomeTradeArea->AreaUID, Grain, 400, -1, true);
    }
}

void BM_EconomyPhases(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulEconomyMode = 2;
    USettings::rulCommerceMode = 2;
    USettings::rulSocialMode = 2;
    USettings::rulSimpleLoyalty = false;
    USettings::popTaxesContFrequency = 4;
    game.CurrentTurn = 5; // a tax turn: period 4 of twelve
    // The farm yields grain and needs nothing.
    if (TStrucDef* farm = UStrucDef::StrucDefs ? UStrucDef::StrucDefs->Get(FarmDef) : nullptr) {
        farm->ProductionGoods.Clear();
        farm->WantGoods.Clear();
        farm->WantGoods.Add(Grain, 40);
    }
    const int32_t regions = game.RegionCmns()->Count();
    const int32_t count = game.Factions()->Count();
    for (int32_t f = 0; f < count; ++f) game.Factions()->Get(f)->Capitals.Clear();
    for (int32_t r = 0; r < regions; ++r) {
        TFaction* faction = game.Factions()->Get(r % count);
        TRegion* record = faction->GetRegions().Fetch(r, true);
        record->SetControl(100);
        TRegionCmn* common = game.RegionCmns()->Get(r);
        common->Peasants = 2000;
        common->Workers = 500;
        common->MiddleClass = 200;
        common->Contentment = 50;
        if (!record->GetCity()) BenchPlaceStructure(record, faction, CityDef, 3);
        BenchPlaceStructure(record, faction, FarmDef, 1);
        faction->BaseNationalRgns.AddValue(r);
        // The capital: the faction's first region in a trade area.
        const TRegionDef* def = URegionDefs::RegionDefs->Get(r);
        if (faction->Capitals.GetCount() == 0 && def && def->TradeArea) faction->Capitals.Add(r, 1);
    }
    game.RegionCmns()->BaseUpdates();
    for (int32_t f = 0; f < count; ++f) {
        game.Factions()->Get(f)->NationalRgns.Clear();
        game.Factions()->Get(f)->SetMinistryAlloc0(20);
        game.Factions()->Get(f)->SetMinistryAlloc5(20);
    }
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = true;
    TPhaseClock<4> clock;
    for (auto _ : state) {
        state.PauseTiming();
        ResetTrade(game);
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, host.CheckStructureProductions()) && ok;
        ok = clock.Phase(1, host.CheckResourcesTransactions()) && ok;
        ok = clock.Phase(2, host.CheckTransportFees()) && ok;
        ok = clock.Phase(3, host.CheckOthersTaxes()) && ok;
    }
    clock.Report(state, {"structures_ms", "market_ms", "fees_ms", "taxes_ms"});
    int64_t traded = 0, produced = 0, offers = 0, working = 0;
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = game.Factions()->Get(f);
        traded += faction->GetResource(Grain);
        offers += faction->SellOffers.Count();
        for (int32_t e = 0; e < faction->ProductionAllAreas.Count(); ++e)
            produced += faction->ProductionAllAreas.Get(e)->Quantity;
        for (int32_t r = 0; r < faction->GetRegions().Count(); ++r) {
            const TStructures& structures = faction->GetRegions().Get(r)->GetStructures();
            for (int32_t s = 0; s < structures.Count(); ++s) working += structures.Get(s)->Working;
        }
    }
    state.counters["produced"] = double(produced);
    state.counters["offers"] = double(offers);
    state.counters["worked"] = double(working);
    state.counters["ok"] = ok ? 1 : 0;
    state.counters["grain_held"] = double(traded);
    state.counters["trade_areas"] = double(game.EcoModule()->Count());
}
BENCHMARK(BM_EconomyPhases)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
