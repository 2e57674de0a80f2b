#include "affairs/UColonialModule.h"

TColonialModule::TColonialModule(TGameSim* /*gameSim*/) {}

TColonialModule::~TColonialModule() = default;
