// The overall balance of a faction: the costs, the income and what is left
// of every merchandise over the coming turn, from the contributions of
// production, markets, trade, upkeep and the requests of the turn. It
// changes no stock.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "affairs/UFactionHistory.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "database/UMerchandise.h"
#include "factions/UBalanceDetails.h"
#include "factions/UEcoModule.h"
#include "factions/UEconomy.h"
#include "forces/UUnit.h"
#include "database/UUnitDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UStructures.h"

#include <cmath>
#include <string>
#include <vector>

namespace UFactionBalance {

constexpr int32_t TransportFeesHistory = 1000;

int32_t Round(double value) { return int32_t(std::nearbyint(value)); }

void AddTo(TDoubleList& list, int32_t merc, int32_t amount) {
    if (merc >= 0) list.UpdateValue(merc, amount, true, false);
}

void AddAll(TDoubleList& list, const TDoubleList& from, int32_t sign) {
    for (int32_t i = 0; i < from.GetCount(); ++i) AddTo(list, from.Keys.GetValue(i), sign * from.Values.GetValue(i));
}

// A cost list: into costs, out of net and out of the detail list.
void AddCost(TDoubleList& costs, TDoubleList& net, TDoubleList* detail, const TDoubleList& list) {
    AddAll(costs, list, 1);
    AddAll(net, list, -1);
    if (detail) AddAll(*detail, list, -1);
}

void AddAssetCost(TDoubleList& costs, TDoubleList& net, TDoubleList* detail, const TAssetRec& cost) {
    TDoubleList list;
    UEconomy::AssetsToList(cost, list, true);
    AddCost(costs, net, detail, list);
}

int32_t Merc(int32_t asset) { return UMerchandise::AssetMercIndex[size_t(asset)]; }

} // namespace UFactionBalance

using namespace UFactionBalance;

