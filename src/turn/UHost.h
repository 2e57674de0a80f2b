// The turn host: the object that resolves the turns of the loaded game. The
// world root creates exactly one and frees it with itself; the host owns the
// battle engine, the AI engine and a second faction list holding the factions
// read from the order files.
//
// Game files of a game live in its game folder and are named after the game
// title (the file name without folder and extension, cut before its last
// "~"): the scenario "title.scn", the host file "title.hst", a faction's turn
// file "title~ID.trn" and its order file "title~ID.ord", where ID is the
// faction's file identifier.
#pragma once

#include "core/UGlobClasses.h"
#include "core/UProfiler.h"
#include "platform/UPlatSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

class TGameSim;
class TAIEngine;
class TBattleEngine;
class TFaction;
class TFactions;
class TGroup;
class TSupplyInfo;
class TTagLines;
class TTextLines;
class TUnit;
namespace UPlatFiles {
class TFileLock;
}

class THost : public TObject {
public:
    // The host of the world root: makes the order factions, the battle
    // engine, the AI engine, the limbo list and the naval-pool list. An owner
    // that is not a world root is logged as critical ("GameSim.Create, Owner
    // is not a GameSim") and creation goes on without a world root.
    explicit THost(TObject* owner);
    // Frees the order factions, the limbo list (not its units), the battle
    // engine, the AI engine and the naval-pool list, in this order.
    ~THost() override;
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;

    // Set when hosting starts; cleared when a scenario is hosted, which then
    // is rewritten in place of backups and turn files.
    bool WriteTurnFiles = false;
    // The factions read from the order files, one per world faction; emptied
    // at the end of each turn.
    std::unique_ptr<TFactions> OrderFactions;
    // The units taken out of their stacks while the orders are read (owned by
    // nobody here).
    std::vector<TUnit*> LimboUnits;
    std::unique_ptr<TBattleEngine> BattleEngine;
    // 1 when FullDebug was on at creation, else 0: the severity of some
    // order-intake lines.
    int32_t DebugMode = 0;
    // Above 0 while the host (or a battle, the AI, an animation) draws frames
    // itself.
    int32_t BusyCount = 0;
    // Tick count of the last repaint.
    int64_t LastRepaintTick = 0;
    // The current turn when the pre-turn sequence started.
    int32_t HostedTurn = 0;
    // Sea-region UIDs of the OMB warfare and resupply rules, built before the
    // days of a turn; kept between hostings.
    TIntList NavalPoolRegions;
    // The day of the turn on which air reconnaissance runs.
    int32_t AirReconDay = 0;
    // Name of the previous trace point; empty at the start of a hosting.
    std::string LastTraceName;
    // Set while a turn is being resolved: the move-cost cache fills only
    // then.
    bool Processing = false;
    // The game folder's lock, held by the windowed host while it resolves a
    // turn (the background host holds its own for the whole run): one host
    // at a time per game.
    std::unique_ptr<UPlatFiles::TFileLock> FolderLock;
    // The order files missing when hosting started: those the AI writes for
    // the computer factions go again when the turn is refused (its host file
    // or orders cannot be used) or its files cannot land, so that the game
    // folder is left as it was (RemoveOrderFilesMadeHere).
    std::vector<std::string> OrderFilesMadeHere;
    void RemoveOrderFilesMadeHere();
    // The day of the turn: -1 while the pre-turn sequence runs, 0 before the
    // first day, then 1 to the days per turn.
    int32_t Day = 0;
    // Set while the stacks move (MoveGroups), and while the order intake
    // recalculates a faction's stacks in full: the regions' owners,
    // structures and blocks, the relations and the weather that step costs
    // read stay as they are until then, so that units of one profile may
    // share their step costs.
    bool MovingGroups = false;
    // Moves whenever something a step cost reads may have changed outside
    // the movement: the shared step costs are kept only while it stands
    // (and while no region's owner changes), so that they last from one
    // day's movement to the next when nothing in between touched the world.
    uint64_t StepCostEpoch = 0;
    void StepCostsMayHaveChanged() { ++StepCostEpoch; }
    // Files being written (read by the faction save block): the turn file of
    // the faction of this UID (-1 none), and the host file, in which every
    // faction writes itself in full.
    int32_t TurnFileFactionUID = -1;
    TGameSim* GameSim = nullptr;
    bool WritingHostFile = false;
    // The size of the host text written last, in bytes and lines: the next
    // one is about as large, so its writer makes that room at once instead
    // of outgrowing its buffer again and again.
    size_t LastHostTextBytes = 0;
    size_t LastHostTextLines = 0;
    std::unique_ptr<TAIEngine> AIEngine;
    // Factions whose orders the AI engine computed in this hosting.
    int32_t AIFactionCount = 0;
    // Set while the host writes the game files of a turn: the faction
    // blocks then filter each turn file down to what its faction may see.
    bool Hosting = false;
    // The host's view while one game file is written (TTurnFileView): the
    // host file (faction nullptr), with every faction in full, or the turn
    // file of the faction, which holds of the other factions only the
    // stacks it sees, none of their messages and none of their passwords.
    // Everything is set back when the view ends.
    class TTurnFileView {
    public:
        TTurnFileView(THost& host, const TFaction* faction);
        ~TTurnFileView();
        TTurnFileView(const TTurnFileView&) = delete;
        TTurnFileView& operator=(const TTurnFileView&) = delete;

