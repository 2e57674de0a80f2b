// A stack leaving a battle: its chance to retreat in a round, the check that
// rolls against it, the hits its attackers deal while it goes, the chance
// that an attacking stack calls off its attack, and the retreat itself (into
// the region's structure, calling off the offensive, or toward the best
// neighbouring region). Reports go to the battle log.
#include "forces/UGroup.h"

#include "affairs/UBattleSummary.h"
#include "core/UGlobProc.h"
#include "core/UProfiler.h"
#include "core/URound.h"
#include "database/UAbiDef.h"
#include "database/UModel.h"
#include "database/URegionDefs.h"
#include "factions/UFaction.h"
#include "forces/USubUnit.h"
#include "forces/UUnit.h"
#include "settings/USettings.h"
#include "turn/UGameSim.h"
#include "world/URegion.h"
#include "world/URegionCommon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace UGroup {
// The last round in which no retreat is possible. With -1 even round 0 allows one; with 0 the
// chance would be 0 until round 1.
int32_t NoRetreatRound = -1;
} // namespace UGroup

namespace {

constexpr int32_t BattleLog = 2;
constexpr int32_t ErrorSeverity = 2;
using UGroup::Defensive;
using UGroup::Offensive;
using UGroup::Passive;
using UGroup::LandKind;
using UGroup::NavalKind;

using UGroup::OrderEnterCity;
using UGroup::OrderAssault;
using UGroup::OrderAmbush;
using UGroup::OrderSynchronisedMove;

// Retreat chance.
constexpr int32_t BaseChance = 10;
// The chance before all modifiers is 10 in round 0, 30 in round 1 and 50 in round 2.
constexpr int32_t PerRound = 20;
constexpr int32_t HideFactor = 4;
// Hiding and evasion do not add up, the better one counts: a hide value of 3 gives 12, an evasion
// of 5 gives 10, so 12 is used.
constexpr int32_t EvasionFactor = 2;
constexpr double RetreaterPercent = 200;
constexpr int32_t SmallStackBonus = 20, MediumStackBonus = 10;
constexpr int32_t FirstRoundBonus = 15, StrategicFactor = 5;
constexpr int32_t AmbushBonus = 50;
constexpr int32_t RetreatingNeighbourBonus = 15;
constexpr int32_t AbilityLevelStep = 10;
constexpr int32_t PassiveFirstRoundBonus = 10;
constexpr int32_t WindGaugeBonus = 20;
constexpr int32_t RetreatAbilityKind = 11;
// Must stay equal to the 3 that TGroup::GetRetreatState returns.
constexpr int32_t RetreatingState = 3;

// Hits while retreating.
constexpr double DamageSharePercent = 8;
constexpr int32_t SupportSubType = 5;

// The retreat target.
constexpr int32_t SlowMoveRatio = 10;
constexpr int32_t ImpossibleMoveCost = 3000;
// These must match the numbers TGroup::GetAttackApproach returns for a crossing and for a landing.
constexpr int32_t CrossingApproach = 7, BeachApproach = 8;
constexpr int32_t EnemyElementsMask = 1 | 4 | 16; // not passive, not inside, no leaders alone

// Stances of the faction that retreat without a roll.
constexpr int32_t StanceAutoRetreat = 1, StanceRout = 5;

using URound::NearestEven;

TRegionCmns* Commons() {
    // Null as long as there is no game world, so every user has to test the result.
    return UGameSim::GameSim ? UGameSim::GameSim->RegionCmns() : nullptr;
}

TFaction* FactionOf(int32_t uid) {
    const TGameSim* world = UGameSim::GameSim;
    return world && world->Factions() && uid != -1 ? world->Factions()->GetFactionByUID(uid, false) : nullptr;
}

void BattleLine(const TLogValues& values) {
    UProfiler::WriteLog(values, 0, true, false, BattleLog);
}

// Runs the body in the standard frame: a failure is logged under the label
// and the neutral value answers.
template <typename T, typename F>
T Framed(const char* label, T neutral, F&& body) {
    // The result is set only when the body runs to its end. After a failure halfway the neutral
    // value is returned, but changes the body had already made to the stack remain.
    T result = neutral;
    UProfiler::GuardedCall(label, [&] { result = body(); });
    return result;
}

// 10 x (level - 1) + Param0 of a retreat ability.
int32_t RetreatAbilityBonus(const TAbiSubU& ability) {
    // Level 1 gives the bare parameter; level 3 with a parameter of 5 gives 20 + 5 = 25. The
    // definition is used without a test, so callers check it first.
    return AbilityLevelStep * (ability.EffLevel - 1) + ability.Def->GetParam(0);
}

std::string RegionName(TGroup& group) {
    const TRegion* record = group.pStartRegion();
    return record ? record->GetName() : std::string();
}

// The elements of the stack that are leaders.
int32_t CountLeaderElements(const TGroup& group) {
    int32_t n = 0;
    for (int32_t u = 0; u < group.Count(); ++u) {
        const TUnit* unit = group.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e)
            if (unit->GetSubUnit(e)->IsLeader()) ++n;
    }
    return n;
}

