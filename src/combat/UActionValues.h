// The working values of one battle action, shared by the steps of the
// damage resolution: the two sides, the terrain effect values of the pair,
// the battle-bonus descriptors, the fire, assault and protection values and
// the chances to hit. Local to the combat folder.
#pragma once

#include "core/UGameRecords.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

class TBattleEngine;
class TFaction;
class TGroup;
class TStructure;
class TSubUnit;
class TTerrainDef;
class TUnit;

namespace UActionValues {

// The two-decimal text of a value, as the battle log writes its values.
inline std::string TwoDecimals(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Rounding to two decimals: trunc(x x 100 + 0.5) / 100.
inline double R2(double x) {
    return std::trunc(x * 100 + 0.5) / 100;
}

// The name of the region; empty when unknown.
std::string RegionName(int32_t regionUID);

} // namespace UActionValues

struct TActionValues {
    TBattleEngine& Engine;
    TSubUnit* Striker = nullptr;
    TSubUnit* Receiver = nullptr;
    TUnit* StrikerUnit = nullptr;
    TUnit* ReceiverUnit = nullptr;
    TGroup* StrikerStack = nullptr;
    TGroup* ReceiverStack = nullptr;
    TFaction* StrikerFaction = nullptr;
    TFaction* ReceiverFaction = nullptr;
    TStructure* Structure = nullptr;
    const TTerrainDef* Battleground = nullptr;
    int32_t GarrisonSize = 0, Weather = 0, Round = 0, RangeStep = 0;
    bool Debug = false;

    bool StrikerAttacks = false, ReceiverAttacks = false;
    bool StrikerOwnsStructure = false, ReceiverHoldsStructure = false;
    int32_t TecAtkFire = 100, TecDefFire = 100, TecAtkProt = 0, TecDefProt = 0;
    int32_t StrikerAtkTQ = 0, StrikerDefTQ = 0, ReceiverAtkTQ = 0, ReceiverDefTQ = 0;
    int32_t TrenchProt = 0, TrenchAssault = 0, WindGaugePerc = 100;
    TBattleBonusAbiDesc StrikerBonus, ReceiverBonus;

    double StrikerFire = 0, StrikerTQ = 0, StrikerAssault = 0;
    double ReceiverProt = 0, ReceiverTQ = 0, ReceiverAssault = 0;
    double StrikerChance = 0, ReceiverChance = 0;

    explicit TActionValues(TBattleEngine& engine) : Engine(engine) {}

    // The striker and the receiver with their units, stacks and factions.
    void SetPair(TSubUnit* striker, TSubUnit* receiver);

    bool Assault() const { return RangeStep <= 0; }
    // A battle-log counter for the unit in both factions' battle logs.
    void Counter(TUnit* unit, int32_t index, double value) const;
    // A per-unit total (kinds 4 to 7) in both factions' battle logs.
    void Total(TUnit* unit, int32_t kind, int32_t value) const;
    // A flavour record of the round, unless one of the key is held.
    void Flavour(int32_t key, TFaction* faction, const std::string& name) const;
    // With FullDebug: the text and the value as "0.00".
    void Trace(const char* text, double value) const;

    // ---- Fire and assault values (UFireValues.cpp) ----
    void StrikerFiring();
    void StrikerAssaulting();
    void ReceiverUnderFire();
    void ReceiverUnderAssault();
    void ReceiverState();
    // The overcrowding percentage of the structure for the stack inside
    // (or against it), firing or in an assault.
    double Overcrowding(bool inside) const;

    // ---- To-hit and damage (UToHit.cpp) ----
    void FireChance();
    void AssaultChances();
    void Strike();
    void CounterAssault();

    // ---- Rout and destruction (URoutDestruction.cpp) ----
    // The experience values of the two elements, set after both strikes.
    int32_t StrikerXV = 0, ReceiverXV = 0;
    // Right after a hit on a routing element of a withdrawing stack whose
    // unit is half routed: a 100-sided roll above its hits x 5 wipes it out.
    void DestroyRouting(TSubUnit* hitter, TSubUnit* hit) const;
    // The rout test of the element just hit (the receiver after a strike,
    // the striker after a counter-assault).
    void RoutTest(TSubUnit* hit, TSubUnit* hitter) const;
    void ExperienceValues();
    // What follows the destruction of the striker (or the receiver).
    void Destroyed(bool striker);
};
