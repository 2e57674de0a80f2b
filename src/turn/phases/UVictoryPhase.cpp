// Three post-turn phases: the events phase with the victory points the
// events gave or took, the activation of every stack for the coming turn,
// and the victory phase (the monthly victory points, winners and losers,
// the end-game messages, and once the game is over only reminders).
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "core/UGlobVar.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "platform/UPlatFiles.h"
#include "script/UScriptEngine.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <string>
#include <vector>

namespace UVictoryPhase {

// Faction history series: VP gained through the events, and by the
// monthly accrual.
constexpr int32_t EventsVPHistoryUID = 1057;
constexpr int32_t AccrualVPHistoryUID = 1058;

// The last component of a script name: no folder, and no "..", so that
// the name always stays inside the events folder.
std::string ScriptTitle(const std::string& name) {
    // "Camp/Intro" gives "Intro"; a name that ends in a slash gives an empty title.
    const std::string normal = UPlatFiles::NormalizePath(name);
    const size_t slash = normal.rfind('/');
    std::string title = slash == std::string::npos ? normal : normal.substr(slash + 1);
    if (title == "." || title == "..") title.clear();
    return title;
}

// Statuses 1 and 5 count as victory, 2 and 3 as defeat, and 0 is undecided. The end messages use
// the plain parameters for 1 and 2 and the VP ones for 5 and 3.
bool IsVictorious(int32_t status) { return status == 1 || status == 5; }
bool IsDefeated(int32_t status) { return status == 2 || status == 3; }

} // namespace UVictoryPhase

// With a LastTurn of 100 the turn count alone ends the game from turn 102 on. A single faction
// with a non-zero state ends it for all, so the states CheckVictory sets make its next call send
// reminders only.
bool TGameSim::IsGameOver() const {
    if (CurrentTurn > LastTurn + 1) return true;
    for (int32_t i = 0; i < FFactions->Count(); ++i)
        if (FFactions->Get(i)->VictoryState != 0) return true;
    return false;
}

// The script named after the game file takes precedence over the scenario's. Only the first
// candidate is tested here, so the returned path may not exist and CheckEvents checks it again.
// GameSim must be set.
std::string THost::GetEventScriptFile() const {
    const TGameSim& world = *GameSim;
    const std::string folder = UGlobVar::EventsFolder + "/";
    // A game file "Saves/Camp.sav" looks for "Camp.sct" in the events folder.
    const std::string first = folder + ZUProcUtils::ExtractFileTitle(UPlatFiles::NormalizePath(world.GameFileName)) +
                              ".sct";
    if (UPlatFiles::FileExists(first)) return first;
    return folder + UVictoryPhase::ScriptTitle(world.ScenarioName) + ".sct";
}

// ---- Events ------------------------------------------------------------------------------------