// The hits one attacking stack deals the retreating stack at the range
// (assault at 0 or less): each element able to reach it within the turn.
double AttackerDamage(TGroup& attacker, int32_t range, int32_t region, int32_t terrainType) {
    const int32_t days = UGlobProc::DaysPerTurn;
    // The days are a divisor in the damage below.
    if (days <= 0) return 0;
    double sum = 0;
    for (int32_t u = 0; u < attacker.Count(); ++u) {
        TUnit* unit = attacker.GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit& element = *unit->GetSubUnit(e);
            const TModel* model = element.GetModel();
            // Elements without a model, support elements, pure leaders and routing elements deal
            // nothing to a retreating stack.
            if (!model || model->ModelSubType == SupportSubType || element.IsPureLeader() || element.RoutingMark)
                continue;
            const int32_t cost = element.GetDayCost(region, terrainType, false, -1);
            // An element that needs more days than the turn has arrives too late. One that needs
            // exactly the whole turn passes, but its share of remaining days is 0.
            if (cost > days) continue;
            const double value =
                range > 0 ? element.GetOffFire(range) : element.GetAssault(attacker.Posture == Offensive);
            const double factor = range > 0 ? element.GetDmgDone(range) : element.AsltDmgDone(range);
            // The damage shrinks with the days spent on reaching the stack. A value of 100, 4 of
            // 10 days spent and a factor of 5 give 100 x 6 / 10 x 5 = 300, halved to 150, of which
            // 8 percent are 12. The value is a double, so the divisions lose nothing.
            double damage = value * (days - cost) / days * factor / 2 * DamageSharePercent / 100;
            // Holding both attributes raises the damage only once.
            if (element.HasAttribute("*charge*") || element.HasAttribute("*disrupt*"))
                damage = damage * (100 + USettings::cbtMaxDmgIncDisrupter) / 100;
            sum += damage;
        }
    }
    return sum;
}

