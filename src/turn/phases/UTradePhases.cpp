// The phases of the advanced economy: the structures' upkeep and
// production per trade area, the trade market between the factions, the
// transport fees of the commerce fleets, the census, income and maritime
// taxes with their effect on contentment, and the population's purchases on
// the national and colonial markets with their taxes.
#include "turn/UHost.h"

#include "affairs/UFactionHistory.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URound.h"
#include "database/UMerchandise.h"
#include "factions/UEcoModule.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace UTradePhases {

// Most units one transaction moves.
constexpr int32_t BatchSize = 25;
// The profiler slot of the fees and taxes.
constexpr int32_t TaxesSlot = 12;
// History series.
constexpr int32_t NetBoughtHistory = 150;
constexpr int32_t TransportFeesHistory = 1000;
// National series run from the base to +3 (producers, taxes, units sold, contentment points) and
// colonial ones from the base to +2. That fills 1010 to 1016, right up to the census series at
// 1017, so a further series cannot simply be appended to either market.
constexpr int32_t NationalMarketHistory = 1010, ColonialMarketHistory = 1014;
// Base of four series indexed like TaxAccumulators: +0 census and +1 income in fully held regions,
// +2 census and +3 income elsewhere.
constexpr int32_t CensusFullHistory = 1017;
constexpr int32_t MaritimeTaxHistory = 1021;
// Base of four series: +0 units bought, +1 value bought, +2 units sold, +3 value sold.
constexpr int32_t BoughtQuantityHistory = 1022;
constexpr int32_t ProductionVPHistory = 1051;
// Contentment thresholds whose crossing is told.
constexpr int32_t ContentThresholds[] = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// Gives an empty name when the table is absent or the index lies outside it, so a log line can be
// built for a bad index too.
std::string MercName(const TGameSim& world, int32_t merc) {
    const TMerchandises* mercs = world.Merchandises();
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->Name : "";
}

// A faction without a history is skipped silently, which lets the phases record figures without
// testing for one themselves.
void History(TFaction& faction, int32_t dataUID, int32_t turn, int32_t amount) {
    if (faction.History) faction.History->SetOverTurnsData(dataUID, turn, amount);
}

// Clamps instead of wrapping: a sum of 3000000000 becomes 2147483647. Sums are therefore built in
// 64 bits first and narrowed when they go into a 32-bit treasury, stock or history entry.
int32_t Narrow(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The milliseconds since the slot was started, to the nearest.
int64_t ElapsedMs(int32_t slot) {
    return int64_t(std::nearbyint(double(UProfiler::ProfilerElapsed(slot, "", false)) / 1000.0));
}

// Totals of one faction in one run of the market.
struct TTradeTotals {
    // Kept in 64 bits because they add up batches over all the trade areas; Run narrows them just
    // for the history.
    int64_t QuantityBought = 0, ValueBought = 0, QuantitySold = 0, ValueSold = 0;
};

// The trade market of one run: the pools of the area being resolved, the
// bag of the draws and the totals of every faction.
class TMarket {
public:
    // Keeps references to both arguments. The label belongs to the caller so that it still names
    // the last step reached after an exception has unwound the market itself.
    TMarket(TGameSim& world, std::string& label) : FWorld(world), FLabel(label) {}

    // Resolves the areas one after the other, then settles prices, then the leftovers of
    // production, then the reports. Capital is shared between the areas, so what a faction spends
    // in an earlier area is no longer there to pay in a later one.
    void Run() {
        TEcoModule& eco = *FWorld.EcoModule();
        TFactions& factions = *FWorld.Factions();
        FLabel = "Prices Changes";
        // The coefficients start afresh here, are altered once per area in ResolveArea and are
        // turned into prices after the last area. Moving the reset or ApplyNewPrices into the area
        // loop would lose the effect of the other areas.
        eco.ResetPricesCoeffs();
        for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->PruneUnreachableBuyRequests();
        for (int32_t t = 0; t < eco.Count(); ++t) ResolveArea(*eco.Get(t));
        FLabel = "New Prices";
        eco.ApplyNewPrices();
        FLabel = "Converts";
        const int32_t turn = FWorld.CurrentTurn;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            if (faction.IsTribal()) continue;
            // Taken before the production is returned to the stock, so that the history entry
            // below holds just the difference made by the three calls in between.
            const int32_t vp = faction.GetVP();
            // Must follow the resolution of all areas: Transaction takes sold units off
            // ProductionList, and what is still listed at this point is the unsold part.
            faction.ReturnProductionToStock();
            faction.UnsoldProduction.Clear();
            faction.CheckTradeLists(false, true, true);
            History(faction, ProductionVPHistory, turn, faction.GetVP() - vp);
        }
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            // Indexing creates a zeroed entry for a faction that did not trade, and both reports
            // below are then skipped for it.
            const TTradeTotals& totals = FTotals[&faction];
            if (totals.QuantityBought > 0) {
                faction.GetGameEvents().MakeTextEvent("strAllTransactionsBuy", -1, 6,
                                                      std::to_string(totals.QuantityBought),
                                                      std::to_string(totals.ValueBought), "", "");
                History(faction, BoughtQuantityHistory, turn, Narrow(totals.QuantityBought));
                History(faction, BoughtQuantityHistory + 1, turn, Narrow(totals.ValueBought));
            }
            if (totals.QuantitySold > 0) {
                faction.GetGameEvents().MakeTextEvent("strAllTransactionsSell", -1, 6,
                                                      std::to_string(totals.QuantitySold),
                                                      std::to_string(totals.ValueSold), "", "");
                History(faction, BoughtQuantityHistory + 2, turn, Narrow(totals.QuantitySold));
                History(faction, BoughtQuantityHistory + 3, turn, Narrow(totals.ValueSold));
            }
        }
    }

