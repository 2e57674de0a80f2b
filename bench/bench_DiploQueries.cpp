// The relation predicates and treaty rights of the advanced diplomacy mode
// on the full-size game (TBenchGame: 20 factions) with the bundled module's
// diplomatic options and 400 objects in effect in the game-wide list: every
// faction asks IsAtWarWith, IsMilitaryAllyOf and HasCBAgainst of every other
// faction, then UpdateRightsLists runs for every faction.
#include "BenchSupport.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "turn/UGameSim.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_DiploQueries(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    const int32_t savedMode = USettings::rulDiplomacyMode;
    USettings::rulDiplomacyMode = 2;
    game.NewDiplomacy(std::string(ENGINE_SOURCE_DIR) + "/modules/MOX/GameData/Diplomacy");
    TFactions& factions = *game.Factions();
    const int32_t count = factions.Count();
    const TDiplomacyDefList& options = *game.DiplomacyDefs();
    // Wars, alliances, casus belli, commerce and the rights, spread over
    // the pairs of factions.
    const char* const kinds[] = {"*War*", "*Military*", "*CB*", "*Commerce*", "*GivePassageRight*",
                                 "*GetSupplyRight*", "*GiveIntelRight*", "*DipSupport*"};
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t sender = i % count;
        const int32_t receiver = (sender + 1 + (i / count) % (count - 1)) % count;
        TDiploObjectStruc struc;
        UDiplomacy::InitDiploObjectStruc(struc);
        struc.SenderUID = factions.Get(sender)->UID;
        struc.ReceiverUID = factions.Get(receiver)->UID;
        struc.DefUID = options.FetchByAttrib(kinds[i % std::size(kinds)])->UID;
        struc.State = TDiploObject::StateInEffect;
        struc.StartTurn = game.CurrentTurn;
        struc.EndTurn = game.CurrentTurn + 24;
        game.DiploObjects()->AddFromStruc(struc);
    }
    int64_t answers = 0, rights = 0;
    for (auto _ : state) {
        answers = rights = 0;
        for (int32_t f = 0; f < count; ++f) {
            const TFaction* faction = factions.Get(f);
            for (int32_t o = 0; o < count; ++o) {
                const TFaction* other = factions.Get(o);
                if (other == faction) continue;
                answers += faction->IsAtWarWith(other) + faction->IsMilitaryAllyOf(other) +
                           faction->HasCBAgainst(other);
            }
        }
        for (int32_t f = 0; f < count; ++f) {
            TFaction* faction = factions.Get(f);
            faction->UpdateRightsLists();
            rights += faction->PassageFromList.Count() + faction->SupplyFromList.Count() +
                      faction->IntelFromList.Count();
        }
        benchmark::DoNotOptimize(answers);
        benchmark::DoNotOptimize(rights);
    }
    state.counters["objects"] = double(game.DiploObjects()->GetCount());
    state.counters["answers"] = double(answers);
    state.counters["rights"] = double(rights);
    USettings::rulDiplomacyMode = savedMode;
}
BENCHMARK(BM_DiploQueries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
