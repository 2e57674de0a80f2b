// A faction's advanced revolt record: the strength of its revolts, how its
// revolt points regenerate, the unit types it raises and the regions where
// scripted revolts may break out.
//
// One-line form: "#Revolt#PH0|", the strength, regeneration amount, hit
// pool, regeneration ceiling, points regenerated, city and country unit
// types, each followed by "|", then "PH1|PH2|PH3|#Revolt#", the force pool,
// "#Revolt#", the locations and a closing "#Revolt#" (the two lists in their
// one-line form). Underway and the two percentages are not saved.
#pragma once

#include "core/UGlobClasses.h"

#include <cstdint>
#include <string>

class TFaction;

class TAdvRevolts : public TObject {
public:
    explicit TAdvRevolts(TFaction* faction);

    TFaction* Faction; // not saved
    bool Underway = false;
    int32_t RevoltStrength = 0;
    int32_t RegenAmount = 0;
    int32_t HitPool = 0;
    int32_t MaxRegen = 0;
    int32_t LosePerc = 10;
    int32_t WinPerc = 50;
    int32_t Regenerated = 0;
    TDoubleList RevoltForcePool; // unit definition UID to quantity
    TDoubleList Locations;       // region UID to scripted revolt coefficient
    int32_t CityUp = -1;         // unit definition raised in a centre with a city, -1 none
    int32_t CountryUp = -1;      // the same without a city

    // Every field back to its start value, both lists emptied.
    void Reset();
    // No force-pool entry, or no regeneration amount: no revolt can be
    // raised from the record.
    bool IsUndefined() const { return RevoltForcePool.GetCount() == 0 || RegenAmount == 0; }
    std::string Serialize() const;
    // Reset, then the record of a text holding "#Revolt#" (other than
    // "NULL" or "0").
    void UnSerialize(const std::string& text);
};
