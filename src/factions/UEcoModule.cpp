/*
 * Builds trade areas from a text file, ties them to the map, and moves merchandise prices by what
 * is requested and offered. The constructor reads the file and then links the trade areas with
 * areas and region definitions through plain pointers, which the destructor takes back. A price
 * round needs ResetPricesCoeffs first, then AlterNewPricesCoeffs for each pair of requests and
 * offers, then ApplyNewPrices, with PricesCoeffs carrying the result from one to the next. The
 * trade areas themselves tell which factions have ships, membership or access there, and reach the
 * world through their Owner module.
 */
#include "factions/UEcoModule.h"

#include "core/UFileParser.h"
#include "core/UGlobProc.h"
#include "core/UGlobVar.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UMerchandise.h"
#include "database/URegionDefs.h"
#include "factions/UEcoResources.h"
#include "factions/UEconomy.h"
#include "factions/UFaction.h"
#include "platform/UPlatFiles.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Coefficient bounds in percent.
constexpr int32_t MinCoeff = 25;
constexpr int32_t MaxCoeff = 125;

// The step of a coefficient by the ratio of requests to offers: the first
// row whose threshold the ratio reaches; positive steps at most the offers,
// negative ones at least minus the offers.
struct TCoeffStep {
    double Ratio;
    int32_t Step;
};
// Must stay sorted from the highest threshold down, because CoeffStep takes the first row that
// fits. A ratio of 0.85 gives 6, 0.50 still gives 2, and 0.49 already gives -2.
constexpr TCoeffStep CoeffSteps[] = {
    {0.90, 10}, {0.80, 6}, {0.70, 3}, {0.50, 2}, {0.30, -2}, {0.20, -3}, {0.10, -6}, {0.0, -10},
};

// The offers limit the step in both directions, so a tiny market moves little: with 4 units
// offered, a step of 10 becomes 4 and a step of -10 becomes -4.
int32_t CoeffStep(double ratio, int32_t offered) {
    for (const TCoeffStep& row : CoeffSteps)
        if (ratio >= row.Ratio)
            return row.Step > 0 ? std::min(row.Step, offered) : std::max(row.Step, -offered);
    // Reached by a negative ratio, which a negative offered total produces; the coefficient then
    // stays put.
    return 0;
}

// The quantities of the entries by merchandise, several entries of one
// merchandise adding up.
void SumEntries(const TEcoResources& entries, TDoubleList& totals) {
    for (int32_t i = 0; i < entries.Count(); ++i) {
        const TEcoResourceInfos* entry = entries.Get(i);
        totals.UpdateValue(entry->Merc, entry->Quantity, true, false);
    }
}

const TMerchandises* Merchandises(const TGameSim* world) {
    return world ? world->Merchandises() : nullptr;
}

} // namespace

// ---- Building ------------------------------------------------------------------------------

TEcoModule::TEcoModule(TGameSim* owner) : Owner(owner) {
    // Without the file the module stays empty and the map is left untouched. The areas and region
    // definitions must already be loaded, since reading and linking both look them up.
    const std::string file = UGlobVar::EconomyDataFolder + "/TradeAreas.ini";
    if (!UPlatFiles::FileExists(file)) return;
    ReadTradeAreas(file);
    // Linking waits until the whole file is read, because adjacency is worked out among all the
    // trade areas.
    LinkMap();
}

TEcoModule::~TEcoModule() {
    // Areas and region definitions hold bare pointers to the trade areas owned here, so these must
    // be taken back before the list frees its objects.
    UnlinkMap();
}

void TEcoModule::ReadTradeAreas(const std::string& file) {
    std::vector<std::string> lines;
    UPlatFiles::ReadLines(file, lines);
    bool any = false;
    for (const std::string& raw : lines) {
        const std::string line = ZUProcUtils::Trim(raw);
        if (line.empty()) continue;
        // Set before the line is parsed, so a file whose lines are all rejected does not count as
        // empty.
        any = true;
        ReadTradeAreaLine(line);
    }
    if (!any)
        UProfiler::WriteLog({"TEcoModule.Create", "Trade areas definition file exists, but is empty."},
                            USettings::sysIsPrototype ? 0 : 2);
}

