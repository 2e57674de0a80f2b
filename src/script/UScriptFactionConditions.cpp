// Conditions on the selected faction's numbers: its stocks, a research
// item's discovery, foreign entry, blockade, the selected elements and this
// turn's battles; and the operator test and value-or-tag rule that every
// value condition shares.
#include "script/UScriptEngine.h"

#include "affairs/UResearch.h"
#include "core/UGlobProc.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"

#include <climits>

namespace UScriptFactionConditions {

// The word tells the state of the event block, not the outcome of one test: any state but
// bsConditionsMet reads as False.
const char* TruthOf(TEventBlockState state) { return state == bsConditionsMet ? "True" : "False"; }

// One of the five relations, exactly as written; false when op names none.
bool KnownRelation(int32_t x, const std::string& op, int32_t v, bool& holds) {
    if (op == "<") holds = x < v;
    else if (op == "<=") holds = x <= v;
    else if (op == ">") holds = x > v;
    else if (op == ">=") holds = x >= v;
    else if (op == "=") holds = x == v;
    else return false;
    return true;
}

// The number a keyword reads of a faction; item is the resource or research
// UID of the keywords that take one.
using TFactionNumber = int32_t (*)(TFaction& faction, const TScriptEngine& engine, int32_t item);

// Discovery in percent for EvalTechKnown. A mastered item counts as 100 whatever its stored
// progress; with no research list or no entry for the item the answer is -999, so a test such as <
// 1 holds for an unknown item and = 0 does not.
int32_t DiscoveryOf(TFaction& faction, const TScriptEngine&, int32_t item) {
    const TResearchList* list = faction.Research.get();
    if (!list) return -999;
    if (list->IsMastered(item)) return 100;
    const TResearchItem* known = list->Fetch(item);
    return known ? known->Progress : -999;
}

enum TRuleSwitch : uint8_t { rsNone, rsEngagement, rsEconomy, rsResearch };

// One row describes one keyword: its texts, its parameters and how to read its number.
// EvaluateValue runs the rows through the same steps, so a new value condition needs a row and a
// short method. The rows are filled by position, so a field added or moved here must be added or
// moved in each of them.
struct TValueCondition {
    const char* Keyword;    // as in the report line, without its colon
    size_t Count;           // parameters required
    const char* Syntax;     // the wrong-count error line
    const char* NoFaction;  // the missing-faction error line
    const char* Label;      // the report label of the measured number
    const char* InfoEnd;    // end word of the information line; nothing: none
    bool TakesItem;         // a resource or research UID comes first
    bool TakesTag;          // the value may be a faction tag
    // rsResearch does more than name a rule: it also turns on the numeric check of the first
    // parameter and the report form of EvalTechKnown.
    TRuleSwitch Rule;
    const char* RuleError;
    // Called for the selected faction and again for the faction of a tag, so both sides of the
    // comparison are read the same way. Rows without an item get 0 and ignore it.
    TFactionNumber Number;
};

// Each rule has its own test: engagement points need any setting but 0, the economy a mode of at
// least 2, so mode 1 counts as off, and research its flag.
bool RuleOn(TRuleSwitch rule) {
    switch (rule) {
    case rsEngagement: return USettings::rulEngagementPts != 0;
    case rsEconomy: return USettings::rulEconomyMode >= 2;
    case rsResearch: return USettings::rulResearches;
    default: return true;
    }
}

// The common flow of the value conditions of one operator test.
int32_t EvaluateValue(TScriptEngine& engine, const TValueCondition& c, const std::vector<std::string>& params) {
    // Errors are added up so that one pass reports them together: with the engagement rule off,
    // one parameter and no faction the result is 3. The research rule is the exception and ends at
    // once.
    int32_t errors = 0;
    if (!RuleOn(c.Rule)) {
        errors = 1;
        engine.AddReportLine({c.RuleError});
        if (c.Rule == rsResearch) return errors;
    }
    if (params.size() != c.Count) {
        engine.AddReportLine({c.Syntax});
        ++errors;
    }
    if (!engine.SelectedFaction) {
        engine.AddReportLine({c.NoFaction});
        ++errors;
    }
    if (c.Rule == rsResearch && !ZUProcUtils::IsNumeric(TScriptEngine::Param(params, 0))) {
        engine.AddReportLine({"=> EvalTechKnown: Parameter 1 is not a number. Check if correct Alias used."});
        ++errors;
    }
    // Past this line the faction is set and params holds exactly c.Count values, which the
    // unchecked indexing below depends on.
    if (errors > 0) return errors;
    TFaction& faction = *engine.SelectedFaction;
    // Position of the operator: 0, or 1 behind an item UID. For EvalResource with 3;>=;50 item is
    // 3, op is >= and the value text is 50.
    const size_t first = c.TakesItem ? 1 : 0;
    const int32_t item = c.TakesItem ? ZUProcUtils::SafeStrToInt(params[0], true, 0) : 0;
    const std::string& op = params[first];
    const int32_t x = c.Number(faction, engine, item);
    TFaction* other = nullptr;
    // With a tag, v is 0 only until the other faction's number replaces it below. A row that takes
    // no tag leaves other null and reads the text as a number.
    int32_t v = c.TakesTag ? engine.ValueOrTag(params[first + 1], other)
                           : TScriptEngine::ConditionInt(params[first + 1]);
    if (other) {
        const std::string info = std::string(c.Keyword) + ": Evaluating against";
        if (c.InfoEnd) engine.AddReportLine({info, other->GetName(), c.InfoEnd});
        else if (c.Rule == rsResearch) engine.AddReportLine({info, other->GetName()});
        v = c.Number(*other, engine, item);
    }
    engine.TestOperator(x, op, v);
    const char* truth = TruthOf(engine.EventBlockState);
    // Three report forms. The second is chosen by the Keyword text, so renaming that row also
    // changes its report, and it shows the parameter as written where the others show the number
    // v.
    if (c.Rule == rsResearch)
        engine.AddReportLine({"EvalTechKnown:", faction.GetName(), "RI UID", item, c.Label, x, "against", v,
                              " - Operator:", op, "Result:", truth});
    else if (std::string(c.Keyword) == "BlockadePerc")
        engine.AddReportLine({"BlockadePerc:", faction.GetName(), c.Label, x, op, params[first + 1], ":", truth});
    else
        engine.AddReportLine({std::string(c.Keyword) + ":", faction.GetName(), c.Label, x, "against", v,
                              " - Operator:", op, "Result:", truth});
    return 0;
}

const TValueCondition MoraleCondition{
    "EvalMorale", 2, "=> Evaluate Morale command, syntax is: EvalMorale = <Operator>;<Value_or_Faction_tag>",
    "=> EvalMorale: No faction selected", "Morale:", "morale.", false, true, rsNone, nullptr,
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.GetMorale(); }};
const TValueCondition MoneyCondition{
    "EvalMoney", 2, "=> Evaluate Money command, syntax is: EvalMoney = <Operator>;<Value_or_Faction_tag>",
    "=> EvalMoney: No faction selected", "Money:", "Money.", false, true, rsNone, nullptr,
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.GetMoney(); }};
const TValueCondition VPCondition{
    "EvalVP", 2, "=> Evaluate Victory Points command, syntax is: EvalVP = <Operator>;<Value_or_Faction_tag>",
    "=> EvalVP: No faction selected", "VP:", "VPs.", false, true, rsNone, nullptr,
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.GetVP(); }};
const TValueCondition ConscriptCondition{
    "EvalConscript", 2,
    "=> Evaluate Conscript command, syntax is: EvalConscript = <Operator>;<Value_or_Faction_tag>",
    "=> EvalConscript: No faction selected", "Conscript:", "Conscript.", false, true, rsNone, nullptr,
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.GetConscripts(); }};
const TValueCondition WSUCondition{
    "EvalWSU", 2, "=> Evaluate War Supply command, syntax is: EvalWSU = <Operator>;<Value_or_Faction_tag>",
    "=> EvalWSU: No faction selected", "WSU:", nullptr, false, true, rsNone, nullptr,
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.GetWSU(); }};
const TValueCondition EngagementCondition{
    "EvalEngagementPts", 2,
    "=> Evaluate EngagementPts command, syntax is: EvalEngagementPts = <Operator>;<Value_or_Faction_tag>",
    "=> EvalEngagementPts: No faction selected", "EngagementPts:", "Engagement Points.", false, true,
    rsEngagement, "=> Evaluate EngagementPts command, game rule not activated, command ignored",
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.GetEP(); }};
const TValueCondition ResourceCondition{
    "EvalResource", 3,
    "=> Evaluate Resource command, syntax is: EvalResource = <ResUID>;<Operator>;<Value_or_Faction_tag>",
    "=> Evaluate Resource command: No faction selected", "Resources:", "Resource.", true, true, rsEconomy,
    "=> Evaluate Resource command, game rule must be Advanced Economy, command ignored",
    [](TFaction& f, const TScriptEngine&, int32_t item) { return f.GetResource(item); }};
