// The daily battle phase: every region where stacks of two factions at war
// meet goes to the battle engine, after the sorties of stacks ordered out of
// their city and the call-off of assaults that lack a breach or cohesion.
// Around the battles, fleets under the automatic-interception order move into
// neighbouring waters where a visible enemy fleet stands, and come back.
#include "turn/UHost.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UGameEvent.h"
#include "combat/UBattleEngine.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UGameStateLink.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace UBattlePhase {

using UGroup::OrderLeaveCity;
using UGroup::OrderNavalInterception;
constexpr int32_t LandKind = 0, NavalKind = 2;
constexpr int32_t RelationOwn = 0, RelationHostile = 3;
constexpr int32_t OutsideCity = 2, AnyPosition = 0;
constexpr int32_t OffensiveOnlyMask = 0x0002;

// One switch of the three is enough, although the code below moves naval stacks only. With all
// three at 0, neither the outward move nor the return touches a stack.
bool InterceptionOn() {
    return USettings::rulAutoInterceptLand || USettings::rulAutoInterceptNav || USettings::rulAutoInterceptAir;
}

// Water that ships enter in the region's current weather.
bool IsOpenWater(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = UGameSim::GameSim;
    // Without a world or its weather record, navigability is judged for weather 0; without region
    // definitions no region counts as open water.
    const int32_t weather = world && world->Weather() ? world->Weather()->GetWeather(regionUID) : 0;
    return defs && defs->IsWaterRegion(regionUID) && defs->IsNavigable(regionUID, weather);
}

// Visible, non-retreating hostile fleets in the stack's region.
int32_t HostileFleetsBeside(const TRegionCmns& commons, TGroup* group, int32_t regionUID) {
    return commons.CountGroupsByRelation(NavalKind, group->GetFaction(), regionUID, RelationHostile, AnyPosition, true,
                                         true, false);
}

// Called when a fleet is drawn and again just before it moves. RestoreAutoIntercept parses this
// path text and reads both coordinates back.
void SaveInterceptRoute(TGroup* group) {
    group->Intercept.Path = group->GetPathList().ToFieldText();
    group->Intercept.DestX = group->DestPosX;
    group->Intercept.DestY = group->DestPosY;
}

} // namespace UBattlePhase

// Takes the smaller of two opposed strength ratios, so near-equal fleets weigh most and a mismatch
// either way weighs little. With 10 units on each side, power 100 against 100 gives min(100/110,
// 110/110), weight 91; power 300 against 100 gives min(300/110, 110/310), weight 35. The floor of
// 1 keeps a hopeless target in the draw, and max(1.0, ...) keeps the divisors above zero.
int32_t THost::GetInterceptWeight(TGroup* interceptor, TGroup* target) {
    const double pi = interceptor->GetPower(), pt = target->GetPower();
    const double ui = interceptor->Count(), ut = target->Count();
    const double ratio = std::min(pi / (std::max(1.0, pt) + ut), (pt + ut) / (std::max(1.0, pi) + ui));
    return std::max(1, int32_t(std::nearbyint(100.0 * ratio)));
}

