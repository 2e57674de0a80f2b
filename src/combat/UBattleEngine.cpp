#include "combat/UBattleEngine.h"

#include "core/UProfiler.h"
#include "settings/USettings.h"
#include "turn/UHost.h"

TBattleEngine::TBattleEngine(TObject* owner) : Host(dynamic_cast<THost*>(owner)) {
    if (!Host) UProfiler::WriteLog({"TBattleEngine.Create, Owner is not the Host"}, 3);
    if (Host) GameSim = Host->GameSim;
    DebugMode = USettings::FullDebug;
}
