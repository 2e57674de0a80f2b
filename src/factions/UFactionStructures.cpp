// Whether a faction may build (or keep) a structure of a definition in a
// region: an ordered list of tests, the first failing one giving its reason
// code (0: allowed). Tests marked full run only for a real build; the
// partial check serves ranking and maintenance.
#include "factions/UFaction.h"

#include "database/URegionDefs.h"
#include "database/UStrucDef.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

namespace {

// Reason codes of the build test.
enum : int32_t {
    // The same numbers key the table in GetBuildReasonKey, so a new or changed code has to be
    // entered in both places.
    BuildAllowed = 0,
    RefusedForcePool = 1,
    RefusedOnWater = 2,
    RefusedBlocked = 3,
    RefusedExclusive = 4,
    RefusedMilControl = 5,
    RefusedEnemy = 7,
    RefusedSpecific = 17,
    RefusedLocalPop = 18,
    RefusedResource = 19,
    RefusedDuplicate = 21,
    RefusedTreaty = 22,
    RefusedAdjWater = 20,
    RefusedDevHigh = 23,
    RefusedDevLow = 24,
    RefusedColLevel = 25,
    RefusedIndustry = 26,
    RefusedTransport = 27,
    RefusedLackAttrib = 28,
    RefusedExclAttrib = 29,
    RefusedColStatus = 33,
    RefusedNoECC = 35,
};

// With nine structures of SubKind 3 in the faction's record, a full test refuses a tenth.
constexpr int32_t MaxSubKind3PerRegion = 9;

// Another structure of the region stands in the way of the definition.
bool HasDuplicate(const TStructures& structures, const TStrucDef& def, const TStructure* existing) {
    // The structure under test is skipped by pointer, so it never counts as its own duplicate. For
    // an exclusive definition a shared Family (economy mode 2) or Kind (other modes) is enough,
    // whoever owns the other structure. Otherwise the DefUID must match, and when an existing
    // structure is checked the faction must match too.
    for (int32_t i = 0; i < structures.Count(); ++i) {
        const TStructure* other = structures.Get(i);
        if (other == existing) continue;
        if (def.IsExclusive) {
            const TStrucDef* otherDef = other->GetDef();
            if (!otherDef) continue;
            if (USettings::rulEconomyMode == 2 ? otherDef->Family == def.Family : otherDef->Kind == def.Kind)
                return true;
        } else if (other->DefUID == def.UID && (!existing || other->FactionUID == existing->FactionUID)) {
            return true;
        }
    }
    return false;
}

// The finished structures of the record bearing the attribute; with
// belowMax only those still below their MaxLevel.
bool HasFinishedWithAttribute(const TStructures& structures, const std::string& name, bool belowMax) {
    // With belowMax a structure at Level 2 of MaxLevel 3 counts and one at Level 3 does not. A
    // structure without a definition can only count when belowMax is false, since its MaxLevel
    // cannot be read.
    for (int32_t i = 0; i < structures.Count(); ++i) {
        const TStructure* structure = structures.Get(i);
        if (!structure->IsBuilt() || !structure->HasAttribute(name)) continue;
        const TStrucDef* def = structure->GetDef();
        if (!belowMax || (def && structure->Level < def->MaxLevel)) return true;
    }
    return false;
}

// The definition has an output list (its "Out_" values and goods).
bool HasOutputs(const TStrucDef& def) {
    TDoubleList outputs;
    def.GetWantList(outputs);
    return outputs.GetCount() > 0;
}

} // namespace

