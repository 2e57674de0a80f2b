// Phases of the forces: sieges, replacements, recovery, special orders, garrisons,
// training, promotions, allied units and attrition.
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::CheckSpecOrders() { return true; }
bool THost::CheckActivation() { return true; }
bool THost::CheckPermAutoGarrisons() { return true; }
bool THost::CheckTrainingAndUpgrades() { return true; }
bool THost::CheckLeaderPromotion() { return true; }
bool THost::GetUnitsFromAllies() { return true; }
bool THost::GrantGHQStackBonus() { return true; }
