// What the fog of war and the front read of a stack: its detection, hide
// value and evasion, its patrol and the patrols around it, the front-block
// value that holds a weak stack at an enemy front, its dominant sub-type and
// theater, and its bombardment range.
#include "forces/UGroup.h"

#include "core/URound.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "forces/UStackAbilityScope.h"
#include "forces/UStepControlScope.h"
#include "forces/USubUnit.h"
#include "forces/USubUnitValues.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

using URound::NearestEven;

// The kind of the reconnaissance abilities.
constexpr int32_t ReconKind = 20;
using UGroup::OrderRiverMove;
constexpr int32_t EvasionTerrainFactor = 5;
constexpr int32_t EvasionStep = 3;
constexpr int32_t FrontBlockCap = 90;
// Evasion counts twice in the block value, as the divisor of the enemy patrol and through this
// factor.
constexpr int32_t FrontBlockEvasionFactor = 2;
constexpr int32_t SkirmisherFamily = 3;
constexpr int32_t SkirmishersToStayHidden = 4;

// Null when no game is loaded, so callers test the result before use.
TRegionCmns* Commons() {
    return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
}

// The cached value, computed first when unset (-1).
template <typename F>
int32_t Cached(int32_t& slot, F compute) {
    // A computed value must not be -1, or it would be worked out again on each call. A filled slot
    // is kept until it is reset, whatever changes in the stack or its region meanwhile.
    if (slot == -1) slot = compute();
    return slot;
}

} // namespace

// ---- Detection ---------------------------------------------------------------------------------

int32_t TGroup::GetDetectLand() {
    // The best unit counts, not the sum, so adding units of equal detection does not make a stack
    // see further. An empty stack gives 0.
    return Cached(FDetectLand, [&] {
        int32_t best = 0;
        for (int32_t u = 0; u < Count(); ++u) best = std::max(best, GetUnit(u)->GetDetectLand());
        return best;
    });
}

int32_t TGroup::GetDetectSea() {
    return Cached(FDetectSea, [&] {
        int32_t best = 0;
        for (int32_t u = 0; u < Count(); ++u) best = std::max(best, GetUnit(u)->GetDetectSea());
        return best;
    });
}

int32_t TGroup::GetWeather() const {
    const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
    return weather ? weather->GetWeather(StartSubSpace) : -1;
}

// A weather of -1 stands for the present weather of the stack's region.
int32_t TGroup::GetTerrainHideBonus(int32_t weather) const {
    const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
    const int32_t terrain = GetTerrainType();
    // A terrain outside the table gives no bonus, which also keeps the index below in range.
    if (!terrains || terrain < 0 || terrain >= terrains->Count()) return 0;
    return terrains->Item(terrain)->GetHideBonus(weather == -1 ? GetWeather() : weather);
}

// ---- Concealment ---------------------------------------------------------------------------------

int32_t TGroup::GetHideValue(int32_t weather) {
    // Each weather has its own slot: -1 goes to slot 0 and 4 to slot 5, with values beyond those
    // limits clamped to the nearest one.
    const size_t slot = size_t(std::clamp(weather, -1, 4) + 1);
    return Cached(FHideValues[slot], [&] {
        int32_t troops = 0;
        bool allLed = Count() > 0;
        int32_t hide = INT32_MAX;
        for (int32_t u = 0; u < Count(); ++u) {
            const TUnit* unit = GetUnit(u);
            // Units that are lone leaders are not troops, which matters for the city, size and
            // structure rules below.
            if (!unit->IsLoneLeader()) ++troops;
            if (!unit->HasLeader()) allLed = false;
            // The stack hides no better than its most visible unit.
            hide = std::min(hide, unit->GetHideValue());
        }
        // Troops in a city cannot hide. Leaders on their own still can, but the next rule denies
        // them the terrain bonus there.
        if (InCity == 1 && troops > 0) return 1;
        if (hide == INT32_MAX) hide = 0;
        if (InCity != 1) hide += GetTerrainHideBonus(weather);
        if (allLed) ++hide;
        const bool passive = Posture == UGroup::Passive;
        const int32_t cost = GetCommandCost();
        // The point for a small stack needs both the command cost and the troops within the first
        // limit. A larger stack gains the same point by being passive.
        if (cost > USettings::ldrCommandMaximaRank1 || troops > USettings::ldrCommandMaximaRank1) {
            if (passive) ++hide;
        } else {
            ++hide;
        }
        // A stack over the higher limit, by cost or by troops, loses a point unless it has at
        // least four elements of the skirmisher family to screen it.
        if (cost > USettings::ldrCommandMaximaRank3 || troops > USettings::ldrCommandMaximaRank3) {
            int32_t skirmishers = 0;
            for (int32_t u = 0; u < Count(); ++u) skirmishers += GetUnit(u)->CountSubUnitsOfFamily(SkirmisherFamily);
            if (skirmishers < SkirmishersToStayHidden) --hide;
        }
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        if (GetKind() == 0 && defs && defs->IsRegion(StartSubSpace) && !defs->IsLandRegion(StartSubSpace)) --hide;
        const TRegionCmns* commons = Commons();
        const TRegionCmn* common = commons ? commons->Get(StartSubSpace) : nullptr;
        // This overrides everything added so far: troops that are not passive in a region with
        // structures are as visible as can be.
        if (common && common->Structures.Count() > 0 && troops > 0 && !passive) return 1;
        // The floor of 1 also keeps the result apart from the -1 that marks an unset slot.
        return std::max(1, hide);
    });
}

