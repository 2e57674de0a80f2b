// Browsing the stacks of a spot on the map.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "forces/UGroup.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"

namespace {

constexpr int32_t BrowseSeverityCritical = 3;
// Names from this text on are never chosen.
const std::string BrowseNameCeiling = "ZZZZZ";

} // namespace

// Steps through the stacks near the given one in the order of their names and wraps at the end:
// among "A", "C" and "F", "C" leads to "F" and "F" to "A". A non-null argument gives a non-null
// result, since the failures and the lack of a neighbour return the stack itself.
TGroup* TFaction::GetNextGroup(TGroup* group) const {
    if (!group) return nullptr;
    if (group->StartGameSpace != UGameSim::MAINMAP) {
        UProfiler::WriteLog({"TFaction.GetNextGroup", "Group", group->GetName(), ", not on main map"},
                            BrowseSeverityCritical);
        return group;
    }
    const TRegion* region = GetRegions().Fetch(group->StartSubSpace, false);
    if (!region) {
        UProfiler::WriteLog({"TFaction.GetNextGroup", "Group", group->GetName(), ", region not found"},
                            BrowseSeverityCritical);
        return group;
    }
    const TListGroups& groups = region->GetGroups();
    if (groups.Count() <= 1) return group;
    const std::string name = group->GetName();
    TGroup* after = nullptr;
    TGroup* first = nullptr;
    std::string afterName = BrowseNameCeiling, firstName = BrowseNameCeiling;
    for (int32_t i = 0; i < groups.Count(); ++i) {
        TGroup* other = groups.Get(i);
        // The stack itself is left out here, so it can come back only through the last fallback. A
        // distance of 1 still counts as the same spot.
        if (other == group ||
            TGameSim::GetGridDistance(group->PosX, group->PosY, other->PosX, other->PosY) > 1)
            continue;
        const std::string otherName = other->GetName();
        if (otherName > name && otherName < afterName) {
            afterName = otherName;
            after = other;
        }
        // The lowest name is tracked alongside the successor, as the wrap target when no name
        // follows the current one.
        if (otherName < firstName) {
            firstName = otherName;
            first = other;
        }
    }
    return after ? after : first ? first : group;
}
