// The turn host: the object that resolves the turns of the loaded game. The
// world root creates exactly one and frees it with itself; the host owns the
// AI engine.
//
// What the rules read of it so far: whether a turn is being resolved and
// which day of the turn it is.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <memory>

class TGameSim;
class TAIEngine;

class THost : public TObject {
public:
    // The host of the world root; creates its AI engine. A missing world
    // root is logged as critical ("GameSim.Create, Owner is not a GameSim")
    // and creation goes on.
    explicit THost(TGameSim* gameSim);
    ~THost() override;
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;

    // Set while a turn is being resolved: the move-cost cache fills only
    // then.
    bool Processing = false;
    // The day of the turn: -1 while the pre-turn sequence runs, 0 before the
    // first day, then 1 to the days per turn.
    int32_t Day = 0;
    TGameSim* GameSim;
    std::unique_ptr<TAIEngine> AIEngine;

    // Files being written (read by the faction save block): the host file,
    // in which every faction writes itself in full, and the turn file of the
    // faction of this UID (-1 none).
    bool WritingHostFile = false;
    int32_t TurnFileFactionUID = -1;
    // Set while the program hosts the game (resolves turns and writes the
    // players' turn files).
    bool Hosting = false;
};
