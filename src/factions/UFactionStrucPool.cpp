// The faction's structure pool: how many structures of each definition and
// of each family it may hold, and the counts of what it has built.
#include "factions/UFaction.h"

#include "core/UGlobProc.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "world/URegion.h"
#include "world/UStructures.h"

#include <algorithm>
#include <cmath>

namespace {

// A pool or a pool left of this size means no limit.
constexpr int32_t UnlimitedPool = 999;
// The faction modifier of the pool percentage, by family.
constexpr int32_t PoolModifierKind = 207;

// The definition of the UID; nothing, quietly, for a UID no definition has.
const TStrucDef* StrucDefOf(int32_t defUID) {
    // The UID is used as an index into the definitions, so it is checked against their count
    // before the lookup.
    const TStrucDefs* defs = UStrucDef::StrucDefs;
    if (!defs || defUID < 0 || defUID >= defs->Count()) return nullptr;
    return defs->Item(defUID);
}

int32_t ExtraPoolPercent() {
    switch (USettings::rulUIExtStrucPool) {
    case 1: return 50;
    case 2: return 100;
    case 3: return 200;
    default: return 0;
    }
}

// The entry scaled by the family's percentage, rounded and kept within 0..999.
int32_t ScalePool(const TFaction& faction, int32_t family, int32_t entry) {
    // The shares are added, not multiplied. With a modifier of 20, a ruler one point above the
    // neutral value, 10 percent a point and an extra of 50, the sum is 180 percent, and an entry
    // of 3 gives 5.4, so 5.
    const int64_t percent = 100 + int64_t(faction.FM_GetFacModValue(PoolModifierKind, family)) +
                            (int64_t(faction.GetRulerAdministration()) - USettings::rulerNoChangeValue) *
                                USettings::rulerChangeStrucsFP +
                            ExtraPoolPercent();
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const double scaled = std::nearbyint(double(percent) * entry / 100.0);
    // A negative percentage ends as 0. The upper bound equals the no-limit mark, so a pool scaled
    // up to 999 or beyond reads as unlimited.
    return int32_t(std::clamp(scaled, 0.0, double(UnlimitedPool)));
}

} // namespace

int32_t TFaction::GetStrucPool(int32_t defUID) const {
    int32_t entry = 0;
    // A definition without an entry in the pool may not be built at all, hence 0 and not
    // unlimited.
    if (!StructurePool.TryGetValue(defUID, entry, 0)) return 0;
    const TStrucDef* def = StrucDefOf(defUID);
    return ScalePool(*this, def ? def->Family : -1, entry);
}

int32_t TFaction::GetStrucFamilyPool(int32_t defUID) const {
    const TStrucDef* def = StrucDefOf(defUID);
    if (!def) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < StructurePool.GetCount(); ++i) {
        const TStrucDef* entryDef = StrucDefOf(StructurePool.Keys.GetValue(i));
        // Raw entries are summed and scaled once at the end, so rounding happens once. Three
        // entries of 1 at 150 percent give 4.5, so 4, whereas scaling each would give 2 + 2 + 2 =
        // 6.
        if (entryDef && entryDef->Family == def->Family) sum += StructurePool.Values.GetValue(i);
    }
    return ScalePool(*this, def->Family, int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

bool TFaction::CanUseStrucDef(int32_t defUID) const { return StrucDefOf(defUID) != nullptr; }

// Rebuilds both counts from zero out of the structures in the faction's regions. Both are sized by
// the number of definitions, so a family number at or above that size is not counted.
void TFaction::RecountStructures() {
    const int32_t size = UStrucDef::StrucDefs ? UStrucDef::StrucDefs->Count() : 0;
    BuiltStrucCounts.assign(size_t(size), 0);
    BuiltStrucFamilyCounts.assign(size_t(size), 0);
    const TListRegions& records = GetRegions();
    for (int32_t r = 0; r < records.Count(); ++r) {
        const TStructures& structures = records.Get(r)->GetStructures();
        for (int32_t i = 0; i < structures.Count(); ++i) {
            const int32_t defUID = structures.Get(i)->DefUID;
            if (defUID >= 0 && defUID < size) ++BuiltStrucCounts[size_t(defUID)];
            const TStrucDef* def = StrucDefOf(defUID);
            if (def && def->Family >= 0 && def->Family < size) ++BuiltStrucFamilyCounts[size_t(def->Family)];
        }
    }
}

// Without `recount` the answer comes from the last RecountStructures and misses later changes.
// Before any count the vectors are empty and the range check gives 0.
int32_t TFaction::CountBuiltStructures(int32_t defUID, bool perFamily, bool recount) {
    if (recount) RecountStructures();
    const auto countAt = [](const std::vector<int32_t>& counts, int32_t index) {
        return index >= 0 && index < int32_t(counts.size()) ? counts[size_t(index)] : 0;
    };
    if (perFamily) {
        const TStrucDef* def = StrucDefOf(defUID);
        return def && def->Family >= 0 ? countAt(BuiltStrucFamilyCounts, def->Family) : 0;
    }
    return countAt(BuiltStrucCounts, defUID);
}

int32_t TFaction::GetStrucFamilyPoolLeft(int32_t defUID, bool hide) {
    const TStrucDef* def = StrucDefOf(defUID);
    if (hide && def && def->HasAttribute("*HideGUI*")) return 0;
    const int32_t pool = GetStrucFamilyPool(defUID);
    // Must come before the subtraction: 999 less 5 built would give 994 and look like a real
    // limit.
    if (pool >= UnlimitedPool) return UnlimitedPool;
    // Reads the stored family count without a recount, so that must be current. Holding more than
    // the pool gives 0, not a negative: a pool of 4 with 6 built leaves 0.
    return std::max(0, pool - CountBuiltStructures(defUID, true, false));
}
