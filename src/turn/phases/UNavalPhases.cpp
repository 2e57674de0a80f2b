// The naval daily phases: fleets that stand in ports they may not use are
// ejected or captured, fleets under the bombardment order fire on the enemy
// stacks of the coasts beside them and take their return fire, and every
// third day the commerce war is fought in the sea zones of the trade.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URuleHelpers.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UNavalPhases {

using UGroup::OrderNavalBombardment;
// Damage requests of the bombardment: hits per pick, and the hits floor of
// the shots at the target and of the return fire.
constexpr int32_t BombardHitsPerPick = 10, TargetHitsFloor = 50, ReturnHitsFloor = 0;
// Repaints of the bombardment animation.
constexpr int32_t AnimationFrames = 75;
// Loss kinds of a faction: naval fire, and none.
constexpr uint8_t NavalLossCause = 1, NoLossCause = 6;
// Region-common update flag of stacks that changed.
constexpr int32_t UpdateStacks = 16;
// Damage filters: against land targets, against naval targets.
constexpr int32_t AgainstLand = 0, AgainstNaval = 2;
// Commerce war: the engagement thresholds by posture and the evasion factor.
constexpr int32_t PostureThreshold[3] = {100, 150, 250};
// Weighs the target's evasion against the attacker's when an outmatched attacker tries to break
// off in Engage.
constexpr int32_t EvasionFactor = 20;
constexpr int32_t CommerceWarEvery = 3;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double x) { return int32_t(std::nearbyint(x)); }

std::string GroupText(const TGroup& group) { return std::to_string(group.UID) + " " + group.GetName(); }

// The stack takes the request with its faction's loss kind set to naval
// fire; an emptied stack is removed (its pointer then cleared). The hits
// it lost.
int32_t TakeFire(TGroup*& group, TDamageRequest& request) {
    // The faction is fetched first because KillGroup may clear the stack pointer, which the caller
    // handed over by reference. Callers must test their pointer for null afterwards and copy names
    // or regions they need beforehand.
    TFaction* faction = group->GetFaction();
    if (faction) faction->LossCause = NavalLossCause;
    group->MakeDamage(request);
    // Only a stack with a faction can be removed; one without an owner stays in place even when it
    // is empty.
    if (faction && group->Count() == 0) faction->KillGroup(group, true);
    if (faction) {
        // The loss kind is set back before the loss events are posted, so losses booked later are
        // not counted as naval fire.
        faction->LossCause = NoLossCause;
        faction->PostLossEvents();
    }
    return request.HitsDone;
}

// The defaults are filled in first and then overridden, so a field not named here keeps its
// initial value. The commerce war does not use this helper and leaves its requests at the defaults
// apart from the amount.
TDamageRequest Request(int32_t amount, int32_t floor, bool bombardment) {
    TDamageRequest request;
    UDamageRequest::InitDamageRequest(request);
    request.Amount = amount;
    request.HitsPerPick = BombardHitsPerPick;
    request.HitsFloor = floor;
    request.Protection = bombardment ? 1 : 0;
    return request;
}

void UpdateCommon(TRegionCmns& commons, int32_t region) {
    if (TRegionCmn* common = commons.Get(region)) common->Update(UpdateStacks);
}

// ---- Bombardment -------------------------------------------------------------------------------

class TBombardment {
public:
    // The step text belongs to the calling phase, which reads it for its error entry; it must
    // outlive this object.
    TBombardment(THost& host, TGameSim& game, std::string& step) : Host(host), Game(game), Step(step) {}
    void Fire(TGroup* fleet);

private:
    THost& Host;
    TGameSim& Game;
    std::string& Step;
    TRandomBag Bag;
    void FillBag(TGroup& fleet);
    void Repaint() {
        for (int32_t i = 0; i < AnimationFrames; ++i) Host.Repaint(-1);
    }
};

