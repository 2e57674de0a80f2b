// The computer opponent of the whole game, one per turn host. Once a hosted
// turn, Execute gives every faction its AI level and runs the process of each
// computer faction (UAIProcess.cpp), which writes the faction's order file as
// a player's own save would. The engine also holds the planning state that
// the AI's steps share during one faction's turn: while Busy is set the path
// costs of stacks apply its passability tables and danger tests.
//
// This is the engine's one header: each AI topic adds its members here and
// its code in a source file of its own.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class THost;
class TGameSim;
class TFaction;
class TArea;
class TGroup;
class TRegion;
class TUnit;
class TAgendaKinds;
class TAIAgenda;
struct TAgendaRun;

// The frame every AI step runs in (TAIEngine::RunStep): its opening and
// closing lines on the AI log, its stopwatch, and how a failure is logged.
struct TAIStepFrame {
    // Where the closing line goes when the body fails.
    enum TClosingAfterError : int32_t { caeNone, caeAfter, caeBefore };

    // Logged first; empty: no opening line.
    std::string Opening;
    // The profiler stopwatch started for the step; -1 none.
    int32_t Slot = 5;
    // The closing line; empty: none.
    std::string Closing;
    // The closing line ends with the stopwatch's milliseconds and "ms".
    bool ClosingTime = true;
    // The error line's label ("TAIEngine.<Step>"), also the key of the
    // step's time in StepMicros.
    std::string ErrorLabel;
    // The error line's channel and severity.
    int32_t ErrorChannel = 0;
    int32_t ErrorSeverity = 2;
    // Values between the label and "Exception caught:" (a step that names
    // what it was working on ahead of the failure).
    TLogValues ErrorHead;
    // Values between "Exception caught:" and the message, and after it.
    TLogValues ErrorBefore;
    TLogValues ErrorExtra;
    int32_t ClosingAfterError = caeNone;
    // Set by the body: no closing line this time.
    bool SkipClosing = false;

    // A frame that only guards and times its body: no lines, no stopwatch.
    static TAIStepFrame Guard(std::string label) {
        TAIStepFrame frame;
        frame.Slot = -1;
        frame.ErrorLabel = std::move(label);
        return frame;
    }
};

// Criteria of TAIEngine::PickGroup: which stacks are candidates, their base
// weight (the first of CombatUnits, Class4Units, SupplyUnits, Power,
// SqrtPower, GHQPower, Flat present) and what scales it.
constexpr uint32_t gpcNearRequester = 0x1;   // the best kept, discounted by the requester's travel
constexpr uint32_t gpcNearCenter = 0x2;      // the same by the candidate's travel to the centre
constexpr uint32_t gpcCombatUnits = 0x4;     // weighted combat units x 100
constexpr uint32_t gpcClass4Units = 0x8;     // units of class 4 x 100
constexpr uint32_t gpcPower = 0x10;          // power
constexpr uint32_t gpcThreatShortfall = 0x20; // scaled down by the shortfall against the region's threat
constexpr uint32_t gpcThreatWeight = 0x40;   // scaled by the region's threat, percent
constexpr uint32_t gpcFlat = 0x80;           // 1
constexpr uint32_t gpcSqrtPower = 0x100;     // round(sqrt(power))
constexpr uint32_t gpcActiveOnly = 0x200;    // stacks free to act only (with an activation level)
constexpr uint32_t gpcCmdPenalty = 0x400;    // scaled by the command penalty; stacks with command room out
constexpr uint32_t gpcCommandFit = 0x800;    // nations and leaders fitting the requester; command room out
constexpr uint32_t gpcSupplyUnits = 0x1000;  // supply units x 100
constexpr uint32_t gpcGHQPower = 0x2000;     // GHQ stacks only, power with child headquarters
constexpr uint32_t gpcNoPlain = 0x4000;      // plain stacks out
constexpr uint32_t gpcPlainOnly = 0x8000;    // plain stacks only

