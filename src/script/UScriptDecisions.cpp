// The keywords of regional decisions and pillage: the uses left of the
// selected faction's decisions, the decisions queued in the selected
// region, the areas closed to decisions, and the pillage mark of the
// selected region. Decision and area UIDs are tested against their tables
// before a name is read.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/URgnDecisionDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <string>
#include <vector>

namespace {

// The caller picks the fallback to suit its table. Area UIDs start at 0, so DecExclusion passes -1
// to have bad text refused; decision UIDs are named from 1, so 0 serves there.
int32_t DecInt(const std::string& text, int32_t def) {
    return ZUProcUtils::SafeStrToInt(text, true, def);
}

// The definition of a decision UID; nothing outside the database.
const TRgnDecisionDef* DecDef(const TScriptEngine& engine, int32_t uid) {
    // Accepts UID 0, unlike the keywords that name a decision to play; AddRgnDecisionAct therefore
    // adds its own lower bound of 1.
    const TRgnDecisionDefs* defs = engine.World() ? engine.World()->RgnDecisionDefs() : nullptr;
    return defs && uid >= 0 && uid < defs->Count() ? defs->Item(uid) : nullptr;
}

std::string DecName(const TScriptEngine& engine, int32_t uid) {
    const TRgnDecisionDef* def = DecDef(engine, uid);
    return def ? def->Name : std::string();
}

int32_t DecCurrentTurn(const TScriptEngine& engine) {
    return engine.World() ? engine.World()->CurrentTurn : 0;
}

// The error line of a keyword; one error.
int32_t DecRefuse(TScriptEngine& engine, const TLogValues& values) {
    // The fixed result lets a keyword write its error line and leave in one return statement.
    engine.AddReportLine(values);
    return 1;
}

// AddRgnDecisionExcl (adding) and RemRgnDecisionExcl: the area of the one
// parameter (a non-number refused) opened or closed to decisions.
int32_t DecExclusion(TScriptEngine& engine, const std::vector<std::string>& params,
                     const std::string& keyword, bool adding) {
    if (params.size() != 1) return DecRefuse(engine, {"=> Syntax is " + keyword + " = <AreaUID>"});
    TFaction* faction = engine.SelectedFaction;
    if (!faction) return DecRefuse(engine, {"=> " + keyword + ", No faction selected"});
    const int32_t area = DecInt(params[0], -1);
    const TAreas* areas = UArea::Areas;
    // Has to come before the list is changed and before the area's name is read for the report,
    // since both rely on a UID inside the table.
    if (!areas || area < 0 || area >= areas->Count())
        return DecRefuse(engine, {"=> " + keyword + ", Invalid Area, UID found", area});
    // Testing first keeps the area from being listed twice and avoids removing one that is not
    // there. The report line is written in either case, so "added" or "deleted" also appears when
    // the list did not change.
    const bool listed = faction->ExcludedAreas.Contains(area, false);
    if (adding && !listed) faction->ExcludedAreas.AddValue(area);
    if (!adding && listed) faction->ExcludedAreas.RemoveValue(area);
    engine.AddReportLine({keyword + ", Area", area, areas->Get(area)->Name, adding ? "added" : "deleted"});
    return 0;
}

} // namespace

// Applies a list of pairs, each a decision UID and a variation of its uses. All checks run before
// the first change, so a refused line alters nothing.
int32_t TScriptEngine::ChgRgnDecisionFP(const std::vector<std::string>& params) {
    int32_t errors = 0;
    // Needs its own test because an empty list has an even size and would pass the pair test
    // below.
    if (params.empty()) {
        AddReportLine({"=> Syntax is ChgRgnDecisionFP = [;<RgnDecisionUID|Variation>] .."});
        ++errors;
    }
    if (params.size() % 2 != 0) {
        AddReportLine({"=> ChgRgnDecisionFP, Specify a list of paired values: RgnDecisionUID|Variation"});
        ++errors;
    }
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> ChgRgnDecisionFP, No faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    // Walks the values two by two: "12|2;15|-1" arrives as four values and changes decision 12 by
    // 2, then decision 15 by -1.
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t uid = DecInt(params[i], 0);
        faction->ChangeDecisionCount(uid, DecInt(params[i + 1], 0));
        // The count is read back after the change, so the line shows the resulting number and not
        // the variation.
        AddReportLine(
            {"Current Region Decisions allowed", DecName(*this, uid), faction->GetDecisionCount(uid, false)});
    }
    return 0;
}

