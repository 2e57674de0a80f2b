// Trade lists and trade areas of a faction: its offers and requests per
// trade area, the production of the turn, the turn upkeep of the lists and
// the faction's relation to every trade area (national, adjacent, its
// collection points, sea export and the resulting state code).
#include "factions/UFaction.h"

#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URound.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "factions/UEcoModule.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "database/URegionDefs.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace UFactionTrade {

TGameSim* WorldOf(const TFaction& faction) {
    return faction.GetWorld();
}

TEcoModule* EcoOf(const TFaction& faction) {
    const TGameSim* world = WorldOf(faction);
    return world ? world->EcoModule() : nullptr;
}

// An index out of range or a missing world gives null, so callers can pass an unchecked index but
// must test the result.
const TMerchandise* MercOf(const TFaction& faction, int32_t merc) {
    const TGameSim* world = WorldOf(faction);
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc) : nullptr;
}

std::string MercName(const TFaction& faction, int32_t merc) {
    const TMerchandise* def = MercOf(faction, merc);
    return def ? def->Name : "";
}

int32_t CurrentPrice(const TFaction& faction, int32_t merc) {
    const TEcoModule* eco = EcoOf(faction);
    return eco ? eco->GetPrice(merc) : 0;
}

// Some methods act differently while this is true: GetSellList then neither builds a missing
// production list nor counts the national stock, and CalcTradeAreaStates writes its log lines.
bool HostResolving(const TFaction& faction) {
    const TGameSim* world = WorldOf(faction);
    return world && world->Host() && world->Host()->Processing;
}

// The first match wins. The entry still belongs to the list, so the pointer must not be used after
// the entry is deleted.
TEcoResourceInfos* FindEntry(const TEcoResources& list, int32_t areaUID, int32_t merc) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        TEcoResourceInfos* entry = list.Get(i);
        if (entry->AreaUID == areaUID && entry->Merc == merc) return entry;
    }
    return nullptr;
}

// An areaUID of -1 sums over all areas. The sum is kept in 64 bits and limited at the end, so
// large lists cannot wrap around.
int32_t SumOf(const TEcoResources& list, int32_t merc, int32_t areaUID) {
    int64_t total = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TEcoResourceInfos* entry = list.Get(i);
        if (entry->Merc == merc && (areaUID == -1 || entry->AreaUID == areaUID)) total += entry->Quantity;
    }
    return int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// A new entry of the faction in the area.
std::unique_ptr<TEcoResourceInfos> NewEntry(TFaction& faction, int32_t areaUID, int32_t merc, int32_t quantity,
                                            int32_t price) {
    auto entry = std::make_unique<TEcoResourceInfos>();
    entry->Merc = merc;
    entry->Quantity = quantity;
    entry->AreaUID = areaUID;
    // Area is filled in only for an area the economy module knows; for -1 or an unknown area it is
    // left untouched.
    if (const TEcoModule* eco = EcoOf(faction); eco && areaUID != -1)
        if (const TTradeAreaInfo* trade = eco->GetTradeAreaByAreaUID(areaUID)) entry->Area = trade->Area;
    entry->FactionUID = faction.UID;
    entry->Faction = &faction;
    // Only -1 asks for the current price; any other value, 0 included, is stored as given.
    entry->Price = price == -1 ? CurrentPrice(faction, merc) : price;
    return entry;
}

// A copy keeping the stored price (and the premium on top of it).
std::unique_ptr<TEcoResourceInfos> CopyEntry(const TEcoResourceInfos& source) {
    auto copy = TEcoResourceInfos::CreateCopy(source);
    copy->Price = source.Price;
    return copy;
}

// The key of an area in the keyed lists.
int32_t KeyIndex(const TIntList& list, int32_t areaUID) {
    // Areas are keyed by their UID as decimal text, so area 12 is found under "12". Callers treat
    // a negative index as absent.
    return list.IndexOf(std::to_string(areaUID));
}

// The region lists were made with new in KeyedList and are freed here before their keys go.
// Pointers obtained earlier from GetCollectionPoints or GetCollectionNeighbours are invalid
// afterwards.
void ClearKeyed(TIntList& list) {
    for (int32_t i = 0; i < list.Count(); ++i) delete list.GetObject(i);
    list.Clear();
}

