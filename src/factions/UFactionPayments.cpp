// A faction's costs: asset records and value lists checked against and paid
// from the stocks or the projected balance, the per-merchandise percentages,
// and the values derived from the stocks (stock value, capital used by the
// businessmen, internal market penalty, stock-limit base).
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "database/UStrucDef.h"
#include "factions/UEcoModule.h"
#include "factions/UEconomy.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

using namespace UMerchandise;

namespace {

// Lower bound for both the pending and the current inflation, applied by AddAssets and PayAssets.
constexpr int32_t MinInflation = -90;

// The index is not checked, so it must be a valid position in the table. A negative result means
// there is no merchandise to book on, and AddAssets and PayAssets skip such fields.
int32_t MercOf(int32_t asset) {
    return AssetMercIndex[size_t(asset)];
}

// The stock fields of an asset record with their merchandise, in the order
// payments take them; the price variation, foreign entry and the spare
// fields are handled apart.
struct TStockField {
    // Position of the amount in the asset record.
    int32_t Field;
    // Position in the table that MercOf reads, which is not itself a merchandise UID.
    int32_t Asset;
};
constexpr TStockField GoodsFields[] = {
    {astMoney, mercMoney}, {astCapital, mercCapital},  {astSteel, mercSteel}, {astCoal, mercCoal},
    {astGoods, mercMfg},   {astMinerals, mercMineral}, {astRare, mercRare},   {astOil, mercOil},
};
constexpr TStockField OtherFields[] = {
    {astDiplomats, mercDiplomat},   {astMorale, mercMorale},    {astVP, mercVP},
    {astConscripts, mercConscript}, {astOfficers, mercOfficer}, {astWSU, mercWSU},
    {astRailPool, mercRail},        {astRiverPool, mercTrspt},  {astEngagementPts, mercEP},
};

} // namespace

// Logs the bad UID under the caller's operation name. Without a world or its merchandise list no
// UID is valid.
bool TFaction::IsValidMerc(int32_t merc, const char* operation) const {
    const TGameSim* world = GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    if (merc >= 0 && mercs && merc < mercs->Count()) return true;
    UProfiler::WriteLog({operation, "Erroneous UID:", merc}, 2);
    return false;
}

void TFaction::ChangeResourceOfEntry(int32_t merc, int32_t amount, const TEcoResourceInfos*) {
    ChangeResource(merc, amount);
}

void TFaction::AddResourcesList(const TDoubleList& list, TDoubleList* target) {
    // Without a target the amounts go straight into the faction's own stocks, not by way of
    // ChangeResource.
    TDoubleList& into = target ? *target : FResources;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        into.UpdateValue(list.Keys.GetValue(i), list.Values.GetValue(i), true, true);
}

// ---- Asset records -------------------------------------------------------------------------

void TFaction::TakeOverLegacyStocks() {
    // The values read are dropped; the getters are called for what they do to the stocks, and this
    // has to come before AddAssets and PayAssets change them.
    GetMoney(), GetCapitalStock(), GetSteel(), GetCoal(), GetMfg(), GetMineral(), GetRare(), GetOil();
    GetDiplomats(), GetMorale(), GetVP(), GetConscripts(), GetOfficers(), GetWSU(), GetEP(), GetFE();
}

// The price variation is filled with the current inflation, not the pending one, and the spare
// fields with the four asset totals.
void TFaction::GetAssets(TAssetRec& assets) {
    assets[astMoney] = GetMoney();
    assets[astCapital] = GetCapitalStock();
    assets[astSteel] = GetSteel();
    assets[astCoal] = GetCoal();
    assets[astGoods] = GetMfg();
    assets[astMinerals] = GetMineral();
    assets[astRare] = GetRare();
    assets[astOil] = GetOil();
    assets[astPriceVar] = GetInflation();
    assets[astDiplomats] = GetDiplomats();
    assets[astMorale] = GetMorale();
    assets[astVP] = GetVP();
    assets[astConscripts] = GetConscripts();
    assets[astOfficers] = GetOfficers();
    assets[astWSU] = GetWSU();
    assets[astRailPool] = GetRail();
    assets[astRiverPool] = GetTransport();
    assets[astEngagementPts] = GetEP();
    assets[astForeignEntry] = GetFE();
    assets[astSpare1] = AssetTotal1;
    assets[astSpare2] = AssetTotal2;
    assets[astSpare3] = AssetTotal3;
    assets[astSpare4] = AssetTotal4;
}

