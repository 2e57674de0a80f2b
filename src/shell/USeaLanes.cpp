/*
 * Constructs an object that holds no state, whatever the arguments.
 */
#include "shell/USeaLanes.h"

TZulLanes::TZulLanes(TGameSim* /*owner*/, int32_t /*visibleLimit*/) {}

TZulLanes::~TZulLanes() = default;