// Turns one line into a trade area: the first field is the area UID, the others are region
// indexes. After alias substitution, "12|345|346" means area 12 with regions 345 and 346. The
// aliases are replaced before the split, so the log entries show the substituted line.
void TEcoModule::ReadTradeAreaLine(const std::string& text) {
    std::string line = text;
    TFileParser::SubstituteAliases(line, UFileParser::AliasMarker);
    std::vector<std::string> fields;
    ZUProcUtils::SplitToList(line, fields, '|', true);
    // Fails for a field that is absent as well as for one that is no integer; the index test comes
    // first so that a short line is never read past its end.
    auto number = [&fields](size_t index, int32_t& value) {
        return index < fields.size() &&
               ZUProcUtils::TryStrToIntDef(fields[index], value, ZUProcUtils::NoValue);
    };
    int32_t areaUID = 0;
    if (!number(0, areaUID))
        UProfiler::WriteLog({"TEcoModule.Create", "Unable to find the UID for Trade Area of alias", line}, 2);
    int32_t first = 0;
    // Only logged: a line without a region still makes a trade area, one with an empty MTBRegions.
    if (!number(1, first))
        UProfiler::WriteLog(
            {"TEcoModule.Create", "Unable to find the UID of the MTB for Trade Area of alias", line}, 2);
    // The first read only decided on the log entry; from here on a UID that could not be read
    // counts as 0.
    if (!number(0, areaUID)) areaUID = 0;

    // A line whose UID names no area makes no trade area: beyond the last
    // area it is logged here, a negative UID by the area look-up.
    TAreas* areas = UArea::Areas;
    if (areaUID >= (areas ? areas->Count() : 0)) {
        UProfiler::WriteLog({"TEcoModule.Create", "This trade area", areaUID,
                             "is not defined as an area, check that all Trade Areas are correctly defined.",
                             line},
                            2);
        return;
    }
    TArea* area = areas->Get(areaUID);
    if (!area) return;

    auto trade = std::make_unique<TTradeAreaInfo>();
    trade->Owner = this;
    trade->AreaUID = areaUID;
    trade->Area = area;
    trade->Name = area->Name;
    // The bare pointer stays good after the move into the list below, as moving a unique_ptr does
    // not move the object it owns.
    area->TradeArea = trade.get();

    TRegionDefs* regions = URegionDefs::RegionDefs;
    for (size_t i = 1; i < fields.size(); ++i) {
        int32_t region = 0;
        if (!number(i, region)) region = 0;
        if (region == 0)
            UProfiler::WriteLog({"TEcoModule.Create", "Wrong alias for a MTB in string", line}, 2);
        // An index that names no region definition is dropped.
        if (region < 0 || !regions || region >= regions->Count()) continue;
        trade->MTBRegions.AddValue(region);
        // IsCommerce and CommerceRegions record the same fact twice, on the definition and in the
        // common list, and must change together; UnlinkMap resets both.
        regions->Get(region)->IsCommerce = true;
        regions->CommerceRegions.AddValue(region);
    }
    TradeAreaIndexes.AddValue(areaUID);
    Add(std::move(trade));
}

