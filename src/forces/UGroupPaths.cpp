// A stack's movement type, its planned path and the day costs of its steps.
// The stack never searches the region graph itself: one representative unit
// per movement type asks the faction's path finder, and a step costs what
// its slowest unit pays. The units keep the days spent toward the next
// region; the stack holds them back to the progress of its slowest unit.
#include "forces/UGroup.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "forces/UUnitStepCosts.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <set>

namespace {

constexpr int32_t Impossible = 3000;
constexpr const char* GroupPrefix = "Group (UID, Name):";
using UGroup::OrderRiverMove;
constexpr int32_t NoWaterClass = 4;

// Rounds upward while alive and puts the previous mode back on every way out.
class TUpwardRounding {
public:
    TUpwardRounding() : FSaved(std::fegetround()) { std::fesetround(FE_UPWARD); }
    ~TUpwardRounding() { std::fesetround(FSaved); }
    TUpwardRounding(const TUpwardRounding&) = delete;
    TUpwardRounding& operator=(const TUpwardRounding&) = delete;

private:
    int FSaved;
};

bool IsRegionDef(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region);
}

// What the cost of a step reads first of the regions and of each unit's kept
// step costs lies far apart in memory, cold when a stack's path comes to be
// costed: asked for a step ahead, it is on its way while the step before is
// costed. Only the memory is asked; nothing is read for an answer. The
// region commons and definitions are looked up once per path: no step cost
// replaces them.
class TStepPrefetch {
public:
    TStepPrefetch() {
        const TGameSim* world = UGameSim::GameSim;
        FCommons = world ? world->RegionCmns() : nullptr;
        FDefs = URegionDefs::RegionDefs;
    }

    // The step under its key (TUnit::MoveCostKeyValue).
    void Step(const TGroup& group, int32_t from, int32_t to, int32_t key) const {
        for (int32_t u = 0; u < group.Count(); ++u)
            group.GetUnit(u)->MoveCostCache.Prefetch(key);
        if (FCommons)
            if (const TRegionCmn* common = FCommons->Get(to)) common->PrefetchStepReads();
        if (!FDefs) return;
        if (FDefs->IsRegion(to)) FDefs->Get(to)->PrefetchTerrainType();
        if (FDefs->IsRegion(from)) FDefs->Get(from)->Links.Prefetch();
    }

    // The same for the step from the region to the one on the line of the
    // list; a line that is no number is left to the step that reads it. True
    // with the region read off the line and the step's key.
    bool NextStep(const TGroup& group, int32_t from, const TIntList& list, int32_t line, int32_t& to,
                  int32_t& key) const {
        try {
            to = list.GetValue(line);
        } catch (const std::exception&) {
            return false;
        }
        key = TUnit::MoveCostKeyValue(from, to);
        Step(group, from, to, key);
        return true;
    }

private:
    const TRegionCmns* FCommons = nullptr;
    const TRegionDefs* FDefs = nullptr;
};

// The days the slowest unit with elements pays for the step of the key given
// (TUnit::MoveCostKeyValue): the units are asked in their order until one
// finds the step impossible; each unit's kept cost is read in this loop.
inline int32_t SlowestUnitStepCost(TGroup& group, int32_t from, int32_t to, int32_t key) {
    int32_t result = 0;
    for (int32_t u = 0; u < group.Count() && result < Impossible; ++u) {
        TUnit* unit = group.GetUnit(u);
        if (unit->Count() > 0) result = std::max(result, unit->GetMoveCost(from, to, true, key));
    }
    return result;
}

inline int32_t SlowestUnitStepCost(TGroup& group, int32_t from, int32_t to) {
    return SlowestUnitStepCost(group, from, to, TUnit::MoveCostKeyValue(from, to));
}

} // namespace

// ---- Movement type ---------------------------------------------------------------------------

