// The keywords of the selected faction's modifier groups and attributes:
// two conditions that test them, and the actions that switch modifier
// groups and attribute overrides on and off.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/UFacAttribDef.h"
#include "database/UFactionMod.h"
#include "factions/UFaction.h"
#include "factions/UFactionAtt.h"
#include "turn/UGameSim.h"

namespace UScriptFacModifiers {

// Reports the state of the whole block rather than one test: any state but bsConditionsMet, bsRun
// included, reads as False.
const char* Truth(TEventBlockState state) {
    return state == bsConditionsMet ? "True" : "False";
}

// The name of the modifier group; empty for a UID the database lacks.
std::string ModifierName(const TGameSim* world, int32_t uid) {
    // The UID serves directly as the index into the list, hence the range check from 0 to Count()
    // - 1 before Get.
    const TFactionMods* mods = world ? world->FactionMods() : nullptr;
    return mods && uid >= 0 && uid < mods->Count() ? mods->Get(uid)->Name : std::string();
}

// The name of the attribute definition of the code and level; empty when none.
std::string AttributeName(const TGameSim* world, int32_t code, int32_t level) {
    // The name is used for report text only, so a missing definition leaves a gap in the report
    // and does not change the result of a condition.
    const TFacAttribDefs* defs = world ? world->FacAttribDefs() : nullptr;
    const TFacAttribDef* def = defs ? defs->GetByKindAndSubType(code, level) : nullptr;
    return def ? def->Name : std::string();
}

// The frame of SetFAOverride and RemFAOverride: the checks, then the
// faction's operation with the override UID.
int32_t SwitchOverride(TScriptEngine& engine, const std::vector<std::string>& params,
                       const std::string& keyword, void (TFaction::*operation)(int32_t)) {
    // The code below reads params[0] and calls through SelectedFaction without further tests, so
    // it depends on CheckKeywordLine returning a nonzero count whenever either is missing.
    const int32_t errors = engine.CheckKeywordLine(
        !params.empty(), "=> " + keyword + ": Wrong number of parameters. Syntax: " + keyword + " = <FAOID>",
        keyword);
    if (errors > 0) return errors;
    // The trimmed text is both tested and converted, so blanks around the number do no harm; the
    // report shows the value as it was entered.
    const std::string uid = ZUProcUtils::Trim(params[0]);
    if (!ZUProcUtils::IsNumeric(uid)) {
        engine.AddReportLine(
            {"=> " + keyword + ": FAOID is no integer (check alias). FAOID entered:", params[0]});
        return 1;
    }
    (engine.SelectedFaction->*operation)(TScriptEngine::ConditionInt(uid));
    return 0;
}

// The frame of AddFacModifiers and RemFacModifiers.
int32_t SwitchModifiers(TScriptEngine& engine, const std::vector<std::string>& params,
                        const std::string& keyword, void (TFaction::*operation)(int32_t, bool)) {
    // Tests the faction itself instead of calling CheckKeywordLine, so an empty list is no error:
    // nothing is switched, and the report just gives the current number of groups.
    TFaction* faction = engine.SelectedFaction;
    if (!faction) {
        engine.AddReportLine({"=> " + keyword + " command, no faction selected"});
        return 1;
    }
    // Values are applied in the order given, with no numeric check like the one in SwitchOverride.
    for (const std::string& param : params)
        (faction->*operation)(TScriptEngine::ConditionInt(param), true);
    engine.AddReportLine({keyword + ", list for Faction", faction->GetName(),
                          faction->FM_GetModifierGroups().Count(), "modifier(s)"});
    return 0;
}

} // namespace UScriptFacModifiers

using namespace UScriptFacModifiers;

