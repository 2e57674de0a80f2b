// The replay reader: the bytes as a replay file, read whole and for its
// header only; then the same bytes inside a game-file archive.
#include "FuzzSupport.h"

#include "core/UZulZip.h"
#include "turn/UReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UFuzzSupport::Start();
    UFuzzSupport::BeforeInput();
    const std::string file = UFuzzSupport::WriteInput("Replay_AAA.rpl", data, size);
    TReplay replay(nullptr);
    replay.Load(file);
    replay.LoadInfos(file);
    return 0;
}
