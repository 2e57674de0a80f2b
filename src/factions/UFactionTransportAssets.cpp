// A faction's transport assets (the unit types standing for its rail,
// river, supply-network and naval transport) and what they cost, the free
// transport capacity of its fleets in its sea zones, and its stacks in a
// list of regions.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "ai/UAIFactionGuide.h"
#include "forces/UGroup.h"
#include "world/URegion.h"

#include <algorithm>

namespace UFactionTransportAssets {

// Positions in the text that SetTransportAssetsUnitDef writes, so the order there and these
// numbers must change together.
enum : int32_t { RailField = 1, RiverField = 2, SupplyNetworkField = 3, NavalField = 4 };
// The sub-type of the supply models.
constexpr int32_t SupplySubType = 5;

// Field n of the faction's transport assets; -1, logged under the label,
// when the text holds fewer than leastFields fields.
int32_t AssetField(const TFaction& faction, const char* label, int32_t field, int32_t leastFields) {
    // A text of three fields such as 12|13|14 still serves rail, river and supply network, while
    // the naval getter, which asks for four, gets -1.
    if (ZUProcUtils::CountFields(faction.TransportAssets, '|') < leastFields) {
        UProfiler::WriteLog({label, "Incomplete informations:", faction.TransportAssets, "for faction",
                             faction.GetName()},
                            2);
        return -1;
    }
    return ZUProcUtils::GetIntField(faction.TransportAssets, field, '|', -1, 0);
}

// The first model of the unit definition of the UID; nothing for a UID
// outside the definitions.
const TModel* FirstModelOf(int32_t unitDefUID) {
    const TListUnitDefs* defs = UUnitDef::ListUnitDefs;
    // The UID may be the -1 of an asset getter, so it is checked before it serves as an index.
    if (!defs || unitDefUID < 0 || unitDefUID >= defs->Count()) return nullptr;
    const TUnitDef* def = defs->Get(unitDefUID);
    return def ? def->GetFirstModel() : nullptr;
}

void AssetCost(const TFaction& faction, int32_t unitDefUID, int32_t& money, int32_t& warSupplies) {
    // Both results are set before the first return, so a caller reads a cost of 0 when there is no
    // model.
    money = warSupplies = 0;
    const TModel* model = FirstModelOf(unitDefUID);
    if (!model) return;
    TAssetRec cost;
    faction.GetModelCost(*model, cost);
    money = cost[astMoney];
    warSupplies = cost[astWSU];
}

} // namespace UFactionTransportAssets

int32_t TFaction::GetRailAssetUnitUID() const {
    return UFactionTransportAssets::AssetField(*this, "TFaction.GetRailAssetUnitUID",
                                               UFactionTransportAssets::RailField, 3);
}

int32_t TFaction::GetRiverAssetUnitUID() const {
    return UFactionTransportAssets::AssetField(*this, "TFaction.GetRiverAssetUnitUID",
                                               UFactionTransportAssets::RiverField, 3);
}

int32_t TFaction::GetSupplyNetworkUnitUID() const {
    return UFactionTransportAssets::AssetField(*this, "TFaction.GetSupplyNetworkUnitUID",
                                               UFactionTransportAssets::SupplyNetworkField, 3);
}

int32_t TFaction::GetNavalUnitUID() const {
    // Naval transport is the last field and the only one that needs four; the other getters accept
    // a text without it.
    return UFactionTransportAssets::AssetField(*this, "TFaction.GetNavalUnitUID",
                                               UFactionTransportAssets::NavalField, 4);
}

void TFaction::SetTransportAssetsUnitDef(int32_t rail, int32_t river, int32_t supplyNetwork, int32_t naval) {
    const TModel* model = UFactionTransportAssets::FirstModelOf(supplyNetwork);
    // A wrong or missing supply model is only logged; the text below is replaced either way. The
    // other three UIDs are not checked.
    if (!model || model->ModelSubType != UFactionTransportAssets::SupplySubType)
        UProfiler::WriteLog({"TFaction.SetTransportAssetsUnitDef", "UnitDef must be of supply subtype"}, 2);
    // UIDs 12, 13, 14 and 15 give 12|13|14|15, the form AssetField reads back.
    TransportAssets = std::to_string(rail) + "|" + std::to_string(river) + "|" + std::to_string(supplyNetwork) + "|" +
                      std::to_string(naval);
}

