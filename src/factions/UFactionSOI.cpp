// The colonial sphere of influence of a faction: the influence value of
// every region, the colonial influence its records give, and the colonial
// areas and regions it colonizes, penetrates or shares.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SOIModifier = 203;
// GetSOIColonialValue gives no influence for a penetration of exactly this value, just as for 0.
constexpr int32_t FullPenetration = 101;
// A region whose best colonial status is above this has its influence value forced to 0; it is
// also the upper bound for GetAreasColonized.
constexpr int32_t HighestOpenStatus = 4;
constexpr int32_t CapitalWeight = 10;

const TColonialModule* ColonialOf(const TFaction& faction) {
    return faction.World ? faction.World->ColonialModule() : nullptr;
}

// The colonial areas whose capital's colonizer is the faction and whose
// capital status lies within the bounds.
void AreasByCapitalStatus(const TFaction& faction, int32_t low, int32_t high, std::vector<TColonialArea*>& areas) {
    areas.clear();
    const TColonialModule* module = ColonialOf(faction);
    if (!module) return;
    for (int32_t i = 0; i < module->Count(); ++i) {
        TColonialArea* area = module->Get(i);
        const int32_t status = area->GetCapitalColonyStatus();
        // Both bounds are inclusive, so passing 0 and 0 selects status 0 alone.
        if (status >= low && status <= high && area->GetCapitalColonizer() == &faction) areas.push_back(area);
    }
}

} // namespace

// Rebuilds the value of every region in three layers: a base value, then 0 for colonized regions,
// then the values of the areas in SOIList. An empty result means that the faction has no sphere,
// and the readers below test for that.
void TFaction::CalcSOIValues() {
    SOIValues.clear();
    if (USettings::rulColonialMode < 2 || SOIList.GetCount() == 0) return;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionCmns* cmns = World ? World->RegionCmns() : nullptr;
    if (!defs || !cmns) return;
    const int32_t count = defs->Count();
    const bool extended = USettings::rulUIExtSOI > 0;
    std::vector<bool> colonized(size_t(count), false);
    // With the extended setting a region outside the listed areas is worth 0, otherwise the
    // default from the settings.
    SOIValues.assign(size_t(count), extended ? 0 : USettings::colSOIValDefault);
    for (int32_t r = 0; r < count; ++r) {
        // The flag is kept for the area loop, which would otherwise write an area's value over the
        // 0 of a colonized region.
        colonized[size_t(r)] = cmns->GetBestColonialStatus(r) > HighestOpenStatus;
        if (colonized[size_t(r)]) SOIValues[size_t(r)] = 0;
    }
    const TAreas* areas = UArea::Areas;
    if (!areas) return;
    for (int32_t i = 0; i < SOIList.GetCount(); ++i) {
        const int32_t areaUID = SOIList.Keys.GetValue(i);
        if (areaUID < 0 || areaUID >= areas->Count()) continue;
        const TArea* area = areas->Get(areaUID);
        if (!area) continue;
        int32_t value = SOIList.Values.GetValue(i);
        // In the extended mode a negative area value counts as 0.
        if (extended) value = std::max(0, value);
        for (int32_t k = 0; k < area->Count(); ++k) {
            const int32_t region = area->GetValue(k);
            if (region < 0 || region >= count) continue;
            // A region that belongs to two listed areas takes the value of the later one.
            SOIValues[size_t(region)] = colonized[size_t(region)] ? 0 : value;
        }
    }
}

// An empty table and an index outside it both give the default, so callers need not check the
// index first.
int32_t TFaction::GetSOIValue(int32_t regionIndex) const {
    if (SOIValues.empty()) return USettings::colSOIValDefault;
    if (regionIndex < 0 || size_t(regionIndex) >= SOIValues.size()) return USettings::colSOIValDefault;
    return SOIValues[size_t(regionIndex)];
}

