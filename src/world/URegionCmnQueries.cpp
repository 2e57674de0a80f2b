// Small questions about one region that read its common: structures by
// attribute, who colonises the region and whether it is a colony of nobody,
// where a faction's fleets may dock, how many hostile units or elements
// stand there and which factions sail commerce ships there.
#include "world/URegionCommon.h"

#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "world/URegion.h"

#include <algorithm>

namespace {

// Reads a region's common to answer questions on structures, colonisation, harbours and unit
// numbers. The colonial queries build on one another: the main colonizer is found first, then
// tested for ownership, and a colonial region is one where that test finds nobody. The enemy and
// friendly counts differ just in the relation they pass to one shared counter, which filters by
// stack, then by unit and, if asked, by element. Some queries log a missing common while others
// return an empty answer silently.
constexpr const char* MissingCommon = "Region common infos not found for region UID:";

bool IsSupplyElement(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    // An element without a model is not treated as supply.
    return model && (model->Family == 72 || model->Family == 95);
}

// A unit that takes what it conquers instead of pillaging it: its unit type
// has no Pillage value above 0 and it may capture.
bool CanCaptureUnpillaging(const TUnit& unit) {
    const TUnitDef* def = unit.GetUnitDef();
    // A unit without a unit type passes the pillage test but must still be able to capture.
    return (!def || def->Pillage <= 0) && !unit.CannotCapture();
}

} // namespace

bool TRegionCmns::HasStructureWithAttribute(int32_t regionUID, const std::string& name) const {
    // The other overload needs a variable to write to; its answer is dropped here.
    bool quiet = true;
    return HasStructureWithAttribute(regionUID, name, quiet);
}

bool TRegionCmns::HasStructureWithAttribute(int32_t regionUID, const std::string& name, bool& quiet) const {
    // The flag is set before the lookup, so a missing common leaves it true with a result of
    // false.
    quiet = true;
    const TRegionCmn* common = Get(regionUID);
    return common && common->Structures.HasAttributeKept(name, quiet);
}

// Status decides first and penetration just breaks ties. Among status and penetration pairs of 2
// and 80, 3 and 10, 3 and 40, the third wins. A faction with 0 in both can be returned, so the
// result alone does not prove a colony.
TFaction* TRegionCmns::GetMainColonizer(int32_t regionUID) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TFaction* colonizer = nullptr;
    int32_t status = -1, penetration = -1;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (infos->ColonialStatus > status ||
            (infos->ColonialStatus == status && infos->ColonialPenetration > penetration)) {
            status = infos->ColonialStatus;
            penetration = infos->ColonialPenetration;
            colonizer = infos->Faction;
        }
    }
    return colonizer;
}

// Here penetration alone decides and the status is ignored. A penetration of 0 is enough if no
// rival has more, and a tie goes to the earlier entry.
TFaction* TRegionCmns::GetTopRivalColonizer(int32_t regionUID, const TFaction* faction) const {
    const TRegionCmn* common = Get(regionUID);
    if (!common) return nullptr;
    TFaction* rival = nullptr;
    int32_t penetration = -1;
    for (int32_t i = 0; i < common->Presence.Count(); ++i) {
        const TRegionInfos* infos = common->Presence.Get(i);
        if (infos->Faction == faction || infos->ColonialPenetration <= penetration) continue;
        penetration = infos->ColonialPenetration;
        rival = infos->Faction;
    }
    return rival;
}

TFaction* TRegionCmns::GetColonialOwner(int32_t regionUID) const {
    // Without the colonial rules the controller counts as the owner.
    if (USettings::rulColonialMode == 0) return GetController(regionUID);
    TFaction* colonizer = GetMainColonizer(regionUID);
    if (!colonizer) return nullptr;
    const TRegion* record = colonizer->GetRegions().Fetch(regionUID, true);
    // The status must be at least 5. Only the main colonizer is tested; if it falls short, the
    // region has no colonial owner.
    return record && record->ColonialStatus > 4 ? colonizer : nullptr;
}

bool TRegionCmns::IsColonialRegion(int32_t regionUID) const {
    if (USettings::rulColonialMode == 0) return false;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Unknown regions and water are ruled out first, since they could otherwise pass as land
    // without an owner.
    if (!defs || !defs->IsRegion(regionUID) || defs->IsWaterRegion(regionUID)) return false;
    return GetColonialOwner(regionUID) == nullptr;
}

TStructure* TRegionCmns::GetDockableHarbor(const TFaction* faction, int32_t regionUID) const {
    if (!Get(regionUID)) {
        UProfiler::WriteLog({"TRegionCmns.GetDockableHarbor", MissingCommon, regionUID}, 3);
        return nullptr;
    }
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    if (!defs || defs->IsWaterRegion(regionUID)) return nullptr;
    TStructure* harbor = GetHarbor(regionUID);
    const TFaction* owner = harbor ? harbor->Faction : nullptr;
    // A harbour that belongs to nobody cannot be used, even though it exists.
    if (!owner) return nullptr;
    // The whole chain of alternatives is the condition for returning the harbour. Passage or
    // supply must be granted by the harbour's owner to the faction; one of the two is enough.
    return owner == faction || owner->GivesPassageTo(faction) || owner->GivesSupplyTo(faction) ? harbor : nullptr;
}

