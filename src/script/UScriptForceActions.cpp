// Actions on the selected stack, unit and elements: experience, health and
// cohesion of a whole stack or one unit, a unit's build mark, a leader's
// promote flag and activity, and the count of the selected elements kept in
// a script variable.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "world/URegion.h"

namespace UScriptForceActions {

// Which elements an amount reaches: without option the troops, with
// EvenToLeaders every element, with OnlyToLeaders (which wins) the leaders.
struct TReach {
    bool LeadersToo = false, LeadersOnly = false;
};
// FindOption gives an empty string for an absent option, so a non-empty result is a yes.
// LeadersOnly is read first because LeadersToo is built from it: the line "5;OnlyToLeaders" gives
// both flags true, "5;EvenToLeaders" gives LeadersToo alone, and a bare "5" leaves both false.
TReach ReachOf(const std::vector<std::string>& params) {
    TReach reach;
    reach.LeadersOnly = !TScriptEngine::FindOption("OnlyToLeaders", params).empty();
    reach.LeadersToo = reach.LeadersOnly || !TScriptEngine::FindOption("EvenToLeaders", params).empty();
    return reach;
}

// Accepts a null stack, which a unit without a parent stack hands in, and a stack without a start
// region; both give an empty name, so the reports need no test of their own.
std::string RegionNameOf(TGroup* group) {
    TRegion* record = group ? group->pStartRegion() : nullptr;
    return record ? record->GetName() : std::string();
}

// What one of the stack and unit keywords does to a unit.
enum TAlteration : uint8_t { alExperience, alHealth, alCohesion };

// The unit does the real work; this picks its method and passes the reach on. The amount counts
// levels for experience and percent for health and cohesion. There is no default branch, so a new
// TAlteration value changes nothing until it gets its own case.
void Alter(TUnit& unit, TAlteration what, int32_t amount, const TReach& reach) {
    switch (what) {
    case alExperience:
        unit.AddExperienceLevels(amount, reach.LeadersToo, reach.LeadersOnly);
        break;
    case alHealth:
        unit.AddHitsPercent(amount, reach.LeadersToo, reach.LeadersOnly);
        break;
    case alCohesion:
        unit.AddCohesionPercent(amount, reach.LeadersToo, reach.LeadersOnly);
        break;
    }
}

// One keyword of the stack and unit alterations, with its texts.
struct TAlterKeyword {
    TAlteration What;
    const char* NoSelection; // the warning when nothing is selected
    const char* Syntax;      // the wrong-count error
    const char* Header;      // the report's first value; nothing: no report
    const char* Changed;     // "health changed by" or "cohesion changed by"
};

// Header and Changed are both null for the experience keywords: AlterForces returns before its
// report when Header is null, so Changed is never read. Filling one means filling both.
const TAlterKeyword XpToGroup{
    alExperience, "[WARNING] AddXPToGroup: No group selected",
    "=> AddXPToGroup: Syntax is AddXPToGroup = NbOfLevels [;EvenToLeaders] [;OnlyToLeaders]", nullptr,
    nullptr};
const TAlterKeyword XpToUnit{
    alExperience, "[WARNING] AddXPToUnit: No unit selected",
    "=> AddXPToUnit: Syntax is AddXPToUnit = NbOfLevels [;EvenToLeaders] [;OnlyToLeaders]", nullptr, nullptr};
const TAlterKeyword GroupHealth{
    alHealth, "[WARNING] ChgGroupHealth: No group selected",
    "=> ChgGroupHealth: Syntax is ChgGroupHealth = HealthVariationPerc [;EvenToLeaders] [;OnlyToLeaders]",
    "ChgGroupHealth:", "health changed by"};
const TAlterKeyword UnitHealth{
    alHealth, "[WARNING] ChgUnitHealth: No unit selected",
    "=> Change Unit Health: Syntax is ChgUnitHealth = HealthVariationPerc [;EvenToLeaders] [;OnlyToLeaders]",
    "ChgUnitHealth:", "health changed by"};
const TAlterKeyword GroupCohesion{
    alCohesion, "[WARNING] ChgGroupCohesion: No group selected",
    "=> ChgGroupCohesion: Syntax is ChgGroupCohesion = CohVariationPerc [;EvenToLeaders] [;OnlyToLeaders]",
    "ChgGroupCohesion:", "cohesion changed by"};
const TAlterKeyword UnitCohesion{
    alCohesion, "[WARNING] ChgUnitCohesion: No unit selected",
    "=> ChgUnitCohesion: Syntax is ChgUnitCohesion = CohVariationPerc [;EvenToLeaders] [;OnlyToLeaders]",
    "ChgUnitCohesion:", "cohesion changed by"};

// The keyword on every unit of the stack, or on the unit when no stack is
// given.
int32_t AlterForces(TScriptEngine& engine, const TAlterKeyword& k, const std::vector<std::string>& params,
                    TGroup* group, TUnit* unit) {
    // The selection is tested before the values, so a line with nothing selected gives a warning
    // and counts no error, even when its values are wrong too.
    if (!group && !unit) {
        engine.AddReportLine({k.NoSelection});
        return 0;
    }
    if (params.empty() || params.size() > 2) {
        engine.AddReportLine({k.Syntax});
        return 1;
    }
    // Read once, before the loop, so that every unit of a stack gets the same amount and reach.
    const int32_t amount = TScriptEngine::ConditionInt(params[0]);
    const TReach reach = ReachOf(params);
    if (group)
        for (int32_t i = 0; i < group->Count(); ++i)
            Alter(*group->Get(i), k.What, amount, reach);
    else
        Alter(*unit, k.What, amount, reach);
    // The report gives the amount asked for, not a measured change, and one line for a whole
    // stack: -10 on three units reads "health changed by -10 %" once. An empty stack is reported
    // as well.
    if (!k.Header) return 0;
    if (group)
        engine.AddReportLine(
            {k.Header, group->UID, group->GetName(), RegionNameOf(group), k.Changed, amount, "%"});
    else
        engine.AddReportLine({k.Header, unit->UID, unit->GetName(), RegionNameOf(unit->GetParentGroup()),
                              k.Changed, amount, "%"});
    return 0;
}

} // namespace UScriptForceActions

