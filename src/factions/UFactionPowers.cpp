// The faction's power totals as saved with it, the strongest factions by
// power, and the test whether the save block writes every stack.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "core/ZUProcUtils.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"

#include <array>
#include <string>

// The saved fields are counted from 1 and the array from 0, so field 1 lands in PowerTotals[0].
void TFaction::LoadPowerTotals() {
    for (int32_t i = 0; i < 4; ++i)
        PowerTotals[size_t(i)] = ZUProcUtils::GetIntField(PowerTotalsSlot, i + 1, '|', 0, 0);
}

// One matching condition is enough. A host that matches neither test does not settle it, since the
// settings below can still ask for every stack.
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

namespace {

// The power total of the domain; any other domain is logged and counts 0.
int32_t DomainStrength(const TFaction& faction, int32_t domain) {
    // With 10, 20 and 5 in slots 2 to 4, domain 1 gives 20 and domain -1 gives their sum, 35.
    const std::array<int32_t, 5>& totals = faction.PowerTotals;
    switch (domain) {
    case 0: return totals[2];
    case 1: return totals[3];
    case 2: return totals[4];
    case -1: return totals[2] + totals[3] + totals[4];
    default:
        UProfiler::WriteLog({"TFactions.FindStrongests", "Erroneous entry parameter.", domain}, 2);
        return 0;
    }
}

// Without a faction to compare with, or with a relation outside 1 to 3, everyone passes.
bool PassesRelation(const TFaction& other, int32_t relation, const TFaction* faction) {
    if (!faction) return true;
    switch (relation) {
    case 1: return faction->IsAllyOf(&other);
    case 2: return faction->IsNeutralTo(&other);
    case 3: return faction->IsEnemyOf(&other);
    default: return true;
    }
}

} // namespace

void TFactions::FindStrongests(TDoubleList& list, int32_t relation, int32_t maxCount, int32_t domain,
                               const TFaction* faction, bool clear) const {
    if (clear) list.Clear();
    int32_t added = 0;
    for (int32_t i = 0; i < Count() && added < maxCount; ++i) {
        const TFaction& other = *Get(i);
        if (&other == faction || !PassesRelation(other, relation, faction)) continue;
        const std::string tag = other.GetFactionTag();
        // The list is keyed by index in this collection, not by UID. When clear is false, entries
        // from earlier calls are kept, not added again and not counted towards maxCount.
        if (tag == "NON" || tag == "REB" || list.HasKey(i)) continue;
        list.Add(i, DomainStrength(other, domain));
        ++added;
    }
    // Sorting covers kept entries as well as new ones.
    list.Sort(true, true);
}
