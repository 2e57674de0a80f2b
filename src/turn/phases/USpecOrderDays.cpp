// The stacks' special orders over the days: the orders that take days
// (entrenching, building a fort or a depot, razing the fort, burning the
// depot, repairing the railroad) are started, counted down and completed,
// and standing land stacks entrench by themselves; later in the day the
// orders that act at once (self-destruction, surrender, distant unloading)
// are carried out.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace USpecOrderDays {

// Special orders.
using UGroup::OrderEntrench;
using UGroup::OrderBuildFort;
using UGroup::OrderBuildDepot;
using UGroup::OrderLeaveCity;
using UGroup::OrderAmbush;
using UGroup::OrderDestroyFort;
using UGroup::OrderDestroyStructure;
using UGroup::OrderDistantUnload;
using UGroup::OrderBuildRailway;
using UGroup::OrderSelfDestruct;
using UGroup::OrderSurrender;
// Waits of the destruction and repair orders.
constexpr int32_t RazeFortDays = 15, BurnDepotDays = 5, RepairDays = 10, EngineerRepairDays = 5;
// An engineer: an element with the ability or of the family.
constexpr const char* EngineerAbility = "*ConstEngineer*";
// HasEngineer compares this with TModel::Family, so an element without the ability attribute still
// counts when its model belongs to the family.
constexpr int32_t EngineerFamily = 75;
// What razing a fort costs its razer, and a repaired railroad.
constexpr int32_t RazeFortVP = -3, RepairWSU = 3;
// Series keys handed to RecordHistory; the razing of a fort is booked under the production series,
// self-destruction and surrender under the other two.
constexpr int32_t ProductionVPHistory = 1051, SurrenderVPHistory = 1062, SurrenderMoraleHistory = 1307;
// The friendly control that keeps the salvage and spares the cost of a
// self-destruction.
constexpr int32_t SalvageControl = 51;
// Shares of the salvage in percent: war supply, conscripts, money.
constexpr int32_t SalvageWSU = 25, SalvageConscripts = 75, SalvageMoney = 25;
// Damaged railroads and the levels they are repaired to.
constexpr int32_t DamagedRail1 = 131, DamagedRail2 = 132, Rail1 = 3, Rail2 = 4;
// Message kind of the started and finished works, and the guns' model class.
constexpr int32_t WorksMessageKind = 4, GunsClass = 4;
constexpr int32_t UpdateStacks = 16;

std::string GroupText(TGroup& group) { return std::to_string(group.UID) + " " + group.GetName(); }

// Gives an empty name when there is no game, no region data or no such region, so callers can put
// the result straight into a message.
std::string RegionName(int32_t region) {
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const TRegionCmn* common = commons ? commons->Get(region) : nullptr;
    return common ? common->Name : std::string();
}

void WorksMessage(TFaction& faction, const std::string& key, int32_t region) {
    faction.GetGameEvents().MakeTextEvent(key, region, WorksMessageKind, "", "", "", RegionName(region));
}

// Does nothing for a faction without a history. The amount is signed as the caller passes it:
// razing a fort books -3, a besieger's gain from a surrender is booked as a positive number.
void RecordHistory(TFaction& faction, int32_t series, int32_t amount) {
    if (faction.History && UGameSim::GameSim)
        faction.History->SetOverTurnsData(series, UGameSim::GameSim->CurrentTurn, amount);
}

// One matching element in one unit is enough, so the search stops at the first hit; an empty stack
// gives false. Start uses the answer to choose between the 5 and the 10 day repair.
bool HasEngineer(TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u)
        for (int32_t e = 0; e < group.GetUnit(u)->Count(); ++e) {
            TSubUnit& element = *group.GetUnit(u)->GetSubUnit(e);
            const TModel* model = element.GetModel();
            if (element.HasAttribute(EngineerAbility) || (model && model->Family == EngineerFamily)) return true;
        }
    return false;
}

// The structure is razed by the stack: the destruction message, the
// structure gone, the region refreshed and, without a city-scape piece
// left, every stack inside the city set outside.
void Raze(TGroup& group, TRegion& record, TStructure* structure, int32_t day) {
    // The event reads structure->Name, so it has to be made before RemoveStructure; the caller
    // must not use the structure pointer once this returns. The refresh of the region is left to
    // AfterRaze, which Advance calls when its own bookkeeping is done.
    TFaction* faction = group.GetFaction();
    const int32_t region = group.StartSubSpace;
    if (faction) faction->GetGameEvents().MakeGenericDestroyEvent(region, group.GetName(), day, structure->Name);
    record.RemoveStructure(structure);
}