int32_t TGroup::GetMoveType() {
    if (GetKind() == 2) {
        if (USettings::FullDebug)
            UProfiler::WriteLog({"TGroup.GetMoveType", UID, GetName(), "the function should only be called for land groups."},
                                2);
        return 0;
    }
    int32_t best = 0, bestRank = 0;
    for (const bool leaders : {false, true}) {
        if (leaders && best != 0) break;
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            if (unit->Count() == 0 || unit->IsLoneLeader() != leaders) continue;
            const int32_t type = unit->GetMoveType();
            const int32_t rank = GetMoveTypeRank(type);
            if (rank > bestRank) {
                bestRank = rank;
                best = type;
            }
        }
    }
    return best;
}

int32_t TGroup::GetWaterClass(int32_t moveType) {
    switch (moveType) {
    case 8: return 0;
    case 10: return 1;
    case 7: return 2;
    default: return 3;
    }
}

// ---- Path planning ---------------------------------------------------------------------------

bool TGroup::PathExists(int32_t target, bool replace, bool force, bool noShortcut) {
    bool result = true;
    int32_t step = 0;
    UProfiler::GuardedCall(
        "TGroup.PathExists",
        [&] {
            if (Count() == 0) return;
            if (!force && target == StartSubSpace) {
                CancelMovement(true);
                return;
            }
            step = 10;
            TUnit* first = GetUnit(0);
            if (first->IsRegionBlocked(StartSubSpace) || first->IsRegionBlocked(target)) {
                CancelMovement(true);
                return;
            }
            step = 20;
            const int32_t start = !replace && FPath.Count() > 0 ? FPath.GetValue(FPath.Count() - 1) : StartSubSpace;
            const bool naval = GetKind() == 2;
            if (!naval && CachedMoveType == -1) CachedMoveType = GetMoveType();
            step = 30;
            std::set<int32_t> types;
            if (naval) {
                for (int32_t u = 0; u < Count(); ++u)
                    if (GetUnit(u)->GetKind() == 2 && GetUnit(u)->Count() > 0) types.insert(GetUnit(u)->GetMoveType());
            } else {
                types.insert(CachedMoveType);
            }
            step = 40;
            std::vector<TUnit*> representatives;
            for (const int32_t type : types) {
                TUnit* chosen = nullptr;
                int32_t lowest = 0;
                for (int32_t u = 0; u < Count(); ++u) {
                    TUnit* unit = GetUnit(u);
                    if (unit->Count() == 0 || unit->IsLoneLeader() || (naval && unit->GetKind() == 0)) continue;
                    if (unit->GetMoveType() != type) continue;
                    const int32_t ratio = unit->GetMinMoveRatio();
                    if (!chosen || ratio < lowest) {
                        chosen = unit;
                        lowest = ratio;
                    }
                }
                if (chosen) representatives.push_back(chosen);
            }
            if (representatives.empty()) representatives.push_back(first);
            step = 50;
            // A search costs steps of this stack only and changes nothing its
            // steps read: what does not depend on the step is read once.
            const USubUnitValues::TPathCostScope scope(*this);
            // One representative whose route becomes the whole path: its
            // search writes the path itself, nothing is copied.
            if (representatives.size() == 1 && (replace || FPath.Count() == 0)) {
                step = 60;
                FPath.Clear();
                if (!representatives[0]->PathExists(start, target, noShortcut, &FPath)) {
                    result = false;
                    FPath.Clear();
                    return;
                }
                step = 100;
                return;
            }
            int32_t waterClass = NoWaterClass;
            TIntList candidate, best;
            for (TUnit* unit : representatives) {
                step = 60;
                candidate.Clear();
                if (!unit->PathExists(start, target, noShortcut, &candidate)) {
                    result = false;
                    if (replace) FPath.Clear();
                    return;
                }
                step = 70;
                if (unit->GetKind() == 2) {
                    const int32_t unitClass = GetWaterClass(unit->GetMoveType());
                    if (waterClass >= unitClass) {
                        best.CopyFrom(candidate);
                        waterClass = std::min(waterClass, unitClass);
                    }
                } else if (waterClass == NoWaterClass) {
                    best.CopyFrom(candidate);
                }
            }
            step = 90;
            if (!replace && FPath.Count() > 0) {
                if (FPath.Count() == 1)
                    UProfiler::WriteLog({"TGroup.PathExists", "Erroneous logic, path with only one region listed"}, 3);
                for (int32_t i = 1; i < best.Count(); ++i) FPath.AddValue(best.GetValue(i));
            } else {
                FPath.CopyFrom(best);
            }
            step = 100;
        },
        3, [&]() -> TLogValues { return {UID, GetName(), "LogStep:", step}; });
    return result;
}