// Gives a region definition two different links: TradeArea is the one trade area whose area
// contains the region, while TradeAreas collects those that list it in MTBRegions, which may be
// several.
void TEcoModule::LinkMap() {
    // All areas are gathered before the first look-up, so that a trade area can also find
    // neighbours that come later in the list.
    TAreaRefs candidates;
    for (int32_t i = 0; i < Count(); ++i)
        candidates.push_back(TObjectList::Get(i)->Area);
    if (UArea::Areas)
        for (int32_t i = 0; i < Count(); ++i) {
            TTradeAreaInfo* trade = TObjectList::Get(i);
            UArea::Areas->GetAdjacentAreas(*trade->Area, candidates, trade->AdjacentTradeAreas, -1);
        }
    TRegionDefs* regions = URegionDefs::RegionDefs;
    if (!regions) return;
    for (int32_t r = 0; r < regions->Count(); ++r)
        regions->Get(r)->TradeArea = GetTradeAreaOfRegion(r);
    for (int32_t i = 0; i < Count(); ++i) {
        TTradeAreaInfo* trade = TObjectList::Get(i);
        // The indexes need no range check here, because ReadTradeAreaLine kept only those that
        // name a region definition.
        for (int32_t m = 0; m < trade->MTBRegions.Count(); ++m)
            regions->Get(trade->MTBRegions.GetValue(m))->TradeAreas.push_back(trade);
    }
}

// Clears the links on all region definitions, whichever module set them. An old module must
// therefore be destroyed before the next one is built, or its destructor would wipe the new links.
void TEcoModule::UnlinkMap() {
    // An empty module has linked nothing, since ReadTradeAreaLine marks regions only for a line
    // that becomes a trade area.
    if (Count() == 0) return;
    if (TRegionDefs* regions = URegionDefs::RegionDefs) {
        for (int32_t r = 0; r < regions->Count(); ++r) {
            TRegionDef* def = regions->Get(r);
            def->TradeArea = nullptr;
            def->IsCommerce = false;
            def->TradeAreas.clear();
        }
        regions->CommerceRegions.Clear();
    }
    if (UArea::Areas)
        for (int32_t i = 0; i < Count(); ++i)
            TObjectList::Get(i)->Area->TradeArea = nullptr;
}

// ---- Look-ups ------------------------------------------------------------------------------

TTradeAreaInfo* TEcoModule::Get(int32_t index) const {
    // Only an empty module gives nothing. With 5 trade areas, index 7 is logged as 7 and 4 and the
    // first trade area comes back, so a result does not prove that the index was valid. Loops in
    // this module call TObjectList::Get directly and skip this check.
    if (Count() == 0) return nullptr;
    if (index < 0 || index >= Count()) {
        UProfiler::WriteLog({"TEcoModule.Get", "Index out of range (Index/MaxIndex):", index, Count() - 1},
                            3);
        index = 0;
    }
    return TObjectList::Get(index);
}

TTradeAreaInfo* TEcoModule::GetTradeAreaOfRegion(int32_t region) const {
    // Searches in file order, so the earlier trade area wins when two areas contain the region.
    for (int32_t i = 0; i < Count(); ++i)
        if (TObjectList::Get(i)->Area->ContainsRegion(region)) return TObjectList::Get(i);
    return nullptr;
}

TTradeAreaInfo* TEcoModule::GetTradeAreaByAreaUID(int32_t areaUID) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (TObjectList::Get(i)->AreaUID == areaUID) return TObjectList::Get(i);
    return nullptr;
}

// ---- Prices --------------------------------------------------------------------------------

int32_t TEcoModule::GetPrice(int32_t merc) const {
    // A price stored in Prices comes first, then the base price of the merchandise definition; an
    // index that names no merchandise costs 0.
    int32_t price = 0;
    if (Prices.TryGetValue(merc, price, 0)) return price;
    const TMerchandises* mercs = Merchandises(Owner);
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->Price : 0;
}

void TEcoModule::SetPrice(int32_t merc, int32_t price) {
    // A stored price is at least 1, so a request for 0 or -3 stores 1.
    Prices.UpdateValue(merc, std::max(1, price), false, false);
}

