// The colonial phase, the spheres of influence, the map hazards and the
// strategic redeployments of one turn on the full-size game
// (bench/BenchSupport.h: 2,500 regions, 20 factions, 3,000 stacks) under
// rulColonialMode 2 and rulStratRedeploy 2, set in memory. Every region
// lies in a colonial area: the smallest areas first (each generated area of
// 25 regions, the bundled provinces), none sharing a region, colonised by the
// faction holding its capital (status 2) against a rival (penetration 40);
// each faction has a sphere of influence over five areas; five great
// powers (kind 0) and fifteen regional powers (kind 1). Per turn:
// THost::CheckColonialChanges, CalcSOIValues of the 20 factions,
// THost::CheckMapAleas over 20 hazards acting every turn, and
// THost::CheckStratRedeployments of 100 ordered stacks (each order set
// again, toward the region the stack is not in, outside the timing).
#include "BenchSupport.h"

#include "affairs/UColonialModule.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobVar.h"
#include "database/UArea.h"
#include "database/UMapAleaDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UMapAleas.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Hazards = 20, Redeployments = 100, SOIAreasPerFaction = 5;
// Of the 20 factions, the first five are great powers (kind 0), the others
// regional powers (kind 1), as in the bundled module.
constexpr int32_t GreatPowers = 5;

// The colonial areas file over the areas that share no region with an
// earlier one; the module made from it. Answers the regions covered.
int32_t SetColonialAreas(TGameSim& game, const std::string& folder) {
    const TAreas& areas = *UArea::Areas;
    const int32_t regions = game.RegionCmns()->Count();
    std::vector<bool> covered(size_t(regions), false);
    std::string text;
    int32_t count = 0;
    // The smallest areas first: the generated areas of 25 and the bundled
    // provinces rather than the theaters holding them.
    std::vector<int32_t> order;
    for (int32_t a = 1; a < areas.Count(); ++a)
        if (areas.Get(a) && areas.Get(a)->Count() > 0) order.push_back(a);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t x, int32_t y) { return areas.Get(x)->Count() < areas.Get(y)->Count(); });
    for (const int32_t a : order) {
        const TArea* area = areas.Get(a);
        bool free = true;
        for (int32_t i = 0; i < area->Count() && free; ++i) {
            const int32_t region = area->GetValue(i);
            free = region >= 0 && region < regions && !covered[size_t(region)];
        }
        if (!free) continue;
        for (int32_t i = 0; i < area->Count(); ++i) covered[size_t(area->GetValue(i))] = true;
        text += std::to_string(a) + "|" + std::to_string(area->GetValue(0)) + "\r\n";
        count += area->Count();
    }
    UPlatFiles::WriteFile(folder + "/ColonialAreas.ini", text);
    UGlobVar::ColonialDataFolder = folder;
    game.NewColonialModule();
    return count;
}

// The colonizer of each area holds it as a colony, a rival penetrates it.
void SetColonialStandings(TGameSim& game) {
    const TColonialModule& module = *game.ColonialModule();
    TFactions& factions = *game.Factions();
    for (int32_t i = 0; i < module.Count(); ++i) {
        const TColonialArea& area = *module.Get(i);
        TFaction* colonizer = factions.Get(area.Capital % factions.Count());
        TFaction* rival = factions.Get((area.Capital + 1) % factions.Count());
        for (int32_t k = 0; k < area.Area->Count(); ++k) {
            const int32_t region = area.Area->GetValue(k);
            TRegion* own = colonizer->GetRegions().Fetch(region, true);
            own->ColonialStatus = 2;
            own->ColonialPenetration = region == area.Capital ? 80 : 50;
            TRegion* theirs = rival->GetRegions().Fetch(region, true);
            theirs->ColonialStatus = 0;
            theirs->ColonialPenetration = 40;
        }
    }
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        faction.SetKind(f < GreatPowers ? 0 : 1);
        for (int32_t k = 0; k < SOIAreasPerFaction; ++k)
            faction.SOIList.UpdateValue(module.Get((f * 7 + k * 13) % module.Count())->UID, 3, false, false);
    }
    game.RegionCmns()->BaseUpdates();
}