// A missing list is created on first use, so a key exists only for areas that were asked for here.
// The outer list keeps the new one until ClearKeyed.
TIntList* KeyedList(TIntList& list, int32_t areaUID) {
    const int32_t index = KeyIndex(list, areaUID);
    if (index >= 0) return static_cast<TIntList*>(list.GetObject(index));
    auto* regions = new TIntList();
    list.AddObject(std::to_string(areaUID), regions);
    return regions;
}

} // namespace UFactionTrade

using namespace UFactionTrade;

// ---- Capital and home area --------------------------------------------------------------------

void TFaction::FindTradeCapital() {
    int32_t value = 0;
    // The home area follows from the capital, so without a capital both are null. The methods that
    // add the national stock to one area's goods depend on this pair.
    TradeCapitalRgn = FindCapitalRgn(value, true, false);
    HomeTradeArea = TradeCapitalRgn ? static_cast<TTradeAreaInfo*>(TradeCapitalRgn->GetTradeArea()) : nullptr;
}

bool TFaction::IsHomeTradeArea(const TArea* area) const {
    return TradeCapitalRgn && HomeTradeArea && area && HomeTradeArea->Area == area;
}

// ---- Requests and offers ----------------------------------------------------------------------

bool TFaction::ChangeResourceBought(int32_t areaUID, int32_t merc, int32_t change, int32_t price, bool force) {
    // Unless forced, the area must be known and reachable by this faction. An unknown area is
    // logged as a logic error, an unreachable one is refused silently.
    if (!force) {
        TEcoModule* eco = EcoOf(*this);
        TTradeAreaInfo* trade = eco ? eco->GetTradeAreaByAreaUID(areaUID) : nullptr;
        if (!trade) {
            UProfiler::WriteLog({"TFaction.ChangeResourceBought", "Erroneous logic for faction", int32_t(UID), GetName()},
                                2);
            return false;
        }
        if (!trade->IsReachableBy(*this)) return false;
    }
    if (TEcoResourceInfos* request = FindBuyRequest(areaUID, merc)) {
        // The change is a difference, not a new amount: a request for 5 changed by -8 stops at 0
        // and is removed. An existing request keeps its old price, and a decrease without a
        // request does nothing yet still returns true.
        request->Quantity = std::max(0, request->Quantity + change);
        if (request->Quantity == 0) BuyRequests.Delete(BuyRequests.IndexOf(request));
    } else if (change > 0) {
        BuyRequests.Add(NewEntry(*this, areaUID, merc, change, price));
    }
    return true;
}

bool TFaction::ChangeResourceSold(int32_t areaUID, int32_t merc, int32_t change, int32_t price, bool cap) {
    // What can be offered is the area's production plus, in the home area only, the national
    // stock. With 4 produced and 6 in stock, a capped offer of 8 raised by 5 ends at 10 instead of
    // 13.
    int32_t available = GetProducedInArea(merc, areaUID);
    if (HomeTradeArea && HomeTradeArea->AreaUID == areaUID && TradeCapitalRgn) available += GetResource(merc);
    if (TEcoResourceInfos* offer = FindSellOffer(areaUID, merc)) {
        offer->Quantity = std::max(0, offer->Quantity + change);
        if (cap) offer->Quantity = std::min(offer->Quantity, available);
        if (offer->Quantity == 0) SellOffers.Delete(SellOffers.IndexOf(offer));
    } else if (change > 0) {
        // A capped new offer can shrink to 0 or less, and then no entry is made.
        const int32_t quantity = cap ? std::min(change, available) : change;
        if (quantity > 0) SellOffers.Add(NewEntry(*this, areaUID, merc, quantity, price));
    }
    return true;
}

// The caller receives copies, so changing them leaves the faction's requests alone. Without clear
// they are appended to what the list already holds.
void TFaction::GetBuyList(TEcoResources& list, int32_t areaUID, bool clear) {
    if (clear) list.Clear();
    for (int32_t i = 0; i < BuyRequests.Count(); ++i)
        if (BuyRequests.Get(i)->AreaUID == areaUID) list.Add(CopyEntry(*BuyRequests.Get(i)));
}

