// The air-warfare module: one per game, made and freed by the world root.
// The per-region lists of factions with aircraft and the air battles come
// with air warfare.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <vector>

class TGameSim;
class TSubUnit;

class TAirModule : public TObject {
public:
    explicit TAirModule(TGameSim* gameSim);
    ~TAirModule() override;
    TAirModule(const TAirModule&) = delete;
    TAirModule& operator=(const TAirModule&) = delete;

    // Rebuilds every region common's list of factions whose stacks there,
    // not fixed, hold aircraft. (Placeholder until air warfare: does nothing.)
    void CalcAirFactionsList();
    // Resolves one air combat over the region between the mission planes
    // and the interceptors (mode 0 air reconnaissance, 1 tactical air
    // support); both lists then hold the planes of each side neither shot
    // down nor aborted. (Placeholder until air warfare: nothing changes.)
    void MakeAirBattle(int32_t regionUID, int32_t turn, int32_t day, std::vector<TSubUnit*>& missionPlanes,
                       std::vector<TSubUnit*>& interceptPlanes, int32_t mode);
};
