// What the world root owns of the shell: its two particle engines, the
// ambient sea and rail traffic and the global tooltip pool.
#include "shell/UParticleEngine.h"
#include "shell/USeaLanes.h"
#include "shell/UTooltips.h"
#include "turn/UGameSim.h"

namespace {

// At most this many ships and trains in view.
constexpr int32_t LaneVehiclesInView = 10;

} // namespace

void TGameSim::CreateParticleEngines() {
    for (TParticleEngine*& engine : FParticleEngines) engine = new TParticleEngine(this, -1);
}

void TGameSim::FreeParticleEngines() {
    for (TParticleEngine*& engine : FParticleEngines) {
        delete engine;
        engine = nullptr;
    }
}

void TGameSim::CreateZulLanes() { FZulLanes = new TZulLanes(this, LaneVehiclesInView); }

void TGameSim::FreeZulLanes() {
    delete FZulLanes;
    FZulLanes = nullptr;
}

void TGameSim::CreateTooltips() {
    FTooltips = new TTooltips();
    UTooltips::Tooltips = FTooltips;
}

void TGameSim::FreeTooltips() {
    if (UTooltips::Tooltips == FTooltips) UTooltips::Tooltips = nullptr;
    delete FTooltips;
    FTooltips = nullptr;
}
