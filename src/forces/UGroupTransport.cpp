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
#include <array>
#include <bit>
#include <map>
#include <optional>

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

// What an element's day cost on a terrain depends on, besides the terrain and
// the weather. A leader's cap only lowers a cost that is already possible.
struct TMoveClass {
    int32_t MoveType;
    int32_t ModelKind;
    bool RiverMark;
    bool InUnit;
    const TGroup* Group;
    bool operator==(const TMoveClass&) const = default;
};

// Whether looking up the city scape of the stack's region stays silent: with
// FullDebug a region record that is not its region's is logged.
bool CityScapeQuiet(const TGroup* group) {
    const TGameSim* world = UGameSim::GameSim;
    return !group || !world || !world->RegionCmns() || world->RegionCmns()->FetchIsQuiet(group->StartSubSpace);
}

// CityScapeQuiet of the stacks the elements of one stack name, remembered
// for the last stack asked: while the elements are sorted into their move
// classes nothing it reads (the setting, the region records, the stack's
// region) changes.
class TQuietMemo {
public:
    bool Get(const TGroup* group) {
        if (!FKnown || group != FGroup) {
            FQuiet = CityScapeQuiet(group);
            FGroup = group;
            FKnown = true;
        }
        return FQuiet;
    }

private:
    const TGroup* FGroup = nullptr;
    bool FKnown = false;
    bool FQuiet = false;
};