// ---- Step and path costs ---------------------------------------------------------------------

int32_t TGroup::GetMoveCost(int32_t from, int32_t to, bool withCrossing) {
    ImpossibleMoveReason = -1;
    if (!IsRegionDef(to)) {
        UProfiler::WriteLog({"TGroup.GetMoveCost", GroupPrefix, UID, GetName(),
                             "Target region not found, check is really a region", to},
                            3);
        return Impossible;
    }
    const bool naval = GetKind() == 2;
    int32_t result = 0;
    for (int32_t u = 0; u < Count() && result < Impossible; ++u) {
        TUnit* unit = GetUnit(u);
        if (unit->Count() == 0 || (naval && unit->GetKind() == 0)) continue;
        result = std::max(result, unit->GetMoveCost(from, to, withCrossing));
    }
    return result;
}

int32_t TGroup::GetMoveCost(int32_t gameSpace, int32_t from, int32_t to) {
    ImpossibleMoveReason = -1;
    if (gameSpace != UGameSim::MAINMAP) {
        UProfiler::WriteLog({"TGroup.GetMoveCost", GroupPrefix, UID, GetName(),
                             "Can only handle main map as of now, GameSpace UID:", gameSpace},
                            3);
        return Impossible;
    }
    if (!IsRegionDef(from)) {
        UProfiler::WriteLog({"TGroup.GetMoveCost", GroupPrefix, UID, GetName(),
                             "Source region not found, check is really a region", from},
                            3);
        return Impossible;
    }
    if (!IsRegionDef(to)) {
        UProfiler::WriteLog({"TGroup.GetMoveCost", GroupPrefix, UID, GetName(),
                             "Target region not found, check is really a region", to},
                            3);
        return Impossible;
    }
    return SlowestUnitStepCost(*this, from, to);
}

