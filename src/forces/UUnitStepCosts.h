// Step costs shared between units that pay the same for every step.
//
// A route search asks the step cost of each link it reaches, and most stacks
// of a faction are built alike: two units with the same pace-setting element,
// the same stack circumstances (orders, transport role, position, commander
// bonus, cohesion) and the same faction pay the same days for every step of
// the day. Their answers are kept once per such profile, for the faction,
// while the turn host resolves a day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class TStepCostShare {
public:
    // No stack move-block reason was written by the step's evaluation.
    static constexpr int32_t NoReason = INT32_MIN;

    struct TStep {
        int32_t Cost;
        int32_t Reason; // the stack's move-block reason the evaluation wrote, or NoReason
    };
    using TSteps = std::unordered_map<int32_t, TStep>; // by TUnit::MoveCostKeyValue

    // The steps kept for the profile on the given turn and day of the host;
    // every profile's steps are dropped when the turn or the day changes.
    TSteps& StepsOf(const std::vector<int32_t>& profile, int32_t turn, int32_t day);
    // Drops every kept step (the world changed in a way the costs read).
    void Clear();
    // The number of profiles with kept steps.
    size_t ProfileCount() const { return FProfiles.size(); }

private:
    int32_t FTurn = INT32_MIN;
    int32_t FDay = INT32_MIN;
    std::map<std::vector<int32_t>, TSteps> FProfiles;
};