// Capping is not limited to the copies: the faction's own offers are lowered too, and those left
// with nothing are deleted.
void TFaction::GetSellList(TEcoResources& list, int32_t areaUID, bool cap, bool clear, bool /*withIntrinsic*/) {
    if (clear) list.Clear();
    const bool resolving = HostResolving(*this);
    // An empty production list would set the limit of offers outside the home area to 0 and delete
    // them, so production is computed first. During host processing the list is taken as it
    // stands.
    if (cap && !resolving && ProductionList.Count() == 0) {
        CalcAllTradeAlgorithms();
        GetStructuresProduction(ProductionList, areaUID, true, false);
    }
    const bool home = HomeTradeArea && TradeCapitalRgn && HomeTradeArea->AreaUID == areaUID;
    // Walking backwards keeps the remaining indices valid when an offer is deleted. It also means
    // the copies come out in reverse order.
    for (int32_t i = SellOffers.Count() - 1; i >= 0; --i) {
        TEcoResourceInfos* offer = SellOffers.Get(i);
        if (offer->AreaUID != areaUID) continue;
        if (cap) {
            int32_t available = GetProducedInArea(offer->Merc, areaUID);
            // The intrinsic production that withIntrinsic would add comes
            // with the intrinsic production rules.
            if (!resolving && home) available += GetResource(offer->Merc);
            offer->Quantity = std::min(offer->Quantity, available);
            if (offer->Quantity <= 0) {
                SellOffers.Delete(i);
                continue;
            }
        }
        list.Add(CopyEntry(*offer));
    }
}

TEcoResourceInfos* TFaction::FindBuyRequest(int32_t areaUID, int32_t merc) const {
    return FindEntry(BuyRequests, areaUID, merc);
}

TEcoResourceInfos* TFaction::FindSellOffer(int32_t areaUID, int32_t merc) const {
    return FindEntry(SellOffers, areaUID, merc);
}

int32_t TFaction::GetRequestedQuantity(int32_t merc) const {
    return SumOf(BuyRequests, merc, -1);
}

int32_t TFaction::GetOfferedQuantity(int32_t merc) const {
    return SumOf(SellOffers, merc, -1);
}

int32_t TFaction::GetProducedInArea(int32_t merc, int32_t areaUID) const {
    return SumOf(ProductionList, merc, areaUID);
}

void TFaction::GetUnsoldProduction(TEcoResources& list, int32_t areaUID, bool clear) const {
    if (clear) list.Clear();
    for (int32_t i = 0; i < ProductionList.Count(); ++i) {
        const TEcoResourceInfos* entry = ProductionList.Get(i);
        if (entry->AreaUID != areaUID) continue;
        auto copy = CopyEntry(*entry);
        const TEcoResourceInfos* offer = FindSellOffer(areaUID, entry->Merc);
        // With 10 produced and 4 on offer, 6 remain unsold. A good offered in full stays in the
        // list with quantity 0.
        copy->Quantity = std::max(0, entry->Quantity - (offer ? offer->Quantity : 0));
        list.Add(std::move(copy));
    }
}

void TFaction::FillUnsoldProduction(int32_t areaUID, bool clear) {
    GetUnsoldProduction(UnsoldProduction, areaUID, clear);
}

int32_t TFaction::GetEntryQuantity(const TEcoResources& list, int32_t areaUID, int32_t merc) {
    // The search runs from the end, so among duplicates the last entry counts, whereas FindEntry
    // returns the first.
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list.Get(i)->AreaUID == areaUID && list.Get(i)->Merc == merc) return list.Get(i)->Quantity;
    return 0;
}

