// What a war is fought for, in war score: the worth of regions, colonies and
// nations that peace terms may take, a faction's wealth from which
// reparations are sized, and the war-score cost of reparations and of
// demobilisation.
#include "factions/UFaction.h"

#include "affairs/UColonialModule.h"
#include "database/UStrucDef.h"
#include "database/UArea.h"
#include "factions/UEcoModule.h"
#include "factions/UEconomy.h"
#include "factions/UFactionAtt.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace UFactionWarScore {

// A region's worth without the uncapped flag.
constexpr int32_t WorthCap = 100;
// Wealth: the percentages of liquid assets, of structure value and overall.
constexpr int32_t LiquidPerc = 2, StructurePerc = 10, WealthPerc = 5;
// Reparations: the per-turn divisors of turns 1 to 5, 6 to 10 and later.
constexpr double FirstDivisor = 20, SecondDivisor = 30, LaterDivisor = 50;
// Demobilisation: per national region and base, then the projection factors.
constexpr int32_t DemobPerRegion = 10, DemobBase = 50;
// Payments take at most this share of the payer's money.
constexpr int32_t MoneySharePerc = 80;

static TGameSim* WorldOf(const TFaction& faction) {
    return faction.GetWorld();
}

// Multiplies in double and rounds to the nearest whole number, ties going to the even one under
// the default rounding mode: 50 at 5 percent is 2.5 and gives 2. The result has to fit in 32 bits.
static int32_t RoundPerc(int64_t value, int32_t percent) {
    return int32_t(std::nearbyint(double(value) * percent / 100.0));
}

} // namespace UFactionWarScore

// Starts from the common region value, scales it by this faction's tie to the region, bounds it by
// the settings, then applies the two flags. The tie is read from the faction it is called on, so
// the same region can be worth different amounts to two factions. Without a game the value starts
// at 0 and still ends at the lowest worth before the gain percentage.
int32_t TFaction::GetRegionWarScoreWorth(int32_t regionUID, bool uncapped, bool forGain) {
    const TGameSim* world = UFactionWarScore::WorldOf(*this);
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    int64_t value = commons ? commons->CalcRegionValue(regionUID) : 0;
    const int32_t legit = FLegitRegions.Count();
    int32_t percent = 100;
    // The first match wins, so a capital that is also claimed takes a capital percentage. A
    // capital counts here while the faction has legitimate regions; with none it falls through to
    // the de jure, national and claimed tests.
    if (IsCapitalRgn(regionUID) && legit == 1)
        percent = USettings::dipWSCoeffCapitalAlone;
    else if (IsCapitalRgn(regionUID) && legit > 1)
        percent = USettings::dipWSCoeffCapital;
    else if (DeJureRgns.Contains(regionUID, false))
        percent = USettings::dipWSDeJure;
    else if (GetNationalRgns().Contains(regionUID, false))
        percent = USettings::dipWSNational;
    else if (GetClaimedRgns().Contains(regionUID, false))
        percent = USettings::dipWSClaimed;
    if (percent != 100) value = UFactionWarScore::RoundPerc(value, percent);
    const int32_t lowest = USettings::dipWSMinWorth;
    // The upper bound is raised to the lower one where the settings cross, as std::clamp requires
    // a low bound no greater than the high one.
    value = std::clamp<int64_t>(value, lowest, std::max(lowest, USettings::dipWSMaxWorth));
    // The cap comes after the bounds from the settings: a value of 180 ends at 100 here, even if
    // the settings allow more.
    if (!uncapped) value = std::min<int64_t>(value, UFactionWarScore::WorthCap);
    // The gain percentage comes last, so the result may leave the bounds set above: 100 at a gain
    // setting of 50 gives 50.
    if (forGain) value = UFactionWarScore::RoundPerc(value, USettings::dipWSGainFromWar);
    return int32_t(value);
}

// The worth is the one the other faction sees in its own first capital. It is capped while this
// faction owns no region. 9999 is the answer when there is no faction or no capital to take.
int32_t TFaction::GetCapitalWarScoreWorth(TFaction* other) {
    if (!other || other->Capitals.GetCount() == 0) return 9999;
    return other->GetRegionWarScoreWorth(other->Capitals.Keys.GetValue(0), OwnsAnyRegion(), false);
}

