// What the element value files share: the rounded percentage, the
// experience term, the slot of a theater commander by domain and the guard
// every value runs in.
#pragma once

#include "core/UProfiler.h"
#include "core/URound.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

namespace USubUnitValues {

// The percentage of a value, rounded to the nearest integer, halves to
// even: round(value x percent / 100).
inline int32_t RoundPercent(int32_t value, int32_t percent) {
    return URound::NearestEven(double(value) * percent / 100.0);
}

// The experience term of a value: round(level x setting / 100).
inline int32_t ExpTerm(int32_t level, int32_t setting) {
    return URound::NearestEven(double(level) * setting / 100.0);
}

// The first slot for a land element, the second for a naval one, the third
// for an air element.
inline int32_t SlotByDomain(const TSubUnit& su, int32_t land, int32_t naval, int32_t air) {
    switch (su.GetDomain()) {
    case 0: return land;
    case 2: return naval;
    default: return air;
    }
}

// The cohesion in percent of a maximum: 0 for a maximum of 0 or less, else
// the truncated share clamped into 0..100.
inline int32_t CohesionPercentOf(int32_t cohesion, int32_t max) {
    if (max <= 0) return 0;
    return std::clamp(int32_t(int64_t(cohesion) * 100 / max), 0, 100);
}

// Runs the value's body; an exception is logged with the element's UID and
// name and gives the neutral value. The body runs inline: only an exception
// goes through the shared guard, which rethrows it to log the same line.
template <typename T, typename F>
T Guarded(const char* label, const TSubUnit& su, T neutral, F&& body) {
    try {
        return body();
    } catch (...) {
        UProfiler::GuardedCall(
            label, [] { throw; }, 2, [&] { return TLogValues{"SU Infos:", su.UID, su.Name}; });
        return neutral;
    }
}

// While it lives, the step costs of the stack's elements read once what does
// not change from step to step of one path: the factions, the mover and kind
// of each unit, whether an element is outside its home area, and its cohesion
// percent where reading that leaves no trace in the log; and what the units
// of one step read alike of the region entered and of the link taken.
// Costing a path changes none of what these read. The stack holds its open
// scope; an inner scope of the same stack hides the outer one until it ends.
// The stack keeps the reads of its last scope for the next one, which
// starts them afresh in the room they have; a scope inside another of the
// same stack has reads of its own.
class TPathCostScope {
public:
    explicit TPathCostScope(const TGroup& group);
    ~TPathCostScope();
    TPathCostScope(const TPathCostScope&) = delete;
    TPathCostScope& operator=(const TPathCostScope&) = delete;

    using TReads = TPathReads;
    // The reads of the scope open for the stack, or null.
    static TReads* Of(const TGroup* group);

private:
    const TGroup& FGroup;
    TPathCostScope* FOuter;
    std::unique_ptr<TReads, TPathReadsDeleter> FOwnReads; // only inside another scope of the stack
    TReads* FReads;
};

// What the units of a stack read of the region a step enters is the same for
// each of them, and they are asked one after the other: while a path of the
// stack is costed, these reads are kept for the region asked last, each made
// on first need. A read that may write to the log is kept only where it did
// not.
struct TRegionReads {
    static constexpr int8_t NotRead = -1;
    int32_t Region = -1;
    int8_t Blocked = NotRead; // the region's BlockState is not 0
    int8_t Land = NotRead;    // a land region
    int8_t Canal = NotRead;   // a structure of the region is a canal
    // TFaction::MayEnterRegion for the faction.
    const TFaction* EntryFaction = nullptr;
    int8_t MayEnter = NotRead;
    // The region's weather and terrain type, INT32_MIN not read.
    int32_t Weather = INT32_MIN;
    int32_t Terrain = INT32_MIN;
};
// What one path costing has read of a unit.
struct TPathUnitReads {
    const TUnit* Unit = nullptr;
    TSubUnit* Mover = nullptr;
    bool MoverRead = false;
    TFaction* Faction = nullptr;
    bool FactionRead = false;
    int32_t Kind = INT32_MIN; // not read
    int8_t LoneLeader = -1;   // -1 not read

    void Start(const TUnit& unit) { *this = TPathUnitReads{&unit}; }
};
// What a step reads of one unit of the stack (its parent group): its mover
// (TUnit::GetMoveSubUnit), faction, kind (TUnit::GetKind) and whether it is a
// lone leader, each read once per scope of its stack, else every time. The
// scope and the unit's kept reads are looked up once for all of them; a read
// already kept is answered inline.
class TPathUnit {
public:
    TPathUnit(TUnit& unit, const TGroup* group);
    TSubUnit* MoveSubUnit() { return FReads && FReads->MoverRead ? FReads->Mover : ReadMoveSubUnit(); }
    TFaction* Faction() { return FReads && FReads->FactionRead ? FReads->Faction : ReadFaction(); }
    int32_t Kind() { return FReads && FReads->Kind != INT32_MIN ? FReads->Kind : ReadKind(); }
    bool LoneLeader() { return FReads && FReads->LoneLeader >= 0 ? FReads->LoneLeader == 1 : ReadLoneLeader(); }
    // The kept reads of the region while a path of the stack is costed,
    // else null.
    TRegionReads* RegionReads(int32_t region);

private:
    TUnit& FUnit;
    TPathCostScope::TReads* FPath;  // the scope of the unit's stack, or null
    TPathUnitReads* FReads;         // the unit's kept reads in it

    TSubUnit* ReadMoveSubUnit();
    TFaction* ReadFaction();
    int32_t ReadKind();
    bool ReadLoneLeader();
};
// The crossing terrain of the link (TRegionDefs::GetCrossing), kept for the
// link asked last while a path of the stack is costed.
TTerrainDef* PathCrossing(const TGroup* group, int32_t from, int32_t to);

} // namespace USubUnitValues