// The score of a neighbouring region as retreat target.
int32_t TargetScore(TGroup& group, const TFaction& faction, const TRegion& record, int32_t region) {
    const TRegionCmns* commons = Commons();
    const TRegionDefs* defs = URegionDefs::RegionDefs;
    // Only land stacks care who holds the region; the other kinds start every neighbour at 100 and
    // are told apart by the steps below.
    int32_t score = group.GetKind() == LandKind ? record.GetFriendlyControl() : 100;
    if (commons) {
        if (const TFaction* controller = commons->GetController(region); controller && faction.IsAllyOf(controller))
            score += commons->GetCityLevel(region) * USettings::ctlRetreatAdjCity +
                     commons->GetFortLevel(region) * USettings::ctlRetreatAdjFort +
                     commons->GetDepotLevel(region) * USettings::ctlRetreatAdjDepot;
        // Each enemy element counted under the mask lowers the score, which can push it below 0.
        score -= USettings::cltRetPenaltyPerNmySU *
                 commons->GetEnemyGroupsNb(group.GetKind(), group.FactionUID, region, EnemyElementsMask, true);
    }
    // Only a positive score gains from land links, since multiplying a negative one would turn the
    // bonus into a loss. A score of 50 with 4 links and a setting of 10 gains 20 and becomes 70.
    if (score > 0 && defs)
        score += NearestEven(double(score) * defs->CountAdjLandRegions(region, true) * USettings::ctlRetreatLandLink / 100);
    // The region the stack came from is weighted by a percentage. With a setting of 150 a score of
    // 60 becomes 90. A score of 0 or less cannot be raised by a factor, so the setting itself
    // replaces it and the score becomes 150.
    if (region == group.PrevSubSpace)
        score = score > 0 ? score * USettings::ctlRetreatPrevSubSpaceCoeffH / 100 : USettings::ctlRetreatPrevSubSpaceCoeffH;
    return score;
}

} // namespace

// ---- Retreat chance ----------------------------------------------------------------------------------