private:
    // Gathers the requests and offers of the non-tribal factions that have a trade capital, lets
    // them weigh on the prices, then matches them until one side runs out.
    void ResolveArea(TTradeAreaInfo& area) {
        TFactions& factions = *FWorld.Factions();
        FLabel = area.Name + " Buy";
        // The lists are members reused for each area; without clearing them, requests and offers
        // left from the previous area would be matched here.
        FBuy.Clear();
        FSell.Clear();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            if (!faction.IsTribal() && faction.TradeCapitalRgn) faction.GetBuyList(FBuy, area.AreaUID, false);
        }
        FLabel = area.Name + " Sell";
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            if (!faction.IsTribal() && faction.TradeCapitalRgn)
                faction.GetSellList(FSell, area.AreaUID, true, false, false);
        }
        // Walks backwards because Delete shifts the later entries down. Empty offers have to go
        // before the price coefficients are altered and before Transaction, which treats one at
        // the head of the list as a logic error.
        for (int32_t i = FSell.Count() - 1; i >= 0; --i)
            if (FSell.Get(i)->Quantity <= 0) FSell.Delete(i);
        // Stands before the early return on purpose of order: an area with requests but no offers,
        // or offers but no requests, still influences the new prices although nothing is traded
        // there.
        FWorld.EcoModule()->AlterNewPricesCoeffs(FBuy, FSell);
        // Past this point both lists hold entries. The loop below ends because a Transaction call
        // either removes an entry or moves at least one unit, which lowers a request and an offer
        // alike.
        if (FBuy.Count() == 0 || FSell.Count() == 0) return;
        FLabel = area.Name + " Resolution";
        while (FBuy.Count() > 0 && FSell.Count() > 0) Transaction(area);
    }

    // Reports an inconsistency without stopping the market. The faction may be null, as an offer
    // can come without one; its name is then left empty.
    void ErrorLine(const char* text, const TFaction* faction, const TTradeAreaInfo& area) {
        UProfiler::WriteLog({"THost.CheckResourcesTransactions", text, faction ? faction->GetName() : "", "Area",
                             area.Name},
                            2);
    }

    // One pass of the matching: an offer drawn by price and quantity, a
    // request drawn by the seller's priorities among the buyers that can
    // pay, and at most one batch moved between them.
    void Transaction(TTradeAreaInfo& area) {
        FLabel = area.Name + " Reso1";
        // The head of the list decides which merchandise this pass trades, not which offer is
        // sold: the seller is drawn below from all offers of that merchandise.
        const TEcoResourceInfos* first = FSell.Get(0);
        if (first->Quantity <= 0) {
            ErrorLine("Erroneous logic while fetching a resource to sell, Seller:", first->Faction, area);
            FSell.Delete(0);
            return;
        }
        const int32_t merc = first->Merc;
        // The lowest price asked for this merchandise in the area is the yardstick against which
        // GetOfferWeight rates the competing offers.
        const int32_t lowest = TEcoModule::GetMinOfferPrice(merc, FSell);
        FLabel = area.Name + " Reso2";
        FBag.Clear();
        for (int32_t i = 0; i < FSell.Count(); ++i) {
            const TEcoResourceInfos* offer = FSell.Get(i);
            if (offer->Merc != merc) continue;
            // The bag carries list indexes, so FSell must not change between filling the bag and
            // drawing from it.
            FBag.Add(i, TEcoModule::GetOfferWeight(*offer, lowest), true);
        }
        TEcoResourceInfos* offer = FSell.Get(FBag.Draw(false, false));
        TFaction* seller = offer->Faction;
        // First limit of the batch; the request sets the second one below. With an offer of 40
        // units the batch starts at 25, with an offer of 8 it starts at 8.
        int32_t batch = std::min(offer->Quantity, BatchSize);

        FLabel = area.Name + " Reso3";
        // Drops requests with nothing left to buy before the bag is filled. Doing it afterwards
        // would shift the indexes the bag holds, and keeping them could lead to a batch of zero
        // units.
        for (int32_t j = FBuy.Count() - 1; j >= 0; --j) {
            const TEcoResourceInfos* request = FBuy.Get(j);
            if (request->Merc == merc && request->FactionUID != offer->FactionUID && request->Quantity <= 0) {
                ErrorLine("Erroneous logic while fetching a resource to buy, Buyer:", request->Faction, area);
                FBuy.Delete(j);
            }
        }
        // The same bag served the draw of the offer, so its sell indexes must be gone before buy
        // indexes go in.
        FBag.Clear();
        // Has to run before the loop below, which reads the Priority of the requests as their
        // weight in the draw. An offer without a faction leaves the priorities as they are.
        if (seller) seller->CalcBuyersPriority(FBuy, &area);
        for (int32_t j = 0; j < FBuy.Count(); ++j) {
            const TEcoResourceInfos* request = FBuy.Get(j);
            // A faction cannot buy from itself, and a request without a faction has no capital to
            // pay with.
            if (request->Merc != merc || request->FactionUID == offer->FactionUID || !request->Faction) continue;
            // Prices exactly the units this buyer would get, multiplied in 64 bits. With a batch
            // of 25, a request for 10 and a price of 3 the cost is 30, so a buyer with a capital
            // of 30 qualifies although a full batch would cost 75.
            const int64_t cost = int64_t(std::min(batch, request->Quantity)) * request->GetEffectivePrice();
            // The weight is at least 1, so a request with a priority of zero or below keeps a
            // small chance instead of dropping out of the draw.
            if (request->Faction->GetCapitalStock() >= cost) FBag.Add(j, double(std::max(1, request->Priority)), true);
        }
        FLabel = area.Name + " Reso4";
        if (FBag.Count() == 0) {
            FSell.Delete(0);
            return;
        }
        TEcoResourceInfos* request = FBuy.Get(FBag.Draw(false, false));
        TFaction* buyer = request->Faction;
        // Repeats the limit used for the cost test above, so the amount paid is the amount the
        // buyer was found able to pay and the purchase does not push its capital below zero.
        batch = std::min(batch, request->Quantity);
        // The deal is made at the buyer's price. The price asked by the seller has only influenced
        // which offer was drawn.
        const int32_t price = request->GetEffectivePrice();
        const int32_t value = Narrow(int64_t(price) * batch);

        FLabel = area.Name + " Reso5";
        buyer->SetCapitalStock(buyer->GetCapitalStock() - value);
        if (seller) seller->SetCapitalStock(seller->GetCapitalStock() + value);
        buyer->GetGameEvents().MakeResourcesBoughtEvent(offer->FactionUID, merc, batch, value);
        if (seller) seller->GetGameEvents().MakeResourcesSoldEvent(buyer->UID, merc, batch, value);
        TTradeTotals& bought = FTotals[buyer];
        bought.QuantityBought += batch;
        bought.ValueBought += value;
        // Without a seller this books under the null key, which Run does not look up, so such
        // sales appear in no report.
        TTradeTotals& sold = FTotals[seller];
        sold.QuantitySold += batch;
        sold.ValueSold += value;
        // Purchases count as plus and sales as minus in the same series, one series per
        // merchandise starting at NetBoughtHistory.
        History(*buyer, NetBoughtHistory + merc, FWorld.CurrentTurn, batch);
        if (seller) History(*seller, NetBoughtHistory + merc, FWorld.CurrentTurn, -batch);
        if (USettings::Verbosity_Econ)
            THost::Log({"Transaction Area", area.AreaUID, area.Name,
                        MercName(FWorld, merc) + " [UID " + std::to_string(merc) + "]", "sold by",
                        offer->FactionUID, seller ? seller->GetName() : "", "quantity", batch, "at",
                        std::to_string(price) + "\xA3", "bought by", int32_t(buyer->UID), buyer->GetName()});

        FLabel = area.Name + " Reso6";
        // From here on offer and request may be removed from their lists. The later steps
        // therefore rely on the locals seller, buyer, merc and batch and must not read the two
        // pointers again.
        offer->Quantity -= batch;
        if (offer->Quantity < 1) FSell.Delete(FSell.IndexOf(offer));
        request->Quantity -= batch;
        if (request->Quantity < 1) FBuy.Delete(FBuy.IndexOf(request));

        FLabel = area.Name + " Reso7";
        // The sell list is only the market's view; the goods themselves are booked in the seller's
        // ProductionList under merchandise, area and owner.
        TEcoResourceInfos* produced =
            seller ? seller->ProductionList.Find(merc, area.AreaUID, seller->UID) : nullptr;
        if (!produced) {
            ErrorLine("Erroneous logic while fetching a resource in the production list, Seller:", seller, area);
            return;
        }
        // Lowers the booked production by the units sold, so that ReturnProductionToStock does not
        // find them there at the end of the run. An entry sold out is removed.
        produced->Quantity -= batch;
        if (produced->Quantity < 1) seller->ProductionList.Delete(seller->ProductionList.IndexOf(produced));
        buyer->ChangeResource(merc, batch);
    }

    TGameSim& FWorld;
    // Owned by the caller, who reads it when reporting a failure.
    std::string& FLabel;
    // Requests and offers of the area being resolved; they shrink as batches are moved.
    TEcoResources FBuy, FSell;
    // Holds indexes into FSell for the first draw of a pass and into FBuy for the second.
    TRandomBag FBag;
    // Grows over all areas of the run. The key is the faction's address, with null standing for
    // offers without a faction.
    std::unordered_map<const TFaction*, TTradeTotals> FTotals;
};

