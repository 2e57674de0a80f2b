// The faction's one-turn modifiers, which scripts set for the turn under
// way and the end of the turn clears.
#include "factions/UFaction.h"

void TFaction::ResetOneTurnModCache() {
    ForcedMarchAmount = -9999;
    ForcedMarchTags.clear();
    ForcedMarchArea = -2;
    OneTurnModifiers.clear();
}