void AfterRaze(int32_t region) {
    TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    if (!commons) return;
    commons->Update(region, UpdateStacks);
    commons->ReleaseGarrisons(region);
}

class TTimeOrders {
public:
    // The step text belongs to the host phase and is held by reference: Visit and Start overwrite
    // it as they go, and the phase's log callback reads the last value written.
    TTimeOrders(TFaction& faction, int32_t day, std::string& step) : Faction(faction), Day(day), Step(step) {}
    // The pointer is passed by reference because starting a fort or a depot can use up the stack,
    // which is then removed through this very pointer.
    void Visit(TGroup*& group);

private:
    TFaction& Faction;
    int32_t Day;
    std::string& Step;
    void Check(TGroup& group);
    // False when the stack was removed.
    bool Start(TGroup*& group);
    void Advance(TGroup& group);
    // Shared by the two building orders; key is the message text announcing the start. Returns
    // false when building left the stack empty and it was removed.
    bool StartBuilding(TGroup*& group, int32_t order, const char* key);
};

void TTimeOrders::Check(TGroup& group) {
    // Cleared at every visit and set again by Advance when the wait reaches 0, so the flag
    // reflects this visit and not an earlier one.
    group.RestFlag = false;
    TRegion* record = Faction.GetRegions().Fetch(group.StartSubSpace, false);
    // The order to leave the city is cancelled as soon as the region record reports an offensive
    // land stack outside; the stack's city state and posture are then both set to 0.
    if (group.HasSpecOrder(OrderLeaveCity) && record && record->HasOffensiveLandGroupOut()) {
        group.SetSpecOrder(OrderLeaveCity, false, false);
        group.SetInCity(0);
        group.SetPosture(0);
    }
    // A building order that can no longer be met is dropped here, before Visit looks at the works
    // orders. Otherwise a hopeless fort order could still push out an entrenchment that is under
    // way.
    for (const int32_t order : {OrderBuildFort, OrderBuildDepot})
        if (group.HasSpecOrder(order) && group.CanBuildStruc(order, false) == 0) group.SetSpecOrder(order, false, false);
}

bool TTimeOrders::StartBuilding(TGroup*& group, int32_t order, const char* key) {
    // The region is remembered up front because it is needed for the messages on both sides of
    // BuildStructure, after which the stack may have no units left.
    const int32_t region = group->StartSubSpace;
    group->MarkUnitsBusy();
    if (order == OrderBuildDepot) WorksMessage(Faction, key, region);
    group->BuildStructure(order);
    group->SetSpecOrder(order, false, false);
    const TStrucDef* def = UStrucDef::StrucDefs ? UStrucDef::StrucDefs->GetSpecOpStruc(order) : nullptr;
    // Set after the order has been switched off, because switching off the last time-using order
    // clears the wait and would wipe a value written earlier. Without a definition for the order
    // the wait is 0, and Visit then skips Advance.
    group->SpecOrderDays = def ? def->Cost[astDays] : 0;
    if (order == OrderBuildFort) WorksMessage(Faction, key, region);
    // Building may consume the units. An empty stack is removed at once, and the false result
    // travels through Start to Visit, which returns without touching the pointer again.
    if (group->Count() == 0) {
        Faction.KillGroup(group, true);
        return false;
    }
    return true;
}

