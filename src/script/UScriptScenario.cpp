// Scenario setting keywords: the scenario's file and display names, its
// turns, start and end dates and calendar, the map's boundaries, the map
// offsets of the selected faction and the posture of the next stack built.
#include "script/UScriptEngine.h"

#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>
#include <climits>

namespace {

// A count error of the scenario keywords: the text, the count found and the hint.
int32_t ScenCountError(TScriptEngine& engine, const char* text, size_t count, const char* hint) {
    // Returns 1 so that a handler can report the wrong count and hand back its error count in a
    // single statement.
    engine.AddReportLine({text, int32_t(count), hint});
    return 1;
}

int32_t ScenInt(const std::string& text) { return ZUProcUtils::SafeStrToInt(text, true, 0); }

// The turn of a date of either form.
int32_t ScenDateTurn(const std::string& date) {
    return UGlobProc::DateToTurn(UGlobProc::NormalizeDate(ZUProcUtils::Trim(date)));
}

// Also keeps zero and negative values away from the division in TurnsPerYear.
bool IsAcceptedTurnsPerYear(int32_t turns) {
    return turns == 4 || turns == 12 || turns == 24 || turns == 36 || turns == 48;
}

} // namespace

// Like the other handlers here that set scenario data, it writes straight into Sim, which must be
// set. A wrong number of parameters leaves the scenario unchanged and counts one error.
int32_t TScriptEngine::ScenName(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> ScenName command, erroneous number of params", params.size(),
                              "you need to enter the scenario name");
    // Only the title of this name is used when the scenario is written,
    // always in the Scens folder.
    const std::string& name = params[0];
    // A name opening with a backslash is kept as it is; any other gets the folder and a "/" in
    // front, so "Foo" becomes the Scens folder followed by "/Foo".
    Sim->GameFileName = !name.empty() && name[0] == '\\' ? name : UGlobVar::ScensFolder + "/" + name;
    AddReportLine({"Creating scenario, path & name:", Sim->GameFileName});
    return 0;
}

int32_t TScriptEngine::ScenDispName(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> Scen Display Name command, erroneous number of params", params.size(),
                              "you need to enter the scenario localizable name");
    // The name is stored as given; no translation is looked up here.
    Sim->ScenarioDisplayName = params[0];
    AddReportLine({"Scenario Display Name", Sim->ScenarioDisplayName});
    return 0;
}

// Takes turn numbers, where ScenStart and ScenEnd take dates. It leaves ScriptTurn alone, so the
// turn used by the running script does not move with it.
int32_t TScriptEngine::ScenTurns(const std::vector<std::string>& params) {
    if (params.size() != 2)
        return ScenCountError(*this, "=> ScenTurns command, erroneous number of params", params.size(),
                              "you need the current and max turn of the scenario");
    Sim->CurrentTurn = ScenInt(params[0]);
    Sim->LastTurn = ScenInt(params[1]);
    AddReportLine({"Current Turn:", Sim->CurrentTurn, "Max Turn:", Sim->LastTurn});
    return 0;
}

int32_t TScriptEngine::ScenStart(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> SetScenStart command, erroneous number of params", params.size(),
                              "you need the start date of the scenario");
    Sim->CurrentTurn = ScenDateTurn(params[0]);
    // Lets the rest of the running script work from the new start. A forced date keeps its
    // priority, as in Parse, where ScriptTurn is first set.
    if (USettings::sysScriptForceTurn.empty()) ScriptTurn = Sim->CurrentTurn;
    AddReportLine({"Start scenario Turn:", Sim->CurrentTurn});
    return 0;
}

int32_t TScriptEngine::ScenEnd(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> SetScenEnd command, erroneous number of params", params.size(),
                              "you need the end date of the scenario");
    Sim->LastTurn = ScenDateTurn(params[0]);
    AddReportLine({"End scenario Turn:", Sim->LastTurn});
    return 0;
}

