// What a unit pays to step between two regions (the pace of its slowest
// element, crossings included), whether it may enter a region, and the path
// search through its faction's path finder with the unit's step costs.
#include "forces/UUnit.h"

#include "ai/UAIEngine.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UFactionDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnitValues.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UMap.h"
#include "world/UPathFinder.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t Impossible = TSubUnit::ImpossibleCost;
constexpr const char* UnitPrefix = "Unit (UID, Name):";

THost* HostOf() {
    const TGameSim* world = UGameSim::GameSim;
    return world ? world->Host() : nullptr;
}

constexpr int32_t OverloadedPercent = 200;
using UGroup::OrderRiverMove;
// A text object once: the structure test takes a string.
const std::string CanalAttribute = "*Is_Canal*";

// The faction may dock in a harbour of the region (asked only of regions
// that have a common).
bool HasDockableHarbor(const TFaction* faction, int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    return faction && cmns && cmns->Get(region) && cmns->GetDockableHarbor(faction, region);
}

const TTerrainDef* TerrainOfRegion(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    if (!defs || !terrains || !defs->IsRegion(region)) return nullptr;
    const int32_t type = defs->Get(region)->GetTerrainType();
    return type >= 0 && type < terrains->Count() ? terrains->Item(type) : nullptr;
}

bool IsLand(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) && defs->IsLandRegion(region);
}

} // namespace

int32_t TUnit::MoveCostKeyValue(int32_t from, int32_t to) {
    return int32_t(int64_t(from) + int64_t(to) * 32768 + 32768);
}

std::string TUnit::MoveCostKey(int32_t from, int32_t to) {
    return ZUProcUtils::IntToString(MoveCostKeyValue(from, to));
}

TSubUnit* TUnit::GetMoveSubUnit() {
    if (Count() == 0) {
        UProfiler::WriteLog({"TUnit.GetMoveSubUnit", "no SU in unit", UID, GetName()}, 2);
        return nullptr;
    }
    TSubUnit* best = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = GetSubUnit(i);
        if (element->IsPureLeader()) continue;
        const TModel* model = element->GetModel();
        const TModel* bestModel = best ? best->GetModel() : nullptr;
        if (!model) continue;
        if (!bestModel || model->MoveRatio < bestModel->MoveRatio ||
            (model->MoveRatio == bestModel->MoveRatio &&
             TGroup::GetMoveTypeRank(model->MoveType) > TGroup::GetMoveTypeRank(bestModel->MoveType)))
            best = element;
    }
    return best ? best : GetSubUnit(0);
}

int32_t TUnit::GetMoveType() {
    const TSubUnit* mover = Count() > 0 ? GetMoveSubUnit() : nullptr;
    const TModel* model = mover ? mover->GetModel() : nullptr;
    return model ? model->MoveType : -1;
}

namespace {

// TUnit::IsRegionBlocked with the unit's reads of the step looked up by the
// caller, who reads them too.
// `leftReason`, when given, is set when the answer left the stack's
// move-block reason.
bool RegionBlockedFor(TUnit& unit, int32_t region, USubUnitValues::TPathUnit& reads, bool* leftReason = nullptr) {
    if (unit.Count() > 0 && unit.GetSubUnit(0)->ProbeMark) return false;
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!cmns || region < 0 || region >= cmns->Count()) return false;
    TGroup* group = unit.GetParentGroup();
    // While a path of the stack is costed, what is read of the region is
    // read once for all its units.
    USubUnitValues::TRegionReads* kept = reads.RegionReads(region);
    constexpr int8_t NotRead = USubUnitValues::TRegionReads::NotRead;
    const bool blocked = kept && kept->Blocked != NotRead ? kept->Blocked == 1 : cmns->Get(region)->BlockState != 0;
    if (kept) kept->Blocked = blocked ? 1 : 0;
    if (blocked) {
        if (group) group->ImpossibleMoveReason = 0;
        if (leftReason) *leftReason = group != nullptr;
        return true;
    }
    const auto land = [&] {
        if (!kept) return IsLand(region);
        if (kept->Land != NotRead) return kept->Land == 1;
        // A terrain type out of range is looked up again for its log line.
        const TTerrainDef* terrain = TerrainOfRegion(region);
        if (!terrain) return IsLand(region);
        kept->Land = terrain->Kind == 0 ? 1 : 0;
        return kept->Land == 1;
    };
    const auto canalIn = [&] {
        if (!kept) return cmns->HasStructureWithAttribute(region, CanalAttribute);
        if (kept->Canal != NotRead) return kept->Canal == 1;
        bool quiet = true;
        const bool canal = cmns->HasStructureWithAttribute(region, CanalAttribute, quiet);
        if (quiet) kept->Canal = canal ? 1 : 0;
        return canal;
    };
    const bool loneLeader = reads.LoneLeader();
    const bool canal = (loneLeader || (group && group->GetKind() == 2)) && land() && canalIn();
    TFaction* faction = reads.Faction();
    const int32_t kind = reads.Kind();
    if (!canal && faction) {
        const bool naval = kind == 2;
        bool mayEnter = false;
        // The answer reads the faction and the region only (neither the
        // naval nor the lone-leader flag), so the units of a faction share it.
        if (kept && kept->MayEnter != NotRead && kept->EntryFaction == faction) {
            mayEnter = kept->MayEnter == 1;
        } else {
            const uint64_t logged = UProfiler::EntriesMade();
            mayEnter = faction->MayEnterRegion(region, naval, loneLeader);
            if (kept && UProfiler::EntriesMade() == logged) {
                kept->EntryFaction = faction;
                kept->MayEnter = mayEnter ? 1 : 0;
            }
        }
        if (!mayEnter) return true;
    }
    if ((kind == 0 && !land() && group && group->HasSpecOrder(OrderRiverMove)) || canal) {
        const TRegion* record = faction ? faction->GetRegions().Fetch(region, false) : nullptr;
        unit.StepReadStacks = true;
        return record && record->IsBesieged(false, false);
    }
    return false;
}

} // namespace

