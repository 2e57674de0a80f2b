// What a unit answers by summing, averaging or picking the extreme of its
// elements' values: hits, condition, cohesion, power, detection, hide,
// evasion, weight, entrenchment work and personnel. Some answers are kept
// until the stack recomputes itself.
#include "forces/UUnit.h"

#include "core/UProfiler.h"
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

int32_t Round(double x) {
    return int32_t(std::nearbyint(x));
}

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
    return Round((hits + cohesion) / 2.0);
}

int32_t TUnit::GetCombatSignature(const TTerrainDef* battleTerrain, bool cap) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (!element->MayJoinAssault(battleTerrain)) continue;
        sum += Round(double(element->Hits) * element->GetCbtSignature() / 100.0);
    }
    if (cap) sum = std::min(sum, HitsCap);
    return std::max(1, sum);
}

// ---- Cohesion ------------------------------------------------------------------------------------

int32_t TUnit::GetAverageMaxCohesion() const {
    if (Count() == 0) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->MaxCohesion();
    return Round(double(sum) / Count());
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
    return Round(sum);
}

int32_t TUnit::GetPower() {
    return Cached(FPowerCache, [&] { return CalcPower(); });
}

int32_t TUnit::GetPowerIndex() const {
    return std::min(MaxPowerIndex, CalcPower() + 1);
}

int32_t TUnit::GetCompositionCombatValue() const {
    return Round(SumOverComposition([](const TModel& model) { return model.CalcCombatValue(); }));
}

int32_t TUnit::GetAverageExperienceLevel() {
    return Cached(FExperienceCache, [&] {
        if (Count() == 0) return 0;
        int64_t sum = 0;
        for (int32_t i = 0; i < Count(); ++i) sum += Get(i)->GetExperienceLevel();
        return Round(double(sum) / Count());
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
    // An element's evasion reads, of the element itself, its model (the
    // value, the domain's commander slot, the family's faction modifier and
    // which reconnaissance abilities apply to it), its faction and its
    // experience level; the rest is its unit's, its stack's, their holders'
    // abilities and module data, which working it out leaves as it finds
    // them (the levels it sets are worked out again the same). The next
    // element of the same model, faction, known experience level and unit
    // is given the evasion of the element before it where working that out
    // asked for no log entry: working it out again would make the same
    // reads and leave the same state, so most units (a few elements of each
    // of their models) work theirs out once per model.
    int32_t sum = 0;
    TSubUnit* alike = nullptr; // the last element worked out that left no trace
    int32_t alikeEvasion = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (alike && element->ExperienceLevelKnown() && element->GetModel() == alike->GetModel() &&
            element->GetFactionUID() == alike->GetFactionUID() && element->GetUnit() == alike->GetUnit() &&
            element->GetExperienceLevel() == alike->GetExperienceLevel()) {
            sum += alikeEvasion;
            continue;
        }
        const uint64_t logged = UProfiler::LogRequests();
        alikeEvasion = element->Evasion();
        sum += alikeEvasion;
        const bool quiet = UProfiler::LogRequests() == logged;
        alike = quiet && element->GetModel() && element->ExperienceLevelKnown() ? element : nullptr;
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
