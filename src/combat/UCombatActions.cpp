// The actions of one battle round: at each range step, from the opening
// range down to the assault, the elements in reach are drawn by their
// initiative and act one at a time against a unit of the stack their stack
// targets; when nobody can act the range closes (fleets may hold it). Each
// action may capture a support unit, or strike through MakeAttack and
// MakeDamage, after which fallen leaders, destroyed units and emptied stacks
// are removed with their bookkeeping.
#include "combat/UBattleEngine.h"

#include "affairs/UBattleSummary.h"
#include "affairs/UGameEvent.h"
#include "core/UGlobProc.h"
#include "core/ULocalTexts.h"
#include "core/ULocalize.h"
#include "core/UProfiler.h"
#include "core/URandomBag.h"
#include "core/ZUProcUtils.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "database/UTerrainDef.h"
#include "database/UUnitDef.h"
#include "factions/UFaction.h"
#include "forces/UGroup.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "turn/UHost.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UCombatActions {

constexpr int32_t NavalKind = 2, LandKind = 0;
constexpr int32_t NoTargetType = 2;
constexpr int32_t LongRangeKind = -4;
constexpr int32_t CaptureBlockFamily = 75;
// Keys under which AddFlavour files its entries in BattleFlavours. RemoveDestroyedUnit picks
// between the unit and the naval unit key by the kind of the unit that fell.
constexpr int32_t LeaderFlavour = 8, UnitFlavour = 9, NavalUnitFlavour = 10, GroupFlavour = 11, CaptureFlavour = 12;
// Compared in RemoveDestroyedUnit with the posture of the side that survives. ApplyActionLosses
// passes -1 for a side without a stack, so a missing stack never counts as offensive.
constexpr int32_t OffensivePosture = 0;

// Gives null both for a null faction and for one that keeps no battle summary, so every caller
// tests the result before counting anything in it.
TBattleSummary* SummaryOf(TFaction* faction) {
    return faction ? faction->BattleSummary.get() : nullptr;
}

// What the range loop keeps of a leader element that fell in the action.
struct TFallenLeader {
    bool Dead = false;
    int32_t ModelUID = -1, VPValue = 0, POLValue = 0, Award = 0;
};

// Copies what the later bookkeeping needs while the element can still be read, because its unit
// may be deleted before the points are awarded. Anything but a destroyed leader returns the
// defaults with Dead false. The award is a percentage of the combat value: a value of 40 with a
// coefficient of 50 gives 20 experience.
TFallenLeader FallenLeader(TSubUnit* element) {
    TFallenLeader fallen;
    if (!element->IsLeader() || !element->IsDestroyed()) return fallen;
    const TModel* model = element->GetModel();
    fallen.Dead = true;
    fallen.ModelUID = element->ModelUID;
    fallen.VPValue = model ? model->VPValue : 0;
    fallen.POLValue = model ? model->POLValue : 0;
    fallen.Award =
        UGlobProc::RandomRound((model ? model->CalcCombatValue() : 0) * USettings::expXpGainCoeff / 100.0);
    return fallen;
}

} // namespace UCombatActions

// Stores one "round|faction|name" entry under the key and does nothing without a GameSim. A null
// faction leaves its field empty but keeps both bars, so round 2 with the name Guard becomes
// "2||Guard".
void TBattleEngine::AddFlavour(int32_t key, int32_t round, const TFaction* faction, const std::string& name) {
    if (GameSim)
        GameSim->BattleFlavours.Add(key, std::to_string(round) + "|" + (faction ? faction->GetName() : std::string()) +
                                             "|" + name);
}