// What RegionBlockedFor answered for each region during one route search of
// a unit: a search enters a region over each of its links, and the answer
// reads the region, the unit and its stack only, none of which a search
// changes. Only an answer that logged nothing and did not read where stacks
// stand is kept; the others are asked again, as before.
class TSearchRegions {
public:
    enum : int8_t { NotAsked = -1, Open = 0, Blocked = 1, Refused = 2 };

    TSearchRegions(TUnit& unit, int32_t regions)
        : FUnit(unit), FOuter(unit.RouteSearch), FAnswers(size_t(std::max(regions, 0)), NotAsked) {
        unit.RouteSearch = this;
    }
    ~TSearchRegions() { FUnit.RouteSearch = FOuter; }
    TSearchRegions(const TSearchRegions&) = delete;
    TSearchRegions& operator=(const TSearchRegions&) = delete;

    // The search under way for the unit, else null.
    static TSearchRegions* Of(const TUnit& unit) { return unit.RouteSearch; }

    // RegionBlockedFor, its kept answer replayed: a blocked region leaves
    // the stack's move-block reason as the first answer left it.
    bool BlockedFor(TUnit& unit, int32_t region, USubUnitValues::TPathUnit& reads) {
        int8_t* kept = region >= 0 && size_t(region) < FAnswers.size() ? &FAnswers[size_t(region)] : nullptr;
        if (kept && *kept != NotAsked) {
            if (*kept == Blocked)
                if (TGroup* group = unit.GetParentGroup()) group->ImpossibleMoveReason = 0;
            return *kept != Open;
        }
        const bool readStacks = unit.StepReadStacks;
        unit.StepReadStacks = false;
        const uint64_t logged = UProfiler::EntriesMade();
        bool leftReason = false;
        const bool blocked = RegionBlockedFor(unit, region, reads, &leftReason);
        const bool quiet = !unit.StepReadStacks && UProfiler::EntriesMade() == logged;
        unit.StepReadStacks = readStacks || unit.StepReadStacks;
        if (kept && quiet) *kept = !blocked ? Open : leftReason ? Blocked : Refused;
        return blocked;
    }

private:
    TUnit& FUnit;
    TSearchRegions* FOuter;
    std::vector<int8_t> FAnswers;
};

bool TUnit::IsRegionBlocked(int32_t region) {
    USubUnitValues::TPathUnit reads(*this, GetParentGroup());
    return RegionBlockedFor(*this, region, reads);
}

int32_t TUnit::GetMoveCost(int32_t from, int32_t to, bool withCrossing) {
    return GetMoveCost(from, to, withCrossing, MoveCostKeyValue(from, to));
}