namespace UFactionTrade {

// The goods of the entries at the percentage (negated for offers), then
// the capital they stand for, of opposite sign.
void ListValue(TFaction& faction, const TEcoResources& entries, TDoubleList& list, int32_t percent, int32_t sign) {
    // A request for 10 at 50 percent with a price of 3 enters 5 of the good and then -15 of
    // capital; an offer of the same size enters -5 and 15.
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const TEcoResourceInfos* entry = entries.Get(i);
        list.UpdateValue(entry->Merc, sign * URound::NearestEven(entry->Quantity * percent / 100.0), true, false);
    }
    const int32_t money = UMerchandise::AssetMercIndex[UMerchandise::mercMoney];
    const int32_t capital = UMerchandise::AssetMercIndex[UMerchandise::mercCapital];
    // The count is fixed before the loop because writing the capital can add a key. The loop
    // covers every good in the list, so goods the caller had already put there are valued as well.
    const int32_t count = list.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t merc = list.Keys.GetValue(i);
        // Money and capital are not priced, and without a capital index there is nowhere to book
        // the value.
        if (merc == money || merc == capital || capital < 0) continue;
        list.UpdateValue(capital, -CurrentPrice(faction, merc) * list.Values.GetValue(i), true, false);
    }
}

} // namespace UFactionTrade

void TFaction::GetBuyListValue(TDoubleList& list, int32_t percent) {
    ListValue(*this, BuyRequests, list, percent, 1);
}

void TFaction::GetSellListValue(TDoubleList& list, int32_t percent) {
    ListValue(*this, SellOffers, list, percent, -1);
}

// This faction is the seller rating each buyer. With a maritime rate of 10, an attraction of 100,
// a premium, a relationship of 40, a commerce treaty and 25 ships, the priority is -10 + 100 + 100
// + 20 + 50 + 10 = 270. Requests without a buyer keep their old priority.
void TFaction::CalcBuyersPriority(TEcoResources& requests, const TTradeAreaInfo* tradeArea) {
    const int32_t maritimeRate = GetMinistryAlloc5();
    for (int32_t i = 0; i < requests.Count(); ++i) {
        TEcoResourceInfos* request = requests.Get(i);
        TFaction* buyer = request->Faction;
        if (!buyer) continue;
        double value = buyer->GetTradeAttraction();
        if (request->Premium) value += 100;
        value += GetRelationship(buyer, false) / 2.0;
        if (buyer != this && HasTreatyAttribWith(buyer, "*Commerce*", true, 1)) value += 50;
        const int32_t ships = tradeArea ? tradeArea->GetCommerceShips(*buyer) : 0;
        request->Priority = URound::NearestEven(-maritimeRate + value + 2 * std::sqrt(double(ships)));
    }
}

void TFaction::PruneUnreachableBuyRequests() {
    // Without an economy module no area can be found, and every request is dropped.
    const TEcoModule* eco = EcoOf(*this);
    for (int32_t i = BuyRequests.Count() - 1; i >= 0; --i) {
        const TTradeAreaInfo* trade = eco ? eco->GetTradeAreaByAreaUID(BuyRequests.Get(i)->AreaUID) : nullptr;
        if (!trade || !trade->IsReachableBy(*this)) BuyRequests.Delete(i);
    }
}

void TFaction::AddStocksToHomeArea(bool empty) {
    if (!HomeTradeArea) return;
    const int32_t areaUID = HomeTradeArea->AreaUID;
    // The loop runs over a copy because SetResource below changes the faction's stocks during the
    // walk.
    const TDoubleList stocks = [this] {
        TDoubleList copy;
        copy.Assign(GetResources(), true);
        return copy;
    }();
    for (int32_t i = 0; i < stocks.GetCount(); ++i) {
        const int32_t merc = stocks.Keys.GetValue(i);
        const int32_t amount = stocks.Values.GetValue(i);
        const TMerchandise* def = MercOf(*this, merc);
        if (!def || !def->CanTrade) continue;
        // Stock is added to an existing production entry of the good, so the home area does not
        // get a second entry for it.
        if (TEcoResourceInfos* entry = FindEntry(ProductionList, areaUID, merc))
            entry->Quantity += amount;
        else
            ProductionList.Add(NewEntry(*this, areaUID, merc, amount, -1));
        // With empty set, the goods are moved rather than copied. Goods that cannot be traded were
        // skipped above and stay in stock.
        if (empty) SetResource(merc, 0);
    }
}

