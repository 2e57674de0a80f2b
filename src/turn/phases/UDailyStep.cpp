// The daily step: one call resolves one day of the turn by running the daily
// rows in their order; the call that reaches the last day also runs the
// post-turn sequence and ends the turn.
#include "turn/UHost.h"

#include "platform/UPlatFiles.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UReplay.h"
#include "world/URegionCommon.h"

#include <string>
#include <vector>

namespace {

// A row whose phase is a method of the host without arguments.
THost::TPhaseRow Row(const char* trace, bool (THost::*phase)(), const char* abortName) {
    return {trace, [phase](THost& host) { return (host.*phase)(); }, abortName};
}

// A row after which the step costs kept in the day's movement still stand.
THost::TPhaseRow KeepingStepCosts(THost::TPhaseRow row) {
    row.KeepsStepCosts = true;
    return row;
}

} // namespace

// The step costs the units of one profile share in the movement are kept
// from one day to the next as long as every row in between keeps them. The
// path-finder links are not read by a step cost, and the movement looks after
// its own changes (a step that read a siege is not kept; an owner that
// changes drops them all); what a step reads of the units, the stacks and
// the factions is part of the profile, read afresh. A row that changes what
// a step reads of the world (structures, blocks, transport levels,
// development, relations, sieges, control) has no mark.
std::vector<THost::TPhaseRow> THost::DefaultDailyRows() {
    return {
        KeepingStepCosts(Row("RebuildPathfindersNodes", &THost::RebuildPathfindersNodes, "RebuildPathfindersNodes")),
        Row("BuildStructures", &THost::BuildStructures, "BuildStructures"),
        Row("CheckTimeUsingSpecOrders", &THost::CheckTimeUsingSpecOrders, "CheckTimeUsingSpecOrders"),
        KeepingStepCosts(Row("MoveGroups", &THost::MoveGroups, "MoveGroups")),
        Row("CheckTemporaryAutoGarrisons", &THost::CheckTempAutoGarrisons, "CheckTempAutoGarrisons"),
        Row("CheckBombardment", &THost::CheckBombardment, "CheckBombardment"),
        {"CheckBattles",
         [](THost& host) {
             // The factions that fought today; the list owns none of them.
             std::vector<TFaction*> fought;
             return host.CheckBattle(fought);
         },
         "CheckBattle"},
        Row("CheckOMBWarfare", &THost::CheckOMBWarfare, "CheckOMBWarfare"),
        Row("CheckControl", &THost::ChangeControl, "ChangeControl"),
        Row("ChangeStrucOwner", &THost::ChangeStrucOwner, "ChangeStrucOwner"),
        Row("CheckPillagers", &THost::CheckPillagers, "CheckPillagers"),
        Row("CheckEjectOrCaptureFleets", &THost::CheckFleets, "CheckEjectOrCaptureFleets"),
        KeepingStepCosts(Row("UpdateDailyCohesion", &THost::UpdateDailyCohesion, "UpdateDailyCohesion")),
        Row("CheckSpecOrdersByStep", &THost::CheckSpecOrdersByStep, "CheckSpecOrdersByStep"),
        KeepingStepCosts(Row("CheckAirRecons", &THost::CheckAirRecons, "CheckAirRecons")),
    };
}

bool THost::MakeStep() {
    StepLabel = "None";
    if (!Processing || Day == -1) return true;
    bool result = true;
    const bool completed = UProfiler::GuardedCall(
        "THost.MakeStep",
        [&] {
            const int32_t days = UGlobProc::DaysPerTurn;
            if (Day < days) ++Day;
            StepLabel = "Init";
            Log({""}, true);
            Log({"Starting MakeStep, day", Day});
            TraceData("MakeStep", Day);

            if (SpeedHostingLevel == 0) {
                for (const TPhaseRow& row : DailyRows) {
                    if (!row.KeepsStepCosts) StepCostsMayHaveChanged();
                    TraceData(row.TraceName, 0);
                    StepLabel = row.TraceName;
                    if (!row.Run(*this)) {
                        AbortProcess("MakeStep:" + row.AbortName + " " + std::to_string(Day));
                        result = false;
                        return;
                    }
                }
                // The next view computes the fog of war again.
                if (TRegionCmns* commons = GameSim ? GameSim->RegionCmns() : nullptr)
                    for (int32_t i = 0; i < commons->Count(); ++i) commons->Get(i)->FogCache = -1;
                Log({""}, true);
                TraceData("Replay Creation", 0);
                StepLabel = "Replay Creation";
                if (USettings::inoReplay && GameSim) UReplay::TakeDailyShots(*GameSim, Day);
            }

            StepLabel = "MakeStep - PostHostProcess";
            if (Day == days) {
                Repaint(0);
                if (!PostHostProcess()) {
                    AbortProcess("MakeStep:PostHostProcess " + std::to_string(Day));
                    result = false;
                }
                Processing = false;
                OrderFilesMadeHere.clear();
                FolderLock.reset();
                Day = 0;
                Log({"Finished hosting"}, true);
            }
        },
        2, [this] { return TLogValues{"DebugStep:", StepLabel}; });
    if (!completed) {
        // A day left half done is not resolved further: the turn stops.
        AbortProcess("MakeStep:" + StepLabel);
        return false;
    }
    return result;
}