// Adds twice the plain region value, without the percentages, bounds or cap of
// GetRegionWarScoreWorth: regions valued 30 and 45 give 150.
int32_t TFaction::SumRegionsWorth(const TIntList& regions) const {
    const TGameSim* world = UFactionWarScore::WorldOf(*this);
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return 0;
    int64_t total = 0;
    for (int32_t i = 0; i < regions.Count(); ++i)
        total += 2 * int64_t(commons->CalcRegionValue(regions.GetValue(i)));
    return int32_t(total);
}

// Gathers this faction's claimed, national and de jure regions with their worth, then strikes out
// those that cannot be taken from the other faction. The list is emptied first, so a null faction
// leaves it empty.
void TFaction::GetClaimableRegions(TFaction* other, TDoubleList& out) {
    out.Clear();
    if (!other) return;
    const bool uncapped = OwnsAnyRegion();
    auto addFrom = [&](const TIntList& regions) {
        for (int32_t i = 0; i < regions.Count(); ++i) {
            const int32_t region = regions.GetValue(i);
            // A region may stand in several of the three lists; the key test enters it once. The
            // worth is asked of the other faction, so its ties to the region set the percentage.
            if (!out.HasKey(region)) out.Add(region, other->GetRegionWarScoreWorth(region, uncapped, false));
        }
    };
    addFrom(GetClaimedRgns());
    addFrom(GetNationalRgns());
    addFrom(DeJureRgns);
    // Runs from the end so that a deletion does not shift the entries still to be tested. What
    // stays is legitimate for the other faction and not for this one.
    for (int32_t i = out.GetCount() - 1; i >= 0; --i) {
        const int32_t region = out.Keys.GetValue(i);
        if (!other->FLegitRegions.Contains(region, false) || FLegitRegions.Contains(region, false)) out.Delete(i);
    }
}

void TFaction::GetColonialAreasHeldBy(const TFaction* other, TList<TArea>& out) const {
    out.Clear();
    const TGameSim* world = UFactionWarScore::WorldOf(*this);
    const TColonialModule* colonies = world ? world->ColonialModule() : nullptr;
    if (!other || !colonies) return;
    for (int32_t i = 0; i < colonies->Count(); ++i) {
        const TColonialArea* area = colonies->Get(i);
        const int32_t status = area->GetCapitalColonyStatus();
        // Statuses 1 and 2 are listed here as areas; areas of status 3 are handled by
        // GetLiberableFactions, which lists their tribes instead.
        if ((status == 1 || status == 2) && area->GetCapitalColonizer() == other) out.Add(area->Area);
    }
}

// Works in two passes: nations that have lost their current capital, then tribes of the other
// faction's colonial areas. The first skips tribal factions and the second takes tribal ones
// alone, so the passes do not add the same faction twice.
void TFaction::GetLiberableFactions(TFaction* other, TList<TFaction>& out) const {
    out.Clear();
    if (!other || !Factions) return;
    for (int32_t i = 0; i < Factions->Count(); ++i) {
        TFaction* nation = Factions->Get(i);
        if (nation == other || nation->Capitals.GetCount() == 0 || nation->IsTribal())
            continue;
        // The host keeps each faction's current capital: the capital with a city.
        if (nation->GetCapitalRgn(true, false)) continue;
        // The first entry of the nation's capitals decides who can release it, whoever holds its
        // remaining regions.
        if (other->FLegitRegions.Contains(nation->Capitals.Keys.GetValue(0), false)) out.Add(nation);
    }
    const TGameSim* world = UFactionWarScore::WorldOf(*this);
    const TColonialModule* colonies = world ? world->ColonialModule() : nullptr;
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!colonies || !commons) return;
    for (int32_t i = 0; i < colonies->Count(); ++i) {
        const TColonialArea* area = colonies->Get(i);
        if (area->GetCapitalColonyStatus() != 3 || area->GetCapitalColonizer() != other) continue;
        // Presence in the area's capital region is not enough: a tribe is listed when that region
        // is also its own first capital.
        std::vector<TFaction*> present;
        commons->GetPresentFactions(area->Capital, present);
        for (TFaction* tribe : present)
            if (tribe->IsTribal() && tribe->Capitals.GetCount() > 0 &&
                tribe->Capitals.Keys.GetValue(0) == area->Capital)
                out.Add(tribe);
    }
}