// Immaterial goods return from everywhere, others only from areas in state 2 to 4. Goods in other
// areas are not added to the stock and vanish when the list is cleared, so the area states must be
// up to date before this call.
void TFaction::ReturnProductionToStock() {
    const TEcoModule* eco = EcoOf(*this);
    for (int32_t i = 0; i < ProductionList.Count(); ++i) {
        const TEcoResourceInfos* entry = ProductionList.Get(i);
        const TMerchandise* def = MercOf(*this, entry->Merc);
        const int32_t state = GetTradeAreaState(entry->AreaUID);
        if (!((def && def->Immaterial) || (state >= 2 && state <= 4))) continue;
        ChangeResourceOfEntry(entry->Merc, entry->Quantity, entry);
        const TTradeAreaInfo* trade = eco ? eco->GetTradeAreaByAreaUID(entry->AreaUID) : nullptr;
        TEcoResources::EcoLog({"Production from:", entry->AreaUID, trade ? trade->Name : "", "added to stock:",
                               MercName(*this, entry->Merc), "Qte:", entry->Quantity},
                              0, false);
    }
    ProductionList.Clear();
}

// The three flags are independent: limit offers to the goods available, take over current prices,
// and count down the remaining turns. Matching requests against the offered totals happens
// whatever the flags are.
void TFaction::CheckTradeLists(bool cap, bool refreshPrice, bool countdown) {
    // A faction without a trade capital keeps no offers or requests at all.
    if (!TradeCapitalRgn) {
        SellOffers.Clear();
        BuyRequests.Clear();
    }
    for (int32_t i = SellOffers.Count() - 1; i >= 0; --i) {
        TEcoResourceInfos* offer = SellOffers.Get(i);
        if (refreshPrice) offer->Price = CurrentPrice(*this, offer->Merc);
        if (cap) {
            int32_t available = GetProducedInArea(offer->Merc, offer->AreaUID);
            if (HomeTradeArea && HomeTradeArea->AreaUID == offer->AreaUID) available += GetResource(offer->Merc);
            offer->Quantity = std::min(offer->Quantity, available);
            if (offer->Quantity <= 0) {
                SellOffers.Delete(i);
                continue;
            }
        }
        // An entry with one turn left reaches 0 here and is deleted in the same call.
        if (countdown && --offer->TurnsLeft <= 0) SellOffers.Delete(i);
    }
    TEcoModule* eco = EcoOf(*this);
    // The totals are summed only after offers were capped and expired, since the requests below
    // are compared with them.
    if (eco) eco->SumTradeRequests();
    for (int32_t i = BuyRequests.Count() - 1; i >= 0; --i) {
        TEcoResourceInfos* request = BuyRequests.Get(i);
        if (refreshPrice) request->Price = CurrentPrice(*this, request->Merc);
        if (countdown && --request->TurnsLeft <= 0) {
            BuyRequests.Delete(i);
            continue;
        }
        const TTradeAreaInfo* trade = eco ? eco->GetTradeAreaByAreaUID(request->AreaUID) : nullptr;
        // An unknown area counts as offering nothing, so its request is cancelled with an event.
        const int32_t offered = trade ? trade->OfferedTotals.GetValue(request->Merc) : 0;
        const std::string mercName = MercName(*this, request->Merc);
        const std::string areaName = trade ? trade->Name : "";
        // The event is placed in the first region of the area, or at -1 when the area has none.
        const int32_t firstRegion = trade && trade->Area && trade->Area->Count() > 0 ? trade->Area->GetValue(0) : -1;
        if (offered <= 0)
            GetGameEvents().MakeTextEvent(ULocalize::Localize("strAbortBuyRequest"), firstRegion, 6, mercName,
                                          areaName, "", "");
        else if (offered < request->Quantity)
            GetGameEvents().MakeTextEvent(ULocalize::Localize("strLowerBuyRequest"), firstRegion, 6, mercName,
                                          areaName, std::to_string(offered), "");
        // A request for 10 with 6 on offer is lowered to 6 after the event, and one with nothing
        // on offer is removed. The total is not used up along the way: each request is compared
        // with the full offer.
        request->Quantity = std::min(request->Quantity, offered);
        if (request->Quantity <= 0) BuyRequests.Delete(i);
    }
}

