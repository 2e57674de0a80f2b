// The post-turn sequence: the end-of-turn rows in their order, the turn
// advance and its history records, then the game files of the next turn.
#include "turn/UHost.h"

#include "core/UProfiler.h"

std::vector<THost::TPostTurnRow> THost::DefaultPostTurnRows() {
    return {};
}

bool THost::PostHostProcess() {
    Log({"", "Starting PostHostProcess"});
    PostStep = 10;
    return true;
}
