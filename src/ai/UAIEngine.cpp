#include "ai/UAIEngine.h"

#include "core/UProfiler.h"
#include "settings/USettings.h"
#include "turn/UHost.h"

TAIEngine::TAIEngine(THost* host) : Host(host), DebugSeverity(USettings::FullDebug ? 1 : 0) {
    if (!host) {
        UProfiler::WriteLog({"TAIEngine.Create, pHost is not a Host"}, 3);
    } else {
        GameSim = host->GameSim;
    }
    if (!GameSim) UProfiler::WriteLog({"TAIEngine.Create, pGameSim is not a GameSim"}, 3);
}

bool TAIEngine::Execute() { return true; }
