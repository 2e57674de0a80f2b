#include "shell/UParticleEngine.h"

#include "core/UProfiler.h"
#include "turn/UGameSim.h"

TParticleEngine::TParticleEngine(TObject* owner, int32_t visibleLimit) : Owner(owner), VisibleLimit(visibleLimit) {
    if (owner && !dynamic_cast<TGameSim*>(owner))
        UProfiler::WriteLog({"TParticleEngine.Create", "Owner is not a GameSim"}, 3);
}

void TParticleEngine::Clear() {
    KillList.clear();
    TObjectList<TParticle>::Clear();
}