int32_t TGroup::GetPathCost(bool wholePath, int32_t steps, TIntList* path) {
    // Costing the path changes nothing its steps read: what does not depend
    // on the step is read once.
    const USubUnitValues::TPathCostScope scope(*this);
    // While the host resolves a turn, units of one profile pay each step once
    // a day between them, as in route searches.
    const TPathStepShare share(*this);
    TIntList& list = path ? *path : FPath;
    if (wholePath) steps = list.Count() - 1;
    int32_t sum = 0;
    // Each line is read once: a step leaves from the region the step before
    // entered. The line of the next step is also looked at a step ahead,
    // only to ask the memory for what that step will read.
    int32_t left = 0;
    // The region on the next step's line, taken as the look ahead read it
    // (no step changes the list); a line it could not read is read again.
    int32_t next = 0;
    bool nextRead = false;
    // A step between two regions of the main map is costed here as
    // GetMoveCost costs it, past checks that pass: the game space stays as
    // it is while the path is costed, and a step leaves the region the step
    // before entered, found to be a region then.
    const bool mainMap = StartGameSpace == UGameSim::MAINMAP;
    bool leftIsRegion = false;
    const TStepPrefetch prefetch;
    // The key of the step to the region on the next step's line, made by the
    // look ahead.
    int32_t nextKey = 0;
    for (int32_t i = 1; i <= steps && i < list.Count(); ++i) {
        if (i == 1) {
            left = list.GetValue(0);
            if (left != StartSubSpace) {
                UProfiler::WriteLog(
                    {"TGroup.GetPathCost",
                     "The start region is not listed as the first region in the path, for group (UID/Name)", UID,
                     GetName()},
                    3);
                return sum;
            }
        }
        const int32_t region = nextRead ? next : list.GetValue(i);
        const int32_t key = nextRead ? nextKey : TUnit::MoveCostKeyValue(left, region);
        if (i == 1) prefetch.Step(*this, left, region, key);
        nextRead =
            i < steps && i + 1 < list.Count() && prefetch.NextStep(*this, region, list, i + 1, next, nextKey);
        // A stack linked to no other neither lands nor boards: both regions
        // are -1 for it, without a log line.
        const bool linked = LinkGroupUID != -1;
        const bool costedHere = mainMap && (leftIsRegion || IsRegionDef(left)) && IsRegionDef(region);
        if (region == (linked ? GetRgnToBeUnloaded(false) : -1))
            sum += GetLandingMoveDays();
        else if (region == (linked ? GetRgnToBeLoaded(false) : -1))
            sum += GetTransportMoveDays();
        else if (costedHere) {
            ImpossibleMoveReason = -1;
            sum += SlowestUnitStepCost(*this, left, region, key);
        } else
            sum += GetMoveCost(StartGameSpace, left, region);
        leftIsRegion = costedHere;
        left = region;
        if (i == 1) {
            bool allToward = true;
            for (int32_t u = 0; u < Count() && allToward; ++u) allToward = GetUnit(u)->MoveTarget == region;
            if (allToward) sum -= GetDaysSpent();
            sum = std::max(sum, 1);
        }
    }
    return sum;
}

// ---- Days spent --------------------------------------------------------------------------------

void TGroup::GetMaxDaysSpent(int32_t target, int32_t advance) {
    // The step costs are taken in the default rounding mode, like every cost.
    std::vector<int32_t> costs(static_cast<size_t>(Count()));
    for (int32_t u = 0; u < Count(); ++u) costs[size_t(u)] = GetUnit(u)->GetMoveCost(StartSubSpace, target, true);
    const TUpwardRounding upward;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        if (unit->MoveTarget == target) {
            unit->DaysSpent = std::min(unit->DaysSpent + advance, costs[size_t(u)]);
        } else if (unit->PrevTarget == target) {
            // Turning back: the progress made toward it before is resumed.
            unit->DaysSpent = unit->PrevDaysSpent;
            unit->MoveTarget = target;
        } else {
            if (unit->DaysSpent > 0) {
                unit->PrevDaysSpent = unit->DaysSpent;
                unit->PrevTarget = unit->MoveTarget;
            }
            unit->DaysSpent = advance;
            unit->MoveTarget = target;
        }
    }
    double share = 100.0;
    for (int32_t u = 0; u < Count(); ++u) {
        const int32_t cost = costs[size_t(u)];
        if (cost == 0) {
            UProfiler::WriteLog({"TGroup.GetMaxDaysSpent", GroupPrefix, UID, GetName(), "has a unit with a 0 move cost",
                                 GetUnit(u)->GetName()},
                                2);
            break;
        }
        share = std::min(share, double(GetUnit(u)->DaysSpent) / double(cost));
    }
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        const double held = std::ceil(double(costs[size_t(u)]) * share);
        if (held < double(unit->DaysSpent)) unit->DaysSpent = int32_t(held);
    }
}

int32_t TGroup::GetDaysSpent() const {
    int32_t days = 0;
    for (int32_t u = 0; u < Count(); ++u) days = std::max(days, GetUnit(u)->DaysSpent);
    return days;
}

double TGroup::GetMoveProgress() {
    if (!HasMoveOrder()) return 0.0;
    int32_t next = EndSubSpace;
    if (FPath.Count() > 1 && FPath.GetValue(0) == StartSubSpace) next = FPath.GetValue(1);
    const int32_t cost = std::max(1, GetMoveCost(StartSubSpace, next, true));
    return double(GetDaysSpent()) / double(cost);
}

