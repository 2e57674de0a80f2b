// Conditions on the selection (is a region, faction, stack, unit or element
// selected) and on who plays the selected faction: its AI level and whether
// a human plays it.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"

namespace UScriptSelectionConditions {

// Any state but bsSkip reads as True, so the word shows how the conditions stand so far, not this
// test alone.
const char* SelectionTruth(TEventBlockState state) { return state != bsSkip ? "True" : "False"; }

// The NOT rule: without NOT a false fact fails, with NOT a true one.
void ApplyFact(TScriptEngine& engine, bool fact, const std::vector<std::string>& params) {
    // Fact and NOT are compared for equality: a false fact without NOT and a true one with NOT
    // both set bsSkip. The state is never set back here, so the failure of an earlier condition
    // stands.
    if (fact == !TScriptEngine::FindOption("NOT", params).empty()) engine.EventBlockState = bsSkip;
}

int32_t TestFact(TScriptEngine& engine, bool fact, const std::vector<std::string>& params, const char* label) {
    ApplyFact(engine, fact, params);
    engine.AddReportLine({label, SelectionTruth(engine.EventBlockState)});
    // A condition that fails is no script error; its result lies in EventBlockState.
    return 0;
}

} // namespace UScriptSelectionConditions

using namespace UScriptSelectionConditions;

int32_t TScriptEngine::EvalRegionSel(const std::vector<std::string>& params) {
    return TestFact(*this, SelectedRegion != nullptr, params, "Evaluate Region Selected :");
}
int32_t TScriptEngine::EvalFactionSel(const std::vector<std::string>& params) {
    return TestFact(*this, SelectedFaction != nullptr, params, "Evaluate Faction Selected :");
}
int32_t TScriptEngine::EvalGroupSel(const std::vector<std::string>& params) {
    return TestFact(*this, SelectedGroup != nullptr, params, "Evaluate Froup Selected :");
}
int32_t TScriptEngine::EvalUnitSel(const std::vector<std::string>& params) {
    return TestFact(*this, SelectedUnit != nullptr, params, "Evaluate Unit Selected :");
}
int32_t TScriptEngine::EvalSubUnitSel(const std::vector<std::string>& params) {
    return TestFact(*this, SelectedSubUnit != nullptr, params, "Evaluate Sub Unit Selected :");
}

int32_t TScriptEngine::CheckAILevel(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() == 1, "=> CheckAILevel command, syntax is: CheckAILevel = AILevel", "CheckAILevel");
    // Param is used instead of an index because the checks go on after a wrong parameter count,
    // when the list may be empty.
    const std::string& text = Param(params, 0);
    int32_t level = -1;
    // The value -1 is refused along with text that is no integer, and the error adds to the one
    // from the line check.
    if (!ZUProcUtils::TryStrToIntDef(text, level, ZUProcUtils::NoValue) || level == -1) {
        AddReportLine({"=> CheckAILevel: Param0 is not a known AILevel (check if the alias is valid):", text});
        ++errors;
    }
    if (errors > 0) return errors;
    // With the AI switched off the condition fails for any level. Otherwise a faction at level 3
    // meets a required 2, and one at level 1 does not.
    if (!USettings::AIActivated || SelectedFaction->AILevel < level) EventBlockState = bsSkip;
    AddReportLine({"CheckAILevel:", "Checking AI Level of faction ", SelectedFaction->GetName(), "at least equal to",
                   level, SelectionTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::CheckIsPlayer(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() < 2, "=> CheckIsPlayer command, syntax is: CheckIsPlayer = [;NOT]", "CheckIsPlayer");
    if (errors > 0) return errors;
    // AI level 0 marks a human player, so with NOT the condition holds for factions at any other
    // level.
    ApplyFact(*this, SelectedFaction->AILevel == 0, params);
    AddReportLine({"CheckIsPlayer:", "Checking if faction is under human player control", int32_t(SelectedFaction->UID),
                   SelectedFaction->GetName(), SelectionTruth(EventBlockState)});
    return 0;
}
