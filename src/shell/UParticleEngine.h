// The particle engine: small sprites that move over the map on their own
// (weather effects, ambient ships and trains, effects of the world root and
// of structures). Each owner holds its own engine: the world root, the
// weather model and every region structure list.
//
// So far an engine holds its particles and its kill list (particles to
// remove after an update) and knows its owner and its limit of visible
// particles; spawning, moving and drawing particles come with the renderer.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <vector>

class TGameSim;
class TParticleEngine;

// One particle of an engine.
class TParticle : public TUIDObject {
public:
    explicit TParticle(TParticleEngine* engine) : Engine(engine) {}

    TParticleEngine* Engine;
    bool OutOfView = false; // the particle lay outside the visible map at its last update
};

class TParticleEngine : public TObjectList<TParticle> {
public:
    // An owner that is neither nothing nor a world root is logged as
    // critical and kept all the same. visibleLimit -1: no limit.
    TParticleEngine(TObject* owner, int32_t visibleLimit);

    TObject* Owner;
    int32_t VisibleLimit;
    // Particles to remove at the end of the update; they stay owned by the
    // list until then.
    std::vector<TParticle*> KillList;

    // Every particle freed, the kill list emptied.
    void Clear() override;
};
