// The faction-modifier table: rebuilt from the active modifier groups, read
// by kind and scope with one indexed access.
#include "factions/UFaction.h"

#include "core/UProfiler.h"
#include "database/UFactionMod.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>

namespace {

// The scope read for the whole faction.
constexpr int32_t FactionWideScope = 199;

} // namespace

int32_t TFaction::FM_GetFacModValue(int32_t kind, int32_t scope) const {
    if (scope == -1) scope = FactionWideScope;
    if (kind < 0 || kind >= ModifierKinds || scope < 0 || scope >= ModifierScopes) return 0;
    if (USettings::FullDebug && scope == FactionWideScope && FScopedKinds[size_t(kind)])
        UProfiler::WriteLog(
            {"TFaction.FM_GetFacModValue", "The Faction Modifier", kind, "should not have a scope defined in the DB."},
            2);
    return FModifierMatrix[size_t(kind)][size_t(scope)];
}

int32_t TFaction::GetTradeOpenness() const {
    return std::max(0, 100 + FM_GetFacModValue(80, -1));
}

int32_t TFaction::GetTradeAttraction() const {
    return std::max(0, 100 + FM_GetFacModValue(81, -1));
}

void TFaction::FM_AddModifierGroup(int32_t uid, bool recalc) {
    if (FModifierGroups.Contains(uid, false)) return;
    FModifierGroups.AddValue(uid);
    if (recalc) FM_RecalcFactionModifiers();
}

void TFaction::FM_RemModifierGroup(int32_t uid, bool recalc) {
    if (!FModifierGroups.RemoveValue(uid)) return;
    if (recalc) FM_RecalcFactionModifiers();
}

void TFaction::FM_RecalcFactionModifiers() {
    for (auto& row : FModifierMatrix) row.fill(0);
    const TGameSim* world = World ? World : UGameSim::GameSim;
    const TFactionMods* mods = world ? world->FactionMods() : nullptr;
    if (!mods) return;
    for (int32_t i = 0; i < FModifierGroups.Count(); ++i)
        if (const TFactionMod* group = mods->Get(FModifierGroups.GetValue(i))) CalcFactionModifiers(*group);
}

void TFaction::CalcFactionModifiers(const TFactionMod& group) {
    for (int32_t i = 0; i < group.Modifiers.GetCount(); ++i) {
        const int32_t kind = group.Modifiers.Keys.GetValue(i);
        const int32_t value = group.Modifiers.Values.GetValue(i);
        if (kind == 0)
            UProfiler::WriteLog({"TFaction.CalcFactionModifiers",
                                 " Faction Modifier of UID 0, should not be used (used to track unconverted alias), "
                                 "in Mod",
                                 group.Name},
                                2);
        if (kind < 0 || kind >= ModifierKinds) {
            UProfiler::WriteLog({"TFaction.CalcFactionModifiers", "Faction Modifier kind out of range:", kind,
                                 "in Mod", group.Name},
                                2);
            continue;
        }
        auto& row = FModifierMatrix[size_t(kind)];
        if (group.Scope.Count() > 0) {
            for (int32_t s = 0; s < group.Scope.Count(); ++s) {
                const int32_t scope = group.Scope.GetValue(s);
                if (scope < 0 || scope >= ModifierScopes) {
                    UProfiler::WriteLog({"TFaction.CalcFactionModifiers", "Faction Modifier scope out of range:",
                                         scope, "in Mod", group.Name},
                                        2);
                    continue;
                }
                row[size_t(scope)] += value;
            }
            FScopedKinds[size_t(kind)] = true;
        } else {
            row[0] += value;
            std::fill(row.begin() + 1, row.end(), row[0]);
        }
    }
}
