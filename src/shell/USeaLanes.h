// The ambient traffic of the map: merchant ships along the sea lanes and
// trains along the rail lines. It only decorates the map; the world root
// makes one and frees it with itself. The vehicles come with the map view.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>

class TGameSim;

class TZulLanes : public TObject {
public:
    // The traffic of the world root, with at most visibleLimit vehicles in view.
    TZulLanes(TGameSim* owner, int32_t visibleLimit);
    ~TZulLanes() override;
    TZulLanes(const TZulLanes&) = delete;
    TZulLanes& operator=(const TZulLanes&) = delete;
};
