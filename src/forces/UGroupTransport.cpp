// What a stack answers about carrying units and entering regions: its combat
// units, its transport capacity against the weight of the elements that
// cannot move on a terrain, whether it may enter a region (carried by its
// partner when needed), its role in a transport link and the stack-wide
// movement abilities.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <map>

namespace {

constexpr int32_t Impossible = TSubUnit::ImpossibleCost;
constexpr int32_t WeightlessMark = -999;
constexpr int32_t TransportAppliance = 2; // stack-wide
constexpr int32_t TransportKind = 2;

int32_t WeatherOf(int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->Weather() ? world->Weather()->GetWeather(region) : 0;
}

int32_t TerrainCount() {
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    return terrains ? terrains->Count() : 0;
}

// Calls visit for every element of the units; false as soon as visit does.
template <typename Visit> bool EachElement(const std::vector<TUnit*>& units, Visit visit) {
    for (TUnit* unit : units)
        for (int32_t e = 0; e < unit->Count(); ++e)
            if (!visit(unit->GetSubUnit(e))) return false;
    return true;
}

} // namespace

int32_t TGroup::CountCombatUnits(bool weighted) {
    int32_t count = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (unit->IsSupportOnly()) continue;
        int64_t hits = 0;
        for (int32_t e = 0; e < unit->Count(); ++e) hits += unit->GetSubUnit(e)->Hits;
        if (hits <= 0) continue;
        count += weighted ? std::max(1, unit->GetCmdCost()) : 1;
    }
    return count;
}

bool TGroup::HasUnitBesiegedHere(int32_t region) {
    const int32_t kind = GetKind();
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (unit->BesiegedIn == region && unit->GetKind() == kind && !unit->IsLoneLeader()) return true;
    }
    return false;
}

void TGroup::CalcTransportCapacity() {
    // The sum of TUnit::GetStackAbilityValueSum over the units. Only an
    // element that holds a stack-wide transport ability is asked for its
    // best one: for any other the question finds nothing and sets no level.
    int32_t capacity = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            if (!UGroup::HoldsAbilityOf(*element, TransportAppliance, TransportKind)) continue;
            const TAbiSubU* ability = element->GetBestAbility(TransportAppliance, TransportKind);
            if (ability && ability->Def) capacity += ability->Def->Params[0];
        }
    }
    FTransportCapacity = capacity;
}

int32_t TGroup::GetTransportCapacity() {
    if (FTransportCapacity == INT32_MIN) CalcTransportCapacity();
    return FTransportCapacity;
}

void TGroup::CalcWeightPerTerrain() {
    // The weather of the stack's region decides which terrains its elements
    // cannot cross. On each terrain, the weight of the elements that cannot
    // cross it; a weightless element among them makes the terrain
    // impassable by any carrier (INT32_MAX), and the sum stops below it.
    // What each element's day cost reads besides the terrain is read once
    // for all the terrains; they are asked terrain by terrain, as before.
    const int32_t weather = WeatherOf(StartSubSpace);
    const int32_t terrains = TerrainCount();
    FCargoWeights.assign(size_t(terrains), 0);
    std::vector<TSubUnit::TDayCostReads> reads;
    size_t elements = 0;
    for (int32_t u = 0; u < Count(); ++u) elements += size_t(GetUnit(u)->Count());
    reads.reserve(elements);
    const auto readsOf = [&](size_t at, TSubUnit& element) -> const TSubUnit::TDayCostReads& {
        if (at == reads.size()) reads.push_back(element.ReadDayCostBasis());
        return reads[at];
    };
    for (int32_t t = 0; t < terrains; ++t) {
        int64_t weight = 0;
        size_t at = 0;
        for (int32_t u = 0; u < Count() && weight != INT32_MAX; ++u) {
            TUnit* unit = GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e, ++at) {
                TSubUnit* element = unit->GetSubUnit(e);
                if (element->GetTerrainDayCost(t, weather, readsOf(at, *element)) < Impossible) continue;
                const TModel* model = element->GetModel();
                if (!model || model->Weight == WeightlessMark) {
                    weight = INT32_MAX;
                    break;
                }
                weight = std::min<int64_t>(weight + model->Weight, INT32_MAX - 1);
            }
        }
        FCargoWeights[size_t(t)] = int32_t(weight);
    }
}

int32_t TGroup::GetCargoWeightForTerrain(int32_t terrainType) {
    if (FCargoWeights.empty()) CalcWeightPerTerrain();
    if (terrainType < 0 || size_t(terrainType) >= FCargoWeights.size()) return 0;
    return FCargoWeights[size_t(terrainType)];
}

bool TGroup::CanCarryFor(int32_t terrainType) {
    return GetKind() == 2 && GetTransportCapacity() >= GetCargoWeightForTerrain(terrainType);
}