// Queues a decision in the selected region with a given start turn, which may lie in the past.
// Malformed input is counted as an error, while a well-formed request that cannot be carried out
// only writes a warning and returns 0.
int32_t TScriptEngine::AddRgnDecisionAct(const std::vector<std::string>& params) {
    if (params.empty())
        return DecRefuse(*this,
                         {"=> Syntax is AddRgnDecisionAct = <RgnDecisionUID>;<yyyy/mm/dd_or_CURRENT>"});
    // The syntax condition is passed as true because the empty list was already refused above.
    int32_t errors = CheckKeywordLine(true, {}, "AddRgnDecisionAct", true, ',', ',');
    TFaction* faction = SelectedFaction;
    TRegion* region = SelectedRegion;
    const int32_t current = DecCurrentTurn(*this);
    // A missing date becomes an empty text, which is neither CURRENT nor ten characters long. The
    // turn then stays at -1 and is refused below with the other bad dates.
    const std::string date = params.size() > 1 ? ZUProcUtils::Trim(params[1]) : std::string();
    int32_t added = -1;
    if (ZUProcUtils::UpperAsciiText(date) == "CURRENT")
        added = current;
    else if (date.size() == 10)
        added = UGlobProc::DateToTurn(date);
    // Turns count from 1 here, so CURRENT is refused as well when there is no world and the
    // current turn reads 0.
    if (added < 1) {
        AddReportLine({"=> AddRgnDecisionAct, Invalid turn added, erroneous date, turn added", added});
        ++errors;
    }
    const int32_t uid = DecInt(params[0], 0);
    // The lower bound keeps unreadable text, which converts to 0, from naming the first entry of
    // the table.
    const TRgnDecisionDef* def = uid >= 1 ? DecDef(*this, uid) : nullptr;
    if (!def) {
        AddReportLine({"=> AddRgnDecisionAct, Invalid decision, UID found", uid});
        ++errors;
    }
    // Past this point def is not null. The tests for the turn and the decision both run first, so
    // one line can report both mistakes.
    if (errors > 0) return errors;
    const std::string& name = def->Name;
    const int32_t duration = def->GetDuration();
    // The first case that applies decides, so the order gives the most precise warning: future
    // start, expired, already queued, conditions not met. The decision is queued only when none of
    // them holds.
    if (added > current) {
        AddReportLine({"[WARNING] AddRgnDecisionAct, the decision can't be added in the future", name,
                       "Turn Added", added, "Current Turn", current});
    } else if (current >= int64_t(added) + duration) {
        // The start turn counts as part of the duration: added in turn 10 with a duration of 3, it
        // is accepted in turns 10, 11 and 12 and too old from 13. The sum is made in 64 bits so
        // that a large duration cannot wrap.
        AddReportLine(
            {"[WARNING] AddRgnDecisionAct, the decision is already too old, compared to its duration", name,
             "Turn Added", added, "Current Turn", current, "Duration", duration});
    } else if (faction->FindQueuedDecision(region->UID, uid) >= 0) {
        // Asked before the play test, which refuses a queued decision as
        // any other unmet condition.
        AddReportLine({"[WARNING] AddRgnDecisionAct",
                       "the decision was not added, an identical decision was already there", name});
    } else if (faction->CanPlayRegionDecision(region->UID, uid, added, true) != 0) {
        AddReportLine(
            {"[WARNING] AddRgnDecisionAct, the decision can't be added, some conditions are not met", name});
    } else if (faction->QueueRegionDecision(region->UID, uid, added)) {
        // Written only when QueueRegionDecision reports success; if it returns false the keyword
        // ends with neither a line nor an error.
        AddReportLine({"AddRgnDecisionAct", "The decision", name, "is now active in", region->UID,
                       region->GetName(), "with a start turn of", added, "(current turn is:", current, ")"});
    }
    return 0;
}