// Picks one order when no wait is running. The first match wins, in this order: fort, depot,
// razing the fort, destroying a structure, railroad repair, and last the automatic entrenchment.
// If nothing matches, the wait stays as it was and the result is still true.
bool TTimeOrders::Start(TGroup*& group) {
    Step = GroupText(*group) + " - order initiated";
    if (group->HasSpecOrder(OrderBuildFort) && group->CanBuildStruc(OrderBuildFort, false) != 0)
        return StartBuilding(group, OrderBuildFort, "strStrucFortStarted");
    if (group->Count() > 0 && group->HasSpecOrder(OrderBuildDepot) && group->CanBuildStruc(OrderBuildDepot, false) != 0)
        return StartBuilding(group, OrderBuildDepot, "strStrucDepotStarted");
    if (group->HasSpecOrder(OrderDestroyFort)) {
        group->MarkUnitsBusy();
        // The wait includes the day of the start, since Visit calls Advance in the same visit.
        // With 15 days the first visit leaves 14, and the fort falls on the fifteenth visit, when
        // the wait found is 1.
        group->SpecOrderDays = RazeFortDays;
    } else if (group->HasSpecOrder(OrderDestroyStructure)) {
        group->MarkUnitsBusy();
        group->SpecOrderDays = BurnDepotDays;
    } else if (group->HasSpecOrder(OrderBuildRailway) && group->CanUseSpecOrder(OrderBuildRailway)) {
        group->MarkUnitsBusy();
        // The engineer is looked for only at the start: a stack that loses or gains one later
        // keeps the wait it was given.
        group->SpecOrderDays = HasEngineer(*group) ? EngineerRepairDays : RepairDays;
    } else if (group->GetKind() == 0 && group->EntrenchLevel < group->GetMaxEntrenchLevel() &&
               URegionDefs::RegionDefs && URegionDefs::RegionDefs->IsLandRegion(group->StartSubSpace) &&
               !group->HasMoveOrder() && group->InterceptUnitUID == -1 && !group->IsLeadersOnly()) {
        // Nobody gave this order: a stack of kind 0 on land that has no move order and no
        // intercept target, is not made of leaders only and is below its highest level digs in by
        // itself. Each completed wait adds one level, after which a later visit can start the
        // next.
        group->SetSpecOrder(OrderEntrench, true, false);
        group->SpecOrderDays = group->GetEntrenchDays();
    }
    return true;
}

// Counts one day off the wait and completes the order when the wait found is 1. The branches
// exclude each other, so at most one order is completed per visit, entrenchment before the
// railroad, the fort and the other structure.
void TTimeOrders::Advance(TGroup& group) {
    TRegion* record = Faction.GetRegions().Fetch(group.StartSubSpace, false);
    TRegionCmn* common = record ? record->GetCmn() : nullptr;
    const int32_t region = group.StartSubSpace;
    // Switching the last time-using order off clears the wait: the count
    // goes on from the wait the visit found.
    const int32_t wait = group.SpecOrderDays;
    const bool last = wait == 1;
    int32_t next = wait - 1;
    // One level is gained per completed wait and the result is capped: at level 3 with a maximum
    // of 4 the stack reaches 4, at 4 it stays at 4.
    if (last && group.HasSpecOrder(OrderEntrench)) {
        group.SetEntrenchLevel(std::min(group.EntrenchLevel + 1, group.GetMaxEntrenchLevel()));
        group.SetSpecOrder(OrderEntrench, false, false);
    } else if (last && group.HasSpecOrder(OrderBuildRailway) && group.CanUseSpecOrder(OrderBuildRailway)) {
        // The line may have changed during the wait, so its level is checked again: 131 becomes 3
        // and 132 becomes 4. With any other level nothing is repaired, no war supply is charged
        // and no message is made, yet the order still ends.
        if (common && (common->TransportLvl == DamagedRail1 || common->TransportLvl == DamagedRail2)) {
            common->TransportLvl = common->TransportLvl == DamagedRail1 ? Rail1 : Rail2;
            WorksMessage(Faction, "strStrucRailRepaired", region);
            Faction.SetWSU(Faction.GetWSU() - RepairWSU);
        }
        group.SetSpecOrder(OrderBuildRailway, false, false);
    } else if (last && group.HasSpecOrder(OrderDestroyFort)) {
        // The order ends whether or not a fort that can be razed is still there; the points and
        // the history entry are charged only when one is really removed.
        group.SetSpecOrder(OrderDestroyFort, false, false);
        TStructure* fort = record ? record->GetFort() : nullptr;
        if (fort && fort->CanBeRazed()) {
            Raze(group, *record, fort, Day);
            Faction.SetVP(Faction.GetVP() + RazeFortVP);
            RecordHistory(Faction, ProductionVPHistory, RazeFortVP);
            AfterRaze(region);
        }
    } else if (last && group.HasSpecOrder(OrderDestroyStructure)) {
        group.SetSpecOrder(OrderDestroyStructure, false, false);
        // The depot is preferred and the city is taken only where there is no depot. A depot that
        // cannot be razed does not make the stack turn to the city.
        TStructure* target = record ? record->GetDepot() : nullptr;
        if (!target && record) target = record->GetCity();
        if (target && target->CanBeRazed()) {
            Raze(group, *record, target, Day);
            // Under the stock rules the region keeps no more of each kind than the stacks in this
            // faction's region record use in total. With 40 supply and a usage of 25 the stock
            // falls to 25; with 10 it stays at 10. With no stacks listed it drops to 0.
            if (USettings::rulSupply > 1 && common) {
                int32_t usage[3] = {0, 0, 0};
                for (int32_t g = 0; g < record->GetGroups().Count(); ++g)
                    for (int32_t kind = 0; kind < 3; ++kind)
                        usage[kind] += record->GetGroups().Get(g)->GetTotalSupUsage(kind);
                common->SetSupplyStock(std::min(common->GetSupplyStock(), usage[0]));
                common->SetAmmoStock(std::min(common->GetAmmoStock(), usage[1]));
                common->SetPowerStock(std::min(common->GetPowerStock(), usage[2]));
            }
            AfterRaze(region);
        }
    } else if (!group.HasTimeUsingOrder()) {
        // A wait without an order that uses time has no purpose, so it is cleared at once instead
        // of being counted down.
        next = 0;
    }
    // Written last, because the SetSpecOrder calls above may have cleared the member. A wait of 6
    // becomes 5, and a wait of 1 becomes 0 and sets the rest flag.
    group.SpecOrderDays = next;
    if (next == 0) group.RestFlag = true;
}

