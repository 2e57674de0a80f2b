// Whether a region holds a structure of a faction hostile to another.
#include "world/URegionCommon.h"

#include "factions/UFaction.h"
#include "turn/UGameSim.h"

bool TRegionCmns::HasHostileStructure(int32_t factionUID, int32_t regionUID, bool ownerOnly) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common || common->Structures.Count() == 0) return false;
    const TFactions* factions = GameSim ? GameSim->Factions() : nullptr;
    const TFaction* faction = factions ? factions->GetFactionByUID(factionUID, false) : nullptr;
    if (!faction) return false;
    if (ownerOnly) {
        const TFaction* owner = GetStructureOwner(regionUID);
        return owner && owner->IsEnemyOf(faction);
    }
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TFaction* owner = common->Structures.Get(i)->Faction;
        if (owner && owner->IsEnemyOf(faction)) return true;
    }
    return false;
}
