// The details of a faction's last overall balance, shown by the economy
// windows: fifteen value lists (merchandise index to amount) and
// twenty-four money figures. One per faction, made with it; not saved.
#pragma once

#include "core/UGlobClasses.h"

#include <array>
#include <cstdint>

class TBalanceDetails : public TObject {
public:
    TBalanceDetails() = default;

    // ---- Value lists, merchandise index to amount ----
    TDoubleList IntrinsicProduction;
    TDoubleList SiteInputs, SiteOutputs;       // of the production sites
    TDoubleList TradeBought;                   // capital price as negative capital
    TDoubleList TradeSold;                     // negated; capital price as negative capital
    TDoubleList NationalMarket;                // taken by the national market, negated
    TDoubleList ColonialMarkets;               // taken by the colonial markets, negated
    TDoubleList ActorsAndReplacements;         // negated
    TDoubleList UnitRequests;                  // units awaiting payment, negated
    TDoubleList StructureRequests;             // negated
    TDoubleList StructureUpgrades;             // negated
    TDoubleList Conversions;                   // signed
    TDoubleList Research;                      // research in progress, negated
    TDoubleList Wastage;                       // negated
    TDoubleList QueuedDecisions;               // decisions queued at the current date, negated

    // ---- Money figures ----
    // Kept by the sellers of the national market for foods, goods and
    // luxuries, and their sum; the same for the colonial markets; both sums.
    int32_t NationalFoods = 0, NationalGoods = 0, NationalLuxuries = 0, NationalTotal = 0;
    int32_t ColonialFoods = 0, ColonialGoods = 0, ColonialLuxuries = 0, ColonialTotal = 0;
    int32_t MarketsTotal = 0;
    int32_t CensusTax = 0, IncomeTax = 0, CorporateTax = 0, ExciseTax = 0, TariffRevenue = 0, MaritimeTax = 0;
    int32_t TransportFees = 0;    // of the previous turn
    // Negated:
    int32_t ColonialCosts = 0;
    int32_t CoalPower = 0, OilPower = 0; // coal and oil used as power
    int32_t BusinessCapital = 0;          // capital used by businessmen
    int32_t UpkeepConscripts = 0, UpkeepOfficers = 0, UpkeepMoney = 0, UpkeepManufactured = 0;

    // The fifteen lists and the twenty-four figures, in order.
    std::array<TDoubleList*, 15> Lists();
    std::array<int32_t*, 24> Figures();
    // Every list emptied, every figure 0.
    void Clear();
};