// Without sumFirst the totals are read as they stand, so the caller must have had them summed
// already.
void TFaction::GetTradeAvails(int32_t merc, std::vector<TTradeAvail>& list, bool sumFirst) {
    list.clear();
    TEcoModule* eco = EcoOf(*this);
    if (!eco) return;
    if (sumFirst) eco->SumTradeRequests();
    for (int32_t i = 0; i < eco->Count(); ++i) {
        const TTradeAreaInfo* trade = eco->Get(i);
        const int32_t offered = trade->OfferedTotals.GetValue(merc);
        // Areas offering nothing of the good are left out, while unreachable ones stay in the list
        // and are marked as such.
        if (offered == 0) continue;
        TTradeAvail avail;
        avail.MercIndex = merc;
        avail.AreaUID = trade->AreaUID;
        avail.Reachable = trade->IsReachableBy(*this);
        avail.Offered = offered;
        avail.Requested = trade->RequestedTotals.GetValue(merc);
        if (avail.Reachable) {
            const TEcoResourceInfos* own = FindBuyRequest(trade->AreaUID, merc);
            // The own request is shown at no more than the offer, so a request for 10 against 7
            // reads as 7.
            avail.OwnRequest = std::min(own ? own->Quantity : 0, offered);
        }
        list.push_back(avail);
    }
    // The largest offers come first; the stable sort leaves areas with equal offers in the economy
    // module's order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TTradeAvail& a, const TTradeAvail& b) { return a.Offered > b.Offered; });
}

int32_t TFaction::GetTradeAreaState(int32_t areaUID) const {
    // An area without a stored state reads as -1, which CalcTradeAreaStates itself never stores.
    int32_t state = -1;
    TradeAreaStates.TryGetValue(areaUID, state, -1);
    return state;
}

// ---- Area computations ------------------------------------------------------------------------

bool TFaction::CalcAllTradeAlgorithms() {
    const std::string head = std::to_string(int32_t(UID)) + " " + GetName();
    std::string label;
    try {
        label = head + " CalcNationalTradeAreasMembership";
        CalcNationalTradeAreasMembership();
        label = head + " CalcNationalTradeAreasAdjMembership";
        CalcNationalTradeAreasAdjMembership();
        label = head + " CalcAllTradeAreasCollectionPoints";
        CalcAllTradeAreasCollectionPoints(true);
        label = head + " CalcTradeAreasWithSeaExport";
        CalcTradeAreasWithSeaExport();
        label = head + " CalcTradeAreaStates";
        CalcTradeAreaStates();
    } catch (const std::exception& error) {
        // The label names the step that threw. Later steps have not run, so their lists still hold
        // the results of an earlier calculation.
        UProfiler::WriteLog({"TFaction.UnSerialize", "Exception caught:", error.what(), "LogStep:", label}, 2);
        return false;
    }
    return true;
}

namespace UFactionTrade {

// The trade area of every national region that has one, in list order;
// nothing outside the advanced economy and commerce.
std::vector<const TTradeAreaInfo*> NationalRegionTradeAreas(TFaction& faction) {
    // An area appears once for each national region in it, so callers have to skip repeats
    // themselves.
    std::vector<const TTradeAreaInfo*> areas;
    if (USettings::rulEconomyMode != 2 || USettings::rulCommerceMode != 2) return areas;
    const TRegionDefs* map = URegionDefs::RegionDefs;
    TIntList& national = faction.GetNationalRgns();
    for (int32_t i = 0; i < national.Count(); ++i) {
        const TRegionDef* def = map ? map->Get(national.GetValue(i)) : nullptr;
        if (const auto* trade = def ? static_cast<const TTradeAreaInfo*>(def->TradeArea) : nullptr)
            areas.push_back(trade);
    }
    return areas;
}

} // namespace UFactionTrade

