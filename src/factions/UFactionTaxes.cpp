// Tax ceilings and tax yields of a faction: the ceiling of each of the six
// tax rates, their levels and contentment effects, the census, income and
// maritime tax yields and the value of foreign investments.
#include "factions/UFaction.h"

#include "core/URandomBag.h"
#include "core/URound.h"
#include "factions/UEcoModule.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace UFactionTaxes {

// The faction modifier of each tax ceiling, by key 0 to 5.
constexpr int32_t CeilingKinds[6] = {186, 190, 188, 189, 187, 191};
// The faction modifiers of the yield per 1000 people of class 0 of national
// and of colonial regions; the other classes follow.
constexpr int32_t NationalYieldKind = 174;
// Each block spans six consecutive modifiers, 174 to 179 and 180 to 185, and the ceilings start at
// 186. A class index above 5 would therefore read a modifier of another block.
constexpr int32_t ColonialYieldKind = 180;

// The order of this array defines the class index 0 to 5, and the yield modifiers are read with
// the same index, so the two must stay in step. The index is not checked here.
double ClassShare(const TRegionCmn& common, int32_t k) {
    const int32_t classes[6] = {common.Serviles, common.Peasants,   common.Workers,
                                common.MiddleClass, common.UpperClass, common.Aristocrats};
    return classes[k];
}

} // namespace UFactionTaxes

// An unknown key gives 0 before the table is touched, and a negative modifier is raised to 0, so a
// ceiling is never negative.
int32_t TFaction::GetTaxMax(int32_t key) const {
    if (key < 0 || key > 5) return 0;
    // Key 4 is the income tax, whose ceiling is 0 unless the faction is in total war.
    if (key == 4 && !IsInTotalWar()) return 0;
    return std::max(0, FM_GetFacModValue(UFactionTaxes::CeilingKinds[key], -1));
}

int32_t TFaction::GetCensusTaxMax() const { return GetTaxMax(0); }
int32_t TFaction::GetCorporateTaxMax() const { return GetTaxMax(1); }
int32_t TFaction::GetExciseTaxMax() const { return GetTaxMax(2); }
int32_t TFaction::GetTariffTaxMax() const { return GetTaxMax(3); }
int32_t TFaction::GetIncomeTaxMax() const { return GetTaxMax(4); }
int32_t TFaction::GetMaritimeTaxMax() const { return GetTaxMax(5); }

// The level is the third of the ceiling in which the rate lies. With a ceiling of 30, rates up to
// 10 give 0, up to 20 give 1 and higher ones 2. With a ceiling of 0, any positive rate gives 2.
int32_t TFaction::GetTaxLevel(int32_t key) {
    int32_t rate = 0;
    switch (key) {
    case 0: rate = GetMinistryAlloc0(); break;
    case 1: rate = GetMinistryAlloc1(); break;
    case 2: rate = GetMinistryAlloc2(); break;
    case 3: rate = GetMinistryAlloc3(); break;
    case 4: rate = GetMinistryAlloc4(); break;
    case 5: rate = GetMinistryAlloc5(); break;
    default: return 0;
    }
    const double ceiling = GetTaxMax(key);
    if (rate <= ceiling / 3.0) return 0;
    return rate <= ceiling * 2.0 / 3.0 ? 1 : 2;
}

// Entry [i][j] is read from matrix row i at the current level of tax j. The levels do not depend
// on i, so they are worked out once beforehand.
void TFaction::GetTaxContentEffects(std::array<std::array<int32_t, 6>, 6>& effects) {
    std::array<int32_t, 6> levels{};
    for (int32_t j = 0; j < 6; ++j) levels[size_t(j)] = GetTaxLevel(j);
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j)
            effects[size_t(i)][size_t(j)] = USettings::PopContentTaxMatrix[i][levels[size_t(j)]][j];
}

