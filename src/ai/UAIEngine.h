// The computer opponent of the whole game, one per turn host. So far it holds
// the planning state that the path costs of stacks read: while Busy is set
// they apply its passability tables and danger tests.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <vector>

class THost;
class TGameSim;

class TAIEngine : public TObject {
public:
    // The engine of the host; takes the world root from it. A missing host
    // or world root is logged as critical ("TAIEngine.Create, pHost is not a
    // Host", "TAIEngine.Create, pGameSim is not a GameSim") and creation goes
    // on.
    explicit TAIEngine(THost* host);

    // Set while the engine plans a faction's turn.
    bool Busy = false;
    // The region a path search of the AI is heading for; -1 none. The node
    // cost never blocks it.
    int32_t PathTargetRgn = -1;
    // While false, a naval stack (or one on a river move) may not pass a
    // region whose hostile naval power exceeds its own.
    bool IgnoreNavalDanger = false;
    // Per region UID: false where land stacks may not path this turn.
    std::vector<bool> LandPassable;
    // Per region UID: false where no stack may path this turn.
    std::vector<bool> AnyPassable;
    THost* Host;
    TGameSim* GameSim = nullptr;
    // 1 when FullDebug was on at creation, else 0: the severity of the AI's
    // own error lines.
    int32_t DebugSeverity;

    // The AI turn of the computer factions: each faction computed gets its
    // order file and raises the host's AI faction count. The planning of a
    // faction's turn is not built yet, so no faction is computed: no order
    // file is written and the count stays as it is; the hosting then takes
    // every computer faction's current state for its orders. False when a
    // faction failed.
    bool Execute();
};