// Refills the bag with the positions in RoundList of the elements that may act at the current
// RangeStep. RunRangeLoop calls it before each draw, so losses, spent shots and lost targets count
// at once, and an empty bag is its signal to change the range.
void TBattleEngine::BuildAttackerBag(TRandomRunBag& bag, bool land, bool navigable) {
    using namespace UCombatActions;
    bag.Clear();
    EligibleCount = 0;
    for (size_t i = 0; i < RoundList.size(); ++i) {
        TSubUnit* element = RoundList[i];
        if (!element) continue;
        // RoundInfos runs parallel to RoundList. Removed elements are therefore set to null in
        // RoundList and not erased, since erasing one would pair every later element with the
        // wrong infos.
        const TSUBattleInfos& info = *RoundInfos[i];
        TGroup* stack = element->GetGroup();
        if (!stack || stack->TargetFactionUID == -1) continue;
        // The modified range is capped at MaxRange before the comparison. An element of range 3
        // with a RangeMod of -1 reaches 2, so it is skipped at step 3 and may act from step 2
        // down.
        if (std::min(MaxRange, element->GetRange(LongRangeKind) + RangeMod) < RangeStep) continue;
        // The rate of fire limits only the ranged steps; at step 0 AssaultedThisRound takes over.
        // RunRangeLoop gives one shot back at each new step, so an element with a rate of 2 that
        // starts from zero can fire twice at step 3 and once more at step 2.
        if (RangeStep > 0 && element->RoundFires >= info.RoundROF) continue;
        const int32_t kind = element->GetKind();
        // Ammunition is asked only of naval elements and only while firing, so a ship that has run
        // out can still take part in the assault.
        if (RangeStep > 0 && kind == NavalKind && element->Ammo < element->GetAmmoUsage()) {
            if (DebugMode)
                Log([&] { return TLogValues{"NAVAL:", element->GetName(), "bypassed, not enough ammos"}; });
            continue;
        }
        if (RangeStep == 0 && (element->IsSupport() || element->AssaultedThisRound)) continue;
        if (element->IsPureLeader()) continue;
        if (USettings::rulCohesion) {
            const TUnit* unit = element->GetUnit();
            if (element->RoutingMark || (unit && unit->IsHalfRouted())) continue;
        }
        const TModel* model = element->GetModel();
        if (land && model && model->TargetType == NoTargetType) continue;
        if (kind == NavalKind && !navigable) continue;
        // Land elements in a region that is not land need an attribute, and a different one for
        // firing than for assaulting. A unit able to shoot there may thus drop out when the range
        // reaches 0.
        if (kind == LandKind && !land &&
            !element->HasAttribute(RangeStep > 0 ? "*CanFireWater*" : "*CanAssaultWater*"))
            continue;
        // The weight doubles with each point of initiative: 5 weighs 32 against 8 for an
        // initiative of 3. The clamp to 0..30 gives negative initiatives the weight 1 and keeps
        // extreme ones from swamping the bag.
        bag.Add(int32_t(i), std::ldexp(1.0, std::clamp(info.RoundInitiative, 0, 30)), false);
        ++EligibleCount;
    }
    if (DebugMode)
        Log([&] {
            return TLogValues{"There are", EligibleCount,
                              "SU eligibles to attack at this range (" + std::to_string(RangeStep) + ")."};
        });
}

// Called when nobody can act. It either lowers RangeStep by one, holds it once in navigable
// regions, or sets it to -1, which ends the loop of the round. NewRangeStep is raised whenever
// another step may follow, so that RunRangeLoop announces it and gives shots back.
void TBattleEngine::ChangeRange(TRegionCmn* common, int32_t round, bool navigable) {
    if (navigable && RangeStep == 1) {
        // The range was already held once at step 1, so the round ends here without an assault.
        // Without this exit two fleets could stay at range 1 for as long as the roll kept failing.
        if (NavalRangeHeld) {
            RangeStep = -1;
            return;
        }
        TRegionCmns* commons = common->Commons;
        TGroup* holder = commons ? commons->GetWindGaugeHolder(common->UID) : nullptr;
        TSubUnit* commander = holder ? holder->GetLeader() : nullptr;
        // Closing has to be earned: with no wind gauge holder, or a holder without a leader, the
        // range is held.
        bool close = false;
        if (commander && commander->HasAttribute("*NavCloseRange*")) {
            Log([&] { return TLogValues{"Naval Battle, range changed"}; });
            close = true;
        } else if (commander) {
            // The offensive rating must at least equal the roll. The max keeps the die at one side
            // or more when the setting is zero or negative.
            close = commander->GetOffensive() >= UGlobProc::Dice(std::max(1, USettings::cbtBoardingDiceSides));
        }
        if (!close) {
            NavalRangeHeld = true;
            Log([&] { return TLogValues{"Naval Battle, range remained same"}; });
            // A held range still counts as a new step: each element gets one shot back and step 1
            // is fought a second time.
            NewRangeStep = true;
            return;
        }
    }
    --RangeStep;
    // Rounds count from zero, so this drops the assault step from the opening round only and goes
    // straight to the end of the round.
    if (SkipFirstAssault && round == 0 && RangeStep == 0) RangeStep = -1;
    if (RangeStep != -1)
        Log([&] { return TLogValues{"Changing range"}; });
    else
        Log([&] { return TLogValues{"Round", round, "ended"}; });
    if (navigable && RangeStep == 0) Log([&] { return TLogValues{"Prepare to grapple!"}; });
    NewRangeStep = true;
}

