// What a faction's region offers its stacks in supply: the local supply of
// its structures, the countryside supply level, and the region common's
// stocks less what stacks and structures there need.
#include "world/URegion.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "database/UTerrainDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Friendly control a city needs to be supplied without a working harbour.
constexpr int32_t CityControlNeeded = 25;
// Weights of the stacks' usage and of the structures' wants in the net stock.
constexpr double StackNeedPercent = 200.0;
constexpr double StructureWantPercent = 75.0;

// Percentage of local supply and supply level by faction kind: tribes 120,
// kind 4 150, others unchanged.
int32_t KindPercent(const TFaction* faction) {
    // A null faction counts as kind 0 and gets 100, so callers can pass GetFaction() unchecked.
    const int32_t kind = faction ? faction->GetKind() : 0;
    return kind == 3 ? 120 : kind == 4 ? 150 : 100;
}

// Terrain supply added for the region's transport level.
int32_t TransportBonus(int32_t level) {
    switch (level) {
    case 2: return 1;
    case 5: return 3;
    default: return 0;
    }
}

// The numbers 0 supply, 1 ammo and 2 power are also the kinds that GetNetStock hands on when it
// asks for stack needs and structure wants.
int32_t Stock(const TRegionCmn& common, int32_t kind) {
    switch (kind) {
    case 0: return common.GetSupplyStock();
    case 1: return common.GetAmmoStock();
    case 2: return common.GetPowerStock();
    default: return 0;
    }
}

// Without a game or a weather object the weather is 0, so the terrain supply can still be looked
// up.
int32_t CurrentWeather(int32_t region) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->Weather() ? world->Weather()->GetWeather(region) : 0;
}

} // namespace

// The supply rule picks the source. Under rule 1 it is the two cached values that
// ConsumeLocalSupply draws down; under a higher rule it is the region common's stock, which counts
// only while this record holds a structure.
int32_t TRegion::GetAvailableSupply() {
    if (USettings::rulSupply <= 0) return 0;
    if (USettings::rulSupply == 1) return GetLocalSupply() + GetCachedSupplyLevel();
    if (!HasStructures()) return 0;
    const TRegionCmn* common = GetCmn();
    return common ? common->GetSupplyStock() : 0;
}

int32_t TRegion::GetLocalSupply() {
    // A negative value means not computed yet. CalcLocalSupply returns at least 0, so the first
    // call fills the cache.
    if (LocalSupply < 0) LocalSupply = CalcLocalSupply(false);
    return LocalSupply;
}

int32_t TRegion::GetCachedSupplyLevel() {
    if (SupplyLevel < 0) SupplyLevel = GetSupplyLevel();
    return SupplyLevel;
}

void TRegion::ResetSupplyCaches() {
    // The old LocalSupply must still be in place here: CalcLocalSupply returns it unchanged for a
    // cut-off city, and resetting it to -1 first would turn that into 0.
    LocalSupply = CalcLocalSupply(false);
    SupplyLevel = GetSupplyLevel();
}

// An unbesieged city needs either enough friendly control or an operating harbour. A besieged one
// needs the harbour in any case, and under supply rule 1 also access to an adjacent sea, which
// counts as missing when the region definitions are not loaded.
bool TRegion::CanSupplyCity() const {
    if (!GetCityScape()) return false;
    if (GetFriendlyControl() < CityControlNeeded && !HarborOperating) return false;
    if (!Besieged) return true;
    if (!HarborOperating) return false;
    if (USettings::rulSupply != 1) return true;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->HasAdjSeaAccess(UID);
}

// Sums the finished structures' supply times level, adds the common's production, then applies the
// faction and siege percentages. With force a cut-off city is computed like any other, but
// WasBesieged still records that it is cut off.
int32_t TRegion::CalcLocalSupply(bool force) {
    const bool cityCutOff = GetCityScape() && !CanSupplyCity();
    if (!force && cityCutOff) {
        WasBesieged = 1;
        // A cut-off city keeps its last amount; one never computed still holds a negative marker,
        // which becomes 0.
        return std::max(0, LocalSupply);
    }
    WasBesieged = cityCutOff ? 1 : 0;
    int64_t amount = 0;
    for (int32_t s = 0; s < FStructures.Count(); ++s) {
        const TStructure* structure = FStructures.Get(s);
        if (!structure->IsUnderConstruction()) amount += int64_t(structure->GetSupply()) * structure->Level;
    }
    if (const TRegionCmn* common = GetCmn()) amount += common->SupplyProd;
    // Integer division drops the fraction: 35 becomes 42 for kind 3, and 52 rather than 52.5 for
    // kind 4.
    amount = amount * KindPercent(GetFaction()) / 100;
    if (Besieged) amount = int64_t(std::nearbyint(double(amount) * USettings::aseProdCoefLocked / 100.0));
    return int32_t(std::clamp<int64_t>(amount, 0, INT32_MAX));
}