// The index of the element's move class in classes (added when new), its
// model (GetModel) given; -1 when asking its cost may log, so that it is asked
// for each element.
int32_t MoveClassIndex(const TSubUnit& element, const TModel* found, std::vector<TMoveClass>& classes,
                       TQuietMemo& quiet) {
    static const TModel noModel; // what an element without a model moves as
    const TModel& model = found ? *found : noModel;
    if (model.MoveType < 0 || model.MoveType >= UTerrainDef::MoveTypeCount || !quiet.Get(element.GetGroup()))
        return -1;
    const TMoveClass key{model.MoveType, model.ModelKind, element.RiverMark, element.GetUnit() != nullptr,
                         element.GetGroup()};
    const auto known = std::find(classes.begin(), classes.end(), key);
    if (known != classes.end()) return int32_t(known - classes.begin());
    classes.push_back(key);
    return int32_t(classes.size() - 1);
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
    // cannot cross.
    const int32_t weather = WeatherOf(StartSubSpace);
    const size_t terrains = size_t(TerrainCount());
    FCargoWeights.assign(terrains, 0);
    // Whether an element can enter a terrain depends only on its move class:
    // the terrains closed to each class are marked once, by its first element.
    // An element whose cost may log (FullDebug, a move type out of range) is
    // asked itself, terrain by terrain.
    // The lists live on between calls (one set per call in progress), so that
    // a recalculation allocates nothing once they have grown.
    struct TEntry {
        TSubUnit* Element;
        const TModel* Model;
        int32_t Class;
        const int8_t* Row; // the class's blocked terrains; none for an element asked itself
    };
    struct TClassLoad {
        int64_t Weight = 0;
        bool Weightless = false;
    };
    struct TScratch {
        std::vector<TClassLoad> Loads;
        std::vector<TEntry> Elements;
        std::vector<TMoveClass> Classes;
        std::vector<TSubUnit*> FirstOfClass;
        std::vector<int8_t> Blocked;
        std::vector<uint64_t> Closed;
        bool Busy = false;
    };
    thread_local TScratch shared;
    std::optional<TScratch> own;
    TScratch& scratch = shared.Busy ? own.emplace() : shared;
    scratch.Busy = true;
    struct TRelease {
        TScratch& Scratch;
        ~TRelease() { Scratch.Busy = false; }
    } release{scratch};
    std::vector<TEntry>& elements = scratch.Elements;
    std::vector<TMoveClass>& classes = scratch.Classes;
    std::vector<TSubUnit*>& firstOfClass = scratch.FirstOfClass;
    elements.clear();
    classes.clear();
    firstOfClass.clear();
    TQuietMemo quiet;
    // An element of the same model, unit and river mark as the one before it
    // has its move class: its key is made of nothing else.
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            const TModel* model = element->GetModel();
            if (!elements.empty() && elements.back().Model == model &&
                elements.back().Element->GetUnit() == element->GetUnit() &&
                elements.back().Element->RiverMark == element->RiverMark) {
                const int32_t sameClass = elements.back().Class;
                elements.push_back({element, model, sameClass, nullptr});
                continue;
            }
            const size_t known = classes.size();
            elements.push_back({element, model, MoveClassIndex(*element, model, classes, quiet), nullptr});
            if (classes.size() > known) firstOfClass.push_back(element);
        }
    }
    // The terrains closed to each class, as a set where the terrain table
    // is small enough, else marked in a row.
    std::vector<int8_t>& blocked = scratch.Blocked;
    std::vector<uint64_t>& closed = scratch.Closed;
    const bool asSets = terrains <= size_t(TSubUnit::BlockedSetTerrains);
    if (asSets) {
        closed.resize(classes.size());
        // The classes of elements in this stack share its city scape, looked
        // up by the first that needs it, unless the look-up logged (a faulty
        // structure definition): then each class that needs it looks it up.
        // What the classes read besides their elements is read once for all.
        int8_t cityScape = -1;
        TSubUnit::TTerrainTableReads table;
        for (size_t c = 0; c < classes.size(); ++c) {
            if (classes[c].Group != this) {
                int8_t own = -1;
                closed[c] = firstOfClass[c]->BlockedTerrainSet(weather, own, table);
                continue;
            }
            const bool known = cityScape >= 0;
            const uint64_t logged = UProfiler::EntriesMade();
            closed[c] = firstOfClass[c]->BlockedTerrainSet(weather, cityScape, table);
            if (!known && UProfiler::EntriesMade() != logged) cityScape = -1;
        }
    } else {
        blocked.assign(classes.size() * terrains, 0);
        for (size_t c = 0; c < classes.size(); ++c)
            firstOfClass[c]->MarkBlockedTerrains(weather, std::span<int8_t>(blocked.data() + c * terrains, terrains));
    }
    // Where every element goes by its class and no weight is negative, the
    // weights are summed per class: the capped sum of the plain walk below is
    // then the sum capped once, and a weightless element marks its class.
    std::vector<TClassLoad>& loads = scratch.Loads;
    loads.assign(classes.size(), TClassLoad{});
    bool byClass = true;
    for (const TEntry& entry : elements) {
        if (entry.Class < 0) {
            byClass = false;
            continue;
        }
        TClassLoad& load = loads[size_t(entry.Class)];
        if (!entry.Model || entry.Model->Weight == WeightlessMark)
            load.Weightless = true;
        else if (entry.Model->Weight < 0)
            byClass = false;
        else
            load.Weight += entry.Model->Weight;
    }
    if (byClass && asSets) {
        // The weights being whole, capping each partial sum caps the sum.
        // The terrains closed to the same classes carry the same weight:
        // they are split into such groups class by class (each group with
        // its sum so far; at most one group per terrain), and each terrain
        // is written once.
        struct TTerrainGroup {
            uint64_t Terrains;
            int64_t Weight;
        };
        std::array<TTerrainGroup, TSubUnit::BlockedSetTerrains> groups;
        size_t groupCount = 0;
        uint64_t weightless = 0;
        for (size_t c = 0; c < classes.size(); ++c) {
            if (loads[c].Weightless) {
                weightless |= closed[c];
                continue;
            }
            uint64_t rest = closed[c]; // the class's terrains in no group yet
            const size_t before = groupCount;
            for (size_t g = 0; g < before && rest != 0; ++g) {
                const uint64_t in = groups[g].Terrains & rest;
                if (in == 0) continue;
                rest &= ~in;
                if (in != groups[g].Terrains) {
                    groups[groupCount++] = {groups[g].Terrains & ~in, groups[g].Weight};
                    groups[g].Terrains = in;
                }
                groups[g].Weight += loads[c].Weight;
            }
            if (rest != 0) groups[groupCount++] = {rest, loads[c].Weight};
        }
        for (size_t g = 0; g < groupCount; ++g) {
            const int32_t weight = int32_t(std::min<int64_t>(groups[g].Weight, INT32_MAX - 1));
            for (uint64_t set = groups[g].Terrains; set != 0; set &= set - 1)
                FCargoWeights[size_t(std::countr_zero(set))] = weight;
        }
        for (uint64_t set = weightless; set != 0; set &= set - 1)
            FCargoWeights[size_t(std::countr_zero(set))] = INT32_MAX;
        return;
    }
    if (asSets) {
        blocked.assign(classes.size() * terrains, 0);
        for (size_t c = 0; c < classes.size(); ++c)
            for (size_t t = 0; t < terrains; ++t) blocked[c * terrains + t] = int8_t((closed[c] >> t) & 1);
    }
    for (TEntry& entry : elements)
        if (entry.Class >= 0) entry.Row = blocked.data() + size_t(entry.Class) * terrains;
    if (byClass) {
        for (size_t t = 0; t < terrains; ++t) {
            int64_t weight = 0;
            bool weightless = false;
            for (size_t c = 0; c < classes.size() && !weightless; ++c) {
                if (blocked[c * terrains + t] != 1) continue;
                weightless = loads[c].Weightless;
                weight += loads[c].Weight;
            }
            FCargoWeights[t] = weightless ? INT32_MAX : int32_t(std::min<int64_t>(weight, INT32_MAX - 1));
        }
        return;
    }
    // Terrain by terrain, the elements in stack order; a weightless element
    // that cannot cross ends the terrain (the sum never reaches INT32_MAX
    // otherwise).
    for (size_t t = 0; t < terrains; ++t) {
        int64_t weight = 0;
        for (const TEntry& entry : elements) {
            const bool isBlocked = entry.Row
                                       ? entry.Row[t] == 1
                                       : entry.Element->GetTerrainDayCost(int32_t(t), weather) >= Impossible;
            if (!isBlocked) continue;
            const TModel* model = entry.Model;
            if (!model || model->Weight == WeightlessMark) {
                weight = INT32_MAX;
                break;
            }
            weight = std::min<int64_t>(weight + model->Weight, INT32_MAX - 1);
        }
        FCargoWeights[t] = int32_t(weight);
    }
}