void TFaction::GetRailAssetCost(int32_t& money, int32_t& warSupplies) const {
    // An incomplete asset text passes -1 on, which ends as a cost of 0 for both money and war
    // supplies.
    UFactionTransportAssets::AssetCost(*this, GetRailAssetUnitUID(), money, warSupplies);
}

void TFaction::GetRiverAssetCost(int32_t& money, int32_t& warSupplies) const {
    UFactionTransportAssets::AssetCost(*this, GetRiverAssetUnitUID(), money, warSupplies);
}

int32_t TFaction::GetSeaZoneTransport(int32_t index) {
    // Any index but -1 asks for one naval pool and bypasses the stored total.
    if (index != -1) return GetNavalPoolCapacity(index);
    // Here -1 means not calculated yet. Once stored, the total is returned as it is, so later
    // changes to the fleets show only after the field is set back to -1.
    if (SeaZoneTransport != -1) return SeaZoneTransport;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    int64_t total = 0;
    // Without region definitions the loop does not run, and the stored total is 0.
    for (int32_t i = 0; defs && i < CommerceRegions.GetCount(); ++i) {
        const int32_t uid = CommerceRegions.Keys.GetValue(i);
        // The commerce regions may include land, which is skipped so that only fleets in water
        // regions count.
        if (!defs->IsRegion(uid) || !defs->IsWaterRegion(uid)) continue;
        TRegion* record = GetRegions().Find(uid);
        if (!record) continue;
        for (int32_t g = 0; g < record->GetGroups().Count(); ++g)
            total += record->GetGroups().Get(g)->GetFreeTransportCapacity();
    }
    // The 64-bit sum is clamped before the cast: 3000000000 is stored as 2147483647 instead of
    // wrapping to a negative number.
    SeaZoneTransport = int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    return SeaZoneTransport;
}

int32_t TFaction::CountGroupsInRegionList(const TIntList& regions, int32_t kind) {
    int32_t count = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        // Fixed stacks are left out, as they are in ListGroupsInRegionList, so both methods select
        // the same stacks for the same list and kind.
        if (group->GetKind() == kind && !group->IsFixed(false, 0) && regions.Contains(group->StartSubSpace, false))
            ++count;
    }
    return count;
}

void TFaction::ListGroupsInRegionList(const TIntList& regions, TStringList& out, int32_t kind) {
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        if (group->GetKind() != kind || group->IsFixed(false, 0) || !regions.Contains(group->StartSubSpace, false))
            continue;
        // Entries are added to whatever the list already holds. A stack with UID 12 and power 340
        // reads as 12, its name, then (Pow.340).
        out.Add(std::to_string(group->UID) + " " + group->GetName() + " (Pow." + std::to_string(group->GetPower()) +
                ")");
    }
}

void TFaction::CalcGuidePowers() {
    TAIFactionGuide* guide = AIGuide.get();
    // A faction without a guide has nowhere to keep the sums, so nothing is calculated.
    if (!guide) return;
    // The loop adds to these fields, so without the reset a second call would count the stacks
    // twice.
    guide->LandPower = guide->LandWeight = guide->NavPower = guide->NavTransport = 0;
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        if (group->IsFixed(false, 0)) continue;
        const int32_t kind = group->GetKind();
        if (kind == UGroup::LandKind) {
            guide->LandPower += group->GetPower();
            guide->LandWeight += group->GetWeight();
        } else if (kind == UGroup::NavalKind) {
            guide->NavPower += group->GetPower();
            // The full transport capacity is summed here, while GetSeaZoneTransport sums only what
            // is free.
            guide->NavTransport += group->GetTransportCapacity();
        }
    }
    // The powers are at least 1 even without stacks, so a division by them cannot fail on 0. The
    // weight and the naval transport have no such floor and may be 0.
    guide->LandPower = std::max(1, guide->LandPower);
    guide->NavPower = std::max(1, guide->NavPower);
}
