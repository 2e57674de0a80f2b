#include "ui/UZulComponentManager.h"

namespace UZulComponentManager {

TZulComponentManager* ZulComponentManager = nullptr;

} // namespace UZulComponentManager

TZulComponentManager::TZulComponentManager(TGameSim* /*gameSim*/) {}

TZulComponentManager::~TZulComponentManager() = default;