int32_t TUnit::GetMoveCostNotKept(int32_t from, int32_t to, bool withCrossing, int32_t key, size_t vacant) {
    // During a route search or a path costing of the stack a unit of the
    // same profile may have paid for the step already: its answer stands,
    // with the move-block reason it left. A path costing looks the shared
    // steps up at the first step it has to evaluate. The answers set aside
    // at the stack's last recalculation that were read from those very
    // shared steps are what reading them there gives: they are taken back.
    // A unit whose turn cohesion divisor is not fixed yet has no profile to
    // share by: its steps are its own until an evaluation fixes the divisor,
    // and the steps after that one look the shared steps up.
    if (PathShare == TPathShare::Wanted && !AwaitsCohesionDivisor()) {
        PathShare = TPathShare::Costing;
        SharedSteps = FindSharedSteps(PathShareScope);
        vacant = TMoveCostCache::NoSlot; // the look-up may have kept answers
        if (SharedSteps && MoveCostCache.OpenAside(SharedSteps->Serial()))
            if (const auto hit = MoveCostCache.Lookup(key, vacant)) return hit->second;
    }
    TStepCostShare::TSteps* shared = SharedSteps;
    if (TGroup* parent = shared ? GetParentGroup() : nullptr)
        if (const TStepCostShare::TStep* hit = shared->Find(key)) {
            if (hit->Reason != TStepCostShare::NoReason) parent->ImpossibleMoveReason = hit->Reason;
            if (PathShare == TPathShare::Costing)
                MoveCostCache.Keep(vacant, key, hit->Cost,
                                   hit->Reason == TStepCostShare::NoReason ? shared->Serial()
                                                                           : TMoveCostCache::MixedTables);
            return hit->Cost;
        }
    // Most steps are answered above, many times each: the evaluation stays
    // out of line, so that an answer found costs no more than its look-ups.
    return EvaluateMoveCost(from, to, withCrossing, key);
}

[[gnu::noinline]] int32_t TUnit::EvaluateMoveCost(int32_t from, int32_t to, bool withCrossing, int32_t key) {
    TStepCostShare::TSteps* shared = SharedSteps;
    TGroup* parent = shared ? GetParentGroup() : nullptr;
    int32_t savedReason = 0;
    uint64_t logged = 0;
    if (parent) {
        savedReason = parent->ImpossibleMoveReason;
        parent->ImpossibleMoveReason = TStepCostShare::NoReason;
        StepReadStacks = false;
        logged = UProfiler::EntriesMade();
    }
    int32_t result = Impossible;
    int32_t step = 0;
    UProfiler::GuardedCall(
        "TUnit.GetMoveCost",
        [&] {
            TGroup* group = GetParentGroup();
            if (Count() == 0) {
                UProfiler::WriteLog({"TUnit.GetMoveCost(1)", UnitPrefix, UID, GetName(), "no SU in unit"}, 1);
                return;
            }
            if (!group) {
                UProfiler::WriteLog({"TUnit.GetMoveCost(2)", UnitPrefix, UID, GetName(), "has no parent group"}, 3);
                return;
            }
            step = 10;
            // A land element carried last by a fleet: the model is read
            // (without a trace) for a fleet only.
            if (group->GetKind() == 2) {
                const TModel* last = GetSubUnit(Count() - 1)->GetModel();
                if (last && last->ModelKind == 0) {
                    result = 1;
                    return;
                }
            }
            if (const int32_t role = group->GetTransportRole(); role == 5 || role == 6) {
                result = TGroup::GetTransportMoveDays();
                return;
            }
            step = 20;
            USubUnitValues::TPathUnit reads(*this, group);
            TSearchRegions* search = TSearchRegions::Of(*this);
            if (search ? search->BlockedFor(*this, to, reads) : RegionBlockedFor(*this, to, reads)) return;
            step = 30;
            const TTerrainDef* crossing = withCrossing ? USubUnitValues::PathCrossing(group, from, to) : nullptr;
            TSubUnit* mover = reads.MoveSubUnit();
            const int32_t g = mover->GetMoveCost(from, to);
            // The landing rules of the computer opponent's planning join with
            // its theatre estimates.
            step = 40;
            const bool naval = reads.Kind() == 2;
            if (crossing) {
                const int32_t h = mover->GetCrossingMoveCost(crossing->UID, from, to);
                if (g >= Impossible || h >= Impossible) {
                    group->ImpossibleMoveReason = naval ? 3 : 4;
                    return;
                }
                result = std::min(Impossible, std::max(1, g + h));
                return;
            }
            step = 50;
            result = g;
            if (result >= Impossible) {
                group->ImpossibleMoveReason = naval && !IsLand(to) ? 3 : 4;
                return;
            }
            // A fleet too small for its cargo crawls on open sea.
            if (group->GetKind() == 2) {
                const TTerrainDef* here = TerrainOfRegion(group->StartSubSpace);
                if (here && here->Kind == 1 && !group->CanCarryFor(here->UID))
                    result = int32_t(std::nearbyint(double(OverloadedPercent) * result / 100));
            }
        },
        2,
        [&]() -> TLogValues {
            return {"ErrorStep:", step};
        });
    if (parent) {
        const int32_t written = parent->ImpossibleMoveReason;
        if (written == TStepCostShare::NoReason) parent->ImpossibleMoveReason = savedReason;
        // An answer whose evaluation logged is the unit's own: another unit
        // of the profile logs its own evaluation too.
        const bool lasting = !StepReadStacks && UProfiler::EntriesMade() == logged;
        if (lasting) shared->Keep(key, TStepCostShare::TStep{result, written});
        if (PathShare == TPathShare::Costing) {
            // The answer counts as read from the shared steps when they now
            // hold it, without a move-block reason.
            const TStepCostShare::TStep* kept = lasting ? shared->Find(key) : nullptr;
            const bool plain = kept && kept->Cost == result && kept->Reason == TStepCostShare::NoReason;
            MoveCostCache.Keep(TMoveCostCache::NoSlot, key, result,
                               plain ? shared->Serial() : TMoveCostCache::MixedTables);
        }
        return result;
    }
    if (const THost* host = HostOf(); host && host->Processing) MoveCostCache[key] = result;
    return result;
}