void TGroup::AddDaysSpent(int32_t region, int32_t days) {
    if (!HasMoveOrder()) return;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        if (unit->MoveTarget == region) {
            unit->DaysSpent += days;
        } else {
            unit->MoveTarget = region;
            unit->DaysSpent = days;
        }
    }
}

void TGroup::ResetMoveProgress() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        unit->DaysSpent = 0;
        unit->MoveTarget = -1;
        unit->PrevDaysSpent = 0;
        unit->PrevTarget = -1;
    }
}

void TGroup::SaveMoveProgress() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        unit->SavedDaysSpent = unit->DaysSpent;
        unit->SavedMoveTarget = unit->MoveTarget;
    }
}

void TGroup::RestoreMoveProgress() {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        unit->DaysSpent = unit->SavedDaysSpent;
        unit->MoveTarget = unit->SavedMoveTarget;
    }
}

// ---- Boarding and landing regions -------------------------------------------------------------

int32_t TGroup::GetRgnToBeLoaded(bool logIt) {
    if (GetTransportRole() != 6) {
        if (logIt)
            UProfiler::WriteLog({"TGroup.GetRgnToBeLoaded",
                                 "Should only be called for a group being loaded, or planned to be loaded"},
                                2);
        return -1;
    }
    const TGroup* carrier = GetLinkedGroup();
    return carrier ? carrier->StartSubSpace : -1;
}

int32_t TGroup::GetRgnToBeUnloaded(bool logIt) {
    if (GetTransportRole() != 5) {
        if (logIt)
            UProfiler::WriteLog({"TGroup.GetRgnToBeUnloaded", UID, GetName(), "Should only be called for a group being unloaded"},
                                2);
        return -1;
    }
    if (FPath.Count() <= 1) {
        UProfiler::WriteLog(
            {"TGroup.GetRgnToBeUnloaded", UID, GetName(), "The path is not complete, # of entries:", FPath.Count()}, 0);
        return -1;
    }
    if (FPath.GetValue(0) != StartSubSpace)
        UProfiler::WriteLog({"TGroup.GetRgnToBeUnloaded", UID, GetName(),
                             "The path is not complete, first entry is not the origin region", FPath.GetValue(0)},
                            2);
    return FPath.GetValue(1);
}

bool TGroup::IsEmbarkingEnRoute() {
    return IsEmbarking() && GetNextSubSpaceUID() != EndSubSpace;
}

// ---- Refusals, ratios and fleets ----------------------------------------------------------------

std::string TGroup::GetImpossibleMoveText() const {
    static const char* const Keys[] = {"strImpBlockState", "strImpAreaBound",  "strImpStraitBlock",
                                       "strImpWrongWater", "strImpWrongLand", "strImpSurrounded"};
    if (ImpossibleMoveReason >= 0 && ImpossibleMoveReason <= 5) return ULocalize::Localize(Keys[ImpossibleMoveReason]);
    return ULocalize::Localize("strImpossibleCost");
}

int32_t TGroup::GetLowestMoveRatio() const {
    int32_t lowest = 100;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        if (unit->IsRaising()) return 0;
        lowest = std::min(lowest, unit->GetMinMoveRatio());
    }
    return lowest;
}

namespace {

// A naval unit without a leader whose movement type is one of the two.
bool HasShipOfType(TGroup& group, int32_t a, int32_t b) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit* unit = group.GetUnit(u);
        if (unit->GetKind() != 2 || unit->HasLeader()) continue;
        const int32_t type = unit->GetMoveType();
        if (type == a || type == b) return true;
    }
    return false;
}

} // namespace

bool TGroup::HasOnlyDeepWaterShips() { return !HasShipOfType(*this, 8, 10); }
bool TGroup::HasOceanShip() { return HasShipOfType(*this, 7, 7); }
bool TGroup::HasShallowShip() { return HasShipOfType(*this, 8, 8); }

