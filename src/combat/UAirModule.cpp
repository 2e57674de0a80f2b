#include "combat/UAirModule.h"

TAirModule::TAirModule(TGameSim* /*gameSim*/) {}

TAirModule::~TAirModule() = default;

void TAirModule::CalcAirFactionsList() {}

void TAirModule::MakeAirBattle(int32_t /*regionUID*/, int32_t /*turn*/, int32_t /*day*/,
                               std::vector<TSubUnit*>& /*missionPlanes*/,
                               std::vector<TSubUnit*>& /*interceptPlanes*/, int32_t /*mode*/) {}