// Criteria of TAIEngine::PickRegion: which regions are candidates (the first
// of AddAllLand, FriendlyStruc, HostileStruc, AddAllWater, OwnHarbor or
// HarborFlat, OppHarbor, Supply present) and what multiplies their weight.
constexpr uint32_t rpcAddAllLand = 0x1;      // land regions, 100
constexpr uint32_t rpcAddAllWater = 0x2;     // water regions, 100
constexpr uint32_t rpcSupply = 0x4;          // friendly regions with supply, round(sqrt(supply))
constexpr uint32_t rpcOwnHarbor = 0x8;       // friendly harbours, their value
constexpr uint32_t rpcOppHarbor = 0x10;      // hostile harbours, their value
constexpr uint32_t rpcPathCost = 0x20;       // the best kept, discounted by the stack's travel
constexpr uint32_t rpcThreat = 0x40;         // x round(sqrt(threat))
constexpr uint32_t rpcLowThreat = 0x80;      // x 1000, or 1000 / sqrt(threat)
constexpr uint32_t rpcNeed = 0x100;          // x round(sqrt(need))
constexpr uint32_t rpcSelfVal = 0x200;       // x round(sqrt(value))
constexpr uint32_t rpcOwnVal = 0x400;        // x round(sqrt(owner value))
constexpr uint32_t rpcAdjWater = 0x800;      // each replaced by a linked water region the stack can enter
constexpr uint32_t rpcOwnPower = 0x1000;     // x round(sqrt(own power))
constexpr uint32_t rpcHarborFlat = 0x2000;   // friendly harbours, 100
constexpr uint32_t rpcFriendlyStruc = 0x4000; // regions with an allied structure, 100
constexpr uint32_t rpcHostileStruc = 0x8000; // regions with a hostile structure, 100

// Small helpers of the AI's texts and map tests.
namespace UAIShared {
// The value formatted "0.00".
std::string Fixed2(double value);
// The text padded on the right with blanks to the width; a longer text is
// not cut.
std::string PadRight(std::string text, size_t width);
// The region is a land region of the map (false without a map).
bool IsLand(int32_t regionUID);
// The map holds the region (false without a map).
bool IsRegion(int32_t regionUID);
} // namespace UAIShared

class TAIEngine : public TObject {
public:
    // The engine of the host; takes the world root from it. A missing host
    // or world root is logged as critical ("TAIEngine.Create, pHost is not a
    // Host", "TAIEngine.Create, pGameSim is not a GameSim") and creation goes
    // on.
    explicit TAIEngine(THost* host);
    ~TAIEngine() override;
    TAIEngine(const TAIEngine&) = delete;
    TAIEngine& operator=(const TAIEngine&) = delete;

