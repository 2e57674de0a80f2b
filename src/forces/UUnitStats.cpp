// What a unit answers by summing, averaging or picking the extreme of its
// elements' values: hits, condition, cohesion, power, detection, hide,
// evasion, weight, entrenchment work and personnel. Some answers are kept
// until the stack recomputes itself.
#include "forces/UUnit.h"

#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int32_t HitsCap = 256;
constexpr int32_t MaxPowerIndex = 30;
constexpr int32_t NoWeight = -999;
constexpr int32_t CargoExcludedMoveType = 12;

using URound::NearestEven;

// The cached value, computed on first need.
template <typename F>
int32_t Cached(int32_t& cache, F compute) {
    if (cache == -1) cache = compute();
    return cache;
}

} // namespace

// ---- Hits and condition ------------------------------------------------------------------------

int32_t TUnit::GetTotalHits(bool cap) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->Hits;
    return cap ? std::min(sum, HitsCap) : sum;
}

int32_t TUnit::GetTotalHitsExSupport(bool exSupport) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (!exSupport || !Get(i)->IsSupport()) sum += Get(i)->Hits;
    return sum;
}

void TUnit::SetHits(int32_t v) {
    for (int32_t i = 0; i < Count(); ++i) Get(i)->SetHits(std::min(v, Get(i)->MaxHits()));
}

int32_t TUnit::GetConditionPercent(bool lowest) const {
    const int32_t hits = GetHitsPercent(false);
    if (!USettings::rulCohesion) return hits;
    const int32_t cohesion = GetCohesionPercent();
    if (lowest) return std::min(hits, cohesion);
    return NearestEven((hits + cohesion) / 2.0);
}

int32_t TUnit::GetCombatSignature(const TTerrainDef* battleTerrain, bool cap) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (!element->MayJoinAssault(battleTerrain)) continue;
        sum += NearestEven(double(element->Hits) * element->GetCbtSignature() / 100.0);
    }
    if (cap) sum = std::min(sum, HitsCap);
    return std::max(1, sum);
}

// ---- Cohesion ------------------------------------------------------------------------------------

int32_t TUnit::GetAverageMaxCohesion() const {
    if (Count() == 0) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->MaxCohesion();
    return NearestEven(double(sum) / Count());
}

int32_t TUnit::GetTotalCohesion() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetCohesion();
    return sum;
}

void TUnit::SetCohesion(int32_t v) {
    for (int32_t i = 0; i < Count(); ++i) Get(i)->SetCohesion(std::min(v, Get(i)->MaxCohesion()));
}

double TUnit::GetAverageCohesionRecovery() const {
    if (Count() == 0) return 0;
    const bool led = HasLeader();
    if (led && Count() < 2) return 0;
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetCohesionRegain();
    return sum / (led ? Count() - 1 : Count());
}

// ---- Power and values ----------------------------------------------------------------------------

int32_t TUnit::CalcPower() const {
    double sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetCombatValue();
    // A led unit fights with its leader's bonus.
    if (HasLeader()) sum = sum * GetLeaderBonusPercent() / 100.0;
    return NearestEven(sum);
}

int32_t TUnit::GetPower() {
    return Cached(FPowerCache, [&] { return CalcPower(); });
}

int32_t TUnit::GetPowerIndex() const {
    return std::min(MaxPowerIndex, CalcPower() + 1);
}

int32_t TUnit::GetCompositionCombatValue() const {
    return NearestEven(SumOverComposition([](const TModel& model) { return model.CalcCombatValue(); }));
}

int32_t TUnit::GetAverageExperienceLevel() {
    return Cached(FExperienceCache, [&] {
        if (Count() == 0) return 0;
        int64_t sum = 0;
        for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetExperienceLevel();
        return NearestEven(double(sum) / Count());
    });
}

int32_t TUnit::GetTypeElementCount() {
    return Cached(FTypeElementCache, [&] {
        const TUnitDef* def = GetUnitDef();
        return def ? def->GetElementCount() : 0;
    });
}

int32_t TUnit::GetCachedHitsPercent() {
    return Cached(FHitsPercentCache, [&] { return GetHitsPercent(false); });
}

int32_t TUnit::GetCachedAverageCohesion() {
    return Cached(FCohesionCache, [&] { return GetAverageCohesion(); });
}

