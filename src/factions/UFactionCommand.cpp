// The faction-wide values a stack's command reads: the largest command
// penalty by AI level and the prevailing land commander of an area.
#include "factions/UFaction.h"

#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

int32_t TFaction::GetMaxStackCmdPenalty() const {
    const int32_t most = USettings::ldrMaxStackCmdPenalty;
    switch (AILevel) {
    case 2: return most * 2 / 3;
    case 3: return most / 2;
    case 4: return 0;
    default: return most;
    }
}

TSubUnit* TFaction::GetAreaLandCommander(int32_t areaUID) const {
    const TGameSim* world = UGameSim::GameSim;
    const TRegionCmns* cmns = world ? world->RegionCmns() : nullptr;
    if (!cmns) return nullptr;
    if (TSubUnit* leader = cmns->GetLeaderByPrevalence(areaUID, UID, true, 0)) return leader;
    return cmns->GetLeaderByPrevalence(areaUID, UID, false, 0);
}