void TBombardment::FillBag(TGroup& fleet) {
    // Cleared before the early returns, so a fleet without a faction or region record ends with no
    // targets. Fire can also leave entries behind when the fleet is lost or has no firepower, and
    // those must not pass to the next fleet.
    Bag.Clear();
    TFaction* faction = fleet.GetFaction();
    TRegion* record = fleet.pStartRegion();
    if (!faction || !record) return;
    record->BuildNeighbourList(true);
    TRegionCmns& commons = *Game.RegionCmns();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    for (TRegion* neighbour : record->Neighbours) {
        if (!neighbour) continue;
        TRegionCmn* common = commons.Get(neighbour->UID);
        if (!common || common->BlockState != 0) continue;
        if (defs && !defs->RegionAreLinked(fleet.StartSubSpace, neighbour->UID, false, true)) continue;
        // Tells whether this coast has a land action or sea transport to support; the target test
        // below uses it both ways.
        const bool supports = neighbour->HasOffensiveLandGroupOut() || neighbour->HasDefensiveLandGroupOut() ||
                              record->HasSeaTransportTo(neighbour->UID);
        const bool enemyHarbour = commons.GetEnemyHarborLevel(faction->UID, neighbour->UID) > 0;
        const bool fort = common->Structures.GetFort() != nullptr;
        for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
            TGroup& candidate = *common->Groups.Get(g);
            const TFaction* owner = candidate.GetFaction();
            // Stacks without an owner, stacks of factions that are not enemies and stacks the
            // fleet's faction can't see are never targets.
            if (!owner || !faction->IsEnemyOfUID(owner->UID) || !candidate.IsSeenBy(faction, candidate.GetWeather()))
                continue;
            const bool inCity = candidate.InCity == 1;
            // Four ways to qualify. Free fire takes every stack; the support option takes every
            // stack on a supported coast. With both options off, a supported coast offers only
            // kind 0 stacks in the city of an enemy harbour. An unsupported coast offers, under
            // the fort rule, only stacks able to bombard that carry the bombardment order or sit
            // in a city with a fort.
            const bool target =
                USettings::bmbAllowFreeFireAnyCoastal || (USettings::bmbAllowSupportAnyCoastal && supports) ||
                (supports && candidate.GetKind() == 0 && inCity && enemyHarbour) ||
                (!supports && USettings::rulExtFortFiring && candidate.CanBombard() &&
                 (candidate.HasSpecOrder(OrderNavalBombardment) || (inCity && fort)));
            // Kept by UID and not by pointer, since a stack can be gone by the time it is drawn;
            // Fire looks it up again.
            if (target) Bag.Add(candidate.UID, candidate.Count(), false);
        }
    }
}

void TBombardment::Fire(TGroup* fleet) {
    Step = "Bombarder: " + GroupText(*fleet);
    FillBag(*fleet);
    if (Bag.Count() == 0) return;
    Step = "Bombard Value - " + GroupText(*fleet);
    // Measured once, before the first shot, and used against every target; losses from return fire
    // do not lower it for later targets.
    const int32_t value = fleet->GetDamageCapabilityAtRange(USettings::bmbRange, AgainstLand, true, false, false);
    // Set only once there is a target, but before the firepower test, so a fleet with targets and
    // no firepower still counts as having bombarded.
    fleet->HasBombarded = true;
    if (value == 0) return;
    TRegionCmns& commons = *Game.RegionCmns();
    TFaction* faction = fleet->GetFaction();
    // Name and region are copied now because return fire may remove the fleet while the events
    // below still need them.
    const std::string fleetName = fleet->GetName();
    const int32_t fleetRegion = fleet->StartSubSpace;
    // The loop ends when the bag is empty or the fleet is lost, so it counts on each draw taking
    // an entry out.
    while (Bag.Count() > 0) {
        TGroup* target = Game.Factions()->GetGroupByUID(Bag.Draw(true, true));
        if (!target) continue;
        Step = "Target: " + GroupText(*target);
        TFaction* targetFaction = target->GetFaction();
        const std::string targetName = target->GetName();
        const int32_t targetRegion = target->StartSubSpace;
        // All stacks of the target's faction in that region answer, not just the one hit: two
        // stacks worth 30 and 20 return 50. The sum is taken before the shot, so the target's
        // losses do not weaken the answer.
        int32_t returnFire = 0;
        if (TRegion* record = targetFaction ? targetFaction->GetRegions().Fetch(targetRegion, false) : nullptr)
            for (int32_t g = 0; g < record->GetGroups().Count(); ++g)
                returnFire += record->GetGroups().Get(g)->GetDamageCapabilityAtRange(USettings::bmbRange, AgainstNaval,
                                                                                     true, false, false);
        Repaint();

        Step = "Call Make Damage With : AdjGroup " + GroupText(*target);
        target->ReleaseFixedUnits();
        TDamageRequest shot = Request(value, TargetHitsFloor, true);
        // The text is made before the shot, as the target pointer may be null after TakeFire.
        const std::string targetText = GroupText(*target);
        const int32_t targetLosses = TakeFire(target, shot);
        if (!target) Step = "Target Killed: " + targetText;
        UpdateCommon(commons, targetRegion);

        Step = "Call MakeDamage with: Group " + GroupText(*fleet);
        fleet->ReleaseFixedUnits();
        int32_t fleetLosses = 0;
        // Without return fire the fleet's losses stay at 0, and both events are still sent.
        if (returnFire > 0) {
            TDamageRequest answer = Request(returnFire, ReturnHitsFloor, true);
            const std::string fleetText = GroupText(*fleet);
            fleetLosses = TakeFire(fleet, answer);
            if (!fleet) Step = "Bombarder Killed: " + fleetText;
        }
        UpdateCommon(commons, fleet ? fleet->StartSubSpace : fleetRegion);
        // The events point to the target's region while the fleet survives, and to the fleet's own
        // region when it was lost.
        const int32_t region = fleet ? targetRegion : fleetRegion;
        if (faction)
            faction->GetGameEvents().MakeBombardingEvent(fleetName, targetName, fleetLosses, targetLosses, region);
        if (targetFaction)
            targetFaction->GetGameEvents().MakeBombardedEvent(fleetName, targetName, fleetLosses, targetLosses,
                                                              region);
        // A lost fleet leaves its remaining targets in the bag unfired; the next FillBag clears
        // them.
        if (!fleet) return;
    }
}

