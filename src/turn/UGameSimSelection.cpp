// The player's selection on the map held by the world root, and the map
// questions of the screen: the grid, the world's extent, the view.
#include "turn/UGameSim.h"

#include "core/UGameRecords.h"
#include "core/UProfiler.h"
#include "core/UTrigo.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "settings/USettings.h"
#include "turn/UGameStateLink.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SelectionSeverityError = 2;
constexpr int32_t SelectionSeverityCritical = 3;
// The map grid's step in map units.
constexpr int32_t GridStep = 10;

} // namespace

// SetSelGroup clears the group before the remaining fields are reset one by one.
void TGameSim::UnSelectGameElt() {
    SetSelGroup(nullptr);
    SelUnits.clear();
    SelUnit = nullptr;
    PendingTarget = -1;
    PendingOrderKind = 0;
    SelSubUnit = nullptr;
    SubUnitCycle = -1;
    DragUID = -1;
    // A background host leaves here with the selection already cleared; what follows only opens or
    // closes windows.
    if (UGameSim::BackgroundHosting) return;
    TGameStateLink& states = UGameStateLink::GameStates();
    if (USettings::inoArmyOutlinerDefined && !states.IsState(stArmyOutliner)) states.ShowArmyOutliner(true);
    if (USettings::inoUseNewWindowsCW && states.IsState(stGUIStackPanel)) states.OutState(stGUIStackPanel);
}

// Gives nullptr, after a critical log entry, for an index outside 0 to GetSelUnitsCount() - 1, so
// check the result before use.
TUnit* TGameSim::GetSelUnits(int32_t index) const {
    if (index >= 0 && index < GetSelUnitsCount()) return SelUnits[size_t(index)];
    UProfiler::WriteLog({"TGameSim.GetSelUnits", "Index too high", index}, SelectionSeverityCritical);
    return nullptr;
}

int32_t TGameSim::IndexOfSelUnit(const TUnit* unit) const {
    const auto found = std::find(SelUnits.begin(), SelUnits.end(), unit);
    return found == SelUnits.end() ? -1 : int32_t(found - SelUnits.begin());
}

// Toggles a unit of the current faction in a selection that must already hold one. A new unit is
// appended, a listed one is removed unless it is the last: with A and B selected, picking B leaves
// A, and picking A again changes nothing.
void TGameSim::OnMultiSelect(int32_t unitUID) {
    TUnit* unit = CurrentFaction ? CurrentFaction->GetUnitByUID(unitUID, true) : nullptr;
    if (!unit) {
        UProfiler::WriteLog({"TGameSim.OnMultiSelect", "UID", unitUID, "is not a unit for faction",
                             CurrentFaction ? CurrentFaction->GetName() : std::string()},
                            SelectionSeverityError);
        return;
    }
    if (SelUnits.empty()) {
        UProfiler::WriteLog({"TGameSim.OnMultiSelect",
                             "Erroneous logic, there must be at least one unit selected when accessing this function"},
                            SelectionSeverityError);
        return;
    }
    const int32_t index = IndexOfSelUnit(unit);
    if (index < 0)
        SelUnits.push_back(unit);
    else if (SelUnits.size() > 1)
        SelUnits.erase(SelUnits.begin() + index);
}

// Searches VisibleRegions in list order and returns the first match. Regions without a common are
// skipped; nullptr means that no visible region holds the UID.
TStructure* TGameSim::FindVisibleStructure(int32_t uid) const {
    if (!FRegionCmns) return nullptr;
    for (int32_t i = 0; i < VisibleRegions.Count(); ++i)
        if (const TRegionCmn* common = FRegionCmns->Get(VisibleRegions.GetValue(i)))
            if (TStructure* structure = common->Structures.GetStrucByUID(uid, true)) return structure;
    return nullptr;
}

// Prefers the current faction if it has a region, else takes the first listed faction that has
// one. Only that faction's first region is tried.
bool TGameSim::GetDefaultCooSlot(int32_t subState, int32_t purpose) {
    TFaction* faction = CurrentFaction && CurrentFaction->GetRegions().Count() > 0 ? CurrentFaction : nullptr;
    for (int32_t i = 0; !faction && i < Factions()->Count(); ++i)
        if (Factions()->Get(i)->GetRegions().Count() > 0) faction = Factions()->Get(i);
    if (!faction) return false;
    return GetCooSlot(faction, faction->GetRegions().Get(0), purpose, subState) != -1;
}

// Integer division drops the remainder toward zero: 47 becomes 40, and -7 becomes 0.
void TGameSim::SnapToGrid(int32_t& x, int32_t& y) {
    x = x / GridStep * GridStep;
    y = y / GridStep * GridStep;
}

// The coordinates are copies, so the caller's points stay unsnapped. Points (12, 0) and (19, 0)
// both snap to (10, 0) and count as the same place.
int32_t TGameSim::GetGridDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SnapToGrid(x1, y1);
    SnapToGrid(x2, y2);
    return int32_t(std::nearbyint(UTrigo::Distance(x1, y1, x2, y2)));
}

bool TGameSim::IsInsideWorld(int32_t x, int32_t y) {
    return x >= 0 && x <= USettings::sysGameSimWidth && y >= 0 && y <= USettings::sysGameSimHeight;
}

bool TGameSim::IsRegionOutOfView(int32_t regionUID) const {
    const TRegionDef* def = URegionDefs::RegionDefs ? URegionDefs::RegionDefs->Get(regionUID) : nullptr;
    // Missing RenderInfos or an unknown region counts as out of view.
    if (!RenderInfos || !def) return true;
    return RenderInfos->IsRectOutOfView(def->MinX, def->MinY, def->MaxX, def->MaxY);
}

// Kinds without a case get tier 1, so a new kind needs a line here only for tier 2 or 3.
int32_t TGameSim::GetStructureTier(int32_t kind) {
    switch (kind) {
    case 0:
    case 31:
        return 2;
    case 5:
    case 6:
    case 7:
    case 8:
    case 16:
    case 32:
        return 3;
    default:
        return 1;
    }
}

int32_t TGameSim::IndexInSlotFamily(const std::vector<int32_t>& family, int32_t uid) {
    for (size_t i = 0; i < family.size(); ++i)
        if (family[i] == uid) return int32_t(i);
    return -1;
}

const std::vector<int32_t>& TGameSim::SysSlotFamily(size_t index) const {
    // Static because the returned reference must outlive the call. An index past the end gives
    // this empty family, in which IndexInSlotFamily finds nothing and answers -1.
    static const std::vector<int32_t> none;
    return index < FSysUIDs.size() ? FSysUIDs[index] : none;
}
