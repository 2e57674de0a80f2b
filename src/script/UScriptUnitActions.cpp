// Actions on single objects of the game: a nation brought into play, the
// selected unit upgraded or moved into a new stack, the selected faction's
// automatic raising switched and its attack rules (an area whose attack
// wakes a named event), and the fixation of the selected stack or unit.
#include "script/UScriptEngine.h"

#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

namespace UScriptUnitActions {

// The name of the region definition of the UID; empty outside the map.
std::string RegionNameOf(int32_t uid) {
    // The table pointer is tested before it is used, so a null table gives an empty name just as
    // an unknown UID does.
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(uid) ? defs->Get(uid)->Name : std::string();
}

// Stops the move of a stack that is now held in place. A carried stack may
// go into its carrier and be retired then: it leaves the selection.
void CancelMoveOf(TScriptEngine& engine, TGroup& group) {
    // A true result is taken to mean that the stack is gone, and from then on its address serves
    // for comparison only. Callers therefore make this their last use of the stack.
    if (group.CancelMovement(true)) engine.ForgetFreed(&group, nullptr, nullptr);
}

} // namespace UScriptUnitActions

// The result is the number of errors, as with the other commands here. A tag that is already in
// play is warned about but returns 0, so a script may name the same faction twice without raising
// its error count.
int32_t TScriptEngine::CreateFaction(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> CreateFaction command, erroneous number of params", int32_t(params.size())});
        return 1;
    }
    TGameSim* world = World();
    const std::string& tag = params[0];
    if (world && world->Factions() && world->Factions()->GetFactionByFactionTag(tag, false)) {
        AddReportLine({"[WARNING] CreateFaction command, this faction already exists, exiting silently", tag});
        return 0;
    }
    // A null world passes the test above and ends here, so it is reported with the same line as a
    // tag that CreateFactionFromTag refuses.
    if (!world || !world->CreateFactionFromTag(tag)) {
        AddReportLine({"=> CreateFaction command, parameter", tag,
                       "is not a known Faction Tag or the Faction tag was already existing."});
        return 1;
    }
    AddReportLine({"Faction", tag, "created."});
    return 0;
}

int32_t TScriptEngine::UpgradeUnit(const std::vector<std::string>& params) {
    if (params.empty() || params.size() > 2) {
        AddReportLine({"=> UpgradeUnit command, erroneous number of params, syntax is: UpgradeUnit IsTechUpg "
                       "[;ForceTo <ModelUID>]"});
        return 1;
    }
    if (!SelectedUnit) {
        // Reported for the modder, counted as no error.
        AddReportLine({"=> UpgradeUnit command, no unit selected"});
        return 0;
    }
    // -1 stands both for a line without ForceTo and for a ForceTo value that is not a number.
    int32_t forced = -1;
    if (const std::string option = FindOption("ForceTo", params); !option.empty()) {
        // SplitOptionWords fills the engine's shared OptionWords, so the value has to be read
        // before another option is split. With "ForceTo 57", slot 2 holds "57" and forced becomes
        // 57.
        SplitOptionWords(option);
        forced = ZUProcUtils::SafeStrToInt(OptionWords[2], true, -1);
    }
    // "1" first asks for each model's technology upgrade, anything else for
    // its training upgrade.
    const bool useTech = ZUProcUtils::Trim(params[0]) == "1";
    SelectedUnit->ChangeModels(useTech, forced);
    AddReportLine({"Unit upgraded", SelectedUnit->GetName()});
    return 0;
}

int32_t TScriptEngine::AutoRaiseOn(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (params.size() != 1) {
        AddReportLine({"=> AutoRaiseOn command, erroneous number of params", int32_t(params.size())});
        ++errors;
    } else if (!SelectedFaction) {
        AddReportLine({"=> AutoRaiseOn command, no faction selected"});
        ++errors;
    }
    // Both refusals return here, ahead of the first use of SelectedFaction.
    if (errors > 0) return errors;
    // The text is compared as it stands: "1" stores 1, anything else, such as "0" or "on", stores
    // 0.
    SelectedFaction->AutoRaise = params[0] == "1" ? 1 : 0;
    AddReportLine({"AutoRaiseOn", SelectedFaction->GetName(), "set to: ", SelectedFaction->AutoRaise});
    return 0;
}

