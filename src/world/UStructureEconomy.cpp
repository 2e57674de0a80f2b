// The economy of a structure: the staff it finds among the region's people,
// the share of its nominal output it delivers, what it takes and yields each
// turn, whether its owner can pay its inputs, and how much a builder wants it.
#include "world/UStructures.h"

#include "affairs/UColonialModule.h"
#include "core/URound.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>

namespace {

// Population needs by class index.
constexpr size_t NeedPeasants = 1;
constexpr size_t NeedWorkers = 2;
constexpr size_t NeedMiddleClass = 3;
// The people's loyalty counts from this offset as a percentage.
constexpr int32_t LoyaltyOffset = 50;
// Revolt risk (hundredths of a percent) to output percent, and its floor.
constexpr int32_t RevoltRiskCoeff = -10;
constexpr int32_t RevoltRiskFloor = 15;
// A resource counts from this free amount, by this step per unit.
constexpr int32_t ResourceOffset = -2;
constexpr int32_t ResourceStep = 5;
constexpr int32_t RulerOutputModifier = 79;
constexpr int32_t InputModifier = 78;

TRegionCmns* Commons() {
    return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
}

// The region common of the structure's list; nothing for a list of no region.
TRegionCmn* CommonOf(const TStructure& structure) {
    const TStructures* list = structure.GetList();
    TRegionCmns* commons = Commons();
    if (!list || list->RegionUID < 0 || !commons) return nullptr;
    return commons->Get(list->RegionUID);
}

TFaction* ControllerOf(const TStructure& structure) {
    const TRegionCmn* common = CommonOf(structure);
    return common ? common->Owner : nullptr;
}

// The needed staff the people of the class give: all of it when they cover
// every structure's need, else the need's share of them.
int32_t DirectStaff(int32_t need, int32_t people, int32_t totalNeed) {
    if (need == 0 || people >= totalNeed) return need;
    return URound::NearestEven(double(need) * people / totalNeed);
}

// The production percentage of a population behaviour code.
int32_t BehaviourPercent(int32_t behaviour) {
    switch (behaviour) {
    case -2: return USettings::PopBhv_ProdEnthusiast;
    case -1: return USettings::PopBhv_ProdContent;
    case 0: return USettings::PopBhv_ProdNormal;
    case 1: return USettings::PopBhv_ProdDemonstration;
    case 2: return USettings::PopBhv_ProdStrikeLight;
    case 3: return USettings::PopBhv_ProdStrikeSevere;
    case 4: return USettings::PopBhv_ProdRiotLight;
    case 5: return USettings::PopBhv_ProdRiotSevere;
    case 6: return USettings::PopBhv_ProdRevoltLight;
    case 7: return USettings::PopBhv_ProdRevoltSevere;
    default: return 0;
    }
}

// The revolt risk of the region in hundredths of a percent, as the colonial
// module holds it.
int32_t RevoltRisk(int32_t regionUID) {
    const TColonialModule* module = UGameSim::GameSim ? UGameSim::GameSim->ColonialModule() : nullptr;
    if (!module || regionUID < 0 || size_t(regionUID) >= module->RevoltRisks.size()) return 0;
    return module->RevoltRisks[size_t(regionUID)];
}

// Twice the record's transport coefficient in an ECC region; else its own
// plus that of its best ECC neighbour, 0 without one.
int32_t RecordTransportCoeff(TRegion* record) {
    if (!record) return 0;
    if (record->IsECCRegion(false)) return 2 * record->GetTransportCoeff();
    const TRegion* neighbour = record->GetBestECCNeighbour(false);
    return neighbour ? record->GetTransportCoeff() + neighbour->GetTransportCoeff() : 0;
}

// Every amount of the list scaled by the factor, rounded.
void ScaleValues(TDoubleList& list, double factor) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        list.Values.SetValue(i, URound::NearestEven(list.Values.GetValue(i) * factor));
}

} // namespace

// ---- Staffing ------------------------------------------------------------------------------------