// The stack holds the enemy faction and group, the unit holds the enemy unit, so all elements of a
// unit strike the same one. The choice is kept while that unit is still found in the target group,
// and drawn anew otherwise. Null means no target this time; the caller then goes on without
// charging the element for an action.
TUnit* TBattleEngine::ChooseTargetUnit(TUnit* unit, TGroup* stack, TRegionCmn* common) {
    TFactions* factions = GameSim ? GameSim->Factions() : nullptr;
    // A stack without a target faction must not leave older group or unit references behind, or
    // the checks below would work on a target that no longer applies.
    if (stack->TargetFactionUID == -1) {
        stack->TargetGroupUID = -1;
        unit->BattleTarget = -1;
    }
    if (stack->TargetFactionUID != -1 && unit->BattleTarget != -1) {
        TFaction* faction = factions ? factions->GetFactionByUID(stack->TargetFactionUID, false) : nullptr;
        if (!faction) {
            UProfiler::WriteLog({"While checking target of unit", unit->GetName(), "Unable to find target faction",
                                 stack->TargetFactionUID},
                                2);
            stack->ClearTarget();
            return nullptr;
        }
        // Only the unit choice is dropped when the unit is gone but its group remains, so another
        // unit of the same group is drawn below. When the group itself is gone the whole target is
        // dropped, and BuildAttackerBag then passes over the stack.
        if (TGroup* target = faction->GetGroupByUID(stack->TargetGroupUID, true)) {
            if (unit->BattleTarget == 0)
                Log(
                    [&] {
                        return TLogValues{"Erroneous data (0) for ATKUnit.TargetUID", unit->GetName()};
                    },
                    2);
            if (!target->GetUnitByUID(unit->BattleTarget, true)) {
                if (DebugMode)
                    Log([&] { return TLogValues{"This unit is no more, check if ok", unit->BattleTarget}; });
                unit->BattleTarget = -1;
            }
        } else {
            if (DebugMode)
                Log([&] { return TLogValues{"This group is no more, check if ok", stack->TargetGroupUID}; });
            stack->TargetFactionUID = -1;
            stack->TargetGroupUID = -1;
            unit->BattleTarget = -1;
        }
    }
    if (unit->BattleTarget == -1) {
        if (stack->TargetFactionUID == -1) {
            if (DebugMode)
                Log([&] {
                    return TLogValues{"Group", stack->GetName(),
                                      "has no more target, will pick a new one next round", unit->GetName(),
                                      "iddle."};
                });
            if (stack->TargetGroupUID != -1)
                UProfiler::WriteLog({"TBattleEngine.CheckBattles", stack->UID, stack->GetName(),
                                     "has a target group specified", stack->TargetGroupUID, "but no faction reference"},
                                    2);
            return nullptr;
        }
        TFaction* faction = factions ? factions->GetFactionByUID(stack->TargetFactionUID, false) : nullptr;
        if (!faction) {
            Log(
                [&] {
                    return TLogValues{"While giving a target to unit", unit->GetName(),
                                      "Unable to find target faction", stack->TargetFactionUID};
                },
                2);
            stack->ClearTarget();
            return nullptr;
        }
        TGroup* target = faction->GetGroupByUID(stack->TargetGroupUID, true);
        if (!target) {
            stack->ClearTarget();
            return nullptr;
        }
        const TTerrainDef* ground = GetExchangeBattleGround(stack, target);
        // Units with a combat element are drawn first, by their weight on this ground. Only if
        // there are none do the others come in, except a unit that consists of a single pure
        // leader. Lone leaders are the last resort, at equal weight, so they are reached only when
        // nothing else is left in the group.
        TargetBag.Clear();
        for (int32_t u = 0; u < target->Count(); ++u)
            if (TUnit* candidate = target->GetUnit(u); candidate->HasCombatElement())
                TargetBag.Add(candidate->UID, candidate->GetTargetWeight(ground, true), false);
        if (TargetBag.Count() == 0) {
            if (DebugMode) Log([&] { return TLogValues{"Picking a support unit as target"}; });
            for (int32_t u = 0; u < target->Count(); ++u)
                if (TUnit* candidate = target->GetUnit(u);
                    !(candidate->Count() > 0 && candidate->Get(0)->IsPureLeader() && candidate->Count() == 1))
                    TargetBag.Add(candidate->UID, candidate->GetTargetWeight(ground, true), false);
        }
        if (TargetBag.Count() == 0)
            for (int32_t u = 0; u < target->Count(); ++u) TargetBag.Add(target->GetUnit(u)->UID, 1, false);
        if (TargetBag.Count() == 0) {
            Log(
                [&] {
                    return TLogValues{"While giving a target to unit", unit->GetName(),
                                      "The target group is found empty", target->UID};
                },
                2);
            stack->ClearTarget();
            return nullptr;
        }
        unit->BattleTarget = TargetBag.Draw(true, true);
    }
    TUnit* target = common->Groups.GetUnitByUID(unit->BattleTarget, false);
    // A target outside the region would be drawn again and again by the
    // same attacker: the next pass picks a new one.
    if (!target) unit->BattleTarget = -1;
    return target;
}

