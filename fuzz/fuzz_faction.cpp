// A faction block ("{Faction}" with its stacks, region records, messages
// and the rest) read on its own into a faction of the bundled world.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/ULineView.h"
#include "factions/UFaction.h"
#include "turn/UGameSim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    UFuzzSupport::BeforeInput();
    const std::vector<std::string> lines = UFuzzSupport::SplitLines(data, size);
    std::unique_ptr<TFaction> faction = TFaction::CreateForLoad(game.Factions(), -1);
    faction->UnSerialize(TLineView(&lines));
    return 0;
}