int32_t TEcoModule::GetListValue(const TDoubleList& list) const {
    // Summed in 64 bits and then cut to the low 32 bits, so a total out of range wraps instead of
    // stopping at the limit: 3,000,000,000 becomes -1,294,967,296. Negative amounts subtract from
    // the total.
    int64_t total = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        total += int64_t(GetPrice(list.Keys.GetValue(i))) * list.Values.GetValue(i);
    return int32_t(uint32_t(uint64_t(total)));
}

void TEcoModule::SumTradeRequests() {
    // Below economy mode 2 the totals are not even cleared and keep what they held.
    if (USettings::rulEconomyMode < 2) return;
    for (int32_t i = 0; i < Count(); ++i) {
        TObjectList::Get(i)->OfferedTotals.Clear();
        TObjectList::Get(i)->RequestedTotals.Clear();
    }
    const TFactions* factions = Owner ? Owner->Factions() : nullptr;
    if (!factions) return;
    // The pointer to member selects which of the two totals is filled, so requests and offers
    // share one loop. An entry whose AreaUID names no trade area is left out.
    auto addInto = [this](const TEcoResources& entries, TDoubleList TTradeAreaInfo::*totals) {
        for (int32_t e = 0; e < entries.Count(); ++e) {
            const TEcoResourceInfos* entry = entries.Get(e);
            if (TTradeAreaInfo* trade = GetTradeAreaByAreaUID(entry->AreaUID))
                (trade->*totals).UpdateValue(entry->Merc, entry->Quantity, true, true);
        }
    };
    for (int32_t f = 0; f < factions->Count(); ++f) {
        const TFaction* faction = factions->Get(f);
        addInto(faction->BuyRequests, &TTradeAreaInfo::RequestedTotals);
        addInto(faction->SellOffers, &TTradeAreaInfo::OfferedTotals);
    }
}

// Puts each merchandise back to 100 percent, meaning no change. ApplyNewPrices walks only the keys
// added here or by AlterNewPricesCoeffs, and does not reset them, so without this call the
// previous round would be applied again.
void TEcoModule::ResetPricesCoeffs() {
    PricesCoeffs.Clear();
    const TMerchandises* mercs = Merchandises(Owner);
    if (!mercs) return;
    for (int32_t i = 0; i < mercs->Count(); ++i)
        PricesCoeffs.Add(mercs->Get(i)->UID, 100);
}

// Adds its step to the coefficient already there, so calls for several trade areas build on each
// other until ApplyNewPrices.
void TEcoModule::AlterNewPricesCoeffs(const TEcoResources& requests, const TEcoResources& offers) {
    if (requests.Count() == 0 && offers.Count() == 0) return;
    const TMerchandises* mercs = Merchandises(Owner);
    if (!mercs) return;
    TDoubleList requested, offered;
    SumEntries(requests, requested);
    SumEntries(offers, offered);
    // Serves only the log entry, to name an area; the early return ensures that one of the two
    // lists has a first entry.
    const TEcoResourceInfos* named = offers.Count() > 0 ? offers.Get(0) : requests.Get(0);
    for (int32_t i = 0; i < mercs->Count(); ++i) {
        const TMerchandise* merc = mercs->Get(i);
        // The loop position is also the key into the totals, coefficients and prices, so a
        // definition out of place would mix up two kinds of merchandise.
        if (merc->UID != i) {
            UProfiler::WriteLog({"TEcoModule.AlterNewPricesCoeffs", merc->Name, "has not its expected UID"},
                                2);
            continue;
        }
        const int32_t supply = offered.GetValue(i);
        // Without offers there is no ratio to divide by, so requests alone do not raise a price.
        if (supply == 0) continue;
        const int32_t demand = std::max(1, requested.GetValue(i));
        const int32_t coeff = PricesCoeffs.GetValue(i);
        if (coeff == MinCoeff || -coeff == MinCoeff) continue;

        int32_t step = CoeffStep(double(demand) / supply, supply);
        // Pulls prices back towards their base. At price 20 with base 10 the scale is 2: a step of
        // 10 shrinks to 5, while a step of -10 grows to -20. Below the base it works the other way
        // round.
        const double scale = double(GetPrice(i)) / std::max(1, merc->Price);
        step = UGlobProc::RandomRound(step > 0 ? step / scale : step * scale);
        // The bounds hold for the running sum, not for one step: 120 plus 10 ends at 125.
        const int32_t updated = std::clamp(coeff + step, MinCoeff, MaxCoeff);
        PricesCoeffs.UpdateValue(i, updated, false, false);
        if (USettings::Verbosity_Econ && step != 0)
            UProfiler::WriteLog({"Alter prices coeff, Area", named->AreaUID,
                                 named->Area ? named->Area->Name : "", "Merchandise:", merc->Name,
                                 "New Coeff to apply:", updated},
                                0, true, false, 1);
    }
}

