// Order intake: the orders of the order factions merged into the world.
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::CheckStructures() { return true; }
bool THost::CheckRegions() { return true; }
bool THost::CheckGroups() { return true; }
bool THost::CheckUnits() { return true; }
