// The interpreter of the event script language. The world root owns one
// engine for the whole run and runs the scenario's event script with it
// every turn; region decisions, structures and research items run one event
// block each through a temporary engine. A run loads the script's lines,
// expands its includes, substitutes its aliases and executes it line by line
// through the keyword dispatcher, writing a framed script report. Outside
// scripts the engine offers its region placement: the turn host and the
// factions pick a region of an area by a placement rule through
// SelectRegInArea and read the selected region back.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"
#include "script/UBindList.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TEventState;
class TEventStates;
class TFaction;
class TGameSim;
class TGroup;
class TRandomBag;
class TRegion;
class TSubUnit;
class TUnit;

// The state of the event block being run.
enum TEventBlockState : int32_t {
    bsRun = 0,           // lines run
    bsSkip = 1,          // a condition failed or the occurrences are used up
    bsConditionsMet = 2, // inside Conditions, every condition so far held
};

// The message an event prepares at its start for the players.
struct TEventMessage {
    std::string MsgTitle, MsgFlavorText, MsgImage;
    int32_t MsgDisplayType = 0; // 0: no message
    int32_t MsgRegionFocus = -1;
    int32_t MsgSound = -1;
};

// The engine's own failure inside a run (a handler asking for a parameter
// its line lacks, a report that cannot be written); the run's frame logs it.
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace UScriptEngine {

// Event names forced by the console, upper-cased; the turn host empties the
// list after each turn's event run.
extern std::vector<std::string> ForcedEvents;

// Every keyword the engine accepts, each name once.
extern const std::vector<std::string> ScriptKeywords;

// A report or file name part taken from data, without "/", "\", ":" and
// "..", so that it always names a file inside its report folder.
std::string SafeReportName(const std::string& name);

// Runs one event block for a faction (and a region record) through a
// temporary engine of the world root, the placeholders "*FacTag*" and "XXX"
// replaced by the faction's tag: the triggered runs of region decisions,
// structures and research items. `label` names the caller in the log of an
// exception, which is caught there (error severity).
void RunTriggeredEvent(const std::string& label, TGameSim* world, TFaction& faction, TRegion* region,
                       const std::string& scriptFile, const std::string& eventName,
                       const std::string& reportName);

} // namespace UScriptEngine

class TScriptEngine : public TObject {
public:
    // An engine of the world root (the owner).
    explicit TScriptEngine(TGameSim* sim);
    ~TScriptEngine() override;
    TScriptEngine(const TScriptEngine&) = delete;
    TScriptEngine& operator=(const TScriptEngine&) = delete;

    // ---- Runs ----------------------------------------------------------------------------------
    // Set by the callers of TriggerEvent for the call: no dumps, no
    // finalisation, and StartEvent keeps the preselected region.
    bool TriggeredRun = false;
    // True from the start to the end of Parse; stacks named then keep a
    // naming record, and the colonial module reads it.
    bool Parsing = false;
    // The owner.
    TGameSim* Sim = nullptr;
    // The owner, or without one the program's world.
    TGameSim* World() const;
    // The loaded script; after preprocessing, the executed text.
    std::vector<std::string> ScriptLines;
    // The turn the date conditions compare with (set at every parse).
    int32_t ScriptTurn = 0;

    // When the file exists, its lines replace ScriptLines (true); otherwise
    // the lines stay as they were.
    bool LoadScript(const std::string& fileName);
    // ScriptLines := the block of the event in the event file, from its
    // StartEvent line up to and including its EndEvent line; false (and no
    // lines) when the file, the event or its EndEvent is missing.
    bool LoadEventFromFile(const std::string& eventName, const std::string& fileName);
    // Replaces every occurrence of the tag in ScriptLines by the value.
    void ReplaceTag(const std::string& tag, const std::string& value);
    // Loads one event block of the event file, replaces tag i by value i,
    // copies the lines naming the selected faction's tag for its native tags
    // and runs the block with the report name + ".txt".
    void TriggerEvent(const std::string& scriptFile, const std::string& eventName, const std::string& reportName,
                      const TStringList& values, const TStringList& tags);
    // Preprocesses and executes ScriptLines; the run's error count. The
    // framed report is saved to the report file name (the report base name
    // gives the turn file).
    int32_t Parse(const std::string& reportFileName);
    // Refreshes the factions after a run.
    void FinalizeParsing();

    // ---- Keywords ------------------------------------------------------------------------------
    // The keyword, trimmed, is one of ScriptKeywords (case ignored).
    static bool IsKnownKeyword(const std::string& keyword);
    // The keyword has a handler that runs (a table keyword without one runs
    // nothing).
    static bool HasHandler(const std::string& keyword);
    // Runs one line through the five gates; the error count of the handler
    // that ran, 0 when none ran.
    int32_t ExecuteCommand(const std::string& keyword, const std::string& value);
    // The parameter of that index; the engine's exception when the line
    // lacks it.
    static const std::string& Param(const std::vector<std::string>& params, size_t index);