    // Set while the engine plans a faction's turn.
    bool Busy = false;
    // The region a path search of the AI is heading for; -1 none. The node
    // cost never blocks it.
    int32_t PathTargetRgn = -1;
    // While false, a naval stack (or one on a river move) may not pass a
    // region whose hostile naval power exceeds its own.
    bool IgnoreNavalDanger = false;
    // Per region UID: false where land stacks may not path this turn.
    std::vector<bool> LandPassable;
    // Per region UID: false where no stack may path this turn.
    std::vector<bool> AnyPassable;
    THost* Host;
    TGameSim* GameSim = nullptr;
    // Index of a theater in the faction's theater list to its prevalence,
    // sorted so that the theater loops visit the most prevalent first.
    TDoubleList TheaterOrder;
    // Scratch list of the steps, cleared each faction turn.
    TList<TObject> WorkList;
    // The path costs of the faction turn, cleared each faction turn.
    TListGen PathCache;
    // 1 when FullDebug was on at creation, else 0: the severity of the AI's
    // own error lines.
    int32_t DebugSeverity;
    // The severity of the lines of targets the agenda application cannot
    // find; DebugSeverity at creation.
    int32_t VerboseLog;
    // Own and hostile land and naval power summed over the faction's
    // theaters.
    int32_t AllOwnPowLand = 0, AllOppPowLand = 0, AllOwnPowNav = 0, AllOppPowNav = 0;
    // The current faction's progress, 0 to 100; -1 once done.
    int32_t Progress = 0;
    // Counters of one faction turn (strategic redeployment).
    int32_t Counter1 = 0, Counter2 = 0, Counter3 = 0;
    // Regions chosen for railroad repair in the faction turn.
    TIntList RailRepairRgns;
    // The faction is at war with nobody.
    bool AtPeace = false;
    // At peace, and no negative relationship with a tribal faction either way.
    bool FullyAtPeace = false;
    // The faction sits this turn out (no military step, no progress frames).
    bool Dormant = false;
    // The spending budgets of the faction turn by merchandise.
    TDoubleList MilBudget, CivBudget;
    // Strategic redeployment candidates and the agents of the faction turn
    // (owned elsewhere).
    TList<TGroup> RedeployList;
    TList<TObject> AgentList;
    // Microseconds spent in each step frame since Execute began, by the
    // frame's error label.
    std::map<std::string, int64_t> StepMicros;

    // ---- Turn driver (UAIEngine.cpp) ----
    // The AI turn: every faction's level, the computer factions' processes
    // and order files, the resource dumps. With a speed-hosting level
    // nothing is done. False when a faction's process failed; the other
    // factions are processed all the same.
    bool Execute();
    // One line of the AI log (channel 3); the first value padded to the
    // log's first column unless padFirst is false (a long text then stands
    // whole).
    void Log(const TLogValues& values, int32_t severity = 0, bool padFirst = true);
    // Progress := min(Progress + step, ceiling), then as SetProgress.
    void StepProgress(int32_t step, int32_t ceiling);
    // Progress := value, copied into the world root; unless the faction is
    // dormant, one frame drawn inside a raised busy counter.
    void SetProgress(int32_t value);
    // Tests watch the progress here: each value set, and whether a frame
    // was drawn for it.
    static inline std::function<void(int32_t progress, bool frame)> ProgressProbe;
    // The file of a dump in the AI dump folder: "/", "\", ":" and bytes below
    // 32 of the name (made of module data) become "_".
    static std::string DumpFileName(const std::string& name);

    // Runs body(frame) in the step frame: the opening line, the stopwatch,
    // the body, the closing line (unless the body set SkipClosing). An
    // exception leaving the body is logged through UProfiler::GuardedCall as
    // ErrorLabel, "Exception caught:", ErrorBefore, the message, ErrorExtra,
    // with the closing line after, before or not at all, and the step gives
    // `failure`. The time goes to StepMicros under ErrorLabel.
    template <class TBody, class TResult = std::invoke_result_t<TBody&, TAIStepFrame&>>
    TResult RunStep(TAIStepFrame frame, TBody&& body, TResult failure = TResult{}) {
        const int64_t start = BeginStep(frame);
        std::exception_ptr caught;
        try {
            TResult result = body(frame);
            EndStep(frame, start, nullptr);
            return result;
        } catch (...) {
            caught = std::current_exception();
        }
        EndStep(frame, start, &caught);
        return failure;
    }

    // ---- One faction's AI turn (UAIProcess.cpp) ----
    // The faction's AI turn; a human faction only logs its header (and dumps
    // with aiAllDumps). False when the faction is unknown, its data analysis
    // or agenda resolution failed, its order file could not be written, or
    // after a caught exception.
    bool Process(int32_t factionUID);
    // The faction's block in its orders form saved as its order file, in the
    // player's name and form (zipped with UseZip); the AI level is kept.
    // False when the file could not be written.
    bool WriteOrderFile(TFaction& faction);

