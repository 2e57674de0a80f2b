// What completing or losing a structure does to the world (victory points,
// colonial standing, structures it replaces), and the picture and short
// name a structure is shown with.
#include "world/UStructures.h"

#include "affairs/UFactionHistory.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <vector>

namespace {

// History data of the victory points lost or captured with structures, and
// of those gained by building them.
constexpr int32_t HistoryVPStrucLost = 1054;
constexpr int32_t HistoryVPStrucBuilt = 1055;
// Victory points per fort level a capture weighs more.
constexpr int32_t FortCaptureVPPerLevel = 5;
// Structure levels per step of a city's or harbour's picture.
constexpr int32_t LevelsPerPictureStep = 7;

int32_t CurrentTurn() {
    return UGameSim::GameSim ? UGameSim::GameSim->CurrentTurn : 0;
}

// The faction's victory points change by the amount, kept in its history.
void ChangeVP(TFaction& faction, int32_t amount, int32_t historyData) {
    faction.SetVP(faction.GetVP() + amount);
    faction.History->SetOverTurnsData(historyData, CurrentTurn(), amount);
}

void RequestRegionUpdate(const TStructure& structure) {
    const TStructures* list = structure.GetList();
    if (list && list->RegionUID != -1) URegionCommon::RequestUpdate(list->RegionUID, 16);
}

// Every structure of the list but the excluded one (complete ones only with
// builtOnly) that holds any of the attributes.
std::vector<TStructure*> StructuresHolding(const TStructures& list, const std::string& attributes,
                                           const TStructure* excluded, bool builtOnly) {
    std::vector<TStructure*> found;
    for (int32_t i = 0; i < list.Count(); ++i) {
        TStructure* s = list.Get(i);
        if (s != excluded && (!builtOnly || s->IsBuilt()) && s->HasAnyAttribute(attributes)) found.push_back(s);
    }
    return found;
}

// Each structure suffers its loss, without capturer, and leaves its owner's record.
void RemoveWithLoss(const std::vector<TStructure*>& structures) {
    for (TStructure* s : structures) {
        s->ApplyLossEffects(nullptr);
        if (TRegion* record = s->GetRegion()) record->RemoveStructure(s);
    }
}

// The owner's other complete structures of its record holding any of the attributes.
void RemoveOwnHolding(TRegion& record, const TStructure* built, const std::string& attributes) {
    RemoveWithLoss(StructuresHolding(record.GetStructures(), attributes, built, true));
}

// The structures of other factions in the region holding any of the
// attributes, taken from the last to the first.
void RemoveOthersHolding(int32_t regionUID, int32_t ownerUID, const std::string& attributes) {
    TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
    const TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
    if (!common) return;
    std::vector<TStructure*> found;
    for (int32_t i = common->Structures.Count() - 1; i >= 0; --i) {
        TStructure* s = common->Structures.Get(i);
        if (s->FactionUID != ownerUID && s->HasAnyAttribute(attributes)) found.push_back(s);
    }
    RemoveWithLoss(found);
}

} // namespace

// ---- Completion and loss ---------------------------------------------------------------------------

void TStructure::ApplyBuildEffects() {
    const TStrucDef* def = Def();
    TRegion* record = GetRegion();
    if (!def || !Faction || !record) return;
    if (def->VPGainOnStcBuilt != 0) ChangeVP(*Faction, def->VPGainOnStcBuilt, HistoryVPStrucBuilt);
    if (!def->OnBuildRemTheseAttribsSelf.empty()) RemoveOwnHolding(*record, this, def->OnBuildRemTheseAttribsSelf);
    if (!def->OnBuildRemTheseAttribsOther.empty())
        RemoveOthersHolding(record->UID, FactionUID, def->OnBuildRemTheseAttribsOther);
    RequestRegionUpdate(*this);
}

void TStructure::ApplyLossEffects(TFaction* capturer) {
    const TStrucDef* def = Def();
    if (def) {
        const int32_t bonus = IsFort() && capturer ? FortCaptureVPPerLevel * Level : 0;
        if (def->VPLossOnStcLost != 0) {
            if (Faction) ChangeVP(*Faction, -(def->VPLossOnStcLost + bonus), HistoryVPStrucLost);
            if (capturer) ChangeVP(*capturer, def->VPGainOnStcBuilt + bonus, HistoryVPStrucLost);
        }
    }
    RequestRegionUpdate(*this);
}

// ---- Picture and short name ------------------------------------------------------------------------

void TStructure::GetImageName(int32_t style, std::string& name) {
    const TStrucDef* def = Def();
    name.clear();
    if (!def) return;
    if (style == -1) {
        TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
        const TRegionCmn* common = commons && List && List->RegionUID >= 0 ? commons->Get(List->RegionUID) : nullptr;
        style = common ? common->CityStyle : 0;
    }
    std::string styleText = style <= 9 ? "0" : "";
    styleText += ZUProcUtils::IntToString(style);
    const bool stepped = IsCity() || IsHarbor();
    const std::string levelStep = ZUProcUtils::IntToString(stepped ? Level / LevelsPerPictureStep + 1 : Level);
    std::vector<std::string> values;
    if (IsCity())
        values = {styleText, levelStep, ZUProcUtils::IntToString(GetFacStyle())};
    else if (IsFort())
        values = {styleText};
    else if (IsDepot() || IsHarbor())
        values = {levelStep};
    else
        values = {ZUProcUtils::IntToString(style)};
    name = ULocalize::FormatLoc(def->Bitmap, values);
}

std::string TStructure::GetFittedName(const std::string& font, int32_t width) {
    if (FittedName.empty()) FittedName = UGlobProc::FitTextToWidth(Name, font, width);
    return FittedName;
}
