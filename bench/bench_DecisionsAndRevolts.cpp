// Regional decisions and revolts on the full-size game (bench/BenchSupport.h:
// 2,500 regions, 20 factions, 3,000 stacks): the revolt-risk step of the
// colonial module, 200 queued decisions (ten per faction, the four bundled
// decisions in the faction's own regions) through the regional-decision
// phase, and the advanced-revolt and tribal-recruitment phases. Every
// region is held by one faction; the next faction is loyal there and keeps
// a revolt force pool, so every region has a candidate; every fourth
// faction's revolt is under way. The queues are filled anew before each
// turn, outside the timing.
#include "BenchSupport.h"

#include "affairs/UAdvRevolts.h"
#include "affairs/UColonialModule.h"
#include "database/URgnDecisionDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t DecisionsPerFaction = 10, Militia = 8;

void QueueDecisions(TGameSim& game) {
    const int32_t count = game.Factions()->Count();
    const int32_t decisions = game.RgnDecisionDefs()->Count();
    for (int32_t f = 0; f < count; ++f) {
        TFaction* faction = game.Factions()->Get(f);
        faction->QueuedDecisions.Clear();
        faction->SetMoney(100000);
        // The faction's own regions are f, f + count, f + 2 count ...
        for (int32_t i = 0; i < DecisionsPerFaction; ++i)
            faction->QueueRegionDecision(f + i * count, i % decisions, game.CurrentTurn);
    }
}

void BM_DecisionsAndRevolts(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulSimpleLoyalty = false;
    const int32_t regions = game.RegionCmns()->Count();
    const int32_t count = game.Factions()->Count();
    for (int32_t r = 0; r < regions; ++r) {
        game.Factions()->Get(r % count)->GetRegions().Fetch(r, true)->SetLoyalty(80);
        game.Factions()->Get((r + 1) % count)->GetRegions().Fetch(r, true)->SetLoyalty(40);
    }
    for (int32_t f = 0; f < count; ++f) {
        TAdvRevolts& revolt = *game.Factions()->Get(f)->AdvRevolts;
        // Below 10 points of strength a revolt raises nobody: the world
        // stays the same from turn to turn.
        revolt.RevoltStrength = 5;
        revolt.RegenAmount = 2;
        revolt.MaxRegen = 4;
        revolt.CountryUp = Militia;
        revolt.RevoltForcePool.Add(Militia, 3);
        for (int32_t i = 0; i < 5; ++i) revolt.Locations.Add((f + 1 + i * count) % regions, 50);
    }
    game.RegionCmns()->BaseUpdates();
    THost& host = *game.Host();
    host.Processing = true;
    TColonialModule& colonial = *game.ColonialModule();
    bool ok = true;
    TPhaseClock<3> clock;
    for (auto _ : state) {
        state.PauseTiming();
        QueueDecisions(game);
        for (int32_t f = 0; f < count; ++f) game.Factions()->Get(f)->AdvRevolts->Underway = f % 4 == 0;
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, colonial.CheckTribalRevolts()) && ok;
        ok = clock.Phase(1, host.CheckRegionalDecisions()) && ok;
        ok = clock.Phase(2, host.CheckAdvancedRevolts() && host.CheckTribalReinforcements()) && ok;
    }
    clock.Report(state, {"risks_ms", "decisions_ms", "revolts_ms"});
    int64_t risky = 0;
    for (int32_t risk : colonial.RevoltRisks) risky += risk > 0 ? 1 : 0;
    state.counters["risky_regions"] = double(risky);
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_DecisionsAndRevolts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
