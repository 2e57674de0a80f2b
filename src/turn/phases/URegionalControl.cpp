// Who holds the land: every third day the factions' control of each region
// moves with the patrols of the forces present; every day structures pass
// to the strongest hostile faction where their owner no longer defends
// them, and pillaging stacks raze the structures of undefended enemies.
#include "turn/UHost.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace URegionalControl {

// The cap on what GiveControl can build up, and the amount handed out at once when a region has no
// controller.
constexpr int32_t FullControl = 100;
constexpr int32_t ControlDie = 3;
// Counted in days. ChangeControl clamps it to between 1 and the days of a turn, then works on the
// days it divides: 3, 6, 9 and so on.
constexpr int32_t ControlInterval = 3;
// Patrol value times the coefficient buys one die roll for each 100 begun, so 240 gives three
// rolls and 0 gives none.
constexpr int32_t PatrolStep = 100;
// A patrol overrun: the hostile patrol against the own, and the most moved.
constexpr int32_t OverrunRatio = 5, OverrunMost = 15;
constexpr int32_t LoyaltyThreshold = 51;
// The share of the region's stocks a pillage leaves, in percent.
constexpr int32_t PillageRemainder = 10;
constexpr int32_t UpdateStacks = 16;
constexpr int32_t OverrunMessageKind = 4;
constexpr int32_t LandKind = 0;
// Stack filters of the region commons' counts.
constexpr int32_t NoPassive = 1, NoneInCity = 4, NoneOutside = 8, NoLoneLeaders = 16, NoSupportOnly = 32,
                  CaptureOnly = 128;
constexpr int32_t Allied = 1;

// Control of F in its record, lost to the unit's faction (record created).
void GiveControl(TUnit& unit, int32_t region, int32_t amount) {
    // A unit without a faction gains nothing here, though the caller has already taken the points
    // from the loser.
    TFaction* gainer = unit.GetFaction();
    TRegion* record = gainer ? gainer->GetRegions().Fetch(region, true) : nullptr;
    // What goes over the cap is dropped: 15 points given to a faction at 90 leave it at 100.
    if (record) record->SetControl(std::min(FullControl, record->GetControl() + amount));
}

// One pass over the regions on one day. The constructor dereferences the region commons, so the
// caller must have checked that they exist, as ChangeControl does.
class TControl {
public:
    TControl(TGameSim& game, int32_t day) : Commons(*game.RegionCmns()), Day(day) {}
    void Region(TRegionCmn& common, TFaction* rebel);

private:
    TRegionCmns& Commons;
    // Decides whether Visit may try a patrol overrun, which belongs to the last day of the turn.
    int32_t Day;
    void Visit(TRegionCmn& common, TFaction& faction);
    // The unit picked decides which faction gains the control, so with several enemies present the
    // gainer is a matter of chance. The result can be null and both callers test it.
    TUnit* PickHostileUnit(int32_t region, const TFaction& faction) const {
        return Commons.PickRandomEnemyUnit(LandKind, region, true, true, faction.UID);
    }
};

// The list of controlling factions is taken before the visits. A faction that receives its first
// control during them is therefore not visited in this pass, while one later in the list starts
// from its new total.
void TControl::Region(TRegionCmn& common, TFaction* rebel) {
    const int32_t region = common.UID;
    std::vector<TFaction*> list;
    Commons.GetControlList(region, &list);
    if (list.empty()) {
        UProfiler::WriteLog({"THost.CheckControl", "This region is controlled by no one, trying to fix...", region}, 0);
        // An uncontrolled region goes whole to the strongest faction present, else to the rebel
        // faction the caller found. If that is null too, the region stays as it is.
        TFaction* faction = Commons.GetStrongestFaction(LandKind, region, false, nullptr);
        if (!faction) faction = rebel;
        TRegion* record = faction ? faction->GetRegions().Fetch(region, true) : nullptr;
        if (!record) return;
        record->SetControl(FullControl);
        common.Update(UpdateStacks);
        UProfiler::WriteLog({"...Fixed", "Using faction", int32_t(faction->UID), faction->GetName()}, 0);
        // The repaired region is not visited as well, so the new holder's control is first
        // contested at the next interval.
        return;
    }
    for (TFaction* faction : list) Visit(common, *faction);
}