const TValueCondition TechKnownCondition{
    "EvalTechKnown", 3, "=> EvalTechKnown: Syntax is: EvalTechKnown = <RI_UID>;<Operator>;<Value_or_Faction_tag>",
    "=> EvalTechKnown: No faction selected", "Discovery Percentage:", nullptr, true, true, rsResearch,
    "=> EvalTechKnown: Game rule not activated, command ignored", DiscoveryOf};
const TValueCondition BlockadeCondition{
    "BlockadePerc", 2, "=> Evaluate Blockade Percentage command, syntax is: EvalBlockadePerc = <Operator>;<Value>",
    "=> EvalBlockadePerc: No faction selected", "blockade level", nullptr, false, false, rsNone, nullptr,
    [](TFaction& f, const TScriptEngine&, int32_t) { return f.BlockadePerc; }};
const TValueCondition SubUnitCountCondition{
    "EvalSubUnitCount", 2, "=> Evaluate SubUnit Count command, syntax is: EvalSubUnitCount = <Operator>;<Value>",
    "=> EvalSubUnitCount: No faction selected", "Selected SUs:", nullptr, false, false, rsNone, nullptr,
    [](TFaction&, const TScriptEngine& e, int32_t) { return int32_t(e.SelectedSubUnits.size()); }};

} // namespace UScriptFactionConditions

