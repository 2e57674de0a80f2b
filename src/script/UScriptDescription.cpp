// The scenario description actions: the world root's description, sides,
// favoured side, two background parts and textual duration, and the
// selected faction's text of victory conditions. The line's values are
// split at ";" and "|", so a one-text keyword takes a text free of both.
#include "script/UScriptEngine.h"

#include "factions/UFaction.h"
#include "turn/UGameSim.h"

namespace {

// A one-text keyword of the world root: exactly one value replaces the
// text, reported as "<head>", "Set to:", the text.
int32_t DescSetText(TScriptEngine& engine, const std::vector<std::string>& params, std::string TGameSim::*field,
                    const char* error, const char* head) {
    TGameSim* world = engine.World();
    if (params.size() != 1 || !world) {
        engine.AddReportLine({error});
        return 1;
    }
    world->*field = params[0];
    engine.AddReportLine({head, "Set to:", world->*field});
    return 0;
}

// A side: every value appended, each followed by "|"; the text is never
// emptied, so later lines add their tags after the earlier ones.
int32_t DescAppendSide(TScriptEngine& engine, const std::vector<std::string>& params, std::string TGameSim::*field,
                       const char* error, const char* head) {
    TGameSim* world = engine.World();
    if (params.empty() || !world) {
        engine.AddReportLine({error});
        return 1;
    }
    std::string& side = world->*field;
    for (const std::string& tag : params) side.append(tag).append("|");
    engine.AddReportLine({head, "Set to:", side});
    return 0;
}

} // namespace

int32_t TScriptEngine::ScenVictoryCond(const std::vector<std::string>& params) {
    int32_t errors = 0;
    if (!SelectedFaction) {
        AddReportLine({"=> ScenVicCondition: No faction selected"});
        ++errors;
    }
    if (params.size() != 1) {
        AddReportLine({"=> ScenVicCondition: Need to give the text describing the victory conditions."});
        ++errors;
    }
    if (errors > 0) return errors;
    SelectedFaction->Description = params[0];
    AddReportLine({"ScenVicCondition:", SelectedFaction->GetName(), "Textual Victory Conditions set to:",
                   SelectedFaction->Description});
    return 0;
}

int32_t TScriptEngine::ScenText(const std::vector<std::string>& params) {
    return DescSetText(*this, params, &TGameSim::ScenarioText,
                       "=> SetScenText: You need to give the scenario description", "SetScenText:");
}

int32_t TScriptEngine::Side1(const std::vector<std::string>& params) {
    return DescAppendSide(*this, params, &TGameSim::Side1Tags,
                          "=> SetSide1: You need to give the list of factions tag for side 1", "SetSide1:");
}

int32_t TScriptEngine::Side2(const std::vector<std::string>& params) {
    return DescAppendSide(*this, params, &TGameSim::Side2Tags,
                          "=> SetSide2: You need to give the list of factions tag for side2", "SetSide2:");
}

int32_t TScriptEngine::ScenBackGround1(const std::vector<std::string>& params) {
    return DescSetText(*this, params, &TGameSim::ScenarioBackground1,
                       "=> ScenBGround1: You need to give the scenario background (part 1)", "ScenBGround1:");
}

int32_t TScriptEngine::ScenBackGround2(const std::vector<std::string>& params) {
    return DescSetText(*this, params, &TGameSim::ScenarioBackground2,
                       "=> ScenBGround2: You need to give the scenario background (part 2)", "ScenBGround2:");
}

int32_t TScriptEngine::ScenDuration(const std::vector<std::string>& params) {
    return DescSetText(*this, params, &TGameSim::ScenDuration,
                       "=> ScenDuration: You need to give the scenario textual duration ", "ScenDuration:");
}

int32_t TScriptEngine::ScenFavored(const std::vector<std::string>& params) {
    return DescSetText(*this, params, &TGameSim::ScenarioFavored,
                       "=> ScenFavored: You need to give the scenario favored side & hints ", "ScenFavored:");
}