int32_t TGroup::GetRetreatChance(int32_t round, int32_t weather) {
    return Framed("TGroup.GetRetreatChance", 0, [&]() -> int32_t {
        if (round <= UGroup::NoRetreatRound) return 0;
        // A stack that may not enter the region it stands in gets no chance, whatever its bonuses.
        if (!CanEnterRegion(StartSubSpace, true)) return 0;
        int32_t chance = BaseChance + PerRound * round;
        int32_t concealment = std::max(HideFactor * GetHideValue(weather), EvasionFactor * GetEvasion());
        // Nearly all elements must have the ability for the doubling; half the lone leaders,
        // rounded down, are excused. With 10 elements and 3 lone leaders, 9 are needed.
        if (CountAbility("*Retreater*") >= CountSubUnits() - CountLoneLeaders() / 2)
            concealment = NearestEven(concealment * RetreaterPercent / 100);
        chance += concealment;
        const int32_t cost = GetCommandCost();
        // Smallness is measured by command cost, not by the number of elements, and helps only on
        // land. A stack above the second limit gets no bonus.
        if (GetKind() == LandKind) {
            if (cost <= USettings::ldrCommandMaximaRank1)
                chance += SmallStackBonus;
            else if (cost <= USettings::ldrCommandMaximaRank2)
                chance += MediumStackBonus;
        }
        // In the opening round a leader is worth at least 15: a strategic rating of 2 gives 15,
        // one of 5 gives 25. Without a leader nothing is added.
        if (round == 0)
            if (TSubUnit* leader = GetLeader())
                chance += std::max(FirstRoundBonus, StrategicFactor * leader->GetStrategic());
        if (HasSpecOrder(OrderAmbush)) chance += AmbushBonus;
        if (const TRegion* region = pStartRegion())
            for (int32_t g = 0; g < region->GetGroups().Count(); ++g) {
                const TGroup* other = region->GetGroups().Get(g);
                // Another stack of the same faction that is getting away helps this one. State 4,
                // a stack that failed its roll and is held, does not count. The bonus is given
                // once, hence the break.
                if (other != this && other->FactionUID == FactionUID && other->GetRetreatState() == RetreatingState) {
                    chance += RetreatingNeighbourBonus;
                    break;
                }
            }
        const TRegion* region = pStartRegion();
        TAbiSubU* ability = region ? region->GetBestAbilityOfLeader(GetKind(), RetreatAbilityKind) : nullptr;
        // An ability found through the region's leaders comes first; the stack's own leader is
        // asked only when there is none, so the two never add up.
        if (!ability) ability = GetBestLeaderAbility(RetreatAbilityKind, nullptr);
        if (ability && ability->Def) {
            const int32_t lastRound = ability->Def->GetParam(1), leastCost = ability->Def->GetParam(2);
            // The definition can limit the ability to a last round and to a least command cost,
            // with 0 meaning no limit. A last round of 2 still helps in round 2 but not in round
            // 3.
            if ((leastCost == 0 || leastCost <= cost) && (lastRound == 0 || lastRound >= round))
                chance += RetreatAbilityBonus(*ability);
        }
        if (!USettings::rulROE && Posture == Passive && round == 0) chance += PassiveFirstRoundBonus;
        // The gauge matters only to a stack that already failed to get away and has a target
        // again.
        if (USettings::rulWindGauge && GetKind() == NavalKind && RetreatFromFactionUID != -1 &&
            TargetFactionUID != -1) {
            // Without a stack aiming at this one the gauge is not compared.
            const TRegionCmns* commons = Commons();
            TGroup* opponent = commons ? commons->GetTargetingGroup(this, StartSubSpace) : nullptr;
            if (opponent) {
                const bool navalOpponent = opponent->GetKind() == NavalKind;
                // An opponent that is not naval cannot hold the gauge, so the bonus is given
                // without comparing. Equal gauges between fleets change nothing.
                if (WindGauge > opponent->WindGauge || !navalOpponent) {
                    chance += WindGaugeBonus;
                    if (USettings::FullDebug)
                        BattleLine({"NAVAL:", GetName(), "has the wind gauge, Retreat Perc raised to:", chance, "%"});
                } else if (WindGauge < opponent->WindGauge) {
                    chance -= WindGaugeBonus;
                    if (USettings::FullDebug)
                        BattleLine(
                            {"NAVAL:", GetName(), "has NOT the wind gauge, Retreat Perc lowered to:", chance, "%"});
                }
            }
        }
        // The rules of engagement scale the finished sum, so they must come after all bonuses: 80
        // percent of a chance of 50 leaves 40. Without the region data 100 percent applies and
        // nothing changes.
        if (USettings::rulROE) {
            const TRegionCmns* commons = Commons();
            const int32_t roe = commons ? commons->ROE_GetRetreatChance(this, round) : 100;
            chance = NearestEven(double(roe) * chance / 100);
            if (USettings::FullDebug) BattleLine({"Retreat Chance after ROE:", chance, "%"});
        }
        // The sum can leave the range on either side, for example through the lost wind gauge. The
        // usual ceiling is a setting; only a stack under ambush orders can reach 100.
        chance = std::clamp(chance, 0, HasSpecOrder(OrderAmbush) ? 100 : USettings::cbtRetreatMax);
        if (USettings::FullDebug) BattleLine({"The retreat chance for", UID, GetName(), " is: ", chance, "%"});
        return chance;
    });
}

// ---- Retreat check ------------------------------------------------------------------------------------

