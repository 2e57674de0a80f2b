// What the turn host asks of a unit when it takes units from order files and
// after merges: leaders that belong in units of their own, the consistency
// of one-element units, the order of the elements, the cohesion recorded
// for the turn and the hits percentage.
#include "forces/UUnit.h"

#include "core/UProfiler.h"
#include "database/UModel.h"
#include "database/UModels.h"
#include "database/UUnitDef.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* const Prefix = "Unit (UID, Name):";

int32_t FamilyOf(const TSubUnit& element) {
    const TModel* model = element.GetModel();
    return model ? model->Family : 199;
}

// The unit type made of this one model alone; nothing when none.
TUnitDef* SingleModelDefOf(const TSubUnit& element) {
    return UUnitDef::ListUnitDefs ? UUnitDef::ListUnitDefs->FindSingleModelDef(element.ModelUID) : nullptr;
}

} // namespace

// ---- Leaders and consistency -------------------------------------------------------------------

bool TUnit::CheckLeaderConsistency() {
    std::string step = "CheckLeaderConsistency";
    UProfiler::GuardedCall(
        "TUnit.CheckLeaderConsistency",
        [&] {
            TGroup* group = GetParentGroup();
            // The unit types that merge entries account for.
            std::vector<int32_t> entryTypes;
            std::string name, uids, commander;
            for (int32_t i = 0; i < GetMergeCount(); ++i) entryTypes.push_back(GetMergeEntry(i, name, uids, commander));
            const auto isEntryType = [&](int32_t type) {
                return std::find(entryTypes.begin(), entryTypes.end(), type) != entryTypes.end();
            };
            // Moves out the last leader of a foreign single-model type (with
            // checkHistory, one no entry accounts for); false when none.
            const auto moveOneLeader = [&](bool checkHistory) {
                for (int32_t i = Count() - 1; i >= 0; --i) {
                    TSubUnit* element = Get(i);
                    if (!element->IsLeader()) continue;
                    const TUnitDef* def = SingleModelDefOf(*element);
                    if (!def || def->UID == UnitType) continue;
                    if (checkHistory && isEntryType(def->UID)) continue;
                    // Leaders only move into a unit of their own in a stack.
                    if (!group) return false;
                    const bool suspended = group->SuspendUpdate;
                    group->SuspendUpdate = true;
                    TUnit* unit = group->CreateUnit(def->UID, -2, 4, element->GetName());
                    group->SuspendUpdate = suspended;
                    if (!unit) return false;
                    if (!unit->AddSubUnit(element)) {
                        group->DeleteUnit(unit, false);
                        return false;
                    }
                    group->Update(4);
                    return true;
                }
                return false;
            };
            step = "Multiple Unreferenced Leaders Check";
            while (CountLeaders() > 1 && moveOneLeader(true)) {}
            step = "Multiple Leaders Check";
            while (CountLeaders() > 1 && moveOneLeader(false)) {}
            CheckConsistency();
        },
        2, [&]() -> TLogValues { return {UID, Name, step}; });
    return true;
}

void TUnit::CheckConsistency() {
    if (Count() == 1) {
        TSubUnit* element = Get(0);
        const int32_t family = FamilyOf(*element);
        if (element->IsLeader() || family == 11 || family == 12) {
            if (const TUnitDef* def = SingleModelDefOf(*element)) {
                UnitType = def->UID;
                MergedUnitType = -1;
                if (element->IsLeader()) {
                    const TModel* model = element->GetModel();
                    const std::string modelName = model ? model->Name : element->GetName();
                    if (USettings::FullDebug && !(GetName() == def->Name && element->GetName() == modelName)) {
                        UProfiler::WriteLog(
                            {"TUnit.CheckConsistency", UID, Name, "renamed from UnitDef DB to ", def->Name}, 0);
                        UProfiler::WriteLog({"TUnit.CheckConsistency", element->UID, element->GetName(),
                                             "renamed from Model DB to ", modelName},
                                            0);
                    }
                    Name = def->Name;
                    element->Name = modelName;
                }
            } else {
                UProfiler::WriteLog({"TUnit.CheckConsistency", Prefix, UID, Name,
                                     "is a SU without corresponding unit in the DB"},
                                    USettings::FullDebug ? 2 : 1);
            }
            MergeHistory.clear();
        }
    }
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        if (!element->IsLeader()) continue;
        const TModel* model = element->GetModel();
        if (model && model->CustomNames.GetCount() > 0 && element->GetName() != model->Name) element->Name = model->Name;
    }
}

// ---- Element order -----------------------------------------------------------------------------

void TUnit::SortSubUnits() {
    // Families in the order of the table; within a family by descending UID,
    // elements of one UID as they stood. Each element's place in the table is
    // looked up once; a family outside it sorts after the table.
    struct TKey {
        size_t Place;
        int32_t UID;
        int32_t Index;
    };
    const auto& table = UUnit::FamilySortTable;
    const int32_t count = Count();
    std::vector<TKey> keys;
    keys.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const TSubUnit* element = Get(i);
        const auto place = std::find(table.begin(), table.end(), FamilyOf(*element));
        keys.push_back({size_t(place - table.begin()), element->UID, i});
    }
    std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
        if (a.Place != b.Place) return a.Place < b.Place;
        if (a.UID != b.UID) return a.UID > b.UID;
        return a.Index < b.Index;
    });
    std::vector<std::unique_ptr<TSubUnit>> scratch(static_cast<size_t>(count));
    for (int32_t i = count - 1; i >= 0; --i) scratch[size_t(i)] = Extract(i);
    int32_t dropped = 0;
    for (const TKey& key : keys) {
        if (key.Place < table.size())
            Add(std::move(scratch[size_t(key.Index)]));
        else
            ++dropped;
    }
    // Elements of a family no unit may hold leave the unit and are freed.
    if (dropped > 0)
        UProfiler::WriteLog({"TUnit.SortSubUnits", dropped, "SubUnits in", UID, Name,
                             "have an erroneous family type"},
                            2);
}

// ---- Statistics --------------------------------------------------------------------------------

void TUnit::SnapshotCohesion() {
    for (int32_t i = 0; i < Count(); ++i) {
        TSubUnit* element = Get(i);
        element->TurnStartCohesion = element->GetCohesion();
        element->TurnMaxCohesion = element->MaxCohesion();
    }
}

double TUnit::SumOverComposition(double (*value)(const TModel&)) const {
    const TUnitDef* def = GetUnitDef();
    if (!def || !UModels::Models) return 0;
    double sum = 0;
    for (int32_t i = 0; i < def->Composition.GetCount(); ++i) {
        const int32_t modelUID = def->Composition.Keys.GetValue(i);
        if (modelUID < 0 || modelUID >= UModels::Models->Count()) continue;
        sum += double(def->Composition.Values.GetValue(i)) * value(*UModels::Models->Get(modelUID));
    }
    return sum;
}

int32_t TUnit::GetCompositionHits() const {
    return int32_t(SumOverComposition([](const TModel& model) { return double(model.Hits); }));
}

int32_t TUnit::GetHitsPercent(bool byComposition) const {
    int64_t hits = 0, reference = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        const TSubUnit* element = Get(i);
        hits += element->Hits;
        if (const TModel* model = element->GetModel()) reference += model->Hits;
    }
    if (byComposition) reference = GetCompositionHits();
    // Clamped as a real: hits read from a file can exceed their models' by
    // far more than an integer holds.
    const double percent = double(hits) / double(std::max<int64_t>(1, reference)) * 100.0;
    return int32_t(std::nearbyint(std::clamp(percent, 0.0, 100.0)));
}