// Tests whether the selected faction has the modifier group, or lacks it when NOT follows. The
// method can only turn the block to bsSkip and never sets bsConditionsMet, so successive
// conditions combine as a logical AND.
int32_t TScriptEngine::FacModifierExists(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        !params.empty() && params.size() <= 2,
        "=> FacModifierExists command, syntax is: FacModifierExists = ModUID [;NOT]", "FacModifierExists");
    // An empty text stands in for a missing parameter, because the conversion and the report below
    // run before the error count is acted on.
    const std::string first = params.empty() ? std::string() : params[0];
    const int32_t uid = TScriptEngine::ConditionInt(first);
    // A result of 0 is treated as an unresolved name, so a group with UID 0 cannot be tested with
    // this keyword.
    if (uid == 0) {
        AddReportLine(
            {"=> FacModifierExists: Param0 is not a known Faction Modifier (check if the alias is valid):",
             first});
        ++errors;
    }
    if (errors > 0) return errors;
    const bool negated = params.size() > 1 && params[1] == "NOT";
    const bool active = SelectedFaction->FM_GetModifierGroups().Contains(uid, false);
    // Equal flags mean failure: group present with NOT (true, true) or absent without NOT (false,
    // false). The two mixed cases leave the block state unchanged.
    if (active == negated) EventBlockState = bsSkip;
    AddReportLine({"FacModifierExists:", "Checking", uid, ModifierName(World(), uid), negated ? "NOT" : "",
                   "existing for faction", SelectedFaction->GetName(), ": result is ",
                   Truth(EventBlockState)});
    return 0;
}

// Passes when the attribute's current value is among those listed, or among none of them with a
// closing NOT. A wrong parameter count is added to the result but does not stop the evaluation, as
// long as there is a faction and at least one parameter.
int32_t TScriptEngine::EvalFacAttribute(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() >= 2,
        "=> EvalFacAttribute command, syntax is: EvalFacAttribute = FacAttribType ;AttribVal1 "
        "[;AttribVal2] [;AttribVal3..] [;NOT]",
        "EvalFacAttribute");
    TFaction* faction = SelectedFaction;
    if (!faction) return errors;
    if (params.empty()) return errors;
    // NOT is looked for in the last place only, in any case, and never in the first, which is the
    // attribute code; end then keeps it out of the value loop.
    const bool negated = params.size() > 1 && ZUProcUtils::UpperAsciiText(params.back()) == "NOT";
    const size_t end = params.size() - (negated ? 1 : 0);
    const int32_t code = TScriptEngine::ConditionInt(params[0]);
    const int32_t current = faction->GetAttributes().GetAttribute(code);
    bool match = false;
    std::string names;
    // Runs through the whole list even after a match, because the report names each value.
    for (size_t i = 1; i < end; ++i) {
        const int32_t value = TScriptEngine::ConditionInt(params[i]);
        match = match || value == current;
        names += AttributeName(World(), code, value) + " ";
    }
    // With the values 2;3;NOT and a current value of 3, match and negated are both true and the
    // block is skipped; with 5, match is false and the state stays as it was.
    if (match == negated) EventBlockState = bsSkip;
    AddReportLine({"EvalFacAttribute:", "Checking", code,
                   negated ? "not being any of these values:" : "being on of these values: ", names,
                   "for faction", faction->GetName(), ": result is ", Truth(EventBlockState),
                   "current value being ", AttributeName(World(), code, current)});
    return errors;
}

// Accepts any number of groups in one line, unlike the override keywords, which read only their
// first parameter.
int32_t TScriptEngine::AddFacModifiers(const std::vector<std::string>& params) {
    return SwitchModifiers(*this, params, "AddFacModifiers", &TFaction::FM_AddModifierGroup);
}

int32_t TScriptEngine::RemFacModifiers(const std::vector<std::string>& params) {
    return SwitchModifiers(*this, params, "RemFacModifiers", &TFaction::FM_RemModifierGroup);
}

int32_t TScriptEngine::SetFAOverride(const std::vector<std::string>& params) {
    return SwitchOverride(*this, params, "SetFAOverride", &TFaction::SetFAOverride);
}

int32_t TScriptEngine::RemFAOverride(const std::vector<std::string>& params) {
    return SwitchOverride(*this, params, "RemFAOverride", &TFaction::RemFAOverride);
}