// ---- Commerce war ------------------------------------------------------------------------------

class TCommerceWar {
public:
    TCommerceWar(THost& host, TGameSim& game, std::string& step) : Host(host), Game(game), Step(step) {}
    void Region(int32_t region);

private:
    THost& Host;
    TGameSim& Game;
    std::string& Step;
    // True when the attacker was removed.
    bool Engage(TGroup*& attacker, int32_t region, int32_t kind);
};

void TCommerceWar::Region(int32_t region) {
    Step = "RgnUID: " + std::to_string(region);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Stacks of kind 0 fight in land regions and of kind 2 elsewhere; without region definitions
    // every region counts as the latter.
    const int32_t kind = defs && defs->IsLandRegion(region) ? 0 : 2;
    TRegionCmns& commons = *Game.RegionCmns();
    TFactions& factions = *Game.Factions();
    // Every faction gets its turn as the attacker, so two hostile stacks can meet twice in one
    // region on the same day, once from each side.
    for (int32_t f = 0; f < factions.Count(); ++f) {
        TFaction& faction = *factions.Get(f);
        TRegion* record = faction.GetRegions().Fetch(region, true);
        if (!record) continue;
        // A side outgunned in one of its own commerce zones keeps its ships
        // out of the fight.
        if (record->IsCommerceZoneAlt() && commons.GetHostilePowerInRegion(&faction, region, kind, true, false) >
                                               commons.GetFriendlyPowerInRegion(&faction, region, kind))
            continue;
        const TListGroups& groups = record->GetGroups();
        for (int32_t g = groups.Count() - 1; g >= 0; --g) {
            // Engage can remove stacks, so the index is tested against the current count. If the
            // list shrinks from 5 to 3 after index 4, index 3 is skipped and the loop goes on at
            // 2.
            if (g >= groups.Count()) continue;
            TGroup* attacker = groups.Get(g);
            if (attacker->GetKind() != kind || attacker->CountCombatUnits(false) == 0) continue;
            Step = "RgnUID: " + std::to_string(region) + " Group: " + GroupText(*attacker);
            Engage(attacker, region, kind);
        }
    }
}

