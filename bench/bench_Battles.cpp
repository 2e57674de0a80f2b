// The host's daily battle phase over the generated full-size world (2,500
// regions, 20 factions, 3,000 stacks): a quiet day where no hostile stacks
// meet, and a day where stacks of two factions at war meet in 100 regions
// (six rounds each, no actions fought yet).
#include "RegionBenchWorld.h"

#include "combat/UBattleEngine.h"
#include "turn/UHost.h"

#include <benchmark/benchmark.h>

namespace {

using RegionBenchWorld::TBenchWorld;

struct TBattleSettings {
    TBattleSettings() {
        USettings::rulSimpleLoyalty = true;
        USettings::DelayedCommit = 0;
        USettings::cbtNbRoundsPerDay = 6;
    }
};

void BM_QuietDay(benchmark::State& state) {
    TBattleSettings settings;
    TBenchWorld world;
    THost* host = world.World->Host();
    host->Processing = true;
    host->Day = 1;
    std::vector<TFaction*> fought;
    for (auto _ : state) host->CheckBattle(fought);
    host->Processing = false;
}
BENCHMARK(BM_QuietDay)->Unit(benchmark::kMillisecond);

void BM_BattleDays(benchmark::State& state) {
    TBattleSettings settings;
    TBenchWorld world;
    TGameSim& game = *world.World;
    // Faction 1 is at war with every other faction, and sends an offensive
    // brigade into 100 regions where a land stack of another faction stands.
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) game.Factions()->Get(f)->LoyaltySide = f == 1 ? 1 : 0;
    TFaction* raider = game.Factions()->Get(1);
    int32_t placed = 0;
    for (int32_t g = 0; placed < 100 && g < RegionBenchWorld::StackCount; ++g) {
        if (g % RegionBenchWorld::FactionCount == 1 || g % 5 == 0) continue;
        TGroup* group = raider->CreateGroup((g * 7) % RegionBenchWorld::RegionCount, -2, "Raiders", 0, 0, false, 0);
        if (!group) continue;
        if (TUnit* unit = group->CreateUnit(1, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        group->Update(4);
        ++placed;
    }
    game.RegionCmns()->BaseUpdates();
    THost* host = game.Host();
    host->Processing = true;
    host->Day = 1;
    std::vector<TFaction*> fought;
    int32_t battles = 0;
    for (auto _ : state) {
        host->CheckBattle(fought);
        battles = 0;
        for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r)
            if (!game.RegionCmns()->Get(r)->BattleItems.empty()) ++battles;
    }
    state.counters["regions"] = double(battles);
    host->Processing = false;
}
BENCHMARK(BM_BattleDays)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