    // The steps of a faction's turn, in the order they run. A step whose
    // member is empty is not built: it writes nothing, the progress still
    // moves.
    using TFactionStep = bool (TAIEngine::*)(TFaction&);
    using TTheaterStep = bool (TAIEngine::*)(TFaction&, TArea&);
    // A theater step that is also told whether the theater is the most
    // prevalent one.
    using TFirstTheaterStep = bool (TAIEngine::*)(TFaction&, TArea&, bool);
    struct TFactionRow {
        const char* Name;
        // Progress step and ceiling after the step (step 0: none); a set
        // value (not -1) replaces the progress instead.
        int32_t Step, Ceiling, Set;
        TFactionStep Run;
        // 1: only with rulRegionalBuild on, -1: only with it off, 0: always.
        int32_t RegionalBuild = 0;
    };
    struct TTheaterRow {
        const char* Name;
        TTheaterStep Run;
        TFirstTheaterStep RunFirst = nullptr;
    };
    static const std::vector<TFactionRow> FactionWideRows;
    static const std::vector<TFactionRow> MilitaryRows;
    static const std::array<TTheaterRow, 25> TheaterRows;
    static const TTheaterRow ExtendedRows[1];
    static const TTheaterRow NavalRow;
    // The data analysis of a faction's turn; the search for a stack to
    // attack or defend a region of the main algorithm; the resolution of
    // the stacks' agendas into their orders.
    // Tests of the later steps switch the analysis off (nullptr) to keep
    // the theaters and region values they set by hand.
    static TFactionStep InitAndDumpDataStep;
    using TRegionStep = bool (TAIEngine::*)(TFaction&, TArea&, int32_t region);
    static const TRegionStep CheckRegionForOperationStep;
    static const TFactionStep ApplyAgendaStep;

    // ---- The AI's picture of the world (UAIRegionData.cpp) ----
    // The data analysis of the faction's turn: its theaters, stacks' marks,
    // passability tables, theater order, threat, theater values and special
    // regions, and the data dump. False only when its theaters could not be
    // built.
    bool InitAndDumpData(TFaction& faction);
    // TheaterOrder anew: the faction's theaters by prevalence (their ratio,
    // strategic values and the guide's percentage), highest first; each
    // theater's strategic sums rewritten, the order logged.
    void OrderTheatersByPrevalence(TFaction& faction);
    // Every record's threat before it spreads: half the hostile force there.
    void CalcBaseThreat(TFaction& faction);
    // The threat spread over four rounds into the land neighbours, then the
    // fog-of-war floor over the own regions of the theaters of the order.
    void SpreadThreat(TFaction& faction, const TDoubleList& order);
    // The text of the data dump: a header, then a line per region in play.
    std::string DataDumpText(TFaction& faction);

    // ---- Theater preparation and evaluation (UAITheaters.cpp) ----
    // The land values, harbours, needs and pick values of the theater's own
    // land regions; false after a caught fault.
    bool PrepareLandTheater(TFaction& faction, TArea& theater);
    // The force the land region needs, total being the theater's enemy
    // owner value.
    int64_t CalcRegionNeed(TFaction& faction, TArea& theater, int32_t total, TRegion& region);
    // The naval values of the theater's regions (and its evaluation file
    // with FullDebug).
    void CalcNavalValues(TFaction& faction, TArea& theater);
    // The land theater's special regions, logged, and its evaluation file
    // with FullDebug; false when one could not be found or after a fault.
    bool CalcMaxRegionsAndDump(TFaction& faction, TArea& theater);

    // ---- Land region values (UAIRegionValues.cpp) ----
    // The region's value to its controller (ownerValue) and to the faction
    // (selfValue); false after a caught fault.
    bool CalcLandRegionValues(TArea& theater, TFaction& faction, double& ownerValue, double& selfValue,
                              TRegion& region);
    // The pick values (0 to 100) of the theater's own land regions; with
    // detail and FullDebug each is logged. False after a caught fault.
    bool CalcLandPickValues(TFaction& faction, TArea& theater, bool detail);

