// The peoples and religions a faction accepts: the main people and the main
// religion of each of its national regions, and the religion of its capital.
#include "factions/UFaction.h"

#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

namespace {

const TRegionCmns* Commons() {
    const TGameSim* world = UGameSim::GameSim;
    return world ? world->RegionCmns() : nullptr;
}

// Adds the value of each national region to the list, each once, leaving
// out -1.
template <typename MainOf>
void AddOfNationalRegions(TFaction& faction, TIntList& list, MainOf mainOf) {
    const TIntList& regions = faction.GetNationalRgns();
    for (int32_t i = 0; i < regions.Count(); ++i) {
        const int32_t value = mainOf(regions.GetValue(i));
        if (value != -1 && !list.Contains(value, false)) list.AddValue(value);
    }
}

} // namespace

void TFaction::CollectNationalEthnics() {
    const TRegionCmns* commons = Commons();
    if (!commons) return;
    AddOfNationalRegions(*this, NationalEthnics, [commons](int32_t uid) { return commons->GetMainEthnic(uid); });
}

void TFaction::CalcMainReligions() {
    MainReligions.Clear();
    const TRegionCmns* commons = Commons();
    if (!commons) return;
    AddOfNationalRegions(*this, MainReligions,
                         [commons](int32_t uid) { return commons->GetMainReligion(uid, -1); });
}

int32_t TFaction::GetCapitalMainReligion() const {
    const TRegion* capital = GetCapitalRgn(false, false);
    if (!capital) return -1;
    const TRegionCmns* commons = Commons();
    const int32_t religion = commons ? commons->GetMainReligion(capital->UID, -1) : -1;
    return religion == -1 ? 0 : religion;
}
