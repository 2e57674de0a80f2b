// What moving, or being unable to stay, costs a stack: the cohesion and
// hits its elements lose on each day of march (weather, missing control,
// forced march, posture and roads), with the conscripts a faction gets back
// for the men lost, and the fate of a stack left in a region it may no
// longer occupy: moved to an allowed region nearby, or damaged (a fleet) or
// lost.
#include "forces/UGroup.h"

#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/URound.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UDamageRequest.h"
#include "forces/UStepControlScope.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using UGroup::LandKind;
using UGroup::NavalKind;
using UGroup::OrderForcedMarch;
using UGroup::OrderRailMove;
using UGroup::OrderRiverMove;
constexpr int32_t ForcedMarchMod = 100;
constexpr int32_t OffensivePostureCohesion = 25;
constexpr int32_t PassivePostureCohesion = -25;
constexpr int32_t RoadMod = -20;
constexpr int32_t GoodRoadMod = -30;
// Supply trains and the like march at a steadier pace: both modifiers x 0.8.
constexpr double TrainedPaceFactor = 0.8;
// The families of those elements.
constexpr int32_t TrainedPaceFamilies[] = {72, 95, 100};
// Rail moves and tracked elements lose a fixed base, so do land elements
// carried by ships or river boats.
constexpr double RailBase = 10;
constexpr double CarriedBase = 25;
constexpr int32_t TrackedMoveType = 12;
constexpr int32_t ConscriptRefundPercent = 66;
constexpr int32_t CarrierUnloadsRole = 3;
constexpr int32_t LandingRole = 5;
constexpr int32_t MaxRegionWeight = 255;

using URound::NearestEven;

// Whether an element of the stack is of a steadier-paced family (an element
// without a model is of none); asked every day of march of every stack.
bool HasTrainedPaceElement(const TGroup& group) {
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            const TModel* model = unit->GetSubUnit(e)->GetModel();
            if (model && std::find(std::begin(TrainedPaceFamilies), std::end(TrainedPaceFamilies), model->Family) !=
                             std::end(TrainedPaceFamilies))
                return true;
        }
    }
    return false;
}

TRegionCmns* Commons() { return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr; }

std::string RegionName(int32_t region) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs && defs->IsRegion(region) ? defs->Get(region)->Name : std::string();
}

} // namespace

// ---- March attrition ----------------------------------------------------------------------------------

void TGroup::GetMoveAttritionMods(int32_t region, int32_t& hits, int32_t& cohesion, bool& water) {
    hits = 0;
    cohesion = 0;
    water = false;
    if (HasSpecOrder(OrderRailMove)) return;
    const TWeather* weather = UGameSim::GameSim ? UGameSim::GameSim->Weather() : nullptr;
    if (weather) {
        const int32_t harshness = weather->GetWeatherHarshness(region);
        if (harshness == 1) hits += USettings::atrMoveCoeffHarsh;
        if (harshness == 2) hits += USettings::atrMoveCoeffVHarsh;
        const int32_t fatigue = weather->GetFatigueLevel(region);
        if (fatigue == 1) cohesion += USettings::cohMoveCoeffHarsh;
        if (fatigue == 2) cohesion += USettings::cohMoveCoeffVHarsh;
    }
    const int32_t kind = GetKind();
    if (kind == LandKind) {
        TFaction* faction = GetFaction();
        const TRegion* record = faction ? faction->GetRegions().Fetch(region, true) : nullptr;
        const int32_t missing = 100 - TStepControlScope::FriendlyControl(*this, record);
        cohesion += NearestEven(missing * USettings::cohMoveCoeffMilContr / 100.0);
        hits += NearestEven(missing * USettings::atrMoveCoeffMilContr / 100.0);
    }
    if (kind == NavalKind || HasSpecOrder(OrderRiverMove)) {
        water = true;
    } else {
        if (HasSpecOrder(OrderForcedMarch)) {
            cohesion += ForcedMarchMod;
            hits += ForcedMarchMod;
        }
        if (Posture == 0) cohesion += OffensivePostureCohesion;
        if (Posture == 2) cohesion += PassivePostureCohesion;
        const TRegionCmns* commons = Commons();
        const TRegionCmn* common = commons ? commons->Get(region) : nullptr;
        int32_t road = 0;
        switch (common ? common->TransportLvl : 0) {
        case 1: case 3: case 4: case 131: case 132: road = RoadMod; break;
        case 2: case 5: road = GoodRoadMod; break;
        default: break;
        }
        cohesion += road;
        hits += road;
    }
    if (HasTrainedPaceElement(*this)) {
        cohesion = NearestEven(cohesion * TrainedPaceFactor);
        hits = NearestEven(hits * TrainedPaceFactor);
    }
}

