// The root of one game world. One instance exists for the whole run; the
// start-up creates it and every subsystem that needs the world reaches it
// through UGameSim::GameSim.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>

class TGameSim : public TObject {
public:
    // The game is a tutorial scenario.
    bool TutorialScenario = false;
    // The global supply production percentage ("GlobSupplyMod" of the game
    // file header; 100 when the header does not give it).
    int32_t GlobSupplyProdMod = 100;
};

namespace UGameSim {

// The one world root; empty until the start-up creates it.
extern TGameSim* GameSim;

} // namespace UGameSim
