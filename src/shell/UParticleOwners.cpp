// The particle engines that rule objects own. The engines belong to the
// shell, so the rule objects hold them through a forward declaration and
// create, empty and free them here.
#include "shell/UParticleEngine.h"
#include "world/UStructures.h"
#include "world/UWeather.h"

void TStructures::CreateParticles() const {
    FParticles = new TParticleEngine(nullptr, -1);
}

void TStructures::FreeParticles() {
    delete FParticles;
    FParticles = nullptr;
}

void TWeather::CreateParticles(TObject* owner) {
    Particles = new TParticleEngine(owner, ParticleSetting);
}

void TWeather::ClearParticles() {
    if (Particles) Particles->Clear();
}

void TWeather::FreeParticles() {
    delete Particles;
    Particles = nullptr;
}
