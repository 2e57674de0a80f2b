// The game-wide half of the economy: the trade areas of the map (read once
// from "TradeAreas.ini" of the GameData folder), the current price of every
// merchandise and the price coefficients of the turn, moved from the offers
// and requests of each trade area and then turned into new prices.
//
// "TradeAreas.ini" holds one trade area per line: the area UID, then the
// region indexes of its maritime trade (MTB) regions, parted by "|" ("$"
// aliases allowed). Building the module links the map to it: every region
// definition gets its trade area, an MTB flag and the trade areas it serves
// as MTB region; the map gets the list of all MTB regions; every area of a
// trade area points back to it.
#pragma once

#include "core/UGlobClasses.h"
#include "database/UArea.h"

#include <cstdint>
#include <string>
#include <vector>

class TEcoModule;
class TEcoResources;
class TEcoResourceInfos;
class TFaction;
class TGameSim;

class TTradeAreaInfo : public TObject {
public:
    TEcoModule* Owner = nullptr;
    std::string Name;      // the area's name
    int32_t AreaUID = -1;  // the area the trade area covers
    TArea* Area = nullptr; // that area
    TIntList MTBRegions;   // region indexes carrying its maritime trade, in file order
    // The areas of the other trade areas of the same kind that touch this one.
    TAreaRefs AdjacentTradeAreas;
    TDoubleList OfferedTotals;   // merchandise to all factions' sell offers here
    TDoubleList RequestedTotals; // merchandise to all factions' buy requests here

    // Adds to the list (emptied first with clear) each faction, once, that
    // has a stack with commerce ships in one of the MTB regions.
    void GetShippingFactions(std::vector<TFaction*>& list, bool clear) const;
    // The faction's commerce ships summed over the MTB regions, whether
    // they lie in a commerce zone or not.
    int32_t GetCommerceShips(const TFaction& faction) const;
    // The faction reaches the area: by its commerce ships in the MTB
    // regions, as a national or adjacent area, or through another faction
    // of kind 0 whose capital lies here and whose commerce ships sail in the
    // trade area of this faction's capital.
    bool IsReachableBy(TFaction& faction) const;
    // Every faction that is not tribal, once, whose national or adjacent
    // national trade areas hold this area.
    void GetMemberFactions(std::vector<TFaction*>& list, bool clear) const;
    // Every faction, once, with a stack holding commerce ships in one of the
    // regions of the area.
    void GetCommerceFactions(std::vector<TFaction*>& list, bool clear) const;
    // The commerce ships of the faction's naval stacks in the regions of the
    // area.
    int32_t CountCommerceShips(const TFaction& faction) const;
};

class TEcoModule : public TObjectList<TTradeAreaInfo> {
public:
    // Builds the module and reads "TradeAreas.ini" of the economy data
    // folder; without the file the module has no trade area.
    explicit TEcoModule(TGameSim* owner);
    // Takes back the links it set on the map and the areas.
    ~TEcoModule() override;
    TEcoModule(const TEcoModule&) = delete;
    TEcoModule& operator=(const TEcoModule&) = delete;

    TGameSim* Owner = nullptr;
    TIntList TradeAreaIndexes; // the area UID of every trade area, in file order
    TDoubleList Prices;        // merchandise UID to current price
    TDoubleList PricesCoeffs;  // merchandise UID to the coefficient of the turn, in percent

    // The trade area at index; outside the list logged as critical and
    // answered with the first; nothing without trade areas.
    TTradeAreaInfo* Get(int32_t index) const;
    void Add(std::unique_ptr<TTradeAreaInfo> area) { TObjectList::Add(std::move(area)); }
    // The first trade area whose area holds the region; nothing when none.
    TTradeAreaInfo* GetTradeAreaOfRegion(int32_t region) const;
    TTradeAreaInfo* GetTradeAreaByAreaUID(int32_t areaUID) const;

    // Appends the sell offers of the area of every faction that is not
    // tribal and not the excluded one (the list emptied first with clear).
    void CollectSellOffers(TEcoResources& list, int32_t areaUID, bool cap, bool withIntrinsic,
                           int32_t excludedFactionUID, bool clear) const;
    // The lowest effective price among the entries of the merchandise; the
    // largest integer when there is none.
    static int32_t GetMinOfferPrice(int32_t merc, const TEcoResources& entries);
    // The weight of a sell offer in the market's draw among the offers of
    // its merchandise: J + min(J, a fifth of its quantity), J = 100 x
    // (lowest price / its price)^2, times its seller's trade openness / 100,
    // each rounded; at least 1.
    static int32_t GetOfferWeight(const TEcoResourceInfos& offer, int32_t lowestPrice);

    // The current price, else the merchandise's base price (0 for an
    // unknown merchandise).
    int32_t GetPrice(int32_t merc) const;
    // Stores max(1, price).
    void SetPrice(int32_t merc, int32_t price);
    // Sum of price x quantity over the pairs of the list.
    int32_t GetListValue(const TDoubleList& list) const;

    // Under rulEconomyMode 2 and above: every trade area's offered and
    // requested totals anew from the factions' sell offers and buy requests
    // (totals below 1 dropped).
    void SumTradeRequests();
    // Every merchandise of the database at coefficient 100.
    void ResetPricesCoeffs();
    // Moves the coefficients from the buy requests and sell offers of one
    // trade area: each merchandise offered there steps by the ratio of
    // requests to offers, scaled by how far its price stands from its base,
    // within 25 to 125; a coefficient at 25 stays for the turn.
    void AlterNewPricesCoeffs(const TEcoResources& requests, const TEcoResources& offers);
    // Turns the coefficients into prices (between 55 % and 200 % of the
    // base); at coefficient 100 a price away from its base drifts back one
    // unit on one roll in ten. Every change is told to every faction.
    void ApplyNewPrices();
    // Tells every faction the new price (a text message of kind 6 with the
    // merchandise's name and the price) under the key it answers:
    // "strMerchPriceNominal" at the base price, else "strMerchPriceUp" or
    // "strMerchPriceDown".
    std::string PostPriceMessage(int32_t merc, int32_t price, bool rising);
    // Empties the list, then adds every merchandise converting into merc.
    void GetMercsConvertingTo(int32_t merc, TIntList& list) const;
    // The price list as "merchandise|price|" pairs, "NULL" when empty.
    std::string SerializePrices() const;
    void UnSerializePrices(const std::string& text);
    // Writes the title line, then "name;value" for every merchandise in UID
    // order (only those of a non-zero value when asked) into the file, after
    // what it held when appending.
    void WriteResourcesCsv(const std::string& title, const TDoubleList& values, const std::string& fileName,
                           bool nonZeroOnly, bool append) const;
    // The lines WriteResourcesCsv writes for one title, appended to the text.
    void AppendResourcesCsv(const std::string& title, const TDoubleList& values, bool nonZeroOnly,
                            std::string& text) const;

private:
    void ReadTradeAreas(const std::string& file);
    void ReadTradeAreaLine(const std::string& line);
    void LinkMap();
    void UnlinkMap();
};
