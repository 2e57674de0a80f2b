// One day of a stack's movement: the advance toward the next region with
// the tests that stop it, boarding and landing with a carrier and their
// cohesion costs, the interception of another stack, the position drawn
// between two regions, the rules of entering a region and the sound of the
// move.
#include "forces/UGroup.h"

#include "affairs/UGameEvent.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"
#include "database/UMediaCatalog.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UStepControlScope.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr const char* GroupPrefix = "Group (UID, Name):";
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
// The cohesion amounts below are negative and go to AddCohesion, so they count as losses; none
// applies while rulCohesion is off.
constexpr int32_t BoardingCohesion = -5;
constexpr int32_t LandingCohesion = -10;
constexpr int32_t BeachLandingCohesion = -20;
constexpr int32_t RiverLaunchCohesion = -10;
constexpr int32_t RailFamily = 66;
constexpr int32_t HostLogChannel = 1;
// A stack of exactly 32 units still fits the fixed array of step costs; from 33 on the costs go to
// a vector.
constexpr int32_t SmallStackUnits = 32;

// Also false for an unknown region or a missing region table, so false does not prove that the
// region is water.
bool IsLand(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) && defs->IsLandRegion(region);
}

int32_t WeatherOf(int32_t region) {
    const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
    return weather ? weather->GetWeather(region) : -1;
}

} // namespace

// ---- One day along the path ---------------------------------------------------------------------

