// A faction's view of its population: averages of education, militancy,
// contentment, classes, peoples and religions, weighted population sums and
// the recruitment base; the demand of the population for foods, goods and
// luxuries on the national and colonial markets and what it buys from the
// stocks; the contentment of the national regions; prisoners held by
// captor; the religions that are not the faction's own.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UEthnicReligion.h"
#include "database/UMerchandise.h"
#include "factions/UEcoModule.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace UFactionPopulation {

// Kinds run 0 foods, 1 goods, 2 luxuries. Demand arrays with one row per market use 0 to 2 for the
// national market and add KindCount for the colonial one.
constexpr int32_t KindCount = 3;
// Market shares: created at 40, read at most at 80.
constexpr int32_t DefaultMarketShare = 40, MostMarketShare = 80;
// The most one purchase step buys.
constexpr int32_t PurchaseStep = 5;
// The share of the national demand (with its penalty part) that makes a
// merchandise count as satisfied, in percent.
constexpr int32_t NeedThreshold = 20;
// Demand modifiers: national foods, goods, luxuries, then colonial.
constexpr int32_t NationalDemandKind = 156, ColonialDemandKind = 159;
// Columns of the needs matrix.
constexpr int32_t IntegratedColumn = 4, NationalColumn = 5;
// Indexed by kind. BuyOnMarket logs one of these when an offer passes its checks and still yields
// no step.
const char* const NationalErrors[KindCount] = {"TFaction.CalcPopBuyAllMarkets: Erroneous logic - National Foods",
                                               "TFaction.CalcPopBuyAllMarkets: Erroneous logic - National Goods",
                                               "TFaction.CalcPopBuyAllMarkets: Erroneous logic - National Luxuries"};
const char* const ColonialErrors[KindCount] = {"TFaction.CalcPopBuyAllMarkets: Erroneous logic - Colonial Foods",
                                               "TFaction.CalcPopBuyAllMarkets: Erroneous logic - Colonial Goods",
                                               "TFaction.CalcPopBuyAllMarkets: Erroneous logic - Colonial Luxuries"};

// nearbyint follows the current rounding mode, by default to the nearest with ties going to the
// even number: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double value) {
    return int32_t(std::nearbyint(value));
}

const TGameSim* WorldOf(const TFaction& faction) {
    return faction.GetWorld();
}

// The array order fixes what class numbers 0 to 5 mean, and the needs matrix and ClassDemand are
// indexed by the same numbers. The index is not checked here, so callers must stay within 0 to 5.
int32_t ClassPopulation(const TRegionCmn& common, int32_t socialClass) {
    const int32_t classes[6] = {common.Serviles,    common.Peasants,   common.Workers,
                                common.MiddleClass, common.UpperClass, common.Aristocrats};
    return classes[socialClass];
}

// The region commons an average is taken over: those the faction owns, or
// its national regions that it owns.
std::vector<TRegionCmn*> Considered(TFaction& faction, bool nationalOnly) {
    // The pointers belong to the world's region data, not to this list. A national region held by
    // another faction is left out, so the result can be empty even when the faction has national
    // regions.
    std::vector<TRegionCmn*> found;
    if (nationalOnly) {
        const TGameSim* world = WorldOf(faction);
        const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
        if (!commons) return found;
        const TIntList& national = faction.GetNationalRgns();
        for (int32_t i = 0; i < national.Count(); ++i)
            if (TRegionCmn* common = commons->Get(national.GetValue(i)); common && common->Owner == &faction)
                found.push_back(common);
        return found;
    }
    const TListRegions& records = faction.GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r)
        if (TRegionCmn* common = records.Get(r)->GetCmn(); common && common->Owner == &faction)
            found.push_back(common);
    return found;
}

// Weighs each region by its people. With 1000 people at 80 percent and 3000 at 40, the sum is 800
// + 1200 = 2000 of 4000, so 50, where a plain mean would give 60. Each region's head count is
// rounded before it is added, and no population at all gives 0.
int32_t WeightedAverage(TFaction& faction, bool nationalOnly, int32_t TRegionCmn::*percent) {
    double sum = 0.0, total = 0.0;
    for (TRegionCmn* common : Considered(faction, nationalOnly)) {
        const int32_t people = common->GetPopulation();
        sum += Round(double(people) * common->*percent / 100.0);
        total += people;
    }
    return total == 0.0 ? 0 : Round(sum / total * 100.0);
}

