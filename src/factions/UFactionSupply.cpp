// What the host's supply distribution asks of a faction: the regions of its
// supply network, its naval pools, the stocks of its regions and how many
// land passes rail and river transport carry.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/URegionDefs.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/UMap.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace UFactionSupply {

// Friendly control a land region needs to belong to the supply network.
constexpr int32_t NetworkControl = 25;
// Supply points per naval transport point are counted by the host; the
// commerce ships of a pool count one point per five.
constexpr int32_t CommerceShipsPerPoint = 5;

// A stack of a faction hostile to the faction stands in the region.
bool HasHostileStack(const TRegionCmn& common, const TFaction& faction) {
    for (int32_t g = 0; g < common.Groups.Count(); ++g) {
        const TGroup* group = common.Groups.Get(g);
        const TFaction* other = group ? group->GetFaction() : nullptr;
        if (other && other != &faction && faction.IsEnemyOf(other)) return true;
    }
    return false;
}

} // namespace UFactionSupply

void TFaction::BuildSupplyNetwork() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* commons = world ? world->RegionCmns() : nullptr;
    SupplyNetworkRegions.assign(defs ? size_t(defs->Count()) : 0, false);
    if (!defs) return;
    TIntList around;
    for (int32_t r = 0; r < GetRegions().Count(); ++r) {
        const TRegion* record = GetRegions().Get(r);
        const int32_t uid = record->UID;
        if (uid < 0 || uid >= defs->Count() || record->IsBesieged(false, false)) continue;
        bool member = true;
        if (defs->IsLandRegion(uid)) {
            member = record->GetFriendlyControl() >= UFactionSupply::NetworkControl;
        } else if (commons) {
            defs->GetRegionsList(uid, around, 1, true, nullptr);
            for (int32_t i = 0; i < around.Count() && member; ++i)
                if (const TRegionCmn* common = commons->Get(around.GetValue(i)))
                    member = !UFactionSupply::HasHostileStack(*common, *this);
        }
        SupplyNetworkRegions[size_t(uid)] = member;
    }
}

int32_t TFaction::GetNavalPoolCapacity(int32_t index) {
    if (index < 0 || index >= CommerceRegions.GetCount()) return 0;
    const int32_t uid = CommerceRegions.Keys.GetValue(index);
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || !defs->IsRegion(uid) || defs->IsLandRegion(uid)) return 0;
    TRegion* record = GetRegions().Find(uid);
    if (!record) return 0;
    int64_t capacity = 0;
    for (int32_t g = 0; g < record->GetGroups().Count(); ++g)
        capacity += record->GetGroups().Get(g)->GetFreeTransportCapacity();
    if (USettings::rulEconomyMode >= 2)
        capacity += record->GetCommerceShips(false) / UFactionSupply::CommerceShipsPerPoint;
    return int32_t(std::clamp<int64_t>(capacity, INT32_MIN, INT32_MAX));
}

int32_t TFaction::GetCommerceRgnArea(int32_t n) const {
    if (n < 0 || n >= CommerceRegions.GetCount()) return -1;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs ? defs->GetGrandAreaUID(CommerceRegions.Keys.GetValue(n)) : -1;
}

int32_t TFaction::GetNavalPoolArea(int32_t index) const {
    return GetCommerceRgnArea(index);
}

void TFaction::CalcSupplyStocks() {
    int64_t supply = 0, ammo = 0, power = 0;
    for (int32_t r = 0; r < GetRegions().Count(); ++r) {
        const TRegion* record = GetRegions().Get(r);
        const TRegionCmn* common = record->HasStructures() ? record->GetCmn() : nullptr;
        if (!common || common->BlockState == 2) continue;
        supply += common->GetSupplyStock();
        ammo += common->GetAmmoStock();
        power += common->GetPowerStock();
    }
    SupplyStockTotal = int32_t(std::min<int64_t>(supply, INT32_MAX));
    AmmoStockTotal = int32_t(std::min<int64_t>(ammo, INT32_MAX));
    PowerStockTotal = int32_t(std::min<int64_t>(power, INT32_MAX));
}

namespace UFactionSupply {

// The faction's summed stocks (computed when not known yet).
int64_t StockSum(TFaction& faction) {
    if (faction.SupplyStockTotal < 0 || faction.AmmoStockTotal < 0 || faction.PowerStockTotal < 0)
        faction.CalcSupplyStocks();
    return int64_t(faction.SupplyStockTotal) + faction.AmmoStockTotal + faction.PowerStockTotal;
}

// The passes a capacity left carries: supNbIter without stocks, else
// min(supNbIter, left / max(1, round(sqrt(stocks) / divisor))).
int32_t PassesFor(int64_t stocks, int32_t left, double divisor) {
    if (stocks == 0) return USettings::supNbIter;
    const int32_t d = std::max(1, int32_t(std::nearbyint(std::sqrt(double(stocks)) / divisor)));
    return std::min(USettings::supNbIter, std::max(0, left) / d);
}

} // namespace UFactionSupply

int32_t TFaction::GetRailSupplyPasses() {
    if (USettings::rulEconomyMode >= 2)
        return int64_t(GetRailCapacityLeft(false)) * 2 < GetRailCapacity() ? 0 : USettings::supNbIter;
    return UFactionSupply::PassesFor(UFactionSupply::StockSum(*this), GetRailCapacityLeft(false), 2.0);
}

int32_t TFaction::GetRiverSupplyPasses() {
    if (USettings::rulRiverFreeTrpstSup) return USettings::supNbIter;
    return UFactionSupply::PassesFor(UFactionSupply::StockSum(*this), GetRiverCapacityLeft(false), 5.0);
}

bool TFaction::IsUnitNameInUse(const std::string& name) const {
    std::vector<std::string> names;
    GetUnitNamesInUse(names);
    return std::binary_search(names.begin(), names.end(), name);
}