void TStructure::CalcStaffing(int32_t& vP, int32_t& vW, int32_t& sP, int32_t& wP, int32_t& sW, int32_t& pW,
                              int32_t& sM) const {
    vP = vW = sP = wP = sW = pW = sM = 0;
    const TStrucDef* def = Def();
    const TRegionCmn* common = CommonOf(*this);
    if (!def || !common) return;
    const int32_t need[3] = {def->PopNeed[NeedPeasants], def->PopNeed[NeedWorkers], def->PopNeed[NeedMiddleClass]};
    int32_t total[3] = {0, 0, 0};
    int32_t countP = 0, countW = 0, countPW = 0;
    for (int32_t i = 0; i < common->Structures.Count(); ++i) {
        const TStrucDef* other = common->Structures.Get(i)->GetDef();
        if (!other) continue;
        const int32_t p = other->PopNeed[NeedPeasants], w = other->PopNeed[NeedWorkers];
        total[0] += p;
        total[1] += w;
        total[2] += other->PopNeed[NeedMiddleClass];
        countP += p > 0;
        countW += w > 0;
        countPW += p > 0 || w > 0;
    }
    // The structure counts itself once it stands in the region's list; a
    // count of 0 here only means it does not yet.
    countP = std::max(countP, 1);
    countW = std::max(countW, 1);
    countPW = std::max(countPW, 1);
    const int32_t peasants = common->Peasants, workers = common->Workers;
    sP = DirectStaff(need[0], peasants, total[0]);
    sW = DirectStaff(need[1], workers, total[1]);
    sM = DirectStaff(need[2], common->MiddleClass, total[2]);
    if (sP < need[0]) {
        if (workers > total[1]) wP = std::min(URound::NearestEven(double(workers - total[1]) / countP), need[0] - sP);
        if (sP + wP < need[0]) vP = std::min(URound::NearestEven(double(common->Serviles) / countPW), need[0] - sP - wP);
    }
    if (sW < need[1]) {
        if (peasants > total[0]) pW = std::min(URound::NearestEven(double(peasants - total[0]) / countW), need[1] - sW);
        if (sW + pW < need[1]) vW = std::min(URound::NearestEven(double(common->Serviles) / countPW), need[1] - sW - pW);
    }
}

int32_t TStructure::GetStaffingEfficiency() const {
    const TStrucDef* def = Def();
    if (!def) return 100;
    int32_t vP, vW, sP, wP, sW, pW, sM;
    CalcStaffing(vP, vW, sP, wP, sW, pW, sM);
    const int32_t needP = def->PopNeed[NeedPeasants], needW = def->PopNeed[NeedWorkers],
                  needM = def->PopNeed[NeedMiddleClass];
    const int32_t eP =
        needP == 0 ? 100 : URound::NearestEven(double(def->PopRepl[NeedPeasants] * (vP + wP) + 100 * sP) / needP);
    const int32_t eW = needW == 0 ? 100 : URound::NearestEven(double(def->PopRepl[NeedWorkers] * (vW + pW) + 100 * sW) / needW);
    const int32_t eM =
        needM == 0 ? 100 : std::max(def->PopRepl[NeedMiddleClass], URound::NearestEven(100.0 * sM / needM));
    return URound::NearestEven(eP / 100.0 * eW / 100.0 * eM);
}