// The unit with the lowest average decides, with a floor of 1, which is also the answer for an
// empty stack.
int32_t TGroup::GetLowestUnitEvasion() const {
    // Each element's evasion asks for the stack's reconnaissance abilities;
    // the elements' evasions change nothing those are found from.
    const TStackAbilityScope stackAbilities(*this, ReconKind);
    int32_t lowest = INT32_MAX;
    for (int32_t u = 0; u < Count(); ++u) lowest = std::min(lowest, GetUnit(u)->GetAverageEvasion());
    return lowest == INT32_MAX ? 1 : std::max(1, lowest);
}

int32_t TGroup::GetEvasion() {
    return Cached(FEvasion, [&] {
        if (InCity == 1) return 1;
        // A river move replaces the units' own evasion with 1, but the terrain, leader and size
        // adjustments below still apply.
        int32_t evasion = HasSpecOrder(OrderRiverMove) ? 1 : GetLowestUnitEvasion();
        if (HasUnitBesiegedHere(StartSubSpace)) evasion -= EvasionStep;
        // For example, a lowest evasion of 6, a hide bonus of 2, a leader in each unit and few
        // troops give 6 + 10 + 3 + 3 = 22.
        evasion += EvasionTerrainFactor * GetTerrainHideBonus(-1);
        int32_t troops = 0;
        bool allLed = Count() > 0;
        for (int32_t u = 0; u < Count(); ++u) {
            if (!GetUnit(u)->IsLoneLeader()) ++troops;
            if (!GetUnit(u)->HasLeader()) allLed = false;
        }
        if (allLed) evasion += EvasionStep;
        // The two size limits leave a middle range in which the number of troops changes nothing.
        if (troops <= USettings::ldrCommandMaximaRank1) evasion += EvasionStep;
        if (troops > USettings::ldrCommandMaximaRank3) evasion -= EvasionStep;
        // GetFrontBlockValue divides by this result, so it must stay at 1 or more.
        return std::max(1, evasion);
    });
}

// ---- Patrols and the front ---------------------------------------------------------------------

int32_t TGroup::GetPatrolValue() {
    return Cached(FPatrol, [&] {
        int32_t patrol = 0;
        for (int32_t u = 0; u < Count(); ++u) {
            TUnit* unit = GetUnit(u);
            for (int32_t e = 0; e < unit->Count(); ++e) {
                TSubUnit* element = unit->GetSubUnit(e);
                // The division cuts off fractions for each element, not for the total: two
                // elements with patrol 3 at 50 percent give 1 + 1, not 3.
                patrol += element->Patrol() * element->GetCohesionPercent(false) / 100;
            }
        }
        // A protection percentage of 0 would divide by nothing: the patrol stays.
        if (USettings::cbtProtCoef > 0)
            for (int32_t level = 0; level < EntrenchLevel; ++level)
                patrol = NearestEven(double(patrol) / USettings::cbtProtCoef * 100.0);
        // Each entrenchment level has been rounded before the next one: with a coefficient of 80
        // and two levels, 20 becomes 25 and then 31. A coefficient under 100 thus raises the
        // patrol of an entrenched stack.
        return patrol;
    });
}

// This and the enemy patrol come from the region, not from the stack, so moves of other stacks
// also make the cached values stale until ResetQueryCaches runs.
int32_t TGroup::GetFriendlyPatrol() {
    return Cached(FFriendlyPatrol, [&] {
        const TRegionCmns* commons = Commons();
        return commons ? commons->GetFriendlyPatrolValue(FactionUID, StartSubSpace) : 0;
    });
}

