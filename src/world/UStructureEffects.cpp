// What completing or losing a structure does to the world (victory points,
// colonial standing, structures it replaces), and the picture and short
// name a structure is shown with.
#include "world/UStructures.h"

#include "affairs/UColonialModule.h"
#include "affairs/UFactionHistory.h"
#include "core/UGlobProc.h"
#include "core/ULocalize.h"
#include "core/ZUProcUtils.h"
#include "database/UArea.h"
#include "database/UStrucDef.h"
#include "factions/UFaction.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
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
constexpr int32_t FullPenetration = 101;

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

// The colonial area of the region; nothing when none.
const TColonialArea* AreaOf(int32_t regionUID) {
    const TColonialModule* module = UGameSim::GameSim ? UGameSim::GameSim->ColonialModule() : nullptr;
    return module ? module->GetAreaOfRegion(regionUID) : nullptr;
}

// The factions other than the owner with a colonial penetration in the region.
std::vector<TFaction*> OtherColonizers(int32_t regionUID, const TFaction* owner) {
    std::vector<TFaction*> factions;
    if (TRegionCmns* commons = UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr)
        commons->GetColPenList(regionUID, factions);
    factions.erase(std::remove(factions.begin(), factions.end(), owner), factions.end());
    return factions;
}

} // namespace

// ---- Completion and loss ---------------------------------------------------------------------------

void TStructure::ApplyBuildEffects() {
    const TStrucDef* def = Def();
    TRegion* record = GetRegion();
    if (!def || !Faction || !record) return;
    const int32_t region = record->UID;
    const bool colonial = USettings::rulColonialMode > 0;
    const TColonialArea* area = AreaOf(region);
    if (def->VPGainOnStcBuilt != 0) ChangeVP(*Faction, def->VPGainOnStcBuilt, HistoryVPStrucBuilt);
    // A full penetration (101) is never raised by a structure.
    if (def->OnBuildColCPChgSelf != 0 && colonial) {
        const int32_t points = record->ColonialPenetration;
        if (points < def->ColCPChgCap && points != FullPenetration)
            record->SetColonialPenetration(std::min(points + def->OnBuildColCPChgSelf, def->ColCPChgCap));
    }
    if (def->OnBuildColCPChgOther != 0 && colonial) {
        for (TFaction* other : OtherColonizers(region, Faction)) {
            TRegion* theirs = other->GetRegions().Fetch(region, def->OnBuildColCPChgOther > 0);
            if (theirs && theirs->ColonialPenetration != FullPenetration)
                theirs->SetColonialPenetration(theirs->ColonialPenetration + def->OnBuildColCPChgOther);
        }
    }
    if (def->OnBuildColCPChgSelfArea != 0 && colonial && area)
        area->RaiseColonialPoints(Faction, def->OnBuildColCPChgSelfArea, def->ColCPChgCap, region, true);
    if (def->OnBuildColCPChgOtherArea != 0 && colonial && area) {
        for (TFaction* other : OtherColonizers(region, Faction))
            if (other->GetRegions().Fetch(region, def->OnBuildColCPChgOtherArea > 0))
                area->RaiseColonialPoints(other, def->OnBuildColCPChgOtherArea, def->ColCPChgCap, region, true);
    }
    if (!def->OnBuildRemTheseAttribsSelf.empty()) RemoveOwnHolding(*record, this, def->OnBuildRemTheseAttribsSelf);
    if (!def->OnBuildRemTheseAttribsOther.empty())
        RemoveOthersHolding(region, FactionUID, def->OnBuildRemTheseAttribsOther);
    if (area && area->Area && !def->OnBuildRemTheseAttribsSelfArea.empty()) {
        for (int32_t i = 0; i < area->Area->Count(); ++i)
            if (TRegion* own = Faction->GetRegions().Fetch(area->Area->GetValue(i), false))
                RemoveOwnHolding(*own, this, def->OnBuildRemTheseAttribsSelfArea);
    }
    if (area && area->Area && !def->OnBuildRemTheseAttribsOtherArea.empty()) {
        for (int32_t i = 0; i < area->Area->Count(); ++i)
            RemoveOthersHolding(area->Area->GetValue(i), FactionUID, def->OnBuildRemTheseAttribsOtherArea);
    }
    if (def->OnBuildChangeColStatusTo != -1 && colonial && area && area->Capital == region &&
        area->GetCapitalColonyStatus() < def->OnBuildChangeColStatusTo && area->GetCapitalColonizer() == Faction) {
        record->SetColonialStatus(def->OnBuildChangeColStatusTo);
        area->Module->UpdateColonialStatus(area->UID, true);
    }
    RequestRegionUpdate(*this);
}

void TStructure::ApplyLossEffects(TFaction* capturer) {
    const TStrucDef* def = Def();
    if (def) {
        const int32_t bonus = IsFort() && capturer ? FortCaptureVPPerLevel * Level : 0;
        TRegion* record = def->CPLossOnStcLost > 0 && USettings::rulColonialMode > 0 ? GetRegion() : nullptr;
        if (record && record->ColonialPenetration <= 100) {
            const int32_t old = record->ColonialPenetration;
            record->SetColonialPenetration(old - def->CPLossOnStcLost);
            TRegion* theirs = capturer ? capturer->GetRegions().Fetch(record->UID, true) : nullptr;
            if (theirs) theirs->SetColonialPenetration(theirs->ColonialPenetration + record->ColonialPenetration - old);
        }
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