// Each factor scales the running level, and rounding waits until the end. Terrain 4 with transport
// level 5 gives 7, control 50 makes it 3.5, development 2 doubles it to 7, and kind 3 raises it to
// 8.4, returned as 8.
int32_t TRegion::GetSupplyLevel() const {
    if (!USettings::CountrySideSupply || IsBesieged(false, false)) return 0;
    TRegionCmn* common = GetCmn();
    const TRegionDef* def = GetDef();
    const TTerrainDef* terrain = def ? def->GetTerrainDef() : nullptr;
    if (!common) return 0;
    double level = terrain ? terrain->GetSupply(CurrentWeather(UID)) : 0;
    level += TransportBonus(common->TransportLvl);
    level = level * GetControl() / 100.0;
    switch (const int32_t development = common->GetDevelopmentLevel()) {
    case 0: level *= 0.5; break;
    case 1: break;
    case 2: level *= 2.0; break;
    case 3: level *= 3.0; break;
    // An unknown development level is logged and leaves the supply unscaled, as level 1 does.
    default:
        UProfiler::WriteLog({"TRegion.GetSupplyLevel", "Unknown civilization level for region", GetName(),
                             "value found", development},
                            2);
    }
    if (common->Forage == 1) level = level * USettings::supPillagedMod / 100.0;
    const TGameSim* world = UGameSim::GameSim;
    if (world && world->LoyaltyRule && GetCurrentLoyalty() <= USettings::supLowLoyaltyThresold)
        level = level * USettings::supLowLoyaltyCoeff / 100.0;
    level = level * KindPercent(GetFaction()) / 100.0;
    return int32_t(std::nearbyint(level));
}

// Returns true only if local supply alone covers the amount. Otherwise the countryside level pays
// all of it if it can, leaving local supply untouched; failing that, both are pooled. With local
// 5, level 4 and amount 7, the level drops to 0 and local supply to 2.
bool TRegion::ConsumeLocalSupply(int32_t amount) {
    const int32_t local = GetLocalSupply();
    const int32_t level = GetCachedSupplyLevel();
    if (local >= amount) {
        LocalSupply = local - amount;
        return true;
    }
    if (level >= amount) {
        SupplyLevel = level - amount;
        return false;
    }
    SupplyLevel = 0;
    LocalSupply = int32_t(std::max<int64_t>(0, int64_t(local) + level - amount));
    return false;
}

int32_t TRegion::GetNetStock(int32_t kind) const {
    const TRegionCmn* common = GetCmn();
    if (!common) return 0;
    // Without structures the stock counts as 0 but needs are still subtracted, so the result can
    // be negative. A stock of 100 with need 20 and wants 40 gives 100 - 40 - 30 = 30.
    const int32_t stock = HasStructures() ? Stock(*common, kind) : 0;
    const int32_t wants = common->Commons ? common->Commons->GetStructureWants(UID, kind) : 0;
    const int32_t need = GetGroupsSupplyNeed(kind);
    return int32_t(int64_t(stock) - int64_t(std::nearbyint(need * StackNeedPercent / 100.0)) -
                   int64_t(std::nearbyint(wants * StructureWantPercent / 100.0)));
}

int32_t TRegion::GetTotalNetStock() const {
    // A shortage in one kind offsets a surplus in another: 10, -4 and 3 give 9. HasNoNetStock
    // looks at each kind separately instead.
    return GetNetStock(0) + GetNetStock(1) + GetNetStock(2);
}

bool TRegion::HasNoNetStock() const {
    return GetNetStock(0) <= 0 && GetNetStock(1) <= 0 && GetNetStock(2) <= 0;
}

int32_t TRegion::GetGroupsSupplyNeed(int32_t kind) const {
    int32_t need = 0;
    for (int32_t g = 0; g < FGroups.Count(); ++g) need += FGroups.Get(g)->GetTotalSupUsage(kind);
    return need;
}

namespace {

// The record may draw on the common's stocks: it holds a structure, or with
// factionTest the region's structure owner lets its faction draw supply.
bool MayDrawStocks(const TRegion& record, bool factionTest) {
    // The faction test replaces the structure test: a record without structures passes if the
    // owner gives it supply, and without a structure owner it fails.
    if (!factionTest) return record.HasStructures();
    const TRegionCmn* common = record.GetCmn();
    const TFaction* owner = common && common->Commons ? common->Commons->GetStructureOwner(record.UID) : nullptr;
    return owner && owner->GivesSupplyTo(record.GetFaction());
}

} // namespace

bool TRegion::HasAnyStock(bool factionTest) const {
    const TRegionCmn* common = GetCmn();
    if (!common || (common->GetSupplyStock() < 1 && common->GetAmmoStock() < 1 && common->GetPowerStock() < 1))
        return false;
    return MayDrawStocks(*this, factionTest);
}

bool TRegion::HasSupplyStock(bool factionTest) const {
    const TRegionCmn* common = GetCmn();
    if (!common || common->GetSupplyStock() <= 0) return false;
    return MayDrawStocks(*this, factionTest);
}

bool TRegion::IsSupplyDistributor() const {
    const TRegionCmn* common = GetCmn();
    return common && common->Commons && common->Commons->CanSendSupply(UID) && !IsBesieged(true, false);
}

bool TRegion::HasAmmoResupplyStructure() const {
    for (int32_t s = 0; s < FStructures.Count(); ++s) {
        const TStrucDef* def = FStructures.Get(s)->GetDef();
        if (def && def->FillAmmo) return true;
    }
    return false;
}

TRegion* TRegion::GetNearestSupplyRegion(int32_t mode, const TIntList& regions) const {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !List || regions.Count() == 0) return nullptr;
    const bool bySea = mode == 2;
    // By sea both ends matter: this region needs sea access, and each candidate below an operating
    // harbour.
    if (bySea && !defs->HasAdjSeaAccess(UID)) return nullptr;
    TRegion* nearest = nullptr;
    int32_t best = INT32_MAX;
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t uid = regions.GetValue(i);
        TRegion* record = List->Fetch(uid, false);
        if (!record || (bySea && !record->HarborOperating) || record->Besieged) continue;
        const TRegionCmn* common = record->GetCmn();
        if (!common || common->BlockState != 0) continue;
        const int32_t distance = defs->CalcDistance(UID, uid, false);
        // Between equally distant regions the later one in the list wins.
        if (distance <= best) {
            best = distance;
            nearest = record;
        }
    }
    return nearest;
}
