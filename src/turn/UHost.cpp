#include "turn/UHost.h"

#include "ai/UAIEngine.h"
#include "core/UProfiler.h"

THost::THost(TGameSim* gameSim) : GameSim(gameSim) {
    if (!gameSim) UProfiler::WriteLog({"GameSim.Create, Owner is not a GameSim"}, 3);
    AIEngine = std::make_unique<TAIEngine>(this);
}

THost::~THost() = default;
