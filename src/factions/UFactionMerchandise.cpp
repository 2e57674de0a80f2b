// Three rules over a faction's stocks as a whole: conversion of a share of
// some merchandises into others each turn, wastage of stocks grown far
// beyond what the nation can hold, and the availability level of every
// merchandise for the AI and the economy windows.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "factions/UEcoModule.h"
#include "factions/UEconomy.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace UFactionMerchandise {

// A roll of 1 to 100 at most this raises inflation after a conversion.
constexpr int32_t InflationRollThreshold = 1;
// Wastage: a stock wastes from this many times its limit, this percent per
// limit step, and no limit is below the floor.
constexpr int32_t WastageLimitFactor = 4, WastageStepPercent = 5, WastageLimitFloor = 50;
// Faction modifier kinds of the stockpile and maintain coefficients.
constexpr int32_t StockpileModKind = 224, MaintainModKind = 225;

// Gives null when there is no world, no merchandise list or the index is out of range, so callers
// can pass indices from stored lists unchecked.
const TMerchandise* MercOf(const TFaction& faction, int32_t merc) {
    const TGameSim* world = faction.GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc) : nullptr;
}

// Applies the faction's modifier as a percentage on the chosen field: a modifier of 20 on a
// coefficient of 50 gives 60. An unknown merchandise gives 0. The member pointer lets the
// stockpile and maintain coefficients share this code.
int32_t Coeff(const TFaction& faction, int32_t merc, int32_t kind, int32_t TMerchandise::*field) {
    const TMerchandise* m = MercOf(faction, merc);
    if (!m) return 0;
    return int32_t(std::nearbyint((100.0 + faction.FM_GetFacModValue(kind, merc)) * (m->*field) / 100.0));
}

} // namespace UFactionMerchandise

int32_t UEconomy::GetRatioLevel(int32_t amount, int32_t expected) {
    // With nothing expected the amount is always plentiful, and the division below is avoided.
    if (expected <= 0) return 6;
    const double x = double(amount) / double(expected);
    if (x <= 0.0) return 0;
    // Upper bounds belong to the lower level: 120 against 100 expected is 1.2 and gives 3, while
    // exactly 1.5 is still 3.
    if (x <= 0.3) return 1;
    if (x <= 0.8) return 2;
    if (x <= 1.5) return 3;
    if (x <= 2.25) return 4;
    if (x <= 3.5) return 5;
    return 6;
}

