// Structures a land stack builds from its own units (a fort for order 3, a
// depot for order 4), and the two tests the computer player makes before
// raids and sieges: whether the stack can take a region's main structure
// and whether it can raid the region.
//
// A structure definition names up to three unit requirements, each an
// element sub-type and a number of elements. Sub-type 5 stands for supply
// units (first element of family 72 or 95). A unit without a leader of the
// sub-type meets a requirement with all its elements.
#include "forces/UGroup.h"

#include "core/ULocalTexts.h"
#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UStructures.h"

#include <algorithm>
#include <vector>

namespace {

using UGroup::OrderBuildFort;
using UGroup::OrderBuildDepot;
constexpr int32_t SupplySubType = 5;
constexpr int32_t HostLogChannel = 1;

TRegionCmns* Commons() {
    TGameSim* world = UGameSim::GameSim;
    return world ? world->RegionCmns() : nullptr;
}

TStrucDefs* Definitions() { return UStrucDef::StrucDefs; }

// The definition an order builds; nothing (logged by the database) for an
// order without one, nothing quietly without structure definitions.
TStrucDef* OrderDefinition(int32_t order) {
    TStrucDefs* defs = Definitions();
    return defs ? defs->GetSpecOpStruc(order) : nullptr;
}

// A supply unit in the sense of the build requirements: its first element
// is of family 72 or 95.
bool IsSupplyForBuild(const TUnit& unit) {
    if (unit.Count() == 0) return false;
    const TModel* model = unit.GetSubUnit(0)->GetModel();
    return model && (model->Family == 72 || model->Family == 95);
}

// The unit may serve for a requirement of the sub-type.
bool Qualifies(TUnit& unit, int32_t subType) {
    if (unit.HasLeader()) return false;
    return subType == SupplySubType ? IsSupplyForBuild(unit) : unit.GetSubType() == subType;
}

// The stack's qualifying units above 49 percent of their hits bring at
// least the requirement's number of elements.
bool MeetsRequirement(const TGroup& group, int32_t subType, int32_t amount) {
    if (subType < 0) return true;
    int32_t sum = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        TUnit& unit = *group.GetUnit(u);
        if (!Qualifies(unit, subType) || unit.GetHitsPercent(false) <= 49) continue;
        sum += unit.Count();
        if (sum >= amount) return true;
    }
    return false;
}

} // namespace

int32_t TGroup::GetBuildableStrucList(std::vector<TStrucDef*>* list) {
    UProfiler::GuardedCall("TGroup.GetBuildableStrucList", [&] {
        if (!list) {
            UProfiler::WriteLog({"TGroup.GetBuildableStrucList", "entry list not initialized"}, 3);
            return;
        }
        list->clear();
        const TStrucDefs* defs = Definitions();
        if (!defs) return;
        for (int32_t i = 0; i < defs->Count(); ++i) {
            TStrucDef* def = defs->Item(i);
            if (!def->RequiresUnits()) continue;
            bool met = true;
            for (size_t r = 0; r < def->UnitCategory.size() && met; ++r)
                met = MeetsRequirement(*this, def->UnitCategory[r], def->UnitCount[r]);
            if (met) list->push_back(def);
        }
    });
    return 0;
}

bool TGroup::CanPayStruc(int32_t order) {
    bool result = false;
    UProfiler::GuardedCall("TGroup.CanPayStruc", [&] {
        const TStrucDef* def = OrderDefinition(order);
        if (!def) {
            UProfiler::WriteLog({"TGroup.CanPayStruc", "The special operation", order, "is not handled"}, 2);
            return;
        }
        std::vector<TStrucDef*> buildable;
        GetBuildableStrucList(&buildable);
        result = std::find(buildable.begin(), buildable.end(), def) != buildable.end();
    });
    return result;
}

int32_t TGroup::CanBuildStruc(int32_t order, bool logIt) {
    int32_t result = 0;
    int32_t step = -1;
    UProfiler::GuardedCall(
        "TGroup.CanBuildStruc",
        [&] {
            TFaction* faction = GetFaction();
            if (faction && faction->IsLoading) {
                result = 1;
                return;
            }
            if (IsFixed(false, 0)) return;
            if (CanPayStruc(order)) {
                TStrucDef* def = OrderDefinition(order);
                step = 0;
                TRegion* record = pStartRegion();
                if (!def || !faction || !record) return;
                const TStructure* existing = record->GetStrucByDefUID(def->UID);
                if (existing && existing->Level < def->MaxLevel)
                    result = 1;
                else
                    result = faction->CanBuildStructure(StartSubSpace, nullptr, def, true, false) == 0 ? 1 : 0;
                return;
            }
            if (logIt) {
                const TRegion* record = pStartRegion();
                UProfiler::WriteLog({"Faction", faction ? faction->GetName() : std::string(), "Region",
                                     record ? record->GetName() : std::string(),
                                     ULocalTexts::strNotEnoughAssetStruc},
                                    0, true, false, HostLogChannel);
            }
        },
        2, [&]() -> TLogValues { return {"Step:", step, UID, GetName()}; });
    return result;
}