// A coefficient other than 100 moves the price within limits set by the base price; at exactly 100
// the price may instead drift one unit towards its base.
void TEcoModule::ApplyNewPrices() {
    const TMerchandises* mercs = Merchandises(Owner);
    for (int32_t i = 0; i < PricesCoeffs.GetCount(); ++i) {
        const int32_t merc = PricesCoeffs.Keys.GetValue(i);
        const int32_t coeff = PricesCoeffs.Values.GetValue(i);
        const int32_t price = GetPrice(merc);
        const int32_t base = mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->Price : 0;
        if (coeff != 100) {
            // The floor is rounded up and applied last, so it wins over the ceiling. With base 10
            // the price stays within 6 and 20: price 18 at coefficient 125 gives 22.5, which is
            // cut to 20. With base 0 the floor of 1 still holds.
            const int32_t floor = std::max(1, int32_t(std::ceil(base * 55 / 100.0)));
            const int32_t ceiling = int32_t(std::nearbyint(base * 200 / 100.0));
            const int32_t updated =
                std::max(floor, std::min(UGlobProc::RandomRound(double(price) * coeff / 100.0), ceiling));
            // Only a real change is announced, but the price is stored either way.
            if (updated != price) PostPriceMessage(merc, updated, updated > price);
            // The die is rolled only when the price is off its base, and a roll of 10 or less
            // moves it: 8 with base 10 becomes 9.
            SetPrice(merc, updated);
        } else if (price != base && UGlobProc::Dice(100) <= 10) {
            const int32_t updated = price < base ? price + 1 : price - 1;
            PostPriceMessage(merc, updated, price < base);
            SetPrice(merc, updated);
        }
    }
}

std::string TEcoModule::PostPriceMessage(int32_t merc, int32_t price, bool rising) {
    const TMerchandises* mercs = Merchandises(Owner);
    const TMerchandise* def = mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc) : nullptr;
    // Reaching the base price takes precedence over the direction: a rise from 9 to a base of 10
    // is reported as nominal, not as up. The key is returned even when there is no faction to post
    // through.
    const std::string key = def && price == def->Price ? "strMerchPriceNominal"
                            : rising                   ? "strMerchPriceUp"
                                                       : "strMerchPriceDown";
    // Any faction's message list posts to every faction.
    const TFactions* factions = Owner ? Owner->Factions() : nullptr;
    if (factions && factions->Count() > 0)
        factions->Get(0)->GetGameEvents().BroadcastTextEvent(key, -1, 6, def ? def->Name : "",
                                                             std::to_string(price), "", "");
    return key;
}

void TEcoModule::GetMercsConvertingTo(int32_t merc, TIntList& list) const {
    list.Clear();
    const TMerchandises* mercs = Merchandises(Owner);
    if (!mercs) return;
    for (int32_t i = 0; i < mercs->Count(); ++i) {
        const TMerchandise* def = mercs->Get(i);
        // Both tests are needed, because a ConvertToMerc that matches does not count while the
        // conversion percentage is 0.
        if (def->MaxConversionPerc > 0 && def->ConvertToMerc == merc) list.AddValue(def->UID);
    }
}