// Works in two passes: the region scan only collects the UIDs of willing fleets, then fleets are
// drawn by weight and moved one at a time. Moving them during the scan would change the stack
// lists being walked and could bring the same fleet up twice.
bool THost::CheckAutoIntercept() {
    using namespace UBattlePhase;
    if (!InterceptionOn()) return true;
    Log({"Starting CheckAutoIntercept"});
    // Holds the stage last reached, so that the handler at the end can log where an exception
    // struck.
    std::string step = "Init";
    try {
        TRegionCmns& commons = *GameSim->RegionCmns();
        TRandomBag interceptors;
        for (int32_t r = 0; r < commons.Count(); ++r) {
            const TRegionCmn* common = commons.Get(r);
            if (common->Groups.Count() == 0 || !IsOpenWater(r)) continue;
            step = "Naval Intercept Segment, Region: " + std::to_string(r);
            for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
                TGroup* group = common->Groups.Get(g);
                // A fleet that already shares its region with a visible enemy stays there to fight
                // instead of seeking another one.
                if (group->GetKind() != NavalKind || !group->HasSpecOrder(OrderNavalInterception) ||
                    !group->CanUseSpecOrder(OrderNavalInterception) || HostileFleetsBeside(commons, group, r) != 0)
                    continue;
                // Evasion times patrol value, scaled by 100 and held within 1 to 255: 40 times 10
                // gives 4, while 10 times 5 gives 0.5 and is raised to 1. The cast makes the
                // product and the division floating point.
                const double weight = double(group->GetLowestUnitEvasion()) * group->GetPatrolValue() / 100.0;
                interceptors.Add(group->UID, std::clamp(weight, 1.0, 255.0), false);
            }
        }
        step = "Naval Intercept Segment";
        while (interceptors.Count() > 0) {
            // The loop ends only with an empty bag, so it relies on each draw taking its entry
            // out. The UID is resolved anew here and a fleet that no longer resolves is passed
            // over.
            TGroup* group = GameSim->Factions()->GetGroupByUID(interceptors.Draw(true, true));
            if (!group) continue;
            step = "Naval Intercept Segment, Group picked: " + std::to_string(group->UID) + " " + group->GetName();
            // -1 means "not moved" to RestoreAutoIntercept. Every early exit below leaves this
            // mark in place, so a fleet that stays put is not sent anywhere afterwards.
            group->Intercept.OriginRegion = -1;
            group->Intercept.InCity = group->InCity;
            group->Intercept.EntrenchLevel = group->EntrenchLevel;
            group->Intercept.Posture = group->Posture;
            SaveInterceptRoute(group);
            const int32_t origin = group->StartSubSpace;
            // Repeated from the scan, because a fleet drawn earlier in this loop may have moved
            // into this region in the meantime.
            if (HostileFleetsBeside(commons, group, origin) > 0) continue;
            TFaction* faction = group->GetFaction();
            if (!faction) continue;
            TRandomBag targets;
            for (const int32_t linked : URegionDefs::RegionDefs->GetLinks(origin).RegionIDs()) {
                const TRegionCmn* common = commons.Get(linked);
                // A neighbour qualifies only if it holds stacks, can be navigated in its own
                // current weather and is not cut off by a blocked strait.
                if (!common || common->Groups.Count() == 0 || !IsOpenWater(linked) ||
                    group->IsStraitBlocked(origin, linked))
                    continue;
                for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                    TGroup* other = common->Groups.Get(g);
                    if (other->GetKind() == NavalKind && faction->IsEnemyOfUID(other->FactionUID) &&
                        other->IsSeenBy(faction, other->GetWeather()))
                        targets.Add(other->UID, GetInterceptWeight(group, other), false);
                }
            }
            if (targets.Count() == 0) continue;
            TGroup* target = GameSim->Factions()->GetGroupByUID(targets.Draw(true, true));
            if (!target) continue;
            // A target under the same interception order is met for certain. Otherwise the ratio
            // of patrol value to evasion is raised to 0.8, which flattens high ratios: patrol 64
            // against evasion 2 is 32 and yields 16. Evasion counts as at least 1, so the division
            // cannot fail.
            const int32_t chance =
                target->HasSpecOrder(OrderNavalInterception)
                    ? 100
                    : UGlobProc::RandomRound(std::pow(double(group->GetPatrolValue()) / std::max(1, target->GetEvasion()), 0.8));
            if (UGlobProc::Dice(100) > chance) continue;
            const int32_t destination = target->StartSubSpace;
            TRegion* record = faction->GetRegions().Fetch(destination, true);
            if (!record) continue;
            // Set only once the move is certain, since this value alone tells RestoreAutoIntercept
            // to bring the fleet back. The route and the movement progress are stored before
            // PlaceGroup changes the fleet's region.
            group->Intercept.OriginRegion = origin;
            SaveInterceptRoute(group);
            group->SaveMoveProgress();
            record->PlaceGroup(group, true);
            group->Intercept.InCity = 0;
            group->Intercept.EntrenchLevel = 0;
            group->ResetTarget();
            // Both ends of the move are refreshed: the region that lost the fleet and the one that
            // gained it.
            commons.Update(origin, 16);
            commons.Update(destination, 16);
        }
        ProcessMessages();
    } catch (const std::exception& error) {
        UProfiler::WriteLog({"THost.CheckAutoIntercept", "Exception caught:", std::string(error.what()) + " " + step}, 2);
        return false;
    }
    return true;
}