void TGroup::CheckRetreat(int32_t stance, int32_t round, int32_t weather, int32_t range) {
    UProfiler::GuardedCall("TGroup.CheckRetreat", [&] {
        // A stack can be held by a faction only while it is retreating. If the data say otherwise
        // they are corrected and logged, and the check goes on.
        if (!Retreating && RetreatFromFactionUID != -1) {
            UProfiler::WriteLog({"TGroup.CheckRetreat", "Group", UID, GetName(), "Erroneous logic: Disengaging",
                                 RetreatFromFactionUID, "with retreat not checked", "correcting data"},
                                ErrorSeverity);
            RetreatFromFactionUID = -1;
        }
        // The three refusals from here on return before Retreating is set, so a refused stack
        // keeps its posture, orders and target and simply fights on.
        if (GetAttackApproach() == BeachApproach) {
            BattleLine({GetName(), "is landing on a beach, wont retreat."});
            return;
        }
        if (InCity == 1) {
            BattleLine({GetName(), "is inside CityScape, can't retreat."});
            return;
        }
        if (IsFixed(true, 0)) {
            BattleLine({GetName(), "is still fixed or static, can't retreat."});
            return;
        }
        Retreating = true;
        // These starting values make the automatic cases succeed without a roll, as 100 is never
        // below 0.
        int32_t chance = 100, roll = 0;
        if (Withdrawing || stance == StanceRout) {
            BattleLine({"Group", UID, GetName(), "is routed, retreat is automatic"});
        } else if (stance == StanceAutoRetreat) {
            BattleLine({"Group", UID, GetName(), "faction losses reached Auto retreat level, retreat is automatic"});
        } else {
            chance = GetRetreatChance(round, weather);
            roll = UGlobProc::Dice(100);
            BattleLine({"Dice rolled:", roll});
        }
        // A tie counts as success: with a chance of 40 a roll of 40 gets away and 41 fails.
        if (chance < roll) {
            BattleLine({GetName(), "failed to retreat"});
            if (TargetFactionUID == -1) BattleLine({GetName(), ".. but  was not engaged (yet)."});
            KeepSpecOrders({});
            if (Posture == Offensive) SetPosture(Defensive);
            // The faction that holds the stack is taken from the target, so this has to happen
            // before the target is cleared. A stack that was not engaged stores -1 and counts as
            // retreating freely.
            RetreatFromFactionUID = TargetFactionUID;
            ClearTarget();
            return;
        }
        BattleLine({GetName(), "succeeded in retreating"});
        RetreatFromFactionUID = -1;
        ClearTarget();
        // The hits are summed over the stacks that target this one, so they must be worked out
        // before the loop below clears those targets.
        RetreatHits = GetHitsWhileRetreating(range, round);
        KeepSpecOrders({});
        const TRegionCmns* commons = Commons();
        if (!commons) return;
        std::vector<TGroup*> attackers;
        // The attackers are first gathered in a list of their own, so clearing a target during the
        // walk cannot disturb it.
        commons->GetTargetingGroups(this, attackers, StartSubSpace);
        for (TGroup* attacker : attackers) {
            // A stack in the list whose target does not match is only reported; its target is
            // cleared all the same.
            if (attacker->TargetFactionUID != FactionUID)
                UProfiler::WriteLog({"TGroup.CheckRetreat", "The group", attacker->GetName(), "is supposed to target",
                                     GetName(), "but his not"},
                                    ErrorSeverity);
            if (attacker->TargetGroupUID != UID)
                UProfiler::WriteLog({"TGroup.CheckRetreat", "The group", attacker->GetName(), "is supposed to target",
                                     GetName(), "but his not"},
                                    ErrorSeverity);
            attacker->ClearTarget();
        }
    });
}

// ---- Hits while retreating ----------------------------------------------------------------------------

