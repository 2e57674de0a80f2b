// The air-warfare module: one per game, made and freed by the world root.
// It keeps each region's list of factions with aircraft there, fights air
// combats between a mission side and an intercept side in rounds of
// one-to-one duels, and flies the tactical air support of land battles.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <vector>

class TFaction;
class TRegion;
class TSubUnit;

class TAirModule : public TObject {
public:
    // The owner must be the world root (else a critical line); it is kept
    // all the same.
    explicit TAirModule(TObject* owner);
    ~TAirModule() override;
    TAirModule(const TAirModule&) = delete;
    TAirModule& operator=(const TAirModule&) = delete;

    TObject* Owner = nullptr;

    // Every region's AirFactions rebuilt: the factions of its stacks not
    // held in place that hold an air element.
    void CalcAirFactionsList();
    // One air combat in the region. Mode 0 reconnaissance, 1 tactical
    // support (others are passed to the messages). The two lists keep only
    // the planes neither shot down nor aborted.
    void MakeAirBattle(int32_t regionUID, int32_t turn, int32_t day, std::vector<TSubUnit*>& missionPlanes,
                       std::vector<TSubUnit*>& interceptPlanes, int32_t mode);
    // The faction's planes that can fly the mission kind to the target
    // region from at most steps away, sorted into the three fitness lists.
    void GatherMissionPlanes(std::vector<TSubUnit*>& best, std::vector<TSubUnit*>& good,
                             std::vector<TSubUnit*>& fair, int32_t missionKind, TFaction* faction,
                             const TRegion& targetRegion, int32_t steps, bool clearFirst);
    // The battle factions' planes fight over the region and bomb its enemy
    // elements. True when the bombing ran (there were targets).
    bool PerformTacSupport(int32_t regionUID, int32_t turn, std::vector<TFaction*>& battleFactions, int32_t day);

private:
    bool MaxCatLogged = false;
    // airMaxCat, at least the four fitness grades.
    int32_t BagCount();
};