bool THost::RestoreAutoIntercept() {
    using namespace UBattlePhase;
    if (!InterceptionOn()) return true;
    Log({"Starting RestoreAutoIntercept"});
    std::string step = "Init";
    try {
        TRegionCmns& commons = *GameSim->RegionCmns();
        for (int32_t r = 0; r < commons.Count(); ++r) {
            const TRegionCmn* common = commons.Get(r);
            // Walked backwards because PlaceGroup takes the fleet out of this list; the test below
            // covers a list that has shrunk further.
            for (int32_t g = common->Groups.Count() - 1; g >= 0; --g) {
                if (g >= common->Groups.Count()) continue;
                TGroup* group = common->Groups.Get(g);
                const int32_t origin = group->Intercept.OriginRegion;
                if (origin == -1) continue;
                step = "Restoring " + std::to_string(group->UID) + " " + group->GetName();
                TFaction* faction = group->GetFaction();
                TRegion* record = faction ? faction->GetRegions().Fetch(origin, true) : nullptr;
                if (!record) continue;
                record->PlaceGroup(group, true);
                group->ResetTarget();
                group->SetInCity(group->Intercept.InCity);
                group->SetEntrenchLevel(group->Intercept.EntrenchLevel);
                group->SetPosture(group->Intercept.Posture);
                group->SetDestPosX(group->Intercept.DestX);
                group->SetDestPosY(group->Intercept.DestY);
                group->RestoreMoveProgress();
                TIntList& path = group->GetPathList();
                // The guard is up while the path and its end are rewritten, and has to come down
                // again once both are set.
                group->SetPosGuard(true);
                path.SetFromText(group->Intercept.Path);
                // The end region is the last entry of the path: for 12, 15, 18 it becomes 18. A
                // path of one entry or none leaves it as it is.
                if (path.Count() > 1) group->SetEndSubSpace(path.GetValue(path.Count() - 1));
                group->SetPosGuard(false);
                // Without this reset, a fleet returned to a region later in the scan would be
                // handled again there: one brought from region 5 back to 9 is met once more at 9.
                group->Intercept.OriginRegion = -1;
                // The order is spent by the sortie; to intercept again the fleet must receive it
                // anew. Fleets that never moved keep theirs.
                group->SetSpecOrder(OrderNavalInterception, false, true);
                commons.Update(origin, 16);
                commons.Update(r, 16);
            }
        }
    } catch (const std::exception& error) {
        UProfiler::WriteLog({"THost.RestoreAutoIntercept", "Exception caught:", std::string(error.what()) + " " + step},
                            2);
        return false;
    }
    return true;
}

// Returns false either when the guarded call fails or when the battle engine reports failure for a
// region.
bool THost::CheckBattle(std::vector<TFaction*>& fought) {
    using namespace UBattlePhase;
    Log({"Starting CheckBattles"});
    bool result = true;
    const bool completed = UProfiler::GuardedCall(
        "THost.CheckBattle",
        [&] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            commons.ClearTargetsOfNonOffensive();
            // The result is not used: a failed interception is logged and the battles go on.
            CheckAutoIntercept();
            for (int32_t r = 0; r < commons.Count() && result; ++r) {
                TRegionCmn* common = commons.Get(r);
                // The cheap tests come before the search for hostile stacks; a region with fewer
                // than two stacks can have no battle.
                if (common->Groups.Count() < 2 || common->BlockState != 0 || NavalPoolRegions.Contains(r, false) ||
                    !commons.HasHostileGroups(r, false))
                    continue;
                const TRegionDef* def = common->GetDef();
                const std::string regionName = def ? def->Name : std::string();
                for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                    TGroup* group = common->Groups.Get(g);
                    if (!group->HasSpecOrder(OrderLeaveCity) || group->IsFixed(true, 0)) continue;
                    // A stack leaves the city only if its own faction has a land stack standing
                    // outside that passes the mask. Otherwise it keeps the order and stays inside.
                    if (commons.CountGroupsByFilter(LandKind, group->GetFaction(), r, RelationOwn, OutsideCity,
                                                    OffensiveOnlyMask, false) == 0)
                        continue;
                    group->SetSpecOrder(OrderLeaveCity, false, false);
                    group->SetInCity(0);
                    group->SetPosture(0);
                }
                for (int32_t g = 0; g < common->Groups.Count(); ++g) {
                    TGroup* group = common->Groups.Get(g);
                    // Runs after all sorties, so the assaults are judged with the stacks in their
                    // final positions. 0 lets the assault stand, 2 reports lacking cohesion, and
                    // any other code reports a lacking breach.
                    const int32_t callOff = group->CheckAssaultOrder(r);
                    if (callOff == 0) continue;
                    if (TFaction* faction = group->GetFaction())
                        faction->GetGameEvents().MakeTextEvent(
                            callOff == 2 ? "strCallOffAssaultLackCohesion" : "strCallOffAssaultLackBreach", r, 1, "",
                            "", regionName, group->GetName());
                }
                result = BattleEngine->CheckBattles(r, Day, fought);
                // Replaces the items of the region's previous battle; a faction without a summary
                // gets an empty text.
                common->BattleItems.clear();
                for (TFaction* faction : fought)
                    common->BattleItems.push_back(
                        {faction->UID, 0, faction->BattleSummary ? faction->BattleSummary->Serialize() : std::string()});
                if (!fought.empty()) WaitForBattleReport();
            }
            // Still reached when the engine returned false, as that merely ends the region loop;
            // the fleets are home before the phase reports failure.
            RestoreAutoIntercept();
        },
        2);
    if (!completed) return false;
    Log({"Ending CheckBattles"});
    return result;
}