    // ---- Shared routines (UAIShared.cpp) ----
    // Friendly (dockable) and hostile harbour levels of the region in play.
    void CalcHarborValues(TFaction& faction, const TRegion& region, int32_t& hostile, int32_t& friendly);
    // Sum over the theater's own regions of threat x value / 100, rounded.
    int32_t CalcInitialThreat(TFaction& faction, TArea& theater);
    // The average owner value of the enemy-held own land regions.
    int32_t CalcAvgEnemyOwnerVal(TFaction& faction, TArea& theater);
    // Their summed owner value, those at or below discardPct of the average
    // left out.
    int32_t CalcEnemyOwnerVal(TFaction& faction, TArea& theater, int32_t discardPct);
    // The land region of the highest need (value, pick value) above 0;
    // nothing when none.
    TRegion* PickMaxNeedRegion(TFaction& faction, const TIntList& regions);
    TRegion* PickMaxValRegion(TFaction& faction, TArea& theater);
    TRegion* PickMaxPickRegion(TFaction& faction, TArea& theater);
    // The headquarters region of the theater (with overlap, of its first
    // overlapping theater as the last resort); nothing when none.
    TRegion* PickHQRegion(TFaction& faction, TArea& theater, bool overlap);
    // The best land region of the theater to gather a fleet at; nothing
    // when none.
    TRegion* PickNavalGatherRegion(TFaction& faction, TArea& theater);
    // The land power of the stacks at war with the faction in the region
    // (seen ones under the fog of war), weighed by their leaders.
    int32_t CalcEnemyPresence(TFaction& faction, int32_t regionUID);

    // The summed measure (0 power, 1 weight, 2 free transport capacity, 3
    // commerce) of the faction's stacks of the kind (-1 any) that hold an
    // agenda of the set for the region, or (kind 0 in the set) hold none
    // and are not fixed: with here those standing in the region, with away
    // those standing elsewhere.
    int64_t GetAgendaPowerInRegion(TFaction& faction, int32_t regionUID, bool away, bool here, int32_t kind,
                                   int32_t measure, const TAgendaKinds& kinds);
    // The faction's naval power in the naval theaters around the region is
    // at least pct percent of the opposing one. The ratio is measured once
    // a turn for the region; each question compares it with its own
    // percentage.
    bool IsFriendlyWater(TFaction& faction, TRegion& region, int32_t pct);
    // The list emptied, then the faction's naval theaters of the water
    // regions linked to the region and of the region itself, once each.
    void ListNavalTheatersAround(TFaction& faction, int32_t regionUID, std::vector<TArea*>& list);
    // The water region beside the region (by ocean movement when it has
    // one) of the least hostile naval power and naval value; nothing
    // without one.
    TRegion* GetLandingSeaRegion(TFaction& faction, int32_t regionUID);
    // A stack of the faction in the region called a fleet this turn and has
    // no agenda, or its best agenda is for the region.
    bool HasStackWaitingForFleet(TFaction& faction, int32_t regionUID);

    // ---- Agenda application (UAIAgendas.cpp) ----
    // Theater by theater, every stack not handled yet draws one of its
    // agendas, which becomes its target, destination and orders; then
    // stacks standing together toward one place merge, and the agenda dump
    // of the turn is written. False after a caught fault.
    bool ApplyAgenda(TFaction& faction);
    // The stack's orders from the chosen agenda; the stack handled and
    // keeping that agenda alone.
    void FinalizeGroupAgenda(TFaction& faction, TArea& theater, TGroup& stack, TAIAgenda& agenda);
    // The harbours of a naval theater: nothing is blockaded yet.
    bool BlockadeHarbors(TFaction& faction, TArea& theater);

