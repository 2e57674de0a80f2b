// The standing orders a stack takes from its chosen agenda: its posture,
// whether it enters or leaves the city of its region, whether it assaults,
// and the special orders of the stack panel the agenda and the situation
// call for.
#include "ai/UAIEngine.h"

#include "ai/UAIAgenda.h"
#include "core/UGlobProc.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

#include <cmath>

namespace {

using namespace UGroup;

// The assault: the ratio of power to opposition a stack needs, 140 percent,
// or per level of an enemy structure 100 percent more; four fifths of it in
// the cold season.
constexpr double BaseAssaultRatio = 1.40;
constexpr double ColdSeasonPct = 80.0;
// Hostile power counts half as much again in the outnumbered test.
constexpr int32_t OutnumberedPct = 150;
// A stack may leave its city where the local ratio is above 2.
constexpr double LeaveCityRatio = 2.00;
// The city score: per fort level, without combat units, per entrenchment
// level, per 100 points of power.
constexpr int32_t CityFortScore = 25, CityNoCombatScore = 25, CityEntrenchScore = 10, CityPowerScore = -5;
// Destroying a depot (order 10) where the local ratio is at most 0.20.
constexpr double DestroyDepotRatio = 0.20;
// The agenda kinds the assault decision is made for, the holding kinds and
// the defensive ones.
const TAgendaKinds AssaultKinds = {1, 6, 11, 18};
const TAgendaKinds HoldingKinds = {2, 9, 14, 16, 17, 19};
const TAgendaKinds DefensiveKinds = {21, 22, 28, 29, 30, 31, 32};
// Kinds whose stacks evade (order 29) whatever they hold.
const TAgendaKinds EvadingKinds = {4, 23, 28, 31, 32};
constexpr int32_t SuperiorityKind = 5;
// The naval stacks of a transport or amphibious operation for a region.
const TAgendaKinds CargoKinds = {4, 35};

} // namespace

bool TAIEngine::IsOutnumbered(TGroup& stack) {
    TFaction* faction = stack.GetFaction();
    if (!faction) return false;
    const TRegionCmns& cmns = *GameSim->RegionCmns();
    const int32_t region = stack.StartSubSpace, kind = stack.GetKind();
    if (!cmns.HasHostileGroups(region, false)) return false;
    if (cmns.GetMostPowFriendlyGroup(faction, region, kind) == &stack) return false;
    const int64_t hostile = cmns.GetHostilePowerInRegion(faction, region, kind, true, false);
    return hostile * OutnumberedPct / 100 > cmns.GetFriendlyPowerInRegion(faction, region, kind);
}

