// Whether a faction sees a stack through the fog of war: its detection level
// in the stack's region against the stack's hide value, helped by the
// faction's theater leader bonus for the stack's dominant sub-type.
#include "forces/UGroup.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t ErrorSeverity = 2;
constexpr int32_t FullSight = 255;

// The faction's detection level in the stack's region for the stack's kind.
int64_t DetectionLevel(TGroup& group, const TFaction& faction) {
    const TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    return commons ? commons->GetDetectionLevel(group.StartSubSpace, &faction, group.GetKind()) : 0;
}

int64_t AIBonus(const TFaction& faction) {
    return faction.AILevel > 0 ? USettings::AIDetectBonus : 0;
}

// The faction's theater modifier for the stack into modifier; false, after
// logging the message, when the stack's region belongs to no theater.
bool TheaterModifier(TGroup& group, const TFaction& faction, const char* message, int32_t& modifier) {
    const int32_t subType = group.GetDominantSubType(true);
    const TTheaters* theaters = UArea::Theaters;
    const TArea* theater = theaters ? theaters->GetTheaterOfRegion(group.StartSubSpace) : nullptr;
    if (!theater) {
        UProfiler::WriteLog({"TGroup.IsSeenBy", message, group.UID, group.GetName()}, ErrorSeverity);
        return false;
    }
    modifier = faction.GetTheaterLeaderBonus(theaters->IndexOf(theater), subType);
    return true;
}

} // namespace

bool TGroup::IsSeenBy(const TFaction* faction, int32_t weather) {
    if (!USettings::FoWActivated) return true;
    if (StartGameSpace != UGameSim::MAINMAP || !faction) return false;
    if (faction->UID == FactionUID) return true;
    if (weather == -1) weather = GetWeather();
    int64_t detection = DetectionLevel(*this, *faction);
    const int32_t hide = GetHideValue(weather);
    if (detection >= hide) return true;
    if (faction->AILevel > 0) {
        detection += AIBonus(*faction);
        if (detection >= hide) return true;
    }
    int32_t modifier = 0;
    if (!TheaterModifier(*this, *faction, "Unable to find the theater of group", modifier)) return false;
    return detection >= int64_t(hide) + modifier;
}

int32_t TGroup::IsSeenBy(const TFaction* faction, int32_t weather, TMarginForm) {
    if (!USettings::FoWActivated || (faction && faction->UID == FactionUID)) return FullSight;
    if (!faction) return 0;
    const int64_t detection = DetectionLevel(*this, *faction) + AIBonus(*faction);
    const int32_t hide = GetHideValue(weather);
    int32_t modifier = 0;
    if (!TheaterModifier(*this, *faction, "Unable to find the Theater of group", modifier)) return 0;
    return int32_t(std::clamp<int64_t>(detection - hide - modifier, INT32_MIN, INT32_MAX));
}
