// The city dynamic of the pre-turn: under the social rules every region's
// city grows or shrinks one level toward the level its urban population
// earns (CityPop thresholds), and a region without city whose people earn
// one and that has a master gets a new city.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/phases/UPopulationRules.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <cmath>
#include <memory>
#include <string>

namespace UCityDynamics {

// The urban population of the region: its weighted classes, raised by the
// harbour and scaled by Development.
int32_t UrbanPopulation(TRegionCmn& common, int32_t harborLevel) {
    double urban = common.GetWeightedPopulation();
    if (harborLevel > 0)
        urban = std::nearbyint(urban * (harborLevel * USettings::stcHarborModPop + 100) / 100.0);
    return int32_t(std::nearbyint(urban * common.GetDevelopment() / 100.0));
}

// The last level whose threshold the urban population reaches, the scan
// stopping at the first threshold above it; 0 when there is none.
int32_t ExpectedLevel(int32_t urban) {
    const std::vector<int32_t>& thresholds = USettings::CityPop;
    if (thresholds.empty()) return 0;
    int32_t level = 0;
    for (int32_t i = 1; i <= USettings::stcCityMaxLevel; ++i) {
        const int32_t threshold = size_t(i) < thresholds.size() ? thresholds[size_t(i)] : 0;
        if (threshold > urban) break;
        level = i;
    }
    return level;
}

// A new city for the owner in its record of the region; nothing when the
// program has no city definition or the record refuses it.
void FoundCity(TRegionCmn& common, TFaction& owner) {
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    const TStrucDef* def = defs ? defs->GetCity() : nullptr;
    TRegion* record = def ? owner.GetRegions().Fetch(common.UID, true) : nullptr;
    if (!record) return;
    TStructureStruc rec;
    UStructures::InitStructureStruc(def->UID, owner.UID, rec);
    // The region's city name; a region that has none names its city after
    // itself rather than leave it nameless.
    rec.Name = common.CityName.empty() ? common.Name : common.CityName;
    std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
    if (!structure) return;
    TStructure* city = structure.get();
    if (!record->AddStructure(structure)) return;
    city->Active = 1;
    city->SetLevel(def->BuildLevel);
    URegionCommon::RequestUpdate(common.UID, 16);
    owner.GetGameEvents().MakeCityChangeEvent(common.UID, city->Name, city->Level, false, false, false);
}

void CheckRegion(TRegionCmns& commons, TRegionCmn& common) {
    const int32_t uid = common.UID;
    const int32_t expected = ExpectedLevel(UrbanPopulation(common, commons.GetHarborLevel(uid)));
    TStructure* city = commons.GetCity(uid);
    if (!city) {
        if (expected <= 0) return;
        TFaction* owner = UPopulationRules::RegionOwner(commons, uid);
        if (owner && UGlobProc::Dice(100) <= expected * USettings::stcCityPopGrowth) FoundCity(common, *owner);
        return;
    }
    const int32_t level = city->Level;
    const bool grows = level < expected && level < USettings::stcCityMaxLevel;
    const bool shrinks = level > expected && level > 1;
    if (!grows && !shrinks) return;
    const int32_t chance =
        grows ? (expected - level) * USettings::stcCityPopGrowth : (level - expected) * USettings::stcCityPopShrink;
    if (UGlobProc::Dice(100) > chance) return;
    city->SetLevel(grows ? level + 1 : level - 1);
    THost::Log({"CheckCityDynamic", city->Name, "in", uid, common.Name,
                grows ? "has gained a level and is now level" : "has lost a level and is now level", city->Level});
    if (!city->Faction) city->ResolveFaction();
    if (TFaction* owner = city->Faction; owner && (grows || common.Forage == 1))
        owner->GetGameEvents().MakeCityChangeEvent(uid, city->Name, city->Level, grows, !grows, false);
}

} // namespace UCityDynamics

bool THost::CheckCityDynamic() {
    if (!UPopulationRules::SocialTurn(*GameSim, USettings::stcPopDynamicFreq)) return true;
    return PhaseFrame("CheckCityDynamic", [this] {
        TRegionCmns& commons = *GameSim->RegionCmns();
        for (int32_t r = 0; r < commons.Count(); ++r) UCityDynamics::CheckRegion(commons, *commons.Get(r));
    });
}
