// Conditions on the selected faction's regional decisions: the uses it has
// left of a decision, whether a decision (or any decision with a given
// attribute) is played in the selected region, and whether it may play a
// decision there now, in the region that heads the decision's area when the
// decision works at area level.
#include "script/UScriptEngine.h"

#include "database/UArea.h"
#include "database/URegionDefs.h"
#include "database/URgnDecisionDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace UScriptDecisionConditions {

const char* DecisionTruth(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// The decisions of the world; nothing without a world.
const TRgnDecisionDefs* DecisionDefs(const TScriptEngine& engine) {
    const TGameSim* world = engine.World();
    return world ? world->RgnDecisionDefs() : nullptr;
}

// A UID scripts may name: 1 to the database's last index.
bool IsScriptDecision(const TRgnDecisionDefs* defs, int32_t uid) {
    // The null test must come first, since Count is read through the same pointer. With a count of
    // 50, UIDs 1 to 49 are accepted and 0 is refused.
    return defs && uid >= 1 && uid < defs->Count();
}

std::string InvalidDecisionText(const std::string& keyword) { return "=> " + keyword + ", Invalid decision, UID found"; }

// The region heading the area the decision works at, the selected region
// itself for a decision of no area level; -1 after the missing-area error
// (errors raised) or for an empty area (the no-capital line written).
int32_t DecisionTarget(TScriptEngine& engine, const TRgnDecisionDef& def, int32_t uid, int32_t& errors) {
    // SelectedRegion is read without a null test, so the caller must have settled the selection
    // first; IsRgnDecisionActValid calls CheckKeywordLine before coming here.
    const int32_t region = engine.SelectedRegion->UID;
    if (!def.MustBeHeadOfMidHierarchy && !def.MustBeHeadOfHighHierarchy) return region;
    // The mid level wins when a decision carries both flags, and the same choice picks the word
    // used in the error line.
    const bool mid = def.MustBeHeadOfMidHierarchy;
    const TAreas* areas = UArea::Areas;
    const TRegionDefs* regions = URegionDefs::RegionDefs;
    const int32_t areaUID = !regions ? -1 : mid ? regions->GetMidAreaUID(region) : regions->GetGrandAreaUID(region);
    // A missing table, a region without an area and a UID beyond the table all end as a null area,
    // so the single test below covers them.
    const TArea* area = areas && areaUID >= 0 && areaUID < areas->Count() ? areas->Get(areaUID) : nullptr;
    if (!area) {
        engine.AddReportLine({std::string("=> IsRgnDecisionActValid, Invalid decision, it is targeting a region that is "
                                          "not part of any ") +
                                  (mid ? "Mid" : "Grand") + " Area, and the RD works at this level, RD:",
                              uid});
        ++errors;
        return -1;
    }
    const TGameSim* world = engine.World();
    const int32_t head = world && world->RegionCmns() ? world->RegionCmns()->GetMostValuableRegion(*area) : -1;
    // Unlike the missing area above, this case leaves errors unchanged. The caller sees a negative
    // target in both cases and tells them apart only by that count.
    if (head < 0)
        engine.AddReportLine({"IsRgnDecisionActValid",
                              "Can't process further the RD, it works at area level and there is no area capital "
                              "existing (not an error, exiting silently), RD:",
                              uid});
    return head;
}

} // namespace UScriptDecisionConditions

using namespace UScriptDecisionConditions;

// Compares the uses the selected faction has left with a value, through the operator given as
// second parameter. An invalid UID raises the error count but does not stop the test, so the block
// state can change even when an error is returned.
int32_t TScriptEngine::EvalRgnDecisionDef(const std::vector<std::string>& params) {
    int32_t errors =
        CheckKeywordLine(params.size() == 3,
                         "=> EvalRgnDecisionDef, syntax is: EvalRgnDecisionDef = <RgnDecisionDefUID>; "
                         "<Operator (one of: =, <, >, <=, >=, DICE)> ; <Value>",
                         "EvalRgnDecisionDef");
    // Must precede the reads of params[0] to params[2], which exist only when the count was right.
    if (errors > 0) return errors;
    const TRgnDecisionDefs* defs = DecisionDefs(*this);
    const int32_t uid = ConditionInt(params[0]), v = ConditionInt(params[2]);
    const std::string& op = params[1];
    std::string name;
    if (IsScriptDecision(defs, uid)) {
        name = defs->Get(uid)->Name;
    } else {
        AddReportLine({InvalidDecisionText("EvalRgnDecisionDef"), uid});
        ++errors;
        // An invalid UID is still tested; its line names the first decision.
        if (defs && defs->Count() > 0) name = defs->Get(0)->Name;
    }
    const int32_t uses = SelectedFaction->GetDecisionCount(uid, true);
    // The uses are the left operand: "<" with 3 uses and a value of 5 asks whether 3 < 5. The
    // verdict is not returned here but read from EventBlockState, so the report line has to come
    // after this call.
    TestOperator(uses, op, v);
    AddReportLine({"EvalRgnDecisionDef:", SelectedFaction->GetName(), name, "Current Number", uses, "against", v,
                   " - Operator:", op, "Result:", DecisionTruth(EventBlockState)});
    return errors;
}