void TAIEngine::SetAgendaOrders(TFaction& faction, TArea& /*theater*/, TAIAgenda& agenda, TGroup& stack) {
    TGameSim& world = *GameSim;
    const TRegionCmns& cmns = *world.RegionCmns();
    // 1.
    if (stack.IsFixed(true, 0)) return;
    // 2.
    stack.SetSpecOrder(OrderAssault, false, true);
    for (const int32_t order : {agenda.SpecOrder1, agenda.SpecOrder2, agenda.SpecOrder3})
        if (order != -1) stack.SetSpecOrder(order, true, true);
    // 3.
    if (stack.IsGHQStack()) stack.PropagatePosture(0, false);
    const bool land = stack.GetKind() == LandKind;
    TRegion* here = stack.pStartRegion();
    TRegion* destination = agenda.RegionUID != -1 && UAIShared::IsRegion(agenda.RegionUID)
                               ? faction.GetRegions().Fetch(agenda.RegionUID, true)
                               : nullptr;
    const int32_t power = stack.GetPower();
    const int32_t combatUnits = stack.CountCombatUnits(false);
    // 4.
    bool assault = false;
    if (agenda.Posture != -1) {
        stack.SetPosture(agenda.Posture);
    } else {
        int32_t posture = Defensive;
        const int32_t kind = agenda.Kind;
        if (kind == SuperiorityKind) {
            posture = Offensive;
        } else if (DefensiveKinds.Has(kind)) {
            posture = Defensive;
        } else if (AssaultKinds.Has(kind)) {
            posture = Offensive;
            const int32_t target = agenda.RegionUID;
            if (destination && cmns.GetDetectionLevel(target, &faction, 0) > 0 &&
                cmns.HasHostileStructure(faction.UID, target, false)) {
                if (world.CurrentTurn == world.LastTurn) {
                    assault = true;
                } else {
                    double ratio = BaseAssaultRatio;
                    const TStructure* structure = cmns.GetMainStructure(target);
                    if (structure && structure->Faction && structure->Faction->IsEnemyOf(&faction)) {
                        double raiders = 0, mobile = 0;
                        stack.GetAssaultShares(raiders, mobile);
                        ratio = structure->Level + 1 + raiders / 100.0 + mobile / 100.0;
                    }
                    if (world.Weather() && world.Weather()->IsColdSeasonTurn(stack.StartSubSpace, world.CurrentTurn))
                        ratio = ratio * ColdSeasonPct / 100.0;
                    const int32_t opposing = std::max(
                        1, stack.StartSubSpace == target ? destination->AIOppPower : destination->AIThreat);
                    assault = double(power) / opposing >= ratio;
                }
            }
        } else if (land && HoldingKinds.Has(kind)) {
            const bool outnumbered = IsOutnumbered(stack);
            const bool moving = stack.HasMoveOrder();
            const bool city = here && here->GetCity();
            if (!outnumbered && !moving && city && (power == 0 || combatUnits == 0)) {
                stack.SetInCity(1);
                posture = Defensive;
            } else if (!outnumbered && combatUnits > 0 && !moving && here && here->LocalRatio > LeaveCityRatio &&
                       power > here->AIThreat) {
                stack.SetInCity(0);
                posture = Offensive;
            } else {
                posture = Defensive;
                if (moving) {
                    stack.SetInCity(0);
                } else if (city) {
                    int32_t score = 0;
                    if (const TStructure* fort = here->GetFort()) score += CityFortScore * fort->Level;
                    if (combatUnits == 0) score += CityNoCombatScore;
                    score += (stack.InCity == 1 ? CityEntrenchScore : -CityEntrenchScore) * stack.EntrenchLevel;
                    score += int32_t(std::nearbyint(double(power) / 100.0 * CityPowerScore));
                    score += 100 - stack.GetAvgDefFireMod(stack.StartSubSpace);
                    if (UGlobProc::Dice(100) <= score) stack.SetInCity(1);
                } else {
                    stack.SetInCity(0);
                }
            }
        } else {
            // The default rule, also of the other kinds of a stack that is
            // not land.
            posture = Defensive;
            if (land && combatUnits == 0 && !stack.HasMoveOrder() && here && here->GetCity()) {
                stack.SetInCity(1);
            } else if (land && stack.HasMoveOrder()) {
                const TRegionCmn* target = cmns.Get(stack.EndSubSpace);
                if (target && target->Structures.Count() > 0) stack.SetSpecOrder(OrderEnterCity, true, true);
            }
        }
        if (stack.Posture != posture) stack.SetPosture(posture);
    }
    // 5.
    if (IsOutnumbered(stack)) stack.SetPosture(Defensive);
    // 6.
    if (land && stack.InCity == 1 && !stack.HasMoveOrder() && power > 0) stack.SetSpecOrder(OrderLeaveCity, true, true);
    // 7.
    if (land && assault) {
        if (!stack.HasSpecOrder(OrderAssault)) stack.SetSpecOrder(OrderAssault, true, true);
        if (stack.Posture == -1) stack.SetPosture(Offensive);
    }
    // 8. Naval bombardment: a fleet where transports of the region's
    // landings wait, a shore battery by chance.
    stack.SetSpecOrder(OrderNavalBombardment, false, true);
    if (stack.GetKind() == NavalKind) {
        if (!stack.HasBombarded && !stack.IsNavalInPort() && stack.CanEnterRegion(stack.StartSubSpace, false) &&
            stack.GetBombardRange() >= USettings::bmbRange &&
            GetAgendaPowerInRegion(faction, stack.StartSubSpace, false, true, NavalKind, 2, CargoKinds) > 0)
            stack.SetSpecOrder(OrderNavalBombardment, true, true);
    } else if (land && stack.CanBombard()) {
        stack.SetSpecOrder(OrderNavalBombardment, UGlobProc::Dice(1000) <= power, true);
    }
    // 9. Destroying the depot of a lost region; the railways' orders (27
    // and 22) wait for the rail repair and war supply levels of the AI.
    for (const int32_t order : {OrderDestroyStructure, OrderDestroyRailway, OrderBuildRailway})
        if (stack.HasSpecOrder(order)) stack.SetSpecOrder(order, false, true);
    if (here && here->GetDepot() && stack.CanUseSpecOrder(OrderDestroyStructure) &&
        here->LocalRatio <= DestroyDepotRatio && !here->GetFort() && here->WasBesieged == 0)
        stack.SetSpecOrder(OrderDestroyStructure, true, true);
    // 10.
    if (stack.Count() > 0 && stack.IsLeadersOnly()) stack.SetPosture(Passive);
    // 11. Raider stacks evade too once the AI tells them apart.
    if ((EvadingKinds.Has(agenda.Kind) || combatUnits == 0) && stack.CanUseSpecOrder(OrderEvade))
        stack.SetSpecOrder(OrderEvade, true, true);
    // 12.
    if (agenda.Kind == SuperiorityKind && stack.CanUseSpecOrder(OrderNavalInterception))
        stack.SetSpecOrder(OrderNavalInterception, true, true);
    // 13.
    if (USettings::rulROE) stack.SetROE(1);
}