// ---- The next region, stopping and shortening the route -----------------------------------------

int32_t TGroup::GetNextSubSpaceUID() {
    const bool guard = FPosGuard;
    FPosGuard = true;
    int32_t answer = StartSubSpace;
    if (!HasMoveOrder() || EndSubSpace == -1) {
        SetEndSubSpace(StartSubSpace);
        FPath.Clear();
        UProfiler::WriteLog({"TGroup.GetNextSubSpaceUID", "Call while the group is not moving"}, 2);
        FPosGuard = guard;
        return EndSubSpace;
    }
    auto nextOnPath = [this](int32_t& next) {
        if (FPath.Count() == 0 || FPath.GetValue(FPath.Count() - 1) != EndSubSpace || FPath.GetValue(0) != StartSubSpace)
            return false;
        next = FPath.Count() > 1 ? FPath.GetValue(1) : -1;
        return true;
    };
    int32_t next = -1;
    if (nextOnPath(next)) {
        if (next == -1) {
            UProfiler::WriteLog({"TGroup.GetNextSubSpaceUID", "Erroneous logic, current position not found in the path"}, 2);
            FPath.Clear();
        } else {
            answer = next;
        }
    } else if (!PathExists(EndSubSpace, true, false, true)) {
        SetEndSubSpace(FPath.Count() == 0 ? StartSubSpace : FPath.GetValue(FPath.Count() - 1));
        answer = EndSubSpace;
    } else {
        // The new route's first step; the destination itself when planning
        // stopped the stack.
        answer = nextOnPath(next) && next != -1 ? next : EndSubSpace;
    }
    FPosGuard = guard;
    return answer;
}

bool TGroup::CancelMovement(bool unlink) {
    if (unlink && LinkGroupUID != -1 && ClearBothLinking(true)) return true;
    const bool guard = FPosGuard;
    FPosGuard = true;
    EndGameSpace = StartGameSpace;
    SetEndSubSpace(StartSubSpace);
    DestPosX = PosX;
    DestPosY = PosY;
    FPosGuard = guard;
    FPath.Clear();
    ClearInterceptTarget();
    return false;
}

bool TGroup::RemoveLastWaypoint() {
    if (FPath.Count() < 2) return false;
    const int32_t role = GetTransportRole();
    if (role == 6) ClearBothLinking(false);
    if (role == 5 && FPath.Count() == 2) {
        SetSpecOrder(OrderRiverMove, false, false);
        ClearBothLinking(false);
    } else if (FPath.Count() == 2) {
        CancelMovement(role != 4);
    } else {
        const bool guard = FPosGuard;
        FPosGuard = true;
        FPath.Delete(FPath.Count() - 1);
        const int32_t last = FPath.GetValue(FPath.Count() - 1);
        SetEndSubSpace(last);
        int32_t x = DestPosX, y = DestPosY;
        if (UGameSim::GameSim) UGameSim::GameSim->GetCoo(GetFaction(), last, GetKind() == 2 ? 2 : 0, x, y);
        DestPosX = x;
        DestPosY = y;
        FPosGuard = guard;
    }
    if (!HasMoveOrder()) {
        const TRegion* region = pStartRegion();
        if (PrevInCity && region && region->GetCityScape()) SetInCity(1);
        if (PrevEntrenchLevel > 0) SetEntrenchLevel(PrevEntrenchLevel);
    }
    ClearInterceptTarget();
    CalcPathDays();
    return true;
}

void TGroup::CalcPathDays() {
    if (HasMoveOrder() && FPath.Count() > 1 && FPath.GetValue(0) == StartSubSpace)
        GetMaxDaysSpent(FPath.GetValue(1), 0);
    PathDays.Clear();
    for (int32_t i = 0; i < FPath.Count(); ++i) PathDays.AddValue(GetPathCost(false, i, nullptr));
}