// Returns true only when the unit has changed hands, and the action then ends without a strike.
// The attacker's model must not be capturable itself, the target must be a support type whose
// first element can be captured, and a single element of CaptureBlockFamily in the target prevents
// it.
bool TBattleEngine::TryCapture(TSubUnit* attacker, TUnit* target, int32_t round, bool land) {
    using namespace UCombatActions;
    const TModel* attackerModel = attacker->GetModel();
    const TModel* targetModel = target->Count() > 0 ? target->Get(0)->GetModel() : nullptr;
    const TUnitDef* def = target->GetUnitDef();
    const TModel* typeModel = def ? def->GetFirstModel() : nullptr;
    if (!attackerModel || attackerModel->CapturePerc != 0 || !targetModel || targetModel->CapturePerc <= 0 ||
        target->CountSubUnitsOfFamily(CaptureBlockFamily) > 0 || !typeModel || !typeModel->IsSupport)
        return false;
    // With a CapturePerc of 30 a roll of 30 still captures and a roll of 31 does not.
    if (UGlobProc::Dice(100) > targetModel->CapturePerc) return false;
    TUnit* attackerUnit = attacker->GetUnit();
    TGroup* attackerStack = attackerUnit->GetParentGroup();
    TFaction* attackerFaction = attackerStack->GetFaction();
    // Former faction and stack are noted before BorrowUnit moves the unit, because afterwards its
    // parent is the captor's group. The event, the flavour and the check for an emptied stack all
    // need the old owner.
    TFaction* formerFaction = target->GetFaction();
    TGroup* targetStack = target->GetParentGroup();
    if (!attackerFaction) return false;
    for (int32_t i = 0; i < target->Count(); ++i) target->Get(i)->SetExperience(0);
    // On land a captured land unit gets a group of its own in the captor's place, with the
    // captor's entrenchment. In all other cases it joins the attacking stack directly.
    if (target->GetKind() == LandKind && land) {
        TGroup* created = attackerFaction->CreateGroup(attackerStack->StartSubSpace, -2, "_genName", LandKind,
                                                       attackerStack->EntrenchLevel, false, 1);
        if (!created) return false;
        // The group was made only for this unit, so it is removed again when the transfer fails;
        // otherwise an empty group would remain on the map.
        if (!created->BorrowUnit(target, false, true)) {
            attackerFaction->KillGroup(created, false);
            return false;
        }
    } else if (!attackerStack->BorrowUnit(target, false, true)) {
        return false;
    }
    const std::string name = target->GetName();
    Log([&] { return TLogValues{attackerUnit->GetName(), "captured", name}; });
    AddFlavour(CaptureFlavour, round, formerFaction, name);
    attackerFaction->GetGameEvents().MakeUnitCapturedEvent(name, formerFaction ? formerFaction->UID : -1,
                                                           attackerStack->StartSubSpace);
    const int32_t count = target->Count();
    if (TBattleSummary* summary = SummaryOf(attackerFaction)) summary->OwnCaptures += count;
    if (TBattleSummary* summary = SummaryOf(attackerStack->GetFightAgainstFaction())) summary->OppCaptures += count;
    if (targetStack && targetStack->Count() == 0) {
        Log([&] {
            return TLogValues{"The group", targetStack->UID, targetStack->GetName(), "has been destroyed"};
        });
        KillGroup(targetStack);
    }
    return true;
}

