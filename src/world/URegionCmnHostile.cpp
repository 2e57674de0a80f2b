// Whether a region holds a structure of a faction hostile to another, the
// level of such a main structure, and the transport points of a faction's
// stacks over a region list.
#include "world/URegionCommon.h"

#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "turn/UGameSim.h"

// Tests the structures and stacks of a region by the faction that owns them. Hostility is asked of
// the owner toward the given faction, and a structure without an owner is never hostile. The
// boolean query can look at each structure, while the level query goes by the region's structure
// owner alone.
bool TRegionCmns::HasHostileStructure(int32_t factionUID, int32_t regionUID, bool ownerOnly) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || common->Structures.Count() == 0) return false;
    const TFactions* factions = GameSim ? GameSim->Factions() : nullptr;
    const TFaction* faction = factions ? factions->GetFactionByUID(factionUID, false) : nullptr;
    if (!faction) return false;
    if (ownerOnly) {
        // The region's structure owner decides alone here; a hostile structure of another faction
        // beside it does not count.
        const TFaction* owner = GetStructureOwner(regionUID);
        return owner && owner->IsEnemyOf(faction);
    }
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TFaction* owner = common->Structures.Get(i)->Faction;
        if (owner && owner->IsEnemyOf(faction)) return true;
    }
    return false;
}

int32_t TRegionCmns::GetHostileStructureLevel(const TFaction* faction, int32_t regionUID) const {
    const TFaction* owner = faction ? GetStructureOwner(regionUID) : nullptr;
    if (!owner || !owner->IsEnemyOf(faction)) return 0;
    const TStructure* main = GetMainStructure(regionUID);
    // A result of 0 covers no hostile owner, no main structure and a main structure of level 0
    // alike.
    return main ? main->Level : 0;
}

int32_t TRegionCmns::GetTransportPointsInArea(const TIntList& regions, int32_t factionUID) const {
    int32_t points = 0;
    for (int32_t r = 0; r < regions.Count(); ++r) {
        const TRegionCmn* common = Get(regions.GetValue(r));
        // Blocked regions add nothing. A region that appears twice in the list is counted twice.
        if (!common || common->BlockState != 0) continue;
        for (int32_t g = 0; g < common->Groups.Count(); ++g) {
            TGroup* group = common->Groups.Get(g);
            const TFaction* owner = group->GetFaction();
            if (owner && owner->UID == factionUID) points += group->GetTransportCapacity();
        }
    }
    return points;
}
