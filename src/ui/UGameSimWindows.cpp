// The world root makes the one window manager at the end of its creation.
#include "turn/UGameSim.h"
#include "ui/UZulComponentManager.h"

void TGameSim::CreateWindowManager() {
    FWindowManager = new TZulComponentManager(this);
    UZulComponentManager::ZulComponentManager = FWindowManager;
}

void TGameSim::FreeWindowManager() {
    if (UZulComponentManager::ZulComponentManager == FWindowManager)
        UZulComponentManager::ZulComponentManager = nullptr;
    delete FWindowManager;
    FWindowManager = nullptr;
}
