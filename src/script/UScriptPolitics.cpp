// The keywords of a faction's politics and institutions: mobilization and
// demobilization, the next elections, the rulers and their active state,
// research made known, the leaders allowed by rank and the provisional
// leaders, and the tax rates of the selected faction or of every faction.
// Ruler, research and unit type UIDs are tested against their tables
// before a name is read.
#include "script/UScriptEngine.h"

#include "affairs/UResearchDef.h"
#include "affairs/URulers.h"
#include "core/ZUProcUtils.h"
#include "database/URulerDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

#include <string>
#include <vector>

namespace {

// The caller picks the fallback: most pass 0, while SetNextElection passes -1 so that its own
// tests refuse the value.
int32_t PolInt(const std::string& text, int32_t def) {
    return ZUProcUtils::SafeStrToInt(text, true, def);
}

// A trimmed whole number, read as IsNumeric reads it.
bool PolNumeric(const std::string& text) {
    return ZUProcUtils::IsNumeric(ZUProcUtils::Trim(text));
}
// Unreadable text gives 0, which cannot be told from a written 0. The callers therefore ask
// PolNumeric first and refuse the line there.
int32_t PolNumber(const std::string& text) {
    int32_t value = 0;
    ZUProcUtils::TryStrToIntDef(text, value, 0);
    return value;
}

// The word trimmed and upper-cased (the options compare without regard to case).
std::string PolWord(const std::string& text) {
    // The result must be compared with upper-case words: " RunScript " becomes "RUNSCRIPT".
    return ZUProcUtils::UpperAsciiText(ZUProcUtils::Trim(text));
}

// The error line of a keyword; one error.
int32_t PolRefuse(TScriptEngine& engine, const TLogValues& values) {
    // Returning 1 lets a handler report and leave in a single return statement.
    engine.AddReportLine(values);
    return 1;
}

// The ruler definition of the UID; nothing when the database has none.
const TRulerDef* PolRulerDef(const TScriptEngine& engine, int32_t uid) {
    // A UID is not a position in this list, so the definition is searched for by its UID field.
    // HasUID is asked first and spares the walk for unknown UIDs. Callers must test for nullptr.
    const TRulerDefList* defs = engine.World() ? engine.World()->RulerDefs() : nullptr;
    if (!defs || !defs->HasUID(uid)) return nullptr;
    for (int32_t i = 0; i < defs->Count(); ++i)
        if (defs->Item(i)->UID == uid) return defs->Item(i);
    return nullptr;
}

std::string PolUnitName(int32_t uid) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    // Here the UID is itself the index, so it is checked against both ends before Get. Outside the
    // list, or in an empty slot, the name is an empty string.
    const TUnitDef* def = defs && uid >= 0 && uid < defs->Count() ? defs->Get(uid) : nullptr;
    return def ? def->Name : std::string();
}

// Mobilize (mobilizing) and Demobilize.
int32_t PolMobilization(TScriptEngine& engine, const std::vector<std::string>& params, bool mobilizing) {
    const std::string keyword = mobilizing ? "Mobilize" : "Demobilize";
    // The count is checked before the faction, and each refusal returns at once, so a bad line
    // counts one error.
    if (params.empty() || params.size() > 2)
        return PolRefuse(engine, {"=> " + keyword + " command: Syntax is: " + keyword + " = <" + keyword +
                                  "Perc> [;<Attributes Needed>]"});
    TFaction* faction = engine.SelectedFaction;
    if (!faction) return PolRefuse(engine, {"=> " + keyword + " command: No faction in selection"});
    // The optional second parameter becomes an empty string when absent. The faction gets that
    // empty string, while the report shows "None" in its place.
    const std::string attributes = params.size() > 1 ? params[1] : std::string();
    const int32_t percent = PolInt(params[0], 0);
    if (mobilizing)
        faction->Mobilize(percent, attributes);
    else
        faction->Demobilize(percent, attributes);
    // The percentage is printed as written in the script and not as the number read from it.
    engine.AddReportLine({keyword,
                          mobilizing ? "Triggering mobilization for" : "Triggering demobilization for",
                          faction->GetName(), "%", params[0],
                          "Attributes used:", attributes.empty() ? std::string("None") : attributes});
    return 0;
}

