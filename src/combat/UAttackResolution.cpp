// One action's attack: in an assault a charger or disrupter may first
// charge the aimed unit (and a disrupter tear down a level of the aimed
// stack's entrenchment), then the acting element picks the element of the
// aimed unit it strikes, by a weighted draw in stages. Also the leader
// command coefficient the damage resolution applies.
#include "combat/UBattleEngine.h"

#include "combat/UActionValues.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/UGameRecords.h"
#include "core/URandomBag.h"
#include "database/UModel.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UMediaLink.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UAttackResolution {

// MakeAttack succeeds when the roll is at or below its score, so the larger die makes the same
// score succeed less often for a disrupter than for a charger.
constexpr int32_t ChargeDie = 20, DisruptDie = 30;
// Share of the stack commander's offensive value that counts when the unit has no leader of its
// own. An exact half rounds to the even number: 5 gives 2.5 and so 2, 7 gives 3.5 and so 4.
constexpr int32_t CommanderSharePercent = 50;
constexpr int32_t ChargeVoiceChance = 30, ChargeVoiceKind = 3;
// Lowest weight in the draw after a successful charge, so an element that has lost little or no
// cohesion can still be struck: a loss of 100 weighs 255.
constexpr int32_t ChargedWeightFloor = 255;
constexpr int32_t TextMessageKind = 1;
// Both bounds are included. An element without a model counts as family 0 and so falls outside the
// range.
constexpr int32_t LowSpecialFamily = -58, HighSpecialFamily = -52;

// The integer quotient, 0 for a divisor of 0 (a setting of 0 would divide
// by zero).
int32_t Quotient(int32_t value, int32_t divisor) {
    // The division truncates toward zero: cohesion 95 with a chunk of 10 takes 9 off the charge
    // score.
    return divisor == 0 ? 0 : value / divisor;
}

// Scales the hits by the signature as a percentage. The result can be 0, for instance 1 hit at
// signature 40, which is why the last stage of the draw raises it to at least 1.
int32_t SignatureWeight(const TSubUnit& element) {
    return int32_t(std::nearbyint(double(element.Hits) * element.GetCbtSignature() / 100));
}

} // namespace UAttackResolution

