// Conditions on the selected faction's game actors (actor UIDs 5000 to
// 9999): an entry of its actor pool available or not, a complex actor in
// use, the value requested for an option, and whether the faction can pay
// an entry's cost.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "factions/UEconomy.h"
#include "factions/UFaction.h"

namespace UScriptActorConditions {

// The word reflects the whole block's state, not just this condition. The conditions here only
// ever set bsSkip, so after an earlier failed one a condition that holds still prints "False".
const char* ActorTruth(TEventBlockState state) { return state != bsSkip ? "True" : "False"; }

// Both ends are inclusive: 5000 and 9999 pass, while 4999 and 10000 are reported.
constexpr int32_t FirstActor = 5000, LastActor = 9999;

// The actor UID of the first parameter (0 when no plain integer); an UID
// outside the actors is reported as the keyword's error.
int32_t ReadActor(TScriptEngine& engine, const char* keyword, const std::vector<std::string>& params,
                  int32_t& errors) {
    // CheckOption calls this before leaving on a wrong parameter count, so the list can be empty
    // here. That is why the parameter is fetched through Param and not by index.
    const int32_t uid = TScriptEngine::ConditionInt(TScriptEngine::Param(params, 0));
    if (uid < FirstActor || uid > LastActor) {
        engine.AddReportLine({std::string("=> ") + keyword + ": Erroneous value for the Actor UID, the correct range is",
                              FirstActor, "to", LastActor, "and the parameter was:", uid,
                              "if you get a 0, then the alias can be incorrect."});
        // A bad UID does not stop the caller by itself. The UID is returned as read: CheckOption
        // leaves on the raised count, the others still do their lookup and return the count at the
        // end.
        ++errors;
    }
    return uid;
}

// ActorEnabled and ActorDisabled: the pool entry's count above 0, or not.
int32_t TestPoolEntry(TScriptEngine& engine, const std::vector<std::string>& params, bool enabled) {
    const char* keyword = enabled ? "ActorEnabled" : "ActorDisabled";
    int32_t errors = engine.CheckKeywordLine(
        !params.empty() && params.size() <= 2,
        enabled ? "=> Actor Enabled, syntax is: ActorEnabled = GameActorUID [;SubType]"
                : "=> Actor Disabled, syntax is: ActorDisabled = GameActorUID [;SubType]",
        keyword);
    // Leaves before any lookup, so a malformed line does not change the block's state in this
    // function.
    if (errors > 0) return errors;
    const int32_t uid = ReadActor(engine, keyword, params, errors);
    TActorPoolRec entry;
    // Without a second parameter the text "NULL" stands as the subtype: "5010" looks up subtype
    // "NULL", "5010;Heavy" looks up "Heavy".
    engine.SelectedFaction->GetActorPoolRec(uid, params.size() > 1 ? params[1] : "NULL", entry);
    // One comparison serves both keywords. With MaxUse 0 the left side is false, so ActorEnabled
    // skips the block and ActorDisabled lets it stand; with MaxUse 2 it is the reverse.
    if ((entry.MaxUse >= 1) != enabled) engine.EventBlockState = bsSkip;
    engine.AddReportLine({std::string(keyword) + " :", ActorTruth(engine.EventBlockState)});
    return errors;
}

} // namespace UScriptActorConditions

using namespace UScriptActorConditions;

int32_t TScriptEngine::ActorEnabled(const std::vector<std::string>& params) {
    return TestPoolEntry(*this, params, true);
}

int32_t TScriptEngine::ActorDisabled(const std::vector<std::string>& params) {
    return TestPoolEntry(*this, params, false);
}

int32_t TScriptEngine::ActorUnderUse(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(!params.empty() && params.size() <= 2,
                                      "=> Actor Under Use, syntax is: ActorUnderUse = GameActorUID [;NOT]",
                                      "ActorUnderUse");
    // The faction is dereferenced below, so the method leaves here without one, passing on the
    // count from the syntax check.
    if (!SelectedFaction) return errors;
    const int32_t uid = ReadActor(*this, "ActorUnderUse", params, errors);
    // Only active decides the condition. If it is still -1 after the search, the actor counts as
    // not in use, even when requested has been filled.
    int32_t requested = -1, active = -1;
    SelectedFaction->FindBuiltComplexActor(&uid, 0, requested, active, "NULL", "NULL");
    const bool inUse = active != -1;
    // Without NOT the option text is empty, the right side is false and the block is skipped when
    // the actor is not in use. With NOT the right side is true and an actor in use skips it.
    if (inUse == !FindOption("NOT", params).empty()) EventBlockState = bsSkip;
    AddReportLine({"ActorUnderUse :", ActorTruth(EventBlockState)});
    return errors;
}