// Removes a queued decision from the selected region, by UID when the parameter is a number above
// zero and by attribute otherwise. Finding nothing to remove is a warning, not an error.
int32_t TScriptEngine::RemRgnDecisionAct(const std::vector<std::string>& params) {
    if (params.empty())
        return DecRefuse(*this, {"=> Syntax is RemRgnDecisionAct = <RgnDecisionDefUID_or_Attribute>"});
    int32_t errors = CheckKeywordLine(true, {}, "RemRgnDecisionAct", true, ',', ',');
    TFaction* faction = SelectedFaction;
    TRegion* region = SelectedRegion;
    const int32_t uid = DecInt(params[0], 0);
    // Only a positive number is checked against the table. Text converts to 0 and must get
    // through, because it names an attribute.
    if (uid > 0 && !DecDef(*this, uid)) {
        AddReportLine({"=> RemRgnDecisionAct, Invalid decision, UID found", uid});
        ++errors;
    }
    if (errors > 0) return errors;
    if (uid > 0) {
        const std::string name = DecName(*this, uid);
        if (faction->UnqueueRegionDecision(region->UID, uid))
            AddReportLine({"RemRgnDecisionAct", "The decision", name, "has been removed in", name,
                           region->UID, region->GetName()});
        else
            AddReportLine({"[WARNING] RemRgnDecisionAct", "No such decision to remove in the current region",
                           name, region->UID, region->GetName()});
        // Leaves here so that a numeric parameter is never tried as an attribute, even when no
        // such decision was queued.
        return 0;
    }
    const std::string& attribute = params[0];
    if (faction->UnqueueDecisionByAttribute(region->UID, attribute))
        AddReportLine({"RemRgnDecisionAct", "The decision with attribute", attribute, "has been removed in",
                       region->UID, region->GetName()});
    else
        AddReportLine({"[WARNING] RemRgnDecisionAct", "The decision with attribute", attribute, region->UID,
                       region->GetName()});
    return 0;
}

int32_t TScriptEngine::AddRgnDecisionExcl(const std::vector<std::string>& params) {
    return DecExclusion(*this, params, "AddRgnDecisionExcl", true);
}

int32_t TScriptEngine::RemRgnDecisionExcl(const std::vector<std::string>& params) {
    return DecExclusion(*this, params, "RemRgnDecisionExcl", false);
}

int32_t TScriptEngine::SetPillage(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return DecRefuse(*this, {"=> SetPillage command, syntax is: SetPillage = <0_or_1>"});
    // The region is tested here directly, since this keyword does not go through CheckKeywordLine
    // and reads the region's UID just below.
    if (!SelectedRegion) return DecRefuse(*this, {"=> SetPillage command, no region in selection"});
    TRegionCmns* commons = World() ? World()->RegionCmns() : nullptr;
    TRegionCmn* common = commons ? commons->Get(SelectedRegion->UID) : nullptr;
    // Without a world or a record for the region there is nothing to mark: the keyword ends with
    // no report line and no error.
    if (!common) return 0;
    // The mark lives in the region's common record, not in the selected region object. Text that
    // is not a number falls back to 0.
    common->Forage = DecInt(params[0], 0);
    AddReportLine(
        {"SetPillage", SelectedRegion->UID, SelectedRegion->GetName(), "Pillage is now at", common->Forage});
    return 0;
}