// Tells whether a cost can be taken without changing anything. The margin must remain in money and
// in capital, while the other checked fields may drop to exactly 0. Victory points, price
// variation and foreign entry are not checked.
bool TFaction::CanChangeAssets(const TAssetRec& assets, int32_t margin) {
    TAssetRec stocks;
    GetAssets(stocks);
    // Computed in 64 bits so that a large or negative cost cannot overflow. A stock of 100 less a
    // cost of 80 leaves 20, which fails a margin of 25.
    auto left = [&](int32_t field) { return int64_t(stocks[field]) - assets[field]; };
    if (left(astMoney) < margin || left(astCapital) < margin) return false;
    constexpr int32_t checked[] = {astSteel,  astCoal,      astGoods,     astMinerals,      astRare,
                                   astOil,    astDiplomats, astMorale,    astConscripts,    astOfficers,
                                   astWSU,    astRailPool,  astRiverPool, astEngagementPts, astSpare1,
                                   astSpare2, astSpare3,    astSpare4};
    return std::all_of(std::begin(checked), std::end(checked),
                       [&](int32_t field) { return left(field) >= 0; });
}

// Books the record as a gain, field by field; negative amounts take away, and nothing is checked
// beforehand.
void TFaction::AddAssets(const TAssetRec& assets) {
    TakeOverLegacyStocks();
    auto add = [&](const TStockField& f) {
        if (assets[f.Field] != 0 && MercOf(f.Asset) >= 0) ChangeResource(MercOf(f.Asset), assets[f.Field]);
    };
    std::for_each(std::begin(GoodsFields), std::end(GoodsFields), add);
    std::for_each(std::begin(OtherFields), std::end(OtherFields), add);
    if (assets[astForeignEntry] != 0 && MercOf(mercFE) >= 0)
        ChangeResource(MercOf(mercFE), assets[astForeignEntry]);
    AssetTotal1 += assets[astSpare1];
    AssetTotal2 += assets[astSpare2];
    AssetTotal3 += assets[astSpare3];
    AssetTotal4 += assets[astSpare4];
    // The variation gathers in the pending inflation and stops at the floor: -85 changed by -10
    // gives -90, not -95.
    PendingInflation = std::max(MinInflation, PendingInflation + assets[astPriceVar]);
    if (GetInflation() < MinInflation) SetInflation(MinInflation);
}

// All or nothing unless forced: a cost that fails CanChangeAssets is logged and no stock changes.
// With force the check is left out and the whole record is booked.
void TFaction::PayAssets(const TAssetRec& assets, int32_t margin, bool force) {
    if (!force && !CanChangeAssets(assets, margin)) {
        UProfiler::WriteLog(
            {"TFaction.PayAssets", "The faction (UID/Name)", int32_t(UID), GetName(),
             "can't have the requested cost substracted to its assets, CanChangeAssets was not called "
             "- Error level only in FullDebug mode."},
            USettings::FullDebug ? 2 : 0);
        return;
    }
    TakeOverLegacyStocks();
    auto take = [&](const TStockField& f) {
        if (assets[f.Field] != 0 && MercOf(f.Asset) >= 0) ChangeResource(MercOf(f.Asset), -assets[f.Field]);
    };
    std::for_each(std::begin(GoodsFields), std::end(GoodsFields), take);
    // Added even though this is a payment: a positive variation in a cost raises inflation, where
    // the other fields lower a stock.
    PendingInflation = std::max(MinInflation, PendingInflation + assets[astPriceVar]);
    if (GetInflation() < MinInflation) SetInflation(MinInflation);
    std::for_each(std::begin(OtherFields), std::end(OtherFields), take);
    AssetTotal1 -= assets[astSpare1];
    AssetTotal2 -= assets[astSpare2];
    AssetTotal3 -= assets[astSpare3];
    AssetTotal4 -= assets[astSpare4];
    // Foreign entry may run negative: it is set, not changed.
    if (assets[astForeignEntry] != 0 && MercOf(mercFE) >= 0)
        SetResource(MercOf(mercFE), GetResource(MercOf(mercFE)) - assets[astForeignEntry]);
}

// ---- Value lists ---------------------------------------------------------------------------