// The census and income of one region into its controller's accumulators.
void CollectRegionTaxes(TFaction& controller, const TRegion& record, const TRegionCmn& common) {
    // A percentage: the controller taxes just the part of each class that its control covers. Of
    // 1000 peasants under a control of 60, it taxes 600.
    const int32_t control = record.GetControl();
    const int64_t census = controller.GetMinistryAlloc0();
    const int64_t income = controller.GetMinistryAlloc4();
    const bool full = record.ColonialStatus == 5 || record.ColonialStatus == 6;
    // Modifiers of the classes serviles to aristocrats: 179 down to 174 in
    // fully held regions, 185 down to 180 elsewhere.
    const int32_t firstKind = full ? 179 : 185;
    const int32_t classes[6] = {common.Serviles, common.Peasants,   common.Workers,
                                common.MiddleClass, common.UpperClass, common.Aristocrats};
    // Products of people, modifier and tax level stay undivided in 64 bits; CheckOthersTaxes
    // divides by 100000 once per faction. Rounding each region by itself would lose the small
    // amounts.
    int64_t censusSum = 0, incomeSum = 0;
    for (int32_t k = 0; k < 6; ++k) {
        const int64_t people = URound::NearestEven(classes[k] * double(control) / 100.0);
        const int64_t modifier = controller.FM_GetFacModValue(firstKind - k, -1);
        censusSum += people * modifier * census;
        incomeSum += people * modifier * income;
    }
    // Adds rather than assigns, since one controller usually gathers several regions. Fully held
    // regions go to slots 0 and 1, the others to 2 and 3, which is also the order of the history
    // series.
    controller.TaxAccumulators[full ? 0 : 2] += censusSum;
    controller.TaxAccumulators[full ? 1 : 3] += incomeSum;
}