void TGroup::BuildStructure(int32_t order) {
    UProfiler::GuardedCall("TGroup.BuildStructure", [&] {
        if (order != OrderBuildFort && order != OrderBuildDepot) {
            UProfiler::WriteLog({"TGroup.BuildStructure", "The special operation", order, "is not handled"}, 3);
            return;
        }
        if (!CanPayStruc(order) && !USettings::EditorMode) return;
        TStrucDef* def = OrderDefinition(order);
        if (!def) {
            UProfiler::WriteLog(
                {"TGroup.BuildStructure", "No related structure found in any of the structures defined"}, 3);
            return;
        }

        // The units to give up: for each requirement, qualifying units in
        // stack order until its number of elements is reached; a unit is
        // given up once even when it would serve two requirements.
        int32_t need = 0;
        for (size_t r = 0; r < def->UnitCategory.size(); ++r)
            if (def->UnitCategory[r] >= 0) need += def->UnitCount[r];
        std::vector<TUnit*> taken;
        for (size_t r = 0; r < def->UnitCategory.size(); ++r) {
            const int32_t subType = def->UnitCategory[r], amount = def->UnitCount[r];
            if (subType < 0 || amount <= 0) continue;
            int32_t elements = 0;
            for (int32_t u = 0; u < Count() && elements < amount; ++u) {
                TUnit* unit = GetUnit(u);
                if (std::find(taken.begin(), taken.end(), unit) != taken.end()) continue;
                if (!Qualifies(*unit, subType)) continue;
                if (subType == SupplySubType && unit->GetHitsPercent(false) < 50) continue;
                taken.push_back(unit);
                elements += unit->Count();
                need -= unit->Count();
            }
        }
        if (need > 0) return;

        TFaction* faction = GetFaction();
        TRegion* record = pStartRegion();
        if (!faction || !record) return;
        if (TStructure* existing = record->GetStrucByDefUID(def->UID)) {
            if (existing->Level < def->MaxLevel) existing->SetLevel(existing->Level + 1);
        } else {
            TStructureStruc rec;
            UStructures::InitStructureStruc(def->UID, faction->UID, rec);
            rec.NotStarted = true;
            std::unique_ptr<TStructure> structure = TStructure::Create(&record->GetStructures(), rec);
            if (!structure) return;
            TStructure* built = structure.get();
            if (!record->GetStructures().AddStruc(structure, true)) return;
            built->Active = 1;
            built->SetLevel(def->BuildLevel);
            if (def->IsFort) {
                // The fort bears its commander's name, unless the faction
                // already has one named after the commander's model.
                std::string suffix = record->GetName();
                if (TSubUnit* leader = GetLeader()) {
                    const TModel* model = leader->GetModel();
                    const std::string modelName = model ? model->Name : std::string();
                    if (!faction->GetRegions().HasStructureNamed(built->Name + " " + modelName))
                        suffix = leader->GetName();
                }
                built->Name += " " + suffix;
            }
        }
        for (TUnit* unit : taken) DeleteUnit(unit, false);
    });
}

bool TGroup::CanCaptureStructure(int32_t regionUID) {
    bool result = false;
    UProfiler::GuardedCall("TGroup.CanCaptureStructure", [&] {
        TRegionCmns* commons = Commons();
        const TStructure* main = commons ? commons->GetMainStructure(regionUID) : nullptr;
        if (!main) {
            result = true;
            return;
        }
        if (UGameSim::GameSim->LoyaltyRule) {
            const TRegion* record = pStartRegion();
            if (record && record->GetLoyalty() >= USettings::popLoyaltyStratControl) {
                result = true;
                return;
            }
        }
        if (CountCombatUnits(false) == 0) return;
        const TStrucDef* def = main->GetDef();
        for (int32_t u = 0; u < Count(); ++u) {
            const TUnit* unit = GetUnit(u);
            if (!unit->HasCombatElement()) continue;
            const int32_t pillagers = unit->CountWithAttribute("*pillage*") + unit->CountWithAttribute("*fullpillage*");
            if ((def && def->PillagerCanCapture) || pillagers < unit->Count()) {
                result = true;
                return;
            }
        }
    });
    return result;
}

bool TGroup::CanRaidRegion(int32_t regionUID) {
    bool result = false;
    UProfiler::GuardedCall("TGroup.CanRaidRegion", [&] {
        TRegionCmns* commons = Commons();
        if (!commons || !commons->GetMainStructure(regionUID) || CountCombatUnits(false) == 0) return;
        const TRegionCmn* common = commons->Fetch(regionUID);
        if (!common || common->Structures.Count() == 0) return;
        if (!common->Structures.Get(common->Structures.Count() - 1)->CanBeRazed()) return;
        if (const TSubUnit* leader = GetLeader()) {
            const TModel* model = leader->GetModel();
            if (!model || (model->AIRole_Skirmisher == 0 && model->AIRole_Raider == 0)) return;
        }
        for (int32_t u = 0; u < Count(); ++u) {
            const TUnit* unit = GetUnit(u);
            if (unit->HasCombatElement() && unit->CanPillage()) {
                result = true;
                return;
            }
        }
    });
    return result;
}