// Carries out the removal of a unit that ApplyActionLosses found destroyed. Everything that needs
// the unit, such as its leader model, name and kind, is done before DeleteUnit. The emptied stack
// is left to the caller, which still tests its count.
void TBattleEngine::RemoveDestroyedUnit(TUnit* unit, const TLossSide& other, int32_t round) {
    using namespace UCombatActions;
    TGroup* stack = unit->GetParentGroup();
    TFaction* faction = unit->GetFaction();
    if (faction) faction->RegisterLeaderModel(unit);
    Log([&] { return TLogValues{"The unit", unit->UID, unit->GetName(), "has been destroyed"}; });
    AddFlavour(unit->GetKind() == NavalKind ? NavalUnitFlavour : UnitFlavour, round, faction, unit->GetName());
    // The elements leave the round before their unit is deleted, so that no later draw can pick
    // one of them.
    for (TSubUnit*& entry : RoundList)
        if (entry && entry->GetUnit() == unit) entry = nullptr;
    if (stack) stack->DeleteUnit(unit, true);
    // Control changes only in favour of a side in offensive posture; a defender who destroys a
    // unit gains no control by it.
    if (other.Posture == OffensivePosture && faction && other.Faction)
        ChangeControl(stack ? stack->StartSubSpace : -1, other.Faction, faction, other.Structure != nullptr);
}

// Moves the leader's victory points from loser to gainer and mirrors them in both summaries. A
// value of 5 lowers OwnVPGained by 5 and raises OppVPGained by 5 for the loser, and the reverse
// for the gainer. Either summary may be absent without affecting the other.
void TBattleEngine::ApplyLeaderLoss(int32_t vpValue, int32_t polValue, int32_t modelUID, TFaction* loser,
                                    TFaction* gainer) {
    AwardVP(loser, -vpValue);
    AwardVP(gainer, vpValue);
    TBattleSummary* lost = UCombatActions::SummaryOf(loser);
    TBattleSummary* won = UCombatActions::SummaryOf(gainer);
    const bool atRange = RangeStep > 0;
    if (lost) {
        lost->CountSideBModel(modelUID, atRange);
        lost->OwnVPGained -= vpValue;
        lost->OppVPGained += vpValue;
    }
    if (won) {
        won->CountSideAModel(modelUID, atRange);
        won->OwnVPGained += vpValue;
        won->OppVPGained -= vpValue;
    }
    // The limit is tested before the change is applied, so one loss may pass it. With a morale of
    // 100 the limit is -10: at -9 a POLValue of 30 still takes 3 and leads to -12, after which
    // further leaders cost no more morale.
    if (USettings::rulNationalMorale >= 0 && lost && loser &&
        lost->OwnMoraleChange > -(loser->GetMorale() * 10) / 100) {
        const int32_t change = UGlobProc::RandomRound(polValue / 10.0);
        lost->OwnMoraleChange -= change;
        if (won) won->OppMoraleChange -= change;
    }
}

