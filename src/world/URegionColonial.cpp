// Colonial standing of a faction in a region: the setters that keep
// penetration and status consistent, and the region commons' colonial
// queries over the presence records.
#include "world/URegion.h"

#include "affairs/UColonialModule.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <algorithm>

namespace {

// Upper end of the penetration range and the mark of integration: reaching it brings status 5 or
// 6, and taking such a status brings it in return.
constexpr int32_t FullPenetration = 101;
constexpr int32_t NationalStatus = 6;
constexpr int32_t OtherIntegratedStatus = 5;
// One of the two flags that make TRegionCmn::Rebuild gather the stacks, structures and presence
// again; other flags would leave the copied colonial values in the presence records stale.
constexpr int32_t UpdateFlagStructures = 16;

bool IsNationalRegion(TFaction& faction, int32_t regionUID) {
    return faction.GetNationalRgns().Contains(regionUID, false);
}

// The penetration a status of 1, 2 or 4 keeps after leaving an integrated
// status; -1 for any other status.
int32_t OtherFloor(int32_t status) {
    switch (status) {
    case 1: return USettings::colMinCPOtherProtec;
    case 2: return USettings::colMinCPOtherColo;
    case 4: return USettings::colMinCPOtherDomi;
    default: return -1;
    }
}

// The least penetration of a colonial area's capital in status 1, 2 or 4;
// -1 for any other status.
int32_t CapitalFloor(int32_t status) {
    switch (status) {
    case 1: return USettings::colMinCPCapitalProtec;
    case 2: return USettings::colMinCPCapitalColo;
    case 4: return USettings::colMinCPCapitalDomi;
    default: return -1;
    }
}

} // namespace

// Clamps to 0 to 101, so 140 is stored as 101. At 101 the status follows: 6 if the region is on
// the faction's national list, else 5. While the faction loads, the status stays untouched. It is
// written directly, without SetColonialStatus and its other effects.
void TRegion::SetColonialPenetration(int32_t value) {
    if (value == ColonialPenetration) return;
    ColonialPenetration = std::clamp(value, 0, FullPenetration);
    TFaction* faction = GetFaction();
    if (ColonialPenetration == FullPenetration && faction && !faction->IsLoading)
        ColonialStatus = IsNationalRegion(*faction, UID) ? NationalStatus : OtherIntegratedStatus;
    if (ColonialStatus > 0) URegionCommon::RequestUpdate(UID, UpdateFlagStructures);
}

// The penetration is adjusted after the status, in a fixed order: full for 5 and 6, then the floor
// for a region leaving those, then the capital's floor on top. Going from 6 to 2 sets
// colMinCPOtherColo, and an area capital is then lifted to colMinCPCapitalColo if that is higher.
void TRegion::SetColonialStatus(int32_t value) {
    if (value == ColonialStatus) return;
    const int32_t former = ColonialStatus;
    ColonialStatus = std::clamp(value, -3, NationalStatus);
    if (ColonialStatus > 4) ColonialPenetration = FullPenetration;
    if (former > 4 && OtherFloor(ColonialStatus) >= 0) ColonialPenetration = OtherFloor(ColonialStatus);
    const TGameSim* world = UGameSim::GameSim;
    const TColonialModule* module = world ? world->ColonialModule() : nullptr;
    // Statuses without a capital floor give -1, which cannot win against a penetration of 0 or
    // more, so no separate test is needed.
    if (module && module->IsAreaCapital(UID))
        ColonialPenetration = std::max(ColonialPenetration, CapitalFloor(ColonialStatus));
    TFaction* faction = GetFaction();
    // The national list grows only while the host is processing and the faction is not loading;
    // the test for an existing entry avoids adding the region twice.
    if (world && world->Host() && world->Host()->Processing && faction && !faction->IsLoading &&
        ColonialStatus == NationalStatus && !IsNationalRegion(*faction, UID))
        faction->GetNationalRgns().AddValue(UID);
    if (ColonialStatus >= 0) URegionCommon::RequestUpdate(UID, UpdateFlagStructures);
}

int32_t TRegionCmns::GetColPenList(int32_t regionUID, std::vector<TFaction*>& list) const {
    return ListPresenceAbove0("TRegionCmns.GetColPenList", regionUID, &TRegionInfos::ColonialPenetration,
                              &list);
}

// Starts from -2, so that is the answer for a region that is missing or has no presence, and the
// result does not drop below it even where a status is -3.
int32_t TRegionCmns::GetBestColonialStatus(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    int32_t best = -2;
    if (common)
        for (int32_t i = 0; i < common->Presence.Count(); ++i)
            best = std::max(best, common->Presence.Get(i)->ColonialStatus);
    return best;
}
