// What the population phases of the pre-turn share: when a phase of the
// social rules runs, who owns a region for them and the faction modifiers
// they read.
#pragma once

#include <cstdint>

class TFaction;
class TGameSim;
class TRegionCmns;

namespace UPopulationRules {

// The faction modifiers of the whole faction.
constexpr int32_t WholeFaction = -1;

// The turn's period within its year is a multiple of the frequency (never
// for a frequency of 0).
bool PeriodTurn(const TGameSim& world, int32_t frequency);
// The social rules are on (rulSocialMode above 1), the game is no tutorial
// and PeriodTurn holds.
bool SocialTurn(const TGameSim& world, int32_t frequency);
// The owner of the region's exclusive structure, else the faction of the
// highest control; nothing when none.
TFaction* RegionOwner(const TRegionCmns& commons, int32_t regionUID);
// The region's current terrain is land.
bool IsLand(int32_t regionUID);
// The region is one of the faction's national regions.
bool IsNational(TFaction& faction, int32_t regionUID);
// The faction's modifier of the kind for the whole faction.
int32_t FM(const TFaction& faction, int32_t kind);

} // namespace UPopulationRules