int32_t TScriptEngine::CheckOption(const std::vector<std::string>& params) {
    int32_t errors =
        CheckKeywordLine(params.size() == 4,
                         "=> Check Option, syntax is: CheckOption = GameActorUID ; OptionUID ; Operator "
                         "(=, >=, <=, >, >) ; Value",
                         "CheckOption");
    const int32_t uid = ReadActor(*this, "CheckOption", params, errors);
    const std::string& option = Param(params, 1);
    const std::string& op = Param(params, 2);
    const int32_t v = ConditionInt(Param(params, 3));
    // The return comes after the UID has been read, so one run reports both a wrong parameter
    // count and a wrong UID.
    if (errors > 0) return errors;
    TComplexActor record;
    SelectedFaction->GetComplexActorBuilt(uid, option, "NULL", record);
    const int32_t r = record.Count;
    // The requested count goes in first and the script's value second. A relation that fails
    // returns without the evaluation line.
    if (!TestRelation(r, op, v)) return 0;
    // The last branch takes ">" and also whatever other operator TestRelation may have let
    // through.
    const char* words = op == "="    ? "equal to (request by player or AI)"
                        : op == "<=" ? "inferior or equal to (request by player or AI)"
                        : op == ">=" ? "superior or equal to (request by player or AI)"
                        : op == "<"  ? "inferior to (request by player or AI)"
                                     : "superior to (request by player or AI)";
    AddReportLine({"CheckOption evaluated:", option, "Checking if", v, words, r, ActorTruth(EventBlockState)});
    return 0;
}

int32_t TScriptEngine::CanPayOption(const std::vector<std::string>& params) {
    int32_t errors =
        CheckKeywordLine(!params.empty() && params.size() <= 3,
                         "=> CanPayOption, syntax is: CanPayOption = <GameActorUID> [;<SubType>] "
                         "[;<Coeff>]",
                         "CanPayOption");
    if (errors > 0) return errors;
    // The coefficient is a percentage that defaults to 100. It is read from the third position
    // only, so a line that gives one must also give a subtype.
    const int32_t coeff = params.size() > 2 ? ConditionInt(params[2]) : 100;
    const int32_t uid = ReadActor(*this, "CanPayOption", params, errors);
    TActorPoolRec entry;
    SelectedFaction->GetActorPoolRec(uid, params.size() > 1 ? params[1] : "NULL", entry);
    // An empty cost gives a warning and leaves the block's state alone, so the condition does not
    // fail on it.
    if (UGlobProc::IsAssetRecEmpty(entry.Cost)) {
        AddReportLine({"[WARNING] CanPayOption: Actor Pool not found or is a zero cost actor, so suspicious."});
        return errors;
    }
    TAssetRec cost = entry.Cost;
    // The scaled copy is what is tested and what is reported. A coefficient of 150 passes a factor
    // of 1.5, and 50 passes 0.5.
    UGlobProc::ScaleAssetRec(cost, false, coeff / 100.0);
    TAssetRec assets;
    UEconomy::ListToAssets(SelectedFaction->GetResources(), assets);
    // This only asks whether the cost can be borne and takes nothing from the stocks. The assets
    // gathered above serve the report line alone.
    const bool pays = SelectedFaction->CanChangeAssets(cost, 0);
    if (!pays) EventBlockState = bsSkip;
    AddReportLine({"CanPayOption: ", entry.Title, pays ? "can be paid by faction" : "can't be paid by faction",
                   int32_t(SelectedFaction->UID), SelectedFaction->GetName(), "Faction assets are:",
                   ULocalize::AssetRecToText(assets, false), "Option costs are:", ULocalize::AssetRecToText(cost, false),
                   "Pay Coeff", coeff});
    return errors;
}
