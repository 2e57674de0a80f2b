// Conditions on regions: the numbers of the selected faction's record of the
// selected region (loyalty, friendly control, railway level, the moods of
// its people) and the weather of any region; and the state of a region for
// the selected faction (controller, sieges, blockades, victory points,
// objectives, structures), some of which move the selection.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

namespace UScriptRegionConditions {

// Any state other than bsConditionsMet reads as "False", so the reports have to be written after
// the test has set the state.
const char* TruthWord(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// The engine's own game comes first and the global one is the fallback; the result is still null
// when neither exists.
TGameSim* WorldOf(TGameSim* sim) { return sim ? sim : UGameSim::GameSim; }

// Null when there is no world or when the world has no region commons; callers test it unless a
// region has already been found through it.
TRegionCmns* CommonsOf(TGameSim* sim) {
    TGameSim* world = WorldOf(sim);
    return world ? world->RegionCmns() : nullptr;
}

// The region common a RegionUID parameter names: a number of a region of
// the map; nothing otherwise (-1 included).
TRegionCmn* NamedRegion(TGameSim* sim, const std::string& text, int32_t& uid) {
    // Set first so that text which is not a number leaves -1. A number that names no region leaves
    // that number in uid, which lets EvalRgnStruc tell a written -1 from an unknown region.
    uid = -1;
    if (!ZUProcUtils::IsNumeric(text)) return nullptr;
    uid = ZUProcUtils::SafeStrToInt(text, true, -1);
    TRegionCmns* commons = CommonsOf(sim);
    return commons ? commons->Get(uid) : nullptr;
}

std::string RegionErrorText(const char* keyword) {
    return std::string("=> ") + keyword + ": Param0 is not a known region (check if the alias is valid):";
}

// The NOT rule: without NOT a false fact fails, with NOT a true one.
void ApplyFact(TScriptEngine& engine, bool fact, bool reversed) {
    // This can set bsSkip but never bsConditionsMet, so a fact that passes leaves the state of the
    // block as it was. A true fact passes without NOT and fails with it; a false one does the
    // opposite.
    if (fact == reversed) engine.EventBlockState = bsSkip;
}

bool HasOption(const char* name, const std::vector<std::string>& params) {
    return !TScriptEngine::FindOption(name, params).empty();
}

// EvalLoyalty and EvalControl.
int32_t EvaluateRecordNumber(TScriptEngine& engine, const std::vector<std::string>& params, const char* keyword,
                             const char* syntax, const char* title, bool control) {
    // The last argument asks for a selected region as well as a faction; both are used below
    // without a test of their own.
    const int32_t errors = engine.CheckKeywordLine(params.size() == 2, syntax, keyword, true);
    if (errors > 0) return errors;
    const TRegion& record = *engine.SelectedRegion;
    // Control is the friendly figure, which the report title words as "with allies"; loyalty comes
    // from the same record.
    const int32_t x = control ? record.GetFriendlyControl() : record.GetLoyalty();
    engine.TestOperator(x, params[0], TScriptEngine::ConditionInt(params[1]));
    engine.AddReportLine({title, record.GetName(), "for", engine.SelectedFaction->GetName(), "Test done:", x,
                          params[0], params[1], ":", TruthWord(engine.EventBlockState)});
    return 0;
}

// Picks the regional field or the faction's average in EvaluateMood. Education is the final else
// of both choices there, so a further mood needs its own branch in each.
enum TMood : uint8_t { mdMilitancy, mdContentment, mdEducation };

// EvalMilitancy, EvalContentment and EvalEducation.
int32_t EvaluateMood(TScriptEngine& engine, const std::vector<std::string>& params, TMood mood,
                     const std::string& keyword, const char* syntax) {
    // The region is checked after the value is read: a line without it ends
    // at the missing value.
    int32_t errors = engine.CheckKeywordLine(params.size() >= 2, syntax, keyword);
    // Read through Param and not by index, because the errors have not been returned yet and the
    // line may have fewer than two parameters.
    const std::string& valueText = TScriptEngine::Param(params, 1);
    const bool all = HasOption("ALL", params), reversed = HasOption("NOT", params);
    // With ALL the faction's averages are tested, so no region has to be selected.
    if (!all && !engine.SelectedRegion) {
        engine.AddReportLine({"=> " + keyword + ": No region selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    TFaction& faction = *engine.SelectedFaction;
    // Stays 0 when the selected region has no common, and that 0 is then tested like any other
    // number.
    int32_t x = 0;
    if (all) {
        x = mood == mdMilitancy     ? faction.GetAvgMilitancyPerc(true)
            : mood == mdContentment ? faction.GetAvgContentmentPerc(true)
                                    : faction.GetAvgEducationPerc(true);
    } else if (const TRegionCmn* common = engine.SelectedRegion->GetCmn()) {
        x = mood == mdMilitancy ? common->Militancy : mood == mdContentment ? common->Contentment : common->Education;
    }
    engine.TestOperator(x, params[0], TScriptEngine::ConditionInt(valueText));
    // Here NOT turns the state both ways, where ApplyFact can only make it skip. It must follow
    // the test: a militancy of 40 tested as > 50 is false and leaves bsSkip, which NOT turns into
    // bsConditionsMet.
    if (reversed) engine.EventBlockState = engine.EventBlockState == bsSkip ? bsConditionsMet : bsSkip;
    // The region's name is asked for only without ALL, the one case in which a selected region is
    // certain.
    engine.AddReportLine({keyword + ":", faction.GetName(), "Test done in ",
                          all ? std::string("All Nat. region") : engine.SelectedRegion->GetName(), ": ", x,
                          params[0], valueText, ":", TruthWord(engine.EventBlockState),
                          reversed ? "(Result was Reversed)" : ""});
    return 0;
}

// The errors of the region keywords taking a RegionUID first: count,
// faction, region; the region's UID and common when there are none.
struct TRegionCheck {
    // Zero means that Common is set, UID names a region of the map and a faction is selected; the
    // other two fields may be relied on only then.
    int32_t Errors = 0;
    int32_t UID = -1;
    TRegionCmn* Common = nullptr;
};

TRegionCheck CheckRegionCondition(TScriptEngine& engine, const std::vector<std::string>& params, size_t most,
                                  const char* syntax, const char* keyword) {
    TRegionCheck check;
    // `most` counts the region and the options together: 2 leaves room for NOT, 4 for the three
    // options of EvalRgnOwned.
    check.Errors = engine.CheckKeywordLine(!params.empty() && params.size() <= most, syntax, keyword);
    // An empty line gets its count error alone. Otherwise the region is checked even after another
    // error, so that both are reported in one run.
    if (!params.empty()) {
        check.Common = NamedRegion(engine.Sim, params[0], check.UID);
        if (!check.Common) {
            engine.AddReportLine({RegionErrorText(keyword), params[0]});
            ++check.Errors;
        }
    }
    return check;
}

// EvalRgnVP and EvalRgnObj.
int32_t EvaluateRegionHolding(TScriptEngine& engine, const std::vector<std::string>& params, const char* keyword,
                              const char* syntax, const char* what, bool objective) {
    const TRegionCheck check = CheckRegionCondition(engine, params, 2, syntax, keyword);
    if (check.Errors > 0) return check.Errors;
    const bool reversed = HasOption("NOT", params);
    // Can be dereferenced because the region just found came from these same commons.
    const TRegionCmns& commons = *CommonsOf(engine.Sim);
    // An objective asks for strategic control, while victory points count as held as soon as the
    // owned number is not 0.
    const bool fact = objective ? commons.HasStrategicControl(engine.SelectedFaction, check.UID, false)
                                : commons.GetOwnedVP(engine.SelectedFaction, check.UID) != 0;
    ApplyFact(engine, fact, reversed);
    engine.AddReportLine({std::string(keyword) + ":", "Checking", check.UID, check.Common->Name,
                          std::string(reversed ? "for the absence of " : "for the presence of ") + what,
                          TruthWord(engine.EventBlockState)});
    return 0;
}

// The faction and record EvalBesieged and EvalBlockaded test: the selected
// ones, or with ALL the city owner's record of the selected region.
TRegion* TestedRecord(TScriptEngine& engine, bool all, TFaction*& tested) {
    // `tested` is an output that callers must be ready to find null: with ALL it is replaced by
    // the city's owner, and there may be none.
    tested = engine.SelectedFaction;
    if (!all) return engine.SelectedRegion;
    TStructure* city = nullptr;
    TRegionCmns* commons = CommonsOf(engine.Sim);
    tested = commons ? commons->GetCityOwner(engine.SelectedRegion->UID, city) : nullptr;
    // The second argument makes the owner's record when it is missing, so the result is null
    // mainly for want of an owner. The selection itself does not move.
    return tested ? tested->GetRegions().Fetch(engine.SelectedRegion->UID, true) : nullptr;
}

// For report lines only: a region that cannot be found gives an empty name instead of stopping the
// report.
std::string CommonName(TScriptEngine& engine, int32_t uid) {
    TRegionCmns* commons = CommonsOf(engine.Sim);
    const TRegionCmn* common = commons ? commons->Get(uid) : nullptr;
    return common ? common->Name : std::string();
}

// A structure matching EvalRgnStruc's search kind (0: any).
bool StructureMatches(const TStructure& structure, int32_t kind, const std::string& value) {
    // Comes before the definition is asked for, so without a search type even a structure that has
    // no definition matches.
    if (kind == 0) return true;
    const TStrucDef* def = structure.GetDef();
    if (!def) return false;
    const int32_t number = TScriptEngine::ConditionInt(value);
    // The numbers are the positions, from 1, of the option names in EvalRgnStruc; change both
    // together. The first four compare a number, and the last one takes the value as the text of
    // an attribute.
    switch (kind) {
    case 1: return def->Kind == number;
    case 2: return def->UID == number;
    case 3: return def->SubKind == number;
    case 4: return def->Family == number;
    default: return def->HasAttribute(value);
    }
}

} // namespace UScriptRegionConditions

using namespace UScriptRegionConditions;

// ---- Region values ---------------------------------------------------------------------------

int32_t TScriptEngine::EvalLoyalty(const std::vector<std::string>& params) {
    return EvaluateRecordNumber(*this, params, "EvalLoyalty",
                                "=> Evaluate Loyalty command, syntax is: EvalLoyalty = <Operator>;<Value>",
                                "EvalLoyalty:", false);
}

int32_t TScriptEngine::EvalControl(const std::vector<std::string>& params) {
    return EvaluateRecordNumber(*this, params, "EvalControl",
                                "=> Evaluate Control command, syntax is: EvalControl = <Operator>;<Value>",
                                "EvalControl (with allies):", true);
}

int32_t TScriptEngine::EvalTransportLvl(const std::vector<std::string>& params) {
    const int32_t errors = CheckKeywordLine(params.size() == 3,
                                            "=> Evaluate Transport Level command, syntax is: "
                                            "EvalTransportLvl = <Operator>;<Value>;<Both / OnlyFuncRR / "
                                            "OnlyDestRR>",
                                            "EvalTransportLvl", true);
    if (errors > 0) return errors;
    const int32_t uid = SelectedRegion->UID;
    const TRegionCmns* commons = CommonsOf(Sim);
    const TRegionCmn* common = commons ? commons->Get(uid) : nullptr;
    // A region without a common counts as level 0 and is still tested.
    const int32_t transport = common ? common->TransportLvl : 0;
    // Raw levels 131 and 132 are brought to 3 and 4 for the comparison. The raw number is kept
    // beside the result, since 3 and 131 both give 3 and the options below have to tell them
    // apart.
    int32_t level = transport == 131 ? 3 : transport == 132 ? 4 : transport;
    const bool rail1 = commons && commons->HasStructureWithAttribute(uid, "*Railroad1*");
    const bool rail2 = commons && commons->HasStructureWithAttribute(uid, "*Railroad2*");
    // A railroad structure lifts a lower level, and the order decides when both are present: the
    // first gives 3, after which the second no longer applies. Level 1 becomes 3 with both
    // structures and 4 with the second alone; a level already at 3 or more is kept.
    if (level < 3 && rail1) level = 3;
    if (level < 3 && rail2) level = 4;
    // Takes precedence over OnlyDestRR when a line holds both. Any other third parameter, such as
    // Both, leads to the plain comparison at the end.
    if (HasOption("OnlyFuncRR", params)) {
        if (transport == 131 || rail1 || rail2) EventBlockState = bsSkip;
        else TestOperator(level, params[0], ConditionInt(params[1]));
    } else if (HasOption("OnlyDestRR", params) && transport < 131) {
        // Decided on the raw level: 130 and below fail at once whatever the operator, while 131
        // and 132 go on to the comparison as 3 and 4.
        EventBlockState = bsSkip;
    } else {
        TestOperator(level, params[0], ConditionInt(params[1]));
    }
    AddReportLine({"EvalTransportLvl:", SelectedRegion->GetName(), "for", SelectedFaction->GetName(), "Test done:",
                   level, params[0], params[1], ":", TruthWord(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalMilitancy(const std::vector<std::string>& params) {
    return EvaluateMood(*this, params, mdMilitancy, "EvalMilitancy",
                        "=> Evaluate Militancy command, syntax is: EvalMilitancy = <Operator><;Value>[;NOT][;ALL]");
}

int32_t TScriptEngine::EvalContentment(const std::vector<std::string>& params) {
    return EvaluateMood(
        *this, params, mdContentment, "EvalContentment",
        "=> Evaluate Contentment command, syntax is: EvalContentment = <Operator><;Value>[;NOT][;ALL]");
}

int32_t TScriptEngine::EvalEducation(const std::vector<std::string>& params) {
    return EvaluateMood(*this, params, mdEducation, "EvalEducation",
                        "=> Evaluate Education command, syntax is: EvalEducation = <Operator><;Value>[;NOT][;ALL]");
}

int32_t TScriptEngine::EvalRgnWeather(const std::vector<std::string>& params) {
    // The count is checked by hand, since this condition names its own region and works with no
    // faction or region selected.
    if (params.size() != 3) {
        AddReportLine({"=> Evaluate Region Weahter command, syntax is: EvalRgnWeather = "
                       "<RegionUID>;<Operator>;<Value>"});
        return 1;
    }
    int32_t uid = -1;
    const TRegionCmn* common = NamedRegion(Sim, params[0], uid);
    const TGameSim* world = WorldOf(Sim);
    if (!common || !world) {
        AddReportLine({"=> EvalRgnWeather: Param0 is not a known region", params[0]});
        return 1;
    }
    // A world without weather gives -1, which goes through the comparison like a real value.
    const int32_t weather = world->Weather() ? world->Weather()->GetWeather(uid) : -1;
    const int32_t v = ConditionInt(params[2]);
    TestOperator(weather, params[1], v);
    // The name in the report comes from the region's definition and is empty when there is none;
    // the test does not depend on it.
    const TRegionDef* def = common->GetDef();
    AddReportLine({"EvalRgnWeather:", "Weather in region", uid, def ? def->Name : std::string(), "against", v,
                   " - Operator:", params[1], "Result:", TruthWord(EventBlockState)});
    return 0;
}

// ---- Region states ---------------------------------------------------------------------------

int32_t TScriptEngine::EvalRgnOwned(const std::vector<std::string>& params) {
    const TRegionCheck check = CheckRegionCondition(
        *this, params, 4,
        "=> EvalRgnOwned command, syntax is: EvalRgnOwned = RegionUID  [;NOT] [;FriendToo] [;UpdateSel]",
        "EvalRgnOwned");
    if (check.Errors > 0) return check.Errors;
    const bool reversed = HasOption("NOT", params);
    // A check without errors proves that the commons exist, so they are not tested again. A region
    // without a controller gives null.
    TFaction* controller = CommonsOf(Sim)->GetController(check.UID);
    // A region nobody controls counts as not owned, so it fails the plain condition and passes
    // with NOT. FriendToo replaces the test for the same faction by one for an alliance with the
    // selected one.
    const bool fact = controller && (HasOption("FriendToo", params) ? controller->IsAllyOf(SelectedFaction)
                                                                     : controller == SelectedFaction);
    // Follows the ownership test, which needs the faction selected before. It goes by the fact and
    // not by the outcome: with NOT and UpdateSel on an owned region the selection moves although
    // the condition fails.
    if (fact && HasOption("UpdateSel", params)) {
        SelectedFaction = controller;
        SetSelectedRegion(controller->GetRegions().Fetch(check.UID, true));
    }
    ApplyFact(*this, fact, reversed);
    AddReportLine({"EvalRgnOwned:", "Checking", check.UID, check.Common->Name, reversed ? "is not owned" : "is owned",
                   TruthWord(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::NotEnemy(const std::vector<std::string>& params) {
    TRegionCheck check =
        CheckRegionCondition(*this, params, 1, "=> NotEnemy command, syntax is: NotEnemy = RegionUID", "NotEnemy");
    if (check.Errors > 0) return check.Errors;
    // Asks the selected faction's own record, made when missing, and leaves the selection alone.
    const TRegion* record = SelectedFaction->GetRegions().Fetch(check.UID, true);
    // The condition can only be failed here; when the record reports no siege the state of the
    // block stays as it was.
    if (record && record->IsBesieged(true, false)) EventBlockState = bsSkip;
    AddReportLine({"NotEnemy:", "Checking", check.UID, check.Common->Name, "Not Enemy to ",
                   SelectedFaction->GetName() + ": result is", TruthWord(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalRgnVP(const std::vector<std::string>& params) {
    return EvaluateRegionHolding(*this, params, "EvalRgnVP", "=> EvalRgnVP command, syntax is: EvalRgnVP = RegionUID [;NOT]",
                                 "VP", false);
}

int32_t TScriptEngine::EvalRgnObj(const std::vector<std::string>& params) {
    return EvaluateRegionHolding(*this, params, "EvalRgnObj",
                                 "=> EvalRgnObj command, syntax is: EvalRgnObj = RegionUID [;NOT]", "objective", true);
}

int32_t TScriptEngine::EvalBesieged(const std::vector<std::string>& params) {
    // An empty line is valid and tests the selected faction in the selected region.
    const int32_t errors = CheckKeywordLine(params.size() <= 2,
                                            "=> EvalBesieged command, syntax is: EvalBesieged = [ALL] [;NOT]",
                                            "EvalBesieged", true);
    if (errors > 0) return errors;
    const bool reversed = HasOption("NOT", params);
    TFaction* tested = nullptr;
    // With ALL this can be another faction's record, or null when the city has no owner.
    const TRegion* record = TestedRecord(*this, HasOption("ALL", params), tested);
    const int32_t uid = SelectedRegion->UID;
    // No record counts as not besieged: the plain condition then fails and NOT passes.
    ApplyFact(*this, record && record->Besieged, reversed);
    // This can happen only with ALL; without it the selected faction is tested, and the keyword
    // check has made sure of one.
    if (!tested)
        AddReportLine({"EvalBesieged:", "Checking", uid, CommonName(*this, uid), "no faction owns a structure here",
                       TruthWord(EventBlockState)});
    else
        AddReportLine({"EvalBesieged:", "Checking", uid, CommonName(*this, uid), "is this faction is under siege:",
                       int32_t(tested->UID), tested->GetName(), TruthWord(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalBlockaded(const std::vector<std::string>& params) {
    const int32_t errors = CheckKeywordLine(params.size() <= 2,
                                            "=> EvalBlockaded command, syntax is: EvalBlockaded = ALL [;NOT]",
                                            "EvalBlockaded", true);
    if (errors > 0) return errors;
    const bool reversed = HasOption("NOT", params);
    TFaction* tested = nullptr;
    const TRegion* record = TestedRecord(*this, HasOption("ALL", params), tested);
    const int32_t uid = SelectedRegion->UID;
    // As with sieges, a missing record counts as not blockaded, which NOT lets pass.
    ApplyFact(*this, record && record->IsBlockaded(), reversed);
    // When ALL finds no owner, the faction is reported as -1 with an empty name.
    AddReportLine({"EvalBlockaded:", "Checking", uid, CommonName(*this, uid), "if this faction is under blockade",
                   tested ? int32_t(tested->UID) : -1, tested ? tested->GetName() : std::string(), TruthWord(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::EvalRgnStruc(const std::vector<std::string>& params) {
    int32_t errors = 0;
    // The count is checked by hand because no faction has to be selected: the second parameter
    // names one, or is FACALL.
    if (params.size() != 3 && params.size() != 4) {
        AddReportLine({"=> EvalRgnStruc command, syntax is: EvalRgnStruc = RegionUID; <FactionValue>; "
                       "<StructureSearchType (one of STRUCKIND, STRUCDEF, STRUCSUB, STRUCFAM, STRUCATR) value "
                       ">[;NOT]"});
        ++errors;
    }
    int32_t uid = -1;
    TRegionCmn* common = nullptr;
    if (!params.empty()) {
        common = NamedRegion(Sim, params[0], uid);
        // -1 stands for the selected region; any other number must name one.
        if (!common && !(ZUProcUtils::IsNumeric(params[0]) && uid == -1)) {
            AddReportLine({RegionErrorText("EvalRgnStruc"), params[0]});
            ++errors;
        }
    }
    // From here on there are three or four parameters, so the second can be read by index.
    if (errors > 0) return errors;
    if (uid == -1) {
        if (!SelectedRegion) {
            // Returns 0 without touching the state, so the block goes on as if this condition were
            // not there, with or without NOT.
            AddReportLine({"[Warning] EvalRgnStruc", "The region is still at -1, exiting silently."});
            return 0;
        }
        uid = SelectedRegion->UID;
        // The selected region's UID is looked up again, as the shared list of structures and the
        // name in the report come from the common.
        common = CommonsOf(Sim) ? CommonsOf(Sim)->Get(uid) : nullptr;
        if (!common) {
            AddReportLine({RegionErrorText("EvalRgnStruc"), params[0]});
            return 1;
        }
    }
    // Compared as written, so the case matters: "FacAll" would be looked up as a faction tag.
    const bool facAll = params[1] == "FACALL";
    // FACALL searches all structures of the region's common. With a tag this is replaced below by
    // the structures in that faction's own record.
    const TStructures* structures = &common->Structures;
    if (!facAll) {
        TFaction* faction = FindFactionByTag(params[1]);
        if (!faction) {
            AddReportLine({"=> EvalRgnStruc: unknown faction tag", params[1]});
            return 1;
        }
        // The named faction becomes the selected one before any structure is looked at, and stays
        // so even when the condition fails.
        SelectedFaction = faction;
        // Unlike the other conditions this does not make a missing record. The region selection is
        // then given null and there is no list to search, so the fact stays false.
        TRegion* record = faction->GetRegions().Fetch(uid, false);
        SetSelectedRegion(record);
        structures = record ? &record->GetStructures() : nullptr;
    }
    // Stays 0 when the line holds none of the five search types, and any structure then matches.
    int32_t kind = 0;
    std::string value;
    const char* const options[] = {"STRUCKIND", "STRUCDEF", "STRUCSUB", "STRUCFAM", "STRUCATR"};
    // All five names are tried without stopping, so with two on one line the later in this list
    // wins: STRUCKIND together with STRUCATR searches by attribute.
    for (int32_t k = 0; k < 5; ++k) {
        const std::string text = FindOption(options[k], params);
        if (text.empty()) continue;
        // The words are left in the engine's shared OptionWords, so the value is copied out before
        // another option is split.
        SplitOptionWords(text);
        kind = k + 1;
        value = OptionWords[2];
    }
    bool fact = false;
    // Does not stop at the first match: under FACALL each further match with an owner moves the
    // selection again, and the last one decides it. A null list skips the loop.
    for (int32_t i = 0; structures && i < structures->Count(); ++i) {
        const TStructure* structure = structures->Get(i);
        if (!structure || !StructureMatches(*structure, kind, value)) continue;
        fact = true;
        // A structure without an owner still makes the fact true, but leaves the selection where
        // it was.
        if (facAll && structure->Faction) {
            SelectedFaction = structure->Faction;
            SetSelectedRegion(structure->Faction->GetRegions().Fetch(uid, false));
        }
    }
    const bool reversed = HasOption("NOT", params);
    // NOT affects the outcome alone; a selection moved by a match above is not put back when the
    // condition fails.
    ApplyFact(*this, fact, reversed);
    AddReportLine({"EvalRgnStruc:", "Checking", uid, common->Name,
                   reversed ? "for the absence of a particular structure" : "for the presence of a particular structure",
                   TruthWord(EventBlockState)});
    return 0;
}
