// The host's daily battle phase over the generated full-size world (2,500
// regions, 20 factions, 3,000 stacks): a quiet day where no hostile stacks
// meet, and a day where stacks of two factions at war meet in 100 regions
// (six rounds each with their round sub-lists, no actions fought yet), also
// on plain land with four possible operational reserves around each; and
// 100 round sub-lists of two stacks of 30 elements each; and 10,000 actions
// (attack and damage) between two such stacks, half fire and half assault;
// 100 air combats of 6 against 6 fighters, and the first round's tactical
// air support over the 100 fronts with four stacks of fighters around each.
#include "RegionBenchWorld.h"

#include "combat/UAirModule.h"
#include "combat/UBattleEngine.h"
#include "database/URegionDefs.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UTerrainDef.h"
#include "platform/UPlatFiles.h"
#include "turn/UHost.h"
#include "world/UStructures.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <utility>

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
    TBenchWorld world;
    TBattleSettings settings;
    THost* host = world.World->Host();
    host->Processing = true;
    host->Day = 1;
    std::vector<TFaction*> fought;
    for (auto _ : state) host->CheckBattle(fought);
    host->Processing = false;
}
BENCHMARK(BM_QuietDay)->Unit(benchmark::kMillisecond);

// Faction 1 is at war with every other faction, and sends an offensive
// brigade (under a rank-2 general with withGeneral) into 100 regions where a
// land stack of another faction stands; the defenders take the offensive
// too, so that each side sees the other. The regions of the fronts.
std::vector<int32_t> OpenBattleFronts(TGameSim& game, benchmark::State& state, bool withGeneral) {
    // The world's line model is a combat model here (its file leaves the
    // support flag at its default).
    if (TModel* line = UModels::Models ? UModels::Models->Get(1) : nullptr) line->IsSupport = false;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) game.Factions()->Get(f)->LoyaltySide = f == 1 ? 1 : 0;
    TFaction* raider = game.Factions()->Get(1);
    int32_t placed = 0;
    std::vector<int32_t> fronts;
    for (int32_t g = 0; placed < 100 && g < RegionBenchWorld::StackCount; ++g) {
        if (g % RegionBenchWorld::FactionCount == 1 || g % 5 == 0) continue;
        fronts.push_back((g * 7) % RegionBenchWorld::RegionCount);
        TGroup* group = raider->CreateGroup(fronts.back(), -2, "Raiders", 0, 0, false, 0);
        if (!group) continue;
        for (const int32_t type : withGeneral ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{1})
            if (TUnit* unit = group->CreateUnit(type, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
        group->Update(4);
        ++placed;
    }
    game.RegionCmns()->BaseUpdates();
    for (const int32_t region : fronts) {
        const TListGroups& groups = game.RegionCmns()->Get(region)->Groups;
        for (int32_t i = 0; i < groups.Count(); ++i) groups.Get(i)->Posture = 0;
    }
    int32_t hostile = 0;
    for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r)
        if (game.RegionCmns()->HasHostileGroups(r, false)) ++hostile;
    state.counters["placed"] = double(placed);
    state.counters["hostile"] = double(hostile);
    return fronts;
}

// One day of the battle phase per pass; the regions that saw a battle.
void FightBattleDays(TGameSim& game, benchmark::State& state) {
    THost* host = game.Host();
    host->Processing = true;
    host->Day = 1;
    std::vector<TFaction*> fought;
    int32_t battles = 0;
    bool completed = true;
    for (auto _ : state) {
        completed = host->CheckBattle(fought);
        battles = 0;
        for (int32_t r = 0; r < game.RegionCmns()->Count(); ++r)
            if (!game.RegionCmns()->Get(r)->BattleItems.empty()) ++battles;
        // Each pass is a new day: a reserve may march again.
        ++host->Day;
    }
    state.counters["regions"] = double(battles);
    state.counters["completed"] = completed ? 1 : 0;
    host->Processing = false;
}

// Plain land under every region, one day a step for every movement type:
// reserves march only over land their stacks can enter.
class TPlainLand {
public:
    TPlainLand() : FFolder(UPlatFiles::CreateTempDir()) {
        UPlatFiles::WriteFile(FFolder + "/t0.ter", "UID = 0\r\nName = Plain\r\nKind = 0\r\n");
        FTerrains = std::make_unique<TTerrainDefs>(FFolder);
        for (auto& row : FTerrains->Item(0)->DayCost) row.fill(1);
        UTerrainDef::TerrainDefs = FTerrains.get();
    }
    ~TPlainLand() {
        UTerrainDef::TerrainDefs = nullptr;
        UPlatFiles::RemoveTree(FFolder);
    }

private:
    std::string FFolder;
    std::unique_ptr<TTerrainDefs> FTerrains;
};