void TRegionCmn::SumStaffing(int32_t& vP, int32_t& vW, int32_t& sP, int32_t& wP, int32_t& sW, int32_t& pW,
                             int32_t& sM) const {
    vP = vW = sP = wP = sW = pW = sM = 0;
    for (int32_t i = 0; i < Structures.Count(); ++i) {
        int32_t f[7];
        Structures.Get(i)->CalcStaffing(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        vP += f[0];
        vW += f[1];
        sP += f[2];
        wP += f[3];
        sW += f[4];
        pW += f[5];
        sM += f[6];
    }
}

// ---- Output percentages ---------------------------------------------------------------------------

int32_t TStructure::GetProductionModifier() const {
    const TRegionCmn* common = CommonOf(*this);
    if (!common) return 100;
    TFaction* holder =
        USettings::rulDiplomacyMode == 2 && common->LegitOwner ? common->LegitOwner : common->Owner;
    if (holder && holder->GetNationalRgns().Contains(common->UID, false))
        return BehaviourPercent(common->PopBehavior);
    return std::max(100 + URound::NearestEven(RevoltRisk(common->UID) * RevoltRiskCoeff / 100.0), RevoltRiskFloor);
}

int32_t TStructure::GetResourceModifier() const {
    const TStrucDef* def = Def();
    const TRegionCmn* common = CommonOf(*this);
    if (!def || def->ResourceNeed == -1 || !common) return 100;
    const int32_t available = Commons()->GetFreeResource(common->UID, def->ResourceNeed);
    return 100 + (available + ResourceOffset) * ResourceStep;
}

int32_t TStructure::GetControllerTransportCoeff() const {
    const TRegionCmn* common = CommonOf(*this);
    TFaction* controller = common ? common->Owner : nullptr;
    return controller ? RecordTransportCoeff(controller->GetRegions().Fetch(common->UID, true)) : 0;
}

int32_t TStructure::GetTransportCoeff() const {
    return RecordTransportCoeff(GetRegion());
}

int32_t TStructure::GetRulerOutputModifier() const {
    const TStrucDef* def = Def();
    const TFaction* controller = ControllerOf(*this);
    const int32_t modifier = controller && def ? controller->FM_GetFacModValue(RulerOutputModifier, def->Family) : 0;
    const int32_t administration =
        controller ? controller->GetRulerAdministration() : USettings::rulerNoChangeValue;
    return std::max(0, modifier + 100 +
                           (administration - USettings::rulerNoChangeValue) * USettings::rulerChangeStrucsOutput);
}

int32_t TStructure::GetInputModifier() const {
    const TStrucDef* def = Def();
    const TFaction* controller = ControllerOf(*this);
    if (!controller) return 0;
    return std::max(0, (def ? controller->FM_GetFacModValue(InputModifier, def->Family) : 0) + 100);
}

int32_t TStructure::GetOutputPercent() const {
    const TRegionCmn* common = CommonOf(*this);
    TFaction* controller = common ? common->Owner : nullptr;
    if (!controller) return 0;
    double morale = 100, loyalty = 100, behaviour = 100;
    if (USettings::rulSocialMode >= 2) {
        behaviour = GetProductionModifier();
    } else {
        morale = controller->GetMoraleProdPerc();
        const TRegion* record = controller->GetRegions().Fetch(common->UID, false);
        loyalty = (record ? record->GetLoyalty() : 0) + LoyaltyOffset;
    }
    return URound::NearestEven(GetStaffingEfficiency() * morale / 100.0 * loyalty / 100.0 * behaviour / 100.0 *
                 GetControllerTransportCoeff() / 100.0 * GetRulerOutputModifier() / 100.0 *
                 GetResourceModifier() / 100.0);
}

// ---- Inputs and outputs ----------------------------------------------------------------------------

TDoubleList& TStructure::GetInputList() {
    InputList.Clear();
    if (const TStrucDef* def = Def()) {
        def->GetProductionList(InputList);
        // The percentages are asked only of a list that has something to scale.
        if (InputList.GetCount() > 0)
            ScaleValues(InputList, GetTransportCoeff() / 100.0 * GetInputModifier() / 100.0);
    }
    return InputList;
}

TDoubleList& TStructure::GetOutputList() {
    OutputList.Clear();
    if (const TStrucDef* def = Def()) {
        def->GetWantList(OutputList);
        if (OutputList.GetCount() > 0) ScaleValues(OutputList, GetOutputPercent() / 100.0);
    }
    return OutputList;
}

int32_t TStructure::GetOutputValue(int32_t merc) {
    return GetOutputList().GetValue(merc);
}

bool TStructure::HasInputs() {
    return GetInputList().GetCount() > 0;
}

bool TStructure::HasOutputs() {
    return GetOutputList().GetCount() > 0;
}

bool TStructure::CanPayInputs() {
    const TDoubleList& inputs = GetInputList();
    if (inputs.GetCount() == 0) return true;
    TRegion* record = GetRegion();
    if (!record || !Faction || record->Besieged || !IsActive() || !record->GetTradeArea()) return false;
    return Faction->CanAffordList(inputs) && record->IsECCOrNearECC(false);
}

bool TStructure::PayInputs() {
    return CanPayInputs() && Faction->PayList(InputList);
}

// ---- Build weight ----------------------------------------------------------------------------------

int32_t TStructure::GetBuildWeight(int32_t domain) const {
    const TStrucDef* def = Def();
    if (!def) return 0;
    const int32_t weight = domain == 0 ? def->BuildWeightLand : domain == 1 ? def->BuildWeightAir : def->BuildWeightNaval;
    return URound::NearestEven(std::pow(USettings::bldStrucLevelPowerH / 100.0, Level) * weight);
}
