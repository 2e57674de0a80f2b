// The production a faction makes of itself under the advanced economy,
// without structures: money and capital from its capital city, the other
// merchandises from its national regions.
#include "factions/UFaction.h"

#include "database/UMerchandise.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace UFactionIntrinsic {

// Works out, for each merchandise, how much the faction produces without structures.
// GetIntrinsicProds asks GetIntrinsicBase for a city base and a region base, then scales one of
// them by the merchandise's coefficient and the faction's modifiers. GetIntrinsicProd rebuilds
// that whole list to answer for one merchandise. No result is stored, so a call reflects the
// current stocks, capital and regions.
constexpr int32_t LeastCityBase = 5, MostBase = 25;
constexpr int32_t IntrinsicModifierKind = 198;
constexpr int32_t StockDivisor = 20;

bool IsMoneyOrCapital(int32_t merc) {
    using namespace UMerchandise;
    return merc == AssetMercIndex[mercMoney] || merc == AssetMercIndex[mercCapital];
}

} // namespace UFactionIntrinsic

int32_t TFaction::GetIntrinsicBase(bool moneyOrCapital) {
    using namespace UFactionIntrinsic;
    int32_t base = 0;
    if (moneyOrCapital) {
        base = LeastCityBase;
        const TGameSim* world = GetWorld();
        const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
        if (const TRegion* capital = GetCapitalRgn(true, true); capital && commons)
            base = std::max(LeastCityBase, commons->GetCityLevel(capital->UID));
        // Halving comes after the floor and before the cap: city level 5 gives 2, city level 60
        // gives 30 and then 25.
        if (GetKind() == 3) base /= 2;
    } else {
        const int32_t kind = GetKind();
        base = AILevel != 0 && (kind == 2 || kind == 3) ? 0 : GetNationalRgns().Count();
    }
    return std::min(base, MostBase);
}

void TFaction::GetIntrinsicProds(TDoubleList& list) {
    list.Clear();
    if (USettings::rulEconomyMode < 2) return;
    const TGameSim* world = GetWorld();
    const TMerchandises* mercs = world ? world->Merchandises() : nullptr;
    if (!mercs) return;
    const int32_t cityBase = GetIntrinsicBase(true);
    const int32_t regionBase = GetIntrinsicBase(false);
    for (int32_t m = 0; m < mercs->Count(); ++m) {
        const int32_t coeff = mercs->Get(m)->IntrinsicProdCoeff;
        if (coeff <= 0) continue;
        // The modifiers add up as percentages: +20 and -10 give 110.
        const int32_t factor =
            100 + FM_GetFacModValue(UFactionIntrinsic::IntrinsicModifierKind, m) + GetIntrinsicProdCoeff(m);
        if (factor <= 0) continue;
        // Every 20 units in stock take one off the region base, but never below half. With a base
        // of 20, a stock of 100 leaves 15 and a stock of 400 leaves 10.
        const int32_t count =
            UFactionIntrinsic::IsMoneyOrCapital(m)
                ? cityBase
                : std::max(regionBase - GetResource(m) / UFactionIntrinsic::StockDivisor,
                           int32_t(std::nearbyint(regionBase / 2.0)));
        list.Add(m, int32_t(std::nearbyint(coeff * double(count) / 100.0 * factor / 100.0)));
    }
}

int32_t TFaction::GetIntrinsicProd(int32_t merc) {
    TDoubleList list;
    GetIntrinsicProds(list);
    return list.GetValue(merc);
}