void TUnit::ResetMoveCaches() {
    std::fill(TerrainCache.begin(), TerrainCache.end(), INT32_MIN);
    for (int32_t i = 0; i < Count(); ++i) GetSubUnit(i)->ResetTerrainBonusCache();
}

int32_t TUnit::GetTerrainAbilityBonus(int32_t terrainType) {
    if (terrainType < 0) return 0;
    if (size_t(terrainType) >= TerrainCache.size()) TerrainCache.resize(size_t(terrainType) + 1, INT32_MIN);
    if (TerrainCache[size_t(terrainType)] != INT32_MIN) return TerrainCache[size_t(terrainType)];
    // Every terrain type's bonus is worked out at once: each element's best
    // unit-wide movement ability does not depend on the terrain, so it is
    // looked up once, in the order of the elements, and each terrain takes
    // the abilities that list it as CollectMoveAbilities would.
    const int32_t terrains = UTerrainDef::TerrainDefs ? UTerrainDef::TerrainDefs->Count() : 0;
    if (size_t(terrains) > TerrainCache.size()) TerrainCache.resize(size_t(terrains), INT32_MIN);
    std::vector<const TAbiSubU*> abilities;
    for (int32_t i = 0; i < Count(); ++i) {
        const TAbiSubU* ability = GetSubUnit(i)->GetBestAbility(1, 1);
        if (ability && ability->Def) abilities.push_back(ability);
    }
    std::map<int32_t, const TAbiSubU*> best; // by ability family
    for (size_t t = 0; t < TerrainCache.size(); ++t) {
        int32_t& cached = TerrainCache[t];
        if (cached != INT32_MIN) continue;
        best.clear();
        for (const TAbiSubU* ability : abilities) {
            if (!ability->Def->IsInListParams(int32_t(t))) continue;
            const TAbiSubU*& slot = best[ability->Def->Family];
            if (!slot || ability->EffLevel > slot->EffLevel) slot = ability;
        }
        cached = SumMoveAbilities(best);
    }
    return TerrainCache[size_t(terrainType)];
}

void TUnit::CollectMoveAbilities(int32_t appliance, int32_t terrainType, std::map<int32_t, const TAbiSubU*>& best) {
    for (int32_t i = 0; i < Count(); ++i) {
        const TAbiSubU* ability = GetSubUnit(i)->GetMoveAbilityForTerrain(appliance, terrainType);
        if (!ability) continue;
        const TAbiSubU*& slot = best[ability->Def->Family];
        if (!slot || ability->EffLevel > slot->EffLevel) slot = ability;
    }
}

int32_t TUnit::SumMoveAbilities(const std::map<int32_t, const TAbiSubU*>& best) {
    int32_t sum = 0;
    for (const auto& [family, ability] : best) sum += ability->Def->Params[0] + (ability->EffLevel - 1) * 5;
    return sum;
}

bool TUnit::IsRaising() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (GetSubUnit(i)->Raising != 0) return true;
    return false;
}