// The first battle day of the 100 fronts, fought with all their actions:
// each pass sets the fronts up afresh (not timed), since a day's losses and
// retreats leave little to fight the next day.
void BM_BattleDays(benchmark::State& state) {
    TBattleSettings settings;
    int32_t battles = 0;
    bool completed = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TBenchWorld>();
        OpenBattleFronts(*world->World, state, false);
        THost* host = world->World->Host();
        host->Processing = true;
        host->Day = 1;
        std::vector<TFaction*> fought;
        state.ResumeTiming();
        completed = host->CheckBattle(fought);
        state.PauseTiming();
        battles = 0;
        for (int32_t r = 0; r < world->World->RegionCmns()->Count(); ++r)
            if (!world->World->RegionCmns()->Get(r)->BattleItems.empty()) ++battles;
        host->Processing = false;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["regions"] = double(battles);
    state.counters["completed"] = completed ? 1 : 0;
}
BENCHMARK(BM_BattleDays)->Unit(benchmark::kMillisecond)->Iterations(3);

// The battle days with operational reserves on (leader-rank mode), on
// plain land: four defensive stacks of the raiding faction under a rank-2
// general stand in the neighbours of each front, any of which may be
// called in.
void BM_Reserves(benchmark::State& state) {
    TBenchWorld world;
    TPlainLand land;
    TBattleSettings settings;
    TGameSim& game = *world.World;
    const int32_t savedMode = USettings::rulOpReserve;
    USettings::rulOpReserve = 1;
    const std::vector<int32_t> fronts = OpenBattleFronts(game, state, true);
    TFaction* raider = game.Factions()->Get(1);
    int32_t candidates = 0;
    // The regions lie on a grid of 50 by 50: each front is linked to its
    // four neighbours, where the reserves wait.
    constexpr int32_t GridWidth = 50;
    for (const int32_t region : fronts)
        for (const int32_t next : {region - 1, region + 1, region - GridWidth, region + GridWidth}) {
            if (next < 0 || next >= RegionBenchWorld::RegionCount) continue;
            for (const auto& [from, to] : {std::pair{region, next}, std::pair{next, region}})
                if (!URegionDefs::RegionDefs->Get(from)->Links.FindLink(to))
                    URegionDefs::RegionDefs->Get(from)->Links.AddLink(to);
        }
    for (const int32_t region : fronts) {
        const TRegionLinks& links = URegionDefs::RegionDefs->Get(region)->Links;
        for (int32_t l = 0; l < links.Count() && l < 4; ++l) {
            TGroup* group = raider->CreateGroup(links.Get(l)->RegionID, -2, "Reserve", 0, 0, false, 1);
            if (!group) continue;
            for (const int32_t type : {0, 1})
                if (TUnit* unit = group->CreateUnit(type, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
            group->Update(4);
            ++candidates;
        }
    }
    game.RegionCmns()->BaseUpdates();
    state.counters["candidates"] = double(candidates);
    FightBattleDays(game, state);
    int32_t joined = 0;
    for (int32_t g = 0; g < raider->Count(); ++g)
        if (raider->GetGroup(g)->ReserveDay > 0) ++joined;
    state.counters["joined"] = double(joined);
    USettings::rulOpReserve = savedMode;
}
BENCHMARK(BM_Reserves)->Unit(benchmark::kMillisecond);

// Two stacks of factions 0 and 1, at war, in the region, 30 line elements
// each (the line model made a combat model).
std::vector<TGroup*> TwoFronts(TGameSim& game, int32_t region) {
    if (TModel* line = UModels::Models ? UModels::Models->Get(1) : nullptr) line->IsSupport = false;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) game.Factions()->Get(f)->LoyaltySide = f == 1 ? 1 : 0;
    std::vector<TGroup*> stacks;
    for (TFaction* faction : {game.Factions()->Get(0), game.Factions()->Get(1)}) {
        TGroup* group = faction->CreateGroup(region, -2, "Front", 0, 0, false, 0);
        if (!group) continue;
        while (group->CountSubUnits() < 30) {
            TUnit* unit = group->CreateUnit(1, -2, 0, "Unit");
            if (!unit || !unit->CreateSubUnitsFromDef(-1, -1, 0, -1)) break;
        }
        group->Update(4);
        stacks.push_back(group);
    }
    game.RegionCmns()->BaseUpdates();
    return stacks;
}

void BM_RoundSubList(benchmark::State& state) {
    TBenchWorld world;
    TBattleSettings settings;
    TGameSim& game = *world.World;
    const int32_t region = 7;
    std::vector<TGroup*> stacks = TwoFronts(game, region);
    std::vector<TFaction*> factions{game.Factions()->Get(0), game.Factions()->Get(1)};
    if (stacks.size() == 2) {
        stacks[0]->TargetFactionUID = stacks[1]->FactionUID;
        stacks[0]->TargetGroupUID = stacks[1]->UID;
        stacks[1]->TargetFactionUID = stacks[0]->FactionUID;
        stacks[1]->TargetGroupUID = stacks[0]->UID;
    }
    TBattleEngine& engine = *game.Host()->BattleEngine;
    const TRegionCmn* common = game.RegionCmns()->Get(region);
    const TTerrainDef* ground = engine.GetBattleGround(common, stacks);
    std::vector<TSubUnit*> elements, list;
    std::vector<std::unique_ptr<TSUBattleInfos>> infos;
    engine.CollectBattleSubUnits(stacks, elements, true, true);
    for (auto _ : state)
        for (int32_t call = 0; call < 100; ++call)
            engine.GetRoundSubList(factions, elements, true, 1, 0, 1, region, ground, infos, list);
    state.counters["elements"] = double(elements.size());
    state.counters["committed"] = double(list.size());
}
BENCHMARK(BM_RoundSubList)->Unit(benchmark::kMillisecond);

// 10,000 actions between two stacks at war of 30 elements each, half fire,
// half assault, each side striking in turn: the target element chosen,
// then the values, the chances, the strikes and their records. The hits and
// cohesion an action took are given back after it, so that every action
// meets whole elements.
void BM_Actions(benchmark::State& state) {
    TBenchWorld world;
    TBattleSettings settings;
    TGameSim& game = *world.World;
    const int32_t region = 7;
    const std::vector<TGroup*> stacks = TwoFronts(game, region);
    for (TGroup* group : stacks) group->CalcBattleBonuses(-1);
    if (stacks.size() != 2) {
        state.SkipWithError("no two stacks");
        return;
    }
    stacks[1]->Posture = 1;
    // Neutral rules of engagement (the world defines no tables for them).
    const bool savedROE = USettings::rulROE;
    USettings::rulROE = false;
    TBattleEngine& engine = *game.Host()->BattleEngine;
    const TTerrainDef* ground = engine.GetBattleGround(game.RegionCmns()->Get(region), stacks);
    std::vector<std::vector<TSubUnit*>> sides(2);
    for (size_t s = 0; s < 2; ++s) {
        stacks[s]->CollectSubUnits();
        sides[s] = stacks[s]->SubUnitList;
    }
    std::unordered_map<const TSubUnit*, std::pair<int32_t, int32_t>> whole;
    for (const auto& side : sides)
        for (TSubUnit* element : side) whole[element] = {element->Hits, element->Cohesion};
    constexpr int32_t Actions = 10000;
    int64_t struck = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < Actions; ++i) {
            const size_t side = size_t(i / 2 % 2);
            const int32_t rangeStep = i % 2;
            TSubUnit* attacker = sides[side][size_t(i / 4) % sides[side].size()];
            TGroup* target = stacks[1 - side];
            TUnit* aimed = target->GetUnit(i % target->Count());
            TSubUnit* receiver = engine.MakeAttack(attacker, aimed, rangeStep);
            if (!receiver) continue;
            engine.MakeDamage(attacker, receiver, 0, nullptr, 0, ground, i % 6, rangeStep);
            if (receiver->Hits < whole[receiver].first) ++struck;
            for (TSubUnit* element : {attacker, receiver}) {
                element->Hits = whole[element].first;
                element->Cohesion = whole[element].second;
            }
        }
        // The battle log has no file here: its lines are dropped between passes.
        state.PauseTiming();
        UProfiler::CloseLogs();
        state.ResumeTiming();
    }
    USettings::rulROE = savedROE;
    state.counters["actions"] = Actions;
    state.counters["struck"] = double(struck) / double(state.iterations());
}
BENCHMARK(BM_Actions)->Unit(benchmark::kMillisecond);

