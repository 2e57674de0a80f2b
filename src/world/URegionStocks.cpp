// A region's stocks of supply, ammunition and power: what its structures
// want, whether it can send or wants supply, how much of the excess spoils;
// how much supply a region sustains for a faction and how fast that
// faction's supplies decay there; and who may use the region's harbour,
// fort and structures.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>

namespace {

// Stocks above this multiple of the wants spoil.
constexpr int64_t SpoilageWantsFactor = 12;
// Percentages of the wants a stock must exceed (or a wanting region falls
// short of).
constexpr int64_t SendingThresholdPct = 500;
// Spoilage rates of the excess, in percent, by supply kind.
constexpr int32_t SpoilageRates[3] = {25, 10, 10};
// The faction modifiers of the supply sustain of each kind.
constexpr int32_t SSLModifiers[3] = {204, 205, 206};

// The want of one structure level; callers multiply it by the level. The kinds 0, 1 and 2 are
// supply, ammunition and power, the order that also indexes SpoilageRates and SSLModifiers.
int32_t WantOf(const TStrucDef& def, int32_t kind) {
    switch (kind) {
    case 0: return def.SupplyWant;
    case 1: return def.AmmoWant;
    case 2: return def.PowerWant;
    default: return 0;
    }
}

int32_t StockOf(const TRegionCmn& common, int32_t kind) {
    switch (kind) {
    case 0: return common.GetSupplyStock();
    case 1: return common.GetAmmoStock();
    case 2: return common.GetPowerStock();
    default: return 0;
    }
}

void SetStockOf(TRegionCmn& common, int32_t kind, int32_t value) {
    switch (kind) {
    case 0: common.SetSupplyStock(value); break;
    case 1: common.SetAmmoStock(value); break;
    case 2: common.SetPowerStock(value); break;
    default: break;
    }
}

// Asks only the first faction's view, and a missing faction on either side is never hostile.
// Stacks and structures without a faction therefore count as friendly in the sums below.
bool Hostile(const TFaction* a, const TFaction* b) {
    return a && b && a->IsEnemyOf(b);
}

// False without region definitions, in which case the callers treat the region as land.
bool IsWater(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsWaterRegion(regionUID);
}

constexpr const char* MissingCommon = "Region common infos not found for region UID:";

} // namespace

// Looks only in this faction's own list; the other faction is not asked.
bool TFaction::HasPassageFrom(const TFaction* other) const {
    return PassageFromList.IndexOf(other) >= 0;
}

int32_t TRegionCmns::GetTotalStock(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    return int32_t(int64_t(common->GetSupplyStock()) + common->GetAmmoStock() + common->GetPowerStock());
}

bool TRegionCmns::HasStocks(int32_t regionUID) const {
    return GetTotalStock(regionUID) > 0;
}

// Inactive structures want nothing. Example: an active structure wanting 3 at level 2 and one
// wanting 5 at level 1 give 3 * 2 + 5 * 1 = 11.
int32_t TRegionCmns::GetStructureWants(int32_t regionUID, int32_t kind) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int64_t wants = 0;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        TStructure* s = common->Structures.Get(i);
        const TStrucDef* def = s->GetDef();
        if (def && s->IsActive()) wants += int64_t(WantOf(*def, kind)) * s->Level;
    }
    return int32_t(wants);
}

// Either of two conditions is enough: a structure at its sending level, whatever the stocks are,
// or a large stock of any one kind.
bool TRegionCmns::CanSendSupply(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || common->Structures.Count() == 0) return false;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStructure* s = common->Structures.Get(i);
        const TStrucDef* def = s->GetDef();
        if (def && s->Level >= def->MinLevelSend) return true;
    }
    // Example: with wants of 20 the limit is 100, so a stock of 101 can be sent and 100 cannot.
    // With no wants any positive stock is enough.
    for (int32_t kind = 0; kind < 3; ++kind)
        if (StockOf(*common, kind) > GetStructureWants(regionUID, kind) * SendingThresholdPct / 100) return true;
    return false;
}

// Looks at supply alone, not at ammunition or power.
bool TRegionCmns::WantsSupply(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return false;
    int64_t wanted = 0;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        TStructure* s = common->Structures.Get(i);
        const TStrucDef* def = s->GetDef();
        if (!def || !s->IsActive() || s->Level < def->MinLevelWant) continue;
        wanted += int64_t(def->SupplyWant) * s->Level * SendingThresholdPct / 100;
        // The limit grows with each structure, so the loop can stop as soon as the stock falls
        // below it. Example: wants of 4 at level 2 and 6 at level 1 set it to 40, then 70; a stock
        // of 50 passes the first check and falls short at the second.
        if (common->GetSupplyStock() < wanted) return true;
    }
    return false;
}