// Returns the element to strike, or null when none can be picked, which the caller must expect.
// The aimed unit is passed by reference and may be replaced, so the caller has to go on with the
// new one. The early returns leave the attacker's Charging mark as it was.
TSubUnit* TBattleEngine::MakeAttack(TSubUnit* attacker, TUnit*& aimed, int32_t rangeStep) {
    using namespace UAttackResolution;
    TUnit* attackerUnit = attacker ? attacker->GetUnit() : nullptr;
    TGroup* attackerStack = attackerUnit ? attackerUnit->GetParentGroup() : nullptr;
    TGroup* aimedStack = aimed ? aimed->GetParentGroup() : nullptr;
    // A support-only unit has its aim moved to the largest unit of the same stack. This comes
    // before the null test below, so that a null result is caught there too.
    if (attackerUnit && aimedStack && attackerUnit->IsSupportOnly()) aimed = aimedStack->GetLargestUnit();
    if (!aimed || !attacker) {
        Log(
            [&] {
                return TLogValues{"TBattleEngine.MakeAttack", "While picking DEFUnit:", "Erroneous logic"};
            },
            3);
        return nullptr;
    }
    if (aimed->Count() == 0) {
        Log(
            [&] {
                return TLogValues{"TBattleEngine.MakeAttack", "This unit dont have SU", aimed->UID,
                                  aimed->GetName()};
            },
            3);
        return nullptr;
    }
    aimedStack = aimed->GetParentGroup();

    // The charge or disruption of an assault.
    bool success = false;
    // The attributes are read only where a charge may be tried.
    const bool mayCharge = rangeStep == 0 && USettings::rulCohesion && aimedStack && aimedStack->InCity != 1;
    // Both flags imply mayCharge and therefore a non-null aimedStack, which the score below reads
    // without testing again.
    const bool charger = mayCharge && attacker->HasAttribute("*charge*");
    const bool disrupter = mayCharge && attacker->HasAttribute("*disrupt*");
    if (charger || disrupter) {
        // The score adds up quality, leadership, the stack's charger modifier and entrenchment,
        // less a part for the target's cohesion. With GetTQ 6, a unit leader's offensive 4, no
        // charger modifier, trench level 2 at a setting of -1, and cohesion 80 in chunks of 20, it
        // is 6 + 4 - 2 - 4 = 4, so a roll of 4 or less succeeds. The stack commander counts only
        // if the unit has no leader.
        int32_t s = attacker->GetTQ();
        if (TSubUnit* leader = attackerUnit ? attackerUnit->GetLeader() : nullptr)
            s += leader->GetOffensive();
        else if (TSubUnit* commander = attackerStack ? attackerStack->GetLeader() : nullptr)
            s += int32_t(std::nearbyint(commander->GetOffensive() * CommanderSharePercent / 100.0));
        if (attackerStack) s += attackerStack->GetBattleBonuses(-1, attacker, nullptr).ChargerMod;
        const int32_t cohesion = aimed->GetCohesionPercent();
        if (charger)
            s += aimedStack->EntrenchLevel * USettings::cbtChargeTQModTrench -
                 Quotient(cohesion, USettings::cbtChargePenCohChunk);
        else
            s += aimedStack->EntrenchLevel * USettings::cbtDisruptTQModTrench -
                 Quotient(cohesion, USettings::cbtDisruptPenCohChunk);
        success = UGlobProc::Dice(charger ? ChargeDie : DisruptDie) <= s;
    }
    const bool playing = !USettings::inoNewBattleSoundSystem && !UGameSim::BackgroundHosting;
    if (success) {
        if (DebugMode)
            Log([&] { return TLogValues{attacker->GetName(), charger ? "is charging!" : "is disrupting!"}; });
        if (charger) {
            if (!USettings::inoNewBattleSoundSystem)
                PlayCombatVoice(attacker->GetSubSpace(), attacker, ChargeVoiceChance, ChargeVoiceKind);
        } else if (playing) {
            UMediaLink::Media().PlaySound("$sndDisrupterCbtAction");
        }
        // This tests the disrupter attribute itself, so an element with both attributes, though
        // scored and rolled as a charger, can also tear down a level. The second die is rolled
        // only when there is a level to lose.
        if (disrupter && aimedStack->EntrenchLevel > 0 &&
            UGlobProc::Dice(100) <= USettings::cbtDisruptRemTrenchPerc) {
            aimedStack->SetEntrenchLevel(aimedStack->EntrenchLevel - 1);
            if (playing) UMediaLink::Media().PlaySound("$sndDisrupterCbtActionTrench");
            Log([&] { return TLogValues{attacker->GetName(), "has removed one level of entrenchment"}; });
            const int32_t region = aimedStack->StartSubSpace;
            const std::string regionName = UActionValues::RegionName(region);
            TFaction* attackerFaction = attacker->GetFaction();
            if (TFaction* aimedFaction = aimedStack->GetFaction())
                aimedFaction->GetGameEvents().MakeTextEvent(
                    "strOwnTrenchLostDisrupter", region, TextMessageKind, regionName,
                    attackerFaction ? attackerFaction->GetName() : std::string(), attacker->GetName(), "");
            if (attackerFaction)
                attackerFaction->GetGameEvents().MakeTextEvent("strOppTrenchLostDisrupter", region, TextMessageKind,
                                                               regionName, aimedStack->GetName(),
                                                               attacker->GetName(), "");
        }
    }
    // Written on failure as well, so that a success from an earlier attack does not linger.
    attacker->Charging = success ? 1 : 0;

    // The target element, stage by stage while nothing is in the bag.
    TRandomRunBag bag;
    // When the kinds differ, the stages that prefer certain elements are skipped and only the last
    // one fills the bag.
    const bool sameDomain = attacker->GetKind() == aimed->GetKind();
    const auto fill = [&](auto admits, auto weight) {
        for (int32_t e = 0; e < aimed->Count(); ++e) {
            TSubUnit* element = aimed->GetSubUnit(e);
            if (admits(*element)) bag.Add(element->UID, weight(*element), false);
        }
    };
    // Favours elements that have lost the most cohesion: with a maximum of 1000 and 600 left, the
    // weight is 400.
    const auto chargedWeight = [](TSubUnit& element) {
        return double(std::max(ChargedWeightFloor, element.MaxCohesion() - element.GetCohesion()));
    };
    const auto signature = [](TSubUnit& element) { return double(SignatureWeight(element)); };
    // A successful charge looks first for elements that are neither support nor routing, then
    // admits routing ones too. Support elements can be struck only if both passes leave the bag
    // empty.
    if (success && sameDomain) {
        fill([](TSubUnit& element) { return !element.IsSupport() && !element.RoutingMark; }, chargedWeight);
        if (bag.Count() == 0) fill([](TSubUnit& element) { return !element.IsSupport(); }, chargedWeight);
    }
    // Each stage runs only if the earlier ones found nothing, so their order is the order of
    // preference: the special families, then anything but support, then any element weighted by
    // its hits.
    if (sameDomain) {
        if (bag.Count() == 0)
            fill([](TSubUnit& element) {
                const TModel* model = element.GetModel();
                const int32_t family = model ? model->Family : 0;
                return !element.IsSupport() && family >= LowSpecialFamily && family <= HighSpecialFamily;
            }, signature);
        if (bag.Count() == 0) fill([](TSubUnit& element) { return !element.IsSupport(); }, signature);
        if (bag.Count() == 0) fill([](TSubUnit&) { return true; }, [](TSubUnit& element) { return double(element.Hits); });
    }
    if (bag.Count() == 0)
        fill([](TSubUnit&) { return true; },
             [](TSubUnit& element) { return double(std::max(1, SignatureWeight(element))); });
    if (bag.Count() == 0) {
        Log(
            [&] {
                return TLogValues{"TBattleEngine.MakeAttack", "While picking a sub unit:", "Erroneous logic"};
            },
            3);
        return nullptr;
    }
    // The bag holds UIDs, not pointers, so the drawn one is looked up in the aimed unit.
    TSubUnit* target = aimed->GetByUID(bag.Draw(false, false), true);
    if (DebugMode) {
        if (target)
            Log([&] { return TLogValues{"Attacker targeting", target->UID, target->GetName()}; });
        else
            Log([&] { return TLogValues{"Attacker has no target"}; });
    }
    return target;
}