// A stack of the faction in the region with fighters (the world's model 3)
// ready to fly from an air base: dug in, defensive, at an airfield of its
// faction's record.
TGroup* FighterBase(TFaction* faction, int32_t region, int32_t flights) {
    TRegion* record = faction->GetRegions().Fetch(region, true);
    if (record && !record->HasStructures()) {
        TStructureStruc rec;
        UStructures::InitStructureStruc(2, faction->UID, rec);
        rec.Name = "Airfield";
        std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
        record->AddStructure(structure);
    }
    TGroup* group = faction->CreateGroup(region, -2, "Air Base", 0, 1, false, 1);
    if (!group) return nullptr;
    for (int32_t f = 0; f < flights; ++f)
        if (TUnit* unit = group->CreateUnit(3, -2, 0, "Unit")) unit->CreateSubUnitsFromDef(-1, -1, 0, -1);
    group->SetEntrenchLevel(1);
    group->Update(4);
    group->CollectSubUnits();
    for (TSubUnit* element : group->SubUnitList) element->AirMissions = 4;
    return group;
}

// 100 air combats in one region between 6 fighters of faction 0 and 6 of
// faction 1; after each the planes are made whole again, so that every
// combat fights the same twelve.
void BM_AirCombat(benchmark::State& state) {
    TBenchWorld world;
    TBattleSettings settings;
    TGameSim& game = *world.World;
    for (int32_t f = 0; f < game.Factions()->Count(); ++f) game.Factions()->Get(f)->LoyaltySide = f == 1 ? 1 : 0;
    const int32_t region = 7;
    std::vector<TSubUnit*> sides[2];
    for (int32_t s = 0; s < 2; ++s)
        if (TGroup* group = FighterBase(game.Factions()->Get(s), region, 3)) sides[s] = group->SubUnitList;
    if (sides[0].size() != 6 || sides[1].size() != 6) {
        state.SkipWithError("no six fighters a side");
        return;
    }
    game.RegionCmns()->BaseUpdates();
    TAirModule air(&game);
    std::unordered_map<const TSubUnit*, std::pair<int32_t, int32_t>> whole;
    for (const auto& side : sides)
        for (TSubUnit* plane : side) whole[plane] = {plane->Hits, plane->Cohesion};
    int64_t left = 0;
    for (auto _ : state) {
        for (int32_t combat = 0; combat < 100; ++combat) {
            std::vector<TSubUnit*> mission = sides[0], intercept = sides[1];
            air.MakeAirBattle(region, 1, 1, mission, intercept, 1);
            left += int64_t(mission.size() + intercept.size());
            for (const auto& side : sides)
                for (TSubUnit* plane : side) {
                    plane->Hits = whole[plane].first;
                    plane->Cohesion = whole[plane].second;
                    plane->Experience = 0;
                }
        }
        state.PauseTiming();
        for (int32_t s = 0; s < 2; ++s) game.Factions()->Get(s)->GetGameEvents().Clear();
        UProfiler::CloseLogs();
        state.ResumeTiming();
    }
    state.counters["left"] = double(left) / double(state.iterations() * 100);
}
BENCHMARK(BM_AirCombat)->Unit(benchmark::kMillisecond);

