// Combined units that lost their leader are taken apart again before a turn.
#include "factions/UFaction.h"

#include "database/UUnitDef.h"
#include "forces/UGroup.h"
#include "forces/UUnit.h"

void TFaction::DissolveLeaderlessMerges() {
    for (int32_t g = 0; g < Count(); ++g) {
        TGroup* group = Get(g);
        // Units split off are appended to the stack; they hold no history.
        for (int32_t u = 0; u < group->Count(); ++u) {
            TUnit* unit = group->GetUnit(u);
            if (unit->HasLeader() || unit->MergeHistory.empty()) continue;
            // A first entry of an unknown unit type (a damaged or older save)
            // leaves the unit its own type.
            if (const TUnitDef* def = unit->GetMergeEntryDef(0)) {
                unit->UnitType = def->UID;
                unit->Name = def->Name;
            }
            unit->ShortNameText.clear();
            unit->MergedUnitType = -1;
            while (unit->GetMergeCount() > 0 && unit->CanUnmerge()) {
                const int32_t entries = unit->GetMergeCount();
                unit->Unmerge(false, true);
                if (unit->GetMergeCount() >= entries) break;
            }
        }
    }
}