// A plain mean over regions, without regard to their size: shares of 60 and 20 give 40 even if one
// region has ten times the people. The early return keeps the division from meeting a zero count.
int32_t ShareAverage(TFaction& faction, bool nationalOnly, int32_t uid, TDoubleList TRegionCmn::*shares) {
    const std::vector<TRegionCmn*> regions = Considered(faction, nationalOnly);
    if (regions.empty()) return 0;
    double sum = 0.0;
    for (const TRegionCmn* common : regions) sum += (common->*shares).GetValue(uid);
    return Round(sum / double(regions.size()));
}

// The merchandise's consumption group 0..2, -1 for any other.
int32_t KindOf(const TMerchandises* mercs, int32_t merc) {
    // The bounds test must come before Get, since the ids come from stock and purchase lists.
    // Callers take -1 as "not sold to the population" and skip the entry.
    if (!mercs || merc < 0 || merc >= mercs->Count()) return -1;
    const int32_t kind = mercs->Get(merc)->Kind;
    return kind >= 0 && kind < KindCount ? kind : -1;
}

// The economy module's price wins whenever there is a module. The merchandise's own listed price
// is used only without one, and an id outside the list then costs 0.
int32_t PriceOf(const TGameSim* world, int32_t merc) {
    if (const TEcoModule* eco = world ? world->EcoModule() : nullptr) return eco->GetPrice(merc);
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    return mercs && merc >= 0 && merc < mercs->Count() ? mercs->Get(merc)->Price : 0;
}

// What one merchandise still has for sale. The same offers serve the national and then the
// colonial market, so Left carries over from one to the other.
struct TPopOffer {
    int32_t Merc, Kind, Left;
};

// One market: passes over the offers, last to first, until a pass buys
// nothing; each step buys at most 5 of a merchandise still short of its
// need while its kind's budget lasts.
void BuyOnMarket(std::vector<TPopOffer>& offers, const std::array<int32_t, 3>& totals, TDoubleList& purchases,
                 const TMerchandises& mercs, const char* const errors[KindCount]) {
    // The budgets are a working copy that shrinks with each step, while totals stays whole because
    // the need of each merchandise is a percentage of the full demand.
    std::array<int32_t, 3> budgets = totals;
    bool bought = true;
    // The loop must end: a pass repeats only after a purchase, and each purchase lowers a budget
    // by at least 1.
    while (bought) {
        bought = false;
        // Walking backwards lets an offer be erased without shifting those still to be visited in
        // this pass.
        for (size_t i = offers.size(); i-- > 0;) {
            TPopOffer& offer = offers[i];
            // With PercentUse 30 and a total demand of 200 for the kind, the need is 60.
            const int32_t need = Round(mercs.Get(offer.Merc)->PercentUse * double(totals[size_t(offer.Kind)]) / 100.0);
            int32_t& budget = budgets[size_t(offer.Kind)];
            if (purchases.GetValue(offer.Merc) >= need || budget <= 0) continue;
            // Small steps spread the budget over the merchandises of a kind instead of letting the
            // first take it all. An offer of 12 with ample budget and a need of 20 goes in steps
            // of 5, 5 and 2 over three passes.
            const int32_t step = std::min({PurchaseStep, offer.Left, budget, need});
            // Leaving bought untouched here matters: a step of nothing that counted as a purchase
            // could keep the outer loop running forever.
            if (step <= 0) {
                if (USettings::FullDebug) UProfiler::WriteLog({errors[offer.Kind]}, 2);
                continue;
            }
            offer.Left -= step;
            budget -= step;
            purchases.UpdateValue(offer.Merc, step, true, false);
            bought = true;
            // Erasing comes last because it invalidates the reference held in offer. It also keeps
            // the rule that every offer in the list has at least 1 left.
            if (offer.Left < 1) offers.erase(offers.begin() + std::ptrdiff_t(i));
        }
    }
}

} // namespace UFactionPopulation

using UFactionPopulation::Round;

// This and the next two averages differ only in the region field they hand to WeightedAverage, so
// all three are weighted by population.
int32_t TFaction::GetAvgEducationPerc(bool nationalOnly) {
    return UFactionPopulation::WeightedAverage(*this, nationalOnly, &TRegionCmn::Education);
}

