/*
 * Converts costs and stocks between the fixed asset record and lists keyed by merchandise, and
 * tests and books payments in list form. The bridge is a two-step lookup from record field to
 * table entry to merchandise index, where -1 at either step means the field has no merchandise.
 * Paying rests on the cover test and both rest on the conversion, so a change to the field table
 * reaches costs as well. The rest finds lowest prices and writes lists and records as text.
 */
#include "factions/UEconomy.h"

#include "database/UMerchandise.h"
#include "factions/UEcoResources.h"
#include "turn/UGameSim.h"

#include <climits>
#include <cmath>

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
        // A field without merchandise has to be skipped here, or its amount would be booked under
        // key -1.
        if (merc < 0 || assets[field] == 0) continue;
        list.UpdateValue(merc, assets[field], true, true);
    }
}

void ListToAssets(const TDoubleList& list, TAssetRec& assets) {
    assets = TAssetRec{};
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t key = list.Keys.GetValue(i);
        // FieldMerc answers -1 for fields such as supply, so a pair with key -1 would otherwise
        // spill its value into all of them.
        if (key < 0) continue;
        for (int32_t field = 0; field < AssetCount; ++field)
            if (FieldMerc(field) == key) assets[field] = list.Values.GetValue(i);
    }
}

namespace {

// Costs that no stock has to cover: they may run negative.
bool KeepsAnyTotal(int32_t merc) {
    return merc == AssetMercIndex[mercInflation] || merc == AssetMercIndex[mercVP] ||
           merc == AssetMercIndex[mercFE];
}

} // namespace

bool CanCoverAssets(const TDoubleList& list, const TAssetRec& assets, int32_t percent) {
    TDoubleList costs;
    AssetsToList(assets, costs, true);
    for (int32_t i = 0; i < costs.GetCount(); ++i) {
        const int32_t merc = costs.Keys.GetValue(i);
        if (KeepsAnyTotal(merc) || merc == AssetMercIndex[mercDay]) continue;
        // With 25 in stock and percent 50 the share is 12.5, rounded to 12, so a cost of 12 passes
        // and 13 fails.
        const int32_t available = int32_t(std::nearbyint(double(list.GetValue(merc)) * percent / 100.0));
        if (costs.Values.GetValue(i) > available) return false;
    }
    return true;
}

void PayAssetsFromList(TDoubleList& list, const TAssetRec& assets) {
    // Payment is all or nothing: with one cost uncovered the list stays as it was.
    if (!CanCoverAssets(list, assets, 100)) return;
    TDoubleList costs;
    AssetsToList(assets, costs, true);
    for (int32_t i = 0; i < costs.GetCount(); ++i) {
        const int32_t merc = costs.Keys.GetValue(i);
        if (merc == AssetMercIndex[mercDay]) continue;
        // A stock of 30 paying 30 drops to 0 and its pair is removed, while victory points of 5
        // paying 8 stay in the list as -3.
        list.UpdateValue(merc, -costs.Values.GetValue(i), true, !KeepsAnyTotal(merc));
    }
}

int32_t GetMinPrice(int32_t merc, const TEcoResources& entries) {
    // The start value doubles as the answer for no match, so callers must test for it before
    // calculating with the result.
    int32_t best = INT32_MAX;
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const TEcoResourceInfos* entry = entries.Get(i);
        if (entry->Merc == merc) best = std::min(best, entry->GetEffectivePrice());
    }
    return best;
}

std::string ListToText(const TDoubleList& list, bool at, bool section) {
    const TMerchandises* mercs = UGameSim::GameSim ? UGameSim::GameSim->Merchandises() : nullptr;
    std::string text;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t merc = list.Keys.GetValue(i);
        const int32_t amount = list.Values.GetValue(i);
        // Skipped pairs leave no stray separator, because the comma depends on text already
        // written. Without a running game every pair is skipped and the text is empty.
        if (amount == 0 || !mercs || merc < 0 || merc >= mercs->Count()) continue;
        if (!text.empty()) text += ", ";
        if (at) text += "@";
        text += std::to_string(amount) + " " + mercs->Get(merc)->Name;
        // This is the single byte of the section sign in Latin-1, not its two-byte UTF-8 form.
        if (section) text += "\xA7";
    }
    return text;
}

std::string Rec11ToText(const TRec11& record) {
    auto flag = [](bool value) { return value ? "1" : "0"; };
    const auto& n = record.Ints;
    std::string text = std::to_string(n[0]) + "|" + std::to_string(n[1]) + "|" + std::to_string(n[2]) + "|" +
                       flag(record.Flags[0]);
    for (size_t i = 3; i < 8; ++i) {
        text += '|';
        text += std::to_string(n[i]);
    }
    text += std::string("|") + flag(record.Flags[1]) + "|" + std::to_string(n[8]) + "|PH1|PH2|PH3|PH4";
    return text;
}

} // namespace UEconomy
