// Victory, objective and rule actions on the selected faction (win level,
// victory points, objective regions, rule flags, the four end-game texts)
// and on the world root (tutorial flag, loyalty rule); and the occurrence
// actions that change the count or the limit of a named event.
#include "script/UScriptEngine.h"

#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "script/UEventStates.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <climits>

namespace {

int32_t VicInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// The checks of a faction keyword: the no-faction error, then the error of
// a count other than `count`; the number of errors written.
int32_t VicCheckFactionLine(TScriptEngine& engine, const std::vector<std::string>& params, size_t count,
                         const std::string& noFaction, const std::string& wrongValues) {
    int32_t errors = 0;
    if (!engine.SelectedFaction) {
        engine.AddReportLine({noFaction});
        ++errors;
    }
    if (params.size() != count) {
        engine.AddReportLine({wrongValues});
        ++errors;
    }
    return errors;
}

// A single-value faction keyword: checks, then the value stored through
// `store` (which gives the value reported) and the success line.
template <class F>
int32_t VicSetFactionValue(TScriptEngine& engine, const std::vector<std::string>& params, const char* noFaction,
                        const char* wrongValues, const char* successHead, const char* successMid, F&& store) {
    const int32_t errors = VicCheckFactionLine(engine, params, 1, noFaction, wrongValues);
    if (errors > 0) return errors;
    TFaction& faction = *engine.SelectedFaction;
    const int32_t shown = store(faction, VicInt(params[0]));
    engine.AddReportLine({successHead, faction.GetName(), successMid, shown});
    return 0;
}

// An end-game text keyword: the five values appended, each followed by "|".
int32_t VicAppendEndGameText(TScriptEngine& engine, const std::vector<std::string>& params, std::string TFaction::*field,
                          const char* noFaction, const std::string& errorHead, const std::string& keyword,
                          const char* successHead, const char* successMid) {
    const int32_t errors = VicCheckFactionLine(engine, params, 5, noFaction,
                                            "=> " + errorHead + ": Need 5 parameters, Syntax is: " + keyword +
                                                " Title|DisplayTypeUID|Text|Bitmap|Sound");
    if (errors > 0) return errors;
    TFaction& faction = *engine.SelectedFaction;
    std::string& text = faction.*field;
    for (const std::string& value : params) text.append(value).append("|");
    engine.AddReportLine({successHead, faction.GetName(), successMid, text});
    return 0;
}

} // namespace

// ---- Faction values --------------------------------------------------------------------------

int32_t TScriptEngine::SetWinLevel(const std::vector<std::string>& params) {
    return VicSetFactionValue(*this, params, "=> SetWinLevel: No faction selected",
                           "=> SetWinLevel: You need to specify the number of Strat regions required to win",
                           "SetWinLevel:", "Level set to:", [](TFaction& f, int32_t v) {
                               f.VictoryThreshold = v;
                               return v;
                           });
}

int32_t TScriptEngine::ChangeVPCount(const std::vector<std::string>& params) {
    return VicSetFactionValue(*this, params, "=> ChangeVPCount: No faction selected",
                           "=> ChangeVPCount: You need to specify a number of VP", "ChangeVPCount:",
                           "new value: ", [](TFaction& f, int32_t v) {
                               f.SetVP(int32_t(std::clamp<int64_t>(int64_t(f.GetVP()) + v, INT32_MIN, INT32_MAX)));
                               return f.GetVP();
                           });
}

int32_t TScriptEngine::RulSuddenDeath(const std::vector<std::string>& params) {
    return VicSetFactionValue(*this, params, "=> RulSuddenDeath: No faction selected",
                           "=> RulSuddenDeath: You need to specify if the rule is activated or not with 1 or 0",
                           "RulSuddenDeath:", " set to:", [](TFaction& f, int32_t v) { return f.SuddenDeath = v; });
}

int32_t TScriptEngine::RulPettyWar(const std::vector<std::string>& params) {
    return VicSetFactionValue(*this, params, "=> SetPettyWar: No faction selected",
                           "=> SetPettyWar: You need to specify if the rule is activated or not with 1 or 0",
                           "SetPettyWar:", " set to:", [](TFaction& f, int32_t v) { return f.PettyWar = v; });
}

int32_t TScriptEngine::SetFacPassive(const std::vector<std::string>& params) {
    const int32_t gameMode = Sim ? Sim->GameMode : 0;
    return VicSetFactionValue(
        *this, params, "=> SetFacPassive: No faction selected",
        "=> SetFacPassive: You need to specify if the faction is passive (1) or not (0), 0 being the default",
        "SetFacPassive:", " set to:", [gameMode](TFaction& f, int32_t v) {
            f.Passive = v;
            // In a game under way an active faction is played by the AI.
            if (gameMode != 0 && v == 0) f.AILevel = USettings::DiffLevel;
            return v;
        });
}

int32_t TScriptEngine::SetFacUnselect(const std::vector<std::string>& params) {
    return VicSetFactionValue(*this, params, "=> SetFacUnselect: No faction selected",
                           "=> SetFacUnselect: You need to specify if the faction is not selectable (1) or can be "
                           "selected (0), 0 being the default",
                           "SetFacUnselect:", " set to:", [](TFaction& f, int32_t v) { return f.NotPlayable = v; });
}

// ---- World-root flags ------------------------------------------------------------------------

