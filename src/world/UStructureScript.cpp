// The script event a structure definition names, run once per turn.
#include "world/UStructures.h"

void TStructure::TriggerScript(const std::string& /*fileName*/, const std::string& /*eventName*/,
                               TRegion* /*region*/, TFaction* /*faction*/, TGameSim* /*world*/) {}
