// The faction's power totals as saved with it, the strongest factions by
// power, and the test whether the save block writes every stack.
#include "factions/UFaction.h"

#include "core/ZUProcUtils.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

void TFaction::LoadPowerTotals() {
    for (int32_t i = 0; i < 4; ++i)
        PowerTotals[size_t(i)] = ZUProcUtils::GetIntField(PowerTotalsSlot, i + 1, '|', 0, 0);
}

bool TFaction::WritesAllGroups() const {
    if (const THost* host = World ? World->Host() : nullptr) {
        if (host->WritingHostFile) return true;
        if (host->TurnFileFactionUID == UID) return true;
    }
    return !USettings::FoWActivated || OrdersMode || USettings::aiAutoTurn > 0 || USettings::EditorMode;
}

void TFactions::RestorePowerTotals() {
    for (int32_t i = 0; i < Count(); ++i) Get(i)->LoadPowerTotals();
}
