// What an active map hazard does to the stacks of its regions: the weather
// bounds and the trigger count of a region, the strike roll of each stack
// against its protection, and the cohesion, hits, supply and lock losses of
// the struck stack's elements, scaled by their exposure and the faction's
// AI level. Units left without elements are deleted and their losses told.
#include "world/UMapAleas.h"

#include "core/UGameRecords.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "database/UArea.h"
#include "database/UMapAleaDef.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegionCommon.h"
#include "world/UWeather.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Element counts of the trigger: every stack, stacks of lone leaders only
// left out, counted by their elements.
constexpr int32_t AnyKind = -1, AnyRelation = -1, AnyPlace = 0, NoLoneLeaderStacks = 0x10;
// The faction's loss kind while a hazard's losses are recorded (told as
// losses to the elements), and the ordinary one set back after.
constexpr uint8_t HazardLosses = TLoss::CauseHarshness, OrdinaryLosses = TLoss::CauseNone;

int32_t LastRegionIndex() {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    return defs ? defs->Count() - 1 : -1;
}

// A region UID the hazard may be applied to: above 0, or 0 while
// sysErroneousZero is off, and at most the last index.
bool IsValidRegion(int32_t regionUID) {
    const int32_t lowest = USettings::sysErroneousZero ? 1 : 0;
    return regionUID >= lowest && regionUID <= LastRegionIndex();
}

// The percentage the losses of a struck stack are scaled by, from its
// faction's AI level.
int32_t AILevelFactor(const TFaction* faction) {
    switch (faction ? faction->AILevel : 0) {
    case 2: return 50;
    case 3: return 30;
    case 4: return 15;
    default: return 100;
    }
}

std::string RegionName(int32_t regionUID) {
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const TRegionDef* def = defs && defs->IsRegion(regionUID) ? defs->Get(regionUID) : nullptr;
    return def ? def->Name : std::string();
}

} // namespace

bool TMapAlea::ApplyEffects(int32_t regionUID, TGroup* group) {
    if (regionUID == -1) {
        const TAreas* areas = UArea::Areas;
        const int32_t lastArea = areas ? areas->Count() - 1 : -1;
        if (AreaUID > lastArea) {
            UProfiler::WriteLog({"TMapAlea.ApplyEffects", "Erroneous Area UID", AreaUID}, 2);
            return false;
        }
        bool struck = false;
        if (AreaUID < 0) {
            const int32_t last = LastRegionIndex();
            for (int32_t r = 0; r <= last; ++r)
                if (ApplyEffectsSingle(r, group)) struck = true;
        } else {
            const TArea* area = areas->Get(AreaUID);
            for (int32_t i = 0; i < area->Count(); ++i)
                if (ApplyEffectsSingle(area->GetValue(i), group)) struck = true;
        }
        return struck;
    }
    if (regionUID > 0 || (regionUID == 0 && !USettings::sysErroneousZero)) {
        if (regionUID <= LastRegionIndex()) return ApplyEffectsSingle(regionUID, group);
    }
    UProfiler::WriteLog({"TMapAlea.ApplyEffects", "Erroneous Region UID", regionUID}, 2);
    return false;
}