    private:
        THost& FHost;
        bool FHosting, FWritingHostFile;
        int32_t FFactionUID;
    };

    // ---- Game files (UHost.cpp) ----
    // "title.scn", "title.hst"; no folder.
    static std::string GetScenarioFileName(const std::string& fileName);
    static std::string GetHostFileName(const std::string& fileName);
    // "title~ID.trn" (the turn extension); with sysNFS the host-file name.
    static std::string GetTurnFileName(const std::string& fileName, const std::string& factionFileID);
    // "title~ID.ord".
    static std::string GetOrdersFileName(const std::string& fileName, const std::string& factionFileID);
    // The file name without its folder, cut before the last "~"; without a
    // "~", the file name without folder and extension.
    static std::string GetGameTitle(const std::string& fileName);
    // The three characters after the last "~" of the file name without its
    // folder; without a "~", its first three characters.
    static std::string GetFactionIDFromFileName(const std::string& fileName);
    // Makes the folder of a new game and hands it back in folder.
    // Multiplayer: the module's "MPSaves" folder and the multiplayer name,
    // which must be a plain folder name (another name is logged and refused:
    // false, no folder); an existing folder of that name is deleted first
    // with everything in it. Otherwise: the title of the file in the saves
    // folder, followed by 0, 1, 2, ... while the name is taken. False when
    // the folder could not be made.
    bool MakeGameFolder(const std::string& fileName, bool multiplayer, const std::string& multiplayerName,
                        std::string& folder);
    // Makes the new game's folder (multiplayer when the world root's game
    // is), hands it back and writes the first host and turn files into it.
    // False when the folder could not be made.
    bool CreateGameFiles(const std::string& fileName, const std::string& multiplayerName, std::string& folder);

    // ---- Host utilities (UHostUtilities.cpp) ----
    // A trace point before a phase: with FullDebug, the memory used (with
    // sysMemoryUsage) and the time since the previous trace point (with
    // sysPerfCounterHosting). Always true.
    bool TraceData(const std::string& name, int32_t value);
    // A rule that fires every n turns (n at least 1) fires in this hosting:
    // one of the NumTurnsInRow turns from the current one is a multiple of n.
    bool FrequencyIsRight(int32_t n);
    // The count divided by NumTurnsInRow, at least 1.
    static int32_t ScaleByTurnsInRow(int32_t count);
    // Adds every faction's stock of the merchandise to its history under the
    // data UID for the current turn (tribal factions left out with
    // skipTribal). Always false.
    bool RecordFactionsHistory(int32_t dataUID, int32_t mercIndex, bool skipTribal);
    // Refreshes every faction before the rule phases: its start-of-turn
    // stocks, its war flags and (not for tribal factions) one history value
    // per merchandise. False after a caught exception.
    bool UpdatesBeforeGameLogic();