int32_t TScriptEngine::EvalRgnDecisionAct(const std::vector<std::string>& params) {
    const int32_t errors = CheckKeywordLine(params.size() == 2,
                                            "=> EvalRgnDecisionAct, syntax is: EvalRgnDecisionAct = "
                                            "<RgnDecisionDefUID_or_Attribute>; <Value_0_or_1>",
                                            "EvalRgnDecisionAct", true, ':', ',');
    if (errors > 0) return errors;
    // The first parameter has two readings. A number above zero is a decision UID; anything that
    // converts to zero or less is taken as an attribute, and its text is then passed on unchanged.
    const int32_t n = ConditionInt(params[0]), expected = ConditionInt(params[1]);
    const int32_t region = SelectedRegion->UID;
    const TRgnDecisionDefs* defs = DecisionDefs(*this);
    bool played = false;
    if (n > 0) {
        if (!IsScriptDecision(defs, n)) {
            AddReportLine({InvalidDecisionText("EvalRgnDecisionAct"), n});
            return 1;
        }
        played = SelectedFaction->IsDecisionQueued(region, n, false);
    } else {
        played = SelectedFaction->HasQueuedDecisionWithAttribute(region, params[0], false, false);
    }
    // With an expected value of 1 the block is skipped when the decision is absent, with 0 when it
    // is present. Any other value matches neither half and never skips.
    if ((played && expected == 0) || (!played && expected == 1)) EventBlockState = bsSkip;
    // Names what the line asked for, not what was found; the "Result:" part carries the outcome.
    const char* presence = expected == 0 ? "NOT there" : "THERE";
    const char* truth = DecisionTruth(EventBlockState);
    // Reading defs without a test is sound in this branch, because a positive n got past
    // IsScriptDecision, which refuses a null table.
    if (n > 0)
        AddReportLine({"EvalRgnDecisionAct:", SelectedFaction->GetName(), defs->Get(n)->Name, "in region", region,
                       SelectedRegion->GetName(), presence, "Result:", truth});
    else
        AddReportLine({"EvalRgnDecisionAct:", SelectedFaction->GetName(), "on attribute", params[0], "in region",
                       region, SelectedRegion->GetName(), presence, "Result:", truth});
    return 0;
}

// Asks whether the selected faction could play the decision now, without queuing it. The region
// tested is the one DecisionTarget returns, so for an area-level decision it may differ from the
// selected region.
int32_t TScriptEngine::IsRgnDecisionActValid(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() == 1,
                                      "=> IsRgnDecisionActValid, syntax is: IsRgnDecisionActValid = "
                                      "<RgnDecisionDefUID>",
                                      "IsRgnDecisionActValid", true, ':', ',');
    if (errors > 0) return errors;
    const TRgnDecisionDefs* defs = DecisionDefs(*this);
    const int32_t uid = ConditionInt(params[0]);
    if (!IsScriptDecision(defs, uid)) {
        AddReportLine({InvalidDecisionText("IsRgnDecisionActValid"), uid});
        return 1;
    }
    const TRgnDecisionDef& def = *defs->Get(uid);
    const int32_t target = DecisionTarget(*this, def, uid, errors);
    // Returns 1 when the area was missing and 0 when the area has no head region. In both cases
    // EventBlockState keeps its earlier value and no result line is written.
    if (target < 0) return errors;
    TGameSim* world = World();
    // A return of 0 means the decision can be played; any other code counts as a refusal and only
    // skips the block, without raising an error.
    if (SelectedFaction->CanPlayRegionDecision(target, uid, world ? world->CurrentTurn : 0, true) != 0)
        EventBlockState = bsSkip;
    // Looked up for the report only: a region without a common record is shown with an empty name,
    // and the result is not affected.
    const TRegionCmn* common = world && world->RegionCmns() ? world->RegionCmns()->Get(target) : nullptr;
    AddReportLine({"IsRgnDecisionActValid:", SelectedFaction->GetName(), def.Name, "in region", target,
                   common ? common->Name : std::string(), "Result:", DecisionTruth(EventBlockState)});
    return 0;
}