// Moves the last turn by a number of turns, negative ones included. A scenario already at or past
// its last turn is not changed, yet the report line is written and no error is counted.
int32_t TScriptEngine::ChgScenEnd(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> ChgScenEnd command, erroneous number of params", params.size(),
                              "you need to give a number of turns.");
    if (Sim->CurrentTurn < Sim->LastTurn) {
        const int64_t wanted = int64_t(Sim->LastTurn) + ScenInt(params[0]);
        // The new end never falls before the current turn. With current turn 10 and last turn 50,
        // "20" gives 70, while "-45" gives 5, which is raised to 10. The sum is made in 64 bits,
        // so a huge number is cut to the 32-bit range and does not overflow.
        Sim->LastTurn = int32_t(std::clamp<int64_t>(std::max<int64_t>(Sim->CurrentTurn, wanted), INT32_MIN, INT32_MAX));
    }
    AddReportLine({"End scenario Turn:", Sim->LastTurn});
    return 0;
}

int32_t TScriptEngine::TurnsPerYear(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> TurnsPerYear command, erroneous number of params", params.size(),
                              "you need the turns per year format of the scenario");
    const int32_t turns = ScenInt(params[0]);
    if (!IsAcceptedTurnsPerYear(turns)) {
        AddReportLine({"=> TurnsPerYear command, the accepted value is 4, 12, 24, 36, 48"});
        return 1;
    }
    ULocalize::TurnsPerYear = turns;
    // Whole division: 12 turns give 30 days and 36 give 10, while 48 give 7, the half day being
    // dropped.
    UGlobProc::DaysPerTurn = 360 / turns;
    // Called after the new count is stored, since it receives no argument telling it the format.
    ULocalize::LoadTurnNames();
    AddReportLine({"Turns per year fixed to ", turns, "for this scenario"});
    return 0;
}

int32_t TScriptEngine::MapOffSets(const std::vector<std::string>& params) {
    // Both conditions are tested before returning, so a line with a wrong count and no selected
    // faction reports both and returns 2.
    int32_t errors = 0;
    if (params.size() != 2)
        errors += ScenCountError(*this, "=> MapOffsets command, erroneous number of params", params.size(),
                                 "you need the x and y coordinates");
    if (!SelectedFaction) {
        AddReportLine({"=> MapOffsets command, no faction selected"});
        ++errors;
    }
    if (errors > 0) return errors;
    // -abs without the overflow of the smallest integer.
    const auto negAbs = [](int32_t v) { return v > 0 ? -v : v; };
    // Offsets are stored as zero or negative whatever sign the script uses: "12" and "-12" both
    // become -12.
    SelectedFaction->MapOffsetX = negAbs(ScenInt(params[0]));
    SelectedFaction->MapOffsetY = negAbs(ScenInt(params[1]));
    AddReportLine({"Faction", SelectedFaction->GetName(), "Map offsets set to", SelectedFaction->MapOffsetX,
                   SelectedFaction->MapOffsetY});
    return 0;
}

int32_t TScriptEngine::MapBounds(const std::vector<std::string>& params) {
    if (params.size() != 4)
        return ScenCountError(*this, "=> MapBounds command, erroneous number of params", params.size(),
                              "you need 4 coordinates, top left X / Y and bottom right X / Y");
    // A reference into Sim, so the report line below shows the values as stored. Their order is
    // top left X and Y, then bottom right X and Y.
    TGameSim::TMapBounds& b = Sim->MapBounds;
    b = {ScenInt(params[0]), ScenInt(params[1]), ScenInt(params[2]), ScenInt(params[3])};
    AddReportLine({"Map boundaries set to", b.X1, b.Y1, b.X2, b.Y2});
    return 0;
}

int32_t TScriptEngine::Posture(const std::vector<std::string>& params) {
    if (params.size() != 1)
        return ScenCountError(*this, "=> Posture command, erroneous number of params", params.size(),
                              "you need to enter posture as an integer (or alias)");
    // Kept in the engine and not applied to a stack here. An alias has already been replaced by
    // Parse before the handler sees the parameter.
    ObjectPosture = ScenInt(params[0]);
    return 0;
}