    // ---- Turn process and phase frame (UHostProcess.cpp) ----
    // Starts hosting the loaded game: the host file and the AI step, then
    // the pre-turn sequence; a failure of either aborts the turn.
    bool StartProcess();
    // The host file read into the world (when a turn file is loaded) and the
    // AI orders computed. False when the world is not loaded, the host file
    // is missing or does not load, or after a caught exception.
    bool ProcessTurn();
    // Stops hosting: the processing flag cleared, the world emptied, the
    // failed phase logged as an error.
    void AbortProcess(const std::string& phaseName);
    // One entry of the host log.
    static void Log(const TLogValues& values, bool flush = false, int32_t severity = 0);
    // The same with the values made only when the line is written
    // (UProfiler::WriteLogWith), for traces.
    static void Log(TFunctionRef<TLogValues()> values, bool flush = false, int32_t severity = 0);
    // Draws one frame unless the last one is less than the interval (ms)
    // ago; -1 always draws. True when a frame was drawn.
    bool Repaint(int32_t interval);
    // Lets the application handle its pending window messages.
    void ProcessMessages();
    // Draws a frame, then while the battle report window is open a frame
    // every BattleReportFrameMs, handling the window messages, inside a
    // raised busy counter.
    void WaitForBattleReport();
    static constexpr int32_t BattleReportFrameMs = 40;
    // Stores the count when it differs from the current one.
    void SetBusyCount(int32_t count);
    // The frame of a rule phase: "Starting <name>" on the host log, the body
    // under a guard, then the message pump and "Ending <name>". An exception
    // is logged once as "THost.<name>", "Exception caught:" and its message
    // (then the values of extra) and gives false.
    bool PhaseFrame(const std::string& logName, const std::function<void()>& body,
                    const std::function<TLogValues()>& extra = nullptr);
    // The same frame for a phase whose lines name it otherwise: "Starting
    // <startName>", "Ending <endName>" and the entry "THost.<errorName>".
    bool PhaseFrame(const std::string& startName, const std::string& endName, const std::string& errorName,
                    const std::function<void()>& body, const std::function<TLogValues()>& extra = nullptr);
    // The application's message pump; empty without a window (background
    // host, tests).
    static std::function<void()> MessagePump;
    // Draws one frame of the main window (TMain.RenderFrame); empty without
    // a window (background host, tests).
    static std::function<void()> RenderHook;
    // Above 0 the days pass without their phases and the pre-turn rows of
    // the supply pass (28 to 32) are skipped; set from the console.
    int32_t SpeedHostingLevel = 0;

    // ---- Pre-turn sequence (phases/UPreTurn.cpp) ----
    // One row of the pre-turn sequence: the trace name, the phase, and the
    // abort name when it is not "PreHostProcess: " and the trace name.
    struct TPhaseRow {
        std::string TraceName;
        std::function<bool(THost&)> Run;
        std::string AbortName;
        // The phase changes nothing a step cost reads beyond what the
        // shared step costs look after themselves (a daily row only): the
        // step costs kept in the day's movement stand past it.
        bool KeepsStepCosts = false;
    };
    // The rows of the pre-turn sequence, in the order they run.
    std::vector<TPhaseRow> PreTurnRows = DefaultPreTurnRows();
    static std::vector<TPhaseRow> DefaultPreTurnRows();
    // Reads every faction's order file into the order factions, prepares the
    // turn and runs the pre-turn rows; leaves the day counter at 0. False
    // (after the abort of the failed row) when a row fails.
    bool PreHostProcess();
    // Every order file read into a fresh order faction; a missing file, or
    // one for another turn, gives the faction's own current block.
    void ReadOrderFiles();
    // The lines of a file that may be a zip archive (read through its
    // ".tmp" beside it, deleted afterwards).
    static void LoadGameFile(const std::string& file, std::vector<std::string>& lines);
    // The same lines, kept as views of the text they hold, and the index of
    // the lines that may start a record tag, made while the text is split;
    // both are left empty when no file was read.
    static void LoadGameFile(const std::string& file, TTextLines& lines, TTagLines& tags);
    // LoadGameFile's read of a file (with the tag index) as any thread may
    // make it: false, with nothing kept, wherever LoadGameFile would log,
    // throw or unpack the archive beside the file, which LoadGameFile then
    // reads itself. After a read, FinishGameFileRead leaves the folder as
    // LoadGameFile leaves it.
    static bool ReadGameFileAhead(const std::string& file, const std::string& password,
                                  TTextLines& lines, TTagLines& tags, bool& zipped);
    static void FinishGameFileRead(const std::string& file, bool zipped);