int32_t TScriptEngine::IsTutorial(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> SetIsTutorial: Need one param"});
        return 1;
    }
    Sim->TutorialScenario = params[0] == "1";
    AddReportLine({"SetIsTutorial:", "Set to:", Sim->TutorialScenario});
    return 0;
}

int32_t TScriptEngine::LoyaltyRule(const std::vector<std::string>& params) {
    if (params.size() != 1) {
        AddReportLine({"=> SetLoyaltyRule: Need one param"});
        return 1;
    }
    Sim->LoyaltyRule = params[0] == "1";
    AddReportLine({"SetLoyaltyRule:", "Set to:", Sim->LoyaltyRule});
    return 0;
}

// ---- Objectives ------------------------------------------------------------------------------

int32_t TScriptEngine::Objectives(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> SetObjectives: No faction selected"});
        ++errors;
    }
    if (params.size() % 2 != 0) {
        AddReportLine({"=> SetObjectives, Specify a list of paired values: region UID (or alias) | objective value"});
        ++errors;
    }
    if (errors > 0) return errors;
    SelectedFaction->ClearObjectives();
    for (size_t i = 0; i + 1 < params.size(); i += 2)
        SelectedFaction->SetObjective(VicInt(params[i]), VicInt(params[i + 1]));
    AddReportLine({"SetObjectives:", SelectedFaction->GetName(), SelectedFaction->CountObjectiveRgns(),
                   "Objectives defined"});
    return 0;
}

int32_t TScriptEngine::ChgObjective(const std::vector<std::string>& params) {
    const int32_t errors = VicCheckFactionLine(*this, params, 2, "=> ChgObjective: No faction selected",
                                            "=> ChgObjective, Specify a region UID (or alias) and objective value "
                                            "(if 0 then it will deletes the objective)");
    if (errors > 0) return errors;
    SelectedFaction->SetObjective(VicInt(params[0]), VicInt(params[1]));
    AddReportLine({"ChgObjective:", SelectedFaction->GetName(), SelectedFaction->CountObjectiveRgns(),
                   "Objectives defined"});
    return 0;
}

// ---- End-game texts --------------------------------------------------------------------------

int32_t TScriptEngine::WinParams(const std::vector<std::string>& params) {
    return VicAppendEndGameText(*this, params, &TFaction::WinParams, "=> SetWinParams: No faction selected",
                             "WinParams", "WinParams", "SetWinParams:", "WinParams set to:");
}

int32_t TScriptEngine::WinParamsVP(const std::vector<std::string>& params) {
    return VicAppendEndGameText(*this, params, &TFaction::WinParamsVP, "=> SetWinParamsVP: No faction selected",
                             "SetWinParamsVP", "WinParamsVP", "SetWinParamsVP:", "SetWinParamsVP set to:");
}

int32_t TScriptEngine::LoseParams(const std::vector<std::string>& params) {
    return VicAppendEndGameText(*this, params, &TFaction::LoseParams, "=> LoseParams: No faction selected",
                             "LoseParams", "LoseParams", "SetLoseParams:", "LoseParams set to:");
}

int32_t TScriptEngine::LoseParamsVP(const std::vector<std::string>& params) {
    return VicAppendEndGameText(*this, params, &TFaction::LoseParamsVP, "=> LoseParamsVP: No faction selected",
                             "LoseParamsVP", "LoseParamsVP", "SetLoseParamsVP:", "LoseParamsVP set to:");
}

// ---- Event occurrences -----------------------------------------------------------------------

namespace {

// ChgEvtOccurs (adding) and SetEvtOccurs (setting) under their texts.
int32_t VicChangeOccurrences(TScriptEngine& engine, TEventStates* states, const std::vector<std::string>& params,
                          bool add, const char* countError, const char* syntax, const char* success) {
    if (params.size() != 3) {
        engine.AddReportLine({countError, int32_t(params.size()), syntax});
        return 1;
    }
    const std::string& name = params[0];
    TEventState* state = states ? states->FindByName(name) : nullptr;
    if (!state) {
        engine.AddReportLine({"[Warning] Event", name, "not yet referenced"});
        return 0;
    }
    // The choice is not trimmed: " CuOccurs" names the limit.
    int32_t& field = ZUProcUtils::UpperAsciiText(params[1]) == "CUOCCURS" ? state->Occurences : state->MaxOccurs;
    const int32_t amount = VicInt(params[2]);
    field = add ? int32_t(uint32_t(field) + uint32_t(amount)) : amount;
    engine.AddReportLine({success, name, "Max Occurences:", state->MaxOccurs, "Current Occurences:", state->Occurences});
    return 0;
}

} // namespace

int32_t TScriptEngine::ChgEvtOccurs(const std::vector<std::string>& params) {
    return VicChangeOccurrences(*this, States(), params, true,
                             "=> Change Event Occurs command, erroneous number of params",
                             "you need 3: ChgEvtOccurs <Name>;MaxOccurs/CuOccurs;<ChangeAmount>",
                             "Change Event Occurs command:");
}

int32_t TScriptEngine::SetEvtOccurs(const std::vector<std::string>& params) {
    return VicChangeOccurrences(*this, States(), params, false, "=> Set Event Occurs command, erroneous number of params",
                             "you need 3: SetEvtOccurs <Name>;MaxOccurs/CuOccurs;<SetAmount>",
                             "Set Event Occurs command:");
}