// The daily routine of one stack: drop orders that no longer hold, settle conflicts between
// orders, start one if no wait is running, then count the day. The order matters, since each step
// relies on the flags left by the step before.
void TTimeOrders::Visit(TGroup*& group) {
    Step = GroupText(*group) + " - consistency check";
    Check(*group);
    Step = GroupText(*group) + " - suppress check";
    // Moving excludes digging in, lying in ambush and standing sentry. As entrenching is switched
    // off here, the test below finds it only on stacks without a move order.
    if (group->HasMoveOrder()) {
        group->SetSpecOrder(OrderEntrench, false, false);
        group->SetSpecOrder(OrderAmbush, false, false);
        group->SetSentry(0);
    }
    Step = GroupText(*group) + " - Entrench request removal";
    // An entrenchment gives way to a works order only while more than half a turn of it remains.
    // The division is whole: were a turn 15 days, the limit would be 7, so 8 remaining days are
    // given up while 7 are finished first.
    if (group->HasSpecOrder(OrderEntrench) && group->SpecOrderDays > UGlobProc::DaysPerTurn / 2 &&
        (group->HasSpecOrder(OrderBuildFort) || group->HasSpecOrder(OrderBuildDepot) || group->HasSpecOrder(OrderBuildRailway) ||
         group->HasSpecOrder(OrderDestroyFort) || group->HasSpecOrder(OrderDestroyStructure))) {
        group->SetSpecOrder(OrderEntrench, false, false);
        // A wait of 0 lets the line below start the works order during this same visit.
        group->SpecOrderDays = 0;
    }
    if (group->SpecOrderDays <= 0 && !Start(group)) return;
    // Start may leave the wait at 0 when no order applies, so the count is tested again and not
    // taken for granted.
    if (group->SpecOrderDays >= 1) {
        Step = GroupText(*group) + " - order finished";
        Advance(*group);
    }
}

// ---- Orders that act at once ------------------------------------------------------------------

class TInstantOrders {
public:
    // OrderStep is the phase's own counter, held by reference: the orders set it to 10, 20 or 30
    // once they are held, so the log callback can tell which one was being carried out.
    TInstantOrders(TFaction& faction, int32_t day, int32_t& orderStep)
        : Faction(faction), Day(day), OrderStep(orderStep) {}
    // False when the stack was removed.
    bool SelfDestruct(TGroup*& group);
    bool Surrender(TGroup*& group);
    void DistantUnload(TGroup& group);

private:
    TFaction& Faction;
    int32_t Day;
    int32_t& OrderStep;
    // A stack keeps an order only while it may still use it.
    static bool Holds(TGroup& group, int32_t order) {
        // Asking has a side effect: an order the stack may no longer use is switched off for good,
        // not merely skipped for today.
        if (group.HasSpecOrder(order) && !group.CanUseSpecOrder(order)) group.SetSpecOrder(order, false, false);
        return group.HasSpecOrder(order);
    }
    int32_t FriendlyControl(const TGroup& group) const {
        const TRegion* record = Faction.GetRegions().Fetch(group.StartSubSpace, false);
        // No region record counts as no control at all, which is below SalvageControl and so rules
        // out both the salvage and the spared cost.
        return record ? record->GetFriendlyControl() : 0;
    }
};