    // ---- Pre-turn phases (phases/*.cpp) ----
    // Order intake.
    bool CheckStructures();
    bool CheckRegions();
    bool CheckGroups();
    bool CheckUnits();
    // Diplomacy, training, special orders, sieges, population and production.
    bool CheckDiplomacy();
    bool GiveCasusBelli();
    bool CheckTrainingAndUpgrades();
    bool CheckLeaderPromotion();
    bool CheckSpecOrders();
    bool CheckActivation();
    bool CheckSiege();
    bool CheckCityDynamic();
    bool CheckPopulationDynamic();
    bool CheckPopMilitantism();
    bool CheckPopContentment();
    bool CheckPopContentmentEffects();
    bool CheckPopEducation();
    bool CheckPopEthnicsAndReligions();
    bool CheckDevelopmentLevel();
    bool CheckResourcesDiscovery();
    bool CheckRegionalDecisions();
    bool CheckAdvancedRevolts();
    bool CheckTribalReinforcements();
    bool CheckStructureScriptsAndSimpleProd();
    bool CheckIntrinsicProduction();
    bool CheckMapAleas();
    // Supply.
    bool RenewSimpleSupply();
    bool CheckSupplyProduction();
    bool MakeSupplyDistribution(int32_t turn);
    bool CheckSupplyDecay();
    bool CheckAdvResupplyUnits();
    bool CheckGameActorsTransaction();
    bool CheckUnitsSupply();
    // The path cost in days of a supply info of the distribution brought up
    // to the pass's rail and river transport: kept while both are as when it
    // was worked out; a known one otherwise (except under rulSupply 3) grows
    // by 200 % for lost rail and 150 % for a lost river; else the network
    // stack, given those permissions, is asked for the path cost (3000 when
    // there is none or no stack).
    static void UpdateSupplyDistance(TSupplyInfo& info, bool rail, bool river, TGroup* networkGroup);
    // Attrition, recovery and reinforcements.
    bool CheckHarshnessDamage();
    bool SimpleRecoverHits();
    bool AdvancedRecoverHits();
    bool ApplyHardenedAttrition();
    bool CheckReplacements();
    bool CheckPermAutoGarrisons();
    bool GetUnitsFromAllies();
    bool GrantGHQStackBonus();
    // Economy.
    bool PayPoliticalCost();
    bool CheckOMBIncome();
    bool CheckStructureProductions();
    bool CheckResourcesTransactions();
    bool CalcUpkeepCosts();
    bool CheckNational_Colonial_Markets();
    bool CheckTransportFees();
    bool CheckOthersTaxes();
    bool CheckEngagementPtsGain();
    bool CheckColonialChanges();

    // ---- Order intake (phases/UOrderIntake.cpp) ----
    // What the intake keeps from taking the units out of their stacks to the
    // end of the unit intake: the units in limbo (owned here, so that none
    // is lost when a turn aborts), the stack each came from, the elements
    // each world faction held and the marks of new and created units.
    struct TOrderIntake;
    std::shared_ptr<TOrderIntake> Intake;

    // ---- Post-turn sequence (UPostTurn.cpp) ----
    // One row of the post-turn sequence: the trace name, the phase, the
    // abort name when it is not "PostHostProcess: " and the trace name, and
    // the step number set before it runs.
    struct TPostTurnRow {
        std::string TraceName;
        std::function<bool(THost&)> Run;
        std::string AbortName;
        int32_t Step = 0;
    };
    // The rows of the post-turn sequence, in the order they run.
    std::vector<TPostTurnRow> PostTurnRows = DefaultPostTurnRows();
    static std::vector<TPostTurnRow> DefaultPostTurnRows();
    // Ends the turn on its last day: the post-turn rows, the turn advance,
    // the history records, the backup, the host and turn files, the reload
    // of the player's new turn file and the region commons. False after the
    // abort of a failed row, without a game folder, when the files could not
    // be written or reloaded, or after a caught exception.
    bool PostHostProcess();
    // Where the sequence stands; written with its exception entries.
    int32_t PostStep = 0;

