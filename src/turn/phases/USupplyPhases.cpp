// Supply, production and upkeep phases of the pre-turn sequence.
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::RenewSimpleSupply() { return true; }
bool THost::CheckSupplyProduction() { return true; }
bool THost::CheckSupplyDecay() { return true; }
bool THost::CheckAdvResupplyUnits() { return true; }
bool THost::CheckUnitsSupply() { return true; }
bool THost::CheckStructureScriptsAndSimpleProd() { return true; }
bool THost::CheckIntrinsicProduction() { return true; }
bool THost::CalcUpkeepCosts() { return true; }
bool THost::CheckColonialChanges() { return true; }
bool THost::MakeSupplyDistribution(int32_t) { return true; }
