// Step costs shared between units of the same profile: the profile lists
// every value of the unit, its stack and its faction that a step cost reads
// (the rest is the world's regions, terrains and settings, which stay as they
// are while the stacks move), and the faction keeps one table of answers per
// profile for the movement of the host's days, until a phase that may change
// what a step reads runs or a region's owner changes. A step whose cost read
// where stacks stand is not kept: arrivals change it; nor is one whose
// evaluation logged, so that every unit's evaluation logs as its own would.
#include "forces/UUnitStepCosts.h"

#include "ai/UAIEngine.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/UPathFinder.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>

namespace {

// The stack of a unit whose route search reads the shared table the finder
// was given: one with no kept answers of its own and no path costing under
// way; null for any other, which goes the way through its step cost.
TGroup* TableReader(TUnit& unit) {
    if (!unit.MoveCostCache.empty() || unit.PathShare != TUnit::TPathShare::None || !unit.SharedSteps)
        return nullptr;
    return unit.GetParentGroup();
}

// Where a reason kept in that table is left again for the unit's search:
// its stack's move-block reason while the unit reads that table, else
// nowhere.
int32_t* ReasonFieldOf(TUnit& unit, uint64_t table) {
    TGroup* parent = TableReader(unit);
    if (!parent || unit.SharedSteps->Serial() != table) return nullptr;
    return &parent->ImpossibleMoveReason;
}

constexpr int32_t WeightlessMark = -999;
using UGroup::OrderForcedMarch;
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;

void AddPointer(std::vector<int32_t>& profile, const void* pointer) {
    const auto value = uint64_t(reinterpret_cast<uintptr_t>(pointer));
    profile.push_back(int32_t(uint32_t(value)));
    profile.push_back(int32_t(uint32_t(value >> 32)));
}

// What a step cost reads of one element besides its model.
void AddElement(std::vector<int32_t>& profile, const TSubUnit* element, const TUnit* unit) {
    AddPointer(profile, element->GetModel());
    profile.push_back(element->GetUnit() == unit);
    profile.push_back(element->ProbeMark);
    profile.push_back(element->RiverMark);
    profile.push_back(element->RailMark);
    profile.push_back(element->IsLeader());
    profile.push_back(element->IsPureLeader());
}

int32_t TerrainOf(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) ? defs->Get(region)->GetTerrainType() : -1;
}

} // namespace

uint64_t TStepCostShare::TSteps::NewSerial() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void TStepCostShare::TSteps::Keep(int32_t key, const TStep& step) {
    if (Find(key)) return;
    ++FCount;
    if (key == EmptyKey) {
        FHasEmptyKey = true;
        FEmptyKeyStep = step;
        return;
    }
    // At most three quarters full, so that a miss ends soon.
    if (FCount * 4 > FSlots.size() * 3) Rehash(std::max<size_t>(64, FSlots.size() * 2));
    Place(key, step);
}

void TStepCostShare::TSteps::Reserve(size_t count) {
    size_t tableSize = 64;
    while (tableSize * 3 < count * 4) tableSize *= 2;
    if (tableSize > FSlots.size()) Rehash(tableSize);
}

std::vector<TStepCostShare::TSteps::TItem> TStepCostShare::TSteps::Items() const {
    std::vector<TItem> items;
    for (const TItem& slot : FSlots)
        if (slot.first != EmptyKey) items.push_back(slot);
    if (FHasEmptyKey) items.emplace_back(EmptyKey, FEmptyKeyStep);
    return items;
}

void TStepCostShare::TSteps::Place(int32_t key, const TStep& step) {
    const size_t mask = FSlots.size() - 1;
    size_t i = HomeOf(key);
    while (FSlots[i].first != EmptyKey) i = (i + 1) & mask;
    FSlots[i] = TItem{key, step};
}

void TStepCostShare::TSteps::Rehash(size_t tableSize) {
    std::vector<TItem> old(tableSize, TItem{EmptyKey, TStep{0, NoReason}});
    old.swap(FSlots);
    FShift = 32;
    for (size_t size = tableSize; size > 1; size /= 2) --FShift;
    for (const TItem& slot : old)
        if (slot.first != EmptyKey) Place(slot.first, slot.second);
}

size_t TStepCostShare::TProfileHash::operator()(const std::vector<int32_t>& profile) const {
    // FNV-1a over the values taken two at a time, as one 64-bit word each.
    uint64_t hash = 1469598103934665603ull;
    const size_t size = profile.size();
    const int32_t* values = profile.data();
    size_t i = 0;
    for (; i + 1 < size; i += 2) {
        const uint64_t pair = uint64_t(uint32_t(values[i])) | uint64_t(uint32_t(values[i + 1])) << 32;
        hash = (hash ^ pair) * 1099511628211ull;
    }
    if (i < size) hash = (hash ^ uint32_t(values[i])) * 1099511628211ull;
    return size_t(hash ^ (hash >> 32));
}