    // ---- Daily step (phases/UDailyStep.cpp) ----
    // Resolves one day of the turn; the call that reaches the last day also
    // runs the post-turn sequence. Nothing (true) while the processing flag
    // is clear or the day counter is -1; false when a daily phase or the
    // post-turn sequence failed (the turn is then aborted).
    bool MakeStep();
    // The rows of the daily step, in the order they run; the abort name is
    // completed by "MakeStep:" before it and the day after it.
    std::vector<TPhaseRow> DailyRows = DefaultDailyRows();
    static std::vector<TPhaseRow> DefaultDailyRows();
    // The stage the current day has reached, written with an exception.
    std::string StepLabel = "None";
    // Console requests applied once before a turn (nothing sets them until
    // the console exists): the faction the player switches to (-1 none), a
    // region to reveal (-1 none), a forced turn (0 none) and the queued
    // diplomatic entries as triples (faction UID, faction UID, definition UID).
    int32_t ConsoleSwitchFactionUID = -1;
    int32_t ConsoleRevealRegion = -1;
    int32_t ConsoleForcedTurn = 0;
    TIntList ConsoleDiploAdds;
    // The research definition numbers the console's "TECH" queued for the
    // player's faction (process-wide); the research phase gives them and
    // empties the queue.
    static std::vector<int32_t> ConsoleResearchQueue;
    // Applies the pending faction switch (the faction of that UID becomes
    // the player's, human and not passive) and clears it; a faction that no
    // longer exists leaves the player's faction as it is.
    void ApplyConsoleRequests();
    // Daily phases.
    bool BuildStructures();
    bool CheckTimeUsingSpecOrders();
    bool CheckTempAutoGarrisons();
    bool CheckBombardment();
    // (phases/UBattlePhase.cpp) Every region where hostile stacks meet goes
    // to the battle engine; fought receives the factions of each region's
    // battle in turn. False when the engine failed (no further region is
    // examined) or after an exception.
    bool CheckBattle(std::vector<TFaction*>& fought);
    // Fleets under order 32 move into neighbouring waters where a visible
    // enemy fleet stands, to fight there; false after an exception.
    bool CheckAutoIntercept();
    // The fleets that intercepted go back where they came from.
    bool RestoreAutoIntercept();
    // The weight of an interception target: how evenly matched the two
    // stacks are, 100 at best, at least 1.
    static int32_t GetInterceptWeight(TGroup* interceptor, TGroup* target);
    bool CheckOMBWarfare();
    bool ChangeControl();
    bool ChangeStrucOwner();
    bool CheckPillagers();
    bool CheckFleets();
    bool UpdateDailyCohesion();
    bool CheckSpecOrdersByStep();
    bool CheckAirRecons();

    // ---- Daily movement (phases/UDailyMovement.cpp) ----
    // Rebuilds the path-finder links of the factions with stacks: every
    // faction on day 1, then every fifth day the human or major factions at
    // war.
    bool RebuildPathfindersNodes();
    // Moves every stack of every faction one day: path planning on day 1,
    // the enter-city order of standing stacks, waits and rest, interception,
    // waypoints and arrivals, then the removal of stacks left empty and the
    // update of the regions left and entered.
    bool MoveGroups();
    // An enemy stack that arrived where the player sees it: with FocusDelay
    // above 0 the view is centred on it and its arrival shown for FocusDelay
    // x 1500 ms.
    void ShowEnemyArrival(TGroup& group, int32_t day);

