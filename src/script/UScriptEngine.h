// The interpreter of the event script language. The world root owns one
// engine for the whole run; the script runs, the keyword dispatcher and the
// engine's state come with the script language. Outside scripts the engine
// offers its region placement: the turn host and the factions pick a region
// of an area by a placement rule through SelectRegInArea and read the
// selected region back.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"
#include "script/UBindList.h"

#include <array>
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

    // ---- Registries, exposed variables and bindings ---------------------------------------------
    // Kept for the engine's life, never reset by a run.
    static constexpr int32_t RegistryCount = 1000;
    static constexpr int32_t ExposedVarCount = 100;
    // Registries 0 .. 999; the number of the active one, -1 for none (a new
    // engine has registry 0 active, which cannot receive a sum).
    std::array<int32_t, RegistryCount> Registries{};
    int32_t ActiveRegistry = 0;
    // esvIntVar0 .. esvIntVar99.
    std::array<int32_t, ExposedVarCount> ExposedVars{};
    // Script names bound to values, in the order made; never removed.
    TObjectList<TBindList> Bindings;

    // The registry keywords; each returns its error count. A registry number
    // outside 0..999 is refused with an error and changes nothing.
    int32_t RegActivate(const std::vector<std::string>& params);
    int32_t RegDeActivate(const std::vector<std::string>& params);
    int32_t RegInit(const std::vector<std::string>& params);
    int32_t RegSum(const std::vector<std::string>& params);
    int32_t RegRem(const std::vector<std::string>& params);
    int32_t RegSumNum(const std::vector<std::string>& params);
    // Conditions: a false comparison skips the rest of the event.
    int32_t RegEval(const std::vector<std::string>& params);
    int32_t RegEvalNum(const std::vector<std::string>& params);

    // The number of the exposed variable the name gives ("esvIntVar" and
    // 0 .. 99, leading zeros allowed), -1 when it names none.
    static int32_t ExposedVarIndex(const std::string& name);
    static bool IsExposedVar(const std::string& name) { return ExposedVarIndex(name) != -1; }
    // The variable's value; the no-integer marker when the name is none.
    int32_t GetExposedVar(const std::string& name) const;
    // Stores the value when the name is an exposed variable.
    void SetExposedVar(const std::string& name, int32_t value);

    // Appends a binding of the name to the values; its index.
    int32_t AddBinding(const std::string& name, const std::vector<std::string>& values);
    // The values of the first binding of exactly that name, each value that
    // is no integer followed by the resolved values of the binding it names
    // (a name resolves once per call, so circles end); unknown: unchanged.
    void ResolveBinding(const std::string& name, std::vector<std::string>& values) const;
    // The first resolved value as an integer (0 when it is none); -1 when
    // the name resolves to nothing.
    int32_t GetBindingUID(const std::string& name) const;

    // ---- TEMPORARY until the event blocks are merged
    enum TBlockState : int32_t { bsRun = 0, bsSkip = 1, bsConditionsMet = 2 };
    TBlockState EventBlockState = bsRun;
    std::array<std::string, 130> OptionWords;
    void SplitOptionWords(const std::string& text);

private:
    TGameSim* FSim = nullptr;
};