// The contentment of the faction's owned national regions changes by the
// effects of its tax levels; crossing a threshold is told.
void ApplyTaxEffects(TFaction& faction, TRegionCmns& commons) {
    std::array<std::array<int32_t, 6>, 6> effects{};
    faction.GetTaxContentEffects(effects);
    // The net change per class, indexed from serviles at 0 to aristocrats at 5, in hundredths of a
    // percent. Effects are subtracted, so positive effects lower contentment: a row of 10, 5 and
    // four zeros gives -15, or -0.15%.
    std::array<int32_t, 6> change{};
    for (size_t c = 0; c < 6; ++c)
        for (size_t k = 0; k < 6; ++k) change[c] -= effects[c][k];
    static const char* const names[] = {"Content Change from taxes - Serviles", "Content Change from taxes - Peasants",
                                        "Content Change from taxes - Workers",  "Content Change from taxes - Middle",
                                        "Content Change from taxes - Upper",    "Content Change from taxes - Aristos"};
    for (size_t c = 0; c < 6; ++c) THost::Log({names[c], change[c], " in 1/100%"});
    TIntList& national = faction.GetNationalRgns();
    for (int32_t i = 0; i < national.Count(); ++i) {
        TRegionCmn* common = commons.Get(national.GetValue(i));
        // The list of national regions can include some that the faction does not own at present;
        // their population is left alone.
        if (!common || common->Owner != &faction) continue;
        const int32_t before = common->Contentment;
        // The arguments run from aristocrats down to serviles, the reverse of the index order of
        // change. Swapping them would compile without complaint and hit the wrong classes.
        common->ChgContentmentByClass(change[5], change[4], change[3], change[2], change[1], change[0], true);
        const int32_t after = common->Contentment;
        const char* key = nullptr;
        // A threshold counts as held when contentment equals it. Falling from 40 to 38 therefore
        // loses 40, climbing from 38 to 40 gains it, and moving from 40 to 42 tells nothing.
        // Several thresholds crossed at once still give a single message.
        for (int32_t t : ContentThresholds) {
            if (after < before && after < t && t <= before) key = "strPopulationContentTaxLose";
            if (after > before && before < t && t <= after) key = "strPopulationContentTaxGain";
        }
        if (key)
            faction.GetGameEvents().MakeTextEvent(key, common->UID, 6, common->GetDef() ? common->GetDef()->Name : "",
                                                  std::to_string(before), std::to_string(after), "");
    }
}

// The purchases the stocks cannot cover shrink to the stock; a purchase
// of a merchandise out of stock is dropped.
void RestrainPurchases(TFaction& faction, TDoubleList& purchases) {
    // A reference, not a snapshot: the colonial call has to see the stocks as the national sales
    // left them.
    const TDoubleList& stocks = faction.GetResources();
    // Backwards, because Delete would otherwise make the loop skip the entry that moves into the
    // freed place.
    for (int32_t i = purchases.GetCount() - 1; i >= 0; --i) {
        const int32_t merc = purchases.Keys.GetValue(i);
        if (!stocks.HasKey(merc)) {
            purchases.Delete(i);
            continue;
        }
        const int32_t stock = stocks.GetValue(merc);
        // With a stock of 4 a purchase of 10 becomes 4, with a stock of 0 it is removed, and a
        // purchase of 3 stays as it is.
        if (stock < purchases.Values.GetValue(i)) {
            if (stock < 1)
                purchases.Delete(i);
            else
                purchases.Values.SetValue(i, stock);
        }
    }
}

// What one market's sales bring: the taxes (market, internal-market
// penalty, luxury, foreign investment) and the producers' part.
struct TMarketSales {
    // Money amounts except Sold, which counts units. The taxes go to the treasury and Producers to
    // the capital stock.
    int32_t MarketTax = 0, PenaltyTax = 0, LuxuryTax = 0, InvestmentTax = 0, Producers = 0, Sold = 0;
    // The producers' part stays out of this sum because it is paid into another account.
    int32_t Taxes() const { return MarketTax + PenaltyTax + LuxuryTax + InvestmentTax; }
};