    // ---- Event blocks --------------------------------------------------------------------------
    std::string CurrentEvent;
    bool InConditions = false;
    bool InActions = false;
    TEventBlockState EventBlockState = bsRun;
    int32_t EventOccurs = 0;
    TEventState* CurrentEventState = nullptr;
    TEventMessage EventMessage;
    bool MsgBroadcast = false;
    bool MsgNeedsRegion = false;

    int32_t StartEvent(const std::vector<std::string>& params);
    int32_t Conditions(const std::vector<std::string>& params);
    int32_t Actions(const std::vector<std::string>& params);
    int32_t EndEvent(const std::vector<std::string>& params);
    int32_t ResetSelUnit(const std::vector<std::string>& params);
    // Finds or makes the open event's state; skips the event when its
    // occurrences are used up.
    void CheckOccurrences();
    // Turns a failed condition back for a forced event.
    void ApplyForcedEvent();
    // Resets the object builder and, when asked, the selection (never the
    // selected faction).
    void ResetSelection(bool withSelection);

    // ---- Selection -----------------------------------------------------------------------------
    // The faction whose region records the region keywords use.
    TFaction* SelectedFaction = nullptr;
    // The selected faction's own record of the selected region; nothing when none.
    TRegion* SelectedRegion = nullptr;
    // Region UIDs in the order added (duplicates allowed).
    TIntList SelectedRegions;
    TGroup* SelectedGroup = nullptr;
    TUnit* SelectedUnit = nullptr;
    TSubUnit* SelectedSubUnit = nullptr;
    std::vector<TSubUnit*> SelectedSubUnits;
    // The stack the object builder made a GHQ stack: the stacks it makes HQ
    // stacks afterwards are attached to it.
    TGroup* HQStack = nullptr;
    // The last SelectFaction value was the common tag "CMN".
    bool CommonSelected = false;
    // Makes Parse set the legit owners of the regions once after the run.
    bool RegionsRefreshPending = false;
    void SetSelectedRegion(TRegion* region) { SelectedRegion = region; }

    // ---- Object builder ------------------------------------------------------------------------
    std::string ObjectKind, ObjectName, ObjectFlavorName, ObjectSUFlavorName;
    bool ObjectCustom = false;
    int32_t ObjectDomain = 0, ObjectType = -1, ObjectCount = -1, ObjectHealth = 100, ObjectCohesion = 100;
    int32_t ObjectLevel = 1, ObjectLoyaltyEth = 100, ObjectEntrench = 0, ObjectFixType = 0, ObjectPosture = 0;
    bool ObjectInCS = false;
    int32_t ObjectCommit = 0;
    // The commit's parameter: a GHQ designation, or a number of units.
    std::string ObjectGMEParam;
    // Script names given to objects being created, each with the UID bound
    // to it for that object (a name given twice binds two UIDs).
    std::vector<std::pair<std::string, int32_t>> PendingObjectNames;

    // Draws a region of the area (first parameter) for the selected faction
    // by the options of the parameters, weighted, and appends every qualified
    // region to SelectedRegions. With the floors only regions at the loyalty
    // (bldMinLoyaltyBuildUnit) and friendly control (bldMinControlBuildUnit)
    // floors are drawn. The error count.
    int32_t SelectRegInArea(const std::vector<std::string>& params, bool loyaltyFloor, bool controlFloor);
    // The keywords SelectRegInArea and SelRegFromArea: without the floors.
    int32_t SelectRegInArea(const std::vector<std::string>& params) { return SelectRegInArea(params, false, false); }
    // Region UIDs with a weight, in the order given: a plain list, because a
    // draw over a large area writes one pair per candidate.
    struct TRegionWeights {
        std::vector<std::pair<int32_t, int32_t>> Pairs;
        void Clear() { Pairs.clear(); }
        void Add(int32_t uid, int32_t weight) { Pairs.emplace_back(uid, weight); }
        // "uid|weight|" for each pair, "NULL" for none.
        std::string Serialize() const;
    };
    // The candidates of the last SelectRegInArea that came to the scaling:
    // region UID to the weight its rules gave, and to that weight scaled.
    TRegionWeights LastWeights, LastScaledWeights;

    // ---- Report --------------------------------------------------------------------------------
    // The report lines of the current run.
    std::vector<std::string> Report;
    // The 0-based index of the line being executed.
    int32_t LineIndex = 0;
    // Appends "Line <index>: " and every value preceded by a blank; a line
    // holding "=>" saves the whole report to the turn's report file at once
    // (an exception when it cannot be written).
    void AddReportLine(const TLogValues& values);
    // The report file of the turn: the report base name, the current turn
    // and ".txt"; empty without a base name.
    std::string ReportTurnFile() const;
    // The first parameter whose trimmed text contains the name (both upper
    // cased), trimmed; empty when none.
    static std::string FindOption(const std::string& name, const std::vector<std::string>& params);
    // Words 2 to 129 of the last SplitOptionWords (slots 0 and 1 stay empty).
    std::array<std::string, 130> OptionWords;
    // Empties the slots, then stores the blank-separated words 2 to 129 of
    // the text in their slots.
    void SplitOptionWords(const std::string& text);
    // The first faction of the world root whose definition's tag equals the
    // tag (upper-cased, the tag trimmed); nothing when none.
    TFaction* FindFactionByTag(const std::string& tag) const;
    // The element domain of a kind word: a number, "Land" 0 or "Nav" 2; 0
    // for the domains 0 to 2, else 1 with one report line.
    int32_t ParseKind(const std::string& text, int32_t& domain);
    // ResetSelection with the selection, then no pending object names.
    void ResetBuilder();
    // The checks that open most keyword lines, each failure with its own
    // report line, in this order: a wrong parameter count (countOk false)
    // writes the syntax line; no selected faction writes "=> <keyword><separator>
    // No faction selected"; with needsRegion, no selected region writes
    // "=> <keyword><regionSeparator> No region selected". The number of
    // failures; the texts are only made when a check fails.
    int32_t CheckKeywordLine(bool countOk, std::string_view syntax, std::string_view keyword,
                             bool needsRegion = false, char separator = ':', char regionSeparator = ':');

