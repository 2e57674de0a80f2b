// Operational reserves: land stacks next to a battle march into it for the
// day on a rolled chance and go back where they came from after its last
// round.
#include "world/URegionCommon.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/UWeather.h"

#include <string>
#include <vector>

namespace UOperationalReserves {

constexpr int32_t HeadquartersMode = 2;
constexpr int32_t RequiredLeaderRank = 2;
constexpr int32_t LandDomain = 0;
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
using UGroup::OrderEvade;
constexpr int32_t PassivePosture = 2, OffensivePosture = 0;
constexpr int32_t PassiveROE = 3;
constexpr int32_t CommonsRefresh = 16;
constexpr int32_t ReserveFlavourKey = 3;

// Works on the LinkTerrain value alone, so it can drop a link before the region behind it is
// looked at.
bool LinkSkipped(int32_t linkValue) { return linkValue == 18 || linkValue == 21 || linkValue == 22; }

// The chances of the settings, mended once when a divisor or base is 0.
void CheckReserveSettings() {
    // A 0 in either base chance resets both to 100, so a usable value in the other one is replaced
    // too.
    if (USettings::resBaseChanceOff == 0 || USettings::resBaseChanceDef == 0) {
        UProfiler::WriteLog({"resBaseChanceOff_ or resBaseChanceDef_ should be higher than 0."}, 2, false);
        USettings::resBaseChanceOff = 100;
        USettings::resBaseChanceDef = 100;
    }
    // MissingControl divides by this value in whole numbers, so a 0 has to be replaced before
    // GetReserveChance gets that far. With 1, every missing point of control costs one percent.
    if (USettings::resControlChunkMod == 0) {
        UProfiler::WriteLog({"resControlChunkMod should be higher than 0."}, 2, false);
        USettings::resControlChunkMod = 1;
    }
}

// The stack's home position, kept before anything else is looked at.
void SaveReservePosition(TGroup& group) {
    // Joining the battle clears the city flag and the entrenchment, and ReturnOperationalReserves
    // reads the old values back from here.
    group.ReserveSaved.InCity = group.InCity;
    group.ReserveSaved.EntrenchLevel = group.EntrenchLevel;
    group.ReserveSaved.Posture = group.Posture;
    group.ReserveSaved.Path = group.GetPathList().ToFieldText();
    group.ReserveSaved.DestX = group.DestPosX;
    group.ReserveSaved.DestY = group.DestPosY;
}

// The stack may be called at all: land, free to move, willing, not yet a
// reserve today, not besieged, and linked as the rule's mode asks.
bool IsReserveCandidate(TGroup& group, const TIntList& factions, int32_t day, int32_t battleRegionUID) {
    // ReserveDay holds the day of the last join. A stack that joined on day 5 is refused for the
    // rest of day 5 and can be looked at again on day 6.
    if (!factions.Contains(group.FactionUID, false) || group.GetKind() != 0 || group.IsFixed(true, 0) ||
        group.Posture == PassivePosture || group.HasSpecOrder(OrderEvade) || group.IsLeadersOnly() ||
        group.GetROE() == PassiveROE || group.ReserveDay >= day || group.IsBesieged())
        return false;
    // In this mode the command link into the battle region decides alone, and leader ranks play no
    // part. In the other modes the stack needs a leader of the required rank, and the faction's
    // record of the battle region must count such a leader as well; without a record the answer is
    // no.
    if (USettings::rulOpReserve == HeadquartersMode)
        return (group.IsGHQStack() || !group.IsPlainStack()) && group.HasCommandLinkInRegion(battleRegionUID);
    const TSubUnit* leader = group.GetLeader();
    if (!leader || leader->GetLeaderRank() < RequiredLeaderRank) return false;
    const TFaction* faction = group.GetFaction();
    const TRegion* record = faction ? faction->GetRegions().Fetch(battleRegionUID, false) : nullptr;
    return record && record->CountLeadersOfRank(RequiredLeaderRank, LandDomain, true) > 0;
}

// The division drops the remainder. With a chunk of 10, a control of 65 gives 35 / 10 = 3. A
// region the faction has no record of counts as control 0 and gives 10.
int32_t MissingControl(const TFaction& faction, int32_t regionUID) {
    const TRegion* record = faction.GetRegions().Fetch(regionUID, false);
    return (100 - (record ? record->GetFriendlyControl() : 0)) / USettings::resControlChunkMod;
}

// The percent chance that the stack joins (it may lie outside 0..100);
// false when it has no path into the battle. The days of its planned path
// count with the rail and river orders it may use; they are back as they
// were on return.
bool GetReserveChance(TGroup& group, int32_t homeUID, int32_t battleRegionUID, int32_t& chance) {
    // The two flags are read before the orders are switched on, because restoreOrders compares
    // against them. Each way out below has to call it, or the stack would keep orders it did not
    // have.
    const bool rail = group.HasSpecOrder(OrderRailMove), river = group.HasSpecOrder(OrderRiverMove);
    for (const int32_t order : {OrderRailMove, OrderRiverMove})
        if (!group.HasSpecOrder(order) && group.CanUseSpecOrder(order)) group.SetSpecOrder(order, true, true);
    const auto restoreOrders = [&] {
        if (group.HasSpecOrder(OrderRailMove) != rail) group.SetSpecOrder(OrderRailMove, rail, true);
        if (group.HasSpecOrder(OrderRiverMove) != river) group.SetSpecOrder(OrderRiverMove, river, true);
    };
    // The path is taken as text before the search and put back right after it, so GetPathCost
    // below measures the planned path whatever the search left in the list.
    const std::string planned = group.GetPathList().ToFieldText();
    const bool reachable = group.PathExists(battleRegionUID, true, false, false);
    group.GetPathList().SetFromText(planned);
    if (!reachable) {
        restoreOrders();
        return false;
    }
    // A stack that already marched to this battle region has it as ReserveTarget. It joins at 100
    // percent, without the costs and modifiers below, and its caller charges no cohesion again.
    if (group.ReserveTarget == battleRegionUID) {
        restoreOrders();
        chance = 100;
        return true;
    }
    // Must be read before restoreOrders, while the added rail and river orders still count. With a
    // base of 50, a cost of 5 per day and 3 days the chance starts at 35.
    const int32_t pathDays = group.GetPathCost(true, 0, nullptr);
    CheckReserveSettings();
    chance = group.Posture == OffensivePosture ? USettings::resBaseChanceOff : USettings::resBaseChanceDef;
    chance -= USettings::resCostPerDay * pathDays;
    restoreOrders();
    if (group.IsHQStack())
        if (const TGroup* ghq = group.GetParentGHQStack()) {
            if (ghq->StartSubSpace == homeUID) chance += USettings::resModAdjGHQ;
            if (ghq->StartSubSpace == battleRegionUID) chance += USettings::resModAdjGHQ;
        }
    if (group.IsGHQStack()) chance += USettings::resModIsGHQ;
    if (TSubUnit* leader = group.GetLeader()) chance += USettings::resModLeaderStrat * leader->GetStrategic();
    // Poor control is charged for both ends of the march: with shares of 3 at home and 4 at the
    // battle, 7 percent is lost.
    if (const TFaction* faction = group.GetFaction())
        chance -= MissingControl(*faction, homeUID) + MissingControl(*faction, battleRegionUID);
    return true;
}

} // namespace UOperationalReserves