bool TCommerceWar::Engage(TGroup*& attacker, int32_t region, int32_t kind) {
    TRegionCmns& commons = *Game.RegionCmns();
    TFaction* attackerFaction = attacker->GetFaction();
    if (!attackerFaction) return false;
    TGroup* target = commons.PickRandomEnemyGroup(attackerFaction->UID, region, kind);
    if (!target) return false;
    TFaction* targetFaction = target->GetFaction();

    // A patrol value of 16 with a power setting of 50 gives 16^0.5 = 4, and a handling percentage
    // of 150 makes that b = 6. A target evasion of 4 with a coefficient of 50 gives c = 2, so the
    // stacks meet on a die of 3 or less.
    const int32_t a = Nearest(std::pow(double(attacker->GetPatrolValue()),
                                       USettings::omwNavChanceToEngagePower / 100.0));
    const int32_t b = Nearest(a * double(URuleHelpers::GetOMBHandlingPercent()) / 100.0);
    // The floor of 1 keeps the division below away from zero and stops a low evasion from raising
    // the chance above b.
    const double c = std::max(1.0, target->GetEvasion() * double(USettings::omwNavChangeToEvadeCoeff) / 100.0);
    if (UGlobProc::Dice(100) > UGlobProc::RandomRound(b / c)) return false;
    // The posture test also guards the table index; other postures never break off. At posture 2 a
    // target of power 200 counts as 500, so an attacker of 400 is outmatched. With evasion 60
    // against 2 it then escapes on a die of 60 - 20 * 2 = 20 or less. The 64-bit product keeps
    // large powers from overflowing.
    if (attacker->Posture >= 0 && attacker->Posture <= 2 &&
        target->GetPower() * int64_t(PostureThreshold[attacker->Posture]) / 100.0 > attacker->GetPower() &&
        attacker->GetEvasion() - EvasionFactor * target->GetEvasion() >= UGlobProc::Dice(100))
        return false;
    // The animation runs only when the current faction is one of the two sides.
    if (Game.CurrentFaction && (Game.CurrentFaction == attackerFaction || Game.CurrentFaction == targetFaction))
        for (int32_t i = 0; i < AnimationFrames; ++i) Host.Repaint(-1);

    // Both strengths are measured before any damage is dealt, so the exchange is simultaneous: a
    // target that is destroyed still returns its full fire.
    const int32_t dS = attacker->GetDamageCapabilityAtRange(USettings::bmbOMBWarRange, kind, true, false, false);
    const int32_t dT = target->GetDamageCapabilityAtRange(USettings::bmbOMBWarRange, kind, true, false, false);
    // Lone leaders don't count as fighting units, and the minimum of 1 keeps the divisions below
    // valid for a stack made only of them.
    const int32_t nS = std::max(1, attacker->Count() - attacker->CountLoneLeaders());
    const int32_t nT = std::max(1, target->Count() - target->CountLoneLeaders());
    const double ratio = USettings::omwMaxUnitsRatio / 100.0;
    // Caps how much of a larger stack can bear on a smaller one. With damage 100 from 10 units
    // against 2 units and a ratio setting of 200, the attacker is held to 2 * 2 * 100 / 10 = 40.
    const int32_t byAttacker = Nearest(std::min(double(dS), nT * ratio * dS / nS));
    const int32_t byTarget = Nearest(std::min(double(dT), nS * ratio * dT / nT));
    const std::string attackerName = attacker->GetName(), targetName = target->GetName();
    THost::Log({"CheckOMBWarfare", attackerName, "vs.", targetName, region,
                commons.Get(region) ? commons.Get(region)->Name : std::string(), "will try to inflict respectively",
                byAttacker, "and", byTarget, "damages"});
    // Under handling 0 both sides lose cohesion before the hits land, with a separate die for each
    // element.
    if (USettings::OMBHandling == 0)
        for (TGroup* group : {attacker, target})
            for (int32_t u = 0; u < group->Count(); ++u)
                for (int32_t e = 0; e < group->GetUnit(u)->Count(); ++e) {
                    TSubUnit& element = *group->GetUnit(u)->GetSubUnit(e);
                    element.SetCohesion(element.GetCohesion() - UGlobProc::Dice(USettings::omwCohesionLossOnExchange));
                }
    // Counted before the fire so that the difference afterwards gives what was sunk.
    const int32_t ships = target->CountAbility(TGroup::CommerceShipAbility);
    const int32_t shipValue = target->GetAbilityTotal(TGroup::CommerceShipAbility);

    TDamageRequest atTarget;
    UDamageRequest::InitDamageRequest(atTarget);
    atTarget.Amount = byAttacker;
    const int32_t targetLosses = TakeFire(target, atTarget);
    TDamageRequest atAttacker;
    UDamageRequest::InitDamageRequest(atAttacker);
    atAttacker.Amount = byTarget;
    const int32_t attackerLosses = TakeFire(attacker, atAttacker);

    if (USettings::rulEngagementPts > 0 && targetFaction) {
        // A removed target has lost everything it had, so the full earlier value stands. If 12
        // falls to 5, the 7 sunk at a setting of 50 are worth 3.5, which is then rounded to whole
        // points.
        const int32_t sunkValue = target ? shipValue - target->GetAbilityTotal(TGroup::CommerceShipAbility) : shipValue;
        const int32_t sunk = target ? ships - target->CountAbility(TGroup::CommerceShipAbility) : ships;
        const int32_t points = UGlobProc::RandomRound(sunkValue * double(USettings::eptEngagementPtsOMBW) / 100.0);
        if (points != 0) {
            // The points are a transfer: what the attacker's faction gains, the target's faction
            // loses.
            attackerFaction->SetEP(attackerFaction->GetEP() + points);
            targetFaction->SetEP(targetFaction->GetEP() - points);
            attackerFaction->GetGameEvents().MakeEPtsGainCorsairsEvent(sunk, region, points);
            targetFaction->GetGameEvents().MakeEPtsLossCorsairsEvent(sunk, region, points);
        }
    }
    attackerFaction->GetGameEvents().MakeSeaExchangeEvent(attackerName, targetName, attackerLosses, targetLosses,
                                                          region);
    if (targetFaction)
        targetFaction->GetGameEvents().MakeSeaExchangeEvent(attackerName, targetName, attackerLosses, targetLosses,
                                                            region);
    UpdateCommon(commons, region);
    return attacker == nullptr;
}

} // namespace UNavalPhases