int32_t TRegionCmns::ApplyStockSpoilage(int32_t regionUID) {
    TRegionCmn* common = Get(regionUID);
    if (!common || !GetStructureOwner(regionUID)) return 0;
    for (int32_t kind = 0; kind < 3; ++kind) {
        const int32_t stock = StockOf(*common, kind);
        // Without active structures the wants are 0 and the whole stock counts as excess. Example
        // for kind 0: wants of 10 protect 120 of a stock of 200, and 25 percent of the other 80
        // spoils, leaving 180.
        const int64_t excess = stock - int64_t(GetStructureWants(regionUID, kind)) * SpoilageWantsFactor;
        if (excess > 0) SetStockOf(*common, kind, stock - URound::NearestEven(double(excess) * SpoilageRates[kind] / 100.0));
    }
    return 0;
}

// Neutral owners and stacks count along with allies, since only hostile ones are left out. With a
// null faction nothing is hostile and everything is summed.
int32_t TRegionCmns::GetFriendlySupplyTotal(int32_t regionUID, int32_t kind, const TFaction* faction) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return 0;
    int64_t total = common->Owner && !Hostile(common->Owner, faction) ? StockOf(*common, kind) : 0;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        const TGroup* group = common->Groups.Get(i);
        if (!Hostile(group->GetFaction(), faction)) total += group->GetTotalCurrentSupplies(kind);
    }
    return int32_t(total);
}

// The faction's own part of the friendly total; CalcSupplyDecayPerc divides one by the other.
int32_t TRegionCmns::GetOwnSupplyTotal(int32_t regionUID, int32_t kind, const TFaction* faction) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return 0;
    int64_t total = common->Owner == faction ? StockOf(*common, kind) : 0;
    for (int32_t i = 0; i < common->Groups.Count(); ++i) {
        const TGroup* group = common->Groups.Get(i);
        if (group->GetFaction() == faction) total += group->GetTotalCurrentSupplies(kind);
    }
    return int32_t(total);
}

// Adds up base, development, colonial or national standing, structures and weather, raises the sum
// to the minimum and only then applies the faction's modifier for the kind.
int32_t TRegionCmns::CalcSSL(int32_t regionUID, int32_t kind, const TFaction* faction) const {
    using namespace USettings;
    TRegionCmn* common = Get(regionUID);
    if (!common) return supSSLMinimum;
    int64_t ssl;
    if (IsWater(regionUID)) {
        ssl = supSSLNavBase;
    } else {
        // The setting is in hundredths and is rounded to a whole number before it is multiplied:
        // 140 adds 1 for each point of development, 160 adds 2.
        ssl = supSSLLandBase + int64_t(common->GetDevelopment()) * URound::NearestEven(supSSLPerDevH / 100.0);
        if (IsColonialRegion(regionUID)) {
            int64_t penetration = 0;
            for (int32_t i = 0; i < common->Presence.Count(); ++i) {
                const TRegionInfos* infos = common->Presence.Get(i);
                if (!Hostile(infos->Faction, faction)) penetration += infos->ColonialPenetration;
            }
            // Penetration of all factions that are not hostile is pooled and capped at 100, so 70
            // and 60 together count 100, not 130.
            ssl += std::min<int64_t>(100, penetration) * URound::NearestEven(supSSLPerColH / 100.0);
        } else {
            // Only one of the two bonuses applies; a region with no national faction or a hostile
            // one gets neither.
            const TFaction* national = GetColonialOwner(regionUID);
            if (national && national == faction)
                ssl += supSSLNatSelf;
            else if (national && !Hostile(national, faction))
                ssl += supSSLIfNatNotEnemy;
        }
        // Runs for land regions only. Inactive structures count here, unlike in GetStructureWants.
        for (int32_t i = 0; i < common->Structures.Count(); ++i) {
            const TStructure* s = common->Structures.Get(i);
            if (Hostile(s->Faction, faction)) continue;
            if (s->IsCity()) {
                // Example: population 10, a setting of 200 and development 50 give 10 * 2 * 0.5 =
                // 10.
                ssl += URound::NearestEven(common->GetPopulation() * (supSSLPerPopH / 100.0) * (common->GetDevelopment() / 100.0));
            } else if (const TStrucDef* def = s->GetDef()) {
                ssl += URound::NearestEven(double(def->SupplyWant) * s->Level * supSSLPerStrucWantH / 100.0);
            }
        }
    }
    const TWeather* weather = GameSim ? GameSim->Weather() : nullptr;
    const int32_t harshness = weather ? weather->GetWeatherHarshness(regionUID) : 0;
    if (harshness == 1) ssl += supSSLModHarsh;
    if (harshness == 2) ssl += supSSLModVHarsh;
    if (common->Forage == 1) ssl += supSSLModPillaged;
    // Applied before the modifier, so a negative modifier can still take the result below the
    // minimum: 10 with -20 percent gives 8.
    ssl = std::max<int64_t>(ssl, supSSLMinimum);
    // Also keeps the index into SSLModifiers within its three entries; such callers get the value
    // without a modifier.
    if (kind < 0 || kind > 2 || !faction) return int32_t(ssl);
    return URound::NearestEven(double(ssl) * (faction->FM_GetFacModValue(SSLModifiers[kind], -1) + 100) / 100.0);
}

