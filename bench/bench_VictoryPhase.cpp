// The victory arithmetic of every faction and the stack activations on the
// full-size game (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000
// stacks): victory points on every city region (1 to 3), ten objective
// regions for each faction among the cities of others and its own, then per
// turn CalcBaseVP, CalcVPGain and CheckVictory of the 20 factions and
// THost::CalcGroupsActivations over the 3,000 stacks.
#include "BenchSupport.h"

#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t ObjectivesPerFaction = 10;

void SetBenchVictory(TGameSim& game) {
    TRegionCmns& commons = *game.RegionCmns();
    for (int32_t r = 0; r < commons.Count(); r += 5) commons.Get(r)->VP = 1 + r % 3;
    commons.BaseUpdates();
    const int32_t factions = game.Factions()->Count();
    for (int32_t f = 0; f < factions; ++f) {
        TFaction& faction = *game.Factions()->Get(f);
        faction.VictoryThreshold = 50;
        faction.SuddenDeath = 1;
        for (int32_t k = 0; k < ObjectivesPerFaction; ++k)
            faction.SetObjective((f * 35 + k * 250) % commons.Count() / 5 * 5, 1 + k % 5);
    }
}

void BM_VictoryPhase(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulNationalMorale = 1;
    USettings::rulerNoChangeValue = 5;
    USettings::rulerChangeVPAccrualGain = 5;
    USettings::vicVPGainFromObjCoeff = 100;
    SetBenchVictory(game);
    THost& host = *game.Host();
    host.Processing = true;
    bool ok = true;
    int64_t gains = 0, held = 0, won = 0;
    for (auto _ : state) {
        gains = held = won = 0;
        for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
            TFaction& faction = *game.Factions()->Get(f);
            faction.CalcBaseVP();
            gains += faction.CalcVPGain();
            held += faction.GetStratControlCount();
            won += faction.CheckVictory() != 0;
        }
        ok = host.CalcGroupsActivations() && ok;
    }
    state.counters["gains"] = double(gains);
    state.counters["held"] = double(held);
    state.counters["won"] = double(won);
    state.counters["stacks"] = double(bench.Stacks());
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_VictoryPhase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
