// Merchandise definitions: every good and resource of the module's economy
// (money, capital, steel, coal, foods, luxuries, war supplies, diplomats ...).
// One "mer" file per merchandise in the merchandise folder and its
// sub-folders.
//
// Besides the definitions, the loader ties the fixed economic quantities of
// the rules (the assets: money, capital, victory points, morale ...) to the
// merchandises that carry them, through attribute tags such as
// "*MoneyAsset*", and publishes that tie as the table AssetMercIndex. Cost
// lists, stocks and productions keyed by merchandise index go through it.
#pragma once

#include "database/UDefDatabase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TMerchandise : public TUIDObject {
public:
    // Kind (inherited): the consumption group: 0 food, 1 goods, 2 luxuries;
    // 3 and above are not bought by the population.
    // Name (inherited): the name shown everywhere.
    std::string Text;
    std::string Label; // the name again: the label of detail windows and map overlays
    int32_t PercentUse = 0;  // share of the group's population demand, in percent
    int32_t Contentment = 0;
    std::string ImageSmall;
    std::string ImageMedium;
    int32_t Price = 0;       // base price
    std::string Attributes;  // tags such as "*MoneyAsset*", "*GenerateInflation*"
    bool CanTrade = false;
    bool Immaterial = false;
    int32_t IntrinsicProdCoeff = 0; // percent; produced intrinsically above 0
    int32_t DisplayTab = 0;         // tab of the economy windows
    int32_t MilitaryUsage = 0;      // percent of a stock the AI keeps for the military
    int32_t ConvertToMerc = -1;     // UID of the merchandise it converts into; -1 none
    int32_t MaxConversionPerc = 0;  // converts only above 0
    int32_t AIStockpileCoeff = 0;   // percent
    int32_t AIMaintainCoeff = 0;    // percent

    // The tag occurs in Attributes, case counting.
    bool HasAttribute(const std::string& tag) const;
    // The upper-cased Attributes hold "ASSET".
    bool IsAsset() const;
};

class TMerchandises : public TDefDatabaseOf<TMerchandise> {
public:
    // Sets every entry of AssetMercIndex to -1, then loads every "mer" file
    // of the folder and its sub-folders and fills the table from the tags.
    explicit TMerchandises(const std::string& folder);

    // The merchandise of an asset entry: Get of the entry, so an asset
    // without merchandise (-1) gives the out-of-range line and definition 0.
    // Callers that may meet a missing asset test AssetMercIndex for -1 first.
    TMerchandise* GetMoneyMerc() const;
    TMerchandise* GetCapitalMerc() const;
    TMerchandise* GetSteelMerc() const;
    TMerchandise* GetCoalMerc() const;
    TMerchandise* GetSupplyMerc() const;
    TMerchandise* GetAmmoMerc() const;
    TMerchandise* GetMoraleMerc() const;
    TMerchandise* GetRareMerc() const;
    TMerchandise* GetDiplomatMerc() const;
    TMerchandise* GetOfficerMerc() const;
    TMerchandise* GetMfgMerc() const;
    TMerchandise* GetOilMerc() const;

    // The merchandise of the lowest index that has the tag; nothing when none.
    TMerchandise* GetByAttribute(const std::string& tag) const;

protected:
    TUIDObject* ReadDefinition(const std::string& file, int32_t uid) override;
    // The asset look-up, when the UIDs run 0, 1, 2 ... without gap.
    void AfterLoad() override;
};

namespace UMerchandise {

// The entries of AssetMercIndex, one per asset tag.
constexpr int32_t AssetTagCount = 22;
enum : int32_t {
    mercMoney = 0,
    mercCapital = 1,
    mercSteel = 2,
    mercCoal = 3,
    mercSupply = 4,
    mercAmmo = 5,
    mercInflation = 6,
    mercVP = 7,
    mercRail = 8,
    mercTrspt = 9,
    mercMorale = 10,
    mercConscript = 11,
    mercWSU = 12,
    mercFE = 13,
    mercRare = 14,
    mercDiplomat = 15,
    mercOfficer = 16,
    mercEP = 17,
    mercMineral = 18,
    mercMfg = 19,
    mercOil = 20,
    mercDay = 21,
};

// The tag searched for each entry ("*MoneyAsset*" ...).
extern const char* const AssetTags[AssetTagCount];

// The merchandise index (= UID) that carries each asset, -1 when none. Set
// to -1 by TMerchandises' constructor and filled by its loading; a tag on
// several merchandises gives the highest index.
extern std::array<int32_t, AssetTagCount> AssetMercIndex;

// The frame values of the merchandise database.
const TDefDatabaseInfo& MerchandisesInfo();

} // namespace UMerchandise