using namespace UScriptForceActions;

// The null unit keeps a selected unit out of it: with no stack selected the line warns instead of
// falling back on that unit.
int32_t TScriptEngine::AddXpToGroup(const std::vector<std::string>& params) {
    return AlterForces(*this, XpToGroup, params, SelectedGroup, nullptr);
}

// The null stack sends AlterForces to the unit branch even while a stack is selected, so the line
// reaches that one unit and not its whole stack.
int32_t TScriptEngine::AddXpToUnit(const std::vector<std::string>& params) {
    return AlterForces(*this, XpToUnit, params, nullptr, SelectedUnit);
}

int32_t TScriptEngine::ChgGroupHealth(const std::vector<std::string>& params) {
    return AlterForces(*this, GroupHealth, params, SelectedGroup, nullptr);
}

int32_t TScriptEngine::ChgUnitHealth(const std::vector<std::string>& params) {
    return AlterForces(*this, UnitHealth, params, nullptr, SelectedUnit);
}

int32_t TScriptEngine::ChgGroupCoh(const std::vector<std::string>& params) {
    return AlterForces(*this, GroupCohesion, params, SelectedGroup, nullptr);
}

int32_t TScriptEngine::ChgUnitCoh(const std::vector<std::string>& params) {
    return AlterForces(*this, UnitCohesion, params, nullptr, SelectedUnit);
}