bool THost::CheckEvents() {
    if (!GameSim) return false;
    TGameSim& world = *GameSim;
    TFactions& factions = *world.Factions();
    Log({"Starting CheckEvents"});
    // Every nation's VP as the events begin; whatever happens to the script,
    // their change goes into the history and the random-leader switch is
    // off again when the frame below ends (before a failure is logged).
    struct TEventsRecord {
        TGameSim& World;
        std::vector<int32_t> Before;
        // Runs on a normal exit and also while an exception unwinds. Nations are paired with their
        // earlier values by index, so the list must keep its order while the script runs; a nation
        // added at the end has no earlier value and is left out. VP going from 10 to 14 are
        // recorded as 4.
        ~TEventsRecord() {
            TFactions& list = *World.Factions();
            for (int32_t i = 0; i < list.Count() && size_t(i) < Before.size(); ++i) {
                TFaction* nation = list.Get(i);
                nation->History->SetOverTurnsData(UVictoryPhase::EventsVPHistoryUID, World.CurrentTurn,
                                                  nation->GetVP() - Before[size_t(i)]);
            }
            USubUnit::RandomLeaderSwitch = false;
        }
    };
    std::vector<int32_t> before(static_cast<size_t>(factions.Count()));
    for (int32_t i = 0; i < factions.Count(); ++i) before[size_t(i)] = factions.Get(i)->GetVP();
    const bool ran = UProfiler::GuardedCall(
        "THost.CheckEvents",
        [&] {
            // Declared first so that it is destroyed last, after the script has run or failed.
            const TEventsRecord record{world, std::move(before)};
            const std::string file = GetEventScriptFile();
            if (USettings::rulRandomGenerals > 0) USubUnit::RandomLeaderSwitch = true;
            // The script of the turn; a missing file runs nothing. The forced
            // events hold for this run only.
            const bool exists = UPlatFiles::FileExists(file);
            // The probe gets the path of the script about to run, or an empty string when there is
            // none.
            if (PhaseProbe) PhaseProbe(exists ? file : std::string());
            TScriptEngine* engine = world.ScriptEngine();
            if (exists && engine && engine->LoadScript(file)) engine->Parse(UGlobVar::ScriptReportFile);
            UScriptEngine::ForcedEvents.clear();
        },
        2);
    // After a failure the messages are not processed, and the caller gets false.
    if (!ran) return false;
    Log({"Ending CheckEvents"});
    ProcessMessages();
    return true;
}

// ---- Stack activations -------------------------------------------------------------------------

bool THost::CalcGroupsActivations() {
    if (!GameSim) return false;
    return PhaseFrame("CalcGroupsActivations", [this] {
        TFactions& factions = *GameSim->Factions();
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& nation = *factions.Get(i);
            for (int32_t g = nation.Count() - 1; g >= 0; --g) {
                TGroup& group = *nation.Get(g);
                group.CheckActivation();
                // IsActive is read after CheckActivation and so shows the fresh result. Stacks
                // without a leader are checked too but not logged.
                if (USettings::FullDebug && group.GetLeader())
                    Log({"Strategic Rating Roll:", group.GetName(), group.IsActive() ? "Activable" : "not Activable"});
            }
        }
    });
}

// ---- Victory -----------------------------------------------------------------------------------

