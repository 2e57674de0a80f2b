// Diplomatic offers and crises on the full-size game (TBenchGame: 20
// factions) under rulDiplomacyMode 2, with the bundled module's diplomatic
// options and generated ones up to 40: GetAvailableDiploObjects of every
// ordered pair of factions (380), then five forced crises started and
// played with computer agendas. The crises, the objects they leave and the
// turn are put back outside the timing.
#include "BenchSupport.h"

#include "affairs/UDiplomacy.h"
#include "affairs/UDiplomacyDef.h"
#include "turn/UGameSim.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr int32_t Options = 40;
constexpr int32_t Crises = 5;

void BM_Crises(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    const int32_t savedMode = USettings::rulDiplomacyMode;
    USettings::rulDiplomacyMode = 2;
    // The bundled options, then kind-1 ones with a few conditions each.
    const std::string folder = UPlatFiles::CreateTempDir();
    const std::string bundled = std::string(ENGINE_SOURCE_DIR) + "/modules/MOX/GameData/Diplomacy";
    int32_t uid = 0;
    for (const auto& entry : std::filesystem::directory_iterator(bundled)) {
        std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
        ++uid;
    }
    for (; uid < Options; ++uid)
        UPlatFiles::WriteFile(folder + "/g" + std::to_string(uid) + ".dpl",
                              "UID = " + std::to_string(uid) + "\r\nKind = 1\r\nName = Option " +
                                  std::to_string(uid) + "\r\nMinImperialism = " + std::to_string(uid % 3) +
                                  "\r\nMustHaveAttribs = " + (uid % 4 == 0 ? "*Commerce*" : "") + "\r\n");
    game.NewDiplomacy(folder);
    TFactions& factions = *game.Factions();
    const int32_t count = factions.Count();
    for (int32_t f = 0; f < count; ++f) {
        factions.Get(f)->SetKind(0);
        factions.Get(f)->Capitals.Add(f, 1);
        factions.Get(f)->AILevel = 3;
    }
    TDiploObjectList& objects = *game.DiploObjects();
    const int32_t firstTurn = game.CurrentTurn;
    int64_t offered = 0;
    int32_t started = 0, played = 0;
    for (auto _ : state) {
        offered = 0;
        std::vector<TDiplomacyDef*> out;
        for (int32_t s = 0; s < count; ++s)
            for (int32_t r = 0; r < count; ++r) {
                if (s == r) continue;
                factions.Get(s)->GetAvailableDiploObjects(factions.Get(r), 1, &out);
                offered += int64_t(out.size());
            }
        started = 0;
        for (int32_t c = 0; c < Crises; ++c)
            started += game.Diplomacy()->GenerateNewCrisis(factions.Get(2 * c), factions.Get(2 * c + 1), 2 * c + 1);
        game.CurrentTurn += 1;
        game.Diplomacy()->ProcessCrisis();
        state.PauseTiming();
        played = 0;
        for (int32_t i = objects.GetCount() - 1; i >= 0; --i) {
            played += objects.Get(i)->State == TDiploObject::StateCrisisOver;
            objects.Delete(i);
        }
        game.CurrentTurn = firstTurn;
        state.ResumeTiming();
        benchmark::DoNotOptimize(offered);
    }
    state.counters["offered"] = double(offered);
    state.counters["started"] = started;
    state.counters["played"] = played;
    UPlatFiles::RemoveTree(folder);
    USettings::rulDiplomacyMode = savedMode;
}
BENCHMARK(BM_Crises)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
