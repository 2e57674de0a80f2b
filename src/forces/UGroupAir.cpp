// How well a leader suits a stack's troops, when a stack's aircraft stay on
// the ground, how its air elements sort into first, second and third
// choices for a mission over a region, and the regions next to it that it
// may enter.
#include "forces/UGroup.h"

#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>

namespace {

using UGroup::OrderGrounded;
// Values passed as the role to GetAirRoleClass; the recon collector picks between the two recon
// roles by the target region.
constexpr int32_t RoleFighter = 0, RoleLandRecon = 1, RoleNavalRecon = 2;
// The classes read back from GetAirRoleClass, best first. Any other value means the element does
// not suit the role and goes in no list for it.
constexpr int32_t Specialist = 1, Able = 2, Marginal = 3;
using UGroup::LandKind;
using UGroup::NavalKind;

// Null while there is no game, so callers test it before use.
const TWeather* Weathers() { return UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr; }

// The faction's record of the stack's region, not created.
TRegion* HomeRecord(const TGroup& group) {
    TFaction* faction = group.GetFaction();
    return faction ? faction->GetRegions().Fetch(group.StartSubSpace, false) : nullptr;
}

// The air elements of the stack, units in order, elements in order.
template <typename Visit>
void ForEachAirElement(const TGroup& group, Visit visit) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e)
            if (TSubUnit* element = unit->GetSubUnit(e); element->IsAir()) visit(element);
    }
}

bool Holds(const std::vector<TSubUnit*>& list, const TSubUnit* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

// Does nothing when the element is absent, so callers need not check with Holds first.
void Drop(std::vector<TSubUnit*>& list, const TSubUnit* element) {
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
}

} // namespace

// Averages one value per non-leader element, taken from the leader's row of the affinity table or,
// failing that, from the match between the leader's branch and the element's kind. Elements worth
// 100, 100 and 0 give 200 / 3, rounded to 67.
int32_t TGroup::GetLeaderAffinity(const TSubUnit& leader) const {
    const TModel* model = leader.GetModel();
    const int32_t row = model ? model->AIAffinity : -1;
    // A leader without a model or a valid row is rated 100 whatever the troops, even in a stack
    // that holds leaders only.
    if (row < 0 || row >= USettings::AIAffinityRows) return 100;
    int64_t sum = 0;
    int32_t counted = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        const TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TSubUnit* element = unit->GetSubUnit(e);
            if (element->IsLeader()) continue;
            const TModel* elementModel = element->GetModel();
            const int32_t family = elementModel ? elementModel->Family : -1;
            int32_t value = family >= 0 && family < USettings::AIAffinityColumns ? USettings::AIAffinity[row][family]
                                                                                  : -1;
            // -1 covers both a family outside the table and a table cell that holds -1. A cell of
            // 0 is a real rating and is kept.
            if (value == -1) {
                const int32_t kind = element->GetKind();
                // Only land and naval elements can be foreign to a leader; any other kind gets 100
                // here. A leader of both branches finds neither foreign.
                const bool foreign = (!leader.IsLandLeader() && kind == LandKind) ||
                                     (!leader.IsNavalLeader() && kind == NavalKind);
                value = foreign ? 0 : 100;
            }
            sum += value;
            ++counted;
        }
    }
    // With nothing but leaders in the stack the answer is 0, which also avoids dividing by zero.
    // In the default rounding mode halves go to the even number: 100 and 25 average 62.5 and give
    // 62.
    return counted == 0 ? 0 : int32_t(std::nearbyint(double(sum) / counted));
}

bool TGroup::IsGroundedForAir() {
    const TWeather* weather = Weathers();
    // Missing weather data does not ground the stack; the remaining tests still decide.
    if (weather && weather->GetAirMissionPerc(StartSubSpace) == 0) return true;
    if (HasSpecOrder(OrderGrounded)) return true;
    const TRegion* record = HomeRecord(*this);
    if (!record || !record->HasAirbase()) return true;
    return Posture == UGroup::Passive || EntrenchLevel == 0;
}