// Gives the percentage of decay, 0 while the region sustains all friendly supplies in it.
int32_t TRegionCmns::CalcSupplyDecayPerc(int32_t regionUID, int32_t kind, const TFaction* faction) const {
    using namespace USettings;
    // The sustain value is taken as at least 1: with a minimum setting of 0
    // or below the shortfall steps would never end and the share below
    // would divide by a total of 0.
    const int64_t sustained = std::max(1, CalcSSL(regionUID, kind, faction));
    const int64_t total = GetFriendlySupplyTotal(regionUID, kind, faction);
    // Leaves before the limits at the end, so the minimum rate does not apply here. Past this line
    // the total is at least 2, which keeps the division below valid.
    if (sustained >= total) return 0;
    const int64_t own = GetOwnSupplyTotal(regionUID, kind, faction);
    int64_t rate = supBaseDecayPerc;
    // Only factions with AILevel 0 pay for the size of the shortfall; the others stay at the base
    // rate.
    if (faction && faction->AILevel == 0) {
        int64_t shortfall = total - sustained;
        int64_t step = 1;
        // Each further step takes a larger shortfall than the last. Example: 10 sustained and a
        // total of 75 leave 65, then 45, 15 and -25, so the rate is raised three times.
        while (shortfall > sustained) {
            rate += supIncDecayPerc;
            ++step;
            shortfall -= sustained * step;
        }
    }
    // The faction bears the rate in proportion to its share of the supplies: a rate of 12 with 30
    // of 90 gives 4.
    const int32_t result = URound::NearestEven(double(rate) * double(own) / double(total));
    // The minimum is applied last, so it holds even for a faction with no supplies of its own
    // here.
    return std::max(supMinDecayPerc, std::min(supMaxDecayPerc, result));
}

// 0 stands for no harbour, one without a faction or one whose faction is not hostile.
int32_t TRegionCmns::GetEnemyHarborLevel(int32_t factionUID, int32_t regionUID) const {
    if (!Get(regionUID)) {
        UProfiler::WriteLog({"TRegionCmns.GetEnemyHarborLevel", MissingCommon, regionUID}, 3);
        return 0;
    }
    if (IsWater(regionUID)) return 0;
    const TStructure* harbor = GetHarbor(regionUID);
    return harbor && harbor->Faction && harbor->Faction->IsEnemyOfUID(factionUID) ? harbor->Level : 0;
}

// With ownerOnly the structure owner alone decides; otherwise one allied structure among several
// is enough.
bool TRegionCmns::IsStructureAllied(int32_t factionUID, int32_t regionUID, bool ownerOnly) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || common->Structures.Count() == 0) return false;
    if (ownerOnly) {
        const TFaction* owner = GetStructureOwner(regionUID);
        return owner && owner->IsAllyOfUID(factionUID);
    }
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TFaction* owner = common->Structures.Get(i)->Faction;
        if (owner && owner->IsAllyOfUID(factionUID)) return true;
    }
    return false;
}

bool TRegionCmns::HasPassageThroughStructure(const TFaction* faction, int32_t regionUID) const {
    const TFaction* owner = GetStructureOwner(regionUID);
    if (!owner || !faction) return false;
    // The owner needs no entry in its own passage list.
    return owner == faction || faction->HasPassageFrom(owner);
}

// The owner decides whether it gives supply; a region without a structure owner gives none.
bool TRegionCmns::CanGetSupplyFromStructure(const TFaction* faction, int32_t regionUID) const {
    const TFaction* owner = GetStructureOwner(regionUID);
    return owner && faction && owner->GivesSupplyTo(faction);
}

// Hostility is asked from the side of the fort's faction, as for harbours.
int32_t TRegionCmns::GetEnemyFortLevel(int32_t factionUID, int32_t regionUID) const {
    const TStructure* fort = GetFort(regionUID);
    return fort && fort->Faction && fort->Faction->IsEnemyOfUID(factionUID) ? fort->Level : 0;
}