// Takes at most one of three courses: loss under siege, gain when unopposed, or overrun by patrols
// at the turn's end. The garrison's minimum is applied after them.
void TControl::Visit(TRegionCmn& common, TFaction& faction) {
    const int32_t region = common.UID;
    TRegion* record = faction.GetRegions().Fetch(region, false);
    if (!record) return;
    // Kept for the whole visit: losses and gains are measured against it, and PrevControl must be
    // stored before any course changes the record.
    const int32_t start = record->GetControl();
    record->PrevControl = start;
    const int32_t coeff = USettings::ctlChgControlCoeff;
    const int32_t hostilePatrol = Commons.GetPatrolValue(region, faction.UID, true);
    const int32_t ownPatrol = Commons.GetPatrolValue(region, faction.UID, false);
    // A besieged faction with no control has nothing to lose, so it falls through to the
    // conditions below.
    if (start > 0 && record->IsBesieged(false, false)) {
        // Rolls once per PatrolStep begun. A hostile patrol of 120 with a coefficient of 2 makes
        // 240, then 140, then 40: three rolls. The product is held in 64 bits so that large
        // patrols cannot overflow it.
        for (int64_t n = int64_t(hostilePatrol) * coeff; n > 0; n -= PatrolStep)
            record->SetControl(std::max(0, record->GetControl() - UGlobProc::Dice(ControlDie)));
        // Measured from the record and not summed from the rolls, because control stops at 0: a
        // faction at 4 that rolls 3 and 3 has lost 4, and 4 is what passes on.
        const int32_t lost = start - record->GetControl();
        if (lost > 0) {
            TUnit* unit = PickHostileUnit(region, faction);
            if (!unit) {
                THost::Log({"Region", region, common.Name, "No enemy unit found but some expected", faction.GetName(),
                            int32_t(faction.UID)},
                           false, 2);
                return;
            }
            // The whole loss goes to the one faction of the picked unit; it is not shared among
            // the besiegers.
            GiveControl(*unit, region, lost);
            TFaction* gainer = unit->GetFaction();
            THost::Log({"Region", region, common.Name, faction.GetName(), "lost", lost, "Control, gained by",
                        gainer ? gainer->GetName() : std::string()});
        }
    } else if (record->GetFriendlyControl() < FullControl && record->HasLandGroup() &&
               Commons.GetEnemyGroupsNb(LandKind, faction.UID, region,
                                        NoPassive | NoneInCity | NoLoneLeaders | NoSupportOnly | CaptureOnly,
                                        false) == 0) {
        // Each roll lifts control to at least the contested level. If that level were 25, a
        // faction at 10 rolling 2 would go to 25, and a second roll of 3 would bring 28.
        for (int64_t n = int64_t(ownPatrol) * coeff; n > 0; n -= PatrolStep)
            record->SetControl(std::max(USettings::ctlContested, record->GetControl() + UGlobProc::Dice(ControlDie)));
        const int32_t gained = record->GetControl() - start;
        if (gained > 0) THost::Log({"Region", region, common.Name, faction.GetName(), "gained", gained, "Control"});
    } else if (Day == UGlobProc::DaysPerTurn && start > 0) {
        // The overrun is tried when neither course above applied. It needs the turn's last day to
        // be one on which ChangeControl runs. Counting an absent patrol as 1 keeps the division
        // below valid and asks for a hostile patrol of at least 5.
        const int32_t own = std::max(1, ownPatrol);
        if (int64_t(hostilePatrol) >= int64_t(OverrunRatio) * own) {
            TUnit* unit = PickHostileUnit(region, faction);
            // Picked before anything moves, so without a hostile unit control stays untouched.
            if (!unit) return;
            TFaction* gainer = unit->GetFaction();
            // The ratio, rounded at random, is the number of points moved. Patrols of 60 against
            // 10 move 6; 400 against 20 would give 20 but are held to 15. The cap at start keeps
            // control from going below 0.
            const int32_t moved =
                std::min({UGlobProc::RandomRound(double(hostilePatrol) / own), start, OverrunMost});
            record->SetControl(start - moved);
            GiveControl(*unit, region, moved);
            THost::Log({"Patrol overrun - Region", region, common.Name, faction.GetName(), "% lost", moved,
                        "gained by", gainer ? gainer->GetName() : std::string()});
            faction.GetGameEvents().MakeTextEvent("strControlLostByPatrol", region, OverrunMessageKind, "", "",
                                                  std::to_string(moved), common.Name);
            if (gainer)
                gainer->GetGameEvents().MakeTextEvent("strControlGainByPatrol", region, OverrunMessageKind, "", "",
                                                      std::to_string(moved), common.Name);
        }
    }
    // Has to come after the courses above, since a siege or an overrun may just have taken control
    // under the contested level that a garrison holds.
    if (record->GetControl() < USettings::ctlContested && record->HasGarrison())
        record->SetControl(USettings::ctlContested);
}