int32_t TFaction::GetPopulationByClass(std::array<int32_t, 6>& classes, bool excludeNational,
                                       bool excludeNonNational, bool excludeColonial, bool byLoyalty,
                                       bool byControl) {
    // Weighted people are summed as fractions and rounded once per class. Two regions giving 0.4
    // each make 0.8 and thus 1, where rounding each region would give 0.
    std::array<double, 6> sums{};
    TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TRegion* record = records.Get(r);
        // PopulationWeight both filters and weighs: it returns false for a region to leave out and
        // otherwise may set the weight.
        double weight = 1.0;
        if (!PopulationWeight(*record, excludeNational, excludeNonNational, excludeColonial, byLoyalty, byControl,
                              weight))
            continue;
        const TRegionCmn* common = record->GetCmn();
        if (!common) continue;
        for (int32_t k = 0; k < 6; ++k) sums[size_t(k)] += UFactionTaxes::ClassShare(*common, k) * weight;
    }
    // The total adds the rounded classes, so it always matches the numbers handed back in the
    // array.
    int32_t total = 0;
    for (int32_t k = 0; k < 6; ++k) {
        classes[size_t(k)] = URound::NearestEven(sums[size_t(k)]);
        total += classes[size_t(k)];
    }
    return total;
}

void TFaction::GetPopulationTaxes(int32_t& censusNational, int32_t& censusColonial, int32_t& incomeNational,
                                  int32_t& incomeColonial) {
    // Zeroing first gives all four results a value on the early return and when only one of the
    // two rates is set.
    censusNational = censusColonial = incomeNational = incomeColonial = 0;
    const int32_t census = GetMinistryAlloc0();
    const int32_t income = GetMinistryAlloc4();
    if (census == 0 && income == 0) return;
    std::array<int32_t, 6> national{}, colonial{};
    // The first call leaves out colonial regions, the second national and non-national ones. Both
    // weigh people by control and not by loyalty.
    GetPopulationByClass(national, false, false, true, false, true);
    GetPopulationByClass(colonial, true, true, false, false, true);
    // With a yield of 20, a rate of 50 and 3000 people, a class brings 20 * (0.5 * 3000 / 1000) =
    // 30. Each class is rounded before it is added.
    auto part = [this](int32_t rate, const std::array<int32_t, 6>& people, int32_t kind) {
        int32_t sum = 0;
        for (int32_t k = 0; k < 6; ++k)
            sum += URound::NearestEven(FM_GetFacModValue(kind + k, -1) * (rate / 100.0 * people[size_t(k)] / 1000.0));
        return sum;
    };
    if (census > 0) {
        censusNational = part(census, national, UFactionTaxes::NationalYieldKind);
        censusColonial = part(census, colonial, UFactionTaxes::ColonialYieldKind);
    }
    if (income > 0) {
        incomeNational = part(income, national, UFactionTaxes::NationalYieldKind);
        incomeColonial = part(income, colonial, UFactionTaxes::ColonialYieldKind);
    }
}

int32_t TFaction::GetMaritimeTax() {
    // For 1000 ships the base is 1000 to the power 0.9, rounded to 501. A rate of 20 leaves 100,
    // and openness plus attraction of 150 gives 100 * 150 / 200 = 75. Negative ship counts are
    // raised to 0, since a fractional power of them is not a number.
    const int32_t ships = GetCommerceCapacity();
    const double base = std::nearbyint(std::pow(double(std::max(0, ships)), 0.9));
    const double taxed = std::nearbyint(base * GetMinistryAlloc5() / 100.0);
    return URound::NearestEven(taxed * (GetTradeOpenness() + GetTradeAttraction()) / 200.0);
}

// Counted are structures of other factions with a relationship of at least 0, in national regions
// this faction itself owns. The investor is drawn from their owners and stays null when there are
// none.
int32_t TFaction::GetForeignInvestments(TFaction*& investor) {
    investor = nullptr;
    const TGameSim* world = GetWorld();
    const TEcoModule* eco = world ? world->EcoModule() : nullptr;
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return 0;
    TRandomPntBag bag;
    int64_t value = 0;
    TIntList& national = GetNationalRgns();
    for (int32_t i = 0; i < national.Count(); ++i) {
        const TRegionCmn* common = commons->Get(national.GetValue(i));
        if (!common || common->Owner != this) continue;
        for (int32_t s = 0; s < common->Structures.Count(); ++s) {
            TStructure* structure = common->Structures.Get(s);
            TFaction* owner = structure->Faction;
            if (!owner || owner == this || owner->GetRelationship(this, false) < 0) continue;
            bag.Add(owner, 1, false);
            // Without an economy module the value stays 0, but an investor can still be drawn.
            if (eco) value += eco->GetListValue(structure->GetOutputList());
        }
    }
    if (bag.Count() > 0) investor = static_cast<TFaction*>(bag.Draw(false, false));
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