// Passing existing tests a standing structure against the definition it already has. The separate
// existingFlag only eases the family pool and resource limits by one, and both belong to the full
// test.
int32_t TFaction::CanBuildStructure(int32_t regionUID, TStructure* existing, const TStrucDef* def, bool full,
                                    bool existingFlag) {
    if (IsLoading) return BuildAllowed;
    // The def argument is ignored when a structure is given. If that structure has no definition,
    // the null check below refuses it.
    if (existing) def = existing->GetDef();
    TRegionCmns* commons = World ? World->RegionCmns() : nullptr;
    TRegionCmn* common = commons ? commons->Fetch(regionUID) : nullptr;
    TRegion* record = GetRegions().Fetch(regionUID, true);
    const TRegionDefs* regionDefs = URegionDefs::RegionDefs;
    // Without a definition, a region or the map there is nothing to build.
    if (!def || !common || !record || !regionDefs) return RefusedOnWater;

    const bool poolRules = USettings::rulEconomyMode == 2;
    if (full && poolRules && GetStrucPool(def->UID) == 0) return RefusedForcePool;
    // With existingFlag a family pool with 0 left still passes, as 0 + 1 is not 0, while a new
    // build with 0 left is refused.
    if (full && poolRules && GetStrucFamilyPoolLeft(def->UID, false) + (existingFlag ? 1 : 0) == 0)
        return RefusedForcePool;
    // In a partial check the pool matters only for definitions marked DestroyedNoFP, and then in
    // every economy mode.
    if (!full && def->DestroyedNoFP && GetStrucPool(def->UID) == 0) return RefusedForcePool;
    if (regionDefs->IsWaterRegion(regionUID)) return RefusedOnWater;
    if (full && def->IsHarbor && !regionDefs->IsCoastal(regionUID)) return RefusedAdjWater;
    if (full && common->BlockState != 0) return RefusedBlocked;
    // A region without an owner passes. The test also runs in the partial check, so a change of
    // owner can turn the answer for a standing exclusive structure.
    if (def->IsExclusive && common->Owner && common->Owner != this) return RefusedExclusive;
    const TStructures& own = record->GetStructures();
    // The city is looked for in this faction's own record. A missing or too small city gives the
    // same code as the ownership test above, so code 4 has two possible causes.
    if (def->MinCityLvl > 0) {
        const TStructure* city = own.GetCity();
        if (!city || city->Level < def->MinCityLvl) return RefusedExclusive;
    }
    if (!def->CanDuplicate && HasDuplicate(common->Structures, *def, existing)) return RefusedDuplicate;
    if (!def->AllowEnemyPresence && full) {
        // The control of all enemies present is added up before comparing. Enemies with 20 and 15
        // give 35, so friendly control of 34 is refused and 35 goes on to the siege and hostile
        // group tests.
        int32_t hostileControl = 0;
        for (int32_t i = 0; i < common->Presence.Count(); ++i) {
            const TRegionInfos* infos = common->Presence.Get(i);
            if (IsEnemyOf(infos->Faction)) hostileControl += infos->Control;
        }
        if (record->GetFriendlyControl() < hostileControl) return RefusedMilControl;
        if (record->IsBesieged(false, false) || commons->HasHostileGroups(regionUID, false)) return RefusedEnemy;
    }
    // The investment right is asked of the region's LegitOwner, not its Owner, and a region
    // without a LegitOwner passes.
    if (full && poolRules && USettings::rulDiplomacyMode == 2 && def->IsProdSite &&
        !commons->IsColonialRegion(regionUID) && common->LegitOwner && !HasInvestmentRightIn(common->LegitOwner))
        return RefusedTreaty;
    // The exemption for ECC definitions matters: without it, one with outputs could only be built
    // where an ECC already stands or is near.
    if (full && poolRules && !def->IsECC() && !def->IsAlwaysActive() && HasOutputs(*def) &&
        !record->IsECCOrNearECC(true))
        return RefusedNoECC;
    // The lower bound holds only for a full test, the upper one for both. With a range of 20 to
    // 60, a region at 15 refuses a new build but passes the partial check, and one at 61 fails
    // both.
    const int32_t development = common->GetDevelopment();
    if (full && development < def->MinDev) return RefusedDevLow;
    if (development > def->MaxDev) return RefusedDevHigh;
    // The text of the attribute names a second attribute, which some finished structure of the
    // faction in this region must bear. For the level-up case below, that structure must also have
    // a level to spare.
    if (full && def->HasAttribute("*StrucNeed*") &&
        !HasFinishedWithAttribute(own, def->GetAttributeText("*StrucNeed*", 1), false))
        return RefusedSpecific;
    if (full && def->HasAttribute("*LevelUp*") &&
        !HasFinishedWithAttribute(own, def->GetAttributeText("*LevelUp*", 1), true))
        return RefusedSpecific;
    if (full && def->SubKind == 3 && (!own.GetCity() || own.CountSubKind(3) >= MaxSubKind3PerRegion))
        return RefusedIndustry;
    // At level 3 a Railroad1 definition is refused and a Railroad2 one accepted; at level 4 both
    // are refused.
    const int32_t transport = common->TransportLvl;
    if (full && def->HasAttribute("*Railroad1*") &&
        (transport == 3 || transport == 4 || transport == 131 || transport == 132))
        return RefusedTransport;
    if (full && def->HasAttribute("*Railroad2*") && transport != 3) return RefusedTransport;
    // A ResourceNeed of -1 means none is needed. A new build wants at least one free unit, while
    // with existingFlag 0 is enough and only a negative count refuses.
    if (full && def->ResourceNeed != -1 &&
        commons->GetFreeResource(regionUID, def->ResourceNeed) < (existingFlag ? 0 : 1))
        return RefusedResource;
    // Only the presence of people is tested, not their number: a single peasant or worker
    // satisfies the need.
    if (full && def->PopNeed[1] + def->PopNeed[2] > 0 && common->Peasants == 0 && common->Workers == 0)
        return RefusedLocalPop;
    if (full && !def->RequireOtherAttribs.empty() && !own.HasAnyAttribute(def->RequireOtherAttribs, true))
        return RefusedLackAttrib;
    if (!def->ExcludeOtherAttribs.empty() && own.HasAnyAttribute(def->ExcludeOtherAttribs, true))
        return RefusedExclAttrib;
    // All tests from here on are colonial, so a mode of 0 or less ends with permission.
    if (USettings::rulColonialMode <= 0) return BuildAllowed;

    const int32_t points = record->ColonialPenetration;
    // Exclusive definitions are freed from the upper bound only; MinCP binds them as well.
    if (points < def->MinCP || (!def->IsExclusive && points > def->MaxCP)) return RefusedColLevel;
    if (commons->IsColonialRegion(regionUID) && def->IsProdSite && GetKind() != 2) {
        bool colonised = false;
        for (int32_t i = 0; i < common->Presence.Count(); ++i)
            if (common->Presence.Get(i)->ColonialStatus > 0) colonised = true;
        // Both conditions must meet for a refusal: some faction present has a colonial status
        // above 0, and the main colonizer is known and is another faction.
        const TFaction* colonizer = commons->GetMainColonizer(regionUID);
        if (colonised && colonizer && colonizer != this) return RefusedColStatus;
    }
    return BuildAllowed;
}