// The owner of the main structure stands for the region's holder. The structures pass when a
// hostile stack fit to take them is present and the owner has neither an active stack nor one
// inside the city.
void ChangeOwner(TGameSim& game, TRegionCmn& common, int32_t day) {
    TRegionCmns& commons = *game.RegionCmns();
    const int32_t region = common.UID;
    TStructure* main = common.Structures.GetMainStructure();
    TFaction* owner = main ? game.Factions()->GetFactionByUID(main->FactionUID, true) : nullptr;
    TRegion* ownerRecord = owner ? owner->GetRegions().Fetch(region, false) : nullptr;
    // Also covers a region without a main structure, as the owner is then null. Past this line
    // main is known to exist.
    if (!ownerRecord) return;
    const TStrucDef* def = main->GetDef();
    // Capture is waived when the structure's definition lets pillagers take it, or when the
    // loyalty rule is on and loyalty is under 51. Loyalty 40 waives it, 51 does not; with the rule
    // off, or without a definition, it is needed.
    const bool needsCapture = !(def && def->PillagerCanCapture) &&
                              (!game.LoyaltyRule || ownerRecord->GetCurrentLoyalty() >= LoyaltyThreshold);
    const int32_t hostileMask = NoPassive | NoLoneLeaders | NoSupportOnly;
    // Counted without the capture filter and before the checks below, so the flag is set even if
    // the hostile stacks cannot capture or the owner still defends.
    if (needsCapture && commons.GetEnemyGroupsNb(LandKind, owner->UID, region, hostileMask, false) > 0)
        common.SiegeEnded = 1;
    // The capture filter joins the mask when capture is needed; otherwise a hostile stack that
    // passes the other filters is enough.
    const bool hostile =
        commons.GetEnemyGroupsNb(LandKind, owner->UID, region, hostileMask | (needsCapture ? CaptureOnly : 0), false) >
        0;
    // Two counts because they differ: the first leaves out passive stacks wherever they stand, the
    // second leaves out stacks outside but lets a passive one inside count as a defender. Lone
    // leaders defend in neither.
    if (!hostile || commons.GetFriendlyGroupsNb(LandKind, owner->UID, region, NoPassive | NoLoneLeaders, false) > 0 ||
        commons.GetFriendlyGroupsNb(LandKind, owner->UID, region, NoneOutside | NoLoneLeaders, false) > 0)
        return;
    TFaction* gainer = commons.GetStrongestFaction(LandKind, region, true, owner);
    // A hostile stack was found above, so a missing gainer is a contradiction; it is logged and
    // the owner keeps the structures.
    if (!gainer) {
        THost::Log({"Region", region, common.Name, "While retrieving gaining faction: erroneous logic"}, false, 2);
        return;
    }
    commons.TransfertStruc(gainer, region, true, day, -1, true, false);
}