void TFaction::CalcNationalTradeAreasMembership() {
    NationalTradeAreas.Clear();
    for (const TTradeAreaInfo* trade : NationalRegionTradeAreas(*this)) {
        if (NationalTradeAreas.IndexOf(trade->Area) >= 0) continue;
        NationalTradeAreas.Add(trade->Area);
        TEcoResources::EcoLog({"Metropolitan area for", GetName(), "is part of trade Area", trade->Name}, 0, false);
    }
}

void TFaction::CalcNationalTradeAreasAdjMembership() {
    AdjTradeAreas.Clear();
    for (const TTradeAreaInfo* trade : NationalRegionTradeAreas(*this))
        for (TArea* area : trade->AdjacentTradeAreas) {
            // National areas are left out here, which is why the membership must be calculated
            // first; the second test keeps an area bordering several national ones from being
            // listed twice.
            if (NationalTradeAreas.IndexOf(area) >= 0 || AdjTradeAreas.IndexOf(area) >= 0) continue;
            AdjTradeAreas.Add(area);
            TEcoResources::EcoLog({"Metropolitan area for", GetName(), "is adjacent to trade Area", area->Name}, 0,
                                  false);
        }
}

bool TFaction::HasStructuresInArea(const TArea* area) const {
    if (!area) return false;
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TRegion* record = records.Get(r);
        if (record->HasStructures() && area->ContainsRegion(record->UID)) return true;
    }
    return false;
}

// Without withNeighbours the neighbour lists are neither cleared nor rebuilt and keep their former
// content.
void TFaction::CalcAllTradeAreasCollectionPoints(bool withNeighbours) {
    // Clearing comes before the rule test, so other economy or commerce modes leave the faction
    // without collection points instead of with old ones.
    ClearKeyed(CollectionPoints);
    if (withNeighbours) ClearKeyed(CollectionNeighbours);
    const TEcoModule* eco = EcoOf(*this);
    if (!eco || USettings::rulEconomyMode != 2 || USettings::rulCommerceMode != 2) return;
    const TRegionDefs* map = URegionDefs::RegionDefs;
    // The neighbours listed under the area being walked, by region UID.
    std::vector<bool> listed(size_t(map ? map->Count() : 0));
    for (int32_t t = 0; t < eco->Count(); ++t) {
        const TTradeAreaInfo* trade = eco->Get(t);
        if (!HasStructuresInArea(trade->Area)) continue;
        // The marks are reset for each area, because one region may be a neighbour of points in
        // several areas.
        std::fill(listed.begin(), listed.end(), false);
        for (int32_t i = 0; i < trade->Area->Count(); ++i) {
            const int32_t regionUID = trade->Area->GetValue(i);
            const TRegion* record = GetRegions().Fetch(regionUID, false);
            if (!record || !record->IsECCRegion(true)) continue;
            // The key is made at the first collection point found, so an area without any has no
            // list. CalcTradeAreaStates relies on this when it takes a null result as no points.
            KeyedList(CollectionPoints, trade->AreaUID)->AddValue(regionUID);
            if (!withNeighbours) continue;
            TIntList* neighbours = KeyedList(CollectionNeighbours, trade->AreaUID);
            // Both outer lists must hold an area at the same index. They gain their keys together
            // in this loop, so a difference means they have fallen out of step and the calculation
            // stops.
            if (KeyIndex(CollectionPoints, trade->AreaUID) != KeyIndex(CollectionNeighbours, trade->AreaUID)) {
                UProfiler::WriteLog({"TFaction.CalcAllTradeAreasCollectionPoints", "Erroneous logic, in trade area",
                                     trade->AreaUID, trade->Name},
                                    2);
                return;
            }
            const TRegionDef* def = map ? map->Get(regionUID) : nullptr;
            if (!def) continue;
            for (int32_t neighbour : def->Links.RegionIDs()) {
                GetRegions().Fetch(neighbour, true);
                // A region linked to two collection points is listed once, and the range test
                // protects the access to the marks.
                if (neighbour < 0 || size_t(neighbour) >= listed.size() || listed[size_t(neighbour)]) continue;
                listed[size_t(neighbour)] = true;
                neighbours->AddValue(neighbour);
            }
        }
    }
}