int32_t TFaction::GetAvgMilitancyPerc(bool nationalOnly) {
    return UFactionPopulation::WeightedAverage(*this, nationalOnly, &TRegionCmn::Militancy);
}

int32_t TFaction::GetAvgContentmentPerc(bool nationalOnly) {
    return UFactionPopulation::WeightedAverage(*this, nationalOnly, &TRegionCmn::Contentment);
}

// Divides the people of the class by the whole population of the regions considered: 300 of 1000
// and 100 of 3000 give 400 of 4000, so 10. The range check guards the unchecked index in
// ClassPopulation.
int32_t TFaction::GetAvgSocialPerc(int32_t socialClass, bool nationalOnly) {
    if (socialClass < 0 || socialClass > 5) {
        if (USettings::FullDebug)
            UProfiler::WriteLog({"TFaction.GetAvgSocialPerc", "AvgPercentage was asked for an invalid UID", socialClass},
                                1);
        return 0;
    }
    double sum = 0.0, total = 0.0;
    for (TRegionCmn* common : UFactionPopulation::Considered(*this, nationalOnly)) {
        sum += UFactionPopulation::ClassPopulation(*common, socialClass);
        total += common->GetPopulation();
    }
    return total == 0.0 ? 0 : Round(sum / total * 100.0);
}

// Unlike the class average, this one and the religion average count each region equally, whatever
// its population.
int32_t TFaction::GetAvgEthnicPerc(int32_t ethnicUID, bool nationalOnly) {
    return UFactionPopulation::ShareAverage(*this, nationalOnly, ethnicUID, &TRegionCmn::Ethnics);
}

int32_t TFaction::GetAvgReligionPerc(int32_t religionUID, bool nationalOnly) {
    return UFactionPopulation::ShareAverage(*this, nationalOnly, religionUID, &TRegionCmn::Religions);
}

// Decides whether a region record counts and, through weight, how much. On false the record is to
// be skipped and weight says nothing. With loyalty 80 and control 50, both asked for, the weight
// is 0.8 * 0.5 = 0.4.
bool TFaction::PopulationWeight(const TRegion& record, bool excludeNational, bool excludeNonNational,
                                bool excludeColonial, bool byLoyalty, bool byControl, double& weight) {
    weight = 1.0;
    if (byLoyalty && record.GetLoyalty() == 0) return false;
    if (byControl && record.GetControl() == 0) return false;
    // Status 6 is national, 5 non-national and anything lower colonial, so a record falls under
    // one exclusion flag at most.
    const int32_t status = record.ColonialStatus;
    if ((status == 6 && excludeNational) || (status == 5 && excludeNonNational) || (status < 5 && excludeColonial))
        return false;
    if (byLoyalty) weight *= record.GetLoyalty() / 100.0;
    if (byControl) weight *= record.GetControl() / 100.0;
    return true;
}

// Adds the weighted populations as fractions and rounds once at the end, so small regions are not
// rounded away one by one. Ownership is not compared here; with byControl set, the control
// percentage does the weighing.
int32_t TFaction::GetPopulationTotal(bool excludeNational, bool excludeNonNational, bool excludeColonial,
                                     bool byLoyalty, bool byControl) {
    double sum = 0.0, weight = 1.0;
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TRegion* record = records.Get(r);
        TRegionCmn* common = record->GetCmn();
        if (common && PopulationWeight(*record, excludeNational, excludeNonNational, excludeColonial, byLoyalty,
                                       byControl, weight))
            sum += common->GetPopulation() * weight;
    }
    return Round(sum);
}

// Each call excludes two of the three groups, so no region is counted twice. All three weigh by
// loyalty and control, then take their own percentage from the settings: 10000 weighted national
// people at 5 percent would add 500.
int32_t TFaction::GetRecruitBase() {
    const double national = GetPopulationTotal(false, true, true, true, true);
    const double nonNational = GetPopulationTotal(true, false, true, true, true);
    const double colonial = GetPopulationTotal(true, true, false, true, true);
    return Round(national * USettings::popRecruitNationalBasePerc / 100.0 +
                 nonNational * USettings::popRecruitNonNatBasePerc / 100.0 +
                 colonial * USettings::popRecruitColonialBasePerc / 100.0);
}

