// Whether each faction is losing its war, as the turn host asks before the
// rules of every turn: on the full-size game (TBenchGame: 20 factions, 3,000
// stacks) under the advanced diplomacy with the bundled module's options,
// each faction at war with the next and allied to the one after, its
// national regions the regions it holds (every twentieth), its morale
// above the losing level. IsLosingWar of every faction walks the regions
// within two steps of its national regions and sums the stacks there.
#include "BenchSupport.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_NationalSurroundings(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    const int32_t savedMode = USettings::rulDiplomacyMode;
    const bool savedSimple = USettings::rulSimpleLoyalty;
    USettings::rulDiplomacyMode = 2;
    USettings::rulSimpleLoyalty = false;
    game.NewDiplomacy(std::string(ENGINE_SOURCE_DIR) + "/modules/MOX/GameData/Diplomacy");
    TFactions& factions = *game.Factions();
    const int32_t count = factions.Count();
    const TDiplomacyDefList& options = *game.DiplomacyDefs();
    const auto add = [&](int32_t sender, int32_t receiver, const char* attrib) {
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = factions.Get(sender)->UID;
        struc.ReceiverUID = factions.Get(receiver)->UID;
        struc.DefUID = options.FetchByAttrib(attrib)->UID;
        struc.State = TDiploObject::StateInEffect;
        struc.StartTurn = game.CurrentTurn;
        struc.EndTurn = game.CurrentTurn + 24;
        game.DiploObjects()->AddFromStruc(struc);
    };
    for (int32_t f = 0; f < count; ++f) {
        add(f, (f + 1) % count, "*War*");
        add(f, (f + 2) % count, "*Military*");
        TFaction* faction = factions.Get(f);
        faction->SetMorale(80);
        faction->NationalRgns.Clear();
    }
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r) factions.Get(r % count)->NationalRgns.AddValue(r);
    int32_t losing = 0;
    for (auto _ : state) {
        losing = 0;
        for (int32_t f = 0; f < count; ++f) losing += factions.Get(f)->IsLosingWar();
        benchmark::DoNotOptimize(losing);
    }
    state.counters["factions"] = double(count);
    state.counters["losing"] = double(losing);
    USettings::rulDiplomacyMode = savedMode;
    USettings::rulSimpleLoyalty = savedSimple;
}
BENCHMARK(BM_NationalSurroundings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