int32_t TScriptEngine::SetBuildFlag(const std::vector<std::string>& params) {
    TUnit* unit = SelectedUnit;
    if (!unit) {
        AddReportLine({"[WARNING] SetBuildFlag: No unit selected"});
        return 0;
    }
    if (params.size() != 1) {
        AddReportLine({"=> SetBuildFlag: Syntax is SetBuildFlag = 1 or 0"});
        return 1;
    }
    // Just "1", once trimmed, sets the mark; "0", "true" or "01" all clear it, without an error.
    const bool on = ZUProcUtils::Trim(params[0]) == "1";
    unit->SetRaising(on);
    AddReportLine({"SetBuildFlag:", unit->UID, unit->GetName(), RegionNameOf(unit->GetParentGroup()),
                   "Build flag is now", on ? "True" : "False"});
    return 0;
}

int32_t TScriptEngine::SetPromFlag(const std::vector<std::string>& params) {
    TUnit* unit = SelectedUnit;
    if (!unit) {
        AddReportLine({"[Warning] SetPromoteFlag: No unit selected"});
        return 0;
    }
    if (params.size() != 1) {
        AddReportLine({"=> SetPromoteFlag: Need 1 or 0 as value."});
        return 1;
    }
    // A unit may have no leader; that is a warning and no error, like a missing selection, so the
    // line counts 0.
    TSubUnit* leader = unit->GetLeader();
    if (!leader) {
        AddReportLine({"[Warning] SetPromoteFlag: No leader in selected unit."});
        return 0;
    }
    leader->Promotable = TScriptEngine::ConditionInt(params[0]);
    AddReportLine({"SetPromoteFlag:", leader->GetName(), "in unit", unit->GetName(),
                   "has the promote flag set to", leader->Promotable == 1 ? "True" : "False"});
    return 0;
}

int32_t TScriptEngine::SetLeaderActivity(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> SetLeaderActivity: Syntax is SetLeaderActivity = [1 or 0 or REROLL]"});
        return 1;
    }
    // This warning does not end the line: the selected element decides what is changed, and its
    // unit is taken below.
    if (!SelectedUnit) AddReportLine({"[Warning] SetLeaderActivity: No Selected unit"});
    if (!SelectedSubUnit) {
        AddReportLine({"[Warning] SetLeaderActivity: No Selected unit"});
        return 0;
    }
    TUnit* unit = SelectedSubUnit->GetUnit();
    if (!unit) return 0;
    // The selection moves to the element's own unit, then its stack and that stack's faction, so
    // later lines act on the same unit. A unit outside any stack leaves SelectedGroup null and the
    // faction as it was.
    SelectedUnit = unit;
    SelectedGroup = unit->GetParentGroup();
    if (SelectedGroup) SelectedFaction = SelectedGroup->GetFaction();
    const std::string value = ZUProcUtils::Trim(params[0]);
    // REROLL in any letter case has the unit roll its activation; any other text is read as a
    // number and stored directly.
    if (ZUProcUtils::UpperAsciiText(value) == "REROLL")
        unit->RollActivation(true);
    else
        unit->Activated = TScriptEngine::ConditionInt(value);
    return 0;
}

int32_t TScriptEngine::SubUnitCount(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() == 1, "=> SubUnitCount command, syntax is: SubUnitCount = <esvIntVar>", "SubUnitCount");
    const std::string name = params.empty() ? std::string() : ZUProcUtils::Trim(params[0]);
    // Skipped for an empty line, so that the missing value is not reported again as an unknown
    // var. Two values with an unknown first one add both errors.
    if (!params.empty() && !IsExposedVar(name)) {
        AddReportLine({"=> SubUnitCount: Parameter not recognized as an exposed var", params[0]});
        ++errors;
    }
    // Any error ends the line here, so the var keeps its former value; without errors an empty
    // selection stores 0 over it.
    if (errors > 0) return errors;
    const int32_t count = int32_t(SelectedSubUnits.size());
    SetExposedVar(name, count);
    AddReportLine(
        {"SubUnitsCount:", SelectedFaction->GetName(), "possess: ", count, " SU, value stored in", name});
    return 0;
}
