// The AI engine's turn driver: the factions' AI levels, the passes over the
// factions, the resource dumps, and the log, progress and step frame every
// AI step uses.
#include "ai/UAIEngine.h"

#include "core/UGlobVar.h"
#include "core/ULocalTexts.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <algorithm>
#include <cmath>

namespace {

// Stopwatch of one faction's pass.
constexpr int32_t FactionSlot = 2;

// Microseconds to whole milliseconds, halves to the even neighbour.
int64_t Millis(int64_t micros) { return int64_t(std::nearbyint(double(micros) / 1000.0)); }

} // namespace

// A missing host or simulation is logged but does not stop the construction. Execute and
// SetProgress therefore test the pointers before they use them.
TAIEngine::TAIEngine(THost* host)
    : Host(host), DebugSeverity(USettings::FullDebug ? 1 : 0), VerboseLog(DebugSeverity) {
    if (!host) {
        UProfiler::WriteLog({"TAIEngine.Create, pHost is not a Host"}, 3);
    } else {
        GameSim = host->GameSim;
    }
    if (!GameSim) UProfiler::WriteLog({"TAIEngine.Create, pGameSim is not a GameSim"}, 3);
}

TAIEngine::~TAIEngine() = default;

// ---- Log, progress and dump names ------------------------------------------------------------

void TAIEngine::Log(const TLogValues& values, int32_t severity, bool padFirst) {
    // The last argument sends the line to log 3, the same one Execute deletes at the start of a
    // turn. Error lines of a step go to the channel named in its frame instead.
    UProfiler::WriteLog(values, severity, padFirst, false, 3);
}

// The ceiling keeps a step from running past its share of the bar: 48 plus 5 with a ceiling of 50
// gives 50.
void TAIEngine::StepProgress(int32_t step, int32_t ceiling) { SetProgress(std::min(Progress + step, ceiling)); }

// Stores the value and reports it to the simulation and the probe even while the engine is
// dormant. Only the drawing of a frame needs an active engine with a host.
void TAIEngine::SetProgress(int32_t value) {
    Progress = value;
    if (GameSim) GameSim->Progress = Progress;
    if (ProgressProbe) ProgressProbe(Progress, !Dormant);
    if (Dormant || !Host) return;
    // Keeps the host's busy count raised while the frame is drawn. The destructor lowers it again
    // even if the hook throws, so the count stays balanced.
    struct TBusy {
        THost& Host;
        explicit TBusy(THost& host) : Host(host) { Host.SetBusyCount(Host.BusyCount + 1); }
        ~TBusy() { Host.SetBusyCount(Host.BusyCount - 1); }
    } busy(*Host);
    if (THost::RenderHook) THost::RenderHook();
}

// Turns a name that may contain faction text into a plain file name inside the AI log folder:
// "A/B:C" becomes "A_B_C", ".." becomes "_.." and an empty name becomes "_". The folder is joined
// without a separator, so AILogsFolder has to end with one.
std::string TAIEngine::DumpFileName(const std::string& name) {
    std::string safe = name;
    // The cast matters for bytes above 127: where char is signed they would count as below 32, and
    // accented letters would be replaced.
    for (char& c : safe)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) c = '_';
    // A name of dots alone would leave the folder.
    if (safe.empty() || safe.find_first_not_of('.') == std::string::npos) safe = "_" + safe;
    return UGlobVar::AILogsFolder + safe;
}

// ---- Step frame --------------------------------------------------------------------------------

int64_t TAIEngine::BeginStep(const TAIStepFrame& frame) {
    // A negative slot means the step has no stopwatch. The counter value returned is the start
    // time that EndStep needs back.
    if (!frame.Opening.empty()) Log({frame.Opening});
    if (frame.Slot >= 0) UProfiler::ProfilerStart(frame.Slot);
    return UPlatSystem::PerfCounter();
}