bool TGroup::CargoWeightsLeaveNoTrace() {
    // A fault the weather's read raises comes where the weights raise it.
    WeatherOf(StartSubSpace);
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    // The city scape of a stack's region: the first structure of its common
    // whose definition says so; each definition read on the way is logged
    // when out of range, and with FullDebug a common that is not its
    // region's.
    const auto cityScapeQuiet = [&](const TGroup* group) {
        if (!group || !commons) return true;
        if (!commons->FetchIsQuiet(group->StartSubSpace)) return false;
        const TRegionCmn* common = commons->Get(group->StartSubSpace);
        if (!common || !defs) return true;
        for (int32_t s = 0; s < common->Structures.Count(); ++s) {
            const int32_t def = common->Structures.Get(s)->DefUID;
            if (def < 0 || def >= defs->Count()) return false;
            if (defs->Item(def)->IsCityScape) return true;
        }
        return true;
    };
    const TGroup* asked = nullptr;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->Get(e);
            const TModel* model = element->GetModel();
            if (!model || model->MoveType < 0 || model->MoveType >= UTerrainDef::MoveTypeCount) return false;
            const TGroup* group = element->GetGroup();
            if (group != asked && !cityScapeQuiet(group)) return false;
            asked = group;
        }
    }
    return true;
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
    if (size_t(terrainType) >= FGroupTerrainBonus.size())
        FGroupTerrainBonus.resize(size_t(terrainType) + 1, INT32_MIN);
    int32_t& cached = FGroupTerrainBonus[size_t(terrainType)];
    if (cached == INT32_MIN) {
        std::map<int32_t, const TAbiSubU*> best; // by ability family
        for (int32_t u = 0; u < Count(); ++u) GetUnit(u)->CollectMoveAbilities(2, terrainType, best);
        cached = TUnit::SumMoveAbilities(best);
    }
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