// Settles one exchange after MakeDamage, the attacker's side first and the receiver's second.
// Either half can delete units and stacks, so whatever the other half needs is read at the top.
// Afterwards the caller must not use the elements, units or stacks of this action again.
void TBattleEngine::ApplyActionLosses(TSubUnit* attacker, TSubUnit* receiver, TUnit* targetUnit,
                                      TStructure* structure, int32_t round) {
    using namespace UCombatActions;
    TUnit* attackerUnit = attacker->GetUnit();
    TGroup* attackerStack = attackerUnit->GetParentGroup();
    TFaction* attackerFaction = attackerStack->GetFaction();
    // The element that was hit is asked for its own unit and stack, as the losses belong there;
    // the chosen target serves only when it names no unit.
    TUnit* receiverUnit = receiver->GetUnit() ? receiver->GetUnit() : targetUnit;
    TGroup* targetStack = receiverUnit->GetParentGroup();
    TFaction* targetFaction = targetStack ? targetStack->GetFaction() : nullptr;
    const TFallenLeader attackerLeader = FallenLeader(attacker);
    if (attackerLeader.Dead) AddFlavour(LeaderFlavour, round, attacker->GetFaction(), attacker->GetName());
    const TFallenLeader receiverLeader = FallenLeader(receiver);
    if (receiverLeader.Dead) AddFlavour(LeaderFlavour, round, receiver->GetFaction(), receiver->GetName());
    const bool attackerDestroyed = attacker->IsDestroyed(), receiverDestroyed = receiver->IsDestroyed();
    const bool attackerGone = attackerDestroyed && !attacker->IsLeader();
    // Both postures are copied now because the attacker's stack may already be removed when the
    // receiver's half asks whether the attacker was on the offensive.
    const int32_t attackerPosture = attackerStack->Posture;
    const int32_t targetPosture = targetStack ? targetStack->Posture : -1;

    // The attacker's side.
    int32_t code = attackerUnit->CheckDamages(RoundList, attackerDestroyed);
    // Code 1 means the unit has to go. Code 2 leaves the decision to CheckLostLeader, whose answer
    // replaces the code.
    if (code == 2) code = attackerUnit->CheckLostLeader();
    if (attackerLeader.Dead && attackerStack) attackerStack->CalcLeader();
    bool attackerUnitGone = false;
    if (code == 1) {
        RemoveDestroyedUnit(attackerUnit, {targetPosture, targetFaction, structure}, round);
        attackerUnitGone = true;
        // Points and morale for a fallen leader change hands only when his unit goes too; if the
        // unit stands, the stack merely works out its leader again.
        if (attackerLeader.Dead) {
            attackerStack->CalcLeader();
            ApplyLeaderLoss(attackerLeader.VPValue, attackerLeader.POLValue, attackerLeader.ModelUID,
                            attackerFaction, targetFaction);
            receiver->SetExperience(receiver->Experience + attackerLeader.Award);
        }
    }
    if (attackerStack->Count() == 0) {
        Log([&] {
            return TLogValues{"The group", attackerStack->UID, attackerStack->GetName(),
                              "has been destroyed"};
        });
        AddFlavour(GroupFlavour, round, attackerFaction, attackerStack->GetName());
        KillGroup(attackerStack);
        // Cleared because the receiver's half still asks for this stack, and must skip it once it
        // is removed.
        attackerStack = nullptr;
    }

    // The receiver's side.
    if (!targetStack) return;
    code = receiverUnit->CheckDamages(RoundList, receiverDestroyed);
    if (code == 2) code = receiverUnit->CheckLostLeader();
    if (code == 1) {
        RemoveDestroyedUnit(receiverUnit, {attackerPosture, attackerFaction, structure}, round);
        if (receiverLeader.Dead) {
            ApplyLeaderLoss(receiverLeader.VPValue, receiverLeader.POLValue, receiverLeader.ModelUID, targetFaction,
                            attackerFaction);
            // The award is given only if the attacker did not fall as an ordinary element and its
            // unit was not removed in the first half, since otherwise the pointer may lead to a
            // deleted element.
            if (!attackerGone && !attackerUnitGone) attacker->SetExperience(attacker->Experience + receiverLeader.Award);
        }
    }
    if (attackerLeader.Dead && attackerStack) attackerStack->CalcLeader();
    if (receiverLeader.Dead) targetStack->CalcLeader();
    if (targetStack->Count() == 0) {
        Log([&] {
            return TLogValues{"The group", targetStack->UID, targetStack->GetName(), "has been destroyed"};
        });
        AddFlavour(GroupFlavour, round, targetFaction, targetStack->GetName());
        KillGroup(targetStack);
    }
}