bool TGroup::HasTransportCapacity(int32_t region, TUnit* leaveOut, TGroup* partner) {
    std::vector<TUnit*> units;
    for (int32_t u = 0; u < Count(); ++u)
        if (GetUnit(u) != leaveOut) units.push_back(GetUnit(u));
    if (partner)
        for (int32_t u = 0; u < partner->Count(); ++u) units.push_back(partner->GetUnit(u));
    int64_t capacity = 0;
    EachElement(units, [&](TSubUnit* element) {
        if (!UGroup::HoldsAbilityOf(*element, TransportAppliance, TransportKind)) return true;
        const TAbiSubU* ability = element->GetBestAbility(TransportAppliance, TransportKind);
        if (ability && ability->Def) capacity += ability->Def->Params[0];
        return true;
    });
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const int32_t terrain = defs && defs->IsRegion(region) ? defs->Get(region)->GetTerrainType() : -1;
    const int32_t weather = WeatherOf(region);
    int64_t load = 0;
    return EachElement(units, [&](TSubUnit* element) {
        if (element->GetTerrainDayCost(terrain, weather) < Impossible) return true;
        const TModel* model = element->GetModel();
        if (!model || model->Weight == WeightlessMark) return false;
        load += model->Weight;
        return load <= capacity;
    });
}

bool TGroup::CanEnterRegion(int32_t region, bool transport) {
    bool every = true;
    for (int32_t u = 0; u < Count() && every; ++u) every = GetUnit(u)->CanEnterRegion(region, transport);
    if (every) return true;
    if (!transport || LinkGroupUID == -1) return false;
    TGroup* partner = GetLinkedGroup();
    return partner && HasTransportCapacity(region, nullptr, partner);
}

int32_t TGroup::GetLinkedTransportRole() {
    TGroup* partner = GetLinkedGroup();
    if (!partner) return 0;
    const int32_t own = GetKind(), other = partner->GetKind();
    if (other == own) return 1;
    if (other < own) return partner->CanEnterRegion(partner->EndSubSpace, false) ? 3 : 4;
    return CanEnterRegion(EndSubSpace, false) ? 5 : 6;
}

int32_t TGroup::GetGroupTerrainMoveBonus(int32_t terrainType) {
    if (terrainType < 0) return 0;
    const auto bonus = [&] {
        std::map<int32_t, const TAbiSubU*> best; // by ability family
        for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->CollectMoveAbilities(2, terrainType, best);
        return TUnit::SumMoveAbilities(best);
    };
    if (size_t(terrainType) >= FGroupTerrainBonus.size()) {
        // A type no terrain definition has (a region's data can name any) is
        // not kept.
        const int32_t terrains = UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->Count() : 0;
        if (terrainType >= terrains) return bonus();
        FGroupTerrainBonus.resize(size_t(terrainType) + 1, INT32_MIN);
    }
    int32_t& cached = FGroupTerrainBonus[size_t(terrainType)];
    if (cached == INT32_MIN) cached = bonus();
    return cached;
}

void TGroup::KeepGroupTerrainMoveBonuses(int32_t count) {
    if (count <= 0) return;
    if (FGroupTerrainBonus.size() < size_t(count)) FGroupTerrainBonus.resize(size_t(count), INT32_MIN);
    // Each element's best stack-wide movement ability does not depend on the
    // terrain: it is looked up once, in the order of the units and elements.
    std::vector<const TAbiSubU*> abilities;
    bool gathered = false;
    std::map<int32_t, const TAbiSubU*> best; // by ability family, as CollectMoveAbilities fills it
    for (int32_t t = 0; t < count; ++t) {
        int32_t& cached = FGroupTerrainBonus[size_t(t)];
        if (cached != INT32_MIN) continue;
        if (!gathered) {
            for (int32_t u = 0; u < Count(); ++u) {
                TUnit* unit = GetUnit(u);
                for (int32_t e = 0; e < unit->Count(); ++e) {
                    const TAbiSubU* ability = unit->GetSubUnit(e)->GetBestAbility(2, 1);
                    if (ability && ability->Def) abilities.push_back(ability);
                }
            }
            gathered = true;
        }
        // No element has such an ability: no terrain has a bonus.
        if (abilities.empty()) {
            cached = 0;
            continue;
        }
        best.clear();
        for (const TAbiSubU* ability : abilities) {
            if (!ability->Def->IsInListParams(t)) continue;
            const TAbiSubU*& slot = best[ability->Def->Family];
            if (!slot || ability->EffLevel > slot->EffLevel) slot = ability;
        }
        cached = TUnit::SumMoveAbilities(best);
    }
}

void TGroup::ResetMoveBonusCaches() {
    FGroupTerrainBonus.clear();
    FLeaderBonusCache.clear();
    for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->SetMoveCostsAside();
}