// The taxes of the sales values (the foreign-investment tax only with the
// factions to tell), the producers' income as capital and the goods taken
// from the stocks.
TMarketSales SellOnMarket(TFaction& faction, const TDoubleList& purchases, int32_t foods, int32_t goods,
                          int32_t luxuries, TFactions* everyone) {
    TMarketSales sales;
    const int32_t marketRate = faction.GetMinistryAlloc1();
    const int32_t luxuryRate = faction.GetMinistryAlloc2();
    const int32_t tariffRate = faction.GetMinistryAlloc3();
    const double sum = double(foods) + goods + luxuries;
    // With foods 100, goods 200, luxuries 100, a market rate of 10 and a luxury rate of 20, the
    // sum is 400, the market tax 40 and the luxury tax 20.
    sales.MarketTax = URound::NearestEven(marketRate / 100.0 * sum);
    // The tariff rate applies to the whole sum, and the internal-market penalty then decides which
    // percentage of that is due. On a sum of 400, a tariff of 10 and a penalty of 50 give 20.
    sales.PenaltyTax = URound::NearestEven(faction.GetInternalMarketPenalty() * (tariffRate / 100.0 * sum) / 100.0);
    sales.LuxuryTax = URound::NearestEven(luxuryRate / 100.0 * luxuries);
    if (everyone) {
        TFaction* investor = nullptr;
        const int32_t invested = faction.GetForeignInvestments(investor);
        sales.InvestmentTax = URound::NearestEven(marketRate / 100.0 * invested);
        const int32_t tax = sales.InvestmentTax;
        // The die is rolled only for a tax of 10 or more with a known investor. A roll within the
        // market rate, likelier the higher the rate, worsens the relationship and is told to all
        // factions. Otherwise control falls through to the quiet message for the taxing faction
        // alone.
        if (tax > 9 && investor && UGlobProc::Dice(100) <= marketRate) {
            investor->AlterRelationship(&faction, -1, true);
            for (int32_t f = 0; f < everyone->Count(); ++f)
                everyone->Get(f)->GetGameEvents().MakeTextEvent("strTaxOnForeignInvestmentBad", -1, 6,
                                                               investor->GetName(), faction.GetName(),
                                                               std::to_string(tax), "");
        } else if (tax > 0 && investor) {
            faction.GetGameEvents().MakeTextEvent("strTaxOnForeignInvestmentNorm", -1, 6, std::to_string(tax),
                                                  investor->GetName(), "", "");
        }
    }
    // Uses the taxes computed from the untouched values, so it has to stay independent of the
    // deductions made below on foods, goods and luxuries.
    faction.SetMoney(Narrow(int64_t(faction.GetMoney()) + sales.Taxes()));
    // From here the three values are turned into what the producers keep. Continuing the example
    // of 100, 200 and 100, the market rate of 10 leaves 90, 180 and 90.
    foods -= URound::NearestEven(marketRate * double(foods) / 100.0);
    goods -= URound::NearestEven(marketRate * double(goods) / 100.0);
    luxuries -= URound::NearestEven(marketRate * double(luxuries) / 100.0);
    // Charged on the luxuries remaining after the market tax: 20% of 90 is 18, which leaves 72 and
    // brings the producers' part to 90 + 180 + 72 = 342.
    luxuries -= URound::NearestEven(luxuryRate * double(luxuries) / 100.0);
    sales.Producers = foods + goods + luxuries;
    faction.SetCapitalStock(Narrow(int64_t(faction.GetCapitalStock()) + sales.Producers));
    for (int32_t i = 0; i < purchases.GetCount(); ++i) {
        // Takes the goods out of the stock. RestrainPurchases must have been applied to the same
        // list beforehand, otherwise more could be taken than is there.
        faction.ChangeResource(purchases.Keys.GetValue(i), -purchases.Values.GetValue(i));
        sales.Sold += purchases.Values.GetValue(i);
    }
    return sales;
}

// Shows market, luxury and penalty tax and then the total. The total also includes the
// foreign-investment tax, so on the national market it can exceed the three parts shown.
void TaxesMessage(TFaction& faction, const char* key, const TMarketSales& sales) {
    faction.GetGameEvents().MakeTextEvent(key, -1, 6, std::to_string(sales.MarketTax),
                                          std::to_string(sales.LuxuryTax), std::to_string(sales.PenaltyTax),
                                          std::to_string(sales.Taxes()));
}

