// The window manager: owns the controller of every game window. The world
// root creates the one manager at the end of its creation; the windows it
// decides on and rebuilds come with the interface.
#pragma once

#include "core/UGlobClasses.h"

class TGameSim;

class TZulComponentManager : public TObject {
public:
    explicit TZulComponentManager(TGameSim* gameSim);
    ~TZulComponentManager() override;
    TZulComponentManager(const TZulComponentManager&) = delete;
    TZulComponentManager& operator=(const TZulComponentManager&) = delete;
};

namespace UZulComponentManager {

// The one window manager; nothing while no world root exists.
extern TZulComponentManager* ZulComponentManager;

} // namespace UZulComponentManager