void TGroup::ApplyMoveAttrition() {
    if (!USettings::rulCohesion) return;
    UProfiler::GuardedCall("TGroup.ApplyMoveAttrition", [&] {
        TFaction* faction = GetFaction();
        if (!faction) return;
        const int32_t region = HasMoveOrder() ? GetNextSubSpaceUID() : StartSubSpace;
        int32_t h = 0, c = 0;
        bool water = false;
        GetMoveAttritionMods(region, h, c, water);
        const bool rail = HasSpecOrder(OrderRailMove);
        const bool land = GetKind() == LandKind;
        const bool slowAI = faction->AILevel >= 2;
        int32_t lostTotal = 0;
        // The march losses of the last element that read them with nothing
        // logged: an element that reads as it (TSubUnit::ReadsAsAlike) is
        // given them, as reading them again would give them and log nothing.
        // The losses applied on the way change none of what they read (the
        // element's model, faction and experience level, the faction's
        // modifiers).
        const TSubUnit* alike = nullptr;
        double alikeCohesion = 0, alikeHits = 0;
        // The weather attrition percent of the elements: once an element
        // found it 100 for a reason of the stack alone, with nothing logged,
        // every element of the stack is given 100, as it would find it.
        // Otherwise the stack's and each unit's part of it are read once.
        bool allFull = false;
        TSubUnit::TAttritionReads attritionReads;
        const auto attritionPercent = [&](TSubUnit& element) {
            if (allFull && element.GetGroup() == this) return 100;
            const uint64_t entries = UProfiler::EntriesMade();
            bool stackWide = false;
            const int32_t percent = element.GetAttritionPerc(true, true, stackWide, &attritionReads);
            allFull = stackWide && element.GetGroup() == this && UProfiler::EntriesMade() == entries;
            return percent;
        };
        CollectSubUnits();
        for (TSubUnit* element : SubUnitList) {
            const TModel* model = element->GetModel();
            const double hitsNow = element->Hits;
            double cohesionLoss, hitsLoss;
            if (rail || (model && model->MoveType == TrackedMoveType)) {
                cohesionLoss = RailBase / 100;
                hitsLoss = RailBase * hitsNow / 10000;
            } else if (!water || element->GetKind() != LandKind) {
                if (!alike || !element->ReadsAsAlike(*alike)) {
                    const uint64_t entries = UProfiler::EntriesMade();
                    int32_t cohesionBase = 0, hitsBase = 0;
                    element->GetMarchLosses(cohesionBase, hitsBase);
                    alikeCohesion = cohesionBase;
                    alikeHits = hitsBase;
                    alike = UProfiler::EntriesMade() == entries ? element : nullptr;
                }
                const double cb = alikeCohesion, ab = alikeHits;
                cohesionLoss = (cb + cb * c / 100) / 100;
                hitsLoss = (ab + ab * h / 100) * hitsNow / 10000;
            } else {
                cohesionLoss = (CarriedBase + CarriedBase * c / 100) / 100;
                hitsLoss = (CarriedBase + CarriedBase * h / 100) * hitsNow / 10000;
            }
            int32_t cohesion = UGlobProc::RandomRound(cohesionLoss);
            int32_t lost = UGlobProc::RandomRound(hitsLoss);
            // The computer's higher levels march without losing men.
            if (slowAI) {
                cohesion = UGlobProc::RandomRound((cohesion + lost) / 2.0);
                lost = 0;
            }
            if (cohesion > 0) element->ApplyAttritionCohesionAt(cohesion, attritionPercent(*element));
            if (lost <= 0) continue;
            const int32_t before = element->Hits;
            element->ApplyAttritionHitsAt(lost, attritionPercent(*element));
            element->SetHits(std::max(1, element->Hits));
            const int32_t gone = before - element->Hits;
            if (gone <= 0) continue;
            lostTotal += gone;
            if (land && model && !element->IsSupport() && !IsBesieged()) {
                const double perHit = double(model->Cost[astConscripts]) / std::max(1, model->Hits);
                faction->SetConscripts(faction->GetConscripts() +
                                       NearestEven(gone * perHit * ConscriptRefundPercent / 100.0));
            }
        }
        if (lostTotal > 1)
            faction->GetGameEvents().MakeTextEvent("strAtrOnMove", region, 0, RegionName(region),
                                                   std::to_string(lostTotal), GetName(), "");
    });
}