bool TGroup::MoveTowardDestination(int32_t day) {
    // Each early return below leaves this false, whether the order was cancelled, the stack was
    // held or the step merely needs more days.
    bool arrived = false;
    UProfiler::GuardedCall("TGroup.MoveTowardDestination", [&] {
        if (!HasMoveOrder()) return;
        const int32_t next = GetNextSubSpaceUID();
        if (next == -1) {
            UProfiler::WriteLog({"TGroup.MoveTowardDestination", GroupPrefix, UID, GetName(), "Unable to locate next region"},
                                2);
            return;
        }
        TFaction* faction = GetFaction();
        if (!faction) return;
        faction->GetRegions().Fetch(next, true);
        const int32_t role = GetTransportRole();
        // A carrier moves with its cargo's orders, never by itself.
        if (role == 3 || role == 4) return;
        // Both tests on the next region come before any day is spent, so a refused step costs
        // neither entrenchment nor march losses.
        if (!faction->LinkingExsts(StartSubSpace, next)) {
            faction->GetGameEvents().MakeLinkInterdictedEvent(GetName(), next);
            CancelMovement(true);
            return;
        }
        if (!CanEnterRegion(next, true)) {
            CancelMovement(true);
            return;
        }
        // The front test and the march losses read the next region's control
        // once between them.
        std::optional<TStepControlScope> stepControl(std::in_place, *this);
        // A stack too weak for the enemy patrols is held at the front when
        // the faction ruling its region sees it; from the second day on it
        // gives up the move.
        if (GetRetreatState() != 3 && !CanPassFront(next)) {
            const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
            const TFaction* dominant = commons ? commons->GetDominantFaction(StartSubSpace) : nullptr;
            // Without a dominant faction, or when that faction does not see the stack, the move
            // goes on although the front test failed.
            if (dominant && IsSeenBy(dominant, GetWeather())) {
                faction->GetGameEvents().MakeGroupBlockByFrontEvent(GetName(), StartSubSpace);
                // CancelMovement answers true when this stack has joined its carrier, so its
                // posture must not be touched afterwards. On an earlier day the order is kept and
                // the front can be tested again on the next call.
                if (day >= 2 && CancelMovement(true)) return;
                SetPosture(0);
                return;
            }
        }
        GetMaxDaysSpent(next, 1);
        // The step cost of each unit, on the stack up to a usual stack size.
        std::array<int32_t, SmallStackUnits> fewCosts;
        std::vector<int32_t> manyCosts;
        int32_t* costs = fewCosts.data();
        if (Count() > SmallStackUnits) {
            manyCosts.resize(size_t(Count()));
            // The pointer is taken after the resize, which is what gives the vector its storage.
            costs = manyCosts.data();
        }
        // Costs are stored by unit position and read back by position further down, so the units
        // must keep their order in between. They are worked out before the march losses, which
        // therefore do not alter this day's cost.
        for (int32_t u = 0; u < Count(); ++u) costs[u] = GetUnit(u)->GetMoveCost(StartSubSpace, next, true);
        MarkUnitsBusy();
        // Entrenchment is lost on the first day of marching, even if the next region is still days
        // away.
        SetEntrenchLevel(0);
        // The losses fall on each day of the march, not just on the day of arrival.
        if (USettings::rulCohesion) ApplyMoveAttrition();
        // Both readers of the shared control are done. Holding the scope in an optional lets it
        // end here, before the boarding and landing steps, instead of at the end of the lambda.
        stepControl.reset();
        // The slowest unit holds back the whole stack: with costs 3 and 5 and four days spent by
        // both, 4 < 5 makes it wait another day.
        for (int32_t u = 0; u < Count(); ++u)
            if (GetUnit(u)->DaysSpent < costs[u]) return;
        ResetMoveProgress();
        const bool cohesion = USettings::rulCohesion;
        const int32_t stepRole = GetTransportRole();
        // Boarding, landing from a carrier and crossing a shore by river move exclude one another,
        // so a step pays at most one of their cohesion costs. Boarding happens in the last region
        // of the move.
        if (stepRole == 6 && next == EndSubSpace) {
            if (TGroup* carrier = GetLinkedGroup()) {
                TGroup* self = this;
                carrier->AddGroup(self, false, false);
                carrier->SyncUnitRegions();
                // The link is held on both stacks, so both ends are cleared once the units are
                // aboard.
                carrier->LinkGroupUID = -1;
                LinkGroupUID = -1;
                if (UGameSim::GameSim) UGameSim::GameSim->UnSelectGameElt();
                if (cohesion) AddCohesion(BoardingCohesion);
            }
        } else if (stepRole == 5) {
            ClearBothLinking(false);
            if (cohesion) AddCohesion(LandingCohesion);
        } else if (cohesion && HasSpecOrder(OrderRiverMove) && IsLand(next) != IsLand(StartSubSpace)) {
            const bool landing = IsLand(next);
            // Of the two regions, the control of the land one counts: the region entered when
            // landing, the region left when launching.
            const TRegion* record = faction->GetRegions().Fetch(landing ? next : StartSubSpace, false);
            // A region without a record counts as control 0, which brings the full cost whenever
            // ctlNoBeachHead is above 0.
            const int32_t control = record ? record->GetFriendlyControl() : 0;
            // Control equal to ctlNoBeachHead already spares the stack the loss; below it, landing
            // costs 20 and launching 10.
            if (control < USettings::ctlNoBeachHead) AddCohesion(landing ? BeachLandingCohesion : RiverLaunchCohesion);
        }
        // StartSubSpace is not assigned in this method; true tells the caller that the days of the
        // step are paid.
        arrived = true;
    });
    return arrived;
}

// ---- Drawn position ---------------------------------------------------------------------------------

void TGroup::GetMovingPos(int32_t target, int32_t& x, int32_t& y) {
    // The stack's own position is set first, so that the early returns below still give the caller
    // usable coordinates.
    x = PosX;
    y = PosY;
    if (!HasMoveOrder()) return;
    try {
        const TGameSim* world = UGameSim::GameSim;
        const THost* host = world ? world->Host() : nullptr;
        // Outside hosting this is merely logged, and the position is still worked out.
        if (!host || !host->Processing)
            UProfiler::WriteLog({"TGroup.GetMovingPos", GroupPrefix, UID, GetName(), "Invalid call, no hosting is being done."},
                                1);
        if (StartGameSpace != UGameSim::MAINMAP) {
            UProfiler::WriteLog({"TGroup.GetMovingPos", GroupPrefix, UID, GetName(), "Start position is not the map"}, 2);
            return;
        }
        if (EndGameSpace != UGameSim::MAINMAP) {
            UProfiler::WriteLog({"TGroup.GetMovingPos", GroupPrefix, UID, GetName(), "Destination is not the map"}, 2);
            return;
        }
        // DestPosX and DestPosY belong to the final region, so the coordinates of another target
        // are asked from the game.
        int32_t tx = DestPosX, ty = DestPosY;
        if (target != EndSubSpace && UGameSim::GameSim)
            UGameSim::GameSim->GetCoo(GetFaction(), target, GetKind() == 2 ? 2 : 0, tx, ty);
        const double progress = GetMoveProgress();
        // The stack is placed on the straight line to the target, with the shift cut toward zero:
        // from 100 to 105 at progress 0.5 the shift of -2.5 becomes -2, giving 102.
        x = PosX - int32_t(std::trunc(double(PosX - tx) * progress));
        y = PosY - int32_t(std::trunc(double(PosY - ty) * progress));
        // This call is not a pure read: it also turns the stack toward the point just found.
        Facing = int32_t(UTrigo::GetReverseAngle(PosX, PosY, x, y)) % 360;
    } catch (const std::exception& error) {
        if (USettings::FullDebug)
            UProfiler::WriteLog({"TGroup.GetMovingPos (FullDebug)", "Exception caught", GetName(), error.what()}, 2);
    }
}