// Returns a percentage where 100 is neutral. Only the striker's advantage counts, at stack and
// unit level separately: stack values 30 against 20 add 10, unit values 15 against 25 add 0,
// giving 110. A better led receiver does not bring the result below 100.
double TBattleEngine::GetLeaderCmdCoeff(TSubUnit* striker, TSubUnit* receiver, int32_t rangeStep) {
    using UActionValues::TwoDecimals;
    TUnit* strikerUnit = striker ? striker->GetUnit() : nullptr;
    TUnit* receiverUnit = receiver ? receiver->GetUnit() : nullptr;
    TGroup* strikerStack = strikerUnit ? strikerUnit->GetParentGroup() : nullptr;
    TGroup* receiverStack = receiverUnit ? receiverUnit->GetParentGroup() : nullptr;
    if (!strikerStack || !receiverStack) return 100;
    // Done before the commanders and coefficients are read, so that those reads follow the
    // recalculation.
    if (striker->IsLeader()) strikerStack->CalcLeader();
    if (receiver->IsLeader()) receiverStack->CalcLeader();
    TSubUnit* strikerCommander = strikerStack->GetLeader();
    TSubUnit* receiverCommander = receiverStack->GetLeader();
    // Without a commander on either side the unit leaders are not compared at all, even if they
    // differ.
    if (!strikerCommander && !receiverCommander) return 100;
    const int32_t a = strikerStack->GetStackCmdCoeff(rangeStep);
    const int32_t b = receiverStack->GetStackCmdCoeff(rangeStep);
    if (strikerCommander)
        Log([&] {
            return TLogValues{striker->GetName(), "- Commander: ", strikerCommander->GetName(),
                              "Cmd Coeff. %:", a};
        });
    if (receiverCommander)
        Log([&] {
            return TLogValues{receiver->GetName(), "- Commander: ", receiverCommander->GetName(),
                              "Cmd Coeff. %:", b};
        });
    double result = std::max(0, a - b);
    const int32_t c = strikerUnit->GetUnitCmdCoeff();
    const int32_t d = receiverUnit->GetUnitCmdCoeff();
    if (TSubUnit* leader = strikerUnit->GetLeader())
        Log([&] {
            return TLogValues{striker->GetName(), "- Unit Commander: ", leader->GetName(),
                              "Cmd Coeff. %:", c};
        });
    if (TSubUnit* leader = receiverUnit->GetLeader())
        Log([&] {
            return TLogValues{receiver->GetName(), "- Unit Commander: ", leader->GetName(),
                              "Cmd Coeff. %:", d};
        });
    result = 100 + result + std::max(0, c - d);
    Log([&] { return TLogValues{"Battle effectiveness with leader rating:", TwoDecimals(result), "%"}; });
    return result;
}