int32_t TGroup::GetHitsWhileRetreating(int32_t range, int32_t round) {
    return Framed("TGroup.GetHitsWhileRetreating", 0, [&]() -> int32_t {
        const int32_t elements = CountSubUnits();
        const int32_t leaders = CountLeaderElements(*this);
        double screening = 0;
        // Guards the division when the stack consists of leaders alone; screening then stays 0.
        // Otherwise 2 screeners among 8 other elements give 2 x 2 x 100 / 8 = 50 percent less
        // damage, up to the cap in the settings.
        if (elements > leaders)
            screening = std::min(NearestEven(2.0 * CountAbility("*Screener*") * 100 / (elements - leaders)),
                                 USettings::cbtMaxDmgReducScreener);
        double hits = 0;
        if (const TRegionCmns* commons = Commons()) {
            std::vector<TGroup*> attackers;
            commons->GetTargetingGroups(this, attackers, StartSubSpace);
            for (TGroup* attacker : attackers) hits += AttackerDamage(*attacker, range, StartSubSpace, GetTerrainType());
        }
        if (Withdrawing) hits = hits * USettings::cbtRoutCoeffDmg / 100;
        hits = hits * (100 - screening) / 100;
        // The second term grows with the round and does not depend on the attackers, so a stack
        // nobody targets can still take hits in a later round. In round 0 it is 0.
        hits = hits / 100 * USettings::cbtRetreatBaseCoeff + double(USettings::cbtRetreatCoeffChangeRnd) * round;
        // A chunk of 0 would divide by zero: the settings are corrected.
        USettings::cbtRetreatMoreSizeChunk = std::max(1, USettings::cbtRetreatMoreSizeChunk);
        USettings::cbtRetreatLessSizeChunk = std::max(1, USettings::cbtRetreatLessSizeChunk);
        const int32_t size = elements - CountLoneLeaders();
        const int32_t base = USettings::cbtRetreatCoeffBaseSize;
        // Any distance from the base size lowers the modifier before the clamp. With a base of 20
        // and a chunk of 2 for small stacks, 10 elements give 100 - 5 = 95; with a chunk of 5 for
        // large ones, 40 elements give 100 - 4 = 96. Whole division ignores a difference smaller
        // than one chunk.
        int32_t modifier = 100;
        if (size < base)
            modifier = 100 + (size - base) / USettings::cbtRetreatLessSizeChunk;
        else if (size > base)
            modifier = 100 - (size - base) / USettings::cbtRetreatMoreSizeChunk;
        // The lower setting must not exceed the upper one, as clamp is undefined otherwise.
        modifier = std::clamp(modifier, USettings::cbtRetreatMinSizeMod, USettings::cbtRetreatMaxSizeMod);
        hits = hits * modifier / 100;
        if (const TFaction* faction = GetFaction()) {
            // Higher AI levels of the retreating faction take a smaller share of the hits: 70, 50
            // and 30 percent for levels 2, 3 and 4. Other levels take all of them.
            if (faction->AILevel == 2)
                hits = hits * 70 / 100;
            else if (faction->AILevel == 3)
                hits = hits * 50 / 100;
            else if (faction->AILevel == 4)
                hits = hits * 30 / 100;
        }
        const int32_t result = NearestEven(hits);
        BattleLine({GetName(), "will take", result, "hits while retreating (though no hits can be done on round 0)"});
        return result;
    });
}

// ---- Call-off chance ----------------------------------------------------------------------------------

int32_t TGroup::GetCallOffChance() {
    return Framed("TGroup.GetCallOffChance", 0, [&]() -> int32_t {
        // Only an attack can be called off, so any other posture gives 0 even for a withdrawing
        // stack.
        if (Posture != Offensive) return 0;
        if (Withdrawing) return 100;
        TSubUnit* leader = GetLeader();
        // A bold leader holds on to the attack: each point of the offensive rating takes 10 off
        // the chance.
        int32_t chance = leader ? -AbilityLevelStep * leader->GetOffensive() : 0;
        // The ability counts here without the round and cost limits that GetRetreatChance applies
        // to it.
        if (TAbiSubU* ability = GetBestLeaderAbility(RetreatAbilityKind, nullptr); ability && ability->Def)
            chance += RetreatAbilityBonus(*ability);
        // Worn troops give up sooner. An offensive rating of 3 and a cohesion of 60 percent
        // without an ability give -30 + 100 - 60 = 10. The result is not clamped: a rating of 5 at
        // 90 percent gives -40, so callers must accept values below 0.
        return chance + 100 - GetCohesionPercent();
    });
}

// ---- Split-off of slow units --------------------------------------------------------------------------

