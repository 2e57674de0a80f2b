// The politics of the turn on the full-size game (bench/BenchSupport.h:
// 2,500 regions, 20 factions, 3,000 stacks): the world economic crisis under
// way (every faction wealthy and inflated, one of them its originator), the
// political offices of the 20 factions and the political cost of the
// command appointments over the 3,000 stacks: five leaders of each faction
// appointed to the unit after their own (each such appointment is charged
// and logged on the main log); the option purchases of five requests per
// faction (a loan, volunteers, a minority policy, a prisoner exchange and a
// loyalty campaign over the first area); then the engagement points of the
// turn and the casus belli under the advanced diplomacy.
#include "BenchSupport.h"

#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void SetBenchPolitics(TGameSim& game) {
    const int32_t factions = game.Factions()->Count();
    for (int32_t f = 0; f < factions; ++f) {
        TFaction& faction = *game.Factions()->Get(f);
        faction.SetKind(0);
        faction.SetCapitalStock(3000);
        faction.SetInflation(10);
        faction.EcoCrisisTurn = f == 0 ? 1 : 0;
    }
}

// Every faction's pool holds the five options, each requested once anew.
void SetBenchOptions(TGameSim& game) {
    constexpr int32_t options[] = {5008, 5001, 5006, 5023, 5101};
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction& faction = *game.Factions()->Get(f);
        faction.RequestedActors.Clear();
        faction.SetMoney(100000);
        faction.SetWSU(10000);
        for (int32_t uid : options) {
            TActorPoolRec pool;
            pool.MaxUse = 1;
            pool.MsgString = "strOptionUsed";
            pool.Param1 = 50;
            pool.Param2 = 25;
            pool.Cost[astMoney] = 5;
            pool.Cost[astWSU] = 1;
            faction.SetActorPoolRec(uid, pool);
            TComplexActor request;
            request.Count = 1;
            if (uid == 5101) request.Key1 = "0";
            faction.ChangeComplexActorBuilt(uid, request);
        }
    }
}

constexpr int32_t AppointmentsPerFaction = 5;

// The first stacks' leaders of each faction appointed to the stack's next unit.
int32_t AppointLeaders(TGameSim& game) {
    int32_t appointed = 0;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) {
        TFaction& faction = *game.Factions()->Get(f);
        int32_t own = 0;
        for (int32_t g = 0; g < faction.Count() && own < AppointmentsPerFaction; ++g) {
            TGroup* group = faction.Get(g);
            for (int32_t u = 0; u + 1 < group->Count(); ++u)
                if (TSubUnit* leader = group->GetUnit(u)->GetLeader()) {
                    group->GetUnit(u + 1)->AppointedLeader = leader->UID;
                    ++appointed;
                    ++own;
                    break;
                }
        }
    }
    return appointed;
}

void BM_PoliticsPhases(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulEconomyMode = 2;
    USettings::rulPoliticalMode = 1;
    USettings::iceMinDelayBeforeStart = 72;
    USettings::iceAvgCapitalStart = 2000;
    THost& host = *game.Host();
    host.Processing = true;
    const int32_t diplomacyMode = USettings::rulDiplomacyMode;
    bool ok = true;
    int32_t appointed = 0, runs = 0;
    double crisis = 0, offices = 0, cost = 0, options = 0, engagement = 0, casusBelli = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetBenchPolitics(game);
        appointed = AppointLeaders(game);
        SetBenchOptions(game);
        game.CurrentTurn = 20;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        ok = host.CheckForInternalCrisis() && ok;
        const auto t1 = std::chrono::steady_clock::now();
        ok = host.CheckPoliticalSystem() && ok;
        const auto t2 = std::chrono::steady_clock::now();
        ok = host.PayPoliticalCost() && ok;
        const auto t3 = std::chrono::steady_clock::now();
        ok = host.CheckGameActorsTransaction() && ok;
        const auto t3b = std::chrono::steady_clock::now();
        ok = host.CheckEngagementPtsGain() && ok;
        const auto t4 = std::chrono::steady_clock::now();
        USettings::rulDiplomacyMode = 2;
        ok = host.GiveCasusBelli() && ok;
        USettings::rulDiplomacyMode = diplomacyMode;
        const auto t5 = std::chrono::steady_clock::now();
        crisis += std::chrono::duration<double, std::milli>(t1 - t0).count();
        offices += std::chrono::duration<double, std::milli>(t2 - t1).count();
        cost += std::chrono::duration<double, std::milli>(t3 - t2).count();
        options += std::chrono::duration<double, std::milli>(t3b - t3).count();
        engagement += std::chrono::duration<double, std::milli>(t4 - t3b).count();
        casusBelli += std::chrono::duration<double, std::milli>(t5 - t4).count();
        ++runs;
    }
    // The share of each phase, in milliseconds a run.
    state.counters["crisis_ms"] = crisis / std::max(1, runs);
    state.counters["offices_ms"] = offices / std::max(1, runs);
    state.counters["cost_ms"] = cost / std::max(1, runs);
    state.counters["options_ms"] = options / std::max(1, runs);
    state.counters["engagement_ms"] = engagement / std::max(1, runs);
    state.counters["casus_belli_ms"] = casusBelli / std::max(1, runs);
    state.counters["appointed"] = double(appointed);
    state.counters["stacks"] = double(bench.Stacks());
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_PoliticsPhases)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