// A code missing from the table yields the unknown key. For an existing structure a suffix is
// added, so code 1 becomes strStrucForcePoolMaintain. Codes 30, 32 and 34 have keys here although
// CanBuildStructure does not return them.
std::string TFaction::GetBuildReasonKey(int32_t code, bool existing) {
    static const std::pair<int32_t, const char*> keys[] = {
        {0, "strStrucCanBuild"},       {1, "strStrucForcePool"},      {2, "strStrucOnWater"},
        {3, "strStrucBlocked"},        {4, "strStrucExclusive"},      {5, "strStrucMilControl"},
        {7, "strStrucEnemy"},          {17, "strStrucSpecific"},      {18, "strStrucLocalPop"},
        {19, "strStrucResource"},      {20, "strStrucAdjWater"},      {21, "strStrucDuplicate"},
        {22, "strStrucTreaty"},        {23, "strStrucDevHLevel"},     {24, "strStrucDevLLevel"},
        {25, "strStrucColLevel"},      {26, "strStrucIndustry"},      {27, "strStrucTransport"},
        {28, "stStrucLackAttribStc"},  {29, "strStrucExclAttribStc"}, {30, "strStrucNotColonialRgn"},
        {32, "strStrucMinAvgCP"},      {33, "strStrucWrongColStatus"}, {34, "strStrucColCapital"},
        {35, "strStrucNoECC"}};
    std::string key = "strStrucUnknown";
    for (const auto& [value, text] : keys)
        if (value == code) key = text;
    return existing ? key + "Maintain" : key;
}