namespace {

// Shared by the checks on stocks and on the projected balance. Amounts below 1 always pass, as do
// victory points, inflation and days, whatever is held.
bool AffordableFrom(const TDoubleList& stocks, int32_t merc, int32_t amount) {
    if (amount < 1 || merc == MercOf(mercVP) || merc == MercOf(mercInflation) || merc == MercOf(mercDay))
        return true;
    int32_t held = 0;
    // A merchandise absent from the list cannot cover a positive amount.
    return stocks.TryGetValue(merc, held, 0) && held >= amount;
}

// The first pair the stocks cannot cover; -1 when they cover every one.
int32_t FirstShort(const TDoubleList& stocks, const TDoubleList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (!AffordableFrom(stocks, list.Keys.GetValue(i), list.Values.GetValue(i))) return i;
    return -1;
}

} // namespace

bool TFaction::CanAffordResource(int32_t merc, int32_t amount) const {
    return AffordableFrom(FResources, merc, amount);
}

// Leaves the first merchandise that falls short in LastMissingMerc, or -1 when the whole list is
// covered, so the value always belongs to the latest call.
bool TFaction::CanAffordList(const TDoubleList& list) {
    LastMissingMerc = -1;
    const int32_t shortPair = FirstShort(FResources, list);
    if (shortPair >= 0) LastMissingMerc = list.Keys.GetValue(shortPair);
    return shortPair < 0;
}

// Checks the whole list before the first change, so a refusal leaves the stocks untouched and
// LastMissingMerc names what was short.
bool TFaction::PayList(const TDoubleList& list) {
    if (!CanAffordList(list)) return false;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const int32_t merc = list.Keys.GetValue(i);
        const int32_t amount = list.Values.GetValue(i);
        // Inflation keeps its sign because a cost raises it; every other merchandise is taken from
        // the stock.
        ChangeResource(merc, merc == MercOf(mercInflation) ? amount : -amount);
    }
    return true;
}

void TFaction::GetBalanceAssets(TAssetRec& assets) const {
    UEconomy::ListToAssets(OverallBalance, assets);
}

// The same test as CanAffordResource, made against the projected balance instead of the present
// stocks.
bool TFaction::CanAffordResourceFromBalance(int32_t merc, int32_t amount) const {
    return AffordableFrom(OverallBalance, merc, amount);
}

// Unlike CanAffordList, this does not record which merchandise was short.
bool TFaction::CanAffordListFromBalance(const TDoubleList& list) const {
    return FirstShort(OverallBalance, list) < 0;
}

// The record is turned into a value list first, so it follows the rules of the list check and not
// those of CanChangeAssets; no margin applies.
bool TFaction::CanAffordFromBalance(const TAssetRec& assets) const {
    TDoubleList list;
    UEconomy::AssetsToList(assets, list, true);
    return CanAffordListFromBalance(list);
}

// ---- Percentages by merchandise ------------------------------------------------------------

void TFaction::SetCurrentConversionPercentage(int32_t merc, int32_t percent) {
    if (IsValidMerc(merc, "TFaction.SetCurrentConversionPercentage"))
        ConversionPercs.UpdateValue(merc, percent, false, false);
}

int32_t TFaction::GetCurrentConversionPercentage(int32_t merc) const {
    int32_t percent = 0;
    // A percentage that has been set wins, even when it is 0; the default below serves only
    // merchandise without an entry.
    if (ConversionPercs.TryGetValue(merc, percent, 0)) return percent;
    const TGameSim* world = GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    // Tested here and not through IsValidMerc, so an unknown UID gives 0 without a log entry.
    if (!mercs || merc < 0 || merc >= mercs->Count()) return 0;
    // Half the maximum, rounded to the nearest whole number; in the usual rounding mode ties go to
    // the even one, so 25 gives 12 and 27 gives 14.
    return int32_t(std::nearbyint(mercs->Get(merc)->MaxConversionPerc / 2.0));
}

void TFaction::ChangeResDiscoveryPerc(int32_t merc, int32_t amount) {
    if (IsValidMerc(merc, "TFaction.ChangeResDiscoveryPerc"))
        DiscoveryPercs.UpdateValue(merc, amount, true, true);
}

void TFaction::ChangeIntrinsicProdCoeff(int32_t merc, int32_t amount) {
    if (IsValidMerc(merc, "TFaction.ChangeIntrinsicProdCoeff"))
        IntrinsicProdCoeffs.UpdateValue(merc, amount, true, true);
}

// ---- Values from the stocks ----------------------------------------------------------------

