// The selected faction's sources of troops: replacements of a model family
// (added, and tested by the condition EvalReplacement), its alliance number
// under the simple loyalty rule, the automatic raising of unit types, the
// garrison list of the automatic garrison rule and the one-turn forced-march
// modifier.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"

#include <algorithm>

namespace UScriptRaisingActions {

// Script numbers are read leniently here: text that gives no integer becomes 0 and raises no error
// of its own, so the range checks in the callers see 0 and not the text.
int32_t RaiseInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// The replacement counters are kept per model family 0 to 199.
constexpr int32_t FamilyCount = 200;
// Both ends matter: 0 and 199 pass, -1 and 200 do not. Ask this before handing a family to the
// faction's counters, as both replacement keywords do.
bool IsFamily(int32_t family) { return family >= 0 && family < FamilyCount; }

// Replacements given to a faction of these AI levels are scaled up, in percent.
constexpr int32_t AILevel3Bonus = 140, AILevel4Bonus = 180;

// The count and faction checks, both reported, of the lines whose texts do
// not take the engine's common form (CheckKeywordLine): the count error
// (followed by the count when `withCount`), then the whole no-faction text;
// the errors counted. The texts are only made into report lines when a
// check fails.
int32_t CheckLine(TScriptEngine& engine, const std::vector<std::string>& params, bool countOk, const char* countError,
                  bool withCount, const char* noFaction) {
    // The two checks below are independent, so a line with a wrong count and no faction gets two
    // report lines and returns 2.
    int32_t errors = 0;
    if (!countOk) {
        if (withCount)
            engine.AddReportLine({countError, int32_t(params.size())});
        else
            engine.AddReportLine({countError});
        ++errors;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({noFaction});
        ++errors;
    }
    // A result of 0 guarantees that SelectedFaction is set; the callers use it without a further
    // test.
    return errors;
}

} // namespace UScriptRaisingActions

// Takes a faction tag, a family and an amount. The amount is settled first (variable or number,
// then the AI scaling) and is handed to the faction in a single call, so a refused line changes
// nothing.
int32_t TScriptEngine::Remplacement(const std::vector<std::string>& params) {
    using namespace UScriptRaisingActions;
    if (const int32_t errors =
            CheckLine(*this, params, params.size() == 3, "=> Change Remplacements command, erroneous number of params",
                      true, "=> Change Remplacements command, no faction selected");
        errors > 0)
        return errors;
    // A family the counters do not have is refused here: the faction's own
    // look-up would log it as a fault of the program.
    const int32_t family = RaiseInt(params[1]);
    if (!IsFamily(family)) {
        AddReportLine({"=> Change Remplacements command, invalid family:", family});
        return 1;
    }
    TFaction& faction = *SelectedFaction;
    // The name of an exposed variable wins over the reading as a number; text that is neither
    // gives 0.
    int32_t value = IsExposedVar(params[2]) ? GetExposedVar(params[2]) : RaiseInt(params[2]);
    // The product is formed in double, so a large amount cannot overflow an int before the
    // division. An amount of 10 becomes 14 at level 3 and 18 at level 4; 3 at level 3 gives 4.2,
    // which RandomRound turns into a whole number. Negative amounts are scaled too, and other
    // levels keep the script's amount.
    if (faction.AILevel == 3) value = UGlobProc::RandomRound(double(AILevel3Bonus) * value / 100.0);
    else if (faction.AILevel == 4) value = UGlobProc::RandomRound(double(AILevel4Bonus) * value / 100.0);
    faction.ChangeRemplNumber(params[0], family, value, true);
    // The report shows the amount after scaling, which can differ from the number in the script.
    AddReportLine({"Change Remplacements", faction.GetName(), "FactionTag:", params[0], "Rpl type:", params[1],
                   "changed by:", value});
    return 0;
}

// The return value counts errors only. The outcome of the condition is left in EventBlockState by
// TestOperator, so a condition that is false still returns 0.
int32_t TScriptEngine::EvalReplacement(const std::vector<std::string>& params) {
    using namespace UScriptRaisingActions;
    if (const int32_t errors =
            CheckKeywordLine(params.size() == 4,
                             "=> Evaluate Replacements, syntax is: EvalReplacement = FactionTag ; "
                             "FamilyUID ; Operator (one of: =, <, >, <=, >=, DICE) ; Value",
                             "EvalReplacement");
        errors > 0)
        return errors;
    const int32_t family = RaiseInt(params[1]);
    // Refused before the look-up, as in Remplacement; EventBlockState is left untouched on this
    // path.
    if (!IsFamily(family)) {
        AddReportLine({"=> EvalReplacement: invalid family:", family});
        return 1;
    }
    const int32_t x = SelectedFaction->GetRemplNumber(params[0], family, true);
    // The value compared with is read as a plain number; there is no look-up of exposed variables
    // as in Remplacement.
    const int32_t v = RaiseInt(params[3]);
    TestOperator(x, params[2], v);
    // Must follow the test, because its last word is taken from the state of the block.
    AddReportLine({"EvalReplacement:", SelectedFaction->GetName(), "RPL:", params[0],
                   ULocalize::GetUnitFamilyName(family), "Current Number", x, "against", v, " - Operator:", params[2],
                   "Result:", EventBlockState == bsConditionsMet ? "True" : "False"});
    return 0;
}