// ---- Stranded stacks ------------------------------------------------------------------------------------

bool TGroup::CheckLockedGroupsInstantMove() {
    bool kept = true;
    UProfiler::GuardedCall(
        "THost.CheckLockedGroupsInstantMove",
        [&] {
            const int32_t here = StartSubSpace;
            if (CanEnterRegion(here, true) || IsFixed(false, 0)) return;
            TRegionCmns* commons = Commons();
            const TRegionCmn* common = commons ? commons->Get(here) : nullptr;
            if (common && common->BlockState == 1 && HasTransportCapacity(here, nullptr, nullptr)) return;
            if (LinkGroupUID != -1) {
                const int32_t role = GetTransportRole();
                if (role == CarrierUnloadsRole) ClearBothLinking(false);
                if (role == LandingRole) {
                    ClearBothLinking(false);
                    return;
                }
            }
            TFaction* faction = GetFaction();
            const TRegionDefs* defs = URegionDefs::RegionDefs;
            if (!faction || !defs) return;
            const bool land = GetKind() == LandKind;
            const int32_t radius = land ? USettings::movArmyInstantRedeployDist : USettings::movFleetInstantRedeployDist;
            TRandomBag bag;
            TIntList regions;
            for (int32_t d = 1; d <= radius && bag.Count() == 0; ++d) {
                defs->GetRegionsList(here, regions, d, true, nullptr);
                for (int32_t i = 0; i < regions.Count(); ++i) {
                    const int32_t r = regions.GetValue(i);
                    if (!CanEnterRegion(r, true)) continue;
                    const TRegion* record = faction->GetRegions().Fetch(r, false);
                    const int32_t value = (commons ? commons->CalcRegionValue(r) : 0) +
                                          (record ? record->GetFriendlyControl() : 0);
                    // Every allowed region stays a candidate, however poor.
                    bag.Add(r, std::clamp(value, 1, MaxRegionWeight), false);
                }
            }
            if (bag.Count() > 0) {
                const int32_t target = bag.Draw(false, false);
                faction->GetRegions().Fetch(target, true)->PlaceGroup(this, true);
                if (land)
                    faction->GetGameEvents().MakeArmyDisplacedEvent(GetName(), here);
                else
                    faction->GetGameEvents().MakeFleetDisplacedEvent(GetName(), here);
                return;
            }
            if (GetKind() == NavalKind) {
                TDamageRequest request;
                UDamageRequest::InitDamageRequest(request);
                for (int32_t u = 0; u < Count(); ++u)
                    if (!GetUnit(u)->IsLoneLeader()) ++request.Amount;
                const std::string name = GetName();
                kept = !MakeDamage(request);
                faction->GetGameEvents().MakeTextEvent("strAtrOnMove", here, 0, RegionName(here),
                                                       std::to_string(request.HitsDone), name, "");
                return;
            }
            for (int32_t u = Count() - 1; u >= 0; --u)
                faction->GetGameEvents().MakeUnitDrownEvent(GetUnit(u)->GetName(), here);
            kept = false;
        },
        2, [this] { return TLogValues{" Group ", UID, GetName()}; });
    return kept;
}
