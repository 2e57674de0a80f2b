// Conditions on single facts of the selected faction or of the selected
// region's owner: obsolete model and structure generations, a ruler or
// minister at a position, prisoner points, inflation, a capital held, and
// the kind of the faction owning the selected region. EvalHasCapital also
// counts into the active registry.
#include "script/UScriptEngine.h"

#include "affairs/URulers.h"
#include "core/ZUProcUtils.h"
#include "database/URulerDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace UScriptStateConditions {

// Only bsConditionsMet reads as True here; any other state, not just bsSkip, is reported as False.
const char* StateTruth(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// The NOT of EvalRuler and EvalRgnOwnerKind: the last parameter,
// upper-cased, is NOT.
bool LastIsNot(const std::vector<std::string>& params, size_t count) {
    // The caller passes the parameter count of a line that includes NOT: 3 for EvalRuler, 2 for
    // EvalRgnOwnerKind. In a shorter line the last word is an ordinary argument and is not taken
    // for NOT. The count must be at least 1, since back() needs an element.
    return params.size() == count && ZUProcUtils::UpperAsciiText(params.back()) == "NOT";
}

// Their inversion of the block state after the base test.
void InvertBlockState(TScriptEngine& engine) {
    // The else matters: with two separate tests a state just turned into bsSkip would be turned
    // back at once. The function works on the state as it stands, so it has to run after the base
    // test; a state other than these two passes unchanged.
    if (engine.EventBlockState == bsConditionsMet) engine.EventBlockState = bsSkip;
    else if (engine.EventBlockState == bsSkip) engine.EventBlockState = bsConditionsMet;
}

// IsObsoleteModelGen and IsObsoleteStrucGen: a NOT anywhere in the line
// asks for a generation that is not obsolete.
int32_t TestObsoleteGeneration(TScriptEngine& engine, const std::vector<std::string>& params, bool models) {
    const std::string name = models ? "IsObsoleteModelGen" : "IsObsoleteStrucGen";
    if (params.empty() || params.size() > 2) {
        engine.AddReportLine({"=> " + name + ", Syntax is " + name + " = GenerationTag [;NOT]"});
        return 1;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({"=> " + name + " command, no faction selected"});
        return 1;
    }
    const TFaction& faction = *engine.SelectedFaction;
    const bool reversed = !TScriptEngine::FindOption("NOT", params).empty();
    const bool obsolete = models ? faction.IsObsoleteModelGen(params[0]) : faction.IsObsoleteStrucGen(params[0]);
    // Equality means failure: a generation that is not obsolete fails without NOT (false and
    // false), and an obsolete one fails with NOT (true and true). In the other two cases the state
    // is left alone.
    if (obsolete == reversed) engine.EventBlockState = bsSkip;
    const std::string what = models ? "Model" : "Structure";
    engine.AddReportLine({name + ":",
                          "Checking if this " + what + " Generation Tag is " + (reversed ? "NOT " : "") + "obsolete",
                          int32_t(faction.UID), faction.GetName(), StateTruth(engine.EventBlockState)});
    return 0;
}

} // namespace UScriptStateConditions

using namespace UScriptStateConditions;

int32_t TScriptEngine::IsObsoleteModelGen(const std::vector<std::string>& params) {
    return TestObsoleteGeneration(*this, params, true);
}

int32_t TScriptEngine::IsObsoleteStrucGen(const std::vector<std::string>& params) {
    return TestObsoleteGeneration(*this, params, false);
}