int32_t TGroup::GetEnemyPatrol() {
    return Cached(FEnemyPatrol, [&] {
        const TRegionCmns* commons = Commons();
        return commons ? commons->GetEnemyPatrolValue(FactionUID, StartSubSpace) : 0;
    });
}

int32_t TGroup::GetFrontBlockValue() {
    const int32_t evasion = GetEvasion();
    // The cap applies before evasion is subtracted. An enemy patrol of 100 against evasion 5 gives
    // 20 - 10 = 10; a patrol of 300 against evasion 1 is cut to 90 and gives 88, the highest value
    // possible. From evasion 45 on the result is 0.
    const int32_t blocked = std::min(NearestEven(double(GetEnemyPatrol()) / evasion), FrontBlockCap);
    return std::max(0, blocked - FrontBlockEvasionFactor * evasion);
}

bool TGroup::CanPassFront(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Water and unknown regions have no front to hold a stack.
    if (!defs || !defs->IsRegion(region) || !defs->IsLandRegion(region)) return true;
    const TFaction* faction = GetFaction();
    const TRegion* record = faction ? faction->GetRegions().Fetch(region, false) : nullptr;
    const int32_t control = TStepControlScope::FriendlyControl(*this, record);
    // The block value comes from the patrols where the stack stands, while the control is that of
    // the region it wants to enter. Equal values let it pass.
    return control >= GetFrontBlockValue();
}

// ---- Composition read by the fog of war -----------------------------------------------------------

int32_t TGroup::GetDominantSubType(bool leaders) {
    // Sub-types outside 0 to 6 are not counted.
    std::array<int32_t, 7> counts{};
    for (int32_t u = 0; u < Count(); ++u) {
        const int32_t subType = GetUnit(u)->GetCachedSubType();
        if (subType >= 0 && subType < int32_t(counts.size())) ++counts[size_t(subType)];
    }
    // The first maximum wins, so a tie goes to the lower sub-type, and an empty stack gives 0.
    const int32_t dominant = int32_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
    if (!leaders) return dominant;
    // In this mode each unit must be of the dominant sub-type or have a leader. With sub-types 2,
    // 2 and 5 the answer is 2 if the last unit is led, otherwise -1.
    int32_t covered = 0;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        if (unit->HasLeader() || unit->GetCachedSubType() == dominant) ++covered;
    }
    return covered == Count() ? dominant : -1;
}

TArea* TGroup::GetGrandArea() const {
    return UArea::Areas ? UArea::Areas->GetGrandArea(StartSubSpace) : nullptr;
}

// ---- Bombardment range and the caches ------------------------------------------------------------

void TGroup::CalcBombardRange() {
    const bool naval = GetKind() == 2;
    int32_t range = 0;
    int32_t factionUID = INT32_MIN; // none looked up yet
    const TFaction* faction = nullptr;
    // The elements of a stack are mostly of few models: each row of one model
    // reads the model's ranges once.
    TSubUnit::TRangeReads reads;
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            // In a stack of kind 2, elements of kind 0 add nothing to the range.
            if (naval && element->GetKind() == 0) continue;
            // The elements of a stack mostly share a faction: looked up once per UID.
            if (element->GetFactionUID() != factionUID) {
                // The starting value INT32_MIN forces a lookup at the first element. Just the
                // latest faction is kept, so elements of alternating factions are looked up each
                // time.
                factionUID = element->GetFactionUID();
                faction = element->GetFaction();
            }
            range = std::max(range, element->GetLongOrMediumRange(faction, reads));
        }
    }
    // A stack without any range stores 0, which still counts as computed.
    FBombardRange = range;
}

int32_t TGroup::GetBombardRange() {
    if (FBombardRange == -1) CalcBombardRange();
    return FBombardRange;
}

void TGroup::ResetQueryCaches() {
    // A newly cached value must be added here too, or it would outlive the state it was worked out
    // from. The front-block value has no slot, as it is derived from evasion and enemy patrol.
    FDetectLand = FDetectSea = FEvasion = FPatrol = -1;
    FFriendlyPatrol = FEnemyPatrol = FBombardRange = -1;
    // The slots of all weathers are cleared together, since the stack's composition and posture
    // enter into each of them.
    FHideValues.fill(-1);
}