bool THost::CheckVictory() {
    using namespace UVictoryPhase;
    if (!GameSim) return false;
    TGameSim& world = *GameSim;
    TFactions& factions = *world.Factions();
    // Names the stage in progress. The guarded call gets it through a function that reads it late,
    // so a failure entry shows where the work stopped.
    std::string step = "Starting CheckVictory";
    Log({step});
    bool over = false;
    const auto run = [&] {
        // An earlier call settled the game, or the turns ran out. From here on no points are
        // accrued and no state changes.
        if (world.IsGameOver()) {
            over = true;
            for (int32_t i = 0; i < factions.Count(); ++i) {
                TFaction& nation = *factions.Get(i);
                if (nation.IsTribal()) continue;
                const int32_t status = nation.VictoryState;
                // Any other status gets the draw text, for instance 0 when the game ended by the
                // turn count alone.
                const std::string& title = IsVictorious(status)  ? ULocalTexts::strVictoryReminder
                                           : IsDefeated(status) ? ULocalTexts::strDefeatReminder
                                                                : ULocalTexts::strDrawReminder;
                const TGameEventStruc defaults;
                nation.GetGameEvents().MakeGenMsgEvent(title, "", "", defaults.DisplayKind, -1, defaults.SoundIndex,
                                                       false, "", "", "", "");
            }
            return;
        }
        step = "Starting DoVPMonthlyAccrual";
        if (PhaseProbe) PhaseProbe(step);
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& nation = *factions.Get(i);
            if (nation.IsTribal()) continue;
            const int32_t vp = nation.GetVP();
            nation.SetVP(int32_t(int64_t(vp) + nation.CalcVPGain()));
            // Records the difference read back after SetVP rather than the gain asked for, so the
            // history matches the points the nation really has.
            nation.History->SetOverTurnsData(AccrualVPHistoryUID, world.CurrentTurn, nation.GetVP() - vp);
        }

        step = "Starting Winner determination";
        if (PhaseProbe) PhaseProbe(step);
        // These keep the victorious nation with the most VP and the defeated one with the fewest;
        // on a tie the first in the list stays.
        TFaction* winner = nullptr;
        TFaction* loser = nullptr;
        int32_t victorious = 0, defeated = 0;
        const auto report = [&](TFaction& nation, const char* verdict) {
            if (USettings::rulNationalMorale > 1)
                UProfiler::WriteLog({"THost.CheckVictory", "Faction", nation.GetName(), verdict,
                                     "VP or Prestige / Coeff Required:",
                                     std::to_string(nation.GetVP()) + "/" + std::to_string(nation.VictoryThreshold)},
                                    0);
            else
                UProfiler::WriteLog(
                    {"THost.CheckVictory", "Faction", nation.GetName(), verdict, "Strat Cities Held / Required:",
                     std::to_string(nation.GetBaseVPGain()) + "/" + std::to_string(nation.VictoryThreshold),
                     "Obj Cities / Total:",
                     std::to_string(nation.GetStratControlCount()) + "/" + std::to_string(nation.CountObjectiveRgns())},
                    0);
        };
        // Judges each nation by itself. The undecided ones can only be settled in a second pass,
        // once winner and loser are known.
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& nation = *factions.Get(i);
            if (nation.IsTribal()) continue;
            nation.CalcBaseVP();
            nation.VictoryState = nation.CheckVictory();
            if (IsVictorious(nation.VictoryState)) {
                if (!winner || nation.GetVP() > winner->GetVP()) winner = &nation;
                ++victorious;
                report(nation, "qualify has being victorious");
            } else if (IsDefeated(nation.VictoryState)) {
                if (!loser || nation.GetVP() < loser->GetVP()) loser = &nation;
                ++defeated;
                report(nation, "qualify has being defeated");
            }
        }
        // Settles the nations still at 0 and, when anyone has won or lost, keeps the verdicts
        // already given. A victor takes precedence over defeats: if A wins, its undecided ally B
        // gets 5 and C, who is no ally, gets 2. Tribal nations, skipped above, get a state here
        // too.
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& nation = *factions.Get(i);
            if (victorious > 0) {
                if (nation.VictoryState == 0) nation.VictoryState = nation.IsAllyOf(winner) ? 5 : 2;
            } else if (defeated > 0) {
                // With only a loser to go by, its enemies get 1, its allies 3 and the rest 5;
                // enmity is tested first.
                if (nation.VictoryState == 0)
                    nation.VictoryState = nation.IsEnemyOf(loser) ? 1 : nation.IsAllyOf(loser) ? 3 : 5;
            } else if (world.CurrentTurn >= world.LastTurn) {
                // Nobody qualified by the last turn, so every nation ends with the defeat status
                // 3.
                nation.VictoryState = 3;
            }
        }

        step = "Starting endgame message";
        if (PhaseProbe) PhaseProbe(step);
        // These messages go out once, because the non-zero states lead the next call into the
        // reminder branch. State 0 gets no message.
        for (int32_t i = 0; i < factions.Count(); ++i) {
            TFaction& nation = *factions.Get(i);
            TGameEvents& events = nation.GetGameEvents();
            switch (nation.VictoryState) {
            case 1:
                events.MakeVictoryEvent(nation.WinParams);
                break;
            case 5:
                events.MakeVictoryEvent(nation.WinParamsVP);
                break;
            case 2:
                events.MakeDefeatEvent(nation.LoseParams);
                break;
            case 3:
                events.MakeDefeatEvent(nation.LoseParamsVP);
                break;
            default:
                break;
            }
        }
    };
    if (!UProfiler::GuardedCall("THost.CheckVictory", run, 2, [&] { return TLogValues{step}; })) return false;
    // The return in the reminder branch leaves only the lambda, so this flag is what skips the
    // closing messages.
    if (over) return true;
    ProcessMessages();
    Log({"Ending CheckVictory"});
    return true;
}
