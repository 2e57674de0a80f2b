// Element models: the template of one kind of element (sub-unit) - a
// regiment of line infantry, a battery, a frigate, a leader, an air group.
// Every element points to one model by its UID and every unit type is a
// composition of models. A model holds the element's combat, movement,
// detection, supply, cost, leader, air and presentation values; the model
// database (UModels) reads one model per "mdl" file.
//
// Family codes select the derived values (kind, sub-kind and the column of
// the terrain combat modifiers):
//   0, 11, 12           leader, GHQ, division HQ              sub-type 5
//   22, 23, 32          elite, line and light infantry        sub-type 0
//   33, 34              skirmishers, raiders                  sub-type 1
//   42                  militia                               sub-type 2
//   52..57              cavalry and vehicles                  sub-type 3
//   62..66              artillery, armoured train             sub-type 4
//   72..76              supply, goods, service, engineers     sub-type 5
//   92..100             ships (kind 2, sub-kind 2)            sub-type 6
//   112..121            air (sub-kind 1)                      sub-type 5
//   any other (31 irregulars, 71 support, 199 none ...)       sub-type 5
#pragma once

#include "core/UGlobClasses.h"
#include "core/UGlobTypes.h"
#include "database/UAbiDef.h"

#include <cstdint>
#include <string>

class TModel : public TUIDObject {
public:
    // The fixed maximum of hits; more is corrected to it.
    static constexpr int32_t MaxHits = 99;

    // An empty model: UID -1, empty lists, the derived values 0, Family -1
    // and the key defaults in every other field.
    TModel();

    // Name and ShortName (inherited): "InvalidString" until read.
    int32_t ModelKind = 0;    // derived: 0 land and air, 2 naval
    std::string Text;
    int32_t ModelSubKind = 0; // derived: 0 land, 1 air, 2 naval
    std::string ImageID = "InvalidBitmap.bmp";
    std::string Portrait;
    uint32_t Color = 0xFFFFFFFFu; // red in bits 0-7 ... alpha in bits 24-31
    std::string NationTag;        // a faction tag; "CMN" stands for the element's own faction
    std::string Sound_FactionTag;
    std::string Attributes;

    int32_t OffFire = 1, DefFire = 1, Initiative = 1, Range = 1, ROF = 1, Protection = 1, TQ = 1;
    int32_t Assault = 1, Police = 1, Patrol = 1, Evasion = 1;
    int32_t Hits = 1, MenPerHit = 50, GunsPerHit = 0, HorsesPerHit = 0, PlanesPerHit = 0;
    int32_t ArmouredPerHit = 0, VehiclesPerHit = 0, HitsPerShip = 0;
    int32_t Cohesion = 100, CohMove = 100, AtrMove = 100;
    int32_t DmgDone = 1, AsltDmgDone = 1, CohDone = 1, AsltCohDone = 1;
    int32_t TargetType = -1, Blockade = 0, HomeArea = -1, CbtSignature = 100;
    int32_t BaseCohLoss = 100, BaseAttrition = 20;

    bool HasWindGauge = true; // not "NoWindGauge"
    std::string Generation;

    int32_t MoveType = 2;   // movement type 0..13
    int32_t MoveRatio = 100; // percentage of speed
    int32_t DetectLand = 2, DetectSea = 2, HideValue = 1;

    bool IsSupport = true;
    // An element of this model still stands at 0 hits (set only by the
    // reader of the model text cache; off otherwise).
    bool SurvivesZeroHits = false;
    int32_t Weight = 1;
    int32_t ProgRate = -1;

    int32_t TechUpg = -1;  // model UID this one upgrades to by technology; -1 none
    int32_t TrainUpg = -1; // model UID this one upgrades to by training; -1 none
    int32_t TechLevel = -1;
    std::string TechUpgCost = "100";
    int32_t ModelSubType = 0; // derived: the terrain modifiers' column 0..6
    int32_t Family = -1;
    int32_t natoSize = 4;