// Fills out with the change per merchandise, negative for what is used up. Without apply it is a
// pure forecast: stocks, inflation and the log stay untouched.
void TFaction::ConvertMerchandises(TDoubleList& out, bool fromTurnStart, bool apply) {
    using namespace UFactionMerchandise;
    out.Clear();
    const TGameSim* world = GetWorld();
    if (USettings::rulEconomyMode <= 1 || IsTribal() || !world || world->TutorialScenario) return;
    TRegion* capital = GetCapitalRgn(false, false);
    // A missing or besieged capital stops all conversions, whatever the target.
    if (!capital || capital->IsBesieged(false, false)) return;
    const TMerchandises* mercs = world->Merchandises();
    const TEcoModule* eco = world->EcoModule();
    if (!mercs) return;
    using namespace UMerchandise;
    const int32_t money = AssetMercIndex[mercMoney], capitalMerc = AssetMercIndex[mercCapital];
    const int32_t supply = AssetMercIndex[mercSupply], ammo = AssetMercIndex[mercAmmo];
    for (int32_t m = 0; m < mercs->Count(); ++m) {
        const TMerchandise* merc = mercs->Get(m);
        const int32_t percent = GetCurrentConversionPercentage(m);
        const int32_t target = merc->ConvertToMerc;
        if (merc->MaxConversionPerc < 1 || percent < 1 || target == -1) continue;
        int32_t source = 0;
        if (fromTurnStart) {
            source = StartTurnResources.GetValue(m);
            if (source < 2) continue;
        } else {
            // This is the live stock, so with apply set an earlier conversion in this loop may
            // already have raised or lowered it. The stocks from the turn's start do not have that
            // effect.
            source = GetResource(m);
            if (source <= 1) continue;
        }
        const int32_t converted = int32_t(std::nearbyint(double(source) * percent / 100.0));
        const TMerchandise* targetMerc = MercOf(*this, target);
        const std::string targetName = targetMerc ? targetMerc->Name : std::string();
        if (target != supply && target != ammo) {
            // Only money and capital are paid at the price of the merchandise given up; every
            // other target converts one to one. With 50 in stock, 10 percent and a price of 3, 5
            // units become 15 money.
            const int32_t price = (target == money || target == capitalMerc) && eco ? eco->GetPrice(m) : 1;
            const int32_t produced = converted * price;
            // A share that rounds to nothing leaves the source stock alone and also skips the
            // inflation roll.
            if (produced == 0) continue;
            if (apply) {
                ChangeResource(target, produced);
                ChangeResource(m, -converted);
                THost::Log({GetName(), "Converted", converted, merc->Name, "into", produced, targetName});
            }
            out.Add(m, -converted);
            out.Add(target, produced);
        } else {
            const int32_t produced = converted * USettings::ecoSupplyConversion;
            if (produced == 0) continue;
            if (apply) {
                // Supply and ammunition go into the capital region's own stock and not into the
                // faction's resources.
                if (TRegionCmn* common = capital->GetCmn()) {
                    if (target == supply)
                        common->SetSupplyStock(common->GetSupplyStock() + produced);
                    else
                        common->SetAmmoStock(common->GetAmmoStock() + produced);
                }
                ChangeResource(m, -converted);
                THost::Log({GetName(), "Converted", converted, merc->Name, "into", produced, targetName});
            }
            // Only the loss is listed, as the gain does not enter the faction's stocks.
            out.Add(m, -converted);
        }
        // Each merchandise with this attribute rolls for itself after its conversion, so several
        // in one turn can raise inflation more than once.
        if (apply && merc->HasAttribute("*GenerateInflation*")) {
            const int32_t inflation = GetInflation();
            if (UGlobProc::Dice(100) <= InflationRollThreshold) {
                SetInflation(inflation + 1);
                THost::Log({GetName(),
                            "Check succeeded, increasing inflation because of merchandise conversion, current value:",
                            inflation});
                THost::Log({GetName(), "New inflation value:", GetInflation()});
            } else {
                THost::Log({GetName(), "Check failed, inflation remains intact because of conversion, current value:",
                            inflation});
            }
        }
    }
}

void TFaction::CalcResourcesWastage(TDoubleList& out, bool fromTurnStart, bool apply, bool mainLog, bool secondLog) {
    using namespace UFactionMerchandise;
    out.Clear();
    TDoubleList stocks;
    // A copy is walked because ChangeResource alters the faction's stocks during the loop.
    stocks.Assign(fromTurnStart ? StartTurnResources : FResources, true);
    const int64_t base = GetStockLimitBase();
    for (int32_t i = 0; i < stocks.GetCount(); ++i) {
        const int32_t m = stocks.Keys.GetValue(i);
        const int64_t amount = stocks.Values.GetValue(i);
        const TMerchandise* merc = MercOf(*this, m);
        if (!merc || !merc->CanTrade || merc->Immaterial) continue;
        // The floor is applied twice, to the percentage here and to the limit below. With a base
        // of 200 and a coefficient of 30, the percentage becomes 50 and the limit 100. A limit of
        // at least 50 also rules out a division by zero further down.
        const int64_t coeff = std::max(WastageLimitFloor, GetStockpileCoeff(m));
        const int64_t limit = std::max<int64_t>(int64_t(std::nearbyint(double(base * coeff) / 100.0)),
                                                WastageLimitFloor);
        if (amount < WastageLimitFactor * limit) continue;
        // The first step applies as soon as the threshold is reached, and each further full limit
        // adds one. With a limit of 100, a stock of 400 has 1 step and loses 5 percent, or 20; a
        // stock of 600 has 3 steps and loses 15 percent, or 90.
        const int64_t steps = (amount - WastageLimitFactor * limit) / limit + 1;
        const int32_t waste =
            int32_t(std::nearbyint(double(WastageStepPercent * steps) * double(amount) / 100.0));
        if (waste <= 0) continue;
        out.Add(m, waste);
        if (apply) ChangeResource(m, -waste);
        // Logging follows its own flags and not apply, so a forecast can be logged too.
        for (bool flag : {mainLog, secondLog})
            if (flag) UProfiler::WriteLog({GetName(), "Resources Wastage", merc->Name, "lost:", waste}, 0);
    }
}