int32_t TUnit::GetCachedAverageMaxCohesion() {
    return Cached(FMaxCohesionCache, [&] { return GetAverageMaxCohesion(); });
}

int32_t TUnit::GetCachedSupplyPercent() {
    return Cached(FSupplyPercentCache, [&] { return GetSupplyPercent(0); });
}

void TUnit::ResetCaches() {
    FHitsPercentCache = FPowerCache = FCohesionCache = FMaxCohesionCache = -1;
    FSupplyPercentCache = FExperienceCache = FTypeElementCache = -1;
}

void TUnit::RefreshPowerText() {
    // The power asks each element for its combat worth and writes nothing in
    // between: the worths are kept for the call (TCombatValueScope), so that
    // alike elements of the unit share theirs.
    const TCombatValueScope worths;
    PowerText = "#CbtPower#" + std::to_string(CalcPower()) + "#CbtPower#";
}

// ---- Detection, concealment and weight -----------------------------------------------------------

int32_t TUnit::GetDetectLand() const {
    int32_t best = 0;
    for (int32_t i = 0; i < Count(); ++i) best = std::max(best, Get(i)->DetectLand());
    return best;
}

int32_t TUnit::GetDetectSea() const {
    int32_t best = 0;
    for (int32_t i = 0; i < Count(); ++i) best = std::max(best, Get(i)->DetectSea());
    return best;
}

int32_t TUnit::GetHideValue() const {
    const TGroup* group = GetParentGroup();
    if (group && group->InCity != 0 && (!HasLeader() || Count() >= 2)) return 1;
    if (HideOverride != 0) return HideOverride;
    if (Count() == 0) return 0;
    int32_t lowest = INT32_MAX;
    for (int32_t i = 0; i < Count(); ++i) lowest = std::min(lowest, Get(i)->HideValue());
    return lowest;
}

int32_t TUnit::GetAverageEvasion() const {
    if (Count() == 0) return 0;
    // The elements of a unit are mostly alike: an element that reads as the
    // last one worked out (TSubUnit::ReadsAsAlike) is given its evasion.
    // That one was worked out with nothing logged, just before, and nothing
    // has changed since; what its working out set on the way (commander,
    // experience and ability levels) reads as it was set, so working it out
    // again would give the same evasion, set the same and log nothing either.
    const TSubUnit* last = nullptr;
    int32_t lastEvasion = 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (last && element->ReadsAsAlike(*last)) {
            sum += lastEvasion;
            continue;
        }
        const uint64_t entries = UProfiler::EntriesMade();
        lastEvasion = element->Evasion();
        last = UProfiler::EntriesMade() == entries ? element : nullptr;
        sum += lastEvasion;
    }
    return sum / Count();
}

int32_t TUnit::SumWeights(bool cargo) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        const TModel* model = element->GetModel();
        if (cargo && model && model->MoveType == CargoExcludedMoveType) continue;
        const int32_t weight = element->GetWeight();
        if (weight == NoWeight) return NoWeight;
        sum += weight;
    }
    return sum;
}

int32_t TUnit::GetWeight() const {
    return SumWeights(false);
}

int32_t TUnit::GetCargoWeight() const {
    return SumWeights(true);
}

int32_t TUnit::GetEntrenchWork() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetEntrenchWork();
    return sum;
}

// ---- Personnel and material ----------------------------------------------------------------------

int32_t TUnit::SumCounts(int32_t (TSubUnit::*count)()) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += (Get(i)->*count)();
    return sum;
}

int32_t TUnit::CountMen() const {
    return SumCounts(&TSubUnit::CountMen);
}
int32_t TUnit::CountGuns() const {
    return SumCounts(&TSubUnit::CountGuns);
}
int32_t TUnit::CountHorses() const {
    return SumCounts(&TSubUnit::CountHorses);
}
int32_t TUnit::CountPlanes() const {
    return SumCounts(&TSubUnit::CountPlanes);
}
int32_t TUnit::CountArmoured() const {
    return SumCounts(&TSubUnit::CountArmoured);
}
int32_t TUnit::CountVehicles() const {
    return SumCounts(&TSubUnit::CountVehicles);
}
int32_t TUnit::CountShips() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->CountShips();
    return sum;
}