// AddProvLeaders (adding) and RemProvLeaders.
int32_t PolProvLeaders(TScriptEngine& engine, const std::vector<std::string>& params, bool adding) {
    const std::string keyword = adding ? "AddProvLeaders" : "RemProvLeaders";
    // Both checks run before the return, so an empty line without a faction counts 2.
    int32_t errors = 0;
    if (params.empty()) {
        engine.AddReportLine({"=> " + keyword + ": Syntax is " + keyword + " = [LdrUID1;LdrUID2;..]"});
        ++errors;
    }
    TFaction* faction = engine.SelectedFaction;
    if (!faction) {
        engine.AddReportLine({"=> " + keyword + " command, no faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    for (const std::string& param : params) {
        // The UID is not tested against the unit list. One outside it is still added or removed,
        // and the report shows it with an empty name.
        const int32_t uid = PolInt(param, 0);
        if (adding)
            faction->ProvLeaders.AddValue(uid);
        else
            faction->ProvLeaders.RemoveValue(uid);
        engine.AddReportLine(
            {keyword, faction->GetName(), "Leader", uid, PolUnitName(uid), adding ? "added." : "removed."});
    }
    return 0;
}

// The faction's rate of the tax (0 to 5); false for another identifier.
bool PolSetTax(TFaction& faction, int32_t tax, int32_t value) {
    // The identifiers map one to one to the six setters. The false of the default case is how
    // PolTaxes learns that nothing was set.
    switch (tax) {
    case 0:
        faction.SetMinistryAlloc0(value);
        return true;
    case 1:
        faction.SetMinistryAlloc1(value);
        return true;
    case 2:
        faction.SetMinistryAlloc2(value);
        return true;
    case 3:
        faction.SetMinistryAlloc3(value);
        return true;
    case 4:
        faction.SetMinistryAlloc4(value);
        return true;
    case 5:
        faction.SetMinistryAlloc5(value);
        return true;
    default:
        return false;
    }
}

// SetAllFacTaxes (every faction) and SetTaxes (the selected one): a first
// value, then pairs of tax identifier and rate.
int32_t PolTaxes(TScriptEngine& engine, const std::vector<std::string>& params, bool everyFaction) {
    const std::string keyword = everyFaction ? "SetAllFacTaxes" : "SetTaxes";
    int32_t errors = 0;
    // One leading value plus whole pairs always makes an odd count. 0;2;30;4;15 has five
    // parameters and sets tax 2 to 30 and tax 4 to 15. An empty line is even and is refused, while
    // a lone value passes and changes nothing.
    if (params.size() % 2 != 1) {
        engine.AddReportLine(
            {"=> " + keyword + ", Specify a list of paired data: Tax alias (UID) and then value"});
        errors = 1;
    }
    if (!everyFaction && !engine.SelectedFaction) {
        engine.AddReportLine({"=> SetTaxes command, no faction selected"});
        // The count is set and not added to, so both faults together still return 1.
        errors = 1;
    }
    if (errors > 0) return errors;
    // Both forms fill this list, so that the loop below need not know which keyword is running.
    std::vector<TFaction*> factions;
    if (everyFaction) {
        const TFactions* all = engine.World() ? engine.World()->Factions() : nullptr;
        // Without a world or a faction list the loop ends at once and the list stays empty; the
        // pairs are then reported but reach nobody.
        for (int32_t i = 0; all && i < all->Count(); ++i)
            factions.push_back(all->Get(i));
    } else {
        factions.push_back(engine.SelectedFaction);
    }
    // Starts at 1 because params[0] is the leading value, which is not read.
    for (size_t i = 1; i + 1 < params.size(); i += 2) {
        const int32_t tax = PolInt(params[i], 0), value = PolInt(params[i + 1], 0);
        engine.AddReportLine({keyword + ", Tax", tax, "set to", value, "for all factions."});
        // A wrong identifier does not stop the command: the warning comes once for each faction in
        // the list, the next pair is still handled, and the return value stays 0.
        for (TFaction* faction : factions)
            if (!PolSetTax(*faction, tax, value))
                engine.AddReportLine({"[WARNING] " + keyword + " command, Erroneous Tax identifier:", tax});
    }
    return 0;
}

} // namespace

int32_t TScriptEngine::Mobilize(const std::vector<std::string>& params) {
    return PolMobilization(*this, params, true);
}

int32_t TScriptEngine::Demobilize(const std::vector<std::string>& params) {
    return PolMobilization(*this, params, false);
}

int32_t TScriptEngine::SetNextElection(const std::vector<std::string>& params) {
    if (params.size() != 2)
        return PolRefuse(*this, {"=> SetNextElection: Syntax is SetNextElection = <Position>;<Period>"});
    TFaction* faction = SelectedFaction;
    if (!faction) return PolRefuse(*this, {"=> SetNextElection: No faction selected"});
    // The fallback of -1 lies outside what both tests below accept, so text that is no number is
    // refused as an invalid position or period.
    const int32_t position = PolInt(params[0], -1), period = PolInt(params[1], -1);
    // Both values are tested before leaving, so a line with two bad values reports both.
    bool valid = true;
    if (position != 0 && position != 1) {
        AddReportLine({"=> SetNextElection: Invalid Position"});
        valid = false;
    }
    if (period <= 0) {
        AddReportLine({"=> SetNextElection: The Period must be an integer value higher than zero"});
        valid = false;
    }
    // Bad values are reported but count no error, unlike a wrong parameter count or a missing
    // faction, which return 1.
    if (!valid) return 0;
    faction->SetNextElection(position, period);
    AddReportLine({"SetNextElection: ", faction->GetName(), "new election for position", params[0], "after",
                   params[1], "turns"});
    return 0;
}

int32_t TScriptEngine::SetRulerItemActiveState(const std::vector<std::string>& params) {
    // The faction is used further down without a test of its own, so this call must give an error
    // count above zero when none is selected. The return on errors also guards the reads of
    // params[0] and params[1].
    int32_t errors = CheckKeywordLine(
        params.size() >= 2,
        "=> SetRulerItemActiveState: Wrong number of parameters. Syntax: SetRulerItemActiveState = "
        "<RulerUID>;<ActiveState>",
        "SetRulerItemActiveState");
    TFaction* faction = SelectedFaction;
    if (errors > 0) return errors;
    // The texts are tested before conversion, since PolNumber would turn a misspelt alias into 0,
    // which could pass for a real UID or state.
    if (!PolNumeric(params[0]))
        return PolRefuse(
            *this,
            {"=> SetRulerItemActiveState: Ruler UID is no integer (check alias). Ruler UID:", params[0]});
    if (!PolNumeric(params[1]))
        return PolRefuse(*this,
                         {"=> SetRulerItemActiveState: Ruler ActiveState is no integer (0 or 1). ActiveState "
                          "entered:",
                          params[1]});
    const int32_t uid = PolNumber(params[0]), state = PolNumber(params[1]);
    if (state != 0 && state != 1)
        return PolRefuse(*this,
                         {"=> SetRulerItemActiveState: Ruler ActiveState is not valid, should be 0 or 1. "
                          "ActiveState entered:",
                          params[1]});
    // Looked up before the faction is touched, so an unknown UID changes nothing; the definition
    // is also needed for the name in the report.
    const TRulerDef* ruler = PolRulerDef(*this, uid);
    if (!ruler)
        return PolRefuse(
            *this, {"=> SetRulerItemActiveState: Ruler UID was not found in Ruler DB. Ruler UID:", uid});
    AddReportLine({"SetRulerItemActiveState: Adding new ActiveState to Ruler. RulerItem:", ruler->Name,
                   "Faction:", faction->GetName()});
    faction->SetRulerActiveState(uid, state);
    return 0;
}

// Checks the whole line before the single call that changes the faction, so a refused line leaves
// it untouched. The faction pointer depends on CheckKeywordLine in the same way as in
// SetRulerItemActiveState.
int32_t TScriptEngine::MakeTechKnown(const std::vector<std::string>& params) {
    AddReportLine({"MakeTechKnown: Begin"});
    int32_t errors =
        CheckKeywordLine(params.size() >= 2 && params.size() <= 4,
                         "=> MakeTechKnown: Wrong number of parameters. Syntax: MakeTechKnown = <RIUID>; "
                         "<Change/Ignore/Replace> [;DiscoveryPerc] [;RunScript]",
                         "MakeTechKnown");
    TFaction* faction = SelectedFaction;
    if (errors > 0) return errors;
    if (!PolNumeric(params[0]))
        return PolRefuse(*this,
                         {"=> MakeTechKnown: Research Item UID is no integer. Check if correct alias used. "
                          "RIUID:",
                          params[0]});
    const int32_t uid = PolNumber(params[0]);
    const TResearchDefs* defs = World() ? World()->ResearchDefs() : nullptr;
    // The research UID is an index, so both ends are tested before Fetch, and an empty slot within
    // the range is refused as well.
    if (!defs || uid < 0 || uid >= defs->Count() || !defs->Fetch(uid))
        return PolRefuse(*this,
                         {"=> MakeTechKnown: Research Item UID was not found in database. Check if correct "
                          "alias used. RIUID:",
                          params[0]});
    const std::string mode = PolWord(params[1]);
    if (mode != "CHANGE" && mode != "REPLACE" && mode != "IGNORE")
        return PolRefuse(*this,
                         {"=> MakeTechKnown: Incorrect parameter (2). Must be \"Ignore\", \"Change\" or "
                          "\"Replace\". Parameter:",
                          params[1]});
    // These defaults stand when the optional parameters are left out; -1 then tells MakeTechKnown
    // that no percentage was given.
    int32_t progress = -1;
    bool runScript = false;
    // A third parameter standing alone may be either option: 5;Change;RunScript sets the flag and
    // 5;Change;40 sets the percentage. With four parameters the order is fixed, as in
    // 5;Change;40;RunScript.
    if (params.size() == 3) {
        if (PolWord(params[2]) == "RUNSCRIPT")
            runScript = true;
        else if (PolNumeric(params[2]))
            progress = PolNumber(params[2]);
        else
            return PolRefuse(*this,
                             {"=> MakeTechKnown: Incorrect Parameter (3). Not a valid DiscoveryPerc (no "
                              "integer) nor \"RunScript\". Parameter:",
                              params[2]});
    } else if (params.size() == 4) {
        if (!PolNumeric(params[2]))
            return PolRefuse(*this,
                             {"=> MakeTechKnown: Discovery Percentage is no integer. Check if correct alias "
                              "used. DiscoveryPerc:",
                              params[2]});
        if (PolWord(params[3]) != "RUNSCRIPT")
            return PolRefuse(*this,
                             {"=> MakeTechKnown: Invalid optional parameter (4). Must be \"RunScript\". "
                              "Parameter:",
                              params[3]});
        // Assigned only after both optional parameters have passed their tests.
        progress = PolNumber(params[2]);
        runScript = true;
    }
    faction->MakeTechKnown(uid, mode == "CHANGE", progress, runScript);
    return 0;
}

int32_t TScriptEngine::AddRulerToFac(const std::vector<std::string>& params) {
    int32_t errors = CheckKeywordLine(
        params.size() >= 2 && params.size() <= 3,
        "=> AddRulerToFac: Wrong number of parameters. Syntax: AddRulerToFac = <RulerUID>;<Position> "
        "[;NoReplace]",
        "AddRulerToFac");
    TFaction* faction = SelectedFaction;
    if (errors > 0) return errors;
    if (!PolNumeric(params[0]))
        return PolRefuse(*this,
                         {"=> AddRulerToFac: Ruler UID is no integer (check alias). Ruler UID:", params[0]});
    if (!PolNumeric(params[1]))
        return PolRefuse(
            *this, {"=> AddRulerToFac: Ruler Position is no integer (check alias). Ruler UID:", params[1]});
    // The size test keeps params[2] from being read when it is absent. A third parameter with
    // another word is not refused but treated as if it were missing, so a ruler in the position is
    // replaced.
    const bool noReplace = params.size() > 2 && PolWord(params[2]) == "NOREPLACE";
    const int32_t uid = PolNumber(params[0]), position = PolNumber(params[1]);
    if (!PolRulerDef(*this, uid))
        return PolRefuse(*this, {"=> AddRulerToFac: Ruler UID was not found in Ruler DB. Ruler UID:", uid});
    // A faction without a rulers object is left as it is, with no line and no error.
    if (!faction->Rulers) return 0;
    // Must be read before AssignRuler, after which the position would be taken by the new ruler.
    // It decides the refusal and the replacement line, and it is passed on to the assignment.
    const bool held = faction->Rulers->GetByPosition(position) != nullptr;
    // With NoReplace a taken position is an expected outcome, so the command returns 0 and not an
    // error.
    if (held && noReplace) {
        AddReportLine(
            {"AddRulerToFac: Ruler Position already taken and parameter 'NoReplace' set: Nothing will be "
             "done."});
        return 0;
    }
    if (held) AddReportLine({"AddRulerToFac: Ruler Position already taken: Will be replaced."});
    const TRulerItem* item = faction->Rulers->AssignRuler(uid, position, true, held);
    // If no item comes back from the assignment, the line falls back on the UID asked for.
    AddReportLine({"AddRulerToFac: New Ruler added to Faction. Ruler UID:", item ? item->UID : uid,
                   "Faction:", faction->GetFactionTag()});
    return 0;
}

int32_t TScriptEngine::ChangeLeadersPool(const std::vector<std::string>& params) {
    int32_t errors = 0;
    // An empty line needs its own test, because its count of zero is even and would pass the pair
    // check below.
    if (params.empty()) {
        AddReportLine({"=> Syntax is ChangeLeadersPool = [;<LeaderRankAlias|Variation>] .."});
        ++errors;
    }
    // An odd count would leave the last rank without a variation. The errors add up: three
    // parameters with no faction selected return 2.
    if (params.size() % 2 != 0) {
        AddReportLine({"=> ChangeLeadersPool, Specify a list of paired values: LeaderRankAlias|Variation"});
        ++errors;
    }
    TFaction* faction = SelectedFaction;
    if (!faction) {
        AddReportLine({"=> ChangeLeadersPool, No faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    // Ranks and variations alternate, so 3;2;5;-1 hands 2 to rank 3 and -1 to rank 5. The
    // condition i + 1 keeps the read of the second half inside the list.
    for (size_t i = 0; i + 1 < params.size(); i += 2) {
        const int32_t rank = PolInt(params[i], 0);
        faction->LeaderPool.UpdateValue(rank, PolInt(params[i + 1], 0), true, true);
        // Read back from the pool after the update, so the line shows the resulting number and not
        // the variation.
        AddReportLine({"Number allowed for rank", rank, ":", faction->LeaderPool.GetValue(rank)});
    }
    return 0;
}

int32_t TScriptEngine::AddProvLeaders(const std::vector<std::string>& params) {
    return PolProvLeaders(*this, params, true);
}

int32_t TScriptEngine::RemProvLeaders(const std::vector<std::string>& params) {
    return PolProvLeaders(*this, params, false);
}

int32_t TScriptEngine::SetAllFacTaxes(const std::vector<std::string>& params) {
    // The flag makes PolTaxes skip the check for a selected faction, so this keyword works without
    // a selection.
    return PolTaxes(*this, params, true);
}

int32_t TScriptEngine::SetTaxes(const std::vector<std::string>& params) {
    return PolTaxes(*this, params, false);
}
