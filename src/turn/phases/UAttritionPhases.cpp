// The pre-turn phases that wear forces down where they stand: harsh weather
// takes hits from stacks without shelter, and under the hardened-attrition
// rule every unit loses cohesion and hits by its region each turn.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <cmath>
#include <string>

namespace UAttritionPhases {

// Loss kinds of a faction: weather, and none.
constexpr uint8_t WeatherLossCause = 0, NoLossCause = 6;
// Friendly control from which the owner's structures shelter its side.
constexpr int32_t ShelterControl = 50;
// The AI level of factions the hardened attrition never wears down.
constexpr int32_t ExemptAILevel = 4;

// The stack shelters in its region: it belongs to the owner's side and the
// owner's record holds a city, depot or fort it controls enough (land) or
// a harbour (naval).
bool IsSheltered(TGroup& group, const TFaction* owner, const TRegion* ownerRecord, bool allied) {
    if (!allied || !ownerRecord) return false;
    const int32_t kind = group.GetKind();
    if (kind == 0)
        return (ownerRecord->GetCity() || ownerRecord->GetDepot() || ownerRecord->GetFort()) &&
               ownerRecord->GetFriendlyControl() >= ShelterControl;
    return kind == 2 && ownerRecord->GetHarbor() && owner;
}

// The weather's hits on an exposed stack, rounded.
int32_t HarshnessDamage(TGroup& group, TRegionCmn& common, const TRegion* ownerRecord, bool allied) {
    double damage = group.GetWeatherAttrition() * UGlobVar::NumTurnsInRow;
    if (group.GetKind() == 0 && group.CountSupplyUnits() > 0) damage = damage * 90 / 100;
    if (common.GetDevelopmentLevel() > 1) damage = damage * 80 / 100;
    if (group.EntrenchLevel > 0) damage = damage * UGlobProc::CompoundPercent(80, group.EntrenchLevel) / 100;
    if (allied) damage = damage * (ShelterControl - (ownerRecord ? ownerRecord->GetFriendlyControl() : 0)) / 100;
    return int32_t(std::nearbyint(damage));
}

void WearDown(TGroup* group, TRegionCmn& common, int32_t damage) {
    TFaction* faction = group->GetFaction();
    if (!faction) return;
    TDamageRequest request;
    UDamageRequest::InitDamageRequest(request);
    request.Amount = damage;
    request.Attrition = 1;
    faction->LossCause = WeatherLossCause;
    const bool destroyed = group->MakeDamage(request);
    if (!group->IsFixed(true, 0) && request.HitsDone > 0)
        faction->GetGameEvents().MakeWeatherDamagesEvent(group->GetName(), common.UID, request.HitsDone);
    if (destroyed) faction->KillGroup(group, true);
    faction->LossCause = NoLossCause;
    faction->PostLossEvents();
}

} // namespace UAttritionPhases

bool THost::CheckHarshnessDamage() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    Log({"Starting CheckHarshnessDamage"});
    if (GameSim->TutorialScenario) return true;
    int32_t regionUID = -1;
    if (!UProfiler::GuardedCall(
            "THost.CheckHarshnessDamage",
            [&] {
                using namespace UAttritionPhases;
                TRegionCmns& commons = *GameSim->RegionCmns();
                const TWeather* weather = GameSim->Weather();
                for (int32_t r = 0; r < commons.Count(); ++r) {
                    TRegionCmn* common = commons.Get(r);
                    // The trade boxes of the trade areas (their maritime trade
                    // regions) know no weather wear.
                    if (!common || common->Groups.Count() == 0 || (common->GetDef() && common->GetDef()->IsCommerce))
                        continue;
                    regionUID = common->UID;
                    if (!weather || weather->GetWeatherHarshness(regionUID) == 0) continue;
                    TFaction* owner = commons.GetStructureOwner(regionUID);
                    TRegion* ownerRecord = owner ? owner->GetRegions().Fetch(regionUID, true) : nullptr;
                    for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
                        if (g >= common->Groups.Count()) continue;
                        TGroup* group = common->Groups.Get(g);
                        const TFaction* faction = group->GetFaction();
                        const bool allied =
                            owner && faction && (faction == owner || owner->IsAllyOfUID(faction->UID));
                        if (IsSheltered(*group, owner, ownerRecord, allied)) continue;
                        const int32_t damage = HarshnessDamage(*group, *common, ownerRecord, allied);
                        if (damage > 0) WearDown(group, *common, damage);
                    }
                }
            },
            2, [&regionUID] { return TLogValues{"in region", regionUID}; }))
        return false;
    ProcessMessages();
    Log({"Ending CheckHarshnessDamage"});
    return true;
}

bool THost::ApplyHardenedAttrition() {
    if (USettings::HardAttrition == 0 || !GameSim) return true;
    Log({"Starting Apply Hardened Attrition"});
    if (GameSim->TutorialScenario) return true;
    if (!UProfiler::GuardedCall("THost.ApplyHardenedAttrition", [this] {
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (faction.AILevel == UAttritionPhases::ExemptAILevel ||
                    (faction.AILevel != 0 && USettings::HardAttrition == 1))
                    continue;
                int32_t count = 0;
                TListRegions& records = faction.GetRegions();
                for (int32_t r = 0; r < records.Count(); ++r) {
                    TRegion& record = *records.Get(r);
                    const TListGroups& groups = record.GetGroups();
                    for (int32_t g = 0; g < groups.Count(); ++g)
                        for (int32_t u = 0; u < groups.Get(g)->Count(); ++u)
                            count += groups.Get(g)->GetUnit(u)->ApplyHardenedAttrition(record.UID);
                }
                Log({"Apply Hardened Attrition", int32_t(faction.UID), faction.GetName(), "had", count,
                     "Element(s) suffering from Attrition."});
            }
        }, 2))
        return false;
    ProcessMessages();
    Log({"Ending Apply Hardened Attrition"});
    return true;
}