TStepCostShare::TSteps& TStepCostShare::StepsOf(const std::vector<int32_t>& profile, const TWhen& when) {
    if (!(when == FWhen)) {
        Clear();
        FWhen = when;
    }
    for (const TRecent& recent : FRecent)
        if (recent.Steps && recent.Profile == profile) return *recent.Steps;
    TSteps& steps = FProfiles.try_emplace(profile).first->second;
    TRecent& recent = FRecent[FRecentNext];
    FRecentNext = (FRecentNext + 1) % RecentCount;
    recent.Profile.assign(profile.begin(), profile.end());
    recent.Steps = &steps;
    return steps;
}

void TStepCostShare::Clear() {
    FProfiles.clear();
    for (TRecent& recent : FRecent) recent.Steps = nullptr;
}

bool TUnit::GetStepCostProfile(std::vector<int32_t>& profile, TPathStepShare* costing) {
    profile.clear();
    TGroup* group = GetParentGroup();
    if (Count() == 0 || !group) return false;
    // A path costing reads the mover once for all its steps.
    TSubUnit* mover = costing ? USubUnitValues::TPathUnit(*this, group).MoveSubUnit() : GetMoveSubUnit();
    const TModel* last = GetSubUnit(Count() - 1)->GetModel();
    // An element that answers for another unit, or has no model, is left to
    // its own evaluation.
    if (!mover || !mover->GetModel() || !last || (mover->GetUnit() && mover->GetUnit() != this)) return false;
    const TFaction* faction = GetFaction();
    const TFaction* groupFaction = group->GetFaction();
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t terrainCount = terrains ? terrains->Count() : 0;
    // Room for the whole profile at once: the unit's and its mover's fields
    // (some 20), two bonuses a terrain type and the stack's part (some 10).
    profile.reserve(32 + 2 * size_t(terrainCount));
    // The unit.
    profile.push_back(faction ? faction->UID : -1);
    profile.push_back(groupFaction ? groupFaction->UID : -1);
    profile.push_back(groupFaction ? groupFaction->AILevel : 0);
    profile.push_back(GetKind());
    profile.push_back(IsLoneLeader());
    profile.push_back(Supplied);
    profile.push_back(IsRaising());
    profile.push_back(GetSubUnit(0)->ProbeMark);
    profile.push_back(last->ModelKind);
    // The element that sets the pace.
    AddElement(profile, mover, this);
    profile.push_back(mover->IsOutsideHomeArea());
    // The first step evaluated fixes the turn's cohesion divisor; a step
    // answered from the table must leave it fixed too. A path costing's
    // steps may all be answered without an evaluation: there the profile is
    // only read of a divisor already fixed.
    if (costing && USettings::rulCohesion && mover->TurnMaxCohesion == 0 && !mover->IsPureLeader()) return false;
    // While the host resolves a turn a step cost takes the cohesion percent
    // of the turn's start over the fixed divisor, never over the current
    // maximum: the two turn values are what it reads. The profile reads them
    // as a step does, for what reading them may leave behind (a log line, a
    // legacy morale stock moved); a search fixes the divisor here. A path
    // costing without the cohesion rules reads no cohesion.
    if (!costing || USettings::rulCohesion) {
        mover->GetCohesionPercent(true);
        mover->MaxCohesion();
    }
    profile.push_back(mover->TurnStartCohesion);
    profile.push_back(mover->TurnMaxCohesion);
    // The bonuses by terrain type of the element and the unit.
    // Written in place, in room made once.
    const size_t bonuses = profile.size();
    profile.resize(bonuses + 2 * size_t(terrainCount));
    int32_t* slot = profile.data() + bonuses;
    // A kept bonus is read here as the call would give it. The kept bonuses
    // are looked at where they lie, looked up again only after a call,
    // which may have made room for more.
    std::span<const int32_t> elementKept = mover->TerrainBonusCache, unitKept = TerrainCache;
    const size_t count = size_t(terrainCount);
    size_t t = 0;
    // Most often every bonus is kept: both lists are copied side by side in
    // one pass with no branch, which stands when no copied bonus is unkept;
    // else the bonuses are read one by one from the first.
    if (elementKept.size() >= count && unitKept.size() >= count) {
        uint32_t unkept = 0;
        for (size_t i = 0; i < count; ++i) {
            const int32_t element = elementKept[i], unit = unitKept[i];
            slot[2 * i] = element;
            slot[2 * i + 1] = unit;
            unkept |= uint32_t(element == INT32_MIN) | uint32_t(unit == INT32_MIN);
        }
        if (unkept == 0) t = count;
    }
    slot += 2 * t;
    for (; t < count; ++t) {
        int32_t element = t < elementKept.size() ? elementKept[t] : INT32_MIN;
        if (element == INT32_MIN) {
            element = mover->GetTerrainMoveBonus(int32_t(t));
            elementKept = mover->TerrainBonusCache;
            unitKept = TerrainCache;
        }
        *slot++ = element;
        int32_t unit = t < unitKept.size() ? unitKept[t] : INT32_MIN;
        if (unit == INT32_MIN) {
            unit = GetTerrainAbilityBonus(int32_t(t));
            elementKept = mover->TerrainBonusCache;
            unitKept = TerrainCache;
        }
        *slot++ = unit;
    }
    // The stack, the same for each of its units.
    if (costing) {
        const std::vector<int32_t>& stack = costing->StackPart();
        profile.insert(profile.end(), stack.begin(), stack.end());
    } else {
        AddStackPart(profile, *group);
    }
    return true;
}