void PlaceHazards(TGameSim& game) {
    TMapAleaDefs& defs = *game.MapAleaDefs();
    for (int32_t d = 0; d < defs.Count(); ++d) {
        defs.Item(d)->TurnProba = 100;
        defs.Item(d)->TurnIndexes.clear();
    }
    const TColonialModule& module = *game.ColonialModule();
    for (int32_t h = 0; h < Hazards && defs.Count() > 0; ++h)
        game.MapAleas()->Add(std::make_unique<TMapAlea>(game.MapAleas(), false,
                                                        module.Get(h * 5 % module.Count())->UID,
                                                        defs.Item(h % defs.Count())->UID));
}

// The ordered stacks, each between its region and one of its faction's
// regions twenty further on.
struct TRedeployOrder {
    TGroup* Group;
    int32_t From, To;
};

std::vector<TRedeployOrder> ChooseRedeployments(TGameSim& game) {
    std::vector<TRedeployOrder> orders;
    TFactions& factions = *game.Factions();
    const int32_t regions = game.RegionCmns()->Count();
    const int32_t perFaction = Redeployments / factions.Count();
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        for (int32_t g = 0; g < faction.Count() && g < perFaction; ++g) {
            TGroup* group = faction.Get(g);
            const int32_t from = group->StartSubSpace;
            orders.push_back({group, from, (from + factions.Count()) % regions});
        }
    }
    return orders;
}

void SetOrders(std::vector<TRedeployOrder>& orders) {
    for (TRedeployOrder& order : orders) {
        if (!order.Group->HasSpecOrder(31)) order.Group->SpecOrders.AddValue(31);
        order.Group->RedeployTarget = order.Group->StartSubSpace == order.To ? order.From : order.To;
    }
}

void BM_ColonialAndHazards(benchmark::State& state) {
    TBenchGame bench;
    TGameSim& game = bench.Game();
    USettings::FullDebug = false;
    USettings::rulColonialMode = 2;
    USettings::rulStratRedeploy = 2;
    const std::string folder = UPlatFiles::CreateTempDir();
    const int32_t colonial = SetColonialAreas(game, folder);
    SetColonialStandings(game);
    PlaceHazards(game);
    std::vector<TRedeployOrder> orders = ChooseRedeployments(game);
    THost& host = *game.Host();
    host.Processing = true;
    TFactions& factions = *game.Factions();
    bool ok = true;
    int64_t moved = 0;
    TPhaseClock<4> clock;
    for (auto _ : state) {
        state.PauseTiming();
        SetOrders(orders);
        for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->GetGameEvents().Clear();
        std::vector<int32_t> before;
        for (const TRedeployOrder& order : orders) before.push_back(order.Group->StartSubSpace);
        state.ResumeTiming();
        clock.Start();
        ok = clock.Phase(0, host.CheckColonialChanges()) && ok;
        for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->CalcSOIValues();
        clock.Phase(1, true);
        ok = clock.Phase(2, host.CheckMapAleas()) && ok;
        ok = clock.Phase(3, host.CheckStratRedeployments()) && ok;
        state.PauseTiming();
        for (size_t i = 0; i < orders.size(); ++i) moved += orders[i].Group->StartSubSpace != before[i];
        state.ResumeTiming();
    }
    clock.Report(state, {"colonial_ms", "soi_ms", "hazards_ms", "redeploy_ms"});
    state.counters["areas"] = double(game.ColonialModule()->Count());
    state.counters["colonial_regions"] = double(colonial);
    state.counters["orders"] = double(orders.size());
    state.counters["moved_per_turn"] = double(moved) / double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["ok"] = ok ? 1 : 0;
    UGlobVar::ColonialDataFolder.clear();
    UPlatFiles::RemoveTree(folder);
}
BENCHMARK(BM_ColonialAndHazards)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
