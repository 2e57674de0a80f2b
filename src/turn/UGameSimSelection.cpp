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

int32_t TGameSim::IndexInSlotFamily(const std::vector<int32_t>& family, int32_t uid) {
    for (size_t i = 0; i < family.size(); ++i)
        if (family[i] == uid) return int32_t(i);
    return -1;
}

const std::vector<int32_t>& TGameSim::SysSlotFamily(size_t index) const {
    static const std::vector<int32_t> none;
    return index < FSysUIDs.size() ? FSysUIDs[index] : none;
}