int32_t TScriptEngine::EvalRuler(const std::vector<std::string>& params) {
    const int32_t errors = CheckKeywordLine(
        params.size() >= 2 && params.size() <= 3,
        "=> EvalRuler command, syntax is: EvalRuler = <RulerUID>  ;<Position> [;<NOT>]", "EvalRuler");
    if (errors > 0) return errors;
    // Position -1 means that the ruler may hold any position.
    const int32_t uid = ZUProcUtils::SafeStrToInt(params[0], true, -1), position = ConditionInt(params[1]);
    const bool reversed = LastIsNot(params, 3);
    const TGameSim* world = World();
    const TRulerDefList* defs = world ? world->RulerDefs() : nullptr;
    // The report below reads the definition through Get(uid), so the UID has to pass both the
    // list's own test and the upper bound. A UID that is no integer becomes -1 and is tested the
    // same way.
    if (!defs || !defs->HasUID(uid) || uid >= defs->Count()) {
        AddReportLine({"=> EvalRuler: Ruler UID was not found in Ruler DB. Ruler UID:", uid});
        return 1;
    }
    const TRulerList* rulers = SelectedFaction->Rulers.get();
    // The ruler must first be in the faction's list at all. If a position was given, the holder of
    // that position must also be this very ruler: with ruler 12 at position 3, "12;3" and "12;-1"
    // hold, while "12;4" does not.
    bool holds = rulers && rulers->Fetch(uid);
    if (holds && position != -1) {
        const TRulerItem* holder = rulers->GetByPosition(position);
        holds = holder && holder->UID == uid;
    }
    if (!holds) EventBlockState = bsSkip;
    // The inversion follows the base test, so NOT asks for the ruler's absence, from the one
    // position or from the whole list.
    if (reversed) InvertBlockState(*this);
    AddReportLine({"EvalRuler:", SelectedFaction->GetName(),
                   reversed ? "searching for the absence of Ruler/Minister" : "searching for the presence of Ruler/Minister",
                   defs->Get(uid)->Name, "Position (-1 = all):", position, StateTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalPrisoners(const std::vector<std::string>& params) {
    const int32_t errors =
        CheckKeywordLine(params.size() == 3,
                         "=> Evaluate Prisoners, syntax is: EvalPrisoners = FactionTag_or_XXX ; "
                         "Operator (one of: =, <, >, <=, >=, DICE) ; Value",
                         "EvalPrisoners");
    if (errors > 0) return errors;
    const int32_t points = SelectedFaction->GetPrisoners(params[0]), v = ConditionInt(params[2]);
    // The current points go in as the left operand and the script's value as the right one, so "<"
    // asks for fewer points than the value. The outcome is read from EventBlockState afterwards.
    TestOperator(points, params[1], v);
    AddReportLine({"EvalPrisoners:", SelectedFaction->GetName(), "Tag (XXX means all):", params[0], "Current Number",
                   points, "against", v, " - Operator:", params[1], "Result:", StateTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalInflation(const std::vector<std::string>& params) {
    const int32_t errors = CheckKeywordLine(params.size() == 2,
                                            "=> Evaluate Inflation command, syntax is: EvalInflation = "
                                            "<Operator>;<Value>",
                                            "EvalInflation");
    if (errors > 0) return errors;
    const int32_t inflation = SelectedFaction->GetInflation();
    // Here the operator is the first parameter and the value the second, because the line carries
    // no tag as EvalPrisoners does.
    TestOperator(inflation, params[0], ConditionInt(params[1]));
    AddReportLine({"EvalInflation:", SelectedFaction->GetName(), "Test done:", inflation, params[0], params[1], ":",
                   StateTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalHasCapital(const std::vector<std::string>& params) {
    if (params.size() >= 2) {
        AddReportLine({"=> EvalHasCapital command, syntax is: EvalHasCapital = [NOT]"});
        return 1;
    }
    // Without a faction there is no capital to test: the notice alone.
    if (!SelectedFaction) {
        AddReportLine({"EvalHasCapital: No faction, this will be an absolute test"});
        return 0;
    }
    const bool reversed = !FindOption("NOT", params).empty();
    const bool held = SelectedFaction->GetCapitalRgn(true, true) != nullptr;
    // Without NOT a lost capital fails the condition, with NOT a held one does.
    if (held == reversed) EventBlockState = bsSkip;
    // Counted only while the state is still bsConditionsMet, so a line that follows a failed
    // condition adds nothing to the registry even if its own fact is true.
    if (EventBlockState == bsConditionsMet) AddToActiveRegistry("EvalHasCapital", 1);
    AddReportLine({"EvalHasCapital:", SelectedFaction->GetName(),
                   reversed ? "Has not her capital under control" : "Has her capital under control",
                   StateTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalRgnOwnerKind(const std::vector<std::string>& params) {
    const int32_t errors =
        CheckKeywordLine(!params.empty() && params.size() <= 2,
                         "=> EvalRgnOwnerKind command, syntax is: EvalRgnOwnerKind = <FactionKind> "
                         "[;<NOT>]",
                         "EvalRgnOwnerKind", true);
    if (errors > 0) return errors;
    const int32_t kind = ConditionInt(params[0]);
    // Kinds run from 0 to 3; another number counts as one error and leaves the block state
    // untouched.
    if (kind < 0 || kind > 3) return 1;
    const TGameSim* world = World();
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    const TFaction* owner = commons ? commons->GetController(SelectedRegion->UID) : nullptr;
    // A region without a controller fails the base test like one of the wrong kind, so with NOT it
    // can meet the condition.
    if (!owner || owner->GetKind() != kind) EventBlockState = bsSkip;
    const bool reversed = LastIsNot(params, 2);
    if (reversed) InvertBlockState(*this);
    AddReportLine({"EvalRgnOwnerKind:", int32_t(SelectedRegion->UID), SelectedRegion->GetName(),
                   reversed ? "NOT owned by a faction kind of value" : "owned by a faction kind of value", kind,
                   StateTruth(EventBlockState)});
    return 0;
}