TGroup* TGroup::SplitOffSlowUnits(int32_t limit, bool inCity) {
    return Framed<TGroup*>("TGroup.SplitOffSlowUnits", nullptr, [&]() -> TGroup* {
        TFaction* faction = GetFaction();
        if (!faction) return nullptr;
        TGroup* split = nullptr;
        // The walk runs backwards because each slow unit leaves the stack, which would shift the
        // units behind it. The second condition keeps the last unit in place, so the stack never
        // empties even when all its units are slow.
        for (int32_t u = Count() - 1; u >= 0 && Count() > 1; --u) {
            TUnit* unit = GetUnit(u);
            // A unit still being raised counts as immobile and is split off at any limit of 0 or
            // more.
            const int32_t ratio = unit->IsRaising() ? 0 : unit->GetMinMoveRatio();
            if (ratio > limit) continue;
            // The new stack is created with the first slow unit, so no empty stack arises when
            // there is none and the method answers null.
            if (!split) {
                split = faction->CreateGroup(StartSubSpace, -2, "_genName", GetKind(), EntrenchLevel,
                                             InCity == 1 || inCity, Posture);
                if (!split) return nullptr;
            }
            split->AddUnit(unit, 4);
        }
        // Naming waits until all units have moved, because the name depends on their number and on
        // the leader.
        if (split) split->CalcName();
        return split;
    });
}

// ---- Execution ----------------------------------------------------------------------------------------