bool TInstantOrders::SelfDestruct(TGroup*& group) {
    if (!Holds(*group, OrderSelfDestruct)) return true;
    OrderStep = 10;
    // The order is put off while the day lies below the roll, so it becomes likelier as the turn
    // goes on. The order stays set for the next day, and true lets the caller go on to the other
    // orders.
    if (Day < UGlobProc::Dice(UGlobProc::DaysPerTurn)) return true;
    const bool safe = !group->IsBesieged() && FriendlyControl(*group) >= SalvageControl;
    TAssetRec cost;
    // The cost is spared only when both conditions hold: economy mode 2 or higher, and a stack
    // that is not besieged with at least 51 friendly control.
    if (!(USettings::rulEconomyMode >= 2 && safe)) group->CalcSurrenderCost(cost);
    Faction.SetVP(Faction.GetVP() - cost[astVP]);
    Faction.SetMorale(Faction.GetMorale() - cost[astMorale]);
    RecordHistory(Faction, SurrenderVPHistory, -cost[astVP]);
    RecordHistory(Faction, SurrenderMoraleHistory, -cost[astMorale]);
    group->SetSpecOrder(OrderSelfDestruct, false, false);
    const int32_t region = group->StartSubSpace;
    TGameEvents& events = Faction.GetGameEvents();
    // One event per unit, made before the stack is removed because the names are read from it. The
    // kinds are tested in a fixed order, so a unit with a leader that also has guns is reported as
    // a dismissed general.
    for (int32_t u = 0; u < group->Count(); ++u) {
        TUnit& unit = *group->GetUnit(u);
        bool guns = false;
        for (int32_t e = 0; e < unit.Count() && !guns; ++e) {
            const TModel* model = unit.GetSubUnit(e)->GetModel();
            guns = model && UUnitDef::ModelClass(*model) == GunsClass;
        }
        if (unit.GetKind() == 2)
            events.MakeShipsScuttledEvent(unit.GetName(), region);
        else if (unit.HasLeader())
            events.MakeGeneralDismissedEvent(unit.GetName(), region);
        else if (guns)
            events.MakeGunsSpikedEvent(unit.GetName(), region);
        else
            events.MakeUnitDisbandedEvent(unit.GetName(), region);
    }
    // Salvage needs the stack to be in a city or port on top of the conditions above, but it does
    // not depend on the economy mode.
    if (group->IsInCityOrPort() && safe) {
        TAssetRec salvage;
        group->CalcSalvage(salvage);
        const auto share = [](int32_t value, int32_t percent) {
            // Rounds to the nearest whole number, and in the default rounding mode halves go to
            // the even one: 25 percent of 10 is 2.5 and gives 2, while 75 percent of 10 is 7.5 and
            // gives 8.
            return int32_t(std::nearbyint(value * double(percent) / 100.0));
        };
        Faction.SetWSU(Faction.GetWSU() + share(salvage[astWSU], SalvageWSU));
        Faction.SetConscripts(Faction.GetConscripts() + share(salvage[astConscripts], SalvageConscripts));
        Faction.SetMoney(Faction.GetMoney() + share(salvage[astMoney], SalvageMoney));
    }
    Faction.KillGroup(group, false);
    return false;
}

