// The phases of the stacks' freedom of action and of the leaders' careers on
// the full-size game (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000
// stacks): the pre-turn rows of training and upgrades, promotion, special
// orders, activation, permanent garrisons, allied units and the GHQ bonus;
// one day of temporary garrisons; and the post-turn unfixation, seniority,
// mortality (switched on) and garrison clean-up. Every faction holds a
// garrison table and replacement points, every tenth stack a special order.
#include "BenchSupport.h"

#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ForcesLeaders(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::ldrDeathBySickness = true;
    TFactions& factions = *game.Factions();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction* faction = factions.Get(f);
        faction->AddGarrisonsInfos(-1, -1, 5, 10);
        for (int32_t family = 0; family < 200; family += 5)
            faction->ChangeRemplNumber(faction->GetFactionTag(), family, 50, true);
        faction->LeaderPool.Add(2, 3);
        // Special orders and pending battle seniority on some stacks.
        for (int32_t g = 0; g < faction->Count(); g += 10) {
            TGroup* group = faction->Get(g);
            group->SpecOrders.AddValue(g % 20 == 0 ? 7 : 8);
            if (TSubUnit* leader = group->GetLeader()) leader->BattleXPGain = 3;
        }
    }
    game.RegionCmns()->BaseUpdates();
    THost& host = *game.Host();
    host.Day = 3;
    bool ok = true;
    TPhaseClock<12> clock;
    for (auto _ : state) {
        clock.Start();
        ok = clock.Phase(0, host.CheckTrainingAndUpgrades()) && ok;
        ok = clock.Phase(1, host.CheckLeaderPromotion()) && ok;
        ok = clock.Phase(2, host.CheckSpecOrders()) && ok;
        ok = clock.Phase(3, host.CheckActivation()) && ok;
        ok = clock.Phase(4, host.CheckPermAutoGarrisons()) && ok;
        ok = clock.Phase(5, host.GetUnitsFromAllies()) && ok;
        ok = clock.Phase(6, host.GrantGHQStackBonus()) && ok;
        USettings::rulAutoGarrison = 2;
        ok = clock.Phase(7, host.CheckTempAutoGarrisons()) && ok;
        USettings::rulAutoGarrison = 1;
        ok = clock.Phase(8, host.CheckUnFixation()) && ok;
        ok = clock.Phase(9, host.CheckSeniority()) && ok;
        ok = clock.Phase(10, host.CheckMortality()) && ok;
        ok = clock.Phase(11, host.CleanupTempGarrisons()) && ok;
    }
    clock.Report(state, {"training_ms", "promotion_ms", "spec_orders_ms", "activation_ms", "perm_garrisons_ms",
                         "allies_ms", "ghq_bonus_ms", "temp_garrisons_ms", "unfixation_ms", "seniority_ms",
                         "mortality_ms", "cleanup_ms"});
    state.counters["ok"] = ok ? 1 : 0;
    state.counters["stacks"] = double(bench.Stacks());
}
BENCHMARK(BM_ForcesLeaders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
