// The faction-modifier table: rebuilt from the active modifier groups, read
// by kind and scope with one indexed access.
#include "factions/UFaction.h"

#include "affairs/UResearch.h"
#include "affairs/UResearchDef.h"
#include "affairs/URulers.h"
#include "core/UProfiler.h"
#include "database/UFacAttribDef.h"
#include "database/UFactionMod.h"
#include "database/URulerDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"

#include <algorithm>

// Turns the active modifier groups of a faction into a table of numbers. FM_RecalcFactionModifiers
// rebuilds FModifierBase, one value per kind, and FModifierRows, one value per scope for kinds
// that differ by scope, from the UIDs in FModifierGroups. Ruler attributes, attribute overrides
// and research items change just that list, so the table lags behind until a recalculation runs.
// SwitchAttribOverride runs it itself; callers of the ruler and research methods have to see to
// it.
void TFaction::ReportScopedModifier(int32_t kind) {
    UProfiler::WriteLog(
        {"TFaction.FM_GetFacModValue", "The Faction Modifier", kind, "should not have a scope defined in the DB."}, 2);
}

// Modifier kind 80 shifts a base of 100, with a floor of 0: -30 gives 70, and -130 gives 0 rather
// than -30.
int32_t TFaction::GetTradeOpenness() const {
    return std::max(0, 100 + FM_GetFacModValue(80, -1));
}

int32_t TFaction::GetTradeAttraction() const {
    return std::max(0, 100 + FM_GetFacModValue(81, -1));
}

// A group is held once however many sources bring it, so a single removal ends it for all of them.
// Passing recalc as false lets a caller make many changes and recompute the table once at the end.
void TFaction::FM_AddModifierGroup(int32_t uid, bool recalc) {
    if (FModifierGroups.Contains(uid, false)) return;
    FModifierGroups.AddValue(uid);
    if (recalc) FM_RecalcFactionModifiers();
}

// Removing a group that is not held changes nothing and skips the recalculation, so callers may
// withdraw groups without checking first.
void TFaction::FM_RemModifierGroup(int32_t uid, bool recalc) {
    if (!FModifierGroups.RemoveValue(uid)) return;
    if (recalc) FM_RecalcFactionModifiers();
}

// Starts again from zero instead of applying differences. Without a world or its modifier database
// the table stays all zero, while the group list is kept.
void TFaction::FM_RecalcFactionModifiers() {
    FModifierBase.fill(0);
    for (auto& row : FModifierRows) row.reset();
    const TGameSim* world = GetWorld();
    const TFactionMods* mods = world ? world->FactionMods() : nullptr;
    if (!mods) return;
    // Order matters when scoped and faction-wide groups share a kind. With +10 for scope 2 and
    // then +5 for the whole faction, every scope ends at 5; the other way round, scope 2 ends at
    // 15 and the rest at 5.
    for (int32_t i = 0; i < FModifierGroups.Count(); ++i) {
        // Groups come from scripts too: one the database lacks is skipped,
        // never taken for the first group.
        const int32_t uid = FModifierGroups.GetValue(i);
        if (uid < 0 || uid >= mods->Count()) {
            UProfiler::WriteLog({"TFaction.FM_RecalcFactionModifiers",
                                 "Faction Modifier UID not in the database, skipped:", uid},
                                2);
            continue;
        }
        if (const TFactionMod* group = mods->Get(uid)) CalcFactionModifiers(*group);
    }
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
        // Both table arrays are indexed by kind, so a bad kind must be skipped here. Kind 0 is in
        // range: it is logged above and still applied.
        if (kind < 0 || kind >= ModifierKinds) {
            UProfiler::WriteLog({"TFaction.CalcFactionModifiers", "Faction Modifier kind out of range:", kind,
                                 "in Mod", group.Name},
                                2);
            continue;
        }
        int32_t& base = FModifierBase[size_t(kind)];
        std::unique_ptr<TModifierRow>& row = FModifierRows[size_t(kind)];
        if (group.Scope.Count() > 0) {
            // The row is created on first need and filled with the faction-wide value so far, so
            // scopes the group does not name keep that value: base 5 and +10 for scope 2 give 15
            // there and 5 elsewhere.
            if (!row) {
                row = std::make_unique<TModifierRow>();
                row->fill(base);
            }
            for (int32_t s = 0; s < group.Scope.Count(); ++s) {
                const int32_t scope = group.Scope.GetValue(s);
                // Just the bad scope is dropped; the group's other scopes still receive the value.
                if (scope < 0 || scope >= ModifierScopes) {
                    UProfiler::WriteLog({"TFaction.CalcFactionModifiers", "Faction Modifier scope out of range:",
                                         scope, "in Mod", group.Name},
                                        2);
                    continue;
                }
                (*row)[size_t(scope)] += value;
            }
            FScopedKinds[size_t(kind)] = true;
        } else {
            // A group for the whole faction sets every scope to the value of
            // scope 0 plus its own.
            base = (row ? (*row)[0] : base) + value;
            // The base now holds the value for every scope. A later scoped group makes a new row
            // from it.
            row.reset();
        }
    }
}

