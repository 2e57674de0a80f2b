// The interpreter of the event script language. The world root owns one
// engine for the whole run; the script runs, the keyword dispatcher and the
// engine's state come with the script language. Outside scripts the engine
// offers its region placement: the turn host and the factions pick a region
// of an area by a placement rule through SelectRegInArea and read the
// selected region back.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"

#include <cstdint>
#include <string>
#include <vector>

class TFaction;
class TGameSim;
class TRegion;

class TScriptEngine : public TObject {
public:
    // An engine of the world root (the owner).
    explicit TScriptEngine(TGameSim* sim);
    ~TScriptEngine() override;
    TScriptEngine(const TScriptEngine&) = delete;
    TScriptEngine& operator=(const TScriptEngine&) = delete;

    // Set while a script runs: stacks named then keep a naming record.
    bool ScriptRunning = false;

    // ---- Selection -----------------------------------------------------------------------------
    // The faction whose region records the region keywords use.
    TFaction* SelectedFaction = nullptr;
    // The selected faction's own record of the selected region; nothing when none.
    TRegion* SelectedRegion = nullptr;
    // Region UIDs in the order added (duplicates allowed).
    TIntList SelectedRegions;
    void SetSelectedRegion(TRegion* region) { SelectedRegion = region; }

    // Draws a region of the area (first parameter) for the selected faction
    // by the options of the parameters, weighted, and appends every qualified
    // region to SelectedRegions. With the floors only regions at the loyalty
    // (bldMinLoyaltyBuildUnit) and friendly control (bldMinControlBuildUnit)
    // floors are drawn. The error count.
    int32_t SelectRegInArea(const std::vector<std::string>& params, bool loyaltyFloor, bool controlFloor);
    // The candidates of the last SelectRegInArea that came to the scaling:
    // region UID to the weight its rules gave, and to that weight scaled.
    TDoubleList LastWeights, LastScaledWeights;

    // ---- Report --------------------------------------------------------------------------------
    // The report lines of the current run.
    std::vector<std::string> Report;
    // The 0-based index of the line being executed.
    int32_t LineIndex = 0;
    // Appends "Line <index>: " and every value preceded by a blank; a line
    // holding "=>" saves the whole report to the turn's report file at once
    // (an exception when it cannot be written).
    void AddReportLine(const TLogValues& values);
    // The report file of the turn: the scripts report folder's
    // "ScriptReport", the current turn and ".txt"; empty without the folder.
    std::string ReportTurnFile() const;
    // The first parameter whose trimmed text contains the name (both upper
    // cased), trimmed; empty when none.
    static std::string FindOption(const std::string& name, const std::vector<std::string>& params);

private:
    TGameSim* FSim = nullptr;
};