int32_t TUnit::GetStackAbilityValueSum() {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const TAbiSubU* ability = GetSubUnit(i)->GetBestAbility(2, 2);
        if (ability && ability->Def) sum += ability->Def->Params[0];
    }
    return sum;
}

bool TUnit::CanEnterRegion(int32_t region, bool transport) {
    if (IsRegionBlocked(region) || Count() == 0) return false;
    TSubUnit* last = GetSubUnit(Count() - 1);
    last->SetUnitRef(this);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionDef* def = defs && defs->IsRegion(region) ? defs->Get(region) : nullptr;
    const int32_t cost = last->GetDayCost(region, def ? def->GetTerrainType() : -1, transport, -1);
    if (cost < Impossible) return true;
    if (last->GetKind() == 2 && HasDockableHarbor(GetFaction(), region)) return true;
    if (TGroup* group = GetParentGroup()) group->ImpossibleMoveReason = GetKind() == 2 && !IsLand(region) ? 3 : 4;
    return false;
}

bool TUnit::PathExists(int32_t from, int32_t to, bool noShortcut, TIntList* path) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(to)) {
        UProfiler::WriteLog({"TUnit.PathExists", UnitPrefix, UID, GetName(),
                             "Target region not found, check is really a region", to},
                            3);
        return false;
    }
    if (!defs->IsRegion(from)) {
        UProfiler::WriteLog({"TUnit.PathExists", UnitPrefix, UID, GetName(),
                             "Origin region not found, check is really a region", from},
                            3);
        return false;
    }
    if (from == to) return true;
    TFaction* faction = GetFaction();
    if (!faction) return false;
    TPathFinder* finder = faction->GetPathFinder();
    // The step costs of the search are shared with the units of the same
    // profile until the search ends, on every way out; a path costing under
    // way around the search takes up its own sharing again after it.
    struct TSearchScope {
        TUnit* Unit;
        TPathFinder* Finder;
        TStepCostShare::TSteps* Steps = Unit->SharedSteps;
        TPathShare Share = Unit->PathShare;
        ~TSearchScope() {
            Unit->SharedSteps = Steps;
            Unit->PathShare = Share;
            Finder->OnGetNodeCost = nullptr;
            Finder->CostTable = 0;
            Finder->KeptCosts = {};
        }
    } scope{this, finder};
    PathShare = TPathShare::None;
    InstallStepCosts(*finder);
    TIntList scratch;
    // Each region's entry answer is asked once for all the links into it.
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    const TSearchRegions regions(*this, cmns ? cmns->Count() : 0);
    return finder->Find(from, to, path ? *path : scratch, true, noShortcut);
}

int32_t TUnit::GetNodeCost(TPathNode* fromNode, TPathNode* toNode) {
    const int32_t n = toNode->UID;
    const THost* host = HostOf();
    const TAIEngine* ai = host ? host->AIEngine.get() : nullptr;
    if (ai && ai->Busy) {
        // The danger and landing tests of the planning join with its theatre
        // estimates; its passability tables apply now.
        TGroup* group = GetParentGroup();
        const auto blocked = [n](const std::vector<bool>& table) {
            return n >= 0 && size_t(n) < table.size() && !table[size_t(n)];
        };
        // The danger tests leave the searched region and the one the unit
        // stands in alone; they read the faction's AI values of the node.
        const bool dangerous = group && n != ai->PathTargetRgn && n != group->StartSubSpace;
        TFaction* faction = dangerous ? group->GetFaction() : nullptr;
        const TRegion* node = faction ? faction->GetRegions().Find(n) : nullptr;
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        const bool landNode = defs && defs->IsLandRegion(n);
        if (node && landNode && group->GetPower() < node->AIThreat - node->AIOwnPower) return Impossible;
        if (group && group->GetKind() == 0 && blocked(ai->LandPassable)) return Impossible;
        if (blocked(ai->AnyPassable)) return Impossible;
        if (node && !ai->IgnoreNavalDanger && Count() > 0 && (group->GetKind() == 2 || group->HasSpecOrder(21)) &&
            group->GetPower() < node->AIOppPower)
            return Impossible;
    }
    // A probe (the supply network's stack, a redeployment's test transport)
    // keeps to the regions its faction's passable table lets it enter.
    if (Count() > 0 && GetSubUnit(0)->ProbeMark)
        if (TFaction* faction = GetFaction(); faction && !faction->ProbeMayEnter(GetParentGroup(), n))
            return Impossible;
    return GetMoveCost(fromNode->UID, n, true);
}