int32_t TScriptEngine::Alliance(const std::vector<std::string>& params) {
    // Without the simple loyalty rule the line is ignored before its parameters are looked at, so
    // even a malformed one counts no error.
    if (!USettings::rulSimpleLoyalty) return 0;
    int32_t errors = 0;
    if (params.size() != 1) {
        AddReportLine({"=> SetAlliance command, erroneous number of params", int32_t(params.size())});
        // The faction is looked at only when the count is right, so this keyword reports at most
        // one error, unlike those that go through CheckLine.
        ++errors;
    } else if (!SelectedFaction) {
        AddReportLine({"=> SetAlliance command, no faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    SelectedFaction->LoyaltySide = UScriptRaisingActions::RaiseInt(params[0]);
    AddReportLine({"SetAlliance", SelectedFaction->GetName(), "set to alliance: ", SelectedFaction->LoyaltySide});
    return 0;
}

// The keyword ChgAutoRaise sets the entry and speaks of SetAutoRaise; the
// keyword SetAutoRaise adds to it and speaks of ChgAutoRaise.
int32_t TScriptEngine::ChgAutoRaise(const std::vector<std::string>& params) {
    using namespace UScriptRaisingActions;
    if (const int32_t errors = CheckLine(*this, params, params.size() == 3,
                                         "=> SetAutoRaise command, erroneous number of params, syntax is "
                                         "SetAutoRaise = UnitAlias|MaxNb|DismissPerc",
                                         false, "=> SetAutoRaise command, no faction selected");
        errors > 0)
        return errors;
    SelectedFaction->SetAutoRaise(RaiseInt(params[0]), RaiseInt(params[1]), RaiseInt(params[2]));
    // The texts are repeated as the script wrote them; the faction received the integers read from
    // them.
    AddReportLine({"SetAutoRaise", SelectedFaction->GetName(), "Unit type:", params[0], "Max Number:", params[1],
                   "Dismiss perc:", params[2]});
    return 0;
}

int32_t TScriptEngine::SetAutoRaise(const std::vector<std::string>& params) {
    using namespace UScriptRaisingActions;
    if (const int32_t errors = CheckLine(*this, params, params.size() == 3,
                                         "=> ChgAutoRaise command, erroneous number of params, syntax is "
                                         "ChgAutoRaise = UnitAlias|MaxNb|DismissPerc",
                                         false, "=> ChgAutoRaise command, no faction selected");
        errors > 0)
        return errors;
    TFaction& faction = *SelectedFaction;
    const int32_t unitDef = RaiseInt(params[0]);
    faction.ChangeAutoRaise(unitDef, RaiseInt(params[1]), RaiseInt(params[2]));
    // Read back after the change, since the parameters hold amounts to add and do not tell the
    // resulting maximum.
    const int32_t maximum = faction.GetAutoRaiseMax(unitDef);
    // A resulting maximum of 0 or less is reported as the end of the automatic raising, without a
    // dismiss percentage.
    if (maximum < 1)
        AddReportLine({"ChgAutoRaise", faction.GetName(), "Unit type:", params[0], "No more autoraise."});
    else
        AddReportLine({"ChgAutoRaise", faction.GetName(), "Unit type:", params[0], "Max Number:", maximum,
                       "Dismiss perc:", faction.GetAutoRaiseDismiss(unitDef)});
    return 0;
}

// ---- Garrisons and one-turn modifiers --------------------------------------------------------

int32_t TScriptEngine::AddGarrison(const std::vector<std::string>& params) {
    using namespace UScriptRaisingActions;
    // Errors are gathered instead of returned at the first one, so a single run reports each bad
    // field of the line. The four placeholders are accepted but not read.
    int32_t errors = CheckKeywordLine(
        params.size() == 4 || params.size() == 8,
        "=> Add Garrison , syntax is: AddGarrison = AreaUID or -1 ; StrucTypeUID(Kind_or_Fam) "
        "; UnitDefUID ; ChancePerCheck; PlaceHolder1; PlaceHolder2; PlaceHolder3;PlaceHolder4",
        "AddGarrison");
    // Guards the reads of the first four parameters. A line of 5 to 7 parameters goes on with its
    // count error already noted, and its values are still checked.
    if (params.size() < 4) return errors;
    const int32_t area = RaiseInt(params[0]), kind = RaiseInt(params[1]), unitDef = RaiseInt(params[2]);
    int32_t chance = RaiseInt(params[3]);
    // A table that is not loaded counts as empty: each unit type is then refused, and so is each
    // area from 0 up, while -1 still passes.
    const int32_t areaCount = UArea::Areas ? UArea::Areas->Count() : 0;
    const int32_t unitDefCount = UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->Count() : 0;
    // With 10 areas, 9 passes and 10 is refused; -1, which the syntax allows, passes as well.
    if (area > areaCount - 1) {
        AddReportLine({"=> Add Garrison , Erroneous AreaUID", area});
        ++errors;
    }
    // The range -1 to 5 applies under value 1 of the rule only; otherwise the number is handed on
    // as read, as it may be a family instead of a kind.
    if (USettings::rulAutoGarrison == 1 && (kind < -1 || kind > 5)) {
        AddReportLine({"=> Add Garrison , Erroneous StrucKind", kind});
        ++errors;
    }
    if (unitDef < 0 || unitDef > unitDefCount - 1) {
        AddReportLine({"=> Add Garrison , Erroneous UnitUID", unitDef});
        ++errors;
    }
    // A chance of 0 or less is an error under value 1 of the rule, but stands for 100 under value
    // 2. The replacement has to come before the entry is stored and reported.
    if (chance <= 0) {
        if (USettings::rulAutoGarrison == 1) {
            AddReportLine({"=> Add Garrison , Erroneous Chance value", chance});
            ++errors;
        } else if (USettings::rulAutoGarrison == 2) {
            chance = 100;
        }
    }
    // All or nothing: one bad field keeps the whole entry out of the list. Passing here also means
    // that a faction is selected.
    if (errors > 0) return errors;
    SelectedFaction->AddGarrisonsInfos(area, kind, unitDef, chance);
    AddReportLine({"Add Garrison , Added this garrison:", "AreaUID:", area, "StrucType (Kind or Family):", kind,
                   "UnitDefUID:", unitDef, "Chance PerRPL or LVL:", chance});
    return 0;
}

int32_t TScriptEngine::ClearGarrisons(const std::vector<std::string>& params) {
    // Surplus parameters bring a warning that is not counted as an error, and the list is still
    // cleared.
    if (!params.empty())
        AddReportLine({"=> [Warning] Clear Garrisons Garrison , syntax is: ClearGarrisons, no parameter are needed."});
    if (!SelectedFaction) {
        AddReportLine({"=> Clear Garrisons: No faction selected"});
        return 1;
    }
    SelectedFaction->ClearGarrisons();
    AddReportLine({"Clear Garrisons , All Garrisons cleared for faction", int32_t(SelectedFaction->UID),
                   SelectedFaction->GetName()});
    return 0;
}

int32_t TScriptEngine::ChgOneTurnMod(const std::vector<std::string>& params) {
    using namespace UScriptRaisingActions;
    int32_t errors =
        CheckKeywordLine(params.size() == 4,
                         "=> Change One Turn Modifier, Need 4 parameters, syntax is: ChgeOneTurnMod, "
                         "<ModifierID> ; <FactionTags>, <AreaUID or -1> ; <Amount or -9999 for reset>",
                         "Change One Turn Modifier");
    // Without parameters there is no modifier name to read; with one to three, the name is still
    // checked so that both errors are reported together.
    if (params.empty()) return errors;
    // Works on a copy, as the parameters are const. Only A to Z are lowered, so "*ForcedMarchMod*"
    // matches the name below and other bytes stay as they are.
    std::string modifier = params[0];
    std::transform(modifier.begin(), modifier.end(), modifier.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (modifier != "*forcedmarchmod*") {
        AddReportLine({"=> Change One Turn Modifier: Unknown Modifier, found:", modifier});
        ++errors;
    }
    // Past this point there are exactly four parameters and a selected faction, which the calls
    // below rely on.
    if (errors > 0) return errors;
    const int32_t area = RaiseInt(params[2]);
    SelectedFaction->ChangeOneTurnMod(modifier, params[1], area, RaiseInt(params[3]));
    // The value is read back from the faction after the change, so the line shows the modifier now
    // in force for these tags and this area, not the amount given.
    AddReportLine({"Change One Turn Modifier, Forced March,", modifier, "Faction Tags", params[1], "AreaUID:",
                   params[2], "value is:", SelectedFaction->GetForcedMarchMod(params[1], area)});
    return 0;
}
