// Phases of the regions: regional decisions, revolts and map hazards (the
// population's own phases are in UPopulationDynamics.cpp and
// URegionDevelopment.cpp).
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::CheckRegionalDecisions() { return true; }
bool THost::CheckAdvancedRevolts() { return true; }
bool THost::CheckTribalReinforcements() { return true; }
bool THost::CheckMapAleas() { return true; }