using namespace UScriptFactionConditions;

// ---- Shared by the value conditions ----------------------------------------------------------

int32_t TScriptEngine::ConditionInt(const std::string& text) {
    // Strict reading: an optional minus and 1 to 10 digits; anything else is 0. "-12" gives k = 1,
    // value 12, then -12; "+5", "5x" and "-" give 0. Ten digits fit in 64 bits, so the range test
    // at the end sees the true value and 3000000000 becomes 0, not a wrapped number.
    const std::string t = ZUProcUtils::Trim(text);
    size_t k = !t.empty() && t[0] == '-' ? 1 : 0;
    if (k == t.size() || t.size() - k > 10) return 0;
    int64_t value = 0;
    for (size_t i = k; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return 0;
        value = value * 10 + (t[i] - '0');
    }
    if (k == 1) value = -value;
    return value < INT32_MIN || value > INT32_MAX ? 0 : int32_t(value);
}

// Returns whether op was a relation, not whether it held; the outcome goes into EventBlockState.
// The state is moved only towards bsSkip, so a test that holds does not undo an earlier one that
// failed.
bool TScriptEngine::TestRelation(int32_t x, const std::string& op, int32_t v) {
    bool holds = true;
    if (!KnownRelation(x, op, v, holds)) return false;
    if (!holds) EventBlockState = bsSkip;
    return true;
}

// DICE, in any letter case, is tried when the five relations do not fit. It passes when x is at
// least the roll: x = 40 against a roll of 55 skips the block, against a roll of 40 it does not.
// Any other operator leaves the state as it was.
void TScriptEngine::TestOperator(int32_t x, const std::string& op, int32_t v) {
    if (TestRelation(x, op, v) || ZUProcUtils::UpperAsciiText(op) != "DICE") return;
    if (x < UGlobProc::Dice(v)) EventBlockState = bsSkip;
}

// A tag must have three characters or more and begin with a capital letter. When the look-up finds
// no faction the text falls through to ConditionInt, which makes 0 of it because of that letter. A
// returned 0 is therefore ambiguous, and callers look at faction to see whether one was found.
int32_t TScriptEngine::ValueOrTag(const std::string& text, TFaction*& faction) const {
    faction = nullptr;
    if (text.size() > 2 && text[0] >= 'A' && text[0] <= 'Z') faction = FindFactionByTag(text);
    return faction ? 0 : ConditionInt(text);
}

// ---- The keywords ------------------------------------------------------------------------------

int32_t TScriptEngine::EvalMorale(const std::vector<std::string>& params) {
    return EvaluateValue(*this, MoraleCondition, params);
}
int32_t TScriptEngine::EvalMoney(const std::vector<std::string>& params) {
    return EvaluateValue(*this, MoneyCondition, params);
}
int32_t TScriptEngine::EvalVP(const std::vector<std::string>& params) {
    return EvaluateValue(*this, VPCondition, params);
}
int32_t TScriptEngine::EvalConscript(const std::vector<std::string>& params) {
    return EvaluateValue(*this, ConscriptCondition, params);
}
int32_t TScriptEngine::EvalWSU(const std::vector<std::string>& params) {
    return EvaluateValue(*this, WSUCondition, params);
}
int32_t TScriptEngine::EvalEngagementPts(const std::vector<std::string>& params) {
    return EvaluateValue(*this, EngagementCondition, params);
}
int32_t TScriptEngine::EvalResource(const std::vector<std::string>& params) {
    return EvaluateValue(*this, ResourceCondition, params);
}
int32_t TScriptEngine::EvalTechKnown(const std::vector<std::string>& params) {
    return EvaluateValue(*this, TechKnownCondition, params);
}
int32_t TScriptEngine::EvalBlockade(const std::vector<std::string>& params) {
    return EvaluateValue(*this, BlockadeCondition, params);
}
int32_t TScriptEngine::EvalSubUnitCount(const std::vector<std::string>& params) {
    return EvaluateValue(*this, SubUnitCountCondition, params);
}