    int32_t VPValue = 0, POLValue = 0, CapturePerc = 0, LeaderRank = 0, Seniority = 0;
    int32_t CombatDeathChance = 20, DeathChance = 0, DeathChanceInc = 1, DeathBySicknessThresold = 10000;

    std::string DateIn = "0001\\01\\01"; // "YYYY/MM/DD" or "NULL"
    std::string DateOut;

    bool LandLeader = false, NavalLeader = false;
    int32_t Strategic = 0, Offensive = 0, Defensive = 0;
    std::string Title;
    int32_t GenPromotable = 0;
    bool CanBeGHQStack = false, CanBeHQStack = false;
    std::string ProvLeaderTag;

    int32_t SoundRangedRare = 0, SoundRangedCmn = 0, SoundCloseRare = 0, SoundCloseCmn = 0;
    int32_t SoundDamaged = 0, SoundDestroyed = 0;
    int32_t FirstShockCoeff = 100, UpkeepCoeff = 100;

    int32_t SupplyUsage = 0, PowerUsage = 0, AmmoUsage = 0, SupplyStore = 0, PowerStore = 0, AmmoStore = 0;
    bool ShareSupply = true;
    int32_t SupHitPen = 0, SupMovePen = 0, SupCbtPen = 0;

    int32_t AirCombat = 0, AirRecon = 0, AirSpotting = 0, AirBombing = 0, AirTacRange = 0, AirStratRange = 0;
    int32_t AirMissionNb = 0, AIRole_Raider = 0, AIRole_Skirmisher = 0, AIAffinity = -1;

    TAssetRec Cost;              // price of one element; the days field is the build time
    TDoubleList CostList;        // Cost by merchandise index, made by CheckValues
    TObjectList<TAbiModel> Abilities;
    TMixedDoubleList CustomNames; // names elements may take, under an integer key (-1 none)

    // Reads the model's keys from its file; an absent key takes the
    // template's value when there is a template, else its default. Then the
    // checks made while reading, leaders made support models, the abilities
    // (the template's when the file gives none) and the custom names
    // (likewise). With textsAsWritten the parser holds the file as it
    // stands, its aliases not replaced (UFileParser::ParserAliasesOnLoad
    // off): Name, ShortName, Title, Text, DateIn, DateOut and ProvLeaderTag
    // are read so, and the aliases of the cached lines are then replaced for
    // every other key.
    void ReadFromFile(const std::string& file, const TModel* templ, bool textsAsWritten = false);

    // Derives and corrects the values after the keys are read (families,
    // ship hits, cost list, leader values, movement type, cohesion, hits,
    // upgrade UIDs, weight, wind gauge), logging each correction.
    void CheckValues();

    void SetShortName(const std::string& name);
    bool IsLeader() const { return LeaderRank > 0; }
    // A leader with exactly 1 hit: a commander without troops of his own.
    bool IsLoneLeader() const { return IsLeader() && Hits == 1; }
    // Strategic + Offensive + Defensive for a leader, else 0.
    int32_t GetCommandValue() const;
    // The text occurs in Attributes, case ignored.
    bool HasAttribute(const std::string& text) const;
    // The model's fighting worth; 0 for supply models (family 72), lone
    // leaders and models without hits.
    double CalcCombatValue() const;
    // Days to cross a region of the terrain in the weather: the terrain's
    // day cost scaled by MoveRatio, at least 1; 3000 (impassable) when
    // MoveRatio is 0 or less, the terrain is impassable or unknown.
    int32_t GetMoveDays(int32_t terrain, int32_t weather) const;

private:
    void ReadKeys(const std::string& file, const TModel* templ, bool textsAsWritten);
    void ReadAbilities(const std::string& file, const TModel* templ);
    void ReadCustomNames(const std::string& file, const TModel* templ);
};