int32_t TFaction::GetSOIColonialValue(int32_t regionIndex) const {
    // The value first: most regions have none, and need no record look-up.
    const int32_t value = GetSOIValue(regionIndex);
    if (value <= 0) return 0;
    const TRegion* own = GetRegions().Find(regionIndex);
    if (!own) return 0;
    const int32_t penetration = own->ColonialPenetration;
    // Neither an untouched region nor one at the full mark of 101 yields influence.
    if (penetration == 0 || penetration == FullPenetration) return 0;
    // Value 50 at penetration 40 gives 20, and a modifier of 10 raises it to 22.
    double x = (100.0 + FM_GetFacModValue(SOIModifier, -1)) * (double(value) * penetration / 100.0) / 100.0;
    // A status below 1 and a status of 1 have their own percentages; a higher status keeps x
    // unchanged. With a coefficient of 50, the 22 become 11.
    if (own->ColonialStatus < 1)
        x = x * USettings::colSOIValCoeffNoProt / 100.0;
    else if (own->ColonialStatus == 1)
        x = x * USettings::colSOIValCoeffProt / 100.0;
    return int32_t(std::nearbyint(x));
}

// The region values are already rounded, but their weighted parts are summed as fractions and
// rounded once. Three regions of 5 at a coefficient of 50 make 7.5, thus 8.
int32_t TFaction::GetColonialSOITotal() const {
    if (SOIValues.empty()) return 0;
    double total = 0;
    for (size_t r = 0; r < SOIValues.size(); ++r)
        total += double(GetSOIColonialValue(int32_t(r))) * USettings::colVPGainFromColCoeff / 100.0;
    return int32_t(std::nearbyint(total));
}

int32_t TFaction::CalcSOIPrestige() const {
    return SOIValues.empty() ? 0 : GetColonialSOITotal();
}

void TFaction::GetAreasColonized(std::vector<TColonialArea*>& areas) const {
    AreasByCapitalStatus(*this, 1, HighestOpenStatus, areas);
}

void TFaction::GetAreasPenetrated(std::vector<TColonialArea*>& areas) const {
    AreasByCapitalStatus(*this, 0, 0, areas);
}

void TFaction::GetSharedInfluenceAreas(TFaction* other, std::vector<TColonialArea*>& areas, int32_t minimum) {
    areas.clear();
    const TColonialModule* module = ColonialOf(*this);
    if (!other || !module) return;
    for (int32_t i = 0; i < module->Count(); ++i) {
        TColonialArea* area = module->Get(i);
        // An area whose capital is already colonized is no longer open to shared influence.
        if (area->GetCapitalColonyStatus() > 0) continue;
        const int32_t value = GetSOIValue(area->Capital);
        // The value of the capital region stands for the whole area. A negative value rules it
        // out, and 0 passes just with the extended setting.
        if (value < 0 || (value == 0 && USettings::rulUIExtSOI <= 0)) continue;
        // Both factions must reach the minimum, and reaching it exactly is enough.
        if (area->GetAvgColonialPoints(this, CapitalWeight) >= minimum &&
            area->GetAvgColonialPoints(other, CapitalWeight) >= minimum)
            areas.push_back(area);
    }
}

// Fills the list anew and returns its size. A missing module gives an empty list and 0.
int32_t TFaction::GetColonialRegions(std::vector<TRegion*>& regions, int32_t minimum) {
    regions.clear();
    const TColonialModule* module = ColonialOf(*this);
    if (!module) return 0;
    for (size_t r = 0; r < module->ColonialValues.size(); ++r) {
        // The index into ColonialValues is the region's UID.
        if (module->ColonialValues[r] < minimum) continue;
        const int32_t uid = int32_t(r);
        TRegion* record = GetRegions().Fetch(uid, true);
        if (!record) continue;
        // Either ground suffices: enough penetration of its own, or being the colonizer of the
        // region's area even where penetration is low.
        if (record->ColonialPenetration >= USettings::colCPFractionKeepCol || module->GetAreaColonizer(uid) == this)
            regions.push_back(record);
    }
    return int32_t(regions.size());
}