// Both markets of one faction; the label names the step reached.
void RunPopulationMarkets(TFaction& faction, TFactions& everyone, int32_t turn, std::string& label) {
    const std::string who = std::to_string(int32_t(faction.UID)) + " " + faction.GetName();
    label = who + " Pop Needs";
    // Demand is worked out first, then the purchases for both markets at once, before either of
    // them is cut to the stock.
    faction.CalcPopDemand();
    label = who + " Pop Buy";
    faction.CalcPopBuyAllMarkets(false);
    label = who + " Restraints - National";
    // The national market is served first. With 10 units in stock, 7 bought nationally and 5 in
    // the colonies, the national sale leaves 3 and the colonial purchase is cut to 3.
    RestrainPurchases(faction, faction.NationalPurchases);
    label = who + " Sells - National";
    int32_t foodsPoints = 0, goodsPoints = 0, luxuriesPoints = 0, foods = 0, goods = 0, luxuries = 0;
    faction.GetNationalMarketsSummary(foodsPoints, goodsPoints, luxuriesPoints, foods, goods, luxuries);
    // Contentment points in hundredths of a percent: 250 points are shown to the player as 2.50.
    const int32_t points = foodsPoints + goodsPoints + luxuriesPoints;
    faction.ChangeNationalContentment(points, true);
    // Passing the factions switches on the foreign-investment tax. The colonial call passes null,
    // so that tax is raised once per faction and turn, not twice.
    const TMarketSales national = SellOnMarket(faction, faction.NationalPurchases, foods, goods, luxuries, &everyone);
    if (national.Sold > 0) {
        char contentment[32];
        std::snprintf(contentment, sizeof contentment, "%.2f", points / 100.0);
        faction.GetGameEvents().MakeNationalMarketResultEvent(national.Producers, 0, national.Sold, contentment);
        TaxesMessage(faction, "strNationalMarketTaxesResult", national);
    }
    label = who + " History - National";
    // Written even when nothing was sold, so the series get their zero for the turn, whereas the
    // messages above need a sale.
    History(faction, NationalMarketHistory, turn, national.Producers);
    History(faction, NationalMarketHistory + 1, turn, national.Taxes());
    History(faction, NationalMarketHistory + 2, turn, national.Sold);
    History(faction, NationalMarketHistory + 3, turn, points);
    label = who + " Restraints - Colonial";
    // Must wait until the national sale has taken its goods; cutting both lists at the start would
    // let the two markets sell the same units.
    RestrainPurchases(faction, faction.ColonialPurchases);
    label = who + " Sells - Colonial";
    // Reuses the three variables of the national market, whose values are no longer needed at this
    // point.
    faction.GetColonialMarketsValue(foods, goods, luxuries);
    const TMarketSales colonial = SellOnMarket(faction, faction.ColonialPurchases, foods, goods, luxuries, nullptr);
    if (colonial.Sold > 0) {
        faction.GetGameEvents().MakeColonialMarketResultEvent(colonial.Producers, 0, colonial.Sold);
        TaxesMessage(faction, "strColonialMarketTaxesResult", colonial);
    }
    label = who + " History - Colonial";
    History(faction, ColonialMarketHistory, turn, colonial.Producers);
    History(faction, ColonialMarketHistory + 1, turn, colonial.Taxes());
    History(faction, ColonialMarketHistory + 2, turn, colonial.Sold);
}

} // namespace UTradePhases

using namespace UTradePhases;

// Rebuilds the production of each non-tribal faction from nothing, area by area. ProductionList is
// what the market later sells from, and ProductionAllAreas keeps copies from which the transport
// fees are computed. Outside the advanced economy the phase counts as done without doing anything.
bool THost::CheckStructureProductions() {
    if (USettings::rulEconomyMode != 2) return true;
    return PhaseFrame("CheckStructureProductions", [this] {
        TraceData("CheckStructureUpkeepAndProductions", 0);
        TFactions& factions = *GameSim->Factions();
        TEcoModule* eco = GameSim->EcoModule();
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            if (faction.IsTribal()) continue;
            // Must come before the tests of TradeCapitalRgn below. A faction may end up without a
            // capital; its structures still produce, but its trade lists are not checked and the
            // market passes it over.
            faction.FindTradeCapital();
            if (TRegion* capital = faction.TradeCapitalRgn)
                TEcoResources::EcoLog({"Capital for ", int32_t(faction.UID), faction.GetName(), ":", capital->UID,
                                       capital->GetName()},
                                      0, false);
            // A failure here aborts the phase with the faction's name in the message instead of
            // going on to compute its production.
            if (!faction.CalcAllTradeAlgorithms())
                throw std::runtime_error(std::to_string(int32_t(faction.UID)) + " " + faction.GetName() +
                                         " CalcAllTradeAlgorithms");
            faction.ProductionList.Clear();
            faction.ProductionAllAreas.Clear();
            // Becomes true once the loop has reached the home area and that area was not skipped
            // by the state tests.
            bool homeMet = false;
            for (int32_t t = 0; eco && t < eco->Count(); ++t) {
                TTradeAreaInfo& area = *eco->Get(t);
                const int32_t state = faction.GetTradeAreaState(area.AreaUID);
                // The two skipped states differ only in the log: -1 passes silently, 0 leaves a
                // line.
                if (state == -1) continue;
                if (state == 0) {
                    TEcoResources::EcoLog({"Trade Area", area.AreaUID, area.Name, "without any CP, ignored."}, 0,
                                          false);
                    continue;
                }
                faction.CalcStructuresUpkeepAndProduction(faction.ProductionList, area.AreaUID, false);
                // ProductionList grows with each area, so the area test is needed: without it the
                // entries of earlier areas would be copied again on each later pass.
                for (int32_t e = 0; e < faction.ProductionList.Count(); ++e) {
                    const TEcoResourceInfos* entry = faction.ProductionList.Get(e);
                    if (entry->AreaUID == area.AreaUID)
                        faction.ProductionAllAreas.Add(TEcoResourceInfos::CreateCopy(*entry));
                }
                if (&area == faction.HomeTradeArea && faction.TradeCapitalRgn) homeMet = true;
            }
            if (homeMet) {
                // Done after the loop, so the stocks do not mix with the structures' output while
                // that is being copied into ProductionAllAreas.
                faction.AddStocksToHomeArea(true);
                TEcoResources::EcoLog({"Adding all factions stocks to Area", faction.HomeTradeArea->AreaUID,
                                       faction.HomeTradeArea->Name, "transactions."},
                                      0, false);
            }
            if (faction.TradeCapitalRgn) faction.CheckTradeLists(true, true, false);
        }
        TraceData("CheckStructureUpkeepAndProductions", 1);
    });
}