// ---- Interception --------------------------------------------------------------------------------

bool TGroup::UpdateInterceptTarget(int32_t day) {
    // True tells the caller that this stack has gone into another one, its carrier or its target,
    // and should not be moved further.
    bool joined = false;
    UProfiler::GuardedCall("TGroup.UpdateInterceptTarget", [&] {
        if (InterceptFactionUID == -1) return;
        TFaction* own = GetFaction();
        TFactions* factions = UGameSim::GameSim ? UGameSim::GameSim->Factions() : nullptr;
        TFaction* targetFaction =
            InterceptFactionUID == FactionUID ? own : factions ? factions->GetFactionByUID(InterceptFactionUID, false) : nullptr;
        if (!targetFaction) {
            UProfiler::WriteLog({"TGroup.UpdateInterceptTarget", InterceptFactionUID, "Unknown faction"}, 2);
            return;
        }
        // The target is remembered by one of its units, so the pursuit follows that unit even if
        // it changes stacks.
        const TUnit* unit = targetFaction->GetUnitByUID(InterceptUnitUID, false);
        TGroup* target = unit ? unit->GetParentGroup() : nullptr;
        // Sight is judged with the weather of the target's region, not of the pursuer's. A target
        // that is gone or out of sight ends the interception.
        if (!target || !target->IsSeenBy(own, WeatherOf(target->StartSubSpace))) {
            ClearInterceptTarget();
            return;
        }
        if (target->StartSubSpace == StartSubSpace) {
            // A carried stack that joined its carrier is gone.
            if (CancelMovement(true)) {
                joined = true;
                return;
            }
            // Reaching a stack of another faction just ends the movement here; the merge below is
            // for stacks of the same faction.
            if (target->FactionUID != FactionUID) return;
            // Both names are read before the merge, because the event is made after the units have
            // changed stacks. A single unit with a leader is reported under the leader's name.
            std::string name = GetName();
            if (Count() == 1 && GetUnit(0)->HasLeader()) name = GetUnit(0)->GetLeader()->GetName();
            const std::string targetName = target->GetName();
            TGroup* self = this;
            joined = target->AddGroup(self, false, false);
            // The target may itself have been pursuing a unit that the merge has just brought into
            // it; it would then be chasing itself.
            if (target->InterceptFactionUID == target->FactionUID &&
                target->GetUnitByUID(target->InterceptUnitUID, true))
                target->ClearInterceptTarget();
            target->Update(4);
            if (own) own->GetGameEvents().MakeGroupsMergedEvent(name, targetName, StartSubSpace, day);
            return;
        }
        if (EndSubSpace == target->StartSubSpace) return;
        // The old guard value is put back afterwards rather than false, so a guard already raised
        // by the caller stays raised.
        const bool guard = FPosGuard;
        FPosGuard = true;
        int32_t destination = target->StartSubSpace;
        // A moving stack of the same faction is met in the region it enters next; any other target
        // is sought where it stands now.
        if (target->FactionUID == FactionUID && target->HasMoveOrder()) destination = target->GetNextSubSpaceUID();
        SetEndSubSpace(destination);
        FPosGuard = guard;
        // The new destination can be this stack's own region, when a friendly target is about to
        // enter it. A stack linked to another then cancels its move, while others wait there
        // without a path search.
        if (EndSubSpace == StartSubSpace && LinkGroupUID != -1) {
            joined = CancelMovement(true);
        } else if (EndSubSpace == StartSubSpace || PathExists(EndSubSpace, true, false, true)) {
            // The kind of the target, not of this stack, picks the coordinates, so that the two
            // meet at the same spot.
            int32_t x = DestPosX, y = DestPosY;
            if (UGameSim::GameSim)
                UGameSim::GameSim->GetCoo(GetFaction(), EndSubSpace, target->GetKind() == 2 ? 2 : 0, x, y);
            DestPosX = x;
            DestPosY = y;
        } else {
            joined = CancelMovement(true);
        }
    });
    return joined;
}