bool TMapAlea::ApplyEffectsSingle(int32_t regionUID, TGroup* group) {
    bool changed = false;
    TGroup* current = nullptr;
    UProfiler::GuardedCall(
        "TMapAlea.ApplyEffectsSingle",
        [&] {
            const TMapAleaDef* def = GetDef();
            const TGameSim* world = UGameSim::GameSim;
            if (!def || !world) return;
            const TWeather* weathers = world->Weather();
            const int32_t weather = weathers ? weathers->GetWeather(regionUID) : 0;
            if (def->MinWeather != -1 && weather < def->MinWeather) return;
            if (def->MaxWeather != -1 && weather > def->MaxWeather) return;

            const TRegionCmns* commons = world->RegionCmns();
            int32_t elements = -1; // counted when first needed
            const auto countElements = [&] {
                if (elements < 0)
                    elements = commons ? commons->CountGroupsByFilter(AnyKind, nullptr, regionUID, AnyRelation,
                                                                      AnyPlace, NoLoneLeaderStacks, true)
                                       : 0;
                return elements;
            };
            if (def->MinSUTrigger > 0 && countElements() < def->MinSUTrigger) return;

            if (!IsValidRegion(regionUID)) {
                UProfiler::WriteLog({"TMapAlea.ApplyEffectsSingle", "Erroneous Type UID", TypeUID}, 2);
                return;
            }
            const TRegionCmn* common = commons ? commons->Get(regionUID) : nullptr;
            if (!common) return;
            // A copy: a stack emptied by the strike leaves the region's list.
            // A given stack is the only candidate, also when it has just
            // entered the region and the region's list has not caught up.
            std::vector<TGroup*> stacks;
            if (group) {
                if (group->StartSubSpace == regionUID) stacks.push_back(group);
            } else {
                for (int32_t i = 0; i < common->Groups.Count(); ++i) stacks.push_back(common->Groups.Get(i));
            }

            const std::string type = std::to_string(TypeUID);
            const std::string protection = "*ProtectMapAlea" + type + "*";
            const std::string exposure = "*MapAlea" + type + "*";
            int32_t struck = 0;
            for (size_t i = stacks.size(); i-- > 0 && struck <= def->Effect_MaxOccurs;) {
                TGroup* stack = stacks[i];
                current = stack;
                const int32_t chance = def->RegionProba - stack->GetAbilityTotal(protection) +
                                       (def->RgnProbaChgPerSU != 0
                                            ? int32_t(std::nearbyint(double(def->RgnProbaChgPerSU) *
                                                                     countElements() / 100.0))
                                            : 0);
                if (UGlobProc::Dice(100) > chance) continue;

                TFaction* faction = stack->GetFaction();
                const int32_t factor = AILevelFactor(faction);
                bool told = false;
                stack->CollectSubUnits();
                for (TSubUnit* element : stack->SubUnitList) {
                    if (struck > def->Effect_MaxOccurs) break;
                    const int32_t attribute = element->GetAttributeValue(exposure);
                    if (attribute >= 100 || (def->Effect_OnlyIfAttrib && attribute == 0)) continue;
                    const int32_t exposed = 100 - attribute;
                    // The amount of a loss on this element, in the order the
                    // percentages apply.
                    const auto loss = [&](double base) {
                        return UGlobProc::RandomRound(base * exposed / 100.0 * factor / 100.0);
                    };
                    TUnit* unit = element->GetUnit();
                    const int32_t cohesion = element->Cohesion, hits = element->Hits, supply = element->Supply;
                    const int32_t fixed = unit ? unit->Fixed : 0;

                    element->SetCohesion(cohesion - loss(cohesion * def->Effect_CohLossPerc / 100.0));
                    int32_t newHits = hits - loss(element->MaxHits() * def->Effect_HitLossPerc / 100.0);
                    if (element->IsLeader() || !def->Effect_CanKill) newHits = std::max(newHits, std::min(1, hits));
                    element->SetHits(newHits);
                    element->Supply = std::max(0, supply - loss(def->Effect_SupLossPerc * supply / 100.0));
                    if (unit && unit->Fixed >= 0)
                        unit->Fixed =
                            std::max(unit->Fixed, UGlobProc::RandomRound(exposed * def->Effect_LockDuration / 100.0));

                    ++struck;
                    if (element->Cohesion != cohesion || element->Hits != hits || element->Supply != supply ||
                        (unit && unit->Fixed != fixed)) {
                        changed = true;
                        if (!told && faction) {
                            faction->GetGameEvents().MakeTextEvent(def->Effect_UnitDesc, regionUID, 0,
                                                                   RegionName(regionUID), stack->GetName(), "", "");
                            told = true;
                        }
                    }
                }

                if (!faction) continue;
                faction->LossCause = HazardLosses;
                for (int32_t u = stack->Count() - 1; u >= 0; --u) {
                    TUnit* unit = stack->GetUnit(u);
                    if (unit->RemoveDestroyed(true) == 1) stack->DeleteUnit(unit, false);
                }
                stack->CollectSubUnits();
                // The caller's own stack is left to the caller, which still
                // holds it.
                if (stack->Count() == 0 && stack != group) {
                    TGroup* removed = stack;
                    faction->KillGroup(removed, true);
                }
                current = nullptr;
                faction->LossCause = OrdinaryLosses;
                faction->PostLossEvents();
            }
        },
        2,
        [&] {
            return current ? TLogValues{"Group " + std::to_string(current->UID) + " " + current->GetName()}
                           : TLogValues{};
        });
    return changed;
}