// ---- Groups from the ruler's attributes ----------------------------------------------------

namespace {

// The attribute codes in the order a ruler's levels are applied, with the
// ruler's value of each.
struct TRulerAttribute {
    int32_t Code;
    // A pointer to member, so one loop can read each level as ruler->*Level.
    int32_t TRulerDef::*Level;
};
// Each code serves as the key for the attribute definitions, for the Kind of an override and for
// SetAttribute, so it has to agree with all three.
const TRulerAttribute RulerAttributes[] = {
    {120, &TRulerDef::FactionOrganization}, {10, &TRulerDef::TechnologicalApproach},
    {20, &TRulerDef::TradeAttitude},        {30, &TRulerDef::GovernmentType},
    {40, &TRulerDef::SocialOverture},       {50, &TRulerDef::ReligiousAttitude},
    {60, &TRulerDef::EconomicModel},        {70, &TRulerDef::MilitarySystem},
    {80, &TRulerDef::PowerProjection},      {90, &TRulerDef::EducationLevel},
    {100, &TRulerDef::Nationalidentity},    {110, &TRulerDef::Bureaucracy},
};

constexpr int32_t HostLog = 1;

void WriteHostLog(const TLogValues& values) {
    UProfiler::WriteLog(values, 0, true, false, HostLog);
}

// The override of the UID; nothing for one the database lacks (scripts
// name them).
const TFacAttribsOverride* OverrideOf(const TFacAttribsOverrides* overrides, int32_t uid) {
    return overrides && uid >= 0 && uid < overrides->Count() ? overrides->Get(uid) : nullptr;
}

// The groups an attribute level brings; nothing without its definition.
const TIntList* GroupsOfLevel(const TGameSim* world, int32_t code, int32_t level) {
    const TFacAttribDefs* defs = world ? world->FacAttribDefs() : nullptr;
    const TFacAttribDef* def = defs ? defs->GetByKindAndSubType(code, level) : nullptr;
    return def ? &def->Modifiers : nullptr;
}

} // namespace

// Derives the groups from the ruler's twelve attribute levels, with active overrides put in place
// of some of them. It does not recompute the table.
void TFaction::FM_AddFactionModifiersFromRuler(const TRulerDef* ruler, const TRulerDef* previous,
                                               bool removePrevious) {
    // The old ruler's groups go first. Withdrawn after the new ones were added, they would take
    // along the groups both rulers share. A missing previous ruler is logged and the adding goes
    // on.
    if (removePrevious) {
        if (previous)
            FM_RemFactionModifiersFromRuler(previous);
        else
            UProfiler::WriteLog({"TFaction.FM_AddFactionModifiersFromRuler",
                                 " Cannot remove the FMGs from the old ruler, because it is not assigned"},
                                2);
    }
    // Without a new ruler the call ends after the withdrawal.
    if (!ruler) return;
    const TGameSim* world = GetWorld();
    const TFacAttribsOverrides* overrides = world ? world->FacAttribsOverrides() : nullptr;
    int32_t overridden = 0;
    for (const TRulerAttribute& attribute : RulerAttributes) {
        const TFacAttribsOverride* candidate = nullptr;
        for (int32_t i = 0; overrides && i < FAttribOverrides.Count(); ++i) {
            const TFacAttribsOverride* o = OverrideOf(overrides, FAttribOverrides.GetValue(i));
            // There is no early exit, so of several overrides for the same attribute the last one
            // in the list is the candidate.
            if (o && o->Kind == attribute.Code) candidate = o;
        }
        int32_t level = ruler->*attribute.Level;
        // An override works only on a ruler whose administration is below its priority: against
        // priority 6, administration 5 takes the override's value and 6 keeps the ruler's own
        // level.
        if (candidate && ruler->GetAdministration() < candidate->Priority) {
            level = candidate->Value;
            ++overridden;
        }
        if (const TIntList* groups = GroupsOfLevel(world, attribute.Code, level))
            for (int32_t i = 0; i < groups->Count(); ++i) FM_AddModifierGroup(groups->GetValue(i), false);
        // Stores the level in effect, overridden or not, even when no definition exists for it and
        // no groups were added.
        FAttributes->SetAttribute(attribute.Code, level);
    }
    WriteHostLog({GetName(), "Faction Modifiers added from FAs of", ruler->Name});
    if (overridden > 0) WriteHostLog({GetName(), "Faction Attribute Overrides active:", overridden});
}