    // Writes the host file and the turn file of every faction that is not
    // passive into the game folder (only the host file with sysNFS; none
    // for computer factions under rulNoTurnFileForAI outside multiplayer);
    // a scenario (game-file mode 0) first gets its AI levels, seed, weather
    // and cohesion. False when the folder is missing, the game-file mode
    // cannot be hosted, a file could not be written after its retry, or
    // after a caught exception.
    // Every file is written whole under its writing name (WritingSuffix),
    // and flushed, before any lands; a file that cannot be written (logged
    // with the system's reason) removes the others: the folder is left as it
    // was and the answer is false. With a set, the written files are handed
    // to it, not yet in place, for the caller to land (or discard) with the
    // backups; else they land here.
    struct TGameFileSet;
    bool GenerateTurnFiles(const std::string& gameFolder, TGameFileSet* set = nullptr);
    // The files of one turn written under their writing names, waiting to
    // take their places: each with the file it becomes, in the order they
    // land (the host file, then the turn files), and the turn files the
    // turn removes.
    struct TGameFileSet {
        std::vector<std::pair<std::string, std::string>> Written;
        std::vector<std::string> Removed;
        // The written files removed: the folder holds what it held before.
        void Discard();
        // Each file renamed over its target in order, then the removed ones
        // deleted. False (logged, the files still waiting removed) when a
        // rename fails.
        bool Land();
    };
    // The ending of a game file's name while it is being written.
    static constexpr const char* WritingSuffix = ".part";
    // "<label>", "Unable to write", the file and the system's reason, as an
    // error.
    static void LogUnwritable(const std::string& label, const std::string& file, const std::string& reason);
    // Each game file is written by one writer thread in the order the files
    // are made (the host file after its 200 ms pause, then the turn files in
    // faction order) while the hosting thread writes the next text. Tests
    // set this to stop the writer at a point: it is called on the writer
    // thread with the file before it is written (stage 0) and once its
    // temporary file is complete (stage 1), and on the hosting thread before
    // the file lands (stage 2).
    static inline void (*GameFileWriterProbe)(const std::string& file, int32_t stage) = nullptr;
    // Rewrites the hosted scenario file with the whole world. False when
    // the loaded file is not a scenario or could not be written.
    bool GenerateNewScen();
    // Saves the lines under the file (zipped or plain); a failed write is
    // tried once more after 1000 ms (in the retry's form, with the step
    // number retryStep when not -1), then "strSaveLocked" is shown and the
    // answer is false.
    bool SaveGameFileWithRetry(const std::string& file, const std::vector<std::string>& lines, bool zipped,
                               bool retryZipped, int32_t retryStep);
    // A new game's first state: AI levels, random seed, weather, cohesion.
    void PrepareNewGame();
    // The events row: each faction's stocks before and after the events
    // recorded as their change; the events themselves only at speed-hosting
    // levels 0 and 1.
    bool RunEventsWithRecords();
    // Lands a turn as one step (UHostLanding.cpp): the backups of the game
    // folder (ending with '/') move up by one, dropping the oldest kept, a
    // new first backup holds copies of the folder's files (second names of
    // the game files, which are only ever replaced by rename) and the tag
    // file of the turn just resolved, the order files move into it, and the
    // written files of the set (when given) take their places. The new
    // backup is made whole, each copy checked, and every file and folder
    // that moves is tested (immutable or append-only) before anything
    // moves; the moves are listed in a journal in the game folder first, so
    // that any failure on the way, or a host killed there, undoes them all:
    // false (logged with the file and the system's reason), every backup and
    // file then as before.
    bool RotateBackups(const std::string& folder, TGameFileSet* files = nullptr);
    // A journal of a landing left in the game folder (a host killed while
    // the files took their places) finished when every move was made, else
    // undone; one warning says which. False (logged) when a journal is
    // there but cannot be read or carried out: the game is not hosted then.
    static bool RecoverLanding(const std::string& folder);
    // The journal's name in the game folder.
    static constexpr const char* LandingJournal = "Landing.journal";
    // Tests set this to stop a landing: called with the count of moves made
    // so far before each next one, and once more when all are made.
    static inline void (*LandingProbe)(int32_t moves) = nullptr;
    // False, each logged as an error, when a Backup1 .. BackupN (N one past
    // the number kept) of the game folder (ending with '/') exists but is
    // not a folder.
    static bool CheckBackupFolders(const std::string& folder);
    // Interface requests of the sequence: a status text with a repaint; the
    // multiplayer notice while the files are made (the yes/no dialog in its
    // message mode, showing the world root's dialog text); the army
    // outliner opened anew (ui/UHostRequests.cpp).
    void ShowHostStatus(const std::string& text);
    void ShowCreatingGameData();
    void ShowArmyOutliner();
    // The weather of the next turn, drawn every rulSupplyFrequency turns.
    bool CalcWeatherPatterns();
    // End-of-turn phases.
    bool CheckStratRedeployments();
    bool UpdateEntrenchments();
    bool CheckUnFixation();
    bool CheckAutoDismiss();
    bool CheckAutoRaise();
    bool DoUnitsSpawningFromAbi();
    bool CalcGroupsActivations();
    bool CheckSeniority();
    bool CheckMortality();
    bool CleanupTempGarrisons();
    bool CheckEvents();
    bool CheckResearch();
    bool MakeDiplomatsGain();
    bool ResetGenericOptionsTransaction();
    bool CheckConscriptsOfficersVariation();
    bool CheckPowerConsumption();
    bool CheckMerchandisesConversion();
    bool CheckMerchandisesWastage();
    bool CheckForInternalCrisis();
    bool CheckPoliticalSystem();
    bool CheckVictory();
    // The event script of the turn: "<Events folder>/<game file title>.sct",
    // else the same with the scenario name of the game text (reduced to its
    // last path component, so never outside the Events folder).
    std::string GetEventScriptFile() const;
    // Tests stand in here for the work of a step of the events and victory
    // phases: called with the event script file found ("" when none) where
    // the script runs, and with each step text of the victory phase.
    static inline std::function<void(const std::string&)> PhaseProbe;
    bool NormalizeRegionalData();
    bool CheckLoyaltyEffects();
    bool UpdateVariousGameObjects();

    // ---- Game files from one text (UHostFiles.cpp) ----
    // SaveGameFileWithRetry for a file's whole text, each line already ended
    // by CR LF.
    bool SaveGameFileWithRetry(const std::string& file, const std::string& text, bool zipped, bool retryZipped,
                               int32_t retryStep);
};