void TFaction::GetOverallBalance(TDoubleList& costs, TDoubleList& income, TDoubleList& net, bool withStock,
                                 bool production, bool requests, bool productionSites, bool trade) {
    using namespace UMerchandise;
    std::string step = "Init";
    UProfiler::GuardedCall(
        "TFaction.Get OverallBalance",
        [&] {
            costs.Clear();
            income.Clear();
            net.Clear();
            if (IsTribal()) return;
            TBalanceDetails& d = *BalanceDetails;
            d.Clear();
            if (!production && !requests)
                UProfiler::WriteLog({"TFaction.Get OverallBalance", "At least one type of costs must be used."}, 2);
            TGameSim* world = GetWorld();
            const int32_t money = Merc(mercMoney), capital = Merc(mercCapital);
            if (production) {
                if (productionSites) {
                    step = "GetProdSitesEconomics";
                    GetProdSitesEconomics(costs, income, net, withStock);
                    d.SiteInputs.Assign(costs, true);
                    d.SiteOutputs.Assign(income, true);
                }
                step = "GetIntrinsicProds";
                GetIntrinsicProds(d.IntrinsicProduction);
                AddAll(income, d.IntrinsicProduction, 1);
                AddAll(net, d.IntrinsicProduction, 1);

                step = "Markets usage - goods";
                AddCost(costs, net, &d.NationalMarket, NationalPurchases);
                AddCost(costs, net, &d.ColonialMarkets, ColonialPurchases);

                step = "Markets usage - money gain";
                int32_t points0 = 0, points1 = 0, points2 = 0;
                std::array<int32_t, 6> v{};
                GetNationalMarketsSummary(points0, points1, points2, v[0], v[1], v[2]);
                GetColonialMarketsValue(v[3], v[4], v[5]);
                double q = 0;
                for (int32_t value : v) q += value;
                const int32_t r1 = GetMinistryAlloc1(), r2 = GetMinistryAlloc2(), r3 = GetMinistryAlloc3();
                const int32_t corporate = Round(r1 / 100.0 * q);
                const int32_t tariff = Round(GetInternalMarketPenalty() * (r3 / 100.0 * q) / 100.0);
                const int32_t excise = Round(r2 / 100.0 * (double(v[2]) + v[5]));
                for (int32_t& value : v) value -= Round(double(r1) * value / 100.0);
                v[2] -= Round(double(r2) * v[2] / 100.0);
                v[5] -= Round(double(r2) * v[5] / 100.0);
                d.NationalFoods = v[0];
                d.NationalGoods = v[1];
                d.NationalLuxuries = v[2];
                d.NationalTotal = v[0] + v[1] + v[2];
                d.ColonialFoods = v[3];
                d.ColonialGoods = v[4];
                d.ColonialLuxuries = v[5];
                d.ColonialTotal = v[3] + v[4] + v[5];
                d.MarketsTotal = d.NationalTotal + d.ColonialTotal;
                AddTo(income, capital, d.MarketsTotal);
                AddTo(net, capital, d.MarketsTotal);
                const int32_t turn = world ? world->CurrentTurn : 0;
                int32_t census = 0, incomeTax = 0, maritime = 0;
                const int32_t frequency = USettings::popTaxesContFrequency;
                if (frequency != 0 && ULocalize::GetTurnPeriodIndex(turn) % frequency == 0) {
                    int32_t censusN = 0, censusC = 0, incomeN = 0, incomeC = 0;
                    GetPopulationTaxes(censusN, censusC, incomeN, incomeC);
                    census = censusN + censusC;
                    incomeTax = incomeN + incomeC;
                    maritime = GetMaritimeTax();
                }
                const int32_t taxes = corporate + tariff + excise + census + incomeTax + maritime;
                AddTo(income, money, taxes);
                AddTo(net, money, taxes);
                const int32_t fees = History ? History->GetOverTurnsData(TransportFeesHistory, turn - 1) : 0;
                AddTo(income, capital, fees);
                AddTo(net, capital, fees);
                d.CensusTax = census;
                d.IncomeTax = incomeTax;
                d.CorporateTax = corporate;
                d.ExciseTax = excise;
                d.TariffRevenue = tariff;
                d.MaritimeTax = maritime;
                d.TransportFees = fees;

                if (trade) {
                    step = "Trade";
                    TDoubleList bought, sold;
                    GetBuyListValue(bought, world ? world->ExpectedBuyShare : 100);
                    GetSellListValue(sold, world ? world->ExpectedSellShare : 100);
                    AddAll(income, bought, 1);
                    AddAll(net, bought, 1);
                    AddAll(d.TradeBought, bought, 1);
                    AddAll(costs, sold, -1);
                    AddAll(d.TradeSold, sold, -1);
                    AddAll(net, sold, 1);
                }

                step = "Unit upkeep";
                int32_t upMoney = 0, upGoods = 0, upConscripts = 0, upOfficers = 0;
                CalcUnitUpkeep(upMoney, upGoods, upConscripts, upOfficers);
                const std::pair<int32_t, int32_t> upkeep[] = {
                    {money, upMoney}, {Merc(mercMfg), upGoods}, {Merc(mercConscript), upConscripts},
                    {Merc(mercOfficer), upOfficers}};
                for (const auto& [merc, amount] : upkeep) {
                    AddTo(costs, merc, amount);
                    AddTo(net, merc, -amount);
                }
                d.UpkeepConscripts = -upConscripts;
                d.UpkeepOfficers = -upOfficers;
                d.UpkeepMoney = -upMoney;
                d.UpkeepManufactured = -upGoods;

                step = "Conversions";
                ConvertMerchandises(d.Conversions, false, false);
                for (int32_t i = 0; i < d.Conversions.GetCount(); ++i) {
                    const int32_t merc = d.Conversions.Keys.GetValue(i), amount = d.Conversions.Values.GetValue(i);
                    if (amount < 1) AddTo(costs, merc, std::abs(amount));
                    else AddTo(income, merc, amount);
                    AddTo(net, merc, amount);
                }

                step = "Colonial costs";
                if (const TColonialModule* colonies = world ? world->ColonialModule() : nullptr) {
                    const int32_t colonial = colonies->GetColonialCosts(this, -1);
                    AddTo(costs, money, colonial);
                    AddTo(net, money, -colonial);
                    d.ColonialCosts = -colonial;
                }

                step = "Wastage";
                TDoubleList wastage;
                CalcResourcesWastage(wastage, false, false, false, false);
                AddCost(costs, net, &d.Wastage, wastage);

                step = "Business capital";
                const int32_t business = GetBusinessCapitalUse();
                AddTo(costs, capital, business);
                AddTo(net, capital, -business);
                d.BusinessCapital = -business;
            }
            if (requests) {
                step = "Actors & replacements costs";
                std::array<int32_t, 8> counts{};
                TAssetRec cost;
                GetRequestedActorsCosts(counts, cost);
                AddAssetCost(costs, net, &d.ActorsAndReplacements, cost);

                step = "Build Requests - Units";
                std::vector<TUnit*> units;
                GetUnitsAwaitingPayment(units);
                for (TUnit* unit : units) {
                    const TUnitDef* def = unit->GetUnitDef();
                    if (!def) continue;
                    GetUnitDefCost(def->UID, cost);
                    AddAssetCost(costs, net, &d.UnitRequests, cost);
                }

                step = "Build Requests - Structures";
                std::vector<TStructure*> structures;
                GetNotStartedStructures(structures);
                for (TStructure* structure : structures) {
                    GetStrucCost(structure->DefUID, structure->GetRegionUID(), false, cost);
                    AddAssetCost(costs, net, &d.StructureRequests, cost);
                }

                step = "Upgrade Requests - Structures";
                structures.clear();
                GetUpgradingStructures(structures);
                for (TStructure* structure : structures) {
                    TDoubleList list;
                    if (structure->UpgradeRequest == 1) GetUpgradeCostList1(structure->DefUID, list);
                    else if (structure->UpgradeRequest == 2) GetUpgradeCostList2(structure->DefUID, list);
                    AddCost(costs, net, &d.StructureUpgrades, list);
                }

                if (withStock && !production) AddAll(net, GetResources(), 1);

                if (USettings::rulEconomyMode > 1) {
                    step = "Power usage";
                    if (PowerUsage <= 0) PowerUsage = GetAllPowerUsage();
                    const int32_t merc = USettings::rulPowerUsageIsCoal ? Merc(mercCoal) : Merc(mercOil);
                    AddTo(costs, merc, PowerUsage);
                    AddTo(net, merc, -PowerUsage);
                    (USettings::rulPowerUsageIsCoal ? d.CoalPower : d.OilPower) = -PowerUsage;
                }

                step = "Research costs";
                GetResearchCosts(cost);
                AddAssetCost(costs, net, &d.Research, cost);

                step = "Queued decisions";
                TDoubleList decisions;
                GetQueuedDecisionsCost(decisions);
                AddCost(costs, net, &d.QueuedDecisions, decisions);
            }
        },
        2, [&step]() -> TLogValues { return {"LogStep:", step}; });
}

void TFaction::UpdateOverallBalance() {
    TDoubleList costs, income;
    GetOverallBalance(costs, income, OverallBalance, true, false, true, false, false);
}