bool TUnit::AwaitsCohesionDivisor() {
    if (!USettings::rulCohesion || Count() == 0) return false;
    TGroup* group = GetParentGroup();
    if (!group) return false;
    // The mover as the path costing reads it, once for all the steps.
    USubUnitValues::TPathUnit reads(*this, group);
    const TSubUnit* mover = reads.MoveSubUnit();
    const TModel* model = mover ? mover->GetModel() : nullptr;
    return model && mover->TurnMaxCohesion == 0 && !mover->IsPureLeader();
}

void TUnit::AddStackPart(std::vector<int32_t>& profile, TGroup& group) {
    const int32_t kind = group.GetKind();
    profile.push_back(kind);
    const int32_t role = group.GetTransportRole();
    profile.push_back(role);
    // The stack's own region counts through its city (elements held up by
    // the terrain may still leave a city), for a fleet its terrain (an
    // overloaded fleet crawls on open sea), for a landing stack the region
    // itself, and its destination for a stack boarding its carrier.
    const TGameSim* world = UGameSim::GameSim;
    TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    profile.push_back(cmns && cmns->HasCityScape(group.StartSubSpace));
    if (kind == 2) profile.push_back(TerrainOf(group.StartSubSpace));
    if (role == 5) profile.push_back(group.StartSubSpace);
    if (role == 6) profile.push_back(group.EndSubSpace);
    profile.push_back(group.LinkGroupUID == -1);
    for (const int32_t order : {OrderForcedMarch, OrderRailMove, OrderRiverMove}) profile.push_back(group.HasSpecOrder(order));
    // The stack's elements that are never carried: their pace stands in for
    // cargo that cannot enter a region.
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->GetSubUnit(e);
            const TModel* model = element->GetModel();
            if (model && model->Weight == WeightlessMark) AddElement(profile, element, unit);
        }
    }
    profile.push_back(-1);
    // The bonuses by terrain type of the stack and its commander, and whether
    // a fleet carries its cargo on that terrain.
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t terrainCount = terrains ? terrains->Count() : 0;
    group.KeepGroupTerrainMoveBonuses(terrainCount);
    group.KeepLeaderTerrainMoveBonuses(terrainCount);
    const size_t perTerrain = kind == 2 ? 3 : 2;
    const size_t bonuses = profile.size();
    profile.resize(bonuses + perTerrain * size_t(terrainCount));
    int32_t* slot = profile.data() + bonuses;
    for (int32_t t = 0; t < terrainCount; ++t) {
        int32_t stackBonus = 0, leaderBonus = 0;
        if (!group.KeptTerrainMoveBonuses(t, stackBonus, leaderBonus)) {
            stackBonus = group.GetGroupTerrainMoveBonus(t);
            leaderBonus = group.GetLeaderTerrainMoveBonus(t);
        }
        *slot++ = stackBonus;
        *slot++ = leaderBonus;
        if (kind == 2) *slot++ = group.CanCarryFor(t);
    }
}

TStepCostShare::TSteps* TUnit::FindSharedSteps(TPathStepShare* costing) {
    const TGameSim* world = UGameSim::GameSim;
    const THost* host = world ? world->Host() : nullptr;
    TFaction* faction = GetFaction();
    if (!host || !host->Processing || !host->MovingGroups || !faction) return nullptr;
    std::vector<int32_t> profile;
    if (!GetStepCostProfile(profile, costing)) return nullptr;
    if (!faction->StepCostShare) faction->StepCostShare = std::make_shared<TStepCostShare>();
    const TRegionCmns* cmns = world->RegionCmns();
    const TStepCostShare::TWhen when{world->CurrentTurn, host->StepCostEpoch, cmns ? cmns->OwnerChanges : 0};
    return &faction->StepCostShare->StepsOf(profile, when);
}