// The first round's tactical air support over the 100 fronts of the
// battle days: around each front four stacks of two fighters, two of the
// raiding faction and two of the defenders', one step away; the stacks of
// each front engaged with each other. Each pass sets the world up afresh
// (not timed), since the support shoots planes down and bombs the fronts.
void BM_TacSupport(benchmark::State& state) {
    TBattleSettings settings;
    int32_t supported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TBenchWorld>();
        TGameSim& game = *world->World;
        const std::vector<int32_t> fronts = OpenBattleFronts(game, state, false);
        TFaction* raider = game.Factions()->Get(1);
        constexpr int32_t GridWidth = 50;
        std::vector<std::vector<TFaction*>> battleFactions;
        for (const int32_t region : fronts) {
            TRegionCmn* common = game.RegionCmns()->Get(region);
            TFaction* defender = nullptr;
            for (int32_t i = 0; i < common->Groups.Count() && !defender; ++i)
                if (common->Groups.Get(i)->GetFaction() != raider) defender = common->Groups.Get(i)->GetFaction();
            battleFactions.push_back({raider, defender});
            for (int32_t i = 0; i < common->Groups.Count(); ++i)
                for (int32_t j = 0; j < common->Groups.Count(); ++j)
                    if (common->Groups.Get(i)->GetFaction() != common->Groups.Get(j)->GetFaction())
                        common->Groups.Get(i)->TargetGroupUID = common->Groups.Get(j)->UID;
            int32_t placed = 0;
            for (const int32_t next : {region - 1, region + 1, region - GridWidth, region + GridWidth}) {
                if (next < 0 || next >= RegionBenchWorld::RegionCount) continue;
                for (const auto& [from, to] : {std::pair{region, next}, std::pair{next, region}})
                    if (!URegionDefs::RegionDefs->Get(from)->Links.FindLink(to))
                        URegionDefs::RegionDefs->Get(from)->Links.AddLink(to);
                FighterBase(placed % 2 == 0 ? raider : defender, next, 1);
                ++placed;
            }
        }
        game.RegionCmns()->BaseUpdates();
        TAirModule air(&game);
        supported = 0;
        state.ResumeTiming();
        for (size_t i = 0; i < fronts.size(); ++i)
            if (air.PerformTacSupport(fronts[i], 1, battleFactions[i], 1)) ++supported;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["supported"] = double(supported);
}
BENCHMARK(BM_TacSupport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