    // ---- Selection of factions, regions, stacks, units and elements; the object builder ----------
    // Each returns its error count.
    int32_t SelectFaction(const std::vector<std::string>& params);
    int32_t SelectRegion(const std::vector<std::string>& params);
    int32_t AddToRegList(const std::vector<std::string>& params);
    int32_t AddToRegListFromAreas(const std::vector<std::string>& params);
    // Draws SelectedRegion from SelectedRegions, weighted; always 0.
    int32_t PickFromRegList(const std::vector<std::string>& params);
    int32_t SelectGroup(const std::vector<std::string>& params);
    int32_t SelectUnit(const std::vector<std::string>& params);
    int32_t SelUnitsInArea(const std::vector<std::string>& params);
    int32_t SelMostNumGroup(const std::vector<std::string>& params);
    int32_t SelUnqUnit(const std::vector<std::string>& params);
    int32_t SelUnqSubUnit(const std::vector<std::string>& params);
    int32_t SelectSubUnits(const std::vector<std::string>& params);
    int32_t RemoveCuUnit(const std::vector<std::string>& params);
    int32_t RemoveUnqUnit(const std::vector<std::string>& params);
    int32_t RemoveCuSubUnit(const std::vector<std::string>& params);
    int32_t RemoveSubUnits(const std::vector<std::string>& params);
    // Opens an object of the kind ("{Group}", "{Unit}", "{SubUnit}",
    // "{Structure}", "{Pop}"); a first parameter names it (a new UID bound).
    int32_t CreateObject(const std::string& kind, const std::vector<std::string>& params);
    int32_t CreateGroup(const std::vector<std::string>& params);
    int32_t CreateUnit(const std::vector<std::string>& params);
    int32_t CustomUnit(const std::vector<std::string>& params);
    int32_t CreateSubUnit(const std::vector<std::string>& params);
    int32_t CreateStruc(const std::vector<std::string>& params);
    int32_t CreatePop(const std::vector<std::string>& params);
    int32_t SetKind(const std::vector<std::string>& params);
    int32_t SetCommit(const std::vector<std::string>& params);
    int32_t GMEParam(const std::vector<std::string>& params);
    int32_t SetName(const std::vector<std::string>& params);
    int32_t FlavorName(const std::vector<std::string>& params);
    int32_t SUFlavorName(const std::vector<std::string>& params);
    int32_t SetType(const std::vector<std::string>& params);
    int32_t SetHealth(const std::vector<std::string>& params);
    int32_t SetCohesion(const std::vector<std::string>& params);
    int32_t SetLevel(const std::vector<std::string>& params);
    int32_t NumCreate(const std::vector<std::string>& params);
    int32_t SetEntrench(const std::vector<std::string>& params);
    int32_t InCS(const std::vector<std::string>& params);
    int32_t FixType(const std::vector<std::string>& params);
    // Creates the open object in the selection and closes it.
    int32_t Apply(const std::vector<std::string>& params);
    int32_t ApplyCreateGroup();
    int32_t ApplyCreateUnit();
    int32_t ApplyCreateSubUnit();
    int32_t ApplyCreateStruc();
    // Commit 3: merges the last ObjectGMEParam units of the stack into the
    // first of them, as far as the element limit allows, and makes a led
    // recombination of more than two units a privileged formation; the
    // error count.
    int32_t Recombine(TGroup& group, TUnit& created);
    // Selects the unit with its stack, faction and region; appends the region.
    void SelectUnitWithContext(TUnit* unit);
    // Clears every selection reference to the stack, unit or element that
    // is about to be freed (nothing: not concerned).
    void ForgetFreed(const TGroup* group, const TUnit* unit, const TSubUnit* element);
    // ---- Conditions on dates, chance, faction values and regions ----------------------------------
    // Condition keywords of the Conditions block: each returns its error
    // count; a failed test sets bsSkip, an error makes no test.
    int32_t FixedDate(const std::vector<std::string>& params);
    int32_t MinDate(const std::vector<std::string>& params);
    int32_t MaxDate(const std::vector<std::string>& params);
    int32_t TurnIndex(const std::vector<std::string>& params);
    int32_t Probability(const std::vector<std::string>& params);
    int32_t EvalMorale(const std::vector<std::string>& params);
    int32_t EvalMoney(const std::vector<std::string>& params);
    int32_t EvalVP(const std::vector<std::string>& params);
    int32_t EvalConscript(const std::vector<std::string>& params);
    int32_t EvalWSU(const std::vector<std::string>& params);
    int32_t EvalEngagementPts(const std::vector<std::string>& params);
    int32_t EvalResource(const std::vector<std::string>& params);
    int32_t EvalTechKnown(const std::vector<std::string>& params);
    int32_t EvalForeignEntry(const std::vector<std::string>& params);
    int32_t EvalBlockade(const std::vector<std::string>& params);
    int32_t EvalSubUnitCount(const std::vector<std::string>& params);
    int32_t EvalBattles(const std::vector<std::string>& params);
    int32_t EvalLoyalty(const std::vector<std::string>& params);
    int32_t EvalControl(const std::vector<std::string>& params);
    int32_t EvalTransportLvl(const std::vector<std::string>& params);
    int32_t EvalMilitancy(const std::vector<std::string>& params);
    int32_t EvalContentment(const std::vector<std::string>& params);
    int32_t EvalEducation(const std::vector<std::string>& params);
    int32_t EvalRgnWeather(const std::vector<std::string>& params);
    int32_t EvalRgnOwned(const std::vector<std::string>& params);
    int32_t NotEnemy(const std::vector<std::string>& params);
    int32_t EvalRgnVP(const std::vector<std::string>& params);
    int32_t EvalRgnObj(const std::vector<std::string>& params);
    int32_t EvalBesieged(const std::vector<std::string>& params);
    int32_t EvalBlockaded(const std::vector<std::string>& params);
    int32_t EvalRgnStruc(const std::vector<std::string>& params);
    // The operator test of the value conditions: "<", "<=", ">", ">=" and
    // "=" exactly, or "DICE" (any case) holding when x reaches a roll of
    // 1..v; a failed test sets bsSkip, any other operator tests nothing.
    void TestOperator(int32_t x, const std::string& op, int32_t v);
    // The value of a "Value_or_Faction_tag" text: a text of more than two
    // characters opening with A to Z that names a faction gives that faction
    // (and 0), any other the plain integer and nothing.
    int32_t ValueOrTag(const std::string& text, TFaction*& faction) const;
    // A plain integer (blanks trimmed, an optional "-", digits); 0 otherwise.
    static int32_t ConditionInt(const std::string& text);
    // ---- Conditions on units, events, the selection, game actors and structures ----------------
    // The five relations "<", "<=", ">", ">=" and "=" exactly as written: a
    // failing one sets bsSkip. Any other text tests nothing and gives false.
    bool TestRelation(int32_t x, const std::string& op, int32_t v);
    // With a registry active above 0, adds x to it and writes the keyword's
    // registry line.
    void AddToActiveRegistry(const std::string& keyword, int32_t x);
    int32_t CountUnits(const std::vector<std::string>& params);
    int32_t CountUnitDef(const std::vector<std::string>& params);
    int32_t EvalUnqUnit(const std::vector<std::string>& params);
    // Runs on every line; never changes the block state.
    int32_t PickUnit(const std::vector<std::string>& params);
    int32_t EvalEvent(const std::vector<std::string>& params);
    // Run on every line; store into an exposed variable.
    int32_t CountCtrlAreas(const std::vector<std::string>& params);
    int32_t CountVP(const std::vector<std::string>& params);
    int32_t EvalRegionSel(const std::vector<std::string>& params);
    int32_t EvalFactionSel(const std::vector<std::string>& params);
    int32_t EvalGroupSel(const std::vector<std::string>& params);
    int32_t EvalUnitSel(const std::vector<std::string>& params);
    int32_t EvalSubUnitSel(const std::vector<std::string>& params);
    int32_t CheckAILevel(const std::vector<std::string>& params);
    int32_t CheckIsPlayer(const std::vector<std::string>& params);
    int32_t ActorEnabled(const std::vector<std::string>& params);
    int32_t ActorDisabled(const std::vector<std::string>& params);
    int32_t ActorUnderUse(const std::vector<std::string>& params);
    int32_t CheckOption(const std::vector<std::string>& params);
    int32_t CanPayOption(const std::vector<std::string>& params);
    // Also in Actions, where a failed comparison skips the remaining actions.
    int32_t EvalStrucProduction(const std::vector<std::string>& params);
    int32_t EvalStrucCount(const std::vector<std::string>& params);
    // ---- Conditions on decisions, colonies, power and faction state -----------------------------
    // The selected faction's uses left of a region decision, a decision (or
    // one with an attribute) played in the selected region, and whether it
    // may play one there now.
    int32_t EvalRgnDecisionDef(const std::vector<std::string>& params);
    int32_t EvalRgnDecisionAct(const std::vector<std::string>& params);
    int32_t IsRgnDecisionActValid(const std::vector<std::string>& params);
    // Colonial status in a region or an area's capital, sphere of influence
    // in an area and colonial penetration in a region; without a selected
    // faction the status and penetration keywords test the best any holds.
    int32_t EvalColStatus(const std::vector<std::string>& params);
    int32_t EvalColStatusArea(const std::vector<std::string>& params);
    int32_t EvalSOI(const std::vector<std::string>& params);
    int32_t EvalColPen(const std::vector<std::string>& params);
    // A relationship, the ratio of the faction's side's power to its
    // enemies' around the selected region or over an area, and a chance by
    // war and peace.
    int32_t EvalFacRelationships(const std::vector<std::string>& params);
    int32_t CheckPowerRatio(const std::vector<std::string>& params);
    int32_t EvalAreaPowerRatio(const std::vector<std::string>& params);
    int32_t EvalNatThreats(const std::vector<std::string>& params);
    // Obsolete generations, rulers, prisoners, inflation, the capital and
    // the kind of the selected region's owner.
    int32_t IsObsoleteModelGen(const std::vector<std::string>& params);
    int32_t IsObsoleteStrucGen(const std::vector<std::string>& params);
    int32_t EvalRuler(const std::vector<std::string>& params);
    int32_t EvalPrisoners(const std::vector<std::string>& params);
    int32_t EvalInflation(const std::vector<std::string>& params);
    int32_t EvalHasCapital(const std::vector<std::string>& params);
    int32_t EvalRgnOwnerKind(const std::vector<std::string>& params);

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