// ---- Arrival ------------------------------------------------------------------------------------------

bool TGroup::TriggerGameRulesOnArrival() {
    bool destroyed = false;
    UProfiler::GuardedCall("TGroup.TriggerGameRulesOnArrival", [&] {
        // The occupation mark joins with its own rule.
        CheckPosture();
        // Arrival ends the retreat before hazards and strait fire are handled.
        Retreating = false;
        // A fleet come into a harbour it may use puts its land units ashore.
        const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
        const TFaction* faction = GetFaction();
        // The destination must be reached, so a fleet passing through a harbour on its way keeps
        // its land units aboard.
        if (EndSubSpace == StartSubSpace && IsMixedLandNaval() && IsLand(StartSubSpace) && !IsLeadersOnly() &&
            commons && faction && commons->GetDockableHarbor(faction, StartSubSpace))
            SplitLandFromNav(HostLogChannel);
        // The hazards of the region strike the newcomer; one whose units all
        // died is left empty for the turn host to remove.
        const bool hadUnits = Count() > 0;
        // The unit count was noted just before, so a stack that was already empty is not reported
        // as destroyed by the hazards. One that they do empty skips the strait fire.
        CheckForMapAlea();
        if (hadUnits && Count() == 0) {
            destroyed = true;
            return;
        }
        // Shore batteries of a strait fire on a fleet or convoy passing them.
        destroyed = CheckStraitFire(false);
    });
    return destroyed;
}

// ---- Movement sound -----------------------------------------------------------------------------------

std::string TGroup::GetMoveSoundAlias() {
    // A rail order whose regions are not connected falls through to the choice by composition.
    if (HasSpecOrder(OrderRailMove)) {
        TFaction* faction = GetFaction();
        if (faction && faction->AreRailConnected(StartSubSpace, EndSubSpace, true)) return "$sndRailFew";
    }
    const int32_t n = Count();
    int32_t railElements = 0, leaderUnits = 0;
    for (int32_t u = 0; u < n; ++u) {
        railElements += GetUnit(u)->CountSubUnitsOfFamily(RailFamily);
        if (GetUnit(u)->HasLeader()) ++leaderUnits;
    }
    // Rail elements are added to units with a leader and compared with the unit count: for 10
    // units, one led unit and seven rail elements reach the 8 needed. Leaders alone do not
    // suffice.
    if (railElements > 0 && 0.8 * n <= double(leaderUnits + railElements)) return "$sndRailLot";
    // Half is tested without rounding: of 5 units 3 are needed, since 2 * 2 < 5. An empty stack
    // passes the first test and gets "$sndMoveBig".
    const auto half = [n](int32_t count) { return 2 * count >= n; };
    // The order decides ties: a stack split evenly between classes 4 or 5 and class 3 gets the big
    // sound.
    if (half(CountUnitsOfClasses({4, 5}, false))) return "$sndMoveBig";
    if (half(CountUnitsOfClasses({3}, false))) return "$sndMoveCav";
    if (half(CountUnitsOfClasses({1}, false))) return "$sndMoveIrreg";
    if (n < 8) return "$sndMoveInf";
    return "$sndMoveBig";
}

int32_t TGroup::GetMoveSound() { return UMediaCatalog::GetSoundIndex(GetMoveSoundAlias()); }
