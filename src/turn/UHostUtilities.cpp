// Small operations of the turn host that the sequences and phases share:
// trace points, the every-n-turns test, the scaling of per-turn counts, and
// the records and flags refreshed in every faction before the rule phases.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "factions/UFaction.h"
#include "platform/UPlatSystem.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <cmath>

namespace {

// Stopwatch of the time between two trace points.
constexpr int32_t TraceSlot = 15;

} // namespace

bool THost::TraceData(const std::string& name, int32_t value) {
    if (!USettings::FullDebug) return true;
    if (USettings::sysMemoryUsage)
        UProfiler::WriteLog({name + std::to_string(value), "MemoryUsed", UPlatSystem::ProcessWorkingSet()}, 0);
    if (USettings::sysPerfCounterHosting) {
        if (!LastTraceName.empty()) {
            const int64_t us = UProfiler::ProfilerElapsed(TraceSlot, "", false);
            const auto ms = int64_t(std::nearbyint(double(us) / 1000.0));
            UProfiler::WriteLog({"Time from", LastTraceName + " to " + name + " :", ms, "ms"}, 0, false, false, 1);
        }
        UProfiler::ProfilerStart(TraceSlot);
        LastTraceName = name;
    }
    return true;
}

bool THost::FrequencyIsRight(int32_t n) {
    const int32_t inRow = UGlobVar::NumTurnsInRow;
    if (inRow != 1 && inRow != 2 && inRow != 4) {
        UProfiler::WriteLog({" THost.FrequencyIsRight", "NumTurnsInRow should be 1, 2, or 4", inRow}, 3);
        return true;
    }
    // A frequency below 1 switches a rule off (and must not divide by 0).
    if (n < 1) return false;
    const int32_t turn = GameSim ? GameSim->CurrentTurn : 0;
    for (int32_t k = 0; k < inRow; ++k) {
        // A multiple: the integer quotient equals the real one.
        const int64_t t = int64_t(turn) + k;
        if (double(t / n) == double(t) / double(n)) return true;
    }
    return false;
}

int32_t THost::ScaleByTurnsInRow(int32_t count) {
    const int32_t inRow = UGlobVar::NumTurnsInRow > 0 ? UGlobVar::NumTurnsInRow : 1;
    const int32_t scaled = count / inRow;
    return scaled < 1 ? 1 : scaled;
}

bool THost::RecordFactionsHistory(int32_t dataUID, int32_t mercIndex, bool skipTribal) {
    if (!GameSim) return false;
    TFactions& factions = *GameSim->Factions();
    for (int32_t i = 0; i < factions.Count(); ++i) {
        TFaction* faction = factions.Get(i);
        if (skipTribal && faction->IsTribal()) continue;
        faction->History->SetOverTurnsData(dataUID, GameSim->CurrentTurn, faction->GetResource(mercIndex));
    }
    return false;
}

bool THost::UpdatesBeforeGameLogic() {
    // The phase frame, closed by a trace point and the message pump in place
    // of an "Ending" line.
    Log({"Starting UpdatesBeforeGameLogic"});
    return UProfiler::GuardedCall(
        "THost.UpdatesBeforeGameLogic",
        [this] {
            if (!GameSim) return;
            TFactions& factions = *GameSim->Factions();
            const int32_t mercCount = GameSim->Merchandises() ? GameSim->Merchandises()->Count() : 0;
            for (int32_t i = 0; i < factions.Count(); ++i) {
                TFaction* faction = factions.Get(i);
                faction->RebuildCICAbiMods();
                faction->StartTurnResources.Assign(faction->GetResources(), true);
                faction->AtWarFlag = faction->IsAtWar();
                faction->AtPeaceFlag = !faction->AtWarFlag;
                faction->LosingWarFlag = faction->IsLosingWar();
                faction->UnderThreatFlag = faction->AtPeaceFlag && faction->IsUnderThreat();
                if (faction->IsTribal()) continue;
                for (int32_t merc = 0; merc < mercCount; ++merc)
                    faction->History->SetOverTurnsData(merc, GameSim->CurrentTurn, faction->GetResource(merc));
            }
            TraceData("UpdatesBeforeGameLogic", 0);
            ProcessMessages();
        },
        2);
}