namespace {

// Units (or elements) of the stacks of that exact kind in the common whose
// faction stands in the relation to the faction, passing the unit mask.
template <typename Relation>
int32_t CountUnitsByMask(const TRegionCmn& common, int32_t kind, int32_t mask, bool countElements,
                         Relation&& related) {
    int32_t count = 0;
    for (int32_t g = 0; g < common.Groups.Count(); ++g) {
        TGroup* group = common.Groups.Get(g);
        // There is no wildcard here: a kind of -1 is compared like any other value.
        if (group->GetKind() != kind) continue;
        const TFaction* other = group->GetFaction();
        if (!other || !related(other)) continue;
        // The lowest four bits judge the stack as a whole, so one failed test drops all its units
        // at once.
        if (((mask & 0x1) && group->Posture == 2) || ((mask & 0x2) && group->Posture != 0) ||
            ((mask & 0x4) && group->InCity == 1) || ((mask & 0x8) && group->InCity != 1))
            continue;
        for (int32_t u = 0; u < group->Count(); ++u) {
            const TUnit* unit = group->GetUnit(u);
            // From 0x10 on the bits judge single units, so a mixed stack can still add those that
            // pass.
            if (((mask & 0x10) && unit->IsLoneLeader()) || ((mask & 0x20) && unit->IsSupportOnly()) ||
                ((mask & 0x40) && unit->IsSupplyUnit()) || ((mask & 0x80) && !CanCaptureUnpillaging(*unit)) ||
                ((mask & 0x100) && !unit->HasCombatElement()))
                continue;
            if (!countElements) {
                ++count;
                continue;
            }
            // Elements are filtered again because a unit that passed may still contain some that
            // do not count. With mask 0x20 a unit of 5 elements, one of them support, adds 4;
            // counted by units it adds 1. The capture bit 0x80 has no test at this level.
            for (int32_t e = 0; e < unit->Count(); ++e) {
                const TSubUnit* element = unit->GetSubUnit(e);
                if (((mask & 0x10) && element->IsPureLeader()) || ((mask & (0x20 | 0x100)) && element->IsSupport()) ||
                    ((mask & 0x40) && IsSupplyElement(*element)))
                    continue;
                ++count;
            }
        }
    }
    return count;
}

// The count of the region for the faction of the UID over the stacks whose
// faction stands in the relation to it; a missing common is logged as
// critical under the label: 0.
template <typename Relation>
int32_t CountRelatedUnits(const TRegionCmns& commons, const char* label, int32_t kind, int32_t factionUID,
                          int32_t regionUID, int32_t mask, bool countElements, Relation&& related) {
    const TRegionCmn* common = commons.Get(regionUID);
    if (!common) {
        UProfiler::WriteLog({label, MissingCommon, regionUID}, 3);
        return 0;
    }
    const TFaction* faction = commons.Factions ? commons.Factions->GetFactionByUID(factionUID, true) : nullptr;
    // An unknown faction gives 0, just as an empty region does.
    if (!faction) return 0;
    // The wrapper fixes the asking faction as the first argument, so the counter needs to know
    // just the faction of each stack.
    return CountUnitsByMask(*common, kind, mask, countElements,
                            [&](const TFaction* other) { return related(*faction, other); });
}

} // namespace

// The asking faction's own view decides whether a stack is hostile, as IsEnemyOf is called on it
// and not on the stack's owner.
int32_t TRegionCmns::GetEnemyGroupsNb(int32_t kind, int32_t factionUID, int32_t regionUID, int32_t mask,
                                      bool countElements) const {
    return CountRelatedUnits(*this, "TRegionCmns.GetEnemyGroupsNb", kind, factionUID, regionUID, mask, countElements,
                             [](const TFaction& faction, const TFaction* other) { return faction.IsEnemyOf(other); });
}

// This takes the same mask and counting mode as GetEnemyGroupsNb, so the two results can be
// compared directly.
int32_t TRegionCmns::GetFriendlyGroupsNb(int32_t kind, int32_t factionUID, int32_t regionUID, int32_t mask,
                                         bool countElements) const {
    return CountRelatedUnits(*this, "TRegionCmns.GetFriendlyGroupsNb", kind, factionUID, regionUID, mask,
                             countElements,
                             [](const TFaction& faction, const TFaction* other) { return faction.IsAllyOf(other); });
}

void TRegionCmns::GetCommerceShipFactions(int32_t regionUID, std::vector<TFaction*>& list, bool clear) const {
    // Without clearing, calls for several regions gather into one list, and the search below also
    // keeps factions from earlier calls from being added twice.
    if (clear) list.clear();
    const TRegionCmn* common = Get(regionUID);
    if (!common) return;
    for (int32_t g = 0; g < common->Groups.Count(); ++g) {
        TGroup* group = common->Groups.Get(g);
        TFaction* faction = group->GetFaction();
        if (!faction || std::find(list.begin(), list.end(), faction) != list.end()) continue;
        // One stack with the ability is enough. A faction whose first stack lacks it is tried
        // again with its next stack.
        if (group->GetAbilityTotal(TGroup::CommerceShipAbility) > 0) list.push_back(faction);
    }
}

const TArea* URegionCommon::KnownArea(const char* operation, int32_t areaUID) {
    const TAreas* areas = UArea::Areas;
    // The UID is used as an index, so it is checked against both ends of the table before the
    // lookup. A table that is not loaded ends in the same log entry and null as an unknown UID.
    if (areas && areaUID >= 0 && areaUID < areas->Count()) return areas->Get(areaUID);
    UProfiler::WriteLog({operation, "Unknown area", areaUID}, 3);
    return nullptr;
}