// Rebuilds AvailLevels from scratch with one level per merchandise, where higher means better
// supplied. The flag stockpile chooses which coefficient sets the expected stock.
void TFaction::CalcResourcesLevelsFrom(const TDoubleList& costs, const TDoubleList& income, bool stockpile,
                                       bool mainLog, bool aiLog) {
    using namespace UFactionMerchandise;
    AvailLevels.Clear();
    const TGameSim* world = GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    if (!mercs) return;
    const int32_t base = GetStockLimitBase();
    const bool atWar = IsAtWar();
    // Losing is asked only in war and threat only in peace, so at most two of the three flags are
    // ever set together.
    const bool losing = atWar && IsLosingWar();
    const bool threat = !atWar && IsUnderThreat();
    const TLogValues head = {"Resources Levels", GetName(), "EcoBase", base, "AtWar:", atWar ? "yes" : "no",
                             "AtWarThreat:", losing ? "yes" : "no", "At PeaceThreat:", threat ? "yes" : "no"};
    if (mainLog) UProfiler::WriteLog(head, 0);
    if (aiLog) UProfiler::WriteLog(head, 0, true, false, 3);
    for (int32_t m = 0; m < mercs->Count(); ++m) {
        const TMerchandise* merc = mercs->Get(m);
        // The absolute values let costs and income come in with either sign.
        const int32_t cost = std::abs(costs.GetValue(m));
        const int32_t stock = GetResource(m);
        const int32_t net = std::abs(income.GetValue(m)) - cost;
        const int32_t coeff = stockpile ? GetStockpileCoeff(m) : GetMaintainCoeff(m);
        const int32_t expected = int32_t(std::nearbyint(double(base) * coeff / 100.0));
        const bool asset = merc->IsAsset();
        // Level 1 stays when the merchandise is in use or an asset and the stock would be used up
        // by the balance.
        int32_t level = 1;
        // Without costs the stock is not looked at, unless it is an asset. No contentment gives 4;
        // contentment of 1 to 3 gives 3, 4 to 6 gives 2 and more gives 1.
        if (cost == 0 && !asset && merc->Contentment == 0) {
            level = 4;
        } else if (cost == 0 && !asset && merc->Contentment >= 1) {
            level = merc->Contentment <= 3 ? 3 : merc->Contentment <= 6 ? 2 : 1;
        } else if (stock + net > 0) {
            level = UEconomy::GetRatioLevel(stock + net, expected);
            // A balance of about a third of the stock or more shifts the level by one in its
            // direction, within 1 to 6. Stock 90, balance 30 and 100 expected give level 3 at
            // first; 30 reaches the 29 that is a third of the stock, so it becomes 4. The wide
            // type keeps the product from overflowing.
            if (int64_t(stock) * 33 / 100 <= std::abs(net)) level = net < 0 ? std::max(1, level - 1) : std::min(6, level + 1);
            if (asset && merc->MilitaryUsage > 39 && level > 1)
                for (bool flag : {atWar, losing, threat})
                    if (flag) level = std::max(1, level - 1);
        }
        AvailLevels.Add(m, level);
        const TLogValues line = {merc->Name, "Availability", ULocalize::GetAvailabilityName(level), "Stock", stock,
                                 "Expected", expected, "Balance", net};
        if (mainLog) UProfiler::WriteLog(line, 0);
        // Merchandises with neither stock nor expectation are left out of this log, though they
        // still get a level.
        if (aiLog && (stock > 0 || expected > 0)) UProfiler::WriteLog(line, 0, true, false, 3);
    }
}

void TFaction::CalcResourcesLevels(int32_t /*unused*/, bool stockpile, bool mainLog, bool aiLog) {
    // The balance call fills three lists, but only costs and income are passed on; the levels work
    // out their own net from these two.
    TDoubleList costs, income, net;
    GetOverallBalance(costs, income, net, false, true, true, true, false);
    CalcResourcesLevelsFrom(costs, income, stockpile, mainLog, aiLog);
}

// Reads the result of the last level calculation, so CalcResourcesLevels must have run since the
// stocks changed for this to be current.
int32_t TFaction::GetResourceLevel(int32_t merc) const { return AvailLevels.GetValue(merc); }

int32_t TFaction::GetStockpileCoeff(int32_t merc) const {
    return UFactionMerchandise::Coeff(*this, merc, UFactionMerchandise::StockpileModKind,
                                      &TMerchandise::AIStockpileCoeff);
}

int32_t TFaction::GetMaintainCoeff(int32_t merc) const {
    return UFactionMerchandise::Coeff(*this, merc, UFactionMerchandise::MaintainModKind,
                                      &TMerchandise::AIMaintainCoeff);
}
