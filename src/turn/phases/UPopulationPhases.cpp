// Phases of the population and the regions: dynamics, contentment, education,
// development, discoveries, regional decisions, revolts and map hazards.
// A phase whose rules are not built yet does not apply: it answers true at
// once and writes no frame line.
#include "turn/UHost.h"

bool THost::CheckPopulationDynamic() { return true; }
bool THost::CheckPopMilitantism() { return true; }
bool THost::CheckPopContentment() { return true; }
bool THost::CheckPopContentmentEffects() { return true; }
bool THost::CheckPopEducation() { return true; }
bool THost::CheckPopEthnicsAndReligions() { return true; }
bool THost::CheckDevelopmentLevel() { return true; }
bool THost::CheckResourcesDiscovery() { return true; }
bool THost::CheckRegionalDecisions() { return true; }
bool THost::CheckAdvancedRevolts() { return true; }
bool THost::CheckTribalReinforcements() { return true; }
bool THost::CheckMapAleas() { return true; }