    // ---- Scenario settings, messages, victory and rule actions, event occurrences ---------------
    // Scenario settings: the file and display names of the scenario (any
    // line), its turns, dates and calendar, the map's boundaries, the
    // selected faction's map offsets and the builder's posture (Actions).
    int32_t ScenName(const std::vector<std::string>& params);
    int32_t ScenDispName(const std::vector<std::string>& params);
    int32_t ScenTurns(const std::vector<std::string>& params);
    int32_t ScenStart(const std::vector<std::string>& params);
    int32_t ScenEnd(const std::vector<std::string>& params);
    int32_t ChgScenEnd(const std::vector<std::string>& params);
    int32_t TurnsPerYear(const std::vector<std::string>& params);
    int32_t MapOffSets(const std::vector<std::string>& params);
    int32_t MapBounds(const std::vector<std::string>& params);
    int32_t Posture(const std::vector<std::string>& params);
    // Messages to the selected faction or, for broadcasts, to every faction.
    int32_t GenMsg(const std::vector<std::string>& params);
    int32_t GenTextMsg(const std::vector<std::string>& params);
    int32_t GenMCEvent(const std::vector<std::string>& params);
    int32_t PopUpText(const std::vector<std::string>& params);
    int32_t PopUpAdvText(const std::vector<std::string>& params);
    // The engine's flag that makes GenMsg ignore a message without a region.
    int32_t MsgNeedRegion(const std::vector<std::string>& params);
    // Victory set-up and rule flags of the selected faction, and the world
    // root's tutorial flag and loyalty rule.
    int32_t SetWinLevel(const std::vector<std::string>& params);
    int32_t ChangeVPCount(const std::vector<std::string>& params);
    int32_t RulSuddenDeath(const std::vector<std::string>& params);
    int32_t RulPettyWar(const std::vector<std::string>& params);
    int32_t SetFacPassive(const std::vector<std::string>& params);
    int32_t SetFacUnselect(const std::vector<std::string>& params);
    int32_t IsTutorial(const std::vector<std::string>& params);
    int32_t LoyaltyRule(const std::vector<std::string>& params);
    int32_t Objectives(const std::vector<std::string>& params);
    int32_t ChgObjective(const std::vector<std::string>& params);
    int32_t WinParams(const std::vector<std::string>& params);
    int32_t WinParamsVP(const std::vector<std::string>& params);
    int32_t LoseParams(const std::vector<std::string>& params);
    int32_t LoseParamsVP(const std::vector<std::string>& params);
    // The occurrence count or limit of a named event, changed or set.
    int32_t ChgEvtOccurs(const std::vector<std::string>& params);
    int32_t SetEvtOccurs(const std::vector<std::string>& params);

