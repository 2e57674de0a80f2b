// Map-hazard definitions: the kinds of hazard (epidemic, storm season,
// hostile natives ...) that a script places on a map area. Each turn the turn
// host decides whether a placed hazard is active; an active hazard may strike
// the stacks in the regions of its area, costing their elements cohesion,
// hits and supply, and the map shows it with an icon, a tooltip and sounds.
// Placed hazards refer to their definition by UID. One "ale" file per
// definition; the world root creates the database.
#pragma once

#include "database/UDefDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class TMapAleaDef : public TUIDObject {
public:
    // The start values: UID -1, Kind -1, the name "Unknown MapAleaDef", the
    // icon "nothingbitmap", "NULL" texts; loading replaces every one of them.
    TMapAleaDef();

    // Kind (inherited): the hazard kind. Name (inherited): copied by the
    // placed hazards.
    std::string Text;
    uint32_t Color = 0; // red, green, blue, alpha from the low byte up
    std::string ImageSmall, ImageMedium;
    std::string Attributes; // "NULL" reads as empty
    int32_t TurnProba = 0;   // percent chance that a placed hazard is active in a turn
    std::string TurnIndexes; // "|"-list of periods of the year (0 first) in which it may be active; empty: all
    int32_t MinSUTrigger = 0;     // above 0: strikes a region only from this count of units there
    int32_t RegionProba = 0;      // percent chance to strike a stack of its regions
    int32_t RgnProbaChgPerSU = 0; // added chance, in hundredths of a percent per unit in the region
    int32_t MinWeather = -1;      // not -1: no strike below this weather
    int32_t MaxWeather = 99;      // not -1: no strike above this weather
    std::string Region_Icon = "nothingbitmap"; // empty or "nothingbitmap": none
    std::string Region_Tooltip = "NULL";       // text key; "NULL" (case and blanks aside): none
    int32_t Sound_Over = -1;                   // sound while the pointer rests on a region; -1 none
    int32_t SoundProba_Over = 0;               // its chance, in ten-thousandths
    int32_t SoundRare_Over = -1;               // the rarer alternative; -1 none
    bool Effect_OnlyIfAttrib = false; // strikes only elements with the ability "*MapAlea<UID>*"
    int32_t Effect_CohLossPerc = 0;
    int32_t Effect_HitLossPerc = 0;
    int32_t Effect_SupLossPerc = 0;
    bool Effect_CanKill = false; // false: hits lost never leave an element below 1 hit
    int32_t Effect_MaxOccurs = 9999; // elements struck in one pass at most
    int32_t Effect_LockDuration = 0;
    std::string Effect_AreaDesc = "NULL"; // message when the hazard becomes active (none up to 4 characters)
    std::string Effect_UnitDesc = "NULL"; // message to the owner of a struck stack
};

class TMapAleaDefs : public TDefDatabaseOf<TMapAleaDef> {
public:
    // Loads every "ale" file of the folder and its sub-folders.
    explicit TMapAleaDefs(const std::string& folder);

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
};

namespace UMapAleaDef {

// The frame values of the map-hazard database.
const TDefDatabaseInfo& MapAleaDefsInfo();

} // namespace UMapAleaDef
