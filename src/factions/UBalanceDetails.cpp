/*
 * Hands out the addresses of a balance's lists and figures in a fixed order, so that Clear can
 * walk them without naming each one.
 */
#include "factions/UBalanceDetails.h"

std::array<TDoubleList*, 15> TBalanceDetails::Lists() {
    return {&IntrinsicProduction, &SiteInputs,         &SiteOutputs,       &TradeBought,       &TradeSold,
            &NationalMarket,      &ColonialMarkets,    &ActorsAndReplacements, &UnitRequests, &StructureRequests,
            &StructureUpgrades,   &Conversions,        &Research,          &Wastage,           &QueuedDecisions};
}

std::array<int32_t*, 24> TBalanceDetails::Figures() {
    return {&NationalFoods,   &NationalGoods,  &NationalLuxuries, &NationalTotal,   &ColonialFoods,
            &ColonialGoods,   &ColonialLuxuries, &ColonialTotal,  &MarketsTotal,    &CensusTax,
            &IncomeTax,       &CorporateTax,   &ExciseTax,        &TariffRevenue,   &MaritimeTax,
            &TransportFees,   &ColonialCosts,  &CoalPower,        &OilPower,        &BusinessCapital,
            &UpkeepConscripts, &UpkeepOfficers, &UpkeepMoney,     &UpkeepManufactured};
}

// Reaches only what Lists and Figures name: a new member left out of them would keep its old
// amount, so add it there and raise the array size.
void TBalanceDetails::Clear() {
    for (TDoubleList* list : Lists()) list->Clear();
    for (int32_t* figure : Figures()) *figure = 0;
}
