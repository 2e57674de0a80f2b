// A faction's objective regions: their values, the objectives another
// faction holds, the best objective cities and the theaters where the
// faction holds cities worth victory points.
#include "factions/UFaction.h"

#include "database/UArea.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

namespace UFactionObjectives {

// The least loyalty of an objective city.
constexpr int32_t ObjectiveCityLoyalty = 50;

} // namespace UFactionObjectives

// A capital value multiplies the objective value: 5 and 3 give 15. If the capital value is 0 the 5
// stands, and a capital without an objective value gives 0.
int32_t TFaction::GetObjectiveValue(int32_t regionUID) const {
    const int32_t value = Objectives.GetValue(regionUID);
    const int32_t capital = Capitals.GetValue(regionUID);
    if (value != 0 && capital != 0) return value * capital;
    return value;
}

int32_t TFaction::GetObjectiveRgn(int32_t index) const {
    if (index < 0 || index >= Objectives.GetCount()) return -1;
    return Objectives.Keys.GetValue(index);
}

// Takes the same index as GetObjectiveRgn and returns the stored value without the capital factor.
// An index out of range gives -1.
int32_t TFaction::GetObjectiveRgnValue(int32_t index) const {
    if (index < 0 || index >= Objectives.GetCount()) return -1;
    return Objectives.Values.GetValue(index);
}

void TFaction::SetObjective(int32_t regionUID, int32_t value) {
    Objectives.UpdateValue(regionUID, value, false, true);
}

// Counts by who controls the region, not who owns it, and leaves out the capital factor. With
// byClass each value is replaced by its victory-point class before adding.
int32_t TFaction::SumObjectivesHeldBy(const TFaction* other, bool byClass) const {
    const TRegionCmns* commons = GetWorld() ? GetWorld()->RegionCmns() : nullptr;
    if (!commons || !other) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < Objectives.GetCount(); ++i) {
        const int32_t region = Objectives.Keys.GetValue(i);
        if (commons->GetController(region) != other) continue;
        const int32_t value = Objectives.Values.GetValue(i);
        sum += byClass ? TRegionCmns::GetVPClass(value) : value;
    }
    return int32_t(sum);
}

// Returns the best-scoring objective region that has a city and a loyalty of at least 50, or null
// when none qualifies.
TRegion* TFaction::FindObjectiveCity(const TIntList* exclude, bool skipCapitals) {
    TRegion* best = nullptr;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < Objectives.GetCount(); ++i) {
        const int32_t region = Objectives.Keys.GetValue(i);
        if (exclude && exclude->Contains(region, false)) continue;
        if (skipCapitals && IsCapitalRgn(region)) continue;
        TRegion* record = GetRegions().Fetch(region, true);
        if (!record || record->GetLoyalty() < UFactionObjectives::ObjectiveCityLoyalty) continue;
        const TStructure* city = record->GetCity();
        if (!city) continue;
        // Integer division drops the half: value 5 with a level 3 city scores 6.
        const int32_t score = Objectives.Values.GetValue(i) + city->Level / 2;
        // The test for no best yet lets a first city with a score of 0 or less be chosen. On equal
        // scores the earlier objective stays.
        if (!best || score > bestScore) {
            best = record;
            bestScore = score;
        }
    }
    return best;
}

// Repeats the search, leaving out the cities already found, so the output runs from the highest
// score down. It holds fewer than count when the cities run out, and capitals are never included.
void TFaction::GetObjectiveCities(int32_t count, TList<TRegion>& out) {
    out.Clear();
    TIntList found;
    while (out.Count() < count) {
        TRegion* record = FindObjectiveCity(&found, true);
        if (!record) break;
        out.Add(record);
        // Without this entry the next search would return the same city again.
        found.AddValue(record->UID);
    }
}

void TFaction::CalcVPTheaters() {
    // Cleared before the checks, so without areas or a world the list ends empty instead of
    // keeping old theaters.
    VPTheaters.Clear();
    const TAreas* areas = UArea::Areas;
    const TRegionCmns* commons = GetWorld() ? GetWorld()->RegionCmns() : nullptr;
    if (!areas || !commons) return;
    TIntList cities;
    for (int32_t i = 0; i < areas->Count(); ++i) {
        const TArea* area = areas->TObjectList<TArea>::Get(i);
        if (!area || !area->IsTheater()) continue;
        commons->GetOwnedCitiesInArea(&cities, area->UID, UID, true);
        if (cities.Count() > 0) VPTheaters.AddValue(area->UID);
    }
}
