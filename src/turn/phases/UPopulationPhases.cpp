// Phases of the regions: map hazards (the population's own phases are in
// UPopulationDynamics.cpp and URegionDevelopment.cpp, regional decisions in
// URegionalDecisions.cpp, revolts in UAdvancedRevolts.cpp).
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::CheckMapAleas() { return true; }