// Step refers to a string of the caller, which reads it for the phase's log values, so that string
// must outlive this object.
class TPillage {
public:
    TPillage(TGameSim& game, int32_t day, std::string& step) : Game(game), Day(day), Step(step) {}
    void Region(TRegionCmn& common);

private:
    TGameSim& Game;
    int32_t Day;
    std::string& Step;
    // True when the structure was razed.
    bool Raze(TRegionCmn& common, TGroup& group, TStructure* structure, TFaction* owner, TRegion& ownerRecord);
};

// The first pillaging unit of the stack that can act razes the one structure given. After a true
// result the structure pointer must no longer be used.
bool TPillage::Raze(TRegionCmn& common, TGroup& group, TStructure* structure, TFaction* owner,
                    TRegion& ownerRecord) {
    TRegionCmns& commons = *Game.RegionCmns();
    TFaction* faction = group.GetFaction();
    const int32_t region = common.UID;
    // Copied first so that each unit's name is put after the same base text, not after the
    // previous unit's.
    const std::string stepText = Step;
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit& unit = *group.GetUnit(u);
        if (!unit.IsPillager()) continue;
        Step = stepText + " " + std::to_string(unit.UID) + " " + unit.GetName();
        if (USettings::rulSupply == 2) {
            // Under this supply rule the stocks are tied to the main structure; without one the
            // units raze nothing.
            TStructure* main = commons.GetMainStructure(region);
            if (!main) continue;
            // The event has to come before the stocks are cut, as it works out the burned 90
            // percent from them: of 250 supply it reports 225. That 90 and PillageRemainder must
            // together make 100.
            if (faction)
                faction->GetGameEvents().MakeSupplyBurnedEvent(main->Name, common.GetSupplyStock() * 90 / 100,
                                                               common.GetAmmoStock() * 90 / 100, region);
            // Repeated for each structure razed: 1000 falls to 100 with the first and to 10 with
            // the second.
            common.SetSupplyStock(common.GetSupplyStock() * PillageRemainder / 100);
            common.SetAmmoStock(common.GetAmmoStock() * PillageRemainder / 100);
            common.SetPowerStock(common.GetPowerStock() * PillageRemainder / 100);
        }
        const std::string structureName = structure->Name;
        if (faction) faction->GetGameEvents().MakeGenericDestroyEvent(region, group.GetName(), Day, structureName);
        // The owner is told as well, unless it is the pillaging faction, which would get the same
        // event twice.
        if (owner && owner != faction)
            owner->GetGameEvents().MakeGenericDestroyEvent(region, group.GetName(), Day, structureName);
        ownerRecord.RemoveStructure(structure);
        commons.Update(region, UpdateStacks);
        // One unit is enough for one structure; the caller's loop offers the stack the next one.
        return true;
    }
    return false;
}