// Closes a step after success (failure is null) or after an exception. The frame decides whether
// the closing line comes before the error line, after it or not at all.
void TAIEngine::EndStep(TAIStepFrame& frame, int64_t start, const std::exception_ptr* failure) {
    const int64_t ticks = UPlatSystem::PerfCounter() - start;
    // Times add up under the label, so steps sharing one give a single total for the turn. 5000
    // ticks at 10 million per second add 500 microseconds. The lower bound of 1 avoids a division
    // by zero.
    StepMicros[frame.ErrorLabel] +=
        int64_t(std::nearbyint(double(ticks) * 1e6 / double(std::max<int64_t>(1, UPlatSystem::PerfFrequency()))));
    const auto closing = [&] {
        if (frame.SkipClosing || frame.Closing.empty()) return;
        if (!frame.ClosingTime || frame.Slot < 0) {
            Log({frame.Closing});
            return;
        }
        Log({frame.Closing, Millis(UProfiler::ProfilerElapsed(frame.Slot, "", false)), "ms"});
    };
    if (!failure) {
        closing();
        return;
    }
    if (frame.ClosingAfterError == TAIStepFrame::caeBefore) closing();
    const std::exception_ptr caught = *failure;
    // A frame with a head text gets a line built here: label, head, the text before, the
    // exception's message, then the extra text, which is where ApplyAgenda's step label appears.
    if (!frame.ErrorHead.empty()) {
        TLogValues values{frame.ErrorLabel};
        values.insert(values.end(), frame.ErrorHead.begin(), frame.ErrorHead.end());
        values.emplace_back("Exception caught:");
        values.insert(values.end(), frame.ErrorBefore.begin(), frame.ErrorBefore.end());
        values.emplace_back(UProfiler::ExceptionMessage(caught));
        values.insert(values.end(), frame.ErrorExtra.begin(), frame.ErrorExtra.end());
        UProfiler::WriteLog(values, frame.ErrorSeverity, true, false, frame.ErrorChannel);
        if (frame.ClosingAfterError == TAIStepFrame::caeAfter) closing();
        return;
    }
    // Without a head text the stored exception is thrown again inside GuardedCall, so that it is
    // reported there with the frame's label, severity and texts.
    UProfiler::GuardedCall(
        frame.ErrorLabel, [&] { std::rethrow_exception(caught); }, frame.ErrorSeverity,
        [&] { return frame.ErrorExtra; }, frame.ErrorChannel, [&] { return frame.ErrorBefore; });
    if (frame.ClosingAfterError == TAIStepFrame::caeAfter) closing();
}

// ---- The AI turn -------------------------------------------------------------------------------

void TAIEngine::DumpResources(TFaction& faction, const std::string& caption) {
    // Adds the faction's stock to a text held in memory. Both passes of Execute append to it, and
    // the file is written once at the end of the turn.
    TEcoModule* eco = GameSim->EcoModule();
    if (!USettings::Verbosity_AIAssets || !eco || UGlobVar::LogsFolder.empty()) return;
    eco->AppendResourcesCsv(faction.GetName() + caption, faction.GetResources(), true, FResourcesCsv);
}