// Runs the trade market when both the economy and the commerce rules are at their advanced
// setting. Without an economy module nothing is traded, yet the phase still succeeds.
bool THost::CheckResourcesTransactions() {
    if (USettings::rulEconomyMode != 2 || USettings::rulCommerceMode != 2) return true;
    // Lives outside the guarded call because the second lambda reads it to report where the market
    // had got to.
    std::string label;
    const bool done = UProfiler::GuardedCall(
        "THost.CheckResourcesTransactions",
        [&] {
            if (GameSim->EcoModule()) TMarket(*GameSim, label).Run();
        },
        2, [&] { return TLogValues{label}; });
    if (!done) return false;
    ProcessMessages();
    Log({"Ending CheckResourcesTransactions"});
    return true;
}

// Pays the factions with commerce fleets for carrying the goods of an area. It relies on
// ProductionAllAreas as CheckStructureProductions filled it; since that list holds copies, the
// batches sold on the market do not reduce the volume carried.
bool THost::CheckTransportFees() {
    if (USettings::rulEconomyMode != 2) return true;
    Log({"Starting CheckTransportFees"});
    // The three phases that follow the trade market share this slot and restart it, so their
    // timings would spoil each other if they overlapped.
    UProfiler::ProfilerStart(TaxesSlot);
    const bool done = UProfiler::GuardedCall("THost.CheckTransportFees", [this] {
        TFactions& factions = *GameSim->Factions();
        TEcoModule* eco = GameSim->EcoModule();
        if (!eco) return;
        // Volume of goods per trade area, summed over all non-tribal factions.
        std::unordered_map<int32_t, int64_t> volumes;
        for (int32_t f = 0; f < factions.Count(); ++f) {
            const TFaction& faction = *factions.Get(f);
            if (faction.IsTribal()) continue;
            for (int32_t e = 0; e < faction.ProductionAllAreas.Count(); ++e) {
                const TEcoResourceInfos* entry = faction.ProductionAllAreas.Get(e);
                const int32_t state = faction.GetTradeAreaState(entry->AreaUID);
                // Areas in state 2 count in full, others by half and rounded down per entry: 7
                // units add 7 in the first case and 3 in the second.
                volumes[entry->AreaUID] += state == 2 ? entry->Quantity : entry->Quantity / 2;
            }
        }
        // Collects what a carrier earned over all areas, so that it gets one message and one
        // history entry instead of one per area.
        std::unordered_map<const TFaction*, int64_t> fees;
        std::vector<TFaction*> carriers;
        std::vector<int32_t> ships;
        for (int32_t t = 0; t < eco->Count(); ++t) {
            const TTradeAreaInfo& area = *eco->Get(t);
            const auto found = volumes.find(area.AreaUID);
            const double volume = found == volumes.end() ? 0.0 : double(found->second);
            area.GetCommerceFactions(carriers, true);
            ships.clear();
            int64_t total = 0;
            for (const TFaction* carrier : carriers) {
                // Pushed in the order of carriers; the payment loop pairs the two vectors by
                // index.
                ships.push_back(area.CountCommerceShips(*carrier));
                total += ships.back();
            }
            // Without ships nobody is paid, and the division by total below would have no meaning.
            if (total == 0) continue;
            for (size_t c = 0; c < carriers.size(); ++c) {
                TFaction& carrier = *carriers[c];
                const double share = carriers.size() == 1 ? 1.0 : double(ships[c]) / double(total);
                // With openness and attraction adding up to 120, half of the ships and a volume of
                // 1000, the first part gives 120 * 0.5 * 1000 / 200 = 300. A comTransportFeeValueH
                // of 50 then halves it to 150.
                const int32_t fee = UGlobProc::RandomRound((carrier.GetTradeOpenness() + carrier.GetTradeAttraction()) *
                                                          share * volume / 200.0 *
                                                          USettings::comTransportFeeValueH / 100.0);
                carrier.SetCapitalStock(carrier.GetCapitalStock() + fee);
                fees[&carrier] += fee;
            }
        }
        for (int32_t f = 0; f < factions.Count(); ++f) {
            TFaction& faction = *factions.Get(f);
            const auto found = fees.find(&faction);
            // The test against end must stand before the access to found->second, as a faction
            // without a commerce fleet has no entry.
            if (faction.IsTribal() || found == fees.end() || found->second <= 0) continue;
            faction.GetGameEvents().MakeTextEvent("strTransportFees", -1, 6, std::to_string(found->second), "", "",
                                                  "");
            History(faction, TransportFeesHistory, GameSim->CurrentTurn, Narrow(found->second));
        }
    }, 2);
    if (!done) return false;
    ProcessMessages();
    Log({"Ended CheckTransportFees", ElapsedMs(TaxesSlot), "ms"});
    return true;
}

