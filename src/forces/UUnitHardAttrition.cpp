// The hardened attrition of a unit: every turn its elements lose cohesion
// and hits at rates the region sets (its cities, pillage, weather, loyalty
// and the enemy's scorched earth).
#include "forces/UUnit.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>

namespace UUnitHardAttrition {

// The AI level of factions the rule never wears down.
constexpr int32_t ExemptAILevel = 4;

// Returns modifier percent of value to the nearest integer, so 60 with a modifier of -50 gives
// -30.
int32_t RoundedShare(int32_t value, int32_t modifier) { return int32_t(std::nearbyint(value / 100.0 * modifier)); }

} // namespace UUnitHardAttrition

// Builds one cohesion rate and one hits rate for the region, then applies both to each element
// that has a model. Returns how many losses were applied, up to two per element, and 0 when the
// rule does not cover the unit.
int32_t TUnit::ApplyHardenedAttrition(int32_t regionUID) {
    using namespace USettings;
    TFaction* faction = GetFaction();
    TGameSim* game = UGameSim::GameSim;
    if (HardAttrition == 0 || !faction || !game || !game->RegionCmns()) return 0;
    // Setting 1 covers only factions at AI level 0; under other nonzero settings only the exempt
    // level is spared.
    if (faction->AILevel == UUnitHardAttrition::ExemptAILevel || (HardAttrition == 1 && faction->AILevel != 0))
        return 0;
    TGroup* group = GetParentGroup();
    // A unit without a stack is not exempted by kind and still suffers attrition.
    if (group && group->GetKind() == 2) return 0;
    TRegionCmns& commons = *game->RegionCmns();
    TRegionCmn* common = commons.Get(regionUID);
    if (!common) return 0;
    // c is the cohesion rate and d the hits rate, both in percent; every modifier below adds
    // points to this base.
    int32_t c = 100, d = 100;
    // The city counts only when it is held by the unit's own faction or an ally; one without a
    // faction changes nothing.
    if (const TStructure* city = common->Structures.GetCityScape();
        city && city->Faction && (city->Faction == faction || faction->IsAllyOfUID(city->Faction->UID))) {
        c += cohCityScapeMod;
        d += atrCityScapeMod;
    }
    if (common->Forage == 1) {
        c += cohPillagedMod;
        d += atrPillagedMod;
    }
    const int32_t harshness = game->Weather() ? game->Weather()->GetWeatherHarshness(regionUID) : 0;
    if (harshness == 1) {
        d += atrHarshWeaMod;
        c += cohHarshWeaMod;
    } else if (harshness >= 2) {
        d += atrVHarshWeaMod;
        c += cohVHarshWeaMod;
    }
    // Loyalty is read from the faction's own record of the region; without a record both rates
    // stay as they are.
    if (const TRegion* record = faction->GetRegions().Fetch(regionUID, false)) {
        const int32_t loyalty = record->GetLoyalty();
        c += UUnitHardAttrition::RoundedShare(loyalty, cohLoyaltyMod);
        d += UUnitHardAttrition::RoundedShare(loyalty, atrLoyaltyMod);
    }
    if (const TFaction* controller = commons.GetController(regionUID);
        controller && faction->IsEnemyOfUID(controller->UID)) {
        int32_t scorched = 0, pillage = 0, depot = 0, fort = 0, village = 0;
        controller->GetScorchEarthInfos(scorched, pillage, depot, fort, village);
        c += UUnitHardAttrition::RoundedShare(scorched, cohScorchedEarthMod);
        d += UUnitHardAttrition::RoundedShare(scorched, atrScorchedEarthMod);
    }
    // Doubles the finished sums, so it must follow all the additions: 100 plus 20 becomes 240, not
    // 220.
    if (UGlobVar::NumTurnsInRow == 4) {
        c *= 2;
        d *= 2;
    }
    const int32_t days = UGlobProc::DaysPerTurn;
    int32_t losses = 0;
    for (int32_t e = 0; e < Count(); ++e) {
        TSubUnit& element = *GetSubUnit(e);
        const TModel* model = element.GetModel();
        if (!model) continue;
        // The base is a percentage per day: 20 at rate 150 over 10 days gives 3 cohesion.
        const int32_t cohesion = UGlobProc::RandomRound(model->BaseCohLoss / 100.0 * c / 100.0 * days);
        // The base is in hundredths of a percent of current hits per day: 100 at rate 150 over 10
        // days takes 3 of 20 hits.
        const int32_t hits =
            UGlobProc::RandomRound(model->BaseAttrition / 10000.0 * d / 100.0 * element.Hits * days);
        if (cohesion > 0) {
            element.SetCohesion(std::max(0, element.GetCohesion() - cohesion));
            ++losses;
        }
        if (hits > 0) {
            // Stops at 1 hit, so this attrition alone does not destroy an element; cohesion above
            // may fall to 0.
            element.SetHits(std::max(1, element.Hits - hits));
            ++losses;
        }
    }
    return losses;
}