int32_t TFaction::GetStockValue() const {
    const TGameSim* world = GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    const TEcoModule* eco = world ? world->EcoModule() : nullptr;
    if (!mercs || !eco) return 0;
    // Summed in 64 bits, since price times quantity can exceed 32 bits well before the last stock.
    int64_t total = 0;
    for (int32_t i = 0; i < FResources.GetCount(); ++i) {
        const int32_t merc = FResources.Keys.GetValue(i);
        // Merchandise that cannot be traded adds nothing to the value, and UIDs outside the list
        // are passed over.
        if (merc >= 0 && merc < mercs->Count() && mercs->Get(merc)->CanTrade)
            total += int64_t(eco->GetPrice(merc)) * FResources.Values.GetValue(i);
    }
    // Only the low 32 bits are returned, so a total beyond that range wraps around.
    return int32_t(uint32_t(uint64_t(total)));
}

int32_t TFaction::GetBusinessCapitalUse() {
    // Capital stock bounds (inclusive) and the capital used up to each.
    struct TUse {
        int32_t Upto, Use;
    };
    // The bounds must stay in ascending order because the first one that fits is taken: 1499 gives
    // 0, 1500 gives 75 and 2100 gives 100.
    constexpr TUse uses[] = {{1499, 0},   {2000, 75},  {2350, 100},  {2750, 150},  {3500, 200},
                             {4250, 300}, {5000, 500}, {10000, 750}, {15000, 1000}};
    const int32_t capital = GetCapitalStock();
    for (const TUse& use : uses)
        if (capital <= use.Upto) return use.Use;
    // Above the table, 10 is used for each full hundred. The division comes first and drops the
    // remainder, so 15999 gives 1590.
    return capital / 100 * 10;
}

int32_t TFaction::GetInternalMarketPenalty() {
    int32_t openness = 0, others = 0;
    if (Factions)
        for (int32_t i = 0; i < Factions->Count(); ++i) {
            const TFaction* other = Factions->Get(i);
            // Only the other factions of kind 0 enter the average.
            if (other == this || other->GetKind() != 0) continue;
            openness += other->GetTradeOpenness();
            ++others;
        }
    // The divisor is at least 1, so with no such faction the average is 0 and nothing is divided
    // by zero.
    int32_t penalty = int32_t(std::nearbyint(double(openness) / std::max(1, others)));
    penalty += FM_GetFacModValue(162, -1);
    penalty += int32_t(std::nearbyint(double(GetMinistryAlloc3()) * USettings::comTariffPenNegateH / 100.0));
    // Our own openness works against the penalty at half its value, while that of the others
    // counts in full.
    penalty -= GetTradeOpenness() / 2;
    // std::clamp needs an upper bound no lower than the lower one, so a negative maximum in the
    // settings is raised to 0 and the penalty is then 0.
    return std::clamp(penalty, 0, std::max(0, USettings::comInternalMarketMaxPen));
}

int32_t TFaction::GetStockLimitBase() const {
    int32_t base = 0;
    for (int32_t r = 0; r < FRegions->Count(); ++r) {
        const TStructures& structures = FRegions->Get(r)->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s) {
            const TStructure* structure = structures.Get(s);
            if (structure->IsCity()) {
                // A city counts by its level above 2: level 5 adds 3, level 2 adds nothing and
                // level 1 takes 1 away.
                base += structure->Level - 2;
                continue;
            }
            const TStrucDef* def = structure->GetDef();
            if (!def) continue;
            // The higher of these sub-kinds have the smaller divisor and so count for more; a
            // structure of any other sub-kind gets 0 and is left out.
            const int32_t divisor = def->SubKind == 3 ? 3 : def->SubKind == 2 ? 4 : def->SubKind == 1 ? 5 : 0;
            if (divisor > 0)
                base += int32_t(std::nearbyint(double(def->VPGainOnStcBuilt) / divisor)) * structure->Level;
        }
    }
    // The flat part depends on the faction's kind alone: 100 for kind 0, 50 for kind 1 and nothing
    // for the rest.
    if (GetKind() == 0) base += 100;
    if (GetKind() == 1) base += 50;
    return base;
}

int32_t TFaction::GetCommerceCapacity() {
    int64_t capacity = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        // Groups of other kinds add nothing, even if their units have the ability.
        if (group->GetKind() == 2) capacity += group->GetAbilityTotal(TGroup::CommerceShipAbility);
    }
    return int32_t(uint32_t(uint64_t(capacity)));
}