void TRegionCmns::CheckOperationnalReserve(int32_t day, int32_t round, int32_t battleRegionUID) {
    using namespace UOperationalReserves;
    if (USettings::rulOpReserve <= 0) return;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    TGameSim* world = UGameSim::GameSim;
    if (!defs || !defs->IsRegion(battleRegionUID) || !Get(battleRegionUID)) return;
    TGroup* examined = nullptr;
    UProfiler::GuardedCall(
        "TRegionCmns.CheckOperationnalReserve",
        [&] {
            TIntList factions;
            GetFactionWithUnitsList(0, battleRegionUID, true, false, factions);
            if (factions.Count() == 0) return;
            // Weather is 0 when there is no game or no weather object; it decides below which
            // neighbours count as land or closed water.
            const int32_t weather = world && world->Weather() ? world->Weather()->GetWeather(battleRegionUID) : 0;
            const TRegionLinks& links = defs->Get(battleRegionUID)->Links;
            for (int32_t l = 0; l < links.Count(); ++l) {
                const TRegionLink* link = links.Get(l);
                const int32_t home = link->RegionID;
                if (LinkSkipped(link->LinkTerrain) || !defs->IsRegion(home) ||
                    !defs->IsLandOrClosedWater(home, weather))
                    continue;
                TRegionCmn* common = Get(home);
                if (!common) continue;
                // The pointers are copied first, because PlaceGroup and Update in the loop body
                // can change the region's list while it is being walked.
                std::vector<TGroup*> stacks;
                for (int32_t g = 0; g < common->Groups.Count(); ++g) stacks.push_back(common->Groups.Get(g));
                for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
                    TGroup& group = **it;
                    // Kept outside the guarded body so that the log values below can name the
                    // stack being worked on when a call fails.
                    examined = &group;
                    // The value -1 means that the stack is no reserve. ReturnOperationalReserves
                    // skips such stacks, and GiveGroupsTargets holds defensive ones to its usual
                    // limits.
                    group.ReserveOrigin = -1;
                    SaveReservePosition(group);
                    if (!IsReserveCandidate(group, factions, day, battleRegionUID)) continue;
                    int32_t chance = 0;
                    if (!GetReserveChance(group, home, battleRegionUID, chance)) continue;
                    // A chance of 0 or less fails on any roll and one of 100 or more succeeds on
                    // any. The tutorial scenario overrides the roll, but not the checks before it.
                    const bool joins = UGlobProc::Dice(100) <= chance || (world && world->TutorialScenario);
                    if (!joins) continue;
                    TFaction* faction = group.GetFaction();
                    // Checked before anything is changed, so a stack without a target record
                    // simply stays at home.
                    TRegion* target = faction ? faction->GetRegions().Fetch(battleRegionUID, true) : nullptr;
                    if (!target) continue;
                    // Everything the return needs is written before PlaceGroup moves the stack:
                    // origin, path, destination and unit moves. SaveUnitMoves here is the partner
                    // of RestoreUnitMoves there.
                    group.ReserveOrigin = home;
                    group.ReserveSaved.Path = group.GetPathList().ToFieldText();
                    group.ReserveSaved.DestX = group.DestPosX;
                    group.ReserveSaved.DestY = group.DestPosY;
                    group.SaveUnitMoves();
                    group.ReserveDay = day;
                    if (group.ReserveTarget != battleRegionUID) {
                        // The march is paid by its days as the stack plans it,
                        // with its own rail and river orders.
                        group.ChangeCohesion(USettings::resCohCostPerDay * group.GetPathCost(true, 0, nullptr));
                        group.ReserveTarget = battleRegionUID;
                    }
                    target->PlaceGroup(&group, true);
                    group.SetInCity(0);
                    group.SetEntrenchLevel(0);
                    group.ResetTarget();
                    // Both regions are refreshed, since one lost a stack and the other gained it.
                    Update(home, CommonsRefresh);
                    Update(battleRegionUID, CommonsRefresh);
                    if (world)
                        world->BattleFlavours.Add(ReserveFlavourKey, std::to_string(round) + "|" + faction->GetName() +
                                                                         "|" + group.GetName());
                }
            }
            examined = nullptr;
        },
        2,
        [&] {
            return TLogValues{examined ? std::to_string(examined->UID) + " " + examined->GetName() : std::string()};
        });
}