// Null means the area has no collection point. The list remains the faction's and is freed at the
// next calculation.
const TIntList* TFaction::GetCollectionPoints(int32_t areaUID) const {
    const int32_t index = KeyIndex(CollectionPoints, areaUID);
    return index >= 0 ? static_cast<const TIntList*>(CollectionPoints.GetObject(index)) : nullptr;
}

const TIntList* TFaction::GetCollectionNeighbours(int32_t areaUID) const {
    const int32_t index = KeyIndex(CollectionNeighbours, areaUID);
    return index >= 0 ? static_cast<const TIntList*>(CollectionNeighbours.GetObject(index)) : nullptr;
}

void TFaction::CalcTradeAreasWithSeaExport() {
    SeaExportAreas.Clear();
    const TEcoModule* eco = EcoOf(*this);
    if (!eco) return;
    for (int32_t t = 0; t < eco->Count(); ++t) {
        const TTradeAreaInfo* trade = eco->Get(t);
        const TIntList* points = GetCollectionPoints(trade->AreaUID);
        if (!points) continue;
        for (int32_t i = 0; i < points->Count(); ++i) {
            TRegion* record = GetRegions().Fetch(points->GetValue(i), false);
            if (!record) continue;
            // The harbour flags are refreshed here, as the next line reads them from the record.
            record->CalcOperatingHarbor();
            bool qualifies = !record->HarborOperating && !record->HarborLandlocked;
            if (!qualifies)
                if (const TStructure* harbour = record->GetHarbor())
                    qualifies = HasInvestmentRightIn(harbour->Faction);
            if (!qualifies) continue;
            // The ships are looked for in the MTB regions of the area, not at the collection
            // point. One region with ships is enough.
            bool ships = false;
            for (int32_t m = 0; m < trade->MTBRegions.Count() && !ships; ++m)
                if (const TRegion* mtb = GetRegions().Fetch(trade->MTBRegions.GetValue(m), false))
                    ships = mtb->GetCommerceShips(true) > 0;
            if (ships) SeaExportAreas.AddValue(trade->AreaUID);
            // The ship test gives the same result for every point of the area, so the first
            // qualifying point settles the matter and the rest need no look.
            break;
        }
    }
}

void TFaction::CalcTradeAreaStates() {
    TradeAreaStates.Clear();
    const TEcoModule* eco = EcoOf(*this);
    // The states were cleared just before, so without an economy module or for kind 3 every area
    // reads as -1.
    if (!eco || GetKind() == 3) return;
    const bool resolving = HostResolving(*this);
    for (int32_t t = 0; t < eco->Count(); ++t) {
        const TTradeAreaInfo* trade = eco->Get(t);
        const bool home = NationalTradeAreas.IndexOf(trade->Area) >= 0 || AdjTradeAreas.IndexOf(trade->Area) >= 0;
        const bool sea = SeaExportAreas.Contains(trade->AreaUID, false);
        const bool points = GetCollectionPoints(trade->AreaUID) != nullptr;
        // An adjacent area with collection points but no sea export gets 3, a distant one in the
        // same position gets 1. Sea export is tested before points because every sea export area
        // has points as well and would otherwise never reach 2 or 4.
        int32_t state = -1;
        if (home && sea)
            state = 4;
        else if (home && points)
            state = 3;
        else if (sea)
            state = 2;
        else if (points)
            state = 1;
        else if (HasStructuresInArea(trade->Area))
            state = 0;
        // Skipping -1 keeps areas without any link out of the table and also keeps the index into
        // the texts below within 0 to 4.
        if (state == -1) continue;
        TradeAreaStates.Add(trade->AreaUID, state);
        if (!resolving) continue;
        static const char* const texts[] = {"Unlinked", "Not adj to Met and Land Locked", "Not adj to Met, but Sea Export",
                                            "Is Met or Adj to Met, only Land Export",
                                            "Is Met or Adj to Met Land + Sea Export"};
        TEcoResources::EcoLog({texts[state], trade->Name}, 0, false);
    }
}
