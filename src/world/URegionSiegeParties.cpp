// Who takes part in the siege of a region's structures (the besieging
// stacks and the defending stacks inside), and the control allies hold.
#include "world/URegionCommon.h"

#include "factions/UFaction.h"
#include "forces/UGroup.h"

namespace {

using UGroup::NavalKind;
constexpr int32_t Passive = 2;

} // namespace

// True only when both sides have a stack. Each false return leaves both lists empty, so callers
// never see half a siege.
bool TRegionCmns::GetSiegeParties(int32_t regionUID, std::vector<TGroup*>& besiegers,
                                  std::vector<TGroup*>& defenders) const {
    besiegers.clear();
    defenders.clear();
    const TRegionCmn* common = Get(regionUID);
    // The cheap test for a hostile pair of stacks spares the sorting into sides in quiet regions.
    if (!common || common->Structures.Count() == 0 || !HasHostileGroups(regionUID, false)) return false;
    const TFaction* owner = GetStructureOwner(regionUID);
    if (!owner) return false;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        // These stacks count for neither side, and an allied one of them standing outside does not
        // lift the siege.
        if (group->GetKind() == NavalKind || group->Posture == Passive || group->IsLeadersOnly()) continue;
        if (owner->IsAllyOfUID(group->FactionUID)) {
            // An allied stack in the field lifts the siege.
            if (group->InCity != 1) {
                besiegers.clear();
                defenders.clear();
                return false;
            }
            defenders.push_back(group);
        } else if (owner->IsEnemyOfUID(group->FactionUID) && !group->HasMoveOrder()) {
            // An enemy under a move order is not besieging; if all enemies here have one, there is
            // no siege.
            besiegers.push_back(group);
        }
    }
    if (!besiegers.empty() && !defenders.empty()) return true;
    besiegers.clear();
    defenders.clear();
    return false;
}

// Asks IsAllyOf for each presence record, where TRegion::GetFriendlyControl answers the simple
// cases inline.
int32_t TRegionCmns::GetAlliedControl(const TFaction* faction, int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || !faction) return 0;
    int64_t control = 0;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (faction->IsAllyOf(infos->Faction)) control += infos->Control;
    }
    return int32_t(control);
}