// Covers the stored prices only; the coefficients of a round under way are not part of the text.
std::string TEcoModule::SerializePrices() const {
    return Prices.Serialize();
}

void TEcoModule::UnSerializePrices(const std::string& text) {
    Prices.UnSerialize(text, true);
}

void TEcoModule::WriteResourcesCsv(const std::string& title, const TDoubleList& values,
                                   const std::string& fileName, bool nonZeroOnly, bool append) const {
    std::string text;
    // Appending reads the old file and writes it back with the new block at its end; otherwise the
    // old content is replaced.
    if (append && UPlatFiles::FileExists(fileName)) UPlatFiles::ReadFile(fileName, text);
    AppendResourcesCsv(title, values, nonZeroOnly, text);
    UPlatFiles::WriteFile(fileName, text);
}

void TEcoModule::AppendResourcesCsv(const std::string& title, const TDoubleList& values, bool nonZeroOnly,
                                    std::string& text) const {
    text.append(title).append("\r\n");
    // Rows such as "Coal;12" follow the order of the merchandise database, not of the list, and a
    // key unknown to the database gets no row. Without a database only the title is written.
    if (const TMerchandises* mercs = Merchandises(Owner))
        for (int32_t i = 0; i < mercs->Count(); ++i) {
            const TMerchandise* def = mercs->Get(i);
            const int32_t value = values.GetValue(def->UID);
            if (value != 0 || !nonZeroOnly) text.append(def->Name).append(";").append(std::to_string(value)).append("\r\n");
        }
}

// ---- Shipping in a trade area -----------------------------------------------------------------

void TTradeAreaInfo::GetShippingFactions(std::vector<TFaction*>& list, bool clear) const {
    if (clear) list.clear();
    const TRegionCmns* commons = Owner && Owner->Owner ? Owner->Owner->RegionCmns() : nullptr;
    if (!commons) return;
    for (int32_t i = 0; i < MTBRegions.Count(); ++i)
        commons->GetCommerceShipFactions(MTBRegions.GetValue(i), list, false);
}

int32_t TTradeAreaInfo::GetCommerceShips(const TFaction& faction) const {
    int64_t ships = 0;
    // A region for which the faction has no record adds nothing.
    for (int32_t i = 0; i < MTBRegions.Count(); ++i)
        if (const TRegion* record = faction.GetRegions().Fetch(MTBRegions.GetValue(i), false))
            ships += record->GetCommerceShips(false);
    return int32_t(uint32_t(uint64_t(ships)));
}

// ---- Reach, members and carriers of a trade area ---------------------------------------------

bool TTradeAreaInfo::IsReachableBy(TFaction& faction) const {
    // The faction's own ships or a national or adjacent trade area settle it at once. Failing
    // that, another faction of kind 0 can open the way: its capital must lie in this trade area
    // and it must have commerce ships in the trade area of the asking faction's capital.
    if (GetCommerceShips(faction) > 0 || faction.NationalTradeAreas.IndexOf(Area) >= 0 ||
        faction.AdjTradeAreas.IndexOf(Area) >= 0)
        return true;
    const TRegion* capital = faction.GetCapitalRgn(true, false);
    if (!capital) return false;
    const TTradeAreaInfo* home = static_cast<const TTradeAreaInfo*>(capital->GetTradeArea());
    const TFactions* factions = Owner && Owner->Owner ? Owner->Owner->Factions() : nullptr;
    if (!factions) return false;
    for (int32_t f = 0; f < factions->Count(); ++f) {
        TFaction* other = factions->Get(f);
        if (other == &faction || other->GetKind() != 0) continue;
        const TRegion* otherCapital = other->GetCapitalRgn(true, false);
        if (otherCapital && otherCapital->GetTradeArea() == this && home && home->GetCommerceShips(*other) > 0)
            return true;
    }
    return false;
}