// With randomRound the amount is in hundredths of a point, so 250 stands for 2.5, and each region
// gets its own rounding. Without it the amount is whole points. National regions owned by others
// are passed over.
void TFaction::ChangeNationalContentment(int32_t amount, bool randomRound) {
    const TGameSim* world = UFactionPopulation::WorldOf(*this);
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return;
    const TIntList& national = GetNationalRgns();
    for (int32_t i = 0; i < national.Count(); ++i) {
        TRegionCmn* common = commons->Get(national.GetValue(i));
        if (!common || common->Owner != this) continue;
        const int32_t change = randomRound ? UGlobProc::RandomRound(amount / 100.0) : amount;
        if (change != 0) common->SetContentment(common->Contentment + change);
    }
}

// Turns the people of the owned regions into demand per market, kind and class.
// CalcPopBuyAllMarkets spends these figures as budgets and NationalNeed reads them, so this has to
// run before either.
void TFaction::CalcPopDemand() {
    using namespace UFactionPopulation;
    // Clearing comes before the rule check so that a faction without this demand, such as a tribal
    // one, ends with zeros and not with the figures of an earlier run.
    NationalDemand.fill(0);
    NationalDemandPenalty.fill(0);
    ColonialDemand.fill(0);
    for (auto& row : ClassDemand) row.fill(0.0);
    if (USettings::rulSocialMode != 2 || USettings::rulEconomyMode != 2 || IsTribal()) return;
    // The national regions are derived on first use, which marks their
    // records national (status 6).
    GetNationalRgns();
    // Colonial status 0 to 4 to its column of the matrix.
    static constexpr int32_t ColonialColumns[5] = {0, 1, 2, 2, 3};
    // Slots 0 to 2 gather the national market, 3 to 5 the colonial one.
    std::array<double, 6> totals{};
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TRegion* record = records.Get(r);
        TRegionCmn* common = record->GetCmn();
        if (!common || common->Owner != this) continue;
        const int32_t status = record->ColonialStatus;
        // The column picks the needs, the market picks who supplies them. A colony with
        // penetration 101 has its own column but keeps market 0, so its demand joins the national
        // market.
        int32_t column = -1, market = 0;
        if (status == 6) {
            column = NationalColumn;
        } else if (record->ColonialPenetration == 101) {
            column = IntegratedColumn;
        } else if (status >= 0 && status <= 4) {
            column = ColonialColumns[status];
            market = KindCount;
        }
        // What is left, such as status 5 without penetration 101, asks for nothing on either
        // market.
        if (column == -1) continue;
        for (int32_t c = 0; c < 6; ++c) {
            const int32_t people = ClassPopulation(*common, c);
            for (int32_t g = 0; g < KindCount; ++g) {
                // The entry is the number of people behind one unit of demand: 5000 people with a
                // divisor of 200 ask for 25. Zero or less means the class does not want this kind,
                // and skipping it also avoids a division by zero.
                const int32_t divisor = USettings::PopNeedsGoodsMatrix[c][g][column];
                if (divisor <= 0) continue;
                const double demand = double(people) / divisor;
                // Fractions are kept until all regions are in, so many small regions still add up
                // to whole units.
                ClassDemand[size_t(market + g)][size_t(c)] += demand;
                totals[size_t(market + g)] += demand;
            }
        }
    }
    const int32_t penalty = GetInternalMarketPenalty();
    for (int32_t g = 0; g < KindCount; ++g) {
        // A modifier of -20 gives a factor of 0.8. The floor of 0 keeps modifiers below -100 from
        // turning demand negative.
        const double national = std::max(0, 100 + FM_GetFacModValue(NationalDemandKind + g, -1)) / 100.0;
        const double colonial = std::max(0, 100 + FM_GetFacModValue(ColonialDemandKind + g, -1)) / 100.0;
        const int32_t total = Round(totals[size_t(g)] * national);
        // A total of 1000 with a penalty of 15 splits into 150 and 850. The second part is found
        // by subtraction, so both always add up to the total again, which NationalNeed relies on.
        NationalDemandPenalty[size_t(g)] = Round(double(penalty) * total / 100.0);
        NationalDemand[size_t(g)] = total - NationalDemandPenalty[size_t(g)];
        ColonialDemand[size_t(g)] = Round(totals[size_t(KindCount + g)] * colonial);
        for (size_t c = 0; c < 6; ++c) {
            // The class figures are scaled in place and rounded one by one, so their sum may
            // differ slightly from the market's demand. Only the national rows lose the penalty.
            double& nationalClass = ClassDemand[size_t(g)][c];
            nationalClass = Round(nationalClass * national * (100 - penalty) / 100.0);
            double& colonialClass = ClassDemand[size_t(KindCount + g)][c];
            colonialClass = Round(colonialClass * colonial);
        }
    }
}