bool THost::CheckFleets() {
    if (!GameSim) return true;
    return PhaseFrame("CheckFleets", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TListRegions& records = factions.Get(f)->GetRegions();
            // Each region record judges its own fleets; the count is read anew on every pass, so
            // the loop follows a list that changes length.
            for (int32_t r = 0; r < records.Count(); ++r) records.Get(r)->CheckEjectFleets(true);
        }
    });
}

bool THost::CheckBombardment() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    // Declared outside the guarded body so the error lambda can still read the last step reached;
    // TBombardment writes to it through a reference.
    std::string step = "Init";
    return PhaseFrame(
        "CheckBombardment",
        [this, &step] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            UNavalPhases::TBombardment bombardment(*this, *GameSim, step);
            for (int32_t r = 0; r < commons.Count(); ++r) {
                TRegionCmn* common = commons.Get(r);
                if (!common) continue;
                for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
                    // Return fire can remove the firing fleet from this list, so the index is
                    // tested again before it is used.
                    if (g >= common->Groups.Count()) continue;
                    TGroup* fleet = common->Groups.Get(g);
                    if (fleet->HasSpecOrder(UNavalPhases::OrderNavalBombardment) && fleet->CanFleetBombard())
                        bombardment.Fire(fleet);
                }
            }
        },
        [&step] { return TLogValues{step}; });
}

bool THost::CheckOMBWarfare() {
    Log({"Starting CheckOMBWarfare"});
    // The commerce war runs on days divisible by 3, such as 3, 6 and 9; on other days the phase
    // reports success without fighting.
    if (!GameSim || !GameSim->RegionCmns() || Day % UNavalPhases::CommerceWarEvery != 0) return true;
    std::string step;
    // A fault ends the day's commerce war, logged, but not the turn.
    if (UProfiler::GuardedCall(
            "THost.CheckOMBWarfare",
            [this, &step] {
                UNavalPhases::TCommerceWar war(*this, *GameSim, step);
                // Regions are fought in pool order and losses take effect at once, so a later
                // region sees the stacks as earlier fights left them.
                for (int32_t i = 0; i < NavalPoolRegions.Count(); ++i) war.Region(NavalPoolRegions.GetValue(i));
            },
            2, [&step] { return TLogValues{step}; })) {
        ProcessMessages();
        Log({"Ending CheckOMBWarfare"});
    }
    return true;
}