    // ---- Game actors, trade, attributes and research, national regions, knowledge, structures -----
    // Game actor options and actor pools of the selected faction.
    int32_t ChgOption(const std::vector<std::string>& params);
    int32_t ChangeActorPool(const std::vector<std::string>& params);
    int32_t PayOption(const std::vector<std::string>& params);
    // Standing trade orders and the two per-merchandise coefficients.
    int32_t ChangeSellTransaction(const std::vector<std::string>& params);
    int32_t ChangeBuyTransaction(const std::vector<std::string>& params);
    int32_t ChangeIntrProd(const std::vector<std::string>& params);
    int32_t ChangeResDiscovery(const std::vector<std::string>& params);
    // A faction attribute and the discovery of a research item.
    int32_t SetFactionAttribute(const std::vector<std::string>& params);
    int32_t SetTechDiscovery(const std::vector<std::string>& params);
    // The base national and claimed regions and the de jure regions.
    int32_t AddNationalRegions(const std::vector<std::string>& params);
    int32_t RemNationalRegions(const std::vector<std::string>& params);
    int32_t AddClaimedRegions(const std::vector<std::string>& params);
    int32_t RemClaimedRegions(const std::vector<std::string>& params);
    int32_t AddDeJureRegions(const std::vector<std::string>& params);
    int32_t RemDeJureRegions(const std::vector<std::string>& params);
    // What factions know of the map and who legally owns its regions.
    int32_t SetUnknownRegions(const std::vector<std::string>& params);
    int32_t SetKnownRegions(const std::vector<std::string>& params);
    int32_t SetRegionsAllKnown(const std::vector<std::string>& params);
    int32_t SetAllRegionsToDefaultOwner(const std::vector<std::string>& params);
    int32_t SetLegitOwner(const std::vector<std::string>& params);
    // Structure pools, conversions, levels, breaches, names and removal.
    int32_t ChangeStrucPool(const std::vector<std::string>& params);
    int32_t ChangeStrucType(const std::vector<std::string>& params);
    int32_t ChangeStrucLevel(const std::vector<std::string>& params);
    int32_t ChangeFortBreach(const std::vector<std::string>& params);
    int32_t SetStructureCustomNames(const std::vector<std::string>& params);
    int32_t RemoveStructure(const std::vector<std::string>& params);
    // ---- A region's people, control and shared values --------------------------------------------
    // Moods of the people of SelectedRegion: set, changed, by class shares,
    // by the share of one ethnic group or religion (the Ex and share forms
    // also over the controlled national regions with ALL).
    int32_t PopMilitancyPerc(const std::vector<std::string>& params);
    int32_t ChgPopMilitancy(const std::vector<std::string>& params);
    int32_t ChgPopMilitancyEx(const std::vector<std::string>& params);
    int32_t PopContentPerc(const std::vector<std::string>& params);
    int32_t ChgPopContent(const std::vector<std::string>& params);
    int32_t ChgPopContentmentEx(const std::vector<std::string>& params);
    int32_t PopEducationPerc(const std::vector<std::string>& params);
    int32_t ChgPopEducation(const std::vector<std::string>& params);
    int32_t ChgPopEducationEx(const std::vector<std::string>& params);
    int32_t ChgPopDataByEthnic(const std::vector<std::string>& params);
    int32_t ChgPopDataByReligion(const std::vector<std::string>& params);
    // The population total and the six classes; people added or removed in
    // a region or an area; a class converted into another.
    int32_t SetPopTotalRaw(const std::vector<std::string>& params);
    int32_t SetAristosPercRaw(const std::vector<std::string>& params);
    int32_t SetUpperPercRaw(const std::vector<std::string>& params);
    int32_t SetMiddlePercRaw(const std::vector<std::string>& params);
    int32_t SetWorkersPercRaw(const std::vector<std::string>& params);
    int32_t SetPeasantsPercRaw(const std::vector<std::string>& params);
    int32_t SetServilesPercRaw(const std::vector<std::string>& params);
    int32_t ChgPopAristos(const std::vector<std::string>& params);
    int32_t ChgPopUpper(const std::vector<std::string>& params);
    int32_t ChgPopMiddle(const std::vector<std::string>& params);
    int32_t ChgPopWorkers(const std::vector<std::string>& params);
    int32_t ChgPopPeasants(const std::vector<std::string>& params);
    int32_t ChgPopServiles(const std::vector<std::string>& params);
    int32_t ChgPopulation(const std::vector<std::string>& params);
    int32_t ConvertSocClass(const std::vector<std::string>& params);
    // Religious and ethnic shares, resource sites and the known ones.
    int32_t ChgPopReligions(const std::vector<std::string>& params);
    int32_t ChgPopEthnics(const std::vector<std::string>& params);
    int32_t ChgResSites(const std::vector<std::string>& params);
    int32_t DiscoverResSites(const std::vector<std::string>& params);
    // The selected faction's control, loyalty and colonial standing in
    // SelectedRegion or in a region named first (which becomes selected).
    int32_t SetControl(const std::vector<std::string>& params);
    int32_t SetLoyalty(const std::vector<std::string>& params);
    int32_t LoyaltyEth(const std::vector<std::string>& params);
    int32_t ColonialPen(const std::vector<std::string>& params);
    int32_t ChgColonialPen(const std::vector<std::string>& params);
    int32_t ColStatus(const std::vector<std::string>& params);
    // Values every faction shares: civilisation level, transport, victory
    // points, blockade state, development, the planned city name, styles.
    int32_t CivLevel(const std::vector<std::string>& params);
    int32_t Transport(const std::vector<std::string>& params);
    int32_t VP(const std::vector<std::string>& params);
    int32_t SetBlockState(const std::vector<std::string>& params);
    int32_t Development(const std::vector<std::string>& params);
    int32_t PlannedCityName(const std::vector<std::string>& params);
    int32_t RegionStyle(const std::vector<std::string>& params);
    int32_t SetFacStyle(const std::vector<std::string>& params);
    // ---- Military and faction actions ----------------------------------------------------------
    // Each returns its error count. New nations, unit upgrades, moves and
    // fixations, automatic raising and the selected faction's attack rules.
    int32_t CreateFaction(const std::vector<std::string>& params);
    int32_t UpgradeUnit(const std::vector<std::string>& params);
    int32_t AutoRaiseOn(const std::vector<std::string>& params);
    int32_t MoveUnit(const std::vector<std::string>& params);
    int32_t OnAttack(const std::vector<std::string>& params);
    int32_t ChgGroupFixing(const std::vector<std::string>& params);
    int32_t SetFixing(const std::vector<std::string>& params);
    // The record is threatened as NotEnemy sees it (besieged, loyalty
    // counted).
    static bool IsRegionThreatened(const TRegion& record);
    // Every land neighbour of the record that is not threatened goes into
    // the bag with the weight (missing neighbour records are made).
    static void AddSafeNeighbourRegions(TRegion& record, TRandomBag& bag, double weight);
    // Sub-faction regions, loyalty and loyalty coefficients.
    int32_t AddSubFacRgn(const std::vector<std::string>& params);
    int32_t RemSubFacRgn(const std::vector<std::string>& params);
    int32_t ChangeLoyaltyFac(const std::vector<std::string>& params);
    int32_t ChangeLoyalty(const std::vector<std::string>& params);
    int32_t AddLoyFacCoeff(const std::vector<std::string>& params);
    // Region stocks and productions, faction resources and national pools.
    int32_t ChangeSupply(const std::vector<std::string>& params);
    int32_t ChangeAssetsProd(const std::vector<std::string>& params);
    int32_t ChangeResStock(const std::vector<std::string>& params);
    int32_t ChangeRailPool(const std::vector<std::string>& params);
    int32_t ChangeRiverPool(const std::vector<std::string>& params);
    int32_t ChangeMoneyPool(const std::vector<std::string>& params);
    int32_t ChangeWSUPool(const std::vector<std::string>& params);
    int32_t ChangeConscriptPool(const std::vector<std::string>& params);
    int32_t ChangePriceInc(const std::vector<std::string>& params);
    int32_t ChangeFacMorale(const std::vector<std::string>& params);
    int32_t ChgFacEngagementPts(const std::vector<std::string>& params);
    // Force pools, unit type conversions and obsolete generations.
    int32_t ChangeUnitPool(const std::vector<std::string>& params);
    int32_t ChangeUnitType(const std::vector<std::string>& params);
    int32_t ChangeUnitTypeByGen(const std::vector<std::string>& params);
    int32_t ObsoleteModelGen(const std::vector<std::string>& params);
    int32_t ObsoleteStrucGen(const std::vector<std::string>& params);
    // Replacements (EvalReplacement is a condition), alliances, automatic
    // raising, garrisons and one-turn modifiers.
    int32_t Remplacement(const std::vector<std::string>& params);
    int32_t EvalReplacement(const std::vector<std::string>& params);
    int32_t Alliance(const std::vector<std::string>& params);
    int32_t ChgAutoRaise(const std::vector<std::string>& params);
    int32_t SetAutoRaise(const std::vector<std::string>& params);
    int32_t AddGarrison(const std::vector<std::string>& params);
    int32_t ClearGarrisons(const std::vector<std::string>& params);
    int32_t ChgOneTurnMod(const std::vector<std::string>& params);
    // ---- Scenario description and faction information records ---------------------------------
    // The world root's description texts and sides, and the selected
    // faction's victory-condition text.
    int32_t ScenVictoryCond(const std::vector<std::string>& params);
    int32_t ScenText(const std::vector<std::string>& params);
    int32_t Side1(const std::vector<std::string>& params);
    int32_t Side2(const std::vector<std::string>& params);
    int32_t ScenBackGround1(const std::vector<std::string>& params);
    int32_t ScenBackGround2(const std::vector<std::string>& params);
    int32_t ScenDuration(const std::vector<std::string>& params);
    int32_t ScenFavored(const std::vector<std::string>& params);
    // The selected faction's transport assets, revolter and uprising units,
    // scorched-earth chances, naval pools, blockade values and morale levels.
    int32_t SetTrsAssetsInfos(const std::vector<std::string>& params);
    int32_t SetRevoltersInfos(const std::vector<std::string>& params);
    int32_t SetUprisingInfos(const std::vector<std::string>& params);
    int32_t SetScorchEarthInfos(const std::vector<std::string>& params);
    int32_t SetNavalPool(const std::vector<std::string>& params);
    int32_t SetBlockades(const std::vector<std::string>& params);
    int32_t SetMoraleLevels(const std::vector<std::string>& params);
    int32_t ChgMoraleLevels(const std::vector<std::string>& params);