int32_t TGroup::MakeRetreat(int32_t stance) {
    // Returns the region the stack heads for, or -1 when it stays where it is. That covers shelter
    // in the structure, a called-off offensive, no way out and a failure alike.
    return Framed("TGroup.MakeRetreat", -1, [&]() -> int32_t {
        SetSpecOrder(OrderSynchronisedMove, false, false);
        bool mayLeave = true;
        TRegion* here = pStartRegion();
        if (here && here->GetCityScape()) {
            // Sheltering in the structure comes before any move to a neighbour. It needs either
            // units already besieged in this region or an order to enter while no siege is on.
            if (HasUnitBesiegedHere(StartSubSpace) || (HasSpecOrder(OrderEnterCity) && !here->Besieged)) {
                SetInCity(1);
                SetPosture(Defensive);
                CancelMovement(true);
                BattleLine({"Group", UID, GetName(), "is retreating into the region structure", RegionName(*this)});
                Retreating = false;
                Agendas.Clear();
                return -1;
            }
            // A stack inside the structure that did not qualify above may not march off. No
            // neighbour is searched and it ends in the surrounded case at the bottom.
            if (InCity == 1) mayLeave = false;
        } else if (stance == StanceAutoRetreat && Posture == Offensive) {
            SetPosture(Defensive);
            CancelMovement(true);
            BattleLine({"Group", UID, GetName(), "has called off offensive", RegionName(*this)});
            Retreating = false;
            Agendas.Clear();
            return -1;
        }

        TFaction* faction = GetFaction();
        const TRegionDefs* defs = URegionDefs::RegionDefs;
        int32_t chosen = -1;
        if (mayLeave && faction && defs && defs->IsRegion(StartSubSpace)) {
            const TRegionLinks& links = defs->Get(StartSubSpace)->Links;
            int32_t best = 0;
            for (int32_t l = 0; l < links.Count(); ++l) {
                const int32_t region = links.Get(l)->RegionID;
                // A link to no region of the map has no record to fetch.
                TRegion* record = defs->IsRegion(region) ? faction->GetRegions().Fetch(region, true) : nullptr;
                if (!record) {
                    UProfiler::WriteLog({"TGroup.MakeRetreat", "No reference found on this region ", region},
                                        ErrorSeverity);
                    return -1;
                }
                if (!CanEnterRegion(region, true)) continue;
                // Besides being open to the stack, a neighbour must be friendly enough for land
                // forces; other kinds skip this test.
                if (GetKind() == LandKind && record->GetFriendlyControl() < USettings::ctlAllowRetreat) continue;
                if (GetPathCost(true, 0, nullptr) >= ImpossibleMoveCost / 3) {
                    // Units with a move ratio of 10 or less are left behind if that brings the
                    // path cost below 1000. If it does not help, the split is undone so that the
                    // stack is not divided for nothing.
                    TGroup* slow = SplitOffSlowUnits(SlowMoveRatio, false);
                    if (GetPathCost(true, 0, nullptr) >= ImpossibleMoveCost / 3) {
                        if (slow) AddGroup(slow, true, false);
                        continue;
                    }
                }
                const int32_t score = TargetScore(*this, *faction, *record, region);
                // The first usable neighbour is taken even with a score below 0, as a poor retreat
                // beats none. Later ones must be strictly better, so the earlier link wins a tie.
                if (chosen == -1 || score > best) {
                    chosen = region;
                    best = score;
                }
            }
        }
        // A stack that attacked over a river goes back the way it came, whatever the scores say,
        // if both regions are friendly enough. This only replaces a target already found and never
        // creates one.
        if (chosen != -1 && GetAttackApproach() == CrossingApproach) {
            const TRegion* previous = GetPrevRegion();
            if (here && previous && here->GetFriendlyControl() >= USettings::ctlNoBeachHead &&
                previous->GetFriendlyControl() >= USettings::ctlAllowRetreat)
                chosen = PrevSubSpace;
        }

        if (chosen != -1) {
            PathExists(chosen, true, false, false);
            SetPosture(Passive);
            SetSpecOrder(OrderAssault, false, false);
            // The guard stays up while goal, destination point and unit targets change together,
            // and gets its former value back at the end.
            const bool guard = GetPosGuard();
            SetPosGuard(true);
            EndGameSpace = StartGameSpace;
            SetEndSubSpace(chosen);
            SetDestPosX(-1);
            SetDestPosY(-1);
            if (TUnit* leaderUnit = GetLeaderUnit()) leaderUnit->Activated = 1;
            ClearInterceptTarget();
            // The retreating units begin with days already to their credit. With 10 days a turn
            // and a setting of 25 percent that is 2, as the fraction is dropped.
            const int32_t headStart = USettings::cbtPercDayBonusForRetreat * UGlobProc::DaysPerTurn / 100;
            for (int32_t u = 0; u < Count(); ++u) {
                TUnit* unit = GetUnit(u);
                unit->MoveTarget = chosen;
                unit->DaysSpent = headStart;
            }
            // A linked stack would otherwise stay tied to a partner that is not part of this
            // retreat.
            if (LinkGroupUID != -1) ClearBothLinking(false);
            Agendas.Clear();
            SetPosGuard(guard);
            const TRegion* target = faction ? faction->GetRegions().Fetch(chosen, false) : nullptr;
            BattleLine({GetName(), "is retreating toward", target ? target->GetName() : std::string()});
            return chosen;
        }

        // Reached only when no region was chosen. The event is counted on both sides, and the
        // opponent is looked up through the previous target because CheckRetreat has cleared the
        // current one.
        if (faction && faction->BattleSummary) ++faction->BattleSummary->OwnSurrounded;
        if (TFaction* opponent = FactionOf(PrevTargetFactionUID); opponent && opponent->BattleSummary)
            ++opponent->BattleSummary->OppSurrounded;
        // Both fields are reset together, so GetRetreatState answers 2 again and CheckRetreat
        // finds no stack that is held without retreating.
        RetreatFromFactionUID = -1;
        Retreating = false;
        SetPosture(Defensive);
        SetSpecOrder(OrderAssault, false, false);
        BattleLine({GetName(), "managed a tactical retreat, but has no retreat possibilities in another region, "
                               "staying in battle in Defensive posture"});
        return -1;
    });
}

// ---- Cohesion of a march --------------------------------------------------------------------------------

void TGroup::ChangeCohesion(int32_t delta) {
    for (int32_t u = 0; u < Count(); ++u) {
        TUnit* unit = GetUnit(u);
        for (int32_t e = 0; e < unit->Count(); ++e) {
            TSubUnit* element = unit->GetSubUnit(e);
            // The change goes through SetCohesion for every element, leaders included, instead of
            // writing the field. A negative delta lowers the cohesion.
            element->SetCohesion(element->Cohesion + delta);
        }
    }
}