// Fills the two purchase lists from an offer per merchandise. The source is only read: taking the
// purchases out of the stocks is not done here.
void TFaction::CalcPopBuyAllMarkets(bool fromSupplyList) {
    using namespace UFactionPopulation;
    NationalPurchases.Clear();
    ColonialPurchases.Clear();
    if (USettings::rulSocialMode != 2 || USettings::rulEconomyMode != 2 || IsTribal()) return;
    const TGameSim* world = WorldOf(*this);
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    if (!mercs) return;
    const TDoubleList& source = fromSupplyList ? OverallBalance : GetResources();
    std::vector<TPopOffer> offers;
    for (int32_t i = 0; i < source.GetCount(); ++i) {
        const int32_t merc = source.Keys.GetValue(i);
        const int32_t kind = KindOf(mercs, merc);
        if (kind == -1) continue;
        // A merchandise without a market share gets the default one stored, so this run can add
        // entries to MarketShares. The cap below limits only the value used, not the stored one.
        int32_t share = DefaultMarketShare;
        if (!MarketShares.TryGetValue(merc, share, DefaultMarketShare)) MarketShares.Add(merc, DefaultMarketShare);
        share = std::min(share, MostMarketShare);
        // A stock of 200 at a share of 40 offers 80. A stock of 1 rounds to 0 and is not offered,
        // which keeps empty offers out of BuyOnMarket.
        const int32_t offer = Round(double(source.Values.GetValue(i)) * share / 100.0);
        if (offer > 0) offers.push_back({merc, kind, offer});
    }
    // The order gives the national market first choice; the colonies buy from what it leaves in
    // offers.
    BuyOnMarket(offers, NationalDemand, NationalPurchases, *mercs, NationalErrors);
    BuyOnMarket(offers, ColonialDemand, ColonialPurchases, *mercs, ColonialErrors);
}

// A merc or kind of -1 matches everything, and given together both must match. When a kind is
// asked for, entries whose merchandise cannot be looked up are left out.
int32_t TFaction::GetPopPurchases(int32_t merc, int32_t kind, bool national, bool colonial) const {
    const TGameSim* world = UFactionPopulation::WorldOf(*this);
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    int32_t sum = 0;
    auto add = [&](const TDoubleList& list) {
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            const int32_t m = list.Keys.GetValue(i);
            if (merc != -1 && m != merc) continue;
            if (kind != -1 && (!mercs || m < 0 || m >= mercs->Count() || mercs->Get(m)->Kind != kind)) continue;
            sum += list.Values.GetValue(i);
        }
    };
    if (national) add(NationalPurchases);
    if (colonial) add(ColonialPurchases);
    return sum;
}

namespace UFactionPopulation {

// The amount at which a merchandise counts as satisfied. With demand 850 and penalty 150, 20
// percent of 1000 is 200, and a PercentUse of 30 makes the need 60. The kind must be 0 to 2 and is
// not compared with the merchandise's own.
int32_t NationalNeed(const TFaction& faction, int32_t merc, int32_t kind) {
    const TGameSim* world = WorldOf(faction);
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    if (!mercs || merc < 0 || merc >= mercs->Count()) return 0;
    const double total =
        double(faction.NationalDemand[size_t(kind)] + faction.NationalDemandPenalty[size_t(kind)]) *
        NeedThreshold / 100.0;
    return Round(mercs->Get(merc)->PercentUse * total / 100.0);
}

// Money value per kind of the purchases, and with points the contentment
// of the merchandises bought up to their national need.
void SummarizePurchases(const TFaction& faction, const TDoubleList& purchases, std::array<int32_t, 3>* points,
                        std::array<int32_t, 3>& values) {
    const TGameSim* world = WorldOf(faction);
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    for (int32_t i = 0; i < purchases.GetCount(); ++i) {
        const int32_t merc = purchases.Keys.GetValue(i);
        const int32_t kind = KindOf(mercs, merc);
        if (kind == -1) continue;
        const int32_t amount = purchases.Values.GetValue(i);
        // Adds to what values holds, so callers pass it in zeroed.
        values[size_t(kind)] += amount * PriceOf(world, merc);
        // All or nothing: reaching the need earns the full contentment and buying more adds none.
        // The colonial summary passes null, as no points are counted there.
        if (points && amount >= NationalNeed(faction, merc, kind))
            (*points)[size_t(kind)] += mercs->Get(merc)->Contentment;
    }
}

} // namespace UFactionPopulation