// Starts from the RangeStep already set and runs until ChangeRange brings it to -1. Each pass lets
// at most one element act: build the bag, draw, find a target, try a capture, strike, settle the
// losses. It moves on because an element with a target pays for its action, so the bag runs empty
// in time.
void TBattleEngine::RunRangeLoop(TRegionCmn* common, int32_t round) {
    using namespace UCombatActions;
    const int32_t regionUID = common->UID;
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    const bool land = defs && defs->IsLandRegion(regionUID);
    const bool navigable = defs && defs->IsNavigable(regionUID, Weather);
    const TRegionDef* regionDef = common->GetDef();
    const std::string regionName = regionDef ? regionDef->Name : std::string();
    NewRangeStep = true;
    NavalRangeHeld = false;
    TRandomRunBag bag;
    while (RangeStep >= 0) {
        SetStep(110);
        if (NewRangeStep) {
            NewRangeStep = false;
            Log([&] { return TLogValues{""}; });
            Log([&] { return TLogValues{"Round:", round, "Battle is now at range", RangeStep}; });
            // Gives every element one shot back at each new step. The test for at least 1 keeps
            // the count from going negative, which would grant extra shots later.
            for (TSubUnit* element : RoundList)
                if (element && element->RoundFires >= 1) --element->RoundFires;
            if (USettings::InoCombatGauge != 2 && GameSim && !UGameSim::BackgroundHosting) {
                if (Host) Host->SetBusyCount(Host->BusyCount + 1);
                const std::string range = RangeStep > 0 ? std::to_string(RangeStep)
                                          : land        ? ULocalTexts::strLandCloseRange
                                                        : ULocalTexts::strNavCloseRange;
                GameSim->ShowStatusText(ULocalize::FormatLoc(ULocalTexts::strBattleTitleHosting,
                                                             {regionName, std::to_string(round + 1), range}),
                                        0, 0);
                if (Host) Host->SetBusyCount(Host->BusyCount - 1);
            }
        }
        GetGroupsInBattle(common, BattleGroups);
        // With fewer than two groups left there is nobody to fight. Emptying the list leaves the
        // bag empty, so the remaining steps pass through ChangeRange without any action.
        if (BattleGroups.size() < 2) std::fill(RoundList.begin(), RoundList.end(), nullptr);
        SetStep(120);
        BuildAttackerBag(bag, land, navigable);
        if (bag.Count() == 0) {
            SetStep(210);
            ChangeRange(common, round, navigable);
            continue;
        }
        SetStep(250);
        const int32_t index = bag.Draw(true, true);
        TSubUnit* attacker = index >= 0 && size_t(index) < RoundList.size() ? RoundList[size_t(index)] : nullptr;
        if (!attacker) {
            UProfiler::WriteLog({"Erroneous logic checking attacking SubUnit index"}, 2);
            continue;
        }
        TUnit* attackerUnit = attacker->GetUnit();
        TGroup* attackerStack = attackerUnit->GetParentGroup();
        TFaction* attackerFaction = attackerStack->GetFaction();
        Log([&] {
            return TLogValues{"Picked:",
                              attackerFaction ? attackerFaction->GetFactionTag() : std::string(),
                              attackerStack->GetName(),
                              attacker->UID,
                              attacker->GetName(),
                              RangeStep == 0 ? "assaulting" : "firing"};
        });
        if (DebugMode && attackerUnit->IsSupportOnly())
            Log([&] { return TLogValues{"... is an army/fleet asset"}; });
        // Noted before a target is sought, so an element that then finds none still counts towards
        // the range reached.
        if (TBattleSummary* summary = SummaryOf(attackerFaction)) summary->OwnRange = std::max(summary->OwnRange, RangeStep);
        if (TBattleSummary* summary = SummaryOf(attackerStack->GetFightAgainstFaction()))
            summary->OppRange = std::max(summary->OppRange, RangeStep);
        SetStep(300);
        TUnit* targetUnit = ChooseTargetUnit(attackerUnit, attackerStack, common);
        if (!targetUnit) continue;
        TGroup* targetStack = targetUnit->GetParentGroup();
        TFaction* targetFaction = targetStack ? targetStack->GetFaction() : nullptr;
        if (!targetStack) continue;
        // The action is paid for before the capture and the attack, so a capture or a failed
        // attack also uses it up. Otherwise the same element could be drawn without end.
        if (RangeStep == 0)
            attacker->AssaultedThisRound = true;
        else
            ++attacker->RoundFires;
        SetStep(360);
        if (TryCapture(attacker, targetUnit, round, land)) continue;
        SetStep(410);
        if (DebugMode)
            for (TUnit* unit : {attackerUnit, targetUnit})
                if (unit->GetTotalHits(false) == 0)
                    Log([&] { return TLogValues{unit->GetName(), "is at cadre level"}; });
        Log([&] {
            return TLogValues{"Target unit is: ", (targetFaction ? targetFaction->GetName() : std::string()) +
                                                      "\\" + targetStack->GetName() + "\\" +
                                                      targetUnit->GetName()};
        });
        if (attackerFaction && targetStack->RetreatFromFactionUID == attackerFaction->UID)
            Log([&] { return TLogValues{"Defender failed to disengage."}; });
        if (IsBattleShown(regionUID, &BattleGroups))
            ShowBattleAction(regionUID, BattleGroups, bag.Count(), targetStack, attacker, RangeStep, Weather, round);
        TSubUnit* receiver = MakeAttack(attacker, targetUnit, RangeStep);
        if (!receiver) {
            Log([&] { return TLogValues{attacker->GetName(), "failed to target any defender."}; });
            continue;
        }
        if (DebugMode) {
            const auto health = [&](const char* who, TSubUnit* element) {
                TLogValues values{who, element->UID, element->GetName(), "health:", element->Hits};
                if (USettings::rulCohesion) values.push_back(" Cohesion:" + std::to_string(element->GetCohesion()));
                Log(values);
            };
            health("Attacker", attacker);
            health("Defender", receiver);
        }
        TGroup* receiverStack = receiver->GetGroup() ? receiver->GetGroup() : targetStack;
        const TTerrainDef* ground = GetExchangeBattleGround(attackerStack, receiverStack);
        const TTerrainDefs* terrains = UTerrainDef::TerrainDefs;
        // A structure matters only when the exchange is fought on fort or city ground; elsewhere
        // it stays null for the damage and for the change of control.
        TStructure* structure = nullptr;
        if (terrains && ground && (ground == terrains->FortTerrain || ground == terrains->CityTerrain) &&
            common->Commons)
            structure = common->Commons->GetMainStructure(regionUID);
        // An action that hits only a pure leader does not by itself make the round count as
        // combat.
        if (!receiver->IsPureLeader()) CombatOccurred = true;
        MakeDamage(attacker, receiver, GarrisonSize, structure, Weather, ground, round, RangeStep);
        SetStep(450);
        ApplyActionLosses(attacker, receiver, receiver->GetUnit() ? receiver->GetUnit() : targetUnit, structure,
                          round);
    }
}
