#include "factions/UEconomy.h"

#include "database/UMerchandise.h"

namespace UEconomy {

namespace {

using namespace UMerchandise;

// By asset field: the table entry of its merchandise, -1 for none.
constexpr int32_t FieldEntries[AssetCount] = {
    mercMoney,     // astMoney
    mercCapital,   // astCapital
    mercSteel,     // astSteel
    mercCoal,      // astCoal
    mercMfg,       // astGoods
    mercMineral,   // astMinerals
    mercRare,      // astRare
    mercOil,       // astOil
    mercInflation, // astPriceVar
    mercDiplomat,  // astDiplomats
    mercMorale,    // astMorale
    mercVP,        // astVP
    mercConscript, // astConscripts
    mercOfficer,   // astOfficers
    mercWSU,       // astWSU
    -1,            // astSupply
    -1,            // astAmmo
    -1,            // astPower
    mercRail,      // astRailPool
    mercTrspt,     // astRiverPool
    mercDay,       // astDays
    mercEP,        // astEngagementPts
    mercFE,        // astForeignEntry
    -1,            // astSpare1
    -1,            // astSpare2
    -1,            // astSpare3
    -1,            // astSpare4
};

// The merchandise index of a field, -1 when it has none.
int32_t FieldMerc(int32_t field) {
    const int32_t entry = FieldEntries[field];
    return entry < 0 ? -1 : AssetMercIndex[size_t(entry)];
}

} // namespace

void AssetsToList(const TAssetRec& assets, TDoubleList& list, bool clear) {
    if (clear) list.Clear();
    for (int32_t field = 0; field < AssetCount; ++field) {
        const int32_t merc = FieldMerc(field);
        if (merc < 0 || assets[field] == 0) continue;
        list.UpdateValue(merc, assets[field], true, true);
    }
}

void ListToAssets(const TDoubleList& list, TAssetRec& assets) {
    assets = TAssetRec{};
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t key = list.Keys.GetValue(i);
        if (key < 0) continue;
        for (int32_t field = 0; field < AssetCount; ++field)
            if (FieldMerc(field) == key) assets[field] = list.Values.GetValue(i);
    }
}

} // namespace UEconomy