// Appends to the caller's lists without clearing them or looking for duplicates, so a second call
// for the same stack would list its elements twice. An element lands in at most one list per call.
void TGroup::CollectReconAircraft(const TRegion& target, std::vector<TSubUnit*>& reconSpecialist,
                                  std::vector<TSubUnit*>& reconAble, std::vector<TSubUnit*>& reconMarginal,
                                  std::vector<TSubUnit*>* escortSpecialist, std::vector<TSubUnit*>* escortAble,
                                  std::vector<TSubUnit*>* escortMarginal) {
    if (IsFixed(false, 0) || IsGroundedForAir()) return;
    const TRegion* home = HomeRecord(*this);
    if (!home) return;
    const int32_t steps = home->GetStepCost(target.UID);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TWeather* weather = Weathers();
    // The target counts as naval only if it is navigable under its current weather, so the role
    // asked for can change with the weather. Without weather data, 0 is passed instead.
    const bool naval = defs && defs->IsRegion(target.UID) &&
                       defs->IsNavigable(target.UID, weather ? weather->GetWeather(target.UID) : 0);
    const int32_t role = naval ? RoleNavalRecon : RoleLandRecon;
    ForEachAirElement(*this, [&](TSubUnit* element) {
        // The step cost is also the number of missions needed: at a cost of 3, an element with 2
        // available is passed over and one with 3 qualifies.
        if (element->GetAvailableMissions() < steps) return;
        // These returns leave only the visit to this element. Recon comes first, so a plane fit
        // for recon in any class is never offered as an escort.
        switch (element->GetAirRoleClass(role, steps)) {
        case Specialist: reconSpecialist.push_back(element); return;
        case Able: reconAble.push_back(element); return;
        case Marginal: reconMarginal.push_back(element); return;
        default: break;
        }
        // A null escortSpecialist turns off escorts altogether, even if the other two escort lists
        // are given.
        if (!escortSpecialist) return;
        switch (element->GetAirRoleClass(RoleFighter, steps)) {
        case Specialist: escortSpecialist->push_back(element); break;
        case Able:
            if (escortAble) escortAble->push_back(element);
            break;
        case Marginal:
            if (escortMarginal) escortMarginal->push_back(element);
            break;
        default: break;
        }
    });
}

// The lists may already be filled by earlier calls, for instance for another role. Each element is
// kept only in the best class found so far, provided the lists start without overlaps.
void TGroup::CollectAirMissionElements(int32_t role, int32_t minRange, const TRegion& target,
                                       std::vector<TSubUnit*>& marginal, std::vector<TSubUnit*>& able,
                                       std::vector<TSubUnit*>& specialist) {
    if (IsFixed(false, 0) || IsGroundedForAir()) return;
    const TRegion* home = HomeRecord(*this);
    if (!home) return;
    const int32_t steps = home->GetStepCost(target.UID);
    ForEachAirElement(*this, [&](TSubUnit* element) {
        if (element->GetAvailableMissions() < steps || element->GetAirTacRange() < minRange) return;
        switch (element->GetAirRoleClass(role, steps)) {
        case Specialist:
            // An element listed as marginal by one call and rated specialist by the next moves up;
            // in the reverse order it stays specialist.
            if (Holds(specialist, element)) return;
            Drop(able, element);
            Drop(marginal, element);
            specialist.push_back(element);
            return;
        case Able:
            if (Holds(specialist, element) || Holds(able, element)) return;
            Drop(marginal, element);
            able.push_back(element);
            return;
        case Marginal:
            if (Holds(specialist, element) || Holds(able, element) || Holds(marginal, element)) return;
            marginal.push_back(element);
            return;
        default: return;
        }
    });
}

void TGroup::CollectMissionPlanes(int32_t missionKind, int32_t distance, const TRegion& target,
                                  std::vector<TSubUnit*>& best, std::vector<TSubUnit*>& good,
                                  std::vector<TSubUnit*>& fair) {
    CollectSubUnits();
    // The lists are passed worst first, the reverse of this method's own order. All three have the
    // same type, so the compiler would not catch a swap.
    CollectAirMissionElements(missionKind, distance, target, fair, good, best);
}

void TGroup::CalcAdjacentRegions() {
    // Cleared before the checks, so a stack outside the known regions ends with an empty list, not
    // that of its former place.
    AdjacentRegions.Clear();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(StartSubSpace)) return;
    // Every kind other than land takes the water neighbours.
    if (GetKind() != LandKind)
        defs->GetAdjWaterRegionsList(StartSubSpace, AdjacentRegions, false);
    else
        defs->GetAdjLandRegionsList(StartSubSpace, AdjacentRegions, false);
}