bool TInstantOrders::Surrender(TGroup*& group) {
    if (!Holds(*group, OrderSurrender)) return true;
    OrderStep = 20;
    TAssetRec cost;
    group->CalcSurrenderCost(cost);
    const int32_t region = group->StartSubSpace;
    std::vector<TFaction*> besiegers;
    std::vector<TGroup*> besieging, besieged;
    // Without region data the lists stay empty: the stack still surrenders and is removed, but
    // nobody is rewarded.
    if (TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr)
        commons->GetSiegeParties(region, besieging, besieged);
    // Each besieging faction is kept once, however many stacks it has there, so it gets the reward
    // and the messages only once.
    for (TGroup* stack : besieging)
        if (TFaction* faction = stack->GetFaction();
            faction && std::find(besiegers.begin(), besiegers.end(), faction) == besiegers.end())
            besiegers.push_back(faction);
    for (int32_t u = 0; u < group->Count(); ++u) {
        const std::string name = group->GetUnit(u)->GetName();
        Faction.GetGameEvents().MakeSurrenderEvent(name, region);
        for (TFaction* faction : besiegers) faction->GetGameEvents().MakeAcceptSurrenderEvent(name, region);
    }
    for (TFaction* faction : besiegers) {
        // The amount is not divided: with a cost of 8 points and two besieging factions, both
        // receive 8.
        faction->SetVP(faction->GetVP() + cost[astVP]);
        faction->SetMorale(faction->GetMorale() + cost[astMorale]);
        RecordHistory(*faction, SurrenderVPHistory, cost[astVP]);
        RecordHistory(*faction, SurrenderMoraleHistory, cost[astMorale]);
        faction->GetGameEvents().MakeAcceptSurrenderAssetsEvent(region, cost[astVP], cost[astMorale]);
    }
    Faction.KillGroup(group, false);
    return false;
}

void TInstantOrders::DistantUnload(TGroup& group) {
    if (!Holds(group, OrderDistantUnload)) return;
    OrderStep = 30;
    const int32_t target = group.DistUnloadTarget;
    TIntList adjacent;
    if (URegionDefs::RegionDefs) URegionDefs::RegionDefs->GetAdjLandRegionsList(group.StartSubSpace, adjacent, true);
    // The order is kept when the target is not an adjacent land region, so it is tried again on
    // later days, for instance after the fleet has moved closer.
    if (target < 0 || !adjacent.Contains(target, false)) return;
    group.SetSpecOrder(OrderDistantUnload, false, false);
    TGroup* landed = group.SplitLandFromNav(0);
    // The split may yield no stack; then only the order and the target are cleared.
    if (landed) {
        group.MakeLinking(landed);
        // The guard is raised while the destination region and its coordinates are written one
        // after the other, and lowered once they agree.
        landed->SetPosGuard(true);
        landed->EndGameSpace = -1;
        landed->SetEndSubSpace(target);
        int32_t x = 0, y = 0;
        if (UGameSim::GameSim) UGameSim::GameSim->GetCoo(&Faction, target, group.GetKind(), x, y);
        landed->SetDestPosX(x);
        landed->SetDestPosY(y);
        landed->SetPosGuard(false);
    }
    group.DistUnloadTarget = -1;
}

} // namespace USpecOrderDays

bool THost::CheckTimeUsingSpecOrders() {
    if (!GameSim) return true;
    // Declared outside both callbacks because the work writes it and the log callback reads it
    // afterwards.
    std::string step;
    return PhaseFrame(
        "CheckTimeUsingSpecOrders",
        [this, &step] {
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                USpecOrderDays::TTimeOrders orders(faction, Day, step);
                // The walk goes backwards because Visit can remove the stack it is given. The
                // check below covers a list that has shrunk by more than one entry in a single
                // visit.
                for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                    if (g >= faction.Count()) continue;
                    TGroup* group = faction.Get(g);
                    orders.Visit(group);
                }
            }
        },
        [&step] { return TLogValues{std::string(" \n\r") + step}; });
}

bool THost::CheckSpecOrdersByStep() {
    if (!GameSim) return true;
    std::string step;
    int32_t orderStep = 0;
    return PhaseFrame(
        "CheckSpecOrdersByStep", "CheckSpecOrders", "CheckSpecOrdersByStep",
        [this, &step, &orderStep] {
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                USpecOrderDays::TInstantOrders orders(faction, Day, orderStep);
                for (int32_t g = faction.Count() - 1; g >= 0; --g) {
                    if (g >= faction.Count()) continue;
                    TGroup* group = faction.Get(g);
                    // Taken before the orders run, since the stack may be gone afterwards and its
                    // name could no longer be read.
                    step = USpecOrderDays::GroupText(*group);
                    orderStep = 0;
                    // The chain stops as soon as one order has removed the stack, so the pointer
                    // is never used after that. Self-destruction comes first: a stack holding both
                    // orders surrenders only on a day when its self-destruction was put off.
                    if (orders.SelfDestruct(group) && orders.Surrender(group)) orders.DistantUnload(*group);
                    orderStep = 0;
                }
            }
        },
        [&step, &orderStep] { return TLogValues{"ExportStep:", orderStep, step}; });
}