int32_t TFaction::GetNationalFoodsNeed(int32_t merc) const {
    return UFactionPopulation::NationalNeed(*this, merc, 0);
}

int32_t TFaction::GetNationalGoodsNeed(int32_t merc) const {
    return UFactionPopulation::NationalNeed(*this, merc, 1);
}

int32_t TFaction::GetNationalLuxuriesNeed(int32_t merc) const {
    return UFactionPopulation::NationalNeed(*this, merc, 2);
}

void TFaction::GetNationalMarketsSummary(int32_t& foodsPoints, int32_t& goodsPoints, int32_t& luxuriesPoints,
                                         int32_t& foodsValue, int32_t& goodsValue, int32_t& luxuriesValue) const {
    std::array<int32_t, 3> points{}, values{};
    UFactionPopulation::SummarizePurchases(*this, NationalPurchases, &points, values);
    foodsPoints = points[0];
    goodsPoints = points[1];
    luxuriesPoints = points[2];
    foodsValue = values[0];
    goodsValue = values[1];
    luxuriesValue = values[2];
}

void TFaction::GetColonialMarketsValue(int32_t& foodsValue, int32_t& goodsValue, int32_t& luxuriesValue) const {
    std::array<int32_t, 3> values{};
    UFactionPopulation::SummarizePurchases(*this, ColonialPurchases, nullptr, values);
    foodsValue = values[0];
    goodsValue = values[1];
    luxuriesValue = values[2];
}

void TFaction::GetPrisonersTags(std::string& tags) const {
    tags.clear();
    for (int32_t i = 0; i < Prisoners.Count(); ++i) tags += Prisoners.GetKeyFromIndex(i) + "|";
}

// "XXX" asks for the prisoners of all captors together, read from the second field of each entry;
// any other tag asks for one captor.
int32_t TFaction::GetPrisoners(const std::string& tag) const {
    if (tag != "XXX") return Prisoners.GetIntValue(tag, 0, 0);
    int32_t total = 0;
    for (int32_t i = 0; i < Prisoners.Count(); ++i) total += ZUProcUtils::GetIntField(Prisoners.Get(i), 2, '|', 0, 1);
    return total;
}

// Under "XXX" the change is shared out by holdings: with 30 and 10 held, -8 becomes -6 and -2.
// Each part is rounded alone, so the parts need not add up to the amount exactly.
void TFaction::ChangePrisoners(const std::string& tag, int32_t amount) {
    if (tag != "XXX") {
        Prisoners.AddIntValues(tag, {amount}, true);
        return;
    }
    const int32_t total = GetPrisoners("XXX");
    // Without prisoners there is nothing to share by, and the total is the divisor below.
    if (total <= 0) return;
    // The holdings as they stand, last to first: a change moves its entry
    // to the end of the list.
    std::vector<std::pair<std::string, int32_t>> holdings;
    for (int32_t i = Prisoners.Count() - 1; i >= 0; --i)
        holdings.emplace_back(Prisoners.GetKeyFromIndex(i), ZUProcUtils::GetIntField(Prisoners.Get(i), 2, '|', 0, 1));
    for (const auto& [captor, held] : holdings)
        if (const int32_t change = Round(double(held) * amount / total); change != 0) ChangePrisoners(captor, change);
}

void TFaction::CalcOtherReligions() {
    OtherReligions.Clear();
    // Main religions are worked out only if the list is empty. One already filled is used as it
    // stands, so after a change of national regions CalcMainReligions has to run first.
    if (MainReligions.Count() == 0) CalcMainReligions();
    const TGameSim* world = UFactionPopulation::WorldOf(*this);
    const TReligions* religions = world ? world->Religions() : nullptr;
    if (!religions) return;
    for (int32_t i = 0; i < religions->Count(); ++i) {
        const int32_t uid = religions->Item(i)->UID;
        if (!MainReligions.Contains(uid, false)) OtherReligions.AddValue(uid);
    }
}
