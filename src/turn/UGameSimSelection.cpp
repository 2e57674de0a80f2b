// The player's selection on the map held by the world root.
#include "turn/UGameSim.h"

void TGameSim::UnSelectGameElt() {
    SelGroup = nullptr;
    SelUnits.clear();
    SelUnit = nullptr;
    PendingTarget = -1;
    PendingOrderKind = 0;
    SelSubUnit = nullptr;
    SubUnitCycle = -1;
    DragUID = -1;
}