void TTradeAreaInfo::GetMemberFactions(std::vector<TFaction*>& list, bool clear) const {
    if (clear) list.clear();
    const TFactions* factions = Owner && Owner->Owner ? Owner->Owner->Factions() : nullptr;
    if (!factions) return;
    for (int32_t f = 0; f < factions->Count(); ++f) {
        TFaction* faction = factions->Get(f);
        // The search for duplicates matters when the list is not cleared first, as the faction may
        // already be in it from an earlier call.
        if (faction->GetKind() == 3 || std::find(list.begin(), list.end(), faction) != list.end()) continue;
        if (faction->NationalTradeAreas.IndexOf(Area) >= 0 || faction->AdjTradeAreas.IndexOf(Area) >= 0)
            list.push_back(faction);
    }
}

void TTradeAreaInfo::GetCommerceFactions(std::vector<TFaction*>& list, bool clear) const {
    if (clear) list.clear();
    const TRegionCmns* commons = Owner && Owner->Owner ? Owner->Owner->RegionCmns() : nullptr;
    if (!commons || !Area) return;
    for (int32_t i = 0; i < Area->Count(); ++i) commons->GetCommerceShipFactions(Area->GetValue(i), list, false);
}

// Counts over all regions of the area, so the result can differ from GetCommerceShips, which
// counts only those in MTBRegions.
int32_t TTradeAreaInfo::CountCommerceShips(const TFaction& faction) const {
    if (!Area) return 0;
    int64_t ships = 0;
    for (int32_t i = 0; i < Area->Count(); ++i)
        if (const TRegion* record = faction.GetRegions().Fetch(Area->GetValue(i), false))
            ships += record->GetCommerceShips(false);
    return int32_t(uint32_t(uint64_t(ships)));
}

void TEcoModule::CollectSellOffers(TEcoResources& list, int32_t areaUID, bool cap, bool withIntrinsic,
                                   int32_t excludedFactionUID, bool clear) const {
    if (clear) list.Clear();
    const TFactions* factions = Owner ? Owner->Factions() : nullptr;
    if (!factions) return;
    for (int32_t f = 0; f < factions->Count(); ++f) {
        TFaction* faction = factions->Get(f);
        // Factions of kind 3 are left out here, although SumTradeRequests takes the offers of all
        // factions.
        if (faction->GetKind() != 3 && faction->UID != excludedFactionUID)
            faction->GetSellList(list, areaUID, cap, false, withIntrinsic);
    }
}

int32_t TEcoModule::GetMinOfferPrice(int32_t merc, const TEcoResources& entries) {
    return UEconomy::GetMinPrice(merc, entries);
}

// The weight falls with the square of the price: at twice the lowest price the ratio is 25, not
// 50. Quantity adds a fifth of itself, but no more than the ratio, so it can at most double the
// weight. Lowest price 10, price 20, quantity 100 and openness 100 give (25 + 20) x 1 = 45.
int32_t TEcoModule::GetOfferWeight(const TEcoResourceInfos& offer, int32_t lowestPrice) {
    // Raised to at least 1 because the next line divides by it.
    const int32_t price = std::max(1, offer.GetEffectivePrice());
    const int64_t ratio = int64_t(std::nearbyint(100.0 * std::pow(double(lowestPrice) / price, 2.0)));
    const int64_t share = int64_t(std::nearbyint(offer.Quantity * 20 / 100.0));
    const int64_t factor = int64_t(std::nearbyint((offer.Faction ? offer.Faction->GetTradeOpenness() : 100) / 100.0));
    // The lower bound of 1 leaves even a very dear offer with some weight; the upper one keeps the
    // 64-bit product within the result type.
    return int32_t(std::clamp<int64_t>((ratio + std::min(ratio, share)) * factor, 1, INT32_MAX));
}