    // ---- Actions on factions, stacks, units and elements; faction modifiers ----------------------
    // The selected faction's maximum entrenchment (every faction's without
    // one), relationships, foreign entry, harbour blockade modifiers,
    // capitals and limits of combined units and formed command stacks.
    int32_t SetFacMaxEntrench(const std::vector<std::string>& params);
    int32_t ChgFacRelationships(const std::vector<std::string>& params);
    int32_t SetFacRelationships(const std::vector<std::string>& params);
    int32_t ChangeForeignEntry(const std::vector<std::string>& params);
    int32_t AddHarborNoBlock(const std::vector<std::string>& params);
    int32_t AddHarborBlockaded(const std::vector<std::string>& params);
    int32_t SetCapitals(const std::vector<std::string>& params);
    int32_t SetCombiUnits(const std::vector<std::string>& params);
    int32_t SetFormedCmdMax(const std::vector<std::string>& params);
    // Experience, health and cohesion of the selected stack or unit, its
    // build mark, its leader's promote flag and activity, and the count of
    // the selected elements kept in a script variable (on every line).
    int32_t AddXpToGroup(const std::vector<std::string>& params);
    int32_t AddXpToUnit(const std::vector<std::string>& params);
    int32_t ChgGroupHealth(const std::vector<std::string>& params);
    int32_t ChgUnitHealth(const std::vector<std::string>& params);
    int32_t ChgGroupCoh(const std::vector<std::string>& params);
    int32_t ChgUnitCoh(const std::vector<std::string>& params);
    int32_t SetBuildFlag(const std::vector<std::string>& params);
    int32_t SetPromFlag(const std::vector<std::string>& params);
    int32_t SetLeaderActivity(const std::vector<std::string>& params);
    int32_t SubUnitCount(const std::vector<std::string>& params);
    // Alters elements drawn from the selected element or the list of
    // selected elements by the options of the line.
    int32_t AltercuSubUnit(const std::vector<std::string>& params);
    // Conditions on the selected faction's modifier groups and attributes,
    // and the switches of its groups and attribute overrides.
    int32_t FacModifierExists(const std::vector<std::string>& params);
    int32_t EvalFacAttribute(const std::vector<std::string>& params);
    int32_t AddFacModifiers(const std::vector<std::string>& params);
    int32_t RemFacModifiers(const std::vector<std::string>& params);
    int32_t SetFAOverride(const std::vector<std::string>& params);
    int32_t RemFAOverride(const std::vector<std::string>& params);

