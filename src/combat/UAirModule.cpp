#include "combat/UAirModule.h"

TAirModule::TAirModule(TGameSim* /*gameSim*/) {}

TAirModule::~TAirModule() = default;
