// What the population phases of the pre-turn share: when a phase of the
// social rules runs, who owns a region for them and the faction modifiers
// they read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class THost;
class TFaction;
class TGameSim;
class TRegionCmn;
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
// The merchandise's name; empty for an index of no merchandise.
std::string MerchandiseName(const TGameSim& world, int32_t merc);
// The phase frame of the host under the log name around the check of every
// region common by UID; the step text the checks set goes into the error
// entry of a fault ("Init" before the first).
bool RegionPhase(THost& host, const std::string& logName,
                 const std::function<void(TRegionCmn&, std::string&)>& check);
// The step text of a region's check: the text, its UID, a blank, its name.
std::string StepText(const std::string& text, const TRegionCmn& common);

} // namespace UPopulationRules