// Looks up groups by the ruler's own levels, not the overridden ones. Groups that came from an
// override are left to FM_RemFactionModifiersFromOverrides.
void TFaction::FM_RemFactionModifiersFromRuler(const TRulerDef* ruler) {
    if (!ruler) {
        UProfiler::WriteLog({"TFaction.FM_RemFactionModifiersFromRuler",
                             " Cannot remove the FMGs from this ruler, because it does not exist"},
                            2);
        return;
    }
    const TGameSim* world = GetWorld();
    for (const TRulerAttribute& attribute : RulerAttributes)
        if (const TIntList* groups = GroupsOfLevel(world, attribute.Code, ruler->*attribute.Level))
            for (int32_t i = 0; i < groups->Count(); ++i) FM_RemModifierGroup(groups->GetValue(i), false);
    WriteHostLog({GetName(), "Faction Modifiers removed from FAs of", ruler->Name});
}

// Goes through all listed overrides, including those that lost to a later one or to the ruler's
// administration; for these the removal may find nothing to take away.
void TFaction::FM_RemFactionModifiersFromOverrides() {
    WriteHostLog({GetName(), "Removing Faction Modifiers from Faction Attributes Override"});
    const TGameSim* world = GetWorld();
    const TFacAttribsOverrides* overrides = world ? world->FacAttribsOverrides() : nullptr;
    for (int32_t i = 0; overrides && i < FAttribOverrides.Count(); ++i) {
        const TFacAttribsOverride* o = OverrideOf(overrides, FAttribOverrides.GetValue(i));
        if (!o) continue;
        if (const TIntList* groups = GroupsOfLevel(world, o->Kind, o->Value))
            for (int32_t g = 0; g < groups->Count(); ++g) FM_RemModifierGroup(groups->GetValue(g), false);
        WriteHostLog({GetName(), "Faction Modifiers removed from FAO:", o->Name});
    }
}

// Additions come before removals, so a group named in both lists ends up withdrawn. The table is
// not recomputed here.
void TFaction::FM_UpdateFromResearchItem(const TResearchItem& item) {
    if (const TResearchDef* def = item.GetDef()) {
        for (int32_t i = 0; i < def->FacModAdd.Count(); ++i) FM_AddModifierGroup(def->FacModAdd.GetValue(i), false);
        for (int32_t i = 0; i < def->FacModRem.Count(); ++i) FM_RemModifierGroup(def->FacModRem.GetValue(i), false);
    }
    WriteHostLog({GetName(), "Faction Modifiers updated from ResearchItem:", item.Name});
}

// ---- Attribute overrides -------------------------------------------------------------------

namespace {

// The definition of the ruler at the head of the faction; nothing when none.
const TRulerDef* HeadRulerDef(const TFaction& faction) {
    const TRulerItem* head = faction.Rulers ? faction.Rulers->GetByPosition(0) : nullptr;
    return head ? head->GetDef() : nullptr;
}

} // namespace

namespace {

// Switches the override on (add) or off: the head ruler's groups and those
// of the active overrides are withdrawn, the list changed, the ruler's
// groups derived again with the overrides, and the table recomputed.
void SwitchAttribOverride(TFaction& faction, int32_t uid, bool add) {
    const std::string op = add ? "SetFAOverride" : "RemFAOverride";
    TIntList& overrides = faction.GetAttribOverrides();
    // One test covers both refusals: adding an override that is present and removing one that is
    // absent.
    if (overrides.Contains(uid, false) == add) {
        WriteHostLog({faction.GetName(),
                      op + (add ? " - Cannot add the FAOID, it is already present - FAOID:"
                                : " - Cannot remove the FAOID, it is NOT present - FAOID:"),
                      uid});
        return;
    }
    WriteHostLog({faction.GetName(),
                  op + (add ? " - Adding new Faction Attribute Override - UID:"
                            : " - Removing Faction Attribute Override - UID:"),
                  uid});
    const TRulerDef* head = HeadRulerDef(faction);
    // The withdrawal must come before the list changes, because it reads the override list to find
    // the groups; an override already taken off would leave its groups behind. Without a head
    // ruler only the list changes, and the overrides count when a ruler's groups are next added.
    if (head) {
        faction.FM_RemFactionModifiersFromRuler(head);
        faction.FM_RemFactionModifiersFromOverrides();
    }
    if (add)
        overrides.AddValue(uid);
    else
        overrides.RemoveValue(uid);
    // No previous ruler is passed, since the head's groups were already withdrawn above.
    if (head) faction.FM_AddFactionModifiersFromRuler(head, nullptr, false);
    // The steps above change groups without recalculating, so this single pass brings the table up
    // to date.
    faction.FM_RecalcFactionModifiers();
    WriteHostLog({faction.GetName(), op + " - Finished Updating FMGs coming from FAs."});
}

} // namespace

void TFaction::SetFAOverride(int32_t uid) {
    SwitchAttribOverride(*this, uid, true);
}

void TFaction::RemFAOverride(int32_t uid) {
    SwitchAttribOverride(*this, uid, false);
}