void TUnit::InstallStepCosts(TPathFinder& finder) {
    SharedSteps = FindSharedSteps();
    TStepCostShare::TSteps* steps = SharedSteps;
    const TGameSim* world = UGameSim::GameSim;
    const THost* host = world ? world->Host() : nullptr;
    const TAIEngine* ai = host ? host->AIEngine.get() : nullptr;
    // An answer of the table stands for every unit of the profile, unless
    // the unit's own kept answers or the computer opponent's passability
    // tables come first.
    // A search over the whole map asks about every link: its table has room
    // for them from the start (a path costing's table grows as it needs).
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (steps && defs) steps->Reserve(size_t(defs->Count()) * 4);
    // A probe's steps also hang on its faction's passable table, which the
    // shared table does not hold: its answers never last.
    const bool probe = Count() > 0 && GetSubUnit(0)->ProbeMark;
    const bool lasting = steps && MoveCostCache.empty() && !(ai && ai->Busy) && !probe;
    finder.CostTable = lasting ? steps->Serial() : 0;
    finder.KeptCosts = {};
    if (!lasting) {
        finder.OnGetNodeCost = [this](TPathNode* a, TPathNode* b) { return GetNodeCost(a, b); };
        return;
    }
    // Answers that left a move-block reason are asked again in every
    // search, so that each leaves its reason as an evaluation would.
    finder.OnGetNodeCost = [this, steps, &finder](TPathNode* a, TPathNode* b) {
        const int32_t cost = GetNodeCost(a, b);
        const TStepCostShare::TStep* kept = steps->Find(MoveCostKeyValue(a->UID, b->UID));
        finder.LastingCost = kept && kept->Reason == TStepCostShare::NoReason && kept->Cost == cost;
        return cost;
    };
    // A step the table holds is answered as GetMoveCost answers it from the
    // table (leaving the move-block reason it holds), and lasting as above,
    // without the way through the step cost and GetMoveCost. A reason the
    // finder kept is left again as reading its step would leave it, while
    // the unit still reads that table.
    finder.KeptCosts = {[](void* context, int32_t fromUid, int32_t toUid, bool& lasting, int32_t& reason) {
                            TUnit& unit = *static_cast<TUnit*>(context);
                            TGroup* parent = TableReader(unit);
                            if (!parent) return TPathNode::NoStepCost;
                            const TStepCostShare::TStep* kept =
                                unit.SharedSteps->Find(MoveCostKeyValue(fromUid, toUid));
                            if (!kept) return TPathNode::NoStepCost;
                            lasting = kept->Reason == TStepCostShare::NoReason;
                            if (!lasting) parent->ImpossibleMoveReason = reason = kept->Reason;
                            return kept->Cost;
                        },
                        this,
                        [](void* context, uint64_t table, int32_t reason) {
                            int32_t* field = ReasonFieldOf(*static_cast<TUnit*>(context), table);
                            if (field) *field = reason;
                            return field != nullptr;
                        },
                        [](void* context, uint64_t table) {
                            return ReasonFieldOf(*static_cast<TUnit*>(context), table);
                        }};
}

TPathStepShare::TPathStepShare(TGroup& group) : FGroup(group) {
    const TGameSim* world = UGameSim::GameSim;
    const THost* host = world ? world->Host() : nullptr;
    if (!host || !host->Processing || !host->MovingGroups) return;
    // A costing inside another costing of the stack leaves the units to the
    // outer one.
    for (int32_t u = 0; u < group.Count(); ++u)
        if (group.GetUnit(u)->PathShare != TUnit::TPathShare::None) return;
    FActive = true;
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        if (!unit->SharedSteps) {
            unit->PathShare = TUnit::TPathShare::Wanted;
            unit->PathShareScope = this;
        }
    }
}

TPathStepShare::~TPathStepShare() {
    if (!FActive) return;
    for (int32_t u = 0; u < FGroup.Count(); ++u) {
        TUnit* unit = FGroup.GetUnit(u);
        unit->MoveCostCache.CloseAside();
        if (unit->PathShare == TUnit::TPathShare::None) continue;
        unit->PathShare = TUnit::TPathShare::None;
        unit->PathShareScope = nullptr;
        unit->SharedSteps = nullptr;
    }
}

const std::vector<int32_t>& TPathStepShare::StackPart() {
    if (!FStackPartRead) {
        // The fixed values, a few elements and three per terrain type at most.
        const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
        FStackPart.reserve(16 + 3 * size_t(terrains ? terrains->Count() : 0));
        TUnit::AddStackPart(FStackPart, FGroup);
        FStackPartRead = true;
    }
    return FStackPart;
}