bool TAIEngine::Execute() {
    // 1. Speed hosting: no AI this turn.
    if (!Host || !GameSim || Host->SpeedHostingLevel != 0) return true;
    // Step times are kept per turn, so the totals of the last turn go before the first step
    // begins.
    StepMicros.clear();
    TGameSim& world = *GameSim;
    TFactions& factions = *world.Factions();

    // 2. The AI log and dump folder. The AI log lives in the logs folder.
    const std::string& folder = UGlobVar::AILogsFolder;
    // With this setting the folder is emptied of files but its subfolders stay. Without it, the
    // folder is only created when it is missing.
    if (USettings::sysDeleteAILogs) {
        UProfiler::DeleteLogFile(3);
        if (!folder.empty() && UPlatFiles::DirExists(folder)) {
            for (const UPlatFiles::TDirEntry& entry : UPlatFiles::ListDir(folder))
                if (!entry.IsDir) UPlatFiles::DeleteFile(folder + entry.Name);
        } else if (!folder.empty()) {
            UPlatFiles::CreateDirs(folder);
        }
    } else if (!folder.empty() && !UPlatFiles::DirExists(folder)) {
        UPlatFiles::CreateDirs(folder);
    }

    // 3. The census of every faction and its stock before the AI spends.
    FResourcesCsv.clear();
    // A pass of its own, so the power values of all factions are renewed before the first of them
    // is processed. The result of RunStep is not used here: a failure in this pass does not change
    // what Execute returns.
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction& faction = *factions.Get(i);
        RunStep(TAIStepFrame::Guard("TAIEngine.Execute"), [&](TAIStepFrame&) {
            faction.CalcGuidePowers();
            faction.CalcPowerValues();
            DumpResources(faction, " (before AI spending)");
            return true;
        });
        if (i % 10 == 0) world.UpdateProgress();
    }
    // 4. The trade areas' totals.
    if (TEcoModule* eco = world.EcoModule()) eco->SumTradeRequests();
    world.UpdateProgress();

    // 5. Each faction's level and process. A faction that fails is logged
    // and left without an order file (its current state stands for its
    // orders, as for a missing file); the others go on.
    bool result = true;
    for (int32_t i = 0; i < factions.Count(); ++i) {
        if (i % 10 == 0) world.UpdateProgress();
        TFaction& faction = *factions.Get(i);
        UProfiler::ProfilerStart(FactionSlot);
        // A failure only lowers the overall result and the loop goes on with the next faction.
        if (!RunStep(TAIStepFrame::Guard("TAIEngine.Execute"),
                     [&](TAIStepFrame&) { return ExecuteFaction(faction); }))
            result = false;
        // Needed when the process throws, because ExecuteFaction then does not reach its own
        // reset.
        Busy = false;
    }
    // The text is empty when the resource dump is switched off, and then no file is written. For
    // turn 12 the name is "T12-Resources.csv".
    if (!FResourcesCsv.empty()) {
        const std::string file =
            UGlobVar::LogsFolder + "/T" + std::to_string(world.CurrentTurn) + "-Resources.csv";
        if (!UPlatFiles::WriteFile(file, FResourcesCsv))
            Log({"TAIEngine.Execute", "Cannot write", file}, DebugSeverity);
        FResourcesCsv.clear();
    }
    // 6.
    return result;
}

// Sets the faction's level, then runs its process. AllAI outranks an existing order file, and an
// order file outranks a takeover. If none of the cases applies, say on a later turn with no order
// file and no takeover, the faction keeps the level it had.
bool TAIEngine::ExecuteFaction(TFaction& faction) {
    TGameSim& world = *GameSim;
    Log({"Processing ", int32_t(faction.UID), faction.GetName()});
    // 5.2 The level: 0 plays a human.
    if (USettings::AllAI)
        faction.AILevel = USettings::DiffLevel;
    else if (UPlatFiles::FileExists(world.OrdersFileOf(faction)))
        faction.AILevel = 0;
    else if (USettings::AIDoTakeOver || world.CurrentTurn == world.FirstTurn)
        faction.AILevel = USettings::DiffLevel;
    // 5.3 Passive factions, the AI switched off and tutorials get no turn.
    if (faction.Passive != 0 || !USettings::AIActivated || world.TutorialScenario) return true;
    // 5.5 The caption of the faction's turn, with one frame.
    const bool computer = faction.AILevel != 0;
    if (computer) {
        // Covers only the caption and its one frame and ends with this block, before the process
        // starts. That is why Busy is raised once more below.
        struct TBusy {
            TAIEngine& Engine;
            explicit TBusy(TAIEngine& engine) : Engine(engine) {
                Engine.Host->SetBusyCount(Engine.Host->BusyCount + 1);
                Engine.Busy = true;
            }
            ~TBusy() {
                Engine.Host->SetBusyCount(Engine.Host->BusyCount - 1);
                Engine.Busy = false;
            }
        } busy(*this);
        world.SetProcessingTip(ULocalTexts::strGenAIFiles + " " + faction.GetName() + "\xA7\xA7", "", true);
        if (THost::RenderHook) THost::RenderHook();
    }
    // 5.6 The faction's process.
    Busy = true;
    // Runs for level 0 too: a human faction is left out of the caption and the count of AI
    // factions, but not out of the process.
    const bool processed = Process(faction.UID);
    Busy = false;
    if (!processed)
        Log({"TAIEngine.Execute", "The AI process failed for", int32_t(faction.UID), faction.GetName()},
            DebugSeverity);
    // 5.7 to 5.9
    if (computer) ++Host->AIFactionCount;
    DumpResources(faction, " (after AI spending)");
    // Reads the stopwatch that Execute started for this faction, so the time includes the level
    // choice and the caption.
    Log({"AI Process done in ", Millis(UProfiler::ProfilerElapsed(FactionSlot, "", false)), "ms"});
    return processed;
}