void TPillage::Region(TRegionCmn& common) {
    TRegionCmns& commons = *Game.RegionCmns();
    const int32_t region = common.UID;
    for (int32_t g = 0; g < common.Groups.Count(); ++g) {
        TGroup* group = common.Groups.Get(g);
        if (group->Posture == 2) continue;
        // The raider or skirmisher role is asked of the leader's model. A stack without a leader
        // is not held to it and goes on to the structures.
        if (const TSubUnit* leader = group->GetLeader()) {
            const TModel* model = leader->GetModel();
            if (!model || (model->AIRole_Raider == 0 && model->AIRole_Skirmisher == 0)) continue;
        }
        TFaction* faction = group->GetFaction();
        if (!faction) continue;
        const std::string stackText = std::to_string(group->UID) + " " + group->GetName();
        // Runs from the last to the first because razing shortens the list: with three structures,
        // losing number 2 leaves 1 and 0 in their places.
        for (int32_t s = common.Structures.Count() - 1; s >= 0; --s) {
            // Covers the case where a razing took more than one entry off the list.
            if (s >= common.Structures.Count()) continue;
            TStructure* structure = common.Structures.Get(s);
            // A structure that cannot be razed gets a null owner, so one test skips it along with
            // the ownerless ones.
            TFaction* owner = structure->CanBeRazed() ? Game.Factions()->GetFactionByUID(structure->FactionUID, false)
                                                      : nullptr;
            if (!owner) continue;
            TRegion* ownerRecord = owner->GetRegions().Fetch(region, true);
            if (!ownerRecord) continue;
            // One stack of the owner or its allies protects the structure, though a lone leader
            // does not, and a faction razes its enemies' structures alone.
            if (commons.CountGroupsByFilter(LandKind, owner, region, Allied, 0, NoLoneLeaders, false) > 0 ||
                !faction->IsEnemyOfUID(owner->UID))
                continue;
            // Must be set before Raze, which takes it as the base for its own progress text.
            Step = stackText + " " + std::to_string(structure->UID) + " " + structure->Name;
            Raze(common, *group, structure, owner, *ownerRecord);
        }
    }
}

} // namespace URegionalControl

bool THost::ChangeControl() {
    // The inner max keeps the clamp's bounds in order, and the lower bound of 1 keeps the
    // remainder below from dividing by 0. With two days per turn the interval becomes 2.
    const int32_t interval = std::clamp(URegionalControl::ControlInterval, 1, std::max(1, UGlobProc::DaysPerTurn));
    // A day off the interval or a missing game counts as success, not as a failed phase.
    if (!GameSim || !GameSim->RegionCmns() || Day % interval != 0) return true;
    return PhaseFrame("CheckControl", "CheckControl", "ChangeControl", [this] {
        TFactions& factions = *GameSim->Factions();
        // Looked up once for the pass as the fallback holder of uncontrolled regions. It may still
        // be null, which Region allows for.
        TFaction* rebel = factions.GetFactionByFactionTag("REB", false);
        if (!rebel) rebel = factions.GetFactionByFactionTag("NON", false);
        TRegionCmns& commons = *GameSim->RegionCmns();
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        URegionalControl::TControl control(*GameSim, Day);
        for (int32_t r = 0; r < commons.Count(); ++r) {
            TRegionCmn* common = commons.Get(r);
            if (common && common->Groups.Count() > 0 && defs && defs->IsLandRegion(common->UID))
                control.Region(*common, rebel);
        }
    });
}

bool THost::ChangeStrucOwner() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    // Lives outside both lambdas so that the second can report the region the first had reached;
    // -1 means none yet.
    int32_t region = -1;
    return PhaseFrame(
        "Check Structure Owner", "Check Structure Owner", "ChangeStrucOwner",
        [this, &region] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            for (int32_t r = 0; r < commons.Count(); ++r) {
                TRegionCmn* common = commons.Get(r);
                if (!common || common->Groups.Count() == 0 || common->Structures.Count() == 0 ||
                    !commons.GetController(common->UID))
                    continue;
                // Set before the work on the region, so the report names the region in hand and
                // not the one before.
                region = common->UID;
                URegionalControl::ChangeOwner(*GameSim, *common, Day);
            }
        },
        [&region] { return TLogValues{"in region", region}; });
}

bool THost::CheckPillagers() {
    if (!GameSim || !GameSim->RegionCmns()) return true;
    // Shared by three users: TPillage writes it through its reference, and the last lambda reads
    // it for the log.
    std::string step = "Init";
    return PhaseFrame(
        "CheckPillagers",
        [this, &step] {
            TRegionCmns& commons = *GameSim->RegionCmns();
            URegionalControl::TPillage pillage(*GameSim, Day, step);
            for (int32_t r = 0; r < commons.Count(); ++r)
                if (TRegionCmn* common = commons.Get(r); common && common->Structures.Count() > 0)
                    pillage.Region(*common);
        },
        [&step] { return TLogValues{step}; });
}