// Works in separate passes over the factions: census and income, then the maritime tax, then the
// effects on contentment. The population's reaction thus comes after all the taxes of the turn
// have been collected.
bool THost::CheckOthersTaxes() {
    if (USettings::rulCommerceMode != 2 || USettings::rulSocialMode != 2) return true;
    Log({"Starting CheckOthersTaxes"});
    UProfiler::ProfilerStart(TaxesSlot);
    std::string label;
    const bool done = UProfiler::GuardedCall(
        "THost.CheckOthersTaxes",
        [&] {
            label = "Init";
            TFactions& factions = *GameSim->Factions();
            // Cleared even on turns without taxes, so the sums of an earlier collection do not
            // linger.
            for (int32_t f = 0; f < factions.Count(); ++f) factions.Get(f)->TaxAccumulators.fill(0);
            // A frequency of 0 (or below) switches the taxes off.
            const int32_t frequency = USettings::popTaxesContFrequency;
            // With a frequency of 3, taxes fall on the period indexes 0, 3, 6 and so on. The first
            // test also shields the modulo from a zero. Leaving here skips the maritime tax and
            // the contentment effects as well, and the phase still ends successfully.
            if (frequency <= 0 || ULocalize::GetTurnPeriodIndex(GameSim->CurrentTurn) % frequency != 0) return;
            TRegionCmns& commons = *GameSim->RegionCmns();
            for (int32_t r = 0; r < commons.Count(); ++r) {
                const TRegionCmn* common = commons.Get(r);
                TFaction* controller = common ? commons.GetController(common->UID) : nullptr;
                if (!controller || controller->IsTribal()) continue;
                // Control and colonial status come from the controller's own record of the region,
                // the class numbers from the common one. A region lacking that record brings no
                // tax.
                const TRegion* record = controller->GetRegions().Find(common->UID);
                if (!record) continue;
                label = "Tax collection " + std::to_string(int32_t(controller->UID)) + " " + controller->GetName();
                CollectRegionTaxes(*controller, *record, *common);
            }
            const int32_t turn = GameSim->CurrentTurn;
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (faction.IsTribal()) continue;
                const std::string who = std::to_string(int32_t(faction.UID)) + " " + faction.GetName();
                label = "Tax sum " + who;
                std::array<int32_t, 4> taxes{};
                for (size_t i = 0; i < 4; ++i)
                    taxes[i] = Narrow(URound::NearestEven(double(faction.TaxAccumulators[i]) / 100000.0));
                // From now on the accumulators hold the final amounts instead of the raw products,
                // so this division must not be applied to them a second time.
                for (size_t i = 0; i < 4; ++i) faction.TaxAccumulators[i] = taxes[i];
                faction.SetMoney(Narrow(int64_t(faction.GetMoney()) + taxes[0] + taxes[1] + taxes[2] + taxes[3]));
                // Slots 1 and 3 are the income tax of the two kinds of regions, slots 0 and 2 the
                // census; the player sees them added up, while the history keeps all four apart.
                if (taxes[1] + taxes[3] > 0)
                    faction.GetGameEvents().MakeTextEvent("strPopulationTaxOnIncome", -1, 6,
                                                          std::to_string(taxes[1] + taxes[3]), "", "", "");
                if (taxes[0] + taxes[2] > 0)
                    faction.GetGameEvents().MakeTextEvent("strPopulationTaxOnCensus", -1, 6,
                                                          std::to_string(taxes[0] + taxes[2]), "", "", "");
                for (int32_t i = 0; i < 4; ++i) History(faction, CensusFullHistory + i, turn, taxes[size_t(i)]);
            }
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (faction.IsTribal()) continue;
                label = "Maritime Tax " + std::to_string(int32_t(faction.UID)) + " " + faction.GetName();
                const int32_t maritime = faction.GetMaritimeTax();
                faction.SetMoney(faction.GetMoney() + maritime);
                if (maritime > 0)
                    faction.GetGameEvents().MakeTextEvent("strTaxMaritime", -1, 6, std::to_string(maritime), "", "",
                                                          "");
                History(faction, MaritimeTaxHistory, turn, maritime);
            }
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (faction.IsTribal()) continue;
                label = "Tax effects on population " + std::to_string(int32_t(faction.UID)) + " " + faction.GetName();
                ApplyTaxEffects(faction, commons);
            }
        },
        2, [&] { return TLogValues{label}; });
    if (!done) return false;
    ProcessMessages();
    Log({"Ended CheckOthersTaxes", ElapsedMs(TaxesSlot), "ms"});
    return true;
}

// Lets the population of the non-tribal factions buy from the stocks, which requires the economy,
// commerce and social rules at their advanced setting. The factions are handled one at a time,
// both markets of one before the next.
bool THost::CheckNational_Colonial_Markets() {
    if (USettings::rulEconomyMode != 2 || USettings::rulCommerceMode != 2 || USettings::rulSocialMode != 2)
        return true;
    UProfiler::ProfilerStart(TaxesSlot);
    Log({"Starting CheckNational_Colonial_Markets"});
    std::string label;
    const bool done = UProfiler::GuardedCall(
        "THost.CheckNational_Colonial_Markets",
        [&] {
            TFactions& factions = *GameSim->Factions();
            for (int32_t f = 0; f < factions.Count(); ++f) {
                TFaction& faction = *factions.Get(f);
                if (!faction.IsTribal()) RunPopulationMarkets(faction, factions, GameSim->CurrentTurn, label);
            }
        },
        2, [&] { return TLogValues{label}; });
    if (!done) return false;
    ProcessMessages();
    Log({"Ended CheckNational_Colonial_Markets", ElapsedMs(TaxesSlot), "ms"});
    return true;
}