    // ---- Agenda orders of a stack (UAIAgendaOrders.cpp) ----
    // The posture, city state, assault and special orders the agenda asks
    // of the stack.
    void SetAgendaOrders(TFaction& faction, TArea& theater, TAIAgenda& agenda, TGroup& stack);
    // Hostile stacks stand in the stack's region, the stack is not its
    // side's strongest there, and the hostile power of its kind is more
    // than two thirds of the friendly one.
    bool IsOutnumbered(TGroup& stack);

    // ---- Path costs (UAIPathCost.cpp) ----
    // The cost of a region a stack cannot reach, in days.
    static constexpr int32_t NoPathCost = 3000;
    // Searches made by GetPathCost since the engine was made.
    int64_t PathSearches = 0;
    // The days the stack needs to reach the region, 3000 when it cannot:
    // memoised per stack and in PathCache. refresh forgets the stack's
    // memo entry first; keepPath leaves the found path on the stack and
    // lifts the peace restriction; useCache consults PathCache.
    int32_t GetPathCost(TGroup& stack, int32_t regionUID, bool refresh, bool keepPath, bool useCache);
    // Lowers the value by pct percent per turn of the days (a part turn in
    // proportion).
    void ApplyDecay(int32_t days, int32_t pct, double& value) const;
    // How far apart in percent the arrival times of two moving stacks are;
    // 0 when neither moves, MaxInt when not comparable.
    int32_t GetPathTimeGap(TGroup& a, TGroup& b);

    // ---- Group and region picking (UAIPickers.cpp) ----
    TGroup* PickGroup(TFaction& faction, TGroup* requester, int32_t centerRegion, int32_t radius, int32_t kind,
                      int32_t maxLock, const TAgendaKinds& kinds, uint32_t criteria, const TIntList* excluded);
    TRegion* PickRegion(TFaction& faction, const TIntList& regions, TGroup* stack, uint32_t criteria,
                        const TIntList* excluded);
    TRegion* PickRegionAround(TFaction& faction, int32_t centerRegion, int32_t radius, TGroup* stack,
                              uint32_t criteria, const TIntList* excluded);

private:
    // RunStep's two halves: the opening line and the stopwatches (the
    // start tick for StepMicros back); the closing and error lines.
    int64_t BeginStep(const TAIStepFrame& frame);
    void EndStep(TAIStepFrame& frame, int64_t start, const std::exception_ptr* failure);
    // One faction of the second pass: its level, and unless skipped its
    // process; false when the process failed.
    bool ExecuteFaction(TFaction& faction);
    // Appends the faction's resources under the caption to the turn's CSV.
    void DumpResources(TFaction& faction, const std::string& caption);
    // Process's steps 2 to 10 on the found faction.
    bool ProcessFaction(TFaction& faction);
    // The main attack-defense algorithm over the faction's theaters.
    void MainAttackDefense(TFaction& faction);
    void MainAttackDefenseOn(TFaction& faction, TArea& theater);
    // Runs a row: its step when built, then its progress.
    void RunRow(const TFactionRow& row, TFaction& faction);

    // The agenda application's share of one stack: its agendas trimmed,
    // one drawn, and the stack's target, destination and orders from it.
    void ApplyStackAgenda(TFaction& faction, TArea& theater, TGroup& stack, TAgendaRun& run);
    // The first agenda target of the stack found: its faction and unit;
    // nothing, after the line of the label, when either is unknown.
    TUnit* FindAgendaTarget(TGroup& stack, const TAIAgenda& agenda, const char* tag);
    // Stacks of the faction standing together toward one place merge.
    void AutoMerge(TFaction& faction, TAgendaRun& run);

    // The resource CSV of the turn, written once after the second pass.
    std::string FResourcesCsv;
    // Set by CalcMaxRegionsAndDump when a special region was missing (an
    // ordinary outcome, unlike a fault).
    bool FSpecialRegionMissing = false;
};