// Looks at the stacks now listed in the battle region and sends home those with an origin. A
// reserve that is no longer in that list is not touched.
void TRegionCmns::ReturnOperationalReserves(int32_t battleRegionUID) {
    using namespace UOperationalReserves;
    if (USettings::rulOpReserve <= 0) return;
    TRegionCmn* common = Get(battleRegionUID);
    if (!common) return;
    std::vector<TGroup*> stacks;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) stacks.push_back(common->Groups.Get(g));
    for (auto it = stacks.rbegin(); it != stacks.rend(); ++it) {
        TGroup& group = **it;
        const int32_t origin = group.ReserveOrigin;
        if (origin == -1) continue;
        TFaction* faction = group.GetFaction();
        TRegion* home = faction ? faction->GetRegions().Fetch(origin, true) : nullptr;
        // Without a home record the stack stays where it is and keeps its origin, so a later call
        // can try again.
        if (!home) continue;
        // The move comes first and the saved values after it, so that nothing done by PlaceGroup
        // or ResetTarget can overwrite them.
        home->PlaceGroup(&group, true);
        group.ResetTarget();
        group.SetInCity(group.ReserveSaved.InCity);
        group.SetEntrenchLevel(group.ReserveSaved.EntrenchLevel);
        group.SetPosture(group.ReserveSaved.Posture);
        group.SetDestPosX(group.ReserveSaved.DestX);
        group.SetDestPosY(group.ReserveSaved.DestY);
        group.RestoreUnitMoves();
        // The flag is raised while the path is rebuilt and then set back to what it was, not
        // simply to false, so a guard that was already on stays on.
        const bool guard = group.GetPosGuard();
        group.SetPosGuard(true);
        TIntList& path = group.GetPathList();
        path.SetFromText(group.ReserveSaved.Path);
        // The last entry of the path becomes the end region: a path of 12, 15, 18 ends in 18. An
        // empty path or one with a single entry leaves the end region alone.
        if (path.Count() > 1) group.SetEndSubSpace(path.GetValue(path.Count() - 1));
        group.SetPosGuard(guard);
        // Clearing the origin ends the reserve state, so a second call does not move the stack
        // again.
        group.ReserveOrigin = -1;
        Update(origin, CommonsRefresh);
        Update(battleRegionUID, CommonsRefresh);
    }
}
