#include "affairs/UResearchDef.h"

TResearchDefs::TResearchDefs(TGameSim* /*gameSim*/) {}

TResearchDefs::~TResearchDefs() = default;