// A region record in the faction's list does not prove ownership, so the owner is read from the
// common record. The answer serves as the uncapped flag of the worths above; without a game it is
// false and the cap applies.
bool TFaction::OwnsAnyRegion() const {
    const TGameSim* world = UFactionWarScore::WorldOf(*this);
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    if (!commons) return false;
    const TListRegions& records = GetRegions();
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TRegionCmn* common = commons->Get(records.Get(i)->UID);
        if (common && common->Owner == this) return true;
    }
    return false;
}

// Two percent of liquid assets plus ten percent of structure value, then five percent of that sum.
// Liquid assets of 100000 and structures worth 50000 give 2000 + 5000 = 7000, and so a wealth of
// 350.
int32_t TFaction::GetNationalWealth() {
    const int64_t liquid = int64_t(GetMoney()) + GetCapitalStock() + GetStockValue();
    // The building costs of the structures are pooled by asset first, so prices are looked up once
    // for the whole pool and not per structure. Without an economy module the structures add
    // nothing.
    TAssetRec costs;
    const TListRegions& records = GetRegions();
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TStructures& structures = records.Get(i)->GetStructures();
        for (int32_t s = 0; s < structures.Count(); ++s)
            if (const TStrucDef* def = structures.Get(s)->GetDef())
                for (int32_t a = 0; a < AssetCount; ++a)
                    costs[a] += def->Cost[a];
    }
    int64_t structureValue = 0;
    const TGameSim* world = UFactionWarScore::WorldOf(*this);
    if (const TEcoModule* eco = world ? world->EcoModule() : nullptr) {
        TDoubleList byMerc;
        UEconomy::AssetsToList(costs, byMerc, true);
        for (int32_t i = 0; i < byMerc.GetCount(); ++i)
            structureValue += int64_t(eco->GetPrice(byMerc.Keys.GetValue(i))) * byMerc.Values.GetValue(i);
    }
    using namespace UFactionWarScore;
    const int64_t sum = int64_t(RoundPerc(liquid, LiquidPerc)) + RoundPerc(structureValue, StructurePerc);
    return RoundPerc(sum, WealthPerc);
}

// With 1000 in money an amount of 900 is cut to 800, while 500 passes unchanged.
int32_t TFaction::CapToMoneyShare(int32_t amount) {
    return std::min(amount, UFactionWarScore::RoundPerc(GetMoney(), UFactionWarScore::MoneySharePerc));
}

// Adds one instalment per turn, with the divisor growing by stage. An amount of 100 over 12 turns
// gives 5 x 5 + 5 x 3.33 + 2 x 2 = 45.67, rounded up to 46; no turns give 0.
int32_t TFaction::CalcDegressiveSum(int32_t amount, int32_t turns) const {
    using namespace UFactionWarScore;
    double sum = 0;
    for (int32_t turn = 1; turn <= turns; ++turn)
        sum += amount / (turn <= 5 ? FirstDivisor : turn <= 10 ? SecondDivisor : LaterDivisor);
    // The tiny subtraction keeps a whole total with a trace of floating-point excess from being
    // rounded up to the next number.
    return int32_t(std::ceil(sum - 1e-9));
}

// The first quantity is weighted by national regions, the second by projection, and the sum is in
// hundredths. With 10 and 4, six national regions and projection 1: 10 x (60 + 50) + 4 x 125 =
// 1600, so the cost is 16. A projection outside 0 to 2 keeps the factor 50.
int32_t TFaction::CalcDemobilizationCost(int32_t first, int32_t second) {
    using namespace UFactionWarScore;
    const int64_t national = GetNationalRgns().Count();
    int32_t projection = 50;
    switch (GetAttributes().GetProjection()) {
    case 0:
        projection = 100;
        break;
    case 1:
        projection = 125;
        break;
    case 2:
        projection = 200;
        break;
    default:
        break;
    }
    const int64_t cost = int64_t(first) * (national * DemobPerRegion + DemobBase) + int64_t(second) * projection;
    return int32_t(std::nearbyint(double(cost) / 100.0));
}