// A selected faction of kind 2 is measured by its enemy's entry, another kind that uses Foreign
// Entry by its own. The right side is MAX, the tag of a faction of kind 1, or a plain number.
int32_t TScriptEngine::EvalForeignEntry(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(params.size() == 2,
                                      "=> Evaluate Foreign Entry command, syntax is: EvalForeignEntry = "
                                      "<Operator>;<Value_or_Faction_tag>",
                                      "EvalForeignEntry");
    // CheckKeywordLine has to count a missing faction as an error: SelectedFaction is used below
    // with no test of its own.
    if (errors > 0) return errors;
    TFaction* enemy = nullptr;
    const int32_t kind = SelectedFaction->GetForeignEntryKind(enemy);
    if (kind == 0) {
        AddReportLine({"=> EvalForeignEntry: The faction do not use Foreign Entry"});
        return 1;
    }
    const std::string& text = params[1];
    int32_t v = 0;
    // Tested before ValueOrTag, since MAX has the shape of a tag and would be looked up as a
    // faction.
    if (text.size() == 3 && ZUProcUtils::UpperAsciiText(text) == "MAX") {
        v = SelectedFaction->GetFEMax();
    } else {
        TFaction* other = nullptr;
        v = ValueOrTag(text, other);
        if (other) {
            if (other->GetForeignEntryKind() != 1) {
                AddReportLine({"=> EvalForeignEntry: You are evaluating against a faction which either do not use "
                               "FE, or is already a Counterer."});
                return 1;
            }
            AddReportLine({"EvalForeignEntry: Evaluating against", other->GetName(), "ForeignEntry."});
            v = other->GetFE();
        }
    }
    int32_t x = 0;
    if (kind == 2) {
        // Without an enemy there is no number to test, so the state of the block stays as it was
        // and no error is counted.
        if (!enemy) {
            AddReportLine({"[WARNING] EvalForeignEntry: (not an error) You evaluate a Counterer faction which has no "
                           "current enemy, exiting evaluation."});
            return 0;
        }
        x = enemy->GetFE();
    } else {
        x = SelectedFaction->GetFE();
    }
    TestOperator(x, params[0], v);
    AddReportLine({"EvalForeignEntry:", SelectedFaction->GetName(), "ForeignEntry:", x, "against", v,
                   " - Operator:", params[0], "Result:", TruthOf(EventBlockState)});
    return 0;
}

// Two tests in one line: the last two parameters choose the battles to count, the first two judge
// the count. With changes 3, -1 and 5, the line >=;2;>;2 counts 3 and 5, and 2 >= 2 holds.
int32_t TScriptEngine::EvalBattles(const std::vector<std::string>& params) {
    int32_t errors =
        CheckKeywordLine(params.size() == 4,
                         "=> Evaluate Battles command, syntax is: EvalBattles = <Operator>;<No. of "
                         "Battles>;<Operator>;<Value>",
                         "EvalBattles");
    if (errors > 0) return errors;
    const int32_t battles = ConditionInt(params[1]), value = ConditionInt(params[3]);
    int32_t count = 0;
    for (const int32_t change : SelectedFaction->BattleMoraleChanges) {
        bool holds = false;
        // KnownRelation is used directly, since this test concerns one battle and must not skip
        // the block. An unknown operator fails on the first entry and leaves the count at 0.
        if (!KnownRelation(change, params[2], value, holds)) {
            count = 0;
            break;
        }
        if (holds) ++count;
    }
    bool holds = true;
    if (KnownRelation(count, params[0], battles, holds) && !holds) EventBlockState = bsSkip;
    AddReportLine({"EvalBattles:", SelectedFaction->GetName(), params[0], battles, "Battles with an NM change of ",
                   params[2], value, "Result:", TruthOf(EventBlockState)});
    return 0;
}