int32_t TScriptEngine::MoveUnit(const std::vector<std::string>& params) {
    if (params.empty() || params.size() > 2) {
        AddReportLine({"=> MoveUnit command, no region selected"});
        return 1;
    }
    if (!SelectedUnit) {
        AddReportLine({"[WARNING] MoveUnit command, no unit selected"});
        return 0;
    }
    TUnit* unit = SelectedUnit;
    TFaction* owner = unit->GetFaction();
    // The record comes from the faction selected before the line, the
    // unit's own when none is.
    TFaction* source = SelectedFaction ? SelectedFaction : owner;
    // Text that is no number becomes -1 and is left to the IsRegion test below.
    const int32_t uid = ZUProcUtils::SafeStrToInt(params[0], true, -1);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!source || !owner || !defs || !defs->IsRegion(uid)) {
        // No record is made for a region the map does not have.
        SetSelectedRegion(nullptr);
        AddReportLine({"=> MoveUnit command, no region selected"});
        return 1;
    }
    // Fetch with true makes the record when it is missing. The selection comes from the source's
    // records, whereas the new stack further down needs just the region's UID and belongs to the
    // unit's owner.
    SetSelectedRegion(source->GetRegions().Fetch(uid, true));
    SelectedFaction = owner;
    if (!FindOption("NotEnemy", params).empty() && SelectedRegion && IsRegionThreatened(*SelectedRegion)) {
        AddReportLine({"MoveUnit", SelectedRegion->GetName(), "is enemy controlled"});
        // The target is replaced by a random one among the neighbours that AddSafeNeighbourRegions
        // puts in the bag. An empty bag draws NoValue; the selection is then cleared and the unit
        // stays where it is, with no error counted.
        TRandomBag bag;
        AddSafeNeighbourRegions(*SelectedRegion, bag, 1);
        const int32_t drawn = bag.Draw(false, false);
        if (drawn == ZUProcUtils::NoValue) {
            SetSelectedRegion(nullptr);
            AddReportLine({"MoveUnit, no region can be selected"});
        } else {
            SetSelectedRegion(owner->GetRegions().Fetch(drawn, true));
            AddReportLine({"MoveUnit", SelectedRegion ? SelectedRegion->GetName() : std::string(), "selected"});
        }
    }
    const TGroup* former = unit->GetParentGroup();
    // The selection can be null after a NotEnemy search that found nothing. A unit whose stack
    // already stands in the target region is left in it instead of being split off: target 40 with
    // StartSubSpace 40 returns here. A unit without a stack goes on.
    if (!SelectedRegion || (former && former->StartSubSpace == SelectedRegion->UID)) return 0;
    // Copied before the move, so that the new stack and the report both carry the name the unit
    // had on entry.
    const std::string name = unit->GetName();
    TGroup* stack = owner->CreateGroup(SelectedRegion->UID, -2, name, unit->GetKind(), 0, false, 1);
    if (stack && stack->AddUnit(unit, 4))
        AddReportLine({"MoveUnit:", name, "is now in region", SelectedRegion->GetName()});
    return 0;
}

int32_t TScriptEngine::OnAttack(const std::vector<std::string>& params) {
    if (params.size() != 2) {
        AddReportLine({"=> OnAttack: need to have the name of the area and the event to trigger as arguments (alias "
                       "allowed): OnAttack <AreaName> <EventName>"});
        return 1;
    }
    if (!SelectedFaction) {
        AddReportLine({"=> OnAttack command, no faction selected"});
        return 1;
    }
    // The rule is kept as one text with a bar as separator: "Paris" and "evtAlarm" become
    // "Paris|evtAlarm". Neither name is looked up here.
    SelectedFaction->AttackRules.Add(params[0] + "|" + params[1]);
    AddReportLine({"OnAttack", SelectedFaction->GetName(), "AreaUID:", params[0], "EventName:", params[1]});
    return 0;
}

// ---- Fixation --------------------------------------------------------------------------------

int32_t TScriptEngine::ChgGroupFixing(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> ChangeGroupFixing command, you need to specify the new Fixation type"});
        return 1;
    }
    if (!SelectedGroup) {
        AddReportLine({"[Warning] ChangeGroupFixing: No Selected Group."});
        return 0;
    }
    TGroup& group = *SelectedGroup;
    // Text that is no number gives 0, the value SetFixing treats as not fixed.
    const int32_t value = ZUProcUtils::SafeStrToInt(params[0], true, 0);
    for (int32_t u = 0; u < group.Count(); ++u) group.GetUnit(u)->Fixed = value;
    // The value is read back from the first unit. A stack without units has none to read, so the
    // value asked for is reported instead.
    AddReportLine({"Group", group.GetName(), "has now this fixation value: ",
                   group.Count() > 0 ? group.GetUnit(0)->Fixed : value, "in region",
                   UScriptUnitActions::RegionNameOf(group.StartSubSpace)});
    // IsFixed is asked after every unit has its new value. The call comes after the report because
    // CancelMoveOf may retire the stack, and group must not be read after that.
    if (group.IsFixed(true, 0)) UScriptUnitActions::CancelMoveOf(*this, group);
    return 0;
}

int32_t TScriptEngine::SetFixing(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> SetFixing command, you need to specify the new Fixation type"});
        return 1;
    }
    if (!SelectedUnit) {
        AddReportLine({"[Warning] SetFixing: No Selected Unit."});
        return 0;
    }
    TUnit& unit = *SelectedUnit;
    unit.Fixed = ZUProcUtils::SafeStrToInt(params[0], true, 0);
    AddReportLine({"Unit", unit.GetName(), "has now this fixation value: ", unit.Fixed, "in region",
                   UScriptUnitActions::RegionNameOf(unit.SubSpace)});
    // One fixed unit is enough to hold its whole stack, so it is the parent stack's move that is
    // cancelled. A new value of 0 leaves a move under way untouched. This stays the last step,
    // since the stack may be retired by it.
    if (unit.Fixed != 0 && unit.GetParentGroup()) UScriptUnitActions::CancelMoveOf(*this, *unit.GetParentGroup());
    return 0;
}