    // ---- Colonies and revolts, regional decisions, politics, map hazards and faction display ----
    // Spheres of influence (an optional faction tag first), the colonial
    // status of an area, the advanced revolt record and a revolt raised
    // around SelectedRegion.
    int32_t SetSOIVals(const std::vector<std::string>& params);
    int32_t ChgSOIVals(const std::vector<std::string>& params);
    int32_t SetColStatusArea(const std::vector<std::string>& params);
    int32_t SetAdvRevolt(const std::vector<std::string>& params);
    int32_t SetAdvRevoltFP(const std::vector<std::string>& params);
    int32_t SetAdvRevoltLoc(const std::vector<std::string>& params);
    int32_t TriggerTribalRevolt(const std::vector<std::string>& params);
    // Uses left of regional decisions, decisions queued in SelectedRegion,
    // areas closed to decisions and the region's pillage mark.
    int32_t ChgRgnDecisionFP(const std::vector<std::string>& params);
    int32_t AddRgnDecisionAct(const std::vector<std::string>& params);
    int32_t RemRgnDecisionAct(const std::vector<std::string>& params);
    int32_t AddRgnDecisionExcl(const std::vector<std::string>& params);
    int32_t RemRgnDecisionExcl(const std::vector<std::string>& params);
    int32_t SetPillage(const std::vector<std::string>& params);
    // Mobilization, elections, rulers, research made known, leaders and taxes.
    int32_t Mobilize(const std::vector<std::string>& params);
    int32_t Demobilize(const std::vector<std::string>& params);
    int32_t SetNextElection(const std::vector<std::string>& params);
    int32_t SetRulerItemActiveState(const std::vector<std::string>& params);
    int32_t MakeTechKnown(const std::vector<std::string>& params);
    int32_t AddRulerToFac(const std::vector<std::string>& params);
    int32_t ChangeLeadersPool(const std::vector<std::string>& params);
    int32_t AddProvLeaders(const std::vector<std::string>& params);
    int32_t RemProvLeaders(const std::vector<std::string>& params);
    int32_t SetAllFacTaxes(const std::vector<std::string>& params);
    int32_t SetTaxes(const std::vector<std::string>& params);
    // Map hazards, dynamic graphics and the selected faction's display tag,
    // names, force names and colours.
    int32_t AddMapAlea(const std::vector<std::string>& params);
    int32_t RemMapAlea(const std::vector<std::string>& params);
    int32_t AddDynGraphic(const std::vector<std::string>& params);
    int32_t RemDynGraphic(const std::vector<std::string>& params);
    int32_t ChgFacDisplayTag(const std::vector<std::string>& params);
    int32_t SetFacDisplayNames(const std::vector<std::string>& params);
    int32_t SetFacDisplayFrcNames(const std::vector<std::string>& params);
    int32_t SetFacDisplayColors(const std::vector<std::string>& params);

private:
    // The world root's event states.
    TEventStates* States() const;
    // Includes of the lines expanded, sct files of the Events folder first,
    // then ".inc" fragments of the Includes folder, until none is left.
    void ExpandIncludes(int32_t& errors);
    // The file the lines were loaded from (empty for lines given otherwise):
    // an include of it is refused like one of a file inside its own expansion.
    std::string LoadedFile;
    // Saves the lines, each after its index, to the dump file.
    void WriteDump(const std::string& file) const;
    // Writes the report lines with CR LF into the file (its folder made when
    // missing); the engine's exception when it cannot be written.
    void SaveReportTo(const std::string& file) const;
    // Frames the report with the count and saves it.
    void FrameAndSaveReport(const std::string& reportFileName, int32_t errors);
};
