// The game file: the bytes read as the host reads a scenario, host or turn
// file (a zip archive unpacked first), then loaded by the world root over
// the bundled module, which finalises the loaded world.
#include "FuzzSupport.h"

#include "../tools/ModuleWorld.h"

#include "core/ULineView.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    TGameSim& game = *UFuzzSupport::BundledWorld().Game;
    UFuzzSupport::BeforeInput();
    const std::string file = UFuzzSupport::WriteInput("Game/Input.hst", data, size);
    TTextLines lines;
    TTagLines tags;
    THost::LoadGameFile(file, lines, tags);
    game.UnSerialize(&lines, &tags);
    return 0;
}
